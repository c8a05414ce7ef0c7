#pragma once

// VantoEngine.RaycastHit: what a 3D physics query found. The engine writes whole records; the API only
// reads them. The collider is a managed reference, so arrays of hits are scanned by the collector.

#include <cstddef>
#include <cstdint>

#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "ScriptingAPI/Physics/Collider.h"

namespace VantoEngine
{
struct RaycastHit
{
    SCRIPTRT_MANAGED_CLASS(RaycastHit)
    Vector3 m_Point;
    Vector3 m_Normal;
    uint32_t m_FaceID = 0;
    float m_Distance = 0.0f;
    Vector2 m_UV;
    Collider* m_Collider = nullptr;

    Vector3 get_point() const { return m_Point; }
    Vector3 get_normal() const { return m_Normal; }
    float get_distance() const { return m_Distance; }
    Collider* get_collider() const { return m_Collider; }
    // Null once the collider is destroyed, though `collider` still gives its handle.
    Rigidbody* get_rigidbody() const;
    // The rigid body's transform when there is one, else the collider's.
    Transform* get_transform() const;
};
static_assert(sizeof(RaycastHit) == 48);
static_assert(offsetof(RaycastHit, m_Normal) == 12 && offsetof(RaycastHit, m_Distance) == 28 &&
              offsetof(RaycastHit, m_Collider) == 40);
} // namespace VantoEngine
