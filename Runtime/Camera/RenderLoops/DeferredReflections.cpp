/*
 * Fills a temporary reflections buffer for a deferred camera and then blends it into the light
 * target. The buffer gets the default cube as its base layer, and the sorted probe boxes are mixed
 * over it, each drawn as a full-view quad or as a scaled cube with optional stencil marking. Both
 * steps bind the camera's depth surface and share one material, whose blend factors are rewritten
 * before each kind of draw. Filling has to come first; when it leaves the buffer null, composing
 * does nothing.
 */
#include "Runtime/Camera/RenderLoops/DeferredReflections.h"

#include <algorithm>
#include <limits>

#include "Runtime/Camera/BuiltinPassShaders.h"
#include "Runtime/Camera/RenderLoops/DeferredLightRules.h"
#include "Runtime/Camera/RenderLoops/DeferredShadingLoop.h"
#include "Runtime/Camera/RenderLoops/RenderNodeBatcher.h"
#include "Runtime/Camera/RenderLoops/RenderNodeShadingInputs.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Strings/Format.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/Camera.h"
#include "Runtime/Graphics/DeviceMatrices.h"
#include "Runtime/Graphics/ImmediateDraw.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/ReflectionProbeManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/RenderTexturePool.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Resources/BuiltinResourceManager.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPassContext.h"

namespace
{
constexpr int kReflectionsSlot = 14;
constexpr int kReflectionsFormat2101010 = 8;
constexpr uint32_t kReflectionsClearColor = 1;
// Relies on the second probe's vectors following the first's at a stride of four indices;
// reordering the builtin vectors would send the blend distance to another parameter.
constexpr int kBuiltinVectorSpecCube1ProbePosition = kBuiltinVectorSpecCube0ProbePosition + 4;

const FastPropertyName& SrcBlendName()
{
    static const FastPropertyName s_Name("_SrcBlend");
    return s_Name;
}
const FastPropertyName& DstBlendName()
{
    static const FastPropertyName s_Name("_DstBlend");
    return s_Name;
}
const FastPropertyName& LightAsQuadName()
{
    static const FastPropertyName s_Name("_LightAsQuad");
    return s_Name;
}

// One probe as this pass draws it.
struct ProbeDraw
{
    Vector3f center;
    Vector3f extents;
    Vector3f position;
    Vector4f decode;
    int32_t texture = 0;
    int32_t importance = 0;
    float blendDistance = 0.0f;
    float boxProjection = 0.0f;
};

// Joins each probe record to the bounds and cube data stored under its index, and leaves the list
// in draw order. The order matters because the probes are alpha blended one after another, so a
// later probe covers an earlier one.
void CollectProbes(const ReflectionProbeManager& manager, dynamic_array<ProbeDraw>& probes)
{
    const dynamic_array<AABB>& bounds = manager.GetCubeProbeBounds();
    const dynamic_array<CubeProbeData>& data = manager.GetCubeProbeData();
    for (const ReflectionProbeRecord* record : manager.GetProbes())
    {
        // Both arrays are read by the record's index below, so an index outside either of them
        // drops the probe.
        if (record == nullptr || record->type != ReflectionProbeRecord::kTypeCube || record->index < 0 ||
            static_cast<size_t>(record->index) >= bounds.size() || static_cast<size_t>(record->index) >= data.size())
            continue;
        const AABB& box = bounds[static_cast<size_t>(record->index)];
        const CubeProbeData& cube = data[static_cast<size_t>(record->index)];
        ProbeDraw probe;
        probe.center = box.m_Center;
        probe.extents = box.m_Extent;
        probe.position = cube.position;
        probe.decode = cube.decode;
        // An unknown mode is reported by the manager and shows no texture.
        const bool knownMode = record->mode == ReflectionProbeRecord::kModeBaked ||
                               record->mode == ReflectionProbeRecord::kModeRealtime ||
                               record->mode == ReflectionProbeRecord::kModeCustom;
        probe.texture = knownMode ? cube.texture : 0;
        if (!knownMode)
            manager.GetProbeTexture(*record);
        probe.importance = cube.importance;
        probe.blendDistance = record->blendDistance;
        probe.boxProjection = cube.boxProjection;
        probes.push_back(probe);
    }
    // The sort is not stable, so probes that tie in both importance and size may come out in any
    // order.
    std::sort(probes.begin(), probes.end(),
              [](const ProbeDraw& a, const ProbeDraw& b) {
                  return ProbeDrawsBefore(a.importance, SqrMagnitude(a.extents), b.importance, SqrMagnitude(b.extents));
              });
}

// Loads one probe into the first probe's shader parameters. The blend distance travels in w of the
// second probe's position, so that vector is overwritten on each call.
void SetProbeValues(GfxDevice& device, int32_t texture, const Vector4f& decode, const Vector4f& boxMin,
                    const Vector4f& boxMax, const Vector4f& position, float blendDistance)
{
    device.SetBuiltinTexture(kBuiltinTextureSpecCube0, static_cast<TextureID>(texture), kTexDimCube);
    device.SetBuiltinVector(kBuiltinVectorSpecCube0HDR, decode);
    device.SetBuiltinVector(kBuiltinVectorSpecCube0BoxMin, boxMin);
    device.SetBuiltinVector(kBuiltinVectorSpecCube0BoxMax, boxMax);
    device.SetBuiltinVector(kBuiltinVectorSpecCube0ProbePosition, position);
    device.SetBuiltinVector(kBuiltinVectorSpecCube1ProbePosition, Vector4f(0.0f, 0.0f, 0.0f, blendDistance));
}

// Null when there is no resource manager or the resource is not a mesh. The caller then skips the
// box draws, while the sky and the probes drawn as a quad still appear.
Mesh* FindProbeVolumeMesh()
{
    BuiltinResourceManager* resources = GetBuiltinResourceManager();
    Object* mesh = resources != nullptr ? resources->GetResource(&TypeOf::Mesh, "Cube.fbx") : nullptr;
    return mesh != nullptr && mesh->IsDerivedFrom(&TypeOf::Mesh) ? static_cast<Mesh*>(mesh) : nullptr;
}

// Replaces the device's projection with an orthographic one, so callers save the view and
// projection matrices first and put them back after.
void DrawFullScreenQuad(GfxDevice& device, const Camera& camera)
{
    static const float s_Whole[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    SetupOrthoProjection(device, 0.0f, camera.GetProjectionFar());
    DrawCameraQuad(camera, s_Whole, kDeferredQuadDepthFactor * camera.GetProjectionNear());
}

Material* StencilWriteMaterial()
{
    static int32_t s_Material = 0;
    const ScriptMapper* mapper = GetScriptMapper();
    Shader* shader = mapper != nullptr ? mapper->FindShader(EngineString("Hidden/Internal-StencilWrite")) : nullptr;
    if (shader == nullptr)
        shader = Shader::GetDefault();
    return shader != nullptr ? UpdateBuiltinPassMaterial(shader, s_Material, 1) : nullptr;
}

// Source factor one and destination factor zero make a draw replace what is there. Every target
// slot is filled, so the state also holds when several targets are bound.
BlendStateDesc AllTargetsBlendOff()
{
    BlendStateDesc desc;
    for (int i = 0; i < kMaxSupportedRenderTargets; ++i)
    {
        desc.rt[i].srcBlend = desc.rt[i].srcBlendAlpha = 1;
        desc.rt[i].destBlend = desc.rt[i].destBlendAlpha = 0;
        desc.rt[i].writeMask = kColorWriteAll;
    }
    return desc;
}
} // namespace

int DeferredReflectionsFormat(bool hdr, bool halfSupported, bool format2101010Supported)
{
    if (hdr && halfSupported)
        return kRTFormatARGBHalf;
    return format2101010Supported ? kReflectionsFormat2101010 : kRTFormatARGB32;
}

// The states are set after SetPass so that they replace those the pass brings. They are set even
// when no material was found, so EndVolumeStencilMark has to follow every call, whatever the
// returned channels are.
const uint32_t* BeginVolumeStencilMark(GfxDevice& device, ShaderPassContext& pass, uint8_t compareValue, int reference)
{
    Material* material = StencilWriteMaterial();
    const uint32_t* channels = material != nullptr ? material->SetPass(0, pass, 0) : nullptr;
    BlendStateDesc blend = AllTargetsBlendOff();
    blend.rt[0].writeMask = 0;
    device.SetBlendState(device.CreateBlendState(blend));
    const VolumeMarkState mark = MakeVolumeMarkState(compareValue, reference);
    device.SetRasterState(device.CreateRasterState(mark.raster));
    device.SetDepthState(device.CreateDepthState(mark.depth));
    device.SetStencilState(device.CreateStencilState(mark.stencil), mark.stencilRef);
    return channels;
}

void EndVolumeStencilMark(GfxDevice& device)
{
    device.SetBlendState(device.CreateBlendState(AllTargetsBlendOff()));
}

// The result tells whether the camera still exists, not whether anything was drawn: a missing
// camera or a failed allocation also answers true, with the buffer null.
bool RenderDeferredReflections(RenderLoop& loop, RenderLoopContext& context, RenderTexture* cameraTarget,
                               Material& material, ShaderPassContext& pass, RenderTexture*& buffer)
{
    buffer = nullptr;
    if (context.camera == nullptr)
        return true;
    Camera& camera = *context.camera;
    GfxDevice& device = GetGfxDevice();
    const GraphicsCaps& caps = GetGraphicsCaps();
    const int format =
        DeferredReflectionsFormat(camera.GetHDRInUse(), caps.supportsRenderTextureFormat[kRTFormatARGBHalf],
                                  caps.supportsRenderTextureFormat[kReflectionsFormat2101010]);
    RenderTexture* texture = GetRenderTexturePool().GetTemporary(-1, -1, 0, format, 0, 0, 0, 1);
    if (texture == nullptr)
    {
        ErrorString(Format("Failed to create RenderTexture with format %d", format).c_str());
        return true;
    }
    texture->SetName("Deferred Reflections");
    texture->SetFilterMode(0);
    texture->Create(nullptr, nullptr);
    SetRenderLoopTarget(loop, kReflectionsSlot, texture);
    buffer = texture;
    RenderSurfaceBase* color = texture->GetColorSurface();
    // The camera's own depth surface is bound with the new buffer, so the probe boxes can be
    // tested against the depth and stencil the G-buffer left. That is also why only colour is
    // cleared.
    RenderSurfaceBase* depth =
        cameraTarget != nullptr ? cameraTarget->GetDepthSurface() : device.GetBackBufferDepthSurface();
    RenderTexture::SetActiveSurfaces(1, &color, depth, &buffer, 0, -1, 0, 0);
    const ColorRGBAf clear(0.0f, 0.0f, 0.0f, 0.0f);
    device.Clear(kReflectionsClearColor, &clear, 1.0f, 0);
    SetWorldTransformSign(device, false);

    if (!RaiseRenderLoopEvent(context, kCameraEventBeforeReflections))
        return false;

    StencilStateDesc disabledDesc;
    disabledDesc.readMask = disabledDesc.writeMask = 0xFF;
    disabledDesc.stencilFuncFront = disabledDesc.stencilFuncBack = kFuncAlways;
    const DeviceStencilState* disabled = device.CreateStencilState(disabledDesc);
    DepthStateDesc alwaysDesc;
    alwaysDesc.depthWrite = 0;
    alwaysDesc.depthFunc = kFuncAlways;
    const DeviceDepthState* always = device.CreateDepthState(alwaysDesc);
    device.SetStencilState(disabled, 0);
    Mesh* cube = FindProbeVolumeMesh();
    const Matrix4x4f& view = context.worldToCamera;
    // The camera looks along negative z, so the negated third row of the view matrix is its
    // forward direction in world space. It is normalized to make the later dot product a distance;
    // a near-zero row gives a zero vector, and every probe is then classified at depth 0.
    Vector3f forward(-view.Get(2, 0), -view.Get(2, 1), -view.Get(2, 2));
    const float length = Magnitude(forward);
    forward = length > 0.00001f ? forward / length : Vector3f::zero;
    const Vector3f eye = camera.GetPosition();
    const float nearPlane = camera.GetProjectionNear();
    const float farPlane = camera.GetProjectionFar();
    const Matrix4x4f savedWorld = device.GetWorldMatrix();

    // The sky's reflection under every probe: the default cube over the whole view.
    const ReflectionProbeManager* manager = GetReflectionProbeManagerPtr();
    const TextureID black = GetBuiltinTextures().GetBlackCubeTextureID();
    const ReflectionProbeSample* sky = manager != nullptr ? &manager->GetDefaultBlend().samples[0] : nullptr;
    const TextureID skyTexture = sky != nullptr ? static_cast<TextureID>(sky->texture) : black;
    const float infinity = std::numeric_limits<float>::infinity();
    // The sky has no bounds, so its box runs from minus to plus infinity, and w of its position,
    // where the probes put their box projection value, is 0.
    SetProbeValues(device, static_cast<int32_t>(skyTexture), sky != nullptr ? sky->decode : Vector4f(0, 0, 0, 0),
                   Vector4f(-infinity, -infinity, -infinity, 1.0f), Vector4f(infinity, infinity, infinity, 1.0f),
                   Vector4f(0.0f, 0.0f, 0.0f, 0.0f), 1.0f);
    {
        // The reflections read the ambient the objects were lit with.
        BuiltinPropertySetter ambient(device);
        SetAmbientSH(ambient, SceneAmbientProbe().m_Coefficients);
        ambient.Flush();
    }
    // One and zero overwrite: the sky is the base layer and has nothing below it to blend with.
    material.SetFloat(SrcBlendName(), kDeferredBlendOne);
    material.SetFloat(DstBlendName(), kDeferredBlendZero);
    pass.properties.SetFloat(LightAsQuadName(), 0, 1.0f);
    if (skyTexture != black && skyTexture != 0)
    {
        const Matrix4x4f savedView = device.GetViewMatrix();
        const Matrix4x4f savedProjection = device.GetProjectionMatrix();
        material.SetPass(0, pass, 0);
        // Set after SetPass to override the pass's own depth state: the quad has to cover the view
        // whatever depth the G-buffer holds.
        device.SetDepthState(always);
        DrawFullScreenQuad(device, camera);
        device.SetProjectionMatrix(savedProjection);
        device.SetViewMatrix(savedView);
    }

    dynamic_array<ProbeDraw> probes(kMemTempAlloc);
    if (manager != nullptr)
        CollectProbes(*manager, probes);
    // From here on each probe is mixed by its alpha over what the buffer holds: at alpha 0.25 it
    // contributes a quarter and the layers below three quarters.
    material.SetFloat(SrcBlendName(), kDeferredBlendSrcAlpha);
    material.SetFloat(DstBlendName(), kDeferredBlendOneMinusSrcAlpha);
    for (const ProbeDraw& probe : probes)
    {
        const float b = probe.blendDistance;
        // The drawn volume is the box grown by the blend distance on each side, while the box sent
        // to the shader stays ungrown. The factor 2 turns half sizes into edge lengths: extents
        // (4, 2, 3) with a blend distance of 1 give h = (5, 3, 4) and a cube scaled to (10, 6, 8).
        const Vector3f h = probe.extents + Vector3f(b, b, b);
        Matrix4x4f volume;
        volume.SetTranslate(probe.center);
        Matrix4x4f scale;
        scale.SetScale(h * 2.0f);
        volume *= scale;
        const Vector3f low = probe.center - probe.extents;
        const Vector3f high = probe.center + probe.extents;
        SetProbeValues(device, probe.texture, probe.decode, Vector4f(low.x, low.y, low.z, 1.0f),
                       Vector4f(high.x, high.y, high.z, 1.0f),
                       Vector4f(probe.position.x, probe.position.y, probe.position.z, probe.boxProjection),
                       ProbeShaderBlendDistance(b));
        const Matrix4x4f savedView = device.GetViewMatrix();
        const Matrix4x4f savedProjection = device.GetProjectionMatrix();
        // The choice rests on the centre's distance along the view direction and the radius of the
        // sphere around the grown box, for example 3 for h = (2, 1, 2), against both clip planes.
        const ProbeVolumeCase volumeCase =
            ClassifyProbeVolume(Dot(probe.center - eye, forward), Magnitude(h), nearPlane, farPlane);
        if (volumeCase == ProbeVolumeCase::kQuad)
        {
            pass.properties.SetFloat(LightAsQuadName(), 0, 1.0f);
            material.SetPass(0, pass, 0);
            DrawFullScreenQuad(device, camera);
        }
        else if (cube != nullptr)
        {
            pass.properties.SetFloat(LightAsQuadName(), 0, 0.0f);
            if (volumeCase == ProbeVolumeCase::kMarked)
            {
                // The same cube is drawn twice: this first draw changes only the stencil, and the
                // second shades through the stencil test of MakeProbePassState. Colour writes must
                // be back on before the second.
                const uint32_t* channels = BeginVolumeStencilMark(device, pass, 0, kGBufferStencilObject);
                if (channels != nullptr)
                    Graphics::DrawMeshNow(channels, *cube, volume, -1);
                EndVolumeStencilMark(device);
            }
            const uint32_t* channels = material.SetPass(0, pass, 0);
            const DeferredLightPassState state = MakeProbePassState(volumeCase);
            // Only the inside case replaces the raster and depth states; other cases keep the ones
            // SetPass left. The stencil state is set for each case.
            if (volumeCase == ProbeVolumeCase::kInside)
            {
                device.SetRasterState(device.CreateRasterState(state.raster));
                device.SetDepthState(device.CreateDepthState(state.depth));
            }
            device.SetStencilState(device.CreateStencilState(state.stencil), state.stencilRef);
            if (channels != nullptr)
                Graphics::DrawMeshNow(channels, *cube, volume, -1);
        }
        device.SetProjectionMatrix(savedProjection);
        device.SetViewMatrix(savedView);
    }
    device.SetWorldMatrix(savedWorld);
    device.SetStencilState(disabled, 0);
    return RaiseRenderLoopEvent(context, kCameraEventAfterReflections);
}

// Leaves the light target as it is without a buffer or a second material pass. The blend factors
// have to be set again because the probe loop left alpha blending in the shared material. In low
// range the factors are destination colour and zero, so the result is source times destination:
// 0.8 over 0.5 gives 0.4.
void ComposeDeferredReflections(const Camera& camera, RenderTexture* buffer, RenderTexture* lightTarget,
                                RenderTexture* cameraTarget, Material& material, ShaderPassContext& pass, bool hdr)
{
    const Shader* shader = material.GetShader();
    if (buffer == nullptr || shader == nullptr || material.GetPassCount() < 2)
        return;
    GfxDevice& device = GetGfxDevice();
    material.SetFloat(SrcBlendName(), hdr ? kDeferredBlendOne : kDeferredBlendDstColor);
    material.SetFloat(DstBlendName(), hdr ? kDeferredBlendOne : kDeferredBlendZero);
    static const FastPropertyName s_Reflections("_CameraReflectionsTexture");
    pass.properties.SetTexture(s_Reflections, buffer);
    pass.properties.SetFloat(LightAsQuadName(), 0, 1.0f);
    RenderSurfaceBase* color = lightTarget != nullptr ? lightTarget->GetColorSurface() : nullptr;
    RenderSurfaceBase* depth =
        cameraTarget != nullptr ? cameraTarget->GetDepthSurface() : device.GetBackBufferDepthSurface();
    RenderTexture::SetActiveSurfaces(1, &color, depth, &lightTarget, 0, -1, 0, 0);
    const Matrix4x4f savedView = device.GetViewMatrix();
    const Matrix4x4f savedProjection = device.GetProjectionMatrix();
    material.SetPass(1, pass, 0);
    DrawFullScreenQuad(device, camera);
    device.SetProjectionMatrix(savedProjection);
    device.SetViewMatrix(savedView);
}
