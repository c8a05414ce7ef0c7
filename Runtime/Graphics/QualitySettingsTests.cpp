/*
 * Checks the default levels, the clamping of bad values, the reading of current and version 4
 * data, the stripped LOD floor and the hand-over to the LOD group manager. Most tests build their
 * own settings object with the test memory label, so they do not depend on the registered manager.
 * The last one changes global LOD state and puts it back.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/Graphics/LODGroupManager.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/ObjectStreamTestSupport.h"

namespace
{
// Copies the names into standard strings so that whole lists can be compared in one expectation.
std::vector<std::string> Names(const QualitySettings& settings)
{
    std::vector<std::string> names;
    for (const QualitySetting& level : settings.GetLevels())
        names.push_back(level.name.c_str());
    return names;
}

const std::vector<std::string> kDefaultNames = {"Fastest", "Fast", "Simple", "Good", "Beautiful", "Fantastic"};

TEST(QualitySettingsTest, ResetGivesTheSixDefaultLevels)
{
    EnsureAllTypesInitialized();
    QualitySettings settings(kMemTest);
    settings.Reset();
    EXPECT_EQ(kDefaultNames, Names(settings));
    EXPECT_EQ(5, settings.GetCurrentIndex());
    // 4096 stands only in the last row of the default table, so this ties the index to the right
    // level.
    EXPECT_EQ(4096, settings.GetCurrent().particleRaycastBudget);
    EXPECT_EQ(1.0f, settings.GetLevels()[3].lodBias);
    EXPECT_TRUE(settings.GetLevels()[3].softVegetation);
    EXPECT_FALSE(settings.GetLevels()[3].softParticles);
    // The table has no column for the splits, so this is the member initialiser 7/15.
    EXPECT_EQ(0.46666667f, settings.GetLevels()[0].shadowCascade4Split.z);
}

// One row of inputs and the values CheckConsistency must turn them into.
struct ClampCase
{
    int32_t cascades;
    int32_t blendWeights;
    int32_t antiAliasing;
    float lodBias;
    int32_t expectedCascades;
    int32_t expectedBlendWeights;
    int32_t expectedAntiAliasing;
    float expectedLodBias;
};

TEST(QualitySettingsTest, ConsistencyClampsEveryLevel)
{
    EnsureAllTypesInitialized();
    // The rows cover values between the allowed steps, below the range, above it and already
    // valid. In the first, 3 cascades fall to 2, antialiasing 1 falls to 0 and a bias of 0 rises
    // to 0.01.
    const ClampCase cases[] = {
        {3, 3, 1, 0.0f, 2, 2, 0, 0.01f},
        {5, 0, 3, -1.0f, 4, 1, 2, 0.01f},
        {0, 9, 6, 0.02f, 1, 4, 4, 0.02f},
        {4, 4, 16, 2.0f, 4, 4, 8, 2.0f},
    };
    for (const ClampCase& test : cases)
    {
        QualitySettings settings(kMemTest);
        QualitySetting level;
        level.shadowCascades = test.cascades;
        level.blendWeights = test.blendWeights;
        level.antiAliasing = test.antiAliasing;
        level.lodBias = test.lodBias;
        level.textureQuality = 12;
        level.maximumLODLevel = -1;
        level.shadowDistance = std::numeric_limits<float>::quiet_NaN();
        // A NaN of either sign fails the >= 0 test, so both distances must end as 0.
        level.shadowNearPlaneOffset = -std::numeric_limits<float>::quiet_NaN();
        settings.GetLevels().push_back(level);
        // Past the end on purpose: with one level in the list, the index must come back as 0.
        settings.SetCurrentIndex(3);
        settings.CheckConsistency();
        const QualitySetting& result = settings.GetLevels()[0];
        EXPECT_EQ(test.expectedCascades, result.shadowCascades);
        EXPECT_EQ(test.expectedBlendWeights, result.blendWeights);
        EXPECT_EQ(test.expectedAntiAliasing, result.antiAliasing);
        EXPECT_EQ(test.expectedLodBias, result.lodBias);
        EXPECT_EQ(10, result.textureQuality);
        EXPECT_EQ(0, result.maximumLODLevel);
        EXPECT_EQ(0.0f, result.shadowDistance);
        EXPECT_EQ(0.0f, result.shadowNearPlaneOffset);
        EXPECT_EQ(0, settings.GetCurrentIndex());
    }

    // Without Reset the list is empty, so the check has to add the single "Good" level.
    QualitySettings empty(kMemTest);
    empty.CheckConsistency();
    EXPECT_EQ((std::vector<std::string>{"Good"}), Names(empty));
    empty.SetShadowDistance(-5.0f);
    EXPECT_EQ(0.0f, empty.GetShadowDistance());
    empty.SetShadowDistance(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(0.0f, empty.GetShadowDistance());
    // Infinity passes the >= 0 test and is kept, unlike NaN.
    empty.SetShadowDistance(std::numeric_limits<float>::infinity());
    EXPECT_EQ(std::numeric_limits<float>::infinity(), empty.GetShadowDistance());
}

// Sends the same settings through a plain byte stream and through the safe reader, and expects
// equal results from both.
TEST(QualitySettingsTest, LevelsRoundTripInEveryReadingKind)
{
    EnsureAllTypesInitialized();
    QualitySettings written(kMemTest);
    written.Reset();
    written.SetCurrentIndex(2);
    // The default at this level is 0, so reading back 2 proves the value came from the data and
    // not from a default level.
    written.GetLevels()[1].vSyncCount = 2;
    written.m_StrippedMaximumLODLevel = 3;
    QualitySettings streamed(kMemTest);
    streamed.Reset();
    streamed.GetLevels().resize(9); // a read replaces the list whole
    ReadObjectBytes(streamed, WriteObjectBytes(written));
    QualitySettings checked(kMemTest);
    ASSERT_TRUE(SafeReadObject(written, checked));
    for (QualitySettings* read : {&streamed, &checked})
    {
        EXPECT_EQ(kDefaultNames, Names(*read));
        EXPECT_EQ(2, read->GetCurrentIndex());
        EXPECT_EQ(2, read->GetLevels()[1].vSyncCount);
        EXPECT_EQ(3, read->m_StrippedMaximumLODLevel);
    }
}

// Quality settings as version 4 stored them: unnamed levels and the per-platform defaults.
class VersionFourQualitySettings final : public GlobalGameManager
{
public:
    explicit VersionFourQualitySettings(MemLabelIdentifier label) : GlobalGameManager(label)
    {
        // Starts from the default levels but blanks the names, so names found after the read can
        // only come from the conversion.
        levels = QualitySettings::BuildDefaultLevels();
        for (QualitySetting& level : levels)
            level.name = "";
    }
    // Reports the real type, so the written data passes for QualitySettings.
    const TypeRecord* GetType() const override { return &TypeOf::QualitySettings; }
    void TransferTypeTree(TypeTreeGenerator& transfer) override
    {
        transfer.BeginTransfer("Base", "QualitySettings", this, 0);
        Transfer(transfer);
        transfer.EndTransfer();
    }
    void TransferWrite(StreamWriter& transfer) override { Transfer(transfer); }

    QualitySettings::Levels levels;
    // Differs from the mobile value below, so the test can tell which of the two became the
    // current index.
    int32_t current = 4;
    int32_t mobile = 1;

private:
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        // Fields follow the order of the old layout. The other three platform defaults and the
        // stripped level are not written, so the reader must cope without them.
        transfer.SetVersion(4);
        transfer.Transfer(current, "m_CurrentQuality");
        transfer.TransferSTLStyleArray(levels, "m_QualitySettings");
        transfer.Transfer(mobile, "m_DefaultMobileQuality");
    }
};

TEST(QualitySettingsTest, VersionFourDataTakesTheMobileDefaultAndTheLevelNames)
{
    EnsureAllTypesInitialized();
    VersionFourQualitySettings old(kMemTest);
    QualitySettings read(kMemTest);
    ASSERT_TRUE(SafeReadObject(old, read));
    EXPECT_EQ(kDefaultNames, Names(read));
    // This is the mobile default; the stored current index was 4.
    EXPECT_EQ(1, read.GetCurrentIndex());
}

// The playing world never goes below the stripped floor: a level asking for 0 gets 2, one asking for more keeps
// it. (The player's world always plays; the floor does not apply to an editing world, which this program has
// none of.)
TEST(QualitySettingsTest, StrippedMaximumLevelOfDetailIsTheFloorWhilePlaying)
{
    EnsureAllTypesInitialized();
    // The expected values below hold only while playing, since the floor is ignored otherwise.
    ASSERT_TRUE(IsWorldPlaying());
    QualitySettings settings(kMemTest);
    settings.Reset();
    settings.m_StrippedMaximumLODLevel = 2;
    const std::pair<int32_t, int32_t> rows[] = {{0, 2}, {2, 2}, {5, 5}};
    for (const auto& [asked, effective] : rows)
    {
        settings.GetCurrent().maximumLODLevel = asked;
        EXPECT_EQ(effective, settings.GetEffectiveMaximumLODLevel()) << asked;
    }
}

// Applying a level hands its LOD bias and its effective maximum LOD level to the global LOD group manager.
TEST(QualitySettingsTest, ApplyingALevelSetsTheLODGroupManagersBiasAndMaximumLevel)
{
    EnsureAllTypesInitialized();
    LODGroupManager& lod = GetLODGroupManager();
    // ApplySettings writes to global state, so the values in force are saved here and restored at
    // the end.
    const float bias = lod.GetLODBias();
    const int32_t maximum = lod.GetMaximumLODLevel();
    const int anisotropic = Texture::GetAnisotropicFilteringMode();
    const int limit = Texture::GetMasterTextureLimit();
    QualitySettings settings(kMemTest);
    settings.Reset();
    // Reusing the present texture limit and filtering mode keeps ApplySettings from altering the
    // textures.
    settings.GetCurrent().textureQuality = limit;
    settings.GetCurrent().anisotropicTextures = anisotropic;
    settings.GetCurrent().lodBias = 2.0f;
    settings.GetCurrent().maximumLODLevel = 1;
    // While playing, the larger of 1 and 3 is expected; otherwise the level's own 1.
    settings.m_StrippedMaximumLODLevel = IsWorldPlaying() ? 3 : 0;
    settings.ApplySettings();
    EXPECT_EQ(2.0f, lod.GetLODBias());
    EXPECT_EQ(IsWorldPlaying() ? 3 : 1, lod.GetMaximumLODLevel());
    // The expectations above do not end the test when they fail, so this clean-up still runs.
    lod.SetLODBias(bias);
    lod.SetMaximumLODLevel(maximum);
    Texture::SetAnisotropicFilteringMode(anisotropic, true);
    Texture::SetMasterTextureLimit(limit, false);
}
} // namespace
