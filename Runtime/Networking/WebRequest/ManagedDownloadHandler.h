#pragma once

#include <atomic>
#include <cstdint>

#include "Runtime/Core/Threads/Semaphore.h"
#include "Runtime/Networking/WebRequest/DownloadHandler.h"
#include "Runtime/Scripting/ScriptingObject.h"

namespace scriptrt
{
struct Method;
}

// A download handler whose data goes on to script code: the connection thread writes into a ring
// buffer, and the main thread hands what arrived to the managed object's receive-data method in the
// web-request frame slot (DeliverManagedDownloadData). Single producer, single consumer.
class ManagedDownloadHandler final : public DownloadHandler
{
public:
    // `receiveData` is an instance method (byte[] data, int count) -> bool and `receiveContentLength`
    // one taking (int), both of the managed object's class; either may be null. With a preallocated
    // array, chunks are at most its length. The ring holds `ringCapacity` bytes, a power of two.
    ManagedDownloadHandler(ScriptingObject* managed, const scriptrt::Method* receiveData,
                           const scriptrt::Method* receiveContentLength, ScriptingArray* preallocated,
                           uint32_t ringCapacity);

    // Producer side (connection thread). A full ring makes the writer wait for the reader unless
    // waiting is switched off, in which case only what fits is accepted.
    uint32_t AcceptData(const uint8_t* bytes, uint32_t length) override;
    void ExpectContentLength(uint32_t length) override;
    void MarkComplete() override;
    const uint8_t* GetData() const override { return nullptr; }
    size_t GetExpectedLength() const override { return 0; }
    size_t GetDataLength() const override { return static_cast<size_t>(m_Received.load()); }
    float GetProgress() const override { return IsComplete() ? 1.0f : 0.0f; }
    bool WantsDataDelivery() const override { return true; }

    void SetNoWaiting(bool noWaiting);
    bool IsAborted() const { return m_Abort.load() != 0; }
    uint64_t GetReceived() const { return m_Received.load(); }

    // Main thread: hands over what arrived; true once the handler is finished (completed or aborted).
    bool DeliverManagedDownloadData();

protected:
    ~ManagedDownloadHandler() override;

private:
    void Abort();

    ScriptingGCHandle m_Handle;
    const scriptrt::Method* m_ReceiveData;
    const scriptrt::Method* m_ReceiveContentLength;
    ScriptingGCHandle m_PreallocatedHandle = kScriptingGCHandleNone;
    uint32_t m_PreallocatedLength = 0;

    uint8_t* m_Ring;
    uint32_t m_RingCapacity;
    std::atomic<uint32_t> m_ReadPosition{0};
    std::atomic<uint32_t> m_WritePosition{0};
    std::atomic<bool> m_NoWaiting{false};
    Semaphore m_RingSpace;

    std::atomic<int32_t> m_PendingContentLength{0};
    std::atomic<int32_t> m_Abort{0};
    std::atomic<uint64_t> m_Received{0};
};

// The handlers whose data the frame slot delivers. Adding takes a reference; a finished handler is
// removed and released by UpdateManagedDownloadHandlers. Main thread.
void AddPendingManagedDownloadHandler(ManagedDownloadHandler* handler);
size_t GetPendingManagedDownloadHandlerCount();
// The web-request frame slot.
void UpdateManagedDownloadHandlers();
