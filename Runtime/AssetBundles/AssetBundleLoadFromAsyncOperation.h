#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Loading/PreloadManagerOperation.h"

class ArchiveStorageReader;
class AssetBundle;

// Turns an opened archive into a loaded AssetBundle: mounts its serialized files under
// "archive:/", refuses bundles that do not fit this build and registers the bundle. Created with
// two references, both its creator's. The result code and its message are set once: the first
// failure wins, whichever thread reports it.
class AssetBundleLoadFromAsyncOperation : public PreloadManagerOperation
{
public:
    enum Result : int32_t
    {
        kResultNone = 0,
        kResultCancelled = 1,
        kResultInvalidCrc = 2,
        kResultCacheFailed = 3,
        kResultNotAnAssetBundle = 4,
        kResultNoSerializedData = 5,
        kResultIncompatible = 6,
        kResultAlreadyLoaded = 7,
        kResultReadFailed = 8,
        kResultDecompressFailed = 9,
    };

    // Pieces in which the CRC check reads the uncompressed data.
    static constexpr uint64_t kCrcPieceSize = 32768;

    AssetBundleLoadFromAsyncOperation(MemLabelIdentifier label, const char* bundlePath);

    bool IsDone() const override;
    void Perform() override {}
    void FinishOnMainThread() override;

    // The first call with a code other than 0 wins; a null message stands for the code's own.
    void SetResult(int32_t code, const char* message = nullptr);
    int32_t GetResult() const { return m_Result.load(std::memory_order_acquire); }
    EngineString GetResultMessage() const;
    // Logs the message as an error for every code but 0 and 1.
    void ReportResult();

    // Main thread: LoadArchive, the report of a failure, then one Release.
    void LoadSynchronously();
    // 0 opened (and the CRC, when expected, matches), -1 unreadable or CRC mismatch, 1 without
    // directory or with streamed compressed blocks. The reader stays with the operation on success.
    int OpenArchive(const char* path, uint64_t offset);
    // Main thread: mounts and creates the bundle; false on failure (the result says why).
    bool LoadArchive();

    // The created bundle's instance ID; 0 until success.
    int32_t GetAssetBundleInstanceID() const { return m_Bundle.load(std::memory_order_acquire); }
    AssetBundle* GetAssetBundle() const;
    const EngineString& GetBundlePath() const { return m_BundlePath; }
    uint32_t GetExpectedCrc() const { return m_ExpectedCrc; }
    void SetExpectedCrc(uint32_t crc) { m_ExpectedCrc = crc; }
    bool GetCompatibilityChecks() const { return m_CompatibilityChecks != 0; }
    void SetCompatibilityChecks(bool enabled) { m_CompatibilityChecks = enabled ? 1 : 0; }
    const EngineString& GetOutputPath() const { return m_OutputPath; }
    // Where the archive lives; owned by the operation until the bundle takes it. `cached` marks an
    // entry of the download cache, otherwise a folder of the memory file system (or empty).
    void SetOutputPath(const char* path, bool cached);
    bool HasArchiveReader() const { return m_ArchiveReader != nullptr; }

    // The code's own message, with `bundlePath` in place of '%s'.
    static EngineString GetDefaultResultMessage(int32_t code, const char* bundlePath);

protected:
    ~AssetBundleLoadFromAsyncOperation() override;

    void DiscardArchiveReader();
    [[nodiscard]] bool VerifyCrc(ArchiveStorageReader& reader);
    void ReleaseOutput();

    EngineString m_OutputPath;
    uint8_t m_Cached = 0;
    ArchiveStorageReader* m_ArchiveReader = nullptr;
    std::atomic<int32_t> m_Bundle{0};
    uint32_t m_ExpectedCrc = 0;
    std::atomic<int32_t> m_Result{kResultNone};
    EngineString m_ResultMessage;
    mutable Mutex m_Mutex;
    EngineString m_BundlePath;
    uint8_t m_CompatibilityChecks = 1;

private:
    [[nodiscard]] bool CheckCompatibility(const std::string& path, EngineString& message) const;
    [[nodiscard]] bool CreateAssetBundleObject(const EngineString& firstPath);
    void UnmountSerializedFiles(const std::vector<std::string>& paths);
};

// Takes a bundle out of the running player: forgets it in the manager, unloads (and with
// `destroyLoadedObjects` destroys) the objects read from its files, closes and unmounts the archive
// and releases where its bytes came from (the cache entry, or the memory file system's folder).
void UnloadAssetBundleFiles(AssetBundle& bundle, bool destroyLoadedObjects);
// UnloadAssetBundleFiles, then the bundle object itself is destroyed.
void UnloadAssetBundle(AssetBundle& bundle, bool destroyLoadedObjects);
// Every bundle still holding its archive is unloaded with its objects. The engine's shutdown calls it
// before its object sweep: that frees bundle objects as any other, and a bundle object does not
// release its archive, so a bundle left loaded would take its reader and backing file with it.
void UnloadAllAssetBundles();

// The natives' and the tests' way to a bundle from a file: a finished operation (one reference, the
// caller's) whose result tells whether the bundle loaded.
AssetBundleLoadFromAsyncOperation* LoadAssetBundleFromFile(const char* path, uint64_t offset, uint32_t crc);
