#pragma once

// The achievements the nation item module checks when an item of the player's nation completes.

#include <cstdint>

#include "Game/Data/Achievements/AchievementManager.h"

namespace Game
{
// Met when every listed item is completed by the nation and none of them is one of its starting items;
// an empty list is met.
class ItemSetAchievement : public Achievement
{
    SCRIPTRT_MANAGED_CLASS(ItemSetAchievement)
public:
    static ItemSetAchievement* New();

    scriptrt::List<scriptrt::String*>* itemNames = nullptr;

    bool IsMet(Nation* nation, AchievementManager* manager, GameSession* session) override;
};

// Met when at least `threshold` of the nation's items are completed and counted (their node's flag set).
class CompletedItemsAchievement : public Achievement
{
    SCRIPTRT_MANAGED_CLASS(CompletedItemsAchievement)
public:
    static CompletedItemsAchievement* New();

    int32_t threshold = 1;

    bool IsMet(Nation* nation, AchievementManager* manager, GameSession* session) override;
};
} // namespace Game
