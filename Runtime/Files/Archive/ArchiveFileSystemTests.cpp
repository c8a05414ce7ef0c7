#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Files/Archive/ArchiveFileSystem.h"
#include "Runtime/Files/Archive/ArchiveStorageReader.h"
#include "Runtime/Files/Archive/ArchiveWriter.h"
#include "Runtime/Files/Archive/TestData/ArchiveTestBuilder.h"
#include "Runtime/Files/FileAccessor.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/FileSystemEntry.h"
#include "Testing/TemporaryFolder.h"

using namespace archive_test;

namespace
{
class ArchiveFileSystemTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Folder.Create("vanto-archivefs"));
        m_Data = Compressible(300000, 3);
        m_ArchivePath = m_Folder.GetPath() + "/data.vanto3d";
        ArchiveWriter writer;
        ASSERT_TRUE(writer.Initialize(m_ArchivePath.c_str()));
        ASSERT_TRUE(writer.BeginBlock(false, kStoreLz4, 1, 65536));
        ASSERT_TRUE(writer.AddData(m_Data.data(), m_Data.size()));
        ASSERT_TRUE(writer.AddNode("a", kNodeDirectory, 0, 0));
        ASSERT_TRUE(writer.AddNode("a.txt", 0, 0, 10));
        ASSERT_TRUE(writer.AddNode("a/x", 0, 10, 100000));
        ASSERT_TRUE(writer.AddNode("a/sub/y", 0, 100010, 199990));
        ASSERT_TRUE(writer.AddNode("ab", 0, 0, 0));
        uint32_t crc = 0;
        ASSERT_TRUE(writer.Finalize(crc));
    }

    static std::vector<std::string> List(ArchiveFileSystem& fs, const char* path, bool recursive)
    {
        FileSystemEntry entry;
        entry.SetPathUnconverted(path);
        fs.AttachEntry(entry);
        FileEntryInfoArray results(kMemFile);
        if (!fs.Enumerate(entry, results, recursive, 0))
            return {"<false>"};
        std::vector<std::string> names;
        for (const FileEntryInfo& info : results)
            names.push_back(info.path);
        return names;
    }

    TemporaryFolder m_Folder;
    Bytes m_Data;
    std::string m_ArchivePath;
};
} // namespace

TEST_F(ArchiveFileSystemTest, MountedNodesOpenReadSeekAndList)
{
    ArchiveFileSystem fs("archive:/");
    ASSERT_TRUE(fs.MountArchive(m_ArchivePath.c_str(), "m/"));
    EXPECT_FALSE(fs.MountArchive(m_ArchivePath.c_str(), "other/"));
    EXPECT_TRUE(fs.HasArchives());
    EXPECT_TRUE(fs.CanHandle("x/archive:/y"));
    EXPECT_FALSE(fs.IsAbsolute("x/archive:/y"));

    FileSystemEntry entry;
    entry.SetPathUnconverted("archive:/m/a/x");
    fs.AttachEntry(entry);
    EXPECT_TRUE(fs.Exists(entry));
    EXPECT_EQ(fs.GetSize(entry), 100000u);
    EXPECT_FALSE(fs.Open(entry, kFileModeWrite));
    ASSERT_TRUE(fs.Open(entry, kFileModeRead));
    Bytes buffer(100000);
    uint64_t read = 0;
    ASSERT_TRUE(fs.ReadAt(entry, 0, 200000, buffer.data(), &read));
    EXPECT_EQ(read, 100000u);
    EXPECT_TRUE(std::equal(buffer.begin(), buffer.end(), m_Data.begin() + 10));
    EXPECT_FALSE(fs.ReadAt(entry, 100001, 1, buffer.data(), &read));
    EXPECT_FALSE(fs.Seek(entry, 100000, kFileSeekBegin));
    EXPECT_FALSE(fs.Seek(entry, 0, kFileSeekEnd));
    ASSERT_TRUE(fs.Seek(entry, 1, kFileSeekEnd));
    ASSERT_TRUE(fs.Read(entry, 10, buffer.data(), &read));
    EXPECT_EQ(read, 1u);
    EXPECT_EQ(buffer[0], m_Data[10 + 99999]);
    EXPECT_TRUE(fs.Close(entry));
    EXPECT_FALSE(fs.Close(entry));

    FileSystemEntry folder;
    folder.SetPathUnconverted("archive:/m/a");
    fs.AttachEntry(folder);
    EXPECT_TRUE(fs.IsDirectory(folder));
    FileSystemEntry root;
    root.SetPathUnconverted("archive:/");
    fs.AttachEntry(root);
    EXPECT_FALSE(fs.Exists(root));
    EXPECT_EQ(List(fs, "archive:/m/a", false), (std::vector<std::string>{"archive:/m/a/x"}));
    EXPECT_EQ(List(fs, "m/a", true), (std::vector<std::string>{"m/a/sub/y", "m/a/x"}));
    EXPECT_EQ(List(fs, "archive:/m/zz", true), (std::vector<std::string>{"<false>"}));
    FileSystemEntry moved;
    EXPECT_FALSE(fs.Move(entry, moved));
    EXPECT_EQ(entry.GetError(), kFileSystemErrorNotSupported);
}

TEST_F(ArchiveFileSystemTest, PlayerDataArchiveIsReadThroughTheFront)
{
    FileSystem front;
    front.MountPlayerDataArchive(m_Folder.GetPath().c_str(), (m_Folder.GetPath() + "/missing").c_str());
    EXPECT_EQ(front.GetPlayerDataArchive(), nullptr);
    front.MountPlayerDataArchive(m_Folder.GetPath().c_str(), m_ArchivePath.c_str());
    ASSERT_NE(front.GetPlayerDataArchive(), nullptr);

    // A path in the data folder is served by the archive; others still by the local folder.
    std::string inside = m_Folder.GetPath() + "/a/sub/y";
    FileSystemEntry entry;
    entry.SetPathUnconverted(inside.c_str());
    front.FindHandler(inside.c_str()).AttachEntry(entry);
    FileAccessor accessor;
    ASSERT_TRUE(accessor.Open(entry, kFileModeRead));
    EXPECT_STREQ(accessor.GetEntry().GetHandler()->GetName(), "Archive");
    EXPECT_EQ(accessor.GetSize(), 199990u);
    Bytes buffer(199990);
    uint64_t read = 0;
    ASSERT_TRUE(accessor.Read(buffer.size(), buffer.data(), &read));
    EXPECT_EQ(read, buffer.size());
    EXPECT_TRUE(std::equal(buffer.begin(), buffer.end(), m_Data.begin() + 100010));
    EXPECT_TRUE(accessor.Close());

    std::string local = m_Folder.GetPath() + "/plain.txt";
    std::ofstream(local) << "hello";
    FileSystemEntry plain;
    plain.SetPathUnconverted(local.c_str());
    front.FindHandler(local.c_str()).AttachEntry(plain);
    EXPECT_TRUE(plain.GetHandler()->Exists(plain));

    front.MountPlayerDataArchive(m_Folder.GetPath().c_str(), m_ArchivePath.c_str());
}

TEST_F(ArchiveFileSystemTest, LaterArchivesWinAndRemovalDropsTheirKeys)
{
    ArchiveFileSystem fs("archive:");
    ArchiveStorageReader* first = VANTO_NEW(ArchiveStorageReader, kMemFile)();
    ArchiveStorageReader* second = VANTO_NEW(ArchiveStorageReader, kMemFile)();
    ASSERT_EQ(first->Initialize(m_ArchivePath.c_str(), 0), 0);
    ASSERT_EQ(second->Initialize(m_ArchivePath.c_str(), 0), 0);
    EXPECT_TRUE(fs.AddArchive(first));
    EXPECT_TRUE(fs.AddArchive(second));
    FileSystemEntry entry;
    entry.SetPathUnconverted("archive:/a/x");
    fs.AttachEntry(entry);
    ASSERT_TRUE(fs.Open(entry, kFileModeRead));
    EXPECT_EQ(second->GetRefCount(), 2);
    EXPECT_EQ(first->GetRefCount(), 1);
    EXPECT_TRUE(fs.Close(entry));
    EXPECT_TRUE(fs.RemoveArchive(second));
    EXPECT_FALSE(fs.Exists(entry)); // the key was shared and is gone for both
    EXPECT_TRUE(fs.HasArchives());
    EXPECT_TRUE(fs.RemoveArchive(first));
    EXPECT_FALSE(fs.HasArchives());
    first->CloseArchiveFile();
    second->CloseArchiveFile();
    first->Release();
    second->Release();
}
