#pragma once

#include <cstdint>

#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Core/Threads/ThreadSharedObject.h"
#include "Runtime/Files/BytePieces.h"

// The bytes of an in-memory file, shared by reference count between the file's node and its
// open files. Stores report no errors: counts of 0, null views and null clones are the signs.
class MemoryFileData : public ThreadSharedObject
{
public:
    // Gives one pointer to all the bytes (null when empty) and keeps the store locked until
    // Unlock, which frees the view when it was a copy.
    [[nodiscard]] virtual bool Lock(void** view) = 0;
    virtual void Unlock(void* view) = 0;
    virtual uint64_t Read(uint64_t position, uint64_t size, void* buffer) = 0;
    virtual uint64_t Write(uint64_t position, uint64_t size, const void* data) = 0;
    virtual void SetSize(uint64_t size) = 0;
    virtual uint64_t GetSize() = 0;
    // A new store of the same kind with a copy of the bytes (file label), or null.
    virtual MemoryFileData* Clone() = 0;
    // Calls `visitor` under the store's lock with the pieces that hold bytes [position, position + size)
    // and gives true; false, without calling it, when the range does not lie wholly in stored bytes.
    virtual bool LendPieces(uint64_t, uint64_t, BytePieceVisitor, void*) { return false; }

protected:
    explicit MemoryFileData(MemLabelIdentifier label) : ThreadSharedObject(label) {}
};

// The bytes in one growable buffer, or in place over a caller's buffer: a borrowed buffer is
// never grown, so writes past its capacity are cut short. Bytes a write or SetSize skips over
// read as zeros. Every operation takes the store's mutex.
class SingleBlockMemoryFileData final : public MemoryFileData
{
public:
    // With bytes and a length above 0 the store uses the bytes in place, and frees them with
    // `label` when it owns them; without bytes it reserves `length` bytes.
    SingleBlockMemoryFileData(MemLabelIdentifier label, void* bytes, uint64_t length, bool takeOwnership);
    ~SingleBlockMemoryFileData() override;

    bool Lock(void** view) override;
    void Unlock(void* view) override;
    uint64_t Read(uint64_t position, uint64_t size, void* buffer) override;
    uint64_t Write(uint64_t position, uint64_t size, const void* data) override;
    void SetSize(uint64_t size) override;
    uint64_t GetSize() override;
    MemoryFileData* Clone() override;
    bool LendPieces(uint64_t position, uint64_t size, BytePieceVisitor visitor, void* user) override;

private:
    // False when the memory cannot be had.
    bool Grow(uint64_t capacity);

    Mutex m_Mutex;
    uint8_t* m_Data = nullptr;
    uint64_t m_Size = 0;
    uint64_t m_Capacity = 0;
    bool m_Owned = true;
};
