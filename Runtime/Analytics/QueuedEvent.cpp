/*
 * Allocates reference-counted events from the engine's labelled heap and destroys them in place,
 * so an event made by Create must end through Release, not through delete.
 */
#include "Runtime/Analytics/QueuedEvent.h"

#include <new>

#include "Runtime/Core/Memory/MemoryManager.h"

namespace VantoEngine::Analytics
{
QueuedEvent* QueuedEvent::Create()
{
    void* memory = NewWithLabel(sizeof(QueuedEvent), kMemCloudService, alignof(QueuedEvent), "", __LINE__);
    return new (memory) QueuedEvent();
}

void QueuedEvent::Release()
{
    if (referenceCount.fetch_sub(1, std::memory_order_acq_rel) != 1)
        return;
    this->~QueuedEvent();
    FreeWithLabel(this, kMemCloudService);
}
} // namespace VantoEngine::Analytics
