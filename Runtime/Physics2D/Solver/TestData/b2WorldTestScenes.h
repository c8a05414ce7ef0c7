#pragma once

// Small scenes for the world tests: a ground box, boxes and circles, a joint that only links two bodies,
// and a listener that records what the world tells it.

#include <new>
#include <vector>

#include "Runtime/Physics2D/Solver/b2CircleShape.h"
#include "Runtime/Physics2D/Solver/b2Contact.h"
#include "Runtime/Physics2D/Solver/b2Joint.h"
#include "Runtime/Physics2D/Solver/b2PhysicsWorld.h"
#include "Runtime/Physics2D/Solver/b2PolygonShape.h"
#include "Runtime/Physics2D/Solver/b2WorldCallbacks.h"

constexpr float kSceneStep = 1.0f / 60.0f;

inline b2PolygonShape SceneBoxShape(float halfWidth, float halfHeight)
{
    const b2Vector2 points[4] = {
        {-halfWidth, -halfHeight}, {halfWidth, -halfHeight}, {halfWidth, halfHeight}, {-halfWidth, halfHeight}};
    b2PolygonShape box;
    box.Set(points, 4);
    return box;
}

struct SceneMaterial
{
    float density = 1.0f;
    float friction = 0.6f;
    float restitution = 0.0f;
    bool sensor = false;
};

inline b2PhysicsBody* SceneBody(b2PhysicsWorld& world, b2PhysicsBodyType type, b2Vector2 position, const b2Shape& shape,
                                const SceneMaterial& material = {})
{
    b2PhysicsBodyDef def;
    def.type = type;
    def.position = position;
    b2PhysicsBody* body = world.CreateBody(def);
    b2BodyShapeDef shapeDef;
    shapeDef.shape = &shape;
    shapeDef.density = material.density;
    shapeDef.friction = material.friction;
    shapeDef.restitution = material.restitution;
    shapeDef.sensor = material.sensor;
    body->CreateShape(shapeDef, true);
    return body;
}

inline b2PhysicsBody* SceneBox(b2PhysicsWorld& world, b2PhysicsBodyType type, b2Vector2 position, float halfWidth,
                               float halfHeight, const SceneMaterial& material = {})
{
    return SceneBody(world, type, position, SceneBoxShape(halfWidth, halfHeight), material);
}

inline b2PhysicsBody* SceneCircle(b2PhysicsWorld& world, b2PhysicsBodyType type, b2Vector2 position, float radius,
                                  const SceneMaterial& material = {})
{
    b2CircleShape circle;
    circle.m_Radius = radius;
    return SceneBody(world, type, position, circle, material);
}

// The ground: a static 100 × 1 box whose top is at y = 0.
inline b2PhysicsBody* SceneGround(b2PhysicsWorld& world, const SceneMaterial& material = {})
{
    return SceneBox(world, b2_staticBody, {0.0f, -0.5f}, 50.0f, 0.5f, material);
}

// A joint that holds nothing; it only links two bodies.
class SceneJoint final : public b2Joint
{
public:
    explicit SceneJoint(const b2JointDef& def) : b2Joint(def) {}
    int32_t GetAllocationSize() const override { return sizeof(SceneJoint); }
    void PrepareVelocityConstraints(const b2SolverState&) override {}
    void SolveVelocityConstraints(const b2SolverState&) override {}
    bool SolvePositionConstraints(const b2SolverState&) override { return true; }
};

inline b2Joint* Join(b2PhysicsWorld& world, b2PhysicsBody* a, b2PhysicsBody* b, bool collideConnected)
{
    b2JointDef def;
    def.bodyA = a;
    def.bodyB = b;
    def.collideConnected = collideConnected;
    return world.AddJoint(new (world.GetBlockAllocator()->Allocate(sizeof(SceneJoint))) SceneJoint(def));
}

struct RecordingListener final : b2ContactListener
{
    void BeginContact(b2Contact* contact) override { begun.push_back(contact); }
    void EndContact(b2Contact* contact) override { ended.push_back(contact); }
    void PreSolve(b2Contact*, const b2ContactManifold*) override { ++preSolves; }
    void PostSolve(b2Contact*, const b2ImpulseReport* impulse) override
    {
        lastImpulse = *impulse;
        ++postSolves;
    }

    std::vector<b2Contact*> begun;
    std::vector<b2Contact*> ended;
    int preSolves = 0;
    int postSolves = 0;
    b2ImpulseReport lastImpulse;
};

inline void StepScene(b2PhysicsWorld& world, int steps, int positionIterations = 3)
{
    for (int i = 0; i < steps; ++i)
        world.Step(kSceneStep, 8, positionIterations);
}
