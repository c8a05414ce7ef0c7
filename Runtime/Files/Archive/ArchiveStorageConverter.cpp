/*
 * Turns an archive stream into a file while it arrives. Feed appends bytes to a ring buffer, and
 * Pump, run by Feed itself or by the worker thread, first lets ReadHeader build a reader over the
 * ring and call the listener, whose BeginOutput picks PumpCopy or PumpRewrite for the data. Both
 * resume from m_Next and return 1 when the ring runs dry. Bytes already moved are released from
 * the ring through DropBefore. Finish must come last: it ends the input, joins the worker and runs
 * one more Pump on the calling thread.
 */
#include "Runtime/Files/Archive/ArchiveStorageConverter.h"

#include <algorithm>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Strings/Format.h"
#include "Runtime/Files/Archive/ArchiveStorageReader.h"
#include "Runtime/Files/Archive/ArchiveWriter.h"
#include "Runtime/Files/FileAccessor.h"
#include "Runtime/Files/IFileAdapter.h"
#include "Runtime/Files/MemoryFile.h"
#include "Runtime/Files/RingBufferMemoryFileData.h"

namespace
{
// The header is looked at once the ring holds more than this.
constexpr uint64_t kSmallestHeaderProbe = 12;
constexpr uint32_t kStreamedBlockSize = 0xFFFFFFFF;
constexpr uint32_t kRewriteLevel = 1;

// The stream's first bytes, for telling how many the header needs.
class RingSource final : public ArchiveByteSource
{
public:
    explicit RingSource(MemoryFile& file) : m_File(file) {}
    bool ReadAt(uint64_t position, uint64_t size, void* buffer, uint64_t& bytesRead) override
    {
        bytesRead = 0;
        return m_File.ReadAt(position, size, buffer, &bytesRead);
    }
    uint64_t GetSize() override { return m_File.GetSize(); }

private:
    MemoryFile& m_File;
};

void LogUnreadableHeader()
{
    // The stream has no path; the message is the one the reader gives for a file.
    ErrorString(Format("Unable to read header from archive file: %s", "").c_str());
}
} // namespace

// Waiting is enabled for threaded use alone: unthreaded, Feed writes and Pump reads on one thread,
// so a wait for the other side would never end. Growth starts unlimited because the block sizes
// that decide a bound are known only after the header.
ArchiveStorageConverter::ArchiveStorageConverter(IArchiveStorageConverterListener* listener, bool threaded)
    : m_Listener(listener), m_Threaded(threaded)
{
    m_RingData = VANTO_NEW(RingBufferMemoryFileData, kMemFile)(kMemFile);
    m_RingData->SetUnlimitedGrowth(true);
    m_RingData->SetWaitingEnabled(threaded);
    m_RingFile = VANTO_NEW(MemoryFile, kMemFile)(kMemFile, m_RingData, kFileModeRead);
    m_Worker.SetName("ArchiveStorageConverter");
}

// Works at any stage, also without Finish. The worker is joined before anything it uses is
// deleted, and the reader goes before m_RingFile because it reads through it.
ArchiveStorageConverter::~ArchiveStorageConverter()
{
    // A worker blocked in WaitForInput returns once waiting is off; joined with waiting still on,
    // it might never wake.
    m_RingData->SetWaitingEnabled(false);
    if (m_WorkerStarted)
        m_Worker.WaitForExit(true);
    if (m_CopyOutput != nullptr)
    {
        (void)m_CopyOutput->Close();
        VantoDelete(m_CopyOutput, kMemFile);
    }
    if (m_Writer != nullptr)
        VantoDelete(m_Writer, kMemFile);
    if (m_Reader != nullptr)
    {
        m_Reader->CloseArchiveFile();
        m_Reader->Release();
    }
    VantoDelete(m_RingFile, kMemFile);
    m_RingData->Release();
}

int ArchiveStorageConverter::Feed(const void* data, uint64_t size)
{
    if (m_Failed.load(std::memory_order_acquire))
        return -1;
    if (size > 0)
    {
        const uint64_t written = m_RingData->Write(0, size, data);
        m_BytesFed += written;
        if (written != size)
        {
            m_Failed.store(true, std::memory_order_release);
            return -1;
        }
    }
    if (!m_Threaded)
    {
        // The ring shows bytes in whole blocks: while it shows nothing new, a step that
        // wanted more input would only repeat itself.
        const uint64_t visible = m_RingData->GetSize();
        // m_WaitingAtSize starts at UINT64_MAX, so the first call pumps. If ten bytes are fed and
        // the ring shows 0, Pump returns 1 and 0 is remembered; further calls return 1 here until
        // the ring shows another size. Any other result resets the mark.
        if (visible == m_WaitingAtSize)
            return 1;
        const int result = Pump();
        m_WaitingAtSize = result == 1 ? visible : UINT64_MAX;
        if (result < 0)
            m_Failed.store(true, std::memory_order_release);
        return result;
    }
    if (!m_WorkerStarted)
    {
        m_WorkerStarted = true;
        m_Worker.Launch(WorkerLoop, this);
    }
    return 0;
}

bool ArchiveStorageConverter::BeginOutput(const char* path, uint32_t compressionType, uint32_t blockSize)
{
    if (m_CopyOutput != nullptr || m_Writer != nullptr || m_Reader == nullptr)
        return false;

    // One unfitting block is enough to rewrite the archive. For target 2, block types 2 and 0
    // together mean a rewrite, even if the raw block is one LZ4 could not shrink; a streamed block
    // is copied only when it is raw.
    bool rewrite = false;
    for (const ArchiveBlock& block : m_Reader->GetBlocks())
    {
        const uint32_t type = block.GetCompression();
        const bool matches =
            compressionType == kStoreLz4 ? (type == kStoreLz4 || type == kStoreLz4Alt) : type == compressionType;
        if ((block.IsStreamed() && type != kStoreRaw) || !matches)
            rewrite = true;
    }

    if (rewrite)
    {
        // The transfer buffer is this size; a block of nothing would never move a byte.
        if (blockSize == 0)
            return false;
        m_BlockSize = blockSize;
        m_Writer = VANTO_NEW(ArchiveWriter, kMemFile)();
        const bool streamed = compressionType == kStoreRaw;
        const bool begun =
            m_Writer->Initialize(path) &&
            m_Writer->BeginBlock(streamed, compressionType, kRewriteLevel, streamed ? kStreamedBlockSize : blockSize);
        if (!begun)
        {
            VantoDelete(m_Writer, kMemFile);
            m_Writer = nullptr;
            return false;
        }
        if (m_Threaded)
        {
            // Bounded from now on: Feed waits while the ring is full instead of buffering
            // the whole bundle. Room for a few of the largest blocks the reader may read.
            const uint64_t largest =
                std::max<uint64_t>(blockSize, 3ull * static_cast<uint64_t>(m_Reader->GetBlockSizeEstimate()));
            // With blockSize and the estimate both 131072, largest is 393216 and the bound covers
            // 786432 bytes; the two extra blocks more than make up for the division rounding down.
            // The maximum is set before growth is limited, so no older limit applies in between.
            m_RingData->SetMaxBlockCount(2 + (2 * largest) / RingBufferMemoryFileData::kBlockSize);
            m_RingData->SetUnlimitedGrowth(false);
        }
        return true;
    }

    m_CopyOutput = VANTO_NEW(FileAccessor, kMemFile)();
    if (!m_CopyOutput->Open(path, kFileModeWrite))
    {
        ErrorString(Format("Unable to open archive file for writing: '%s'", path).c_str());
        VantoDelete(m_CopyOutput, kMemFile);
        m_CopyOutput = nullptr;
        return false;
    }
    // A copy moves stored bytes, header and tables included, so the uncompressed size that
    // ReadHeader put here is replaced by the stream's length.
    m_Total.store(GetStreamLength(), std::memory_order_relaxed);
    return true;
}

uint64_t ArchiveStorageConverter::GetStreamLength() const
{
    if (m_Reader->GetHeader().size != 0)
        return m_Reader->GetHeader().size;
    // The oldest stream headers state no size: the stream ends with its last block.
    uint64_t length = m_Reader->GetDataOffset();
    for (const ArchiveBlock& block : m_Reader->GetBlocks())
        length += block.storedSize;
    // These streams carry 8 size bytes after the LZMA properties that storedSize does not count: a
    // data offset of 60 and one block of 1000 give 1068.
    if (m_Reader->GetHeader().signature == kArchiveSignatureWeb && !m_Reader->GetBlocks().empty())
        length += 8;
    return length;
}

int ArchiveStorageConverter::ReadHeader()
{
    if (m_HeaderBytesNeeded == 0)
    {
        if (m_RingFile->GetSize() <= kSmallestHeaderProbe)
            return 1;
        RingSource source(*m_RingFile);
        uint64_t needed = 0;
        const ArchiveReadResult result = ReadArchiveBytesNeeded(source, needed);
        if (result == kArchiveRefused)
        {
            LogUnreadableHeader();
            return -1;
        }
        // Neither an incomplete header nor one that cannot tell its length is an error yet; the
        // probe runs again on a later step.
        if (result != kArchiveReadOk || needed == 0)
            return 1;
        m_HeaderBytesNeeded = needed;
    }
    if (m_RingFile->GetSize() < m_HeaderBytesNeeded)
        return 1;

    m_Reader = VANTO_NEW(ArchiveStorageReader, kMemFile)();
    const int result =
        m_Reader->Initialize(CreateAdapterEntry(kMemFile, m_RingFile, false), 0, ArchiveSourceState::kStillArriving);
    if (result != kArchiveReadOk)
    {
        m_Reader->Release();
        m_Reader = nullptr;
        // Every byte the header needs is there, so a header still unreadable is damaged;
        // waiting for more would only hide it until Finish.
        if (result == kArchiveUnreadable)
            LogUnreadableHeader();
        return -1;
    }
    // Only a mark: nothing is released yet, so a copy can still read the stream from byte 0.
    m_Consumed = m_RingFile->GetPosition();
    m_Next.store(0, std::memory_order_relaxed);
    m_Total.store(m_Reader->GetUncompressedDataSize(), std::memory_order_relaxed);
    // Set after m_Reader and the totals, so a thread that sees true also sees them, and before the
    // callback, because the listener may call getters that answer 0 or null until then. The totals
    // must precede the callback too, as BeginOutput may replace m_Total.
    m_HeaderRead.store(true, std::memory_order_release);
    return m_Listener->OnHeaderRead(*this, *m_Reader) ? 0 : -1;
}

// Called after the header and after each chunk, because the directory may be complete at either
// point. The flag is set before the callback, so the listener hears of it once.
int ArchiveStorageConverter::AnnounceDirectory()
{
    if (m_DirectoryAnnounced || !m_Reader->IsDirectoryRead())
        return 0;
    m_DirectoryAnnounced = true;
    return m_Listener->OnDirectoryRead(*this, *m_Reader) ? 0 : -1;
}

void ArchiveStorageConverter::DropBefore(uint64_t position)
{
    if (position <= m_Consumed)
        return;
    m_Consumed = position;
    m_RingData->ReleaseBefore(m_Consumed);
}

// Here m_Next is a position in the stored stream. It outlives the call, so a step that ran dry
// continues at the same byte.
int ArchiveStorageConverter::PumpCopy()
{
    m_Buffer.resize(kCopyBufferSize);
    const uint64_t total = m_Total.load(std::memory_order_relaxed);
    uint64_t next = m_Next.load(std::memory_order_relaxed);
    while (next < total)
    {
        uint64_t read = 0;
        if (!m_RingFile->ReadAt(next, std::min<uint64_t>(kCopyBufferSize, total - next), m_Buffer.data(), &read))
            return -1;
        if (read == 0)
            return 1;
        uint64_t written = 0;
        if (!m_CopyOutput->Write(read, m_Buffer.data(), &written) || written != read)
            return -1;
        // A directory kept at the start of the data ("VantoRaw") is collected as it passes.
        const uint64_t dataOffset = m_Reader->GetDataOffset();
        if (!m_Reader->IsDirectoryRead() && next + read > dataOffset)
        {
            // With data starting at 100, a chunk of 500 bytes from 0 skips 100 and passes 400
            // bytes for data position 0; the next chunk, from 500, skips nothing and goes to data
            // position 400.
            const uint64_t skip = next < dataOffset ? dataOffset - next : 0;
            m_Reader->CollectDirectoryBytes(next + skip - dataOffset, m_Buffer.data() + skip, read - skip);
        }
        next += read;
        m_Next.store(next, std::memory_order_relaxed);
        DropBefore(next);
        if (AnnounceDirectory() < 0)
            return -1;
    }
    return 0;
}

// Here m_Next counts uncompressed bytes: the reader decodes from the ring and the writer packs
// anew. Node offsets refer to the same positions, so Finish can pass them on unchanged.
int ArchiveStorageConverter::PumpRewrite()
{
    m_Buffer.resize(m_BlockSize);
    const uint64_t total = m_Total.load(std::memory_order_relaxed);
    uint64_t next = m_Next.load(std::memory_order_relaxed);
    while (next < total)
    {
        uint64_t read = 0;
        if (!m_Reader->Read(next, std::min<uint64_t>(m_BlockSize, total - next), m_Buffer.data(), &read))
            return -1;
        if (read == 0)
            return 1;
        if (!m_Writer->AddData(m_Buffer.data(), read))
            return -1;
        next += read;
        m_Next.store(next, std::memory_order_relaxed);
        // Never past the stored start of a block the reader may still have to read whole.
        DropBefore(std::min(m_RingFile->GetPosition(), m_Reader->GetStoredPosition(next)));
        if (AnnounceDirectory() < 0)
            return -1;
    }
    return 0;
}

int ArchiveStorageConverter::Pump()
{
    if (!m_HeaderRead.load(std::memory_order_acquire))
    {
        const int result = ReadHeader();
        if (result != 0)
            return result;
    }
    if (AnnounceDirectory() < 0)
        return -1;
    if (m_CopyOutput != nullptr)
        return PumpCopy();
    if (m_Writer != nullptr)
        return PumpRewrite();
    // The listener accepted the header without opening an output, so there is nowhere to put the
    // data.
    return -1;
}

void ArchiveStorageConverter::WaitForInput()
{
    // A consumer read at the end of what the ring holds returns once more has been handed
    // over, or at once when waiting is switched off.
    uint8_t byte = 0;
    (void)m_RingData->Read(m_RingData->GetSize(), 1, &byte);
}

void* ArchiveStorageConverter::WorkerLoop(void* userData)
{
    ArchiveStorageConverter& converter = *static_cast<ArchiveStorageConverter*>(userData);
    while (!converter.m_Worker.IsQuitSignaled())
    {
        if (converter.Pump() < 0)
        {
            converter.m_Failed.store(true, std::memory_order_release);
            // Nothing will consume again: a feeder waiting for room must not wait forever.
            converter.m_RingData->SetWaitingEnabled(false);
            converter.m_RingData->ReleaseBefore(UINT64_MAX);
            break;
        }
        converter.WaitForInput();
    }
    return nullptr;
}

bool ArchiveStorageConverter::Finish(uint32_t& crc)
{
    crc = 0;
    // The ring shows whole blocks while feeding, so the stream's tail may become readable only
    // now; that is why another Pump is needed below.
    m_RingData->FinishWriting();
    m_RingData->SetWaitingEnabled(false);
    if (m_WorkerStarted)
    {
        m_Worker.WaitForExit(true);
        m_WorkerStarted = false;
    }
    // A stream cut short fails even when its data could all be decoded without the rest.
    if (m_Failed.load(std::memory_order_acquire) || Pump() != 0 || m_BytesFed < GetStreamLength())
    {
        m_Failed.store(true, std::memory_order_release);
        return false;
    }

    if (m_CopyOutput != nullptr)
    {
        const bool closed = m_CopyOutput->Close();
        VantoDelete(m_CopyOutput, kMemFile);
        m_CopyOutput = nullptr;
        if (!closed)
        {
            ErrorString("Failed to close archive file after conversion");
            return false;
        }
        return true;
    }
    if (m_Writer == nullptr)
        return true;
    if (!m_Reader->IsDirectoryRead())
        return false;
    for (const ArchiveNode& node : m_Reader->GetNodes())
    {
        // A refused node has logged why; the others still go in.
        (void)m_Writer->AddNode(node.path.c_str(), node.flags, node.offset, node.size);
    }
    return m_Writer->Finalize(crc);
}

float ArchiveStorageConverter::GetProgress() const
{
    if (!m_HeaderRead.load(std::memory_order_acquire))
        return 0.0f;
    const uint64_t total = m_Total.load(std::memory_order_relaxed);
    if (total == 0)
        return 0.0f;
    // The unit is stored bytes for a copy and uncompressed bytes for a rewrite, so only the ratio
    // is meaningful: 65536 of 262144 gives 0.25.
    return static_cast<float>(static_cast<double>(m_Next.load(std::memory_order_relaxed)) / static_cast<double>(total));
}

const ArchiveVector<ArchiveNode>* ArchiveStorageConverter::GetNodes() const
{
    if (!m_HeaderRead.load(std::memory_order_acquire) || m_Reader == nullptr || !m_Reader->IsDirectoryRead())
        return nullptr;
    return &m_Reader->GetNodes();
}

uint64_t ArchiveStorageConverter::GetArchiveSize() const
{
    return m_HeaderRead.load(std::memory_order_acquire) ? m_Reader->GetHeader().size : 0;
}

uint64_t ArchiveStorageConverter::GetRequiredDiskSpace() const
{
    if (!m_HeaderRead.load(std::memory_order_acquire))
        return 0;
    // Sizes the tables uncompressed: a node with a path of 5 characters adds 26 bytes and three
    // blocks add 30. Until the directory is read, the starting 4 is all that is counted for it.
    uint64_t directory = 4;
    if (m_Reader->IsDirectoryRead())
    {
        for (const ArchiveNode& node : m_Reader->GetNodes())
            directory += kArchiveNodeRecordSize + node.path.size();
    }
    return m_Total.load(std::memory_order_relaxed) + HeaderLength(m_Reader->GetHeader()) + directory +
           kArchiveBlockRecordSize * m_Reader->GetBlocks().size() + 20;
}

void ArchiveStorageConverter::SetPriority(ThreadPriority priority)
{
    m_Worker.SetPriority(priority);
}
