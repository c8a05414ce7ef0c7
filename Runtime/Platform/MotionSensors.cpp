/*
 * Keeps one motion manager in a function-local slot and feeds its readings into the engine's input
 * state, turned to the content orientation. Accelerometer samples are pushed by a callback on the
 * sensor's thread, while gyroscope and device motion are polled by UpdateMotionSensors. Both paths
 * end in the same remapping functions and share only the atomic orientation, which the main thread
 * writes and the callback reads. StartSensors fills the slot and StopSensors empties it; the other
 * functions cope with an empty slot.
 */
#include "Runtime/Platform/MotionSensors.h"

#include <atomic>
#include <memory>

#include "Runtime/Platform/ScreenManager.h"
#include "Runtime/Platform/SensorInput.h"
#include "Runtime/Platform/ShellPaths.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Shims/OS/MotionManager.h"

namespace
{
// Sine and cosine of 45 degrees: a quaternion stores half the angle, so a quarter turn needs these
// values.
constexpr float kHalfSqrt2 = 0.70710677f;
// As fast as the platform delivers.
constexpr double kGyroUpdateInterval = 0.0;

// Returned by reference so that StartSensors can fill the slot and StopSensors can reset it.
std::unique_ptr<osshim::MotionManager>& MotionManagerSlot()
{
    static std::unique_ptr<osshim::MotionManager> manager;
    return manager;
}

// The accelerometer's thread reads the orientation the main thread last saw.
std::atomic<int> s_MotionSensorsOrientation{0};

// Without a screen manager the orientation is 0, which falls to the default case of both switches
// and leaves readings unturned.
int ContentOrientation()
{
    const ScreenManager* screen = GetScreenManagerPtr();
    const int orientation = screen != nullptr ? screen->GetScreenOrientation() : 0;
    // Relaxed order is enough because the integer stands alone: no other data is published with
    // it.
    s_MotionSensorsOrientation.store(orientation, std::memory_order_relaxed);
    return orientation;
}

// The product a ⊗ b, passed to the constructor as x, y, z, w. The order of the operands matters;
// with a as identity the result is b.
Quaternionf Multiply(const Quaternionf& a, const Quaternionf& b)
{
    return Quaternionf(a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
                       a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z);
}

Vector3f ToVector(const osshim::MotionVector& v)
{
    return Vector3f(static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z));
}
} // namespace

void StartSensors()
{
    std::unique_ptr<osshim::MotionManager>& manager = MotionManagerSlot();
    const bool created = manager == nullptr;
    if (created)
        manager = std::make_unique<osshim::MotionManager>();
    // Called for its store: the callback must find the current orientation when the first sample
    // arrives.
    ContentOrientation();
    if (GetShellFeatureFlags().startMotionWithSensors)
    {
        if (manager->IsGyroAvailable())
            manager->StartGyroUpdates(kGyroUpdateInterval);
        if (manager->IsDeviceMotionAvailable())
            manager->StartDeviceMotionUpdates(kGyroUpdateInterval);
    }
    // This reports the hardware, whatever the shell's switch says.
    SetGyroAvailable(manager->IsGyroAvailable());
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    // Without settings the frequency is 0, so the test below fails and the division is never
    // reached.
    const int frequency = settings != nullptr ? settings->accelerometerFrequency : 0;
    if (created && manager->IsAccelerometerAvailable() && frequency >= 1)
    {
        manager->StartAccelerometerUpdates(
            [](const osshim::AccelerometerData& sample)
            {
                OnAccelerometerData(static_cast<float>(sample.acceleration.x),
                                    static_cast<float>(sample.acceleration.y),
                                    static_cast<float>(sample.acceleration.z), sample.timestamp,
                                    s_MotionSensorsOrientation.load(std::memory_order_relaxed));
            });
        // The frequency becomes a period: 50 gives 1.0 / 50 = 0.02.
        manager->SetAccelerometerUpdateInterval(1.0 / frequency);
    }
}

void StopSensors()
{
    std::unique_ptr<osshim::MotionManager>& manager = MotionManagerSlot();
    if (manager == nullptr)
        return;
    manager->StopGyroUpdates();
    manager->StopDeviceMotionUpdates();
    manager->StopAccelerometerUpdates();
    // Emptying the slot makes a repeated stop return early and lets the next StartSensors count as
    // the creating call.
    manager.reset();
    SetGyroAvailable(false);
}

void UpdateMotionSensors()
{
    // Both flags start false, so a sensor without data this frame is written as at rest instead of
    // keeping its last value.
    MotionSensorReading reading;
    if (const osshim::MotionManager* manager = MotionManagerSlot().get())
    {
        if (const auto& gyro = manager->GetGyroData())
        {
            reading.hasGyroscope = true;
            reading.rawRotationRate = ToVector(*gyro);
        }
        if (const auto& motion = manager->GetDeviceMotion())
        {
            reading.hasDeviceMotion = true;
            reading.attitude =
                Quaternionf(static_cast<float>(motion->attitude[0]), static_cast<float>(motion->attitude[1]),
                            static_cast<float>(motion->attitude[2]), static_cast<float>(motion->attitude[3]));
            reading.rotationRate = ToVector(motion->rotationRate);
            reading.userAcceleration = ToVector(motion->userAcceleration);
            reading.gravity = ToVector(motion->gravity);
        }
    }
    // One orientation serves the whole frame, and reading it also refreshes the copy used by the
    // accelerometer callback.
    UpdateMotionSensors(reading, ContentOrientation());
}

osshim::MotionManager* GetMotionManager()
{
    return MotionManagerSlot().get();
}

bool IsHeadingAvailable()
{
    // The qualifier is needed: an unqualified call would recurse into this function.
    return osshim::IsHeadingAvailable();
}

// Turns x and y about the z axis and leaves z alone. For (1, 0, 0.5), orientation 2 gives (-1, 0,
// 0.5), 3 gives (0, 1, 0.5) and 4 gives (0, -1, 0.5).
Vector3f RemapToContentOrientation(const Vector3f& r, int orientation)
{
    switch (orientation)
    {
    case 2:
        return Vector3f(-r.x, -r.y, r.z);
    case 3:
        return Vector3f(-r.y, r.x, r.z);
    case 4:
        return Vector3f(r.y, -r.x, r.z);
    default:
        return r;
    }
}

Quaternionf RotateAttitudeToOrientation(const Quaternionf& q, int orientation)
{
    switch (orientation)
    {
    case 2:
        return Multiply(q, Quaternionf(0.0f, 0.0f, 1.0f, 0.0f));
    case 3:
        // The negative w is part of the result that the engine sees. Negating all four components
        // would describe the same rotation but change the reported values.
        return Multiply(q, Quaternionf(0.0f, 0.0f, kHalfSqrt2, -kHalfSqrt2));
    case 4:
        return Multiply(q, Quaternionf(0.0f, 0.0f, -kHalfSqrt2, -kHalfSqrt2));
    default:
        return q;
    }
}

// Runs on the sensor's thread, so the orientation comes in as an argument and the screen manager
// isn't touched here.
void OnAccelerometerData(float x, float y, float z, double timestamp, int orientation)
{
    const Vector3f r = RemapToContentOrientation(Vector3f(x, y, z), orientation);
    AddAccelerationSample(r.x, r.y, r.z, timestamp);
}

void UpdateMotionSensors(const MotionSensorReading& reading, int orientation)
{
    const Vector3f zero;
    // The raw rate depends on the gyroscope flag alone; the four values below depend on the
    // device-motion flag.
    const Vector3f raw = RemapToContentOrientation(reading.hasGyroscope ? reading.rawRotationRate : zero, orientation);
    const bool motion = reading.hasDeviceMotion;
    const Vector3f rate = RemapToContentOrientation(motion ? reading.rotationRate : zero, orientation);
    const Vector3f user = RemapToContentOrientation(motion ? reading.userAcceleration : zero, orientation);
    const Vector3f gravity = RemapToContentOrientation(motion ? reading.gravity : zero, orientation);
    // An absent attitude is the identity, but it is still rotated: in orientation 2 it reads (0,
    // 0, 1, 0).
    const Quaternionf attitude = RotateAttitudeToOrientation(motion ? reading.attitude : Quaternionf(), orientation);
    SetGyroRotationRate(raw.x, raw.y, raw.z);
    SetGyroRotationRateUnbiased(rate.x, rate.y, rate.z);
    SetGyroUserAcceleration(user.x, user.y, user.z);
    SetGyroGravity(gravity.x, gravity.y, gravity.z);
    SetGyroAttitude(attitude.x, attitude.y, attitude.z, attitude.w);
}
