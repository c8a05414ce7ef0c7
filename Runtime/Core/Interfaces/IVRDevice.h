#pragma once

// What the player runtime asks of a VR device about pausing and running in the background.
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
};
