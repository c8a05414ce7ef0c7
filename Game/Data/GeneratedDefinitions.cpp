/*
 * Turns a WorldDescription, which refers to things by index, into definition records that refer to
 * each other by key text. Both sides of a reference build the key with the same prefix and index,
 * so a nation's province or culture key matches the record FillGeneratedDefinitions adds for it.
 * Changing a prefix in one place and not in the others breaks that link without a compile error.
 * The world is only read, and the nation list is returned to the caller, not added to the
 * database.
 */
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
// T needs key and nameKey fields and a StaticClass whose objects really are T, since the cast is
// unchecked. The name key is derived from the key, so the two cannot drift apart.
template <class T> T* NewGeneratedRecord(const std::string& key)
{
    auto* record = static_cast<T*>(scriptrt::ObjectNew(T::StaticClass()));
    record->key = scriptrt::StringNew(key.c_str());
    record->nameKey = scriptrt::StringNew(GeneratedNameKey(key).c_str());
    return record;
}

scriptrt::String* GeneratedText(const std::string& text)
{
    return scriptrt::StringNew(text.c_str());
}

// The colour depends on the index alone, so a nation and a culture with the same index share one;
// alpha is fixed at opaque.
VantoEngine::Color GeneratedColourFor(int32_t index)
{
    const GeneratedColour colour = GeneratedColourOf(index);
    return {colour.r, colour.g, colour.b, 1.0f};
}
} // namespace

scriptrt::List<NationDefinition*>* GeneratedNationDefinitions(const WorldDescription& world)
{
    auto* definitions = scriptrt::List<NationDefinition*>::New();
    for (size_t i = 0; i < world.nations.size(); ++i)
    {
        // The index is the nation's position in the world and also its position in the returned
        // list, so either can be used to find the other.
        const auto index = static_cast<int32_t>(i);
        const GeneratedNation& generated = world.nations[i];
        NationDefinition* definition = NationDefinition::New();
        definition->key = GeneratedText(GeneratedNationKey(index));
        definition->nameKey = GeneratedText(GeneratedNameKey(GeneratedNationKey(index)));
        definition->secondaryTextKey = GeneratedText(GeneratedSecondaryTextKey(index));
        definition->colour = GeneratedColourFor(index);
        // The provinces and claims are indices into world.provinces. The key lists are used
        // straight after New, which must therefore have created them.
        for (int32_t province : generated.provinces)
            definition->homeProvinceKeys->Add(ProvinceKeyEntry::New(GeneratedText(GeneratedProvinceKey(province))));
        for (int32_t province : generated.claims)
            definition->claimKeys->Add(ProvinceKeyEntry::New(GeneratedText(GeneratedProvinceKey(province))));
        // The culture key goes into the same entry type as the province keys; here it names a
        // culture record, not a province.
        definition->traitKeys->Add(ProvinceKeyEntry::New(GeneratedText(GeneratedKey("c", generated.culture))));
        definition->capitalKey = GeneratedText(GeneratedProvinceKey(generated.capital));
        for (const GeneratedUnitType& unit : kGeneratedUnitTypes)
            definition->moduleEntries->Add(UnitCount::New(scriptrt::StringNew(unit.key), unit.startingUnits));
        definitions->Add(definition);
    }
    return definitions;
}

VantoEngine::Vector3 GeneratedProvinceCentre(const WorldDescription& world, int32_t province)
{
    // The index is not checked: it must lie from 0 up to the number of provinces, and a negative
    // one would turn into a huge offset.
    const GeneratedProvince& cell = world.provinces[static_cast<size_t>(province)];
    return {GeneratedCentreX(world, cell), 0.0f, GeneratedCentreZ(world, cell)};
}

// Nothing is cleared or compared first, so a second call with the same world appends every record
// again under the same keys.
void FillGeneratedDefinitions(const WorldDescription& world, DefinitionDatabase& database)
{
    for (int32_t i = 0; i < world.civilisationCount; ++i)
        database.civilisations->Add(NewGeneratedRecord<Civilisation>(GeneratedKey("v", i)));
    for (int32_t i = 0; i < world.cultureCount; ++i)
    {
        auto* culture = NewGeneratedRecord<NamedDefinition>(GeneratedKey("c", i));
        // Cultures are dealt out to the civilisations in turn: with 3 civilisations, culture 4
        // belongs to civilisation 1. A world with cultures needs at least one civilisation, or
        // this divides by zero.
        culture->civilisationKey = GeneratedText(GeneratedKey("v", i % world.civilisationCount));
        culture->colour = GeneratedColourFor(i);
        database.namedDefinitions->Add(culture);
        auto* group = NewGeneratedRecord<ProvinceAttributeB>(GeneratedKey("g", i));
        // Shifted past the cultures' colour indices: with 5 cultures, group 0 takes colour index
        // 5, so a group does not reuse the index of a culture.
        group->colour = GeneratedColourFor(i + world.cultureCount);
        database.attributesB->Add(group);
    }
    // One region for each grid row; the provinces below name theirs by cell.y, which has to be
    // less than the height for the region to exist.
    for (int32_t row = 0; row < world.height; ++row)
        database.attributesA->Add(NewGeneratedRecord<ProvinceAttributeA>(GeneratedKey("r", row)));
    database.attributesC->Add(NewGeneratedRecord<ProvinceAttributeC>(kGeneratedTerrainKey));
    for (const GeneratedUnitType& unit : kGeneratedUnitTypes)
        database.unitTypes->Add(NewGeneratedRecord<UnitType>(unit.key));

    for (size_t i = 0; i < world.provinces.size(); ++i)
    {
        const GeneratedProvince& cell = world.provinces[i];
        const GeneratedFigures figures = GeneratedFiguresOf(cell);
        // The key comes from the position in world.provinces, the same number that nations list as
        // home, claim and capital.
        auto* province = NewGeneratedRecord<ProvinceInfo>(GeneratedProvinceKey(static_cast<int32_t>(i)));
        province->cultureKey = GeneratedText(GeneratedKey("c", cell.culture));
        province->extraDefinitionKey = GeneratedText(GeneratedKey("r", cell.y));
        province->basePopulation = figures.population;
        province->baseEconomy = figures.economy;
        province->weight = figures.weight;
        province->shares = scriptrt::List<ProvinceShare*>::New();
        // Each province has a single share, naming the group with the same index as its culture.
        auto* share = static_cast<ProvinceShare*>(scriptrt::ObjectNew(ProvinceShare::StaticClass()));
        share->name = GeneratedText(GeneratedKey("g", cell.culture));
        province->shares->Add(share);
        // One candidate terrain, its own region: no war operation's draw takes a random value.
        province->terrainCandidateKeys = scriptrt::List<scriptrt::String*>::New();
        // The candidate, the weight entry and extraDefinitionKey all hold the same string, so the
        // three cannot disagree about the region.
        province->terrainCandidateKeys->Add(province->extraDefinitionKey);
        auto* weighted = static_cast<TerrainWeight*>(scriptrt::ObjectNew(TerrainWeight::StaticClass()));
        weighted->key = province->extraDefinitionKey;
        province->terrainWeights = scriptrt::List<TerrainWeight*>::New();
        province->terrainWeights->Add(weighted);
        database.provinces->Add(province);
    }
}
} // namespace Game
