#pragma once

#include "Runtime/Core/Interfaces/IPhysics.h"

// The physics module's IPhysics: what the engine's core asks of 3D physics (gravity for particles, a
// body's state and velocity, descriptions of colliders, the scripts' collision objects, physics meshes
// from stored bytes and cooked from a mesh's geometry, box overlaps). Published at engine start-up and
// withdrawn at shutdown.
class PhysicsModule final : public IPhysics
{
public:
    void OverlapBoxWithCallback(const Vector3f& center, const Vector3f& halfExtents, const Quaternionf& rotation,
                                int32_t layerMask, int32_t triggerInteraction, OverlapCallback& callback) override;
    bool DescribeCollider(Object& object, ColliderDescription& out) override;
    void GetCollidersInChildren(GameObject& gameObject, bool includeInactive, bool includeDisabled,
                                dynamic_array<Vanto::Component*>& out) override;
    // As root motion places a body (immediately, a kinematic one also through its target), then its
    // velocities.
    void SetBodyState(Object& body, const BodyState& state) override;
    void GetBodyState(Object& body, BodyState& out) override;
    Vector3f GetBodyVelocity(Object& body) override;
    Vector3f GetGravity() override;
    bool IsBodyKinematic(Object& body) override;
    void SetCapsuleHeight(Object& capsule, float height) override;
    // The message data of a collision message: the physics manager's CollisionRecord.
    scriptrt::ManagedObject* CreateCollisionScriptingObject(const void* collision) override;
    int32_t GetColliderMaterial(Object& collider) override;
    int32_t GetMeshColliderMesh(Object& collider) override;
    // Null, and nothing cooked, for an object that is no mesh.
    void* CookMesh(Object& mesh, MeshKind kind, bool inflate, const Matrix4x4f& transform, int32_t transformType,
                   float skinWidth) override;
    void CookMeshToBytes(Object& mesh, MeshKind kind, bool inflate, int32_t platform,
                         dynamic_array<uint8_t>& out) override;
    void ReleaseHeightField(void* heightField) override;
    void* CreateHeightField(const HeightFieldDescription& description) override;
    void ReleaseTriangleMesh(void* mesh) override;
    void ReleaseConvexMesh(void* mesh) override;
    // Bytes of another cooking format give null without a report: the mesh then cooks from its geometry.
    void* CreateMeshFromCookedData(const uint8_t* data, size_t size, MeshKind kind) override;

    // The module's entries in the engine's start-up and shutdown lists.
    static void RegisterModuleCallbacks();
    static void Initialize();
    static void Cleanup();
};
