// Scenario events: definitions and their stages, the manager's starting paths and its day, running
// events that apply and undo exactly, the random pools, the before-elections tables and the saved state.

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "Game/Diplomacy/Events/EventChainRegistry.h"
#include "Game/Diplomacy/Events/RunningEvent.h"
#include "Game/Diplomacy/Events/ScenarioEventDefinition.h"
#include "Game/Diplomacy/Events/ScenarioEventDriver.h"
#include "Game/Diplomacy/Events/ScenarioEventManager.h"
#include "Game/Diplomacy/Events/ScenarioEventSaveState.h"
#include "Game/Diplomacy/Events/ScenarioEventTable.h"
#include "Game/Model/Base/BinaryStream.h"
#include "Game/Model/Base/StateHash.h"
#include "Game/Model/Nations/NationTestSupport.h"
#include "Game/Model/Session/DebugOptions.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Modules/FloatValueModule.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/Modules/ModuleKind.h"
#include "Game/Modules/ModuleSession.h"
#include "Game/Rules/Actions/NationActionDefinition.h"
#include "Game/Rules/Conditions/ModuleCondition.h"
#include "Game/Rules/Notifications/PopupScreens.h"
#include "Game/Rules/Ranking/WorldCycleManager.h"
#include "Game/Rules/Stages/NationStageTable.h"
#include "ScriptingAPI/Animation/AnimationCurve.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Math/Random.h"

namespace scenarioeventtests
{
using Game::EventStage;
using Game::GameList;
using Game::NationActionDefinition;
using Game::ScenarioEventDefinition;
using Game::ScenarioEventManager;
using gametestsupport::Utf8;
using nationtestsupport::Text;

// Both constants are passed to GetModuleOfKind, so every nation of the test world must have
// modules of these kinds. The integer one starts at 0, which lets the tests read an applied amount
// straight from its value.
constexpr int32_t kEventIntKind = 7;   // an integer value module on every nation
constexpr int32_t kEventFloatKind = 5; // a float value module on every nation

// The condition overrides are given as free functions with no fixture to write to, so
// CountingFalse counts its calls here. SetUp clears the counter for each test.
int32_t s_OverrideCalls = 0;
bool CountingFalse(ScenarioEventDefinition*, Game::Nation*)
{
    ++s_OverrideCalls;
    return false;
}
bool AlwaysTrue(ScenarioEventDefinition*, Game::Nation*)
{
    return true;
}
bool AlwaysFalse(ScenarioEventDefinition*, Game::Nation*)
{
    return false;
}

class ScenarioEventTest : public nationtestsupport::NationWorldTest
{
protected:
    // Builds the world from the bottom up: map, nations, their provinces, the player, the clock,
    // the driver and last the manager, because MakeManager hands over the driver, the nation
    // registry and nation a, which must all exist by then.
    void SetUp() override
    {
        NationWorldTest::SetUp();
        s_OverrideCalls = 0;
        BuildMap({{"p1", 0.0f}, {"p2", 1.0f}, {"p3", 2.0f}});
        MakeNations({{"a", {"p1"}, ""}, {"b", {"p2"}, ""}, {"c", {"p3"}, ""}});
        for (Game::Nation* nation : registry->GetNations())
            nation->RebuildProvincesFromMap();
        a = NationOf("a");
        b = NationOf("b");
        c = NationOf("c");
        // The nation's own player flag is separate from the player the manager is bound to in
        // MakeManager; both name a, so the code under test gets the same answer whichever it asks.
        a->SetIsPlayer(true);
        clock = MakeClock();
        driver = static_cast<Game::ScenarioEventDriver*>(
            MakeBehaviour(Game::ScenarioEventDriver::StaticClass(), "Driver").GetInstance());
        manager = MakeManager();
    }

    // Random starts off unless a test turns them on.
    ScenarioEventManager* MakeManager()
    {
        // Can be called again within a test for a fresh manager on the same world and driver. With
        // both chances at 0 a processed day starts only what the test itself queued, so counts of
        // starts and running events are exact.
        auto* made = static_cast<ScenarioEventManager*>(
            MakeBehaviour(ScenarioEventManager::StaticClass(), "Events").GetInstance());
        made->scenarioDriver = driver;
        made->BindWorld(registry, a);
        made->poolChance = 0;
        made->poolCChance = 0;
        return made;
    }

    void SetDay(int32_t day)
    {
        // Takes a snapshot of the clock, changes its day and applies it again, so the other clock
        // values stay as they were. The day can jump in either direction, and the days in between
        // are not processed.
        Game::ClockSaveRecord record = clock->CreateSaveRecord();
        record.day = day;
        clock->ApplySaveRecord(&record);
    }

    // The manager's day `day`.
    void RunDay(int32_t day)
    {
        // ProcessDay takes no day, so the clock has to be set first. Days left out between two
        // calls are never processed, which the tests of late records use on purpose.
        SetDay(day);
        manager->ProcessDay();
    }

    static NationActionDefinition* AddAction(int32_t amount)
    {
        // The action adds its amount to the integer module when the stage takes effect. The
        // reversed tracking is what lets the end day take the same amount out again; the tests of
        // running events depend on it.
        NationActionDefinition* action = NationActionDefinition::New();
        action->kind = kEventIntKind;
        action->operation = Game::kModifierAdd;
        action->amount = static_cast<float>(amount);
        action->tracking = NationActionDefinition::kTrackingReversed;
        action->key = Text("Value");
        return action;
    }

    // A definition with one stage per amount (each stage adds its amount to module 7), delays in days.
    static ScenarioEventDefinition* Event(const char* key, std::vector<int32_t> amounts = {3}, int32_t delay = 1,
                                          int32_t duration = 2)
    {
        // Without a condition, override or target mode of its own, the definition made here can
        // start for the player at once. Tests then change single fields before they register or
        // start it.
        ScenarioEventDefinition* definition = ScenarioEventDefinition::New();
        definition->eventKey = Text(key);
        // Cleared so that Initialize files the definition in pool A; tests that need pool B set
        // the flag again before they register it.
        definition->poolBMember = false;
        for (int32_t amount : amounts)
        {
            EventStage* stage = EventStage::New();
            // The first value is the number of days from the answer to the effect, the second the
            // number from the effect to the end. With 2 and 3, an event resolved on day 11 takes
            // effect on day 13 and ends on day 16.
            stage->stageValue1 = delay;
            stage->stageValue2 = duration;
            stage->actions->Add(AddAction(amount));
            definition->AddStage(stage);
        }
        return definition;
    }

    void Register(std::initializer_list<ScenarioEventDefinition*> definitions)
    {
        // Initialize files the definitions by key and sorts them into the pools, so flags that
        // choose a pool must be set before this call. Tests that need a certain countdown set
        // nextDay after it.
        for (ScenarioEventDefinition* definition : definitions)
            manager->ownEvents->Add(definition);
        manager->Initialize();
    }

    static int32_t Value(Game::Nation* nation)
    {
        return Game::IntValueModule::Of(nation->GetModuleOfKind(kEventIntKind))->GetValue();
    }

    static Game::ModuleCondition* FloatIs(float threshold, int32_t connector)
    {
        // Compares the float module's value with the threshold: at value 5 a threshold of 5 holds
        // and one of 6 does not. The connector says how this record is joined to the one after it,
        // 0 for and, 1 for or.
        Game::ModuleCondition* condition = Game::ModuleCondition::New();
        condition->moduleKind = kEventFloatKind;
        condition->memberName = Text("Value");
        condition->comparison = 0;
        condition->threshold = threshold;
        condition->connector = connector;
        return condition;
    }

    std::vector<uint8_t> SaveBytes() const
    {
        // The bytes are copied out because the writer that holds them ends with this call.
        Game::BinaryWriter writer;
        manager->WriteSaveState(writer);
        const auto bytes = writer.Bytes();
        return std::vector<uint8_t>(bytes.begin(), bytes.end());
    }

    Game::Nation* a = nullptr;
    Game::Nation* b = nullptr;
    Game::Nation* c = nullptr;
    Game::GameClock* clock = nullptr;
    ScenarioEventManager* manager = nullptr;
    Game::ScenarioEventDriver* driver = nullptr;
};

// ---- Definitions and stages ----

TEST_F(ScenarioEventTest, ConditionsJoinInListOrderWithTheEarlierRecordsMode)
{
    // With the value at 5 the first condition holds and the second, which wants 6, fails. Only the
    // first record's connector changes between the cases; the second record keeps 0, so a check
    // that read the later record's connector would give false both times and fail the second case.
    Game::FloatValueModule::Of(a->GetModuleOfKind(kEventFloatKind))->SetValue(5.0f);
    struct Case
    {
        const char* name;
        int32_t firstConnector;
        bool expected;
    };
    for (const Case& test : {Case{"true (and), false", 0, false}, Case{"true (or), false", 1, true}})
    {
        SCOPED_TRACE(test.name);
        ScenarioEventDefinition* definition = Event("e");
        definition->conditions->Add(FloatIs(5.0f, test.firstConnector));
        definition->conditions->Add(FloatIs(6.0f, 0));
        EXPECT_EQ(test.expected, definition->CheckConditions(a));
    }
    EXPECT_TRUE(Event("none")->CheckConditions(a)) << "no conditions and no override";
    // This definition has no conditions either, so without the override it would pass as the one
    // above does.
    ScenarioEventDefinition* overridden = ScenarioEventDefinition::New(&AlwaysFalse);
    EXPECT_FALSE(overridden->CheckConditions(a));
}

TEST_F(ScenarioEventTest, ScheduleNextCountsANegativeCountdownAsZero)
{
    // The first call counts from 0 and gives 0 + 30, not -5 + 30 = 25. The second adds to what is
    // left, 30 + 30 = 60, so the interval is added to the countdown and does not replace it.
    ScenarioEventDefinition* definition = Event("e");
    definition->nextDay = -5;
    definition->intervalDays = 30;
    definition->ScheduleNext();
    EXPECT_EQ(30, definition->nextDay);
    definition->ScheduleNext();
    EXPECT_EQ(60, definition->nextDay);
}

TEST_F(ScenarioEventTest, APreviewRunChangesNothingAndCountsEveryAction)
{
    // The stage gets two actions, 4 and 5. The preview writes one label per action, made of the
    // event key, the stage index and the action index, and leaves the module at 0. The same call
    // with the preview flag off adds both amounts, 4 + 5 = 9.
    ScenarioEventDefinition* definition = Event("e", {4});
    definition->GetStage(0)->actions->Add(AddAction(5));
    auto* labels = scriptrt::List<scriptrt::String*>::New();
    definition->RunStage(0, a, nullptr, false, 0, true, labels);
    EXPECT_EQ(0, Value(a));
    ASSERT_EQ(2, labels->Count());
    EXPECT_EQ("e.0.0", nationtestsupport::Utf8((*labels)[0]));
    EXPECT_EQ("e.0.1", nationtestsupport::Utf8((*labels)[1]));
    definition->RunStage(0, a, nullptr, false, 0, false);
    EXPECT_EQ(9, Value(a));
}

TEST_F(ScenarioEventTest, AStageIndexOutsideTheListDoesNothing)
{
    // Two stages make 0 and 1 the valid indices, so -1 and 2 test the places just outside either
    // end. RunStage and ApplyOption are both tried, and the state list must stay empty as well as
    // the module, since a filed state would later be undone without ever having been applied.
    ScenarioEventDefinition* definition = Event("e", {4, 6});
    for (int32_t index : {-1, 2})
    {
        definition->RunStage(index, a, nullptr, false, 0, false);
        auto* states = scriptrt::List<Game::ActionState*>::New();
        definition->ApplyOption(index, a, states, false, 0, false);
        EXPECT_EQ(0, states->Count()) << index;
    }
    EXPECT_EQ(0, Value(a));
    EXPECT_EQ(nullptr, definition->GetStage(2));
}

TEST_F(ScenarioEventTest, CloneCopiesStagesAndActionsAsSeparateObjects)
{
    // Starts work on clones while the template stays in its pool, so the copy must own its stages,
    // action lists, actions and conditions; anything shared would let one start change the next.
    // Comparing the pointers proves the separation, comparing the amounts proves that the content
    // came along.
    ScenarioEventDefinition* definition = Event("e", {4, 6});
    definition->serial = 7;
    ScenarioEventDefinition* copy = definition->Clone();
    EXPECT_EQ(7, copy->serial);
    EXPECT_TRUE(scriptrt::StringEquals(definition->eventKey, copy->eventKey));
    ASSERT_EQ(2, copy->GetStageCount());
    EXPECT_NE(definition->stages, copy->stages);
    for (int32_t i = 0; i < 2; ++i)
    {
        EXPECT_NE(definition->GetStage(i), copy->GetStage(i));
        EXPECT_NE(definition->GetStage(i)->actions, copy->GetStage(i)->actions);
        EXPECT_NE((*definition->GetStage(i)->actions)[0], (*copy->GetStage(i)->actions)[0]);
        EXPECT_EQ((*definition->GetStage(i)->actions)[0]->amount, (*copy->GetStage(i)->actions)[0]->amount);
    }
    EXPECT_NE(definition->conditions, copy->conditions);
}

TEST_F(ScenarioEventTest, AStageRecordRoundTripsAndAForgedCountFailsTheReader)
{
    EventStage* stage = EventStage::New();
    stage->firstNation = a;
    stage->secondNation = b;
    stage->stageValue1 = 3;
    stage->stageValue2 = 9;
    stage->stageTitleKey = Text("title");
    stage->actions->Add(AddAction(2));
    stage->secondActions->Add(AddAction(5));
    stage->twoSided = true;
    stage->stageValue3 = 4;
    Game::BinaryWriter writer;
    stage->WriteTo(writer);
    const auto bytes = writer.Bytes();
    // The registry is needed for reading because the record holds nation indices, which the reader
    // turns back into nations. Nothing may remain afterwards, or whatever is stored behind a stage
    // would be read from the wrong place.
    Game::BinaryReader reader(bytes);
    EventStage* read = EventStage::ReadFrom(reader, registry);
    ASSERT_NE(nullptr, read);
    EXPECT_EQ(0u, reader.Remaining());
    EXPECT_EQ(a, read->firstNation);
    EXPECT_EQ(b, read->secondNation);
    EXPECT_EQ(9, read->stageValue2);
    EXPECT_TRUE(read->twoSided);
    EXPECT_EQ(4, read->stageValue3);
    ASSERT_EQ(1, read->secondActions->Count());
    EXPECT_EQ(5.0f, (*read->secondActions)[0]->amount);

    std::vector<uint8_t> forged(bytes.begin(), bytes.end());
    // The first list's count sits after the two indices, two values, two texts, three flags and a value.
    const size_t countAt = 16 + 1 + 1 + 5 + 3 + 4;
    // The offset is 30, and the list holds one action, so the four count bytes are 1, 0, 0, 0.
    // Setting the lower two to 0xff makes the count 65535, far more actions than the bytes left
    // could hold, and the reader must refuse it instead of reading on. A new field before the
    // count would move this offset.
    forged[countAt] = 0xff;
    forged[countAt + 1] = 0xff;
    Game::BinaryReader forgedReader(forged);
    EXPECT_EQ(nullptr, EventStage::ReadFrom(forgedReader, registry));
    EXPECT_TRUE(forgedReader.Failed());

    // A stage without side nations writes them as none and reads back without them.
    EventStage* unset = EventStage::New();
    Game::BinaryWriter plain;
    unset->WriteTo(plain);
    Game::BinaryReader plainReader(plain.Bytes());
    EventStage* plainRead = EventStage::ReadFrom(plainReader, registry);
    ASSERT_NE(nullptr, plainRead);
    EXPECT_EQ(nullptr, plainRead->firstNation);
    EXPECT_EQ(nullptr, plainRead->secondNation);
}

// ---- The manager ----

TEST_F(ScenarioEventTest, AStartByKeyNowIsShownOnTheDayAndWithDelayOneOnTheNextDay)
{
    // Delay 0 goes straight into the start queue, delay 1 into the pending list. On day 6 the
    // queued start is shown and the pending one moves to the queue; on day 7 that one is shown in
    // turn.
    ScenarioEventDefinition* now = Event("now");
    ScenarioEventDefinition* later = Event("later");
    Register({now, later});
    SetDay(5);
    manager->StartEventByKey(Text("now"), 0, true);
    manager->StartEventByKey(Text("later"), 1, true);
    ASSERT_EQ(1u, manager->GetStartQueue().size());
    ASSERT_EQ(1u, manager->GetPendingStarts().size());
    EXPECT_NE(now, manager->GetStartQueue()[0]->definition) << "a clone starts, the template stays";
    RunDay(6);
    ASSERT_NE(nullptr, manager->GetCurrentEvent());
    EXPECT_TRUE(scriptrt::StringEquals(Text("now"), manager->GetCurrentEvent()->eventKey));
    // The used flag is set on the registered template although a clone was started, so later
    // lookups by key can see that the event has run.
    EXPECT_TRUE(now->used);
    EXPECT_EQ(1u, manager->GetStartQueue().size()) << "the delayed start became due and waits its turn";
    EXPECT_TRUE(manager->GetPendingStarts().empty());
    RunDay(7);
    EXPECT_TRUE(scriptrt::StringEquals(Text("later"), manager->GetCurrentEvent()->eventKey));
    EXPECT_EQ(2, manager->GetPopupCount());
    EXPECT_EQ(2, driver->processedDays);
}

TEST_F(ScenarioEventTest, SeveralDueStartsAreShownOnePerDayInQueueOrder)
{
    ScenarioEventDefinition* first = Event("first");
    ScenarioEventDefinition* second = Event("second");
    // Events resolved without a popup become running events on the day they are handled, so the
    // running list shows the order of the starts. The default stage, answered on day 1, lasts from
    // day 2 to day 4, which keeps the first event listed when the second joins it.
    first->resolveWithoutPopup = true;
    second->resolveWithoutPopup = true;
    Register({first, second});
    manager->StartEventByKey(Text("first"), -3, false);
    manager->StartEventByKey(Text("second"), 0, false);
    EXPECT_EQ(0, manager->GetStartQueue()[0]->delay) << "a negative delay queues with 0";
    RunDay(1);
    ASSERT_EQ(1u, manager->GetRunningEvents().size());
    EXPECT_TRUE(scriptrt::StringEquals(Text("first"), manager->GetRunningEvents()[0]->definition->eventKey));
    RunDay(2);
    ASSERT_EQ(2u, manager->GetRunningEvents().size());
    EXPECT_TRUE(scriptrt::StringEquals(Text("second"), manager->GetRunningEvents()[1]->definition->eventKey));
}

TEST_F(ScenarioEventTest, ASecondDefinitionWithAKnownKeyKeepsItsPoolPlaceButLookupsGiveTheFirst)
{
    // Registers two definitions under one key. The key table keeps the first, while both get their
    // place in pool A and their own id, numbered from 0 in the order of registration. An unknown
    // key gives null or false and no failure.
    ScenarioEventDefinition* first = Event("same");
    ScenarioEventDefinition* second = Event("same");
    Register({first, second});
    EXPECT_EQ(first, manager->FindDefinition(Text("same")));
    EXPECT_EQ(first, manager->LookupDefinition(Text("same")));
    ASSERT_EQ(2u, manager->GetPoolA().size());
    EXPECT_EQ(second, manager->GetPoolA()[1]);
    EXPECT_EQ(1, second->id);
    EXPECT_EQ(nullptr, manager->LookupDefinition(Text("unknown")));
    EXPECT_FALSE(manager->IsDefinitionUsed(Text("unknown")));
}

TEST_F(ScenarioEventTest, AnsweringAnEventOtherThanTheCurrentOneWithoutForceChangesNothing)
{
    ScenarioEventDefinition* shown = Event("shown");
    Register({shown});
    // A null nation name targets the player, and with delay 0 the event is the current one as soon
    // as the call returns, without a processed day.
    manager->TriggerEvent(Text("shown"), nullptr, 0, true);
    ScenarioEventDefinition* current = manager->GetCurrentEvent();
    ASSERT_NE(nullptr, current);
    // The last argument forces an answer. Without it only the event that is being shown may be
    // answered, so a call for another definition must neither start a running event nor clear the
    // current one. Other tests pass true to resolve a definition that was never shown.
    manager->ChooseOption(Event("other"), 0, a, false);
    EXPECT_TRUE(manager->GetRunningEvents().empty());
    EXPECT_EQ(current, manager->GetCurrentEvent());
    manager->ChooseOption(current, 0, a, false);
    EXPECT_EQ(1u, manager->GetRunningEvents().size());
    EXPECT_EQ(nullptr, manager->GetCurrentEvent());
}

TEST_F(ScenarioEventTest, AComputerTargetResolvesAtOnceAndThePlayersIsQueuedForThePopup)
{
    ScenarioEventDefinition* definition = Event("e");
    definition->resolveForComputer = true;
    Register({definition});
    // The same definition takes both paths. For b it is resolved inside the call and never becomes
    // the current event; for the player it has to wait for an answer, which is why the popup count
    // only rises with the second call.
    manager->TriggerEvent(Text("e"), Text("b"), 0, true);
    EXPECT_EQ(nullptr, manager->GetCurrentEvent());
    ASSERT_EQ(1u, manager->GetRunningEvents().size());
    EXPECT_EQ(b, manager->GetRunningEvents()[0]->nation);
    manager->TriggerEvent(Text("e"), Text("no such nation"), 0, true);
    ASSERT_NE(nullptr, manager->GetCurrentEvent()) << "an unknown name targets the player";
    EXPECT_EQ(a, manager->GetCurrentNation());
    EXPECT_EQ(1, manager->GetPopupCount());
    EXPECT_EQ(1u, manager->GetRunningEvents().size());
    // With the screens' popup up, the player answers it: the rule leaves it.
    Game::PopupScreens::Hooks.showMessage = [](scriptrt::String*, scriptrt::String*) {};
    manager->AnswerStalledEvent(clock->GetDay() + 1);
    // The hook is static and outlives the test, so it has to be cleared again. With it cleared
    // there is no popup to wait for, and the calls below test the rule's own limit: the day of
    // showing is too early, the day after is late enough.
    Game::PopupScreens::Hooks.showMessage = nullptr;
    EXPECT_NE(nullptr, manager->GetCurrentEvent());
    // Headless, the driver's rule answers it with stage 0 once a day has passed.
    manager->AnswerStalledEvent(clock->GetDay());
    EXPECT_NE(nullptr, manager->GetCurrentEvent());
    manager->AnswerStalledEvent(clock->GetDay() + 1);
    EXPECT_EQ(nullptr, manager->GetCurrentEvent());
    // One record is b's from the first trigger, the other comes from the answer the rule gave for
    // the player.
    EXPECT_EQ(2u, manager->GetRunningEvents().size());
}

TEST_F(ScenarioEventTest, TargetModesChooseThePlayerAComputerNationOrAny)
{
    // CanStartNow does more than answer: it stores the nation it chose in the definition. The
    // override makes the conditions hold for every nation, so the target mode alone decides.
    ScenarioEventDefinition* definition = Event("e");
    definition->conditionOverride = &AlwaysTrue;
    definition->targetMode = ScenarioEventDefinition::kTargetPlayer;
    EXPECT_TRUE(manager->CanStartNow(definition));
    EXPECT_EQ(a, definition->nation);
    definition->targetMode = ScenarioEventDefinition::kTargetComputer;
    // The choice among computer nations can differ from call to call, so one call proves little.
    // If the player could be drawn like the other two nations, twenty calls would all miss it only
    // about three times in ten thousand.
    for (int i = 0; i < 20; ++i)
    {
        EXPECT_TRUE(manager->CanStartNow(definition));
        EXPECT_NE(a, definition->nation);
    }
    // A mode that is none of the three known values refuses the start and does not fall back to
    // the player.
    definition->targetMode = 7;
    EXPECT_FALSE(manager->CanStartNow(definition));
    definition->targetMode = ScenarioEventDefinition::kTargetAny;
    definition->conditionOverride = &AlwaysFalse;
    EXPECT_FALSE(manager->CanStartNow(definition));
    // A refused check leaves no nation behind, although the calls before had stored one.
    EXPECT_EQ(nullptr, definition->nation);
}

// ---- Running events ----

TEST_F(ScenarioEventTest, ActionsTakeEffectOnTheEffectDayAndAreUndoneExactlyOnTheEndDay)
{
    // The stage waits 2 days and lasts 3. Starting from 10 rather than 0 makes it visible that the
    // amount is added to the value and does not replace it: 10 on day 12, 13 on day 13.
    ScenarioEventDefinition* definition = Event("e", {3}, 2, 3);
    definition->resolveWithoutPopup = true;
    Register({definition});
    Game::IntValueModule::Of(a->GetModuleOfKind(kEventIntKind))->SetValue(10);
    SetDay(10);
    manager->StartEventByKey(Text("e"), 0, false);
    RunDay(11); // shown and resolved: effect day 13, end day 16
    ASSERT_EQ(1u, manager->GetRunningEvents().size());
    EXPECT_EQ(13, manager->GetRunningEvents()[0]->effectDay);
    EXPECT_EQ(16, manager->GetRunningEvents()[0]->endDay);
    RunDay(12);
    EXPECT_EQ(10, Value(a));
    RunDay(13);
    EXPECT_EQ(13, Value(a));
    // The undo must subtract what was added and not write back the value from before the effect:
    // 20 - 3 = 17, where putting back the old value would give 10 and lose a change made by
    // something else in the meantime.
    Game::IntValueModule::Of(a->GetModuleOfKind(kEventIntKind))->SetValue(20); // changed meanwhile
    RunDay(15);
    EXPECT_EQ(20, Value(a));
    RunDay(16);
    EXPECT_EQ(17, Value(a)) << "exactly the 3 the stage added comes out";
    EXPECT_TRUE(manager->GetRunningEvents().empty());
}

TEST_F(ScenarioEventTest, RemovingTheFirstRecordStillHandlesTheNewFirstOneThatDay)
{
    // On day 2 the walk ends the first record and removes it, which moves the second to place 0.
    // If the walk then went on to place 1, the second would miss its effect day and the value of b
    // would still be 0.
    ScenarioEventDefinition* definition = Event("e", {3}, 1, 1);
    Register({definition});
    SetDay(0);
    manager->ChooseOption(definition->Clone(), 0, a, true); // effect 1, end 2
    RunDay(1);
    SetDay(1);
    manager->ChooseOption(definition->Clone(), 0, b, true); // effect 2, end 3
    RunDay(2);
    EXPECT_EQ(0, Value(a)) << "the first ended on day 2";
    EXPECT_EQ(3, Value(b)) << "the record that moved up took effect on the same day";
    ASSERT_EQ(1u, manager->GetRunningEvents().size());
}

TEST_F(ScenarioEventTest, ARunningEventWhoseEndDayHasPassedEndsOnTheNextDay)
{
    // The effect falls on day 1 and the end on day 2. Day 5 is the next one processed, so the end
    // has to be found by asking whether its day has been reached; a test for the exact day would
    // keep the record and its 4 for good.
    ScenarioEventDefinition* definition = Event("e", {4}, 1, 1);
    Register({definition});
    SetDay(0);
    manager->ChooseOption(definition->Clone(), 0, a, true);
    RunDay(1);
    EXPECT_EQ(4, Value(a));
    RunDay(5); // day 2 never ran (a loaded record whose end day lies before today)
    EXPECT_EQ(0, Value(a));
    EXPECT_TRUE(manager->GetRunningEvents().empty());
}

TEST_F(ScenarioEventTest, ARunningEventWhoseEffectDayHasPassedTakesEffectOnTheNextDay)
{
    // The same rule holds for the effect: on day 4 the record is two days late but still before
    // its end on day 7, so it takes effect once, and the end day then takes out the same 4.
    ScenarioEventDefinition* definition = Event("e", {4}, 2, 5);
    Register({definition});
    SetDay(0);
    manager->ChooseOption(definition->Clone(), 0, a, true); // effect 2, end 7
    RunDay(4); // days 1 to 3 never ran (a loaded record whose effect day lies before today)
    EXPECT_EQ(4, Value(a));
    ASSERT_EQ(1u, manager->GetRunningEvents().size());
    RunDay(7);
    EXPECT_EQ(0, Value(a));
    EXPECT_TRUE(manager->GetRunningEvents().empty());
}

// A designer's "for good" duration (the largest day count) must not wrap the end day into the past.
TEST_F(ScenarioEventTest, AStageOfTheLongestDurationKeepsRunning)
{
    ScenarioEventDefinition* definition = Event("e", {3}, 1, INT32_MAX);
    Register({definition});
    SetDay(1);
    manager->ChooseOption(definition->Clone(), 0, a, true);
    ASSERT_EQ(1u, manager->GetRunningEvents().size());
    // The answer on day 1 gives effect day 2, and 2 + INT32_MAX does not fit an int32_t. The end
    // has to be held at the top of the range; a wrapped one would be negative, count as already
    // reached and end the event at once.
    EXPECT_GT(manager->GetRunningEvents()[0]->endDay, manager->GetRunningEvents()[0]->effectDay);
    RunDay(2);
    Game::RunningEvent* running = manager->GetRunningEvents()[0];
    ASSERT_TRUE(running->actionStates != nullptr && running->actionStates->Count() == 1);
    EXPECT_EQ(INT32_MAX, (*running->actionStates)[0]->action->endDay) << "the last day, not one wrapped into the past";
    // Processes one more day after the effect, since a wrapped end would show only when the walk
    // compares the end with a later day.
    RunDay(3);
    EXPECT_EQ(3, Value(a));
    EXPECT_EQ(1u, manager->GetRunningEvents().size());
}

// A nation that leaves play while its events run: the walk neither applies to nor ends on a dead object.
TEST_F(ScenarioEventTest, ANationDestroyedWhileItsEventsRunIsHandledWithoutItsObject)
{
    // Covers both halves of a record's life. The nations b and c are destroyed after the effect on
    // day 1 and before the end on day 3; a is destroyed before its effect on day 4, with the end
    // on day 6. In each case the record must still leave the list on its end day, though there is
    // no nation left to change.
    ScenarioEventDefinition* definition = Event("e", {3}, 1, 2);
    Register({definition});
    SetDay(0);
    manager->ChooseOption(definition->Clone(), 0, b, true); // effect 1, end 3
    manager->ChooseOption(definition->Clone(), 0, c, true);
    RunDay(1);
    EXPECT_EQ(3, Value(b));
    VantoEngine::Object::DestroyImmediate(b->get_gameObject()); // after its effect
    VantoEngine::Object::DestroyImmediate(c->get_gameObject()); // before its end
    RunDay(2);
    RunDay(3);
    EXPECT_TRUE(manager->GetRunningEvents().empty());
    SetDay(3);
    manager->ChooseOption(definition->Clone(), 0, a, true);
    // DestroyImmediate removes the nation at once and not at the end of a frame, so the days below
    // meet records whose nation is already gone. The manager's bound player is the same nation
    // here.
    VantoEngine::Object::DestroyImmediate(a->get_gameObject()); // before its effect
    RunDay(4);
    RunDay(5);
    RunDay(6);
    EXPECT_TRUE(manager->GetRunningEvents().empty());
}

// ---- Pools ----

TEST_F(ScenarioEventTest, PoolsAAndBAreNeverHandledOnDayZero)
{
    ScenarioEventDefinition* definition = Event("e");
    definition->nextDay = 0;
    manager->poolChance = 100;
    manager->poolPeriod = 0;
    Register({definition});
    // Set after Register so that the count starts from a known number: 2 left alone means that the
    // day did not count, 1 means that it counted once.
    definition->nextDay = 2;
    RunDay(0);
    EXPECT_EQ(2, definition->nextDay) << "not counted down";
    EXPECT_TRUE(manager->GetStartQueue().empty());
    RunDay(1);
    EXPECT_EQ(1, definition->nextDay) << "period 0: every other day";
}

TEST_F(ScenarioEventTest, PoolCWithPeriodZeroCountsDownEveryDayAndNeverRolls)
{
    ScenarioEventDefinition* definition = Event("c");
    definition->poolCMember = true;
    // The override would be called if the definition were tried, and it counts its calls. With the
    // chance at 100 the period alone is what keeps the rolls away.
    definition->conditionOverride = &CountingFalse;
    manager->poolCChance = 100;
    manager->poolCPeriod = 0;
    manager->poolChance = 0;
    Register({definition});
    definition->nextDay = 3;
    // Five days count a countdown of 3 down to 0 by day 2, and the last two days must leave it
    // there and not take it below 0.
    for (int32_t day = 0; day < 5; ++day)
        RunDay(day);
    EXPECT_EQ(0, definition->nextDay);
    EXPECT_EQ(0, s_OverrideCalls) << "never tried";
    // With period 2, day 6 is a roll day and day 7 is not. The roll leaves the definition alone
    // because it still has days to wait, and the countdown moves only on day 7, from 3 to 2.
    manager->poolCPeriod = 2;
    definition->nextDay = 3;
    RunDay(6);
    EXPECT_EQ(3, definition->nextDay) << "a roll day is not a counting day";
    RunDay(7);
    EXPECT_EQ(2, definition->nextDay);
}

TEST_F(ScenarioEventTest, NEntriesGetAtMostNAttemptsAndAFailingDefinitionStillResetsItsCountdown)
{
    // Five entries allow five attempts, drawn at random, so an entry may come up more than once.
    // The repeat interval of 0 keeps a failed entry ready, so each attempt reaches the override,
    // and exactly five calls are counted whichever entries are drawn.
    GameList<ScenarioEventDefinition*> pool;
    for (int32_t i = 0; i < 5; ++i)
    {
        ScenarioEventDefinition* definition = Event(("e" + std::to_string(i)).c_str());
        definition->conditionOverride = &CountingFalse;
        definition->repeatInterval = 0;
        pool.push_back(definition);
    }
    EXPECT_EQ(nullptr, manager->StartRandomFromPool(pool));
    EXPECT_EQ(5, s_OverrideCalls);

    ScenarioEventDefinition* failing = Event("failing");
    failing->conditionOverride = &AlwaysFalse;
    failing->repeatInterval = 4;
    failing->intervalDays = 10;
    // Set to true beforehand so that the check below proves that the call writes the result itself
    // when it fails.
    bool started = true;
    manager->TryStartPoolEvent(failing, pool, started);
    EXPECT_FALSE(started);
    // The two numbers differ so that the result tells the steps apart: an attempt sets 4 at once,
    // and only a successful start would add the 10 of the cooldown.
    EXPECT_EQ(4, failing->nextDay) << "reset to the repeat interval, no cooldown added";
    manager->TryStartPoolEvent(failing, pool, started);
    EXPECT_EQ(4, failing->nextDay) << "not tried again while counting down";
    ScenarioEventManager::CountDownPool(pool);
}

// An event with one day left is not tried until the pool's count-down brings it to 0; one that needs
// targets and finds none keeps the countdown its attempt set, so it waits its whole interval again.
TEST_F(ScenarioEventTest, APoolEventWithADayLeftWaitsOneCountDownAndOneWithoutTargetsWaitsItsInterval)
{
    GameList<ScenarioEventDefinition*> pool;
    ScenarioEventDefinition* waiting = Event("waiting");
    // The interval of 3 differs from the countdown of 1, so an attempt made too early would show
    // up as a countdown of 3.
    waiting->repeatInterval = 3;
    waiting->nextDay = 1;
    pool.push_back(waiting);
    bool started = true;
    manager->TryStartPoolEvent(waiting, pool, started);
    EXPECT_FALSE(started);
    EXPECT_EQ(1, waiting->nextDay) << "not tried, so not reset";
    EXPECT_TRUE(manager->GetStartQueue().empty());
    ScenarioEventManager::CountDownPool(pool);
    ASSERT_EQ(0, waiting->nextDay);
    manager->TryStartPoolEvent(waiting, pool, started);
    EXPECT_TRUE(started);
    EXPECT_EQ(1u, manager->GetStartQueue().size());

    ScenarioEventDefinition* lonely = Event("lonely");
    lonely->repeatInterval = 3;
    lonely->requiresTargets = true;
    lonely->withinBloc = true; // the player is in no bloc: no candidates
    // Replaces the pool, so the count-down below moves only this definition.
    pool = {lonely};
    std::vector<int32_t> countdowns;
    for (int32_t count = 0; count < 5; ++count)
    {
        manager->TryStartPoolEvent(lonely, pool, started);
        EXPECT_FALSE(started);
        // The countdown is noted after the attempt and before the count-down. The first attempt
        // sets 3, the next two calls find 2 and 1 and do nothing, then the count reaches 0 and the
        // fourth call tries again and sets 3.
        countdowns.push_back(lonely->nextDay);
        ScenarioEventManager::CountDownPool(pool);
    }
    EXPECT_EQ((std::vector<int32_t>{3, 2, 1, 3, 2}), countdowns) << "tried on the first and the fourth count";
    EXPECT_FALSE(lonely->HasTargets());
    EXPECT_EQ(1u, manager->GetStartQueue().size()) << "nothing queued for it";
}

TEST_F(ScenarioEventTest, AOneShotDefinitionLeavesItsPoolWhenItStarts)
{
    GameList<ScenarioEventDefinition*> pool;
    // The pool has one entry, so the random draw cannot miss it. The template is what comes back
    // and what leaves the pool, while the queue gets a clone. The countdown is still written, 2
    // for the repeat interval and then 5 for the cooldown, although nothing in this pool will
    // count it down.
    ScenarioEventDefinition* once = Event("once");
    once->oneShot = true;
    once->repeatInterval = 2;
    once->intervalDays = 5;
    pool.push_back(once);
    ScenarioEventDefinition* started = manager->StartRandomFromPool(pool);
    EXPECT_EQ(once, started);
    EXPECT_TRUE(pool.empty());
    EXPECT_EQ(7, once->nextDay) << "the repeat interval, then the cooldown";
    ASSERT_EQ(1u, manager->GetStartQueue().size());
    EXPECT_NE(once, manager->GetStartQueue()[0]->definition);
}

TEST_F(ScenarioEventTest, PoolBSearchFinishesBeforeTheNextDayAndSeededRollsRepeat)
{
    // Plays 20 days from a given seed and returns the keys of the events that ran, in order.
    // Manager and definitions are made anew for each run, so that countdowns and used flags of the
    // first run cannot influence the second.
    const auto run = [this](int32_t seed)
    {
        std::vector<std::string> shown;
        manager = MakeManager();
        for (int32_t i = 0; i < 12; ++i)
        {
            ScenarioEventDefinition* definition = Event(("b" + std::to_string(i)).c_str());
            definition->poolBMember = true;
            definition->resolveWithoutPopup = true;
            definition->repeatInterval = 3;
            // Only entries 0, 3, 6 and 9 can start, so a search has to pass over failing entries
            // and usually needs more than one attempt.
            definition->conditionOverride = i % 3 == 0 ? &AlwaysTrue : &AlwaysFalse;
            // Put into the pool directly and not through Register, so pool A stays empty and the
            // rolls go on to pool B.
            manager->GetPoolB().push_back(definition);
        }
        manager->poolChance = 100;
        manager->poolPeriod = 1;
        // A batch of 4 is smaller than the pool of 12, so a search can spread over several frames.
        // The loop below calls nothing but RunDay, so a search that is still open has to be
        // brought to its end by the day's own processing.
        manager->poolBBatchSize = 4;
        // Seeded after the setup and right before the first day, so that random numbers used while
        // building the manager cannot shift the sequence.
        VantoEngine::Random::InitState(seed);
        for (int32_t day = 1; day <= 20; ++day)
        {
            RunDay(day);
            for (Game::RunningEvent* running : manager->GetRunningEvents())
                shown.push_back(nationtestsupport::Utf8(running->definition->eventKey));
            // Emptied after each day, so an event is noted once and not again on each day it would
            // still be running.
            manager->GetRunningEvents().clear();
        }
        return shown;
    };
    const std::vector<std::string> first = run(11);
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(first, run(11));
}

// ---- Before elections ----

class BeforeElectionsTest : public ScenarioEventTest
{
protected:
    Game::ScenarioEventTable* MakeTable(std::initializer_list<std::pair<float, int32_t>> entries)
    {
        // The entry list is not made here, so the behaviour must have been through Awake before
        // entries are added. The events are named t0, t1 and so on by their place, which lets a
        // test tell by key which entries passed. The second number of a pair is the target mode: 0
        // player, 1 computer, 2 either.
        auto* table = static_cast<Game::ScenarioEventTable*>(
            MakeBehaviour(Game::ScenarioEventTable::StaticClass(), "Table").GetInstance());
        int32_t n = 0;
        for (const auto& [probability, mode] : entries)
        {
            Game::ScenarioEventTableEntry* entry = Game::ScenarioEventTableEntry::New();
            entry->probability = probability;
            entry->definition = Event(("t" + std::to_string(n++)).c_str());
            entry->definition->targetMode = mode;
            table->entries->Add(entry);
        }
        return table;
    }
};

TEST_F(BeforeElectionsTest, TheProbabilityDecidesAndThePlayerGetsAtMostTwoEventsThreeDaysApart)
{
    // The entry t0 has probability 0 and drops out at the draw. The next two pass and fit the
    // player: t1 is queued at once, t2 with one delay step of 3 days. That makes two, the default
    // maximum, so the walk stops before t3.
    Game::ScenarioEventTable* table = MakeTable({{0.0f, 0}, {1.0f, 0}, {1.0f, 2}, {1.0f, 0}});
    SetDay(4);
    table->Trigger(*manager, a, manager->beforeElectionsEventCount);
    ASSERT_EQ(1u, manager->GetStartQueue().size());
    EXPECT_TRUE(scriptrt::StringEquals(Text("t1"), manager->GetStartQueue()[0]->definition->eventKey));
    ASSERT_EQ(1u, manager->GetPendingStarts().size());
    EXPECT_EQ(3, manager->GetPendingStarts()[0]->delay);
    EXPECT_TRUE(scriptrt::StringEquals(Text("t2"), manager->GetPendingStarts()[0]->definition->eventKey));
}

TEST_F(BeforeElectionsTest, TargetModesSelectTheEntriesForThePlayerAndForComputerNations)
{
    // Here each probability is 1, so only the mode decides. With maximum 0 the entry t0 passes its
    // draw but does not fit b, and the limit check after it already ends the walk, before t1 is
    // looked at.
    Game::ScenarioEventTable* table = MakeTable({{1.0f, 0}, {1.0f, 1}, {1.0f, 2}});
    table->Trigger(*manager, b, 0);
    EXPECT_TRUE(manager->GetRunningEvents().empty()) << "maximum 0 ends after the first entry that passed";
    table->Trigger(*manager, b, 1);
    ASSERT_EQ(2u, manager->GetRunningEvents().size()) << "computer nations never count towards the maximum";
    EXPECT_TRUE(scriptrt::StringEquals(Text("t1"), manager->GetRunningEvents()[0]->definition->eventKey));
    EXPECT_TRUE(scriptrt::StringEquals(Text("t2"), manager->GetRunningEvents()[1]->definition->eventKey));
    EXPECT_TRUE(manager->GetStartQueue().empty());
    // For the player t1 is the entry that does not fit. It does not raise the count of started
    // events, so t2 gets one delay step and not two.
    table->Trigger(*manager, a, 5);
    ASSERT_EQ(1u, manager->GetStartQueue().size());
    ASSERT_EQ(1u, manager->GetPendingStarts().size());
    EXPECT_TRUE(scriptrt::StringEquals(Text("t2"), manager->GetPendingStarts()[0]->definition->eventKey));
}

TEST_F(BeforeElectionsTest, TheNationsStageKindSelectsTheTable)
{
    // The table holds an entry that would start for b with certainty, so a fallback to table 0 for
    // a nation without a stage record would show up as a running event.
    manager->beforeElectionsTable0 = MakeTable({{1.0f, 1}});
    Register({});
    // No stage table: no indexed record, no table.
    manager->TriggerBeforeElections(b);
    EXPECT_TRUE(manager->GetRunningEvents().empty());
}

// The nation's day asks for its before-elections events once when its election comes near, from the
// table of its stage's kind.
TEST_F(BeforeElectionsTest, ANationNearItsElectionRollsItsKindsTableOnce)
{
    auto* stages =
        static_cast<Game::NationStageTable*>(MakePrefab(Game::NationStageTable::StaticClass(), "Stages").GetInstance());
    Game::NationStage* stage = Game::NationStage::New(Game::NationStage::kAdvanceFirstEvent);
    // The stage's category picks the manager's table of the same number, so only table 1 is filled
    // below.
    stage->category = 1;
    stages->stages->Add(stage);
    // The nation's day reads stages, registry and player from this world, since the test has no
    // session. It has to be set before CheckPeriodEvent.
    Game::SetSessionlessModuleWorld({stages, nullptr, registry, a});
    // The world is global. A failed ASSERT returns from the test at once, so clearing it sits in a
    // destructor, which runs on that path too.
    struct Reset
    {
        ~Reset() { Game::SetSessionlessModuleWorld({}); }
    } reset;
    manager->beforeElectionsTable1 = MakeTable({{1.0f, 1}});
    Register({});
    // Twelve months ahead is too far for the roll, and this first check must not use up the
    // nation's single chance either.
    b->SetTierPeriodEndMonth(clock->GetMonthCount() + 12);
    b->CheckPeriodEvent();
    EXPECT_TRUE(manager->GetRunningEvents().empty()) << "the election is far";
    b->SetTierPeriodEndMonth(clock->GetMonthCount());
    // The entry passes every roll, so if the second check rolled again there would be two running
    // events. The fired flag on the nation is what stops it.
    b->CheckPeriodEvent();
    b->CheckPeriodEvent();
    ASSERT_EQ(1u, manager->GetRunningEvents().size());
    EXPECT_EQ(b, manager->GetRunningEvents()[0]->nation);
    EXPECT_TRUE(b->IsPeriodEventFired());
}

// ---- Events other managers build ----

TEST_F(ScenarioEventTest, TheWorldCycleManagerBuildsAOneStageEventForTheNationFromItsTemplate)
{
    auto* cycle = static_cast<Game::WorldCycleManager*>(
        MakeBehaviour(Game::WorldCycleManager::StaticClass(), "Cycle").GetInstance());
    // The same call is made before and after the template is set, so the missing template is the
    // only reason for the null result.
    EXPECT_EQ(nullptr, cycle->CreateNationEvent(b)) << "no template, no event";
    auto* eventTemplate =
        static_cast<Game::NationEventTemplate*>(scriptrt::ObjectNew(Game::NationEventTemplate::StaticClass()));
    eventTemplate->titleKey = Text("ratio.title");
    eventTemplate->stageTitleKey = Text("ratio.stage");
    eventTemplate->stageValue = 12;
    eventTemplate->actions = scriptrt::List<NationActionDefinition*>::New();
    eventTemplate->actions->Add(AddAction(2));
    cycle->eventTemplate = eventTemplate;
    ScenarioEventDefinition* event = cycle->CreateNationEvent(b);
    ASSERT_NE(nullptr, event);
    EXPECT_EQ(b, event->nation);
    EXPECT_FALSE(event->repeats);
    EXPECT_EQ("ratio.title", nationtestsupport::Utf8(event->title)) << "without a text table a text is its key";
    ASSERT_EQ(1, event->GetStageCount());
    // The template's single value becomes the stage's duration, the days from effect to end.
    EXPECT_EQ(12, event->GetStage(0)->stageValue2);
    EXPECT_EQ(b, event->GetStage(0)->firstNation);
    // Unlike Clone, this path does not copy the actions: a change to one of them through the event
    // would also change the template and the events made from it later.
    EXPECT_EQ(eventTemplate->actions, event->GetStage(0)->actions) << "the template's actions, shared";
    // The generated event is not registered and was never the current one, so the answer has to be
    // forced. By day 1 the shared action has added its 2 to b.
    manager->ChooseOption(event, 0, b, true);
    RunDay(1);
    EXPECT_EQ(2, Value(b));
}

// ---- Saving ----

TEST_F(ScenarioEventTest, SaveLoadSaveIsByteIdenticalWithEventsRunningAndRestoresTheirActions)
{
    // Sets up several kinds of state for one save: an event whose effect is in, a start with a
    // delay, a start for another nation, and a one-shot definition waiting in pool B. The running
    // event is answered on day 1, takes effect on day 2 and ends on day 12.
    ScenarioEventDefinition* running = Event("running", {3}, 1, 10);
    running->resolveWithoutPopup = true;
    ScenarioEventDefinition* pending = Event("pending");
    ScenarioEventDefinition* pooled = Event("pooled");
    pooled->poolBMember = true;
    pooled->oneShot = true;
    Register({running, pending, pooled});
    pooled->nextDay = 6;
    manager->StartEventByKey(Text("running"), 0, false);
    RunDay(1);
    RunDay(2); // applied
    manager->StartEventByKey(Text("pending"), 4, false);
    manager->TriggerEvent(Text("pending"), Text("b"), 0, false);
    EXPECT_EQ(3, Value(a));
    // Read here and not assumed to be the 6 set above, because two days have been processed since.
    const int32_t countdown = pooled->nextDay;
    const std::vector<uint8_t> first = SaveBytes();

    Game::BinaryReader reader(first);
    Game::ScenarioEventSaveState* state = ScenarioEventManager::ReadSaveState(reader);
    ASSERT_NE(nullptr, state);
    EXPECT_EQ(0u, reader.Remaining());
    // Disturbs what the restore has to bring back, so that the checks below cannot pass on
    // leftovers. The module's value is not touched: it is not part of this record and still holds
    // the 3.
    manager->GetRunningEvents().clear();
    manager->GetPoolB().clear();
    pooled->nextDay = 0;
    manager->RestoreSaveState(*state);
    EXPECT_EQ(countdown, pooled->nextDay);
    ASSERT_EQ(1u, manager->GetRunningEvents().size());
    EXPECT_EQ(1, manager->GetRunningEvents()[0]->actionStates->Count()) << "the stage's action filed again";
    EXPECT_EQ(3, Value(a)) << "a restore does not write the amount twice";
    // Saving the restored state again compares everything the record holds at once, including
    // fields that the checks above leave out.
    EXPECT_EQ(first, SaveBytes());

    // The end can only take out the 3 if the restored action state knows how much was added, so
    // this shows that the value came back with the record and not just the action.
    RunDay(12); // the end day
    EXPECT_EQ(0, Value(a));
}

// The record's bytes field by field: the five definition lists (key, countdown, used), the queued and the
// pending starts, the one-shot definitions (key, used), then the running events with their action states.
// A start and a running event also say whether they carry their definition's body (a generated event the
// key table lacks); each action state is followed by its applied record, and the current event and the
// pool B searches follow the running events.
TEST_F(ScenarioEventTest, TheSavedRecordListsThePoolsTheStartsTheOneShotsAndTheRunningEventsInItsLayout)
{
    // Reads the bytes with the plain reader and not through ReadFrom, so a change of order or
    // width that writer and reader both follow would still be noticed here. Such a change makes
    // older saves unreadable, so this test should fail on it.
    ScenarioEventDefinition* running = Event("running", {3}, 1, 10);
    running->resolveWithoutPopup = true;
    ScenarioEventDefinition* pending = Event("pending");
    ScenarioEventDefinition* pooled = Event("pooled");
    pooled->poolBMember = true;
    pooled->oneShot = true;
    Register({running, pending, pooled});
    pooled->nextDay = 6;
    manager->StartEventByKey(Text("running"), 0, false);
    RunDay(1);
    RunDay(2);
    manager->StartEventByKey(Text("pending"), 4, false);
    ASSERT_EQ(1u, manager->GetRunningEvents().size());
    const Game::RunningEvent* live = manager->GetRunningEvents()[0];

    const std::vector<uint8_t> bytes = SaveBytes();
    Game::BinaryReader reader(bytes);
    std::vector<std::string> definitionLists[5];
    // The loops also stop when the reader has failed, so a wrong count ends in a failed check and
    // not in a very long loop.
    for (std::vector<std::string>& list : definitionLists)
    {
        const int32_t count = reader.ReadInt32();
        for (int32_t i = 0; i < count && !reader.Failed(); ++i)
        {
            const std::string key = Utf8(reader.ReadText());
            const int32_t countdown = reader.ReadInt32();
            const bool used = reader.ReadBool();
            // The used mark is added only when it is set, so the expected text for pool B also
            // states that the definition has not started yet.
            list.push_back(key + " " + std::to_string(countdown) + (used ? " used" : ""));
        }
    }
    EXPECT_EQ((std::vector<std::string>{"pooled " + std::to_string(pooled->nextDay)}), definitionLists[1]) << "pool B";
    std::vector<std::string> starts;
    for (int32_t list = 0; list < 2; ++list)
    {
        const int32_t count = reader.ReadInt32();
        for (int32_t i = 0; i < count && !reader.Failed(); ++i)
        {
            const std::string key = Utf8(reader.ReadText());
            const int32_t nation = reader.ReadInt32();
            const int32_t delay = reader.ReadInt32();
            const int32_t targets = reader.ReadInt32();
            // A target is a flag followed by either an integer or a text. Its width depends on the
            // flag, so both branches must be read as written, or everything behind the targets
            // would shift.
            for (int32_t t = 0; t < targets && !reader.Failed(); ++t)
            {
                if (reader.ReadBool())
                    reader.ReadInt32();
                else
                    reader.ReadText();
            }
            EXPECT_FALSE(reader.ReadBool()) << "a registered definition carries no body";
            starts.push_back(std::to_string(list) + " " + key + " " + std::to_string(nation) + " " +
                             std::to_string(delay));
        }
    }
    // The leading number is the list: 0 queued, 1 pending. Nothing is left in the queue, since the
    // first event has already become a running one. The delay is still 4 because no day has been
    // processed since the start.
    EXPECT_EQ((std::vector<std::string>{"1 pending -1 4"}), starts) << "the pending start, no nation, its delay";
    const int32_t oneShots = reader.ReadInt32();
    // One-shot definitions are stored as key and used flag without a countdown. The same
    // definition is therefore in the record twice, here and in its pool, because a used one has
    // left the pool and could not be marked through it.
    ASSERT_EQ(1, oneShots);
    EXPECT_EQ("pooled", Utf8(reader.ReadText()));
    EXPECT_FALSE(reader.ReadBool());

    ASSERT_EQ(1, reader.ReadInt32()) << "one running event";
    EXPECT_EQ("running", Utf8(reader.ReadText()));
    EXPECT_FALSE(reader.ReadBool()) << "a registered definition carries no body";
    // Compared with the live object and not with fixed numbers, so the test stays about the layout
    // and does not depend on how the days are worked out.
    EXPECT_EQ(live->optionIndex, reader.ReadInt32());
    EXPECT_EQ(live->effectDay, reader.ReadInt32());
    EXPECT_EQ(live->endDay, reader.ReadInt32());
    EXPECT_TRUE(reader.ReadBool()) << "applied";
    EXPECT_EQ(a->GetIndex(), reader.ReadInt32());
    EXPECT_FALSE(reader.ReadBool()) << "one nation";
    const int32_t targets = reader.ReadInt32();
    for (int32_t t = 0; t < targets && !reader.Failed(); ++t)
    {
        if (reader.ReadBool())
            reader.ReadInt32();
        else
            reader.ReadText();
    }
    // The applied record starts with the amount that was really added, followed by the index of
    // the nation it went to and that of a second nation, -1 for none. The last integer and text
    // are read only so that the failure check covers them too.
    ASSERT_EQ(1, reader.ReadInt32()) << "one action state";
    EXPECT_FLOAT_EQ(3.0f, reader.ReadFloat());
    EXPECT_EQ(a->GetIndex(), reader.ReadInt32());
    EXPECT_EQ(-1, reader.ReadInt32()) << "no other nation";
    reader.ReadInt32();
    reader.ReadText();
    EXPECT_FALSE(reader.Failed());
}

// A pool B search spans frames: saved while it waits for one, the loaded game makes the attempts it had
// left, with the same draws, as the game that carried on.
TEST_F(ScenarioEventTest, APoolBSearchSavedBetweenItsFramesMakesTheAttemptsItHadLeftAfterALoad)
{
    // Kept in its own list so that carryOn can report the countdowns in a fixed order, even for
    // definitions that have left the pool. Only entries 2 and 5 can start.
    std::vector<ScenarioEventDefinition*> pool;
    for (int32_t i = 0; i < 6; ++i)
    {
        ScenarioEventDefinition* definition = Event(("b" + std::to_string(i)).c_str());
        definition->poolBMember = true;
        definition->resolveWithoutPopup = true;
        // Each definition has its own interval, so the countdown left behind by an attempt tells
        // which definitions were tried and not only how many.
        definition->repeatInterval = 3 + i;
        definition->conditionOverride = i % 3 == 2 ? &AlwaysTrue : &AlwaysFalse;
        pool.push_back(definition);
    }
    for (ScenarioEventDefinition* definition : pool)
        manager->ownEvents->Add(definition);
    manager->Initialize();
    ASSERT_EQ(pool.size(), manager->GetPoolB().size());
    manager->poolBBatchSize = 0; // a frame before every attempt
    VantoEngine::Random::InitState(5);
    // Leaves the search in the middle of its work: it has been opened, but no attempt has been
    // made. Saving at this point is what the record of open searches is for.
    manager->StartFromPoolA(); // pool A is empty: the search begins and waits for its first frame
    ASSERT_EQ(1u, manager->GetPoolBSearches().size());
    ASSERT_TRUE(manager->GetPoolBSearches()[0]->waiting) << "the component runs: the search waits for a frame";
    const std::vector<uint8_t> saved = SaveBytes();
    // The generator's state is not part of this save record, so it is kept beside it. Both
    // continuations must start from the same draws, or they could not be compared.
    const VantoEngine::Random::State draws = VantoEngine::Random::get_state();

    // Finishes the open search and describes all that it can change: the starts it queued, each
    // definition's countdown and one more random number. The last differs if the two continuations
    // used a different number of draws, even when they ended with the same event.
    const auto carryOn = [this, &pool]
    {
        std::vector<std::string> outcome;
        manager->FinishPoolBSearches();
        for (const Game::PendingEventStart* start : manager->GetStartQueue())
            outcome.push_back("start " + nationtestsupport::Utf8(start->definition->eventKey));
        for (const ScenarioEventDefinition* definition : pool)
            outcome.push_back(std::to_string(definition->nextDay));
        outcome.push_back(std::to_string(VantoEngine::Random::Range(0, 1 << 30)));
        return outcome;
    };
    const std::vector<std::string> carriedOn = carryOn();
    ASSERT_EQ("start b", carriedOn.front().substr(0, 7)) << "a pool B event starts";

    // The first continuation has moved the generator on and filled the start queue. The generator
    // is put back here, while queue and countdowns are left for the restore to reset.
    VantoEngine::Random::set_state(draws);
    Game::BinaryReader reader(saved);
    Game::ScenarioEventSaveState* state = ScenarioEventManager::ReadSaveState(reader);
    ASSERT_NE(nullptr, state);
    EXPECT_EQ(0u, reader.Remaining());
    ASSERT_EQ(1u, state->poolBSearches.size());
    manager->RestoreSaveState(*state);
    EXPECT_EQ(saved, SaveBytes()) << "the resumed search waits for its frame as it did";
    EXPECT_EQ(carriedOn, carryOn());
}

TEST_F(ScenarioEventTest, ASavedKeyTheScenarioNoLongerHasLoadsAndTheStreamStaysAligned)
{
    ScenarioEventDefinition* kept = Event("kept");
    Register({kept});
    // Builds the state by hand because a manager could not write a key it does not know. The
    // unknown entry stands first, so the known one is read correctly only if the unknown one takes
    // up its full length in the stream.
    Game::ScenarioEventSaveState* state = Game::ScenarioEventSaveState::New();
    state->poolA.push_back({Text("gone"), 4, true});
    state->poolA.push_back({Text("kept"), 2, true});
    Game::BinaryWriter writer;
    state->WriteTo(writer);
    const auto bytes = writer.Bytes();
    Game::BinaryReader reader(bytes);
    Game::ScenarioEventSaveState* read = ScenarioEventManager::ReadSaveState(reader);
    ASSERT_NE(nullptr, read);
    EXPECT_EQ(0u, reader.Remaining());
    manager->RestoreSaveState(*read);
    // The unknown key is dropped at the restore and not while reading, and it leaves no empty
    // place: the known definition moves to place 0 with its own countdown of 2.
    ASSERT_EQ(1u, manager->GetPoolA().size());
    EXPECT_EQ(kept, manager->GetPoolA()[0]);
    EXPECT_EQ(2, kept->nextDay);

    // Both pool entries are still complete after the cut; only the end of the record is missing.
    // The reader must give nothing at all and not a state that is only partly filled.
    std::vector<uint8_t> truncated(bytes.begin(), bytes.end() - 3);
    Game::BinaryReader short_(truncated);
    EXPECT_EQ(nullptr, ScenarioEventManager::ReadSaveState(short_));
}

// ---- Outside bytes ----

// Every list of the saved state holds an entry; the running event has two sides, targets and values.
std::vector<uint8_t> FullSavedStateBytes()
{
    // Needs neither a manager nor registered definitions, because the saved form holds only keys,
    // indices and numbers. That also makes the same bytes usable for the reader tests and for the
    // scrambled records.
    Game::ScenarioEventSaveState* state = Game::ScenarioEventSaveState::New();
    for (GameList<Game::SavedEventDefinition>* list :
         {&state->poolA, &state->poolB, &state->poolC, &state->directChainEvents, &state->randomChainEvents})
        list->push_back({Text("pooled"), 3, true});
    Game::SavedEventStart start;
    start.key = Text("start");
    start.nationIndex = 1;
    start.delay = 2;
    start.targets.push_back(0);
    state->queuedStarts.push_back(start);
    state->pendingStarts.push_back(start);
    state->oneShotDefinitions.push_back({Text("once"), 0, true});
    Game::SavedRunningEvent running;
    running.key = Text("running");
    running.effectDay = 4;
    running.endDay = 9;
    running.applied = true;
    running.nationIndex = 0;
    running.twoNations = true;
    running.firstNationIndex = 1;
    running.secondNationIndex = 2;
    running.targets.push_back(2);
    running.actionValues.push_back(Game::SavedActionValue{2.5f, kEventIntKind, Text("Value"), 0, 1});
    state->runningEvents.push_back(running);
    Game::BinaryWriter writer;
    state->WriteTo(writer);
    const auto bytes = writer.Bytes();
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

Game::ScenarioEventSaveState* ReadSavedState(std::span<const uint8_t> bytes, bool& failed)
{
    // Hands back the reader's failure mark along with the result, since the reader ends here.
    // Callers check both: a null state with the reader not marked would let a surrounding load go
    // on from the wrong place.
    Game::BinaryReader reader(bytes);
    Game::ScenarioEventSaveState* state = ScenarioEventManager::ReadSaveState(reader);
    failed = reader.Failed();
    return state;
}

void PutInt(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
{
    // Writes the low byte first, as the stream does: 1000 is 0x3e8 and becomes e8, 03, 00, 00.
    // Four bytes must exist from the given place on; nothing here checks the length.
    for (size_t i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

TEST_F(ScenarioEventTest, TheSavedStateReaderRefusesEmptyCutShortAndHugeInputs)
{
    const std::vector<uint8_t> full = FullSavedStateBytes();
    bool failed = false;
    ASSERT_NE(nullptr, ReadSavedState(full, failed));
    EXPECT_FALSE(failed);

    // Tries every length short of the full record, starting with no bytes at all. The cut
    // therefore falls once inside each field, and each of them has to report the missing bytes.
    for (size_t length = 0; length < full.size(); ++length)
    {
        SCOPED_TRACE(length);
        EXPECT_EQ(nullptr, ReadSavedState(std::span<const uint8_t>(full.data(), length), failed));
        EXPECT_TRUE(failed);
    }

    // The nine lists of an empty state, each count in turn forged: past the entries' bound, negative,
    // or more entries than the bytes left could hold.
    std::vector<uint8_t> empty(9 * 4, 0);
    // The zeros behind the nine counts serve as empty content for whatever follows the lists, so a
    // refusal below comes from the forged count and not from a record that is too short anyway.
    empty.resize(empty.size() + 64, 0);
    // All counts before the forged one are zero and take four bytes each, so the reader meets the
    // count of list n exactly at byte 4 x n.
    for (size_t list = 0; list < 9; ++list)
        for (uint32_t count : {0x7fffffffu, 0xffffffffu, 0x80000000u,
                               static_cast<uint32_t>(Game::ScenarioEventSaveState::kMaxEntries + 1), 1000u})
        {
            // The value 1000 lies within the fixed bound and is caught only by comparison with the
            // bytes left, at most 96 here. The other values are negative as an int32_t or above
            // the bound, so they test the check that needs no look at the stream.
            SCOPED_TRACE(testing::Message() << "list " << list << " count " << count);
            std::vector<uint8_t> forged = empty;
            PutInt(forged, list * 4, count);
            EXPECT_EQ(nullptr, ReadSavedState(forged, failed));
            EXPECT_TRUE(failed);
        }

    // A key whose length prefix claims four gigabytes.
    std::vector<uint8_t> hugeKey(4, 0);
    // Claims one entry in the first list, so that the next thing read is its key. The length is
    // stored seven bits per byte, low part first: four times 0xff and then 0x0f give 0xffffffff.
    // It must be compared with the bytes left before any memory is taken for the text.
    PutInt(hugeKey, 0, 1);
    for (uint8_t byte : {0xff, 0xff, 0xff, 0xff, 0x0f})
        hugeKey.push_back(byte);
    hugeKey.resize(hugeKey.size() + 64, 0);
    EXPECT_EQ(nullptr, ReadSavedState(hugeKey, failed));
    EXPECT_TRUE(failed);
}

// A running event takes at least 27 bytes (a one-byte key): a bound of 30 refused such saves.
TEST_F(ScenarioEventTest, SavedRunningEventsWithShortKeysReadBack)
{
    Game::ScenarioEventSaveState* state = Game::ScenarioEventSaveState::New();
    // The count check divides what is left by a smallest size per entry, and an estimate that is
    // too large refuses good records. The error adds up with each entry, so several short ones are
    // written with little behind them. Their different days show that they were read in order.
    for (int32_t day = 1; day <= 3; ++day)
    {
        Game::SavedRunningEvent running;
        running.key = Text("k");
        running.effectDay = day;
        running.endDay = day + 1;
        state->runningEvents.push_back(running);
    }
    Game::BinaryWriter writer;
    state->WriteTo(writer);
    bool failed = true;
    Game::ScenarioEventSaveState* read = ReadSavedState(writer.Bytes(), failed);
    ASSERT_NE(nullptr, read);
    EXPECT_FALSE(failed);
    ASSERT_EQ(3u, read->runningEvents.size());
    EXPECT_EQ(3, read->runningEvents[2].effectDay);
}

std::vector<uint8_t> StageBytes(Game::Nation* first, Game::Nation* second)
{
    EventStage* stage = EventStage::New();
    stage->firstNation = first;
    stage->secondNation = second;
    stage->stageTitleKey = Text("title");
    // Each of the two lists gets an action, so that the test which cuts the record at every length
    // also cuts inside both lists and not only inside the fixed fields.
    for (auto* list : {stage->actions, stage->secondActions})
    {
        NationActionDefinition* action = NationActionDefinition::New();
        action->kind = kEventIntKind;
        action->key = Text("Value");
        list->Add(action);
    }
    Game::BinaryWriter writer;
    stage->WriteTo(writer);
    const auto bytes = writer.Bytes();
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

TEST_F(ScenarioEventTest, TheStageReaderRefusesEmptyCutShortAndHugeInputs)
{
    // Reading the whole record first proves that it is valid, so a refusal of the shorter ones can
    // only come from the cut.
    const std::vector<uint8_t> full = StageBytes(a, b);
    {
        Game::BinaryReader reader(full);
        ASSERT_NE(nullptr, EventStage::ReadFrom(reader, registry));
    }
    for (size_t length = 0; length < full.size(); ++length)
    {
        SCOPED_TRACE(length);
        Game::BinaryReader reader(std::span<const uint8_t>(full.data(), length));
        EXPECT_EQ(nullptr, EventStage::ReadFrom(reader, registry));
        EXPECT_TRUE(reader.Failed());
    }
    // Two indices, two values, two empty texts, three flags and a value, then the first list's count.
    std::vector<uint8_t> empty(16 + 2 + 3 + 4 + 8, 0);
    empty.resize(empty.size() + 256, 0);
    // The first count sits at 16 + 2 + 3 + 4 = 25. With a first list of zero entries the second
    // count follows directly, at 29. A key in the record would move both places, which is why this
    // starts from zeros and not from the full bytes.
    for (size_t at : {size_t{25}, size_t{29}})
        for (uint32_t count : {0x7fffffffu, 0xffffffffu, static_cast<uint32_t>(EventStage::kMaxActions + 1), 1000u})
        {
            SCOPED_TRACE(testing::Message() << "at " << at << " count " << count);
            std::vector<uint8_t> forged = empty;
            PutInt(forged, at, count);
            Game::BinaryReader reader(forged);
            EXPECT_EQ(nullptr, EventStage::ReadFrom(reader, registry));
            EXPECT_TRUE(reader.Failed());
        }
    // Nation indices that name no nation read as none.
    std::vector<uint8_t> strangers = full;
    // The first two integers of the record are the nation indices. One value is far past the
    // registry's end, the other is -1. Neither makes the read fail, so a stage can still be loaded
    // when the registry lacks the nation it was saved with.
    PutInt(strangers, 0, 0x7fffffffu);
    PutInt(strangers, 4, 0xffffffffu);
    Game::BinaryReader reader(strangers);
    EventStage* read = EventStage::ReadFrom(reader, registry);
    ASSERT_NE(nullptr, read);
    EXPECT_EQ(nullptr, read->firstNation);
    EXPECT_EQ(nullptr, read->secondNation);
}

// The fuzz target's property over scrambled valid records: each read either fails or yields no more
// entries than the bytes it was given.
TEST_F(ScenarioEventTest, ScrambledEventRecordsFailOrReadWithinTheirBytes)
{
    // The fixed seed gives the same rounds on each run, so a failing one can be repeated.
    std::mt19937 random(96);
    const std::vector<uint8_t> sources[] = {FullSavedStateBytes(), StageBytes(a, b)};
    for (size_t source = 0; source < 2; ++source)
        for (int round = 0; round < 2000; ++round)
        {
            std::vector<uint8_t> bytes = sources[source];
            // Changes one to four bytes and in about a quarter of the rounds also cuts the record
            // to a shorter length, possibly to nothing. With so few changes most of the record
            // stays valid, so the reader often gets deep into it before it meets a bad value.
            const int flips = 1 + static_cast<int>(random() % 4);
            for (int f = 0; f < flips; ++f)
                bytes[random() % bytes.size()] = static_cast<uint8_t>(random());
            if (random() % 4 == 0)
                bytes.resize(random() % bytes.size());
            Game::BinaryReader reader(bytes);
            if (source == 0)
            {
                Game::ScenarioEventSaveState* state = ScenarioEventManager::ReadSaveState(reader);
                if (state == nullptr)
                {
                    // Giving up must always go together with the mark on the reader, whatever the
                    // reason was.
                    EXPECT_TRUE(reader.Failed());
                    continue;
                }
                const size_t entries = state->poolA.size() + state->poolB.size() + state->poolC.size() +
                                       state->directChainEvents.size() + state->randomChainEvents.size() +
                                       state->queuedStarts.size() + state->pendingStarts.size() +
                                       state->oneShotDefinitions.size() + state->runningEvents.size();
                // Each entry takes more than one byte in the stream, so a larger total would mean
                // that a count was believed without the bytes to back it.
                EXPECT_LE(entries, bytes.size());
            }
            else if (EventStage* stage = EventStage::ReadFrom(reader, registry))
            {
                EXPECT_LE(static_cast<size_t>(stage->actions->Count() + stage->secondActions->Count()), bytes.size());
            }
            else
            {
                EXPECT_TRUE(reader.Failed());
            }
        }
}

// ---- Event chains ----

// A chain registry in the scene and the debug options' chain flag on for the test.
class EventChainTest : public ScenarioEventTest
{
protected:
    void SetUp() override
    {
        // The base fixture comes first, since it makes the world that the chain registry's object
        // is put beside. The debug mask is global, so its old value is kept for TearDown.
        ScenarioEventTest::SetUp();
        m_SavedMask = Game::DebugOptions::GetMask();
        Game::DebugOptions::SetMask(Game::DebugOptions::kChainEvents);
        registry = static_cast<Game::EventChainRegistry*>(
            MakeBehaviour(Game::EventChainRegistry::StaticClass(), "Chains").GetInstance());
    }
    void TearDown() override
    {
        // Mask and suspension are both static and would carry over into the tests that run
        // afterwards, so they are put back whether or not this test changed them.
        Game::DebugOptions::SetMask(m_SavedMask);
        Game::EventChainRegistry::SetSuspended(false);
        ScenarioEventTest::TearDown();
    }

    Game::EventChainEntry* Chain(const char* key, int32_t state, bool random = true)
    {
        // A random chain feeds the manager's random list, the others the direct list. The entry
        // goes straight into the registry's list; the manager learns of it only through SetUp.
        Game::EventChainEntry* entry = Game::EventChainEntry::New(key, state);
        entry->random = random;
        registry->chains->Add(entry);
        return entry;
    }
    static ScenarioEventDefinition* ChainEvent(const char* key, const char* chainKey)
    {
        ScenarioEventDefinition* definition = Event(key);
        // A null key means that the event belongs to no chain, so no chain's state can hold it
        // back. The override below makes the conditions hold, which leaves the chain rules as the
        // only thing under test.
        definition->chainKey = chainKey != nullptr ? Text(chainKey) : nullptr;
        definition->conditionOverride = &AlwaysTrue;
        return definition;
    }

    // Hides the nation registry of the same name from the base fixture. In these tests the name
    // means the chain registry, while inherited helpers such as MakeManager go on using the
    // nations.
    Game::EventChainRegistry* registry = nullptr;

private:
    int32_t m_SavedMask = 0;
};

TEST_F(EventChainTest, TheRegistryFeedsItsChainsDefinitionsToTheManagersTwoLists)
{
    ScenarioEventDefinition* opening = ChainEvent("opening", "plot");
    ScenarioEventDefinition* sequel = ChainEvent("sequel", "plot");
    ScenarioEventDefinition* direct = ChainEvent("direct", "court");
    // The random list gets the chain's own definition first and then its follow-ups, in list
    // order. The second chain is not random and must leave that list alone.
    Game::EventChainEntry* plot = Chain("plot", 0, true);
    plot->ownDefinition = opening;
    plot->followUps->Add(sequel);
    Chain("court", 0, false)->ownDefinition = direct;
    EXPECT_EQ(Game::EventChainRegistry::GetInstance(), registry);
    registry->SetUp(*manager);
    EXPECT_EQ((std::vector<ScenarioEventDefinition*>{opening, sequel}),
              std::vector<ScenarioEventDefinition*>(manager->GetRandomChainEvents().begin(),
                                                    manager->GetRandomChainEvents().end()));
    ASSERT_EQ(1u, manager->GetDirectChainEvents().size());
    EXPECT_EQ(direct, manager->GetDirectChainEvents()[0]);
    registry->SetUp(*manager);
    EXPECT_EQ(2u, manager->GetRandomChainEvents().size()) << "a second set-up replaces, not appends";
    EXPECT_EQ(plot, registry->FindChain(Text("plot")));
    EXPECT_EQ(nullptr, registry->FindChain(Text("none")));
}

TEST_F(EventChainTest, WhichRandomChainEventsAChainAllows)
{
    // The four definitions stand for the ways an event can relate to a chain: its own opening, a
    // listed follow-up, one that only names the chain, and one that names a chain nobody has
    // entered.
    ScenarioEventDefinition* own = ChainEvent("own", "c");
    ScenarioEventDefinition* followUp = ChainEvent("follow", "c");
    ScenarioEventDefinition* stranger = ChainEvent("stranger", "c");
    ScenarioEventDefinition* orphan = ChainEvent("orphan", "nobody");
    Game::EventChainEntry* chain = Chain("c", 0);
    chain->ownDefinition = own;
    chain->followUps->Add(followUp);
    struct Case
    {
        int32_t state;
        ScenarioEventDefinition* definition;
        bool allowed;
    };
    // State 0 lets only the chain's own definition through, state 2 only its follow-ups. State 1
    // lets all of them through, even the event whose chain has no entry; in the other two states
    // that event is refused.
    const Case cases[] = {
        {1, own, true},       {1, stranger, true}, {0, own, true},     {0, followUp, false},
        {0, stranger, false}, {2, followUp, true}, {2, own, false},    {2, stranger, false},
        {0, orphan, false},   {1, orphan, true},   {2, orphan, false},
    };
    for (const Case& c : cases)
    {
        chain->state = c.state;
        EXPECT_EQ(c.allowed, registry->AllowsRandomEvent(c.definition))
            << "state " << c.state << ", " << scriptrt::StringToUTF8(c.definition->eventKey);
    }
    chain->state = 1;
    EXPECT_TRUE(registry->HasActiveChain());
    chain->state = 2;
    EXPECT_FALSE(registry->HasActiveChain());
}

TEST_F(EventChainTest, ARollBelowTheChanceStartsAnAllowedEventAndAMissCountsDown)
{
    ScenarioEventDefinition* allowed = ChainEvent("allowed", "c");
    allowed->oneShot = true;
    ScenarioEventDefinition* barred = ChainEvent("barred", "c");
    // With its chain in state 0 a follow-up is not allowed, so this definition stays behind while
    // the other one starts. It also serves to show which days count down.
    barred->nextDay = 3;
    Game::EventChainEntry* chain = Chain("c", 0);
    chain->ownDefinition = allowed;
    chain->followUps->Add(barred);
    registry->SetUp(*manager);
    // Set again after SetUp, so that the count below starts from 3 whatever the set-up does with
    // countdowns.
    barred->nextDay = 3;
    registry->period = 5;
    registry->missCounter = 4;

    // No curve: chance 0, so without a bonus every roll misses.
    manager->RunChainEvents(10);
    EXPECT_EQ(5, registry->missCounter);
    EXPECT_EQ(2, barred->nextDay) << "a miss counts the random chain events down";
    manager->RunChainEvents(11);
    EXPECT_EQ(5, registry->missCounter) << "not a period day";
    EXPECT_EQ(2, barred->nextDay);

    // The bonus lifts the chance from 0 to 100, so the roll on day 15 cannot miss. The countdown
    // is put to 0 so that only the chain's state can keep the barred event from starting.
    registry->bonus = 100;
    barred->nextDay = 0;
    manager->RunChainEvents(15);
    EXPECT_EQ(0, registry->missCounter);
    ASSERT_EQ(1u, manager->GetStartQueue().size());
    EXPECT_EQ("allowed", scriptrt::StringToUTF8(manager->GetStartQueue()[0]->definition->eventKey));
    EXPECT_EQ((std::vector<ScenarioEventDefinition*>{barred}),
              std::vector<ScenarioEventDefinition*>(manager->GetRandomChainEvents().begin(),
                                                    manager->GetRandomChainEvents().end()))
        << "the one-shot event leaves the random chain events; the barred one was never tried";
    // An attempt, even a failed one, would have set the countdown to the repeat interval, so a 0
    // here means that the event was refused before it was tried.
    EXPECT_EQ(0, barred->nextDay);

    registry->period = 0;
    registry->bonus = 0;
    registry->missCounter = 2;
    // Both days are tried because day 0 divides by any period and could pass for a roll day.
    // Neither a hit nor a miss may be recorded, so the counter stays at 2.
    manager->RunChainEvents(0);
    manager->RunChainEvents(20);
    EXPECT_EQ(2, registry->missCounter) << "period 0 never rolls";
}

TEST_F(EventChainTest, TheChanceCurveIsReadAtTheMissCounterAndTruncated)
{
    registry->chanceCurve = VantoEngine::AnimationCurve::Linear(0.0f, 10.0f, 10.0f, 60.0f);
    registry->missCounter = 3;
    EXPECT_EQ(25, registry->GetChanceFromCurve()) << "10 + 3 x 5";
    // A flat 0.9 tells truncation from rounding: the chance becomes 0, while rounding would make
    // it 1.
    registry->chanceCurve = VantoEngine::AnimationCurve::Linear(0.0f, 0.9f, 1.0f, 0.9f);
    EXPECT_EQ(0, registry->GetChanceFromCurve());
}

TEST_F(EventChainTest, DirectChainEventsQueueWithADelayStartAtOnceOrStayWhenTheStartFails)
{
    // Each definition takes another way through the step: one has a delay, one can start at once,
    // one finds no targets, one has a condition that fails, and one belongs to a chain in state 2.
    // The last would pass its conditions, so only the chain's state keeps it back.
    ScenarioEventDefinition* delayed = ChainEvent("delayed", nullptr);
    delayed->chainStartDelay = 4;
    ScenarioEventDefinition* now = ChainEvent("now", nullptr);
    ScenarioEventDefinition* failing = ChainEvent("failing", nullptr);
    failing->requiresTargets = true; // no selector finds any
    ScenarioEventDefinition* waiting = ChainEvent("waiting", nullptr);
    waiting->conditionOverride = &AlwaysFalse;
    ScenarioEventDefinition* past = ChainEvent("past", "done");
    Chain("done", 2);
    for (ScenarioEventDefinition* definition : {delayed, now, failing, waiting, past})
        manager->AddChainEvent(definition);
    // Any number other than 0 will do; it shows that a direct start resets the registry's miss
    // counter, which otherwise belongs to the random chain rolls.
    registry->missCounter = 6;
    manager->ProcessChainEvents();
    EXPECT_EQ(0, registry->missCounter);
    // Two entries are removed from the front while the list is walked. The other three must all
    // have been looked at and must keep their order.
    EXPECT_EQ((std::vector<ScenarioEventDefinition*>{failing, waiting, past}),
              std::vector<ScenarioEventDefinition*>(manager->GetDirectChainEvents().begin(),
                                                    manager->GetDirectChainEvents().end()));
    ASSERT_EQ(1u, manager->GetPendingStarts().size());
    // The definition itself is filed here and not a clone, unlike a start by key. It has left the
    // chain list, so no template stays behind to be started again.
    EXPECT_EQ(delayed, manager->GetPendingStarts()[0]->definition);
    EXPECT_EQ(4, manager->GetPendingStarts()[0]->delay);
    ASSERT_EQ(1u, manager->GetStartQueue().size());
    EXPECT_EQ(a, manager->GetStartQueue()[0]->nation);

    registry->missCounter = 6;
    // The second run finds only the three that could not start, so it must leave the counter
    // alone. A reset on each run would keep the random chance from ever building up.
    manager->ProcessChainEvents();
    EXPECT_EQ(6, registry->missCounter) << "nothing started";
    EXPECT_EQ(3u, manager->GetDirectChainEvents().size()) << "the failed start is tried again";
}

TEST_F(EventChainTest, TheDaysChainStepNeedsTheDebugFlagAndARegistryNotSuspended)
{
    // The event could start on any of the three days, so each day that leaves it in the list is
    // explained by the one switch that is off. A day without the chain step must not drop the
    // event either, as day 3 still needs it.
    Register({});
    ScenarioEventDefinition* direct = ChainEvent("direct", nullptr);
    manager->AddChainEvent(direct);
    Game::DebugOptions::SetMask(0);
    RunDay(1);
    EXPECT_EQ(1u, manager->GetDirectChainEvents().size()) << "no chain flag";
    Game::DebugOptions::SetMask(Game::DebugOptions::kChainEvents | 4);
    Game::EventChainRegistry::SetSuspended(true);
    RunDay(2);
    EXPECT_EQ(1u, manager->GetDirectChainEvents().size()) << "suspended";
    Game::EventChainRegistry::SetSuspended(false);
    RunDay(3);
    EXPECT_TRUE(manager->GetDirectChainEvents().empty());
}

TEST_F(EventChainTest, ALoadTakesTheChainListsBackOnlyUnderTheChainFlag)
{
    ScenarioEventDefinition* direct = ChainEvent("direct", nullptr);
    // A direct event that cannot start stays in its list, so this one is sure to be in the save.
    direct->conditionOverride = &AlwaysFalse;
    ScenarioEventDefinition* random = ChainEvent("random", "c");
    Register({});
    manager->AddChainEvent(direct);
    manager->AddRandomChainEvent(random);
    const std::vector<uint8_t> bytes = SaveBytes();
    // The same bytes are loaded under both masks, so the flag matters at the restore and not while
    // reading: the record is read in full either way. The lists are emptied before each round, so
    // what they hold afterwards can only come from the restore.
    for (const int32_t mask : {0, Game::DebugOptions::kChainEvents})
    {
        Game::DebugOptions::SetMask(mask);
        manager->ClearChainEvents();
        Game::BinaryReader reader(bytes);
        Game::ScenarioEventSaveState* state = ScenarioEventManager::ReadSaveState(reader);
        ASSERT_NE(nullptr, state);
        manager->RestoreSaveState(*state);
        const size_t expected = mask != 0 ? 1u : 0u;
        EXPECT_EQ(expected, manager->GetDirectChainEvents().size()) << mask;
        EXPECT_EQ(expected, manager->GetRandomChainEvents().size()) << mask;
    }
    // The entry is the original object and not a copy, so the restore found it by its key even
    // though the lists had been emptied.
    EXPECT_EQ(direct, manager->GetDirectChainEvents()[0]);
}

} // namespace scenarioeventtests
