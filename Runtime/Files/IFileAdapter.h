#pragma once

#include "Runtime/Core/Memory/MemLabel.h"
#include "Runtime/Files/FileSystemHandler.h"
#include "Runtime/Files/IFileForwarding.h"

class IFile;

// Lets a FileAccessor read and write a ready-made IFile. The adapter serves one open: closing
// it ends the adapter (and the file, when owned).
class IFileAdapter final : public IFileForwarding<FileAccessorHandler>
{
public:
    IFileAdapter(MemLabelIdentifier label, IFile* file, bool ownsFile);

    bool Open(FileSystemEntry& entry, FileMode mode) override;
    // Destroys the adapter; the entry's open file and file handler are cleared.
    bool Close(FileSystemEntry& entry) override;
    uint64_t GetSize(FileSystemEntry& entry) override;

private:
    IFile* m_File;
    MemLabelIdentifier m_Label; // of the adapter and, when owned, of the file
    bool m_OwnsFile;
};

// An entry with an empty path and no handler whose file handler is a new adapter over the
// file. Such an entry serves one FileAccessor open; the adapter is gone after its close.
FileSystemEntry CreateAdapterEntry(MemLabelIdentifier label, IFile* file, bool ownsFile);
