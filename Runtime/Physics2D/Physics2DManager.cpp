/*
 * Advances the 2D physics world by fixed steps and carries the results to transforms. FixedUpdate
 * saves the last poses, steps the solver, writes poses back from shallow to deep hierarchy levels,
 * runs the participants, breaks overloaded joints and finally reports collisions. Between steps,
 * Interpolate places transforms from the poses and velocities that FixedUpdate left in each body's
 * step record. Registering or removing a body only marks the lists as changed; the next
 * FixedUpdate then rebuilds the interpolated list. The manager also holds the collider pairs whose
 * collisions are ignored.
 */
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DMath.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Init/StaticModules.h"
#include "Runtime/Core/Interfaces/ModuleInterfaceSlots.h"
#include "Runtime/Core/Math/QuaternionMath.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ImmediateDestructionOffInCallbacks.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TransformHierarchy.h"
#include "Runtime/Objects/TypeRegistry.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Physics2DState.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Physics2D/Solver/b2PhysicsWorld.h"
#include "Runtime/Time/TimeManager.h"

namespace
{
// Steps shorter than this count as too short to derive a joint's reaction from, since that needs 1
// / dt.
constexpr float kSmallestStep = 0.0001f;
// Serves two tests in InterpolateAt: the least spin worth applying and the least quaternion length
// worth dividing by.
constexpr float kSmallestAngularSpeed = 0.00001f;
// These two counts are used only while there is no settings object.
constexpr int32_t kDefaultVelocityIterations = 8;
constexpr int32_t kDefaultPositionIterations = 3;

// The newest manager alive; it is the 2D physics only while it is the registered interface.
Physics2DManager* s_LiveManager = nullptr;
// The one the module's start-up made.
Physics2DManager* s_ModuleManager = nullptr;

void InitializeModule()
{
    // An implementation registered earlier is kept. s_ModuleManager then stays null, which tells
    // CleanupModule that it has nothing to delete.
    if (GetIPhysics2D() != nullptr)
        return;
    s_ModuleManager = VANTO_NEW(Physics2DManager, kMemPhysics2D)();
    SetIPhysics2D(s_ModuleManager);
}

void CleanupModule()
{
    if (s_ModuleManager == nullptr)
        return;
    // The interface is cleared before the delete so that it never points at a destroyed manager.
    // An interface someone else has put in place since is left alone.
    if (GetIPhysics2D() == s_ModuleManager)
        SetIPhysics2D(nullptr);
    VantoDelete(s_ModuleManager, kMemPhysics2D);
    s_ModuleManager = nullptr;
}

void NoOp() {}

void RegisterModuleCallbacks()
{
    InstallPhysics2DSettingsHooks();
    GlobalCallbackRegistry& callbacks = GetGlobalCallbacks();
    callbacks.initialized.Register(&InitializeModule);
    callbacks.registered.Register(&NoOp);
    callbacks.cleanup.Register(&CleanupModule);
}

const StaticModuleRegistrar s_Physics2DModuleRegistrar(&RegisterModuleCallbacks, 0);

bool IsFinite(float value)
{
    return std::isfinite(value);
}

// Moved to the origin at rest; joints on it are made again so they do not pull it back.
void ResetNonFiniteBody(b2PhysicsBody& body, List<Joint2DBreakable>& joints)
{
    body.SetPose(b2Vector2(0.0f, 0.0f), 0.0f);
    body.m_LinearVelocity = b2Vector2(0.0f, 0.0f);
    // Static and fixed-rotation bodies are passed over, as in ApplyPendingAngularVelocity.
    if (body.GetType() != b2_staticBody && !body.IsFixedRotation())
        body.m_AngularVelocity = 0.0f;
    // The user data is read as the owning Rigidbody2D; without one, or without its GameObject, no
    // joint can be matched.
    const auto* rigidbody = static_cast<const Rigidbody2D*>(body.m_UserData);
    if (rigidbody == nullptr || rigidbody->GetGameObjectPtr() == nullptr)
        return;
    // A joint is matched by its component sitting on the same GameObject as the rigidbody.
    for (Joint2DBreakable& joint : joints)
        if (joint.GetComponent().GetGameObjectPtr() == rigidbody->GetGameObjectPtr())
            joint.RecreateCoreJoint();
}

// The same class bit for `type` and its subclasses, so muting a class mutes what it covers.
void SetHearsTransformChanges(const TypeRecord& type, bool enabled)
{
    GetMessageHandler().SetSupported(type.runtimeTypeIndex, kOnTransformChanged.messageID, enabled);
}
} // namespace

void ApplyPendingLinearVelocity(Rigidbody2D& rigidbody)
{
    Rigidbody2DStepRecord& record = rigidbody.m_StepRecord;
    if (!record.linearVelocityPending)
        return;
    // Cleared before the body is looked up, so a request made for a missing body is dropped rather
    // than applied to a later one.
    record.linearVelocityPending = false;
    b2PhysicsBody* body = rigidbody.GetBody();
    if (body == nullptr)
        return;
    if (body->GetType() != b2_staticBody)
    {
        const b2Vector2 velocity(record.pendingLinearVelocity.x, record.pendingLinearVelocity.y);
        // The velocity field is written directly, so waking is done here by hand. A zero velocity
        // does not wake a sleeping body.
        if (velocity.x != 0.0f || velocity.y != 0.0f)
            body->SetAwake(true);
        body->m_LinearVelocity = velocity;
    }
    // Damping is refreshed for static bodies too, but only when a velocity was pending.
    body->m_LinearDamping = rigidbody.GetLinearDrag();
}

void ApplyPendingAngularVelocity(Rigidbody2D& rigidbody)
{
    Rigidbody2DStepRecord& record = rigidbody.m_StepRecord;
    if (!record.angularVelocityPending)
        return;
    record.angularVelocityPending = false;
    b2PhysicsBody* body = rigidbody.GetBody();
    if (body == nullptr)
        return;
    // A body that may not turn keeps its angular velocity, though its damping is still refreshed
    // below.
    if (body->GetType() != b2_staticBody && !body->IsFixedRotation())
    {
        if (record.pendingAngularVelocity != 0.0f)
            body->SetAwake(true);
        body->m_AngularVelocity = record.pendingAngularVelocity;
    }
    body->m_AngularDamping = rigidbody.GetAngularDrag();
}

float InterpolationAlpha(float elapsed, float fixedDeltaTime)
{
    const float quotient = elapsed / fixedDeltaTime;
    return quotient > 0.0f ? std::min(quotient, 1.0f) : 0.0f;
}

Physics2DManager* GetPhysics2DManager()
{
    // Null as soon as another implementation is registered, even though this manager is still
    // alive.
    return s_LiveManager != nullptr && GetIPhysics2D() == s_LiveManager ? s_LiveManager : nullptr;
}

Physics2DManager::Physics2DManager() : m_IgnoredPairs(kMemPhysics2D, 32), m_ColliderClasses(kMemPhysics)
{
    // The map reserves two keys, for empty and for erased slots, so neither may be stored as a
    // pair. Nulls are refused by IsCollisionIgnored, and no collider lies at the all-ones address.
    m_IgnoredPairs.SetEmptyKey(ColliderPair{nullptr, nullptr});
    const auto allBits = reinterpret_cast<const Collider2D*>(std::numeric_limits<uintptr_t>::max());
    m_IgnoredPairs.SetDeletedKey(ColliderPair{allBits, allBits});
    // Gathered once, so a collider class registered later would not be muted by
    // SetColliderTransformMessages.
    FindAllDerivedClasses(&TypeOf::Collider2D, m_ColliderClasses, true);
    s_LiveManager = this;
}

Physics2DManager::~Physics2DManager()
{
    // A newer manager may have taken the place already and must keep it.
    if (s_LiveManager == this)
        s_LiveManager = nullptr;
}

size_t Physics2DManager::ColliderPairHash::operator()(const ColliderPair& pair) const
{
    const auto first = reinterpret_cast<uintptr_t>(pair.first);
    const auto second = reinterpret_cast<uintptr_t>(pair.second);
    // The low four address bits are shifted out because alignment makes them vary little. Only the
    // first pointer is multiplied, so swapping the two gives another hash; OrderedPair fixes the
    // order beforehand.
    return static_cast<size_t>((first >> 4) * 0x9E3779B97F4A7C15ull ^ (second >> 4));
}

// Sorted by instance ID so that a pair has one key whichever way it is given: IDs 12 and -4 give
// (-4, 12) both ways.
Physics2DManager::ColliderPair Physics2DManager::OrderedPair(const Collider2D& a, const Collider2D& b)
{
    return a.GetInstanceID() < b.GetInstanceID() ? ColliderPair{&a, &b} : ColliderPair{&b, &a};
}

void Physics2DManager::RegisterRigidbody(Rigidbody2D& body)
{
    const Transform* transform = body.GetGameObjectPtr() != nullptr ? body.GetGameObject().QueryTransform() : nullptr;
    // Levels deeper than the last list share that list, and a body without a transform counts as a
    // root. The level is taken at registration, so a body whose depth changes must be registered
    // again to move.
    const int depth = transform != nullptr ? std::clamp(GetHierarchyDepth(*transform), 0, kDepthListCount - 1) : 0;
    m_DepthLists[depth].push_back(body.m_DepthLink);
    m_ListsChanged = true;
}

void Physics2DManager::UnregisterRigidbody(Rigidbody2D& body)
{
    // Both links live inside the body, so it has to leave both lists before it is destroyed.
    body.m_DepthLink.RemoveFromList();
    body.m_StepRecord.interpolationLink.RemoveFromList();
    m_ListsChanged = true;
}

bool Physics2DManager::IsInDepthList(const Rigidbody2D& body, int depth) const
{
    // The const_cast is there only to iterate; nothing in the list is changed.
    for (const Rigidbody2D& listed : const_cast<List<Rigidbody2D>&>(m_DepthLists[depth]))
        if (&listed == &body)
            return true;
    return false;
}

bool Physics2DManager::IsCollisionIgnored(const Collider2D* a, const Collider2D* b) const
{
    // A collider is never ignored against itself, and the null test also keeps the map's reserved
    // empty key out of the lookup.
    if (a == nullptr || b == nullptr || a == b)
        return false;
    return m_IgnoredPairs.Find(OrderedPair(*a, *b)) != m_IgnoredPairs.end();
}

void Physics2DManager::IgnoreCollision(const Collider2D& a, const Collider2D& b)
{
    // Repeating the call, in either order, reaches the same key.
    if (&a != &b)
        m_IgnoredPairs.Insert(OrderedPair(a, b), true);
}

void Physics2DManager::RemoveIgnoredCollisions(const Collider2D& collider)
{
    // The keys are collected first and erased afterwards, so the map is not altered while it is
    // being iterated.
    dynamic_array<ColliderPair> holding(kMemTempAlloc);
    for (const auto& entry : m_IgnoredPairs)
        if (entry.first.first == &collider || entry.first.second == &collider)
            holding.push_back(entry.first);
    for (const ColliderPair& pair : holding)
        m_IgnoredPairs.Erase(pair);
}

// Callers switch this off around their own transform writes and must switch it on again, or
// colliders would stop hearing of moves.
void Physics2DManager::SetColliderTransformMessages(bool enabled)
{
    for (const TypeRecord* type : m_ColliderClasses)
        SetHearsTransformChanges(*type, enabled);
    m_ColliderTransformMessages = enabled;
}

void Physics2DManager::FixedUpdate()
{
    Physics2DState* state = GetPhysics2DState();
    const TimeManager* time = GetTimeManagerPtr();
    if (state == nullptr || state->world == nullptr || time == nullptr)
        return;
    const float dt = time->GetFixedDeltaTime();

    // Must run before the step: the last result becomes the start of the next blend. If a body
    // stood at x = 2 and the step takes it to 2.5, the record then holds 2 as previous and 2.5 as
    // current.
    for (Rigidbody2D& body : m_Interpolated)
    {
        if (!body.GetSimulated())
            continue;
        Rigidbody2DStepRecord& record = body.m_StepRecord;
        record.previousPoseValid = body.GetInterpolation() != Rigidbody2D::kNoInterpolation;
        if (record.previousPoseValid)
        {
            record.previousPosition = record.currentPosition;
            record.previousRotation = record.currentRotation;
        }
    }

    const Physics2DSettings* settings = GetPhysics2DSettingsPtr();
    state->world->Step(dt, settings != nullptr ? settings->GetValues().velocityIterations : kDefaultVelocityIterations,
                       settings != nullptr ? settings->GetValues().positionIterations : kDefaultPositionIterations);

    // The poses written below come from the solver, so colliders must not take them as moves made
    // from outside.
    SetColliderTransformMessages(false);
    // Emptied only when bodies came or went; the loop below then links the interpolating ones
    // again. Each removal unlinks the front node, which ends the loop.
    if (m_ListsChanged)
        while (!m_Interpolated.empty())
            m_Interpolated.front_node().RemoveFromList();
    // Parents go before children because moving a parent carries its children along. A child
    // written first at x = 5 would end at 6 once its parent moved by 1; written second, it stays
    // at 5.
    for (int depth = 0; depth < kDepthListCount; ++depth)
    {
        for (Rigidbody2D& rigidbody : m_DepthLists[depth])
        {
            if (!rigidbody.GetSimulated())
                continue;
            // Done after the step, so these velocities drive the next one. They come before the
            // awake test because a nonzero velocity wakes the body, which then gets its pose
            // written back.
            ApplyPendingLinearVelocity(rigidbody);
            ApplyPendingAngularVelocity(rigidbody);
            if (m_ListsChanged && rigidbody.GetInterpolation() != Rigidbody2D::kNoInterpolation)
                m_Interpolated.push_back(rigidbody.m_StepRecord.interpolationLink);
            const b2PhysicsBody* body = rigidbody.GetBody();
            // Sleeping bodies have not moved and are skipped. A static body below the root is
            // written regardless, since a parent may just have carried its transform away.
            if (body != nullptr && (body->IsAwake() || (depth >= 1 && rigidbody.GetBodyType() == Rigidbody2D::kStatic)))
                WriteBackPose(rigidbody);
        }
    }
    // Cleared only after the loop, which reads it for each body.
    m_ListsChanged = false;
    SetColliderTransformMessages(true);

    for (FixedUpdate2DParticipant& participant : m_FixedUpdateParticipants)
        if (participant.GetCoreObject() != nullptr)
            participant.FixedUpdate2D(dt);

    BreakJoints(dt);

    // Collisions are reported last, when transforms hold the new poses and broken joints have been
    // dealt with. The guard lasts until the function returns and so covers the whole report.
    const ImmediateDestructionOffInCallbacks noDestruction;
    state->collisionListener.ReportCollisions();
}

// The body must exist; FixedUpdate checks that before calling.
void Physics2DManager::WriteBackPose(Rigidbody2D& rigidbody)
{
    b2PhysicsBody& body = *rigidbody.GetBody();
    // Done before the pose is read, so that NaN or infinity does not reach the transform.
    if (!IsFinite(body.GetPosition().x) || !IsFinite(body.GetPosition().y) || !IsFinite(body.GetAngle()))
        ResetNonFiniteBody(body, m_Joints);
    const float angle = body.GetAngle();

    Transform& transform = *rigidbody.GetGameObject().QueryTransform();
    // Starts from the transform's own position so that z, which the solver does not have, is kept.
    Vector3f position = transform.GetPosition();
    position.x = body.GetPosition().x;
    position.y = body.GetPosition().y;
    // A quaternion and its negative mean the same rotation, so one sign is settled on before the
    // angle is measured. With a body at 1.5 radians and a transform turned by 0.5, the turn added
    // is 1.0, multiplied from the left to act about the world axis.
    Quaternionf rotation = WithNonNegativeW(transform.GetRotation());
    // Replaces the twist about world z by the body's angle; any tilt of the transform stays.
    rotation = TurnAboutZ(angle - ZAngle(rotation)) * rotation;

    Rigidbody2DStepRecord& record = rigidbody.m_StepRecord;
    // The flag marks the write as the manager's own. It matters here because FixedUpdate mutes
    // only colliders, while Rigidbody2D still hears transform changes.
    record.writingTransform = true;
    transform.SetPositionAndRotation(position, rotation);
    // Written and current agree after a step; interpolation later changes only the written pose.
    record.writtenPosition = record.currentPosition = position;
    record.writtenRotation = record.currentRotation = rotation;
    record.writingTransform = false;
}

void Physics2DManager::BreakJoints(float dt)
{
    // Below the smallest step, reactions are taken as zero, so no joint with a limit of zero or
    // more breaks in it.
    const bool measurable = dt >= kSmallestStep;
    const float invDt = measurable ? 1.0f / dt : 0.0f;
    constexpr float kUnbreakable = std::numeric_limits<float>::infinity();
    for (auto next = m_Joints.begin(); next != m_Joints.end();)
    {
        // The iterator moves on before the joint is handled, because destroying the joint can take
        // it out of the list.
        Joint2DBreakable& joint = *next;
        ++next;
        const bool reactionKnown = measurable && joint.GetCoreJoint() != nullptr;
        bool breaks = false;
        if (joint.GetBreakForce() != kUnbreakable)
        {
            const Vector2f force = reactionKnown ? joint.GetReactionForce(invDt) : Vector2f::zero;
            // The limit itself still holds: a force of 10 against a limit of 10 does not break the
            // joint.
            breaks = Magnitude(force) > joint.GetBreakForce();
        }
        // Torque is looked at only if the force has not already broken the joint; an infinite
        // limit skips the query.
        if (!breaks && joint.GetBreakTorque() != kUnbreakable)
        {
            const float torque = reactionKnown ? joint.GetReactionTorque(invDt) : 0.0f;
            breaks = torque > joint.GetBreakTorque();
        }
        if (!breaks)
            continue;
        Vanto::Component& component = joint.GetComponent();
        // Taken before the message, since its receivers may destroy the component and leave the
        // reference dangling.
        const int32_t instanceID = component.GetInstanceID();
        {
            // The guard covers the message alone; its block closes before the joint itself is
            // destroyed.
            const ImmediateDestructionOffInCallbacks noDestruction;
            if (GameObject* gameObject = component.GetGameObjectPtr())
                gameObject->SendMessageAny(kOnJointBreak2D,
                                           MessageData(static_cast<Object*>(&component), component.GetType()));
        }
        // Looked up again by ID, so a joint that is already gone, or has lost its GameObject, is
        // not destroyed a second time.
        Object* still = FindObjectInRegistry(instanceID);
        if (still != nullptr && static_cast<Vanto::Component*>(still)->GetGameObjectPtr() != nullptr)
            DestroyObjectWithChecks(still);
    }
}

void Physics2DManager::Interpolate()
{
    // The elapsed time is what has passed since the last fixed step: at time 1.05, with the last
    // step at 1.04 and a step of 0.02, the blend is about 0.5.
    const TimeManager* time = GetTimeManagerPtr();
    if (time == nullptr)
        return;
    // Both times in single precision before the subtraction.
    InterpolateAt(static_cast<float>(time->GetCurTime()) - static_cast<float>(time->GetFixedTime()),
                  time->GetFixedDeltaTime());
}

void Physics2DManager::InterpolateAt(float elapsed, float fixedDeltaTime)
{
    if (m_Interpolated.empty())
        return;
    // Rigidbodies are muted along with colliders, as these are in-between poses that must not be
    // taken for new ones. The early return stands above this, so no path leaves them muted.
    SetColliderTransformMessages(false);
    SetHearsTransformChanges(TypeOf::Rigidbody2D, false);

    const float alpha = InterpolationAlpha(elapsed, fixedDeltaTime);
    for (Rigidbody2D& rigidbody : m_Interpolated)
    {
        Rigidbody2DStepRecord& record = rigidbody.m_StepRecord;
        const b2PhysicsBody* body = rigidbody.GetBody();
        // Besides a previous pose to blend from, a body needs to be awake; one at rest keeps the
        // transform it has.
        if (!rigidbody.GetSimulated() || rigidbody.GetInterpolation() == Rigidbody2D::kNoInterpolation ||
            !record.previousPoseValid || (body != nullptr && !body->IsAwake()))
            continue;
        Transform& transform = *rigidbody.GetGameObject().QueryTransform();
        Vector3f position = record.currentPosition;
        Quaternionf rotation = record.currentRotation;
        if (rigidbody.GetInterpolation() == Rigidbody2D::kInterpolate)
        {
            // With previous x = 2, current x = 4 and alpha = 0.25, this gives 1 + 1.5 = 2.5. The
            // transform thus trails the solver by up to one step.
            position.x = alpha * record.currentPosition.x + (1.0f - alpha) * record.previousPosition.x;
            position.y = alpha * record.currentPosition.y + (1.0f - alpha) * record.previousPosition.y;
            rotation = QuaternionSlerp(record.previousRotation, record.currentRotation, alpha);
        }
        else
        {
            // The other mode runs ahead from the current pose. Static bodies and those without a
            // solver body get zero velocity and so stay at it.
            const bool moving = body != nullptr && rigidbody.GetBodyType() != Rigidbody2D::kStatic;
            Vector2f velocity = Vector2f::zero;
            float angularVelocity = 0.0f;
            if (moving)
            {
                // A pending velocity wins because the solver body does not receive it until the
                // next FixedUpdate.
                velocity = record.linearVelocityPending ? record.pendingLinearVelocity
                                                        : Vector2f(body->m_LinearVelocity.x, body->m_LinearVelocity.y);
                angularVelocity =
                    record.angularVelocityPending ? record.pendingAngularVelocity : body->m_AngularVelocity;
            }
            // At x = 4 with speed 3, 0.01 elapsed gives 4.03. Unlike alpha, elapsed is not capped
            // at one step.
            position.x += elapsed * velocity.x;
            position.y += elapsed * velocity.y;
            if (std::fabs(angularVelocity) > kSmallestAngularSpeed)
            {
                Quaternionf turn = TurnAboutZ(angularVelocity * elapsed);
                // Brought back to unit length before use; a length near zero becomes no turn
                // instead of a division by almost nothing.
                const float length = std::sqrt(turn.z * turn.z + turn.w * turn.w);
                turn = length < kSmallestAngularSpeed ? Quaternionf::identity()
                                                      : Quaternionf(0.0f, 0.0f, turn.z / length, turn.w / length);
                rotation = turn * record.currentRotation;
            }
        }
        // Depth is taken from the transform as it is now, so a z set since the last step survives.
        position.z = transform.GetPosition().z;
        record.writingTransform = true;
        transform.SetPositionAndRotation(position, rotation);
        // The current pose is left as the solver gave it, so each frame starts from it again and
        // errors do not add up.
        record.writtenPosition = position;
        record.writtenRotation = rotation;
        record.writingTransform = false;
    }

    SetHearsTransformChanges(TypeOf::Rigidbody2D, true);
    SetColliderTransformMessages(true);
}

scriptrt::ManagedObject* Physics2DManager::CreateCollision2DScriptingObject(const void* collision)
{
    // The pointer must be to a Collision2DRecord, as the cast does not check. The leading ::
    // reaches the free function that this method's own name hides.
    return collision != nullptr ? ::CreateCollision2DScriptingObject(*static_cast<const Collision2DRecord*>(collision))
                                : nullptr;
}
