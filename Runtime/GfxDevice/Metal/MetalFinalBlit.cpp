/*
 * Draws one texture over the whole of a render surface with a fixed quad and its own small shader
 * pair. PrepareFinalBlit comes first: it builds the shared objects on first use, keeps a pipeline
 * that matches the surface's pixel format and remembers the surface. DrawFinalBlit then closes the
 * device's open pass and encodes a pass of its own into the current command buffer. All of this
 * lives in one static struct, which ReleaseFinalBlitResources empties so that a later prepare
 * starts afresh.
 */
#include "Runtime/GfxDevice/Metal/MetalFinalBlit.h"

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/GfxDevice/Metal/GfxDeviceMetal.h"
#include "Runtime/GfxDevice/Metal/MetalShell.h"
#include "Runtime/GfxDevice/Metal/TextureMetal.h"
#include "Shims/GPU/GPUCommands.h"
#include "Shims/GPU/GPUDescriptors.h"
#include "Shims/GPU/GPUDevice.h"
#include "Shims/GPU/GPUResources.h"

namespace
{
// xy straight to clip space, zw the texture coordinate; the fragment samples texture 0.
constexpr char kMetalFinalBlitSource[] = R"(#include <metal_stdlib>
using namespace metal;
struct BlitInput { float4 position [[attribute(0)]]; };
struct BlitVaryings { float4 position [[position]]; float2 uv; };
vertex BlitVaryings vprog(BlitInput input [[stage_in]])
{
    BlitVaryings output;
    output.position = float4(input.position.xy, 0.0, 1.0);
    output.uv = input.position.zw;
    return output;
}
fragment half4 fshader(BlitVaryings input [[stage_in]], texture2d<half> source [[texture(0)]])
{
    constexpr sampler blitSampler(address::clamp_to_edge, filter::linear);
    return source.sample(blitSampler, input.uv);
}
)";

// Four vertices of x, y, u, v; two triangles.
constexpr float kFinalBlitQuadVertices[16] = {-1.0f, 1.0f,  0.0f, 0.0f, -1.0f, -1.0f, 0.0f, 1.0f,
                                              1.0f,  -1.0f, 1.0f, 1.0f, 1.0f,  1.0f,  1.0f, 0.0f};
// The corners run top left, bottom left, bottom right, top right, and the two triangles share the
// diagonal from 0 to 2. The top corners carry v = 0 because Metal textures start at their top row.
constexpr uint16_t kFinalBlitQuadIndices[6] = {0, 1, 2, 2, 3, 0};
constexpr int kFinalBlitPrimitiveTriangle = 3;
constexpr int kFinalBlitIndexTypeUInt16 = 0;
constexpr int kFinalBlitCullModeNone = 0;

struct FinalBlitResources
{
    GPUFunction* vertexFunction = nullptr;
    GPUFunction* fragmentFunction = nullptr;
    GPUBuffer* vertices = nullptr;
    GPUBuffer* indices = nullptr;
    GPURenderPipelineState* pipeline = nullptr;
    GPUVertexDescriptor* vertexDescriptor = nullptr;
    // Borrowed, not owned: it is never released here, so the surface must still exist when
    // DrawFinalBlit runs.
    RenderSurfaceMetal* target = nullptr;
    // The format the current pipeline was built for, or invalid when there is none.
    int pipelineFormat = kGPUPixelFormatInvalid;
    bool built = false;
};
FinalBlitResources s_FinalBlit;

GPUDevice* FinalBlitDevice()
{
    const MetalShellServices& shell = GetMetalShellServices();
    return shell.GetMetalDevice != nullptr ? shell.GetMetalDevice() : nullptr;
}

void BuildFinalBlitResources(GPUDevice& device)
{
    // Set before the work, so the build runs once, whatever its outcome, until
    // ReleaseFinalBlitResources clears the flag.
    s_FinalBlit.built = true;
    if (GPULibrary* library = CompileMetalLibrary(kMetalFinalBlitSource, sizeof(kMetalFinalBlitSource)))
    {
        s_FinalBlit.vertexFunction = library->newFunctionWithName("vprog");
        s_FinalBlit.fragmentFunction = library->newFunctionWithName("fshader");
        // The two functions keep the library alive, so this reference is no longer needed.
        library->release();
    }
    s_FinalBlit.vertices = device.newBufferWithBytes(kFinalBlitQuadVertices, sizeof(kFinalBlitQuadVertices), 0);
    s_FinalBlit.indices = device.newBufferWithBytes(kFinalBlitQuadIndices, sizeof(kFinalBlitQuadIndices), 0);
    s_FinalBlit.vertexDescriptor = new GPUVertexDescriptor();
    s_FinalBlit.vertexDescriptor->attributes[0] = {kGPUVertexFormatFloat4, 0, 0};
    // A vertex is four floats, 4 * 4 = 16 bytes, so the 64 bytes of the quad hold four vertices.
    // The shader reads each one whole as attribute 0.
    s_FinalBlit.vertexDescriptor->layouts[0] = {16, kGPUVertexStepFunctionPerVertex, 1};
}
} // namespace

// Metal allows one open encoder per command buffer, so the device's pass must end before the blit
// starts another. The flag keeps a second call from ending it twice.
void GfxDeviceMetal::EndRenderEncoderForBlit()
{
    if (m_PassOpen)
        m_Commands.EndRenderEncoder();
    m_PassOpen = false;
}

// Returns false without touching the stored target when there is no device, surface or texture.
bool PrepareFinalBlit(RenderSurfaceBase* target)
{
    GPUDevice* device = FinalBlitDevice();
    RenderSurfaceMetal* surface = static_cast<RenderSurfaceMetal*>(target);
    if (device == nullptr || surface == nullptr || surface->texture == nullptr)
        return false;
    if (!s_FinalBlit.built)
        BuildFinalBlitResources(*device);
    const int format = surface->texture->pixelFormat();
    // Only the last format is kept, since a pipeline fits just the colour format it was built
    // with. Surfaces that alternate between two formats cause a rebuild at each change.
    if (s_FinalBlit.pipeline == nullptr || s_FinalBlit.pipelineFormat != format)
    {
        // Covers the error object, whose texts are read below before the pool closes.
        GPUAutoreleasePool pool;
        GPURelease(s_FinalBlit.pipeline);
        GPURenderPipelineDescriptor* descriptor = new GPURenderPipelineDescriptor();
        descriptor->label = "Final Blit";
        descriptor->colorPixelFormat[0] = format;
        // The blit replaces the target's pixels, so the source's alpha has no influence on the
        // result.
        descriptor->blend[0].blendingEnabled = false;
        descriptor->sampleCount = 1;
        descriptor->setVertexFunction(s_FinalBlit.vertexFunction);
        descriptor->setFragmentFunction(s_FinalBlit.fragmentFunction);
        descriptor->setVertexDescriptor(s_FinalBlit.vertexDescriptor);
        GPUError* error = nullptr;
        s_FinalBlit.pipeline = device->newRenderPipelineStateWithDescriptor(descriptor, &error);
        descriptor->release();
        if (s_FinalBlit.pipeline == nullptr)
            PrintConsoleLog("Metal: Error creating pipeline state: %s\n%s\n",
                            error != nullptr ? error->localizedDescription().c_str() : "",
                            error != nullptr ? error->localizedFailureReason().c_str() : "");
        // After a failure the format goes back to invalid and the pipeline is null, so the next
        // call tries again.
        s_FinalBlit.pipelineFormat = s_FinalBlit.pipeline != nullptr ? format : kGPUPixelFormatInvalid;
    }
    s_FinalBlit.target = surface;
    return s_FinalBlit.vertexFunction != nullptr;
}

// Needs a successful PrepareFinalBlit before it, and returns without drawing when the target or
// pipeline is missing. The command buffer is only filled here, not committed.
void DrawFinalBlit(GfxDeviceMetal& device, TextureID source)
{
    RenderSurfaceMetal* target = s_FinalBlit.target;
    if (target == nullptr || target->texture == nullptr || s_FinalBlit.pipeline == nullptr)
        return;
    // Must come before the new encoder is made on the same command buffer.
    device.EndRenderEncoderForBlit();
    MetalCommandState& commands = device.GetCommandState();
    // There may be no command buffer yet, so one is requested from the frame's queue and then
    // checked again.
    if (commands.commandBuffer == nullptr)
        commands.NewCommandBuffer(GetMetalCommandQueueForFrame());
    if (commands.commandBuffer == nullptr)
        return;
    // The encoder is not released by hand, so the pool must last until endEncoding has been
    // called.
    GPUAutoreleasePool pool;
    GPURenderPassDescriptor* pass = new GPURenderPassDescriptor();
    GPURenderPassAttachmentDescriptor& color = *pass->colorAttachment(0);
    color.setTexture(target->texture);
    // The quad covers the full target, so loading its old contents would be wasted work. The store
    // action below is what keeps the new ones.
    color.loadAction = kGPULoadActionDontCare;
    color.storeAction = kGPUStoreActionStore;
    GPURenderCommandEncoder* encoder = commands.commandBuffer->renderCommandEncoderWithDescriptor(pass);
    pass->release();
    encoder->setRenderPipelineState(s_FinalBlit.pipeline);
    encoder->setCullMode(kFinalBlitCullModeNone);
    encoder->setVertexBuffer(s_FinalBlit.vertices, 0, 0);
    // Index 0 matches texture(0) in the fragment shader, as buffer index 0 above matches the
    // vertex layout.
    encoder->setFragmentTexture(QueryMetalTexture(source), 0);
    encoder->drawIndexedPrimitives(kFinalBlitPrimitiveTriangle, 6, kFinalBlitIndexTypeUInt16, s_FinalBlit.indices, 0);
    encoder->endEncoding();
}

void ReleaseFinalBlitResources()
{
    GPURelease(s_FinalBlit.vertexFunction);
    GPURelease(s_FinalBlit.fragmentFunction);
    GPURelease(s_FinalBlit.vertices);
    GPURelease(s_FinalBlit.indices);
    GPURelease(s_FinalBlit.pipeline);
    GPURelease(s_FinalBlit.vertexDescriptor);
    // Besides dropping the old pointers, this clears the built flag and the target. A draw before
    // the next prepare then returns early, and that prepare builds everything again.
    s_FinalBlit = FinalBlitResources{};
}
