/*
 * Launches real threads to check the engine thread's life cycle, naming, self-join, priorities and
 * sleep. The bodies either poll the quit flag, wait for a flag of the test, or do one thing with
 * their own thread and return. Results that a body writes to plain memory are read only after
 * WaitForExit has joined it, which is what makes them visible. The Thread and the data passed to
 * it live on the test's stack, so a launched thread must be joined before its test returns.
 */
#include "Runtime/Core/Threads/Thread.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/SanitizerBuild.h"
#include "Testing/LogCapture.h"

namespace
{
// Ends only on a quit request, so a test that calls WaitForExit(false) on it must call SignalQuit
// first. The 1 ms sleep keeps the poll from burning a processor.
void* SpinUntilQuit(void* userData)
{
    Thread* self = static_cast<Thread*>(userData);
    while (!self->IsQuitSignaled())
        Thread::Sleep(0.001);
    return nullptr;
}

TEST(Thread, DefaultsToNormalPriorityAnd64KBTemporaryMemory)
{
    Thread thread;
    EXPECT_EQ(thread.GetPriority(), kNormalPriority);
    EXPECT_EQ(thread.GetTempAllocatorSize(), 65536u);
    EXPECT_EQ(thread.GetName(), nullptr);
    EXPECT_FALSE(thread.IsRunning());
    EXPECT_FALSE(thread.IsQuitSignaled());
}

TEST(Thread, BodyRunsUntilQuitThenWaitForExitJoins)
{
    Thread thread;
    thread.Launch(&SpinUntilQuit, &thread);
    // Holds even if the new thread has not been scheduled yet, as Launch sets the flag before
    // creating it.
    EXPECT_TRUE(thread.IsRunning());
    thread.WaitForExit();
    EXPECT_TRUE(thread.IsQuitSignaled());
    EXPECT_FALSE(thread.IsRunning());
}

TEST(Thread, RelaunchClearsTheQuitFlag)
{
    Thread thread;
    thread.Launch(&SpinUntilQuit, &thread);
    thread.WaitForExit();
    thread.Launch(&SpinUntilQuit, &thread);
    // The first run's WaitForExit left the flag set; without the reset in Launch the second body
    // would return at once.
    EXPECT_FALSE(thread.IsQuitSignaled());
    thread.SignalQuit();
    thread.WaitForExit(false);
    EXPECT_FALSE(thread.IsRunning());
}

// The two flags are atomic because both threads touch them while the body runs; the result needs
// no more than the join.
struct FinishingBody
{
    std::atomic<bool> started{false};
    std::atomic<bool> release{false};
    int result = 0;
};

void* FinishByItself(void* userData)
{
    FinishingBody* body = static_cast<FinishingBody*>(userData);
    body->started = true;
    while (!body->release)
        Thread::Sleep(0.001);
    body->result = 42;
    return nullptr;
}

TEST(Thread, WaitForExitWithoutSignalJoinsAThreadThatEndsByItself)
{
    FinishingBody body;
    Thread thread;
    thread.Launch(&FinishByItself, &body, 256 * 1024);
    while (!body.started)
        Thread::Sleep(0.001);
    body.release = true;
    thread.WaitForExit(false);
    EXPECT_FALSE(thread.IsQuitSignaled());
    EXPECT_FALSE(thread.IsRunning());
    EXPECT_EQ(body.result, 42); // visible after the join
}

struct SelfJoinBody
{
    Thread* thread;
    // Kept by the test itself, because a Thread that tried to join itself clears m_HasThread and
    // would not join again.
    std::atomic<pthread_t> handle;
};

void* JoinSelf(void* userData)
{
    SelfJoinBody* body = static_cast<SelfJoinBody*>(userData);
    body->handle = Thread::GetCurrentThreadID();
    body->thread->WaitForExit(false);
    return nullptr;
}

TEST(Thread, JoiningItselfLogsBothErrorsAndDoesNotBlock)
{
#if defined(VANTO_THREAD_SANITIZER)
    GTEST_SKIP() << "ThreadSanitizer forgets a thread once a join of it was tried, so it cannot be reclaimed";
#endif
    LogCapture capture;
    Thread thread;
    thread.SetName("Self Joiner");
    SelfJoinBody body{&thread, {}};
    thread.Launch(&JoinSelf, &body);
    // WaitForExit in the body clears the flag after Join has logged, so both messages are in place
    // when this loop ends.
    while (thread.IsRunning())
        Thread::Sleep(0.001);
    // The self-join gave up the handle; reclaim the thread here.
    ASSERT_EQ(pthread_join(body.handle.load(), nullptr), 0);

    std::vector<LogCapture::Message> messages = capture.Messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].text, "***Thread 'Self Joiner' tried to join itself!***");
    EXPECT_EQ(messages[0].line, 96);
    EXPECT_EQ(messages[0].mode, kLogModeError);
    EXPECT_EQ(messages[1].text, "Error joining threads: " + std::to_string(EDEADLK));
    EXPECT_EQ(messages[1].line, 103);
    EXPECT_EQ(messages[1].mode, kLogModeError);
}

struct NameProbe
{
    // Wider than the 16 bytes Linux allows a name, so a cut seen here comes from the thread's
    // naming, not from this buffer.
    char name[32];
};

void* ReadOwnName(void* userData)
{
    NameProbe* probe = static_cast<NameProbe*>(userData);
    pthread_getname_np(pthread_self(), probe->name, sizeof(probe->name));
    return nullptr;
}

TEST(Thread, NamesItselfCutTo15Characters)
{
    struct Case
    {
        const char* name;
        const char* expected;
    };
    const Case cases[] = {
        {"Worker Thread", "Worker Thread"},
        {"Exactly15Chars!", "Exactly15Chars!"},
        {"AsyncReadManager", "AsyncReadManage"},
        {"A much longer thread name", "A much longer t"},
    };
    for (const Case& c : cases)
    {
        NameProbe probe{};
        Thread thread;
        thread.SetName(c.name);
        thread.Launch(&ReadOwnName, &probe);
        thread.WaitForExit(false);
        EXPECT_STREQ(probe.name, c.expected) << c.name;
    }
}

void* RecordThreadID(void* userData)
{
    *static_cast<ThreadId*>(userData) = Thread::GetCurrentThreadID();
    return nullptr;
}

TEST(Thread, CurrentThreadIDIdentifiesTheCallingThread)
{
    ThreadId inThread{};
    Thread thread;
    thread.Launch(&RecordThreadID, &inThread);
    thread.WaitForExit(false);
    EXPECT_TRUE(pthread_equal(Thread::GetCurrentThreadID(), pthread_self()));
    EXPECT_FALSE(pthread_equal(inThread, pthread_self()));
}

TEST(Thread, SelectSchedulingPriorityMapsEachClass)
{
    struct Case
    {
        int priority, minimum, maximum, normal, expected;
    };
    // The expected values follow integer division: 15 + (32 - 15) / 2 = 15 + 8 = 23, and 10 + (5 -
    // 10) / 2 = 10 - 2 = 8.
    const Case cases[] = {
        {kHighPriority, 15, 47, 31, 47},
        {kNormalPriority, 15, 47, 31, 31},
        {kBelowNormalPriority, 15, 47, 31, 23},
        {kBelowNormalPriority, 15, 47, 32, 23}, // half the distance, rounded towards zero
        {kBelowNormalPriority, 10, 20, 5, 8},   // a normal below the minimum: towards zero again
        {kLowPriority, 15, 47, 31, 15},
        {3, 15, 47, 31, 15},
        {kBelowNormalPriority, 0, 0, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Thread::SelectSchedulingPriority(c.priority, c.minimum, c.maximum, c.normal), c.expected)
            << "priority " << c.priority << " min " << c.minimum << " normal " << c.normal;
}

// Checks the class the Thread keeps, not the priority the system grants: the first call is stored
// and applied at launch, the second goes to the running thread at once.
TEST(Thread, SetPriorityIsKeptBeforeAndWhileRunning)
{
    Thread thread;
    thread.SetPriority(kBelowNormalPriority);
    thread.Launch(&SpinUntilQuit, &thread);
    EXPECT_EQ(thread.GetPriority(), kBelowNormalPriority);
    thread.SetPriority(kHighPriority);
    EXPECT_EQ(thread.GetPriority(), kHighPriority);
    thread.WaitForExit();
}

TEST(Thread, SleepLastsAtLeastTheRequestedTime)
{
    // Covers no wait, a fraction alone, and a whole second plus a fraction, the two parts Sleep
    // computes apart.
    const double durations[] = {0.0, 0.0155, 1.02};
    for (double seconds : durations)
    {
        auto start = std::chrono::steady_clock::now();
        Thread::Sleep(seconds);
        std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        // Sleep drops what lies below a microsecond, so it may end up to that much early.
        EXPECT_GE(elapsed.count(), seconds - 1e-6) << seconds;
    }
}
} // namespace
