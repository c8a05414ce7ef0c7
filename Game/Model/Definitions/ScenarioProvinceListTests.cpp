// A scenario's own province list: copies of its source's records made on enable, in order, emptied on
// disable; a source that is gone leaves the copies; the world of a scenario carrying it reads it.

#include <gtest/gtest.h>

#include "Game/Data/ScenarioDefinition.h"
#include "Game/GameTestSupport.h"
#include "Game/Model/Definitions/DefinitionDatabase.h"
#include "Game/Model/Definitions/ProvinceInfo.h"
#include "Game/Model/Definitions/ScenarioProvinceList.h"
#include "Game/Model/World/WorldTestSupport.h"

namespace scenarioprovincelisttests
{
using Game::ProvinceInfo;
using Game::ScenarioProvinceList;

// Gives each test a database of two provinces and a scenario object whose list component has that
// database as its source.
class ScenarioProvinceListTest : public gametestsupport::GameEngineTest
{
protected:
    void SetUp() override
    {
        GameEngineTest::SetUp();
        database = static_cast<Game::DefinitionDatabase*>(
            MakeBehaviour(Game::DefinitionDatabase::StaticClass(), "Database").GetInstance());
        for (const char* key : {"north", "south"})
        {
            ProvinceInfo* info = worldtestsupport::NewRecord<ProvinceInfo>(key);
            info->weight = 4;
            info->nameKey = scriptrt::StringNew(key);
            database->provinces->Add(info);
        }
        NovaBehaviour& native = MakeBehaviour(Game::ScenarioDefinition::StaticClass(), "Scenario");
        scenario = static_cast<Game::ScenarioDefinition*>(native.GetInstance());
        // The source is set only after the component is added, so an enable during AddComponent
        // finds no source and copies nothing. The tests therefore call Reenable when they want the
        // copies.
        list = scenario->get_gameObject()->AddComponent<ScenarioProvinceList>();
        list->source = database;
    }

    // Switches the object off and on, so that OnDisable empties the list and OnEnable fills it
    // from the source as it stands at that moment.
    void Reenable()
    {
        list->get_gameObject()->SetActive(false);
        list->get_gameObject()->SetActive(true);
    }

    Game::DefinitionDatabase* database = nullptr;
    Game::ScenarioDefinition* scenario = nullptr;
    ScenarioProvinceList* list = nullptr;
};

TEST_F(ScenarioProvinceListTest, EnablingCopiesTheSourcesRecordsInOrderAndDisablingEmptiesThem)
{
    Reenable();
    ASSERT_EQ(2, list->GetRecords()->Count());
    for (int32_t i = 0; i < 2; ++i)
    {
        const ProvinceInfo* copy = (*list->GetRecords())[i];
        EXPECT_NE((*database->provinces)[i], copy) << "a copy, not the database's record";
        EXPECT_TRUE(scriptrt::StringEquals((*database->provinces)[i]->nameKey, copy->nameKey)) << i;
        EXPECT_EQ(4, copy->GetWeight());
    }
    // One of the two source records goes, so the next rebuild must give 1; with the two earlier
    // copies still in the list it would give 3.
    database->provinces->RemoveAt(0);
    Reenable();
    ASSERT_EQ(1, list->GetRecords()->Count()) << "made again, not added to";
    list->get_gameObject()->SetActive(false);
    EXPECT_EQ(0, list->GetRecords()->Count());
}

TEST_F(ScenarioProvinceListTest, ASourceThatIsGoneLeavesThePreviousRecords)
{
    Reenable();
    // The pointer is kept to show below that the very same copy remains, not a new one with equal
    // contents.
    ProvinceInfo* first = (*list->GetRecords())[0];
    VantoEngine::Object::DestroyImmediate(database->get_gameObject());
    // Called directly because Reenable would run OnDisable first, and that empties the list
    // whether the source is alive or not.
    list->Rebuild();
    ASSERT_EQ(2, list->GetRecords()->Count());
    EXPECT_EQ(first, (*list->GetRecords())[0]);
}

TEST_F(ScenarioProvinceListTest, TheWorldOfAScenarioCarryingTheListReadsItsRecords)
{
    Reenable();
    EXPECT_EQ(list->GetRecords(), scenario->GetOwnProvinces());
    // The component stays on the scenario and only its list becomes empty, so this covers an empty
    // list and not a missing component.
    list->get_gameObject()->SetActive(false);
    EXPECT_EQ(scenario->GetProvinceDefinitions(), scenario->GetOwnProvinces())
        << "an empty list: the scenario's own definitions";
}
} // namespace scenarioprovincelisttests
