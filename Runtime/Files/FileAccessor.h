#pragma once

#include <cstdint>

#include "Runtime/Files/FileSystemEntry.h"

// Reads and writes the open file of the entry it holds. Every operation goes to the entry's
// file handler and answers false or 0 when there is none.
class FileAccessor
{
public:
    FileAccessor() = default;
    // Closes the file when the accessor was opened.
    virtual ~FileAccessor();
    FileAccessor(const FileAccessor&) = delete;
    FileAccessor& operator=(const FileAccessor&) = delete;

    // Copies the entry (never its open file) and opens it; a file this accessor still had open
    // is closed first. A successful open may bind the entry to another handler.
    [[nodiscard]] bool Open(const FileSystemEntry& entry, FileMode mode);
    [[nodiscard]] bool Open(const char* path, FileMode mode);
    [[nodiscard]] bool Read(uint64_t size, void* buffer, uint64_t* bytesRead);
    [[nodiscard]] bool ReadAt(uint64_t position, uint64_t size, void* buffer, uint64_t* bytesRead);
    [[nodiscard]] bool Write(uint64_t size, const void* data, uint64_t* bytesWritten);
    [[nodiscard]] bool WriteAt(uint64_t position, uint64_t size, const void* data, uint64_t* bytesWritten);
    [[nodiscard]] bool Seek(int64_t offset, int32_t origin);
    uint64_t GetPosition();
    [[nodiscard]] bool SetLength(uint64_t length);
    uint64_t GetSize();
    // The file handler's LendPieces: false when the file's bytes cannot be lent.
    [[nodiscard]] bool LendPieces(uint64_t position, uint64_t size, BytePieceVisitor visitor, void* user);
    // True when the accessor was never opened.
    bool Close();

    FileSystemEntry& GetEntry() { return m_Entry; }

    // FileSystemEntry::Lock hands over its locked open file; the open mark stays clear, so
    // the accessor never closes it.
    void TakeLockedEntry(const FileSystemEntry& locked);

private:
    FileSystemEntry m_Entry;
    bool m_Opened = false;
};
