#include "Shims/OS/Device.h"

#include <cstdlib>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <sys/utsname.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "Shims/OS/Folders.h"
#include "Testing/ScopedEnvironment.h"
#include "Testing/TemporaryFolder.h"

namespace
{
TEST(Device, AnswersTheMachinesOwnFacts)
{
    utsname names;
    ASSERT_EQ(::uname(&names), 0);
    EXPECT_EQ(osshim::GetSystemName(), names.sysname);
    EXPECT_EQ(osshim::GetSystemVersion(), names.release);
    EXPECT_EQ(osshim::GetHardwareModel(), names.machine);
    EXPECT_EQ(osshim::GetArchitectureName(), names.machine);
    EXPECT_EQ(osshim::GetProcessorCount(), ::sysconf(_SC_NPROCESSORS_ONLN));
    EXPECT_GT(osshim::GetPhysicalMemoryBytes(), 0u);
    EXPECT_FALSE(osshim::GetDeviceName().empty());
}

TEST(Device, PreferredLanguageComesFromTheFirstSetLocaleVariable)
{
    ScopedEnvironment all("LC_ALL");
    ScopedEnvironment messages("LC_MESSAGES");
    ScopedEnvironment lang("LANG");
    const struct
    {
        const char* all;
        const char* messages;
        const char* lang;
        std::vector<std::string> expected;
    } cases[] = {
        {nullptr, nullptr, nullptr, {}},
        {nullptr, nullptr, "", {}},
        {nullptr, nullptr, "en_US.UTF-8", {"en-US"}},
        {nullptr, "ko_KR.UTF-8", "en_US.UTF-8", {"ko-KR"}},
        {"zh_TW.UTF-8@stroke", "ko_KR", "en_US", {"zh-TW"}},
        {"", "", "ja", {"ja"}},
        {nullptr, nullptr, "C", {"en"}},
        {nullptr, nullptr, "POSIX", {"en"}},
        {nullptr, nullptr, "de DE", {}},
    };
    for (const auto& c : cases)
    {
        all.Set(c.all);
        messages.Set(c.messages);
        lang.Set(c.lang);
        EXPECT_EQ(osshim::GetPreferredLanguages(), c.expected) << (c.lang ? c.lang : "unset");
    }
}

class VendorIdentifier : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Root.Create("vanto-os-vendor"));
        osshim::SetFolderRoot(m_Root.GetPath());
        m_File = m_Root.GetPath() + "/Library/VendorIdentifier";
    }
    void TearDown() override { osshim::SetFolderRoot(""); }

    TemporaryFolder m_Root;
    std::string m_File;
};

TEST_F(VendorIdentifier, IsARandomUuidKeptInTheLibraryFolder)
{
    const std::string first = osshim::GetVendorIdentifier();
    EXPECT_TRUE(
        std::regex_match(first, std::regex("[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}")))
        << first;
    EXPECT_EQ(osshim::GetVendorIdentifier(), first);
    std::ifstream in(m_File);
    std::string kept;
    std::getline(in, kept);
    EXPECT_EQ(kept, first);

    // Another application folder makes its own.
    TemporaryFolder other;
    ASSERT_TRUE(other.Create("vanto-os-vendor-other"));
    osshim::SetFolderRoot(other.GetPath());
    EXPECT_NE(osshim::GetVendorIdentifier(), first);
}

TEST_F(VendorIdentifier, DamagedFileIsReplaced)
{
    ASSERT_TRUE(osshim::CreateFolderWithParents(m_Root.GetPath() + "/Library"));
    const std::string damagedTexts[] = {"", "not a uuid", "12345678-1234-1234-1234-1234567890\n",
                                        std::string(5000, 'A')};
    for (const std::string& damaged : damagedTexts)
    {
        std::ofstream(m_File, std::ios::trunc) << damaged;
        const std::string made = osshim::GetVendorIdentifier();
        EXPECT_EQ(made.size(), 36u);
        EXPECT_EQ(osshim::GetVendorIdentifier(), made);
    }
}

TEST(AdvertisingManager, NoneUntilOneIsInjected)
{
    EXPECT_FALSE(osshim::GetAdvertisingManager().has_value());
    osshim::InjectAdvertisingManager(osshim::AdvertisingManager{"ID", true});
    ASSERT_TRUE(osshim::GetAdvertisingManager().has_value());
    EXPECT_EQ(osshim::GetAdvertisingManager()->identifier, "ID");
    osshim::InjectAdvertisingManager(std::nullopt);
    EXPECT_FALSE(osshim::GetAdvertisingManager().has_value());
}
} // namespace

TEST(DeviceOrientationNotifications, EndingMoreThanBegunStaysOff)
{
    while (osshim::IsGeneratingDeviceOrientationNotifications())
        osshim::EndGeneratingDeviceOrientationNotifications();
    osshim::BeginGeneratingDeviceOrientationNotifications();
    osshim::BeginGeneratingDeviceOrientationNotifications();
    osshim::EndGeneratingDeviceOrientationNotifications();
    EXPECT_TRUE(osshim::IsGeneratingDeviceOrientationNotifications());
    osshim::EndGeneratingDeviceOrientationNotifications();
    osshim::EndGeneratingDeviceOrientationNotifications();
    EXPECT_FALSE(osshim::IsGeneratingDeviceOrientationNotifications());
    osshim::BeginGeneratingDeviceOrientationNotifications();
    EXPECT_TRUE(osshim::IsGeneratingDeviceOrientationNotifications());
    osshim::EndGeneratingDeviceOrientationNotifications();
}
