#pragma once

#include <cstdint>
#include <limits>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Vector3f.h"

class LODGroup;
struct SceneCullingParameters;

// Fade parameter patterns beside plain fade widths: a level faded by the group's position in its band, and
// animated cross-fades into a level from the next coarser one (and, for the second, from the finer one too).
constexpr uint32_t kLODFadePositionInBandPattern = 0x80000000u;
constexpr uint32_t kLODFadeAnimatedFromCoarserPattern = 0x80000001u;
constexpr uint32_t kLODFadeAnimatedBothPattern = 0x80000003u;

// One registered group as the per-camera pass reads it: small and fixed-size so the pass is one linear walk.
struct LODGroupCullRecord
{
    Vector3f position = Vector3f::zero;
    float size = 0.0f;
    float cullingDistance = 0.0f; // the largest switch distance
    uint32_t levelCount = 0;
    float distances[8] = {};
    float fadeParameters[8] = {};
    LODGroup* group = nullptr;
    uint32_t forcedMask = 0;
};

// What a cull reads of one camera: per group, the levels shown (bit n = beyond the last of n levels) and
// the fade between the two levels of a two-bit mask.
struct LODCameraArrays
{
    const uint8_t* masks = nullptr;
    const float* fades = nullptr;
    int count = 0;
};

// The value the shader receives for a renderer in levels `rendererMask` of a group showing `activeMask`.
float CalculateLODFade(uint32_t activeMask, uint32_t rendererMask, float fade);

// Keeps a cull record per registered group and, per camera that culls with it, each group's active levels and
// fade. Record 0 is an all-zero placeholder so that group index 0 means "no group". Main thread only.
class LODGroupManager
{
public:
    static constexpr float kDefaultFadeDuration = 0.5f;

    LODGroupManager();
    ~LODGroupManager();
    LODGroupManager(const LODGroupManager&) = delete;
    LODGroupManager& operator=(const LODGroupManager&) = delete;

    uint32_t GetRegistryIndex() const { return m_RegistryIndex; }

    uint32_t AddLODGroup(LODGroup& group, const Vector3f& position, float size);
    void UpdateLODGroup(uint32_t index, LODGroup& group, const Vector3f& position, float size);
    // A destroyed group's record stays as a placeholder that shows nothing.
    void ReleaseLODGroup(uint32_t index);
    void Reserve(int count);
    void Clear();
    int GetRecordCount() const { return static_cast<int>(m_Records.size()); }
    const LODGroupCullRecord& GetRecord(uint32_t index) const { return m_Records[index]; }
    void SetForcedLODMask(uint32_t index, uint32_t mask) { m_Records[index].forcedMask = mask; }

    float GetLODBias() const { return m_LODBias; }
    void SetLODBias(float bias) { m_LODBias = bias; }
    int32_t GetMaximumLODLevel() const { return m_MaximumLODLevel; }
    void SetMaximumLODLevel(int32_t level) { m_MaximumLODLevel = level; }
    float GetFadeDuration() const { return m_FadeDuration; }

    // The camera's arrays, advanced only when `now` (seconds since start-up) moved on by over a millisecond
    // since the camera's last update, so that several culls in one frame advance fades once.
    LODCameraArrays CalculateLODs(const SceneCullingParameters& parameters, int32_t cameraID, double now,
                                  float deltaTime);
    void RemoveCamera(int32_t cameraID);
    // Drops the states of cameras not updated for longer than the fade duration.
    void RemoveStaleCameras(double now);
    int GetCameraStateCount() const { return static_cast<int>(m_CameraStates.size()); }

    // The list of every manager, the global one at index 0; entries of destroyed managers are null.
    static const dynamic_array<LODGroupManager*>& GetRegisteredManagers();
    // Sizes `out` to the registered managers (null entries), puts the global manager at 0. The terrains' tree
    // renderers place their own managers afterwards (ITerrainManager::AddTreeLODGroups): `skipTerrain` changes
    // nothing here.
    static void FillCullingManagers(dynamic_array<LODGroupManager*>& out, bool skipTerrain);

private:
    struct CameraState
    {
        int32_t cameraID = 0;
        // Never updated: a camera's first cull selects its levels even at time 0, when the clock has just started.
        double lastUpdate = -std::numeric_limits<double>::infinity();
        dynamic_array<uint8_t> masks{kMemRenderer};
        dynamic_array<float> fades{kMemRenderer};
    };
    CameraState& FindOrCreateCameraState(int32_t cameraID);

    uint32_t m_RegistryIndex = 0;
    dynamic_array<LODGroupCullRecord> m_Records{kMemRenderer};
    float m_LODBias = 1.0f;
    int32_t m_MaximumLODLevel = 0;
    float m_FadeDuration = kDefaultFadeDuration;
    dynamic_array<CameraState*> m_CameraStates{kMemRenderer};
};

// The global manager, made at start-up and destroyed at shutdown.
LODGroupManager& GetLODGroupManager();
LODGroupManager* GetLODGroupManagerPtr();
