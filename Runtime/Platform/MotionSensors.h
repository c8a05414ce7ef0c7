#pragma once

#include "Runtime/Core/Math/Quaternionf.h"
#include "Runtime/Core/Math/Vector3f.h"

namespace osshim
{
class MotionManager;
}

// The device's motion sensors as the engine's input state: the accelerometer streams samples into
// the acceleration events, the gyroscope and device motion are polled once per frame by the input
// step. Planar readings are turned into the frame of the content orientation (the screen manager's
// orientation, which the engine's view reports and adopts) before the engine sees them. Main
// thread, except OnAccelerometerData, which runs on the sensor's thread.

// Creates the motion manager on first use and starts its sensors: gyroscope and device motion when
// the shell's gyroscope switch is on, the accelerometer (once, by the call that made the manager)
// at the engine's accelerometer frequency when it is at least 1. Called when graphics start.
void StartSensors();
// Stops every sensor and releases the motion manager. Called when the application terminates.
void StopSensors();
// Hands this frame's gyroscope and device-motion readings to the engine; at rest without a motion
// manager or hardware. Called by the input step every frame.
void UpdateMotionSensors();
// Whether the location manager can report the heading.
bool IsHeadingAvailable();
// The motion manager between StartSensors and StopSensors, else null.
osshim::MotionManager* GetMotionManager();

// The content orientation: 1 portrait, 2 portrait upside down, 3 landscape right, 4 landscape left.
Vector3f RemapToContentOrientation(const Vector3f& reading, int orientation);
// q ⊗ R, R the orientation's rotation about z; unchanged in portrait.
Quaternionf RotateAttitudeToOrientation(const Quaternionf& attitude, int orientation);

void OnAccelerometerData(float x, float y, float z, double timestamp, int orientation);

// One frame's device-motion readings; absent parts read as at rest.
struct MotionSensorReading
{
    bool hasGyroscope = false;
    Vector3f rawRotationRate;
    bool hasDeviceMotion = false;
    Quaternionf attitude;
    Vector3f rotationRate;
    Vector3f userAcceleration;
    Vector3f gravity;
};
void UpdateMotionSensors(const MotionSensorReading& reading, int orientation);
