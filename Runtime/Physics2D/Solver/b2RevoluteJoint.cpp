/*
 * Holds two bodies together at a shared anchor with accumulated impulses, optionally limiting and
 * driving their relative angle. PrepareVelocityConstraints must run first in a step: it caches
 * island indices, inverse masses and arms, builds the matrix, picks the limit state and applies
 * last step's impulses. SolveVelocityConstraints then refines those impulses by rewriting the
 * shared velocity array, and SolvePositionConstraints shifts centres and angles to take out the
 * remaining error. Both rely on the limit state and inverse masses cached earlier.
 */
#include "Runtime/Physics2D/Solver/b2RevoluteJoint.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Physics2D/Solver/b2PhysicsBody.h"
#include "Runtime/Physics2D/Solver/b2Tuning.h"

namespace
{
// Matrices are stored by column, so each row of the product mixes ex and ey: inverse columns (2,
// 0) and (0, 4) with b = (1, 1) give (2, 4).
b2Vector2 Solve22(const b2Matrix22& k, const b2Vector2& b)
{
    const b2Matrix22 inverse = k.GetInverse();
    return {inverse.ex.x * b.x + inverse.ey.x * b.y, inverse.ex.y * b.x + inverse.ey.y * b.y};
}
} // namespace

void b2RevoluteJointDef::Initialize(b2PhysicsBody* a, b2PhysicsBody* b, const b2Vector2& anchor)
{
    bodyA = a;
    bodyB = b;
    localAnchorA = b2InverseTransform(a->GetPose(), anchor);
    localAnchorB = b2InverseTransform(b->GetPose(), anchor);
    referenceAngle = b->GetAngle() - a->GetAngle();
}

b2RevoluteJoint::b2RevoluteJoint(const b2RevoluteJointDef& def)
    : b2Joint(def), m_LocalAnchorA(def.localAnchorA), m_LocalAnchorB(def.localAnchorB),
      m_ReferenceAngle(def.referenceAngle), m_EnableLimit(def.enableLimit), m_LowerAngle(def.lowerAngle),
      m_UpperAngle(def.upperAngle), m_EnableMotor(def.enableMotor), m_MotorSpeed(def.motorSpeed),
      m_MaxMotorTorque(def.maxMotorTorque)
{
}

b2Vector2 b2RevoluteJoint::GetAnchorA() const
{
    return b2Transform(m_BodyA->GetPose(), m_LocalAnchorA);
}

b2Vector2 b2RevoluteJoint::GetAnchorB() const
{
    return b2Transform(m_BodyB->GetPose(), m_LocalAnchorB);
}

b2Vector2 b2RevoluteJoint::GetReactionForce(float inverseDt) const
{
    return inverseDt * b2Vector2(m_Impulse.x, m_Impulse.y);
}

float b2RevoluteJoint::GetReactionTorque(float inverseDt) const
{
    // Only the limit's impulse counts here; what the motor applies is summed in m_MotorImpulse and
    // left out.
    return inverseDt * m_Impulse.z;
}

void b2RevoluteJoint::PrepareVelocityConstraints(const b2SolverState& state)
{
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
    b2Vector2 vA = state.velocities[m_IndexA].v;
    float wA = state.velocities[m_IndexA].w;
    b2Vector2 vB = state.velocities[m_IndexB].v;
    float wB = state.velocities[m_IndexB].w;

    // Arms run from the centre of mass, not the body origin, because the solver's positions and
    // velocities are those of the centres.
    m_RA = b2Rotate(b2Rotation(aA), m_LocalAnchorA - m_LocalCenterA);
    m_RB = b2Rotate(b2Rotation(aB), m_LocalAnchorB - m_LocalCenterB);
    const b2Vector2 rA = m_RA, rB = m_RB;
    const bool fixedRotation = iA + iB == 0.0f;

    // Symmetric matrix of how impulses change relative velocity: ex and ey are the anchor rows, ez
    // the angle. With inverse masses and inertias of 1, rA = (1, 0) and rB = (-1, 0), ex.x is 2,
    // ey.y is 4, ez.y is 0 and ez.z is 2.
    m_Mass.ex.x = mA + mB + rA.y * rA.y * iA + rB.y * rB.y * iB;
    m_Mass.ey.x = -rA.y * rA.x * iA - rB.y * rB.x * iB;
    m_Mass.ez.x = -rA.y * iA - rB.y * iB;
    m_Mass.ex.y = m_Mass.ey.x;
    m_Mass.ey.y = mA + mB + rA.x * rA.x * iA + rB.x * rB.x * iB;
    m_Mass.ez.y = rA.x * iA + rB.x * iB;
    m_Mass.ex.z = m_Mass.ez.x;
    m_Mass.ey.z = m_Mass.ez.y;
    m_Mass.ez.z = iA + iB;

    m_MotorMass = iA + iB;
    if (m_MotorMass > 0.0f)
        m_MotorMass = 1.0f / m_MotorMass;
    // Drops the stored impulse so that warm starting cannot replay a motor that is off or has
    // nothing to turn.
    if (!m_EnableMotor || fixedRotation)
        m_MotorImpulse = 0.0f;

    if (m_EnableLimit && !fixedRotation)
    {
        const float jointAngle = aB - aA - m_ReferenceAngle;
        // Limits closer than two slops act as one fixed angle that resists both ways, so the
        // stored z impulse may keep either sign.
        if (std::abs(m_UpperAngle - m_LowerAngle) < 2.0f * b2_angularSlop)
        {
            m_LimitState = b2_equalLimits;
        }
        else if (jointAngle <= m_LowerAngle)
        {
            // An impulse gathered in another state may push the wrong way at this limit, so it is
            // kept only if the joint was already here last step.
            if (m_LimitState != b2_atLowerLimit)
                m_Impulse.z = 0.0f;
            m_LimitState = b2_atLowerLimit;
        }
        else if (jointAngle >= m_UpperAngle)
        {
            if (m_LimitState != b2_atUpperLimit)
                m_Impulse.z = 0.0f;
            m_LimitState = b2_atUpperLimit;
        }
        else
        {
            m_LimitState = b2_inactiveLimit;
            m_Impulse.z = 0.0f;
        }
    }
    else
    {
        m_LimitState = b2_inactiveLimit;
    }

    if (state.step.warmStarting)
    {
        const float ratio = state.step.dtRatio;
        // Impulses scale with step length: if dtRatio is 0.5, a stored 4 starts this step as 2.
        // They are applied at once, so the iterations begin near last step's answer.
        m_Impulse = b2Vector3(m_Impulse.x * ratio, m_Impulse.y * ratio, m_Impulse.z * ratio);
        m_MotorImpulse *= ratio;
        const b2Vector2 P(m_Impulse.x, m_Impulse.y);
        vA -= mA * P;
        wA -= iA * (b2Cross(rA, P) + m_MotorImpulse + m_Impulse.z);
        vB += mB * P;
        wB += iB * (b2Cross(rB, P) + m_MotorImpulse + m_Impulse.z);
    }
    else
    {
        m_Impulse = b2Vector3();
        m_MotorImpulse = 0.0f;
    }
    state.velocities[m_IndexA].v = vA;
    state.velocities[m_IndexA].w = wA;
    state.velocities[m_IndexB].v = vB;
    state.velocities[m_IndexB].w = wB;
}

void b2RevoluteJoint::SolveVelocityConstraints(const b2SolverState& state)
{
    const float mA = m_InvMassA, mB = m_InvMassB, iA = m_InvIA, iB = m_InvIB;
    const b2Vector2 rA = m_RA, rB = m_RB;
    b2Vector2 vA = state.velocities[m_IndexA].v;
    float wA = state.velocities[m_IndexA].w;
    b2Vector2 vB = state.velocities[m_IndexB].v;
    float wB = state.velocities[m_IndexB].w;
    const bool fixedRotation = iA + iB == 0.0f;

    // The motor goes before the point rows so that the anchors have the last word; with equal
    // limits the angle is fixed and the motor is skipped.
    if (m_EnableMotor && m_LimitState != b2_equalLimits && !fixedRotation)
    {
        const float Cdot = wB - wA - m_MotorSpeed;
        float impulse = -m_MotorMass * Cdot;
        const float oldImpulse = m_MotorImpulse;
        const float maxImpulse = state.step.dt * m_MaxMotorTorque;
        // Clamps the running total, not the increment: with a maximum of 5, a total of 4 and an
        // increment of 3, the total becomes 5 and only 1 is applied.
        m_MotorImpulse = std::clamp(m_MotorImpulse + impulse, -maxImpulse, maxImpulse);
        impulse = m_MotorImpulse - oldImpulse;
        wA -= iA * impulse;
        wB += iB * impulse;
    }

    const b2Vector2 Cdot1 = vB + b2Cross(wB, rB) - vA - b2Cross(wA, rA);
    if (m_EnableLimit && m_LimitState != b2_inactiveLimit && !fixedRotation)
    {
        const float Cdot2 = wB - wA;
        const b2Vector3 solved = m_Mass.SolveFull3(b2Vector3(Cdot1.x, Cdot1.y, Cdot2));
        b2Vector3 impulse(-solved.x, -solved.y, -solved.z);
        const float newImpulse = m_Impulse.z + impulse.z;
        // The lower limit may only push the angle up (z ≥ 0) and the upper only down; equal limits
        // are not clamped.
        const bool clampLower = m_LimitState == b2_atLowerLimit && newImpulse < 0.0f;
        const bool clampUpper = m_LimitState == b2_atUpperLimit && newImpulse > 0.0f;
        if (clampLower || clampUpper)
        {
            // The limit would push the wrong way: solve the point rows alone with the limit let go.
            const b2Vector2 rhs = -1.0f * Cdot1 + m_Impulse.z * b2Vector2(m_Mass.ez.x, m_Mass.ez.y);
            const b2Vector2 reduced = m_Mass.SolveUpper2(rhs);
            // Takes back exactly what the limit has applied: a total of 0.2 with a solved -0.5
            // would fall to -0.3, so -0.2 is applied and the total ends at 0. The right side above
            // already counts the effect on the anchors.
            impulse = b2Vector3(reduced.x, reduced.y, -m_Impulse.z);
            m_Impulse = b2Vector3(m_Impulse.x + reduced.x, m_Impulse.y + reduced.y, 0.0f);
        }
        else
        {
            m_Impulse = b2Vector3(m_Impulse.x + impulse.x, m_Impulse.y + impulse.y, m_Impulse.z + impulse.z);
        }
        const b2Vector2 P(impulse.x, impulse.y);
        vA -= mA * P;
        wA -= iA * (b2Cross(rA, P) + impulse.z);
        vB += mB * P;
        wB += iB * (b2Cross(rB, P) + impulse.z);
    }
    else
    {
        const b2Vector2 impulse = m_Mass.SolveUpper2(-1.0f * Cdot1);
        m_Impulse.x += impulse.x;
        m_Impulse.y += impulse.y;
        vA -= mA * impulse;
        wA -= iA * b2Cross(rA, impulse);
        vB += mB * impulse;
        wB += iB * b2Cross(rB, impulse);
    }

    state.velocities[m_IndexA].v = vA;
    state.velocities[m_IndexA].w = wA;
    state.velocities[m_IndexB].v = vB;
    state.velocities[m_IndexB].w = wB;
}

// One correction pass on the positions themselves. Each error is measured before its own
// correction, so true means the pass found the joint within tolerance, not that it has just
// brought it there.
bool b2RevoluteJoint::SolvePositionConstraints(const b2SolverState& state)
{
    const float mA = m_InvMassA, mB = m_InvMassB, iA = m_InvIA, iB = m_InvIB;
    b2Vector2 cA = state.positions[m_IndexA].c;
    float aA = state.positions[m_IndexA].a;
    b2Vector2 cB = state.positions[m_IndexB].c;
    float aB = state.positions[m_IndexB].a;
    const float maxCorrection = b2GetTuning().maxAngularCorrection;

    float angularError = 0.0f;
    if (m_EnableLimit && m_LimitState != b2_inactiveLimit && iA + iB != 0.0f)
    {
        const float angle = aB - aA - m_ReferenceAngle;
        float limitImpulse = 0.0f;
        if (m_LimitState == b2_equalLimits)
        {
            const float C = std::clamp(angle - m_LowerAngle, -maxCorrection, maxCorrection);
            limitImpulse = -m_MotorMass * C;
            angularError = std::abs(C);
        }
        else if (m_LimitState == b2_atLowerLimit)
        {
            const float C = angle - m_LowerAngle;
            angularError = -C;
            // Corrects only down to one slop of overshoot: half a slop below the limit, C + slop
            // is positive and clamps to zero.
            limitImpulse = -m_MotorMass * std::clamp(C + b2_angularSlop, -maxCorrection, 0.0f);
        }
        else
        {
            const float C = angle - m_UpperAngle;
            // Inside the limit C is negative, so this error passes the test at the end.
            angularError = C;
            limitImpulse = -m_MotorMass * std::clamp(C - b2_angularSlop, 0.0f, maxCorrection);
        }
        aA -= iA * limitImpulse;
        aB += iB * limitImpulse;
    }

    const b2Vector2 rA = b2Rotate(b2Rotation(aA), m_LocalAnchorA - m_LocalCenterA);
    const b2Vector2 rB = b2Rotate(b2Rotation(aB), m_LocalAnchorB - m_LocalCenterB);
    const b2Vector2 C = cB + rB - cA - rA;
    const float positionError = C.Length();
    b2Matrix22 K;
    K.ex.x = mA + mB + iA * rA.y * rA.y + iB * rB.y * rB.y;
    K.ex.y = -iA * rA.x * rA.y - iB * rB.x * rB.y;
    K.ey.x = K.ex.y;
    K.ey.y = mA + mB + iA * rA.x * rA.x + iB * rB.x * rB.x;
    const b2Vector2 impulse = -1.0f * Solve22(K, C);
    cA -= mA * impulse;
    aA -= iA * b2Cross(rA, impulse);
    cB += mB * impulse;
    aB += iB * b2Cross(rB, impulse);

    state.positions[m_IndexA].c = cA;
    state.positions[m_IndexA].a = aA;
    state.positions[m_IndexB].c = cB;
    state.positions[m_IndexB].a = aB;
    return positionError <= b2_linearSlop && angularError <= b2_angularSlop;
}

void b2RevoluteJoint::Dump()
{
    DumpHead("b2RevoluteJointDef");
    DumpVector("localAnchorA", m_LocalAnchorA);
    DumpVector("localAnchorB", m_LocalAnchorB);
    DumpFloat("referenceAngle", m_ReferenceAngle);
    DumpBool("enableLimit", m_EnableLimit);
    DumpFloat("lowerAngle", m_LowerAngle);
    DumpFloat("upperAngle", m_UpperAngle);
    DumpBool("enableMotor", m_EnableMotor);
    DumpFloat("motorSpeed", m_MotorSpeed);
    DumpFloat("maxMotorTorque", m_MaxMotorTorque);
    DumpTail();
}
