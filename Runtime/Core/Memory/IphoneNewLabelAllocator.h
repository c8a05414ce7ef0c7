#pragma once

#include "Runtime/Core/Memory/BaseAllocator.h"
#include "Runtime/Core/Memory/BlockRecords.h"

// The system heap behind operator new and delete (label 8). It keeps no statistics; it
// records the addresses of its live blocks so that its ownership test never asks the
// system about a pointer the system may not have handed out.
class IphoneNewLabelAllocator : public BaseAllocator
{
public:
    explicit IphoneNewLabelAllocator(const char* name);

    void* Allocate(size_t size, int align) override;
    // Always moves the block; a failed reallocation returns null and keeps the old block.
    void* Reallocate(void* p, size_t size, int align) override;
    void Deallocate(void* p) override;
    bool TryDeallocate(void* p) override;
    bool Contains(const void* p) const override;
    // The system's usable size, which can exceed the requested size; 0 for a block that
    // is not this allocator's.
    size_t GetPtrSize(const void* p) const override;

private:
    // Records the system's block; a block that cannot be recorded is given back and null returned.
    void* Adopt(void* block);

    BlockRecords m_Blocks;
};
