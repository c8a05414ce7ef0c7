/*
 * Tests the range checks, the device-dependent filter and wrap limits, and the anisotropy limits
 * of TextureSettings without a graphics context. RecordingDevice stores what Apply sends, and the
 * tests compare the last or only recorded call with the expected values. Much of the input is
 * process-wide state: capabilities, anisotropy limits and the current device. The fixture
 * therefore saves it before each test and restores it afterwards, and tests that change it must
 * use TEST_F with this fixture.
 */
#include "Runtime/Graphics/TextureSettings.h"

#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Testing/LogCapture.h"

namespace
{
// Fields are in the parameter order of SetTextureParams, because RecordingDevice fills the struct
// by position. Several neighbours are ints, so a swap would compile unnoticed.
struct TextureParamsCall
{
    TextureID texture;
    int dimension;
    int filterMode;
    int wrapMode;
    int anisoLevel;
    bool hasMipMaps;
    bool sRGB;
    float mipBias;
    int compareMode;
};

class RecordingDevice : public NullGfxDevice
{
public:
    void SetTextureParams(TextureID texture, int dimension, int filterMode, int wrapMode, int anisoLevel,
                          bool hasMipMaps, bool sRGB, float mipBias, int compareMode) override
    {
        calls.push_back({texture, dimension, filterMode, wrapMode, anisoLevel, hasMipMaps, sRGB, mipBias, compareMode});
    }

    std::vector<TextureParamsCall> calls;
};

// Keeps the process-wide capabilities, anisotropy limits and current device as each test found them.
class TextureSettingsTest : public ::testing::Test
{
protected:
    // m_SavedCaps is a full copy, so whatever capability a test changes is undone.
    void SetUp() override
    {
        m_SavedCaps = GetGraphicsCaps();
        GetGlobalAnisoLimits(m_SavedMinAniso, m_SavedMaxAniso);
        m_SavedDevice = GetUncheckedGfxDevice();
    }

    void TearDown() override
    {
        // GetGraphicsCaps returns a reference, so this assignment writes the global capabilities.
        GetGraphicsCaps() = m_SavedCaps;
        SetGlobalAnisoLimits(m_SavedMinAniso, m_SavedMaxAniso);
        // A test may have made a local RecordingDevice current. That object is gone by now, and
        // the global pointer must not keep pointing to it.
        SetGfxDevice(m_SavedDevice);
    }

    // Sets all three flags on every call, so no case depends on what the case before it left
    // behind.
    static void SetFiltering(bool half, bool isFloat, bool depth)
    {
        GraphicsCaps& caps = GetGraphicsCaps();
        caps.hasHalfFloatTextureFiltering = half;
        caps.hasFloatTextureFiltering = isFloat;
        caps.supportsDepthTextures = depth;
    }

private:
    GraphicsCaps m_SavedCaps;
    int m_SavedMinAniso = 0;
    int m_SavedMaxAniso = 0;
    GfxDevice* m_SavedDevice = nullptr;
};
} // namespace

TEST_F(TextureSettingsTest, DefaultsAreBilinearNoAnisoNoBiasRepeat)
{
    const TextureSettings settings;
    EXPECT_EQ(settings.m_FilterMode, 1);
    EXPECT_EQ(settings.m_Aniso, 1);
    EXPECT_EQ(settings.m_MipBias, 0.0f);
    EXPECT_EQ(settings.m_WrapMode, 0);
}

TEST_F(TextureSettingsTest, CheckConsistencyBringsFilterAndWrapIntoRange)
{
    struct Case
    {
        int filter, wrap, expectedFilter, expectedWrap;
    };
    // Covers values below, inside and above the range: filter 3 becomes 2 and wrap 2 becomes 1.
    const Case cases[] = {{-5, -1, 0, 0}, {0, 0, 0, 0}, {2, 1, 2, 1}, {3, 2, 2, 1}, {1000, 99, 2, 1}};
    for (const Case& c : cases)
    {
        TextureSettings settings;
        settings.m_FilterMode = c.filter;
        settings.m_WrapMode = c.wrap;
        // 77 is above the usual limit of 16 and must still survive, as CheckConsistency touches
        // only filter and wrap.
        settings.m_Aniso = 77;
        settings.m_MipBias = -3.5f;
        settings.CheckConsistency();
        EXPECT_EQ(settings.m_FilterMode, c.expectedFilter) << "filter " << c.filter;
        EXPECT_EQ(settings.m_WrapMode, c.expectedWrap) << "wrap " << c.wrap;
        EXPECT_EQ(settings.m_Aniso, 77);
        EXPECT_EQ(settings.m_MipBias, -3.5f);
    }
}

TEST_F(TextureSettingsTest, TextureFormatFilteringFollowsTheDeviceFlags)
{
    struct Case
    {
        int format;
        bool halfFiltering, floatFiltering;
        int expectedFilter;
    };
    // Codes 15 to 17 depend on the half flag alone, and 6, 18, 19, 20 and 23 on the float flag
    // alone, so most cases turn on the flag that must not help. Codes 24, 5 and 999 keep their
    // filter with both flags off.
    const Case cases[] = {
        {15, false, true, 0},  {16, false, true, 0}, {17, false, true, 0},   {17, true, false, 2}, {6, true, false, 0},
        {18, true, false, 0},  {19, true, false, 0}, {20, true, false, 0},   {23, true, false, 0}, {23, false, true, 2},
        {24, false, false, 2}, {5, false, false, 2}, {999, false, false, 2},
    };
    for (const Case& c : cases)
    {
        SetFiltering(c.halfFiltering, c.floatFiltering, false);
        TextureSettings settings;
        // Starts from trilinear, so a 0 afterwards can only come from the limit.
        settings.m_FilterMode = 2;
        settings.ApplyFormatLimits(c.format);
        EXPECT_EQ(settings.m_FilterMode, c.expectedFilter) << "format " << c.format;
    }
}

TEST_F(TextureSettingsTest, RenderFormatFilteringFollowsTheDeviceFlags)
{
    struct Case
    {
        int renderFormat;
        bool halfFiltering, floatFiltering, depthTextures;
        int expectedFilter;
    };
    // Render format 1 has three cases because it needs half filtering and depth textures together.
    // Formats 0 and 7 stay filtered even with every flag off.
    const Case cases[] = {
        {1, true, false, false, 0},  {1, false, false, true, 0},  {1, true, false, true, 1},
        {2, false, true, true, 0},   {2, true, false, false, 1},  {3, false, true, true, 0},
        {13, false, true, true, 0},  {15, false, true, true, 0},  {15, true, false, false, 1},
        {11, true, false, true, 0},  {12, true, false, true, 0},  {14, true, false, true, 0},
        {14, false, true, false, 1}, {0, false, false, false, 1}, {7, false, false, false, 1},
    };
    for (const Case& c : cases)
    {
        SetFiltering(c.halfFiltering, c.floatFiltering, c.depthTextures);
        int filter = 1;
        TextureSettings::RestrictFilterForRenderFormat(filter, c.renderFormat);
        EXPECT_EQ(filter, c.expectedFilter) << "render format " << c.renderFormat;
    }
}

TEST_F(TextureSettingsTest, ApplyKeepsAnisotropyWithinTheGlobalLimits)
{
    struct Case
    {
        int filter, aniso, minimum, maximum, expected;
    };
    // Expected values come from max with the minimum, then min with the maximum: 16 with limits 1
    // to 4 gives 4, and 1 with limits 9 to 16 gives 9. A stored 0 or filter 0 gives 1 even when
    // the minimum is 9, while -4 is raised to the minimum of 1.
    const Case cases[] = {
        {1, 16, 1, 4, 4}, {2, 16, 1, 16, 16}, {1, 3, 1, 16, 3}, {1, 2, 9, 16, 9},  {1, 1, 9, 16, 9},
        {1, 0, 9, 16, 1}, {0, 16, 1, 4, 1},   {0, 0, 9, 16, 1}, {1, -4, 1, 16, 1}, {1, 8, 1, 1, 1},
    };
    RecordingDevice device;
    for (const Case& c : cases)
    {
        SetGlobalAnisoLimits(c.minimum, c.maximum);
        TextureSettings settings;
        settings.m_FilterMode = c.filter;
        settings.m_Aniso = c.aniso;
        settings.Apply(device, 11, 2, true, false, 0, false);
        // Stops the test here if nothing was recorded, since back() on an empty vector is
        // undefined.
        ASSERT_FALSE(device.calls.empty());
        EXPECT_EQ(device.calls.back().anisoLevel, c.expected)
            << "filter " << c.filter << " aniso " << c.aniso << " limits " << c.minimum << ".." << c.maximum;
    }
}

TEST_F(TextureSettingsTest, ApplyClampsNonPowerOfTwo2DTexturesOnRestrictedDevices)
{
    struct Case
    {
        bool nonPowerOfTwo;
        int dimension, npotSupport, expectedWrap;
    };
    // Clamping needs all three conditions: a non-power-of-two size, dimension 2 and support below
    // 2. The last two cases show that dimensions 3 and 4 keep repeat even with restricted support.
    const Case cases[] = {
        {true, 2, 0, 1}, {true, 2, 1, 1}, {true, 2, 2, 0}, {false, 2, 0, 0}, {true, 3, 0, 0}, {true, 4, 1, 0},
    };
    RecordingDevice device;
    for (const Case& c : cases)
    {
        GetGraphicsCaps().npotSupport = c.npotSupport;
        TextureSettings settings;
        settings.m_WrapMode = 0;
        settings.Apply(device, 11, c.dimension, false, false, 0, c.nonPowerOfTwo);
        ASSERT_FALSE(device.calls.empty());
        EXPECT_EQ(device.calls.back().wrapMode, c.expectedWrap)
            << "npot " << c.nonPowerOfTwo << " dimension " << c.dimension << " support " << c.npotSupport;
    }
}

// The inputs are chosen so that no adjustment applies: anisotropy 5 lies within 1 to 16, and
// dimension 4 is not subject to the non-power-of-two rule. Mostly different numbers also reveal
// arguments passed in the wrong order.
TEST_F(TextureSettingsTest, ApplyHandsTheTextureFactsThroughUnchanged)
{
    RecordingDevice device;
    SetGlobalAnisoLimits(1, 16);
    TextureSettings settings;
    settings.m_FilterMode = 2;
    settings.m_Aniso = 5;
    settings.m_MipBias = -0.75f;
    settings.m_WrapMode = 1;
    settings.Apply(device, 4242, 4, true, true, 3, true);

    ASSERT_EQ(device.calls.size(), 1u);
    const TextureParamsCall& call = device.calls[0];
    EXPECT_EQ(call.texture, 4242u);
    EXPECT_EQ(call.dimension, 4);
    EXPECT_EQ(call.filterMode, 2);
    EXPECT_EQ(call.wrapMode, 1);
    EXPECT_EQ(call.anisoLevel, 5);
    EXPECT_TRUE(call.hasMipMaps);
    EXPECT_TRUE(call.sRGB);
    EXPECT_EQ(call.mipBias, -0.75f);
    EXPECT_EQ(call.compareMode, 3);
}

TEST_F(TextureSettingsTest, ApplyWithoutADeviceArgumentUsesTheCurrentDevice)
{
    RecordingDevice device;
    SetGfxDevice(&device);
    TextureSettings settings;
    settings.Apply(12, 2, false, false, 0, false);
    ASSERT_EQ(device.calls.size(), 1u);
    EXPECT_EQ(device.calls[0].texture, 12u);

    // With no current device Apply returns early, so the count stays at the one call made before.
    SetGfxDevice(nullptr);
    settings.Apply(13, 2, false, false, 0, false);
    EXPECT_EQ(device.calls.size(), 1u);
}

TEST_F(TextureSettingsTest, GlobalAnisoLimitsReportOutOfRangeValuesAndKeepThem)
{
    struct Case
    {
        int minimum, maximum;
        bool minError, maxError;
    };
    // The bounds themselves are accepted: 1 and 16 report nothing, while 0 and 17 are each just
    // outside. A case with both values out of range expects two messages.
    const Case cases[] = {
        {0, 32, true, true}, {1, 16, false, false}, {9, 16, false, false}, {-3, 4, true, false}, {1, 17, false, true},
    };
    for (const Case& c : cases)
    {
        // Created anew for each case and before the call, so the counts cover that case's messages
        // only.
        LogCapture log;
        SetGlobalAnisoLimits(c.minimum, c.maximum);

        int minimum = 0;
        int maximum = 0;
        GetGlobalAnisoLimits(minimum, maximum);
        // Rejected values are still read back unchanged, which shows that reporting does not stop
        // the store.
        EXPECT_EQ(minimum, c.minimum);
        EXPECT_EQ(maximum, c.maximum);

        EXPECT_EQ(log.CountOf("gUserMinAniso < 1"), c.minError ? 1u : 0u) << c.minimum << ", " << c.maximum;
        EXPECT_EQ(log.CountOf("gUserMaxAniso > 16"), c.maxError ? 1u : 0u) << c.minimum << ", " << c.maximum;
        // The total rules out messages beyond the two expected texts.
        EXPECT_EQ(log.Count(), size_t(c.minError) + size_t(c.maxError));
        for (const LogCapture::Message& message : log.Messages())
            EXPECT_EQ(message.mode, kLogModeError) << message.text;
    }
}
