/*
 * Checks how folder paths follow from the environment, a folder root and the application's name,
 * and what comes back when a folder cannot be made. The fixture points HOME at a new temporary
 * folder and sets the name and root, which outlive a test, to known values, so that created
 * folders stay out of the user's own home. The tests then change these inputs and compare whole
 * paths.
 */
#include "Shims/OS/Folders.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "Testing/ScopedEnvironment.h"
#include "Testing/TemporaryFolder.h"

namespace
{
class Folders : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Temporary.Create("vanto-os-folders"));
        m_Home.Set(m_Temporary.GetPath().c_str());
        for (ScopedEnvironment* variable : {&m_Data, &m_State, &m_Cache, &m_Config})
            variable->Set(nullptr);
        osshim::SetApplicationFolderName("App");
        osshim::SetFolderRoot("");
    }
    void TearDown() override
    {
        // The name and root belong to the process, not to the fixture, so the next test would
        // otherwise inherit them.
        osshim::SetApplicationFolderName("");
        osshim::SetFolderRoot("");
    }

    // Declared first, so it is destroyed last, after the environment objects below whose values
    // point into it.
    TemporaryFolder m_Temporary;
    ScopedEnvironment m_Home{"HOME"};
    ScopedEnvironment m_Data{"XDG_DATA_HOME"};
    ScopedEnvironment m_State{"XDG_STATE_HOME"};
    ScopedEnvironment m_Cache{"XDG_CACHE_HOME"};
    ScopedEnvironment m_Config{"XDG_CONFIG_HOME"};
};

TEST_F(Folders, EachFolderFollowsItsBaseDirectoryOrTheHomeFallback)
{
    const std::string home = m_Temporary.GetPath();
    // The path is only computed, so this folder need not exist.
    m_State.Set("/srv/state");
    m_Config.Set("relative/config"); // ignored: not absolute
    const struct
    {
        osshim::UserFolder folder;
        std::string expected;
    } cases[] = {
        {osshim::UserFolder::kDocuments, home + "/.local/share/App"},
        {osshim::UserFolder::kLibrary, "/srv/state/App"},
        {osshim::UserFolder::kCaches, home + "/.cache/App"},
        {osshim::UserFolder::kPreferences, home + "/.config/App"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(osshim::GetUserFolderPath(c.folder), c.expected);
    // Asking for the path makes nothing.
    EXPECT_FALSE(std::filesystem::exists(home + "/.local"));
}

TEST_F(Folders, RootGivenOnTheCommandLineHoldsEveryFolderAndTheyAreCreated)
{
    TemporaryFolder root;
    ASSERT_TRUE(root.Create("vanto-os-root"));
    // This folder does not exist yet, so creating the first case's folder must make the root as
    // well.
    const std::string base = root.GetPath() + "/run";
    // The array has no closing null pointer, so the count of 5 is what bounds the search for the
    // option and its value.
    const char* argv[] = {"player", "-batchmode", "-folderRoot", base.c_str(), "-other"};
    osshim::ApplyCommandLine(5, argv);
    EXPECT_EQ(osshim::GetFolderRoot(), base);

    const struct
    {
        osshim::UserFolder folder;
        std::string expected;
    } cases[] = {
        {osshim::UserFolder::kDocuments, base + "/Documents"},
        {osshim::UserFolder::kLibrary, base + "/Library"},
        {osshim::UserFolder::kCaches, base + "/Library/Caches"},
        {osshim::UserFolder::kPreferences, base + "/Library/Preferences"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(osshim::GetCreatedUserFolderPath(c.folder), c.expected);
        EXPECT_TRUE(std::filesystem::is_directory(c.expected)) << c.expected;
    }
    // Nothing was made under the home.
    EXPECT_TRUE(std::filesystem::is_empty(m_Temporary.GetPath()));
}

TEST_F(Folders, RelativeRootIsTakenFromTheCurrentFolder)
{
    const std::filesystem::path current = std::filesystem::current_path();
    osshim::SetFolderRoot("some/root");
    EXPECT_EQ(osshim::GetFolderRoot(), (current / "some/root").string());
}

TEST_F(Folders, FolderThatCannotBeMadeGivesEmptyText)
{
    const std::string blocker = m_Temporary.GetPath() + "/blocker";
    // A plain file stands where the root folder should be, so <blocker>/Library cannot be made
    // whatever the user's permissions are.
    std::FILE* file = std::fopen(blocker.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
    osshim::SetFolderRoot(blocker);
    EXPECT_EQ(osshim::GetCreatedUserFolderPath(osshim::UserFolder::kLibrary), "");
    // With HOME and the four XDG variables gone there is no base left to build on.
    m_Home.Set(nullptr);
    osshim::SetFolderRoot("");
    EXPECT_EQ(osshim::GetUserFolderPath(osshim::UserFolder::kDocuments), "");
    EXPECT_EQ(osshim::GetCreatedUserFolderPath(osshim::UserFolder::kDocuments), "");
}
} // namespace
