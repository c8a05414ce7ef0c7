#pragma once

#include <atomic>
#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Core/Threads/ThreadSharedObject.h"
#include "Runtime/Files/Archive/ArchiveFormat.h"
#include "Runtime/Files/FileAccessor.h"
#include "Runtime/Files/FileSystemEntry.h"

// One opened archive, read by offset into its uncompressed data. Shared between threads by
// reference count: created with one reference, every open archive file takes one more.
class ArchiveStorageReader final : public ThreadSharedObject
{
public:
    // Streamed blocks are decompressed and read in pieces of this many bytes.
    static constexpr uint32_t kPieceSize = 65536;

    ArchiveStorageReader();

    // Reads the archive that starts at byte `offset` of the file. 0 on success (the file
    // stays open, the caller closes it), -1 refused or not openable, 1 unreadable.
    [[nodiscard]] int Initialize(const char* path, uint64_t offset);
    [[nodiscard]] int Initialize(const FileSystemEntry& entry, uint64_t offset);
    // For a stream still arriving (the converter's ring): later bytes may follow, and a short
    // block is "not yet" rather than damage.
    [[nodiscard]] int Initialize(const FileSystemEntry& entry, uint64_t offset, ArchiveSourceState state);

    // Counted: the first opener opens the file, the last closer closes it and frees the cache.
    [[nodiscard]] bool OpenArchiveFile();
    void CloseArchiveFile();

    // Copies uncompressed bytes from `offset`; fewer at the end of the data. The caller holds
    // the file open.
    [[nodiscard]] bool Read(uint64_t offset, uint64_t size, void* buffer, uint64_t* bytesRead);

    // The file position from which the stored bytes for uncompressed `offset` are read
    // again, or UINT64_MAX when the block is streamed and compressed (its reading moves only
    // forward, from input the cache already holds). Bytes before it are never read again.
    uint64_t GetStoredPosition(uint64_t offset) const;
    uint64_t GetDataOffset() const { return m_DataOffset; }
    // Offers data bytes read another way (a stream copied unchanged) to the collector of a
    // directory stored at the start of the data.
    void CollectDirectoryBytes(uint64_t offset, const uint8_t* data, uint64_t size);

    bool HasStreamedCompressedBlocks() const;
    const ArchiveHeader& GetHeader() const { return m_Contents.header; }
    const ArchiveVector<ArchiveNode>& GetNodes() const { return m_Contents.nodes; }
    bool IsDirectoryRead() const { return m_DirectoryRead.load(std::memory_order_acquire); }
    const ArchiveVector<ArchiveBlock>& GetBlocks() const { return m_Contents.blocks; }
    uint64_t GetUncompressedDataSize() const { return m_UncompressedStarts.empty() ? 0 : m_UncompressedStarts.back(); }
    uint32_t GetBlockSizeEstimate() const { return m_BlockSizeEstimate; }
    const EngineString& GetMountName() const { return m_MountName; }
    void SetMountName(const char* name) { m_MountName = name != nullptr ? name : ""; }
    // Records held by the block cache (idle ones included).
    size_t GetCachedBlockCount();

    // Tests widen the window between sizing a cache record and filling it with this hook,
    // called there on the reading thread; null (the default) calls nothing.
    using BlockFillHook = void (*)();
    static void SetBlockFillHookForTests(BlockFillHook hook);

private:
    struct BlockCacheEntry;
    static constexpr uint32_t kNoBlock = 0xFFFFFFFF;
    static constexpr uint32_t kDecompressorCount = 5;

    ~ArchiveStorageReader() override;

    int ReadArchive(uint64_t offset, ArchiveSourceState state);
    void BuildBlockTables();
    int64_t ReadFromBlock(uint32_t block, uint64_t inBlockOffset, uint64_t length, uint8_t* buffer);
    [[nodiscard]] bool ReadCompressedData(uint64_t offset, uint64_t length, void* buffer, uint64_t& bytesRead);
    BlockCacheEntry* FindCacheEntry(uint32_t block, uint64_t inBlockOffset);
    BlockCacheEntry* AcquireCacheEntry(uint32_t block, int& result);
    void AssignCacheEntry(BlockCacheEntry& entry, uint32_t block);
    void ReleaseCacheEntry(BlockCacheEntry& entry);
    int DecompressWholeBlock(BlockCacheEntry& entry);
    int64_t DecompressBlockInto(uint32_t block, uint8_t* buffer);
    int ReadWholeBlock(uint32_t block, uint8_t* output, dynamic_array<uint8_t>& input);
    // An LZ4 block of a file whose store lends its bytes (an in-memory file) decoded where they lie,
    // without copying them out first; false when they are not lent or the decode from them fails, and
    // the block is then read and decoded whole.
    bool DecodeLentLz4Block(uint32_t block, uint8_t* output);
    [[nodiscard]] bool StoredBytesArrived(uint32_t block);
    int DecompressNextPiece(BlockCacheEntry& entry);
    IDecompressor* GetDecompressor(uint32_t type);
    IDecompressor* GetDecompressorLocked(uint32_t type); // under the cache mutex
    void FreeCache();
    void CollectLegacyDirectory(uint64_t offset, const uint8_t* data, uint64_t size);

    ArchiveContents m_Contents;
    ArchiveVector<uint64_t> m_UncompressedStarts;
    ArchiveVector<uint64_t> m_CompressedStarts;
    uint32_t m_BlockSizeEstimate = 0;
    std::atomic<bool> m_DirectoryRead{false};
    ArchiveVector<uint8_t> m_PendingDirectory; // the first bytes of a "VantoWeb" stream
    Mutex m_PendingDirectoryMutex;

    FileSystemEntry m_ArchiveEntry;
    FileAccessor m_Accessor;
    uint64_t m_DataOffset = 0;
    bool m_StillArriving = false; // the source is a stream whose later bytes may not be there yet
    int32_t m_OpenCount = 0;
    Mutex m_FileMutex; // the open count and every raw read

    EngineString m_MountName;

    ArchiveVector<BlockCacheEntry*> m_CachedBlocks;
    Mutex m_CacheMutex; // the cached-block array, the use stamp and the decompressors
    IDecompressor* m_Decompressors[kDecompressorCount] = {};
    bool m_DecompressorMade[kDecompressorCount] = {};     // the factory is asked once per type
    ArchiveVector<dynamic_array<uint8_t>*> m_SpareInputs; // stored bytes of blocks decoded past the cache
    uint32_t m_NextUseStamp = 0;
};
