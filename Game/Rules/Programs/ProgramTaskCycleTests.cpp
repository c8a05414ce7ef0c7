// The program task cycle: draws from the available tasks, completion on the step after the condition
// holds, stopped programs leaving the waiting list, the drop with and without its confirmation, and the
// programs switch of the preferences.

#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "Game/Data/Keys.h"
#include "Game/Model/Base/BinaryStream.h"
#include "Game/Model/Session/DebugOptions.h"
#include "Game/Modules/ModuleWorldTestSupport.h"
#include "Game/Rules/Conditions/ModuleCondition.h"
#include "Game/Rules/Content/ContentPack.h"
#include "Game/Rules/Objectives/ScenarioObjective.h"
#include "Game/Rules/Programs/NationalProgram.h"
#include "Game/Rules/Programs/ProgramObjectiveManager.h"
#include "Game/Rules/Programs/ProgramRegistry.h"
#include "Game/Rules/Programs/ProgramStateModule.h"
#include "Game/Rules/Programs/ProgramTaskSaveData.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Settings/PlayerPrefs.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace programtaskcycletests
{
using Game::NationalProgram;
using Game::ProgramObjectiveManager;
using Game::ScenarioObjective;
using nationtestsupport::Text;

// A kind-2 condition that holds (value >= -1) or never holds (value < -1).
Game::TargetedModuleCondition* Holding(bool holds)
{
    // Both variants share the threshold of -1, so a test can turn a condition on or off later by
    // writing its comparison alone: 3 holds, 4 does not.
    Game::TargetedModuleCondition* condition = Game::TargetedModuleCondition::New();
    condition->moduleKind = 2;
    condition->comparison = holds ? 3 : 4;
    condition->threshold = -1.0f;
    return condition;
}

// Gives each test a world with an applied content pack, a current registry and one program,
// "works", whose single stage starts empty. Tests add their tasks with AddTask, start the program
// through the registry and then move the cycle on by hand, one Update at a time.
class ProgramTaskCycleTest : public moduleworldtestsupport::ModuleWorldTest
{
protected:
    void SetUp() override
    {
        ModuleWorldTest::SetUp();
        // The preference outlives a single test, so it is removed here as well as in TearDown; a
        // value left behind by an interrupted run would otherwise decide whether the cycle runs.
        VantoEngine::PlayerPrefs::DeleteKey(Text(Game::Keys::kProgramsSwitchedOffPreference));
        pack = static_cast<Game::ContentPack*>(MakeBehaviour(Game::ContentPack::StaticClass(), "Pack").GetInstance());
        Game::DebugOptions::SetMask(Game::DebugOptions::kContentApplied);
        programs = Game::ProgramRegistry::New();
        // The registry has to be current before the manager is fetched on the next line, so that
        // the tests hold the manager in force for this scenario.
        Game::ProgramRegistry::BeginScenario(programs);
        tasks = ProgramObjectiveManager::GetCurrent();
        program = NationalProgram::New();
        program->name = Text("works");
        program->key = Text("program.works");
        // The two waits differ on purpose: a next-task day of today + 5 can only come from a
        // success, today + 9 only from a paid drop.
        program->intervalAfterSuccess = 5;
        program->intervalAfterFailure = 9;
        programs->programs->Add(program);
        stage = Game::ProgramObjectiveStage::New();
        program->objectiveStages->Add(stage);
    }

    void TearDown() override
    {
        // The registry, the option mask, the pack's flags and the screen hooks are static, so
        // whatever a test changed would reach the next one. They are put back before the base
        // class takes the world down.
        Game::ProgramRegistry::BeginScenario(nullptr);
        Game::DebugOptions::SetMask(0);
        Game::ContentPack::SetSwitchedOff(false);
        Game::ContentPack::SetChanged(false);
        ProgramObjectiveManager::Screens = {};
        VantoEngine::PlayerPrefs::DeleteKey(Text(Game::Keys::kProgramsSwitchedOffPreference));
        ModuleWorldTest::TearDown();
    }

    // A task of the program that can start and is not complete yet.
    ScenarioObjective* AddTask(const char* id, int32_t reward = 10, int32_t penalty = 15)
    {
        // The defaults are chosen to be told apart from a start at 50: the reward leads to 60, the
        // penalty to 35. With its start condition holding and its completion condition not, the
        // task can be drawn but stays open until MakeComplete.
        ScenarioObjective* task = ScenarioObjective::New();
        task->identifier = Text(id);
        task->progressReward = reward;
        task->progressPenalty = penalty;
        task->startConditions->Add(Holding(true));
        task->completionConditions->Add(Holding(false));
        stage->objectives->Add(task);
        return task;
    }

    // Needs a task that already has a completion condition, as AddTask gives it. It only makes the
    // condition hold; the task is completed by the next Update.
    static void MakeComplete(ScenarioObjective& task) { (*task.completionConditions)[0]->comparison = 3; }

    // Started through the registry, as the start hooks do: the program waits for its first task.
    void StartProgram()
    {
        // A failed ASSERT leaves only this helper, not the test that called it, so the test would
        // go on with a program that is not running.
        ASSERT_TRUE(programs->StartProgram(program->key));
        // Set after the start, and halfway, so that neither a reward nor a penalty used here meets
        // the clamp at 0 or 100: 50 + 20 = 70 and 50 - 15 = 35.
        program->SetProgress(50.0f);
    }

    bool IsWaiting(const NationalProgram* which) const
    {
        // Compares pointers, so a different program with the same key would not count.
        for (const NationalProgram* waiting : tasks->GetWaiting())
            if (waiting == which)
                return true;
        return false;
    }

    Game::ContentPack* pack = nullptr;
    Game::ProgramRegistry* programs = nullptr;
    ProgramObjectiveManager* tasks = nullptr;
    NationalProgram* program = nullptr;
    // The program's only stage; AddTask puts every task here.
    Game::ProgramObjectiveStage* stage = nullptr;
};

TEST_F(ProgramTaskCycleTest, TheOnlyAvailableTaskIsAssignedAndAnnouncedAsAChange)
{
    // Turned to "value < -1" below, this task cannot start, which leaves a single candidate and
    // makes the result independent of the random draw.
    ScenarioObjective* blocked = AddTask("blocked");
    (*blocked->startConditions)[0]->comparison = 4;
    ScenarioObjective* open = AddTask("open");
    StartProgram();
    ASSERT_TRUE(IsWaiting(program));
    // Cleared after the start, so that a flag seen at the end of the test was raised by the update
    // and not by the setup.
    Game::ContentPack::SetChanged(false);

    tasks->Update();
    EXPECT_EQ(open, tasks->GetOffer(program));
    EXPECT_TRUE(open->started);
    EXPECT_FALSE(IsWaiting(program));
    EXPECT_TRUE(Game::ContentPack::HasChanged());
}

TEST_F(ProgramTaskCycleTest, TheDrawFollowsTheEngineGenerator)
{
    // Six candidates make an accidental match unlikely: if the draw ignored the seed, two rounds
    // would agree about one time in six.
    for (const char* id : {"t0", "t1", "t2", "t3", "t4", "t5"})
        AddTask(id);
    StartProgram();
    std::vector<std::string> drawn;
    for (int round = 0; round < 2; ++round)
    {
        // Seeding again before each round puts the generator at the same point, so the same
        // candidates must give the same task.
        VantoEngine::Random::InitState(1234);
        ASSERT_TRUE(tasks->AssignRandomTask(program));
        drawn.push_back(scriptrt::StringToUTF8(tasks->GetOffer(program)->identifier));
        // The forced drop frees the task at no cost, so the second round chooses from the same six
        // tasks as the first.
        tasks->DropTask(program, true);
    }
    EXPECT_EQ(drawn[0], drawn[1]);
}

TEST_F(ProgramTaskCycleTest, ATaskCompletedOnTheStepItWasAssignedCompletesOnTheNextStep)
{
    ScenarioObjective* task = AddTask("once", 20);
    // Only a once-only task is expected in the completed keys and gone from the pending ones
    // afterwards, which the last checks look at.
    task->onceOnly = true;
    StartProgram();
    tasks->Update();
    ASSERT_EQ(task, tasks->GetOffer(program));
    MakeComplete(*task);
    EXPECT_EQ(task, tasks->GetOffer(program)); // nothing checks it before the next step

    // This step finds the condition holding, pays the reward of 20 (50 + 20 = 70), sets the next
    // day from the success wait of 5 and puts the program back among the waiting.
    tasks->Update();
    EXPECT_EQ(nullptr, tasks->GetOffer(program));
    EXPECT_FALSE(task->started);
    EXPECT_EQ(70.0f, program->GetProgress());
    EXPECT_EQ(clock->GetDay() + 5, program->GetNextObjectiveDay());
    EXPECT_TRUE(IsWaiting(program));
    ASSERT_EQ(1u, program->GetCompletedKeys().size());
    EXPECT_TRUE(scriptrt::StringEquals(program->GetCompletedKeys()[0], Text("once")));
    // The program had this one task, so with it done for good nothing is left to draw.
    EXPECT_TRUE(program->GetPendingObjectives().empty());
}

TEST_F(ProgramTaskCycleTest, AWaitingProgramDrawsOnItsNextTaskDayAndStaysVacantWithoutTasks)
{
    ScenarioObjective* task = AddTask("late");
    (*task->startConditions)[0]->comparison = 4;
    StartProgram();
    tasks->Update();
    EXPECT_TRUE(IsWaiting(program)); // no available task: tried again later

    (*task->startConditions)[0]->comparison = 3;
    // The task can start by now, so the only thing holding it back in the next update is the day,
    // which is still one ahead.
    program->SetNextObjectiveDay(clock->GetDay() + 1);
    tasks->Update();
    EXPECT_EQ(nullptr, tasks->GetOffer(program));
    // The day now equals the next-task day, and that is enough: the program draws on the day
    // itself, not the day after.
    clock->AdvanceDay();
    tasks->Update();
    EXPECT_EQ(task, tasks->GetOffer(program));
}

TEST_F(ProgramTaskCycleTest, AStoppedProgramLeavesTheWaitingListWithoutADraw)
{
    AddTask("never drawn");
    StartProgram();
    program->End(); // ended behind the registry's back: still among the waiting
    ASSERT_TRUE(IsWaiting(program));
    // Notes the first number that seed 99 gives, then seeds again. Had the update drawn anything,
    // the generator would have moved on and the last check would get a later number.
    VantoEngine::Random::InitState(99);
    const int32_t expected = VantoEngine::Random::Range(0, 1000000);
    VantoEngine::Random::InitState(99);

    tasks->Update();
    EXPECT_FALSE(IsWaiting(program));
    EXPECT_EQ(nullptr, tasks->GetOffer(program));
    EXPECT_EQ(expected, VantoEngine::Random::Range(0, 1000000));
}

TEST_F(ProgramTaskCycleTest, AConfirmedDropCostsThePenaltyAndTheLongerWaitAForcedDropNeither)
{
    // An offset of -1 stands for "the next-task day is unchanged"; other values are days from
    // today.
    struct Case
    {
        bool forced;
        float progress;
        int32_t nextDayOffset;
        bool waiting;
    };
    ScenarioObjective* task = AddTask("dropped", 10, 15);
    // The confirmed drop goes from 50 to 50 - 15 = 35, waits 9 days and returns the program to the
    // waiting list. The forced one keeps 50 and the old day, and leaves the program out of the
    // list.
    for (const Case& c : {Case{false, 35.0f, 9, true}, Case{true, 50.0f, -1, false}})
    {
        // Both cases use the same program and task, so the cycle, the state and the progress of
        // the case before are cleared first.
        tasks->Reset();
        program->End();
        program->SetProgress(0.0f);
        StartProgram();
        tasks->Update();
        ASSERT_EQ(task, tasks->GetOffer(program));
        // Read after the task was assigned and before the drop, so it is the value a forced drop
        // has to leave alone.
        const int32_t nextBefore = program->GetNextObjectiveDay();

        tasks->DropTask(program, c.forced);
        if (!c.forced)
        {
            EXPECT_TRUE(tasks->IsDropQuestionOpen());
            // An unforced drop only opens the question; the task leaves and the penalty is paid
            // when the answer is yes.
            tasks->AnswerDrop(true);
        }
        EXPECT_EQ(nullptr, tasks->GetOffer(program)) << c.forced;
        EXPECT_FALSE(task->started) << c.forced;
        EXPECT_EQ(c.progress, program->GetProgress()) << c.forced;
        EXPECT_EQ(c.nextDayOffset < 0 ? nextBefore : clock->GetDay() + c.nextDayOffset, program->GetNextObjectiveDay())
            << c.forced;
        EXPECT_EQ(c.waiting, IsWaiting(program)) << c.forced;
    }
}

TEST_F(ProgramTaskCycleTest, StoppingAProgramDropsItsTaskWithoutItsCost)
{
    ScenarioObjective* task = AddTask("kept");
    StartProgram();
    tasks->Update();
    ASSERT_EQ(task, tasks->GetOffer(program));
    tasks->DropTask(program, false); // a question left open does not hold the forced drop up
    // Stopping takes the path of the forced drop: the open question closes with the task, and
    // progress stays at 50 instead of falling to 35.
    ASSERT_TRUE(programs->StopProgram(program->key));
    EXPECT_FALSE(tasks->IsDropQuestionOpen());
    EXPECT_EQ(nullptr, tasks->GetOffer(program));
    EXPECT_FALSE(IsWaiting(program));
    EXPECT_EQ(50.0f, program->GetProgress());
}

TEST_F(ProgramTaskCycleTest, TheDropQuestionNamesThePenaltyAndAKeptTaskStays)
{
    std::string asked;
    // The hook's lambda captures nothing, so it reaches the test's string through this static
    // pointer.
    static std::string* s_Asked = nullptr;
    s_Asked = &asked;
    ProgramObjectiveManager::Screens.askDrop = [](scriptrt::String* title, scriptrt::String* message)
    { *s_Asked = scriptrt::StringToUTF8(title) + "|" + scriptrt::StringToUTF8(message); };
    ScenarioObjective* task = AddTask("asked", 10, 15);
    StartProgram();
    tasks->Update();

    tasks->DropTask(program, false);
    // The message is put together from the question key, the task's own penalty and the cost key,
    // with single spaces between them. The keys themselves are expected here, not translated text.
    EXPECT_EQ(std::string(Game::Keys::kProgramDropTitleKey) + "|" + Game::Keys::kProgramDropQuestionKey + " 15 " +
                  Game::Keys::kProgramDropCostKey,
              asked);
    asked.clear();
    // The hook must not run a second time while the first question is open, which is why the text
    // was cleared just before.
    tasks->DropTask(program, false); // one question at a time
    EXPECT_TRUE(asked.empty());
    tasks->AnswerDrop(false);
    EXPECT_FALSE(tasks->IsDropQuestionOpen());
    EXPECT_EQ(task, tasks->GetOffer(program));
    EXPECT_EQ(50.0f, program->GetProgress());
    // The string is about to go out of scope, so the static pointer must not keep its address.
    // TearDown then removes the hook itself.
    s_Asked = nullptr;
}

TEST_F(ProgramTaskCycleTest, ATaskCompletedWhileItsDropIsAskedEndsTheQuestion)
{
    // With no wait after a success the next-task day is today, so one update can both complete the
    // first task and draw the second.
    program->intervalAfterSuccess = 0;
    ScenarioObjective* first = AddTask("first");
    // Blocked until the first task is assigned, so that the first draw has one possible result.
    ScenarioObjective* second = AddTask("second");
    (*second->startConditions)[0]->comparison = 4;
    StartProgram();
    tasks->Update();
    ASSERT_EQ(first, tasks->GetOffer(program));
    (*second->startConditions)[0]->comparison = 3;
    tasks->DropTask(program, false);
    MakeComplete(*first);
    tasks->Update(); // completes the asked task and draws the next one the same step
    ASSERT_EQ(second, tasks->GetOffer(program));
    EXPECT_FALSE(tasks->IsDropQuestionOpen());

    tasks->AnswerDrop(true); // the stale window confirmed: the task nobody asked about stays, at no cost
    EXPECT_EQ(second, tasks->GetOffer(program));
    // 50 + 10 for the first task. Had the late answer been applied to the second task, its penalty
    // of 15 would have left 45.
    EXPECT_FLOAT_EQ(60.0f, program->GetProgress());
}

TEST_F(ProgramTaskCycleTest, AResetCycleFreesItsTasksForTheNextOne)
{
    ScenarioObjective* only = AddTask("only");
    StartProgram();
    tasks->Update();
    ASSERT_EQ(only, tasks->GetOffer(program));
    pack->Refresh(); // as a scenario set up again does
    EXPECT_FALSE(only->started);
    // Updates draw only for waiting programs, so the program is entered again by hand after the
    // refresh.
    tasks->AddVacant(program);
    tasks->Update();
    // The same task can be drawn again only because its started flag was cleared; it is the sole
    // candidate.
    EXPECT_EQ(only, tasks->GetOffer(program));
}

// The cycle written as a save holds it and read back into a cycle started afresh.
class ProgramTaskSaveTest : public ProgramTaskCycleTest
{
protected:
    // Goes the whole way from the manager's state through the save record to bytes, so the tests
    // cover the collecting of the data as well as its layout.
    std::vector<uint8_t> Save() const
    {
        Game::BinaryWriter writer;
        tasks->GetSaveData(programs)->Write(writer);
        return {writer.Bytes().begin(), writer.Bytes().end()};
    }

    void Load(const std::vector<uint8_t>& bytes)
    {
        Game::BinaryReader reader(bytes);
        const Game::ProgramTaskSaveData* saved = Game::ProgramTaskSaveData::Read(reader);
        // The record is null when the bytes are refused, so this check must come before the record
        // is used below.
        ASSERT_NE(nullptr, saved);
        // No byte may be left over: that would mean Read takes in less than Write puts out.
        ASSERT_EQ(0u, reader.Remaining());
        tasks->RestoreSaveData(*saved, *programs);
    }

    // A second running program without tasks of its own: it waits.
    NationalProgram* AddWaitingProgram()
    {
        // It gets no stage, so with nothing in the pack either it has no task to draw and stays in
        // the waiting list.
        NationalProgram* waits = NationalProgram::New();
        waits->key = Text("program.waits");
        programs->programs->Add(waits);
        EXPECT_TRUE(programs->StartProgram(waits->key));
        // A day that differs from the default of 0, so the check after loading shows that it came
        // from the save.
        waits->SetNextObjectiveDay(40);
        return waits;
    }
};

TEST_F(ProgramTaskSaveTest, TasksTheWaitingTheDoneListAndTheQuestionComeBack)
{
    ScenarioObjective* done = AddTask("done");
    done->onceOnly = true;
    ScenarioObjective* open = AddTask("open");
    (*done->startConditions)[0]->comparison = 4;
    StartProgram();
    tasks->Update();
    ASSERT_EQ(open, tasks->GetOffer(program));
    // Completed directly, since the blocked task is never drawn. This enters the key in the done
    // list but pays no reward: the progress expected after loading is still 50.
    program->CompleteObjective(done);
    NationalProgram* waits = AddWaitingProgram();
    // Left unanswered, so that the save holds an open question about this program.
    tasks->DropTask(program, false);
    const std::vector<uint8_t> bytes = Save();

    // The running game moves on: tasks gone, the program stopped and its done list forgotten.
    tasks->Reset();
    open->started = false;
    // Every value written here differs from the saved one, so the checks below can pass only if
    // loading put the saved values back.
    program->RestoreSaved(Game::ProgramStateModule::kEnded, 0.0f, 0, {});
    Load(bytes);
    EXPECT_EQ(open, tasks->GetOffer(program));
    EXPECT_TRUE(open->started);
    EXPECT_TRUE(tasks->IsDropQuestionOpen());
    EXPECT_EQ(Game::ProgramStateModule::kRunning, program->GetState());
    EXPECT_FLOAT_EQ(50.0f, program->GetProgress());
    ASSERT_EQ(1u, program->GetCompletedKeys().size());
    EXPECT_EQ("done", scriptrt::StringToUTF8(program->GetCompletedKeys()[0]));
    EXPECT_EQ(0, std::count(program->GetPendingObjectives().begin(), program->GetPendingObjectives().end(), done));
    EXPECT_TRUE(IsWaiting(waits));
    EXPECT_EQ(40, waits->GetNextObjectiveDay());
    // A second save must match byte for byte, which also covers what is not checked one by one,
    // such as the order of the lists and the day of the question.
    EXPECT_EQ(bytes, Save());

    tasks->AnswerDrop(true); // the question asked before the save is the one answered
    EXPECT_EQ(nullptr, tasks->GetOffer(program));
    // 50 - 15: the restored question still leads to the restored task and its penalty.
    EXPECT_FLOAT_EQ(35.0f, program->GetProgress());
}

TEST_F(ProgramTaskSaveTest, ATaskOrProgramTheGameNoLongerHasIsNotRestored)
{
    ScenarioObjective* open = AddTask("open");
    StartProgram();
    tasks->Update();
    NationalProgram* waits = AddWaitingProgram();
    tasks->DropTask(program, false);
    const std::vector<uint8_t> bytes = Save();

    // Empties the running cycle, so a program found waiting after the load was put there by the
    // load.
    tasks->Reset();
    open->started = false;
    open->identifier = Text("renamed"); // the scenario's task changed since the save
    // The save still holds "program.waits", which now matches no program, so its place in the
    // waiting list is lost.
    waits->key = Text("program.gone");
    Load(bytes);
    EXPECT_EQ(nullptr, tasks->GetOffer(program));
    EXPECT_TRUE(IsWaiting(program)); // it draws a new task instead
    // The question was about a task that did not come back, so it is not reopened.
    EXPECT_FALSE(tasks->IsDropQuestionOpen());
    EXPECT_FALSE(IsWaiting(waits));
}

TEST_F(ProgramTaskSaveTest, ARecordCutShortOrWithAnUnknownStateIsRefused)
{
    AddTask("open");
    StartProgram();
    tasks->Update();
    const std::vector<uint8_t> bytes = Save();
    // Tries every proper prefix, from 0 bytes to one byte short. Wherever the cut falls, in a
    // count, a text or the last number, the result must be null and not half a record.
    for (size_t size = 0; size < bytes.size(); ++size)
    {
        Game::BinaryReader reader(std::span<const uint8_t>(bytes.data(), size));
        EXPECT_EQ(nullptr, Game::ProgramTaskSaveData::Read(reader)) << size << " bytes";
    }
    // The key "program.works" takes 13 bytes, so the first state begins at 4 + 1 + 13 = 18. A 7
    // written there puts it outside 0 to 2 while the length stays right, so only the range check
    // can refuse it.
    std::vector<uint8_t> badState = bytes;
    // After the program count and the first key (one length byte and its text).
    badState[4 + 1 + scriptrt::StringToUTF8(program->key).size()] = 7;
    Game::BinaryReader reader(badState);
    EXPECT_EQ(nullptr, Game::ProgramTaskSaveData::Read(reader));
}

TEST_F(ProgramTaskCycleTest, HeadlessAQuestionLeftOpenADayIsAnsweredKeep)
{
    ScenarioObjective* task = AddTask("kept");
    StartProgram();
    tasks->Update();
    tasks->DropTask(program, false);
    // The day is passed in, so the test can ask about tomorrow without moving the clock. The
    // question stays open on the day it was asked and is answered "keep" from the next day on.
    tasks->AnswerStalledDrop(clock->GetDay());
    EXPECT_TRUE(tasks->IsDropQuestionOpen()); // asked today: still open
    tasks->AnswerStalledDrop(clock->GetDay() + 1);
    EXPECT_FALSE(tasks->IsDropQuestionOpen());
    EXPECT_EQ(task, tasks->GetOffer(program));
}

TEST_F(ProgramTaskCycleTest, AnIdNamingNoTaskAssignsNothing)
{
    AddTask("known");
    StartProgram();
    // The failed lookup leaves the program without a task and still able to take one, as the next
    // assignment shows.
    EXPECT_FALSE(tasks->AssignTaskById(program, Text("unknown"), false, true));
    EXPECT_EQ(nullptr, tasks->GetOffer(program));
    EXPECT_TRUE(tasks->AssignTaskById(program, Text("known"), false, true));
    EXPECT_TRUE(scriptrt::StringEquals(Text("known"), tasks->GetOffer(program)->identifier));
}

TEST_F(ProgramTaskCycleTest, ThePacksTasksAreCandidatesOfEveryProgram)
{
    // The program's own stage stays empty in this test, so a task it receives can only have come
    // from the pack's group.
    Game::ProgramObjectiveStage* group = Game::ProgramObjectiveStage::New();
    ScenarioObjective* shared = ScenarioObjective::New();
    shared->identifier = Text("shared");
    shared->startConditions->Add(Holding(true));
    shared->completionConditions->Add(Holding(false));
    group->objectives->Add(shared);
    pack->taskGroups->Add(group);
    StartProgram();
    tasks->Update();
    ScenarioObjective* assigned = tasks->GetOffer(program);
    ASSERT_NE(nullptr, assigned);
    EXPECT_NE(shared, assigned); // the pack's copy, not its design
    EXPECT_TRUE(scriptrt::StringEquals(Text("shared"), assigned->identifier));
}

TEST_F(ProgramTaskCycleTest, TheCycleRunsOnlyWithTheContentAppliedAndTheFeatureOn)
{
    AddTask("waits");
    StartProgram();
    // With the mask cleared the update does nothing at all, although the program is waiting and
    // has a task that can start.
    Game::DebugOptions::SetMask(0);
    tasks->Update();
    EXPECT_EQ(nullptr, tasks->GetOffer(program));
    Game::DebugOptions::SetMask(Game::DebugOptions::kContentApplied);

    // The toggle changes the flag in memory and stores it in the preference. The flag alone is
    // reset below, so the load has to bring the stored value back.
    Game::ContentPack::ToggleSwitch();
    tasks->Update();
    EXPECT_EQ(nullptr, tasks->GetOffer(program));
    // A restart reads the preference again: still off.
    Game::ContentPack::SetSwitchedOff(false);
    Game::ContentPack::LoadSwitchPreference();
    EXPECT_TRUE(Game::ContentPack::IsSwitchedOff());
    tasks->Update();
    EXPECT_EQ(nullptr, tasks->GetOffer(program));

    Game::ContentPack::ToggleSwitch();
    // The fallback of -1 tells a stored 0 from a missing entry.
    EXPECT_EQ(0, VantoEngine::PlayerPrefs::GetInt(Text(Game::Keys::kProgramsSwitchedOffPreference), -1));
    // The program kept its place in the waiting list through all the blocked updates, so it draws
    // at the first one allowed.
    tasks->Update();
    EXPECT_NE(nullptr, tasks->GetOffer(program));
}

TEST_F(ProgramTaskCycleTest, AFirstRunWithoutThePreferenceIsOnAndWritesZero)
{
    VantoEngine::PlayerPrefs::DeleteKey(Text(Game::Keys::kProgramsSwitchedOffPreference));
    // Set to the opposite of the expected result, so that the load itself must turn the flag off.
    Game::ContentPack::SetSwitchedOff(true);
    Game::ContentPack::LoadSwitchPreference();
    EXPECT_FALSE(Game::ContentPack::IsSwitchedOff());
    EXPECT_EQ(0, VantoEngine::PlayerPrefs::GetInt(Text(Game::Keys::kProgramsSwitchedOffPreference), -1));
}
} // namespace programtaskcycletests
