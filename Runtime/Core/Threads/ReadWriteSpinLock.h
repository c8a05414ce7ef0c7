#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

#include "Runtime/Core/Threads/Thread.h"

// A reader-writer spin lock in one 64-bit word: 0 free, n > 0 held by n readers, kWriter held by
// one writer. Readers wait only while a writer holds the word; writers get no fairness and can
// starve under overlapping readers, which suits tables that are read often and written rarely.
class ReadWriteSpinLock
{
public:
    ReadWriteSpinLock() = default;
    ReadWriteSpinLock(const ReadWriteSpinLock&) = delete;
    ReadWriteSpinLock& operator=(const ReadWriteSpinLock&) = delete;

    void LockShared()
    {
        uint64_t expected = 0;
        while (
            !m_Word.compare_exchange_weak(expected, expected + 1, std::memory_order_acquire, std::memory_order_relaxed))
        {
            if (expected == kWriter)
            {
                WaitUntil([](uint64_t word) { return word != kWriter; });
                expected = 0;
            }
        }
    }
    void UnlockShared() { m_Word.fetch_sub(1, std::memory_order_release); }

    void Lock()
    {
        uint64_t expected = 0;
        while (!m_Word.compare_exchange_weak(expected, kWriter, std::memory_order_acquire, std::memory_order_relaxed))
        {
            WaitUntil([](uint64_t word) { return word == 0; });
            expected = 0;
        }
    }
    void Unlock() { m_Word.store(0, std::memory_order_release); }

    class AutoShared
    {
    public:
        explicit AutoShared(ReadWriteSpinLock& lock) : m_Lock(lock) { m_Lock.LockShared(); }
        ~AutoShared() { m_Lock.UnlockShared(); }
        AutoShared(const AutoShared&) = delete;
        AutoShared& operator=(const AutoShared&) = delete;

    private:
        ReadWriteSpinLock& m_Lock;
    };

    class AutoExclusive
    {
    public:
        explicit AutoExclusive(ReadWriteSpinLock& lock) : m_Lock(lock) { m_Lock.Lock(); }
        ~AutoExclusive() { m_Lock.Unlock(); }
        AutoExclusive(const AutoExclusive&) = delete;
        AutoExclusive& operator=(const AutoExclusive&) = delete;

    private:
        ReadWriteSpinLock& m_Lock;
    };

    static constexpr uint64_t kWriter = 0xFFFFFFF1u;

private:
    // A waiter only reads the word, so the holder's release is not held up by a stream of failing exchanges;
    // after a short spin it gives its processor up, so waiters outnumbering the processors cannot keep the holder
    // from running.
    template <class Ready> void WaitUntil(Ready ready) const
    {
        constexpr int kSpins = 64;
        for (int spin = 0; !ready(m_Word.load(std::memory_order_relaxed)); ++spin)
        {
            if (spin < kSpins)
                SpinPause();
            else
                std::this_thread::yield();
        }
    }

    std::atomic<uint64_t> m_Word{0};
};
