#include "Shims/OS/Bundle.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Shims/OS/Report.h"
#include "Testing/TemporaryFolder.h"

namespace
{
std::vector<std::string>* s_Reports = nullptr;

void CaptureReport(const char* message)
{
    s_Reports->push_back(message);
}

class Bundle : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Folder.Create("vanto-os-bundle"));
        osshim::SetMainBundlePath(m_Folder.GetPath());
        s_Reports = &m_Reports;
        osshim::SetReportFunction(&CaptureReport);
    }
    void TearDown() override
    {
        osshim::SetReportFunction(nullptr);
        s_Reports = nullptr;
        osshim::SetMainBundlePath("");
    }

    void WriteInfo(const std::string& text)
    {
        std::ofstream(m_Folder.GetPath() + "/Info.json", std::ios::binary | std::ios::trunc) << text;
        osshim::SetMainBundlePath(m_Folder.GetPath());
    }

    TemporaryFolder m_Folder;
    std::vector<std::string> m_Reports;
};

TEST_F(Bundle, StringEntriesOfThePropertyListAreRead)
{
    WriteInfo(R"({"CFBundleIdentifier": "com.example.game", "CFBundleVersion": 12, "Nested": {"a": "b"}})");
    EXPECT_EQ(osshim::GetMainBundlePath(), m_Folder.GetPath());
    EXPECT_EQ(osshim::GetMainBundleInfoString("CFBundleIdentifier"), "com.example.game");
    EXPECT_FALSE(osshim::GetMainBundleInfoString("CFBundleVersion").has_value());
    EXPECT_FALSE(osshim::GetMainBundleInfoString("Nested").has_value());
    EXPECT_FALSE(osshim::GetMainBundleInfoString("absent").has_value());
    EXPECT_TRUE(m_Reports.empty());
}

TEST_F(Bundle, TypedEntriesAreReadOnlyAsTheirOwnType)
{
    WriteInfo(R"({"Hidden": false, "Style": 2, "Big": 1.5, "Orientations": ["A", 3, "B"], "Name": "x"})");
    EXPECT_EQ(osshim::GetMainBundleInfoBool("Hidden"), false);
    EXPECT_EQ(osshim::GetMainBundleInfoBool("Style"), true);
    EXPECT_FALSE(osshim::GetMainBundleInfoBool("Name").has_value());
    EXPECT_EQ(osshim::GetMainBundleInfoInteger("Style"), 2);
    EXPECT_FALSE(osshim::GetMainBundleInfoInteger("Big").has_value());
    EXPECT_FALSE(osshim::GetMainBundleInfoInteger("Hidden").has_value());
    EXPECT_EQ(osshim::GetMainBundleInfoStringArray("Orientations"), (std::vector<std::string>{"A", "B"}));
    EXPECT_FALSE(osshim::GetMainBundleInfoStringArray("Name").has_value());
    EXPECT_FALSE(osshim::GetMainBundleInfoString("Orientations").has_value());
}

TEST_F(Bundle, ResourcesAreFilesOfTheBundleFolderOnly)
{
    std::ofstream(m_Folder.GetPath() + "/LaunchScreen-iPhone.nib") << "x";
    EXPECT_TRUE(osshim::MainBundleHasResource("LaunchScreen-iPhone", "nib"));
    EXPECT_FALSE(osshim::MainBundleHasResource("LaunchScreen-iPad", "nib"));
    EXPECT_FALSE(osshim::MainBundleHasResource("../LaunchScreen-iPhone", "nib"));
    EXPECT_FALSE(osshim::MainBundleHasResource("", "nib"));
    EXPECT_EQ(osshim::GetMainBundleResourcePath("LaunchScreen-iPhone", "nib"),
              m_Folder.GetPath() + "/LaunchScreen-iPhone.nib");
    std::filesystem::create_directory(m_Folder.GetPath() + "/Folder.nib");
    EXPECT_FALSE(osshim::GetMainBundleResourcePath("Folder", "nib").has_value());
}

TEST_F(Bundle, MissingPropertyListIsEmptyWithoutReport)
{
    EXPECT_FALSE(osshim::GetMainBundleInfoString("CFBundleIdentifier").has_value());
    EXPECT_TRUE(m_Reports.empty());
}

TEST_F(Bundle, DamagedPropertyListIsReportedAndReadsEmpty)
{
    const std::string path = m_Folder.GetPath() + "/Info.json";
    const struct
    {
        std::string text;
        std::string reason;
    } cases[] = {
        {R"({"CFBundleIdentifier": "com.exa)", "Missing a closing quotation mark in string."},
        {R"(["CFBundleIdentifier"])", "not a JSON object"},
        {std::string(100000, '[') + std::string(100000, ']'), "not a JSON object"},
        {"{\"k\": \"" + std::string(osshim::kMaxInfoFileSize, 'x') + "\"}", "the file is too large"},
    };
    for (const auto& c : cases)
    {
        m_Reports.clear();
        WriteInfo(c.text);
        EXPECT_FALSE(osshim::GetMainBundleInfoString("CFBundleIdentifier").has_value());
        ASSERT_EQ(m_Reports.size(), 1u);
        EXPECT_EQ(m_Reports[0], "Failed to read the bundle's property list '" + path + "': " + c.reason + ".");
    }
}
} // namespace
