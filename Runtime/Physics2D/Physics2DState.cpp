/*
 * Holds the single 2D physics state, with its solver world, ground body, contact listener and
 * contact filter, and ties their life to hooks of the settings class. The settings' class
 * initialization creates the state and the world and enters the fixed step functions in the player
 * loop; the cleanup undoes this in reverse. Between the two, the filter decides which shapes may
 * touch, gravity changes are passed to the world, and an empty world is rebuilt when unused assets
 * are unloaded. Outside that span the accessors return null, so callers have to test for it.
 */
#include "Runtime/Physics2D/Physics2DState.h"

#include "Runtime/Core/Callbacks/EngineCallbacks.h"
#include "Runtime/Core/Interfaces/IPhysics2D.h"
#include "Runtime/Core/Interfaces/ModuleInterfaceSlots.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DMath.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Physics2D/Solver/b2PhysicsWorld.h"
#include "Runtime/Player/PlayerLoop.h"

namespace
{
// Owned here: set by Create and null again after Destroy.
Physics2DState* s_State = nullptr;

constexpr Vector2f kDefaultGravity(0.0f, -9.81f);

void Physics2DFixedStep()
{
    // The loop slot may be called with no manager present or while the world is not playing; the
    // step then does nothing.
    if (s_State != nullptr && s_State->manager != nullptr && IsWorldPlayingThisFrame())
        s_State->manager->FixedUpdate();
}

void Physics2DAfterFixedSteps()
{
    if (s_State != nullptr && s_State->manager != nullptr && IsWorldPlayingThisFrame())
        s_State->manager->Interpolate();
}

// Sleeping bodies would otherwise hang in the air until something touched them.
void ApplyGravity(const Vector2f& gravity)
{
    b2PhysicsWorld* world = GetPhysics2DWorld();
    if (world == nullptr)
        return;
    world->SetGravity(ToSolver(gravity));
    // Without gravity nothing pulls on a sleeping body, so waking the bodies would only cost time.
    if (gravity.x == 0.0f && gravity.y == 0.0f)
        return;
    // Only dynamic bodies with a gravity scale other than zero feel the change; the rest may sleep
    // on.
    for (b2PhysicsBody* body = world->GetBodyList(); body != nullptr; body = body->GetNext())
        if (body->GetType() == b2_dynamicBody && body->m_GravityScale != 0.0f)
            body->SetAwake(true);
}

const Rigidbody2D* RigidbodyOf(const b2BodyShape& shape)
{
    return static_cast<const Rigidbody2D*>(shape.GetBody()->m_UserData);
}

// True for a kinematic body whose component asks for contacts with bodies that are not dynamic. A
// body without a component counts as not asking.
bool UsesFullKinematicContacts(const b2BodyShape& shape)
{
    const Rigidbody2D* body = RigidbodyOf(shape);
    return shape.GetBody()->GetType() == b2_kinematicBody && body != nullptr && body->GetUseFullKinematicContacts();
}

// Out of range layers are the settings' to report; they collide.
bool LayersCollide(const Collider2D& a, const Collider2D& b)
{
    // Without settings every pair collides. The first collider's layer selects the matrix row, so
    // the order of a and b matters when the matrix is not symmetric.
    const Physics2DSettings* settings = GetPhysics2DSettingsPtr();
    return settings == nullptr ||
           !settings->GetIgnoreLayerCollision(static_cast<int32_t>(a.GetGameObject().GetLayer()),
                                              static_cast<int32_t>(b.GetGameObject().GetLayer()));
}

bool IsLive(const Collider2D* collider)
{
    return collider != nullptr && collider->GetGameObjectPtr() != nullptr && collider->GetGameObject().IsActive() &&
           collider->GetEnabled();
}
} // namespace

bool ContactFilter2D::ShouldCollide(b2BodyShape* shapeA, b2BodyShape* shapeB)
{
    const auto* a = static_cast<const Collider2D*>(shapeA->m_UserData);
    const auto* b = static_cast<const Collider2D*>(shapeB->m_UserData);
    if (!IsLive(a) || !IsLive(b))
        return false;
    // A pair with no dynamic body gets no contact unless one side uses full kinematic contacts or
    // is a sensor. A static wall and a plain kinematic platform are refused here; with the option
    // set on the platform the pair goes on to the layer test.
    if (shapeA->GetBody()->GetType() != b2_dynamicBody && shapeB->GetBody()->GetType() != b2_dynamicBody &&
        !UsesFullKinematicContacts(*shapeA) && !UsesFullKinematicContacts(*shapeB) && !shapeA->IsSensor() &&
        !shapeB->IsSensor())
        return false;
    // Colliders here have no effectors, so the layer matrix always decides.
    if (!LayersCollide(*a, *b))
        return false;
    const Physics2DManager* manager = GetPhysics2DManager();
    return manager == nullptr || !manager->IsCollisionIgnored(a, b);
}

// A second call while the state exists does nothing, so the callback is not registered twice.
void Physics2DState::Create()
{
    if (s_State != nullptr)
        return;
    s_State = VANTO_NEW(Physics2DState, kMemPhysics)();
    s_State->manager = GetIPhysics2D();
    s_State->CreateWorld(kDefaultGravity);
    PlayerLoopSlots& slots = GetPlayerLoopSlots();
    slots.frame[kPhysics2DFixedStep] = &Physics2DFixedStep;
    slots.frame[kPhysics2DAfterFixedSteps] = &Physics2DAfterFixedSteps;
    GetEngineCallbacks().unusedAssetsUnloaded.Register(&Physics2DState::ResetWorldIfEmpty);
}

void Physics2DState::Destroy()
{
    if (s_State == nullptr)
        return;
    GetEngineCallbacks().unusedAssetsUnloaded.Unregister(&Physics2DState::ResetWorldIfEmpty);
    PlayerLoopSlots& slots = GetPlayerLoopSlots();
    // A slot is emptied only if it still holds this module's function, so one that was since given
    // to something else is kept.
    if (slots.frame[kPhysics2DFixedStep] == &Physics2DFixedStep)
        slots.frame[kPhysics2DFixedStep] = nullptr;
    if (slots.frame[kPhysics2DAfterFixedSteps] == &Physics2DAfterFixedSteps)
        slots.frame[kPhysics2DAfterFixedSteps] = nullptr;
    // s_State is cleared last, so the accessors still answer while components let go of their
    // bodies and shapes.
    s_State->DestroyWorld();
    s_State->manager = nullptr;
    VantoDelete(s_State, kMemPhysics);
    s_State = nullptr;
}

void Physics2DState::CreateWorld(const Vector2f& gravity)
{
    world = new b2PhysicsWorld(ToSolver(gravity));
    // The world keeps pointers to these two members, so the state has to outlive the world.
    world->SetContactListener(&collisionListener);
    world->SetContactFilter(&contactFilter);
    b2PhysicsBodyDef ground;
    ground.type = b2_staticBody;
    ground.allowSleep = true;
    ground.awake = false;
    ground.active = true;
    ground.gravityScale = 1.0f;
    // The ground body counts as one of the world's bodies, which ResetWorldIfEmpty allows for.
    groundBody = world->CreateBody(ground);
}

void Physics2DState::DestroyWorld()
{
    if (world == nullptr)
        return;
    // Components still holding bodies and shapes (the world ending before its scene) let go of them first.
    for (b2PhysicsBody* body = world->GetBodyList(); body != nullptr; body = body->GetNext())
    {
        // The loops step on from the same shape and body after these calls, so ForgetShapes and
        // ForgetBody must not destroy them.
        for (b2BodyShape* shape = body->GetShapeList(); shape != nullptr; shape = shape->GetNext())
            if (shape->m_UserData != nullptr)
                static_cast<Collider2D*>(shape->m_UserData)->ForgetShapes();
        if (body->m_UserData != nullptr)
            static_cast<Rigidbody2D*>(body->m_UserData)->ForgetBody();
    }
    world->DestroyBody(groundBody);
    delete world;
    world = nullptr;
    groundBody = nullptr;
}

void Physics2DState::ResetWorldIfEmpty()
{
    Physics2DState* state = s_State;
    if (state == nullptr || state->world == nullptr)
        return;
    const b2PhysicsWorld& world = *state->world;
    // One body is the ground itself, so a count of 1 is still empty. Shapes or joints attached to
    // the ground are looked for separately below.
    if (world.GetBodyCount() > 1 || world.GetJointCount() != 0)
        return;
    if (state->groundBody->GetShapeList() != nullptr || state->groundBody->GetJointList() != nullptr)
        return;
    const Physics2DSettings* settings = GetPhysics2DSettingsPtr();
    state->DestroyWorld();
    // The new world starts without the gravity applied to the old one, so it is taken from the
    // settings again.
    state->CreateWorld(settings != nullptr ? settings->GetValues().gravity : kDefaultGravity);
}

Physics2DState* GetPhysics2DState()
{
    return s_State;
}

b2PhysicsWorld* GetPhysics2DWorld()
{
    return s_State != nullptr ? s_State->world : nullptr;
}

b2PhysicsBody* GetGroundBody()
{
    return s_State != nullptr ? s_State->groundBody : nullptr;
}

CollisionListener2D* GetCollisionListener2D()
{
    return s_State != nullptr ? &s_State->collisionListener : nullptr;
}

// Has to run before the settings class is initialized, or the state is not created by it. The
// other hooks are left as they are.
void InstallPhysics2DSettingsHooks()
{
    Physics2DSettingsHooks& hooks = GetPhysics2DSettingsHooks();
    hooks.initializeClass = &Physics2DState::Create;
    hooks.cleanupClass = &Physics2DState::Destroy;
    hooks.applyGravity = &ApplyGravity;
}
