#include "Runtime/Core/Utilities/CRC32.h"

#include <array>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace
{
using CrcTables = std::array<std::array<uint32_t, 256>, 8>;

// Table k gives the CRC of a byte followed by k zero bytes, so that eight bytes are folded per
// step ("slicing by 8"): several times faster than a byte at a time on bundle-sized data.
constexpr CrcTables MakeTables()
{
    CrcTables tables{};
    for (uint32_t i = 0; i < 256; ++i)
    {
        uint32_t value = i;
        for (int bit = 0; bit < 8; ++bit)
            value = (value & 1u) != 0 ? 0xEDB88320u ^ (value >> 1) : value >> 1;
        tables[0][i] = value;
    }
    for (uint32_t i = 0; i < 256; ++i)
    {
        for (size_t k = 1; k < 8; ++k)
            tables[k][i] = (tables[k - 1][i] >> 8) ^ tables[0][tables[k - 1][i] & 0xFFu];
    }
    return tables;
}

// Built once, before the program starts.
constexpr CrcTables kTables = MakeTables();

uint32_t LoadLittleEndian32(const uint8_t* bytes)
{
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

// Both roads work on the register: the checksum before its final complement.
uint32_t CRC32TableRegister(uint32_t crc, const uint8_t* bytes, size_t size)
{
    for (; size >= 8; size -= 8, bytes += 8)
    {
        const uint32_t low = LoadLittleEndian32(bytes) ^ crc;
        const uint32_t high = LoadLittleEndian32(bytes + 4);
        crc = kTables[7][low & 0xFFu] ^ kTables[6][(low >> 8) & 0xFFu] ^ kTables[5][(low >> 16) & 0xFFu] ^
              kTables[4][low >> 24] ^ kTables[3][high & 0xFFu] ^ kTables[2][(high >> 8) & 0xFFu] ^
              kTables[1][(high >> 16) & 0xFFu] ^ kTables[0][high >> 24];
    }
    for (; size > 0; --size, ++bytes)
        crc = kTables[0][(crc ^ *bytes) & 0xFFu] ^ (crc >> 8);
    return crc;
}

#if defined(__x86_64__)
#define VANTO_CRC32_CAN_FOLD 1

// The 128-bit register times x^k modulo the polynomial, in the reflected domain: the high half is
// multiplied by the constant for k = 128 + 64, the low half by the one for k = 128 (for k1k2 the
// same four blocks further on). Then 128 bits to 64, to 32, and a Barrett reduction.
__attribute__((target("pclmul,sse4.1"))) __m128i CRC32FoldInto(__m128i value, __m128i constants, __m128i next)
{
    return _mm_xor_si128(
        _mm_xor_si128(_mm_clmulepi64_si128(value, constants, 0x00), _mm_clmulepi64_si128(value, constants, 0x11)),
        next);
}

// `size` is a whole number of 16-byte blocks, at least one.
__attribute__((target("pclmul,sse4.1"))) uint32_t CRC32FoldRegister(uint32_t crc, const uint8_t* bytes, size_t size)
{
    const __m128i fourBlocks = _mm_set_epi64x(0x01c6e41596, 0x0154442bd4);
    const __m128i oneBlock = _mm_set_epi64x(0x00ccaa009e, 0x01751997d0);
    const __m128i toThirtyTwo = _mm_set_epi64x(0, 0x0163cd6124);
    const __m128i barrett = _mm_set_epi64x(0x01f7011641, 0x01db710641);
    const __m128i low32 = _mm_setr_epi32(-1, 0, -1, 0);
    auto load = [](const uint8_t* at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at)); };

    __m128i x1 = _mm_xor_si128(load(bytes), _mm_cvtsi32_si128(static_cast<int>(crc)));
    bytes += 16;
    size -= 16;
    if (size >= 48)
    {
        // Four registers side by side, each folded over the next four blocks, then into one.
        __m128i x2 = load(bytes), x3 = load(bytes + 16), x4 = load(bytes + 32);
        bytes += 48;
        size -= 48;
        for (; size >= 64; bytes += 64, size -= 64)
        {
            x1 = CRC32FoldInto(x1, fourBlocks, load(bytes));
            x2 = CRC32FoldInto(x2, fourBlocks, load(bytes + 16));
            x3 = CRC32FoldInto(x3, fourBlocks, load(bytes + 32));
            x4 = CRC32FoldInto(x4, fourBlocks, load(bytes + 48));
        }
        x1 = CRC32FoldInto(x1, oneBlock, x2);
        x1 = CRC32FoldInto(x1, oneBlock, x3);
        x1 = CRC32FoldInto(x1, oneBlock, x4);
    }
    for (; size >= 16; bytes += 16, size -= 16)
        x1 = CRC32FoldInto(x1, oneBlock, load(bytes));

    x1 = _mm_xor_si128(_mm_srli_si128(x1, 8), _mm_clmulepi64_si128(x1, oneBlock, 0x10));
    x1 = _mm_xor_si128(_mm_srli_si128(x1, 4), _mm_clmulepi64_si128(_mm_and_si128(x1, low32), toThirtyTwo, 0x00));
    __m128i quotient = _mm_clmulepi64_si128(_mm_and_si128(x1, low32), barrett, 0x10);
    quotient = _mm_clmulepi64_si128(_mm_and_si128(quotient, low32), barrett, 0x00);
    return static_cast<uint32_t>(_mm_extract_epi32(_mm_xor_si128(x1, quotient), 1));
}

bool CRC32DetectFolding()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
}
#endif
} // namespace

bool CRC32FoldingAvailable()
{
#ifdef VANTO_CRC32_CAN_FOLD
    static const bool s_Available = CRC32DetectFolding();
    return s_Available;
#else
    return false;
#endif
}

uint32_t CRC32UpdateByTable(uint32_t crc, const void* data, size_t size)
{
    return ~CRC32TableRegister(~crc, static_cast<const uint8_t*>(data), size);
}

uint32_t CRC32Update(uint32_t crc, const void* data, size_t size)
{
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    crc = ~crc;
#ifdef VANTO_CRC32_CAN_FOLD
    // Below four blocks the fold's reduction costs more than the tables take for the whole input.
    constexpr size_t kFoldLeast = 64;
    const size_t whole = size & ~size_t(15);
    if (size >= kFoldLeast && CRC32FoldingAvailable())
    {
        crc = CRC32FoldRegister(crc, bytes, whole);
        bytes += whole;
        size -= whole;
    }
#endif
    return ~CRC32TableRegister(crc, bytes, size);
}

uint32_t CRC32OfText(const char* text)
{
    return text != nullptr ? CRC32(text, std::strlen(text)) : 0;
}
