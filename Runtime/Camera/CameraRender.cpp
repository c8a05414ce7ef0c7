/*
 * Renders one culled camera into its target: picks the target, sets matrices and shader constants,
 * draws the depth textures, runs the render loop, then adds halos, flares, image filters, the GUI
 * layer and the end-of-camera buffers. The loop, shadow maps and depth textures live in data
 * attached to the camera. Callbacks along the way may destroy the camera, so CameraRender looks it
 * up again by instance ID after such steps. CameraStandaloneRender wraps cull and render in a save
 * and restore of device state, and InstallCameraRender publishes the entry points through a
 * function table.
 */
#include "Runtime/Camera/CameraRender.h"
#include "Runtime/Camera/CameraRenderToCubemap.h"

#include <cmath>
#include <cstring>

#include "Runtime/Camera/BillboardCameraParams.h"
#include "Runtime/Camera/CameraCulling.h"
#include "Runtime/Camera/CameraDepthTextures.h"
#include "Runtime/Camera/CameraStereoRender.h"
#include "Runtime/Camera/FlareLayer.h"
#include "Runtime/Camera/FlareManager.h"
#include "Runtime/Camera/ForwardLightLists.h"
#include "Runtime/Camera/GUILayer.h"
#include "Runtime/Camera/HaloRendering.h"
#include "Runtime/Camera/RenderLoops/CameraRenderLoop.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/ShadowMapCache.h"
#include "Runtime/Camera/Skybox.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Math/ColorSpaceConversion.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Blit.h"
#include "Runtime/Graphics/Camera.h"
#include "Runtime/Graphics/DeviceMatrices.h"
#include "Runtime/Graphics/IntermediateRenderer.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Graphics/RenderManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/RendererScene.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageData.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingObject.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Shaders/GrabPass.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/ShaderTimeValues.h"

// Created on first use by CameraRenderDataOf and freed through the release function handed to the
// camera with it. The loop stays from one render to the next, while the textures are normally
// given back when a render ends.
struct CameraRenderData
{
    // Owned, but as a raw pointer: ReleaseCameraRenderData has to delete it explicitly.
    RenderLoop* loop = nullptr;
    // Stays filled between the eyes of a stereo render; otherwise CameraRender empties it at its
    // end.
    ShadowMapCache shadowMaps;
    CameraDepthTextures depthTextures;
};

namespace
{
// Masks for GfxDevice::Clear. Colour is 1 and depth with stencil is 2 | 4 = 6, so a full clear is
// 7.
constexpr uint32_t kCameraClearColorBit = 1;
constexpr uint32_t kCameraClearDepthStencil = 2 | 4;
constexpr int kCameraColorSpaceLinear = 1;
// No device of this platform keeps a bound target's contents for the skybox to draw over.
constexpr bool kCameraDeviceKeepsSurfaceContents = false;

// The loop goes first, because its only pointer is lost once the data is deleted.
void ReleaseCameraRenderData(CameraRenderData* data)
{
    DeleteRenderLoop(data->loop);
    VantoDelete(data, kMemRenderer);
}

// Creates the data, loop included, when the camera has none, so merely asking allocates. The
// reference is good only while the camera lives.
CameraRenderData& CameraRenderDataOf(Camera& camera)
{
    CameraRenderData* data = camera.GetRenderData();
    if (data == nullptr)
    {
        data = VANTO_NEW(CameraRenderData, kMemRenderer)();
        data->loop = CreateRenderLoop(camera);
        camera.SetRenderData(data, &ReleaseCameraRenderData);
    }
    return *data;
}

// Compares the name with each built-in vector name in turn and gives -1 when none matches;
// SetCameraVector then leaves the device untouched, so a misspelt name shows up only as a value
// that never changes.
int CameraBuiltinVectorIndex(const char* name)
{
    for (int i = 0; i < kBuiltinVectorCount; ++i)
        if (std::strcmp(GetBuiltinVectorParamName(i), name) == 0)
            return i;
    return -1;
}

int CameraBuiltinMatrixIndex(const char* name)
{
    for (int i = 0; i < kBuiltinMatrixCount; ++i)
        if (std::strcmp(GetBuiltinMatrixParamName(i), name) == 0)
            return i;
    return -1;
}

void SetCameraVector(GfxDevice& device, const char* name, const Vector4f& value)
{
    static_cast<void>(name);
    const int index = CameraBuiltinVectorIndex(name);
    if (index >= 0)
        device.SetBuiltinVector(index, value);
}

void SetCameraMatrix(GfxDevice& device, const char* name, const Matrix4x4f& value)
{
    const int index = CameraBuiltinMatrixIndex(name);
    if (index >= 0)
        device.SetBuiltinMatrix(index, value);
}

// Does nothing when the scripting classes or the chosen method are absent. An exception comes back
// through the local pointer and does not stop the render.
void FireCameraRenderScript(Camera& camera, bool post)
{
    const CommonScriptingClasses* common = GetCommonScriptingClasses();
    if (common == nullptr)
        return;
    const ScriptingMethod& method = post ? common->cameraFireOnPostRender : common->cameraFireOnPreRender;
    if (method.IsNull())
        return;
    ScriptingInvocation invocation(method);
    invocation.arguments.AddObject(GetOrCreateScriptingWrapper(&camera));
    ScriptingObject* exception = nullptr;
    invocation.Invoke(&exception);
}

// Null both for a camera without a target texture and for a target that is some other kind of
// texture, so callers have a single case to handle.
RenderTexture* CameraTargetRenderTexture(const Camera& camera)
{
    Texture* target = camera.GetTargetTexture();
    return target != nullptr && target->IsDerivedFrom(&TypeOf::RenderTexture) ? static_cast<RenderTexture*>(target)
                                                                              : nullptr;
}

// Rounds the two edges and takes the size from their difference, so rectangles that touch before
// rounding still touch afterwards. With x = 0.4 and width = 10.4 the edges 0.4 and 10.8 become 0
// and 11, giving a width of 11, where rounding the width alone would give 10.
RectInt RoundCameraRect(const Rectf& rect)
{
    RectInt result;
    result.x = static_cast<int32_t>(std::lround(rect.x));
    result.y = static_cast<int32_t>(std::lround(rect.y));
    result.width = static_cast<int32_t>(std::lround(rect.x + rect.width)) - result.x;
    result.height = static_cast<int32_t>(std::lround(rect.y + rect.height)) - result.y;
    return result;
}

// The chain's temporaries for this render; a device without render textures reports once and renders without them.
void PrepareCameraImageFilters(Camera& camera, bool forceIntermediate)
{
    static bool s_Reported = false;
    ImageFilterLists& filters = camera.GetImageFilters();
    // An empty chain is still prepared when an intermediate target is forced, because
    // CameraSetupRender then asks the same lists for their first temporary.
    if (filters.IsEmpty() && !forceIntermediate)
        return;
    if (GetGraphicsCaps().supportsRenderTextures <= 0)
    {
        if (!s_Reported)
            ErrorString("can't use image filters (npot-RT are not supported or RT are disabled completely)");
        s_Reported = true;
        return;
    }
    filters.Prepare(forceIntermediate, camera.GetHDRInUse(), camera.CalculateAntiAliasing());
}
} // namespace

// The fallback gives callers a usable context while no global one exists. Keywords set on it stay
// there and do not reach a global context created later.
ShaderPassContext& CameraGlobalPassContext()
{
    static ShaderPassContext s_Fallback;
    return gShaderPassContext != nullptr ? *gShaderPassContext : s_Fallback;
}

CameraRenderMatrices GetCameraRenderMatrices(const Camera& camera)
{
    CameraRenderMatrices matrices;
    matrices.view = camera.GetWorldToCameraMatrix();
    matrices.projection = camera.GetProjectionMatrix();
    matrices.position = camera.GetCameraToWorldMatrix().GetPosition();
    return matrices;
}

RenderLoop& GetCameraRenderLoop(Camera& camera)
{
    return *CameraRenderDataOf(camera).loop;
}

ShadowMapCache& GetCameraShadowMapCache(Camera& camera)
{
    return CameraRenderDataOf(camera).shadowMaps;
}

// The matrices come from the caller, so they may differ from the camera's own; near, far,
// orthographic size and aspect are still read from the camera. The projection sign and the world
// clip planes are taken from the device, so the target and both matrices must be set there first,
// as CameraSetupRender does.
void SetCameraShaderConstants(Camera& camera, const CameraRenderMatrices& matrices)
{
    GfxDevice& device = GetGfxDevice();
    SetTimeShaderConstants(-1.0f);
    const Vector3f& p = matrices.position;
    SetCameraVector(device, "_WorldSpaceCameraPos", Vector4f(p.x, p.y, p.z, 0.0f));
    const QualitySettings* quality = GetQualitySettingsPtr();
    SetBillboardCameraParams(CameraGlobalPassContext().keywords, device,
                             quality != nullptr && quality->GetCurrent().billboardsFaceCameraPosition, matrices.view,
                             p);
    // Multiplying the mirror in from the left negates view-space z: a point at z = -5 in the
    // camera's view matrix ends up at +5 in "vanto_WorldToCamera".
    Matrix4x4f mirrorZ = Matrix4x4f::identity;
    mirrorZ.SetScale(Vector3f(1.0f, 1.0f, -1.0f));
    Matrix4x4f view = mirrorZ;
    view *= matrices.view;
    Matrix4x4f cameraToWorld = Matrix4x4f::identity;
    // A view matrix that cannot be inverted, such as one with a zero scale, yields identity
    // instead of an undefined result. The projection inverse below falls back the same way.
    if (!view.InvertAffine(cameraToWorld))
        cameraToWorld = Matrix4x4f::identity;
    SetCameraMatrix(device, "vanto_WorldToCamera", view);
    SetCameraMatrix(device, "vanto_CameraToWorld", cameraToWorld);

    SetCameraWorldClipPlanes(device);

    const float n = camera.GetProjectionNear();
    const float f = camera.GetProjectionFar();
    // The first component is the sign shaders use to undo a flipped projection. Near 0.5 and far
    // 1000 without a flip give (1, 0.5, 1000, 0.001); a far of 0 puts 1 in the last place to avoid
    // dividing by zero.
    SetCameraVector(device, "_ProjectionParams",
                    Vector4f(device.GetInvertProjectionMatrix() ? -1.0f : 1.0f, n, f, f != 0.0f ? 1.0f / f : 1.0f));
    const Rectf pixels = camera.GetScreenViewportRect();
    const float w = pixels.width;
    const float h = pixels.height;
    // The last two components are one plus the size of a pixel: 800 by 600 gives 1.00125 and about
    // 1.00167.
    SetCameraVector(device, "_ScreenParams", Vector4f(w, h, 1.0f + 1.0f / w, 1.0f + 1.0f / h));
    // The far to near ratio. A near plane of 0, possible for orthographic cameras, makes it equal
    // to far instead of infinite.
    const float x = f * (n != 0.0f ? 1.0f / n : 1.0f);
    // Chosen so that 1 / (x * depth + y) is the distance as a fraction of far, and 1 / (z * depth
    // + w) the distance itself. With near 0.5 and far 1000 the ratio is 2000. Normal depth gives
    // (-1999, 2000, -1.999, 2): depth 0 yields 1/2000 and 0.5, depth 1 yields 1 and 1000. Reversed
    // depth gives (1999, 1, 1.999, 0.001), where depth 1 is the near plane and depth 0 the far
    // one.
    if (GetGraphicsCaps().usesReversedZBuffer)
        SetCameraVector(device, "_ZBufferParams", Vector4f(x - 1.0f, 1.0f, (x - 1.0f) / f, 1.0f / f));
    else
        SetCameraVector(device, "_ZBufferParams", Vector4f(1.0f - x, x, (1.0f - x) / f, x / f));
    const Matrix4x4f& projection = matrices.projection;
    // Judged from the bottom row of the matrix in use, not from a camera setting, so a projection
    // passed in by the caller is classified by what it does. A row of (0, 0, 0, 1) leaves w at 1,
    // meaning no perspective divide.
    const bool orthographic = projection.Get(3, 0) == 0.0f && projection.Get(3, 1) == 0.0f &&
                              projection.Get(3, 2) == 0.0f && projection.Get(3, 3) == 1.0f;
    const float size = camera.GetOrthographicSize();
    // Size 5 with aspect 1.6 gives 8 and 5. Both are filled in for perspective cameras too, so
    // shaders must test the last component first.
    SetCameraVector(device, "vanto_OrthoParams",
                    Vector4f(size * camera.GetAspect(), size, 0.0f, orthographic ? 1.0f : 0.0f));
    SetCameraMatrix(device, "vanto_CameraProjection", projection);
    Matrix4x4f inverse = Matrix4x4f::identity;
    if (!projection.Invert(inverse))
        inverse = Matrix4x4f::identity;
    SetCameraMatrix(device, "vanto_CameraInvProjection", inverse);
}

// Can run several times in one render, since drawing elsewhere disturbs the target and matrices.
// The flags choose the extra work: with 0 it updates the HDR state, the camera's current target,
// the matrices and the constants, but binds no target, sets no viewport and prepares no filters.
void CameraSetupRender(Camera& camera, ShaderPassContext& passContext, const CameraRenderMatrices& matrices, int flags)
{
    const bool hdr = camera.CalculateUsingHDR();
    // Must precede PrepareCameraImageFilters, which reads this flag back for the temporaries;
    // otherwise they would follow the previous render's setting.
    camera.SetHDRInUse(hdr);
    // The keyword is switched off as well as on, because the context outlives this camera and
    // would carry the state of an earlier HDR camera over.
    const int hdrKeyword = GetShaderKeywordMap().Create("VANTO_HDR_ON");
    if (hdr)
        passContext.keywords.Enable(hdrKeyword);
    else
        passContext.keywords.Disable(hdrKeyword);
    const bool forceIntermediate = camera.NeedsIntermediateTarget();
    if ((flags & kCameraRenderPrepareImageFilters) != 0)
        PrepareCameraImageFilters(camera, forceIntermediate);

    // The filters' intermediate texture when the chain has one, else the target texture; the screen when the camera
    // draws straight into it.
    RenderTexture* current = nullptr;
    if (!camera.RendersDirectlyToBackBuffer(forceIntermediate))
    {
        ImageFilterLists& filters = camera.GetImageFilters();
        RenderTexture* target = CameraTargetRenderTexture(camera);
        if ((flags & kCameraRenderUseFilterTarget) != 0)
            current = filters.GetLastTarget();
        else if (RenderTexture* intermediate = filters.GetFirstTemporary())
        {
            current = intermediate;
            // With no filter to run, the intermediate stands in for a back buffer the device would multi-sample
            // and resolve itself: the hint tells the device so.
            if (forceIntermediate && filters.IsEmpty() && GetGraphicsCaps().resolvesMultisampledBackBuffer)
                Camera::HintMultiSampledSurfaces(intermediate->GetColorSurface(), intermediate->GetDepthSurface());
            // A camera that does not clear draws over what its target already holds.
            const uint32_t clear = camera.GetClearFlags();
            // The intermediate is a separate surface, so the target's picture has to be copied in
            // before the scene is drawn over it. Cameras that clear colour skip the copy, as their
            // clear would wipe it out.
            if (target != nullptr && (flags & kCameraRenderNoTargetCopy) == 0 &&
                (clear == Camera::kClearDepthOnly || clear == Camera::kClearNothing))
                Graphics::BlitTexture(passContext, target, intermediate);
        }
        else
            current = target;
    }
    camera.SetCurrentTargetTexture(current);

    GfxDevice& device = GetGfxDevice();
    if ((flags & kCameraRenderSetViewport) != 0)
    {
        // EnsureCreated's result replaces the pointer, so the camera's record is written again to
        // agree with the texture that is bound.
        current = RenderTexture::EnsureCreated(current);
        camera.SetCurrentTargetTexture(current);
        RenderTexture::SetActive(current);
        SetViewportFromRect(device, current == nullptr ? camera.GetScreenViewportRect() : camera.GetTargetSize());
    }
    device.SetProjectionMatrix(matrices.projection);
    device.SetViewMatrix(matrices.view);
    SetCameraShaderConstants(camera, matrices);
}

// In linear colour space the stored background is converted from gamma, so 0.5 becomes about
// 0.214. Alpha is not a colour intensity and passes through unchanged.
ColorRGBAf GetCameraClearColor(const Camera& camera)
{
    ColorRGBAf color = camera.GetBackgroundColor();
    if (GetActiveColorSpace() == kCameraColorSpaceLinear)
    {
        color.r = GammaToLinearSpace(color.r);
        color.g = GammaToLinearSpace(color.g);
        color.b = GammaToLinearSpace(color.b);
    }
    return color;
}

// Null means there is no sky to draw. A camera sky that is disabled or has no material does not
// block the search; the render settings are tried next.
Material* GetCameraSkyboxMaterial(const Camera& camera)
{
    // The camera's own enabled sky comes first, then the render settings'.
    if (GameObject* gameObject = camera.GetGameObjectPtr())
    {
        const auto* skybox = static_cast<const Skybox*>(gameObject->QueryComponentByType(&TypeOf::Skybox));
        if (skybox != nullptr && skybox->GetEnabled())
        {
            if (Material* material = skybox->GetMaterial())
                return material;
        }
    }
    const RenderSettings* settings = GetRenderSettingsPtr();
    if (settings == nullptr || settings->GetSkyboxMaterial() == 0)
        return nullptr;
    // The settings hold an instance ID, so the object may be gone or of another type; either case
    // counts as no sky.
    Object* object = InstanceIDToObjectThreadSafe(settings->GetSkyboxMaterial(), false);
    return object != nullptr && object->IsDerivedFrom(&TypeOf::Material) ? static_cast<Material*>(object) : nullptr;
}

// Starts from a full clear (7) and narrows it. Depth-only leaves 6, and colorOnly then keeps just
// the colour bit, so the two together leave 0 and nothing is cleared. Skybox keeps the full clear
// here, since the constant for kept surface contents is false.
void ClearCameraTarget(uint32_t kind, const ColorRGBAf& color, bool hasSkybox, bool colorOnly, const Rectf& rect)
{
    if (kind == Camera::kClearNothing)
        return;
    uint32_t bits = kCameraClearColorBit | kCameraClearDepthStencil;
    if (kind == Camera::kClearSkybox && hasSkybox && kCameraDeviceKeepsSurfaceContents)
        bits = kCameraClearDepthStencil;
    else if (kind == Camera::kClearDepthOnly)
        bits = kCameraClearDepthStencil;
    if (colorOnly)
        bits &= kCameraClearColorBit;
    if (bits == 0)
        return;
    GfxDevice& device = GetGfxDevice();
    // The scissor confines the clear to the camera's rectangle. It is switched off afterwards, not
    // put back, so a caller with its own scissor must set it again.
    device.SetScissorRect(RoundCameraRect(rect));
    device.Clear(bits, &color, 1.0f, 0);
    device.DisableScissor();
}

// When a sky will cover the target, the colour is cleared to transparent black. If the flags ask
// for a sky but no material is found, the background colour is used instead.
void CameraClearTarget(Camera& camera, bool colorOnly)
{
    Material* skybox = GetCameraSkyboxMaterial(camera);
    uint32_t kind = camera.GetClearFlags();
    ColorRGBAf color;
    if (skybox != nullptr && kind == Camera::kClearSkybox)
        color = ColorRGBAf(0.0f, 0.0f, 0.0f, 0.0f);
    else
        color = GetCameraClearColor(camera);
    ClearCameraTarget(kind, color, skybox != nullptr, colorOnly, camera.GetTargetSize());
}

void CameraRenderSkybox(Camera& camera)
{
    Material* skybox = GetCameraSkyboxMaterial(camera);
    if (camera.GetClearFlags() != Camera::kClearSkybox || skybox == nullptr)
        return;
    CameraRenderLoop::RenderSkybox(skybox, camera);
}

// A render with a replacement shader leaves out halos, flares and the render-object callbacks
// alike. Those callbacks come last, and CameraRender checks afterwards that the camera still
// exists.
void CameraRenderHalosAndFlares(Camera& camera, const CullResults& results, ShaderPassContext& passContext)
{
    if (results.replacement.shaderID != 0)
        return;
    const Matrix4x4f& view = camera.GetWorldToCameraMatrix();
    if (HaloManager* halos = GetHaloManagerPtr())
        RenderHalos(*halos, results, passContext, view);
    if (CameraHasFlareLayer(camera))
        GetFlareManager().RenderFlares(view);
    GetRenderManager().InvokeOnRenderObjectCallbacks();
}

// Expects valid results from a cull of this camera; a null matrices pointer means the camera's
// own. Once the shared scene has been fetched, each way out calls SyncFences on the results first,
// because jobs may still be using data the caller is about to discard.
void CameraRender(Camera& camera, CullResults& results, ShaderPassContext& passContext,
                  const CameraRenderMatrices* matrices, int flags)
{
    if (!camera.IsValidToRender() || !results.isValid)
        return;
    GfxDevice& device = GetGfxDevice();
    if (!device.IsInsideFrame())
        device.BeginFrame();
    GetRenderManager().SetCurrentCamera(&camera);
    // Taken while the camera surely exists. Later checks look this ID up and compare pointers,
    // which never reads through a pointer that may dangle.
    const int32_t instanceID = camera.GetInstanceID();
    // Replacement renders send neither the pre-render nor the post-render messages.
    if ((flags & kCameraRenderReplacement) == 0)
    {
        GetRendererScene().BeginRendering(true);
        if (GameObject* gameObject = camera.GetGameObjectPtr())
            gameObject->SendMessageAny(kOnPreRender, MessageData());
        FireCameraRenderScript(camera, false);
        GetRendererScene().BeginRendering(false);
    }
    if (InstanceIDToObjectThreadSafe(instanceID, false) != &camera)
        return;
    if (!camera.IsValidToRender())
    {
        WarningStringObject("After executing OnPreRender callback Camera is no longer valid to render.", instanceID);
        return;
    }
    SharedRendererScene& scene = GetOrCreateSharedRendererScene(results);
    if (results.activeLights != nullptr)
    {
        // The light lists are built from the node queue, so the job that fills it has to finish
        // first.
        SyncFence(scene.fillFence);
        ForwardLightListInput lightListInput;
        lightListInput.renderingPath = results.cullingParameters.renderPath;
        ScheduleForwardLightLists(lightListInput, scene.nodeQueue, *results.activeLights, scene.forwardLights);
    }
    // Read after the pre-render callbacks, so a camera moved or given a new projection there is
    // drawn with the new values.
    const CameraRenderMatrices ownMatrices = GetCameraRenderMatrices(camera);
    const CameraRenderMatrices& used = matrices != nullptr ? *matrices : ownMatrices;
    // The filter preparation flag is added for this first setup only; the repeat after the depth
    // textures passes the flags as given and so reuses the temporaries.
    CameraSetupRender(camera, passContext, used, flags | kCameraRenderPrepareImageFilters);

    CameraRenderData& data = CameraRenderDataOf(camera);
    RenderCameraDepthTextures(camera, results, scene, passContext, data.depthTextures);
    if (InstanceIDToObjectThreadSafe(instanceID, false) != &camera)
    {
        results.SyncFences();
        return;
    }
    // Drawing the depth textures bound other targets, so the camera's own target, matrices and
    // constants are set again. Without any such texture the first setup still stands.
    if (data.depthTextures.depth != nullptr || data.depthTextures.depthNormals != nullptr)
        CameraSetupRender(camera, passContext, used, flags);
    // Scripts run by the loop, the post-render messages and the filters may destroy the camera, and its loop and
    // shadow maps with it: then only the cull's jobs are left to join.
    const auto cameraDestroyed = [&]()
    {
        if (InstanceIDToObjectThreadSafe(instanceID, false) == &camera)
            return false;
        results.SyncFences();
        return true;
    };
    // A camera that has become invalid since the earlier check skips the loop and the post-render
    // messages, but still reaches the cleanup at the end.
    if (camera.IsValidToRender())
    {
        CameraRenderLoop::BeginRender(camera, scene, *data.loop);
        CameraRenderLoop::Run(*data.loop, results.cullingParameters.renderPath, results, data.shadowMaps, 0);
        if (cameraDestroyed())
            return;
        if ((flags & kCameraRenderReplacement) == 0)
        {
            if (GameObject* gameObject = camera.GetGameObjectPtr())
                gameObject->SendMessageAny(kOnPostRender, MessageData());
            FireCameraRenderScript(camera, true);
        }
        // Touches only the device, so it can come before the check that the camera still exists.
        device.SetOddNegativeScale(false);
        if (cameraDestroyed())
            return;
    }
    RenderTexture* target = CameraTargetRenderTexture(camera);
    // A disabled camera gets halos, flares and image filters only when it is rendered standalone.
    if ((flags & kCameraRenderStandalone) != 0 || camera.GetEnabled())
    {
        CameraRenderHalosAndFlares(camera, results, passContext);
        if (cameraDestroyed())
            return;
        CameraRenderLoop::RunImageFilters(*data.loop, target, false);
    }
    if (cameraDestroyed())
        return;
    // The GUI elements go over the finished image, filters included.
    RenderCameraGUILayer(camera, passContext);
    if ((flags & kCameraRenderStandalone) != 0 || camera.GetEnabled())
    {
        // The buffers at the camera's end draw over the finished image, GUI included; they own no render nodes.
        RenderNodeQueue noNodes;
        // False is handled like a destroyed camera: join the cull's jobs and leave without
        // touching the camera or its data.
        if (!RaiseRenderLoopCameraEvent(camera, kCameraEventAfterEverything, noNodes))
        {
            results.SyncFences();
            return;
        }
    }
    // During the render this could be a filter temporary; from here on it is the camera's own
    // target again, or null for the screen.
    camera.SetCurrentTargetTexture(target);

    // Jobs are joined before the loop is cleaned up and the maps are released, so none is left
    // running against freed data.
    results.SyncFences();
    CameraRenderLoop::Cleanup(*data.loop);
    // The buffers' temporaries and material references live until the camera has finished.
    camera.GetCommandBuffers().ReleaseFrameResources();
    // Eyes of one stereo render share its maps; the stereo render releases them after the last eye.
    if (!camera.IsRenderingStereo())
        data.shadowMaps.ReleaseAll();
    // Released after every eye, unlike the shadow maps, since depth seen from one eye does not fit
    // the other.
    data.depthTextures.Release();
}

namespace
{
// The camera current before a standalone render, when it still exists (the render's scripts may destroy it).
Camera* ResolveStandalonePreviousCamera(int32_t instanceID)
{
    Object* object = instanceID != 0 ? InstanceIDToObjectThreadSafe(instanceID, false) : nullptr;
    return object != nullptr && object->IsDerivedFrom(&TypeOf::Camera) ? static_cast<Camera*>(object) : nullptr;
}
} // namespace

// Culls and renders one camera on demand. Unless kCameraRenderNoStateSave is given, the viewport,
// scissor, active texture, sRGB write, matrices and current camera are put back afterwards. A null
// replacement shader means an ordinary render.
void CameraStandaloneRender(Camera& camera, int flags, Shader* replacementShader, const std::string& replacementTag)
{
    PrepareSceneForRendering();
    const int32_t cameraID = camera.GetInstanceID();
    GetBeforeStandaloneRenderCallbacks().Invoke(camera);
    // Those callbacks run scripts, which may destroy the camera.
    if (InstanceIDToObjectThreadSafe(cameraID, false) != &camera)
        return;
    GfxDevice& device = GetGfxDevice();
    const bool saveState = (flags & kCameraRenderNoStateSave) == 0;
    // What a standalone render puts back.
    const RectInt viewport = device.GetViewport();
    const bool scissor = device.IsScissorEnabled();
    const RectInt scissorRect = device.GetScissorRect();
    RenderTexture* activeTexture = RenderTexture::GetActive();
    const bool srgbWrite = device.GetSRGBWrite();
    Camera* previousCamera = GetRenderManager().GetCurrentCamera();
    // Zero records that no camera was current, and ResolveStandalonePreviousCamera turns it back
    // into null.
    const int32_t previousCameraID = previousCamera != nullptr ? previousCamera->GetInstanceID() : 0;
    const Matrix4x4f view = device.GetViewMatrix();
    const Matrix4x4f world = device.GetWorldMatrix();
    const Matrix4x4f projection = device.GetProjectionMatrix();

    // Set ahead of the cull, so scripts run from "OnPreCull" already see this camera as the
    // current one.
    GetRenderManager().SetCurrentCamera(&camera);
    // Has to happen before the cull, which depends on the projection and therefore on the aspect.
    if (camera.GetAutoAspect())
        camera.UpdateAspect();
    CullResults results;
    CameraStandaloneCull(camera, replacementShader, replacementTag, results);
    // Only a frame opened here is closed here; a render requested inside a running frame leaves
    // that frame open for its owner.
    bool beganFrame = false;
    if (!device.IsInsideFrame())
    {
        device.BeginFrame();
        beganFrame = true;
        if (!device.IsInsideFrame())
        {
            // Nothing is rendered, so nothing else changed: the camera that was current is current again, as
            // the state restore would leave it. What the callbacks handed the camera goes unseen.
            device.EndFrame();
            camera.GetIntermediateRenderers().Clear(0);
            GetRenderManager().SetCurrentCamera(ResolveStandalonePreviousCamera(previousCameraID));
            return;
        }
    }
    // "OnPreCull" may have destroyed the camera: its results are not valid, and there is nothing to render.
    if (InstanceIDToObjectThreadSafe(cameraID, false) == &camera)
    {
        camera.UpdateVelocity();
        camera.Render(results,
                      flags | kCameraRenderStandalone | (replacementShader != nullptr ? kCameraRenderReplacement : 0));
        // The intermediate renderers were queued for this render and would be drawn again in the
        // next one if they stayed.
        if (InstanceIDToObjectThreadSafe(cameraID, false) == &camera)
            camera.GetIntermediateRenderers().Clear(0);
    }

    if (saveState)
    {
        Camera* restored = ResolveStandalonePreviousCamera(previousCameraID);
        GetRenderManager().SetCurrentCamera(restored);
        // Runs before the saved values are restored, because it writes this camera's matrices to
        // the device. The saved ones must win, as they may have differed from the camera's own.
        if (restored != nullptr)
            CameraSetupRender(*restored, CameraGlobalPassContext(), GetCameraRenderMatrices(*restored), 0);
        RenderTexture::SetActive(activeTexture);
        device.SetSRGBWrite(srgbWrite);
        device.SetViewport(viewport);
        if (scissor)
            device.SetScissorRect(scissorRect);
        else
            device.DisableScissor();
        device.SetProjectionMatrix(projection);
        device.SetViewMatrix(view);
        device.SetWorldMatrix(world);
        // Worked out from the device's matrices, so it has to follow their restoration.
        SetCameraWorldClipPlanes(device);
    }
    if (beganFrame)
        device.EndFrame();
}

// Begins with a copy of the current table, so entries not assigned here keep their values, and
// nothing takes effect until the copy is stored at the end.
void InstallCameraRender()
{
    CameraRenderEntry entry = GetCameraRenderEntry();
    entry.cull = [](Camera& camera, CullResults& results) { CameraCull(camera, results, 0); };
    entry.render = [](Camera& camera, CullResults& results, int flags)
    {
        // The grab textures taken during the render go back to the pool at its end; a camera rendered inside
        // another's leaves the outer one's alone.
        const ShaderLab::GrabTextureScope grabs;
        CameraRender(camera, results, CameraGlobalPassContext(), nullptr, flags);
    };
    entry.releaseRenderTemporaries = [](Camera& camera)
    {
        // A camera that never rendered holds nothing.
        if (camera.GetRenderData() == nullptr)
            return;
        // The null check above has to come first, because this call would otherwise create the
        // data and a loop just to empty them.
        CameraRenderData& data = CameraRenderDataOf(camera);
        CameraRenderLoop::Cleanup(*data.loop);
        data.shadowMaps.ReleaseAll();
        data.depthTextures.Release();
    };
    entry.renderToCubemap = &CameraRenderToCubemap;
    entry.renderStereo = [](Camera& camera)
    {
        // One scope spans the whole stereo render, so grab textures taken for one eye are not
        // returned before the other eye is done.
        const ShaderLab::GrabTextureScope grabs;
        CameraRenderStereo(camera, kCameraRenderSetViewport, 0, &CameraRenderEye, nullptr);
    };
    entry.standaloneRender = [](Camera& camera)
    { CameraStandaloneRender(camera, kCameraRenderSetViewport, nullptr, std::string()); };
    SetCameraRenderEntry(entry);
}
