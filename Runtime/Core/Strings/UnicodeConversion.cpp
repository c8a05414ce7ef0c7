#include "Runtime/Core/Strings/UnicodeConversion.h"

#include <cstdint>

namespace
{
bool IsContinuation(uint8_t byte)
{
    return (byte & 0xC0) == 0x80;
}
} // namespace

bool ConvertUTF8ToUTF16(const char* utf8, size_t byteLength, char16_t* output, size_t& unitCount)
{
    const uint8_t* p = reinterpret_cast<const uint8_t*>(utf8);
    const uint8_t* const end = p + byteLength;
    char16_t* out = output;
    unitCount = 0;
    while (p < end)
    {
        const uint8_t lead = *p;
        if (lead < 0x80)
        {
            *out++ = lead;
            ++p;
            unitCount = static_cast<size_t>(out - output);
            continue;
        }

        // The allowed range of the second byte excludes overlong forms, surrogates and
        // values above U+10FFFF; later bytes are plain continuation bytes.
        size_t length;
        uint32_t codePoint;
        uint8_t secondMin = 0x80;
        uint8_t secondMax = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF)
        {
            length = 2;
            codePoint = lead & 0x1Fu;
        }
        else if (lead >= 0xE0 && lead <= 0xEF)
        {
            length = 3;
            codePoint = lead & 0x0Fu;
            if (lead == 0xE0)
                secondMin = 0xA0;
            else if (lead == 0xED)
                secondMax = 0x9F;
        }
        else if (lead >= 0xF0 && lead <= 0xF4)
        {
            length = 4;
            codePoint = lead & 0x07u;
            if (lead == 0xF0)
                secondMin = 0x90;
            else if (lead == 0xF4)
                secondMax = 0x8F;
        }
        else
        {
            return false;
        }

        if (static_cast<size_t>(end - p) < length || p[1] < secondMin || p[1] > secondMax)
            return false;
        for (size_t i = 1; i < length; ++i)
        {
            if (!IsContinuation(p[i]))
                return false;
            codePoint = (codePoint << 6) | (p[i] & 0x3Fu);
        }
        p += length;

        if (codePoint < 0x10000)
        {
            *out++ = static_cast<char16_t>(codePoint);
        }
        else
        {
            codePoint -= 0x10000;
            *out++ = static_cast<char16_t>(0xD800 + (codePoint >> 10));
            *out++ = static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF));
        }
        unitCount = static_cast<size_t>(out - output);
    }
    return true;
}
