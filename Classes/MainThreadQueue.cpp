/*
 * Tasks are queued under a mutex and run in posting order, after Drain has swapped the whole queue
 * into a local batch.
 */
#include "Classes/MainThreadQueue.h"

#include <utility>

void MainThreadQueue::Post(std::function<void()> task)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Tasks.push_back(std::move(task));
}

void MainThreadQueue::Drain()
{
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        batch.swap(m_Tasks);
    }
    // The lock is already released here, so a task may call Post without deadlocking.
    for (std::function<void()>& task : batch)
        task();
}

bool MainThreadQueue::Empty() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Tasks.empty();
}
