#include "Runtime/Physics2D/Rigidbody2D.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "Runtime/Animation/AnimatorMoveData.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/ObjectUtility/ComponentQueries.h"
#include "Runtime/Objects/AwakeFromLoadMode.h"
#include "Runtime/Objects/ClassImplementation.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TransformChangeDispatch.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DMath.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Physics2DState.h"
#include "Runtime/Physics2D/Solver/b2Contact.h"
#include "Runtime/Physics2D/Solver/b2PhysicsWorld.h"
#include "Runtime/Physics2D/Solver/b2WheelJoint.h"
#include "Runtime/Time/TimeManager.h"

struct Rigidbody2DMessages
{
    static void OnTransformChanged(Object* receiver, int, const MessageData& data)
    {
        static_cast<Rigidbody2D*>(receiver)->TransformChanged(static_cast<uint32_t>(data.GetData<int32_t>()));
    }
    static void OnLayersChanged(Object* receiver, int, const MessageData&)
    {
        if (b2PhysicsBody* body = static_cast<Rigidbody2D*>(receiver)->GetBody())
            body->SetAwake(true);
    }
    static void OnAnimatorMove(Object* receiver, int, const MessageData& data)
    {
        if (auto* move = data.GetData<AnimatorMoveData*>())
            static_cast<Rigidbody2D*>(receiver)->ApplyRootMotion(*move);
    }
};

namespace
{
constexpr int kRigidbody2DVersion = 4;
constexpr uint32_t kBodyTypeMetaFlags = 0x800000;
constexpr uint32_t kConstraintsMetaFlags = 0x400000;
constexpr float kMinMass = 0.0001f;
constexpr float kMaxMass = 1000000.0f;
constexpr float kMaxDrag = 1000000.0f;
constexpr float kMaxGravityScale = 1000000.0f;
constexpr float kBodyDegreesToRadians = 0.017453292f;
constexpr float kBodyRadiansToDegrees = 57.29578f;
constexpr float kInterpolationWriteTolerance = 0.0001f;

b2PhysicsBodyType SolverBodyType(Rigidbody2D::BodyType type)
{
    if (type == Rigidbody2D::kKinematic)
        return b2_kinematicBody;
    if (type == Rigidbody2D::kDynamic)
        return b2_dynamicBody;
    return b2_staticBody;
}

void FlushPairsWhenNotPlaying(b2PhysicsWorld& world)
{
    if (!IsWorldPlaying())
        world.GetContactManager().FlushPairs();
}

} // namespace

Rigidbody2D::Rigidbody2D(MemLabelIdentifier label) : Component(label), m_StepRecord(this), m_DepthLink(this) {}

Rigidbody2D::~Rigidbody2D() = default;

const TypeRecord* Rigidbody2D::GetType() const
{
    return &TypeOf::Rigidbody2D;
}

void Rigidbody2D::InitializeClass()
{
    MessageHandler& handler = GetMessageHandler();
    handler.RegisterMessageCallback(&TypeOf::Rigidbody2D, kOnTransformChanged, &Rigidbody2DMessages::OnTransformChanged,
                                    &TypeOf::Int);
    handler.RegisterMessageCallback(&TypeOf::Rigidbody2D, kOnLayersChanged, &Rigidbody2DMessages::OnLayersChanged,
                                    nullptr);
    handler.RegisterMessageCallback(&TypeOf::Rigidbody2D, kOnAnimatorMoveBuiltin, &Rigidbody2DMessages::OnAnimatorMove,
                                    &TypeOf::RootMotionData);
}

void Rigidbody2D::Reset()
{
    Component::Reset();
    m_Mass = 1.0f;
    m_LinearDrag = 0.0f;
    m_AngularDrag = 0.05f;
    m_GravityScale = 1.0f;
    m_Simulated = true;
    m_UseAutoMass = false;
    m_UseFullKinematicContacts = false;
    m_Constraints = 0;
    m_Interpolate = kNoInterpolation;
    m_SleepingMode = kStartAwake;
    m_CollisionDetection = 0;
    m_BodyType = kDynamic;
    m_Material = 0;
}

void Rigidbody2D::CheckConsistency()
{
    Component::CheckConsistency();
    m_Mass = m_Mass < kMinMass ? kMinMass : std::min(m_Mass, kMaxMass);
    m_LinearDrag = m_LinearDrag < 0.0f ? 0.0f : std::min(m_LinearDrag, kMaxDrag);
    m_AngularDrag = m_AngularDrag < 0.0f ? 0.0f : std::min(m_AngularDrag, kMaxDrag);
    m_GravityScale =
        m_GravityScale < -kMaxGravityScale ? -kMaxGravityScale : std::min(m_GravityScale, kMaxGravityScale);
    if (static_cast<uint32_t>(m_Interpolate) >= 3)
        m_Interpolate = kNoInterpolation;
    if (static_cast<uint32_t>(m_SleepingMode) >= 3)
        m_SleepingMode = kStartAwake;
    if (static_cast<uint32_t>(m_CollisionDetection) >= 2)
        m_CollisionDetection = 0;
    if (static_cast<uint32_t>(m_BodyType) >= 4)
        m_BodyType = kDynamic;
}

void Rigidbody2D::ResetPoses()
{
    Rigidbody2DStepRecord& record = m_StepRecord;
    record.currentPosition = record.previousPosition = record.writtenPosition;
    record.currentRotation = record.previousRotation = record.writtenRotation;
    record.previousPoseValid = false;
}

void Rigidbody2D::AwakeFromLoad(int32_t awakeMode)
{
    Component::AwakeFromLoad(awakeMode);
    const GameObject* gameObject = GetGameObjectPtr();
    if (gameObject != nullptr && gameObject->IsActive() && m_Body == nullptr)
        CreateBody();
    if (m_Body == nullptr)
        return;
    if ((awakeMode & 0x07) == 0)
    {
        m_Body->SetActive(m_Simulated);
        SetBodyType(m_BodyType, true);
        if (m_UseAutoMass)
            m_Body->RecomputeMass();
        else
            SetMass(m_Mass);
        m_LinearDrag = std::clamp(m_LinearDrag, 0.0f, kMaxDrag);
        if (!m_StepRecord.linearVelocityPending)
            m_Body->m_LinearDamping = m_LinearDrag;
        m_AngularDrag = std::clamp(m_AngularDrag, 0.0f, kMaxDrag);
        if (!m_StepRecord.angularVelocityPending)
            m_Body->m_AngularDamping = m_AngularDrag;
        SetGravityScale(m_GravityScale);
        ResetPoses();
        m_Body->SetBullet(m_CollisionDetection == 1);
        SetSleepMode(m_SleepingMode);
        if (m_SleepingMode == kNeverSleep)
            m_Body->SetAwake(true);
        else if ((awakeMode & kActivateAwakeFromLoad) != 0)
            m_Body->SetAwake(m_SleepingMode != kStartAsleep);
    }
    if ((awakeMode & kInstantiateOrCreateFromCodeAwakeFromLoad) != 0)
        RecreateColliders();
    if (awakeMode == kDefaultAwakeFromLoad ||
        (awakeMode & (kInstantiateOrCreateFromCodeAwakeFromLoad | kAnimationAwakeFromLoad)) != 0)
    {
        SetMaterial(m_Material);
        RefreshContacts();
    }
}

void Rigidbody2D::Deactivate(DeactivateOperation operation)
{
    Component::Deactivate(operation);
    DestroyBody(operation);
}

void Rigidbody2D::CleanupBeforeDestroy()
{
    DestroyBody(kWillDestroySingleComponentDeactivate);
    Component::CleanupBeforeDestroy();
}

void Rigidbody2D::SetBodyType(BodyType type, bool force)
{
    const bool changed = type != m_BodyType;
    m_BodyType = type;
    if (!(force || changed) || m_Body == nullptr)
        return;
    dynamic_array<Collider2D*> colliders(kMemTempAlloc);
    GetAttachedColliders(colliders);
    for (Collider2D* collider : colliders)
        collider->Recreate(true, nullptr);
    m_Body->SetType(SolverBodyType(m_BodyType));
    ResetPoses();
    ApplyPendingLinearVelocity(*this);
    ApplyPendingAngularVelocity(*this);
    ApplyConstraints(false);
    RefreshContacts();
}

void Rigidbody2D::SetInterpolation(Interpolation mode)
{
    if (mode == m_Interpolate)
        return;
    m_Interpolate = mode;
    if (Physics2DManager* manager = GetPhysics2DManager(); manager != nullptr && m_Body != nullptr)
        manager->RegisterRigidbody(*this);
}

void Rigidbody2D::SetMass(float mass)
{
    if (m_UseAutoMass)
    {
        ErrorStringObject("Mass cannot be set on the rigid-body when it is using auto-mass.", GetInstanceID());
        return;
    }
    m_Mass = std::clamp(mass, kMinMass, kMaxMass);
    if (m_Body != nullptr)
        m_Body->RecomputeMass();
}

void Rigidbody2D::SetUseAutoMass(bool value)
{
    m_UseAutoMass = value;
    if (m_Body != nullptr)
        m_Body->RecomputeMass();
}

void Rigidbody2D::SetGravityScale(float scale)
{
    m_GravityScale = std::clamp(scale, -kMaxGravityScale, kMaxGravityScale);
    if (m_Body == nullptr || std::abs(m_Body->m_GravityScale - m_GravityScale) <= 0.000001f)
        return;
    m_Body->m_GravityScale = m_GravityScale;
    if (m_GravityScale != 0.0f && !std::isnan(m_GravityScale))
        m_Body->SetAwake(true);
}

void Rigidbody2D::SetSleepMode(SleepMode mode)
{
    m_SleepingMode = mode;
    if (m_Body == nullptr)
        return;
    if (mode == kNeverSleep)
    {
        m_Body->SetSleepingAllowed(false);
        m_Body->SetAwake(true);
    }
    else
    {
        m_Body->SetSleepingAllowed(true);
    }
}

void Rigidbody2D::SetSleeping(bool sleep)
{
    if (m_Body != nullptr)
        m_Body->SetAwake(!sleep);
}

void Rigidbody2D::SetMaterial(int32_t materialInstanceID)
{
    m_Material = materialInstanceID;
    dynamic_array<Collider2D*> colliders(kMemTempAlloc);
    GetAttachedColliders(colliders);
    for (Collider2D* collider : colliders)
        collider->UpdateMaterial();
}

void Rigidbody2D::SetConstraints(int32_t constraints)
{
    m_Constraints = constraints;
    if (m_Body != nullptr)
        m_Body->RecomputeMass();
}

void Rigidbody2D::MovePosition(const Vector2f& position)
{
    if (m_BodyType == kStatic)
    {
        ErrorStringObject("Cannot use 'MovePosition' on a static body.", GetInstanceID());
        return;
    }
    if (m_Body == nullptr)
        return;
    Rigidbody2DStepRecord& record = m_StepRecord;
    if (!record.linearVelocityPending)
        record.pendingLinearVelocity = Vector2f(m_Body->m_LinearVelocity.x, m_Body->m_LinearVelocity.y);
    if (m_Body->GetType() != b2_staticBody)
    {
        const float inverseStep = 1.0f / GetTimeManager().GetFixedDeltaTime();
        const b2Vector2 velocity = inverseStep * (b2Vector2(position.x, position.y) - m_Body->GetPosition());
        if (velocity.LengthSquared() > 0.0f)
            m_Body->SetAwake(true);
        m_Body->m_LinearVelocity = velocity;
    }
    m_Body->m_LinearDamping = 0.0f;
    record.linearVelocityPending = true;
}

void Rigidbody2D::MoveRotation(float degrees)
{
    if (m_BodyType == kStatic)
    {
        ErrorStringObject("Cannot use 'MoveRotation' on a static body.", GetInstanceID());
        return;
    }
    if (m_Body == nullptr)
        return;
    const float target = degrees * kBodyDegreesToRadians;
    const float turn = target - m_Body->GetAngle();
    const float delta = std::atan2(std::sin(turn), std::cos(turn));
    Rigidbody2DStepRecord& record = m_StepRecord;
    if (!record.angularVelocityPending)
        record.pendingAngularVelocity = m_Body->m_AngularVelocity;
    if (m_Body->GetType() != b2_staticBody && !m_Body->IsFixedRotation())
    {
        const float spin = delta / GetTimeManager().GetFixedDeltaTime();
        if (spin != 0.0f && !m_Body->IsAwake())
            m_Body->SetAwake(true);
        m_Body->m_AngularVelocity = spin;
    }
    m_Body->m_AngularDamping = 0.0f;
    record.angularVelocityPending = true;
}

void Rigidbody2D::AddForce(const Vector2f& force, ForceMode mode)
{
    if (m_BodyType != kDynamic || m_Body == nullptr || m_Body->GetType() != b2_dynamicBody)
        return;
    m_Body->SetAwake(true);
    if (mode == kForce)
        m_Body->m_Force += b2Vector2(force.x, force.y);
    else
        m_Body->m_LinearVelocity += m_Body->m_InvMass * b2Vector2(force.x, force.y);
}

int32_t Rigidbody2D::GetAttachedColliders(dynamic_array<Collider2D*>& out) const
{
    if (m_Body == nullptr)
        return 0;
    const size_t first = out.size();
    for (b2BodyShape* shape = m_Body->GetShapeList(); shape != nullptr; shape = shape->GetNext())
        if (shape->m_UserData != nullptr)
            out.push_back(static_cast<Collider2D*>(shape->m_UserData));
    std::sort(out.begin() + first, out.end());
    out.resize_uninitialized(size_t(std::unique(out.begin() + first, out.end()) - out.begin()));
    return int32_t(out.size() - first);
}

void Rigidbody2D::ApplyConstraints(bool removeOnly)
{
    if (m_Body == nullptr)
        return;
    m_Body->SetFixedRotation((m_Constraints & kFreezeRotation) != 0);
    b2PhysicsWorld* world = m_Body->GetWorld();
    if (m_FreezeJointX != nullptr || m_FreezeJointY != nullptr)
    {
        if (m_FreezeJointX != nullptr)
            world->DestroyJoint(m_FreezeJointX);
        if (m_FreezeJointY != nullptr)
            world->DestroyJoint(m_FreezeJointY);
        m_FreezeJointX = m_FreezeJointY = nullptr;
        FlushPairsWhenNotPlaying(*world);
    }
    b2PhysicsBody* ground = GetGroundBody();
    if (removeOnly || m_BodyType == kStatic || ground == nullptr)
        return;
    const b2Vector2 centre = b2Transform(m_Body->GetPose(), m_Body->GetLocalCenter());
    auto freeze = [&](const b2Vector2& axis)
    {
        b2WheelJointDef def;
        def.Initialize(ground, m_Body, centre, axis);
        def.collideConnected = true;
        def.enableMotor = false;
        def.maxMotorTorque = 0.0f;
        def.motorSpeed = 0.0f;
        def.frequencyHz = 0.0f;
        def.dampingRatio = 0.7f;
        return world->CreateJoint(def);
    };
    if ((m_Constraints & kFreezePositionX) != 0)
        m_FreezeJointX = freeze(b2Vector2(0.0f, 1.0f));
    if ((m_Constraints & kFreezePositionY) != 0)
        m_FreezeJointY = freeze(b2Vector2(1.0f, 0.0f));
}

void Rigidbody2D::RecreateColliders()
{
    if (GetGameObjectPtr() == nullptr)
        return;
    dynamic_array<Vanto::Component*> colliders(kMemTempAlloc);
    GetComponentsInChildren(GetGameObject(), false, &TypeOf::Collider2D, colliders);
    for (Vanto::Component* component : colliders)
        if (auto& collider = static_cast<Collider2D&>(*component); collider.GetEnabled())
            collider.Recreate(false, nullptr);
}

void Rigidbody2D::RefreshContacts()
{
    if (m_Body == nullptr)
        return;
    dynamic_array<Vanto::Component*> colliders(kMemTempAlloc);
    GetComponentsInChildren(GetGameObject(), false, &TypeOf::Collider2D, colliders);
    for (Vanto::Component* component : colliders)
    {
        auto& collider = static_cast<Collider2D&>(*component);
        if (collider.GetShapesBody() != m_Body || !collider.GetEnabled() || collider.GetUsedByEffector())
            continue;
        for (b2BodyShape* shape : collider.GetShapes())
            shape->Refilter();
        // A static body is put to sleep by the same call.
        collider.GetShapesBody()->SetAwake(true);
    }
    if (m_BodyType == kStatic)
        for (b2ContactLink* link = m_Body->GetContactList(); link != nullptr; link = link->next)
        {
            b2Contact* contact = link->contact;
            if ((contact->m_Flags & b2Contact::kDisabledUntilEndFlag) != 0)
                continue;
            contact->GetShapeA()->GetBody()->SetAwake(true);
            contact->GetShapeB()->GetBody()->SetAwake(true);
        }
    m_Body->SetAwake(true);
}

void Rigidbody2D::CreateBody()
{
    b2PhysicsWorld* world = GetPhysics2DWorld();
    if (world == nullptr || m_Body != nullptr)
        return;
    b2PhysicsBodyDef def;
    def.type = SolverBodyType(m_BodyType);
    def.linearDamping = m_LinearDrag;
    def.angularDamping = m_AngularDrag;
    def.gravityScale = m_GravityScale;
    def.fixedRotation = (m_Constraints & kFreezeRotation) != 0;
    def.bullet = m_CollisionDetection == 1;
    def.active = m_Simulated;
    def.userData = this;
    def.allowSleep = m_BodyType == kStatic || m_SleepingMode != kNeverSleep;
    def.awake = m_BodyType != kStatic && m_SleepingMode != kStartAsleep;
    Rigidbody2DStepRecord& record = m_StepRecord;
    if (GetGameObjectPtr() != nullptr && GetGameObject().IsActive())
    {
        const Transform& transform = *GetGameObject().QueryTransform();
        const Vector3f position = transform.GetPosition();
        def.position = b2Vector2(position.x, position.y);
        def.angle = ZAngle(transform.GetRotation());
        record.writtenPosition = position;
        record.writtenRotation = transform.GetRotation();
    }
    m_Body = world->CreateBody(def);
    if (m_Body == nullptr)
        return;
    m_Body->SetMassSource(this);
    m_Body->RecomputeMass();
    ResetPoses();
    if (Physics2DManager* manager = GetPhysics2DManager())
        manager->RegisterRigidbody(*this);
    RecreateAttachedColliders(nullptr);
}

void Rigidbody2D::DestroyBody(DeactivateOperation operation)
{
    if (m_Body == nullptr)
        return;
    const bool componentAloneGoes = GetGameObjectPtr() != nullptr && GetGameObject().IsActive();
    if (m_Body->GetShapeList() != nullptr)
    {
        dynamic_array<Collider2D*> colliders(kMemTempAlloc);
        GetAttachedColliders(colliders);
        for (Collider2D* collider : colliders)
        {
            // The colliders move to the next body up, or the ground body, when only this component goes.
            if (componentAloneGoes)
                collider->Recreate(false, this);
            else
                collider->DestroyShapes(false);
        }
    }
    if (CollisionListener2D* listener = GetCollisionListener2D())
        listener->ForgetRigidbody(*this);
    ApplyConstraints(true);
    // No joint component of this system links a core joint to a body, so none remains to be told here.
    (void)operation;
    b2PhysicsBody* body = m_Body;
    m_Body = nullptr;
    if (b2PhysicsWorld* world = GetPhysics2DWorld())
    {
        world->DestroyBody(body);
        FlushPairsWhenNotPlaying(*world);
    }
    if (Physics2DManager* manager = GetPhysics2DManager())
        manager->UnregisterRigidbody(*this);
}

void Rigidbody2D::ForgetBody()
{
    if (Physics2DManager* manager = GetPhysics2DManager())
        manager->UnregisterRigidbody(*this);
    m_Body = nullptr;
    m_FreezeJointX = m_FreezeJointY = nullptr;
}

// Colliders on the game object and below whose nearest body is (or, while it goes, was) this one.
void Rigidbody2D::RecreateAttachedColliders(const Rigidbody2D* ignored)
{
    if (GetGameObjectPtr() == nullptr)
        return;
    dynamic_array<Vanto::Component*> colliders(kMemTempAlloc);
    GetComponentsInChildren(GetGameObject(), true, &TypeOf::Collider2D, colliders);
    for (Vanto::Component* component : colliders)
    {
        auto& collider = static_cast<Collider2D&>(*component);
        const bool onThisBody = m_Body != nullptr && collider.GetShapesBody() == m_Body;
        if (onThisBody || (ignored == nullptr && FindRigidbody2D(collider.GetGameObject(), nullptr) == this))
            collider.Recreate(true, ignored);
    }
}

void Rigidbody2D::TransformChanged(uint32_t changeFlags)
{
    if (m_Body == nullptr)
        return;
    Physics2DManager* manager = GetPhysics2DManager();
    const bool messagesOn = manager == nullptr || manager->GetColliderTransformMessages();
    if (!messagesOn &&
        (m_BodyType == kStatic || m_StepRecord.writingTransform || (m_BodyType == kDynamic && m_Body->IsAwake())))
        return;
    if ((changeFlags & kParentChanged) != 0 && manager != nullptr)
        manager->RegisterRigidbody(*this);

    const bool animated = (changeFlags & kChangedByAnimation) != 0 && m_Body->GetType() != b2_staticBody;
    const Transform& transform = *GetGameObject().QueryTransform();
    const Vector3f worldPosition = transform.GetPosition();
    Rigidbody2DStepRecord& record = m_StepRecord;
    bool positionTaken = (changeFlags & kPositionChanged) != 0;
    // The manager's own interpolation writing the transform is no move of the body.
    if (positionTaken && record.previousPoseValid && m_Interpolate == kInterpolate &&
        std::abs(worldPosition.x - record.writtenPosition.x) <= kInterpolationWriteTolerance &&
        std::abs(worldPosition.y - record.writtenPosition.y) <= kInterpolationWriteTolerance)
        positionTaken = false;

    if ((changeFlags & (kPositionChanged | kRotationChanged)) != 0)
    {
        record.writtenPosition = worldPosition;
        record.writtenRotation = transform.GetRotation();
        const bool rotationTaken = (changeFlags & kRotationChanged) != 0;
        const b2Vector2 position =
            (changeFlags & kPositionChanged) != 0 ? b2Vector2(worldPosition.x, worldPosition.y) : m_Body->GetPosition();
        const float angle = rotationTaken ? ZAngle(transform.GetRotation()) : m_Body->GetAngle();
        if (positionTaken || rotationTaken)
        {
            if (animated)
            {
                MovePosition(Vector2f(position.x, position.y));
                MoveRotation(angle * kBodyRadiansToDegrees);
                return;
            }
            m_Body->SetPose(position, angle);
            RefreshContacts();
            ApplyConstraints(false);
            if (messagesOn)
                ResetPoses();
        }
        if (messagesOn && !animated)
        {
            if ((changeFlags & kPositionChanged) != 0)
                ApplyPendingLinearVelocity(*this);
            if (rotationTaken)
                ApplyPendingAngularVelocity(*this);
        }
    }
}

void Rigidbody2D::ApplyRootMotion(AnimatorMoveData& move)
{
    if (m_Body == nullptr || m_BodyType == kStatic || move.handled)
        return;
    const Quaternionf& q = move.rotation;
    const float w = q.w < 0.0f ? -q.w : q.w;
    const float z = q.w < 0.0f ? -q.z : q.z;
    const float angle = 2.0f * std::atan2(z, w);
    if (m_BodyType == kKinematic)
    {
        m_Body->SetPose(m_Body->GetPosition() + b2Vector2(move.deltaPosition.x, move.deltaPosition.y), angle);
    }
    else
    {
        if (m_GravityScale > 0.0f)
        {
            const Physics2DSettings* settings = GetPhysics2DSettingsPtr();
            const Vector2f gravity = settings != nullptr ? settings->GetValues().gravity : Vector2f(0.0f, -9.81f);
            AddForce(gravity * (m_GravityScale * m_Mass * -(1.0f - move.gravityWeight)), kForce);
        }
        if (m_Body->GetType() != b2_staticBody)
        {
            const Quaternionf rotation = GetGameObject().QueryTransform()->GetRotation();
            const Quaternionf inverse = Inverse(rotation);
            const Vector3f root = move.deltaPosition * GetTimeManager().GetInvDeltaTime();
            const b2Vector2 now2 = m_StepRecord.linearVelocityPending ? b2Vector2(m_StepRecord.pendingLinearVelocity.x,
                                                                                  m_StepRecord.pendingLinearVelocity.y)
                                                                      : m_Body->m_LinearVelocity;
            Vector3f localRoot = RotateVectorByQuat(inverse, root);
            const Vector3f localNow = RotateVectorByQuat(inverse, Vector3f(now2.x, now2.y, 0.0f));
            localRoot.y = move.gravityWeight * localNow.y + (1.0f - move.gravityWeight) * localRoot.y;
            const Vector3f velocity = RotateVectorByQuat(rotation, localRoot);
            if (velocity.x != 0.0f || velocity.y != 0.0f)
                m_Body->SetAwake(true);
            m_Body->m_LinearVelocity = b2Vector2(velocity.x, velocity.y);
        }
        MoveRotation(angle * kBodyRadiansToDegrees);
    }
    m_Body->SetAwake(true);
    move.handled = true;
}

template <class TransferFunction> void Rigidbody2D::Transfer(TransferFunction& transfer)
{
    Component::Transfer(transfer);
    transfer.SetVersion(kRigidbody2DVersion);
    int32_t bodyType = m_BodyType;
    transfer.Transfer(bodyType, "m_BodyType", kBodyTypeMetaFlags);
    transfer.Transfer(m_Simulated, "m_Simulated");
    transfer.Transfer(m_UseFullKinematicContacts, "m_UseFullKinematicContacts");
    transfer.Transfer(m_UseAutoMass, "m_UseAutoMass");
    transfer.Align();
    transfer.Transfer(m_Mass, "m_Mass");
    transfer.Transfer(m_LinearDrag, "m_LinearDrag");
    transfer.Transfer(m_AngularDrag, "m_AngularDrag");
    transfer.Transfer(m_GravityScale, "m_GravityScale");
    PhysicsMaterial2DReference material(m_Material);
    transfer.Transfer(material, "m_Material");
    m_Material = material.GetInstanceID();
    int32_t interpolate = m_Interpolate;
    transfer.Transfer(interpolate, "m_Interpolate");
    int32_t sleepingMode = m_SleepingMode;
    transfer.Transfer(sleepingMode, "m_SleepingMode");
    transfer.Transfer(m_CollisionDetection, "m_CollisionDetection");
    transfer.Transfer(m_Constraints, "m_Constraints", kConstraintsMetaFlags);
    if constexpr (std::is_same_v<TransferFunction, TypeTreeSafeReader>)
    {
        // Older data held the rotation freeze and the kinematic choice as flags; missing ones read as
        // false, leaving the rotation free and the body dynamic.
        if (transfer.IsVersionAtMost(1))
        {
            bool fixedAngle = false;
            transfer.Transfer(fixedAngle, "m_FixedAngle");
            m_Constraints = fixedAngle ? (m_Constraints | kFreezeRotation) : (m_Constraints & ~kFreezeRotation);
        }
        if (transfer.IsVersionAtMost(3))
        {
            bool isKinematic = false;
            transfer.Transfer(isKinematic, "m_IsKinematic");
            bodyType = isKinematic ? kKinematic : kDynamic;
        }
    }
    // Stored values outside the known ones are kept for CheckConsistency to repair.
    m_BodyType = static_cast<BodyType>(bodyType);
    m_Interpolate = static_cast<Interpolation>(interpolate);
    m_SleepingMode = static_cast<SleepMode>(sleepingMode);
}

VANTO_IMPLEMENT_TRANSFERS(Rigidbody2D);

VANTO_REGISTER_CLASS_WITH_CALLBACKS(Rigidbody2D, Rigidbody2D, &Rigidbody2D::InitializeClass, nullptr);
