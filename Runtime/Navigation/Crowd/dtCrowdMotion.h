#pragma once

// The crowd's motion jobs, one job a batch: corners and steering, integration after avoidance, the corridor
// dragged along, and the velocity achieved.
void CrowdSteeringJob(void* data, unsigned batch);
void CrowdIntegrationJob(void* data, unsigned batch);
void CrowdCorridorMoveJob(void* data, unsigned batch);
void CrowdActualVelocityJob(void* data, unsigned batch);

class HeightMeshQuery;

// Puts an agent's point on the detailed ground under it, where the height query finds any.
void StandOnGround(const HeightMeshQuery& height, float* point);
