#pragma once

// VantoEngine.Joint: a physics joint; the rigid body it connects to (null: the world) and its anchor.

#include "ScriptingAPI/Core/Component.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "ScriptingAPI/Physics/Rigidbody.h"

namespace VantoEngine
{
class Joint : public Component
{
    SCRIPTRT_MANAGED_CLASS(Joint)
public:
    Rigidbody* get_connectedBody();
    void set_connectedBody(Rigidbody* value);
    void set_anchor(Vector3 value);
};
} // namespace VantoEngine
