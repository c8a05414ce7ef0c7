#pragma once

#include "Runtime/Objects/GameManager.h"

namespace VantoEngine::Analytics
{
class VantoAnalytics;
}

// Manager 21 of the manager table: owns the analytics service, made at the first started player session
// or when a script first asks for it, whichever comes first. Stores nothing of its own.
class VantoAnalyticsManager final : public GlobalGameManager
{
public:
    // Listens to the session-state list from its construction to its destruction.
    explicit VantoAnalyticsManager(MemLabelIdentifier label);
    ~VantoAnalyticsManager() override;
    const TypeRecord* GetType() const override;

    // The service, made first when missing. When the connect settings enable analytics, its accepted
    // events are also kept in the event file under the persistent data path.
    VantoEngine::Analytics::VantoAnalytics& GetAnalytics();
    // Null until GetAnalytics made it.
    VantoEngine::Analytics::VantoAnalytics* GetAnalyticsIfCreated() const { return m_Service; }

    // A started session makes the service when there is none yet; every other change does nothing.
    void OnSessionStateChanged(int32_t state);

    VANTO_DECLARE_TRANSFERS;

private:
    static void HeardSessionState(void* self, int32_t state, uint64_t sessionId, uint64_t elapsedMs);

    VantoEngine::Analytics::VantoAnalytics* m_Service = nullptr;
};

// Null when the global managers file holds none.
VantoAnalyticsManager* GetVantoAnalyticsManagerPtr();
