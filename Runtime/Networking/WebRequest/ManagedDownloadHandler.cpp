/*
 * Carries downloaded bytes from the connection thread to script code through a ring buffer.
 * AcceptData copies bytes in and moves the write position; DeliverManagedDownloadData, on the main
 * thread, copies them into script arrays, moves the read position and calls the script. Each
 * position has one writer, so the ring needs no lock, and a semaphore wakes a writer that found it
 * full. Completion and abort are flags which delivery turns into its "finished" answer.
 * UpdateManagedDownloadHandlers then drops the handler from the pending list.
 */
#include "Runtime/Networking/WebRequest/ManagedDownloadHandler.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Scripting/ScriptingArrays.h"
#include "Shims/ScriptRuntime/Metadata.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace
{
// Holds one reference for each entry and has no lock, so it belongs to the main thread.
std::vector<ManagedDownloadHandler*>& PendingHandlers()
{
    static std::vector<ManagedDownloadHandler*> handlers;
    return handlers;
}
} // namespace

// The capacity is rounded up to a power of two, at least 16, because offsets are taken with a
// mask: 40 becomes 64, 5 becomes 16.
ManagedDownloadHandler::ManagedDownloadHandler(ScriptingObject* managed, const scriptrt::Method* receiveData,
                                               const scriptrt::Method* receiveContentLength,
                                               ScriptingArray* preallocated, uint32_t ringCapacity)
    : m_Handle(managed != nullptr ? ScriptingGCHandleNew(managed) : kScriptingGCHandleNone), m_ReceiveData(receiveData),
      m_ReceiveContentLength(receiveContentLength), m_RingCapacity(std::max<uint32_t>(std::bit_ceil(ringCapacity), 16))
{
    // An empty array counts as none. With a chunk limit of 0 the delivery loop would copy nothing
    // and never end.
    if (preallocated != nullptr && GetScriptingArrayLength(preallocated) != 0)
    {
        m_PreallocatedHandle = ScriptingGCHandleNew(preallocated);
        m_PreallocatedLength =
            static_cast<uint32_t>(std::min<size_t>(GetScriptingArrayLength(preallocated), UINT32_MAX));
    }
    m_Ring = static_cast<uint8_t*>(VANTO_MALLOC(kMemWebRequest, m_RingCapacity));
}

ManagedDownloadHandler::~ManagedDownloadHandler()
{
    VANTO_FREE(kMemWebRequest, m_Ring);
    if (m_PreallocatedHandle != kScriptingGCHandleNone)
        ScriptingGCHandleFree(m_PreallocatedHandle);
    if (m_Handle != kScriptingGCHandleNone)
        ScriptingGCHandleFree(m_Handle);
}

void ManagedDownloadHandler::SetNoWaiting(bool noWaiting)
{
    // Stored before the signal, so the woken writer sees it when it looks again.
    m_NoWaiting.store(noWaiting);
    if (noWaiting)
        m_RingSpace.Signal(); // a writer waiting now takes what fits instead
}

// Returns less than `length` only after an abort or, with waiting off, when the ring is full.
uint32_t ManagedDownloadHandler::AcceptData(const uint8_t* bytes, uint32_t length)
{
    uint32_t accepted = 0;
    while (accepted < length && m_Abort.load() == 0)
    {
        const uint32_t write = m_WritePosition.load(std::memory_order_relaxed);
        // Positions run on past the capacity and wrap at 2^32; their unsigned difference is the
        // number of bytes held. With capacity 16, write 30 and read 20, 10 are held and 6 are
        // free. The offset is 14, so 2 bytes go to the end of the ring and the next round puts up
        // to 4 at the start. The acquire ensures the reader has copied out the bytes overwritten
        // here.
        const uint32_t space = m_RingCapacity - (write - m_ReadPosition.load(std::memory_order_acquire));
        if (space == 0)
        {
            if (m_NoWaiting.load())
                break;
            // A signal may be left over from an earlier chunk, so waking proves nothing and the
            // space is worked out again.
            m_RingSpace.WaitForSignal();
            continue;
        }
        const uint32_t offset = write & (m_RingCapacity - 1);
        const uint32_t count = std::min({space, length - accepted, m_RingCapacity - offset});
        std::memcpy(m_Ring + offset, bytes + accepted, count);
        // Published only after the copy, so the reader never sees a position ahead of its bytes.
        m_WritePosition.store(write + count, std::memory_order_release);
        accepted += count;
    }
    return accepted;
}

void ManagedDownloadHandler::ExpectContentLength(uint32_t length)
{
    // Zero stands for "nothing to report", so a length of 0 does not reach the script; a newer
    // length replaces one not yet delivered.
    m_PendingContentLength.store(static_cast<int32_t>(length));
}

void ManagedDownloadHandler::MarkComplete()
{
    m_Complete.store(true, std::memory_order_release);
}

void ManagedDownloadHandler::Abort()
{
    m_Abort.store(1);
    m_RingSpace.Signal(); // a writer waiting for space gives up
}

// A call that delivers the last bytes still answers false; the next one finds the ring empty and
// answers true. After an abort, bytes left in the ring are dropped.
bool ManagedDownloadHandler::DeliverManagedDownloadData()
{
    if (m_Abort.load() != 0)
        return true;
    // Completion is looked at before the write position: the writer's last bytes land before it
    // marks completion, so an empty ring seen after completion really is the end. Read the other
    // way round, bytes written between the two reads would be dropped.
    const bool complete = IsComplete();
    const uint32_t available = m_WritePosition.load(std::memory_order_acquire) - m_ReadPosition.load();
    if (available == 0 && complete)
        return true;
    ScriptingObject* target = ScriptingGCHandleGetTarget(m_Handle);
    // Taken and cleared in one step, so each length is reported once, and ahead of the data.
    const int32_t pending = m_PendingContentLength.exchange(0);
    if (pending != 0 && m_ReceiveContentLength != nullptr && target != nullptr)
    {
        int32_t argument = pending;
        void* args[] = {&argument};
        ScriptingObject* exception = nullptr;
        scriptrt::RuntimeInvoke(m_ReceiveContentLength, target, args, &exception);
        if (exception != nullptr)
        {
            Abort();
            return true;
        }
    }
    if (!WantsDataDelivery() || available == 0 || m_ReceiveData == nullptr || target == nullptr)
        return false;

    // Limited to what was there at the start, so a fast writer cannot hold the main thread here;
    // later bytes wait for the next call.
    uint32_t remaining = available;
    while (remaining > 0)
    {
        ScriptingArray* array = m_PreallocatedHandle != kScriptingGCHandleNone
                                    ? static_cast<ScriptingArray*>(ScriptingGCHandleGetTarget(m_PreallocatedHandle))
                                    : nullptr;
        uint32_t chunk = remaining;
        if (array != nullptr)
            chunk = std::min(chunk, m_PreallocatedLength);
        const uint32_t read = m_ReadPosition.load(std::memory_order_relaxed);
        const uint32_t offset = read & (m_RingCapacity - 1);
        const uint32_t count = std::min(chunk, m_RingCapacity - offset);
        if (array == nullptr)
            array = CreateScriptingArray(scriptrt::ClassFor<uint8_t>(), 1, count);
        // A preallocated array is filled from its start for each chunk, so only the first `count`
        // elements are current and the script must copy what it wants to keep.
        std::memcpy(GetScriptingArrayStart<uint8_t>(array), m_Ring + offset, count);
        // The bytes are already out of the ring, so the writer may refill it while the script
        // runs.
        m_ReadPosition.store(read + count, std::memory_order_release);
        if (!m_NoWaiting.load())
            m_RingSpace.Signal();
        remaining -= count;

        int32_t countArgument = static_cast<int32_t>(count);
        void* args[] = {array, &countArgument};
        ScriptingObject* exception = nullptr;
        ScriptingObject* result = scriptrt::RuntimeInvoke(m_ReceiveData, target, args, &exception);
        // Counted before the answer is looked at, so a refused chunk is included.
        m_Received.fetch_add(count);
        if (exception != nullptr || result == nullptr || !*static_cast<bool*>(ScriptingObjectUnbox(result)))
        {
            Abort();
            return true;
        }
    }
    return false;
}

void AddPendingManagedDownloadHandler(ManagedDownloadHandler* handler)
{
    handler->Retain();
    PendingHandlers().push_back(handler);
}

size_t GetPendingManagedDownloadHandlerCount()
{
    return PendingHandlers().size();
}

void UpdateManagedDownloadHandlers()
{
    std::vector<ManagedDownloadHandler*>& handlers = PendingHandlers();
    // Managed code may add handlers while this runs: walk by index over the ones present now.
    for (size_t i = 0; i < handlers.size();)
    {
        ManagedDownloadHandler* handler = handlers[i];
        if (handler->DeliverManagedDownloadData())
        {
            // The next handler moves into this slot, so the index stays. The list's reference is
            // given up only once the entry is gone.
            handlers.erase(handlers.begin() + static_cast<std::ptrdiff_t>(i));
            ReleaseDownloadHandler(handler);
        }
        else
            ++i;
    }
}
