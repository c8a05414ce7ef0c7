/*
 * Keeps one kit constraint in step with a joint's stored settings. Setters store a value, then
 * push it to the kit or call UpdateFrames; awakening on an active game object and changing the
 * connected body run the derived Create, which ends in FinishCreate. That step applies limits and
 * flags, aims the constraint at the bodies' current actors and has SetupJointFrames turn the
 * world-space anchor and axes into one frame per body. Cleanup releases the constraint on
 * deactivation and destruction. The methods share m_Joint, null while nothing is built, and
 * m_FramesDirty, set while frames still have to be computed.
 */
#include "Runtime/Physics/Joint.h"

#include <cfloat>
#include <cmath>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Log/LogMessageStore.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Matrix3x3f.h"
#include "Runtime/Core/Math/QuaternionMath.h"
#include "Runtime/Core/Math/VectorFunctions.h"
#include "Runtime/Graphics/RendererBounds.h"
#include "Runtime/Objects/ClassImplementation.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/PhysicsKitConversions.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Serialize/SerializeMathTypes.h"
#include "Shims/PhysicsKit/Actors.h"
#include "Shims/PhysicsKit/Joints.h"

namespace
{
// Compared with a squared length, so an axis shorter than about 0.0032 counts as zero.
constexpr float kShortestJointAxis = 1e-5f;
constexpr float kNoPreprocessingResponseThreshold = 1e-8f;

// The kit takes no infinity: an unbreakable joint has the largest float as its limits.
float KitBreakLimit(float limit)
{
    return std::isinf(limit) ? FLT_MAX : limit;
}

// The rotation whose x axis is `x` and whose y axis is `y` (both unit and perpendicular).
Quaternionf RotationFromAxes(const Vector3f& x, const Vector3f& y)
{
    Matrix3x3f axes;
    axes.SetColumn(0, x);
    axes.SetColumn(1, y);
    // This order of the cross product gives a determinant of +1; the reverse would make a
    // reflection, which no quaternion can express.
    axes.SetColumn(2, Cross(x, y));
    Quaternionf rotation;
    MatrixToQuaternion(axes, rotation);
    return NormalizeSafe(rotation);
}

// Null both for a component without a game object and for a game object without a Rigidbody, so
// callers test one result.
Rigidbody* OwnBodyOf(const Vanto::Component& component)
{
    const GameObject* gameObject = component.GetGameObjectPtr();
    return gameObject != nullptr ? static_cast<Rigidbody*>(gameObject->QueryComponentByType(&TypeOf::Rigidbody))
                                 : nullptr;
}

// The component must sit on a game object that has a Transform: nothing is tested here.
const Transform& TransformOf(const Vanto::Component& component)
{
    return *component.GetGameObject().QueryTransform();
}
} // namespace

namespace Vanto
{
Joint::Joint(MemLabelIdentifier label) : Component(label) {}

Joint::~Joint() = default;

const TypeRecord* Joint::GetType() const
{
    return &TypeOf::Joint;
}

void Joint::Reset()
{
    Component::Reset();
    m_Anchor = Vector3f::zero;
    AABB bounds;
    // Only the height comes from the bounds: a centre at y 1 with an extent of 0.5 gives (0, 1.5,
    // 0), whatever the centre's x and z.
    if (GameObject* gameObject = GetGameObjectPtr(); gameObject != nullptr && GetRendererLocalAABB(*gameObject, bounds))
        m_Anchor = Vector3f(0.0f, bounds.m_Center.y + bounds.m_Extent.y, 0.0f);
    m_ConnectedAnchor = Vector3f::zero;
    m_AutoConfigureConnectedAnchor = true;
    m_Axis = Vector3f::xAxis;
    // A kit joint made before the reset takes the new anchors at its next creation.
    m_FramesDirty = true;
}

void Joint::CheckConsistency()
{
    Component::CheckConsistency();
    const Rigidbody* own = OwnBodyOf(*this);
    // Loading writes the identifier straight into the field, past the refusal in SetConnectedBody,
    // so it is tested again here.
    if (own != nullptr && own->GetInstanceID() == m_ConnectedBody)
        m_ConnectedBody = 0;
}

void Joint::AwakeFromLoad(int32_t awakeMode)
{
    Component::AwakeFromLoad(awakeMode);
    const GameObject* gameObject = GetGameObjectPtr();
    if (gameObject != nullptr && gameObject->IsActive())
        Create();
    else
        Cleanup();
}

void Joint::Deactivate(DeactivateOperation operation)
{
    Component::Deactivate(operation);
    Cleanup();
}

void Joint::CleanupBeforeDestroy()
{
    // Released before the base class cleans up, because Cleanup still asks the game object for its
    // body.
    Cleanup();
    Component::CleanupBeforeDestroy();
}

void Joint::SetConnectedBody(int32_t bodyInstanceID)
{
    if (bodyInstanceID != m_ConnectedBody)
    {
        const Rigidbody* own = OwnBodyOf(*this);
        if (own != nullptr && bodyInstanceID == own->GetInstanceID())
            ErrorString("A joint can't connect the body to itself.");
        else
            m_ConnectedBody = bodyInstanceID;
    }
    // Reached even when the identifier is unchanged or was refused, so setting the same body again
    // also runs Create.
    const GameObject* gameObject = GetGameObjectPtr();
    if (gameObject != nullptr && gameObject->IsActive())
        Create();
}

Rigidbody* Joint::GetConnectedBody() const
{
    // A body made at run time lives only in the registry.
    return static_cast<Rigidbody*>(ResolvePPtrOfType(m_ConnectedBody, &TypeOf::Rigidbody));
}

void Joint::SetAxis(const Vector3f& axis)
{
    m_Axis = axis;
    UpdateFrames(kFrameAxes);
}

void Joint::SetAnchor(const Vector3f& anchor)
{
    m_Anchor = anchor;
    UpdateFrames(kFrameAnchors);
}

// While automatic configuration is on, the next SetupJointFrames replaces the value stored here.
void Joint::SetConnectedAnchor(const Vector3f& anchor)
{
    m_ConnectedAnchor = anchor;
    UpdateFrames(kFrameAnchors);
}

// Turning this off keeps the last computed connected anchor, because GetWorldConnectedAnchor
// writes its result into the field.
void Joint::SetAutoConfigureConnectedAnchor(bool autoConfigure)
{
    m_AutoConfigureConnectedAnchor = autoConfigure;
    UpdateFrames(kFrameAll);
}

// A broken constraint stays allocated until it is released, so the pointer alone does not tell
// whether the joint still holds.
bool Joint::HasLiveJoint() const
{
    return m_Joint != nullptr && (m_Joint->GetConstraintFlags() & physkit::kConstraintBroken) == 0;
}

void Joint::SetEnableCollision(bool enable)
{
    m_EnableCollision = enable;
    if (HasLiveJoint())
        m_Joint->SetConstraintFlag(physkit::kConstraintCollisionEnabled, enable);
}

void Joint::SetEnablePreprocessing(bool enable)
{
    m_EnablePreprocessing = enable;
    if (!HasLiveJoint())
        return;
    // The kit's flag has the opposite sense of the stored one, and the response threshold is above
    // zero only while preprocessing is off.
    m_Joint->SetConstraintFlag(physkit::kConstraintDisablePreprocessing, !enable);
    m_Joint->SetMinResponseThreshold(enable ? 0.0f : kNoPreprocessingResponseThreshold);
}

void Joint::GetConstraintForce(Vector3f& linear, Vector3f& angular) const
{
    linear = Vector3f::zero;
    angular = Vector3f::zero;
    // Only null is tested, so a broken joint that is not yet released is still asked for its
    // force.
    if (m_Joint == nullptr)
        return;
    physkit::Vec3 force;
    physkit::Vec3 torque;
    m_Joint->GetConstraintForce(force, torque);
    linear = FromKit(force);
    angular = FromKit(torque);
}

Rigidbody* Joint::RequireOwnBody()
{
    Rigidbody* own = OwnBodyOf(*this);
    if (own == nullptr)
        ReportLogMessageOnce("A joint needs a Rigidbody on its game object: it joins nothing without one.",
                             kLogModeError, GetInstanceID());
    return own;
}

void Joint::FinishCreate(uint32_t ownSlot)
{
    if (!HasLiveJoint())
        return;
    m_Joint->SetBreakForce(KitBreakLimit(m_BreakForce), KitBreakLimit(m_BreakTorque));
    // Leads from the kit joint back to this component.
    m_Joint->userData = this;
    SetEnablePreprocessing(m_EnablePreprocessing);
    m_Joint->SetConstraintFlag(physkit::kConstraintCollisionEnabled, m_EnableCollision);
    // No visual debugger is ever connected.
    m_Joint->SetConstraintFlag(physkit::kConstraintVisualization, false);

    Rigidbody* own = OwnBodyOf(*this);
    if (own == nullptr)
        return;
    // The actor is created before GetActor is read, so the comparison below sees the one the body
    // has now.
    own->CreateActor(true);
    own->SyncPoseFromTransform();
    physkit::RigidActor* actors[2] = {nullptr, nullptr};
    m_Joint->GetActors(actors[0], actors[1]);
    bool changed = false;
    // A body that replaced its actor since the last creation shows up here as a mismatch.
    if (actors[ownSlot] != own->GetActor())
    {
        actors[ownSlot] = own->GetActor();
        changed = true;
    }
    physkit::RigidActor* connected = nullptr;
    Rigidbody* body = GetConnectedBody();
    // An inactive body, or the own body, leaves `connected` null, which joins the slot to the
    // world.
    if (body != nullptr && body != own && body->GetGameObjectPtr() != nullptr && body->GetGameObject().IsActive())
    {
        body->CreateActor(true);
        body->SyncPoseFromTransform();
        connected = body->GetActor();
    }
    // The slots are 0 and 1, so `1 - ownSlot` is the other one. A change on either side resends
    // both actors, and the frames are rebuilt because they are relative to those actors.
    if (actors[1 - ownSlot] != connected || changed)
    {
        actors[1 - ownSlot] = connected;
        m_Joint->SetActors(actors[0], actors[1]);
        SetupJointFrames(kFrameAll);
    }
    // A kit joint made with the right actors from the start skips the block above; this flag is
    // what gives it its first frames.
    if (m_FramesDirty)
    {
        SetupJointFrames(kFrameAll);
        m_FramesDirty = false;
    }
}

void Joint::GetJointFrame(Vector3f& anchor, Vector3f& axis, Vector3f& normal) const
{
    const Transform& transform = TransformOf(*this);
    Vector3f localAxis = SqrMagnitude(m_Axis) < kShortestJointAxis ? Vector3f::xAxis : m_Axis;
    anchor = transform.TransformPoint(m_Anchor);
    // The normal is perpendicular to the axis and the anchor: axis (1, 0, 0) with anchor (0, 0.5,
    // 0) gives (0, 0, 0.5), made unit length as (0, 0, 1). An anchor at the origin or along the
    // axis gives a zero vector here, leaving the choice of normal to OrthoNormalize.
    Vector3f localNormal = Cross(localAxis, m_Anchor);
    OrthoNormalize(localAxis, localNormal);
    axis = transform.TransformDirection(localAxis);
    normal = transform.TransformDirection(localNormal);
}

Vector3f Joint::GetWorldConnectedAnchor(bool autoConfigure)
{
    const Rigidbody* body = GetConnectedBody();
    const Transform* connected = body != nullptr && body->GetGameObjectPtr() != nullptr ? &TransformOf(*body) : nullptr;
    // Overwrites the stored anchor. With the own anchor at world (0, 0.5, 0) and an unrotated,
    // unscaled connected body at (0, 3, 0), it stores (0, -2.5, 0) and returns (0, 0.5, 0).
    if (autoConfigure)
    {
        const Vector3f worldAnchor = TransformOf(*this).TransformPoint(m_Anchor);
        m_ConnectedAnchor = connected != nullptr ? connected->InverseTransformPoint(worldAnchor) : worldAnchor;
    }
    return connected != nullptr ? connected->TransformPoint(m_ConnectedAnchor) : m_ConnectedAnchor;
}

void Joint::SetupJointFrames(int32_t parts)
{
    Vector3f anchor;
    Vector3f axis;
    Vector3f normal;
    GetJointFrame(anchor, axis, normal);
    const Vector3f connectedAnchor = GetWorldConnectedAnchor(m_AutoConfigureConnectedAnchor);

    // Kit frames carry no scale: points and axes are brought in by rotation alone.
    const Transform& own = TransformOf(*this);
    // The current pose is read first so that a part left out of `parts` keeps its value.
    physkit::Transform frame0 = m_Joint->GetLocalPose(0);
    // With a scale of 2, a local anchor of (0, 0.5, 0) stands 1 above the position, and the frame
    // gets 1. InverseTransformPoint would divide the scale out again and give 0.5.
    if ((parts & kFrameAnchors) != 0)
        frame0.p = ToKit(own.InverseTransformDirection(anchor - own.GetPosition()));
    if ((parts & kFrameAxes) != 0)
        frame0.q = ToKit(RotationFromAxes(own.InverseTransformDirection(axis), own.InverseTransformDirection(normal)));
    m_Joint->SetLocalPose(0, frame0);

    physkit::Transform frame1 = m_Joint->GetLocalPose(1);
    const Rigidbody* body = GetConnectedBody();
    if (body != nullptr && body->GetGameObjectPtr() != nullptr)
    {
        const Transform& connected = TransformOf(*body);
        if ((parts & kFrameAnchors) != 0)
            frame1.p = ToKit(connected.InverseTransformDirection(connectedAnchor - connected.GetPosition()));
        if ((parts & kFrameAxes) != 0)
            frame1.q = ToKit(RotationFromAxes(connected.InverseTransformDirection(axis),
                                              connected.InverseTransformDirection(normal)));
    }
    else
    {
        // Without a connected body the second frame is relative to the world, so world values go
        // in unchanged.
        if ((parts & kFrameAnchors) != 0)
            frame1.p = ToKit(connectedAnchor);
        if ((parts & kFrameAxes) != 0)
            frame1.q = ToKit(RotationFromAxes(axis, normal));
    }
    m_Joint->SetLocalPose(1, frame1);
}

void Joint::Cleanup()
{
    // Makes repeated calls harmless: deactivation and destruction can both come here.
    if (m_Joint == nullptr)
        return;
    m_Joint->Release();
    m_Joint = nullptr;
    // The next kit joint starts without frames, so FinishCreate has to compute them.
    m_FramesDirty = true;
    // A sleeping body would otherwise go on resting where the released joint held it.
    if (Rigidbody* body = GetConnectedBody())
        body->WakeUp();
    if (Rigidbody* own = OwnBodyOf(*this))
        own->WakeUp();
}

template <class TransferFunction> void Joint::TransferConnection(TransferFunction& transfer)
{
    // The field is a bare identifier, so it passes through a temporary PPtr and is copied back,
    // which lets a reader or remapper change it.
    PPtr<Rigidbody> connectedBody(m_ConnectedBody);
    transfer.Transfer(connectedBody, "m_ConnectedBody");
    m_ConnectedBody = connectedBody.GetInstanceID();
    transfer.Transfer(m_Anchor, "m_Anchor");
    transfer.Transfer(m_AutoConfigureConnectedAnchor, "m_AutoConfigureConnectedAnchor");
    // Pads after the single-byte flag so that the vector behind it starts on a four-byte boundary.
    // The order of these calls is the stored layout.
    transfer.Align();
    transfer.Transfer(m_ConnectedAnchor, "m_ConnectedAnchor");
}

// Separate from TransferConnection so that a derived joint can place its own fields between the
// two groups.
template <class TransferFunction> void Joint::TransferLimits(TransferFunction& transfer)
{
    transfer.Transfer(m_BreakForce, "m_BreakForce");
    transfer.Transfer(m_BreakTorque, "m_BreakTorque");
    transfer.Transfer(m_EnableCollision, "m_EnableCollision");
    transfer.Transfer(m_EnablePreprocessing, "m_EnablePreprocessing");
}

// The template bodies exist only in this source file, so each transfer type a derived joint uses
// elsewhere must be instantiated here; a missing one shows up as a link error.
#define VANTO_INSTANTIATE_JOINT_TRANSFERS(TransferFunction)                                                            \
    template void Joint::TransferConnection(TransferFunction&);                                                        \
    template void Joint::TransferLimits(TransferFunction&)
VANTO_INSTANTIATE_JOINT_TRANSFERS(StreamWriter);
VANTO_INSTANTIATE_JOINT_TRANSFERS(StreamReader);
VANTO_INSTANTIATE_JOINT_TRANSFERS(ReferenceRemapper);
VANTO_INSTANTIATE_JOINT_TRANSFERS(SwappedStreamReader);
VANTO_INSTANTIATE_JOINT_TRANSFERS(TypeTreeSafeReader);
VANTO_INSTANTIATE_JOINT_TRANSFERS(TypeTreeGenerator);
#undef VANTO_INSTANTIATE_JOINT_TRANSFERS
} // namespace Vanto

VANTO_REGISTER_ABSTRACT_CLASS(Joint, Vanto::Joint);
