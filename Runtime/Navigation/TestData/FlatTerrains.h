#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "Runtime/Core/Interfaces/ITerrainManager.h"
#include "Runtime/Core/Interfaces/ModuleInterfaceSlots.h"
#include "Runtime/Navigation/HeightMeshQuery.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectTestSupport.h"
#include "Runtime/Objects/ObjectRegistry.h"

namespace navtest
{
// Flat terrains at their position's height over a 10 x 10 square from it, as the terrain module would sample
// them; each stands for the terrain data of one registered object.
struct FlatTerrains final : ITerrainManager
{
    FlatTerrains() : previous(GetITerrainManager())
    {
        EnsureGameObjectClassesInitialized();
        SetITerrainManager(this);
    }
    ~FlatTerrains() override
    {
        SetITerrainManager(previous);
        for (const int32_t id : created)
            DestroyObjectWithChecks(FindObjectInRegistry(id));
    }
    void OffsetLoadedTerrainLightmapIndices(const AwakeFromLoadQueue&, int32_t, int32_t) override {}
    void ShiftTerrainLightmapIndices(int32_t, int32_t, int32_t, int32_t) override {}
    bool SampleHeight(Object* terrainData, const Vector3f& position, const Vector3f& world, float& height) override
    {
        if (record)
        {
            // The crowd samples from its workers.
            std::lock_guard<std::mutex> lock(sampling);
            sampled.push_back(terrainData);
        }
        if (world.x < position.x || world.x > position.x + 10.0f || world.z < position.z ||
            world.z > position.z + 10.0f)
            return false;
        height = position.y;
        return true;
    }
    HeightMeshTerrain Add(const Vector3f& position)
    {
        GameObject& data = CreateGameObject("terrain data", {});
        created.push_back(data.GetInstanceID());
        return {position, data.GetInstanceID()};
    }

    ITerrainManager* previous;
    std::vector<int32_t> created;
    // Off where threads sample for as long as another thread works.
    bool record = true;
    std::mutex sampling;
    std::vector<Object*> sampled;
};
} // namespace navtest
