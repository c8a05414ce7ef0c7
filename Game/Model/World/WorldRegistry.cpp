#include "Game/Model/World/WorldRegistry.h"

#include <algorithm>

#include "Game/Data/ScenarioDefinition.h"
#include "Game/Model/Base/Checked.h"
#include "Game/Model/Base/StateHash.h"
#include "Game/Model/Definitions/ProvinceInfo.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Modules/NationModule.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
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
    ++nextNationIndex;
}

void WorldRegistry::Clear()
{
    for (Nation*& nation : nations)
    {
        if (Nation::IsAlive(nation))
            VantoEngine::Object::DestroyImmediate(nation->get_gameObject());
        nation = nullptr;
    }
    nations.clear();
    definitionsByKey.Clear();
    definitionsByHomeProvince.Clear();
    nextNationIndex = 0;
}

void WorldRegistry::RefreshBordersAndFronts()
{
    for (Nation* nation : nations)
    {
        if (Nation::IsAlive(nation))
            nation->RebuildNeighbours();
    }
}

void WorldRegistry::RemoveRebelNation(Nation* nation)
{
    const auto found = std::find(rebelNations.begin(), rebelNations.end(), nation);
    if (nation == nullptr || found == rebelNations.end())
        return;
    rebelNations.erase(found);
    rankedNations.erase(std::remove(rankedNations.begin(), rankedNations.end(), nation), rankedNations.end());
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
    for (size_t i = 0; i < rankedNations.size(); ++i)
    {
        if (Nation::IsAlive(rankedNations[i]))
            rankedNations[i]->SetRank(static_cast<int32_t>(i) + 1);
    }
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
}

SCRIPTRT_CLASS(WorldRegistry, "Game.dll", "Game", "WorldRegistry", scriptrt::ManagedObject) {}
} // namespace Game
