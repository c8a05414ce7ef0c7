#pragma once

#include <cstdint>

#include "Shims/PhysicsKit/Math.h"

// The kit's collision meshes and height fields. Each is shared: the shapes that use one hold a
// reference, so Release drops the creator's reference and the object lives on until the last
// shape that uses it is gone.
namespace physkit
{
class TriangleMesh
{
public:
    uint32_t GetNbVertices() const;
    const Vec3* GetVertices() const;
    uint32_t GetNbTriangles() const;
    // Three vertex indices per triangle.
    const uint32_t* GetTriangles() const;
    // For each triangle, the index of the source triangle it was cooked from: cooking drops
    // degenerate triangles, so hit face indices name cooked triangles and this maps them back.
    const uint32_t* GetTrianglesRemap() const;
    Bounds3 GetLocalBounds() const;
    uint32_t GetReferenceCount() const;
    void Release();

protected:
    TriangleMesh() = default;
    ~TriangleMesh() = default;
};

// A convex hull: at most 255 vertices and the polygons between them.
class ConvexMesh
{
public:
    struct Polygon
    {
        float plane[4]; // outward unit normal and d: points p on the face satisfy n·p + d = 0
        uint16_t vertexCount;
        uint16_t indexBase; // first of its vertex indices in GetIndexBuffer, counter-clockwise from outside
    };

    uint32_t GetNbVertices() const;
    const Vec3* GetVertices() const;
    uint32_t GetNbPolygons() const;
    const Polygon& GetPolygon(uint32_t index) const;
    const uint8_t* GetIndexBuffer() const;
    Bounds3 GetLocalBounds() const;
    uint32_t GetReferenceCount() const;
    void Release();

protected:
    ConvexMesh() = default;
    ~ConvexMesh() = default;
};

// One sample of a height field: a signed 16-bit height and two material bytes, the top bit of
// the first one the tessellation flag (set: the cell's diagonal runs from this sample to the
// sample one row and one column further).
struct HeightFieldSample
{
    int16_t height = 0;
    uint8_t materialIndex0 = 0;
    uint8_t materialIndex1 = 0;

    bool TessFlag() const { return (materialIndex0 & 0x80) != 0; }
};

enum class HeightFieldFormat : uint32_t
{
    kS16TessFlag = 1, // HeightFieldSample
};

struct HeightFieldDesc
{
    uint32_t nbRows = 0;    // along the shape's x axis
    uint32_t nbColumns = 0; // along the shape's z axis
    HeightFieldFormat format = HeightFieldFormat::kS16TessFlag;
    const void* samples = nullptr; // sample (row, column) at row * nbColumns + column
    uint32_t sampleStride = sizeof(HeightFieldSample);
    float thickness = -1.0f; // how far below the surface the field counts as solid (negative: down)
    float convexEdgeThreshold = 0.0f;
    uint32_t flags = 0;

    // At least 2 rows and columns, samples present with a stride of at least 4 bytes, finite numbers.
    bool IsValid() const;
};

class HeightField
{
public:
    uint32_t GetNbRows() const;
    uint32_t GetNbColumns() const;
    HeightFieldSample GetSample(uint32_t row, uint32_t column) const;
    float GetThickness() const;
    float GetConvexEdgeThreshold() const;
    uint32_t GetReferenceCount() const;
    void Release();

protected:
    HeightField() = default;
    ~HeightField() = default;
};
} // namespace physkit
