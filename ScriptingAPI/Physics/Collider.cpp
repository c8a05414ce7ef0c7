#include "ScriptingAPI/Physics/Collider.h"

#include "ScriptingAPI/Binding/InternalCall.h"

namespace VantoEngine
{
namespace
{
const Binding::InternalCall<Rigidbody*(Collider*)>
    s_ColliderGetAttachedRigidbody("VantoEngine.Collider::get_attachedRigidbody()");
} // namespace

Rigidbody* Collider::get_attachedRigidbody()
{
    return s_ColliderGetAttachedRigidbody(this);
}

SCRIPTRT_CLASS(Collider, "VantoEngine.dll", "VantoEngine", "Collider", Component)
{
    c.AddMethod<&Collider::get_attachedRigidbody>("get_attachedRigidbody");
}
} // namespace VantoEngine
