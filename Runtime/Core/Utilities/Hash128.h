#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/EngineString.h"

// A 128-bit content hash, kept as its 16 bytes in memory order.
struct Hash128
{
    uint8_t bytes[16] = {};

    // 32 lower-case hexadecimal digits, the bytes in memory order.
    EngineString ToString() const;

    static const char* GetTypeString() { return "Hash128"; }
    // Stored as the 16 bytes in order ("bytes[0]" to "bytes[15]").
    template <typename TransferFunction> void Transfer(TransferFunction& transfer);
};
