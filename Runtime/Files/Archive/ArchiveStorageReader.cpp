/*
 * Serves byte ranges of an archive's unpacked data by mapping them onto its stored blocks and
 * decoding those as needed. Initialize opens the file, parses the header and sums the block sizes
 * into start tables; Read then searches those tables and hands each block's share to
 * ReadFromBlock. That method reads raw blocks from the file, decodes a whole uncached block into
 * the caller's buffer, or goes through cache entries that concurrent readers share. m_FileMutex
 * guards the accessor's open count and stored reads, m_CacheMutex the cache list and
 * decompressors, m_PendingDirectoryMutex the directory bytes gathered from reads. Closing takes
 * the cache mutex inside the file mutex, so code holding the cache mutex must not take the file
 * mutex.
 */
#include "Runtime/Files/Archive/ArchiveStorageReader.h"

#include <algorithm>
#include <cfloat>
#include <cstring>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Strings/Format.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Files/Archive/Lz4Compression.h"

namespace
{
// Reads the header through the reader's accessor, under its file mutex.
class AccessorSource final : public ArchiveByteSource
{
public:
    // Keeps references only, so the accessor and mutex must outlive the source.
    AccessorSource(FileAccessor& accessor, Mutex& mutex) : m_Accessor(accessor), m_Mutex(mutex) {}
    bool ReadAt(uint64_t position, uint64_t size, void* buffer, uint64_t& bytesRead) override
    {
        Mutex::AutoLock lock(m_Mutex);
        bytesRead = 0;
        return m_Accessor.ReadAt(position, size, buffer, &bytesRead);
    }
    uint64_t GetSize() override
    {
        Mutex::AutoLock lock(m_Mutex);
        return m_Accessor.GetSize();
    }

private:
    FileAccessor& m_Accessor;
    Mutex& m_Mutex;
};

// Legacy directories are parsed from at most this many first bytes of the data.
constexpr size_t kMaxLegacyDirectorySize = 64u << 20;

std::atomic<ArchiveStorageReader::BlockFillHook> s_ArchiveBlockFillHook{nullptr};
} // namespace

// A decoded block, or the current piece of a streamed one. users counts the readers that hold the
// entry and keeps it from being reused; busy marks the one thread that may change its contents. A
// whole block is busy only while being filled and is then shared, while a streamed entry stays
// busy for as long as a reader has it.
struct ArchiveStorageReader::BlockCacheEntry
{
    uint32_t blockIndex = kNoBlock;
    // Position in the unpacked block of data's first byte; stays 0 for blocks decoded whole.
    uint32_t pieceStart = 0;
    // Filled by the decoder or a raw read before use, so never zeroed.
    dynamic_array<uint8_t> data{kMemFile};
    std::atomic<int32_t> users{0};
    std::atomic<int32_t> busy{0};
    // Taken from a running counter at each use; the lowest stamp among idle entries is reused
    // first.
    uint32_t useStamp = 0;
    void* streamState = nullptr;
    uint32_t streamType = 0; // the decompressor type that owns streamState
    dynamic_array<uint8_t> input{kMemFile};
    // inputPosition is how far the decoder has got in input, inputTotal how many stored bytes of
    // the block have been fetched so far. Both last between pieces, so a stream resumes where it
    // stopped.
    uint32_t inputPosition = 0;
    uint32_t inputTotal = 0;

    bool TryTakeBusy()
    {
        int32_t expected = 0;
        return busy.compare_exchange_strong(expected, 1, std::memory_order_seq_cst);
    }
};

ArchiveStorageReader::ArchiveStorageReader() : ThreadSharedObject(kMemFile) {}

ArchiveStorageReader::~ArchiveStorageReader()
{
    // Comes before the decompressors are deleted, because open stream states are ended through
    // them.
    FreeCache();
    for (IDecompressor*& decompressor : m_Decompressors)
    {
        DeleteDecompressor(decompressor, kMemFile);
        decompressor = nullptr;
    }
    (void)m_Accessor.Close();
}

int ArchiveStorageReader::Initialize(const char* path, uint64_t offset)
{
    return Initialize(FileSystemEntry(path), offset);
}

int ArchiveStorageReader::Initialize(const FileSystemEntry& entry, uint64_t offset)
{
    return Initialize(entry, offset, ArchiveSourceState::kComplete);
}

int ArchiveStorageReader::Initialize(const FileSystemEntry& entry, uint64_t offset, ArchiveSourceState state)
{
    m_ArchiveEntry = entry;
    m_StillArriving = state == ArchiveSourceState::kStillArriving;
    if (!OpenArchiveFile())
    {
        // Needed even though the open failed: OpenArchiveFile has already raised the open count.
        CloseArchiveFile();
        return kArchiveRefused;
    }
    int result = ReadArchive(offset, state);
    if (result == kArchiveRefused)
        ErrorString(Format("Unable to read header from archive file: %s", m_ArchiveEntry.GetPath()).c_str());
    if (result != kArchiveReadOk)
    {
        CloseArchiveFile();
        return result;
    }
    // Read and GetStoredPosition search these tables, so they must be built before either is used.
    BuildBlockTables();
    return kArchiveReadOk;
}

int ArchiveStorageReader::ReadArchive(uint64_t offset, ArchiveSourceState state)
{
    AccessorSource source(m_Accessor, m_FileMutex);
    ArchiveReadResult result = ReadArchiveContents(source, offset, m_Contents, state);
    if (result != kArchiveReadOk)
        return result;
    m_DataOffset = offset + DataPosition(m_Contents.header);
    // Release order makes the parsed nodes visible to a thread that reads the flag as true with
    // acquire order.
    m_DirectoryRead.store(m_Contents.directoryRead, std::memory_order_release);
    // Taken only after the parse, since the source locks the same mutex for each of its own reads.
    Mutex::AutoLock lock(m_FileMutex);
    if (!m_Accessor.Seek(static_cast<int64_t>(m_DataOffset), kFileSeekBegin))
        return kArchiveUnreadable;
    return kArchiveReadOk;
}

void ArchiveStorageReader::BuildBlockTables()
{
    const ArchiveVector<ArchiveBlock>& blocks = m_Contents.blocks;
    // One entry more than there are blocks: block i covers [i] up to [i + 1], and the last entry
    // is the total. Unpacked sizes 100 and 50 give 0, 100, 150.
    m_UncompressedStarts.assign(blocks.size() + 1, 0);
    m_CompressedStarts.assign(blocks.size() + 1, 0);
    // The estimate is the largest stored size of a block that is not streamed, at least 65536,
    // scaled up by the best compression ratio among all blocks. With 65536 and a smallest ratio of
    // 0.5 it comes to 131072.
    uint32_t largest = 65536;
    float smallestRatio = FLT_MAX;
    for (size_t i = 0; i < blocks.size(); ++i)
    {
        m_UncompressedStarts[i + 1] = m_UncompressedStarts[i] + blocks[i].unpackedSize;
        m_CompressedStarts[i + 1] = m_CompressedStarts[i] + blocks[i].storedSize;
        if (!blocks[i].IsStreamed())
            largest = std::max(largest, blocks[i].storedSize);
        // Blocks that unpack to nothing are left out, as they would divide by zero.
        if (blocks[i].unpackedSize != 0)
            smallestRatio = std::min(smallestRatio, static_cast<float>(blocks[i].storedSize) /
                                                        static_cast<float>(blocks[i].unpackedSize));
    }
    if (blocks.empty())
        m_BlockSizeEstimate = 0;
    else if (smallestRatio <= 0.0f)
        m_BlockSizeEstimate = 0xFFFFFFFF;
    else
    {
        float estimate = static_cast<float>(largest) / smallestRatio;
        // Converting a float too large for uint32_t is undefined, so the estimate is capped first.
        m_BlockSizeEstimate = estimate >= 4294967295.0f ? 0xFFFFFFFF : static_cast<uint32_t>(estimate);
    }
}

bool ArchiveStorageReader::OpenArchiveFile()
{
    Mutex::AutoLock lock(m_FileMutex);
    // Counts the opener before the file is opened, so each call needs its CloseArchiveFile,
    // whatever it returned.
    if (m_OpenCount++ > 0)
        return true;
    if (!m_Accessor.Open(m_ArchiveEntry, kFileModeRead))
    {
        ErrorString(Format("Unable to open archive file: %s", m_ArchiveEntry.GetPath()).c_str());
        return false;
    }
    return true;
}

void ArchiveStorageReader::CloseArchiveFile()
{
    // The cache is freed before the file mutex is left: a thread opening the file again
    // meanwhile would otherwise fill records that are being deleted under it.
    Mutex::AutoLock lock(m_FileMutex);
    // Only the last close goes on; a close without an open returns before the count can drop below
    // zero.
    if (m_OpenCount <= 0 || --m_OpenCount > 0)
        return;
    (void)m_Accessor.Close();
    FreeCache();
}

void ArchiveStorageReader::SetBlockFillHookForTests(BlockFillHook hook)
{
    s_ArchiveBlockFillHook.store(hook, std::memory_order_release);
}

// Deletes entries without looking at users or busy, so no read may still be using one.
void ArchiveStorageReader::FreeCache()
{
    Mutex::AutoLock lock(m_CacheMutex);
    for (BlockCacheEntry* entry : m_CachedBlocks)
    {
        // A stream state has to be ended by the decompressor type that began it.
        if (entry->streamState != nullptr && m_Decompressors[entry->streamType] != nullptr)
            m_Decompressors[entry->streamType]->EndStream(entry->streamState);
        VantoDelete(entry, kMemFile);
    }
    m_CachedBlocks.clear();
    for (dynamic_array<uint8_t>* input : m_SpareInputs)
        VantoDelete(input, kMemFile);
    m_SpareInputs.clear();
}

size_t ArchiveStorageReader::GetCachedBlockCount()
{
    Mutex::AutoLock lock(m_CacheMutex);
    return m_CachedBlocks.size();
}

// Turns an offset in the unpacked data into an absolute file position. Offsets at or past the end
// give the end of the stored data.
uint64_t ArchiveStorageReader::GetStoredPosition(uint64_t offset) const
{
    const ArchiveVector<ArchiveBlock>& blocks = m_Contents.blocks;
    if (blocks.empty() || offset >= GetUncompressedDataSize())
        return m_DataOffset + m_CompressedStarts.back();
    // upper_bound finds the first start beyond offset, and the block before it holds the byte.
    // With starts 0, 100, 150, offset 100 gives index 2 and so block 1. Of several blocks with
    // equal starts the last is chosen, which passes over empty ones.
    size_t block =
        static_cast<size_t>(std::upper_bound(m_UncompressedStarts.begin(), m_UncompressedStarts.end(), offset) -
                            m_UncompressedStarts.begin() - 1);
    const ArchiveBlock& info = blocks[block];
    // Tested before IsStreamed, since raw bytes map one to one even in a streamed block.
    if (info.GetCompression() == kStoreRaw)
        return m_DataOffset + m_CompressedStarts[block] + (offset - m_UncompressedStarts[block]);
    // UINT64_MAX says that no single stored position belongs to an offset inside a compressed
    // stream.
    if (info.IsStreamed())
        return UINT64_MAX;
    return m_DataOffset + m_CompressedStarts[block];
}

// Takes the same path as the end of Read, for a caller that already holds unpacked bytes. offset
// counts in the unpacked data, and nothing happens once the directory is known.
void ArchiveStorageReader::CollectDirectoryBytes(uint64_t offset, const uint8_t* data, uint64_t size)
{
    if (size > 0 && !IsDirectoryRead())
        CollectLegacyDirectory(offset, data, size);
}

bool ArchiveStorageReader::HasStreamedCompressedBlocks() const
{
    for (const ArchiveBlock& block : m_Contents.blocks)
    {
        if (block.IsStreamed() && block.GetCompression() != kStoreRaw)
            return true;
    }
    return false;
}

// Returns false when offset is at or past the end of the data or when a block fails; bytesRead is
// then 0, even if earlier blocks were already written to buffer. Data that ends early gives true
// with a smaller count, possibly 0.
bool ArchiveStorageReader::Read(uint64_t offset, uint64_t size, void* buffer, uint64_t* bytesRead)
{
    if (bytesRead != nullptr)
        *bytesRead = 0;
    const ArchiveVector<ArchiveBlock>& blocks = m_Contents.blocks;
    if (blocks.empty() || offset >= GetUncompressedDataSize())
        return false;
    uint32_t block =
        static_cast<uint32_t>(std::upper_bound(m_UncompressedStarts.begin(), m_UncompressedStarts.end(), offset) -
                              m_UncompressedStarts.begin() - 1);
    uint8_t* out = static_cast<uint8_t*>(buffer);
    uint64_t copied = 0;
    for (; block < blocks.size() && copied < size; ++block)
    {
        // Only the first block can be entered midway. With starts 0, 100, 150, a read of 30 bytes
        // at 90 takes 10 bytes from offset 90 of block 0, then 20 from the start of block 1.
        uint64_t inBlockOffset = copied == 0 ? offset - m_UncompressedStarts[block] : 0;
        uint64_t length = std::min<uint64_t>(size - copied, blocks[block].unpackedSize - inBlockOffset);
        int64_t got = ReadFromBlock(block, inBlockOffset, length, out + copied);
        if (got < 0)
            return false;
        if (got == 0)
            break;
        copied += static_cast<uint64_t>(got);
        if (static_cast<uint64_t>(got) < length)
            break;
    }
    if (copied > 0 && !IsDirectoryRead())
        CollectLegacyDirectory(offset, out, copied);
    if (bytesRead != nullptr)
        *bytesRead = copied;
    return true;
}

// Returns the number of bytes copied, which is 0 or short when stored bytes are missing, -1 when
// decoding fails and -2 when the file read fails.
int64_t ArchiveStorageReader::ReadFromBlock(uint32_t block, uint64_t inBlockOffset, uint64_t length, uint8_t* buffer)
{
    const ArchiveBlock& info = m_Contents.blocks[block];
    // Raw blocks bypass the cache, as any range of them can be read directly from the file.
    if (info.GetCompression() == kStoreRaw)
    {
        uint64_t read = 0;
        if (!ReadCompressedData(m_CompressedStarts[block] + inBlockOffset, length, buffer, read))
            return -2;
        return static_cast<int64_t>(read);
    }

    // An entry from here or from AcquireCacheEntry comes back held, and must go through
    // ReleaseCacheEntry once copying ends.
    BlockCacheEntry* entry = FindCacheEntry(block, inBlockOffset);
    // A read of a whole block that is not cached is decoded straight into the caller's
    // buffer: caching it would only cost a copy, and a reader that wants it again asks for
    // it whole again.
    if (entry == nullptr && !info.IsStreamed() && inBlockOffset == 0 && length == info.unpackedSize)
        return DecompressBlockInto(block, buffer);
    int result = 0;
    if (entry == nullptr)
        entry = AcquireCacheEntry(block, result);
    // A whole block whose stored bytes are cut short yields nothing: the read ends early
    // rather than fails, so a stream still arriving can be read again once they are there.
    if (entry == nullptr)
        return result < 0 ? result : 0;

    uint64_t copied = 0;
    result = 0;
    // Copies what the current piece covers, then moves a stream on by one piece. If the piece
    // holds bytes 1000 to 1999 and position is 2500, the next piece replaces it without anything
    // being copied.
    while (copied < length)
    {
        uint64_t position = inBlockOffset + copied;
        uint64_t pieceEnd = entry->pieceStart + entry->data.size();
        if (entry->pieceStart <= position && position < pieceEnd)
        {
            uint64_t count = std::min<uint64_t>(length - copied, pieceEnd - position);
            std::memcpy(buffer + copied, entry->data.data() + (position - entry->pieceStart), count);
            copied += count;
            continue;
        }
        if (!info.IsStreamed())
            break;
        result = DecompressNextPiece(*entry);
        if (result != 0)
            break;
    }
    ReleaseCacheEntry(*entry);
    // An error outweighs bytes already copied, so the whole read of this block fails.
    if (result < 0)
        return result;
    return static_cast<int64_t>(copied);
}

// offset counts from the start of the stored data. Reaching the end of the file is no failure: the
// call returns true and bytesRead tells how much came, so callers must compare it with length.
bool ArchiveStorageReader::ReadCompressedData(uint64_t offset, uint64_t length, void* buffer, uint64_t& bytesRead)
{
    Mutex::AutoLock lock(m_FileMutex);
    bytesRead = 0;
    uint8_t* out = static_cast<uint8_t*>(buffer);
    // With the legacy mapping, the stored data appears to callers as if the 8 bytes were not
    // there. A read of 100 bytes at 0 takes 5 from the front, then 95 from file position
    // m_DataOffset + 13.
    if (m_Contents.legacyLzmaMapping && offset < 5)
    {
        // The 8 size bytes after the 5 property bytes are skipped.
        uint64_t head = std::min<uint64_t>(length, 5 - offset);
        uint64_t read = 0;
        if (!m_Accessor.ReadAt(m_DataOffset + offset, head, out, &read))
            return false;
        bytesRead = read;
        // A short head means the file ends here; reading on would leave a gap in the buffer.
        if (read < head || head == length)
            return true;
        out += head;
        length -= head;
        offset = 5;
    }
    uint64_t shift = m_Contents.legacyLzmaMapping ? 8 : 0;
    uint64_t read = 0;
    if (!m_Accessor.ReadAt(m_DataOffset + offset + shift, length, out, &read))
        return false;
    bytesRead += read;
    return true;
}

// Returns a held entry that can serve the offset, or null. A whole block is shared by its readers,
// while a streamed one belongs to a single reader at a time, so several entries may hold the same
// streamed block at different positions.
ArchiveStorageReader::BlockCacheEntry* ArchiveStorageReader::FindCacheEntry(uint32_t block, uint64_t inBlockOffset)
{
    bool streamed = m_Contents.blocks[block].IsStreamed();
    Mutex::AutoLock lock(m_CacheMutex);
    for (BlockCacheEntry* entry : m_CachedBlocks)
    {
        if (entry->blockIndex != block)
            continue;
        if (!streamed)
        {
            // Raised before waiting, so that AcquireCacheEntry cannot hand the entry to another
            // block meanwhile.
            entry->users.fetch_add(1, std::memory_order_seq_cst);
            while (entry->busy.load(std::memory_order_seq_cst) != 0)
            {
                // The thread filling the entry needs this mutex to get its decompressor and to
                // report a failure, so waiting with it held would never end. The list may grow
                // while it is unlocked, which is why both ways out below return instead of
                // resuming the loop.
                m_CacheMutex.Unlock();
                Thread::Sleep(0.01);
                m_CacheMutex.Lock();
            }
            if (entry->blockIndex != block)
            {
                // Its filling failed.
                entry->users.fetch_sub(1, std::memory_order_seq_cst);
                return nullptr;
            }
            entry->useStamp = m_NextUseStamp++;
            return entry;
        }
        if (entry->TryTakeBusy())
        {
            uint64_t pieceEnd = entry->pieceStart + entry->data.size();
            // A stream only moves forward, so an offset before the piece cannot be served. The end
            // is included: with bytes 1000 to 1999 held, a read at 2000 continues with the next
            // piece.
            if (entry->pieceStart <= inBlockOffset && inBlockOffset <= pieceEnd)
            {
                entry->users.fetch_add(1, std::memory_order_seq_cst);
                entry->useStamp = m_NextUseStamp++;
                return entry;
            }
            entry->busy.store(0, std::memory_order_seq_cst);
        }
    }
    return nullptr;
}

// Reuses the idle entry with the lowest stamp, or adds one if none is idle, so the cache grows
// only when its entries are all in use. On success the entry is held by the caller and result is
// 0; otherwise null is returned, with result 1 for missing stored bytes or negative for an error.
ArchiveStorageReader::BlockCacheEntry* ArchiveStorageReader::AcquireCacheEntry(uint32_t block, int& result)
{
    BlockCacheEntry* entry = nullptr;
    {
        Mutex::AutoLock lock(m_CacheMutex);
        for (BlockCacheEntry* candidate : m_CachedBlocks)
        {
            if (candidate->users.load(std::memory_order_seq_cst) != 0 || !candidate->TryTakeBusy())
                continue;
            if (candidate->users.load(std::memory_order_seq_cst) != 0)
            {
                candidate->busy.store(0, std::memory_order_seq_cst);
                continue;
            }
            // Keeps busy only on the best candidate so far. With stamps 7, 3 and 9, the entry with
            // 7 is given back when 3 is found, and 9 is given back at once.
            if (entry == nullptr || candidate->useStamp < entry->useStamp)
            {
                if (entry != nullptr)
                    entry->busy.store(0, std::memory_order_seq_cst);
                entry = candidate;
            }
            else
                candidate->busy.store(0, std::memory_order_seq_cst);
        }
        if (entry == nullptr)
        {
            entry = VANTO_NEW(BlockCacheEntry, kMemFile)();
            entry->busy.store(1, std::memory_order_seq_cst);
            entry->useStamp = m_NextUseStamp++;
            m_CachedBlocks.push_back(entry);
        }
        // Done before the mutex is left, so a second reader of the same whole block finds this
        // entry and waits rather than decoding it again.
        AssignCacheEntry(*entry, block);
        entry->users.store(1, std::memory_order_seq_cst);
    }

    // Decoding runs outside the cache mutex, because it takes that mutex and the file mutex itself
    // and readers of other blocks need not wait for it.
    bool streamed = m_Contents.blocks[block].IsStreamed();
    result = streamed ? DecompressNextPiece(*entry) : DecompressWholeBlock(*entry);
    // A streamed entry with a short piece is still usable, as ReadFromBlock copies what is there
    // and the stream can go on later. A whole block with missing bytes is given up.
    if (result == 0 || (streamed && result > 0))
    {
        // Lets waiting readers share the finished block. A streamed entry stays busy until
        // ReleaseCacheEntry.
        if (!streamed)
            entry->busy.store(0, std::memory_order_seq_cst);
        result = 0;
        return entry;
    }
    {
        Mutex::AutoLock lock(m_CacheMutex);
        // The block index is reset before busy is cleared, since waiters in FindCacheEntry wake on
        // busy and recognise the failure by the changed index.
        AssignCacheEntry(*entry, kNoBlock);
        entry->users.fetch_sub(1, std::memory_order_seq_cst);
        entry->busy.store(0, std::memory_order_seq_cst);
    }
    return nullptr;
}

// Points an entry at another block, or at none with kNoBlock, ending its old stream and dropping
// its bytes. The caller must have busy.
void ArchiveStorageReader::AssignCacheEntry(BlockCacheEntry& entry, uint32_t block)
{
    // Called under the cache mutex.
    const ArchiveBlock* info = block != kNoBlock ? &m_Contents.blocks[block] : nullptr;
    if (entry.streamState != nullptr)
    {
        if (m_Decompressors[entry.streamType] != nullptr)
            m_Decompressors[entry.streamType]->EndStream(entry.streamState);
        entry.streamState = nullptr;
    }
    entry.blockIndex = block;
    entry.pieceStart = 0;
    entry.data.clear();
    entry.input.clear();
    entry.inputPosition = 0;
    entry.inputTotal = 0;
    entry.useStamp = m_NextUseStamp++;
    // If no stream can be begun, streamState stays null and DecompressNextPiece reports -1 for the
    // entry.
    if (info != nullptr && info->IsStreamed() && info->GetCompression() != kStoreRaw &&
        info->GetCompression() < kDecompressorCount)
    {
        uint32_t type = info->GetCompression();
        IDecompressor* decompressor = GetDecompressorLocked(type);
        void* state = nullptr;
        if (decompressor != nullptr && decompressor->BeginStream(state, info->unpackedSize))
        {
            entry.streamState = state;
            entry.streamType = type;
        }
    }
}

void ArchiveStorageReader::ReleaseCacheEntry(BlockCacheEntry& entry)
{
    // Read before users drops: from then on another thread may give a whole-block entry to a
    // different block.
    bool streamed = m_Contents.blocks[entry.blockIndex].IsStreamed();
    entry.users.fetch_sub(1, std::memory_order_seq_cst);
    if (streamed)
        entry.busy.store(0, std::memory_order_seq_cst);
}

// Takes the cache mutex; code that already has it calls GetDecompressorLocked instead. Raw and
// out-of-range types give null, which also keeps the array index in range.
IDecompressor* ArchiveStorageReader::GetDecompressor(uint32_t type)
{
    if (type == kStoreRaw || type >= kDecompressorCount)
        return nullptr;
    Mutex::AutoLock lock(m_CacheMutex);
    return GetDecompressorLocked(type);
}

IDecompressor* ArchiveStorageReader::GetDecompressorLocked(uint32_t type)
{
    // The factory logs for a type it cannot make: asked once, not at every read.
    if (!m_DecompressorMade[type])
    {
        m_DecompressorMade[type] = true;
        m_Decompressors[type] = MakeDecompressor(type, kMemFile);
    }
    return m_Decompressors[type];
}

bool ArchiveStorageReader::StoredBytesArrived(uint32_t block)
{
    if (!m_StillArriving)
        return true; // the stored sizes were checked against the whole file
    // The next block's start is this block's end; the legacy mapping adds the 8 bytes that
    // ReadCompressedData skips.
    uint64_t end = m_DataOffset + m_CompressedStarts[block + 1] + (m_Contents.legacyLzmaMapping ? 8 : 0);
    Mutex::AutoLock lock(m_FileMutex);
    return m_Accessor.GetSize() >= end;
}

namespace
{
// Carries the output buffer through the callback's user pointer and the result back. produced
// starts at -1, so a callback that never ran cannot pass for a decoded block.
struct LentDecode
{
    uint8_t* output;
    uint64_t capacity;
    int64_t produced;
};

void DecodeLentPieces(const ByteSpan* pieces, size_t count, void* user)
{
    LentDecode& decode = *static_cast<LentDecode*>(user);
    decode.produced = DecodeLz4BlockFromPieces(pieces, count, decode.output, decode.capacity);
}
} // namespace

// Decodes from bytes lent by the accessor, without copying them into an input buffer first. False
// means only that the block was not decoded here; output may be partly written and the caller
// fills it again.
bool ArchiveStorageReader::DecodeLentLz4Block(uint32_t block, uint8_t* output)
{
    const ArchiveBlock& info = m_Contents.blocks[block];
    const uint32_t type = info.GetCompression();
    // The legacy mapping is excluded because its stored bytes are not contiguous in the file.
    if ((type != kStoreLz4 && type != kStoreLz4Alt) || m_Contents.legacyLzmaMapping ||
        info.storedSize > Lz4Compressor::kMaxBlockSize || info.unpackedSize > Lz4Compressor::kMaxBlockSize)
        return false;
    // No file mutex: lending moves no file position, and the store holds its bytes still while the
    // block is decoded, so readers of other blocks wait only for the store.
    LentDecode decode{output, info.unpackedSize, -1};
    if (!m_Accessor.LendPieces(m_DataOffset + m_CompressedStarts[block], info.storedSize, DecodeLentPieces, &decode))
        return false;
    // A block refused here is decoded whole by the library after all, whose verdict on a damaged block
    // stands: it lets through a few blocks that break the format's rules near a block's end.
    return decode.produced == static_cast<int64_t>(info.unpackedSize);
}

// Returns 0 when output is filled, 1 when stored bytes are missing, -1 when the block cannot be
// decoded and -2 when the file read fails. output must have room for unpackedSize bytes; input is
// scratch space for the copying path.
int ArchiveStorageReader::ReadWholeBlock(uint32_t block, uint8_t* output, dynamic_array<uint8_t>& input)
{
    const ArchiveBlock& info = m_Contents.blocks[block];
    IDecompressor* decompressor = GetDecompressor(info.GetCompression());
    if (decompressor == nullptr)
        return -1;
    // Nothing is sized for a block of a stream whose bytes are not all there yet.
    if (!StoredBytesArrived(block))
        return 1;
    uint64_t start = m_CompressedStarts[block];
    uint64_t read = 0;
    // Equal sizes mean the bytes were stored as they are, despite the block's compression type, so
    // they are read directly into output.
    if (info.unpackedSize == info.storedSize)
    {
        if (!ReadCompressedData(start, info.storedSize, output, read))
            return -2;
        return read < info.storedSize ? 1 : 0;
    }
    if (DecodeLentLz4Block(block, output))
        return 0;
    input.resize_uninitialized(info.storedSize, true);
    if (!ReadCompressedData(start, info.storedSize, input.data(), read))
        return -2;
    if (read < info.storedSize)
        return 1;
    uint64_t srcSize = info.storedSize;
    uint64_t dstSize = info.unpackedSize;
    // dstSize goes in as the room available and comes back as the bytes written; a block that
    // decodes to fewer than unpackedSize is a failure.
    bool ok = decompressor->DecompressBlock(input.data(), srcSize, output, dstSize) && dstSize == info.unpackedSize;
    return ok ? 0 : -1;
}

int ArchiveStorageReader::DecompressWholeBlock(BlockCacheEntry& entry)
{
    const ArchiveBlock& info = m_Contents.blocks[entry.blockIndex];
    // Asked here as well as in ReadWholeBlock, because data is sized before that call.
    if (!StoredBytesArrived(entry.blockIndex))
        return 1;
    entry.data.resize_uninitialized(info.unpackedSize, true);
    // Runs while the entry is busy but with neither the cache nor the file mutex held, so other
    // readers can reach the entry and wait on it.
    if (BlockFillHook hook = s_ArchiveBlockFillHook.load(std::memory_order_acquire))
        hook();
    int result = ReadWholeBlock(entry.blockIndex, entry.data.data(), entry.input);
    entry.input.clear();
    if (result == 0)
        entry.pieceStart = 0;
    return result;
}

// Works without a cache entry, borrowing an input buffer from m_SpareInputs. The buffer goes back
// whatever the result, so the pool grows only to the number of calls that ran at once.
int64_t ArchiveStorageReader::DecompressBlockInto(uint32_t block, uint8_t* buffer)
{
    dynamic_array<uint8_t>* input = nullptr;
    {
        Mutex::AutoLock lock(m_CacheMutex);
        if (!m_SpareInputs.empty())
        {
            input = m_SpareInputs.back();
            m_SpareInputs.pop_back();
        }
    }
    if (input == nullptr)
        input = VANTO_NEW(dynamic_array<uint8_t>, kMemFile)(kMemFile);
    int result = ReadWholeBlock(block, buffer, *input);
    {
        Mutex::AutoLock lock(m_CacheMutex);
        m_SpareInputs.push_back(input);
    }
    // A block whose stored bytes are cut short yields nothing, as through the cache.
    if (result != 0)
        return result < 0 ? result : 0;
    return m_Contents.blocks[block].unpackedSize;
}

// Replaces the entry's piece with the one after it. Returns 0 for a full piece, 1 for a short or
// empty one, -1 for a decoding error and -2 for a failed file read. The caller must have busy, as
// the stream state and input position move.
int ArchiveStorageReader::DecompressNextPiece(BlockCacheEntry& entry)
{
    const ArchiveBlock& info = m_Contents.blocks[entry.blockIndex];
    IDecompressor* decompressor = GetDecompressor(info.GetCompression());
    if (decompressor == nullptr || entry.streamState == nullptr)
        return -1;
    // Moves on by what the last piece really held: after a short piece of 400 bytes at 1000, the
    // next starts at 1400, in step with the decoder.
    entry.pieceStart += static_cast<uint32_t>(entry.data.size());
    // The block's last piece may be shorter. At the end of the block the length is 0, the loop is
    // skipped and the result is 1, which stops the caller's loop.
    uint32_t pieceLength = std::min<uint32_t>(kPieceSize, info.unpackedSize - entry.pieceStart);
    entry.data.resize_uninitialized(pieceLength);
    uint32_t produced = 0;
    int result = 0;
    while (produced < pieceLength)
    {
        if (entry.inputPosition == entry.input.size() && entry.inputTotal < info.storedSize)
        {
            uint32_t count = std::min<uint32_t>(kPieceSize, info.storedSize - entry.inputTotal);
            entry.input.resize_uninitialized(count);
            uint64_t read = 0;
            if (!ReadCompressedData(m_CompressedStarts[entry.blockIndex] + entry.inputTotal, count, entry.input.data(),
                                    read))
            {
                result = -2;
                break;
            }
            // Only the bytes that came are counted, so after a short read the next fetch continues
            // right behind them.
            entry.input.resize_uninitialized(read);
            entry.inputTotal += static_cast<uint32_t>(read);
            entry.inputPosition = 0;
        }
        uint64_t available = entry.input.size() - entry.inputPosition;
        // With the stored bytes used up and the block's last piece still unfilled, the decoder is
        // called without input to give out what it still holds.
        bool finish = entry.inputTotal == info.storedSize && available == 0 &&
                      entry.pieceStart + pieceLength == info.unpackedSize;
        if (available == 0 && !finish)
        {
            result = 1;
            break;
        }
        uint64_t srcSize = available;
        uint64_t dstSize = pieceLength - produced;
        const uint8_t* src = available != 0 ? entry.input.data() + entry.inputPosition : nullptr;
        if (!decompressor->DecompressPiece(entry.streamState, src, srcSize, entry.data.data() + produced, dstSize,
                                           finish))
        {
            result = -1;
            break;
        }
        // The decoder neither took nor gave a byte, so calling it again the same way would loop
        // forever.
        if (srcSize == 0 && dstSize == 0)
        {
            result = 1;
            break;
        }
        entry.inputPosition += static_cast<uint32_t>(srcSize);
        produced += static_cast<uint32_t>(dstSize);
    }
    // Cut to the bytes produced, even after an error, so the piece's range never covers undecoded
    // memory.
    entry.data.resize_uninitialized(produced);
    if (result < 0)
        return result;
    return produced == pieceLength && pieceLength != 0 ? 0 : 1;
}

// Looks for the directory in the unpacked bytes that reads happen to deliver, gathering them from
// offset 0 without gaps until they can be parsed.
void ArchiveStorageReader::CollectLegacyDirectory(uint64_t offset, const uint8_t* data, uint64_t size)
{
    Mutex::AutoLock lock(m_PendingDirectoryMutex);
    // Another thread may have finished the directory between the caller's check and this lock.
    if (IsDirectoryRead())
        return;
    uint64_t dataSize = GetUncompressedDataSize();
    // A first read from the very start is tried in the caller's buffer, which saves copying it
    // when the directory is complete there.
    if (offset == 0 && m_PendingDirectory.empty() &&
        ParseLegacyDirectory(data, static_cast<size_t>(size), dataSize, m_Contents.nodes))
    {
        m_DirectoryRead.store(true, std::memory_order_release);
        return;
    }
    // Drops bytes that would leave a gap or add nothing. With 1000 bytes pending, a read at 1200
    // is ignored, and so are 300 bytes at 500, while 500 bytes at 800 skip 200 and add 300.
    if (offset > m_PendingDirectory.size() || offset + size <= m_PendingDirectory.size())
        return;
    uint64_t skip = m_PendingDirectory.size() - offset;
    uint64_t append = std::min<uint64_t>(size - skip, kMaxLegacyDirectorySize - m_PendingDirectory.size());
    m_PendingDirectory.insert(m_PendingDirectory.end(), data + skip, data + skip + append);
    if (ParseLegacyDirectory(m_PendingDirectory.data(), m_PendingDirectory.size(), dataSize, m_Contents.nodes))
    {
        // Set only after the nodes are filled in, with release order, as other threads check the
        // flag without this mutex.
        m_DirectoryRead.store(true, std::memory_order_release);
        m_PendingDirectory.clear();
        m_PendingDirectory.shrink_to_fit();
    }
}
