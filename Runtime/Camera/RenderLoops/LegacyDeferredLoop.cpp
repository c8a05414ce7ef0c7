/*
 * Draws a camera's opaque objects twice, with a light buffer filled between the two draws. One
 * sorted copy of the list, with a flags array in the same order, feeds both the base and the final
 * draw, so the two must stay in step. The base draw writes normals and stencil against the
 * camera's own depth, the depth is then resolved for the lights, and the final draw reads the
 * light buffer. Camera events between these steps can end the loop early or destroy shaders, so
 * the lists are purged of destroyed shaders before they are used again.
 */
#include "Runtime/Camera/RenderLoops/LegacyDeferredLoop.h"

#include <algorithm>

#include "Runtime/Camera/BuiltinPassShaders.h"
#include "Runtime/Camera/CameraRender.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightCulling.h"
#include "Runtime/Camera/RenderLoops/DeferredLights.h"
#include "Runtime/Camera/RenderLoops/DepthPass.h"
#include "Runtime/Camera/RenderLoops/RenderNodeBatcher.h"
#include "Runtime/Camera/RenderLoops/RenderNodeShadingInputs.h"
#include "Runtime/Camera/RenderLoops/RenderSort.h"
#include "Runtime/Camera/ShadowSupport.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/ShaderPropertySheet.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/Camera.h"
#include "Runtime/Graphics/CullResults.h"
#include "Runtime/Graphics/GraphicsSettings.h"
#include "Runtime/Graphics/LightProbes.h"
#include "Runtime/Graphics/LightmapSettings.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/RenderTexturePool.h"
#include "Runtime/Graphics/RendererScene.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Objects/TransformHierarchy.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/ShaderPass.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/SharedMaterialData.h"

namespace
{
// The shader's render-path slot of its "PrePassBase" and "PrePassFinal" passes.
constexpr int kLegacyDeferredShaderPath = 3;
// Slots of the owning render loop under which the three textures are stored. Nothing in this code
// returns them to the pool, so their release rests with the owner.
constexpr int kLegacyDepthNormalsSlot = 4;
constexpr int kNormalsSpecSlot = 7;
constexpr int kLightBufferSlot = 8;
constexpr int kFakeLightBufferSize = 16;
// Lightmap indices from this value upwards mean no lightmap: 0xFFFD still counts as lightmapped,
// 0xFFFE and 0xFFFF do not.
constexpr uint16_t kLegacyNoLightmap = 0xFFFE;
constexpr uint32_t kLegacyClearColor = 1;
constexpr uint32_t kLegacyClearAll = 7;
constexpr int kLegacyNodeDrawInstancing = 2;

// One pass kind (base or final) over the objects that have a legacy-deferred sub-shader, batched without dynamic
// batching; the state is applied again only when what it depends on changes.
void DrawLegacyPasses(RenderLoopContext& context, const dynamic_array<RenderObjectData>& objects,
                      const dynamic_array<uint8_t>& flags, const LayerStencilTable* layers, int lightMode,
                      const SharedLightmapSettingsData* lightmaps, const DeferredClassifyInput& probes,
                      ShaderPassContext& pass, GfxDevice& device)
{
    const RenderNodeQueue& queue = *context.nodeQueue;
    RenderNodeBatcher batcher(&context, queue, false, true);
    LightmapSTSetter lightmapST(batcher);
    LODFadeSetter lodFade(batcher);
    // Starts from scale 1 and offset 0, which leave lightmap coordinates as they are.
    batcher.GetProperties().SetVector(kBuiltinVectorLightmapST, Vector4f(1.0f, 1.0f, 0.0f, 0.0f));
    batcher.GetProperties().SetVector(kBuiltinVectorDynamicLightmapST, Vector4f(1.0f, 1.0f, 0.0f, 0.0f));
    // The base pass carries each object's reflection probes, the final pass a probe-lit object's probe lighting.
    const bool basePass = lightMode == ShaderLab::kLightModePrepassBase;
    ReflectionProbeSetter reflections(batcher);
    // Stays null in the final pass, which turns off the reflection probe selection in the loop
    // below.
    const ReflectionProbeSnapshot* reflectionProbes =
        basePass && context.scene != nullptr ? &context.scene->reflectionProbes : nullptr;
    AmbientProbeSetter ambientProbe(batcher);
    const LightProbes* lightProbes = GetLightProbes();
    const SphericalHarmonicsL2 sceneAmbient = SceneAmbientProbe();
    // Created just for a caller that passes a layer table. The base pass does; the final pass
    // passes null and leaves the stencil state alone.
    const DeviceStencilState* stencil = layers != nullptr ? CreateGBufferStencil(device) : nullptr;
    const int probesKeyword = GetShaderKeywordMap().Create("VANTO_LIGHTPROBES_ON");
    // These remember what the last applied state depended on. Objects with a null material are
    // skipped, so the null start value here makes the first drawn object apply its state.
    const SharedMaterialData* lastMaterial = nullptr;
    const ShaderLab::Pass* lastPass = nullptr;
    uint32_t lastLightmaps = 0xFFFFFFFFu;
    int lastStencil = -1;
    for (size_t k = 0; k < objects.size(); ++k)
    {
        const RenderObjectData& object = objects[k];
        const ShaderLab::IntShader* form = object.shader != nullptr ? object.shader->GetIntShader() : nullptr;
        // A negative index marks an object with no sub-shader to draw here, and a shader may have
        // gone since the list was sorted. Such entries stay in the list and are skipped, which
        // keeps `objects` and `flags` aligned.
        if (object.subShaderIndex < 0 || form == nullptr ||
            static_cast<size_t>(object.subShaderIndex) >= form->subShaders.size())
            continue;
        const RenderNode& node = queue.GetNode(static_cast<int>(object.nodeIndex));
        SharedMaterialData* material = node.materials[object.materialIndex].sharedData;
        if (material == nullptr)
            continue;
        const bool lightmapped = node.settings.lightmapIndex < kLegacyNoLightmap;
        // A lightmap wins over probes, so the two are never both true for one object.
        const bool probeLit = !lightmapped && UsesLightProbes(node, probes.probeCells, probes.fixedProbes);
        // Keeps just the instancing bit, and drops that too for lightmapped or probe-lit objects.
        // With batch flags of 3, a plain object draws with 2 and a lightmapped one with 0.
        uint32_t drawFlags = node.batchFlags & kLegacyNodeDrawInstancing;
        if (lightmapped || probeLit)
            drawFlags &= ~static_cast<uint32_t>(kLegacyNodeDrawInstancing);
        const int stencilValue =
            layers != nullptr ? GBufferStencilValue(node, flags[k], lightmapped || probeLit, *layers) : 0;
        // The object's own values go to the batcher once, before the pass loop, however many of
        // its passes match the light mode.
        lightmapST.Set(node);
        lodFade.Set(node.lodFade);
        if (reflectionProbes != nullptr)
            reflections.SetIfChanged(SelectReflectionProbes(*reflectionProbes, node));
        if (!basePass && probeLit)
            ambientProbe.SetIfChanged(NodeAmbientProbe(node, true, lightProbes, sceneAmbient));
        ShaderLab::SubShader& subShader = *form->subShaders[static_cast<size_t>(object.subShaderIndex)];
        // Every matching pass is drawn, object by object. With two matching passes the order is
        // A0, A1, B0, B1, so the pass changes at each step and no batch grows beyond one object.
        for (int p = 0; p < subShader.GetPassCount(); ++p)
        {
            ShaderLab::Pass& shaderPass = *subShader.GetPass(p);
            if (shaderPass.lightMode != lightMode)
                continue;
            if (material != lastMaterial || &shaderPass != lastPass || RenderNodeLightmapKey(node) != lastLightmaps ||
                stencilValue != lastStencil || !batcher.CanExtendBatch(node, drawFlags))
            {
                // The waiting objects belong to the old state, so they must be drawn before any
                // keyword, lightmap or stencil value changes below.
                batcher.Flush();
                // The fade's sign picks the keyword: 0 gives 0 (no fade), -0.3 gives -1 and 0.4
                // gives 1.
                SetLODFadeKeywords(pass, node.lodFade == 0.0f ? 0 : (node.lodFade < 0.0f ? -1 : 1));
                SetWorldTransformSign(device, (node.transformType & kOddNegativeScaleTransform) != 0);
                if (lightmaps != nullptr)
                    SetupLightmapTextures(*lightmaps, node.settings.lightmapIndex, node.settings.dynamicLightmapIndex,
                                          pass);
                if (probeLit)
                    pass.keywords.Enable(probesKeyword);
                else
                    pass.keywords.Disable(probesKeyword);
                // Applied after the keywords and lightmap textures are in the context, since the
                // pass is set up from that context.
                batcher.ApplyPass(pass, *material, object.shader, shaderPass, p, drawFlags, false, nullptr);
                if (stencil != nullptr)
                    device.SetStencilState(stencil, stencilValue);
                lastMaterial = material;
                lastPass = &shaderPass;
                lastLightmaps = RenderNodeLightmapKey(node);
                lastStencil = stencilValue;
            }
            // Reached for each matching pass whether or not the state was applied again, so an
            // unchanged state simply lengthens the current batch.
            batcher.Add({object.nodeIndex, object.subMeshIndex});
        }
    }
    // The last batch is still waiting here and needs the stencil state that is reset below.
    batcher.Flush();
    // The last batch may have been an instanced one; later draws with this context must not
    // inherit its keyword.
    pass.keywords.Disable(kKeywordInstancingOn);
    if (stencil != nullptr)
        device.SetStencilState(nullptr, 0);
}

// Takes a colour texture without depth from the pool and stores it in the owner's slot. When the
// pool has none it returns null and leaves the slot as it was.
RenderTexture* TakeLegacyTarget(const char* name, int width, int height, int format, int slot, RenderLoop& owner)
{
    RenderTexture* texture = GetRenderTexturePool().GetTemporary(width, height, 0, format, 0, 1, 0, 1);
    if (texture == nullptr)
        return nullptr;
    texture->SetName(name);
    texture->SetFilterMode(0);
    texture->Create(nullptr, nullptr);
    SetRenderLoopTarget(owner, slot, texture);
    return texture;
}

// The depth-and-normals texture the camera asked for: the graphics settings' depth-normals shader over the objects
// ("RenderType" sub-shaders), as a forward camera gets it; null without that shader.
RenderTexture* RenderLegacyDepthNormals(RenderLoop& owner, RenderLoopContext& context,
                                        const dynamic_array<RenderObjectData>& objects, ShaderPassContext& pass,
                                        GfxDevice& device)
{
    Shader* shader = GetBuiltinPassShader(kBuiltinDepthNormals);
    if (shader == nullptr || context.scene == nullptr)
        return nullptr;
    // Unlike the other targets this one has a depth buffer of its own, because the objects are
    // drawn again from scratch rather than tested against the camera's depth.
    RenderTexture* texture = GetRenderTexturePool().GetTemporary(-1, -1, 2, kRTFormatARGB32, 0, 1, 0, 1);
    if (texture == nullptr)
        return nullptr;
    texture->SetName("Camera DepthNormals");
    texture->SetFilterMode(0);
    texture->Create(nullptr, nullptr);
    SetRenderLoopTarget(owner, kLegacyDepthNormalsSlot, texture);
    RenderTexture::SetActive(texture);
    const ColorRGBAf clear(0.5f, 0.5f, 1.0f, 1.0f);
    device.Clear(kLegacyClearAll, &clear, 1.0f, 0);
    device.SetViewMatrix(context.worldToCamera);
    RenderReplacementPassForList(objects, *context.scene, *shader, "RenderType", pass);
    // The replacement draw may end on a mirrored object, so the sign is put back for whatever
    // draws next.
    SetWorldTransformSign(device, false);
    static const FastPropertyName s_DepthNormals("_CameraDepthNormalsTexture");
    static const FastPropertyName s_LastDepthNormals("_LastCameraDepthNormalsTexture");
    pass.properties.SetTexture(s_DepthNormals, texture);
    pass.properties.SetTexture(s_LastDepthNormals, texture);
    return texture;
}

// Binds a colour texture together with the depth surface the camera already uses, so the normals
// and the lights share one depth and stencil. A null camera target means the back buffer's depth.
void SetActiveWithCameraDepth(RenderTexture* color, RenderTexture* cameraTarget, GfxDevice& device)
{
    RenderSurfaceBase* colorSurface = color != nullptr ? color->GetColorSurface() : nullptr;
    RenderSurfaceBase* depth =
        cameraTarget != nullptr ? cameraTarget->GetDepthSurface() : device.GetBackBufferDepthSurface();
    RenderTexture* textures[1] = {color};
    RenderTexture::SetActiveSurfaces(1, &colorSurface, depth, textures, 0, -1, 0, 0);
}
} // namespace

// Returns true when there is nothing to draw as well, since false is kept for a camera that is
// gone. After a false result no step here may touch the camera again, which is why each event's
// result is checked at once.
bool RenderLegacyDeferredLighting(RenderLoop& owner, RenderLoopContext& context,
                                  const dynamic_array<RenderObjectData>& opaque,
                                  dynamic_array<RenderObjectData>& forwardObjects, CullResults& results,
                                  DeferredShadingOutputs& outputs)
{
    outputs = DeferredShadingOutputs();
    outputs.shaded = true;
    if (context.camera == nullptr || context.nodeQueue == nullptr)
        return true;
    Camera& camera = *context.camera;
    GfxDevice& device = GetGfxDevice();
    ShaderPassContext& pass = CameraGlobalPassContext();
    const ShaderKeywordSet savedKeywords = pass.keywords;
    // Puts the shared context's keywords back on every way out, the early false returns included.
    // The saved copy is declared first, so it outlives this object and is still valid in the
    // destructor.
    struct KeywordRestore
    {
        ShaderPassContext& pass;
        const ShaderKeywordSet& saved;
        ~KeywordRestore() { pass.keywords = saved; }
    } restore{pass, savedKeywords};
    const bool hdr = camera.GetHDRInUse();
    // Taken before the list is sorted and classified, so that a shader destroyed by the first
    // camera event shows up as a changed count.
    const uint32_t shadersDestroyed = Shader::GetDestroyedCount();

    // The objects in the G-buffer's order, sorted here (no drawing jobs on this path).
    dynamic_array<RenderObjectData> objects(kMemTempAlloc);
    // Works on a copy, so the caller's opaque list keeps its order and contents.
    objects = opaque;
    dynamic_array<int32_t> order(kMemTempAlloc);
    order.resize_uninitialized(objects.size());
    // Sorts indices rather than objects, starting from 0, 1, 2 and so on. The comparison looks the
    // objects up through these indices, so `objects` must not move during the sort.
    for (size_t i = 0; i < objects.size(); ++i)
        order[i] = static_cast<int32_t>(i);
    SortRenderEntries(order.data(), order.data() + order.size(), static_cast<int64_t>(order.size()),
                      DeferredObjectLess{objects.data(), context.nodeQueue->GetNodes(), true});

    const LightProbes* probes = GetLightProbes();
    const int32_t probeCount = probes != nullptr ? probes->GetData().GetProbeCount() : 0;
    DeferredClassifyInput classify;
    classify.nodes = context.nodeQueue->GetNodes();
    // Probe cells need both probes and tetrahedra; probes without tetrahedra still set
    // `fixedProbes` alone.
    classify.probeCells = probeCount > 0 && !probes->GetData().m_Tetrahedralization.m_Tetrahedra.empty();
    classify.fixedProbes = probeCount > 0;
    classify.shaderPath = kLegacyDeferredShaderPath;
    const QualitySettings* quality = GetQualitySettingsPtr();
    const float far = camera.GetProjectionFar();
    // Shadows never reach past the far plane: a setting of 150 with a far plane at 100 gives 100.
    // Without quality settings the distance is 0.
    const float shadowDistance = std::min(quality != nullptr ? quality->GetShadowDistance() : 0.0f, far);
    classify.shadowDistance = shadowDistance;
    const Matrix4x4f& view = context.worldToCamera;
    // The camera looks along negative z in view space, so its world direction is the negated third
    // row of the view matrix. An identity view gives (0, 0, -1).
    classify.cameraForward = Vector3f(-view.Get(2, 0), -view.Get(2, 1), -view.Get(2, 2));
    dynamic_array<uint8_t> flags(kMemTempAlloc);
    DeferredReceivers receivers;
    ClassifyDeferredObjects(objects, order, classify, flags, receivers, forwardObjects);
    // Must come after the classification, which gathers the receivers, and before the light list
    // is built from them.
    receivers.Widen(0.01f);
    // The shadow jobs fit their maps to the receivers while the base passes draw.
    DeferredLightList lightList;
    lightList.Build(results, context.shadowCache, receivers);
    // Drawn in the sorted order from here on.
    dynamic_array<RenderObjectData> sorted(kMemTempAlloc);
    dynamic_array<uint8_t> sortedFlags(kMemTempAlloc);
    // The flags are stored by original index, so both arrays go through the same permutation. An
    // order of {2, 0, 1} yields objects 2, 0, 1 with flags 2, 0, 1.
    for (const int32_t index : order)
    {
        sorted.push_back(objects[static_cast<size_t>(index)]);
        sortedFlags.push_back(flags[static_cast<size_t>(index)]);
    }

    const Vector4f fade = SetDeferredFrameValues(far, shadowDistance, pass);
    // Set both ways, because the context is shared and may arrive with the keyword on or off.
    if (hdr)
        pass.keywords.Enable(GetShaderKeywordMap().Create("VANTO_HDR_ON"));
    else
        pass.keywords.Disable(GetShaderKeywordMap().Create("VANTO_HDR_ON"));
    RenderTexture* cameraTarget = camera.GetCurrentTargetTexture();
    const ActiveLights* lights = results.activeLights;
    LayerStencilTable layers;
    BuildLayerStencilTable(layers, lights != nullptr ? ExcludedLightLayers(*lights) : 0u);
    const SharedLightmapSettingsData* lightmaps = nullptr;
    if (const LightmapSettings* settings = GetLightmapSettings())
        lightmaps = settings->AcquireSharedData();
    // Gives the acquired lightmap data back on every return path, so both geometry passes can use
    // it without releasing it themselves.
    struct LightmapRelease
    {
        const SharedLightmapSettingsData* data;
        ~LightmapRelease()
        {
            if (data != nullptr)
                const_cast<SharedLightmapSettingsData*>(data)->Release();
        }
    } lightmapRelease{lightmaps};

    // Normals and specular power, with the G-buffer's stencil layout.
    RenderTexture* normals = TakeLegacyTarget("Deferred NormalsSpec", -1, -1, kRTFormatARGB32, kNormalsSpecSlot, owner);
    SetActiveWithCameraDepth(normals, cameraTarget, device);
    const ColorRGBAf clearNormals(0.0f, 0.0f, 0.0f, 0.0f);
    // A camera that clears nothing keeps the depth and stencil already in its target, so just the
    // colour of the normals texture is cleared for it.
    device.Clear(camera.GetClearFlags() == Camera::kClearNothing ? kLegacyClearColor : kLegacyClearAll, &clearNormals,
                 1.0f, 0);
    SetRenderLoopView(context);
    SetWorldTransformSign(device, false);
    if (!RaiseRenderLoopEvent(context, kCameraEventBeforeGBuffer))
        return false;
    // Event callbacks can destroy shaders the lists still point to. Those pointers must be dropped
    // before the base pass looks into them.
    if (Shader::GetDestroyedCount() != shadersDestroyed)
    {
        ForgetDestroyedShaders(sorted);
        ForgetDestroyedShaders(forwardObjects);
    }
    DrawLegacyPasses(context, sorted, sortedFlags, &layers, ShaderLab::kLightModePrepassBase, lightmaps, classify, pass,
                     device);
    if (!RaiseRenderLoopEvent(context, kCameraEventAfterGBuffer))
        return false;
    ForgetDestroyedShaders(sorted);
    ForgetDestroyedShaders(forwardObjects);

    // The lights' camera depth.
    dynamic_array<RenderObjectData> based(kMemTempAlloc);
    // Depth is resolved from the objects this path draws; those with a negative sub-shader index
    // are left out.
    for (const RenderObjectData& object : sorted)
        if (object.subShaderIndex >= 0)
            based.push_back(object);
    RenderTexture* depthTexture =
        ResolveDeferredDepth(device, owner, context, based, cameraTarget, pass, outputs.depthTextureIsCopy);
    outputs.depthTexture = depthTexture;
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (caps.supportsDepthTextures && depthTexture != nullptr)
    {
        pass.properties.SetTexture(FastPropertyName("_CameraDepthTexture"), depthTexture);
        pass.properties.SetTexture(FastPropertyName("_LastCameraDepthTexture"), depthTexture);
    }

    // The light buffer: cleared to no light (white in the low range's exp2 encoding, black in the high range).
    const ColorRGBAf noLight = hdr ? ColorRGBAf(0.0f, 0.0f, 0.0f, 0.0f) : ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
    Material* material = GetBuiltinPassMaterial(kBuiltinLegacyDeferredLighting);
    RenderTexture* lightBuffer = nullptr;
    const bool anyLight = lights != nullptr && !lights->lights.empty();
    // There are three cases: a material and lights fill a real buffer, a material without lights
    // gets a small cleared one, and without the material the final pass reads a built-in texture.
    if (material != nullptr && anyLight)
    {
        lightBuffer = TakeLegacyTarget("Light Buffer", -1, -1, hdr ? device.GetDefaultHDRRTFormat() : kRTFormatARGB32,
                                       kLightBufferSlot, owner);
        SetActiveWithCameraDepth(lightBuffer, cameraTarget, device);
        // Clears colour alone, since the bound depth and stencil are the camera's and the lights
        // still need them.
        device.Clear(kLegacyClearColor, &noLight, 1.0f, 0);
        SetDeferredLightmapFade(fade);
        const DeferredLightsInput input{*material, lightBuffer, cameraTarget, normals, layers, hdr, true};
        if (!RenderDeferredLights(context, lightList, input, pass))
            return false;
    }
    else if (material != nullptr)
    {
        // No light drew: a small buffer of no light stands in.
        lightBuffer = TakeLegacyTarget("Fake Light Buffer", kFakeLightBufferSize, kFakeLightBufferSize, kRTFormatARGB32,
                                       kLightBufferSlot, owner);
        // Bound without the camera's depth, whose size would not match. The plain format also does
        // for high dynamic range, as the one colour written holds just zeros or ones.
        RenderTexture::SetActive(lightBuffer);
        device.Clear(kLegacyClearColor, &noLight, 1.0f, 0);
    }
    // The final pass takes the fade as the base pass did.
    SetDeferredLightmapFade(Vector4f(fade.x, fade.y, 1.0f, 1.0f));
    ForgetDestroyedShaders(sorted);
    ForgetDestroyedShaders(forwardObjects);

    // The final pass into the camera's target.
    SetWorldTransformSign(device, false);
    RenderTexture::SetActive(cameraTarget);
    CameraClearTarget(camera, false);
    static const FastPropertyName s_LightBuffer("_LightBuffer");
    if (lightBuffer != nullptr)
        pass.properties.SetTexture(s_LightBuffer, lightBuffer);
    else
        pass.properties.SetTexture(s_LightBuffer, hdr ? GetBuiltinTextures().GetBlackTexture()
                                                      : GetBuiltinTextures().GetWhiteTexture());
    // Set again so the final pass does not depend on the matrix the light drawing or the depth
    // resolve left behind.
    device.SetViewMatrix(context.worldToCamera);
    if (!RaiseRenderLoopEvent(context, kCameraEventBeforeFinalPass))
        return false;
    ForgetDestroyedShaders(sorted);
    // Uses the same sorted list as the base pass, but passes no layer table, so no stencil value
    // is written or tested by this call.
    DrawLegacyPasses(context, sorted, sortedFlags, nullptr, ShaderLab::kLightModePrepassFinal, lightmaps, classify,
                     pass, device);
    if (!RaiseRenderLoopEvent(context, kCameraEventAfterFinalPass))
        return false;

    // Costs another draw of the objects, so it runs just for a camera that asks for this texture.
    if ((camera.GetDepthTextureMode() & Camera::kDepthTextureDepthNormals) != 0)
    {
        ForgetDestroyedShaders(sorted);
        outputs.depthNormalsTexture = RenderLegacyDepthNormals(owner, context, sorted, pass, device);
    }
    FinishDeferredLoop(camera, cameraTarget, context, forwardObjects, device);
    return true;
}
