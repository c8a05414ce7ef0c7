#pragma once

// One cloud service's background queue: exactly one worker thread, so the service's file and request
// jobs run one after another in the order they were queued, and the producer and the dispatcher can
// share their blocks without locks.

#include "Runtime/Core/Jobs/JobFence.h"

class WorkerJobQueue;

namespace VantoEngine::Analytics
{
class ICloudJobScheduler
{
public:
    virtual bool Start() = 0;
    virtual bool Stop() = 0;
    // Only while started. The data must outlive the job or carry its own reference.
    virtual bool ScheduleJob(JobFunc function, void* data) = 0;
    virtual ~ICloudJobScheduler() = default;
};

class CloudJobScheduler final : public ICloudJobScheduler
{
public:
    CloudJobScheduler() = default;
    ~CloudJobScheduler() override { Stop(); }
    CloudJobScheduler(const CloudJobScheduler&) = delete;
    CloudJobScheduler& operator=(const CloudJobScheduler&) = delete;

    // False when already started; the running queue is kept.
    bool Start() override;
    // Jobs still waiting run before the worker is joined. False when not started.
    bool Stop() override;
    bool ScheduleJob(JobFunc function, void* data) override;
    bool IsStarted() const { return m_Started; }

private:
    bool m_Started = false;
    WorkerJobQueue* m_Queue = nullptr;
};
} // namespace VantoEngine::Analytics
