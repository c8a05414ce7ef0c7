/*
 * Renders a camera's opaque objects deferred: jobs sort and classify them, device commands fill
 * the G-buffer, and depth, reflections, lights and a final pass build the lit image, while objects
 * that cannot be deferred go back to the caller for forward drawing. One shared loop object
 * carries the lists, flags and receivers between the main thread, the jobs and the commands.
 * Fences keep the order: classification waits for the sort, and the G-buffer commands take the
 * classification fence. Camera events between the steps may destroy the camera or shaders, so a
 * false result ends the work at once and shader lists are checked again.
 */
#include "Runtime/Camera/RenderLoops/DeferredShadingLoop.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

#include "Runtime/Camera/BuiltinPassShaders.h"
#include "Runtime/Camera/CameraRender.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightCulling.h"
#include "Runtime/Camera/RenderLoops/DeferredLights.h"
#include "Runtime/Camera/RenderLoops/DeferredReflections.h"
#include "Runtime/Camera/RenderLoops/DepthPass.h"
#include "Runtime/Camera/RenderLoops/RenderNodeBatcher.h"
#include "Runtime/Camera/RenderLoops/RenderNodeShadingInputs.h"
#include "Runtime/Camera/RenderLoops/RenderSort.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/SavedRenderTarget.h"
#include "Runtime/Camera/ShadowSupport.h"
#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/Core/Math/ColorSpaceConversion.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceAsyncCommand.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/ShaderPropertySheet.h"
#include "Runtime/Graphics/BaseRenderer.h"
#include "Runtime/Graphics/Blit.h"
#include "Runtime/Graphics/Camera.h"
#include "Runtime/Graphics/CullResults.h"
#include "Runtime/Graphics/DeviceMatrices.h"
#include "Runtime/Graphics/GraphicsSettings.h"
#include "Runtime/Graphics/LightProbes.h"
#include "Runtime/Graphics/LightmapSettings.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/RenderTexturePool.h"
#include "Runtime/Graphics/RendererScene.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/TransformHierarchy.h"
#include "Runtime/Settings/BuildSettings.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/ShaderPass.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/SharedMaterialData.h"

namespace
{
// Both 0xFFFE and 0xFFFF count as no lightmap, since DeferredLightmapped accepts only indices
// below this value.
constexpr uint16_t kDeferredNoLightmap = 0xFFFE;
constexpr uint32_t kMinimumSliceObjects = 128;
constexpr int kGBufferTargetCount = 4;
// Targets 0 to 3 take loop slots 10 to 13; slot 13 is not set in high dynamic range, where target
// 3 is the camera's own.
constexpr int kGBufferFirstSlot = 10;
constexpr int kDeferredDepthSlot = 5;
constexpr int kDepthNormalsSlot = 4;
constexpr int kRTFormat2101010 = 8;
constexpr uint32_t kClearColor = 1;
constexpr uint32_t kClearAll = 7;
constexpr uint32_t kClearStencil = 4;
constexpr int kDeferredNodeDrawInstancing = 2;
constexpr uint8_t kDeferredLoopDynamicBatching = 2;
constexpr int kDeferredQuadShape = 2;

void SetDeferredBuiltinVector(GfxDevice& device, const char* name, const Vector4f& value)
{
    for (int i = 0; i < kBuiltinVectorCount; ++i)
        if (std::strcmp(GetBuiltinVectorParamName(i), name) == 0)
            device.SetBuiltinVector(i, value);
}

bool DeferredLightmapped(const RenderNode& node)
{
    return node.settings.lightmapIndex < kDeferredNoLightmap;
}

// One camera's deferred render, shared with the sort, the classification and the device's G-buffer commands.
class DeferredRenderLoop final : public ThreadSharedObject
{
public:
    explicit DeferredRenderLoop(RenderLoopContext& loopContext)
        : ThreadSharedObject(kMemTempJobAlloc), context(&loopContext), objects(kMemTempJobAlloc),
          objectFlags(kMemTempJobAlloc), order(kMemTempJobAlloc)
    {
    }

    RenderLoopContext* context;
    // Holds a reference taken in RenderGBuffer and given back in the destructor, which keeps the
    // lightmap data alive while the device commands use it.
    const SharedLightmapSettingsData* lightmapData = nullptr;
    dynamic_array<RenderObjectData> objects;
    // Indexed like objects, not like order, so the flags stay valid whatever the sort does.
    dynamic_array<uint8_t> objectFlags;
    DeferredReceivers receivers;
    // The caller's list, which ClassifyJob appends to from a worker. It has to outlive the job and
    // must not be read before the classify fence is synced.
    dynamic_array<RenderObjectData>* forwardObjects = nullptr;
    // Indices into objects in draw order. Sorting these leaves the objects themselves in place, so
    // the comparator's pointer to them stays valid.
    dynamic_array<int32_t> order;
    LayerStencilTable layerStencil;
    DeferredClassifyInput classify;
    const LightProbes* lightProbes = nullptr;
    SphericalHarmonicsL2 ambientProbe;
    // With deferred reflections the probes come from the reflections pass, not from the objects.
    bool reflectionsPass = false;
    int lightProbesKeyword = -1;
    uint32_t shadersDestroyed = 0; // the shaders destroyed when the objects were last checked
    uint8_t flags = 0;

protected:
    ~DeferredRenderLoop() override
    {
        if (lightmapData != nullptr)
            const_cast<SharedLightmapSettingsData*>(lightmapData)->Release();
    }
};

// One slice of the sorted order with its own pass context, so that slices can switch keywords and
// properties without disturbing each other.
struct GBufferScratch final : public GfxDeviceAsyncCommandArg
{
    ShaderPassContext passContext;
    const DeviceStencilState* stencil = nullptr;
    uint32_t begin = 0;
    uint32_t end = 0;
};

// The sort job passes on only two 64-bit words, so the loop's address travels as an integer and
// the comparator is rebuilt from it. The comparator reads objects and nodes through raw pointers,
// so neither array may be resized until the sort is done.
DeferredObjectLess MakeDeferredObjectLess(uint64_t loopWord, uint64_t distanceKey)
{
    const auto* loop = reinterpret_cast<const DeferredRenderLoop*>(static_cast<uintptr_t>(loopWord));
    return DeferredObjectLess{loop->objects.data(), loop->context->nodeQueue->GetNodes(), distanceKey != 0};
}

void ClassifyJob(void* userData)
{
    auto& loop = *static_cast<DeferredRenderLoop*>(userData);
    ClassifyDeferredObjects(loop.objects, loop.order, loop.classify, loop.objectFlags, loop.receivers,
                            *loop.forwardObjects);
}

// Draws one slice by walking the sorted order and gathering neighbours into batches. A batch is
// closed when the material, pass, key, lightmaps or stencil value changes, or when the batcher
// refuses the node; the new state is then set once for the objects that follow. The remembered
// material starts as null, which no drawn object has, so the first object always sets up its
// state.
void RenderGBufferJob(GfxDeviceAsyncCommandArg* command, void* userData)
{
    auto& scratch = *static_cast<GBufferScratch*>(command);
    const auto& loop = *static_cast<const DeferredRenderLoop*>(userData);
    GfxDevice& device = *scratch.device;
    RenderLoopContext& context = *loop.context;
    const RenderNodeQueue& queue = *context.nodeQueue;
    ShaderPassContext& pass = scratch.passContext;

    RenderNodeBatcher batcher(&context, queue, (loop.flags & kDeferredLoopDynamicBatching) != 0, true);
    LightmapSTSetter lightmapST(batcher);
    LODFadeSetter lodFade(batcher);
    batcher.GetProperties().SetVector(kBuiltinVectorLightmapST, Vector4f(1.0f, 1.0f, 0.0f, 0.0f));
    batcher.GetProperties().SetVector(kBuiltinVectorDynamicLightmapST, Vector4f(1.0f, 1.0f, 0.0f, 0.0f));
    batcher.GetProperties().SetVector(kBuiltinVectorLODFade, Vector4f(0.0f, 0.0f, 0.0f, 0.0f));
    AmbientProbeSetter ambientProbe(batcher);
    ReflectionProbeSetter reflections(batcher);
    const ReflectionProbeSnapshot* probes = context.scene != nullptr ? &context.scene->reflectionProbes : nullptr;
    // Black probes keep the objects from adding reflections that the later reflections pass draws
    // for them.
    if (loop.reflectionsPass)
        reflections.SetIfChanged(BlackReflectionBlend());

    const SharedMaterialData* lastMaterial = nullptr;
    const ShaderLab::Pass* lastPass = nullptr;
    uint32_t lastKey = 0xFFFFFFFFu;
    uint32_t lastLightmaps = 0xFFFFFFFFu;
    int lastStencil = -1;
    for (uint32_t r = scratch.begin; r < scratch.end; ++r)
    {
        const int32_t index = loop.order[r];
        const RenderObjectData& object = loop.objects[static_cast<size_t>(index)];
        const uint8_t objectFlags = loop.objectFlags[static_cast<size_t>(index)];
        // A negative subshader index marks an object without a deferred subshader, and the flag
        // marks one that classification moved away. Both kinds are in the forward list and would
        // otherwise be drawn twice.
        if (object.subShaderIndex < 0 || (objectFlags & kDeferredObjectForward) != 0)
            continue;
        const RenderNode& node = queue.GetNode(static_cast<int>(object.nodeIndex));
        SharedMaterialData* material = node.materials[object.materialIndex].sharedData;
        Shader* shader = object.shader;
        const ShaderLab::IntShader* form = shader != nullptr ? shader->GetIntShader() : nullptr;
        if (material == nullptr || form == nullptr ||
            static_cast<size_t>(object.subShaderIndex) >= form->subShaders.size())
            continue;
        ShaderLab::SubShader& subShader = *form->subShaders[static_cast<size_t>(object.subShaderIndex)];
        const bool probeLit =
            !DeferredLightmapped(node) && UsesLightProbes(node, loop.classify.probeCells, loop.classify.fixedProbes);
        const bool oddNegative = (node.transformType & kOddNegativeScaleTransform) != 0;
        const uint32_t fadeMode = node.lodFade == 0.0f ? 0u : (node.lodFade < 0.0f ? 3u : 1u);
        // The key holds the subshader in the low 15 bits, the mirrored flag in bit 15 and the fade
        // mode from bit 16. Subshader 2, mirrored, with a fade of -0.5 (mode 3) gives 0x2 | 0x8000
        // | 0x30000 = 0x38002. No key reaches 0xFFFFFFFF, the starting value of lastKey.
        const uint32_t key =
            (static_cast<uint32_t>(object.subShaderIndex) & 0x7FFFu) | (oddNegative ? 0x8000u : 0u) | (fadeMode << 16);
        uint32_t drawFlags = node.batchFlags & kDeferredNodeDrawInstancing;
        // Lightmapped and probe-lit objects drop the instancing bit, so only the remaining objects
        // can ask for instanced draws.
        if (DeferredLightmapped(node) || probeLit)
            drawFlags &= ~static_cast<uint32_t>(kDeferredNodeDrawInstancing);
        const int stencil =
            GBufferStencilValue(node, objectFlags, DeferredLightmapped(node) || probeLit, loop.layerStencil);

        lightmapST.Set(node);
        lodFade.Set(node.lodFade);
        ambientProbe.SetIfChanged(NodeAmbientProbe(node, probeLit, loop.lightProbes, loop.ambientProbe));
        if (!loop.reflectionsPass && probes != nullptr)
            reflections.SetIfChanged(SelectReflectionProbes(*probes, node));
        for (int p = 0; p < subShader.GetPassCount(); ++p)
        {
            ShaderLab::Pass& shaderPass = *subShader.GetPass(p);
            if (shaderPass.lightMode != ShaderLab::kLightModeDeferred)
                continue;
            if (material != lastMaterial || &shaderPass != lastPass || key != lastKey ||
                RenderNodeLightmapKey(node) != lastLightmaps || stencil != lastStencil ||
                !batcher.CanExtendBatch(node, drawFlags))
            {
                // The nodes gathered so far belong to the old state, so they must be drawn before
                // any keyword, texture or stencil value changes.
                batcher.Flush();
                SetLODFadeKeywords(pass, fadeMode == 3 ? -1 : (fadeMode == 1 ? 1 : 0));
                SetWorldTransformSign(device, oddNegative);
                if (loop.lightmapData != nullptr)
                    SetupLightmapTextures(*loop.lightmapData, node.settings.lightmapIndex,
                                          node.settings.dynamicLightmapIndex, pass);
                if (probeLit)
                    pass.keywords.Enable(loop.lightProbesKeyword);
                else
                    pass.keywords.Disable(loop.lightProbesKeyword);
                batcher.ApplyPass(pass, *material, shader, shaderPass, p, drawFlags, false, nullptr);
                // The state object is the same for the whole slice; only the reference value
                // varies, and it is what gets written into the stencil for these objects.
                device.SetStencilState(scratch.stencil, stencil);
                lastMaterial = material;
                lastPass = &shaderPass;
                lastKey = key;
                lastLightmaps = RenderNodeLightmapKey(node);
                lastStencil = stencil;
            }
            batcher.Add({object.nodeIndex, object.subMeshIndex});
        }
    }
    batcher.Flush();
    pass.keywords.Disable(kKeywordInstancingOn);
}

RenderTexture* TakeGBufferTarget(int format, int readWrite)
{
    RenderTexture* texture = GetRenderTexturePool().GetTemporary(-1, -1, 0, format, 0, readWrite, 0, 1);
    if (texture == nullptr)
        return nullptr;
    texture->SetName("Deferred GBuffer");
    texture->SetFilterMode(0);
    texture->Create(nullptr, nullptr);
    return texture;
}

// Fills the G-buffer: false when a camera event destroyed the camera.
bool RenderGBuffer(DeferredRenderLoop& loop, RenderLoop& owner, RenderTexture* cameraTarget, RenderTexture** targets,
                   bool hdr, JobFence& classifyFence, GfxDevice& device)
{
    RenderLoopContext& context = *loop.context;
    Camera& camera = *context.camera;
    SetWorldTransformSign(device, false);
    const DeviceStencilState* stencil = CreateGBufferStencil(device);
    const GraphicsCaps& caps = GetGraphicsCaps();
    const bool has2101010 = caps.supportsRenderTextureFormat[kRTFormat2101010];
    targets[0] = TakeGBufferTarget(kRTFormatARGB32, 0);
    targets[1] = TakeGBufferTarget(kRTFormatARGB32, 1);
    targets[2] = TakeGBufferTarget(has2101010 ? kRTFormat2101010 : kRTFormatARGB32, 1);
    // In high dynamic range the fourth target is the camera's own texture, so light gathers there
    // directly and the final pass has nothing to copy.
    targets[3] = hdr ? cameraTarget : TakeGBufferTarget(has2101010 ? kRTFormat2101010 : kRTFormatARGB32, 1);
    for (int i = 0; i < kGBufferTargetCount; ++i)
        if (!hdr || i != 3)
            SetRenderLoopTarget(owner, kGBufferFirstSlot + i, targets[i]);
    RenderSurfaceBase* depth =
        cameraTarget != nullptr ? cameraTarget->GetDepthSurface() : device.GetBackBufferDepthSurface();
    if (hdr)
    {
        RenderTexture::SetActive(cameraTarget);
        CameraClearTarget(camera, false);
    }
    RenderSurfaceBase* colors[kGBufferTargetCount] = {};
    RenderTexture* textures[kGBufferTargetCount] = {};
    // The camera target already got its own clear above, so it is left out of the G-buffer clear:
    // three targets are bound for clearing, then all four for drawing. Clearing all four here
    // would wipe the camera's background to black.
    const int first = hdr ? 3 : 4;
    for (int i = 0; i < kGBufferTargetCount; ++i)
    {
        textures[i] = targets[i];
        colors[i] = targets[i] != nullptr ? targets[i]->GetColorSurface() : nullptr;
    }
    RenderTexture::SetActiveSurfaces(first, colors, depth, textures, 0, -1, 0, 0);
    const ColorRGBAf clear(0.0f, 0.0f, 0.0f, 0.0f);
    // A camera that clears nothing keeps the depth and stencil already in its target, and only the
    // G-buffer colours are reset.
    const bool keepDepth = camera.GetClearFlags() == Camera::kClearNothing;
    device.Clear(keepDepth ? kClearColor : kClearAll, &clear, 1.0f, 0);
    if (hdr)
        RenderTexture::SetActiveSurfaces(kGBufferTargetCount, colors, depth, textures, 0, -1, 0, 0);
    SetRenderLoopView(context);

    if (!RaiseRenderLoopEvent(context, kCameraEventBeforeGBuffer))
        return false;
    // The count is compared first so that a frame in which no shader was destroyed does not wait
    // here for the classification.
    if (Shader::GetDestroyedCount() != loop.shadersDestroyed)
    {
        // The classification still reads the shaders.
        SyncFence(classifyFence);
        ForgetDestroyedShaders(loop.objects);
        ForgetDestroyedShaders(*loop.forwardObjects);
        loop.shadersDestroyed = Shader::GetDestroyedCount();
    }

    if (const LightmapSettings* settings = GetLightmapSettings())
    {
        loop.lightmapData = settings->AcquireSharedData();
        if (ShaderPassContext* global = gShaderPassContext)
            SetLightmapDecodeValues(settings->GetLightmapDecodeValues(), settings->GetRealtimeLightmapDecodeValues(),
                                    *global);
    }

    const uint32_t n = static_cast<uint32_t>(loop.order.size());
    const uint32_t jobs = static_cast<uint32_t>(std::max(GetRenderLoopSliceCount(), 1));
    // A slice covers at least 128 objects, so small scenes use fewer commands than there are jobs.
    // With 4 jobs, 1000 objects give slices of 251 (251, 251, 251, 247), while 300 objects give
    // 76, raised to 128 (128, 128, 44).
    const uint32_t slice = std::max(n / jobs + 1, kMinimumSliceObjects);
    dynamic_array<GBufferScratch*> scratches(kMemTempJobAlloc);
    uint32_t begin = 0;
    // The body runs at least once, so an empty list still issues one command with an empty range.
    do
    {
        auto* scratch = VANTO_NEW(GBufferScratch, kMemTempJobAlloc)();
        // Each slice starts from a copy of the global context as it stands now, so the lightmap
        // decode values have to be set before this point.
        if (gShaderPassContext != nullptr)
            scratch->passContext.CopyFrom(*gShaderPassContext);
        scratch->stencil = stencil;
        scratch->begin = begin;
        scratch->end = std::min(n, begin + slice);
        begin = scratch->end;
        scratches.push_back(scratch);
    } while (begin < n);
    // The commands get the classification fence because they read the order, flags and subshader
    // indices, and the job may still be writing the last two.
    device.ExecuteAsync(static_cast<int>(scratches.size()), &RenderGBufferJob,
                        reinterpret_cast<GfxDeviceAsyncCommandArg**>(scratches.data()), &loop, &classifyFence);
    for (GBufferScratch* scratch : scratches)
        VantoDelete(scratch, kMemTempJobAlloc);
    device.SetStencilState(nullptr, 0);
    return RaiseRenderLoopEvent(context, kCameraEventAfterGBuffer);
}

void RenderDeferredFinalPass(Camera& camera, RenderTexture* cameraTarget, RenderTexture* lightTarget,
                             Material& material, ShaderPassContext& pass, GfxDevice& device)
{
    SetWorldTransformSign(device, false);
    RenderTexture::SetActive(cameraTarget);
    // Wireframe would draw the full-view blit as lines, so it is off for this pass and put back
    // after.
    const bool wireframe = device.GetWireframe();
    device.SetWireframe(false);
    static const FastPropertyName s_StencilNonBackground("_StencilNonBackground");
    static const FastPropertyName s_LightBuffer("_LightBuffer");
    pass.properties.SetFloat(s_StencilNonBackground, 0, 128.0f);
    // Colour only: the composite below reads the G-buffer's stencil, and later passes its depth.
    CameraClearTarget(camera, true);
    material.SetTexture(s_LightBuffer, lightTarget);
    Graphics::BlitWithMaterial(pass, lightTarget, cameraTarget, material, 1, 0, -1, Vector2f(1.0f, 1.0f),
                               Vector2f(0.0f, 0.0f));
    device.SetWireframe(wireframe);
}

// The depth-normals texture from the camera depth and the G-buffer's normals, through
// "Hidden/Internal-CombineDepthNormals"; null without that shader. The kept material follows the shader the
// mapper names now, so a shader unloaded and read again is not drawn through a material of the old one.
RenderTexture* RenderDepthNormalsTexture(RenderLoop& owner, ShaderPassContext& pass)
{
    static int32_t s_Material = 0;
    const ScriptMapper* mapper = GetScriptMapper();
    Shader* shader =
        mapper != nullptr ? mapper->FindShader(EngineString("Hidden/Internal-CombineDepthNormals")) : nullptr;
    if (shader == nullptr)
        return nullptr;
    Material* material = UpdateBuiltinPassMaterial(shader, s_Material, 1);
    if (material == nullptr)
        return nullptr;
    RenderTexture* texture = GetRenderTexturePool().GetTemporary(-1, -1, 0, kRTFormatARGB32, 0, 1, 0, 1);
    if (texture == nullptr)
        return nullptr;
    texture->SetName("Camera DepthNormals");
    texture->SetFilterMode(0);
    texture->Create(nullptr, nullptr);
    // This changes the active target and does not put it back; RenderDeferredShading relies on
    // FinishDeferredLoop to select the camera target afterwards.
    RenderTexture::SetActive(texture);
    const ColorRGBAf clear(0.5f, 0.5f, 1.0f, 1.0f);
    GetGfxDevice().Clear(kClearColor, &clear, 1.0f, 0);
    Graphics::BlitWithMaterial(pass, nullptr, texture, *material, 0, 0, -1, Vector2f(1.0f, 1.0f), Vector2f(0.0f, 0.0f));
    SetRenderLoopTarget(owner, kDepthNormalsSlot, texture);
    static const FastPropertyName s_DepthNormals("_CameraDepthNormalsTexture");
    static const FastPropertyName s_LastDepthNormals("_LastCameraDepthNormalsTexture");
    pass.properties.SetTexture(s_DepthNormals, texture);
    pass.properties.SetTexture(s_LastDepthNormals, texture);
    return texture;
}

void SetDeferredGlobalTexture(ShaderPassContext& pass, const char* name, RenderTexture* texture)
{
    pass.properties.SetTexture(FastPropertyName(name), texture);
}
} // namespace

// A fragment that passes the depth test replaces the stencil with the object's reference value,
// while one that fails leaves the value of the nearer surface, so the stencil describes what is
// visible. The volume mark bit is outside the write mask, which leaves it to the volume marking
// that comes later.
const DeviceStencilState* CreateGBufferStencil(GfxDevice& device)
{
    StencilStateDesc desc;
    desc.stencilEnable = 1;
    desc.readMask = 0xFF;
    desc.writeMask = static_cast<uint8_t>(~kGBufferStencilVolumeMark);
    desc.stencilFuncFront = desc.stencilFuncBack = kFuncAlways;
    desc.stencilPassOpFront = desc.stencilPassOpBack = kStencilOpReplace;
    desc.stencilFailOpFront = desc.stencilFailOpBack = kStencilOpKeep;
    desc.stencilZFailOpFront = desc.stencilZFailOpBack = kStencilOpKeep;
    return device.CreateStencilState(desc);
}

// The camera depth the lights read. The ES devices cannot sample the target's depth surface, and a blit of a
// depth-stencil surface is not dependable there, so the G-buffer's objects draw their depth again into "Deferred
// Depth" (the depth pass over the loop's list); other devices sample the target itself.
RenderTexture* ResolveDeferredDepth(GfxDevice& device, RenderLoop& owner, RenderLoopContext& context,
                                    const dynamic_array<RenderObjectData>& objects, RenderTexture* cameraTarget,
                                    ShaderPassContext& pass, bool& isCopy)
{
    isCopy = false;
    const GfxDeviceRenderer renderer = device.GetRenderer();
    if (renderer != kGfxRendererOpenGLES3x && renderer != kGfxRendererOpenGLCore)
        return cameraTarget;
    // A camera without a target texture has no format to follow, so depth format 2 is used.
    const int depthFormat = cameraTarget != nullptr ? cameraTarget->GetDepthFormat() : 2;
    RenderTexture* depth =
        GetRenderTexturePool().GetTemporary(-1, -1, depthFormat, kRTFormatDepth, kTemporaryRTDepthSurfaceHint, 1, 0, 1);
    if (depth == nullptr || context.scene == nullptr)
        return nullptr;
    depth->SetName("Deferred Depth");
    depth->SetFilterMode(0);
    depth->ApplySettings();
    SetRenderLoopTarget(owner, kDeferredDepthSlot, depth);
    // The caller has just bound the light target; it is remembered here and restored once the
    // depth has been drawn.
    const SavedRenderTarget saved(device);
    RenderTexture::SetActive(depth);
    const ColorRGBAf white(1.0f, 1.0f, 1.0f, 1.0f);
    device.Clear(kClearAll, &white, 1.0f, 0);
    device.SetViewMatrix(context.worldToCamera);
    RenderDepthPassForList(objects, *context.scene, context.noReplacement, false, pass);
    saved.Restore();
    isCopy = true;
    return depth;
}

void SetDeferredLightmapFade(const Vector4f& fade)
{
    SetDeferredBuiltinVector(GetGfxDevice(), "vanto_LightmapFade", fade);
}

Vector4f SetDeferredFrameValues(float farPlane, float shadowDistance, ShaderPassContext& pass)
{
    if (RenderSettings* settings = GetRenderSettingsPtr())
    {
        settings->PushAmbientVectors();
        ColorRGBAf ambient = settings->GetLegacyAmbient();
        if (IsActiveColorSpaceLinear())
            ambient = GammaToLinearSpace(ambient);
        pass.properties.SetVector(FastPropertyName("vanto_Ambient"),
                                  Vector4f(ambient.r, ambient.g, ambient.b, ambient.a), 0);
    }
    const Vector4f fade = CalculateShadowFadeParameters(farPlane, 1.0f, shadowDistance, shadowDistance);
    // While the G-buffer is drawn, z and w of the lightmap fade are held at 1. The full vector is
    // returned so that RenderDeferredShading can set it through SetDeferredLightmapFade just
    // before the lights.
    SetDeferredBuiltinVector(GetGfxDevice(), "vanto_LightmapFade", Vector4f(fade.x, fade.y, 1.0f, 1.0f));
    return fade;
}

// Orders by sorting key, then queue, and puts statically batched objects before others. Two static
// objects compare by material, mesh and first submesh before distance, which keeps pieces of one
// mesh and material together; two other objects go by coarse distance first. The sort needs a
// strict order, in which equal objects answer false both ways, so each step returns only when its
// two values differ.
bool DeferredObjectLess::operator()(int32_t ia, int32_t ib) const
{
    const RenderObjectData& a = objects[ia];
    const RenderObjectData& b = objects[ib];
    const RenderNode& na = nodes[a.nodeIndex];
    const RenderNode& nb = nodes[b.nodeIndex];
    if (na.settings.sortingKey != nb.settings.sortingKey)
        return na.settings.sortingKey < nb.settings.sortingKey;
    if (a.queue != b.queue)
        return a.queue < b.queue;
    const bool sa = na.settings.staticBatchInfo.subMeshCount != 0;
    const bool sb = nb.settings.staticBatchInfo.subMeshCount != 0;
    if (sa && sb)
    {
        if (a.materialID != b.materialID)
            return static_cast<uint32_t>(a.materialID) < static_cast<uint32_t>(b.materialID);
        if (na.meshID != nb.meshID)
            return na.meshID < nb.meshID;
        if (na.settings.staticBatchInfo.firstSubMesh != nb.settings.staticBatchInfo.firstSubMesh)
            return na.settings.staticBatchInfo.firstSubMesh < nb.settings.staticBatchInfo.firstSubMesh;
    }
    else if (sa != sb)
        return sa;
    // Only the top byte of the distance is compared, so objects in the same coarse depth band can
    // still be grouped by lightmap, material and batch key.
    if (distanceKey && DistanceKeyTopByte(a.distanceKey) != DistanceKeyTopByte(b.distanceKey))
        return DistanceKeyTopByte(a.distanceKey) < DistanceKeyTopByte(b.distanceKey);
    if (RenderNodeLightmapKey(na) != RenderNodeLightmapKey(nb))
        return RenderNodeLightmapKey(na) < RenderNodeLightmapKey(nb);
    if (a.materialID != b.materialID)
        return a.materialID < b.materialID;
    if (a.batchKey != b.batchKey)
        return a.batchKey > b.batchKey;
    return a.distanceKey > b.distanceKey;
}

bool DeferredReceivers::Empty() const
{
    return bounds[0] == kNoBound && bounds[1] == kNoBound && bounds[2] == kNoBound && bounds[3] == -kNoBound &&
           bounds[4] == -kNoBound && bounds[5] == -kNoBound;
}

void DeferredReceivers::Widen(float by)
{
    // Empty recognizes ungrown bounds by exact equality with their starting values, so those
    // values must stay untouched here.
    if (Empty())
        return;
    for (int i = 0; i < 3; ++i)
    {
        bounds[i] -= by;
        bounds[3 + i] += by;
    }
}

void DeferredReceivers::Grow(const Vector3f& center, const Vector3f& extents)
{
    for (int i = 0; i < 3; ++i)
    {
        bounds[i] = std::min(bounds[i], center[i] - extents[i]);
        bounds[3 + i] = std::max(bounds[3 + i], center[i] + extents[i]);
    }
}

// Needs the finished order, and walks it so that the forward list receives its objects in that
// order too. Subshader indices are resolved in place. Objects go forward for two reasons: they
// have no deferred subshader, or the main light is mixed and they use lightmaps or light probes.
// Only the second reason sets the forward flag, so readers have to test both the index and the
// flag.
void ClassifyDeferredObjects(dynamic_array<RenderObjectData>& objects, const dynamic_array<int32_t>& order,
                             const DeferredClassifyInput& input, dynamic_array<uint8_t>& objectFlags,
                             DeferredReceivers& receivers, dynamic_array<RenderObjectData>& forwardObjects)
{
    objectFlags.resize_initialized(objects.size(), 0);
    const Vector3f& f = input.cameraForward;
    for (const int32_t index : order)
    {
        RenderObjectData& object = objects[static_cast<size_t>(index)];
        const RenderNode& node = input.nodes[object.nodeIndex];
        uint8_t& flags = objectFlags[static_cast<size_t>(index)];
        // Only -1 is looked up; an object that arrives with another index keeps it. A missing
        // shader leaves the index at -1, which sends the object forward below.
        if (object.subShaderIndex == -1)
        {
            const ShaderLab::IntShader* form = object.shader != nullptr ? object.shader->GetIntShader() : nullptr;
            object.subShaderIndex = static_cast<int16_t>(form != nullptr ? form->pathSubShader[input.shaderPath] : -1);
        }
        const Vector3f& e = node.worldAABB.m_Extent;
        // Reach is how far the box extends from its centre along the view direction. With a shadow
        // distance of 50, an object at depth 52 with a reach of 3 has its near side at 49 and
        // still counts as within the shadows.
        const float reach = std::fabs(e.x * f.x) + std::fabs(e.y * f.y) + std::fabs(e.z * f.z);
        const bool beyond = object.viewDepth > input.shadowDistance && object.viewDepth - reach > input.shadowDistance;
        if (!beyond)
        {
            flags |= kDeferredObjectWithinShadows;
            // Objects that later go forward count here too, as they can receive the same shadows.
            receivers.Grow(node.worldAABB.m_Center, e);
        }
        if (object.subShaderIndex < 0)
        {
            forwardObjects.push_back(object);
            receivers.forwardReceivers |= !beyond;
            continue;
        }
        const bool probeLit = !DeferredLightmapped(node) && UsesLightProbes(node, input.probeCells, input.fixedProbes);
        if (input.mainLightMixed && (DeferredLightmapped(node) || probeLit))
        {
            forwardObjects.push_back(object);
            flags |= kDeferredObjectForward;
            receivers.forwardReceivers |= !beyond;
        }
    }
}

uint8_t GBufferStencilValue(const RenderNode& node, uint8_t objectFlags, bool lightmappedOrProbes,
                            const LayerStencilTable& layers)
{
    uint8_t value = kGBufferStencilObject;
    if (!lightmappedOrProbes)
        value |= kGBufferStencilNotLightmapped;
    if ((objectFlags & kDeferredObjectWithinShadows) == 0)
        value |= kGBufferStencilBeyondShadows;
    // The mask keeps the layer index within 0 to 31. A layer without a stencil bit has a negative
    // entry and adds nothing; one with bit 3, for example, adds 8.
    const int layer = static_cast<int>(node.layer) & 31;
    if (layers.stencilBit[layer] >= 0)
        value |= static_cast<uint8_t>(1u << layers.stencilBit[layer]);
    return value;
}

// The rectangle is x, y, width and height in viewport units: {0.25, 0.5, 0.5, 0.25} gives the
// corners (0.25, 0.5), (0.25, 0.75), (0.75, 0.75) and (0.75, 0.5). The vertices stay in these
// units, so the caller has to set a matching projection. The normal channel carries each corner's
// world position at the given depth instead of a direction.
void DrawCameraQuad(const Camera& camera, const float rect[4], float depth)
{
    GfxDevice& device = GetGfxDevice();
    const float corners[4][2] = {{rect[0], rect[1]},
                                 {rect[0], rect[1] + rect[3]},
                                 {rect[0] + rect[2], rect[1] + rect[3]},
                                 {rect[0] + rect[2], rect[1]}};
    device.ImmediateBegin(kDeferredQuadShape, nullptr);
    for (const auto& corner : corners)
    {
        const Vector3f world = camera.ViewportToWorldPoint(Vector3f(corner[0], corner[1], depth));
        device.ImmediateTexCoordAll(corner[0], corner[1], 0.0f);
        device.ImmediateNormal(world.x, world.y, world.z);
        device.ImmediateVertex(corner[0], corner[1], 0.0f);
    }
    device.ImmediateEnd();
}

// True does not mean that the camera was shaded here: outputs.shaded stays at its default when the
// deferred material, its shader or the camera is missing, and the caller then finds every opaque
// object in the forward list.
bool RenderDeferredShading(RenderLoop& owner, RenderLoopContext& context, const dynamic_array<RenderObjectData>& opaque,
                           dynamic_array<RenderObjectData>& forwardObjects, CullResults& results,
                           DeferredShadingOutputs& outputs)
{
    outputs = DeferredShadingOutputs();
    ShaderPassContext& pass = CameraGlobalPassContext();
    // Keywords switched for this camera, such as VANTO_HDR_ON, must not carry over into later
    // rendering, so the guard's destructor puts the saved set back on every return path.
    const ShaderKeywordSet savedKeywords = pass.keywords;
    struct KeywordRestore
    {
        ShaderPassContext& pass;
        const ShaderKeywordSet& saved;
        ~KeywordRestore() { pass.keywords = saved; }
    } restore{pass, savedKeywords};
    Material* material = GetBuiltinPassMaterial(kBuiltinDeferredShading);
    if (material == nullptr || material->GetShader() == nullptr || context.camera == nullptr)
    {
        // Without the lighting shader nothing can be lit here: the forward loop draws every object.
        forwardObjects = opaque;
        return true;
    }
    outputs.shaded = true;
    Camera& camera = *context.camera;
    GfxDevice& device = GetGfxDevice();
    const bool hdr = camera.GetHDRInUse();

    void* memory = VANTO_MALLOC_ALIGNED(kMemTempJobAlloc, sizeof(DeferredRenderLoop), 16);
    DeferredRenderLoop* loop = new (memory) DeferredRenderLoop(context);
    JobFence sortFence;
    JobFence classifyFence;
    // Runs on every return after this point. Both jobs hold a raw pointer to the loop, and the
    // classification writes to the caller's list, so they have to be finished before the reference
    // is given up. The release goes through the device because its G-buffer commands use the loop
    // as well.
    struct LoopRelease
    {
        DeferredRenderLoop* loop;
        JobFence& sort;
        JobFence& classify;
        ~LoopRelease()
        {
            SyncFence(sort);
            SyncFence(classify);
            GetGfxDevice().ReleaseSharedObject(loop);
        }
    } release{loop, sortFence, classifyFence};

    const BuildSettings* build = GetBuildSettingsPtr();
    if (build != nullptr && build->enableDynamicBatching && !pass.jobifiedRendering)
        loop->flags |= kDeferredLoopDynamicBatching;
    // A copy, so that classification can write subshader indices without changing the caller's
    // list. The destroyed-shader count is taken along with it, to notice shaders that go away
    // after the copy.
    loop->objects = opaque;
    loop->shadersDestroyed = Shader::GetDestroyedCount();
    loop->forwardObjects = &forwardObjects;
    loop->order.resize_uninitialized(opaque.size());
    for (size_t i = 0; i < opaque.size(); ++i)
        loop->order[i] = static_cast<int32_t>(i);
    // No device here removes hidden surfaces itself, and cameras sort opaque objects in the default mode: front to
    // back.
    const bool distanceKey = true;
    // The sort runs alongside the setup below. It reads only the objects and nodes and rearranges
    // the order, so the classify fields may still be filled in, but they have to be complete
    // before ClassifyJob is scheduled.
    ScheduleRenderSortJob(sortFence, &RunRenderSortJob<int32_t, DeferredObjectLess, &MakeDeferredObjectLess>,
                          loop->order.data(), loop->order.data() + loop->order.size(),
                          static_cast<int64_t>(loop->order.size()),
                          static_cast<uint64_t>(reinterpret_cast<uintptr_t>(loop)), distanceKey ? 1 : 0, JobFence());

    const LightProbes* probes = GetLightProbes();
    const int32_t probeCount = probes != nullptr ? probes->GetData().GetProbeCount() : 0;
    loop->classify.nodes = context.nodeQueue->GetNodes();
    loop->classify.probeCells = probeCount > 0 && !probes->GetData().m_Tetrahedralization.m_Tetrahedra.empty();
    loop->classify.fixedProbes = probeCount > 0;
    loop->lightProbesKeyword = GetShaderKeywordMap().Create("VANTO_LIGHTPROBES_ON");
    loop->lightProbes = probes;
    loop->ambientProbe = SceneAmbientProbe();
    // Has to agree with the test further down that runs the reflections pass: if only one of them
    // held, objects would get reflections twice or not at all.
    loop->reflectionsPass = GetBuiltinPassMaterial(kBuiltinDeferredReflections) != nullptr;
    const QualitySettings* quality = GetQualitySettingsPtr();
    const float far = camera.GetProjectionFar();
    // The far plane limits the distance: 150 with a far plane at 100 gives 100. Without quality
    // settings it is 0, so an object wholly in front of the camera counts as beyond the shadows.
    const float shadowDistance = std::min(quality != nullptr ? quality->GetShadowDistance() : 0.0f, far);
    loop->classify.shadowDistance = shadowDistance;
    const Matrix4x4f& view = context.worldToCamera;
    loop->classify.cameraForward = Vector3f(-view.Get(2, 0), -view.Get(2, 1), -view.Get(2, 2));
    const ActiveLights* lights = results.activeLights;
    const ActiveLight* mainLight =
        lights != nullptr && lights->hasMainLight && !lights->lights.empty() ? &lights->lights[0] : nullptr;
    loop->classify.mainLightMixed =
        mainLight != nullptr && mainLight->lightData->m_Type != kLightArea && mainLight->lightData->m_Lightmapping == 1;
    if (HasJobQueue())
        ScheduleJobDepends(classifyFence, &ClassifyJob, loop, sortFence);
    else
    {
        // Without a job queue both steps finish here, and the order must be complete before the
        // classification walks it.
        SyncFence(sortFence);
        ClassifyJob(loop);
    }

    const Vector4f fade = SetDeferredFrameValues(far, shadowDistance, pass);
    if (hdr)
        pass.keywords.Enable(GetShaderKeywordMap().Create("VANTO_HDR_ON"));
    else
        pass.keywords.Disable(GetShaderKeywordMap().Create("VANTO_HDR_ON"));

    RenderTexture* cameraTarget = camera.GetCurrentTargetTexture();
    // Filled after the classification was scheduled, which does not read it. The G-buffer commands
    // do, so it has to be ready before RenderGBuffer.
    BuildLayerStencilTable(loop->layerStencil, lights != nullptr ? ExcludedLightLayers(*lights) : 0u);

    RenderTexture* targets[kGBufferTargetCount] = {};
    if (!RenderGBuffer(*loop, owner, cameraTarget, targets, hdr, classifyFence, device))
        return false;
    // From here on the main thread reads the flags, receivers and forward list that the job wrote.
    SyncFence(classifyFence);
    // Event 5 may have destroyed shaders: the depth passes and the forward loop read these lists.
    ForgetDestroyedShaders(forwardObjects);
    loop->receivers.Widen(0.01f);
    // The shadow jobs fit their maps to the receivers while the depth passes draw.
    DeferredLightList lightList;
    // The list is declared after the loop's release guard, so it is destroyed first, while the
    // receivers it was built from still exist.
    lightList.Build(results, context.shadowCache, loop->receivers);

    const GraphicsCaps& caps = GetGraphicsCaps();
    // The G-buffer holds the depth of deferred objects only, so the forward ones are added to the
    // camera's depth surface when the camera wants a depth texture.
    if (caps.supportsDepthTextures && (camera.GetDepthTextureMode() & Camera::kDepthTextureDepth) != 0 &&
        !forwardObjects.empty() && context.scene != nullptr)
    {
        RenderSurfaceBase* depth =
            cameraTarget != nullptr ? cameraTarget->GetDepthSurface() : device.GetBackBufferDepthSurface();
        RenderSurfaceBase* color = targets[0] != nullptr ? targets[0]->GetColorSurface() : nullptr;
        RenderTexture::SetActiveSurfaces(1, &color, depth, &targets[0], 0, -1, 0, 0);
        RenderDepthPassForList(forwardObjects, *context.scene, context.noReplacement, false, pass);
    }
    {
        // The light target with the G-buffer's depth: the copy reads the depth of the active surfaces.
        RenderTexture* lightTarget = hdr ? cameraTarget : targets[3];
        RenderSurfaceBase* color = lightTarget != nullptr ? lightTarget->GetColorSurface() : nullptr;
        RenderSurfaceBase* depth =
            cameraTarget != nullptr ? cameraTarget->GetDepthSurface() : device.GetBackBufferDepthSurface();
        RenderTexture::SetActiveSurfaces(1, &color, depth, &lightTarget, 0, -1, 0, 0);
    }
    dynamic_array<RenderObjectData> gbufferObjects(kMemTempAlloc);
    // The index and flag test from RenderGBufferJob picks the deferred objects again. One index
    // serves both arrays because the flags follow objects, not the sorted order.
    for (size_t i = 0; i < loop->objects.size(); ++i)
        if (loop->objects[i].subShaderIndex >= 0 && (loop->objectFlags[i] & kDeferredObjectForward) == 0)
            gbufferObjects.push_back(loop->objects[i]);
    ForgetDestroyedShaders(gbufferObjects);
    RenderTexture* depthTexture =
        ResolveDeferredDepth(device, owner, context, gbufferObjects, cameraTarget, pass, outputs.depthTextureIsCopy);
    outputs.depthTexture = depthTexture;
    // A null depth texture leaves the G-buffer globals unset as well, while the passes below still
    // run.
    if (caps.supportsDepthTextures && depthTexture != nullptr)
    {
        SetDeferredGlobalTexture(pass, "_CameraDepthTexture", depthTexture);
        SetDeferredGlobalTexture(pass, "_LastCameraDepthTexture", depthTexture);
        for (int i = 0; i < kGBufferTargetCount; ++i)
        {
            char name[32];
            std::snprintf(name, sizeof name, "_CameraGBufferTexture%d", i);
            SetDeferredGlobalTexture(pass, name, targets[i]);
        }
    }

    if (Material* reflections = GetBuiltinPassMaterial(kBuiltinDeferredReflections))
    {
        RenderTexture* buffer = nullptr;
        if (!RenderDeferredReflections(owner, context, cameraTarget, *reflections, pass, buffer))
            return false;
        ComposeDeferredReflections(camera, buffer, hdr ? cameraTarget : targets[3], cameraTarget, *reflections, pass,
                                   hdr);
    }

    SetDeferredLightmapFade(fade);
    DeferredLightsInput lightsInput{
        *material, hdr ? cameraTarget : targets[3], cameraTarget, targets[2], loop->layerStencil, hdr};
    if (!RenderDeferredLights(context, lightList, lightsInput, pass))
        return false;

    if (hdr)
    {
        // The lights already drew into the camera target, so no copy is needed, but both events
        // are still raised. The second is not raised if the first destroyed the camera.
        if (!RaiseRenderLoopEvent(context, kCameraEventBeforeFinalPass) ||
            !RaiseRenderLoopEvent(context, kCameraEventAfterFinalPass))
            return false;
    }
    else
    {
        if (!RaiseRenderLoopEvent(context, kCameraEventBeforeFinalPass))
            return false;
        RenderDeferredFinalPass(camera, cameraTarget, targets[3], *material, pass, device);
        if (!RaiseRenderLoopEvent(context, kCameraEventAfterFinalPass))
            return false;
    }

    if ((camera.GetDepthTextureMode() & Camera::kDepthTextureDepthNormals) != 0)
        outputs.depthNormalsTexture = RenderDepthNormalsTexture(owner, pass);

    // The lights', reflections' and final pass's events come before the forward loop draws this list.
    FinishDeferredLoop(camera, cameraTarget, context, forwardObjects, device);
    return true;
}

// Hands the forward loop a known state whatever the last pass left: the camera target is active,
// the view matrix is the camera's and the transform sign is not mirrored. The G-buffer's stencil
// values stay in the target unless the camera asks for the clear.
void FinishDeferredLoop(const Camera& camera, RenderTexture* cameraTarget, const RenderLoopContext& context,
                        dynamic_array<RenderObjectData>& forwardObjects, GfxDevice& device)
{
    RenderTexture::SetActive(cameraTarget);
    if (camera.GetClearStencilAfterLightingPass())
    {
        const ColorRGBAf black(0.0f, 0.0f, 0.0f, 0.0f);
        device.Clear(kClearStencil, &black, 1.0f, 0);
    }
    device.SetViewMatrix(context.worldToCamera);
    SetWorldTransformSign(device, false);
    ForgetDestroyedShaders(forwardObjects);
}
