/*
 * Binds the collider's state to engine natives and registers the class as the base that the box
 * collider and character controller name in their own registration. Scalars and object references
 * travel as plain arguments or results, while bounds come back through a pointer.
 */
#include "ScriptingAPI/Physics/Collider.h"

#include "ScriptingAPI/Binding/InternalCall.h"

namespace VantoEngine
{
namespace
{
// The strings name the natives by their managed signature, so System.Boolean there stands for bool
// here, and a change to one side needs the other changed too.
const Binding::InternalCall<bool(Collider*)> s_ColliderGetEnabled("VantoEngine.Collider::get_enabled()");
const Binding::InternalCall<void(Collider*, bool)>
    s_ColliderSetEnabled("VantoEngine.Collider::set_enabled(System.Boolean)");
const Binding::InternalCall<Rigidbody*(Collider*)>
    s_ColliderGetAttachedRigidbody("VantoEngine.Collider::get_attachedRigidbody()");
const Binding::InternalCall<void(Collider*, bool)>
    s_ColliderSetIsTrigger("VantoEngine.Collider::set_isTrigger(System.Boolean)");
const Binding::InternalCall<void(Collider*, Bounds*)>
    s_ColliderGetBounds("VantoEngine.Collider::INTERNAL_get_bounds(VantoEngine.Bounds&)");
} // namespace

bool Collider::get_enabled()
{
    return s_ColliderGetEnabled(this);
}

void Collider::set_enabled(bool value)
{
    s_ColliderSetEnabled(this, value);
}

Rigidbody* Collider::get_attachedRigidbody()
{
    return s_ColliderGetAttachedRigidbody(this);
}

void Collider::set_isTrigger(bool value)
{
    s_ColliderSetIsTrigger(this, value);
}

Bounds Collider::get_bounds()
{
    // The native writes into this local, which is then returned by value.
    Bounds bounds{};
    s_ColliderGetBounds(this, &bounds);
    return bounds;
}

SCRIPTRT_CLASS(Collider, "VantoEngine.dll", "VantoEngine", "Collider", Component)
{
    using Self = Collider;
    c.AddMethod<&Self::get_enabled>("get_enabled");
    c.AddMethod<&Self::set_enabled>("set_enabled");
    c.AddMethod<&Self::get_attachedRigidbody>("get_attachedRigidbody");
    c.AddMethod<&Self::set_isTrigger>("set_isTrigger");
    c.AddMethod<&Self::get_bounds>("get_bounds");
}
} // namespace VantoEngine
