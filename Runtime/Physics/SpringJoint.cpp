/*
 * Drives a kit distance joint from five stored values. Create makes the joint when there is none,
 * or when the present one is no longer live, and then pushes the stored values into it; the
 * setters clamp and store first and touch the kit only while the joint is live. A value set with
 * no joint therefore waits in its field for the next Create.
 */
#include "Runtime/Physics/SpringJoint.h"

#include <algorithm>

#include "Runtime/Objects/ClassImplementation.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Physics/PhysicsSDK.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Shims/PhysicsKit/Actors.h"
#include "Shims/PhysicsKit/Joints.h"

namespace
{
constexpr int kSpringJointVersion = 2;
// One step below the largest float.
constexpr float kLargestSpringValue = 3.4028233e38f;
constexpr float kSmallestTolerance = 1e-20f;

// Negative values (and not-a-number) become the lower bound.
float HoldSpringValue(float value, float lowest = 0.0f)
{
    // The test is false for not-a-number, which is why it falls to the bound; infinity passes and
    // is cut to the largest value.
    return value > lowest ? std::min(value, kLargestSpringValue) : lowest;
}
} // namespace

namespace Vanto
{
SpringJoint::SpringJoint(MemLabelIdentifier label) : Joint(label) {}

SpringJoint::~SpringJoint() = default;

const TypeRecord* SpringJoint::GetType() const
{
    return &TypeOf::SpringJoint;
}

void SpringJoint::Reset()
{
    Joint::Reset();
    m_Spring = 10.0f;
    m_Damper = 0.2f;
    m_MinDistance = 0.0f;
    m_MaxDistance = 0.0f;
    m_Tolerance = 0.025f;
}

void SpringJoint::CheckConsistency()
{
    // Loaded values arrive unclamped. The minimum distance and the tolerance have no setter, so
    // this is where they are brought into range.
    Joint::CheckConsistency();
    m_Spring = HoldSpringValue(m_Spring);
    m_Damper = HoldSpringValue(m_Damper);
    m_MinDistance = HoldSpringValue(m_MinDistance);
    m_MaxDistance = HoldSpringValue(m_MaxDistance);
    m_Tolerance = HoldSpringValue(m_Tolerance, kSmallestTolerance);
}

void SpringJoint::Create()
{
    // A joint that is no longer live is let go first, because the branch below makes a new one
    // only when m_Joint is null.
    if (m_Joint != nullptr && !HasLiveJoint())
        Cleanup();
    if (m_Joint == nullptr)
    {
        // No kit joint is made without the own body's actor: the kit has no actor for slot 0 then.
        Rigidbody* own = RequireOwnBody();
        physkit::Physics* physics = GetPhysicsObject();
        if (own == nullptr || physics == nullptr)
            return;
        own->CreateActor(true);
        if (own->GetActor() == nullptr)
            return;
        const Rigidbody* connected = GetConnectedBody();
        // A connection to the own body counts as none, so a joint never gets the same actor on
        // both sides. A connected body that has no actor also gives null here.
        physkit::RigidActor* connectedActor =
            connected != nullptr && connected != own ? connected->GetActor() : nullptr;
        m_Joint = physkit::DistanceJointCreate(*physics, own->GetActor(), physkit::Transform(), connectedActor,
                                               physkit::Transform());
        if (m_Joint == nullptr)
            return;
    }
    // A joint that was already live comes here too, so calling Create again refreshes its values
    // without making it anew.
    m_Joint->SetStiffness(m_Spring);
    m_Joint->SetDamping(m_Damper);
    m_Joint->SetTolerance(m_Tolerance);
    ApplyDistances();
    m_Joint->SetDistanceJointFlag(physkit::kDistanceJointMaxDistanceEnabled, true);
    m_Joint->SetDistanceJointFlag(physkit::kDistanceJointMinDistanceEnabled, true);
    m_Joint->SetDistanceJointFlag(physkit::kDistanceJointSpringEnabled, true);
    FinishCreate(0);
}

// With a stored minimum of 3 and maximum of 1 the kit gets 1 and 3. Because the fields are not
// swapped, a later maximum of 5 gives 3 and 5.
void SpringJoint::ApplyDistances()
{
    // The smaller stored value is always the kit's minimum; the fields stay as they are.
    const float smaller = std::min(m_MinDistance, m_MaxDistance);
    const float larger = std::max(m_MinDistance, m_MaxDistance);
    m_Joint->SetMinDistance(smaller);
    m_Joint->SetMaxDistance(larger);
}

void SpringJoint::UpdateFrames(int32_t parts)
{
    const GameObject* gameObject = GetGameObjectPtr();
    if (gameObject != nullptr && gameObject->IsActive() && HasLiveJoint())
        SetupJointFrames(parts);
}

void SpringJoint::SetSpring(float spring)
{
    m_Spring = HoldSpringValue(spring);
    if (HasLiveJoint())
        m_Joint->SetStiffness(m_Spring);
}

void SpringJoint::SetDamper(float damper)
{
    m_Damper = HoldSpringValue(damper);
    if (HasLiveJoint())
        m_Joint->SetDamping(m_Damper);
}

void SpringJoint::SetMaxDistance(float distance)
{
    m_MaxDistance = HoldSpringValue(distance);
    // Both limits are sent again, since the new maximum may lie below the minimum and so change
    // which value is the smaller.
    if (HasLiveJoint())
        ApplyDistances();
}

template <class TransferFunction> void SpringJoint::Transfer(TransferFunction& transfer)
{
    // Joint's own fields are transferred in two parts around the spring's, the connection before
    // and the limits after, so the call goes straight to Component.
    Component::Transfer(transfer);
    transfer.SetVersion(kSpringJointVersion);
    TransferConnection(transfer);
    transfer.Transfer(m_Spring, "m_Spring");
    transfer.Transfer(m_Damper, "m_Damper");
    transfer.Transfer(m_MinDistance, "m_MinDistance");
    transfer.Transfer(m_MaxDistance, "m_MaxDistance");
    transfer.Transfer(m_Tolerance, "m_Tolerance");
    TransferLimits(transfer);
}

VANTO_IMPLEMENT_TRANSFERS(SpringJoint);
} // namespace Vanto

VANTO_REGISTER_CLASS(SpringJoint, Vanto::SpringJoint);
