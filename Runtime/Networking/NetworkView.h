#pragma once

#include <cstdint>

#include "Runtime/Networking/NetworkViewID.h"
#include "Runtime/Objects/Behaviour.h"

// The component that gives a game object a network identity and names the component whose state the
// legacy networking synchronises. Only its stored fields exist in this build.
class NetworkView final : public Behaviour
{
public:
    // How the observed state is sent.
    enum StateSynchronization : int32_t
    {
        kSynchronizationOff = 0,
        kReliableDeltaCompressed = 1,
        kUnreliable = 2,
    };

    explicit NetworkView(MemLabelIdentifier label) : Behaviour(label) {}

    const TypeRecord* GetType() const override;
    VANTO_DECLARE_TRANSFERS;

    int32_t GetStateSynchronization() const { return m_StateSynchronization; }
    void SetStateSynchronization(int32_t mode) { m_StateSynchronization = mode; }
    // The observed component's instance identifier; 0 for none.
    int32_t GetObserved() const { return m_Observed; }
    void SetObserved(int32_t instanceID) { m_Observed = instanceID; }
    const NetworkViewID& GetViewID() const { return m_ViewID; }
    void SetViewID(const NetworkViewID& viewID) { m_ViewID = viewID; }

protected:
    // The network manager's view lists do not exist yet.
    void AddToManager() override {}
    void RemoveFromManager() override {}

private:
    int32_t m_StateSynchronization = kReliableDeltaCompressed;
    int32_t m_Observed = 0;
    NetworkViewID m_ViewID;
};
