#pragma once

#include <cstdint>

#include "Shims/PhysicsKit/Math.h"

// Geometries: value types that describe a shape in its own frame. Capsules lie along the x axis.
namespace physkit
{
class ConvexMesh;
class TriangleMesh;
class HeightField;

enum class GeometryType : uint8_t
{
    kSphere,
    kCapsule,
    kBox,
    kConvexMesh,
    kTriangleMesh,
    kHeightField,
    kInvalid,
};

class Geometry
{
public:
    GeometryType GetType() const { return m_Type; }

protected:
    explicit Geometry(GeometryType type) : m_Type(type) {}
    GeometryType m_Type;
};

struct BoxGeometry : Geometry
{
    Vec3 halfExtents;

    BoxGeometry() : Geometry(GeometryType::kBox) {}
    explicit BoxGeometry(const Vec3& h) : Geometry(GeometryType::kBox), halfExtents(h) {}
    bool IsValid() const;
};

struct SphereGeometry : Geometry
{
    float radius = 0;

    SphereGeometry() : Geometry(GeometryType::kSphere) {}
    explicit SphereGeometry(float r) : Geometry(GeometryType::kSphere), radius(r) {}
    bool IsValid() const;
};

// The segment from (-halfHeight, 0, 0) to (halfHeight, 0, 0), grown by the radius.
struct CapsuleGeometry : Geometry
{
    float radius = 0;
    float halfHeight = 0;

    CapsuleGeometry() : Geometry(GeometryType::kCapsule) {}
    CapsuleGeometry(float r, float h) : Geometry(GeometryType::kCapsule), radius(r), halfHeight(h) {}
    bool IsValid() const;
};

// A scale along the axes of `rotation`: identity rotation scales the mesh's own axes.
struct MeshScale
{
    Vec3 scale{1, 1, 1};
    Quat rotation;

    MeshScale() = default;
    MeshScale(const Vec3& s, const Quat& r) : scale(s), rotation(r) {}
    bool IsIdentity() const { return scale == Vec3(1, 1, 1) && rotation == Quat(); }
};

struct ConvexMeshGeometry : Geometry
{
    MeshScale scale;
    ConvexMesh* convexMesh = nullptr;

    ConvexMeshGeometry() : Geometry(GeometryType::kConvexMesh) {}
    ConvexMeshGeometry(ConvexMesh* mesh, const MeshScale& s = MeshScale())
        : Geometry(GeometryType::kConvexMesh), scale(s), convexMesh(mesh)
    {
    }
    bool IsValid() const;
};

enum MeshGeometryFlag : uint8_t
{
    kMeshDoubleSided = 2,
};

// Triangle meshes take scales along their own axes only (identity scale rotation).
struct TriangleMeshGeometry : Geometry
{
    MeshScale scale;
    uint8_t meshFlags = 0;
    TriangleMesh* triangleMesh = nullptr;

    TriangleMeshGeometry() : Geometry(GeometryType::kTriangleMesh) {}
    TriangleMeshGeometry(TriangleMesh* mesh, const MeshScale& s = MeshScale(), uint8_t flags = 0)
        : Geometry(GeometryType::kTriangleMesh), scale(s), meshFlags(flags), triangleMesh(mesh)
    {
    }
    bool IsValid() const;
};

// Sample (row, column) stands at (row * rowScale, height * heightScale, column * columnScale).
struct HeightFieldGeometry : Geometry
{
    HeightField* heightField = nullptr;
    float heightScale = 1;
    float rowScale = 1;
    float columnScale = 1;
    uint8_t heightFieldFlags = 0;

    HeightFieldGeometry() : Geometry(GeometryType::kHeightField) {}
    HeightFieldGeometry(HeightField* field, uint8_t flags, float height, float row, float column)
        : Geometry(GeometryType::kHeightField), heightField(field), heightScale(height), rowScale(row),
          columnScale(column), heightFieldFlags(flags)
    {
    }
    bool IsValid() const;
};

// Any one geometry by value.
class GeometryHolder
{
public:
    GeometryHolder() : m_Box() {}
    explicit GeometryHolder(const Geometry& geometry) : m_Box() { Store(geometry); }

    // Copies the geometry in; false (and an invalid holder) for an unknown type.
    bool Store(const Geometry& geometry);
    GeometryType GetType() const { return m_Type; }
    // The held geometry; a box of zero size while the holder is invalid.
    const Geometry& Any() const;
    const BoxGeometry& Box() const { return m_Box; }
    const SphereGeometry& Sphere() const { return m_Sphere; }
    const CapsuleGeometry& Capsule() const { return m_Capsule; }
    const ConvexMeshGeometry& ConvexMesh() const { return m_Convex; }
    const TriangleMeshGeometry& TriangleMesh() const { return m_TriangleMesh; }
    const HeightFieldGeometry& HeightField() const { return m_HeightField; }

private:
    union
    {
        BoxGeometry m_Box;
        SphereGeometry m_Sphere;
        CapsuleGeometry m_Capsule;
        ConvexMeshGeometry m_Convex;
        TriangleMeshGeometry m_TriangleMesh;
        HeightFieldGeometry m_HeightField;
    };
    GeometryType m_Type = GeometryType::kInvalid;
};

// Whether the geometry is of a known type with valid, finite dimensions and its mesh present.
bool IsValidGeometry(const Geometry& geometry);
} // namespace physkit
