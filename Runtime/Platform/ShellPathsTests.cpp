/*
 * Checks the shell's folders, backup mark, font order and start-up switches against the real file
 * system, using temporary folders. The folder root and the feature flags are shared by the whole
 * process, so the tests that change them put them back. The backup test first probes whether the
 * file system supports user attributes and skips itself if it doesn't.
 */
#include "Runtime/Platform/ShellPaths.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/xattr.h>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Files/ApplicationFolders.h"
#include "Shims/OS/Folders.h"
#include "Testing/TemporaryFolder.h"

namespace
{
// Restores the XDG folders when the test ends, however it ends.
struct ScopedFolderRoot
{
    ~ScopedFolderRoot() { osshim::SetFolderRoot(""); }
};

// Relies on the closing null entry to stop, so comparing the result also checks that the null is
// in the right place.
std::vector<std::string> Names(const char* const* names)
{
    std::vector<std::string> list;
    while (*names != nullptr)
        list.push_back(*names++);
    return list;
}

TEST(ShellPaths, FoldersAreMadeUnderTheFolderRoot)
{
    TemporaryFolder root;
    ASSERT_TRUE(root.Create("vanto-shell-paths"));
    // Declared after the temporary folder and therefore destroyed before it, so the folder root no
    // longer points there when the temporary folder's own destructor runs.
    ScopedFolderRoot restore;
    const char* argv[] = {"player", "-folderRoot", root.GetPath().c_str()};
    // Sets the root through the command line, as a player start would; the count of 3 covers the
    // program name, the switch and its value.
    osshim::ApplyCommandLine(3, argv);
    EXPECT_EQ(std::string(GetDocumentsPath().c_str()), root.GetPath() + "/Documents");
    EXPECT_EQ(std::string(GetLibraryPath().c_str()), root.GetPath() + "/Library");
    EXPECT_EQ(std::string(GetCachesPath().c_str()), root.GetPath() + "/Library/Caches");
    for (const char* folder : {"/Documents", "/Library", "/Library/Caches"})
        EXPECT_TRUE(std::filesystem::is_directory(root.GetPath() + folder)) << folder;
    // The engine's persistent data and temporary cache are the same folders.
    EXPECT_EQ(GetPersistentDataPath(), GetDocumentsPath());
    EXPECT_EQ(GetTemporaryCachePath(), GetCachesPath());
}

TEST(ShellPaths, FolderThatCannotBeMadeIsEmptyAndAskedAgain)
{
    TemporaryFolder root;
    ASSERT_TRUE(root.Create("vanto-shell-paths"));
    // An ordinary file stands where the root folder should be, so no folder can be created beneath
    // it.
    const std::string blocker = root.GetPath() + "/blocker";
    std::FILE* file = std::fopen(blocker.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
    ScopedFolderRoot restore;
    osshim::SetFolderRoot(blocker);
    EXPECT_EQ(GetLibraryPath(), "");
    // With the file gone, the same call succeeds and also creates the root itself, which shows
    // that the earlier empty answer wasn't kept.
    std::filesystem::remove(blocker);
    EXPECT_EQ(std::string(GetLibraryPath().c_str()), blocker + "/Library");
}

TEST(ShellPaths, BundleIsTheExecutablesFolder)
{
    // On Linux this link leads to the running program's file, giving an expected path that doesn't
    // depend on the code under test.
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe");
    EXPECT_EQ(std::string(GetBundlePath().c_str()), executable.parent_path().string());
}

TEST(ShellPaths, BackupExclusionSetsAndRemovesTheAttribute)
{
    TemporaryFolder folder;
    ASSERT_TRUE(folder.Create("vanto-backup"));
    const std::string path = folder.GetPath() + "/file";
    std::FILE* file = std::fopen(path.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
    const char probe = 1;
    // Only ENOTSUP skips the test; after any other error it continues and the checks below report
    // the problem. errno is read only once the call has failed, since it means nothing after a
    // success.
    if (::setxattr(path.c_str(), "user.vanto-probe", &probe, 1, 0) != 0 && errno == ENOTSUP)
        GTEST_SKIP() << "the file system under /tmp keeps no user attributes";
    ::removexattr(path.c_str(), "user.vanto-probe");

    // Removing a mark that was never set fails.
    EXPECT_FALSE(SetExcludedFromBackup(path.c_str(), false));
    EXPECT_TRUE(SetExcludedFromBackup(path.c_str(), true));
    // Marking again replaces the attribute and doesn't fail.
    EXPECT_TRUE(SetExcludedFromBackup(path.c_str(), true));
    char value[4] = {};
    // getxattr returns the value's length, so this asserts exactly one byte. The buffer is larger
    // so that a value of two to four bytes would show up as a wrong length.
    ASSERT_EQ(::getxattr(path.c_str(), "user.com.apple.MobileBackup", value, sizeof(value)), 1);
    EXPECT_EQ(value[0], 1);
    EXPECT_TRUE(SetExcludedFromBackup(path.c_str(), false));
    // The mark is already gone, so a second removal fails just as it did before the first marking.
    EXPECT_FALSE(SetExcludedFromBackup(path.c_str(), false));
    EXPECT_TRUE(SetExcludedFromBackup(folder.GetPath().c_str(), true));
    // Fails because the path doesn't exist; setting the attribute doesn't create the file.
    EXPECT_FALSE(SetExcludedFromBackup((folder.GetPath() + "/missing").c_str(), true));
}

TEST(ShellPaths, FallbackFontsPutTheLanguagesOwnFontsFirst)
{
    const std::vector<std::string> rest = {
        ".Sukhumvit Set UI",   "AppleGothic",     "Noto Sans Yi",    "Helvetica",     "Helvetica Neue", "Arial Hebrew",
        "Kohinoor Devanagari", "Kohinoor Bangla", "Kohinoor Telugu", "Lao Sangam MN", ".LastResort",
    };
    const std::vector<std::string> defaultOrder = {"Hiragino Kaku Gothic ProN", "Heiti TC", "Heiti SC",
                                                   "Apple SD Gothic Neo"};
    const std::vector<std::string> korean = {"Apple SD Gothic Neo", "Hiragino Kaku Gothic ProN", "Heiti TC",
                                             "Heiti SC"};
    const std::vector<std::string> chinese = {"Heiti TC", "Heiti SC", "Hiragino Kaku Gothic ProN",
                                              "Apple SD Gothic Neo"};
    // The cases refer to the lists above without copying them, which works because those lists
    // live until the test ends.
    const struct
    {
        const char* language;
        const std::vector<std::string>& first;
    } cases[] = {
        {nullptr, defaultOrder}, {"en", defaultOrder}, {"ja", defaultOrder}, {"ko", korean},      {"ko-KR", korean},
        {"zh-Hans", chinese},    {"zh-Hant", chinese}, {"zh", chinese},      {"z", defaultOrder},
    };
    // Builds the whole expected list, so a case also fails if reordering the first four disturbs
    // the other eleven. "ja" has no order of its own and expects the default, and "z" checks that
    // a code shorter than two characters matches nothing.
    for (const auto& c : cases)
    {
        const char* names[kFallbackFontCount + 1];
        OrderFallbackFontNames(c.language, names);
        std::vector<std::string> expected = c.first;
        expected.insert(expected.end(), rest.begin(), rest.end());
        EXPECT_EQ(Names(names), expected) << (c.language ? c.language : "none");
    }
    // Every call answers the same array, ordered once.
    const char* const* first = GetFallbackFontNames();
    EXPECT_EQ(GetFallbackFontNames(), first);
    // Only the length is checked, because the order depends on the language of the machine running
    // the test.
    EXPECT_EQ(Names(first).size(), static_cast<size_t>(kFallbackFontCount));
}

TEST(ShellPaths, InitShellFeatureFlagsSwitchesBothOptionsOff)
{
    // A copy, not a reference, so it keeps the values while the shared flags change.
    const ShellFeatureFlags saved = GetShellFeatureFlags();
    // Turns both options on first; otherwise the checks would pass even if the call did nothing to
    // flags that were already off.
    GetShellFeatureFlags() = ShellFeatureFlags();
    InitShellFeatureFlags();
    EXPECT_FALSE(GetShellFeatureFlags().startMotionWithSensors);
    EXPECT_FALSE(GetShellFeatureFlags().preciseStylusInput);
    GetShellFeatureFlags() = saved;
}
} // namespace
