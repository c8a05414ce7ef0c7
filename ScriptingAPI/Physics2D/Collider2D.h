#pragma once

// VantoEngine.Collider2D: the shape 2D physics queries hit. Only what the 2D hit record reads is here
// so far.

#include "ScriptingAPI/Core/Component.h"
#include "ScriptingAPI/Physics2D/Rigidbody2D.h"

namespace VantoEngine
{
class Collider2D : public Component
{
    SCRIPTRT_MANAGED_CLASS(Collider2D)
public:
    // The 2D rigid body the collider is attached to (the engine searches the game object when the
    // collider has none yet); null when none.
    Rigidbody2D* get_attachedRigidbody();
};
} // namespace VantoEngine
