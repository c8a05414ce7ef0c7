#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Threads/ThreadId.h"

// Scheduling classes of an engine thread; 3 is accepted and treated like the lowest.
enum ThreadPriority : int32_t
{
    kLowPriority = 0,
    kBelowNormalPriority = 1,
    kNormalPriority = 2,
    kHighPriority = 4,
};

// An engine thread. Every engine thread starts through one entry routine that names it
// and gives it its per-thread temporary allocator for the length of its body. The body
// polls IsQuitSignaled to stop cooperatively.
class Thread
{
public:
    using EntryFunction = void* (*)(void* userData);

    static constexpr size_t kDefaultTempAllocatorSize = 64 * 1024;

    Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // Set before Launch. The name is not copied: it must live as long as the thread.
    void SetName(const char* name) { m_Name = name; }
    const char* GetName() const { return m_Name; }
    void SetTempAllocatorSize(size_t size) { m_TempAllocatorSize = size; }
    size_t GetTempAllocatorSize() const { return m_TempAllocatorSize; }

    // A stack size of 0 takes the system default. The processor is recorded, not applied.
    void Launch(EntryFunction entry, void* userData, uint32_t stackSize = 0, int processor = -1);
    void SignalQuit();
    // Joins the thread, first asking it to quit when `signalQuit` is true.
    void WaitForExit(bool signalQuit = true);

    bool IsRunning() const { return m_Running.load(std::memory_order_acquire); }
    bool IsQuitSignaled() const { return m_QuitSignaled.load(std::memory_order_acquire); }

    // Applied at once while the thread runs, else at launch.
    void SetPriority(ThreadPriority priority);
    ThreadPriority GetPriority() const { return m_Priority; }

    // The scheduling priority a thread of `priority` gets under a policy with the given
    // range, `normal` being the one the thread had at creation.
    static int SelectSchedulingPriority(int priority, int minimum, int maximum, int normal);

    // Whole seconds are the floor of the value; the fraction has microsecond resolution.
    static void Sleep(double seconds);
    static ThreadId GetCurrentThreadID();

private:
    static void* ThreadEntry(void* argument);

    void CreatePlatformThread(uint32_t stackSize, int processor);
    void ApplyPriority();
    void Join();

    ThreadId m_Thread;
    bool m_HasThread = false;
    int m_NormalPriority = 0;
    int m_Processor = -1;

    void* m_UserData = nullptr;
    EntryFunction m_EntryPoint = nullptr;

    // Written with a sequentially consistent store: the write and a full barrier.
    std::atomic<bool> m_Running{false};
    std::atomic<bool> m_QuitSignaled{false};

    ThreadPriority m_Priority = kNormalPriority;
    size_t m_TempAllocatorSize = kDefaultTempAllocatorSize;
    const char* m_Name = nullptr;
};

// One processor yield hint for spin loops.
inline void SpinPause()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__) || defined(__arm__)
    __asm__ __volatile__("yield");
#endif
}

// The idle step of a polling thread: sleeps 0.01 s.
void SleepOneFrameSlice();
