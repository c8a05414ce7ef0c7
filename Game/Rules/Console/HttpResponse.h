#pragma once

// The per-request response the developer console fills: status, description, length, type, headers and
// an output stream. The server's socket response and the in-memory response of tests implement it. A
// write that cannot be made throws (std::runtime_error), so a half-sent answer never passes as sent.

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Game
{
class HttpResponse
{
public:
    virtual ~HttpResponse() = default;
    virtual void SetStatusCode(int32_t code) = 0;
    virtual void SetStatusDescription(const std::string& text) = 0;
    virtual void SetContentLength(int64_t length) = 0;
    virtual void SetContentType(const std::string& type) = 0;
    virtual void AddHeader(const std::string& name, const std::string& value) = 0;
    virtual void Write(const uint8_t* bytes, size_t count) = 0;
};

// Keeps everything it is given; each write is recorded as one piece, so a test sees how a body was cut.
class MemoryHttpResponse : public HttpResponse
{
public:
    void SetStatusCode(int32_t code) override { statusCode = code; }
    void SetStatusDescription(const std::string& text) override { statusDescription = text; }
    void SetContentLength(int64_t length) override { contentLength = length; }
    void SetContentType(const std::string& type) override { contentType = type; }
    void AddHeader(const std::string& name, const std::string& value) override { headers.emplace_back(name, value); }
    void Write(const uint8_t* bytes, size_t count) override;

    std::string Body() const;

    int32_t statusCode = 0;
    std::string statusDescription;
    int64_t contentLength = -1; // -1: never set
    std::string contentType;
    std::vector<std::pair<std::string, std::string>> headers;
    std::vector<std::vector<uint8_t>> writes;
};
} // namespace Game
