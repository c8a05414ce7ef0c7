#pragma once

// The objective manager's saved state (save record 8): the news flag, the active objectives and the pool,
// each with its own saved state, and the player nation's objective set. A snapshot holds the live
// objectives; a read state holds the saved records (fresh objectives carrying only the saved part).
// The set's entries are saved records of the same layout, whatever class the set's owner keeps them in.
// Main thread only.

#include <cstdint>

#include "Game/Model/Base/GameList.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace Game
{
class BinaryReader;
class BinaryWriter;
class ScenarioObjective;
class WorldRegistry;

class ObjectiveState : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ObjectiveState)
public:
    static ObjectiveState* New();

    bool news = false;
    bool setFlag = false;
    GameList<ScenarioObjective*> activeEntries;
    GameList<ScenarioObjective*> candidateEntries;
    GameList<ScenarioObjective*> setEntriesA;
    GameList<ScenarioObjective*> setEntriesB;
    int32_t playerNationIndex = -1;
    scriptrt::String* setName = nullptr;
    bool hasSet = false;

    // news, the active entries, the pool, then the has-set flag and, only with a set, its index, name,
    // flag and two lists.
    void Write(BinaryWriter& writer) const;
    // Null when the bytes do not hold a whole state.
    static ObjectiveState* Read(BinaryReader& reader, const WorldRegistry* registry);
    // No objectives, and the player nation's set when its owner has one, as a game without an objective
    // manager saves it.
    static void WriteEmpty(BinaryWriter& writer);

    // The set's part filled by the set's owner (nothing when none is hooked: the state has no set).
    void FillSet();
    // The set's part handed back to its owner; nothing without a set, a nation index or a name.
    void RestoreSet(const WorldRegistry* registry) const;
};

// The owner of the player nation's objective set, which record 8 carries after the objectives. The set
// lives with whoever runs the player's own goals; these hooks keep the record's layout in one place.
struct ObjectiveSetHooks
{
    // Sets hasSet and, with a set, playerNationIndex, setName, setFlag, setEntriesA and setEntriesB.
    void (*fill)(ObjectiveState& state) = nullptr;
    void (*restore)(const ObjectiveState& state, const WorldRegistry* registry) = nullptr;
    static ObjectiveSetHooks Hooks;
};
} // namespace Game
