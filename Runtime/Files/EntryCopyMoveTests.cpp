#include "Runtime/Files/EntryCopyMove.h"

#include <fstream>
#include <string>
#include <unistd.h>
#include <utility>

#include <gtest/gtest.h>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Files/FileAccessor.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/FileSystemEntry.h"
#include "Runtime/Files/LocalFileSystemPosix.h"
#include "Runtime/Files/MemoryFileSystem.h"
#include "Testing/LogCapture.h"
#include "Testing/TemporaryFolder.h"

namespace
{
// A temporary local folder and the front's in-memory handler, held for the test.
class EntryCopyMoveTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Folder.Create("vanto-entry"));
        GetFileSystem().RetainMemoryFileSystem();
    }
    void TearDown() override
    {
        static_cast<void>(GetFileSystem().Delete("mem:/entry-test", true));
        GetFileSystem().ReleaseMemoryFileSystem();
    }

    std::string PathOf(const std::string& name) const { return m_Folder.GetPath() + "/" + name; }

    static void Write(const std::string& path, const std::string& text)
    {
        FileAccessor accessor;
        ASSERT_TRUE(accessor.Open(path.c_str(), kFileModeWrite)) << path;
        uint64_t written = 0;
        ASSERT_TRUE(accessor.Write(text.size(), text.data(), &written));
        ASSERT_TRUE(accessor.Close());
    }

    static std::string Read(const std::string& path)
    {
        FileAccessor accessor;
        if (!accessor.Open(path.c_str(), kFileModeRead))
            return "<missing>";
        std::string text(accessor.GetSize(), '\0');
        uint64_t count = 0;
        if (!text.empty())
        {
            EXPECT_TRUE(accessor.ReadAt(0, text.size(), text.data(), &count));
        }
        return text;
    }

    static bool Exists(const std::string& path) { return FileSystemEntry(path.c_str()).Exists(); }

    TemporaryFolder m_Folder;
};
} // namespace

TEST(FileSystemEntryPath, IsCutConvertedAndCopiedUnchanged)
{
    const std::string longPath = "/" + std::string(1499, 'p');
    FileSystemEntry cut(longPath.c_str());
    EXPECT_EQ(std::string(cut.GetPath()), longPath.substr(0, 1039));

    FileSystemEntry converted("\\a\\b/c");
    EXPECT_STREQ(converted.GetPath(), "/a/b/c");
    EXPECT_STREQ(converted.GetHandler()->GetName(), "Local");

    FileSystemEntry copy(converted);
    EXPECT_STREQ(copy.GetPath(), "/a/b/c");
    EXPECT_EQ(copy.GetHandler(), converted.GetHandler());
    copy.SetPath(copy.GetPath() + 1); // a path inside the entry itself
    EXPECT_STREQ(copy.GetPath(), "a/b/c");

    FileSystemEntry empty;
    EXPECT_EQ(empty.GetHandler(), nullptr);
    EXPECT_FALSE(empty.Exists());
    EXPECT_FALSE(empty.Delete(true));
    EXPECT_EQ(empty.GetFileLength(), 0u);
    FileAccessor accessor;
    EXPECT_FALSE(accessor.Open(empty, kFileModeRead));
    EXPECT_TRUE(FileAccessor().Close());
}

TEST_F(EntryCopyMoveTest, CopyingAFolderTreeBetweenHandlersReplacesWhatIsThere)
{
    ASSERT_TRUE(FileSystemEntry(PathOf("src").c_str()).CreateAsDirectory());
    ASSERT_TRUE(FileSystemEntry(PathOf("src/sub").c_str()).CreateAsDirectory());
    Write(PathOf("src/a.txt"), "alpha");
    Write(PathOf("src/empty.txt"), "");
    Write(PathOf("src/sub/b.txt"), "beta");

    FileSystemEntry localTree(PathOf("src").c_str());
    FileSystemEntry memoryTree("mem:/entry-test/tree");
    Write("mem:/entry-test/tree/a.txt", "stale and longer");
    ASSERT_TRUE(CopyEntry(localTree, memoryTree, 0));
    EXPECT_EQ(Read("mem:/entry-test/tree/a.txt"), "alpha");
    EXPECT_EQ(Read("mem:/entry-test/tree/empty.txt"), "");
    EXPECT_EQ(Read("mem:/entry-test/tree/sub/b.txt"), "beta");

    // And back into a fresh local folder.
    FileSystemEntry back(PathOf("back").c_str());
    ASSERT_TRUE(CopyEntry(memoryTree, back, kCopyEntryReplace));
    EXPECT_EQ(Read(PathOf("back/sub/b.txt")), "beta");
    EXPECT_EQ(Read(PathOf("back/empty.txt")), "");
}

TEST_F(EntryCopyMoveTest, CopyingALargeFileBetweenHandlersKeepsEveryByte)
{
    std::string big(200000, '\0');
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>(i * 31 + 7);
    Write(PathOf("big.bin"), big);
    FileSystemEntry source(PathOf("big.bin").c_str());
    FileSystemEntry destination("mem:/entry-test/big.bin");
    ASSERT_TRUE(CopyEntry(source, destination, 0));
    EXPECT_EQ(Read("mem:/entry-test/big.bin"), big);

    FileSystemEntry missing(PathOf("missing.bin").c_str());
    EXPECT_FALSE(CopyEntry(missing, destination, 0));
    FileSystemEntry none;
    EXPECT_FALSE(CopyEntry(none, destination, 0));
}

TEST_F(EntryCopyMoveTest, MovingWithinALocalVolumeRenames)
{
    Write(PathOf("from.txt"), "moved");
    FileSystemEntry source(PathOf("from.txt").c_str());
    FileSystemEntry destination(PathOf("to.txt").c_str());
    ASSERT_TRUE(MoveEntry(source, destination, 0));
    EXPECT_FALSE(Exists(PathOf("from.txt")));
    EXPECT_EQ(Read(PathOf("to.txt")), "moved");
}

TEST_F(EntryCopyMoveTest, MovingBetweenHandlersCopiesThenDeletesTheSource)
{
    ASSERT_TRUE(FileSystemEntry(PathOf("dir").c_str()).CreateAsDirectory());
    Write(PathOf("dir/x.txt"), "x");
    FileSystemEntry folder(PathOf("dir").c_str());
    FileSystemEntry memoryFolder("mem:/entry-test/dir");
    ASSERT_TRUE(MoveEntry(folder, memoryFolder, 0));
    EXPECT_FALSE(Exists(PathOf("dir")));
    EXPECT_FALSE(Exists(PathOf("dir.tmp")));
    EXPECT_EQ(Read("mem:/entry-test/dir/x.txt"), "x");

    FileSystemEntry memoryFile("mem:/entry-test/dir/x.txt");
    FileSystemEntry localFile(PathOf("x.txt").c_str());
    ASSERT_TRUE(MoveEntry(memoryFile, localFile, 0));
    EXPECT_FALSE(Exists("mem:/entry-test/dir/x.txt"));
    EXPECT_EQ(Read(PathOf("x.txt")), "x");
}

TEST_F(EntryCopyMoveTest, MovingAcrossVolumesFallsBackToCopyAndDelete)
{
    if (::access("/dev/shm", W_OK) != 0)
        GTEST_SKIP() << "no second volume";
    const std::string otherPath = "/dev/shm/vanto-entry-" + std::to_string(::getpid());
    Write(PathOf("far.txt"), "far");
    FileSystemEntry source(PathOf("far.txt").c_str());
    FileSystemEntry destination(otherPath.c_str());
    ASSERT_TRUE(MoveEntry(source, destination, 0));
    EXPECT_FALSE(Exists(PathOf("far.txt")));
    EXPECT_EQ(Read(otherPath), "far");
    ::unlink(otherPath.c_str());
}

TEST_F(EntryCopyMoveTest, AMoveOverAnExistingDestinationKeepsABackupUntilItSucceeds)
{
    Write("mem:/entry-test/new.txt", "new");
    Write(PathOf("old.txt"), "old");
    FileSystemEntry source("mem:/entry-test/new.txt");
    FileSystemEntry destination(PathOf("old.txt").c_str());
    LogCapture capture;
    ASSERT_TRUE(MoveEntry(source, destination, kMoveEntryKeepBackup));
    EXPECT_EQ(Read(PathOf("old.txt")), "new");
    EXPECT_FALSE(Exists(PathOf("old.txt.bak")));
    EXPECT_FALSE(Exists("mem:/entry-test/new.txt"));
    EXPECT_EQ(capture.Count(), 0u);
}

TEST_F(EntryCopyMoveTest, AFailedMoveRestoresTheBackedUpDestination)
{
    Write(PathOf("kept.txt"), "kept");
    // A missing source cannot be copied; the destination was already moved to its backup.
    FileSystemEntry source("mem:/entry-test/missing.txt");
    FileSystemEntry destination(PathOf("kept.txt").c_str());
    LogCapture capture;
    EXPECT_FALSE(MoveEntry(source, destination, kMoveEntryKeepBackup));
    EXPECT_EQ(Read(PathOf("kept.txt")), "kept");
    EXPECT_FALSE(Exists(PathOf("kept.txt.bak")));
    // Only the removal of the copy that never came is reported; the roll-back succeeded.
    ASSERT_EQ(capture.Count(), 1u);
    EXPECT_EQ(capture.Messages()[0].text, "Unable to cleanup copied data after failed file move operation from "
                                          "'mem:/entry-test/missing.txt' to '" +
                                              PathOf("kept.txt") + "'.");
    EXPECT_EQ(capture.Messages()[0].mode, kLogModeError);
}

TEST_F(EntryCopyMoveTest, AFailedCleanupIsReported)
{
    // The destination lies in a folder that does not exist: the copy fails and so does the
    // removal of what it should have left.
    Write("mem:/entry-test/a.txt", "a");
    FileSystemEntry source("mem:/entry-test/a.txt");
    FileSystemEntry destination(PathOf("no/such/a.txt").c_str());
    LogCapture capture;
    EXPECT_FALSE(MoveEntry(source, destination, 0));
    EXPECT_EQ(capture.CountOf("Unable to cleanup copied data after failed file move operation from "
                              "'mem:/entry-test/a.txt' to '" +
                              PathOf("no/such/a.txt") + "'."),
              1u);
    EXPECT_EQ(Read("mem:/entry-test/a.txt"), "a");
}

namespace
{
// Serves the files of one folder with sizes 100 bytes larger than they are, reading nothing
// (and succeeding) at their end as in-memory files do.
class OverstatingHandler final : public LocalFileSystemPosix
{
public:
    explicit OverstatingHandler(std::string folder) : m_Folder(std::move(folder)) {}
    bool CanHandle(const char* path) override { return std::string(path).rfind(m_Folder, 0) == 0; }
    uint64_t GetSize(FileSystemEntry& entry) override { return LocalFileSystemPosix::GetSize(entry) + 100; }
    bool Read(FileSystemEntry& entry, uint64_t size, void* buffer, uint64_t* bytesRead) override
    {
        return LocalFileSystemPosix::Read(entry, size, buffer, bytesRead) || *bytesRead == 0;
    }

private:
    std::string m_Folder;
};
} // namespace

TEST_F(EntryCopyMoveTest, ASourceThatGivesNothingBeforeItsSizeEndsTheCopy)
{
    ASSERT_TRUE(FileSystemEntry(PathOf("lying").c_str()).CreateAsDirectory());
    Write(PathOf("lying/file.bin"), "short");
    OverstatingHandler handler(PathOf("lying"));
    ASSERT_TRUE(GetFileSystem().Mount(&handler));
    FileSystemEntry source(PathOf("lying/file.bin").c_str());
    FileSystemEntry destination("mem:/entry-test/copied.bin");
    EXPECT_EQ(source.GetHandler(), &handler);
    EXPECT_FALSE(CopyEntry(source, destination, 0)); // instead of waiting for bytes forever
    GetFileSystem().Unmount(&handler);
}
