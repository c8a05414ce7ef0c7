/*
 * Keeps a component's mass, drag, gravity, constraint and similar settings in step with a dynamic
 * actor in the physics kit. Setters store the value in a field and pass it on when an actor
 * exists, so settings made without one are handed over when CreateActor makes it. The actor is
 * replaced, not moved, when the body enters or leaves the scene: its state is copied over and the
 * attached colliders are rebuilt. Changes to mass, constraints or the kinematic switch go through
 * UpdateMassDistribution, which derives what the user has not set explicitly. Loading fills the
 * fields directly, and AwakeFromLoad then pushes them to the actor.
 */
#include "Runtime/Physics/Rigidbody.h"

#include <algorithm>
#include <cfloat>
#include <type_traits>

#include "Runtime/Animation/AnimatorMoveData.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Objects/AwakeFromLoadMode.h"
#include "Runtime/Objects/ClassImplementation.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TransformHierarchy.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/MeshCollider.h"
#include "Runtime/Physics/PhysicsKitConversions.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PhysicsSDK.h"
#include "Runtime/Physics/ShapeFilterData.h"
#include "Shims/PhysicsKit/Actors.h"
#include "Shims/PhysicsKit/Physics.h"
#include "Shims/PhysicsKit/Scene.h"

namespace
{
constexpr int kRigidbodyVersion = 2;
constexpr uint32_t kConstraintsMetaFlags = 0x400001;
// Shape lists of fewer than this many shapes (2000 bytes) are gathered on the stack.
constexpr uint32_t kStackShapeCount = 250;
// Filter data is rewritten this many shapes at a time.
constexpr uint32_t kShapeBatch = 8;
// Used while a body has no solid shapes from which an inertia tensor could be computed.
const Vector3f kUnitInertia(1.0f, 1.0f, 1.0f);

// The shapes of an actor at one moment, on the stack or in the temporary allocator.
class RigidbodyShapeList
{
public:
    explicit RigidbodyShapeList(const physkit::RigidActor& actor) : m_Heap(kMemTempAlloc)
    {
        m_Count = actor.GetNbShapes();
        m_Shapes = m_Stack;
        if (m_Count >= kStackShapeCount)
        {
            m_Heap.resize_uninitialized(m_Count);
            m_Shapes = m_Heap.data();
        }
        actor.GetShapes(m_Shapes, m_Count);
    }
    // A copy's m_Shapes would still point into the stack array of the list it was copied from.
    RigidbodyShapeList(const RigidbodyShapeList&) = delete;
    RigidbodyShapeList& operator=(const RigidbodyShapeList&) = delete;

    physkit::Shape* const* begin() const { return m_Shapes; }
    physkit::Shape* const* end() const { return m_Shapes + m_Count; }

private:
    physkit::Shape* m_Stack[kStackShapeCount];
    dynamic_array<physkit::Shape*> m_Heap;
    // Points at m_Stack or at the data of m_Heap, so iteration need not know which of the two is
    // in use.
    physkit::Shape** m_Shapes = nullptr;
    uint32_t m_Count = 0;
};

// The colliders with shapes on the actor, gathered before any of them changes its shape.
void GatherAttachedColliders(const physkit::RigidActor& actor, dynamic_array<Collider*>& out)
{
    // A shape's userData is read as its Collider with no check, so a shape on a rigid body must
    // have it set to one.
    const RigidbodyShapeList shapes(actor);
    for (physkit::Shape* shape : shapes)
        out.push_back(static_cast<Collider*>(shape->userData));
}

void RigidbodyOnTransformChanged(Object* receiver, int, const MessageData& data)
{
    static_cast<Rigidbody*>(receiver)->OnTransformChanged(data.GetData<int32_t>());
}

// The message carries a pointer, and a null one is ignored. The receiver can be cast directly
// because the callback is registered for this class only.
void RigidbodyOnAnimatorMove(Object* receiver, int, const MessageData& data)
{
    if (auto* move = data.GetData<AnimatorMoveData*>())
        static_cast<Rigidbody*>(receiver)->ApplyAnimatorMove(*move);
}
} // namespace

Rigidbody::Rigidbody(MemLabelIdentifier label) : Component(label) {}

Rigidbody::~Rigidbody() = default;

const TypeRecord* Rigidbody::GetType() const
{
    return &TypeOf::Rigidbody;
}

// Runs as the class's initialisation callback, named in the registration at the end of the file.
// The data type given with each message must match what its handler reads.
void Rigidbody::InitializeClass()
{
    MessageHandler& handler = GetMessageHandler();
    handler.RegisterMessageCallback(&TypeOf::Rigidbody, kOnTransformChanged, &RigidbodyOnTransformChanged,
                                    &TypeOf::Int);
    handler.RegisterMessageCallback(&TypeOf::Rigidbody, kOnAnimatorMoveBuiltin, &RigidbodyOnAnimatorMove,
                                    &TypeOf::RootMotionData);
}

void Rigidbody::Reset()
{
    Component::Reset();
    // With an actor the setters are used, so that the kit gets the defaults too. Without one the
    // fields are enough, and the applied copies are set along with them so that later setters
    // compare against the right state.
    if (m_Actor != nullptr)
    {
        SetMass(1.0f);
        SetAngularDrag(0.05f);
        SetDrag(0.0f);
        SetConstraints(0);
        SetIsKinematic(false);
        SetUseGravity(true);
        SetCollisionDetectionMode(0);
    }
    else
    {
        m_Mass = 1.0f;
        m_Drag = 0.0f;
        m_AngularDrag = 0.05f;
        m_Constraints = 0;
        m_CollisionDetection = 0;
        m_UseGravity = true;
        m_IsKinematic = false;
        m_AppliedCollisionDetection = 0;
        m_DetectCollisions = true;
        m_AppliedDetectCollisions = true;
    }
    m_Interpolate = kNoInterpolation;
    // A body that no longer interpolates keeps no record.
    UpdateInterpolationRegistration();
}

void Rigidbody::CheckConsistency()
{
    Component::CheckConsistency();
    // The test is negated so that a mass that is not a number is also raised to the minimum. The
    // upper limit is applied by SetMass.
    if (!(m_Mass > kMinimumMass))
        m_Mass = kMinimumMass;
}

void Rigidbody::AwakeFromLoad(int32_t awakeMode)
{
    Component::AwakeFromLoad(awakeMode);
    GameObject* gameObject = GetGameObjectPtr();
    const bool active = gameObject != nullptr && gameObject->IsActive();
    // The actor comes first, because the setters below reach the kit only through it. An inactive
    // object gets an actor as well, but one kept out of the scene.
    CreateActor(active);
    // Values read from a file reach the kit here; otherwise the settings are given to the actor again.
    if ((awakeMode & 1) == 0)
    {
        // The kinematic switch goes before the mass, since SetMass may call
        // UpdateMassDistribution, which treats kinematic bodies differently.
        SetIsKinematic(m_IsKinematic);
        SetMass(m_Mass);
        if (m_Actor != nullptr)
        {
            m_Actor->SetLinearDamping(m_Drag);
            m_Actor->SetAngularDamping(m_AngularDrag);
        }
        SetUseGravity(m_UseGravity);
        SetCollisionDetectionMode(m_CollisionDetection);
        SetDetectCollisions(m_DetectCollisions);
    }
    // CreateActor returns early when the actor is already in the right place, so an interpolation
    // setting changed by a load has to be picked up here.
    UpdateInterpolationRegistration();
    // A new actor is created with a default pose, so an active body takes the pose of its
    // transform before it is simulated.
    if (active)
        SyncPoseFromTransform();
    if (!m_IsKinematic)
        ClearPoseDrivenByTransform();
    // The colliders from here down (to the next body) move their shapes onto the actor.
    if ((awakeMode & kActivateAwakeFromLoad) != 0 && gameObject != nullptr)
        gameObject->QueryTransform()->SendMessageToHierarchy(kForceRecreateCollider, MessageData());
    // An awakening of a body already filed (attached to an active game object, then created) keeps its
    // bucket: the depth is reported once.
    if (!m_DepthNode.IsInList())
        UpdateDepthRegistration();
}

void Rigidbody::Deactivate(DeactivateOperation operation)
{
    Component::Deactivate(operation);
    if (PhysicsManager* manager = GetPhysicsManagerPtr())
        manager->ForgetTriggerPairsOfRigidbody(*this);
    // A deactivated body keeps an actor outside the scene, with its state copied over. When the
    // game object itself is going away that copy would be wasted; CleanupBeforeDestroy releases
    // the actor instead.
    if (operation != kWillDestroyGameObjectDeactivate)
        CreateActor(false);
    // ReleaseActor also unlinks this node, but it does not run here when the object is being
    // destroyed or when the actor was already outside the scene.
    m_DepthNode.RemoveFromList();
}

void Rigidbody::CleanupBeforeDestroy()
{
    // False, so the colliders give up their shapes and are not rebuilt for a body that is going
    // away.
    ReleaseActor(false);
    // ReleaseActor unlinks this node only if there was an actor; this covers a body without one.
    m_InterpolationNode.RemoveFromList();
    Component::CleanupBeforeDestroy();
}

// Rewrites the contact report bits on the shapes the actor already has. CreateActor calls it as
// well after adding an actor to the scene.
void Rigidbody::SupportedMessagesDidChange(int32_t supportedMessages)
{
    if (m_Actor == nullptr)
        return;
    if ((supportedMessages & kHasOnTriggerStay) != 0)
    {
        if (PhysicsManager* manager = GetPhysicsManagerPtr())
            manager->UpdateTriggerStayForRigidbody(*this);
    }
    const uint32_t report = ShapeFilterData::ContactReportRequest(supportedMessages);
    const uint32_t count = m_Actor->GetNbShapes();
    physkit::Shape* batch[kShapeBatch];
    // With 20 shapes the fetches start at 0, 8 and 16, and the last one returns 4.
    for (uint32_t first = 0; first < count; first += kShapeBatch)
    {
        const uint32_t fetched = m_Actor->GetShapes(batch, kShapeBatch, first);
        for (uint32_t i = 0; i < fetched; ++i)
        {
            physkit::FilterData simulation = batch[i]->GetSimulationFilterData();
            // The report bits are replaced as a whole, so requests no longer made disappear, while
            // the layer bits in the same word are kept.
            simulation.word0 = report | (simulation.word0 & ShapeFilterData::kLayerBits);
            batch[i]->SetSimulationFilterData(simulation);
        }
    }
}

// ---- Settings ---------------------------------------------------------------------------------------------

void Rigidbody::SetMass(float mass)
{
    // Not a number counts as too small.
    m_Mass = mass > kMinimumMass ? std::min(mass, kMaximumMass) : kMinimumMass;
    // An automatic tensor depends on the mass and is computed again. A tensor set by the user
    // stays as it is, and only the mass is passed on.
    if (m_ImplicitInertiaTensor)
        UpdateMassDistribution();
    else if (m_Actor != nullptr)
        m_Actor->SetMass(m_Mass);
}

void Rigidbody::SetDrag(float drag)
{
    m_Drag = drag;
    if (m_Actor != nullptr)
        m_Actor->SetLinearDamping(drag);
}

// The actor's value is returned when there is one; the field answers only for a body that has no
// actor.
float Rigidbody::GetDrag() const
{
    return m_Actor != nullptr ? m_Actor->GetLinearDamping() : m_Drag;
}

void Rigidbody::SetAngularDrag(float drag)
{
    m_AngularDrag = drag;
    if (m_Actor != nullptr)
        m_Actor->SetAngularDamping(drag);
}

float Rigidbody::GetAngularDrag() const
{
    return m_Actor != nullptr ? m_Actor->GetAngularDamping() : m_AngularDrag;
}

// Turning gravity on wakes the body, which would otherwise go on sleeping in mid-air. The old
// setting is needed for that test, so the field is updated last.
void Rigidbody::SetUseGravity(bool useGravity)
{
    if (useGravity && !m_UseGravity)
        WakeUp();
    if (m_Actor != nullptr)
        m_Actor->SetActorFlag(physkit::kActorDisableGravity, !useGravity);
    m_UseGravity = useGravity;
}

void Rigidbody::SetIsKinematic(bool kinematic)
{
    m_IsKinematic = kinematic;
    if (m_Actor == nullptr)
        return;
    // Compared with the actor's own flag, because the field has just been overwritten and a load
    // may have changed it without telling the actor.
    const bool actorKinematic = (m_Actor->GetRigidBodyFlags() & physkit::kRigidBodyKinematic) != 0;
    if (actorKinematic == kinematic)
        return;
    // The watchers' triangle meshes leave first: the kit keeps a body with simulated triangle meshes
    // kinematic. Their clean-up unlinks them, so they are taken out of the list beforehand.
    dynamic_array<MeshCollider*> watchers(kMemTempAlloc);
    for (MeshCollider& watcher : m_MeshColliderWatchers)
        watchers.push_back(&watcher);
    for (MeshCollider* watcher : watchers)
        watcher->Cleanup();
    m_Actor->SetRigidBodyFlag(physkit::kRigidBodyKinematic, kinematic);
    UpdateInterpolationRegistration();
    // A kinematic body had only its mass set, so a body that becomes dynamic needs its centre and
    // tensor computed now.
    UpdateMassDistribution();
    // The kit keeps a body with simulated triangle meshes kinematic.
    m_IsKinematic = (m_Actor->GetRigidBodyFlags() & physkit::kRigidBodyKinematic) != 0;
    ClearPoseDrivenByTransform();
    if (!m_IsKinematic)
        WakeUp();
    // The meshes come back only after the switch, so their shapes are made for the body's new
    // state.
    for (MeshCollider* watcher : watchers)
        watcher->CreateIfActive();
}

void Rigidbody::SetConstraints(int32_t constraints)
{
    if (constraints == m_Constraints)
        return;
    // True when a bit that was set is now cleared: from 6 to 2, 6 & ~2 is 4, and the body wakes
    // because it may move in a new way. From 2 to 6 the result is 0 and a sleeping body sleeps on.
    if ((m_Constraints & ~constraints) != 0)
        WakeUp();
    m_Constraints = constraints;
    UpdateMassDistribution();
}

void Rigidbody::SetFreezeRotation(bool freeze)
{
    // Only the rotation bits change; frozen position axes stay frozen.
    SetConstraints(freeze ? (m_Constraints | kFreezeRotation) : (m_Constraints & ~kFreezeRotation));
}

void Rigidbody::SetCollisionDetectionMode(int32_t mode)
{
    // Compared with the mode the shapes were built with, not with the stored field. A load that
    // writes 1 into m_CollisionDetection leaves the applied value at 0, so the call from
    // AwakeFromLoad still sees a difference and rebuilds the shapes.
    if (mode == m_AppliedCollisionDetection)
        return;
    m_CollisionDetection = mode;
    m_AppliedCollisionDetection = mode;
    RecreateAttachedColliders();
}

void Rigidbody::SetDetectCollisions(bool detect)
{
    // The same scheme as for the collision detection mode: the applied copy tells whether the
    // existing shapes are up to date. This setting is not part of the serialized data.
    if (detect == m_AppliedDetectCollisions)
        return;
    m_DetectCollisions = detect;
    m_AppliedDetectCollisions = detect;
    RecreateAttachedColliders();
}

void Rigidbody::RecreateAttachedColliders()
{
    if (m_Actor == nullptr)
        return;
    dynamic_array<Collider*> colliders(kMemTempAlloc);
    GatherAttachedColliders(*m_Actor, colliders);
    for (Collider* collider : colliders)
        collider->ReCreate();
}

void Rigidbody::SetCenterOfMass(const Vector3f& center)
{
    if (m_Actor != nullptr)
    {
        physkit::Transform pose = m_Actor->GetCMassLocalPose();
        // Only the position is replaced; the rotation of the mass frame belongs to the inertia
        // tensor and is kept.
        pose.p = ToKit(center);
        m_Actor->SetCMassLocalPose(pose);
    }
    // Cleared before the update, so that UpdateMassDistribution holds the centre just set and does
    // not compute one from the shapes.
    m_ImplicitCenterOfMass = false;
    UpdateMassDistribution();
}

Vector3f Rigidbody::GetCenterOfMass() const
{
    return m_Actor != nullptr ? FromKit(m_Actor->GetCMassLocalPose().p) : Vector3f::zero;
}

void Rigidbody::SetInertiaTensor(const Vector3f& tensor)
{
    m_ImplicitInertiaTensor = false;
    // Negated so that a component that is not a number is refused as well. A tensor of (1, 0, 1)
    // logs the error and never reaches the actor.
    if (!(tensor.x > FLT_EPSILON && tensor.y > FLT_EPSILON && tensor.z > FLT_EPSILON))
    {
        ErrorStringObject("Inertia tensor must be larger then zero in all coordinates.", GetInstanceID());
        return;
    }
    if (m_Actor != nullptr)
        m_Actor->SetMassSpaceInertiaTensor(ToKit(tensor));
}

void Rigidbody::SetInertiaTensorRotation(const Quaternionf& rotation)
{
    m_ImplicitInertiaTensor = false;
    if (m_Actor == nullptr)
        return;
    // The tensor's rotation is stored as the rotation of the mass frame, so the pose is read first
    // to keep the centre of mass in it.
    physkit::Transform pose = m_Actor->GetCMassLocalPose();
    pose.q = ToKit(rotation);
    m_Actor->SetCMassLocalPose(pose);
}

void Rigidbody::SetInterpolation(Interpolation interpolation)
{
    m_Interpolate = interpolation;
    UpdateInterpolationRegistration();
}

// ---- The actor --------------------------------------------------------------------------------------------

void Rigidbody::CreateActor(bool addToScene)
{
    // An actor already in the right place is kept, so repeated calls with the same argument cost
    // nothing.
    if (m_Actor != nullptr && m_InScene == addToScene)
        return;
    PhysicsSDK& sdk = GetPhysicsSDK();
    const PhysicsManager* manager = GetPhysicsManagerPtr();
    // Without the kit, its scene or the manager the body goes on with no actor; the other methods
    // test m_Actor for this reason.
    if (sdk.physics == nullptr || sdk.scene == nullptr || manager == nullptr)
        return;
    physkit::RigidDynamic* actor = sdk.physics->CreateRigidDynamic(physkit::Transform());
    if (actor == nullptr)
        return;
    actor->SetSolverIterationCounts(
        static_cast<uint32_t>(ClampSolverIterations(manager->GetDefaultSolverIterations())),
        static_cast<uint32_t>(ClampSolverIterations(manager->GetDefaultSolverVelocityIterations())));
    actor->SetSleepThreshold(manager->GetSleepThreshold());
    // The way back from a kit actor to its component.
    actor->userData = this;

    if (physkit::RigidDynamic* old = m_Actor)
    {
        // The new actor takes the old one's state: its place in the scene is all that changes.
        const physkit::Transform massPose = old->GetCMassLocalPose();
        // Everything worth keeping is read before ReleaseActor, which destroys the old actor.
        const physkit::Vec3 tensor = old->GetMassSpaceInertiaTensor();
        const Vector3f velocity = FromKit(old->GetLinearVelocity());
        const Vector3f angularVelocity = FromKit(old->GetAngularVelocity());
        uint32_t positionIterations = 0;
        uint32_t velocityIterations = 0;
        old->GetSolverIterationCounts(positionIterations, velocityIterations);
        const float sleepThreshold = old->GetSleepThreshold();
        const float maxAngularVelocity = old->GetMaxAngularVelocity();
        const float maxDepenetrationVelocity = old->GetMaxDepenetrationVelocity();
        // The attached colliders are rebuilt here while m_Actor is null, before the new actor
        // takes its place.
        ReleaseActor(true);

        m_InScene = addToScene;
        m_Actor = actor;
        // Only values set by the user are copied. Automatic ones are left to
        // UpdateMassDistribution, which SetMass and the kinematic switch call as needed.
        if (!m_ImplicitInertiaTensor)
        {
            SetInertiaTensorRotation(FromKit(massPose.q));
            SetInertiaTensor(FromKit(tensor));
        }
        if (!m_ImplicitCenterOfMass)
            SetCenterOfMass(FromKit(massPose.p));
        SetVelocity(velocity);
        SetAngularVelocity(angularVelocity);
        // The kit keeps its counts small; the clamp only guards the conversion.
        actor->SetSolverIterationCounts(
            static_cast<uint32_t>(ClampSolverIterations(static_cast<int32_t>(std::min(positionIterations, 255u)))),
            static_cast<uint32_t>(ClampSolverIterations(static_cast<int32_t>(std::min(velocityIterations, 255u)))));
        // Replaces the manager's default given to the new actor above, since the old actor may
        // have had its own threshold.
        actor->SetSleepThreshold(sleepThreshold);
        SetIsKinematic(m_IsKinematic);
        SetMass(m_Mass);
        actor->SetLinearDamping(m_Drag);
        actor->SetAngularDamping(m_AngularDrag);
        SetUseGravity(m_UseGravity);
        SetCollisionDetectionMode(m_CollisionDetection);
        SetDetectCollisions(m_DetectCollisions);
        actor->SetMaxAngularVelocity(maxAngularVelocity);
        actor->SetMaxDepenetrationVelocity(maxDepenetrationVelocity);
    }
    else
    {
        m_InScene = addToScene;
        m_Actor = actor;
        // No shape is attached to a first actor yet, so it starts with the unit tensor until
        // colliders give it a better one.
        actor->SetMassSpaceInertiaTensor(ToKit(kUnitInertia));
        actor->SetMass(m_Mass);
        actor->SetLinearDamping(m_Drag);
        actor->SetAngularDamping(m_AngularDrag);
        actor->SetActorFlag(physkit::kActorDisableGravity, !m_UseGravity);
        actor->SetRigidBodyFlag(physkit::kRigidBodyKinematic, m_IsKinematic);
    }

    if (addToScene)
    {
        // Added only after the state is complete, so the scene does not receive a half-configured
        // body.
        sdk.scene->AddActor(*actor);
        // The shapes (none yet, or those of colliders made meanwhile) ask for the reports they need.
        if (const GameObject* gameObject = GetGameObjectPtr())
            SupportedMessagesDidChange(gameObject->GetSupportedMessages());
    }
    // ReleaseActor took the body off the interpolation list, and m_InScene may have changed; both
    // are settled here.
    UpdateInterpolationRegistration();
}

// The colliders drop their shapes before the actor leaves the scene and is released, so none of
// them keeps a shape on a dead actor. The list is gathered first, because afterwards the actor has
// no shapes left to find them by.
void Rigidbody::ReleaseActor(bool recreateColliders)
{
    if (m_Actor != nullptr)
    {
        dynamic_array<Collider*> colliders(kMemTempAlloc);
        GatherAttachedColliders(*m_Actor, colliders);
        for (Collider* collider : colliders)
            collider->Cleanup();
        // An actor made for an inactive object belongs to no scene.
        if (physkit::Scene* scene = m_Actor->GetScene())
            scene->RemoveActor(*m_Actor, true);
        m_Actor->Release();
        m_Actor = nullptr;
        if (recreateColliders)
        {
            for (Collider* collider : colliders)
                collider->RecreateIgnoringRigidbody(this);
        }
        m_InterpolationNode.RemoveFromList();
        // No shape made under older settings is left on this body, so the current settings count
        // as applied.
        m_AppliedCollisionDetection = m_CollisionDetection;
        m_AppliedDetectCollisions = m_DetectCollisions;
    }
    // Outside the test above, so a body without an actor leaves its depth list too.
    m_DepthNode.RemoveFromList();
}

void Rigidbody::UpdateMassDistribution()
{
    if (m_Actor == nullptr)
        return;
    // Forces do not move a kinematic body, so its mass is stored and the tensor is not computed.
    // SetIsKinematic calls this again when the body turns dynamic.
    if (m_IsKinematic)
    {
        m_Actor->SetMass(m_Mass);
        return;
    }
    if (!m_ImplicitInertiaTensor && !m_ImplicitCenterOfMass)
        return;
    bool anySolid = false;
    {
        // The inner block ends the list's life, and with it any temporary memory, before the mass
        // is computed.
        const RigidbodyShapeList shapes(*m_Actor);
        anySolid =
            std::any_of(shapes.begin(), shapes.end(),
                        [](const physkit::Shape* shape) { return (shape->GetFlags() & physkit::kTriggerShape) == 0; });
    }
    if (anySolid)
    {
        // The kit call below overwrites the mass frame and the tensor together, so the values set
        // by the user are saved for putting back.
        const physkit::Transform kept = m_Actor->GetCMassLocalPose();
        const physkit::Vec3 keptTensor = m_Actor->GetMassSpaceInertiaTensor();
        // A null centre lets the kit derive it from the shapes; otherwise the saved one is used.
        physkit::RigidBodyExt::SetMassAndUpdateInertia(*m_Actor, m_Mass, m_ImplicitCenterOfMass ? nullptr : &kept.p);
        if (!m_ImplicitInertiaTensor)
        {
            // The pose is read again so that a newly computed centre survives while the saved
            // rotation returns. With a user tensor and an automatic centre, the result is the new
            // centre with the old rotation and tensor.
            physkit::Transform pose = m_Actor->GetCMassLocalPose();
            pose.q = kept.q;
            m_Actor->SetCMassLocalPose(pose);
            m_Actor->SetMassSpaceInertiaTensor(keptTensor);
        }
        if (m_Constraints != 0)
            EnforceConstraints();
        return;
    }
    // Triggers carry no mass: the body's frame stays at its origin.
    if (m_ImplicitCenterOfMass)
    {
        physkit::Transform pose = m_Actor->GetCMassLocalPose();
        pose.p = physkit::Vec3();
        m_Actor->SetCMassLocalPose(pose);
    }
    if (m_ImplicitInertiaTensor)
    {
        m_Actor->SetMass(m_Mass);
        m_Actor->SetMassSpaceInertiaTensor(ToKit(kUnitInertia));
        if (m_Constraints != 0)
            EnforceConstraints();
    }
}

void Rigidbody::UpdateInterpolationRegistration()
{
    PhysicsManager* manager = GetPhysicsManagerPtr();
    // Only a body that asks for interpolation and is in the scene stays on the manager's list.
    if (m_Interpolate == kNoInterpolation || !IsInScene() || manager == nullptr)
    {
        m_InterpolationNode.RemoveFromList();
        return;
    }
    // A body already listed keeps its record. One that joins starts with an empty record, so no
    // poses from an earlier stay are used.
    if (m_InterpolationNode.IsInList())
        return;
    m_InterpolationRecord = InterpolationRecord();
    manager->m_InterpolatedBodies.push_back(m_InterpolationNode);
}

void Rigidbody::UpdateDepthRegistration()
{
    // Unlinked first, so that a body whose place in the hierarchy changed is filed under its new
    // depth only, and one outside the scene under none.
    m_DepthNode.RemoveFromList();
    PhysicsManager* manager = GetPhysicsManagerPtr();
    if (IsInScene() && manager != nullptr)
        manager->SetRigidbodyDepth(*this, GetHierarchyDepth(*GetGameObject().QueryTransform()));
}

void Rigidbody::WakeUp()
{
    // Kinematic bodies and actors outside the scene are left alone, so setters may call this at
    // any time.
    if (m_Actor != nullptr && !m_IsKinematic && m_Actor->GetScene() != nullptr && m_Actor->IsSleeping())
        m_Actor->WakeUp();
}

template <class TransferFunction> void Rigidbody::Transfer(TransferFunction& transfer)
{
    Component::Transfer(transfer);
    // References are all the component's own.
    if constexpr (std::is_same_v<TransferFunction, ReferenceRemapper>)
        return;
    transfer.SetVersion(kRigidbodyVersion);
    transfer.Transfer(m_Mass, "m_Mass");
    transfer.Transfer(m_Drag, "m_Drag");
    transfer.Transfer(m_AngularDrag, "m_AngularDrag");
    transfer.Transfer(m_UseGravity, "m_UseGravity");
    transfer.Transfer(m_IsKinematic, "m_IsKinematic");
    // Goes through a byte copy so that the same lines serve reading and writing: a writer stores
    // the current value and assigns it back unchanged, a reader replaces it.
    uint8_t interpolate = m_Interpolate;
    transfer.Transfer(interpolate, "m_Interpolate");
    m_Interpolate = static_cast<Interpolation>(interpolate);
    // Three one-byte fields come before this point; the padding puts the next field on an aligned
    // offset.
    transfer.Align();
    bool readFreezeRotation = false;
    // Only the reader that matches fields by type tree can meet an older layout, so the version
    // test is compiled for it alone.
    if constexpr (std::is_same_v<TransferFunction, TypeTreeSafeReader>)
        readFreezeRotation = transfer.IsVersion(1);
    if (readFreezeRotation)
    {
        // Version 1 knew only one switch, for all three rotation axes.
        bool freezeRotation = false;
        transfer.Transfer(freezeRotation, "m_FreezeRotation");
        // The single switch becomes the combined rotation bits, with no position axis frozen.
        m_Constraints = freezeRotation ? kFreezeRotation : 0;
    }
    else
        transfer.Transfer(m_Constraints, "m_Constraints", kConstraintsMetaFlags);
    transfer.Transfer(m_CollisionDetection, "m_CollisionDetection");
}

VANTO_IMPLEMENT_TRANSFERS(Rigidbody);

VANTO_REGISTER_CLASS_WITH_CALLBACKS(Rigidbody, Rigidbody, &Rigidbody::InitializeClass, nullptr);
