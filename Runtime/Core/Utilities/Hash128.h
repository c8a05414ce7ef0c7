#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/EngineString.h"

// A 128-bit content hash, kept as its 16 bytes in memory order.
struct Hash128
{
    uint8_t bytes[16] = {};

    // 32 lower-case hexadecimal digits, the bytes in memory order.
    EngineString ToString() const;
};
