#include "ScriptingAPI/Physics2D/Collider2D.h"

#include "ScriptingAPI/Binding/InternalCall.h"

namespace VantoEngine
{
namespace
{
const Binding::InternalCall<void(Collider2D*, bool)>
    s_Collider2DSetIsTrigger("VantoEngine.Collider2D::set_isTrigger(System.Boolean)");
const Binding::InternalCall<void(Collider2D*, const Vector2*)>
    s_Collider2DSetOffset("VantoEngine.Collider2D::INTERNAL_set_offset(VantoEngine.Vector2&)");
const Binding::InternalCall<Rigidbody2D*(Collider2D*)>
    s_Collider2DGetAttachedRigidbody("VantoEngine.Collider2D::get_attachedRigidbody()");
} // namespace

void Collider2D::set_isTrigger(bool value)
{
    s_Collider2DSetIsTrigger(this, value);
}

void Collider2D::set_offset(Vector2 value)
{
    s_Collider2DSetOffset(this, &value);
}

Rigidbody2D* Collider2D::get_attachedRigidbody()
{
    return s_Collider2DGetAttachedRigidbody(this);
}

SCRIPTRT_CLASS(Collider2D, "VantoEngine.dll", "VantoEngine", "Collider2D", Behaviour)
{
    using Self = Collider2D;
    c.AddMethod<&Self::set_isTrigger>("set_isTrigger");
    c.AddMethod<&Self::set_offset>("set_offset");
    c.AddMethod<&Self::get_attachedRigidbody>("get_attachedRigidbody");
}
} // namespace VantoEngine
