#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Core/Containers/StlAllocator.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Objects/GameManager.h"

// One quality level: the knobs that trade image quality for speed. A default level is "Fastest".
// Shadow distances below 0 become 0; so does NaN, which no comparison would catch later.
inline float QualityDistanceAtLeastZero(float distance)
{
    return distance >= 0.0f ? distance : 0.0f;
}

struct QualitySetting
{
    EngineString name = "Fastest";
    int32_t pixelLightCount = 0;
    int32_t shadows = 0;
    int32_t shadowResolution = 0;
    int32_t shadowProjection = 1;
    int32_t shadowCascades = 1;
    float shadowDistance = 15.0f;
    float shadowNearPlaneOffset = 3.0f;
    float shadowCascade2Split = 1.0f / 3.0f;
    Vector3f shadowCascade4Split{1.0f / 15.0f, 0.2f, 7.0f / 15.0f};
    int32_t blendWeights = 1;
    int32_t textureQuality = 1;
    int32_t anisotropicTextures = 0;
    int32_t antiAliasing = 0;
    int32_t vSyncCount = 0;
    bool softParticles = false;
    bool softVegetation = false;
    bool realtimeReflectionProbes = false;
    bool billboardsFaceCameraPosition = false;
    float lodBias = 0.3f;
    int32_t maximumLODLevel = 0;
    int32_t particleRaycastBudget = 4;
    int32_t asyncUploadTimeSlice = 2;
    int32_t asyncUploadBufferSize = 4;

    static const char* GetTypeString() { return "QualitySetting"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
    // Brings every field into its range.
    void Clamp();
};

// The quality levels and the index of the current one: manager 11.
class QualitySettings final : public GlobalGameManager
{
public:
    using Levels = std::vector<QualitySetting, stl_allocator<QualitySetting, kMemManager>>;
    static constexpr int kDefaultLevelCount = 6;

    explicit QualitySettings(MemLabelIdentifier label) : GlobalGameManager(label) {}
    const TypeRecord* GetType() const override;
    // The six default levels, "Fantastic" current.
    void Reset() override;
    void CheckConsistency() override;
    // Selects the level stored in the player preferences (clamped), then applies it.
    void AwakeFromLoad(int32_t awakeMode) override;
    // Hands the current level's anisotropic filtering mode and master texture limit to the textures, and its
    // LOD bias and maximum LOD level to the global LOD group manager.
    void ApplySettings();

    static Levels BuildDefaultLevels();

    const Levels& GetLevels() const { return m_QualitySettings; }
    Levels& GetLevels() { return m_QualitySettings; }
    int32_t GetCurrentIndex() const { return m_CurrentQuality; }
    void SetCurrentIndex(int32_t index) { m_CurrentQuality = index; }
    QualitySetting& GetCurrent() { return m_QualitySettings[static_cast<size_t>(m_CurrentQuality)]; }
    const QualitySetting& GetCurrent() const { return m_QualitySettings[static_cast<size_t>(m_CurrentQuality)]; }
    void SetPixelLightCount(int32_t count) { GetCurrent().pixelLightCount = count; }
    float GetShadowDistance() const { return GetCurrent().shadowDistance; }
    // Negative distances, and NaN, store 0.
    void SetShadowDistance(float distance) { GetCurrent().shadowDistance = QualityDistanceAtLeastZero(distance); }
    // The level-of-detail limit the current level asks for, raised to the stripped floor while playing.
    int32_t GetEffectiveMaximumLODLevel() const;

    int32_t m_StrippedMaximumLODLevel = 0;

    VANTO_DECLARE_TRANSFERS;

private:
    Levels m_QualitySettings;
    int32_t m_CurrentQuality = 0;
};

// Null before the global managers are loaded.
QualitySettings* GetQualitySettingsPtr();

// Hands the current quality level's asynchronous-upload time slice and buffer size to the graphics
// device; nothing without a device or quality settings.
void UpdateAsyncUploadSettings();
