/*
 * Tests the folder functions against the running process and the real file system. The plain tests
 * take their expected paths from /proc/self/exe and therefore need Linux, while the fixture's
 * tests steer HOME and the XDG base directories and read the resulting paths back. The application
 * folder name is process-wide, so each test that changes it ends by restoring the default.
 */
#include "Runtime/Files/ApplicationFolders.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

#include "Testing/ScopedEnvironment.h"
#include "Testing/TemporaryFolder.h"

namespace
{
// Points the homes into a fresh folder under /tmp, removed at the end.
class ApplicationFoldersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_TemporaryFolder.Create("vanto-folders"));
        m_Root = m_TemporaryFolder.GetPath();
        m_Home.Set(m_Root.c_str());
        // Null unsets the variable, so values from the environment the tests were started in
        // cannot change the expected paths.
        m_DataHome.Set(nullptr);
        m_CacheHome.Set(nullptr);
        SetApplicationFolderName("TestApp");
    }
    // The name would otherwise outlive the fixture and show up in later tests.
    void TearDown() override { SetApplicationFolderName(""); }

    TemporaryFolder m_TemporaryFolder;
    std::string m_Root;
    ScopedEnvironment m_Home{"HOME"};
    ScopedEnvironment m_DataHome{"XDG_DATA_HOME"};
    ScopedEnvironment m_CacheHome{"XDG_CACHE_HOME"};
};

TEST(ApplicationFolders, ContentsPathIsTheExecutablesFolder)
{
    // The link names the running binary, which gives an expected value that does not come from the
    // functions under test.
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe");
    const std::string contents = executable.parent_path().string();
    EXPECT_EQ(contents, GetApplicationContentsPath().c_str());
    // This holds only while nothing in the process has set another data folder.
    EXPECT_EQ(contents + "/Data", GetDataFolderPath().c_str());
    EXPECT_EQ(contents + "/Data/Raw", GetStreamingAssetsPath().c_str());
    EXPECT_STREQ("Shared", GetCacheFolderName());
}

TEST(ApplicationFolders, DefaultFolderNameIsTheExecutablesName)
{
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe");
    // Another name is set first, so the check below shows that empty text restores the default and
    // not merely that the default was in place.
    SetApplicationFolderName("Other");
    EXPECT_STREQ("Other", GetApplicationFolderName().c_str());
    SetApplicationFolderName("");
    EXPECT_EQ(executable.filename().string(), GetApplicationFolderName().c_str());
}

TEST_F(ApplicationFoldersTest, BaseDirectoriesFollowTheEnvironmentWithHomeFallbacks)
{
    struct Case
    {
        const char* dataHome;
        const char* cacheHome;
        std::string documents;
        std::string caches;
    };
    // The second row's cache home ends in a slash, yet the expected path has just one: /srv/cache/
    // becomes /srv/cache/TestApp.
    const Case cases[] = {
        {nullptr, nullptr, m_Root + "/.local/share/TestApp", m_Root + "/.cache/TestApp"},
        {"/srv/data", "/srv/cache/", "/srv/data/TestApp", "/srv/cache/TestApp"},
        // Empty and relative values are ignored.
        {"", "", m_Root + "/.local/share/TestApp", m_Root + "/.cache/TestApp"},
        {"relative/data", "cache", m_Root + "/.local/share/TestApp", m_Root + "/.cache/TestApp"},
    };
    // Folders such as /srv/data need not exist, because these two getters create nothing.
    for (const Case& c : cases)
    {
        m_DataHome.Set(c.dataHome);
        m_CacheHome.Set(c.cacheHome);
        EXPECT_EQ(c.documents, GetDocumentsFolderPath().c_str()) << (c.dataHome ? c.dataHome : "unset");
        EXPECT_EQ(c.caches, GetCachesFolderPath().c_str()) << (c.cacheHome ? c.cacheHome : "unset");
    }
}

TEST_F(ApplicationFoldersTest, NoHomeAndNoBaseDirectoryGivesNoFolders)
{
    // SetUp has already unset both XDG variables, so without HOME there is nothing left to build a
    // path from.
    m_Home.Set(nullptr);
    EXPECT_EQ("", GetDocumentsFolderPath());
    EXPECT_EQ("", GetCachesFolderPath());
    EXPECT_EQ("", GetPersistentDataPath());
    EXPECT_EQ("", GetTemporaryCachePath());
}

TEST_F(ApplicationFoldersTest, PersistentAndCachePathsAreCreatedWithTheirParents)
{
    const std::string documents = m_Root + "/.local/share/TestApp";
    const std::string caches = m_Root + "/.cache/TestApp";
    // Shows that the directories found below were made by the two calls and were not there before.
    ASSERT_FALSE(std::filesystem::exists(m_Root + "/.local"));

    EXPECT_EQ(documents, GetPersistentDataPath().c_str());
    EXPECT_EQ(caches, GetTemporaryCachePath().c_str());
    EXPECT_TRUE(std::filesystem::is_directory(documents));
    EXPECT_TRUE(std::filesystem::is_directory(caches));

    // Existing folders are returned untouched.
    std::filesystem::create_directory(documents + "/kept");
    // The marker folder would be lost if the second call replaced the existing folder.
    EXPECT_EQ(documents, GetPersistentDataPath().c_str());
    EXPECT_TRUE(std::filesystem::is_directory(documents + "/kept"));
}

TEST_F(ApplicationFoldersTest, FailedCreationGivesEmptyText)
{
    // A plain file stands where a parent folder must go.
    const std::string blocker = m_Root + "/blocker";
    std::FILE* file = std::fopen(blocker.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
    // The two homes fail at different depths: the data home lies below the plain file, while the
    // cache home is the file itself.
    m_DataHome.Set((blocker + "/data").c_str());
    m_CacheHome.Set(blocker.c_str());
    EXPECT_EQ("", GetPersistentDataPath());
    EXPECT_EQ("", GetTemporaryCachePath());
}
} // namespace
