/*
 * Keeps agents' corridors walkable and turns destinations into paths. CrowdPathValidationJob tests
 * the near polygons of a corridor, leads it round a blocked stretch or resets the agent, and
 * raises kAgentReplan where a new plan is due; ReplanAgents answers that flag by submitting the
 * stored destination again. Requests wait in requestList, and ProcessRequests hands them one at a
 * time to the single queue, with currentRequest as the number of the running search. An agent's
 * targetState is 1 while it waits, 2 while its search runs, and 0 again once FetchPath has run or
 * the request was dropped.
 */
#include "Runtime/Navigation/Crowd/dtCrowdPlanning.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "Runtime/Navigation/Crowd/dtCrowd.h"
#include "Runtime/Navigation/Crowd/dtNeighbours.h"
#include "Runtime/Navigation/Mesh/dtNavGeometry.h"
#include "Runtime/Navigation/Mesh/dtNavMemory.h"

namespace
{
constexpr int kValidatedPolys = 8;
constexpr int kRepairLookAhead = 20;
constexpr int kRepairIterations = 128;
constexpr int kRepairMaxPath = 128;
constexpr int kAutoRepathShortPath = 7;
constexpr float kTopologyInterval = 0.5f;

bool Passable(const dtNavMesh& mesh, const dtQueryFilter& filter, dtNavRef ref)
{
    return passable(filter, polyFlags(mesh, ref));
}

// The agent stands where it is, without a request, and asks for its destination again.
void ResetAgent(dtSimAgent& agent, const dtNavMesh& mesh)
{
    agent.corridor.changeStamp = mesh.changeCount;
    ResetBoundary(agent.boundary);
    agent.cornerCount = 0;
    agent.neighbourCount = 0;
    // The slot stays in requestList although its flag is cleared, since this runs inside a batch
    // job and the list is shared by the agents. SubmitMoveRequest finds the old entry again, and
    // ProcessRequests drops it if it was not resubmitted.
    agent.flags = static_cast<uint8_t>((agent.flags & ~kAgentInRequestList) | kAgentReplan);
    agent.targetRef = 0;
    agent.targetState = 0;
    agent.state = kAgentNotPlaced;
    agent.remainingDistance = -1.0f;
    agent.desiredVelocity[0] = agent.desiredVelocity[1] = agent.desiredVelocity[2] = 0.0f;
}

// Searches round the first blocked polygon (index blocked) to end at path[resume], or at endRef beyond the path.
// False when no full path of at most 128 polygons was found within 128 iterations.
bool RepairPath(dtSimAgent& agent, dtNavMeshQuery& query, const dtQueryFilter& filter, dtNavRef first,
                const float* start, int blocked, int resume, dtNavRef endRef, const float* endPos)
{
    dtCorridor& corridor = agent.corridor;
    const dtNavRef* path = corridor.path;
    const int n = corridor.count;
    // The last polygon kept in front of the blockage. With blocked at 0 or 1 it is 0, and the
    // search starts from first, which may be a replacement for path[0].
    const int s = std::max(blocked - 1, 0);
    dtNavRef startRef = first;
    float startPos[3];
    dtCopy(startPos, start);
    if (s > 0)
    {
        startRef = path[s];
        if (dtFailed(nearestPointInPoly(query, startRef, agent.position, startPos)))
            return false;
    }
    int iterations = 0;
    int found = 0;
    dtResult status = beginPathSearch(query, startRef, endRef, startPos, endPos, filter);
    if (dtInProgress(status))
        status = stepPathSearch(query, kRepairIterations, &iterations);
    if (!dtFailed(status))
        status = finishPathSearch(query, &found);
    if (dtFailed(status) || (status & ResultPartial) != 0 || dtInProgress(status))
        return false;
    dtNavRef bypass[kRepairMaxPath];
    if (dtFailed(copyPath(query, bypass, &found, kRepairMaxPath)) || found <= 0)
        return false;

    // The new path is first, then path[1] to path[s], the bypass without its start, and what
    // followed path[resume]. With n = 30, blocked = 3 and resume = 6, s is 2 and tail is 23; a
    // bypass of 7 polygons gives 1 + 2 + 6 + 23 = 32. The bypass then fills indexes 3 to 8 and the
    // tail starts at s + found = 9.
    const int tail = n - 1 - resume;
    const int total = 1 + s + (found - 1) + tail;
    auto* repaired = static_cast<dtNavRef*>(navTempAlloc(static_cast<size_t>(total) * sizeof(dtNavRef)));
    if (repaired == nullptr)
        return false;
    repaired[0] = first;
    std::copy(path + 1, path + 1 + s, repaired + 1);
    std::copy(bypass + 1, bypass + found, repaired + 1 + s);
    std::copy(path + resume + 1, path + n, repaired + s + found);
    if ((agent.params.updateFlags & kAgentAutoRepath) != 0 && total <= kAutoRepathShortPath &&
        repaired[total - 1] != path[n - 1])
        agent.flags |= kAgentReplan;
    // A path that cannot get its array leaves the old one; the next validation looks at it again.
    (void)corridor.SetPath(endPos, repaired, total, (corridor.flags & kCorridorPartial) != 0, query);
    navTempFree(repaired);
    return true;
}

// Settles the agent's first polygon, then looks for a blocked one near the start, and repairs,
// waits or resets. Waiting is allowed only from index 2 on, so that the polygon after the agent's
// own is still passable.
void ValidateAgentPath(dtSimAgent& agent, dtNavMeshQuery& query, const dtQueryFilter& filter, const float* halfExtents)
{
    dtCorridor& corridor = agent.corridor;
    const dtNavMesh& mesh = *query.mesh;
    float start[3];
    dtCopy(start, agent.position);
    dtNavRef first = corridor.FirstPoly();
    if (!Passable(mesh, filter, first))
    {
        float point[3];
        dtNavRef ref = 0;
        (void)findNearestPoly(query, agent.position, halfExtents, filter, &ref, point);
        if (ref == 0)
        {
            corridor.Reset(0, start);
            ResetAgent(agent, mesh);
            return;
        }
        // A corridor that began with the impassable polygon still holds it, so the scan below
        // finds blocked = 0 and the repair begins at first.
        first = ref;
        dtCopy(start, point);
        dtCopy(agent.position, point);
    }
    if (agent.state == kAgentNotPlaced)
    {
        corridor.Reset(first, start);
        return;
    }
    const int n = corridor.count;
    int blocked = -1;
    for (int i = 0; i < std::min(n, kValidatedPolys); ++i)
    {
        if (!Passable(mesh, filter, corridor.path[i]))
        {
            blocked = i;
            break;
        }
    }
    if (blocked < 0)
        return;

    int resume = -1;
    // Looks at most 20 polygons past the blocked one: with blocked = 5 and n = 30, indexes 6 to
    // 25. If none passes, 5 + 21 = 26 is still below 30, so the far side of the stretch is
    // unknown.
    const int lookEnd = std::min(blocked + kRepairLookAhead + 1, n);
    for (int i = blocked + 1; i < lookEnd; ++i)
    {
        if (Passable(mesh, filter, corridor.path[i]))
        {
            resume = i;
            break;
        }
    }
    dtNavRef endRef = 0;
    float endPos[3];
    if (resume >= 0)
    {
        endRef = corridor.path[resume];
        dtCopy(endPos, corridor.target);
    }
    else if (blocked + kRepairLookAhead + 1 < n)
    {
        // The blocked stretch lies ahead; it is looked at again once the agent comes near it.
        if (blocked >= 2)
            return;
    }
    else
    {
        (void)findNearestPoly(query, corridor.target, halfExtents, filter, &endRef, endPos);
        // The rest of the path is blocked, so the repair aims at a passable polygon near the
        // target. Setting resume to the last index leaves a tail of 0, and endRef takes the place
        // of the old end.
        if (endRef != 0)
            resume = n - 1;
        else if (blocked >= 2)
            return;
    }
    if (resume >= 0 && RepairPath(agent, query, filter, first, start, blocked, resume, endRef, endPos))
        return;
    corridor.Reset(first, start);
    ResetAgent(agent, mesh);
}
} // namespace

void CrowdPathValidationJob(void* data, unsigned batchIndex)
{
    const dtCrowdJobData& job = *static_cast<const dtCrowdJobData*>(data);
    const dtCrowdBatch& batch = job.batches[batchIndex];
    // Each batch has a query of its own, because a path search keeps its state in the query
    // between the calls in RepairPath.
    dtNavMeshQuery& query = *job.queries[batchIndex];
    const dtNavMesh& mesh = *query.mesh;
    const float* halfExtents = job.crowd->halfExtents;
    for (int32_t k = 0; k < batch.count; ++k)
    {
        const int32_t slot = batch.first[k];
        dtSimAgent& agent = batch.agents[slot];
        if (agent.state != kAgentOnLink)
            ValidateAgentPath(agent, query, job.view.filters[slot], halfExtents);
    }
    for (int32_t k = 0; k < batch.count; ++k)
    {
        dtSimAgent& agent = batch.agents[batch.first[k]];
        if (agent.state == kAgentOnLink || (agent.flags & kAgentHasDestination) == 0 ||
            (agent.params.updateFlags & kAgentAutoRepath) == 0)
            continue;
        const dtCorridor& corridor = agent.corridor;
        const float r = agent.params.radius;
        // The agent has come within its radius of the end of a path that stops short of its goal.
        // Another search is asked for only when the stamp is 0 or differs from the mesh's; without
        // that test an agent waiting there would replan in every update.
        const bool nearPartialEnd = (corridor.flags & kCorridorPartial) != 0 &&
                                    (corridor.changeStamp == 0 || corridor.changeStamp != mesh.changeCount) &&
                                    agent.cornerCount > 0 && (agent.cornerFlags[0] & kStraightPathEnd) != 0 &&
                                    dtDistSqr2D(agent.cornerPoints, agent.position) < r * r;
        if (!corridor.IsValid() || nearPartialEnd)
            agent.flags |= kAgentReplan;
    }
}

bool dtCrowdSimulation::RequestMoveTarget(int32_t slot, const float* destination)
{
    dtSimAgent& agent = agents[slot];
    float asked[3];
    dtCopy(asked, destination);
    // Stored before the lookup, so a destination that is off every polygon is still on record when
    // the agent replans later.
    dtCopy(agent.requestedDestination, asked);
    agent.flags |= kAgentHasDestination;
    dtNavRef ref = 0;
    float point[3];
    (void)findNearestPoly(*mainQuery, asked, halfExtents, filters[slot], &ref, point);
    if (ref == 0)
    {
        agent.targetRef = 0;
        return false;
    }
    SubmitMoveRequest(slot, ref, point);
    if (agent.state != kAgentOnLink)
        agent.state = kAgentWalking;
    return true;
}

void dtCrowdSimulation::RemoveRequestEntry(int32_t slot)
{
    int32_t* end = requestList + requestCount;
    int32_t* entry = std::find(requestList, end, slot);
    if (entry == end)
        return;
    std::memmove(entry, entry + 1, static_cast<size_t>(end - entry - 1) * sizeof(int32_t));
    --requestCount;
}

// What happens depends on targetState. A running search for another polygon is cancelled and the
// agent goes to the back of the list; a waiting entry keeps its place; an idle agent first tries
// to shift the end of its current path, which needs no search.
void dtCrowdSimulation::SubmitMoveRequest(int32_t slot, dtNavRef ref, const float* point)
{
    dtSimAgent& agent = agents[slot];
    if (agent.targetState == 2)
    {
        if (ref == agent.targetRef)
            return;
        queue.Clear();
        currentRequest = 0;
        RemoveRequestEntry(slot);
    }
    else if (agent.targetState == 1)
    {
        // Only the reference changes here, because ProcessRequests looks up requestedDestination
        // afresh when the entry's turn comes.
        agent.targetRef = ref;
        return;
    }
    else if (agent.corridor.AdjustTarget(ref, point))
    {
        // A negative distance means unknown and makes GetRemainingDistance measure again.
        agent.remainingDistance = -1.0f;
        return;
    }
    // A reset by the path validation leaves the slot listed; it keeps one entry, and the queue serves only
    // the first, so a search still running for it is dropped.
    int32_t* end = requestList + requestCount;
    int32_t* entry = std::find(requestList, end, slot);
    if (entry == end)
        requestList[requestCount++] = slot;
    else if (entry == requestList && currentRequest != 0)
    {
        queue.Clear();
        currentRequest = 0;
    }
    agent.targetRef = ref;
    agent.targetState = 1;
    agent.flags |= kAgentInRequestList;
    dtCopy(agent.targetPosition, point);
}

void dtCrowdSimulation::InvalidateAgentPaths(int32_t slot)
{
    dtSimAgent& agent = agents[slot];
    if (agent.cornerCount > 0 || agent.corridor.count > 1 || (agent.corridor.flags & kCorridorPartial) != 0)
        agent.corridor.changeStamp = 0;
    if (agent.targetState == 2 && queue.requestNumber == currentRequest && dtInProgress(queue.status))
        queue.changeStamp = 0;
}

float dtCrowdSimulation::GetRemainingDistance(int32_t handle) const
{
    const dtSimAgent& agent = agents[handle];
    if (agent.remainingDistance >= 0.0f)
        return agent.remainingDistance;
    if (agent.state == kAgentOnLink)
        return std::numeric_limits<float>::infinity();
    float points[kMaxCorners * 3];
    uint8_t flags[kMaxCorners];
    dtNavRef refs[kMaxCorners];
    int count = 0;
    (void)agent.corridor.FindCorners(points, flags, refs, &count, kMaxCorners, *mainQuery);
    return CornerPathLength(agent.position, count, flags, points, agent.corridor);
}

void dtCrowdSimulation::ReplanAgents()
{
    for (int32_t i = 0; i < activeAgentCount; ++i)
    {
        const int32_t slot = activeAgents[i];
        dtSimAgent& agent = agents[slot];
        if ((agent.flags & kAgentReplan) == 0)
            continue;
        (void)RequestMoveTarget(slot, agent.requestedDestination);
        // Cleared even when the request was refused, so a destination off the mesh is not tried
        // again in each update; a new attempt needs the flag raised again.
        agent.flags &= static_cast<uint8_t>(~kAgentReplan);
    }
}

void dtCrowdSimulation::ProcessRequests()
{
    int budget = pathIterationBudget;
    int32_t i = 0;
    while (i < requestCount)
    {
        const int32_t slot = requestList[i];
        dtSimAgent& agent = agents[slot];
        dtCorridor& corridor = agent.corridor;
        if (!agent.IsActive() || (agent.flags & kAgentInRequestList) == 0)
        {
            if (agent.targetState == 2)
            {
                queue.Clear();
                currentRequest = 0;
            }
            agent.targetState = 0;
        }
        if (agent.targetState == 1)
        {
            dtNavRef ref = 0;
            float point[3];
            (void)findNearestPoly(*mainQuery, agent.requestedDestination, halfExtents, filters[slot], &ref, point);
            agent.targetRef = ref;
            agent.targetState = 0;
            // An agent off every polygon asks for nothing: taking the current number would hand it another
            // agent's path.
            const dtNavRef first = corridor.FirstPoly();
            if (ref != 0 && first != 0)
            {
                currentRequest = queue.Request(first, ref, corridor.position, point, filters[slot]);
                if (currentRequest != 0)
                {
                    agent.targetState = 2;
                    // While the search runs the corridor is cut to the polygon the search starts
                    // from, which lets FetchPath join the result at the corridor's last polygon.
                    // The position is copied because SetPath works on the corridor it belongs to.
                    float here[3];
                    dtCopy(here, corridor.position);
                    (void)corridor.SetPath(here, &first, 1, false, *mainQuery);
                }
            }
        }
        if (agent.targetState == 2)
        {
            budget -= queue.Update(budget);
            if (currentRequest != queue.requestNumber || (queue.status & ResultFailure) != 0)
            {
                // An invalid corridor makes the next CrowdPathValidationJob raise kAgentReplan,
                // provided the agent has a destination, repaths by itself and is not on a link, so
                // a failed search is tried again.
                corridor.flags &= static_cast<uint8_t>(~kCorridorValid);
                agent.targetState = 0;
            }
            else if ((queue.status & ResultSuccess) != 0)
            {
                FetchPath(slot);
                agent.targetState = 0;
            }
        }
        if (agent.targetState == 0)
        {
            agent.flags &= static_cast<uint8_t>(~kAgentInRequestList);
            queue.Clear();
            currentRequest = 0;
            // The next entry slides to index i, so i stays as it is and the next turn of the loop
            // serves that entry with the budget left.
            std::memmove(requestList + i, requestList + i + 1,
                         static_cast<size_t>(requestCount - i - 1) * sizeof(int32_t));
            --requestCount;
        }
        else
            ++i;
        // Tested after the work, so a budget of 0 still starts the first request.
        if (budget <= 0)
            break;
    }
}

void dtCrowdSimulation::FetchPath(int32_t slot)
{
    dtSimAgent& agent = agents[slot];
    dtCorridor& corridor = agent.corridor;
    if (pathResultCapacity < queue.pathCount)
    {
        const int32_t grown = (queue.pathCount + 31) / 32 * 32;
        auto* array = static_cast<dtNavRef*>(navRealloc(pathResult, static_cast<size_t>(grown) * sizeof(dtNavRef)));
        if (array != nullptr)
        {
            pathResult = array;
            pathResultCapacity = grown;
        }
    }
    const dtResult status = queue.status;
    int m = 0;
    float endPos[3];
    uint32_t stamp = 0;
    const dtResult fetched = queue.Fetch(currentRequest, pathResult, &m, endPos, &stamp, pathResultCapacity);
    corridor.changeStamp = dtFailed(fetched) ? 0 : stamp;
    const int n = corridor.count;
    // A result from where the agent no longer stands is dropped.
    if (dtFailed(fetched) || m <= 0 || n <= 0 || corridor.path[n - 1] != pathResult[0])
        return;
    if (n >= 2)
    {
        // Makes room for the polygons before the join: with a capacity of 32 and n = 3, at most 30
        // result polygons are kept, and the path may then end short of the target.
        m = std::min(m, pathResultCapacity - (n - 1));
        if (m <= 0)
            return;
        // The result starts on the corridor's last polygon, so the two share one. Corridor A B C
        // and result C D E become A B C D E, with m going from 3 to 5. The result is shifted
        // first, by memmove since the ranges can overlap, then the front is filled in.
        std::memmove(pathResult + n - 1, pathResult, static_cast<size_t>(m) * sizeof(dtNavRef));
        std::copy(corridor.path, corridor.path + n - 1, pathResult);
        m += n - 1;
    }
    const bool partial = (status & ResultPartial) != 0;
    if (pathResult[m - 1] == agent.targetRef)
    {
        (void)corridor.SetPath(endPos, pathResult, m, partial, *mainQuery);
        return;
    }
    float nearest[3];
    if (!dtFailed(nearestPointInPoly(*mainQuery, pathResult[m - 1], endPos, nearest)))
        (void)corridor.SetPath(nearest, pathResult, m, partial, *mainQuery);
}

void dtCrowdSimulation::OptimizeTopologies(float dt)
{
    // At most one corridor is optimised per call, the one with the longest wait above 0.5 s. The
    // comparison is strict, so equal timers go to the earlier agent in activeAgents, and a timer
    // grows only while its agent walks a path of more than 2 polygons.
    int32_t best = -1;
    float bestTimer = kTopologyInterval;
    for (int32_t i = 0; i < activeAgentCount; ++i)
    {
        dtSimAgent& agent = agents[activeAgents[i]];
        if (agent.state != kAgentWalking || agent.corridor.count <= 2)
            continue;
        agent.topologyTimer += dt;
        if (agent.topologyTimer > bestTimer)
        {
            bestTimer = agent.topologyTimer;
            best = activeAgents[i];
        }
    }
    if (best < 0)
        return;
    (void)agents[best].corridor.OptimizeTopology(*mainQuery, filters[best]);
    agents[best].topologyTimer = 0.0f;
}
