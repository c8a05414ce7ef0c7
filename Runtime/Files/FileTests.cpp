/*
 * Runs File and the path helpers against real files, in a temporary folder made anew for each
 * test. Most tests write a small file through WriteText, act on it through a File, and compare
 * what ReadAll or the file's position then shows. LogCapture tells apart the failures that must
 * stay silent, such as a missing file, from the failed close that must be logged. The lock tests
 * open the same path twice to play two holders within one process.
 */
#include "Runtime/Files/File.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/FileUtilities.h"
#include "Testing/LogCapture.h"
#include "Testing/TemporaryFolder.h"

namespace
{
// A fresh folder under /tmp, removed with its contents at the end.
class FileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test works with an
        // empty folder path.
        ASSERT_TRUE(m_TemporaryFolder.Create("vanto-file"));
        m_Folder = m_TemporaryFolder.GetPath().c_str();
    }

    EngineString PathOf(const char* name) const { return m_Folder + "/" + name; }

    void WriteText(const EngineString& path, const char* text)
    {
        File file;
        ASSERT_TRUE(file.Open(path, kWritePermission, 0));
        ASSERT_TRUE(file.Write(text, std::strlen(text)));
        EXPECT_TRUE(file.Close());
    }

    // Gives "<missing>" when the file cannot be opened, to tell that from an empty file, which
    // gives "". The text is first sized to the file's length, then cut to the bytes really read.
    std::string ReadAll(const EngineString& path)
    {
        File file;
        if (!file.Open(path, kReadPermission, 0))
            return "<missing>";
        std::string text(file.GetFileLength(), '\0');
        text.resize(file.Read(text.data(), text.size()));
        return text;
    }

    TemporaryFolder m_TemporaryFolder;
    EngineString m_Folder;
};

// Closes, behind the engine's back, the descriptor this process holds open on `path`.
bool CloseDescriptorOf(const EngineString& path)
{
    // Each link in this folder is named after a descriptor number and points to what that
    // descriptor has open, so the link's target finds the file and its name gives the number to
    // close.
    for (const auto& link : std::filesystem::directory_iterator("/proc/self/fd"))
    {
        std::error_code error;
        // With the error argument an unreadable link gives an empty path instead of throwing, and
        // so matches nothing.
        if (std::filesystem::read_symlink(link.path(), error) == path.c_str())
            return ::close(std::stoi(link.path().filename().string())) == 0;
    }
    return false;
}
} // namespace

TEST_F(FileTest, WriteThenReadRoundTripsAndCountsThePosition)
{
    const EngineString path = PathOf("round.bin");
    std::string written(100000, '\0');
    // The bytes run 3, 10, 17 and so on, and repeat only after 256, since 7 is odd. Lost or
    // shifted bytes would therefore show in the comparison.
    for (size_t i = 0; i < written.size(); ++i)
        written[i] = static_cast<char>(i * 7 + 3);
    {
        // The block ends the writer's life before the file is opened for reading.
        File file;
        ASSERT_TRUE(file.Open(path, kWritePermission, 0));
        EXPECT_TRUE(file.IsOpen());
        ASSERT_TRUE(file.Write(written.data(), 60000));
        // The second write must carry on at byte 60000, where the first one ended, to give 100000
        // bytes in all.
        ASSERT_TRUE(file.Write(written.data() + 60000, written.size() - 60000));
        EXPECT_EQ(file.GetPosition(), written.size());
        EXPECT_EQ(file.GetFileLength(), written.size());
    }

    File file;
    ASSERT_TRUE(file.Open(path, kReadPermission, 0));
    EXPECT_EQ(file.GetPosition(), 0u);
    // Asks for ten bytes more than the file holds: a short read returns the 100000 bytes there are
    // and is no failure.
    std::string read(written.size() + 10, '\0');
    EXPECT_EQ(file.Read(read.data(), read.size()), written.size());
    EXPECT_EQ(file.GetPosition(), written.size());
    read.resize(written.size());
    EXPECT_EQ(read, written);
    EXPECT_EQ(file.Read(read.data(), 1), 0u);
    EXPECT_TRUE(file.Close());
    EXPECT_FALSE(file.IsOpen());
}

TEST_F(FileTest, ReadContinuesWhereReadAtLeftOff)
{
    const EngineString path = PathOf("seek.txt");
    WriteText(path, "0123456789");
    File file;
    ASSERT_TRUE(file.Open(path, kReadPermission, 0));
    char buffer[4] = {};
    EXPECT_EQ(file.ReadAt(6, buffer, 2), 2u);
    EXPECT_EQ(std::string(buffer, 2), "67");
    // ReadAt moves the position to the end of what it read: 6 + 2 = 8. The next Read asks for four
    // bytes but finds only the last two, "89".
    EXPECT_EQ(file.GetPosition(), 8u);
    EXPECT_EQ(file.Read(buffer, 4), 2u);
    EXPECT_EQ(std::string(buffer, 2), "89");
    EXPECT_EQ(file.ReadAt(1, buffer, 3), 3u);
    // The last ReadAt ended at 1 + 3 = 4, so this reads the digit "4".
    EXPECT_EQ(file.Read(buffer, 1), 1u);
    EXPECT_EQ(buffer[0], '4');
}

TEST_F(FileTest, OpenModes)
{
    const EngineString path = PathOf("modes.txt");
    WriteText(path, "abc");
    // Shorter than the first text on purpose: without truncation the old "c" would remain and give
    // "xyc".
    WriteText(path, "xy");
    EXPECT_EQ(ReadAll(path), "xy"); // writing truncates

    {
        File file;
        ASSERT_TRUE(file.Open(path, kAppendPermission, 0));
        ASSERT_TRUE(file.Write("z", 1));
    }
    EXPECT_EQ(ReadAll(path), "xyz");

    {
        File file;
        ASSERT_TRUE(file.Open(path, kReadWritePermission, 0));
        // Writing starts at position 0 and replaces just the "x".
        ASSERT_TRUE(file.Write("Q", 1));
    }
    EXPECT_EQ(ReadAll(path), "Qyz"); // read-write keeps the contents

    const EngineString created = PathOf("created.txt");
    {
        File file;
        ASSERT_TRUE(file.Open(created, kReadWritePermission, 0));
        ASSERT_TRUE(file.Write("new", 3));
    }
    EXPECT_EQ(ReadAll(created), "new");
}

TEST_F(FileTest, RelativePathsOpenInTheCurrentDirectory)
{
    const EngineString saved = GetFileSystem().GetCurrentDirectory();
    SetCurrentDirectory(m_Folder);
    WriteText("relative.txt", "here");
    // Restored before the check, so that the absolute path below proves where the relative one was
    // written.
    SetCurrentDirectory(saved);
    EXPECT_EQ(ReadAll(PathOf("relative.txt")), "here");
}

TEST_F(FileTest, AMissingFileFailsQuietly)
{
    LogCapture capture;
    File file;
    EXPECT_FALSE(file.Open(PathOf("missing.txt"), kReadPermission, 0));
    EXPECT_FALSE(file.IsOpen());
    char buffer[4];
    EXPECT_EQ(file.Read(buffer, sizeof(buffer)), 0u);
    // A File without an open file answers each call with 0 or false instead of failing hard.
    EXPECT_FALSE(file.Write("a", 1));
    EXPECT_EQ(file.GetFileLength(), 0u);
    EXPECT_FALSE(file.Lock(kFileLockShared));
    // Closing when nothing is open counts as success.
    EXPECT_TRUE(file.Close());
    // Write mode creates a missing file, but not the missing folders above it.
    EXPECT_FALSE(file.Open(PathOf("no/such/folder/x.txt"), kWritePermission, 0));
    EXPECT_EQ(capture.Count(), 0u);
}

TEST_F(FileTest, AFailedOpenClosesTheFileThatWasOpen)
{
    const EngineString path = PathOf("first.txt");
    WriteText(path, "first");
    File file;
    ASSERT_TRUE(file.Open(path, kReadPermission, 0));
    EXPECT_FALSE(file.Open(PathOf("missing.txt"), kReadPermission, 0));
    EXPECT_FALSE(file.IsOpen());
    // Open gives up the old file before it tries the new one, so after the failure no file is left
    // and the position is 0.
    EXPECT_EQ(file.GetPosition(), 0u);
}

TEST_F(FileTest, OpenWithRetryTriesFiveTimesBeforeGivingUp)
{
    File file;
    // A steady clock is unaffected by changes to the system time. Four sleeps make 800 ms, and the
    // bound of 790 leaves 10 ms for rounding.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(file.Open(PathOf("never.txt"), kReadPermission, File::kRetryOnOpenFail));
    const auto elapsed = std::chrono::steady_clock::now() - start;
    // Four sleeps of 0.2 seconds between the five attempts.
    EXPECT_GE(elapsed, std::chrono::milliseconds(790));
    EXPECT_FALSE(file.IsOpen());
}

TEST_F(FileTest, LockIsSeenByOthersUntilUnlocked)
{
    const EngineString path = PathOf("locked.txt");
    WriteText(path, "data");
    File file;
    ASSERT_TRUE(file.Open(path, kReadPermission, 0));
    EXPECT_FALSE(IsFileLockedAtPath(path));

    ASSERT_TRUE(file.Lock(kFileLockExclusive));
    EXPECT_TRUE(IsFileLockedAtPath(path));
    // A folder counts as locked while a file below it is.
    EXPECT_TRUE(IsFileLockedAtPath(m_Folder));

    // A lock belongs to the open file and not to the process, so a second File in the same process
    // meets it as a stranger would.
    File other;
    ASSERT_TRUE(other.Open(path, kReadPermission, 0));
    EXPECT_FALSE(other.Lock(kFileLockShared)); // never blocks

    ASSERT_TRUE(file.Lock(kFileLockUnlock));
    EXPECT_FALSE(IsFileLockedAtPath(path));
    EXPECT_FALSE(IsFileLockedAtPath(m_Folder));
    char buffer[4];
    EXPECT_EQ(file.Read(buffer, sizeof(buffer)), 0u); // unlocking closed the file
    EXPECT_TRUE(file.Close());
}

TEST_F(FileTest, SharedLocksCoexist)
{
    const EngineString path = PathOf("shared.txt");
    WriteText(path, "data");
    File first;
    File second;
    ASSERT_TRUE(first.Open(path, kReadPermission, 0));
    ASSERT_TRUE(second.Open(path, kReadPermission, 0));
    EXPECT_TRUE(first.Lock(kFileLockShared));
    EXPECT_TRUE(second.Lock(kFileLockShared));
    // Shared locks count as locked too, although other shared holders could still join.
    EXPECT_TRUE(IsFileLockedAtPath(path));
}

TEST_F(FileTest, AFailedCloseIsReportedWithThePath)
{
    const EngineString path = PathOf("vanishing.txt");
    WriteText(path, "data");
    File file;
    ASSERT_TRUE(file.Open(path, kReadPermission, 0));
    // The File still believes its descriptor is open, so its own close will fail.
    ASSERT_TRUE(CloseDescriptorOf(path));

    LogCapture capture;
    EXPECT_FALSE(file.Close());
    ASSERT_EQ(capture.Count(), 1u);
    EXPECT_EQ(capture.Messages()[0].text, "Closing file " + std::string(path.c_str()));
    EXPECT_EQ(capture.Messages()[0].mode, kLogModeError);
    // The file counts as closed even though closing failed, so the second Close has nothing to do
    // and succeeds.
    EXPECT_FALSE(file.IsOpen());
    EXPECT_TRUE(file.Close());
}

TEST_F(FileTest, APathHoldingANulIsRefused)
{
    WriteText(PathOf("real.txt"), "real");
    File file;
    // The explicit length of 7 keeps the NUL and the six characters after it. Cut at the NUL, the
    // path would name "real.txt", which exists, and the open would wrongly succeed.
    EXPECT_FALSE(file.Open(PathOf("real.txt") + EngineString("\0.other", 7), kReadPermission, 0));
    EXPECT_FALSE(file.IsOpen());
    EXPECT_FALSE(file.Open(PathOf("new.txt") + EngineString("\0", 1), kWritePermission, 0));
    // Write mode would have created this file, had the path been cut at the NUL.
    EXPECT_FALSE(IsFileCreated(PathOf("new.txt")));
}
