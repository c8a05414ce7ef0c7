/*
 * Gathers what shadow code needs to know of one camera's view into a ShadowCullData.
 * PrepareShadowCullData copies the camera's values first, then derives the shadow matrices, shadow
 * distance, plane sets and culling sphere, so later steps read fields that earlier ones set. The
 * sphere's arithmetic takes a plain ShadowSphereView and needs no camera or quality settings; the
 * camera overload just fills that view.
 */
#include "Runtime/Camera/ShadowCullData.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Core/Math/Frustum.h"
#include "Runtime/Core/Math/Vector4f.h"
#include "Runtime/Graphics/Camera.h"
#include "Runtime/Graphics/QualitySettings.h"

namespace
{
// A regular frustum has its far corners where the near ones, pushed out from the camera position by
// far ÷ near, land.
bool IsRegularFrustum(const Matrix4x4f& clipToWorld, const Vector3f& position, float projectionNear,
                      float projectionFar)
{
    // With near 0.5 and far 50 the scale is 100, so a near corner's offset from the camera must
    // grow a hundredfold to land on its far corner.
    const float scale = projectionFar / projectionNear;
    for (float x : {-1.0f, 1.0f})
    {
        for (float y : {-1.0f, 1.0f})
        {
            const Vector3f n = ProjectPoint(clipToWorld, Vector3f(x, y, -1.0f));
            const Vector3f f = ProjectPoint(clipToWorld, Vector3f(x, y, 1.0f));
            const Vector3f predicted = position + (n - position) * scale;
            // Both sides are squared, so 0.01 tolerates a miss of a tenth of the near-to-far edge:
            // 5 units on an edge of 50.
            if (SqrMagnitude(predicted - f) > 0.01f * SqrMagnitude(f - n))
                return false;
        }
    }
    return true;
}
} // namespace

bool CalculateShadowCullingSphere(const ShadowSphereView& view, Vector3f& center, float& radius)
{
    if (view.shadowProjection == 0)
        return false;
    float k = 0.4f;
    if (!view.orthographic)
        k = 0.4f * std::clamp(1.0f - view.fieldOfView / 180.0f, 0.0f, 1.0f);
    // Centre distance plus radius equals the shadow distance for every k. At 60 degrees k is
    // 0.267, so a distance of 50 puts the centre 13.3 ahead with radius 36.7.
    center = view.position + view.viewDirection * (k * view.shadowDistance);
    radius = (1.0f - k) * view.shadowDistance;
    return true;
}

float GetCameraShadowDistance(const Camera& camera)
{
    const QualitySettings* quality = GetQualitySettingsPtr();
    // Without quality settings the limit is 0, not the camera's far distance.
    return std::min(camera.GetFar(), quality != nullptr ? quality->GetShadowDistance() : 0.0f);
}

namespace
{
Vector3f CameraViewDirection(const Camera& camera)
{
    // The camera looks down its negative z axis. The result has unit length because the sphere
    // scales it by a distance; a degenerate axis gives zero, which leaves the sphere centred on
    // the camera.
    const Vector3f axis = -camera.GetCameraToWorldMatrix().GetAxisZ();
    const float length = Magnitude(axis);
    return length > 1e-5f ? axis / length : Vector3f::zero;
}
} // namespace

bool CalculateShadowCullingSphere(const Camera& camera, float shadowDistance, Vector3f& center, float& radius)
{
    const QualitySettings* quality = GetQualitySettingsPtr();
    ShadowSphereView view;
    view.shadowProjection = quality != nullptr ? quality->GetCurrent().shadowProjection : 0;
    view.orthographic = camera.GetOrthographic();
    view.fieldOfView = camera.GetFov();
    view.position = camera.GetPosition();
    view.viewDirection = CameraViewDirection(camera);
    view.shadowDistance = shadowDistance;
    return CalculateShadowCullingSphere(view, center, radius);
}

void PrepareShadowCullData(const Camera& camera, const CullResults& results, const SceneCullingParameters& parameters,
                           ShadowCullData& data)
{
    data.cameraToWorld = camera.GetCameraToWorldMatrix();
    data.cameraWorldToClip = camera.GetWorldToClipMatrix();
    data.projectionNear = camera.GetProjectionNear();
    data.projectionFar = camera.GetProjectionFar();
    data.nearDistance = camera.GetNear();
    data.farDistance = camera.GetFar();
    data.fieldOfView = camera.GetFov();
    data.aspect = camera.GetAspect();
    data.projection =
        camera.CalculateProjectionMatrix(data.projectionNear, data.projectionFar, data.fieldOfView, data.aspect);
    data.cullingWorldToClip = camera.GetCullingWorldToClipMatrix();
    data.cullingMask = camera.GetCullingMask();
    data.position = camera.GetPosition();
    data.viewDirection = CameraViewDirection(camera);
    const Rectf rect = camera.GetScreenViewportRect();
    data.viewWidth = rect.width;
    data.viewHeight = rect.height;
    data.stereo = parameters.stereo != 0;
    data.eyeWorldToClip[0] = data.eyeWorldToClip[1] = data.cameraWorldToClip;
    data.orthographic = camera.GetOrthographic();
    data.orthoSize = camera.GetOrthographicSize();
    data.pixelHeight = static_cast<int32_t>(rect.height);

    data.shadowWorldToClip = data.cameraWorldToClip;
    if (!data.cameraWorldToClip.Invert(data.shadowClipToWorld))
        data.shadowClipToWorld = Matrix4x4f::identity;
    // Orthographic edges run parallel instead of spreading from the camera position, so the corner
    // test does not apply to them.
    if (!data.orthographic &&
        !IsRegularFrustum(data.shadowClipToWorld, data.position, data.projectionNear, data.projectionFar))
    {
        data.shadowWorldToClip =
            camera.CalculateProjectionMatrix(data.nearDistance, data.farDistance, data.fieldOfView, data.aspect);
        data.shadowWorldToClip *= camera.GetWorldToCameraMatrix();
        // The inverse is taken again so that both shadow matrices describe the same view.
        if (!data.shadowWorldToClip.Invert(data.shadowClipToWorld))
            data.shadowClipToWorld = Matrix4x4f::identity;
    }

    data.shadowDistance = GetCameraShadowDistance(camera);
    data.shadowDistanceRatio = data.projectionFar != 0.0f ? data.shadowDistance / data.projectionFar : 0.0f;
    // Must follow the possible replacement of shadowWorldToClip above.
    camera.CalculateFrustumPlanes(data.shadowFrustumPlanes, data.shadowWorldToClip, data.farPlaneBase, false,
                                  data.shadowDistance);
    std::copy(data.shadowFrustumPlanes, data.shadowFrustumPlanes + 6, data.cameraFrustumPlanes);
    // The two sets differ only in the far plane's distance. For a normal of (0, 0, 1) and base 0,
    // a far distance of 50 puts the plane at z = -50.
    data.cameraFrustumPlanes[5].m_Distance = data.farPlaneBase + data.farDistance;

    // These defaults must be set before the call, which leaves them alone when it makes no sphere.
    data.sphereCenter = Vector3f::zero;
    data.sphereRadius = 1e15f;
    data.useSphere = CalculateShadowCullingSphere(camera, data.shadowDistance, data.sphereCenter, data.sphereRadius);
    data.sphereRadiusSquared = data.sphereRadius * data.sphereRadius;

    std::copy(camera.GetLayerCullDistances(), camera.GetLayerCullDistances() + SceneCullingParameters::kLayerCount,
              data.layerCullDistances);
    data.layerCullSpherical = camera.GetLayerCullSpherical();
    data.replacement = results.replacement;
    // Only the address is kept, so the parameters must outlive `data`.
    data.cullingParameters = &parameters;
}
