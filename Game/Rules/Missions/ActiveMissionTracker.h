#pragma once

// The running mission slots and the mission chosen in each. One tracker at a time: a second one that
// wakes replaces the first. It ticks with the clock's time group and checks the running slots' missions.
// Main thread only.

#include <cstdint>

#include "Game/Model/Base/GameList.h"
#include "Game/Model/Time/TimedObject.h"
#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace Game
{
class MissionSlot;
class ScenarioObjective;

class ActiveMissionTracker : public VantoEngine::NovaBehaviour, public TimedObject
{
    SCRIPTRT_MANAGED_CLASS(ActiveMissionTracker)
public:
    static constexpr int32_t kTimeGroup = 0;

    // Null until a tracker wakes.
    static ActiveMissionTracker* GetInstance();

    // Engine messages: the instance (an earlier one leaves the clock and is destroyed); out of the clock.
    void Awake();
    void OnDestroy();
    void RegisterWithClock();
    // The running slots' completion checks (MissionManager::CheckRunningSlots).
    void Tick() override;

    // No chosen missions, no running slots.
    void Reset();
    // The slot runs with the mission chosen in it.
    void Choose(MissionSlot* slot, ScenarioObjective* mission);
    // A loaded slot's chosen mission: the slot's candidate of that key takes the saved state and is chosen
    // again; a running slot runs again. False when the slot offers no mission of that key.
    bool ResumeMission(const ScenarioObjective& saved, MissionSlot* slot);
    // The slot stops running; its chosen mission is kept for the slot's record.
    void CompleteSlot(MissionSlot* slot, bool done);
    void AddRunning(MissionSlot* slot);
    bool IsRunning(const MissionSlot* slot) const;
    // The mission chosen in the slot; null when none.
    ScenarioObjective* GetChosen(const MissionSlot* slot) const;
    const GameList<MissionSlot*>& GetRunning() const { return running; }

private:
    GameList<MissionSlot*> chosenSlots;
    GameList<ScenarioObjective*> chosenMissions;
    GameList<MissionSlot*> running;
};
} // namespace Game
