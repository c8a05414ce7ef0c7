/*
 * Answers physics queries for particles in batches and passes single rays on to the physics
 * manager. Both batch queries take groups of four lanes, where a lane is one sphere moving from a
 * start to an end point. They first put one box around the whole batch, reduce the colliders to
 * candidates with a ready pose and bounds, and then sweep each lane against the candidates whose
 * boxes it meets. The collision query finds its candidates in the scene and reports the nearest
 * hit of a lane; the trigger query takes them from the caller and marks whether a lane touched
 * one. Candidates point at shapes they do not own, so shapes must not change or go away during a
 * call.
 */
#include "Runtime/Physics/SceneRaycast.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <optional>

#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/PhysicsKitConversions.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PhysicsQueryFilter.h"
#include "Runtime/Physics/PhysicsSDK.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Shims/PhysicsKit/Actors.h"
#include "Shims/PhysicsKit/GeometryQuery.h"
#include "Shims/PhysicsKit/Scene.h"
#include "Shims/PhysicsKit/Shape.h"

namespace
{
// Widens the boxes of the candidates and of the batch on every side, so that rounding does not
// make touching boxes miss each other.
constexpr float kParticleBoundsMargin = 0.00001f;
// A lane no longer than this counts as at rest, which also keeps its length from being used as a
// divisor. The trigger limit below is ten times larger: a move of 0.000005 is swept by
// BatchIntersect but tested in place by BatchTriggerTest.
constexpr float kCollisionLaneMinimumLength = 0.000001f;
constexpr float kTriggerLaneMinimumLength = 0.00001f;
constexpr float kContactClearance = 0.000001f;
// A particle without size is swept as the smallest sphere the kit takes.
constexpr float kSmallestSweptRadius = 0.00001f;
// Up to this many candidates every group is tested against all of them.
constexpr size_t kUnbinnedCandidates = 8;

// Pose and bounds are worked out once when the candidate is made, so the loops over lanes need not
// ask the actor again.
struct ParticleCandidate
{
    const physkit::Shape* shape;
    physkit::Transform pose;
    physkit::Bounds3 bounds;
};

// Inverted on purpose: the first point given to Encapsulate is below the minimum and above the
// maximum, so it sets both corners.
physkit::Bounds3 EmptyBounds()
{
    return physkit::Bounds3{physkit::Vec3(FLT_MAX, FLT_MAX, FLT_MAX), physkit::Vec3(-FLT_MAX, -FLT_MAX, -FLT_MAX)};
}

// The present bound is the first argument of min and max. A not-a-number coordinate compares false
// and so leaves the bound as it was; with the arguments swapped it would replace it.
void Encapsulate(physkit::Bounds3& bounds, const physkit::Vec3& point)
{
    for (int axis = 0; axis < 3; ++axis)
    {
        bounds.minimum[axis] = std::min(bounds.minimum[axis], point[axis]);
        bounds.maximum[axis] = std::max(bounds.maximum[axis], point[axis]);
    }
}

void Grow(physkit::Bounds3& bounds, float margin)
{
    const physkit::Vec3 grow(margin, margin, margin);
    bounds.minimum = bounds.minimum - grow;
    bounds.maximum = bounds.maximum + grow;
}

// The box around a lane's movement, grown by its radius.
physkit::Bounds3 LaneBounds(const physkit::Vec3& from, const physkit::Vec3& to, float radius)
{
    // For a move from x = 0 to x = 4 with radius 1 the centre is 2 and the half size 3, so the box
    // runs from -1 to 5.
    const physkit::Vec3 center = (from + to) * 0.5f;
    const physkit::Vec3 half(std::fabs(to.x - from.x) * 0.5f + radius, std::fabs(to.y - from.y) * 0.5f + radius,
                             std::fabs(to.z - from.z) * 0.5f + radius);
    return physkit::Bounds3{center - half, center + half};
}

// The shape must be attached to an actor, since its world pose is the actor's pose combined with
// the shape's local one.
ParticleCandidate MakeCandidate(const physkit::Shape& shape)
{
    const physkit::Transform pose = shape.GetActor()->GetGlobalPose() * shape.GetLocalPose();
    physkit::Bounds3 bounds = physkit::GeometryQuery::GetWorldBounds(shape.GetGeometry().Any(), pose, 1.0f);
    Grow(bounds, kParticleBoundsMargin);
    return ParticleCandidate{&shape, pose, bounds};
}

// A cheap test that lets a whole group be skipped. It says nothing about which lane met what, so
// the lanes repeat the box test for themselves.
bool AnyLaneMeetsCandidates(const physkit::Bounds3 (&lanes)[4], const dynamic_array<ParticleCandidate>& candidates)
{
    for (const physkit::Bounds3& lane : lanes)
        for (const ParticleCandidate& candidate : candidates)
            if (lane.Intersects(candidate.bounds))
                return true;
    return false;
}

// The broad phase of the particle collision: stores each accepted shape and reports none. Height fields
// go to a list of their own, so that they are kept when the budget runs out.
class ParticleCandidateCollector final : public CastFilter
{
public:
    ParticleCandidateCollector(int32_t layerMask, int32_t triggerInteraction, size_t budget)
        : CastFilter(physkit::QueryHitType::kTouch, layerMask, triggerInteraction), m_Budget(budget)
    {
    }
    physkit::QueryHitType PreFilter(const physkit::FilterData&, const physkit::Shape* shape,
                                    const physkit::RigidActor* actor, physkit::HitFlags&) override
    {
        if (!Accepts(*shape, *actor))
            return physkit::QueryHitType::kNone;
        // Each list is held to the budget on its own, so the two together can hold up to twice as
        // many shapes until TakeCandidates cuts them down.
        dynamic_array<const physkit::Shape*>& list =
            shape->GetGeometryType() == physkit::GeometryType::kHeightField ? m_HeightFields : m_Others;
        if (list.size() < m_Budget)
            list.push_back(shape);
        // Reporting nothing keeps the query going past the first shape, so the one-place hit
        // buffer of the caller is enough.
        return physkit::QueryHitType::kNone;
    }
    physkit::QueryHitType PostFilter(const physkit::FilterData&, const physkit::QueryHit&) override
    {
        return physkit::QueryHitType::kNone;
    }

    // The others first, then the height fields over the last places when the budget is exceeded.
    void TakeCandidates(dynamic_array<ParticleCandidate>& out) const
    {
        const size_t count = std::min(m_Others.size() + m_HeightFields.size(), m_Budget);
        out.clear();
        for (size_t i = 0; i < count; ++i)
            out.push_back(MakeCandidate(*(i < m_Others.size() ? m_Others[i] : m_HeightFields[i - m_Others.size()])));
        // Writes the height fields backwards from the end. With a budget of 4, others A, B, C and
        // height fields H, K, the loop above gives A, B, C, H and this one turns it into A, B, K,
        // H, so C is dropped. When everything fits, the height fields only change order among
        // themselves.
        size_t place = count;
        for (size_t i = 0; i < m_HeightFields.size() && place > 0; ++i)
            out[--place] = MakeCandidate(*m_HeightFields[i]);
    }

private:
    size_t m_Budget;
    dynamic_array<const physkit::Shape*> m_Others{kMemTempAlloc};
    dynamic_array<const physkit::Shape*> m_HeightFields{kMemTempAlloc};
};

physkit::Vec3 CollisionLaneStart(const CollisionRay& group, int lane)
{
    return physkit::Vec3(group.startX[lane], group.startY[lane], group.startZ[lane]);
}

physkit::Vec3 CollisionLaneEnd(const CollisionRay& group, int lane)
{
    return physkit::Vec3(group.endX[lane], group.endY[lane], group.endZ[lane]);
}

// Support is asked first, so a collider kind that cannot be a trigger counts as solid.
bool IsTriggerCollider(const Collider& collider)
{
    return collider.SupportsTrigger() && collider.GetIsTrigger();
}

// The nearest collider the lane's sphere meets on its way; false when none counts.
bool NearestLaneHit(const dynamic_array<ParticleCandidate>& candidates, const physkit::Bounds3& laneBounds,
                    const physkit::Vec3& start, const physkit::Vec3& direction, float length, float radius,
                    bool interiorCollisions, physkit::SweepHit& nearest)
{
    const physkit::SphereGeometry sphere(std::max(radius, kSmallestSweptRadius));
    // A particle at rest is tested where it stands.
    const bool moving = length > kCollisionLaneMinimumLength;
    // BatchIntersect passes a zero direction for a lane at rest. The sweep gets a unit vector in
    // its place, which has no effect on the path because the length is 0.
    const physkit::Vec3 sweepDirection = moving ? direction : physkit::Vec3(0.0f, 1.0f, 0.0f);
    const physkit::HitFlags flags =
        physkit::kHitPosition | physkit::kHitDistance | physkit::kHitMtd | physkit::kHitNormal;
    bool found = false;
    float nearestSquared = 0.0f;
    for (const ParticleCandidate& candidate : candidates)
    {
        if (!laneBounds.Intersects(candidate.bounds))
            continue;
        physkit::SweepHit hit;
        if (!physkit::GeometryQuery::Sweep(sweepDirection, moving ? length : 0.0f, sphere, physkit::Transform(start),
                                           candidate.shape->GetGeometry().Any(), candidate.pose, hit, flags))
            continue;
        // A distance above zero is a hit on the way. Zero or less means the sphere overlapped at
        // the start, which counts only with interiorCollisions and above -1: -0.2 is taken, -1.5
        // is not. A lane at rest sweeps no distance, so it can hit only by this second route.
        if (!(hit.distance > 0.0f || (interiorCollisions && hit.distance > -1.0f)))
            continue;
        // Nearness is measured from the start to the contact point and not by the swept distance.
        // Squares are enough for comparing and save the root.
        const physkit::Vec3 offset = hit.position - start;
        const float squared = offset.Dot(offset);
        // Only a strictly nearer hit replaces the present one, so on a tie the earlier candidate
        // wins. The result therefore depends on candidate order, which the grid has to preserve.
        if (found && !(squared < nearestSquared))
            continue;
        // Skipped before anything is recorded, so a trigger in front does not hide the solid
        // collider behind it. The cast relies on userData holding the shape's Collider.
        if (IsTriggerCollider(*static_cast<const Collider*>(candidate.shape->userData)))
            continue;
        // The sweep was given a bare geometry and knows no shape, yet MakeCollisionInfo finds the
        // collider through this field.
        hit.shape = const_cast<physkit::Shape*>(candidate.shape);
        nearest = hit;
        nearestSquared = squared;
        found = true;
    }
    return found;
}

// The candidates binned into a grid of cells over the batch's bounds, about one cell a candidate, so that a group
// of four lanes meets only the candidates of the cells it overlaps instead of every candidate.
class ParticleCandidateGrid
{
public:
    // Needs at least one candidate, since their number is a divisor below. The list is kept by
    // reference, so it must outlive the grid and stay unchanged.
    ParticleCandidateGrid(const physkit::Bounds3& bounds, const dynamic_array<ParticleCandidate>& candidates)
        : m_Bounds(bounds), m_Candidates(candidates)
    {
        const physkit::Vec3 size = bounds.maximum - bounds.minimum;
        // A batch that is flat along an axis would have no extent there; the floor keeps the
        // volume and the divisions below away from zero.
        const float extents[3] = {std::max(size.x, 1e-6f), std::max(size.y, 1e-6f), std::max(size.z, 1e-6f)};
        // The edge of a cube holding one candidate's share of the volume. A box of 10 by 10 by 10
        // with 125 candidates gives an edge of 2, so 5 cells along each axis.
        const float cell = std::cbrt(extents[0] * extents[1] * extents[2] / static_cast<float>(candidates.size()));
        for (int axis = 0; axis < 3; ++axis)
        {
            m_Cells[axis] = std::clamp(static_cast<int>(extents[axis] / std::max(cell, 1e-6f)), 1, kMaxCellsPerAxis);
            m_Scale[axis] = static_cast<float>(m_Cells[axis]) / extents[axis];
        }
        // One entry more than there are cells: the items of cell c run from m_Starts[c] up to, but
        // not including, m_Starts[c + 1].
        m_Starts.resize_initialized(size_t(m_Cells[0] * m_Cells[1] * m_Cells[2]) + 1, 0u);
        // Counted, then placed: each cell's candidate indices in ascending order.
        for (int pass = 0; pass < 2; ++pass)
        {
            for (uint32_t i = 0; i < candidates.size(); ++i)
            {
                int low[3], high[3];
                CellRange(candidates[i].bounds, low, high);
                for (int z = low[2]; z <= high[2]; ++z)
                    for (int y = low[1]; y <= high[1]; ++y)
                        for (int x = low[0]; x <= high[0]; ++x)
                        {
                            // A candidate is entered in every cell its box overlaps. Both passes
                            // must walk the same cells, or the second would write past the places
                            // counted by the first.
                            const size_t cell = CellIndex(x, y, z);
                            if (pass == 0)
                                ++m_Starts[cell + 1];
                            else
                                m_Items[m_Fill[cell]++] = i;
                        }
            }
            if (pass == 0)
            {
                // Turns counts into start places. Counts of 2, 0 and 3 are stored as 0, 2, 0, 3
                // and become 0, 2, 2, 5; the last entry is the number of items.
                for (size_t c = 1; c < m_Starts.size(); ++c)
                    m_Starts[c] += m_Starts[c - 1];
                m_Items.resize_uninitialized(m_Starts.back());
                // A separate copy serves as write positions, so m_Starts stays intact for Gather
                // while the second pass advances them.
                m_Fill.assign(m_Starts.begin(), m_Starts.end() - 1);
            }
        }
        m_Seen.resize_initialized(candidates.size(), 0u);
    }

    // The candidates whose cells the bounds overlap, each once, in their order in the candidate list.
    void Gather(const physkit::Bounds3& bounds, dynamic_array<ParticleCandidate>& out)
    {
        out.clear();
        m_Found.clear();
        // A new number for each query marks what has been seen, so m_Seen need not be cleared
        // between calls. It starts at 1, which differs from the zeros m_Seen was filled with.
        ++m_Query;
        int low[3], high[3];
        CellRange(bounds, low, high);
        for (int z = low[2]; z <= high[2]; ++z)
            for (int y = low[1]; y <= high[1]; ++y)
                for (int x = low[0]; x <= high[0]; ++x)
                {
                    const size_t cell = CellIndex(x, y, z);
                    for (uint32_t k = m_Starts[cell]; k < m_Starts[cell + 1]; ++k)
                        if (m_Seen[m_Items[k]] != m_Query)
                        {
                            m_Seen[m_Items[k]] = m_Query;
                            m_Found.push_back(m_Items[k]);
                        }
                }
        // Cells deliver the indices out of order. Sorting restores the order of the candidate
        // list, so ties in NearestLaneHit fall the same way as without a grid.
        std::sort(m_Found.begin(), m_Found.end());
        for (const uint32_t i : m_Found)
            out.push_back(m_Candidates[i]);
    }

private:
    static constexpr int kMaxCellsPerAxis = 64;

    int CellOf(float value, int axis) const
    {
        const float minimum = axis == 0 ? m_Bounds.minimum.x : (axis == 1 ? m_Bounds.minimum.y : m_Bounds.minimum.z);
        // The position in cells from the minimum: at a scale of 0.5, a value 7 above it gives 3.5
        // and so cell 3. The limit of 1e9 below comes before the cast because converting a float
        // too large for an int is undefined.
        const float t = (value - minimum) * m_Scale[axis];
        // Not-a-number and everything outside fall into the border cells.
        return !(t > 0.0f) ? 0 : std::min(static_cast<int>(std::min(t, 1e9f)), m_Cells[axis] - 1);
    }
    void CellRange(const physkit::Bounds3& bounds, int low[3], int high[3]) const
    {
        const float lows[3] = {bounds.minimum.x, bounds.minimum.y, bounds.minimum.z};
        const float highs[3] = {bounds.maximum.x, bounds.maximum.y, bounds.maximum.z};
        for (int axis = 0; axis < 3; ++axis)
        {
            // CellOf never falls as its value rises, and grid and queries both use it, so boxes
            // that overlap share at least one cell even outside the batch's bounds.
            low[axis] = CellOf(lows[axis], axis);
            // Keeps the range from being empty if the upper value is not-a-number and falls into
            // cell 0.
            high[axis] = std::max(low[axis], CellOf(highs[axis], axis));
        }
    }
    size_t CellIndex(int x, int y, int z) const
    {
        // x runs fastest, then y, then z. With 5 cells along each axis, cell (1, 2, 3) has index
        // (3 * 5 + 2) * 5 + 1 = 86.
        return (size_t(z) * size_t(m_Cells[1]) + size_t(y)) * size_t(m_Cells[0]) + size_t(x);
    }

    physkit::Bounds3 m_Bounds;
    const dynamic_array<ParticleCandidate>& m_Candidates;
    int m_Cells[3] = {1, 1, 1};
    float m_Scale[3] = {};
    dynamic_array<uint32_t> m_Starts{kMemTempAlloc};
    dynamic_array<uint32_t> m_Fill{kMemTempAlloc};
    dynamic_array<uint32_t> m_Items{kMemTempAlloc};
    dynamic_array<uint32_t> m_Seen{kMemTempAlloc};
    dynamic_array<uint32_t> m_Found{kMemTempAlloc};
    uint32_t m_Query = 0;
};

// Colliders of one body share its identifier; a collider without a body stands for itself.
int32_t OtherIdentifier(const Collider& collider)
{
    const Rigidbody* body = collider.GetAttachedRigidbody();
    return body != nullptr ? body->GetInstanceID() : collider.GetInstanceID();
}

ParticleCollisionInfo MakeCollisionInfo(int32_t index, const physkit::Vec3& start, const physkit::Vec3& direction,
                                        float radius, const physkit::SweepHit& hit)
{
    const auto& collider = *static_cast<const Collider*>(hit.shape->userData);
    physkit::Vec3 normal = hit.normal;
    if (!(hit.distance > 0.0f))
    {
        // For a sphere that overlapped at the start, the sweep's normal is replaced by the
        // direction from the contact to the start. If the two nearly coincide there is no usable
        // direction, and up is taken.
        const physkit::Vec3 away = start - hit.position;
        const float length = away.Magnitude();
        normal = length > 0.00001f ? away * (1.0f / length) : physkit::Vec3(0.0f, 1.0f, 0.0f);
    }
    ParticleCollisionInfo info{};
    info.index = index;
    info.position = FromKit(start);
    // This is the unit direction of the move, not a speed; it is zero for a lane at rest.
    info.velocity = FromKit(direction);
    info.normal = FromKit(normal);
    // The place for the particle's centre, not the point on the surface. A hit at height 0 with
    // the normal up and a radius of 0.5 gives a height of 0.500001.
    info.contact = FromKit(hit.position + normal * (radius + kContactClearance));
    info.colliderId = collider.GetInstanceID();
    info.otherId = OtherIdentifier(collider);
    return info;
}
} // namespace

// Appends to out without clearing it, at most one entry for a lane, in the order of groups and
// lanes. The candidate budget covers the whole batch, not a single group.
void SceneRaycast::BatchIntersect(const CollisionRay* groups, size_t groupCount, int32_t endIndex,
                                  dynamic_array<ParticleCollisionInfo>& out, int32_t layerMask, bool dynamic,
                                  int32_t maxCandidates, int32_t triggerInteraction, bool interiorCollisions)
{
    physkit::Scene* scene = GetPhysicsScene();
    if (scene == nullptr || groupCount == 0 || maxCandidates < 1)
        return;
    physkit::Bounds3 all = EmptyBounds();
    float largestRadius = 0.0f;
    for (size_t g = 0; g < groupCount; ++g)
        for (int lane = 0; lane < 4; ++lane)
        {
            Encapsulate(all, CollisionLaneStart(groups[g], lane));
            Encapsulate(all, CollisionLaneEnd(groups[g], lane));
            largestRadius = std::max(largestRadius, groups[g].radius[lane]);
        }
    // Grown by the largest radius of the batch, so that one box is enough for lanes of different
    // sizes.
    Grow(all, largestRadius + kParticleBoundsMargin);

    ParticleCandidateCollector collector(layerMask, triggerInteraction, static_cast<size_t>(maxCandidates));
    physkit::HitBuffer<physkit::OverlapHit, 1> buffer;
    // Static shapes are always searched, moving ones only on request. The prefilter flag is what
    // brings the collector into the query.
    const physkit::QueryFlags flags = physkit::kQueryStatic | physkit::kQueryPrefilter |
                                      (dynamic ? physkit::QueryFlags(physkit::kQueryDynamic) : physkit::QueryFlags(0));
    const physkit::BoxGeometry box(all.GetExtents());
    if (!box.IsValid())
        return;
    // The hits in the buffer are not read; what the query found is in the collector.
    scene->Overlap(box, physkit::Transform(all.GetCenter()), buffer, physkit::QueryFilterData(flags), &collector);
    dynamic_array<ParticleCandidate> candidates(kMemTempAlloc);
    collector.TakeCandidates(candidates);
    if (candidates.empty())
        return;

    // Many candidates are binned, so that each group meets only those near it.
    const bool binned = candidates.size() > kUnbinnedCandidates;
    std::optional<ParticleCandidateGrid> grid;
    if (binned)
        grid.emplace(all, candidates);
    dynamic_array<ParticleCandidate> near(kMemTempAlloc);
    for (size_t g = 0; g < groupCount; ++g)
    {
        const CollisionRay& group = groups[g];
        physkit::Bounds3 lanes[4];
        // Built from the lane boxes, which already include the radius, so the grid cannot leave
        // out a candidate that one of the lanes would meet.
        physkit::Bounds3 groupBounds = EmptyBounds();
        for (int lane = 0; lane < 4; ++lane)
        {
            lanes[lane] =
                LaneBounds(CollisionLaneStart(group, lane), CollisionLaneEnd(group, lane), group.radius[lane]);
            Encapsulate(groupBounds, lanes[lane].minimum);
            Encapsulate(groupBounds, lanes[lane].maximum);
        }
        if (binned)
            grid->Gather(groupBounds, near);
        const dynamic_array<ParticleCandidate>& tested = binned ? near : candidates;
        if (!AnyLaneMeetsCandidates(lanes, tested))
            continue;
        for (int lane = 0; lane < 4; ++lane)
        {
            // Such a lane reports nothing, though its points did count towards the bounds above.
            if (group.index[lane] >= endIndex)
                continue;
            const physkit::Vec3 start = CollisionLaneStart(group, lane);
            const physkit::Vec3 movement = CollisionLaneEnd(group, lane) - start;
            const float length = movement.Magnitude();
            const physkit::Vec3 direction =
                length > kCollisionLaneMinimumLength ? movement * (1.0f / length) : physkit::Vec3();
            physkit::SweepHit hit;
            if (NearestLaneHit(tested, lanes[lane], start, direction, length, group.radius[lane], interiorCollisions,
                               hit))
                out.push_back(MakeCollisionInfo(group.index[lane], start, direction, group.radius[lane], hit));
        }
    }
}

// Neither layers nor the trigger setting are looked at: a listed collider counts if it is active
// and has a shape. A result is written only for groups that reach the sweep; in other groups, and
// after an early return, it keeps the value it came with.
void SceneRaycast::BatchTriggerTest(ParticleTriggerQuery* groups, size_t groupCount, Vanto::Component* const* colliders,
                                    size_t colliderCount)
{
    if (GetPhysicsScene() == nullptr || groupCount == 0)
        return;
    physkit::Bounds3 all = EmptyBounds();
    float largestRadius = 0.0f;
    for (size_t g = 0; g < groupCount; ++g)
        for (int lane = 0; lane < 4; ++lane)
        {
            const ParticleTriggerQuery& group = groups[g];
            Encapsulate(all, physkit::Vec3(group.previousX[lane], group.previousY[lane], group.previousZ[lane]));
            Encapsulate(all, physkit::Vec3(group.currentX[lane], group.currentY[lane], group.currentZ[lane]));
            largestRadius = std::max(largestRadius, group.radius[lane]);
        }
    Grow(all, largestRadius + kParticleBoundsMargin);

    dynamic_array<ParticleCandidate> candidates(kMemTempAlloc);
    for (size_t i = 0; i < colliderCount; ++i)
    {
        const Vanto::Component* component = colliders[i];
        // The list may hold null entries and other kinds of component. The type must be checked
        // before the cast below.
        if (component == nullptr || !component->IsDerivedFrom(&TypeOf::Collider))
            continue;
        const auto& collider = *static_cast<const Collider*>(component);
        const GameObject* gameObject = collider.GetGameObjectPtr();
        if (gameObject == nullptr || !gameObject->IsActive() || collider.GetShape() == nullptr)
            continue;
        const ParticleCandidate candidate = MakeCandidate(*collider.GetShape());
        // Colliders away from the whole batch are dropped once here, so the loops over lanes do
        // not test them again.
        if (candidate.bounds.Intersects(all))
            candidates.push_back(candidate);
    }
    if (candidates.empty())
        return;

    for (size_t g = 0; g < groupCount; ++g)
    {
        ParticleTriggerQuery& group = groups[g];
        physkit::Bounds3 lanes[4];
        physkit::Vec3 from[4];
        physkit::Vec3 to[4];
        for (int lane = 0; lane < 4; ++lane)
        {
            from[lane] = physkit::Vec3(group.previousX[lane], group.previousY[lane], group.previousZ[lane]);
            to[lane] = physkit::Vec3(group.currentX[lane], group.currentY[lane], group.currentZ[lane]);
            lanes[lane] = LaneBounds(from[lane], to[lane], group.radius[lane]);
        }
        if (!AnyLaneMeetsCandidates(lanes, candidates))
            continue;
        for (int lane = 0; lane < 4; ++lane)
        {
            const physkit::Vec3 movement = to[lane] - from[lane];
            const float length = movement.Magnitude();
            const bool moving = length > kTriggerLaneMinimumLength;
            // A lane at rest still needs a unit direction for its sweep of length 0.
            const physkit::Vec3 direction = moving ? movement * (1.0f / length) : physkit::Vec3(0.0f, 1.0f, 0.0f);
            const physkit::SphereGeometry sphere(std::max(group.radius[lane], kSmallestSweptRadius));
            group.result[lane] = 0;
            for (const ParticleCandidate& candidate : candidates)
            {
                physkit::SweepHit hit;
                // A yes or no is enough here, so there is no search for the nearest hit and no
                // check of the distance, and the first hit ends the loop.
                if (lanes[lane].Intersects(candidate.bounds) &&
                    physkit::GeometryQuery::Sweep(direction, moving ? length : 0.0f, sphere,
                                                  physkit::Transform(from[lane]), candidate.shape->GetGeometry().Any(),
                                                  candidate.pose, hit))
                {
                    group.result[lane] = 1;
                    break;
                }
            }
        }
    }
}

// Without a physics manager this returns false and leaves hit untouched.
bool SceneRaycast::Raycast(const Ray& ray, int32_t layerMask, int32_t triggerInteraction, RaycastHit& hit,
                           float maxDistance)
{
    PhysicsManager* manager = GetPhysicsManagerPtr();
    return manager != nullptr &&
           manager->Raycast(ray.m_Origin, ray.m_Direction, maxDistance, layerMask, triggerInteraction, hit);
}

// Adds to what out already holds; without a manager it adds nothing.
void SceneRaycast::RaycastAll(const Ray& ray, int32_t layerMask, int32_t triggerInteraction,
                              dynamic_array<RaycastHit>& out, float maxDistance)
{
    PhysicsManager* manager = GetPhysicsManagerPtr();
    if (manager == nullptr)
        return;
    const dynamic_array<RaycastHit>& hits =
        manager->RaycastAll(ray.m_Origin, ray.m_Direction, maxDistance, layerMask, triggerInteraction);
    out.reserve(out.size() + hits.size());
    for (const RaycastHit& hit : hits)
        out.push_back(hit);
}

// Prefers the object of the attached body, as OtherIdentifier does: a hit on a child's collider
// that belongs to a parent's body gives the parent. A hit without a collider gives null.
GameObject* SceneRaycast::GetHitGameObject(const RaycastHit& hit)
{
    if (hit.collider == nullptr)
        return nullptr;
    if (const Rigidbody* body = hit.collider->GetAttachedRigidbody())
        return body->GetGameObjectPtr();
    return hit.collider->GetGameObjectPtr();
}
