#pragma once

// Hands one item registry entry, by key, to every nation of a list or takes it back from each: walked
// from the last nation to the first, skipping null and destroyed nations and nations without an item
// module. Main thread only.

#include "Game/Model/Base/GameList.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace Game
{
class Nation;

class ItemEntryDistributor : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ItemEntryDistributor)
public:
    static ItemEntryDistributor* New(scriptrt::String* key);

    // The entry is granted at once (a nation that has it completed keeps it as it is).
    void AddToAll(const GameList<Nation*>& nations) const;
    void RemoveFromAll(const GameList<Nation*>& nations) const;

    scriptrt::String* key = nullptr;
};
} // namespace Game
