// The camera's viewport, its cached matrices and the conversions between world, screen and viewport
// coordinates.

#include <cmath>

#include "Runtime/Core/Interfaces/IVRDevice.h"
#include "Runtime/Core/Interfaces/ModuleInterfaceSlots.h"
#include "Runtime/Core/Math/Plane.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Camera.h"
#include "Runtime/Graphics/CameraProjection.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Platform/ScreenManager.h"

namespace
{
// A clip w within this distance of zero has no usable perspective divide, so the conversions take
// their fallback instead.
constexpr float kCameraMinimumW = 1e-7f;
// Measured as a fraction of the target, not in pixels.
constexpr float kCameraMinimumViewportSize = 1e-5f;
// Serves two units: the orthographic size in world units and the field of view in degrees.
constexpr float kCameraMinimumProjectionSize = 1e-6f;
constexpr float kCameraMinimumAxisLength = 1e-5f;
// Smallest distance along the view axis that ScreenToWorld will divide by when it scales a ray.
constexpr float kCameraMinimumDepth = 1e-6f;
// Depth, in clip space, of the point a screen position is unprojected through.
constexpr float kCameraUnprojectClipZ = 0.95f;
// A perspective ray's second point lies this much beyond the near plane.
constexpr float kCameraRayLength = 1000.0f;

// Rows 0..3 of M applied to (p, 1).
Vector4f CameraTransformHomogeneous(const Matrix4x4f& m, const Vector3f& p)
{
    // The result is left undivided, because callers have to test w before dividing by it.
    return m.MultiplyVector4(Vector4f(p.x, p.y, p.z, 1.0f));
}

// A degenerate camera (orthographic size 0, near equal to far, an empty pixel rectangle) has no finite
// answer: its conversions fail like a point in the camera plane instead of handing NaN to the caller.
bool IsFiniteCameraPoint(const Vector3f& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// All four components are divided by the length of the xyz part, so distances to the plane come
// out in the units of the space the matrix maps from. The row needs a non-zero xyz part.
Plane CameraPlaneFromRow(const Vector4f& row)
{
    const Vector3f normal(row.x, row.y, row.z);
    const float length = Magnitude(normal);
    return Plane(normal / length, row.w / length);
}
} // namespace

// Rounds the edges and derives the size from them, so the size can differ from the rounded input
// size. With x 0.4 and width 1.2 the left edge is floor(0.9) = 0 and the right edge trunc(2.1) =
// 2, giving width 2. For negative edges floor and trunc differ: an edge at -0.7 becomes -1 on the
// left side but 0 on the right.
Rectf RoundPixelRect(const Rectf& rect)
{
    const float x = std::floor(rect.x + 0.5f);
    const float y = std::floor(rect.y + 0.5f);
    const float right = std::trunc(rect.x + rect.width + 0.5f);
    const float top = std::trunc(rect.y + rect.height + 0.5f);
    return Rectf(x, y, right - x, top - y);
}

// A point is inside when -w <= x, y, z <= w in clip space. Each inequality becomes a row sum or
// difference that is non-negative inside, so the normals point inward. The order is left, right,
// bottom, top, near, far, and CalculateFrustumPlanes relies on near being 4 and far being 5. The
// near plane as row3 + row2 presumes a clip z that starts at -w.
void ExtractProjectionPlanes(const Matrix4x4f& matrix, Plane planes[6])
{
    const Vector4f row0 = matrix.GetRow(0);
    const Vector4f row1 = matrix.GetRow(1);
    const Vector4f row2 = matrix.GetRow(2);
    const Vector4f row3 = matrix.GetRow(3);
    planes[0] = CameraPlaneFromRow(row3 + row0);
    planes[1] = CameraPlaneFromRow(row3 - row0);
    planes[2] = CameraPlaneFromRow(row3 + row1);
    planes[3] = CameraPlaneFromRow(row3 - row1);
    planes[4] = CameraPlaneFromRow(row3 + row2);
    planes[5] = CameraPlaneFromRow(row3 - row2);
}

Matrix4x4f CalculatePixelOrthoMatrix(const Rectf& rect)
{
    Matrix4x4f matrix;
    // One unit equals one pixel, and the range from -1 to 100 keeps geometry drawn at z = 0
    // between the planes.
    matrix.SetOrtho(rect.x, rect.x + rect.width, rect.y, rect.y + rect.height, -1.0f, 100.0f);
    return matrix;
}

Rectf CameraOrScreenPixelRect(const Camera* camera)
{
    if (camera != nullptr)
        return camera->GetScreenViewportRect();
    const ScreenManager* screen = GetScreenManagerPtr();
    return screen != nullptr ? Rectf(0.0f, 0.0f, float(screen->GetWidth()), float(screen->GetHeight())) : Rectf();
}

Rectf Camera::GetScreenViewportRect() const
{
    // Other displays never exist on this platform: a target texture, the first target surface, a stereo render's
    // eye texture or the screen gives the size.
    float width = 0.0f;
    // Both stay 0 when no source below applies, which ends in an empty rectangle.
    float height = 0.0f;
    // Queried only during a stereo render; otherwise the null device lets the choice fall through
    // to the screen.
    const IVRDevice* device = m_IsRenderingStereo ? GetIVRDevice() : nullptr;
    if (const Texture* texture = GetTargetTexture())
    {
        width = float(texture->GetDataWidth());
        height = float(texture->GetDataHeight());
    }
    else if (GetTargetSurfaceTexture(0) != nullptr)
    {
        width = float(m_TargetColorSurfaces[0]->width);
        height = float(m_TargetColorSurfaces[0]->height);
    }
    else if (device != nullptr && device->IsActive())
    {
        width = float(device->GetEyeTextureWidth());
        height = float(device->GetEyeTextureHeight());
    }
    else if (const ScreenManager* screen = GetScreenManagerPtr())
    {
        width = float(screen->GetWidth());
        height = float(screen->GetHeight());
    }
    const Rectf& n = m_NormalizedViewPortRect;
    float x = n.x * width;
    float y = n.y * height;
    // The far edges come from the unclamped x and y, so a part cut off at the left or bottom
    // shortens the rectangle instead of shifting it. On a target 800 wide, x 0.5 and width 0.8
    // span 400 to 1040, which is cut to 400 to 800.
    float right = x + n.width * width;
    float top = y + n.height * height;
    x = std::max(x, 0.0f);
    y = std::max(y, 0.0f);
    right = std::min(right, width);
    top = std::min(top, height);
    // A rectangle wholly outside the target has crossed edges after clamping; it becomes empty
    // rather than negative in size.
    return Rectf(x, y, std::max(right - x, 0.0f), std::max(top - y, 0.0f));
}

Rectf Camera::GetTargetSize() const
{
    const RenderTexture* current = GetCurrentTargetTexture();
    // The normalised viewport applies to the camera's own target. When some other texture is
    // current, the whole of that texture counts.
    if (current == nullptr || current == GetTargetTexture() || current == GetTargetSurfaceTexture(0))
        return GetScreenViewportRect();
    return Rectf(0.0f, 0.0f, float(current->GetDataWidth()), float(current->GetDataHeight()));
}

// WorldToScreenPoint and ScreenToWorld both use this rounded rectangle and so undo each other
// exactly in x and y, while the viewport conversions use the unrounded one.
Rectf Camera::GetScreenPixelRect() const
{
    return RoundPixelRect(GetScreenViewportRect());
}

bool Camera::IsValidToRender() const
{
    const Rectf& n = m_NormalizedViewPortRect;
    if (n.width <= kCameraMinimumViewportSize || n.height <= kCameraMinimumViewportSize)
        return false;
    // A rectangle that merely touches the target's edge shows nothing, hence the inclusive
    // comparisons: x = 1 is already out, and so is y = -1 with height 1.
    if (n.x >= 1.0f || n.x + n.width <= 0.0f || n.y >= 1.0f || n.y + n.height <= 0.0f)
        return false;
    if (m_FarClip <= m_NearClip)
        return false;
    // An orthographic near plane may be zero or negative. The absolute value also admits a
    // negative size, which flips the view.
    if (m_Orthographic)
        return std::abs(m_OrthographicSize) >= kCameraMinimumProjectionSize;
    // A perspective near plane has to be positive, since the projection divides by distance.
    return m_NearClip > 0.0f && std::abs(m_FieldOfView) >= kCameraMinimumProjectionSize;
}

const Matrix4x4f& Camera::GetWorldToCameraMatrix() const
{
    if (m_DirtyWorldToCamera && !m_CustomWorldToCamera)
    {
        // View space looks down negative z while the transform looks along positive z. The mirror
        // stands on the left and so acts last: a point 7 units ahead has local z 7 and view z -7.
        // Without a transform the mirror alone is the view.
        Matrix4x4f mirror;
        mirror.SetScale(Vector3f(1.0f, 1.0f, -1.0f));
        const Transform* transform = GetGameObjectPtr() != nullptr ? GetGameObject().QueryTransform() : nullptr;
        if (transform != nullptr)
            mirror *= transform->GetWorldToLocalMatrixNoScale();
        m_WorldToCameraMatrix = mirror;
        m_DirtyWorldToCamera = false;
        // Only the inverse of the view is marked here. Code that raises m_DirtyWorldToCamera must
        // raise m_DirtyWorldToClip as well, because GetWorldToClipMatrix tests its own flag before
        // it ever asks for the view.
        m_DirtyCameraToWorld = true;
    }
    return m_WorldToCameraMatrix;
}

void Camera::SetWorldToCameraMatrix(const Matrix4x4f& matrix)
{
    m_WorldToCameraMatrix = matrix;
    m_CustomWorldToCamera = true;
    // m_DirtyClipToWorld can stay as it is: GetWorldToClipMatrix raises it on rebuilding the
    // product, and GetClipToWorldMatrix makes that call first.
    m_DirtyWorldToClip = true;
    m_DirtyCameraToWorld = true;
}

void Camera::ResetWorldToCameraMatrix()
{
    m_CustomWorldToCamera = false;
    // The cache still holds the custom matrix, so clearing the custom flag alone would keep
    // returning it.
    m_DirtyWorldToCamera = m_DirtyWorldToClip = m_DirtyCameraToWorld = m_DirtyClipToWorld = true;
}

const Matrix4x4f& Camera::GetCameraToWorldMatrix() const
{
    // Conversions ask for the inverse on every call; it changes only with the view.
    const Matrix4x4f& view = GetWorldToCameraMatrix();
    // Tested after the view has been fetched, because fetching it can rebuild it and raise this
    // flag.
    if (m_DirtyCameraToWorld)
    {
        static_cast<void>(view.Invert(m_CameraToWorldMatrix));
        m_DirtyCameraToWorld = false;
    }
    return m_CameraToWorldMatrix;
}

const Matrix4x4f& Camera::GetClipToWorldMatrix() const
{
    // Has to come before the flag test, as a rebuild of the product is what marks the inverse
    // stale.
    const Matrix4x4f& worldToClip = GetWorldToClipMatrix();
    if (m_DirtyClipToWorld)
    {
        static_cast<void>(worldToClip.Invert(m_ClipToWorldMatrix));
        m_DirtyClipToWorld = false;
    }
    return m_ClipToWorldMatrix;
}

Matrix4x4f Camera::CalculateProjectionMatrix(float nearPlane, float farPlane, float fovDegrees, float aspect) const
{
    Matrix4x4f matrix;
    if (m_Orthographic)
    {
        // An orthographic camera ignores the fovDegrees and aspect arguments and uses its own size
        // and aspect: size 4 with aspect 2 spans -8 to 8 by -4 to 4.
        const float halfWidth = m_OrthographicSize * m_Aspect;
        matrix.SetOrtho(-halfWidth, halfWidth, -m_OrthographicSize, m_OrthographicSize, nearPlane, farPlane);
    }
    else
        matrix.SetPerspective(fovDegrees, aspect, nearPlane, farPlane);
    return matrix;
}

// The reference is to the cache itself, so a caller that needs the old matrix after changing the
// camera must copy it. A custom matrix is returned whatever the dirty flag says.
const Matrix4x4f& Camera::GetProjectionMatrix() const
{
    if (m_DirtyProjection && !m_CustomProjection)
    {
        m_ProjectionMatrix = CalculateProjectionMatrix(m_NearClip, m_FarClip, GetFov(), m_Aspect);
        m_DirtyProjection = false;
    }
    return m_ProjectionMatrix;
}

void Camera::SetProjectionMatrix(const Matrix4x4f& matrix)
{
    m_ProjectionMatrix = matrix;
    m_CustomProjection = true;
    m_DirtyWorldToClip = true;
    // An oblique near plane shows in the z row's x and y; the skybox keeps a plain projection.
    if (matrix.Get(2, 0) == 0.0f && matrix.Get(2, 1) == 0.0f)
    {
        // For an oblique matrix this is skipped, leaving the skybox with an earlier custom
        // projection if there was one, or else with the one built from the camera's fields.
        m_SkyboxProjectionMatrix = matrix;
        m_CustomSkyboxProjection = true;
    }
}

void Camera::SetNonJitteredProjectionMatrix(const Matrix4x4f& matrix)
{
    // SetProjectionMatrix leaves this matrix in place; ResetProjectionMatrix drops it.
    m_NonJitteredProjectionMatrix = matrix;
    m_HasNonJitteredProjection = true;
}

void Camera::ResetProjectionMatrix()
{
    m_CustomProjection = false;
    m_CustomSkyboxProjection = false;
    m_HasNonJitteredProjection = false;
    // Needed besides clearing the flags, because the cached matrices still contain the custom
    // values.
    MarkProjectionDirty();
}

const Matrix4x4f& Camera::GetWorldToClipMatrix() const
{
    if (m_DirtyWorldToClip)
    {
        // Projection times view, so the view acts on a point first.
        m_WorldToClipMatrix = GetProjectionMatrix();
        m_WorldToClipMatrix *= GetWorldToCameraMatrix();
        m_DirtyWorldToClip = false;
        // The single place that ties the inverse to its source: whatever changes the product
        // passes through here.
        m_DirtyClipToWorld = true;
    }
    return m_WorldToClipMatrix;
}

const Matrix4x4f& Camera::GetCullingWorldToClipMatrix() const
{
    // Copied on every call, without a dirty flag of its own.
    m_CullingWorldToClipMatrix = GetWorldToClipMatrix();
    return m_CullingWorldToClipMatrix;
}

Matrix4x4f Camera::GetSkyboxProjectionMatrix(float nearPlane) const
{
    if (m_DirtySkyboxProjection && !m_CustomSkyboxProjection)
    {
        m_SkyboxProjectionMatrix = CalculateProjectionMatrix(m_NearClip, m_FarClip, GetFov(), m_Aspect);
        m_DirtySkyboxProjection = false;
    }
    Matrix4x4f matrix = m_SkyboxProjectionMatrix;
    // Works on a copy, so each call starts again from the camera's near plane and different
    // nearPlane values do not accumulate. In the cached matrix the near plane is taken to be
    // m_NearClip.
    matrix.AdjustDepthRange(m_NearClip, nearPlane, m_FarClip);
    return matrix;
}

float Camera::GetProjectionNear() const
{
    const Matrix4x4f& m = GetProjectionMatrix();
    // The distance is read out of the matrix only when it is custom, centred and not oblique. An
    // off-centre frustum has a non-zero (0, 2) or (1, 2) element and gets the field.
    if (!m_CustomProjection || m.Get(0, 1) != 0.0f || m.Get(0, 2) != 0.0f || m.Get(1, 0) != 0.0f ||
        m.Get(1, 2) != 0.0f || m.Get(2, 0) != 0.0f || m.Get(2, 1) != 0.0f)
        return m_NearClip;
    // This is the near plane, row 3 plus row 2. For a perspective from 2 to 50 the z terms add up
    // to -1 - 52/48 = -2.0833 and the w terms to -200/48 = -4.1667, and 4.1667 / 2.0833 gives 2.
    const Vector3f normal(m.Get(3, 0) + m.Get(2, 0), m.Get(3, 1) + m.Get(2, 1), m.Get(3, 2) + m.Get(2, 2));
    return -(m.Get(3, 3) + m.Get(2, 3)) / Magnitude(normal);
}

float Camera::GetProjectionFar() const
{
    const Matrix4x4f& m = GetProjectionMatrix();
    if (!m_CustomProjection || m.Get(0, 1) != 0.0f || m.Get(0, 2) != 0.0f || m.Get(1, 0) != 0.0f ||
        m.Get(1, 2) != 0.0f || m.Get(2, 0) != 0.0f || m.Get(2, 1) != 0.0f)
        return m_FarClip;
    // The far plane, row 3 minus row 2. For the same perspective from 2 to 50, z is 0.0833 and w
    // is 4.1667, which gives 50. The sign is opposite to the near case because this normal points
    // back towards the camera.
    const Vector3f normal(m.Get(3, 0) - m.Get(2, 0), m.Get(3, 1) - m.Get(2, 1), m.Get(3, 2) - m.Get(2, 2));
    return (m.Get(3, 3) - m.Get(2, 3)) / Magnitude(normal);
}

Matrix4x4f Camera::CalculateMotionViewProjection() const
{
    Matrix4x4f viewProjection = GetMotionVectorProjectionMatrix();
    // Without a device the projection is already in the OpenGL clip space it would adapt to.
    if (const GfxDevice* device = GetUncheckedRealGfxDevice())
    {
        const bool openGLDepth = GetGraphicsCaps().usesOpenGLDepthRange;
        // Applied to the projection alone, before the view is multiplied on.
        device->CalculateDeviceProjectionMatrix(viewProjection, openGLDepth, !openGLDepth);
    }
    viewProjection *= GetWorldToCameraMatrix();
    return viewProjection;
}

void Camera::StorePreviousViewProjection()
{
    // A snapshot by value: later changes to the camera do not reach it.
    m_PreviousViewProjectionMatrix = CalculateMotionViewProjection();
}

// Read from the transform, so a custom view matrix has no influence on it. Without a transform the
// position is the origin.
Vector3f Camera::GetPosition() const
{
    const Transform* transform = GetGameObjectPtr() != nullptr ? GetGameObject().QueryTransform() : nullptr;
    return transform != nullptr ? transform->GetPosition() : Vector3f::zero;
}

void Camera::CalculateFrustumPlanes(Plane planes[6], const Matrix4x4f& worldToClip, float& outDistance, bool force,
                                    float farDistance) const
{
    ExtractProjectionPlanes(worldToClip, planes);
    if (m_CustomWorldToCamera && !force)
    {
        // The far plane's distance less farDistance is the camera position measured along the view
        // direction, the same quantity the other path returns, provided the matrix has its far
        // plane at farDistance.
        outDistance = planes[5].m_Distance - farDistance;
        return;
    }
    const Matrix4x4f cameraToWorld = GetCameraToWorldMatrix();
    // This axis points backwards, away from what the camera sees, hence the negated axis in the
    // near plane's normal.
    Vector3f axis = cameraToWorld.GetAxisZ();
    const float length = Magnitude(axis);
    axis = length > kCameraMinimumAxisLength ? axis / length : Vector3f::zero;
    const Vector3f position = cameraToWorld.GetPosition();
    const float along = Dot(position, axis);
    // Near and far are rebuilt from the view so that farDistance can differ from the far plane in
    // the matrix. A camera at z = 5 looking along +z has axis (0, 0, -1) and along = -5. Near 1
    // gives normal (0, 0, 1) and distance -6, a plane at z = 6; farDistance 12 gives a plane at z
    // = 17.
    planes[4] = Plane(-axis, along - m_NearClip);
    planes[5] = Plane(axis, -along + farDistance);
    outDistance = -along;
}

CameraMatrixState Camera::GetMatrixState() const
{
    CameraMatrixState state;
    // Members are read without bringing them up to date. That suffices because SetMatrixState
    // marks everything dirty, so matrices that are not custom are calculated again.
    state.worldToCamera = m_WorldToCameraMatrix;
    state.projection = m_ProjectionMatrix;
    state.skyboxProjection = m_SkyboxProjectionMatrix;
    state.customWorldToCamera = m_CustomWorldToCamera;
    state.customProjection = m_CustomProjection;
    state.customSkyboxProjection = m_CustomSkyboxProjection;
    return state;
}

void Camera::SetMatrixState(const CameraMatrixState& state)
{
    m_WorldToCameraMatrix = state.worldToCamera;
    m_ProjectionMatrix = state.projection;
    m_SkyboxProjectionMatrix = state.skyboxProjection;
    m_CustomWorldToCamera = state.customWorldToCamera;
    m_CustomProjection = state.customProjection;
    m_CustomSkyboxProjection = state.customSkyboxProjection;
    // Custom matrices ignore these flags and stay as restored; the others are rebuilt from the
    // camera's current fields, not from those at the time of saving.
    m_DirtyWorldToCamera = m_DirtyProjection = m_DirtyWorldToClip = m_DirtySkyboxProjection = true;
    m_DirtyCameraToWorld = m_DirtyClipToWorld = true;
}

Vector3f Camera::WorldToScreenPoint(const Vector3f& point, bool* ok) const
{
    const Rectf rect = GetScreenPixelRect();
    const Vector4f clip = CameraTransformHomogeneous(GetWorldToClipMatrix(), point);
    // The absolute value lets points behind a perspective camera through: they succeed and report
    // a negative z.
    if (std::abs(clip.w) <= kCameraMinimumW)
    {
        if (ok != nullptr)
            *ok = false;
        return Vector3f::zero;
    }
    const Vector3f axis = GetCameraToWorldMatrix().GetAxisZ();
    // Clip x / w from -1 to 1 spans the rectangle, so 0 on an 800 pixel wide one starting at 0
    // gives 400. The z is the distance along the view direction in world units, not a depth buffer
    // value.
    const Vector3f screen(rect.x + (clip.x / clip.w + 1.0f) * rect.width * 0.5f,
                          rect.y + (clip.y / clip.w + 1.0f) * rect.height * 0.5f, -Dot(point - GetPosition(), axis));
    const bool finite = IsFiniteCameraPoint(screen);
    if (ok != nullptr)
        *ok = finite;
    return finite ? screen : Vector3f::zero;
}

// Unprojects the pixel at a fixed clip depth to some point q on its ray, then moves along that ray
// until the distance along the view direction equals screen.z. On failure out is left untouched.
bool Camera::ScreenToWorld(const Vector3f& screen, const Rectf& rect, Vector3f& out) const
{
    const Matrix4x4f& clipToWorld = GetClipToWorldMatrix();
    const Vector3f n((screen.x - rect.x) * 2.0f / rect.width - 1.0f, (screen.y - rect.y) * 2.0f / rect.height - 1.0f,
                     kCameraUnprojectClipZ);
    const Vector4f h = CameraTransformHomogeneous(clipToWorld, n);
    if (std::abs(h.w) <= kCameraMinimumW)
        return false;
    const Vector3f q = Vector3f(h.x, h.y, h.z) / h.w;
    const Matrix4x4f& cameraToWorld = GetCameraToWorldMatrix();
    const Vector3f axis = cameraToWorld.GetAxisZ();
    const Vector3f position = cameraToWorld.GetPosition();
    const Vector3f offset = q - position;
    // How far q lies ahead of the camera; the axis points backwards, hence the minus.
    const float t = -Dot(offset, axis);
    if (std::abs(t) < kCameraMinimumDepth)
        return false;
    const Vector4f row3 = clipToWorld.GetRow(3);
    // Decided from the matrix rather than m_Orthographic, so custom projections are handled too.
    // With this last row w is 1 for every point and the rays are parallel.
    const bool orthographic = row3.x == 0.0f && row3.y == 0.0f && row3.z == 0.0f && row3.w == 1.0f;
    // Near 0.3 and far 1000 put a perspective q about 11.86 ahead, so a request for 10 scales the
    // offset by 0.843. An orthographic q is about 975 ahead and is moved back by 965 along the
    // axis.
    const Vector3f world = orthographic ? q + axis * (t - screen.z) : position + offset * (screen.z / t);
    // An empty rectangle divides by zero above, and a NaN passes the threshold tests because its
    // comparisons are false. It is stopped here.
    if (!IsFiniteCameraPoint(world))
        return false;
    out = world;
    return true;
}

Vector3f Camera::ScreenToWorldPoint(const Vector3f& screen) const
{
    Vector3f world = Vector3f::zero;
    if (!ScreenToWorld(screen, GetScreenPixelRect(), world))
        return Vector3f::zero;
    // Failure also yields (0, 0, 0), which cannot be told apart from a genuine hit on the origin.
    return world;
}

Vector3f Camera::WorldToViewportPoint(const Vector3f& point) const
{
    return ScreenToViewportPoint(WorldToScreenPoint(point));
}

Vector3f Camera::ScreenToViewportPoint(const Vector3f& screen) const
{
    const Rectf rect = GetScreenViewportRect();
    // z is passed through unchanged, as it is a distance in both spaces.
    return Vector3f((screen.x - rect.x) / rect.width, (screen.y - rect.y) / rect.height, screen.z);
}

Vector3f Camera::ViewportToScreenPoint(const Vector3f& viewport) const
{
    const Rectf rect = GetScreenViewportRect();
    return Vector3f(rect.x + viewport.x * rect.width, rect.y + viewport.y * rect.height, viewport.z);
}

Vector3f Camera::ViewportToWorldPoint(const Vector3f& viewport) const
{
    return ScreenToWorldPoint(ViewportToScreenPoint(viewport));
}

Ray Camera::ScreenPointToRay(const Vector2f& screen) const
{
    const Rectf rect = GetScreenPixelRect();
    // Used when the pixel cannot be unprojected; its direction is world +z whatever the camera's
    // rotation.
    const Ray fallback(GetPosition(), Vector3f(0.0f, 0.0f, 1.0f));
    Vector3f origin;
    if (!ScreenToWorld(Vector3f(screen.x, screen.y, m_NearClip), rect, origin))
        return fallback;
    // Orthographic rays share one direction, so no second point is needed.
    if (m_Orthographic)
        return Ray(origin, Normalize(-GetCameraToWorldMatrix().GetAxisZ()));
    Vector3f far;
    if (!ScreenToWorld(Vector3f(screen.x, screen.y, m_NearClip + kCameraRayLength), rect, far))
        return fallback;
    return Ray(origin, Normalize(far - origin));
}

Ray Camera::ViewportPointToRay(const Vector2f& viewport) const
{
    // The depth of 0 has no effect, since ScreenPointToRay chooses its own distances.
    const Vector3f screen = ViewportToScreenPoint(Vector3f(viewport.x, viewport.y, 0.0f));
    return ScreenPointToRay(Vector2f(screen.x, screen.y));
}

// Takes a positive distance in viewport.z and returns it unchanged as z, although view space
// itself has negative z ahead of the camera.
Vector3f Camera::ViewportToCameraPoint(const Vector3f& viewport) const
{
    const Matrix4x4f& projection = GetProjectionMatrix();
    Matrix4x4f inverse;
    static_cast<void>(projection.Invert(inverse));
    // The normalised depth the projection gives the distance: a linear stand-in for it unprojects a perspective
    // camera's x and y at another distance than the one asked for (the shadow collector's rays came out short).
    const Vector4f depth = CameraTransformHomogeneous(projection, Vector3f(0.0f, 0.0f, -viewport.z));
    // The linear estimate serves distance 0 in a perspective view, where w is 0.
    const float depthNDC =
        std::abs(depth.w) > kCameraMinimumW ? depth.z / depth.w : 2.0f * ((viewport.z - m_NearClip) / m_FarClip) - 1.0f;
    const Vector3f n(2.0f * viewport.x - 1.0f, 2.0f * viewport.y - 1.0f, depthNDC);
    const Vector4f h = CameraTransformHomogeneous(inverse, n);
    if (std::abs(h.w) <= kCameraMinimumW)
        return Vector3f(0.0f, 0.0f, viewport.z);
    return Vector3f(h.x / h.w, h.y / h.w, viewport.z);
}

float Camera::GetFarPlaneWorldWidth() const
{
    const Rectf rect = GetScreenViewportRect();
    // Two corners of the same edge at the far distance; with a 90 degree horizontal angle and far
    // 1000 they lie 2000 apart.
    const Vector3f left = ScreenToWorldPoint(Vector3f(rect.x, rect.y, m_FarClip));
    const Vector3f right = ScreenToWorldPoint(Vector3f(rect.x + rect.width, rect.y, m_FarClip));
    return Magnitude(right - left);
}
