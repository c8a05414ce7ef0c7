/*
 * Ties a game object to one agent of the crowd simulation. Going in, the component's fields are
 * combined with the transform's scale into crowd parameters; coming out, the simulated position
 * and velocity become the transform's position and yaw. The crowd handle links the two sides, and
 * at -1 there is no crowd agent to talk to. An agent joins the manager's list before it asks for a
 * crowd agent and gives them up in the reverse order. Changes made to the transform elsewhere come
 * in through the transform-changed message.
 */
#include "Runtime/Navigation/NavMeshAgent.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Math/QuaternionMath.h"
#include "Runtime/Navigation/Crowd/dtCrowd.h"
#include "Runtime/Navigation/NavMeshManager.h"
#include "Runtime/Navigation/NavMeshProjectSettings.h"
#include "Runtime/Objects/ClassImplementation.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/Transform.h"

namespace
{
// Has two uses: the marker in m_Heading for a yaw not yet read, and the answer for an unknown
// remaining distance.
constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr float kTwoPi = 6.2831855f;
constexpr float kPi = 3.1415927f;
// Both bits work in two directions: a cleared one stops the write to the transform and also keeps
// TransformChanged from reacting to that kind of change.
constexpr uint8_t kWritePosition = 1;
constexpr uint8_t kWriteRotation = 2;

// Null without a manager. The callers dereference the result unchecked, so a handle other than -1
// must imply a living manager.
dtCrowdSimulation* CrowdOf()
{
    NavMeshManager* manager = GetNavMeshManager();
    return manager != nullptr ? manager->GetCrowd() : nullptr;
}
} // namespace

NavMeshAgent::NavMeshAgent(MemLabelIdentifier label) : Behaviour(label)
{
    // The settings have no initializers of their own, so this gives them their first values. Reset
    // leaves the crowd handle and manager index alone.
    Reset();
}

const TypeRecord* NavMeshAgent::GetType() const
{
    return &TypeOf::NavMeshAgent;
}

void NavMeshAgent::Reset()
{
    Behaviour::Reset();
    m_Radius = 0.5f;
    m_Height = 2.0f;
    m_BaseOffset = 0.0f;
    m_Speed = 3.5f;
    m_AngularSpeed = 120.0f;
    m_Heading = kInfinity;
    m_Acceleration = 8.0f;
    m_StoppingDistance = 0.0f;
    m_ObstacleAvoidanceType = 4;
    m_WalkableMask = 0xFFFFFFFFu;
    m_AvoidancePriority = 50;
    m_AutoTraverseOffMeshLink = true;
    m_AutoBraking = true;
    m_AutoRepath = true;
    m_UpdateFlags = kWritePosition | kWriteRotation;
}

void NavMeshAgent::CheckConsistency()
{
    Behaviour::CheckConsistency();
    // CrowdParams subtracts this from 99 and narrows it to a byte; an unclamped 140 would give -41
    // and wrap to 215.
    m_AvoidancePriority = std::clamp(m_AvoidancePriority, 0, 99);
    m_Speed = std::clamp(m_Speed, 0.0f, 1e15f);
    for (float* value : {&m_StoppingDistance, &m_Acceleration, &m_AngularSpeed})
    {
        // Written as a negation so that NaN, which fails every comparison, also becomes 0; a plain
        // test for below zero would let it through.
        if (!(*value > 0.0f))
            *value = 0.0f;
    }
    m_Height = std::max(m_Height, 1e-5f);
    m_Radius = std::max(m_Radius, 1e-5f);
}

template <class TransferFunction> void NavMeshAgent::Transfer(TransferFunction& transfer)
{
    Behaviour::Transfer(transfer);
    transfer.Transfer(m_Radius, "m_Radius");
    transfer.Transfer(m_Speed, "m_Speed");
    transfer.Transfer(m_Acceleration, "m_Acceleration");
    transfer.Transfer(m_AvoidancePriority, "avoidancePriority");
    transfer.Transfer(m_AngularSpeed, "m_AngularSpeed");
    transfer.Transfer(m_StoppingDistance, "m_StoppingDistance");
    transfer.Transfer(m_AutoTraverseOffMeshLink, "m_AutoTraverseOffMeshLink");
    transfer.Transfer(m_AutoBraking, "m_AutoBraking");
    transfer.Transfer(m_AutoRepath, "m_AutoRepath");
    // The three flags before this are single bytes; padding brings the stream back into alignment
    // for the height.
    transfer.Align();
    transfer.Transfer(m_Height, "m_Height");
    transfer.Transfer(m_BaseOffset, "m_BaseOffset");
    transfer.Transfer(m_WalkableMask, "m_WalkableMask");
    // Loaded before the transfer and stored back after it, so the same code serves both writing
    // and reading.
    int avoidanceType = m_ObstacleAvoidanceType;
    transfer.Transfer(avoidanceType, "m_ObstacleAvoidanceType");
    m_ObstacleAvoidanceType = avoidanceType;
}

VANTO_IMPLEMENT_TRANSFERS(NavMeshAgent);

void NavMeshAgent::AwakeFromLoad(int32_t awakeMode)
{
    Behaviour::AwakeFromLoad(awakeMode);
    UpdateCrowdParameters();
}

// Without a navigation manager (its class not started, or shut down) an agent stays off every list.
void NavMeshAgent::AddToManager()
{
    NavMeshManager* manager = GetNavMeshManager();
    if (manager == nullptr)
        return;
    manager->RegisterAgent(*this, m_ManagerIndex);
    CreateCrowdAgent();
}

// An agent whose manager was destroyed holds -1 in both handle and index, so leaving under a later
// manager changes nothing there.
void NavMeshAgent::RemoveFromManager()
{
    NavMeshManager* manager = GetNavMeshManager();
    if (manager == nullptr)
        return;
    RemoveCrowdAgent();
    manager->UnregisterAgent(m_ManagerIndex);
}

namespace
{
// Sizes are in world units. With radius 0.5, height 2 and scale (2, 3, 0.5), the wider horizontal
// axis gives radius 1 and the vertical one height 6. Absolute values handle mirrored scales, and
// the floor of 1e-5 keeps a zero scale from producing an empty agent.
dtAgentParams CrowdParams(const NavMeshAgent& agent, const Transform& transform)
{
    const Vector3f scale = transform.GetLossyScale();
    dtAgentParams params{};
    params.radius = std::max(agent.m_Radius * std::max(std::fabs(scale.x), std::fabs(scale.z)), 1e-5f);
    params.height = std::max(agent.m_Height * std::fabs(scale.y), 1e-5f);
    params.maxAcceleration = agent.m_Acceleration;
    params.maxSpeed = agent.m_Speed;
    params.stoppingDistance = agent.m_StoppingDistance;
    params.walkableMask = agent.m_WalkableMask;
    // Reverses the order: 0 becomes 99, the default 50 becomes 49, and 99 becomes 0.
    params.priority = static_cast<uint8_t>(99 - agent.m_AvoidancePriority);
    params.updateFlags = static_cast<uint8_t>((agent.m_ObstacleAvoidanceType != 0 ? kAgentAvoidance : 0) |
                                              (agent.m_AutoTraverseOffMeshLink ? kAgentAutoTraverseLinks : 0) |
                                              (agent.m_AutoBraking ? kAgentAutoBraking : 0) |
                                              (agent.m_AutoRepath ? kAgentAutoRepath : 0));
    params.avoidanceType = static_cast<uint8_t>(agent.m_ObstacleAvoidanceType);
    return params;
}

// The offset is in local units, so scale applies: 0.5 under a vertical scale of 3 puts the feet
// 1.5 below an upright origin.
Vector3f FeetOf(const NavMeshAgent& agent, const Transform& transform)
{
    return transform.TransformPoint(Vector3f(0.0f, -agent.m_BaseOffset, 0.0f));
}
} // namespace

void NavMeshAgent::CreateCrowdAgent()
{
    if (!IsWorldPlaying() || !IsAddedToManager())
        return;
    NavMeshManager* manager = GetNavMeshManager();
    if (manager == nullptr || manager->GetMesh() == nullptr)
    {
        WarningString("Failed to create agent because there is no valid NavMesh");
        return;
    }
    Transform& transform = *GetGameObject().QueryTransform();
    const Vector3f feet = FeetOf(*this, transform);
    const float position[3] = {feet.x, feet.y, feet.z};
    // The crowd fills in the handle. A refused agent keeps -1, so EnsureCrowdAgent can try again
    // later.
    if (!manager->GetCrowd()->AddAgent(m_CrowdHandle, position, CrowdParams(*this, transform)))
    {
        WarningStringObject("Failed to create agent because it is not close enough to the NavMesh", GetInstanceID());
        return;
    }
    // Makes the first turn start from the transform's present rotation, not from a yaw left by an
    // earlier crowd agent.
    m_Heading = kInfinity;
    float costs[32];
    const NavMeshProjectSettings* settings = GetNavMeshProjectSettingsPtr();
    // Area costs are not part of the parameters, so they need a valid handle first, and
    // UpdateCrowdParameters does not send them again.
    for (uint32_t area = 0; area < 32; ++area)
        costs[area] = settings != nullptr ? settings->GetAreaCost(area) : 1.0f;
    manager->GetCrowd()->SetAgentAreaCosts(m_CrowdHandle, costs, 32);
}

void NavMeshAgent::EnsureCrowdAgent()
{
    if (m_CrowdHandle == -1)
        CreateCrowdAgent();
}

void NavMeshAgent::RemoveCrowdAgent()
{
    if (m_CrowdHandle != -1)
        CrowdOf()->RemoveAgent(m_CrowdHandle);
}

void NavMeshAgent::UpdateCrowdParameters()
{
    // Clamping happens even without a crowd agent, so one created later reads fields already in
    // range.
    CheckConsistency();
    if (m_CrowdHandle != -1 && GetGameObjectPtr() != nullptr)
        CrowdOf()->UpdateAgentParams(m_CrowdHandle, CrowdParams(*this, *GetGameObject().QueryTransform()));
}

float NavMeshAgent::GetRemainingDistance() const
{
    if (m_CrowdHandle == -1)
    {
        ErrorStringObject(
            "\"GetRemainingDistance\" can only be called on an active agent that has been placed on a NavMesh.",
            GetInstanceID());
        return kInfinity;
    }
    return CrowdOf()->GetRemainingDistance(m_CrowdHandle);
}

dtNavRef NavMeshAgent::GetCurrentOffMeshLink() const
{
    return m_CrowdHandle != -1 ? CrowdOf()->GetLinkTraversal(m_CrowdHandle).link : 0;
}

void NavMeshAgent::SetCurrentOffMeshLink(dtNavRef link)
{
    if (m_CrowdHandle != -1)
        CrowdOf()->SetTraversalLink(m_CrowdHandle, link);
}

int32_t NavMeshAgent::WriteBackPose(float dt, Transform*& outTransform)
{
    // Here outTransform is left untouched, so a caller must look at the returned flags before
    // using it.
    if (m_CrowdHandle == -1)
        return 0;
    Transform& transform = *GetGameObject().QueryTransform();
    outTransform = &transform;
    int32_t flags = 0;
    if ((m_UpdateFlags & kWritePosition) != 0)
    {
        // The transform's origin sits base offset above the agent's feet, in the transform's own units.
        const float* feet = CrowdOf()->GetAgent(m_CrowdHandle).position;
        const Vector3f offset = transform.TransformPoint(Vector3f(0.0f, -m_BaseOffset, 0.0f)) - transform.GetPosition();
        transform.SetPositionWithoutNotification(Vector3f(feet[0], feet[1], feet[2]) - offset);
        flags = 1;
    }
    if ((m_UpdateFlags & kWriteRotation) != 0)
    {
        Turn(dt, transform);
        flags |= 2;
    }
    return flags;
}

void NavMeshAgent::Turn(float dt, Transform& transform)
{
    // From here on the yaw is carried in m_Heading, and the transform is read again only after the
    // marker is set.
    if (m_Heading == kInfinity)
        m_Heading = QuaternionToEuler(transform.GetRotation(), kOrderZXY).y;
    const float* velocity = CrowdOf()->GetAgent(m_CrowdHandle).velocity;
    const float speedSqr = velocity[0] * velocity[0] + velocity[2] * velocity[2];
    // Below a speed of about 0.03 the direction means little, so the heading is held.
    if (speedSqr > 0.001f)
    {
        // With x as the first argument, yaw 0 faces +z and a quarter turn faces +x.
        float d = std::atan2(velocity[0], velocity[2]) - m_Heading;
        // Brings the difference into the half turn either side of zero, for the shorter way round.
        // From heading 3 to -3, d is -6, which becomes about 0.28.
        d -= std::floor(d / kTwoPi) * kTwoPi;
        if (d > kPi)
            d -= kTwoPi;
        // The rate is capped at the angular speed, 120 degrees being about 2.09 radians per
        // second, and eases off near the goal: at speed 3.5 the second term takes over once the
        // difference is below about 0.47.
        const float step =
            std::min(m_AngularSpeed / 360.0f * 2.0f * kPi, (std::sqrt(speedSqr) + 1.0f) * std::fabs(d)) * dt;
        // The step can exceed the difference when (speed + 1) * dt is above 1; the limit prevents
        // overshooting in a long frame.
        m_Heading += (d < 0.0f ? -1.0f : 1.0f) * std::min(step, std::fabs(d));
    }
    // Runs for a standing agent too, and writes yaw alone, so pitch and roll are dropped.
    transform.SetRotationWithoutNotification(
        Quaternionf(0.0f, std::sin(m_Heading * 0.5f), 0.0f, std::cos(m_Heading * 0.5f)));
}

void NavMeshAgent::TransformChanged(Object* receiver, int, const MessageData& data)
{
    NavMeshAgent& agent = *static_cast<NavMeshAgent*>(receiver);
    if (agent.m_CrowdHandle == -1)
        return;
    const int32_t changed = data.GetData<int>();
    if ((changed & 1) != 0 && (agent.m_UpdateFlags & kWritePosition) != 0)
    {
        const Vector3f feet = FeetOf(agent, *agent.GetGameObject().QueryTransform());
        const float position[3] = {feet.x, feet.y, feet.z};
        CrowdOf()->SetAgentPosition(agent.m_CrowdHandle, position);
    }
    // Only forgets the yaw; otherwise the next turn would put the old rotation back.
    if ((changed & 2) != 0 && (agent.m_UpdateFlags & kWriteRotation) != 0)
        agent.m_Heading = kInfinity;
    // Radius and height depend on world scale, so this change sends the parameters again.
    if ((changed & 8) != 0)
        agent.UpdateCrowdParameters();
}

void NavMeshAgent::InitializeClass()
{
    // The registered Int must match the type TransformChanged reads from the message.
    GetMessageHandler().RegisterMessageCallback(&TypeOf::NavMeshAgent, kOnTransformChanged, &TransformChanged,
                                                &TypeOf::Int);
}

VANTO_REGISTER_CLASS_WITH_CALLBACKS(NavMeshAgent, NavMeshAgent, &NavMeshAgent::InitializeClass, nullptr);
