#pragma once

#include "Runtime/Physics/Joint.h"

namespace Vanto
{
// The one concrete joint: a kit distance joint whose spring (stiffness and damper) holds the distance
// between the two anchors within [minimum, maximum], the smaller of the two stored values always
// reaching the kit as the minimum. Stored values are held within [0, 3.4028233e38] (the tolerance from
// 1e-20). Main thread only.
class SpringJoint final : public Joint
{
public:
    explicit SpringJoint(MemLabelIdentifier label);
    ~SpringJoint() override;

    static const char* GetClassStringStatic() { return "SpringJoint"; }
    const TypeRecord* GetType() const override;
    void Reset() override;
    void CheckConsistency() override;
    VANTO_DECLARE_TRANSFERS;

    void Create() override;
    void UpdateFrames(int32_t parts) override;

    // Stored held within range; a live, unbroken joint takes them at once.
    void SetSpring(float spring);
    void SetDamper(float damper);
    void SetMaxDistance(float distance);
    float GetSpring() const { return m_Spring; }
    float GetDamper() const { return m_Damper; }
    float GetMinDistance() const { return m_MinDistance; }
    float GetMaxDistance() const { return m_MaxDistance; }
    float GetTolerance() const { return m_Tolerance; }

private:
    void ApplyDistances();

    float m_Spring = 10.0f;
    float m_Damper = 0.2f;
    float m_MinDistance = 0.0f;
    float m_MaxDistance = 0.0f;
    float m_Tolerance = 0.025f;
};
} // namespace Vanto
