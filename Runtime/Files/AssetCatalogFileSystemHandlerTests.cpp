/*
 * Runs the handler against a real temporary folder, mounted in the global file system under
 * "res:". Most checks go through FileSystemEntry and FileAccessor, so they cover the routing of a
 * path to the handler as well as its own answers. The fixture builds the folder and mounts the
 * handler before a test and unmounts it afterwards. The tests cover missing assets, reading and
 * seeking, refused changes, and names that try to leave the folder.
 */
#include "Runtime/Files/AssetCatalogFileSystemHandler.h"

#include <fstream>
#include <string>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "Runtime/Files/FileAccessor.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/FileSystemEntry.h"
#include "Testing/TemporaryFolder.h"

namespace
{
// A catalogue folder with a 40-byte asset "forty" and "icons/a", and a file beside the
// catalogue that no "res:" path may reach; the handler is mounted for the test.
class AssetCatalogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Bundle.Create("vanto-bundle"));
        const std::string resources = m_Bundle.GetPath() + "/Resources";
        ASSERT_EQ(::mkdir(resources.c_str(), 0755), 0);
        ASSERT_EQ(::mkdir((resources + "/icons").c_str(), 0755), 0);
        // The letters run A to Z and then A to N, so the text read back shows where a read began.
        m_Forty = std::string(40, '\0');
        for (size_t i = 0; i < m_Forty.size(); ++i)
            m_Forty[i] = static_cast<char>('A' + i % 26);
        std::ofstream(resources + "/forty", std::ios::binary) << m_Forty;
        std::ofstream(resources + "/icons/a", std::ios::binary) << "icon";
        // Sits one level above the catalogue, where "../secret" would lead.
        std::ofstream(m_Bundle.GetPath() + "/secret", std::ios::binary) << "outside";
        // The folder is given explicitly, so the tests do not depend on the application's own
        // contents path.
        m_Handler = new AssetCatalogFileSystemHandler("res:", resources.c_str());
        ASSERT_TRUE(GetFileSystem().Mount(m_Handler));
    }
    void TearDown() override
    {
        // Unmounting comes first, so the file system does not keep a pointer to a deleted handler.
        GetFileSystem().Unmount(m_Handler);
        delete m_Handler;
    }

    TemporaryFolder m_Bundle;
    std::string m_Forty;
    AssetCatalogFileSystemHandler* m_Handler = nullptr;
};
} // namespace

TEST_F(AssetCatalogTest, AMissingAssetDoesNotExist)
{
    FileSystemEntry missing("res:missing");
    // The prefix alone decides the handler, even though the asset is missing.
    EXPECT_EQ(missing.GetHandler(), m_Handler);
    EXPECT_FALSE(missing.Exists());
    EXPECT_EQ(missing.GetFileLength(), 0u);
    FileAccessor accessor;
    EXPECT_FALSE(accessor.Open(missing, kFileModeRead));
    EXPECT_FALSE(FileSystemEntry("res:icons").Exists()); // folders are not assets
}

TEST_F(AssetCatalogTest, ReadsAnAssetAndStopsAtItsEnd)
{
    // The extra slashes are dropped, so this is the asset "forty".
    FileSystemEntry entry("res://forty");
    EXPECT_TRUE(entry.Exists());
    EXPECT_EQ(entry.GetFileLength(), 40u);
    FileAccessor accessor;
    ASSERT_TRUE(accessor.Open(entry, kFileModeRead));
    char buffer[100];
    uint64_t count = 0;
    // Asking for 100 of 40 bytes succeeds with a count of 40 and leaves the position at 40, so the
    // Read that follows succeeds with 0 bytes.
    ASSERT_TRUE(accessor.ReadAt(0, 100, buffer, &count));
    EXPECT_EQ(std::string(buffer, count), m_Forty);
    ASSERT_TRUE(accessor.Read(100, buffer, &count));
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(accessor.GetSize(), 40u);

    // From the end, the offset is taken off the length: 40 - 0 = 40, then 40 - 10 = 30. From there
    // -5 gives 25.
    ASSERT_TRUE(accessor.Seek(0, kFileSeekEnd));
    EXPECT_EQ(accessor.GetPosition(), 40u);
    ASSERT_TRUE(accessor.Seek(10, kFileSeekEnd));
    EXPECT_EQ(accessor.GetPosition(), 30u);
    ASSERT_TRUE(accessor.Seek(-5, kFileSeekCurrent));
    EXPECT_EQ(accessor.GetPosition(), 25u);
    // 40 - 41 wraps below zero and 41 from the start is past the end; both must fail.
    EXPECT_FALSE(accessor.Seek(41, kFileSeekEnd));
    EXPECT_FALSE(accessor.Seek(41, kFileSeekBegin));
    ASSERT_TRUE(accessor.Seek(12, 7)); // unknown origin: back to 0
    EXPECT_EQ(accessor.GetPosition(), 0u);
    // Reading "ABC" shows that the position really went back to the first byte.
    ASSERT_TRUE(accessor.Read(3, buffer, &count));
    EXPECT_EQ(std::string(buffer, count), "ABC");

    EXPECT_FALSE(accessor.Write(1, "x", &count));
    EXPECT_FALSE(accessor.SetLength(1));
    EXPECT_TRUE(accessor.Close());
    EXPECT_FALSE(m_Handler->Close(accessor.GetEntry())); // nothing open any more
}

TEST_F(AssetCatalogTest, IsReadOnlyWithoutFolders)
{
    FileAccessor accessor;
    // The asset exists, so it is the mode that makes this fail.
    EXPECT_FALSE(accessor.Open("res:forty", kFileModeWrite));
    EXPECT_FALSE(accessor.Open("res:icons/new", kFileModeReadWrite));
    FileSystemEntry entry("res:icons/a");
    EXPECT_TRUE(entry.Exists());
    EXPECT_TRUE(entry.Lock(kFileLockExclusive)); // nothing is locked
    EXPECT_FALSE(entry.IsLocked());
    EXPECT_EQ(entry.GetError(), kFileSystemErrorNotSupported);
    EXPECT_FALSE(entry.Delete(true));
    EXPECT_FALSE(entry.IsDir());
    EXPECT_FALSE(entry.CreateAsDirectory());
    EXPECT_FALSE(entry.CreateAsFile());
    FileEntryInfoArray items(kMemFile);
    EXPECT_FALSE(GetFileSystem().Enumerate("res:icons", items, true, 0));
    // A path that already has the prefix comes back unchanged.
    EXPECT_EQ(GetFileSystem().ToAbsolute("res:icons/a"), "res:icons/a");
    EXPECT_STREQ(m_Handler->GetName(), "AssetCatalog");
}

TEST_F(AssetCatalogTest, NamesThatClimbOutOfTheCatalogueAreRefused)
{
    // Covers a climb at the start, a climb after a real folder, one hidden behind a leading slash,
    // backslashes as separators, an empty name and a bare "..".
    const char* refused[] = {
        "res:../secret", "res:icons/../../secret", "res:/../secret", "res:icons\\..\\..\\secret", "res:", "res:.."};
    for (const char* path : refused)
    {
        FileSystemEntry entry(path);
        EXPECT_FALSE(entry.Exists()) << path;
        EXPECT_EQ(entry.GetFileLength(), 0u) << path;
        FileAccessor accessor;
        EXPECT_FALSE(accessor.Open(entry, kFileModeRead)) << path;
    }
}
