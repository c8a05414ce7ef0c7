/*
 * Holds a camera's settings, derives from them the rendering path, high dynamic range use and
 * sample count, and hands culling and drawing to the function pointers of an installed
 * CameraRenderEntry. Most setters store a value and raise dirty flags, so that cached matrices are
 * known to be stale. A camera joins rendering through the render manager, and a change of depth or
 * target files it there again. The target is kept twice, as an instance ID and as raw surface
 * pointers, and the release callbacks clear those pointers before they can dangle. The render
 * entry, the after-render callback and the cubemap depth are shared by all cameras.
 */
#include "Runtime/Graphics/Camera.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Core/Callbacks/EngineCallbacks.h"
#include "Runtime/Core/Interfaces/IVRDevice.h"
#include "Runtime/Core/Interfaces/ModuleInterfaceSlots.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Blit.h"
#include "Runtime/Graphics/GraphicsSettings.h"
#include "Runtime/Graphics/IntermediateRenderer.h"
#include "Runtime/Graphics/LODGroupManager.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Graphics/RenderManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Objects/AwakeFromLoadMode.h"
#include "Runtime/Objects/ClassImplementation.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Scripting/NovaBehaviour.h"
#include "Runtime/Serialize/AllowNameConversionTable.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Serialize/SerializeMathTypes.h"
#include "Runtime/Time/TimeManager.h"

namespace
{
constexpr float kCameraDefaultNearClip = 0.3f;
constexpr float kCameraDefaultFarClip = 1000.0f;
constexpr ColorRGBAf kCameraDefaultBackground(49.0f / 255.0f, 77.0f / 255.0f, 121.0f / 255.0f, 0.0f);
// Upper bound of the clamp in CheckConsistency. The lower bound, -1, means that the path comes
// from the graphics settings.
constexpr int32_t kCameraLastRenderingPath = 3;
// Applies to perspective cameras alone, since a perspective projection breaks down as its near
// plane reaches zero. An orthographic camera may keep a zero or negative near plane.
constexpr float kCameraMinimumPerspectiveNear = 0.01f;
constexpr float kCameraMinimumDepthRange = 0.01f;
// The half-float colour format that high-dynamic-range rendering draws into.
constexpr int kCameraHDRRenderTextureFormat = 2;

// Callers test the slot they need for null before each call, so an entry may be filled in part.
CameraRenderEntry s_CameraRenderEntry;
void (*s_AfterCameraRender)() = nullptr;
// A count and not a flag, so that the end of a nested cubemap render leaves the outer one still
// marked as running.
int s_CubemapRenderDepth = 0;

// InitializeClass registers this for the Camera type, which is what makes the downcast of the
// receiver valid.
void CameraOnTransformChanged(Object* receiver, int, const MessageData&)
{
    static_cast<Camera*>(receiver)->TransformChanged();
}
} // namespace

void SetCameraRenderEntry(const CameraRenderEntry& entry)
{
    s_CameraRenderEntry = entry;
}

const CameraRenderEntry& GetCameraRenderEntry()
{
    return s_CameraRenderEntry;
}

void SetAfterCameraRenderCallback(void (*callback)())
{
    s_AfterCameraRender = callback;
}

CallbackArray<Camera&>& GetBeforeStandaloneRenderCallbacks()
{
    // A function-local static is built on the first call, so code that runs during static
    // initialisation can register here whatever the order of the source files.
    static CallbackArray<Camera&> s_Callbacks;
    return s_Callbacks;
}

Camera::Camera(MemLabelIdentifier label)
    : Behaviour(label), m_IntermediateRenderers(std::make_unique<IntermediateRenderers>())
{
    // All 32 bits set means that a new camera leaves out no layer until its mask is changed.
    m_CullingMask.m_Bits = 0xFFFFFFFFu;
}

const TypeRecord* Camera::GetType() const
{
    return &TypeOf::Camera;
}

// The fields are written directly and not through the setters, so the dirty flags have to be
// raised by hand at the end. The culling mask, the target and the automatic aspect flag are not
// touched here.
void Camera::Reset()
{
    Behaviour::Reset();
    m_ClearFlags = kClearSkybox;
    m_BackGroundColor = kCameraDefaultBackground;
    m_NormalizedViewPortRect = Rectf(0.0f, 0.0f, 1.0f, 1.0f);
    m_NearClip = kCameraDefaultNearClip;
    m_FarClip = kCameraDefaultFarClip;
    m_FieldOfView = 60.0f;
    m_Orthographic = false;
    m_OrthographicSize = 5.0f;
    m_Depth = 0.0f;
    m_RenderingPath = -1;
    m_TargetDisplay = 0;
    m_TargetEye = kTargetEyeLeft | kTargetEyeRight;
    m_HDR = false;
    m_Aspect = 1.0f;
    m_TransparencySortMode = 0;
    m_DirtyWorldToCamera = m_DirtyProjection = m_DirtyWorldToClip = m_DirtySkyboxProjection = true;
}

void Camera::CheckConsistency()
{
    Behaviour::CheckConsistency();
    // Out-of-range values go to the nearest end: 7 becomes 3 and -5 becomes -1.
    m_RenderingPath = std::clamp(m_RenderingPath, -1, kCameraLastRenderingPath);
    // NaN planes from a damaged file pass the comparisons below and leave no projection: they take the defaults.
    if (!std::isfinite(m_NearClip))
        m_NearClip = kCameraDefaultNearClip;
    // Only NaN is replaced, so a far plane at positive infinity is kept. The near plane, by
    // contrast, has to be finite.
    if (std::isnan(m_FarClip))
        m_FarClip = kCameraDefaultFarClip;
    if (!m_Orthographic && m_NearClip < kCameraMinimumPerspectiveNear)
        m_NearClip = kCameraMinimumPerspectiveNear;
    // Runs after the near plane is settled, because the far plane is measured from it. A
    // perspective camera loaded with both planes at 0 ends with near 0.01 and far 0.02, which
    // keeps the depth range from being empty or reversed.
    if (m_FarClip < m_NearClip + kCameraMinimumDepthRange)
        m_FarClip = m_NearClip + kCameraMinimumDepthRange;
}

void Camera::AwakeFromLoad(int32_t awakeMode)
{
    Behaviour::AwakeFromLoad(awakeMode);
    if (IVRDevice* device = GetIVRDevice(); device != nullptr && m_TargetEye != 0)
        device->AddCamera(*this);
    // A load from disk registered the camera just now; any other awake may follow a changed depth or
    // target.
    if ((awakeMode & 1) == 0 && IsAddedToManager())
        ReregisterWithRenderManager();
    // A clone's behaviours were enabled before their camera existed: their image filters join it now.
    if ((awakeMode & kInstantiateOrCreateFromCodeAwakeFromLoad) != 0)
        if (const GameObject* gameObject = GetGameObjectPtr())
            for (size_t i = 0; i < gameObject->GetComponentCount(); ++i)
            {
                Vanto::Component& component = gameObject->GetComponentAtIndex(i);
                if (!component.IsDerivedFrom(&TypeOf::NovaBehaviour))
                    continue;
                NovaBehaviour& behaviour = static_cast<NovaBehaviour&>(component);
                if (behaviour.GetEnabled() && behaviour.IsAddedToManager())
                    behaviour.AddImageEffect();
            }
    // Transfer writes loaded values straight into the fields, past the setters, so the caches are
    // marked stale here before the aspect is worked out.
    m_DirtyWorldToCamera = m_DirtyProjection = m_DirtyWorldToClip = m_DirtySkyboxProjection = true;
    if (m_AutoAspect)
        UpdateAspect();
}

void Camera::AddToManager()
{
    if (RenderManager* manager = GetRenderManagerPtr())
        manager->AddCamera(*this);
    if (m_AutoAspect)
        UpdateAspect();
    // Starts velocity tracking afresh. Without this, a camera that was moved while disabled would
    // report the whole jump as speed on its first UpdateVelocity.
    m_LastPosition = GetPosition();
    m_Velocity = Vector3f::zero;
    StorePreviousViewProjection();
}

void Camera::RemoveFromManager()
{
    m_IntermediateRenderers->Clear(0);
    if (RenderManager* manager = GetRenderManagerPtr())
        manager->RemoveCamera(this);
}

// Moves the camera to the place that fits its present depth and target. Unlike a RemoveFromManager
// and AddToManager pair, it keeps the intermediate renderers, the velocity and the last position.
void Camera::ReregisterWithRenderManager()
{
    if (RenderManager* manager = GetRenderManagerPtr())
    {
        manager->RemoveCamera(this);
        manager->AddCamera(*this);
    }
}

// World-to-clip combines view and projection, so it goes stale here as well as in
// TransformChanged. The view matrix does not depend on the lens and keeps its flag.
void Camera::MarkProjectionDirty()
{
    m_DirtyProjection = m_DirtyWorldToClip = m_DirtySkyboxProjection = true;
}

void Camera::TransformChanged()
{
    m_DirtyWorldToCamera = m_DirtyWorldToClip = true;
}

void Camera::SetFov(float degrees)
{
    m_FieldOfView = degrees;
    MarkProjectionDirty();
}

void Camera::SetNear(float distance)
{
    m_NearClip = distance;
    MarkProjectionDirty();
}

void Camera::SetFar(float distance)
{
    m_FarClip = distance;
    MarkProjectionDirty();
}

void Camera::SetOrthographic(bool orthographic)
{
    m_Orthographic = orthographic;
    MarkProjectionDirty();
}

void Camera::SetOrthographicSize(float size)
{
    m_OrthographicSize = size;
    MarkProjectionDirty();
}

void Camera::SetAspect(float aspect)
{
    m_Aspect = aspect;
    // Pins the ratio: later changes of viewport or target no longer overwrite it, until
    // UpdateAspect is called and turns automatic mode back on.
    m_AutoAspect = false;
    MarkProjectionDirty();
}

// Takes the ratio from the viewport in screen units, so 1920 by 1080 gives about 1.78, and a zero
// height gives 1 instead of a division by zero. It also switches automatic mode on, which is why
// the callers here test m_AutoAspect first; an unguarded call would discard a ratio given to
// SetAspect.
void Camera::UpdateAspect()
{
    const Rectf rect = GetScreenViewportRect();
    m_Aspect = rect.height != 0.0f ? rect.width / rect.height : 1.0f;
    m_AutoAspect = true;
    MarkProjectionDirty();
}

void Camera::SetDepth(float depth)
{
    m_Depth = depth;
    GameObject* gameObject = GetGameObjectPtr();
    // A camera that is inactive or disabled only stores the depth. For an active one this is the
    // full removal and adding, so its intermediate renderers are cleared and its velocity restarts
    // from zero.
    if (gameObject != nullptr && gameObject->IsActive() && GetEnabled())
    {
        RemoveFromManager();
        AddToManager();
    }
}

void Camera::SetNormalizedViewportRect(const Rectf& rect)
{
    m_NormalizedViewPortRect = rect;
    if (m_AutoAspect)
        UpdateAspect();
}

void Camera::SetDepthTextureMode(int32_t mode)
{
    // Keeps the rule that a stored mode with the motion vector bit also has the depth bit.
    // CopyFrom copies the stored mode directly and relies on it.
    if ((mode & kDepthTextureMotionVectors) != 0 && (mode & kDepthTextureDepth) == 0)
    {
        WarningStringObject("Motion vectors require depth texture. Adding this flag to depthTexureMode",
                            GetInstanceID());
        mode |= kDepthTextureDepth;
    }
    m_DepthTextureMode = mode;
}

// Tests the camera's switch and one fixed format only. CalculateUsingHDR is the stricter question,
// which also weighs the device's default format, the rendering path and anti-aliasing.
bool Camera::IsHDREnabled() const
{
    return m_HDR && GetGraphicsCaps().supportsRenderTextureFormat[kCameraHDRRenderTextureFormat];
}

namespace
{
int CameraQualityAntiAliasing()
{
    const QualitySettings* quality = GetQualitySettingsPtr();
    return quality != nullptr ? quality->GetCurrent().antiAliasing : 0;
}

bool CameraMultisamplingPossible()
{
    return GetGraphicsCaps().hasMultisampling && CameraQualityAntiAliasing() >= 2;
}
} // namespace

// Returns the path that can really be used, which may differ from the one asked for. With
// m_RenderingPath at -1 and an active tier of 5, the tier is clamped to 2; if its settings name
// path 3 and the device lacks that path, the result is 1.
int Camera::CalculateRenderingPath() const
{
    int path = m_RenderingPath;
    if (path == -1)
    {
        const GraphicsSettings* settings = GetGraphicsSettingsPtr();
        path = settings != nullptr
                   ? settings->GetTierSettings(std::clamp(GetGraphicsCaps().activeTier, 0, 2)).renderingPath
                   : 1;
    }
    // Only paths 2 and 3 have conditions attached; other values are returned as they are.
    if (path != 2 && path != 3)
        return path;
    const GraphicsCaps& caps = GetGraphicsCaps();
    if ((path == 2 && !caps.renderingPath2Supported) || (path == 3 && !caps.renderingPath3Supported))
        return 1;
    // Paths 2 and 3 are given up for orthographic cameras and for projections in which either of
    // these two elements is not zero, as a custom matrix can have.
    const Matrix4x4f& projection = GetProjectionMatrix();
    if (m_Orthographic || projection.Get(2, 0) != 0.0f || projection.Get(2, 1) != 0.0f)
        return 1;
    return path;
}

bool Camera::CalculateUsingHDR() const
{
    if (!m_HDR)
        return false;
    const GfxDevice* device = GetUncheckedGfxDevice();
    // Before a graphics device exists, the fixed format stands in for the device's default.
    const int format = device != nullptr ? device->GetDefaultHDRRTFormat() : kCameraHDRRenderTextureFormat;
    const GraphicsCaps& caps = GetGraphicsCaps();
    // The range test has to come first, because the format is used as an index into the capability
    // table.
    if (format < 0 || format >= GraphicsCaps::kRenderTextureFormatCount || !caps.supportsRenderTextureFormat[format])
        return false;
    const int path = CalculateRenderingPath();
    const bool deferred = path == 2 || path == 3;
    // Outside paths 2 and 3, any anti-aliasing setting other than zero rules out high dynamic
    // range. With a quality setting of 4, path 1 gives false while path 3 passes on.
    if (!deferred && CameraQualityAntiAliasing() != 0)
        return false;
    // Deferred shading keeps high dynamic range wherever the device runs the path at all.
    return path != 3 || caps.renderingPath3Supported;
}

// Gives the number of samples per pixel, where 1 means no multisampling. A target texture decides
// by its own setting, so a 4-sample texture gives 4 even when the quality level asks for none, and
// a texture reporting 0 is raised to 1. The quality setting counts only when drawing to the back
// buffer.
int Camera::CalculateAntiAliasing() const
{
    const int path = CalculateRenderingPath();
    if (!GetGraphicsCaps().hasMultisampling || path == 2 || path == 3)
        return 1;
    if (Texture* target = GetTargetTexture())
        return target->IsDerivedFrom(&TypeOf::RenderTexture)
                   ? std::max(1, static_cast<RenderTexture*>(target)->GetAntiAliasing())
                   : 1;
    if (GetGraphicsCaps().resolvesMultisampledBackBuffer && CameraQualityAntiAliasing() > 1)
        return CameraQualityAntiAliasing();
    return 1;
}

bool Camera::NeedsIntermediateTarget() const
{
    const int path = CalculateRenderingPath();
    if (path == 2 || path == 3)
        return true;
    // Without multisampling, only image filters listed after the opaque stage call for an
    // intermediate target. With it, and with a back buffer that resolves its samples, a filter at
    // any stage does.
    if (!CameraMultisamplingPossible())
        return !m_ImageFilters.GetAfterOpaque().empty();
    if (!GetGraphicsCaps().resolvesMultisampledBackBuffer)
        return false;
    return !m_ImageFilters.IsEmpty();
}

void Camera::HintMultiSampledSurfaces(RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    constexpr int kMultiSampleHint = 4;
    // The sample count of the colour surface decides for the depth surface too, so depth gets no
    // hint when colour is missing or has a single sample.
    if (color == nullptr || color->samples < 2)
        return;
    GfxDevice& device = GetGfxDevice();
    device.SetRenderTargetHintPlatform(color, kMultiSampleHint, 0);
    if (depth != nullptr)
        device.SetRenderTargetHintPlatform(depth, kMultiSampleHint, 0);
}

bool Camera::RendersDirectlyToBackBuffer(bool forceIntermediate) const
{
    if (forceIntermediate || GetTargetTexture() != nullptr)
        return false;
    if (CameraMultisamplingPossible())
        return true;
    // Reached only without multisampling. A camera that clears to the skybox or a solid colour
    // does not count as drawing directly; the other clear modes do.
    return m_ClearFlags != kClearSkybox && m_ClearFlags != kClearSolidColor;
}

// Resolves the stored ID on each call and checks the type, so a non-null result is a RenderTexture
// and may be cast to one, as CleanupBeforeDestroy does.
Texture* Camera::GetTargetTexture() const
{
    Object* object = ResolvePPtr(m_TargetTexture);
    if (object == nullptr || !object->IsDerivedFrom(&TypeOf::RenderTexture))
        return nullptr;
    return static_cast<Texture*>(object);
}

void Camera::SetTargetTexture(Texture* texture)
{
    // Only a render texture has surfaces to draw into; the back buffer is the empty entry.
    RenderTexture* renderTexture = texture != nullptr && texture->IsDerivedFrom(&TypeOf::RenderTexture)
                                       ? static_cast<RenderTexture*>(texture)
                                       : nullptr;
    RenderSurfaceBase* color = renderTexture != nullptr ? renderTexture->GetColorSurface() : nullptr;
    RenderSurfaceBase* depth = renderTexture != nullptr ? renderTexture->GetDepthSurface() : nullptr;
    const int32_t instanceID = texture != nullptr ? texture->GetInstanceID() : 0;
    // A null texture with a stored ID of 0 does not prove that nothing changes, since the surfaces
    // may still be render buffers that were set without a target texture. The empty case therefore
    // compares the surfaces as well, and passing null over such buffers goes on to clear them.
    if (instanceID == m_TargetTexture &&
        (texture != nullptr ||
         (m_TargetColorSurfaceCount == 1 && m_TargetColorSurfaces[0] == color && m_TargetDepthSurface == depth)))
        return;
    m_TargetTexture = instanceID;
    ResetTargetSurfaces();
    m_TargetColorSurfaces[0] = color;
    m_TargetDepthSurface = depth;
    m_TargetSurfaceTextures[0] = renderTexture != nullptr ? instanceID : 0;
    if (m_AutoAspect)
        UpdateAspect();
    // Comes after the new target is stored, because the manager picks the camera's list by its
    // target.
    if (IsAddedToManager())
        ReregisterWithRenderManager();
}

// Leaves m_TargetTexture alone, so callers decide what happens to the ID. The count returns to 1
// and not 0, because a single null entry stands for the back buffer.
void Camera::ResetTargetSurfaces()
{
    for (int i = 0; i < kMaxSupportedRenderTargets; ++i)
    {
        m_TargetColorSurfaces[i] = nullptr;
        m_TargetSurfaceTextures[i] = 0;
    }
    m_TargetColorSurfaceCount = 1;
    m_TargetDepthSurface = nullptr;
}

RenderTexture* Camera::GetCurrentTargetTexture() const
{
    // Looking the texture up by ID means that one destroyed in the meantime gives null and not a
    // dangling pointer.
    Object* object = m_CurrentTargetTexture != 0 ? FindObjectInRegistry(m_CurrentTargetTexture) : nullptr;
    return object != nullptr && object->IsDerivedFrom(&TypeOf::RenderTexture) ? static_cast<RenderTexture*>(object)
                                                                              : nullptr;
}

void Camera::SetCurrentTargetTexture(RenderTexture* texture)
{
    m_CurrentTargetTexture = texture != nullptr ? texture->GetInstanceID() : 0;
}

RenderTexture* Camera::GetTargetSurfaceTexture(int index) const
{
    // An ID of 0 marks an entry without an owning texture, such as the back buffer.
    if (index < 0 || index >= kMaxSupportedRenderTargets || m_TargetSurfaceTextures[index] == 0)
        return nullptr;
    Object* object = ResolvePPtr(m_TargetSurfaceTextures[index]);
    if (object == nullptr || !object->IsDerivedFrom(&TypeOf::RenderTexture))
        return nullptr;
    auto* texture = static_cast<RenderTexture*>(object);
    // A camera off the render manager's lists hears of no release: a surface its texture no longer owns is gone.
    const RenderSurfaceBase* surface = m_TargetColorSurfaces[index];
    return surface != nullptr && texture->GetColorSurface() == surface ? texture : nullptr;
}

void Camera::OnRenderTextureDestroyed(Texture& texture)
{
    if (texture.GetInstanceID() != m_TargetTexture)
        return;
    // Goes through the setter so that an automatic aspect and the camera's place in the render
    // manager follow the switch to the back buffer.
    SetTargetTexture(nullptr);
    ErrorStringObject("Releasing render texture that is set as Camera.targetTexture!", GetInstanceID());
}

void Camera::OnRenderTextureSurfacesReleased(const RenderSurfaceBase* surface, const Texture* texture)
{
    // The null test matters: back buffer entries are null as well, and a null surface would
    // otherwise match them.
    bool isTarget = surface != nullptr && surface == m_TargetDepthSurface;
    for (int i = 0; i < m_TargetColorSurfaceCount && !isTarget; ++i)
        isTarget = surface != nullptr && m_TargetColorSurfaces[i] == surface;
    const bool isTargetTexture =
        texture != nullptr && m_TargetTexture != 0 && texture->GetInstanceID() == m_TargetTexture;
    if (!isTarget && !isTargetTexture)
        return;
    // Drops the pointers but keeps m_TargetTexture. The error below is therefore limited to an ID
    // of 0, where the surfaces were set on their own; a camera with a target texture loses them
    // without a message.
    ResetTargetSurfaces();
    if (isTarget && m_TargetTexture == 0)
        ErrorStringObject("Releasing render texture whose render buffer is set as Camera's target buffer with "
                          "Camera.SetTargetBuffers!",
                          GetInstanceID());
}

void Camera::CopyFrom(const Camera& other)
{
    Transform* transform = GetGameObjectPtr() != nullptr ? GetGameObject().QueryTransform() : nullptr;
    const Transform* otherTransform =
        other.GetGameObjectPtr() != nullptr ? other.GetGameObject().QueryTransform() : nullptr;
    if (transform != nullptr && otherTransform != nullptr)
    {
        transform->SetLocalScale(otherTransform->GetLocalScale());
        transform->SetPosition(otherTransform->GetPosition());
        transform->SetRotation(Normalize(otherTransform->GetRotation()));
    }
    if (GetGameObjectPtr() != nullptr && other.GetGameObjectPtr() != nullptr)
        GetGameObject().SetLayer(other.GetGameObject().GetLayer());

    // The cached matrices travel together with their dirty flags, so a matrix that is stale in the
    // source is also marked stale here. Both are copied after the transform has been written,
    // since its change message sets the same flags.
    m_WorldToCameraMatrix = other.m_WorldToCameraMatrix;
    m_ProjectionMatrix = other.m_ProjectionMatrix;
    m_WorldToClipMatrix = other.m_WorldToClipMatrix;
    m_SkyboxProjectionMatrix = other.m_SkyboxProjectionMatrix;
    m_CullingWorldToClipMatrix = other.m_CullingWorldToClipMatrix;
    m_FieldOfView = other.m_FieldOfView;
    m_TargetDisplay = other.m_TargetDisplay;
    m_TargetEye = other.m_TargetEye;
    m_ClearFlags = other.m_ClearFlags;
    m_BackGroundColor = other.m_BackGroundColor;
    m_NormalizedViewPortRect = other.m_NormalizedViewPortRect;
    m_CullingMask = other.m_CullingMask;
    m_EventMask = other.m_EventMask;
    m_Depth = other.m_Depth;
    m_Velocity = other.m_Velocity;
    m_LastPosition = other.m_LastPosition;
    m_OrthographicSize = other.m_OrthographicSize;
    m_NearClip = other.m_NearClip;
    m_FarClip = other.m_FarClip;
    m_RenderingPath = other.m_RenderingPath;
    SetLayerCullDistances(other.m_LayerCullDistances);
    m_Aspect = other.m_Aspect;
    m_TransparencySortMode = other.m_TransparencySortMode;
    m_DepthTextureMode = other.m_DepthTextureMode;
    m_DirtyWorldToCamera = other.m_DirtyWorldToCamera;
    m_DirtyProjection = other.m_DirtyProjection;
    m_DirtyWorldToClip = other.m_DirtyWorldToClip;
    m_DirtySkyboxProjection = other.m_DirtySkyboxProjection;
    // These two inverse matrices are not copied, so they must be marked stale whatever the state
    // of the source.
    m_DirtyCameraToWorld = m_DirtyClipToWorld = true;
    m_CustomWorldToCamera = other.m_CustomWorldToCamera;
    m_CustomProjection = other.m_CustomProjection;
    m_CustomSkyboxProjection = other.m_CustomSkyboxProjection;
    m_AutoAspect = other.m_AutoAspect;
    m_Orthographic = other.m_Orthographic;
    m_OcclusionCulling = other.m_OcclusionCulling;
    m_LayerCullSpherical = other.m_LayerCullSpherical;
    m_HDR = other.m_HDR;
    m_StereoConvergence = other.m_StereoConvergence;
    m_StereoSeparation = other.m_StereoSeparation;
    m_StereoMirrorMode = other.m_StereoMirrorMode;
    m_CameraType = other.m_CameraType;
    SetReplacementShader(other.m_ReplacementShader, other.m_ReplacementTag);
    // The target goes through its setter so the render manager files the camera under the right list; the
    // surfaces follow as the other camera holds them, those of a texture gone since left out.
    SetTargetTexture(other.GetTargetTexture());
    // The result is null for the back buffer too. In that case the state left by SetTargetTexture
    // is already the final one.
    if (other.GetTargetSurfaceTexture(0) == nullptr)
        return;
    for (int i = 0; i < kMaxSupportedRenderTargets; ++i)
    {
        const bool live = other.GetTargetSurfaceTexture(i) != nullptr;
        m_TargetColorSurfaces[i] = live ? other.m_TargetColorSurfaces[i] : nullptr;
        m_TargetSurfaceTextures[i] = live ? other.m_TargetSurfaceTextures[i] : 0;
    }
    m_TargetColorSurfaceCount = other.m_TargetColorSurfaceCount;
    m_TargetDepthSurface = other.m_TargetDepthSurface;
}

void Camera::Cull(CullResults& results)
{
    if (s_CameraRenderEntry.cull != nullptr)
        s_CameraRenderEntry.cull(*this, results);
}

void Camera::CleanupBeforeDestroy()
{
    Behaviour::CleanupBeforeDestroy();
    m_CommandBuffers.Clear();
    if (Texture* target = GetTargetTexture())
        static_cast<RenderTexture*>(target)->Release();
    if (s_CameraRenderEntry.releaseRenderTemporaries != nullptr)
        s_CameraRenderEntry.releaseRenderTemporaries(*this);
    for (LODGroupManager* manager : LODGroupManager::GetRegisteredManagers())
        if (manager != nullptr)
            manager->RemoveCamera(GetInstanceID());
}

Camera::~Camera()
{
    // The render data is freed through the function pointer kept beside it, so this class does not
    // need to know its type.
    if (m_RenderData != nullptr && m_ReleaseRenderData != nullptr)
        m_ReleaseRenderData(m_RenderData);
}

void Camera::SetLayerCullDistances(const float distances[kLayerCount])
{
    for (int i = 0; i < kLayerCount; ++i)
        m_LayerCullDistances[i] = distances[i];
}

void Camera::SetReplacementShader(int32_t shaderInstanceID, const std::string& tag)
{
    m_ReplacementShader = shaderInstanceID;
    m_ReplacementTag = tag;
}

void Camera::Render(CullResults& results, int renderFlags)
{
    if (m_IsRendering)
    {
        WarningStringObject("Attempting to render from a camera that is currently rendering. Create a copy of the "
                            "camera (Camera.CopyFrom) if you wish to do this.",
                            GetInstanceID());
        return;
    }
    m_IsRendering = true;
    // The ID is read before the call because the camera may no longer exist afterwards. The check
    // that follows compares pointers without touching the object, and the member is written only
    // if the camera is still registered. The after-render callback is file-wide state, so it runs
    // in either case, but not when a nested call was turned away above.
    const int32_t instanceID = GetInstanceID();
    if (s_CameraRenderEntry.render != nullptr)
        s_CameraRenderEntry.render(*this, results, renderFlags);
    // A script of this render may have destroyed the camera.
    if (FindObjectInRegistry(instanceID) == this)
        m_IsRendering = false;
    if (s_AfterCameraRender != nullptr)
        s_AfterCameraRender();
}

bool Camera::RenderToCubemap(Texture* target, int faceMask, CullFilterFunction cullFilter, void* userData)
{
    return s_CameraRenderEntry.renderToCubemap != nullptr &&
           s_CameraRenderEntry.renderToCubemap(*this, target, faceMask, cullFilter, userData);
}

void Camera::StandaloneRender()
{
    if (s_CameraRenderEntry.standaloneRender != nullptr)
        s_CameraRenderEntry.standaloneRender(*this);
}

// Meant to run once per frame, as each call measures from the position seen by the one before; a
// second call without movement gives zero. A move of 0.5 units with an inverse frame time of 50
// gives a speed of 25 units per second. Without a time manager the velocity is zero.
void Camera::UpdateVelocity()
{
    const Vector3f position = GetPosition();
    const TimeManager* time = GetTimeManagerPtr();
    m_Velocity = (position - m_LastPosition) * (time != nullptr ? time->GetInvDeltaTime() : 0.0f);
    m_LastPosition = position;
}

void Camera::InitializeClass()
{
    GetMessageHandler().RegisterMessageCallback(&TypeOf::Camera, kOnTransformChanged, &CameraOnTransformChanged,
                                                &TypeOf::Int);
    // Lets data stored under the first key be read into the field that Transfer names
    // "orthographic".
    RegisterAllowNameConversion("Camera", "is ortho graphic", "orthographic");
    // The blit materials exist once graphics start-up has loaded the shaders; a class initialised again after a
    // clean-up registers once.
    GetEngineCallbacks().initializedEngineGraphics.Unregister(&Graphics::CreateBlitMaterials);
    GetEngineCallbacks().initializedEngineGraphics.Register(&Graphics::CreateBlitMaterials);
}

// The same body serves reading and writing, so the order, the key strings and the alignment calls
// together define the stored layout. Renaming a key would lose existing values unless a name
// conversion is registered for it, as InitializeClass does.
template <class TransferFunction> void Camera::Transfer(TransferFunction& transfer)
{
    Behaviour::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_ClearFlags, "m_ClearFlags");
    transfer.Transfer(m_BackGroundColor, "m_BackGroundColor");
    transfer.Transfer(m_NormalizedViewPortRect, "m_NormalizedViewPortRect");
    transfer.Transfer(m_NearClip, "near clip plane");
    transfer.Transfer(m_FarClip, "far clip plane");
    transfer.Transfer(m_FieldOfView, "field of view");
    transfer.Transfer(m_Orthographic, "orthographic");
    // Pads after the single-byte flag so that the next value starts on an aligned offset. The pair
    // of flags further down needs the same.
    transfer.Align();
    transfer.Transfer(m_OrthographicSize, "orthographic size");
    transfer.Transfer(m_Depth, "m_Depth");
    transfer.Transfer(m_CullingMask, "m_CullingMask");
    transfer.Transfer(m_RenderingPath, "m_RenderingPath");
    // The field is a bare instance ID, so it is wrapped in a typed reference for the transfer and
    // unwrapped again. When writing, the same ID simply comes back.
    PPtr<RenderTexture> targetTexture(m_TargetTexture);
    transfer.Transfer(targetTexture, "m_TargetTexture");
    m_TargetTexture = targetTexture.GetInstanceID();
    transfer.Transfer(m_TargetDisplay, "m_TargetDisplay");
    // Goes through a 32-bit local, so the stored width does not depend on the type of the field.
    int32_t targetEye = m_TargetEye;
    transfer.Transfer(targetEye, "m_TargetEye");
    m_TargetEye = targetEye;
    transfer.Transfer(m_HDR, "m_HDR");
    transfer.Transfer(m_OcclusionCulling, "m_OcclusionCulling");
    transfer.Align();
    transfer.Transfer(m_StereoConvergence, "m_StereoConvergence");
    transfer.Transfer(m_StereoSeparation, "m_StereoSeparation");
    transfer.Transfer(m_StereoMirrorMode, "m_StereoMirrorMode");
}

VANTO_IMPLEMENT_TRANSFERS(Camera);

VANTO_REGISTER_CLASS_WITH_CALLBACKS(Camera, Camera, &Camera::InitializeClass, nullptr);

int Camera::GetCubemapRenderDepth()
{
    return s_CubemapRenderDepth;
}

// Each call needs a matching EndCubemapRender, or the depth stays above zero for all cameras.
void Camera::BeginCubemapRender()
{
    ++s_CubemapRenderDepth;
}

void Camera::EndCubemapRender()
{
    // Stops an unmatched end from taking the count to -1, from where the next begin would only
    // reach 0 and look like no cubemap render at all.
    if (s_CubemapRenderDepth > 0)
        --s_CubemapRenderDepth;
}
