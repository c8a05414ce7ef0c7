// The 2D world's ray, point and ray-intersection queries. Each reports a collider at most once, filtered
// by trigger setting, an ignored collider, the layer mask and the depth range (the world z of the
// collider's transform). Nothing here changes the world.
#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Core/Math/Ray.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DMath.h"
#include "Runtime/Physics2D/Physics2DQueryFilter.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Physics2DState.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Physics2D/Solver/b2PhysicsWorld.h"
#include "Runtime/Physics2D/Solver/b2WorldCallbacks.h"

namespace
{
// The length used for a ray of infinite distance, and for one whose end cannot be measured in
// single precision.
constexpr float kLongestQuery = 100000.0f;
// The square of about 0.000000119. A shorter ray has no usable direction and is treated as a
// point.
constexpr float kShortestRaySquared = 1.4210855e-14f;
constexpr float kSmallestTravel = 0.000001f;

// Finds the colliders that contain a point. The world offers shapes whose bounds hold the point,
// and ReportShape filters them and makes the exact test.
class OverlapPointQuery2D final : public b2QueryCallback
{
public:
    OverlapPointQuery2D(const Vector2f& point, int32_t layerMask, const Physics2DDepthRange& depths,
                        const Collider2D* ignored, dynamic_array<Collider2D*>& results)
        : m_Point(point), m_LayerMask(layerMask), m_Depths(depths), m_Ignored(ignored), m_Results(results),
          m_HitTriggers(Physics2DQueriesHitTriggers())
    {
    }

    // Replaces whatever the results held. A box of no size is enough to find every shape whose
    // bounds contain the point.
    void RunQuery(const b2PhysicsWorld& world)
    {
        m_Results.clear();
        b2Bounds box;
        box.lowerBound = box.upperBound = ToSolver(m_Point);
        world.QueryBounds(this, box);
        // Lowest z first, which is what lets OverlapPoint take the first entry. Colliders of equal
        // depth come in no fixed order.
        std::sort(m_Results.begin(), m_Results.end(),
                  [](const Collider2D* a, const Collider2D* b) { return a->GetDepth() < b->GetDepth(); });
    }

    // Returns true on every path, since false would end the world's search before all the
    // candidates were seen.
    bool ReportShape(b2BodyShape* shape) override
    {
        if (shape->IsSensor() && !m_HitTriggers)
            return true;
        auto* collider = static_cast<Collider2D*>(shape->m_UserData);
        if (collider == nullptr || collider == m_Ignored || !PassesLayerAndDepth(*collider, m_LayerMask, m_Depths))
            return true;
        // A collider can own several shapes. Once one of them has put it in the list, its other
        // shapes are passed over without a point test.
        if (std::find(m_Results.begin(), m_Results.end(), collider) != m_Results.end())
            return true;
        // The bounds are only a rough match: a point near the corner of a circle's bounding box
        // gets this far but lies outside the circle.
        if (shape->GetShape()->TestPoint(shape->GetBody()->GetPose(), ToSolver(m_Point)))
            m_Results.push_back(collider);
        return true;
    }

private:
    Vector2f m_Point;
    int32_t m_LayerMask;
    Physics2DDepthRange m_Depths;
    const Collider2D* m_Ignored;
    // The caller's array, held by reference, so it must outlive the query.
    dynamic_array<Collider2D*>& m_Results;
    bool m_HitTriggers;
};

// Collects the colliders along a segment. Those containing the start can be added first by an
// overlap query, then the world's ray cast reports the crossings to ReportShape.
class Raycast2DQuery final : public b2RayCastCallback
{
public:
    Raycast2DQuery(const Vector2f& origin, const Vector2f& end, int32_t layerMask, const Physics2DDepthRange& depths,
                   const Collider2D* ignored, dynamic_array<RaycastHit2D>& results)
        : m_Origin(origin), m_End(end), m_LayerMask(layerMask), m_Depths(depths), m_Ignored(ignored),
          m_Results(results), m_HitTriggers(Physics2DQueriesHitTriggers())
    {
    }

    // Adds to the results without clearing them, so the array should come in empty: earlier
    // entries would be sorted and counted with the new ones.
    int32_t RunQuery(const b2PhysicsWorld& world, bool forceStartIn)
    {
        const float lengthSquared = SqrMagnitude(m_End - m_Origin);
        if (forceStartIn || Physics2DQueriesStartInColliders())
        {
            // A separate list, because the overlap query clears the one it is given and yields
            // colliders, not hits.
            dynamic_array<Collider2D*> inside(kMemTempAlloc);
            OverlapPointQuery2D overlap(m_Origin, m_LayerMask, m_Depths, m_Ignored, inside);
            overlap.RunQuery(world);
            // There is no surface at the start, so the normal points back along the ray: from (0,
            // 0) to (4, 0) it is (-1, 0).
            const Vector2f normal = lengthSquared > kShortestRaySquared ? Normalize(m_Origin - m_End) : Vector2f::zero;
            for (Collider2D* collider : inside)
            {
                RaycastHit2D hit;
                hit.centroid = hit.point = m_Origin;
                hit.normal = normal;
                hit.collider = collider;
                m_Results.push_back(hit);
            }
        }
        // A ray too short to cast keeps just the start overlaps, in the depth order the overlap
        // query gave them.
        if (lengthSquared > kShortestRaySquared)
        {
            world.RayCast(this, ToSolver(m_Origin), ToSolver(m_End));
            std::sort(m_Results.begin(), m_Results.end(),
                      [](const RaycastHit2D& a, const RaycastHit2D& b) { return a.fraction < b.fraction; });
        }
        return static_cast<int32_t>(m_Results.size());
    }

    // Never shortens the ray: every crossing is seen, and each collider keeps its nearest.
    float ReportShape(b2BodyShape* shape, const b2Vector2& point, const b2Vector2& normal, float fraction) override
    {
        if (shape->IsSensor() && !m_HitTriggers)
            return -1.0f;
        auto* collider = static_cast<Collider2D*>(shape->m_UserData);
        if (collider != nullptr && collider == m_Ignored)
            return 1.0f;
        if (collider == nullptr || !PassesLayerAndDepth(*collider, m_LayerMask, m_Depths))
            return -1.0f;
        RaycastHit2D hit;
        hit.centroid = hit.point = FromSolver(point);
        hit.normal = FromSolver(normal);
        hit.fraction = fraction;
        // Measured from the origin in world units, while the fraction is relative to the segment:
        // on a ray from (0, 0) to (10, 0), a hit at (3, 0) has fraction 0.3 and distance 3.
        hit.distance = fraction > 0.0f ? Magnitude(hit.point - m_Origin) : 0.0f;
        hit.collider = collider;
        // The world reports shapes in no particular order, so a collider's crossings at 0.6 and
        // then 0.2 must end as 0.2. Colliders found at the start are already held, so this search
        // also keeps them from being listed twice.
        for (RaycastHit2D& held : m_Results)
            if (held.collider == collider)
            {
                if (fraction < held.fraction)
                    held = hit;
                return 1.0f;
            }
        m_Results.push_back(hit);
        return 1.0f;
    }

private:
    Vector2f m_Origin;
    Vector2f m_End;
    int32_t m_LayerMask;
    Physics2DDepthRange m_Depths;
    const Collider2D* m_Ignored;
    dynamic_array<RaycastHit2D>& m_Results;
    bool m_HitTriggers;
};

} // namespace

// Writes at most maximumHits entries, nearest first, and returns how many; the rest of the array
// is left alone. Without a world the answer is zero.
int32_t Physics2DManager::Raycast(const Vector2f& origin, const Vector2f& direction, int32_t layerMask,
                                  const Collider2D* ignored, bool forceStartIn, RaycastHit2D* hits, int32_t maximumHits,
                                  float distance, float minimumDepth, float maximumDepth)
{
    const b2PhysicsWorld* world = GetPhysics2DWorld();
    if (maximumHits <= 0 || world == nullptr)
        return 0;
    // A zero direction stays zero, which puts the end on the origin and leaves only the colliders
    // around the start.
    const Vector2f unit = UnitOrZero(direction);
    const bool unbounded = distance == std::numeric_limits<float>::infinity();
    // An infinite length cannot be used directly: times a zero component of the direction it would
    // give NaN.
    const float length = unbounded ? kLongestQuery : distance;
    Vector2f end = origin + unit * length;
    // Catches a finite distance so large that measuring the ray overflows, and a distance that is
    // not a number.
    if (!std::isfinite(Magnitude(end - origin)))
        end = origin + unit * kLongestQuery;
    dynamic_array<RaycastHit2D> results(kMemTempAlloc);
    Raycast2DQuery query(origin, end, layerMask, Physics2DDepthRange(minimumDepth, maximumDepth), ignored, results);
    // Cut down only after the whole query has run and sorted, so the entries kept are the nearest
    // ones.
    const int32_t count = std::min(maximumHits, query.RunQuery(*world, forceStartIn));
    for (int32_t i = 0; i < count; ++i)
    {
        hits[i] = results[i];
        // Turns the fraction of the 100000 unit ray back into units: a hit 5 units away has
        // fraction 0.00005 and is returned as 5.
        if (unbounded)
            hits[i].fraction *= kLongestQuery;
    }
    return count;
}

// Both ends are given, so nothing is normalised or shortened and the fractions run from 0 to 1
// over the segment. The results are added to, not cleared.
int32_t Physics2DManager::RaycastSegment(const Vector2f& origin, const Vector2f& end, int32_t layerMask,
                                         const Collider2D* ignored, bool forceStartIn,
                                         dynamic_array<RaycastHit2D>& results, float minimumDepth, float maximumDepth)
{
    const b2PhysicsWorld* world = GetPhysics2DWorld();
    if (world == nullptr)
        return 0;
    Raycast2DQuery query(origin, end, layerMask, Physics2DDepthRange(minimumDepth, maximumDepth), ignored, results);
    return query.RunQuery(*world, forceStartIn);
}

// Of several colliders at the point, the one with the lowest z is returned.
Collider2D* Physics2DManager::OverlapPoint(const Vector2f& point, int32_t layerMask, const Collider2D* ignored,
                                           float minimumDepth, float maximumDepth)
{
    dynamic_array<Collider2D*> results(kMemTempAlloc);
    return OverlapPointAll(point, layerMask, ignored, results, minimumDepth, maximumDepth) != 0 ? results[0] : nullptr;
}

int32_t Physics2DManager::OverlapPointAll(const Vector2f& point, int32_t layerMask, const Collider2D* ignored,
                                          dynamic_array<Collider2D*>& results, float minimumDepth, float maximumDepth)
{
    // Cleared before the world is looked up, so a missing world leaves an empty list and not an
    // old one.
    results.clear();
    const b2PhysicsWorld* world = GetPhysics2DWorld();
    if (world == nullptr)
        return 0;
    OverlapPointQuery2D query(point, layerMask, Physics2DDepthRange(minimumDepth, maximumDepth), ignored, results);
    query.RunQuery(*world);
    return static_cast<int32_t>(results.size());
}

// Casts a 3D ray at flat colliders in two stages. Its shadow on the xy plane is cast as a segment
// to gather candidates in the depth range, then each candidate's own z plane is crossed with the
// ray and the crossing point tested against the collider.
int32_t Physics2DManager::GetRayIntersectionAll(const Vector3f& origin, const Vector3f& direction, int32_t layerMask,
                                                const Collider2D* ignored, dynamic_array<RaycastHit2D>& results,
                                                float distance)
{
    results.clear();
    const Vector3f d = UnitOrZero(direction);
    const bool unbounded = distance == std::numeric_limits<float>::infinity();
    const float length = unbounded ? kLongestQuery : distance;
    // A distance of zero makes this infinite, but the ray then has no travel in z and the method
    // returns before using it.
    const float scale = unbounded ? 1.0f : 1.0f / distance;
    const float endZ = origin.z + d.z * length;
    // A ray running level with the colliders' planes never crosses one.
    if (std::fabs(origin.z - endZ) <= kSmallestTravel)
        return 0;

    dynamic_array<RaycastHit2D> candidates(kMemTempAlloc);
    // Start overlaps are forced whatever the setting: a ray straight along z has a single point as
    // its shadow, and only the overlap query can find colliders there.
    if (RaycastSegment(Vector2f(origin.x, origin.y), Vector2f(origin.x + d.x * length, origin.y + d.y * length),
                       layerMask, ignored, true, candidates, origin.z, endZ) == 0)
        return 0;
    const bool forward = origin.z < endZ;
    // The segment query ordered the candidates by their place in xy; the ray meets them by depth,
    // ascending when it travels towards higher z and descending otherwise. The loop below keeps
    // this order.
    std::sort(candidates.begin(), candidates.end(),
              [forward](const RaycastHit2D& a, const RaycastHit2D& b)
              {
                  return forward ? a.collider->GetDepth() < b.collider->GetDepth()
                                 : a.collider->GetDepth() > b.collider->GetDepth();
              });
    const float normalZ = forward ? 1.0f : -1.0f;
    for (RaycastHit2D& candidate : candidates)
    {
        // The plane z = depth, facing along the ray's travel.
        const float facing = d.z * normalZ;
        // A nearly level ray can still get here: a z direction of 0.0000001 over 100000 units
        // travels 0.01. Dividing by so small a value would give a poor crossing.
        if (std::fabs(facing) <= kSmallestTravel)
            continue;
        // How far along the ray the plane lies. From z = -10 straight up to a collider at depth 0,
        // t is (0 + 10) * 1 / 1 = 10.
        const float t = (candidate.collider->GetDepth() - origin.z) * normalZ / facing;
        // Drops planes behind the origin or exactly at it, and a t that is not a number.
        if (!(t > 0.0f))
            continue;
        const Vector2f p(origin.x + d.x * t, origin.y + d.y * t);
        // The shadow can cross a collider that the ray misses. From (0, 0, -10) along (1, 0, 1), a
        // collider at depth 0 covering x from 0 to 2 is a candidate, but the ray reaches that
        // depth at x = 10.
        if (!candidate.collider->OverlapPoint(p))
            continue;
        candidate.point = p;
        candidate.distance = candidate.fraction = t * scale;
        results.push_back(candidate);
    }
    return static_cast<int32_t>(results.size());
}

// Takes the first hit in the order of the ray's travel. On a miss, out is left untouched.
bool Physics2DManager::GetRayIntersection(const Ray& ray, int32_t layerMask, RaycastHit2D& out, float distance)
{
    dynamic_array<RaycastHit2D> hits(kMemTempAlloc);
    if (GetRayIntersectionAll(ray.m_Origin, ray.m_Direction, layerMask, nullptr, hits, distance) == 0)
        return false;
    out = hits[0];
    return true;
}

GameObject* Physics2DManager::GetHitGameObject(const RaycastHit2D& hit)
{
    const Collider2D* collider = hit.collider;
    if (collider == nullptr)
        return nullptr;
    // The rigid body's object comes first, so a hit on a collider placed on a child object is
    // credited to the object that carries the body.
    if (const Rigidbody2D* rigidbody = collider->GetAttachedRigidbody(false))
        return rigidbody->GetGameObjectPtr();
    return collider->GetGameObjectPtr();
}
