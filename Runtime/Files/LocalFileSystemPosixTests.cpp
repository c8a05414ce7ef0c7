/*
 * Runs the local file handler against real files in a temporary folder and checks results, kept
 * errors and file positions. Files are prepared and inspected with the standard library or plain
 * system calls where possible, so a mistake in the handler cannot hide itself. Calls reach the
 * handler by three routes: a FileAccessor for open files, a FileSystemEntry for operations on
 * paths, and Local() for questions that need no entry. An entry keeps the error of its last
 * operation, so the tests read it straight after the call they are about. Two tests at the end of
 * this chain need no folder and check only how error numbers and seconds are converted.
 */
#include "Runtime/Files/LocalFileSystemPosix.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <set>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "Runtime/Files/FileAccessor.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/FileSystemEntry.h"
#include "Testing/TemporaryFolder.h"

namespace
{
// A temporary folder served by the front's local handler.
class LocalFileSystemTest : public ::testing::Test
{
protected:
    // A fatal failure here makes the framework skip the test body, so no test runs without its
    // folder.
    void SetUp() override { ASSERT_TRUE(m_Folder.Create("vanto-local")); }

    // The name may hold subfolders, as in "tree/sub/f.txt"; nothing is created by asking for the
    // path.
    std::string PathOf(const std::string& name) const { return m_Folder.GetPath() + "/" + name; }

    void WriteFile(const std::string& name, const std::string& text)
    {
        // The temporary stream is destroyed at the end of the statement, which flushes and closes
        // the file before the handler looks at it. An existing file is replaced.
        std::ofstream(PathOf(name), std::ios::binary) << text;
    }

    std::string ReadFile(const std::string& name)
    {
        // Binary mode keeps the bytes as they are. A missing file reads as an empty text, so a
        // test that expects content fails on it without a separate check.
        std::ifstream stream(PathOf(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(stream), {});
    }

    // Follows symbolic links, so a link whose target is gone counts as missing.
    bool Exists(const std::string& name) { return ::access(PathOf(name).c_str(), F_OK) == 0; }

    // The names listed under the folder, relative to it, folders marked with a trailing "/".
    std::set<std::string> List(const std::string& name, bool recursive, uint32_t filter)
    {
        FileEntryInfoArray items(kMemFile);
        // Listed paths start with this text, and one more character is cut for the separator: with
        // "/t/tree" as the folder, "/t/tree/sub/f.txt" becomes "sub/f.txt".
        const std::string folder = PathOf(name);
        EXPECT_TRUE(GetFileSystem().Enumerate(folder.c_str(), items, recursive, filter));
        // A set makes the comparison independent of the order in which the system returns folder
        // items. It also merges duplicates, so an item listed twice would go unnoticed here.
        std::set<std::string> names;
        for (const FileEntryInfo& item : items)
            names.insert(std::string(item.path).substr(folder.size() + 1) + (item.isDirectory ? "/" : ""));
        return names;
    }

    // Goes through the front rather than building a handler, so the tests use the same object that
    // entries are given.
    LocalFileSystemHandler& Local() { return GetFileSystem().GetLocalFileSystem(); }

    TemporaryFolder m_Folder;
};
} // namespace

// The first half uses one accessor for a row of failing opens, which shows that a failed open
// leaves it usable for the next one.
TEST_F(LocalFileSystemTest, OpenModesAndTheErrorsTheyKeep)
{
    WriteFile("a.txt", "abc");
    FileSystemEntry missing(PathOf("missing.txt").c_str());
    FileSystemEntry readable(PathOf("a.txt").c_str());
    EXPECT_STREQ(readable.GetHandler()->GetName(), "Local");

    FileAccessor accessor;
    EXPECT_FALSE(accessor.Open(missing, kFileModeRead));
    EXPECT_EQ(accessor.GetEntry().GetError(), kFileSystemErrorNotFound);
    // Write mode creates a missing file but not the folders above it, so the error is the same as
    // for a missing file.
    EXPECT_FALSE(accessor.Open(PathOf("no/folder/x").c_str(), kFileModeWrite));
    EXPECT_EQ(accessor.GetEntry().GetError(), kFileSystemErrorNotFound);
    // A value outside the known modes is refused even though the file exists and could be read.
    EXPECT_FALSE(accessor.Open(readable, static_cast<FileMode>(7)));
    EXPECT_EQ(accessor.GetEntry().GetError(), kFileSystemErrorFailure);
    EXPECT_FALSE(accessor.Open(m_Folder.GetPath().c_str(), kFileModeWrite)); // a folder
    EXPECT_EQ(accessor.GetEntry().GetError(), kFileSystemErrorFailure);

    // Mode 2 creates a missing file; mode 3 writes at the end.
    ASSERT_TRUE(accessor.Open(PathOf("created.txt").c_str(), kFileModeReadWrite));
    // A successful open also clears the error left by the failed opens before it.
    EXPECT_EQ(accessor.GetEntry().GetError(), kFileSystemErrorNone);
    uint64_t count = 0;
    ASSERT_TRUE(accessor.Write(5, "hello", &count));
    EXPECT_EQ(count, 5u);
    // The position is 5 after the write, so the read needs this step back. A C update stream also
    // requires a repositioning or a flush between writing and reading.
    ASSERT_TRUE(accessor.Seek(0, kFileSeekBegin));
    char buffer[16] = {};
    ASSERT_TRUE(accessor.Read(5, buffer, &count)); // reading right after writing
    EXPECT_EQ(std::string(buffer, count), "hello");
    ASSERT_TRUE(accessor.Close());

    ASSERT_TRUE(accessor.Open(PathOf("created.txt").c_str(), kFileModeAppend));
    // The position is at the end as soon as the file is open in append mode, not only after the
    // first write.
    EXPECT_EQ(accessor.GetPosition(), 5u);
    ASSERT_TRUE(accessor.Write(1, "!", &count));
    ASSERT_TRUE(accessor.Close());
    EXPECT_EQ(ReadFile("created.txt"), "hello!");
}

// The checks depend on each other: the position left by one call is the start of the next, so
// reordering them changes the expected numbers.
TEST_F(LocalFileSystemTest, ReadSeekAndPositionsAtTheEnd)
{
    WriteFile("d.bin", "0123456789");
    FileAccessor accessor;
    ASSERT_TRUE(accessor.Open(PathOf("d.bin").c_str(), kFileModeRead));
    EXPECT_EQ(accessor.GetSize(), 10u);
    char buffer[16];
    uint64_t count = 99;

    // 10 + (-3) gives 7. MemoryFile subtracts the offset instead, so the same call means something
    // else there.
    ASSERT_TRUE(accessor.Seek(-3, kFileSeekEnd)); // the local handler adds the offset to the size
    EXPECT_EQ(accessor.GetPosition(), 7u);
    // 16 bytes are asked for and 3 remain; a short read still counts as success.
    ASSERT_TRUE(accessor.Read(16, buffer, &count));
    EXPECT_EQ(std::string(buffer, count), "789");
    // At the end: Read gives false with no error, ReadAt gives true.
    EXPECT_FALSE(accessor.Read(4, buffer, &count));
    // The count was 3 from the read before, so 0 shows that a read at the end resets it.
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(accessor.GetEntry().GetError(), kFileSystemErrorNone);
    EXPECT_TRUE(accessor.ReadAt(10, 4, buffer, &count));
    EXPECT_EQ(count, 0u);
    // Moves the position as well: it ends at 2 + 3 = 5, which is why the step of 1 below arrives
    // at 6.
    ASSERT_TRUE(accessor.ReadAt(2, 3, buffer, &count));
    EXPECT_EQ(std::string(buffer, count), "234");
    ASSERT_TRUE(accessor.Seek(1, kFileSeekCurrent));
    EXPECT_EQ(accessor.GetPosition(), 6u);
    ASSERT_TRUE(accessor.Seek(4, 99)); // an unknown origin counts from the start
    EXPECT_EQ(accessor.GetPosition(), 4u);
    EXPECT_FALSE(accessor.Write(1, "x", &count)); // opened for reading
    EXPECT_NE(accessor.GetEntry().GetError(), kFileSystemErrorNone);

    EXPECT_TRUE(accessor.Close());
    EXPECT_TRUE(accessor.Close()); // twice
    EXPECT_FALSE(accessor.Read(1, buffer, &count));
    // A closed accessor answers 0, not the position 4 it had before closing.
    EXPECT_EQ(accessor.GetPosition(), 0u);
}

// Follows one file through a gap, a cut and an extension.
TEST_F(LocalFileSystemTest, WriteAtAndSetLength)
{
    FileAccessor accessor;
    ASSERT_TRUE(accessor.Open(PathOf("w.bin").c_str(), kFileModeWrite));
    uint64_t count = 0;
    // The file is empty, so bytes 0 to 3 become a gap and the size is 4 + 2 = 6.
    ASSERT_TRUE(accessor.WriteAt(4, 2, "xy", &count));
    EXPECT_EQ(accessor.GetSize(), 6u);
    // Cuts off "xy", which stood at 4 and 5. Growing to 8 afterwards must fill with zeros and not
    // bring them back, which the final comparison of all eight bytes proves.
    ASSERT_TRUE(accessor.SetLength(3));
    EXPECT_EQ(accessor.GetSize(), 3u);
    ASSERT_TRUE(accessor.SetLength(8));
    ASSERT_TRUE(accessor.Close());
    EXPECT_EQ(ReadFile("w.bin"), std::string(8, '\0'));
}

// These functions work on the text alone, so the paths need not exist.
TEST_F(LocalFileSystemTest, PathTexts)
{
    struct ParentCase
    {
        const char* path;
        bool found;
        const char* parent;
    };
    // A trailing separator does not count as a level, so "/a/b/" has the parent "/a". Backslashes
    // are accepted and come out as slashes. "/a" has a parent, written as the empty text, while
    // "/" and a bare name have none.
    const ParentCase parents[] = {
        {"/a/b/", true, "/a"}, {"/", false, ""}, {"name", false, ""}, {"\\a\\b", true, "/a"}, {"/a", true, ""},
    };
    for (const ParentCase& c : parents)
    {
        // A known start value shows that the output is left alone when there is no parent.
        EngineString parent = "unchanged";
        EXPECT_EQ(Local().GetParent(c.path, parent), c.found) << c.path;
        EXPECT_EQ(parent, c.found ? c.parent : "unchanged") << c.path;
    }
    EXPECT_STREQ(Local().GetLastPathComponent("name"), "name");
    EXPECT_STREQ(Local().GetLastPathComponent("/a/b.txt"), "b.txt");
    EXPECT_STREQ(Local().GetLastPathComponent("a\\b"), "b");

    const char* home = std::getenv("HOME");
    // HOME may be unset in the environment running the tests; the check is then left out.
    if (home != nullptr)
    {
        EXPECT_EQ(Local().ToAbsolute("~/x"), EngineString(home) + "/x");
    }
    // The current directory is shared by the whole process, so the old one is kept and put back
    // below. The checks between are non-fatal, so a failure still reaches the restoring call.
    const EngineString saved = FileSystem::SetCurrentDirectory("/data/game");
    EXPECT_EQ(Local().ToAbsolute("x"), "/data/game/x");
    EXPECT_EQ(Local().ToAbsolute("/x"), "/x");
    FileSystem::SetCurrentDirectory(saved.c_str());
}

TEST_F(LocalFileSystemTest, CreateListAndDelete)
{
    FileSystemEntry folder(PathOf("tree").c_str());
    ASSERT_TRUE(folder.CreateAsDirectory());
    // Creating a folder that already exists is a failure, not a quiet success.
    EXPECT_FALSE(folder.CreateAsDirectory());
    EXPECT_TRUE(folder.IsDir());
    EXPECT_TRUE(folder.IsDirectoryCreated());
    ASSERT_TRUE(FileSystemEntry(PathOf("tree/sub").c_str()).CreateAsDirectory());
    FileSystemEntry file(PathOf("tree/sub/f.txt").c_str());
    ASSERT_TRUE(file.CreateAsFile());
    EXPECT_TRUE(file.Exists());
    EXPECT_FALSE(file.IsDir());
    EXPECT_NE(file.GetHandler()->GetLastModified(file), 0u);
    WriteFile("tree/top.txt", "t");

    EXPECT_EQ(List("tree", false, 0), (std::set<std::string>{"sub/", "top.txt"}));
    // Items below a subfolder carry the path from the listed folder, and the subfolder itself is
    // listed too.
    EXPECT_EQ(List("tree", true, 0), (std::set<std::string>{"sub/", "sub/f.txt", "top.txt"}));

    EXPECT_FALSE(folder.Delete(false)); // not empty
    EXPECT_EQ(folder.GetError(), kFileSystemErrorFailure);
    // The refused delete must not have removed part of the content first.
    EXPECT_TRUE(Exists("tree/top.txt"));
    EXPECT_TRUE(folder.Delete(true));
    EXPECT_FALSE(Exists("tree"));
    // The folder is gone by now, and recursive deletion does not turn a missing path into success.
    EXPECT_FALSE(folder.Delete(true));
    EXPECT_EQ(folder.GetError(), kFileSystemErrorNotFound);
}

TEST_F(LocalFileSystemTest, DeletingALinkToAFolderRemovesOnlyTheLink)
{
    ASSERT_EQ(::mkdir(PathOf("target").c_str(), 0755), 0);
    WriteFile("target/kept.txt", "k");
    ASSERT_EQ(::symlink(PathOf("target").c_str(), PathOf("link").c_str()), 0);
    FileSystemEntry link(PathOf("link").c_str());
    // The link answers as a folder and as a link at once. Deletion must therefore look at the link
    // first; going by the folder answer alone would empty the target.
    EXPECT_TRUE(link.IsDir());
    EXPECT_TRUE(link.GetHandler()->IsSymbolicLink(link));
    EXPECT_TRUE(link.Delete(true));
    // The target still exists, so a link left behind would be found by this check.
    EXPECT_FALSE(Exists("link"));
    EXPECT_TRUE(Exists("target/kept.txt"));
}

TEST_F(LocalFileSystemTest, ListingFollowsLinksButStopsAtCycles)
{
    ASSERT_EQ(::mkdir(PathOf("loop").c_str(), 0755), 0);
    WriteFile("loop/f", "f");
    // The link points back at its own parent. It is listed as a folder, but "again/f" must not
    // appear, and without the stop the listing would go around the loop.
    ASSERT_EQ(::symlink(PathOf("loop").c_str(), PathOf("loop/again").c_str()), 0);
    EXPECT_EQ(List("loop", true, 0), (std::set<std::string>{"again/", "f"}));
}

TEST_F(LocalFileSystemTest, ListingFilters)
{
    ASSERT_EQ(::mkdir(PathOf("l").c_str(), 0755), 0);
    // The names are chosen so that one rule at a time separates them: "b.tmp" is a folder and
    // "a.TMP" a file, "CVS" is special without being hidden, and "backup~" is special but not
    // temporary.
    for (const char* folder : {"l/.git", "l/CVS", "l/b.tmp", "l/plain"})
        ASSERT_EQ(::mkdir(PathOf(folder).c_str(), 0755), 0);
    for (const char* file : {"l/.git/inside", "l/backup~", "l/a.TMP", "l/.hidden", "l/keep.txt"})
        WriteFile(file, "x");

    struct Case
    {
        uint32_t filter;
        std::set<std::string> listed;
    };
    // Skipping temporary files drops "a.TMP", whatever its letter case, but keeps the folder
    // "b.tmp". Hidden means a leading dot, so leaving out visible items keeps just ".git" and
    // ".hidden".
    const Case cases[] = {
        {kFileEnumerateSkipSpecialNames, {"b.tmp/", "plain/", "a.TMP", "keep.txt"}},
        {kFileEnumerateSkipTemporaryFiles, {".git/", "CVS/", "b.tmp/", "plain/", "backup~", ".hidden", "keep.txt"}},
        {kFileEnumerateSkipHiddenFiles | kFileEnumerateSkipHiddenFolders,
         {"CVS/", "b.tmp/", "plain/", "backup~", "a.TMP", "keep.txt"}},
        {kFileEnumerateSkipVisibleFiles | kFileEnumerateSkipVisibleFolders, {".git/", ".hidden"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(List("l", false, c.filter), c.listed) << c.filter;
    // A left-out folder is not descended into.
    EXPECT_EQ(List("l", true, kFileEnumerateSkipSpecialNames).count(".git/inside"), 0u);
    // Shows that the file is there to be found, so the count of 0 above comes from the filter.
    EXPECT_EQ(List("l", true, 0).count(".git/inside"), 1u);
}

TEST_F(LocalFileSystemTest, LocksAreSeenByOthersAndReleasedByUnlock)
{
    FileSystemEntry missing(PathOf("never.txt").c_str());
    // Asking about a missing file answers false.
    EXPECT_FALSE(missing.IsLocked());

    FileSystemEntry entry(PathOf("lock.txt").c_str());
    ASSERT_TRUE(entry.Lock(kFileLockExclusive)); // opens read-write, creating the file
    EXPECT_NE(entry.GetOpenFile(), nullptr);
    EXPECT_TRUE(Exists("lock.txt"));
    EXPECT_TRUE(FileSystemEntry(PathOf("lock.txt").c_str()).IsLocked());
    // A folder counts as locked while a file inside it is.
    EXPECT_TRUE(FileSystemEntry(m_Folder.GetPath().c_str()).IsLocked());

    // A flock lock belongs to the open file, not to the process, so a second open here conflicts
    // just as another process would. LOCK_NB makes the attempt fail at once instead of waiting for
    // ever.
    const int descriptor = ::open(PathOf("lock.txt").c_str(), O_RDONLY);
    EXPECT_NE(::flock(descriptor, LOCK_SH | LOCK_NB), 0);
    FileSystemEntry other(PathOf("lock.txt").c_str());
    EXPECT_FALSE(other.Lock(kFileLockShared));
    EXPECT_EQ(other.GetOpenFile(), nullptr); // closed again after the refusal

    ASSERT_TRUE(entry.Lock(kFileLockUnlock));
    EXPECT_EQ(entry.GetOpenFile(), nullptr);
    EXPECT_FALSE(entry.Lock(kFileLockUnlock)); // nothing open
    // The same attempt now succeeds and takes a shared lock itself, so the descriptor has to be
    // closed before the entries below are asked again.
    EXPECT_EQ(::flock(descriptor, LOCK_SH | LOCK_NB), 0);
    ::close(descriptor);
    EXPECT_FALSE(FileSystemEntry(PathOf("lock.txt").c_str()).IsLocked());
    EXPECT_FALSE(FileSystemEntry(m_Folder.GetPath().c_str()).IsLocked());
}

TEST_F(LocalFileSystemTest, LockingWithAnAccessorHandsItTheLockedFile)
{
    WriteFile("held.txt", "held");
    FileSystemEntry entry(PathOf("held.txt").c_str());
    {
        // The inner scope ends the accessor's life while the entry still holds the lock.
        FileAccessor accessor;
        ASSERT_TRUE(entry.Lock(kFileLockExclusive, &accessor));
        char buffer[8];
        uint64_t count = 0;
        ASSERT_TRUE(accessor.ReadAt(0, 4, buffer, &count));
        EXPECT_EQ(std::string(buffer, count), "held");
    }
    // The accessor did not close the locked file.
    EXPECT_TRUE(FileSystemEntry(PathOf("held.txt").c_str()).IsLocked());
    // Unlocking through the entry is what ends the lock, since the entry kept the file open.
    ASSERT_TRUE(entry.Lock(kFileLockUnlock));
    EXPECT_FALSE(FileSystemEntry(PathOf("held.txt").c_str()).IsLocked());
}

TEST_F(LocalFileSystemTest, CopyMoveTouchAndRealPath)
{
    // The pattern runs through all 256 byte values before repeating, so lost or shifted blocks are
    // likely to show in the comparison.
    std::string big(200000, '\0');
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>(i * 13);
    WriteFile("big.bin", big);
    FileSystemEntry source(PathOf("big.bin").c_str());
    FileSystemEntry copy(PathOf("copy.bin").c_str());
    ASSERT_TRUE(source.GetHandler()->CopyFile(source, copy));
    EXPECT_EQ(ReadFile("copy.bin"), big);

    FileSystemEntry moved(PathOf("moved.bin").c_str());
    ASSERT_TRUE(copy.GetHandler()->Move(copy, moved));
    // A move records its outcome in the source entry, here and in the failing move below.
    EXPECT_EQ(copy.GetError(), kFileSystemErrorNone);
    EXPECT_FALSE(Exists("copy.bin"));
    // The source was moved away above, so the second attempt finds nothing to move.
    EXPECT_FALSE(copy.GetHandler()->Move(copy, moved));
    EXPECT_EQ(copy.GetError(), kFileSystemErrorNotFound);

    ASSERT_EQ(::truncate(PathOf("moved.bin").c_str(), 0), 0);
    struct stat status;
    ASSERT_EQ(::stat(PathOf("moved.bin").c_str(), &status), 0);
    ASSERT_TRUE(moved.GetHandler()->Touch(moved));

    FileSystemEntry dotted((m_Folder.GetPath() + "/./x/../big.bin").c_str());
    FileSystemEntry real;
    // The folder must exist before resolving: the path goes into "x" and back out through "..",
    // which the system follows step by step.
    ASSERT_EQ(::mkdir(PathOf("x").c_str(), 0755), 0);
    ASSERT_TRUE(dotted.GetHandler()->ResolveRealPath(dotted, real));
    char expected[PATH_MAX];
    // The expected path is resolved too, because the temporary folder may itself lie behind a
    // link.
    ASSERT_NE(::realpath(PathOf("big.bin").c_str(), expected), nullptr);
    EXPECT_STREQ(real.GetPath(), expected);
    // The result entry started without a path, so resolving must also give it its handler.
    EXPECT_EQ(real.GetHandler(), &Local());
}

TEST_F(LocalFileSystemTest, MovingAcrossVolumesReportsNotInPlace)
{
    struct stat temporary;
    struct stat shared;
    // A rename fails with EXDEV only between different devices. Where both folders share one, or
    // there is no /dev/shm, the case cannot be produced and the test is skipped.
    if (::stat("/dev/shm", &shared) != 0 || ::stat(m_Folder.GetPath().c_str(), &temporary) != 0 ||
        shared.st_dev == temporary.st_dev)
        GTEST_SKIP() << "no second volume";
    WriteFile("far.txt", "far");
    // The process number keeps test runs at the same time from using the same name.
    const std::string other = "/dev/shm/vanto-local-move-" + std::to_string(::getpid());
    FileSystemEntry source(PathOf("far.txt").c_str());
    FileSystemEntry destination(other.c_str());
    EXPECT_FALSE(source.GetHandler()->Move(source, destination));
    EXPECT_EQ(source.GetError(), kFileSystemErrorNotInPlace);
}

TEST_F(LocalFileSystemTest, FoldersAndDiskSpace)
{
    uint64_t bytes = 0;
    EXPECT_TRUE(Local().GetAvailableDiskSpace(m_Folder.GetPath().c_str(), bytes));
    EXPECT_GT(bytes, 0u);
    // Space is asked for an existing path; a missing one fails.
    EXPECT_FALSE(Local().GetAvailableDiskSpace(PathOf("missing/x").c_str(), bytes));
    EXPECT_EQ(Local().GetDataFolderPath(), Local().GetApplicationContentsPath() + "/Data");
    EXPECT_EQ(Local().GetManagedFolderPath(), Local().GetApplicationContentsPath() + "/Data/Managed");
    EXPECT_EQ(Local().GetLastErrorText(), "");
    EXPECT_STREQ(Local().GetName(), "Local");
}

TEST(FileSystemError, SystemErrorNumbersMapToEntryErrors)
{
    // Errors without a meaning of their own, such as EIO and ENOSPC, fall together as a general
    // failure. EXDEV stays distinct so that a caller can tell a move between volumes from other
    // failures.
    const std::pair<int, FileSystemError> cases[] = {
        {0, kFileSystemErrorNone},
        {EPERM, kFileSystemErrorAccessDenied},
        {EACCES, kFileSystemErrorAccessDenied},
        {ENOENT, kFileSystemErrorNotFound},
        {EXDEV, kFileSystemErrorNotInPlace},
        {EIO, kFileSystemErrorFailure},
        {ENOSPC, kFileSystemErrorFailure},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileSystemErrorFromErrno(c.first), c.second) << c.first;
}

TEST(FileSystemDate, SecondsArePackedIntoTheDateLayout)
{
    EXPECT_EQ(DateTimeFromSeconds(0), 0u);
    EXPECT_EQ(DateTimeFromSeconds(1), 1ull << 32);
    // The two 32-bit halves change places: the low half 0x56789ABC goes to the top and the high
    // half 0x1234 to the bottom. One second therefore becomes 1 << 32.
    EXPECT_EQ(DateTimeFromSeconds(0x0000123456789ABCll), (0x56789ABCull << 32) | 0x1234u);
}

TEST_F(LocalFileSystemTest, ItemsWhosePathDoesNotFitAreLeftOutOfListings)
{
    // Nested folders up to a few characters below the path limit.
    std::string folder = m_Folder.GetPath();
    // A turn adds 201 characters, a separator and 200 letters, and runs only if at least 9 remain
    // below the limit afterwards. Single names stay short enough for common file systems, which
    // allow 255 bytes.
    while (folder.size() + 201 < kFileSystemMaxPathLength - 8)
    {
        folder += "/" + std::string(200, 'd');
        ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    }
    // Folder, separator and name together come to exactly the limit, so the first name just fits
    // and the second is one character over.
    const size_t room = kFileSystemMaxPathLength - folder.size() - 1;
    const std::string fits(room, 'f');
    const std::string tooLong(room + 1, 'f');
    std::ofstream(folder + "/" + fits) << "fits";
    std::ofstream(folder + "/" + tooLong) << "too long";

    FileEntryInfoArray items(kMemFile);
    // The listing as a whole succeeds although one item is left out.
    ASSERT_TRUE(GetFileSystem().Enumerate(folder.c_str(), items, false, 0));
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(std::string(items[0].path), folder + "/" + fits);
}

TEST_F(LocalFileSystemTest, ReadAtSeesWhatOthersWroteSinceTheLastRead)
{
    WriteFile("shared.txt", "0123456789");
    FileAccessor reader;
    ASSERT_TRUE(reader.Open(PathOf("shared.txt").c_str(), kFileModeRead));
    char buffer[4];
    uint64_t count = 0;
    ASSERT_TRUE(reader.ReadAt(0, 2, buffer, &count)); // the stream buffers the whole file
    FileAccessor writer;
    ASSERT_TRUE(writer.Open(PathOf("shared.txt").c_str(), kFileModeReadWrite));
    // Replaces "567", which the reader's stream already holds in its buffer; an answer from that
    // buffer would return the old bytes.
    ASSERT_TRUE(writer.WriteAt(5, 3, "abc", &count));
    ASSERT_TRUE(writer.Close());
    ASSERT_TRUE(reader.ReadAt(5, 3, buffer, &count));
    EXPECT_EQ(std::string(buffer, count), "abc");
}

// A read at a position asks the file, not the stream: bytes this entry has written but the stream
// still buffers must be in the file first, and the stream then goes on from where that read ended.
TEST_F(LocalFileSystemTest, ReadAtSeesThisEntrysBufferedWritesAndStreamOperationsGoOnFromItsEnd)
{
    WriteFile("own.bin", "0123456789");
    FileAccessor accessor;
    ASSERT_TRUE(accessor.Open(PathOf("own.bin").c_str(), kFileModeReadWrite));
    char buffer[8];
    uint64_t count = 0;
    // The file becomes "abc3456789" and the position 3; reading 4 bytes from 1 then gives "bc34"
    // and moves the position to 5.
    ASSERT_TRUE(accessor.Write(3, "abc", &count));
    ASSERT_TRUE(accessor.ReadAt(1, 4, buffer, &count));
    EXPECT_EQ(std::string(buffer, count), "bc34");
    EXPECT_EQ(accessor.GetPosition(), 5u);
    // Lands at 5, where the positioned read ended, and not at 3, where the last write did.
    ASSERT_TRUE(accessor.Write(1, "X", &count));
    ASSERT_TRUE(accessor.ReadAt(8, 8, buffer, &count));
    EXPECT_EQ(std::string(buffer, count), "89");
    // The read above stopped at the end, 10, after 2 of the 8 bytes asked for, so this goes to 6.
    ASSERT_TRUE(accessor.Seek(-4, kFileSeekCurrent));
    ASSERT_TRUE(accessor.Read(2, buffer, &count));
    EXPECT_EQ(std::string(buffer, count), "67");
    EXPECT_TRUE(accessor.Close());
    EXPECT_EQ(ReadFile("own.bin"), "abc34X6789");
}
