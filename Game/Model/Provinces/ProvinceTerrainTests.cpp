// A province's terrains: the definition's heaviest weighted terrain, the draw of the current terrain among
// the candidates (none of the engine's random values for one candidate), the modifier lookups by unit type
// and the current terrain through the province's saved form.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Game/Data/Keys.h"
#include "Game/Model/Base/BinaryStream.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Model/World/WorldTestSupport.h"
#include "ScriptingAPI/Math/Random.h"
#include "Testing/LogCapture.h"

namespace provinceterraintests
{
using namespace worldtestsupport;
using Game::Province;
using Game::ProvinceAttributeA;
using Game::ProvinceInfo;

// The writer's bytes are copied into a vector of their own, which gives the tests a plain value to
// compare as a whole and to hand to a reader.
std::vector<uint8_t> BytesOf(const Game::BinaryWriter& writer)
{
    return {writer.Bytes().begin(), writer.Bytes().end()};
}

Game::UnitBonusEntry* NewModifier(const char* unitTypeKey, int32_t value)
{
    auto* entry = static_cast<Game::UnitBonusEntry*>(scriptrt::ObjectNew(Game::UnitBonusEntry::StaticClass()));
    entry->unitTypeKey = Text(unitTypeKey);
    entry->value = value;
    return entry;
}

// Order and duplicates are kept as given, which SetUp relies on when it lists "infantry" twice on
// one side.
scriptrt::List<Game::UnitBonusEntry*>* Modifiers(std::initializer_list<std::pair<const char*, int32_t>> entries)
{
    auto* list = scriptrt::List<Game::UnitBonusEntry*>::New();
    for (const auto& [key, value] : entries)
        list->Add(NewModifier(key, value));
    return list;
}

// The small database's regions r1 and r2 with the terrains "plains", "hills" and "forest" after them; p1 and
// p2 (regions r1 and r2) get the candidates and weighted keys a test gives them before the index is built.
class ProvinceTerrainTest : public WorldEngineTest
{
protected:
    void SetUp() override
    {
        WorldEngineTest::SetUp();
        database = NewSmallDatabase();
        for (const char* key : {"plains", "hills", "forest"})
            database->attributesA->Add(NewRecord<ProvinceAttributeA>(key));
        // Position 3 is "hills" because r1 and r2 come first: r1 0, r2 1, plains 2, hills 3,
        // forest 4. Another region in the small database would move it.
        ProvinceAttributeA* hills = (*database->attributesA)[3];
        // Two infantry entries tell the lookup rules apart: the first match gives 3, the last
        // would give 9 and a sum 12. The defence list has no armour entry, for the case of a side
        // without a match.
        hills->attackBonuses = Modifiers({{"infantry", 3}, {"armour", 5}, {"infantry", 9}});
        hills->defenceBonuses = Modifiers({{"infantry", -2}});
    }

    ProvinceInfo* Definition(int32_t i) const { return (*database->provinces)[i]; }

    // Both lists are replaced, not extended, so a repeated call leaves nothing of the one before.
    // Call it before Made, which builds the index over the definitions.
    static void SetTerrains(ProvinceInfo* info, std::vector<const char*> candidates,
                            std::vector<std::pair<const char*, float>> weights)
    {
        info->terrainCandidateKeys = scriptrt::List<scriptrt::String*>::New();
        for (const char* key : candidates)
            info->terrainCandidateKeys->Add(Text(key));
        info->terrainWeights = scriptrt::List<Game::TerrainWeight*>::New();
        for (const auto& [key, weight] : weights)
        {
            auto* entry = static_cast<Game::TerrainWeight*>(scriptrt::ObjectNew(Game::TerrainWeight::StaticClass()));
            entry->key = Text(key);
            entry->weight = weight;
            info->terrainWeights->Add(entry);
        }
    }

    // The index is built on the first call and shared by later ones, so provinces made in one test
    // find the same terrain records. A test that changes the definitions afterwards has to set
    // index back to null first.
    Province* Made(int32_t i)
    {
        if (index == nullptr)
            index = Game::WorldIndex::New({database, nullptr, nullptr, nullptr, nullptr});
        Province* province = Province::New();
        province->SetUp(*index->FindByKey(Definition(i)->key), *index, 1);
        return province;
    }

    // Needs an index, so Made must have run before.
    ProvinceAttributeA* Terrain(const char* key) const { return index->FindTerrain(Text(key)); }

    // Equal states before and after a call show that it took no value from the generator, since a
    // draw moves the state on.
    static bool SameState(const VantoEngine::RandomState& a, const VantoEngine::RandomState& b)
    {
        return a.s0 == b.s0 && a.s1 == b.s1 && a.s2 == b.s2 && a.s3 == b.s3;
    }

    Game::DefinitionDatabase* database = nullptr;
    Game::WorldIndex* index = nullptr;
};

TEST_F(ProvinceTerrainTest, TheDefinitionsTerrainIsItsHeaviestKeysAndTheFirstTerrainWhenThatKeyNamesNone)
{
    // Forest and hills tie at 0.75 and forest is listed first. The only candidate is hills, so the
    // expected forest also shows that candidates have no say in the definition's terrain.
    SetTerrains(Definition(0), {"hills"}, {{"plains", 0.25f}, {"forest", 0.75f}, {"hills", 0.75f}});
    // The heaviest key is chosen before it is looked up: "marsh" at 2.0 wins and fails, and the
    // known "hills" at 1.0 does not move up in its place.
    SetTerrains(Definition(1), {"hills"}, {{"marsh", 2.0f}, {"hills", 1.0f}});
    // Capturing starts before the first Made, so lines logged while the index is built and while
    // the provinces are set up are both counted.
    LogCapture log;
    Province* first = Made(0);
    Province* second = Made(1);
    EXPECT_EQ(Terrain("forest"), first->GetInfo()->GetTerrain()) << "a tie keeps the earlier key";
    EXPECT_EQ((*database->attributesA)[0], second->GetInfo()->GetTerrain())
        << "\"marsh\" weighs most and names nothing: the database's first terrain";
    EXPECT_EQ(1u, log.CountOf(std::string("province \"p2\": ") + Game::Keys::kUnknownTerrainText + "marsh"));
    EXPECT_EQ(first->GetRegion(), first->GetBaseTerrain()) << "the province's own terrain is its region";
    EXPECT_EQ(first->GetBaseTerrain(), first->GetCurrentTerrain()) << "no draw yet: the base terrain is current";
}

TEST_F(ProvinceTerrainTest, OneCandidateBecomesCurrentWithoutTouchingTheEnginesGenerator)
{
    // The weights leave out the one candidate: had they been walked, the result would be plains or
    // forest, not hills.
    SetTerrains(Definition(0), {"hills"}, {{"plains", 0.5f}, {"forest", 0.5f}});
    Province* province = Made(0);
    VantoEngine::Random::InitState(11);
    // The state is taken after Made, because setting up a province draws random values of its own.
    const VantoEngine::RandomState before = VantoEngine::Random::get_state();
    ASSERT_TRUE(province->DrawTerrain());
    EXPECT_EQ(Terrain("hills"), province->GetCurrentTerrain());
    EXPECT_TRUE(SameState(before, VantoEngine::Random::get_state())) << "one candidate draws no value";
    EXPECT_EQ(Terrain("r1"), province->GetBaseTerrain());
}

TEST_F(ProvinceTerrainTest, TwoWeightedCandidatesAreDrawnInTheShareOfTheirWeights)
{
    SetTerrains(Definition(0), {"plains", "hills"}, {{"plains", 0.25f}, {"hills", 0.75f}});
    Province* province = Made(0);
    // With a fixed seed the count of plains is the same on every run, so the tolerance below
    // cannot fail by chance.
    VantoEngine::Random::InitState(5);
    constexpr int32_t kDraws = 10000;
    int32_t plains = 0;
    for (int32_t i = 0; i < kDraws; ++i)
    {
        VantoEngine::RandomState before = VantoEngine::Random::get_state();
        ASSERT_TRUE(province->DrawTerrain());
        ASSERT_FALSE(SameState(before, VantoEngine::Random::get_state())) << "each draw takes one value";
        plains += province->GetCurrentTerrain() == Terrain("plains") ? 1 : 0;
        ASSERT_TRUE(province->GetCurrentTerrain() == Terrain("plains") ||
                    province->GetCurrentTerrain() == Terrain("hills"));
    }
    // The standard deviation of the share is about 0.0043 for 10000 draws, so 0.02 is more than
    // four of them: 2300 to 2700 plains pass.
    EXPECT_NEAR(0.25, static_cast<double>(plains) / kDraws, 0.02);
}

TEST_F(ProvinceTerrainTest, AWalkThatReachesNoKeyOrAKeyNamingNoTerrainKeepsTheCurrentTerrain)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<const char*, float>> weights;
    };
    for (const Case& c : {Case{"no weight", {{"plains", 0.0f}, {"hills", 0.0f}}}, Case{"no key", {}},
                          Case{"unknown key", {{"marsh", 2.0f}}}})
    {
        // Forces Made to build an index anew, over this case's weights.
        index = nullptr;
        SetTerrains(Definition(0), {}, c.weights);
        LogCapture quiet;
        Province* province = Made(0);
        // Forest is neither the base terrain r1 nor among the weights, so a kept terrain can be
        // told from a reset or a drawn one.
        province->SetCurrentTerrain(Terrain("forest"));
        // The draw reports true although nothing changed; false is for a missing definition or
        // missing lists, as the next test has it.
        EXPECT_TRUE(province->DrawTerrain()) << c.name;
        EXPECT_EQ(Terrain("forest"), province->GetCurrentTerrain()) << c.name;
    }
}

TEST_F(ProvinceTerrainTest, AProvinceWithoutADefinitionOrTerrainListsLogsAndDrawsNothing)
{
    Province* province = Made(0); // p1's definition has no terrain lists
    VantoEngine::Random::InitState(3);
    const VantoEngine::RandomState before = VantoEngine::Random::get_state();
    LogCapture log;
    EXPECT_FALSE(province->DrawTerrain());
    EXPECT_EQ(Terrain("r1"), province->GetCurrentTerrain());
    EXPECT_EQ(1u, log.CountOf(std::string("province \"p1\": ") + Game::Keys::kNoTerrainListsText));
    EXPECT_FALSE(Province::New()->DrawTerrain()) << "no definition: no null dereference";
    EXPECT_TRUE(SameState(before, VantoEngine::Random::get_state()));
}

TEST_F(ProvinceTerrainTest, TheInfoTerrainsModifierIsTheFirstEntryOfTheSidesListForTheUnitType)
{
    SetTerrains(Definition(0), {"hills"}, {{"hills", 1.0f}});
    Province* province = Made(0);
    struct Case
    {
        const char* unitType;
        bool launcher;
        int32_t value; // 0: no entry
    };
    // True reads the attack list and false the defence list. A value of 0 can stand for "no entry"
    // here because no entry of the fixture has the value 0.
    for (const Case& c : {Case{"infantry", true, 3}, Case{"armour", true, 5}, Case{"infantry", false, -2},
                          Case{"armour", false, 0}, Case{"air", true, 0}})
    {
        const Game::UnitBonusEntry* entry = province->GetInfoTerrainModifier(Text(c.unitType), c.launcher);
        EXPECT_EQ(c.value, entry != nullptr ? entry->value : 0) << c.unitType << " " << c.launcher;
        EXPECT_EQ(c.value != 0, entry != nullptr) << c.unitType << " " << c.launcher;
        // The static lookup takes the terrain itself and turns a missing entry into 0, so it has
        // to agree with the entry found through the province.
        EXPECT_EQ(c.value, ProvinceAttributeA::BonusValue(Terrain("hills"), Text(c.unitType), c.launcher));
    }
    EXPECT_EQ(0, ProvinceAttributeA::BonusValue(nullptr, Text("infantry"), true));
}

TEST_F(ProvinceTerrainTest, TheDrawnTerrainComesBackFromTheSavedFormAndAnUnknownOneGivesTheBaseTerrain)
{
    SetTerrains(Definition(0), {"hills"}, {{"hills", 1.0f}});
    Province* province = Made(0);
    // The draw moves the current terrain from r1 to hills; otherwise a restored province would
    // match even if the terrain were not saved.
    ASSERT_TRUE(province->DrawTerrain());
    Game::BinaryWriter writer;
    province->WriteBinary(writer);

    // Restoring takes two steps: the bytes are read into a bare province that has no index, then
    // CopyFrom on a province made from the index turns the saved keys into records. Nothing
    // remaining means the reader consumed exactly what the writer wrote.
    const auto restore = [&](const std::vector<uint8_t>& bytes)
    {
        Province* saved = Province::New();
        Game::BinaryReader reader(bytes);
        saved->ReadBinary(reader);
        EXPECT_FALSE(reader.Failed());
        EXPECT_EQ(0u, reader.Remaining());
        Province* restored = Made(0);
        restored->CopyFrom(*saved);
        return restored;
    };
    Province* restored = restore(BytesOf(writer));
    EXPECT_EQ(Terrain("hills"), restored->GetCurrentTerrain());
    Game::BinaryWriter again;
    restored->WriteBinary(again);
    EXPECT_EQ(BytesOf(writer), BytesOf(again)) << "saved again, the same bytes";

    // The same form naming a terrain the definitions lack: the base terrain, with one line.
    province->SetCurrentTerrain(NewRecord<ProvinceAttributeA>("marsh"));
    // This "marsh" record was never added to the database, so its key can be written but not found
    // again on restoring.
    Game::BinaryWriter unknown;
    province->WriteBinary(unknown);
    LogCapture log;
    restored = restore(BytesOf(unknown));
    EXPECT_EQ(Terrain("r1"), restored->GetCurrentTerrain());
    EXPECT_EQ(1u, log.CountOf(std::string("province \"p1\": ") + Game::Keys::kUnknownSavedTerrainText + "marsh"));

    // A snapshot of the live province (no saved form read) keeps what the province has.
    restored->SetCurrentTerrain(Terrain("forest"));
    // Source and target are the same object here, so the copy must not clear the terrain before
    // reading it.
    restored->CopyFrom(*restored);
    EXPECT_EQ(Terrain("forest"), restored->GetCurrentTerrain());
}
} // namespace provinceterraintests
