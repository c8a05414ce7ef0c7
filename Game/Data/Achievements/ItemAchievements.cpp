/*
 * Conditions on the items of the player's nation: a named set all completed, or a number of
 * flagged items completed. Both read the nation's item module afresh at each check and keep no
 * progress of their own.
 */
#include "Game/Data/Achievements/ItemAchievements.h"

#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Modules/NationItemModule.h"
#include "Game/Rules/Items/ItemNode.h"
#include "Game/Rules/Items/NationItemEntry.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
const NationItemModule* AchievementItems(const Nation* nation)
{
    return nation != nullptr ? NationItemModule::Of(nation->GetItemModule()) : nullptr;
}

// Needs a non-null nation. A nation without a definition or without a key list has no starting
// items.
bool IsStartingItem(const Nation* nation, const scriptrt::String* name)
{
    const NationDefinition* definition = nation->GetDefinition();
    scriptrt::List<scriptrt::String*>* own = definition != nullptr ? definition->startingItemKeys : nullptr;
    if (own == nullptr)
        return false;
    for (int32_t i = 0; i < own->Count(); ++i)
        if (scriptrt::StringEquals((*own)[i], name))
            return true;
    return false;
}
} // namespace

ItemSetAchievement* ItemSetAchievement::New()
{
    auto* achievement = static_cast<ItemSetAchievement*>(scriptrt::ObjectNew(StaticClass()));
    achievement->itemNames = scriptrt::List<scriptrt::String*>::New();
    return achievement;
}

bool ItemSetAchievement::IsMet(Nation* nation, AchievementManager*, GameSession*)
{
    // No list means no demands, so the set counts as met; an empty list gives the same result
    // through the loop, even without an item module.
    if (itemNames == nullptr)
        return true;
    const NationItemModule* items = AchievementItems(nation);
    for (int32_t i = 0; i < itemNames->Count(); ++i)
    {
        const scriptrt::String* name = (*itemNames)[i];
        // The module test must come first: a module implies a nation, which IsStartingItem
        // dereferences. A starting item fails the whole set even when completed, since the nation
        // did not earn it.
        if (items == nullptr || IsStartingItem(nation, name) || !items->IsCompleted(name))
            return false;
    }
    return true;
}

CompletedItemsAchievement* CompletedItemsAchievement::New()
{
    return static_cast<CompletedItemsAchievement*>(scriptrt::ObjectNew(StaticClass()));
}

bool CompletedItemsAchievement::IsMet(Nation* nation, AchievementManager*, GameSession*)
{
    const NationItemModule* items = AchievementItems(nation);
    // Same answer as counting zero items: a threshold of 0 is met, a threshold of 1 is not.
    if (items == nullptr)
        return threshold <= 0;
    int32_t counted = 0;
    for (const NationItemEntry* entry : items->entries)
    {
        // Stops as soon as the answer is known: with a threshold of 3, entries after the third
        // counted one are not looked at.
        if (counted >= threshold)
            break;
        // Completed entries without data, or whose data lacks the flag, do not count.
        if (entry != nullptr && entry->IsCompleted() && entry->GetData() != nullptr && entry->GetData()->flag)
            ++counted;
    }
    return counted >= threshold;
}

SCRIPTRT_CLASS(ItemSetAchievement, "Game.dll", "Game", "ItemSetAchievement", Achievement)
{
    c.Serializable();
    c.AddField("itemNames", &ItemSetAchievement::itemNames);
}

SCRIPTRT_CLASS(CompletedItemsAchievement, "Game.dll", "Game", "CompletedItemsAchievement", Achievement)
{
    c.Serializable();
    c.AddField("threshold", &CompletedItemsAchievement::threshold);
}
} // namespace Game
