#pragma once

#include <chrono>
#include <thread>

// How long a test waits for another thread before it gives up. Far beyond what any wait needs on a
// loaded machine or under a sanitizer: it only ends a run that would otherwise hang.
inline constexpr std::chrono::seconds kTestWaitLimit{240};

// Polls until done() holds; false when the limit passed first. A test that fails on the result must
// still release and join its threads before it returns.
template <class Condition>
[[nodiscard]] bool WaitUntil(Condition&& done, std::chrono::steady_clock::duration limit = kTestWaitLimit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (int polls = 0; !done(); ++polls)
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        // Spinning briefly keeps quick hand-overs quick; sleeping after that leaves the cores to the
        // threads being waited for.
        if (polls < 1000)
            std::this_thread::yield();
        else
            std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    return true;
}
