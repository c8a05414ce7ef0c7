#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The status line and header fields of one HTTP response, read line by line as they come off the
// wire. Bytes from the network: every line is checked, the block is bounded in size and field
// count, and a damaged head is refused whole rather than half read.
class HttpResponseHead
{
public:
    enum Result
    {
        kNeedMore,  // the line was taken; more lines follow
        kComplete,  // the blank line ending the head was seen
        kMalformed, // the head cannot be read; the response must be failed
    };

    struct Field
    {
        std::string name;
        std::string value;
    };

    static constexpr size_t kMaxHeadBytes = 128 * 1024;
    static constexpr size_t kMaxFields = 512;

    // One line, with or without its CR LF. The first line must be the status line.
    Result AddLine(std::string_view line);
    void Reset();

    // The status code (100..999) once the status line was read, else 0.
    int GetStatus() const { return m_Status; }
    const std::vector<Field>& GetFields() const { return m_Fields; }
    // The first field of that name, compared ignoring ASCII case; null when absent.
    const std::string* Find(std::string_view name) const;

private:
    std::vector<Field> m_Fields;
    size_t m_Bytes = 0;
    int m_Status = 0;
    bool m_Failed = false;
};

// The conventional reason phrase of a status code ("Not Found"); "Unknown" for codes without one.
const char* HttpReasonPhrase(int status);
