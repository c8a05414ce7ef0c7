#pragma once

// A set of stage cards, one per level of the ladder, bound at play time: each card takes the level of
// its index, refreshes whenever it is enabled and on every job change of the player's items, and tells
// its owner (the item tree window) when it is chosen. Main thread only.

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace Game
{
class ItemTreeWindow;
class StageCard;

class StageCardList : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(StageCardList)
public:
    // Scene data.
    scriptrt::List<StageCard*>* cards = nullptr;

    // Nothing without a session and its ladder; missing cards are dropped from the list.
    void Bind(ItemTreeWindow* owner);
};
} // namespace Game
