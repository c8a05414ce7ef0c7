// The physics manager's scene queries: raycasts, the capsule cast and the box overlap.
#include <cfloat>
#include <cmath>

#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/PhysicsKitConversions.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PhysicsQueryFilter.h"
#include "Runtime/Physics/PhysicsSDK.h"
#include "Shims/PhysicsKit/Geometry.h"
#include "Shims/PhysicsKit/Meshes.h"
#include "Shims/PhysicsKit/Scene.h"
#include "Shims/PhysicsKit/Shape.h"

namespace
{
// The size of one batch, not a limit on the hits: the collector takes batch after batch.
constexpr uint32_t kRaycastAllBatch = 128;
// Static and dynamic shapes are both searched, and both filter stages are on, so the filter object
// given to a query is called before and after the exact test.
constexpr physkit::QueryFlags kQueryBothFiltered =
    physkit::kQueryStatic | physkit::kQueryDynamic | physkit::kQueryPrefilter | physkit::kQueryPostfilter;
constexpr physkit::HitFlags kRaycastHitFlags =
    physkit::kHitPosition | physkit::kHitDistance | physkit::kHitNormal | physkit::kHitUV;

// Meshes are hit from behind only when the manager's setting asks for it.
physkit::HitFlags QueryHitFlags(const PhysicsManager& manager)
{
    return manager.GetQueriesHitBackfaces() ? kRaycastHitFlags | physkit::kHitMeshBothSides : kRaycastHitFlags;
}

// The scene a query runs in, with the reach the kit takes (finite: an unbounded reach becomes the largest
// float). Null without a scene and for a reach that is negative or not a number, which hits nothing.
physkit::Scene* QueryScene(float maxDistance, float& reach)
{
    // Written as a negated comparison because every comparison with a NaN is false: NaN and -1
    // both return here, while 0 goes on.
    if (!(maxDistance >= 0.0f))
        return nullptr;
    reach = std::isfinite(maxDistance) ? maxDistance : FLT_MAX;
    return GetPhysicsScene();
}

// Cooking may reorder triangles, so the kit's face index is mapped back to the triangle's place in
// the source mesh. Gives -1 for a shape that is no triangle mesh and for an index beyond its
// triangles.
int32_t SourceFaceIndex(const physkit::Shape& shape, uint32_t faceIndex)
{
    physkit::TriangleMeshGeometry mesh;
    if (!shape.GetTriangleMeshGeometry(mesh) || mesh.triangleMesh == nullptr ||
        faceIndex >= mesh.triangleMesh->GetNbTriangles())
        return -1;
    return static_cast<int32_t>(mesh.triangleMesh->GetTrianglesRemap()[faceIndex]);
}

// Leaves uv unset, since a location hit has none; each caller fills it in. The shape's userData
// must hold its Collider.
void ConvertHit(const physkit::LocationHit& from, RaycastHit& to)
{
    to.collider = static_cast<Collider*>(from.shape->userData);
    to.point = FromKit(from.position);
    to.normal = FromKit(from.normal);
    to.distance = from.distance;
    to.faceID = SourceFaceIndex(*from.shape, from.faceIndex);
}

// Converts each batch of touches into the manager's result list and always asks for more.
class RaycastAllCollector final : public physkit::RaycastCallback
{
public:
    // The buffer must have room for kRaycastAllBatch touches, the size told to the base class.
    // Buffer and result list both have to outlive the query.
    RaycastAllCollector(physkit::RaycastHit* buffer, dynamic_array<RaycastHit>& results)
        : physkit::RaycastCallback(buffer, kRaycastAllBatch), m_Results(results)
    {
    }
    // Returning false would end the query after the first batch. For example, 300 touches could
    // arrive as 128, 128 and 44.
    bool ProcessTouches(const physkit::RaycastHit* buffer, uint32_t count) override
    {
        for (uint32_t i = 0; i < count; ++i)
        {
            RaycastHit hit;
            ConvertHit(buffer[i], hit);
            hit.uv = Vector2f(buffer[i].u, buffer[i].v);
            m_Results.push_back(hit);
        }
        return true;
    }

private:
    dynamic_array<RaycastHit>& m_Results;
};

// Notes every collider the overlap reaches and reports no hit, so nothing is stored and every
// overlapping shape comes by. The callbacks run after the query: a callback that destroyed, disabled or
// moved colliders inside the kit's walk would pull the scene from under it.
class OverlapCollector final : public CastFilter
{
public:
    OverlapCollector(int32_t layerMask, int32_t triggerInteraction, dynamic_array<int32_t>& found)
        : CastFilter(physkit::QueryHitType::kTouch, layerMask, triggerInteraction), m_Found(found)
    {
    }
    // Stores the instance ID instead of a pointer, so a collider destroyed before its turn is
    // merely not found later, not reached through a dangling pointer.
    physkit::QueryHitType PostFilter(const physkit::FilterData&, const physkit::QueryHit& hit) override
    {
        m_Found.push_back(static_cast<const Collider*>(hit.shape->userData)->GetInstanceID());
        return physkit::QueryHitType::kNone;
    }

private:
    dynamic_array<int32_t>& m_Found;
};

// Turns the x axis onto the segment from point 1 to point 2; a segment too short for that gets a half turn
// about z.
Quaternionf SegmentRotation(const Vector3f& point1, const Vector3f& point2)
{
    const Vector3f d = point2 - point1;
    // The rotation is built as the cross product of x and d, which is (0, -d.z, d.y), with the
    // length plus the dot product as w. For d = (0, 2, 0) that is (0, 0, 2, 2), normalized to a
    // quarter turn about z.
    const float w = Magnitude(d) + d.x;
    // Also reached by a long segment that points along negative x, such as (-3, 0, 0) with 3 - 3 =
    // 0. The half turn is right there, as it takes x onto -x.
    if (w < 0.0001f)
        return Quaternionf(0.0f, 0.0f, 1.0f, 0.0f);
    return NormalizeSafe(Quaternionf(0.0f, -d.z, d.y, w));
}
} // namespace

// Reports the nearest hit the filter accepts. When the result is false, hit keeps its earlier
// content.
bool PhysicsManager::Raycast(const Vector3f& origin, const Vector3f& direction, float maxDistance, int32_t layerMask,
                             int32_t triggerInteraction, RaycastHit& hit)
{
    float reach = 0.0f;
    physkit::Scene* scene = QueryScene(maxDistance, reach);
    if (scene == nullptr)
        return false;
    CastFilter filter(physkit::QueryHitType::kBlock, layerMask, triggerInteraction);
    physkit::RaycastBuffer buffer;
    if (!scene->Raycast(ToKit(origin), ToKit(direction), reach, buffer, QueryHitFlags(*this),
                        physkit::QueryFilterData(kQueryBothFiltered), &filter) ||
        !buffer.hasBlock)
        return false;
    ConvertHit(buffer.block, hit);
    hit.uv = Vector2f(buffer.block.u, buffer.block.v);
    return true;
}

// Answers only whether something is hit: no hit details are requested, and the any-hit flag lets
// the kit stop at the first hit it finds instead of searching for the nearest.
bool PhysicsManager::RaycastTest(const Vector3f& origin, const Vector3f& direction, float maxDistance,
                                 int32_t layerMask, int32_t triggerInteraction)
{
    float reach = 0.0f;
    physkit::Scene* scene = QueryScene(maxDistance, reach);
    if (scene == nullptr)
        return false;
    CastFilter filter(physkit::QueryHitType::kBlock, layerMask, triggerInteraction);
    physkit::RaycastBuffer buffer;
    return scene->Raycast(ToKit(origin), ToKit(direction), reach, buffer, 0,
                          physkit::QueryFilterData(kQueryBothFiltered | physkit::kQueryAnyHit), &filter) &&
           buffer.hasBlock;
}

// The returned list belongs to the manager and is overwritten by the next call, so a caller that
// keeps the hits must copy them. They stand in the order the kit delivers them.
const dynamic_array<RaycastHit>& PhysicsManager::RaycastAll(const Vector3f& origin, const Vector3f& direction,
                                                            float maxDistance, int32_t layerMask,
                                                            int32_t triggerInteraction)
{
    // Cleared before the scene is looked up, so a refused query returns an empty list and not the
    // previous hits.
    m_RaycastAllHits.clear();
    float reach = 0.0f;
    physkit::Scene* scene = QueryScene(maxDistance, reach);
    if (scene == nullptr)
        return m_RaycastAllHits;
    m_RaycastTouches.resize_uninitialized(kRaycastAllBatch);
    // Hits count as touches because a blocking hit would end the ray there and hide the colliders
    // behind it.
    CastFilter filter(physkit::QueryHitType::kTouch, layerMask, triggerInteraction);
    RaycastAllCollector collector(m_RaycastTouches.data(), m_RaycastAllHits);
    scene->Raycast(ToKit(origin), ToKit(direction), reach, collector, QueryHitFlags(*this),
                   physkit::QueryFilterData(kQueryBothFiltered), &filter);
    return m_RaycastAllHits;
}

// The two points are the centers of the round ends, so the capsule reaches one radius beyond each.
bool PhysicsManager::CapsuleCast(const Vector3f& point1, const Vector3f& point2, float radius,
                                 const Vector3f& direction, float maxDistance, int32_t layerMask,
                                 int32_t triggerInteraction, RaycastHit& hit)
{
    float reach = 0.0f;
    physkit::Scene* scene = QueryScene(maxDistance, reach);
    if (scene == nullptr)
        return false;
    // The half height covers just the part between the points: (0, 0, 0) and (0, 2, 0) give 1,
    // with the pose centered at (0, 1, 0).
    const physkit::CapsuleGeometry capsule(radius, Magnitude(point2 - point1) * 0.5f);
    // The kit's capsule lies along its own x axis, which is why the rotation starts from x.
    const physkit::Transform pose = ToKit((point1 + point2) * 0.5f, SegmentRotation(point1, point2));
    CastFilter filter(physkit::QueryHitType::kBlock, layerMask, triggerInteraction);
    physkit::SweepBuffer buffer;
    if (!scene->Sweep(capsule, pose, ToKit(direction), reach, buffer, QueryHitFlags(*this),
                      physkit::QueryFilterData(kQueryBothFiltered), &filter) ||
        !buffer.hasBlock)
        return false;
    ConvertHit(buffer.block, hit);
    // A sweep yields no texture coordinates, so they are zeroed to keep old values out of the
    // result.
    hit.uv = Vector2f(0.0f, 0.0f);
    return true;
}

void PhysicsManager::OverlapBox(const Vector3f& center, const Vector3f& halfExtents, const Quaternionf& rotation,
                                int32_t layerMask, int32_t triggerInteraction, IPhysics::OverlapCallback& callback)
{
    physkit::Scene* scene = GetPhysicsScene();
    if (scene == nullptr)
        return;
    // A callback may query again, so the colliders wait in a list of this call's own.
    dynamic_array<int32_t> found(kMemTempAlloc);
    OverlapCollector collector(layerMask, triggerInteraction, found);
    // Stays empty because the collector turns every hit down; it is there because the call needs a
    // buffer, and the results are in found.
    physkit::HitBuffer<physkit::OverlapHit, 1> buffer;
    // The caller's rotation may be slightly off unit length, and the kit's pose needs a unit
    // quaternion.
    scene->Overlap(physkit::BoxGeometry(ToKit(halfExtents)), ToKit(center, NormalizeSafe(rotation)), buffer,
                   physkit::QueryFilterData(kQueryBothFiltered), &collector);
    for (const int32_t instanceID : found)
    {
        // Looked up anew for each entry, since an earlier callback may have destroyed this
        // collider.
        Object* object = FindObjectInRegistry(instanceID);
        if (object == nullptr || !object->IsDerivedFrom(&TypeOf::Collider))
            continue;
        auto* collider = static_cast<Collider*>(object);
        // A collider that has lost its shape since the query, for example through an earlier
        // callback, is passed over.
        if (collider->GetShape() != nullptr)
            callback.OnOverlap(*collider);
    }
}
