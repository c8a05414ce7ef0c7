#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Interfaces/IEnlighten.h"
#include "Runtime/Core/Math/SphericalHarmonicsL2.h"
#include "Runtime/Core/Utilities/Hash128.h"
#include "Runtime/GI/Enlighten/GILightUpdates.h"
#include "Runtime/GI/Enlighten/RadiosityData.h"
#include "Shims/GIKit/UpdateManager.h"

class AtlasedSystem;
class HLRTManager;
class ProbeSetMap;
struct AtlasTextureSet;

// A sorted list of hashes without duplicates, with the two flags every change raises: the list must be sorted
// again before the next look-up, and its content hash is stale.
struct GIHashList
{
    dynamic_array<Hash128> hashes{kMemDynamicArray};
    bool needsSort = false;
    bool contentHashStale = false;

    bool Contains(const Hash128& hash) const;
    // Inserted in order; nothing happens for a hash already there.
    void Insert(const Hash128& hash);
    void Erase(const Hash128& hash);
    void Clear();
};

// The realtime GI module's one object, published as IEnlighten: it keeps the GI data of the loaded scenes
// (one RadiosityData per system, one ProbeSetData per probe set, keyed by their data hashes) in step with the
// active lightmap settings' scene mapping and owns the kit's update manager. Main thread only.
class EnlightenRuntimeManager final : public IEnlighten
{
public:
    EnlightenRuntimeManager();
    ~EnlightenRuntimeManager() override;
    EnlightenRuntimeManager(const EnlightenRuntimeManager&) = delete;
    EnlightenRuntimeManager& operator=(const EnlightenRuntimeManager&) = delete;

    // IEnlighten. A renderer's emissive colour changed without rendering (its system's emissive buffer is
    // rebuilt and posted at the next frame); true when the kit took it.
    bool UpdateRendererEmission(Object& renderer, const float color[4]) override;
    // The renderer's system is rendered again at the next frame; false for a renderer of no system.
    bool ScheduleRendererAlbedoUpdate(int32_t rendererInstanceID) override;
    // The scene's GI folder: its path's directory, "GI", its file name without extension (the build settings'
    // path for a scene in the build, else the scene's own).
    void LoadSceneGIData(int32_t sceneHandle) override;
    // Loads the requested systems and probe sets of the active lightmap settings' mapping that are not loaded
    // from the folder, unloads those no longer requested, creates the update manager when there is none, adds
    // the loaded systems to it and hands their atlases' textures to the lightmap settings.
    void LoadGIData(const char* giDataFolder) override;
    // Every added system is rendered again at the next frame.
    void ScheduleAllAlbedoUpdates() override;

    // In ascending hash order, each hash the map does not hold yet: "iws", "vis", the core files ("rsc", "rgb",
    // "ecm"), "caw", each tried even when an earlier one failed; a failed system reports "Failed loading
    // Enlighten system data for hash: 0x%s" and the others go on. True when every one that had to load loaded.
    bool LoadSystemData(const EngineString& folder, const dynamic_array<Hash128>& hashes);
    // "rpc" then "pos" for each hash not held yet; true when all loaded.
    bool LoadProbeSetData(const EngineString& folder, const dynamic_array<Hash128>& hashes);
    // "rsc", then "rgb" and "ecm" as one unit: a failure of either releases the hash's whole entry.
    bool LoadSystemCoreFiles(const EngineString& folder, const Hash128& hash);
    // "rpc", then "pos", whose failure releases the probe set's entry.
    bool LoadProbeSetFiles(const EngineString& folder, const Hash128& hash);
    // Releases the entry and takes the hash out of the loaded lists.
    void UnloadSystem(const Hash128& hash);
    void UnloadProbeSet(const Hash128& hash);

    // The frame's GI work while realtime lightmaps are on and the workers are idle: the update manager is
    // made again when the worker count changed, the worker properties follow the lightmap settings, one solve
    // is started and the textures the previous solve wrote are uploaded; sets without users are released.
    void Update();

    // Renders each system of the render queue; the rendered ones join the issue queue. The render queue is
    // emptied either way.
    void RenderQueuedAlbedo();
    // The system's albedo and emission drawn by its renderers' meta passes, dilated, halved and turned into
    // the kit's albedo and emissive buffers; true when both were rebuilt.
    bool RenderSystemAlbedo(const gikit::GeoGuid& guid);
    // The system's buffers updated and posted to it; true when posted.
    bool IssueAlbedoUpdate(const gikit::GeoGuid& guid);

    // Brings the kit's systems in step with the sorted list: those not requested are removed (their data
    // unloaded too when asked), the requested ones with data are added.
    void SyncSystems(const dynamic_array<Hash128>& requested, bool unloadRemoved);
    // The same for probe sets; a probe set joins only when the light probes' table (null: none) places it.
    void SyncProbeSets(const dynamic_array<Hash128>& requested, bool unloadRemoved, const ProbeSetMap* table);
    // Zeroes the realtime probe coefficients, one record per probe, once the workers are idle.
    void ResetProbeCoefficients(int32_t probeCount);
    // The realtime lights whose state hash is new are sent to the kit, those whose hash went are removed from it.
    void UpdateLights();
    // When the environment's state hash changed: its cube sent to the kit (or, when it cannot be rendered or
    // is not realtime, its systems marked changed), then every system and probe set marked changed.
    void UpdateEnvironment();
    // Posts the worker properties of the lightmap settings when forced or when they changed.
    void PushWorkerProperties(bool force);
    // Every added system's output was solved and every texture of their sets is uploaded.
    bool IsOutputComplete() const;
    // The lightmap settings' realtime lightmaps become the atlases' textures, each atlas through its first
    // system; "GI output for inputsystem: %s (%s) is missing." for an atlas whose first system has none.
    void BindOutputTextures();

    // The set of the atlas with one more binding, made (with its first binding) when missing.
    AtlasTextureSet& AcquireAtlasTextureSet(const Hash128& atlasHash);
    const AtlasedSystem* FindAddedSystem(const Hash128& radiosityHash) const;

    // Flushes and ends the update manager, then releases every system's and probe set's data.
    void Shutdown();

    const RadiosityData* FindRadiosityData(const Hash128& hash) const;
    const ProbeSetData* FindProbeSetData(const Hash128& hash) const;
    const RadiosityDataMap& GetRadiosityData() const { return m_RadiosityData; }
    const GIHashList& GetLoadedSystems() const { return m_LoadedSystems; }
    const GIHashList& GetLoadedProbeSets() const { return m_LoadedProbeSets; }
    HLRTManager* GetUpdateManager() const { return m_UpdateManager; }
    int32_t GetWorkerCount() const { return m_WorkerCount; }
    size_t GetAddedSystemCount() const { return m_AddedSystems.size(); }
    size_t GetAddedProbeSetCount() const { return m_AddedProbeSets.size(); }
    const dynamic_array<SphericalHarmonicsL2>& GetProbeCoefficients() const { return m_ProbeCoefficients; }
    const AtlasTextureSet* FindAtlasTextureSet(const Hash128& atlasHash) const;
    uint32_t GetOutputUploadCount() const { return m_OutputUploadCount; }
    const dynamic_array<gikit::GeoGuid>& GetRenderQueue() const { return m_RenderQueue; }
    const dynamic_array<gikit::GeoGuid>& GetIssueQueue() const { return m_IssueQueue; }
    // Frames that issued albedo updates.
    uint32_t GetAlbedoUpdateCount() const { return m_AlbedoUpdateCount; }
    const gikit::GeoGuid& GetEnvironmentGuid() const { return m_EnvironmentGuid; }
    const GILightStateSet& GetLightStates() const { return m_LightStates; }
    const Hash128& GetEnvironmentState() const { return m_EnvironmentState; }
    // The device's processor count by default; the worker count follows it.
    void SetProcessorCount(int32_t count) { m_ProcessorCount = count; }

private:
    using AddedSystemMap =
        std::map<Hash128, gikit::GeoGuid, GIHashLess, stl_allocator<std::pair<const Hash128, gikit::GeoGuid>, kMemGI>>;
    using SystemMap = std::map<gikit::GeoGuid, AtlasedSystem*, std::less<gikit::GeoGuid>,
                               stl_allocator<std::pair<const gikit::GeoGuid, AtlasedSystem*>, kMemGI>>;
    using ProbeSetObjectMap = std::map<gikit::GeoGuid, gikit::ProbeSet*, std::less<gikit::GeoGuid>,
                                       stl_allocator<std::pair<const gikit::GeoGuid, gikit::ProbeSet*>, kMemGI>>;
    using AtlasTextureSetMap = std::map<Hash128, AtlasTextureSet*, GIHashLess,
                                        stl_allocator<std::pair<const Hash128, AtlasTextureSet*>, kMemGI>>;

    void CreateUpdateManager();
    void DestroyUpdateManager();
    void AddRemoveSystems(const dynamic_array<Hash128>& added, const dynamic_array<Hash128>& removed);
    bool AddSystem(const Hash128& hash);
    void AddRemoveProbeSets(const dynamic_array<Hash128>& added, const dynamic_array<Hash128>& removed,
                            const ProbeSetMap* table);
    bool AddProbeSet(const Hash128& hash, const ProbeSetMap* table);
    // True when a solve wrote any added probe set's coefficients since the last ask.
    bool TakeProbeSetOutputChanged();
    void UploadOutputTextures();
    // The loaded data of the added system, null when it has none.
    RadiosityData* FindAddedSystemData(const gikit::GeoGuid& guid);
    void ReleaseUnusedAtlasTextureSets();

    GIHashList m_LoadedSystems;
    GIHashList m_LoadedProbeSets;
    RadiosityDataMap m_RadiosityData;
    ProbeSetDataMap m_ProbeSetData;
    int32_t m_WorkerCount = 1;
    HLRTManager* m_UpdateManager = nullptr;
    gikit::UpdateManagerWorkerProperties m_WorkerProperties;
    dynamic_array<gikit::GeoGuid> m_RenderQueue{kMemGI};
    dynamic_array<gikit::GeoGuid> m_IssueQueue{kMemGI};
    uint32_t m_AlbedoUpdateCount = 0;
    uint32_t m_OutputUploadCount = 0;
    AddedSystemMap m_AddedSystems; // data hash to the system's identifier, in hash order
    SystemMap m_Systems;
    AddedSystemMap m_AddedProbeSets; // data hash to the probe set's identifier, in hash order
    // The added sets' content hashes, made again at the first sync after a change.
    Hash128 m_AddedSystemsHash;
    Hash128 m_AddedProbeSetsHash;
    bool m_AddedSystemsHashStale = false;
    bool m_AddedProbeSetsHashStale = false;
    ProbeSetObjectMap m_ProbeSets;
    // The realtime probe coefficients the light probes read, and the kit's copy its workers write; a frame
    // with idle workers copies a changed output over.
    dynamic_array<SphericalHarmonicsL2> m_ProbeCoefficients{kMemGI};
    dynamic_array<SphericalHarmonicsL2> m_ProbeOutput{kMemGI};
    AtlasTextureSetMap m_AtlasTextureSets;
    gikit::GeoGuid m_EnvironmentGuid{0, 8};
    int32_t m_ProcessorCount;
    GILightStateSet m_LightStates{kMemGI};
    float m_FalloffTable[16] = {};
    bool m_FalloffTableFilled = false;
    Hash128 m_EnvironmentState;
    int32_t m_EnvironmentResolution = 8;
    dynamic_array<float> m_EnvironmentBuffer{kMemGI};
};

// The GI folder of a scene stored at `scenePath`: the scene's directory, "GI", the scene's file name without
// its extension (Assets/Maps/World.scene: Assets/Maps/GI/World).
EngineString GetSceneGIFolder(const EngineString& scenePath);
// The content hash of sorted keys: the 128-bit hashes of the keys chained in order from seeds (0, 0), so two
// sets hold the same keys when their hashes agree; (0, 0) for none.
Hash128 HashSortedKeys(const Hash128* keys, size_t count);

// The module's manager while the module runs, else null.
EnlightenRuntimeManager* GetEnlightenRuntimeManager();
// Module start and end (the engine's start-up and clean-up lists call them): the kit's allocator and log are
// pointed at the engine's, the manager is created and published as IEnlighten; the end undoes it all.
void GIModuleInitialize();
void GIModuleShutdown();
// The kit's allocator (memory label GI) and log (errors through ReportLogMessage), set and cleared.
void InstallGIKitHooks();
void RemoveGIKitHooks();
