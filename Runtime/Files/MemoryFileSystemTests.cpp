/*
 * Checks the in-memory handler through the mounted front and by direct calls on the handler, then
 * file accessors working on caller-supplied memory. The fixture builds a new handler for each
 * test, mounts it before the body and unmounts it afterwards, so a tree starts out empty. Write,
 * Read and List turn a whole open, transfer or listing into one value that can be compared. Tests
 * about refusals also check that the tree or the position is unchanged afterwards.
 */
#include "Runtime/Files/MemoryFileSystem.h"

#include <atomic>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Files/FileAccessor.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/FileSystemEntry.h"
#include "Runtime/Files/MemoryFile.h"
#include "Runtime/Files/MemoryFileData.h"

namespace
{
// A handler of its own under "mem:", mounted over the front's for the test.
class MemoryFileSystemTest : public ::testing::Test
{
protected:
    // The "/" at the end is not doubled later: ToAbsolute("a/b") gives "mem:/a/b".
    MemoryFileSystemTest() : m_Memory("mem:/") {}
    // A fatal failure here makes GoogleTest skip the test body, so no test runs against another
    // handler's tree.
    void SetUp() override { ASSERT_TRUE(GetFileSystem().Mount(&m_Memory)); }
    // The front was handed a pointer to a member of the fixture, so it must let go of it before
    // the fixture is destroyed.
    void TearDown() override { GetFileSystem().Unmount(&m_Memory); }

    // True when open, write and close all succeed; the chain stops at the first failure. With
    // kFileModeReadWrite the bytes beyond the new text are kept.
    static bool Write(const char* path, const std::string& text, FileMode mode = kFileModeWrite)
    {
        FileAccessor accessor;
        uint64_t written = 0;
        return accessor.Open(path, mode) && accessor.Write(text.size(), text.data(), &written) && accessor.Close();
    }

    // The bracketed results keep a refused open and a failed read apart from an empty file, which
    // gives "".
    static std::string Read(const char* path)
    {
        FileAccessor accessor;
        if (!accessor.Open(path, kFileModeRead))
            return "<refused>";
        // Sized from the file, so a read that came up short would leave zero characters at the end
        // and fail the comparison.
        std::string text(accessor.GetSize(), '\0');
        uint64_t count = 0;
        if (!text.empty() && !accessor.Read(text.size(), text.data(), &count))
            return "<failed>";
        return text;
    }

    // Folders get a "/" at the end to tell them from files, and the set makes the result
    // independent of listing order.
    std::set<std::string> List(const char* path, bool recursive, uint32_t filter = 0)
    {
        FileEntryInfoArray items(kMemFile);
        // An ASSERT would not compile here, because it returns without a value from a function
        // that must return one.
        EXPECT_TRUE(GetFileSystem().Enumerate(path, items, recursive, filter)) << path;
        std::set<std::string> listed;
        for (const FileEntryInfo& item : items)
            listed.insert(std::string(item.path) + (item.isDirectory ? "/" : ""));
        return listed;
    }

    MemoryFileSystem m_Memory;
};
} // namespace

TEST_F(MemoryFileSystemTest, KeysIgnoreCaseThePrefixAndExtraSeparators)
{
    ASSERT_TRUE(FileSystemEntry("mem:/A").CreateAsDirectory());
    ASSERT_TRUE(Write("mem:/A/B.txt", "same"));
    EXPECT_EQ(Read("mem:/a/b.txt"), "same");
    // Doubled and trailing separators are dropped, so this path reaches the key "a/b.txt".
    EXPECT_EQ(Read("mem://a/b.txt/"), "same");
    EXPECT_EQ(Read("x/mem:/A/b.TXT"), "same"); // the prefix anywhere in the path
    EXPECT_TRUE(FileSystemEntry("mem:/a/B.txt").Exists());
    // Listed as first spelled.
    EXPECT_EQ(List("mem:/", true), (std::set<std::string>{"mem:/A/", "mem:/A/B.txt"}));
    // Makes a node for the file alone: "orphan" gets none and so does not exist as a folder.
    ASSERT_TRUE(Write("mem:/orphan/file", "a parent need not exist"));
    EXPECT_TRUE(FileSystemEntry("mem:/orphan/file").Exists());
    EXPECT_FALSE(FileSystemEntry("mem:/orphan").Exists());
    EXPECT_EQ(List("mem:/a", false), (std::set<std::string>{"mem:/A/B.txt"}));
    // Without the prefix (asked of the handler itself) the paths come without it.
    FileSystemEntry bare;
    // The key looked up is "a", yet the result below carries the first spelling, "A/B.txt".
    bare.SetPathUnconverted("a");
    m_Memory.AttachEntry(bare);
    FileEntryInfoArray items(kMemFile);
    ASSERT_TRUE(m_Memory.Enumerate(bare, items, false, 0));
    ASSERT_EQ(items.size(), 1u);
    EXPECT_STREQ(items[0].path, "A/B.txt");
}

TEST_F(MemoryFileSystemTest, OpenRulesForReadersAndWriters)
{
    FileAccessor missing;
    // Opening for reading does not create the file.
    EXPECT_FALSE(missing.Open("mem:/none.txt", kFileModeRead));
    ASSERT_TRUE(Write("mem:/deep/er/file.txt", "v1"));

    FileAccessor firstReader;
    FileAccessor secondReader;
    ASSERT_TRUE(firstReader.Open("mem:/deep/er/file.txt", kFileModeRead));
    ASSERT_TRUE(secondReader.Open("mem:/deep/er/file.txt", kFileModeRead));
    FileAccessor writer;
    ASSERT_TRUE(writer.Open("mem:/deep/er/file.txt", kFileModeAppend)); // readers do not stop a writer
    EXPECT_TRUE(FileSystemEntry("mem:/deep/er/file.txt").IsLocked());
    FileAccessor refused;
    // While the writer is open neither a second writer nor a new reader gets in, though the two
    // earlier readers keep working.
    EXPECT_FALSE(refused.Open("mem:/deep/er/file.txt", kFileModeReadWrite));
    EXPECT_FALSE(refused.Open("mem:/deep/er/file.txt", kFileModeRead));
    EXPECT_FALSE(refused.Open("mem:/deep/er/file.txt", static_cast<FileMode>(4)));
    ASSERT_TRUE(FileSystemEntry("mem:/folder").CreateAsDirectory());
    EXPECT_FALSE(refused.Open("mem:/folder", kFileModeWrite));

    uint64_t count = 0;
    ASSERT_TRUE(writer.Write(1, "+", &count));
    EXPECT_FALSE(writer.Read(1, &count, &count)); // append mode does not read
    char buffer[8];
    // Asks for 8 bytes and gets the 3 there are: a short read still returns true, and count tells
    // how many bytes are valid.
    ASSERT_TRUE(firstReader.Read(8, buffer, &count));
    EXPECT_EQ(std::string(buffer, count), "v1+"); // readers share the store
    EXPECT_FALSE(firstReader.Write(1, "x", &count));
    EXPECT_TRUE(writer.Close());
    EXPECT_TRUE(firstReader.Close());
    EXPECT_TRUE(secondReader.Close());
    EXPECT_FALSE(FileSystemEntry("mem:/deep/er/file.txt").IsLocked());
    EXPECT_EQ(Read("mem:/deep/er/file.txt"), "v1+");
}

TEST_F(MemoryFileSystemTest, SeekAndPositions)
{
    ASSERT_TRUE(Write("mem:/hundred", std::string(100, 'h')));
    FileAccessor accessor;
    ASSERT_TRUE(accessor.Open("mem:/hundred", kFileModeRead));
    ASSERT_TRUE(accessor.Seek(10, kFileSeekEnd)); // subtracted from the size
    EXPECT_EQ(accessor.GetPosition(), 90u);
    ASSERT_TRUE(accessor.Seek(5, kFileSeekCurrent));
    EXPECT_EQ(accessor.GetPosition(), 95u);
    // The size is 100, so 101 lies past the end. The next call fails for the same reason:
    // subtracting -1 from 100 also gives 101.
    EXPECT_FALSE(accessor.Seek(101, kFileSeekBegin));
    EXPECT_FALSE(accessor.Seek(-1, kFileSeekEnd));
    // A refused seek leaves the position where it was.
    EXPECT_EQ(accessor.GetPosition(), 95u);
    char buffer[10];
    // Starts at 7 so that the 0 below proves ReadAt stored a count.
    uint64_t count = 7;
    EXPECT_TRUE(accessor.ReadAt(100, 10, buffer, &count)); // at the end: nothing, true
    EXPECT_EQ(count, 0u);
}

TEST_F(MemoryFileSystemTest, ACopySharesUntilOneSideIsWritten)
{
    ASSERT_TRUE(Write("mem:/a", "original"));
    FileSystemEntry a("mem:/a");
    FileSystemEntry b("mem:/b");
    ASSERT_TRUE(a.GetHandler()->CopyFile(a, b));
    EXPECT_EQ(Read("mem:/b"), "original");
    // Opening "a" for writing gives it its own data, so "b" keeps the 8 bytes of "original".
    ASSERT_TRUE(Write("mem:/a", "changed and longer"));
    EXPECT_EQ(Read("mem:/b"), "original");
    EXPECT_EQ(b.GetFileLength(), 8u);
    // Writes 2 bytes at the start and keeps the rest: "or" becomes "b!" and "iginal" stays.
    ASSERT_TRUE(Write("mem:/b", "b!", kFileModeReadWrite));
    EXPECT_EQ(Read("mem:/a"), "changed and longer");
    EXPECT_EQ(Read("mem:/b"), "b!iginal");

    ASSERT_TRUE(a.GetHandler()->CopyFile(a, a)); // onto itself
    EXPECT_EQ(Read("mem:/a"), "changed and longer");
    FileSystemEntry folder("mem:/f");
    ASSERT_TRUE(folder.CreateAsDirectory());
    // A folder can be neither the destination nor, in the next check, the source of a copy.
    EXPECT_FALSE(a.GetHandler()->CopyFile(a, folder));
    EXPECT_FALSE(a.GetHandler()->CopyFile(folder, b));
}

TEST_F(MemoryFileSystemTest, DeletingAFolderNeverTouchesASiblingWithTheSamePrefix)
{
    FileSystemEntry folder("mem:/f");
    ASSERT_TRUE(folder.CreateAsDirectory());
    EXPECT_FALSE(folder.CreateAsDirectory());
    ASSERT_TRUE(Write("mem:/f/inner", "i"));
    // In ASCII "-" sorts before "/" and "0" after it, so "f-x" and "f0" lie on either side of
    // "f/inner". A delete that went by the bare prefix "f" would take them too.
    ASSERT_TRUE(Write("mem:/f-x", "sibling"));
    ASSERT_TRUE(Write("mem:/f0", "after"));

    EXPECT_EQ(List("mem:/f", false), (std::set<std::string>{"mem:/f/inner"}));
    // Without the recursive flag a folder that has contents is refused, and the contents stay.
    EXPECT_FALSE(folder.Delete(false));
    EXPECT_TRUE(FileSystemEntry("mem:/f/inner").Exists());
    EXPECT_TRUE(folder.Delete(true));
    EXPECT_FALSE(FileSystemEntry("mem:/f/inner").Exists());
    EXPECT_FALSE(folder.Exists());
    EXPECT_EQ(Read("mem:/f-x"), "sibling");
    EXPECT_EQ(Read("mem:/f0"), "after");
    EXPECT_FALSE(FileSystemEntry("mem:/").Delete(true)); // the root stays
}

TEST_F(MemoryFileSystemTest, MovingAFolderMovesEverythingBelowIt)
{
    FileSystemEntry source("mem:/src");
    ASSERT_TRUE(source.CreateAsDirectory());
    ASSERT_TRUE(FileSystemEntry("mem:/src/Sub").CreateAsDirectory());
    ASSERT_TRUE(Write("mem:/src/one", "1"));
    ASSERT_TRUE(Write("mem:/src/Sub/two", "2"));
    // Set before the move to show that the flags travel with the node.
    ASSERT_TRUE(FileSystemEntry("mem:/src/one").SetFileFlags(kFileFlagReadOnly, kFileFlagReadOnly));
    FileSystemEntry destination("mem:/dst");
    ASSERT_TRUE(source.GetHandler()->Move(source, destination));
    // Lists the whole tree, so this also proves that nothing is left under "src" and that the
    // spelling "Sub" is kept.
    EXPECT_EQ(List("mem:/", true),
              (std::set<std::string>{"mem:/dst/", "mem:/dst/one", "mem:/dst/Sub/", "mem:/dst/Sub/two"}));
    EXPECT_EQ(Read("mem:/dst/Sub/two"), "2");
    FileSystemEntry moved("mem:/dst/one");
    EXPECT_TRUE(moved.GetHandler()->IsReadOnly(moved));

    FileSystemEntry other("mem:/other");
    ASSERT_TRUE(other.CreateAsDirectory());
    EXPECT_FALSE(destination.GetHandler()->Move(destination, other)); // onto a folder
    FileSystemEntry inside("mem:/dst/Sub/inner");
    // The target lies below the folder being moved, which would leave the folder inside itself.
    // Moving the root below is refused too.
    EXPECT_FALSE(destination.GetHandler()->Move(destination, inside)); // into itself
    FileSystemEntry root("mem:/");
    EXPECT_FALSE(root.GetHandler()->Move(root, inside));
}

TEST_F(MemoryFileSystemTest, ListingFiltersAndParents)
{
    ASSERT_TRUE(FileSystemEntry("mem:/l").CreateAsDirectory());
    ASSERT_TRUE(Write("mem:/l/keep.txt", "k"));
    ASSERT_TRUE(Write("mem:/l/drop.TMP", "d"));
    ASSERT_TRUE(Write("mem:/l/old~", "o"));
    // Together the two flags drop both "drop.TMP" and "old~"; the upper-case extension is matched
    // as well.
    EXPECT_EQ(List("mem:/l", false, kFileEnumerateSkipTemporaryFiles | kFileEnumerateSkipSpecialNames),
              (std::set<std::string>{"mem:/l/keep.txt"}));
    FileEntryInfoArray items(kMemFile);
    // A missing folder is a failure, not an empty listing. List expects success, so the front is
    // called directly.
    EXPECT_FALSE(GetFileSystem().Enumerate("mem:/missing", items, false, 0));

    EngineString parent;
    ASSERT_TRUE(FileSystemEntry("mem:/x").CreateAsDirectory());
    // The parent has to exist but the child need not: "mem:/x/y" was never made. Below,
    // "mem:/nothing" is missing and the call fails.
    EXPECT_TRUE(m_Memory.GetParent("mem:/x/y", parent));
    EXPECT_EQ(parent, "mem:/x");
    EXPECT_FALSE(m_Memory.GetParent("mem:/nothing/y", parent));
    EXPECT_EQ(m_Memory.ToAbsolute("a/b"), "mem:/a/b");
    EXPECT_TRUE(m_Memory.IsAbsolute("mem:/a"));
    // The prefix must come first to count as absolute, whereas opening a path accepts it further
    // in.
    EXPECT_FALSE(m_Memory.IsAbsolute("/a/mem:/b"));
}

TEST_F(MemoryFileSystemTest, PathsClimbingOutOfTheRootAreRefused)
{
    // The ".." is refused, not resolved: "mem:/a\..\b" would stay inside the root and is still
    // turned down. Backslashes count as separators here.
    const char* refused[] = {"mem:/../x", "mem:/a/../../x", "mem:/a/..", "mem:/a\\..\\b"};
    for (const char* path : refused)
    {
        FileSystemEntry entry(path);
        // The handler still claims the path, so a refused path is not passed on to another
        // handler.
        EXPECT_EQ(entry.GetHandler(), &m_Memory) << path;
        EXPECT_FALSE(Write(path, "x")) << path;
        EXPECT_FALSE(entry.CreateAsDirectory()) << path;
        EXPECT_FALSE(entry.CreateAsFile()) << path;
        EXPECT_FALSE(entry.Exists()) << path;
        EXPECT_FALSE(entry.Delete(true)) << path;
    }
    // None of the failed attempts left a node behind.
    EXPECT_EQ(List("mem:/", true), std::set<std::string>());
    // Just a component that is exactly ".." is refused; longer names may contain the dots.
    ASSERT_TRUE(Write("mem:/a..b/..c", "dots in names are fine"));
    EXPECT_EQ(Read("mem:/a..b/..c"), "dots in names are fine");
}

TEST(MemoryFileEntry, ReadsTheCallersBytesInPlace)
{
    char bytes[16];
    for (int i = 0; i < 16; ++i)
        bytes[i] = static_cast<char>('a' + i);
    FileAccessor accessor;
    // The last argument is false because the bytes are a local array that the entry must not free.
    ASSERT_TRUE(
        accessor.Open(CreateMemoryFileEntry(kMemFile, kFileModeRead, bytes, sizeof(bytes), false), kFileModeRead));
    EXPECT_EQ(accessor.GetEntry().GetHandler(), nullptr);
    EXPECT_EQ(accessor.GetSize(), 16u);
    char read[20];
    uint64_t count = 0;
    // Asks for 20 bytes with 16 present and succeeds with a count of 16.
    ASSERT_TRUE(accessor.Read(sizeof(read), read, &count));
    EXPECT_EQ(std::string(read, count), std::string(bytes, 16));
    EXPECT_FALSE(accessor.Write(1, "x", &count));
    EXPECT_TRUE(accessor.Close());
}

TEST(MemoryFileEntry, WritesIntoAnOwnedBuffer)
{
    void* bytes = VANTO_MALLOC(kMemFile, 4);
    FileAccessor accessor;
    // The entry takes over the buffer, so the test does not free it. The write below works
    // although Open is given kFileModeRead: the mode that counts is the one the entry was created
    // with.
    ASSERT_TRUE(accessor.Open(CreateMemoryFileEntry(kMemFile, kFileModeReadWrite, bytes, 4, true), kFileModeRead));
    uint64_t count = 0;
    // Six bytes do not fit the four allocated, so the buffer has to grow; do not use the old
    // pointer after this.
    ASSERT_TRUE(accessor.Write(6, "growth", &count));
    EXPECT_EQ(count, 6u);
    ASSERT_TRUE(accessor.Seek(0, kFileSeekBegin));
    char read[8];
    ASSERT_TRUE(accessor.Read(8, read, &count));
    EXPECT_EQ(std::string(read, count), "growth");
}

TEST_F(MemoryFileSystemTest, ThreadsShareTheHandlerAndAStore)
{
    ASSERT_TRUE(Write("mem:/shared", std::string(50000, 's')));
    constexpr int kThreads = 4;
    // Threads add to one atomic count, which is checked after they have all been joined.
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
    {
        // The loop index is captured by value because it changes while the threads run. The
        // captures by reference stay valid because the threads are joined below.
        threads.emplace_back(
            [&, t]
            {
                for (int n = 0; n < 100; ++n)
                {
                    // Each thread has its own folder and reuses ten names: t = 2, n = 13 writes
                    // "2013" to "mem:/conc/T2/3".
                    const std::string path = "mem:/conc/T" + std::to_string(t) + "/" + std::to_string(n % 10);
                    const std::string text = std::to_string(t * 1000 + n);
                    if (!Write(path.c_str(), text) || Read(path.c_str()) != text)
                        ++failures;
                    if (Read("mem:/shared").size() != 50000)
                        ++failures;
                    FileSystemEntry entry(path.c_str());
                    // File 9 is deleted each time round and made anew ten steps later, while files
                    // 0 to 8 are overwritten in place.
                    if (n % 10 == 9 && !entry.Delete(false))
                        ++failures;
                }
            });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(failures.load(), 0);
}
