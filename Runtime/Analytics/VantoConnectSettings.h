#pragma once

#include <vector>

#include "Runtime/Analytics/ConnectSettingsRecords.h"
#include "Runtime/Objects/GameManager.h"

// The project-wide settings of the cloud services: manager 22 of the manager table. It stores the
// connect switches and test endpoints and one record per service; no connect client reads the
// endpoints in this build, and the analytics record's switch only decides whether accepted events
// are also kept in a file.
class VantoConnectSettings : public GlobalGameManager
{
public:
    explicit VantoConnectSettings(MemLabelIdentifier label);
    ~VantoConnectSettings() override;
    const TypeRecord* GetType() const override;
    // Switches and records back to their defaults; the test URLs stay.
    void Reset() override;

    bool m_Enabled = false;
    bool m_TestMode = false;
    EngineString m_TestEventUrl;
    EngineString m_TestConfigUrl;
    CrashReportingSettings m_CrashReportingSettings;
    VantoAnalyticsSettings m_VantoAnalyticsSettings;
    VantoAdsSettings m_VantoAdsSettings;

    const std::vector<BaseConnectSettings*>& GetRegisteredSettings() const { return m_Registered; }

    VANTO_DECLARE_TRANSFERS;

private:
    void RegisterSettings(BaseConnectSettings& record);

    std::vector<BaseConnectSettings*> m_Registered;
};

// Null when the global managers file holds none.
VantoConnectSettings* GetVantoConnectSettingsPtr();
