#pragma once

#include <deque>
#include <functional>
#include <mutex>

// The shell's run-loop queue: work posted for "after this callback" (a delay of 0, main-queue async)
// runs when the loop drains it, never inside the caller. Any thread may post; only the main thread
// drains.
class MainThreadQueue
{
public:
    void Post(std::function<void()> task);
    // Runs the tasks queued before the call; tasks they post wait for the next drain.
    void Drain();
    bool Empty() const;

private:
    mutable std::mutex m_Mutex;
    std::deque<std::function<void()>> m_Tasks;
};
