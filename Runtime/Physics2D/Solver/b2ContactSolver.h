#pragma once

#include <cstdint>

#include "Runtime/Physics2D/Solver/b2Collision.h"
#include "Runtime/Physics2D/Solver/b2StepInfo.h"

class b2Contact;
class b2ScratchAllocator;

struct b2ContactSolverSetup
{
    b2StepInfo step;
    b2Contact** contacts = nullptr;
    int32_t count = 0;
    b2PositionEntry* positions = nullptr;
    b2VelocityEntry* velocities = nullptr;
    b2ScratchAllocator* allocator = nullptr;
};

struct b2ConstraintPoint
{
    b2Vector2 rA;
    b2Vector2 rB;
    float normalImpulse;
    float tangentImpulse;
    float normalMass;
    float tangentMass;
    float velocityBias;
};

struct b2VelocityConstraint
{
    b2ConstraintPoint points[b2_maxManifoldPoints];
    b2Vector2 normal;
    b2Matrix22 normalMass;
    b2Matrix22 K;
    int32_t indexA;
    int32_t indexB;
    float invMassA, invMassB;
    float invIA, invIB;
    float friction;
    float restitution;
    float tangentSpeed;
    int32_t pointCount;
    int32_t contactIndex;
};

struct b2PositionConstraint
{
    b2Vector2 localPoints[b2_maxManifoldPoints];
    b2Vector2 localNormal;
    b2Vector2 localPoint;
    int32_t indexA;
    int32_t indexB;
    float invMassA, invMassB;
    b2Vector2 localCenterA, localCenterB;
    float invIA, invIB;
    b2ContactManifold::Type type;
    float radiusA, radiusB;
    int32_t pointCount;
};

// Sequential impulses over one island's touching contacts: warm-started normal and friction impulses, a
// block solve for two-point manifolds, restitution by a velocity bias and a capped position correction.
// Reads and writes body state only through the island's arrays.
class b2ContactConstraintSolver
{
public:
    explicit b2ContactConstraintSolver(const b2ContactSolverSetup& setup);
    ~b2ContactConstraintSolver();
    b2ContactConstraintSolver(const b2ContactConstraintSolver&) = delete;
    b2ContactConstraintSolver& operator=(const b2ContactConstraintSolver&) = delete;

    void PrepareVelocityConstraints();
    void WarmStart();
    void SolveVelocityConstraints();
    void StoreImpulses();
    // True when no point is deeper than three slops.
    bool SolvePositionConstraints();
    // Moves only the bodies at the two island indices; true when no point is deeper than 1.5 slops.
    bool SolveTimeOfImpactPositions(int32_t toiIndexA, int32_t toiIndexB);

    const b2VelocityConstraint* GetVelocityConstraints() const { return m_VelocityConstraints; }

private:
    bool SolvePositions(float baumgarte, float tolerance, int32_t toiIndexA, int32_t toiIndexB, bool allBodies);

    b2StepInfo m_Step;
    b2PositionEntry* m_Positions;
    b2VelocityEntry* m_Velocities;
    b2ScratchAllocator* m_Allocator;
    b2PositionConstraint* m_PositionConstraints;
    b2VelocityConstraint* m_VelocityConstraints;
    b2Contact** m_Contacts;
    int32_t m_Count;
};
