/*
 * Checks a scenario's definitions, nations and map for broken entries and references before a
 * world is built on them. CheckWorldData first turns the lists into sets of keys, then walks the
 * records and looks each reference up in the matching set, so the sets must exist before the
 * walks. Problems are logged through one shared collector, and the checks carry on after a problem
 * so that a single run shows as many as possible. The collector's flag becomes the result: one
 * report is enough to refuse the data.
 */
#include "Game/Model/World/WorldDataCheck.h"

#include <map>
#include <string>
#include <unordered_set>
#include <utility>

#include "Game/Model/Base/GameLog.h"
#include "Game/Model/Definitions/BuildingDefinition.h"
#include "Game/Model/Definitions/CultureRecords.h"
#include "Game/Model/Definitions/DefinitionDatabase.h"
#include "Game/Model/Definitions/ProvinceAttributes.h"
#include "Game/Model/Definitions/ProvinceInfo.h"
#include "Game/Model/Definitions/UnitType.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/World/MapExtent.h"
#include "Game/Model/World/WorldIndex.h"
#include "Game/Rules/Map/ProvinceView.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
using WorldDataKeySet = std::unordered_set<std::string>;

// Collects the outcome of a whole check. Each report goes to the log with the scenario's name in
// front and turns the flag off for good; nothing turns it on again, so the order of the checks
// doesn't affect the result.
class WorldDataProblems
{
public:
    explicit WorldDataProblems(const char* scenario) : m_Prefix(std::string("scenario \"") + scenario + "\": ") {}

    void Report(const std::string& text)
    {
        GameLog::Error(m_Prefix + text);
        m_Clean = false;
    }
    bool Clean() const { return m_Clean; }

    // The keys of a list; reports an empty list (when required), missing entries and keys, and keys
    // used twice.
    template <class T> WorldDataKeySet CheckList(const char* list, scriptrt::List<T*>* records, bool required)
    {
        WorldDataKeySet keys;
        // A null list counts as an empty one, so it's reported when required and passed over
        // otherwise.
        const int32_t count = records != nullptr ? records->Count() : 0;
        if (count == 0 && required)
            Report(std::string(list) + ": the list is empty");
        for (int32_t i = 0; i < count; ++i)
        {
            const T* record = (*records)[i];
            if (record == nullptr)
            {
                Report(std::string(list) + ": entry " + std::to_string(i) + " is missing");
                // The missing entry is reported here once, which lets the later walks over the
                // same list skip nulls in silence.
                continue;
            }
            // An empty key is reported but not put into the set, so a reference with an empty text
            // can't match it. A key used twice stays in the set once, and references to it still
            // resolve.
            const std::string key = scriptrt::StringToUTF8(record->key);
            if (key.empty())
                Report(std::string(list) + ": entry " + std::to_string(i) + " has no key");
            else if (!keys.insert(key).second)
                Report(std::string(list) + ": key \"" + key + "\" is used twice");
        }
        return keys;
    }

    // A key that must name an entry of `keys`.
    void CheckReference(const std::string& record, const char* field, const scriptrt::String* key,
                        const WorldDataKeySet& keys, const char* what)
    {
        // There is no exception for an empty key: callers for which a reference is optional must
        // test that before they call.
        const std::string text = scriptrt::StringToUTF8(key);
        if (keys.count(text) == 0)
            Report(record + ": " + field + " \"" + text + "\" is not " + what);
    }

private:
    std::string m_Prefix;
    bool m_Clean = true;
};

// Names a record in a message by kind and key, for instance: nation "a".
std::string WorldDataRecordName(const char* kind, const scriptrt::String* key)
{
    return std::string(kind) + " \"" + scriptrt::StringToUTF8(key) + "\"";
}

// Each nation starts with its modules' entries (a unit count per entry, naming a unit type), on home
// provinces that exist, with its capital among them.
void CheckWorldNations(WorldDataProblems& problems, scriptrt::List<NationDefinition*>* nations,
                       const WorldDataKeySet& provinceKeys, const WorldDataKeySet& unitTypeKeys)
{
    // A null list skips the loop, so a scenario without a nation list gives no report here.
    for (int32_t i = 0; nations != nullptr && i < nations->Count(); ++i)
    {
        const NationDefinition* nation = (*nations)[i];
        if (nation == nullptr)
        {
            problems.Report("nationDefinitions: entry " + std::to_string(i) + " is missing");
            continue;
        }
        const std::string name = WorldDataRecordName("nation", nation->key);
        // Null and empty are treated alike: a nation needs at least one module entry.
        const int32_t entries = nation->moduleEntries != nullptr ? nation->moduleEntries->Count() : 0;
        if (entries == 0)
            problems.Report(name + ": moduleEntries: the list is empty");
        for (int32_t e = 0; e < entries; ++e)
        {
            const UnitCount* count = (*nation->moduleEntries)[e];
            if (count == nullptr)
            {
                problems.Report(name + ": moduleEntries: entry " + std::to_string(e) + " is missing");
                continue;
            }
            problems.CheckReference(name, "moduleEntries", count->key, unitTypeKeys, "a unit type");
            // A count of 0 is accepted; only negative ones are reported.
            if (count->count < 0)
                problems.Report(name + ": moduleEntries: \"" + scriptrt::StringToUTF8(count->key) + "\" count " +
                                std::to_string(count->count) + " is below 0");
        }
        // A nation may come without home provinces, as neither a null nor an empty list is
        // reported.
        for (int32_t h = 0; nation->homeProvinceKeys != nullptr && h < nation->homeProvinceKeys->Count(); ++h)
            if (const ProvinceKeyEntry* home = (*nation->homeProvinceKeys)[h])
                problems.CheckReference(name, "homeProvinceKeys", home->key, provinceKeys, "a province");
        // An empty capital key is allowed. One that is set must be among the home keys, which the
        // loop above has checked against the provinces, so the capital needs no lookup of its own.
        const std::string capital = scriptrt::StringToUTF8(nation->capitalKey);
        if (!capital.empty() && !nation->ListsHomeProvince(nation->capitalKey))
            problems.Report(name + ": capitalKey \"" + capital + "\" is not one of its homeProvinceKeys");
    }
}

// The map: one view per key, each province on a cell of the grid of its own, neighbours on both sides.
// A twin copy beyond the seam draws its view again and is not a view of its own.
void CheckWorldMap(WorldDataProblems& problems, const GameList<ProvinceView*>& views,
                   scriptrt::List<ProvinceInfo*>* provinces)
{
    WorldDataKeySet viewKeys;
    // Remembers which view took a cell first, so that the message about a clash can name it. An
    // ordered map takes the pair as its key directly, where an unordered one would need a hash
    // written for it.
    std::map<std::pair<int32_t, int32_t>, std::string> cells;
    for (ProvinceView* view : views)
    {
        // Views without a key are left out along with the twins: the messages and the lookups
        // below all go by key.
        if (view == nullptr || view->GetTwinSource() != nullptr || view->GetKey() == nullptr ||
            view->GetKey()->Length() == 0)
            continue;
        const std::string key = scriptrt::StringToUTF8(view->GetKey());
        const std::string name = WorldDataRecordName("province view", view->GetKey());
        // A repeated key doesn't end the checks for this view; its cell and neighbours are still
        // looked at.
        if (!viewKeys.insert(key).second)
            problems.Report("province view key \"" + key + "\" is used twice");
        // A view without a place isn't entered into the cells, so two such views don't count as
        // sharing one. When the cell is taken, emplace leaves the first entry as it was: if p1 and
        // then p2 claim column 3, row 4, the report is made for p2 and names p1.
        if (!view->HasGridPlace())
            problems.Report(name + ": gridColumn " + std::to_string(view->gridColumn) + ", gridRow " +
                            std::to_string(view->gridRow) + ": has no place on the map grid");
        else if (const auto [cell, placed] = cells.emplace(std::pair{view->gridColumn, view->gridRow}, key); !placed)
            problems.Report(name + ": gridColumn " + std::to_string(view->gridColumn) + ", gridRow " +
                            std::to_string(view->gridRow) + ": the cell is province view \"" + cell->second + "\"'s");
        scriptrt::List<ProvinceView*>* neighbours = view->GetNeighbours();
        for (int32_t i = 0; i < neighbours->Count(); ++i)
        {
            ProvinceView* other = (*neighbours)[i];
            // Both cases would make the search below pointless: there is no list to look in, or
            // the view would be sought in its own.
            if (other == nullptr || other == view)
            {
                problems.Report(name + ": neighbours: entry " + std::to_string(i) +
                                (other == nullptr ? " is missing" : " is the view itself"));
                continue;
            }
            scriptrt::List<ProvinceView*>* back = other->GetNeighbours();
            // Links are compared by pointer, not by key. A one-sided link is reported once, from
            // the side that has it: if p1 lists p2 but not the reverse, the message comes while p1
            // is checked.
            bool mutual = false;
            for (int32_t j = 0; j < back->Count() && !mutual; ++j)
                mutual = (*back)[j] == view;
            if (!mutual)
                problems.Report(name + ": neighbours: \"" + scriptrt::StringToUTF8(other->GetKey()) +
                                "\" does not list \"" + key + "\" among its neighbours");
        }
    }
    // Runs after the views, since a province may be called unplaced only when the keys of all
    // views are known.
    for (int32_t i = 0; provinces != nullptr && i < provinces->Count(); ++i)
    {
        const ProvinceInfo* province = (*provinces)[i];
        if (province != nullptr && viewKeys.count(scriptrt::StringToUTF8(province->key)) == 0)
            problems.Report(WorldDataRecordName("province", province->key) +
                            ": has no province view, so no place on the map grid");
    }
}

// The extent's grid: both counts or neither (the views' places then give it), every view on it, and a
// band for the twin copies that is no negative width.
void CheckWorldExtent(WorldDataProblems& problems, const MapExtent& extent, const GameList<ProvinceView*>* views)
{
    // Written as a negated comparison so that a NaN margin is reported too; margin < 0 would be
    // false for it and let it pass.
    if (!(extent.margin >= 0.0f))
        problems.Report("map extent: margin " + std::to_string(extent.margin) + " is below 0");
    // Both counts at 0 means that the extent gives no grid, and there is nothing to hold the views
    // against. With only one at 0, say 20 columns and 0 rows, the loop below reports the rows.
    if (extent.gridColumns == 0 && extent.gridRows == 0)
        return;
    // Cleared by a bad count to skip the pass over the views, which would otherwise add a message
    // for nearly every view on top of the real cause.
    bool sized = true;
    for (const auto& [field, value] :
         {std::pair{"gridColumns", extent.gridColumns}, std::pair{"gridRows", extent.gridRows}})
        if (value < 1)
        {
            problems.Report("map extent: " + std::string(field) + " " + std::to_string(value) + " is below 1");
            sized = false;
        }
    for (size_t i = 0; sized && views != nullptr && i < views->size(); ++i)
    {
        const ProvinceView* view = (*views)[i];
        // Places count from 0, so with 20 columns, column 19 fits and column 20 doesn't. Twins are
        // drawn beyond the seam and an unplaced view has no cell to compare, so neither is
        // measured.
        if (view == nullptr || view->GetTwinSource() != nullptr || !view->HasGridPlace() ||
            (view->gridColumn < extent.gridColumns && view->gridRow < extent.gridRows))
            continue;
        problems.Report(WorldDataRecordName("province view", view->GetKey()) + ": gridColumn " +
                        std::to_string(view->gridColumn) + ", gridRow " + std::to_string(view->gridRow) +
                        ": lies outside the map extent's gridColumns " + std::to_string(extent.gridColumns) +
                        ", gridRows " + std::to_string(extent.gridRows));
    }
}
} // namespace

// Returns true only if nothing was reported. The nation list, the views and the extent may each be
// null, and the checks that need them are then left out; the database is the one thing that can't
// be missing.
bool CheckWorldData(const char* scenario, const WorldSources& sources, scriptrt::List<NationDefinition*>* nations,
                    const GameList<ProvinceView*>* views, const MapExtent* extent)
{
    WorldDataProblems problems(scenario);
    const DefinitionDatabase* database = sources.database;
    if (database == nullptr)
    {
        problems.Report("the definition database is missing");
        // The only early end: all the lists below come from the database, or fall back to it.
        return false;
    }
    // A scenario's own provinces replace those of the database entirely; the two lists aren't
    // merged.
    scriptrt::List<ProvinceInfo*>* provinces =
        sources.scenarioProvinces != nullptr ? sources.scenarioProvinces : database->provinces;
    const WorldDataKeySet provinceKeys = problems.CheckList("provinces", provinces, true);
    // The keys of attributesA are what the province checks below accept as regions.
    const WorldDataKeySet regionKeys = problems.CheckList("attributesA", database->attributesA, true);
    // Nothing below refers to these two lists by key, so only their own entries are checked and
    // the sets are dropped.
    problems.CheckList("attributesC", database->attributesC, true);
    problems.CheckList("attributesB", database->attributesB, true);
    const WorldDataKeySet cultureKeys = problems.CheckList("namedDefinitions", database->namedDefinitions, true);
    const WorldDataKeySet civilisationKeys = problems.CheckList("civilisations", database->civilisations, true);
    // May be empty, but then a nation's module entries have nothing to match and are reported one
    // by one.
    const WorldDataKeySet unitTypeKeys = problems.CheckList("unitTypes", database->unitTypes, false);

    for (int32_t i = 0; database->namedDefinitions != nullptr && i < database->namedDefinitions->Count(); ++i)
    {
        if (const NamedDefinition* culture = (*database->namedDefinitions)[i])
            problems.CheckReference(WorldDataRecordName("culture", culture->key), "civilisationKey",
                                    culture->civilisationKey, civilisationKeys, "a civilisation");
    }
    for (int32_t i = 0; provinces != nullptr && i < provinces->Count(); ++i)
    {
        const ProvinceInfo* province = (*provinces)[i];
        if (province == nullptr)
            continue;
        // Validate is asked only of a province that has a key; one without was already reported by
        // CheckList.
        if (province->key != nullptr && province->key->Length() > 0)
            province->Validate(); // its own lines (a province without shares), which refuse nothing
        const std::string name = WorldDataRecordName("province", province->key);
        problems.CheckReference(name, "cultureKey", province->cultureKey, cultureKeys, "a culture");
        problems.CheckReference(name, "extraDefinitionKey", province->extraDefinitionKey, regionKeys, "a region");
        // The terrains a war operation's draw may give it are regions too.
        for (int32_t j = 0; province->terrainCandidateKeys != nullptr && j < province->terrainCandidateKeys->Count();
             ++j)
            problems.CheckReference(name, "terrainCandidateKeys", (*province->terrainCandidateKeys)[j], regionKeys,
                                    "a region");
        for (int32_t j = 0; province->terrainWeights != nullptr && j < province->terrainWeights->Count(); ++j)
        {
            // A missing weight isn't skipped here: it goes to the lookup with a null key, whereas
            // a missing component of a unit type is passed over.
            const TerrainWeight* weighted = (*province->terrainWeights)[j];
            problems.CheckReference(name, "terrainWeights", weighted != nullptr ? weighted->key : nullptr, regionKeys,
                                    "a region");
        }
    }

    for (int32_t i = 0; database->unitTypes != nullptr && i < database->unitTypes->Count(); ++i)
    {
        const UnitType* type = (*database->unitTypes)[i];
        if (type == nullptr)
            continue;
        const std::string name = WorldDataRecordName("unit type", type->key);
        // Pairing names with values lets one loop give every field the same message. The braces
        // need pairs of a single type, so a field of another type, such as the floating-point
        // upkeep, has to be checked apart.
        for (const auto& [field, value] :
             {std::pair{"primaryCost", type->primaryCost}, std::pair{"basePrice", type->basePrice},
              std::pair{"baseBuildDays", type->baseBuildDays}, std::pair{"budgetRequirement", type->budgetRequirement}})
        {
            if (value < 0)
                problems.Report(name + ": " + field + " " + std::to_string(value) + " is below 0");
        }
        // The negated range also catches NaN, for which both comparisons are false. Both ends are
        // allowed.
        if (!(type->upkeep >= 0.0f && type->upkeep <= 1000000.0f))
            problems.Report(name + ": upkeep " + std::to_string(type->upkeep) + " is outside 0 .. 1000000");
        for (int32_t j = 0; type->components != nullptr && j < type->components->Count(); ++j)
        {
            if (const UnitCount* component = (*type->components)[j])
                problems.CheckReference(name, "components", component->key, unitTypeKeys, "a unit type");
        }
        // The entries of both lists name their unit type in the name field, not in a key field as
        // the components do.
        for (const auto& [field, list] :
             {std::pair{"modifiers", type->modifiers}, std::pair{"targetPreferences", type->targetPreferences}})
        {
            for (int32_t j = 0; list != nullptr && j < list->Count(); ++j)
                if (const UnitModifier* entry = (*list)[j])
                    problems.CheckReference(name, field, entry->name, unitTypeKeys, "a unit type");
        }
        if (type->key != nullptr && type->key->Length() > 0)
            type->Validate(); // its own lines (no modifiers, no components), which refuse nothing
    }

    // Buildings are optional and nothing here refers to them by key, so the set isn't kept.
    problems.CheckList("buildings", database->buildings, false);
    for (int32_t i = 0; database->buildings != nullptr && i < database->buildings->Count(); ++i)
    {
        const BuildingDefinition* building = (*database->buildings)[i];
        if (building == nullptr)
            continue;
        const std::string name = WorldDataRecordName("building", building->key);
        for (const auto& [field, value] :
             {std::pair{"price", building->price}, std::pair{"primaryCost", building->primaryCost},
              std::pair{"buildDays", building->buildDays}, std::pair{"budgetRequirement", building->budgetRequirement}})
        {
            // Zero is accepted for prices, costs and days alike.
            if (value < 0)
                problems.Report(name + ": " + field + " " + std::to_string(value) + " is below 0");
        }
    }

    const DefinitionTuning* tuning = database->tuning;
    // Missing tuning refuses the data but doesn't end the run, so the nations and the map are
    // still checked.
    if (tuning == nullptr)
        problems.Report("the definition database has no tuning");
    else
    {
        // The maximum needs no test of its own: if it's below 0, the minimum is either below 0 as
        // well or above the maximum, and both are caught. Equal values pass.
        if (tuning->eventMinimumDays < 0 || tuning->eventMinimumDays > tuning->eventMaximumDays)
            problems.Report("tuning: eventMinimumDays " + std::to_string(tuning->eventMinimumDays) +
                            " must lie within 0 .. eventMaximumDays " + std::to_string(tuning->eventMaximumDays));
        if (!(tuning->stabilityStep >= 0.0f && tuning->stabilityStep <= 2.0f))
            problems.Report("tuning: stabilityStep " + std::to_string(tuning->stabilityStep) + " is outside 0 .. 2");
        // -1 is the lowest value let through, so it has to stay distinct from an error.
        if (tuning->stabilityPeriod < -1)
            problems.Report("tuning: stabilityPeriod " + std::to_string(tuning->stabilityPeriod) + " is below -1");
        for (float factor : {tuning->secondFactor, tuning->economicFactor})
        {
            if (!(factor >= 0.0f && factor <= 1000000.0f))
                problems.Report("tuning: a province factor " + std::to_string(factor) + " is outside 0 .. 1000000");
        }
    }

    CheckWorldNations(problems, nations, provinceKeys, unitTypeKeys);
    // With no views the map pass is skipped altogether; otherwise every province would be reported
    // as having no place on the grid.
    if (views != nullptr && !views->empty())
        CheckWorldMap(problems, *views, provinces);
    if (extent != nullptr && (extent->layoutAnchors == nullptr || extent->layoutAnchors->Count() == 0))
        problems.Report("the map has no layout anchors");
    // Comes with or without views: the margin and the counts are checked even when there is no
    // view to place.
    if (extent != nullptr)
        CheckWorldExtent(problems, *extent, views);
    return problems.Clean();
}
} // namespace Game
