#pragma once

#include <atomic>
#include <cstdint>

#include "Runtime/Core/Threads/Thread.h"

// A recursive lock whose uncontended path is inline: one compare-and-swap to take it, one exchange
// to give it back, nothing else. The owner may lock it again and must unlock as often. A thread
// that finds it held polls briefly (holders of a hot-path lock let go within a few hundred cycles),
// then sleeps on the state word until an unlock wakes it; an unlock makes a system call only when a
// thread has said it sleeps. Under contention the waiters sleep and the holder keeps the lock and the
// heap's lines in its cache for many operations, which is what makes a sleeping lock fast there.
// For locks taken on every call of a hot path (the pooled heap, the system heap's block records, the
// persistence manager's locks, taken several times for each object a load reads); Mutex elsewhere.
class RecursiveLock
{
public:
    RecursiveLock() = default;
    RecursiveLock(const RecursiveLock&) = delete;
    RecursiveLock& operator=(const RecursiveLock&) = delete;

    void Lock()
    {
        const uintptr_t self = CurrentThreadToken();
        // Only this thread ever stores its own token, so a match means it holds the lock.
        if (m_Owner.load(std::memory_order_relaxed) == self)
        {
            ++m_Depth;
            return;
        }
        uint32_t expected = kFree;
        if (!m_State.compare_exchange_strong(expected, kHeld, std::memory_order_acquire, std::memory_order_relaxed))
            LockContended();
        m_Owner.store(self, std::memory_order_relaxed);
        m_Depth = 1;
    }

    // True when the lock was taken (always for its owner, which locks again).
    [[nodiscard]] bool TryLock()
    {
        const uintptr_t self = CurrentThreadToken();
        if (m_Owner.load(std::memory_order_relaxed) == self)
        {
            ++m_Depth;
            return true;
        }
        uint32_t expected = kFree;
        if (!m_State.compare_exchange_strong(expected, kHeld, std::memory_order_acquire, std::memory_order_relaxed))
            return false;
        m_Owner.store(self, std::memory_order_relaxed);
        m_Depth = 1;
        return true;
    }

    void Unlock()
    {
        if (--m_Depth != 0)
            return;
        m_Owner.store(0, std::memory_order_relaxed);
        // Sequentially consistent, like the sleepers' count and mark: a thread that counted itself
        // before this exchange is seen below, one that counts itself after it finds the lock free or
        // marks it again.
        if (m_State.exchange(kFree, std::memory_order_seq_cst) == kHeldWithSleepers)
            WakeOne();
    }

    class AutoLock
    {
    public:
        explicit AutoLock(RecursiveLock& lock) : m_Lock(lock) { m_Lock.Lock(); }
        ~AutoLock() { m_Lock.Unlock(); }
        AutoLock(const AutoLock&) = delete;
        AutoLock& operator=(const AutoLock&) = delete;

    private:
        RecursiveLock& m_Lock;
    };

private:
    static constexpr uint32_t kFree = 0;
    static constexpr uint32_t kHeld = 1;
    static constexpr uint32_t kHeldWithSleepers = 2;
    // Polls before sleeping: enough for a holder in the middle of a heap operation to let go, short
    // against the microseconds a sleep and a wake cost.
    static constexpr int kSpins = 100;

    // The address of a per-thread byte: unique among live threads, never 0, free to compute.
    static uintptr_t CurrentThreadToken()
    {
        static thread_local char token;
        return reinterpret_cast<uintptr_t>(&token);
    }

    [[gnu::noinline]] void LockContended()
    {
        // Reads only while it waits, so the holder keeps the line; when others already sleep, the
        // lock is not going to come free for this thread soon and polling beside them only slows the
        // holder.
        for (int spin = 0; spin < kSpins; ++spin)
        {
            const uint32_t state = m_State.load(std::memory_order_relaxed);
            if (state == kFree)
            {
                uint32_t expected = kFree;
                if (m_State.compare_exchange_weak(expected, kHeld, std::memory_order_acquire,
                                                  std::memory_order_relaxed))
                    return;
            }
            else if (m_Sleepers.load(std::memory_order_relaxed) != 0)
                break;
            SpinPause();
        }
        // Counted before marking, so the unlock that reads the mark also sees the count. A woken
        // thread marks it again, for whoever still sleeps.
        m_Sleepers.fetch_add(1, std::memory_order_seq_cst);
        while (m_State.exchange(kHeldWithSleepers, std::memory_order_seq_cst) != kFree)
            Sleep();
        m_Sleepers.fetch_sub(1, std::memory_order_relaxed);
    }

    void Sleep();
    void WakeOne();

    std::atomic<uint32_t> m_State{kFree};
    std::atomic<uint32_t> m_Sleepers{0};
    std::atomic<uintptr_t> m_Owner{0};
    uint32_t m_Depth = 0; // touched only by the holder
};
