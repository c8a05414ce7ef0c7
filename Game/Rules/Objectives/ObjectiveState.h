#pragma once

// The objective manager's saved state (save record 8): the news flag, the active objectives and the pool,
// each with its own saved state, and the player nation's objective set. A snapshot holds the live
// objectives; a read state holds the saved records (fresh objectives carrying only the saved part).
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
    // The state with nothing in it, as a game without objectives saves it.
    static void WriteEmpty(BinaryWriter& writer);
};
} // namespace Game
