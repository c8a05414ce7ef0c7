#pragma once

// Hands the water material the direction of its light: the light's world forward axis as (x, y, z, 0) in
// `_WaterLightDir`, every frame. Needs the water's material controller on its object. Main thread only.

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace VantoEngine
{
class Transform;
}

namespace Game
{
class WaterMaterialController;

class WaterLightDirection : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(WaterLightDirection)
public:
    // Scene data.
    VantoEngine::Transform* lightSource = nullptr;
    // Found on the same object at start and again while missing.
    WaterMaterialController* controller = nullptr;

    void Start();
    void Update();
};
} // namespace Game
