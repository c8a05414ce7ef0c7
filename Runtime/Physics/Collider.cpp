/*
 * Gives a collider component its shape in the physics kit and keeps that shape in step with the
 * component and its transform. Create asks the derived class for a geometry, and CreateShape hangs
 * it on the actor of the nearest active Rigidbody up the hierarchy or, failing that, on a static
 * actor made for this collider alone. m_Shape is the state nearly everything turns on: while it is
 * null the setters only store their value, which the next creation picks up. Transform, layer and
 * recreate messages arrive through the callbacks registered in InitializeClass.
 */
#include "Runtime/Physics/Collider.h"

#include <cmath>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Math/QuaternionMath.h"
#include "Runtime/ObjectUtility/ObjectDescription.h"
#include "Runtime/Objects/ClassImplementation.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TransformChangeDispatch.h"
#include "Runtime/Physics/PhysicsKitConversions.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PhysicsSDK.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/ShapeFilterData.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Serialize/SerializeMathTypes.h"
#include "Shims/PhysicsKit/Actors.h"
#include "Shims/PhysicsKit/GeometryQuery.h"
#include "Shims/PhysicsKit/Scene.h"

namespace
{
constexpr uint32_t kColliderEnabledMetaFlags = 0x101;
constexpr uint8_t kTriggerShapeFlags = physkit::kSceneQueryShape | physkit::kTriggerShape;
constexpr uint8_t kLowShapeFlags = physkit::kSimulationShape | physkit::kSceneQueryShape | physkit::kTriggerShape;

const char* const kCouldNotCreateActor =
    "Could not create actor. Maybe you are using too many colliders or rigidbodies in your scene?";

// Mode 1 and mode 2 each have their own filter bit; other values add none.
uint32_t DetectionModeBits(int32_t mode)
{
    if (mode == 1)
        return ShapeFilterData::kContinuous;
    if (mode == 2)
        return ShapeFilterData::kContinuousDynamic;
    return 0;
}

// A layer read from a damaged file never spills into the report bits.
uint32_t LayerBits(const GameObject& gameObject)
{
    return gameObject.GetLayer() & ShapeFilterData::kLayerBits;
}

bool IsMeshGeometry(physkit::GeometryType type)
{
    return type == physkit::GeometryType::kTriangleMesh || type == physkit::GeometryType::kHeightField;
}

// Relies on userData of a dynamic actor being a Rigidbody or null, since the cast checks nothing.
// Null thus means a static actor, or a dynamic one that no Rigidbody component owns.
Rigidbody* BodyOfActor(const physkit::RigidActor& actor)
{
    return actor.IsRigidDynamic() ? static_cast<Rigidbody*>(actor.userData) : nullptr;
}

// Looks at the three upper rows and the bottom right corner; the other three values of the bottom
// row are not examined.
bool IsFiniteRelativePose(const Matrix4x4f& m)
{
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 3; ++row)
            if (!std::isfinite(m.Get(row, column)))
                return false;
    return std::isfinite(m.Get(3, 3));
}

// Keeps translation and rotation only. The rotation is normalized because rounding in the matrix
// product can leave it slightly off unit length.
physkit::Transform KitPoseOfMatrix(const Matrix4x4f& matrix)
{
    Quaternionf rotation;
    Matrix4x4fToQuaternion(matrix, rotation);
    return ToKit(matrix.GetPosition(), NormalizeSafe(rotation));
}

void ColliderOnTransformChanged(Object* receiver, int, const MessageData& data)
{
    static_cast<Collider*>(receiver)->TransformChanged(static_cast<uint32_t>(data.GetData<int32_t>()));
}

void ColliderOnLayersChanged(Object* receiver, int, const MessageData&)
{
    static_cast<Collider*>(receiver)->RefreshLayerFilter();
}

// Unlike ReCreate this also builds a shape where there was none, for instance after an earlier
// creation failed.
void ColliderForceRecreate(Object* receiver, int, const MessageData&)
{
    auto* collider = static_cast<Collider*>(receiver);
    const GameObject* gameObject = collider->GetGameObjectPtr();
    if (gameObject != nullptr && gameObject->IsActive() && collider->GetEnabled())
        collider->Create(nullptr);
}
} // namespace

Collider::Collider(MemLabelIdentifier label) : Component(label)
{
    // The manager can be absent, so the default offset is taken only when there is one.
    if (const PhysicsManager* manager = GetPhysicsManagerPtr())
        m_ContactOffset = manager->GetDefaultContactOffset();
}

// Does not release the shape; CleanupBeforeDestroy has to run first.
Collider::~Collider() = default;

const TypeRecord* Collider::GetType() const
{
    return &TypeOf::Collider;
}

void Collider::InitializeClass()
{
    // Each callback casts its receiver to Collider, so they must be registered for this type or
    // one derived from it. Only the transform message carries data, the change flags as an int.
    MessageHandler& handler = GetMessageHandler();
    handler.RegisterMessageCallback(&TypeOf::Collider, kOnTransformChanged, &ColliderOnTransformChanged, &TypeOf::Int);
    handler.RegisterMessageCallback(&TypeOf::Collider, kOnLayersChanged, &ColliderOnLayersChanged, nullptr);
    handler.RegisterMessageCallback(&TypeOf::Collider, kForceRecreateCollider, &ColliderForceRecreate, nullptr);
}

// Also runs on a collider that already has a shape, when new data was read over it. An inactive or
// disabled one loses its shape.
void Collider::AwakeFromLoad(int32_t awakeMode)
{
    Component::AwakeFromLoad(awakeMode);
    const GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActive() || !m_Enabled)
    {
        Cleanup();
        return;
    }
    // Reading writes straight to the members, so the values are sent through their own setters to
    // reach the existing shape. CreateIfActive then finds the shape and does nothing.
    if (m_Shape != nullptr)
    {
        if (SupportsMaterial())
            SetMaterial(m_Material);
        SetIsTrigger(m_IsTrigger);
    }
    CreateIfActive();
    UpdateRigidbodyMass();
}

void Collider::CleanupBeforeDestroy()
{
    // The shape goes before the base class tears down the component.
    Cleanup();
    Component::CleanupBeforeDestroy();
}

void Collider::Deactivate(DeactivateOperation operation)
{
    Component::Deactivate(operation);
    ForgetTriggerPairs();
    Cleanup();
}

// Setting the same value again leaves the shape alone. The member must change before
// CreateIfActive, which reads it: when disabling, Cleanup removes the shape and nothing is built
// in its place.
void Collider::SetEnabled(bool enabled)
{
    if (m_Enabled == enabled)
        return;
    m_Enabled = enabled;
    if (!enabled)
        ForgetTriggerPairs();
    Cleanup();
    CreateIfActive();
}

void Collider::ForgetTriggerPairs()
{
    if (PhysicsManager* manager = GetPhysicsManagerPtr())
        manager->ForgetTriggerPairsOfCollider(*this);
}

void Collider::SupportedMessagesDidChange(int32_t supportedMessages)
{
    // A shape on a body is left as it is, because its report bits also combine the messages of the
    // body's object, which this argument does not cover.
    if (m_Shape == nullptr || BodyOfActor(*m_Shape->GetActor()) != nullptr)
        return;
    if ((supportedMessages & kHasOnTriggerStay) != 0)
    {
        if (PhysicsManager* manager = GetPhysicsManagerPtr())
            manager->UpdateTriggerStayForCollider(*this);
    }
    physkit::FilterData simulation = m_Shape->GetSimulationFilterData();
    // Keeps the layer and replaces the rest of the word, so a message that is no longer handled
    // also drops its report bit.
    simulation.word0 =
        (simulation.word0 & ShapeFilterData::kLayerBits) | ShapeFilterData::ContactReportRequest(supportedMessages);
    m_Shape->SetSimulationFilterData(simulation);
}

void Collider::SetIsTrigger(bool trigger)
{
    m_IsTrigger = trigger;
    if (m_Shape == nullptr)
        return;
    ApplyShapeFlags(trigger);
    UpdateRigidbodyMass();
}

// Needs a shape that is attached to an actor, since the solid case depends on what kind of actor
// it is.
void Collider::ApplyShapeFlags(bool trigger)
{
    uint8_t flags = m_Shape->GetFlags();
    // All three flags are cleared before the trigger pair is set, so a trigger never keeps the
    // simulation flag.
    if (trigger)
        flags = static_cast<uint8_t>((flags & ~kLowShapeFlags) | kTriggerShapeFlags);
    else
    {
        flags = static_cast<uint8_t>((flags | physkit::kSceneQueryShape) & ~physkit::kTriggerShape);
        const physkit::RigidActor& actor = *m_Shape->GetActor();
        const Rigidbody* body = BodyOfActor(actor);
        // A dynamic actor without a Rigidbody counts as moved by the simulation too. A mesh or
        // height field on such an actor gives up its simulation flag but stays visible to queries;
        // on a static or kinematic body it keeps both.
        const bool movedBySimulation = actor.IsRigidDynamic() && (body == nullptr || !body->GetIsKinematic());
        if (movedBySimulation && IsMeshGeometry(m_Shape->GetGeometryType()))
            flags = static_cast<uint8_t>(flags & ~physkit::kSimulationShape);
        else
            flags = static_cast<uint8_t>(flags | physkit::kSimulationShape);
    }
    m_Shape->SetFlags(flags);
}

Rigidbody* Collider::GetAttachedRigidbody() const
{
    return m_Shape != nullptr ? BodyOfActor(*m_Shape->GetActor()) : nullptr;
}

// Without a shape the result is a box of zero size at the transform, or at the origin when there
// is no game object. With one, the pose comes from the kit's actor and not from the transform.
AABB Collider::GetBounds() const
{
    if (m_Shape == nullptr)
    {
        const Transform* transform = GetGameObjectPtr() != nullptr ? GetGameObject().QueryTransform() : nullptr;
        return AABB(transform != nullptr ? transform->GetPosition() : Vector3f::zero, Vector3f::zero);
    }
    const physkit::Transform pose = m_Shape->GetActor()->GetGlobalPose() * m_Shape->GetLocalPose();
    const physkit::Bounds3 bounds = physkit::GeometryQuery::GetWorldBounds(m_Shape->GetGeometry().Any(), pose, 1.0f);
    return AABB(FromKit(bounds.GetCenter()), FromKit(bounds.GetExtents()));
}

// A body's actor belongs to the Rigidbody and may carry other shapes, so only this one is
// detached. Any other actor was made for this shape and is released with it. Calling this twice
// does no harm.
void Collider::Cleanup()
{
    if (m_Shape == nullptr)
        return;
    physkit::RigidActor* actor = m_Shape->GetActor();
    if (BodyOfActor(*actor) != nullptr)
        actor->DetachShape(*m_Shape);
    else
        actor->Release();
    m_Shape = nullptr;
}

// Rebuilds only what exists: a collider without a shape stays without one.
void Collider::ReCreate()
{
    if (m_Shape == nullptr)
        return;
    Cleanup();
    Create(nullptr);
}

void Collider::Create(const Rigidbody* ignoredBody)
{
    // Released first, so that the geometry is computed as for a collider without a shape.
    if (m_Shape != nullptr)
        Cleanup();
    // Held in a local because Any() hands out the geometry inside the holder, which must outlive
    // the CreateShape call.
    const physkit::GeometryHolder geometry = MakeShapeGeometry();
    CreateShape(geometry.Any(), ignoredBody);
}

// Leaves the mass alone; TransformChanged updates it afterwards under the same scale flag.
void Collider::ScaleChanged()
{
    if (m_Shape != nullptr)
        m_Shape->SetGeometry(MakeShapeGeometry().Any());
}

// The same refit for a changed size outside a transform change, so it has to bring the body's mass
// up to date itself.
void Collider::RefitShapeGeometry()
{
    if (m_Shape == nullptr)
        return;
    m_Shape->SetGeometry(MakeShapeGeometry().Any());
    UpdateRigidbodyMass();
}

// Treated as a change of the transform, which recomputes the pose. kColliderChanged is needed for
// the mass: without it a collider on the body's own object would skip that update.
void Collider::CenterChanged()
{
    if (m_Shape != nullptr)
        TransformChanged(kColliderChanged | kPositionChanged | kRotationChanged);
}

void Collider::CreateIfActive()
{
    const GameObject* gameObject = GetGameObjectPtr();
    if (m_Shape == nullptr && gameObject != nullptr && gameObject->IsActive() && GetEnabled())
        Create(nullptr);
}

void Collider::GetShapeWorldPose(Vector3f& position, Quaternionf& rotation) const
{
    GetGameObject().QueryTransform()->GetPositionAndRotation(position, rotation);
}

// The axis is multiplied on the right, so it turns the shape within its own frame before the
// transform's rotation applies.
void Collider::GetCenteredShapeWorldPose(const Vector3f& center, const Quaternionf& axis, Vector3f& position,
                                         Quaternionf& rotation) const
{
    const Transform& transform = *GetGameObject().QueryTransform();
    position = transform.TransformPoint(center);
    rotation = transform.GetRotation() * axis;
}

// Built from position and rotation only. Scale has no place here, as it is already part of the
// geometry.
Matrix4x4f Collider::GetShapeWorldMatrix() const
{
    Vector3f position;
    Quaternionf rotation;
    GetShapeWorldPose(position, rotation);
    Matrix4x4f matrix;
    matrix.SetTR(position, rotation);
    return matrix;
}

// Meant for a shape without a Rigidbody: it moves the whole actor, and m_Shape must not be null.
void Collider::UpdateStaticPose()
{
    Vector3f position;
    Quaternionf rotation;
    GetShapeWorldPose(position, rotation);
    m_Shape->GetActor()->SetGlobalPose(ToKit(position, rotation));
}

void Collider::TransformChanged(uint32_t changeFlags)
{
    // A new parent matters only when it leads to another body. Moving between two children of the
    // same body keeps the shape, while leaving the body builds a new one on a static actor.
    if ((changeFlags & kParentChanged) != 0 && m_Shape != nullptr &&
        FindNewAttachedRigidbody(nullptr) != BodyOfActor(*m_Shape->GetActor()))
        ReCreate();
    // Checked again after the step above, because ReCreate can fail and leave no shape.
    if (m_Shape == nullptr)
        return;
    if ((changeFlags & kScaleChanged) != 0)
        ScaleChanged();
    // Fetched only now, since ReCreate may have put the shape on a different actor.
    physkit::RigidActor& actor = *m_Shape->GetActor();
    Rigidbody* body = BodyOfActor(actor);
    if (body == nullptr)
    {
        UpdateStaticPose();
        return;
    }
    Matrix4x4f relative;
    // When the pose is not finite the shape keeps its last good one and the body is not woken.
    if (CalculateRelativePose(*body->GetGameObject().QueryTransform(), relative))
    {
        m_Shape->SetLocalPose(KitPoseOfMatrix(relative));
        if (!body->GetIsKinematic() && actor.GetScene() != nullptr)
            static_cast<physkit::RigidDynamic&>(actor).WakeUp();
    }
    // A collider on the body's own object moves along with it and keeps its relative pose, so
    // plain movement costs no mass update there. On a child object the same movement shifts the
    // mass.
    if ((changeFlags & (kScaleChanged | kColliderChanged)) != 0 || body->GetGameObjectPtr() != GetGameObjectPtr())
        UpdateRigidbodyMass();
}

void Collider::SetMaterial(int32_t materialInstanceID)
{
    m_Material = materialInstanceID;
    if (m_Shape == nullptr)
        return;
    physkit::Material* material = GetKitMaterial();
    // With no material of its own the shape falls back to the SDK's default, so the kit never gets
    // a null here.
    if (material == nullptr)
        material = GetPhysicsSDK().defaultMaterial;
    m_Shape->SetMaterials(&material, 1);
}

void Collider::RefreshLayerFilter()
{
    if (m_Shape == nullptr)
        return;
    physkit::FilterData simulation = m_Shape->GetSimulationFilterData();
    physkit::FilterData query = m_Shape->GetQueryFilterData();
    // Going from layer 8 to 9 swaps just that number; the report bits beside it stay. Simulation
    // and query data get the same word, so both filter by the new layer.
    const uint32_t word0 = (simulation.word0 & ~ShapeFilterData::kLayerBits) | LayerBits(GetGameObject());
    simulation.word0 = word0;
    query.word0 = word0;
    m_Shape->SetSimulationFilterData(simulation);
    m_Shape->SetQueryFilterData(query);
}

void Collider::SetCollisionsSuppressed(bool suppressed)
{
    if (m_Shape == nullptr)
        return;
    physkit::FilterData simulation = m_Shape->GetSimulationFilterData();
    if (suppressed)
        simulation.word2 |= ShapeFilterData::kCollisionsSuppressed;
    else
        simulation.word2 &= ~ShapeFilterData::kCollisionsSuppressed;
    m_Shape->SetSimulationFilterData(simulation);
}

// Searches as if the given body were not there, so the shape ends up on the next active body
// further up or on a static actor.
void Collider::RecreateIgnoringRigidbody(const Rigidbody* body)
{
    const GameObject* gameObject = GetGameObjectPtr();
    if (gameObject != nullptr && gameObject->IsActive() && GetEnabled())
        Create(body);
}

// Starts at the collider's own object and climbs, so the nearest body wins. With bodies on both
// parent and grandparent the parent's is returned, and the grandparent's when the parent's is
// ignored or its object inactive.
Rigidbody* Collider::FindNewAttachedRigidbody(const Rigidbody* ignoredBody) const
{
    const GameObject* own = GetGameObjectPtr();
    for (const Transform* transform = own != nullptr ? own->QueryTransform() : nullptr; transform != nullptr;
         transform = transform->GetParent())
    {
        const GameObject* gameObject = transform->GetGameObjectPtr();
        if (gameObject == nullptr)
            continue;
        auto* body = static_cast<Rigidbody*>(gameObject->QueryComponentByType(&TypeOf::Rigidbody));
        if (body != nullptr && body != ignoredBody && gameObject->IsActive())
            return body;
    }
    return nullptr;
}

// Expects m_Shape to be null on entry. It is still null afterwards if the kit is not running or an
// actor or shape could not be made.
void Collider::CreateShape(const physkit::Geometry& geometry, const Rigidbody* ignoredBody)
{
    PhysicsSDK& sdk = GetPhysicsSDK();
    if (sdk.physics == nullptr || sdk.scene == nullptr)
        return;
    Rigidbody* body = FindNewAttachedRigidbody(ignoredBody);
    if (body != nullptr)
    {
        // The collider may come up before its body, so the actor is requested before it is read.
        body->CreateActor(true);
        physkit::RigidDynamic* actor = body->GetActor();
        if (actor == nullptr)
        {
            ErrorStringObject(kCouldNotCreateActor, GetInstanceID());
            return;
        }
        const int32_t mode = body->GetCollisionDetectionMode();
        // Continuous detection is set in two places: this flag on the actor and the mode bits in
        // the shape's filter data.
        actor->SetRigidBodyFlag(physkit::kRigidBodyEnableCcd, mode == 1 || mode == 2);
        CreateShapeOnActor(geometry, *actor, mode, !body->GetDetectCollisions());
        if (m_Shape == nullptr)
            return;
        Matrix4x4f relative;
        if (CalculateRelativePose(*body->GetGameObject().QueryTransform(), relative))
            m_Shape->SetLocalPose(KitPoseOfMatrix(relative));
        body->UpdateMassDistribution();
        return;
    }

    physkit::RigidStatic* actor = sdk.physics->CreateRigidStatic(physkit::Transform());
    if (actor == nullptr)
    {
        ErrorStringObject(kCouldNotCreateActor, GetInstanceID());
        return;
    }
    actor->userData = nullptr;
    CreateShapeOnActor(geometry, *actor, 0, false);
    if (m_Shape == nullptr)
    {
        // The actor is not in the scene yet and nothing else holds it, so it is released here or
        // lost.
        actor->Release();
        return;
    }
    // Placed before it is added, so the scene never sees the actor at the identity pose it was
    // created with.
    UpdateStaticPose();
    sdk.scene->AddActor(*actor);
    SupportedMessagesDidChange(GetGameObject().GetSupportedMessages());
}

void Collider::CreateShapeOnActor(const physkit::Geometry& geometry, physkit::RigidActor& actor, int32_t detectionMode,
                                  bool collisionsOff)
{
    physkit::Material* material = GetKitMaterial();
    if (material == nullptr)
        material = GetPhysicsSDK().defaultMaterial;
    m_Shape = actor.CreateShape(geometry, *material, kShapeFlagsAtCreation);
    if (m_Shape == nullptr)
        return;
    // The way back from a kit shape to its collider.
    m_Shape->userData = this;
    // Has to follow the assignment of m_Shape, through which it reads both flags and actor.
    ApplyShapeFlags(m_IsTrigger);

    // The messages of the body's object count as well, so a handler there gets contacts of
    // colliders on its children.
    int32_t supportedMessages = GetGameObject().GetSupportedMessages();
    if (const Rigidbody* body = BodyOfActor(actor))
        supportedMessages |= body->GetGameObject().GetSupportedMessages();
    const uint32_t word0 = LayerBits(GetGameObject()) | ShapeFilterData::ContactReportRequest(supportedMessages);
    uint32_t word2 = actor.IsRigidDynamic() ? ShapeFilterData::kDynamicActor : ShapeFilterData::kStaticActor;
    word2 |= DetectionModeBits(detectionMode);
    if (collisionsOff)
        word2 |= ShapeFilterData::kCollisionsSuppressed;
    m_Shape->SetSimulationFilterData(physkit::FilterData(word0, 0, word2, 0));
    m_Shape->SetQueryFilterData(physkit::FilterData(word0, 0, 0, 0));
    m_Shape->SetRestOffset(0.0f);
    m_Shape->SetContactOffset(m_ContactOffset);
    SetCollisionsSuppressed(collisionsOff);
}

// Expresses the shape in the body's unscaled space: with an unrotated body at x = 2 and the shape
// at x = 5, the result is x = 3. The matrix is written even when this returns false, so callers
// must check before using it.
bool Collider::CalculateRelativePose(const Transform& bodyTransform, Matrix4x4f& out) const
{
    MultiplyMatrices3x4(bodyTransform.GetWorldToLocalMatrixNoScale(), GetShapeWorldMatrix(), out);
    if (IsFiniteRelativePose(out))
        return true;
    EngineString message("Infinity or NaN floating point numbers appear when calculating the transform matrix for a "
                         "Collider. ");
    message += GetHierarchyPathDescription(this);
    ErrorStringObject(message.c_str(), GetInstanceID());
    return false;
}

void Collider::UpdateRigidbodyMass()
{
    if (Rigidbody* body = GetAttachedRigidbody())
        body->UpdateMassDistribution();
}

// The order of the calls is the order of the fields in the stream. A class that supports no
// material or trigger leaves that field out altogether, as CharacterController does with
// m_IsTrigger.
template <class TransferFunction> void Collider::Transfer(TransferFunction& transfer)
{
    Component::Transfer(transfer);
    if (SupportsMaterial())
    {
        // Wrapped so that the stream handles it as an object reference; copying the ID back takes
        // over what was read and changes nothing when writing.
        PPtr<PhysicMaterial> material(m_Material);
        transfer.Transfer(material, "m_Material");
        m_Material = material.GetInstanceID();
    }
    if (SupportsTrigger())
        transfer.Transfer(m_IsTrigger, "m_IsTrigger");
    transfer.Transfer(m_Enabled, "m_Enabled", kColliderEnabledMetaFlags);
    transfer.Align();
}

VANTO_IMPLEMENT_TRANSFERS(Collider);

// Exists for its initializer, which registers the class during static initialization.
[[maybe_unused]] static const bool s_ClassImplementationOfCollider =
    AddClassImplementation({&TypeOf::Collider, nullptr, sizeof(Collider), &Collider::InitializeClass, nullptr});
