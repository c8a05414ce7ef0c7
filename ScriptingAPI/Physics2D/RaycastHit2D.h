#pragma once

// VantoEngine.RaycastHit2D: what a 2D physics query found. The engine writes whole records; the API
// only reads them. The collider is a managed reference, so arrays of hits are scanned by the collector.

#include <cstddef>

#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/Physics2D/Collider2D.h"

namespace VantoEngine
{
struct RaycastHit2D
{
    SCRIPTRT_MANAGED_CLASS(RaycastHit2D)
    Vector2 m_Centroid;
    Vector2 m_Point;
    Vector2 m_Normal;
    float m_Distance = 0.0f;
    float m_Fraction = 0.0f;
    Collider2D* m_Collider = nullptr;

    Vector2 get_point() const { return m_Point; }
    Vector2 get_normal() const { return m_Normal; }
    float get_distance() const { return m_Distance; }
    float get_fraction() const { return m_Fraction; }
    Collider2D* get_collider() const { return m_Collider; }
    // Null once the collider is destroyed, though `collider` still gives its handle.
    Rigidbody2D* get_rigidbody() const;
    // The rigid body's transform when there is one, else the collider's.
    Transform* get_transform() const;
};
static_assert(sizeof(RaycastHit2D) == 40);
static_assert(offsetof(RaycastHit2D, m_Point) == 8 && offsetof(RaycastHit2D, m_Normal) == 16 &&
              offsetof(RaycastHit2D, m_Distance) == 24 && offsetof(RaycastHit2D, m_Fraction) == 28 &&
              offsetof(RaycastHit2D, m_Collider) == 32);
} // namespace VantoEngine
