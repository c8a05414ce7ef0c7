#pragma once

// Turns an object toward a target a little every frame: its rotation moves from where it is toward the
// rotation that faces the target, by turn speed × frame time (at most all the way). A target at the
// object's own position (closer than a thousandth) turns nothing. Main thread only.

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace VantoEngine
{
class Transform;
} // namespace VantoEngine

namespace Game
{
class LookAtTarget : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(LookAtTarget)
public:
    static constexpr float kMinimumDistance = 0.001f;

    // Scene data.
    VantoEngine::Transform* target = nullptr;
    float turnSpeed = 1.0f;
    VantoEngine::Transform* turned = nullptr; // none: this object

    void Update();
    // One frame of the given length.
    void Turn(float frameTime);
};
} // namespace Game
