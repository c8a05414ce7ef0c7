#pragma once

// VantoEngine.Collider: the shape physics queries hit and bodies collide with. Its state lives in the
// engine; every member is one native call.

#include "ScriptingAPI/Core/Component.h"
#include "ScriptingAPI/Math/Bounds.h"
#include "ScriptingAPI/Physics/Rigidbody.h"

namespace VantoEngine
{
class Collider : public Component
{
    SCRIPTRT_MANAGED_CLASS(Collider)
public:
    // The collider's own switch (a collider is no behaviour).
    bool get_enabled();
    void set_enabled(bool value);
    // The rigid body the collider is attached to; null when none.
    Rigidbody* get_attachedRigidbody();
    void set_isTrigger(bool value);
    // The world bounding box, as the engine writes it into a zeroed value.
    Bounds get_bounds();
};
} // namespace VantoEngine
