#pragma once

// VantoEngine.Transform: position, rotation and scale of a game object in its parent/child hierarchy;
// the state lives in the engine.

#include "ScriptingAPI/Core/Component.h"

namespace VantoEngine
{
class Transform : public Component
{
    SCRIPTRT_MANAGED_CLASS(Transform)
public:
    Vector3 get_position();
    void set_position(Vector3 value);
    Vector3 get_localPosition();
    void set_localPosition(Vector3 value);

    Transform* get_parent();
    void set_parent(Transform* value);
    void SetParent(Transform* parent);
    void SetParent(Transform* parent, bool worldPositionStays);
};
} // namespace VantoEngine
