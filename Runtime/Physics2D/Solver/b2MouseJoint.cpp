/*
 * Solves a soft spring that pulls one point of body B to a world target.
 * PrepareVelocityConstraints turns frequency and damping ratio into a softness and a bias for the
 * step, then reapplies or clears the stored impulse. SolveVelocityConstraints works on those
 * cached values, so it must come after it. Both exchange velocities with the solver through B's
 * island index.
 */
#include "Runtime/Physics2D/Solver/b2MouseJoint.h"

#include <algorithm>

#include "Runtime/Physics2D/Solver/b2Memory.h"
#include "Runtime/Physics2D/Solver/b2PhysicsBody.h"

b2MouseJoint::b2MouseJoint(const b2MouseJointDef& def)
    : b2Joint(def), m_Target(def.target), m_LocalAnchorB(def.localAnchorB), m_MaxForce(def.maxForce),
      m_FrequencyHz(def.frequencyHz), m_DampingRatio(def.dampingRatio)
{
}

b2Vector2 b2MouseJoint::GetAnchorB() const
{
    return b2Transform(m_BodyB->GetPose(), m_LocalAnchorB);
}

void b2MouseJoint::PrepareVelocityConstraints(const b2SolverState& state)
{
    m_IndexB = m_BodyB->m_IslandIndex;
    m_InvMassB = m_BodyB->m_InvMass;
    m_InvIB = m_BodyB->m_InvI;
    const float mB = m_InvMassB, iB = m_InvIB;
    const b2Vector2 cB = state.positions[m_IndexB].c;
    const b2Rotation qB(state.positions[m_IndexB].a);
    b2Vector2 vB = state.velocities[m_IndexB].v;
    float wB = state.velocities[m_IndexB].w;

    const float mass = m_BodyB->GetMass();
    // The floor keeps the spring from vanishing at frequency 0; 5 Hz gives about 31.4 radians per
    // second.
    const float omega = 6.2831855f * std::max(m_FrequencyHz, 0.0001f);
    const float damping = 2.0f * mass * m_DampingRatio * omega;
    float stiffness = mass * omega * omega;
    const float h = state.step.dt;
    // A spring that rounds to nothing still needs a finite softness.
    if (damping + h * stiffness <= b2_epsilon)
        stiffness = b2_epsilon;
    m_Gamma = h * (damping + h * stiffness);
    // A time step of 0 leaves the softness at 0 instead of dividing by it. With mass 1, 5 Hz,
    // ratio 0.7 and h 0.02, gamma is about 0.785 and beta about 15.5.
    m_Gamma = m_Gamma != 0.0f ? 1.0f / m_Gamma : 0.0f;
    m_Beta = h * stiffness * m_Gamma;

    // The anchor is stored from the body origin, but the arm must start at the centre of mass.
    m_RB = b2Rotate(qB, m_LocalAnchorB - m_BodyB->GetLocalCenter());
    b2Matrix22 K;
    K.ex.x = mB + iB * m_RB.y * m_RB.y + m_Gamma;
    K.ex.y = -iB * m_RB.x * m_RB.y;
    K.ey.x = K.ex.y;
    K.ey.y = mB + iB * m_RB.x * m_RB.x + m_Gamma;
    m_Mass = K.GetInverse();
    m_C = cB + m_RB - m_Target;
    m_C *= m_Beta;
    // Some damping of the spin, so a dragged body does not whirl.
    wB *= 0.98f;

    if (state.step.warmStarting)
    {
        // The stored impulse belongs to the previous step's length, so it is rescaled before
        // reuse.
        m_Impulse *= state.step.dtRatio;
        vB += mB * m_Impulse;
        wB += iB * b2Cross(m_RB, m_Impulse);
    }
    else
    {
        m_Impulse = b2Vector2();
    }
    state.velocities[m_IndexB].v = vB;
    state.velocities[m_IndexB].w = wB;
}

void b2MouseJoint::SolveVelocityConstraints(const b2SolverState& state)
{
    b2Vector2 vB = state.velocities[m_IndexB].v;
    float wB = state.velocities[m_IndexB].w;
    const b2Vector2 Cdot = vB + b2Cross(wB, m_RB);
    const b2Vector2 rhs = Cdot + m_C + m_Gamma * m_Impulse;
    const b2Vector2 solved(m_Mass.ex.x * rhs.x + m_Mass.ey.x * rhs.y, m_Mass.ex.y * rhs.x + m_Mass.ey.y * rhs.y);
    const b2Vector2 oldImpulse = m_Impulse;
    // The total is clamped, not this iteration's share, so a later iteration can take back what an
    // earlier one gave. Only the difference is applied to the velocities.
    m_Impulse -= solved;
    const float maxImpulse = state.step.dt * m_MaxForce;
    if (m_Impulse.LengthSquared() > maxImpulse * maxImpulse)
        m_Impulse *= maxImpulse / m_Impulse.Length();
    const b2Vector2 impulse = m_Impulse - oldImpulse;
    vB += m_InvMassB * impulse;
    wB += m_InvIB * b2Cross(m_RB, impulse);
    state.velocities[m_IndexB].v = vB;
    state.velocities[m_IndexB].w = wB;
}

void b2MouseJoint::Dump()
{
    b2DumpText("Mouse joint dumping is not supported.\n");
}
