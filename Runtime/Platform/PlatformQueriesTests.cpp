/*
 * Checks the platform queries against fixed answers, from language numbers and HTML escaping to
 * URL filtering, file marks and the values read from the application bundle. The bundle tests
 * write their files into a temporary folder, point the main bundle at it with SetMainBundlePath
 * and set the path back to empty text at the end, because it outlives a single test. The record of
 * opened URLs is shared in the same way, so its test clears it before and after.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "Runtime/Platform/PlatformQueries.h"
#include "Shims/OS/Bundle.h"
#include "Testing/TemporaryFolder.h"

namespace
{
TEST(PlatformQueriesTest, LanguageCodesMapToEngineLanguages)
{
    // Covers region and script forms, bare languages and input too short to match. "zh-H" gives 6
    // like plain "zh", while "e" and empty text give 42, the number for an unknown language.
    const std::pair<const char*, int> cases[] = {
        {"zh-HK", 41}, {"zh-TW", 41}, {"zh-Hans", 40}, {"zh-Hant-TW", 41}, {"zh", 6}, {"pt-BR", 28}, {"xx", 42},
        {"iw", 17},    {"nb", 26},    {"en-US", 10},   {"hr", 31},         {"e", 42}, {"", 42},      {"zh-H", 6}};
    for (const auto& [code, language] : cases)
        EXPECT_EQ(language, MapLanguageCode(code)) << code;
}

TEST(PlatformQueriesTest, WebViewErrorPageEscapesTheDescription)
{
    EXPECT_EQ("<html><center><font size=+5 color='red'>An error occurred:<br>&lt;script&gt;alert(&#39;x&#39;)&lt;/"
              "script&gt; &amp; &quot;more&quot;</font></center></html>",
              MakeWebViewErrorPage("<script>alert('x')</script> & \"more\""));
}

TEST(PlatformQueriesTest, OpenedUrlsAreRecordedAndOnlyWebUrlsMayReachTheBrowser)
{
    ClearOpenedURLs();
    OpenURL("https://example.org/a b");
    // Recorded although IsBrowsableURL refuses it: the filter decides about launching only. No
    // test here enables launching, so neither URL starts a browser.
    OpenURL("file:///etc/passwd");
    EXPECT_EQ((std::vector<std::string>{"https://example.org/a b", "file:///etc/passwd"}), GetOpenedURLs());
    ClearOpenedURLs();

    const std::pair<const char*, bool> cases[] = {
        {"http://example.org", true},
        {"HTTPS://example.org", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"-h", false},
        {"https://a\nb", false},
        {"https://example.org;rm", true}, // one argument, never a shell: the text stays inert
    };
    for (const auto& [url, browsable] : cases)
        EXPECT_EQ(browsable, IsBrowsableURL(url)) << url;
}

TEST(PlatformQueriesTest, FileFlagsChangeOnlyTheBackupMark)
{
    TemporaryFolder folder;
    ASSERT_TRUE(folder.Create("platformqueries"));
    const std::string path = folder.GetPath() + "/file";
    std::ofstream(path) << "x";
    // Nothing to change.
    EXPECT_TRUE(SetPlatformFileFlags(path.c_str(), 1, 0));
    // Bit 2 is neither 1 nor 8, so the call has nothing to change and answers true.
    EXPECT_TRUE(SetPlatformFileFlags(path.c_str(), 2, 2));
    // Setting the mark; the file system may not take extended attributes.
    const bool marked = SetPlatformFileFlags(path.c_str(), 10, 10);
    // 10 is 8 + 2, so the mark is asked for through bit 8 and bit 2 has no effect.
    if (!marked)
        GTEST_SKIP() << "the temporary folder's file system takes no extended attributes";
    // Mask 8 selects the mark and flags 0 ask for its removal. This works once, because the mark
    // was set above.
    EXPECT_TRUE(SetPlatformFileFlags(path.c_str(), 8, 0));
    EXPECT_FALSE(SetPlatformFileFlags(path.c_str(), 8, 0)); // no mark left to remove
}

TEST(PlatformQueriesTest, RelativeMouseIsOnTheOnlyDisplay)
{
    // Both start at 5, so the zeros expected below show that the call wrote them.
    int x = 5;
    int y = 5;
    EXPECT_EQ(0, RelativeMouseAt(10.0f, 20.0f, &x, &y));
    EXPECT_EQ(0, x);
    EXPECT_EQ(0, y);
    // The answer depends on the machine's interfaces, so two values pass; the carrier network must
    // not appear.
    const int reachability = GetInternetReachability();
    EXPECT_TRUE(reachability == kNotReachable || reachability == kReachableViaLocalAreaNetwork);
}
} // namespace

namespace
{
TEST(PlatformQueriesTest, LaunchStoryboardNameIsKeptUntilTheBundleChanges)
{
    TemporaryFolder folder;
    ASSERT_TRUE(folder.Create("storyboard"));
    std::ofstream(folder.GetPath() + "/Info.json") << R"({"UILaunchStoryboardName": "LaunchScreen-iPhone"})";
    osshim::SetMainBundlePath(folder.GetPath());
    const char* name = GetLaunchStoryboardName();
    ASSERT_NE(name, nullptr);
    EXPECT_STREQ("LaunchScreen-iPhone", name);
    // Compares pointers, not text: the second call must answer the very same string.
    EXPECT_EQ(name, GetLaunchStoryboardName());

    std::ofstream(folder.GetPath() + "/Info.json", std::ios::trunc) << R"({"CFBundleName": "No storyboard"})";
    EXPECT_EQ(name, GetLaunchStoryboardName()); // kept while the bundle stays
    // Setting the same path again counts as a new bundle, so Info.json is read again and its
    // missing entry gives null.
    osshim::SetMainBundlePath(folder.GetPath());
    EXPECT_EQ(nullptr, GetLaunchStoryboardName());
    osshim::SetMainBundlePath("");
}

TEST(PlatformQueriesTest, TheEmbeddedProfileIsThePropertyListInsideTheSignature)
{
    TemporaryFolder folder;
    ASSERT_TRUE(folder.Create("profile"));
    osshim::SetMainBundlePath(folder.GetPath());
    const std::string path = folder.GetPath() + "/embedded.mobileprovision";
    EXPECT_FALSE(ReadEmbeddedProvisioningProfile().has_value());

    // The name is UTF-8 ("Caf\u00e9", "\u20ac"); the signature's bytes around it are no text at all.
    const std::string signatureHead = {'\x30', '\x82', '\0', '\xe9', '\xff', '<', 'p', 'l', '\x80'};
    // The head holds "<pl" followed by another byte, a near miss the search must pass over. The
    // tail holds a whole "<plist" after the closing tag, which must not disturb the result either.
    const std::string signatureTail = {'\xa0', '<', 'p', 'l', 'i', 's', 't', '\0'};
    const std::string plist = "<plist version=\"1.0\"><dict><key>Name</key><string>Caf\xC3\xA9 \xE2\x82\xAC</string>"
                              "</dict></plist>";
    std::ofstream(path, std::ios::binary) << signatureHead << plist << signatureTail;
    osshim::PlistValue expected = osshim::PlistValue::Dictionary();
    expected.Set("Name", osshim::PlistValue::String("Caf\xC3\xA9 \xE2\x82\xAC"));
    const std::optional<osshim::PlistValue> profile = ReadEmbeddedProvisioningProfile();
    ASSERT_TRUE(profile.has_value());
    EXPECT_EQ(*profile, expected);

    // The first "<plist" begins the text, even a stray one in the signature.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << signatureTail << plist;
    // The text now runs from the stray tag through a null byte into the real list, and that does
    // not parse.
    EXPECT_FALSE(ReadEmbeddedProvisioningProfile().has_value());

    // A file beyond any profile's size is not read.
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        << plist << std::string(kMaxProvisioningProfileSize + 1 - plist.size(), '\0');
    // The padding brings the file to exactly one byte past the limit. The list at its start is
    // complete, so only the size can be the reason for the refusal.
    EXPECT_FALSE(ReadEmbeddedProvisioningProfile().has_value());
    std::filesystem::remove(path);
    // A folder under the profile's name exists but cannot be read as a file.
    std::filesystem::create_directory(path);
    EXPECT_FALSE(ReadEmbeddedProvisioningProfile().has_value());
    osshim::SetMainBundlePath("");
}

TEST(PlatformQueriesTest, ALinuxMachineIsNoPhone)
{
    EXPECT_FALSE(IsIPhoneDevice());
}
} // namespace
