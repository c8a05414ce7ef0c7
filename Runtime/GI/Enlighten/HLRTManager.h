#pragma once

#include <cstdint>

#include "Shims/GIKit/UpdateManager.h"

// The kit's update manager as the runtime creates it: allocated in the kit's memory and ended through
// Release; every system it allocates is an AtlasedSystem, not yet bound to a texture set.
class HLRTManager final : public gikit::MultithreadCpuUpdateManager
{
public:
    explicit HLRTManager(const gikit::UpdateManagerProperties& properties)
        : gikit::MultithreadCpuUpdateManager(properties)
    {
    }
    // Runs the destructor, then frees the object through the kit's allocator.
    void Release();

protected:
    gikit::CpuSystem* CreateSystem(const gikit::InputWorkspace& workspace, const void* visibility,
                                   int32_t precisionHint) override;
};

// The one way GI code sends a command to the update manager: copied into the queue while the kit runs its
// worker thread, run at once on the calling thread before (it has taken effect when this returns).
void PostUpdateManagerCommand(gikit::Command& command, HLRTManager& manager);

// The number of "EnlightenWorker" threads for a device of `processorCount` processors at the lightmap
// settings' runtime CPU usage `usage` (a percentage; 25 without lightmap settings): the truncated share of the
// processors, at least 1 and at most all of them.
int32_t GetWorkerThreadCount(int32_t processorCount, int32_t usage);
// The same for this device and the active lightmap settings.
int32_t GetWorkerThreadCount();

// A new update manager over a new group of `workerCount` threads, with the properties the runtime creates
// every update manager with.
HLRTManager* CreateHLRTManager(int32_t workerCount);
