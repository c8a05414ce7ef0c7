#pragma once

#include <atomic>
#include <cstdint>
#include <set>
#include <vector>

#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Core/Containers/StlAllocator.h"
#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Files/CacheInfoFiles.h"

// Present in a cache entry's folder while a download writes it.
inline constexpr char kCacheEntryLockFileName[] = "__lock";

struct Hash128;

// One indexed entry of a cache: its folder, its bytes and when it was last used (seconds since
// 1970; 0 when its info file could not be read).
struct CacheIndexEntry
{
    EngineString path;
    uint64_t size = 0;
    int64_t lastUsed = 0;
};

// A folder of downloaded entries under the cache root: one folder per entry, an index of them in
// last-used order that a background thread ("ReadCacheIndex") rebuilds at start, least-recently-used
// eviction, and expiry of entries unused for the expiration delay. Every change of the counters,
// the index and the set of entries in use happens under the cache's lock.
class Cache
{
public:
    static constexpr int32_t kDefaultExpirationDelay = 12960000; // 150 days
    static constexpr uint64_t kUnlimitedBytes = 9223372036854775807ull;

    Cache();
    // Stops and waits for the index thread.
    ~Cache();
    Cache(const Cache&) = delete;
    Cache& operator=(const Cache&) = delete;

    // `folder` is relative to the cache root. Reads the cache info file; with the thread, the index
    // is rebuilt from the entry folders in the background, otherwise the cache is ready at once.
    void Initialize(const char* folder, bool startIndexThread);
    // Only when the cache's folder exists; with refresh the expiration time becomes now plus the delay.
    void WriteInfo(bool refresh);
    // Blocks until the index thread has ended (nothing when there is none).
    void WaitForIndex();
    bool IsReady() const { return m_Ready.load(std::memory_order_acquire); }

    // Indexes one entry folder, or deletes it when it expired; false when it was deleted.
    bool DeleteIfExpired(const EngineString& path, uint64_t size);
    void UpdateEntryTime(const EngineString& path, int64_t time);
    // Forgets an entry whose folder was deleted, with its bytes.
    void RemoveEntry(const EngineString& path);
    void MarkEntryInUse(const EngineString& path);
    void ReleaseEntry(const EngineString& path);
    bool IsEntryInUse(const EngineString& path);

    // The maximum minus the used bytes, limited by the disk's free space at the root.
    uint64_t GetFreeSpace();
    // Evict least-recently-used entries until the bytes are available; both answer whether they are.
    bool MakeRoom(uint64_t bytesNeeded);
    bool TrimToFit(uint64_t bytesNeeded);

    const EngineString& GetFolder() const { return m_Folder; }
    void SetFolder(const char* folder) { m_Folder = folder != nullptr ? folder : ""; }
    // The cache's folder under the root (not created).
    EngineString GetPath() const;
    uint64_t GetUsedBytes();
    uint64_t GetMaximumBytes() const { return m_MaximumBytes; }
    void SetMaximumBytes(uint64_t bytes) { m_MaximumBytes = bytes; }
    int64_t GetExpirationTime() const { return m_ExpirationTime.load(std::memory_order_relaxed); }
    int32_t GetExpirationDelay() const { return m_ExpirationDelay; }
    // A copy of the index, least recently used first.
    std::vector<CacheIndexEntry> GetIndex();

private:
    static void* IndexThreadMain(void* userData);
    void ReadIndex();
    void ReadInfo();
    void WriteInfoLocked(bool refresh);
    void InsertLocked(const CacheIndexEntry& entry);
    // An entry that can go: an existing folder, not in use, nothing in it locked, and deleted.
    bool TryEvictLocked(const CacheIndexEntry& entry);

    EngineString m_Folder;
    std::atomic<int64_t> m_ExpirationTime;
    uint64_t m_UsedBytes = 0;
    uint64_t m_MaximumBytes = kUnlimitedBytes;
    int32_t m_ExpirationDelay = kDefaultExpirationDelay;
    Thread m_IndexThread;
    bool m_IndexThreadStarted = false;
    Mutex m_Lock;
    std::atomic<bool> m_Ready{false};
    std::vector<CacheIndexEntry, stl_allocator<CacheIndexEntry, kMemFile>> m_Index; // last-used ascending
    std::set<EngineString, std::less<EngineString>, stl_allocator<EngineString, kMemFile>> m_InUse;
};

// The process-wide owner of the current cache.
class CachingManager
{
public:
    CachingManager() = default;
    ~CachingManager();
    CachingManager(const CachingManager&) = delete;
    CachingManager& operator=(const CachingManager&) = delete;

    // Makes "Shared" current without a size limit and removes abandoned temporary folders.
    void Initialize();
    // Replaces the current cache (waiting for the old index thread) and starts the new one.
    void SetCurrentCache(const char* folder, uint64_t maximumBytes);
    Cache& GetCurrentCache() { return *m_Current; }
    void ReleaseEntry(const EngineString& path);
    // Writes the entry info of the folder, stamped now; the bytes written (0 on failure).
    uint32_t MarkEntryUsed(const EngineString& folder, const std::vector<EngineString>& fileNames);
    // The cache's folder joined with the name; empty when `create` fails to make the cache's folder.
    static EngineString GetCachePath(const Cache& cache, const EngineString& name, bool create);
    // Whether downloaded bundles are stored LZ4-compressed (the default) or uncompressed.
    bool IsCompressionEnabled() const { return m_CompressionEnabled.load(std::memory_order_relaxed); }
    void SetCompressionEnabled(bool enabled) { m_CompressionEnabled.store(enabled, std::memory_order_relaxed); }

private:
    Cache* m_Current = nullptr;
    std::atomic<bool> m_CompressionEnabled{true};
};

// Made on first use (Initialize runs then), never destroyed.
CachingManager& GetCachingManager();

// The user's cache folder joined with "VantoCache"; empty when there is none.
EngineString GetCacheRoot();
// The root joined with the relative path (the root itself for an empty path without create). With
// create, missing folders are made; empty when that fails.
EngineString GetCacheFolder(const EngineString& relativePath, bool create);
// A new unique folder in the root's "Temp" folder; empty with an error when none can be made.
EngineString GetCachingTempFolder();
// Entry folder name for a download: the SHA-1 hex digest of the whole URL, plus the hash's text when
// the hash is not zero. The whole URL is used so that two downloads that only share a file name never
// share an entry.
EngineString URLToCacheEntryName(const char* url, const Hash128& hash);
// Moves a finished temporary folder into place; refuses an existing destination.
[[nodiscard]] bool MoveCacheFolder(const EngineString& source, const EngineString& destination);
// Deletes every folder in the root's "Temp" folder whose "__lock" file is missing or not locked.
void CleanCachingTempFolder();
uint64_t GetFolderSize(const EngineString& path);
