#pragma once

// The nation ring's relations action: the item kind button of the pact entry, which waits for the
// game's one pact cooldown (the days until its end day show while it runs) and shows the chance that
// the focused nation accepts.

#include "Game/UI/ActionRing/ItemKindActionButton.h"

namespace Game
{
class RelationActionButton : public ItemKindActionButton
{
    SCRIPTRT_MANAGED_CLASS(RelationActionButton)
public:
    // State: the unit word of the ready-day label.
    scriptrt::String* daysText = nullptr;

    void SetUp() override;
    void Refresh() override;
    void ShowChance(Nation* player, Nation* target);
};
} // namespace Game
