#pragma once

#include <cstdint>

#include "Runtime/Physics2D/Solver/b2StepInfo.h"

class b2Joint;
class b2PhysicsBody;
class b2PoolAllocator;

// One joint's entry in a body's joint list.
struct b2JointLink
{
    b2PhysicsBody* other = nullptr;
    b2Joint* joint = nullptr;
    b2JointLink* prev = nullptr;
    b2JointLink* next = nullptr;
};

enum b2JointType : int32_t
{
    b2_unknownJoint = 0,
    b2_revoluteJoint = 1,
    b2_prismaticJoint = 2,
    b2_distanceJoint = 3,
    b2_pulleyJoint = 4,
    b2_mouseJoint = 5,
    b2_gearJoint = 6,
    b2_wheelJoint = 7,
    b2_weldJoint = 8,
    b2_frictionJoint = 9,
    b2_ropeJoint = 10,
    b2_motorJoint = 11,
};

struct b2JointDef
{
    int32_t type = 0;
    b2PhysicsBody* bodyA = nullptr;
    b2PhysicsBody* bodyB = nullptr;
    bool collideConnected = false;
    void* userData = nullptr;
};

// The part of a joint the world and the islands handle: its links and its three solver operations. The
// joint kinds derive from it, each from a block of its own size in the world's block allocator.
class b2Joint
{
public:
    // The joint of the definition's kind, or null for a kind this build does not have.
    static b2Joint* Create(const b2JointDef& def, b2PoolAllocator* allocator);
    // Runs the destructor and gives the block back by the kind's size.
    static void Destroy(b2Joint* joint, b2PoolAllocator* allocator);

    virtual ~b2Joint() = default;
    virtual int32_t GetAllocationSize() const = 0;
    // World positions of the anchors on A and B.
    virtual b2Vector2 GetAnchorA() const { return {}; }
    virtual b2Vector2 GetAnchorB() const { return {}; }
    // The accumulated impulses of the last step times its inverse dt.
    virtual b2Vector2 GetReactionForce(float /*inverseDt*/) const { return {}; }
    virtual float GetReactionTorque(float /*inverseDt*/) const { return 0.0f; }
    // The definition as source text, one statement a line, through b2DumpText.
    virtual void Dump() {}
    virtual void PrepareVelocityConstraints(const b2SolverState& state) = 0;
    virtual void SolveVelocityConstraints(const b2SolverState& state) = 0;
    // True when the joint's position error is within tolerance.
    virtual bool SolvePositionConstraints(const b2SolverState& state) = 0;

    b2Joint* GetNext() const { return m_Next; }

    int32_t m_Type;
    b2Joint* m_Prev = nullptr;
    b2Joint* m_Next = nullptr;
    b2JointLink m_EdgeA;
    b2JointLink m_EdgeB;
    b2PhysicsBody* m_BodyA;
    b2PhysicsBody* m_BodyB;
    int32_t m_Index = 0; // printed by Dump
    bool m_IslandFlag = false;
    bool m_CollideConnected;
    void* m_UserData;

protected:
    explicit b2Joint(const b2JointDef& def)
        : m_Type(def.type), m_BodyA(def.bodyA), m_BodyB(def.bodyB), m_CollideConnected(def.collideConnected),
          m_UserData(def.userData)
    {
    }
    // The definition's head lines, then the kind's parameters, then the line that makes the joint.
    void DumpHead(const char* definitionName) const;
    static void DumpVector(const char* name, const b2Vector2& value);
    static void DumpFloat(const char* name, float value);
    static void DumpBool(const char* name, bool value);
    void DumpTail() const;
    b2Joint(const b2Joint&) = delete;
    b2Joint& operator=(const b2Joint&) = delete;
};
