#include "Shims/PhysicsKit/Internal/QueryGeometry.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <variant>

#include <BulletCollision/CollisionShapes/btTriangleCallback.h>
#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include "Shims/PhysicsKit/Internal/Objects.h"

namespace physkit::detail
{
namespace
{
constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr float kSweepTolerance = 1e-5f;
constexpr int kSweepIterations = 64;

// The scale of a mesh geometry as a symmetric matrix, applied to a vector and undone.
Vec3 ApplyMeshScale(const MeshScale& scale, const Vec3& v)
{
    return scale.rotation.Rotate(scale.rotation.RotateInv(v).Multiply(scale.scale));
}
Vec3 UndoMeshScale(const MeshScale& scale, const Vec3& v)
{
    const Vec3 inverse(1.0f / scale.scale.x, 1.0f / scale.scale.y, 1.0f / scale.scale.z);
    return scale.rotation.Rotate(scale.rotation.RotateInv(v).Multiply(inverse));
}

struct LocalRay
{
    Vec3 origin, dir; // dir need not be unit: t is the world distance
};

void SetRayHit(RaycastHit& hit, const Transform& pose, const LocalRay& ray, float t, const Vec3& localNormal,
               uint32_t faceIndex, float u, float v)
{
    hit.distance = t;
    hit.position = pose.TransformPoint(ray.origin + ray.dir * t);
    hit.normal = pose.q.Rotate(localNormal).GetNormalized();
    hit.faceIndex = faceIndex;
    hit.u = u;
    hit.v = v;
    hit.flags = kHitPosition | kHitDistance | kHitNormal | kHitUV;
}

// Slab test of a ray against an axis-aligned box: the entry and exit distances and the entry axis.
bool SlabTest(const Vec3& low, const Vec3& high, const LocalRay& ray, float maxDistance, float& enter, float& exit,
              int& enterAxis, float& enterSign)
{
    enter = 0;
    exit = maxDistance;
    enterAxis = -1;
    enterSign = 0;
    for (int axis = 0; axis < 3; ++axis)
    {
        const float o = ray.origin[axis], d = ray.dir[axis];
        if (std::fabs(d) < 1e-12f)
        {
            if (o < low[axis] || o > high[axis])
                return false;
            continue;
        }
        float t0 = (low[axis] - o) / d, t1 = (high[axis] - o) / d;
        float sign = -1;
        if (t0 > t1)
        {
            std::swap(t0, t1);
            sign = 1;
        }
        if (t0 > enter)
        {
            enter = t0;
            enterAxis = axis;
            enterSign = sign;
        }
        exit = std::min(exit, t1);
        if (enter > exit)
            return false;
    }
    return true;
}

bool RaySphere(const Vec3& center, float radius, const LocalRay& ray, float maxDistance, float& t)
{
    const Vec3 m = ray.origin - center;
    const float a = ray.dir.Dot(ray.dir), b = m.Dot(ray.dir), c = m.Dot(m) - radius * radius;
    if (c <= 0)
    {
        t = 0;
        return true;
    }
    const float discriminant = b * b - a * c;
    if (b > 0 || discriminant < 0)
        return false;
    t = (-b - std::sqrt(discriminant)) / a;
    return t <= maxDistance;
}

bool RayBox(const BoxGeometry& box, const LocalRay& ray, float maxDistance, float& t, Vec3& normal)
{
    float enter, exit, sign;
    int axis;
    if (!SlabTest(-box.halfExtents, box.halfExtents, ray, maxDistance, enter, exit, axis, sign))
        return false;
    t = enter;
    normal = Vec3();
    if (axis < 0)
        normal = -ray.dir.GetNormalized(); // started inside
    else
        normal[axis] = sign;
    return true;
}

bool RayCapsule(const CapsuleGeometry& capsule, const LocalRay& ray, float maxDistance, float& t, Vec3& normal)
{
    const float r = capsule.radius, h = capsule.halfHeight;
    const Vec3& o = ray.origin;
    const float closestX = std::clamp(o.x, -h, h);
    if ((o - Vec3(closestX, 0, 0)).Dot(o - Vec3(closestX, 0, 0)) <= r * r)
    {
        t = 0;
        normal = -ray.dir.GetNormalized();
        return true;
    }
    bool found = false;
    float best = maxDistance;
    // The cylinder about x.
    const float a = ray.dir.y * ray.dir.y + ray.dir.z * ray.dir.z;
    if (a > 1e-12f)
    {
        const float b = o.y * ray.dir.y + o.z * ray.dir.z, c = o.y * o.y + o.z * o.z - r * r;
        const float discriminant = b * b - a * c;
        if (discriminant >= 0)
        {
            const float candidate = (-b - std::sqrt(discriminant)) / a;
            const float x = o.x + ray.dir.x * candidate;
            if (candidate >= 0 && candidate <= best && x >= -h && x <= h)
            {
                best = candidate;
                normal = Vec3(0, o.y + ray.dir.y * candidate, o.z + ray.dir.z * candidate);
                found = true;
            }
        }
    }
    for (float end : {-h, h})
    {
        float candidate;
        if (RaySphere(Vec3(end, 0, 0), r, ray, best, candidate) && candidate <= best)
        {
            const Vec3 point = o + ray.dir * candidate;
            if ((end < 0 && point.x <= -h) || (end > 0 && point.x >= h) || h == 0)
            {
                best = candidate;
                normal = point - Vec3(end, 0, 0);
                found = true;
            }
        }
    }
    t = best;
    return found;
}

bool RayConvex(const ConvexMeshGeometry& geometry, const LocalRay& scaledRay, float maxDistance, float& t, Vec3& normal)
{
    const auto* mesh = static_cast<const ConvexMeshImpl*>(geometry.convexMesh);
    const LocalRay ray{UndoMeshScale(geometry.scale, scaledRay.origin), UndoMeshScale(geometry.scale, scaledRay.dir)};
    float enter = 0, exit = maxDistance;
    int enterPlane = -1;
    for (size_t index = 0; index < mesh->polygons.size(); ++index)
    {
        const float* plane = mesh->polygons[index].plane;
        const Vec3 n(plane[0], plane[1], plane[2]);
        const float distance = n.Dot(ray.origin) + plane[3];
        const float denominator = n.Dot(ray.dir);
        if (std::fabs(denominator) < 1e-12f)
        {
            if (distance > 0)
                return false;
            continue;
        }
        const float crossing = -distance / denominator;
        if (denominator < 0)
        {
            if (crossing > enter)
            {
                enter = crossing;
                enterPlane = static_cast<int>(index);
            }
        }
        else
        {
            exit = std::min(exit, crossing);
        }
        if (enter > exit)
            return false;
    }
    t = enter;
    if (enterPlane < 0)
    {
        normal = -scaledRay.dir.GetNormalized();
        return true;
    }
    const float* plane = mesh->polygons[enterPlane].plane;
    // Normals go by the inverse transpose of the scale, which is symmetric.
    normal = UndoMeshScale(geometry.scale, Vec3(plane[0], plane[1], plane[2])).GetNormalized();
    return true;
}

// Möller–Trumbore: the distance and barycentrics of the ray's crossing of a triangle.
bool RayTriangle(const Vec3& v0, const Vec3& v1, const Vec3& v2, const LocalRay& ray, float maxDistance, bool bothSides,
                 float& t, float& u, float& v, bool& front)
{
    const Vec3 e1 = v1 - v0, e2 = v2 - v0;
    const Vec3 p = ray.dir.Cross(e2);
    const float determinant = e1.Dot(p);
    if (std::fabs(determinant) < 1e-20f)
        return false;
    front = determinant > 0;
    if (!front && !bothSides)
        return false;
    const float inverse = 1.0f / determinant;
    const Vec3 s = ray.origin - v0;
    u = s.Dot(p) * inverse;
    if (u < 0 || u > 1)
        return false;
    const Vec3 q = s.Cross(e1);
    v = ray.dir.Dot(q) * inverse;
    if (v < 0 || u + v > 1)
        return false;
    t = e2.Dot(q) * inverse;
    return t >= 0 && t <= maxDistance;
}

struct MeshRayCollector final : btTriangleCallback
{
    LocalRay ray;
    float best;
    bool bothSides;
    bool found = false;
    float u = 0, v = 0;
    int triangle = -1;
    bool front = true;

    void processTriangle(btVector3* vertices, int, int triangleIndex) override
    {
        float t, hitU, hitV;
        bool isFront;
        if (RayTriangle(FromBt(vertices[0]), FromBt(vertices[1]), FromBt(vertices[2]), ray, best, bothSides, t, hitU,
                        hitV, isFront) &&
            (!found || t < best))
        {
            best = t;
            u = hitU;
            v = hitV;
            triangle = triangleIndex;
            front = isFront;
            found = true;
        }
    }
};

bool RayTriangleMesh(const TriangleMeshGeometry& geometry, const LocalRay& scaledRay, float maxDistance,
                     HitFlags hitFlags, RaycastHit& hit, const Transform& pose)
{
    const auto* mesh = static_cast<const TriangleMeshImpl*>(geometry.triangleMesh);
    const Vec3& s = geometry.scale.scale;
    const LocalRay ray{UndoMeshScale(geometry.scale, scaledRay.origin), UndoMeshScale(geometry.scale, scaledRay.dir)};
    float enter, exit, sign;
    int axis;
    const Vec3 margin(1e-4f, 1e-4f, 1e-4f);
    if (!SlabTest(mesh->bounds.minimum - margin, mesh->bounds.maximum + margin, ray, maxDistance, enter, exit, axis,
                  sign))
        return false;
    MeshRayCollector collector;
    collector.ray = ray;
    collector.best = maxDistance;
    // A mirrored scale turns the triangles' fronts round.
    const bool mirrored = s.x * s.y * s.z < 0;
    collector.bothSides = (hitFlags & kHitMeshBothSides) != 0 || (geometry.meshFlags & kMeshDoubleSided) || mirrored;
    mesh->bvh->performRaycast(&collector, ToBt(ray.origin + ray.dir * enter), ToBt(ray.origin + ray.dir * exit));
    if (!collector.found)
        return false;
    const bool front = collector.front != mirrored;
    if (!front && !((hitFlags & kHitMeshBothSides) || (geometry.meshFlags & kMeshDoubleSided)))
        return false;
    const uint32_t* indices = &mesh->indices[size_t(collector.triangle) * 3];
    const Vec3 n = (mesh->vertices[indices[1]] - mesh->vertices[indices[0]])
                       .Cross(mesh->vertices[indices[2]] - mesh->vertices[indices[0]]);
    Vec3 normal = UndoMeshScale(geometry.scale, n).GetNormalized();
    if (normal.Dot(scaledRay.dir) > 0)
        normal = -normal;
    SetRayHit(hit, pose, scaledRay, collector.best, normal, static_cast<uint32_t>(collector.triangle), collector.u,
              collector.v);
    return true;
}

Vec3 HeightFieldVertex(const HeightFieldGeometry& geometry, const HeightFieldImpl& field, uint32_t row, uint32_t column)
{
    return Vec3(row * geometry.rowScale,
                field.samples[size_t(row) * field.columns + column].height * geometry.heightScale,
                column * geometry.columnScale);
}

// The two triangles of a cell, in the field's numbering (2 × cell + 0 or 1).
void CellTriangles(const HeightFieldGeometry& geometry, const HeightFieldImpl& field, uint32_t row, uint32_t column,
                   Vec3 (&triangles)[2][3])
{
    const Vec3 v00 = HeightFieldVertex(geometry, field, row, column);
    const Vec3 v10 = HeightFieldVertex(geometry, field, row + 1, column);
    const Vec3 v01 = HeightFieldVertex(geometry, field, row, column + 1);
    const Vec3 v11 = HeightFieldVertex(geometry, field, row + 1, column + 1);
    // Wound so that the fronts face up (+y) for positive scales.
    if (field.samples[size_t(row) * field.columns + column].TessFlag())
    {
        triangles[0][0] = v00, triangles[0][1] = v01, triangles[0][2] = v11;
        triangles[1][0] = v00, triangles[1][1] = v11, triangles[1][2] = v10;
    }
    else
    {
        triangles[0][0] = v00, triangles[0][1] = v01, triangles[0][2] = v10;
        triangles[1][0] = v10, triangles[1][1] = v01, triangles[1][2] = v11;
    }
}

Bounds3 HeightFieldLocalBounds(const HeightFieldGeometry& geometry, const HeightFieldImpl& field)
{
    Bounds3 bounds;
    const float x = (field.rows - 1) * geometry.rowScale, z = (field.columns - 1) * geometry.columnScale;
    bounds.minimum = Vec3(std::min(0.0f, x), field.minHeight * geometry.heightScale, std::min(0.0f, z));
    bounds.maximum = Vec3(std::max(0.0f, x), field.maxHeight * geometry.heightScale, std::max(0.0f, z));
    return bounds;
}

// Visits the triangles of the cells under a local box; the visitor returns false to stop.
template <typename Visitor>
void ForEachHeightFieldTriangle(const HeightFieldGeometry& geometry, const HeightFieldImpl& field, const Bounds3& local,
                                Visitor&& visit)
{
    const auto cellRange = [](float low, float high, float scale, uint32_t count, int64_t& first, int64_t& last)
    {
        float a = low / scale, b = high / scale;
        if (a > b)
            std::swap(a, b);
        first = std::max<int64_t>(0, int64_t(std::floor(a)));
        last = std::min<int64_t>(int64_t(count) - 2, int64_t(std::floor(b)));
    };
    int64_t rowFirst, rowLast, columnFirst, columnLast;
    cellRange(local.minimum.x, local.maximum.x, geometry.rowScale, field.rows, rowFirst, rowLast);
    cellRange(local.minimum.z, local.maximum.z, geometry.columnScale, field.columns, columnFirst, columnLast);
    for (int64_t row = rowFirst; row <= rowLast; ++row)
    {
        for (int64_t column = columnFirst; column <= columnLast; ++column)
        {
            Vec3 triangles[2][3];
            CellTriangles(geometry, field, uint32_t(row), uint32_t(column), triangles);
            const uint32_t cell = uint32_t(row) * (field.columns - 1) + uint32_t(column);
            for (int half = 0; half < 2; ++half)
            {
                if (!visit(triangles[half], 2 * cell + half))
                    return;
            }
        }
    }
}

bool RayHeightField(const HeightFieldGeometry& geometry, const LocalRay& ray, float maxDistance, HitFlags,
                    RaycastHit& hit, const Transform& pose)
{
    const auto& field = *static_cast<const HeightFieldImpl*>(geometry.heightField);
    Bounds3 bounds = HeightFieldLocalBounds(geometry, field);
    bounds.minimum.y -= 1e-4f;
    bounds.maximum.y += 1e-4f;
    float enter, exit, sign;
    int axis;
    if (!SlabTest(bounds.minimum, bounds.maximum, ray, maxDistance, enter, exit, axis, sign))
        return false;
    // The cells under the clipped ray; a field is a surface, hit from either side.
    const Vec3 a = ray.origin + ray.dir * enter, b = ray.origin + ray.dir * exit;
    Bounds3 span{Vec3(std::min(a.x, b.x), 0, std::min(a.z, b.z)), Vec3(std::max(a.x, b.x), 0, std::max(a.z, b.z))};
    bool found = false;
    float best = exit;
    float bestU = 0, bestV = 0;
    uint32_t bestFace = 0;
    Vec3 bestNormal;
    ForEachHeightFieldTriangle(
        geometry, field, span,
        [&](const Vec3(&triangle)[3], uint32_t face)
        {
            float t, u, v;
            bool front;
            if (RayTriangle(triangle[0], triangle[1], triangle[2], ray, best, true, t, u, v, front) &&
                (!found || t < best))
            {
                found = true;
                best = t;
                bestU = u;
                bestV = v;
                bestFace = face;
                bestNormal = (triangle[1] - triangle[0]).Cross(triangle[2] - triangle[0]);
            }
            return true;
        });
    if (!found)
        return false;
    if (bestNormal.Dot(ray.dir) > 0)
        bestNormal = -bestNormal;
    SetRayHit(hit, pose, ray, best, bestNormal, bestFace, bestU, bestV);
    return true;
}

// A convex Bullet shape for a query, built on the stack from a kit geometry with exact margins.
class QueryConvex
{
public:
    QueryConvex(const Geometry& geometry, float inflation)
    {
        switch (geometry.GetType())
        {
        case GeometryType::kSphere:
            m_Shape.emplace<btSphereShape>(static_cast<const SphereGeometry&>(geometry).radius + inflation);
            break;
        case GeometryType::kCapsule:
        {
            const auto& capsule = static_cast<const CapsuleGeometry&>(geometry);
            m_Shape.emplace<btCapsuleShapeX>(capsule.radius + inflation, 2 * capsule.halfHeight);
            break;
        }
        case GeometryType::kBox:
        {
            auto& box = m_Shape.emplace<btBoxShape>(ToBt(static_cast<const BoxGeometry&>(geometry).halfExtents));
            box.setMargin(0);
            // A box keeps its outer size when its margin changes; inflation rounds it outward.
            if (inflation > 0)
            {
                box.setMargin(inflation);
                box.setImplicitShapeDimensions(ToBt(static_cast<const BoxGeometry&>(geometry).halfExtents));
            }
            break;
        }
        case GeometryType::kConvexMesh:
        {
            const auto& convex = static_cast<const ConvexMeshGeometry&>(geometry);
            auto& hull = m_Shape.emplace<btConvexHullShape>();
            for (const Vec3& vertex : static_cast<const ConvexMeshImpl*>(convex.convexMesh)->vertices)
                hull.addPoint(ToBt(ApplyMeshScale(convex.scale, vertex)), false);
            hull.recalcLocalAabb();
            hull.setMargin(inflation);
            break;
        }
        default:
            break;
        }
    }
    const btConvexShape* Get() const
    {
        return std::visit(
            [](const auto& shape) -> const btConvexShape*
            {
                if constexpr (std::is_same_v<std::decay_t<decltype(shape)>, std::monostate>)
                    return nullptr;
                else
                    return &shape;
            },
            m_Shape);
    }

private:
    std::variant<std::monostate, btSphereShape, btCapsuleShapeX, btBoxShape, btConvexHullShape> m_Shape;
};

struct Closest
{
    bool valid = false;
    float distance = 0;
    btVector3 normal; // on B, pointing at A
    btVector3 pointOnB;
};

Closest ClosestPoints(const btConvexShape* a, const btTransform& poseA, const btConvexShape* b,
                      const btTransform& poseB)
{
    btVoronoiSimplexSolver simplex;
    btGjkEpaPenetrationDepthSolver penetration;
    btGjkPairDetector detector(a, b, &simplex, &penetration);
    btGjkPairDetector::ClosestPointInput input;
    input.m_transformA = poseA;
    input.m_transformB = poseB;
    btPointCollector output;
    detector.getClosestPoints(input, output, nullptr);
    Closest closest;
    closest.valid = output.m_hasResult;
    closest.distance = output.m_distance;
    closest.normal = output.m_normalOnBInWorld;
    closest.pointOnB = output.m_pointInWorld;
    return closest;
}

// Conservative advancement: the cast shape moves along the direction to the support plane of the
// closest features, which it cannot pass, until the gap closes.
bool SweepConvexPair(const btConvexShape* cast, const btTransform& start, const btVector3& dir, float distance,
                     const btConvexShape* target, const btTransform& targetPose, HitFlags hitFlags, SweepHit& hit)
{
    float travelled = 0;
    btTransform pose = start;
    for (int iteration = 0; iteration < kSweepIterations; ++iteration)
    {
        pose.setOrigin(start.getOrigin() + dir * travelled);
        const Closest closest = ClosestPoints(cast, pose, target, targetPose);
        if (!closest.valid)
            return false;
        if (closest.distance <= kSweepTolerance)
        {
            hit.position = FromBt(closest.pointOnB);
            hit.normal = FromBt(closest.normal);
            hit.distance = travelled;
            if (iteration == 0 && closest.distance <= 0)
            {
                hit.distance = (hitFlags & kHitMtd) ? closest.distance : 0;
                if (!(hitFlags & kHitMtd))
                    hit.normal = -FromBt(dir);
            }
            hit.flags = kHitPosition | kHitDistance | kHitNormal;
            return true;
        }
        const float approach = -dir.dot(closest.normal);
        if (approach <= 1e-6f)
            return false;
        travelled += closest.distance / approach;
        if (travelled > distance)
            return false;
    }
    return false;
}

struct TriangleGatherer final : btTriangleCallback
{
    template <typename F> explicit TriangleGatherer(F&& f) : visit(std::forward<F>(f)) {}
    std::function<void(const btVector3*, int)> visit;
    void processTriangle(btVector3* vertices, int, int triangleIndex) override { visit(vertices, triangleIndex); }
};

// The box, in a mesh's unscaled frame, that covers a world box.
Bounds3 MeshLocalBounds(const Bounds3& world, const Transform& pose, const MeshScale& scale)
{
    const Vec3 center = UndoMeshScale(scale, pose.TransformInvPoint(world.GetCenter()));
    const Vec3 extents = world.GetExtents();
    // The extents of the box after the inverse pose rotation and the inverse scale.
    Vec3 local;
    for (int axis = 0; axis < 3; ++axis)
    {
        Vec3 unit;
        unit[axis] = 1;
        const Vec3 column = UndoMeshScale(scale, pose.q.RotateInv(unit));
        local.x += std::fabs(column.x) * extents[axis];
        local.y += std::fabs(column.y) * extents[axis];
        local.z += std::fabs(column.z) * extents[axis];
    }
    return Bounds3{center - local, center + local};
}

// Visits the world triangles of a mesh or height field geometry under a world box.
template <typename Visitor>
void ForEachConcaveTriangle(const Geometry& geometry, const Transform& pose, const Bounds3& world, Visitor&& visit)
{
    if (geometry.GetType() == GeometryType::kTriangleMesh)
    {
        const auto& meshGeometry = static_cast<const TriangleMeshGeometry&>(geometry);
        const auto* mesh = static_cast<const TriangleMeshImpl*>(meshGeometry.triangleMesh);
        const Bounds3 local = MeshLocalBounds(world, pose, meshGeometry.scale);
        TriangleGatherer gatherer(
            [&](const btVector3* vertices, int index)
            {
                Vec3 triangle[3];
                for (int corner = 0; corner < 3; ++corner)
                    triangle[corner] =
                        pose.TransformPoint(ApplyMeshScale(meshGeometry.scale, FromBt(vertices[corner])));
                visit(triangle, uint32_t(index));
            });
        mesh->bvh->processAllTriangles(&gatherer, ToBt(local.minimum), ToBt(local.maximum));
        return;
    }
    const auto& fieldGeometry = static_cast<const HeightFieldGeometry&>(geometry);
    const auto& field = *static_cast<const HeightFieldImpl*>(fieldGeometry.heightField);
    const Bounds3 local = MeshLocalBounds(world, pose, MeshScale());
    ForEachHeightFieldTriangle(fieldGeometry, field, local,
                               [&](const Vec3(&cell)[3], uint32_t face)
                               {
                                   Vec3 triangle[3] = {pose.TransformPoint(cell[0]), pose.TransformPoint(cell[1]),
                                                       pose.TransformPoint(cell[2])};
                                   visit(triangle, face);
                                   return true;
                               });
}

bool IsConcave(const Geometry& geometry)
{
    return geometry.GetType() == GeometryType::kTriangleMesh || geometry.GetType() == GeometryType::kHeightField;
}

Bounds3 Merge(const Bounds3& a, const Bounds3& b)
{
    Bounds3 merged;
    for (int axis = 0; axis < 3; ++axis)
    {
        merged.minimum[axis] = std::min(a.minimum[axis], b.minimum[axis]);
        merged.maximum[axis] = std::max(a.maximum[axis], b.maximum[axis]);
    }
    return merged;
}

Bounds3 TransformedBox(const Vec3& center, const Vec3& extents, const Transform& pose)
{
    Vec3 world;
    for (int axis = 0; axis < 3; ++axis)
    {
        Vec3 unit;
        unit[axis] = 1;
        const Vec3 column = pose.q.Rotate(unit);
        world.x += std::fabs(column.x) * extents[axis];
        world.y += std::fabs(column.y) * extents[axis];
        world.z += std::fabs(column.z) * extents[axis];
    }
    const Vec3 worldCenter = pose.TransformPoint(center);
    return Bounds3{worldCenter - world, worldCenter + world};
}
} // namespace

bool IsSweepableGeometry(const Geometry& geometry)
{
    const GeometryType type = geometry.GetType();
    return type == GeometryType::kSphere || type == GeometryType::kCapsule || type == GeometryType::kBox ||
           type == GeometryType::kConvexMesh;
}

bool RaycastGeometry(const Geometry& geometry, const Transform& pose, const Vec3& origin, const Vec3& unitDir,
                     float maxDistance, HitFlags hitFlags, RaycastHit& hit)
{
    const LocalRay ray{pose.TransformInvPoint(origin), pose.q.RotateInv(unitDir)};
    float t = 0;
    Vec3 normal;
    switch (geometry.GetType())
    {
    case GeometryType::kBox:
        if (!RayBox(static_cast<const BoxGeometry&>(geometry), ray, maxDistance, t, normal))
            return false;
        break;
    case GeometryType::kSphere:
        if (!RaySphere(Vec3(), static_cast<const SphereGeometry&>(geometry).radius, ray, maxDistance, t))
            return false;
        normal = t == 0 ? -ray.dir : ray.origin + ray.dir * t;
        break;
    case GeometryType::kCapsule:
        if (!RayCapsule(static_cast<const CapsuleGeometry&>(geometry), ray, maxDistance, t, normal))
            return false;
        break;
    case GeometryType::kConvexMesh:
        if (!RayConvex(static_cast<const ConvexMeshGeometry&>(geometry), ray, maxDistance, t, normal))
            return false;
        break;
    case GeometryType::kTriangleMesh:
        return RayTriangleMesh(static_cast<const TriangleMeshGeometry&>(geometry), ray, maxDistance, hitFlags, hit,
                               pose);
    case GeometryType::kHeightField:
        return RayHeightField(static_cast<const HeightFieldGeometry&>(geometry), ray, maxDistance, hitFlags, hit, pose);
    case GeometryType::kInvalid:
        return false;
    }
    SetRayHit(hit, pose, ray, t, normal, 0xFFFFFFFF, 0, 0);
    return true;
}

bool SweepGeometry(const Geometry& cast, const Transform& castPose, const Vec3& unitDir, float distance,
                   const Geometry& target, const Transform& targetPose, HitFlags hitFlags, float inflation,
                   SweepHit& hit)
{
    const QueryConvex castShape(cast, inflation);
    if (!castShape.Get())
        return false;
    const btTransform start = ToBt(castPose);
    const btVector3 dir = ToBt(unitDir);
    if (!IsConcave(target))
    {
        const QueryConvex targetShape(target, 0);
        if (!targetShape.Get() ||
            !SweepConvexPair(castShape.Get(), start, dir, distance, targetShape.Get(), ToBt(targetPose), hitFlags, hit))
            return false;
        hit.faceIndex = 0xFFFFFFFF;
        return true;
    }
    const Bounds3 swept = Merge(WorldBounds(cast, castPose, 1.0f),
                                WorldBounds(cast, Transform(castPose.p + unitDir * distance, castPose.q), 1.0f));
    bool found = false;
    ForEachConcaveTriangle(target, targetPose, swept,
                           [&](const Vec3(&triangle)[3], uint32_t face)
                           {
                               btTriangleShape shape(ToBt(triangle[0]), ToBt(triangle[1]), ToBt(triangle[2]));
                               shape.setMargin(0);
                               SweepHit candidate;
                               if (SweepConvexPair(castShape.Get(), start, dir, found ? hit.distance : distance, &shape,
                                                   btTransform::getIdentity(), hitFlags, candidate) &&
                                   (!found || candidate.distance < hit.distance))
                               {
                                   hit = candidate;
                                   hit.faceIndex = face;
                                   found = true;
                               }
                           });
    return found;
}

bool OverlapGeometry(const Geometry& a, const Transform& poseA, const Geometry& b, const Transform& poseB)
{
    const QueryConvex shapeA(a, 0);
    if (!shapeA.Get())
        return false;
    if (!IsConcave(b))
    {
        const QueryConvex shapeB(b, 0);
        if (!shapeB.Get())
            return false;
        const Closest closest = ClosestPoints(shapeA.Get(), ToBt(poseA), shapeB.Get(), ToBt(poseB));
        return closest.valid && closest.distance <= kSweepTolerance;
    }
    bool overlaps = false;
    ForEachConcaveTriangle(b, poseB, WorldBounds(a, poseA, 1.0f),
                           [&](const Vec3(&triangle)[3], uint32_t)
                           {
                               if (overlaps)
                                   return;
                               btTriangleShape shape(ToBt(triangle[0]), ToBt(triangle[1]), ToBt(triangle[2]));
                               shape.setMargin(0);
                               const Closest closest =
                                   ClosestPoints(shapeA.Get(), ToBt(poseA), &shape, btTransform::getIdentity());
                               overlaps = closest.valid && closest.distance <= kSweepTolerance;
                           });
    return overlaps;
}

Bounds3 WorldBounds(const Geometry& geometry, const Transform& pose, float inflation)
{
    Bounds3 bounds;
    switch (geometry.GetType())
    {
    case GeometryType::kBox:
        bounds = TransformedBox(Vec3(), static_cast<const BoxGeometry&>(geometry).halfExtents, pose);
        break;
    case GeometryType::kSphere:
    {
        const float r = static_cast<const SphereGeometry&>(geometry).radius;
        bounds = Bounds3{pose.p - Vec3(r, r, r), pose.p + Vec3(r, r, r)};
        break;
    }
    case GeometryType::kCapsule:
    {
        const auto& capsule = static_cast<const CapsuleGeometry&>(geometry);
        const Vec3 axis = pose.q.Rotate(Vec3(capsule.halfHeight, 0, 0));
        const float r = capsule.radius;
        const Vec3 extents(std::fabs(axis.x) + r, std::fabs(axis.y) + r, std::fabs(axis.z) + r);
        bounds = Bounds3{pose.p - extents, pose.p + extents};
        break;
    }
    case GeometryType::kConvexMesh:
    {
        const auto& convex = static_cast<const ConvexMeshGeometry&>(geometry);
        const auto* mesh = static_cast<const ConvexMeshImpl*>(convex.convexMesh);
        bounds.minimum = Vec3(kInfinity, kInfinity, kInfinity);
        bounds.maximum = -bounds.minimum;
        for (const Vec3& vertex : mesh->vertices)
        {
            const Vec3 world = pose.TransformPoint(ApplyMeshScale(convex.scale, vertex));
            bounds = Merge(bounds, Bounds3{world, world});
        }
        break;
    }
    case GeometryType::kTriangleMesh:
    {
        const auto& meshGeometry = static_cast<const TriangleMeshGeometry&>(geometry);
        const Bounds3 local = static_cast<const TriangleMeshImpl*>(meshGeometry.triangleMesh)->bounds;
        const Vec3 s = meshGeometry.scale.scale;
        const Vec3 center = local.GetCenter().Multiply(s);
        const Vec3 extents = local.GetExtents().Multiply(Vec3(std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)));
        bounds = TransformedBox(center, extents, pose);
        break;
    }
    case GeometryType::kHeightField:
    {
        const auto& fieldGeometry = static_cast<const HeightFieldGeometry&>(geometry);
        const Bounds3 local =
            HeightFieldLocalBounds(fieldGeometry, *static_cast<const HeightFieldImpl*>(fieldGeometry.heightField));
        bounds = TransformedBox(local.GetCenter(), local.GetExtents(), pose);
        break;
    }
    case GeometryType::kInvalid:
        bounds = Bounds3{pose.p, pose.p};
        break;
    }
    if (inflation != 1.0f)
    {
        const Vec3 center = bounds.GetCenter(), extents = bounds.GetExtents() * inflation;
        bounds = Bounds3{center - extents, center + extents};
    }
    return bounds;
}

bool RayMeetsBounds(const Bounds3& bounds, const Vec3& origin, const Vec3& unitDir, float maxDistance)
{
    float enter, exit, sign;
    int axis;
    return SlabTest(bounds.minimum, bounds.maximum, LocalRay{origin, unitDir}, maxDistance, enter, exit, axis, sign);
}
} // namespace physkit::detail
