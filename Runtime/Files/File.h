#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Files/FileSystemHandler.h"

class FileAccessor;
class FileSystemEntry;

// An open file for engine code that reads or writes whole files in a few calls.
class File
{
public:
    // Open flag: retry a failed open up to 4 more times, 0.2 seconds apart.
    static constexpr uint32_t kRetryOnOpenFail = 1u << 2;

    File() = default;
    ~File();
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    // Makes the path absolute and opens it; closes whatever was open first.
    [[nodiscard]] bool Open(const EngineString& path, FilePermission mode, uint32_t flags);
    // Both return the number of bytes read and leave the position after them.
    uint64_t Read(void* buffer, uint64_t size);
    uint64_t ReadAt(uint64_t position, void* buffer, uint64_t size);
    // True when every byte was written.
    [[nodiscard]] bool Write(const void* buffer, uint64_t size);
    uint64_t GetFileLength() const;
    // Never blocks; unlocking closes the underlying file.
    [[nodiscard]] bool Lock(FileLockMode mode);
    bool IsOpen() const { return m_Entry != nullptr && m_Accessor != nullptr; }
    // False, after an error naming the path, when the open file failed to close.
    bool Close();

    // Bytes read or written so far.
    uint64_t GetPosition() const { return m_Position; }

private:
    FileSystemEntry* m_Entry = nullptr; // owned
    FileAccessor* m_Accessor = nullptr; // owned
    uint64_t m_Position = 0;
    EngineString m_Path; // for messages
};
