/*
 * Runs realtime global illumination in the player. LoadGIData reads the precomputed systems and
 * probe sets the scene mapping names, keyed by hash, and the Sync methods bring the kit's update
 * manager in line with them. Once a frame, while the workers are idle, Update renders queued
 * albedo, sends environment, light and material changes, publishes what the last solve wrote, then
 * starts the next solve. Loaded data outlives the update manager, which is rebuilt when the worker
 * count changes. Data may be released only after its system or probe set has left the update
 * manager and the workers have been waited for.
 */
#include "Runtime/GI/Enlighten/EnlightenRuntimeManager.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Core/Callbacks/EngineCallbacks.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Init/StaticModules.h"
#include "Runtime/Core/Interfaces/ModuleInterfaceSlots.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Strings/Format.h"
#include "Runtime/Core/Threads/ProcessorCount.h"
#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "Runtime/Core/Utilities/SpookyHash.h"
#include "Runtime/GI/Enlighten/AtlasedSystem.h"
#include "Runtime/GI/Enlighten/FastAlbedoUpdates.h"
#include "Runtime/GI/Enlighten/GIAlbedoRendering.h"
#include "Runtime/GI/Enlighten/GIEnvironmentUpdates.h"
#include "Runtime/GI/Enlighten/GIFiles.h"
#include "Runtime/GI/Enlighten/GIOutputTextures.h"
#include "Runtime/GI/Enlighten/HLRTManager.h"
#include "Runtime/GI/Enlighten/ProbeSetPositions.h"
#include "Runtime/GI/Enlighten/VantoGPUTextureUpdater.h"
#include "Runtime/Graphics/LightProbes.h"
#include "Runtime/Graphics/LightmapSettings.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Loading/Scene.h"
#include "Runtime/Loading/SceneManager.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Settings/BuildSettings.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Shims/GIKit/Allocator.h"
#include "Shims/GIKit/Commands.h"
#include "Shims/GIKit/Log.h"
#include "Shims/GIKit/Materials.h"
#include "Shims/GIKit/Records.h"

namespace
{
// Set between GIModuleInitialize and GIModuleShutdown, null otherwise; the player loop entry and
// GetEnlightenRuntimeManager read it.
EnlightenRuntimeManager* s_Manager = nullptr;

void NoOp() {}

void RegisterGIModuleCallbacks()
{
    GlobalCallbackRegistry& callbacks = GetGlobalCallbacks();
    callbacks.initialized.Register(&GIModuleInitialize);
    callbacks.registered.Register(&NoOp);
    callbacks.cleanup.Register(&GIModuleShutdown);
}

const StaticModuleRegistrar s_GIModuleRegistrar(&RegisterGIModuleCallbacks, 0);

// The kit's memory comes from the engine's memory manager under the GI label.
class GIKitAllocator final : public gikit::Allocator
{
public:
    void* Allocate(size_t size, size_t alignment, const char*) override
    {
        return VANTO_MALLOC_NULL(kMemGI, size, alignment);
    }
    void Free(void* block) override { VANTO_FREE(kMemGI, block); }
};

GIKitAllocator s_KitAllocator;
gikit::LogHandler s_PreviousKitLog = nullptr;

void ReportKitMessage(uint32_t type, const char* text)
{
    if (type >= gikit::kLogError)
        ErrorString(text);
    else if (type >= gikit::kLogWarning)
        WarningString(text);
    else
        LogString(text);
}

bool HashLess(const Hash128& a, const Hash128& b)
{
    return GIHashLess()(a, b);
}

// Equality is derived from the order, so that sorting, searching and removing duplicates cannot
// disagree about which hashes are the same.
bool HashEqual(const Hash128& a, const Hash128& b)
{
    return !HashLess(a, b) && !HashLess(b, a);
}

// The list in ascending order without duplicates.
void SortUnique(dynamic_array<Hash128>& hashes)
{
    std::sort(hashes.begin(), hashes.end(), HashLess);
    hashes.resize_uninitialized(
        static_cast<size_t>(std::unique(hashes.begin(), hashes.end(), HashEqual) - hashes.begin()));
}

// A binary search, so the list must be in HashLess order: callers pass a list from SortUnique or
// the one a GIHashList keeps sorted.
bool ContainsSorted(const dynamic_array<Hash128>& hashes, const Hash128& hash)
{
    const Hash128* it = std::lower_bound(hashes.begin(), hashes.end(), hash, HashLess);
    return it != hashes.end() && HashEqual(*it, hash);
}

void GIPlayerLoopUpdate()
{
    if (s_Manager != nullptr)
        s_Manager->Update();
}

const GISettings* GetActiveGISettings()
{
    LightmapSettings* settings = GetLightmapSettings();
    return settings != nullptr ? &settings->GetGISettings() : nullptr;
}

bool RealtimeLightmapsEnabled()
{
    const GISettings* settings = GetActiveGISettings();
    return settings != nullptr && settings->m_EnableRealtimeLightmaps;
}

int32_t RuntimeCPUUsage()
{
    const LightmapSettings* settings = GetLightmapSettings();
    return settings != nullptr ? settings->GetRuntimeCPUUsage() : 25;
}

const ProbeSetMap* ProbeSetTable(const LightProbes* probes)
{
    return probes != nullptr ? &probes->GetProbeSetMap() : nullptr;
}

void ResetAllUpdateCounters(HLRTManager& manager)
{
    manager.ResetUpdateCounters(-1);
}

// Hash of the keys currently added, recomputed only after an add or removal raised the stale flag.
// Code that changes the map must raise the flag as well, or the Sync methods would compare with an
// old hash and skip a needed change. The keys come out in the map's order, which has to match the
// order of the requested list.
template <typename Map> const Hash128& AddedSetHash(const Map& added, Hash128& cached, bool& stale)
{
    if (stale)
    {
        dynamic_array<Hash128> keys(kMemTempAlloc);
        keys.reserve(added.size());
        for (const auto& entry : added)
            keys.push_back(entry.first);
        cached = HashSortedKeys(keys.data(), keys.size());
        stale = false;
    }
    return cached;
}
// Both sequences are in hash order: one walk finds the requested hashes the map lacks and the map's keys no
// longer requested.
template <typename Map>
void DiffSortedKeys(const Map& current, const dynamic_array<Hash128>& requested, dynamic_array<Hash128>& added,
                    dynamic_array<Hash128>& removed)
{
    // Current {A, C} against requested {B, C}: A is smaller and goes to removed, B is smaller than
    // C and goes to added, then the two C advance together. A duplicate in the requested list
    // would come out as added, so the list has to be unique.
    auto entry = current.begin();
    const Hash128* hash = requested.begin();
    while (entry != current.end() || hash != requested.end())
    {
        if (entry == current.end() || (hash != requested.end() && HashLess(*hash, entry->first)))
            added.push_back(*hash++);
        else if (hash == requested.end() || HashLess(entry->first, *hash))
            removed.push_back((entry++)->first);
        else
        {
            ++entry;
            ++hash;
        }
    }
}
} // namespace

// Chains the keys through one running 128-bit state: each call takes the two halves as its seed
// and leaves its result in them. The outcome depends on the order of the keys, so equal sets
// compare equal only when both are sorted alike. No keys give sixteen zero bytes.
Hash128 HashSortedKeys(const Hash128* keys, size_t count)
{
    uint64_t first = 0;
    uint64_t second = 0;
    for (size_t i = 0; i < count; ++i)
        SpookyHash::Hash128(keys[i].bytes, sizeof(keys[i].bytes), &first, &second);
    Hash128 hash;
    std::memcpy(hash.bytes, &first, 8);
    std::memcpy(hash.bytes + 8, &second, 8);
    return hash;
}

// The data sits beside the scene in a GI folder, under the scene's name: Levels/Town.scene gives
// Levels/GI/Town.
EngineString GetSceneGIFolder(const EngineString& scenePath)
{
    const EngineString name = DeletePathNameExtension(GetLastPathNameComponent(scenePath));
    return AppendPathName(AppendPathName(DeleteLastPathNameComponent(scenePath), "GI"), name);
}

bool GIHashList::Contains(const Hash128& hash) const
{
    return ContainsSorted(hashes, hash);
}

// Keeps the list sorted and free of duplicates, which Contains and the Sync methods depend on.
void GIHashList::Insert(const Hash128& hash)
{
    Hash128* it = std::lower_bound(hashes.begin(), hashes.end(), hash, HashLess);
    if (it != hashes.end() && HashEqual(*it, hash))
        return;
    // The position is kept as an index because push_back may move the array and leave the iterator
    // dangling. Rotating then brings the new last element into place: {A, C, D} with B becomes {A,
    // C, D, B} and, from index 1, {A, B, C, D}.
    const size_t index = static_cast<size_t>(it - hashes.begin());
    hashes.push_back(hash);
    std::rotate(hashes.begin() + index, hashes.end() - 1, hashes.end());
    needsSort = true;
    contentHashStale = true;
}

void GIHashList::Erase(const Hash128& hash)
{
    Hash128* it = std::lower_bound(hashes.begin(), hashes.end(), hash, HashLess);
    if (it == hashes.end() || !HashEqual(*it, hash))
        return;
    // Rotating by one moves the hash to the end with the others still in order, {A, B, C} without
    // B passing through {A, C, B}, and the last element is cut off.
    std::rotate(it, it + 1, hashes.end());
    hashes.resize_uninitialized(hashes.size() - 1);
    needsSort = true;
    contentHashStale = true;
}

void GIHashList::Clear()
{
    if (hashes.empty())
        return;
    hashes.clear();
    needsSort = true;
    contentHashStale = true;
}

EnlightenRuntimeManager::EnlightenRuntimeManager() : m_ProcessorCount(GetProcessorCountAlias()) {}

EnlightenRuntimeManager::~EnlightenRuntimeManager()
{
    Shutdown();
}

// Takes the short way for a changed emission colour: the stored emissive data is edited in place
// and the system goes straight to the issue queue, skipping the albedo render. False means nothing
// was queued, as for a renderer outside the mapping, a system index out of range or a system whose
// data is not loaded.
bool EnlightenRuntimeManager::UpdateRendererEmission(Object& renderer, const float color[4])
{
    const LightmapSettings* settings = GetLightmapSettings();
    if (settings == nullptr)
        return false;
    const GISceneMapping& mapping = settings->GetGISceneMapping();
    const GIRendererInformation* entry = mapping.GetRendererInformation(renderer.GetInstanceID());
    if (entry == nullptr || entry->systemId < 0 || static_cast<size_t>(entry->systemId) >= mapping.m_Systems.size())
        return false;
    const GISystemInformation& system = mapping.m_Systems[static_cast<size_t>(entry->systemId)];
    auto data = m_RadiosityData.find(system.radiositySystemHash);
    if (data == m_RadiosityData.end() || !UpdateMaterialEmissiveFast(entry->instanceHash, data->second, color))
        return false;
    // The queues hold guids made from the input system hash, while the data map is keyed by the
    // radiosity system hash; FindAddedSystemData translates back.
    m_IssueQueue.push_back(gikit::GeoGuid::FromBytes(system.inputSystemHash.bytes));
    return true;
}

bool EnlightenRuntimeManager::ScheduleRendererAlbedoUpdate(int32_t rendererInstanceID)
{
    const LightmapSettings* settings = GetLightmapSettings();
    if (settings == nullptr)
        return false;
    const Hash128 system = settings->GetGISceneMapping().GetInputSystemHash(rendererInstanceID);
    if (HashEqual(system, Hash128()))
        return false;
    // The queue is not checked for duplicates: a system scheduled twice before the next Update is
    // rendered twice.
    m_RenderQueue.push_back(gikit::GeoGuid::FromBytes(system.bytes));
    return true;
}

void EnlightenRuntimeManager::ScheduleAllAlbedoUpdates()
{
    for (const auto& entry : m_AddedSystems)
        m_RenderQueue.push_back(entry.second);
}

// Searches by value, since the map runs from hash to guid. Null also covers a system that left the
// update manager after it was queued, so its stale guid ends here.
RadiosityData* EnlightenRuntimeManager::FindAddedSystemData(const gikit::GeoGuid& guid)
{
    for (const auto& entry : m_AddedSystems)
    {
        if (entry.second == guid)
        {
            auto data = m_RadiosityData.find(entry.first);
            return data != m_RadiosityData.end() ? &data->second : nullptr;
        }
    }
    return nullptr;
}

void EnlightenRuntimeManager::RenderQueuedAlbedo()
{
    for (const gikit::GeoGuid& guid : m_RenderQueue)
    {
        if (RenderSystemAlbedo(guid))
            m_IssueQueue.push_back(guid);
    }
    m_RenderQueue.clear();
}

bool EnlightenRuntimeManager::RenderSystemAlbedo(const gikit::GeoGuid& guid)
{
    RadiosityData* data = FindAddedSystemData(guid);
    if (data == nullptr || !data->AllocateMaterialBuffers() || data->materialData == nullptr)
        return false;
    int32_t width = 0;
    int32_t height = 0;
    if (!gikit::GetTextureSize(*data->radSystemCore, 1, width, height) || width <= 0 || height <= 0)
        return false;
    // Four bytes a texel: 64 by 32 texels take 8192 bytes, matching the row length given to the
    // kit below.
    const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    dynamic_array<uint8_t> scratch(kMemTempAlloc);
    scratch.resize_initialized(bytes, 0);
    dynamic_array<MetaPassItem> items(kMemTempAlloc);
    if (const LightmapSettings* settings = GetLightmapSettings())
        BuildMetaPassItems(settings->GetGISceneMapping(), guid, items);
    if (!RenderAlbedoImage(2 * width, 2 * height, items, scratch.data(), 1, 1, kMetaPassAlbedo, true, data->ecmMap))
        return false;
    // Each image is drawn into the scratch buffer first, so a failed render leaves the stored
    // texels of that kind as they were. When the emission render fails, the new albedo texels are
    // already stored, but neither kit buffer has been filled yet.
    std::memcpy(data->albedoTextureData, scratch.data(), bytes);
    if (!RenderEmissionImage(2 * width, 2 * height, items, scratch.data(), 1, 1, kMetaPassRealtimeEmission, true,
                             data->ecmMap))
        return false;
    std::memcpy(data->emissiveTextureData, scratch.data(), bytes);
    gikit::TextureParameters texture;
    texture.width = width;
    texture.height = height;
    texture.rowBytes = width * 4;
    texture.texels = data->albedoTextureData;
    if (!gikit::InitialiseAlbedoBufferFromTexture(data->dynamicMaterialWorkspace, data->materialData, texture, 1,
                                                  data->albedoBuffer))
        return false;
    texture.texels = data->emissiveTextureData;
    return gikit::InitialiseEmissiveBufferFromTexture(data->dynamicMaterialWorkspace, data->materialData, texture, 1,
                                                      data->emissiveBuffer, 97.0f);
}

// Has to run while the workers are idle, because it writes the material buffers that an earlier
// command gave to the kit. Update calls it after its busy test.
bool EnlightenRuntimeManager::IssueAlbedoUpdate(const gikit::GeoGuid& guid)
{
    RadiosityData* data = FindAddedSystemData(guid);
    if (data == nullptr || m_UpdateManager == nullptr || !data->AllocateMaterialBuffers() ||
        data->materialData == nullptr)
        return false;
    static_cast<void>(
        gikit::UpdateAlbedoBuffer(data->dynamicMaterialWorkspace, data->materialData, data->albedoBuffer));
    static_cast<void>(
        gikit::UpdateEmissiveBuffer(data->dynamicMaterialWorkspace, data->materialData, data->emissiveBuffer));
    gikit::SystemAlbedoData value;
    value.albedoBuffer = data->albedoBuffer;
    value.emissiveBuffer = data->emissiveBuffer;
    value.changed = true;
    gikit::SetParameterCommand<gikit::CpuSystem, gikit::SystemAlbedoData> command(
        guid, &gikit::CpuSystem::SetAlbedoData, value);
    PostUpdateManagerCommand(command, *m_UpdateManager);
    return true;
}

void EnlightenRuntimeManager::LoadSceneGIData(int32_t sceneHandle)
{
    const VantoScene* scene = GetRuntimeSceneManager().GetSceneByHandle(sceneHandle);
    if (scene == nullptr)
        return;
    EngineString path(scene->GetPath());
    if (scene->GetBuildIndex() != -1)
    {
        if (const BuildSettings* settings = GetBuildSettingsPtr())
            path = settings->GetScenePathAt(scene->GetBuildIndex());
    }
    LoadGIData(GetSceneGIFolder(path).c_str());
}

void EnlightenRuntimeManager::LoadGIData(const char* giDataFolder)
{
    // The workers read the loaded data, so they come to rest before the maps and arrays below
    // change.
    if (m_UpdateManager != nullptr)
        m_UpdateManager->FlushAndWait();
    dynamic_array<Hash128> systems(kMemTempAlloc);
    dynamic_array<Hash128> probeSets(kMemTempAlloc);
    if (const LightmapSettings* settings = GetLightmapSettings())
    {
        settings->GetGISceneMapping().GetRadiositySystemHashes(systems);
        settings->GetGISceneMapping().GetProbesetHashes(probeSets);
    }
    SortUnique(systems);
    SortUnique(probeSets);
    LightProbes* probes = GetLightProbes();
    // The table gives AddProbeSet the first coefficient record of a set, so it is rebuilt before
    // sets are added.
    if (probes != nullptr)
        probes->RebuildProbeSetMap();
    const ProbeSetMap* table = ProbeSetTable(probes);

    // An empty folder only follows the mapping: nothing new is looked for.
    const EngineString folder(giDataFolder != nullptr ? giDataFolder : "");
    if (!folder.empty())
    {
        static_cast<void>(LoadSystemData(folder, systems));
        static_cast<void>(LoadProbeSetData(folder, probeSets));
    }
    const int32_t probeCount = probes != nullptr ? probes->GetData().GetProbeCount() : 0;
    // Compared after the files were read, so a set loaded just now counts as held. Mapping {A}
    // against held {A, C}, or a mapped set that failed to load, makes the lists differ and resets
    // the coefficients. The size test comes first because std::equal walks the second list without
    // an end check.
    const bool sameProbeSets =
        probeSets.size() == m_LoadedProbeSets.hashes.size() &&
        std::equal(probeSets.begin(), probeSets.end(), m_LoadedProbeSets.hashes.begin(), HashEqual);
    if (static_cast<size_t>(probeCount) != m_ProbeCoefficients.size() || !sameProbeSets)
        ResetProbeCoefficients(probeCount);
    // A new update manager first takes in what is in the loaded lists, which may still include
    // data of the previous mapping; the syncs below then bring it to the new one.
    if (m_UpdateManager == nullptr)
        CreateUpdateManager();
    SyncSystems(systems, true);
    SyncProbeSets(probeSets, true, table);

    // Data can be held without having been added, and the syncs above do not reach it. The hashes
    // are copied out first: unloading erases the map entry being walked, and UnloadSystem still
    // reads its argument after the erase.
    dynamic_array<Hash128> unloaded(kMemTempAlloc);
    for (const auto& entry : m_RadiosityData)
    {
        if (!ContainsSorted(systems, entry.first))
            unloaded.push_back(entry.first);
    }
    for (const Hash128& hash : unloaded)
        UnloadSystem(hash);
    unloaded.clear();
    for (const auto& entry : m_ProbeSetData)
    {
        if (!ContainsSorted(probeSets, entry.first))
            unloaded.push_back(entry.first);
    }
    for (const Hash128& hash : unloaded)
        UnloadProbeSet(hash);
    // From the mapping down to what is really loaded: a mapped system whose files failed is not
    // asked for again here, while a loaded one that could not be added gets a second try.
    SyncSystems(m_LoadedSystems.hashes, true);
    SyncProbeSets(m_LoadedProbeSets.hashes, true, table);
    // Taken (and the probes' listeners told) only when the counts match.
    if (probes != nullptr)
        probes->SetRealtimeCoefficients(&m_ProbeCoefficients);

    if (RealtimeLightmapsEnabled())
    {
        for (const auto& entry : m_AddedSystems)
            m_RenderQueue.push_back(entry.second);
        // A state no environment hashes to: the environment is sent again at the next frame.
        std::memset(m_EnvironmentState.bytes, 0xFF, sizeof(m_EnvironmentState.bytes));
    }
    BindOutputTextures();
}

void EnlightenRuntimeManager::ResetProbeCoefficients(int32_t probeCount)
{
    if (m_UpdateManager != nullptr)
        m_UpdateManager->FlushAndWait();
    // A negative or zero count empties both arrays. They keep one length, on which the copy in
    // Update relies. With an unchanged count the arrays stay where they are, so added sets keep
    // their pointers and the records are just reset.
    const size_t count = probeCount > 0 ? static_cast<size_t>(probeCount) : 0;
    if (count != m_ProbeCoefficients.size())
    {
        // The added probe sets write into the array: they leave before it moves and join again at the next
        // sync, pointed at the new records. The light probes let go of it too.
        if (m_UpdateManager != nullptr)
            SyncProbeSets(dynamic_array<Hash128>(kMemTempAlloc), false, nullptr);
        if (LightProbes* probes = GetLightProbes();
            probes != nullptr && probes->GetRealtimeCoefficients() == &m_ProbeCoefficients)
            probes->SetRealtimeCoefficients(nullptr);
        m_ProbeCoefficients.resize_initialized(count, SphericalHarmonicsL2());
        m_ProbeOutput.resize_initialized(count, SphericalHarmonicsL2());
    }
    for (SphericalHarmonicsL2& record : m_ProbeCoefficients)
        record = SphericalHarmonicsL2();
    for (SphericalHarmonicsL2& record : m_ProbeOutput)
        record = SphericalHarmonicsL2();
}

// Needs a sorted, duplicate-free list, and a live update manager whenever that list differs from
// what is added. The hash comparison settles the common case without walking the two side by side.
// With unloadRemoved false the data stays loaded, so the set can join another update manager
// later.
void EnlightenRuntimeManager::SyncProbeSets(const dynamic_array<Hash128>& requested, bool unloadRemoved,
                                            const ProbeSetMap* table)
{
    if (HashEqual(AddedSetHash(m_AddedProbeSets, m_AddedProbeSetsHash, m_AddedProbeSetsHashStale),
                  HashSortedKeys(requested.data(), requested.size())))
        return;
    dynamic_array<Hash128> added(kMemTempAlloc);
    dynamic_array<Hash128> removed(kMemTempAlloc);
    DiffSortedKeys(m_AddedProbeSets, requested, added, removed);
    if (added.empty() && removed.empty())
        return;
    AddRemoveProbeSets(added, removed, table);
    if (!unloadRemoved)
        return;
    for (const Hash128& gone : removed)
    {
        m_UpdateManager->FlushAndWait();
        UnloadProbeSet(gone);
    }
}

void EnlightenRuntimeManager::AddRemoveProbeSets(const dynamic_array<Hash128>& added,
                                                 const dynamic_array<Hash128>& removed, const ProbeSetMap* table)
{
    for (const Hash128& hash : removed)
    {
        auto entry = m_AddedProbeSets.find(hash);
        if (entry == m_AddedProbeSets.end())
            continue;
        // The guid is read through the entry, so the entry is erased last, after the kit and the
        // guid map have let go of the set.
        m_UpdateManager->RemoveProbeSet(entry->second, 0);
        m_ProbeSets.erase(entry->second);
        m_AddedProbeSets.erase(entry);
        m_AddedProbeSetsHashStale = true;
    }
    bool changed = !removed.empty();
    // The call stands to the right of |=, so it runs even when changed is already true; with ||
    // the remaining sets would be skipped.
    for (const Hash128& hash : added)
        changed |= AddProbeSet(hash, table);
    if (changed)
        ResetAllUpdateCounters(*m_UpdateManager);
}

bool EnlightenRuntimeManager::AddProbeSet(const Hash128& hash, const ProbeSetMap* table)
{
    const EngineString digits = hash.ToString();
    auto found = m_ProbeSetData.find(hash);
    if (found == m_ProbeSetData.end() || found->second.core == nullptr)
    {
        ErrorString(Format("Error adding Enlighten probeset %s: Data not available.", digits.c_str()).c_str());
        return false;
    }
    // A set the table does not place is left out without an error, and so is every set when there
    // is no table.
    const int32_t first = table != nullptr ? table->FindProbeSetOffset(hash) : -1;
    if (first < 0)
        return false;
    const ProbeSetData& data = found->second;
    // An offset of 10 with 4 probes needs 14 records; an array of 13 refuses the set.
    const size_t probeCount = data.positions != nullptr ? data.positions->GetPositions().size() : 0;
    // A table placing the set's probes past the scene's coefficients would have the kit write beyond them.
    if (static_cast<size_t>(first) + probeCount > m_ProbeOutput.size())
        return false;
    // The kit keeps this address and writes there during solves, so m_ProbeOutput must not be
    // resized while a set is added.
    float* output =
        m_ProbeOutput.data() != nullptr ? m_ProbeOutput[static_cast<size_t>(first)].m_Coefficients : nullptr;
    gikit::ProbeSet* probeSet = m_UpdateManager->AllocateProbeSet(
        data.core, 0, data.positions != nullptr ? data.positions->GetPositions().data() : nullptr,
        static_cast<int32_t>(probeCount), 9, output);
    if (probeSet == nullptr)
    {
        ErrorString(
            Format("Error adding Enlighten probe set: Failed to allocate probe set %s.", digits.c_str()).c_str());
        return false;
    }
    const gikit::GeoGuid guid = probeSet->GetGuid();
    if (!m_UpdateManager->AddProbeSet(probeSet))
    {
        m_UpdateManager->RemoveProbeSet(guid, 0);
        ErrorString(
            Format("Error adding Enlighten probe set: Failed to add probe set %s to update manager.", digits.c_str())
                .c_str());
        return false;
    }
    gikit::SetParameterCommand<gikit::ProbeSet, gikit::GeoGuid> environment(guid, &gikit::ProbeSet::SetEnvironmentGuid,
                                                                            m_EnvironmentGuid);
    PostUpdateManagerCommand(environment, *m_UpdateManager);
    m_AddedProbeSets.emplace(hash, guid);
    m_AddedProbeSetsHashStale = true;
    m_ProbeSets.emplace(guid, probeSet);
    return true;
}

// Asks every added set without stopping at the first yes; one changed set is enough for Update to
// publish the whole array.
bool EnlightenRuntimeManager::TakeProbeSetOutputChanged()
{
    bool changed = false;
    for (const auto& entry : m_ProbeSets)
        changed |= m_UpdateManager->HasProbeSetOutputChanged(entry.first);
    return changed;
}

// The requested list may be the one inside m_LoadedSystems: the differences are copied into lists
// of their own before UnloadSystem edits that member. The order is fixed as well: the system
// leaves the update manager, the workers are waited for, and only then is its data released.
void EnlightenRuntimeManager::SyncSystems(const dynamic_array<Hash128>& requested, bool unloadRemoved)
{
    if (HashEqual(AddedSetHash(m_AddedSystems, m_AddedSystemsHash, m_AddedSystemsHashStale),
                  HashSortedKeys(requested.data(), requested.size())))
        return;
    dynamic_array<Hash128> added(kMemTempAlloc);
    dynamic_array<Hash128> removed(kMemTempAlloc);
    DiffSortedKeys(m_AddedSystems, requested, added, removed);
    if (added.empty() && removed.empty())
        return;
    AddRemoveSystems(added, removed);
    if (!unloadRemoved)
        return;
    for (const Hash128& gone : removed)
    {
        m_UpdateManager->FlushAndWait();
        UnloadSystem(gone);
    }
}

void EnlightenRuntimeManager::AddRemoveSystems(const dynamic_array<Hash128>& added,
                                               const dynamic_array<Hash128>& removed)
{
    for (const Hash128& hash : removed)
    {
        auto entry = m_AddedSystems.find(hash);
        if (entry == m_AddedSystems.end())
            continue;
        // The solution space goes first, as it is reached through the system, which RemoveSystem
        // gives up. The pointers in m_Systems are borrowed from the kit, so the entry goes with
        // the system.
        const gikit::GeoGuid guid = entry->second;
        auto system = m_Systems.find(guid);
        gikit::SolutionSpace* space = system != m_Systems.end() ? system->second->GetSolutionSpace() : nullptr;
        m_UpdateManager->ReleaseSystemSolutionSpaces(&space, 1);
        m_UpdateManager->RemoveSystem(guid, 0);
        if (system != m_Systems.end())
            m_Systems.erase(system);
        m_AddedSystems.erase(entry);
        m_AddedSystemsHashStale = true;
    }
    bool changed = !removed.empty();
    for (const Hash128& hash : added)
        changed |= AddSystem(hash);
    if (changed)
        ResetAllUpdateCounters(*m_UpdateManager);
}

bool EnlightenRuntimeManager::AddSystem(const Hash128& hash)
{
    const EngineString digits = hash.ToString();
    auto found = m_RadiosityData.find(hash);
    if (found == m_RadiosityData.end() || found->second.radSystemCore == nullptr)
    {
        ErrorString(
            Format("Error adding Enlighten system data: %s. RadiosityData is missing.", digits.c_str()).c_str());
        return false;
    }
    RadiosityData& data = found->second;
    gikit::CpuSystem* allocated = m_UpdateManager->AllocateSystem(data.inputWorkspace, data.visibilityData, 1);
    // The cast is unchecked: it relies on the update manager allocating AtlasedSystem objects,
    // whose atlas binding IsOutputComplete reads later.
    auto* system = static_cast<AtlasedSystem*>(allocated);
    if (system == nullptr)
    {
        ErrorString(Format("Error adding Enlighten system %s: Failed to allocate system.", digits.c_str()).c_str());
        return false;
    }
    const gikit::GeoGuid guid = system->GetGuid();
    if (!m_UpdateManager->AddSystem(system))
    {
        m_UpdateManager->RemoveSystem(guid, 0);
        ErrorString(
            Format("Error adding Enlighten system %s: Failed to add system to manager.", digits.c_str()).c_str());
        return false;
    }
    gikit::IGpuTexture* textures[gikit::kSystemOutputCount] = {nullptr, nullptr, nullptr, nullptr};
    for (int32_t index = 0; index < 2; ++index)
    {
        VantoGPUTextureUpdater::Desc desc;
        desc.formatCode = 3;
        desc.rowPitch = GetGITextureRowBytes(guid);
        desc.width = data.radSystemCore->GetOutputWidth();
        desc.height = data.radSystemCore->GetOutputHeight();
        desc.destination = GetSystemOutputTarget(*this, guid, *system, data, index);
        desc.colourSpace = GetActiveColorSpace();
        desc.layoutCode = 5;
        desc.outputIndex = index;
        textures[index] = CreateVantoGPUTexture(desc);
    }
    gikit::SolutionSpace* space = m_UpdateManager->AllocateSystemSolutionSpace(data.radSystemCore, textures, 6);
    if (space == nullptr)
    {
        // Without a solution space nothing owns the two textures.
        for (gikit::IGpuTexture* texture : textures)
        {
            if (texture != nullptr)
                texture->Release();
        }
        ErrorString(
            Format("Error adding Enlighten system %s: Failed to allocate system solution space.", digits.c_str())
                .c_str());
        return false;
    }
    m_UpdateManager->SetSystemSolutionSpace(guid, space);
    gikit::SetParameterCommand<gikit::CpuSystem, gikit::GeoGuid> environment(
        guid, &gikit::CpuSystem::SetEnvironmentGuid, m_EnvironmentGuid);
    PostUpdateManagerCommand(environment, *m_UpdateManager);
    m_AddedSystems.emplace(hash, guid);
    m_AddedSystemsHashStale = true;
    m_Systems.emplace(guid, system);
    // A new system has no rendered albedo yet, so it is queued for the next Update.
    m_RenderQueue.push_back(guid);
    return true;
}

void EnlightenRuntimeManager::PushWorkerProperties(bool force)
{
    const GISettings* settings = GetActiveGISettings();
    const float bounce = settings != nullptr ? settings->m_BounceScale : 1.0f;
    const float indirect = settings != nullptr ? settings->m_IndirectOutputScale : 1.0f;
    const float coherence = settings != nullptr ? settings->m_TemporalCoherenceThreshold : 1.0f;
    gikit::UpdateManagerWorkerProperties& held = m_WorkerProperties;
    // Exact comparison is enough, as the held values are copies of the same settings. The
    // interpolation threshold is constant and left out. Force is for a new update manager: the
    // held values may already match, yet that manager has not received them.
    if (!force && held.m_Mode == 2 && held.m_BounceScale == bounce && held.m_IndirectOutputScale == indirect &&
        held.m_TemporalCoherenceThreshold == coherence)
        return;
    held.m_BounceScale = bounce;
    held.m_IndirectOutputScale = indirect;
    held.m_TemporalCoherenceThreshold = coherence;
    held.m_InterpolationThreshold = 0.2f;
    held.m_Mode = 2;
    if (m_UpdateManager == nullptr)
        return;
    m_UpdateManager->SetWorkerProperties(held);
    ResetAllUpdateCounters(*m_UpdateManager);
}

// The order matters. The worker count is checked before the busy test, so a changed setting
// rebuilds even while a solve runs (the rebuild waits for it). Past that test the workers are idle
// and the steps may touch buffers shared with them; the solve started at the end closes that
// window. With realtime lightmaps off nothing runs and the queues keep their entries.
void EnlightenRuntimeManager::Update()
{
    if (!RealtimeLightmapsEnabled() || m_UpdateManager == nullptr)
        return;
    if (GetWorkerThreadCount(m_ProcessorCount, RuntimeCPUUsage()) != m_WorkerCount)
        CreateUpdateManager();
    if (m_UpdateManager->IsBusy())
        return;
    RenderQueuedAlbedo();
    UpdateEnvironment();
    UpdateLights();
    PushWorkerProperties(false);
    for (const gikit::GeoGuid& guid : m_IssueQueue)
    {
        if (!IssueAlbedoUpdate(guid))
            ErrorString("Failed to issue albedo update.");
    }
    if (!m_IssueQueue.empty())
    {
        ++m_AlbedoUpdateCount;
        m_IssueQueue.clear();
    }
    // The kit's solve runs on its workers after Update returns: what the previous solve wrote is uploaded
    // now, while they are idle, and the next solve starts after.
    UploadOutputTextures();
    // The same for the probes: the kit writes its own copy while the renderers read the published one.
    const bool probesChanged = TakeProbeSetOutputChanged();
    if (probesChanged)
        std::copy(m_ProbeOutput.begin(), m_ProbeOutput.end(), m_ProbeCoefficients.begin());
    ReleaseUnusedAtlasTextureSets();
    // Listeners are told only after the copy, so they find the new values in the published array.
    if (probesChanged)
        GetEngineCallbacks().lightProbesChanged.Invoke();
    m_UpdateManager->Update();
}

void EnlightenRuntimeManager::UpdateEnvironment()
{
    // The cube is rendered again only when this hash differs from the one stored by the last pass.
    const Hash128 state = GetEnvironmentHash();
    if (std::memcmp(state.bytes, m_EnvironmentState.bytes, sizeof(state.bytes)) == 0 || m_UpdateManager == nullptr)
        return;
    const Hash128 zero;
    const RenderSettings* render = GetRenderSettingsPtr();
    bool sent = false;
    if (std::memcmp(state.bytes, zero.bytes, sizeof(zero.bytes)) != 0 && render != nullptr)
    {
        // Six faces of four floats a texel: a resolution of 16 gives 6 * 16 * 16 * 4 = 6144
        // floats. The buffer is kept between updates and resized when the resolution changes.
        const size_t floats = static_cast<size_t>(6 * m_EnvironmentResolution * m_EnvironmentResolution * 4);
        if (m_EnvironmentBuffer.size() != floats)
            m_EnvironmentBuffer.resize_uninitialized(floats);
        if (RenderEnvironmentCube(*render, m_EnvironmentResolution, m_EnvironmentBuffer.data()))
        {
            m_UpdateManager->UpdateEnvironment(m_EnvironmentGuid, m_EnvironmentResolution, m_EnvironmentBuffer.data());
            sent = true;
        }
    }
    // Without render settings, with a zero state or after a failed render no cube went over, so
    // the change alone is announced.
    if (!sent)
        m_UpdateManager->MarkEnvironmentChanged(m_EnvironmentGuid);
    m_UpdateManager->MarkAllChanged();
    m_EnvironmentState = state;
}

// The kit knows a light by the hash of its state, not by its instance. When light 7 goes from
// state A to B, the pair (A, 7) is removed and (B, 7) added: kit light A goes unless another light
// still has that state, and B is posted.
void EnlightenRuntimeManager::UpdateLights()
{
    dynamic_array<Light*> lights(kMemTempAlloc);
    GatherRealtimeLights(lights, 4, false);
    GILightStateSet next(kMemTempAlloc);
    for (Light* light : lights)
        next.push_back({HashLightState(*light), light->GetInstanceID()});
    SortLightStates(next);
    GILightStateSet added(kMemTempAlloc);
    GILightStateSet removed(kMemTempAlloc);
    if (DiffLightStates(m_LightStates, next, added, removed) == 0)
        return;
    if (!m_FalloffTableFilled)
    {
        FillLightFalloffTable(m_FalloffTable);
        m_FalloffTableFilled = true;
    }
    // Allocated under the GI label, as it is moved into m_LightStates and outlives the temporary
    // lists of this call.
    GILightStateSet kept(kMemGI);
    for (const GILightState& entry : m_LightStates)
    {
        // The comparison must be the order SortLightStates produces, state bytes first and then
        // instance ID, or the search misses entries. The search by state alone below works for the
        // same reason: equal states stand next to each other.
        const bool gone = std::binary_search(removed.begin(), removed.end(), entry,
                                             [](const GILightState& a, const GILightState& b)
                                             {
                                                 const int order =
                                                     std::memcmp(a.state.bytes, b.state.bytes, sizeof(a.state.bytes));
                                                 return order != 0 ? order < 0 : a.instanceID < b.instanceID;
                                             });
        if (gone)
        {
            // Lights alike share their state hash and so one kit light: it stays while any of them is on.
            const bool shared =
                std::binary_search(next.begin(), next.end(), entry,
                                   [](const GILightState& a, const GILightState& b)
                                   { return std::memcmp(a.state.bytes, b.state.bytes, sizeof(a.state.bytes)) < 0; });
            if (m_UpdateManager != nullptr && !shared)
                m_UpdateManager->RemoveLight(gikit::GeoGuid::FromBytes(entry.state.bytes));
        }
        else
            kept.push_back(entry);
    }
    for (const GILightState& entry : added)
    {
        kept.push_back(entry);
        if (auto* light = dynamic_cast<Light*>(FindObjectInRegistry(entry.instanceID)))
            static_cast<void>(PostLightUpdate(entry, *light, m_UpdateManager, m_FalloffTable));
    }
    // Additions were appended at the end; the next diff and its searches expect sorted lists.
    SortLightStates(kept);
    m_LightStates = std::move(kept);
}

void EnlightenRuntimeManager::UploadOutputTextures()
{
    bool uploaded = false;
    for (auto& entry : m_AtlasTextureSets)
    {
        AtlasTextureSet& set = *entry.second;
        for (int32_t slot = 0; slot < 3; ++slot)
        {
            if (set.dirty[slot] == 0)
                continue;
            // Cleared also when the texture is gone, so a destroyed texture is not looked up again
            // in each frame.
            set.dirty[slot] = 0;
            if (auto* texture = dynamic_cast<Texture2D*>(FindObjectInRegistry(set.textures[slot])))
            {
                texture->Apply(false, false);
                uploaded = true;
            }
        }
    }
    if (uploaded)
        ++m_OutputUploadCount;
}

void EnlightenRuntimeManager::ReleaseUnusedAtlasTextureSets()
{
    for (auto entry = m_AtlasTextureSets.begin(); entry != m_AtlasTextureSets.end();)
    {
        // Release reports an error for a set in use, so the count is tested first. The set is
        // deleted while the entry still holds its pointer; erase then supplies the next iterator.
        if (entry->second->users.load() != 0 || !entry->second->Release())
        {
            ++entry;
            continue;
        }
        VantoDelete(entry->second, kMemGI);
        entry = m_AtlasTextureSets.erase(entry);
    }
}

// One call is one binding. A new set starts at 1, which is the first caller's, so only later calls
// add to it: two systems acquiring twice each bring it to 4, and AtlasedSystem's destructor takes
// off 2 at a time, back to 0.
AtlasTextureSet& EnlightenRuntimeManager::AcquireAtlasTextureSet(const Hash128& atlasHash)
{
    auto entry = m_AtlasTextureSets.find(atlasHash);
    if (entry != m_AtlasTextureSets.end())
    {
        entry->second->users.fetch_add(1);
        return *entry->second;
    }
    AtlasTextureSet* set = VANTO_NEW(AtlasTextureSet, kMemGI)();
    m_AtlasTextureSets.emplace(atlasHash, set);
    return *set;
}

const AtlasTextureSet* EnlightenRuntimeManager::FindAtlasTextureSet(const Hash128& atlasHash) const
{
    auto entry = m_AtlasTextureSets.find(atlasHash);
    return entry != m_AtlasTextureSets.end() ? entry->second : nullptr;
}

// Goes from hash to guid to pointer. The system belongs to the kit, so the pointer must not be
// kept past its removal from the update manager.
const AtlasedSystem* EnlightenRuntimeManager::FindAddedSystem(const Hash128& radiosityHash) const
{
    auto entry = m_AddedSystems.find(radiosityHash);
    if (entry == m_AddedSystems.end())
        return nullptr;
    auto system = m_Systems.find(entry->second);
    return system != m_Systems.end() ? system->second : nullptr;
}

// True with no systems at all. A finished solve is not enough: a raised flag means texels not yet
// uploaded, so the output still counts as incomplete.
bool EnlightenRuntimeManager::IsOutputComplete() const
{
    for (const auto& entry : m_Systems)
    {
        const gikit::SolutionSpace* space = entry.second->GetSolutionSpace();
        if (space == nullptr || !space->IsOutputComplete())
            return false;
        if (const AtlasTextureSet* set = entry.second->GetAtlasTextureSet())
        {
            if (set->dirty[0] != 0 || set->dirty[1] != 0 || set->dirty[2] != 0)
                return false;
        }
    }
    return true;
}

void EnlightenRuntimeManager::BindOutputTextures()
{
    LightmapSettings* settings = GetLightmapSettings();
    if (settings == nullptr)
        return;
    const GISceneMapping& mapping = settings->GetGISceneMapping();
    dynamic_array<RealtimeLightmapTextureIds> ids(kMemTempAlloc);
    for (const GISystemAtlasInformation& atlas : mapping.m_SystemAtlases)
    {
        // An atlas without a valid first system still contributes its default triple, which keeps
        // the list index equal to the atlas index. The first system stands for the others of its
        // atlas, since they share the textures.
        RealtimeLightmapTextureIds triple;
        if (atlas.firstSystemId >= 0 && static_cast<size_t>(atlas.firstSystemId) < mapping.m_Systems.size())
        {
            const GISystemInformation& system = mapping.m_Systems[static_cast<size_t>(atlas.firstSystemId)];
            Texture2D* textures[3];
            for (int32_t index = 0; index < 3; ++index)
                textures[index] = FindSystemOutputTexture(*this, system.radiositySystemHash, index);
            if (textures[0] == nullptr)
                WarningString(Format("GI output for inputsystem: %s (%s) is missing.",
                                     system.inputSystemHash.ToString().c_str(),
                                     system.radiositySystemHash.ToString().c_str())
                                  .c_str());
            triple.lightmap = textures[0] != nullptr ? textures[0]->GetTextureID() : 0;
            triple.directionality = textures[1] != nullptr ? textures[1]->GetTextureID() : 0;
            triple.normal = textures[2] != nullptr ? textures[2]->GetTextureID() : 0;
        }
        ids.push_back(triple);
    }
    settings->SetRealtimeLightmapTextureIds(ids.data(), ids.size());
}

bool EnlightenRuntimeManager::LoadSystemData(const EngineString& folder, const dynamic_array<Hash128>& hashes)
{
    dynamic_array<Hash128> ordered(hashes);
    SortUnique(ordered);
    bool all = true;
    for (const Hash128& hash : ordered)
    {
        if (m_RadiosityData.find(hash) != m_RadiosityData.end())
            continue;
        // Every step runs even after a failed one, so that what can be loaded is.
        bool loaded = StoreSystemGIFile(kGIInputWorkspace, folder, hash, m_RadiosityData);
        loaded &= StoreSystemGIFile(kGIVisibilityData, folder, hash, m_RadiosityData);
        loaded &= LoadSystemCoreFiles(folder, hash);
        loaded &= StoreSystemGIFile(kGIMaterialData, folder, hash, m_RadiosityData);
        if (!loaded)
        {
            ErrorString(Format("Failed loading Enlighten system data for hash: 0x%s", hash.ToString().c_str()).c_str());
            all = false;
        }
    }
    return all;
}

// The core, the texture and the ECM map count as one unit: when one of the latter two fails,
// UnloadSystem takes back what was stored. Only a complete unit enters m_LoadedSystems, the list a
// rebuilt update manager is filled from.
bool EnlightenRuntimeManager::LoadSystemCoreFiles(const EngineString& folder, const Hash128& hash)
{
    if (!StoreSystemGIFile(kGIRadSystemCore, folder, hash, m_RadiosityData))
        return false;
    const bool texture = StoreSystemGIFile(kGIRGBXTexture, folder, hash, m_RadiosityData);
    if (!texture || !StoreSystemGIFile(kGIEcmMap, folder, hash, m_RadiosityData))
    {
        UnloadSystem(hash);
        return false;
    }
    m_LoadedSystems.Insert(hash);
    return true;
}

bool EnlightenRuntimeManager::LoadProbeSetData(const EngineString& folder, const dynamic_array<Hash128>& hashes)
{
    dynamic_array<Hash128> ordered(hashes);
    SortUnique(ordered);
    bool all = true;
    for (const Hash128& hash : ordered)
    {
        if (m_ProbeSetData.find(hash) == m_ProbeSetData.end())
            all &= LoadProbeSetFiles(folder, hash);
    }
    return all;
}

// Positions are needed along with the core, so a set without them is taken back and stays out of
// m_LoadedProbeSets.
bool EnlightenRuntimeManager::LoadProbeSetFiles(const EngineString& folder, const Hash128& hash)
{
    if (!StoreProbeSetGIFile(kGIRadProbeSetCore, folder, hash, m_ProbeSetData))
        return false;
    if (!StoreProbeSetGIFile(kGIProbePositions, folder, hash, m_ProbeSetData))
    {
        UnloadProbeSet(hash);
        return false;
    }
    m_LoadedProbeSets.Insert(hash);
    return true;
}

// Must not run while the update manager still uses the system. An unknown hash is accepted and
// changes nothing.
void EnlightenRuntimeManager::UnloadSystem(const Hash128& hash)
{
    auto it = m_RadiosityData.find(hash);
    if (it != m_RadiosityData.end())
    {
        it->second.Release();
        m_RadiosityData.erase(it);
    }
    m_LoadedSystems.Erase(hash);
}

void EnlightenRuntimeManager::UnloadProbeSet(const Hash128& hash)
{
    auto it = m_ProbeSetData.find(hash);
    if (it != m_ProbeSetData.end())
    {
        it->second.Release();
        m_ProbeSetData.erase(it);
    }
    m_LoadedProbeSets.Erase(hash);
}

// Takes things down from the outside in: the light probes let go of the coefficient array, systems
// and probe sets leave the update manager, the manager is destroyed, and only then are the
// remaining data and the arrays freed. The destructor calls this too; a second run finds no
// manager and empty containers.
void EnlightenRuntimeManager::Shutdown()
{
    if (LightProbes* probes = GetLightProbes();
        probes != nullptr && probes->GetRealtimeCoefficients() == &m_ProbeCoefficients)
        probes->SetRealtimeCoefficients(nullptr);
    if (m_UpdateManager != nullptr)
    {
        SyncSystems(dynamic_array<Hash128>(kMemTempAlloc), true);
        SyncProbeSets(dynamic_array<Hash128>(kMemTempAlloc), true, nullptr);
        m_UpdateManager->Update();
    }
    DestroyUpdateManager();
    m_RenderQueue.clear();
    m_IssueQueue.clear();
    m_LightStates.clear();
    m_EnvironmentBuffer.clear_dealloc();
    // The kit destroyed every system, so no set has a binding left.
    ReleaseUnusedAtlasTextureSets();
    for (auto& entry : m_RadiosityData)
        entry.second.Release();
    m_RadiosityData.clear();
    for (auto& entry : m_ProbeSetData)
        entry.second.Release();
    m_ProbeSetData.clear();
    m_LoadedSystems.Clear();
    m_LoadedProbeSets.Clear();
    m_ProbeCoefficients.clear_dealloc();
    m_ProbeOutput.clear_dealloc();
}

const RadiosityData* EnlightenRuntimeManager::FindRadiosityData(const Hash128& hash) const
{
    auto it = m_RadiosityData.find(hash);
    return it != m_RadiosityData.end() ? &it->second : nullptr;
}

const ProbeSetData* EnlightenRuntimeManager::FindProbeSetData(const Hash128& hash) const
{
    auto it = m_ProbeSetData.find(hash);
    return it != m_ProbeSetData.end() ? &it->second : nullptr;
}

// Also serves the first creation. Refilling from the loaded lists instead of the former added ones
// gives data that could not join before another try. Worker properties are forced, and go in
// before the systems.
void EnlightenRuntimeManager::CreateUpdateManager()
{
    // The systems leave the old update manager with their data kept, and join the new one.
    if (m_UpdateManager != nullptr)
    {
        SyncSystems(dynamic_array<Hash128>(kMemTempAlloc), false);
        SyncProbeSets(dynamic_array<Hash128>(kMemTempAlloc), false, nullptr);
    }
    DestroyUpdateManager();
    m_WorkerCount = GetWorkerThreadCount(m_ProcessorCount, RuntimeCPUUsage());
    // Every light and the environment are sent to the new update manager again.
    m_LightStates.clear();
    m_EnvironmentState = Hash128();
    m_UpdateManager = CreateHLRTManager(m_WorkerCount);
    PushWorkerProperties(true);
    SyncSystems(m_LoadedSystems.hashes, true);
    SyncProbeSets(m_LoadedProbeSets.hashes, true, ProbeSetTable(GetLightProbes()));
}

void EnlightenRuntimeManager::DestroyUpdateManager()
{
    if (m_UpdateManager == nullptr)
        return;
    // A solve may still be running, so it is waited for before the systems are torn down.
    m_UpdateManager->FlushAndWait();
    m_UpdateManager->Shutdown();
    m_UpdateManager->Release();
    m_UpdateManager = nullptr;
}

EnlightenRuntimeManager* GetEnlightenRuntimeManager()
{
    return s_Manager;
}

// Pairs with RemoveGIKitHooks and must not run twice in a row: the second time this module's own
// handler would be stored as the previous one. GIModuleInitialize guards against that with its
// test of s_Manager.
void InstallGIKitHooks()
{
    gikit::SetGlobalAllocator(&s_KitAllocator);
    s_PreviousKitLog = gikit::SetLogHandler(&ReportKitMessage);
}

void RemoveGIKitHooks()
{
    gikit::SetLogHandler(s_PreviousKitLog);
    s_PreviousKitLog = nullptr;
    gikit::SetGlobalAllocator(nullptr);
}

void GIModuleInitialize()
{
    if (s_Manager != nullptr)
        return;
    // The hooks go in before the manager exists, so that kit memory requested from its constructor
    // onwards comes from the GI label.
    InstallGIKitHooks();
    s_Manager = VANTO_NEW(EnlightenRuntimeManager, kMemGI)();
    SetIEnlighten(s_Manager);
    GetPlayerLoopSlots().frame[kGIUpdate] = &GIPlayerLoopUpdate;
}

void GIModuleShutdown()
{
    if (s_Manager == nullptr)
        return;
    // The interface and the slot are cleared only if they still hold this module's values, so a
    // replacement set elsewhere survives.
    if (GetIEnlighten() == s_Manager)
        SetIEnlighten(nullptr);
    PlayerLoopSlots& slots = GetPlayerLoopSlots();
    if (slots.frame[kGIUpdate] == &GIPlayerLoopUpdate)
        slots.frame[kGIUpdate] = nullptr;
    // Deleting the manager frees kit objects, so the kit's allocator has to stay installed until
    // afterwards.
    VantoDelete(s_Manager, kMemGI);
    s_Manager = nullptr;
    RemoveGIKitHooks();
}
