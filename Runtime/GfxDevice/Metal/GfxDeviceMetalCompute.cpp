// Compute programs of the phone GPU back-end: compiled from source with a fixed entry name, their pipelines cached
// by function, and their dispatch with the resources and constant data they bind.
#include <algorithm>
#include <cstring>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/Metal/GfxDeviceMetal.h"
#include "Runtime/GfxDevice/Metal/GpuProgramMetal.h"
#include "Runtime/GfxDevice/Metal/MetalShell.h"
#include "Runtime/GfxDevice/SkinAndComputeArguments.h"
#include "Shims/GPU/GPUCommands.h"
#include "Shims/GPU/GPUDescriptors.h"
#include "Shims/GPU/GPUDevice.h"
#include "Shims/GPU/GPUResources.h"

namespace
{
constexpr int kComputeProgramStage = 0;
constexpr size_t kThreadGroupBytes = 12; // x, y, z after the source
constexpr uint32_t kMetalRandomWriteTextureBit = 0x80000000u;

// A handle is the program's address itself, so a null handle gives a null program, which callers
// test for before they use it.
MetalComputeProgram* AsMetalProgram(ComputeProgramHandle handle)
{
    return reinterpret_cast<MetalComputeProgram*>(handle);
}
} // namespace

// The last 12 bytes of the blob are the thread counts and the rest is source, so a blob of 112
// bytes has 100 bytes of source. The handle returned owns a pipeline reference of its own besides
// the one the cache holds.
ComputeProgramHandle GfxDeviceMetal::CreateComputeProgram(const uint8_t* code, size_t size)
{
    // The size test keeps the subtraction below from wrapping: 5 bytes minus 12 would become a
    // huge source length.
    if (!GetGraphicsCaps().supportsComputeShaders || code == nullptr || size < kThreadGroupBytes)
        return nullptr;
    GPUAutoreleasePool pool;
    GPULibrary* library = CompileMetalLibrary(reinterpret_cast<const char*>(code), size - kThreadGroupBytes);
    if (library == nullptr)
    {
        PrintConsoleLog("Metal: Failed to create compute library\n");
        return nullptr;
    }
    GPUFunction* function = library->newFunctionWithName("computeMain");
    // Released before the function is tested, so the return for a missing entry point leaves no
    // library behind.
    library->release();
    if (function == nullptr)
    {
        PrintConsoleLog("Metal: Failed to get shader entry point\n");
        return nullptr;
    }

    GPUComputePipelineState* pipeline = nullptr;
    const auto cached = m_ComputePipelines.find(function);
    if (cached != m_ComputePipelines.end())
    {
        pipeline = cached->second;
        // The cache already holds a reference to its key, so the one just obtained is surplus.
        function->release();
    }
    else
    {
        auto* descriptor = new GPUComputePipelineDescriptor();
        descriptor->setComputeFunction(function);
        GPUError* error = nullptr;
        pipeline = GetMetalShellDevice()->newComputePipelineStateWithDescriptor(descriptor, 0, &error);
        descriptor->release();
        if (error != nullptr)
            PrintConsoleLog("Metal: Error creating compute pipeline state: %s\n%s\n",
                            error->localizedDescription().c_str(), error->localizedFailureReason().c_str());
        m_ComputePipelines.emplace(function, pipeline); // takes the function's and the pipeline's references
    }
    // Null results are cached too, so this return serves a pipeline that has just failed and one
    // found as null.
    if (pipeline == nullptr)
        return nullptr;

    MetalComputeProgram* program = VANTO_NEW(MetalComputeProgram, kMemGfxDevice)();
    program->pipeline = GPURetain(pipeline);
    uint32_t threads[3] = {};
    // Copied by bytes because the source may have any length, which can leave the three words
    // unaligned.
    std::memcpy(threads, code + size - kThreadGroupBytes, sizeof(threads));
    program->threadsX = threads[0];
    program->threadsY = threads[1];
    program->threadsZ = threads[2];
    // Multiplied in 64 bits: 65536 by 65536 by 1 would come to 0 in 32 bits and pass the limit. A
    // total equal to the limit is accepted.
    const uint64_t total = static_cast<uint64_t>(threads[0]) * threads[1] * threads[2];
    const unsigned limit = pipeline->maxTotalThreadsPerThreadgroup();
    if (total > limit)
    {
        PrintConsoleLog(
            "Metal: Compute shader has %d threads in a threadgroup which is more than the supported max of %d in "
            "this device\n",
            static_cast<int>(total), static_cast<int>(limit));
        ComputeProgramHandle handle = reinterpret_cast<ComputeProgramHandle>(program);
        // The program is complete by now, so the normal destruction path undoes it all: its own
        // reference, the cache entry and the allocation.
        DestroyComputeProgram(handle);
        return nullptr;
    }
    return reinterpret_cast<ComputeProgramHandle>(program);
}

// Takes the handle by reference and sets it to null, so a second call with the same variable does
// nothing.
void GfxDeviceMetal::DestroyComputeProgram(ComputeProgramHandle& handle)
{
    MetalComputeProgram* program = AsMetalProgram(handle);
    if (program == nullptr)
        return;
    // The cache is keyed by function while the program knows just its pipeline, hence the walk
    // over all entries. Another program sharing the pipeline keeps it through its own reference;
    // the next creation for that function builds a new one.
    for (auto entry = m_ComputePipelines.begin(); entry != m_ComputePipelines.end();)
    {
        if (entry->second != program->pipeline)
        {
            ++entry;
            continue;
        }
        GPURelease(entry->second);
        GPUFunction* function = entry->first;
        entry = m_ComputePipelines.erase(entry);
        // The function is released after its entry is erased, so the map does not hold a key that
        // may be gone.
        GPURelease(function);
    }
    if (m_ComputeProgram == program)
        m_ComputeProgram = nullptr;
    // Compared while the program still holds its reference. A stale pointer here could equal the
    // address of a later pipeline, and UpdateComputeResources would then skip setting that one.
    if (m_ComputePipeline == program->pipeline)
        m_ComputePipeline = nullptr;
    GPURelease(program->pipeline);
    VantoDelete(program, kMemGfxDevice);
    handle = nullptr;
}

// Drops the cache's references alone. Programs that still exist keep their pipelines and must
// still be destroyed one by one.
void GfxDeviceMetal::ReleaseComputePipelines()
{
    for (auto& entry : m_ComputePipelines)
    {
        GPURelease(entry.second);
        GPUFunction* function = entry.first;
        GPURelease(function);
    }
    m_ComputePipelines.clear();
    m_ComputeProgram = nullptr;
    m_ComputePipeline = nullptr;
}

// Opens the encoder that the update and dispatch methods write to. Each dispatch ends it, so every
// dispatch needs a new call of this first.
void GfxDeviceMetal::BeginComputeDispatch(ComputeProgramHandle& handle)
{
    if (handle == nullptr || m_Commands.commandBuffer == nullptr)
        return;
    // A command buffer takes one open encoder at a time, so a render pass or an earlier compute
    // encoder has to end before the next is made.
    EndActiveRenderPass();
    m_Commands.EndComputeEncoder();
    {
        GPUAutoreleasePool pool;
        // The encoder comes back autoreleased; it is retained inside the pool's scope, or it would
        // go when the pool drains.
        m_Commands.computeEncoder = GPURetain(m_Commands.commandBuffer->computeCommandEncoder());
    }
    // A new encoder starts with nothing bound, so state remembered from the previous one no longer
    // holds.
    InvalidateState();
    m_ComputeProgram = AsMetalProgram(handle);
    // Null differs from the pipeline of a created program, which makes the next
    // UpdateComputeResources set it on this encoder.
    m_ComputePipeline = nullptr;
}

// Also sets the pipeline, which neither BeginComputeDispatch nor the dispatch methods do, so it
// belongs between the two.
void GfxDeviceMetal::UpdateComputeResources(const ComputeResourceBindings& resources)
{
    GPUComputeCommandEncoder* encoder = m_Commands.computeEncoder;
    if (encoder == nullptr)
        return;
    if (m_ComputeProgram != nullptr && m_ComputeProgram->pipeline != m_ComputePipeline)
    {
        m_ComputePipeline = m_ComputeProgram->pipeline;
        encoder->setComputePipelineState(m_ComputePipeline);
    }
    constexpr uint32_t kMax = ComputeResourceBindings::kMaxEntries;
    for (uint32_t i = 0; i < std::min(resources.textureCount, kMax); ++i)
    {
        if (resources.textures[i] == 0)
            continue;
        // The slot is in the low 16 bits: 0x00020003 gives slot 3. Slots from kMetalTextureSlots
        // up are skipped.
        const int slot = resources.textureBindPoints[i] & 0xFFFF;
        if (slot < kMetalTextureSlots)
            BindTexture(kComputeProgramStage, slot, slot, static_cast<TextureID>(resources.textures[i]));
    }
    for (uint32_t i = 0; i < std::min(resources.bufferCount, kMax); ++i)
        BindComputeBuffer(static_cast<ComputeBufferID>(resources.buffers[i]), resources.bufferBindPoints[i], false);
    for (uint32_t i = 0; i < std::min(resources.randomWriteCount, kMax); ++i)
    {
        // The top bit tells textures from buffers: 0x80000003 is a texture for slot 3, plain 1 is
        // a buffer at index 1. The entry is then read from the matching array at the same i.
        const auto bindPoint = static_cast<uint32_t>(resources.randomWriteBindPoints[i]);
        if ((bindPoint & kMetalRandomWriteTextureBit) != 0)
        {
            const int slot = static_cast<int>(bindPoint & ~kMetalRandomWriteTextureBit);
            if (slot < kMetalTextureSlots)
                BindTexture(kComputeProgramStage, slot, slot, static_cast<TextureID>(resources.randomWriteTextures[i]));
            continue;
        }
        BindComputeBuffer(static_cast<ComputeBufferID>(resources.randomWriteHandles[i]), static_cast<int>(bindPoint),
                          true);
    }
}

// Each accepted range of data is copied into the constant ring and bound at its position i in the
// arrays. The value in bindPoints just switches an entry off when negative: with {-1, 0} the
// second entry is bound at index 1.
void GfxDeviceMetal::UpdateComputeConstantBuffers(int count, const ComputeConstantBufferID*, unsigned, size_t dataSize,
                                                  const uint8_t* data, const unsigned* offsets, const unsigned* sizes,
                                                  const int* bindPoints)
{
    bool begun = false;
    for (int i = 0; i < count && i < ConstantBufferRing::kBindIndexCount; ++i)
    {
        // The end of the range is summed in 64 bits, as offset 0xFFFFFFF0 plus size 32 would wrap
        // to 16 and seem to fit.
        if (bindPoints[i] < 0 || data == nullptr || static_cast<uint64_t>(offsets[i]) + sizes[i] > dataSize)
            continue;
        // The ring block is begun at the first accepted entry, so a call without one leaves the
        // ring untouched.
        if (!begun)
        {
            m_ConstantRing.FrameMaintenance();
            m_ConstantRing.BeginBlock();
            begun = true;
        }
        m_ConstantRing.AddConstantBuffer(kComputeProgramStage, static_cast<int>(sizes[i]), i);
        // Tested after the entry is added to the layout and before its bytes are copied, since
        // NextBuffer changes where they go.
        if (m_ConstantRing.GetUsedBytes() + m_ConstantRing.GetBlockSize() > ConstantBufferRing::kBufferSize)
            m_ConstantRing.NextBuffer();
        std::memcpy(m_ConstantRing.BlockData(kComputeProgramStage, i), data + offsets[i], sizes[i]);
        BindRingBuffer(kComputeProgramStage, i);
    }
    if (!begun)
        return;
    m_ConstantRing.FinishLayout();
    m_ConstantRing.FrameMaintenance();
}

void GfxDeviceMetal::DispatchComputeProgram(ComputeProgramHandle handle, unsigned groupsX, unsigned groupsY,
                                            unsigned groupsZ)
{
    const MetalComputeProgram* program = AsMetalProgram(handle);
    if (program == nullptr)
        return;
    if (GPUComputeCommandEncoder* encoder = m_Commands.computeEncoder)
        encoder->dispatchThreadgroups(groupsX, groupsY, groupsZ, program->threadsX, program->threadsY,
                                      program->threadsZ);
    m_Commands.EndComputeEncoder();
}

// The group counts are read on the CPU while encoding: what the buffer holds now is what runs.
void GfxDeviceMetal::DispatchComputeProgramIndirect(ComputeProgramHandle handle, ComputeBufferID arguments,
                                                    unsigned argumentsOffset)
{
    const MetalComputeProgram* program = AsMetalProgram(handle);
    if (program == nullptr)
        return;
    const MetalComputeBuffer* record = FindComputeBuffer(arguments);
    GPUComputeCommandEncoder* encoder = m_Commands.computeEncoder;
    // The counts lie after the counter, and all 12 bytes must be inside the buffer. With 16 data
    // bytes and a counter the length is 20, so offset 4 just fits (4 + 4 + 12) and offset 5 is
    // refused.
    if (record != nullptr && record->buffer != nullptr && encoder != nullptr &&
        static_cast<uint64_t>(record->counterSize) + argumentsOffset + 12 <= record->buffer->length())
    {
        uint32_t groups[3] = {};
        std::memcpy(groups,
                    static_cast<const uint8_t*>(record->buffer->contents()) + record->counterSize + argumentsOffset,
                    sizeof(groups));
        encoder->dispatchThreadgroups(groups[0], groups[1], groups[2], program->threadsX, program->threadsY,
                                      program->threadsZ);
    }
    // Ends the encoder even when the arguments were refused, so the next encoder can be opened.
    m_Commands.EndComputeEncoder();
}
