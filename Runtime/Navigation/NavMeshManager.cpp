/*
 * Turns baked navigation data into one live mesh shared by the loaded surfaces, and moves agents,
 * obstacles and links over it. Scene callbacks lead to RegisterSceneData and UnloadScene, which
 * load a data object on its first use and drop its surfaces once no scene refers to it. The first
 * load builds the mesh, queries and crowd; when the last surface goes, Cleanup takes down the mesh
 * and queries but keeps the crowd and carver. Carving jobs read loaded tiles, so their results are
 * applied before surfaces change. Tiles are read in place from the source data, which must stay
 * loaded as long as its surface.
 */
#include "Runtime/Navigation/NavMeshManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Runtime/Core/Callbacks/EngineCallbacks.h"
#include "Runtime/Core/Init/StaticModules.h"
#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Loading/SceneManager.h"
#include "Runtime/Navigation/Carving/ObstacleCarverInterface.h"
#include "Runtime/Navigation/Crowd/dtCrowd.h"
#include "Runtime/Navigation/HeightMeshQuery.h"
#include "Runtime/Navigation/Mesh/dtNavMemory.h"
#include "Runtime/Navigation/Mesh/dtNavMesh.h"
#include "Runtime/Navigation/Mesh/dtNavMeshQuery.h"
#include "Runtime/Navigation/Mesh/dtTileData.h"
#include "Runtime/Navigation/NavMeshAgent.h"
#include "Runtime/Navigation/NavMeshData.h"
#include "Runtime/Navigation/NavMeshObstacle.h"
#include "Runtime/Navigation/NavMeshSettings.h"
#include "Runtime/Navigation/OffMeshLink.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Resources/UnusedAssetCollection.h"
#include "Runtime/Serialize/AwakeFromLoadQueue.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Time/TimeManager.h"

namespace
{
constexpr int32_t kQueryNodes = 4096;
constexpr int32_t kInitialCrowdCapacity = 4;
constexpr float kDefaultPredictionTime = 2.0f;
constexpr int32_t kDefaultPathIterationBudget = 100;
constexpr float kSettingsTolerance = 1e-5f;

// The callbacks below use this without a null check. That holds because CreateNavMeshManager sets
// it before registering them, and DestroyNavMeshManager unregisters them before deleting it.
NavMeshManager* s_Manager = nullptr;
// With create left null there is no carving, and the manager runs without a carver. Whoever sets
// create must set destroy as well: the destructor calls it unchecked for a carver that was made.
ObstacleCarverHooks s_CarverHooks;

void ReportError(const char* message)
{
    ReportLogMessage(message, 0, "", 0, kLogModeError, 0, 0, 0);
}

void* AllocateAI(size_t size)
{
    return VANTO_MALLOC_NULL(kMemAI, size, 16);
}

void FreeAI(void* memory)
{
    VANTO_FREE(kMemAI, memory);
}

// Keeps the 16-byte alignment of AllocateAI when a block moves, and asks for null instead of a
// halt when memory runs out.
void* ReallocateAI(void* memory, size_t size)
{
    return ReallocateWithLabel(memory, size, 16, kMemAI, kAllocateOptionReturnNullIfOutOfMemory, "", __LINE__);
}

bool SameBakeSettings(const dtMeshParams& a, const dtMeshParams& b)
{
    // The tolerance is absolute and applies to each value alone: radii of 0.5 and 0.500005 match,
    // 0.5 and 0.5001 do not. A NaN matches nothing, because its comparison is false.
    return std::fabs(a.tileSize - b.tileSize) <= kSettingsTolerance &&
           std::fabs(a.clearanceHeight - b.clearanceHeight) <= kSettingsTolerance &&
           std::fabs(a.linkRadius - b.linkRadius) <= kSettingsTolerance &&
           std::fabs(a.linkHeight - b.linkHeight) <= kSettingsTolerance;
}

// Presets 1-4 serve avoidance types 1-4: copies of preset 0 sampling ever more finely.
void WriteAvoidancePresets(dtCrowdSimulation& crowd)
{
    struct Sampling
    {
        uint8_t divisions, rings, depth;
    };
    // Entry i goes to preset i + 1, so the third entry gives preset 3 with 7 divisions, 2 rings
    // and depth 3. Fields not named here keep preset 0's values.
    constexpr Sampling kSamplings[] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}};
    const dtAvoidanceParams base = crowd.GetAvoidanceParams(0);
    for (int i = 0; i < 4; ++i)
    {
        dtAvoidanceParams preset = base;
        preset.divisions = kSamplings[i].divisions;
        preset.rings = kSamplings[i].rings;
        preset.depth = kSamplings[i].depth;
        crowd.SetAvoidanceParams(i + 1, preset);
    }
}

void OnSceneUnloaded(int32_t sceneHandle)
{
    s_Manager->UnloadScene(sceneHandle);
}

// An added scene brings its own settings among its objects; any other load installed them as the scene's
// manager.
void OnSceneLoaded(int32_t sceneHandle, const AwakeFromLoadQueue& queue, int32_t mode)
{
    NavMeshSettings* settings = nullptr;
    if (mode == kLoadSceneAdditive)
    {
        dynamic_array<int32_t> loaded(kMemTempAlloc);
        queue.ExtractInstanceIDs(loaded);
        // The first settings object that resolves wins; identifiers of other types come back null
        // and are passed over.
        for (int32_t instanceID : loaded)
        {
            settings = static_cast<NavMeshSettings*>(ResolvePPtrOfType(instanceID, &TypeOf::NavMeshSettings));
            if (settings != nullptr)
                break;
        }
    }
    else
        settings = GetNavMeshSettingsPtr();
    if (settings == nullptr)
        return;
    // A scene without baked data gives null here, which RegisterSceneData ignores.
    auto* data = static_cast<NavMeshData*>(ResolvePPtrOfType(settings->GetNavMeshData(), &TypeOf::NavMeshData));
    s_Manager->RegisterSceneData(sceneHandle, data);
}

void UpdateNavigation()
{
    s_Manager->Update();
}

void UpdateNavigationObstacles()
{
    s_Manager->UpdateObstacles();
}

void OnUnusedAssetCollection(GenericSlowGarbageCollector& collector)
{
    s_Manager->MarkLoadedData(collector);
}

void RegisterNavigationModule()
{
    // Only stores the two functions. The manager itself is made when the settings class is
    // initialised, so static start-up order does not matter to it.
    NavMeshSettingsHooks& hooks = GetNavMeshSettingsHooks();
    hooks.initializeClass = &CreateNavMeshManager;
    hooks.cleanupClass = &DestroyNavMeshManager;
}

const StaticModuleRegistrar s_NavigationModule(&RegisterNavigationModule, 0);
} // namespace

NavMeshManager::NavMeshManager()
{
    // Set before any mesh exists, so that a block is not allocated under one set of hooks and
    // freed under another.
    dtSetAllocHooks(dtAllocHooks{AllocateAI, FreeAI, ReallocateAI});
    m_SceneRegistrations = VANTO_NEW(dynamic_array<SceneRegistration>, kMemAI)(kMemDynamicArray);
}

NavMeshManager::~NavMeshManager()
{
    // Carving jobs in flight look up the loaded surfaces, which the cleanup below takes away.
    if (m_Carver != nullptr)
        m_Carver->ApplyResults();
    // Runs while the carver and crowd still exist, because agents leave the crowd and links leave
    // the mesh here. Both are deleted only further down.
    Cleanup();
    // Agents and obstacles outlive the manager at shutdown: they must not name a slot of the next one.
    for (NavMeshAgent* agent : m_Agents)
        agent->ManagerIndex() = -1;
    for (const ObstacleEntry& entry : m_Obstacles)
        entry.obstacle->ManagerIndex() = -1;
    for (OffMeshLink* link : m_OffMeshLinks)
        link->ManagerIndex() = -1;
    if (m_Carver != nullptr)
        s_CarverHooks.destroy(m_Carver);
    if (m_Crowd != nullptr)
        VantoDelete(m_Crowd, kMemAI);
    // The core's own defaults take the same labels: a mesh made after the manager still has hooks to use.
    dtResetAllocHooks();
    VantoDelete(m_SceneRegistrations, kMemAI);
}

// Counts uses of a data object by keeping one entry per scene that names it. Two scenes sharing
// the same data therefore share one surface, loaded by the first of them.
void NavMeshManager::RegisterSceneData(int32_t sceneHandle, NavMeshData* data)
{
    if (data == nullptr)
        return;
    const bool known = std::any_of(m_SceneRegistrations->begin(), m_SceneRegistrations->end(),
                                   [data](const SceneRegistration& entry) { return entry.data == data; });
    if (!known)
        (void)LoadData(*data);
    // Recorded whatever LoadData returned, so data that failed to load is not tried again while an
    // entry for it remains.
    m_SceneRegistrations->push_back({sceneHandle, data});
}

void NavMeshManager::UnloadScene(int32_t sceneHandle)
{
    dynamic_array<NavMeshData*> released(kMemTempAlloc);
    dynamic_array<SceneRegistration>& entries = *m_SceneRegistrations;
    // The last entry fills the gap, so i stays where it is: the entry moved in has not been looked
    // at yet. The list's order is not kept.
    for (size_t i = 0; i < entries.size();)
    {
        if (entries[i].sceneHandle != sceneHandle)
        {
            ++i;
            continue;
        }
        released.push_back(entries[i].data);
        entries[i] = entries.back();
        entries.pop_back();
    }
    // The scene's entries are all gone by now, so a match means another scene still needs the
    // data. If one scene registered the same data twice, the second pass finds no surface left and
    // does nothing.
    for (NavMeshData* data : released)
    {
        const bool stillUsed = std::any_of(entries.begin(), entries.end(),
                                           [data](const SceneRegistration& entry) { return entry.data == data; });
        if (stillUsed)
            continue;
        // The identifiers are gathered first because UnloadSurface erases from m_Loaded, which
        // would invalidate the iteration.
        dynamic_array<int32_t> surfaces(kMemTempAlloc);
        for (const auto& [surfaceId, loaded] : m_Loaded)
        {
            if (loaded.source == data)
                surfaces.push_back(surfaceId);
        }
        for (int32_t surfaceId : surfaces)
            UnloadSurface(surfaceId);
    }
}

// Returns the new surface's identifier, or 0 on failure. The first data sets the bake settings
// that later data has to match, since they all go into one mesh.
int32_t NavMeshManager::LoadData(NavMeshData& data)
{
    if (m_Mesh == nullptr)
    {
        if (!CreateNavigationState(data))
            return 0;
    }
    else if (!SameBakeSettings(data.meshParams, m_MeshParams))
    {
        ReportError("Loading additional NavMesh failed. NavMeshes must be baked using identical bake settings.");
        return 0;
    }
    const int32_t surfaceId = LoadSurface(data);
    if (surfaceId == 0)
    {
        // Nothing else is loaded, so the mesh and queries just built would serve no surface. With
        // other surfaces present they stay as they were.
        if (m_Loaded.empty())
            Cleanup();
        return 0;
    }
    // An agent may leave the list while it is placed: walk a copy.
    dynamic_array<NavMeshAgent*> agents(m_Agents);
    for (NavMeshAgent* agent : agents)
        agent->EnsureCrowdAgent();
    return surfaceId;
}

// Builds the state that a first surface needs, in order of dependence: the query needs the mesh,
// and the crowd needs the mesh and height query. A failed step goes through FailCreation, which
// removes the steps before it.
bool NavMeshManager::CreateNavigationState(const NavMeshData& data)
{
    Cleanup();
    const bool hasTile = std::any_of(data.tiles.begin(), data.tiles.end(),
                                     [](const NavMeshTileEntry& entry) { return !entry.data.empty(); });
    // Data without a single non-empty block is not an error: nothing is built and nothing is
    // reported.
    if (!hasTile)
        return false;
    m_MeshParams = data.meshParams;
    m_Mesh = createMesh();
    if (m_Mesh == nullptr)
    {
        FailCreation("Out of memory");
        return false;
    }
    if (dtFailed(initMesh(*m_Mesh, m_MeshParams)))
    {
        FailCreation("Initialization");
        return false;
    }
    m_Query = createQuery(*m_Mesh, kQueryNodes);
    if (m_Query == nullptr)
    {
        FailCreation("Query allocation");
        return false;
    }
    m_HeightQuery = VANTO_NEW(HeightMeshQuery, kMemAI)();
    // The search height is the link height plus five per cent: a height of 2 gives 2.1.
    m_HeightQuery->Init(m_MeshParams.linkHeight * 1.05f, m_MeshParams.linkClimb);
    if (!InitializeCrowd(m_MeshParams.linkRadius * 10.0f))
    {
        FailCreation("Crowd initialization");
        return false;
    }
    // The carver outlives Cleanup, so a later load finds it already made.
    if (m_Carver == nullptr && s_CarverHooks.create != nullptr)
        m_Carver = s_CarverHooks.create(*this);
    return true;
}

void NavMeshManager::FailCreation(const char* reason)
{
    // snprintf cuts a longer reason to fit and still ends the string.
    char message[128];
    std::snprintf(message, sizeof(message), "Creating NavMesh failed: '%s'", reason);
    ReportError(message);
    Cleanup();
}

// Creates the crowd once and binds it to the current mesh on each call. Since the crowd survives
// Cleanup, a later load reaches InitNavigation with the existing crowd and a new mesh. m_Mesh and
// m_HeightQuery have to be set first.
bool NavMeshManager::InitializeCrowd(float searchExtentScale)
{
    if (m_Crowd == nullptr)
    {
        m_Crowd = VANTO_NEW(dtCrowdSimulation, kMemAI)();
        if (!m_Crowd->Init(kInitialCrowdCapacity))
        {
            // A crowd that failed to initialise is not kept, or the next load would take it for a
            // usable one and skip Init.
            VantoDelete(m_Crowd, kMemAI);
            m_Crowd = nullptr;
            return false;
        }
        WriteAvoidancePresets(*m_Crowd);
    }
    // Cleanup puts both values back to their defaults, so a newly created state starts with 2
    // seconds and a budget of 100.
    m_Crowd->predictionTime = m_PredictionTime;
    m_Crowd->pathIterationBudget = m_PathIterationBudget;
    return m_Crowd->InitNavigation(*m_Mesh, m_HeightQuery, kQueryNodes, searchExtentScale);
}

// Puts the data's tiles, heights and links into the mesh under a new surface identifier. A tile
// that fails undoes the whole surface and gives 0; a link that fails is merely left out.
int32_t NavMeshManager::LoadSurface(NavMeshData& data)
{
    // Carving jobs in flight read the loaded surfaces: they finish before the surfaces change.
    if (m_Carver != nullptr)
        m_Carver->ApplyResults();
    // Zero means failure to callers, so numbering starts at 1. An identifier is used up even if
    // the load fails, unless Cleanup then restarts the count.
    const int32_t surfaceId = m_NextSurface == 0 ? 1 : m_NextSurface;
    m_NextSurface = surfaceId + 1;
    LoadedNavMeshData loaded;
    loaded.source = &data;
    for (size_t i = 0; i < data.tiles.size(); ++i)
    {
        auto& block = data.tiles[i].data;
        if (block.empty())
            continue;
        dtNavRef tileRef = 0;
        // The flags are 0, so the block still belongs to the data; carved tiles go in with
        // kTileFreeData instead. The mesh keeps pointing into this block until the tile is erased.
        const dtResult result = insertTile(*m_Mesh, block.data(), static_cast<int32_t>(block.size()), 0,
                                           static_cast<uint32_t>(surfaceId), &tileRef);
        if (dtFailed(result))
        {
            if ((result & (ResultWrongMagic | ResultWrongVersion)) != 0)
                ReportError("Loading NavMesh failed - wrong format. Please rebake the NavMesh.");
            else if ((result & ResultOutOfMemory) != 0)
                ReportError("Loading NavMesh failed - out of memory.");
            else
            {
                char message[96];
                std::snprintf(message, sizeof(message), "Loading NavMesh tile #%i failed. Error code: %x",
                              static_cast<int>(i), static_cast<unsigned>(result));
                ReportError(message);
            }
            // The tiles already in point into data no surface record keeps loaded: they go now.
            for (const TileCoord& tile : loaded.tiles)
                (void)eraseTile(*m_Mesh, tileRefAt(*m_Mesh, static_cast<uint32_t>(surfaceId), tile.x, tile.y), nullptr,
                                nullptr);
            return 0;
        }
        const dtTileHeader* header = tileByRef(*m_Mesh, tileRef)->header;
        // The position is kept, not the reference: carving can replace the tile at the same place,
        // and unloading must find whichever tile is there by then.
        loaded.tiles.push_back({header->x, header->y});
    }
    m_HeightQuery->AddNavMeshData(surfaceId, data.heightData);
    for (const NavMeshLinkEntry& entry : data.links)
    {
        dtOffMeshLinkParams params{};
        std::copy(entry.start, entry.start + 3, params.start);
        std::copy(entry.end, entry.end + 3, params.end);
        params.radius = entry.radius;
        params.costModifier = -1.0f;
        params.direction = entry.direction;
        // The area becomes a single bit: area 3 gives 8. The mask keeps the shift below 32, beyond
        // which it would be undefined.
        params.flags = 1u << (entry.area & 31u);
        params.area = entry.area;
        params.spare = entry.linkType;
        // Zero marks a link that no component owns. Update skips such links when it looks for
        // crossings to carry over.
        params.userId = 0;
        const dtNavRef link = addOffMeshLink(*m_Mesh, params);
        if (link != 0)
            loaded.links.push_back(link);
    }
    // The record enters m_Loaded before the carver hears of the surface, so FindTileData can
    // already answer for it.
    m_Loaded.emplace(surfaceId, std::move(loaded));
    if (m_Carver != nullptr)
        m_Carver->AddSurface(surfaceId);
    return surfaceId;
}

void NavMeshManager::UnloadSurface(int32_t surfaceId)
{
    // No carving job may still read the tiles about to go.
    if (m_Carver != nullptr)
        m_Carver->ApplyResults();
    // An unknown identifier ends here. UnloadScene relies on that if an earlier surface in its
    // list emptied everything.
    const auto found = m_Loaded.find(surfaceId);
    if (found == m_Loaded.end())
        return;
    m_HeightQuery->RemoveNavMeshData(surfaceId);
    for (const TileCoord& tile : found->second.tiles)
        (void)eraseTile(*m_Mesh, tileRefAt(*m_Mesh, static_cast<uint32_t>(surfaceId), tile.x, tile.y), nullptr,
                        nullptr);
    for (dtNavRef link : found->second.links)
        (void)removeOffMeshLink(*m_Mesh, link);
    // The record goes before the check, so taking out the last surface leaves the map empty and
    // triggers the full teardown.
    m_Loaded.erase(found);
    if (m_Loaded.empty())
        Cleanup();
}

// Agents and link components let go first, while the mesh and crowd are still there to remove them
// from. It accepts a partly built or empty state, so creation calls it both before starting and
// after a failure. The lists of agents, obstacles and link components keep their members, ready
// for the next load.
void NavMeshManager::Cleanup()
{
    for (NavMeshAgent* agent : m_Agents)
        agent->RemoveCrowdAgent();
    // A link that loses its mesh link goes back in once data is loaded again.
    for (OffMeshLink* link : m_OffMeshLinks)
    {
        // Asked before RemoveLink, while the component still shows whether it had a link in the
        // mesh.
        if (link->GetLink() != 0)
            link->SetNeedsRebuild();
        link->RemoveLink();
    }
    destroyMesh(m_Mesh);
    m_Mesh = nullptr;
    destroyQuery(m_Query);
    m_Query = nullptr;
    if (m_HeightQuery != nullptr)
        VantoDelete(m_HeightQuery, kMemAI);
    m_HeightQuery = nullptr;
    // No surface is left that could share a number, so the next load starts again at 1.
    m_NextSurface = 0;
    m_Loaded.clear();
    m_PredictionTime = kDefaultPredictionTime;
    m_PathIterationBudget = kDefaultPathIterationBudget;
}

void NavMeshManager::RegisterAgent(NavMeshAgent& agent, int32_t& index)
{
    // The index is the agent's slot in m_Agents, taken before the push; UnregisterAgent needs it
    // to find the entry without a search.
    index = static_cast<int32_t>(m_Agents.size());
    m_Agents.push_back(&agent);
    GameObject& gameObject = agent.GetGameObject();
    // An index other than -1 means the obstacle on the same object is registered too. The agent is
    // registered all the same; only a warning follows.
    const auto* obstacle =
        static_cast<const NavMeshObstacle*>(gameObject.QueryComponentByType(&TypeOf::NavMeshObstacle));
    if (obstacle != nullptr && obstacle->GetManagerIndex() != -1)
        WarningStringObject("NavMeshAgent and NavMeshObstacle components are active at the same time. This can lead "
                            "to errorneous behavior.",
                            gameObject.GetInstanceID());
}

// Fills the gap with the last agent: from A, B, C, removing slot 0 leaves C, B, and C is told its
// index is now 0. If the removed agent is itself the last, it is handed its old slot again, so the
// -1 has to be written at the end. A negative index means not registered and does nothing.
void NavMeshManager::UnregisterAgent(int32_t& index)
{
    if (index < 0)
        return;
    NavMeshAgent* last = m_Agents.back();
    m_Agents[static_cast<size_t>(index)] = last;
    last->ManagerIndex() = index;
    m_Agents.pop_back();
    index = -1;
}

void NavMeshManager::RegisterObstacle(NavMeshObstacle& obstacle, int32_t& index)
{
    index = static_cast<int32_t>(m_Obstacles.size());
    // Both handles start at -1, meaning neither in the carver nor in the crowd. The next
    // UpdateObstacles decides which of them it joins.
    m_Obstacles.push_back({&obstacle, -1, -1});
}

void NavMeshManager::UnregisterObstacle(int32_t& index)
{
    if (index < 0)
        return;
    // The handles are given back before the last entry overwrites this one, or the carver and
    // crowd would keep obstacles nobody could name.
    ObstacleEntry& entry = m_Obstacles[static_cast<size_t>(index)];
    if (entry.carveHandle != -1 && m_Carver != nullptr)
        m_Carver->RemoveObstacle(entry.carveHandle);
    if (entry.crowdHandle != -1 && m_Crowd != nullptr)
        m_Crowd->RemoveObstacle(entry.crowdHandle);
    entry = m_Obstacles.back();
    entry.obstacle->ManagerIndex() = index;
    m_Obstacles.pop_back();
    index = -1;
}

void NavMeshManager::RegisterOffMeshLink(OffMeshLink& link, int32_t& index)
{
    index = static_cast<int32_t>(m_OffMeshLinks.size());
    m_OffMeshLinks.push_back(&link);
}

void NavMeshManager::UnregisterOffMeshLink(int32_t& index)
{
    if (index < 0)
        return;
    OffMeshLink* last = m_OffMeshLinks.back();
    m_OffMeshLinks[static_cast<size_t>(index)] = last;
    last->ManagerIndex() = index;
    m_OffMeshLinks.pop_back();
    index = -1;
}

void NavMeshManager::UpdateOffMeshLinks()
{
    const bool playing = IsWorldPlaying();
    for (OffMeshLink* link : m_OffMeshLinks)
    {
        if (playing)
            link->UpdateLink();
        else
            link->RebuildLink();
    }
}

void NavMeshManager::UpdateObstacles()
{
    TimeManager* time = GetTimeManagerPtr();
    UpdateObstacles(time != nullptr ? time->GetDeltaTime() : 0.0f);
}

// Each obstacle is either a hole in the mesh or a body the crowd steers around, and this moves it
// between the two as it stops and starts. Handles are checked on every pass, so obstacles
// registered before a carver or crowd existed join once there is one.
void NavMeshManager::UpdateObstacles(float dt)
{
    for (ObstacleEntry& entry : m_Obstacles)
    {
        NavMeshObstacle& obstacle = *entry.obstacle;
        // The carve state has to be current before IsMoving is asked below, since both choices in
        // this pass rest on that answer.
        obstacle.UpdateCarveState(dt);
        // A carving obstacle that stands still is a hole in the mesh and no longer an obstacle of the crowd.
        const bool cutsTheMesh = obstacle.GetCarving() && !obstacle.IsMoving();
        if (m_Carver != nullptr)
        {
            if (cutsTheMesh && entry.carveHandle == -1)
                m_Carver->AddObstacle(obstacle, entry.carveHandle);
            else if (!cutsTheMesh && entry.carveHandle != -1)
                m_Carver->RemoveObstacle(entry.carveHandle);
        }
        if (m_Crowd == nullptr)
            continue;
        if (cutsTheMesh)
        {
            if (entry.crowdHandle != -1)
                m_Crowd->RemoveObstacle(entry.crowdHandle);
            continue;
        }
        // If the crowd has no place for it, the obstacle is left out for now and tried again on
        // the next pass.
        if (entry.crowdHandle == -1 && !m_Crowd->AddObstacle(entry.crowdHandle))
            continue;
        Vector3f center;
        Vector3f axes[3];
        obstacle.GetWorldFrame(center, axes);
        const Vector3f size = obstacle.GetScaledSize();
        // Position and velocity are sent on every pass for an obstacle in the crowd, followed by
        // its size and axes, so a moved or rescaled one stays correct.
        m_Crowd->SetObstacleMotion(entry.crowdHandle, center.GetPtr(), obstacle.GetVelocity().GetPtr());
        if (obstacle.GetShape() == NavMeshObstacle::kBox)
            m_Crowd->SetObstacleBox(entry.crowdHandle, size.GetPtr(), axes[0].GetPtr(), axes[1].GetPtr(),
                                    axes[2].GetPtr());
        else
            m_Crowd->SetObstacleCapsule(entry.crowdHandle, size.GetPtr(), axes[0].GetPtr(), axes[1].GetPtr(),
                                        axes[2].GetPtr());
    }
    if (m_Carver == nullptr)
        return;
    // Finished after the loop, so the jobs see this pass's additions and removals. In play their
    // results go in at the start of the next Update.
    m_Carver->CollectJobs();
    m_Carver->ScheduleJobs();
    // Out of play nothing runs between the frame's slots: the carved tiles go in now.
    if (!IsWorldPlaying())
        m_Carver->ApplyResults();
}

namespace
{
constexpr int kMaxWriteBackJobs = 16;

// One job's run of consecutive agents. The three pointers are advanced by the same amount, so
// index i means the same agent in each of them.
struct WriteBackJob
{
    NavMeshAgent* const* agents;
    Transform** transforms;
    int32_t* flags;
    int32_t count;
    float dt;
};

// Rewritten by every agents' update.
WriteBackJob s_WriteBackJobs[kMaxWriteBackJobs];

void WriteBackPoses(void* userData, unsigned index)
{
    // Jobs may run at the same time: each writes only the flags and transforms of its own slice,
    // and the slices do not overlap.
    const WriteBackJob& job = static_cast<const WriteBackJob*>(userData)[index];
    for (int32_t i = 0; i < job.count; ++i)
        job.flags[i] = job.agents[i]->WriteBackPose(job.dt, job.transforms[i]);
}
} // namespace

void NavMeshManager::Update()
{
    TimeManager* time = GetTimeManagerPtr();
    Update(time != nullptr ? time->GetDeltaTime() : 0.0f);
}

void NavMeshManager::Update(float dt)
{
    // The query exists exactly while navigation data is loaded, which also means that the mesh and
    // crowd used below are there.
    if (m_Query == nullptr)
        return;
    // Carved tiles go in before links and agents are updated, so both work on the same mesh.
    if (m_Carver != nullptr)
        m_Carver->ApplyResults();
    // Agents on a link component's link, by the component's instance identifier: a rebuild below gives the
    // link a new reference, which they must follow to finish their crossing.
    struct Crossing
    {
        int32_t agent;
        int32_t linkComponent;
    };
    dynamic_array<Crossing> crossings(kMemTempAlloc);
    for (size_t i = 0; i < m_Agents.size(); ++i)
    {
        const dtNavRef link = m_Agents[i]->GetCurrentOffMeshLink();
        int32_t userId = 0;
        // The link's reference is about to change, but the component's identifier is not, so the
        // latter is remembered. Links from baked data have identifier 0 and are not rebuilt here.
        if (link != 0 && dtSucceeded(offMeshUserId(*m_Mesh, link, &userId)) && userId != 0)
            crossings.push_back({static_cast<int32_t>(i), userId});
    }
    UpdateOffMeshLinks();
    for (const Crossing& crossing : crossings)
    {
        const auto* component =
            static_cast<const OffMeshLink*>(ResolvePPtrOfType(crossing.linkComponent, &TypeOf::OffMeshLink));
        // A component that is gone, or has no link after the update, leaves the agent's reference
        // as it was.
        if (component != nullptr && component->GetLink() != 0)
            m_Agents[static_cast<size_t>(crossing.agent)]->SetCurrentOffMeshLink(component->GetLink());
    }
    UpdateAgents(dt);
}

// Steps the crowd, then copies the results to the agents' transforms in parallel slices, and
// finally announces the changes from the calling thread.
void NavMeshManager::UpdateAgents(float dt)
{
    const int32_t n = static_cast<int32_t>(m_Agents.size());
    // With no time passed there is no step to take. An empty list also stops here, so the split
    // below has at least one agent.
    if (dt == 0.0f || n == 0)
        return;
    m_Crowd->Update(dt);
    dynamic_array<Transform*> transforms(kMemTempAlloc);
    transforms.resize_initialized(static_cast<size_t>(n), nullptr);
    dynamic_array<int32_t> flags(kMemTempAlloc);
    flags.resize_initialized(static_cast<size_t>(n), 0);
    // One job per ten agents, plus one, and at most 16. Dividing what is left by the jobs left
    // spreads the remainder: 25 agents make 3 jobs of 8, 8 and 9.
    const int jobs = std::min(n / 10 + 1, kMaxWriteBackJobs);
    int32_t first = 0;
    for (int j = 0; j < jobs; ++j)
    {
        const int32_t count = (n - first) / (jobs - j);
        s_WriteBackJobs[j] = {m_Agents.data() + first, transforms.data() + first, flags.data() + first, count, dt};
        first += count;
    }
    if (HasJobQueue())
    {
        JobFence fence;
        ScheduleJobForEach(fence, &WriteBackPoses, s_WriteBackJobs, jobs, nullptr);
        // The jobs write into arrays local to this call, so it may not go on or return before they
        // are done.
        SyncFence(fence);
    }
    else
    {
        for (int j = 0; j < jobs; ++j)
            WriteBackPoses(s_WriteBackJobs, static_cast<unsigned>(j));
    }

    // The agents do not hear of their own write-back.
    MessageHandler& handler = GetMessageHandler();
    const uint32_t agentClass = TypeOf::NavMeshAgent.runtimeTypeIndex;
    const bool numbered = agentClass != kRuntimeTypeIndexUnset;
    // The previous setting is remembered and put back after the loop, so agents that did not
    // listen before do not start to.
    const bool heard = numbered && handler.IsSupported(agentClass, kOnTransformChanged.messageID);
    if (numbered)
        handler.SetSupported(agentClass, kOnTransformChanged.messageID, false);
    for (int32_t i = 0; i < n; ++i)
    {
        // The transform pointer is used only where the agent reported a change; for the others it
        // may still be null.
        if (flags[i] != 0)
            transforms[i]->MarkHierarchyChanged(flags[i]);
    }
    if (numbered)
        handler.SetSupported(agentClass, kOnTransformChanged.messageID, heard);
}

// Adds a link for a component, using the mesh's own link radius. Returns 0 without a mesh or if
// the mesh refuses it. The userId is the component's instance identifier, by which Update finds
// the component again.
dtNavRef NavMeshManager::AddOffMeshLink(const float* start, const float* end, int32_t userId, uint32_t direction,
                                        uint8_t area)
{
    if (m_Mesh == nullptr)
        return 0;
    dtOffMeshLinkParams params{};
    std::copy(start, start + 3, params.start);
    std::copy(end, end + 3, params.end);
    params.radius = m_MeshParams.linkRadius;
    params.costModifier = -1.0f;
    params.direction = direction;
    params.flags = 1u << (area & 31u);
    params.area = area;
    params.spare = 0;
    params.userId = userId;
    return addOffMeshLink(*m_Mesh, params);
}

void NavMeshManager::SetOffMeshLinkCostModifier(dtNavRef ref, float cost)
{
    if (m_Mesh != nullptr)
        (void)setOffMeshCostModifier(*m_Mesh, ref, cost);
}

void NavMeshManager::SetOffMeshLinkActivated(dtNavRef ref, bool activated)
{
    if (m_Mesh == nullptr)
        return;
    // Flags of 0 mean switched off. Switching on rebuilds the bit from the area, so the old flags
    // need not be stored: area 2 gives 4. Nothing is written if the link is already in the wanted
    // state.
    uint32_t flags = 0;
    uint32_t area = 0;
    polyFlagsAndArea(*m_Mesh, ref, &flags, &area);
    if (activated && flags == 0)
        (void)setOffMeshFlags(*m_Mesh, ref, 1u << (area & 31u));
    else if (!activated && flags != 0)
        (void)setOffMeshFlags(*m_Mesh, ref, 0);
}

void NavMeshManager::RemoveOffMeshLink(dtNavRef ref)
{
    if (m_Mesh != nullptr)
        (void)removeOffMeshLink(*m_Mesh, ref);
}

// Fills the three outputs only when it returns true; without a mesh or for an unknown reference
// they are left untouched.
bool NavMeshManager::GetOffMeshLinkEnds(dtNavRef ref, float* outStart, float* outEnd, float* outRadius) const
{
    if (m_Mesh == nullptr)
        return false;
    const dtOffMeshLink* link = offMeshLinkByRef(*m_Mesh, ref);
    if (link == nullptr)
        return false;
    std::copy(link->ends[0].position, link->ends[0].position + 3, outStart);
    std::copy(link->ends[1].position, link->ends[1].position + 3, outEnd);
    *outRadius = link->radius;
    return true;
}

namespace
{
// Tiles of a loaded surface passed the mesh's checks when they went in, so the header is there.
const dtTileHeader* HeaderOf(const NavMeshTileEntry& entry)
{
    // An empty block, which stands for a tile the bake left out, is too short for a header and
    // gives null.
    return entry.data.size() >= sizeof(dtTileHeader) ? reinterpret_cast<const dtTileHeader*>(entry.data.data())
                                                     : nullptr;
}
} // namespace

// Adds to what the list already holds. Bounds come from the source blocks, so a tile that is
// carved at the moment still reports its baked bounds.
void NavMeshManager::CollectTileBounds(dynamic_array<NavMeshTileBounds>& out) const
{
    size_t entries = 0;
    for (const auto& [surfaceId, loaded] : m_Loaded)
        entries += loaded.source->tiles.size();
    // An upper limit: empty blocks are counted too, though they add no record.
    out.reserve(out.size() + entries);
    for (const auto& [surfaceId, loaded] : m_Loaded)
    {
        for (const NavMeshTileEntry& entry : loaded.source->tiles)
        {
            const dtTileHeader* header = HeaderOf(entry);
            if (header == nullptr)
                continue;
            NavMeshTileBounds record;
            std::copy(header->bmin, header->bmin + 3, record.bmin);
            std::copy(header->bmax, header->bmax + 3, record.bmax);
            record.x = header->x;
            record.y = header->y;
            record.surfaceId = surfaceId;
            out.push_back(record);
        }
    }
}

// Returns a pointer into the source data's own list, valid only while that list is unchanged and
// the data stays loaded. Null means an unknown surface or no tile at that place.
NavMeshTileEntry* NavMeshManager::FindTileData(int32_t surfaceId, int32_t x, int32_t y) const
{
    const auto found = m_Loaded.find(surfaceId);
    if (found == m_Loaded.end())
        return nullptr;
    for (NavMeshTileEntry& entry : found->second.source->tiles)
    {
        const dtTileHeader* header = HeaderOf(entry);
        if (header != nullptr && header->x == x && header->y == y)
            return &entry;
    }
    return nullptr;
}

void NavMeshManager::RemoveTileAt(int32_t surfaceId, int32_t x, int32_t y)
{
    if (m_Mesh == nullptr)
        return;
    const dtNavRef tile = tileRefAt(*m_Mesh, static_cast<uint32_t>(surfaceId), x, y);
    if (tile != 0)
        (void)eraseTile(*m_Mesh, tile, nullptr, nullptr);
}

// Puts the baked tile back where a carved one stands. The baked block was never changed hands, so
// it can be inserted again as it is.
void NavMeshManager::RestoreSourceTile(int32_t surfaceId, int32_t x, int32_t y)
{
    NavMeshTileEntry* entry = FindTileData(surfaceId, x, y);
    if (m_Mesh == nullptr || entry == nullptr || entry->data.empty())
        return;
    const dtMeshTile* current = tileAt(*m_Mesh, static_cast<uint32_t>(surfaceId), x, y);
    // The mesh already uses the baked block itself; removing and inserting it again would only
    // change its reference.
    if (current != nullptr && current->data == entry->data.data())
        return;
    // The carved tile has to leave first to free the place for the baked one.
    RemoveTileAt(surfaceId, x, y);
    (void)insertTile(*m_Mesh, entry->data.data(), static_cast<int32_t>(entry->data.size()), 0,
                     static_cast<uint32_t>(surfaceId), nullptr);
}

// Takes over the buffer in either case: on success the mesh frees it together with the tile,
// otherwise it is freed here. The caller must not touch it afterwards.
void NavMeshManager::AddCarvedTile(uint8_t* data, int32_t size, int32_t surfaceId)
{
    if (m_Mesh == nullptr ||
        dtFailed(insertTile(*m_Mesh, data, size, kTileFreeData, static_cast<uint32_t>(surfaceId), nullptr)))
        navFree(data);
}

ObstacleCarverHooks& GetObstacleCarverHooks()
{
    return s_CarverHooks;
}

NavMeshManager* GetNavMeshManager()
{
    return s_Manager;
}

// The mesh points into these objects' blocks, and m_Loaded holds plain pointers the collector
// cannot follow. Without the marks, data in use could be collected as unused.
void NavMeshManager::MarkLoadedData(GenericSlowGarbageCollector& collector) const
{
    for (const auto& [surfaceId, loaded] : m_Loaded)
        collector.MarkInstanceID(loaded.source->GetInstanceID());
}

// A second call does nothing, so the callbacks are not registered twice.
void CreateNavMeshManager()
{
    if (s_Manager != nullptr)
        return;
    s_Manager = VANTO_NEW(NavMeshManager, kMemAI)();
    GetPlayerLoopSlots().frame[kNavigationUpdate] = &UpdateNavigation;
    GetPlayerLoopSlots().frame[kNavigationLateUpdate] = &UpdateNavigationObstacles;
    GetSceneCallbacks().sceneUnloaded.Register(&OnSceneUnloaded);
    GetSceneCallbacks().sceneLoaded.Register(&OnSceneLoaded);
    GetEngineCallbacks().unusedAssetCollection.Register(&OnUnusedAssetCollection);
}

void DestroyNavMeshManager()
{
    if (s_Manager == nullptr)
        return;
    // Everything that could call into the manager is disconnected first. The pointer is cleared
    // only after the deletion, so GetNavMeshManager still returns the manager while its destructor
    // runs.
    GetSceneCallbacks().sceneUnloaded.Unregister(&OnSceneUnloaded);
    GetSceneCallbacks().sceneLoaded.Unregister(&OnSceneLoaded);
    GetEngineCallbacks().unusedAssetCollection.Unregister(&OnUnusedAssetCollection);
    GetPlayerLoopSlots().frame[kNavigationUpdate] = nullptr;
    GetPlayerLoopSlots().frame[kNavigationLateUpdate] = nullptr;
    VantoDelete(s_Manager, kMemAI);
    s_Manager = nullptr;
}
