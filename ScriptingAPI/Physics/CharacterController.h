#pragma once

// VantoEngine.CharacterController: a collider that scripts move by explicit motion; each move reports
// which of its sides collided and whether it ended on the ground.

#include <cstdint>

#include "ScriptingAPI/Math/Vector3.h"
#include "ScriptingAPI/Physics/Collider.h"

namespace VantoEngine
{
// The sides that collided during a move, one bit each; the engine numbers the bits.
enum class CollisionFlags : int32_t
{
};

class CharacterController final : public Collider
{
    SCRIPTRT_MANAGED_CLASS(CharacterController)
public:
    CollisionFlags Move(Vector3 motion);
    bool get_isGrounded();
    // The velocity of the last move, as the engine writes it into a zeroed value.
    Vector3 get_velocity();
};
} // namespace VantoEngine

SCRIPTRT_ENUM_CLASS_OF(VantoEngine::CollisionFlags)
