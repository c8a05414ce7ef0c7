/*
 * Solves a joint that pins two bodies at a point and holds their relative angle, rigidly when the
 * frequency is zero and as a damped spring on the angle when it is positive. Preparation caches
 * indices, inverse masses, levers and the effective mass, then replays last step's impulse; the
 * velocity pass iterates on those cached values and adds to the same accumulated impulse. The
 * position pass rebuilds its geometry from current positions and touches no velocities.
 * Preparation therefore has to run before either pass.
 */
#include "Runtime/Physics2D/Solver/b2WeldJoint.h"

#include <cmath>

#include "Runtime/Physics2D/Solver/b2PhysicsBody.h"

namespace
{
// Builds the symmetric matrix that turns an impulse (x, y, angular) into the change of relative
// anchor velocity and relative spin. With unit inverse masses and inertias, rA = (1, 0) and rB =
// (-1, 0), the diagonal is 2, 4, 2 and the rest is zero. An immovable body adds nothing, as its
// inverse mass and inertia are zero.
b2Matrix33 WeldMass(const b2Vector2& rA, const b2Vector2& rB, float mA, float mB, float iA, float iB)
{
    b2Matrix33 K;
    K.ex.x = mA + mB + rA.y * rA.y * iA + rB.y * rB.y * iB;
    K.ey.x = -rA.y * rA.x * iA - rB.y * rB.x * iB;
    K.ez.x = -rA.y * iA - rB.y * iB;
    K.ex.y = K.ey.x;
    K.ey.y = mA + mB + rA.x * rA.x * iA + rB.x * rB.x * iB;
    K.ez.y = rA.x * iA + rB.x * iB;
    K.ex.z = K.ez.x;
    K.ey.z = K.ez.y;
    K.ez.z = iA + iB;
    return K;
}

b2Vector3 Multiply(const b2Matrix33& m, const b2Vector3& v)
{
    return {m.ex.x * v.x + m.ey.x * v.y + m.ez.x * v.z, m.ex.y * v.x + m.ey.y * v.y + m.ez.y * v.z,
            m.ex.z * v.x + m.ey.z * v.y + m.ez.z * v.z};
}
} // namespace

void b2WeldJointDef::Initialize(b2PhysicsBody* a, b2PhysicsBody* b, const b2Vector2& anchor)
{
    bodyA = a;
    bodyB = b;
    localAnchorA = b2InverseTransform(a->GetPose(), anchor);
    localAnchorB = b2InverseTransform(b->GetPose(), anchor);
    referenceAngle = b->GetAngle() - a->GetAngle();
}

b2WeldJoint::b2WeldJoint(const b2WeldJointDef& def)
    : b2Joint(def), m_LocalAnchorA(def.localAnchorA), m_LocalAnchorB(def.localAnchorB),
      m_ReferenceAngle(def.referenceAngle), m_FrequencyHz(def.frequencyHz), m_DampingRatio(def.dampingRatio)
{
}

b2Vector2 b2WeldJoint::GetAnchorA() const
{
    return b2Transform(m_BodyA->GetPose(), m_LocalAnchorA);
}

b2Vector2 b2WeldJoint::GetAnchorB() const
{
    return b2Transform(m_BodyB->GetPose(), m_LocalAnchorB);
}

// The impulse is a total over one step, so multiplying by the inverse step gives force: an impulse
// of 2 at inverseDt 50 reads as 100.
b2Vector2 b2WeldJoint::GetReactionForce(float inverseDt) const
{
    return inverseDt * b2Vector2(m_Impulse.x, m_Impulse.y);
}

void b2WeldJoint::PrepareVelocityConstraints(const b2SolverState& state)
{
    // The indices address the arrays in the solver state, so both solve passes depend on these
    // being fetched first.
    m_IndexA = m_BodyA->m_IslandIndex;
    m_IndexB = m_BodyB->m_IslandIndex;
    m_LocalCenterA = m_BodyA->GetLocalCenter();
    m_LocalCenterB = m_BodyB->GetLocalCenter();
    m_InvMassA = m_BodyA->m_InvMass;
    m_InvMassB = m_BodyB->m_InvMass;
    m_InvIA = m_BodyA->m_InvI;
    m_InvIB = m_BodyB->m_InvI;
    const float mA = m_InvMassA, mB = m_InvMassB, iA = m_InvIA, iB = m_InvIB;
    const float aA = state.positions[m_IndexA].a;
    const float aB = state.positions[m_IndexB].a;

    // Levers run from the centre of mass, not the body origin, because impulses turn a body about
    // its centre.
    m_RA = b2Rotate(b2Rotation(aA), m_LocalAnchorA - m_LocalCenterA);
    m_RB = b2Rotate(b2Rotation(aB), m_LocalAnchorB - m_LocalCenterB);
    const b2Matrix33 K = WeldMass(m_RA, m_RB, mA, mB, iA, iB);
    if (m_FrequencyHz > 0.0f)
    {
        m_Mass = K.UpperInverse2();
        float invM = iA + iB;
        const float m = invM > 0.0f ? 1.0f / invM : 0.0f;
        // The difference is not wrapped: a body one full turn past the reference has an error of 2
        // pi and is unwound.
        const float C = aB - aA - m_ReferenceAngle;
        const float omega = 6.2831855f * m_FrequencyHz;
        const float damping = 2.0f * m * m_DampingRatio * omega;
        const float stiffness = m * omega * omega;
        const float h = state.step.dt;
        // Gamma softens the angular row and the bias pulls the angle back. With iA = iB = 1, m is
        // 0.5; at 1 Hz, no damping and h = 0.02, stiffness is about 19.7, gamma about 127, and an
        // error of 0.1 gives a bias of 5. The zero test covers two bodies that cannot rotate,
        // where m and hence gamma are zero.
        m_Gamma = h * (damping + h * stiffness);
        m_Gamma = m_Gamma != 0.0f ? 1.0f / m_Gamma : 0.0f;
        m_Bias = C * h * stiffness * m_Gamma;
        // Gamma joins the inverse mass only after the bias is formed, and the solve must use this
        // softened mass together with the gamma term.
        invM += m_Gamma;
        m_Mass.ez.z = invM != 0.0f ? 1.0f / invM : 0.0f;
    }
    else
    {
        // Without rotational inertia only the point rows can be solved.
        m_Mass = K.ez.z == 0.0f ? K.UpperInverse2() : K.SymmetricInverse3();
        m_Gamma = 0.0f;
        m_Bias = 0.0f;
    }

    if (state.step.warmStarting)
    {
        // Starting from the previous impulse lets few iterations suffice; the ratio rescales it
        // when the step length changes, so 2 at a ratio of 0.5 starts as 1.
        const float ratio = state.step.dtRatio;
        m_Impulse = b2Vector3(m_Impulse.x * ratio, m_Impulse.y * ratio, m_Impulse.z * ratio);
        const b2Vector2 P(m_Impulse.x, m_Impulse.y);
        state.velocities[m_IndexA].v -= mA * P;
        state.velocities[m_IndexA].w -= iA * (b2Cross(m_RA, P) + m_Impulse.z);
        state.velocities[m_IndexB].v += mB * P;
        state.velocities[m_IndexB].w += iB * (b2Cross(m_RB, P) + m_Impulse.z);
    }
    else
    {
        // The accumulator must be cleared, since the velocities have not received the old impulse.
        m_Impulse = b2Vector3();
    }
}

void b2WeldJoint::SolveVelocityConstraints(const b2SolverState& state)
{
    const float mA = m_InvMassA, mB = m_InvMassB, iA = m_InvIA, iB = m_InvIB;
    b2Vector2 vA = state.velocities[m_IndexA].v;
    float wA = state.velocities[m_IndexA].w;
    b2Vector2 vB = state.velocities[m_IndexB].v;
    float wB = state.velocities[m_IndexB].w;

    if (m_FrequencyHz > 0.0f)
    {
        const float Cdot2 = wB - wA;
        // The gamma term uses the impulse accumulated so far, so the spring yields in proportion
        // to its total load and repeated iterations converge instead of stiffening it.
        const float impulse2 = -m_Mass.ez.z * (Cdot2 + m_Bias + m_Gamma * m_Impulse.z);
        m_Impulse.z += impulse2;
        wA -= iA * impulse2;
        wB += iB * impulse2;
        // Measured after the angular impulse has changed wA and wB; solving the point last leaves
        // the anchors matched when the iteration ends.
        const b2Vector2 Cdot1 = vB + b2Cross(wB, m_RB) - vA - b2Cross(wA, m_RA);
        const b2Vector2 impulse1(-(m_Mass.ex.x * Cdot1.x + m_Mass.ey.x * Cdot1.y),
                                 -(m_Mass.ex.y * Cdot1.x + m_Mass.ey.y * Cdot1.y));
        m_Impulse.x += impulse1.x;
        m_Impulse.y += impulse1.y;
        vA -= mA * impulse1;
        wA -= iA * b2Cross(m_RA, impulse1);
        vB += mB * impulse1;
        wB += iB * b2Cross(m_RB, impulse1);
    }
    else
    {
        const b2Vector2 Cdot1 = vB + b2Cross(wB, m_RB) - vA - b2Cross(wA, m_RA);
        const float Cdot2 = wB - wA;
        // All three rows are solved together, because an impulse at the anchor also changes the
        // spin.
        const b2Vector3 solved = Multiply(m_Mass, b2Vector3(Cdot1.x, Cdot1.y, Cdot2));
        const b2Vector3 impulse(-solved.x, -solved.y, -solved.z);
        m_Impulse = b2Vector3(m_Impulse.x + impulse.x, m_Impulse.y + impulse.y, m_Impulse.z + impulse.z);
        const b2Vector2 P(impulse.x, impulse.y);
        vA -= mA * P;
        wA -= iA * (b2Cross(m_RA, P) + impulse.z);
        vB += mB * P;
        wB += iB * (b2Cross(m_RB, P) + impulse.z);
    }

    state.velocities[m_IndexA].v = vA;
    state.velocities[m_IndexA].w = wA;
    state.velocities[m_IndexB].v = vB;
    state.velocities[m_IndexB].w = wB;
}

bool b2WeldJoint::SolvePositionConstraints(const b2SolverState& state)
{
    const float mA = m_InvMassA, mB = m_InvMassB, iA = m_InvIA, iB = m_InvIB;
    b2Vector2 cA = state.positions[m_IndexA].c;
    float aA = state.positions[m_IndexA].a;
    b2Vector2 cB = state.positions[m_IndexB].c;
    float aB = state.positions[m_IndexB].a;

    // Levers and matrix are recomputed from the current angles, as earlier iterations and other
    // joints may have moved the bodies since preparation.
    const b2Vector2 rA = b2Rotate(b2Rotation(aA), m_LocalAnchorA - m_LocalCenterA);
    const b2Vector2 rB = b2Rotate(b2Rotation(aB), m_LocalAnchorB - m_LocalCenterB);
    const b2Matrix33 K = WeldMass(rA, rB, mA, mB, iA, iB);
    const b2Vector2 C1 = cB + rB - cA - rA;
    const float positionError = C1.Length();
    float angularError = 0.0f;
    b2Vector3 impulse;
    if (m_FrequencyHz > 0.0f)
    {
        const b2Vector2 P = K.SolveUpper2(C1);
        // A sprung angle is left to the velocity pass; correcting it here would make the spring
        // rigid. The angular error stays zero, so it cannot hold up convergence.
        impulse = b2Vector3(-P.x, -P.y, 0.0f);
    }
    else
    {
        const float C2 = aB - aA - m_ReferenceAngle;
        angularError = std::abs(C2);
        if (K.ez.z > 0.0f)
        {
            const b2Vector3 solved = K.SolveFull3(b2Vector3(C1.x, C1.y, C2));
            impulse = b2Vector3(-solved.x, -solved.y, -solved.z);
        }
        else
        {
            // With no rotational inertia on either body the third row is all zero and the full
            // matrix has no inverse, so only the anchors are corrected.
            const b2Vector2 P = K.SolveUpper2(C1);
            impulse = b2Vector3(-P.x, -P.y, 0.0f);
        }
    }
    const b2Vector2 P(impulse.x, impulse.y);
    cA -= mA * P;
    aA -= iA * (b2Cross(rA, P) + impulse.z);
    cB += mB * P;
    aB += iB * (b2Cross(rB, P) + impulse.z);

    state.positions[m_IndexA].c = cA;
    state.positions[m_IndexA].a = aA;
    state.positions[m_IndexB].c = cB;
    state.positions[m_IndexB].a = aB;
    // Both errors were taken before this correction, so success means the joint was already within
    // tolerance on entry.
    return positionError <= b2_linearSlop && angularError <= b2_angularSlop;
}

void b2WeldJoint::Dump()
{
    DumpHead("b2WeldJointDef");
    DumpVector("localAnchorA", m_LocalAnchorA);
    DumpVector("localAnchorB", m_LocalAnchorB);
    DumpFloat("referenceAngle", m_ReferenceAngle);
    DumpFloat("frequencyHz", m_FrequencyHz);
    DumpFloat("dampingRatio", m_DampingRatio);
    DumpTail();
}
