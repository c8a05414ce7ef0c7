/*
 * Turns engine draw requests into OpenGL ES calls, from choosing the shader program to counting
 * what was drawn. Setting shaders records a program and its parameters as a pair in m_State, which
 * later property updates, matrix uploads and draws all read. Binding a different program marks
 * every per-draw matrix dirty. DrawBuffers then binds the program and vertex input, and
 * BeforeDrawCall uploads the stale matrices, flushes constant buffers and binds random-write
 * resources before any range is drawn. The order matters: the dirty bits are cleared once
 * uploaded, so a program has to be current before that point.
 */
#include <algorithm>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Math/MatrixArrayMath.h"
#include "Runtime/GfxDevice/DrawBuffersRange.h"
#include "Runtime/GfxDevice/GLES/DataBufferGLES.h"
#include "Runtime/GfxDevice/GLES/DrawBufferGLES.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/GLES/GlslGpuProgramGLES.h"
#include "Runtime/GfxDevice/GpuProgramCreation.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/ShaderPropertySheet.h"

namespace
{
constexpr uint32_t kAllMatricesDirty = kWorldChanged | kViewChanged | kProjectionChanged;

// The per-draw matrices in upload order, each with the changes that make it stale.
struct BuiltinMatrixRule
{
    int slot;
    uint32_t dependsOn;
};
// A change of projection alone refreshes just the MVP row, a change of view the first four rows,
// and a change of world all six. UploadBuiltinMatrices picks the value by slot and lets its
// default case stand for the last row, so a new row here needs its own case there.
constexpr BuiltinMatrixRule kBuiltinMatrixUploadOrder[] = {
    {kBuiltinInstanceMatrixMVP, kWorldChanged | kViewChanged | kProjectionChanged},
    {kBuiltinInstanceMatrixMV, kWorldChanged | kViewChanged},
    {kBuiltinInstanceMatrixTransposeMV, kWorldChanged | kViewChanged},
    {kBuiltinInstanceMatrixInvTransMV, kWorldChanged | kViewChanged},
    {kBuiltinInstanceMatrixObjectToWorld, kWorldChanged},
    {kBuiltinInstanceMatrixWorldToObject, kWorldChanged},
};

// On OpenGL ES, a pointer or an index offset without a GL buffer bound reads client memory at that
// address: a buffer that never received data must not reach a draw.
bool DrawReadsBufferWithoutStorage(GfxBuffer* indexBuffer, const VertexStreamSource* streams, int streamCount,
                                   const ChannelInfoArray& channels, uint32_t inputMask)
{
    // A null index buffer means a non-indexed draw and is fine; only a buffer object whose data is
    // still missing blocks the draw.
    if (indexBuffer != nullptr && static_cast<DrawBufferGLES*>(indexBuffer)->GetData() == nullptr)
        return true;
    for (int channel = 0; channel < kVertexChannelCount; ++channel)
    {
        const ChannelInfo& info = channels[channel];
        // Only channels that the program reads, that the layout fills and whose stream was passed
        // in can cause a fetch. With an inputMask of 5 (binary 101), channels 0 and 2 are checked
        // and an empty buffer behind channel 1 does not stop the draw.
        if ((inputMask & (1u << channel)) == 0 || info.dimension == 0 || info.stream >= streamCount)
            continue;
        GfxBuffer* buffer = streams[info.stream].buffer;
        if (buffer != nullptr && static_cast<DrawBufferGLES*>(buffer)->GetData() == nullptr)
            return true;
    }
    return false;
}

// A matrix that cannot be inverted, such as one with a zero scale on an axis, gives identity, so
// the shader still receives defined values.
Matrix4x4f AffineInverseOrIdentity(const Matrix4x4f& matrix)
{
    Matrix4x4f inverse;
    if (!matrix.InvertAffine(inverse))
        inverse.SetIdentity();
    return inverse;
}
} // namespace

void UseProgramGLES(DeviceStateGLES& state, uint32_t program, bool usesPatches, int patchVertices)
{
    ApiGLES& api = *state.api;
    const GraphicsCaps& caps = GetGraphicsCaps();
    // A program keeps its uniforms while others are current, but the per-draw matrices may have moved
    // on meanwhile: a newly bound program gets all of them at the next draw. Staying on the same program
    // keeps what it holds.
    if (api.GetCurrentProgram() != program)
    {
        api.UseProgram(program, usesPatches);
        state.dirtyMatrices |= kAllMatricesDirty;
    }
    else if (caps.glesRebindSameProgram)
    {
        // Passing through program 0 makes the second call a real change of program even though the
        // same one was already current. The matrices are then treated as for a new program.
        api.UseProgram(0, false);
        api.UseProgram(program, usesPatches);
        state.dirtyMatrices |= kAllMatricesDirty;
    }
    // Set on every call, including when the program stays the same, because the patch size is
    // context state and not part of the program.
    if (usesPatches && caps.glesHasTessellationShaders)
        api.SetPatchVertices(patchVertices);
}

GpuProgram* GfxDeviceGLES::CreateGpuProgram(int programType, const GpuProgramSource* source,
                                            CreateGpuProgramOutput* output)
{
    return CreateGpuProgramOfType(GetRenderer(), GetGraphicsCaps(), programType, source, output);
}

void GfxDeviceGLES::DestroyGpuProgram(GpuProgram* program)
{
    // The next draw must not reach a program that is gone.
    if (program != nullptr && program == m_State.program)
    {
        // Program and parameters are cleared together, as elsewhere here, so a check of one
        // pointer is enough to know about the other.
        m_State.program = nullptr;
        m_State.programParams = nullptr;
    }
    GfxThreadableDevice::DestroyGpuProgram(program);
}

void GfxDeviceGLES::SetShadersThreadable(GpuProgram* const* programs, const GpuProgramParameters* const* parameters,
                                         const uint8_t* const* parameterData)
{
    // One program object, taken from this slot, serves all stages: later code asks it through
    // HasStage whether it has a geometry stage, for example. Entries in other slots are not looked
    // at.
    constexpr int kVertexStage = 1;
    GpuProgram* program = programs != nullptr ? programs[kVertexStage] : nullptr;
    const GpuProgramParameters* params = parameters != nullptr ? parameters[kVertexStage] : nullptr;
    // The tag check guards the static_cast below. When anything is missing or of another kind, the
    // previous program is dropped as well, so later draws return early instead of using stale
    // shaders.
    if (program == nullptr || params == nullptr || program->GetStage() != GlslGpuProgramGLES::kProgramTag)
    {
        m_State.program = nullptr;
        m_State.programParams = nullptr;
        return;
    }
    auto* glsl = static_cast<GlslGpuProgramGLES*>(program);
    m_State.program = glsl;
    m_State.programParams = params;
    const uint8_t* block = parameterData != nullptr ? parameterData[kVertexStage] : nullptr;
    // With a parameter block the program applies its values; without one it is just made current,
    // provided it has a GL program object.
    if (block != nullptr)
        glsl->ApplyGpuProgram(*params, block);
    else if (glsl->HasGLProgram())
        UseProgramGLES(m_State, glsl->GetGLProgram(), glsl->UsesPatches(), glsl->GetPatchVertices());
}

void GfxDeviceGLES::SetShaderPropertiesCopied(const ShaderPropertySheet& properties)
{
    // programParams is non-null whenever program is, so testing the program also protects the
    // dereference below.
    if (properties.GetPropertyCount() == 0 || m_State.program == nullptr)
        return;
    // The scratch buffer is a member, emptied and refilled on each call. The values it holds are
    // needed only until ApplyGpuProgram returns.
    m_PropertyScratch.clear();
    ApplyPropertySheetValues(*m_State.programParams, properties, m_PropertyScratch);
    m_State.program->ApplyGpuProgram(*m_State.programParams, m_PropertyScratch.data());
}

bool GfxDeviceGLES::IsShaderActive(int stage) const
{
    // The range check comes before HasStage, so an out-of-range stage number simply reads as
    // inactive.
    return m_State.program != nullptr && stage >= 0 && stage < kGlslStageCount && m_State.program->HasStage(stage);
}

VertexDeclaration* GfxDeviceGLES::GetVertexDeclaration(const ChannelInfoArray& layout)
{
    return m_VertexDeclarations.GetVertexDeclaration(layout);
}

// Sends the stale matrices that the current program declares, either into a cached constant buffer
// or straight to a uniform. It reads m_WorldViewMatrix directly and leaves the dirty bits alone;
// BeforeDrawCall takes care of both.
void GfxDeviceGLES::UploadBuiltinMatrices()
{
    const GpuProgramParameters* params = m_State.programParams;
    if (params == nullptr)
        return;
    const uint32_t dirty = m_State.dirtyMatrices;
    for (const BuiltinMatrixRule& rule : kBuiltinMatrixUploadOrder)
    {
        const BuiltinMatrixParam& binding = params->GetBuiltinMatrixParam(rule.slot);
        // Only 4×4 forms are uploaded: a narrower declaration has no use for the whole matrix.
        if ((dirty & rule.dependsOn) == 0 || binding.IsFree() || binding.rows != 4 || binding.cols != 4)
            continue;
        Matrix4x4f value;
        switch (rule.slot)
        {
        case kBuiltinInstanceMatrixMVP:
            MultiplyMatrices4x4(GetDeviceProjectionMatrix(), m_WorldViewMatrix, value);
            break;
        case kBuiltinInstanceMatrixMV:
            value = m_WorldViewMatrix;
            break;
        case kBuiltinInstanceMatrixTransposeMV:
            value = m_WorldViewMatrix;
            value.Transpose();
            break;
        case kBuiltinInstanceMatrixInvTransMV:
            // The inverse has to come first: transposing moves the translation out of its usual
            // place, and the result would no longer be an affine matrix for InvertAffine.
            value = AffineInverseOrIdentity(m_WorldViewMatrix);
            value.Transpose();
            break;
        case kBuiltinInstanceMatrixObjectToWorld:
            value = m_WorldMatrix;
            break;
        default:
            value = AffineInverseOrIdentity(m_WorldMatrix);
            break;
        }
        // A non-zero key means the matrix lives in a constant buffer and index is a byte offset
        // into it. With a zero key index is a uniform location, written as four vectors or as one
        // matrix depending on how the shader declares it.
        if (binding.constantBufferKey != 0)
        {
            for (const ConstantBuffer& buffer : params->GetConstantBuffers())
            {
                // The key combines name and size, so buffers that share a name but differ in size
                // stay distinct.
                if (ConstantBufferCacheGLES::MakeKey(buffer.nameId, static_cast<size_t>(buffer.size)) !=
                    static_cast<uint32_t>(binding.constantBufferKey))
                    continue;
                const int entry =
                    m_ConstantBuffers.FindAndBind(buffer.nameId, buffer.bindIndex, static_cast<size_t>(buffer.size));
                // The whole 64-byte matrix must fit. In a 256-byte buffer an offset of 192 is
                // accepted, since 192 + 64 = 256, while 196 is skipped.
                if (entry >= 0 && static_cast<size_t>(binding.index) + sizeof value <= m_ConstantBuffers.At(entry).size)
                    m_ConstantBuffers.SetConstant(entry, static_cast<size_t>(binding.index), &value, sizeof value);
                break;
            }
        }
        else if (binding.asVectorArray)
            m_Api.gl.glUniform4fv(binding.index, 4, value.GetPtr());
        else
            m_Api.gl.glUniformMatrix4fv(binding.index, 1, GL_FALSE, value.GetPtr());
    }
}

void GfxDeviceGLES::BeforeDrawCall()
{
    GetFrameBuffer().PrepareForRendering();
    // Called for its effect on m_WorldViewMatrix, which the upload on the next line reads; the
    // returned value is not needed.
    GetWorldViewMatrix();
    UploadBuiltinMatrices();
    m_State.dirtyMatrices = 0;
    // Has to follow the matrix upload, which may have just written into these buffers.
    m_ConstantBuffers.Flush();
    if (!GetGraphicsCaps().supportsComputeShaders)
        return;
    // The bound is inclusive: randomWriteHighest is the index of the last slot to visit, not a
    // count. A texture in a slot takes precedence over a buffer in the same slot.
    for (int i = 0; i <= m_State.randomWriteHighest; ++i)
    {
        if (m_State.randomWriteTextures[i] != 0)
        {
            BindRandomWriteTexture(m_State.randomWriteTextures[i], i);
            continue;
        }
        if (m_State.randomWriteBuffers[i] == 0)
            continue;
        // Stays -1 when the program lists no atomic counter binding for this slot.
        int counterBinding = -1;
        if (m_State.programParams != nullptr)
        {
            const std::vector<int32_t>& counters = m_State.programParams->GetAtomicCounterBindings();
            if (static_cast<size_t>(i) < counters.size())
                counterBinding = counters[static_cast<size_t>(i)];
        }
        BindRandomWriteBuffer(m_State.randomWriteBuffers[i], i, counterBinding, 0, false, true);
    }
    IssuePendingBarriersGLES(m_State);
}

void GfxDeviceGLES::DrawBuffers(GfxBuffer* indexBuffer, const VertexStreamSource* streams, int streamCount,
                                const DrawBuffersRange* ranges, int rangeCount, VertexDeclaration* declaration,
                                const DrawBuffersExtra*)
{
    // Without a current program with a GL program object, GL would draw with whatever program it still has bound.
    if (declaration == nullptr || m_State.program == nullptr || !m_State.program->HasGLProgram())
        return;
    const GraphicsCaps& caps = GetGraphicsCaps();
    const ChannelInfoArray& channels = static_cast<VertexDeclarationGLES*>(declaration)->channels;
    const uint32_t inputMask = m_State.program->GetInputMask();
    if (DrawReadsBufferWithoutStorage(indexBuffer, streams, streamCount, channels, inputMask))
        return;
    // Drawing outside this path (the blitter) binds its own program.
    if (m_Api.GetCurrentProgram() != m_State.program->GetGLProgram())
        UseProgramGLES(m_State, m_State.program->GetGLProgram(), m_State.program->UsesPatches(),
                       m_State.program->GetPatchVertices());
    // The largest count over all ranges, because one vertex input setup may serve several of them.
    uint32_t maxVertexCount = 0;
    for (int i = 0; i < rangeCount; ++i)
        maxVertexCount = std::max(maxVertexCount, ranges[i].vertexCount);
    const bool baseVertexDraws = caps.glesHasDrawElementsBaseVertex;
    if (baseVertexDraws)
        SetupVertexInputGLES(m_Api, *this, inputMask, channels, streams, 0, streamCount,
                             static_cast<int>(maxVertexCount));

    // Runs after the program is bound, since binding may mark matrices dirty and this call uploads
    // them and clears the marks.
    BeforeDrawCall();

    GfxDeviceStats::DrawCounters& stats = m_Stats.draws;
    DataBufferGLES* indexData = indexBuffer != nullptr ? static_cast<DrawBufferGLES*>(indexBuffer)->GetData() : nullptr;
    bool haveInput = baseVertexDraws;
    int32_t setUpBaseVertex = 0;
    for (int i = 0; i < rangeCount; ++i)
    {
        const DrawBuffersRange& range = ranges[i];
        int32_t baseVertex = range.baseVertex;
        if (!baseVertexDraws)
        {
            // Without base-vertex draws the offset goes into the vertex input instead, and setup
            // is repeated only when it changes. Ranges with base vertices 0, 0 and 100 cause two
            // setups; the draw itself then gets 0, so the offset is not applied twice.
            if (!haveInput || baseVertex != setUpBaseVertex)
            {
                SetupVertexInputGLES(m_Api, *this, inputMask, channels, streams, baseVertex, streamCount,
                                     static_cast<int>(maxVertexCount));
                haveInput = true;
                setUpBaseVertex = baseVertex;
            }
            baseVertex = 0;
        }
        // Reported once per device, not per draw, and the range is still drawn.
        if (m_State.program->HasStage(kGlslStageGeometry) &&
            range.topology != m_State.program->GetGeometryInputPrimitive() && !m_ReportedGeometryTopology)
        {
            m_ReportedGeometryTopology = true;
            ReportLogMessage("The given primitive topology does not match with the topology expected by the geometry "
                             "shader",
                             0, "", __LINE__, kLogModeError, 0, 0, 0);
        }
        const bool pointSize = range.topology == kPrimitivePoints && caps.glesEnableProgramPointSize;
        if (pointSize)
            m_Api.Enable(kGLESCapProgramPointSize);
        // An instance count of 0 marks a plain draw and still draws once.
        const int instances = std::max<int>(static_cast<int>(range.instanceCount), 1);
        if (indexBuffer != nullptr)
        {
            m_Api.BindIndexBuffer(indexData != nullptr ? indexData->GetName() : 0);
            m_Api.DrawElements(range.topology, range.firstIndex, static_cast<int>(range.indexCount), baseVertex,
                               instances);
        }
        else
            m_Api.DrawArrays(range.topology, static_cast<int>(range.firstVertex), static_cast<int>(range.vertexCount),
                             instances);
        if (pointSize)
            m_Api.Disable(kGLESCapProgramPointSize);

        // Primitives come from the indices in an indexed draw. For quads, 10 indices make 10 / 4 *
        // 2 = 4 triangles, the two left over being dropped, and 3 instances make that 12.
        const int counted =
            indexBuffer != nullptr ? static_cast<int>(range.indexCount) : static_cast<int>(range.vertexCount);
        // Quads are counted as the two triangles each is drawn as.
        const int primitives =
            instances *
            (range.topology == kPrimitiveQuads ? counted / 4 * 2 : GetPrimitiveCount(counted, range.topology));
        ++stats.ranges;
        stats.primitives += primitives;
        stats.primitivesAgain += primitives;
        stats.vertices += instances * static_cast<int>(range.vertexCount);
    }
    // Counts once per DrawBuffers call, however many ranges it had.
    ++stats.calls;

    if (indexData != nullptr)
        indexData->RecordRender();
    m_ConstantBuffers.MarkUsed();
    // Covers every stream passed in, even those the program does not read; a buffer used by two
    // streams is recorded twice.
    for (int i = 0; i < streamCount; ++i)
    {
        if (streams[i].buffer == nullptr)
            continue;
        if (DataBufferGLES* data = static_cast<DrawBufferGLES*>(streams[i].buffer)->GetData())
            data->RecordRender();
    }
}
