#pragma once

#include <cstdint>

#include "Runtime/Navigation/Crowd/dtAgentGrid.h"
#include "Runtime/Navigation/Crowd/dtAvoidance.h"
#include "Runtime/Navigation/Crowd/dtCrowdAgent.h"
#include "Runtime/Navigation/Crowd/dtPathRequestQueue.h"

class HeightMeshQuery;

constexpr int kCrowdMaxBatches = 16;
constexpr int kCrowdBatchQueryNodes = 500;
constexpr int kCrowdMainQueryNodes = 512;

// What every job of one update reads: the crowd's slots and the lists of this update.
struct dtCrowdView
{
    const HeightMeshQuery* heightQuery;
    const dtAvoidanceParams* presets;
    const dtAgentGrid* grid;
    const dtQueryFilter* filters;
    dtSimAgent* agents;
    const dtSimObstacle* obstacles;
    const int32_t* activeAgents;
    const int32_t* activeObstacles;
    int32_t activeAgentCount;
    int32_t activeObstacleCount;
    float predictionTime;
};

// A run of consecutive entries of the active agent list.
struct dtCrowdBatch
{
    dtSimAgent* agents;
    dtLinkTraversal* traversals;
    const int32_t* first;
    int32_t count;
};

struct dtCrowdSimulation;

// Built on the update's stack and given to every job of it; job i works on batch i with query i.
struct dtCrowdJobData
{
    dtCrowdBatch batches[kCrowdMaxBatches];
    int32_t batchCount;
    dtNavMeshQuery* const* queries;
    // Every slot's position as the steering phase began, three floats a slot.
    const float* positions;
    dtCrowdView view;
    dtCrowdSimulation* crowd;
    float dt;
};

// The batch count for n active agents with w job workers: one below 100 agents, then at least 50 a batch.
int dtCrowdBatchCount(int workers, int activeAgents);

// Moves the navigation agents of the running scene over the mesh, with a few moving obstacles they avoid.
// Main thread only; the update's job phases run on the job system and are each waited for.
struct dtCrowdSimulation
{
    int32_t agentCapacity;
    int32_t firstFreeAgent;
    dtQueryFilter defaultFilter;
    dtSimAgent* agents;
    dtLinkTraversal* traversals;
    dtQueryFilter* filters;
    dtPathRequestQueue queue;
    dtAvoidanceParams presets[kAvoidancePresets];
    dtAgentGrid grid;
    dtNavRef* pathResult;
    int32_t pathResultCapacity;
    // The off-mesh links agents are crossing, ascending; at most one agent a link.
    dtNavRef* linksInUse;
    int32_t linksInUseCount;
    int32_t* activeAgents;
    int32_t activeAgentCount;
    int32_t* activeObstacles;
    int32_t activeObstacleCount;
    int32_t obstacleCapacity;
    int32_t firstFreeObstacle;
    dtSimObstacle* obstacles;
    float halfExtents[3];
    float predictionTime;
    int32_t pathIterationBudget;
    uint32_t currentRequest;
    int32_t* requestList;
    int32_t requestCount;
    dtNavMeshQuery* mainQuery;
    const HeightMeshQuery* heightQuery;
    // One query per batch index, rebuilt whenever the crowd is bound to a mesh. The crowd owns them so two
    // crowds never share a batch's search nodes.
    dtNavMeshQuery* batchQueries[kCrowdMaxBatches];
    // Positions copied before steering, so that a batch never reads what another batch is writing.
    float* positionCopies;
    // How many batches the last update ran, 0 when it stopped for lack of agents.
    int32_t lastBatchCount;

    dtCrowdSimulation();
    ~dtCrowdSimulation();
    dtCrowdSimulation(const dtCrowdSimulation&) = delete;
    dtCrowdSimulation& operator=(const dtCrowdSimulation&) = delete;

    bool Init(int32_t capacity);
    bool InitNavigation(const dtNavMesh& mesh, const HeightMeshQuery* height, int32_t maxSearchNodes,
                        float searchExtentScale);
    void Release();

    void SetAvoidanceParams(int index, const dtAvoidanceParams& params);
    const dtAvoidanceParams& GetAvoidanceParams(int index) const { return presets[index]; }

    bool AddAgent(int32_t& outHandle, const float* position, const dtAgentParams& params);
    void RemoveAgent(int32_t& handle);
    void UpdateAgentParams(int32_t handle, const dtAgentParams& params);
    void SetAgentAreaCosts(int32_t handle, const float* costs, int count);
    void SetAgentPosition(int32_t handle, const float* position);
    const dtSimAgent& GetAgent(int32_t handle) const { return agents[handle]; }
    const dtLinkTraversal& GetLinkTraversal(int32_t handle) const { return traversals[handle]; }
    void SetTraversalLink(int32_t handle, dtNavRef link) { traversals[handle].link = link; }
    void CompleteLinkTraversal(int32_t slot, bool moveToEnd);
    // False, with the target reference 0, when no polygon lies near the destination.
    bool RequestMoveTarget(int32_t slot, const float* destination);
    float GetRemainingDistance(int32_t handle) const;

    bool AddObstacle(int32_t& outHandle);
    void RemoveObstacle(int32_t& handle);
    void SetObstacleMotion(int32_t handle, const float* position, const float* velocity);
    void SetObstacleCapsule(int32_t handle, const float* size, const float* axisX, const float* axisY,
                            const float* axisZ);
    void SetObstacleBox(int32_t handle, const float* size, const float* axisX, const float* axisY, const float* axisZ);

    void Update(float dt);

private:
    // New slots join the free chain; a failed growth keeps the old arrays and capacity.
    bool GrowAgentsTo(int32_t capacity);
    bool GrowObstaclesTo(int32_t capacity);
    bool ResizeGrid();
    void ReleaseQueries();
    void InsertLinkInUse(dtNavRef link);
    void EraseLinkInUse(dtNavRef link);
    void SubmitMoveRequest(int32_t slot, dtNavRef ref, const float* point);
    void InvalidateAgentPaths(int32_t slot);
    void RemoveRequestEntry(int32_t slot);
    void ReplanAgents();
    void ProcessRequests();
    void FetchPath(int32_t slot);
    void OptimizeTopologies(float dt);
    void ResolveCollisions();
    void TriggerOffMeshLinks(float dt);
    void TraverseOffMeshLinks(float dt);
};
