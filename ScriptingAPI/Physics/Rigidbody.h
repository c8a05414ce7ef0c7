#pragma once

// VantoEngine.Rigidbody: the 3D physics body a game object moves under. Scripts set its drag, gravity,
// kinematic and rotation-freeze switches, push it, and move or turn it kinematically during the step.

#include <cstdint>

#include "ScriptingAPI/Core/Component.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Math/Vector3.h"

namespace VantoEngine
{
// How a force applies; the engine numbers the modes, 0 being a continuous force scaled by mass.
enum class ForceMode : int32_t
{
    Force = 0,
};

class Rigidbody : public Component
{
    SCRIPTRT_MANAGED_CLASS(Rigidbody)
public:
    float get_drag();
    void set_drag(float value);
    float get_angularDrag();
    void set_angularDrag(float value);
    void set_useGravity(bool value);
    bool get_isKinematic();
    void set_isKinematic(bool value);
    void set_freezeRotation(bool value);
    // Both as the engine writes them into a zeroed value.
    Vector3 get_centerOfMass();
    Quaternion get_rotation();

    void AddForce(Vector3 force);
    void MovePosition(Vector3 position);
    void MoveRotation(Quaternion rotation);
};
} // namespace VantoEngine

SCRIPTRT_ENUM_CLASS_OF(VantoEngine::ForceMode)
