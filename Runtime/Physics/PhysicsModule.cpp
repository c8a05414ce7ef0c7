/*
 * Answers the engine core's physics requests by passing them on to the physics manager, the
 * collider and rigidbody components and the physics kit. Objects arrive as plain Object
 * references, so a method that takes one tests its type before casting and meets a wrong type with
 * a neutral result: null, zero, false or no effect. The module object keeps no state; what is
 * shared is the interface slot, which Initialize fills and Cleanup empties through the engine's
 * callback lists. Kit meshes and height fields leave as void pointers and must come back to the
 * release method of their own kind.
 */
#include "Runtime/Physics/PhysicsModule.h"

#include <cmath>

#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Init/StaticModules.h"
#include "Runtime/Core/Interfaces/ModuleInterfaceSlots.h"
#include "Runtime/Core/Math/QuaternionMath.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/ObjectUtility/ComponentQueries.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/CapsuleCollider.h"
#include "Runtime/Physics/CollisionMeshCooking.h"
#include "Runtime/Physics/CollisionScriptingObject.h"
#include "Runtime/Physics/MemoryStream.h"
#include "Runtime/Physics/MeshCollider.h"
#include "Runtime/Physics/PhysicsKitConversions.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PhysicsReports.h"
#include "Runtime/Physics/PhysicsSDK.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/SphereCollider.h"
#include "Shims/PhysicsKit/Actors.h"
#include "Shims/PhysicsKit/Cooking.h"
#include "Shims/PhysicsKit/Meshes.h"
#include "Shims/PhysicsKit/Physics.h"

namespace
{
// One object for the process's life: nothing to allocate or to leak when a test swaps the slot.
PhysicsModule s_PhysicsModule;

void NoOp() {}

// Constructed along with the other statics, so the registration function is handed over without an
// explicit call.
const StaticModuleRegistrar s_PhysicsModuleRegistrar(&PhysicsModule::RegisterModuleCallbacks, 0);

// Null for an object of another type, which gives the body methods below a single test before they
// use the result.
Rigidbody* AsBody(Object& object)
{
    return object.IsDerivedFrom(&TypeOf::Rigidbody) ? static_cast<Rigidbody*>(&object) : nullptr;
}

// The rotation from the up axis onto the capsule's axis: a quarter turn for x and z, none for y.
Quaternionf CapsuleDescriptionTurn(int32_t direction)
{
    // Direction 0 is x and 2 is z; every other value, 1 for y included, ends at the identity.
    if (direction == 0)
        return FromToRotationQuaternion(Vector3f::yAxis, Vector3f::xAxis);
    if (direction == 2)
        return FromToRotationQuaternion(Vector3f::yAxis, Vector3f::zAxis);
    return Quaternionf::identity();
}
} // namespace

void PhysicsModule::RegisterModuleCallbacks()
{
    GlobalCallbackRegistry& callbacks = GetGlobalCallbacks();
    callbacks.initialized.Register(&PhysicsModule::Initialize);
    callbacks.registered.Register(&NoOp);
    callbacks.cleanup.Register(&PhysicsModule::Cleanup);
}

// Fills the slot only while it is empty: an implementation set earlier stays, and a second call
// changes nothing.
void PhysicsModule::Initialize()
{
    if (GetIPhysics() == nullptr)
        SetIPhysics(&s_PhysicsModule);
}

// Withdraws only this module's own object; another implementation in the slot is left to whoever
// set it.
void PhysicsModule::Cleanup()
{
    if (GetIPhysics() == &s_PhysicsModule)
        SetIPhysics(nullptr);
}

void PhysicsModule::OverlapBoxWithCallback(const Vector3f& center, const Vector3f& halfExtents,
                                           const Quaternionf& rotation, int32_t layerMask, int32_t triggerInteraction,
                                           OverlapCallback& callback)
{
    // Without a manager the callback is simply not called, which looks the same as an empty box.
    if (PhysicsManager* manager = GetPhysicsManagerPtr())
        manager->OverlapBox(center, halfExtents, rotation, layerMask, triggerInteraction, callback);
}

// The caller may use out only when the result is true, because collider, mesh and rotation are
// written before the shape's type is known.
bool PhysicsModule::DescribeCollider(Object& object, ColliderDescription& out)
{
    // The type test has to come first, since the game object is reached through the cast it
    // justifies.
    if (!object.IsDerivedFrom(&TypeOf::Collider) || static_cast<Collider&>(object).GetGameObjectPtr() == nullptr)
        return false;
    const Transform& transform = *static_cast<Collider&>(object).GetGameObject().QueryTransform();
    out.collider = &object;
    out.mesh = nullptr;
    out.rotation = transform.GetRotation();
    if (object.IsDerivedFrom(&TypeOf::BoxCollider))
    {
        const auto& box = static_cast<const BoxCollider&>(object);
        out.kind = kColliderBox;
        out.center = transform.TransformPoint(box.GetCenter());
        // The description holds full sizes, the box half extents: (1, 1.5, 0.5) becomes (2, 3, 1).
        out.size = box.GetWorldHalfExtents() * 2.0f;
        return true;
    }
    if (object.IsDerivedFrom(&TypeOf::SphereCollider))
    {
        const auto& sphere = static_cast<const SphereCollider&>(object);
        out.kind = kColliderSphere;
        out.center = transform.TransformPoint(sphere.GetCenter());
        // The absolute value keeps the size positive whatever sign the scaled radius has: -2 gives
        // a diameter of 4.
        const float diameter = 2.0f * std::fabs(sphere.GetScaledRadius());
        out.size = Vector3f(diameter, diameter, diameter);
        return true;
    }
    if (object.IsDerivedFrom(&TypeOf::CapsuleCollider))
    {
        const auto& capsule = static_cast<const CapsuleCollider&>(object);
        out.kind = kColliderCapsule;
        out.center = transform.TransformPoint(capsule.GetCenter());
        // The turn stands on the right so that it applies first, in the collider's own space, and
        // the transform's rotation follows.
        out.rotation = out.rotation * CapsuleDescriptionTurn(capsule.GetDirection());
        float radius = 0.0f;
        float cylinder = 0.0f;
        capsule.GetWorldDimensions(radius, cylinder);
        // The y extent runs along the capsule's axis and includes both round ends: radius 0.5 and
        // a cylinder of 2 give (1, 3, 1).
        out.size = Vector3f(2.0f * radius, cylinder + 2.0f * radius, 2.0f * radius);
        return true;
    }
    if (object.IsDerivedFrom(&TypeOf::MeshCollider))
    {
        // The collider holds its mesh as an instance ID, which may name no object or one of
        // another type, so the result is tested before use.
        Object* mesh = FindObjectInRegistry(static_cast<const MeshCollider&>(object).GetMesh());
        if (mesh == nullptr || !mesh->IsDerivedFrom(&TypeOf::Mesh))
            return false;
        const Matrix3x3f scale = transform.GetWorldScale();
        out.kind = kColliderMesh;
        out.center = transform.GetPosition();
        // For a mesh the size is a scale factor for each axis, not an extent. Only the diagonal of
        // the world scale is taken; any skew in the other entries is not described.
        out.size = Vector3f(scale.Get(0, 0), scale.Get(1, 1), scale.Get(2, 2));
        out.mesh = mesh;
        return true;
    }
    return false;
}

// Appends to out and filters only what it appended, so entries the caller already had stay.
// Filtering may change the order of the new ones.
void PhysicsModule::GetCollidersInChildren(GameObject& gameObject, bool includeInactive, bool includeDisabled,
                                           dynamic_array<Vanto::Component*>& out)
{
    const size_t first = out.size();
    GetComponentsInChildren(gameObject, includeInactive, &TypeOf::Collider, out);
    if (includeDisabled)
        return;
    // The index moves on only past an enabled collider, because the entry swapped in from the end
    // needs its own test. With A off, B on and C off, C replaces A, then B replaces C, and the
    // list ends as B alone.
    for (size_t i = first; i < out.size();)
    {
        if (out[i]->GetEnabled())
        {
            ++i;
            continue;
        }
        // For the last entry this assigns it to itself, and the shrink then drops it.
        out[i] = out.back();
        out.resize_uninitialized(out.size() - 1);
    }
}

void PhysicsModule::SetBodyState(Object& object, const BodyState& state)
{
    Rigidbody* body = AsBody(object);
    if (body == nullptr)
        return;
    body->SetPositionFromAnimation(state.position);
    body->SetRotationFromAnimation(state.rotation);
    body->SetVelocity(state.velocity);
    body->SetAngularVelocity(state.angularVelocity);
}

// Reads the kit's actor, so the pose is the simulation's. Without a body or an actor, out is left
// as it was, so a caller that needs defined values must set them beforehand.
void PhysicsModule::GetBodyState(Object& object, BodyState& out)
{
    Rigidbody* body = AsBody(object);
    const physkit::RigidDynamic* actor = body != nullptr ? body->GetActor() : nullptr;
    if (actor == nullptr)
        return;
    const physkit::Transform pose = actor->GetGlobalPose();
    out.position = FromKit(pose.p);
    out.rotation = FromKit(pose.q);
    out.velocity = FromKit(actor->GetLinearVelocity());
    out.angularVelocity = FromKit(actor->GetAngularVelocity());
}

// Zero stands for a body at rest and for an object that is no body; the caller can't tell them
// apart.
Vector3f PhysicsModule::GetBodyVelocity(Object& object)
{
    const Rigidbody* body = AsBody(object);
    return body != nullptr ? body->GetVelocity() : Vector3f::zero;
}

Vector3f PhysicsModule::GetGravity()
{
    const PhysicsManager* manager = GetPhysicsManagerPtr();
    return manager != nullptr ? manager->GetGravity() : Vector3f::zero;
}

bool PhysicsModule::IsBodyKinematic(Object& object)
{
    const Rigidbody* body = AsBody(object);
    return body != nullptr && body->GetIsKinematic();
}

void PhysicsModule::SetCapsuleHeight(Object& capsule, float height)
{
    if (capsule.IsDerivedFrom(&TypeOf::CapsuleCollider))
        static_cast<CapsuleCollider&>(capsule).SetHeight(height);
}

// The pointer is cast unchecked and must address a CollisionRecord. The leading colons select the
// free function; without them the name would find this method.
scriptrt::ManagedObject* PhysicsModule::CreateCollisionScriptingObject(const void* collision)
{
    return collision != nullptr ? ::CreateCollisionScriptingObject(*static_cast<const CollisionRecord*>(collision))
                                : nullptr;
}

int32_t PhysicsModule::GetColliderMaterial(Object& collider)
{
    return collider.IsDerivedFrom(&TypeOf::Collider) ? static_cast<Collider&>(collider).GetMaterial() : 0;
}

// The result is the instance ID that DescribeCollider looks up in the registry, or zero for an
// object of another type.
int32_t PhysicsModule::GetMeshColliderMesh(Object& collider)
{
    return collider.IsDerivedFrom(&TypeOf::MeshCollider) ? static_cast<MeshCollider&>(collider).GetMesh() : 0;
}

void* PhysicsModule::CookMesh(Object& mesh, MeshKind kind, bool inflate, const Matrix4x4f& transform,
                              int32_t transformType, float skinWidth)
{
    if (!mesh.IsDerivedFrom(&TypeOf::Mesh))
        return nullptr;
    return CreateCollisionMesh(static_cast<Mesh&>(mesh), kind == kConvexMesh, inflate, transform, transformType,
                               skinWidth);
}

void PhysicsModule::CookMeshToBytes(Object& mesh, MeshKind kind, bool inflate, int32_t platform,
                                    dynamic_array<uint8_t>& out)
{
    if (!mesh.IsDerivedFrom(&TypeOf::Mesh))
    {
        // Emptied so that bytes from an earlier use of the array can't pass for this object's
        // cooked mesh.
        out.clear();
        return;
    }
    // The platform counts only as zero or not zero, and a kind other than kConvexMesh is passed as
    // not convex.
    CookCollisionMeshToBytes(static_cast<Mesh&>(mesh), kind == kConvexMesh, inflate, platform != 0, out);
}

void PhysicsModule::ReleaseHeightField(void* heightField)
{
    if (heightField != nullptr)
        static_cast<physkit::HeightField*>(heightField)->Release();
}

// Null without a physics object. A height field that is returned goes back through
// ReleaseHeightField.
void* PhysicsModule::CreateHeightField(const HeightFieldDescription& description)
{
    physkit::Physics* physics = GetPhysicsObject();
    if (physics == nullptr)
        return nullptr;
    physkit::HeightFieldDesc desc;
    desc.nbRows = description.rows;
    desc.nbColumns = description.columns;
    desc.samples = description.samples;
    desc.sampleStride = description.sampleStride;
    desc.thickness = description.thickness;
    return physics->CreateHeightField(desc);
}

// The cast can't check the kind, so a convex mesh must go to ReleaseConvexMesh instead. Null is
// accepted and ignored.
void PhysicsModule::ReleaseTriangleMesh(void* mesh)
{
    if (mesh != nullptr)
        static_cast<physkit::TriangleMesh*>(mesh)->Release();
}

void PhysicsModule::ReleaseConvexMesh(void* mesh)
{
    if (mesh != nullptr)
        static_cast<physkit::ConvexMesh*>(mesh)->Release();
}

// The size limit protects the narrowing to 32 bits further down, where 4294967296 bytes would turn
// into a length of 0. The stream lives only as long as this call.
void* PhysicsModule::CreateMeshFromCookedData(const uint8_t* data, size_t size, MeshKind kind)
{
    physkit::Physics* physics = GetPhysicsObject();
    // Without bytes there is nothing to read: a block made for them would hold no cooked mesh.
    if (physics == nullptr || data == nullptr || size > UINT32_MAX || !physkit::IsKitCookedData(data, size))
        return nullptr;
    // Read only: the stream never writes into a block it does not own.
    MemoryStream stream(const_cast<uint8_t*>(data), static_cast<uint32_t>(size));
    if (kind == kConvexMesh)
        return physics->CreateConvexMesh(stream);
    return physics->CreateTriangleMesh(stream);
}
