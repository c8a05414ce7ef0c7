// The sample with a content pack built into its scene: applied at start-up, its programs draw and
// complete tasks day by day, a save made with a task under way loads and saves the same bytes, and two
// runs from the same seed hash alike.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Data/ContentPacks/SampleContentPack.h"
#include "Game/Data/DescribedGameTestSupport.h"
#include "Game/Model/Base/StateHash.h"
#include "Game/Model/Session/DebugOptions.h"
#include "Game/Model/Session/GameSessionTestSupport.h"
#include "Game/Rules/Content/ContentPack.h"
#include "Game/Rules/Objectives/ScenarioObjective.h"
#include "Game/Rules/Programs/NationalProgram.h"
#include "Game/Rules/Programs/ProgramObjectiveManager.h"
#include "Game/Rules/Programs/ProgramRegistry.h"
#include "Game/Rules/Programs/ProgramStateModule.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Object.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "Testing/LogCapture.h"

namespace contentpackgametests
{
// Also the number of assigned programs the first test expects after one day, as each program
// counts once however many tasks it could draw.
constexpr int32_t kPrograms = 3;
constexpr int32_t kTasks = 4;

// Starts the described sample with a pack in its scene and reads the results through the game's
// static accessors. That state is shared by all tests in the process, so TearDown has to clear
// what the base fixture leaves.
class ContentPackGameTest : public describedgametestsupport::DescribedGameTest
{
protected:
    void TearDown() override
    {
        describedgametestsupport::DescribedGameTest::TearDown();
        // The options survive the scene as they survive a scene load: the next test starts without them.
        if (Game::DebugOptions* options = Game::DebugOptions::GetInstance())
            VantoEngine::Object::DestroyImmediate(options->get_gameObject());
        // The pack has to go too, or GetInstance could hand the old one to the next start. The
        // null test covers a test that failed before a pack was made.
        if (Game::ContentPack* pack = Game::ContentPack::GetInstance())
            VantoEngine::Object::DestroyImmediate(pack->get_gameObject());
        // The mask is static and goes with no object. Left set, it would fail the first test's
        // check that the content flag is off before the start.
        Game::DebugOptions::SetMask(0);
    }

    // The sample with the pack, started, its programs started: empty, or what failed.
    std::string StartWithPack()
    {
        // Failures come back as text because the fatal gtest assertions need a function returning
        // void; callers assert that the text is empty.
        std::string error;
        const std::string description =
            samplecontentpack::WithContentPack(describedgametestsupport::SampleDescription(), kPrograms, kTasks, error);
        if (!error.empty())
            return error;
        // Each start passes the same arguments, which the comparison of two runs depends on.
        error = StartGame(description, describedgametestsupport::SampleFolder(), 7);
        if (!error.empty())
            return error;
        // Looked up only once the game has started. A missing registry is reported by the loop as
        // "program 0 does not start".
        Game::ProgramRegistry* registry = Game::ProgramRegistry::GetCurrent();
        for (int32_t p = 0; p < kPrograms; ++p)
            if (registry == nullptr ||
                !registry->StartProgram(scriptrt::StringNew(samplecontentpack::ProgramKey(p).c_str())))
                return "program " + std::to_string(p) + " does not start";
        return "";
    }

    // The pack's programs and the task cycle: tasks, waiting programs, days, the open question.
    static uint64_t CycleHash()
    {
        // Both parts feed one hash, so their order matters and must stay the same for values that
        // are compared. Call this only after a successful start, since the pack and the manager
        // are used without a null test.
        Game::StateHash hash = Game::StateHash::OfSavedState();
        Game::ContentPack::GetInstance()->AddToStateHash(hash);
        Game::ProgramObjectiveManager::GetCurrent()->AddToStateHash(hash);
        return hash.Value();
    }

    // Programs working on a task.
    static int32_t Assigned()
    {
        // Without a manager nothing is counted and the answer is 0. The pack itself must exist.
        const Game::ProgramObjectiveManager* tasks = Game::ProgramObjectiveManager::GetCurrent();
        int32_t count = 0;
        scriptrt::List<Game::NationalProgram*>* programs = Game::ContentPack::GetInstance()->GetPrograms();
        for (int32_t i = 0; i < programs->Count(); ++i)
            count += tasks != nullptr && tasks->GetOffer((*programs)[i]) != nullptr ? 1 : 0;
        return count;
    }
};

TEST_F(ContentPackGameTest, ABuiltInPackIsAppliedAtStartUpAndItsProgramsDrawTasks)
{
    LogCapture quiet;
    EXPECT_FALSE(Game::DebugOptions::HasFlag(Game::DebugOptions::kContentApplied));
    ASSERT_EQ("", StartWithPack());
    EXPECT_TRUE(Game::DebugOptions::HasFlag(Game::DebugOptions::kContentApplied));
    EXPECT_FALSE(Game::DebugOptions::HasFlag(2));
    ASSERT_NE(nullptr, Game::ContentPack::GetInstance());
    // Starting a program gives it no task yet; the draw comes as days pass, so the count goes from
    // 0 here to 3 after one day.
    EXPECT_EQ(0, Assigned());
    PlayDays(1);
    EXPECT_EQ(kPrograms, Assigned());
}

TEST_F(ContentPackGameTest, ASaveWithATaskUnderWayLoadsAndSavesTheSameBytes)
{
    LogCapture quiet;
    ASSERT_EQ("", StartWithPack());
    PlayDays(3);
    // Guards the point of the test: with no task under way, the comparison of saves would pass
    // without covering one.
    ASSERT_GT(Assigned(), 0);
    const std::vector<uint8_t> saved = gamesessiontests::SessionTestSave(*m_Session);
    gamesessiontests::SessionTestExpectReloadSavesTheSameBytes(*m_Session, saved);
}

TEST_F(ContentPackGameTest, TasksUnderWayAndAnOpenDropQuestionComeBackFromASave)
{
    LogCapture quiet;
    ASSERT_EQ("", StartWithPack());
    PlayDays(3);
    Game::ProgramObjectiveManager* tasks = Game::ProgramObjectiveManager::GetCurrent();
    Game::NationalProgram* asked = (*Game::ContentPack::GetInstance()->GetPrograms())[0];
    ASSERT_NE(nullptr, tasks->GetOffer(asked));
    const std::string taskId = scriptrt::StringToUTF8(tasks->GetOffer(asked)->identifier);
    // With false the task is not dropped at once: the question opens and the program keeps its
    // task, which the checks after the reload rely on.
    tasks->DropTask(asked, false);
    ASSERT_TRUE(tasks->IsDropQuestionOpen());
    // The count and the hash are taken before the reload, with the question already open, so both
    // describe the state that is saved.
    const int32_t assigned = Assigned();
    const uint64_t cycle = CycleHash();
    const std::vector<uint8_t> saved = gamesessiontests::SessionTestSave(*m_Session);

    gamesessiontests::SessionTestExpectReloadSavesTheSameBytes(*m_Session, saved);
    // Fetched again rather than reusing the earlier pointer, so that the checks read the manager
    // that is current after the reload.
    tasks = Game::ProgramObjectiveManager::GetCurrent();
    EXPECT_TRUE(tasks->IsDropQuestionOpen());
    EXPECT_EQ(assigned, Assigned());
    ASSERT_NE(nullptr, tasks->GetOffer(asked));
    EXPECT_EQ(taskId, scriptrt::StringToUTF8(tasks->GetOffer(asked)->identifier));
    EXPECT_EQ(Game::ProgramStateModule::kRunning, asked->GetState());
    // Catches what the single checks above leave out, such as the tasks of the other two programs.
    EXPECT_EQ(cycle, CycleHash());
}

TEST_F(ContentPackGameTest, TwoRunsFromTheSameSeedHashAlike)
{
    LogCapture quiet;
    std::vector<uint64_t> runs;
    for (int run = 0; run < 2; ++run)
    {
        ASSERT_EQ("", StartWithPack()) << "run " << run;
        PlayDays(200);
        // Only the state after 200 days is kept, so a mismatch tells that the runs parted
        // somewhere on the way, not on which day.
        runs.push_back(Hash());
        // Called by hand so that the second run starts from a fresh fixture. The SetUp after the
        // last run leaves a fixture in place for the TearDown that gtest calls itself.
        TearDown();
        SetUp();
    }
    EXPECT_EQ(runs[0], runs[1]);
}
} // namespace contentpackgametests
