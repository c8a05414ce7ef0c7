#include "ScriptingAPI/Physics2D/Collision2D.h"

#include "ScriptingAPI/Core/ManagedCasts.h"

namespace VantoEngine
{
namespace
{
Component* Collision2DReportSubject(const Collision2D& collision)
{
    Component* subject = IsAlive(collision.m_Rigidbody) ? static_cast<Component*>(collision.m_Rigidbody)
                                                        : static_cast<Component*>(collision.m_Collider);
    if (subject == nullptr)
        RaiseNullReference();
    return subject;
}
} // namespace

Transform* Collision2D::get_transform() const
{
    return Collision2DReportSubject(*this)->get_transform();
}

GameObject* Collision2D::get_gameObject() const
{
    return Collision2DReportSubject(*this)->get_gameObject();
}

SCRIPTRT_VALUE_TYPE(ContactPoint2D, "VantoEngine.dll", "VantoEngine", "ContactPoint2D")
{
    using Self = ContactPoint2D;
    c.AddField("m_Point", &Self::m_Point, scriptrt::kFieldPrivate);
    c.AddField("m_Normal", &Self::m_Normal, scriptrt::kFieldPrivate);
    c.AddField("m_Collider", &Self::m_Collider, scriptrt::kFieldPrivate);
    c.AddField("m_OtherCollider", &Self::m_OtherCollider, scriptrt::kFieldPrivate);
    c.AddMethod<&Self::get_point>("get_point");
    c.AddMethod<&Self::get_normal>("get_normal");
    c.AddMethod<&Self::get_collider>("get_collider");
    c.AddMethod<&Self::get_otherCollider>("get_otherCollider");
}

SCRIPTRT_CLASS(Collision2D, "VantoEngine.dll", "VantoEngine", "Collision2D", scriptrt::ManagedObject)
{
    using Self = Collision2D;
    c.AddField("m_Rigidbody", &Self::m_Rigidbody, scriptrt::kFieldPrivate);
    c.AddField("m_Collider", &Self::m_Collider, scriptrt::kFieldPrivate);
    c.AddField("m_Contacts", &Self::m_Contacts, scriptrt::kFieldPrivate);
    c.AddField("m_RelativeVelocity", &Self::m_RelativeVelocity, scriptrt::kFieldPrivate);
    c.AddField("m_Enabled", &Self::m_Enabled, scriptrt::kFieldPrivate);
    c.AddMethod<&Self::get_enabled>("get_enabled");
    c.AddMethod<&Self::get_rigidbody>("get_rigidbody");
    c.AddMethod<&Self::get_collider>("get_collider");
    c.AddMethod<&Self::get_contacts>("get_contacts");
    c.AddMethod<&Self::get_relativeVelocity>("get_relativeVelocity");
    c.AddMethod<&Self::get_transform>("get_transform");
    c.AddMethod<&Self::get_gameObject>("get_gameObject");
}
} // namespace VantoEngine
