#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Runtime/Core/Callbacks/CallbackArray.h"
#include "Runtime/Core/Math/ColorRGBAf.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Ray.h"
#include "Runtime/Core/Math/Rectf.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/GfxDevice/RenderSurface.h"
#include "Runtime/Graphics/CommandBuffer/CommandBufferEventLists.h"
#include "Runtime/Graphics/CullResults.h"
#include "Runtime/Graphics/ImageFilters.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Serialize/BitField.h"

class IntermediateRenderers;
class RenderTexture;
class Texture;
struct Plane;
// What the rendering stage keeps per camera (its render loop, its shadow maps); opaque here.
struct CameraRenderData;

// The camera's render entry points. Culling and drawing are installed by the rendering stage; until
// then the render manager still orders, selects and calls each camera and the calls do nothing.
struct CameraRenderEntry
{
    void (*cull)(class Camera& camera, CullResults& results) = nullptr;
    void (*render)(class Camera& camera, CullResults& results, int renderFlags) = nullptr;
    // Gives back what a render holds until its end (loop data, shadow maps); for a camera going away mid-frame.
    void (*releaseRenderTemporaries)(class Camera& camera) = nullptr;
    bool (*renderToCubemap)(class Camera& camera, class Texture* target, int faceMask, CullFilterFunction cullFilter,
                            void* userData) = nullptr;
    // Culls and renders a stereo camera once per eye; without it a stereo camera is not rendered.
    void (*renderStereo)(class Camera& camera) = nullptr;
    // One render of the camera outside the frame's camera loop, into its own target and viewport.
    void (*standaloneRender)(class Camera& camera) = nullptr;
};
void SetCameraRenderEntry(const CameraRenderEntry& entry);
const CameraRenderEntry& GetCameraRenderEntry();
// Runs after every camera's render, whoever installed the render entry: work that an area above graphics
// (shader repairs) must see done between cameras. Null clears it.
void SetAfterCameraRenderCallback(void (*callback)());
// Run first by a standalone render (a script rendering one camera by hand), with that camera: what the frame
// prepares before its cameras render, for this camera alone (the canvases it draws).
CallbackArray<class Camera&>& GetBeforeStandaloneRenderCallbacks();

// Saved view, projection and skybox projection with their custom flags, to render with temporary
// matrices and put the camera's own back afterwards.
struct CameraMatrixState
{
    Matrix4x4f worldToCamera;
    Matrix4x4f projection;
    Matrix4x4f skyboxProjection;
    bool customWorldToCamera = false;
    bool customProjection = false;
    bool customSkyboxProjection = false;
};

// The component a scene is seen through: projection, the part of the target it draws into, clearing,
// the layers it sees and its place in the order of cameras. Matrices are computed lazily from these
// and the transform, each behind its own dirty flag. Main thread only.
class Camera final : public Behaviour
{
public:
    enum ClearFlags : uint32_t
    {
        kClearSkybox = 1,
        kClearSolidColor = 2,
        kClearDepthOnly = 3,
        kClearNothing = 4,
    };
    enum DepthTextureModeBits : int32_t
    {
        kDepthTextureDepth = 1,
        kDepthTextureDepthNormals = 2,
        kDepthTextureMotionVectors = 4,
    };
    // The stereo eyes rendered.
    enum TargetEyeBits : int32_t
    {
        kTargetEyeLeft = 1,
        kTargetEyeRight = 2,
    };
    static constexpr int kLayerCount = 32;

    static const char* GetClassStringStatic() { return "Camera"; }

    explicit Camera(MemLabelIdentifier label);

    const TypeRecord* GetType() const override;
    void CleanupBeforeDestroy() override;
    void Reset() override;
    void CheckConsistency() override;
    void AwakeFromLoad(int32_t awakeMode) override;
    VANTO_DECLARE_TRANSFERS;

    static void InitializeClass();

    // Field of view in degrees, vertical.
    float GetFov() const { return m_FieldOfView; }
    void SetFov(float degrees);
    float GetNear() const { return m_NearClip; }
    void SetNear(float distance);
    float GetFar() const { return m_FarClip; }
    void SetFar(float distance);
    bool GetOrthographic() const { return m_Orthographic; }
    bool HasCustomProjection() const { return m_CustomProjection; }
    void SetOrthographic(bool orthographic);
    float GetOrthographicSize() const { return m_OrthographicSize; }
    void SetOrthographicSize(float size);
    float GetAspect() const { return m_Aspect; }
    // Stops the aspect following the pixel rectangle.
    void SetAspect(float aspect);
    bool GetAutoAspect() const { return m_AutoAspect; }
    // Width over height of the float pixel rectangle (1 for a zero height); the aspect follows it
    // from now on.
    void UpdateAspect();

    float GetDepth() const { return m_Depth; }
    // Re-registers an active and enabled camera so the render order follows the new depth.
    void SetDepth(float depth);
    uint32_t GetCullingMask() const { return m_CullingMask.m_Bits; }
    void SetCullingMask(uint32_t mask) { m_CullingMask.m_Bits = mask; }
    uint32_t GetEventMask() const { return m_EventMask; }
    void SetEventMask(uint32_t mask) { m_EventMask = mask; }
    const ColorRGBAf& GetBackgroundColor() const { return m_BackGroundColor; }
    void SetBackgroundColor(const ColorRGBAf& color) { m_BackGroundColor = color; }
    uint32_t GetClearFlags() const { return m_ClearFlags; }
    void SetClearFlags(uint32_t flags) { m_ClearFlags = flags; }
    const Rectf& GetNormalizedViewportRect() const { return m_NormalizedViewPortRect; }
    // Stored unclamped.
    void SetNormalizedViewportRect(const Rectf& rect);
    int32_t GetRenderingPath() const { return m_RenderingPath; }
    void SetRenderingPath(int32_t path) { m_RenderingPath = path; }
    int32_t GetTransparencySortMode() const { return m_TransparencySortMode; }
    void SetTransparencySortMode(int32_t mode) { m_TransparencySortMode = mode; }
    int32_t GetDepthTextureMode() const { return m_DepthTextureMode; }
    // Motion vectors need the depth texture: asking for them alone adds it, with a message.
    void SetDepthTextureMode(int32_t mode);
    int32_t GetTargetDisplay() const { return m_TargetDisplay; }
    void SetTargetDisplay(int32_t display) { m_TargetDisplay = display; }
    int32_t GetTargetEye() const { return m_TargetEye; }
    bool GetHDR() const { return m_HDR; }
    void SetHDR(bool hdr) { m_HDR = hdr; }
    // The stored HDR flag, when the device has a high-dynamic-range render-texture format.
    bool IsHDREnabled() const;
    bool GetOcclusionCulling() const { return m_OcclusionCulling; }
    float GetStereoConvergence() const { return m_StereoConvergence; }
    bool GetStereoMirrorMode() const { return m_StereoMirrorMode; }
    // Renders the left eye only, culled for both.
    void SetStereoMirrorMode(bool mirror) { m_StereoMirrorMode = mirror; }
    int32_t GetCameraType() const { return m_CameraType; }

    // ---- Stereo (no VR device exists on this platform, and its screens are never stereoscopic) ----
    // An active VR device and an eye to render, for a camera drawing to the screen (or to its texture while a
    // stereo render is under way); or a stereoscopic screen.
    bool IsStereoEnabled() const;
    // Mirror mode, or both eyes of a stereo camera with the device's own matrices: one cull serves both eyes.
    bool UsesCombinedStereoCulling() const;
    // The eye's (0 left, 1 right) matrices: the VR device's, refreshed on each call, unless set from outside.
    const Matrix4x4f& GetStereoViewMatrix(int eye);
    const Matrix4x4f& GetStereoProjectionMatrix(int eye);
    const Matrix4x4f& GetStereoWorldToClipMatrix(int eye);
    // Used as given from now on.
    void SetStereoViewMatrix(int eye, const Matrix4x4f& matrix);
    void SetStereoProjectionMatrix(int eye, const Matrix4x4f& matrix);
    // The VR device's separation, unless the eye views were set from outside or it supplies none.
    float GetStereoSeparation() const;
    // Registers the camera with the VR device for any eye, unregisters it for none.
    void SetTargetEye(int32_t eyes);
    bool IsRenderingStereo() const { return m_IsRenderingStereo; }
    void SetRenderingStereo(bool rendering) { m_IsRenderingStereo = rendering; }
    // Renders into cube-map faces nest; while any is in progress the sky is drawn without the sun's colour.
    static int GetCubemapRenderDepth();
    static void BeginCubemapRender();
    static void EndCubemapRender();

    int32_t GetTargetTextureInstanceID() const { return m_TargetTexture; }
    // The render texture drawn into, or null for the screen.
    Texture* GetTargetTexture() const;
    // Moves the camera between the render manager's on-screen and off-screen lists; setting the
    // texture it already has does nothing.
    void SetTargetTexture(Texture* texture);
    // A render texture is being destroyed: a camera drawing into it falls back to the screen.
    void OnRenderTextureDestroyed(Texture& texture);
    // A render texture's surface is about to be destroyed: a camera drawing into it falls back to the back buffer.
    void OnRenderTextureSurfacesReleased(const RenderSurfaceBase* surface, const Texture* texture);

    // The surfaces drawn into: entry 0 empty (and an empty depth) means the back buffer. Each colour surface
    // is paired with the render texture owning it.
    int GetTargetColorSurfaceCount() const { return m_TargetColorSurfaceCount; }
    RenderSurfaceBase* GetTargetColorSurface(int index) const { return m_TargetColorSurfaces[index]; }
    RenderSurfaceBase* GetTargetDepthSurface() const { return m_TargetDepthSurface; }
    // The render texture owning colour target `index`, or null when it is gone or no longer owns that surface.
    RenderTexture* GetTargetSurfaceTexture(int index) const;

    // Copies transform, layer, matrices and every setting; none of the per-render state.
    void CopyFrom(const Camera& other);

    // Called by the render manager around this camera's turn.
    void Cull(CullResults& results);
    // A render of a camera that is rendering already warns and does nothing.
    void Render(CullResults& results, int renderFlags);
    // Renders the faces of `faceMask` (bit i: face i, +X, -X, +Y, -Y, +Z, -Z) around the camera into a readable
    // cube texture or a cube render texture; the camera's settings are put back afterwards. False when refused.
    bool RenderToCubemap(Texture* target, int faceMask, CullFilterFunction cullFilter, void* userData);
    // Culls and renders this camera alone, now, as a script's render of it does.
    void StandaloneRender();
    // Ends a view set with SetWorldToCameraMatrix: the view follows the transform again.
    void ResetWorldToCameraMatrix();
    void SetAutoAspect(bool automatic) { m_AutoAspect = automatic; }
    // Set while Render runs: target setting gives the back buffer this camera's rectangle.
    bool IsRendering() const { return m_IsRendering; }
    bool IsCulling() const { return m_IsCulling; }
    void SetIsCulling(bool culling) { m_IsCulling = culling; }

    // Per-layer far cull distances (0: the far plane); spherical distances are measured from the camera.
    const float* GetLayerCullDistances() const { return m_LayerCullDistances; }
    void SetLayerCullDistances(const float distances[kLayerCount]);
    bool GetLayerCullSpherical() const { return m_LayerCullSpherical; }
    void SetLayerCullSpherical(bool spherical) { m_LayerCullSpherical = spherical; }
    void SetOcclusionCulling(bool on) { m_OcclusionCulling = on; }
    // Deferred shading clears the stencil after its lights, for what is drawn after it (a script's choice).
    bool GetClearStencilAfterLightingPass() const { return m_ClearStencilAfterLightingPass; }
    void SetClearStencilAfterLightingPass(bool clear) { m_ClearStencilAfterLightingPass = clear; }
    // The shader every renderer of this camera is drawn with (0 none) and the tag matched in its sub-shaders.
    int32_t GetReplacementShader() const { return m_ReplacementShader; }
    const std::string& GetReplacementTag() const { return m_ReplacementTag; }
    void SetReplacementShader(int32_t shaderInstanceID, const std::string& tag);

    // The rendering path a render uses: the tier's for -1; deferred paths fall back to forward (1) without the
    // device's support, for an orthographic camera and for an oblique projection.
    int CalculateRenderingPath() const;
    // High dynamic range as a render uses it ("get_hdr").
    bool CalculateUsingHDR() const;
    int CalculateAntiAliasing() const;
    bool NeedsIntermediateTarget() const;
    bool RendersDirectlyToBackBuffer(bool forceIntermediate) const;
    // The camera draws straight into the screen, so its image effects start from a copy of it.
    bool ImageEffectsNeedScreenCopy() const { return RendersDirectlyToBackBuffer(NeedsIntermediateTarget()); }
    // The back-end's multi-sample hint on a target's colour and depth surfaces, when the colour one has 2 or more
    // samples.
    static void HintMultiSampledSurfaces(RenderSurfaceBase* color, RenderSurfaceBase* depth);

    // The current render's target: null for the back buffer, and once that texture is destroyed (the value
    // outlives the render).
    RenderTexture* GetCurrentTargetTexture() const;
    void SetCurrentTargetTexture(RenderTexture* texture);
    bool GetHDRInUse() const { return m_HDRInUse; }
    void SetHDRInUse(bool inUse) { m_HDRInUse = inUse; }
    ImageFilterLists& GetImageFilters() { return m_ImageFilters; }
    void AddImageFilter(const ImageFilter& filter) { m_ImageFilters.Add(filter); }
    void RemoveImageFilter(const ImageFilter& filter) { m_ImageFilters.Remove(filter); }
    CameraRenderData* GetRenderData() const { return m_RenderData; }
    // The data is released with `release` when the camera is destroyed.
    void SetRenderData(CameraRenderData* data, void (*release)(CameraRenderData*))
    {
        m_RenderData = data;
        m_ReleaseRenderData = release;
    }
    // Command buffers attached to the events of this camera's render; released when the camera goes, never copied.
    CommandBufferEventLists& GetCommandBuffers() { return m_CommandBuffers; }
    // Draws issued for this camera alone; emptied after each of its renders.
    IntermediateRenderers& GetIntermediateRenderers() { return *m_IntermediateRenderers; }
    ~Camera() override;
    // Velocity from the world position moved since the last update, per second of frame time.
    void UpdateVelocity();
    const Vector3f& GetVelocity() const { return m_Velocity; }

    // Viewport, matrices and conversions (CameraMatrices.cpp).
    Rectf GetScreenViewportRect() const;
    // The float pixel rectangle rounded to whole pixels.
    Rectf GetScreenPixelRect() const;
    // The rectangle a render of this camera draws into on the current target: the float pixel rectangle on
    // the camera's own target, the whole texture on an intermediate one.
    Rectf GetTargetSize() const;
    bool IsValidToRender() const;

    const Matrix4x4f& GetWorldToCameraMatrix() const;
    void SetWorldToCameraMatrix(const Matrix4x4f& matrix);
    const Matrix4x4f& GetCameraToWorldMatrix() const;
    // The inverse of the world-to-clip matrix.
    const Matrix4x4f& GetClipToWorldMatrix() const;
    const Matrix4x4f& GetProjectionMatrix() const;
    void SetProjectionMatrix(const Matrix4x4f& matrix);
    void ResetProjectionMatrix();
    const Matrix4x4f& GetWorldToClipMatrix() const;
    const Matrix4x4f& GetCullingWorldToClipMatrix() const;
    // The projection for the skybox, given another near plane; an oblique custom projection is ignored.
    Matrix4x4f GetSkyboxProjectionMatrix(float nearPlane) const;
    Matrix4x4f CalculateProjectionMatrix(float nearPlane, float farPlane, float fovDegrees, float aspect) const;
    float GetProjectionNear() const;
    float GetProjectionFar() const;
    // A jittering effect stores the projection before its jitter; without one it is the projection itself.
    // ResetProjectionMatrix forgets it.
    const Matrix4x4f& GetNonJitteredProjectionMatrix() const
    {
        return m_HasNonJitteredProjection ? m_NonJitteredProjectionMatrix : GetProjectionMatrix();
    }
    void SetNonJitteredProjectionMatrix(const Matrix4x4f& matrix);
    // False: transparent objects are drawn with the non-jittered projection.
    bool GetUseJitteredProjectionForTransparent() const { return m_UseJitteredProjectionForTransparent; }
    void SetUseJitteredProjectionForTransparent(bool use) { m_UseJitteredProjectionForTransparent = use; }
    const Matrix4x4f& GetMotionVectorProjectionMatrix() const { return GetNonJitteredProjectionMatrix(); }
    const Matrix4x4f& GetPreviousViewProjectionMatrix() const { return m_PreviousViewProjectionMatrix; }
    // The device view-projection motion is measured in: the non-jittered projection times the world-to-camera
    // matrix. The previous frame's is kept by StorePreviousViewProjection.
    Matrix4x4f CalculateMotionViewProjection() const;
    void StorePreviousViewProjection();
    Vector3f GetPosition() const;
    // Six planes (left, right, bottom, top, near, far); near and far are rebuilt from the camera's
    // position and axis unless the view is custom and `force` is false.
    void CalculateFrustumPlanes(Plane planes[6], const Matrix4x4f& worldToClip, float& outDistance, bool force,
                                float farDistance) const;
    CameraMatrixState GetMatrixState() const;
    void SetMatrixState(const CameraMatrixState& state);
    // Marks the view and world-to-clip matrices stale (the transform moved).
    void TransformChanged();

    Vector3f WorldToScreenPoint(const Vector3f& point, bool* ok = nullptr) const;
    Vector3f ScreenToWorldPoint(const Vector3f& screen) const;
    Vector3f WorldToViewportPoint(const Vector3f& point) const;
    Vector3f ViewportToWorldPoint(const Vector3f& viewport) const;
    Vector3f ScreenToViewportPoint(const Vector3f& screen) const;
    Vector3f ViewportToScreenPoint(const Vector3f& viewport) const;
    // A ray with a unit direction through the screen point; only x and y are used.
    Ray ScreenPointToRay(const Vector2f& screen) const;
    Ray ViewportPointToRay(const Vector2f& viewport) const;
    Vector3f ViewportToCameraPoint(const Vector3f& viewport) const;
    float GetFarPlaneWorldWidth() const;

protected:
    void AddToManager() override;
    void RemoveFromManager() override;

private:
    void MarkProjectionDirty();
    void ReregisterWithRenderManager();
    void ResetTargetSurfaces();
    // Screen to world through a given rounded rectangle; false when the point has no image.
    bool ScreenToWorld(const Vector3f& screen, const Rectf& pixelRect, Vector3f& out) const;

    // Serialized.
    uint32_t m_ClearFlags = kClearSkybox;
    ColorRGBAf m_BackGroundColor;
    Rectf m_NormalizedViewPortRect;
    float m_NearClip = 0.3f;
    float m_FarClip = 1000.0f;
    float m_FieldOfView = 60.0f;
    bool m_Orthographic = false;
    float m_OrthographicSize = 5.0f;
    float m_Depth = 0.0f;
    BitField m_CullingMask;
    int32_t m_RenderingPath = -1;
    int32_t m_TargetTexture = 0;
    int32_t m_TargetDisplay = 0;
    int32_t m_TargetEye = kTargetEyeLeft | kTargetEyeRight;
    bool m_HDR = false;
    bool m_IsRendering = false;
    bool m_OcclusionCulling = true;
    bool m_ClearStencilAfterLightingPass = false;
    float m_StereoConvergence = 10.0f;
    float m_StereoSeparation = 0.022f;
    bool m_StereoMirrorMode = false;
    Matrix4x4f m_StereoViewMatrices[2] = {Matrix4x4f::identity, Matrix4x4f::identity};
    Matrix4x4f m_StereoProjectionMatrices[2] = {Matrix4x4f::identity, Matrix4x4f::identity};
    Matrix4x4f m_StereoWorldToClipMatrices[2] = {Matrix4x4f::identity, Matrix4x4f::identity};
    bool m_CustomStereoView = false;
    bool m_CustomStereoProjection = false;
    bool m_IsRenderingStereo = false;

    // Cached matrices; mutable because the getters refresh them.
    mutable Matrix4x4f m_WorldToCameraMatrix = Matrix4x4f::identity;
    mutable Matrix4x4f m_ProjectionMatrix = Matrix4x4f::identity;
    mutable Matrix4x4f m_WorldToClipMatrix = Matrix4x4f::identity;
    mutable Matrix4x4f m_SkyboxProjectionMatrix = Matrix4x4f::identity;
    mutable Matrix4x4f m_CullingWorldToClipMatrix = Matrix4x4f::identity;
    Matrix4x4f m_PreviousViewProjectionMatrix = Matrix4x4f::identity;
    mutable bool m_DirtyWorldToCamera = true;
    mutable bool m_DirtyProjection = true;
    mutable bool m_DirtyWorldToClip = true;
    mutable bool m_DirtySkyboxProjection = true;
    // The inverses, recomputed after the matrix they invert changed.
    mutable Matrix4x4f m_CameraToWorldMatrix = Matrix4x4f::identity;
    mutable Matrix4x4f m_ClipToWorldMatrix = Matrix4x4f::identity;
    mutable bool m_DirtyCameraToWorld = true;
    mutable bool m_DirtyClipToWorld = true;
    bool m_CustomWorldToCamera = false;
    bool m_CustomProjection = false;
    bool m_CustomSkyboxProjection = false;
    Matrix4x4f m_NonJitteredProjectionMatrix = Matrix4x4f::identity;
    bool m_HasNonJitteredProjection = false;
    bool m_UseJitteredProjectionForTransparent = true;

    bool m_AutoAspect = true;
    float m_Aspect = 1.0f;
    int32_t m_TransparencySortMode = 0;
    int32_t m_DepthTextureMode = 0;
    uint32_t m_EventMask = 0xFFFFFFFFu;
    float m_LayerCullDistances[kLayerCount] = {};
    bool m_LayerCullSpherical = false;
    Vector3f m_Velocity = Vector3f::zero;
    Vector3f m_LastPosition = Vector3f::zero;
    int32_t m_CameraType = 1;
    bool m_IsCulling = false;
    bool m_HDRInUse = false;
    int32_t m_ReplacementShader = 0;
    std::string m_ReplacementTag;
    RenderSurfaceBase* m_TargetColorSurfaces[kMaxSupportedRenderTargets] = {};
    int32_t m_TargetColorSurfaceCount = 1;
    RenderSurfaceBase* m_TargetDepthSurface = nullptr;
    // By instance identifier: a surface whose texture went is never read.
    int32_t m_TargetSurfaceTextures[kMaxSupportedRenderTargets] = {};
    std::unique_ptr<IntermediateRenderers> m_IntermediateRenderers;
    int32_t m_CurrentTargetTexture = 0;
    ImageFilterLists m_ImageFilters;
    CommandBufferEventLists m_CommandBuffers{CommandBufferEventLists::kCameraEventCount};
    CameraRenderData* m_RenderData = nullptr;
    void (*m_ReleaseRenderData)(CameraRenderData*) = nullptr;
};
