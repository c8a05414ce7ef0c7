/*
 * Queues on the session's clock, for one member after another, a move to the end of that member's
 * time group at the next day. The order of the calls is the result: members that share a group
 * will tick in the order they were queued, so swapping two blocks can change how a game goes.
 * Members that are absent or no longer alive are passed over and leave the order of the rest as it
 * is.
 */
#include "Game/Model/Session/NewGameTickOrder.h"

#include "Game/Diplomacy/Wars/ProvinceCampaign.h"
#include "Game/Diplomacy/Wars/SecessionChain.h"
#include "Game/Diplomacy/Wars/War.h"
#include "Game/Diplomacy/Wars/WarFront.h"
#include "Game/Diplomacy/Wars/WarManager.h"
#include "Game/Model/Goals/GoalManager.h"
#include "Game/Model/Goals/ScenarioGoals.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Model/World/WorldRegistry.h"
#include "Game/Rules/Council/ResolutionManager.h"
#include "Game/Rules/Objectives/ObjectiveManager.h"
#include "Game/Rules/Ranking/WorldCycleManager.h"
#include "Game/Rules/Separatism/SeparatismManager.h"
#include "Game/Rules/WorldMeter/WorldMeter.h"

namespace Game
{
void RejoinInNewGameOrder(GameSession& session)
{
    GameClock* clock = session.GetClock();
    if (!VantoEngine::IsAlive(clock))
        return;
    // Cleared before anything is queued, so that the queue holds just the moves made below.
    clock->ForgetMovesAtNextDay();
    const auto rejoin = [clock](scriptrt::ManagedObject* member, int32_t group)
    {
        // The registry and the active goals are handed over unchecked, so the null test has to be
        // here.
        if (member != nullptr)
            clock->MoveToEndAtNextDay(member, group);
    };
    if (ObjectiveManager* objectives = session.GetObjectiveManager(); VantoEngine::IsAlive(objectives))
        rejoin(objectives, ObjectiveManager::TimeGroupId);
    if (WorldCycleManager* cycle = session.GetWorldCycle(); VantoEngine::IsAlive(cycle))
        rejoin(cycle, WorldCycleManager::kTimeGroup);
    if (ResolutionManager* council = session.GetResolutionManager(); VantoEngine::IsAlive(council))
        rejoin(council, ResolutionManager::TimeGroupId);
    rejoin(session.GetWorldRegistry(), WorldRegistry::kTimeGroup);
    // Campaigns keep the order of the session's own list among themselves, as the chains do below.
    for (ProvinceCampaign* campaign : session.GetCampaigns())
        if (VantoEngine::IsAlive(campaign))
            rejoin(campaign, ProvinceCampaign::kTimeGroup);
    if (SeparatismManager* separatism = session.GetProvinceManager(); VantoEngine::IsAlive(separatism))
        rejoin(separatism, SeparatismManager::kTimeGroup);
    for (SecessionChain* chain : session.GetSecessionChains())
        if (VantoEngine::IsAlive(chain))
            rejoin(chain, SecessionChain::kTimeGroup);
    if (GoalManager* goals = session.GetGoals(); VantoEngine::IsAlive(goals))
        rejoin(goals->GetActiveGoals(), ScenarioGoals::kTimeGroup);
    if (WorldMeter* meter = session.GetWorldMeter(); VantoEngine::IsAlive(meter))
        rejoin(meter, WorldMeter::kTimeGroup);
    // A war may have no front, and then it has nothing to move.
    if (WarManager* wars = session.GetWarManager(); VantoEngine::IsAlive(wars))
        for (War* war : wars->GetWars())
            if (WarFront* front = war != nullptr ? war->GetLink() : nullptr)
                rejoin(front, WarManager::kTimeGroupId);
}
} // namespace Game
