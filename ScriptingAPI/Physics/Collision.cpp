/*
 * Decides which object a collision report stands for and derives its transform and game object
 * from that choice, so the three answers agree. It also registers the contact and report types,
 * with their private fields, for the script runtime.
 */
#include "ScriptingAPI/Physics/Collision.h"

#include "ScriptingAPI/Core/ManagedCasts.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace VantoEngine
{
namespace
{
// Turns an absent subject into the managed null-reference error before a member call is made on
// it.
Component* CollisionReportSubject(const Collision& collision)
{
    Component* subject = collision.get_bodyOrCollider();
    if (subject == nullptr)
        RaiseNullReference();
    return subject;
}
} // namespace

Component* Collision::get_bodyOrCollider() const
{
    // Asks for life and not just for non-null, because a wrapper can outlast its engine object.
    // With a destroyed body the report falls back to the collider.
    if (IsAlive(m_Rigidbody))
        return m_Rigidbody;
    // Returned without a life check, so the result may be null.
    return m_Collider;
}

Transform* Collision::get_transform() const
{
    return CollisionReportSubject(*this)->get_transform();
}

GameObject* Collision::get_gameObject() const
{
    return CollisionReportSubject(*this)->get_gameObject();
}

scriptrt::ManagedObject* Collision::GetEnumerator() const
{
    return scriptrt::ArrayGetEnumerator(m_Contacts);
}

// Registers the fields by name and member pointer; the header's static asserts fix their offsets
// and the total size of 36 bytes.
SCRIPTRT_VALUE_TYPE(ContactPoint, "VantoEngine.dll", "VantoEngine", "ContactPoint")
{
    using Self = ContactPoint;
    c.AddField("m_Point", &Self::m_Point, scriptrt::kFieldPrivate);
    c.AddField("m_Normal", &Self::m_Normal, scriptrt::kFieldPrivate);
    c.AddField("m_ThisColliderInstanceID", &Self::m_ThisColliderInstanceID, scriptrt::kFieldPrivate);
    c.AddField("m_OtherColliderInstanceID", &Self::m_OtherColliderInstanceID, scriptrt::kFieldPrivate);
    c.AddField("m_Separation", &Self::m_Separation, scriptrt::kFieldPrivate);
    c.AddMethod<&Self::get_point>("get_point");
    c.AddMethod<&Self::get_normal>("get_normal");
    c.AddMethod<&Self::get_separation>("get_separation");
}

SCRIPTRT_CLASS(Collision, "VantoEngine.dll", "VantoEngine", "Collision", scriptrt::ManagedObject)
{
    using Self = Collision;
    c.Interface(scriptrt::CoreClass("System.Collections", "IEnumerable"));
    c.AddField("m_Impulse", &Self::m_Impulse, scriptrt::kFieldPrivate);
    c.AddField("m_RelativeVelocity", &Self::m_RelativeVelocity, scriptrt::kFieldPrivate);
    c.AddField("m_Rigidbody", &Self::m_Rigidbody, scriptrt::kFieldPrivate);
    c.AddField("m_Collider", &Self::m_Collider, scriptrt::kFieldPrivate);
    c.AddField("m_Contacts", &Self::m_Contacts, scriptrt::kFieldPrivate);
    c.AddMethod<&Self::get_impulse>("get_impulse");
    c.AddMethod<&Self::get_relativeVelocity>("get_relativeVelocity");
    c.AddMethod<&Self::get_contacts>("get_contacts");
    c.AddMethod<&Self::get_zeroForce>("get_zeroForce");
    c.AddMethod<&Self::get_rigidbody>("get_rigidbody");
    c.AddMethod<&Self::get_collider>("get_collider");
    c.AddMethod<&Self::get_bodyOrCollider>("get_bodyOrCollider");
    c.AddMethod<&Self::get_transform>("get_transform");
    c.AddMethod<&Self::get_gameObject>("get_gameObject");
    // Registered as virtual, because it implements the IEnumerable interface declared above.
    c.AddMethod<&Self::GetEnumerator>("GetEnumerator", scriptrt::kMethodPublic | scriptrt::kMethodVirtual);
}
} // namespace VantoEngine
