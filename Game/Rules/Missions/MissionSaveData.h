#pragma once

// The mission slots' saved state (save record 15): a count of slots, then per slot its key and its
// record: stored integer, progress, completion and deadline days, state, the chosen mission's key, that
// mission's run-time state when one is chosen, and the keys of the missions taken out of the slot. The
// keys and the count let a load refuse a save of another slot list instead of giving one slot's state to
// another. Main thread only.

#include <cstdint>
#include <string>

#include "Game/Model/Base/GameList.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace Game
{
class ActiveMissionTracker;
class BinaryReader;
class BinaryWriter;
class MissionSlot;
class ScenarioObjective;

class MissionSaveRecord : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(MissionSaveRecord)
public:
    // State 0, no chosen mission, nothing removed.
    static MissionSaveRecord* New();

    int32_t value = 0;
    float progress = 0.0f;
    int32_t completedDay = 0;
    int32_t deadlineDay = 0;
    int32_t state = 0;
    scriptrt::String* chosenMissionKey = nullptr;
    // What was saved of the chosen mission (a fresh mission carrying only its run-time state).
    ScenarioObjective* chosenMission = nullptr;
    GameList<scriptrt::String*> removedMissions;

    // The record as the slot and its chosen mission (null: none) stand.
    static void Write(BinaryWriter& writer, const MissionSlot& slot, ScenarioObjective* chosen);
    // Null when the bytes do not hold a whole record.
    static MissionSaveRecord* Read(BinaryReader& reader);
};

class MissionSaveData : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(MissionSaveData)
public:
    static MissionSaveData* New();

    GameList<scriptrt::String*> slotKeys;
    GameList<MissionSaveRecord*> records;

    // The record saved under the slot's key; null when none.
    MissionSaveRecord* Find(const scriptrt::String* slotKey) const;

    // The slots' records in list order (an empty place in the list has none).
    static void WriteSave(BinaryWriter& writer, scriptrt::List<MissionSlot*>* slots,
                          const ActiveMissionTracker* tracker);
    // Null, with the reason, when the bytes do not hold the records or, given the running game's slots,
    // when they do not name exactly those slots or a chosen mission a slot does not offer.
    static MissionSaveData* Read(BinaryReader& reader, scriptrt::List<MissionSlot*>* slots, std::string& error);
};
} // namespace Game
