/*
 * Records which mission is chosen in each slot and which slots are running. The choices sit in two
 * parallel lists joined by index, and the running slots in a third list without duplicates. The
 * clock drives Tick, which passes the work to the mission manager; the manager in turn hands this
 * tracker to the slots it starts, completes, checks or loads.
 */
#include "Game/Rules/Missions/ActiveMissionTracker.h"

#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Model/Time/TimeGroup.h"
#include "Game/Model/World/WorldRegistry.h"
#include "Game/Rules/Missions/MissionManager.h"
#include "Game/Rules/Missions/MissionSlot.h"
#include "Game/Rules/Objectives/ScenarioObjective.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Object.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
ActiveMissionTracker* g_ActiveMissionTracker = nullptr;
} // namespace

ActiveMissionTracker* ActiveMissionTracker::GetInstance()
{
    return VantoEngine::IsAlive(g_ActiveMissionTracker) ? g_ActiveMissionTracker : nullptr;
}

void ActiveMissionTracker::Awake()
{
    Reset();
    // The earlier tracker leaves the clock before it is destroyed, and the pointer is set only
    // after that, so it ends up naming this tracker.
    if (ActiveMissionTracker* earlier = GetInstance(); earlier != nullptr && earlier != this)
    {
        if (GameClock* clock = TimeGroup::GetClock(); VantoEngine::IsAlive(clock))
            clock->RemoveFromTimeGroup(earlier, kTimeGroup);
        VantoEngine::Object::DestroyImmediate(earlier->get_gameObject());
    }
    VantoEngine::Object::DontDestroyOnLoad(get_gameObject());
    g_ActiveMissionTracker = this;
    RegisterWithClock();
}

void ActiveMissionTracker::OnDestroy()
{
    if (GameClock* clock = TimeGroup::GetClock(); VantoEngine::IsAlive(clock))
        clock->RemoveFromTimeGroup(this, kTimeGroup);
    // A replaced tracker must not clear the pointer of its successor.
    if (g_ActiveMissionTracker == this)
        g_ActiveMissionTracker = nullptr;
}

void ActiveMissionTracker::RegisterWithClock()
{
    if (GameClock* clock = TimeGroup::GetClock(); VantoEngine::IsAlive(clock))
        clock->AddToTimeGroup(this, kTimeGroup);
}

void ActiveMissionTracker::Tick()
{
    // The manager's on/off state is tested here, because CheckRunningSlots does not test it
    // itself.
    if (MissionManager* manager = MissionManager::GetInstance(); manager != nullptr && MissionManager::IsActive())
        manager->CheckRunningSlots();
}

void ActiveMissionTracker::Reset()
{
    chosenSlots.clear();
    chosenMissions.clear();
    running.clear();
}

// One entry per slot: a second choice overwrites the first. With slots A, B and missions m1, m2,
// choosing m3 for B leaves m1, m3. Both lists must grow together, or the indices no longer pair
// up.
void ActiveMissionTracker::Choose(MissionSlot* slot, ScenarioObjective* mission)
{
    for (size_t i = 0; i < chosenSlots.size(); ++i)
        if (chosenSlots[i] == slot)
        {
            chosenMissions[i] = mission;
            return;
        }
    chosenSlots.push_back(slot);
    chosenMissions.push_back(mission);
}

bool ActiveMissionTracker::ResumeMission(const ScenarioObjective& saved, MissionSlot* slot)
{
    // A null slot takes the same path as an unknown key and returns false with nothing changed.
    ScenarioObjective* candidate = slot != nullptr ? slot->FindMission(saved.identifier) : nullptr;
    if (candidate == nullptr)
        return false;
    const GameSession* session = GameSession::GetCurrent();
    candidate->ApplySavedState(saved, session != nullptr ? session->GetWorldRegistry() : nullptr);
    Choose(slot, candidate);
    // The slot's state is only read here, so it must hold its loaded value before this call.
    if (slot->state == MissionSlot::kRunning)
        AddRunning(slot);
    return true;
}

// Only the running list changes, so GetChosen still answers for a completed slot. AddRunning
// admits a slot once, so the first match is the only one.
void ActiveMissionTracker::CompleteSlot(MissionSlot* slot, bool)
{
    for (auto it = running.begin(); it != running.end(); ++it)
        if (*it == slot)
        {
            running.erase(it);
            return;
        }
}

void ActiveMissionTracker::AddRunning(MissionSlot* slot)
{
    if (!IsRunning(slot))
        running.push_back(slot);
}

bool ActiveMissionTracker::IsRunning(const MissionSlot* slot) const
{
    for (const MissionSlot* entry : running)
        if (entry == slot)
            return true;
    return false;
}

ScenarioObjective* ActiveMissionTracker::GetChosen(const MissionSlot* slot) const
{
    for (size_t i = 0; i < chosenSlots.size(); ++i)
        if (chosenSlots[i] == slot)
            return chosenMissions[i];
    return nullptr;
}

SCRIPTRT_CLASS(ActiveMissionTracker, "Game.dll", "Game", "ActiveMissionTracker", VantoEngine::NovaBehaviour)
{
    c.AddMethod<&ActiveMissionTracker::Awake>("Awake");
    c.AddMethod<&ActiveMissionTracker::OnDestroy>("OnDestroy");
}
} // namespace Game
