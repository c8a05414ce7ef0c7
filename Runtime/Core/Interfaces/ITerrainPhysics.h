#pragma once

class GameObject;
class TerrainData;

// The terrain-physics module, as the terrain module reaches it through GetITerrainPhysics (null while no such
// module runs). Main thread only.
class ITerrainPhysics
{
public:
    virtual ~ITerrainPhysics() = default;
    // Adds a terrain collider over the data to the game object.
    virtual void AddTerrainCollider(GameObject& gameObject, TerrainData* data) = 0;
};
