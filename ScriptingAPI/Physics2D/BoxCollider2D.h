#pragma once

// VantoEngine.BoxCollider2D: a rectangle-shaped 2D collider.

#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/Physics2D/Collider2D.h"

namespace VantoEngine
{
class BoxCollider2D final : public Collider2D
{
    SCRIPTRT_MANAGED_CLASS(BoxCollider2D)
public:
    // The rectangle's full size.
    void set_size(Vector2 value);
};
} // namespace VantoEngine
