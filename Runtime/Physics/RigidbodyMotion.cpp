// The moving side of Rigidbody: forces, velocities and moves, the transform and the actor keeping each
// other in step, root motion, and the frozen axes after each step. Rotations reach the kit normalised:
// a rotation within the engine's tolerance of unit length is still a rotation to the kit.
#include <cmath>

#include "Runtime/Animation/AnimatorMoveData.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Math/Quaternionf.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TransformChangeDispatch.h"
#include "Runtime/Physics/PhysicsKitConversions.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Time/TimeManager.h"
#include "Shims/PhysicsKit/Actors.h"

namespace
{
// Compared strictly: a length of 0.995 passes, 1.02 is refused.
constexpr float kUnitQuaternionTolerance = 0.01f;
const char* const kRotationNotUnit = "Rotation quaternions must be unit length.";

// The kit mode of each engine mode 1 to 5 (0 and the others are forces); the kit's velocity changes
// and accelerations then reach it as impulses and forces scaled by the stored mass.
constexpr int32_t kKitForceModes[5] = {1, 2, 0, 0, 3};

// The finite tests come first, so NaN and infinite components are turned down before a length is
// worked out.
bool IsUnitQuaternion(const Quaternionf& q)
{
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w) &&
           std::fabs(Magnitude(q) - 1.0f) < kUnitQuaternionTolerance;
}

// Callers accept lengths slightly off 1, so the rest of the error is removed here before the kit
// sees the rotation.
physkit::Quat ToKitRotation(const Quaternionf& rotation)
{
    return ToKit(NormalizeSafe(rotation));
}

// Relies on the X, Y and Z bits of a constraint group being consecutive. From kFreezePositionX
// (0x02) the shifts give 0x04 and 0x08, so constraints of 0x04 turn (1, 2, 3) into (1, 0, 3).
Vector3f WithoutFrozen(Vector3f v, int32_t constraints, int32_t firstBit)
{
    for (int axis = 0; axis < 3; ++axis)
    {
        if ((constraints & (firstBit << axis)) != 0)
            v[axis] = 0.0f;
    }
    return v;
}

// Asks the actor's own flag rather than the component's stored one.
bool IsKinematicActor(const physkit::RigidDynamic& actor)
{
    return (actor.GetRigidBodyFlags() & physkit::kRigidBodyKinematic) != 0;
}
} // namespace

// Folds the mass into the vector for the two modes that ignore it: a velocity change of (0, 3, 0)
// with mass 2 leaves as an impulse of (0, 6, 0). Forces and impulses pass unscaled.
Rigidbody::KitForce Rigidbody::ConvertForceMode(const Vector3f& vector, int32_t mode, float mass)
{
    // The range test guards the table index: mode 5 reads entry 4, while 0, negative modes and
    // those above 5 fall back to a plain force.
    const int32_t kitMode = mode >= 1 && mode <= 5 ? kKitForceModes[mode - 1] : 0;
    if (kitMode == static_cast<int32_t>(physkit::ForceMode::kVelocityChange))
        return KitForce{vector * mass, static_cast<int32_t>(physkit::ForceMode::kImpulse)};
    if (kitMode == static_cast<int32_t>(physkit::ForceMode::kAcceleration))
        return KitForce{vector * mass, static_cast<int32_t>(physkit::ForceMode::kForce)};
    return KitForce{vector, kitMode};
}

void Rigidbody::AddForce(const Vector3f& vector, int32_t mode)
{
    // IsInScene has to come first, as it also proves the actor exists before IsKinematicActor
    // dereferences it.
    if (!IsInScene() || (vector.x == 0.0f && vector.y == 0.0f && vector.z == 0.0f) || IsKinematicActor(*m_Actor))
        return;
    const KitForce force = ConvertForceMode(vector, mode, m_Mass);
    m_Actor->AddForce(ToKit(force.vector), static_cast<physkit::ForceMode>(force.kitMode));
}

// The component has no field for velocity, so without an actor the value is dropped and
// GetVelocity goes on returning zero.
void Rigidbody::SetVelocity(const Vector3f& velocity)
{
    if (m_Actor != nullptr)
        m_Actor->SetLinearVelocity(ToKit(WithoutFrozen(velocity, m_Constraints, kFreezePositionX)));
}

Vector3f Rigidbody::GetVelocity() const
{
    return m_Actor != nullptr ? FromKit(m_Actor->GetLinearVelocity()) : Vector3f::zero;
}

void Rigidbody::SetAngularVelocity(const Vector3f& velocity)
{
    if (m_Actor != nullptr)
        m_Actor->SetAngularVelocity(ToKit(WithoutFrozen(velocity, m_Constraints, kFreezeRotationX)));
}

Vector3f Rigidbody::GetAngularVelocity() const
{
    return m_Actor != nullptr ? FromKit(m_Actor->GetAngularVelocity()) : Vector3f::zero;
}

void Rigidbody::MovePosition(const Vector3f& position)
{
    if (m_Actor == nullptr)
        return;
    if (m_IsKinematic)
    {
        SetKinematicTargetPosition(position);
        // Takes the pose's authority away from the transform, so the write-back may move the
        // transform to the simulated pose again.
        ClearPoseDrivenByTransform();
        return;
    }
    // The whole pose is read and only its position replaced, which keeps the rotation.
    physkit::Transform pose = m_Actor->GetGlobalPose();
    pose.p = ToKit(position);
    m_Actor->SetGlobalPose(pose);
}

void Rigidbody::MoveRotation(const Quaternionf& rotation)
{
    // Tested before the actor, so a bad rotation is reported even on a body that has none.
    if (!IsUnitQuaternion(rotation))
    {
        ErrorStringObject(kRotationNotUnit, GetInstanceID());
        return;
    }
    if (m_Actor == nullptr)
        return;
    if (m_IsKinematic)
    {
        SetKinematicTargetRotation(rotation);
        ClearPoseDrivenByTransform();
        return;
    }
    physkit::Transform pose = m_Actor->GetGlobalPose();
    pose.q = ToKitRotation(rotation);
    m_Actor->SetGlobalPose(pose);
}

void Rigidbody::SetKinematicTargetPosition(const Vector3f& position)
{
    if (!IsInScene())
        return;
    physkit::Transform target;
    // Starting from a pending target lets a position move and a rotation move before the same step
    // add up. Starting from the current pose each time would make the second call undo the first.
    if (!m_Actor->GetKinematicTarget(target))
        target = m_Actor->GetGlobalPose();
    target.p = ToKit(position);
    m_Actor->SetKinematicTarget(target);
}

void Rigidbody::SetKinematicTargetRotation(const Quaternionf& rotation)
{
    if (!IsInScene())
        return;
    physkit::Transform target;
    if (!m_Actor->GetKinematicTarget(target))
        target = m_Actor->GetGlobalPose();
    target.q = ToKitRotation(rotation);
    m_Actor->SetKinematicTarget(target);
}

void Rigidbody::SkipInterpolationUntilNextStep()
{
    // Bodies outside the interpolation list don't use the record, so there is nothing to hold
    // back.
    if (m_InterpolationNode.IsInList())
        m_InterpolationRecord.skip = true;
}

void Rigidbody::SetPositionFromAnimation(const Vector3f& position)
{
    if (m_Actor == nullptr)
        return;
    physkit::Transform pose = m_Actor->GetGlobalPose();
    pose.p = ToKit(position);
    if (m_IsKinematic)
    {
        SetKinematicTargetPosition(position);
        ClearPoseDrivenByTransform();
    }
    else
        SkipInterpolationUntilNextStep();
    // A kinematic body is placed here as well as targeted, so a rotation call that follows reads
    // the new position from the actor instead of putting the old one back.
    m_Actor->SetGlobalPose(pose);
}

void Rigidbody::SetRotationFromAnimation(const Quaternionf& rotation)
{
    if (!IsUnitQuaternion(rotation))
    {
        ErrorStringObject(kRotationNotUnit, GetInstanceID());
        return;
    }
    if (m_Actor == nullptr)
        return;
    physkit::Transform pose = m_Actor->GetGlobalPose();
    pose.q = ToKitRotation(rotation);
    if (m_IsKinematic)
    {
        SetKinematicTargetRotation(rotation);
        ClearPoseDrivenByTransform();
    }
    else
        SkipInterpolationUntilNextStep();
    m_Actor->SetGlobalPose(pose);
}

void Rigidbody::SyncPoseFromTransform()
{
    if (m_Actor == nullptr)
        return;
    Vector3f position;
    Quaternionf rotation;
    GetGameObject().QueryTransform()->GetPositionAndRotation(position, rotation);
    const physkit::Transform pose(ToKit(position), ToKitRotation(rotation));
    if (m_IsKinematic)
    {
        // The target is set only in the scene, but the pose below is set either way, so an actor
        // outside the scene still matches its transform.
        if (IsInScene())
            m_Actor->SetKinematicTarget(pose);
        m_BodyFlags |= kPoseDrivenByTransform;
    }
    m_Actor->SetGlobalPose(pose);
}

Quaternionf Rigidbody::GetRotation() const
{
    return m_Actor != nullptr ? FromKit(m_Actor->GetGlobalPose().q) : Quaternionf::identity();
}

void Rigidbody::OnTransformChanged(int32_t changeFlags)
{
    if (m_Actor == nullptr)
        return;
    // The manager is writing this body's own simulated pose back.
    const PhysicsManager* manager = GetPhysicsManagerPtr();
    // Letting the write-back through would teleport the body to the pose it already has and hold
    // its interpolation. A sleeping or kinematic body still goes on past this test.
    if (!m_IsKinematic && manager != nullptr && !manager->GetColliderTransformMessagesEnabled() &&
        !m_Actor->IsSleeping())
        return;

    const bool positionChanged = (changeFlags & kPositionChanged) != 0;
    const bool rotationChanged = (changeFlags & kRotationChanged) != 0;
    // A scale change rereads both position and rotation, even when neither of their bits is set.
    const bool wholePose = (positionChanged && rotationChanged) || (changeFlags & kScaleChanged) != 0;
    if (!wholePose && !positionChanged && !rotationChanged)
        return;
    const Transform& transform = *GetGameObject().QueryTransform();
    // Parts that did not change keep the actor's values.
    physkit::Transform pose = m_Actor->GetGlobalPose();
    if (wholePose || positionChanged)
        pose.p = ToKit(transform.GetPosition());
    if (wholePose || rotationChanged)
        pose.q = ToKitRotation(transform.GetRotation());

    if (!m_IsKinematic)
    {
        m_Actor->SetGlobalPose(pose);
        SkipInterpolationUntilNextStep();
        return;
    }
    // A transform moved by animation moves the body through its target only, so the step sweeps it and
    // it pushes what it meets.
    if ((changeFlags & kChangedByAnimation) == 0)
        m_Actor->SetGlobalPose(pose);
    // A whole pose replaces the target outright. A partial change goes through the setters, which
    // keep the other half of a pending target.
    if (wholePose)
    {
        if (IsInScene())
            m_Actor->SetKinematicTarget(pose);
    }
    else if (rotationChanged)
        SetKinematicTargetRotation(FromKit(pose.q));
    else
        SetKinematicTargetPosition(FromKit(pose.p));
    m_BodyFlags |= kPoseDrivenByTransform;
}

void Rigidbody::ApplyAnimatorMove(AnimatorMoveData& data)
{
    // The handled flag lets one receiver consume the move; a later one would otherwise apply the
    // same displacement again.
    if (m_Actor == nullptr || data.handled)
        return;
    if (m_IsKinematic)
    {
        // The position is a step added to the actor's pose, while the rotation is absolute.
        SetPositionFromAnimation(FromKit(m_Actor->GetGlobalPose().p) + data.deltaPosition);
        SetRotationFromAnimation(data.rotation);
    }
    else
    {
        const Quaternionf rotation = FromKit(m_Actor->GetGlobalPose().q);
        // The blend below is done in the body's frame, so its vertical is the body's own Y axis,
        // not the world's.
        const Quaternionf toBody = Inverse(rotation);
        const TimeManager* time = GetTimeManagerPtr();
        // Without a time manager the factor is 0 and the animation adds no velocity. With 50, a
        // displacement of 0.02 becomes a speed of 1.
        const float inverseDeltaTime = time != nullptr ? time->GetInvDeltaTime() : 0.0f;
        const Vector3f velocity = RotateVectorByQuat(toBody, GetVelocity());
        const Vector3f animated = RotateVectorByQuat(toBody, data.deltaPosition * inverseDeltaTime);
        const float weight = data.gravityWeight;
        // X and Z come from the animation alone; Y is shared by the weight. With weight 0.25, a
        // body speed of -4 and an animated 2 give -1 + 1.5 = 0.5.
        const Vector3f combined(animated.x, weight * velocity.y + (1.0f - weight) * animated.y, animated.z);
        // The share of gravity the animation's vertical motion replaces is taken back.
        const PhysicsManager* manager = GetPhysicsManagerPtr();
        if ((m_Actor->GetActorFlags() & physkit::kActorDisableGravity) == 0 && manager != nullptr)
            AddForce(manager->GetGravity() * -(1.0f - weight), kForce);
        // Back in world axes, where SetVelocity also zeroes the frozen components.
        SetVelocity(RotateVectorByQuat(rotation, combined));
        // MoveRotation places a dynamic body without holding its interpolation back.
        MoveRotation(data.rotation);
    }
    data.handled = true;
}

// Needs the transform to hold the pose from before the step still. Once the simulated pose is
// written back, both centres below agree and pinning does nothing.
void Rigidbody::EnforceConstraints()
{
    if (m_Actor == nullptr)
        return;
    Vector3f transformPosition;
    Quaternionf transformRotation;
    GetGameObject().QueryTransform()->GetPositionAndRotation(transformPosition, transformRotation);
    const physkit::Transform massPose = m_Actor->GetCMassLocalPose();
    const physkit::Transform actorPose = m_Actor->GetGlobalPose();
    const Vector3f massOffset = FromKit(massPose.p);
    const Quaternionf actorRotation = FromKit(actorPose.q);

    // Where the centre of mass stands: on frozen axes where the transform had it, else where the kit has it.
    const Vector3f byTransform = transformPosition + RotateVectorByQuat(transformRotation, massOffset);
    const Vector3f byKit = FromKit(actorPose.p) + RotateVectorByQuat(actorRotation, massOffset);
    Vector3f centre = byKit;
    Vector3f velocity = GetVelocity();
    for (int axis = 0; axis < 3; ++axis)
    {
        if ((m_Constraints & (kFreezePositionX << axis)) != 0)
        {
            centre[axis] = byTransform[axis];
            velocity[axis] = 0.0f;
        }
    }
    if (!m_IsKinematic)
        m_Actor->SetLinearVelocity(ToKit(velocity), false);

    if ((m_Constraints & kFreezeRotation) != 0)
    {
        // A zero component of the tensor is infinite inertia about that axis of the mass frame; once
        // zero it stays locked until the mass distribution is worked out again.
        const Quaternionf massFrame = actorRotation * FromKit(massPose.q);
        // The freeze bits and the tensor count axes of the mass frame, so the spin is taken there
        // first. With that frame turned 90 degrees about Z, a world spin of (0, 2, 0) is (2, 0, 0)
        // and falls to the X bit.
        Vector3f spin = RotateVectorByQuat(Inverse(massFrame), GetAngularVelocity());
        physkit::Vec3 tensor = m_Actor->GetMassSpaceInertiaTensor();
        bool changed = false;
        for (int axis = 0; axis < 3; ++axis)
        {
            // An axis already at zero is passed over, so a locked body doesn't have its tensor
            // written again on each call.
            if ((m_Constraints & (kFreezeRotationX << axis)) != 0 && tensor[axis] > 0.0f)
            {
                tensor[axis] = 0.0f;
                spin[axis] = 0.0f;
                changed = true;
            }
        }
        if (changed)
        {
            m_Actor->SetMassSpaceInertiaTensor(tensor);
            if (!m_IsKinematic)
                m_Actor->SetAngularVelocity(ToKit(RotateVectorByQuat(massFrame, spin)));
        }
    }
    // Goes from the centre of mass back to the actor's origin, so a body frozen in position can
    // still turn about its centre. With X frozen, a centre pinned at x = 1 and an offset of (1, 0,
    // 0) turned 90 degrees about Z to (0, 1, 0), the origin lands at x = 1 although it began at 0.
    const Vector3f position = centre - RotateVectorByQuat(actorRotation, massOffset);
    m_Actor->SetGlobalPose(physkit::Transform(ToKit(position), actorPose.q), false);
}
