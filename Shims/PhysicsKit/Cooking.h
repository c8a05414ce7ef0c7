#pragma once

#include <cstddef>
#include <cstdint>

#include "Shims/PhysicsKit/Physics.h"

// Cooking: turns triangle lists and point clouds into the kit's own mesh format (a versioned
// header, then vertices, triangles or hull polygons, and flags, little-endian), which
// Physics::CreateTriangleMesh and Physics::CreateConvexMesh read back. Only this format is read.
namespace physkit
{
class Foundation;
class OutputStream;

struct CookingParams
{
    uint32_t targetPlatform = 0; // recorded in the cooked header
    float skinWidth;             // the distance an inflated hull is grown by
    float areaTestEpsilon;       // kept; hulls merge coplanar faces exactly
    bool suppressTriangleMeshRemapTable = false;
    bool buildTriangleAdjacencies = false;
    TolerancesScale scale;
    uint32_t meshPreprocessParams = 0;
    float meshWeldTolerance = 0;
    uint32_t meshCookingHint = 0;
    float meshSizePerformanceTradeOff = 0.55f;

    explicit CookingParams(const TolerancesScale& s)
        : skinWidth(0.025f * s.length), areaTestEpsilon(0.06f * s.length * s.length), scale(s)
    {
    }
};

struct BoundedData
{
    uint32_t count = 0;
    uint32_t stride = 0;
    const void* data = nullptr;
};

enum MeshFlag : uint16_t
{
    kMeshFlipNormals = 1,  // triangles face the other way
    kMesh16BitIndices = 2, // the triangle list holds 16-bit indices
};

struct TriangleMeshDesc
{
    BoundedData points;    // three floats each
    BoundedData triangles; // three indices each, counter-clockwise seen from the front
    uint16_t flags = 0;
    float convexEdgeThreshold = 0.001f; // kept; this kit does not mark edges

    bool IsValid() const;
};

enum ConvexFlag : uint16_t
{
    kConvex16BitIndices = 1,
    kConvexComputeConvex = 4, // the hull of the points (the only way this kit builds hulls)
    kConvexInflateConvex = 8, // the hull's faces are moved out by the skin width
};

struct ConvexMeshDesc
{
    BoundedData points;
    uint16_t flags = 0;
    uint16_t vertexLimit = 256; // 4..256; hulls have at most min(limit, 255) vertices

    bool IsValid() const;
};

class Cooking
{
public:
    // False (reported) for an invalid description; triangles without area are dropped.
    bool CookTriangleMesh(const TriangleMeshDesc& desc, OutputStream& stream) const;
    // False for an invalid description or points that span no volume.
    bool CookConvexMesh(const ConvexMeshDesc& desc, OutputStream& stream) const;
    const CookingParams& GetParams() const;
    void SetParams(const CookingParams& params);
    void Release();

protected:
    Cooking() = default;
    ~Cooking() = default;
};

// Whether the bytes begin with this kit's cooked header (magic and format version), so a caller can tell
// another format's cooked bytes apart without a report.
bool IsKitCookedData(const void* data, size_t size);

[[nodiscard]] Cooking* CreateCooking(uint32_t version, Foundation& foundation, const CookingParams& params);
} // namespace physkit
