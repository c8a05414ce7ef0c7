#pragma once

#include <cstdint>

class NavMeshManager;
class NavMeshObstacle;

// What the navigation manager asks of the carver that cuts standing obstacles out of the mesh tiles. The
// manager owns one from its first successful crowd initialisation on and drives it from its two frame
// slots: results are applied at the start of the agent slot, jobs collected and started at the end of the
// obstacle slot. Main thread only.
class IObstacleCarver
{
public:
    virtual ~IObstacleCarver() = default;

    // The handle is the obstacle's slot with the carver; -1 once it is out.
    virtual void AddObstacle(NavMeshObstacle& obstacle, int32_t& handle) = 0;
    virtual void RemoveObstacle(int32_t& handle) = 0;
    // A surface just loaded: all of its tiles are carved by the obstacles over them.
    virtual void AddSurface(int32_t surfaceId) = 0;
    virtual void CollectJobs() = 0;
    virtual void ScheduleJobs() = 0;
    // Waits for the jobs in flight and swaps their tiles into the mesh.
    virtual void ApplyResults() = 0;
};

// How the carving module makes and destroys the manager's carver, filled at its static registration.
// While null the manager has no carver and its obstacles only reach the crowd.
struct ObstacleCarverHooks
{
    IObstacleCarver* (*create)(NavMeshManager& manager) = nullptr;
    void (*destroy)(IObstacleCarver* carver) = nullptr;
};

// The one record of the hooks, empty from before main. Main thread only.
ObstacleCarverHooks& GetObstacleCarverHooks();
