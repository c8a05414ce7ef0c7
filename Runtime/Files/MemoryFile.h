#pragma once

#include "Runtime/Core/Memory/MemLabel.h"
#include "Runtime/Files/FileSystemHandler.h"
#include "Runtime/Files/IFile.h"

class FileSystemEntry;
class MemoryFileData;

// An open in-memory file: a position over a store it holds one reference on. Used by one
// thread; the store guards itself, so several files over one store may be on different threads.
class MemoryFile final : public IFile
{
public:
    // Without data the file makes a store of its own (fixed 8 KB blocks).
    MemoryFile(MemLabelIdentifier label, MemoryFileData* data, FileMode mode);
    ~MemoryFile() override;

    bool IsOpen() override;
    // Releases the store; always true.
    bool Close() override;
    // Refused in the write and append modes; a position at or past the end reads nothing.
    bool ReadAt(uint64_t position, uint64_t size, void* buffer, uint64_t* bytesRead) override;
    bool Read(uint64_t size, void* buffer, uint64_t* bytesRead) override;
    // Refused in the read mode.
    bool WriteAt(uint64_t position, uint64_t size, const void* data, uint64_t* bytesWritten) override;
    bool Write(uint64_t size, const void* data, uint64_t* bytesWritten) override;
    // From the end the offset is subtracted from the size; a target past the end fails.
    bool Seek(int64_t offset, int32_t origin) override;
    uint64_t GetPosition() override;
    bool SetLength(uint64_t length) override;
    uint64_t GetSize() override;
    // Refused in the write and append modes, like reads.
    bool LendPieces(uint64_t position, uint64_t size, BytePieceVisitor visitor, void* user) override;

private:
    MemoryFileData* m_Data;
    FileMode m_Mode;
    uint64_t m_Position = 0;
};

// An entry that reads and writes the caller's bytes in place through a FileAccessor (one
// open), without any file system; with takeOwnership the bytes are freed with `label` at the
// end.
FileSystemEntry CreateMemoryFileEntry(MemLabelIdentifier label, FileMode mode, void* bytes, uint64_t length,
                                      bool takeOwnership);
