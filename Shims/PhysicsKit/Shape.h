#pragma once

#include <cstdint>

#include "Shims/PhysicsKit/Filtering.h"
#include "Shims/PhysicsKit/Geometry.h"
#include "Shims/PhysicsKit/Math.h"

// A shape: a geometry at a pose on one actor, with its materials, flags and filter data. Shapes are
// made by their actor (RigidActor::CreateShape) and end with it or when detached from it.
namespace physkit
{
class Material;
class RigidActor;

enum ShapeFlag : uint8_t
{
    kSimulationShape = 1, // takes part in contacts
    kSceneQueryShape = 2, // found by raycasts, sweeps and overlaps
    kTriggerShape = 4,    // reports overlaps instead of touching; never with kSimulationShape
    kVisualization = 8,
};
using ShapeFlags = uint8_t;

class Shape
{
public:
    // The caller's pointer; the kit never reads it.
    void* userData = nullptr;

    RigidActor* GetActor() const;

    GeometryType GetGeometryType() const;
    GeometryHolder GetGeometry() const;
    // Each answers false and leaves `out` alone when the shape holds another type.
    bool GetBoxGeometry(BoxGeometry& out) const;
    bool GetSphereGeometry(SphereGeometry& out) const;
    bool GetCapsuleGeometry(CapsuleGeometry& out) const;
    bool GetConvexMeshGeometry(ConvexMeshGeometry& out) const;
    bool GetTriangleMeshGeometry(TriangleMeshGeometry& out) const;
    bool GetHeightFieldGeometry(HeightFieldGeometry& out) const;
    // A new geometry of the same type; another type or an invalid geometry is refused (reported).
    void SetGeometry(const Geometry& geometry);

    // The pose in the actor's frame.
    void SetLocalPose(const Transform& pose);
    Transform GetLocalPose() const;

    // Simulation and trigger together are refused (reported), as is simulation on a triangle mesh
    // or height field of a dynamic actor that is not kinematic.
    void SetFlags(ShapeFlags flags);
    void SetFlag(ShapeFlag flag, bool value);
    ShapeFlags GetFlags() const;

    // A change makes the scene filter this shape's pairs again.
    void SetSimulationFilterData(const FilterData& data);
    FilterData GetSimulationFilterData() const;
    void SetQueryFilterData(const FilterData& data);
    FilterData GetQueryFilterData() const;

    // At least one material; the first one is used for contacts.
    void SetMaterials(Material* const* materials, uint16_t count);
    uint16_t GetNbMaterials() const;
    uint32_t GetMaterials(Material** buffer, uint32_t bufferSize) const;

    // Contacts start within the contact offset (above the rest offset, 0 by default).
    void SetContactOffset(float offset);
    float GetContactOffset() const;
    void SetRestOffset(float offset);
    float GetRestOffset() const;

protected:
    Shape() = default;
    ~Shape() = default;
};
} // namespace physkit
