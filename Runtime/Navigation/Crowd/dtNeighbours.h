#pragma once

#include <cstdint>

#include "Runtime/Navigation/Crowd/dtCrowd.h"

// Who and what is near each agent: the proximity grid over the active agents and obstacles, up to eight
// neighbours by time to contact and the nearby walls.

// Empties the grid with cells about as wide as an average body's swept extent over the prediction time.
void ClearGrid(const dtCrowdView& view, dtAgentGrid& grid, int32_t agentCount, int32_t obstacleCount);
// The grid over the update's active agents and obstacles, swept over the prediction time.
void BuildGrid(const dtCrowdView& view, dtAgentGrid& grid);
// Fills the neighbours of the active agent at position index in the active list.
void FindNeighbours(int32_t index, const dtCrowdView& view);

void ResetBoundary(dtWallBoundary& boundary);
void AddWallSegment(dtWallBoundary& boundary, const float* segment, float distSqr);
void UpdateBoundary(dtWallBoundary& boundary, dtNavRef first, const float* position, dtNavMeshQuery& query,
                    const dtQueryFilter& filter, float range);

// Job body: neighbours and wall boundaries of batch i.
void CrowdNeighboursJob(void* data, unsigned batch);
