/*
 * Reads an HTTP response head one line at a time and keeps its status code and fields. AddLine
 * expects the status line first, then field lines, then the blank line that ends the head;
 * m_Status doubles as the phase marker, with zero meaning that the status line is still due. The
 * first fault sets m_Failed, and from then on AddLine answers kMalformed until Reset clears the
 * state for another head. Find searches the stored fields, while HttpReasonPhrase is a plain
 * lookup that uses none of this state.
 */
#include "Shims/OS/WebConnection/HttpResponseHead.h"

namespace
{
bool IsSpace(char c)
{
    return c == ' ' || c == '\t';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

char LowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Token characters of a field name: visible ASCII except the separators.
bool IsTokenChar(char c)
{
    // Where char is signed, bytes above 127 are negative and fail the first test; where it is
    // unsigned, the second test catches them.
    if (c <= 32 || c >= 127)
        return false;
    switch (c)
    {
    case '(':
    case ')':
    case '<':
    case '>':
    case '@':
    case ',':
    case ';':
    case ':':
    case '\\':
    case '"':
    case '/':
    case '[':
    case ']':
    case '?':
    case '=':
    case '{':
    case '}':
        return false;
    default:
        return true;
    }
}

// Strips a whole run of trailing CR and LF, so "A: b\r\r\n" becomes "A: b". A CR further inside
// stays for AddLine to refuse.
std::string_view TrimLineEnd(std::string_view line)
{
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.remove_suffix(1);
    return line;
}

// "HTTP/" digits ["." digits] SP three digits [SP reason]
bool ParseStatusLine(std::string_view line, int& status)
{
    constexpr std::string_view kPrefix = "HTTP/";
    // On a line shorter than the prefix, substr gives the shorter text, so the comparison fails
    // without reading past the end.
    if (line.substr(0, kPrefix.size()) != kPrefix)
        return false;
    size_t at = kPrefix.size();
    size_t digits = 0;
    // At most three digits are consumed. In "HTTP/1234 200" the loop stops at the 4, which then
    // fails the test for a space.
    while (at < line.size() && IsDigit(line[at]) && digits < 3)
        ++at, ++digits;
    if (digits == 0)
        return false;
    if (at < line.size() && line[at] == '.')
    {
        ++at;
        digits = 0;
        while (at < line.size() && IsDigit(line[at]) && digits < 3)
            ++at, ++digits;
        if (digits == 0)
            return false;
    }
    if (at >= line.size() || line[at] != ' ')
        return false;
    ++at;
    // The position is at most the line's length here, so the subtraction cannot wrap. "20 Short"
    // fails because its third character is a space.
    if (line.size() - at < 3 || !IsDigit(line[at]) || !IsDigit(line[at + 1]) || !IsDigit(line[at + 2]))
        return false;
    // A line may end right after the code, but "2000" is refused because its fourth character is
    // not a space.
    if (line.size() - at > 3 && line[at + 3] != ' ')
        return false;
    status = (line[at] - '0') * 100 + (line[at + 1] - '0') * 10 + (line[at + 2] - '0');
    return status >= 100;
}
} // namespace

HttpResponseHead::Result HttpResponseHead::AddLine(std::string_view rawLine)
{
    if (m_Failed)
        return kMalformed;
    // Counts the raw line with its line end, and the total runs over the whole head, so many short
    // lines reach the limit as surely as one long line.
    m_Bytes += rawLine.size();
    if (m_Bytes > kMaxHeadBytes)
    {
        m_Failed = true;
        return kMalformed;
    }
    const std::string_view line = TrimLineEnd(rawLine);
    if (m_Status == 0)
    {
        if (!ParseStatusLine(line, m_Status))
        {
            // A code such as 099 has already been written as 99 when it is refused; clearing it
            // keeps GetStatus at zero for a failed status line.
            m_Status = 0;
            m_Failed = true;
            return kMalformed;
        }
        return kNeedMore;
    }
    if (line.empty())
        return kComplete;
    // A folded continuation line is obsolete and a classic smuggling vector: refuse it.
    if (IsSpace(line.front()))
    {
        m_Failed = true;
        return kMalformed;
    }
    const size_t colon = line.find(':');
    // The 512th field is stored and the 513th fails the head. The blank line is handled before
    // this test, so a full head can still end.
    if (colon == std::string_view::npos || colon == 0 || m_Fields.size() >= kMaxFields)
    {
        m_Failed = true;
        return kMalformed;
    }
    const std::string_view name = line.substr(0, colon);
    for (char c : name)
    {
        if (!IsTokenChar(c))
        {
            m_Failed = true;
            return kMalformed;
        }
    }
    std::string_view value = line.substr(colon + 1);
    while (!value.empty() && IsSpace(value.front()))
        value.remove_prefix(1);
    while (!value.empty() && IsSpace(value.back()))
        value.remove_suffix(1);
    for (char c : value)
    {
        // A stray CR, LF or NUL inside a value would let it forge further lines downstream.
        if (c == '\r' || c == '\n' || c == '\0')
        {
            m_Failed = true;
            return kMalformed;
        }
    }
    m_Fields.push_back(Field{std::string(name), std::string(value)});
    return kNeedMore;
}

void HttpResponseHead::Reset()
{
    m_Fields.clear();
    m_Bytes = 0;
    m_Status = 0;
    m_Failed = false;
}

// The pointer leads into m_Fields, so a later AddLine or Reset can invalidate it. Copy the value
// if it must last longer.
const std::string* HttpResponseHead::Find(std::string_view name) const
{
    for (const Field& field : m_Fields)
    {
        if (field.name.size() != name.size())
            continue;
        bool same = true;
        for (size_t i = 0; i < name.size() && same; ++i)
            same = LowerAscii(field.name[i]) == LowerAscii(name[i]);
        if (same)
            return &field.value;
    }
    return nullptr;
}

const char* HttpReasonPhrase(int status)
{
    switch (status)
    {
    case 100:
        return "Continue";
    case 101:
        return "Switching Protocols";
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 202:
        return "Accepted";
    case 203:
        return "Non-Authoritative Information";
    case 204:
        return "No Content";
    case 205:
        return "Reset Content";
    case 206:
        return "Partial Content";
    case 300:
        return "Multiple Choices";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 303:
        return "See Other";
    case 304:
        return "Not Modified";
    case 305:
        return "Use Proxy";
    case 307:
        return "Temporary Redirect";
    case 308:
        return "Permanent Redirect";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 402:
        return "Payment Required";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 406:
        return "Not Acceptable";
    case 407:
        return "Proxy Authentication Required";
    case 408:
        return "Request Timeout";
    case 409:
        return "Conflict";
    case 410:
        return "Gone";
    case 411:
        return "Length Required";
    case 412:
        return "Precondition Failed";
    case 413:
        return "Payload Too Large";
    case 414:
        return "URI Too Long";
    case 415:
        return "Unsupported Media Type";
    case 416:
        return "Range Not Satisfiable";
    case 417:
        return "Expectation Failed";
    case 429:
        return "Too Many Requests";
    case 500:
        return "Internal Server Error";
    case 501:
        return "Not Implemented";
    case 502:
        return "Bad Gateway";
    case 503:
        return "Service Unavailable";
    case 504:
        return "Gateway Timeout";
    case 505:
        return "HTTP Version Not Supported";
    default:
        return "Unknown";
    }
}
