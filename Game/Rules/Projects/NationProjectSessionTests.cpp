// National projects in a played game: a build takes both costs and counts down with the world's days,
// a nation that cannot pay or still builds is refused, the project completes once its builds are over,
// and its progress comes back from a save to the same bytes and state.

#include <gtest/gtest.h>

#include "Game/Model/Base/StateHash.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Model/Session/GameSessionTestSupport.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/Rules/Projects/NationProject.h"
#include "Game/Rules/Projects/ProjectProgress.h"

namespace nationprojectsessiontests
{
using Game::IntValueModule;
using Game::NationProject;
using Game::ProjectProgress;

// Every test starts with a session of its own, so projects, money and days played in one test
// cannot reach another.
class NationProjectSessionTest : public gamesessiontests::SaveGameSessionTest
{
protected:
    // Costs stay fixed at 100 and 20, so a test varies only the duration and the number of
    // required builds. The project keeps its default of being completable; a test that wants
    // otherwise switches that off on the returned object.
    NationProject* AddProject(int32_t days, int32_t requiredBuilds)
    {
        NationProject* project = NationProject::New();
        project->title = scriptrt::StringNew("Canal");
        project->firstCost = 100;
        project->secondCost = 20;
        project->durationDays = days;
        project->requiredBuilds = requiredBuilds;
        m_Session->AddNationProject(project);
        return project;
    }
    static IntValueModule* Treasury(Game::Nation* nation)
    {
        return IntValueModule::Of(nation->GetStateSet()->GetTreasury());
    }
    static IntValueModule* Primary(Game::Nation* nation) { return IntValueModule::Of(nation->GetPrimaryModule()); }
    // Both values are set outright, not added to, so what earlier builds or days did to them no
    // longer matters after this call.
    static void Fund(Game::Nation* nation, int32_t treasury, int32_t primary)
    {
        Treasury(nation)->SetValue(treasury);
        Primary(nation)->SetValue(primary);
    }
    // Hashes this one project alone, so a comparison does not depend on the rest of the session's
    // state.
    static uint64_t ProjectHashOf(const NationProject& project)
    {
        Game::StateHash hash = Game::StateHash::OfSavedState();
        project.AddToStateHash(hash);
        return hash.Value();
    }
    Game::Nation* NationAt(int32_t index) { return m_Session->GetWorldRegistry()->GetNationByIndex(index); }

    void SetUp() override
    {
        SaveGameSessionTest::SetUp();
        m_Session = PlayNewGame(2);
    }

    Game::GameSession* m_Session = nullptr;
};

TEST_F(NationProjectSessionTest, ABuildTakesBothCostsCountsDownWithTheDaysAndThenAddsItsContribution)
{
    NationProject* project = AddProject(3, 5);
    Game::Nation* nation = NationAt(1);
    ASSERT_NE(nullptr, nation);
    ProjectProgress* record = project->GetProgress(nation);
    ASSERT_NE(nullptr, record);
    EXPECT_EQ(record, project->GetProgress(nation)) << "one record per nation";
    EXPECT_EQ(1u, project->progress.size());

    // The numbers leave a visible rest: 250 - 100 = 150 in the treasury and 30 - 20 = 10 in the
    // primary value.
    Fund(nation, 250, 30);
    ASSERT_TRUE(record->StartBuild());
    EXPECT_EQ(150, Treasury(nation)->GetValue());
    EXPECT_EQ(10, Primary(nation)->GetValue());
    EXPECT_EQ(1, record->count);
    EXPECT_EQ(1, project->doneCount);
    EXPECT_EQ(3, record->remainingDays);
    EXPECT_FALSE(record->StartBuild()) << "a second build while the first runs";
    EXPECT_EQ(150, Treasury(nation)->GetValue());

    // Three days less two leaves one. The contribution stays 0 until the last day has passed,
    // since a running build adds nothing in part.
    PlayDays(2);
    EXPECT_EQ(1, record->remainingDays);
    EXPECT_EQ(0, record->contributed);
    PlayDays(1);
    EXPECT_EQ(0, record->remainingDays);
    EXPECT_EQ(1, record->contributed);
    EXPECT_EQ(1, project->totalAmount);
    // The nation's one contribution over the project's total of one.
    EXPECT_FLOAT_EQ(1.0f, record->GetFraction());
    EXPECT_FALSE(project->completed) << "one build of five";

    // Each cost alone can refuse the next build, and a refused build takes nothing.
    for (auto [treasury, primary] : {std::pair{99, 30}, std::pair{250, 19}})
    {
        // Each pair is one short of a single cost: 99 against 100, then 19 against 20. No build
        // runs and the project is still open, so only the money can cause the refusal. Funding
        // anew on each pass keeps the cases apart.
        Fund(nation, treasury, primary);
        EXPECT_FALSE(record->StartBuild()) << treasury << " / " << primary;
        EXPECT_EQ(treasury, Treasury(nation)->GetValue());
        EXPECT_EQ(primary, Primary(nation)->GetValue());
        EXPECT_EQ(1, record->count);
    }
}

TEST_F(NationProjectSessionTest, TheProjectCompletesOnceItsRequiredBuildsAreOverAndOnlyWhenItMay)
{
    NationProject* project = AddProject(2, 2);
    // The same nation's build in a project that may not complete runs alongside, to show that
    // builds started and finished are not enough by themselves.
    NationProject* endless = AddProject(2, 1);
    endless->canComplete = false;
    ProjectProgress* first = project->GetProgress(NationAt(0));
    ProjectProgress* second = project->GetProgress(NationAt(1));
    Fund(NationAt(0), 1000, 1000);
    Fund(NationAt(1), 1000, 1000);
    ASSERT_TRUE(first->StartBuild());
    ASSERT_TRUE(endless->GetProgress(NationAt(0))->StartBuild());
    // The day between the two starts staggers the builds: the first ends after day two, the second
    // after day three.
    PlayDays(1);
    ASSERT_TRUE(second->StartBuild());
    PlayDays(1);
    // Both required builds have been started by now and the first is over, but the second still
    // has one day left, which alone holds completion back.
    EXPECT_FALSE(project->completed) << "the second build still runs";
    PlayDays(1);
    EXPECT_TRUE(project->completed);
    EXPECT_EQ(2, project->totalAmount);
    // Two nations contributed one each, so the first holds 1 / 2.
    EXPECT_FLOAT_EQ(0.5f, first->GetFraction());
    EXPECT_FALSE(first->StartBuild()) << "a completed project takes no more builds";
    // Its single required build ended on day two; the cleared canComplete flag is what keeps it
    // open.
    EXPECT_FALSE(endless->completed);
}

TEST_F(NationProjectSessionTest, ProgressWithABuildRunningComesBackFromASaveToTheSameBytesAndStateAndRunsOn)
{
    NationProject* project = AddProject(4, 3);
    Fund(NationAt(1), 1000, 1000);
    Fund(NationAt(2), 1000, 1000);
    // This build runs its full four days before the next one starts, so the save holds both a
    // finished record and a running one with 4 - 1 = 3 days left.
    ASSERT_TRUE(project->GetProgress(NationAt(2))->StartBuild());
    PlayDays(4);
    ASSERT_TRUE(project->GetProgress(NationAt(1))->StartBuild());
    PlayDays(1);
    // The bytes and the hash are taken at the same moment, before anything below changes the
    // project, so both describe one state.
    const std::vector<uint8_t> saved = gamesessiontests::SessionTestSave(*m_Session);
    const uint64_t hash = SavedStateHashOf(*m_Session);

    // The progress the load replaces: another nation's record and other counts.
    Fund(NationAt(3), 1000, 1000);
    ASSERT_TRUE(project->GetProgress(NationAt(3))->StartBuild());
    project->doneCount = 9;
    gamesessiontests::SessionTestExpectReloadSavesTheSameBytes(*m_Session, saved);
    EXPECT_EQ(hash, SavedStateHashOf(*m_Session));
    // Just the two saved records remain, for nations 2 and 1. A load that merged into the present
    // progress would leave a third for nation 3.
    ASSERT_EQ(2u, project->progress.size());
    EXPECT_EQ(nullptr, project->FindProgress(NationAt(3)));
    // The project object is used on across the load, but its records are looked up again, because
    // the load replaces them.
    ProjectProgress* running = project->FindProgress(NationAt(1));
    ASSERT_NE(nullptr, running);
    EXPECT_EQ(NationAt(1), running->nation) << "the loaded nation";
    EXPECT_EQ(3, running->remainingDays);
    EXPECT_EQ(2, project->doneCount);

    // The three days left in the save run off after the load, and the total goes from the saved 1
    // to 2.
    PlayDays(3);
    EXPECT_EQ(1, running->contributed);
    EXPECT_EQ(2, project->totalAmount);
    // The loaded game, played on, saves and loads again to the same bytes.
    gamesessiontests::SessionTestExpectReloadSavesTheSameBytes(*m_Session,
                                                               gamesessiontests::SessionTestSave(*m_Session));

    // A project the save does not hold starts again from nothing: nothing of the game before the load
    // stays in it.
    NationProject* later = AddProject(2, 1);
    Fund(NationAt(3), 1000, 1000);
    ASSERT_TRUE(later->GetProgress(NationAt(3))->StartBuild());
    {
        LogCapture quiet;
        ASSERT_EQ("", gamesessiontests::SessionTestLoad(*m_Session, saved));
    }
    // The build started before the load had set the count to 1 and listed a record for nation 3;
    // both must be gone, since this save was taken before the project was added.
    EXPECT_EQ(0, later->doneCount);
    EXPECT_TRUE(later->progress.empty());
}
TEST_F(NationProjectSessionTest, ANationRemovedMidBuildLeavesTheProjectAndTheSaveComesBackToTheSameBytes)
{
    NationProject* project = AddProject(3, 2);
    Game::Nation* staying = NationAt(1);
    Game::Nation* leaving = NationAt(2);
    Fund(staying, 1000, 1000);
    Fund(leaving, 1000, 1000);
    // The leaving nation starts a day earlier, so at its removal its build has two days left while
    // the staying nation's has all three.
    ASSERT_TRUE(project->GetProgress(leaving)->StartBuild());
    PlayDays(1);
    ASSERT_TRUE(project->GetProgress(staying)->StartBuild());
    // Its last province taken, the nation leaves play.
    while (!leaving->GetProvinces().empty())
        leaving->TakeProvince(staying, leaving->GetProvinces().back(), true, false, false, true);
    ASSERT_TRUE(leaving->IsRemoved());
    PlayDays(1);

    // The removed nation's running build neither holds the project back nor adds to it.
    EXPECT_EQ(nullptr, project->FindProgress(leaving));
    // Only the staying nation's record is left, now with two days to run.
    EXPECT_EQ(1u, project->progress.size());
    const std::vector<uint8_t> saved = gamesessiontests::SessionTestSave(*m_Session);
    const uint64_t hash = ProjectHashOf(*project);
    gamesessiontests::SessionTestExpectReloadSavesTheSameBytes(*m_Session, saved);
    EXPECT_EQ(hash, ProjectHashOf(*project));
    // The last two days end the staying nation's build. The removed nation's build still counts
    // among the two started, so the project completes, yet the total is 1 because that build never
    // finished.
    PlayDays(2);
    EXPECT_TRUE(project->completed);
    EXPECT_EQ(1, project->totalAmount);
}
} // namespace nationprojectsessiontests
