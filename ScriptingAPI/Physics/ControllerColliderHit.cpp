/*
 * Answers a controller hit's questions about body, game object and transform by passing them to
 * the collider it holds, and describes the class to the script runtime. The three getters share
 * one helper that raises the null-reference error, so none of them calls into a null collider.
 */
#include "ScriptingAPI/Physics/ControllerColliderHit.h"

#include "ScriptingAPI/Core/ManagedCasts.h"

namespace VantoEngine
{
namespace
{
Collider* ControllerHitCollider(const ControllerColliderHit& hit)
{
    // Tests the pointer alone. The handle of a destroyed collider is not null and goes on to the
    // collider's own getter.
    if (hit.m_Collider == nullptr)
        RaiseNullReference();
    return hit.m_Collider;
}
} // namespace

Rigidbody* ControllerColliderHit::get_rigidbody() const
{
    return ControllerHitCollider(*this)->get_attachedRigidbody();
}

GameObject* ControllerColliderHit::get_gameObject() const
{
    return ControllerHitCollider(*this)->get_gameObject();
}

Transform* ControllerColliderHit::get_transform() const
{
    return ControllerHitCollider(*this)->get_transform();
}

SCRIPTRT_CLASS(ControllerColliderHit, "VantoEngine.dll", "VantoEngine", "ControllerColliderHit",
               scriptrt::ManagedObject)
{
    using Self = ControllerColliderHit;
    // The fields are private to scripts, which go through the accessors below; push is the one
    // value they can set. Field names are also lookup keys, so renaming one breaks lookups by
    // name.
    c.AddField("m_Controller", &Self::m_Controller, scriptrt::kFieldPrivate);
    c.AddField("m_Collider", &Self::m_Collider, scriptrt::kFieldPrivate);
    c.AddField("m_Point", &Self::m_Point, scriptrt::kFieldPrivate);
    c.AddField("m_Normal", &Self::m_Normal, scriptrt::kFieldPrivate);
    c.AddField("m_MoveDirection", &Self::m_MoveDirection, scriptrt::kFieldPrivate);
    c.AddField("m_MoveLength", &Self::m_MoveLength, scriptrt::kFieldPrivate);
    c.AddField("m_Push", &Self::m_Push, scriptrt::kFieldPrivate);
    c.AddMethod<&Self::get_controller>("get_controller");
    c.AddMethod<&Self::get_collider>("get_collider");
    c.AddMethod<&Self::get_rigidbody>("get_rigidbody");
    c.AddMethod<&Self::get_gameObject>("get_gameObject");
    c.AddMethod<&Self::get_transform>("get_transform");
    c.AddMethod<&Self::get_point>("get_point");
    c.AddMethod<&Self::get_normal>("get_normal");
    c.AddMethod<&Self::get_moveDirection>("get_moveDirection");
    c.AddMethod<&Self::get_moveLength>("get_moveLength");
    c.AddMethod<&Self::get_push>("get_push");
    c.AddMethod<&Self::set_push>("set_push");
}
} // namespace VantoEngine
