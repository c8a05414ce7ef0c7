/*
 * Holds one settings record per service as a member and handles them alike through a list of base
 * pointers. The constructor registers each record, which also makes this object its owner; Reset
 * and the destructor then walk that list. Transfer names the records one by one instead, so a new
 * record has to be added both in the constructor and there.
 */
#include "Runtime/Analytics/VantoConnectSettings.h"

#include "Runtime/Objects/ClassImplementation.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Objects/RegisteredTypes.h"

VantoConnectSettings::VantoConnectSettings(MemLabelIdentifier label) : GlobalGameManager(label)
{
    RegisterSettings(m_CrashReportingSettings);
    RegisterSettings(m_VantoAnalyticsSettings);
    RegisterSettings(m_VantoAdsSettings);
}

VantoConnectSettings::~VantoConnectSettings()
{
    // The member records are destroyed only after this body has run, so the calls still reach live
    // objects.
    for (BaseConnectSettings* record : m_Registered)
        record->OnOwnerDestroyed();
}

const TypeRecord* VantoConnectSettings::GetType() const
{
    return &TypeOf::VantoConnectSettings;
}

void VantoConnectSettings::RegisterSettings(BaseConnectSettings& record)
{
    m_Registered.push_back(&record);
    record.SetOwner(this);
}

void VantoConnectSettings::Reset()
{
    m_Enabled = false;
    m_TestMode = false;
    for (BaseConnectSettings* record : m_Registered)
        record->Reset();
}

template <class TransferFunction> void VantoConnectSettings::Transfer(TransferFunction& transfer)
{
    // The order of these calls is the stored layout, so moving one changes the bytes.
    GlobalGameManager::Transfer(transfer);
    transfer.Transfer(m_Enabled, "m_Enabled");
    transfer.Transfer(m_TestMode, "m_TestMode");
    transfer.Align();
    transfer.TransferString(m_TestEventUrl, "m_TestEventUrl");
    transfer.Align();
    transfer.TransferString(m_TestConfigUrl, "m_TestConfigUrl");
    transfer.Align();
    transfer.Align();
    transfer.Transfer(m_CrashReportingSettings, "CrashReportingSettings");
    transfer.Transfer(m_VantoAnalyticsSettings, "VantoAnalyticsSettings");
    transfer.Transfer(m_VantoAdsSettings, "VantoAdsSettings");
}

VANTO_IMPLEMENT_TRANSFERS(VantoConnectSettings);

VantoConnectSettings* GetVantoConnectSettingsPtr()
{
    return static_cast<VantoConnectSettings*>(GetManagerByIndex(ManagerContext::kVantoConnectSettings));
}

VANTO_REGISTER_CLASS(VantoConnectSettings, VantoConnectSettings);
