#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Core/Math/Quaternionf.h"
#include "Runtime/Core/Math/Vector3f.h"

// The engine's store of the shell's sensor readings and its route for game-controller input to the
// input manager. Main thread, except AddAccelerationSample, which the shell's sensor queue calls.

struct AccelerationEvent
{
    float x = 0.0f; // g
    float y = 0.0f;
    float z = 0.0f;
    float timeDelta = 0.0f; // seconds since the previous sample
};

inline constexpr size_t kMaxAccelerationEvents = 120;

// Samples past 120 in one frame are dropped; the last acceleration still updates. The list is
// emptied by the first sample of a new touch frame.
void AddAccelerationSample(float x, float y, float z, double timestamp);
void ClearAccelerationEvents();
Vector3f GetAccelerometerValue();
std::vector<AccelerationEvent> GetAccelerationEvents();
// Back to the start state: no samples, no last timestamp, motion at rest.
void ResetSensorInput();

struct MotionValues
{
    Vector3f rotationRate;
    Vector3f rotationRateUnbiased;
    Vector3f gravity;
    Vector3f userAcceleration;
    Quaternionf attitude = Quaternionf(0.0f, 0.0f, 0.0f, 1.0f);
};
void SetGyroRotationRate(float x, float y, float z);
void SetGyroRotationRateUnbiased(float x, float y, float z);
void SetGyroGravity(float x, float y, float z);
void SetGyroUserAcceleration(float x, float y, float z);
void SetGyroAttitude(float x, float y, float z, float w);
const MotionValues& GetMotionValues();
// Zeroes the readings, attitude identity.
void ResetMotionValues();

struct LocationRecord
{
    double timestamp = 0.0; // seconds since 1970
    float latitude = 0.0f;
    float longitude = 0.0f;
    float altitude = 0.0f;
    float horizontalAccuracy = 0.0f;
    float verticalAccuracy = 0.0f;
};
struct HeadingRecord
{
    float magneticHeading = 0.0f; // degrees
    float trueHeading = 0.0f;
    float headingAccuracy = 0.0f; // not filled on this platform
    Vector3f raw;
    double timestamp = 0.0;
};
void SetLastLocation(const LocationRecord& location);
void SetLastHeading(const HeadingRecord& heading);
const LocationRecord& GetLastLocation();
const HeadingRecord& GetLastHeading();

// Forward to the input manager; nothing happens while it is not loaded, nor for key code 0 (a
// button that has no key).
void SetJoystickAxis(int joystick, int axis, float value);
void SetJoystickButton(int keyCode, bool pressed);
// The engine key code of a key name such as "joystick 2 button 14"; 0 for an empty or unknown name.
int KeyCodeFromName(const char* name);

// Whether the shell's gyroscope runs; the shell reports it once its sensors start.
void SetGyroAvailable(bool available);
bool IsGyroAvailable();
