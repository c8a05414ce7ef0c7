#pragma once

#include "Runtime/Core/Interfaces/ITerrainPhysics.h"

// The optional module through which the terrain manager gives a new terrain game object its collider,
// published as ITerrainPhysics by the engine's start-up callbacks.
class TerrainPhysicsModule final : public ITerrainPhysics
{
public:
    TerrainCollider* CreateTerrainCollider(GameObject& gameObject, TerrainData* data) override;

    static void RegisterModuleCallbacks();
    static void Initialize();
    static void Cleanup();
};
