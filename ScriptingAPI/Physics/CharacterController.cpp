/*
 * Forwards moves and state queries to engine natives and registers the controller and its
 * collision flags with the script runtime. Each call goes straight to the engine, and this side
 * keeps no result of the last move.
 */
#include "ScriptingAPI/Physics/CharacterController.h"

#include "ScriptingAPI/Binding/InternalCall.h"

namespace VantoEngine
{
namespace
{
// The signature string lists the controller as an explicit parameter, unlike the two getters
// below; the C++ type takes it first in all three.
const Binding::InternalCall<CollisionFlags(CharacterController*, const Vector3*)>
    s_CharacterControllerMove("VantoEngine.CharacterController::INTERNAL_CALL_Move(VantoEngine.CharacterController,"
                              "VantoEngine.Vector3&)");
const Binding::InternalCall<bool(CharacterController*)>
    s_CharacterControllerIsGrounded("VantoEngine.CharacterController::get_isGrounded()");
const Binding::InternalCall<void(CharacterController*, Vector3*)>
    s_CharacterControllerGetVelocity("VantoEngine.CharacterController::INTERNAL_get_velocity(VantoEngine.Vector3&)");
} // namespace

CollisionFlags CharacterController::Move(Vector3 motion)
{
    // Passes the address of the by-value parameter, so the caller's vector cannot be changed.
    return s_CharacterControllerMove(this, &motion);
}

bool CharacterController::get_isGrounded()
{
    return s_CharacterControllerIsGrounded(this);
}

Vector3 CharacterController::get_velocity()
{
    Vector3 velocity{};
    s_CharacterControllerGetVelocity(this, &velocity);
    return velocity;
}

SCRIPTRT_CLASS(CharacterController, "VantoEngine.dll", "VantoEngine", "CharacterController", Collider)
{
    using Self = CharacterController;
    c.Sealed();
    c.AddMethod<&Self::Move>("Move");
    c.AddMethod<&Self::get_isGrounded>("get_isGrounded");
    c.AddMethod<&Self::get_velocity>("get_velocity");
}
} // namespace VantoEngine

SCRIPTRT_ENUM(VantoEngine::CollisionFlags, CollisionFlags, "VantoEngine.dll", "VantoEngine", "CollisionFlags") {}
