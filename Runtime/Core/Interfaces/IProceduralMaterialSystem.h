#pragma once

// The procedural-material module as the loading code sees it: it generates textures in the background
// and publishes itself through SetProceduralMaterialSystem while it runs. Loads count themselves on the
// loading thread; everything else runs on the main thread.
class IProceduralMaterialSystem
{
public:
    virtual ~IProceduralMaterialSystem() = default;
    // Any thread: one more load has started reading.
    virtual void CountLoad() = 0;
    // True while generation requests are pending or running.
    virtual bool IsBusy() = 0;
    // Runs the main thread's share of the generation work; `stopping` while the loader shuts down.
    virtual void Update(bool stopping) = 0;
    // Main thread: returns once nothing is pending (a blocking resource load finishes its materials).
    virtual void WaitForAll() = 0;
};
