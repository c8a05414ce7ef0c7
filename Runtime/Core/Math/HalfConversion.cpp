/*
 * Converts floats to 16-bit halves and fills the lookup tables for both directions. The registrar
 * objects at the end hand the two init functions to the init registry. The inline
 * FloatToHalf(float) looks up the first pair of tables by exponent, so it depends on
 * InitFloatToHalfTables having run, while FloatToHalf(uint32_t) reads no table.
 */
#include "Runtime/Core/Math/HalfConversion.h"

#include <cfenv>

#include "Runtime/Core/Init/InitCleanup.h"

uint16_t g_FloatToHalfBase[256];
uint8_t g_FloatToHalfShift[256];

void InitFloatToHalfTables()
{
    for (int index = 0; index < 256; ++index)
    {
        const int e = index - 127;
        if (e < -24)
        {
            // Too small even for a half denormal: flushes to a signed zero.
            g_FloatToHalfBase[index] = 0;
            g_FloatToHalfShift[index] = 24;
        }
        else if (e < -14)
        {
            // Half denormals: the implicit leading one becomes a mantissa bit.
            g_FloatToHalfBase[index] = static_cast<uint16_t>(0x0400 >> (-e - 14));
            // For e = -15 the base is 0x0200 and the shift 14; for e = -24 they are 1 and 23, so
            // no mantissa bit is left.
            g_FloatToHalfShift[index] = static_cast<uint8_t>(-e - 1);
        }
        else if (e <= 15)
        {
            g_FloatToHalfBase[index] = static_cast<uint16_t>((e + 15) << 10);
            g_FloatToHalfShift[index] = 13;
        }
        else if (e < 128)
        {
            // Overflow: infinity, mantissa dropped.
            g_FloatToHalfBase[index] = 0x7C00;
            g_FloatToHalfShift[index] = 24;
        }
        else
        {
            // Infinity and NaN keep the top mantissa bits.
            g_FloatToHalfBase[index] = 0x7C00;
            g_FloatToHalfShift[index] = 13;
        }
    }
}

uint16_t FloatToHalf(uint32_t floatBits)
{
    const uint32_t sign = (floatBits >> 16) & 0x8000u;
    uint32_t exponent = (floatBits >> 23) & 0xFFu;
    uint32_t mantissa = floatBits & 0x7FFFFFu;

    if (exponent == 0xFF)
    {
        if (mantissa == 0)
            return static_cast<uint16_t>(sign | 0x7C00u);
        const uint32_t payload = mantissa >> 13;
        return static_cast<uint16_t>(sign | 0x7C00u | (payload != 0 ? payload : 0x0200u));
    }

    if (exponent < 113)
    {
        // Below the smallest normal half: a denormal in units of 2^-24, or zero.
        if (exponent < 103)
            return static_cast<uint16_t>(sign);
        const uint32_t fullMantissa = mantissa | 0x800000u;
        // Exponent 112 gives shift 14, so 2^-15 becomes 0x800000 >> 14 = 0x0200; exponent 103
        // gives shift 23 and the result 1.
        const uint32_t shift = 126 - exponent;
        uint32_t half = fullMantissa >> shift;
        if ((fullMantissa >> (shift - 1)) & 1u)
            ++half; // 0x3FF rounds up into 0x400, the smallest normal
        return static_cast<uint16_t>(sign | half);
    }

    // Bit 12 is the highest dropped bit, and adding 0x2000 raises the lowest kept one. Mantissa
    // 0x7FF000 becomes 0x801000; the carry into bit 23 means the next power of two, so the
    // mantissa restarts at 0 and the exponent grows.
    if (mantissa & 0x1000u)
    {
        mantissa += 0x2000u;
        if (mantissa & 0x800000u)
        {
            mantissa = 0;
            ++exponent;
        }
    }
    const uint32_t halfExponent = exponent - 112;
    // Tested after rounding, because the carry can itself overflow: 65520 has exponent 142, which
    // rounds up to 143 and gives 31.
    if (halfExponent >= 31)
    {
        std::feraiseexcept(FE_OVERFLOW);
        return static_cast<uint16_t>(sign | 0x7C00u);
    }
    return static_cast<uint16_t>(sign | (halfExponent << 10) | (mantissa >> 13));
}

uint32_t g_HalfToFloatTable[65536];
uint16_t g_HalfBaseTable[512];
bool g_HalfTablesReady = false;

void InitHalfTables()
{
    for (uint32_t half = 0; half < 65536; ++half)
    {
        const uint32_t sign = (half & 0x8000u) << 16;
        uint32_t exponent = (half >> 10) & 0x1Fu;
        uint32_t mantissa = half & 0x3FFu;
        uint32_t bits;
        if (exponent == 31)
            bits = 0x7F800000u | (mantissa << 13);
        else if (exponent != 0)
            bits = ((exponent + 112) << 23) | (mantissa << 13);
        else if (mantissa == 0)
            bits = 0;
        else
        {
            // A denormal half is a normal float: shift the leading one into the hidden bit.
            exponent = 113;
            // Mantissa 1 needs ten shifts, which take the exponent from 113 to 103, the float
            // 2^-24. A zero mantissa would loop forever here, so it is handled above.
            while ((mantissa & 0x400u) == 0)
            {
                mantissa <<= 1;
                --exponent;
            }
            bits = (exponent << 23) | ((mantissa & 0x3FFu) << 13);
        }
        g_HalfToFloatTable[half] = sign | bits;
    }

    for (uint32_t index = 0; index < 512; ++index)
    {
        const uint32_t exponent = index & 0xFFu;
        const uint32_t sign = (index & 0x100u) ? 0x8000u : 0u;
        // Float exponent 127 gives 0x3C00 at index 127 and 0xBC00 at index 383.
        g_HalfBaseTable[index] =
            exponent >= 113 && exponent <= 141 ? static_cast<uint16_t>(((exponent - 112) << 10) | sign) : 0;
    }
    g_HalfTablesReady = true;
}

namespace
{
// Neither function reads what the other fills, so their relative order does not matter.
const InitCleanupRegistrar s_HalfTablesRegistrar([](void*) { InitFloatToHalfTables(); }, nullptr, 0);
const InitCleanupRegistrar s_ExactHalfTablesRegistrar([](void*) { InitHalfTables(); }, nullptr, 0);
} // namespace
