#pragma once

#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Files/AsyncReadManager.h"
#include "Runtime/Files/File.h"
#include "Runtime/Serialize/CacheReaderBase.h"

// Serves equal blocks of a file through two cache slots; locking a block reads the next one ahead.
// Reads go to the asynchronous read manager when it runs, so the read-ahead overlaps the caller's work;
// without it they complete before returning.
class FileCacherRead : public CacheReaderBase
{
public:
    // Block size used for serialized files.
    static constexpr size_t kSerializedFileCacheSize = 7168;

    FileCacherRead(const char* path, size_t cacheSize);
    ~FileCacherRead() override;
    FileCacherRead(const FileCacherRead&) = delete;
    FileCacherRead& operator=(const FileCacherRead&) = delete;

    void DirectRead(void* destination, size_t position, size_t size) override;
    void LockCacheBlock(int block, uint8_t** start, uint8_t** end) override;
    void UnlockCacheBlock(int block) override;
    size_t GetCacheSize() const override { return m_CacheSize; }
    const char* GetPathName() const override { return m_Path.c_str(); }
    size_t GetFileLength() const override { return m_FileSize; }

private:
    struct ReadRequest
    {
        AsyncReadCommand command;
        bool submitted = false; // handed to the read manager and not yet finished
    };

    struct CacheSlot
    {
        uint8_t* buffer = nullptr;
        int block = -1;
        size_t readSize = 0;
        bool locked = false;
        ReadRequest request;
    };

    void StartRead(ReadRequest& request, void* destination, size_t position, size_t size);
    // Waits for a read started by StartRead; a read that did not complete leaves zeros, not stale bytes.
    static void FinishRead(ReadRequest& request, void* destination, size_t size);
    void StartBlockRead(CacheSlot& slot, int block);
    static bool IsPending(const CacheSlot& slot) { return slot.request.command.GetStatus() == kAsyncReadPending; }
    // Reads the range synchronously, zero-filling whatever the file could not supply.
    void ReadRange(void* destination, size_t position, size_t size);

    EngineString m_Path;
    size_t m_CacheSize;
    size_t m_FileSize = 0;
    File m_File;
    CacheSlot m_Slots[2];
    ReadRequest m_DirectRequest;
};
