#pragma once

#include <cstdint>
#include <cstring>

// Float-to-half tables indexed by a float's 8-bit exponent field. They are filled by an init
// function of the init registry at start-up and only read afterwards.
extern uint16_t g_FloatToHalfBase[256];
extern uint8_t g_FloatToHalfShift[256];

// Fills the tables; the init registry calls it, and calling it again is harmless.
void InitFloatToHalfTables();

// Narrows a float to an IEEE half. The mantissa is truncated towards zero, so values past the
// largest half (65504) up to the next float exponent still give 0x7BFF. Every NaN stays a
// NaN: the quiet bit is set, otherwise a payload held only in the dropped bits would read
// back as an infinity.
inline uint16_t FloatToHalf(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    const uint32_t exponent = (bits >> 23) & 0xFF;
    const uint32_t mantissa = bits & 0x7FFFFF;
    const uint32_t nanQuiet = (exponent == 0xFF && mantissa != 0) ? 0x0200u : 0u;
    return static_cast<uint16_t>(g_FloatToHalfBase[exponent] | ((bits >> 16) & 0x8000) |
                                 (mantissa >> g_FloatToHalfShift[exponent]) | nanQuiet);
}

// The exact path, on a float's bit pattern: the mantissa is rounded (a tie rounds away from
// zero), values from 65520 up become infinity and raise the floating-point overflow flag,
// values below 2^-24 flush to a signed zero, and a NaN keeps the top 10 bits of its payload
// (a payload held only in the dropped bits gives the quiet NaN 0x7E00, with the sign).
// Unlike FloatToHalf(float) above, which truncates for the table-driven fast path.
uint16_t FloatToHalf(uint32_t floatBits);

// Half-to-float bit patterns, one per half value, and float-to-half exponent bases indexed by
// sign (bit 8) and float exponent (bits 0 to 7): (e - 112) << 10 for float exponents 113 to
// 141, with 0x8000 in the negative half, and 0 elsewhere. Filled once by InitHalfTables at
// start-up (through the init registry), only read afterwards; g_HalfTablesReady marks them.
extern uint32_t g_HalfToFloatTable[65536];
extern uint16_t g_HalfBaseTable[512];
extern bool g_HalfTablesReady;

// Fills the half tables; calling it again is harmless.
void InitHalfTables();
