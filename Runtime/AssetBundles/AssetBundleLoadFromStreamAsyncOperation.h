#pragma once

#include <atomic>
#include <cstdint>

#include "Runtime/AssetBundles/AssetBundleLoadFromAsyncOperation.h"
#include "Runtime/Files/Archive/ArchiveStorageConverter.h"
#include "Runtime/Files/FileSystemEntry.h"

// Loads a bundle whose archive arrives in pieces (a web download): the pieces go to a converter,
// which writes the archive to a folder chosen once the header is known — a temporary folder that is
// moved into the download cache when caching was asked for and there is room, else a folder of the
// memory file system. The finished archive is then opened and loaded as any other bundle.
// Feeding and finishing run on one thread; with threaded conversion the listener callbacks run on
// the converter's worker.
class AssetBundleLoadFromStreamAsyncOperation final : public AssetBundleLoadFromAsyncOperation,
                                                      public IArchiveStorageConverterListener
{
public:
    static constexpr uint32_t kOutputBlockSize = 131072;
    static constexpr int kTemporaryFolderAttempts = 100;

    // `cacheFolderName` empty: no caching.
    AssetBundleLoadFromStreamAsyncOperation(MemLabelIdentifier label, const char* bundlePath,
                                            const char* cacheFolderName, uint32_t expectedCrc, bool threaded);

    // False once a result is set or the archive is opened; else the bytes are queued.
    [[nodiscard]] bool FeedStream(const void* data, uint64_t length);
    // Ends the stream: converts the rest, checks the CRC, commits the cache entry, opens the archive.
    [[nodiscard]] bool FinishStream();

    float GetProgress() const override;
    void SetPriority(int32_t priority) override;

    // The size the archive header announces; 0 before it is read.
    uint64_t GetExpectedSize() const;
    const EngineString& GetCacheFolderName() const { return m_CacheFolderName; }
    bool IsCached() const { return m_Cached != 0 && !m_CacheFolderName.empty(); }

    bool OnHeaderRead(ArchiveStorageConverter& converter, ArchiveStorageReader& reader) override;
    bool OnDirectoryRead(ArchiveStorageConverter& converter, ArchiveStorageReader& reader) override;

protected:
    ~AssetBundleLoadFromStreamAsyncOperation() override;

private:
    [[nodiscard]] bool PrepareCacheOutput(ArchiveStorageConverter& converter);
    [[nodiscard]] bool PrepareMemoryOutput(ArchiveStorageReader& reader);
    [[nodiscard]] bool FinishConversion();
    [[nodiscard]] bool CommitToCache();
    void Unlock();

    ArchiveStorageConverter* m_Converter = nullptr;
    // The priority may be set from the main thread while the feeding thread makes or ends the converter.
    Mutex m_ConverterMutex;
    std::atomic<float> m_ConversionProgress{0.0f};
    FileSystemEntry m_LockFile;
    bool m_LockHeld = false;
    EngineString m_CacheFolderName;
    EngineString m_TemporaryFolder; // a cache destination not yet moved into place
    uint8_t m_ThreadedConversion;
    std::atomic<uint64_t> m_ExpectedSize{0};
};

// Loads a bundle from bytes in memory through the stream path, without caching: the finished
// operation (one reference, the caller's) tells whether the bundle loaded.
AssetBundleLoadFromStreamAsyncOperation* LoadAssetBundleFromMemory(const void* data, uint64_t size, uint32_t crc);
