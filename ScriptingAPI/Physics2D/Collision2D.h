#pragma once

// VantoEngine.Collision2D: what one participant of a 2D contact learns about the other. The 2D physics
// integration makes and fills it field by field; scripts only read it. `transform` and `gameObject`
// stand for the other's rigid body while that lives, else for its collider.

#include <cstddef>
#include <cstdint>

#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/Physics2D/Collider2D.h"
#include "ScriptingAPI/Physics2D/Rigidbody2D.h"

namespace VantoEngine
{
// One contact of a 2D collision: where, along which normal, and the two colliders touching there.
struct ContactPoint2D
{
    SCRIPTRT_MANAGED_CLASS(ContactPoint2D)
    Vector2 m_Point;
    Vector2 m_Normal;
    Collider2D* m_Collider = nullptr;
    Collider2D* m_OtherCollider = nullptr;

    Vector2 get_point() const { return m_Point; }
    Vector2 get_normal() const { return m_Normal; }
    Collider2D* get_collider() const { return m_Collider; }
    Collider2D* get_otherCollider() const { return m_OtherCollider; }
};
static_assert(sizeof(ContactPoint2D) == 32);
static_assert(offsetof(ContactPoint2D, m_Normal) == 8 && offsetof(ContactPoint2D, m_Collider) == 16 &&
              offsetof(ContactPoint2D, m_OtherCollider) == 24);

class Collision2D : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(Collision2D)
public:
    bool get_enabled() const { return m_Enabled != 0; }
    Rigidbody2D* get_rigidbody() const { return m_Rigidbody; }
    Collider2D* get_collider() const { return m_Collider; }
    scriptrt::TypedArray<ContactPoint2D>* get_contacts() const { return m_Contacts; }
    Vector2 get_relativeVelocity() const { return m_RelativeVelocity; }
    // Of the rigid body while it lives, else of the collider; the null-reference error when that is null.
    Transform* get_transform() const;
    GameObject* get_gameObject() const;

    Rigidbody2D* m_Rigidbody = nullptr;
    Collider2D* m_Collider = nullptr;
    scriptrt::TypedArray<ContactPoint2D>* m_Contacts = nullptr;
    Vector2 m_RelativeVelocity;
    int32_t m_Enabled = 0;
};
} // namespace VantoEngine
