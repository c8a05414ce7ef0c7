/*
 * Ties two revolute or prismatic joints together so that coordinate 1 plus ratio times coordinate
 * 2 keeps the value it had at construction. The constructor copies what it needs of each joint
 * into a side and measures that constant. PrepareVelocityConstraints builds one row per side,
 * caches the Jacobians and applies the stored impulse; SolveVelocityConstraints works from that
 * cache, so it must come after. SolvePositionConstraints uses the cached indices and masses too,
 * but builds its rows anew.
 */
#include "Runtime/Physics2D/Solver/b2GearJoint.h"

#include "Runtime/Physics2D/Solver/b2Memory.h"
#include "Runtime/Physics2D/Solver/b2PhysicsBody.h"
#include "Runtime/Physics2D/Solver/b2PrismaticJoint.h"
#include "Runtime/Physics2D/Solver/b2RevoluteJoint.h"

namespace
{
// One side's share of the constraint. The mass is an inverse mass left uninverted, because the
// callers first add both sides. The coordinate is unscaled, while the other values already include
// the ratio.
struct GearRow
{
    b2Vector2 jv;
    float jwBody = 0.0f;
    float jwReference = 0.0f;
    float mass = 0.0f;
    float coordinate = 0.0f;
};
} // namespace

// Expects a revolute or prismatic joint, since everything that is not revolute is read as
// prismatic.
b2GearJoint::Side b2GearJoint::SideOf(const b2Joint& joint)
{
    Side side;
    side.type = joint.m_Type;
    side.reference = joint.m_BodyA;
    if (joint.m_Type == b2_revoluteJoint)
    {
        const auto& revolute = static_cast<const b2RevoluteJoint&>(joint);
        side.localAnchorReference = revolute.m_LocalAnchorA;
        side.localAnchorBody = revolute.m_LocalAnchorB;
        side.referenceAngle = revolute.m_ReferenceAngle;
    }
    else
    {
        const auto& prismatic = static_cast<const b2PrismaticJoint&>(joint);
        side.localAnchorReference = prismatic.m_LocalAnchorA;
        side.localAnchorBody = prismatic.m_LocalAnchorB;
        side.referenceAngle = prismatic.m_ReferenceAngle;
        side.localAxisReference = prismatic.m_LocalXAxisA;
    }
    return side;
}

float b2GearJoint::Coordinate(const Side& side, const b2PhysicsBody& body)
{
    const b2Pose& reference = side.reference->GetPose();
    if (side.type == b2_revoluteJoint)
        return body.GetAngle() - side.reference->GetAngle() - side.referenceAngle;
    const b2Vector2 pA = b2InverseRotate(reference.q, b2Rotate(body.GetPose().q, side.localAnchorBody) +
                                                          (body.GetPose().p - reference.p));
    return b2Dot(pA - side.localAnchorReference, side.localAxisReference);
}

b2GearJoint::b2GearJoint(const b2GearJointDef& def)
    : b2Joint(def), m_Joint1(def.joint1), m_Joint2(def.joint2), m_SideA(SideOf(*def.joint1)),
      m_SideB(SideOf(*def.joint2)), m_Ratio(def.ratio)
{
    // The gear moves the driven joints' B bodies.
    m_BodyA = def.joint1->m_BodyB;
    m_BodyB = def.joint2->m_BodyB;
    // Measured from the poses at creation, once both bodies are set: angles of 0.3 and 0.1 with a
    // ratio of 2 give 0.3 + 2 × 0.1 = 0.5 to hold.
    m_Constant = Coordinate(m_SideA, *m_BodyA) + m_Ratio * Coordinate(m_SideB, *m_BodyB);
}

b2Vector2 b2GearJoint::GetAnchorA() const
{
    return b2Transform(m_BodyA->GetPose(), m_SideA.localAnchorBody);
}

b2Vector2 b2GearJoint::GetAnchorB() const
{
    return b2Transform(m_BodyB->GetPose(), m_SideB.localAnchorBody);
}

namespace
{
// The row of one side from island positions; `scale` is 1 for side A and the ratio for side B.
GearRow Row(int32_t type, const b2Vector2& axisReference, const b2Vector2& anchorReference, const b2Vector2& anchorBody,
            float referenceAngle, const b2PositionEntry& reference, const b2PositionEntry& body,
            const b2Vector2& lcReference, const b2Vector2& lcBody, float mRef, float mBody, float iRef, float iBody,
            float scale)
{
    GearRow row;
    if (type == b2_revoluteJoint)
    {
        // An angle depends on rotation alone, so jv keeps its default and only the inverse
        // inertias count. A scale of 2 with both at 1 gives 4 × (1 + 1) = 8.
        row.jwBody = scale;
        row.jwReference = scale;
        row.mass = scale * scale * (iBody + iRef);
        row.coordinate = body.a - reference.a - referenceAngle;
        return row;
    }
    const b2Rotation qR(reference.a);
    const b2Rotation qB(body.a);
    const b2Vector2 u = b2Rotate(qR, axisReference);
    const b2Vector2 rR = b2Rotate(qR, anchorReference - lcReference);
    const b2Vector2 rB = b2Rotate(qB, anchorBody - lcBody);
    row.jv = scale * u;
    row.jwReference = scale * b2Cross(rR, u);
    row.jwBody = scale * b2Cross(rB, u);
    // The scale enters squared. Both jw values already carry it, so only the linear part is
    // multiplied here.
    row.mass =
        scale * scale * (mRef + mBody) + iRef * row.jwReference * row.jwReference + iBody * row.jwBody * row.jwBody;
    // The same slide as in Coordinate, but from centre positions; the two must agree, or the gear
    // would pull towards a wrong constant.
    const b2Vector2 pR = anchorReference - lcReference;
    const b2Vector2 pB = b2InverseRotate(qR, rB + (body.c - reference.c));
    row.coordinate = b2Dot(pB - pR, axisReference);
    return row;
}
} // namespace

void b2GearJoint::PrepareVelocityConstraints(const b2SolverState& state)
{
    b2PhysicsBody* bodyC = m_SideA.reference;
    b2PhysicsBody* bodyD = m_SideB.reference;
    // Both solve methods address the state arrays by these indices. The reference bodies need
    // valid entries too, as the gear moves all four.
    m_IndexA = m_BodyA->m_IslandIndex;
    m_IndexB = m_BodyB->m_IslandIndex;
    m_IndexC = bodyC->m_IslandIndex;
    m_IndexD = bodyD->m_IslandIndex;
    m_LcA = m_BodyA->GetLocalCenter();
    m_LcB = m_BodyB->GetLocalCenter();
    m_LcC = bodyC->GetLocalCenter();
    m_LcD = bodyD->GetLocalCenter();
    m_MA = m_BodyA->m_InvMass, m_MB = m_BodyB->m_InvMass, m_MC = bodyC->m_InvMass, m_MD = bodyD->m_InvMass;
    m_IA = m_BodyA->m_InvI, m_IB = m_BodyB->m_InvI, m_IC = bodyC->m_InvI, m_ID = bodyD->m_InvI;

    const GearRow a = Row(m_SideA.type, m_SideA.localAxisReference, m_SideA.localAnchorReference,
                          m_SideA.localAnchorBody, m_SideA.referenceAngle, state.positions[m_IndexC],
                          state.positions[m_IndexA], m_LcC, m_LcA, m_MC, m_MA, m_IC, m_IA, 1.0f);
    const GearRow b = Row(m_SideB.type, m_SideB.localAxisReference, m_SideB.localAnchorReference,
                          m_SideB.localAnchorBody, m_SideB.referenceAngle, state.positions[m_IndexD],
                          state.positions[m_IndexB], m_LcD, m_LcB, m_MD, m_MB, m_ID, m_IB, m_Ratio);
    m_JvAC = a.jv, m_JwA = a.jwBody, m_JwC = a.jwReference;
    m_JvBD = b.jv, m_JwB = b.jwBody, m_JwD = b.jwReference;
    const float mass = a.mass + b.mass;
    // Zero when none of the four bodies can respond, which makes the velocity impulses zero
    // instead of dividing by zero.
    m_Mass = mass > 0.0f ? 1.0f / mass : 0.0f;

    if (state.step.warmStarting)
    {
        // m_Impulse still holds the last step's total. The reference bodies get the opposite sign,
        // because a coordinate is body minus reference.
        state.velocities[m_IndexA].v += (m_MA * m_Impulse) * m_JvAC;
        state.velocities[m_IndexA].w += m_IA * m_Impulse * m_JwA;
        state.velocities[m_IndexB].v += (m_MB * m_Impulse) * m_JvBD;
        state.velocities[m_IndexB].w += m_IB * m_Impulse * m_JwB;
        state.velocities[m_IndexC].v -= (m_MC * m_Impulse) * m_JvAC;
        state.velocities[m_IndexC].w -= m_IC * m_Impulse * m_JwC;
        state.velocities[m_IndexD].v -= (m_MD * m_Impulse) * m_JvBD;
        state.velocities[m_IndexD].w -= m_ID * m_Impulse * m_JwD;
    }
    else
    {
        // The sum must start from what this step has applied, which is nothing.
        m_Impulse = 0.0f;
    }
}

void b2GearJoint::SolveVelocityConstraints(const b2SolverState& state)
{
    b2VelocityEntry& A = state.velocities[m_IndexA];
    b2VelocityEntry& B = state.velocities[m_IndexB];
    b2VelocityEntry& C = state.velocities[m_IndexC];
    b2VelocityEntry& D = state.velocities[m_IndexD];
    // The rate of change of the weighted sum, to be brought to zero. Take two wheels on fixed
    // references with inverse inertias of 1, a ratio of 2 and spins of 3 and 0: the mass sum is 1
    // + 4 = 5 and the impulse -0.6, so the spins become 2.4 and -1.2, and 2.4 - 2 × 1.2 = 0.
    const float Cdot =
        b2Dot(m_JvAC, A.v - C.v) + b2Dot(m_JvBD, B.v - D.v) + (m_JwA * A.w - m_JwC * C.w) + (m_JwB * B.w - m_JwD * D.w);
    const float impulse = -m_Mass * Cdot;
    // Not clamped, as the gear acts in both directions.
    m_Impulse += impulse;
    A.v += (m_MA * impulse) * m_JvAC;
    A.w += m_IA * impulse * m_JwA;
    B.v += (m_MB * impulse) * m_JvBD;
    B.w += m_IB * impulse * m_JwB;
    C.v -= (m_MC * impulse) * m_JvAC;
    C.w -= m_IC * impulse * m_JwC;
    D.v -= (m_MD * impulse) * m_JvBD;
    D.w -= m_ID * impulse * m_JwD;
}

bool b2GearJoint::SolvePositionConstraints(const b2SolverState& state)
{
    b2PositionEntry& A = state.positions[m_IndexA];
    b2PositionEntry& B = state.positions[m_IndexB];
    b2PositionEntry& C = state.positions[m_IndexC];
    b2PositionEntry& D = state.positions[m_IndexD];
    const GearRow a =
        Row(m_SideA.type, m_SideA.localAxisReference, m_SideA.localAnchorReference, m_SideA.localAnchorBody,
            m_SideA.referenceAngle, C, A, m_LcC, m_LcA, m_MC, m_MA, m_IC, m_IA, 1.0f);
    const GearRow b =
        Row(m_SideB.type, m_SideB.localAxisReference, m_SideB.localAnchorReference, m_SideB.localAnchorBody,
            m_SideB.referenceAngle, D, B, m_LcD, m_LcB, m_MD, m_MB, m_ID, m_IB, m_Ratio);
    const float mass = a.mass + b.mass;
    const float error = a.coordinate + m_Ratio * b.coordinate - m_Constant;
    // Kept out of m_Impulse, since it moves positions and not velocities. For the same wheels with
    // an error of 0.1 it is -0.02: they turn by -0.02 and -0.04, which changes the sum by -0.1.
    const float impulse = mass > 0.0f ? -error / mass : 0.0f;
    A.c += (m_MA * impulse) * a.jv;
    A.a += m_IA * impulse * a.jwBody;
    B.c += (m_MB * impulse) * b.jv;
    B.a += m_IB * impulse * b.jwBody;
    C.c -= (m_MC * impulse) * a.jv;
    C.a -= m_IC * impulse * a.jwReference;
    D.c -= (m_MD * impulse) * b.jv;
    D.a -= m_ID * impulse * b.jwReference;
    return true;
}

void b2GearJoint::Dump()
{
    DumpHead("b2GearJointDef");
    // Refers to the joints by slot, so both must be printed before the gear.
    b2DumpText("  jd.joint1 = joints[%d];\n", m_Joint1->m_Index);
    b2DumpText("  jd.joint2 = joints[%d];\n", m_Joint2->m_Index);
    DumpFloat("ratio", m_Ratio);
    DumpTail();
}
