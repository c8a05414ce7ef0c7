#pragma once

// One serialized analytics event waiting in a data block, shared by its creator, the producer's pending
// job and the block through an atomic reference count.

#include <atomic>
#include <cstdint>

#include "Runtime/Core/Containers/EngineString.h"

namespace VantoEngine::Analytics
{
class DataProducer;

// Flag bits of a queued event (all bits are kept in the archive).
enum QueuedEventFlags : uint32_t
{
    kQueuedEventClosesBlock = 1,
    kQueuedEventSavesBlock = 2,
};

// Kinds the connect client gives an event; any other value takes the configured format.
enum QueuedEventKind : int32_t
{
    kQueuedEventLineFormat = 2,
    kQueuedEventSingle = 3,
};

struct QueuedEvent
{
    EngineString text;
    // Kind 3 only: where this one event goes.
    EngineString targetUrl;
    uint32_t flags = 0;
    DataProducer* owner = nullptr;
    int32_t kind = 0;
    std::atomic<int32_t> referenceCount{1};

    // Made with reference count 1 under the cloud-service label.
    static QueuedEvent* Create();
    void Retain() { referenceCount.fetch_add(1, std::memory_order_relaxed); }
    // The release that reaches 0 frees the event.
    void Release();
};
} // namespace VantoEngine::Analytics
