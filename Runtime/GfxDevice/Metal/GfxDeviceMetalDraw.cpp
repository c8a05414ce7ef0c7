/*
 * Turns the device's current blend, raster, depth, stencil, program and texture settings into
 * Metal encoder commands and issues the draws. The setters store state and, except for blend, mark
 * what changed; sending waits until a draw calls ApplyDrawState. That method ensures a render
 * pass, builds a key from target and programs, looks up or creates the pipeline, has
 * BeforeDrawCall fill the constant buffers, then sends the states marked dirty. DrawBuffers
 * afterwards reads m_DrawKey to bind vertex buffers at the indices the pipeline was built with.
 * Pipelines and depth-stencil states are cached by key, so repeated draws reuse them.
 */
#include <cstdio>
#include <cstring>
#include <utility>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Math/MatrixArrayMath.h"
#include "Runtime/GfxDevice/DrawBuffersRange.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/Metal/BufferMetal.h"
#include "Runtime/GfxDevice/Metal/GfxDeviceMetal.h"
#include "Runtime/GfxDevice/Metal/MetalShell.h"
#include "Runtime/Platform/DeviceInfo.h"
#include "Shims/GPU/GPUCommands.h"
#include "Shims/GPU/GPUDescriptors.h"
#include "Shims/GPU/GPUDevice.h"
#include "Shims/GPU/GPUResources.h"

namespace
{
constexpr uint32_t kStoragelessSurface = 1u << 6;
// These integers go to the encoder as they are, so they must keep the numbering of Metal's own
// enums.
constexpr int kIndexTypeUInt16 = 0;
constexpr int kWindingClockwise = 0;
constexpr int kWindingCounterClockwise = 1;
constexpr int kFillModeFill = 0;
constexpr int kFillModeLines = 1;

// The texture an attachment of the surface renders into.
GPUTexture* AttachmentTexture(const RenderSurfaceMetal* surface)
{
    // A null result means there is nothing to render into; ApplyDrawState turns it into pixel
    // format 0 and, for the first colour target, a sample count of 1.
    if (surface == nullptr || (surface->flags & kStoragelessSurface) != 0)
        return nullptr;
    // Only colour surfaces are redirected to their resolve texture here. ApplyDrawState makes the
    // same choice by hand for depth and stencil, which have resolve textures of their own.
    if ((surface->metalFlags & kMetalSurfaceRendersToResolve) != 0 && surface->resolveTexture != nullptr &&
        surface->isColor != 0)
        return surface->resolveTexture;
    return surface->texture;
}

// Compares raw bytes, so a difference in any field counts, the write mask included.
// GetPipelineState depends on that when it decides whether an entry can be skipped.
bool SameBlendEntry(const BlendTargetDesc& a, const BlendTargetDesc& b)
{
    return std::memcmp(&a, &b, sizeof(BlendTargetDesc)) == 0;
}

const BlendTargetDesc kPassThroughBlend = {15, 1, 0, 1, 0, 0, 0, 0};

// Falls back to identity when InvertAffine reports failure, for example for an object scaled to
// zero on one axis, so the shader still receives defined values.
Matrix4x4f AffineInverse(const Matrix4x4f& matrix)
{
    Matrix4x4f inverse;
    if (!matrix.InvertAffine(inverse))
        inverse.SetIdentity();
    return inverse;
}

// For matrices that need not be affine. It has the same identity fallback as AffineInverse, and
// BeforeDrawCall uses it for the inverse transpose of the world-view matrix.
Matrix4x4f GeneralInverse(const Matrix4x4f& matrix)
{
    Matrix4x4f inverse;
    if (!matrix.Invert(inverse))
        inverse.SetIdentity();
    return inverse;
}
} // namespace

// True for systems before 8.1: "7.1" and "8.0" give true, "8.1" and "9.0" give false. A missing
// minor number counts as 0, so "8" is true; a null or unreadable string gives false, meaning no
// swap.
bool MetalSystemSwapsStencilFaces(const char* systemVersion)
{
    int major = 0, minor = 0;
    if (systemVersion == nullptr || std::sscanf(systemVersion, "%d.%d", &major, &minor) < 1)
        return false;
    return major < 8 || (major == 8 && minor < 1);
}

// Operations 0 to 4 share Metal's numbering and pass through; anything else becomes 0, which is
// add.
int MetalBlendOperation(int operation)
{
    return operation >= 0 && operation <= 4 ? operation : 0;
}

// The two numberings differ, hence the table: source alpha is 5 on the input side and 4 in Metal,
// and one minus source alpha goes from 10 to 5. Values outside the table become 0, the zero
// factor.
int MetalBlendFactor(int factor)
{
    // zero, one, destination colour, source colour, one minus destination colour, source alpha, one minus source
    // colour, destination alpha, one minus destination alpha, source alpha saturated, one minus source alpha.
    static const int kFactors[] = {0, 1, 6, 2, 7, 4, 3, 8, 9, 10, 5};
    return factor >= 0 && factor < 11 ? kFactors[factor] : 0;
}

// Input is numbered from 1, Metal from 0, so 3 (equal) becomes 2. Zero and values above 7 mean
// always. Unlike MetalDepthCompare, this mapping keeps less and greater as they are, because
// stencil values are not reversed.
int MetalStencilCompare(int compare)
{
    constexpr int kAlways = 7;
    return compare >= 1 && compare <= 7 ? compare - 1 : kAlways;
}

// Depth is reversed, with nearer meaning larger, so less and greater trade places: input 2 gives 4
// (greater) here but 1 (less) in MetalStencilCompare. The sign change on the depth bias in
// ApplyDrawState belongs to the same convention, so the two must change together.
int MetalDepthCompare(int compare)
{
    // never, greater, equal, greater-equal, less, not-equal, less-equal
    static const int kReversed[] = {0, 4, 2, 6, 1, 5, 3};
    constexpr int kAlways = 7;
    return compare >= 1 && compare <= 7 ? kReversed[compare - 1] : kAlways;
}

// Both sides number the eight operations alike; a value out of range becomes 0, which is keep.
int MetalStencilOperation(int operation)
{
    return operation >= 0 && operation <= 7 ? operation : 0;
}

// Modes 0 to 2 match Metal's none, front and back; an unknown mode disables culling.
int MetalCullMode(int cullMode)
{
    return cullMode >= 0 && cullMode <= 2 ? cullMode : 0;
}

// An unknown topology is drawn as triangles, although MetalPrimitiveCount counts 0 primitives for
// it.
int MetalPrimitiveType(int topology)
{
    // triangles, triangle strip, quads (as triangles), lines, line strip, points
    static const int kTypes[] = {3, 4, 3, 1, 2, 0};
    return topology >= 0 && topology < 6 ? kTypes[topology] : 3;
}

// Metal numbers the sizes of one type consecutively, so the dimension is added to a base: three
// floats give 27 + 3 = 30, two halves give 23 + 2 = 25. The result 0 is Metal's invalid format and
// covers sizes not supported here, such as a single half.
int MetalVertexFormat(int format, int dimension)
{
    switch (format)
    {
    case 0: // float
        return dimension >= 1 && dimension <= 4 ? 27 + dimension : 0;
    case 1: // half
        return dimension >= 2 && dimension <= 4 ? 23 + dimension : 0;
    case 2: // colour
        // Colours are four normalised bytes whatever dimension the channel declares.
        return 9;
    case 3: // byte
        return dimension >= 2 && dimension <= 4 ? dimension - 1 : 0;
    default:
        return 0;
    }
}

// Used for statistics only. Incomplete primitives are dropped: 10 quad vertices make 10 / 4 = 2
// quads, hence 4 triangles. Strips shorter than one primitive count 0 instead of going negative.
int MetalPrimitiveCount(int topology, int count)
{
    switch (topology)
    {
    case 0:
        return count / 3;
    case 1:
        return count > 2 ? count - 2 : 0;
    case 2:
        return (count / 4) * 2;
    case 3:
        return count / 2;
    case 4:
        return count > 1 ? count - 1 : 0;
    case 5:
        return count;
    default:
        return 0;
    }
}

// Equal descriptions return the same stored object, because try_emplace leaves an existing entry
// alone. The setters and the pipeline key compare these objects by pointer, so a state must come
// from here for that comparison to mean anything. The other Create methods work the same way.
const DeviceBlendState* GfxDeviceMetal::CreateBlendState(const BlendStateDesc& desc)
{
    return &m_BlendStates.try_emplace(desc, DeviceBlendState{desc}).first->second;
}

const DeviceDepthState* GfxDeviceMetal::CreateDepthState(const DepthStateDesc& desc)
{
    return &m_DepthStates.try_emplace(desc, DeviceDepthState{desc}).first->second;
}

const DeviceStencilState* GfxDeviceMetal::CreateStencilState(const StencilStateDesc& desc)
{
    return &m_StencilStates.try_emplace(desc, DeviceStencilState{desc}).first->second;
}

const DeviceRasterState* GfxDeviceMetal::CreateRasterState(const RasterStateDesc& desc)
{
    return &m_RasterStates.try_emplace(desc, DeviceRasterState{desc}).first->second;
}

void GfxDeviceMetal::SetBlendState(const DeviceBlendState* state)
{
    m_BlendState = state; // part of the pipeline key: no flag of its own
}

// The flag is only ever raised here. Setting A, then B, then A again before a draw leaves it
// raised, which costs one repeated send but cannot lose a change that is still pending.
void GfxDeviceMetal::SetRasterState(const DeviceRasterState* state)
{
    m_RasterStateDirty = m_RasterStateDirty || state != m_RasterState;
    m_RasterState = state;
}

void GfxDeviceMetal::SetDepthState(const DeviceDepthState* state)
{
    m_DepthStencilStateDirty = m_DepthStencilStateDirty || state != m_DepthState;
    m_DepthState = state;
}

// The reference value shares the dirty flag with the states, so a new reference alone also makes
// the next draw send depth and stencil again.
void GfxDeviceMetal::SetStencilState(const DeviceStencilState* state, int stencilRef)
{
    m_DepthStencilStateDirty = m_DepthStencilStateDirty || state != m_StencilState || stencilRef != m_StencilRef;
    m_StencilState = state;
    m_StencilRef = stencilRef;
}

// Returns the cached pipeline for the key or builds one. The cache keeps the reference, so callers
// must not release the result. The result is null when there is no device or creation fails.
GPURenderPipelineState* GfxDeviceMetal::GetPipelineState(const MetalPipelineKey& key)
{
    const auto found = m_Pipelines.find(key);
    if (found != m_Pipelines.end())
    {
        ++found->second.hits;
        return found->second.state;
    }
    GPUDevice* device = GetMetalShellDevice();
    GPURenderPipelineDescriptor* descriptor = new GPURenderPipelineDescriptor();
    descriptor->depthAttachmentPixelFormat = static_cast<int>(key.depthPixelFormat);
    descriptor->stencilAttachmentPixelFormat = static_cast<int>(key.stencilPixelFormat);
    descriptor->sampleCount = static_cast<int>(key.sampleCount);
    const BlendStateDesc* blend = key.blendState != nullptr ? &key.blendState->sourceState : nullptr;
    // Alpha to coverage turns alpha into a sample mask, so it is requested only for multisampled
    // targets.
    if (key.sampleCount > 1 && blend != nullptr)
        descriptor->alphaToCoverageEnabled = (blend->flags & kBlendAlphaToMask) != 0;
    // The count comes from m_Setup, not from the key, so the key has to describe the setup that is
    // current at the time of the call.
    for (int i = 0; i < m_Setup.colorCount && i < kMaxSupportedRenderTargets; ++i)
    {
        descriptor->colorPixelFormat[i] = static_cast<int>(key.colorPixelFormats[i]);
        if (blend == nullptr || key.colorPixelFormats[i] == 0)
            continue;
        // Without the separate flag the first entry serves all colour targets.
        const BlendTargetDesc& entry = blend->rt[(blend->flags & kBlendSeparateMRT) != 0 ? i : 0];
        GPUBlendAttachment& attachment = descriptor->blend[i];
        // The pass-through entry includes a write mask, so an entry that merely masks a channel
        // also differs from it. Blending is then enabled and the mask below gets applied; after
        // the early continue the attachment keeps its default mask.
        attachment.blendingEnabled = !SameBlendEntry(entry, kPassThroughBlend);
        if (!attachment.blendingEnabled)
            continue;
        attachment.rgbBlendOperation = MetalBlendOperation(entry.blendOp);
        attachment.alphaBlendOperation = MetalBlendOperation(entry.blendOpAlpha);
        attachment.sourceRGBBlendFactor = MetalBlendFactor(entry.srcBlend);
        attachment.destinationRGBBlendFactor = MetalBlendFactor(entry.destBlend);
        attachment.sourceAlphaBlendFactor = MetalBlendFactor(entry.srcBlendAlpha);
        attachment.destinationAlphaBlendFactor = MetalBlendFactor(entry.destBlendAlpha);
        attachment.writeMask = entry.writeMask; // red 8, green 4, blue 2, alpha 1 on both sides
    }
    if (key.vertexProgram != nullptr)
        descriptor->setVertexFunction(key.vertexProgram->GetFunction());
    if (key.fragmentProgram != nullptr)
    {
        descriptor->setFragmentFunction(key.fragmentProgram->GetFunction());
        descriptor->label = key.fragmentProgram->GetName();
    }

    GPUVertexDescriptor* vertex = new GPUVertexDescriptor();
    // Records which streams at least one attribute reads, so that layouts are filled in for those
    // alone. The extra element is the default stream.
    bool streamUsed[kMetalDefaultStream + 1] = {};
    for (int channel = 0; channel < kVertexChannelCount; ++channel)
    {
        if ((key.channelMask & (1u << channel)) == 0 || key.vertexProgram == nullptr)
            continue;
        ChannelInfo info = key.vertexDeclaration != nullptr ? key.vertexDeclaration->channels[channel] : ChannelInfo{};
        // A channel the mesh lacks is read as four floats at offset 0 of the default stream:
        // format 0 with dimension 4 gives 31, which is 16 bytes.
        if (info.dimension == 0)
            info = {kMetalDefaultStream, 0, 0, 4};
        // A negative input means the program does not read this channel, so it takes no attribute
        // slot.
        const int attribute = key.vertexProgram->GetChannelInput(channel);
        if (attribute < 0 || attribute >= GPUVertexDescriptor::kMaxAttributes || info.stream > kMetalDefaultStream)
            continue;
        vertex->attributes[attribute].format = MetalVertexFormat(info.format, info.dimension);
        vertex->attributes[attribute].offset = info.offset;
        // Vertex streams follow the program's own buffers in the same index space: with three of
        // those, stream 1 sits at index 3 + 1 = 4. DrawBuffers binds with the same sum, so both
        // places must agree.
        vertex->attributes[attribute].bufferIndex = static_cast<int>(key.firstVertexBufferIndex) + info.stream;
        streamUsed[info.stream] = true;
    }
    for (int stream = 0; stream < kMetalDefaultStream; ++stream)
    {
        const int index = static_cast<int>(key.firstVertexBufferIndex) + stream;
        if (key.streamStrides[stream] == 0 || !streamUsed[stream] || index >= GPUVertexDescriptor::kMaxAttributes)
            continue;
        vertex->layouts[index] = {key.streamStrides[stream], kGPUVertexStepFunctionPerVertex, 1};
    }
    const int defaultIndex = static_cast<int>(key.firstVertexBufferIndex) + kMetalDefaultStream;
    // A constant step with rate 0 makes all vertices read the same 16 bytes, so one small buffer
    // can stand in for a missing channel of any length.
    if (streamUsed[kMetalDefaultStream] && defaultIndex < GPUVertexDescriptor::kMaxAttributes)
        vertex->layouts[defaultIndex] = {16, kGPUVertexStepFunctionConstant, 0};
    descriptor->setVertexDescriptor(vertex);
    vertex->release();

    GPUError* error = nullptr;
    GPURenderPipelineState* state = nullptr;
    {
        // The error object is autoreleased by Metal's convention, so its text has to be printed
        // before this pool ends. The pipeline comes from a "new" method and therefore outlives the
        // pool.
        GPUAutoreleasePool pool;
        state = device != nullptr ? device->newRenderPipelineStateWithDescriptor(descriptor, &error) : nullptr;
        if (state == nullptr && error != nullptr)
            PrintConsoleLog("Metal: Error creating pipeline state: %s\n%s\n", error->localizedDescription().c_str(),
                            error->localizedFailureReason().c_str());
    }
    descriptor->release();
    // A null state is stored as well, so a failing key is tried and logged once instead of on each
    // draw. Hits start at 0 and count later lookups, not the creation.
    m_Pipelines.emplace(key, PipelineEntry{state, 0});
    return state;
}

// Cached like the pipelines, and the cache owns the result here too. The target's depth and
// stencil presence is part of the key, because the same state object must behave differently on a
// target without them.
GPUDepthStencilState* GfxDeviceMetal::GetDepthStencilState(const MetalDepthStencilKey& key)
{
    const auto found = m_DepthStencils.find(key);
    if (found != m_DepthStencils.end())
        return found->second;
    GPUDepthStencilDescriptor* descriptor = new GPUDepthStencilDescriptor();
    if (key.stencilState != nullptr && key.hasStencil != 0)
    {
        const StencilStateDesc& stencil = key.stencilState->sourceState;
        // Builds the descriptor for one face. Both faces share the read and write masks; only the
        // functions and operations differ.
        const auto face = [&stencil](int compare, int pass, int fail, int depthFail)
        {
            GPUStencilDescriptor* descriptor = new GPUStencilDescriptor();
            descriptor->stencilCompareFunction = MetalStencilCompare(compare);
            descriptor->depthStencilPassOperation = MetalStencilOperation(pass);
            descriptor->stencilFailureOperation = MetalStencilOperation(fail);
            descriptor->depthFailureOperation = MetalStencilOperation(depthFail);
            descriptor->readMask = stencil.readMask;
            descriptor->writeMask = stencil.writeMask;
            return descriptor;
        };
        // Compare function 0 means no stencil test for this face, and the descriptor is left null.
        GPUStencilDescriptor* front = stencil.stencilFuncFront != 0
                                          ? face(stencil.stencilFuncFront, stencil.stencilPassOpFront,
                                                 stencil.stencilFailOpFront, stencil.stencilZFailOpFront)
                                          : nullptr;
        GPUStencilDescriptor* back = stencil.stencilFuncBack != 0
                                         ? face(stencil.stencilFuncBack, stencil.stencilPassOpBack,
                                                stencil.stencilFailOpBack, stencil.stencilZFailOpBack)
                                         : nullptr;
        // Older systems exchange the faces when the projection is inverted, so they are exchanged
        // here beforehand to cancel that out.
        if (key.projectionInverted != 0 && MetalSystemSwapsStencilFaces(GetSystemVersion()))
            std::swap(front, back);
        descriptor->setFrontFaceStencil(front);
        descriptor->setBackFaceStencil(back);
        GPURelease(front);
        GPURelease(back);
    }
    // Without a depth state the input is 0, which MetalDepthCompare maps to always.
    descriptor->depthCompareFunction =
        MetalDepthCompare(key.depthState != nullptr ? key.depthState->sourceState.depthFunc : 0);
    // Writing needs a depth state that asks for it and a target that has depth; if either is
    // missing, it stays off.
    descriptor->depthWriteEnabled =
        key.depthState != nullptr && key.depthState->sourceState.depthWrite != 0 && key.hasDepth != 0;
    char label[32];
    // The cache size before insertion serves as a running number, so the first state is labelled
    // DepthState_#0.
    std::snprintf(label, sizeof(label), "DepthState_#%i", static_cast<int>(m_DepthStencils.size()));
    descriptor->label = label;
    GPUDevice* device = GetMetalShellDevice();
    GPUDepthStencilState* state = device != nullptr ? device->newDepthStencilStateWithDescriptor(descriptor) : nullptr;
    descriptor->release();
    m_DepthStencils.emplace(key, state);
    return state;
}

// Drops the pipelines that use the given program in either stage. The cache compares programs by
// pointer, so a later program at the same address could otherwise pick up a pipeline built from
// the old one.
void GfxDeviceMetal::EvictPipelinesOf(const GpuProgram* program)
{
    for (auto entry = m_Pipelines.begin(); entry != m_Pipelines.end();)
    {
        const MetalPipelineKey& key = entry->first;
        // Both sides are converted to the base class so that the pointers are compared as the same
        // type.
        if (static_cast<const GpuProgram*>(key.vertexProgram) != program &&
            static_cast<const GpuProgram*>(key.fragmentProgram) != program)
        {
            ++entry;
            continue;
        }
        // Forgetting the current pipeline makes the next draw send its own, even if the new object
        // happens to get the address of the released one.
        if (entry->second.state == m_CurrentPipeline)
            m_CurrentPipeline = nullptr;
        GPURelease(entry->second.state);
        // Erase returns the next entry, so the iterator advances only in the other branch; key
        // refers into the erased entry and must not be used after this.
        entry = m_Pipelines.erase(entry);
    }
}

void GfxDeviceMetal::ReleaseDrawStates()
{
    for (auto& entry : m_Pipelines)
        GPURelease(entry.second.state);
    m_Pipelines.clear();
    for (auto& entry : m_DepthStencils)
        GPURelease(entry.second);
    m_DepthStencils.clear();
    m_CurrentPipeline = nullptr;
}

// One number per cached pipeline, in the container's order; 0 marks a pipeline that was built and
// not looked up again.
std::vector<int> GfxDeviceMetal::GetPipelineHitCounts() const
{
    std::vector<int> hits;
    for (const auto& entry : m_Pipelines)
        hits.push_back(entry.second.hits);
    return hits;
}

// Brings the encoder up to date for one draw and leaves the key in m_DrawKey. channelMask names
// the vertex channels the draw supplies; draws without geometry pass null, null, 0 and 0. The
// caller must check the encoder itself, since this method returns silently without one.
void GfxDeviceMetal::ApplyDrawState(const VertexDeclarationMetal* declaration, const VertexStreamSource* streams,
                                    int streamCount, uint32_t channelMask)
{
    EnsureRenderPass();
    GPURenderCommandEncoder* encoder = m_Commands.renderEncoder;

    // 1. What the target has.
    RenderSurfaceMetal* depthSurface = AsMetalSurface(m_Setup.depth);
    GPUTexture* depthTexture = nullptr;
    if (depthSurface != nullptr && (depthSurface->flags & kStoragelessSurface) == 0)
        depthTexture = (depthSurface->metalFlags & kMetalSurfaceRendersToResolve) != 0 &&
                               depthSurface->resolveDepthTexture != nullptr
                           ? depthSurface->resolveDepthTexture
                           : depthSurface->texture;
    // Format 0 is Metal's invalid format, so a texture carrying it counts as no depth; the same
    // test follows for stencil.
    const bool hasDepth = depthTexture != nullptr && depthTexture->pixelFormat() != 0;
    GPUTexture* stencilTexture = nullptr;
    if (depthSurface != nullptr && (depthSurface->flags & kStoragelessSurface) == 0 && depthSurface->isColor == 0)
        stencilTexture = (depthSurface->metalFlags & kMetalSurfaceRendersToResolve) != 0 &&
                                 depthSurface->resolveStencilTexture != nullptr
                             ? depthSurface->resolveStencilTexture
                             : depthSurface->stencilTexture;
    const bool hasStencil = stencilTexture != nullptr && stencilTexture->pixelFormat() != 0;

    // 2. The pipeline key, zero-filled first.
    MetalPipelineKey key;
    // Whatever is not assigned below, such as the strides of absent streams or the formats of
    // unused targets, thus has a fixed value, and equal draws give equal keys.
    std::memset(&key, 0, sizeof(key));
    const GpuProgram* vertexProgram = m_StagePrograms[1];
    const GpuProgram* fragmentProgram = m_StagePrograms[2];
    // Implementation 2 marks the programs that may be cast to the Metal class; any other program
    // leaves the key's pointer null and the pipeline without that stage.
    key.vertexProgram = vertexProgram != nullptr && vertexProgram->GetImplementation() == 2
                            ? static_cast<const GpuProgramMetal*>(vertexProgram)
                            : nullptr;
    key.fragmentProgram = fragmentProgram != nullptr && fragmentProgram->GetImplementation() == 2
                              ? static_cast<const GpuProgramMetal*>(fragmentProgram)
                              : nullptr;
    key.vertexDeclaration = declaration;
    key.blendState = m_BlendState;
    key.channelMask = channelMask;
    for (int stream = 0; stream < streamCount && stream < 4; ++stream)
        key.streamStrides[stream] = static_cast<uint8_t>(streams[stream].stride);
    for (int i = 0; i < m_Setup.colorCount && i < kMaxSupportedRenderTargets; ++i)
    {
        const GPUTexture* texture = AttachmentTexture(AsMetalSurface(m_Setup.color[i]));
        key.colorPixelFormats[i] = texture != nullptr ? static_cast<uint64_t>(texture->pixelFormat()) : 0;
    }
    // The attachment texture's own count: a surface asking for more samples than the device has got fewer.
    const GPUTexture* color0 = m_Setup.colorCount > 0 ? AttachmentTexture(AsMetalSurface(m_Setup.color[0])) : nullptr;
    key.sampleCount = color0 != nullptr ? static_cast<uint32_t>(color0->sampleCount()) : 1;
    key.depthPixelFormat = hasDepth ? static_cast<uint64_t>(depthTexture->pixelFormat()) : 0;
    key.stencilPixelFormat = hasStencil ? static_cast<uint64_t>(stencilTexture->pixelFormat()) : 0;
    key.depthWrite = hasDepth && m_DepthState != nullptr ? m_DepthState->sourceState.depthWrite : 0;
    key.hasStencil = hasStencil ? 1 : 0;
    // A requested channel with dimension 0, or no declaration at all, calls for the default
    // stream. With a mask of 0 the declaration is not consulted, which is why null is fine for
    // draws without geometry.
    for (int channel = 0; channel < kVertexChannelCount; ++channel)
        if ((channelMask & (1u << channel)) != 0 &&
            (declaration == nullptr || declaration->channels[channel].dimension == 0))
            key.needsDefaultStream = 1;
    // Vertex streams start after the vertex program's buffer parameters and constant buffers: one
    // of the former and two of the latter put stream 0 at index 3.
    if (const GpuProgramParameters* parameters = m_StageProgramParameters[1])
        key.firstVertexBufferIndex =
            static_cast<uint32_t>(parameters->GetBufferParams().size() + parameters->GetConstantBuffers().size());

    // 3. The pipeline, the per-draw values, and what changed.
    GPURenderPipelineState* pipeline = GetPipelineState(key);
    // DrawBuffers needs this copy afterwards for the first vertex buffer index and the default
    // stream flag.
    m_DrawKey = key;
    BeforeDrawCall();
    if (encoder == nullptr)
        return;
    // The pointer comparison saves repeated sends; m_PipelineSent being false forces one even when
    // the pipeline is the same.
    if (pipeline != m_CurrentPipeline || !m_PipelineSent)
    {
        m_CurrentPipeline = pipeline;
        m_PipelineSent = true;
        encoder->setRenderPipelineState(pipeline);
    }

    // 4. Depth and stencil: no state for a target without depth, but the reference goes in any case.
    if (m_DepthStencilStateDirty)
    {
        m_DepthStencilStateDirty = false;
        MetalDepthStencilKey depthKey;
        // Zero-filled for the same reason as the pipeline key.
        std::memset(&depthKey, 0, sizeof(depthKey));
        depthKey.depthState = m_DepthState;
        depthKey.stencilState = m_StencilState;
        depthKey.projectionInverted = m_InvertProjectionMatrix ? 1 : 0;
        depthKey.hasDepth = hasDepth ? 1 : 0;
        depthKey.hasStencil = hasStencil ? 1 : 0;
        GPUDepthStencilState* depthStencil = GetDepthStencilState(depthKey);
        if (hasDepth)
            encoder->setDepthStencilState(depthStencil);
        // The encoder takes an unsigned value, so a negative reference becomes 0 instead of
        // wrapping to a huge number.
        encoder->setStencilReferenceValue(static_cast<unsigned>(std::max(m_StencilRef, 0)));
    }

    // 5. Rasterisation.
    if (m_RasterStateDirty && m_RasterState != nullptr)
    {
        // The flag is cleared only when a raster state exists; until one is set, the change stays
        // pending for a later draw.
        m_RasterStateDirty = false;
        const RasterStateDesc& raster = m_RasterState->sourceState;
        // A forced mode of -1 means none, so the state's own mode applies.
        const int cull = m_ForcedCullMode != -1 ? m_ForcedCullMode : raster.cullMode;
        // Changing any one of the three flags flips the winding. With all three false, the inner
        // comparison is true and differs from the inversion flag, giving clockwise; inverting the
        // projection alone gives counter-clockwise. With culling off the winding stays clockwise.
        const bool counterClockwise =
            cull != 0 && ((m_OddNegativeScale == m_UserBackfaceMode) == m_InvertProjectionMatrix);
        encoder->setCullMode(MetalCullMode(cull));
        encoder->setFrontFacingWinding(counterClockwise ? kWindingCounterClockwise : kWindingClockwise);
        // Negated because depth is reversed: a state bias of 2 plus a global bias of 1 is sent as
        // -3.
        encoder->setDepthBias(-(static_cast<float>(raster.depthBias) + m_GlobalDepthBias),
                              -(raster.slopeScaledDepthBias + m_GlobalSlopeDepthBias), 0.0f);
        encoder->setTriangleFillMode(m_Wireframe ? kFillModeLines : kFillModeFill);
    }

    // 6. Textures set before this pass opened, or since it did.
    if (m_TexturesDirty)
    {
        // A slot holding -1 has no texture and is skipped. Stages are counted from 1 here, as in
        // BeforeDrawCall; index 1 is the vertex program and 2 the fragment program.
        for (int stage = 1; stage < kShaderStageCount; ++stage)
            for (int slot = 0; slot < kMetalTextureSlots; ++slot)
                if (m_BoundTextures[stage][slot] != static_cast<TextureID>(-1))
                    BindTexture(stage, slot, slot, m_BoundTextures[stage][slot]);
        m_TexturesDirty = false;
    }
}

// Writes the built-in matrices into the constant buffers of the active programs and binds those
// buffers. ApplyDrawState calls it for each draw, before the draw command is encoded.
void GfxDeviceMetal::BeforeDrawCall()
{
    if ((m_TransformDirty & (kWorldChanged | kViewChanged)) != 0)
    {
        // The product is kept between draws and rebuilt only when world or view changed. It must
        // come first, since four of the matrices below are derived from it.
        MultiplyMatrices4x4(m_BuiltinMatrices[kBuiltinMatrixView], m_WorldMatrix, m_WorldViewMatrix);
        m_TransformDirty &= ~static_cast<uint32_t>(kWorldChanged | kViewChanged);
    }
    EnsureRenderPass();
    for (int stage = 1; stage < kShaderStageCount; ++stage)
    {
        const GpuProgramParameters* parameters = m_StageProgramParameters[stage];
        if (m_StagePrograms[stage] == nullptr || parameters == nullptr)
            continue;
        for (const ConstantBuffer& buffer : parameters->GetConstantBuffers())
        {
            if (buffer.bindIndex < 0)
                continue;
            // Packs the low 16 bits of the name and the size into one number, the form in which a
            // matrix parameter names its buffer: name 5 and size 256 give 0x01000005.
            const uint32_t bufferKey =
                (static_cast<uint32_t>(buffer.nameId) & 0xFFFFu) | (static_cast<uint32_t>(buffer.size) << 16);
            // A null block ends the matrix loop before it starts, while the buffer is still bound
            // below.
            uint8_t* block = m_ConstantRing.BlockData(stage, buffer.bindIndex);
            for (int slot = 0; slot < kBuiltinInstanceMatrixCount && block != nullptr; ++slot)
            {
                const BuiltinMatrixParam& matrix = parameters->GetBuiltinMatrixParam(slot);
                // Skips slots that are unused, belong to another buffer or would write past the
                // end. The index is a byte offset: in an 80-byte buffer a 64-byte matrix fits at
                // 16 but not at 32.
                if (matrix.IsFree() || static_cast<uint32_t>(matrix.constantBufferKey) != bufferKey ||
                    static_cast<size_t>(matrix.index) + sizeof(Matrix4x4f) > static_cast<size_t>(buffer.size))
                    continue;
                Matrix4x4f value;
                switch (slot)
                {
                case kBuiltinInstanceMatrixMVP:
                    MultiplyMatrices4x4(GetDeviceProjectionMatrix(), m_WorldViewMatrix, value);
                    break;
                case kBuiltinInstanceMatrixMV:
                    value = m_WorldViewMatrix;
                    break;
                case kBuiltinInstanceMatrixObjectToWorld:
                    value = m_WorldMatrix;
                    break;
                case kBuiltinInstanceMatrixWorldToObject:
                    value = AffineInverse(m_WorldMatrix);
                    break;
                case kBuiltinInstanceMatrixTransposeMV:
                    value = m_WorldViewMatrix;
                    value.Transpose();
                    break;
                default:
                    // Inverse followed by transpose, the form that keeps normals perpendicular
                    // under uneven scaling.
                    value = GeneralInverse(m_WorldViewMatrix);
                    value.Transpose();
                    break;
                }
                std::memcpy(block + matrix.index, value.GetPtr(), sizeof(Matrix4x4f));
            }
            BindRingBuffer(stage, buffer.bindIndex);
        }
    }
    // Comes after the stage loop, because all stages of a draw write into the same open block.
    m_ConstantRing.CloseBlock();
}

namespace
{
// Adds one range to the statistics, multiplied by instances: 36 triangle-list indices drawn 10
// times add 12 * 10 = 120 primitives. The call flag lets a draw of several ranges count as a
// single call.
void CountDraw(GfxDeviceStats::DrawCounters& stats, int topology, int count, int vertices, int instances, bool call)
{
    const int primitives = MetalPrimitiveCount(topology, count);
    ++stats.ranges;
    stats.primitives += primitives * instances;
    stats.primitivesAgain += primitives * instances;
    stats.vertices += vertices * instances;
    if (call)
        ++stats.calls;
}

// Builds one bit per channel the program reads: channels 0 and 2 give 1 | 4 = 5. A null program
// gives 0, so no channel is requested.
uint32_t ProgramInputMask(const GpuProgram* program)
{
    uint32_t mask = 0;
    for (int channel = 0; program != nullptr && channel < GpuProgram::kVertexChannelCount; ++channel)
        if (program->GetChannelInput(channel) >= 0)
            mask |= 1u << channel;
    return mask;
}
} // namespace

// State is applied once, then one draw is encoded per range. All ranges therefore share programs,
// declaration and streams, and differ only in topology, offsets and counts.
void GfxDeviceMetal::DrawBuffers(GfxBuffer* indexBuffer, const VertexStreamSource* streams, int streamCount,
                                 const DrawBuffersRange* ranges, int rangeCount, VertexDeclaration* declaration,
                                 const DrawBuffersExtra*)
{
    if (declaration == nullptr || rangeCount < 1 || ranges == nullptr)
        return;
    // The draw provides every channel the vertex program reads; what the mesh lacks comes from the default stream.
    ApplyDrawState(static_cast<VertexDeclarationMetal*>(declaration), streams, streamCount,
                   ProgramInputMask(m_StagePrograms[1]));
    GPURenderCommandEncoder* encoder = m_Commands.renderEncoder;
    if (encoder == nullptr)
        return;
    const uint32_t first = m_DrawKey.firstVertexBufferIndex;
    GPUBuffer* indices = indexBuffer != nullptr ? static_cast<BufferMetal*>(indexBuffer)->GetCurrentBuffer() : nullptr;
    for (int i = 0; i < rangeCount; ++i)
    {
        const DrawBuffersRange& range = ranges[i];
        // Streams are bound again only when the base vertex changes; testing i == 0 first keeps
        // ranges[i - 1] from being read before the array.
        if (i == 0 || range.baseVertex != ranges[i - 1].baseVertex)
        {
            for (int stream = 0; stream < streamCount && streams != nullptr; ++stream)
            {
                GPUBuffer* buffer = streams[stream].buffer != nullptr
                                        ? static_cast<BufferMetal*>(streams[stream].buffer)->GetCurrentBuffer()
                                        : nullptr;
                // The base vertex is applied through the buffer offset, as the draw call below has
                // no argument for it: stride 24 and base vertex 100 start the stream at byte 2400.
                // Negative values are treated as 0.
                BindBuffer(1, buffer,
                           static_cast<size_t>(streams[stream].stride) *
                               static_cast<size_t>(std::max(range.baseVertex, 0)),
                           static_cast<int>(first) + stream);
            }
        }
        if (m_DrawKey.needsDefaultStream != 0)
            BindBuffer(1, m_DefaultVertexStream, 0, static_cast<int>(first) + kMetalDefaultStream);
        // An instance count of 0 means an ordinary draw, not an empty one.
        const int instances = range.instanceCount == 0 ? 1 : static_cast<int>(range.instanceCount);
        const int primitive = MetalPrimitiveType(range.topology);
        if (indexBuffer != nullptr)
            encoder->drawIndexedPrimitives(primitive, static_cast<int>(range.indexCount), kIndexTypeUInt16, indices,
                                           range.firstIndex, instances);
        else
            encoder->drawPrimitives(primitive, static_cast<int>(range.firstVertex), static_cast<int>(range.vertexCount),
                                    instances);
        CountDraw(m_Stats.draws, range.topology,
                  static_cast<int>(indexBuffer != nullptr ? range.indexCount : range.vertexCount),
                  static_cast<int>(range.vertexCount), instances, i == 0);
    }
}

// Draws without vertex streams, so the vertex program has to work out its positions itself, for
// instance from the vertex number. The empty channel mask leaves the pipeline without vertex
// attributes.
void GfxDeviceMetal::DrawNullGeometry(int topology, int vertexCount, int instanceCount)
{
    ApplyDrawState(nullptr, nullptr, 0, 0);
    GPURenderCommandEncoder* encoder = m_Commands.renderEncoder;
    if (encoder == nullptr)
        return;
    const int instances = instanceCount == 0 ? 1 : instanceCount;
    encoder->drawPrimitives(MetalPrimitiveType(topology), 0, vertexCount, instances);
    CountDraw(m_Stats.draws, topology, vertexCount, vertexCount, instances, true);
}

void GfxDeviceMetal::DrawIndexedNullGeometry(int topology, GfxBuffer* indexBuffer, int indexCount, int instanceCount,
                                             int firstIndex)
{
    if (indexBuffer == nullptr)
        return;
    ApplyDrawState(nullptr, nullptr, 0, 0);
    GPURenderCommandEncoder* encoder = m_Commands.renderEncoder;
    if (encoder == nullptr)
        return;
    const int instances = instanceCount == 0 ? 1 : instanceCount;
    // The encoder wants a byte offset, so the first index is doubled for 16-bit indices: index 6
    // starts at byte 12. A negative first index is treated as 0.
    encoder->drawIndexedPrimitives(MetalPrimitiveType(topology), indexCount, kIndexTypeUInt16,
                                   static_cast<BufferMetal*>(indexBuffer)->GetCurrentBuffer(),
                                   static_cast<size_t>(std::max(firstIndex, 0)) * 2, instances);
    // Vertices are passed as 0 because the number of distinct vertices behind the indices is not
    // known here.
    CountDraw(m_Stats.draws, topology, indexCount, 0, instances, true);
}

// Vertex and instance counts come from the argument buffer when the GPU runs the draw. The CPU
// does not have them here, so this draw adds nothing to the statistics.
void GfxDeviceMetal::DrawNullGeometryIndirect(int topology, ComputeBufferID arguments, unsigned argumentsOffset)
{
    const MetalComputeBuffer* record = FindComputeBuffer(arguments);
    // Checked before ApplyDrawState, so a missing argument buffer neither opens a pass nor uses up
    // dirty flags.
    if (record == nullptr || record->buffer == nullptr)
        return;
    ApplyDrawState(nullptr, nullptr, 0, 0);
    if (GPURenderCommandEncoder* encoder = m_Commands.renderEncoder)
        encoder->drawPrimitives(MetalPrimitiveType(topology), record->buffer, argumentsOffset);
}

void GfxDeviceMetal::DrawIndexedNullGeometryIndirect(int topology, GfxBuffer* indexBuffer, ComputeBufferID arguments,
                                                     unsigned argumentsOffset)
{
    const MetalComputeBuffer* record = FindComputeBuffer(arguments);
    if (indexBuffer == nullptr || record == nullptr || record->buffer == nullptr)
        return;
    ApplyDrawState(nullptr, nullptr, 0, 0);
    // The 0 is the index buffer offset: a different starting index has to come from the argument
    // buffer, which argumentsOffset addresses in bytes.
    if (GPURenderCommandEncoder* encoder = m_Commands.renderEncoder)
        encoder->drawIndexedPrimitives(MetalPrimitiveType(topology), kIndexTypeUInt16,
                                       static_cast<BufferMetal*>(indexBuffer)->GetCurrentBuffer(), 0, record->buffer,
                                       argumentsOffset);
}
