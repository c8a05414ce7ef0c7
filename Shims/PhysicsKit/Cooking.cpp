/*
 * Checks caller-supplied points and indices, cleans them into an intermediate mesh or hull, and
 * hands that to the cooked-format writers. Both cook methods test the description first, then copy
 * the data out through PointAt and IndexAt, and touch the output stream only in their last
 * statement, so a failure before that leaves it as it was. The convex path runs FullHull, then an
 * optional inflation, then a reduction to the vertex limit, and ends in ComputeHull, which makes
 * the polygons that get written. Parameters and the owning foundation live in CookingImpl, which
 * CreateCooking makes and Release destroys, moving the foundation's child count up and down in
 * step.
 */
#include "Shims/PhysicsKit/Cooking.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include <LinearMath/btConvexHullComputer.h>
#include <LinearMath/btGeometryUtil.h>

#include "Shims/PhysicsKit/Internal/CookedFormat.h"
#include "Shims/PhysicsKit/Internal/Foundation.h"
#include "Shims/PhysicsKit/Internal/Kit.h"

namespace physkit
{
namespace detail
{
namespace
{
// The public methods downcast `this` to this type, so a Cooking must never be any other derived
// class; the protected constructor keeps callers from making a plain one.
struct CookingImpl final : Cooking
{
    // Not owned, and must outlive this object, because Release still updates its child count.
    FoundationImpl* foundation = nullptr;
    // CookingParams has no default constructor, so a default scale fills the field until
    // CreateCooking overwrites it.
    CookingParams params{TolerancesScale()};
};

// Copies bytes instead of casting the pointer, since a caller's stride may leave the floats
// unaligned. Widening to size_t before multiplying keeps large index times stride products from
// wrapping at 32 bits. The index must be below data.count; nothing here checks it.
Vec3 PointAt(const BoundedData& data, uint32_t index)
{
    Vec3 point;
    std::memcpy(&point, static_cast<const uint8_t*>(data.data) + size_t(index) * data.stride, sizeof(point));
    return point;
}

// The stride steps between triangles, while the three corners are packed at its start: with 16-bit
// indices and a stride of 8, corner 2 of triangle 3 is read at byte 3 * 8 + 2 * 2 = 28.
uint32_t IndexAt(const BoundedData& data, uint32_t triangle, int corner, bool sixteenBit)
{
    const uint8_t* base = static_cast<const uint8_t*>(data.data) + size_t(triangle) * data.stride;
    if (sixteenBit)
    {
        uint16_t index;
        std::memcpy(&index, base + corner * sizeof(uint16_t), sizeof(index));
        return index;
    }
    uint32_t index;
    std::memcpy(&index, base + corner * sizeof(uint32_t), sizeof(index));
    return index;
}

// The hull of the points as polygons; false when the points span no volume.
bool ComputeHull(const KitVector<Vec3>& points, CookedHull& hull)
{
    // The points must not be empty, as the address of the first is taken. The two zeros ask Bullet
    // for no shrinking, so the hull passes through the outermost points.
    btConvexHullComputer computer;
    computer.compute(&points[0].x, sizeof(Vec3), static_cast<int>(points.size()), 0, 0);
    // A tetrahedron, the smallest solid, has four corners and four faces; fewer of either means
    // the points are flat or nearly so. More than 255 vertices are refused because the polygon
    // indices are stored in one byte, so callers reduce the set beforehand.
    if (computer.vertices.size() < 4 || computer.faces.size() < 4 || computer.vertices.size() > 255)
        return false;
    hull.vertices.clear();
    hull.polygons.clear();
    hull.indices.clear();
    for (int index = 0; index < computer.vertices.size(); ++index)
        hull.vertices.push_back(FromBt(computer.vertices[index]));
    for (int face = 0; face < computer.faces.size(); ++face)
    {
        ConvexMesh::Polygon polygon{};
        // Polygons share one index list; each owns the vertexCount entries that start at its
        // indexBase.
        polygon.indexBase = static_cast<uint16_t>(hull.indices.size());
        // A face entry is the number of one of its edges. Following getNextEdgeOfFace from there
        // comes back to the first edge, and each edge's target vertex supplies one corner.
        const btConvexHullComputer::Edge* first = &computer.edges[computer.faces[face]];
        const btConvexHullComputer::Edge* edge = first;
        Vec3 normal;
        Vec3 centroid;
        do
        {
            const int vertex = edge->getTargetVertex();
            hull.indices.push_back(static_cast<uint8_t>(vertex));
            ++polygon.vertexCount;
            edge = edge->getNextEdgeOfFace();
        } while (edge != first && polygon.vertexCount < 255);
        // Newell's normal of the polygon, outward for the hull's counter-clockwise faces.
        for (uint16_t corner = 0; corner < polygon.vertexCount; ++corner)
        {
            // The sum's length is twice the polygon's area. For the top of a cube of half size 1,
            // the z terms of the four edges are 4, 0, 4 and 0, giving (0, 0, 8), which points up
            // and out.
            const Vec3& a = hull.vertices[hull.indices[polygon.indexBase + corner]];
            const Vec3& b = hull.vertices[hull.indices[polygon.indexBase + (corner + 1) % polygon.vertexCount]];
            normal = normal + Vec3((a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x), (a.x - b.x) * (a.y + b.y));
            centroid = centroid + a;
        }
        normal = normal.GetNormalized();
        centroid = centroid * (1.0f / polygon.vertexCount);
        // A face without area has no direction to build a plane from, so the whole hull is given
        // up.
        if (normal.Magnitude() == 0)
            return false;
        polygon.plane[0] = normal.x;
        polygon.plane[1] = normal.y;
        polygon.plane[2] = normal.z;
        // The plane is normal.Dot(p) + plane[3] = 0, negative inside the hull. That cube's top
        // face has its centroid at z = 1 and so gets -1. Averaging the corners evens out rounding
        // when they are not exactly coplanar.
        polygon.plane[3] = -normal.Dot(centroid);
        hull.polygons.push_back(polygon);
    }
    return true;
}

// At most `limit` of the points, spread out: each next one the farthest from those kept.
KitVector<Vec3> SpreadSubset(const KitVector<Vec3>& points, size_t limit)
{
    // Needs at least one point when limit is above zero. Each pick scans all points, so the cost
    // grows with limit times the number of points.
    KitVector<Vec3> kept;
    // Holds the squared distance from each point to its closest kept point; infinity makes the
    // first pick replace them all.
    KitVector<float> nearest(points.size(), std::numeric_limits<float>::infinity());
    // Starting from the smallest x makes the first pick an extreme point, whatever the order of
    // the input.
    size_t next = 0;
    for (size_t index = 1; index < points.size(); ++index)
    {
        if (points[index].x < points[next].x)
            next = index;
    }
    while (kept.size() < limit)
    {
        const Vec3 chosen = points[next];
        kept.push_back(chosen);
        float farthest = -1;
        for (size_t index = 0; index < points.size(); ++index)
        {
            const Vec3 d = points[index] - chosen;
            // Only the newest pick can lower a distance, so one comparison per point is enough.
            // For x positions 0, 1, 5 and 10 the picks are 0, then 10 (squared distance 100), then
            // 5 (25, against 1 for the point at 1).
            nearest[index] = std::min(nearest[index], d.Dot(d));
            if (nearest[index] > farthest)
            {
                farthest = nearest[index];
                next = index;
            }
        }
        // The points left all coincide with kept ones; going on would add duplicates.
        if (farthest <= 0)
            break;
    }
    return kept;
}

// Finds the corners without the 255 cap of ComputeHull and leaves the polygons and indices of
// `hull` alone. The result is gathered in a local first, so `points` may be hull.vertices itself,
// as the inflation step does.
bool FullHull(const KitVector<Vec3>& points, CookedHull& hull)
{
    btConvexHullComputer computer;
    computer.compute(&points[0].x, sizeof(Vec3), static_cast<int>(points.size()), 0, 0);
    if (computer.vertices.size() < 4 || computer.faces.size() < 4)
        return false;
    KitVector<Vec3> vertices;
    for (int index = 0; index < computer.vertices.size(); ++index)
        vertices.push_back(FromBt(computer.vertices[index]));
    hull.vertices = std::move(vertices);
    return true;
}
} // namespace
} // namespace detail

using namespace detail;

// Null or fewer than eight bytes gives false. The words are copied out, so the data needs no
// alignment.
bool IsKitCookedData(const void* data, size_t size)
{
    uint32_t words[2] = {};
    if (data == nullptr || size < sizeof(words))
        return false;
    std::memcpy(words, data, sizeof(words));
    return words[0] == kCookedMagic && words[1] == kCookedVersion;
}

// Checks shape and size only; finite vertices and index ranges are left to CookTriangleMesh. The
// stride must hold three indices, so at least 6 bytes with 16-bit indices and 12 otherwise.
bool TriangleMeshDesc::IsValid() const
{
    const uint32_t indexSize = (flags & kMesh16BitIndices) ? 2 : 4;
    return points.count >= 3 && points.data && points.stride >= sizeof(Vec3) && triangles.count >= 1 &&
           triangles.data && triangles.stride >= 3 * indexSize && points.count <= kMaxCookedVertices &&
           triangles.count <= kMaxCookedTriangles;
}

// Four points are the fewest that can enclose a volume. A vertexLimit of 256 passes here and is
// lowered to kMaxHullVertices during cooking.
bool ConvexMeshDesc::IsValid() const
{
    return points.count >= 4 && points.data && points.stride >= sizeof(Vec3) && points.count <= kMaxCookedVertices &&
           vertexLimit >= 4 && vertexLimit <= 256 && (flags & kConvexComputeConvex);
}

bool Cooking::CookTriangleMesh(const TriangleMeshDesc& desc, OutputStream& stream) const
{
    const auto* self = static_cast<const CookingImpl*>(this);
    if (!desc.IsValid())
    {
        PHYSKIT_REPORT(kInvalidParameter, "Cooking::CookTriangleMesh: the description is not valid");
        return false;
    }
    // Vertices are copied one for one, including those no triangle uses, so the caller's indices
    // stay valid without renumbering.
    CookedTriangles mesh;
    mesh.vertices.resize(desc.points.count);
    for (uint32_t index = 0; index < desc.points.count; ++index)
    {
        mesh.vertices[index] = PointAt(desc.points, index);
        if (!mesh.vertices[index].IsFinite())
        {
            PHYSKIT_REPORT(kInvalidParameter, "Cooking::CookTriangleMesh: vertex %u is not finite", index);
            return false;
        }
    }
    const bool sixteenBit = (desc.flags & kMesh16BitIndices) != 0;
    const bool flip = (desc.flags & kMeshFlipNormals) != 0;
    for (uint32_t triangle = 0; triangle < desc.triangles.count; ++triangle)
    {
        uint32_t corners[3];
        for (int corner = 0; corner < 3; ++corner)
        {
            corners[corner] = IndexAt(desc.triangles, triangle, corner, sixteenBit);
            if (corners[corner] >= desc.points.count)
            {
                PHYSKIT_REPORT(kInvalidParameter, "Cooking::CookTriangleMesh: triangle %u names vertex %u of %u",
                               triangle, corners[corner], desc.points.count);
                return false;
            }
        }
        // Exchanging two corners reverses the winding: (0, 1, 2) becomes (0, 2, 1), and the cross
        // product changes sign.
        if (flip)
            std::swap(corners[1], corners[2]);
        const Vec3& a = mesh.vertices[corners[0]];
        // The length of this cross product is twice the triangle's area. Slivers are kept; what
        // goes is a result of exactly zero, which repeated or collinear corners give, as do
        // triangles so tiny that the square underflows.
        const Vec3 area = (mesh.vertices[corners[1]] - a).Cross(mesh.vertices[corners[2]] - a);
        if (area.Dot(area) == 0)
            continue;
        mesh.indices.insert(mesh.indices.end(), corners, corners + 3);
        // Keeps the caller's triangle number for each triangle that stays, one entry per three
        // indices. If triangle 1 of three is dropped, remap is {0, 2}.
        mesh.remap.push_back(triangle);
    }
    if (mesh.remap.empty())
    {
        PHYSKIT_REPORT(kInvalidParameter, "Cooking::CookTriangleMesh: every triangle is degenerate");
        return false;
    }
    return WriteCookedTriangles(mesh, desc.flags, self->params.targetPlatform, stream);
}

bool Cooking::CookConvexMesh(const ConvexMeshDesc& desc, OutputStream& stream) const
{
    const auto* self = static_cast<const CookingImpl*>(this);
    if (!desc.IsValid())
    {
        PHYSKIT_REPORT(kInvalidParameter, "Cooking::CookConvexMesh: the description is not valid");
        return false;
    }
    KitVector<Vec3> points(desc.points.count);
    for (uint32_t index = 0; index < desc.points.count; ++index)
    {
        points[index] = PointAt(desc.points, index);
        if (!points[index].IsFinite())
        {
            PHYSKIT_REPORT(kInvalidParameter, "Cooking::CookConvexMesh: point %u is not finite", index);
            return false;
        }
    }
    CookedHull hull;
    if (!FullHull(points, hull))
    {
        PHYSKIT_REPORT(kInvalidOperation, "Cooking::CookConvexMesh: the points span no volume");
        return false;
    }
    if (desc.flags & kConvexInflateConvex)
    {
        // Every face moves out by the skin width; the hull's new corners are where the planes meet.
        CookedHull faces;
        const size_t limit = kMaxHullVertices;
        // ComputeHull refuses more than 255 vertices, so a larger hull is thinned before its face
        // planes are taken.
        KitVector<Vec3> basis = hull.vertices.size() > limit ? SpreadSubset(hull.vertices, limit) : hull.vertices;
        if (!ComputeHull(basis, faces))
            return false;
        btAlignedObjectArray<btVector3> planes, corners;
        for (const ConvexMesh::Polygon& polygon : faces.polygons)
        {
            btVector3 plane(polygon.plane[0], polygon.plane[1], polygon.plane[2]);
            // Subtracting moves a plane along its outward normal: with a skin width of 0.1, a face
            // at distance 1 goes from -1 to -1.1.
            plane[3] = polygon.plane[3] - self->params.skinWidth;
            planes.push_back(plane);
        }
        // Bullet intersects planes three at a time and keeps the points that lie within all the
        // others. A corner shared by more than three planes can come out repeatedly; the hull
        // built next merges such copies.
        btGeometryUtil::getVerticesFromPlaneEquations(planes, corners);
        hull.vertices.clear();
        for (int index = 0; index < corners.size(); ++index)
            hull.vertices.push_back(FromBt(corners[index]));
        // The count is tested first because FullHull reads the first point.
        if (hull.vertices.size() < 4 || !FullHull(hull.vertices, hull))
        {
            PHYSKIT_REPORT(kInvalidOperation, "Cooking::CookConvexMesh: the inflated hull could not be built");
            return false;
        }
    }
    // The default limit of 256 ends up as kMaxHullVertices, which keeps ComputeHull within its
    // one-byte indices.
    const size_t limit = std::min<size_t>(desc.vertexLimit, kMaxHullVertices);
    // The corners kept are a subset, so the reduced hull stays within the full one and never grows
    // past it.
    KitVector<Vec3> corners = hull.vertices.size() > limit ? SpreadSubset(hull.vertices, limit) : hull.vertices;
    // Volume is tested again because a few chosen corners can lie in one plane even when the whole
    // hull does not.
    if (!ComputeHull(corners, hull))
    {
        PHYSKIT_REPORT(kInvalidOperation, "Cooking::CookConvexMesh: the points span no volume");
        return false;
    }
    return WriteCookedHull(hull, desc.flags, self->params.targetPlatform, stream);
}

// Refers to the live parameters: a later SetParams shows through it, and it dangles after Release.
const CookingParams& Cooking::GetParams() const
{
    return static_cast<const CookingImpl*>(this)->params;
}

// Replaces the whole set; cooks read it as they run, so the next one uses the new values.
void Cooking::SetParams(const CookingParams& params)
{
    static_cast<CookingImpl*>(this)->params = params;
}

void Cooking::Release()
{
    auto* self = static_cast<CookingImpl*>(this);
    // Read before the object is destroyed, since the count is lowered afterwards.
    FoundationImpl* foundation = self->foundation;
    Delete(self);
    foundation->children.fetch_sub(1);
}

// Returns null for a version mismatch or a failed allocation. The child count rises only once the
// object exists, so a failure leaves nothing to undo; a success must be matched by one Release.
Cooking* CreateCooking(uint32_t version, Foundation& foundation, const CookingParams& params)
{
    if (version != kVersion)
    {
        PHYSKIT_REPORT(kInvalidParameter, "CreateCooking: wrong version word");
        return nullptr;
    }
    auto* cooking = PHYSKIT_NEW(CookingImpl);
    if (!cooking)
        return nullptr;
    cooking->foundation = static_cast<FoundationImpl*>(&foundation);
    cooking->params = params;
    cooking->foundation->children.fetch_add(1);
    return cooking;
}
} // namespace physkit
