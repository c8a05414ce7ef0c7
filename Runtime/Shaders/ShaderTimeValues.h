#pragma once

#include "Runtime/Core/Math/Vector4f.h"

// The built-in time vectors every camera hands to the shaders, in built-in vector order from
// kShaderTimeVectorFirst: "_Time", "_SinTime", "_CosTime", "_PiTime", "vanto_DeltaTime".
constexpr int kShaderTimeVectorFirst = 70;
constexpr int kShaderTimeVectorCount = 5;

// The five vectors for time t and the frame's delta and smoothed delta times (each held to 0.005..0.2).
void ComputeShaderTimeValues(float time, float deltaTime, float smoothDeltaTime,
                             Vector4f (&values)[kShaderTimeVectorCount]);

// Writes the vectors into the device's built-in values; a negative time stands for the time manager's
// current time. Main thread.
void SetTimeShaderConstants(float time);
