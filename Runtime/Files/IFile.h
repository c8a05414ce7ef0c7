#pragma once

#include <cstdint>

#include "Runtime/Files/BytePieces.h"

// An open file kept by a handler as an object of its own (memory files, archive files).
class IFile
{
public:
    IFile() = default;
    IFile(const IFile&) = delete;
    IFile& operator=(const IFile&) = delete;
    virtual ~IFile() = default;

    virtual bool IsOpen() = 0;
    virtual bool Close() = 0;
    // `bytesRead` may be null.
    [[nodiscard]] virtual bool ReadAt(uint64_t position, uint64_t size, void* buffer, uint64_t* bytesRead) = 0;
    [[nodiscard]] virtual bool Read(uint64_t size, void* buffer, uint64_t* bytesRead) = 0;
    [[nodiscard]] virtual bool WriteAt(uint64_t position, uint64_t size, const void* data, uint64_t* bytesWritten) = 0;
    [[nodiscard]] virtual bool Write(uint64_t size, const void* data, uint64_t* bytesWritten) = 0;
    [[nodiscard]] virtual bool Seek(int64_t offset, int32_t origin) = 0;
    virtual uint64_t GetPosition() = 0;
    [[nodiscard]] virtual bool SetLength(uint64_t length) = 0;
    virtual uint64_t GetSize() = 0;
    virtual bool ReservedQuery() { return true; }
    // Calls `visitor` with the pieces of memory that hold bytes [position, position + size) and gives
    // true, for a file whose bytes lie in memory; false, without calling it, when it cannot lend them
    // all (the caller then reads). Moves no file position, so it may run beside reads of the file on
    // other threads.
    virtual bool LendPieces(uint64_t, uint64_t, BytePieceVisitor, void*) { return false; }
};
