#include "Runtime/Core/Memory/IphoneNewLabelAllocator.h"

#include <malloc.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "Runtime/Core/Assert.h"

namespace
{
// malloc itself guarantees this much alignment.
constexpr int kMallocAlignment = 8;

void* SystemAllocate(size_t size, int align)
{
    if (align <= kMallocAlignment)
        return std::malloc(size);
    void* p = nullptr;
    return posix_memalign(&p, static_cast<size_t>(align), size) == 0 ? p : nullptr;
}
} // namespace

IphoneNewLabelAllocator::IphoneNewLabelAllocator(const char* name) : BaseAllocator(name) {}

void* IphoneNewLabelAllocator::Adopt(void* block)
{
    if (block != nullptr && !m_Blocks.Insert(block))
    {
        std::free(block);
        return nullptr;
    }
    return block;
}

void* IphoneNewLabelAllocator::Allocate(size_t size, int align)
{
    return Adopt(SystemAllocate(size, align));
}

void* IphoneNewLabelAllocator::Reallocate(void* p, size_t size, int align)
{
    if (p == nullptr)
        return Allocate(size, align);
    if (size == 0)
    {
        Deallocate(p);
        return nullptr;
    }
    VANTO_ASSERT(m_Blocks.Contains(p));

    // Always a new block: resizing in place would hand the old address back to the system
    // before the new one is recorded, and a failed record could then lose the contents.
    return ReallocateByMoving(p, malloc_usable_size(p), size, align);
}

void IphoneNewLabelAllocator::Deallocate(void* p)
{
    if (p == nullptr)
        return;
    m_Blocks.Remove(p);
    std::free(p);
}

bool IphoneNewLabelAllocator::TryDeallocate(void* p)
{
    // One look-up decides and releases, so a block is never freed twice by racing callers.
    if (p == nullptr || !m_Blocks.Remove(p))
        return false;
    std::free(p);
    return true;
}

bool IphoneNewLabelAllocator::Contains(const void* p) const
{
    return p != nullptr && m_Blocks.Contains(p);
}

size_t IphoneNewLabelAllocator::GetPtrSize(const void* p) const
{
    return Contains(p) ? malloc_usable_size(const_cast<void*>(p)) : 0;
}
