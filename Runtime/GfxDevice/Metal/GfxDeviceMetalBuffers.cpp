/*
 * Creates, fills and deletes the Metal device's index and vertex buffers, binds buffers to the
 * stage encoders and writes shader values into the constant ring. SetShadersThreadable lays out a
 * ring block from the constant buffers of the vertex and fragment parameters, then has
 * WritePropertyValues decode each stage's applied block into it. SetShaderPropertiesCopied works
 * on the programs and layout left by that call, so it must come after it to have any effect.
 * BindBuffer sends a binding to the open encoder and records it in m_BufferBindings.
 */
#include <algorithm>
#include <cstring>

#include "Runtime/Core/Math/HalfConversion.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/Metal/BufferMetal.h"
#include "Runtime/GfxDevice/Metal/GfxDeviceMetal.h"
#include "Runtime/GfxDevice/Metal/MetalShell.h"
#include "Runtime/GfxDevice/ShaderPropertySheet.h"
#include "Shims/GPU/GPUCommands.h"
#include "Shims/GPU/GPUResources.h"

namespace
{
constexpr int kComputeStage = 0;
constexpr int kVertexStage = 1;
constexpr int kFragmentStage = 2;

void CountUpload(GfxDeviceStats& stats, GfxBufferKind kind, size_t bytes)
{
    if (kind == kGfxBufferIndex)
    {
        ++stats.frame.indexBufferUploads;
        stats.frame.indexBufferUploadBytes += static_cast<int32_t>(bytes);
    }
    else
    {
        ++stats.frame.vertexBufferUploads;
        stats.frame.vertexBufferUploadBytes += static_cast<int32_t>(bytes);
    }
}

// Source bytes of one element in an applied block.
size_t AppliedElementBytes(const ValueParameter& param)
{
    // A vector of two, three or four components takes four floats in the block. A half2 is
    // therefore read from 16 source bytes, although only its first two floats are written.
    return param.IsMatrix() ? 64 : param.cols == 1 ? 4 : 16;
}

// Components written per element: a three-component value writes four.
int WrittenComponents(const ValueParameter& param)
{
    return param.IsMatrix() ? 16 : param.cols == 1 ? 1 : param.cols == 2 ? 2 : 4;
}

// Must agree with the strides WriteComponents uses for the same type codes; codes not listed take
// four bytes.
size_t ComponentBytes(int type)
{
    switch (type)
    {
    case 2: // bool
        return 1;
    case 3: // half
    case 4: // short
        return 2;
    default:
        return 4;
    }
}

// The source is floats whatever the target type. Integer targets drop the fraction towards zero,
// so -2.7 becomes -2, while a bool is one byte holding 1 for anything but zero, so 0.5 becomes 1.
void WriteComponents(uint8_t* destination, const float* values, int count, int type)
{
    for (int i = 0; i < count; ++i)
    {
        const float value = values[i];
        switch (type)
        {
        case 1: // int
        case 5: // unsigned int, as the engine's programs declare it
        {
            const int32_t word = static_cast<int32_t>(value);
            std::memcpy(destination + i * 4, &word, 4);
            break;
        }
        case 2:
            destination[i] = value != 0.0f ? 1 : 0;
            break;
        case 3:
        {
            const uint16_t half = FloatToHalf(value);
            std::memcpy(destination + i * 2, &half, 2);
            break;
        }
        case 4:
        {
            const int16_t word = static_cast<int16_t>(value);
            std::memcpy(destination + i * 2, &word, 2);
            break;
        }
        default:
            std::memcpy(destination + i * 4, &value, 4);
            break;
        }
    }
}

// Reads one value list of the block; with a target, writes each value at its offset inside the constant buffer
// of `bufferSize` bytes (values that would end past it are dropped). Returns the position behind the list, or null
// when the list names a parameter the program does not have.
const uint8_t* WriteValueList(const uint8_t* position, const ValueParameterArray& values, uint8_t* target,
                              int32_t bufferSize)
{
    for (;;)
    {
        // The low 16 bits hold the parameter's position and the high 16 the element count:
        // 0x00020003 announces two elements of parameter 3.
        uint32_t header = 0;
        std::memcpy(&header, position, 4);
        position += 4;
        const uint32_t index = header & 0xFFFFu;
        // Tested before the range check, because the end marker travels in the index bits and
        // would otherwise be taken for an unknown parameter.
        if (index == kAppliedBlockListEnd)
            return position;
        // Without the parameter the length of its data is unknown, so nothing behind this header
        // can be found any more.
        if (index >= values.size())
            return nullptr;
        const ValueParameter& param = values[index];
        const int count = static_cast<int>(header >> 16);
        const size_t sourceBytes = AppliedElementBytes(param);
        const int components = WrittenComponents(param);
        // Serves as both size and stride in the target, where elements are packed without padding:
        // a bool takes 1 byte, a half2 takes 4, a float3 takes 16.
        const size_t elementBytes = static_cast<size_t>(components) * ComponentBytes(param.type);
        // The value is written whole or not at all. A float4 at offset 72 of an 80-byte buffer
        // would end at 88, so none of it is written.
        if (target != nullptr && param.index >= 0 &&
            static_cast<size_t>(param.index) + elementBytes * count <= static_cast<size_t>(bufferSize))
        {
            for (int element = 0; element < count; ++element)
            {
                // Sixteen floats hold the largest element, a matrix. Copying them out first avoids
                // relying on the alignment of the block.
                float floats[16];
                std::memcpy(floats, position + element * sourceBytes, static_cast<size_t>(components) * 4);
                WriteComponents(target + param.index + element * elementBytes, floats, components, param.type);
            }
        }
        // Advances for skipped values too, which keeps the next header in step.
        position += sourceBytes * count;
    }
}
} // namespace

GfxBuffer* GfxDeviceMetal::CreateIndexBuffer()
{
    GfxBuffer* buffer = VANTO_NEW(BufferMetal, kMemGfxDevice)(kGfxBufferIndex);
    LinkBuffer(buffer);
    return buffer;
}

GfxBuffer* GfxDeviceMetal::CreateVertexBuffer()
{
    GfxBuffer* buffer = VANTO_NEW(BufferMetal, kMemGfxDevice)(kGfxBufferVertex);
    LinkBuffer(buffer);
    return buffer;
}

// The update runs even with null data, but only a call that brings data counts as an upload.
void GfxDeviceMetal::UpdateBuffer(GfxBuffer* buffer, int usage, int mode, size_t size, const void* data, bool)
{
    if (buffer == nullptr)
        return;
    static_cast<BufferMetal*>(buffer)->Update(GetMetalShellDevice(), usage, mode, size, data);
    if (data != nullptr)
        CountUpload(m_Stats, buffer->kind, size);
}

void* GfxDeviceMetal::BeginBufferWrite(GfxBuffer* buffer, size_t offset, size_t size)
{
    if (buffer == nullptr)
        return nullptr;
    // The statistics take the size of the whole buffer, not of the range asked for.
    CountUpload(m_Stats, buffer->kind, static_cast<size_t>(buffer->size));
    return static_cast<BufferMetal*>(buffer)->BeginWrite(GetMetalShellDevice(), offset, size);
}

void GfxDeviceMetal::EndBufferWrite(GfxBuffer* buffer, size_t)
{
    if (buffer != nullptr)
        static_cast<BufferMetal*>(buffer)->EndWrite();
}

void GfxDeviceMetal::DeleteBuffer(GfxBuffer* buffer)
{
    if (buffer == nullptr)
        return;
    UnlinkBuffer(buffer);
    // The cast gives the delete the same type and memory label that the Create methods allocated
    // with.
    VantoDelete(static_cast<BufferMetal*>(buffer), kMemGfxDevice);
}

void GfxDeviceMetal::SetBufferName(GfxBuffer* buffer, const char* name)
{
    if (buffer == nullptr || name == nullptr)
        return;
    // The name goes straight to the current GPU buffer and is not kept here, so with no current
    // buffer it has no effect.
    if (GPUBuffer* current = static_cast<BufferMetal*>(buffer)->GetCurrentBuffer())
        current->setLabel(name);
}

void* GfxDeviceMetal::GetNativeBufferPointer(GfxBuffer* buffer)
{
    return buffer != nullptr ? GPURetainAutorelease(static_cast<BufferMetal*>(buffer)->GetCurrentBuffer()) : nullptr;
}

DynamicVBO* GfxDeviceMetal::CreateDynamicVBO()
{
    return VANTO_NEW(GenericDynamicVBO, kMemGfxDevice)(*this, 2, 4194304, 65536);
}

// Returns before recording when the index is out of range or the encoder is missing, so
// m_BufferBindings lists only what an encoder received.
void GfxDeviceMetal::BindBuffer(int stage, GPUBuffer* buffer, size_t offset, int index)
{
    if (index < 0 || index >= ConstantBufferRing::kBindIndexCount)
        return;
    if (stage == kFragmentStage || stage == kVertexStage)
    {
        GPURenderCommandEncoder* encoder = m_Commands.renderEncoder;
        if (encoder == nullptr)
            return;
        if (stage == kFragmentStage)
            encoder->setFragmentBuffer(buffer, offset, index);
        else
            encoder->setVertexBuffer(buffer, offset, index);
    }
    else
    {
        GPUComputeCommandEncoder* encoder = m_Commands.computeEncoder;
        if (encoder == nullptr)
            return;
        encoder->setBuffer(buffer, offset, index);
        // Any stage other than vertex or fragment is treated as compute, and is folded to 0 before
        // it indexes the table.
        stage = kComputeStage;
    }
    m_BufferBindings[stage][index] = {buffer, offset};
}

void GfxDeviceMetal::BindRingBuffer(int stage, int bindIndex)
{
    // BindBuffer checks the index as well, but BufferOffset is evaluated before that call and
    // needs a valid one itself.
    if (bindIndex < 0 || bindIndex >= ConstantBufferRing::kBindIndexCount)
        return;
    BindBuffer(stage, m_ConstantRing.GetCurrentBuffer(), m_ConstantRing.BufferOffset(stage, bindIndex), bindIndex);
}

// Works in two passes: the sizes of both stages are registered first, and values are written only
// once the layout is finished, because where one stage's buffers lie depends on the sizes
// registered before them.
void GfxDeviceMetal::SetShadersThreadable(GpuProgram* const* programs, const GpuProgramParameters* const* parameters,
                                          const uint8_t* const* parameterData)
{
    // Comes before the values are written, since BindBuffer ignores vertex and fragment bindings
    // while there is no render encoder.
    EnsureRenderPass();
    m_ConstantRing.BeginBlock();
    for (int stage = 0; stage < kShaderStageCount; ++stage)
    {
        // Only the pointers are kept, and SetShaderPropertiesCopied reads them later, so programs
        // and parameters must outlive their use by this device.
        m_StagePrograms[stage] = programs != nullptr ? programs[stage] : nullptr;
        m_StageProgramParameters[stage] = parameters != nullptr ? parameters[stage] : nullptr;
        if (stage == kComputeStage || m_StagePrograms[stage] == nullptr || m_StageProgramParameters[stage] == nullptr)
            continue;
        for (const ConstantBuffer& buffer : m_StageProgramParameters[stage]->GetConstantBuffers())
            m_ConstantRing.AddConstantBuffer(stage, buffer.size, buffer.bindIndex);
    }
    m_ConstantRing.FinishLayout();
    for (int stage = kVertexStage; stage < kShaderStageCount; ++stage)
    {
        const uint8_t* data = parameterData != nullptr ? parameterData[stage] : nullptr;
        if (m_StagePrograms[stage] != nullptr && m_StageProgramParameters[stage] != nullptr && data != nullptr)
            WritePropertyValues(stage, *m_StageProgramParameters[stage], data);
    }
}

// Starts no new layout: values go to the offsets set by the last SetShadersThreadable. An empty
// sheet returns before a render pass is opened.
void GfxDeviceMetal::SetShaderPropertiesCopied(const ShaderPropertySheet& properties)
{
    if (properties.GetPropertyCount() == 0)
        return;
    EnsureRenderPass();
    for (int stage = kVertexStage; stage < kShaderStageCount; ++stage)
    {
        if (m_StagePrograms[stage] == nullptr || m_StageProgramParameters[stage] == nullptr)
            continue;
        // The block is built anew per stage, because its headers hold positions in that stage's
        // own parameter lists.
        m_PropertyScratch.clear();
        ApplyPropertySheetValues(*m_StageProgramParameters[stage], properties, m_PropertyScratch);
        WritePropertyValues(stage, *m_StageProgramParameters[stage], m_PropertyScratch.data());
    }
}

// The block has no table of contents. Loose values, one list per constant buffer in the order of
// GetConstantBuffers, textures and buffer pairs follow each other, so each part must be read to
// find the next.
void GfxDeviceMetal::WritePropertyValues(int stage, const GpuProgramParameters& parameters, const uint8_t* data)
{
    // Values outside any constant buffer have no storage on this back-end: their list is read past.
    const uint8_t* position = WriteValueList(data, parameters.GetValueParams(), nullptr, 0);
    for (const ConstantBuffer& buffer : parameters.GetConstantBuffers())
    {
        if (position == nullptr)
            return;
        position =
            WriteValueList(position, buffer.values, m_ConstantRing.BlockData(stage, buffer.bindIndex), buffer.size);
    }
    // After an unknown parameter the textures and buffers are skipped as well, since their start
    // is not known.
    if (position == nullptr)
        return;
    position = SetTexturesFromParameterBlock(position, *this, stage);
    // Last, pairs of buffer-parameter position and compute-buffer identifier, closed by -1.
    const dynamic_array<BufferParameter>& bufferParams = parameters.GetBufferParams();
    for (;;)
    {
        int32_t bufferPosition = 0;
        std::memcpy(&bufferPosition, position, 4);
        // The closing word stands alone, so it is tested before an identifier is read behind it.
        if (bufferPosition == kAppliedBlockBuffersEnd)
            return;
        uint32_t id = 0;
        std::memcpy(&id, position + 4, 4);
        position += 8;
        // The pair has already been stepped over, so a position outside the list skips just this
        // binding and later pairs still count.
        if (bufferPosition >= 0 && static_cast<size_t>(bufferPosition) < bufferParams.size())
            BindComputeBufferForStage(id, bufferParams[static_cast<size_t>(bufferPosition)].index, stage);
    }
}
