#pragma once

#include <semaphore.h>

// The engine's counting semaphore, created with a count of 0: any thread may signal,
// one waits.
class Semaphore
{
public:
    Semaphore();
    ~Semaphore();
    Semaphore(const Semaphore&) = delete;
    Semaphore& operator=(const Semaphore&) = delete;

    // Blocks until signalled; there is no time-out.
    void WaitForSignal();
    // Wakes one waiter, or lets the next wait pass.
    void Signal();
    // Replaces the semaphore by a new one with count 0, dropping pending signals. No
    // thread may be waiting.
    void Reset();

private:
    sem_t m_Semaphore;
};
