#pragma once

// VantoEngine.IntRange: a run of integers from `start`, `length` long.

#include <cstdint>

#include "Shims/ScriptRuntime/Metadata.h"

namespace VantoEngine
{
struct IntRange
{
    SCRIPTRT_MANAGED_CLASS(IntRange)
    int32_t start = 0;
    int32_t length = 0;

    // Wraps as 32-bit arithmetic does.
    int32_t get_end() const
    {
        return static_cast<int32_t>(static_cast<uint32_t>(start) + static_cast<uint32_t>(length));
    }
};
static_assert(sizeof(IntRange) == 8);
} // namespace VantoEngine
