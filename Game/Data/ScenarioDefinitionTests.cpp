// Scenario definitions: variants and their switch, texts with their fallback, set-ups and keyed
// values, the set-up from the text lookup, and the scene data a scenario is refused for.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Game/Data/ScenarioDefinition.h"
#include "Game/Data/ScenarioItemDataTestSupport.h"
#include "Game/GameTestSupport.h"
#include "Game/Rules/Items/ItemCategory.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "Testing/LogCapture.h"

namespace scenariodefinitiontests
{
using Game::ScenarioDefinition;
using scriptrt::StringNew;

// The answer carries the key it was asked for, so an expected text such as "text of scenario.name"
// shows both that the lookup ran and which key reached it.
scriptrt::String* ScenarioTestLookup(scriptrt::String* key)
{
    return StringNew(("text of " + scriptrt::StringToUTF8(key)).c_str());
}

class ScenarioDefinitionTest : public gametestsupport::GameEngineTest
{
protected:
    // The tests add to the scenario's lists at once, without making them, so the behaviour must
    // come back with Awake already run.
    ScenarioDefinition* MakeScenario()
    {
        return static_cast<ScenarioDefinition*>(
            MakeBehaviour(ScenarioDefinition::StaticClass(), "Scenario").GetInstance());
    }

    // Appends at the end, so a variant's index is the number of calls before its own. The
    // player-nation keys are not set here; a test that reads them gives the variant its own list.
    Game::ScenarioVariant* AddVariant(ScenarioDefinition* scenario, const char* name, bool skip)
    {
        auto* variant = static_cast<Game::ScenarioVariant*>(scriptrt::ObjectNew(Game::ScenarioVariant::StaticClass()));
        variant->nameKey = StringNew(name);
        variant->skip = skip;
        // The tests only compare this object by pointer, so what it is does not matter as long as
        // each variant has its own.
        variant->variantObject = MakeNation(name);
        scenario->variants->Add(variant);
        return variant;
    }
};

TEST_F(ScenarioDefinitionTest, AwakeGivesEmptyListsAndTheDefaultStartDate)
{
    ScenarioDefinition* scenario = MakeScenario();
    EXPECT_EQ(0, scenario->variants->Count());
    EXPECT_EQ(0, scenario->nationSetups->Count());
    EXPECT_EQ((Game::CalendarDate{2000, 1, 1}), scenario->GetStartDate());
    EXPECT_FALSE(scenario->HasVariants());
    EXPECT_EQ(nullptr, scenario->GetSelectedVariant());
    scenario->NextVariant(); // an empty list changes nothing
    EXPECT_EQ(0, scenario->selectedVariant);
}

TEST_F(ScenarioDefinitionTest, NextVariantPassesOverSkippedEntriesAndWraps)
{
    ScenarioDefinition* scenario = MakeScenario();
    AddVariant(scenario, "A", false);
    AddVariant(scenario, "B", true);
    AddVariant(scenario, "C", false);
    // The cursor starts at 0, on A. The first step passes over B (1) and lands on C (2), the next
    // wraps past the end to A (0), and the third passes over B again.
    const int32_t expected[] = {2, 0, 2};
    for (int32_t index : expected)
    {
        scenario->NextVariant();
        EXPECT_EQ(index, scenario->selectedVariant);
        EXPECT_EQ(index, scenario->variantCursor);
    }
    EXPECT_TRUE(scenario->HasVariants());
    EXPECT_EQ((*scenario->variants)[2], scenario->GetSelectedVariant());
    // Only the selection is moved out of the list; the cursor still stands at 2.
    scenario->selectedVariant = 7;
    EXPECT_EQ(nullptr, scenario->GetSelectedVariant());
    scenario->NextVariant(); // from outside the list: the first choosable entry
    EXPECT_EQ(0, scenario->selectedVariant);
}

TEST_F(ScenarioDefinitionTest, VariantObjectOutsideTheListIsTheDefault)
{
    ScenarioDefinition* scenario = MakeScenario();
    scenario->defaultVariantObject = MakeNation("default");
    EXPECT_EQ(scenario->defaultVariantObject, scenario->GetVariantObject(0)) << "empty list";
    Game::ScenarioVariant* only = AddVariant(scenario, "only", false);
    // A single entry is no choice, so there is no selected variant although index 0 is in the
    // list. GetVariantObject asks only whether the index is in range and still gives the entry's
    // object.
    EXPECT_FALSE(scenario->HasVariants());
    EXPECT_EQ(nullptr, scenario->GetSelectedVariant());
    EXPECT_EQ(only->variantObject, scenario->GetVariantObject(0));
    AddVariant(scenario, "second", false);
    // With two entries the valid indexes are 0 and 1, so -1 and 2 are the nearest values outside
    // on either side.
    for (int32_t index : {-1, 2, 100})
        EXPECT_EQ(scenario->defaultVariantObject, scenario->GetVariantObject(index)) << index;
}

TEST_F(ScenarioDefinitionTest, ToggleVariantModeTable)
{
    ScenarioDefinition* scenario = MakeScenario();
    const std::pair<int32_t, int32_t> cases[] = {{0, 2}, {1, 2}, {2, 0}, {3, 3}, {-1, -1}};
    for (const auto& [cursor, after] : cases)
    {
        scenario->variantCursor = cursor;
        // 5 is no result in the table, so a selection that was left alone can be told from one
        // that was set.
        scenario->selectedVariant = 5;
        scenario->ToggleVariantMode();
        EXPECT_EQ(after, scenario->variantCursor) << cursor;
        // A row with equal numbers is one where nothing may change, so the selection keeps its 5;
        // in the others it follows the cursor, as in 0 to 2.
        EXPECT_EQ(cursor == after ? 5 : after, scenario->selectedVariant) << cursor;
    }
}

TEST_F(ScenarioDefinitionTest, TextsSetUpsAndKeyedValues)
{
    ScenarioDefinition* scenario = MakeScenario();
    auto* text = static_cast<Game::ScenarioText*>(scriptrt::ObjectNew(Game::ScenarioText::StaticClass()));
    text->key = StringNew("intro");
    text->textKey = StringNew("scenario.intro");
    scenario->texts->Add(text);
    scenario->nameKey = StringNew("scenario.name");
    AddVariant(scenario, "variant.a", false);
    {
        LogCapture capture;
        scenario->Initialise(&ScenarioTestLookup);
        EXPECT_TRUE(capture.Contains("ScenarioDefinition: the scenario has no item catalogue"));
    }
    {
        // With its item data, the scenario has its catalogue.
        itemdatatestsupport::GiveItemData(*scenario);
        // Made anew after the item data is given, so the message logged by the first Initialise
        // cannot count here.
        LogCapture capture;
        scenario->Initialise(&ScenarioTestLookup);
        EXPECT_FALSE(capture.Contains("ScenarioDefinition: the scenario has no item catalogue"));
        scenario->itemData->asset = nullptr;
    }
    EXPECT_EQ("text of scenario.name", scriptrt::StringToUTF8(scenario->displayName));
    EXPECT_EQ("text of scenario.intro", scriptrt::StringToUTF8(scenario->GetText(StringNew("intro"))));
    EXPECT_EQ("missing", scriptrt::StringToUTF8(scenario->GetText(StringNew("missing"))));
    EXPECT_EQ("text of variant.a", scriptrt::StringToUTF8((*scenario->variants)[0]->displayText));

    // The repeated name checks that the search stops at the first match, and that the array below
    // still has a slot for each set-up, duplicates included.
    for (const char* name : {"North", "South", "North"})
    {
        auto* setup =
            static_cast<Game::ScenarioNationSetup*>(scriptrt::ObjectNew(Game::ScenarioNationSetup::StaticClass()));
        setup->name = StringNew(name);
        setup->setup = MakeNation(name);
        scenario->nationSetups->Add(setup);
    }
    EXPECT_EQ((*scenario->nationSetups)[0], scenario->FindNationSetup(StringNew("North")));
    // Names match by exact case.
    EXPECT_EQ(nullptr, scenario->FindNationSetup(StringNew("north")));
    scriptrt::TypedArray<VantoEngine::Object*>* array = scenario->FillSetupArray();
    // An assertion that ends the test, since the next check reads slot 1.
    ASSERT_EQ(3u, array->Length());
    EXPECT_EQ((*scenario->nationSetups)[1]->setup, (*array)[1]);

    auto* value = static_cast<Game::ScenarioKeyedValue*>(scriptrt::ObjectNew(Game::ScenarioKeyedValue::StaticClass()));
    value->key = StringNew("flag");
    value->value = MakeNation("Flag");
    scenario->keyedValues->Add(value);
    EXPECT_EQ(value->value, scenario->FindKeyedValue(StringNew("flag")));
    EXPECT_EQ(nullptr, scenario->FindKeyedValue(StringNew("other")));
}

TEST_F(ScenarioDefinitionTest, UnnamedScenarioGetsTheFixedName)
{
    ScenarioDefinition* scenario = MakeScenario();
    LogCapture quiet;
    scenario->Initialise(&ScenarioTestLookup);
    EXPECT_EQ("Scenario", scriptrt::StringToUTF8(scenario->displayName));
}

TEST_F(ScenarioDefinitionTest, RankingBandsGiveTheFirstBandWhoseBoundExceedsThePosition)
{
    ScenarioDefinition* scenario = MakeScenario();
    // The order of the bands matters: with the bound of 10 first, position 0 would receive 4
    // instead of 7.
    scenario->rankingBands->Add(Game::RankingBand::New(3, 7));
    scenario->rankingBands->Add(Game::RankingBand::New(10, 4));
    // Bounds are exclusive: position 2 is below 3 and receives 7, 3 falls to the next band and
    // receives 4, and 10 is below no bound and receives 0.
    for (const auto& [position, value] : {std::pair{0, 7}, {2, 7}, {3, 4}, {9, 4}, {10, 0}, {50, 0}})
        EXPECT_EQ(value, scenario->GetRankingBandValue(position)) << position;
}

TEST_F(ScenarioDefinitionTest, ThePlayerNationKeysAreTheSelectedVariantsWhenTheScenarioHasVariants)
{
    ScenarioDefinition* scenario = MakeScenario();
    scenario->playerNationKeys->Add(StringNew("own"));
    EXPECT_EQ(scenario->playerNationKeys, scenario->GetPlayerNationKeys());
    AddVariant(scenario, "first", false)->playerNationKeys = scriptrt::List<scriptrt::String*>::New();
    Game::ScenarioVariant* second = AddVariant(scenario, "second", false);
    second->playerNationKeys = scriptrt::List<scriptrt::String*>::New();
    scenario->selectedVariant = 1;
    // The variant's list is empty and is still the one returned: an empty list does not fall back
    // to the scenario's own keys.
    EXPECT_EQ(second->playerNationKeys, scenario->GetPlayerNationKeys());
    scenario->selectedVariant = 5;
    EXPECT_EQ(scenario->playerNationKeys, scenario->GetPlayerNationKeys()) << "a selection outside the list";
}
} // namespace scenariodefinitiontests
