/*
 * Builds the default quality levels, reads and writes the level list, and pushes the current
 * level's values to the textures, the LOD group manager and the graphics device. Transfer loads
 * the list and converts older layouts. CheckConsistency then makes sure there is at least one
 * level and a valid index, which GetCurrent relies on because it indexes without a check.
 * AwakeFromLoad lets the player's stored choice replace the loaded index before ApplySettings
 * hands the values on.
 */
#include "Runtime/Graphics/QualitySettings.h"

#include <algorithm>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/LODGroupManager.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Objects/ClassImplementation.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Platform/PlayerPrefs.h"
#include "Runtime/Serialize/SerializeMathTypes.h"
#include "Runtime/Serialize/TransferKindTraits.h"

namespace
{
// Stored with the data; Transfer converts anything at version 4 or lower, so a change of layout
// needs a higher number and a branch for the old one.
constexpr int kQualitySettingsVersion = 5;
// Version 1 levels held a yes/no sync flag where version 2 holds vSyncCount.
constexpr int kLevelVersion = 2;
// These also serve as field names when Transfer reads version 3 data, so changing one would stop
// that level from being found.
constexpr const char* kDefaultNames[QualitySettings::kDefaultLevelCount] = {"Fastest", "Fast",      "Simple",
                                                                            "Good",    "Beautiful", "Fantastic"};

// The default table, one column per level; the "Fastest" column is the default record.
struct DefaultColumn
{
    // The rows of kColumns are positional, so members must keep the order of the values there.
    int32_t pixelLightCount, shadows, shadowResolution, shadowCascades;
    float shadowDistance;
    int32_t blendWeights, textureQuality, anisotropicTextures, antiAliasing, vSyncCount;
    bool softParticles, lateFeatures;
    float lodBias;
    int32_t particleRaycastBudget;
};

// Row order matches kDefaultNames: index 3, "Good", has 2 pixel lights, a shadow distance of 40
// and an LOD bias of 1.
const DefaultColumn kColumns[QualitySettings::kDefaultLevelCount] = {
    {0, 0, 0, 1, 15.0f, 1, 1, 0, 0, 0, false, false, 0.3f, 4},
    {0, 0, 0, 1, 20.0f, 2, 0, 0, 0, 0, false, false, 0.4f, 16},
    {1, 1, 0, 1, 20.0f, 2, 0, 1, 0, 1, false, false, 0.7f, 64},
    {2, 2, 1, 2, 40.0f, 2, 0, 1, 0, 1, false, true, 1.0f, 256},
    {3, 2, 2, 2, 70.0f, 4, 0, 2, 2, 1, true, true, 1.5f, 1024},
    {4, 2, 2, 4, 150.0f, 4, 0, 2, 2, 1, true, true, 2.0f, 4096},
};

// The index must lie in 0 to 5. Fields without a column, such as shadowProjection and the cascade
// splits, keep the initialisers of QualitySetting.
QualitySetting DefaultLevel(int index)
{
    const DefaultColumn& column = kColumns[index];
    QualitySetting level;
    level.name = kDefaultNames[index];
    level.pixelLightCount = column.pixelLightCount;
    level.shadows = column.shadows;
    level.shadowResolution = column.shadowResolution;
    level.shadowCascades = column.shadowCascades;
    level.shadowDistance = column.shadowDistance;
    level.blendWeights = column.blendWeights;
    level.textureQuality = column.textureQuality;
    level.anisotropicTextures = column.anisotropicTextures;
    level.antiAliasing = column.antiAliasing;
    level.vSyncCount = column.vSyncCount;
    level.softParticles = column.softParticles;
    // One column drives this flag and the two after it.
    level.softVegetation = column.lateFeatures;
    level.realtimeReflectionProbes = column.lateFeatures;
    level.billboardsFaceCameraPosition = column.lateFeatures;
    level.lodBias = column.lodBias;
    level.particleRaycastBudget = column.particleRaycastBudget;
    return level;
}

// Needs low <= high, as std::clamp does; callers that pass size - 1 must rule out an empty list
// first.
int32_t ClampInt(int32_t value, int32_t low, int32_t high)
{
    return std::clamp(value, low, high);
}

// 1, 2 or 4: 3 falls back to 2.
int32_t PowerOfTwoUpToFour(int32_t value)
{
    const int32_t clamped = ClampInt(value, 1, 4);
    return clamped == 3 ? 2 : clamped;
}
} // namespace

template <class TransferFunction> void QualitySetting::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(kLevelVersion);
    transfer.TransferString(name, "name");
    // The name's length varies, so this realigns the stream before the numbers.
    transfer.Align();
    transfer.Transfer(pixelLightCount, "pixelLightCount");
    transfer.Transfer(shadows, "shadows");
    transfer.Transfer(shadowResolution, "shadowResolution");
    transfer.Transfer(shadowProjection, "shadowProjection");
    transfer.Transfer(shadowCascades, "shadowCascades");
    transfer.Transfer(shadowDistance, "shadowDistance");
    transfer.Transfer(shadowNearPlaneOffset, "shadowNearPlaneOffset");
    transfer.Transfer(shadowCascade2Split, "shadowCascade2Split");
    transfer.Transfer(shadowCascade4Split, "shadowCascade4Split");
    transfer.Transfer(blendWeights, "blendWeights");
    transfer.Transfer(textureQuality, "textureQuality");
    transfer.Transfer(anisotropicTextures, "anisotropicTextures");
    transfer.Transfer(antiAliasing, "antiAliasing");
    transfer.Transfer(softParticles, "softParticles");
    transfer.Transfer(softVegetation, "softVegetation", 1);
    transfer.Transfer(realtimeReflectionProbes, "realtimeReflectionProbes");
    transfer.Transfer(billboardsFaceCameraPosition, "billboardsFaceCameraPosition");
    transfer.Align();
    transfer.Transfer(vSyncCount, "vSyncCount");
    // Only this reader type compiles the conversion for old data.
    if constexpr (std::is_same_v<TransferFunction, TypeTreeSafeReader>)
    {
        if (transfer.IsVersionAtMost(1))
        {
            // The flag replaces whatever vSyncCount held: true becomes 1, false becomes 0.
            bool syncToVBL = false;
            transfer.Transfer(syncToVBL, "syncToVBL");
            vSyncCount = syncToVBL ? 1 : 0;
        }
    }
    transfer.Transfer(lodBias, "lodBias");
    transfer.Transfer(maximumLODLevel, "maximumLODLevel");
    transfer.Transfer(particleRaycastBudget, "particleRaycastBudget");
    transfer.Transfer(asyncUploadTimeSlice, "asyncUploadTimeSlice");
    transfer.Transfer(asyncUploadBufferSize, "asyncUploadBufferSize");
    transfer.Align();
}

// Fields not listed here, such as the cascade splits and the particle raycast budget, keep their
// values.
void QualitySetting::Clamp()
{
    pixelLightCount = std::max(pixelLightCount, 0);
    shadows = ClampInt(shadows, 0, 2);
    shadowResolution = ClampInt(shadowResolution, 0, 3);
    shadowProjection = ClampInt(shadowProjection, 0, 1);
    shadowCascades = PowerOfTwoUpToFour(shadowCascades);
    shadowDistance = QualityDistanceAtLeastZero(shadowDistance);
    shadowNearPlaneOffset = QualityDistanceAtLeastZero(shadowNearPlaneOffset);
    blendWeights = PowerOfTwoUpToFour(blendWeights);
    textureQuality = ClampInt(textureQuality, 0, 10);
    anisotropicTextures = ClampInt(anisotropicTextures, 0, 2);
    // Rounds down to 0, 2, 4 or 8: 1 gives 0, 3 gives 2, 6 gives 4 and 16 gives 8.
    antiAliasing = antiAliasing < 2 ? 0 : (antiAliasing < 4 ? 2 : (antiAliasing < 8 ? 4 : 8));
    vSyncCount = ClampInt(vSyncCount, 0, 2);
    // A NaN bias fails the test as well and takes the floor.
    if (!(lodBias > 0.01f))
        lodBias = 0.01f;
    maximumLODLevel = ClampInt(maximumLODLevel, 0, 7);
}

const TypeRecord* QualitySettings::GetType() const
{
    return &TypeOf::QualitySettings;
}

QualitySettings::Levels QualitySettings::BuildDefaultLevels()
{
    Levels levels;
    for (int i = 0; i < kDefaultLevelCount; ++i)
        levels.push_back(DefaultLevel(i));
    return levels;
}

void QualitySettings::Reset()
{
    GlobalGameManager::Reset();
    m_QualitySettings = BuildDefaultLevels();
    m_CurrentQuality = kDefaultLevelCount - 1;
}

void QualitySettings::CheckConsistency()
{
    GlobalGameManager::CheckConsistency();
    // The list must be filled before the index is clamped, or the upper bound would be -1. The
    // lone "Good" level then sits at index 0.
    if (m_QualitySettings.empty())
        m_QualitySettings.push_back(DefaultLevel(3));
    for (QualitySetting& level : m_QualitySettings)
        level.Clamp();
    m_CurrentQuality = ClampInt(m_CurrentQuality, 0, static_cast<int32_t>(m_QualitySettings.size()) - 1);
}

void QualitySettings::AwakeFromLoad(int32_t awakeMode)
{
    GlobalGameManager::AwakeFromLoad(awakeMode);
    if (m_QualitySettings.empty())
        return;
    // The loaded index is the fallback for the preference. The clamp is needed because the stored
    // choice may name a level this list does not have.
    m_CurrentQuality = ClampInt(PlayerPrefs::GetInt("VantoGraphicsQuality", m_CurrentQuality), 0,
                                static_cast<int32_t>(m_QualitySettings.size()) - 1);
    ApplySettings();
}

void QualitySettings::ApplySettings()
{
    if (m_QualitySettings.empty())
        return;
    Texture::SetAnisotropicFilteringMode(GetCurrent().anisotropicTextures);
    Texture::SetMasterTextureLimit(GetCurrent().textureQuality, true);
    if (LODGroupManager* lod = GetLODGroupManagerPtr())
    {
        lod->SetLODBias(GetCurrent().lodBias);
        // Passes the effective level, not the stored one, so the stripped floor holds while
        // playing.
        lod->SetMaximumLODLevel(GetEffectiveMaximumLODLevel());
    }
}

// With a floor of 2, a level asking for 0 gives 2 while playing and 0 otherwise. The list must not
// be empty.
int32_t QualitySettings::GetEffectiveMaximumLODLevel() const
{
    const int32_t level = GetCurrent().maximumLODLevel;
    return IsWorldPlaying() ? std::max(level, m_StrippedMaximumLODLevel) : level;
}

template <class TransferFunction> void QualitySettings::Transfer(TransferFunction& transfer)
{
    GlobalGameManager::Transfer(transfer);
    transfer.SetVersion(kQualitySettingsVersion);
    transfer.Transfer(m_CurrentQuality, "m_CurrentQuality");
    if constexpr (kIsReadingTransfer<TransferFunction>)
    {
        // A read replaces the list whole: every level it adds starts as the default record.
        Levels levels;
        transfer.TransferSTLStyleArray(levels, "m_QualitySettings");
        // When the data has no such field, the present levels stay instead of being replaced by an
        // empty list.
        if (DidReadLastField(transfer))
            m_QualitySettings = std::move(levels);
    }
    else
        transfer.TransferSTLStyleArray(m_QualitySettings, "m_QualitySettings");
    if constexpr (std::is_same_v<TransferFunction, TypeTreeSafeReader>)
    {
        // The old per-platform defaults come after the list. All four are read, but only the
        // mobile one becomes the current index, replacing the value read above.
        if (transfer.IsVersionAtMost(4))
        {
            int32_t standalone = 3, webPlayer = 3, mobile = 2, editor = 3;
            transfer.Transfer(standalone, "m_DefaultStandaloneQuality");
            transfer.Transfer(webPlayer, "m_DefaultWebPlayerQuality");
            transfer.Transfer(mobile, "m_DefaultMobileQuality");
            transfer.Transfer(editor, "m_EditorQuality");
            m_CurrentQuality = mobile;
            // Names can be matched by position only when the list has exactly the six default
            // levels.
            if (m_QualitySettings.size() == kDefaultLevelCount)
            {
                for (int i = 0; i < kDefaultLevelCount; ++i)
                    m_QualitySettings[static_cast<size_t>(i)].name = kDefaultNames[i];
            }
        }
        // Here each level was a field of its own, named after the level. Reading into the default
        // levels gives a base for each one, and the result replaces the list handled above, while
        // the index from the mobile default stays.
        if (transfer.IsVersionAtMost(3))
        {
            Levels levels = BuildDefaultLevels();
            for (int i = 0; i < kDefaultLevelCount; ++i)
            {
                QualitySetting& level = levels[static_cast<size_t>(i)];
                transfer.Transfer(level, kDefaultNames[i]);
                // Must follow the read of the level, so that 0 wins over both the default of 1 and
                // anything read.
                if (transfer.IsVersionAtMost(2))
                    level.shadowProjection = 0;
            }
            m_QualitySettings = std::move(levels);
        }
    }
    transfer.Transfer(m_StrippedMaximumLODLevel, "m_StrippedMaximumLODLevel");
}

VANTO_IMPLEMENT_TRANSFERS(QualitySettings);

QualitySettings* GetQualitySettingsPtr()
{
    return static_cast<QualitySettings*>(GetManagerByIndex(ManagerContext::kQualitySettings));
}

// ApplySettings does not call this, so upload values reach the device only through a separate
// call. The level list must not be empty.
void UpdateAsyncUploadSettings()
{
    const QualitySettings* settings = GetQualitySettingsPtr();
    GfxDevice* device = GetUncheckedGfxDevice();
    if (settings == nullptr || device == nullptr)
        return;
    const QualitySetting& current = settings->GetCurrent();
    device->AsyncResourceUpload(current.asyncUploadTimeSlice, current.asyncUploadBufferSize, 0);
}

VANTO_REGISTER_CLASS(QualitySettings, QualitySettings);
