#include "Game/Rules/Items/ItemRequest.h"

#include "Game/Model/Nations/Nation.h"
#include "Game/Modules/NationItemModule.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
ItemRequest* ItemRequest::New(Nation* source, Nation* target, ItemRegistryEntry* entry, Province* province,
                              bool allowed)
{
    auto* request = static_cast<ItemRequest*>(scriptrt::ObjectNew(StaticClass()));
    request->source = source;
    request->target = target;
    request->entry = entry;
    request->province = province;
    request->allowed = allowed;
    return request;
}

ItemOrder* ItemRequest::Confirm()
{
    if (!allowed || !Nation::IsAlive(source))
        return nullptr;
    NationItemModule* items = NationItemModule::Of(source->GetItemModule());
    return items != nullptr ? items->StartOrder(entry, target, province, false, -1) : nullptr;
}

SCRIPTRT_CLASS(ItemRequest, "Game.dll", "Game", "ItemRequest", scriptrt::ManagedObject) {}
} // namespace Game
