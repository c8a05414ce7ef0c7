// Mission slots in a played session: started and completed by key, the monthly fall of completed
// slots' progress, the draw of a slot by kind, missions found by key, and their state in save record 15.

#include <set>

#include "Game/Data/Saves/SaveGameFile.h"
#include "Game/Diplomacy/Events/RunningEvent.h"
#include "Game/Diplomacy/Events/ScenarioEventDefinition.h"
#include "Game/Diplomacy/Events/ScenarioEventManager.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Model/Session/DebugOptions.h"
#include "Game/Model/Session/GameSessionTestSupport.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/Modules/NationScriptModule.h"
#include "Game/Rules/Conditions/ModuleCondition.h"
#include "Game/Rules/Missions/ActiveMissionTracker.h"
#include "Game/Rules/Missions/MissionManager.h"
#include "Game/Rules/Missions/MissionSaveData.h"
#include "Game/Rules/Missions/MissionSet.h"
#include "Game/Rules/Missions/MissionSlot.h"
#include "Game/Rules/Objectives/ScenarioObjective.h"
#include "ScriptingAPI/Math/Random.h"

namespace gamesessiontests
{
using Game::GameList;

namespace
{
// A mission on the player's kind-2 value, never met until Meet.
Game::ScenarioObjective* MissionOf(const char* key)
{
    Game::ScenarioObjective* mission = Game::ScenarioObjective::New();
    mission->identifier = StringNew(key);
    Game::TargetedModuleCondition* condition = Game::TargetedModuleCondition::New();
    condition->moduleKind = 2;
    condition->comparison = 3;
    condition->threshold = 1e9f;
    mission->completionConditions->Add(condition);
    return mission;
}

int32_t s_MissionTestHeard = 0;
void MissionTestHeard()
{
    ++s_MissionTestHeard;
}

void Meet(Game::ScenarioObjective* mission)
{
    (*mission->completionConditions)[0]->threshold = -1.0f;
}

Game::MissionSet* SetOf(std::initializer_list<Game::ScenarioObjective*> missions)
{
    Game::MissionSet* set = Game::MissionSet::New();
    for (Game::ScenarioObjective* mission : missions)
        set->missions->Add(mission);
    return set;
}

Game::MissionSlot* SlotOf(const char* key, int32_t kind, Game::MissionSet* set)
{
    Game::MissionSlot* slot = Game::MissionSlot::New();
    slot->key = StringNew(key);
    slot->kind = kind;
    slot->runningDays = 30;
    slot->completionDays = 10;
    if (set != nullptr)
        slot->missionSets->Add(set);
    return slot;
}
} // namespace

class MissionSessionTest : public SaveGameSessionTest
{
protected:
    void SetUp() override
    {
        SaveGameSessionTest::SetUp();
        Game::DebugOptions::SetMask(Game::MissionManager::kOption);
        Game::MissionManager::SetDisabled(false);
        Game::MissionManager::ClearSlotChanged();
    }

    void TearDown() override
    {
        Game::DebugOptions::SetMask(0);
        Game::MissionManager::SetDisabled(false);
        SaveGameSessionTest::TearDown();
    }

    // A game with the tracker and a manager of two slots ("a" offers "m1" and "m2", "b" offers "m3").
    void StartGame()
    {
        session = PlayNewGame(0);
        tracker = Instance<Game::ActiveMissionTracker>(
            MakePrefab(Game::ActiveMissionTracker::StaticClass(), "Mission Tracker"));
        manager = Instance<Game::MissionManager>(MakePrefab(Game::MissionManager::StaticClass(), "Missions"));
        manager->missionSlots->Add(SlotOf("a", 1, SetOf({MissionOf("m1"), MissionOf("m2")})));
        manager->missionSlots->Add(SlotOf("b", 2, SetOf({MissionOf("m3")})));
        manager->missionSets->Add(SetOf({MissionOf("m9")}));
    }

    Game::MissionSlot* Slot(int32_t index) const { return (*manager->missionSlots)[index]; }
    int32_t Today() const { return session->GetClock()->GetDay(); }

    GameSession* session = nullptr;
    Game::ActiveMissionTracker* tracker = nullptr;
    Game::MissionManager* manager = nullptr;
};

TEST_F(MissionSessionTest, SlotsStartAndCompleteByKeyAndTellTheirListeners)
{
    StartGame();
    int32_t& heard = s_MissionTestHeard;
    heard = 0;
    manager->AddChangedListener(Game::MissionManager::ChangedListener::FromFunction<&MissionTestHeard>());
    Game::MissionSlot* a = Slot(0);
    PlayDays(2);

    manager->StartSlotByKey(StringNew("a"));
    EXPECT_EQ(Game::MissionSlot::kRunning, a->state);
    EXPECT_EQ(Today() + 30, a->deadlineDay);
    EXPECT_TRUE(tracker->IsRunning(a));
    EXPECT_TRUE(manager->HasRunningSlot());
    EXPECT_TRUE(Game::MissionManager::HasSlotChanged());
    EXPECT_EQ(1, heard);
    ASSERT_EQ(2u, a->GetMissions().size());

    // Its chosen mission is met: the tracker's daily check completes the slot.
    Game::ScenarioObjective* chosen = a->GetMissions()[0];
    tracker->Choose(a, chosen);
    a->removedMissions.push_back(StringNew("m2"));
    Meet(chosen);
    PlayDays(1);
    EXPECT_EQ(Game::MissionSlot::kCompleted, a->state);
    EXPECT_EQ(Today() + 10, a->completedDay);
    EXPECT_TRUE(chosen->completed);
    EXPECT_FALSE(tracker->IsRunning(a));
    EXPECT_FALSE(manager->HasRunningSlot());

    manager->CompleteSlotByKey(StringNew("a")); // only from running
    EXPECT_EQ(Today() + 10, a->completedDay);
    EXPECT_EQ(2, heard);
    // Started again from completed: running without a new preparation.
    manager->StartSlotByKey(StringNew("a"));
    EXPECT_EQ(Game::MissionSlot::kRunning, a->state);
    EXPECT_EQ(1u, a->removedMissions.size());

    LogCapture log;
    manager->StartSlotByKey(StringNew("nowhere"));
    manager->CompleteSlotByKey(StringNew("nowhere"));
    ASSERT_EQ(1u, log.Messages().size());
    EXPECT_NE(std::string::npos, log.Messages()[0].text.find("\"nowhere\""));
    EXPECT_EQ(3, heard) << "an unknown key tells nobody";
}

TEST_F(MissionSessionTest, ACompletedSlotsProgressFallsOnTheFirstDayOfEachMonthOnly)
{
    StartGame();
    manager->monthlyDecay = 1.5f;
    Slot(0)->state = Game::MissionSlot::kCompleted;
    Slot(0)->progress = 100.0f;
    Slot(1)->state = Game::MissionSlot::kRunning;
    Slot(1)->progress = 100.0f;
    float expected = 100.0f;
    int32_t months = 0;
    for (int32_t day = 0; day < 70; ++day)
    {
        PlayDays(1);
        if (session->GetClock()->HasMonthChanged())
        {
            expected -= 1.5f;
            ++months;
            EXPECT_EQ(1, session->GetClock()->GetDayOfMonth());
        }
        ASSERT_FLOAT_EQ(expected, Slot(0)->progress) << "day " << day + 1;
    }
    EXPECT_GE(months, 2);
    EXPECT_FLOAT_EQ(100.0f, Slot(1)->progress) << "only completed slots";

    Game::MissionManager::SetDisabled(true);
    PlayDays(40);
    EXPECT_FLOAT_EQ(expected, Slot(0)->progress) << "switched off: no daily step";
}

TEST_F(MissionSessionTest, ARandomSlotIsOfTheKindAndNoneForAKindNoSlotHas)
{
    StartGame();
    manager->missionSlots->Add(SlotOf("c", 1, nullptr));
    std::set<Game::MissionSlot*> drawn;
    for (int32_t i = 0; i < 64; ++i)
    {
        Game::MissionSlot* slot = manager->PickRandomSlot(1);
        ASSERT_NE(nullptr, slot);
        EXPECT_EQ(1, slot->kind);
        drawn.insert(slot);
    }
    EXPECT_EQ(2u, drawn.size());
    EXPECT_EQ(Slot(1), manager->PickRandomSlot(2));
    EXPECT_EQ(nullptr, manager->PickRandomSlot(7));
}

// Missions are found in the slots' own copies first, then among the copies of every set; a copy starts
// inactive and owns its conditions.
TEST_F(MissionSessionTest, MissionsAreFoundByKeyInTheSlotsFirstAndAreCopiesOfTheirTemplates)
{
    StartGame();
    Game::ScenarioObjective* template1 = (*(*Slot(0)->missionSets)[0]->missions)[0];
    template1->started = true;
    template1->completed = true;

    Game::ScenarioObjective* m1 = Game::MissionManager::FindMissionByKey(StringNew("m1"));
    ASSERT_NE(nullptr, m1);
    EXPECT_EQ(Slot(0)->GetMissions()[0], m1);
    EXPECT_NE(template1, m1);
    EXPECT_FALSE(m1->started);
    EXPECT_FALSE(m1->completed);
    Meet(m1);
    EXPECT_FLOAT_EQ(1e9f, (*template1->completionConditions)[0]->threshold);

    Game::ScenarioObjective* m9 = Game::MissionManager::FindMissionByKey(StringNew("m9"));
    ASSERT_NE(nullptr, m9);
    EXPECT_EQ(manager->GetAllMissions()[0], m9);
    EXPECT_EQ(nullptr, Game::MissionManager::FindMissionByKey(StringNew("m404")));
}

// A running slot with a chosen mission and one without: the second saves an empty key and no mission,
// and both load back running, to the same bytes.
TEST_F(MissionSessionTest, RunningSlotsLoadBackToTheSameBytesAndAnUnchosenOneSavesAnEmptyKey)
{
    StartGame();
    PlayDays(3);
    manager->StartSlotByKey(StringNew("a"));
    manager->StartSlotByKey(StringNew("b"));
    Game::ScenarioObjective* chosen = Slot(0)->FindMission(StringNew("m2"));
    tracker->Choose(Slot(0), chosen);
    Slot(0)->Activate(false, tracker);
    Slot(0)->value = 7;
    Slot(0)->progress = 0.25f;
    Slot(0)->removedMissions.push_back(StringNew("m1"));
    (*chosen->completionConditions)[0]->progressValue = 3.5f;

    const std::vector<uint8_t> saved = SessionTestSave(*session);
    const Game::SaveParseResult parsed = Game::SaveGameFile::Parse(saved, Game::SaveReferences::Of(*session), nullptr);
    ASSERT_NE(nullptr, parsed.contents) << parsed.error;
    EXPECT_TRUE(parsed.header->missionsActive);
    ASSERT_NE(nullptr, parsed.contents->missions);
    const Game::MissionSaveRecord* unchosen = parsed.contents->missions->Find(StringNew("b"));
    ASSERT_NE(nullptr, unchosen);
    EXPECT_EQ("", gametestsupport::Utf8(unchosen->chosenMissionKey));
    EXPECT_EQ(nullptr, unchosen->chosenMission);

    Slot(0)->state = Game::MissionSlot::kIdle;
    Slot(1)->state = Game::MissionSlot::kIdle;
    tracker->Reset();
    SessionTestExpectReloadSavesTheSameBytes(*session, saved);
    EXPECT_EQ(Game::MissionSlot::kRunning, Slot(0)->state);
    EXPECT_EQ(Game::MissionSlot::kRunning, Slot(1)->state);
    EXPECT_TRUE(tracker->IsRunning(Slot(0)));
    EXPECT_TRUE(tracker->IsRunning(Slot(1)));
    EXPECT_EQ(nullptr, tracker->GetChosen(Slot(1)));
    Game::ScenarioObjective* resumed = tracker->GetChosen(Slot(0));
    ASSERT_NE(nullptr, resumed);
    EXPECT_EQ("m2", gametestsupport::Utf8(resumed->identifier));
    EXPECT_TRUE(resumed->started);
    EXPECT_FLOAT_EQ(3.5f, (*resumed->completionConditions)[0]->progressValue);
    EXPECT_EQ(nullptr, Slot(0)->FindMission(StringNew("m1"))) << "taken out of the candidates";
    EXPECT_EQ(7, Slot(0)->value);
    EXPECT_FLOAT_EQ(0.25f, Slot(0)->progress);
}

// A completed slot keeps the mission it ran through a load, and a load forgets what the game did after
// the save: a mission completed later is not completed in the loaded game, a candidate taken out later is
// offered again.
TEST_F(MissionSessionTest, ALoadKeepsACompletedSlotsMissionAndForgetsWhatCameAfterTheSave)
{
    StartGame();
    PlayDays(2);
    const std::vector<uint8_t> beforeStart = SessionTestSave(*session);
    manager->StartSlotByKey(StringNew("a"));
    Game::ScenarioObjective* chosen = Slot(0)->FindMission(StringNew("m1"));
    tracker->Choose(Slot(0), chosen);
    Slot(0)->Activate(false, tracker);
    Meet(chosen);
    PlayDays(1);
    ASSERT_EQ(Game::MissionSlot::kCompleted, Slot(0)->state);
    ASSERT_TRUE(Game::NationScriptModule::IsGoalReached(StringNew("m1"), true));

    const std::vector<uint8_t> completed = SessionTestSave(*session);
    SessionTestExpectReloadSavesTheSameBytes(*session, completed);
    EXPECT_FALSE(tracker->IsRunning(Slot(0)));
    EXPECT_TRUE(Game::NationScriptModule::IsGoalReached(StringNew("m1"), true));

    ASSERT_EQ("", SessionTestLoad(*session, beforeStart));
    EXPECT_EQ(Game::MissionSlot::kIdle, Slot(0)->state);
    EXPECT_EQ(nullptr, tracker->GetChosen(Slot(0)));
    EXPECT_FALSE(Game::NationScriptModule::IsGoalReached(StringNew("m1"), true)) << "completed after the save";

    // A load that took "m1" out of the slot does not stop a later load of a save that chose it.
    Slot(0)->removedMissions.push_back(StringNew("m1"));
    const std::vector<uint8_t> withoutM1 = SessionTestSave(*session);
    ASSERT_EQ("", SessionTestLoad(*session, withoutM1));
    ASSERT_EQ(nullptr, Slot(0)->FindMission(StringNew("m1")));
    ASSERT_EQ("", SessionTestLoad(*session, completed));
    EXPECT_TRUE(Game::NationScriptModule::IsGoalReached(StringNew("m1"), true));
}

// An empty place in the scene's slot list is no slot: the save skips it and loads back.
TEST_F(MissionSessionTest, AnEmptyPlaceInTheSlotListIsNeitherSavedNorExpected)
{
    StartGame();
    manager->missionSlots->Add(nullptr);
    manager->missionSlots->Add(SlotOf("c", 3, SetOf({MissionOf("m4")})));
    manager->StartSlotByKey(StringNew("c"));
    const std::vector<uint8_t> saved = SessionTestSave(*session);
    SessionTestExpectReloadSavesTheSameBytes(*session, saved);
    EXPECT_EQ(Game::MissionSlot::kRunning, Slot(3)->state);
}

// A completed slot's chosen mission pays its reward to the player: the amounts to the player's modules,
// and its follow-up event scheduled at least a day ahead.
TEST_F(MissionSessionTest, ACompletedMissionPaysItsRewardAndItsEventNeverFallsOnTheSameDay)
{
    m_WithEvents = true;
    StartGame();
    const Game::ScenarioEventManager* events = session->GetEventManager();
    ASSERT_NE(nullptr, events);
    struct Case
    {
        const char* event;
        int32_t delay;
        int32_t scheduled;
    };
    Game::Nation* player = session->GetPlayerNation();
    Game::IntValueModule* treasury = Game::IntValueModule::Of(player->GetStateSet()->GetTreasury());
    for (const Case& c : {Case{"event0", -5, 1}, Case{"event1", 3, 4}, Case{"event2", 0, 1}})
    {
        Game::MissionSlot* slot = Slot(0);
        manager->StartSlotByKey(slot->key);
        Game::ScenarioObjective* chosen = slot->GetMissions()[0];
        tracker->Choose(slot, chosen);
        chosen->rewardAmount2 = 250;
        chosen->followUpEventKey = StringNew(c.event);
        chosen->followUpDelay = c.delay;
        const int32_t before = treasury->GetValue();
        {
            LogCapture quiet;
            manager->CompleteSlotByKey(slot->key);
        }
        EXPECT_EQ(before + 250, treasury->GetValue()) << c.event;
        const Game::PendingEventStart* pending = nullptr;
        for (const Game::PendingEventStart* start : events->GetPendingStarts())
            if (gametestsupport::Utf8(start->definition->eventKey) == c.event)
                pending = start;
        ASSERT_NE(nullptr, pending) << c.event;
        EXPECT_EQ(c.scheduled, pending->delay) << c.event;
    }
}

// A description pattern its arguments cannot fill is warned of once, with the mission's key; the mission
// runs all the same. A slot's chosen mission is checked when it starts to run.
TEST_F(MissionSessionTest, ADescriptionItsArgumentsCannotFillIsWarnedOfOnceNamingTheMission)
{
    StartGame();
    Game::ScenarioObjective* mission = MissionOf("m7");
    struct Case
    {
        const char* pattern;
        size_t arguments;
        bool warned;
    };
    for (const Case& c : {Case{"{0} of {1}", 1, true}, Case{"{0} of {1}", 2, false}, Case{"plain", 0, false},
                          Case{"{0", 1, true}, Case{"{{0}}", 0, false}})
    {
        GameList<scriptrt::String*> arguments(c.arguments, StringNew("x"));
        LogCapture log;
        mission->CheckFormat(StringNew(c.pattern), arguments);
        ASSERT_EQ(c.warned ? 1u : 0u, log.Messages().size()) << c.pattern;
        if (c.warned)
        {
            EXPECT_NE(std::string::npos, log.Messages()[0].text.find("\"m7\"")) << log.Messages()[0].text;
        }
    }

    Game::MissionSlot* a = Slot(0);
    Game::ScenarioObjective* chosen = a->FindMission(StringNew("m1"));
    chosen->description = StringNew("take {0}");
    tracker->Choose(a, chosen);
    LogCapture log;
    manager->StartSlotByKey(a->key);
    size_t warnings = 0;
    for (const LogCapture::Message& message : log.Messages())
        warnings += message.text.find("\"m1\": the description") != std::string::npos ? 1 : 0;
    EXPECT_EQ(1u, warnings);
    EXPECT_TRUE(chosen->started);
}

// The records carry the slots' keys: a save of another slot list is refused, naming it, and the game
// stays as it was.
TEST_F(MissionSessionTest, ASaveOfAnotherSlotListIsRefusedNamingIt)
{
    StartGame();
    manager->StartSlotByKey(StringNew("a"));
    const std::vector<uint8_t> saved = SessionTestSave(*session);
    struct Case
    {
        const char* name;
        void (*change)(Game::MissionManager& manager);
        const char* told;
    };
    const Case cases[] = {
        {"one more slot", [](Game::MissionManager& m) { m.missionSlots->Add(SlotOf("c", 1, nullptr)); },
         "2 mission slots and the game's slot list has 3"},
        {"a slot renamed", [](Game::MissionManager& m) { (*m.missionSlots)[1]->key = StringNew("z"); },
         "mission slot \"b\" is not in the game's slot list"},
    };
    for (const Case& c : cases)
    {
        Game::MissionSlot* first = Slot(0);
        Game::MissionSlot* second = Slot(1);
        c.change(*manager);
        std::string refused;
        {
            LogCapture quiet;
            refused = SessionTestLoad(*session, saved);
        }
        EXPECT_NE(std::string::npos, refused.find("record 15 (MissionManager)")) << c.name << ": " << refused;
        EXPECT_NE(std::string::npos, refused.find(c.told)) << c.name << ": " << refused;
        EXPECT_EQ(Game::MissionSlot::kRunning, first->state) << c.name;
        manager->missionSlots->Clear();
        manager->missionSlots->Add(first);
        manager->missionSlots->Add(second);
        second->key = StringNew("b");
    }
}

// A save made with missions switched off carries no record and switches them off when loaded; one made
// with them on switches them on again.
TEST_F(MissionSessionTest, TheSaveTellsWhetherMissionsPlayAndItsLoadSetsTheSwitch)
{
    StartGame();
    Game::MissionManager::SetDisabled(true);
    const std::vector<uint8_t> off = SessionTestSave(*session);
    Game::MissionManager::SetDisabled(false);
    const std::vector<uint8_t> on = SessionTestSave(*session);
    EXPECT_GT(on.size(), off.size());

    ASSERT_EQ("", SessionTestLoad(*session, off));
    EXPECT_TRUE(Game::MissionManager::IsDisabled());
    ASSERT_EQ("", SessionTestLoad(*session, on));
    EXPECT_FALSE(Game::MissionManager::IsDisabled());

    // Without the missions option the record cannot be read: the save is refused.
    Game::DebugOptions::SetMask(0);
    EXPECT_NE(std::string::npos, SessionTestLoad(*session, on).find("mission records"));
}

// The script module's goal condition falls back to the missions: a mission's completed flag, or the
// expected answer for a key a slot has taken out.
TEST_F(MissionSessionTest, TheScriptGoalConditionFallsBackToTheMissions)
{
    StartGame();
    Game::ScenarioObjective* m3 = Game::MissionManager::FindMissionByKey(StringNew("m3"));
    ASSERT_NE(nullptr, m3);
    EXPECT_FALSE(Game::NationScriptModule::IsGoalReached(StringNew("m3"), true));
    m3->completed = true;
    EXPECT_TRUE(Game::NationScriptModule::IsGoalReached(StringNew("m3"), true));
    Slot(0)->removedMissions.push_back(StringNew("gone"));
    EXPECT_TRUE(Game::NationScriptModule::IsGoalReached(StringNew("gone"), true));
    EXPECT_FALSE(Game::NationScriptModule::IsGoalReached(StringNew("unknown"), true));
    Game::DebugOptions::SetMask(0);
    EXPECT_FALSE(Game::NationScriptModule::IsGoalReached(StringNew("m3"), true)) << "without the option: no missions";
}
} // namespace gamesessiontests
