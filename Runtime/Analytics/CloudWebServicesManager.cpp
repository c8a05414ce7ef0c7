#include "Runtime/Analytics/CloudWebServicesManager.h"

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Objects/ClassImplementation.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Player/PlayerLoop.h"

namespace
{
void CloudWebServicesManagerFrameHook()
{
    if (CloudWebServicesManager* manager = GetCloudWebServicesManagerPtr())
        manager->UpdateHandlers();
}
} // namespace

CloudWebServicesManager::CloudWebServicesManager(MemLabelIdentifier label) : GlobalGameManager(label)
{
    GetPlayerLoopSlots().frame[kCloudServicesUpdate] = &CloudWebServicesManagerFrameHook;
}

CloudWebServicesManager::~CloudWebServicesManager()
{
    ReleaseAllHandlers();
}

const TypeRecord* CloudWebServicesManager::GetType() const
{
    return &TypeOf::CloudWebServicesManager;
}

CloudWebServicesManager::CloudServiceHandler* CloudWebServicesManager::GetServiceHandler(CloudServiceKind kind)
{
    if (kind <= VantoEngine::Analytics::kCloudServiceUnknown || kind >= VantoEngine::Analytics::kCloudServiceKindCount)
        return nullptr;
    const auto found = m_Handlers.find(kind);
    if (found != m_Handlers.end())
        return found->second;
    CloudServiceHandler* handler = VANTO_NEW(CloudServiceHandler, kMemCloudService)(kind);
    handler->SetManager(this);
    m_Handlers.emplace(kind, handler);
    return handler;
}

void CloudWebServicesManager::UpdateHandlers()
{
    for (auto it = m_FrameList.begin(); it != m_FrameList.end();)
    {
        if ((*it)->Update())
            it = m_FrameList.erase(it);
        else
            ++it;
    }
}

void CloudWebServicesManager::ForgetHandler(CloudServiceHandler& handler)
{
    RemoveFromFrameList(handler);
    const auto found = m_Handlers.find(handler.GetKind());
    if (found != m_Handlers.end() && found->second == &handler)
        m_Handlers.erase(found);
}

void CloudWebServicesManager::ReleaseAllHandlers()
{
    // A handler someone still holds outlives the manager: it leaves the frame list now and forgets it.
    const std::map<CloudServiceKind, CloudServiceHandler*> handlers = m_Handlers;
    for (const auto& [kind, handler] : handlers)
    {
        RemoveFromFrameList(*handler);
        handler->SetManager(nullptr);
        handler->Release();
    }
    m_Handlers.clear();
    m_FrameList.clear();
}

template <class TransferFunction> void CloudWebServicesManager::Transfer(TransferFunction& transfer)
{
    GlobalGameManager::Transfer(transfer);
}

VANTO_IMPLEMENT_TRANSFERS(CloudWebServicesManager);

CloudWebServicesManager* GetCloudWebServicesManagerPtr()
{
    return static_cast<CloudWebServicesManager*>(GetManagerByIndex(ManagerContext::kCloudWebServicesManager));
}

VANTO_REGISTER_CLASS(CloudWebServicesManager, CloudWebServicesManager);
