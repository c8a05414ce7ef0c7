#pragma once

// Keeps its object near a point fixed to its parent (the parent's position plus an offset turned with
// the parent), approaching it on each axis at that axis' rate per second, so the object trails a
// moving, turning parent smoothly. The offset is the object's local position when it starts. Main
// thread only.

#include "ScriptingAPI/Core/NovaBehaviour.h"
#include "ScriptingAPI/Math/Vector3.h"

namespace VantoEngine
{
class Transform;
} // namespace VantoEngine

namespace Game
{
class SmoothFollower : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(SmoothFollower)
public:
    // Scene data.
    VantoEngine::Vector3 followRates{10.0f, 10.0f, 10.0f};
    bool unscaledTime = false; // steps by the unscaled frame time (a paused game's markers still trail)
    // State.
    VantoEngine::Transform* ownTransform = nullptr;
    VantoEngine::Vector3 offset{0.0f, 0.0f, 0.0f};
    VantoEngine::Vector3 current{0.0f, 0.0f, 0.0f};

    // The transform cached, the offset and the starting position taken.
    void Start();
    void Update();
    // One approach step of `seconds`; nothing without a parent.
    void StepTowardsTarget(float seconds);
    void SnapToTarget() { StepTowardsTarget(1000.0f); }
};
} // namespace Game
