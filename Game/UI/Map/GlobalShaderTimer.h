#pragma once

// A clock for shaders: accumulates the frame time times a speed and hands it to every shader as one
// global float, so animated materials (water, pulsing fills) share one time without a script each.
// The property's name is scene data. Main thread only.

#include <cstdint>

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace Game
{
class GlobalShaderTimer : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(GlobalShaderTimer)
public:
    // Scene data.
    scriptrt::String* propertyName = nullptr;
    float speed = 0.0f;
    // State.
    int32_t propertyId = 0;
    float elapsed = 0.0f;

    void Start();
    void Update();
};
} // namespace Game
