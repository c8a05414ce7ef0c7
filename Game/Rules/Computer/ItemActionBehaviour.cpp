/*
 * Lets a highly ranked computer nation start an item order against another nation from time to
 * time. Tick counts down to an attempt, takes the actions grouped under the owner's stage category
 * and tries them in list order. For each one, TryAction picks the best-scoring target, rolls a
 * chance against that score and hands over to ApplyAction, which starts the order and puts the
 * action to rest. The first run has to fill the cached managers and the groups before any of this
 * can work, and RestoreState does the same when it resumes a rule that had already run.
 */
#include "Game/Rules/Computer/ItemActionBehaviour.h"

#include <algorithm>

#include "Game/Data/Keys.h"
#include "Game/Diplomacy/Blocs/Bloc.h"
#include "Game/Model/Base/CurveValue.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Model/Time/TimeGroup.h"
#include "Game/Model/World/WorldRegistry.h"
#include "Game/Modules/ArmyModule.h"
#include "Game/Modules/BlocLeadership.h"
#include "Game/Modules/ModuleSession.h"
#include "Game/Modules/NationItemModule.h"
#include "Game/Rules/Computer/NationRuleState.h"
#include "Game/Rules/Items/ItemRegistry.h"
#include "Game/Rules/Ranking/WorldCycleManager.h"
#include "Game/Rules/Stages/NationStageTable.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Math/Random.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
// A missing nation or state set gives 0, so the curves in Weigh are then read at 0 and may still
// add something.
float ItemActionNationValue(const Nation* nation)
{
    const NationStateSet* set = nation != nullptr ? nation->GetStateSet() : nullptr;
    return set != nullptr ? static_cast<float>(Nation::GetEconomicValue(set->GetEconomyModule())) : 0.0f;
}
} // namespace

ItemActionDefinition* ItemActionDefinition::New(int32_t groupKey, int32_t itemId)
{
    auto* action = static_cast<ItemActionDefinition*>(scriptrt::ObjectNew(StaticClass()));
    action->groupKey = groupKey;
    action->itemId = itemId;
    return action;
}

float ItemActionDefinition::Weigh(const Nation* owner, const Nation* target) const
{
    return CurveValueOrZero(ownerValueCurve, ItemActionNationValue(owner)) +
           CurveValueOrZero(targetValueCurve, ItemActionNationValue(target));
}

ItemActionBehaviour::ItemActionBehaviour()
{
    entries = scriptrt::List<ItemActionDefinition*>::New();
    name = scriptrt::StringNew(Keys::kItemActionRuleName);
    kind = kKind;
}

int32_t ItemActionBehaviour::GetOwnerKind(const NationRule* rule)
{
    const Nation* nation = rule != nullptr ? rule->GetNation() : nullptr;
    const NationStage* record = nation != nullptr ? nation->GetIndexedRecord() : nullptr;
    // The -1 finds a group only if some action carries -1 as its group key.
    return record != nullptr ? record->category : -1;
}

ItemActionBehaviour* ItemActionBehaviour::CreateFor(NationController* owner) const
{
    auto* copy = NewCopy<ItemActionBehaviour>();
    copy->leadingPlaces = leadingPlaces;
    copy->period = period;
    // The pointer replaces the empty list made by the constructor. Because the actions themselves
    // are shared, one nation using an action makes it rest for every rule that holds the same
    // list.
    copy->entries = entries;
    copy->SetFlag(GetFlag());
    copy->Init(owner);
    return copy;
}

void ItemActionBehaviour::SaveState(NationRuleState& state) const
{
    state.numbers = {countdown, firstRun ? 1 : 0};
    // A null action still writes a 0, so each number stays at its action's index plus 2. A
    // countdown of 12 after the first run, with one action free on day 340 and one null, gives 12,
    // 0, 340, 0.
    if (entries != nullptr)
        for (int32_t i = 0; i < entries->Count(); ++i)
            state.numbers.push_back((*entries)[i] != nullptr ? (*entries)[i]->nextAvailableDay : 0);
}

void ItemActionBehaviour::RestoreState(const NationRuleState& state)
{
    if (state.numbers.size() < 2)
        return;
    countdown = state.numbers[0];
    // The caches and groups follow on the next day; only the countdown's first draw must not repeat.
    if (state.numbers[1] == 0 && firstRun)
    {
        // Does the first run's work without its random draw, which would overwrite the countdown
        // just restored.
        CacheReferences();
        BuildGroups();
        firstRun = false;
    }
    // Stops at the shorter of the two lists; actions beyond the saved numbers keep the day they
    // have.
    if (entries != nullptr)
        for (int32_t i = 0; i < entries->Count() && static_cast<size_t>(i) + 2 < state.numbers.size(); ++i)
            if (ItemActionDefinition* action = (*entries)[i])
                action->nextAvailableDay = state.numbers[static_cast<size_t>(i) + 2];
}

// The pointers are fetched here and then reused, not looked up on each Tick. Any of them may be
// null, so the users test them before use.
void ItemActionBehaviour::CacheReferences()
{
    session = GameSession::GetCurrent();
    indexManager = WorldCycleManager::GetCurrent();
    clock = TimeGroup::GetClock();
    worldRegistry = GetSessionWorldRegistry();
    itemRegistry = ItemRegistry::GetCurrent();
}

// Keeps the order of the entries inside each group, which is the order Tick tries them in.
// Clearing first means a second call does not list an action twice. Entries changed later take
// effect only after another call.
void ItemActionBehaviour::BuildGroups()
{
    entriesByKind.Clear();
    if (entries == nullptr)
        return;
    for (int32_t i = 0; i < entries->Count(); ++i)
    {
        ItemActionDefinition* action = (*entries)[i];
        if (action == nullptr)
            continue;
        if (GameList<ItemActionDefinition*>* group = entriesByKind.Find(action->groupKey))
            group->push_back(action);
        else
            entriesByKind.Set(action->groupKey, GameList<ItemActionDefinition*>{action});
    }
}

void ItemActionBehaviour::Tick()
{
    if (firstRun)
    {
        CacheReferences();
        countdown = VantoEngine::Random::Range(0, VantoEngine::IsAlive(itemRegistry) ? itemRegistry->startDelay : 0);
        BuildGroups();
        firstRun = false;
    }
    // The countdown falls on every day the rule cannot act, also below 0 when only the ranking
    // stands in the way. A nation reaching the top at -20 with a period of 10 makes attempts on
    // three days running, at -20, -10 and 0, before it has to wait again.
    if (!IsEligible())
    {
        --countdown;
        return;
    }
    if (worldRegistry == nullptr || clock == nullptr)
        return;
    const int32_t day = clock->GetDay();
    const GameList<ItemActionDefinition*>* group = entriesByKind.Find(GetOwnerKind(this));
    // Leaving here keeps the countdown unchanged, so a nation without a matching group looks again
    // on the next Tick.
    if (group == nullptr)
        return;
    // A copy: a started item may add or remove nations.
    const GameList<Nation*> nations = worldRegistry->GetNations();
    // An action that is resting, finds no target, fails its roll or cannot be applied passes the
    // turn to the next one; at most one starts per attempt.
    for (ItemActionDefinition* action : *group)
        if (TryAction(action, nations, day))
            break;
    // From 0 with a period of 10, ten days count down to 0 again and the next attempt falls on the
    // eleventh.
    countdown += period;
}

bool ItemActionBehaviour::IsEligible() const
{
    if (countdown > 0 || indexManager == nullptr)
        return false;
    const GameList<Nation*>& ranked = indexManager->GetRankedNations();
    // This keeps the iterator below inside the list. It also means that with 5 leading places and
    // only 4 ranked nations nobody is eligible.
    if (leadingPlaces < 0 || ranked.size() < static_cast<size_t>(leadingPlaces))
        return false;
    const auto top = ranked.begin() + leadingPlaces;
    // Only the first leadingPlaces entries are searched, so 0 places makes the range empty and the
    // answer false.
    return std::find(ranked.begin(), top, GetNation()) != top;
}

bool ItemActionBehaviour::TryAction(ItemActionDefinition* action, const GameList<Nation*>& nations, int32_t day)
{
    // The day stored in the action is itself allowed: used on day 100 with a cooldown of 30, it is
    // free again on day 130. Testing this first also avoids random draws for a resting action.
    if (action == nullptr || day < action->nextAvailableDay)
        return false;
    Nation* best = nullptr;
    float bestScore = -1.0f;
    PickTarget(nations, *action, best, bestScore);
    // The order matters: the chance is drawn only when a target exists, and nothing is started or
    // marked used unless the roll passes.
    return best != nullptr && PassesChance(bestScore) && ApplyAction(action, best, day);
}

void ItemActionBehaviour::PickTarget(const GameList<Nation*>& nations, const ItemActionDefinition& action,
                                     Nation*& best, float& bestScore) const
{
    best = nullptr;
    bestScore = -1.0f;
    const Nation* owner = GetNation();
    for (Nation* nation : nations)
    {
        if (!IsValidTarget(nation, action))
            continue;
        // The random part is drawn for each valid nation and is scaled by the multiplier too: a
        // weight of 20, a draw of 5 and a multiplier of 2 give 50.
        const float score =
            (action.Weigh(owner, nation) + VantoEngine::Random::Range(0.0f, action.randomSpread)) * action.multiplier;
        // The null test lets the first valid nation in even when its score is below the starting
        // -1. On equal scores the earlier nation stays.
        if (best == nullptr || score > bestScore)
        {
            best = nation;
            bestScore = score;
        }
    }
}

// The flags add up: each one that is set must hold, and an unset flag asks nothing.
bool ItemActionBehaviour::IsValidTarget(const Nation* nation, const ItemActionDefinition& action) const
{
    const Nation* owner = GetNation();
    if (!Nation::IsAlive(nation) || nation == owner)
        return false;
    if (action.targetLinked && (owner == nullptr || !owner->HasLinkedNation(nation)))
        return false;
    if (action.targetHasBloc && nation->GetBloc() == nullptr)
        return false;
    if (action.targetArmyActive)
    {
        const ArmyModule* army = ArmyModule::Of(nation->GetKind24Module());
        if (army == nullptr || !army->active)
            return false;
    }
    if (action.targetLeadsBloc)
    {
        const BlocLeadership* leadership = BlocLeadership::OfNation(nation);
        if (leadership == nullptr || !leadership->IsActive())
            return false;
    }
    // A bloc member that does not lead is no target for this item; a nation without a bloc or a
    // bloc leader is.
    if (action.itemId == kBlocItemId)
        return nation->GetBloc() == nullptr || nation->GetBloc()->GetLeader() == nation;
    return true;
}

// The score acts as a percentage: 30 passes when the draw is 30 or less, and 100 or more passes on
// any draw.
bool ItemActionBehaviour::PassesChance(float score)
{
    return VantoEngine::Mathf::Clamp(score, 0.0f, 100.0f) >= VantoEngine::Random::Range(0.0f, 100.0f);
}

Province* ItemActionBehaviour::PickRandomProvince(const GameList<Province*>& provinces)
{
    if (provinces.empty())
        return nullptr;
    // The index relies on the integer Range leaving out its upper bound; the list's size itself
    // would be out of range.
    return provinces[static_cast<size_t>(VantoEngine::Random::Range(0, static_cast<int32_t>(provinces.size())))];
}

bool ItemActionBehaviour::ApplyAction(ItemActionDefinition* action, Nation* target, int32_t day)
{
    Nation* owner = GetNation();
    ItemRegistryEntry* item = VantoEngine::IsAlive(itemRegistry) ? itemRegistry->FindById(action->itemId) : nullptr;
    if (item == nullptr || owner == nullptr)
        return false;
    // A local list, so the erasing below does not touch what the owner holds.
    GameList<Province*> provinces = owner->GetEntriesToward(target);
    if (action->itemId == kClaimItemId)
    {
        if (provinces.empty())
            return false;
        // Provinces the owner's definition already lists are no claim to make.
        const NationDefinition* definition = owner->GetDefinition();
        for (size_t i = provinces.size(); i-- > 0;)
            if (definition != nullptr && provinces[i] != nullptr && definition->Contains(provinces[i]->GetKey()))
                provinces.erase(provinces.begin() + static_cast<std::ptrdiff_t>(i));
        // With nothing left to claim the action fails before it is marked used, so it does not
        // rest and Tick goes on to the next one.
        if (provinces.empty())
            return false;
    }
    // For other items an empty list falls back to the target's own provinces. The province is
    // still null when the target has none either.
    Province* province = PickRandomProvince(provinces.empty() ? target->GetProvinces() : provinces);
    if (NationItemModule* items = NationItemModule::Of(owner->GetItemModule()))
        items->StartOrder(item, target, province, false, -1);
    action->MarkUsed(day);
    return true;
}

SCRIPTRT_CLASS(ItemActionDefinition, "Game.dll", "Game", "ItemActionDefinition", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("groupKey", &ItemActionDefinition::groupKey);
    c.AddField("itemId", &ItemActionDefinition::itemId);
    c.AddField("targetLinked", &ItemActionDefinition::targetLinked);
    c.AddField("targetLeadsBloc", &ItemActionDefinition::targetLeadsBloc);
    c.AddField("targetArmyActive", &ItemActionDefinition::targetArmyActive);
    c.AddField("targetHasBloc", &ItemActionDefinition::targetHasBloc);
    c.AddField("ownerValueCurve", &ItemActionDefinition::ownerValueCurve);
    c.AddField("targetValueCurve", &ItemActionDefinition::targetValueCurve);
    c.AddField("cooldownDays", &ItemActionDefinition::cooldownDays);
    c.AddField("multiplier", &ItemActionDefinition::multiplier);
    // Registered beside the settings although MarkUsed and RestoreState write it while the game
    // runs.
    c.AddField("nextAvailableDay", &ItemActionDefinition::nextAvailableDay);
    c.AddField("randomSpread", &ItemActionDefinition::randomSpread);
}

// The groups, cached managers and countdown are not registered; they come from the first run or
// from RestoreState.
SCRIPTRT_CLASS(ItemActionBehaviour, "Game.dll", "Game", "ItemActionBehaviour", NationRule)
{
    c.AddField("leadingPlaces", &ItemActionBehaviour::leadingPlaces);
    c.AddField("period", &ItemActionBehaviour::period);
    c.AddField("entries", &ItemActionBehaviour::entries);
}
} // namespace Game
