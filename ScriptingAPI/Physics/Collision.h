#pragma once

// VantoEngine.Collision: what one participant of a 3D contact learns about the other. The physics
// integration makes one report per participant and fills it field by field; scripts only read it. A
// report stands for the other's rigid body while that lives, else for its collider.

#include <cstddef>
#include <cstdint>

#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "ScriptingAPI/Physics/Collider.h"
#include "ScriptingAPI/Physics/Rigidbody.h"

namespace VantoEngine
{
// One contact of a collision. The two reports of a pair hold opposite normals and swapped collider
// identifiers.
struct ContactPoint
{
    SCRIPTRT_MANAGED_CLASS(ContactPoint)
    Vector3 m_Point;
    Vector3 m_Normal;
    int32_t m_ThisColliderInstanceID = 0;
    int32_t m_OtherColliderInstanceID = 0;
    float m_Separation = 0.0f;

    Vector3 get_point() const { return m_Point; }
    Vector3 get_normal() const { return m_Normal; }
    float get_separation() const { return m_Separation; }
};
static_assert(sizeof(ContactPoint) == 36);
static_assert(offsetof(ContactPoint, m_Normal) == 12 && offsetof(ContactPoint, m_ThisColliderInstanceID) == 24 &&
              offsetof(ContactPoint, m_OtherColliderInstanceID) == 28 && offsetof(ContactPoint, m_Separation) == 32);

class Collision : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(Collision)
public:
    Vector3 get_impulse() const { return m_Impulse; }
    Vector3 get_relativeVelocity() const { return m_RelativeVelocity; }
    scriptrt::TypedArray<ContactPoint>* get_contacts() const { return m_Contacts; }
    static Vector3 get_zeroForce() { return Vector3{}; }
    Rigidbody* get_rigidbody() const { return m_Rigidbody; }
    Collider* get_collider() const { return m_Collider; }
    // The rigid body while it lives, else the collider.
    Component* get_bodyOrCollider() const;
    // Of the same choice; the null-reference error when that is null.
    Transform* get_transform() const;
    GameObject* get_gameObject() const;
    // Over the contacts; the null-reference error when there are none.
    scriptrt::ManagedObject* GetEnumerator() const;

    Vector3 m_Impulse;
    Vector3 m_RelativeVelocity;
    Rigidbody* m_Rigidbody = nullptr;
    Collider* m_Collider = nullptr;
    scriptrt::TypedArray<ContactPoint>* m_Contacts = nullptr;
};
} // namespace VantoEngine
