/*
 * Steps the physics scene from the player loop and keeps transforms in line with the simulated
 * bodies. Before a frame's fixed steps, awake interpolated bodies get their simulated pose back; a
 * step then records old poses, simulates, writes the new poses to the transforms and handles
 * events. After the steps, interpolated bodies are moved to a blended or predicted pose for
 * display. The actor's pose remains the reference, so the displayed pose must be undone before the
 * next step. Write-back and display both silence the colliders' transform messages while they move
 * things.
 */
#include "Runtime/Physics/PhysicsLoop.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Log/LogMessageStore.h"
#include "Runtime/Core/Math/QuaternionMath.h"
#include "Runtime/ObjectUtility/ObjectDescription.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TransformChangeDispatch.h"
#include "Runtime/Physics/CompletionTask.h"
#include "Runtime/Physics/PhysicsGuards.h"
#include "Runtime/Physics/PhysicsKitConversions.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PhysicsSDK.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Time/TimeManager.h"
#include "Shims/PhysicsKit/Actors.h"
#include "Shims/PhysicsKit/Scene.h"

namespace
{
constexpr float kSmallestAngularSpeed = 0.00001f;

// A game object that hears its body's velocity after the write-back.
struct VelocityChange
{
    int32_t gameObject;
    Vector3f velocity;
};

void PhysicsBeforeFixedSteps()
{
    PhysicsManager* manager = GetPhysicsManagerPtr();
    const TimeManager* time = GetTimeManagerPtr();
    // Without a due step the transforms keep their displayed pose, as nothing is about to be
    // simulated from them.
    if (manager != nullptr && time != nullptr && IsWorldPlayingThisFrame() && time->IsFixedStepDue())
        manager->ResetInterpolatedTransforms();
}

void PhysicsFixedStep()
{
    if (PhysicsManager* manager = GetPhysicsManagerPtr(); manager != nullptr && IsWorldPlayingThisFrame())
        manager->FixedUpdate();
}

void PhysicsAfterFixedSteps()
{
    if (PhysicsManager* manager = GetPhysicsManagerPtr(); manager != nullptr && IsWorldPlayingThisFrame())
        manager->Interpolate();
}

void SetClassRangeHearsTransformChanges(const TypeRecord& type, bool enabled)
{
    MessageHandler& handler = GetMessageHandler();
    // Relies on a type and its descendants having consecutive runtime indices: a type at index 40
    // with a count of 3 covers 40, 41 and 42.
    for (uint32_t index = type.runtimeTypeIndex; index < type.runtimeTypeIndex + type.descendantCount; ++index)
        handler.SetSupported(index, kOnTransformChanged.messageID, enabled);
}

// The body's transform takes the pose without re-posing its colliders; interpolated bodies report the
// move as changed position and rotation.
void StoreBodyPose(Rigidbody& body, const Vector3f& position, const Quaternionf& rotation, bool direct)
{
    Transform& transform = *body.GetGameObject().QueryTransform();
    if (!direct)
    {
        transform.SetPositionAndRotation(position, rotation);
        return;
    }
    transform.SetPositionAndRotationWithoutNotification(position, rotation);
    // The write above tells nobody, so the change has to be marked by hand for those who follow
    // position and rotation changes.
    transform.MarkHierarchyChanged(kPositionChanged | kRotationChanged);
}

Quaternionf ExtrapolatedTurn(const Vector3f& angularVelocity, float time)
{
    const float speed = Magnitude(angularVelocity);
    // The speed is a divisor below, so a body that is not turning would otherwise yield NaN
    // components.
    if (speed <= kSmallestAngularSpeed)
        return Quaternionf::identity();
    const float half = time * speed * 0.5f;
    // Dividing by the speed makes the axis unit length, and the sine of the half angle scales it.
    // For a velocity of (0, 2, 0) and a time of 0.5, half is 0.5 and the turn is about (0, 0.479,
    // 0, 0.878), one radian around y.
    const Vector3f axis = angularVelocity * (std::sin(half) / speed);
    const Quaternionf turn(axis.x, axis.y, axis.z, std::cos(half));
    return NormalizeSafe(turn);
}
} // namespace

void InstallPhysicsLoopSlots()
{
    PlayerLoopSlots& slots = GetPlayerLoopSlots();
    slots.frame[kPhysicsBeforeFixedSteps] = &PhysicsBeforeFixedSteps;
    slots.frame[kPhysicsFixedStep] = &PhysicsFixedStep;
    slots.frame[kPhysicsAfterFixedSteps] = &PhysicsAfterFixedSteps;
}

void RemovePhysicsLoopSlots()
{
    PlayerLoopSlots& slots = GetPlayerLoopSlots();
    // A slot is emptied only while it still holds this module's function, so a handler installed
    // there since is left in place.
    if (slots.frame[kPhysicsBeforeFixedSteps] == &PhysicsBeforeFixedSteps)
        slots.frame[kPhysicsBeforeFixedSteps] = nullptr;
    if (slots.frame[kPhysicsFixedStep] == &PhysicsFixedStep)
        slots.frame[kPhysicsFixedStep] = nullptr;
    if (slots.frame[kPhysicsAfterFixedSteps] == &PhysicsAfterFixedSteps)
        slots.frame[kPhysicsAfterFixedSteps] = nullptr;
}

void PhysicsManager::SetColliderTransformMessagesEnabled(bool enabled)
{
    SetClassRangeHearsTransformChanges(TypeOf::Collider, enabled);
    m_ColliderTransformMessagesEnabled = enabled;
}

// Pending reports are printed even when there is no scene to step, because the early return comes
// after them.
void PhysicsManager::FixedUpdate()
{
    // Each report leaves the list before it is printed: a log listener may switch colliders off or destroy
    // them, which unlinks their reports, and what it links anew waits for the next step.
    List<PhysicsDeferredReport> pending;
    pending.append(m_DeferredReports);
    while (!pending.empty())
    {
        const PhysicsDeferredReport& report = pending.front();
        EngineString text(report.message);
        text += " ";
        text += GetHierarchyPathDescription(report.object);
        const int mode = report.warning ? kLogModeWarning : kLogModeError;
        const int32_t instanceID = report.object != nullptr ? report.object->GetInstanceID() : 0;
        // Text, mode and instance ID have been copied out by now; the report must not be read past
        // this point, since the log call may lead to its destruction.
        pending.front_node().RemoveFromList();
        ReportLogMessageOnce(text.c_str(), mode, instanceID);
    }

    physkit::Scene* scene = GetPhysicsScene();
    const TimeManager* time = GetTimeManagerPtr();
    if (GetPhysicsObject() == nullptr || scene == nullptr || time == nullptr)
        return;
    for (Rigidbody& body : m_InterpolatedBodies)
    {
        // A body skipped by Interpolate takes part again from this step on.
        body.m_InterpolationRecord.skip = false;
        if (body.GetInterpolation() == Rigidbody::kInterpolate)
        {
            // Read before Simulate, so the record holds the pose at the start of the step and the
            // actor holds the one at its end; Interpolate blends between the two.
            const physkit::Transform pose = body.GetActor()->GetGlobalPose();
            body.m_InterpolationRecord.previousPosition = FromKit(pose.p);
            body.m_InterpolationRecord.previousRotation = FromKit(pose.q);
        }
    }
    physkit::SimulationStatistics statistics;
    scene->GetSimulationStatistics(statistics);
    // With no dynamic bodies the step ends here: nothing is simulated or written back, and
    // ProcessEvents does not run either.
    if (statistics.nbDynamicBodies == 0)
        return;
    // The step runs on the job system; this thread helps with pending jobs until its completion task ran.
    CompletionTask& completion = GetStepCompletionTask();
    completion.Initialize(*scene);
    if (scene->Simulate(time->GetFixedDeltaTime(), &completion))
    {
        // The reference held here goes before the wait, as the completion task cannot run while it
        // is still counted.
        completion.RemoveReference();
        completion.Wait();
    }
    scene->FetchResults(true);

    // Poses coming from the simulation must not reach the colliders as if someone had moved them.
    // Messages are on again before events are processed, so moves made from there on are heard.
    SetColliderTransformMessagesEnabled(false);
    WriteBackBodyPoses();
    SetColliderTransformMessagesEnabled(true);
    ProcessEvents();
    EraseRemovedTriggerPairs();
}

void PhysicsManager::WriteBackBodyPoses()
{
    // Who hears its velocity is told once every pose is back: a handler may destroy bodies still
    // waiting in the buckets.
    dynamic_array<VelocityChange> velocityChanges(kMemTempAlloc);
    for (List<Rigidbody>& bucket : m_DepthBuckets)
    {
        for (Rigidbody& body : bucket)
        {
            physkit::RigidDynamic& actor = *body.GetActor();
            // A sleeping body has not moved, so its transform stays as it is and no velocity is
            // reported for it.
            if (actor.IsSleeping())
                continue;
            // Done before the pose and velocity are read, so that both include whatever it changes
            // on the actor.
            if (body.GetConstraints() != 0)
                body.EnforceConstraints();
            // Here the transform leads and the actor follows, so writing the pose back would
            // overwrite the source. Such bodies send no velocity message either.
            if (body.IsPoseDrivenByTransform())
                continue;
            const physkit::Transform pose = actor.GetGlobalPose();
            StoreBodyPose(body, FromKit(pose.p), FromKit(pose.q),
                          body.GetInterpolation() != Rigidbody::kNoInterpolation);
            const GameObject& gameObject = body.GetGameObject();
            if ((gameObject.GetSupportedMessages() & kHasOnDidVelocityChange) != 0)
                velocityChanges.push_back(
                    VelocityChange{gameObject.GetInstanceID(), FromKit(actor.GetLinearVelocity())});
        }
    }
    for (const VelocityChange& change : velocityChanges)
    {
        // Looked up again by instance ID, because an earlier handler may have destroyed the
        // object; in that case its message is dropped.
        if (auto* gameObject = static_cast<GameObject*>(FindObjectInRegistry(change.gameObject)))
            gameObject->SendMessageAny(kOnDidVelocityChange, MessageData(&change.velocity, &TypeOf::Vector3f));
    }
}

void PhysicsManager::ResetInterpolatedTransforms()
{
    for (Rigidbody& body : m_InterpolatedBodies)
    {
        const physkit::RigidDynamic& actor = *body.GetActor();
        if (actor.IsSleeping())
            continue;
        const physkit::Transform pose = actor.GetGlobalPose();
        // Written without notification, since this only restores what the simulation already knows
        // and must not count as a move.
        body.GetGameObject().QueryTransform()->SetPositionAndRotationWithoutNotification(FromKit(pose.p),
                                                                                         FromKit(pose.q));
    }
}

void PhysicsManager::Interpolate()
{
    const TimeManager* time = GetTimeManagerPtr();
    if (time == nullptr || m_InterpolatedBodies.empty())
        return;
    // The setters below do notify, so both colliders and bodies are silenced; a body would
    // otherwise react to its own display pose. The body guard ends with the scope, but the
    // collider switch is undone by hand on the last line, so a return added in between would leave
    // it off.
    SetColliderTransformMessagesEnabled(false);
    const ClassTransformChangesMuted bodiesMuted(TypeOf::Rigidbody);

    const double sinceStep = time->GetCurTime() - time->GetFixedTime();
    const float elapsed = static_cast<float>(sinceStep);
    // The share of a step that has passed: 0.005 seconds into a 0.02 second step gives 0.25. The
    // clamp keeps the blend from running past the newest pose, while extrapolation uses the
    // unclamped elapsed time.
    const float factor = std::clamp(static_cast<float>(sinceStep / time->GetFixedDeltaTime()), 0.0f, 1.0f);
    for (Rigidbody& body : m_InterpolatedBodies)
    {
        const physkit::RigidDynamic& actor = *body.GetActor();
        if (body.m_InterpolationRecord.skip || actor.IsSleeping())
            continue;
        const physkit::Transform pose = actor.GetGlobalPose();
        const Vector3f position = FromKit(pose.p);
        const Quaternionf rotation = FromKit(pose.q);
        if (body.GetInterpolation() == Rigidbody::kExtrapolate)
        {
            // Predicts from the newest pose: at position 10 with velocity 4, 0.01 seconds later
            // the body shows at 10.04. The turn multiplies from the left because the angular
            // velocity is in world space.
            body.GetGameObject().QueryTransform()->SetPositionAndRotation(
                position + FromKit(actor.GetLinearVelocity()) * elapsed,
                ExtrapolatedTurn(FromKit(actor.GetAngularVelocity()), elapsed) * rotation);
        }
        else if (body.GetInterpolation() == Rigidbody::kInterpolate)
        {
            const Rigidbody::InterpolationRecord& record = body.m_InterpolationRecord;
            // The display trails the simulation by up to one step: from 2 to 3 with a factor of
            // 0.25 the body shows at 2.25.
            body.GetGameObject().QueryTransform()->SetPositionAndRotation(
                position * factor + record.previousPosition * (1.0f - factor),
                QuaternionSlerp(record.previousRotation, rotation, factor));
        }
    }

    SetColliderTransformMessagesEnabled(true);
}
