// A province: set-up from its definition, clamped setters, the daily event and stability steps, the
// draws by month and by weight, restoring from a saved province and its binary form.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "Game/Model/Base/BinaryStream.h"
#include "Game/Model/Definitions/BuildingDefinition.h"
#include "Game/Model/Provinces/Construction.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Model/World/WorldTestSupport.h"
#include "Game/Modules/ModuleSession.h"
#include "Game/Rules/Ranking/WorldCycleManager.h"
#include "Game/Rules/Separatism/CultureConversion.h"
#include "Game/Rules/Separatism/ProvinceSeparatism.h"
#include "Game/Rules/Separatism/SeparatismLevel.h"
#include "Game/Rules/Separatism/SeparatismManager.h"
#include "ScriptingAPI/Math/Random.h"
#include "Testing/LogCapture.h"

namespace provincetests
{
using namespace worldtestsupport;
using Game::Province;

// The fixture joins a small database, an index over it and the tier settings that provinces use
// for minimums and level factor. The tests keep the database pointer and change tuning,
// definitions or buildings after the index exists; provinces see those changes because the index
// refers to the same objects.
class ProvinceTest : public WorldEngineTest
{
protected:
    void SetUp() override
    {
        WorldEngineTest::SetUp();
        database = NewSmallDatabase();
        // Region r1 offers e1 in months 1-3, e2 in 3-5 and e9 (no such event) all year; r2 offers none.
        Game::ProvinceAttributeA* region = (*database->attributesA)[0];
        region->events = scriptrt::List<Game::RegionEventEntry*>::New();
        // Both ends of a range count, so month 3 belongs to e1 and e2 alike, which the draw test
        // needs for a real choice.
        for (const auto& [key, first, last] : {std::tuple{"e1", 1, 3}, std::tuple{"e2", 3, 5}, std::tuple{"e9", 1, 12}})
        {
            auto* entry =
                static_cast<Game::RegionEventEntry*>(scriptrt::ObjectNew(Game::RegionEventEntry::StaticClass()));
            entry->eventKey = Text(key);
            entry->firstMonth = first;
            entry->lastMonth = last;
            region->events->Add(entry);
        }
        // Only e1 and e2 get a record. The region's e9 entry therefore covers every month and
        // still yields no event.
        events = scriptrt::List<Game::DefinitionRecord*>::New();
        events->Add(NewRecord<Game::DefinitionRecord>("e1"));
        events->Add(NewRecord<Game::DefinitionRecord>("e2"));
        index = Game::WorldIndex::New({database, nullptr, events, nullptr, nullptr});
        tiers = static_cast<Game::WorldCycleManager*>(
            MakeBehaviour(Game::WorldCycleManager::StaticClass(), "Tiers").GetInstance());
        // Provinces reach the tier settings through this world when no session runs, so it must be
        // set before a test makes a province or calls a clamped setter.
        Game::SessionlessModuleWorld world;
        world.tierSettings = tiers;
        Game::SetSessionlessModuleWorld(world);
    }

    void TearDown() override
    {
        // The world is kept outside the fixture, so it is emptied here; otherwise the next test
        // would still see this test's tier settings.
        Game::SetSessionlessModuleWorld({});
        WorldEngineTest::TearDown();
    }

    // The tier settings' value minimums and level factor.
    void SetTiers(int32_t economicMinimum, int32_t secondMinimum, float levelFactor)
    {
        tiers->economicMinimum = economicMinimum;
        tiers->secondMinimum = secondMinimum;
        tiers->levelFactor = levelFactor;
    }

    // The key must be one of the database's, as the definition found is dereferenced at once. The
    // month decides which events SetUp can pick: with the default 1, only e1 for p1.
    Province* MadeProvince(const char* key, int32_t month = 1)
    {
        Province* province = Province::New();
        province->SetUp(*index->FindByKey(Text(key)), *index, month);
        return province;
    }

    // The province's binary form read whole into saved, and a province of the index restored from it.
    void ReadBack(const Game::BinaryWriter& writer, Province*& saved, Province*& restored)
    {
        // The ASSERT below leaves only this helper, not the test that called it, so callers wrap
        // the call in ASSERT_NO_FATAL_FAILURE before they use the two provinces.
        Game::BinaryReader reader(writer.Bytes());
        saved = Province::New();
        saved->ReadBinary(reader);
        ASSERT_FALSE(reader.Failed());
        EXPECT_EQ(0u, reader.Remaining());
        restored = Province::New();
        // The index is assigned directly in place of calling SetUp. CopyFrom needs it to find
        // keys, and without SetUp no definition value or random draw can pass for a restored one.
        restored->world = index;
        restored->CopyFrom(*saved);
    }

    Game::DefinitionDatabase* database = nullptr;
    scriptrt::List<Game::DefinitionRecord*>* events = nullptr;
    Game::WorldIndex* index = nullptr;
    Game::WorldCycleManager* tiers = nullptr;
};

TEST_F(ProvinceTest, SetUpScalesTheDefinitionsValuesAndFindsTheRegion)
{
    // The definition's 100 is doubled to 200 for the second value and its 100 halved to 50 for the
    // economic one.
    database->tuning->secondFactor = 2.0f;
    database->tuning->economicFactor = 0.5f;
    // Minimums of 0 keep the setters' clamping out of the scaled values.
    SetTiers(0, 0, 1.5f);
    Province* province = MadeProvince("p1");
    EXPECT_EQ(200.0f, province->GetSecondValue());
    EXPECT_EQ(50.0f, province->GetEconomicValue());
    EXPECT_EQ(7, province->GetLevel()) << "5 x 1.5 truncated";
    EXPECT_EQ(index->FindAttributeA(Text("r1")), province->GetRegion());
    EXPECT_EQ("def.p1", Utf8(province->GetName()));
    EXPECT_GE(province->GetNextEventDay(), database->tuning->eventMinimumDays) << "the first event day is drawn";

    index->FindByKey(Text("p2"))->extraDefinitionKey = Text("nowhere");
    LogCapture log;
    EXPECT_EQ(index->FindAttributeA(Text("r1")), MadeProvince("p2")->GetRegion());
    EXPECT_TRUE(log.Contains("province \"p2\": its region key names no region; the first region stands in"));
}

TEST_F(ProvinceTest, SettersClampTheirValues)
{
    // Different minimums, 3 for the economic and 5 for the second value, show that each setter
    // uses its own.
    SetTiers(3, 5, 1.0f);
    Province* province = Province::New();
    // Each case pairs a setter with its getter as member pointers, so one loop can run all three
    // properties over the same province.
    struct Case
    {
        void (Province::*set)(float);
        float (Province::*get)() const;
        float value;
        float stored;
    };
    // Comparisons with NaN are false, so a clamp written carelessly could let it through. Here it
    // must come out as the minimum, 3.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The economic value has a ceiling of 1000000 besides its minimum, and stability is held
    // within -1 and 1. Values inside the range, such as 12.5 and 0.4, are stored unchanged.
    const Case cases[] = {
        {&Province::SetEconomicValue, &Province::GetEconomicValue, 2000000.0f, 1000000.0f},
        {&Province::SetEconomicValue, &Province::GetEconomicValue, 1.0f, 3.0f},
        {&Province::SetEconomicValue, &Province::GetEconomicValue, nan, 3.0f},
        {&Province::SetSecondValue, &Province::GetSecondValue, 4.0f, 5.0f},
        {&Province::SetSecondValue, &Province::GetSecondValue, 12.5f, 12.5f},
        {&Province::SetStability, &Province::GetStability, -3.0f, -1.0f},
        {&Province::SetStability, &Province::GetStability, 0.4f, 0.4f},
        {&Province::SetStability, &Province::GetStability, 7.0f, 1.0f},
    };
    for (const Case& test : cases)
    {
        (province->*test.set)(test.value);
        EXPECT_EQ(test.stored, (province->*test.get)()) << test.value;
    }
    // Level and attraction have a floor of 0.
    province->SetLevel(-4);
    EXPECT_EQ(0, province->GetLevel());
    province->SetAttraction(-1);
    EXPECT_EQ(0, province->GetAttraction());
    province->SetAttraction(12);
    EXPECT_EQ(12, province->GetAttraction());
}

TEST_F(ProvinceTest, StabilityDriftsTowardItsTargetByAtMostOneStep)
{
    struct Case
    {
        float start;
        float target;
        float step;
        float after;
    };
    // A step that would overshoot stops at the target: 0.25 with step 0.1 gives 0.3, with step
    // 0.02 only 0.27. The result is also not below 0: -3 is stored as -1, one step makes -0.9 and
    // 0 is kept; likewise 0.1 - 0.5 = -0.4 becomes 0.
    const Case cases[] = {
        {0.25f, 0.3f, 0.1f, 0.3f}, {0.25f, 0.3f, 0.02f, 0.27f}, {0.5f, 0.3f, 0.05f, 0.45f},
        {-3.0f, 0.3f, 0.1f, 0.0f}, {0.3f, 0.3f, 0.1f, 0.3f},    {0.1f, -0.8f, 0.5f, 0.0f},
    };
    Province* province = MadeProvince("p1");
    // An owner is needed, since the daily step leaves a province without one unchanged.
    province->SetOwner(MakeNation());
    for (const Case& test : cases)
    {
        database->tuning->stabilityStep = test.step;
        province->SetStability(test.start);
        // With the other terms at zero the target equals termC, which the check below confirms
        // before the step is tried.
        province->termC = test.target;
        EXPECT_FLOAT_EQ(test.target, province->GetStabilityTarget());
        province->DailyStabilityStep(4);
        EXPECT_NEAR(test.after, province->GetStability(), 1e-6f) << test.start << " toward " << test.target;
    }

    // Only on the period's days, and only with an owner.
    database->tuning->stabilityPeriod = 3;
    province->termC = 0.5f;
    province->SetStability(0.0f);
    // With a period of 3, day 4 leaves a remainder of 1 and nothing happens; day 6 is due and
    // moves the stability toward 0.5.
    province->DailyStabilityStep(4);
    EXPECT_EQ(0.0f, province->GetStability());
    province->DailyStabilityStep(6);
    EXPECT_GT(province->GetStability(), 0.0f);
    province->SetOwner(nullptr);
    province->SetStability(0.0f);
    // Day 6 is due, so only the missing owner can keep the value at 0.
    province->DailyStabilityStep(6);
    EXPECT_EQ(0.0f, province->GetStability());
}

// An owner's stability day serves that owner's provinces; a province of another owner (or of none)
// in the same walk steps as its own owner's day has it.
TEST_F(ProvinceTest, AnOwnersStabilityDayServesOnlyItsOwnProvinces)
{
    Game::Nation* first = MakeNation();
    Game::Nation* second = MakeNation();
    database->tuning->stabilityStep = 0.1f;
    // The day's result is worked out once for an owner and then passed to the step of each
    // province, in place of the bare day number.
    Game::ProvinceStabilityDay today = Province::BeginStabilityDay(*first, *index, 4);
    ASSERT_TRUE(today.due);
    today.due = false; // as the first owner's day would be off its period
    const struct
    {
        const char* name;
        Game::Nation* owner;
        float after;
    } cases[] = {{"the day's owner", first, 0.0f}, {"another owner", second, 0.1f}, {"no owner", nullptr, 0.0f}};
    // The first owner's province follows the passed day, which is switched off, and stays at 0.
    // The second owner's ignores it, has day 4 judged for its own owner and gains one step of 0.1.
    // Without an owner nothing moves.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Province* province = MadeProvince("p1");
        province->SetOwner(c.owner);
        // The target lies five steps away, so a province stepped twice by mistake would show 0.2
        // and not be hidden by reaching its target.
        province->termC = 0.5f;
        province->SetStability(0.0f);
        province->DailyStabilityStep(today);
        EXPECT_NEAR(c.after, province->GetStability(), 1e-6f);
    }
}

// The separatism record adds its level's modifier, and the manager's conversion modifier while the
// conversion runs; the target stays within [-1, 1].
TEST_F(ProvinceTest, TheStabilityTargetCountsTheSeparatismRecordsTerms)
{
    Province* province = MadeProvince("p1");
    // The province's own part of the target is 0.25, and the sums below build on it: 0.25 - 0.5 =
    // -0.25, and with the conversion running -0.25 + 0.1 = -0.15.
    province->termC = 0.25f;
    auto* manager = static_cast<Game::SeparatismManager*>(
        MakeBehaviour(Game::SeparatismManager::StaticClass(), "Separatism").GetInstance());
    Game::SeparatismLevel* level = Game::SeparatismLevel::New();
    level->provinceModifier = -0.5f;
    level->daysToNextLevel = 12;
    // Creating the record also attaches it to the province, takes the 12 days from the level and
    // brings a conversion that has not started.
    Game::ProvinceSeparatism* record = Game::ProvinceSeparatism::New(province, level, manager);
    EXPECT_EQ(record, province->GetSeparatism());
    EXPECT_EQ(12, record->daysLeft);
    EXPECT_TRUE(record->GetConversion()->IsNotStarted());
    EXPECT_FLOAT_EQ(-0.25f, province->GetStabilityTarget());
    record->GetConversion()->state = Game::CultureConversion::kRunning;
    EXPECT_FLOAT_EQ(-0.15f, province->GetStabilityTarget()) << "the conversion modifier of 0.1";
    record->GetConversion()->state = Game::CultureConversion::kDone;
    level->provinceModifier = -3.0f;
    // 0.25 - 3 = -2.75 is cut to the lower bound.
    EXPECT_FLOAT_EQ(-1.0f, province->GetStabilityTarget());
    // The record stays attached with its level gone; the target then falls back to termC alone.
    record->level = nullptr;
    EXPECT_FLOAT_EQ(0.25f, province->GetStabilityTarget()) << "no level, no term";
}

TEST(Province, StabilityPeriodsFollowTheClocksEveryNthDayRule)
{
    // A period of 0 cannot divide, so it matches day 0 and not day 5. A period of -1 matches day
    // 17, as 17 divides by it without remainder; 31 by 15 leaves 1.
    EXPECT_TRUE(Game::GameClock::IsEveryNth(0, 0));
    EXPECT_FALSE(Game::GameClock::IsEveryNth(5, 0));
    EXPECT_TRUE(Game::GameClock::IsEveryNth(17, -1));
    EXPECT_TRUE(Game::GameClock::IsEveryNth(30, 15));
    EXPECT_FALSE(Game::GameClock::IsEveryNth(31, 15));
}

TEST_F(ProvinceTest, TheEventDayGrowsByTheDayAndTheDraw)
{
    // The upper bound of an integer draw is exclusive, so the range from 20 to 21 has 20 as its
    // one possible result and the sums below are exact.
    database->tuning->eventMinimumDays = 20;
    database->tuning->eventMaximumDays = 21; // the draw is 20
    Province* province = MadeProvince("p1");
    province->nextEventDay = 90;
    // Day 89 comes before the stored day 90, so the step changes nothing.
    province->DailyEventStep(89, 2);
    EXPECT_EQ(90, province->GetNextEventDay());
    // The event day need not be hit exactly: day 100 is past 90 and still counts.
    province->DailyEventStep(100, 2);
    EXPECT_EQ(210, province->GetNextEventDay()) << "90 + 100 + 20: the stored day is increased, not replaced";
    // The sum of the stored day, the current day and the draw would overflow 32 bits here, so it
    // has to stop at the largest value instead of turning negative.
    province->nextEventDay = std::numeric_limits<int32_t>::max() - 5;
    province->DailyEventStep(std::numeric_limits<int32_t>::max(), 2);
    EXPECT_EQ(std::numeric_limits<int32_t>::max(), province->GetNextEventDay()) << "saturated";
}

TEST_F(ProvinceTest, TheMonthsEventIsDrawnAmongTheEntriesCoveringTheMonth)
{
    Province* province = MadeProvince("p1");
    province->PickMonthEvent(2);
    // Of the entries covering month 2, e1 and e9, only e1 has a record; e2 begins in month 3.
    ASSERT_EQ(1u, province->GetMonthEvents().size()) << "e9 names no event";
    EXPECT_EQ(index->FindEvent(Text("e1")), province->GetPickedEvent());

    // Month 3: e1 and e2; the same seed draws the same one.
    std::vector<Game::DefinitionRecord*> picks;
    for (int run = 0; run < 2; ++run)
    {
        // Seeding again before each pick puts the generator at the same point, so both runs must
        // choose alike.
        gametestsupport::SeedEngineRandom(11);
        province->PickMonthEvent(3);
        ASSERT_EQ(2u, province->GetMonthEvents().size());
        picks.push_back(province->GetPickedEvent());
    }
    EXPECT_EQ(picks[0], picks[1]);
    // Repeats the draw by hand: one integer from 0 up to but not including the number of events,
    // used as a position in the month's list. Another kind of draw, or an additional one before
    // it, would make this fail.
    gametestsupport::SeedEngineRandom(11);
    const int32_t expected = VantoEngine::Random::Range(0, 2);
    EXPECT_EQ(province->GetMonthEvents()[static_cast<size_t>(expected)], picks[0]);

    // No entry covers month 8: no event, and nothing is drawn.
    gametestsupport::SeedEngineRandom(11);
    province->PickMonthEvent(8);
    EXPECT_EQ(nullptr, province->GetPickedEvent());
    EXPECT_TRUE(province->GetMonthEvents().empty());
    // If the pick for month 8 had taken a value, the next one would differ from the first value
    // after seeding, which is read below for comparison.
    const float next = VantoEngine::Random::get_value();
    gametestsupport::SeedEngineRandom(11);
    EXPECT_EQ(VantoEngine::Random::get_value(), next);
}

TEST_F(ProvinceTest, TheWeightedDrawPicksTheShareWhoseRunningSumPassesTheDraw)
{
    // The walk follows the list's order, so the running sum is 0.75 after g2 and 1 after g1. A
    // draw of 0.6 picks g2, one of 0.8 picks g1.
    Game::ProvinceInfo* info = index->FindByKey(Text("p2")); // g2 0.75, g1 0.25
    Province* province = MadeProvince("p2");
    for (int32_t seed : {1, 2, 3, 4, 5, 6, 7, 8})
    {
        gametestsupport::SeedEngineRandom(seed);
        // The value is looked at in advance; seeding again then lets the province draw the very
        // same one.
        const float x = VantoEngine::Random::get_value();
        gametestsupport::SeedEngineRandom(seed);
        province->PickWeightedRecord();
        EXPECT_EQ(index->FindAttributeB(Text(x < 0.75f ? "g2" : "g1")), province->GetDrawnRecord()) << x;
    }
    // A draw past the sum of the weights leaves the record as it is.
    (*info->shares)[0]->weight = 0.0f;
    (*info->shares)[1]->weight = 0.0f;
    // With both weights at 0 the running sum stays 0 and no draw is below it. The weights were
    // changed after the province was made, so the draw reads them from the definition each time.
    Game::DefinitionRecord* before = province->GetDrawnRecord();
    province->PickWeightedRecord();
    EXPECT_EQ(before, province->GetDrawnRecord());
    // A single share is drawn whatever the draw.
    EXPECT_EQ(index->FindAttributeB(Text("g1")), MadeProvince("p1")->GetDrawnRecord());
}

TEST_F(ProvinceTest, CopyFromFindsRecordsByKeyKeepsFieldsWhoseKeysFailAndDropsUnknownEvents)
{
    // Month 2 leaves e1 as the only possible pick, so there is a picked event for the failing key
    // to keep.
    Province* live = MadeProvince("p1", 2);
    Game::DefinitionRecord* picked = live->GetPickedEvent();
    Game::ProvinceAttributeA* region = live->GetRegion();

    // Filled by hand as a read province would be: records are present as keys only, and finding
    // them is the work of CopyFrom on the live side.
    Province* saved = Province::New();
    // The live province was made from p1, so this also moves it to another definition.
    saved->infoKey = Text("p2");
    saved->name = Text("Saved");
    saved->economicValue = 321.0f;
    saved->stability = 0.6f;
    saved->nextEventDay = 77;
    // This value goes back into the definition p2 and not into a field of the province, so
    // everything that shares the definition sees it.
    saved->infoWeight = 9;
    saved->pickedEventKey = Text("gone"); // fails: picked event kept
    saved->regionKey = Text("r2");        // found
    saved->drawnRecordKey = Text("g2");   // found
    // Applying the culture also changes the definition's civilisation, to "north", as checked
    // below.
    saved->cultureKey = Text("c1");
    for (const char* key : {"e2", "gone", "e1"})
        saved->savedEventKeys.push_back(Text(key));
    live->modifier = 0.25f;
    live->CopyFrom(*saved);

    EXPECT_EQ("Saved", Utf8(live->GetName()));
    EXPECT_EQ(321.0f, live->GetEconomicValue());
    EXPECT_EQ(0.6f, live->GetStability());
    EXPECT_EQ(77, live->GetNextEventDay());
    EXPECT_EQ(0.25f, live->modifier) << "not restored";
    EXPECT_EQ(picked, live->GetPickedEvent());
    EXPECT_NE(region, live->GetRegion());
    EXPECT_EQ(index->FindAttributeA(Text("r2")), live->GetRegion());
    EXPECT_EQ(index->FindAttributeB(Text("g2")), live->GetDrawnRecord());
    // The order of the saved keys is kept, e2 before e1, and the unknown one between them closes
    // up without leaving a null.
    EXPECT_EQ((std::vector<Game::DefinitionRecord*>{index->FindEvent(Text("e2")), index->FindEvent(Text("e1"))}),
              std::vector<Game::DefinitionRecord*>(live->GetMonthEvents().begin(), live->GetMonthEvents().end()));
    Game::ProvinceInfo* info = index->FindByKey(Text("p2"));
    EXPECT_EQ(info, live->GetInfo());
    EXPECT_EQ(9, info->weight);
    EXPECT_EQ(index->FindByName(Text("c1")), info->GetCulture()) << "the culture is applied again";
    EXPECT_EQ(index->FindCivilisation(Text("north")), info->GetCivilisation());

    // An unknown definition key leaves the definition as it was, which by now is p2 from the first
    // copy and not p1.
    saved->infoKey = Text("unknown");
    live->CopyFrom(*saved);
    EXPECT_EQ(info, live->GetInfo());
}

TEST_F(ProvinceTest, TheBinaryFormRestoresTheProvince)
{
    Province* live = MadeProvince("p2", 4);
    live->SetEconomicValue(432.5f);
    live->SetStability(-0.25f);
    live->termA = 0.125f;
    live->SetAttraction(6);
    // The buildings are added after the index was built and are still found, because the lookup
    // goes through the database at the time of use.
    database->buildings = Game::DefinitionDatabase::RecordList<Game::BuildingDefinition>::New();
    auto* mill = NewRecord<Game::BuildingDefinition>("mill");
    mill->buildDays = 4;
    auto* dock = NewRecord<Game::BuildingDefinition>("dock");
    database->buildings->Add(mill);
    database->buildings->Add(dock);
    Game::Construction* running = Game::Construction::New(*mill, live);
    // Only the days left are changed here, not the progress. The restored 0.25 must therefore be
    // worked out from the days left and the definition's 4 build days.
    running->daysLeft = 3;
    live->AddConstruction(running);
    live->AddBuilding(dock->key);
    Game::BinaryWriter writer;
    live->WriteBinary(writer);

    Province* saved = nullptr;
    Province* restored = nullptr;
    ASSERT_NO_FATAL_FAILURE(ReadBack(writer, saved, restored));
    EXPECT_EQ(live->GetInfo(), restored->GetInfo());
    EXPECT_EQ(432.5f, restored->GetEconomicValue());
    EXPECT_EQ(-0.25f, restored->GetStability());
    EXPECT_EQ(0.125f, restored->termA);
    EXPECT_EQ(6, restored->GetAttraction());
    EXPECT_EQ(live->GetNextEventDay(), restored->GetNextEventDay());
    EXPECT_EQ(live->GetPickedEvent(), restored->GetPickedEvent());
    EXPECT_EQ(live->GetDrawnRecord(), restored->GetDrawnRecord());
    EXPECT_EQ(live->GetRegion(), restored->GetRegion());
    EXPECT_EQ(live->GetMonthEvents().size(), restored->GetMonthEvents().size());
    ASSERT_EQ(1u, restored->GetConstructions().size());
    // The construction has to be a new one that points to the restored province; one still tied to
    // the live or the saved province would act on the wrong object.
    const Game::Construction* construction = restored->GetConstructions()[0];
    EXPECT_EQ("mill", Utf8(construction->definition->key));
    EXPECT_EQ(3, construction->daysLeft);
    EXPECT_FLOAT_EQ(0.25f, construction->progress) << "1 - 3 / 4";
    EXPECT_EQ(restored, construction->province);
    EXPECT_TRUE(restored->HasBuilding(Text("dock")));
    EXPECT_EQ(1u, restored->GetBuildings().size());

    // Writing the restored province again covers the fields not checked one by one: a value lost
    // or changed on the way would alter the bytes.
    Game::BinaryWriter again;
    restored->WriteBinary(again);
    EXPECT_EQ(std::vector<uint8_t>(writer.Bytes().begin(), writer.Bytes().end()),
              std::vector<uint8_t>(again.Bytes().begin(), again.Bytes().end()));

    // Keys the catalogue no longer knows are dropped; a building of no days restores as done.
    (*database->buildings)[1] = nullptr;
    // With 0 build days the share done, 1 - days left / build days, would divide by zero, so the
    // progress is taken as 1 even though 3 days are left.
    mill->buildDays = 0;
    // The same saved province is copied a second time onto a province that already has its lists.
    // One construction afterwards means that lists are replaced, not added to; the dock is gone
    // because its catalogue entry is now null.
    restored->CopyFrom(*saved);
    ASSERT_EQ(1u, restored->GetConstructions().size());
    EXPECT_EQ(1.0f, restored->GetConstructions()[0]->progress);
    EXPECT_TRUE(restored->GetBuildings().empty());

    // Cut short at every length, the read fails.
    for (size_t length = 0; length < writer.Bytes().size(); ++length)
    {
        // Every proper prefix is tried, from no bytes up to one byte less than the full form. All
        // must fail, so no field at the end may be treated as optional.
        Game::BinaryReader cut(writer.Bytes().first(length));
        Province::New()->ReadBinary(cut);
        EXPECT_TRUE(cut.Failed()) << length;
    }
}

TEST_F(ProvinceTest, BuildingsAndConstructionsAreSavedAndThoseTheCatalogueNoLongerListsAreDropped)
{
    auto* mill = worldtestsupport::NewRecord<Game::BuildingDefinition>("mill");
    mill->buildDays = 4;
    auto* dock = worldtestsupport::NewRecord<Game::BuildingDefinition>("dock");
    // This record is left out of the catalogue. The live province can still hold and save it, both
    // as a building and as a construction; it is lost only on restoring.
    auto* gone = worldtestsupport::NewRecord<Game::BuildingDefinition>("gone");
    database->buildings = scriptrt::List<Game::BuildingDefinition*>::New();
    database->buildings->Add(mill);
    database->buildings->Add(dock);
    Province* live = MadeProvince("p2", 4);
    live->AddBuilding(Text("dock"));
    live->AddBuilding(Text("gone"));
    Game::Construction* running = Game::Construction::New(*mill, live);
    // One tick takes the days left from 4 to 3.
    running->Tick();
    live->AddConstruction(running);
    live->AddConstruction(Game::Construction::New(*gone, live));
    Game::BinaryWriter writer;
    live->WriteBinary(writer);

    Province* saved = nullptr;
    Province* restored = nullptr;
    ASSERT_NO_FATAL_FAILURE(ReadBack(writer, saved, restored));
    ASSERT_EQ(1u, restored->GetConstructions().size());
    const Game::Construction* copy = restored->GetConstructions()[0];
    EXPECT_EQ(restored, copy->province);
    EXPECT_EQ(3, copy->daysLeft);
    EXPECT_FLOAT_EQ(running->progress, copy->progress);
    EXPECT_TRUE(restored->HasBuilding(Text("dock")));
    EXPECT_FALSE(restored->HasBuilding(Text("gone")));

    // What the catalogue still lists saves as it was read.
    Game::BinaryWriter kept;
    // The comparison starts from the restored province and not from the live one, since the live
    // form still contains "gone" and could not come out the same again.
    restored->WriteBinary(kept);
    Province* second = Province::New();
    Game::BinaryReader keptReader(kept.Bytes());
    second->ReadBinary(keptReader);
    second->world = index;
    Province* again = Province::New();
    again->world = index;
    again->CopyFrom(*second);
    Game::BinaryWriter twice;
    again->WriteBinary(twice);
    EXPECT_EQ(std::vector<uint8_t>(kept.Bytes().begin(), kept.Bytes().end()),
              std::vector<uint8_t>(twice.Bytes().begin(), twice.Bytes().end()));
}

TEST_F(ProvinceTest, ABinaryFormWithANonFiniteValueOrAnEndlessCountIsRefused)
{
    // The form is written by hand in the order the reader expects: two texts, seven floats, four
    // integers, four texts, then counts. A change in the order of the binary form has to be
    // repeated here, or the bad value lands in another field.
    Game::BinaryWriter writer;
    writer.WriteText(Text("p1"));
    writer.WriteText(Text("name"));
    // The bits of a NaN, which the writer itself never writes.
    writer.WriteInt32(0x7FC00000);
    // Six more floats complete the seven, the NaN being the first.
    for (int i = 0; i < 6; ++i)
        writer.WriteFloat(1.0f);
    for (int i = 0; i < 4; ++i)
        writer.WriteInt32(0);
    for (int i = 0; i < 4; ++i)
        writer.WriteText(nullptr);
    // The second form below has its huge count in the place of the first of these zeros.
    writer.WriteInt32(0);
    writer.WriteInt32(0);
    writer.WriteInt32(0);
    Game::BinaryReader reader(writer.Bytes());
    Province* saved = Province::New();
    saved->ReadBinary(reader);
    EXPECT_TRUE(reader.Failed());
    // The refused read leaves the default of 0 in place, neither NaN nor the 1 written for the
    // other floats.
    EXPECT_EQ(0.0f, saved->secondValue);

    Game::BinaryWriter endless;
    endless.WriteText(Text("p1"));
    endless.WriteText(Text("name"));
    // All seven floats are finite this time, so that the read gets as far as the count.
    for (int i = 0; i < 7; ++i)
        endless.WriteFloat(1.0f);
    for (int i = 0; i < 4; ++i)
        endless.WriteInt32(0);
    for (int i = 0; i < 4; ++i)
        endless.WriteText(nullptr);
    // Two billion entries are announced and no byte follows. The reader has to run into its
    // failure early, without looping through the count or reserving memory for it.
    endless.WriteInt32(2000000000);
    Game::BinaryReader endlessReader(endless.Bytes());
    Province::New()->ReadBinary(endlessReader);
    EXPECT_TRUE(endlessReader.Failed());
}

TEST_F(ProvinceTest, ABinaryFormWhoseTextIsLongerThanItsBytesIsRefused)
{
    struct Case
    {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // A length is stored seven bits to a byte, the high bit saying that another byte follows. So
    // 0x05 announces five bytes where one is left, and 65536 bytes of 0x80 never reach a last one.
    // The third case would overflow a sum of position and length that is not checked.
    const Case cases[] = {
        {"empty", {}},
        {"a length beyond the bytes", {0x05, 'p'}},
        {"a length near 2^63", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 'p'}},
        {"a length that never ends", std::vector<uint8_t>(1 << 16, 0x80)},
    };
    for (const Case& test : cases)
    {
        // The reader works on the case's own bytes, which the array keeps alive for the whole
        // loop.
        Game::BinaryReader reader{std::span<const uint8_t>(test.bytes)};
        Province* saved = Province::New();
        saved->ReadBinary(reader);
        EXPECT_TRUE(reader.Failed()) << test.what;
        // The definition's key is the first text of the form, so it must stay empty and not take
        // over the single "p" that is present.
        EXPECT_EQ("", Utf8(saved->GetInfoKey())) << test.what;
    }
}

TEST_F(ProvinceTest, DisplayTexts)
{
    Province* province = Province::New();
    province->SetStability(0.256f);
    province->SetSecondValue(1234.0f);
    // The share is multiplied by 100 and shown with one decimal.
    EXPECT_EQ("25.6%", Utf8(province->FormatStabilityPercent()));
    // The second value is shown in hundreds: 1234 / 100 = 12.34, cut to one decimal.
    EXPECT_EQ("12.3", Utf8(province->FormatSecondValue()));
}

// The daily change of the unhappiness: nothing before a first step, the difference between two steps,
// and (not saved) nothing again on the first step of a restored province.
TEST_F(ProvinceTest, TheUnhappinessChangeIsTheDifferenceOverTheLastDailyStep)
{
    Province* live = MadeProvince("p2", 4);
    live->SetUnhappiness(0.25f);
    EXPECT_EQ(0.0f, live->GetUnhappinessChange()) << "before any step";
    // A first step only remembers the current value; from then on each step gives the current
    // value less the remembered one, and remembers anew.
    live->DailyUnhappinessStep();
    EXPECT_EQ(0.0f, live->GetUnhappinessChange()) << "the first step has nothing to compare with";
    live->SetUnhappiness(0.75f);
    live->DailyUnhappinessStep();
    // 0.75 - 0.25 = 0.5. These values are exact in binary, so plain equality holds.
    EXPECT_EQ(0.5f, live->GetUnhappinessChange());
    live->SetUnhappiness(0.5f);
    live->DailyUnhappinessStep();
    EXPECT_EQ(-0.25f, live->GetUnhappinessChange());
    // A step without a new value compares 0.5 with itself, so the last change does not linger.
    live->DailyUnhappinessStep();
    EXPECT_EQ(0.0f, live->GetUnhappinessChange()) << "an unchanged day";

    live->SetUnhappiness(0.5f);
    live->DailyUnhappinessStep();
    Game::BinaryWriter writer;
    live->WriteBinary(writer);
    Province* saved = nullptr;
    Province* restored = nullptr;
    ASSERT_NO_FATAL_FAILURE(ReadBack(writer, saved, restored));
    // The live province remembered 0.5. Had that been saved, the step below would give 0.9 - 0.5 =
    // 0.4 and not 0.
    restored->SetUnhappiness(0.9f);
    restored->DailyUnhappinessStep();
    EXPECT_EQ(0.0f, restored->GetUnhappinessChange()) << "the first day after a load";
    restored->SetUnhappiness(1.0f);
    restored->DailyUnhappinessStep();
    // 1.0 - 0.9, with a tolerance because 0.9 has no exact binary form.
    EXPECT_NEAR(0.1f, restored->GetUnhappinessChange(), 1e-6f);
}

// A load into the running session copies the saved province onto the live one: the live one's day of
// unhappiness is forgotten, so the first day after the load gives 0, not the jump across the load.
TEST_F(ProvinceTest, ALoadOntoALiveProvinceForgetsItsUnhappinessDay)
{
    Province* live = MadeProvince("p2", 4);
    live->SetUnhappiness(0.2f);
    live->DailyUnhappinessStep();
    live->SetUnhappiness(0.6f);
    live->DailyUnhappinessStep();
    // Makes sure there is a change of 0.6 - 0.2 = 0.4 to forget; without it the zeros below would
    // prove nothing.
    ASSERT_NEAR(0.4f, live->GetUnhappinessChange(), 1e-6f);
    Game::BinaryWriter writer;
    live->WriteBinary(writer);
    Province* saved = nullptr;
    Province* restored = nullptr;
    ASSERT_NO_FATAL_FAILURE(ReadBack(writer, saved, restored));

    // Unlike the restored province of the test before, this one already has a remembered day, so
    // CopyFrom has to clear both that day and the change worked out from it.
    live->CopyFrom(*saved);
    EXPECT_EQ(0.0f, live->GetUnhappinessChange()) << "until the first day after the load";
    live->SetUnhappiness(0.9f);
    live->DailyUnhappinessStep();
    // With the day of 0.6 still remembered, this would be 0.9 - 0.6 = 0.3.
    EXPECT_EQ(0.0f, live->GetUnhappinessChange()) << "the first day after the load";
    live->SetUnhappiness(1.0f);
    live->DailyUnhappinessStep();
    // The day after, the difference is counted again from the 0.9 remembered since the load.
    EXPECT_NEAR(0.1f, live->GetUnhappinessChange(), 1e-6f);
}
} // namespace provincetests
