#include "Game/Model/World/WorldRegistry.h"

#include "Game/Data/ScenarioDefinition.h"
#include "Game/Model/Base/Checked.h"
#include "Game/Model/Base/StateHash.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Session/GameSession.h"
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
