// The world index: lists to lookups, text steps, links, rebuilds, province creation and the checks of
// the scenario's world data.

#include <gtest/gtest.h>

#include <limits>

#include <string>

#include "Game/Data/Keys.h"
#include "Game/Model/Base/StateHash.h"
#include "Game/Model/Definitions/BuildingDefinition.h"
#include "Game/Model/Definitions/UnitType.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Model/World/WorldDataCheck.h"
#include "Game/Model/World/WorldTestSupport.h"
#include "Testing/LogCapture.h"

namespace worldindextests
{
using namespace worldtestsupport;
using Game::DefinitionDatabase;
using Game::WorldIndex;
using Game::WorldSources;

// The tests build an index over the small or the generated database, change the sources or views,
// and look at lookups, links and log lines. The braces passed to WorldIndex::New and Rebuild fill
// WorldSources in order: database, scenario provinces, events, goal entries, text lookup.
class WorldIndexTest : public WorldEngineTest
{
};

// A text lookup whose results are easy to recognise: the text key def.r1 comes back as [def.r1],
// which shows both that the lookup was asked and with which key.
scriptrt::String* BracketedText(scriptrt::String* key)
{
    return Text(("[" + Utf8(key) + "]").c_str());
}

// Answers any key with an empty text, which brings out what each kind of record does when the
// lookup has no words for it.
scriptrt::String* EmptyText(scriptrt::String*)
{
    return Text("");
}

TEST_F(WorldIndexTest, EveryListBecomesALookupByKeyWithItsRecordsLinked)
{
    DefinitionDatabase* database = NewSmallDatabase();
    WorldIndex* index = WorldIndex::New({database, nullptr, nullptr, nullptr, nullptr});

    // The comparisons are between pointers: the index must hand back the very records of the
    // lists, not equal copies.
    EXPECT_EQ((*database->provinces)[1], index->FindByKey(Text("p2")));
    EXPECT_EQ((*database->attributesA)[0], index->FindAttributeA(Text("r1")));
    EXPECT_EQ((*database->namedDefinitions)[1], index->FindByName(Text("c2")));
    EXPECT_EQ((*database->civilisations)[0], index->FindCivilisation(Text("north")));
    EXPECT_EQ((*database->unitTypes)[0], index->Find(Text("infantry")));
    EXPECT_EQ((*database->attributesC)[0], index->FindAttributeC(Text("river")));
    EXPECT_EQ((*database->attributesB)[1], index->FindAttributeB(Text("g2")));
    EXPECT_EQ(nullptr, index->FindByKey(Text("p9"))) << "a failed lookup is no error";
    // The sources have no event list, so the dictionary is empty and the lookup gives null, just
    // as for an absent key.
    EXPECT_EQ(nullptr, index->FindEvent(Text("e1")));

    // Cultures link to their civilisation, provinces resolve culture, civilisation and groups.
    EXPECT_EQ((*database->civilisations)[1], index->FindByName(Text("c2"))->GetCivilisation());
    Game::ProvinceInfo* second = index->FindByKey(Text("p2"));
    EXPECT_EQ(index->FindByName(Text("c2")), second->GetCulture());
    EXPECT_EQ(index->FindCivilisation(Text("south")), second->GetCivilisation());
    EXPECT_EQ(index->FindAttributeB(Text("g2")), second->GetMajorityGroup());
    // An ASSERT, because the next line reads element 1 and must not run on a shorter list.
    ASSERT_EQ(2u, second->GetShareGroups().size());
    EXPECT_EQ(index->FindAttributeB(Text("g1")), second->GetShareGroups()[1]);

    // RaisedBy gives the kind of the error and its text. The text names the dictionary, so a null
    // key can be traced to the lookup that got it.
    EXPECT_EQ("ArgumentException: world index: a null key was looked up in provinceDefinitions",
              RaisedBy([&] { index->FindByKey(nullptr); }));
}

TEST_F(WorldIndexTest, AnEmptyCivilisationListIsLoggedAndTheOtherListsAreStillFilled)
{
    DefinitionDatabase* database = NewSmallDatabase();
    database->civilisations = DefinitionDatabase::RecordList<Game::Civilisation>::New();
    LogCapture log;
    WorldIndex* index = WorldIndex::New({database, nullptr, nullptr, nullptr, nullptr});
    EXPECT_TRUE(log.Contains("world index: the civilisation list is empty"));
    // Build runs once, and the message must appear once: the empty list is reported by the check
    // before filling, not again for each culture that looks for its civilisation.
    EXPECT_EQ(1u, log.CountOf("world index: the civilisation list is empty"));
    EXPECT_NE(nullptr, index->FindByKey(Text("p1")));
    EXPECT_NE(nullptr, index->FindByName(Text("c1")));
    EXPECT_NE(nullptr, index->Find(Text("infantry")));
    // The culture is filed although its civilisation cannot be found; the link just stays null.
    EXPECT_EQ(nullptr, index->FindByName(Text("c1"))->GetCivilisation());
}

TEST_F(WorldIndexTest, EachEmptyListHasItsOwnMessage)
{
    // NewDatabase leaves the checked lists empty, so all six messages come out in a single build.
    DefinitionDatabase* database = NewDatabase();
    LogCapture log;
    WorldIndex::New({database, nullptr, nullptr, nullptr, nullptr});
    std::vector<std::string> errors;
    // The lines are taken without a filter, so an additional message, such as one for the unit
    // types, would fail the comparison.
    for (const LogCapture::Message& message : log.Messages())
        errors.push_back(message.text);
    EXPECT_EQ((std::vector<std::string>{"world index: the province list is empty",
                                        "world index: the region list (attributes A) is empty",
                                        "world index: the attribute C list is empty",
                                        "world index: the population group list (attributes B) is empty",
                                        "world index: the culture list (named definitions) is empty",
                                        "world index: the civilisation list is empty"}),
              errors)
        << "in the order lists 1, 4, 6, 5, 3, 2; the unit types have no such check";
}

TEST_F(WorldIndexTest, TheScenariosOwnProvinceListReplacesTheDatabasesList)
{
    DefinitionDatabase* database = NewSmallDatabase();
    auto* own = scriptrt::List<Game::ProvinceInfo*>::New();
    Game::ProvinceInfo* island = NewRecord<Game::ProvinceInfo>("island");
    // c2 is a culture of the database. The scenario's list takes the place of the provinces alone,
    // so cultures and the other records still come from there.
    island->cultureKey = Text("c2");
    own->Add(island);
    WorldIndex* index = WorldIndex::New({database, own, nullptr, nullptr, nullptr});
    EXPECT_EQ(island, index->FindByKey(Text("island")));
    EXPECT_EQ(nullptr, index->FindByKey(Text("p1")));
    // A count of 1 shows that the two lists are not merged: the database's own p1 and p2 are left
    // out.
    EXPECT_EQ(1, index->GetProvinceDefinitions().Count());
}

TEST_F(WorldIndexTest, RebuildLeavesNothingOfTheOldScenario)
{
    WorldIndex* index = WorldIndex::New({NewSmallDatabase(), nullptr, nullptr, nullptr, nullptr});
    auto* events = scriptrt::List<Game::DefinitionRecord*>::New();
    events->Add(NewRecord<Game::DefinitionRecord>("e1"));
    // The same list serves as events and as goal entries. They go to separate dictionaries, so e1
    // is filed in both without a clash.
    index->Rebuild({NewSmallDatabase(), nullptr, events, events, nullptr});
    // Without this the null checks for e1 at the end would prove nothing, since e1 might never
    // have been filed.
    ASSERT_NE(nullptr, index->FindEvent(Text("e1")));

    // The next scenario shares no key with the old one, so whatever is still found under an old
    // key can only be a leftover.
    DefinitionDatabase* other = NewDatabase();
    other->provinces->Add(NewRecord<Game::ProvinceInfo>("q1"));
    other->civilisations->Add(NewRecord<Game::Civilisation>("west"));
    index->Rebuild({other, nullptr, nullptr, nullptr, nullptr});
    EXPECT_NE(nullptr, index->FindByKey(Text("q1")));
    EXPECT_NE(nullptr, index->FindCivilisation(Text("west")));
    // One old key is tried in each of the nine dictionaries, so a dictionary that Release forgot
    // to empty shows up here.
    EXPECT_EQ(nullptr, index->FindByKey(Text("p1")));
    EXPECT_EQ(nullptr, index->FindAttributeA(Text("r1")));
    EXPECT_EQ(nullptr, index->FindByName(Text("c1")));
    EXPECT_EQ(nullptr, index->FindCivilisation(Text("north")));
    EXPECT_EQ(nullptr, index->Find(Text("infantry")));
    EXPECT_EQ(nullptr, index->FindAttributeC(Text("river")));
    EXPECT_EQ(nullptr, index->FindAttributeB(Text("g1")));
    EXPECT_EQ(nullptr, index->FindEvent(Text("e1")));
    EXPECT_EQ(nullptr, index->FindGoalEntry(Text("e1")));
}

TEST_F(WorldIndexTest, ADuplicateKeyEndsTheBuildAtThatRecord)
{
    DefinitionDatabase* database = NewSmallDatabase();
    // The small database already holds p1 and p2, so the repeat is the third province and the
    // build stops there, after the earlier lists were filled.
    database->provinces->Add(NewRecord<Game::ProvinceInfo>("p1"));
    WorldIndex* index = nullptr;
    EXPECT_EQ("ArgumentException: world index: provinceDefinitions: the key \"p1\" is already present",
              RaisedBy(
                  [&] {
                      // The error leaves New before it returns, so the assignment does not take
                      // place. Duplicate provinces end the build, unlike duplicate events, which
                      // are skipped.
                      index = WorldIndex::New({database, nullptr, nullptr, nullptr, nullptr});
                  }));
}

TEST_F(WorldIndexTest, ASecondEventOrGoalUnderATakenKeyIsSkippedWithAWarning)
{
    auto* events = scriptrt::List<Game::DefinitionRecord*>::New();
    // Two separate records under one key, so the pointer comparison below can tell which of them
    // was kept.
    Game::DefinitionRecord* first = NewRecord<Game::DefinitionRecord>("e1");
    Game::DefinitionRecord* second = NewRecord<Game::DefinitionRecord>("e1");
    events->Add(first);
    events->Add(second);
    LogCapture log;
    // The bracketing lookup shows that the warning carries the prepared display name: the skipped
    // record had its text set before its key was tried. Passing one list twice tests both
    // wordings.
    WorldIndex* index = WorldIndex::New({NewSmallDatabase(), nullptr, events, events, &BracketedText});
    EXPECT_EQ(first, index->FindEvent(Text("e1")));
    EXPECT_EQ(first, index->FindGoalEntry(Text("e1")));
    EXPECT_TRUE(log.Contains("world index: a second event \"[def.e1]\" has a key already taken and is skipped"));
    EXPECT_TRUE(log.Contains("world index: a second goal entry \"[def.e1]\" has a key already taken and is skipped"));
}

TEST_F(WorldIndexTest, EachKindHasItsTextStep)
{
    DefinitionDatabase* database = NewSmallDatabase();
    (*database->civilisations)[0]->displayName = Text("kept");
    // One row gives a text lookup and the display names it must lead to, for three kinds of record
    // that treat a text differently.
    struct Case
    {
        Game::TextLookup text;
        const char* region;     // keeps its name unless the text has one
        const char* attributeC; // the fallback name for an empty text
        const char* unitType;   // the placeholder for an empty text too
    };
    // With the empty lookup the region keeps the name it had, "r1 name", while the attribute C
    // record and the unit type fall back to "(unnamed)".
    const Case cases[] = {
        {&BracketedText, "[def.r1]", "[def.river]", "[def.infantry]"},
        {&EmptyText, "r1 name", "(unnamed)", "(unnamed)"},
    };
    // The database is shared by the rows and a build writes into its records. After the first row
    // the region is called "[def.r1]", so its name is set back at the start of each round;
    // otherwise the second row would keep the wrong one.
    for (const Case& test : cases)
    {
        (*database->attributesA)[0]->displayName = Text("r1 name");
        WorldIndex* index = WorldIndex::New({database, nullptr, nullptr, nullptr, test.text});
        EXPECT_EQ(test.region, Utf8(index->FindAttributeA(Text("r1"))->displayName));
        EXPECT_EQ(test.attributeC, Utf8(index->FindAttributeC(Text("river"))->displayName));
        EXPECT_EQ(test.unitType, Utf8(index->Find(Text("infantry"))->displayName));
    }
    // A civilisation's or culture's name pattern takes the record's key in place of its placeholder.
    const auto pattern = [](scriptrt::String* key) { return Text(("{key} of " + Utf8(key)).c_str()); };
    // For the record north the lookup is asked for def.north and answers "{key} of def.north". The
    // placeholder then takes the record's own key, not the text key, giving "north of def.north".
    WorldIndex* index = WorldIndex::New({database, nullptr, nullptr, nullptr, pattern});
    EXPECT_EQ("north of def.north", Utf8(index->FindCivilisation(Text("north"))->displayName));
    EXPECT_EQ("c1 of def.c1", Utf8(index->FindByName(Text("c1"))->displayName));
}

TEST_F(WorldIndexTest, CreateProvincesBindsViewsAndProvincesBothWaysAndLogsADefinitionWithoutView)
{
    WorldIndex* index = WorldIndex::New({NewSmallDatabase(), nullptr, nullptr, nullptr, nullptr});
    // Only p2 gets views, which leaves p1 as the definition without one.
    Game::ProvinceView* view = MakeView("p2");
    MakeView("p2"); // a second view of the key: the first one is bound
    LogCapture log;
    index->CreateProvinces(1);
    EXPECT_TRUE(log.Contains("world index: province \"p1\" has no province view; it is not shown on the map"));

    Game::ProvinceInfo* first = index->FindByKey(Text("p1"));
    ASSERT_NE(nullptr, first->province) << "the province is made all the same";
    EXPECT_EQ(first, first->province->GetInfo());
    EXPECT_EQ(nullptr, first->province->GetView());
    Game::ProvinceInfo* second = index->FindByKey(Text("p2"));
    ASSERT_NE(nullptr, second->province);
    // The order of registration decides: the view made first is bound, and the second view of p2
    // is not.
    EXPECT_EQ(view, second->province->GetView());
    EXPECT_EQ(second->province, view->GetProvince());

    // Definitions that have their province are skipped.
    Game::Province* made = second->province;
    // The second call finds a province in both definitions, so it makes none; the same pointer
    // must still be there.
    index->CreateProvinces(1);
    EXPECT_EQ(made, second->province);
}

TEST_F(WorldIndexTest, RebuildingTwiceThenCreatingProvincesBindsTheViewsToTheNewScenario)
{
    WorldIndex* index = WorldIndex::New({NewSmallDatabase(), nullptr, nullptr, nullptr, nullptr});
    Game::ProvinceView* first = MakeView("p1");
    Game::ProvinceView* second = MakeView("p2");
    index->CreateProvinces(1);
    // Remembered so that the end of the test can tell a new province from one carried over from
    // the old scenario.
    Game::Province* old = first->GetProvince();
    ASSERT_NE(nullptr, old);

    // The new database has the same keys but other record objects, and these have no provinces
    // yet.
    DefinitionDatabase* next = NewSmallDatabase();
    index->Rebuild({next, nullptr, nullptr, nullptr, nullptr});
    EXPECT_EQ(nullptr, first->GetProvince()) << "no view keeps a province of the released scenario";
    // The same records are built a second time, so they are linked twice. A link step that only
    // appended would leave p2 with four share groups instead of two.
    index->Rebuild({next, nullptr, nullptr, nullptr, nullptr});
    EXPECT_EQ(2, index->GetProvinceDefinitions().Count());
    EXPECT_EQ(2u, index->FindByKey(Text("p2"))->GetShareGroups().size()) << "linking again adds no groups";
    index->CreateProvinces(2);
    // The views were registered before both rebuilds and are still the ones in use, now bound to
    // provinces of the new definitions.
    for (Game::ProvinceView* view : {first, second})
    {
        Game::ProvinceInfo* info = index->FindByKey(view->GetKey());
        ASSERT_NE(nullptr, info->province);
        EXPECT_EQ(info->province, view->GetProvince());
        EXPECT_EQ(view, info->province->GetView());
        EXPECT_EQ(info, info->province->GetInfo());
    }
    EXPECT_NE(old, first->GetProvince());

    // The same scenario built again keeps the provinces it has.
    Game::Province* kept = first->GetProvince();
    // This time the records are the same objects and still hold their provinces. The rebuild
    // unbinds the views, and CreateProvinces gives them back what they had; month 3 plays no part,
    // since nothing is set up again.
    index->Rebuild({next, nullptr, nullptr, nullptr, nullptr});
    index->CreateProvinces(3);
    EXPECT_EQ(kept, first->GetProvince());
}

TEST_F(WorldIndexTest, RelinkingCopiesTheScenariosValuesWithoutGrowingTheShares)
{
    DefinitionDatabase* database = NewSmallDatabase();
    WorldIndex* index = WorldIndex::New({database, nullptr, nullptr, nullptr, nullptr});
    auto* current = scriptrt::List<Game::ProvinceInfo*>::New();
    // A separate record with the key of an indexed one, as a scenario's changed copy would be.
    Game::ProvinceInfo* changed = NewRecord<Game::ProvinceInfo>("p2");
    changed->cultureKey = Text("c1");
    changed->baseEconomy = 250;
    changed->shares = scriptrt::List<Game::ProvinceShare*>::New();
    // g1 outweighs g2 by 2 to 1, which makes it the majority group. In the small database p2 has
    // g2 as its majority, so the later check shows that the group was worked out again.
    changed->shares->Add(NewShare("g1", 2.0f));
    changed->shares->Add(NewShare("g2", 1.0f));
    current->Add(changed);
    // A key the index does not know must be ignored, not added.
    current->Add(NewRecord<Game::ProvinceInfo>("unknown"));
    // The second round shows whether copying replaces or appends: appended shares would number
    // more than the 2 expected.
    for (int round = 0; round < 2; ++round)
        index->RelinkProvinceDefinitions(current);

    Game::ProvinceInfo* stored = index->FindByKey(Text("p2"));
    // The indexed record took over the values but is still its own object, so earlier pointers to
    // it hold.
    EXPECT_NE(changed, stored);
    EXPECT_EQ(250, stored->baseEconomy);
    EXPECT_EQ(2, stored->ShareCount()) << "relinking twice keeps one copy of the shares";
    EXPECT_EQ(index->FindByName(Text("c1")), stored->GetCulture()) << "linked again";
    EXPECT_EQ(index->FindAttributeB(Text("g1")), stored->GetMajorityGroup());
    EXPECT_EQ(nullptr, index->FindByKey(Text("unknown")));
}

TEST_F(WorldIndexTest, TheWorldDataCheckNamesEveryProblemAndRefusesTheData)
{
    DefinitionDatabase* clean = NewSmallDatabase();
    WorldIndex* index = WorldIndex::New({clean, nullptr, nullptr, nullptr, nullptr});
    // The two views get cells 0, 0 and 1, 0. A view needs a cell of its own on the grid, or the
    // clean case would be refused.
    MakeView("p1")->gridColumn = 0;
    MakeView("p2")->gridColumn = 1;
    for (Game::ProvinceView* view : index->GetMapModeController()->GetViews())
        view->gridRow = 0;
    {
        LogCapture log;
        EXPECT_TRUE(Game::CheckWorldData("sample", {clean, nullptr, nullptr, nullptr, nullptr}, nullptr,
                                         &index->GetMapModeController()->GetViews(), nullptr));
        // Only the unit type's notes, which refuse nothing: it lists no battle modifiers, no components.
        ASSERT_EQ(2u, log.Count());
        EXPECT_TRUE(log.Contains(std::string(Game::Keys::kUnitTypeCheckPrefix) + "infantry" +
                                 Game::Keys::kUnitTypeNoModifiersText));
        EXPECT_TRUE(log.Contains(std::string(Game::Keys::kUnitTypeCheckPrefix) + "infantry" +
                                 Game::Keys::kUnitTypeNoComponentsText));
    }

    // The damaged database is given to the check and never to an index, because the duplicate p1
    // would end a build. The index made from the clean one goes on supplying the views.
    DefinitionDatabase* database = NewSmallDatabase();
    database->provinces->Add(NewRecord<Game::ProvinceInfo>("p1"));
    database->attributesB->Add(NewRecord<Game::ProvinceAttributeB>("g2"));
    (*database->provinces)[0]->cultureKey = Text("c9");
    (*database->provinces)[1]->extraDefinitionKey = Text("r9");
    (*database->namedDefinitions)[1]->civilisationKey = Text("east");
    database->attributesC = DefinitionDatabase::RecordList<Game::ProvinceAttributeC>::New();
    // The message below gives eventMaximumDays as 90, so a minimum of 100 lies above the maximum
    // it may not pass.
    database->tuning->eventMinimumDays = 100;
    // Infantry is entry 0, so the null is reported as entry 1. The check has to step over it and
    // still go on to the problems of infantry.
    database->unitTypes->Add(nullptr);
    Game::UnitType* infantry = (*database->unitTypes)[0];
    infantry->basePrice = -1;
    // A NaN is neither below 0 nor above 1000000, as comparisons with it are false. It tests that
    // the range check refuses a value which two plain comparisons would let through.
    infantry->upkeep = std::numeric_limits<float>::quiet_NaN();
    infantry->components = scriptrt::List<Game::UnitCount*>::New();
    infantry->components->Add(Game::UnitCount::New(Text("cavalry"), 1));
    infantry->targetPreferences = scriptrt::List<Game::UnitModifier*>::New();
    infantry->targetPreferences->Add(Game::UnitModifier::New("dragon", 50));
    Game::BuildingDefinition* mill = NewRecord<Game::BuildingDefinition>("mill");
    mill->buildDays = -3;
    database->buildings->Add(mill);
    // The second mill has no negative buildDays. It adds the repeated key and nothing else, so the
    // two building messages have separate causes.
    database->buildings->Add(NewRecord<Game::BuildingDefinition>("mill"));
    // This joins the views of the index as a second "p2", giving the repeated view key.
    MakeView("p2");
    LogCapture log;
    EXPECT_FALSE(Game::CheckWorldData("sample", {database, nullptr, nullptr, nullptr, nullptr}, nullptr,
                                      &index->GetMapModeController()->GetViews(), nullptr));
    // Each message is looked for by itself, so the order is free and further lines may appear.
    // What counts is that the check does not stop at its first problem.
    for (const char* problem : {
             "scenario \"sample\": provinces: key \"p1\" is used twice",
             "scenario \"sample\": attributesB: key \"g2\" is used twice",
             "scenario \"sample\": attributesC: the list is empty",
             "scenario \"sample\": culture \"c2\": civilisationKey \"east\" is not a civilisation",
             "scenario \"sample\": province \"p1\": cultureKey \"c9\" is not a culture",
             "scenario \"sample\": province \"p2\": extraDefinitionKey \"r9\" is not a region",
             "scenario \"sample\": tuning: eventMinimumDays 100 must lie within 0 .. eventMaximumDays 90",
             "scenario \"sample\": province view key \"p2\" is used twice",
             "scenario \"sample\": unitTypes: entry 1 is missing",
             "scenario \"sample\": unit type \"infantry\": basePrice -1 is below 0",
             "scenario \"sample\": unit type \"infantry\": upkeep nan is outside 0 .. 1000000",
             "scenario \"sample\": unit type \"infantry\": components \"cavalry\" is not a unit type",
             "scenario \"sample\": unit type \"infantry\": targetPreferences \"dragon\" is not a unit type",
             "scenario \"sample\": buildings: key \"mill\" is used twice",
             "scenario \"sample\": building \"mill\": buildDays -3 is below 0",
         })
        EXPECT_TRUE(log.Contains(problem)) << problem;
}

TEST_F(WorldIndexTest, ProvincesJoinTheStateHashByKeyWithTheirValuesAndViews)
{
    WorldIndex* index = WorldIndex::New({NewSmallDatabase(), nullptr, nullptr, nullptr, nullptr});
    // Only p1 has a view, so p2 gets an unbound province that can be bound later in the test.
    MakeView("p1");
    index->CreateProvinces(1);
    const auto hash = [index]
    {
        // Each call starts from a new hash, so equal results mean an equal state and not a
        // leftover sum.
        Game::StateHash state;
        index->AddToStateHash(state);
        return state.Value();
    };
    const uint64_t before = hash();
    // Hashing twice without a change must agree, or the differences below would mean nothing.
    EXPECT_EQ(before, hash());
    Game::Province* province = index->FindByKey(Text("p2"))->province;
    province->SetStability(0.5f);
    const uint64_t changed = hash();
    EXPECT_NE(before, changed);
    // The view is bound from the province's side only. That is enough, since the index adds its
    // provinces to the hash and not the views.
    province->SetView(index->GetMapModeController()->GetViews()[0]);
    EXPECT_NE(changed, hash()) << "a view binding is part of the state";
}
TEST_F(WorldIndexTest, TheSameSeedMakesTheSameProvincesAndAnotherSeedOthers)
{
    const Game::WorldDescription world = Game::WorldGenerator::TinyFixture();
    const auto hashAfterCreation = [&](int32_t seed)
    {
        // The seed is set before the world is built, so all that is drawn on the way to the hash
        // starts from the same point.
        gametestsupport::SeedEngineRandom(seed);
        WorldIndex* index = BuildGeneratedWorld(world);
        index->CreateProvinces(3);
        Game::StateHash state;
        index->AddToStateHash(state);
        return state.Value();
    };
    const uint64_t first = hashAfterCreation(5);
    // Each call builds its own index and database, so the equal hash comes from the seed alone and
    // not from provinces kept from the first run.
    EXPECT_EQ(first, hashAfterCreation(5));
    EXPECT_NE(first, hashAfterCreation(6)) << "the provinces' event days are drawn";
}
} // namespace worldindextests
