#pragma once

#include <cstddef>
#include <cstdint>

class Object;
class Matrix4x4f;
namespace scriptrt
{
class ManagedObject;
}

// What core code asks of the 3D physics module; the module implements it and publishes it through
// SetIPhysics. Physics meshes are the module's own, opaque here.
class IPhysics
{
public:
    enum MeshKind : int32_t
    {
        kTriangleMesh = 0,
        kConvexMesh = 1,
    };

    virtual ~IPhysics() = default;
    // A physics mesh of the given kind made from the mesh's geometry; null when it cannot be made.
    virtual void* CookMesh(Object& mesh, MeshKind kind, bool flag, const Matrix4x4f& transform, int32_t options,
                           float value) = 0;
    // A physics mesh from stored cooked bytes; null when they do not read.
    virtual void* CreateMeshFromCookedData(const uint8_t* data, size_t size, MeshKind kind) = 0;
    // Give back a physics mesh that CookMesh or CreateMeshFromCookedData made.
    virtual void ReleaseTriangleMesh(void* mesh) = 0;
    virtual void ReleaseConvexMesh(void* mesh) = 0;
    // The managed "Collision" handed to scripts for the module's native collision record that a
    // collision message carries; null when it cannot be made.
    virtual scriptrt::ManagedObject* CreateCollisionScriptingObject(const void* collision) = 0;
};
