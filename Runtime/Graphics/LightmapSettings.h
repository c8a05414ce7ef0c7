#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Vector4f.h"
#include "Runtime/Core/Threads/ThreadSharedObject.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Graphics/GISceneMapping.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Serialize/PPtr.h"

class AwakeFromLoadQueue;
class LightProbes;
class Texture2D;

enum LightmapsMode : int32_t
{
    kLightmapsModeNonDirectional = 0,
    kLightmapsModeDirectional = 1,
    kLightmapsModeDirectionalSpecular = 2,
};

// "Non-Directional", "Directional", "Directional Specular"; null outside 0..2.
const char* GetLightmapsModeName(int32_t mode);

// One baked lightmap: its colour texture and, for directional modes, its second texture.
struct LightmapData
{
    PPtr<Texture2D> m_Lightmap;
    PPtr<Texture2D> m_IndirectLightmap;

    static const char* GetTypeString() { return "LightmapData"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

struct GISettings
{
    float m_BounceScale = 1.0f;
    float m_IndirectOutputScale = 1.0f;
    float m_AlbedoBoost = 1.0f;
    float m_TemporalCoherenceThreshold = 1.0f;
    uint32_t m_EnvironmentLightingMode = 0;
    bool m_EnableBakedLightmaps = true;
    bool m_EnableRealtimeLightmaps = true;

    void Reset() { *this = GISettings(); }
    // The GI runtime computes the ambient lighting for the kit only then: realtime lightmaps on, and the
    // environment lit in real time or nothing baked.
    bool IsEnvironmentLightingRealtime() const
    {
        return m_EnableRealtimeLightmaps && (m_EnvironmentLightingMode == 0 || !m_EnableBakedLightmaps);
    }

    static const char* GetTypeString() { return "GISettings"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

struct BakedLightmapTextureIds
{
    TextureID lightmap = 0;
    TextureID indirect = 0;
};

struct RealtimeLightmapTextureIds
{
    TextureID lightmap = 0;
    TextureID directionality = 0;
    TextureID normal = 0;
};

// What render jobs read of the lightmap settings: a snapshot that never changes once shared. The main thread
// changes a copy of its own instead (LightmapSettings::MakeSharedDataUnique).
class SharedLightmapSettingsData final : public ThreadSharedObject
{
public:
    explicit SharedLightmapSettingsData(MemLabelIdentifier label) : ThreadSharedObject(label) {}
    // Deep: the copy's tables are its own.
    SharedLightmapSettingsData(const SharedLightmapSettingsData& other, MemLabelIdentifier label)
        : ThreadSharedObject(label), m_LightmapsMode(other.m_LightmapsMode), m_Baked(other.m_Baked),
          m_Realtime(other.m_Realtime)
    {
    }

    int32_t m_LightmapsMode = kLightmapsModeDirectional;
    dynamic_array<BakedLightmapTextureIds> m_Baked{kMemRenderer};       // entry i: lightmap i
    dynamic_array<RealtimeLightmapTextureIds> m_Realtime{kMemRenderer}; // entry i: system atlas i
};

// A scene's baked and realtime global illumination settings: its lightmaps, light probes, lightmap mode, GI
// tuning and scene mapping. The active scene's object (manager slot 26) is the one in use. Main thread only;
// render jobs read the shared snapshot they acquired.
class LightmapSettings final : public LevelGameManager
{
public:
    static constexpr int32_t kMaxLightmaps = 65533; // 0xFFFE and 0xFFFF are markers in renderers' indices

    explicit LightmapSettings(MemLabelIdentifier label);
    ~LightmapSettings() override;

    const TypeRecord* GetType() const override;
    void Reset() override;
    void CheckConsistency() override {}
    void AwakeFromLoad(int32_t awakeMode) override;
    VANTO_DECLARE_TRANSFERS;

    GISceneMapping& GetGISceneMapping() { return m_GISceneMapping; }
    const GISceneMapping& GetGISceneMapping() const { return m_GISceneMapping; }
    LightProbes* ResolveLightProbes() const;
    void SetLightProbes(const LightProbes* probes);
    // The probes resolve and hold at least one probe.
    bool HasLightProbePositions() const;

    // The snapshot with one more reference, which the caller releases when its jobs are done.
    SharedLightmapSettingsData* AcquireSharedData() const;
    const SharedLightmapSettingsData& GetSharedData() const { return *m_SharedData; }

    int32_t GetLightmapsMode() const { return m_SharedData->m_LightmapsMode; }
    void SetLightmapsMode(int32_t mode);
    const dynamic_array<LightmapData>& GetLightmaps() const { return m_Lightmaps; }
    const dynamic_array<SceneIndexRange>& GetLightmapRanges() const { return m_LightmapRanges; }
    GISettings& GetGISettings() { return m_GISettings; }
    int32_t GetRuntimeCPUUsage() const { return m_RuntimeCPUUsage; }

    // "vanto_Lightmap_HDR" and "vanto_DynamicLightmap_HDR".
    Vector4f GetLightmapDecodeValues() const;
    Vector4f GetRealtimeLightmapDecodeValues() const;

    void SetRealtimeLightmapTextureIds(const RealtimeLightmapTextureIds* ids, size_t count);
    void RebuildLightmapTextureIds();
    // Appends a scene's lightmaps and its range; refused with an error past kMaxLightmaps in all.
    bool AppendLightmaps(int32_t sceneHandle, const LightmapData* lightmaps, size_t count);
    // Removes a scene's lightmaps; how the indices behind them move, {-1, 0} when none moved.
    IndexShift RemoveSceneLightmaps(int32_t sceneHandle);

    void MakeSharedDataUnique();

    // Renderers of every loaded scene index one lightmap list and one scene mapping, those of the active scene's
    // settings. These keep them whole as scenes load, unload and the active scene changes; main thread only.
    //
    // After a scene's objects awoke: a single load gives the (new) active settings one range per list for the
    // scene; an additive load merges the scene's settings into the active ones. Then the GI runtime loads the
    // scene's data.
    static void OnSceneLoaded(int32_t sceneHandle, const AwakeFromLoadQueue& objects, bool additive);
    // After the scene's game objects were destroyed: its slices are cut out of the active settings and the indices
    // of the renderers left are shifted over the gap.
    static void OnSceneUnloaded(int32_t sceneHandle);
    // This scene's settings become the active ones: they take over the merged lightmaps, GI systems and probes of
    // the previously active settings, keeping their own mode, GI settings and CPU usage.
    void TakeOverMergedLighting(const LightmapSettings& previous);
    void SetupSingleScene(int32_t sceneHandle);
    // Appends the loaded scene's lightmaps and GI systems and moves its renderers' indices past the current ones.
    void MergeAdditiveScene(int32_t sceneHandle, const AwakeFromLoadQueue& objects);
    // The first lightmap settings among the load's objects, or null.
    static LightmapSettings* FindLoadedLightmapSettings(const AwakeFromLoadQueue& objects);

private:
    SharedLightmapSettingsData* m_SharedData;
    PPtr<LightProbes> m_LightProbes;
    dynamic_array<LightmapData> m_Lightmaps{kMemRenderer};
    dynamic_array<SceneIndexRange> m_LightmapRanges{kMemRenderer};
    GISettings m_GISettings;
    GISceneMapping m_GISceneMapping;
    int32_t m_RuntimeCPUUsage = 25;
};

// The texture's device id, or the built-in black texture's for none.
TextureID GetTextureIdOrBlack(const Texture2D* texture);

// The active scene's lightmap settings, or null.
LightmapSettings* GetLightmapSettings();
// The probes the active lightmap settings reference, or null.
LightProbes* GetLightProbes();
// The active lightmap settings' GI parameters; the settings must exist.
GISettings& GetGISettings();
