#include "Game/Diplomacy/Blocs/BlocScoring.h"

#include <algorithm>

#include "Game/Diplomacy/Blocs/Bloc.h"
#include "Game/Diplomacy/Relations/NationRelations.h"
#include "Game/Model/Base/Conversions.h"
#include "Game/Model/Base/CurveValue.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Model/World/WorldRegistry.h"
#include "Game/Modules/BlocLeadership.h"
#include "Game/Modules/ModuleSession.h"
#include "ScriptingAPI/Animation/AnimationCurve.h"
#include "ScriptingAPI/Core/Object.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
BlocScoring* s_BlocScoring = nullptr;

const GameList<Nation*>* ScoringNations()
{
    const WorldRegistry* registry = GetSessionWorldRegistry();
    return registry != nullptr ? &registry->GetNations() : nullptr;
}

float ScoringRelation(const Nation* a, const Nation* b)
{
    const NationRelations* relations = GetSessionRelations();
    return relations != nullptr ? relations->GetRelation(a, b) : 0.0f;
}
} // namespace

BlocScoring* BlocScoring::GetInstance()
{
    return VantoEngine::IsAlive(s_BlocScoring) ? s_BlocScoring : nullptr;
}

void BlocScoring::Awake()
{
    s_BlocScoring = this;
}

void BlocScoring::OnDestroy()
{
    if (s_BlocScoring == this)
        s_BlocScoring = nullptr;
    if (clock != nullptr)
        DetachFromClock();
}

void BlocScoring::AttachToClock(GameClock* gameClock)
{
    clock = gameClock;
    if (clock != nullptr)
        clock->AddToTimeGroup(this, kTimeGroup);
    totalEconomy = 0;
}

void BlocScoring::DetachFromClock()
{
    // The scene may have destroyed the clock first.
    if (VantoEngine::IsAlive(clock))
        clock->RemoveFromTimeGroup(this, kTimeGroup);
    leaderships.clear();
}

void BlocScoring::Tick()
{
    if (VantoEngine::IsAlive(clock) && clock->HasMonthChanged())
        Recompute();
}

void BlocScoring::Start(bool)
{
    if (started)
        return;
    started = true;
    Recompute();
    if (NationRelations* relations = GetSessionRelations())
        relations->ProcessPairs(true);
}

void BlocScoring::Recompute()
{
    // The leaderships are active while their owners lead their blocs, so the list follows the blocs.
    leaderships.clear();
    if (const GameList<Nation*>* nations = ScoringNations())
    {
        for (Nation* nation : *nations)
        {
            BlocLeadership* leadership = Nation::IsAlive(nation) ? BlocLeadership::OfNation(nation) : nullptr;
            if (leadership != nullptr && leadership->IsActive())
                leaderships.push_back(leadership);
        }
    }
    totalEconomy = SumEconomies();
    totalLeadershipScore = 0;
    for (size_t i = leaderships.size(); i-- > 0;)
        totalLeadershipScore = AddSaturated(totalLeadershipScore, leaderships[i]->GetTotal());
}

bool BlocScoring::RequiresItem(const scriptrt::String* key) const
{
    for (int32_t i = 0; requirementKeys != nullptr && i < requirementKeys->Count(); ++i)
        if (scriptrt::StringEquals((*requirementKeys)[i], key))
            return true;
    return false;
}

void BlocScoring::Unregister(BlocLeadership* leadership, bool refreshAll)
{
    if (const auto found = std::find(leaderships.begin(), leaderships.end(), leadership); found != leaderships.end())
        leaderships.erase(found);
    if (refreshAll)
        Recompute();
}

int32_t BlocScoring::SumEconomies()
{
    const GameList<Nation*>* nations = ScoringNations();
    if (nations == nullptr)
        return 0;
    int32_t sum = 0;
    for (size_t i = nations->size(); i-- > 0;)
    {
        Nation* nation = (*nations)[i];
        if (!Nation::IsAlive(nation))
            continue;
        if (const NationStateSet* set = nation->GetStateSet())
            sum = AddSaturated(sum, Nation::GetEconomicValue(set->GetEconomyModule()));
        RescoreNation(nation);
    }
    return sum;
}

void BlocScoring::RescoreNation(Nation* nation)
{
    BlocLeadership* own = Nation::IsAlive(nation) ? BlocLeadership::OfNation(nation) : nullptr;
    if (own == nullptr)
        return;
    own->ClearAttractions();
    for (size_t i = leaderships.size(); i-- > 0;)
    {
        if (const BlocLeadership* leadership = leaderships[i])
            own->SetAttraction(leadership, ScoreCandidate(nation, leadership));
    }
}

float BlocScoring::ScoreCandidate(Nation* nation, const BlocLeadership* leadership) const
{
    if (leadership == nullptr || !Nation::IsAlive(nation))
        return 0.0f;
    Nation* owner = leadership->GetNation();
    if (!Nation::IsAlive(owner))
        return 0.0f;
    float sum = 0.0f;
    if (nation != owner)
    {
        sum += CurveValueOrZero(distanceCurve, owner->GetDistanceTo(nation));
        if (owner->GetPrimaryCivilisation() != nullptr &&
            owner->GetPrimaryCivilisation() == nation->GetPrimaryCivilisation())
            sum += sameCivilisationPoints;
        sum += CurveValueOrZero(relationCurve, ScoringRelation(owner, nation));
        if (const Bloc* bloc = nation->GetBloc(); bloc != nullptr && bloc->HasMember(owner))
            sum += sameBlocPoints;
        if (const BlocLeadership* ownLeadership = BlocLeadership::OfNation(nation);
            ownLeadership != nullptr && ownLeadership->IsActive())
            sum += ownLeadershipPoints;
    }
    else
    {
        sum = selfPoints + CurveValueOrZero(distanceCurve, 0.0f) + sameCivilisationPoints +
              CurveValueOrZero(relationCurve, ScoringRelation(owner, owner));
        if (const Bloc* bloc = owner->GetBloc(); bloc != nullptr && bloc->GetLeader() == owner)
            sum += sameBlocPoints;
    }
    return std::max(0.0f, sum * scoreMultiplier);
}

SCRIPTRT_CLASS(BlocScoring, "Game.dll", "Game", "BlocScoring", VantoEngine::NovaBehaviour)
{
    c.AddField("extraCandidateSlots", &BlocScoring::extraCandidateSlots);
    c.AddField("candidateCost", &BlocScoring::candidateCost);
    c.AddField("scoreMultiplier", &BlocScoring::scoreMultiplier);
    c.AddField("attractedValueFactor", &BlocScoring::attractedValueFactor);
    c.AddField("distanceCurve", &BlocScoring::distanceCurve);
    c.AddField("relationCurve", &BlocScoring::relationCurve);
    c.AddField("ownLeadershipPoints", &BlocScoring::ownLeadershipPoints);
    c.AddField("sameCivilisationPoints", &BlocScoring::sameCivilisationPoints);
    c.AddField("selfPoints", &BlocScoring::selfPoints);
    c.AddField("sameBlocPoints", &BlocScoring::sameBlocPoints);
    c.AddField("requirementKeys", &BlocScoring::requirementKeys);
    c.AddField("levelCost", &BlocScoring::levelCost);
    c.AddField("foundingPointsCost", &BlocScoring::foundingPointsCost);
    c.AddField("foundingCashCost", &BlocScoring::foundingCashCost);
    c.AddMethod<&BlocScoring::Awake>("Awake");
    c.AddMethod<&BlocScoring::OnDestroy>("OnDestroy");
}
} // namespace Game
