/*
 * Finds the first time at which two moving convex shapes come within a target distance, by
 * conservative advancement. Each outer pass measures the distance at t1, builds a separating axis
 * from the closest features, and looks along that axis for the latest time that can be reached
 * without getting closer than the target. SeparationEvaluator supplies the separation:
 * MinSeparation picks the deepest points at a time, and Evaluate follows those same points while a
 * root finder narrows the time down. The loop ends when the shapes touch, overlap, stay apart, or
 * the iterations run out.
 */
#include "Runtime/Physics2D/Solver/b2TimeOfImpact.h"

namespace
{
// The separation along one axis of the last simplex as the bodies move: a point pair, or a face of one
// proxy against a vertex of the other.
struct SeparationEvaluator
{
    enum Type
    {
        kPoints = 0,
        kFaceA = 1,
        kFaceB = 2,
    };

    const b2ConvexProxy* proxyA;
    const b2ConvexProxy* proxyB;
    b2MotionSweep sweepA;
    b2MotionSweep sweepB;
    Type type;
    // Midpoint of the face, in the frame of the proxy that owns it; unused for kPoints.
    b2Vector2 localPoint;
    // In world space for kPoints, where it stays fixed, but in the owning proxy's frame for a
    // face, where it turns with the body.
    b2Vector2 axis;

    // Needs the cache left by a distance query at t1 that found the shapes apart; with coinciding
    // points there would be no direction to normalize. Keeps pointers to the proxies, which must
    // outlive the evaluator, but copies the sweeps.
    void Initialize(const b2GjkCache& cache, const b2ConvexProxy& a, const b2MotionSweep& swA, const b2ConvexProxy& b,
                    const b2MotionSweep& swB, float t1)
    {
        proxyA = &a;
        proxyB = &b;
        sweepA = swA;
        sweepB = swB;
        const b2Pose xfA = sweepA.GetPose(t1);
        const b2Pose xfB = sweepB.GetPose(t1);

        if (cache.count == 1)
        {
            type = kPoints;
            const b2Vector2 pointA = b2Transform(xfA, proxyA->vertices[cache.indexA[0]]);
            const b2Vector2 pointB = b2Transform(xfB, proxyB->vertices[cache.indexB[0]]);
            axis = b2Normalized(pointB - pointA);
            localPoint = {};
            return;
        }
        // The same vertex of A twice means that the closest feature on A is a point, so the edge
        // must come from B.
        if (cache.indexA[0] == cache.indexA[1])
        {
            // Two points on B and one on A: a face of B.
            type = kFaceB;
            const b2Vector2 b1 = proxyB->vertices[cache.indexB[0]];
            const b2Vector2 b2 = proxyB->vertices[cache.indexB[1]];
            axis = b2Normalized(b2Cross(b2 - b1, 1.0f));
            const b2Vector2 normal = b2Rotate(xfB.q, axis);
            localPoint = 0.5f * (b1 + b2);
            const b2Vector2 pointB = b2Transform(xfB, localPoint);
            const b2Vector2 pointA = b2Transform(xfA, proxyA->vertices[cache.indexA[0]]);
            // The perpendicular of an edge can point either way. Flipping it towards the other
            // shape makes the separation positive while they are apart.
            if (b2Dot(pointA - pointB, normal) < 0.0f)
                axis = -axis;
            return;
        }
        type = kFaceA;
        const b2Vector2 a1 = proxyA->vertices[cache.indexA[0]];
        const b2Vector2 a2 = proxyA->vertices[cache.indexA[1]];
        axis = b2Normalized(b2Cross(a2 - a1, 1.0f));
        const b2Vector2 normal = b2Rotate(xfA.q, axis);
        localPoint = 0.5f * (a1 + a2);
        const b2Vector2 pointA = b2Transform(xfA, localPoint);
        const b2Vector2 pointB = b2Transform(xfB, proxyB->vertices[cache.indexB[0]]);
        if (b2Dot(pointB - pointA, normal) < 0.0f)
            axis = -axis;
    }

    // Searches for the vertices that lie deepest along the axis at time t and returns their
    // separation, negative once they have passed each other. The side that owns the face gets
    // index -1, because localPoint stands in for its vertex.
    float MinSeparation(int32_t* indexA, int32_t* indexB, float t) const
    {
        const b2Pose xfA = sweepA.GetPose(t);
        const b2Pose xfB = sweepB.GetPose(t);
        switch (type)
        {
        case kPoints:
        {
            *indexA = proxyA->Support(b2InverseRotate(xfA.q, axis));
            *indexB = proxyB->Support(b2InverseRotate(xfB.q, -axis));
            const b2Vector2 pointA = b2Transform(xfA, proxyA->vertices[*indexA]);
            const b2Vector2 pointB = b2Transform(xfB, proxyB->vertices[*indexB]);
            return b2Dot(pointB - pointA, axis);
        }
        case kFaceA:
        {
            const b2Vector2 normal = b2Rotate(xfA.q, axis);
            const b2Vector2 pointA = b2Transform(xfA, localPoint);
            *indexA = -1;
            *indexB = proxyB->Support(b2InverseRotate(xfB.q, -normal));
            const b2Vector2 pointB = b2Transform(xfB, proxyB->vertices[*indexB]);
            return b2Dot(pointB - pointA, normal);
        }
        case kFaceB:
        default:
        {
            const b2Vector2 normal = b2Rotate(xfB.q, axis);
            const b2Vector2 pointB = b2Transform(xfB, localPoint);
            *indexB = -1;
            *indexA = proxyA->Support(b2InverseRotate(xfA.q, -normal));
            const b2Vector2 pointA = b2Transform(xfA, proxyA->vertices[*indexA]);
            return b2Dot(pointA - pointB, normal);
        }
        }
    }

    // Measures the vertices chosen by MinSeparation at another time, with no new search. Keeping
    // the pair fixed gives the root finder one smooth function instead of one that switches
    // vertices.
    float Evaluate(int32_t indexA, int32_t indexB, float t) const
    {
        const b2Pose xfA = sweepA.GetPose(t);
        const b2Pose xfB = sweepB.GetPose(t);
        switch (type)
        {
        case kPoints:
        {
            const b2Vector2 pointA = b2Transform(xfA, proxyA->vertices[indexA]);
            const b2Vector2 pointB = b2Transform(xfB, proxyB->vertices[indexB]);
            return b2Dot(pointB - pointA, axis);
        }
        case kFaceA:
        {
            const b2Vector2 normal = b2Rotate(xfA.q, axis);
            const b2Vector2 pointA = b2Transform(xfA, localPoint);
            const b2Vector2 pointB = b2Transform(xfB, proxyB->vertices[indexB]);
            return b2Dot(pointB - pointA, normal);
        }
        case kFaceB:
        default:
        {
            const b2Vector2 normal = b2Rotate(xfB.q, axis);
            const b2Vector2 pointB = b2Transform(xfB, localPoint);
            const b2Vector2 pointA = b2Transform(xfA, proxyA->vertices[indexA]);
            return b2Dot(pointA - pointB, normal);
        }
        }
    }
};
} // namespace

// On return t is tMax for separated, 0 for overlapped, and the time reached so far for touching or
// failed.
void b2ComputeTimeOfImpact(b2TimeOfImpactResult* output, const b2TimeOfImpactQuery& input)
{
    output->state = b2_toiUnset;
    output->t = input.tMax;

    const b2ConvexProxy& proxyA = input.proxyA;
    const b2ConvexProxy& proxyB = input.proxyB;
    b2MotionSweep sweepA = input.sweepA;
    b2MotionSweep sweepB = input.sweepB;
    // Works on local copies, so the caller's sweeps keep their angles.
    sweepA.Normalize();
    sweepB.Normalize();

    const float tMax = input.tMax;
    const float totalRadius = proxyA.radius + proxyB.radius;
    // Aims for a slight overlap of the rounded shapes while the cores stay apart. If b2_threeSlops
    // were 0.015 and b2_linearSlop 0.005, radii totalling 0.5 would give 0.485, and radii
    // totalling 0.01 would give 0.005 rather than a negative target.
    const float target = b2_linearSlop > totalRadius - b2_threeSlops ? b2_linearSlop : totalRadius - b2_threeSlops;
    const float tolerance = b2_quarterSlop;

    float t1 = 0.0f;
    b2GjkCache cache;
    b2GjkInput distanceInput;
    distanceInput.proxyA = proxyA;
    distanceInput.proxyB = proxyB;
    // The radii are already part of the target, so the query must measure between the cores.
    distanceInput.useRadii = false;

    for (int32_t iteration = 0; iteration < b2_maxTimeOfImpactIterations; ++iteration)
    {
        distanceInput.transformA = sweepA.GetPose(t1);
        distanceInput.transformB = sweepB.GetPose(t1);
        b2GjkOutput distance;
        b2ShapeDistance(&distance, &cache, distanceInput);

        if (distance.distance <= 0.0f)
        {
            output->state = b2_toiOverlapped;
            output->t = 0.0f;
            return;
        }
        // Also the normal way out after an advance: t1 has moved to a time where the separation is
        // near the target, and this fresh query confirms it.
        if (distance.distance < target + tolerance)
        {
            output->state = b2_toiTouching;
            output->t = t1;
            return;
        }

        SeparationEvaluator evaluator;
        evaluator.Initialize(cache, proxyA, sweepA, proxyB, sweepB, t1);

        // Push the far end back to where the deepest points reach the target.
        float t2 = tMax;
        for (int32_t pushBack = 0; pushBack < b2_maxPushBackIterations; ++pushBack)
        {
            int32_t indexA = 0;
            int32_t indexB = 0;
            float s2 = evaluator.MinSeparation(&indexA, &indexB, t2);
            // Even the deepest points are clear at t2. With target 0.1 and tolerance 0.01, s2 =
            // 0.3 ends here as separated, 0.1 advances t1 to t2, and -0.2 goes on to the root
            // search.
            if (s2 > target + tolerance)
            {
                output->state = b2_toiSeparated;
                output->t = tMax;
                return;
            }
            if (s2 > target - tolerance)
            {
                // This axis allows no further advance, so the outer loop measures again from here
                // and may find a new axis.
                t1 = t2;
                break;
            }

            // The same two points at the near end. They must start above the target for the
            // interval to hold a crossing; the two checks below deal with the other cases.
            float s1 = evaluator.Evaluate(indexA, indexB, t1);
            if (s1 < target - tolerance)
            {
                output->state = b2_toiFailed;
                output->t = t1;
                return;
            }
            if (s1 <= target + tolerance)
            {
                output->state = b2_toiTouching;
                output->t = t1;
                return;
            }

            // Bisection and secant steps in turn; the secant alone can creep along one side.
            float a1 = t1;
            float a2 = t2;
            for (int32_t rootIteration = 0; rootIteration < b2_maxRootIterations; ++rootIteration)
            {
                // Even passes bisect and odd ones use the secant. For target 0.1, s1 = 0.5 at time
                // 0 and s2 = -0.3 at time 1, the first guess is 0.5; if s is 0.2 there, the next
                // is 0.5 + (-0.1 * 0.5) / -0.5 = 0.6. The divisor can't be zero, since s1 stays
                // above the target and s2 below it.
                const float t =
                    (rootIteration & 1) != 0 ? a1 + (target - s1) * (a2 - a1) / (s2 - s1) : 0.5f * (a1 + a2);
                const float s = evaluator.Evaluate(indexA, indexB, t);
                if (std::fabs(s - target) < tolerance)
                {
                    // Only these two points reach the target at t, so the push-back loop searches
                    // again at the new t2 for any that lie deeper.
                    t2 = t;
                    break;
                }
                if (s > target)
                {
                    a1 = t;
                    s1 = s;
                }
                else
                {
                    a2 = t;
                    s2 = s;
                }
            }
        }
    }

    // The outer iterations ran out; t1 is the furthest time the search advanced to.
    output->state = b2_toiFailed;
    output->t = t1;
}
