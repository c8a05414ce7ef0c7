#include "ScriptingAPI/Physics/RaycastHit.h"

#include "ScriptingAPI/Core/Transform.h"

namespace VantoEngine
{
Rigidbody* RaycastHit::get_rigidbody() const
{
    return IsAlive(m_Collider) ? m_Collider->get_attachedRigidbody() : nullptr;
}

Transform* RaycastHit::get_transform() const
{
    Rigidbody* body = get_rigidbody();
    if (IsAlive(body))
        return body->get_transform();
    if (IsAlive(m_Collider))
        return m_Collider->get_transform();
    return nullptr;
}

SCRIPTRT_VALUE_TYPE(RaycastHit, "VantoEngine.dll", "VantoEngine", "RaycastHit")
{
    c.AddField("m_Point", &RaycastHit::m_Point, scriptrt::kFieldPrivate);
    c.AddField("m_Normal", &RaycastHit::m_Normal, scriptrt::kFieldPrivate);
    c.AddField("m_FaceID", &RaycastHit::m_FaceID, scriptrt::kFieldPrivate);
    c.AddField("m_Distance", &RaycastHit::m_Distance, scriptrt::kFieldPrivate);
    c.AddField("m_UV", &RaycastHit::m_UV, scriptrt::kFieldPrivate);
    c.AddField("m_Collider", &RaycastHit::m_Collider, scriptrt::kFieldPrivate);
}
} // namespace VantoEngine
