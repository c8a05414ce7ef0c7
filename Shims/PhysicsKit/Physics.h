#pragma once

#include <cstdint>

#include "Shims/PhysicsKit/Math.h"

// The physics object: the factory of scenes, actors, materials, meshes and height fields, made
// under the foundation with the tolerance scales that set the kit's defaults.
namespace physkit
{
class ConvexMesh;
class Foundation;
class HeightField;
struct HeightFieldDesc;
class InputStream;
class Material;
class RigidDynamic;
class RigidStatic;
class Scene;
struct SceneDesc;
class TriangleMesh;

struct TolerancesScale
{
    float length = 1;  // the size of a typical object
    float mass = 1000; // the mass of a typical object
    float speed = 10;  // the speed of a typical object

    bool IsValid() const { return length > 0 && mass > 0 && speed > 0; }
};

class Physics
{
public:
    // Null (reported) for an invalid description.
    [[nodiscard]] Scene* CreateScene(const SceneDesc& desc);
    // Null (reported) for an invalid pose.
    [[nodiscard]] RigidStatic* CreateRigidStatic(const Transform& pose);
    // A body of mass 1 with a unit inertia tensor, awake.
    [[nodiscard]] RigidDynamic* CreateRigidDynamic(const Transform& pose);
    [[nodiscard]] Material* CreateMaterial(float staticFriction, float dynamicFriction, float restitution);
    // Materials in the order they were made (released ones left out).
    uint32_t GetNbMaterials() const;
    uint32_t GetMaterials(Material** buffer, uint32_t bufferSize, uint32_t startIndex = 0) const;

    // From bytes the kit's cooking wrote; anything else (another format, version or kind, damaged
    // or short data) gives null, reported.
    [[nodiscard]] TriangleMesh* CreateTriangleMesh(InputStream& stream);
    [[nodiscard]] ConvexMesh* CreateConvexMesh(InputStream& stream);
    // Copies the samples; null (reported) for an invalid description or before RegisterHeightFields.
    [[nodiscard]] HeightField* CreateHeightField(const HeightFieldDesc& desc);

    const TolerancesScale& GetTolerancesScale() const;
    Foundation& GetFoundation() const;
    // Refused (reported) while scenes, actors, meshes or materials made by it exist.
    void Release();

protected:
    Physics() = default;
    ~Physics() = default;
};

// One physics object per foundation.
[[nodiscard]] Physics* CreatePhysics(uint32_t version, Foundation& foundation, const TolerancesScale& scale,
                                     bool trackOutstandingAllocations = false, void* profileZoneManager = nullptr);
// Height fields can be made (and shapes made of them) once registered.
void RegisterHeightFields(Physics& physics);
// The kit's extensions (RigidBodyExt) need nothing set up; both keep the caller's order of calls.
bool InitExtensions(Physics& physics);
void CloseExtensions();
} // namespace physkit
