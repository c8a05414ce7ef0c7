#pragma once

#include <cstdint>

class GPUBuffer;
class GPUCommandBuffer;
class GPUComputePipelineState;

// A compute buffer of the phone GPU back-end, kept by the device under the engine's compute-buffer identifier.
// Its data starts after the counter, when it has one.
struct MetalComputeBuffer
{
    GPUBuffer* buffer = nullptr; // retained
    int64_t writeOffset = -1;    // of the open write; -1 when none
    int64_t writeLength = -1;
    uint64_t reserved = 0;
    uint32_t counterSize = 0;                 // 4 with a counter, else 0
    GPUCommandBuffer* pendingRead = nullptr;  // retained: the command buffer that last wrote it on the GPU
    GPUCommandBuffer* pendingWrite = nullptr; // retained: the command buffer that last used its counter
    bool dirty = false;                       // used by the GPU in the current command buffer
};

// A compute program of the phone GPU back-end: its pipeline and the thread-group size it was compiled for.
struct MetalComputeProgram
{
    GPUComputePipelineState* pipeline = nullptr; // retained
    uint32_t threadsX = 1;
    uint32_t threadsY = 1;
    uint32_t threadsZ = 1;
};
