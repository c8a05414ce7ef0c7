// The 2D world's shape casts: a shape moved without turning from a start to an end, reporting each collider
// it touches first, ordered by how far along it got. Candidates come from the world's proxies within the
// swept box; each is swept against the shape by time of impact and its contact built from a temporary
// contact in the cast's own allocator. Nothing here changes the world.
#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Objects/GameObject.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DMath.h"
#include "Runtime/Physics2D/Physics2DQueryFilter.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Physics2DState.h"
#include "Runtime/Physics2D/Solver/b2CircleShape.h"
#include "Runtime/Physics2D/Solver/b2Collision.h"
#include "Runtime/Physics2D/Solver/b2Contact.h"
#include "Runtime/Physics2D/Solver/b2PhysicsWorld.h"
#include "Runtime/Physics2D/Solver/b2PoolAllocator.h"
#include "Runtime/Physics2D/Solver/b2TimeOfImpact.h"
#include "Runtime/Physics2D/Solver/b2WorldCallbacks.h"

namespace
{
// Length used for a cast of infinite distance; infinity times a zero direction component would
// give NaN.
constexpr float kCastLongest = 100000.0f;
// A radius has to be greater than this; an equal one is refused.
constexpr float kSmallestCastRadius = 0.0001f;
// An impact at or below this fraction of the path counts as touching from the start.
constexpr float kStartedTouching = 1.1920929e-6f;
// Two contact separations no further apart than this count as equal.
constexpr float kSameSeparation = 0.000025f;

// One proxy on its way through the cast: ReportProxy fills the proxy, Sweep the rest, and
// ComputeHit reads it. The proxy is a copy but still points to the world's shape, so the world
// must not change while a query runs.
struct CastCandidate
{
    b2ShapeProxy proxy;
    float fraction = 0.0f;
    float distance = 0.0f;
    b2Pose castPose;
    b2Pose bodyPose;
};

// A shape cast: the derived kind supplies the shape; the probe carries it as the first shape of each
// temporary contact.
class Cast2DQueryBase : public b2QueryProxyCallback
{
public:
    Cast2DQueryBase(const Vector2f& start, const Vector2f& end, float angle, int32_t layerMask,
                    const Physics2DDepthRange& depths, const Collider2D* ignored, const b2PhysicsBody* ignoredBody,
                    dynamic_array<RaycastHit2D>& results)
        : m_Start(start), m_End(end), m_Angle(angle), m_LayerMask(layerMask), m_Depths(depths), m_Ignored(ignored),
          m_IgnoredBody(ignoredBody), m_Results(results), m_Candidates(kMemDynamicArray)
    {
        // Both switches are read once here, so the query keeps them even if the settings change
        // before it runs.
        m_HitTriggers = Physics2DQueriesHitTriggers();
        m_StartInColliders = Physics2DQueriesStartInColliders();
    }

    // Collects candidates, sweeps them, sorts the survivors and turns them into hits. Returns the
    // number of hits, which can be lower than the number of survivors because a collider is
    // reported once. forceStartIn overrides the setting and accepts shapes that overlap the start.
    int32_t RunQuery(const b2PhysicsWorld& world, bool forceStartIn)
    {
        // GetShape is virtual and the derived members do not exist yet while the base constructor
        // runs, so the preparation waits for the first run.
        if (!m_Prepared)
            Prepare();
        m_Results.clear();
        m_Candidates.clear();
        world.QueryProxies(this, m_SweptBox);
        const bool startIn = forceStartIn || m_StartInColliders;
        size_t kept = 0;
        // Survivors move to the front of the same array. The write position never passes the
        // element being read, so nothing unread is overwritten.
        for (CastCandidate& candidate : m_Candidates)
            if (Sweep(candidate, startIn))
                m_Candidates[kept++] = candidate;
        m_Candidates.resize_uninitialized(kept);
        if (kept == 0)
            return 0;
        // AddHit relies on this order to meet a collider's nearest shape first. Candidates with
        // equal fractions come in no particular order.
        std::sort(m_Candidates.begin(), m_Candidates.end(),
                  [](const CastCandidate& a, const CastCandidate& b) { return a.fraction < b.fraction; });
        for (const CastCandidate& candidate : m_Candidates)
            AddHit(candidate);
        return static_cast<int32_t>(m_Results.size());
    }

    // Called back by the world for proxies in the swept box. It returns true on every path, so a
    // refused proxy does not end the query.
    bool ReportProxy(b2ShapeProxy* proxy) override
    {
        b2BodyShape* shape = proxy->shape;
        if (shape->IsSensor() && !m_HitTriggers)
            return true;
        const auto* collider = static_cast<const Collider2D*>(shape->m_UserData);
        // A shape without user data has no collider to report. When no collider or body is to be
        // ignored, those pointers are null and match nothing here.
        if (collider == nullptr || collider == m_Ignored || shape->GetBody() == m_IgnoredBody)
            return true;
        if (!PassesLayerAndDepth(*collider, m_LayerMask, m_Depths))
            return true;
        CastCandidate candidate;
        candidate.proxy = *proxy;
        m_Candidates.push_back(candidate);
        return true;
    }

protected:
    virtual b2Shape* GetShape() = 0;

private:
    void Prepare()
    {
        b2Shape* shape = GetShape();
        m_Probe.m_Shape = shape;
        m_StartPose = b2Pose(ToSolver(m_Start), m_Angle);
        m_EndPose = b2Pose(ToSolver(m_End), m_Angle);
        b2Bounds atStart;
        b2Bounds atEnd;
        shape->ComputeAABB(&atStart, m_StartPose, 0);
        shape->ComputeAABB(&atEnd, m_EndPose, 0);
        // The shape moves in a straight line without turning, so the box around its start and end
        // boxes covers every position between them.
        m_SweptBox.Combine(atStart, atEnd);
        m_TimeOfImpact.proxyA.Set(shape, 0);
        m_TimeOfImpact.sweepA.localCenter = b2Vector2(0, 0);
        m_TimeOfImpact.sweepA.c0 = ToSolver(m_Start);
        m_TimeOfImpact.sweepA.c = ToSolver(m_End);
        // Equal angles at both ends keep the shape from turning. This side of the query stays the
        // same for all candidates; Sweep replaces only the other side.
        m_TimeOfImpact.sweepA.a0 = m_TimeOfImpact.sweepA.a = m_Angle;
        m_TimeOfImpact.sweepA.t0 = 0.0f;
        m_Prepared = true;
    }

    // The candidate's body held still against the moving shape.
    bool Sweep(CastCandidate& candidate, bool startIn)
    {
        const b2BodyShape& shape = *candidate.proxy.shape;
        const b2PhysicsBody& body = *shape.GetBody();
        candidate.bodyPose = body.GetPose();
        b2TimeOfImpactQuery& input = m_TimeOfImpact;
        input.sweepB.localCenter = body.GetLocalCenter();
        // Both ends of the sweep get the same centre, and below it the same angle, so the body
        // stands still at its present pose whatever its velocity.
        input.sweepB.c0 = input.sweepB.c = b2Transform(candidate.bodyPose, body.GetLocalCenter());
        input.sweepB.a0 = input.sweepB.a = body.GetAngle();
        input.sweepB.t0 = 0.0f;
        input.tMax = 1.0f;
        input.proxyB.Set(shape.GetShape(), candidate.proxy.childIndex);
        b2TimeOfImpactResult output;
        b2ComputeTimeOfImpact(&output, input);
        bool keep = false;
        // A touch later than the start is kept. A touch at the start is kept if starting inside is
        // allowed, or if the shapes merely touch there without overlapping. A cast that begins
        // overlapped needs startIn, and other outcomes, such as no impact along the path, are
        // dropped.
        if (output.state == b2_toiTouching)
            keep = output.t > kStartedTouching || startIn ||
                   !b2ShapesOverlap(m_Probe.m_Shape, 0, shape.GetShape(), candidate.proxy.childIndex, m_StartPose,
                                    candidate.bodyPose);
        else if (output.state == b2_toiOverlapped)
            keep = startIn;
        if (!keep)
            return false;
        const float t = output.t;
        // The impact fraction gives the position on the path: from (0, 0) to (10, 0) with t = 0.25
        // the centre is (2.5, 0) and the distance 2.5.
        const b2Vector2 centre = (1.0f - t) * ToSolver(m_Start) + t * ToSolver(m_End);
        candidate.fraction = t;
        candidate.castPose = b2Pose(centre, m_Angle);
        candidate.distance = Magnitude(FromSolver(centre) - m_Start);
        return true;
    }

    void AddHit(const CastCandidate& candidate)
    {
        const auto* collider = static_cast<const Collider2D*>(candidate.proxy.shape->m_UserData);
        // A collider may own several shapes, but gets one hit. If its nearest shape produced no
        // contact points, nothing is held yet and a later shape can still supply the hit.
        for (RaycastHit2D& held : m_Results)
            if (held.collider == collider)
            {
                if (candidate.fraction < held.fraction)
                    ComputeHit(candidate, held);
                return;
            }
        RaycastHit2D hit;
        if (ComputeHit(candidate, hit))
            m_Results.push_back(hit);
    }

    // Builds the contact at the moment of impact and fills the hit from it. Returns false and
    // leaves the hit untouched when the pair has no contact or the contact has no points.
    bool ComputeHit(const CastCandidate& candidate, RaycastHit2D& hit)
    {
        b2Contact* contact =
            b2Contact::Create(&m_Probe, 0, candidate.proxy.shape, candidate.proxy.childIndex, &m_Allocator);
        if (contact == nullptr)
            return false;
        // The contact may hold the two shapes in the other order. Poses, radii and the sign of the
        // normal all have to follow the order it chose.
        const bool probeIsA = contact->GetShapeA() == &m_Probe;
        const b2Pose& poseA = probeIsA ? candidate.castPose : candidate.bodyPose;
        const b2Pose& poseB = probeIsA ? candidate.bodyPose : candidate.castPose;
        b2ContactManifold manifold;
        contact->Evaluate(&manifold, poseA, poseB);
        const bool touched = manifold.pointCount > 0;
        if (touched)
        {
            b2WorldContactManifold world;
            world.Initialize(manifold, poseA, contact->GetShapeA()->GetShape()->m_Radius, poseB,
                             contact->GetShapeB()->GetShape()->m_Radius);
            hit.collider = static_cast<Collider2D*>(candidate.proxy.shape->m_UserData);
            // From the collider towards the cast shape.
            hit.normal = FromSolver(probeIsA ? -world.normal : world.normal);
            hit.distance = candidate.distance;
            hit.fraction = candidate.fraction;
            hit.centroid = FromSolver(candidate.castPose.p);
            b2Vector2 point = world.points[0];
            // With two points the hit takes the one with the smaller separation, or the midpoint
            // if both are about equal: separations of -0.01 and 0.002 select the first point.
            if (manifold.pointCount == 2)
                point = std::fabs(world.separations[0] - world.separations[1]) <= kSameSeparation
                            ? 0.5f * (world.points[0] + world.points[1])
                        : world.separations[0] <= world.separations[1] ? world.points[0]
                                                                       : world.points[1];
            hit.point = FromSolver(point);
        }
        // The contact never held the manifold, so its destruction wakes no body.
        b2Contact::Destroy(contact, &m_Allocator);
        return touched;
    }

    Vector2f m_Start;
    Vector2f m_End;
    float m_Angle;
    int32_t m_LayerMask;
    Physics2DDepthRange m_Depths;
    const Collider2D* m_Ignored;
    const b2PhysicsBody* m_IgnoredBody;
    bool m_HitTriggers = true;
    bool m_StartInColliders = true;
    bool m_Prepared = false;
    b2BodyShape m_Probe;
    b2Bounds m_SweptBox;
    b2TimeOfImpactQuery m_TimeOfImpact;
    b2Pose m_StartPose;
    b2Pose m_EndPose;
    b2PoolAllocator m_Allocator;
    dynamic_array<RaycastHit2D>& m_Results;
    dynamic_array<CastCandidate> m_Candidates;
};

// The angle passed on is zero, as turning a circle about its centre changes nothing.
class CircleCast2DQuery final : public Cast2DQueryBase
{
public:
    CircleCast2DQuery(const Vector2f& start, const Vector2f& end, int32_t layerMask, const Physics2DDepthRange& depths,
                      const Collider2D* ignored, const b2PhysicsBody* ignoredBody, dynamic_array<RaycastHit2D>& results,
                      float radius)
        : Cast2DQueryBase(start, end, 0.0f, layerMask, depths, ignored, ignoredBody, results), m_Radius(radius)
    {
    }

protected:
    b2Shape* GetShape() override
    {
        // The returned circle is a member, so the pointer kept by the probe stays valid as long as
        // the query.
        m_Circle.m_Radius = m_Radius;
        return &m_Circle;
    }

private:
    b2CircleShape m_Circle;
    float m_Radius;
};
} // namespace

int32_t Physics2DManager::CircleCast(const Vector2f& origin, const Vector2f& direction, int32_t layerMask,
                                     const Collider2D* ignored, bool ignoreItsBody, RaycastHit2D* hits,
                                     int32_t maximumHits, float radius, float distance, float minimumDepth,
                                     float maximumDepth)
{
    const b2PhysicsWorld* world = GetPhysics2DWorld();
    // Written as a negated comparison so that a NaN radius is refused too. On these early returns
    // the hits array is not touched.
    if (!(radius > kSmallestCastRadius) || maximumHits <= 0 || world == nullptr)
        return 0;
    // A zero direction gives a zero vector, so the circle is tested where it stands.
    const Vector2f unit = UnitOrZero(direction);
    const bool unbounded = distance == std::numeric_limits<float>::infinity();
    const Vector2f end = origin + unit * (unbounded ? kCastLongest : distance);
    const b2PhysicsBody* ignoredBody = nullptr;
    // A collider without shapes has no body of its own to name, so the ground body is the one
    // ignored.
    if (ignored != nullptr && ignoreItsBody)
        ignoredBody = ignored->GetShapes().empty() ? GetGroundBody() : ignored->GetShapesBody();
    // The query keeps a reference to this array, so the array is declared first and outlives it.
    dynamic_array<RaycastHit2D> results(kMemTempAlloc);
    CircleCast2DQuery query(origin, end, layerMask, Physics2DDepthRange(minimumDepth, maximumDepth), ignored,
                            ignoredBody, results, radius);
    // The results are sorted, so when there are more than maximumHits the farthest are left out.
    // The caller's array needs room for maximumHits entries.
    const int32_t count = std::min(maximumHits, query.RunQuery(*world, false));
    for (int32_t i = 0; i < count; ++i)
    {
        hits[i] = results[i];
        // An unbounded cast reports its fraction as a length: a hit 5 units away has t = 0.00005,
        // which becomes 5.
        if (unbounded)
            hits[i].fraction *= kCastLongest;
    }
    return count;
}
