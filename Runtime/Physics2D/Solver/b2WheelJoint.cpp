/*
 * Solves a joint that lets one body slide along an axis carried by the other, through up to three
 * rows: a spring along the axis, a motor on the relative spin and a rigid row across the axis.
 * Preparation turns the axes into world space, caches levers and effective masses, and applies the
 * stored impulses to the velocities. Each velocity iteration then adds to those impulses, while
 * the position pass corrects only the drift across the axis. Both passes read values cached by
 * preparation, so it must run first.
 */
#include "Runtime/Physics2D/Solver/b2WheelJoint.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Physics2D/Solver/b2PhysicsBody.h"

void b2WheelJointDef::Initialize(b2PhysicsBody* a, b2PhysicsBody* b, const b2Vector2& anchor, const b2Vector2& axis)
{
    bodyA = a;
    bodyB = b;
    localAnchorA = b2InverseTransform(a->GetPose(), anchor);
    localAnchorB = b2InverseTransform(b->GetPose(), anchor);
    // An axis is a direction, so only the rotation is undone; the body's position must not enter.
    localAxisA = b2InverseRotate(a->GetPose().q, axis);
}

// The second axis is the first turned a quarter turn counterclockwise: (1, 0) gives (0, 1). Both
// share one length, so a unit axis is needed for the row errors to be true distances.
b2WheelJoint::b2WheelJoint(const b2WheelJointDef& def)
    : b2Joint(def), m_LocalAnchorA(def.localAnchorA), m_LocalAnchorB(def.localAnchorB), m_LocalXAxisA(def.localAxisA),
      m_LocalYAxisA(-def.localAxisA.y, def.localAxisA.x), m_EnableMotor(def.enableMotor),
      m_MaxMotorTorque(def.maxMotorTorque), m_MotorSpeed(def.motorSpeed), m_FrequencyHz(def.frequencyHz),
      m_DampingRatio(def.dampingRatio)
{
}

b2Vector2 b2WheelJoint::GetAnchorA() const
{
    return b2Transform(m_BodyA->GetPose(), m_LocalAnchorA);
}

b2Vector2 b2WheelJoint::GetAnchorB() const
{
    return b2Transform(m_BodyB->GetPose(), m_LocalAnchorB);
}

// Uses the world axes from the latest preparation. The motor adds no linear force and is reported
// as torque instead.
b2Vector2 b2WheelJoint::GetReactionForce(float inverseDt) const
{
    return inverseDt * (m_Impulse * m_Ay + m_SpringImpulse * m_Ax);
}

float b2WheelJoint::GetReactionTorque(float inverseDt) const
{
    return inverseDt * m_MotorImpulse;
}

void b2WheelJoint::PrepareVelocityConstraints(const b2SolverState& state)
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
    b2Vector2 vA = state.velocities[m_IndexA].v;
    float wA = state.velocities[m_IndexA].w;
    b2Vector2 vB = state.velocities[m_IndexB].v;
    float wB = state.velocities[m_IndexB].w;
    const b2Rotation qA(state.positions[m_IndexA].a);
    const b2Rotation qB(state.positions[m_IndexB].a);

    const b2Vector2 rA = b2Rotate(qA, m_LocalAnchorA - m_LocalCenterA);
    const b2Vector2 rB = b2Rotate(qB, m_LocalAnchorB - m_LocalCenterB);
    const b2Vector2 d = cB + rB - cA - rA;

    m_Ay = b2Rotate(qA, m_LocalYAxisA);
    // Here d + rA reaches from A's centre to B's anchor, not to A's own: the line is fixed in A,
    // so the force across it acts where B currently sits.
    m_SAy = b2Cross(d + rA, m_Ay);
    m_SBy = b2Cross(rB, m_Ay);
    m_Mass = mA + mB + iA * m_SAy * m_SAy + iB * m_SBy * m_SBy;
    // The guard leaves zero in place when neither body can respond, and the row then yields no
    // impulse.
    if (m_Mass > 0.0f)
        m_Mass = 1.0f / m_Mass;

    m_SpringMass = 0.0f;
    m_Bias = 0.0f;
    m_Gamma = 0.0f;
    if (m_FrequencyHz > 0.0f)
    {
        // This axis is refreshed only for a spring. Without one its old value does no harm,
        // because the spring impulse is set to zero and cancels it in every sum.
        m_Ax = b2Rotate(qA, m_LocalXAxisA);
        m_SAx = b2Cross(d + rA, m_Ax);
        m_SBx = b2Cross(rB, m_Ax);
        const float invMass = mA + mB + iA * m_SAx * m_SAx + iB * m_SBx * m_SBx;
        if (invMass > 0.0f)
        {
            m_SpringMass = 1.0f / invMass;
            const float C = b2Dot(d, m_Ax);
            const float omega = 6.2831855f * m_FrequencyHz;
            const float damping = 2.0f * m_SpringMass * m_DampingRatio * omega;
            const float stiffness = m_SpringMass * omega * omega;
            const float h = state.step.dt;
            // With invMass 1, 1 Hz, damping ratio 0.7 and h = 0.02, damping is about 8.8 and
            // stiffness 39.5, so gamma is about 5.2. A stretch of 0.1 then gives a bias near 0.41,
            // and the softened mass below becomes about 0.16.
            m_Gamma = h * (damping + h * stiffness);
            if (m_Gamma > 0.0f)
                m_Gamma = 1.0f / m_Gamma;
            m_Bias = C * h * stiffness * m_Gamma;
            // The plain mass had to stay in use until here, as damping and stiffness are scaled
            // from it.
            if (invMass + m_Gamma > 0.0f)
                m_SpringMass = 1.0f / (invMass + m_Gamma);
        }
    }
    else
    {
        m_SpringImpulse = 0.0f;
    }

    if (m_EnableMotor)
    {
        // The motor acts on spin alone, so linear mass has no part in its effective mass.
        m_MotorMass = iA + iB;
        if (m_MotorMass > 0.0f)
            m_MotorMass = 1.0f / m_MotorMass;
    }
    else
    {
        m_MotorMass = 0.0f;
        m_MotorImpulse = 0.0f;
    }

    // Without a spring or a motor the point-to-line row starts from nothing every step.
    if (state.step.warmStarting && (m_FrequencyHz > 0.0f || m_EnableMotor))
    {
        m_Impulse *= state.step.dtRatio;
        m_SpringImpulse *= state.step.dtRatio;
        m_MotorImpulse *= state.step.dtRatio;
        // The stored impulses are applied as one combined push, with opposite signs on the two
        // bodies, so total momentum is unchanged.
        const b2Vector2 P = m_Impulse * m_Ay + m_SpringImpulse * m_Ax;
        const float LA = m_Impulse * m_SAy + m_SpringImpulse * m_SAx + m_MotorImpulse;
        const float LB = m_Impulse * m_SBy + m_SpringImpulse * m_SBx + m_MotorImpulse;
        vA -= mA * P;
        wA -= iA * LA;
        vB += mB * P;
        wB += iB * LB;
    }
    else
    {
        m_Impulse = 0.0f;
        m_SpringImpulse = 0.0f;
        m_MotorImpulse = 0.0f;
    }
    state.velocities[m_IndexA].v = vA;
    state.velocities[m_IndexA].w = wA;
    state.velocities[m_IndexB].v = vB;
    state.velocities[m_IndexB].w = wB;
}

void b2WheelJoint::SolveVelocityConstraints(const b2SolverState& state)
{
    const float mA = m_InvMassA, mB = m_InvMassB, iA = m_InvIA, iB = m_InvIB;
    b2Vector2 vA = state.velocities[m_IndexA].v;
    float wA = state.velocities[m_IndexA].w;
    b2Vector2 vB = state.velocities[m_IndexB].v;
    float wB = state.velocities[m_IndexB].w;

    if (m_FrequencyHz > 0.0f)
    {
        const float Cdot = b2Dot(m_Ax, vB - vA) + m_SBx * wB - m_SAx * wA;
        // Bias drives the stretch back towards zero, and gamma times the accumulated impulse makes
        // the row give way under load.
        const float impulse = -m_SpringMass * (Cdot + m_Bias + m_Gamma * m_SpringImpulse);
        m_SpringImpulse += impulse;
        const b2Vector2 P = impulse * m_Ax;
        vA -= mA * P;
        wA -= iA * impulse * m_SAx;
        vB += mB * P;
        wB += iB * impulse * m_SBx;
    }

    if (m_EnableMotor)
    {
        // The motor drives B's spin relative to A towards the set speed, so a positive speed turns
        // B counterclockwise against A.
        const float Cdot = wB - wA - m_MotorSpeed;
        float impulse = -m_MotorMass * Cdot;
        const float oldImpulse = m_MotorImpulse;
        const float maxImpulse = state.step.dt * m_MaxMotorTorque;
        // The running total is clamped, not the single increment, so an iteration can take back
        // what an earlier one gave. With a limit of 1, a total of 0.9 and a wanted 0.3, the total
        // stops at 1 and only 0.1 is applied.
        m_MotorImpulse = std::clamp(m_MotorImpulse + impulse, -maxImpulse, maxImpulse);
        impulse = m_MotorImpulse - oldImpulse;
        wA -= iA * impulse;
        wB += iB * impulse;
    }

    {
        // This rigid row comes last, so the spring and motor cannot leave any motion across the
        // axis behind at the end of an iteration.
        const float Cdot = b2Dot(m_Ay, vB - vA) + m_SBy * wB - m_SAy * wA;
        const float impulse = -m_Mass * Cdot;
        m_Impulse += impulse;
        const b2Vector2 P = impulse * m_Ay;
        vA -= mA * P;
        wA -= iA * impulse * m_SAy;
        vB += mB * P;
        wB += iB * impulse * m_SBy;
    }

    state.velocities[m_IndexA].v = vA;
    state.velocities[m_IndexA].w = wA;
    state.velocities[m_IndexB].v = vB;
    state.velocities[m_IndexB].w = wB;
}

// Moves the bodies to bring B's anchor back onto the line; distance along the axis is the spring's
// business and is left alone.
bool b2WheelJoint::SolvePositionConstraints(const b2SolverState& state)
{
    const float mA = m_InvMassA, mB = m_InvMassB, iA = m_InvIA, iB = m_InvIB;
    b2Vector2 cA = state.positions[m_IndexA].c;
    float aA = state.positions[m_IndexA].a;
    b2Vector2 cB = state.positions[m_IndexB].c;
    float aB = state.positions[m_IndexB].a;
    const b2Rotation qA(aA);
    const b2Rotation qB(aB);

    const b2Vector2 rA = b2Rotate(qA, m_LocalAnchorA - m_LocalCenterA);
    const b2Vector2 rB = b2Rotate(qB, m_LocalAnchorB - m_LocalCenterB);
    const b2Vector2 d = cB - cA + rB - rA;
    const b2Vector2 ay = b2Rotate(qA, m_LocalYAxisA);
    const float C = b2Dot(d, ay);
    // The effective mass uses the cross terms of the velocity pass; the move uses fresh ones.
    const float k = mA + mB + iA * m_SAy * m_SAy + iB * m_SBy * m_SBy;
    // With unit inverse masses and no lever terms k is 2, so an error of 0.1 gives -0.05 and each
    // body covers half the gap. If neither can move, k is zero and so is the impulse.
    const float impulse = k != 0.0f ? -C / k : 0.0f;
    const b2Vector2 P = impulse * ay;
    cA -= mA * P;
    aA -= iA * impulse * b2Cross(d + rA, ay);
    cB += mB * P;
    aB += iB * impulse * b2Cross(rB, ay);

    state.positions[m_IndexA].c = cA;
    state.positions[m_IndexA].a = aA;
    state.positions[m_IndexB].c = cB;
    state.positions[m_IndexB].a = aB;
    // The error predates this move, so a joint just corrected from outside the tolerance still
    // reports false and needs another pass to confirm.
    return std::abs(C) <= b2_linearSlop;
}

void b2WheelJoint::Dump()
{
    // Only the definition's settings are written; accumulated impulses and cached solver values
    // are left out.
    DumpHead("b2WheelJointDef");
    DumpVector("localAnchorA", m_LocalAnchorA);
    DumpVector("localAnchorB", m_LocalAnchorB);
    DumpVector("localAxisA", m_LocalXAxisA);
    DumpBool("enableMotor", m_EnableMotor);
    DumpFloat("motorSpeed", m_MotorSpeed);
    DumpFloat("maxMotorTorque", m_MaxMotorTorque);
    DumpFloat("frequencyHz", m_FrequencyHz);
    DumpFloat("dampingRatio", m_DampingRatio);
    DumpTail();
}
