#pragma once

#include <cstdint>

// Zero is not a power of two.
constexpr bool IsPowerOfTwo(uint64_t value)
{
    return value != 0 && (value & (value - 1)) == 0;
}

// For size checks that refuse zero and negative sizes later with their own message: zero passes, and a
// negative int is read as its unsigned bits so that INT_MIN does not overflow.
constexpr bool IsPowerOfTwoOrZero(int value)
{
    return value == 0 || IsPowerOfTwo(static_cast<uint32_t>(value));
}
