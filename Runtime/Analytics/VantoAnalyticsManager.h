#pragma once

#include "Runtime/Objects/GameManager.h"

namespace VantoEngine::Analytics
{
class VantoAnalytics;
}

// Manager 21 of the manager table: owns the analytics service, made when a script first asks for it.
// Stores nothing of its own.
class VantoAnalyticsManager final : public GlobalGameManager
{
public:
    explicit VantoAnalyticsManager(MemLabelIdentifier label) : GlobalGameManager(label) {}
    ~VantoAnalyticsManager() override;
    const TypeRecord* GetType() const override;

    // The service, made first when missing. When the connect settings enable analytics, its accepted
    // events are also kept in the event file under the persistent data path.
    VantoEngine::Analytics::VantoAnalytics& GetAnalytics();
    // Null until GetAnalytics made it.
    VantoEngine::Analytics::VantoAnalytics* GetAnalyticsIfCreated() const { return m_Service; }

    VANTO_DECLARE_TRANSFERS;

private:
    VantoEngine::Analytics::VantoAnalytics* m_Service = nullptr;
};

// Null when the global managers file holds none.
VantoAnalyticsManager* GetVantoAnalyticsManagerPtr();
