#include "Runtime/Physics/Rigidbody.h"

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Objects/ClassImplementation.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TransformHierarchy.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/PhysicsKitConversions.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PhysicsSDK.h"
#include "Shims/PhysicsKit/Actors.h"
#include "Shims/PhysicsKit/Physics.h"
#include "Shims/PhysicsKit/Scene.h"

Rigidbody::Rigidbody(MemLabelIdentifier label) : Component(label) {}

Rigidbody::~Rigidbody() = default;

const TypeRecord* Rigidbody::GetType() const
{
    return &TypeOf::Rigidbody;
}

void Rigidbody::Reset()
{
    Component::Reset();
    m_Mass = 1.0f;
    m_IsKinematic = false;
    m_DetectCollisions = true;
    m_CollisionDetection = 0;
}

void Rigidbody::AwakeFromLoad(int32_t awakeMode)
{
    Component::AwakeFromLoad(awakeMode);
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActive() || m_Actor != nullptr)
        return;
    CreateActor(true);
    UpdateInterpolationMembership();
    // The colliders from here down (to the next body) move their shapes onto the new actor.
    if (m_Actor != nullptr)
        gameObject->QueryTransform()->SendMessageToHierarchy(kForceRecreateCollider, MessageData());
}

void Rigidbody::Deactivate(DeactivateOperation operation)
{
    Component::Deactivate(operation);
    ReleaseActor();
    m_InterpolationNode.RemoveFromList();
}

void Rigidbody::CleanupBeforeDestroy()
{
    ReleaseActor();
    m_DepthNode.RemoveFromList();
    m_InterpolationNode.RemoveFromList();
    Component::CleanupBeforeDestroy();
}

void Rigidbody::CreateActor(bool addToScene)
{
    PhysicsSDK& sdk = GetPhysicsSDK();
    PhysicsManager* manager = GetPhysicsManagerPtr();
    if (m_Actor != nullptr || sdk.physics == nullptr || sdk.scene == nullptr || manager == nullptr)
        return;
    const Transform& transform = *GetGameObject().QueryTransform();
    Vector3f position;
    Quaternionf rotation;
    transform.GetPositionAndRotation(position, rotation);
    m_Actor = sdk.physics->CreateRigidDynamic(ToKit(position, NormalizeSafe(rotation)));
    if (m_Actor == nullptr)
        return;
    m_Actor->userData = this;
    m_Actor->SetMass(m_Mass);
    m_Actor->SetSleepThreshold(manager->GetSleepThreshold());
    m_Actor->SetSolverIterationCounts(static_cast<uint32_t>(manager->GetDefaultSolverIterations()),
                                      static_cast<uint32_t>(manager->GetDefaultSolverVelocityIterations()));
    m_Actor->SetRigidBodyFlag(physkit::kRigidBodyKinematic, m_IsKinematic);
    if (addToScene)
        sdk.scene->AddActor(*m_Actor);
    manager->SetRigidbodyDepth(*this, GetHierarchyDepth(transform));
}

void Rigidbody::ReleaseActor()
{
    if (m_Actor == nullptr)
        return;
    dynamic_array<Collider*> colliders(kMemTempAlloc);
    const uint32_t count = m_Actor->GetNbShapes();
    dynamic_array<physkit::Shape*> shapes(kMemTempAlloc);
    shapes.resize_uninitialized(count);
    m_Actor->GetShapes(shapes.data(), count);
    for (physkit::Shape* shape : shapes)
        colliders.push_back(static_cast<Collider*>(shape->userData));
    for (Collider* collider : colliders)
        collider->Cleanup();
    m_Actor->Release();
    m_Actor = nullptr;
    m_DepthNode.RemoveFromList();
    m_InterpolationNode.RemoveFromList();
    for (Collider* collider : colliders)
        collider->RecreateIgnoringRigidbody(this);
}

void Rigidbody::UpdateMassDistribution()
{
    if (m_Actor != nullptr)
        physkit::RigidBodyExt::SetMassAndUpdateInertia(*m_Actor, m_Mass);
}

void Rigidbody::SetIsKinematic(bool kinematic)
{
    m_IsKinematic = kinematic;
    if (m_Actor != nullptr)
        m_Actor->SetRigidBodyFlag(physkit::kRigidBodyKinematic, kinematic);
}

void Rigidbody::SetInterpolation(Interpolation interpolation)
{
    m_Interpolate = interpolation;
    UpdateInterpolationMembership();
}

void Rigidbody::UpdateInterpolationMembership()
{
    PhysicsManager* manager = GetPhysicsManagerPtr();
    if (m_Interpolate == kNoInterpolation || m_Actor == nullptr || manager == nullptr)
    {
        m_InterpolationNode.RemoveFromList();
        return;
    }
    if (!m_InterpolationNode.IsInList())
    {
        const physkit::Transform pose = m_Actor->GetGlobalPose();
        m_InterpolationRecord = InterpolationRecord{FromKit(pose.p), FromKit(pose.q), false};
        manager->m_InterpolatedBodies.push_back(m_InterpolationNode);
    }
}

Vector3f Rigidbody::GetVelocity() const
{
    return m_Actor != nullptr ? FromKit(m_Actor->GetLinearVelocity()) : Vector3f::zero;
}

Vector3f Rigidbody::GetAngularVelocity() const
{
    return m_Actor != nullptr ? FromKit(m_Actor->GetAngularVelocity()) : Vector3f::zero;
}

VANTO_REGISTER_CLASS(Rigidbody, Rigidbody);
