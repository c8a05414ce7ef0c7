/*
 * Runs the cache on real files under a temporary user folder and checks both the index and what is
 * left on disk. The fixture redirects the folder root before each test and restores it afterwards;
 * MakeEntry lays out stamped entry folders for a local Cache to index. Tests that build a Cache
 * call WaitForIndex before looking at it, because a background thread fills the index. The last
 * test goes through the ICacheEntries slot to the process-wide manager instead.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Runtime/AssetBundles/CachingManager.h"
#include "Runtime/Core/Interfaces/ICacheEntries.h"
#include "Runtime/Core/Interfaces/ModuleInterfaceSlots.h"
#include "Runtime/Core/Utilities/Hash128.h"
#include "Runtime/Files/FileSystemEntry.h"
#include "Shims/OS/Folders.h"
#include "Testing/LogCapture.h"
#include "Testing/TemporaryFolder.h"

namespace
{
namespace fs = std::filesystem;

int64_t Now()
{
    return static_cast<int64_t>(std::time(nullptr));
}

std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::string& path, size_t size)
{
    std::ofstream out(path, std::ios::binary);
    out << std::string(size, 'd');
}

// Points the user folders (and so the cache root) at a fresh folder for the test.
class CachingManagerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Folder.Create("vanto-cache"));
        m_PreviousRoot = osshim::GetFolderRoot();
        osshim::SetFolderRoot(m_Folder.GetPath());
        m_Root = GetCacheRoot().c_str();
        ASSERT_FALSE(m_Root.empty());
        // Made by hand because GetCacheRoot creates nothing, and a cache writes its info file just
        // when its folder exists.
        fs::create_directories(m_Root + "/Shared");
    }

    void TearDown() override { osshim::SetFolderRoot(m_PreviousRoot); }

    // An entry folder with `size` data bytes and an info file stamped `time` (none when negative).
    std::string MakeEntry(const std::string& name, size_t size, int64_t time)
    {
        const std::string path = m_Root + "/Shared/" + name;
        fs::create_directories(path);
        WriteBytes(path + "/__data", size);
        // A time of 0 still writes an info file, so tests can tell an unstamped entry from one
        // without any info.
        if (time >= 0)
        {
            EXPECT_NE(0u, WriteCacheEntryInfo(path.c_str(), {EngineString("__data")}, time));
        }
        return path;
    }

    // Reduces the index to folder names, so that tests can compare its order without the temporary
    // path.
    static std::vector<std::string> IndexPaths(Cache& cache)
    {
        std::vector<std::string> paths;
        for (const CacheIndexEntry& entry : cache.GetIndex())
            paths.push_back(fs::path(entry.path.c_str()).filename().string());
        return paths;
    }

    TemporaryFolder m_Folder;
    std::string m_PreviousRoot;
    std::string m_Root;
};

TEST_F(CachingManagerTest, EntryNamesKeyOnTheWholeUrlAndTheHash)
{
    Hash128 zero;
    Hash128 version;
    // One nonzero byte is enough for the hash to count as set and change the name.
    version.bytes[0] = 1;
    const EngineString a = URLToCacheEntryName("http://one.example/a/units.bundle?v=1", zero);
    // A SHA-1 digest has 20 bytes, written as two hex digits each.
    EXPECT_EQ(40u, a.size());
    EXPECT_EQ(std::string::npos, std::string(a.c_str()).find_first_not_of("0123456789abcdef"));
    EXPECT_EQ(a, URLToCacheEntryName("http://one.example/a/units.bundle?v=1", zero));
    // Downloads that only share a file name never share an entry.
    EXPECT_NE(a, URLToCacheEntryName("http://two.example/a/units.bundle?v=1", zero));
    EXPECT_NE(a, URLToCacheEntryName("http://one.example/b/units.bundle?v=1", zero));
    EXPECT_NE(a, URLToCacheEntryName("http://one.example/a/units.bundle?v=2", zero));
    EXPECT_NE(a, URLToCacheEntryName("http://one.example/a/units.bundle?v=1", version));
}

TEST_F(CachingManagerTest, EntryInfoFilesRoundTripAndDamagedOnesAreInvalid)
{
    const std::string folder = m_Root + "/Shared/info";
    fs::create_directories(folder);
    const std::vector<EngineString> files{"__data", "extra"};
    const uint32_t written = WriteCacheEntryInfo(folder.c_str(), files, 1700000000);
    // The lines are the marker -1, the time, the number of names and then the names. That makes 3
    // + 11 + 2 + 7 + 6 = 29 bytes, which is also what the writer must return.
    EXPECT_EQ("-1\n1700000000\n2\n__data\nextra\n", ReadText(folder + "/__info"));
    EXPECT_EQ(ReadText(folder + "/__info").size(), written);
    int64_t time = 0;
    std::vector<EngineString> names;
    ASSERT_TRUE(ReadCacheEntryInfo(folder.c_str(), time, &names));
    EXPECT_EQ(1700000000, time);
    EXPECT_EQ(files, names);

    // The time and the names are checked for invalid files too, because the reader keeps what it
    // had read before it found the damage: a count of 3 with one name fails but still yields the
    // time 5 and that one name.
    struct Case
    {
        const char* text;
        bool valid;
        int64_t time;
        size_t names;
    };
    // The two rows with a count of 0 show that a line must follow the count even when no name is
    // expected. A first line other than -1 is refused before the time is read, so the time stays
    // 0.
    const Case cases[] = {
        {"-1\n5\n1\n__data\n", true, 5, 1},
        {"-1\n\n5\n\n1\n__data\n", true, 5, 1}, // empty lines are dropped
        {"-1\n5\n0\nx\n", true, 5, 0},
        {"-1\n5\n0\n", false, 5, 0},
        {"-1\n5\n3\na\n", false, 5, 1},          // fewer names than counted
        {"-1\n5\n2\na\nb\nc\n", true, 5, 2},     // extra lines ignored
        {"-1\n5\n-4\na\n", false, 5, 0},         // negative count
        {"-1\n5\n2000000000\na\n", false, 5, 1}, // a huge count sizes nothing
        {"1\n5\n1\na\n", false, 0, 0},
        {"-1\n5\n", false, 5, 0},
        {"", false, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        // The temporary stream closes at the end of this statement, so the text is in the file
        // before it is read back.
        std::ofstream(folder + "/__info", std::ios::binary) << c.text;
        // Reset for each row, so that values left from the row before cannot make a check pass.
        time = 0;
        names.clear();
        EXPECT_EQ(c.valid, ReadCacheEntryInfo(folder.c_str(), time, &names));
        EXPECT_EQ(c.time, time);
        EXPECT_EQ(c.names, names.size());
    }
}

TEST_F(CachingManagerTest, IndexThreadDeletesExpiredEntriesAndRecordsTheOldest)
{
    const int64_t now = Now();
    MakeEntry("a-recent", 10, now - 100);
    // Lies 1000 seconds beyond the delay, so the time the test takes to run does not matter.
    MakeEntry("b-expired", 20, now - Cache::kDefaultExpirationDelay - 1000);
    MakeEntry("c-older", 30, now - 5000);
    MakeEntry("d-unstamped", 40, 0);
    MakeEntry("e-noinfo", 50, -1);

    Cache cache;
    cache.Initialize("Shared", true);
    cache.WaitForIndex();
    EXPECT_TRUE(cache.IsReady());
    EXPECT_FALSE(fs::exists(m_Root + "/Shared/b-expired"));
    EXPECT_TRUE(fs::exists(m_Root + "/Shared/d-unstamped"));
    // Entries without a time come first; same times keep their listing order.
    EXPECT_EQ((std::vector<std::string>{"d-unstamped", "e-noinfo", "c-older", "a-recent"}), IndexPaths(cache));
    // An entry's size counts every file of its folder, the info file included.
    EXPECT_EQ(fs::file_size(m_Root + "/Shared/a-recent/__info") + fs::file_size(m_Root + "/Shared/c-older/__info") +
                  fs::file_size(m_Root + "/Shared/d-unstamped/__info") + 10 + 30 + 40 + 50,
              cache.GetUsedBytes());
    const std::string info = ReadText(m_Root + "/Shared/__info");
    // The third line is 0 because the front entry, "d-unstamped", has no time.
    EXPECT_EQ(std::to_string(cache.GetExpirationTime()) + "\n1\n0\n", info);

    // With both entries without a time gone, "c-older" becomes the front of the next index, and
    // its time must appear in the third line.
    fs::remove_all(m_Root + "/Shared/d-unstamped");
    fs::remove_all(m_Root + "/Shared/e-noinfo");
    // Finds the info file of the first run in the folder. It is a file and not a folder, so it
    // does not become an entry, and its first line supplies the expiration time.
    Cache again;
    again.Initialize("Shared", true);
    again.WaitForIndex();
    EXPECT_EQ(std::to_string(again.GetExpirationTime()) + "\n1\n" + std::to_string(now - 5000) + "\n",
              ReadText(m_Root + "/Shared/__info"));
}

TEST_F(CachingManagerTest, MakeRoomSkipsEntriesInUseOrLockedAndSaysWhenItFallsShort)
{
    const int64_t now = Now();
    const std::string inUse = MakeEntry("a-inuse", 1000, now - 400);
    const std::string locked = MakeEntry("b-locked", 1000, now - 300);
    MakeEntry("c-free", 1000, now - 200);
    MakeEntry("d-free", 1000, now - 100);
    Cache cache;
    cache.Initialize("Shared", true);
    cache.WaitForIndex();
    const uint64_t used = cache.GetUsedBytes();
    // With the maximum equal to the used bytes nothing is free, so every byte asked for has to
    // come from eviction.
    cache.SetMaximumBytes(used);
    cache.MarkEntryInUse(inUse.c_str());
    FileSystemEntry lock((locked + "/__data").c_str());
    // Locks a file inside the entry, not the folder itself; that alone must keep the entry from
    // being evicted.
    ASSERT_TRUE(lock.Lock(kFileLockExclusive));

    // The four entries have the same data size and stamps with equally many digits, so a quarter
    // is exactly one entry.
    const uint64_t entrySize = used / 4;
    EXPECT_TRUE(cache.MakeRoom(entrySize));
    EXPECT_EQ((std::vector<std::string>{"a-inuse", "b-locked", "d-free"}), IndexPaths(cache));
    EXPECT_FALSE(fs::exists(m_Root + "/Shared/c-free"));
    EXPECT_TRUE(fs::exists(inUse));
    EXPECT_TRUE(fs::exists(locked));

    // Only "d-free" can still go: three entries' worth cannot be had.
    EXPECT_FALSE(cache.MakeRoom(3 * entrySize));
    EXPECT_EQ((std::vector<std::string>{"a-inuse", "b-locked"}), IndexPaths(cache));
    EXPECT_EQ(2 * entrySize, cache.GetUsedBytes());

    ASSERT_TRUE(lock.Lock(kFileLockUnlock));
    cache.ReleaseEntry(inUse.c_str());
    // Asks for the whole maximum, which can be had just when no entry is left; both entries held
    // back before must now go.
    EXPECT_TRUE(cache.TrimToFit(used));
    EXPECT_TRUE(IndexPaths(cache).empty());
    EXPECT_EQ(0u, cache.GetUsedBytes());
}

TEST_F(CachingManagerTest, UpdatedEntriesMoveToTheRecentEnd)
{
    const int64_t now = Now();
    const std::string first = MakeEntry("a", 1, now - 30);
    MakeEntry("b", 1, now - 20);
    MakeEntry("c", 1, now - 10);
    Cache cache;
    cache.Initialize("Shared", true);
    cache.WaitForIndex();
    // The times were 30, 20 and 10 seconds ago for a, b and c; stamping a with the present puts it
    // behind c.
    cache.UpdateEntryTime(first.c_str(), now);
    EXPECT_EQ((std::vector<std::string>{"b", "c", "a"}), IndexPaths(cache));
}

// Covers the three states of a temporary folder: no lock file, a lock file that nobody holds, and
// one that is held. Only the held one survives.
TEST_F(CachingManagerTest, AbandonedTemporaryFoldersAreCleanedAtStart)
{
    const std::string temp = m_Root + "/Temp";
    fs::create_directories(temp + "/nolock");
    fs::create_directories(temp + "/unlocked");
    fs::create_directories(temp + "/running");
    WriteBytes(temp + "/unlocked/__lock", 0);
    WriteBytes(temp + "/running/__lock", 0);
    FileSystemEntry lock((temp + "/running/__lock").c_str());
    ASSERT_TRUE(lock.Lock(kFileLockExclusive));

    CleanCachingTempFolder();
    EXPECT_FALSE(fs::exists(temp + "/nolock"));
    EXPECT_FALSE(fs::exists(temp + "/unlocked"));
    EXPECT_TRUE(fs::exists(temp + "/running"));
    ASSERT_TRUE(lock.Lock(kFileLockUnlock));

    const EngineString made = GetCachingTempFolder();
    ASSERT_FALSE(made.empty());
    // Searching backwards from position 0 can match just at the start, so this checks that the new
    // folder's path begins with the "Temp" folder.
    EXPECT_EQ(0u, std::string(made.c_str()).rfind(temp + "/", 0));
    EXPECT_TRUE(fs::is_directory(made.c_str()));
}

TEST_F(CachingManagerTest, MovingIntoAnExistingEntryIsRefused)
{
    const std::string source = m_Root + "/Temp/job";
    const std::string destination = MakeEntry("taken", 1, Now());
    fs::create_directories(source);
    LogCapture log;
    EXPECT_FALSE(MoveCacheFolder(source.c_str(), destination.c_str()));
    EXPECT_EQ(1u,
              log.CountOf("Unable to move cache folder '" + source + "' to '" + destination + "': destination exists"));
    EXPECT_TRUE(fs::exists(source));
    const std::string free = m_Root + "/Shared/free";
    // Uses the same source again, which shows that the refused move left it in place and usable.
    EXPECT_TRUE(MoveCacheFolder(source.c_str(), free.c_str()));
    EXPECT_TRUE(fs::is_directory(free));
    EXPECT_FALSE(fs::exists(source));
}
} // namespace

TEST_F(CachingManagerTest, ModulesBelowKeepTheirEntriesInTheCurrentCacheThroughItsSlot)
{
    // Filled by the registrar of the cache entries module, so this test needs the registered init
    // callbacks to have run.
    ICacheEntries* entries = GetICacheEntries();
    ASSERT_NE(nullptr, entries);
    const EngineString folder = entries->GetEntryFolder("12345");
    EXPECT_EQ(CachingManager::GetCachePath(GetCachingManager().GetCurrentCache(), "12345", false), folder);
    // The manager may have been made under another root, but its cache keeps just the name
    // "Shared" and builds paths from the root on each call, so this test's root applies.
    EXPECT_EQ(m_Root + "/Shared/12345", std::string(folder.c_str()));
    // "Shared" has no size limit of its own, so one byte depends on just the disk's free space.
    EXPECT_TRUE(entries->MakeRoom(1));
}
