#pragma once

#include "Runtime/Files/FileSystemHandler.h"

// Makes the data assets of the application's asset catalogue readable as files under a prefix
// ("res:"): "res:icons/a" names the asset "icons/a". On Linux the catalogue is the
// "Resources" folder of the bundle. Read-only, without folders; an asset name with a ".."
// component is refused, so no path leaves the catalogue. Holds no state besides its prefix
// and folder, so any thread may use it; an open asset belongs to its entry's thread.
class AssetCatalogFileSystemHandler final : public FileSystemHandler
{
public:
    // The catalogue is the bundle's "Resources" folder.
    explicit AssetCatalogFileSystemHandler(const char* prefix);
    AssetCatalogFileSystemHandler(const char* prefix, const char* catalogFolder);

    // Mode 0 only.
    bool Open(FileSystemEntry& entry, FileMode mode) override;
    bool ReadAt(FileSystemEntry& entry, uint64_t position, uint64_t size, void* buffer, uint64_t* bytesRead) override;
    bool Read(FileSystemEntry& entry, uint64_t size, void* buffer, uint64_t* bytesRead) override;
    bool WriteAt(FileSystemEntry& entry, uint64_t position, uint64_t size, const void* data,
                 uint64_t* bytesWritten) override;
    bool Write(FileSystemEntry& entry, uint64_t size, const void* data, uint64_t* bytesWritten) override;
    // False without an open asset.
    bool Close(FileSystemEntry& entry) override;
    // From the end the offset is subtracted from the length; an unknown origin puts the
    // position at 0.
    bool Seek(FileSystemEntry& entry, int64_t offset, int32_t origin) override;
    uint64_t GetPosition(FileSystemEntry& entry) override;
    bool SetLength(FileSystemEntry& entry, uint64_t length) override;
    uint64_t GetSize(FileSystemEntry& entry) override;

    bool CanHandle(const char* path) override;
    EngineString ToAbsolute(const char* path) override;
    bool IsAbsolute(const char* path) override;
    void AttachEntry(FileSystemEntry& entry) override;
    void DetachEntry(FileSystemEntry& entry) override;
    const char* GetName() const override;
    bool IsDirectory(FileSystemEntry& entry) override;
    bool CreateAsDirectory(FileSystemEntry& entry) override;
    bool Delete(FileSystemEntry& entry, bool recursive) override;
    // Nothing is locked; always true.
    bool Lock(FileSystemEntry& entry, FileLockMode mode) override;
    bool Enumerate(FileSystemEntry& entry, FileEntryInfoArray& results, bool recursive, uint32_t filter) override;
    bool Exists(FileSystemEntry& entry) override;

private:
    // The asset's file; false for a refused name.
    bool GetAssetPath(const char* path, EngineString& assetPath) const;
    // The open descriptor and length of the asset; false when there is none.
    bool LookUp(const char* path, int& descriptor, uint64_t& length) const;

    EngineString m_Prefix;
    EngineString m_CatalogFolder;
};
