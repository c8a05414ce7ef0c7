#pragma once

// A side of a war as the peace terms see it: the side's peace state (0 none, 1 the opponent gives,
// 2 this side gives) and, for each of the states 1 and 2, the provinces to be ceded and the provinces
// to be released as new nations. Main thread only.

#include <cstdint>

#include "Game/Model/Base/GameList.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace Game
{
class Nation;
class Province;
class War;

class WarSide : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(WarSide)
public:
    static WarSide* New(War* war, bool attackerSide);

    // The war's attacker or defender, by the side.
    Nation* GetNation() const;
    War* GetWar() const { return war; }
    int32_t GetState() const { return state; }
    void SetState(int32_t value) { state = value; }

    // The state's (1 or 2) cession or release list; every other state has none.
    GameList<Province*>* GetTermList(int32_t termState, bool release);
    bool IsInCessionList(const Province* province, int32_t termState) const;
    bool IsInReleaseList(const Province* province, int32_t termState) const;
    // The province is the giver's and the giver may hand it over (never its capital); a cession also
    // needs the receiver's claim on it.
    static bool CanTarget(const Province* province, const Nation* giver, const Nation* receiver, bool release);
    // Already in the other term's list for the side's state, in a term of another war of either side
    // nation, or protected for the player.
    bool IsExcluded(const Province* province, bool release) const;
    // In any list of either term of either state.
    bool HasInTerms(const Province* province) const;

    War* war = nullptr;
    bool attacker = false;
    int32_t state = 0;
    GameList<Province*> cessions[2];
    GameList<Province*> releases[2];

private:
    const GameList<Province*>* FindTermList(int32_t termState, bool release) const;
};
} // namespace Game
