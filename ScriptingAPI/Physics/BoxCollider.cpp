/*
 * Passes a script's box centre and size to the engine and registers the class with the script
 * runtime. Each method hands the wrapper and a vector's address to a native bound by its signature
 * string; no value is cached here.
 */
#include "ScriptingAPI/Physics/BoxCollider.h"

#include "ScriptingAPI/Binding/InternalCall.h"

namespace VantoEngine
{
namespace
{
// A Vector3& in the signature string is a pointer in the C++ type; the two must agree.
const Binding::InternalCall<void(BoxCollider*, Vector3*)>
    s_BoxColliderGetCenter("VantoEngine.BoxCollider::INTERNAL_get_center(VantoEngine.Vector3&)");
const Binding::InternalCall<void(BoxCollider*, const Vector3*)>
    s_BoxColliderSetCenter("VantoEngine.BoxCollider::INTERNAL_set_center(VantoEngine.Vector3&)");
const Binding::InternalCall<void(BoxCollider*, const Vector3*)>
    s_BoxColliderSetSize("VantoEngine.BoxCollider::INTERNAL_set_size(VantoEngine.Vector3&)");
} // namespace

Vector3 BoxCollider::get_center()
{
    // Zeroed first, then filled by the native.
    Vector3 center{};
    s_BoxColliderGetCenter(this, &center);
    return center;
}

void BoxCollider::set_center(Vector3 value)
{
    s_BoxColliderSetCenter(this, &value);
}

void BoxCollider::set_size(Vector3 value)
{
    s_BoxColliderSetSize(this, &value);
}

SCRIPTRT_CLASS(BoxCollider, "VantoEngine.dll", "VantoEngine", "BoxCollider", Collider)
{
    using Self = BoxCollider;
    c.Sealed();
    c.AddMethod<&Self::get_center>("get_center");
    c.AddMethod<&Self::set_center>("set_center");
    c.AddMethod<&Self::set_size>("set_size");
}
} // namespace VantoEngine
