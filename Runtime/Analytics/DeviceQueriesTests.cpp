/*
 * Checks the device queries against state the tests control. The fixture empties the build
 * settings slot and saves the global graphics capabilities, so a test may edit both and the next
 * one finds them restored. The mask tests compare exact bit positions, because those positions are
 * what the service decodes. The last two tests need no fixture, since the functions they call are
 * given their input as arguments.
 */
#include <gtest/gtest.h>

#include "Runtime/Analytics/DeviceQueries.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Settings/BuildSettings.h"

namespace VantoEngine::Analytics
{
namespace
{
class DeviceQueriesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        EnsureAllTypesInitialized();
        m_SavedCaps = GetGraphicsCaps();
        m_SavedBuildSettings = GetManagerByIndex(ManagerContext::kBuildSettings);
        // With the slot empty, the queries meet a missing manager until a test installs its own.
        SetManagerByIndex(ManagerContext::kBuildSettings, nullptr);
    }
    void TearDown() override
    {
        GetGraphicsCaps() = m_SavedCaps;
        // Whatever a test installed is read out before the slot is overwritten and destroyed only
        // after the saved manager is back, so the slot never points at a dead object. Null means
        // the test installed nothing.
        Object* made = GetManagerByIndex(ManagerContext::kBuildSettings);
        SetManagerByIndex(ManagerContext::kBuildSettings, m_SavedBuildSettings);
        if (made != nullptr)
            DestroyAndFreeObject(made);
    }

    GraphicsCaps m_SavedCaps;
    Object* m_SavedBuildSettings = nullptr;
};

TEST_F(DeviceQueriesTest, BuildFactsFollowTheBuildSettings)
{
    // Without a build settings manager the queries answer empty, zero or false.
    EXPECT_TRUE(GetBuildVersion().empty());
    EXPECT_EQ(0u, GetFlagsMask() & 1u);
    EXPECT_FALSE(IsDebugBuild());
    EXPECT_TRUE(GetEnabledVRDevices().empty());

    auto* settings = VANTO_NEW(BuildSettings, kMemBaseObject)(kMemBaseObject);
    Object::AssignNewInstanceID(settings);
    settings->m_Version = "1.2.3";
    settings->isDebugBuild = true;
    settings->enabledVRDevices.push_back("stereo");
    // From here on TearDown destroys the object, so the test must not free it itself.
    SetManagerByIndex(ManagerContext::kBuildSettings, settings);
    EXPECT_STREQ("1.2.3", GetBuildVersion().c_str());
    EXPECT_EQ(1u, GetFlagsMask() & 1u);
    EXPECT_TRUE(IsDebugBuild());
    ASSERT_EQ(1u, GetEnabledVRDevices().size());
    // The fixed bits are always there.
    const uint32_t fixed = (1u << 6) | (1u << 11) | (1u << 30) | (1u << 31);
    EXPECT_EQ(fixed, GetFlagsMask() & fixed);
}

TEST_F(DeviceQueriesTest, CapabilityMasksAreNeverZero)
{
    GetGraphicsCaps() = GraphicsCaps();
    GraphicsCaps& caps = GetGraphicsCaps();
    // Both tables are cleared by hand so that the expected masks do not depend on the defaults of
    // GraphicsCaps.
    for (bool& supported : caps.supportsTextureFormat)
        supported = false;
    for (bool& supported : caps.supportsRenderTextureFormat)
        supported = false;
    // Bit 0 is set even with no format supported, which is what keeps the masks from being zero.
    EXPECT_EQ(1u, GetTextureFormatMask());
    EXPECT_EQ(1u, GetRenderTextureMask());
    EXPECT_EQ(1u, GetGraphicsFlags() & 1u);
    EXPECT_NE(0u, GetGraphicsFlags() & (1u << 14));

    // Each listed format sets its own bit.
    const int textureFormats[] = {12, 33, 34, 36, 47, 57, 20, 17, 18};
    // The place in the list picks the bit, not the format number: format 12 at index 0 gives mask
    // 3, format 18 at index 8 gives 513. Each flag is cleared again before the next round, so the
    // equality also shows that no format sets a second bit.
    for (int i = 0; i < 9; ++i)
    {
        caps.supportsTextureFormat[textureFormats[i]] = true;
        EXPECT_EQ(1u | (1u << (i + 1)), GetTextureFormatMask()) << textureFormats[i];
        caps.supportsTextureFormat[textureFormats[i]] = false;
    }
    // Same scheme with its own order: format 3 at index 1 sets bit 2, so the mask is 5.
    const int renderFormats[] = {1, 3, 2, 11, 8, 14, 13};
    for (int i = 0; i < 7; ++i)
    {
        caps.supportsRenderTextureFormat[renderFormats[i]] = true;
        EXPECT_EQ(1u | (1u << (i + 1)), GetRenderTextureMask()) << renderFormats[i];
        caps.supportsRenderTextureFormat[renderFormats[i]] = false;
    }
    caps.supports3DTextures = true;
    caps.supportsComputeShaders = true;
    EXPECT_EQ((1u << 2) | (1u << 13), GetGraphicsFlags() & ((1u << 2) | (1u << 13)));
}

TEST_F(DeviceQueriesTest, IdentifiersReadEmpty)
{
    EXPECT_TRUE(GetDeviceUniqueIdentifier().empty());
    EXPECT_FALSE(GetAdvertisingIdentifierIfAdsEnabled().has_value());
    EXPECT_STREQ("iPhonePlayer", GetPlatformName().c_str());
    EXPECT_EQ(0u, GetProcessorFrequency());
    EXPECT_NE(0u, GetSensorMask() & 6u) << "accelerometer and location always";
}

TEST(DeviceQueries, GraphicsVersionLosesTheDriverText)
{
    const struct
    {
        const char* version;
        const char* driver;
        const char* expected;
    } cases[] = {
        {"OpenGL ES 3.2 Mesa 23.1", "Mesa 23.1", "OpenGL ES 3.2"},
        {"OpenGL ES 3.2", "", "OpenGL ES 3.2"},
        {"OpenGL ES 3.2", "Other", "OpenGL ES 3.2"},
        {"A B", "A B", "A B"},                 // at position 0
        {"xA B", "A B", "xA B"},               // at position 1
        {"xyA B", "A B", "x"},                 // at position 2: the character before goes too
        {"1 Mesa 2 Mesa", "Mesa", "1 2 Mesa"}, // only the first
    };
    // In the first case the driver text starts at position 14, so ten characters go from position
    // 13 on, the space included.
    for (const auto& c : cases)
        EXPECT_STREQ(c.expected, RemoveDriverFromVersion(EngineString(c.version), EngineString(c.driver)).c_str())
            << c.version << " / " << c.driver;
}

TEST(DeviceQueries, InstallModeNames)
{
    // The index is the mode. Modes 0 and 6 lie just outside the named range.
    const char* names[] = {"", "store", "dev_release", "adhoc", "enterprise", "editor", ""};
    for (int mode = 0; mode <= 6; ++mode)
        EXPECT_STREQ(names[mode], GetInstallModeName(mode).c_str()) << mode;
    EXPECT_STREQ("", GetInstallModeName(-1).c_str());
}
} // namespace
} // namespace VantoEngine::Analytics
