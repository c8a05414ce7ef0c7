#pragma once

// The mission slots of a game and the mission sets they draw from: slots started and completed by key,
// the daily step (completed slots' progress falls on the first day of each month), a slot of a kind
// drawn at random, a mission found by key, and the slots' state in save record 15. Missions run only
// with option 1 of the game's option mask and not while switched off for the game (a save records which;
// its load sets the switch). Main thread only.

#include <cstdint>

#include "Game/Model/Base/GameList.h"
#include "Game/Model/Time/TimedObject.h"
#include "ScriptingAPI/Core/NovaBehaviour.h"
#include "ScriptingAPI/Events/EventCall.h"

namespace Game
{
class BinaryReader;
class BinaryWriter;
class MissionSaveData;
class MissionSet;
class MissionSlot;
class ScenarioObjective;

class MissionManager : public VantoEngine::NovaBehaviour, public TimedObject
{
    SCRIPTRT_MANAGED_CLASS(MissionManager)
public:
    static constexpr int32_t kTimeGroup = 0;
    // The option mask's bit of the missions.
    static constexpr int32_t kOption = 1;

    // ---- Designer data ----
    scriptrt::List<MissionSet*>* missionSets = nullptr;
    scriptrt::List<MissionSlot*>* missionSlots = nullptr;
    float monthlyDecay = 0.0f;

    // Null until a manager wakes.
    static MissionManager* GetInstance();
    static bool IsDisabled() { return s_Disabled; }
    static void SetDisabled(bool disabled) { s_Disabled = disabled; }
    // Missions play: option 1 is set and they are not switched off.
    static bool IsActive();
    // Set whenever a slot is started or completed by key.
    static bool HasSlotChanged() { return s_SlotChanged; }
    static void ClearSlotChanged() { s_SlotChanged = false; }

    // Engine messages: the instance and the lists; kept across scene loads; a tracker reset.
    void Awake();
    void OnDestroy();
    void Tick() override { OnDayPassed(); }

    // The changed event: after a slot is started or completed by key, and after a load.
    using ChangedListener = VantoEngine::EventAction<>;
    void AddChangedListener(ChangedListener* listener);
    void RemoveChangedListener(ChangedListener* listener);

    MissionSlot* FindSlot(const scriptrt::String* slotKey) const;
    // A key no slot has is logged as an error and starts nothing.
    void StartSlotByKey(const scriptrt::String* slotKey);
    // A key no slot has does nothing.
    void CompleteSlotByKey(const scriptrt::String* slotKey);
    bool HasRunningSlot() const;
    // A slot of the kind drawn uniformly; null when no slot has it.
    MissionSlot* PickRandomSlot(int32_t kind) const;
    // Nothing while missions are switched off. On the first day of a month every completed slot's
    // progress falls by the monthly decay.
    void OnDayPassed();
    // Each running slot's completion check for the player.
    void CheckRunningSlots();
    // The missions of every set, copied once.
    const GameList<ScenarioObjective*>& GetAllMissions();
    // The mission with the key among the slots' candidates in slot order, then among all missions; null.
    static ScenarioObjective* FindMissionByKey(const scriptrt::String* missionKey);

    // Record 15.
    void WriteSave(BinaryWriter& writer) const;
    // Every slot takes its record (a slot without one keeps its state, with an error logged).
    void ApplySave(const MissionSaveData& data);
    // The running slots' chosen missions run again, then the changed event.
    void AfterLoad();

private:
    void RaiseChanged();

    GameList<ScenarioObjective*> allMissions;
    bool allMissionsBuilt = false;
    ChangedListener* changed = nullptr;
    static inline MissionManager* s_Instance = nullptr;
    static inline bool s_Disabled = false;
    static inline bool s_SlotChanged = false;
};
} // namespace Game
