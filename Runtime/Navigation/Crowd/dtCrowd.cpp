/*
 * Keeps agents and obstacles in growable slot arrays and advances them once per Update. A handle
 * is a slot index, and unused slots form a free chain through the slots themselves. Init sets up
 * storage and InitNavigation binds a mesh; until both have succeeded, AddAgent refuses agents.
 * Update lists the active slots, splits that list into batches and alternates job phases, each
 * waited for, with main-thread steps that work on the same arrays. Growth may move the arrays, so
 * references and pointers into them last only until the next add that grows.
 */
#include "Runtime/Navigation/Crowd/dtCrowd.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/Navigation/Crowd/dtCrowdMotion.h"
#include "Runtime/Navigation/Crowd/dtCrowdPlanning.h"
#include "Runtime/Navigation/Crowd/dtNeighbours.h"
#include "Runtime/Navigation/Crowd/dtObstacleShapes.h"
#include "Runtime/Navigation/HeightMeshQuery.h"
#include "Runtime/Navigation/Mesh/dtNavGeometry.h"
#include "Runtime/Navigation/Mesh/dtNavMemory.h"

namespace
{
constexpr int32_t kPathResultStep = 32;
constexpr int32_t kAgentCorridorCapacity = 32;
constexpr int32_t kGridItemsPerBody = 8;
constexpr int kMinAgentsPerBatch = 50;

// Resizes to count elements, not bytes. The elements are carried over as raw memory and any new
// ones are left uninitialised, so callers must fill them before use.
template <typename T> bool Grow(T*& array, int32_t count)
{
    // The result goes into a local first: on failure the caller's pointer is untouched and still
    // owns the old block.
    auto* grown = static_cast<T*>(navRealloc(array, static_cast<size_t>(count) * sizeof(T)));
    if (grown == nullptr)
        return false;
    array = grown;
    return true;
}

dtQueryFilter FilterWithMask(const dtQueryFilter& base, uint32_t mask)
{
    dtQueryFilter filter = base;
    filter.includeMask = mask;
    return filter;
}

// Runs every batch of a phase and waits for it; inline when the engine has no job queue.
void RunPhase(JobForEachFunc phase, dtCrowdJobData& job)
{
    if (!HasJobQueue())
    {
        // Inline batches run in index order on the calling thread, with the same job data the
        // workers would get.
        for (int i = 0; i < job.batchCount; ++i)
            phase(&job, static_cast<unsigned>(i));
        return;
    }
    JobFence fence;
    ScheduleJobForEach(fence, phase, &job, job.batchCount, nullptr);
    // The job data lives on the caller's stack and the next phase uses this one's results, so
    // returning before the fence is reached would break both.
    SyncFence(fence);
}
} // namespace

int dtCrowdBatchCount(int workers, int activeAgents)
{
    if (workers <= 0 || workers > 0x7FFFFFFE || activeAgents < 2 * kMinAgentsPerBatch)
        return 1;
    // The smallest limit wins. With 3 workers and 175 agents it is min(16, 16, 3) = 3 batches;
    // with 8 workers and 1000 agents it is min(36, 16, 20) = 16, the size of the batch and query
    // arrays.
    return std::min({4 * (workers + 1), kCrowdMaxBatches, activeAgents / kMinAgentsPerBatch});
}

dtCrowdSimulation::dtCrowdSimulation()
{
    // Zeroed pointers and capacities let Release run on a crowd that was never initialised, as
    // Init and the destructor both do.
    std::memset(static_cast<void*>(this), 0, sizeof(*this));
    predictionTime = 2.0f;
    pathIterationBudget = 100;
}

dtCrowdSimulation::~dtCrowdSimulation()
{
    Release();
}

bool dtCrowdSimulation::Init(int32_t capacity)
{
    // Starting from an empty crowd makes Init repeatable. It also puts every avoidance preset back
    // to the default, so custom presets have to be set after it.
    Release();
    for (dtAvoidanceParams& preset : presets)
        preset = kDefaultAvoidanceParams;
    for (float& cost : defaultFilter.areaCost)
        cost = 1.0f;
    defaultFilter.includeMask = 0xFFFFFFFFu;
    pathResult = static_cast<dtNavRef*>(navAlloc(kPathResultStep * sizeof(dtNavRef)));
    if (pathResult == nullptr)
        return false;
    pathResultCapacity = kPathResultStep;
    // A capacity of zero or less allocates no slots here; the first AddAgent or AddObstacle then
    // grows from 0 to 1 and later ones double.
    if (capacity > 0 && (!GrowAgentsTo(capacity) || !GrowObstaclesTo(capacity)))
        return false;
    return ResizeGrid();
}

bool dtCrowdSimulation::InitNavigation(const dtNavMesh& mesh, const HeightMeshQuery* height, int32_t maxSearchNodes,
                                       float searchExtentScale)
{
    // Every failure below leaves mainQuery null, which is what AddAgent tests before it does
    // anything.
    ReleaseQueries();
    if (!queue.Init(kPathResultStep, maxSearchNodes, mesh))
        return false;
    // The request queue gets the full node count while this query is capped: 2048 requested nodes
    // give 512 here, and 300 stay 300.
    mainQuery = createQuery(mesh, std::min(maxSearchNodes, kCrowdMainQueryNodes));
    if (mainQuery == nullptr)
        return false;
    for (dtNavMeshQuery*& query : batchQueries)
    {
        query = createQuery(mesh, kCrowdBatchQueryNodes);
        if (query == nullptr)
        {
            ReleaseQueries();
            return false;
        }
    }
    // Half sizes of the box AddAgent searches for a polygon around a position. A scale of 2 gives
    // 4, 3 and 4.
    halfExtents[0] = 2.0f * searchExtentScale;
    halfExtents[1] = 1.5f * searchExtentScale;
    halfExtents[2] = 2.0f * searchExtentScale;
    heightQuery = height;
    return true;
}

void dtCrowdSimulation::ReleaseQueries()
{
    queue.Release();
    destroyQuery(mainQuery);
    mainQuery = nullptr;
    for (dtNavMeshQuery*& query : batchQueries)
    {
        destroyQuery(query);
        query = nullptr;
    }
}

void dtCrowdSimulation::Release()
{
    ReleaseQueries();
    // Corridor paths are separate allocations reached through the agent array, so they have to go
    // before the array does. The loop covers free slots too, whose memory was zeroed when they
    // were created.
    for (int32_t i = 0; i < agentCapacity; ++i)
        navFree(agents[i].corridor.path);
    navFree(agents);
    navFree(traversals);
    navFree(filters);
    navFree(requestList);
    navFree(activeAgents);
    navFree(linksInUse);
    navFree(positionCopies);
    navFree(obstacles);
    navFree(activeObstacles);
    navFree(pathResult);
    grid.Release();
    // Clearing pointers and counts together lets Release be called again, and lets Init start over
    // with growth from zero.
    agents = nullptr;
    traversals = nullptr;
    filters = nullptr;
    requestList = nullptr;
    activeAgents = nullptr;
    linksInUse = nullptr;
    positionCopies = nullptr;
    obstacles = nullptr;
    activeObstacles = nullptr;
    pathResult = nullptr;
    agentCapacity = firstFreeAgent = 0;
    obstacleCapacity = firstFreeObstacle = 0;
    activeAgentCount = activeObstacleCount = 0;
    requestCount = linksInUseCount = 0;
    pathResultCapacity = 0;
    currentRequest = 0;
    heightQuery = nullptr;
    lastBatchCount = 0;
}

// Call this only when the free chain is empty, as AddAgent and Init do: the chain head is
// overwritten with the first new slot, so older free slots would be lost. A capacity that is not
// larger counts as failure, since no slot would be gained.
bool dtCrowdSimulation::GrowAgentsTo(int32_t capacity)
{
    if (capacity <= agentCapacity)
        return false;
    // Each array keeps its old contents when a later one fails; the capacity moves only when all grew.
    if (!Grow(agents, capacity) || !Grow(traversals, capacity) || !Grow(filters, capacity) ||
        !Grow(requestList, capacity) || !Grow(activeAgents, capacity) || !Grow(linksInUse, capacity) ||
        !Grow(positionCopies, capacity * 3))
        return false;
    for (int32_t i = agentCapacity; i < capacity; ++i)
    {
        dtSimAgent& agent = agents[i];
        std::memset(static_cast<void*>(&agent), 0, sizeof(agent));
        ResetBoundary(agent.boundary);
        // In a free slot neighbourCount holds the index of the next free slot. Growing from 4 to 8
        // links 4 to 5, 5 to 6, 6 to 7 and 7 to 8, and 8, the new capacity, marks the end of the
        // chain.
        agent.neighbourCount = i + 1;
        std::memset(static_cast<void*>(&traversals[i]), 0, sizeof(dtLinkTraversal));
        filters[i] = defaultFilter;
    }
    firstFreeAgent = agentCapacity;
    agentCapacity = capacity;
    // A grid that cannot grow keeps its items; bodies beyond them are left out of it until the next growth.
    (void)ResizeGrid();
    return true;
}

// Like agent growth, this replaces the chain head and needs an empty free chain, but a capacity
// already reached counts as success.
bool dtCrowdSimulation::GrowObstaclesTo(int32_t capacity)
{
    if (capacity <= obstacleCapacity)
        return true;
    if (!Grow(obstacles, capacity) || !Grow(activeObstacles, capacity))
        return false;
    for (int32_t i = obstacleCapacity; i < capacity; ++i)
    {
        std::memset(static_cast<void*>(&obstacles[i]), 0, sizeof(dtSimObstacle));
        obstacles[i].nextFree = i + 1;
    }
    firstFreeObstacle = obstacleCapacity;
    obstacleCapacity = capacity;
    (void)ResizeGrid();
    return true;
}

bool dtCrowdSimulation::ResizeGrid()
{
    // The sum is taken in 64 bits so that it cannot overflow before the cap applies. For example,
    // 100 agent slots and 20 obstacle slots ask for 960 items.
    const int64_t items = (static_cast<int64_t>(agentCapacity) + obstacleCapacity) * kGridItemsPerBody;
    return grid.Init(static_cast<int32_t>(std::min<int64_t>(items, kGridMaxItems)));
}

void dtCrowdSimulation::SetAvoidanceParams(int index, const dtAvoidanceParams& params)
{
    if (index >= 0 && index < kAvoidancePresets)
        presets[index] = params;
}

// On failure the handle is -1 and no slot is taken: the polygon search, the growth and the
// corridor allocation all come before the chain head moves.
bool dtCrowdSimulation::AddAgent(int32_t& outHandle, const float* position, const dtAgentParams& params)
{
    outHandle = -1;
    if (mainQuery == nullptr)
        return false;
    const dtQueryFilter filter = FilterWithMask(defaultFilter, params.walkableMask);
    dtNavRef ref = 0;
    float point[3];
    (void)findNearestPoly(*mainQuery, position, halfExtents, filter, &ref, point);
    if (ref == 0)
        return false;
    if (heightQuery != nullptr)
        StandOnGround(*heightQuery, point);
    if (firstFreeAgent == agentCapacity && !GrowAgentsTo(std::max(agentCapacity * 2, 1)))
        return false;
    // The slot and the reference are taken after any growth, because growing can move the agent
    // array.
    const int32_t slot = firstFreeAgent;
    dtSimAgent& agent = agents[slot];
    if (!agent.corridor.Init(*mainQuery->mesh, kAgentCorridorCapacity))
        return false;
    // The whole filter is replaced, so area costs set for an earlier agent in this slot do not
    // carry over.
    filters[slot] = filter;
    // This must be read before neighbourCount is set to 0 below, while it still holds the link to
    // the next free slot.
    firstFreeAgent = agent.neighbourCount;
    outHandle = slot;

    agent.corridor.Reset(ref, point);
    ResetBoundary(agent.boundary);
    agent.params = params;
    agent.neighbourCount = 0;
    agent.cornerCount = 0;
    dtCopy(agent.position, point);
    const float zero[3] = {0.0f, 0.0f, 0.0f};
    dtCopy(agent.displacement, zero);
    dtCopy(agent.desiredVelocity, zero);
    dtCopy(agent.velocity, zero);
    dtCopy(agent.newVelocity, zero);
    dtCopy(agent.actualVelocity, zero);
    // No real distance is negative, so -1 drops the stored value. Setting a position and
    // completing a link crossing do the same.
    agent.remainingDistance = -1.0f;
    agent.topologyTimer = 0.0f;
    agent.desiredSpeed = 0.0f;
    agent.targetState = 0;
    agent.state = kAgentNotPlaced;
    // The bits in kAgentKeptFlags survive from the slot's previous use; all others are cleared
    // before the slot is marked active.
    agent.flags = static_cast<uint8_t>((agent.flags & kAgentKeptFlags) | kAgentActive);
    agent.targetRef = 0;
    dtCopy(agent.requestedDestination, point);
    return true;
}

// An invalid or inactive handle is only reset to -1. The slot freed last is the first to be
// reused, so any other copy of the handle would then name the new agent.
void dtCrowdSimulation::RemoveAgent(int32_t& handle)
{
    if (handle < 0 || handle >= agentCapacity || !agents[handle].IsActive())
    {
        handle = -1;
        return;
    }
    const int32_t slot = handle;
    dtSimAgent& agent = agents[slot];
    // Frees the link at once instead of at the next Update, and clears the slot's link so that a
    // later agent here does not inherit the crossing.
    CompleteLinkTraversal(slot, false);
    agent.flags &= static_cast<uint8_t>(~kAgentActive);
    agent.corridor.Release();
    agent.neighbourCount = firstFreeAgent;
    firstFreeAgent = slot;
    if (agent.targetState != 0)
    {
        // In this state the whole queue is cleared and currentRequest is zeroed with it, so no
        // result can arrive for a slot that may soon belong to another agent.
        if (agent.targetState == 2)
        {
            queue.Clear();
            currentRequest = 0;
        }
        RemoveRequestEntry(slot);
        agent.targetState = 0;
    }
    handle = -1;
}

void dtCrowdSimulation::UpdateAgentParams(int32_t handle, const dtAgentParams& params)
{
    dtSimAgent& agent = agents[handle];
    // The comparison uses the mask in the slot's filter, the one searches run with, so changing
    // other parameters leaves the current paths alone.
    const bool maskChanged = params.walkableMask != filters[handle].includeMask;
    agent.params = params;
    if (!maskChanged)
        return;
    filters[handle].includeMask = params.walkableMask;
    // Paths found under the old mask may cross polygons the agent may no longer walk: mark them unknown.
    InvalidateAgentPaths(handle);
}

void dtCrowdSimulation::SetAgentAreaCosts(int32_t handle, const float* costs, int count)
{
    // A negative count copies nothing and a large one stops at kNavMaxAreas. Areas past the count
    // keep the cost they had.
    const int copied = std::clamp(count, 0, kNavMaxAreas);
    std::copy(costs, costs + copied, filters[handle].areaCost);
}

void dtCrowdSimulation::SetAgentPosition(int32_t handle, const float* position)
{
    dtSimAgent& agent = agents[handle];
    dtCopy(agent.position, position);
    agent.remainingDistance = -1.0f;
    // Once the agent has left the not-placed state, only the position is stored and the corridor
    // stays as it is.
    if (agent.state != kAgentNotPlaced)
        return;
    dtCorridor& corridor = agent.corridor;
    corridor.MovePosition(position, *mainQuery, filters[handle]);
    // Cuts the corridor down to the polygon reached by the move. The agent then takes the
    // corridor's position, which can differ from the one passed in, and its old corners are
    // dropped.
    corridor.Reset(corridor.FirstPoly(), corridor.position);
    dtCopy(agent.position, corridor.position);
    agent.cornerCount = 0;
}

void dtCrowdSimulation::CompleteLinkTraversal(int32_t slot, bool moveToEnd)
{
    dtLinkTraversal& traversal = traversals[slot];
    // Link 0 means the agent is not crossing anything, so calling this for any valid slot is
    // harmless.
    if (traversal.link == 0)
        return;
    EraseLinkInUse(traversal.link);
    traversal.link = 0;
    dtSimAgent& agent = agents[slot];
    agent.state = kAgentWalking;
    agent.remainingDistance = -1.0f;
    if (moveToEnd)
        dtCopy(agent.position, traversal.end);
}

void dtCrowdSimulation::InsertLinkInUse(dtNavRef link)
{
    dtNavRef* end = linksInUse + linksInUseCount;
    // The binary search needs ascending order, and the insertion keeps it: adding 5 to 3, 7, 9
    // shifts 7 and 9 up by one. A link already present is not added twice.
    dtNavRef* at = std::lower_bound(linksInUse, end, link);
    if (at != end && *at == link)
        return;
    std::memmove(at + 1, at, static_cast<size_t>(end - at) * sizeof(dtNavRef));
    *at = link;
    ++linksInUseCount;
}

void dtCrowdSimulation::EraseLinkInUse(dtNavRef link)
{
    dtNavRef* end = linksInUse + linksInUseCount;
    dtNavRef* at = std::lower_bound(linksInUse, end, link);
    if (at == end || *at != link)
        return;
    // Closes the gap and keeps the order. Erasing the last entry moves zero bytes.
    std::memmove(at, at + 1, static_cast<size_t>(end - at - 1) * sizeof(dtNavRef));
    --linksInUseCount;
}

bool dtCrowdSimulation::AddObstacle(int32_t& outHandle)
{
    outHandle = -1;
    if (firstFreeObstacle == obstacleCapacity && !GrowObstaclesTo(std::max(obstacleCapacity * 2, 1)))
        return false;
    const int32_t slot = firstFreeObstacle;
    dtSimObstacle& obstacle = obstacles[slot];
    // The next free index has to be read before the memset below wipes it.
    firstFreeObstacle = obstacle.nextFree;
    std::memset(static_cast<void*>(&obstacle), 0, sizeof(obstacle));
    // A shape other than kObstacleFree is what marks the slot as used. The obstacle takes part in
    // updates from now on, with zero size until a shape setter is called.
    obstacle.shape = kObstacleCapsule;
    outHandle = slot;
    return true;
}

void dtCrowdSimulation::RemoveObstacle(int32_t& handle)
{
    if (handle < 0 || handle >= obstacleCapacity || obstacles[handle].shape == kObstacleFree)
    {
        handle = -1;
        return;
    }
    dtSimObstacle& obstacle = obstacles[handle];
    obstacle.shape = kObstacleFree;
    obstacle.nextFree = firstFreeObstacle;
    firstFreeObstacle = handle;
    handle = -1;
}

void dtCrowdSimulation::SetObstacleMotion(int32_t handle, const float* position, const float* velocity)
{
    // The handle is used without a check here and in the shape setters, so it must come from
    // AddObstacle and not have been removed.
    dtCopy(obstacles[handle].position, position);
    dtCopy(obstacles[handle].velocity, velocity);
}

namespace
{
void StoreShape(dtSimObstacle& obstacle, int32_t shape, const float* size, const float* axisX, const float* axisY,
                const float* axisZ)
{
    obstacle.shape = shape;
    dtCopy(obstacle.size, size);
    dtCopy(obstacle.axisX, axisX);
    dtCopy(obstacle.axisY, axisY);
    dtCopy(obstacle.axisZ, axisZ);
}
} // namespace

void dtCrowdSimulation::SetObstacleCapsule(int32_t handle, const float* size, const float* axisX, const float* axisY,
                                           const float* axisZ)
{
    dtSimObstacle& obstacle = obstacles[handle];
    StoreShape(obstacle, kObstacleCapsule, size, axisX, axisY, axisZ);
    // Extents are derived here and in the box setter, not during Update, so a change of size or
    // rotation has to go through one of these calls.
    CapsuleExtents(size, axisY, obstacle.extents);
}

void dtCrowdSimulation::SetObstacleBox(int32_t handle, const float* size, const float* axisX, const float* axisY,
                                       const float* axisZ)
{
    dtSimObstacle& obstacle = obstacles[handle];
    StoreShape(obstacle, kObstacleBox, size, axisX, axisY, axisZ);
    BoxExtents(size, axisX, axisY, axisZ, obstacle.extents);
}

void dtCrowdSimulation::Update(float dt)
{
    // Both lists are rebuilt from the slots on every update, so agents added or removed and links
    // set since the last one are picked up here. Slots are scanned upwards, which leaves the
    // active list in ascending order.
    activeAgentCount = 0;
    linksInUseCount = 0;
    for (int32_t slot = 0; slot < agentCapacity; ++slot)
    {
        if (!agents[slot].IsActive())
            continue;
        activeAgents[activeAgentCount++] = slot;
        // Each active agent adds at most one link, so the list fits in an array of agentCapacity
        // entries.
        if (traversals[slot].link != 0)
            InsertLinkInUse(traversals[slot].link);
    }
    if (activeAgentCount == 0)
    {
        lastBatchCount = 0;
        return;
    }
    activeObstacleCount = 0;
    for (int32_t slot = 0; slot < obstacleCapacity; ++slot)
    {
        if (obstacles[slot].shape != kObstacleFree)
            activeObstacles[activeObstacleCount++] = slot;
    }

    dtCrowdJobData job;
    // The view and the batches hold raw array pointers, so no agent or obstacle array may grow
    // until the last phase has finished.
    job.view = {heightQuery,   presets,      &grid,           filters,          agents,
                obstacles,     activeAgents, activeObstacles, activeAgentCount, activeObstacleCount,
                predictionTime};
    job.queries = batchQueries;
    job.positions = positionCopies;
    job.crowd = this;
    job.dt = dt;
    job.batchCount = dtCrowdBatchCount(GetJobQueueThreadCount(), activeAgentCount);
    int32_t left = activeAgentCount;
    const int32_t* next = activeAgents;
    for (int32_t i = 0; i < job.batchCount; ++i)
    {
        // Dividing what is left by the batches still to fill spreads the remainder: 175 agents in
        // 3 batches give 58, 58 and 59. The batches never overlap and together cover the whole
        // active list.
        const int32_t count = left / (job.batchCount - i);
        job.batches[i] = {agents, traversals, next, count};
        next += count;
        left -= count;
    }
    lastBatchCount = job.batchCount;

    RunPhase(CrowdPathValidationJob, job);
    // These steps run on the main thread between phases, while no job is running, so they can
    // change agents and the request queue without locks.
    ReplanAgents();
    ProcessRequests();
    OptimizeTopologies(dt);
    // The grid has to be filled before the neighbour phase, which reaches it through the view.
    BuildGrid(job.view, grid);
    RunPhase(CrowdNeighboursJob, job);
    // Copies are indexed by slot, not by place in the active list, and only active slots are
    // refreshed; entries of free slots are stale.
    for (int32_t i = 0; i < activeAgentCount; ++i)
        dtCopy(&positionCopies[activeAgents[i] * 3], agents[activeAgents[i]].position);
    RunPhase(CrowdSteeringJob, job);
    // Every agent's new velocity is chosen before any agent moves: avoidance reads its neighbours' positions
    // and velocities, which integration writes.
    RunPhase(CrowdAvoidanceJob, job);
    RunPhase(CrowdIntegrationJob, job);
    ResolveCollisions();
    RunPhase(CrowdCorridorMoveJob, job);
    TriggerOffMeshLinks(dt);
    TraverseOffMeshLinks(dt);
    // Runs last, so that it sees the positions left by integration, collision handling, the
    // corridor move and link crossings.
    RunPhase(CrowdActualVelocityJob, job);
}
