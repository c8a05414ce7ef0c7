#pragma once

#include <map>

#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Core/Containers/StlAllocator.h"
#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Files/FileSystemHandler.h"
#include "Runtime/Files/IFileForwarding.h"

class MemoryFileData;

// One file or folder of the in-memory handler.
struct MemoryFileNode
{
    enum State : int32_t
    {
        kOpenForReading = 1,
        kOpenForWriting = 2,
        kClosed = 8,
    };

    MemoryFileData* data = nullptr; // one reference; null for a folder
    DateTime lastModified = 0;
    int32_t state = kClosed;
    uint32_t flags = 0; // FileFlags
    // The data is shared with another node by a copy: the first open for writing takes a
    // private copy.
    bool shared = false;
    // The spelling of the path when it differs from the key.
    EngineString displayName;
};

// A tree of files and folders in memory under a path prefix ("mem:" for the front's). Keys
// are the paths after the prefix without leading and trailing "/", in lower case, so lookups
// ignore case and the prefix; the first spelling is kept for listings. A path with a ".."
// component is refused: it names nothing and nothing can be made there. One recursive mutex
// guards the nodes for the whole of each path operation; open files run outside it.
class MemoryFileSystem final : public IFileForwarding<FileSystemHandler>
{
public:
    explicit MemoryFileSystem(const char* prefix);
    ~MemoryFileSystem() override;

    bool Open(FileSystemEntry& entry, FileMode mode) override;
    bool Close(FileSystemEntry& entry) override;
    uint64_t GetSize(FileSystemEntry& entry) override;

    bool CanHandle(const char* path) override;
    EngineString ToAbsolute(const char* path) override;
    bool IsAbsolute(const char* path) override;
    void AttachEntry(FileSystemEntry& entry) override;
    void DetachEntry(FileSystemEntry& entry) override;
    const char* GetName() const override;
    bool GetParent(const char* path, EngineString& parent) override;
    const char* GetLastPathComponent(const char* path) override;
    bool IsDirectory(FileSystemEntry& entry) override;
    bool IsReadOnly(FileSystemEntry& entry) override;
    bool IsSymbolicLink(FileSystemEntry& entry) override;
    DateTime GetLastModified(FileSystemEntry& entry) override;
    bool IsLocked(FileSystemEntry& entry) override;
    bool SetFileFlags(FileSystemEntry& entry, uint32_t mask, uint32_t flags) override;
    bool CreateAsFile(FileSystemEntry& entry) override;
    bool CreateAsDirectory(FileSystemEntry& entry) override;
    bool Delete(FileSystemEntry& entry, bool recursive) override;
    bool DeleteRecursive(FileSystemEntry& entry) override;
    bool ResolveRealPath(FileSystemEntry& entry, FileSystemEntry& result) override;
    bool Lock(FileSystemEntry& entry, FileLockMode mode) override;
    // Shares the data; the bytes are copied only when one side is opened for writing.
    bool CopyFile(FileSystemEntry& source, FileSystemEntry& destination) override;
    bool Move(FileSystemEntry& source, FileSystemEntry& destination) override;
    bool ReservedC(FileSystemEntry& entry, bool flag) override;
    bool Enumerate(FileSystemEntry& entry, FileEntryInfoArray& results, bool recursive, uint32_t filter) override;
    bool Touch(FileSystemEntry& entry) override;
    bool Exists(FileSystemEntry& entry) override;

private:
    using NodeMap = std::map<EngineString, MemoryFileNode, std::less<>,
                             stl_allocator<std::pair<const EngineString, MemoryFileNode>, kMemFile>>;

    // The spelling after the prefix and the separators; false for a refused path.
    bool GetSpelling(const char* path, EngineString& spelling) const;
    // Null when there is none or the path is refused.
    MemoryFileNode* FindNode(const char* path);
    // Finds or creates; null for a refused path.
    MemoryFileNode* CreateNode(const char* path, bool folder);
    NodeMap::iterator CreateNodeForSpelling(const EngineString& spelling, bool folder);
    static void ReleaseData(MemoryFileNode& node);

    NodeMap m_Nodes;
    Mutex m_Mutex;
    EngineString m_Prefix; // without a trailing "/"
};
