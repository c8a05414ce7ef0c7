/*
 * Supplies one shared body for each file operation of handlers that keep an IFile in the entry's
 * open-file slot. The methods fetch the pointer through OpenIFileOf, test it for null and pass
 * their arguments on unchanged, so the template adds no state of its own. A derived class must
 * fill the slot when it opens an entry and clear it when it closes one.
 */
#pragma once

#include <cstdint>

#include "Runtime/Files/FileSystemEntry.h"
#include "Runtime/Files/FileSystemHandler.h"
#include "Runtime/Files/IFile.h"

// The file operations of a handler whose open files are IFile objects kept in the entry: each goes
// to that object, and fails (or answers 0) while the entry has none open.
template <class Base> class IFileForwarding : public Base
{
public:
    using Base::Base;

    bool ReadAt(FileSystemEntry& entry, uint64_t position, uint64_t size, void* buffer, uint64_t* bytesRead) override
    {
        IFile* file = OpenIFileOf(entry);
        // With no file open the && stops before the call, so buffer and bytesRead stay as the
        // caller left them.
        return file != nullptr && file->ReadAt(position, size, buffer, bytesRead);
    }
    bool Read(FileSystemEntry& entry, uint64_t size, void* buffer, uint64_t* bytesRead) override
    {
        IFile* file = OpenIFileOf(entry);
        return file != nullptr && file->Read(size, buffer, bytesRead);
    }
    bool WriteAt(FileSystemEntry& entry, uint64_t position, uint64_t size, const void* data,
                 uint64_t* bytesWritten) override
    {
        IFile* file = OpenIFileOf(entry);
        return file != nullptr && file->WriteAt(position, size, data, bytesWritten);
    }
    bool Write(FileSystemEntry& entry, uint64_t size, const void* data, uint64_t* bytesWritten) override
    {
        IFile* file = OpenIFileOf(entry);
        return file != nullptr && file->Write(size, data, bytesWritten);
    }
    bool Seek(FileSystemEntry& entry, int64_t offset, int32_t origin) override
    {
        IFile* file = OpenIFileOf(entry);
        return file != nullptr && file->Seek(offset, origin);
    }
    uint64_t GetPosition(FileSystemEntry& entry) override
    {
        IFile* file = OpenIFileOf(entry);
        // A result of 0 can mean the start of the file or that nothing is open.
        return file != nullptr ? file->GetPosition() : 0;
    }
    bool SetLength(FileSystemEntry& entry, uint64_t length) override
    {
        IFile* file = OpenIFileOf(entry);
        return file != nullptr && file->SetLength(length);
    }
    bool LendPieces(FileSystemEntry& entry, uint64_t position, uint64_t size, BytePieceVisitor visitor,
                    void* user) override
    {
        IFile* file = OpenIFileOf(entry);
        return file != nullptr && file->LendPieces(position, size, visitor, user);
    }

protected:
    // The cast is not checked at run time, so whatever a derived class stores in the slot must be
    // an IFile.
    static IFile* OpenIFileOf(const FileSystemEntry& entry) { return static_cast<IFile*>(entry.GetOpenFile()); }
};
