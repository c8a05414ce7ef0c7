#pragma once

#include <cstddef>

// The number of 32-bit words that hold `bits` bits.
constexpr size_t BitWordCount(size_t bits)
{
    return (bits + 31) / 32;
}
