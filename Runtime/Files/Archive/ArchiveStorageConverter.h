#pragma once

#include <atomic>
#include <cstdint>

#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Files/Archive/ArchiveFormat.h"

class ArchiveStorageConverter;
class ArchiveStorageReader;
class ArchiveWriter;
class FileAccessor;
class MemoryFile;
class RingBufferMemoryFileData;

// Told about a conversion's progress, on the thread that runs it.
class IArchiveStorageConverterListener
{
public:
    virtual ~IArchiveStorageConverterListener() = default;
    // The header and the block information are known; the listener normally calls
    // BeginOutput here. False stops the conversion.
    virtual bool OnHeaderRead(ArchiveStorageConverter& converter, ArchiveStorageReader& reader) = 0;
    // The directory is complete. False stops the conversion.
    virtual bool OnDirectoryRead(ArchiveStorageConverter& converter, ArchiveStorageReader& reader) = 0;
};

// Takes an archive as it arrives, in chunks of any size, and writes it to a file either
// unchanged or rewritten as a "VantoFS" archive with LZ4 blocks or one uncompressed block.
// The header and directory are parsed as soon as enough bytes are there; the data is moved
// block by block and the bytes already moved are dropped, so the whole stream is never held.
// Threaded, a worker started by the first Feed does the work and Feed only queues bytes
// (waiting while a bounded queue is full).
class ArchiveStorageConverter
{
public:
    // Buffer of a plain copy.
    static constexpr uint32_t kCopyBufferSize = 65536;

    ArchiveStorageConverter(IArchiveStorageConverterListener* listener, bool threaded);
    ~ArchiveStorageConverter();
    ArchiveStorageConverter(const ArchiveStorageConverter&) = delete;
    ArchiveStorageConverter& operator=(const ArchiveStorageConverter&) = delete;

    // -1 failed (the bytes could not be queued, or the conversion failed before), 1 more input
    // needed, 0 done with what was fed. Threaded: 0 or -1.
    int Feed(const void* data, uint64_t size);
    // Chooses between copying and rewriting and opens the output at `path`; `compressionType`
    // is 2 (LZ4) or 0 (one uncompressed block); `blockSize` is the rewritten blocks' size.
    [[nodiscard]] bool BeginOutput(const char* path, uint32_t compressionType, uint32_t blockSize);
    // Ends the input and completes the output; false when the stream was incomplete or
    // damaged. `crc` is always 0: no checksum is computed while converting.
    [[nodiscard]] bool Finish(uint32_t& crc);

    float GetProgress() const;
    // The directory, once it is complete; else null.
    const ArchiveVector<ArchiveNode>* GetNodes() const;
    uint64_t GetArchiveSize() const;
    // Bytes the output may take at most; 0 before the header is known.
    uint64_t GetRequiredDiskSpace() const;
    void SetPriority(ThreadPriority priority);

private:
    // 0 done, 1 more input needed, -1 failed.
    int Pump();
    int ReadHeader();
    int AnnounceDirectory();
    int PumpCopy();
    int PumpRewrite();
    void DropBefore(uint64_t position);
    // Bytes the whole stream takes, as its header states them.
    uint64_t GetStreamLength() const;
    // Waits until the ring holds more than it did (or waiting is switched off).
    void WaitForInput();
    static void* WorkerLoop(void* userData);

    IArchiveStorageConverterListener* m_Listener;
    RingBufferMemoryFileData* m_RingData = nullptr;
    MemoryFile* m_RingFile = nullptr;
    uint64_t m_BytesFed = 0;
    uint64_t m_WaitingAtSize = UINT64_MAX; // ring size at which the last step wanted more

    uint64_t m_Consumed = 0;
    ArchiveStorageReader* m_Reader = nullptr;
    uint64_t m_HeaderBytesNeeded = 0;
    // Read by GetProgress on the caller's thread while the worker moves them.
    std::atomic<uint64_t> m_Next{0};
    std::atomic<uint64_t> m_Total{0};
    std::atomic<bool> m_HeaderRead{false};
    bool m_DirectoryAnnounced = false;
    FileAccessor* m_CopyOutput = nullptr;
    ArchiveWriter* m_Writer = nullptr;
    ArchiveVector<uint8_t> m_Buffer;
    uint32_t m_BlockSize = 0;
    Thread m_Worker;
    bool m_Threaded;
    bool m_WorkerStarted = false;
    std::atomic<bool> m_Failed{false};
};
