#pragma once

#include <atomic>
#include <cstdint>

#include "Runtime/Core/Threads/RecursiveLock.h"

// The pooled heap's lock. Most heaps are used by one thread nearly all their lives, and two atomic
// instructions per operation cost more than the TLSF carving itself, so the lock is biased towards the
// thread that made it: that owner takes and gives it back with plain stores, a compiler barrier and one
// load. The first other thread to lock it revokes the bias: it marks the lock revoked, makes every running
// thread of the process pass a full memory barrier (membarrier), waits until the owner is out, and from
// then on everyone, the owner too, goes through the recursive lock. Either the owner sees the mark before
// it touches the heap or the revoking thread sees the owner inside and waits: the system-wide barrier
// orders the owner's store and load without the owner paying for a fence.
// A heap touched once by another thread (a worker freeing a block) goes back to its owner alone: once the
// owner has taken the shared lock a run of times with nobody else between, it clears the mark on its way
// out and has the fast path again. A revocation soon after such a return doubles the run the next return
// needs, so threads that keep sharing the heap pay for only a handful of barriers; one after a long biased
// spell starts the count afresh. Only the maker is ever biased (or, once it has ended, a thread handed its
// thread-local address): the fast path's depth has a single writer.
// Recursive on both paths. Where the system offers no such barrier the lock is never biased.
class OwnerBiasedLock
{
public:
    OwnerBiasedLock();
    OwnerBiasedLock(const OwnerBiasedLock&) = delete;
    OwnerBiasedLock& operator=(const OwnerBiasedLock&) = delete;

    void Lock()
    {
        if (m_Owner == CurrentThreadToken())
        {
            const uint32_t depth = m_OwnerDepth.load(std::memory_order_relaxed);
            // Already inside on the fast path: a revoking thread waits for the way out.
            if (depth != 0)
            {
                m_OwnerDepth.store(depth + 1, std::memory_order_relaxed);
                return;
            }
            // While revoked the owner leaves its depth alone, so its writes do not disturb the others'
            // reads of this line; only the owner clears the mark, on its way out of the shared lock.
            if (!m_Revoked.load(std::memory_order_relaxed))
            {
                m_OwnerDepth.store(1, std::memory_order_relaxed);
                // The revoking thread's barrier stands in for the fence between this store and the load
                // (the signal fence only keeps the compiler from swapping them). That barrier makes this
                // thread pass a full fence at some point of its run: before the store, and the load below
                // sees the mark the revoker stored before issuing it; after the load, and the store is
                // visible to the revoker's read of the depth after the barrier returns, so it waits; in
                // between, both. A thread not running when the barrier is issued passed one in its switch.
                std::atomic_signal_fence(std::memory_order_seq_cst);
                if (!m_Revoked.load(std::memory_order_relaxed))
                    return;
                m_OwnerDepth.store(0, std::memory_order_release);
            }
        }
        LockShared();
    }

    void Unlock()
    {
        if (m_Owner == CurrentThreadToken())
        {
            const uint32_t depth = m_OwnerDepth.load(std::memory_order_relaxed);
            if (depth != 0)
            {
                // Release: a revoking thread that reads 0 sees every change the owner made.
                m_OwnerDepth.store(depth - 1, std::memory_order_release);
                return;
            }
            UnlockSharedAsOwner();
            return;
        }
        m_Lock.Unlock();
    }

    // Whether the owner still takes the lock without atomics (tests and diagnostics).
    bool IsBiased() const { return m_Owner != 0 && !m_Revoked.load(std::memory_order_acquire); }

private:
    // The address of a per-thread byte: unique among live threads, never 0, free to compute.
    static uintptr_t CurrentThreadToken()
    {
        static thread_local char token;
        return reinterpret_cast<uintptr_t>(&token);
    }

    [[gnu::noinline]] void LockShared()
    {
        m_Lock.Lock();
        // Only a thread other than the owner gets here unrevoked: the owner comes only after seeing the
        // mark, and only the owner clears it, on its way out of the shared lock.
        if (!m_Revoked.load(std::memory_order_relaxed))
            Revoke();
        if (m_Owner == CurrentThreadToken())
        {
            ++m_OwnerSharedDepth;
            ++m_OwnerRun;
        }
        else
            m_OwnerRun = 0;
    }
    [[gnu::noinline]] void UnlockSharedAsOwner();
    void Revoke();

    // The owner's run of shared locks before it takes the bias back, at first and at most.
    static constexpr uint32_t kFirstReturnRun = 4096;
    static constexpr uint32_t kLongestReturnRun = 1u << 30;

    uintptr_t m_Owner; // set once; 0 when unbiased
    std::atomic<uint32_t> m_OwnerDepth{0};
    std::atomic<bool> m_Revoked{false};
    RecursiveLock m_Lock;
    // Touched only under the shared lock.
    uint32_t m_OwnerSharedDepth = 0; // the owner's levels inside the shared lock
    uint32_t m_OwnerRun = 0;         // shared locks the owner took since anyone else did
    uint32_t m_ReturnRun = kFirstReturnRun;
    bool m_Returned = false;       // the bias came back since the last revocation
    int64_t m_ReturnedAtNanos = 0; // when it did (steady clock)
};
