#pragma once

// VantoEngine.ControllerColliderHit: a character controller's move ran into a collider. The controller
// makes and fills it field by field (push 0) and sends it with "OnControllerColliderHit".

#include <cstdint>

#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "ScriptingAPI/Physics/CharacterController.h"
#include "ScriptingAPI/Physics/Collider.h"
#include "ScriptingAPI/Physics/Rigidbody.h"

namespace VantoEngine
{
class ControllerColliderHit : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ControllerColliderHit)
public:
    CharacterController* get_controller() const { return m_Controller; }
    Collider* get_collider() const { return m_Collider; }
    // Of the collider; the null-reference error without one.
    Rigidbody* get_rigidbody() const;
    GameObject* get_gameObject() const;
    Transform* get_transform() const;
    Vector3 get_point() const { return m_Point; }
    Vector3 get_normal() const { return m_Normal; }
    Vector3 get_moveDirection() const { return m_MoveDirection; }
    float get_moveLength() const { return m_MoveLength; }
    bool get_push() const { return m_Push != 0; }
    void set_push(bool value) { m_Push = value ? 1 : 0; }

    CharacterController* m_Controller = nullptr;
    Collider* m_Collider = nullptr;
    Vector3 m_Point;
    Vector3 m_Normal;
    Vector3 m_MoveDirection;
    float m_MoveLength = 0.0f;
    int32_t m_Push = 0;
};
} // namespace VantoEngine
