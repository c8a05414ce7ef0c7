/*
 * Moves crowd agents through an update: jobs steer, integrate, tie positions back to the corridors
 * and measure the velocity achieved, while the simulation's methods push overlapping agents apart
 * and carry agents over off-mesh links. Steering turns corners into desiredVelocity, integration
 * advances position and velocity, and the corridor job finds the corners that the link trigger
 * reads. Integration parks the old position in actualVelocity until CrowdActualVelocityJob
 * replaces it, so that job has to follow it, once per integration. Jobs that need a query take the
 * one of their own batch; the link methods use mainQuery.
 */
#include "Runtime/Navigation/Crowd/dtCrowdMotion.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Navigation/Crowd/dtCrowd.h"
#include "Runtime/Navigation/Crowd/dtNeighbours.h"
#include "Runtime/Navigation/Crowd/dtObstacleShapes.h"
#include "Runtime/Navigation/HeightMeshQuery.h"
#include "Runtime/Navigation/Mesh/dtNavGeometry.h"

namespace
{
// Squared: corners nearer than 0.01 in the plane are too close to straighten the corridor toward.
constexpr float kMinCornerDistSqr = 0.0001f;
// A multiple of the agent's radius: 0.4 gives a range of 1.0.
constexpr float kSeparationRange = 2.5f;
constexpr float kSeparationWeight = 0.7f;
// The share of an overlap removed in one pass. For two agents touching nothing else, 0.3, 0.09,
// 0.027 and 0.0081 of it remain after the four passes.
constexpr float kCollisionWeight = 0.7f;
constexpr int kCollisionPasses = 4;
// A multiple of the agent's radius, while kLinkApproachShare is a share of the link's planar
// length. The smaller result sets how much of the traversal is spent on reaching the link's start.
constexpr float kLinkTriggerRange = 2.25f;
constexpr float kLinkApproachShare = 0.15f;

float PlanarLength(const float* v)
{
    return std::sqrt(v[0] * v[0] + v[2] * v[2]);
}

// Moves velocity toward target by at most maxDelta.
void Approach(float* velocity, const float* target, float maxDelta)
{
    const float d[3] = {target[0] - velocity[0], target[1] - velocity[1], target[2] - velocity[2]};
    const float length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    // Also covers a target equal to velocity, where length is 0 and could not be divided by. Past
    // this test, (3, 0, 0) going to zero with maxDelta 0.4 ends at (2.6, 0, 0).
    if (length <= maxDelta)
    {
        dtCopy(velocity, target);
        return;
    }
    const float scale = maxDelta / length;
    for (int i = 0; i < 3; ++i)
        velocity[i] += d[i] * scale;
}

// Recomputes remainingDistance together with the corners, because the length only means something
// for the corners it was measured on.
void RefreshCorners(dtSimAgent& agent, const dtNavMeshQuery& query, dtResult* outStatus = nullptr)
{
    const dtResult status = agent.corridor.FindCorners(agent.cornerPoints, agent.cornerFlags, agent.cornerRefs,
                                                       &agent.cornerCount, kMaxCorners, query);
    agent.remainingDistance =
        CornerPathLength(agent.position, agent.cornerCount, agent.cornerFlags, agent.cornerPoints, agent.corridor);
    if (outStatus != nullptr)
        *outStatus = status;
}

float RayCost(const dtNavMeshQuery& query, dtNavRef start, const float* from, const float* to,
              const dtQueryFilter& filter)
{
    // Zeroed, so a cast that writes no cost reads as 0, and UpdateCorners gives up on a direct
    // cost below 1.
    dtRaycastHit hit{};
    (void)castRay(query, start, from, to, filter, hit, nullptr, nullptr, 0);
    return hit.pathCost;
}

// Refreshes the corners and straightens the corridor toward the farthest one a ray shows to be cheaper.
void UpdateCorners(dtSimAgent& agent, const dtNavMeshQuery& query, const dtQueryFilter& filter)
{
    dtResult status = 0;
    RefreshCorners(agent, query, &status);
    dtCorridor& corridor = agent.corridor;
    if (agent.cornerCount == 0)
        return;
    if (agent.cornerCount == 1)
    {
        // A lone corner from a partial result is not used for straightening; the corridor loses
        // its valid flag instead.
        if ((status & ResultPartial) != 0)
            corridor.flags &= static_cast<uint8_t>(~kCorridorValid);
        else if (dtDistSqr2D(corridor.position, agent.cornerPoints) >= kMinCornerDistSqr)
            corridor.OptimizeVisibility(agent.cornerPoints, query, filter);
        return;
    }
    const float* corner1 = &agent.cornerPoints[3];
    if (dtDistSqr2D(corridor.position, corner1) < kMinCornerDistSqr)
        return;
    const float direct = RayCost(query, corridor.FirstPoly(), corridor.position, corner1, filter);
    if (direct < 1.0f)
        return;
    // Compares two ways to the second corner: one ray straight there, or one to the first corner
    // and another on from it, starting in the polygon reported for that corner. A direct cost of 6
    // against 3.5 + 3.5 straightens the corridor; equal costs leave it alone.
    const float viaCorner = RayCost(query, corridor.FirstPoly(), corridor.position, agent.cornerPoints, filter) +
                            RayCost(query, agent.cornerRefs[0], agent.cornerPoints, corner1, filter);
    // The corners are not found again here. Steer still uses those from before the straightening,
    // and CrowdCorridorMoveJob finds new ones later.
    if (direct < viaCorner)
        corridor.OptimizeVisibility(corner1, query, filter);
}

// Heads for the first corner, or for the corridor's target when there are no corners, at a speed
// that stopping and braking may lower, and then lets nearby agents bend the result. It relies on
// UpdateCorners having refreshed remainingDistance, and on the caller having cleared
// kAgentBrakingOrArrived, since it only sets that flag.
void Steer(dtSimAgent& agent, const dtCrowdJobData& job)
{
    const dtCrowdView& view = job.view;
    const float dt = job.dt;
    dtCorridor& corridor = agent.corridor;
    float direction[3] = {0.0f, 0.0f, 0.0f};
    if (agent.cornerCount > 0)
    {
        direction[0] = agent.cornerPoints[0] - agent.position[0];
        direction[2] = agent.cornerPoints[2] - agent.position[2];
    }
    else if (corridor.count > 0)
    {
        direction[0] = corridor.target[0] - agent.position[0];
        direction[2] = corridor.target[2] - agent.position[2];
    }
    const float directionLength = PlanarLength(direction);
    // An agent exactly on its corner keeps a zero direction instead of dividing by 0.
    if (directionLength > 0.0f)
    {
        direction[0] /= directionLength;
        direction[2] /= directionLength;
    }

    const dtAgentParams& params = agent.params;
    float speed = (agent.flags & kAgentHalted) != 0 ? 0.0f : params.maxSpeed;
    agent.desiredSpeed = speed;
    // This only takes away the desired speed. Without kAgentBrakingOrArrived, integration still
    // slows the agent by no more than maxAcceleration. An infinite remainingDistance fails the
    // test, so an agent whose path end is not among its corners keeps going.
    if (agent.remainingDistance < params.stoppingDistance && (agent.cornerCount > 0 || corridor.count >= 2))
        speed = agent.desiredSpeed = 0.0f;

    if ((params.updateFlags & kAgentAutoBraking) != 0)
    {
        const float r2 = 2.0f * params.radius;
        const float u = DistanceToGoal(agent, r2);
        const float v = std::sqrt(agent.velocity[0] * agent.velocity[0] + agent.velocity[1] * agent.velocity[1] +
                                  agent.velocity[2] * agent.velocity[2]);
        const float step = dt * v;
        // Arrival: the coming step would reach the goal. The second half looks further when a fast
        // agent covers more than r2 in one step. With radius 0.5 and dt 0.05, v 3 makes a step of
        // 0.15, so a goal 0.1 away is reached now. At v 30 the step is 1.5, and a goal 1.2 away,
        // outside r2, is caught by the second half.
        if ((u < r2 && u < step + 0.0001f) || (r2 < step && DistanceToGoal(agent, step) < step))
        {
            speed = agent.desiredSpeed = 0.0f;
            dtCopy(corridor.position, corridor.target);
            if (corridor.count > 0)
            {
                // The corridor shrinks to its last polygon along with the jump to the target, so
                // that its first polygon still belongs to its position.
                corridor.path[0] = corridor.path[corridor.count - 1];
                corridor.count = 1;
            }
            dtCopy(agent.position, corridor.target);
            agent.velocity[0] = agent.velocity[1] = agent.velocity[2] = 0.0f;
            ResetBoundary(agent.boundary);
            agent.flags |= kAgentBrakingOrArrived;
        }
        else if (u < r2 && u * params.maxSpeed < r2 * v)
        {
            // Here the goal is closer, as a share of r2, than v is as a share of maxSpeed. v * v /
            // (2 * u) is the constant deceleration that stops within u: v 2 and u 0.5 give 4, so
            // with dt 0.05 the speed becomes 1.8. The arrival test has already taken any u up to
            // the step length, so u is above zero and at least half of v is left.
            speed = agent.desiredSpeed = v - dt * v * v / (2.0f * u);
            ResetBoundary(agent.boundary);
            agent.flags |= kAgentBrakingOrArrived;
        }
    }
    agent.desiredVelocity[0] = direction[0] * speed;
    agent.desiredVelocity[1] = 0.0f;
    agent.desiredVelocity[2] = direction[2] * speed;

    // Neighbours' positions come from the copies taken before the phase: other batches may be moving them.
    const float range = kSeparationRange * params.radius;
    float pushX = 0.0f, pushZ = 0.0f, count = 0.0f;
    for (int n = 0; n < agent.neighbourCount; ++n)
    {
        const int32_t id = agent.neighbours[n].id;
        // Ids from activeAgentCount upward are obstacles. They take no part in separation;
        // ResolveCollisions deals with them.
        if (id >= view.activeAgentCount)
            continue;
        const int32_t other = view.activeAgents[id];
        const float* otherPosition = &job.positions[other * 3];
        const float dx = agent.position[0] - otherPosition[0];
        const float dz = agent.position[2] - otherPosition[2];
        const float distSqr = dx * dx + dz * dz;
        const float d = std::sqrt(distSqr);
        // Also keeps d away from zero for the division below. Agents on the same point are parted
        // by ResolveCollisions.
        if (distSqr < 0.00001f || d > range)
            continue;
        const uint8_t mine = params.priority;
        const uint8_t theirs = view.agents[other].params.priority;
        // A more important neighbour pushes twice as hard as an equal. A less important one does
        // not push, yet still counts in the average.
        const float f = theirs > mine ? 2.0f : theirs == mine ? 1.0f : 0.0f;
        const float ratio = d / range;
        // The division by d turns (dx, dz) into a unit vector, so the rest is the strength of the
        // push, fading to 0 at range. An equal at half the range gives (1 - 0.25) * 0.7 = 0.525.
        const float weight = (1.0f - ratio * ratio) * kSeparationWeight * f / d;
        pushX += weight * dx;
        pushZ += weight * dz;
        count += 1.0f;
    }
    // Averaged, so many neighbours together push no harder than the strongest of them.
    if (count > 0.0001f)
    {
        agent.desiredVelocity[0] += pushX / count;
        agent.desiredVelocity[2] += pushZ / count;
        const float lengthSqr =
            agent.desiredVelocity[0] * agent.desiredVelocity[0] + agent.desiredVelocity[2] * agent.desiredVelocity[2];
        // With speed 0 the scale is 0 too, so separation cannot stir an agent that is halted, has
        // arrived or is within its stopping distance.
        if (lengthSqr > speed * speed)
        {
            const float scale = speed * speed / lengthSqr;
            agent.desiredVelocity[0] *= scale;
            agent.desiredVelocity[2] *= scale;
        }
    }
}
} // namespace

void StandOnGround(const HeightMeshQuery& height, float* point)
{
    Vector3f position(point);
    // Only the height is written; where no ground is found the point stays as it was.
    if (height.GetGroundHeight(position))
        point[1] = position.y;
}

// Goes through the batch twice, corners first and steering second. Agents that are not walking get
// a desired velocity of zero, so one waiting at a link stops asking to move.
void CrowdSteeringJob(void* data, unsigned batchIndex)
{
    const dtCrowdJobData& job = *static_cast<const dtCrowdJobData*>(data);
    const dtCrowdBatch& batch = job.batches[batchIndex];
    const dtNavMeshQuery& query = *job.queries[batchIndex];
    for (int32_t k = 0; k < batch.count; ++k)
    {
        const int32_t slot = batch.first[k];
        dtSimAgent& agent = batch.agents[slot];
        if (agent.state == kAgentWalking)
            UpdateCorners(agent, query, job.view.filters[slot]);
    }
    for (int32_t k = 0; k < batch.count; ++k)
    {
        const int32_t slot = batch.first[k];
        dtSimAgent& agent = batch.agents[slot];
        // The flag describes a single update, so it is cleared whatever the state. If it stayed
        // set, integration would go on letting the agent drop speed without a limit.
        agent.flags &= static_cast<uint8_t>(~kAgentBrakingOrArrived);
        if (agent.state == kAgentWalking)
        {
            Steer(agent, job);
            continue;
        }
        agent.desiredSpeed = 0.0f;
        agent.desiredVelocity[0] = agent.desiredVelocity[1] = agent.desiredVelocity[2] = 0.0f;
    }
}

void CrowdIntegrationJob(void* data, unsigned batchIndex)
{
    const dtCrowdJobData& job = *static_cast<const dtCrowdJobData*>(data);
    const dtCrowdBatch& batch = job.batches[batchIndex];
    const float dt = job.dt;
    for (int32_t k = 0; k < batch.count; ++k)
    {
        dtSimAgent& agent = batch.agents[batch.first[k]];
        // Stored before the link check, so agents on a link get their achieved velocity measured
        // as well.
        dtCopy(agent.actualVelocity, agent.position);
        if (agent.state == kAgentOnLink)
            continue;
        // The move uses the velocity held before this update; the change made below reaches the
        // position one integration later.
        for (int i = 0; i < 3; ++i)
            agent.position[i] += dt * agent.velocity[i];
        const float maxDelta = dt * agent.params.maxAcceleration;
        if ((agent.flags & kAgentBrakingOrArrived) != 0)
        {
            const float* desired = agent.desiredVelocity;
            const float* velocity = agent.velocity;
            const float desiredSqr = desired[0] * desired[0] + desired[1] * desired[1] + desired[2] * desired[2];
            const float velocitySqr = velocity[0] * velocity[0] + velocity[1] * velocity[1] + velocity[2] * velocity[2];
            // When braking, a lower speed is taken at once, past maxAcceleration, because Steer
            // chose it to stop at the goal. Gaining speed stays limited.
            if (desiredSqr > velocitySqr)
                Approach(agent.velocity, agent.desiredVelocity, maxDelta);
            else
                dtCopy(agent.velocity, agent.desiredVelocity);
            // Both follow the velocity really taken, so neither keeps a speed the agent did not
            // reach.
            dtCopy(agent.desiredVelocity, agent.velocity);
            dtCopy(agent.newVelocity, agent.velocity);
        }
        else
            Approach(agent.velocity, agent.newVelocity, maxDelta);
    }
}

void CrowdCorridorMoveJob(void* data, unsigned batchIndex)
{
    const dtCrowdJobData& job = *static_cast<const dtCrowdJobData*>(data);
    const dtCrowdBatch& batch = job.batches[batchIndex];
    dtNavMeshQuery& query = *job.queries[batchIndex];
    for (int32_t k = 0; k < batch.count; ++k)
    {
        const int32_t slot = batch.first[k];
        dtSimAgent& agent = batch.agents[slot];
        if (agent.state == kAgentOnLink)
        {
            // An agent on a link has no corners to measure through, so the distance is marked as
            // not measurable.
            agent.remainingDistance = std::numeric_limits<float>::infinity();
            continue;
        }
        dtCorridor& corridor = agent.corridor;
        // The corridor follows the integrated position, and its own position is then copied back,
        // so that agent and corridor agree on one point before the corners are found.
        corridor.MovePosition(agent.position, query, job.view.filters[slot]);
        dtCopy(agent.position, corridor.position);
        // An agent that is not placed keeps no route: its corridor starts over from its first
        // polygon and its own position.
        if (agent.state == kAgentNotPlaced)
            corridor.Reset(corridor.FirstPoly(), agent.position);
        RefreshCorners(agent, query);
    }
    const HeightMeshQuery* height = job.view.heightQuery;
    if (height == nullptr || height->GetDataCount() == 0)
        return;
    // Heights come after the corners and change agent.position alone, leaving corridor.position as
    // the corridor set it. Agents on a link keep the height of their crossing.
    for (int32_t k = 0; k < batch.count; ++k)
    {
        dtSimAgent& agent = batch.agents[batch.first[k]];
        if (agent.state != kAgentOnLink)
            StandOnGround(*height, agent.position);
    }
}

void CrowdActualVelocityJob(void* data, unsigned batchIndex)
{
    const dtCrowdJobData& job = *static_cast<const dtCrowdJobData*>(data);
    const dtCrowdBatch& batch = job.batches[batchIndex];
    for (int32_t k = 0; k < batch.count; ++k)
    {
        dtSimAgent& agent = batch.agents[batch.first[k]];
        // actualVelocity still holds the position from before integration: from 1.0 to 1.1 with dt
        // 0.05 gives 2. A second run would take that 2 for a position.
        for (int i = 0; i < 3; ++i)
            agent.actualVelocity[i] = (agent.position[i] - agent.actualVelocity[i]) / job.dt;
    }
}

// Pushes agents apart and out of obstacles, in the plane only. A pass computes every displacement
// from the positions it started with and applies them afterwards, so the order of the active list
// does not change the result. An agent on a link is not moved here, but can still push its
// neighbours.
void dtCrowdSimulation::ResolveCollisions()
{
    for (int pass = 0; pass < kCollisionPasses; ++pass)
    {
        for (int32_t i = 0; i < activeAgentCount; ++i)
        {
            const int32_t slot = activeAgents[i];
            dtSimAgent& agent = agents[slot];
            if (agent.state == kAgentOnLink)
                continue;
            float* push = agent.displacement;
            push[0] = push[1] = push[2] = 0.0f;
            float count = 0.0f;
            for (int n = 0; n < agent.neighbourCount; ++n)
            {
                const int32_t id = agent.neighbours[n].id;
                if (id < activeAgentCount)
                {
                    const int32_t otherSlot = activeAgents[id];
                    const dtSimAgent& other = agents[otherSlot];
                    const float dx = agent.position[0] - other.position[0];
                    const float dz = agent.position[2] - other.position[2];
                    const float d = std::sqrt(dx * dx + dz * dz);
                    const float reach = agent.params.radius + other.params.radius;
                    if (d > reach)
                        continue;
                    if (d < 0.0001f)
                    {
                        // On top of each other: step sideways across the own desired velocity, each its own way.
                        const float side = slot <= otherSlot ? 0.01f : -0.01f;
                        // With a desired velocity of 3 along +x and nothing else touching, the
                        // lower slot moves by -0.03 in z and the other by +0.03, so the next pass
                        // finds them 0.06 apart and pushes the usual way. Without a desired
                        // velocity the step is zero.
                        push[0] += side * agent.desiredVelocity[2];
                        push[2] -= side * agent.desiredVelocity[0];
                    }
                    else
                    {
                        // The less important agent takes the whole push and equals take half each.
                        // Two equals of radius 0.5 at distance 0.8 overlap by 0.2, so each moves
                        // 0.2 * 0.5 * 0.7 = 0.07 in this pass.
                        const float f = agent.params.priority < other.params.priority    ? 1.0f
                                        : agent.params.priority == other.params.priority ? 0.5f
                                                                                         : 0.0f;
                        const float scale = (reach - d) * f * kCollisionWeight / d;
                        push[0] += dx * scale;
                        push[2] += dz * scale;
                    }
                    count += 1.0f;
                    continue;
                }
                // With 10 active agents, id 12 is entry 2 of activeObstacles. The ids therefore
                // hold only as long as the active agent count is the one they were made with.
                const dtSimObstacle& obstacle = obstacles[activeObstacles[id - activeAgentCount]];
                const float bottom = agent.position[1];
                const float top = agent.position[1] + agent.params.height;
                float depth = 0.0f;
                bool touching = false;
                if (obstacle.shape == kObstacleCapsule)
                    touching = CapsulePenetration(depth, obstacle.position, obstacle.size, obstacle.axisY,
                                                  agent.position, agent.params.radius, bottom, top);
                else if (obstacle.shape == kObstacleBox)
                {
                    // Eight corners of three floats.
                    float corners[24];
                    orientedBoxCorners(obstacle.position, obstacle.size, obstacle.axisX, obstacle.axisY, obstacle.axisZ,
                                       corners);
                    touching = BoxPenetration(depth, corners, agent.position, agent.params.radius, bottom, top);
                }
                if (!touching)
                    continue;
                const float dx = agent.position[0] - obstacle.position[0];
                const float dz = agent.position[2] - obstacle.position[2];
                const float d = std::sqrt(dx * dx + dz * dz);
                // The push leads away from the obstacle's center and the agent takes all of it, as
                // obstacles do not give way. On the center itself there is no such direction, so
                // +x is used.
                if (d > 0.0001f)
                {
                    push[0] += dx / d * depth * kCollisionWeight;
                    push[2] += dz / d * depth * kCollisionWeight;
                }
                else
                    push[0] += depth * kCollisionWeight;
                count += 1.0f;
            }
            if (count > 0.0001f)
            {
                // The average rather than the sum: two contacts on the same side move the agent no
                // further than the stronger one would.
                push[0] /= count;
                push[2] /= count;
            }
        }
        for (int32_t i = 0; i < activeAgentCount; ++i)
        {
            dtSimAgent& agent = agents[activeAgents[i]];
            if (agent.state == kAgentOnLink)
                continue;
            for (int c = 0; c < 3; ++c)
                agent.position[c] += agent.displacement[c];
        }
    }
}

// Moves agents between three states. One close to a link corner becomes waiting, then goes on the
// link if it is free and the corridor can be moved over it. One that is waiting but no longer
// close to such a corner walks again.
void dtCrowdSimulation::TriggerOffMeshLinks(float dt)
{
    for (int32_t i = 0; i < activeAgentCount; ++i)
    {
        const int32_t slot = activeAgents[i];
        dtSimAgent& agent = agents[slot];
        if (agent.state == kAgentOnLink)
            continue;
        const int last = agent.cornerCount - 1;
        const float reach = kLinkTriggerRange * agent.params.radius;
        const float* velocity = agent.velocity;
        const float stepSqr =
            dt * dt * (velocity[0] * velocity[0] + velocity[1] * velocity[1] + velocity[2] * velocity[2]);
        float distSqr = 0.0f;
        if (last >= 0 && (agent.cornerFlags[last] & kStraightPathOffMesh) != 0)
            distSqr = dtDistSqr2D(agent.position, &agent.cornerPoints[last * 3]);
        // The step length counts as well as the radius, so a fast agent does not run past the link
        // between updates. Radius 0.4 reaches 0.9, while a velocity of 20 with dt 0.05 covers 1.0.
        if (last < 0 || (agent.cornerFlags[last] & kStraightPathOffMesh) == 0 ||
            !(distSqr < reach * reach || distSqr < stepSqr))
        {
            if (agent.state == kAgentWaitingAtLink)
                agent.state = kAgentWalking;
            continue;
        }
        // Set before the link is known to be free. If it is occupied or MoveOverLink fails, the
        // agent stays in this state, and steering gives it no desired velocity.
        agent.state = kAgentWaitingAtLink;
        const dtNavRef link = agent.cornerRefs[last];
        // The search needs linksInUse to be sorted. A link is entered as soon as it is taken, so a
        // later agent in this same loop already finds it occupied; the first in the active list
        // gets it.
        if (std::binary_search(linksInUse, linksInUse + linksInUseCount, link))
            continue;
        dtLinkTraversal& traversal = traversals[slot];
        if (!agent.corridor.MoveOverLink(link, traversal.start, traversal.end, *mainQuery))
        {
            agent.corridor.flags &= static_cast<uint8_t>(~kCorridorValid);
            continue;
        }
        InsertLinkInUse(link);
        dtCopy(traversal.entry, agent.position);
        traversal.link = link;
        traversal.t = 0.0f;
        // Planar length: a link whose ends share x and z gets 0 and is completed the first time
        // its traversal advances.
        traversal.tMax = std::sqrt(dtDistSqr2D(traversal.start, traversal.end));
        agent.state = kAgentOnLink;
        // These corners and neighbours belong to the side being left.
        agent.cornerCount = 0;
        agent.neighbourCount = 0;
    }
}

// Places each crossing agent by its traversal's t: from where it entered to the link's start, then
// across to the end, then back onto the corridor. Positions are set directly, as integration skips
// agents on a link.
void dtCrowdSimulation::TraverseOffMeshLinks(float dt)
{
    for (int32_t i = 0; i < activeAgentCount; ++i)
    {
        const int32_t slot = activeAgents[i];
        dtSimAgent& agent = agents[slot];
        dtLinkTraversal& traversal = traversals[slot];
        // t stands still for these agents, so a halted one stays where it is on the link.
        if ((agent.flags & kAgentHalted) != 0 || traversal.link == 0 ||
            (agent.params.updateFlags & kAgentAutoTraverseLinks) == 0)
            continue;
        // t is a length, not a time, and grows at twice the agent's top speed.
        traversal.t += 2.0f * agent.params.maxSpeed * dt;
        // Radius 0.5 and tMax 4 give min(1.125, 0.6) = 0.6. At t 0.3 the agent is half way from
        // entry to start, and at t 2.3 it is (2.3 - 0.6) / 3.4 = 0.5 of the way across.
        const float approach = std::min(kLinkTriggerRange * agent.params.radius, kLinkApproachShare * traversal.tMax);
        float direction[3];
        const float t = traversal.t;
        // approach is at most 0.15 of tMax, so the two are equal only when both are 0. Using 1
        // then avoids dividing 0 by 0.
        const float acrossShare = traversal.tMax == approach ? 1.0f : (t - approach) / (traversal.tMax - approach);
        if (t < approach)
        {
            dtLerp(agent.position, traversal.entry, traversal.start, approach == 0.0f ? 1.0f : t / approach);
            for (int c = 0; c < 3; ++c)
                direction[c] = traversal.start[c] - traversal.entry[c];
        }
        else if (t < traversal.tMax)
        {
            dtLerp(agent.position, traversal.start, traversal.end, acrossShare);
            for (int c = 0; c < 3; ++c)
                direction[c] = traversal.end[c] - traversal.start[c];
        }
        else
        {
            // Both ends are copied because they are needed after CompleteLinkTraversal has ended
            // this traversal.
            float end[3];
            dtCopy(end, traversal.end);
            float start[3];
            dtCopy(start, traversal.start);
            CompleteLinkTraversal(slot, false);
            dtLerp(agent.position, start, end, acrossShare);
            // The corridor decides the final landing point, and the direction is then taken from
            // the link's end to that point.
            agent.corridor.MovePosition(agent.position, *mainQuery, filters[slot]);
            dtCopy(agent.position, agent.corridor.position);
            for (int c = 0; c < 3; ++c)
                direction[c] = agent.position[c] - end[c];
        }
        direction[1] = 0.0f;
        const float length = PlanarLength(direction);
        if (length > 0.0f)
        {
            direction[0] /= length;
            direction[2] /= length;
        }
        // The agent comes off the link at its top speed, not at the doubled speed of the crossing.
        // With no planar direction the velocity is zero.
        agent.velocity[0] = agent.newVelocity[0] = direction[0] * agent.params.maxSpeed;
        agent.velocity[1] = agent.newVelocity[1] = 0.0f;
        agent.velocity[2] = agent.newVelocity[2] = direction[2] * agent.params.maxSpeed;
    }
}
