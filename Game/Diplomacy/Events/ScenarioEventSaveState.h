#pragma once

// The saved form of the event manager's runtime state (save record 10): the three random pools, the
// two chain-event lists, the start queue, the pending starts, the used flags of the one-shot
// definitions, the running events, the event waiting for the player's answer and the pool B searches
// that have not ended. Definitions are
// saved by key and found again in the loaded scenario's key table, so a save restores only events the
// scenario still registers; an unknown key never stops a load and keeps the stream aligned. Events the
// game makes while it runs (a nation's ratio and stage events, the council's, the critical relations
// event) have no key in the table: a start or a running event of one carries the definition itself.
// Reading changes nothing: keys, nation indices and carried definitions wait in the state until
// RestoreSaveState finds them in the loaded scenario and registry.

#include <cstdint>

#include "Game/Diplomacy/Events/RunningEvent.h"
#include "Game/Model/Base/GameList.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace Game
{
class BinaryReader;
class BinaryWriter;

// A definition of a saved list by key, with the countdown and used flag it had.
struct SavedEventDefinition
{
    scriptrt::String* key = nullptr;
    int32_t countdown = 0;
    bool used = false;
};

// A definition a save carries (one not registered by key): its binary form as read, built again over
// the loaded registry; empty for a definition found by its key.
using SavedEventBody = GameList<uint8_t>;

// A start as saved: nations by index (-1: none).
struct SavedEventStart
{
    scriptrt::String* key = nullptr;
    int32_t nationIndex = -1;
    int32_t delay = 0;
    GameList<int32_t> targets;
    SavedEventBody body;
};

// The event shown to the player and not yet answered.
struct SavedCurrentEvent
{
    bool present = false;
    scriptrt::String* key = nullptr;
    SavedEventBody body;
    int32_t nationIndex = -1;
    int32_t shownDay = 0;
    GameList<int32_t> targets;
};

struct SavedRunningEvent
{
    scriptrt::String* key = nullptr;
    SavedEventBody body;
    int32_t optionIndex = -1;
    int32_t effectDay = 0;
    int32_t endDay = 0;
    bool applied = false;
    int32_t nationIndex = -1;
    bool twoNations = false;
    int32_t firstNationIndex = -1;
    int32_t secondNationIndex = -1;
    GameList<int32_t> targets;
    GameList<SavedActionValue> actionValues;
};

// A pool B search that has not ended (one that spans frames): its copy of pool B by key (the search
// reads only the copy's size; a key the scenario no longer has keeps its place), the index of its next
// attempt and the entry that attempt has drawn.
struct SavedPoolBSearch
{
    GameList<scriptrt::String*> copy;
    int32_t index = 0;
    bool drawn = false;
    bool waiting = false;
    scriptrt::String* entry = nullptr; // none: the draw fell past pool B's end
};

class ScenarioEventSaveState : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ScenarioEventSaveState)
public:
    static ScenarioEventSaveState* New();

    // Bounds a reader applies before it allocates (beside the bytes left).
    static constexpr int32_t kMaxEntries = 1 << 20;

    GameList<SavedEventDefinition> poolA;
    GameList<SavedEventDefinition> poolB;
    GameList<SavedEventDefinition> poolC;
    GameList<SavedEventDefinition> directChainEvents;
    GameList<SavedEventDefinition> randomChainEvents;
    GameList<SavedRunningEvent> runningEvents;
    GameList<SavedEventStart> queuedStarts;
    GameList<SavedEventStart> pendingStarts;
    GameList<SavedEventDefinition> oneShotDefinitions;
    SavedCurrentEvent currentEvent;
    GameList<SavedPoolBSearch> poolBSearches;

    void WriteTo(BinaryWriter& writer) const;
    // Null (the reader marked failed) for bytes that are not a record. Keys and nation indices are
    // kept as read: the restore finds them in the scenario and registry the load has set up.
    static ScenarioEventSaveState* ReadFrom(BinaryReader& reader);
};
} // namespace Game
