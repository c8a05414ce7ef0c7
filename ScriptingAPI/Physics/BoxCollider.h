#pragma once

// VantoEngine.BoxCollider: a box-shaped collider; its centre and full size in the collider's space.

#include "ScriptingAPI/Math/Vector3.h"
#include "ScriptingAPI/Physics/Collider.h"

namespace VantoEngine
{
class BoxCollider final : public Collider
{
    SCRIPTRT_MANAGED_CLASS(BoxCollider)
public:
    Vector3 get_center();
    void set_center(Vector3 value);
    void set_size(Vector3 value);
};
} // namespace VantoEngine
