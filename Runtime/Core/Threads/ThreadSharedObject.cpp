#include "Runtime/Core/Threads/ThreadSharedObject.h"

#include "Runtime/Core/Memory/MemoryManager.h"

void ThreadSharedObject::Release()
{
    if (m_RefCount.fetch_sub(1, std::memory_order_seq_cst) != 1)
        return;
    const MemLabelIdentifier label = m_Label;
    // The block starts at the most derived object, which need not be this base.
    void* block = dynamic_cast<void*>(this);
    this->~ThreadSharedObject();
    FreeWithLabel(block, label);
}
