/*
 * Turns the slide constraint into impulses on two bodies. PrepareVelocityConstraints caches
 * indices, masses, lever arms and the matrix, chooses the limit state and reapplies the previous
 * impulses. SolveVelocityConstraints works from those caches and accumulates into m_Impulse and
 * m_MotorImpulse, so it has to come later. SolvePositionConstraints rebuilds the geometry from the
 * current positions but still relies on the cached indices, local centers and inverse masses.
 */
#include "Runtime/Physics2D/Solver/b2PrismaticJoint.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Physics2D/Solver/b2PhysicsBody.h"
#include "Runtime/Physics2D/Solver/b2Tuning.h"

namespace
{
b2Vector2 NormalizedAxis(b2Vector2 axis)
{
    axis.Normalize(); // left as it is when shorter than the float epsilon
    return axis;
}

// The two locking rows (perpendicular slide, angle) and the axis row.
b2Matrix33 PrismaticMass(float mA, float mB, float iA, float iB, float s1, float s2, float a1, float a2)
{
    const float k11 = mA + mB + iA * s1 * s1 + iB * s2 * s2;
    const float k12 = iA * s1 + iB * s2;
    // No mass term here: the perpendicular and the axis are orthogonal, so their linear parts
    // cancel and only rotation couples these two rows.
    const float k13 = iA * s1 * a1 + iB * s2 * a2;
    float k22 = iA + iB;
    if (k22 == 0.0f)
        k22 = 1.0f; // both bodies without rotation: the angle row is satisfied anyway
    const float k23 = iA * a1 + iB * a2;
    const float k33 = mA + mB + iA * a1 * a1 + iB * a2 * a2;
    return b2Matrix33(b2Vector3(k11, k12, k13), b2Vector3(k12, k22, k23), b2Vector3(k13, k23, k33));
}
} // namespace

// The Y axis is the X axis turned a quarter turn counter-clockwise. It is built from
// m_LocalXAxisA, so that field must stay declared before m_LocalYAxisA.
b2PrismaticJoint::b2PrismaticJoint(const b2PrismaticJointDef& def)
    : b2Joint(def), m_LocalAnchorA(def.localAnchorA), m_LocalAnchorB(def.localAnchorB),
      m_LocalXAxisA(NormalizedAxis(def.localAxisA)), m_LocalYAxisA(-m_LocalXAxisA.y, m_LocalXAxisA.x),
      m_ReferenceAngle(def.referenceAngle), m_EnableLimit(def.enableLimit), m_LowerTranslation(def.lowerTranslation),
      m_UpperTranslation(def.upperTranslation), m_EnableMotor(def.enableMotor), m_MaxMotorForce(def.maxMotorForce),
      m_MotorSpeed(def.motorSpeed)
{
}

b2Vector2 b2PrismaticJoint::GetAnchorA() const
{
    return b2Transform(m_BodyA->GetPose(), m_LocalAnchorA);
}

b2Vector2 b2PrismaticJoint::GetAnchorB() const
{
    return b2Transform(m_BodyB->GetPose(), m_LocalAnchorB);
}

b2Vector2 b2PrismaticJoint::GetReactionForce(float inverseDt) const
{
    // Motor and limit both act along the axis, so their impulses add. The angle row, m_Impulse.y,
    // is a pure torque and is reported by GetReactionTorque.
    return inverseDt * (m_Impulse.x * m_Perp + (m_MotorImpulse + m_Impulse.z) * m_Axis);
}

void b2PrismaticJoint::PrepareVelocityConstraints(const b2SolverState& state)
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

    const b2Vector2 cA = state.positions[m_IndexA].c;
    const b2Vector2 cB = state.positions[m_IndexB].c;
    const b2Rotation qA(state.positions[m_IndexA].a);
    const b2Rotation qB(state.positions[m_IndexB].a);
    b2Vector2 vA = state.velocities[m_IndexA].v;
    float wA = state.velocities[m_IndexA].w;
    b2Vector2 vB = state.velocities[m_IndexB].v;
    float wB = state.velocities[m_IndexB].w;

    const b2Vector2 rA = b2Rotate(qA, m_LocalAnchorA - m_LocalCenterA);
    const b2Vector2 rB = b2Rotate(qB, m_LocalAnchorB - m_LocalCenterB);
    // From anchor A to anchor B in world space.
    const b2Vector2 d = (cB - cA) + rB - rA;

    m_Axis = b2Rotate(qA, m_LocalXAxisA);
    // The axis turns with A, so A's lever arm reaches from its center to B's anchor, not just to
    // its own. With rA = (1, 0), d = (2, 0) and an axis of (0, 1) the arm is 3, where rA alone
    // would give 1.
    m_A1 = b2Cross(d + rA, m_Axis);
    m_A2 = b2Cross(rB, m_Axis);
    m_MotorMass = mA + mB + iA * m_A1 * m_A1 + iB * m_A2 * m_A2;
    // The sum is zero when neither body can respond along the axis; the mass then stays zero and
    // the motor yields no impulse.
    if (m_MotorMass > 0.0f)
        m_MotorMass = 1.0f / m_MotorMass;
    m_Perp = b2Rotate(qA, m_LocalYAxisA);
    m_S1 = b2Cross(d + rA, m_Perp);
    m_S2 = b2Cross(rB, m_Perp);
    m_K = PrismaticMass(mA, mB, iA, iB, m_S1, m_S2, m_A1, m_A2);

    if (m_EnableLimit)
    {
        const float translation = b2Dot(m_Axis, d);
        // Limits this close together act as one lock: the axis row then works in both directions
        // and its impulse is not clamped.
        if (std::abs(m_UpperTranslation - m_LowerTranslation) < 2.0f * b2_linearSlop)
        {
            m_LimitState = b2_equalLimits;
        }
        else if (translation <= m_LowerTranslation)
        {
            // An impulse gathered in another state may have the wrong sign for this limit, so it
            // is dropped on entry. While the joint stays at the same limit it is kept for warm
            // starting.
            if (m_LimitState != b2_atLowerLimit)
                m_Impulse.z = 0.0f;
            m_LimitState = b2_atLowerLimit;
        }
        else if (translation >= m_UpperTranslation)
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
        m_Impulse.z = 0.0f;
    }
    // Cleared before warm starting, so a motor switched off does not push once more with its old
    // impulse.
    if (!m_EnableMotor)
        m_MotorImpulse = 0.0f;

    if (state.step.warmStarting)
    {
        // An impulse is force times time, so the stored ones are rescaled when the step length
        // changes: with a ratio of 0.5, an impulse of 4 starts as 2.
        const float ratio = state.step.dtRatio;
        m_Impulse = b2Vector3(m_Impulse.x * ratio, m_Impulse.y * ratio, m_Impulse.z * ratio);
        m_MotorImpulse *= ratio;
        const float axial = m_MotorImpulse + m_Impulse.z;
        const b2Vector2 P = m_Impulse.x * m_Perp + axial * m_Axis;
        // The angle impulse enters with arm 1, the others with their own lever arms; A receives
        // the opposite of what B receives.
        const float LA = m_Impulse.x * m_S1 + m_Impulse.y + axial * m_A1;
        const float LB = m_Impulse.x * m_S2 + m_Impulse.y + axial * m_A2;
        vA -= mA * P;
        wA -= iA * LA;
        vB += mB * P;
        wB += iB * LB;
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

// The motor goes first, so that the limit and locking rows see its effect on the velocities and
// can correct it in the same pass.
void b2PrismaticJoint::SolveVelocityConstraints(const b2SolverState& state)
{
    const float mA = m_InvMassA, mB = m_InvMassB, iA = m_InvIA, iB = m_InvIB;
    b2Vector2 vA = state.velocities[m_IndexA].v;
    float wA = state.velocities[m_IndexA].w;
    b2Vector2 vB = state.velocities[m_IndexB].v;
    float wB = state.velocities[m_IndexB].w;
    auto apply = [&](const b2Vector2& P, float LA, float LB)
    {
        vA -= mA * P;
        wA -= iA * LA;
        vB += mB * P;
        wB += iB * LB;
    };

    // Equal limits hold the axis still, and a motor would only work against them.
    if (m_EnableMotor && m_LimitState != b2_equalLimits)
    {
        const float Cdot = b2Dot(m_Axis, vB - vA) + m_A2 * wB - m_A1 * wA;
        float impulse = m_MotorMass * (m_MotorSpeed - Cdot);
        const float oldImpulse = m_MotorImpulse;
        const float maxImpulse = state.step.dt * m_MaxMotorForce;
        // The running total is clamped, not the increment, so later iterations can take back what
        // earlier ones gave. With a maximum of 2 and 1.5 already accumulated, a request for 1
        // leaves the total at 2 and applies 0.5.
        m_MotorImpulse = std::clamp(m_MotorImpulse + impulse, -maxImpulse, maxImpulse);
        impulse = m_MotorImpulse - oldImpulse;
        apply(impulse * m_Axis, impulse * m_A1, impulse * m_A2);
    }

    // Slide speed across the axis and relative spin, measured after the motor has changed the
    // velocities; both should be zero.
    const b2Vector2 Cdot1(b2Dot(m_Perp, vB - vA) + m_S2 * wB - m_S1 * wA, wB - wA);
    if (m_EnableLimit && m_LimitState != b2_inactiveLimit)
    {
        const float Cdot2 = b2Dot(m_Axis, vB - vA) + m_A2 * wB - m_A1 * wA;
        const b2Vector3 f1 = m_Impulse;
        // Locks and limit are solved together because they share the bodies' rotation; solving
        // them one by one would let each disturb the others.
        const b2Vector3 df = m_K.SolveFull3(b2Vector3(-Cdot1.x, -Cdot1.y, -Cdot2));
        m_Impulse = b2Vector3(m_Impulse.x + df.x, m_Impulse.y + df.y, m_Impulse.z + df.z);
        // A limit only pushes back into the range: the total is never negative at the lower limit
        // and never positive at the upper. A total of 0.5 with a change of -0.8 becomes 0, not
        // -0.3.
        if (m_LimitState == b2_atLowerLimit)
            m_Impulse.z = std::max(m_Impulse.z, 0.0f);
        else if (m_LimitState == b2_atUpperLimit)
            m_Impulse.z = std::min(m_Impulse.z, 0.0f);
        // The locking rows again, for the clamped limit impulse.
        const b2Vector2 b = -1.0f * Cdot1 - (m_Impulse.z - f1.z) * b2Vector2(m_K.ez.x, m_K.ez.y);
        // Adding the old values makes f2r the new total, not an increment; the difference from f1
        // is what gets applied.
        const b2Vector2 f2r = m_K.SolveUpper2(b) + b2Vector2(f1.x, f1.y);
        m_Impulse.x = f2r.x;
        m_Impulse.y = f2r.y;
        const b2Vector3 change(m_Impulse.x - f1.x, m_Impulse.y - f1.y, m_Impulse.z - f1.z);
        apply(change.x * m_Perp + change.z * m_Axis, change.x * m_S1 + change.y + change.z * m_A1,
              change.x * m_S2 + change.y + change.z * m_A2);
    }
    else
    {
        // With no limit acting, the upper two rows suffice. m_Impulse.z is already zero from the
        // preparation.
        const b2Vector2 df = m_K.SolveUpper2(-1.0f * Cdot1);
        m_Impulse.x += df.x;
        m_Impulse.y += df.y;
        apply(df.x * m_Perp, df.x * m_S1 + df.y, df.x * m_S2 + df.y);
    }

    state.velocities[m_IndexA].v = vA;
    state.velocities[m_IndexA].w = wA;
    state.velocities[m_IndexB].v = vB;
    state.velocities[m_IndexB].w = wB;
}

// Moves the bodies directly, without touching velocities or accumulated impulses. The result
// judges the error found on entry, before this call's correction, so true means that the joint was
// already within tolerance.
bool b2PrismaticJoint::SolvePositionConstraints(const b2SolverState& state)
{
    const float mA = m_InvMassA, mB = m_InvMassB, iA = m_InvIA, iB = m_InvIB;
    b2Vector2 cA = state.positions[m_IndexA].c;
    float aA = state.positions[m_IndexA].a;
    b2Vector2 cB = state.positions[m_IndexB].c;
    float aB = state.positions[m_IndexB].a;
    const b2Rotation qA(aA);
    const b2Rotation qB(aB);
    // Caps the axial correction of one call, so a deep limit violation is worked off over several
    // calls instead of in one jump.
    const float maxCorrection = b2GetTuning().maxLinearCorrection;

    const b2Vector2 rA = b2Rotate(qA, m_LocalAnchorA - m_LocalCenterA);
    const b2Vector2 rB = b2Rotate(qB, m_LocalAnchorB - m_LocalCenterB);
    const b2Vector2 d = cB + rB - cA - rA;
    const b2Vector2 axis = b2Rotate(qA, m_LocalXAxisA);
    const float a1 = b2Cross(d + rA, axis);
    const float a2 = b2Cross(rB, axis);
    const b2Vector2 perp = b2Rotate(qA, m_LocalYAxisA);
    const float s1 = b2Cross(d + rA, perp);
    const float s2 = b2Cross(rB, perp);

    // Offset across the axis and deviation from the reference angle.
    const b2Vector2 C1(b2Dot(perp, d), aB - aA - m_ReferenceAngle);
    float linearError = std::abs(C1.x);
    const float angularError = std::abs(C1.y);
    bool active = false;
    float C2 = 0.0f;
    if (m_EnableLimit)
    {
        const float translation = b2Dot(axis, d);
        if (std::abs(m_UpperTranslation - m_LowerTranslation) < 2.0f * b2_linearSlop)
        {
            C2 = std::clamp(translation, -maxCorrection, maxCorrection);
            linearError = std::max(linearError, std::abs(translation));
            active = true;
        }
        else if (translation <= m_LowerTranslation)
        {
            // One slop of violation is left uncorrected, so the joint rests against the limit
            // instead of flickering in and out of it. At three slops below the limit C2 is minus
            // two slops, while linearError still reports three.
            C2 = std::clamp(translation - m_LowerTranslation + b2_linearSlop, -maxCorrection, 0.0f);
            linearError = std::max(linearError, m_LowerTranslation - translation);
            active = true;
        }
        else if (translation >= m_UpperTranslation)
        {
            // The mirror of the lower limit: C2 is zero or positive here, which pushes B back down
            // the axis.
            C2 = std::clamp(translation - m_UpperTranslation - b2_linearSlop, 0.0f, maxCorrection);
            linearError = std::max(linearError, translation - m_UpperTranslation);
            active = true;
        }
    }

    const b2Matrix33 K = PrismaticMass(mA, mB, iA, iB, s1, s2, a1, a2);
    b2Vector3 impulse;
    if (active)
    {
        // Solved for the error and then negated, which equals solving for the negative error.
        const b2Vector3 solved = K.SolveFull3(b2Vector3(C1.x, C1.y, C2));
        impulse = b2Vector3(-solved.x, -solved.y, -solved.z);
    }
    else
    {
        const b2Vector2 solved = K.SolveUpper2(C1);
        // Zero along the axis leaves the slide free between the limits.
        impulse = b2Vector3(-solved.x, -solved.y, 0.0f);
    }
    const b2Vector2 P = impulse.x * perp + impulse.z * axis;
    const float LA = impulse.x * s1 + impulse.y + impulse.z * a1;
    const float LB = impulse.x * s2 + impulse.y + impulse.z * a2;
    cA -= mA * P;
    aA -= iA * LA;
    cB += mB * P;
    aB += iB * LB;

    state.positions[m_IndexA].c = cA;
    state.positions[m_IndexA].a = aA;
    state.positions[m_IndexB].c = cB;
    state.positions[m_IndexB].a = aB;
    return linearError <= b2_linearSlop && angularError <= b2_angularSlop;
}

void b2PrismaticJoint::Dump()
{
    DumpHead("b2PrismaticJointDef");
    DumpVector("localAnchorA", m_LocalAnchorA);
    DumpVector("localAnchorB", m_LocalAnchorB);
    // This is the normalized axis, which may differ in length from the one in the definition.
    DumpVector("localAxisA", m_LocalXAxisA);
    DumpFloat("referenceAngle", m_ReferenceAngle);
    DumpBool("enableLimit", m_EnableLimit);
    DumpFloat("lowerTranslation", m_LowerTranslation);
    DumpFloat("upperTranslation", m_UpperTranslation);
    DumpBool("enableMotor", m_EnableMotor);
    DumpFloat("motorSpeed", m_MotorSpeed);
    DumpFloat("maxMotorForce", m_MaxMotorForce);
    DumpTail();
}
