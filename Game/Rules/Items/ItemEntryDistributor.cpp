/*
 * Applies one step to the item module of each living nation, from the end of the list to its
 * start. Granting and revoking share this walk and differ only in the module call they pass, both
 * with the key kept in the distributor.
 */
#include "Game/Rules/Items/ItemEntryDistributor.h"

#include "Game/Model/Nations/Nation.h"
#include "Game/Modules/NationItemModule.h"

namespace Game
{
namespace
{
template <class Step> void EachItemModuleFromTheLast(const GameList<Nation*>& nations, Step step)
{
    // IsAlive comes before the first dereference, so a null or destroyed nation is skipped without
    // being read.
    for (auto nation = nations.rbegin(); nation != nations.rend(); ++nation)
        if (Nation::IsAlive(*nation))
            if (NationItemModule* items = NationItemModule::Of((*nation)->GetItemModule()))
                step(*items);
}
} // namespace

ItemEntryDistributor* ItemEntryDistributor::New(scriptrt::String* entryKey)
{
    auto* made = static_cast<ItemEntryDistributor*>(scriptrt::ObjectNew(StaticClass()));
    made->key = entryKey;
    return made;
}

void ItemEntryDistributor::AddToAll(const GameList<Nation*>& nations) const
{
    EachItemModuleFromTheLast(nations, [this](NationItemModule& items) { items.AddEntry(key); });
}

void ItemEntryDistributor::RemoveFromAll(const GameList<Nation*>& nations) const
{
    EachItemModuleFromTheLast(nations, [this](NationItemModule& items) { items.RevokeByKey(key); });
}

SCRIPTRT_CLASS(ItemEntryDistributor, "Game.dll", "Game", "ItemEntryDistributor", scriptrt::ManagedObject)
{
    c.AddField("key", &ItemEntryDistributor::key);
}
} // namespace Game
