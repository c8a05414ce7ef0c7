#pragma once

// The argument records of two device operations: a GPU skinning pass (SkinOnGPU) and the resources a compute
// dispatch binds (UpdateComputeResources). The device layer only carries them; what their words mean is the
// device's that skins or dispatches.

#include <cstdint>

#include "Runtime/GfxDevice/GfxDeviceForward.h"

class GfxBuffer;

// The 16-byte description of a skinning pass's input: a buffer (the client's proxy until the worker passes on the
// real one) and a 64-bit word.
struct VertexSkinSource
{
    GfxBuffer* buffer = nullptr;
    uint64_t word = 0;
};
static_assert(sizeof(VertexSkinSource) == 16);

// The skinning parameters: three ints and a flag.
struct SkinMeshInfo
{
    int32_t first = 0;
    int32_t second = 0;
    uint32_t third = 0;
    bool flag = false;
};

// Four counted lists of at most kMaxEntries entries, one array per entry field.
struct ComputeResourceBindings
{
    static constexpr uint32_t kMaxEntries = 16;

    // Textures: id, dimension and bind point.
    uint32_t textureCount = 0;
    int32_t textures[kMaxEntries] = {};
    int32_t textureDimensions[kMaxEntries] = {};
    int32_t textureBindPoints[kMaxEntries] = {};
    // Samplers: one value each.
    uint32_t samplerCount = 0;
    int32_t samplers[kMaxEntries] = {};
    // Buffers: bind point, counter bind point (for the OpenGL ES device the atomic-counter binding in the low 16 bits
    // and the counter's byte offset above; negative for none) and the 64-bit buffer handle.
    uint32_t bufferCount = 0;
    int32_t bufferBindPoints[kMaxEntries] = {};
    int32_t bufferCounterBindPoints[kMaxEntries] = {};
    uint64_t buffers[kMaxEntries] = {};
    // Random-write targets: texture id, dimension, bind point (negative: a texture's unit in the low 31 bits),
    // counter bind point, and the 64-bit handle of a buffer target.
    uint32_t randomWriteCount = 0;
    int32_t randomWriteTextures[kMaxEntries] = {};
    int32_t randomWriteDimensions[kMaxEntries] = {};
    int32_t randomWriteBindPoints[kMaxEntries] = {};
    int32_t randomWriteCounterBindPoints[kMaxEntries] = {};
    uint64_t randomWriteHandles[kMaxEntries] = {};
};
