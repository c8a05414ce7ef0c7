#pragma once

// The kit's cooked mesh format, little-endian:
//   header: magic "VKCM", format version, kind (0 triangle mesh, 1 convex mesh), flags, target
//           platform, vertex count, triangle or polygon count, index byte count
//   vertices: three floats each
//   triangle mesh: three 32-bit indices per triangle, then one 32-bit source triangle per triangle
//   convex mesh: per polygon four floats (plane), 16-bit vertex count, 16-bit index base; then the
//                8-bit vertex indices of all polygons
// Readers refuse anything else whole: another magic, version or kind, counts beyond the limits,
// indices out of range, non-finite numbers or too few bytes.
#include <cstdint>

#include "Shims/PhysicsKit/Internal/Kit.h"
#include "Shims/PhysicsKit/Meshes.h"

namespace physkit
{
class InputStream;
class OutputStream;
} // namespace physkit

namespace physkit::detail
{
inline constexpr uint32_t kCookedMagic = 0x4D434B56; // "VKCM"
inline constexpr uint32_t kCookedVersion = 1;
inline constexpr uint32_t kCookedTriangleMesh = 0;
inline constexpr uint32_t kCookedConvexMesh = 1;
inline constexpr uint32_t kMaxCookedVertices = 1u << 24;
inline constexpr uint32_t kMaxCookedTriangles = 1u << 24;
inline constexpr uint32_t kMaxHullVertices = 255;

struct CookedTriangles
{
    KitVector<Vec3> vertices;
    KitVector<uint32_t> indices;
    KitVector<uint32_t> remap;
};

struct CookedHull
{
    KitVector<Vec3> vertices;
    KitVector<ConvexMesh::Polygon> polygons;
    KitVector<uint8_t> indices;
};

bool WriteCookedTriangles(const CookedTriangles& mesh, uint32_t flags, uint32_t platform, OutputStream& stream);
bool WriteCookedHull(const CookedHull& hull, uint32_t flags, uint32_t platform, OutputStream& stream);
// Each reports why it refuses the bytes.
bool ReadCookedTriangles(InputStream& stream, CookedTriangles& mesh);
bool ReadCookedHull(InputStream& stream, CookedHull& hull);
} // namespace physkit::detail
