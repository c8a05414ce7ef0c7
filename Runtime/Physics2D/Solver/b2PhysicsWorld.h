#pragma once

#include <cstdint>

#include "Runtime/Physics2D/Solver/b2ContactTracker.h"
#include "Runtime/Physics2D/Solver/b2PhysicsBody.h"
#include "Runtime/Physics2D/Solver/b2PoolAllocator.h"
#include "Runtime/Physics2D/Solver/b2ScratchAllocator.h"
#include "Runtime/Physics2D/Solver/b2StepInfo.h"

class b2Joint;
class b2QueryCallback;
class b2QueryProxyCallback;
class b2RayCastCallback;
struct b2JointDef;

// Everything the 2D solver simulates: its allocators, the contact manager with the broad phase, the bodies
// and joints, gravity and the step's switches. Structural calls made while it steps are ignored (creation
// returns null). Main thread only.
class b2PhysicsWorld
{
public:
    enum Flags : uint32_t
    {
        kNewShapeFlag = 0x1,
        kLockedFlag = 0x2,
        kClearForcesFlag = 0x4,
    };

    explicit b2PhysicsWorld(const b2Vector2& gravity);
    // Frees every record at once; no callback runs.
    ~b2PhysicsWorld();
    b2PhysicsWorld(const b2PhysicsWorld&) = delete;
    b2PhysicsWorld& operator=(const b2PhysicsWorld&) = delete;

    // Not owned; null restores nothing, so pass the default instances to go back.
    void SetContactFilter(b2ContactFilter* filter) { m_ContactManager.m_ContactFilter = filter; }
    void SetContactListener(b2ContactListener* listener) { m_ContactManager.m_ContactListener = listener; }
    void SetGravity(const b2Vector2& gravity) { m_Gravity = gravity; }

    b2PhysicsBody* CreateBody(const b2PhysicsBodyDef& def);
    void DestroyBody(b2PhysicsBody* body);
    b2Joint* CreateJoint(const b2JointDef& def);
    // Links a joint made in this world's block allocator into the world and its two bodies.
    b2Joint* AddJoint(b2Joint* joint);
    void DestroyJoint(b2Joint* joint);

    void Step(float dt, int32_t velocityIterations, int32_t positionIterations);

    void QueryBounds(b2QueryCallback* callback, const b2Bounds& box) const;
    void QueryProxies(b2QueryProxyCallback* callback, const b2Bounds& box) const;
    void RayCast(b2RayCastCallback* callback, const b2Vector2& point1, const b2Vector2& point2) const;

    bool IsLocked() const { return (m_Flags & kLockedFlag) != 0; }
    const b2Vector2& GetGravity() const { return m_Gravity; }
    b2PhysicsBody* GetBodyList() const { return m_BodyList; }
    b2Joint* GetJointList() const { return m_JointList; }
    b2Contact* GetContactList() const { return m_ContactManager.m_ContactList; }
    int32_t GetBodyCount() const { return m_BodyCount; }
    int32_t GetJointCount() const { return m_JointCount; }
    int32_t GetContactCount() const { return m_ContactManager.m_ContactCount; }
    const b2StepProfile& GetProfile() const { return m_Profile; }
    b2ContactTracker& GetContactManager() { return m_ContactManager; }
    b2PoolAllocator* GetBlockAllocator() { return &m_BlockAllocator; }
    b2ScratchAllocator* GetStackAllocator() { return &m_StackAllocator; }

private:
    friend class b2BodyShape;
    friend class b2PhysicsBody;

    void Solve(const b2StepInfo& step);
    void SolveTimeOfImpact(const b2StepInfo& step);
    void RefilterContactsBetween(b2PhysicsBody* bodyA, b2PhysicsBody* bodyB);

    b2PoolAllocator m_BlockAllocator;
    b2ScratchAllocator m_StackAllocator;
    uint32_t m_Flags = kClearForcesFlag;
    b2ContactTracker m_ContactManager;
    b2PhysicsBody* m_BodyList = nullptr;
    b2Joint* m_JointList = nullptr;
    int32_t m_BodyCount = 0;
    int32_t m_JointCount = 0;
    b2Vector2 m_Gravity;
    bool m_AllowSleep = true;
    float m_InvDt0 = 0.0f;
    bool m_WarmStarting = true;
    bool m_ContinuousPhysics = true;
    bool m_SubStepping = false;
    bool m_StepComplete = true;
    b2StepProfile m_Profile;
};
