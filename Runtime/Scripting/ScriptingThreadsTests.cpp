#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/Core/Memory/SanitizerBuild.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Scripting/ScriptingThreads.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace
{
class ScriptingThreads : public testing::Test
{
protected:
    void SetUp() override { scriptrt::Initialize(); }
};

// Holds threads attached until released, so the table stays full while a test looks at it.
class Gate
{
public:
    void Wait()
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        m_Condition.wait(lock, [this] { return m_Open; });
    }
    void Open()
    {
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_Open = true;
        }
        m_Condition.notify_all();
    }

private:
    std::mutex m_Mutex;
    std::condition_variable m_Condition;
    bool m_Open = false;
};

// Runs `body` on a new thread and waits for it.
template <class F> void OnThread(F body)
{
    std::thread thread(body);
    thread.join();
}

TEST_F(ScriptingThreads, FifthThreadIsRefusedWhileFourAreAttached)
{
    Gate attached[4];
    Gate release;
    std::vector<std::thread> holders;
    for (Gate& gate : attached)
        holders.emplace_back(
            [&gate, &release]
            {
                EXPECT_NE(AttachCurrentThreadToScripting(scriptrt::DomainGet()), nullptr);
                gate.Open();
                release.Wait();
                EXPECT_TRUE(DetachCurrentThreadFromScripting());
            });
    for (Gate& gate : attached)
        gate.Wait();

    OnThread(
        []
        {
            EXPECT_EQ(AttachCurrentThreadToScripting(scriptrt::DomainGet()), nullptr);
            EXPECT_EQ(scriptrt::ThreadCurrent(), nullptr);
            EXPECT_FALSE(DetachCurrentThreadFromScripting());
        });
    release.Open();
    for (std::thread& holder : holders)
        holder.join();

    // The entries are free again.
    OnThread(
        []
        {
            EXPECT_NE(AttachCurrentThreadToScripting(scriptrt::DomainGet()), nullptr);
            EXPECT_TRUE(DetachCurrentThreadFromScripting());
        });
}

TEST_F(ScriptingThreads, AttachingTwiceNeedsTwoDetaches)
{
    OnThread(
        []
        {
            ThreadId* first = AttachCurrentThreadToScripting(scriptrt::DomainGet());
            ASSERT_NE(first, nullptr);
            EXPECT_EQ(AttachCurrentThreadToScripting(scriptrt::DomainGet()), first);
            EXPECT_TRUE(DetachCurrentThreadFromScripting());
            EXPECT_NE(scriptrt::ThreadCurrent(), nullptr);
            EXPECT_NE(scriptrt::StringNew("still attached"), nullptr);
            EXPECT_TRUE(DetachCurrentThreadFromScripting());
            EXPECT_EQ(scriptrt::ThreadCurrent(), nullptr);
            EXPECT_FALSE(DetachCurrentThreadFromScripting());
        });
}

// A free entry ahead of the caller's own must not give the caller a second entry: its first detach
// would then detach the runtime thread while it still counts as attached.
TEST_F(ScriptingThreads, OwnEntryIsFoundBeforeAFreeOne)
{
    Gate firstAttached;
    Gate firstLeave;
    Gate secondAttached;
    Gate secondGo;
    std::thread first(
        [&]
        {
            EXPECT_NE(AttachCurrentThreadToScripting(scriptrt::DomainGet()), nullptr);
            firstAttached.Open();
            firstLeave.Wait();
            EXPECT_TRUE(DetachCurrentThreadFromScripting());
        });
    firstAttached.Wait();
    std::thread second(
        [&]
        {
            ThreadId* entry = AttachCurrentThreadToScripting(scriptrt::DomainGet());
            EXPECT_NE(entry, nullptr);
            secondAttached.Open();
            secondGo.Wait();
            // The first thread's entry, ahead of this one, is free now.
            EXPECT_EQ(AttachCurrentThreadToScripting(scriptrt::DomainGet()), entry);
            EXPECT_TRUE(DetachCurrentThreadFromScripting());
            EXPECT_NE(scriptrt::ThreadCurrent(), nullptr);
            EXPECT_TRUE(DetachCurrentThreadFromScripting());
            EXPECT_EQ(scriptrt::ThreadCurrent(), nullptr);
        });
    secondAttached.Wait();
    firstLeave.Open();
    first.join();
    secondGo.Open();
    second.join();
}

struct AllocationRun
{
    std::atomic<bool> keepGoing{false}; // past the first 100 rounds, until cleared
    std::atomic<bool> done{false};
    std::atomic<int> rounds{0};
    std::atomic<int> faults{0};
};

// An engine thread is registered by the thread-start routine: it allocates without attaching, and
// what only its stack holds survives the main thread's collections.
void* AllocateOnEngineThread(void* userData)
{
    auto* run = static_cast<AllocationRun*>(userData);
    for (int round = 0; round < 100 || run->keepGoing.load(); ++round)
    {
        auto* list = static_cast<scriptrt::ArrayList*>(scriptrt::ObjectNew(scriptrt::ArrayList::StaticClass()));
        for (int i = 0; i < 50; ++i)
            list->Add(scriptrt::StringNew(std::to_string(round * 100 + i).c_str()));
        for (int i = 0; i < 50; ++i)
            if (scriptrt::StringToUTF8(static_cast<scriptrt::String*>(list->Get(i))) != std::to_string(round * 100 + i))
                ++run->faults;
        ++run->rounds;
    }
    run->done = true;
    return nullptr;
}

TEST_F(ScriptingThreads, EngineThreadAllocatesWhileTheMainThreadCollects)
{
    AllocationRun run;
    Thread thread;
    thread.SetName("ScriptAlloc");
    thread.Launch(&AllocateOnEngineThread, &run);
    while (!run.done)
        scriptrt::CollectALittle();
    thread.WaitForExit(false);
    EXPECT_EQ(run.faults.load(), 0);
}

// The stress form of the above, for the sanitizer builds: several engine threads build and drop
// managed graphs while the main thread runs full collections, so any object the collector frees while
// a thread still reaches it shows as a wrong value here or as a use after free under AddressSanitizer.
// There the threads go on for a fixed time, however fast the machine; elsewhere each does 100 rounds.
// The main thread collects at least once, however soon the threads are done.
TEST_F(ScriptingThreads, SeveralEngineThreadsAllocateAndDropWhileTheMainThreadCollects)
{
    if (!scriptrt::CollectionEnabled())
        GTEST_SKIP() << "collection is off in this build (the collector cannot stop the world under "
                        "ThreadSanitizer)";
#if defined(VANTO_ADDRESS_SANITIZER)
    constexpr std::chrono::seconds kDuration{10};
#else
    constexpr std::chrono::seconds kDuration{0};
#endif
    constexpr int kThreads = 4;
    AllocationRun runs[kThreads];
    Thread threads[kThreads];
    for (int i = 0; i < kThreads; ++i)
    {
        runs[i].keepGoing = kDuration.count() > 0;
        threads[i].SetName("ScriptStress");
        threads[i].Launch(&AllocateOnEngineThread, &runs[i]);
    }
    const auto allDone = [&runs]
    {
        for (const AllocationRun& run : runs)
            if (!run.done)
                return false;
        return true;
    };
    const auto deadline = std::chrono::steady_clock::now() + kDuration;
    int collections = 0;
    do
    {
        scriptrt::CollectFull();
        ++collections;
        if (std::chrono::steady_clock::now() >= deadline)
            for (AllocationRun& run : runs)
                run.keepGoing = false;
    } while (!allDone());
    for (Thread& thread : threads)
        thread.WaitForExit(false);
    int rounds = 0;
    for (const AllocationRun& run : runs)
    {
        EXPECT_EQ(run.faults.load(), 0);
        rounds += run.rounds.load();
    }
    RecordProperty("rounds", rounds);
    RecordProperty("collections", collections);
    std::printf("%d rounds on %d threads, %d full collections\n", rounds, kThreads, collections);
}

TEST_F(ScriptingThreads, SlotIsPerThread)
{
    int value = 0;
    SetThreadLocalScriptingSlot(&value);
    OnThread(
        []
        {
            EXPECT_EQ(GetThreadLocalScriptingSlot(), nullptr);
            SetThreadLocalScriptingSlot(reinterpret_cast<void*>(0x10));
        });
    EXPECT_EQ(GetThreadLocalScriptingSlot(), &value);
    SetThreadLocalScriptingSlot(nullptr);
}
} // namespace
