/*
 * Picks a velocity for each walking agent that stays close to the desired one while putting off
 * collisions. The job builds a query per agent from its neighbours and boundary: Reset comes
 * first, because the Add calls use the stored position, radius and height to turn bodies into
 * circles, capsules and wall segments around a point-sized agent. SampleVelocity then prepares the
 * capsules, scores a pattern of candidate velocities with ScoreSample and refines around the best.
 * Lower scores are better.
 */
#include "Runtime/Navigation/Crowd/dtAvoidance.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Runtime/Navigation/Crowd/dtCrowd.h"
#include "Runtime/Navigation/Crowd/dtObstacleShapes.h"
#include "Runtime/Navigation/Mesh/dtNavGeometry.h"
#include "Runtime/Navigation/Mesh/dtNavTypes.h"

namespace
{
// Squared distance: within 0.05 units a wall or box edge counts as touched.
constexpr float kTouchingDistSqr = 0.0025f;
// Hit times are divided by this, so a wall one second away counts like a body two seconds away.
constexpr float kSegmentWeight = 0.5f;
// The center plus 7 divisions on 3 rings, 22 points; the clamps in SampleVelocity must match.
constexpr int kMaxPatternPoints = 1 + 7 * 3;

float Length2D(float x, float z)
{
    return std::sqrt(x * x + z * z);
}

// The entry and exit times of a point moving with velocity (rx, rz) from the query's position into a circle.
bool CircleTimes(float kx, float kz, float rx, float rz, float radius, float& outEnter, float& outExit)
{
    // Solves |k - r * t| = radius for t. A circle of radius 1 lying 5 ahead, approached at speed
    // 1, gives b = 5, q = 24 and a root of 1, so entry at 4 and exit at 6. Both times are negative
    // when the circle lies behind; only the entry is negative when the point is already inside.
    const float speedSqr = rx * rx + rz * rz;
    if (speedSqr < 0.0001f)
        return false;
    const float b = kx * rx + kz * rz;
    const float q = kx * kx + kz * kz - radius * radius;
    const float discriminant = b * b - speedSqr * q;
    if (discriminant < 0.0f)
        return false;
    const float root = std::sqrt(discriminant);
    outEnter = (b - root) / speedSqr;
    outExit = (b + root) / speedSqr;
    return true;
}
} // namespace

void dtAvoidanceQuery::Reset(const float* agentPosition, float agentRadius, float agentHeight)
{
    circleCount = 0;
    segmentCount = 0;
    capsuleCount = 0;
    dtCopy(position, agentPosition);
    radius = agentRadius;
    height = agentHeight;
}

void dtAvoidanceQuery::AddCircle(const float* otherPosition, const float* otherVelocity, float otherRadius,
                                 float weight)
{
    // Shapes past the limit are dropped, so those added first win.
    if (circleCount >= kMaxAvoidanceShapes)
        return;
    // The radii are summed here so that scoring can treat the agent as a point.
    circles[circleCount++] = {otherPosition[0], otherPosition[2],     otherVelocity[0],
                              otherVelocity[2], radius + otherRadius, weight};
}

void dtAvoidanceQuery::AddSegment(const float* start, const float* end)
{
    if (segmentCount >= kMaxAvoidanceShapes)
        return;
    float t = 0.0f;
    const float distSqr = segmentDistSqr2D(position, start, end, t);
    const bool touching = distSqr < kTouchingDistSqr;
    // Positive on the side from which the wall blocks. For a wall from (0,0) to (1,0) an agent at
    // z = -1 gets +1 and keeps it; at z = 1 it gets -1 and the wall is skipped, unless it is
    // touching.
    const float side = (position[0] - start[0]) * (end[2] - start[2]) - (end[0] - start[0]) * (position[2] - start[2]);
    if (!touching && side < 0.0f)
        return;
    segments[segmentCount++] = {start[0], start[2], end[0], end[2], kSegmentWeight, static_cast<uint8_t>(touching)};
}

void dtAvoidanceQuery::AddCapsuleObstacle(const dtSimObstacle& obstacle)
{
    dtPoint2 points[2];
    float sliceRadius = 0.0f;
    // Only the part of the capsule within the agent's own height span matters, so an obstacle
    // overhead or below can yield no points.
    const int count = SliceCapsule(points, sliceRadius, obstacle.position, obstacle.size, obstacle.axisY, position[1],
                                   position[1] + height);
    const float total = sliceRadius + radius;
    for (int i = 0; i < count && circleCount < kMaxAvoidanceShapes; ++i)
        circles[circleCount++] = {points[i].x, points[i].z, obstacle.velocity[0], obstacle.velocity[2], total, 1.0f};
    // Two points mean a stretched slice. The circles above round off its ends, and this shape
    // fills the straight part between them.
    if (count == 2 && capsuleCount < kMaxAvoidanceShapes)
    {
        Capsule& capsule = capsules[capsuleCount++];
        capsule = {};
        capsule.px = points[0].x;
        capsule.pz = points[0].z;
        capsule.qx = points[1].x;
        capsule.qz = points[1].z;
        capsule.vx = obstacle.velocity[0];
        capsule.vz = obstacle.velocity[2];
        capsule.radius = total;
        capsule.weight = 1.0f;
    }
}

void dtAvoidanceQuery::AddBoxObstacle(const dtSimObstacle& obstacle)
{
    float corners[24];
    orientedBoxCorners(obstacle.position, obstacle.size, obstacle.axisX, obstacle.axisY, obstacle.axisZ, corners);
    dtPoint2 edges[kMaxBoxHullPoints * 2];
    dtPoint2 vertices[kMaxBoxHullPoints];
    // The hull is cut to the agent's height span. Fewer than three points enclose no area, and
    // nothing is added.
    const int count = BoxObstacleEdges(corners, position[1], position[1] + height, radius, edges, vertices);
    if (count < 3)
        return;
    bool facing[kMaxBoxHullPoints];
    const dtPoint2 own{position[0], position[2]};
    for (int k = 0; k < count; ++k)
    {
        const dtPoint2& a = vertices[k];
        const dtPoint2& b = vertices[(k + 1) % count];
        const dtPoint2 nearest = ClosestPointOnSegment2D(own, edges[k * 2], edges[k * 2 + 1]);
        const float dx = nearest.x - own.x, dz = nearest.z - own.z;
        // Selects the edges on the agent's side of the hull, plus those it nearly touches. For an
        // edge from (0,0) to (1,0) an agent at z = 1 gets -1, which selects it.
        facing[k] =
            (own.x - a.x) * (b.z - a.z) - (b.x - a.x) * (own.z - a.z) <= 0.0f || dx * dx + dz * dz < kTouchingDistSqr;
    }
    for (int j = 0; j < count; ++j)
    {
        // Edge number previous runs from vertex previous to vertex j. Each pass handles that edge
        // and the corner at its end, so a corner shared by two selected edges gets a single
        // circle. With only edge 0 of four selected, the result is one capsule and circles at
        // vertices 0 and 1.
        const int previous = j == 0 ? count - 1 : j - 1;
        if (facing[previous] && capsuleCount < kMaxAvoidanceShapes)
        {
            Capsule& capsule = capsules[capsuleCount++];
            capsule = {};
            capsule.px = vertices[previous].x;
            capsule.pz = vertices[previous].z;
            capsule.qx = vertices[j].x;
            capsule.qz = vertices[j].z;
            capsule.vx = obstacle.velocity[0];
            capsule.vz = obstacle.velocity[2];
            capsule.radius = radius;
            capsule.weight = 1.0f;
        }
        if ((facing[previous] || facing[j]) && circleCount < kMaxAvoidanceShapes)
            circles[circleCount++] = {vertices[j].x,        vertices[j].z, obstacle.velocity[0],
                                      obstacle.velocity[2], radius,        1.0f};
    }
}

// Caches what ScoreSample would otherwise recompute for every sample. Both divisors must be
// positive; SampleVelocity returns early when either is near zero.
void dtAvoidanceQuery::PrepareQuery(const dtAvoidanceParams& preset, float desiredSpeed, float predictionTime)
{
    for (int i = 0; i < capsuleCount; ++i)
    {
        Capsule& capsule = capsules[i];
        capsule.cx = (capsule.px + capsule.qx) * 0.5f;
        capsule.cz = (capsule.pz + capsule.qz) * 0.5f;
        const float length = Length2D(capsule.qx - capsule.px, capsule.qz - capsule.pz);
        if (length < 0.000001f)
        {
            capsule.ex = capsule.ez = 0.0f;
            // Zero marks a capsule that has shrunk to a point, which ScoreSample then treats as a
            // circle.
            capsule.halfLength = 0.0f;
        }
        else
        {
            capsule.ex = (capsule.qx - capsule.px) / length;
            capsule.ez = (capsule.qz - capsule.pz) / length;
            capsule.halfLength = length * 0.5f;
        }
    }
    params = preset;
    horizon = predictionTime;
    inverseHorizon = 1.0f / predictionTime;
    inverseDesiredSpeed = 1.0f / desiredSpeed;
}

float dtAvoidanceQuery::ScoreSample(float vx, float vz) const
{
    const float ox = position[0], oz = position[2];
    // Starting at the horizon means that later hits do not affect the score.
    float tmin = horizon;
    for (int i = 0; i < circleCount; ++i)
    {
        const Circle& circle = circles[i];
        // The weight is the share of the evasion this agent takes. At 1 the sample is measured
        // against the other's velocity; at 0.5 against the mean of that and the agent's own
        // current velocity, leaving half the correction to the other; at 0 against its own current
        // velocity alone, so keeping course predicts no hit.
        const float rx = vx - ((1.0f - circle.weight) * currentX + circle.weight * circle.vx);
        const float rz = vz - ((1.0f - circle.weight) * currentZ + circle.weight * circle.vz);
        float t = 0.0f, t2 = 0.0f;
        if (!CircleTimes(circle.px - ox, circle.pz - oz, rx, rz, circle.radius, t, t2))
            continue;
        // Already overlapping: samples that get out soon must score better. Entry -1 with exit 4
        // becomes 0.5, while entry -4 with exit 1 becomes 8.
        if (t < 0.0f && t2 > 0.0f)
            t = -2.0f * t / t2;
        if (t >= 0.0f && t < tmin)
            tmin = t;
    }
    for (int i = 0; i < capsuleCount; ++i)
    {
        const Capsule& capsule = capsules[i];
        const float rx = vx - ((1.0f - capsule.weight) * currentX + capsule.weight * capsule.vx);
        const float rz = vz - ((1.0f - capsule.weight) * currentZ + capsule.weight * capsule.vz);
        float enter = -kNavFloatMax, exit = kNavFloatMax;
        if (capsule.halfLength == 0.0f)
        {
            if (!CircleTimes(capsule.cx - ox, capsule.cz - oz, rx, rz, capsule.radius, enter, exit))
                continue;
        }
        else
        {
            // The straight part is a rectangle, clipped first along its axis and then across it.
            // The latest entry and the earliest exit bound the hit, and an entry after the exit is
            // a miss.
            bool applied = false;
            const float along = capsule.ex * rx + capsule.ez * rz;
            if (std::fabs(along) > 0.000001f)
            {
                const float delta =
                    capsule.ex * ox + capsule.ez * oz - (capsule.ex * capsule.cx + capsule.ez * capsule.cz);
                // With the center 5 ahead, a half length of 2 and speed 1, delta is -5 and the
                // times are 3 and 7.
                const float a = -(delta + capsule.halfLength) / along;
                const float b = -(delta - capsule.halfLength) / along;
                enter = std::max(enter, std::min(a, b));
                exit = std::min(exit, std::max(a, b));
                applied = true;
            }
            const float nx = -capsule.ez, nz = capsule.ex;
            const float across = nx * rx + nz * rz;
            if (std::fabs(across) > 0.000001f)
            {
                const float eta = nx * ox + nz * oz - (nx * capsule.cx + nz * capsule.cz);
                const float a = -(eta + capsule.radius) / across;
                const float b = -(eta - capsule.radius) / across;
                enter = std::max(enter, std::min(a, b));
                exit = std::min(exit, std::max(a, b));
                applied = true;
            }
            if (!applied || enter > exit)
                continue;
        }
        if (enter < 0.0f && exit > 0.0f)
            enter = -2.0f * enter / exit;
        // Where along the segment the hit lands: a hit near the middle counts as sooner than one at an end.
        const float sx = capsule.qx - capsule.px, sz = capsule.qz - capsule.pz;
        const float lengthSqr = sx * sx + sz * sz;
        float g = 0.0f;
        if (lengthSqr > 0.0f)
        {
            const float hx = ox + enter * rx - capsule.px, hz = oz + enter * rz - capsule.pz;
            g = std::clamp((hx * sx + hz * sz) / lengthSqr, 0.0f, 1.0f);
        }
        // The factor is 1 at both ends and 0.5 in the middle, so a hit after 2 seconds at the
        // middle counts as 1. This favors samples that pass near an end.
        const float t = enter * ((1.0f - 2.0f * g) * (1.0f - 2.0f * g) * 0.5f + 0.5f);
        if (t >= 0.0f && t < tmin)
            tmin = t;
    }
    for (int i = 0; i < segmentCount; ++i)
    {
        const Segment& segment = segments[i];
        const float sx = segment.qx - segment.px, sz = segment.qz - segment.pz;
        if (segment.touching != 0)
        {
            // Against a touched wall, only moving off to its open side is free. Any other
            // direction counts as an immediate hit, and no further wall can make that worse.
            if (sz * vx - sx * vz > 0.0f)
                continue;
            tmin = 0.0f;
            break;
        }
        const float delta = sx * vz - sz * vx;
        float time = kNavFloatMax;
        if (std::fabs(delta) >= 0.000001f)
        {
            // Crosses the path with the wall: t is the time along the path, sigma the fraction
            // along the wall, which must lie within its ends.
            const float t = (sz * (ox - segment.px) - sx * (oz - segment.pz)) / delta;
            const float sigma = ((ox - segment.px) * vz - (oz - segment.pz) * vx) / delta;
            if (t >= 0.0f && sigma >= 0.0f && sigma <= 1.0f)
                time = t;
        }
        tmin = std::min(tmin, time / segment.weight);
    }
    const float toDesired = Length2D(vx - desiredX, vz - desiredZ);
    const float toCurrent = Length2D(vx - currentX, vz - currentZ);
    // The 0.1 keeps the last term finite: an immediate hit costs 10 times the weight, none within
    // the horizon about 0.91 times.
    return params.desiredVelocityWeight * toDesired * inverseDesiredSpeed +
           params.currentVelocityWeight * toCurrent * inverseDesiredSpeed +
           params.timeOfImpactWeight / (tmin * inverseHorizon + 0.1f);
}

void dtAvoidanceQuery::SampleVelocity(const float* current, const float* desired, float* outVelocity,
                                      const dtAvoidanceParams& preset, float desiredSpeed, float predictionTime)
{
    // With nothing to avoid, the desired velocity passes through unchanged. Capsules need no test,
    // since the Add methods store one only when there are circles as well.
    if (predictionTime < 0.00001f || (circleCount == 0 && segmentCount == 0))
    {
        dtCopy(outVelocity, desired);
        return;
    }
    // Cleared before the inputs are read below, so outVelocity must not share storage with current
    // or desired.
    outVelocity[0] = outVelocity[1] = outVelocity[2] = 0.0f;
    if (desiredSpeed < 0.00001f)
        return;
    currentX = current[0];
    currentZ = current[2];
    desiredX = desired[0];
    desiredZ = desired[2];
    PrepareQuery(preset, desiredSpeed, predictionTime);

    // Zero would leave no directions and divide by zero below; the upper limits keep the points
    // within the pattern array.
    const int divisions = preset.divisions == 0 ? 1 : std::min<int>(preset.divisions, 7);
    const int rings = preset.rings == 0 ? 1 : std::min<int>(preset.rings, 3);
    const float heading = std::atan2(desired[2], desired[0]);
    float pattern[kMaxPatternPoints * 2] = {0.0f, 0.0f};
    int points = 1;
    const float step = 2.0f * std::numbers::pi_v<float> / static_cast<float>(divisions);
    for (int ring = 0; ring < rings; ++ring)
    {
        // Rings run from the outside in: three rings get radii 1, 2/3 and 1/3. Every second ring
        // is turned by half a step, so its points fall between those of its neighbours.
        const float fraction = static_cast<float>(rings - ring) / static_cast<float>(rings);
        const float start =
            heading + ((ring & 1) != 0 ? std::numbers::pi_v<float> / static_cast<float>(divisions) : 0.0f);
        for (int k = 0; k < divisions; ++k)
        {
            const float angle = start + step * static_cast<float>(k);
            pattern[points * 2] = fraction * std::cos(angle);
            pattern[points * 2 + 1] = fraction * std::sin(angle);
            ++points;
        }
    }

    const float bias = preset.velocityBias;
    // The small second term shifts the center sideways, always to the same hand of the heading.
    // Agents meeting head on along x, with desired (1,0) and (-1,0), lean to z = -0.04 and +0.04
    // and so apart.
    float centerX = bias * desired[0] + 0.04f * desired[2];
    float centerZ = bias * desired[2] - 0.04f * desired[0];
    // With bias 0.4 and a desired speed of 2, the center lies about 0.8 ahead and the spread is
    // 1.2, so the outer ring just reaches full speed along the heading.
    float spread = (1.0f - bias) * desiredSpeed;
    // The margin keeps rounding from rejecting samples at exactly the desired speed.
    const float limit = (desiredSpeed + 0.001f) * (desiredSpeed + 0.001f);
    for (int level = 0; level < preset.depth; ++level)
    {
        float bestX = 0.0f, bestZ = 0.0f, bestScore = kNavFloatMax;
        for (int k = 0; k < points; ++k)
        {
            float vx, vz;
            // The first sample is the desired velocity itself rather than the pattern's center,
            // and it skips the speed limit. On later levels point 0 is the previous winner, which
            // competes again if it is within the limit.
            if (level == 0 && k == 0)
            {
                vx = desired[0];
                vz = desired[2];
            }
            else
            {
                vx = centerX + spread * pattern[k * 2];
                vz = centerZ + spread * pattern[k * 2 + 1];
                if (vx * vx + vz * vz > limit)
                    continue;
            }
            const float score = ScoreSample(vx, vz);
            // Strictly less, so on a tie the earlier sample stays, which favors the desired
            // velocity.
            if (score < bestScore)
            {
                bestScore = score;
                bestX = vx;
                bestZ = vz;
            }
        }
        // Each level searches half as far around the winner: 1.2, then 0.6, then 0.3.
        spread *= 0.5f;
        centerX = bestX;
        centerZ = bestZ;
    }
    outVelocity[0] = centerX;
    outVelocity[2] = centerZ;
}

// Fills the query from the agent's neighbour list and walls. Here index is a position in
// view.activeAgents, not in view.agents, because neighbour ids use the same numbering and are
// compared with it below.
void BuildAvoidanceQuery(dtAvoidanceQuery& query, int32_t index, const dtCrowdView& view)
{
    const dtSimAgent& agent = view.agents[view.activeAgents[index]];
    query.Reset(agent.position, agent.params.radius, agent.params.height);
    for (int n = 0; n < agent.neighbourCount; ++n)
    {
        const int32_t id = agent.neighbours[n].id;
        // Obstacle ids follow the agents: with 10 active agents, id 12 is activeObstacles[2].
        if (id >= view.activeAgentCount)
        {
            const dtSimObstacle& obstacle = view.obstacles[view.activeObstacles[id - view.activeAgentCount]];
            if (obstacle.shape == kObstacleCapsule)
                query.AddCapsuleObstacle(obstacle);
            else if (obstacle.shape == kObstacleBox)
                query.AddBoxObstacle(obstacle);
            continue;
        }
        const dtSimAgent& other = view.agents[view.activeAgents[id]];
        // An agent that does not list this one will not make way for it, so this one takes the
        // whole evasion.
        float weight = 1.0f;
        for (int m = 0; m < other.neighbourCount; ++m)
        {
            if (other.neighbours[m].id == index)
            {
                // Mutual neighbours split the work by priority value. For 10 meeting 20, the agent
                // with 10 gets weight 1 and does the evading, the one with 20 gets 0; equal values
                // share it half and half.
                weight = other.params.priority > agent.params.priority    ? 1.0f
                         : other.params.priority == agent.params.priority ? 0.5f
                                                                          : 0.0f;
                break;
            }
        }
        query.AddCircle(other.position, other.velocity, other.params.radius, weight);
    }
    for (int s = 0; s < agent.boundary.count; ++s)
        query.AddSegment(agent.boundary.segments[s].start, agent.boundary.segments[s].end);
}

void CrowdAvoidanceJob(void* data, unsigned batchIndex)
{
    const dtCrowdJobData& job = *static_cast<const dtCrowdJobData*>(data);
    const dtCrowdBatch& batch = job.batches[batchIndex];
    const dtCrowdView& view = job.view;
    // The batch must be a slice of view.activeAgents, since this pointer difference turns its
    // entries back into list positions.
    const int32_t firstIndex = static_cast<int32_t>(batch.first - view.activeAgents);
    dtAvoidanceQuery query;
    for (int32_t k = 0; k < batch.count; ++k)
    {
        dtSimAgent& agent = batch.agents[batch.first[k]];
        // Agents on a link keep whatever newVelocity they had.
        if (agent.state == kAgentOnLink)
            continue;
        if ((agent.params.updateFlags & kAgentAvoidance) == 0)
        {
            dtCopy(agent.newVelocity, agent.desiredVelocity);
            continue;
        }
        // One query object serves the whole batch; the Reset inside drops the previous agent's
        // shapes.
        BuildAvoidanceQuery(query, firstIndex + k, view);
        // The result goes to newVelocity, while neighbours are read through velocity, so the
        // outcome does not depend on the order in which agents or batches are handled. The modulo
        // keeps the preset index within the array.
        query.SampleVelocity(agent.velocity, agent.desiredVelocity, agent.newVelocity,
                             view.presets[agent.params.avoidanceType % kAvoidancePresets], agent.desiredSpeed,
                             view.predictionTime);
    }
}
