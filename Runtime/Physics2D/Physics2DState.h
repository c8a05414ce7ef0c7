#pragma once

#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/Physics2D/CollisionListener2D.h"
#include "Runtime/Physics2D/Solver/b2WorldCallbacks.h"

class b2PhysicsBody;
class b2PhysicsWorld;
class IPhysics2D;

// The engine's contact filter: refuses pairs of which a collider is inactive or disabled, pairs between
// two non-dynamic bodies unless a kinematic one asks for full kinematic contacts or a shape is a trigger,
// pairs the layer matrix separates and pairs the manager ignores.
class ContactFilter2D final : public b2ContactFilter
{
public:
    bool ShouldCollide(b2BodyShape* shapeA, b2BodyShape* shapeB) override;
};

// The process's one 2D world with its static ground body, listener and filter. Made by the class start-up
// of the 2D physics settings, ended by their class shutdown. Main thread only.
class Physics2DState
{
public:
    // Makes the state and its world (gravity (0, -9.81)) and fills the two 2D frame-loop slots.
    static void Create();
    static void Destroy();
    // A world left with only the ground body, which holds nothing, is made again with the settings'
    // gravity, giving back what its allocators gathered.
    static void ResetWorldIfEmpty();

    void CreateWorld(const Vector2f& gravity);
    void DestroyWorld();

    IPhysics2D* manager = nullptr;
    b2PhysicsWorld* world = nullptr;
    b2PhysicsBody* groundBody = nullptr;
    CollisionListener2D collisionListener;
    ContactFilter2D contactFilter;
};

// Null outside Create .. Destroy.
Physics2DState* GetPhysics2DState();
b2PhysicsWorld* GetPhysics2DWorld();
b2PhysicsBody* GetGroundBody();
CollisionListener2D* GetCollisionListener2D();

// Fills the settings' hooks: class start-up and shutdown make and end the state, loaded settings reach
// the world. Run by the module's start-up registration.
void InstallPhysics2DSettingsHooks();
