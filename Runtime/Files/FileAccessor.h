#pragma once

#include <cstdint>

#include "Runtime/Files/FileSystemHandler.h"

class FileSystemEntry;

// An open file of an entry. The entry is borrowed and must outlive the open file.
class FileAccessor
{
public:
    FileAccessor() = default;
    ~FileAccessor();
    FileAccessor(const FileAccessor&) = delete;
    FileAccessor& operator=(const FileAccessor&) = delete;

    // Closes whatever was open first.
    [[nodiscard]] bool Open(FileSystemEntry& entry, FilePermission mode, uint32_t flags);
    [[nodiscard]] bool Read(uint64_t size, void* buffer, uint64_t* bytesRead);
    [[nodiscard]] bool ReadAt(uint64_t position, uint64_t size, void* buffer, uint64_t* bytesRead);
    [[nodiscard]] bool Write(uint64_t size, const void* buffer, uint64_t* bytesWritten);
    // True also when nothing was open.
    [[nodiscard]] bool Close();

    bool IsOpen() const { return m_Entry != nullptr; }

private:
    FileSystemEntry* m_Entry = nullptr;
};
