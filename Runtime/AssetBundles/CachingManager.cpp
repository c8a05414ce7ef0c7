/*
 * Keeps folders of downloaded entries on disk within a byte limit and an age limit.
 * SetCurrentCache builds a Cache whose thread lists the entry folders and passes them through
 * DeleteIfExpired, which fills m_Index in order of last use. MakeRoom and TrimToFit walk that
 * index from its oldest end and delete folders until enough is free. The index, the byte count and
 * the in-use set share m_Lock, and methods ending in Locked expect the caller to hold it. The free
 * functions at the end build paths, name entries, and move or clean temporary folders.
 */
#include "Runtime/AssetBundles/CachingManager.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Strings/Format.h"
#include "Runtime/Core/Utilities/Hash128.h"
#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "Runtime/Core/Utilities/SHA1.h"
#include "Runtime/Files/CacheInfoFiles.h"
#include "Runtime/Files/FileAccessor.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/FileSystemEntry.h"
#include "Runtime/Files/FileUtilities.h"
#include "Runtime/Platform/ShellPaths.h"

namespace
{
constexpr const char kCacheRootName[] = "VantoCache";
constexpr const char kTempFolderName[] = "Temp";
constexpr int kTempFolderAttempts = 100;
// Written as the second line of the cache info file; ReadInfo looks at the first line and does not
// check this one.
constexpr int32_t kCacheInfoFormat = 1;

Mutex& CacheFolderCreationMutex()
{
    // Held by pointer and never deleted, so the mutex still exists for callers that run during
    // static destruction.
    static Mutex* s_Mutex = VANTO_NEW(Mutex, kMemFile)();
    return *s_Mutex;
}

int64_t NowSeconds()
{
    return static_cast<int64_t>(std::time(nullptr));
}

FileSystemEntry EntryOf(const EngineString& path)
{
    return FileSystemEntry(GetFileSystem().ToAbsolute(path.c_str()).c_str());
}

bool ListFolder(const EngineString& path, FileEntryInfoArray& items, bool recursive)
{
    return GetFileSystem().Enumerate(GetFileSystem().ToAbsolute(path.c_str()).c_str(), items, recursive, 0);
}
} // namespace

// INT32_MAX is a placeholder (a moment in 2038) until Initialize or a refreshing WriteInfo stores
// a real time.
Cache::Cache() : m_ExpirationTime(INT32_MAX)
{
    m_IndexThread.SetName("ReadCacheIndex");
}

Cache::~Cache()
{
    // ReadIndex also stops when it sees the cache ready, so raising the flag ends a running scan
    // at the next folder. A scan cut short this way does not write the info file.
    m_Ready.store(true, std::memory_order_release);
    if (m_IndexThreadStarted)
        m_IndexThread.WaitForExit(true);
}

EngineString Cache::GetPath() const
{
    return GetCacheFolder(m_Folder, false);
}

void Cache::Initialize(const char* folder, bool startIndexThread)
{
    // The folder must be set first, because ReadInfo finds its file through GetPath. The default
    // expiration time also goes in before ReadInfo, which overwrites it just when the file has a
    // line to read.
    m_Folder = folder != nullptr ? folder : "";
    m_ExpirationTime.store(NowSeconds() + m_ExpirationDelay, std::memory_order_relaxed);
    ReadInfo();
    if (!startIndexThread)
    {
        m_Ready.store(true, std::memory_order_release);
        return;
    }
    {
        Mutex::AutoLock lock(m_Lock);
        // Must be false before the thread is launched: ReadIndex takes a ready cache as its signal
        // to stop and would return at the first folder.
        m_Ready.store(false, std::memory_order_release);
        m_UsedBytes = 0;
        m_Index.clear();
    }
    m_IndexThreadStarted = true;
    m_IndexThread.Launch(&IndexThreadMain, this);
}

void Cache::WaitForIndex()
{
    if (m_IndexThreadStarted)
        m_IndexThread.WaitForExit(false);
}

void* Cache::IndexThreadMain(void* userData)
{
    static_cast<Cache*>(userData)->ReadIndex();
    return nullptr;
}

void Cache::ReadIndex()
{
    FileEntryInfoArray items(kMemFile);
    if (ListFolder(GetPath(), items, false))
    {
        std::vector<EngineString> folders;
        for (const FileEntryInfo& item : items)
        {
            if (item.isDirectory != 0)
                folders.emplace_back(item.path);
        }
        // InsertLocked puts an entry behind those of the same time, so sorting by path here gives
        // entries with equal times a stable order by name, whatever order the file system lists
        // them in.
        std::sort(folders.begin(), folders.end());
        for (const EngineString& folder : folders)
        {
            if (m_IndexThread.IsQuitSignaled() || IsReady())
                return;
            (void)DeleteIfExpired(folder, GetFolderSize(folder));
        }
    }
    // Written once the scan is complete, so that the oldest time in the info file covers the whole
    // index. Ready is raised last, after the file has been written.
    Mutex::AutoLock lock(m_Lock);
    WriteInfoLocked(false);
    m_Ready.store(true, std::memory_order_release);
}

// Takes the expiration time from the first line. A missing or empty file leaves the value that
// Initialize has just stored.
void Cache::ReadInfo()
{
    std::vector<EngineString> lines;
    if (!ReadCacheInfoLines(AppendPathName(GetPath(), kCacheInfoFileName), lines) || lines.empty())
        return;
    m_ExpirationTime.store(ParseCacheInfoNumber(lines[0]), std::memory_order_relaxed);
}

void Cache::WriteInfo(bool refresh)
{
    Mutex::AutoLock lock(m_Lock);
    WriteInfoLocked(refresh);
}

// Writes three lines: the expiration time, the format number and the last-used time of the oldest
// entry. The third is 0 for an empty index, and also when the front entry has no known time.
// GetPath creates nothing, so a cache whose folder does not exist yet gets no file.
void Cache::WriteInfoLocked(bool refresh)
{
    const EngineString path = GetPath();
    if (path.empty() || !IsDirectoryCreated(path))
        return;
    if (refresh)
        m_ExpirationTime.store(NowSeconds() + m_ExpirationDelay, std::memory_order_relaxed);
    const unsigned long long oldest = m_Index.empty() ? 0 : static_cast<unsigned long long>(m_Index.front().lastUsed);
    const EngineString text =
        Format("%llu\n%d\n%llu\n", static_cast<unsigned long long>(GetExpirationTime()), kCacheInfoFormat, oldest);
    (void)WriteCacheInfoText(AppendPathName(path, kCacheInfoFileName), text);
}

// Keeps m_Index ascending by lastUsed, which eviction relies on. With times 0, 50, 50, 90, a new
// 50 goes to position 3, just before the 90.
void Cache::InsertLocked(const CacheIndexEntry& entry)
{
    // Behind every entry of the same time.
    auto position = std::upper_bound(m_Index.begin(), m_Index.end(), entry.lastUsed,
                                     [](int64_t time, const CacheIndexEntry& e) { return time < e.lastUsed; });
    m_Index.insert(position, entry);
}

// A time of 0 means unknown and never counts as expired; such entries sort to the front of the
// index and are evicted first instead. With the default delay of 12960000 seconds, an entry last
// used 12960001 seconds ago is deleted, while one at exactly 12960000 stays. If the deletion
// fails, the entry is indexed after all, so its bytes still count.
bool Cache::DeleteIfExpired(const EngineString& path, uint64_t size)
{
    int64_t lastUsed = 0;
    if (!ReadCacheEntryInfo(path, lastUsed, nullptr))
        lastUsed = 0;
    if (lastUsed > 0 && lastUsed < NowSeconds() - m_ExpirationDelay)
    {
        if (DeleteFileOrDirectory(path))
            return false;
    }
    // Taken only now, so that reading the info file and deleting the folder do not hold up other
    // users of the index.
    Mutex::AutoLock lock(m_Lock);
    m_UsedBytes += size;
    InsertLocked(CacheIndexEntry{path, size, lastUsed});
    return true;
}

// Changing the time in place would break the sort order, so the entry is copied, erased and
// inserted again. The copy must come before the erase, and the loop must end after the insert
// because its iterators are no longer valid. An unknown path changes nothing.
void Cache::UpdateEntryTime(const EngineString& path, int64_t time)
{
    Mutex::AutoLock lock(m_Lock);
    for (auto it = m_Index.begin(); it != m_Index.end(); ++it)
    {
        if (it->path == path)
        {
            CacheIndexEntry entry = *it;
            entry.lastUsed = time;
            m_Index.erase(it);
            InsertLocked(entry);
            return;
        }
    }
}

// Does not stop at the first match: every index entry with this path goes, each taking its bytes
// along.
void Cache::RemoveEntry(const EngineString& path)
{
    Mutex::AutoLock lock(m_Lock);
    for (auto it = m_Index.begin(); it != m_Index.end();)
    {
        if (it->path != path)
        {
            ++it;
            continue;
        }
        // The count is unsigned, so the subtraction is capped: 10 used bytes minus a size of 30
        // gives 0 instead of wrapping to a huge number.
        m_UsedBytes -= std::min(m_UsedBytes, it->size);
        it = m_Index.erase(it);
    }
}

void Cache::MarkEntryInUse(const EngineString& path)
{
    Mutex::AutoLock lock(m_Lock);
    m_InUse.insert(path);
}

void Cache::ReleaseEntry(const EngineString& path)
{
    Mutex::AutoLock lock(m_Lock);
    m_InUse.erase(path);
}

bool Cache::IsEntryInUse(const EngineString& path)
{
    Mutex::AutoLock lock(m_Lock);
    return m_InUse.count(path) != 0;
}

uint64_t Cache::GetUsedBytes()
{
    Mutex::AutoLock lock(m_Lock);
    return m_UsedBytes;
}

std::vector<CacheIndexEntry> Cache::GetIndex()
{
    Mutex::AutoLock lock(m_Lock);
    return std::vector<CacheIndexEntry>(m_Index.begin(), m_Index.end());
}

// With a maximum of 100, 30 bytes used and 50 free on the disk, the answer is 50. If the root
// cannot be made or the disk query fails, just the cache's own limit counts. The lock is released
// before the disk is asked.
uint64_t Cache::GetFreeSpace()
{
    uint64_t free = 0;
    {
        Mutex::AutoLock lock(m_Lock);
        free = m_UsedBytes > m_MaximumBytes ? 0 : m_MaximumBytes - m_UsedBytes;
    }
    const EngineString root = GetCacheFolder(EngineString(), true);
    uint64_t disk = 0;
    if (!root.empty() && GetFileSystem().GetAvailableDiskSpace(root.c_str(), disk))
        free = std::min(free, disk);
    return free;
}

bool Cache::TryEvictLocked(const CacheIndexEntry& entry)
{
    if (!IsDirectoryCreated(entry.path) || m_InUse.count(entry.path) != 0 || IsFileLockedAtPath(entry.path))
        return false;
    return DeleteFileOrDirectory(entry.path);
}

bool Cache::MakeRoom(uint64_t bytesNeeded)
{
    // Comes before the lock because GetFreeSpace takes m_Lock itself.
    uint64_t free = GetFreeSpace();
    Mutex::AutoLock lock(m_Lock);
    // Free space is measured once and grows by each evicted size. With 10 free, 50 needed and
    // sizes 30 (in use), 20 and 25, the first entry is skipped and the others bring it to 30 and
    // then 55. The index moves on just for a skipped entry, since an erase shifts the next one
    // into place.
    for (size_t i = 0; free < bytesNeeded && i < m_Index.size();)
    {
        if (!TryEvictLocked(m_Index[i]))
        {
            ++i;
            continue;
        }
        const uint64_t size = m_Index[i].size;
        m_UsedBytes -= std::min(m_UsedBytes, size);
        m_Index.erase(m_Index.begin() + static_cast<std::ptrdiff_t>(i));
        free += size;
    }
    return free >= bytesNeeded;
}

// Looks at the cache's own limit and not at the disk, unlike MakeRoom. With a maximum of 100, 120
// used and 10 needed, evicting 15 leaves 105 used and still nothing available; evicting 20 more
// leaves 85 used and 15 available. A request above the maximum evicts whatever can go and still
// answers false.
bool Cache::TrimToFit(uint64_t bytesNeeded)
{
    Mutex::AutoLock lock(m_Lock);
    auto available = [this] { return m_UsedBytes > m_MaximumBytes ? 0 : m_MaximumBytes - m_UsedBytes; };
    for (size_t i = 0; available() < bytesNeeded && i < m_Index.size();)
    {
        if (!TryEvictLocked(m_Index[i]))
        {
            ++i;
            continue;
        }
        m_UsedBytes -= std::min(m_UsedBytes, m_Index[i].size);
        m_Index.erase(m_Index.begin() + static_cast<std::ptrdiff_t>(i));
    }
    return available() >= bytesNeeded;
}

CachingManager::~CachingManager()
{
    if (m_Current != nullptr)
        VantoDelete(m_Current, kMemFile);
}

void CachingManager::Initialize()
{
    SetCurrentCache("Shared", Cache::kUnlimitedBytes);
    CleanCachingTempFolder();
}

// The old cache is destroyed first, so references from GetCurrentCache do not outlive this call.
// The folder must be set before WriteInfo, which needs the path, and the fresh stamp must be
// written before Initialize, whose ReadInfo reads it back. The limit is set before the index
// thread starts.
void CachingManager::SetCurrentCache(const char* folder, uint64_t maximumBytes)
{
    if (m_Current != nullptr)
        VantoDelete(m_Current, kMemFile);
    m_Current = VANTO_NEW(Cache, kMemFile)();
    Cache& cache = *m_Current;
    cache.SetFolder(folder);
    cache.WriteInfo(true);
    cache.SetMaximumBytes(maximumBytes);
    cache.Initialize(folder, true);
}

void CachingManager::ReleaseEntry(const EngineString& path)
{
    if (m_Current != nullptr)
        m_Current->ReleaseEntry(path);
}

// Touches just the info file on disk; the entry's place in the index changes through
// Cache::UpdateEntryTime.
uint32_t CachingManager::MarkEntryUsed(const EngineString& folder, const std::vector<EngineString>& fileNames)
{
    return WriteCacheEntryInfo(folder, fileNames, NowSeconds());
}

EngineString CachingManager::GetCachePath(const Cache& cache, const EngineString& name, bool create)
{
    const EngineString folder = GetCacheFolder(cache.GetFolder(), create);
    if (folder.empty())
        return EngineString();
    return AppendPathName(folder, name);
}

CachingManager& GetCachingManager()
{
    // Initialize runs inside the initialization of this static, so nothing it calls on this thread
    // may call GetCachingManager again.
    static CachingManager* s_Manager = []
    {
        CachingManager* manager = VANTO_NEW(CachingManager, kMemFile)();
        manager->Initialize();
        return manager;
    }();
    return *s_Manager;
}

EngineString GetCacheRoot()
{
    const EngineString caches = GetCachesPath();
    if (caches.empty())
        return EngineString();
    return AppendPathName(caches, kCacheRootName);
}

EngineString GetCacheFolder(const EngineString& relativePath, bool create)
{
    const EngineString root = GetCacheRoot();
    if (root.empty())
        return EngineString();
    const EngineString path = relativePath.empty() ? root : AppendPathName(root, relativePath);
    if (!create)
        return path;
    // One thread at a time creates cache folders, whichever cache they belong to.
    Mutex::AutoLock lock(CacheFolderCreationMutex());
    return CreateDirectoryRecursive(path) ? path : EngineString();
}

EngineString GetCachingTempFolder()
{
    const EngineString temp = GetCacheFolder(kTempFolderName, true);
    if (temp.empty())
    {
        ErrorString("Failed to get Caching Temp directory!");
        return EngineString();
    }
    return CreateUniqueTemporaryCacheFolder(temp + "/", kTempFolderAttempts);
}

// A null URL counts as an empty one. An all-zero hash adds nothing, so a download without a hash
// is named by its URL alone; a single nonzero byte is enough for the hash's text to join the key.
EngineString URLToCacheEntryName(const char* url, const Hash128& hash)
{
    EngineString key(url != nullptr ? url : "");
    bool hashSet = false;
    for (uint8_t byte : hash.bytes)
        hashSet = hashSet || byte != 0;
    if (hashSet)
        key += hash.ToString();
    return EngineString(ComputeSHA1HexDigest(key.data(), key.size()).c_str());
}

bool MoveCacheFolder(const EngineString& source, const EngineString& destination)
{
    FileSystemEntry to = EntryOf(destination);
    if (to.Exists())
    {
        ErrorString(
            Format("Unable to move cache folder '%s' to '%s': destination exists", source.c_str(), destination.c_str())
                .c_str());
        return false;
    }
    FileSystemEntry from = EntryOf(source);
    FileSystemHandler* handler = from.GetHandler();
    if (handler == nullptr || !handler->Move(from, to))
    {
        ErrorString(Format("Unable to move cache folder '%s' to '%s': error code - %d", source.c_str(),
                           destination.c_str(), static_cast<int>(from.GetError()))
                        .c_str());
        return false;
    }
    // The entry keeps its hidden flag; it is no longer temporary.
    (void)to.SetFileFlags(kFileFlagTemporary, 0);
    return true;
}

// A held lock file marks a folder that a download is still writing, so it stays. Loose files in
// the folder are left alone, and a missing "Temp" folder is not created.
void CleanCachingTempFolder()
{
    const EngineString temp = GetCacheFolder(kTempFolderName, false);
    if (temp.empty() || !IsDirectoryCreated(temp))
        return;
    FileEntryInfoArray items(kMemFile);
    if (!ListFolder(temp, items, false))
        return;
    for (const FileEntryInfo& item : items)
    {
        if (item.isDirectory == 0)
            continue;
        const EngineString folder(item.path);
        const EngineString lock = AppendPathName(folder, kCacheEntryLockFileName);
        if (!IsFileCreated(lock) || !IsFileLockedAtPath(lock))
            (void)DeleteFileOrDirectory(folder);
    }
}

// Adds up the files at every depth, an entry's own info file included. A folder that cannot be
// listed counts as 0.
uint64_t GetFolderSize(const EngineString& path)
{
    FileEntryInfoArray items(kMemFile);
    if (!ListFolder(path, items, true))
        return 0;
    uint64_t total = 0;
    for (const FileEntryInfo& item : items)
    {
        if (item.isDirectory != 0)
            continue;
        FileSystemEntry entry(item.path);
        total += entry.GetFileLength();
    }
    return total;
}
