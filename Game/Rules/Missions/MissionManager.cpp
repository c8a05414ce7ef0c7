/*
 * Runs the mission slots: starts and completes them by key, checks the running ones, lowers the
 * progress of completed ones each month, and restores them from a save. The slots carry out the
 * changes themselves and receive the active tracker, which may be null, to record choices and
 * running state. Starting, completing and finishing a load notify the changed listeners. For a
 * load, ApplySave comes before AfterLoad, which acts on the slots' restored states.
 */
#include "Game/Rules/Missions/MissionManager.h"

#include "Game/Data/Keys.h"
#include "Game/Data/Text/JoinedText.h"
#include "Game/Model/Base/BinaryStream.h"
#include "Game/Model/Base/GameLog.h"
#include "Game/Model/Session/DebugOptions.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Model/Time/TimeGroup.h"
#include "Game/Rules/Missions/ActiveMissionTracker.h"
#include "Game/Rules/Missions/MissionSaveData.h"
#include "Game/Rules/Missions/MissionSet.h"
#include "Game/Rules/Missions/MissionSlot.h"
#include "Game/Rules/Objectives/ScenarioObjective.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Math/Random.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
// The clock's day, or 0 without a live clock. The cast only fits the pointer to IsAlive; the clock
// is not modified.
int32_t ManagerToday()
{
    const GameClock* clock = TimeGroup::GetClock();
    return VantoEngine::IsAlive(const_cast<GameClock*>(clock)) ? clock->GetDay() : 0;
}

// Accepts null, so an error can be logged for a missing key as well.
std::string ManagerUtf8(const scriptrt::String* text)
{
    return text != nullptr ? scriptrt::StringToUTF8(text) : std::string();
}
} // namespace

MissionManager* MissionManager::GetInstance()
{
    return VantoEngine::IsAlive(s_Instance) ? s_Instance : nullptr;
}

bool MissionManager::IsActive()
{
    // Needs both the option flag and the manager not being disabled; OnDayPassed looks at the
    // second condition alone.
    return DebugOptions::HasFlag(kOption) && !s_Disabled;
}

void MissionManager::Awake()
{
    // Lists that are already filled are kept; empty ones are made only where there are none.
    if (missionSets == nullptr)
        missionSets = scriptrt::List<MissionSet*>::New();
    if (missionSlots == nullptr)
        missionSlots = scriptrt::List<MissionSlot*>::New();
    s_Instance = this;
    VantoEngine::Object::DontDestroyOnLoad(get_gameObject());
    if (GameClock* clock = TimeGroup::GetClock(); VantoEngine::IsAlive(clock))
        clock->AddToTimeGroup(this, kTimeGroup);
    // Choices and running slots left from an earlier manager are dropped, since they point to its
    // slots.
    if (ActiveMissionTracker* tracker = ActiveMissionTracker::GetInstance())
        tracker->Reset();
}

void MissionManager::OnDestroy()
{
    if (GameClock* clock = TimeGroup::GetClock(); VantoEngine::IsAlive(clock))
        clock->RemoveFromTimeGroup(this, kTimeGroup);
    if (s_Instance == this)
        s_Instance = nullptr;
}

void MissionManager::AddChangedListener(ChangedListener* listener)
{
    // The combined delegate is a result, not a change in place, so it must be stored back.
    changed = static_cast<ChangedListener*>(scriptrt::DelegateCombine(changed, listener));
}

void MissionManager::RemoveChangedListener(ChangedListener* listener)
{
    changed = static_cast<ChangedListener*>(scriptrt::DelegateRemove(changed, listener));
}

void MissionManager::RaiseChanged()
{
    if (changed != nullptr)
        scriptrt::DelegateInvoke(changed, nullptr);
}

// Null entries are skipped, and if two slots share a key the first in the list is returned.
MissionSlot* MissionManager::FindSlot(const scriptrt::String* slotKey) const
{
    for (int32_t i = 0; missionSlots != nullptr && i < missionSlots->Count(); ++i)
        if (MissionSlot* slot = (*missionSlots)[i]; slot != nullptr && scriptrt::StringEquals(slot->key, slotKey))
            return slot;
    return nullptr;
}

// An unknown key is logged and changes nothing; CompleteSlotByKey ignores one silently.
void MissionManager::StartSlotByKey(const scriptrt::String* slotKey)
{
    MissionSlot* slot = FindSlot(slotKey);
    if (slot == nullptr)
    {
        GameLog::Error(JoinedText({Keys::kMissionUnknownSlot, QuotedText(ManagerUtf8(slotKey))}));
        return;
    }
    slot->Start(ManagerToday(), ActiveMissionTracker::GetInstance());
    // Raised after Start, so listeners see the slot as Start left it. The flag is set only once
    // they have returned.
    RaiseChanged();
    s_SlotChanged = true;
}

void MissionManager::CompleteSlotByKey(const scriptrt::String* slotKey)
{
    MissionSlot* slot = FindSlot(slotKey);
    if (slot == nullptr)
        return;
    slot->Complete(ManagerToday(), ActiveMissionTracker::GetInstance());
    RaiseChanged();
    s_SlotChanged = true;
}

bool MissionManager::HasRunningSlot() const
{
    for (int32_t i = 0; missionSlots != nullptr && i < missionSlots->Count(); ++i)
        if (const MissionSlot* slot = (*missionSlots)[i]; slot != nullptr && slot->state == MissionSlot::kRunning)
            return true;
    return false;
}

// Filters by kind first, then draws once, so each matching slot takes one place in the draw
// whatever its state. Null when no slot matches.
MissionSlot* MissionManager::PickRandomSlot(int32_t kind) const
{
    GameList<MissionSlot*> matching;
    for (int32_t i = 0; missionSlots != nullptr && i < missionSlots->Count(); ++i)
        if (MissionSlot* slot = (*missionSlots)[i]; slot != nullptr && slot->kind == kind)
            matching.push_back(slot);
    if (matching.empty())
        return nullptr;
    // The result is used as an index unchecked, so it relies on Range leaving out its upper bound:
    // three matches need 0, 1 or 2.
    return matching[static_cast<size_t>(VantoEngine::Random::Range(0, static_cast<int32_t>(matching.size())))];
}

void MissionManager::OnDayPassed()
{
    if (s_Disabled)
        return;
    const GameClock* clock = TimeGroup::GetClock();
    const bool newMonth = VantoEngine::IsAlive(const_cast<GameClock*>(clock)) && clock->HasMonthChanged();
    // The month test sits in the loop condition, so on other days no slot is visited. With a decay
    // of 5, a completed slot at 40 is given 35.
    for (int32_t i = 0; newMonth && missionSlots != nullptr && i < missionSlots->Count(); ++i)
        if (MissionSlot* slot = (*missionSlots)[i]; slot != nullptr && slot->state == MissionSlot::kCompleted)
            slot->SetProgress(slot->progress - monthlyDecay);
}

// Called from the tracker's Tick. The day and the player's nation are read once, so all slots in a
// pass are judged against the same values; the nation is null without a session.
void MissionManager::CheckRunningSlots()
{
    const GameSession* session = GameSession::GetCurrent();
    Nation* player = session != nullptr ? session->GetPlayerNation() : nullptr;
    const int32_t today = ManagerToday();
    for (int32_t i = 0; missionSlots != nullptr && i < missionSlots->Count(); ++i)
        if (MissionSlot* slot = (*missionSlots)[i]; slot != nullptr && slot->state == MissionSlot::kRunning)
            slot->CheckCompletion(today, player, ActiveMissionTracker::GetInstance());
}

// Builds the list on the first call and returns the same one afterwards, so later changes to
// missionSets do not appear in it.
const GameList<ScenarioObjective*>& MissionManager::GetAllMissions()
{
    if (allMissionsBuilt)
        return allMissions;
    allMissionsBuilt = true;
    for (int32_t i = 0; missionSets != nullptr && i < missionSets->Count(); ++i)
    {
        MissionSet* set = (*missionSets)[i];
        if (set == nullptr)
            continue;
        // The templates' chosen marks belong to the copies now.
        for (int32_t m = 0; set->missions != nullptr && m < set->missions->Count(); ++m)
            if (ScenarioObjective* mission = (*set->missions)[m])
                mission->flagA = false;
        // Cloned after the marks are cleared, so that the copies are made from unmarked missions.
        const MissionSet* copy = MissionSet::Clone(*set);
        for (int32_t m = 0; m < copy->missions->Count(); ++m)
            allMissions.push_back((*copy->missions)[m]);
    }
    return allMissions;
}

// Slots are searched before the copied sets, so a mission held by a slot wins over a copy with the
// same key. A key found in no slot makes the first such call build the copies, which also clears
// the templates' marks.
ScenarioObjective* MissionManager::FindMissionByKey(const scriptrt::String* missionKey)
{
    MissionManager* manager = GetInstance();
    if (manager == nullptr || missionKey == nullptr)
        return nullptr;
    for (int32_t i = 0; manager->missionSlots != nullptr && i < manager->missionSlots->Count(); ++i)
        if (MissionSlot* slot = (*manager->missionSlots)[i])
            if (ScenarioObjective* mission = slot->FindMission(missionKey))
                return mission;
    for (ScenarioObjective* mission : manager->GetAllMissions())
        if (scriptrt::StringEquals(mission->identifier, missionKey))
            return mission;
    return nullptr;
}

void MissionManager::WriteSave(BinaryWriter& writer) const
{
    MissionSaveData::WriteSave(writer, missionSlots, ActiveMissionTracker::GetInstance());
}

void MissionManager::ApplySave(const MissionSaveData& data)
{
    ActiveMissionTracker* tracker = ActiveMissionTracker::GetInstance();
    // Emptied before the records are applied, so that no choice or running slot from before the
    // load survives.
    if (tracker != nullptr)
        tracker->Reset();
    // The loop goes by the manager's slots, not by the records: a slot without a record is logged
    // and left as it is, and a record whose key no slot has is never looked up.
    for (int32_t i = 0; missionSlots != nullptr && i < missionSlots->Count(); ++i)
    {
        MissionSlot* slot = (*missionSlots)[i];
        if (slot == nullptr)
            continue;
        if (const MissionSaveRecord* record = data.Find(slot->key))
            slot->ApplySaveRecord(*record, tracker);
        else
            GameLog::Error(JoinedText({Keys::kMissionNoSavedSlot, QuotedText(ManagerUtf8(slot->key))}));
    }
}

void MissionManager::AfterLoad()
{
    ActiveMissionTracker* tracker = ActiveMissionTracker::GetInstance();
    for (int32_t i = 0; missionSlots != nullptr && i < missionSlots->Count(); ++i)
        if (MissionSlot* slot = (*missionSlots)[i]; slot != nullptr && slot->state == MissionSlot::kRunning)
            slot->Activate(true, tracker);
    // Raised once after all running slots are activated, not once per slot, and also when none is
    // running.
    RaiseChanged();
}

SCRIPTRT_CLASS(MissionManager, "Game.dll", "Game", "MissionManager", VantoEngine::NovaBehaviour)
{
    c.AddField("missionSets", &MissionManager::missionSets);
    c.AddField("missionSlots", &MissionManager::missionSlots);
    c.AddField("monthlyDecay", &MissionManager::monthlyDecay);
    c.AddMethod<&MissionManager::Awake>("Awake");
    c.AddMethod<&MissionManager::OnDestroy>("OnDestroy");
}
} // namespace Game
