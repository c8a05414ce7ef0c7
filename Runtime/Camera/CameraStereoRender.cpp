/*
 * Renders one camera for a VR device in three stages: cull, render the chosen eyes through a
 * callback, then give the camera its own state back. The culls fill up to two local result slots,
 * and the eye loop passes the callback slot 0 after a combined cull or else the slot of the eye
 * itself. Scripts can run inside the culls and the callback, so the camera and the device are
 * looked up again after those calls before either is used. Normal and early exits share one
 * restore step, and both sync the fences of the two results before these go out of scope.
 */
#include "Runtime/Camera/CameraStereoRender.h"

#include "Runtime/Camera/CameraCulling.h"
#include "Runtime/Camera/CameraRender.h"
#include "Runtime/Camera/ShadowMapCache.h"
#include "Runtime/Core/Interfaces/IVRDevice.h"
#include "Runtime/Core/Interfaces/ModuleInterfaceSlots.h"
#include "Runtime/Graphics/Camera.h"
#include "Runtime/Graphics/CullResults.h"
#include "Runtime/Graphics/IntermediateRenderer.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Shaders/ShaderPassContext.h"

namespace
{
// Culling for both eyes at once.
constexpr int kCullCombinedStereo = 8;

// Overwrites the camera's current matrices, so the caller must have saved its matrix state
// beforehand.
void UseEyeMatrices(Camera& camera, int eye)
{
    camera.SetWorldToCameraMatrix(camera.GetStereoViewMatrix(eye));
    camera.SetProjectionMatrix(camera.GetStereoProjectionMatrix(eye));
}

} // namespace

void CameraRenderStereo(Camera& camera, int renderFlags, int cullFlags, CameraEyeRenderFunction render, void* userData)
{
    IVRDevice* device = GetIVRDevice();
    if (device == nullptr || render == nullptr)
        return;
    // Taken while the camera surely exists: later the ID is the one way to ask about it without
    // touching memory that may be freed.
    const int32_t instanceID = camera.GetInstanceID();
    camera.SetRenderingStereo(true);
    const CameraMatrixState savedMatrices = camera.GetMatrixState();
    const Rectf savedRect = camera.GetNormalizedViewportRect();

    const int32_t eyes = camera.GetTargetEye();
    const bool mirror = camera.GetStereoMirrorMode();
    // The eyes form a range from first to last. Mask 1 gives 0 to 0, mask 2 gives 1 to 1, mask 3
    // gives 0 to 1; mask 0 gives 1 to 0, which the loops run zero times. Mirror mode gives 0 to 0
    // whatever the mask.
    const int firstEye = mirror || (eyes & Camera::kTargetEyeLeft) != 0 ? 0 : 1;
    const int lastEye = mirror || (eyes & Camera::kTargetEyeRight) == 0 ? 0 : 1;

    camera.SetAspect(device->GetEyeAspect(savedRect, firstEye, 0));
    const bool combined = camera.UsesCombinedStereoCulling();
    device->BeginStereoRendering(camera, combined);

    CullResults results[2];
    // Culls run scripts, and so does every eye's render: a camera they destroy renders no further, and a device
    // they remove (it may be freed) is told nothing more while the camera gets its own state back.
    const auto cameraGone = [&]() { return InstanceIDToObjectThreadSafe(instanceID, false) != &camera; };
    if (combined)
    {
        Matrix4x4f view, projection;
        float separation = 0.0f;
        device->GetCombinedCullingMatrices(camera, view, projection, separation);
        camera.SetWorldToCameraMatrix(view);
        camera.SetProjectionMatrix(projection);
        CameraCull(camera, results[0], cullFlags | kCullCombinedStereo);
    }
    else
    {
        // Each eye's cull sees the camera as a single-eye one.
        camera.SetRenderingStereo(false);
        for (int eye = firstEye; eye <= lastEye && !cameraGone() && GetIVRDevice() == device; ++eye)
        {
            UseEyeMatrices(camera, eye);
            CameraCull(camera, results[eye], cullFlags);
        }
    }
    const auto restoreCamera = [&]()
    {
        camera.SetNormalizedViewportRect(savedRect);
        camera.SetMatrixState(savedMatrices);
        // Comes after the rectangle is back, because the aspect that replaces the eye's is worked
        // out from it.
        camera.UpdateAspect();
    };
    const auto interrupted = [&]()
    {
        // The camera is tested before the device, since the cleanup for a lost device writes to
        // the camera. With the camera gone, just the local cull results are left to finish.
        if (cameraGone())
        {
            results[0].SyncFences();
            results[1].SyncFences();
            return true;
        }
        if (GetIVRDevice() == device)
            return false;
        camera.SetRenderingStereo(false);
        camera.GetIntermediateRenderers().Clear(0);
        GetCameraShadowMapCache(camera).ReleaseAll();
        restoreCamera();
        results[0].SyncFences();
        results[1].SyncFences();
        return true;
    };
    if (interrupted())
        return;
    camera.UpdateVelocity();

    for (int eye = firstEye; eye <= lastEye; ++eye)
    {
        device->BeginEye(camera, eye);
        UseEyeMatrices(camera, eye);
        const CameraRenderMatrices matrices = GetCameraRenderMatrices(camera);
        render(camera, results[combined ? 0 : eye], CameraGlobalPassContext(), matrices, renderFlags, userData);
        // Must stand between the callback and EndEye: both the device and the camera used there
        // may have gone during the callback.
        if (interrupted())
            return;
        device->EndEye(camera, eye);
        camera.SetNormalizedViewportRect(savedRect);
    }

    camera.SetRenderingStereo(false);
    camera.GetIntermediateRenderers().Clear(0);
    device->EndStereoRendering(camera);

    Texture* target = camera.GetTargetTexture();
    // The type test makes the cast valid; a target of another texture type is handled like no
    // target, and null becomes active.
    auto* targetTexture = target != nullptr && target->IsDerivedFrom(&TypeOf::RenderTexture)
                              ? static_cast<RenderTexture*>(target)
                              : nullptr;
    camera.SetCurrentTargetTexture(targetTexture);
    RenderTexture::SetActive(targetTexture);
    // The eyes' renders keep the shadow maps for each other; they go now.
    GetCameraShadowMapCache(camera).ReleaseAll();

    restoreCamera();
    results[0].SyncFences();
    results[1].SyncFences();
}

// Fits the camera's ordinary render to the callback signature; the user data is ignored, and the
// matrices belong to the caller's loop pass.
void CameraRenderEye(Camera& camera, CullResults& results, ShaderPassContext& passContext,
                     const CameraRenderMatrices& matrices, int renderFlags, void*)
{
    CameraRender(camera, results, passContext, &matrices, renderFlags);
}
