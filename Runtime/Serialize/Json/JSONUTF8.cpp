/*
 * Appends bytes to a character array, repairing them to well-formed UTF-8. Input that passes a
 * whole-text ASCII test is copied in one block. Otherwise AppendValidUTF8 walks the bytes, and
 * SequenceLength tells it at each non-ASCII byte whether to copy a sequence or replace an
 * ill-formed start. No state survives a call, so a sequence split across two calls is replaced in
 * both.
 */
#include "Runtime/Serialize/Json/JSONUTF8.h"

#include <cstdint>
#include <cstring>

namespace
{
constexpr char kReplacement[] = "\xEF\xBF\xBD";

bool IsASCII(const char* text, size_t length)
{
    size_t i = 0;
    for (; i + 8 <= length; i += 8)
    {
        uint64_t word;
        // Copied because text may be unaligned; the mask tests each byte's top bit, so byte order
        // doesn't matter.
        std::memcpy(&word, text + i, sizeof(word));
        if ((word & 0x8080808080808080ull) != 0)
            return false;
    }
    for (; i < length; ++i)
    {
        if ((static_cast<unsigned char>(text[i]) & 0x80) != 0)
            return false;
    }
    return true;
}

// Length of the well-formed sequence at text (1 to 4), or 0 when it is ill-formed; then *consumed is
// the length of its maximal ill-formed start (at least 1).
size_t SequenceLength(const unsigned char* text, size_t available, size_t* consumed)
{
    const unsigned char lead = text[0];
    size_t length;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    // C0 and C1 could start only overlong forms, so they end in the last branch with stray
    // continuation bytes.
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
    {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0; // no overlong forms
        else if (lead == 0xED)
            high = 0x9F; // no surrogates
    }
    else if (lead >= 0xF0 && lead <= 0xF4)
    {
        length = 4;
        if (lead == 0xF0)
            low = 0x90; // no overlong forms
        else if (lead == 0xF4)
            high = 0x8F; // nothing above U+10FFFF
    }
    else
    {
        *consumed = 1;
        return 0;
    }
    for (size_t i = 1; i < length; ++i)
    {
        // The bound is tested before the read. E2 82 at the end of input stops at i = 2: both
        // bytes become one replacement.
        if (i >= available || text[i] < low || text[i] > high)
        {
            *consumed = i;
            return 0;
        }
        // Only the second byte has a narrowed range.
        low = 0x80;
        high = 0xBF;
    }
    return length;
}
} // namespace

size_t AppendValidUTF8(const char* text, size_t length, dynamic_array<char>& out)
{
    const size_t start = out.size();
    if (IsASCII(text, length))
    {
        out.resize_uninitialized(start + length);
        if (length != 0)
            std::memcpy(out.data() + start, text, length);
        return length;
    }
    // Every byte becomes at most one three-byte replacement.
    out.resize_uninitialized(start + 3 * length);
    // Taken after the resize, which may move the buffer.
    char* cursor = out.data() + start;
    const unsigned char* in = reinterpret_cast<const unsigned char*>(text);
    size_t i = 0;
    while (i < length)
    {
        if (in[i] < 0x80)
        {
            *cursor++ = static_cast<char>(in[i++]);
            continue;
        }
        size_t consumed = 0;
        const size_t sequence = SequenceLength(in + i, length - i, &consumed);
        if (sequence != 0)
        {
            std::memcpy(cursor, in + i, sequence);
            cursor += sequence;
            i += sequence;
        }
        else
        {
            std::memcpy(cursor, kReplacement, 3);
            cursor += 3;
            // At least 1, so the loop always advances.
            i += consumed;
        }
    }
    const size_t written = static_cast<size_t>(cursor - (out.data() + start));
    // Gives back the unused part of the worst-case size.
    out.resize_uninitialized(start + written);
    return written;
}
