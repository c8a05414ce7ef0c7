#include "Runtime/Platform/ApplicationInfo.h"

#include <filesystem>
#include <fstream>
#include <optional>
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

    // The profile as a signed profile carries it: binary signature data around the XML.
    void WriteProfile(const std::string& plist)
    {
        const std::string signatureHead = {'\x30', '\x82', '\x1f', '\x4a', '\x06', '\x09', '\x2a', '\x86', '\0',
                                           '\xf7', '\x0d', '\x01', '\x07', '\x02', '\xa0', '<',    '/',    'p',
                                           'l',    'i',    's',    't',    '>',    '\0',   '\xff'};
        const std::string signatureTail = {'\xa0', '\x82', '\x0b', '\0', '\x31', '<', 'p', 'l', '\xe9', '\0'};
        std::ofstream(m_Bundle.GetPath() + "/embedded.mobileprovision", std::ios::binary | std::ios::trunc)
            << signatureHead << plist << signatureTail;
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

std::string ProfileDocument(const std::string& entries)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Vanto//DTD PLIST 1.0//EN\" \"http://example.com/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n<dict>\n\t<key>Name</key>\n\t<string>Game Profile</string>\n" +
           entries + "</dict>\n</plist>";
}

TEST_F(ApplicationInfo, InstallModeFollowsTheEmbeddedProvisioningProfile)
{
    const std::string devices = "<key>ProvisionedDevices</key><array><string>00008030-001A</string></array>";
    const std::string debuggable = "<key>Entitlements</key><dict><key>get-task-allow</key><true/></dict>";
    const std::string notDebuggable = "<key>Entitlements</key><dict><key>get-task-allow</key><false/></dict>";
    const struct
    {
        const char* name;
        std::optional<std::string> profile; // the embedded file's XML; none: no file
        int32_t mode;
    } cases[] = {
        {"no profile", std::nullopt, kInstallModeUnknown},
        {"no device list", ProfileDocument(debuggable), kInstallModeStore},
        {"device list present but empty", ProfileDocument("<key>ProvisionedDevices</key><array/>" + debuggable),
         kInstallModeStore},
        {"all devices, also listing devices",
         ProfileDocument("<key>ProvisionsAllDevices</key><true/>" + devices + debuggable), kInstallModeEnterprise},
        {"all devices false", ProfileDocument("<key>ProvisionsAllDevices</key><false/>"), kInstallModeStore},
        {"devices, debuggable", ProfileDocument(devices + debuggable), kInstallModeDevelopmentRelease},
        {"devices, not debuggable", ProfileDocument(devices + notDebuggable), kInstallModeAdHoc},
        {"devices, no entitlements", ProfileDocument(devices), kInstallModeAdHoc},
        {"no property list in the file", std::string("signature only"), kInstallModeUnknown},
        {"property list without its end", ProfileDocument(devices).substr(0, ProfileDocument(devices).size() - 8),
         kInstallModeUnknown},
        {"damaged property list", ProfileDocument("<key>ProvisionedDevices</key>"), kInstallModeUnknown},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(m_Bundle.GetPath() + "/embedded.mobileprovision");
        if (c.profile)
            WriteProfile(*c.profile);
        ClearApplicationInfo();
        EXPECT_EQ(GetInstallMode(), c.mode);
        EXPECT_EQ(GetInstallerName(), c.mode == kInstallModeStore ? "Apple Store" : "");
    }
}

TEST_F(ApplicationInfo, InstallModeIsReadOnce)
{
    WriteProfile(ProfileDocument(""));
    EXPECT_EQ(GetInstallMode(), kInstallModeStore);
    std::filesystem::remove(m_Bundle.GetPath() + "/embedded.mobileprovision");
    EXPECT_EQ(GetInstallMode(), kInstallModeStore);
    EXPECT_EQ(GetInstallerName(), "Apple Store");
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
