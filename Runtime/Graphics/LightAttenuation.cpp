/*
 * Computes the fall-off without any state; at x = 0.82 the fade halves 1 / 21.5.
 */
#include "Runtime/Graphics/LightAttenuation.h"

float LightAttenuation(float x)
{
    constexpr float kFadeStart = 0.64000005f;
    constexpr float kFadeLength = 0.35999995f;
    if (x > 1.0f)
        return 0.0f;
    const float attenuation = 1.0f / (1.0f + 25.0f * x);
    return x < kFadeStart ? attenuation : attenuation * (1.0f - (x - kFadeStart) / kFadeLength);
}
