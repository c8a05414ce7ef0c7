/*
 * Ties the analytics service to the engine: the manager listens for session changes, makes the
 * service on first need and holds one reference to it until its own destruction. Both the session
 * callback and direct callers end in GetAnalytics, so there is one place where the service is
 * created and its event file chosen.
 */
#include "Runtime/Analytics/VantoAnalyticsManager.h"

#include "Runtime/Analytics/VantoAnalytics.h"
#include "Runtime/Analytics/VantoConnectService.h"
#include "Runtime/Analytics/VantoConnectSettings.h"
#include "Runtime/Core/Callbacks/EngineCallbacks.h"
#include "Runtime/Files/ApplicationFolders.h"
#include "Runtime/Objects/ClassImplementation.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Objects/RegisteredTypes.h"

using VantoEngine::Analytics::kAnalyticsEventFileName;
using VantoEngine::Analytics::VantoAnalytics;

VantoAnalyticsManager::VantoAnalyticsManager(MemLabelIdentifier label) : GlobalGameManager(label)
{
    // The manager passes itself as user data, which HeardSessionState casts back to reach the
    // member function.
    GetEngineCallbacks().sessionStateChanged.Register(nullptr, &VantoAnalyticsManager::HeardSessionState, this);
}

VantoAnalyticsManager::~VantoAnalyticsManager()
{
    // Must match the registration's function and user pointer; a callback left behind would later
    // run on a destroyed manager.
    GetEngineCallbacks().sessionStateChanged.Unregister(&VantoAnalyticsManager::HeardSessionState, this);
    // Scripting handlers may still hold the service; it lives until they release it.
    if (m_Service != nullptr)
        m_Service->Release();
}

const TypeRecord* VantoAnalyticsManager::GetType() const
{
    return &TypeOf::VantoAnalyticsManager;
}

VantoAnalytics& VantoAnalyticsManager::GetAnalytics()
{
    if (m_Service == nullptr)
    {
        m_Service = VantoAnalytics::Create();
        const VantoConnectSettings* settings = GetVantoConnectSettingsPtr();
        // Read only while the service is being made, so changing the setting afterwards does not
        // affect an existing service.
        if (settings != nullptr && settings->m_VantoAnalyticsSettings.m_Enabled)
        {
            // With an empty folder no file path is set, rather than one starting at the root.
            const EngineString folder = GetPersistentDataPath();
            if (!folder.empty())
                m_Service->GetLocalSink().SetFilePath(folder + "/" + kAnalyticsEventFileName);
        }
    }
    return *m_Service;
}

void VantoAnalyticsManager::HeardSessionState(void* self, int32_t state, uint64_t, uint64_t)
{
    static_cast<VantoAnalyticsManager*>(self)->OnSessionStateChanged(state);
}

void VantoAnalyticsManager::OnSessionStateChanged(int32_t state)
{
    if (state == VantoEngine::Analytics::kSessionStarted && m_Service == nullptr)
        GetAnalytics();
}

template <class TransferFunction> void VantoAnalyticsManager::Transfer(TransferFunction& transfer)
{
    GlobalGameManager::Transfer(transfer);
}

VANTO_IMPLEMENT_TRANSFERS(VantoAnalyticsManager);

VantoAnalyticsManager* GetVantoAnalyticsManagerPtr()
{
    // A static cast keeps null as null, so an empty slot reaches the caller as null.
    return static_cast<VantoAnalyticsManager*>(GetManagerByIndex(ManagerContext::kVantoAnalyticsManager));
}

VANTO_REGISTER_CLASS(VantoAnalyticsManager, VantoAnalyticsManager);
