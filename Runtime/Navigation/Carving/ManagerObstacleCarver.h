#pragma once

class IObstacleCarver;
class NavMeshManager;

// The carver of a navigation manager, over the manager's loaded tiles. The carving module fills the
// manager's carver hooks with these two at its static registration.
IObstacleCarver* CreateManagerObstacleCarver(NavMeshManager& manager);
void DestroyManagerObstacleCarver(IObstacleCarver* carver);
