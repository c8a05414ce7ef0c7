#pragma once

#include "Runtime/Physics2D/Solver/b2Joint.h"

struct b2GearJointDef : b2JointDef
{
    b2GearJointDef() { type = b2_gearJoint; }

    b2Joint* joint1 = nullptr; // a revolute or prismatic joint
    b2Joint* joint2 = nullptr;
    float ratio = 1.0f;
};

// Couples the coordinates of two revolute or prismatic joints: coordinate 1 + ratio × coordinate 2 stays
// as made. Its bodies are the two joints' B bodies; their A bodies are the references.
class b2GearJoint final : public b2Joint
{
public:
    explicit b2GearJoint(const b2GearJointDef& def);

    int32_t GetAllocationSize() const override { return int32_t(sizeof(b2GearJoint)); }
    b2Vector2 GetAnchorA() const override;
    b2Vector2 GetAnchorB() const override;
    b2Vector2 GetReactionForce(float inverseDt) const override { return (inverseDt * m_Impulse) * m_JvAC; }
    float GetReactionTorque(float inverseDt) const override { return inverseDt * m_Impulse * m_JwA; }
    void Dump() override;
    void PrepareVelocityConstraints(const b2SolverState& state) override;
    void SolveVelocityConstraints(const b2SolverState& state) override;
    bool SolvePositionConstraints(const b2SolverState& state) override;
    // The gear reads both joints' bodies each step, so it cannot outlive either joint.
    bool Drives(const b2Joint* joint) const { return joint == m_Joint1 || joint == m_Joint2; }

private:
    // One side: the driven joint's coordinate and its Jacobian.
    struct Side
    {
        int32_t type = 0;
        b2PhysicsBody* reference = nullptr; // the joint's A body
        b2Vector2 localAnchorReference;
        b2Vector2 localAnchorBody;
        b2Vector2 localAxisReference; // prismatic only
        float referenceAngle = 0.0f;
    };
    static Side SideOf(const b2Joint& joint);
    static float Coordinate(const Side& side, const b2PhysicsBody& body);

    b2Joint* m_Joint1;
    b2Joint* m_Joint2;
    Side m_SideA;
    Side m_SideB;
    float m_Ratio;
    float m_Constant = 0.0f;
    float m_Impulse = 0.0f;

    int32_t m_IndexA = 0, m_IndexB = 0, m_IndexC = 0, m_IndexD = 0;
    b2Vector2 m_LcA, m_LcB, m_LcC, m_LcD;
    float m_MA = 0.0f, m_MB = 0.0f, m_MC = 0.0f, m_MD = 0.0f;
    float m_IA = 0.0f, m_IB = 0.0f, m_IC = 0.0f, m_ID = 0.0f;
    b2Vector2 m_JvAC, m_JvBD;
    float m_JwA = 0.0f, m_JwB = 0.0f, m_JwC = 0.0f, m_JwD = 0.0f;
    float m_Mass = 0.0f;
};
