/*
 * Creates service handlers on demand and drives them from one player-loop slot. The map holds one
 * reference to each handler, while the frame list holds plain pointers that the handlers add and
 * remove themselves as they initialise and shut down. Since listeners can do that in the middle of
 * a walk, entries are blanked during the walk and unlinked after it.
 */
#include "Runtime/Analytics/CloudWebServicesManager.h"

#include <algorithm>

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Objects/ClassImplementation.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Player/PlayerLoop.h"

namespace
{
// Looks the manager up each frame instead of keeping a pointer, so it does nothing while the
// manager table has no entry.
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
    // A new handler's count starts at 1, and that reference is the map's. The manager is set
    // before the handler is handed out, so that Initialize can join the frame list.
    CloudServiceHandler* handler = VANTO_NEW(CloudServiceHandler, kMemCloudService)(kind);
    handler->SetManager(this);
    m_Handlers.emplace(kind, handler);
    return handler;
}

void CloudWebServicesManager::UpdateHandlers()
{
    m_UpdatingHandlers = true;
    for (auto it = m_FrameList.begin(); it != m_FrameList.end(); ++it)
    {
        CloudServiceHandler* handler = *it;
        if (handler == nullptr)
            continue;
        // Held for the update: a listener letting the handler go inside it must not free it mid-call.
        handler->Retain();
        const bool leaves = handler->Update();
        // The entry is blanked before the release below, which may free the handler.
        if (leaves && *it == handler)
            *it = nullptr;
        handler->Release();
    }
    m_UpdatingHandlers = false;
    m_FrameList.remove(nullptr);
}

void CloudWebServicesManager::RemoveFromFrameList(CloudServiceHandler& handler)
{
    // Unlinking the node here would invalidate the iterator UpdateHandlers is standing on, so the
    // pointer is only overwritten.
    if (m_UpdatingHandlers)
        std::replace(m_FrameList.begin(), m_FrameList.end(), &handler, static_cast<CloudServiceHandler*>(nullptr));
    else
        m_FrameList.remove(&handler);
}

void CloudWebServicesManager::ForgetHandler(CloudServiceHandler& handler)
{
    RemoveFromFrameList(handler);
    const auto found = m_Handlers.find(handler.GetKind());
    // Erases the entry only if it is this very handler, not another of the same kind.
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
        // With no manager set, a handler that lives on does not call back into this one when it is
        // shut down or destroyed later.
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
