#pragma once

// VantoEngine.Collider: the shape physics queries hit. Only what the hit records read is here so far.

#include "ScriptingAPI/Core/Component.h"
#include "ScriptingAPI/Physics/Rigidbody.h"

namespace VantoEngine
{
class Collider : public Component
{
    SCRIPTRT_MANAGED_CLASS(Collider)
public:
    // The rigid body the collider is attached to; null when none.
    Rigidbody* get_attachedRigidbody();
};
} // namespace VantoEngine
