#pragma once

// VantoEngine.Collider2D: the shape 2D physics queries hit and 2D bodies collide with. Its state lives
// in the engine; every member is one native call.

#include "ScriptingAPI/Core/Behaviour.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/Physics2D/Rigidbody2D.h"

namespace VantoEngine
{
class Collider2D : public Behaviour
{
    SCRIPTRT_MANAGED_CLASS(Collider2D)
public:
    void set_isTrigger(bool value);
    // The shape's offset in the collider's space.
    void set_offset(Vector2 value);
    // The 2D rigid body the collider is attached to (the engine searches the game object when the
    // collider has none yet); null when none.
    Rigidbody2D* get_attachedRigidbody();
};
} // namespace VantoEngine
