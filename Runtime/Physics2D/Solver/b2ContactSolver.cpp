/*
 * Turns an island's contacts into velocity and position constraints and solves them one after
 * another, so each contact sees the corrections of those before it. The constructor copies what
 * both solves need out of the contacts and bodies. The velocity path then runs
 * PrepareVelocityConstraints, WarmStart, repeated SolveVelocityConstraints and finally
 * StoreImpulses, which puts the totals back in the manifolds for a later solver to start from. The
 * position path needs just the constructor and works on the position array, leaving velocities
 * alone. The caller's two arrays are the shared state, indexed by each body's island index.
 */
#include "Runtime/Physics2D/Solver/b2ContactSolver.h"

#include <algorithm>

#include "Runtime/Physics2D/Solver/b2Contact.h"
#include "Runtime/Physics2D/Solver/b2PhysicsBody.h"
#include "Runtime/Physics2D/Solver/b2ScratchAllocator.h"
#include "Runtime/Physics2D/Solver/b2Tuning.h"

namespace
{
// Position entries hold the centre of mass, while shapes are posed by the body origin, so the
// rotated local centre is subtracted. With angle 0, c (1, 2) and localCenter (0.5, 0), the origin
// is (0.5, 2).
b2Pose PoseOf(const b2PositionEntry& entry, const b2Vector2& localCenter)
{
    b2Pose xf;
    xf.q.Set(entry.a);
    xf.p = entry.c - b2Rotate(xf.q, localCenter);
    return xf;
}

// ex and ey are the matrix columns, so ex.y is the lower left element.
b2Vector2 Multiply(const b2Matrix22& m, const b2Vector2& v)
{
    return {m.ex.x * v.x + m.ey.x * v.y, m.ex.y * v.x + m.ey.y * v.y};
}

// World-space normal, point and gap of one contact point, rebuilt from local data at the poses the
// position solve has reached so far. The normal points from A to B, and a negative separation
// means overlap.
struct PositionSolverManifold
{
    b2Vector2 normal;
    b2Vector2 point;
    float separation = 0.0f;

    // A face of the shape posed at `face` against the clip point of the shape posed at `incident`.
    void InitializeFace(const b2PositionConstraint& pc, const b2Pose& face, const b2Pose& incident, int32_t index)
    {
        normal = b2Rotate(face.q, pc.localNormal);
        const b2Vector2 plane = b2Transform(face, pc.localPoint);
        const b2Vector2 clip = b2Transform(incident, pc.localPoints[index]);
        separation = b2Dot(clip - plane, normal) - pc.radiusA - pc.radiusB;
        point = clip;
    }

    void Initialize(const b2PositionConstraint& pc, const b2Pose& xfA, const b2Pose& xfB, int32_t index)
    {
        switch (pc.type)
        {
        case b2ContactManifold::kCircles:
        {
            // localPoint and localPoints[0] are the two circle centres. Centres 0.95 apart with
            // radii of 0.5 give a separation of 0.95 - 1 = -0.05.
            const b2Vector2 pointA = b2Transform(xfA, pc.localPoint);
            const b2Vector2 pointB = b2Transform(xfB, pc.localPoints[0]);
            normal = pointB - pointA;
            normal.Normalize();
            point = 0.5f * (pointA + pointB);
            separation = b2Dot(pointB - pointA, normal) - pc.radiusA - pc.radiusB;
            break;
        }
        case b2ContactManifold::kFaceA:
            InitializeFace(pc, xfA, xfB, index);
            break;
        case b2ContactManifold::kFaceB:
            InitializeFace(pc, xfB, xfA, index);
            // Flipped after the separation was measured along B's own outward normal, so the depth
            // keeps its sign and only the push direction changes.
            normal = -normal; // A to B
            break;
        }
    }
};
} // namespace

// The bodies' island indices must already match the position and velocity arrays, since they are
// copied here and used unchecked later. The arrays come as raw memory with no constructors run, so
// a field added to either constraint has to be assigned before it is read. vc.normal is left to
// PrepareVelocityConstraints, which is why that must come before WarmStart and the velocity solve.
b2ContactConstraintSolver::b2ContactConstraintSolver(const b2ContactSolverSetup& setup)
    : m_Step(setup.step), m_Positions(setup.positions), m_Velocities(setup.velocities), m_Allocator(setup.allocator),
      m_Contacts(setup.contacts), m_Count(setup.count)
{
    m_PositionConstraints =
        static_cast<b2PositionConstraint*>(m_Allocator->Allocate(int32_t(m_Count * sizeof(b2PositionConstraint))));
    m_VelocityConstraints =
        static_cast<b2VelocityConstraint*>(m_Allocator->Allocate(int32_t(m_Count * sizeof(b2VelocityConstraint))));

    for (int32_t i = 0; i < m_Count; ++i)
    {
        const b2Contact* contact = m_Contacts[i];
        const b2PhysicsBody* bodyA = contact->m_ShapeA->m_Body;
        const b2PhysicsBody* bodyB = contact->m_ShapeB->m_Body;
        const b2ContactManifold& manifold = contact->m_Manifold;

        b2VelocityConstraint& vc = m_VelocityConstraints[i];
        vc.friction = contact->m_Friction;
        vc.restitution = contact->m_Restitution;
        vc.tangentSpeed = contact->m_TangentSpeed;
        vc.indexA = bodyA->m_IslandIndex;
        vc.indexB = bodyB->m_IslandIndex;
        vc.invMassA = bodyA->m_InvMass;
        vc.invMassB = bodyB->m_InvMass;
        vc.invIA = bodyA->m_InvI;
        vc.invIB = bodyB->m_InvI;
        vc.contactIndex = i;
        vc.pointCount = manifold.pointCount;
        vc.K = b2Matrix22({0.0f, 0.0f}, {0.0f, 0.0f});
        vc.normalMass = vc.K;

        b2PositionConstraint& pc = m_PositionConstraints[i];
        pc.indexA = vc.indexA;
        pc.indexB = vc.indexB;
        pc.invMassA = vc.invMassA;
        pc.invMassB = vc.invMassB;
        pc.localCenterA = bodyA->m_Sweep.localCenter;
        pc.localCenterB = bodyB->m_Sweep.localCenter;
        pc.invIA = vc.invIA;
        pc.invIB = vc.invIB;
        pc.localNormal = manifold.localNormal;
        pc.localPoint = manifold.localPoint;
        // Kept apart from vc.pointCount: PrepareVelocityConstraints may cut that to 1, while the
        // position solve still corrects both points.
        pc.pointCount = manifold.pointCount;
        pc.radiusA = manifold.radiusA;
        pc.radiusB = manifold.radiusB;
        pc.type = manifold.type;

        for (int32_t j = 0; j < manifold.pointCount; ++j)
        {
            const b2ManifoldEntry& mp = manifold.points[j];
            b2ConstraintPoint& cp = vc.points[j];
            // An impulse is force times time, so last step's value is rescaled to the new step
            // length: with dtRatio 0.5, a stored 4 starts as 2. Without warm starting the totals
            // begin at zero, which also makes WarmStart change nothing.
            cp.normalImpulse = m_Step.warmStarting ? m_Step.dtRatio * mp.normalImpulse : 0.0f;
            cp.tangentImpulse = m_Step.warmStarting ? m_Step.dtRatio * mp.tangentImpulse : 0.0f;
            cp.rA = {};
            cp.rB = {};
            cp.normalMass = 0.0f;
            cp.tangentMass = 0.0f;
            cp.velocityBias = 0.0f;
            pc.localPoints[j] = mp.localPoint;
        }
    }
}

b2ContactConstraintSolver::~b2ContactConstraintSolver()
{
    // Freed in the reverse of the order in which the constructor allocated them; keep the two
    // orders mirrored when adding an array.
    m_Allocator->Free(m_VelocityConstraints);
    m_Allocator->Free(m_PositionConstraints);
}

// Computes the world normal, lever arms, effective masses and restitution targets from the arrays
// as they are now. Call it before WarmStart: the approach speed behind the bounce is read here,
// and warm impulses would already have altered it.
void b2ContactConstraintSolver::PrepareVelocityConstraints()
{
    const float velocityThreshold = b2GetTuning().velocityThreshold;
    for (int32_t i = 0; i < m_Count; ++i)
    {
        b2VelocityConstraint& vc = m_VelocityConstraints[i];
        const b2PositionConstraint& pc = m_PositionConstraints[i];
        const b2ContactManifold& manifold = m_Contacts[vc.contactIndex]->m_Manifold;

        const float mA = vc.invMassA, mB = vc.invMassB, iA = vc.invIA, iB = vc.invIB;
        const b2PositionEntry& posA = m_Positions[vc.indexA];
        const b2PositionEntry& posB = m_Positions[vc.indexB];
        const b2VelocityEntry& velA = m_Velocities[vc.indexA];
        const b2VelocityEntry& velB = m_Velocities[vc.indexB];

        const b2Pose xfA = PoseOf(posA, pc.localCenterA);
        const b2Pose xfB = PoseOf(posB, pc.localCenterB);
        b2WorldContactManifold worldManifold;
        worldManifold.Initialize(manifold, xfA, pc.radiusA, xfB, pc.radiusB);
        vc.normal = worldManifold.normal;
        // WarmStart and SolveVelocityConstraints rebuild the tangent with this same expression.
        // All three must agree, or a stored tangent impulse would act in the opposite direction.
        const b2Vector2 tangent = b2Cross(vc.normal, 1.0f);

        for (int32_t j = 0; j < vc.pointCount; ++j)
        {
            b2ConstraintPoint& cp = vc.points[j];
            cp.rA = worldManifold.points[j] - posA.c;
            cp.rB = worldManifold.points[j] - posB.c;

            const float rnA = b2Cross(cp.rA, vc.normal);
            const float rnB = b2Cross(cp.rB, vc.normal);
            // Velocity change along the normal per unit of impulse; its inverse is the effective
            // mass. With A immovable, mB 1, iB 6 and rnB 0.5, kNormal is 1 + 6 * 0.25 = 2.5 and
            // normalMass 0.4. If neither body can move or turn it is 0, and the mass stays 0
            // instead of dividing by zero.
            const float kNormal = mA + mB + iA * rnA * rnA + iB * rnB * rnB;
            cp.normalMass = kNormal > 0.0f ? 1.0f / kNormal : 0.0f;

            const float rtA = b2Cross(cp.rA, tangent);
            const float rtB = b2Cross(cp.rB, tangent);
            const float kTangent = mA + mB + iA * rtA * rtA + iB * rtB * rtB;
            cp.tangentMass = kTangent > 0.0f ? 1.0f / kTangent : 0.0f;

            cp.velocityBias = 0.0f;
            // Negative when the bodies approach. Past the threshold the solve aims for a
            // separating speed instead of zero: restitution 0.5 and vRel -4 give a bias of 2.
            // Slower impacts keep a bias of 0, so they come to rest.
            const float vRel = b2Dot(vc.normal, velB.v + b2Cross(velB.w, cp.rB) - velA.v - b2Cross(velA.w, cp.rA));
            if (vRel < -velocityThreshold)
                cp.velocityBias = -vc.restitution * vRel;
        }

        if (vc.pointCount == 2)
        {
            const b2ConstraintPoint& cp1 = vc.points[0];
            const b2ConstraintPoint& cp2 = vc.points[1];
            const float rn1A = b2Cross(cp1.rA, vc.normal);
            const float rn1B = b2Cross(cp1.rB, vc.normal);
            const float rn2A = b2Cross(cp2.rA, vc.normal);
            const float rn2B = b2Cross(cp2.rB, vc.normal);
            // K maps the two normal impulses to the two normal velocities. Lever arms of 0.5 and
            // -0.5 with mB 1 and iB 6 give k11 = k22 = 2.5 and k12 = 1 - 1.5 = -0.5.
            const float k11 = mA + mB + iA * rn1A * rn1A + iB * rn1B * rn1B;
            const float k22 = mA + mB + iA * rn2A * rn2A + iB * rn2B * rn2B;
            const float k12 = mA + mB + iA * rn1A * rn2A + iB * rn1B * rn2B;
            // The bracket is the determinant. In the example above it is 6.25 - 0.25 = 6, compared
            // with k11 squared, 6.25. As the points merge, k12 nears k11 and the determinant nears
            // 0, so the inverse would magnify rounding errors.
            if (k11 * k11 < b2_maxConditionNumber * (k11 * k22 - k12 * k12))
            {
                vc.K = b2Matrix22({k11, k12}, {k12, k22});
                vc.normalMass = vc.K.GetInverse();
            }
            else
            {
                // Nearly redundant points: solve only the first this step.
                vc.pointCount = 1;
            }
        }
    }
}

// Applies the starting impulses to the velocities, equal and opposite on the two bodies.
// SolveVelocityConstraints treats the stored totals as already applied, so skipping this with
// nonzero totals would leave velocities and impulses out of step.
void b2ContactConstraintSolver::WarmStart()
{
    for (int32_t i = 0; i < m_Count; ++i)
    {
        const b2VelocityConstraint& vc = m_VelocityConstraints[i];
        b2VelocityEntry& velA = m_Velocities[vc.indexA];
        b2VelocityEntry& velB = m_Velocities[vc.indexB];
        const b2Vector2 tangent = b2Cross(vc.normal, 1.0f);
        for (int32_t j = 0; j < vc.pointCount; ++j)
        {
            const b2ConstraintPoint& cp = vc.points[j];
            const b2Vector2 P = cp.normalImpulse * vc.normal + cp.tangentImpulse * tangent;
            velA.w -= vc.invIA * b2Cross(cp.rA, P);
            velA.v -= vc.invMassA * P;
            velB.w += vc.invIB * b2Cross(cp.rB, P);
            velB.v += vc.invMassB * P;
        }
    }
}

// One iteration over the contacts; repeated calls refine the result. The impulses in each point
// are running totals, and the limits apply to the total while just the difference is applied to
// the bodies.
void b2ContactConstraintSolver::SolveVelocityConstraints()
{
    for (int32_t i = 0; i < m_Count; ++i)
    {
        b2VelocityConstraint& vc = m_VelocityConstraints[i];
        const float mA = vc.invMassA, mB = vc.invMassB, iA = vc.invIA, iB = vc.invIB;
        b2Vector2 vA = m_Velocities[vc.indexA].v;
        float wA = m_Velocities[vc.indexA].w;
        b2Vector2 vB = m_Velocities[vc.indexB].v;
        float wB = m_Velocities[vc.indexB].w;
        const b2Vector2 normal = vc.normal;
        const b2Vector2 tangent = b2Cross(normal, 1.0f);

        // Friction first, bounded by the normal impulse it rides on.
        for (int32_t j = 0; j < vc.pointCount; ++j)
        {
            b2ConstraintPoint& cp = vc.points[j];
            const b2Vector2 dv = vB + b2Cross(wB, cp.rB) - vA - b2Cross(wA, cp.rA);
            const float vt = b2Dot(dv, tangent) - vc.tangentSpeed;
            const float lambda = -cp.tangentMass * vt;
            // Uses the normal total reached so far, so a point whose normal impulse is still 0
            // gets no friction in this pass. With friction 0.5 and normal impulse 4 the limit is
            // 2: a total of 1.5 plus a lambda of 1 is clamped to 2, and 0.5 is applied.
            const float maxFriction = vc.friction * cp.normalImpulse;
            const float newImpulse = std::clamp(cp.tangentImpulse + lambda, -maxFriction, maxFriction);
            const b2Vector2 P = (newImpulse - cp.tangentImpulse) * tangent;
            cp.tangentImpulse = newImpulse;
            vA -= mA * P;
            wA -= iA * b2Cross(cp.rA, P);
            vB += mB * P;
            wB += iB * b2Cross(cp.rB, P);
        }

        if (vc.pointCount == 1)
        {
            b2ConstraintPoint& cp = vc.points[0];
            const b2Vector2 dv = vB + b2Cross(wB, cp.rB) - vA - b2Cross(wA, cp.rA);
            const float vn = b2Dot(dv, normal);
            const float lambda = -cp.normalMass * (vn - cp.velocityBias);
            // Clamping the total rather than lambda lets a later pass take back an earlier push.
            // From a total of 3, a lambda of -1 leaves 2, and a lambda of -5 stops at 0 and
            // applies -3, so the contact never pulls.
            const float newImpulse = std::max(cp.normalImpulse + lambda, 0.0f);
            const b2Vector2 P = (newImpulse - cp.normalImpulse) * normal;
            cp.normalImpulse = newImpulse;
            vA -= mA * P;
            wA -= iA * b2Cross(cp.rA, P);
            vB += mB * P;
            wB += iB * b2Cross(cp.rB, P);
        }
        else if (vc.pointCount == 2)
        {
            // The two normal impulses as one linear complementarity problem, by trying its four cases.
            b2ConstraintPoint& cp1 = vc.points[0];
            b2ConstraintPoint& cp2 = vc.points[1];
            const b2Vector2 a(cp1.normalImpulse, cp2.normalImpulse);

            const b2Vector2 dv1 = vB + b2Cross(wB, cp1.rB) - vA - b2Cross(wA, cp1.rA);
            const b2Vector2 dv2 = vB + b2Cross(wB, cp2.rB) - vA - b2Cross(wA, cp2.rA);
            // Solves for new totals x, not increments. Removing K * a takes out the share of the
            // old totals, so K * x + b is the normal velocity error after the solve. A valid x has
            // no negative impulse, no negative error, and at each point at least one of the two at
            // zero.
            b2Vector2 b(b2Dot(dv1, normal) - cp1.velocityBias, b2Dot(dv2, normal) - cp2.velocityBias);
            b -= Multiply(vc.K, a);

            b2Vector2 x;
            bool solved = false;
            // Both points press: K * x + b = 0. With the K above and b (-1, -1), x is (0.5, 0.5).
            x = -Multiply(vc.normalMass, b);
            if (x.x >= 0.0f && x.y >= 0.0f)
                solved = true;
            if (!solved)
            {
                // Only the first point presses, and the second must not be approaching. For b (-1,
                // 3) the first case gives a negative x.y; here x.x = 0.4 * 1 = 0.4 and the second
                // error is -0.5 * 0.4 + 3 = 2.8, so it is accepted.
                x = {-cp1.normalMass * b.x, 0.0f};
                solved = x.x >= 0.0f && vc.K.ex.y * x.x + b.y >= 0.0f;
            }
            if (!solved)
            {
                // The mirror case, with the second point pressing and the first free.
                x = {0.0f, -cp2.normalMass * b.y};
                solved = x.y >= 0.0f && vc.K.ey.x * x.y + b.x >= 0.0f;
            }
            if (!solved)
            {
                // Neither point presses, which holds when both are already separating fast enough
                // without any impulse.
                x = {0.0f, 0.0f};
                solved = b.x >= 0.0f && b.y >= 0.0f;
            }
            // If no case passes, velocities and totals both stay as they were, so they still
            // agree.
            if (solved)
            {
                const b2Vector2 d = x - a;
                const b2Vector2 P1 = d.x * normal;
                const b2Vector2 P2 = d.y * normal;
                vA -= mA * (P1 + P2);
                wA -= iA * (b2Cross(cp1.rA, P1) + b2Cross(cp2.rA, P2));
                vB += mB * (P1 + P2);
                wB += iB * (b2Cross(cp1.rB, P1) + b2Cross(cp2.rB, P2));
                cp1.normalImpulse = x.x;
                cp2.normalImpulse = x.y;
            }
        }

        m_Velocities[vc.indexA].v = vA;
        m_Velocities[vc.indexA].w = wA;
        m_Velocities[vc.indexB].v = vB;
        m_Velocities[vc.indexB].w = wB;
    }
}

// Writes the totals into the manifolds, where the next solver's constructor reads them for warm
// starting. The loop uses the reduced vc.pointCount, so a point dropped as redundant keeps the
// impulse its manifold already had.
void b2ContactConstraintSolver::StoreImpulses()
{
    for (int32_t i = 0; i < m_Count; ++i)
    {
        const b2VelocityConstraint& vc = m_VelocityConstraints[i];
        b2ContactManifold& manifold = m_Contacts[vc.contactIndex]->m_Manifold;
        for (int32_t j = 0; j < vc.pointCount; ++j)
        {
            manifold.points[j].normalImpulse = vc.points[j].normalImpulse;
            manifold.points[j].tangentImpulse = vc.points[j].tangentImpulse;
        }
    }
}

// One pass of pushing overlapping points apart. The result judges the depths met during the pass,
// each before its own push, so a pass that fixes a deep overlap still returns false and the next
// one confirms it. With no contacts the minimum stays 0, which meets the negative tolerances used
// here.
bool b2ContactConstraintSolver::SolvePositions(float baumgarte, float tolerance, int32_t toiIndexA, int32_t toiIndexB,
                                               bool allBodies)
{
    const float maxLinearCorrection = b2GetTuning().maxLinearCorrection;
    float minSeparation = 0.0f;
    for (int32_t i = 0; i < m_Count; ++i)
    {
        const b2PositionConstraint& pc = m_PositionConstraints[i];
        const int32_t indexA = pc.indexA;
        const int32_t indexB = pc.indexB;
        // A body that may not move gets zero inverse mass and inertia, so it acts as an immovable
        // wall in the same formulas.
        const bool movesA = allBodies || indexA == toiIndexA || indexA == toiIndexB;
        const bool movesB = allBodies || indexB == toiIndexA || indexB == toiIndexB;
        const float mA = movesA ? pc.invMassA : 0.0f;
        const float iA = movesA ? pc.invIA : 0.0f;
        const float mB = movesB ? pc.invMassB : 0.0f;
        const float iB = movesB ? pc.invIB : 0.0f;

        b2Vector2 cA = m_Positions[indexA].c;
        float aA = m_Positions[indexA].a;
        b2Vector2 cB = m_Positions[indexB].c;
        float aB = m_Positions[indexB].a;

        for (int32_t j = 0; j < pc.pointCount; ++j)
        {
            // Rebuilt for each point, because the push at the first point has already moved the
            // bodies.
            const b2Pose xfA = PoseOf({cA, aA}, pc.localCenterA);
            const b2Pose xfB = PoseOf({cB, aB}, pc.localCenterB);
            PositionSolverManifold psm;
            psm.Initialize(pc, xfA, xfB, j);
            const b2Vector2 normal = psm.normal;
            const b2Vector2 rA = psm.point - cA;
            const b2Vector2 rB = psm.point - cB;
            minSeparation = std::min(minSeparation, psm.separation);

            // Within the slop nothing is pushed, so resting contacts do not jitter.
            const float C = std::clamp(baumgarte * (psm.separation + b2_linearSlop), -maxLinearCorrection, 0.0f);
            const float rnA = b2Cross(rA, normal);
            const float rnB = b2Cross(rB, normal);
            const float K = mA + mB + iA * rnA * rnA + iB * rnB * rnB;
            // K is 0 when neither body may move; the pair is then left alone but still counts
            // towards the minimum separation.
            const float impulse = K > 0.0f ? -C / K : 0.0f;
            const b2Vector2 P = impulse * normal;
            cA -= mA * P;
            aA -= iA * b2Cross(rA, P);
            cB += mB * P;
            aB += iB * b2Cross(rB, P);
        }

        m_Positions[indexA].c = cA;
        m_Positions[indexA].a = aA;
        m_Positions[indexB].c = cB;
        m_Positions[indexB].a = aB;
    }
    return minSeparation >= tolerance;
}

bool b2ContactConstraintSolver::SolvePositionConstraints()
{
    // The two -1 indices are never decisive, since allBodies already lets both bodies move.
    return SolvePositions(b2GetTuning().baumgarte, -b2_threeSlops, -1, -1, true);
}

bool b2ContactConstraintSolver::SolveTimeOfImpactPositions(int32_t toiIndexA, int32_t toiIndexB)
{
    return SolvePositions(b2GetTuning().toiBaumgarte, -b2_oneAndHalfSlops, toiIndexA, toiIndexB, false);
}
