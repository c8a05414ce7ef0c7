#pragma once

// Game tests with a world: a definition database filled by hand or from a generated world, the world
// index over it and province views as behaviours on their own game objects.

#include <string>

#include "Game/Data/GeneratedDefinitions.h"
#include "Game/GameTestSupport.h"
#include "Game/Model/Definitions/CultureRecords.h"
#include "Game/Model/Definitions/DefinitionDatabase.h"
#include "Game/Model/Definitions/ProvinceAttributes.h"
#include "Game/Model/Definitions/ProvinceInfo.h"
#include "Game/Model/Definitions/UnitType.h"
#include "Game/Model/World/WorldIndex.h"
#include "Game/Rules/Map/MapModeController.h"
#include "Game/Rules/Map/ProvinceView.h"
#include "Game/UI/Map/ProvinceMarker.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "Testing/LogCapture.h"

namespace worldtestsupport
{
inline scriptrt::String* Text(const char* text)
{
    return scriptrt::StringNew(text);
}

using gametestsupport::Utf8;

using gametestsupport::RaisedBy;

// Messages logged inside an engine message carry the script's stack after their first line: how many
// captured messages have `text` as their first line.
inline size_t CountFirstLines(const LogCapture& log, const std::string& text)
{
    size_t count = 0;
    for (const LogCapture::Message& message : log.Messages())
        count += message.text.substr(0, message.text.find('\n')) == text ? 1 : 0;
    return count;
}

template <class T> T* NewRecord(const char* key)
{
    auto* record = static_cast<T*>(scriptrt::ObjectNew(T::StaticClass()));
    record->key = Text(key);
    record->nameKey = Text((std::string("def.") + key).c_str());
    return record;
}

inline Game::ProvinceShare* NewShare(const char* name, float weight)
{
    auto* share = static_cast<Game::ProvinceShare*>(scriptrt::ObjectNew(Game::ProvinceShare::StaticClass()));
    share->name = Text(name);
    share->weight = weight;
    return share;
}

inline Game::DefinitionDatabase* NewDatabase()
{
    auto* database =
        static_cast<Game::DefinitionDatabase*>(scriptrt::ObjectNew(Game::DefinitionDatabase::StaticClass()));
    database->Awake();
    return database;
}

// A small valid database: civilisations "north" and "south"; cultures "c1" (north) and "c2"
// (south); regions "r1" and "r2"; groups "g1" and "g2"; attribute C "river"; unit type "infantry";
// provinces "p1" (c1, r1, g1) and "p2" (c2, r2, g2 and g1).
inline Game::DefinitionDatabase* NewSmallDatabase()
{
    using namespace Game;
    DefinitionDatabase* database = NewDatabase();
    database->civilisations->Add(NewRecord<Civilisation>("north"));
    database->civilisations->Add(NewRecord<Civilisation>("south"));
    for (const auto& [key, civilisation] : {std::pair{"c1", "north"}, std::pair{"c2", "south"}})
    {
        NamedDefinition* culture = NewRecord<NamedDefinition>(key);
        culture->civilisationKey = Text(civilisation);
        database->namedDefinitions->Add(culture);
    }
    database->attributesA->Add(NewRecord<ProvinceAttributeA>("r1"));
    database->attributesA->Add(NewRecord<ProvinceAttributeA>("r2"));
    database->attributesB->Add(NewRecord<ProvinceAttributeB>("g1"));
    database->attributesB->Add(NewRecord<ProvinceAttributeB>("g2"));
    database->attributesC->Add(NewRecord<ProvinceAttributeC>("river"));
    database->unitTypes->Add(NewRecord<UnitType>("infantry"));
    ProvinceInfo* first = NewRecord<ProvinceInfo>("p1");
    first->cultureKey = Text("c1");
    first->extraDefinitionKey = Text("r1");
    first->shares = scriptrt::List<ProvinceShare*>::New();
    first->shares->Add(NewShare("g1", 1.0f));
    database->provinces->Add(first);
    ProvinceInfo* second = NewRecord<ProvinceInfo>("p2");
    second->cultureKey = Text("c2");
    second->extraDefinitionKey = Text("r2");
    second->shares = scriptrt::List<ProvinceShare*>::New();
    second->shares->Add(NewShare("g2", 0.75f));
    second->shares->Add(NewShare("g1", 0.25f));
    database->provinces->Add(second);
    return database;
}

class WorldEngineTest : public gametestsupport::GameEngineTest
{
protected:
    // A view of the key at the centre with its marker (it wakes, so it registers with the current map
    // controller).
    Game::ProvinceView* MakeView(const char* key, VantoEngine::Vector3 centre = {}, float offsetX = 0.0f,
                                 float offsetY = 0.0f)
    {
        Game::ProvinceView* view = MakeUnmarkedView(key, centre, offsetX, offsetY);
        view->marker =
            static_cast<Game::ProvinceMarker*>(MakeBehaviour(Game::ProvinceMarker::StaticClass(), key).GetInstance());
        return view;
    }

    Game::ProvinceView* MakeUnmarkedView(const char* key, VantoEngine::Vector3 centre = {}, float offsetX = 0.0f,
                                         float offsetY = 0.0f)
    {
        NovaBehaviour& native = Make(Game::ProvinceView::StaticClass(), false, key);
        auto* view = static_cast<Game::ProvinceView*>(native.GetInstance());
        view->key = key != nullptr ? Text(key) : nullptr;
        view->boundsCentre = centre;
        view->markerOffsetX = offsetX;
        view->markerOffsetY = offsetY;
        native.GetGameObject().Activate();
        return view;
    }

    // The generated world's definitions in a new database, the index over them and a view per province
    // at its grid place with its neighbours.
    Game::WorldIndex* BuildGeneratedWorld(const Game::WorldDescription& world)
    {
        Game::DefinitionDatabase* database = NewDatabase();
        Game::FillGeneratedDefinitions(world, *database);
        Game::WorldIndex* index = Game::WorldIndex::New({database, nullptr, nullptr, nullptr, nullptr});
        for (size_t i = 0; i < world.provinces.size(); ++i)
        {
            const int32_t province = static_cast<int32_t>(i);
            Game::ProvinceView* view =
                MakeView(Game::GeneratedProvinceKey(province).c_str(), Game::GeneratedProvinceCentre(world, province));
            view->gridColumn = world.provinces[i].x;
            view->gridRow = world.provinces[i].y;
        }
        const auto& views = index->GetMapModeController()->GetViews();
        for (size_t i = 0; i < world.provinces.size(); ++i)
        {
            for (int32_t neighbour : world.provinces[i].neighbours)
                views[i]->AddNeighbour(views[static_cast<size_t>(neighbour)]);
        }
        return index;
    }
};
} // namespace worldtestsupport
