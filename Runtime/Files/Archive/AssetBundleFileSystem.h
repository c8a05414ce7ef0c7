#pragma once

#include <atomic>

#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Files/FileSystemHandler.h"

class ArchiveFileSystem;
class ArchiveStorageReader;

// The handler of "archive:/": publishes the archives of loaded asset bundles. It serves no file itself;
// attaching an entry hands it to an inner archive handler with the same prefix, which serves every later
// operation on it. Mounted in the file-system front only while it has archives.
class AssetBundleFileSystem final : public FileSystemHandler
{
public:
    explicit AssetBundleFileSystem(const char* prefix);
    ~AssetBundleFileSystem() override;

    // The reader is initialised, named and owned by the caller, and must stay alive until removed.
    bool AddArchive(ArchiveStorageReader* reader);
    void RemoveArchive(ArchiveStorageReader* reader);
    bool IsRegistered() const { return m_Registered; }

    bool Open(FileSystemEntry&, FileMode) override { return false; }
    bool ReadAt(FileSystemEntry&, uint64_t, uint64_t, void*, uint64_t*) override { return false; }
    bool Read(FileSystemEntry&, uint64_t, void*, uint64_t*) override { return false; }
    bool WriteAt(FileSystemEntry&, uint64_t, uint64_t, const void*, uint64_t*) override { return false; }
    bool Write(FileSystemEntry&, uint64_t, const void*, uint64_t*) override { return false; }
    bool Close(FileSystemEntry&) override { return false; }
    bool Seek(FileSystemEntry&, int64_t, int32_t) override { return false; }
    uint64_t GetPosition(FileSystemEntry&) override { return 0; }
    bool SetLength(FileSystemEntry&, uint64_t) override { return false; }
    uint64_t GetSize(FileSystemEntry&) override { return 0; }

    bool CanHandle(const char* path) override { return IsAbsolute(path); }
    EngineString ToAbsolute(const char* path) override;
    bool IsAbsolute(const char* path) override;
    void AttachEntry(FileSystemEntry& entry) override;
    void DetachEntry(FileSystemEntry&) override {}
    const char* GetName() const override { return "ArchiveRedirect"; }
    bool IsDirectory(FileSystemEntry&) override { return false; }
    bool CreateAsDirectory(FileSystemEntry&) override { return false; }
    bool Delete(FileSystemEntry&, bool) override { return false; }
    bool Enumerate(FileSystemEntry&, FileEntryInfoArray&, bool, uint32_t) override { return false; }
    bool Exists(FileSystemEntry&) override { return false; }
    bool Move(FileSystemEntry& source, FileSystemEntry& destination) override;
    bool ReservedC(FileSystemEntry& entry, bool flag) override;
    void* ReservedD(FileSystemEntry& entry) override;

private:
    EngineString m_Prefix;
    std::atomic<ArchiveFileSystem*> m_Inner{nullptr}; // owned; kept once made, so attaching reads it unlocked
    bool m_Registered = false;
    // Orders adding and removing archives, and so the registered flag and the inner handler.
    Mutex m_Mutex;
};

// The one instance, made on first use with the prefix "archive:/" and destroyed by engine clean-up.
AssetBundleFileSystem* GetAssetBundleFileSystem();
