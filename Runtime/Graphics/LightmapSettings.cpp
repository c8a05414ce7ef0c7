#include "Runtime/Graphics/LightmapSettings.h"

#include <algorithm>
#include <cstdio>
#include <type_traits>

#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/LightProbes.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Objects/ClassImplementation.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Serialize/SerializeMathTypes.h"
#include "Runtime/Settings/PlayerSettings.h"

namespace
{
constexpr int kClassVersion = 7;
constexpr int kGISettingsVersion = 2;
constexpr uint64_t kNoShift = 0xFFFFFFFFull;
} // namespace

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
    transfer.Align();
    if constexpr (std::is_same_v<TransferFunction, TypeTreeSafeReader>)
    {
        // Version 1 stored whether the environment lighting was dynamic.
        if (transfer.IsVersionAtMost(1))
        {
            bool dynamicEnvironment = true;
            transfer.Transfer(dynamicEnvironment, "m_DynamicEnv");
            m_EnvironmentLightingMode = dynamicEnvironment ? 0 : 1;
        }
    }
}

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

void LightmapSettings::Reset()
{
    LevelGameManager::Reset();
    m_RuntimeCPUUsage = 25;
    m_GISettings = GISettings();
}

void LightmapSettings::AwakeFromLoad(int32_t awakeMode)
{
    LevelGameManager::AwakeFromLoad(awakeMode);
    RebuildLightmapTextureIds();
}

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
    if (transfer.IsWriteBack())
        MakeSharedDataUnique();
    Transfer(transfer);
}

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
    transfer.BeginTransfer("Base", GetType()->className, this, 0);
    Transfer(transfer);
    transfer.EndTransfer();
}

void LightmapSettings::MakeSharedDataUnique()
{
    if (m_SharedData->GetRefCount() == 1)
        return;
    SharedLightmapSettingsData* copy = VANTO_NEW(SharedLightmapSettingsData, kMemRenderer)(*m_SharedData, kMemRenderer);
    m_SharedData->Release();
    m_SharedData = copy;
}

SharedLightmapSettingsData* LightmapSettings::AcquireSharedData() const
{
    m_SharedData->AddRef();
    return m_SharedData;
}

void LightmapSettings::SetLightmapsMode(int32_t mode)
{
    MakeSharedDataUnique();
    m_SharedData->m_LightmapsMode = mode;
}

LightProbes* LightmapSettings::ResolveLightProbes() const
{
    return m_LightProbes;
}

void LightmapSettings::SetLightProbes(const LightProbes* probes)
{
    m_LightProbes = PPtr<LightProbes>(probes);
}

bool LightmapSettings::HasLightProbePositions() const
{
    const LightProbes* probes = ResolveLightProbes();
    return probes != nullptr && probes->GetData().GetProbeCount() != 0;
}

bool LightmapSettings::HasLightProbeTetrahedra() const
{
    const LightProbes* probes = ResolveLightProbes();
    return probes != nullptr && !probes->GetData().m_Tetrahedralization.m_Tetrahedra.empty();
}

Vector4f LightmapSettings::GetLightmapDecodeValues() const
{
    if (!m_Lightmaps.empty())
    {
        if (const Texture2D* texture = m_Lightmaps[0].m_Lightmap)
        {
            const bool linear = GetActiveColorSpace() == 1 && texture->GetStoredColorSpace() != 0;
            return GetTextureDecodeValues(texture->GetUsageMode(), linear);
        }
    }
    return GetTextureDecodeValues(0, false);
}

Vector4f LightmapSettings::GetRealtimeLightmapDecodeValues() const
{
    return Vector4f(5.0f, GetActiveColorSpace() == 0 ? 1.0f / 2.2f : 1.0f, 0.0f, 0.0f);
}

void LightmapSettings::SetRealtimeLightmapTextureIds(const RealtimeLightmapTextureIds* ids, size_t count)
{
    MakeSharedDataUnique();
    m_SharedData->m_Realtime.clear_dealloc();
    if (count != 0)
        m_SharedData->m_Realtime.assign(ids, ids + count);
}

TextureID GetTextureIdOrBlack(const Texture2D* texture)
{
    return texture != nullptr ? texture->GetTextureID() : GetBuiltinTextures().GetBlackTextureID();
}

void LightmapSettings::RebuildLightmapTextureIds()
{
    MakeSharedDataUnique();
    dynamic_array<BakedLightmapTextureIds>& table = m_SharedData->m_Baked;
    table.clear_dealloc();
    table.reserve(m_Lightmaps.size());
    for (const LightmapData& lightmap : m_Lightmaps)
        table.push_back({GetTextureIdOrBlack(lightmap.m_Lightmap), GetTextureIdOrBlack(lightmap.m_IndirectLightmap)});
}

bool LightmapSettings::AppendLightmaps(int32_t sceneHandle, const LightmapData* lightmaps, size_t count)
{
    if (count == 0)
        return true;
    const size_t current = m_Lightmaps.size();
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
    m_LightmapRanges.push_back({sceneHandle, static_cast<int32_t>(current), static_cast<int32_t>(count)});
    RebuildLightmapTextureIds();
    return true;
}

uint64_t LightmapSettings::RemoveSceneLightmaps(int32_t sceneHandle)
{
    size_t found = 0;
    while (found < m_LightmapRanges.size() && m_LightmapRanges[found].sceneHandle != sceneHandle)
        ++found;
    if (found == m_LightmapRanges.size())
        return kNoShift;
    const SceneIndexRange range = m_LightmapRanges[found];
    std::copy(m_Lightmaps.begin() + range.firstIndex + range.count, m_Lightmaps.end(),
              m_Lightmaps.begin() + range.firstIndex);
    m_Lightmaps.resize_uninitialized(m_Lightmaps.size() - static_cast<size_t>(range.count));
    m_LightmapRanges.erase(m_LightmapRanges.begin() + found);
    const bool wasLast = found == m_LightmapRanges.size();
    for (size_t i = found; i < m_LightmapRanges.size(); ++i)
        m_LightmapRanges[i].firstIndex -= range.count;
    RebuildLightmapTextureIds();
    if (wasLast)
        return kNoShift;
    const uint32_t firstMoved = static_cast<uint32_t>(range.firstIndex + range.count);
    const uint32_t shift = static_cast<uint32_t>(-range.count);
    return (uint64_t(shift) << 32) | firstMoved;
}

LightmapSettings* GetLightmapSettings()
{
    Object* manager = GetManagerByIndex(ManagerContext::kLightmapSettings);
    return manager != nullptr && manager->GetType() == &TypeOf::LightmapSettings
               ? static_cast<LightmapSettings*>(manager)
               : nullptr;
}

LightProbes* GetLightProbes()
{
    const LightmapSettings* settings = GetLightmapSettings();
    return settings != nullptr ? settings->ResolveLightProbes() : nullptr;
}

VANTO_REGISTER_CLASS(LightmapSettings, LightmapSettings);
