/*
 * Combines the lightmaps, GI mapping and light probes of loaded scenes in the current settings
 * manager and keeps renderer and terrain lightmap indices in step. An additive load appends the
 * scene's entries and offsets its indices by the old list lengths; an unload cuts the scene's
 * range out and shifts later indices down. The lightmaps mode and texture id tables sit in
 * reference-counted shared data that render jobs may hold, so code here calls MakeSharedDataUnique
 * before changing them. The baked id table is derived from m_Lightmaps and must be rebuilt after
 * that list changes.
 */
#include "Runtime/Graphics/LightmapSettings.h"

#include <algorithm>
#include <cstdio>
#include <type_traits>

#include "Runtime/Core/Assert.h"
#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/Core/Interfaces/IEnlighten.h"
#include "Runtime/Core/Interfaces/ITerrainManager.h"
#include "Runtime/Core/Interfaces/ModuleInterfaceSlots.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Strings/Format.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/LightProbes.h"
#include "Runtime/Graphics/Renderer.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Objects/ClassImplementation.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Serialize/AwakeFromLoadQueue.h"
#include "Runtime/Serialize/SerializeMathTypes.h"
#include "Runtime/Settings/PlayerSettings.h"

namespace
{
// Raise this when the stored fields change; the upgrade steps at the end of
// LightmapSettings::Transfer compare against older numbers.
constexpr int kClassVersion = 7;
constexpr int kGISettingsVersion = 2;
// 0xFFFE and 0xFFFF mark a renderer without a lightmap; offsets and shifts leave them.
constexpr uint32_t kFirstMarkerIndex = 0xFFFE;

// Moves a valid index by offset: 3 with offset 5 gives 8, while 0xFFFF stays 0xFFFF. Without the
// test, a renderer that has no lightmap would wrap round to a small index and pick up another
// object's lightmap. The sum is narrowed to 16 bits.
uint16_t OffsetIndex(uint16_t index, int32_t offset)
{
    return index < kFirstMarkerIndex ? static_cast<uint16_t>(index + offset) : index;
}

// Closes the gap left by a removed range. With from 5 and delta -3, index 6 becomes 3 and index 1
// stays. The markers are above any from, so they reach OffsetIndex, which leaves them alone.
uint16_t ShiftIndex(uint16_t index, const IndexShift& shift)
{
    return static_cast<int32_t>(index) >= shift.from ? OffsetIndex(index, shift.delta) : index;
}

// Both lightmap indices of the renderer, written as they are, without marking it changed.
void SetLightmapIndices(Renderer& renderer, uint16_t baked, uint16_t realtime)
{
    renderer.SetLightmapIndex(0, baked);
    renderer.SetLightmapIndex(1, realtime);
}
} // namespace

// Returns null for a mode outside 0 to 2, so callers must replace it before formatting.
const char* GetLightmapsModeName(int32_t mode)
{
    static const char* const kNames[3] = {"Non-Directional", "Directional", "Directional Specular"};
    return mode >= 0 && mode < 3 ? kNames[mode] : nullptr;
}

template <class TransferFunction> void LightmapData::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Lightmap, "m_Lightmap");
    transfer.Transfer(m_IndirectLightmap, "m_IndirectLightmap");
}

// The order of the calls is the stored order. A new field has to go in at a fixed place with a
// higher version, or plain stream readers would misread what follows.
template <class TransferFunction> void GISettings::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(kGISettingsVersion);
    transfer.Transfer(m_BounceScale, "m_BounceScale");
    transfer.Transfer(m_IndirectOutputScale, "m_IndirectOutputScale");
    transfer.Transfer(m_AlbedoBoost, "m_AlbedoBoost");
    transfer.Transfer(m_TemporalCoherenceThreshold, "m_TemporalCoherenceThreshold");
    transfer.Transfer(m_EnvironmentLightingMode, "m_EnvironmentLightingMode");
    transfer.Transfer(m_EnableBakedLightmaps, "m_EnableBakedLightmaps");
    transfer.Transfer(m_EnableRealtimeLightmaps, "m_EnableRealtimeLightmaps");
    // The two flags before this leave the position off a 4-byte boundary; aligning puts the next
    // value back on one.
    transfer.Align();
    // The other transfer kinds take the current layout as given, so only the type tree reader
    // handles older versions.
    if constexpr (std::is_same_v<TransferFunction, TypeTreeSafeReader>)
    {
        // Version 1 stored whether the environment lighting was dynamic.
        if (transfer.IsVersionAtMost(1))
        {
            bool dynamicEnvironment = true;
            transfer.Transfer(dynamicEnvironment, "m_DynamicEnv");
            // A dynamic environment becomes mode 0 and a static one mode 1, overwriting whatever
            // the field above received.
            m_EnvironmentLightingMode = dynamicEnvironment ? 0 : 1;
        }
    }
}

// The new shared data starts with this object's own reference, which the destructor gives back.
LightmapSettings::LightmapSettings(MemLabelIdentifier label)
    : LevelGameManager(label), m_SharedData(VANTO_NEW(SharedLightmapSettingsData, kMemRenderer)(kMemRenderer))
{
}

LightmapSettings::~LightmapSettings()
{
    // Render jobs still holding the snapshot keep it alive until they release it.
    m_SharedData->Release();
}

const TypeRecord* LightmapSettings::GetType() const
{
    return &TypeOf::LightmapSettings;
}

// Restores the plain settings only. The lightmap list, scene ranges, probe reference and shared
// data keep their contents.
void LightmapSettings::Reset()
{
    LevelGameManager::Reset();
    m_RuntimeCPUUsage = 25;
    m_GISettings.Reset();
}

// Texture ids are not part of the stored form. They are built here, once the references in
// m_Lightmaps have been read.
void LightmapSettings::AwakeFromLoad(int32_t awakeMode)
{
    LevelGameManager::AwakeFromLoad(awakeMode);
    RebuildLightmapTextureIds();
}

// One template serves writing, reading, remapping and type tree generation, so the stored layout
// is defined in this one place. The call order is the format.
template <class TransferFunction> void LightmapSettings::Transfer(TransferFunction& transfer)
{
    LevelGameManager::Transfer(transfer);
    transfer.SetVersion(kClassVersion);
    // The mode is read into the shared data, which a render job may hold.
    if constexpr (kIsReadingTransfer<TransferFunction>)
        MakeSharedDataUnique();
    transfer.Transfer(m_GISceneMapping, "m_GISceneMapping");
    transfer.Transfer(m_LightProbes, "m_LightProbes");
    transfer.TransferSTLStyleArray(m_Lightmaps, "m_Lightmaps");
    transfer.Transfer(m_SharedData->m_LightmapsMode, "m_LightmapsMode");
    transfer.Align();
    // The change is made on a copy, so saving does not alter the live settings. Only the mode
    // value differs; the fields and their order are the same as in the other branch, which keeps
    // the layout equal to the type tree's.
    if constexpr (std::is_same_v<TransferFunction, StreamWriter>)
    {
        // Mode 1 without baked lightmaps is stored as 0; memory keeps 1.
        GISettings stored = m_GISettings;
        if (stored.m_EnvironmentLightingMode == 1 && !stored.m_EnableBakedLightmaps)
            stored.m_EnvironmentLightingMode = 0;
        transfer.Transfer(stored, "m_GISettings");
    }
    else
        transfer.Transfer(m_GISettings, "m_GISettings");
    transfer.Transfer(m_RuntimeCPUUsage, "m_RuntimeCPUUsage");
    // The upgrades come after the fields are read, so they override the stored values. Data of
    // version 1 gets both steps, version 3 only the first, version 4 and later none.
    if constexpr (std::is_same_v<TransferFunction, TypeTreeSafeReader>)
    {
        if (transfer.IsVersionAtMost(3))
            m_SharedData->m_LightmapsMode = kLightmapsModeDirectional;
        if (transfer.IsVersionAtMost(1))
            m_GISettings.m_EnableBakedLightmaps = true;
    }
}

// The remap writes identifiers back; the snapshot is made unique first like every read.
void LightmapSettings::TransferRemap(ReferenceRemapper& transfer)
{
    // A remap that does not write back changes nothing, so it can leave the snapshot shared and
    // spare the copy.
    if (transfer.IsWriteBack())
        MakeSharedDataUnique();
    Transfer(transfer);
}

// These entry points only choose the template instance. What differs between them is decided by
// the compile-time branches inside Transfer.
void LightmapSettings::TransferWrite(StreamWriter& transfer)
{
    Transfer(transfer);
}
void LightmapSettings::TransferRead(StreamReader& transfer)
{
    Transfer(transfer);
}
void LightmapSettings::TransferSwappedRead(SwappedStreamReader& transfer)
{
    Transfer(transfer);
}
void LightmapSettings::TransferSafeRead(TypeTreeSafeReader& transfer)
{
    Transfer(transfer);
}
void LightmapSettings::TransferTypeTree(TypeTreeGenerator& transfer)
{
    // Opens a root node that carries the class name, so the fields become its children; the
    // matching EndTransfer closes it.
    transfer.BeginTransfer("Base", GetType()->className, this, 0);
    Transfer(transfer);
    transfer.EndTransfer();
}

// Copy on write. With a count of 1 this object is the sole holder and edits in place. With 2, for
// instance one render job holding the snapshot, it moves to a copy and the job goes on reading the
// old data unchanged. References into m_SharedData taken before this call may point into the old
// data, so take them afterwards.
void LightmapSettings::MakeSharedDataUnique()
{
    if (m_SharedData->GetRefCount() == 1)
        return;
    // The copy is made before the release, because a job may drop its reference in the meantime
    // and the release would then free the source.
    SharedLightmapSettingsData* copy = VANTO_NEW(SharedLightmapSettingsData, kMemRenderer)(*m_SharedData, kMemRenderer);
    m_SharedData->Release();
    m_SharedData = copy;
}

// The caller owns one reference and must release it. While it is held, the next change through
// this object makes a copy.
SharedLightmapSettingsData* LightmapSettings::AcquireSharedData() const
{
    m_SharedData->AddRef();
    return m_SharedData;
}

// The mode is stored without a range check; GetLightmapsModeName answers null for values it does
// not know.
void LightmapSettings::SetLightmapsMode(int32_t mode)
{
    MakeSharedDataUnique();
    m_SharedData->m_LightmapsMode = mode;
}

// May give null when no probes are set, which its callers here test for.
LightProbes* LightmapSettings::ResolveLightProbes() const
{
    return m_LightProbes;
}

void LightmapSettings::SetLightProbes(const LightProbes* probes)
{
    m_LightProbes = PPtr<LightProbes>(probes);
}

// An asset without probes counts as having none, so merging an additive scene with an empty asset
// keeps the current probes.
bool LightmapSettings::HasLightProbePositions() const
{
    const LightProbes* probes = ResolveLightProbes();
    return probes != nullptr && probes->GetData().GetProbeCount() != 0;
}

// The first lightmap stands for the whole list. With no lightmaps, or no texture in the first
// entry, the values are those of usage mode 0 without linear treatment.
Vector4f LightmapSettings::GetLightmapDecodeValues() const
{
    if (!m_Lightmaps.empty())
    {
        if (const Texture2D* texture = m_Lightmaps[0].m_Lightmap)
        {
            // Both conditions are needed: the active colour space is 1 and the texture itself is
            // not stored in colour space 0.
            const bool linear = GetActiveColorSpace() == 1 && texture->GetStoredColorSpace() != 0;
            return GetTextureDecodeValues(texture->GetUsageMode(), linear);
        }
    }
    return GetTextureDecodeValues(0, false);
}

Vector4f LightmapSettings::GetRealtimeLightmapDecodeValues() const
{
    // The second component is 1/2.2, about 0.4545, in colour space 0 and 1 otherwise.
    return Vector4f(5.0f, GetActiveColorSpace() == 0 ? 1.0f / 2.2f : 1.0f, 0.0f, 0.0f);
}

// Replaces the whole table. With a count of 0 it is emptied and ids is not read. The old table is
// freed before the copy, so ids must not point into this object's own table.
void LightmapSettings::SetRealtimeLightmapTextureIds(const RealtimeLightmapTextureIds* ids, size_t count)
{
    MakeSharedDataUnique();
    m_SharedData->m_Realtime.clear_dealloc();
    if (count != 0)
        m_SharedData->m_Realtime.assign(ids, ids + count);
}

// A missing texture becomes the black one, so a table entry exists for it too.
TextureID GetTextureIdOrBlack(const Texture2D* texture)
{
    return texture != nullptr ? texture->GetTextureID() : GetBuiltinTextures().GetBlackTextureID();
}

// Entry i of the table belongs to m_Lightmaps[i]. Empty slots are filled and not skipped, since
// skipping one would move every later index onto the wrong texture.
void LightmapSettings::RebuildLightmapTextureIds()
{
    // Has to come before the reference below is taken, or the reference could point at the
    // snapshot a job still holds.
    MakeSharedDataUnique();
    dynamic_array<BakedLightmapTextureIds>& table = m_SharedData->m_Baked;
    table.clear_dealloc();
    table.reserve(m_Lightmaps.size());
    for (const LightmapData& lightmap : m_Lightmaps)
        table.push_back({GetTextureIdOrBlack(lightmap.m_Lightmap), GetTextureIdOrBlack(lightmap.m_IndirectLightmap)});
}

// Appends all entries or none. With 4 lightmaps present, 3 new ones become indices 4 to 6 and the
// scene gets the range starting at 4 with count 3. An empty input succeeds without recording a
// range. The input must not lie inside m_Lightmaps, which may move while it grows.
bool LightmapSettings::AppendLightmaps(int32_t sceneHandle, const LightmapData* lightmaps, size_t count)
{
    if (count == 0)
        return true;
    const size_t current = m_Lightmaps.size();
    // Reaching the limit exactly is allowed. The test comes before any change, so a refusal leaves
    // list, ranges and texture ids as they were.
    if (current + count > static_cast<size_t>(kMaxLightmaps))
    {
        char message[160];
        std::snprintf(message, sizeof message,
                      "Can't append %i lightmaps, since that would exceed the %i lightmaps limit. ",
                      static_cast<int>(count), static_cast<int>(kMaxLightmaps));
        ErrorString(message);
        return false;
    }
    for (size_t i = 0; i < count; ++i)
        m_Lightmaps.push_back(lightmaps[i]);
    AddSceneIndexRange(sceneHandle, static_cast<int32_t>(current), static_cast<int32_t>(count), m_LightmapRanges);
    RebuildLightmapTextureIds();
    return true;
}

// Removes a scene's entries and returns the shift for indices behind them. With ranges of 2, 3 and
// 4 lightmaps, removing the middle one moves entries 5 to 8 down to 2 to 5, cuts the list from 9
// to 6, changes the last range's start from 5 to 2 and returns {5, -3}. An unknown scene returns
// an empty shift.
IndexShift LightmapSettings::RemoveSceneLightmaps(int32_t sceneHandle)
{
    const int32_t found = FindSceneIndexRange(m_LightmapRanges, sceneHandle);
    if (found < 0)
        return {};
    // Copied by value, because the erase below removes the record while its numbers are still
    // needed.
    const SceneIndexRange range = m_LightmapRanges[found];
    // Source and destination can overlap; copying forward is right here because the destination
    // lies before the source.
    std::copy(m_Lightmaps.begin() + range.firstIndex + range.count, m_Lightmaps.end(),
              m_Lightmaps.begin() + range.firstIndex);
    m_Lightmaps.resize_uninitialized(m_Lightmaps.size() - static_cast<size_t>(range.count));
    m_LightmapRanges.erase(m_LightmapRanges.begin() + found);
    // Taken after the erase, so equality means no range followed the removed one and no index
    // needs to move.
    const bool wasLast = static_cast<size_t>(found) == m_LightmapRanges.size();
    for (size_t i = static_cast<size_t>(found); i < m_LightmapRanges.size(); ++i)
        m_LightmapRanges[i].firstIndex -= range.count;
    RebuildLightmapTextureIds();
    if (wasLast)
        return {};
    return {range.firstIndex + range.count, -range.count};
}

// After a non-additive load the whole list belongs to this one scene. Recording that range is what
// lets a later unload find and remove it.
void LightmapSettings::SetupSingleScene(int32_t sceneHandle)
{
    m_GISceneMapping.ResetSceneIndexRanges(sceneHandle);
    ResetSceneIndexRanges(sceneHandle, static_cast<int32_t>(m_Lightmaps.size()), m_LightmapRanges);
}

// Looks through the objects of the load just finished, not through the manager table, so it can
// find the settings that came with the new scene. Items that no longer have an object in the
// registry are passed over.
LightmapSettings* LightmapSettings::FindLoadedLightmapSettings(const AwakeFromLoadQueue& objects)
{
    for (int group = 0; group < AwakeFromLoadQueue::kGroupCount; ++group)
    {
        for (const AwakeFromLoadQueue::Item& item : objects.GetGroup(group))
        {
            if (item.type == nullptr || !item.type->IsDerivedFrom(&TypeOf::LightmapSettings))
                continue;
            if (Object* object = FindObjectInRegistry(item.instanceID))
                return static_cast<LightmapSettings*>(object);
        }
    }
    return nullptr;
}

void LightmapSettings::MergeAdditiveScene(int32_t sceneHandle, const AwakeFromLoadQueue& objects)
{
    LightmapSettings* loaded = FindLoadedLightmapSettings(objects);
    // The queue may contain the current manager itself; merging it would append its own list to
    // itself.
    if (loaded == nullptr || loaded == this)
        return;
    GISceneMapping& loadedMapping = loaded->m_GISceneMapping;
    if (!loaded->m_Lightmaps.empty() || !loadedMapping.m_Systems.empty())
    {
        // A different mode only leads to a warning. The merge goes on and the current mode stays
        // in force.
        if (loaded->GetLightmapsMode() != GetLightmapsMode())
        {
            const char* current = GetLightmapsModeName(GetLightmapsMode());
            const char* other = GetLightmapsModeName(loaded->GetLightmapsMode());
            current = current != nullptr ? current : "";
            WarningString(Format("The loaded level has a different lightmaps mode than the current one. Current: %s. "
                                 "Loaded: %s. Will use: %s.",
                                 current, other != nullptr ? other : "", current)
                              .c_str());
        }
        // Both offsets are taken before anything is appended, since they are the old list lengths.
        // With 4 lightmaps and 2 atlases present, a loaded renderer's indices 1 and 0 become 5 and
        // 2.
        const int32_t lightmapOffset = static_cast<int32_t>(m_Lightmaps.size());
        const int32_t atlasOffset = static_cast<int32_t>(m_GISceneMapping.m_SystemAtlases.size());
        // With both lists empty the offsets would change nothing, so the walk is skipped.
        if (lightmapOffset != 0 || atlasOffset != 0)
        {
            for (int group = 0; group < AwakeFromLoadQueue::kGroupCount; ++group)
            {
                // Only objects from this load are touched. Renderers of scenes already present
                // have correct indices, and offsetting them again would break them.
                for (const AwakeFromLoadQueue::Item& item : objects.GetGroup(group))
                {
                    if (item.type == nullptr || !item.type->IsDerivedFrom(&TypeOf::Renderer))
                        continue;
                    Object* object = FindObjectInRegistry(item.instanceID);
                    if (object == nullptr)
                        continue;
                    Renderer& renderer = *static_cast<Renderer*>(object);
                    SetLightmapIndices(renderer,
                                       OffsetIndex(static_cast<uint16_t>(renderer.GetLightmapIndex(0)), lightmapOffset),
                                       OffsetIndex(static_cast<uint16_t>(renderer.GetLightmapIndex(1)), atlasOffset));
                }
            }
            if (ITerrainManager* terrains = GetITerrainManager())
                terrains->OffsetLoadedTerrainLightmapIndices(objects, lightmapOffset, atlasOffset);
        }
        // Refused past the limit: the renderers keep their offsets and point past the list, which the node
        // preparation draws with its default textures.
        static_cast<void>(AppendLightmaps(sceneHandle, loaded->m_Lightmaps.data(), loaded->m_Lightmaps.size()));
        if (!loadedMapping.m_Systems.empty())
        {
            // A mapping without scene ranges gets one for this scene first, as unloading looks its
            // part up by scene handle.
            if (loadedMapping.m_SceneRanges.empty())
                loadedMapping.ResetSceneIndexRanges(sceneHandle);
            m_GISceneMapping.Append(sceneHandle, loadedMapping);
        }
    }
    // Probes are replaced and not combined, so the last loaded scene that has probe positions
    // wins.
    if (loaded->HasLightProbePositions())
        m_LightProbes = loaded->m_LightProbes;
}

void LightmapSettings::OnSceneLoaded(int32_t sceneHandle, const AwakeFromLoadQueue& objects, bool additive)
{
    if (LightmapSettings* current = GetLightmapSettings())
    {
        if (additive)
            current->MergeAdditiveScene(sceneHandle, objects);
        else
            current->SetupSingleScene(sceneHandle);
    }
    // Runs after the mapping has been updated for this scene, and also when there is no settings
    // manager.
    if (IEnlighten* illumination = GetIEnlighten())
        illumination->LoadSceneGIData(sceneHandle);
}

void LightmapSettings::OnSceneUnloaded(int32_t sceneHandle)
{
    LightmapSettings* current = GetLightmapSettings();
    if (current == nullptr)
        return;
    // Stays an empty shift when the scene has no realtime range, so realtime indices are then left
    // alone.
    IndexShift realtime;
    const int32_t range = current->m_GISceneMapping.FindSceneIndexRange(sceneHandle);
    if (range >= 0)
    {
        realtime = current->m_GISceneMapping.RemoveSceneIndexRange(range);
        if (IEnlighten* illumination = GetIEnlighten())
            illumination->LoadGIData("");
    }
    // Done whether or not a realtime range was found, because a scene can have baked lightmaps
    // alone.
    const IndexShift baked = current->RemoveSceneLightmaps(sceneHandle);
    // No entry behind the removed ones means no index to correct, so the walk over the renderers
    // is saved.
    if (realtime.delta == 0 && baked.delta == 0)
        return;
    dynamic_array<Renderer*> renderers(kMemTempAlloc);
    FindSceneRenderers(renderers);
    // Unlike the load, this covers the renderers of the scenes that remain, since theirs are the
    // indices that move.
    for (Renderer* renderer : renderers)
    {
        SetLightmapIndices(*renderer, ShiftIndex(static_cast<uint16_t>(renderer->GetLightmapIndex(0)), baked),
                           ShiftIndex(static_cast<uint16_t>(renderer->GetLightmapIndex(1)), realtime));
    }
    if (ITerrainManager* terrains = GetITerrainManager())
        terrains->ShiftTerrainLightmapIndices(baked.from, baked.delta, realtime.from, realtime.delta);
}

// Copies the merged state from another settings object, which stays unchanged. The ranges go along
// with the lists, so scenes loaded earlier can still be unloaded correctly. The lightmaps mode and
// the GI settings are not taken over.
void LightmapSettings::TakeOverMergedLighting(const LightmapSettings& previous)
{
    // Needed for more than speed: the realtime table passed below would be this object's own and
    // would be freed before it was read.
    if (&previous == this)
        return;
    m_LightProbes = previous.m_LightProbes;
    m_Lightmaps = previous.m_Lightmaps;
    m_LightmapRanges = previous.m_LightmapRanges;
    m_GISceneMapping = previous.m_GISceneMapping;
    RebuildLightmapTextureIds();
    const dynamic_array<RealtimeLightmapTextureIds>& realtime = previous.m_SharedData->m_Realtime;
    SetRealtimeLightmapTextureIds(realtime.data(), realtime.size());
}

// Gives null when the manager slot is empty or holds an object of another type. The type must
// match exactly; a derived one is not accepted.
LightmapSettings* GetLightmapSettings()
{
    Object* manager = GetManagerByIndex(ManagerContext::kLightmapSettings);
    return manager != nullptr && manager->GetType() == &TypeOf::LightmapSettings
               ? static_cast<LightmapSettings*>(manager)
               : nullptr;
}

// Requires a settings manager, because a reference cannot express its absence. Code that may run
// without one should test GetLightmapSettings first.
GISettings& GetGISettings()
{
    LightmapSettings* settings = GetLightmapSettings();
    VANTO_ASSERT(settings != nullptr);
    return settings->GetGISettings();
}

LightProbes* GetLightProbes()
{
    const LightmapSettings* settings = GetLightmapSettings();
    return settings != nullptr ? settings->ResolveLightProbes() : nullptr;
}

VANTO_REGISTER_CLASS(LightmapSettings, LightmapSettings);
