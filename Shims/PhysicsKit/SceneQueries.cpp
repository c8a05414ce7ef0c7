// Scene queries: candidates come from the Bullet broadphase object by object, then shape by shape;
// each candidate goes through the caller's pre-filter, the exact test and the post-filter.
#include <algorithm>
#include <cmath>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include "Shims/PhysicsKit/GeometryQuery.h"
#include "Shims/PhysicsKit/Internal/QueryGeometry.h"
#include "Shims/PhysicsKit/Internal/SceneImpl.h"

namespace physkit
{
namespace detail
{
namespace
{
// Gathers the hits of one query. The scene methods build one, feed it broadphase candidates
// through VisitObject and call Finish once at the end. It keeps the single nearest block plus a
// list of touches, and each nearer block shortens m_MaxDistance, so shapes visited later are
// tested over a shorter range.
template <typename Hit> class QueryRun
{
public:
    QueryRun(HitCallback<Hit>& callback, const QueryFilterData& filterData, QueryFilterCallback* filter,
             HitFlags hitFlags, float maxDistance)
        : m_Callback(callback), m_FilterData(filterData), m_Filter(filter), m_HitFlags(hitFlags),
          m_MaxDistance(maxDistance)
    {
    }

    float MaxDistance() const { return m_MaxDistance; }
    bool Done() const { return m_Done; }

    // The shapes of a broadphase object that the query may consider.
    template <typename ExactTest> void VisitObject(const btCollisionObject* object, ExactTest&& test)
    {
        // The user pointer is read as an ObjectInfo, which names the actor and, where the object
        // stands for a single shape, that shape too.
        const auto* info = static_cast<const ObjectInfo*>(object->getUserPointer());
        const ActorCore& actor = *info->actor;
        const QueryFlags wanted = actor.IsDynamic() ? kQueryDynamic : kQueryStatic;
        // Rejecting by actor kind here spares every shape of the actor the filter calls and the
        // exact test.
        if ((m_FilterData.flags & wanted) == 0)
            return;
        if (info->shape)
        {
            VisitShape(*info->shape, test);
            return;
        }
        // An object without a shape of its own is the actor's body, which can hold several shapes.
        // Shapes that are not body shapes are left out, because they have Bullet objects of their
        // own and would otherwise be reported twice.
        for (ShapeImpl* shape : actor.shapes)
        {
            if (m_Done)
                return;
            if (shape->IsBodyShape())
                VisitShape(*shape, test);
        }
    }

    template <typename ExactTest> void VisitShape(ShapeImpl& shape, ExactTest&& test)
    {
        // m_Done is checked here as well as in the loop above, so objects that the broadphase
        // still offers after an any-hit query is satisfied add nothing.
        if ((shape.flags & kSceneQueryShape) == 0 || m_Done)
            return;
        const Transform pose = shape.actor->GlobalPose() * shape.localPose;
        // This type stands when neither filter hook runs: a touch under kQueryNoBlock, otherwise a
        // block.
        QueryHitType type = (m_FilterData.flags & kQueryNoBlock) ? QueryHitType::kTouch : QueryHitType::kBlock;
        if ((m_FilterData.flags & kQueryPrefilter) && m_Filter)
        {
            HitFlags flags = m_HitFlags;
            type = m_Filter->PreFilter(m_FilterData.data, &shape, shape.actor->face, flags);
            if (type == QueryHitType::kNone)
                return;
        }
        Hit hit;
        // The test gets the current m_MaxDistance, not the query's first one. After a block at 4,
        // a shape that would be hit at 7 is out of range, whichever order the broadphase visits
        // them in.
        if (!test(shape, pose, m_MaxDistance, hit))
            return;
        // Shape and actor are filled in before the post-filter, which receives the hit and may
        // look at both.
        hit.shape = &shape;
        hit.actor = shape.actor->face;
        if ((m_FilterData.flags & kQueryPostfilter) && m_Filter)
        {
            type = m_Filter->PostFilter(m_FilterData.data, hit);
            if (type == QueryHitType::kNone)
                return;
        }
        // This comes after both filters so that kQueryNoBlock wins over a filter that answered
        // with a block.
        if (m_FilterData.flags & kQueryNoBlock)
            type = QueryHitType::kTouch;
        if (type == QueryHitType::kTouch)
        {
            m_Touches.push_back(hit);
            return;
        }
        // The comparison is strict, so of two blocks at the same distance the first one visited
        // stays. Touches return above and never shorten the range.
        if (!m_HasBlock || Distance(hit) < Distance(m_Block))
        {
            m_Block = hit;
            m_HasBlock = true;
            m_MaxDistance = Distance(hit);
        }
        // Only a block reaches this line, so touches alone do not end an any-hit query. The block
        // kept is the first one found, which need not be the nearest in the scene.
        if (m_FilterData.flags & kQueryAnyHit)
            m_Done = true;
    }

    // Hands the hits over: touches beyond the nearest block are dropped, the rest go through
    // ProcessTouches in batches of the caller's buffer size, the last batch staying in the buffer.
    bool Finish()
    {
        m_Callback.hasBlock = m_HasBlock;
        if (m_HasBlock)
            m_Callback.block = m_Block;
        m_Callback.nbTouches = 0;
        if (m_HasBlock)
        {
            // A touch may have been stored before a nearer block turned up, so the list is trimmed
            // once the final block is known. With the block at 5, touches at 4.9 and 5 stay and
            // one at 5.1 goes.
            const float limit = Distance(m_Block);
            m_Touches.erase(std::remove_if(m_Touches.begin(), m_Touches.end(),
                                           [limit](const Hit& hit) { return Distance(hit) > limit; }),
                            m_Touches.end());
        }
        const bool touched = !m_Touches.empty() && m_Callback.maxNbTouches > 0;
        // With a buffer of 4 and 10 touches the batches are 4, 4 and 2, and the callback ends with
        // nbTouches at 2. The test on maxNbTouches also keeps the loop from spinning on batches of
        // zero. Touches go out in the order they were visited, not by distance.
        for (size_t first = 0; first < m_Touches.size() && m_Callback.maxNbTouches > 0;)
        {
            const uint32_t count =
                static_cast<uint32_t>(std::min<size_t>(m_Callback.maxNbTouches, m_Touches.size() - first));
            std::copy(m_Touches.begin() + first, m_Touches.begin() + first + count, m_Callback.touches);
            m_Callback.nbTouches = count;
            first += count;
            // A false answer drops the batches not yet sent, but FinalizeQuery still runs and the
            // result still counts as touched.
            if (!m_Callback.ProcessTouches(m_Callback.touches, count))
                break;
        }
        m_Callback.FinalizeQuery();
        return m_HasBlock || touched;
    }

private:
    static float Distance(const Hit& hit)
    {
        // Hit types without a LocationHit base have no distance. They all compare as 0, so the
        // first block is kept and no touch is trimmed as too far.
        if constexpr (std::is_base_of_v<LocationHit, Hit>)
            return hit.distance;
        else
            return 0;
    }

    HitCallback<Hit>& m_Callback;
    // Held by reference, so the filter data must outlive the run; Overlap keeps its changed copy
    // in a local for that reason.
    const QueryFilterData& m_FilterData;
    QueryFilterCallback* m_Filter;
    HitFlags m_HitFlags;
    float m_MaxDistance;
    bool m_Done = false;
    bool m_HasBlock = false;
    Hit m_Block;
    KitVector<Hit> m_Touches;
};

// Passes each proxy whose box the ray may cross to the visitor. The visitor is held by reference
// and must outlive this object.
template <typename Visit> class BroadphaseRay final : public btBroadphaseRayCallback
{
public:
    BroadphaseRay(const btVector3& from, const btVector3& to, Visit& visit) : m_Visit(visit)
    {
        // Bullet's tree walk reads the inverse direction, the signs and the length from the base
        // class, so they have to be set before rayTest. A direction of (0, 0, -1) gives a large
        // value on x and y, -1 on z, and a sign of 1 on z alone. The large value stands in for a
        // division by zero.
        const btVector3 direction = (to - from).normalized();
        for (int axis = 0; axis < 3; ++axis)
        {
            m_rayDirectionInverse[axis] = direction[axis] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / direction[axis];
            m_signs[axis] = m_rayDirectionInverse[axis] < 0;
        }
        // The length of the segment, since the direction is normalized. It stays fixed during the
        // walk; the shrinking range applies in the shape tests.
        m_lambda_max = direction.dot(to - from);
    }
    bool process(const btBroadphaseProxy* proxy) override { return m_Visit(proxy); }

private:
    Visit& m_Visit;
};

template <typename Visit> class BroadphaseBox final : public btBroadphaseAabbCallback
{
public:
    explicit BroadphaseBox(Visit& visit) : m_Visit(visit) {}
    bool process(const btBroadphaseProxy* proxy) override { return m_Visit(proxy); }

private:
    Visit& m_Visit;
};

bool ValidDirection(const Vec3& unitDir)
{
    // The tolerance accepts the rounding of a normalized vector: a length of 1.0005 passes, 1.002
    // does not.
    return unitDir.IsFinite() && std::fabs(unitDir.Magnitude() - 1.0f) < 1e-3f;
}

// How far a ray can go before it leaves every object in the scene: rays are cut there so that
// distances as large as the largest float stay finite inside Bullet.
float ClipToScene(const btDbvtBroadphase& broadphase, const Vec3& origin, float distance)
{
    btVector3 low, high;
    broadphase.getBroadphaseAabb(low, high);
    const Vec3 far = FromBt(high) - FromBt(low);
    // The sum is at least the distance from the origin to any point of the scene box. For a box
    // from -10 to 10 on each axis and an origin at its centre it is 17.3 + 17.3 + 34.6, about
    // 69.3, so a distance of 1e30 becomes about 70.3 while a distance of 5 stays 5.
    const float reach = (origin - FromBt(low)).Magnitude() + (origin - FromBt(high)).Magnitude() + far.Magnitude();
    return std::min(distance, reach + 1.0f);
}
} // namespace
} // namespace detail

using namespace detail;

bool Scene::Raycast(const Vec3& origin, const Vec3& unitDir, float distance, RaycastCallback& hitCall,
                    HitFlags hitFlags, const QueryFilterData& filterData, QueryFilterCallback* filterCall) const
{
    const auto* self = static_cast<const SceneImpl*>(this);
    // Cleared before the checks, so a refused query leaves no hits from an earlier use of the
    // callback.
    hitCall.hasBlock = false;
    hitCall.nbTouches = 0;
    // Written as a negated comparison so that NaN fails as well. Infinity passes and is cut to a
    // finite reach below.
    if (!origin.IsFinite() || !ValidDirection(unitDir) || !(distance >= 0) || std::isnan(distance))
    {
        PHYSKIT_REPORT(kInvalidParameter, "Scene::Raycast: the origin, unit direction or distance is not valid");
        return false;
    }
    if (!self->RequireIdle("Scene::Raycast"))
        return false;
    // RunStep marks the bounds stale after moving bodies. They must be current before ClipToScene
    // and rayTest, which both read the broadphase boxes.
    self->EnsureBoundsCurrent();
    const float reach = ClipToScene(*self->broadphase, origin, distance);
    QueryRun<RaycastHit> run(hitCall, filterData, filterCall, hitFlags, reach);
    const auto test = [&](ShapeImpl& shape, const Transform& pose, float maxDistance, RaycastHit& hit)
    {
        // The broadphase box may cover a whole body with many shapes, so each shape's own box is
        // tried before the costlier exact test.
        const Bounds3 bounds = WorldBounds(shape.geometry.Any(), pose, 1.0f);
        return RayMeetsBounds(bounds, origin, unitDir, maxDistance) &&
               RaycastGeometry(shape.geometry.Any(), pose, origin, unitDir, maxDistance, hitFlags, hit);
    };
    auto visit = [&](const btBroadphaseProxy* proxy)
    {
        run.VisitObject(static_cast<const btCollisionObject*>(proxy->m_clientObject), test);
        return !run.Done();
    };
    const btVector3 from = ToBt(origin), to = ToBt(origin + unitDir * reach);
    BroadphaseRay<decltype(visit)> callback(from, to, visit);
    self->broadphase->rayTest(from, to, callback);
    return run.Finish();
}

bool Scene::Sweep(const Geometry& geometry, const Transform& pose, const Vec3& unitDir, float distance,
                  SweepCallback& hitCall, HitFlags hitFlags, const QueryFilterData& filterData,
                  QueryFilterCallback* filterCall, float inflation) const
{
    const auto* self = static_cast<const SceneImpl*>(this);
    hitCall.hasBlock = false;
    hitCall.nbTouches = 0;
    // An infinite distance is allowed here too, because ClipToScene shortens it, but the inflation
    // has to be finite and not negative.
    if (!IsSweepableGeometry(geometry) || !IsValidGeometry(geometry) || !pose.IsValid() || !ValidDirection(unitDir) ||
        !(distance >= 0) || !std::isfinite(inflation) || inflation < 0)
    {
        PHYSKIT_REPORT(kInvalidParameter, "Scene::Sweep: the geometry, pose, unit direction or distance is not valid");
        return false;
    }
    if (!self->RequireIdle("Scene::Sweep"))
        return false;
    self->EnsureBoundsCurrent();
    const float reach = ClipToScene(*self->broadphase, pose.p, distance);
    QueryRun<SweepHit> run(hitCall, filterData, filterCall, hitFlags, reach);
    const auto test = [&](ShapeImpl& shape, const Transform& shapePose, float maxDistance, SweepHit& hit)
    {
        return SweepGeometry(geometry, pose, unitDir, maxDistance, shape.geometry.Any(), shapePose, hitFlags, inflation,
                             hit);
    };
    auto visit = [&](const btBroadphaseProxy* proxy)
    {
        run.VisitObject(static_cast<const btCollisionObject*>(proxy->m_clientObject), test);
        return !run.Done();
    };
    // The shape moves without turning, so a box around its start and end positions covers the
    // whole path. A box from -1 to 1 on x that moves 10 along x ends at 9 to 11, and the search
    // box is -1 to 11, or -1.5 to 11.5 with an inflation of 0.5.
    Bounds3 start = WorldBounds(geometry, pose, 1.0f);
    Bounds3 end = WorldBounds(geometry, Transform(pose.p + unitDir * reach, pose.q), 1.0f);
    for (int axis = 0; axis < 3; ++axis)
    {
        start.minimum[axis] = std::min(start.minimum[axis], end.minimum[axis]) - inflation;
        start.maximum[axis] = std::max(start.maximum[axis], end.maximum[axis]) + inflation;
    }
    BroadphaseBox<decltype(visit)> callback(visit);
    self->broadphase->aabbTest(ToBt(start.minimum), ToBt(start.maximum), callback);
    return run.Finish();
}

bool Scene::Overlap(const Geometry& geometry, const Transform& pose, OverlapCallback& hitCall,
                    const QueryFilterData& filterData, QueryFilterCallback* filterCall) const
{
    const auto* self = static_cast<const SceneImpl*>(this);
    hitCall.hasBlock = false;
    hitCall.nbTouches = 0;
    if (!IsSweepableGeometry(geometry) || !IsValidGeometry(geometry) || !pose.IsValid())
    {
        PHYSKIT_REPORT(kInvalidParameter, "Scene::Overlap: the geometry or pose is not valid");
        return false;
    }
    if (!self->RequireIdle("Scene::Overlap"))
        return false;
    self->EnsureBoundsCurrent();
    // Overlaps are touches unless a filter makes them blocks.
    QueryFilterData touchFilter = filterData;
    // The flag goes on a copy because the caller's filter data is const. With it set, every
    // overlap is collected rather than just one block.
    if (!filterCall)
        touchFilter.flags |= kQueryNoBlock;
    // An overlap has no length, so the range is 0 and the test below ignores it.
    QueryRun<OverlapHit> run(hitCall, touchFilter, filterCall, 0, 0);
    const Bounds3 bounds = WorldBounds(geometry, pose, 1.0f);
    const auto test = [&](ShapeImpl& shape, const Transform& shapePose, float, OverlapHit& hit)
    {
        hit.faceIndex = 0xFFFFFFFF;
        return WorldBounds(shape.geometry.Any(), shapePose, 1.0f).Intersects(bounds) &&
               OverlapGeometry(geometry, pose, shape.geometry.Any(), shapePose);
    };
    auto visit = [&](const btBroadphaseProxy* proxy)
    {
        run.VisitObject(static_cast<const btCollisionObject*>(proxy->m_clientObject), test);
        return !run.Done();
    };
    BroadphaseBox<decltype(visit)> callback(visit);
    self->broadphase->aabbTest(ToBt(bounds.minimum), ToBt(bounds.maximum), callback);
    return run.Finish();
}

bool GeometryQuery::Sweep(const Vec3& unitDir, float distance, const Geometry& geometry0, const Transform& pose0,
                          const Geometry& geometry1, const Transform& pose1, SweepHit& hit, HitFlags hitFlags,
                          float inflation)
{
    // There is no scene to clip against here, so unlike Scene::Sweep an infinite distance is
    // refused. Only the moving geometry has to be sweepable; the other one just has to be valid.
    if (!IsSweepableGeometry(geometry0) || !IsValidGeometry(geometry0) || !IsValidGeometry(geometry1) ||
        !pose0.IsValid() || !pose1.IsValid() || !ValidDirection(unitDir) || !(distance >= 0) ||
        !std::isfinite(distance))
    {
        PHYSKIT_REPORT(kInvalidParameter, "GeometryQuery::Sweep: a geometry, pose, direction or distance is not valid");
        return false;
    }
    return SweepGeometry(geometry0, pose0, unitDir, distance, geometry1, pose1, hitFlags, inflation, hit);
}

Bounds3 GeometryQuery::GetWorldBounds(const Geometry& geometry, const Transform& pose, float inflation)
{
    return WorldBounds(geometry, pose, inflation);
}
} // namespace physkit
