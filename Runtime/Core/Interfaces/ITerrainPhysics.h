#pragma once

class GameObject;
class TerrainCollider;
class TerrainData;

// The terrain-physics module, as the terrain module reaches it through GetITerrainPhysics (null while no such
// module runs). Main thread only.
class ITerrainPhysics
{
public:
    virtual ~ITerrainPhysics() = default;
    // Adds a terrain collider over the data (none for null) to the game object; null when none could be added.
    virtual TerrainCollider* CreateTerrainCollider(GameObject& gameObject, TerrainData* data) = 0;
};
