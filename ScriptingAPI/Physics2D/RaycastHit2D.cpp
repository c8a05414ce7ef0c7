/*
 * Leads from a hit's collider to its rigid body and transform, testing each object with IsAlive
 * before using it, and registers the record's fields with the script runtime.
 */
#include "ScriptingAPI/Physics2D/RaycastHit2D.h"

#include "ScriptingAPI/Core/Transform.h"

namespace VantoEngine
{
Rigidbody2D* RaycastHit2D::get_rigidbody() const
{
    return IsAlive(m_Collider) ? m_Collider->get_attachedRigidbody() : nullptr;
}

Transform* RaycastHit2D::get_transform() const
{
    Rigidbody2D* body = get_rigidbody();
    if (IsAlive(body))
        return body->get_transform();
    // Reached when there is no live body, as with a collider that has none attached.
    if (IsAlive(m_Collider))
        return m_Collider->get_transform();
    return nullptr;
}

SCRIPTRT_VALUE_TYPE(RaycastHit2D, "VantoEngine.dll", "VantoEngine", "RaycastHit2D")
{
    // Fields are registered in the order of the offsets asserted in the header.
    c.AddField("m_Centroid", &RaycastHit2D::m_Centroid, scriptrt::kFieldPrivate);
    c.AddField("m_Point", &RaycastHit2D::m_Point, scriptrt::kFieldPrivate);
    c.AddField("m_Normal", &RaycastHit2D::m_Normal, scriptrt::kFieldPrivate);
    c.AddField("m_Distance", &RaycastHit2D::m_Distance, scriptrt::kFieldPrivate);
    c.AddField("m_Fraction", &RaycastHit2D::m_Fraction, scriptrt::kFieldPrivate);
    c.AddField("m_Collider", &RaycastHit2D::m_Collider, scriptrt::kFieldPrivate);
}
} // namespace VantoEngine
