#pragma once

// A place in which the game offers the player one mission at a time: its key and kind, its texts, how
// many days a running mission has and how long a completed slot rests, its state (0 idle, 1 running,
// 2 completed), a progress value that falls every month after completion, and the candidate missions:
// the slot's own copies of its mission sets' templates. Designer data with run-time state; main thread
// only.

#include <cstdint>

#include "Game/Model/Base/GameList.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace Game
{
class ActiveMissionTracker;
class MissionSaveRecord;
class MissionSet;
class Nation;
class ScenarioObjective;

class MissionSlot : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(MissionSlot)
public:
    static constexpr int32_t kIdle = 0;
    static constexpr int32_t kRunning = 1;
    static constexpr int32_t kCompleted = 2;

    // Empty texts and lists.
    static MissionSlot* New();
    // A template's copy: the designer part, inactive and not completed.
    static ScenarioObjective* CopyMission(const ScenarioObjective& from);

    // ---- Designer data ----
    scriptrt::String* key = nullptr;
    int32_t kind = 0;
    scriptrt::String* titleKey = nullptr;
    scriptrt::String* descriptionKey = nullptr;
    int32_t runningDays = 0;
    int32_t completionDays = 0;
    scriptrt::List<MissionSet*>* missionSets = nullptr;

    // ---- Run-time state ----
    scriptrt::String* title = nullptr;
    scriptrt::String* description = nullptr;
    int32_t state = kIdle;
    int32_t value = 0;
    float progress = 0.0f;
    int32_t completedDay = 0;
    int32_t deadlineDay = 0;
    GameList<scriptrt::String*> removedMissions;

    // The candidates, copied from the slot's sets on first use.
    const GameList<ScenarioObjective*>& GetMissions();
    // The first candidate with the key; null when none.
    ScenarioObjective* FindMission(const scriptrt::String* missionKey);
    // One of its sets has a template of the key (whatever the candidates lost since).
    bool Offers(const scriptrt::String* missionKey) const;

    // Idle or completed → running, `today` plus the running days as the deadline; in the tracker's running
    // list. An idle slot first prepares its candidates; a running one changes nothing.
    void Start(int32_t today, ActiveMissionTracker* tracker);
    // Running → completed, `today` plus the completion days as the completion day; the chosen mission
    // finished as done and the slot out of the tracker's running list. Only from running.
    void Complete(int32_t today, ActiveMissionTracker* tracker);
    // The candidates copied afresh from the sets, none removed.
    void Prepare();
    // The chosen mission, when there is one, runs (again after a load: `resumed`).
    void Activate(bool resumed, ActiveMissionTracker* tracker);
    // The chosen mission stops, done or not; a done one pays its reward to the player.
    void Finish(bool done, ActiveMissionTracker* tracker);
    void SetProgress(float to) { progress = to; }
    // A running slot whose chosen mission the player has completed completes.
    void CheckCompletion(int32_t today, Nation* player, ActiveMissionTracker* tracker);
    // The title and description from their keys.
    void Localize();
    // The saved state taken back: state, candidates copied afresh less the removed ones, the chosen
    // mission (whatever the state) and the running list, the values and days.
    void ApplySaveRecord(const MissionSaveRecord& record, ActiveMissionTracker* tracker);

private:
    void CopyCandidates();

    GameList<ScenarioObjective*> candidates;
    bool prepared = false;
};
} // namespace Game
