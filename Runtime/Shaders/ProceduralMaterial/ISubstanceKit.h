#pragma once

#include <cstddef>
#include <cstdint>

// One channel of a shuffled output: which output and channel it comes from and, with the record's levels flag,
// the levels it is mapped through.
struct SubstanceShuffleChannel
{
    int32_t source = 0;
    int32_t channel = 0;
    float levelStart = 0.0f;
    float levelEnd = 0.0f;
};

// The channel shuffle the linker applies to one output: R, G, B, A (A, R, G, B for texture format 5).
struct SubstanceChannelShuffle
{
    SubstanceShuffleChannel channels[4];
    int32_t levelsFlag = 0;
};
static_assert(sizeof(SubstanceChannelShuffle) == 68);

// The image of a texture input as it is pushed: RGBA32 rows, bottom row first.
struct SubstanceImageDescription
{
    uint32_t width = 0;
    uint32_t height = 0;
    const uint8_t* pixels = nullptr;
};

// Receives every output a computation finishes, during the computation.
class ISubstanceOutputSink
{
public:
    virtual ~ISubstanceOutputSink() = default;
    virtual void OnOutput(uint32_t outputIdentifier, const uint8_t* pixels, size_t byteCount, uint16_t width,
                          uint16_t height, uint8_t kitFormat, uint8_t mipCount) = 0;
};

// The generating kit as the engine drives it: a linker that turns package assemblies into linked bytes and a
// renderer that computes outputs from them. Every call answers the kit's error code, 0 for success. No kit
// exists in this program; tests implement one.
class ISubstanceKit
{
public:
    using IdentifierCallback = void (*)(void* user, int32_t kind, uint32_t previous, uint32_t current);
    static constexpr uint32_t kLinkerVersion = 0x10001;
    static constexpr int32_t kLinkerOption = 27;
    static constexpr int32_t kIdentifierCallbackKind = 4;

    virtual ~ISubstanceKit() = default;

    virtual int CreateLinkerContext(uint32_t version, int32_t option, void** context) = 0;
    virtual int SetLinkerCallback(void* context, int32_t kind, IdentifierCallback callback, void* user) = 0;
    virtual int CreateLinkerHandle(void* context, void** handle) = 0;
    virtual int PushAssembly(void* handle, const void* bytes, uint32_t size) = 0;
    // The new identifier of the shuffled output goes to `shuffled`.
    virtual int ShuffleOutput(void* handle, uint32_t output, int32_t kitFormat, int32_t mipCount, int32_t mode,
                              const SubstanceChannelShuffle& shuffle, uint32_t* shuffled) = 0;
    virtual int SelectOutputs(void* handle, int32_t mode, uint32_t output) = 0;
    virtual int SetConstantInput(void* handle, uint32_t input, const int32_t values[4]) = 0;
    // The bytes stay valid until the handle is released.
    virtual int Link(void* handle, const void** bytes, size_t* size) = 0;
    virtual void ReleaseLinkerHandle(void* handle) = 0;
    virtual void ReleaseLinkerContext(void* context) = 0;

    virtual int CreateEngineHandle(const void* bytes, size_t size, void** handle) = 0;
    virtual void ReleaseEngineHandle(void* handle) = 0;
    virtual int GetInputIdentifier(void* handle, uint32_t index, uint32_t* identifier) = 0;
    // `value` points to four floats for float types, four int32 for integer types, or the image description.
    virtual int PushInput(void* handle, uint32_t index, uint32_t options, int32_t internalType, const void* value) = 0;
    virtual int PushOutputs(void* handle, uint32_t options, const uint32_t* outputs, size_t count) = 0;
    virtual int SetHardwareResources(void* handle, const uint8_t cores[32], uint64_t memoryBudget) = 0;
    virtual int Compute(void* handle, int32_t option, ISubstanceOutputSink* sink) = 0;
    virtual void Flush(void* handle) = 0;
};
