/*
 * Turns a base world description, given as JSON text, into the description of a generated world.
 * Write parses the base, the builder changes the parsed document in place, and the result becomes
 * text again only when every required part was found. Targets are found by their script name
 * anywhere in the object tree: definitions, scenario and map are required, language entries and
 * separatism levels are not. The written parts refer to each other by generated keys and object
 * names, so both ends of a reference must build the name the same way. What is not replaced stays
 * as in the base.
 */
#include "Game/Data/WorldDescriptionWriter.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

namespace Game
{
namespace
{
using JsonValue = rapidjson::Value;

// The generated names in one language.
struct WorldDescriptionWords
{
    const char* province;
    const char* nation;
    const char* culture;
    const char* civilisation;
    const char* region;
    const char* group;
    // Used bare, since there is only one terrain; the other words get a number behind them.
    const char* terrain;
};
// Both lists are filled by position, so a new word has to go to the same place in the struct and
// in each list.
constexpr WorldDescriptionWords kWorldDescriptionEnglish{"Province", "Nation", "Culture", "Civilisation",
                                                         "Region",   "Group",  "Terrain"};
constexpr WorldDescriptionWords kWorldDescriptionGerman{"Provinz", "Nation", "Kultur", "Zivilisation",
                                                        "Region",  "Gruppe", "Gelände"};

// The member's value, or null. The end is taken from the constant view: rapidjson's mutable iterators compare
// ambiguously with themselves under C++20's reversed operators.
JsonValue* WorldDescriptionMember(JsonValue& object, const char* key)
{
    const auto member = object.FindMember(key);
    return member != std::as_const(object).MemberEnd() ? &member->value : nullptr;
}

// False when the name is missing or is not text. The comparison is exact, so "german" is not
// "German".
bool WorldDescriptionHasName(const JsonValue& object, const char* name)
{
    const auto member = object.FindMember("name");
    return member != object.MemberEnd() && member->value.IsString() && member->value == name;
}

// The game object with the name, however deep; null when there is none.
JsonValue* WorldDescriptionFindObject(JsonValue& objects, const char* name)
{
    if (!objects.IsArray())
        return nullptr;
    // Depth first: an object is tested before its children, and its children before its next
    // sibling. When several objects share the name, the first in that order is the answer.
    for (JsonValue& object : objects.GetArray())
    {
        if (!object.IsObject())
            continue;
        if (WorldDescriptionHasName(object, name))
            return &object;
        if (JsonValue* children = WorldDescriptionMember(object, "children"))
            if (JsonValue* found = WorldDescriptionFindObject(*children, name))
                return found;
    }
    return nullptr;
}

// The fields of the first component of the script on the object itself.
JsonValue* WorldDescriptionFieldsOn(JsonValue& object, const char* script)
{
    JsonValue* components = WorldDescriptionMember(object, "components");
    if (components == nullptr || !components->IsArray())
        return nullptr;
    for (JsonValue& component : components->GetArray())
    {
        // A member walk of anything but an object is undefined.
        if (!component.IsObject())
            continue;
        const JsonValue* name = WorldDescriptionMember(component, "script");
        if (name == nullptr || !name->IsString() || *name != script)
            continue;
        // The first component of the script decides. If its fields are missing or not an object
        // the answer is null, even when a later component of the same script has some.
        JsonValue* fields = WorldDescriptionMember(component, "fields");
        return fields != nullptr && fields->IsObject() ? fields : nullptr;
    }
    return nullptr;
}

// Every object with a component of the script (the fields of each), in description order.
void WorldDescriptionCollect(JsonValue& objects, const char* script,
                             std::vector<std::pair<JsonValue*, JsonValue*>>& out)
{
    if (!objects.IsArray())
        return;
    for (JsonValue& object : objects.GetArray())
    {
        if (!object.IsObject())
            continue;
        // An object goes in before its children. The list is only added to, never cleared here, so
        // a caller that uses it again must empty it first.
        if (JsonValue* fields = WorldDescriptionFieldsOn(object, script))
            out.emplace_back(&object, fields);
        if (JsonValue* children = WorldDescriptionMember(object, "children"))
            WorldDescriptionCollect(*children, script, out);
    }
}

// Edits the document it is given and keeps references to it, its allocator and the world, so all
// of them must outlive it. In rapidjson, AddMember, PushBack and assignment take a value over and
// leave a null behind. Each value built here can therefore be put in one place only; a second
// place needs a new value or a copy made with the allocator.
class WorldDescriptionBuilder
{
public:
    WorldDescriptionBuilder(rapidjson::Document& document, const WorldDescription& world)
        : m_Document(document), m_Allocator(document.GetAllocator()), m_World(world)
    {
    }

    // Writes the parts one after the other and stops with false and a reason at the first required
    // part that is missing. Parts written before that stay changed, so after a failure the
    // document is of no use.
    bool Build(std::string& error)
    {
        // Needs the member to be there and to be an array, which Write checks before it calls
        // Build.
        JsonValue& objects = m_Document["gameObjects"];
        std::vector<std::pair<JsonValue*, JsonValue*>> found;
        WorldDescriptionCollect(objects, "Game.DefinitionDatabase", found);
        if (found.empty())
            return Fail("no game object has a Game.DefinitionDatabase", error);
        // Only the first database counts; others in the description stay as they are. The same
        // holds for the scenario below.
        WriteDefinitions(*found.front().second);
        // Collecting appends, so without this front() would still be the database's fields.
        found.clear();
        WorldDescriptionCollect(objects, "Game.ScenarioDefinition", found);
        if (found.empty())
            return Fail("no game object has a Game.ScenarioDefinition", error);
        WriteScenario(*found.front().second);
        found.clear();
        WorldDescriptionCollect(objects, "Game.SceneFlow", found);
        JsonValue* start = nullptr;
        if (!found.empty() && found.front().second->HasMember("startPrefab"))
            start = &(*found.front().second)["startPrefab"];
        // The scene flow names the map only by its object's name, so the name is searched through
        // the whole tree. Each step is tested first, because rapidjson's member access needs an
        // object that has the member.
        JsonValue* map =
            start != nullptr && start->IsObject() && start->HasMember("gameObject") && (*start)["gameObject"].IsString()
                ? WorldDescriptionFindObject(objects, (*start)["gameObject"].GetString())
                : nullptr;
        if (map == nullptr)
            return Fail("no Game.SceneFlow names the map (its startPrefab)", error);
        WriteMap(*map);
        found.clear();
        WorldDescriptionCollect(objects, "Game.LanguageEntry", found);
        // Here every match is written, and none at all is no error: a base without language
        // entries simply gets no generated texts.
        for (const auto& [entry, fields] : found)
            WriteTexts(*entry, *fields);
        found.clear();
        WorldDescriptionCollect(objects, "Game.SeparatismManager", found);
        for (const auto& [manager, fields] : found)
            WriteSeparatismDays(*fields);
        return true;
    }

private:
    static bool Fail(const char* reason, std::string& error)
    {
        error = std::string("the base description: ") + reason;
        return false;
    }

    // Copies the characters into the document's memory, since callers pass strings that are gone
    // before the document is written.
    JsonValue Text(const std::string& text) { return JsonValue(text.c_str(), m_Allocator); }

    // The start of each generated definition: its key and the key of its display name. WriteTexts
    // makes its rows with the same GeneratedNameKey, which is how a name is found for the record.
    JsonValue Record(const std::string& key)
    {
        JsonValue record(rapidjson::kObjectType);
        record.AddMember("key", Text(key), m_Allocator);
        record.AddMember("nameKey", Text(GeneratedNameKey(key)), m_Allocator);
        return record;
    }

    // The generated palette's colour for the index, always fully opaque.
    JsonValue Colour(int32_t index)
    {
        const GeneratedColour colour = GeneratedColourOf(index);
        JsonValue value(rapidjson::kObjectType);
        value.AddMember("r", colour.r, m_Allocator);
        value.AddMember("g", colour.g, m_Allocator);
        value.AddMember("b", colour.b, m_Allocator);
        value.AddMember("a", 1.0f, m_Allocator);
        return value;
    }

    // A reference by object name, and by script name unless `component` is null. The script name
    // is not copied, so it must live as long as the document; the callers pass literals.
    JsonValue Reference(const std::string& gameObject, const char* component)
    {
        JsonValue reference(rapidjson::kObjectType);
        reference.AddMember("gameObject", Text(gameObject), m_Allocator);
        if (component != nullptr)
            reference.AddMember("component", JsonValue(rapidjson::StringRef(component)), m_Allocator);
        return reference;
    }

    // One object with a "key" for each province index, in the given order; an empty list gives an
    // empty array.
    JsonValue KeyEntries(const GameList<int32_t>& provinces)
    {
        JsonValue list(rapidjson::kArrayType);
        for (int32_t province : provinces)
        {
            JsonValue entry(rapidjson::kObjectType);
            entry.AddMember("key", Text(GeneratedProvinceKey(province)), m_Allocator);
            list.PushBack(entry, m_Allocator);
        }
        return list;
    }

    // AddMember does not look for a member of the same name and would add a second one, hence the
    // test. A newly added name is kept by pointer only, so it must be a literal or live as long as
    // the document.
    void Replace(JsonValue& object, const char* name, JsonValue value)
    {
        if (object.HasMember(name))
            object[name] = value;
        else
            object.AddMember(rapidjson::StringRef(name), value, m_Allocator);
    }

    void WriteDefinitions(JsonValue& database)
    {
        JsonValue civilisations(rapidjson::kArrayType);
        for (int32_t i = 0; i < m_World.civilisationCount; ++i)
            civilisations.PushBack(Record(GeneratedKey("v", i)), m_Allocator);
        JsonValue cultures(rapidjson::kArrayType);
        JsonValue groups(rapidjson::kArrayType);
        for (int32_t i = 0; i < m_World.cultureCount; ++i)
        {
            JsonValue culture = Record(GeneratedKey("c", i));
            // Deals the cultures out over the civilisations in turn: with 5 cultures and 2
            // civilisations they get 0, 1, 0, 1, 0. There must be at least one civilisation as
            // soon as there is a culture.
            culture.AddMember("civilisationKey", Text(GeneratedKey("v", i % m_World.civilisationCount)), m_Allocator);
            culture.AddMember("colour", Colour(i), m_Allocator);
            cultures.PushBack(culture, m_Allocator);
            JsonValue group = Record(GeneratedKey("g", i));
            // Groups take the colour indexes after the cultures' own: with 3 cultures these use 0
            // to 2 and the groups 3 to 5.
            group.AddMember("colour", Colour(i + m_World.cultureCount), m_Allocator);
            groups.PushBack(group, m_Allocator);
        }
        JsonValue regions(rapidjson::kArrayType);
        // One region for each row of the grid; a province finds its region by its cell's y.
        for (int32_t row = 0; row < m_World.height; ++row)
            regions.PushBack(Record(GeneratedKey("r", row)), m_Allocator);
        JsonValue terrain(rapidjson::kArrayType);
        terrain.PushBack(Record(kGeneratedTerrainKey), m_Allocator);
        JsonValue provinces(rapidjson::kArrayType);
        for (size_t i = 0; i < m_World.provinces.size(); ++i)
        {
            const GeneratedProvince& cell = m_World.provinces[i];
            const GeneratedFigures figures = GeneratedFiguresOf(cell);
            // The key comes from the province's position in the world's list, the same number that
            // homes, claims, capitals and neighbours use.
            JsonValue province = Record(GeneratedProvinceKey(static_cast<int32_t>(i)));
            province.AddMember("cultureKey", Text(GeneratedKey("c", cell.culture)), m_Allocator);
            province.AddMember("extraDefinitionKey", Text(GeneratedKey("r", cell.y)), m_Allocator);
            province.AddMember("basePopulation", figures.population, m_Allocator);
            province.AddMember("baseEconomy", figures.economy, m_Allocator);
            province.AddMember("weight", figures.weight, m_Allocator);
            JsonValue share(rapidjson::kObjectType);
            // Each culture has a group of the same index, so the culture's number also names the
            // group of the single share.
            share.AddMember("name", Text(GeneratedKey("g", cell.culture)), m_Allocator);
            JsonValue shares(rapidjson::kArrayType);
            shares.PushBack(share, m_Allocator);
            province.AddMember("shares", shares, m_Allocator);
            // One candidate terrain, its own region: no war operation's draw takes a random value.
            JsonValue candidates(rapidjson::kArrayType);
            candidates.PushBack(Text(GeneratedKey("r", cell.y)), m_Allocator);
            province.AddMember("terrainCandidateKeys", candidates, m_Allocator);
            JsonValue weighted(rapidjson::kObjectType);
            weighted.AddMember("key", Text(GeneratedKey("r", cell.y)), m_Allocator);
            weighted.AddMember("weight", 1.0, m_Allocator);
            JsonValue weights(rapidjson::kArrayType);
            weights.PushBack(weighted, m_Allocator);
            province.AddMember("terrainWeights", weights, m_Allocator);
            provinces.PushBack(province, m_Allocator);
        }
        // The base's lists are replaced as a whole, not merged, so none of its own definitions
        // remain in them. The moves are needed because rapidjson values cannot be copied without
        // an allocator.
        Replace(database, "provinces", std::move(provinces));
        Replace(database, "civilisations", std::move(civilisations));
        Replace(database, "namedDefinitions", std::move(cultures));
        Replace(database, "attributesA", std::move(regions));
        Replace(database, "attributesB", std::move(groups));
        Replace(database, "attributesC", std::move(terrain));
    }

    // The base player's goal sets, which the generated player takes over.
    static const JsonValue* BasePlayer(const JsonValue& scenario)
    {
        // Only the first player key counts. When a list is missing or has the wrong type the
        // answer is null, and the generated player then goes without goal sets.
        const auto keys = scenario.FindMember("playerNationKeys");
        const auto nations = scenario.FindMember("nationDefinitions");
        if (keys == scenario.MemberEnd() || !keys->value.IsArray() || keys->value.Empty() ||
            !keys->value[0].IsString() || nations == scenario.MemberEnd() || !nations->value.IsArray())
            return nullptr;
        // The answer points into the scenario's own nation list, so it holds only until that list
        // is replaced.
        for (const JsonValue& nation : nations->value.GetArray())
            if (nation.IsObject() && nation.HasMember("key") && nation["key"] == keys->value[0])
                return &nation;
        return nullptr;
    }

    void WriteScenario(JsonValue& scenario)
    {
        // Looked up first, while the base's nations are still in the scenario.
        const JsonValue* basePlayer = BasePlayer(scenario);
        JsonValue nations(rapidjson::kArrayType);
        for (size_t i = 0; i < m_World.nations.size(); ++i)
        {
            const auto index = static_cast<int32_t>(i);
            const GeneratedNation& generated = m_World.nations[i];
            // Nation keys are made from the position in the world's list; capital, player, bloc
            // members and relations name nations or provinces by such positions as well.
            JsonValue nation = Record(GeneratedNationKey(index));
            nation.AddMember("secondaryTextKey", Text(GeneratedSecondaryTextKey(index)), m_Allocator);
            nation.AddMember("colour", Colour(index), m_Allocator);
            nation.AddMember("homeProvinceKeys", KeyEntries(generated.provinces), m_Allocator);
            nation.AddMember("capitalKey", Text(GeneratedProvinceKey(generated.capital)), m_Allocator);
            nation.AddMember("claimKeys", KeyEntries(generated.claims), m_Allocator);
            JsonValue trait(rapidjson::kObjectType);
            trait.AddMember("key", Text(GeneratedKey("c", generated.culture)), m_Allocator);
            JsonValue traits(rapidjson::kArrayType);
            traits.PushBack(trait, m_Allocator);
            nation.AddMember("traitKeys", traits, m_Allocator);
            JsonValue entries(rapidjson::kArrayType);
            for (const GeneratedUnitType& unit : kGeneratedUnitTypes)
            {
                JsonValue entry(rapidjson::kObjectType);
                // Not copied: the key's characters belong to the unit type table, which must
                // outlive the document.
                entry.AddMember("key", rapidjson::StringRef(unit.key), m_Allocator);
                entry.AddMember("count", unit.startingUnits, m_Allocator);
                entries.PushBack(entry, m_Allocator);
            }
            nation.AddMember("moduleEntries", entries, m_Allocator);
            // Only the player's nation takes these over, and only the fields the base nation has.
            // They are deep copies, so they stay whole when the base's nations are replaced below.
            if (index == m_World.playerNation && basePlayer != nullptr)
                for (const char* field : {"goalSets", "goalSetKey"})
                    if (basePlayer->HasMember(field))
                        nation.AddMember(rapidjson::StringRef(field), JsonValue((*basePlayer)[field], m_Allocator),
                                         m_Allocator);
            nations.PushBack(nation, m_Allocator);
        }
        JsonValue players(rapidjson::kArrayType);
        players.PushBack(Text(GeneratedNationKey(m_World.playerNation)), m_Allocator);
        JsonValue blocs(rapidjson::kArrayType);
        for (size_t b = 0; b < m_World.blocs.size(); ++b)
        {
            const GeneratedBloc& generated = m_World.blocs[b];
            JsonValue bloc(rapidjson::kObjectType);
            // Keys count from 0 and names from 1, so the first bloc has key number 0 and is shown
            // with number 1.
            bloc.AddMember("key", Text(GeneratedKey("b", static_cast<int32_t>(b))), m_Allocator);
            bloc.AddMember("name", Text(GeneratedKey("Bloc ", static_cast<int32_t>(b) + 1)), m_Allocator);
            bloc.AddMember("leaderName", Text(GeneratedNationKey(generated.leader)), m_Allocator);
            JsonValue members(rapidjson::kArrayType);
            for (int32_t member : generated.members)
            {
                JsonValue entry(rapidjson::kObjectType);
                entry.AddMember("name", Text(GeneratedNationKey(member)), m_Allocator);
                members.PushBack(entry, m_Allocator);
            }
            bloc.AddMember("members", members, m_Allocator);
            blocs.PushBack(bloc, m_Allocator);
        }
        const auto id = scenario.FindMember("id");
        // The base's id is copied out before it is replaced, because the new id is made from it
        // and the world. An id that is missing or not text counts as empty.
        const std::string baseId = id != scenario.MemberEnd() && id->value.IsString() ? id->value.GetString() : "";
        Replace(scenario, "id", Text(GeneratedScenarioId(baseId, m_World)));
        // Ends the life of the nations that basePlayer points into, so it has to come after the
        // loop above.
        Replace(scenario, "nationDefinitions", std::move(nations));
        Replace(scenario, "playerNationKeys", std::move(players));
        JsonValue relations(rapidjson::kArrayType);
        for (const GeneratedRelation& generated : m_World.relations)
        {
            JsonValue relation(rapidjson::kObjectType);
            // Both nations are written by key, made from their indexes in the same way as in the
            // nation list.
            relation.AddMember("firstNation", Text(GeneratedNationKey(generated.first)), m_Allocator);
            relation.AddMember("secondNation", Text(GeneratedNationKey(generated.second)), m_Allocator);
            relation.AddMember("kind", 2, m_Allocator);
            relation.AddMember("overrideEnabled", true, m_Allocator);
            relation.AddMember("overrideValue", generated.value, m_Allocator);
            relations.PushBack(relation, m_Allocator);
        }
        Replace(scenario, "relations", std::move(relations));
        Replace(scenario, "blocSetups", std::move(blocs));
    }

    // A position on the ground plane as the array x, 0, z.
    JsonValue Position(float x, float z)
    {
        JsonValue position(rapidjson::kArrayType);
        position.PushBack(x, m_Allocator).PushBack(0.0f, m_Allocator).PushBack(z, m_Allocator);
        return position;
    }

    // The map object of one province: a view component with the province's fields and a marker
    // component, placed at the centre of its cell.
    JsonValue View(int32_t index)
    {
        const GeneratedProvince& cell = m_World.provinces[static_cast<size_t>(index)];
        // Neighbours refer to a view by this very name, so "View " and the province key must be
        // joined the same way in both places.
        const std::string name = "View " + GeneratedProvinceKey(index);
        const float x = GeneratedCentreX(m_World, cell);
        const float z = GeneratedCentreZ(m_World, cell);
        JsonValue centre(rapidjson::kObjectType);
        centre.AddMember("x", x, m_Allocator).AddMember("y", 0.0f, m_Allocator).AddMember("z", z, m_Allocator);
        JsonValue neighbours(rapidjson::kArrayType);
        // The names may belong to views that are not written yet; they are plain text here, so the
        // order of the views does not matter.
        for (int32_t neighbour : cell.neighbours)
            neighbours.PushBack(Reference("View " + GeneratedProvinceKey(neighbour), "Game.ProvinceView"), m_Allocator);
        JsonValue fields(rapidjson::kObjectType);
        fields.AddMember("key", Text(GeneratedProvinceKey(index)), m_Allocator);
        fields.AddMember("gridColumn", cell.x, m_Allocator);
        fields.AddMember("gridRow", cell.y, m_Allocator);
        fields.AddMember("boundsCentre", centre, m_Allocator);
        fields.AddMember("neighbours", neighbours, m_Allocator);
        // Refers to the marker component on this same object.
        fields.AddMember("marker", Reference(name, "Game.ProvinceMarker"), m_Allocator);
        JsonValue viewComponent(rapidjson::kObjectType);
        viewComponent.AddMember("script", "Game.ProvinceView", m_Allocator);
        viewComponent.AddMember("fields", fields, m_Allocator);
        JsonValue markerComponent(rapidjson::kObjectType);
        markerComponent.AddMember("script", "Game.ProvinceMarker", m_Allocator);
        JsonValue components(rapidjson::kArrayType);
        components.PushBack(viewComponent, m_Allocator).PushBack(markerComponent, m_Allocator);
        JsonValue view(rapidjson::kObjectType);
        view.AddMember("name", Text(name), m_Allocator);
        // The same x and z as the centre in the fields, so the object stands in the middle of its
        // bounds.
        view.AddMember("position", Position(x, z), m_Allocator);
        view.AddMember("components", components, m_Allocator);
        return view;
    }

    // The base's province views make way for the generated ones; the map extent's edges move around
    // the generated grid.
    void WriteMap(JsonValue& map)
    {
        // Gives a map without a usable child list an empty one, so that the views have a place to
        // go.
        if (!map.HasMember("children") || !map["children"].IsArray())
            Replace(map, "children", JsonValue(rapidjson::kArrayType));
        // Taken after the Replace above, since adding a member can move the values an earlier
        // reference pointed to.
        JsonValue& children = map["children"];
        // Erase answers the place of the element that moved up, so the loop steps on only when a
        // child is kept. With A, view, B it erases at 1 and then tests B, again at 1. Only direct
        // children are looked at.
        for (JsonValue* child = children.Begin(); child != children.End();)
            child = child->IsObject() && WorldDescriptionFieldsOn(*child, "Game.ProvinceView") != nullptr
                        ? children.Erase(child)
                        : child + 1;
        std::vector<std::pair<JsonValue*, JsonValue*>> extents;
        // Collected after the erasing, which shifts the children and would leave these pointers on
        // the wrong objects.
        WorldDescriptionCollect(children, "Game.MapExtent", extents);
        const float east = GeneratedEastEdgeX(m_World);
        const float north = GeneratedNorthEdgeZ(m_World);
        for (const auto& [object, fields] : extents)
        {
            // Every view gets its twin beyond the seam (Game/UI/Map/MapBuilder.h).
            Replace(*fields, "margin", JsonValue(east));
            Replace(*fields, "gridColumns", JsonValue(m_World.width));
            Replace(*fields, "gridRows", JsonValue(m_World.height));
            Replace(*fields, "outlineSeed", JsonValue(static_cast<int32_t>(m_World.seed)));
            // The grid is centred on the origin, so opposite edges differ only in sign: an east
            // edge at x 50 has its west edge at x -50.
            const std::pair<const char*, JsonValue> edges[] = {{"eastEdge", Position(east, 0.0f)},
                                                               {"westEdge", Position(-east, 0.0f)},
                                                               {"northEdge", Position(0.0f, north)},
                                                               {"southEdge", Position(0.0f, -north)}};
            for (const auto& [field, position] : edges)
            {
                // An extent that does not name an edge's object simply keeps that edge as it is.
                const JsonValue* edge = WorldDescriptionMember(*fields, field);
                if (edge == nullptr || !edge->IsObject() || !edge->HasMember("gameObject") ||
                    !(*edge)["gameObject"].IsString())
                    continue;
                // The named object is searched only below the map, at any depth; when it is not
                // found nothing is moved.
                if (JsonValue* marker = WorldDescriptionFindObject(children, (*edge)["gameObject"].GetString()))
                    Replace(*marker, "position", JsonValue(position, m_Allocator));
            }
        }
        // Comes last because adding children can move the array, and the extents collected above
        // point into it.
        for (size_t i = 0; i < m_World.provinces.size(); ++i)
            children.PushBack(View(static_cast<int32_t>(i)), m_Allocator);
    }

    // The base's separatism levels, in order, count down the world's days.
    void WriteSeparatismDays(JsonValue& fields)
    {
        JsonValue* levels = WorldDescriptionMember(fields, "levels");
        if (levels == nullptr || !levels->IsArray())
            return;
        // The shorter list decides: with 5 levels and 3 day counts the first 3 levels are written
        // and the other 2 keep the base's days.
        const auto count = std::min<size_t>(levels->Size(), std::size(m_World.separatismDays));
        // A level that is not an object is passed over but still uses up its day count, so the
        // later levels keep their own.
        for (size_t i = 0; i < count; ++i)
            if ((*levels)[static_cast<rapidjson::SizeType>(i)].IsObject())
                Replace((*levels)[static_cast<rapidjson::SizeType>(i)], "daysToNextLevel",
                        JsonValue(m_World.separatismDays[i]));
    }

    // A table of the generated names, read after the entry's own tables.
    void WriteTexts(const JsonValue& entry, JsonValue& fields)
    {
        // Any entry whose object is not named exactly "German" gets the English words.
        const bool german = WorldDescriptionHasName(entry, "German");
        const WorldDescriptionWords& words = german ? kWorldDescriptionGerman : kWorldDescriptionEnglish;
        std::string rows;
        // One line in the form the text table parser reads: the key, a tab, the text and a line
        // feed. Neither part may contain a tab or a line end, since the format has no escaping.
        const auto row = [&rows](const std::string& key, const std::string& text) { rows += key + "\t" + text + "\n"; };
        // Numbers shown to the player start at 1: province 0 is "Province 1" in English and
        // "Provinz 1" in German.
        const auto numbered = [](const char* word, size_t index)
        { return std::string(word) + " " + std::to_string(index + 1); };
        for (size_t i = 0; i < m_World.provinces.size(); ++i)
            row(GeneratedNameKey(GeneratedProvinceKey(static_cast<int32_t>(i))), numbered(words.province, i));
        for (size_t i = 0; i < m_World.nations.size(); ++i)
        {
            const auto index = static_cast<int32_t>(i);
            row(GeneratedNameKey(GeneratedNationKey(index)), numbered(words.nation, i));
            // The short text is the same in both languages, "N1" for nation 0.
            row(GeneratedSecondaryTextKey(index), "N" + std::to_string(i + 1));
        }
        for (int32_t i = 0; i < m_World.cultureCount; ++i)
        {
            // Culture and group of one index share the number and differ only in the word.
            row(GeneratedNameKey(GeneratedKey("c", i)), numbered(words.culture, static_cast<size_t>(i)));
            row(GeneratedNameKey(GeneratedKey("g", i)), numbered(words.group, static_cast<size_t>(i)));
        }
        for (int32_t i = 0; i < m_World.civilisationCount; ++i)
            row(GeneratedNameKey(GeneratedKey("v", i)), numbered(words.civilisation, static_cast<size_t>(i)));
        for (int32_t gridRow = 0; gridRow < m_World.height; ++gridRow)
            row(GeneratedNameKey(GeneratedKey("r", gridRow)), numbered(words.region, static_cast<size_t>(gridRow)));
        row(GeneratedNameKey(kGeneratedTerrainKey), words.terrain);

        // Made from the entry's name, so the entry "German" gets the asset "Generated German" and
        // the languages do not share one.
        const std::string asset =
            std::string("Generated ") +
            (entry.HasMember("name") && entry["name"].IsString() ? entry["name"].GetString() : "Texts");
        // The list is made by the first entry that needs it; assets the base already has are kept.
        if (!m_Document.HasMember("textAssets") || !m_Document["textAssets"].IsArray())
            Replace(m_Document, "textAssets", JsonValue(rapidjson::kArrayType));
        JsonValue textAsset(rapidjson::kObjectType);
        textAsset.AddMember("name", Text(asset), m_Allocator);
        textAsset.AddMember("text", Text(rows), m_Allocator);
        m_Document["textAssets"].PushBack(textAsset, m_Allocator);
        JsonValue reference(rapidjson::kObjectType);
        // The table finds its text by this name, so it must equal the name given to the asset
        // above.
        reference.AddMember("textAsset", Text(asset), m_Allocator);
        JsonValue table(rapidjson::kObjectType);
        table.AddMember("asset", reference, m_Allocator);
        // Fits the rows made above: the text stands behind the first tab, and there is no header
        // line to skip.
        table.AddMember("valueColumn", 1, m_Allocator);
        table.AddMember("firstRow", 0, m_Allocator);
        if (!fields.HasMember("tables") || !fields["tables"].IsArray())
            Replace(fields, "tables", JsonValue(rapidjson::kArrayType));
        // Appended behind the entry's own tables. As the first line with a key wins, a text the
        // base already has for a key stays in force.
        fields["tables"].PushBack(table, m_Allocator);
    }

    rapidjson::Document& m_Document;
    rapidjson::Document::AllocatorType& m_Allocator;
    const WorldDescription& m_World;
};
} // namespace

// Answers false with a reason in `error` and leaves `out` untouched when the base cannot be used;
// on success `error` is not written.
bool WorldDescriptionWriter::Write(const std::string& base, const WorldDescription& world, std::string& out,
                                   std::string& error)
{
    rapidjson::Document document;
    // The iterative parser keeps its own stack, so deeply nested input does not use up the call
    // stack during parsing.
    document.Parse<rapidjson::kParseIterativeFlag>(base.c_str(), base.size());
    if (document.HasParseError())
    {
        // The offset counts from the start of the base text and tells where the parser gave up.
        error = std::string("the base description: invalid JSON at offset ") +
                std::to_string(document.GetErrorOffset()) + ": " +
                rapidjson::GetParseError_En(document.GetParseError());
        return false;
    }
    // The object test comes first, because looking up a member of any other kind of value is not
    // allowed. Build relies on all three conditions.
    if (!document.IsObject() || !document.HasMember("gameObjects") || !document["gameObjects"].IsArray())
    {
        error = "the base description: no gameObjects";
        return false;
    }
    WorldDescriptionBuilder builder(document, world);
    if (!builder.Build(error))
        return false;
    rapidjson::StringBuffer text;
    rapidjson::Writer<rapidjson::StringBuffer> writer(text);
    // Written while the document still lives, since its values and the builder's new ones share
    // its memory.
    document.Accept(writer);
    // The first change to `out`. The size is passed along, so the text's length does not depend on
    // a terminating zero.
    out.assign(text.GetString(), text.GetSize());
    return true;
}
} // namespace Game
