/*
 * Pairs a revolute joint's settings with the joint class that solves them. The settings are copied
 * at construction; the impulses live on from one step to the next for warm starting, while
 * indices, arms and matrices are refreshed by PrepareVelocityConstraints and hold only for the
 * step it prepared.
 */
#pragma once

#include "Runtime/Physics2D/Solver/b2Joint.h"

struct b2RevoluteJointDef : b2JointDef
{
    b2RevoluteJointDef() { type = b2_revoluteJoint; }
    // Both anchors at one world point; the reference angle is the bodies' present relative angle.
    void Initialize(b2PhysicsBody* a, b2PhysicsBody* b, const b2Vector2& anchor);

    b2Vector2 localAnchorA;
    b2Vector2 localAnchorB;
    float referenceAngle = 0.0f;
    bool enableLimit = false;
    // Radians measured from referenceAngle: with a reference of 0.5, a bound of 0.25 is reached at
    // a relative angle of 0.75.
    float lowerAngle = 0.0f;
    float upperAngle = 0.0f;
    bool enableMotor = false;
    float motorSpeed = 0.0f;
    float maxMotorTorque = 0.0f;
};

// Chosen afresh by PrepareVelocityConstraints; it decides which sign of limit impulse the later
// solver steps accept.
enum b2LimitState : int32_t
{
    b2_inactiveLimit = 0,
    b2_atLowerLimit = 1,
    b2_atUpperLimit = 2,
    b2_equalLimits = 3,
};

// Holds the two anchors together; the relative angle may be limited and driven by a motor.
class b2RevoluteJoint final : public b2Joint
{
public:
    explicit b2RevoluteJoint(const b2RevoluteJointDef& def);

    int32_t GetAllocationSize() const override { return int32_t(sizeof(b2RevoluteJoint)); }
    b2Vector2 GetAnchorA() const override;
    b2Vector2 GetAnchorB() const override;
    b2Vector2 GetReactionForce(float inverseDt) const override;
    float GetReactionTorque(float inverseDt) const override;
    void Dump() override;
    void PrepareVelocityConstraints(const b2SolverState& state) override;
    void SolveVelocityConstraints(const b2SolverState& state) override;
    bool SolvePositionConstraints(const b2SolverState& state) override;

    b2LimitState GetLimitState() const { return m_LimitState; }

private:
    friend class b2GearJoint; // reads the coordinate it drives
    b2Vector2 m_LocalAnchorA;
    b2Vector2 m_LocalAnchorB;
    float m_ReferenceAngle;
    bool m_EnableLimit;
    float m_LowerAngle;
    float m_UpperAngle;
    bool m_EnableMotor;
    float m_MotorSpeed;
    float m_MaxMotorTorque;

    // x and y hold the anchors together and z serves the limit; the motor's total is separate
    // because it has its own clamp.
    b2Vector3 m_Impulse;
    float m_MotorImpulse = 0.0f;
    b2LimitState m_LimitState = b2_inactiveLimit;

    int32_t m_IndexA = 0;
    int32_t m_IndexB = 0;
    b2Vector2 m_LocalCenterA;
    b2Vector2 m_LocalCenterB;
    float m_InvMassA = 0.0f;
    float m_InvMassB = 0.0f;
    float m_InvIA = 0.0f;
    float m_InvIB = 0.0f;
    b2Vector2 m_RA;
    b2Vector2 m_RB;
    // Kept uninverted and solved on use, whereas m_MotorMass already holds the inverse.
    b2Matrix33 m_Mass;
    float m_MotorMass = 0.0f;
};
