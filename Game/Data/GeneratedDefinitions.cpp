#include "Game/Data/GeneratedDefinitions.h"

#include "Game/Model/Definitions/CultureRecords.h"
#include "Game/Model/Definitions/DefinitionDatabase.h"
#include "Game/Model/Definitions/ProvinceAttributes.h"
#include "Game/Model/Definitions/ProvinceInfo.h"
#include "Game/Model/Definitions/UnitType.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
template <class T> T* NewGeneratedRecord(const std::string& key)
{
    auto* record = static_cast<T*>(scriptrt::ObjectNew(T::StaticClass()));
    record->key = scriptrt::StringNew(key.c_str());
    record->nameKey = scriptrt::StringNew(("def." + key).c_str());
    return record;
}

std::string GeneratedNumbered(const char* prefix, int32_t index)
{
    std::string text(prefix);
    text += std::to_string(index);
    return text;
}

// A colour of its own for each index, from a fixed walk around the hue circle.
VantoEngine::Color GeneratedColour(int32_t index)
{
    const float hue = static_cast<float>((index * 37) % 360) / 360.0f;
    return {hue, 1.0f - hue, 0.5f, 1.0f};
}
} // namespace

scriptrt::List<NationDefinition*>* GeneratedNationDefinitions(const WorldDescription& world)
{
    auto* definitions = scriptrt::List<NationDefinition*>::New();
    for (size_t i = 0; i < world.nations.size(); ++i)
    {
        const GeneratedNation& generated = world.nations[i];
        NationDefinition* definition = NationDefinition::New();
        const std::string key = GeneratedNationKey(static_cast<int32_t>(i));
        definition->key = scriptrt::StringNew(key.c_str());
        definition->nameKey = scriptrt::StringNew(("def." + key).c_str());
        definition->secondaryTextKey = scriptrt::StringNew(("def." + key + ".text").c_str());
        definition->colour = GeneratedColour(static_cast<int32_t>(i));
        for (int32_t province : generated.provinces)
            definition->homeProvinceKeys->Add(
                ProvinceKeyEntry::New(scriptrt::StringNew(GeneratedProvinceKey(province).c_str())));
        for (int32_t province : generated.claims)
            definition->claimKeys->Add(
                ProvinceKeyEntry::New(scriptrt::StringNew(GeneratedProvinceKey(province).c_str())));
        definition->traitKeys->Add(
            ProvinceKeyEntry::New(scriptrt::StringNew(GeneratedNumbered("c", generated.culture).c_str())));
        definition->capitalKey = scriptrt::StringNew(GeneratedProvinceKey(generated.capital).c_str());
        for (const GeneratedUnitType& unit : kGeneratedUnitTypes)
            definition->moduleEntries->Add(UnitCount::New(scriptrt::StringNew(unit.key), unit.startingUnits));
        definitions->Add(definition);
    }
    return definitions;
}

float GeneratedEastEdgeX(const WorldDescription& world)
{
    return static_cast<float>(world.width) / 2.0f;
}

float GeneratedNorthEdgeZ(const WorldDescription& world)
{
    return static_cast<float>(world.height) / 2.0f;
}

VantoEngine::Vector3 GeneratedProvinceCentre(const WorldDescription& world, int32_t province)
{
    const GeneratedProvince& cell = world.provinces[static_cast<size_t>(province)];
    return {static_cast<float>(cell.x) + 0.5f - GeneratedEastEdgeX(world), 0.0f,
            static_cast<float>(cell.y) + 0.5f - GeneratedNorthEdgeZ(world)};
}

void FillGeneratedDefinitions(const WorldDescription& world, DefinitionDatabase& database)
{
    for (int32_t i = 0; i < world.civilisationCount; ++i)
        database.civilisations->Add(NewGeneratedRecord<Civilisation>(GeneratedNumbered("v", i)));
    for (int32_t i = 0; i < world.cultureCount; ++i)
    {
        auto* culture = NewGeneratedRecord<NamedDefinition>(GeneratedNumbered("c", i));
        culture->civilisationKey = scriptrt::StringNew(GeneratedNumbered("v", i % world.civilisationCount).c_str());
        culture->colour = GeneratedColour(i);
        database.namedDefinitions->Add(culture);
        auto* group = NewGeneratedRecord<ProvinceAttributeB>(GeneratedNumbered("g", i));
        group->colour = GeneratedColour(i + world.cultureCount);
        database.attributesB->Add(group);
    }
    for (int32_t row = 0; row < world.height; ++row)
        database.attributesA->Add(NewGeneratedRecord<ProvinceAttributeA>(GeneratedNumbered("r", row)));
    database.attributesC->Add(NewGeneratedRecord<ProvinceAttributeC>("terrain"));
    for (const GeneratedUnitType& unit : kGeneratedUnitTypes)
        database.unitTypes->Add(NewGeneratedRecord<UnitType>(unit.key));

    for (size_t i = 0; i < world.provinces.size(); ++i)
    {
        const GeneratedProvince& cell = world.provinces[i];
        auto* province = NewGeneratedRecord<ProvinceInfo>(GeneratedProvinceKey(static_cast<int32_t>(i)));
        province->cultureKey = scriptrt::StringNew(GeneratedNumbered("c", cell.culture).c_str());
        province->extraDefinitionKey = scriptrt::StringNew(GeneratedNumbered("r", cell.y).c_str());
        province->basePopulation = cell.baseValue * 10;
        province->baseEconomy = cell.baseValue * 10;
        province->weight = 1 + cell.baseValue / 10;
        province->shares = scriptrt::List<ProvinceShare*>::New();
        auto* share = static_cast<ProvinceShare*>(scriptrt::ObjectNew(ProvinceShare::StaticClass()));
        share->name = scriptrt::StringNew(GeneratedNumbered("g", cell.culture).c_str());
        province->shares->Add(share);
        database.provinces->Add(province);
    }
}
} // namespace Game
