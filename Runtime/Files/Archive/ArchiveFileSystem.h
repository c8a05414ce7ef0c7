#pragma once

#include <map>

#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Files/Archive/ArchiveFormat.h"
#include "Runtime/Files/FileSystemHandler.h"
#include "Runtime/Files/IFile.h"
#include "Runtime/Files/IFileForwarding.h"

class ArchiveStorageReader;

// Makes the nodes of mounted archives readable under a path prefix. Read-only.
class ArchiveFileSystem final : public IFileForwarding<FileSystemHandler>
{
public:
    explicit ArchiveFileSystem(const char* prefix);
    // Releases the readers this handler mounted itself.
    ~ArchiveFileSystem() override;

    // Opens the archive file and publishes its nodes under the mount name. False when the
    // archive cannot be read or the path is mounted already.
    [[nodiscard]] bool MountArchive(const char* archivePath, const char* mountName);
    // Publishes a reader that another owner initialised; no reference is taken.
    bool AddArchive(ArchiveStorageReader* reader);
    bool RemoveArchive(ArchiveStorageReader* reader);
    bool HasArchives();

    bool Open(FileSystemEntry& entry, FileMode mode) override;
    bool Close(FileSystemEntry& entry) override;
    bool SetLength(FileSystemEntry& entry, uint64_t length) override;
    uint64_t GetSize(FileSystemEntry& entry) override;

    bool CanHandle(const char* path) override;
    EngineString ToAbsolute(const char* path) override;
    bool IsAbsolute(const char* path) override;
    void AttachEntry(FileSystemEntry& entry) override;
    void DetachEntry(FileSystemEntry& entry) override;
    const char* GetName() const override { return "Archive"; }
    bool GetParent(const char* path, EngineString& parent) override;
    const char* GetLastPathComponent(const char* path) override { return path; }
    bool IsDirectory(FileSystemEntry& entry) override;
    bool IsReadOnly(FileSystemEntry&) override { return false; }
    bool IsSymbolicLink(FileSystemEntry&) override { return false; }
    DateTime GetLastModified(FileSystemEntry&) override { return 0; }
    bool IsLocked(FileSystemEntry&) override { return false; }
    bool ReservedA(FileSystemEntry&, uint32_t) override { return false; }
    bool SetFileFlags(FileSystemEntry&, uint32_t, uint32_t) override { return false; }
    bool CreateAsFile(FileSystemEntry&) override { return false; }
    bool CreateAsDirectory(FileSystemEntry&) override { return false; }
    bool Delete(FileSystemEntry&, bool) override { return false; }
    bool DeleteRecursive(FileSystemEntry&) override { return false; }
    bool ResolveRealPath(FileSystemEntry&, FileSystemEntry&) override { return false; }
    bool Lock(FileSystemEntry&, FileLockMode) override { return false; }
    bool CopyFile(FileSystemEntry&, FileSystemEntry&) override { return false; }
    bool Move(FileSystemEntry& source, FileSystemEntry& destination) override;
    FileReservedInfo ReservedB(FileSystemEntry&) override { return {}; }
    bool ReservedC(FileSystemEntry&, bool) override { return false; }
    bool Enumerate(FileSystemEntry& entry, FileEntryInfoArray& results, bool recursive, uint32_t filter) override;
    bool Touch(FileSystemEntry&) override { return false; }
    bool Exists(FileSystemEntry& entry) override;
    void* ReservedD(FileSystemEntry& entry) override;

private:
    struct NodeRef
    {
        ArchiveStorageReader* reader;
        const ArchiveNode* node;
    };

    // The request path without the prefix and one leading '/'.
    const char* MakeRelative(const char* path) const;
    void Publish(ArchiveStorageReader* reader);
    // Under m_Lock.
    const NodeRef* FindNode(const char* path) const;

    EngineString m_Prefix;
    ArchiveVector<ArchiveStorageReader*> m_Readers;
    std::map<EngineString, ArchiveStorageReader*> m_MountedFiles;
    std::map<EngineString, NodeRef> m_Nodes; // byte-wise ascending
    Mutex m_Lock;
};

// An open node of a mounted archive; keeps its reader alive and the archive file open.
class ArchiveReadFile final : public IFile
{
public:
    ArchiveReadFile(ArchiveStorageReader* reader, const ArchiveNode& node);
    ~ArchiveReadFile() override;

    bool IsOpen() override { return m_Reader != nullptr; }
    bool Close() override;
    bool ReadAt(uint64_t position, uint64_t size, void* buffer, uint64_t* bytesRead) override;
    bool Read(uint64_t size, void* buffer, uint64_t* bytesRead) override;
    bool WriteAt(uint64_t, uint64_t, const void*, uint64_t*) override { return false; }
    bool Write(uint64_t, const void*, uint64_t*) override { return false; }
    bool Seek(int64_t offset, int32_t origin) override;
    uint64_t GetPosition() override { return m_Position; }
    bool SetLength(uint64_t) override { return false; }
    uint64_t GetSize() override { return m_Node.size; }

private:
    ArchiveStorageReader* m_Reader;
    ArchiveNode m_Node;
    uint64_t m_Position = 0;
};
