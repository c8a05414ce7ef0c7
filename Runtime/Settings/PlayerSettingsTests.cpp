/*
 * Checks the player settings through their public queries, their serialized form and their repair
 * steps. The round-trip test fills one object, pushes it through the plain and the name-matching
 * reader, and compares fields; a small helper class writes data under older field names for the
 * same name-matching reader. The fixture sets up the type system before a test runs, and the tests
 * build their own settings on the stack. Only the first one puts its object into the shared
 * manager table, and it has to take it out again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/ObjectStreamTestSupport.h"
#include "Runtime/Player/PlayerPause.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Testing/LogCapture.h"

namespace
{
class PlayerSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureAllTypesInitialized();
        // InitializeClass follows the type registration and runs again before each test, so it has
        // to tolerate repetition.
        PlayerSettings::InitializeClass();
    }
};

TEST_F(PlayerSettingsTest, QueriesAnswerDefaultsBeforeTheManagersAreLoaded)
{
    // The rest of the test depends on an empty slot, so a leftover manager stops it here.
    ASSERT_EQ(nullptr, GetManagerByIndex(ManagerContext::kPlayerSettings));
    EXPECT_EQ(-1, GetActiveColorSpace());
    EXPECT_FALSE(GetRunInBackground());
    PlayerSettings::PostInitializeClass();

    PlayerSettings settings(kMemTest);
    settings.SetActiveColorSpace(1);
    // The table gets a pointer to a stack object, so the slot is emptied below before settings
    // goes out of scope.
    SetManagerByIndex(ManagerContext::kPlayerSettings, &settings);
    EXPECT_EQ(1, GetActiveColorSpace());
    SetManagerByIndex(ManagerContext::kPlayerSettings, nullptr);
}

TEST_F(PlayerSettingsTest, WrittenSettingsReadBackInEveryReadingKind)
{
    PlayerSettings written(kMemTest);
    written.companyName = "Company";
    written.productGUID.data[2] = 0xABCDu;
    written.runInBackground = true;
    written.xboxSpeechDB = 77;
    written.m_SupportedAspectRatios.sixteenTen = false;
    written.preloadedAssets.push_back(PPtr<Object>(42));
    written.cloudEnabled = true;
    written.macFullscreenMode = 0;
    written.GetSplashScreen().m_SplashScreenLogos.push_back(SplashScreenLogo{PPtr<SpriteReference>(7), 0.5f});
    // Out of range: the readers must turn it into 0, just as the mode 0 above must become 1.
    written.GetSplashScreen().m_SplashScreenBackgroundLandscapeAspect = -2.5f;

    PlayerSettings streamed(kMemTest);
    // This path takes the bytes in layout order, whereas SafeReadObject below matches fields by
    // name, so the two can fail independently.
    ReadObjectBytes(streamed, WriteObjectBytes(written));
    PlayerSettings checked(kMemTest);
    ASSERT_TRUE(SafeReadObject(written, checked));
    for (PlayerSettings* read : {&streamed, &checked})
    {
        EXPECT_EQ("Company", read->companyName);
        EXPECT_EQ(0xABCDu, read->productGUID.data[2]);
        EXPECT_TRUE(read->runInBackground);
        EXPECT_EQ(77u, read->xboxSpeechDB);
        EXPECT_FALSE(read->m_SupportedAspectRatios.sixteenTen);
        EXPECT_TRUE(read->m_SupportedAspectRatios.others);
        ASSERT_EQ(1u, read->preloadedAssets.size());
        EXPECT_EQ(42, read->preloadedAssets[0].GetInstanceID());
        EXPECT_TRUE(read->cloudEnabled);
        EXPECT_EQ(1, read->macFullscreenMode);
        EXPECT_EQ("com.Company.ProductName", read->bundleIdentifier);
        EXPECT_EQ("1.0", read->bundleVersion);
        EXPECT_EQ(1024, read->defaultScreenWidth);
        EXPECT_EQ(6u, read->m_StackTraceTypes.size());
        const PlayerSettingsSplashScreen& splash = read->GetSplashScreen();
        ASSERT_EQ(1u, splash.m_SplashScreenLogos.size());
        EXPECT_EQ(0.5f, splash.m_SplashScreenLogos[0].duration);
        EXPECT_EQ(7, splash.m_SplashScreenLogos[0].logo.GetInstanceID());
        EXPECT_EQ(0.0f, splash.GetBackgroundLandscapeAspect());
        EXPECT_EQ(1.0f, splash.GetBackgroundPortraitAspect());
    }
    // Every kind repairs the mode, writing included.
    EXPECT_EQ(1, written.macFullscreenMode);
}

TEST_F(PlayerSettingsTest, StoredLayoutKeepsTheSplashGroupInlineAndTheAlignments)
{
    PlayerSettings settings(kMemTest);
    TypeTree tree(kMemTest);
    GenerateTypeTree(settings, tree, 0);
    std::vector<std::string> names;
    // Visits only the root's direct children: cursorHotspot counts once however many components it
    // has, while the splash fields count singly because they have no node of their own.
    for (TypeTreeIterator field = tree.Root().FirstChild(); !field.IsNull(); field = field.Next())
        names.push_back(field.GetName());
    ASSERT_EQ(111u, names.size());
    EXPECT_EQ("productGUID", names.front());
    // Index 9 is the last field before the splash group; its 17 fields then fill 10 to 26, and 27
    // resumes the outer list.
    EXPECT_EQ("cursorHotspot", names[9]);
    EXPECT_EQ("m_SplashScreenBackgroundColor", names[10]);
    EXPECT_EQ("m_VirtualRealitySplashScreen", names[26]);
    EXPECT_EQ("m_HolographicTrackingLossScreen", names[27]);
    EXPECT_EQ("cloudEnabled", names.back());
    EXPECT_EQ(10, tree.Root().GetNode().m_Version);
    EXPECT_NE(0u, tree.Root().FindByPath("cursorHotspot").GetNode().m_MetaFlag & 0x200000u);
    EXPECT_STREQ("PPtr<Texture2D>", tree.Root().FindByPath("defaultCursor").GetType());
    EXPECT_STREQ("PPtr<Sprite>", tree.Root().FindByPath("m_SplashScreenLogos.Array.data.logo").GetType());
    EXPECT_NE(0u, tree.Root().FindByPath("allowFullscreenSwitch").GetNode().m_MetaFlag & 0x4000u);
    EXPECT_EQ(0u, tree.Root().FindByPath("cloudEnabled").GetNode().m_MetaFlag & 0x4000u);
}

// Player settings as older data stored them: only the renamed fields, under their old names.
class OldNamedPlayerSettings final : public GlobalGameManager
{
public:
    explicit OldNamedPlayerSettings(MemLabelIdentifier label) : GlobalGameManager(label) {}
    // Reports the PlayerSettings type, so the reader treats the data as player settings written
    // under older names.
    const TypeRecord* GetType() const override { return &TypeOf::PlayerSettings; }
    void TransferTypeTree(TypeTreeGenerator& transfer) override
    {
        // The tree needs a root node around the fields; the written bytes have none, and sharing
        // Transfer keeps both in the same order.
        transfer.BeginTransfer("Base", "PlayerSettings", this, 0);
        Transfer(transfer);
        transfer.EndTransfer();
    }
    void TransferWrite(StreamWriter& transfer) override { Transfer(transfer); }

private:
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(webWidth, "defaultWebScreenWidth");
        transfer.Transfer(singlePass, "singlePassStereoRendering");
        transfer.Transfer(overrideMusic, "Override IPod Music");
        // Two one-byte bools precede the int32, hence the padding.
        transfer.Align();
        transfer.Transfer(colorSpace, "m_ActiveColorSpace");
        transfer.Transfer(macMode, "macFullscreenMode");
    }

    int32_t webWidth = 800;
    bool singlePass = true;
    bool overrideMusic = true;
    int32_t colorSpace = 5;
    int32_t macMode = 0;
};

TEST_F(PlayerSettingsTest, RenamedFieldsReadThroughTheirOldNames)
{
    OldNamedPlayerSettings old(kMemTest);
    PlayerSettings read(kMemTest);
    ASSERT_TRUE(SafeReadObject(old, read));
    // Runs before the comparisons because the stored colour space 5 is expected as 1.
    read.CheckConsistency();
    EXPECT_EQ(800, read.defaultScreenWidthWeb);
    // The old bool true arrives as the int32 value 1.
    EXPECT_EQ(1, read.m_StereoRenderingPath);
    EXPECT_TRUE(read.muteOtherAudioSources);
    EXPECT_EQ(1, read.GetColorSpace());
    EXPECT_EQ(1, read.macFullscreenMode);
    EXPECT_EQ(768, read.defaultScreenHeight); // absent fields keep their defaults
}

TEST_F(PlayerSettingsTest, ConsistencyRepairsColorSpaceAndStackTraceEntries)
{
    PlayerSettings settings(kMemTest);
    settings.SetActiveColorSpace(-3);
    // Three entries are short of six, so three 1s are appended and the existing values stay.
    settings.m_StackTraceTypes = {0, 2, 0};
    settings.CheckConsistency();
    EXPECT_EQ(0, settings.GetColorSpace());
    EXPECT_EQ((PlayerSettings::StackTraceTypes{0, 2, 0, 1, 1, 1}), settings.m_StackTraceTypes);
    // Eight entries: the last two, both 0, are cut, which the result of six 2s makes visible.
    settings.m_StackTraceTypes = {2, 2, 2, 2, 2, 2, 0, 0};
    settings.CheckConsistency();
    EXPECT_EQ((PlayerSettings::StackTraceTypes{2, 2, 2, 2, 2, 2}), settings.m_StackTraceTypes);
}

TEST_F(PlayerSettingsTest, ResetKeepsIdentityAndLogosButRestoresTheRest)
{
    PlayerSettings settings(kMemTest);
    settings.companyName = "Kept";
    settings.cloudEnabled = true;
    settings.defaultScreenWidth = 5;
    // This reference stays valid over Reset, since the member object is assigned in place and not
    // replaced.
    PlayerSettingsSplashScreen& splash = settings.GetSplashScreen();
    splash.m_SplashScreenLogos.resize(3);
    splash.m_SplashScreenOverlayOpacity = -0.3f;
    EXPECT_EQ(0.0f, splash.GetOverlayOpacity());
    settings.Reset();
    EXPECT_EQ("Kept", settings.companyName);
    EXPECT_FALSE(settings.cloudEnabled);
    EXPECT_EQ(1024, settings.defaultScreenWidth);
    EXPECT_EQ(3u, splash.m_SplashScreenLogos.size());
    EXPECT_EQ(1.0f, splash.GetOverlayOpacity());
}

TEST_F(PlayerSettingsTest, AutoRotationByOrientationIndex)
{
    PlayerSettings settings(kMemTest);
    // One direction off is enough to tell the indices apart: 0 still answers true, 2 now answers
    // false.
    settings.allowedAutorotateToLandscapeRight = false;
    EXPECT_TRUE(settings.GetAutoRotationAllowed(0));
    EXPECT_FALSE(settings.GetAutoRotationAllowed(2));
    // Created before the out-of-range call so that its message is captured.
    LogCapture log;
    EXPECT_FALSE(settings.GetAutoRotationAllowed(4));
    EXPECT_TRUE(log.Contains("orientation out of range"));
}

TEST_F(PlayerSettingsTest, GraphicsJobsOptionTable)
{
    struct Case
    {
        const char* value;
        bool jobs;
        int32_t mode;
    };
    const Case cases[] = {{"native", true, 0}, {"legacy", true, 1}, {"off", false, 1}, {"yes", true, 1}};
    // One object runs through the cases in order, so the mode carries over: "off" and "yes" expect
    // the 1 that "legacy" left, and reordering the table changes the expectations.
    PlayerSettings settings(kMemTest);
    for (const Case& test : cases)
    {
        settings.ApplyGraphicsJobsOption(test.value);
        EXPECT_EQ(test.jobs, settings.graphicsJobs) << test.value;
        EXPECT_EQ(test.mode, settings.graphicsJobMode) << test.value;
    }
}
} // namespace
