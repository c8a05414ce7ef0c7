#include "ScriptingAPI/Physics2D/BoxCollider2D.h"

#include "ScriptingAPI/Binding/InternalCall.h"

namespace VantoEngine
{
namespace
{
const Binding::InternalCall<void(BoxCollider2D*, const Vector2*)>
    s_BoxCollider2DSetSize("VantoEngine.BoxCollider2D::INTERNAL_set_size(VantoEngine.Vector2&)");
} // namespace

void BoxCollider2D::set_size(Vector2 value)
{
    s_BoxCollider2DSetSize(this, &value);
}

SCRIPTRT_CLASS(BoxCollider2D, "VantoEngine.dll", "VantoEngine", "BoxCollider2D", Collider2D)
{
    c.Sealed();
    c.AddMethod<&BoxCollider2D::set_size>("set_size");
}
} // namespace VantoEngine
