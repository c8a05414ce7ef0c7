#include "Runtime/Terrain/TerrainManager.h"

#include <algorithm>
#include <limits>

#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Init/StaticModules.h"
#include "Runtime/Core/Interfaces/ITerrainPhysics.h"
#include "Runtime/Core/Interfaces/ModuleInterfaceSlots.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Log/LogMessageStore.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Graphics/Camera.h"
#include "Runtime/Graphics/CullResults.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Serialize/AwakeFromLoadQueue.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Terrain/Terrain.h"
#include "Runtime/Terrain/TerrainData.h"

namespace
{
TerrainManager* s_Manager = nullptr;

void NoOp() {}

const StaticModuleRegistrar s_TerrainModuleRegistrar(&TerrainManager::RegisterModuleCallbacks, 0);

constexpr uint16_t kFirstNoLightmapIndex = 0xFFFE;

uint16_t OffsetIndex(uint16_t index, int32_t offset)
{
    return index < kFirstNoLightmapIndex ? static_cast<uint16_t>(index + offset) : index;
}

uint16_t ShiftIndex(uint16_t index, int32_t from, int32_t delta)
{
    return index >= from && index < kFirstNoLightmapIndex ? static_cast<uint16_t>(index + delta) : index;
}

void SetIndices(Terrain& terrain, uint16_t baked, uint16_t realtime)
{
    terrain.SetLightmapIndices(baked | (static_cast<uint32_t>(realtime) << 16));
}

// A neighbour joins only when it draws its heightmap and already has renderers for this camera.
TerrainRenderer* NeighborRenderer(int32_t neighborID, const Camera& camera)
{
    Terrain* neighbor = PPtr<Terrain>(neighborID).Resolve();
    if (neighbor == nullptr || !neighbor->DrawsHeightmap())
        return nullptr;
    TerrainCameraRenderers* entry = neighbor->GetRenderers(camera, false);
    return entry != nullptr ? entry->patches.get() : nullptr;
}
} // namespace

TerrainManager* GetTerrainManager()
{
    return s_Manager != nullptr && GetITerrainManager() == s_Manager ? s_Manager : nullptr;
}

void TerrainManager::RegisterModuleCallbacks()
{
    GlobalCallbackRegistry& callbacks = GetGlobalCallbacks();
    callbacks.initialized.Register(&TerrainManager::Initialize);
    callbacks.registered.Register(&NoOp);
    callbacks.cleanup.Register(&TerrainManager::Cleanup);
}

void TerrainManager::Initialize()
{
    if (s_Manager != nullptr)
        return;
    s_Manager = VANTO_NEW(TerrainManager, kMemTerrain)();
    SetITerrainManager(s_Manager);
}

void TerrainManager::Cleanup()
{
    if (s_Manager == nullptr)
        return;
    if (GetITerrainManager() == s_Manager)
        SetITerrainManager(nullptr);
    VantoDelete(s_Manager, kMemTerrain);
    s_Manager = nullptr;
}

void TerrainManager::OffsetLoadedTerrainLightmapIndices(const AwakeFromLoadQueue& objects, int32_t lightmapOffset,
                                                        int32_t atlasOffset)
{
    for (int group = 0; group < AwakeFromLoadQueue::kGroupCount; ++group)
    {
        for (const AwakeFromLoadQueue::Item& item : objects.GetGroup(group))
        {
            if (item.type != &TypeOf::Terrain)
                continue;
            auto* terrain = static_cast<Terrain*>(FindObjectInRegistry(item.instanceID));
            if (terrain == nullptr)
                continue;
            SetIndices(*terrain, OffsetIndex(terrain->GetLightmapIndex(), lightmapOffset),
                       OffsetIndex(terrain->GetLightmapIndexDynamic(), atlasOffset));
        }
    }
}

void TerrainManager::ShiftTerrainLightmapIndices(int32_t bakedFrom, int32_t bakedDelta, int32_t realtimeFrom,
                                                 int32_t realtimeDelta)
{
    for (Terrain* terrain : m_ActiveTerrains)
    {
        SetIndices(*terrain, ShiftIndex(terrain->GetLightmapIndex(), bakedFrom, bakedDelta),
                   ShiftIndex(terrain->GetLightmapIndexDynamic(), realtimeFrom, realtimeDelta));
    }
}

void* TerrainManager::GetPhysicsHeightfield(Heightmap& heightmap)
{
    if (heightmap.GetPhysicsHeightfield() == nullptr)
        heightmap.BuildPhysicsHeightfield();
    return heightmap.GetPhysicsHeightfield();
}

Vector3f TerrainManager::GetTerrainSize(const Heightmap& heightmap)
{
    return heightmap.GetSize();
}

bool TerrainManager::SampleHeight(Object* terrainData, const Vector3f& position, const Vector3f& world, float& height)
{
    if (terrainData == nullptr || !terrainData->IsDerivedFrom(&TypeOf::TerrainData))
        return false;
    const Heightmap& heightmap = static_cast<TerrainData*>(terrainData)->GetHeightmap();
    const Vector3f size = heightmap.GetSize();
    const float u = (world.x - position.x) / size.x;
    const float v = (world.z - position.z) / size.z;
    // Written as the inside test so that a NaN (an empty heightmap) is outside as well.
    if (!(u >= 0.0f && u <= 1.0f && v >= 0.0f && v <= 1.0f))
        return false;
    height = position.y + heightmap.InterpolateHeight(u, v);
    return true;
}

void TerrainManager::CullAllTerrains(Camera& camera, const SceneCullingParameters& parameters)
{
    struct Culled
    {
        Terrain* terrain;
        TerrainCameraRenderers* entry;
    };
    std::vector<Culled> culled;
    culled.reserve(m_ActiveTerrains.size());
    // The list is copied: nothing below may enable or disable terrains, but a destroyed camera entry must not
    // leave the walk over a moved vector.
    const std::vector<Terrain*> terrains = m_ActiveTerrains;
    for (Terrain* terrain : terrains)
    {
        if ((parameters.cullingMask & (1u << terrain->GetGameObject().GetLayer())) == 0)
            continue;
        const Vector3f position = terrain->GetPosition();
        const Vector3f& cached = terrain->GetCachedPosition();
        if (position.x != cached.x || position.y != cached.y || position.z != cached.z)
        {
            terrain->SetCachedPosition(position);
            terrain->FlushRenderers();
        }
        terrain->CollectUnusedRenderers();
        terrain->ApplyPendingChanges();
        TerrainCameraRenderers* entry = terrain->GetRenderers(camera, true);
        if (entry == nullptr)
            continue;
        const TerrainData* data = terrain->GetTerrainData();
        if (data == nullptr)
            continue;
        const Vector3f size = data->GetHeightmap().GetSize();
        if (size.x == 0.0f || size.z == 0.0f)
            continue;
        culled.push_back({terrain, entry});
        if (terrain->DrawsHeightmap())
        {
            const float baseMapDistance = terrain->GetRenderFlags() == Terrain::kRenderHeightmap
                                              ? std::numeric_limits<float>::max()
                                              : terrain->m_SplatMapDistance;
            entry->patches->SetCamera(camera, terrain->m_HeightmapMaximumLOD, terrain->m_HeightmapPixelError,
                                      baseMapDistance);
        }
    }

    static const char* const kDifferentResolution[4] = {
        "Left neighbor of the terrain has a different heightmap resolution. Stop neighboring.",
        "Top neighbor of the terrain has a different heightmap resolution. Stop neighboring.",
        "Right neighbor of the terrain has a different heightmap resolution. Stop neighboring.",
        "Bottom neighbor of the terrain has a different heightmap resolution. Stop neighboring.",
    };
    for (const Culled& item : culled)
    {
        if (!item.terrain->DrawsHeightmap())
            continue;
        const int order[4] = {Terrain::kLeftNeighbor, Terrain::kTopNeighbor, Terrain::kRightNeighbor,
                              Terrain::kBottomNeighbor};
        TerrainRenderer* found[4] = {};
        for (int i = 0; i < 4; ++i)
        {
            TerrainRenderer* neighbor = NeighborRenderer(item.terrain->GetNeighbor(order[i]), camera);
            if (neighbor != nullptr && neighbor->GetLevels() != item.entry->patches->GetLevels())
            {
                ReportLogMessageOnce(kDifferentResolution[i], kLogModeWarning, item.terrain->GetInstanceID());
                neighbor = nullptr;
            }
            found[i] = neighbor;
        }
        // found: left, top, right, bottom.
        item.entry->patches->SetNeighbors(found[1], found[2], found[3], found[0]);
    }
    for (const Culled& item : culled)
    {
        if (item.terrain->DrawsHeightmap())
            item.entry->patches->EnforceNeighbourLevels();
    }

    for (const Culled& item : culled)
    {
        Terrain& terrain = *item.terrain;
        const int32_t layer = static_cast<int32_t>(terrain.GetGameObject().GetLayer());
        if (terrain.DrawsHeightmap())
        {
            const Material* splats[8] = {};
            int splatCount = 0;
            const Material* baseMap = nullptr;
            if (const SplatMaterials* materials = terrain.GetSplatMaterials())
            {
                splatCount = materials->GetSplatPassMaterials(splats);
                baseMap = materials->GetBaseMapMaterial();
            }
            const Transform* anchor =
                terrain.m_ReflectionProbeUsage >= 1 ? terrain.GetGameObject().QueryTransform() : nullptr;
            item.entry->patches->Render(camera, layer, terrain.m_CastShadows, terrain.m_ReflectionProbeUsage, anchor,
                                        splats, splatCount, baseMap);
        }
        if (terrain.DrawsDetails())
            item.entry->details->Render(camera, layer, terrain.m_DetailCollectionFlags, terrain.m_DetailObjectDistance,
                                        terrain.GetDetailObjectDensity());
        if (terrain.DrawsTrees())
        {
            // No light probes are baked for terrains' trees in this system.
            item.entry->trees->SetProbeRange(-1, 0);
            item.entry->trees->Render(camera, layer, terrain.m_TreeDistance, terrain.m_TreeBillboardDistance,
                                      terrain.m_TreeCrossFadeLength);
        }
    }
}

void TerrainManager::ResetAllLightmaps()
{
    dynamic_array<Object*> terrains(kMemTempAlloc);
    Object::FindObjectsOfType(&TypeOf::Terrain, terrains, false);
    for (Object* object : terrains)
    {
        if (object->IsPersistent())
            continue;
        auto& terrain = *static_cast<Terrain*>(object);
        terrain.SetLightmapIndices(0xFFFFFFFFu);
        terrain.SetLightmapTilingOffset(Vector4f(1.0f, 1.0f, 0.0f, 0.0f), 0);
        terrain.SetLightmapTilingOffset(Vector4f(1.0f, 1.0f, 0.0f, 0.0f), 1);
    }
}

void TerrainManager::AddTerrain(Terrain& terrain)
{
    if (std::find(m_ActiveTerrains.begin(), m_ActiveTerrains.end(), &terrain) == m_ActiveTerrains.end())
        m_ActiveTerrains.push_back(&terrain);
}

void TerrainManager::RemoveTerrain(Terrain& terrain)
{
    auto found = std::find(m_ActiveTerrains.begin(), m_ActiveTerrains.end(), &terrain);
    if (found != m_ActiveTerrains.end())
        m_ActiveTerrains.erase(found);
}

Terrain* TerrainManager::GetFirstActiveTerrain()
{
    return m_ActiveTerrains.empty() ? nullptr : m_ActiveTerrains.front();
}

void TerrainManager::UnloadRenderBuffers()
{
    for (Terrain* terrain : m_ActiveTerrains)
    {
        for (const TerrainCameraRenderers& entry : terrain->GetCameraRenderers())
            entry.patches->ReleaseBuffers();
    }
}

AABB TerrainManager::GetWorldBounds(const Terrain& terrain)
{
    return terrain.GetWorldBounds();
}

AABB TerrainManager::GetWorldBoundsForLighting(const Terrain& terrain)
{
    return terrain.GetWorldBounds();
}

TerrainData* TerrainManager::GetTerrainData(const Terrain& terrain)
{
    return terrain.GetTerrainData();
}

Vector3f TerrainManager::GetPosition(const Terrain& terrain)
{
    return terrain.GetPosition();
}

Mesh* TerrainManager::GetQuadMesh(Terrain& terrain)
{
    return terrain.GetQuadMesh();
}

GameObject* TerrainManager::CreateTerrainGameObject(TerrainData* data)
{
    GameObject& gameObject = CreateGameObject("Terrain", {"Transform", "Terrain"});
    auto* terrain = static_cast<Terrain*>(gameObject.QueryComponentByType(&TypeOf::Terrain));
    if (terrain != nullptr)
        terrain->SetTerrainData(data != nullptr ? data->GetInstanceID() : 0);
    if (ITerrainPhysics* physics = GetITerrainPhysics())
        physics->AddTerrainCollider(gameObject, data);
    return &gameObject;
}
