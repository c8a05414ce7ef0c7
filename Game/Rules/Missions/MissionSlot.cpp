/*
 * Moves a mission slot through idle, running and completed, and keeps the slot's own copies of the
 * missions its sets offer. Start sets the deadline, lists the slot in the tracker and activates
 * the chosen mission; CheckCompletion asks that mission whether it is met and leads through
 * Complete to Finish, which grants the reward. The slot does not store the chosen mission but asks
 * the tracker for it, so with a null tracker Start and Complete still change state and days while
 * no mission starts or pays. ApplySaveRecord restores a slot from a save without going through
 * Start.
 */
#include "Game/Rules/Missions/MissionSlot.h"

#include "Game/Data/Text/TextTable.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Rules/Missions/ActiveMissionTracker.h"
#include "Game/Rules/Missions/MissionSaveData.h"
#include "Game/Rules/Missions/MissionSet.h"
#include "Game/Rules/Objectives/ObjectiveTextParameter.h"
#include "Game/Rules/Objectives/ScenarioObjective.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
// Null when no session is current; Activate then validates with a null registry, and Finish hands
// the null on to GrantReward.
Nation* SlotPlayer()
{
    const GameSession* session = GameSession::GetCurrent();
    return session != nullptr ? session->GetPlayerNation() : nullptr;
}

// Without a text table the key itself comes back as the text; a null key stays null and never
// reaches the table.
scriptrt::String* SlotLookUp(scriptrt::String* textKey)
{
    TextTable* table = TextTable::GetInstance();
    return table != nullptr && textKey != nullptr ? table->Get(textKey) : textKey;
}
} // namespace

MissionSlot* MissionSlot::New()
{
    auto* slot = static_cast<MissionSlot*>(scriptrt::ObjectNew(StaticClass()));
    slot->key = scriptrt::StringNew("");
    slot->titleKey = scriptrt::StringNew("");
    slot->descriptionKey = scriptrt::StringNew("");
    slot->missionSets = scriptrt::List<MissionSet*>::New();
    return slot;
}

ScenarioObjective* MissionSlot::CopyMission(const ScenarioObjective& from)
{
    return ScenarioObjective::CopyDesign(from);
}

const GameList<ScenarioObjective*>& MissionSlot::GetMissions()
{
    // The flag decides, not an empty list: a slot whose sets hold nothing is not copied again on
    // each call, and removed candidates do not come back.
    if (!prepared)
        CopyCandidates();
    return candidates;
}

ScenarioObjective* MissionSlot::FindMission(const scriptrt::String* missionKey)
{
    for (ScenarioObjective* mission : GetMissions())
        if (scriptrt::StringEquals(mission->identifier, missionKey))
            return mission;
    return nullptr;
}

void MissionSlot::Prepare()
{
    CopyCandidates();
    removedMissions.clear();
}

void MissionSlot::CopyCandidates()
{
    prepared = true;
    // Missions handed out by GetMissions before this point are no longer candidates afterwards, so
    // callers should look them up again by key.
    candidates.clear();
    for (int32_t i = 0; missionSets != nullptr && i < missionSets->Count(); ++i)
    {
        MissionSet* set = (*missionSets)[i];
        if (set == nullptr)
            continue;
        const MissionSet* copy = MissionSet::Clone(*set);
        for (int32_t m = 0; m < copy->missions->Count(); ++m)
            if (ScenarioObjective* mission = (*copy->missions)[m])
            {
                mission->Localize();
                candidates.push_back(mission);
            }
    }
}

void MissionSlot::Start(int32_t today, ActiveMissionTracker* tracker)
{
    if (state == kRunning)
        return;
    // A completed slot skips this and keeps its candidates and removed keys, so a mission taken
    // out stays out when the slot runs again.
    if (state == kIdle)
        Prepare();
    state = kRunning;
    // With 30 running days, a start on day 100 gives deadline day 130.
    deadlineDay = runningDays + today;
    // The slot is listed as running even when no mission is chosen; Activate then does nothing.
    if (tracker != nullptr)
        tracker->AddRunning(this);
    Activate(false, tracker);
}

void MissionSlot::Complete(int32_t today, ActiveMissionTracker* tracker)
{
    // This guard also keeps a second call from granting the reward twice.
    if (state != kRunning)
        return;
    state = kCompleted;
    // Finish looks the chosen mission up in the tracker, so it comes before CompleteSlot changes
    // the tracker.
    Finish(true, tracker);
    completedDay = completionDays + today;
    if (tracker != nullptr)
        tracker->CompleteSlot(this, true);
}

void MissionSlot::Activate(bool resumed, ActiveMissionTracker* tracker)
{
    ScenarioObjective* chosen = tracker != nullptr ? tracker->GetChosen(this) : nullptr;
    if (chosen == nullptr)
        return;
    // A resumed mission already holds its saved state, and its data was checked when it first ran.
    if (!resumed)
    {
        // Finish leaves the flag true on a mission that was done; without the reset a second run
        // would begin as completed.
        chosen->completed = false;
        GameList<scriptrt::String*> arguments;
        for (const ObjectiveTextParameter* parameter : chosen->textParameters)
            arguments.push_back(parameter->GetDisplay());
        const Nation* player = SlotPlayer();
        ObjectiveCheckContext context;
        context.registry = player != nullptr ? player->GetWorldRegistry() : nullptr;
        chosen->Validate(arguments, context);
        chosen->CueHint();
    }
    chosen->started = true;
}

void MissionSlot::Finish(bool done, ActiveMissionTracker* tracker)
{
    if (ScenarioObjective* chosen = tracker != nullptr ? tracker->GetChosen(this) : nullptr)
    {
        chosen->started = false;
        chosen->completed = done;
        if (done)
            chosen->GrantReward(SlotPlayer());
    }
}

// The conditions are tested left to right, so IsComplete is asked only for a running slot with a
// chosen mission and a player. The reward goes to the session's player nation (SlotPlayer), not to
// the nation passed here.
void MissionSlot::CheckCompletion(int32_t today, Nation* player, ActiveMissionTracker* tracker)
{
    ScenarioObjective* chosen = tracker != nullptr ? tracker->GetChosen(this) : nullptr;
    if (state == kRunning && chosen != nullptr && player != nullptr && chosen->IsComplete(player))
        Complete(today, tracker);
}

void MissionSlot::Localize()
{
    title = SlotLookUp(titleKey);
    description = SlotLookUp(descriptionKey);
}

// Searches the templates themselves, so it neither makes copies nor marks the slot as prepared.
bool MissionSlot::Offers(const scriptrt::String* missionKey) const
{
    for (int32_t i = 0; missionSets != nullptr && i < missionSets->Count(); ++i)
    {
        const MissionSet* set = (*missionSets)[i];
        for (int32_t m = 0; set != nullptr && set->missions != nullptr && m < set->missions->Count(); ++m)
            if (const ScenarioObjective* mission = (*set->missions)[m];
                mission != nullptr && scriptrt::StringEquals(mission->identifier, missionKey))
                return true;
    }
    return false;
}

void MissionSlot::ApplySaveRecord(const MissionSaveRecord& record, ActiveMissionTracker* tracker)
{
    // Set before ResumeMission is given this slot, so that the tracker meets the saved state and
    // not the old one.
    state = record.state;
    // Copies afresh: what the game did to its candidates after the save is not part of the loaded game.
    CopyCandidates();
    // Each removed key takes out one candidate, the first that matches. The break is required,
    // because erase invalidates the iterator.
    for (const scriptrt::String* removed : record.removedMissions)
        for (auto it = candidates.begin(); it != candidates.end(); ++it)
            if (scriptrt::StringEquals((*it)->identifier, removed))
            {
                candidates.erase(it);
                break;
            }
    // A completed slot keeps the mission it ran too: its completed flag answers the goal condition.
    const bool resumed =
        tracker != nullptr && record.chosenMission != nullptr && tracker->ResumeMission(*record.chosenMission, this);
    // A running slot with no mission to resume must still be entered in the running list.
    if (state == kRunning && tracker != nullptr && !resumed)
        tracker->AddRunning(this);
    // Restored after the tracker calls, so the saved numbers stand whatever those calls did to the
    // slot.
    value = record.value;
    progress = record.progress;
    completedDay = record.completedDay;
    deadlineDay = record.deadlineDay;
    removedMissions = record.removedMissions;
    Localize();
}

// Only the designer fields are registered; the run-time state is restored through
// MissionSaveRecord instead.
SCRIPTRT_CLASS(MissionSlot, "Game.dll", "Game", "MissionSlot", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("key", &MissionSlot::key);
    c.AddField("kind", &MissionSlot::kind);
    c.AddField("titleKey", &MissionSlot::titleKey);
    c.AddField("descriptionKey", &MissionSlot::descriptionKey);
    c.AddField("runningDays", &MissionSlot::runningDays);
    c.AddField("completionDays", &MissionSlot::completionDays);
    c.AddField("missionSets", &MissionSlot::missionSets);
}
} // namespace Game
