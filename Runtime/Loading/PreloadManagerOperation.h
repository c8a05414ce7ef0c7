#pragma once

#include <atomic>
#include <cstdint>

#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Core/Threads/OwnCacheLine.h"
#include "Runtime/Scripting/AsyncOperation.h"

// An operation of the preload queue: Perform runs on the loading thread, then the main thread
// integrates it in time slices and finishes it. Status 0 queued, 1 performed, 2 done.
class PreloadManagerOperation : public AsyncOperation
{
public:
    enum Status : int32_t
    {
        kQueued = 0,
        kPerformed = 1,
        kDone = 2,
    };

    bool IsDone() const override { return m_Status.load(std::memory_order_acquire) == kDone; }
    float GetProgress() const override { return m_Progress.value.load(std::memory_order_relaxed); }
    int32_t GetPriority() const override { return m_Priority; }
    void SetPriority(int32_t priority) override { m_Priority = priority; }
    virtual void ReportTimings(float /*performMs*/, float /*integrateMs*/, float /*timeSlicedMs*/, float /*totalMs*/) {}

    // Loading thread.
    virtual void Perform() = 0;
    // Main thread; true when nothing is left to integrate.
    virtual bool IntegrateSlice(int /*budgetMs*/) { return true; }
    virtual void FinishOnMainThread() {}
    // True makes the next frame wait for every queued operation.
    virtual bool NeedsImmediateCompletion() const { return false; }
    // False holds the loading thread back until the main thread has finished this operation.
    virtual bool CanContinueLoadingBeforeIntegration() const { return true; }
    virtual EngineString GetOperationName() const { return EngineString(); }

    Status GetStatus() const { return static_cast<Status>(m_Status.load(std::memory_order_acquire)); }
    void SetStatus(Status status) { m_Status.store(status, std::memory_order_seq_cst); }
    void SetProgress(float progress) { m_Progress.value.store(progress, std::memory_order_relaxed); }
    std::atomic<float>& GetProgressStore() { return m_Progress.value; }

    // Timing, in nanoseconds of the monotonic clock.
    uint64_t performStart = 0;
    uint64_t performDuration = 0;
    uint64_t timeSlicedIntegration = 0;

protected:
    explicit PreloadManagerOperation(MemLabelIdentifier label) : AsyncOperation(label) {}

private:
    std::atomic<int32_t> m_Status{kQueued};
    int32_t m_Priority = 0;
    // The loading thread stores it at every object while the main thread polls the status and adds up its
    // slices beside it.
    OwnCacheLine<std::atomic<float>> m_Progress;
};
