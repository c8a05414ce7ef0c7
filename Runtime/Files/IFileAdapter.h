#pragma once

#include "Runtime/Core/Memory/MemLabel.h"
#include "Runtime/Files/FileSystemHandler.h"

class IFile;

// Lets a FileAccessor read and write a ready-made IFile. The adapter serves one open: closing
// it ends the adapter (and the file, when owned).
class IFileAdapter final : public FileAccessorHandler
{
public:
    IFileAdapter(MemLabelIdentifier label, IFile* file, bool ownsFile);

    bool Open(FileSystemEntry& entry, FileMode mode) override;
    bool ReadAt(FileSystemEntry& entry, uint64_t position, uint64_t size, void* buffer, uint64_t* bytesRead) override;
    bool Read(FileSystemEntry& entry, uint64_t size, void* buffer, uint64_t* bytesRead) override;
    bool WriteAt(FileSystemEntry& entry, uint64_t position, uint64_t size, const void* data,
                 uint64_t* bytesWritten) override;
    bool Write(FileSystemEntry& entry, uint64_t size, const void* data, uint64_t* bytesWritten) override;
    // Destroys the adapter; the entry's open file and file handler are cleared.
    bool Close(FileSystemEntry& entry) override;
    bool Seek(FileSystemEntry& entry, int64_t offset, int32_t origin) override;
    uint64_t GetPosition(FileSystemEntry& entry) override;
    bool SetLength(FileSystemEntry& entry, uint64_t length) override;
    uint64_t GetSize(FileSystemEntry& entry) override;

private:
    IFile* m_File;
    MemLabelIdentifier m_Label; // of the adapter and, when owned, of the file
    bool m_OwnsFile;
};

// An entry with an empty path and no handler whose file handler is a new adapter over the
// file. Such an entry serves one FileAccessor open; the adapter is gone after its close.
FileSystemEntry CreateAdapterEntry(MemLabelIdentifier label, IFile* file, bool ownsFile);
