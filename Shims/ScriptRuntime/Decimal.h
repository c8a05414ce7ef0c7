#pragma once

// System.Decimal: a 96-bit unsigned integer, a sign and a power-of-ten scale of 0 to 28 (value =
// integer / 10^scale), laid out as the runtime stores it: flags (scale in bits 16-23, sign in bit 31),
// the high 32 bits, then the low 64 bits of the integer.

#include <cstdint>

#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace scriptrt
{
struct Decimal
{
    SCRIPTRT_MANAGED_CLASS(Decimal)
    static constexpr int kMaxScale = 28;

    uint32_t flags = 0;
    uint32_t hi = 0;
    uint64_t lo = 0;

    int Scale() const { return static_cast<int>((flags >> 16) & 0xFF); }
    bool IsNegative() const { return (flags & 0x80000000u) != 0; }

    // The single's default text form (seven significant digits) read as a decimal: 0.1f becomes
    // exactly 0.1. NaN, the infinities and magnitudes of 2^96 or more raise OverflowException.
    static Decimal FromSingle(float value);
    // The same from a text of digits, an optional point and an optional exponent ("1.5E+20"); the
    // OverflowException as above. Digits past the 28th decimal place are rounded half to even.
    static Decimal FromText(const char* text);
    // The nearest double to the exact value.
    double ToDouble() const;
};
static_assert(sizeof(Decimal) == 16);

// DateTime.ToUniversalTime: a local value moves by the process's time-zone offset and becomes universal;
// a universal value, or one without a kind, is returned unchanged.
DateTime DateTimeToUniversal(DateTime value);
} // namespace scriptrt
