#include "Runtime/Core/Strings/StringUtility.h"

#include <cstring>

namespace
{
unsigned char FoldAscii(char c)
{
    const unsigned char u = static_cast<unsigned char>(c);
    return (u >= 'A' && u <= 'Z') ? static_cast<unsigned char>(u + ('a' - 'A')) : u;
}

unsigned char Identity(char c)
{
    return static_cast<unsigned char>(c);
}

template <unsigned char (*Fold)(char)> int CompareBytes(const char* a, const char* b, size_t count)
{
    for (size_t i = 0; i < count; ++i)
    {
        const int ca = Fold(a[i]);
        const int cb = Fold(b[i]);
        if (ca != cb)
            return ca - cb;
        if (ca == 0)
            return 0;
    }
    return 0;
}

constexpr size_t kNoLimit = static_cast<size_t>(-1);
} // namespace

int StrCmp(const char* a, const char* b)
{
    return CompareBytes<Identity>(a, b, kNoLimit);
}

int StrICmp(const char* a, const char* b)
{
    return CompareBytes<FoldAscii>(a, b, kNoLimit);
}

int StrNICmp(const char* a, const char* b, size_t count)
{
    return CompareBytes<FoldAscii>(a, b, count);
}

bool BeginsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

bool BeginsWithIgnoreCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i)
    {
        unsigned char a = static_cast<unsigned char>(text[i]);
        unsigned char b = static_cast<unsigned char>(prefix[i]);
        if (a >= 'A' && a <= 'Z')
            a = static_cast<unsigned char>(a + ('a' - 'A'));
        if (b >= 'A' && b <= 'Z')
            b = static_cast<unsigned char>(b + ('a' - 'A'));
        if (a != b)
            return false;
    }
    return true;
}

bool EndsWith(const char* text, size_t textLength, const char* suffix, size_t suffixLength)
{
    return textLength >= suffixLength && std::memcmp(text + textLength - suffixLength, suffix, suffixLength) == 0;
}

bool EndsWithCaseInsensitive(const char* text, size_t textLength, const char* suffix, size_t suffixLength)
{
    return textLength >= suffixLength && StrNICmp(text + textLength - suffixLength, suffix, suffixLength) == 0;
}

EngineString ConcatCStrings(const char* a, const char* b)
{
    const size_t lengthA = std::strlen(a);
    const size_t lengthB = std::strlen(b);
    EngineString result;
    result.reserve(lengthA + lengthB);
    result.append(a, lengthA);
    result.append(b, lengthB);
    return result;
}

EngineString AppendCString(const EngineString& text, const char* tail)
{
    const size_t tailLength = std::strlen(tail);
    EngineString result;
    result.reserve(text.size() + tailLength);
    result.append(text);
    result.append(tail, tailLength);
    return result;
}

EngineString JoinWithSeparator(std::string_view a, std::string_view separator, std::string_view b)
{
    EngineString result(a);
    if (!a.empty() && !b.empty())
        result.append(separator);
    result.append(b);
    return result;
}

EngineString Trim(std::string_view text, std::string_view characters)
{
    const size_t first = text.find_first_not_of(characters);
    if (first == std::string_view::npos)
        return EngineString();
    const size_t last = text.find_last_not_of(characters);
    return EngineString(text.substr(first, last - first + 1));
}

void SplitString(std::string_view text, char separator, EngineStringVector& out, int maxCount)
{
    if (maxCount == 1)
    {
        if (!text.empty())
            out.emplace_back(text);
        return;
    }
    size_t position = 0;
    int remaining = maxCount;
    for (;;)
    {
        const size_t found = text.find(separator, position);
        if (found == std::string_view::npos)
            break;
        if (found > position)
        {
            out.emplace_back(text.substr(position, found - position));
            // The piece before the last allowed one ends the search; the rest becomes the last.
            if (maxCount > 0 && remaining-- == 2)
            {
                position = found + 1;
                break;
            }
        }
        position = found + 1;
    }
    if (position < text.size())
        out.emplace_back(text.substr(position));
}

EngineStringVector SplitByCharacter(const char* text, size_t length, char separator)
{
    EngineStringVector pieces;
    size_t runStart = 0;
    for (size_t i = 0; i <= length; ++i)
    {
        if (i == length || text[i] == separator)
        {
            if (i > runStart)
                pieces.emplace_back(text + runStart, i - runStart);
            runStart = i + 1;
        }
    }
    return pieces;
}
