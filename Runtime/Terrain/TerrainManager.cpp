/*
 * Keeps the list of active terrains and draws them for a camera, besides serving other modules
 * with heights, patch meshes, lightmap indices and wind sources. CullAllTerrains brings each
 * terrain's renderers for the camera up to date, links neighbouring patches and then submits
 * heightmap, details and trees. Tree nodes take a second path: AddTreeCullingNodes collects them
 * and sizes the visibility flags, which PrepareTreesAfterCulling uses once culling has produced
 * its visible list. Renderers a terrain gives up wait in a retired list until a cull in another
 * frame frees them. Initialize and Cleanup set up and tear down the one manager together with the
 * caches, pool and wind state its renderers rely on.
 */
#include "Runtime/Terrain/TerrainManager.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/Core/Callbacks/EngineCallbacks.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Init/StaticModules.h"
#include "Runtime/Core/Interfaces/ITerrainPhysics.h"
#include "Runtime/Core/Interfaces/ModuleInterfaceSlots.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Log/LogMessageStore.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Strings/Format.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/VertexDeclarationCache.h"
#include "Runtime/Graphics/Camera.h"
#include "Runtime/Graphics/CullResults.h"
#include "Runtime/Graphics/LODGroupManager.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/SharedMeshData.h"
#include "Runtime/Graphics/RendererScene.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/AwakeFromLoadQueue.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Terrain/QuadTreeNodeRenderer.h"
#include "Runtime/Terrain/SpeedTreeWind.h"
#include "Runtime/Terrain/Terrain.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainRenderer.h"
#include "Runtime/Terrain/TreeRenderer.h"
#include "Runtime/Terrain/WindZone.h"
#include "Runtime/Time/TimeManager.h"

namespace
{
// Owned here: Initialize allocates it and Cleanup deletes it and sets it back to null.
TerrainManager* s_Manager = nullptr;

void NoOp() {}

const StaticModuleRegistrar s_TerrainModuleRegistrar(&TerrainManager::RegisterModuleCallbacks, 0);

// 0xFFFE and 0xFFFF are markers and not positions in the lightmap list, so the two functions below
// must leave them unchanged.
constexpr uint16_t kFirstNoLightmapIndex = 0xFFFE;

// Moves a real index by a fixed amount: 1 with an offset of 4 becomes 5, while 0xFFFF stays
// 0xFFFF.
uint16_t OffsetIndex(uint16_t index, int32_t offset)
{
    return index < kFirstNoLightmapIndex ? static_cast<uint16_t>(index + offset) : index;
}

// Moves only the indices at or after `from`, as when entries are taken out of or put into the
// middle of the list. With from 4 and delta -2, index 6 becomes 4 and index 3 stays.
uint16_t ShiftIndex(uint16_t index, int32_t from, int32_t delta)
{
    return index >= from && index < kFirstNoLightmapIndex ? static_cast<uint16_t>(index + delta) : index;
}

// Both indices travel in one 32-bit value, baked in the low half and realtime in the high half:
// baked 2 with realtime 0xFFFF gives 0xFFFF0002.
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

// Gives the manager only while the interface slot still holds it; if the slot is empty or holds
// another implementation, the caller gets null.
TerrainManager* GetTerrainManager()
{
    return s_Manager != nullptr && GetITerrainManager() == s_Manager ? s_Manager : nullptr;
}

// A set of camera renderers that its terrain no longer uses, with the frame in which it was given
// up.
struct TerrainManager::Retired
{
    TerrainCameraRenderers renderers;
    int32_t frame;
};

TerrainManager::TerrainManager()
{
    // The callback is static and gets the manager back through the user pointer, so the destructor
    // must unregister with the same function and pointer pair.
    GetEngineCallbacks().afterCulling.Register(nullptr, &PrepareTreesAfterCulling, this);
}

TerrainManager::~TerrainManager()
{
    GetEngineCallbacks().afterCulling.Unregister(&PrepareTreesAfterCulling, this);
}

// Readies the trees' renderers for drawing from the terrain entries that passed culling. The flags
// must cover every terrain node of these results; when AddTreeCullingNodes last sized them for
// fewer, nothing is prepared, since working on them could run past the end of the array.
void TerrainManager::PrepareTreesAfterCulling(void* manager, CullResults& results)
{
    std::vector<uint8_t>& flags = static_cast<TerrainManager*>(manager)->m_TreeVisibility;
    const VisibleIndices& visible = results.sceneCullOutput.lists[kRendererSourceTerrain];
    if (results.terrainNodes == nullptr || visible.count == 0 ||
        flags.size() < static_cast<size_t>(results.terrainNodeCount))
        return;
    PrepareTreeRenderersForDraw(visible.indices, visible.count, results.terrainNodes, flags.data());
}

// Takes the entries over by moving them and leaves the caller's vector empty. They are stamped
// with the current frame and not destroyed here, so they stay alive at least until the frame count
// changes.
void TerrainManager::RetireRenderers(std::vector<TerrainCameraRenderers>& renderers)
{
    const TimeManager* time = GetTimeManagerPtr();
    const int32_t frame = time != nullptr ? time->GetFrameCount() : 0;
    for (TerrainCameraRenderers& entry : renderers)
        m_Retired.push_back({std::move(entry), frame});
    renderers.clear();
}

size_t TerrainManager::GetRetiredRendererCount() const
{
    return m_Retired.size();
}

// Retired tree renderers can outlive the use of their database by a terrain. Those that still
// point at this one are detached, so that none keeps a pointer to it once it is gone; renderers of
// other databases are left alone.
void TerrainManager::DetachTreeDatabase(const TreeDatabase& database)
{
    for (Retired& retired : m_Retired)
        if (retired.renderers.trees != nullptr && retired.renderers.trees->GetDatabase() == &database)
            retired.renderers.trees->DetachDatabase();
}

// Frees whatever was retired in another frame. An entry retired in frame 12 survives each call
// made in frame 12 and goes at the first call in frame 13. The test is for inequality, so a frame
// count that starts over frees old entries too.
void TerrainManager::FreeRetiredRenderers()
{
    const TimeManager* time = GetTimeManagerPtr();
    const int32_t frame = time != nullptr ? time->GetFrameCount() : 0;
    m_Retired.erase(std::remove_if(m_Retired.begin(), m_Retired.end(),
                                   [frame](const Retired& retired) { return retired.frame != frame; }),
                    m_Retired.end());
}

void TerrainManager::RegisterModuleCallbacks()
{
    GlobalCallbackRegistry& callbacks = GetGlobalCallbacks();
    callbacks.initialized.Register(&TerrainManager::Initialize);
    callbacks.registered.Register(&NoOp);
    callbacks.cleanup.Register(&TerrainManager::Cleanup);
}

// A second call does nothing while a manager exists. The manager is published in the interface
// slot last, so whoever finds it there also finds the index cache, the node pool and the wind
// state ready.
void TerrainManager::Initialize()
{
    if (s_Manager != nullptr)
        return;
    s_Manager = VANTO_NEW(TerrainManager, kMemTerrain)();
    TerrainRenderer::CreatePatchIndexCache();
    QuadTreeNodeRenderer::CreatePool();
    InitializeTreeWind();
    SetITerrainManager(s_Manager);
}

// Undoes Initialize. The slot is cleared only if it still holds this manager, so another
// implementation placed there stays.
void TerrainManager::Cleanup()
{
    if (s_Manager == nullptr)
        return;
    if (GetITerrainManager() == s_Manager)
        SetITerrainManager(nullptr);
    // Deleting the manager also destroys its retired renderers, which has to happen while the wind
    // state, the node pool and the patch index cache still exist.
    VantoDelete(s_Manager, kMemTerrain);
    s_Manager = nullptr;
    CleanupTreeWind();
    QuadTreeNodeRenderer::DestroyPool();
    TerrainRenderer::DestroyPatchIndexCache();
}

// Adjusts only the terrains among the objects being loaded, so terrains already present keep their
// indices. The two offsets are separate because baked and realtime indices count through different
// lists.
void TerrainManager::OffsetLoadedTerrainLightmapIndices(const AwakeFromLoadQueue& objects, int32_t lightmapOffset,
                                                        int32_t atlasOffset)
{
    for (int group = 0; group < AwakeFromLoadQueue::kGroupCount; ++group)
    {
        for (const AwakeFromLoadQueue::Item& item : objects.GetGroup(group))
        {
            // The type is compared for identity, which is what makes the plain cast below valid.
            if (item.type != &TypeOf::Terrain)
                continue;
            // A queued id may have no object in the registry, in which case it is passed over.
            auto* terrain = static_cast<Terrain*>(FindObjectInRegistry(item.instanceID));
            if (terrain == nullptr)
                continue;
            SetIndices(*terrain, OffsetIndex(terrain->GetLightmapIndex(), lightmapOffset),
                       OffsetIndex(terrain->GetLightmapIndexDynamic(), atlasOffset));
        }
    }
}

// Works on the active terrains, each index kind with its own start and delta; a delta of 0 leaves
// that kind as it is.
void TerrainManager::ShiftTerrainLightmapIndices(int32_t bakedFrom, int32_t bakedDelta, int32_t realtimeFrom,
                                                 int32_t realtimeDelta)
{
    for (Terrain* terrain : m_ActiveTerrains)
    {
        SetIndices(*terrain, ShiftIndex(terrain->GetLightmapIndex(), bakedFrom, bakedDelta),
                   ShiftIndex(terrain->GetLightmapIndexDynamic(), realtimeFrom, realtimeDelta));
    }
}

// Builds the heightfield on the first request; later calls return the one the heightmap already
// holds.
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

// Turns the world position into fractions of the terrain's extent measured from `position`, its
// low corner. With the corner at x 100 and a width of 500, world x 350 gives u = 0.5. The borders
// 0 and 1 count as inside. `height` is written only when the result is true, and it includes the
// terrain's own y.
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

namespace
{
// A patch has 17 vertices a side, 289 in all, for 16 cells a side; neighbouring patches each hold
// their own copy of the shared border.
constexpr uint32_t kPatchVertexCount = 17 * 17;
// Hidden, not saved and not editable: made for a caller, never part of a scene.
constexpr uint32_t kHiddenNotSaved = 61;

TerrainData* AsTerrainData(Object* object)
{
    return object != nullptr && object->IsDerivedFrom(&TypeOf::TerrainData) ? static_cast<TerrainData*>(object)
                                                                            : nullptr;
}
} // namespace

// Makes one mesh for each patch of the finest level. The array is resized to the whole grid and
// filled row by row, so patch (x, z) ends up at z * perSide + x. It is left untouched when the
// object is null or is no TerrainData.
bool TerrainManager::CreatePatchMeshes(Object* terrainData, const Vector3f& position, dynamic_array<Mesh*>& meshes)
{
    TerrainData* data = AsTerrainData(terrainData);
    if (data == nullptr)
        return false;
    const Heightmap& heightmap = data->GetHeightmap();
    // A renderer of its own has no neighbours: the border normals clamp into this heightmap.
    const TerrainRenderer renderer(data->GetInstanceID(), position);
    // Every patch here is of the same level, so no edge has to meet a coarser neighbour and one
    // strip with all sides full serves them all.
    int stripCount = 0;
    const uint16_t* strip = TerrainRenderer::GetPatchIndices(TerrainRenderer::kAllSidesFull, stripCount);
    // The clamp keeps the shift and the size of the grid within bounds whatever the heightmap
    // says. Three levels give 8 patches a side and 64 meshes.
    const int levels = std::clamp(heightmap.m_Levels, 0, Heightmap::kMaxLevels);
    const int perSide = 1 << levels;
    meshes.resize_initialized(static_cast<size_t>(perSide) * perSide, nullptr);
    Vector3f positions[kPatchVertexCount];
    Vector3f normals[kPatchVertexCount];
    float uvs[kPatchVertexCount * 2];
    size_t next = 0;
    for (int z = 0; z < perSide; ++z)
    {
        for (int x = 0; x < perSide; ++x)
        {
            heightmap.FillPatchVertices(&positions[0].x, sizeof(Vector3f), &normals[0].x, sizeof(Vector3f), uvs,
                                        2 * sizeof(float), x, z, 0, &renderer);
            auto* mesh =
                static_cast<Mesh*>(Object::AssignNewInstanceID(VANTO_NEW(Mesh, kMemBaseObject)(kMemBaseObject)));
            mesh->Reset();
            mesh->SetHideFlags(kHiddenNotSaved);
            mesh->SetName(Format("%s[%i][%i]", data->GetName(), x, z).c_str());
            mesh->SetVertices(positions, kPatchVertexCount);
            mesh->SetNormals(normals, kPatchVertexCount);
            mesh->SetUv(0, uvs, 2, kPatchVertexCount);
            // With no strip available the mesh is still made and returned, with vertices but no
            // triangles.
            if (strip != nullptr)
                mesh->SetIndices16(strip, static_cast<uint32_t>(stripCount), 0, kPrimitiveTriangleStrip, false);
            mesh->SetBounds(heightmap.GetPatchBounds(x, z, 0));
            meshes[next++] = mesh;
        }
    }
    return true;
}

// Makes bare geometry, positions and indices without normals or texture coordinates, for the
// patches that overlap the world box. Results are appended, so entries already in the array stay,
// and true with nothing added means that no patch overlapped.
bool TerrainManager::CollectPatchMeshData(Object* terrainData, const Vector3f& position,
                                          dynamic_array<SharedMeshData*>& meshes, const AABB& worldBox)
{
    TerrainData* data = AsTerrainData(terrainData);
    if (data == nullptr)
        return false;
    const Heightmap& heightmap = data->GetHeightmap();
    int stripCount = 0;
    const uint16_t* strip = TerrainRenderer::GetPatchIndices(TerrainRenderer::kAllSidesFull, stripCount);
    const int perSide = 1 << std::clamp(heightmap.m_Levels, 0, Heightmap::kMaxLevels);
    const Vector3f boxMin = worldBox.GetMin();
    const Vector3f boxMax = worldBox.GetMax();
    for (int z = 0; z < perSide; ++z)
    {
        for (int x = 0; x < perSide; ++x)
        {
            AABB bounds = heightmap.GetPatchBounds(x, z, 0);
            // Only this copy of the bounds is moved into world space for the overlap test. The sub
            // mesh below takes the unmoved bounds, as its box is a local one.
            bounds.m_Center += position;
            const Vector3f low = bounds.GetMin();
            const Vector3f high = bounds.GetMax();
            bool overlaps = true;
            // The comparison is strict on all three axes, so boxes that merely touch do not
            // overlap: a patch from 0 to 10 is left out for a box from 10 to 20.
            for (int axis = 0; axis < 3; ++axis)
                overlaps = overlaps && low[axis] < boxMax[axis] && boxMin[axis] < high[axis];
            if (!overlaps)
                continue;
            auto* shared = VANTO_NEW(SharedMeshData, kMemVertexData)();
            // The layout holds the position channel alone. The fill below still asks for pointer
            // and stride, so it follows whatever layout the vertex data settles on.
            shared->vertexData.ResizeAndRelayout(kPatchVertexCount, 1u << kVertexChannelPosition, 0,
                                                 kDefaultVertexStreamMasks, GetDefaultVertexFormats());
            heightmap.FillPatchPositions(
                reinterpret_cast<float*>(shared->vertexData.GetChannelPointer(kVertexChannelPosition)),
                static_cast<int>(shared->vertexData.GetChannelStride(kVertexChannelPosition)), x, z, 0);
            if (strip != nullptr)
            {
                // The index buffer is sized in bytes, two for each 16-bit index, while the sub
                // mesh below counts indices.
                shared->indexBuffer.resize_uninitialized(size_t(stripCount) * sizeof(uint16_t));
                std::memcpy(shared->indexBuffer.data(), strip, shared->indexBuffer.size());
            }
            SubMesh subMesh;
            subMesh.firstByte = 0;
            subMesh.indexCount = static_cast<uint32_t>(stripCount);
            subMesh.topology = kPrimitiveTriangleStrip;
            subMesh.firstVertex = 0;
            subMesh.vertexCount = kPatchVertexCount;
            subMesh.localAABB = heightmap.GetPatchBounds(x, z, 0);
            shared->subMeshes.push_back(subMesh);
            meshes.push_back(shared);
        }
    }
    return true;
}

// Goes over the terrains in four passes, and their order matters. The first readies renderers and
// sets the camera on all patches, the second links neighbours, the third evens out levels across
// those links and the last draws. Merged into one loop, a terrain would be matched against
// neighbours not yet set up for this camera.
void TerrainManager::CullAllTerrains(Camera& camera, const SceneCullingParameters& parameters)
{
    // Borrowed pointers that are valid only during this call.
    struct Culled
    {
        Terrain* terrain;
        TerrainCameraRenderers* entry;
    };
    FreeRetiredRenderers();
    std::vector<Culled> culled;
    culled.reserve(m_ActiveTerrains.size());
    // The list is copied: nothing below may enable or disable terrains, but a destroyed camera entry must not
    // leave the walk over a moved vector.
    const std::vector<Terrain*> terrains = m_ActiveTerrains;
    for (Terrain* terrain : terrains)
    {
        // One bit for each layer: a terrain on layer 8 is skipped unless the mask contains 0x100.
        if ((parameters.cullingMask & (1u << terrain->GetGameObject().GetLayer())) == 0)
            continue;
        const Vector3f position = terrain->GetPosition();
        const Vector3f& cached = terrain->GetCachedPosition();
        // Renderers are built for a fixed position, so a terrain that moved at all drops those of
        // every camera, and the request below makes new ones.
        if (position.x != cached.x || position.y != cached.y || position.z != cached.z)
        {
            terrain->SetCachedPosition(position);
            terrain->FlushRenderers();
        }
        // Upkeep comes before the request for renderers, so the entry obtained below already
        // reflects the pending changes and is not touched by the collection.
        terrain->CollectUnusedRenderers();
        terrain->ApplyPendingChanges();
        TerrainCameraRenderers* entry = terrain->GetRenderers(camera, true);
        if (entry == nullptr)
            continue;
        TerrainData* data = terrain->GetTerrainData();
        if (data == nullptr)
            continue;
        // The base map is rebuilt only when marked dirty, and here, before the last pass fetches
        // the material that shows it.
        if (data->GetSplatDatabase().m_BaseMapDirty)
            data->GetSplatDatabase().RegenerateBaseMap(false);
        const Vector3f size = data->GetHeightmap().GetSize();
        // A terrain without extent leaves before it joins `culled`, so none of the later passes
        // sees it.
        if (size.x == 0.0f || size.z == 0.0f)
            continue;
        culled.push_back({terrain, entry});
        if (terrain->DrawsHeightmap())
        {
            // When the heightmap is the only thing drawn, the base map distance becomes the
            // largest float, in place of the terrain's own setting. The comparison is with the
            // whole flag set, so a terrain that draws trees as well keeps its setting.
            const float baseMapDistance = terrain->GetRenderFlags() == Terrain::kRenderHeightmap
                                              ? std::numeric_limits<float>::max()
                                              : terrain->m_SplatMapDistance;
            entry->patches->SetCamera(camera, terrain->m_HeightmapMaximumLOD, terrain->m_HeightmapPixelError,
                                      baseMapDistance);
        }
    }

    // The messages follow the same left, top, right, bottom order as `order` below, because one
    // index picks from both.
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
            // Patches can be matched along a border only when both terrains have the same number
            // of levels. A neighbour that differs is treated as absent after the warning, so this
            // terrain draws as if that side were free.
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
    // Kept apart from the linking, since a terrain's levels depend on neighbours whose own links
    // must be in place first.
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
            // A terrain without splat materials is still rendered, with a count of 0 and no base
            // map material.
            const Material* splats[8] = {};
            int splatCount = 0;
            const Material* baseMap = nullptr;
            if (const SplatMaterials* materials = terrain.GetSplatMaterials())
            {
                splatCount = materials->GetSplatPassMaterials(splats);
                baseMap = materials->GetBaseMapMaterial();
            }
            // The transform is looked up only when reflection probes are in use; otherwise the
            // anchor stays null.
            const Transform* anchor =
                terrain.m_ReflectionProbeUsage >= 1 ? terrain.GetGameObject().QueryTransform() : nullptr;
            TerrainRenderer::DrawParameters draw;
            draw.camera = &camera;
            draw.layer = layer;
            draw.castShadows = terrain.m_CastShadows;
            draw.reflectionProbeUsage = terrain.m_ReflectionProbeUsage;
            draw.probeAnchor = anchor;
            draw.splatMaterials = splats;
            draw.splatCount = splatCount;
            draw.baseMapMaterial = baseMap;
            item.entry->patches->Render(draw);
        }
        if (terrain.DrawsDetails())
            item.entry->details->Render(camera, layer, terrain.m_DetailCollectionFlags, terrain.m_DetailObjectDistance,
                                        terrain.GetDetailObjectDensity());
        if (terrain.DrawsTrees())
        {
            // No light probes are baked for terrains' trees in this system.
            item.entry->trees->SetProbeRange(-1, 0);
            // Trees get the directional lights that apply to the terrain's layer. Without a light
            // manager the list is empty and they are rendered all the same.
            LightManager* lights = GetLightManagerPtr();
            const std::vector<Light*> directional =
                lights != nullptr ? lights->GetLightsOfTypeInLayer(kLightDirectional, layer) : std::vector<Light*>();
            item.entry->trees->Render(camera, directional, layer, terrain.m_TreeDistance,
                                      terrain.m_TreeBillboardDistance, terrain.m_TreeCrossFadeLength);
        }
    }
}

// Persistent objects are skipped, so only terrains that are not stored assets lose their
// lightmaps.
void TerrainManager::ResetAllLightmaps()
{
    dynamic_array<Object*> terrains(kMemTempAlloc);
    Object::FindObjectsOfType(&TypeOf::Terrain, terrains, false);
    for (Object* object : terrains)
    {
        if (object->IsPersistent())
            continue;
        auto& terrain = *static_cast<Terrain*>(object);
        // Sets both halves to 0xFFFF, the marker that OffsetIndex and ShiftIndex leave unchanged.
        // The two calls below put both tilings back to scale 1 and offset 0.
        terrain.SetLightmapIndices(0xFFFFFFFFu);
        terrain.SetLightmapTilingOffset(Vector4f(1.0f, 1.0f, 0.0f, 0.0f), 0);
        terrain.SetLightmapTilingOffset(Vector4f(1.0f, 1.0f, 0.0f, 0.0f), 1);
    }
}

// Adding a terrain twice has no effect, so none is culled or drawn twice. New ones go to the end,
// which makes the first active terrain the one added longest ago.
void TerrainManager::AddTerrain(Terrain& terrain)
{
    if (std::find(m_ActiveTerrains.begin(), m_ActiveTerrains.end(), &terrain) == m_ActiveTerrains.end())
        m_ActiveTerrains.push_back(&terrain);
}

// Erasing keeps the order of the others, on which GetFirstActiveTerrain relies. A terrain that is
// not in the list is ignored.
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

// Releases the patch buffers of every camera of the active terrains; the renderer entries
// themselves stay in place.
void TerrainManager::UnloadRenderBuffers()
{
    for (Terrain* terrain : m_ActiveTerrains)
    {
        for (const TerrainCameraRenderers& entry : terrain->GetCameraRenderers())
            entry.patches->ReleaseBuffers();
    }
}

const Material* TerrainManager::GetBaseMapMaterial(const Terrain& terrain)
{
    const SplatMaterials* materials = terrain.GetSplatMaterials();
    return materials != nullptr ? materials->GetBaseMapMaterial() : nullptr;
}

const char* TerrainManager::GetMainTexturePropertyName()
{
    return "_MainTex";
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

// Without data the terrain gets instance id 0 and the physics module a null pointer. The collider
// is added only when a physics module is present, so the object can come back without one.
GameObject* TerrainManager::CreateTerrainGameObject(TerrainData* data)
{
    GameObject& gameObject = CreateGameObject("Terrain", {"Transform", "Terrain"});
    auto* terrain = static_cast<Terrain*>(gameObject.QueryComponentByType(&TypeOf::Terrain));
    if (terrain != nullptr)
        terrain->SetTerrainData(data != nullptr ? data->GetInstanceID() : 0);
    if (ITerrainPhysics* physics = GetITerrainPhysics())
        physics->CreateTerrainCollider(gameObject, data);
    return &gameObject;
}

// Appends one source for each wind zone. A zone without a transform keeps the matrix that a new
// source starts with.
void TerrainManager::CollectWindSources(dynamic_array<WindSourceState>& sources)
{
    for (const WindZone* zone : GetWindZoneList())
    {
        WindSourceState source;
        if (const Transform* transform = zone->GetGameObject().QueryTransform())
            source.localToWorld = transform->GetLocalToWorldMatrix();
        source.mode = zone->m_Mode;
        source.radius = zone->m_Radius;
        source.main = zone->m_WindMain;
        source.pulseMagnitude = zone->m_WindPulseMagnitude;
        source.pulseFrequency = zone->m_WindPulseFrequency;
        sources.push_back(source);
    }
}

// Asks only for renderers that already exist, so a terrain contributes trees only once
// CullAllTerrains has made its entry for this camera.
void TerrainManager::AddTreeCullingNodes(Camera& camera, std::vector<RendererSceneEntry>& nodes,
                                         std::vector<AABB>& bounds)
{
    for (Terrain* terrain : m_ActiveTerrains)
    {
        if (!terrain->DrawsTrees())
            continue;
        if (const TerrainCameraRenderers* entry = terrain->GetRenderers(camera, false))
            entry->trees->AddRenderNodes(nodes, bounds);
    }
    // One flag for each node in the whole list, including those that were there before this call,
    // all reset to 0. PrepareTreesAfterCulling checks its node count against this size.
    m_TreeVisibility.assign(nodes.size(), 0);
}

// Places each terrain's LOD group manager in the slot given by its registry index, not by its
// position among the terrains. Other slots are left as the caller set them.
void TerrainManager::AddTreeLODGroups(const Camera& camera, LODGroupManager** table, int count)
{
    for (Terrain* terrain : m_ActiveTerrains)
    {
        if (!terrain->DrawsTrees())
            continue;
        const TerrainCameraRenderers* entry = terrain->GetRenderers(camera, false);
        if (entry == nullptr)
            continue;
        LODGroupManager& manager = entry->trees->GetLODGroupManager();
        const uint32_t index = manager.GetRegistryIndex();
        // An index past the end of the table is dropped: with a count of 8, index 3 fills table[3]
        // and index 8 is ignored.
        if (index < static_cast<uint32_t>(count))
            table[index] = &manager;
    }
}
