/*
 * Works out which bodies an agent may soon touch and which walls lie around it. BuildGrid enters
 * the swept bounds of active agents and obstacles and has to run before the job, which queries
 * that grid for a batch of agents. Grid ids are places in the active lists, agents first and
 * obstacles after them, and FindNeighbours relies on that numbering to tell them apart. The job
 * writes neighbours and walls into its own batch's agents and reads other bodies' positions,
 * velocities and sizes, so these must hold still while batches run.
 */
#include "Runtime/Navigation/Crowd/dtNeighbours.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Navigation/Mesh/dtNavGeometry.h"

namespace
{
// At most this many grid hits are examined for an agent; further ones are not considered, even if
// nearer.
constexpr int kMaxCandidates = 64;
constexpr int kMaxLocalPolys = 16;
constexpr int kMaxPolySegments = 18;

float Length(const float* v)
{
    return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
}

// The planar bounds of a body of the given half widths swept along velocity over the prediction time.
void SweptBounds(const float* position, const float* velocity, float halfX, float halfZ, float horizon, float* out)
{
    // At x = 2 with velocity -1, half width 0.5 and a horizon of 2, the end is 0 and the bounds
    // run from -0.5 to 2.5. The min and max are needed because movement can go either way.
    const float endX = position[0] + horizon * velocity[0];
    const float endZ = position[2] + horizon * velocity[2];
    out[0] = std::min(position[0], endX) - halfX;
    out[1] = std::min(position[2], endZ) - halfZ;
    out[2] = std::max(position[0], endX) + halfX;
    out[3] = std::max(position[2], endZ) + halfZ;
}

// No walls are kept for an agent on its goal's polygon or heading for the path's end or a link.
bool BoundaryNeedsReset(const dtSimAgent& agent)
{
    const dtCorridor& corridor = agent.corridor;
    // The empty corridor is tested first, since path[count - 1] would otherwise read before the
    // array.
    if (corridor.count == 0 || corridor.path[0] == corridor.path[corridor.count - 1])
        return true;
    return agent.cornerCount > 0 && (agent.cornerFlags[0] & (kStraightPathEnd | kStraightPathOffMesh)) != 0;
}
} // namespace

// Sets the cell size to the mean swept width of the bodies, but no less than 1. With a horizon of
// 2, a body of radius 0.3 moving at 1 spans 2.6 and one at rest 0.6; the mean of 1.6 gives an
// inverse of 0.625. Without bodies the cells stay at 1, which avoids dividing by zero.
void ClearGrid(const dtCrowdView& view, dtAgentGrid& grid, int32_t agentCount, int32_t obstacleCount)
{
    float inverseX = 1.0f, inverseZ = 1.0f;
    const int32_t total = agentCount + obstacleCount;
    if (total > 0)
    {
        const float horizon = view.predictionTime;
        float sumX = 0.0f, sumZ = 0.0f;
        for (int32_t i = 0; i < agentCount; ++i)
        {
            const dtSimAgent& agent = view.agents[view.activeAgents[i]];
            sumX += 2.0f * agent.params.radius + horizon * std::fabs(agent.velocity[0]);
            sumZ += 2.0f * agent.params.radius + horizon * std::fabs(agent.velocity[2]);
        }
        for (int32_t j = 0; j < obstacleCount; ++j)
        {
            const dtSimObstacle& obstacle = view.obstacles[view.activeObstacles[j]];
            sumX += 2.0f * obstacle.extents[0] + horizon * std::fabs(obstacle.velocity[0]);
            sumZ += 2.0f * obstacle.extents[2] + horizon * std::fabs(obstacle.velocity[2]);
        }
        inverseX = 1.0f / std::max(sumX / static_cast<float>(total), 1.0f);
        inverseZ = 1.0f / std::max(sumZ / static_cast<float>(total), 1.0f);
    }
    grid.Clear(inverseX, inverseZ);
}

void BuildGrid(const dtCrowdView& view, dtAgentGrid& grid)
{
    const int32_t agentCount = std::min(view.activeAgentCount, kGridMaxItems);
    // Agents are entered first and obstacles get the room that is left, possibly none.
    const int32_t obstacleCount = std::min(view.activeObstacleCount, kGridMaxItems - agentCount);
    ClearGrid(view, grid, agentCount, obstacleCount);
    const float horizon = view.predictionTime;
    float bounds[4];
    for (int32_t i = 0; i < agentCount; ++i)
    {
        const dtSimAgent& agent = view.agents[view.activeAgents[i]];
        const float r = agent.params.radius;
        SweptBounds(agent.position, agent.velocity, r, r, horizon, bounds);
        // The id is the index in the active list, not the agent's slot.
        grid.AddItem(static_cast<uint16_t>(i), bounds);
    }
    for (int32_t j = 0; j < obstacleCount; ++j)
    {
        const dtSimObstacle& obstacle = view.obstacles[view.activeObstacles[j]];
        SweptBounds(obstacle.position, obstacle.velocity, obstacle.extents[0], obstacle.extents[2], horizon, bounds);
        // FindNeighbours subtracts the same activeAgentCount to get back to j. If agents were cut
        // off at the limit, no room is left for obstacles and this loop does not run.
        grid.AddItem(static_cast<uint16_t>(view.activeAgentCount + j), bounds);
    }
}

void FindNeighbours(int32_t index, const dtCrowdView& view)
{
    dtSimAgent& agent = view.agents[view.activeAgents[index]];
    const float* p = agent.position;
    const float r = agent.params.radius;
    const float horizon = view.predictionTime;
    const float speed = agent.params.maxSpeed;
    // Uses the top speed and not the current one, as the agent may speed up within the horizon.
    // The other body's movement is already in its swept bounds.
    const float reach = r + speed * horizon;
    const float box[4] = {p[0] - reach, p[2] - reach, p[0] + reach, p[2] + reach};
    uint16_t ids[kMaxCandidates];
    const int idCount = view.grid->QueryItems(box, ids, kMaxCandidates);

    const float* d = agent.desiredVelocity;
    const float desiredLength = std::sqrt(d[0] * d[0] + d[2] * d[2]);
    // Below 0.01 the direction means little and the division could be by zero, so no body is then
    // dropped for being behind.
    const bool directed = desiredLength > 0.01f;
    const float ux = directed ? d[0] / desiredLength : 0.0f;
    const float uz = directed ? d[2] / desiredLength : 0.0f;

    dtNeighbour kept[kMaxCandidates];
    int keptCount = 0;
    for (int c = 0; c < idCount; ++c)
    {
        const int32_t id = ids[c];
        const float* position;
        const float* velocity;
        float radius, bottom, top;
        if (id < view.activeAgentCount)
        {
            const dtSimAgent& other = view.agents[view.activeAgents[id]];
            // Agents with a lower priority value are ignored by this one; those with an equal
            // value take account of each other.
            if (id == index || other.params.priority < agent.params.priority)
                continue;
            position = other.position;
            velocity = other.velocity;
            radius = other.params.radius;
            bottom = other.position[1];
            top = bottom + other.params.height;
        }
        else
        {
            const dtSimObstacle& obstacle = view.obstacles[view.activeObstacles[id - view.activeAgentCount]];
            position = obstacle.position;
            velocity = obstacle.velocity;
            // The radius of the circle around the planar extents, which covers the corners: 3 and
            // 4 give 5.
            radius = std::sqrt(obstacle.extents[0] * obstacle.extents[0] + obstacle.extents[2] * obstacle.extents[2]);
            // An obstacle's position is its middle in height, while an agent's is its lowest
            // point.
            bottom = obstacle.position[1] - obstacle.extents[1];
            top = obstacle.position[1] + obstacle.extents[1];
        }
        // Drops bodies wholly behind the desired direction. With two radii of 0.3, one that is 0.7
        // behind goes and one that is 0.5 behind stays.
        if (directed && ux * (position[0] - p[0]) + uz * (position[2] - p[2]) < -(r + radius))
            continue;
        if (p[1] + agent.params.height < bottom || top < p[1])
            continue;
        // Negative when the two overlap. The time is then negative too, passes the horizon test
        // and sorts to the front.
        const float gap = std::sqrt(dtDistSqr2D(p, position)) - radius - r;
        // Assumes that both head straight for each other, so the time is the earliest possible
        // contact: a gap of 3 at speeds 1 and 0.5 gives 2.
        const float closing = speed + Length(velocity);
        // Two bodies that cannot move and just touch are in contact now.
        const float t = closing > 0.0f || gap != 0.0f ? gap / closing : 0.0f;
        // With no closing speed a positive gap divides to infinity and is dropped here, while an
        // overlap gives minus infinity and is kept.
        if (t > horizon)
            continue;
        kept[keptCount++] = {id, t};
    }
    const int count = std::min(keptCount, kMaxNeighbours);
    // Orders just the part that is stored, soonest contact first; the rest is discarded.
    std::partial_sort(kept, kept + count, kept + keptCount,
                      [](const dtNeighbour& a, const dtNeighbour& b) { return a.timeToContact < b.timeToContact; });
    std::copy(kept, kept + count, agent.neighbours);
    agent.neighbourCount = count;
}

// Placing the center at the largest value makes the next distance test in the job ask for a
// refresh wherever the agent is.
void ResetBoundary(dtWallBoundary& boundary)
{
    boundary.center[0] = kNavFloatMax;
    boundary.center[1] = kNavFloatMax;
    boundary.center[2] = kNavFloatMax;
    boundary.count = 0;
}

// Keeps the segments sorted by distance, nearest first. When the list is full, a nearer segment
// pushes out the farthest and one that is no nearer is dropped.
void AddWallSegment(dtWallBoundary& boundary, const float* segment, float distSqr)
{
    int at;
    if (boundary.count == 0)
        at = 0;
    else if (distSqr >= boundary.segments[boundary.count - 1].distSqr)
    {
        if (boundary.count >= kMaxWallSegments)
            return;
        at = boundary.count;
    }
    else
    {
        at = 0;
        // Needs no bound: the last segment is known to be farther than the new one, so the loop
        // stops there at the latest.
        while (boundary.segments[at].distSqr < distSqr)
            ++at;
        // With 3 stored and the new one going to index 1, two segments move up. In a full list one
        // fewer moves, so the last is overwritten and nothing is written past the array.
        const int moved = std::min(boundary.count, kMaxWallSegments - 1) - at;
        std::memmove(&boundary.segments[at + 1], &boundary.segments[at],
                     static_cast<size_t>(moved) * sizeof(dtWallBoundary::Segment));
    }
    dtWallBoundary::Segment& stored = boundary.segments[at];
    dtCopy(stored.start, segment);
    dtCopy(stored.end, segment + 3);
    stored.distSqr = distSqr;
    boundary.count = std::min(boundary.count + 1, kMaxWallSegments);
}

void UpdateBoundary(dtWallBoundary& boundary, dtNavRef first, const float* position, dtNavMeshQuery& query,
                    const dtQueryFilter& filter, float range)
{
    if (first == 0)
    {
        ResetBoundary(boundary);
        return;
    }
    // Remembers where the walls were taken, even if none turn up, so the next search waits until
    // the agent has moved on.
    dtCopy(boundary.center, position);
    boundary.count = 0;
    dtNavRef polys[kMaxLocalPolys];
    int polyCount = 0;
    (void)findLocalPolys(query, first, position, filter, polys, nullptr, &polyCount, kMaxLocalPolys, range);
    const float rangeSqr = range * range;
    for (int i = 0; i < polyCount; ++i)
    {
        float segments[kMaxPolySegments * 6];
        dtNavRef neighbours[kMaxPolySegments];
        int segmentCount = 0;
        (void)polyWallSegments(query, polys[i], filter, segments, neighbours, &segmentCount, kMaxPolySegments);
        for (int k = 0; k < segmentCount; ++k)
        {
            // An edge leading to a polygon the filter lets through is a passage. One leading to a
            // polygon it excludes counts as a wall, like an edge with no neighbour.
            if (neighbours[k] != 0 && passable(filter, polyFlags(*query.mesh, neighbours[k])))
                continue;
            const float* segment = &segments[k * 6];
            float t = 0.0f;
            const float distSqr = segmentDistSqr2D(position, segment, segment + 3, t);
            if (distSqr <= rangeSqr)
                AddWallSegment(boundary, segment, distSqr);
        }
    }
}

void CrowdNeighboursJob(void* data, unsigned batchIndex)
{
    const dtCrowdJobData& job = *static_cast<const dtCrowdJobData*>(data);
    const dtCrowdBatch& batch = job.batches[batchIndex];
    const dtCrowdView& view = job.view;
    // The batch points into the active list, so the difference is its starting index there.
    // FindNeighbours needs that index and not the slot, to match the grid's ids and recognise the
    // agent itself.
    const int32_t firstIndex = static_cast<int32_t>(batch.first - view.activeAgents);
    for (int32_t k = 0; k < batch.count; ++k)
    {
        dtSimAgent& agent = batch.agents[batch.first[k]];
        if (agent.state != kAgentOnLink && (agent.params.updateFlags & kAgentAvoidance) != 0)
            FindNeighbours(firstIndex + k, view);
        else
            agent.neighbourCount = 0;
    }
    // Each batch takes the query with its own index, because a query keeps search state that
    // batches running at once must not share.
    dtNavMeshQuery& query = *job.queries[batchIndex];
    for (int32_t k = 0; k < batch.count; ++k)
    {
        const int32_t slot = batch.first[k];
        dtSimAgent& agent = batch.agents[slot];
        if (agent.state == kAgentOnLink || (agent.params.updateFlags & kAgentAvoidance) == 0)
            continue;
        if (BoundaryNeedsReset(agent))
        {
            ResetBoundary(agent.boundary);
            continue;
        }
        const float range = agent.params.radius + view.predictionTime * Length(agent.velocity);
        const float quarter = range * 0.25f;
        // Compared as squares to spare a root. An agent at rest with radius 0.3 has a range of
        // 0.3, so its walls are taken again once it is 0.075 away.
        if (dtDistSqr2D(agent.boundary.center, agent.position) >= quarter * quarter)
            UpdateBoundary(agent.boundary, agent.corridor.FirstPoly(), agent.position, query, view.filters[slot],
                           range);
    }
}
