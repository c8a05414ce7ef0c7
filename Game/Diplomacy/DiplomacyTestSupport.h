/*
 * Builds a row of provinces with one nation on each, so that a test can foresee who borders whom.
 * MakeWorld runs the whole chain: map, index, definitions, registry, nations, borders, clock,
 * relations. The results stay in the fixture's fields and later steps read them from there, so the
 * order counts. MakeBlocManager is left to the test and needs MakeWorld first, since it binds the
 * registry and relations made there.
 */
#pragma once

// Relations and bloc tests: a small map and its nations (from the nation tests' world), a started clock,
// the relations component and a bloc manager bound to that registry, and helpers to read factors.

#include <initializer_list>
#include <string>

#include "Game/Diplomacy/Blocs/Bloc.h"
#include "Game/Diplomacy/Blocs/BlocManager.h"
#include "Game/Diplomacy/Relations/NationRelations.h"
#include "Game/Model/Nations/NationTestSupport.h"

namespace diplomacytestsupport
{
using nationtestsupport::Text;
using nationtestsupport::Utf8;

class DiplomacyWorldTest : public nationtestsupport::NationWorldTest
{
protected:
    // `count` nations "n0".."n<count-1>", each with the one home province "p<i>" (p_i next to p_i+1),
    // their territory and neighbours built, a clock, and the relations over them (not built).
    void MakeWorld(int32_t count)
    {
        // Provinces count from 1 and nations from 0: with a count of 3, n0 lives in p1, n1 in p2
        // and n2 in p3.
        std::vector<std::string> keys;
        for (int32_t i = 0; i < count; ++i)
            keys.push_back("p" + std::to_string(i + 1));
        BuildMapOf(keys);
        definitions = scriptrt::List<Game::NationDefinition*>::New();
        for (int32_t i = 0; i < count; ++i)
            definitions->Add(NewDefinition(("n" + std::to_string(i)).c_str(), keys[static_cast<size_t>(i)].c_str()));
        // Definitions go in before the nations, and nation i is added with definition i.
        registry = Game::WorldRegistry::New();
        registry->RegisterDefinitions(definitions, index);
        for (int32_t i = 0; i < definitions->Count(); ++i)
            registry->AddNation(MakeNation(Utf8((*definitions)[i]->key).c_str()), (*definitions)[i]);
        for (Game::Nation* nation : registry->GetNations())
            nation->RebuildProvincesFromMap();
        // A second loop, so that all nations have rebuilt their provinces before the first one
        // looks for its neighbours.
        for (Game::Nation* nation : registry->GetNations())
            nation->RebuildNeighbours();
        clock = MakeClock();
        relations = MakeRelations();
    }

    void BuildMapOf(const std::vector<std::string>& keys)
    {
        database = worldtestsupport::NewSmallDatabase();
        for (const std::string& key : keys)
        {
            // These two get no new record, so the small database has to bring them; with three
            // keys just p3 is added.
            if (key == "p1" || key == "p2")
                continue;
            Game::ProvinceInfo* info = worldtestsupport::NewRecord<Game::ProvinceInfo>(key.c_str());
            info->cultureKey = Text("c1");
            info->extraDefinitionKey = Text("r1");
            info->shares = scriptrt::List<Game::ProvinceShare*>::New();
            info->shares->Add(worldtestsupport::NewShare("g1", 1.0f));
            database->provinces->Add(info);
        }
        // The index is made once the added records are in the database.
        index = Game::WorldIndex::New({database, nullptr, nullptr, nullptr, nullptr});
        float x = 0.0f;
        for (const std::string& key : keys)
            MakeView(key.c_str(), {x++, 0.0f, 0.0f});
        // Links each key to the one before it: p1, p2, p3 gives p1-p2 and p2-p3 but no p1-p3, so
        // the ends stay apart. With one key or none the loop does not run.
        for (size_t i = 1; i < keys.size(); ++i)
            Link(keys[i - 1].c_str(), keys[i].c_str());
    }

    static Game::NationDefinition* NewDefinition(const char* key, const char* home)
    {
        Game::NationDefinition* definition = Game::NationDefinition::New();
        definition->key = Text(key);
        definition->nameKey = Text(key);
        definition->homeProvinceKeys->Add(Game::ProvinceKeyEntry::New(Text(home)));
        definition->capitalKey = Text("");
        return definition;
    }

    Game::NationRelations* MakeRelations()
    {
        NovaBehaviour& native = Make(Game::NationRelations::StaticClass(), false, "Relations");
        auto* made = static_cast<Game::NationRelations*>(native.GetInstance());
        native.GetGameObject().Activate();
        made->BindWorld(registry, nullptr);
        return made;
    }

    Game::BlocManager* MakeBlocManager()
    {
        NovaBehaviour& native = Make(Game::BlocManager::StaticClass(), false, "Blocs");
        auto* made = static_cast<Game::BlocManager*>(native.GetInstance());
        native.GetGameObject().Activate();
        made->BindWorld(registry, relations);
        return made;
    }

    Game::Nation* N(int32_t index) const { return registry->GetNationByIndex(index); }

    float Factor(int32_t a, int32_t b, Game::RelationFactor kind) const
    {
        const Game::NationRelationsPair* record = relations->FindPairRecord(a, b);
        // A missing pair record gives -999, which keeps it apart from a real factor of 0.
        return record != nullptr ? record->GetFactor(kind) : -999.0f;
    }

    Game::GameClock* clock = nullptr;
    Game::NationRelations* relations = nullptr;
};
} // namespace diplomacytestsupport
