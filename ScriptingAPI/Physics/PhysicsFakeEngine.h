#pragma once

// Fake natives of the physics components that hit records and collision reports ask: a collider's
// attached body and a component's transform. Shared by every fake test that reaches them, since a
// binding slot keeps the first native it resolves and the program must hold one fake per native (the
// transform goes through the shared fake engine's hook). Each fixture installs them in SetUp, after the
// fake engine's own SetUp, which also resets what they answer.

#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Physics/Collider.h"
#include "ScriptingAPI/Physics2D/Collider2D.h"
#include "ScriptingAPI/ScriptingApiFakeEngine.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace physicsfakes
{
using VantoEngine::Collider;
using VantoEngine::Collider2D;
using VantoEngine::Component;
using VantoEngine::Rigidbody;
using VantoEngine::Rigidbody2D;
using VantoEngine::Transform;

// What the fakes answer (the bodies' transform for either body, the colliders' for anything else) and
// what they were asked. A static object, so the handles in it are roots of the collector.
struct PhysicsFakeComponents
{
    Rigidbody* body = nullptr;     // every 3D collider's attached body
    Rigidbody2D* body2D = nullptr; // every 2D collider's attached body
    Transform* bodyTransform = nullptr;
    Transform* colliderTransform = nullptr;
    int attachedAsked = 0;
    Collider* attachedAskedOf = nullptr; // the 3D collider last asked for its body
    Component* transformAskedOf = nullptr;
};
inline PhysicsFakeComponents s_PhysicsFakeComponents;

inline Rigidbody* FakeColliderAttachedRigidbody(Collider* self)
{
    ++s_PhysicsFakeComponents.attachedAsked;
    s_PhysicsFakeComponents.attachedAskedOf = self;
    return s_PhysicsFakeComponents.body;
}
inline Rigidbody2D* FakeCollider2DAttachedRigidbody(Collider2D*)
{
    ++s_PhysicsFakeComponents.attachedAsked;
    return s_PhysicsFakeComponents.body2D;
}
inline Transform* FakeComponentTransform(Component* self)
{
    s_PhysicsFakeComponents.transformAskedOf = self;
    if (self == s_PhysicsFakeComponents.body || self == s_PhysicsFakeComponents.body2D)
        return s_PhysicsFakeComponents.bodyTransform;
    return s_PhysicsFakeComponents.colliderTransform;
}

inline void InstallPhysicsComponentFakes()
{
    scriptrt::AddInternalCall("VantoEngine.Collider::get_attachedRigidbody",
                              reinterpret_cast<void*>(&FakeColliderAttachedRigidbody));
    scriptrt::AddInternalCall("VantoEngine.Collider2D::get_attachedRigidbody",
                              reinterpret_cast<void*>(&FakeCollider2DAttachedRigidbody));
    s_PhysicsFakeComponents = PhysicsFakeComponents{};
    scriptingapifakes::s_FakeEngine.componentTransform = &FakeComponentTransform;
}
} // namespace physicsfakes
