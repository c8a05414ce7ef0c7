/*
 * Exercises the process-wide file system object: its current directory, the table of mounted
 * handlers, and HandlerChain, which joins several handlers into one. The object outlives each
 * test, so one fixture puts the current directory back and another unmounts what a test mounted.
 * Paths travel from FindHandler or an entry to the handler that claims them, with the local
 * handler as the fallback. The chain tests mount nothing: they attach entries to the chain by hand
 * and fill its members directly. Two tests run threads against a changing directory or mount
 * table, and check that readers see only whole, expected values.
 */
#include "Runtime/Files/FileSystem.h"

#include <atomic>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Files/AssetCatalogFileSystemHandler.h"
#include "Runtime/Files/FileAccessor.h"
#include "Runtime/Files/FileSystemEntry.h"
#include "Runtime/Files/HandlerChain.h"
#include "Runtime/Files/MemoryFileSystem.h"
#include "Testing/LogCapture.h"

namespace
{
// Leaves the current directory as the test found it.
class FileSystemCurrentDirectory : public ::testing::Test
{
protected:
    void SetUp() override { m_Saved = GetFileSystem().GetCurrentDirectory(); }
    void TearDown() override { GetFileSystem().SetCurrentDirectory(m_Saved.c_str()); }

    EngineString m_Saved;
};
} // namespace

TEST_F(FileSystemCurrentDirectory, SetReturnsThePreviousDirectory)
{
    FileSystem& fileSystem = GetFileSystem();
    fileSystem.SetCurrentDirectory("/data/one");
    EXPECT_EQ(fileSystem.SetCurrentDirectory("/data/two"), "/data/one");
    // The empty path is accepted and clears the directory; the call still gives back the one it
    // replaces.
    EXPECT_EQ(fileSystem.SetCurrentDirectory(""), "/data/two");
    EXPECT_EQ(fileSystem.GetCurrentDirectory(), "");
}

TEST_F(FileSystemCurrentDirectory, ToAbsoluteResolvesRelativePathsAgainstIt)
{
    FileSystem& fileSystem = GetFileSystem();
    fileSystem.SetCurrentDirectory("/data/game");
    EXPECT_EQ(fileSystem.ToAbsolute("level1"), "/data/game/level1");
    EXPECT_EQ(fileSystem.ToAbsolute("sub/x.bin"), "/data/game/sub/x.bin");
    EXPECT_EQ(fileSystem.ToAbsolute("/abs/x"), "/abs/x");
    // An empty path stays empty and does not turn into the current directory itself.
    EXPECT_EQ(fileSystem.ToAbsolute(""), "");
}

TEST_F(FileSystemCurrentDirectory, WithoutOneRelativePathsResolveAgainstTheProcessDirectory)
{
    FileSystem& fileSystem = GetFileSystem();
    fileSystem.SetCurrentDirectory("");
    const EngineString absolute = fileSystem.ToAbsolute("x");
    // Stops here on an empty result, because front() needs a character and size() - 2 would wrap
    // round below zero.
    ASSERT_FALSE(absolute.empty());
    // The process directory is not known to the test, so only the shape is checked: a leading
    // slash and "/x" at the end.
    EXPECT_EQ(absolute.front(), '/');
    EXPECT_EQ(absolute.substr(absolute.size() - 2), "/x");
}

TEST_F(FileSystemCurrentDirectory, TheLongestPathThatFitsTheBufferIsKeptWhole)
{
    FileSystem& fileSystem = GetFileSystem();
    // The slash and capacity - 2 letters make capacity - 1 characters, which leaves just the
    // terminator's place: 1 + 1038 = 1039 of 1040.
    const EngineString longest = "/" + EngineString(FileSystem::kCurrentDirectoryCapacity - 2, 'a');
    LogCapture capture;
    fileSystem.SetCurrentDirectory(longest.c_str());
    EXPECT_EQ(capture.Count(), 0u);
    EXPECT_EQ(fileSystem.GetCurrentDirectory(), longest);
    // The joined path is longer than the directory's buffer, so the result of ToAbsolute must not
    // be cut to that size.
    EXPECT_EQ(fileSystem.ToAbsolute("b"), longest + "/b");
}

TEST_F(FileSystemCurrentDirectory, APathTooLongIsRefusedWithAnError)
{
    FileSystem& fileSystem = GetFileSystem();
    fileSystem.SetCurrentDirectory("/data/kept");
    // One letter more than the longest path that fits: 1 + 1039 = 1040 characters, with no place
    // left for the terminator.
    const EngineString tooLong = "/" + EngineString(FileSystem::kCurrentDirectoryCapacity - 1, 'a');

    LogCapture capture;
    // A refused call also returns the directory in force, so the return value alone does not tell
    // a caller whether the change was made.
    EXPECT_EQ(fileSystem.SetCurrentDirectory(tooLong.c_str()), "/data/kept");
    ASSERT_EQ(capture.Count(), 1u);
    const LogCapture::Message message = capture.Messages()[0];
    EXPECT_EQ(message.mode, kLogModeError);
    EXPECT_EQ(message.text,
              "Current directory path is too long (1040 characters, at most 1039): " + std::string(tooLong.c_str()));
    EXPECT_EQ(fileSystem.GetCurrentDirectory(), "/data/kept");
}

TEST_F(FileSystemCurrentDirectory, ReadersNeverSeeAHalfWrittenDirectory)
{
    FileSystem& fileSystem = GetFileSystem();
    // The two paths differ in length and in letter, so a mix of them, such as some "b" followed by
    // the rest of the "a", equals neither expected result.
    const EngineString first = "/" + EngineString(600, 'a');
    const EngineString second = "/" + EngineString(900, 'b');
    // Set before the readers start, so that their first read already finds one of the two expected
    // values.
    fileSystem.SetCurrentDirectory(first.c_str());

    std::atomic<bool> torn{false};
    std::vector<std::thread> readers;
    for (int i = 0; i < 3; ++i)
    {
        readers.emplace_back(
            [&]
            {
                for (int n = 0; n < 2000; ++n)
                {
                    const EngineString absolute = fileSystem.ToAbsolute("f");
                    if (absolute != first + "/f" && absolute != second + "/f")
                        torn = true;
                }
            });
    }
    // Even rounds write the second path and odd rounds the first, so each call really changes the
    // directory, beginning with the first round.
    for (int n = 0; n < 2000; ++n)
        fileSystem.SetCurrentDirectory((n % 2 == 0 ? second : first).c_str());
    // The readers hold references to locals of this test, and the flag has its final value only
    // once they have all ended.
    for (std::thread& reader : readers)
        reader.join();
    EXPECT_FALSE(torn);
}

namespace
{
// Handlers mounted by a test are unmounted at its end, even when it fails.
class FileSystemMounts : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // A handler that the test has already unmounted just gives false here, which is ignored.
        for (FileSystemHandler* handler : m_Mounted)
            GetFileSystem().Unmount(handler);
    }

    // Records the handler only once it is mounted. A failed ASSERT leaves this helper alone; the
    // calling test goes on.
    void MountForTest(FileSystemHandler& handler)
    {
        ASSERT_TRUE(GetFileSystem().Mount(&handler));
        m_Mounted.push_back(&handler);
    }

    std::vector<FileSystemHandler*> m_Mounted;
};

// Writes `text` into a new file of the handler that serves the path.
void WriteThrough(const char* path, const std::string& text)
{
    // Opening by path makes the mount table choose the handler, so the handler wanted must be
    // mounted before this is called.
    FileAccessor accessor;
    ASSERT_TRUE(accessor.Open(path, kFileModeWrite)) << path;
    uint64_t written = 0;
    ASSERT_TRUE(accessor.Write(text.size(), text.data(), &written));
    ASSERT_TRUE(accessor.Close());
}
} // namespace

TEST_F(FileSystemMounts, APathGoesToTheLastMountedHandlerThatClaimsIt)
{
    FileSystem& fileSystem = GetFileSystem();
    // This handler and the catalogue claim the same prefix, so the order of mounting alone decides
    // between them.
    MemoryFileSystem memoryRes("res:");
    AssetCatalogFileSystemHandler catalog("res:", "/nonexistent");
    MemoryFileSystem other("other:");

    // No mounted handler claims the path yet, so the local handler answers.
    EXPECT_STREQ(fileSystem.FindHandler("res:a").GetName(), "Local");
    MountForTest(catalog);
    MountForTest(other);
    // The handler mounted last is passed over, because it does not claim this prefix.
    EXPECT_EQ(&fileSystem.FindHandler("res:a"), &catalog);
    MountForTest(memoryRes);
    EXPECT_EQ(&fileSystem.FindHandler("res:a"), &memoryRes);
    // The prefix is recognised inside the path too, not just at its start.
    EXPECT_EQ(&fileSystem.FindHandler("x/other:/y"), &other);
    EXPECT_EQ(&fileSystem.FindHandler("/tmp/x"), &fileSystem.GetLocalFileSystem());

    EXPECT_TRUE(fileSystem.Unmount(&memoryRes));
    // Unmounting uncovers the handler mounted earlier for the same prefix.
    EXPECT_EQ(&fileSystem.FindHandler("res:a"), &catalog);
    EXPECT_FALSE(fileSystem.Unmount(&memoryRes));
    // An entry made from a path looks up its handler in the same mount table.
    EXPECT_EQ(FileSystemEntry("res:a").GetHandler(), &catalog);
}

TEST_F(FileSystemMounts, MountingTwiceAndNullAreRefused)
{
    FileSystem& fileSystem = GetFileSystem();
    MemoryFileSystem handler("twice:");
    MountForTest(handler);
    EXPECT_FALSE(fileSystem.Mount(&handler));
    EXPECT_FALSE(fileSystem.Mount(nullptr));
    EXPECT_TRUE(fileSystem.Unmount(&handler));
    EXPECT_FALSE(fileSystem.Unmount(&handler)); // it was held once
    EXPECT_EQ(&fileSystem.FindHandler("twice:a"), &fileSystem.GetLocalFileSystem());
}

TEST_F(FileSystemMounts, AbsolutePathsOfMountedHandlersStayUnchanged)
{
    FileSystem& fileSystem = GetFileSystem();
    // This fixture does not restore the current directory, so the test saves it and puts it back
    // itself.
    const EngineString saved = FileSystem::SetCurrentDirectory("/data");
    AssetCatalogFileSystemHandler catalog("res:", "/nonexistent");
    MountForTest(catalog);
    EXPECT_EQ(fileSystem.ToAbsolute("res:icons/a"), "res:icons/a");
    EXPECT_TRUE(fileSystem.IsAbsolute("res:icons/a"));
    // No mounted handler claims this path, so it is joined to the current directory like a local
    // one.
    EXPECT_EQ(fileSystem.ToAbsolute("icons/a"), "/data/icons/a");
    EXPECT_FALSE(fileSystem.IsAbsolute("icons/a"));
    FileSystem::SetCurrentDirectory(saved.c_str());
}

TEST_F(FileSystemMounts, TheMemoryFileSystemIsMountedWhileRetainedAndKeepsItsFiles)
{
    FileSystem& fileSystem = GetFileSystem();
    const char* path = "mem:/retained/file.bin";
    EXPECT_STREQ(fileSystem.FindHandler(path).GetName(), "Local");

    MemoryFileSystem* memory = fileSystem.RetainMemoryFileSystem();
    ASSERT_NE(memory, nullptr);
    // A second call gives the same object and counts a second user, so two releases are needed to
    // unmount it.
    EXPECT_EQ(fileSystem.RetainMemoryFileSystem(), memory);
    EXPECT_EQ(&fileSystem.FindHandler(path), memory);
    WriteThrough(path, "kept");

    fileSystem.ReleaseMemoryFileSystem();
    EXPECT_EQ(&fileSystem.FindHandler(path), memory); // one user is left
    fileSystem.ReleaseMemoryFileSystem();
    EXPECT_STREQ(fileSystem.FindHandler(path).GetName(), "Local");

    fileSystem.RetainMemoryFileSystem();
    FileSystemEntry entry(path);
    // The release of the last user took the handler out of the table but kept its contents: the
    // four bytes of "kept" are found again.
    EXPECT_TRUE(entry.Exists());
    EXPECT_EQ(entry.GetFileLength(), 4u);
    // The contents outlive the users, so the file is deleted here to leave nothing behind for
    // later tests.
    EXPECT_TRUE(entry.Delete(false));
    fileSystem.ReleaseMemoryFileSystem();
}

TEST_F(FileSystemMounts, FindingHandlersWhileOthersMountIsSafe)
{
    FileSystem& fileSystem = GetFileSystem();
    // Both handlers claim the same prefix, so one round takes the answer from local to first, then
    // to second, and back to local.
    MemoryFileSystem first("race:");
    MemoryFileSystem second("race:");
    std::atomic<bool> stop{false};
    std::atomic<bool> wrong{false};
    std::thread finder(
        [&]
        {
            while (!stop)
            {
                FileSystemHandler* found = &fileSystem.FindHandler("race:x");
                // Any of the three is right, depending on the moment of the lookup. The pointer is
                // only compared, not used.
                if (found != &first && found != &second && found != &fileSystem.GetLocalFileSystem())
                    wrong = true;
            }
        });
    for (int i = 0; i < 2000; ++i)
    {
        // EXPECT and not ASSERT: an early return would destroy a thread that is still joinable,
        // which ends the process.
        EXPECT_TRUE(fileSystem.Mount(&first));
        EXPECT_TRUE(fileSystem.Mount(&second));
        EXPECT_TRUE(fileSystem.Unmount(&first));
        EXPECT_TRUE(fileSystem.Unmount(&second));
    }
    // The finder loops until it sees this flag, so it must be set before the join.
    stop = true;
    finder.join();
    EXPECT_FALSE(wrong);
}

namespace
{
// A chain of two in-memory handlers standing for the local handler and an archive.
class HandlerChainTest : public ::testing::Test
{
protected:
    // Both members take the same prefix, so either could serve any test path, and the chain's
    // order and the members' contents decide.
    HandlerChainTest() : m_Local("chain:"), m_Archive("chain:")
    {
        m_Chain.AddHandler(&m_Local);
        m_Chain.AddHandler(&m_Archive); // asked first
    }

    // Attaches the entry to the chain by hand: neither the chain nor its members are mounted, so a
    // lookup by path would not find them.
    FileSystemEntry EntryOf(const char* path)
    {
        FileSystemEntry entry;
        entry.SetPathUnconverted(path);
        m_Chain.AttachEntry(entry);
        return entry;
    }

    // The members are declared before the chain, which holds pointers to them, so they are
    // destroyed after it.
    MemoryFileSystem m_Local;
    MemoryFileSystem m_Archive;
    HandlerChain m_Chain;
};

// Goes round the chain and creates the item in one chosen member, so that a test knows which
// member has it.
void CreateIn(MemoryFileSystem& handler, const char* path, bool folder)
{
    FileSystemEntry entry;
    entry.SetPathUnconverted(path);
    handler.AttachEntry(entry);
    ASSERT_TRUE(folder ? handler.CreateAsDirectory(entry) : handler.CreateAsFile(entry));
}
} // namespace

TEST_F(HandlerChainTest, AnOperationIsAnsweredByTheMemberThatHasThePath)
{
    CreateIn(m_Local, "chain:/only-local", true);
    CreateIn(m_Archive, "chain:/only-archive", false);
    FileSystemEntry local = EntryOf("chain:/only-local");
    FileSystemEntry archive = EntryOf("chain:/only-archive");
    FileSystemEntry missing = EntryOf("chain:/missing");

    EXPECT_TRUE(m_Chain.IsDirectory(local)); // the archive member, asked first, lacks it
    EXPECT_FALSE(m_Chain.IsDirectory(archive));
    EXPECT_TRUE(m_Chain.Exists(local));
    EXPECT_TRUE(m_Chain.Exists(archive));
    EXPECT_FALSE(m_Chain.Exists(missing));
    EXPECT_FALSE(m_Chain.IsDirectory(missing));
    EXPECT_EQ(m_Chain.GetLastModified(missing), 0u);
    EXPECT_STREQ(m_Chain.GetName(), "Chain");
    // Queries leave the entry bound to the chain, whereas opening binds it to a member.
    EXPECT_EQ(local.GetHandler(), &m_Chain);
}

TEST_F(HandlerChainTest, OpenBindsTheEntryToTheMemberThatOpenedIt)
{
    CreateIn(m_Local, "chain:/f", false);
    FileAccessor accessor;
    ASSERT_TRUE(accessor.Open(EntryOf("chain:/f"), kFileModeRead));
    // The archive is asked first and lacks the file, so the local member opens it. Later
    // operations must reach that member, because the open-file object belongs to it.
    EXPECT_EQ(accessor.GetEntry().GetHandler(), &m_Local);
    EXPECT_EQ(accessor.GetEntry().GetFileHandler(), &m_Local);

    FileAccessor nowhere;
    EXPECT_FALSE(nowhere.Open(EntryOf("chain:/missing"), kFileModeRead));
}

TEST_F(HandlerChainTest, ListingAppendsTheArchiveItemsBeforeTheLocalOnes)
{
    // The local items are created first, so the order of creation cannot be what puts the
    // archive's item in front.
    CreateIn(m_Local, "chain:/l1", false);
    CreateIn(m_Local, "chain:/l2", false);
    CreateIn(m_Archive, "chain:/a1", false);
    FileSystemEntry root = EntryOf("chain:");
    FileEntryInfoArray items(kMemFile);
    ASSERT_TRUE(m_Chain.Enumerate(root, items, false, 0));
    ASSERT_EQ(items.size(), 3u);
    EXPECT_STREQ(items[0].path, "chain:/a1");
    EXPECT_STREQ(items[1].path, "chain:/l1");
    EXPECT_STREQ(items[2].path, "chain:/l2");

    HandlerChain empty;
    // Without members nobody can answer the listing, which counts as a failure and not as an empty
    // folder.
    EXPECT_FALSE(empty.Enumerate(root, items, false, 0));
}
