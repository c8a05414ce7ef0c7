#include "Game/Model/World/WorldRegistry.h"

#include <algorithm>
#include <string>
#include <utility>

#include "Game/Data/Keys.h"
#include "Game/Data/ScenarioDefinition.h"
#include "Game/Data/ScenarioEnding.h"
#include "Game/Diplomacy/Blocs/Bloc.h"
#include "Game/Diplomacy/Blocs/BlocManager.h"
#include "Game/Diplomacy/Events/ScenarioEventManager.h"
#include "Game/Diplomacy/Relations/NationRelations.h"
#include "Game/Diplomacy/Wars/War.h"
#include "Game/Model/Base/Checked.h"
#include "Game/Model/Base/GameLog.h"
#include "Game/Model/Base/StateHash.h"
#include "Game/Model/Definitions/ProvinceInfo.h"
#include "Game/Model/Goals/GoalManager.h"
#include "Game/Model/Goals/ScenarioGoals.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Model/Time/TimeGroup.h"
#include "Game/Model/World/ProvinceTransfer.h"
#include "Game/Model/World/WorldIndex.h"
#include "Game/Modules/ArmyModule.h"
#include "Game/Modules/BlocLeadership.h"
#include "Game/Modules/FloatValueModule.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/Modules/NationItemModule.h"
#include "Game/Modules/NationModule.h"
#include "Game/Modules/NationModuleHost.h"
#include "Game/Modules/NationRateModule.h"
#include "Game/Modules/PolicyRateModule.h"
#include "Game/Rules/Council/ResolutionManager.h"
#include "Game/Rules/Map/MapModeController.h"
#include "Game/Rules/Projects/NationProject.h"
#include "Game/Rules/Ranking/WorldCycleManager.h"
#include "ScriptingAPI/Animation/AnimationCurve.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

// Steps of the registry that wait for their classes, in one place. Each joins where it falls once its
// class exists:
//   New: the check of the scenario's second definition list (rule definitions, issue 92).
//   StartNewGame and Restart: the WarManager's sorted nation list (the war manager keeps none).
//   RemoveNation 2: the bloc-leadership module's removal step (its class is named by no issue yet); the
//     army and the item module let go of theirs in the nation's teardown. 6: the popup and ReturnToMenu (the screens):
//     a warning line meanwhile.
//   CreateNationFromProvince (nations released from a province).

namespace Game
{
namespace
{
void RegistrySetIntValue(NationModule* module, int32_t value)
{
    if (IntValueModule* values = IntValueModule::Of(module))
        values->SetValue(value);
}

void RegistrySetFloatValue(NationModule* module, float value)
{
    if (FloatValueModule* values = FloatValueModule::Of(module))
        values->SetValue(value);
}

// The definition's starting values handed to the nation's modules, in the order their setters expect
// (the integer setters clamp). A slot whose class does not take the value yet is passed over.
void RegistryApplyStartValues(Nation& nation, const NationDefinition& definition, const ScenarioDefinition& scenario)
{
    NationStateSet& set = Checked::Ref(nation.GetStateSet(), "the nation's state set");
    RegistrySetIntValue(set.GetTreasury(),
                        definition.hasOwnStartValues ? definition.startSlot1Value : scenario.defaultSlot1Value);
    RegistrySetIntValue(nation.GetPrimaryModule(),
                        definition.hasOwnStartValues ? definition.startPrimaryValue : scenario.defaultPrimaryValue);
    // The definition's two rates are those of the kind-10 module (its value, then its stored rate) and
    // the kind-11 policy level, which that module keeps within its bounds.
    NationRateModule* nationRate = NationRateModule::Of(set.GetKind10Module());
    RegistrySetFloatValue(nationRate, definition.slot7Rate);
    set.SetLevelForced(definition.startLevel);
    if (PolicyRateModule* policy = PolicyRateModule::Of(set.GetPolicyRate()))
        policy->SetLevel(definition.slot8Rate);
    RegistrySetIntValue(set.GetDebt(), definition.startSlot2Value);
    if (nationRate != nullptr)
        nationRate->rate2 = definition.slot7Rate;
    RegistrySetIntValue(nation.GetKind13Module(), definition.startModule13Value);
    RegistrySetIntValue(nation.GetKind14Module(), definition.startModule14Value);
    RegistrySetIntValue(nation.GetKind15Module(), definition.startModule15Value);
}

scriptrt::String* RegistryPlayerNationKey(const ScenarioDefinition& scenario)
{
    scriptrt::List<scriptrt::String*>* keys = scenario.GetPlayerNationKeys();
    if (keys != nullptr && keys->Count() > 0)
        return (*keys)[0];
    scriptrt::List<NationDefinition*>* definitions = scenario.nationDefinitions;
    if (definitions != nullptr && definitions->Count() > 0 && (*definitions)[0] != nullptr)
        return (*definitions)[0]->key;
    return nullptr;
}

WorldCycleManager* RegistryWorldCycle()
{
    GameSession* session = GameSession::GetCurrent();
    WorldCycleManager* cycle = session != nullptr ? session->GetWorldCycle() : nullptr;
    return VantoEngine::IsAlive(cycle) ? cycle : nullptr;
}

NationRelations* RegistryRelations()
{
    GameSession* session = GameSession::GetCurrent();
    NationRelations* relations = session != nullptr ? session->GetRelations() : nullptr;
    return VantoEngine::IsAlive(relations) ? relations : nullptr;
}

void ForgetInProjects(const Nation* nation)
{
    if (GameSession* session = GameSession::GetCurrent())
        for (NationProject* project : session->GetNationProjects())
            project->ForgetNation(nation);
}
} // namespace

WorldRegistry* WorldRegistry::New()
{
    auto* registry = static_cast<WorldRegistry*>(scriptrt::ObjectNew(StaticClass()));
    if (GameSession::GetCurrent() != nullptr)
    {
        registry->RegisterScenarioDefinitions();
        registry->endDay = -1.0f;
    }
    return registry;
}

void WorldRegistry::RegisterScenarioDefinitions()
{
    GameSession& session = Checked::Ref(GameSession::GetCurrent(), "the game session");
    ScenarioDefinition& scenario = Checked::Ref(session.GetCurrentScenario(), "the current scenario");
    RegisterDefinitions(scenario.nationDefinitions, session.GetWorldIndex());
}

void WorldRegistry::RegisterDefinitions(scriptrt::List<NationDefinition*>* definitions, WorldIndex* index)
{
    worldIndex = index;
    for (int32_t i = 0; definitions != nullptr && i < definitions->Count(); ++i)
    {
        NationDefinition* definition = (*definitions)[i];
        if (definition == nullptr || definition->key == nullptr || definitionsByKey.Contains(definition->key))
            continue;
        definition->Validate();
        if (index != nullptr)
            definition->Resolve(*index);
        definitionsByKey.Set(definition->key, definition);
        // Building the province index once spares set-up a walk over every definition per map view.
        for (int32_t k = 0; definition->homeProvinceKeys != nullptr && k < definition->homeProvinceKeys->Count(); ++k)
        {
            const ProvinceKeyEntry* entry = (*definition->homeProvinceKeys)[k];
            if (entry != nullptr && entry->key != nullptr)
                definitionsByHomeProvince.TryAdd(entry->key, definition);
        }
    }
}

void WorldRegistry::StartNewGame(bool keepItems)
{
    // A second new game would otherwise keep the first one's nations beside its own, their indices
    // used twice.
    if (!nations.empty())
    {
        Clear();
        RegisterScenarioDefinitions();
    }
    nextNationIndex = 0;
    CreateScenarioNations(keepItems);
    Checked::Ref(TimeGroup::GetClock(), "the game clock").AddToTimeGroup(this, kTimeGroup);
    // The game played before ranked its own nations: this one has not ranked yet.
    rankingChanged = false;
    firstRankingPending = true;
    rankingDirty = true;
    if (WorldCycleManager* cycle = RegistryWorldCycle())
        cycle->RebuildRanking(true);
}

void WorldRegistry::Restart(bool keepItems)
{
    Clear();
    RegisterScenarioDefinitions();
    CreateScenarioNations(keepItems);
    WorldCycleManager* cycle = RegistryWorldCycle();
    if (cycle != nullptr)
        cycle->RebuildRanking(true);
    rankingDirty = true;
    if (cycle != nullptr)
        cycle->RebuildRanking(true);
}

void WorldRegistry::CreateScenarioNations(bool keepItems)
{
    GameSession& session = Checked::Ref(GameSession::GetCurrent(), "the game session");
    ScenarioDefinition& scenario = Checked::Ref(session.GetCurrentScenario(), "the current scenario");
    // Before any of its nations plays on them.
    scenario.KeepNationDefinitions();
    // 1.
    UpdateProgressFactor();
    // 2.
    scriptrt::String* playerKey = RegistryPlayerNationKey(scenario);
    rankedNations.clear();
    // 3. The scenario's list, not the dictionary: a key registered twice still makes two nations.
    Nation* prefab = session.GetNationPrefab();
    bool playerChosen = false;
    for (int32_t i = 0; scenario.nationDefinitions != nullptr && i < scenario.nationDefinitions->Count(); ++i)
    {
        NationDefinition* definition = (*scenario.nationDefinitions)[i];
        if (definition == nullptr)
            continue;
        Nation* nation = VantoEngine::Object::Instantiate<Nation>(&Checked::Ref(prefab, "the nation prefab"));
        // With the key listed twice the first nation of it is the player's, the one FindNationByName
        // answers.
        if (!playerChosen && scriptrt::StringEquals(definition->key, playerKey))
        {
            session.SetPlayerNation(nation);
            playerChosen = true;
        }
        definition->startFlagTexture = definition->flagTexture;
        AddNation(nation, definition);
        const std::string name =
            std::string(Keys::kNationObjectPrefix) +
            (definition->displayName != nullptr ? scriptrt::StringToUTF8(definition->displayName) : std::string());
        nation->get_gameObject()->set_name(scriptrt::StringNew(name.c_str()));
        RegistryApplyStartValues(*nation, *definition, scenario);
        nation->ApplyDefinitionDefaults();
    }
    // 4.
    for (Nation* nation : nations)
        nation->FinishSetUp(true);
    // 5.
    RefreshBordersAndFronts();
    // 6.
    if (WorldCycleManager* cycle = RegistryWorldCycle())
        cycle->UpdateCycleValue();
    // 7.
    for (Nation* nation : nations)
    {
        nation->RefreshGeography();
        // A loaded game restores its items and stock instead.
        if (!keepItems)
        {
            nation->GrantStartingItems();
            Checked::Ref(nation->GetModuleHost(), "the nation's module host").GrantStartingStock();
        }
        if (ArmyModule* army = ArmyModule::Of(nation->GetKind24Module()))
            army->RefreshPrerequisites();
        NationStateSet& set = Checked::Ref(nation->GetStateSet(), "the nation's state set");
        if (NationModule* budget = set.GetBudget())
            budget->Refresh();
        set.DailyUpdate();
    }
    // 8.
    for (Nation* nation : nations)
    {
        if (NationDefinition* definition = nation->GetDefinition())
            definition->RefreshClaimFlags();
    }
    // Every nation is in place: each one's ties toward the others.
    SetUpTies();
    // 9.
    GameClock& clock = Checked::Ref(TimeGroup::GetClock(), "the game clock");
    Checked::Ref(worldIndex, "the world index").CreateProvinces(clock.GetMonth());
}

void WorldRegistry::RefreshIfDirty()
{
    UpdateProgressFactor();
    if (!rankingDirty)
        return;
    RankNations();
    rankingDirty = false;
    firstRankingPending = false;
}

void WorldRegistry::UpdateProgressFactor()
{
    if (endDay <= 0.0f)
        ComputeEndDay();
    if (endDay == 0.0f)
    {
        progressFactor = 1.0f;
        return;
    }
    GameSession* session = GameSession::GetCurrent();
    ScenarioDefinition* scenario = session != nullptr ? session->GetCurrentScenario() : nullptr;
    GameClock* clock = TimeGroup::GetClock();
    // Without a curve (or a clock) the scenario has no progress to scale by.
    if (scenario == nullptr || scenario->progressCurve == nullptr || !VantoEngine::IsAlive(clock))
    {
        progressFactor = 1.0f;
        return;
    }
    progressFactor = scenario->progressCurve->Evaluate(static_cast<float>(clock->GetDay()) / endDay);
}

void WorldRegistry::ComputeEndDay()
{
    GameSession* session = GameSession::GetCurrent();
    ScenarioDefinition* scenario = session != nullptr ? session->GetCurrentScenario() : nullptr;
    GameClock* clock = TimeGroup::GetClock();
    if (const ScenarioGoals* goals = session != nullptr && VantoEngine::IsAlive(session->GetGoals())
                                         ? session->GetGoals()->GetActiveGoals()
                                         : nullptr)
    {
        endDay = static_cast<float>(goals->GetDeadlineDay());
        return;
    }
    if (scenario == nullptr || scenario->ending == nullptr || !VantoEngine::IsAlive(clock))
        return;
    scenario->ending->ComputeEndDay(*clock);
    endDay = static_cast<float>(scenario->ending->GetEndDay());
}

void WorldRegistry::AddNation(Nation* nation, NationDefinition* definition)
{
    Nation& added = Checked::Ref(nation, "the registered nation");
    added.SetDefinition(definition);
    if (definition != nullptr)
        definition->SetNation(nation);
    added.SetIndex(nextNationIndex);
    added.SetWorldRegistry(this);
    nations.push_back(nation);
    rankedNations.push_back(nation);
    // Ranked last until the next ranking, as a load ranks it from the saved order.
    NumberRanks();
    ++nextNationIndex;
}

void WorldRegistry::Clear()
{
    // The map lets go of the nations before they go: it outlives every game.
    if (worldIndex != nullptr && worldIndex->GetMapModeController() != nullptr)
        worldIndex->GetMapModeController()->ForgetNations();
    for (Nation*& nation : nations)
    {
        if (Nation::IsAlive(nation))
            VantoEngine::Object::DestroyImmediate(nation->get_gameObject());
        nation = nullptr;
    }
    nations.clear();
    // The rebels rose against the nations just ended: kept, a load would take one of them up again with
    // the stock of the game it came from, and a new game would save it.
    const GameList<Nation*> rebels = std::move(rebelNations);
    rebelNations.clear();
    for (Nation* rebel : rebels)
    {
        if (!Nation::IsAlive(rebel))
            continue;
        rebel->MarkRemoved();
        VantoEngine::Object::DestroyImmediate(rebel->get_gameObject());
    }
    nextRebelIndex = 0;
    // The nations that played on the scenario's definitions are gone: the next ones start from the
    // definitions as the scenario gave them.
    if (GameSession* session = GameSession::GetCurrent())
        if (ScenarioDefinition* scenario = session->GetCurrentScenario())
            scenario->RestoreNationDefinitions();
    definitionsByKey.Clear();
    definitionsByHomeProvince.Clear();
    nextNationIndex = 0;
    // The hand-overs of the game just ended: a save of the next game would replay them on its world.
    transfers.clear();
}

void WorldRegistry::RefreshBordersAndFronts()
{
    for (Nation* nation : nations)
    {
        if (Nation::IsAlive(nation))
            nation->RebuildNeighbours();
    }
    // Each war once, from a nation that leads one of its sides, once every border is new: a front reads
    // the neighbours of both blocs' members.
    GameList<const War*> updated;
    for (Nation* nation : nations)
    {
        if (!Nation::IsAlive(nation))
            continue;
        for (War* war : nation->GetWars())
        {
            War& running = Checked::Ref(war, "a war of the nation");
            if ((running.GetAttacker() != nation && running.GetDefender() != nation) ||
                std::find(updated.begin(), updated.end(), war) != updated.end())
                continue;
            updated.push_back(war);
            running.UpdateFront();
        }
    }
}

void WorldRegistry::RemoveNation(Nation* nation)
{
    const auto found = std::find(nations.begin(), nations.end(), nation);
    if (nation == nullptr || found == nations.end())
        return;
    nations.erase(found);
    rankedNations.erase(std::remove(rankedNations.begin(), rankedNations.end(), nation), rankedNations.end());
    NumberRanks();
    ComputeDistances();
    if (NationRemoved.HasListeners())
        NationRemoved.Raise(nation);
    // 2. Its item module no longer hears of unique items taken and its army drops its subscription.
    if (NationItemModule* items = NationItemModule::Of(nation->GetItemModule()))
        items->Unsubscribe();
    if (ArmyModule* army = ArmyModule::Of(nation->GetKind24Module()))
        army->TearDown();
    // 3. The nation leaves its bloc (a leader's departure ends the bloc).
    if (GameSession* session = GameSession::GetCurrent(); session != nullptr && nation->GetBloc() != nullptr)
    {
        if (BlocManager* blocs = session->GetBlocManager(); VantoEngine::IsAlive(blocs))
            blocs->LeaveBloc(nation, nation->GetBloc(), true);
    }
    if (ResolutionManager* council = ResolutionManager::GetCurrent())
        council->RemoveMember(nation);
    // 2. The leadership's steps after the bloc manager's: a leader leaving ends its bloc there with the
    // bloc's wars passed on to the members; dissolving the leadership first would drop the members
    // without their wars. A leadership still active is dissolved, its invitations withdrawn.
    if (BlocLeadership* leadership = BlocLeadership::OfNation(nation))
    {
        if (leadership->IsActive())
            leadership->Dissolve(true);
        leadership->LeaveAllBlocs();
        leadership->CancelSelection();
        // No leadership keeps a partner that is gone (a save could name it by no index).
        for (Nation* other : nations)
            if (BlocLeadership* theirs = Nation::IsAlive(other) ? BlocLeadership::OfNation(other) : nullptr)
                theirs->RemovePartner(leadership, false);
    }
    // Its relation records and its events go with it: a saved game keeps only what a load makes again.
    if (NationRelations* relations = RegistryRelations())
        relations->RemoveNation(nation);
    if (ScenarioEventManager* events = ScenarioEventManager::GetCurrent())
        events->ForgetNation(nation);
    ForgetInProjects(nation);
    const bool wasPlayer = nation->IsPlayer();
    const std::string name = Nation::IsAlive(nation) ? scriptrt::StringToUTF8(nation->get_name()) : std::string();
    nation->MarkRemoved();
    if (Nation::IsAlive(nation))
        VantoEngine::Object::Destroy(nation->get_gameObject());
    if (worldIndex != nullptr && worldIndex->GetMapModeController() != nullptr)
        worldIndex->GetMapModeController()->Refresh();
    // The message with its return to the menu comes with the screens; until then the loss is reported
    // and the game goes on.
    if (wasPlayer)
        GameLog::Warning("WorldRegistry: the player's nation \"" + name + "\" is lost (" + Keys::kNationLostTitleKey +
                         ", " + Keys::kNationLostTextKey + ")");
    if (WorldCycleManager* cycle = RegistryWorldCycle())
        cycle->RebuildRanking(true);
}

void WorldRegistry::RemoveRebelNation(Nation* nation)
{
    const auto found = std::find(rebelNations.begin(), rebelNations.end(), nation);
    if (nation == nullptr || found == rebelNations.end())
        return;
    rebelNations.erase(found);
    rankedNations.erase(std::remove(rankedNations.begin(), rankedNations.end(), nation), rankedNations.end());
    if (NationRemoved.HasListeners())
        NationRemoved.Raise(nation);
    if (NationRelations* relations = RegistryRelations())
        relations->RemoveNation(nation);
    ForgetInProjects(nation);
    nation->MarkRemoved();
    if (Nation::IsAlive(nation))
        VantoEngine::Object::Destroy(nation->get_gameObject());
}

bool WorldRegistry::MoveDefinitionKey(scriptrt::String* oldKey, scriptrt::String* newKey)
{
    NationDefinition* definition = FindDefinition(oldKey);
    if (definition == nullptr || newKey == nullptr || definitionsByKey.Contains(newKey))
        return false;
    definitionsByKey.Remove(oldKey);
    definitionsByKey.Set(newKey, definition);
    return true;
}

void WorldRegistry::RaiseProvinceAcquired(Province* province)
{
    if (ProvinceAcquired.HasListeners())
        ProvinceAcquired.Raise(province);
}

int32_t WorldRegistry::CompareNations(const Nation* a, const Nation* b)
{
    const auto score = [](const Nation* nation)
    { return nation->GetKind1Module() != nullptr ? Nation::GetEconomicValue(nation->GetKind1Module()) : 0; };
    const auto economy = [](const Nation* nation)
    {
        NationModule* module = nation->GetStateSet() != nullptr ? nation->GetStateSet()->GetEconomyModule() : nullptr;
        return module != nullptr ? Nation::GetEconomicValue(module) : 0;
    };
    if (score(a) != score(b))
        return score(a) > score(b) ? -1 : 1;
    if (economy(a) != economy(b))
        return economy(a) > economy(b) ? -1 : 1;
    if (a->IsPlayer() != b->IsPlayer())
        return a->IsPlayer() ? -1 : 1;
    return a->GetIndex() < b->GetIndex() ? -1 : a->GetIndex() > b->GetIndex() ? 1 : 0;
}

void WorldRegistry::SortRanking()
{
    // A destroyed nation has no values to compare: it ranks last.
    std::stable_sort(rankedNations.begin(), rankedNations.end(),
                     [](const Nation* a, const Nation* b)
                     {
                         const bool aliveA = Nation::IsAlive(a);
                         const bool aliveB = Nation::IsAlive(b);
                         if (aliveA != aliveB)
                             return aliveA;
                         return aliveA && CompareNations(a, b) < 0;
                     });
    NumberRanks();
}

void WorldRegistry::ComputeDistances()
{
    for (Nation* nation : nations)
        if (Nation::IsAlive(nation))
            nation->ComputeDistances();
}

void WorldRegistry::NumberRanks()
{
    for (size_t i = 0; i < rankedNations.size(); ++i)
    {
        if (Nation::IsAlive(rankedNations[i]))
            rankedNations[i]->SetRank(static_cast<int32_t>(i) + 1);
    }
}

void WorldRegistry::RankNations()
{
    SortRanking();
    GameSession* session = GameSession::GetCurrent();
    const ScenarioDefinition* scenario = session != nullptr ? session->GetCurrentScenario() : nullptr;
    for (size_t i = 0; i < rankedNations.size(); ++i)
    {
        Nation* nation = rankedNations[i];
        if (!Nation::IsAlive(nation) || nation->GetItemModule() == nullptr)
            continue;
        nation->GetItemModule()->SetTier(scenario != nullptr ? scenario->GetRankingBandValue(static_cast<int32_t>(i))
                                                             : 0);
    }
    if (RankingUpdated.HasListeners())
        RankingUpdated.Raise();
    rankingChanged = !firstRankingPending;
}

Nation* WorldRegistry::MakeRebelNation(int32_t index, scriptrt::String* key)
{
    GameSession* session = GameSession::GetCurrent();
    Nation* prefab = session != nullptr ? session->GetNationPrefab() : nullptr;
    if (prefab == nullptr || key == nullptr)
        return nullptr;
    // Rebel definitions are the nation's own: they never enter the scenario's dictionary.
    NationDefinition* definition = NationDefinition::New();
    definition->key = key;
    Nation* nation = VantoEngine::Object::Instantiate<Nation>(prefab);
    const std::string name = std::string(Keys::kRebelNationObjectPrefix) + scriptrt::StringToUTF8(key);
    nation->get_gameObject()->set_name(scriptrt::StringNew(name.c_str()));
    nation->SetDefinition(definition);
    definition->SetNation(nation);
    nation->SetIndex(index);
    nation->SetWorldRegistry(this);
    nation->SetIsRebel(true);
    rebelNations.push_back(nation);
    return nation;
}

Nation* WorldRegistry::AddRebelNation(scriptrt::String* key)
{
    Nation* nation = MakeRebelNation(nextRebelIndex, key);
    if (nation == nullptr)
        return nullptr;
    nation->SetIndexedRecord(nation->GetIndexedRecord());
    ++nextRebelIndex;
    return nation;
}

Nation* WorldRegistry::AddRebelNationAt(int32_t index, scriptrt::String* key)
{
    Nation* nation = MakeRebelNation(index, key);
    // A loaded index at or past the counter would otherwise be handed out again.
    if (nation != nullptr)
        nextRebelIndex = std::max(nextRebelIndex, index + 1);
    return nation;
}

Nation* WorldRegistry::FindNationByName(const scriptrt::String* key) const
{
    for (Nation* nation : nations)
    {
        if (nation != nullptr && nation->GetDefinition() != nullptr &&
            scriptrt::StringEquals(nation->GetDefinition()->key, key))
            return nation;
    }
    return nullptr;
}

Province* WorldRegistry::FindProvince(const scriptrt::String* provinceKey) const
{
    for (Nation* nation : nations)
    {
        if (nation == nullptr)
            continue;
        for (Province* province : nation->GetProvinces())
        {
            if (province != nullptr && province->GetInfo() != nullptr &&
                scriptrt::StringEquals(province->GetInfo()->key, provinceKey))
                return province;
        }
    }
    return nullptr;
}

Nation* WorldRegistry::FindProvinceOwner(const scriptrt::String* provinceKey) const
{
    for (Nation* nation : nations)
    {
        if (nation != nullptr && nation->FindProvince(provinceKey) != nullptr)
            return nation;
    }
    return nullptr;
}

Province* WorldRegistry::FindProvinceAmongNations(const scriptrt::String* provinceKey) const
{
    for (Nation* nation : nations)
    {
        if (Province* province = nation != nullptr ? nation->FindProvince(provinceKey) : nullptr)
            return province;
    }
    return nullptr;
}

Nation* WorldRegistry::GetNationByIndex(int32_t index) const
{
    for (Nation* nation : nations)
    {
        if (nation != nullptr && nation->GetIndex() == index)
            return nation;
    }
    return nullptr;
}

Nation* WorldRegistry::FindRebelNationByIndex(int32_t index) const
{
    for (Nation* nation : rebelNations)
    {
        if (nation != nullptr && nation->GetIndex() == index)
            return nation;
    }
    return nullptr;
}

NationDefinition* WorldRegistry::FindDefinition(scriptrt::String* key) const
{
    if (key == nullptr)
        return nullptr;
    NationDefinition* const* found = definitionsByKey.Find(key);
    return found != nullptr ? *found : nullptr;
}

void WorldRegistry::ReplaceDefinition(const NationDefinition* replaced, NationDefinition* replacement)
{
    for (DefinitionMap* map : {&definitionsByKey, &definitionsByHomeProvince})
    {
        GameList<scriptrt::String*> keys;
        for (const auto& [key, definition] : *map)
            if (definition == replaced)
                keys.push_back(key);
        for (scriptrt::String* key : keys)
            map->Set(key, replacement);
    }
}

NationDefinition* WorldRegistry::FindDefinitionListing(scriptrt::String* provinceKey) const
{
    if (provinceKey == nullptr)
        return nullptr;
    NationDefinition* const* found = definitionsByHomeProvince.Find(provinceKey);
    return found != nullptr ? *found : nullptr;
}

void WorldRegistry::AddToStateHash(StateHash& hash) const
{
    hash.AddInt(nextNationIndex);
    hash.AddFloat(progressFactor);
    hash.AddFloat(endDay);
    // Saved with the ranked order (hashed below): a loaded game re-ranks when the saved one would have.
    hash.AddBool(rankingDirty);
    hash.AddBool(rankingChanged);
    hash.AddBool(firstRankingPending);
    for (const GameList<Nation*>* list : {&nations, &rebelNations})
    {
        hash.AddInt(static_cast<int64_t>(list->size()));
        for (Nation* nation : *list)
        {
            hash.AddBool(Nation::IsAlive(nation));
            if (Nation::IsAlive(nation))
                nation->AddToStateHash(hash);
        }
    }
    // The ranking by the nations' indices.
    hash.AddInt(static_cast<int64_t>(rankedNations.size()));
    for (Nation* nation : rankedNations)
        hash.AddInt(Nation::IsAlive(nation) ? nation->GetIndex() : -1);
    // The hand-overs a save carries and a load replays.
    hash.AddInt(static_cast<int64_t>(transfers.size()));
    for (const ProvinceTransfer* transfer : transfers)
    {
        hash.AddBool(transfer != nullptr);
        if (transfer == nullptr)
            continue;
        hash.AddInt(transfer->fromIndex);
        hash.AddInt(transfer->toIndex);
        hash.AddText(transfer->provinceKey);
    }
}

SCRIPTRT_CLASS(WorldRegistry, "Game.dll", "Game", "WorldRegistry", scriptrt::ManagedObject) {}
} // namespace Game
