#pragma once

#include <cstdint>

#include "Shims/PhysicsKit/Foundation.h"
#include "Shims/PhysicsKit/Tasks.h"

// What the engine hands the physics kit: its memory, its log and its job system. Each is one
// process-wide object that exists before the kit is started; the kit calls them from any thread, the
// simulation's workers among them.

// Blocks of the physics memory label, 16-byte aligned.
class KitAllocator final : public physkit::AllocatorCallback
{
public:
    void* Allocate(size_t size, const char* typeName, const char* file, int line) override;
    void Deallocate(void* block) override;
};

// The kit's reports in the engine's log: warnings are dropped, debug information is logged and then
// reported as an error, everything else is an error with the kit's file and line.
class KitErrorStream final : public physkit::ErrorCallback
{
public:
    void ReportError(physkit::ErrorCode code, const char* message, const char* file, int line) override;
};

// Runs each kit task as one job of the engine's job system, nobody waiting on its fence; without a job
// system the task runs at once on the calling thread.
class KitJobDispatcher final : public physkit::CpuDispatcher
{
public:
    void SubmitTask(physkit::BaseTask& task) override;
    uint32_t GetWorkerCount() const override;
};

KitAllocator& GetKitAllocator();
KitErrorStream& GetKitErrorStream();
KitJobDispatcher& GetKitJobDispatcher();
