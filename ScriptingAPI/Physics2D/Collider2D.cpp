#include "ScriptingAPI/Physics2D/Collider2D.h"

#include "ScriptingAPI/Binding/InternalCall.h"

namespace VantoEngine
{
namespace
{
const Binding::InternalCall<Rigidbody2D*(Collider2D*)>
    s_Collider2DGetAttachedRigidbody("VantoEngine.Collider2D::get_attachedRigidbody()");
} // namespace

Rigidbody2D* Collider2D::get_attachedRigidbody()
{
    return s_Collider2DGetAttachedRigidbody(this);
}

SCRIPTRT_CLASS(Collider2D, "VantoEngine.dll", "VantoEngine", "Collider2D", Component)
{
    c.AddMethod<&Collider2D::get_attachedRigidbody>("get_attachedRigidbody");
}
} // namespace VantoEngine
