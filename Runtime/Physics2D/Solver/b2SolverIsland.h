/*
 * Declares the island whose parallel arrays carry bodies, contacts and joints through a solve. The
 * caller fills it with Add, runs one of the solve methods, and can call Clear to use the same
 * buffers for another group.
 */
#pragma once

#include <cstdint>

#include "Runtime/Physics2D/Solver/b2StepInfo.h"

class b2Contact;
class b2ContactListener;
class b2Joint;
class b2PhysicsBody;
class b2ScratchAllocator;
struct b2VelocityConstraint;

// Bodies joined by touching contacts or joints, solved together and put to sleep together. Its arrays come
// from the world's stack allocator and go back in reverse order.
class b2SolverIsland
{
public:
    b2SolverIsland(int32_t bodyCapacity, int32_t contactCapacity, int32_t jointCapacity, b2ScratchAllocator* allocator,
                   b2ContactListener* listener);
    ~b2SolverIsland();
    // A copy would hold the same buffers and free them a second time.
    b2SolverIsland(const b2SolverIsland&) = delete;
    b2SolverIsland& operator=(const b2SolverIsland&) = delete;

    // Resets the counts only; the buffers stay allocated and old pointers are simply overwritten.
    void Clear()
    {
        m_BodyCount = 0;
        m_ContactCount = 0;
        m_JointCount = 0;
    }
    void Add(b2PhysicsBody* body);
    // Writes without a range check, so there must be room before the call.
    void Add(b2Contact* contact) { m_Contacts[m_ContactCount++] = contact; }
    void Add(b2Joint* joint) { m_Joints[m_JointCount++] = joint; }

    void Solve(b2StepProfile* profile, const b2StepInfo& step, const b2Vector2& gravity, bool allowSleep);
    void SolveTimeOfImpact(const b2StepInfo& subStep, int32_t toiIndexA, int32_t toiIndexB);
    void Report(const b2VelocityConstraint* constraints);

    int32_t GetBodyCount() const { return m_BodyCount; }
    int32_t GetContactCount() const { return m_ContactCount; }
    b2PhysicsBody* GetBody(int32_t index) const { return m_Bodies[index]; }
    // True as soon as either array is full, even if the other has room. Joints aren't considered,
    // so the joint capacity must cover all joints added between clears.
    bool IsFull() const { return m_BodyCount == m_BodyCapacity || m_ContactCount == m_ContactCapacity; }

private:
    void IntegratePositions(float h);

    b2ScratchAllocator* m_Allocator;
    b2ContactListener* m_Listener;
    b2PhysicsBody** m_Bodies;
    b2Contact** m_Contacts;
    b2Joint** m_Joints;
    // Indexed like m_Bodies; filled at the start of each solve, so stale before that.
    b2PositionEntry* m_Positions;
    b2VelocityEntry* m_Velocities;
    int32_t m_BodyCount = 0;
    int32_t m_JointCount = 0;
    int32_t m_ContactCount = 0;
    int32_t m_BodyCapacity;
    int32_t m_ContactCapacity;
};
