/*
 * Checks a scenario's asset reference on its own and then inside running games. The first fixture
 * makes two resources live from a JSON description and drives Load, Unload and ToString directly.
 * The second starts the sample game and inspects the item registry after the start, after a
 * further new game and after loading a save, where items numbered twice would show up as a wrong
 * count.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "Game/Data/DescribedGameTestSupport.h"
#include "Game/Data/ScenarioAssetReference.h"
#include "Game/GameTestSupport.h"
#include "Game/Rules/Items/ItemCategory.h"
#include "Game/Rules/Items/ItemRegistry.h"
#include "Game/Rules/Items/NationItemEntry.h"
#include "Testing/LogCapture.h"
#include "Tools/DataTool/BundleWriter.h"

namespace
{
// Two resources of the data tool made live: item data and a resource of another type.
class ScenarioAssetReferenceTest : public gametestsupport::GameEngineTest
{
protected:
    // The base fixture comes up before the scene is built. Parsing and building share one error
    // string, and a failed parse skips the build, so the message shown belongs to the step that
    // failed.
    void SetUp() override
    {
        GameEngineTest::SetUp();
        BundleWriter writer;
        std::string error;
        m_Scene.emplace();
        ASSERT_TRUE(writer.ParseDescription(R"({
            "assemblies": [{"name": "Game.dll"}],
            "resources": [
              {"path": "Items/Data", "script": "Game.ScenarioItemData",
               "fields": {"slotCount": 5, "categories": [{"key": "roads", "nodes": [{"key": "a", "level": 0}]}]}},
              {"path": "Items/Fonts", "script": "TextMesh.MeshFontSet"}]})",
                                            error) &&
                    writer.BuildLiveScene(*m_Scene, error))
            << error;
    }
    // The reverse of SetUp: the live scene goes while the base fixture is still up.
    void TearDown() override
    {
        m_Scene.reset();
        GameEngineTest::TearDown();
    }

    // New gives an empty path; passing null here overwrites it with a null one, so both kinds of
    // missing path can be tested.
    static Game::ScenarioAssetReference* Reference(const char* path)
    {
        Game::ScenarioAssetReference* reference = Game::ScenarioAssetReference::New();
        reference->path = path != nullptr ? scriptrt::StringNew(path) : nullptr;
        return reference;
    }

    std::optional<LiveScene> m_Scene;
};

TEST_F(ScenarioAssetReferenceTest, OnlyItemDataAtThePathIsLoadedAndNothingElseIsLogged)
{
    struct Case
    {
        const char* path;
        bool loads;
    };
    // The second case shows that the path matches without regard to letter case. Items/Fonts
    // exists but is of another type, Items/None does not exist, and the last two have no path;
    // none of these counts as an error.
    for (const Case& c : {Case{"Items/Data", true}, Case{"items/DATA", true}, Case{"Items/Fonts", false},
                          Case{"Items/None", false}, Case{"", false}, Case{nullptr, false}})
    {
        SCOPED_TRACE(c.path != nullptr ? c.path : "(null)");
        Game::ScenarioAssetReference* reference = Reference(c.path);
        LogCapture log;
        reference->Load();
        EXPECT_EQ(0u, log.Count());
        ASSERT_EQ(c.loads, reference->asset != nullptr);
        if (c.loads)
        {
            EXPECT_EQ(5, reference->asset->slotCount);
        }
    }
}

TEST_F(ScenarioAssetReferenceTest, AnUnloadedAssetIsReadAgainWhole)
{
    Game::ScenarioAssetReference* reference = Reference("Items/Data");
    reference->Load();
    Game::ScenarioItemData* first = reference->asset;
    // The pointer is kept past Unload to ask the engine whether it still counts as alive.
    ASSERT_NE(nullptr, first);
    LogCapture log;
    reference->Unload();
    EXPECT_EQ(nullptr, reference->asset);
    EXPECT_FALSE(VantoEngine::IsAlive(first)) << "the engine let go of it";
    reference->Load();
    EXPECT_EQ(0u, log.Count());
    ASSERT_NE(nullptr, reference->asset);
    EXPECT_EQ(5, reference->asset->slotCount);
    // The description has one category with one node, so other counts would mean that the second
    // read lost data or added to the first.
    ASSERT_EQ(1, reference->asset->categories->Count());
    EXPECT_EQ(1, (*reference->asset->categories)[0]->CountNodes());
    // An empty reference unloads as nothing.
    reference->Unload();
    reference->Unload();
    EXPECT_EQ(0u, log.Count());
}

TEST_F(ScenarioAssetReferenceTest, ToStringNamesThePath)
{
    EXPECT_EQ("[item data at \"Items/Data\"]", scriptrt::StringToUTF8(Reference("Items/Data")->ToString()));
    EXPECT_EQ("[item data at \"\"]", scriptrt::StringToUTF8(Reference(nullptr)->ToString()));
}

class SampleItemDataTest : public describedgametestsupport::DescribedGameTest
{
protected:
    // The registry must hold 2000, 2001 and 2002 for economy and 2500 for state, four in all. A
    // second build on top of the first would raise the count.
    static void ExpectTheSampleItems(Game::ItemRegistry& items)
    {
        // Economy's three items from 2000, state's census from 2500, each once.
        EXPECT_EQ(4, items.GetItemTemplates()->Count());
        for (const auto& [id, key] : {std::pair{2000, "roads"}, std::pair{2002, "harbours"}, std::pair{2500, "census"}})
        {
            const Game::NationItemEntry* entry = items.FindTemplateById(id);
            ASSERT_NE(nullptr, entry) << id;
            EXPECT_EQ(key, scriptrt::StringToUTF8(entry->GetName())) << id;
        }
    }
};

// The sample's scenario holds only the path of its item data: each new game reads the asset again and
// numbers its categories once.
TEST_F(SampleItemDataTest, EachNewGameReadsTheItemDataFromItsPathAndNumbersItsCategoriesOnce)
{
    ASSERT_EQ("", StartGame(livegametestsupport::SampleDescription(), livegametestsupport::SampleFolder(), 7));
    Game::GameSession* session = m_Session;
    Game::ScenarioDefinition* scenario = session->GetCurrentScenario();
    ASSERT_NE(nullptr, scenario->itemData);
    EXPECT_EQ("Items/Sample", scriptrt::StringToUTF8(scenario->itemData->path));
    Game::ScenarioItemData* first = scenario->GetItemData();
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(3, first->slotCount);
    ExpectTheSampleItems(*session->GetItemRegistry());

    {
        LogCapture quiet;
        session->PrepareForScene(Game::SceneFlow::kEnterNewGame, nullptr, nullptr);
    }
    Game::ScenarioItemData* second = session->GetCurrentScenario()->GetItemData();
    ASSERT_NE(nullptr, second);
    // Only the addresses are compared; the first asset is not read after the new game has begun.
    EXPECT_NE(first, second) << "read again for the new game";
    ExpectTheSampleItems(*session->GetItemRegistry());
}
} // namespace

namespace
{
// A load sets the scenario up again: the item data is read from its path once more and numbered once, and
// a save of the loaded game gives the same bytes.
TEST_F(SampleItemDataTest, ALoadedGameReadsTheItemDataAgainAndNumbersItOnce)
{
    ASSERT_EQ("", StartGame(livegametestsupport::SampleDescription(), livegametestsupport::SampleFolder(), 7));
    Game::GameSession* session = m_Session;
    Game::ScenarioItemData* before = session->GetCurrentScenario()->GetItemData();
    // Taken before the load, so that the last check can compare the loaded game's save with it
    // byte for byte.
    const std::vector<uint8_t> saved = gamesessiontests::SessionTestSave(*session);
    {
        LogCapture quiet;
        ASSERT_EQ("", gamesessiontests::SessionTestLoad(*session, saved));
    }
    Game::ScenarioItemData* after = session->GetCurrentScenario()->GetItemData();
    ASSERT_NE(nullptr, after);
    EXPECT_NE(before, after);
    ExpectTheSampleItems(*session->GetItemRegistry());
    EXPECT_EQ(saved, gamesessiontests::SessionTestSave(*session));
}
} // namespace
