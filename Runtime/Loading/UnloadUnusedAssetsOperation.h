#pragma once

#include <cstdint>

#include "Runtime/Loading/PreloadManagerOperation.h"

// After a single-scene load: closes the serialized files that hold no loaded object on the loading
// thread, then collects unreferenced assets on the main thread. The loading thread waits for the
// collection, so no later operation loads objects meanwhile.
class UnloadUnusedAssetsOperation final : public PreloadManagerOperation
{
public:
    UnloadUnusedAssetsOperation(MemLabelIdentifier label, uint8_t collectorFlag)
        : PreloadManagerOperation(label), m_CollectorFlag(collectorFlag)
    {
    }

    void Perform() override;
    void FinishOnMainThread() override;
    bool CanContinueLoadingBeforeIntegration() const override { return false; }

private:
    uint8_t m_CollectorFlag;
};

// Queues the operation; the caller holds the returned reference.
UnloadUnusedAssetsOperation* CreateUnloadUnusedAssetsOperation(uint8_t collectorFlag);
