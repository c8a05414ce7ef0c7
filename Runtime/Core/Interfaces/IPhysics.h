#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Quaternionf.h"
#include "Runtime/Core/Math/Vector3f.h"

class GameObject;
class Object;
class Matrix4x4f;
namespace scriptrt
{
class ManagedObject;
}
namespace Vanto
{
class Component;
}

// What core code asks of the 3D physics module; the module implements it and publishes it through
// SetIPhysics. Physics meshes and height fields are the module's own, opaque here. Every operation
// has an answer that stands for "no physics" (nothing done, null, false, zero), which is also what a
// module gives for an operation it does not serve. Main thread only.
class IPhysics
{
public:
    enum MeshKind : int32_t
    {
        kTriangleMesh = 0,
        kConvexMesh = 1,
    };

    // A rigid body's pose and velocities (operations 3 and 4).
    struct BodyState
    {
        Vector3f position;
        Quaternionf rotation;
        Vector3f velocity;
        Vector3f angularVelocity;
    };

    enum ColliderKind : int32_t
    {
        kColliderMesh = 0,
        kColliderBox = 1,
        kColliderSphere = 2,
        kColliderCapsule = 3,
    };

    // A collider in world terms (operation 1): its kind, centre, rotation and size as a box of that
    // kind would have them, and the mesh of a mesh collider.
    struct ColliderDescription
    {
        Object* collider = nullptr;
        int32_t kind = kColliderBox;
        Vector3f center;
        Quaternionf rotation;
        Vector3f size;
        Object* mesh = nullptr;
    };

    // Receives each collider a box overlap finds (operation 0), after the query has ended.
    class OverlapCallback
    {
    public:
        virtual ~OverlapCallback() = default;
        virtual void OnOverlap(Vanto::Component& collider) = 0;
    };

    // The samples of a height field: 4 bytes each, a signed 16-bit height and two material bytes (the
    // top bit of the first one set: the cell's diagonal runs from this sample to the one a row and a
    // column further), row by row.
    struct HeightFieldDescription
    {
        uint32_t rows = 0;
        uint32_t columns = 0;
        const void* samples = nullptr;
        uint32_t sampleStride = 4;
        float thickness = -1.0f;
    };

    virtual ~IPhysics() = default;

    // 0: every collider overlapping the box whose layer is in the mask, under the trigger rule
    // (0 the settings', 1 ignore triggers, 2 hit them).
    virtual void OverlapBoxWithCallback(const Vector3f& /*center*/, const Vector3f& /*halfExtents*/,
                                        const Quaternionf& /*rotation*/, int32_t /*layerMask*/,
                                        int32_t /*triggerInteraction*/, OverlapCallback& /*callback*/)
    {
    }
    // 1: false when the object is no collider of a kind described here.
    virtual bool DescribeCollider(Object& /*object*/, ColliderDescription& /*out*/) { return false; }
    // 2: appends the colliders of the game object and its children (inactive ones when asked); without
    // includeDisabled the disabled ones are left out, each replaced by the last one found.
    virtual void GetCollidersInChildren(GameObject& /*gameObject*/, bool /*includeInactive*/, bool /*includeDisabled*/,
                                        dynamic_array<Vanto::Component*>& /*out*/)
    {
    }
    // 3 and 4: a rigid body's state.
    virtual void SetBodyState(Object& /*body*/, const BodyState& /*state*/) {}
    virtual void GetBodyState(Object& /*body*/, BodyState& /*out*/) {}
    // 5: a rigid body's linear velocity.
    virtual Vector3f GetBodyVelocity(Object& /*body*/) { return Vector3f::zero; }
    // 6: the scene gravity of the physics settings.
    virtual Vector3f GetGravity() { return Vector3f::zero; }
    // 7: whether a rigid body is kinematic.
    virtual bool IsBodyKinematic(Object& /*body*/) { return false; }
    // 8: a capsule collider's height.
    virtual void SetCapsuleHeight(Object& /*capsule*/, float /*height*/) {}
    // 9: the managed "Collision" handed to scripts for the module's native collision record that a
    // collision message carries; null when it cannot be made.
    virtual scriptrt::ManagedObject* CreateCollisionScriptingObject(const void* /*collision*/) { return nullptr; }
    // 10 and 11: instance identifiers of a collider's physics material and of a mesh collider's mesh.
    virtual int32_t GetColliderMaterial(Object& /*collider*/) { return 0; }
    virtual int32_t GetMeshColliderMesh(Object& /*collider*/) { return 0; }
    // 12: a physics mesh of the given kind made from the mesh's geometry under the transform (inflated
    // by the skin width when asked); null when it cannot be made.
    virtual void* CookMesh(Object& /*mesh*/, MeshKind /*kind*/, bool /*inflate*/, const Matrix4x4f& /*transform*/,
                           int32_t /*transformType*/, float /*skinWidth*/)
    {
        return nullptr;
    }
    // 13: the cooked bytes of the mesh into `out`, which is emptied when cooking fails.
    virtual void CookMeshToBytes(Object& /*mesh*/, MeshKind /*kind*/, bool /*inflate*/, int32_t /*platform*/,
                                 dynamic_array<uint8_t>& out)
    {
        out.clear();
    }
    // 14 to 17: height fields, and the release of what 12, 15 and 18 made.
    virtual void ReleaseHeightField(void* /*heightField*/) {}
    virtual void* CreateHeightField(const HeightFieldDescription& /*description*/) { return nullptr; }
    virtual void ReleaseTriangleMesh(void* /*mesh*/) {}
    virtual void ReleaseConvexMesh(void* /*mesh*/) {}
    // 18: a physics mesh from stored cooked bytes; null when they do not read.
    virtual void* CreateMeshFromCookedData(const uint8_t* /*data*/, size_t /*size*/, MeshKind /*kind*/)
    {
        return nullptr;
    }
    // 19: frees a block the module handed out; nothing for null.
    virtual void FreeBlock(void* /*block*/) {}
};
