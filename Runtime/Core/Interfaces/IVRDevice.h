#pragma once

#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Rectf.h"

class Camera;

// What the player runtime asks of a VR device about pausing and running in the background, and what a camera
// asks of it to render once per eye.
class IVRDevice
{
public:
    virtual ~IVRDevice() = default;
    // False refuses the change of the player's pause state.
    virtual bool AcceptPlayerPause(int newState) = 0;
    // Told when the player enters (true) or leaves (false) the background pause.
    virtual void PlayerPauseChanged(bool inBackground) = 0;
    // True when the device takes the run-in-background change over itself.
    virtual bool ClaimRunInBackground(bool runInBackground) = 0;
    // Whether the device was loaded at start (the scripting API's VR enabled flag).
    virtual bool GetEnabled() const { return false; }
    // A device event the graphics device passes on (ForwardVRDeviceEvent).
    virtual void DeviceEvent(int /*eventId*/, int /*data*/) {}
    // False when the device keeps the cameras' projections: the sky then fits itself inside the far plane.
    virtual bool CanReplaceProjection() const { return true; }
    // Asked before the first scene loads: true when the device loads it itself, once told to start.
    virtual bool TakesOverFirstSceneLoad() const { return false; }
    virtual void StartFirstSceneLoad() {}
    // True while the device shows the start-up splash itself: the engine then draws none.
    virtual bool ShowsOwnSplashScreen() const { return false; }

    // ---- Stereo rendering: a device that shows no eyes keeps these answers ----
    // Whether cameras render through the device now.
    virtual bool IsActive() const { return GetEnabled(); }
    // The eye's (0 left, 1 right) view and projection for the camera.
    virtual Matrix4x4f GetEyeViewMatrix(const Camera&, int /*eye*/) const { return Matrix4x4f::identity; }
    virtual Matrix4x4f GetEyeProjectionMatrix(const Camera&, int /*eye*/) const { return Matrix4x4f::identity; }
    // One view and projection whose frustum takes in both eyes', with the separation between them.
    virtual void GetCombinedCullingMatrices(const Camera& camera, Matrix4x4f& view, Matrix4x4f& projection,
                                            float& separation) const
    {
        view = GetEyeViewMatrix(camera, 0);
        projection = GetEyeProjectionMatrix(camera, 0);
        separation = GetSeparation();
    }
    virtual bool SuppliesSeparation() const { return true; }
    // Without display data the device answers the usual distance between a person's eyes.
    virtual float GetSeparation() const { return 0.064f; }
    // The aspect of the eye's texture under the camera's normalised rectangle.
    virtual float GetEyeAspect(const Rectf& /*normalizedRect*/, int /*eye*/, int /*flags*/) const { return 1.0f; }
    virtual int GetEyeTextureWidth() const { return 0; }
    virtual int GetEyeTextureHeight() const { return 0; }
    // Around one camera's stereo render, and each eye's part of it.
    virtual void BeginStereoRendering(Camera&, bool /*combinedCulling*/) {}
    virtual void BeginEye(Camera&, int /*eye*/) {}
    virtual void EndEye(Camera&, int /*eye*/) {}
    virtual void EndStereoRendering(Camera&) {}
    // The camera's normalised viewport rectangle, handed over as a deferred loop starts drawing its objects.
    virtual void SetCameraViewport(const Rectf& /*normalizedRect*/) {}
    // Masks what the lenses never show in the bound target before opaque objects are drawn, so they skip those
    // pixels.
    virtual void DrawOcclusionMesh() {}
    // The cameras that render to an eye.
    virtual void AddCamera(Camera&) {}
    virtual void RemoveCamera(Camera&) {}
};
