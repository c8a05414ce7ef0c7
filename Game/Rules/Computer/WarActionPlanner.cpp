/*
 * Lets a computer nation at war start at most one war action on each day it acts. OnDay passes a
 * row of cheap checks, collects the wars whose conditions hold and hands them to TryWar one by one
 * until one is taken. TryWar rolls a random number against the weight GetWeight draws from the
 * action's curves. Init has to run before OnDay can do anything, as it fetches the clock and the
 * nation's modules.
 */
#include "Game/Rules/Computer/WarActionPlanner.h"

#include "Game/Data/Keys.h"
#include "Game/Diplomacy/Wars/Actions/WarAction.h"
#include "Game/Diplomacy/Wars/Actions/WarActionState.h"
#include "Game/Diplomacy/Wars/War.h"
#include "Game/Diplomacy/Wars/WarFront.h"
#include "Game/Model/Base/CurveValue.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Model/Time/TimeGroup.h"
#include "Game/Modules/ArmyModule.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/Rules/Computer/NationController.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Math/Random.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
// A category outside 0 to 2 has no curve; the null goes on to CurveValueOrZero.
VantoEngine::AnimationCurve* PlannerAmountCurve(const WarAction& action, int32_t category)
{
    switch (category)
    {
    case 0:
        return action.weightByAmount0;
    case 1:
        return action.weightByAmount1;
    case 2:
        return action.weightByAmount2;
    default:
        return nullptr;
    }
}
} // namespace

WarActionPlanner::WarActionPlanner()
{
    name = scriptrt::StringNew(Keys::kWarActionPlannerRuleName);
    kind = kKind;
}

// The controller is set before the nation is asked for. Without a nation the modules stay null,
// and OnDay then returns early.
void WarActionPlanner::Init(NationController* owner)
{
    SetController(owner);
    clock = TimeGroup::GetClock();
    const Nation* nation = GetNation();
    kind4 = nation != nullptr ? IntValueModule::Of(nation->GetKind4Module()) : nullptr;
    army = nation != nullptr ? ArmyModule::Of(nation->GetKind24Module()) : nullptr;
}

// The settings are copied by hand, so a new one has to be added here as well as to the field
// registration below. Clock and modules are not copied; Init fetches them for the new owner.
WarActionPlanner* WarActionPlanner::CreateFor(NationController* owner) const
{
    auto* copy = NewCopy<WarActionPlanner>();
    copy->intervalDays = intervalDays;
    copy->threshold0 = threshold0;
    copy->threshold1 = threshold1;
    copy->threshold2 = threshold2;
    copy->weightFactor = weightFactor;
    copy->blocLeadersOnly = blocLeadersOnly;
    copy->Init(owner);
    return copy;
}

int32_t WarActionPlanner::GetThreshold(int32_t category) const
{
    switch (category)
    {
    case 0:
        return threshold0;
    case 1:
        return threshold1;
    case 2:
        return threshold2;
    default:
        // OnDay stops once the module's value reaches the threshold, so -1 stops an unknown
        // category at any value from 0 up.
        return -1;
    }
}

// Adds a part from the action's amount and a part from the opposing side's total forces, then
// scales the sum. With curve values of 0.2 and 0.3 and a factor of 0.5 the weight is 0.25, about
// one chance in four. Without a front or an opponent only the amount counts.
float WarActionPlanner::GetWeight(WarAction& action, const WarActionState& state, int32_t category) const
{
    const float byAmount =
        CurveValueOrZero(PlannerAmountCurve(action, category), static_cast<float>(action.GetAmount()));
    const WarFront* link = state.GetWar() != nullptr ? state.GetWar()->GetLink() : nullptr;
    const FrontSide* side = link != nullptr ? link->GetSideOf(state.GetNation()) : nullptr;
    const FrontSide* opponent = side != nullptr ? side->GetOpponent() : nullptr;
    const float byFront =
        opponent != nullptr && opponent->GetForces() != nullptr
            ? CurveValueOrZero(action.weightByFrontStrength, static_cast<float>(opponent->GetForces()->total))
            : 0.0f;
    return (byAmount + byFront) * weightFactor;
}

bool WarActionPlanner::TryWar(WarActionState& state, int32_t category) const
{
    const int32_t points = army->GetPoints();
    for (WarAction* action : state.GetActions())
    {
        if (points < action->GetCost())
            continue;
        const float weight = GetWeight(*action, state, category);
        // Drawn for each affordable action even when its weight is 0, so moving this line changes
        // the sequence of random numbers that follows.
        const float roll = VantoEngine::Random::Range(0.0f, 1.0f);
        // The test against 0 matters because a roll of exactly 0 would otherwise let an action
        // without weight through.
        if (weight > 0.0f && weight >= roll)
        {
            // The war is taken whether or not the action could start.
            action->TryExecute();
            return true;
        }
    }
    return false;
}

void WarActionPlanner::OnDay()
{
    Nation* nation = GetNation();
    if (nation == nullptr || clock == nullptr || army == nullptr || kind4 == nullptr ||
        !clock->IsEveryNthDay(intervalDays))
        return;
    // A nation outside any bloc goes on; only members that do not lead are held back.
    if (blocLeadersOnly && nation->GetBloc() != nullptr && nation->GetBlocLeader() != nation)
        return;
    if (!army->CanStartAction() || !nation->IsAtWar())
        return;
    const int32_t category = WarActionState::CategoryOf(nation);
    if (kind4->GetValue() >= GetThreshold(category))
        return;
    // The wars from the last, then the kept ones tried from the last kept: the nation's list order.
    GameList<WarActionState*>& kept = candidates;
    kept.clear();
    const GameList<War*>& wars = nation->GetWars();
    // The index is unsigned, so it is tested before it is lowered; an empty list ends the loop at
    // once.
    for (size_t i = wars.size(); i-- > 0;)
    {
        War* war = wars[i];
        if (war == nullptr || war->IsRebellionWar())
            continue;
        WarActionState* state = army->GetWarState(war);
        // Conditions are evaluated for all the wars before any action is tried, so a started
        // action cannot affect which wars are kept.
        if (state != nullptr && state->EvaluateConditions())
            kept.push_back(state);
    }
    // For wars A, B, C the kept list reads C, B, A, and walking it backwards tries A first. The
    // first war taken ends the day.
    for (size_t i = kept.size(); i-- > 0;)
        if (TryWar(*kept[i], category))
            break;
    // The list is a member reused from day to day; emptying it leaves no war state pointers
    // behind.
    kept.clear();
}

SCRIPTRT_CLASS(WarActionPlanner, "Game.dll", "Game", "WarActionPlanner", NationRule)
{
    c.AddField("intervalDays", &WarActionPlanner::intervalDays);
    c.AddField("threshold0", &WarActionPlanner::threshold0);
    c.AddField("threshold1", &WarActionPlanner::threshold1);
    c.AddField("threshold2", &WarActionPlanner::threshold2);
    c.AddField("weightFactor", &WarActionPlanner::weightFactor);
    c.AddField("blocLeadersOnly", &WarActionPlanner::blocLeadersOnly);
}
} // namespace Game
