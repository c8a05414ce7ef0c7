/*
 * Derives five vectors of scaled, periodic and frame-time values from one time and two delta
 * times, then writes them to consecutive built-in slots of the graphics device. The calculation
 * touches no global state; SetTimeShaderConstants gathers its inputs from the time manager and
 * does nothing without a device.
 */
#include "Runtime/Shaders/ShaderTimeValues.h"

#include <algorithm>
#include <cmath>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Time/TimeManager.h"

namespace
{
constexpr float kShaderTimePi = 3.1415927f;
constexpr float kShaderMinDeltaTime = 0.005f;
constexpr float kShaderMaxDeltaTime = 0.2f;
} // namespace

void ComputeShaderTimeValues(float t, float deltaTime, float smoothDeltaTime,
                             Vector4f (&values)[kShaderTimeVectorCount])
{
    // Clamping comes before the reciprocals below, so a delta of 0 yields 200 instead of a
    // division by zero, and 0.5 yields 5.
    const float d = std::clamp(deltaTime, kShaderMinDeltaTime, kShaderMaxDeltaTime);
    const float s = std::clamp(smoothDeltaTime, kShaderMinDeltaTime, kShaderMaxDeltaTime);
    const float eighth = t * 0.125f;
    const float quarter = t * 0.25f;
    const float half = t * 0.5f;
    values[0] = Vector4f(t * 0.05f, t, t * 2.0f, t * 3.0f);
    values[1] = Vector4f(std::sin(eighth), std::sin(quarter), std::sin(half), std::sin(t));
    values[2] = Vector4f(std::cos(eighth), std::cos(quarter), std::cos(half), std::cos(t));
    // Each multiple is wrapped separately into 0 up to pi for non-negative t; at t = 20 the first
    // component is about 1.1504.
    values[3] = Vector4f(std::fmod(t, kShaderTimePi), std::fmod(t * 2.0f, kShaderTimePi),
                         std::fmod(t * 3.0f, kShaderTimePi), std::fmod(t * 4.0f, kShaderTimePi));
    values[4] = Vector4f(d, 1.0f / d, s, 1.0f / s);
}

void SetTimeShaderConstants(float time)
{
    if (!IsGfxDeviceCreated())
        return;
    // Before the global managers are loaded there is no clock yet: time 0 and the shortest frame.
    const TimeManager* timeManager = GetTimeManagerPtr();
    float t = time;
    if (t < 0.0f)
        t = timeManager != nullptr ? static_cast<float>(timeManager->GetCurTime()) : 0.0f;
    // The deltas come from the time manager even when the caller passes its own time.
    const float deltaTime = timeManager != nullptr ? timeManager->GetDeltaTime() : 0.0f;
    const float smoothDeltaTime = timeManager != nullptr ? timeManager->GetSmoothDeltaTime() : 0.0f;
    Vector4f values[kShaderTimeVectorCount];
    ComputeShaderTimeValues(t, deltaTime, smoothDeltaTime, values);
    GfxDevice& device = GetGfxDevice();
    for (int i = 0; i < kShaderTimeVectorCount; ++i)
        device.SetBuiltinVector(kShaderTimeVectorFirst + i, values[i]);
}
