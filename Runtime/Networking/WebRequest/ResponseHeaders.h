#pragma once

#include <cstdint>
#include <map>

#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Core/Memory/MemLabel.h"

// Orders header names ignoring ASCII letter case, byte by byte.
struct HeaderNameLess
{
    bool operator()(const EngineString& a, const EngineString& b) const;
};

// The header fields of a response, by name.
class ResponseHeaders
{
public:
    using Map = std::map<EngineString, EngineString, HeaderNameLess,
                         stl_allocator<std::pair<const EngineString, EngineString>, kMemWebRequest>>;

    // A new name is inserted; an existing one takes the value with `replace`, else gets "," and
    // the value appended.
    void SetHeader(const EngineString& name, const EngineString& value, bool replace);
    // Reads a header block: lines end at CR or LF, lines without ':' are skipped, the value starts
    // at the first non-blank character after the first ':'. Repeated names are joined with ",".
    void Parse(const char* text);
    // Every entry as name, ": ", value, "\r\n", in map order.
    EngineString ToString() const;

    // Null when absent.
    const EngineString* Get(const EngineString& name) const;
    const Map& GetMap() const { return m_Headers; }
    void Clear() { m_Headers.clear(); }

private:
    Map m_Headers;
};

// The status code and response headers of a request.
class StatusHelper
{
public:
    virtual ~StatusHelper() = default;

    virtual int64_t GetStatusCode() const { return m_StatusCode; }
    virtual int SetStatusCode(int64_t code)
    {
        m_StatusCode = code;
        return 0;
    }
    virtual bool IsError() const { return m_StatusCode >= 400; }
    // False for 100, 101 and the redirect codes.
    virtual bool IsFinal() const { return m_StatusCode != 100 && m_StatusCode != 101 && !IsRedirect(); }
    // 300..308 except 304 and 306.
    virtual bool IsRedirect() const
    {
        return m_StatusCode >= 300 && m_StatusCode <= 308 && m_StatusCode != 304 && m_StatusCode != 306;
    }

    void ParseHeaders(const char* text) { m_Headers.Parse(text); }
    EngineString FormatHeaders() const { return m_Headers.ToString(); }
    ResponseHeaders& GetHeaders() { return m_Headers; }
    const ResponseHeaders& GetHeaders() const { return m_Headers; }

private:
    int64_t m_StatusCode = 0;
    ResponseHeaders m_Headers;
};
