/*
 * Keeps response header fields in a map whose ordering ignores ASCII letter case, so lookup,
 * merging and output agree on which names are equal. Parse cuts raw text into name and value pairs
 * and passes each to SetHeader, which inserts, replaces or joins. ToString writes the merged map
 * back, so repeated fields come out as a single line in sorted order, not arrival order.
 */
#include "Runtime/Networking/WebRequest/ResponseHeaders.h"

namespace
{
unsigned char LowerAscii(unsigned char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

bool IsLineEnd(char c)
{
    return c == '\r' || c == '\n';
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}
} // namespace

bool HeaderNameLess::operator()(const EngineString& a, const EngineString& b) const
{
    const size_t common = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < common; ++i)
    {
        // The unsigned cast makes bytes from 0x80 up sort after ASCII, whatever the sign of plain
        // char.
        const unsigned char ca = LowerAscii(static_cast<unsigned char>(a[i]));
        const unsigned char cb = LowerAscii(static_cast<unsigned char>(b[i]));
        if (ca != cb)
            return ca < cb;
    }
    // A prefix sorts first; equal lengths give false both ways, which the map takes as the same
    // key.
    return a.size() < b.size();
}

void ResponseHeaders::SetHeader(const EngineString& name, const EngineString& value, bool replace)
{
    auto found = m_Headers.find(name);
    // The key keeps the spelling it was first inserted with; later spellings only change the
    // value.
    if (found == m_Headers.end())
        m_Headers.emplace(name, value);
    else if (replace)
        found->second = value;
    else
    {
        found->second += ',';
        found->second += value;
    }
}

void ResponseHeaders::Parse(const char* text)
{
    if (text == nullptr)
        return;
    const char* at = text;
    while (*at != '\0' && (IsBlank(*at) || IsLineEnd(*at)))
        ++at;
    while (*at != '\0')
    {
        const char* lineStart = at;
        while (*at != '\0' && !IsLineEnd(*at))
            ++at;
        const char* lineEnd = at;
        // Swallows the whole run, so CR LF counts as one end and an empty line does not stop the
        // parse.
        while (*at != '\0' && IsLineEnd(*at))
            ++at;

        const char* colon = lineStart;
        while (colon < lineEnd && *colon != ':')
            ++colon;
        if (colon == lineEnd)
            continue;
        const char* valueStart = colon + 1;
        while (valueStart < lineEnd && IsBlank(*valueStart))
            ++valueStart;
        const EngineString name(lineStart, colon);
        const EngineString value(valueStart, lineEnd);
        // A repeated name with an empty value clears the stored one instead of leaving a trailing
        // comma.
        SetHeader(name, value, value.empty());
    }
}

EngineString ResponseHeaders::ToString() const
{
    EngineString text;
    for (const auto& [name, value] : m_Headers)
    {
        text += name;
        // The scripting side's WWW.ParseHeaderText splits each line on exactly these two characters.
        text += ": ";
        text += value;
        text += "\r\n";
    }
    return text;
}

const EngineString* ResponseHeaders::Get(const EngineString& name) const
{
    auto found = m_Headers.find(name);
    return found != m_Headers.end() ? &found->second : nullptr;
}
