/*
 * Hands both calls to the engine's memory manager under the stored label, so a block is freed
 * under the label it was allocated with.
 */
#include "Runtime/Animation/Kinetra/KinetraAllocator.h"

#include "Runtime/Core/Memory/MemoryManager.h"

namespace kinetra
{
namespace memory
{
void* KinetraAllocator::Allocate(size_t size, size_t alignment)
{
    return AllocateWithLabel(size, alignment, m_Label, kAllocateOptionNone, __FILE__, __LINE__);
}

void KinetraAllocator::Deallocate(void* pointer)
{
    FreeWithLabel(pointer, m_Label);
}
} // namespace memory
} // namespace kinetra
