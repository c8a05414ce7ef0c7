#pragma once

#include <cstdint>

#include "Runtime/Navigation/Mesh/dtNavTypes.h"
#include "Runtime/Objects/Behaviour.h"

class Transform;

// Puts its game object on the navigation mesh: while added to the managers it is in the navigation manager's
// agent list and, once a mesh exists, owns one agent of the crowd, whose position and heading it writes back
// to the transform every frame. Main thread, except WriteBackPose.
class NavMeshAgent final : public Behaviour
{
public:
    explicit NavMeshAgent(MemLabelIdentifier label);

    const TypeRecord* GetType() const override;
    void AwakeFromLoad(int32_t awakeMode) override;
    void CheckConsistency() override;
    void Reset() override;
    VANTO_DECLARE_TRANSFERS;

    static void InitializeClass();

    // Nothing unless the world is playing and the agent is added to the managers; warns when there is no
    // mesh or the crowd finds no polygon near the agent.
    void CreateCrowdAgent();
    void EnsureCrowdAgent();
    void RemoveCrowdAgent();
    // Clamps the fields, then hands the crowd the new parameters.
    void UpdateCrowdParameters();
    // +infinity, reported, without a crowd agent.
    float GetRemainingDistance() const;
    // The off-mesh link the crowd agent is crossing, 0 when none or without a crowd agent.
    dtNavRef GetCurrentOffMeshLink() const;
    // Makes the crowd agent's crossing follow another reference of its link (after a rebuild).
    void SetCurrentOffMeshLink(dtNavRef link);
    // Moves and turns the transform to the crowd agent without change notification; the change flags
    // (1 position, 2 rotation) for the manager to mark afterwards. Only this agent's own state is touched.
    int32_t WriteBackPose(float dt, Transform*& outTransform);

    int32_t GetCrowdHandle() const { return m_CrowdHandle; }
    int32_t& ManagerIndex() { return m_ManagerIndex; }

    float m_Radius;
    float m_Height;
    float m_BaseOffset;
    float m_Speed;
    float m_AngularSpeed;
    float m_Acceleration;
    float m_StoppingDistance;
    int32_t m_ObstacleAvoidanceType;
    uint32_t m_WalkableMask;
    int32_t m_AvoidancePriority;
    bool m_AutoTraverseOffMeshLink;
    bool m_AutoBraking;
    bool m_AutoRepath;
    // Bit 0: write the position back; bit 1: the heading.
    uint8_t m_UpdateFlags;

private:
    void AddToManager() override;
    void RemoveFromManager() override;
    void Turn(float dt, Transform& transform);
    static void TransformChanged(Object* receiver, int messageID, const MessageData& data);

    // Yaw in radians last written; +infinity: read from the transform on the next turn.
    float m_Heading;
    int32_t m_CrowdHandle = -1;
    int32_t m_ManagerIndex = -1;
};
