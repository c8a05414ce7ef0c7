#include "Runtime/Camera/RenderLoops/DeferredLights.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <iterator>

#include "Runtime/Camera/ForwardLights.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightCulling.h"
#include "Runtime/Camera/RenderLoops/DeferredReflections.h"
#include "Runtime/Camera/RenderLoops/DeferredShadingLoop.h"
#include "Runtime/Camera/RenderLoops/ForwardShadows.h"
#include "Runtime/Camera/RenderLoops/RenderNodeBatcher.h"
#include "Runtime/Camera/SavedRenderTarget.h"
#include "Runtime/Camera/ScreenSpaceShadowMask.h"
#include "Runtime/Camera/ShadowMapCache.h"
#include "Runtime/Camera/ShadowMapJobHeader.h"
#include "Runtime/Camera/ShadowMapRendering.h"
#include "Runtime/Camera/ShadowMapSetup.h"
#include "Runtime/Camera/ShadowSupport.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/ShaderPropertySheet.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/Camera.h"
#include "Runtime/Graphics/CullResults.h"
#include "Runtime/Graphics/DeviceMatrices.h"
#include "Runtime/Graphics/ImmediateDraw.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/RenderTexturePool.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Resources/BuiltinResourceManager.h"
#include "Runtime/Settings/BuildSettings.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/ShaderPassContext.h"

namespace
{

// The light volumes' meshes, found once by name and kept as instance identifiers.
struct DeferredVolumeMeshSet
{
    const char* names[3] = {"icosahedron.fbx", "icosphere.fbx", "pyramid.fbx"};
    int32_t ids[3] = {};
};

DeferredVolumeMeshSet& DeferredVolumeMeshes()
{
    static DeferredVolumeMeshSet s_Meshes;
    return s_Meshes;
}

void LoadLightDeferredVolumeMeshes()
{
    DeferredVolumeMeshSet& meshes = DeferredVolumeMeshes();
    BuiltinResourceManager* resources = GetBuiltinResourceManager();
    for (int i = 0; i < 3; ++i)
    {
        if (meshes.ids[i] != 0 && FindObjectInRegistry(meshes.ids[i]) != nullptr)
            continue;
        Object* mesh = resources != nullptr ? resources->GetResource(&TypeOf::Mesh, meshes.names[i]) : nullptr;
        meshes.ids[i] = mesh != nullptr ? mesh->GetInstanceID() : 0;
    }
}

Mesh* DeferredVolumeMesh(LightVolumeShape shape)
{
    const int index = shape == LightVolumeShape::kCoarseSphere ? 0 : (shape == LightVolumeShape::kFineSphere ? 1 : 2);
    const int32_t id = DeferredVolumeMeshes().ids[index];
    Object* object = id != 0 ? FindObjectInRegistry(id) : nullptr;
    return object != nullptr && object->IsDerivedFrom(&TypeOf::Mesh) ? static_cast<Mesh*>(object) : nullptr;
}

int DeferredBuiltinSlot(const char* name, bool matrix)
{
    const int count = matrix ? kBuiltinMatrixCount : kBuiltinVectorCount;
    for (int i = 0; i < count; ++i)
        if (std::strcmp(matrix ? GetBuiltinMatrixParamName(i) : GetBuiltinVectorParamName(i), name) == 0)
            return i;
    return -1;
}

Matrix4x4f DeferredWorldToLight(const SharedLightData& light)
{
    Matrix4x4f result = light.m_WorldToLight;
    if (light.m_Type == kLightDirectional)
    {
        const float invSize = light.m_CookieSize != 0.0f ? 1.0f / light.m_CookieSize : 0.0f;
        Matrix4x4f scale;
        scale.SetScale(Vector3f(invSize, invSize, 0.0f));
        result.SetTranslate(Vector3f(0.5f, 0.5f, 0.0f));
        result *= scale;
        result *= light.m_WorldToLight;
    }
    else if (light.m_Type == kLightSpot)
    {
        Matrix4x4f scale;
        scale.SetScale(Vector3f(-0.5f, -0.5f, 1.0f));
        Matrix4x4f projection;
        projection.SetPerspectiveCotan(light.m_CotanHalfSpotAngle, 0.0f, light.m_Range);
        result.SetTranslate(Vector3f(0.5f, 0.5f, 0.0f));
        result *= scale;
        result *= projection;
        result *= light.m_WorldToLight;
    }
    return result;
}

// The light's shadow type here: a build without local lights' shadows leaves only directional lights shadowed.
int DeferredShadowType(const SharedLightData& light)
{
    const BuildSettings* build = GetBuildSettingsPtr();
    if (light.m_Type != kLightDirectional && build != nullptr && !build->hasLocalLightShadows)
        return 0;
    return light.m_Shadows.m_Type;
}

void DrawLightVolume(const Camera& camera, const ActiveLight& light, LightVolumeShape shape, const uint32_t* channels)
{
    const SharedLightData& data = *light.lightData;
    const float r = data.m_Range;
    if (shape == LightVolumeShape::kQuad)
    {
        DrawCameraQuad(camera, light.screenRects[0], kDeferredQuadDepthFactor * camera.GetProjectionNear());
        return;
    }
    Mesh* mesh = DeferredVolumeMesh(shape);
    // A missing volume mesh draws nothing.
    if (mesh == nullptr || channels == nullptr)
        return;
    Matrix4x4f matrix;
    if (shape == LightVolumeShape::kPyramid)
    {
        const float cot = data.m_CotanHalfSpotAngle;
        Matrix4x4f scale;
        scale.SetScale(Vector3f(r / cot, r / cot, r));
        matrix = data.m_LightToWorld;
        matrix *= scale;
    }
    else
    {
        Matrix4x4f scale;
        scale.SetScale(Vector3f(r, r, r));
        matrix.SetTranslate(data.GetWorldPosition());
        matrix *= scale;
    }
    Graphics::DrawMeshNow(channels, *mesh, matrix, -1);
}

// The sun's map resolved on screen from the camera depth by the screen-space collector (as the forward
// receivers get it). The collector gives the map back to the pool; the mask (null without a collector) is the
// caller's.
RenderTexture* CollectDeferredScreenSpaceShadows(RenderLoopContext& context, SharedLightData& light,
                                                 const CachedShadowMap& map, ShaderPassContext& pass)
{
    const QualitySettings& quality = *GetQualitySettingsPtr();
    const int projection = quality.GetCurrent().shadowProjection;
    Camera& camera = *context.camera;
    const float far = camera.GetProjectionFar();
    const float distance = std::min(quality.GetShadowDistance(), far);
    static const int s_WorldToShadow0 = DeferredBuiltinSlot("vanto_WorldToShadow0", true);
    static const int s_LightShadowData = DeferredBuiltinSlot("_LightShadowData", false);
    GfxDevice& device = GetGfxDevice();
    SetCascadedShadowShaderParams(map.matrices, map.cascadeCount, map.splitDistances, map.values, pass);
    SetShadowKeywords(pass, kLightDirectional, light.m_Shadows.m_Type, projection, false, SoftShadowsAllowed());
    if (s_WorldToShadow0 >= 0)
        device.SetBuiltinMatrix(s_WorldToShadow0, map.matrices[0]);
    if (s_LightShadowData >= 0)
        device.SetBuiltinVector(s_LightShadowData,
                                CalculateShadowFadeParameters(far, light.m_Shadows.m_Strength, distance, distance));
    // The collector draws in its own orthographic space; a light sampling the map afterwards needs the camera's.
    const Matrix4x4f view = device.GetViewMatrix();
    const Matrix4x4f viewProjection = device.GetProjectionMatrix();
    RenderTexture* mask =
        RenderScreenSpaceShadowMask(camera, light, map.shadowMap, light.m_Shadows.m_Type, projection == 1, pass);
    device.SetProjectionMatrix(viewProjection);
    device.SetViewMatrix(view);
    SetCameraWorldClipPlanes(device);
    ClearShadowKeywords(pass);
    SetLightTypeKeyword(pass, light);
    return mask;
}

// Draws a light's prepared map now. The map's own target, viewport and matrices give way to the camera's again.
CachedShadowMap DrawDeferredShadowMap(ShadowMapJobHeader& job, ShaderPassContext& pass)
{
    GfxDevice& device = GetGfxDevice();
    const SavedRenderTarget saved(device);
    const Matrix4x4f view = device.GetViewMatrix();
    const Matrix4x4f projection = device.GetProjectionMatrix();
    CachedShadowMap drawn;
    drawn.shadowMap = RenderShadowMap(job, pass);
    for (int k = 0; k < kMaxShadowCascades; ++k)
    {
        drawn.matrices[k] = job.worldToShadow[k];
        drawn.values[k] = job.splitSpheres[k];
    }
    std::copy(std::begin(job.splitDistances), std::end(job.splitDistances), drawn.splitDistances);
    drawn.cascadeCount = job.cascadeCount;
    saved.Restore();
    device.SetProjectionMatrix(projection);
    device.SetViewMatrix(view);
    SetCameraWorldClipPlanes(device);
    SetWorldTransformSign(device, false);
    return drawn;
}

// The map a light is shadowed with this render: the camera's cached one, else the one drawn now from its job. A map
// drawn now stays in the cache when forward objects will sample it (a directional light's only where the tier
// resolves cascades on screen) or when the camera renders in stereo (the other eye takes it from there), else it is
// the light's own (`owned`) and goes back after the light is drawn. The sun's map on such a tier, or drawn now on
// any tier, becomes its screen-space mask, in the cache or owned alike; in stereo each eye collects its own mask into
// `stereoMask` (the caller's to give back) and the map stays as it is for the other eye.
const CachedShadowMap* TakeDeferredShadowMap(RenderLoopContext& context, const DeferredLightList::Entry& entry,
                                             bool forwardReceivers, CachedShadowMap& owned, RenderTexture*& stereoMask,
                                             ShaderPassContext& pass)
{
    SharedLightData& data = *entry.light->lightData;
    ShadowMapCache* cache = context.shadowCache;
    Camera& camera = *context.camera;
    const bool stereo = camera.IsRenderingStereo();
    const bool screenSpace = data.m_Type == kLightDirectional && ForwardScreenSpaceShadowsWanted();
    const CachedShadowMap* cached = cache != nullptr ? cache->Find(data.m_Owner) : nullptr;
    const bool drawNow = cached == nullptr && entry.shadowJob != nullptr;
    if (drawNow)
    {
        // The casters draw with the light's keywords: a point light's cube map holds distances, not depths.
        SetShadowKeywords(pass, data.m_Type, data.m_Shadows.m_Type,
                          GetQualitySettingsPtr()->GetCurrent().shadowProjection, false, SoftShadowsAllowed());
        // Both eyes share the map: it is fitted and drawn as the cull saw the scene, not as the current eye does.
        const bool mono = stereo && context.cullResults != nullptr;
        const CameraMatrixState eyeMatrices = mono ? camera.GetMatrixState() : CameraMatrixState();
        if (mono)
        {
            camera.SetWorldToCameraMatrix(context.cullResults->renderingParams.worldToCamera);
            camera.SetProjectionMatrix(context.cullResults->renderingParams.projection);
        }
        CachedShadowMap drawn = DrawDeferredShadowMap(*entry.shadowJob, pass);
        if (mono)
            camera.SetMatrixState(eyeMatrices);
        ClearShadowKeywords(pass);
        SetLightTypeKeyword(pass, data);
        if (drawn.shadowMap == nullptr)
            return nullptr;
        const bool keep = stereo || (forwardReceivers && (data.m_Type != kLightDirectional || screenSpace));
        if (keep && cache != nullptr && cache->Insert(data.m_Owner, drawn))
            cached = cache->Find(data.m_Owner);
        else
        {
            owned = drawn;
            cached = &owned;
        }
    }
    // The sun's map is resolved on screen where the tier does so, and also whenever it was drawn now or the camera
    // renders in stereo: the light then samples the mask, whatever the tier.
    const bool collect = data.m_Type == kLightDirectional && (screenSpace || drawNow || stereo);
    if (cached == nullptr || cached->shadowMap == nullptr || cached->screenSpaceMask || !collect)
        return cached;
    if (stereo)
    {
        // The collector keeps the map only while the device still shows the eyes; a device gone mid-render would
        // have it give back the map the cache still holds, so the light then samples the map itself.
        if (camera.IsStereoEnabled())
            stereoMask = CollectDeferredScreenSpaceShadows(context, data, *cached, pass);
        return cached;
    }
    RenderTexture* mask = CollectDeferredScreenSpaceShadows(context, data, *cached, pass);
    if (cached == &owned)
    {
        owned.shadowMap = mask;
        owned.screenSpaceMask = mask != nullptr;
        return &owned;
    }
    // The map went back to the pool: the cache must not hand it back a second time.
    cache->ReplaceMap(data.m_Owner, mask, mask != nullptr);
    return cache->Find(data.m_Owner);
}

// "_ShadowOffsets0-3": the four diagonal half-texel steps of a map's soft-shadow taps.
void SetDeferredShadowOffsets(GfxDevice& device, const RenderTexture& map)
{
    static const int s_ShadowOffsets0 = DeferredBuiltinSlot("_ShadowOffsets0", false);
    if (s_ShadowOffsets0 < 0)
        return;
    const float u = map.GetWidth() > 0 ? 0.5f / float(map.GetWidth()) : 0.0f;
    const float v = map.GetHeight() > 0 ? 0.5f / float(map.GetHeight()) : 0.0f;
    const Vector4f offsets[4] = {{-u, -v, 0, 0}, {u, -v, 0, 0}, {-u, v, 0, 0}, {u, v, 0, 0}};
    for (int i = 0; i < 4; ++i)
        device.SetBuiltinVector(s_ShadowOffsets0 + i, offsets[i]);
}

// The mark step: the light's volume, both faces and no colour, inverts bit 4 behind the surfaces inside it.
void MarkLightVolume(GfxDevice& device, const Camera& camera, const ActiveLight& light, LightVolumeShape shape,
                     ShaderPassContext& pass, uint8_t layerMask)
{
    const uint32_t* channels =
        BeginVolumeStencilMark(device, pass, layerMask, kGBufferStencilObject | kGBufferStencilNotLightmapped);
    DrawLightVolume(camera, light, shape, channels);
    EndVolumeStencilMark(device);
}

void RenderDeferredLight(RenderLoopContext& context, const DeferredLightList::Entry& entry, bool forwardReceivers,
                         const DeferredLightsInput& input, ShaderPassContext& pass)
{
    GfxDevice& device = GetGfxDevice();
    Camera& camera = *context.camera;
    const ActiveLight& light = *entry.light;
    const SharedLightData& data = *light.lightData;
    const int mode = DeferredLightPassMode(data.m_Type, data.m_BakedIndex, data.m_Lightmapping);
    ClearShadowKeywords(pass);
    SetLightTypeKeyword(pass, data);
    // Hard shadows from the light's map: directional and spot lights' depth map (one matrix), a point light's cube
    // map of distances, or the sun's map resolved on screen.
    const QualitySettings* quality = GetQualitySettingsPtr();
    const bool shadowsOn = quality != nullptr && quality->GetCurrent().shadows != 0 && DeferredShadowType(data) != 0;
    CachedShadowMap owned;
    RenderTexture* stereoMask = nullptr;
    const CachedShadowMap* cached =
        shadowsOn ? TakeDeferredShadowMap(context, entry, forwardReceivers, owned, stereoMask, pass) : nullptr;
    if (stereoMask != nullptr || (cached != nullptr && cached->shadowMap != nullptr && cached->screenSpaceMask))
    {
        static const FastPropertyName s_ShadowMapTexture("_ShadowMapTexture");
        pass.keywords.Enable(kShaderKeywordShadowsScreen);
        pass.properties.SetTexture(s_ShadowMapTexture, stereoMask != nullptr ? stereoMask : cached->shadowMap);
    }
    else if (cached != nullptr && cached->shadowMap != nullptr && data.m_Type == kLightPoint)
    {
        static const int s_LightPositionRange = DeferredBuiltinSlot("_LightPositionRange", false);
        static const FastPropertyName s_ShadowMapTexture("_ShadowMapTexture");
        pass.keywords.Enable(kShaderKeywordShadowsCube);
        const Vector3f position = data.GetWorldPosition();
        if (s_LightPositionRange >= 0)
            device.SetBuiltinVector(s_LightPositionRange, Vector4f(position.x, position.y, position.z,
                                                                   data.m_Range != 0.0f ? 1.0f / data.m_Range : 0.0f));
        pass.properties.SetTexture(s_ShadowMapTexture, cached->shadowMap);
    }
    else if (cached != nullptr && cached->shadowMap != nullptr &&
             (data.m_Type == kLightDirectional || data.m_Type == kLightSpot))
    {
        static const int s_WorldToShadow0 = DeferredBuiltinSlot("vanto_WorldToShadow0", true);
        static const FastPropertyName s_ShadowMapTexture("_ShadowMapTexture");
        pass.keywords.Enable(kShaderKeywordShadowsDepth);
        // Soft shadows average four taps half a texel around the shadow coordinate (where the quality level allows
        // them).
        if (data.m_Shadows.m_Type == 2 && SoftShadowsAllowed())
            pass.keywords.Enable(kShaderKeywordShadowsSoft);
        SetDeferredShadowOffsets(device, *cached->shadowMap);
        if (s_WorldToShadow0 >= 0)
            device.SetBuiltinMatrix(s_WorldToShadow0, cached->matrices[0]);
        pass.properties.SetTexture(s_ShadowMapTexture, cached->shadowMap);
    }

    static const int s_WorldToLight = DeferredBuiltinSlot("vanto_WorldToLight", true);
    if (s_WorldToLight >= 0 && data.m_Type != kLightArea)
        device.SetBuiltinMatrix(s_WorldToLight, DeferredWorldToLight(data));
    const LightVolumeShape shape =
        ChooseLightVolume(data.m_Type, light.crossesNearPlane, light.crossesFarPlane, light.screenRects[0][3]);
    const bool quad = shape == LightVolumeShape::kQuad;
    static const FastPropertyName s_LightAsQuad("_LightAsQuad");
    static const FastPropertyName s_LightPos("_LightPos");
    static const FastPropertyName s_LightDir("_LightDir");
    static const FastPropertyName s_LightColor("_LightColor");
    static const FastPropertyName s_LightTextureB0("_LightTextureB0");
    static const FastPropertyName s_SrcBlend("_SrcBlend");
    static const FastPropertyName s_DstBlend("_DstBlend");
    const float range = data.m_Range;
    const Vector3f position = data.GetWorldPosition();
    const Vector3f direction = data.GetForwardAxis();
    const ColorRGBAf& color = data.m_RenderConstants.color;
    pass.properties.SetFloat(s_LightAsQuad, 0, quad ? 1.0f : 0.0f);
    pass.properties.SetVector(
        s_LightPos, Vector4f(position.x, position.y, position.z, range != 0.0f ? 1.0f / (range * range) : 0.0f), 0);
    pass.properties.SetVector(s_LightDir, Vector4f(direction.x, direction.y, direction.z, 0.0f), 0);
    pass.properties.SetVector(s_LightColor, Vector4f(color.r, color.g, color.b, color.a), 0);
    pass.properties.SetTexture(s_LightTextureB0, GetBuiltinTextures().GetAttenuationTexture());

    RenderSurfaceBase* colorSurface = input.lightTarget != nullptr ? input.lightTarget->GetColorSurface() : nullptr;
    RenderSurfaceBase* depthSurface =
        input.cameraTarget != nullptr ? input.cameraTarget->GetDepthSurface() : device.GetBackBufferDepthSurface();
    if (device.GetActiveRenderColorSurface(0) != colorSurface || device.GetActiveRenderDepthSurface() != depthSurface)
    {
        RenderTexture* textures[1] = {input.lightTarget};
        RenderTexture::SetActiveSurfaces(1, &colorSurface, depthSurface, textures, 0, -1, 0, 0);
    }

    // The light's excluded layers: their stencil bits must be zero under it. The fifth and later excluded layers
    // hold no bit (see BuildLayerStencilTable), so a light cannot leave them out.
    const uint8_t layerMask = LightLayerStencilMask(input.layers, data.m_CullingMask);
    const Matrix4x4f savedView = device.GetViewMatrix();
    const Matrix4x4f savedProjection = device.GetProjectionMatrix();
    if (quad)
        SetupOrthoProjection(device, 0.0f, camera.GetProjectionFar());
    if (UsesVolumeMark(data.m_Type, mode, light.crossesNearPlane, light.crossesFarPlane))
        MarkLightVolume(device, camera, light, shape, pass, layerMask);

    static const int s_LightmapFade = DeferredBuiltinSlot("vanto_LightmapFade", false);
    static const int s_LightShadowData = DeferredBuiltinSlot("_LightShadowData", false);
    const Vector4f fade = s_LightmapFade >= 0 ? device.GetBuiltinVector(s_LightmapFade) : Vector4f(0, 0, 0, 0);
    const int passes = mode == 2 ? 2 : 1;
    for (int i = 0; i < passes; ++i)
    {
        // The first pass lights without the lightmap fade and fades the shadow out; the second of a mode-2 light has
        // the lightmap fade and no shadow fade.
        if (s_LightmapFade >= 0)
            device.SetBuiltinVector(s_LightmapFade, i == 0 ? Vector4f(fade.x, fade.y, 0.0f, 0.0f) : fade);
        if (s_LightShadowData >= 0)
            device.SetBuiltinVector(s_LightShadowData, Vector4f(1.0f - data.m_Shadows.m_Strength, fade.y,
                                                                i == 0 ? fade.z : 0.0f, i == 0 ? fade.w : 0.0f));
        if (!input.legacy)
        {
            input.material.SetFloat(s_SrcBlend, input.hdr ? kDeferredBlendOne : kDeferredBlendDstColor);
            input.material.SetFloat(s_DstBlend, input.hdr ? kDeferredBlendOne : kDeferredBlendZero);
        }
        const uint32_t* channels = input.material.SetPass(input.legacy && input.hdr ? 1 : 0, pass, 0);
        const DeferredLightPassState state =
            MakeDeferredLightPassState(data.m_Type, mode, i, layerMask, light.crossesNearPlane, light.crossesFarPlane);
        device.SetStencilState(device.CreateStencilState(state.stencil), state.stencilRef);
        device.SetRasterState(device.CreateRasterState(state.raster));
        device.SetDepthState(device.CreateDepthState(state.depth));
        DrawLightVolume(camera, light, shape, channels);
    }
    if (s_LightmapFade >= 0)
        device.SetBuiltinVector(s_LightmapFade, fade);
    device.SetProjectionMatrix(savedProjection);
    device.SetViewMatrix(savedView);
    if (RenderTexturePool* pool = GetRenderTexturePoolPtr())
        for (RenderTexture* texture : {owned.shadowMap, stereoMask})
            if (texture != nullptr)
                pool->ReleaseTemporary(texture);
}
} // namespace

DeferredLightList::~DeferredLightList()
{
    for (Entry& entry : m_Entries)
        ReleaseShadowMapJob(entry.shadowJob);
}

void DeferredLightList::Build(const CullResults& results, const ShadowMapCache* cache,
                              const DeferredReceivers& receivers)
{
    const ActiveLights* lights = results.activeLights;
    if (lights == nullptr)
        return;
    const QualitySettings* quality = GetQualitySettingsPtr();
    const bool shadows =
        quality != nullptr && quality->GetCurrent().shadows != 0 && ShadowsEnabled(true) && !receivers.Empty();
    const Vector3f min(receivers.bounds[0], receivers.bounds[1], receivers.bounds[2]);
    const Vector3f max(receivers.bounds[3], receivers.bounds[4], receivers.bounds[5]);
    const AABB box((min + max) * 0.5f, (max - min) * 0.5f);
    const auto add = [&](const ActiveLight& light)
    {
        Entry entry;
        entry.light = &light;
        const SharedLightData& data = *light.lightData;
        if (shadows && light.shadowSlot >= 0 && DeferredShadowType(data) != 0 &&
            (cache == nullptr || cache->Find(data.m_Owner) == nullptr))
            entry.shadowJob = PrepareShadowMapJob(results, light, &box);
        m_Entries.push_back(entry);
    };
    const bool hasMain = lights->hasMainLight && !lights->lights.empty();
    m_Entries.reserve(lights->lights.size());
    for (size_t i = hasMain ? 1 : 0; i < lights->lights.size(); ++i)
        add(lights->lights[i]);
    if (hasMain)
        add(lights->lights[0]);
    forwardReceivers = receivers.forwardReceivers;
}

bool RenderDeferredLights(RenderLoopContext& context, const DeferredLightList& lights, const DeferredLightsInput& input,
                          ShaderPassContext& pass)
{
    if (context.camera == nullptr)
        return true;
    LoadLightDeferredVolumeMeshes();
    if (input.normals != nullptr)
    {
        pass.properties.SetTexture(FastPropertyName("_CameraNormalsTexture"), input.normals);
        pass.properties.SetTexture(FastPropertyName("_LastCameraNormalsTexture"), input.normals);
    }
    GfxDevice& device = GetGfxDevice();
    const bool wireframe = device.GetWireframe();
    device.SetWireframe(false);
    SetWorldTransformSign(device, false);
    StencilStateDesc disabledDesc;
    disabledDesc.readMask = disabledDesc.writeMask = 0xFF;
    disabledDesc.stencilFuncFront = disabledDesc.stencilFuncBack = kFuncAlways;
    const DeviceStencilState* disabled = device.CreateStencilState(disabledDesc);
    const Matrix4x4f savedWorld = device.GetWorldMatrix();
    device.SetWorldMatrix(Matrix4x4f::identity);

    bool alive = RaiseRenderLoopEvent(context, kCameraEventBeforeLighting);
    if (alive)
        for (const DeferredLightList::Entry& entry : lights.Entries())
            RenderDeferredLight(context, entry, lights.forwardReceivers, input, pass);
    ClearShadowKeywords(pass);
    device.SetStencilState(disabled, 0);
    device.SetWorldMatrix(savedWorld);
    device.SetWireframe(wireframe);
    if (!alive)
        return false;
    return RaiseRenderLoopEvent(context, kCameraEventAfterLighting);
}
