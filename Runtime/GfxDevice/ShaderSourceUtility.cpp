#include "Runtime/GfxDevice/ShaderSourceUtility.h"

#include <cstring>

namespace
{
bool IsIfdefSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The "#endif" closing a block whose body starts at `scan`, or npos when the source ends first.
size_t FindMatchingEndif(std::string_view source, size_t scan)
{
    int depth = 1;
    for (;;)
    {
        const size_t endif = source.find("#endif", scan);
        if (endif == std::string_view::npos)
            return endif;
        const size_t nested = source.find("#if", scan);
        if (nested != std::string_view::npos && nested < endif)
        {
            ++depth;
            scan = nested + 1;
            continue;
        }
        if (--depth == 0)
            return endif;
        scan = endif + 1;
    }
}

// The "#endif" marker and one character after it are cut with the block.
constexpr size_t kIfdefBlockTail = 7;
} // namespace

bool IsArrayUniformName(const char* name, int length, int arraySize, bool* endsWithIndex0)
{
    const bool endsWith0 = length >= 4 && std::memcmp(name + length - 3, "[0]", 3) == 0;
    if (endsWithIndex0 != nullptr)
        *endsWithIndex0 = endsWith0;
    return endsWith0 || arraySize > 1;
}

EngineString ExtractIfdefBlocks(std::string_view symbol, std::string_view source, EngineString* remainder)
{
    EngineString key("#ifdef ");
    key.append(symbol);
    if (remainder != nullptr)
        remainder->clear();

    EngineString result;
    size_t position = 0;
    size_t keptFrom = 0; // where the text after the previous taken block starts
    bool tookBlock = false;
    for (;;)
    {
        const size_t start = source.find(key, position);
        if (start == std::string_view::npos)
            break;
        const size_t after = start + key.size();
        if (after >= source.size() || !IsIfdefSpace(source[after]))
        {
            position = after;
            continue;
        }
        const size_t endif = FindMatchingEndif(source, after);
        if (endif == std::string_view::npos)
            break;
        result.append(source.substr(after, endif - after));
        // A block that starts right behind the previous "#endif" leaves nothing between them.
        if (remainder != nullptr && keptFrom < start)
            remainder->append(source.substr(keptFrom, start - keptFrom));
        keptFrom = endif + kIfdefBlockTail;
        tookBlock = true;
        position = endif + 1;
    }

    if (remainder != nullptr)
    {
        if (!tookBlock)
            remainder->assign(source);
        else if (keptFrom < source.size())
            remainder->append(source.substr(keptFrom));
    }
    return result;
}

EngineString ToUpper(std::string_view text)
{
    EngineString upper(text);
    for (char& c : upper)
    {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return upper;
}
