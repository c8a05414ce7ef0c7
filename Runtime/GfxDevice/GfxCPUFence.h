#pragma once

// CPU fences number positions in the threaded client's command stream: 1, 2, ... wrapping past the
// largest value to 1, never 0. Two fences compare by their signed 32-bit difference, so the order
// holds across the wrap for fences less than 2^31 apart.
constexpr unsigned NextGfxCPUFence(unsigned fence)
{
    return fence + 1 == 0 ? 1u : fence + 1;
}

// Whether `fence` comes after `other`.
constexpr bool IsGfxCPUFenceAfter(unsigned fence, unsigned other)
{
    return static_cast<int>(fence - other) > 0;
}
