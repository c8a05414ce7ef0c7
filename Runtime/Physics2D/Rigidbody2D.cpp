#include "Runtime/Physics2D/Rigidbody2D.h"

#include <cmath>

#include "Runtime/ObjectUtility/ComponentQueries.h"
#include "Runtime/Objects/ClassImplementation.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TransformChangeDispatch.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DMath.h"
#include "Runtime/Physics2D/Physics2DState.h"
#include "Runtime/Physics2D/Solver/b2Contact.h"
#include "Runtime/Physics2D/Solver/b2PhysicsWorld.h"

struct Rigidbody2DMessages
{
    static void OnTransformChanged(Object* receiver, int, const MessageData& data)
    {
        static_cast<Rigidbody2D*>(receiver)->TransformChanged(static_cast<uint32_t>(data.GetData<int32_t>()));
    }
};

namespace
{
b2PhysicsBodyType SolverBodyType(Rigidbody2D::BodyType type)
{
    if (type == Rigidbody2D::kKinematic)
        return b2_kinematicBody;
    if (type == Rigidbody2D::kStatic)
        return b2_staticBody;
    return b2_dynamicBody;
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
    GetMessageHandler().RegisterMessageCallback(&TypeOf::Rigidbody2D, kOnTransformChanged,
                                                &Rigidbody2DMessages::OnTransformChanged, &TypeOf::Int);
}

void Rigidbody2D::AwakeFromLoad(int32_t awakeMode)
{
    Component::AwakeFromLoad(awakeMode);
    const GameObject* gameObject = GetGameObjectPtr();
    if (gameObject != nullptr && gameObject->IsActive() && m_Body == nullptr)
        CreateBody();
}

void Rigidbody2D::Deactivate(DeactivateOperation operation)
{
    Component::Deactivate(operation);
    DestroyBody();
}

void Rigidbody2D::CleanupBeforeDestroy()
{
    DestroyBody();
    Component::CleanupBeforeDestroy();
}

void Rigidbody2D::SetBodyType(BodyType type)
{
    if (type == m_BodyType)
        return;
    m_BodyType = type;
    RecreateBody();
}

void Rigidbody2D::SetInterpolation(Interpolation mode)
{
    if (mode == m_Interpolate)
        return;
    m_Interpolate = mode;
    if (Physics2DManager* manager = GetPhysics2DManager(); manager != nullptr && m_Body != nullptr)
        manager->RegisterRigidbody(*this);
}

void Rigidbody2D::RecreateBody()
{
    if (m_Body == nullptr)
        return;
    DestroyBody();
    CreateBody();
    RefreshContacts();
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
    def.allowSleep = m_BodyType == kStatic || m_SleepingMode != 0;
    def.awake = m_BodyType != kStatic && m_SleepingMode != 2;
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
    m_Body->RecomputeMass();
    record.currentPosition = record.previousPosition = record.writtenPosition;
    record.currentRotation = record.previousRotation = record.writtenRotation;
    record.previousPoseValid = false;
    if (Physics2DManager* manager = GetPhysics2DManager())
        manager->RegisterRigidbody(*this);
    RecreateAttachedColliders(nullptr);
}

void Rigidbody2D::DestroyBody()
{
    if (m_Body == nullptr)
        return;
    if (Physics2DManager* manager = GetPhysics2DManager())
        manager->UnregisterRigidbody(*this);
    // Colliders leave the body before it goes, for the next body up or the ground body.
    RecreateAttachedColliders(this);
    b2PhysicsBody* body = m_Body;
    m_Body = nullptr;
    if (b2PhysicsWorld* world = GetPhysics2DWorld())
        world->DestroyBody(body);
}

void Rigidbody2D::ForgetBody()
{
    if (Physics2DManager* manager = GetPhysics2DManager())
        manager->UnregisterRigidbody(*this);
    m_Body = nullptr;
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
    if (m_StepRecord.writingTransform || m_Body == nullptr)
        return;
    if ((changeFlags & kParentChanged) != 0)
        if (Physics2DManager* manager = GetPhysics2DManager())
            manager->RegisterRigidbody(*this);
}

template <class TransferFunction> void Rigidbody2D::Transfer(TransferFunction& transfer)
{
    Component::Transfer(transfer);
}

VANTO_IMPLEMENT_TRANSFERS(Rigidbody2D);

VANTO_REGISTER_CLASS_WITH_CALLBACKS(Rigidbody2D, Rigidbody2D, &Rigidbody2D::InitializeClass, nullptr);
