// The event stages of the hook kind in the sample: each operation on a program or contest the sample has,
// the hooks whose operation or target it lacks (reported once as the scenario loads, doing nothing), a
// hook stage that calls once however often its event is shown, and the sample's charter, whose effect
// day starts the works and opens the fair in a game played on its own and survives a save on that day.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "Game/Data/DescribedGameTestSupport.h"
#include "Game/Data/Keys.h"
#include "Game/Diplomacy/Events/EventHook.h"
#include "Game/Diplomacy/Events/RunningEvent.h"
#include "Game/Diplomacy/Events/ScenarioEventDefinition.h"
#include "Game/Diplomacy/Events/ScenarioEventManager.h"
#include "Game/Model/Base/BinaryStream.h"
#include "Game/Model/Session/GameSessionTestSupport.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Rules/Contests/Contest.h"
#include "Game/Rules/Contests/ContestRegistry.h"
#include "Game/Rules/Programs/NationalProgram.h"
#include "Game/Rules/Programs/ProgramRegistry.h"
#include "Game/Rules/Programs/ProgramStateModule.h"
#include "Testing/LogCapture.h"

namespace sampleeventhooktests
{
namespace
{
using Game::EventHook;
using Game::EventStage;
using Game::ProgramStateModule;

using SampleEventHookTest = describedgametestsupport::DescribedGameTest;

// The charter is a dated event: it waits 49 days from the new game's start (never in the first day's
// queue), is answered on its day and its stage takes effect the day after.
constexpr int32_t kCharterEffectDay = 50;

Game::NationalProgram* Works()
{
    return Game::ProgramRegistry::GetCurrent()->FindByKey(scriptrt::StringNew("program.works"));
}

size_t RunningFairs(const Game::GameSession& session)
{
    size_t fairs = 0;
    for (const Game::Contest* contest : session.GetContestRegistry()->GetRunning())
        fairs += scriptrt::StringToUTF8(contest->id) == "contest.fair" ? 1 : 0;
    return fairs;
}

size_t LinesContaining(const LogCapture& log, const std::string& part)
{
    size_t count = 0;
    for (const LogCapture::Message& message : log.Messages())
        count += message.text.find(part) != std::string::npos ? 1 : 0;
    return count;
}

// The sample with the charter's hooks replaced by the given ones.
std::string WithCharterHooks(std::string description, const std::string& hooks)
{
    const std::string from = R"({"hookName": "StartProgram:program.works", "hookNumber": 0},)";
    const size_t at = description.find(from);
    const size_t end = at != std::string::npos ? description.find(']', at) : std::string::npos;
    EXPECT_NE(std::string::npos, end) << "the charter's hooks";
    if (end != std::string::npos)
        description.replace(at, end - at, hooks);
    return description;
}
} // namespace

TEST_F(SampleEventHookTest, EachOperationActsOnItsTargetAndAnUnknownOneDoesNothing)
{
    LogCapture quiet;
    ASSERT_EQ("",
              StartGame(describedgametestsupport::SampleDescription(), describedgametestsupport::SampleFolder(), 7));
    Game::NationalProgram* works = Works();
    ASSERT_NE(nullptr, works);
    ASSERT_EQ(ProgramStateModule::kNotStarted, works->GetState());
    Game::ContestRegistry* contests = m_Session->GetContestRegistry();
    const struct
    {
        const char* name;
        float number;
        const char* problem; // empty for a hook the sample has
        int32_t state;       // the works' state after it
        float progress;      // the works' progress after it
        size_t fairs;        // fairs running after it
        bool panel;          // the contest panel asked for
    } cases[] = {
        {"StartProgram:program.works", 0.0f, "", ProgramStateModule::kRunning, -1.0f, 0, false},
        {"AdvanceProgram: program.works", 7.0f, "", ProgramStateModule::kRunning, 7.0f, 0, false},
        {"AdvanceProgram:program.works", 5.0f, "", ProgramStateModule::kRunning, 12.0f, 0, false},
        {"StopProgram:program.works", 0.0f, "", ProgramStateModule::kEnded, -1.0f, 0, false},
        {"StartContest:contest.fair", 0.0f, "", ProgramStateModule::kEnded, -1.0f, 1, false},
        {"StartContest:contest.fair", 1.0f, "", ProgramStateModule::kEnded, -1.0f, 2, true},
        {"BeginProgram:program.works", 0.0f, "its operation is unknown", ProgramStateModule::kEnded, -1.0f, 2, false},
        {"program.works", 0.0f, "its operation is unknown", ProgramStateModule::kEnded, -1.0f, 2, false},
        {"StartProgram:program.none", 0.0f, "no program has its key", ProgramStateModule::kEnded, -1.0f, 2, false},
        {"AdvanceProgram:program.none", 5.0f, "no program has its key", ProgramStateModule::kEnded, -1.0f, 2, false},
        {"StartContest:contest.none", 1.0f, "no contest has its id", ProgramStateModule::kEnded, -1.0f, 2, false},
    };
    static int32_t s_Panels = 0;
    contests->PanelRequested.Add(m_Session, [](scriptrt::ManagedObject*, Game::Contest*) { ++s_Panels; });
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        s_Panels = 0;
        const float before = works->GetProgress();
        const EventHook* hook = EventHook::New(c.name, c.number);
        EXPECT_EQ(c.problem, hook->FindProblem());
        hook->Run();
        EXPECT_EQ(c.state, works->GetState());
        EXPECT_FLOAT_EQ(c.progress >= 0.0f ? c.progress : before, works->GetProgress());
        EXPECT_EQ(c.fairs, RunningFairs(*m_Session));
        EXPECT_EQ(c.panel ? 1 : 0, s_Panels);
    }
}

// Hooks the sample lacks, each logged once with the event's key and the hook's name as the scenario
// loads; the game starts and the charter's effect day passes without them changing anything.
TEST_F(SampleEventHookTest, AnUnknownOperationProgramOrContestIsReportedOnceAtTheLoadAndDoesNothing)
{
    LogCapture log;
    const std::string hooks = R"({"hookName": "OpenProgram:program.works", "hookNumber": 0},)"
                              R"({"hookName": "StopProgram:program.none", "hookNumber": 0},)"
                              R"({"hookName": "StartContest:contest.none", "hookNumber": 1})";
    ASSERT_EQ("", StartGame(WithCharterHooks(describedgametestsupport::SampleDescription(), hooks),
                            describedgametestsupport::SampleFolder(), 7));
    for (const char* name : {"OpenProgram:program.works", "StopProgram:program.none", "StartContest:contest.none"})
    {
        EXPECT_EQ(1u, LinesContaining(log, std::string(Game::Keys::kEventHookProblem) + "event.charter\", hook \"" +
                                               name + "\""))
            << name;
    }
    const size_t reports = LinesContaining(log, Game::Keys::kEventHookProblem);
    EXPECT_EQ(3u, reports);
    PlayDays(kCharterEffectDay + 1 - m_Session->GetClock()->GetDay());
    EXPECT_EQ(reports, LinesContaining(log, Game::Keys::kEventHookProblem)) << "reported at the load only";
}

// A hook stage calls when its stage takes effect: never while its event is only shown (previewed), and
// not again when a loaded game restores the stage's actions.
TEST_F(SampleEventHookTest, AHookStageCallsOnceHoweverOftenItsEventIsShown)
{
    LogCapture quiet;
    ASSERT_EQ("",
              StartGame(describedgametestsupport::SampleDescription(), describedgametestsupport::SampleFolder(), 7));
    Game::ScenarioEventDefinition* event = Game::ScenarioEventDefinition::New();
    event->eventKey = scriptrt::StringNew("event.test.hook");
    EventStage* stage = EventStage::New();
    stage->stageKind = EventStage::kHookStage;
    stage->AddHook(EventHook::New("AdvanceProgram:program.works", 5.0f));
    event->AddStage(stage);
    Game::Nation* player = m_Session->GetPlayerNation();
    ProgramStateModule::StartByName(scriptrt::StringNew("program.works"));
    ASSERT_EQ(ProgramStateModule::kRunning, Works()->GetState()) << "a running program takes progress";
    const float before = Works()->GetProgress();
    for (int32_t shown = 0; shown < 3; ++shown)
        event->RunStage(0, player, nullptr, false, 0, true);
    EXPECT_FLOAT_EQ(before, Works()->GetProgress()) << "shown only";
    event->ApplyOption(0, player, nullptr, false, 0, false);
    EXPECT_FLOAT_EQ(before + 5.0f, Works()->GetProgress());
    event->ApplyOption(0, player, nullptr, true, 0, false);
    EXPECT_FLOAT_EQ(before + 5.0f, Works()->GetProgress()) << "restored by a load";

    stage->stageKind = EventStage::kActionStage;
    event->ApplyOption(0, player, nullptr, false, 0, false);
    EXPECT_FLOAT_EQ(before + 5.0f, Works()->GetProgress()) << "a stage of the action kind calls no hook";
}

// The stage's kind and hooks go with it into a save and come back, and a cut hook fails the read.
TEST_F(SampleEventHookTest, AStagesKindAndHooksAreSavedWithItAndACutHookFailsTheRead)
{
    EventStage* stage = EventStage::New();
    stage->stageKind = EventStage::kHookStage;
    stage->AddHook(EventHook::New("StartProgram:program.works", 0.0f));
    stage->AddHook(EventHook::New("AdvanceProgram:program.works", 2.5f));
    Game::BinaryWriter writer;
    stage->WriteTo(writer);
    const std::vector<uint8_t> bytes(writer.Bytes().begin(), writer.Bytes().end());
    Game::BinaryReader reader(bytes);
    EventStage* read = EventStage::ReadFrom(reader, nullptr);
    ASSERT_NE(nullptr, read);
    EXPECT_EQ(0u, reader.Remaining());
    EXPECT_TRUE(read->IsHookStage());
    ASSERT_EQ(2, read->GetHookCount());
    EXPECT_EQ("AdvanceProgram:program.works", scriptrt::StringToUTF8((*read->hooks)[1]->hookName));
    EXPECT_FLOAT_EQ(2.5f, (*read->hooks)[1]->hookNumber);
    for (size_t cut = bytes.size() - 12; cut < bytes.size(); ++cut)
    {
        const std::vector<uint8_t> part(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut));
        Game::BinaryReader short_(part);
        EXPECT_EQ(nullptr, EventStage::ReadFrom(short_, nullptr)) << "cut at " << cut;
    }
    // A stage without hooks ends with their count: one beyond the bound, or more than the bytes left hold.
    Game::BinaryWriter bare;
    EventStage::New()->WriteTo(bare);
    for (const int32_t count : {EventStage::kMaxHooks + 1, 3, -1})
    {
        std::vector<uint8_t> forged(bare.Bytes().begin(), bare.Bytes().end());
        Game::BinaryWriter countBytes;
        countBytes.WriteInt32(count);
        std::copy(countBytes.Bytes().begin(), countBytes.Bytes().end(), forged.end() - 4);
        Game::BinaryReader forgedReader(forged);
        EXPECT_EQ(nullptr, EventStage::ReadFrom(forgedReader, nullptr)) << count;
    }
}

// The charter takes effect on day 50 of the sample: that day the works run and the fair is open, and
// a save of that day loads to the same program and contest and saves the same bytes.
TEST_F(SampleEventHookTest, TheChartersDayStartsTheWorksAndTheFairAndASaveThatDayKeepsThem)
{
    LogCapture quiet;
    ASSERT_EQ("",
              StartGame(describedgametestsupport::SampleDescription(), describedgametestsupport::SampleFolder(), 7));
    Game::ScenarioEventManager* events = m_Session->GetEventManager();
    const auto charterIn = [](const Game::GameList<Game::PendingEventStart*>& starts)
    {
        return std::any_of(starts.begin(), starts.end(),
                           [](const Game::PendingEventStart* start)
                           {
                               return start != nullptr && start->definition != nullptr &&
                                      scriptrt::StringToUTF8(start->definition->eventKey) == "event.charter";
                           });
    };
    EXPECT_FALSE(charterIn(events->GetStartQueue())) << "the first day's queue holds no charter";
    EXPECT_TRUE(charterIn(events->GetPendingStarts())) << "it waits for its day";
    PlayDays(kCharterEffectDay - 1 - m_Session->GetClock()->GetDay());
    EXPECT_FALSE(charterIn(events->GetPendingStarts())) << "started on its day";
    ASSERT_EQ(kCharterEffectDay - 1, m_Session->GetClock()->GetDay());
    const size_t fairsBefore = RunningFairs(*m_Session);
    EXPECT_NE(ProgramStateModule::kRunning, Works()->GetState()) << "the day before";
    PlayDays(1);
    EXPECT_EQ(ProgramStateModule::kRunning, Works()->GetState());
    EXPECT_EQ(fairsBefore + 1, RunningFairs(*m_Session));

    const std::vector<uint8_t> saved = gamesessiontests::SessionTestSave(*m_Session);
    const float progress = Works()->GetProgress();
    const size_t fairs = RunningFairs(*m_Session);
    gamesessiontests::SessionTestExpectReloadSavesTheSameBytes(*m_Session, saved);
    EXPECT_EQ(ProgramStateModule::kRunning, Works()->GetState());
    EXPECT_FLOAT_EQ(progress, Works()->GetProgress());
    EXPECT_EQ(fairs, RunningFairs(*m_Session));
}
} // namespace sampleeventhooktests
