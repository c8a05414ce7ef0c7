/*
 * Writes cooked triangle meshes and convex hulls to a stream and reads them back with checks. Both
 * kinds start with the same header and the vertices; then come indices and remap for triangles, or
 * polygons and index bytes for a hull. Nothing in the stream marks where a section starts, so
 * readers and writers must keep exactly the same order. Readers report why they fail, while
 * writers just return false. After a failed read the output may be partly filled and must be
 * discarded.
 */
#include "Shims/PhysicsKit/Internal/CookedFormat.h"

#include <cmath>
#include <cstring>

#include "Shims/PhysicsKit/Streams.h"

namespace physkit::detail
{
namespace
{
// Eight 32-bit words without padding, 32 bytes, stored just as they lie in memory. elementCount
// counts triangles or polygons, depending on kind; indexBytes is 0 for triangle meshes. Adding or
// moving a field changes the format, so kCookedVersion has to change with it.
struct CookedHeader
{
    uint32_t magic, version, kind, flags, platform, vertexCount, elementCount, indexBytes;
};

// The kit runs on little-endian machines only, so the stored words are the memory words.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the cooked format is little-endian");

bool WriteAll(OutputStream& stream, const void* data, size_t size)
{
    // An empty section succeeds without touching the stream. A short write is a failure and is not
    // continued. The size is passed on as 32 bits, so one section must stay below 4 GiB.
    return size == 0 || stream.Write(data, static_cast<uint32_t>(size)) == size;
}

bool ReadAll(InputStream& stream, void* data, size_t size)
{
    // The stream has to deliver the whole section in one call; a partial read is treated as the
    // end of the data.
    return size == 0 || stream.Read(data, static_cast<uint32_t>(size)) == size;
}

bool ReadHeader(InputStream& stream, uint32_t kind, CookedHeader& header)
{
    if (!ReadAll(stream, &header, sizeof(header)))
    {
        PHYSKIT_REPORT(kInvalidParameter, "Cooked mesh data is shorter than its header");
        return false;
    }
    // The magic comes first because the other words mean nothing in foreign bytes, and the version
    // comes before the kind because another version may give the later words another meaning.
    if (header.magic != kCookedMagic)
    {
        PHYSKIT_REPORT(kInvalidParameter, "The bytes are not a mesh cooked by this kit");
        return false;
    }
    if (header.version != kCookedVersion)
    {
        PHYSKIT_REPORT(kInvalidParameter, "Cooked mesh data of format version %u cannot be read (this kit reads %u)",
                       header.version, kCookedVersion);
        return false;
    }
    if (header.kind != kind)
    {
        PHYSKIT_REPORT(kInvalidParameter, "Cooked mesh data holds a %s, not a %s",
                       header.kind == kCookedConvexMesh ? "convex mesh" : "triangle mesh",
                       kind == kCookedConvexMesh ? "convex mesh" : "triangle mesh");
        return false;
    }
    return true;
}

bool ReadVertices(InputStream& stream, uint32_t count, KitVector<Vec3>& vertices)
{
    // Allocates for the full count before a single vertex is read, so callers must have checked
    // the count against their limit.
    vertices.resize(count);
    if (!ReadAll(stream, vertices.data(), sizeof(Vec3) * count))
    {
        PHYSKIT_REPORT(kInvalidParameter, "Cooked mesh data ends inside its vertices");
        return false;
    }
    for (const Vec3& vertex : vertices)
    {
        if (!vertex.IsFinite())
        {
            PHYSKIT_REPORT(kInvalidParameter, "Cooked mesh data holds a non-finite vertex");
            return false;
        }
    }
    return true;
}
} // namespace

bool WriteCookedTriangles(const CookedTriangles& mesh, uint32_t flags, uint32_t platform, OutputStream& stream)
{
    // The triangle count is taken from remap, which has one entry per triangle. The reader derives
    // the number of indices from it, so indices must hold exactly three times as many: 12
    // triangles go with 36 indices.
    const CookedHeader header{kCookedMagic,
                              kCookedVersion,
                              kCookedTriangleMesh,
                              flags,
                              platform,
                              static_cast<uint32_t>(mesh.vertices.size()),
                              static_cast<uint32_t>(mesh.remap.size()),
                              0};
    return WriteAll(stream, &header, sizeof(header)) &&
           WriteAll(stream, mesh.vertices.data(), mesh.vertices.size() * sizeof(Vec3)) &&
           WriteAll(stream, mesh.indices.data(), mesh.indices.size() * sizeof(uint32_t)) &&
           WriteAll(stream, mesh.remap.data(), mesh.remap.size() * sizeof(uint32_t));
}

bool WriteCookedHull(const CookedHull& hull, uint32_t flags, uint32_t platform, OutputStream& stream)
{
    // Polygons differ in their number of vertices, so the index total cannot be worked out from
    // the polygon count and is stored as well.
    const CookedHeader header{kCookedMagic,
                              kCookedVersion,
                              kCookedConvexMesh,
                              flags,
                              platform,
                              static_cast<uint32_t>(hull.vertices.size()),
                              static_cast<uint32_t>(hull.polygons.size()),
                              static_cast<uint32_t>(hull.indices.size())};
    if (!WriteAll(stream, &header, sizeof(header)) ||
        !WriteAll(stream, hull.vertices.data(), hull.vertices.size() * sizeof(Vec3)))
        return false;
    for (const ConvexMesh::Polygon& polygon : hull.polygons)
    {
        // Written field by field, so that padding or further members of Polygon never reach the
        // stream. ReadCookedHull reads the same three fields in this order.
        if (!WriteAll(stream, polygon.plane, sizeof(polygon.plane)) ||
            !WriteAll(stream, &polygon.vertexCount, sizeof(uint16_t)) ||
            !WriteAll(stream, &polygon.indexBase, sizeof(uint16_t)))
            return false;
    }
    // Hull indices are one byte each, so their count is also the size in bytes.
    return WriteAll(stream, hull.indices.data(), hull.indices.size());
}

bool ReadCookedTriangles(InputStream& stream, CookedTriangles& mesh)
{
    CookedHeader header;
    if (!ReadHeader(stream, kCookedTriangleMesh, header))
        return false;
    // Checked before the vectors are sized, so a damaged count cannot ask for a huge allocation.
    // Three vertices and one triangle are the least a mesh can have.
    if (header.vertexCount < 3 || header.vertexCount > kMaxCookedVertices || header.elementCount == 0 ||
        header.elementCount > kMaxCookedTriangles)
    {
        PHYSKIT_REPORT(kInvalidParameter, "Cooked triangle mesh has %u vertices and %u triangles, out of bounds",
                       header.vertexCount, header.elementCount);
        return false;
    }
    if (!ReadVertices(stream, header.vertexCount, mesh.vertices))
        return false;
    // The count is widened before it is multiplied, so the product is formed in size_t.
    mesh.indices.resize(size_t(header.elementCount) * 3);
    mesh.remap.resize(header.elementCount);
    if (!ReadAll(stream, mesh.indices.data(), mesh.indices.size() * sizeof(uint32_t)) ||
        !ReadAll(stream, mesh.remap.data(), mesh.remap.size() * sizeof(uint32_t)))
    {
        PHYSKIT_REPORT(kInvalidParameter, "Cooked triangle mesh data ends inside its triangles");
        return false;
    }
    for (uint32_t index : mesh.indices)
    {
        // With 8 vertices the highest index accepted is 7.
        if (index >= header.vertexCount)
        {
            PHYSKIT_REPORT(kInvalidParameter, "Cooked triangle mesh names vertex %u of %u", index, header.vertexCount);
            return false;
        }
    }
    return true;
}

bool ReadCookedHull(InputStream& stream, CookedHull& hull)
{
    CookedHeader header;
    if (!ReadHeader(stream, kCookedConvexMesh, header))
        return false;
    // The smallest solid, a tetrahedron, has 4 vertices and 4 faces, and a convex solid with V
    // vertices has at most 2V - 4 faces, so the polygon limit turns no real hull away. Each
    // polygon needs 3 or more indices: a box with 6 faces must have at least 18 and has 24.
    // elementCount is bounded before it is multiplied by 3, so that product cannot wrap. The last
    // limit keeps the index bytes within reach of the 16-bit indexBase.
    if (header.vertexCount < 4 || header.vertexCount > kMaxHullVertices || header.elementCount < 4 ||
        header.elementCount > 2 * kMaxHullVertices || header.indexBytes < 3 * header.elementCount ||
        header.indexBytes > 0xFFFF)
    {
        PHYSKIT_REPORT(kInvalidParameter,
                       "Cooked convex mesh has %u vertices, %u polygons and %u indices, out of bounds",
                       header.vertexCount, header.elementCount, header.indexBytes);
        return false;
    }
    if (!ReadVertices(stream, header.vertexCount, hull.vertices))
        return false;
    hull.polygons.resize(header.elementCount);
    for (ConvexMesh::Polygon& polygon : hull.polygons)
    {
        if (!ReadAll(stream, polygon.plane, sizeof(polygon.plane)) ||
            !ReadAll(stream, &polygon.vertexCount, sizeof(uint16_t)) ||
            !ReadAll(stream, &polygon.indexBase, sizeof(uint16_t)))
        {
            PHYSKIT_REPORT(kInvalidParameter, "Cooked convex mesh data ends inside its polygons");
            return false;
        }
        const Vec3 normal(polygon.plane[0], polygon.plane[1], polygon.plane[2]);
        // The normal may differ from unit length by 0.001 to allow for rounding. The polygon's
        // index range must end inside the index bytes: of 24 bytes, base 20 with 4 vertices just
        // fits and base 21 does not. The sum is made in 32 bits, so 65535 + 3 gives 65538 and is
        // refused instead of wrapping to 2.
        if (!normal.IsFinite() || !std::isfinite(polygon.plane[3]) || std::fabs(normal.Magnitude() - 1.0f) > 1e-3f ||
            polygon.vertexCount < 3 || uint32_t(polygon.indexBase) + polygon.vertexCount > header.indexBytes)
        {
            PHYSKIT_REPORT(kInvalidParameter, "Cooked convex mesh holds a damaged polygon");
            return false;
        }
    }
    hull.indices.resize(header.indexBytes);
    if (!ReadAll(stream, hull.indices.data(), hull.indices.size()))
    {
        PHYSKIT_REPORT(kInvalidParameter, "Cooked convex mesh data ends inside its indices");
        return false;
    }
    for (uint8_t index : hull.indices)
    {
        // Runs over all the index bytes, including any that no polygon refers to.
        if (index >= header.vertexCount)
        {
            PHYSKIT_REPORT(kInvalidParameter, "Cooked convex mesh names vertex %u of %u", index, header.vertexCount);
            return false;
        }
    }
    return true;
}
} // namespace physkit::detail
