#pragma once

// Nation tests on a small hand-made map: provinces with views placed along x, neighbours as the test
// links them, nation definitions naming their home provinces, a registry over them and one live nation
// per definition (awake, so its modules exist), registered in definition order.

#include <initializer_list>
#include <string>
#include <utility>

#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Model/Time/TimeGroup.h"
#include "Game/Model/World/MapExtent.h"
#include "Game/Model/World/WorldRegistry.h"
#include "Game/Model/World/WorldTestSupport.h"
#include "Game/Modules/IntValueModule.h"
#include "ScriptingAPI/Core/Transform.h"

namespace nationtestsupport
{
using worldtestsupport::CountFirstLines;
using worldtestsupport::RaisedBy;
using worldtestsupport::Text;
using worldtestsupport::Utf8;

struct NationSpec
{
    const char* key;
    std::initializer_list<const char*> home;
    const char* capital; // "" for the first home province
};

class NationWorldTest : public worldtestsupport::WorldEngineTest
{
protected:
    // A definition database with the small database's records and the provinces "p1".."pN", the index
    // over it and a view of each province at (x, 0, 0) in the order given.
    void BuildMap(std::initializer_list<std::pair<const char*, float>> provinces)
    {
        database = worldtestsupport::NewSmallDatabase();
        for (const auto& [key, x] : provinces)
        {
            if (std::string(key) == "p1" || std::string(key) == "p2")
                continue;
            Game::ProvinceInfo* info = worldtestsupport::NewRecord<Game::ProvinceInfo>(key);
            info->cultureKey = Text("c1");
            info->extraDefinitionKey = Text("r1");
            info->shares = scriptrt::List<Game::ProvinceShare*>::New();
            info->shares->Add(worldtestsupport::NewShare("g1", 1.0f));
            database->provinces->Add(info);
        }
        index = Game::WorldIndex::New({database, nullptr, nullptr, nullptr, nullptr});
        for (const auto& [key, x] : provinces)
            MakeView(key, {x, 0.0f, 0.0f});
    }

    Game::ProvinceView* View(const char* key) const { return index->GetMapModeController()->FindViewByKey(Text(key)); }

    // Both ways.
    void Link(const char* a, const char* b)
    {
        View(a)->AddNeighbour(View(b));
        View(b)->AddNeighbour(View(a));
    }

    // The definitions, registered, and a nation for each.
    void MakeNations(std::initializer_list<NationSpec> specs)
    {
        definitions = scriptrt::List<Game::NationDefinition*>::New();
        for (const NationSpec& spec : specs)
        {
            Game::NationDefinition* definition = Game::NationDefinition::New();
            definition->key = Text(spec.key);
            definition->nameKey = Text(spec.key);
            for (const char* home : spec.home)
                definition->homeProvinceKeys->Add(Game::ProvinceKeyEntry::New(Text(home)));
            definition->capitalKey = Text(spec.capital);
            definitions->Add(definition);
        }
        registry = Game::WorldRegistry::New();
        registry->RegisterDefinitions(definitions, index);
        for (int32_t i = 0; i < definitions->Count(); ++i)
            registry->AddNation(MakeNation(Utf8((*definitions)[i]->key).c_str()), (*definitions)[i]);
    }

    Game::Nation* NationOf(const char* key) const { return registry->FindDefinition(Text(key))->GetNation(); }

    // Nations "a" (on p1) and "b" (on p2) of a two-province map, their provinces taken from it.
    std::pair<Game::Nation*, Game::Nation*> MakeTwoNationWorld()
    {
        BuildMap({{"p1", 0.0f}, {"p2", 1.0f}});
        MakeNations({{"a", {"p1"}, ""}, {"b", {"p2"}, ""}});
        for (Game::Nation* nation : registry->GetNations())
            nation->RebuildProvincesFromMap();
        return {NationOf("a"), NationOf("b")};
    }

    // The map's east edge at +east and west edge at -east.
    Game::MapExtent* MakeExtent(float east)
    {
        NovaBehaviour& native = Make(Game::MapExtent::StaticClass(), false, "Extent");
        auto* extent = static_cast<Game::MapExtent*>(native.GetInstance());
        extent->eastEdge = Marker("East", {east, 0.0f, 0.0f});
        extent->westEdge = Marker("West", {-east, 0.0f, 0.0f});
        extent->northEdge = Marker("North", {0.0f, 0.0f, east});
        extent->southEdge = Marker("South", {0.0f, 0.0f, -east});
        extent->layoutAnchors = scriptrt::List<VantoEngine::Transform*>::New();
        extent->layoutAnchors->Add(Marker("Anchor", {0.0f, 0.0f, 0.0f}));
        native.GetGameObject().Activate();
        return extent;
    }

    // A started clock with the nations' daily group (normal speed 0.5 s a day); the nations' day needs it.
    Game::GameClock* MakeClock()
    {
        NovaBehaviour& native = Make(Game::GameClock::StaticClass(), false, "Clock");
        auto* clock = static_cast<Game::GameClock*>(native.GetInstance());
        clock->speeds = scriptrt::List<Game::SpeedEntry*>::New();
        clock->speeds->Add(Game::SpeedEntry::New("pause", 1.0f));
        clock->speeds->Add(Game::SpeedEntry::New("normal", 0.5f));
        clock->groupPrefabs = scriptrt::List<Game::TimeGroup*>::New();
        auto* group =
            static_cast<Game::TimeGroup*>(MakePrefab(Game::TimeGroup::StaticClass(), "Nations").GetInstance());
        group->id = Game::Nation::TimeGroupId;
        group->daily = true;
        clock->groupPrefabs->Add(group);
        native.GetGameObject().Activate();
        return clock;
    }

    static int32_t IntValue(Game::NationModule* module)
    {
        Game::IntValueModule* values = Game::IntValueModule::Of(module);
        return values != nullptr ? values->GetValue() : -1;
    }

    static void SetIntValue(Game::NationModule* module, int32_t value)
    {
        Game::IntValueModule::Of(module)->SetValue(value);
    }

    static std::string Keys(const Game::GameList<Game::Province*>& provinces)
    {
        std::string keys;
        for (const Game::Province* province : provinces)
            keys += (keys.empty() ? "" : " ") +
                    (province != nullptr ? Utf8(province->GetInfo()->key) : std::string("null"));
        return keys;
    }

    Game::DefinitionDatabase* database = nullptr;
    Game::WorldIndex* index = nullptr;
    Game::WorldRegistry* registry = nullptr;
    scriptrt::List<Game::NationDefinition*>* definitions = nullptr;

private:
    VantoEngine::Transform* Marker(const char* name, VantoEngine::Vector3 position)
    {
        NovaBehaviour& holder = Make(Game::ProvinceView::StaticClass(), false, name);
        VantoEngine::Transform* transform =
            static_cast<VantoEngine::NovaBehaviour*>(holder.GetInstance())->get_transform();
        transform->set_position(position);
        return transform;
    }
};
} // namespace nationtestsupport
