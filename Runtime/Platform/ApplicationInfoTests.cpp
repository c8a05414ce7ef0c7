#include "Runtime/Platform/ApplicationInfo.h"

#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "Shims/OS/Bundle.h"
#include "Testing/TemporaryFolder.h"

namespace
{
// Points the main bundle at a folder of the test's own, with the given property list.
class ApplicationInfo : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Bundle.Create("vanto-bundle"));
        osshim::SetMainBundlePath(m_Bundle.GetPath());
        ClearApplicationInfo();
    }
    void TearDown() override
    {
        osshim::SetMainBundlePath("");
        ClearApplicationInfo();
    }

    void WriteInfo(const std::string& json)
    {
        std::ofstream(m_Bundle.GetPath() + "/Info.json", std::ios::trunc) << json;
        osshim::SetMainBundlePath(m_Bundle.GetPath());
    }

    TemporaryFolder m_Bundle;
};

TEST_F(ApplicationInfo, BundleVersionPrefersTheShortVersionString)
{
    const struct
    {
        const char* json;
        const char* identifier;
        const char* version;
    } cases[] = {
        {R"({"CFBundleIdentifier": "com.example.game", "CFBundleShortVersionString": "1.2", "CFBundleVersion": "77"})",
         "com.example.game", "1.2"},
        {R"({"CFBundleIdentifier": "com.example.game", "CFBundleVersion": "77"})", "com.example.game", "77"},
        {R"({})", "", ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.json);
        WriteInfo(c.json);
        ClearApplicationInfo();
        EXPECT_EQ(GetBundleIdentifier(), c.identifier);
        EXPECT_EQ(GetBundleVersion(), c.version);
    }
}

TEST_F(ApplicationInfo, KeptValuesStayWhileEmptyOnesAreAskedAgain)
{
    WriteInfo(R"({"CFBundleShortVersionString": "1.0"})");
    EXPECT_EQ(GetBundleIdentifier(), "");
    EXPECT_EQ(GetBundleVersion(), "1.0");
    WriteInfo(R"({"CFBundleIdentifier": "com.example.late", "CFBundleShortVersionString": "2.0"})");
    EXPECT_EQ(GetBundleIdentifier(), "com.example.late");
    EXPECT_EQ(GetBundleVersion(), "1.0");
}

TEST_F(ApplicationInfo, LinuxBuildHasNoProfileAndAnIntactSandbox)
{
    EXPECT_EQ(GetInstallMode(), kInstallModeUnknown);
    EXPECT_EQ(GetInstallerName(), "");
    EXPECT_EQ(GetSandboxState(), kSandboxStateIntact);
    EXPECT_EQ(GetSandboxState(), 2);
}

TEST(InstallMode, FollowsTheProvisioningProfile)
{
    const struct
    {
        const char* name;
        ProvisioningProfileFacts profile;
        int32_t mode;
    } cases[] = {
        {"store", {false, false, 0, false}, kInstallModeStore},
        {"empty device list", {false, true, 0, true}, kInstallModeStore},
        {"all devices, also listing some", {true, true, 3, true}, kInstallModeEnterprise},
        {"devices, debuggable", {false, true, 2, true}, kInstallModeDevelopmentRelease},
        {"devices, not debuggable", {false, true, 2, false}, kInstallModeAdHoc},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetInstallModeForProfile(&c.profile), c.mode) << c.name;
    EXPECT_EQ(GetInstallModeForProfile(nullptr), kInstallModeUnknown);
}
} // namespace
