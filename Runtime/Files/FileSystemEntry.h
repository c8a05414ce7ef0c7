#pragma once

#include <cstdint>

#include "Runtime/Files/FileSystemHandler.h"

class FileAccessor;

// A path bound to the handler that serves it, with the open file of the handler that serves
// the file and the reason of the last failed operation. A plain value: every copy attaches
// itself to the handler, but the open file is never copied. Making one allocates nothing.
class FileSystemEntry
{
public:
    // Empty path, no handler, no open file.
    FileSystemEntry();
    explicit FileSystemEntry(const char* path);
    FileSystemEntry(const FileSystemEntry& other);
    FileSystemEntry& operator=(const FileSystemEntry& other);
    ~FileSystemEntry();

    // Re-points the entry at another path ("\" read as "/", cut to 1039 characters) and binds
    // it to the handler the front finds for it.
    void SetPath(const char* path);
    const char* GetPath() const { return m_Path; }
    // Stores the path as given (cut to 1039 characters) without converting or binding it.
    void SetPathUnconverted(const char* path) { CopyFileSystemPath(m_Path, path); }

    // Null for an entry without a path.
    FileSystemHandler* GetHandler() const { return m_Handler; }
    // The handler that serves the open file: the handler, or an adapter over an IFile.
    FileAccessorHandler* GetFileHandler() const { return m_FileHandler; }
    // Used by AttachEntry and by the adapter entries.
    void SetHandlers(FileSystemHandler* handler, FileAccessorHandler* fileHandler)
    {
        m_Handler = handler;
        m_FileHandler = fileHandler;
    }

    // The handler's open-file object; null when closed. Only the file handler uses it.
    void* GetOpenFile() const { return m_OpenFile; }
    void SetOpenFile(void* openFile) { m_OpenFile = openFile; }

    FileSystemError GetError() const { return m_Error; }
    void SetError(FileSystemError error) { m_Error = error; }

    // Each asks the handler; false or 0 without one.
    bool Exists();
    bool IsDir();
    bool IsDirectoryCreated();
    uint64_t GetFileLength();
    bool IsLocked();
    // On success with an accessor, the accessor's entry becomes a copy of this one holding the
    // same open file; the accessor does not close it, Lock with kFileLockUnlock here does.
    [[nodiscard]] bool Lock(FileLockMode mode, FileAccessor* accessor = nullptr);
    [[nodiscard]] bool SetFileFlags(uint32_t mask, uint32_t flags);
    [[nodiscard]] bool CreateAsFile();
    [[nodiscard]] bool CreateAsDirectory();
    [[nodiscard]] bool Delete(bool recursive);

private:
    void CopyFrom(const FileSystemEntry& other);

    char m_Path[kFileSystemPathCapacity];
    FileSystemHandler* m_Handler = nullptr;
    FileAccessorHandler* m_FileHandler = nullptr;
    void* m_OpenFile = nullptr;
    FileSystemError m_Error = kFileSystemErrorNone;
};
