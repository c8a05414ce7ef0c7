#include "Runtime/Core/Strings/UnicodeConversion.h"

namespace
{
// Trailing bytes announced by each lead byte (0 to 5); the legality test refuses those above 3.
constexpr uint8_t kTrailingBytes[256] = {
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
    1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5,
};

// What the bytes of a sequence add up to beyond its value, by trailing-byte count.
constexpr uint32_t kOffsets[6] = {0x00000000u, 0x00003080u, 0x000E2080u, 0x03C82080u, 0xFA082080u, 0x82082080u};

constexpr uint8_t kFirstByteMark[5] = {0x00, 0x00, 0xC0, 0xE0, 0xF0};

constexpr uint32_t kReplacement = 0xFFFD;

// `length` bytes, all inside the source, form a legal sequence.
bool IsLegalUTF8(const uint8_t* p, int length)
{
    uint8_t a;
    const uint8_t* q = p + length;
    switch (length)
    {
    default:
        return false;
    case 4:
        if ((a = *--q) < 0x80 || a > 0xBF)
            return false;
        [[fallthrough]];
    case 3:
        if ((a = *--q) < 0x80 || a > 0xBF)
            return false;
        [[fallthrough]];
    case 2:
        if ((a = *--q) < 0x80 || a > 0xBF)
            return false;
        switch (*p)
        {
        case 0xE0:
            if (a < 0xA0)
                return false;
            break;
        case 0xED:
            if (a > 0x9F)
                return false;
            break;
        case 0xF0:
            if (a < 0x90)
                return false;
            break;
        case 0xF4:
            if (a > 0x8F)
                return false;
            break;
        default:
            if (a < 0x80)
                return false;
        }
        [[fallthrough]];
    case 1:
        if (*p >= 0x80 && *p < 0xC2)
            return false;
    }
    return *p <= 0xF4;
}
} // namespace

ConversionResult ConvertUTF8toUTF16(const uint8_t** sourceStart, const uint8_t* sourceEnd, char16_t** targetStart,
                                    char16_t* targetEnd, bool lenient)
{
    ConversionResult result = ConversionOK;
    const uint8_t* source = *sourceStart;
    char16_t* target = *targetStart;
    while (source < sourceEnd)
    {
        // Runs of ASCII dominate game text; copy them without the table walk.
        if (*source < 0x80)
        {
            if (target >= targetEnd)
            {
                result = ConversionTargetExhausted;
                break;
            }
            *target++ = *source++;
            continue;
        }

        const int trailing = kTrailingBytes[*source];
        if (trailing >= sourceEnd - source)
        {
            result = ConversionSourceExhausted;
            break;
        }
        if (!IsLegalUTF8(source, trailing + 1))
        {
            result = ConversionSourceIllegal;
            break;
        }
        const uint8_t* const sequence = source;
        uint32_t value = 0;
        for (int i = 0; i < trailing; ++i)
            value = (value + *source++) << 6;
        value += *source++;
        value -= kOffsets[trailing];

        if (value <= 0xFFFF)
        {
            if (target >= targetEnd)
            {
                source = sequence;
                result = ConversionTargetExhausted;
                break;
            }
            if (value >= 0xD800 && value <= 0xDFFF)
            {
                if (!lenient)
                {
                    source = sequence;
                    result = ConversionSourceIllegal;
                    break;
                }
                value = kReplacement;
            }
            *target++ = static_cast<char16_t>(value);
        }
        else if (value > 0x10FFFF)
        {
            if (!lenient)
            {
                source = sequence;
                result = ConversionSourceIllegal;
                break;
            }
            if (target >= targetEnd)
            {
                source = sequence;
                result = ConversionTargetExhausted;
                break;
            }
            *target++ = static_cast<char16_t>(kReplacement);
        }
        else
        {
            if (targetEnd - target < 2)
            {
                source = sequence;
                result = ConversionTargetExhausted;
                break;
            }
            value -= 0x10000;
            *target++ = static_cast<char16_t>(0xD800 + (value >> 10));
            *target++ = static_cast<char16_t>(0xDC00 + (value & 0x3FF));
        }
    }
    *sourceStart = source;
    *targetStart = target;
    return result;
}

ConversionResult ConvertUTF16toUTF8(const char16_t** sourceStart, const char16_t* sourceEnd, uint8_t** targetStart,
                                    uint8_t* targetEnd, bool lenient)
{
    ConversionResult result = ConversionOK;
    const char16_t* source = *sourceStart;
    uint8_t* target = *targetStart;
    while (source < sourceEnd)
    {
        const char16_t* const sequence = source;
        uint32_t value = *source++;
        if (value >= 0xD800 && value <= 0xDBFF)
        {
            if (source < sourceEnd && *source >= 0xDC00 && *source <= 0xDFFF)
            {
                value = ((value - 0xD800) << 10) + (*source - 0xDC00u) + 0x10000;
                ++source;
            }
            else if (!lenient)
            {
                source = sequence;
                result = ConversionSourceIllegal;
                break;
            }
        }
        else if (!lenient && value >= 0xDC00 && value <= 0xDFFF)
        {
            source = sequence;
            result = ConversionSourceIllegal;
            break;
        }

        const int bytes = value < 0x80 ? 1 : value < 0x800 ? 2 : value < 0x10000 ? 3 : 4;
        if (targetEnd - target < bytes)
        {
            source = sequence;
            result = ConversionTargetExhausted;
            break;
        }
        target += bytes;
        switch (bytes)
        {
        case 4:
            *--target = static_cast<uint8_t>((value | 0x80) & 0xBF);
            value >>= 6;
            [[fallthrough]];
        case 3:
            *--target = static_cast<uint8_t>((value | 0x80) & 0xBF);
            value >>= 6;
            [[fallthrough]];
        case 2:
            *--target = static_cast<uint8_t>((value | 0x80) & 0xBF);
            value >>= 6;
            [[fallthrough]];
        default:
            *--target = static_cast<uint8_t>(value | kFirstByteMark[bytes]);
        }
        target += bytes;
    }
    *sourceStart = source;
    *targetStart = target;
    return result;
}

bool UTF8ToUTF16(const char* utf8, size_t byteLength, char16_t* target, size_t& unitCount)
{
    const uint8_t* source = reinterpret_cast<const uint8_t*>(utf8);
    char16_t* cursor = target;
    const ConversionResult result =
        ConvertUTF8toUTF16(&source, source + byteLength, &cursor, target + byteLength, true);
    unitCount = result == ConversionOK ? static_cast<size_t>(cursor - target) : 0;
    return result == ConversionOK;
}

bool UTF16ToUTF8(const char16_t* units, size_t unitCount, char* target, size_t& byteCount)
{
    const char16_t* source = units;
    uint8_t* const begin = reinterpret_cast<uint8_t*>(target);
    uint8_t* cursor = begin;
    const ConversionResult result =
        ConvertUTF16toUTF8(&source, units + unitCount, &cursor, begin + unitCount * 3, true);
    byteCount = result == ConversionOK ? static_cast<size_t>(cursor - begin) : 0;
    return result == ConversionOK;
}
