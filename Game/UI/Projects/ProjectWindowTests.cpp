// The project window as the HUD builds it, its build button tapped through the driver: the requirement
// rows made on demand and kept, the area hidden without groups, the second cost as value against cost
// in its colours, the button busy while a build runs, the completed page over the backdrop listing
// only the nations that contributed, and the window closing when its project completes meanwhile.

#include <gtest/gtest.h>

#include <string>

#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/Rules/Actions/NationActionDefinition.h"
#include "Game/Rules/Projects/NationProject.h"
#include "Game/Rules/Projects/ProjectProgress.h"
#include "Game/UI/Authoring/Theme.h"
#include "Game/UI/Foundation/ModalBackdrop.h"
#include "Game/UI/Projects/ActionEffectRow.h"
#include "Game/UI/Projects/ProjectCostRow.h"
#include "Game/UI/Projects/ProjectRows.h"
#include "Game/UI/Projects/ProjectWindow.h"
#include "Game/UI/Projects/ProjectsTheme.h"
#include "Game/UI/Testing/HudTestSupport.h"
#include "Packages/TextMesh/MeshText.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/ManagedCasts.h"
#include "UILibrary/Graphics/Graphic.h"
#include "UILibrary/Graphics/Text.h"

namespace projectwindowtests
{
using Game::NationProject;
using Game::ProjectWindow;
using screentestsupport::Utf8;
using VantoEngine::GameObject;

// Gives each test a running HUD, a player nation and helpers to build, fund and show projects.
// Tests change the model directly or tap through the driver, then run a frame so that the window's
// Update carries the change into the texts they read.
class ProjectWindowTest : public hudtestsupport::HudTest
{
protected:
    void SetUp() override
    {
        HudTest::SetUp();
        StartHud();
        m_Player = NewNation("Player");
        // The window takes its progress record from the displayed nation, so the player must be
        // set before a project is shown.
        m_Session->SetPlayerNation(m_Player);
        // The test's frames update only the behaviours listed.
        m_Updated.push_back(static_cast<NovaBehaviour*>(Window()->GetNativePtr()));
    }

    Game::Nation* NewNation(const char* name)
    {
        return Keep(GameObject::New(scriptrt::StringNew(name)))->AddComponent<Game::Nation>();
    }
    ProjectWindow* Window() const { return VantoEngine::CheckedCast<ProjectWindow>(Panels()->GetProjectWindow()); }

    // Builds an open project with one action per group. The 4 required builds keep it open after
    // the single build that the tap test makes.
    static NationProject* Project(int32_t groups)
    {
        NationProject* project = NationProject::New();
        project->title = scriptrt::StringNew("Great Canal");
        project->description = scriptrt::StringNew("Joins the two seas.");
        project->firstCost = 50;
        project->secondCost = 100;
        project->durationDays = 5;
        project->requiredBuilds = 4;
        for (int32_t i = 0; i < groups; ++i)
        {
            Game::ProjectRequirementGroup* group = Game::ProjectRequirementGroup::New();
            Game::NationActionDefinition* action = Game::NationActionDefinition::New();
            // Numbered from 0 while the rows count from 1, so row \"#5\" carries \"Action 4\".
            action->name = scriptrt::StringNew(("Action " + std::to_string(i)).c_str());
            group->actions->Add(action);
            project->requirementGroups->Add(group);
        }
        return project;
    }
    Game::IntValueModule& Treasury() const { return *Game::IntValueModule::Of(m_Player->GetStateSet()->GetTreasury()); }
    Game::IntValueModule& Primary() const { return *Game::IntValueModule::Of(m_Player->GetPrimaryModule()); }
    // Sets the two balances a build draws on: the treasury pays the first cost and the primary
    // module the second.
    void Fund(int32_t treasury, int32_t primary) const
    {
        Treasury().SetValue(treasury);
        Primary().SetValue(primary);
    }
    void Show(NationProject* project)
    {
        Window()->ShowProject(project);
        // A failed ASSERT leaves this helper only, not the test that called it, so later
        // expectations still run.
        ASSERT_TRUE(Driver().RunUntil([this] { return Window()->IsShown(); }, 3, "the project window shown"));
        // One more frame after the window is up, so that Update has written the done count, the
        // share and the build row.
        Driver().Frame();
    }
    static bool Active(GameObject* object) { return object->get_activeSelf(); }
    static bool SameColour(VantoEngine::Color a, VantoEngine::Color b)
    {
        // Exact float comparison works here because the row passes colours on as they are, without
        // computing new ones.
        return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
    }
    Game::ProjectCostRow& Row() const { return *Window()->buildRow; }

    Game::Nation* m_Player = nullptr;
};

TEST_F(ProjectWindowTest, TheRequirementAreaHidesWithoutGroupsAndFewerGroupsHideRowsWithoutDestroyingThem)
{
    Fund(0, 0);
    // Starts with no groups, so the pool is still empty when the next project asks for rows.
    Show(Project(0));
    EXPECT_FALSE(Active(Window()->requirementParent));
    EXPECT_EQ("Great Canal", Utf8(Window()->titleText->get_text()));
    EXPECT_EQ("Joins the two seas.", Utf8(Window()->descriptionText->get_text()));
    EXPECT_FALSE(Active(Window()->subtitleObject)) << "an empty subtitle";

    Show(Project(5));
    EXPECT_TRUE(Active(Window()->requirementParent));
    // One row per group, made by this showing, as the first one returned before cloning.
    ASSERT_EQ(5, Window()->requirementRows->Count());
    Game::ProjectRowBase* fifth = (*Window()->requirementRows)[4];
    EXPECT_EQ("#5", Utf8(fifth->rowText->get_text()));
    ASSERT_EQ(1, fifth->icons->Count());
    EXPECT_EQ("Action 4", Utf8((*fifth->icons)[0]->nameText->get_text()));

    // Shows fewer groups after more, the case in which old rows have to be hidden.
    Show(Project(3));
    ASSERT_EQ(5, Window()->requirementRows->Count()) << "rows grow, never shrink";
    for (int32_t j = 0; j < 5; ++j)
    {
        Game::ProjectRowBase* row = (*Window()->requirementRows)[j];
        ASSERT_TRUE(VantoEngine::IsAlive(row)) << j;
        // Rows 0 to 2 are in use again; 3 and 4 are alive but inactive.
        EXPECT_EQ(j < 3, Active(row->get_gameObject())) << j;
    }
    // Five groups with one action each made five icons, and the three rows now in use already had
    // theirs.
    EXPECT_EQ(5, Window()->icons->Count()) << "the icons of the first showing are reused";
}

// Covers a value above the cost of 100, exactly on it, below it and negative. The first two read
// the same, as the row clamps to the cost, and a value equal to the cost counts as met.
TEST_F(ProjectWindowTest, TheSecondCostShowsTheValueAgainstItClampedAndColouredMetOrUnmet)
{
    struct Case
    {
        int32_t value;
        const char* shown;
        bool met;
    };
    for (const Case& c :
         {Case{150, "100/100", true}, Case{100, "100/100", true}, Case{40, "40/100", false}, Case{-5, "0/100", false}})
    {
        // The treasury plays no part in the row's colours, so a fixed amount does for all cases.
        Fund(1000, c.value);
        // A fresh project per case has no build running, so the button colour depends on the value
        // alone.
        Show(Project(0));
        Driver().Frame();
        EXPECT_EQ(c.shown, Utf8(Row().secondCostText->get_text())) << c.value;
        // The met colour is the one the first cost's text had in the scene, here the theme's text
        // colour; the unmet one is the row's own field.
        EXPECT_TRUE(
            SameColour(c.met ? Game::Authoring::Theme::kTextColour : Game::Authoring::Theme::kProjectUnmetColour,
                       Row().secondCostText->get_color()))
            << c.value;
        EXPECT_TRUE(
            SameColour(c.met ? Game::Authoring::Theme::kButtonColour : Game::Authoring::Theme::kProjectBusyColour,
                       Row().buttonGraphic->get_color()))
            << c.value;
    }
}

TEST_F(ProjectWindowTest, ATappedBuildTakesTheCostsAndKeepsTheButtonBusyWhileItsDaysRunEvenWhenTheValueCoversTheCost)
{
    NationProject* project = Project(0);
    // Covers the costs of 50 and 100 with 30 and 400 left over. The 400 still meets the second
    // cost afterwards, so a busy button can only come from the running build.
    Fund(80, 500);
    Show(project);
    EXPECT_FALSE(Active(Row().daysObject));
    Driver().Tap("MainCanvas(Clone)/ProjectWindow/Root/Panel/OpenPage/BuildRow/Build");
    // Looks the record up by nation and checks it for null before it is read.
    Game::ProjectProgress* record = project->FindProgress(m_Player);
    ASSERT_NE(nullptr, record);
    EXPECT_EQ(1, record->count);
    EXPECT_EQ(5, record->remainingDays);
    // 80 less the first cost of 50.
    EXPECT_EQ(30, Treasury().GetValue());
    // 500 less the second cost of 100.
    EXPECT_EQ(400, Primary().GetValue());
    // OnBuild refreshes the row at once, but the window's done count is written by Update and
    // needs this frame.
    Driver().Frame();
    EXPECT_EQ("1", Utf8(Window()->doneCountText->get_text()));
    EXPECT_TRUE(Active(Row().daysObject));
    EXPECT_EQ("5", Utf8(Row().daysText->get_text()));
    EXPECT_TRUE(SameColour(Game::Authoring::Theme::kProjectBusyColour, Row().buttonGraphic->get_color()))
        << "the value covers the cost, but a build runs";

    // A second tap while the build runs is refused by the record and takes nothing.
    Driver().Tap("MainCanvas(Clone)/ProjectWindow/Root/Panel/OpenPage/BuildRow/Build");
    EXPECT_EQ(1, record->count);
    // Still 400 and not 300, so the refused tap took no second payment.
    EXPECT_EQ(400, Primary().GetValue());

    // Five steps use up the duration of 5 days and end the build.
    for (int32_t day = 0; day < 5; ++day)
        project->AdvanceDay();
    Driver().Frame();
    EXPECT_FALSE(Active(Row().daysObject));
    // No build runs and 400 still covers 100, so both conditions for the normal colour hold again.
    EXPECT_TRUE(SameColour(Game::Authoring::Theme::kButtonColour, Row().buttonGraphic->get_color()));
}

// Three records cover the cases: the player with contribution and builds, one nation with neither,
// and one that contributed without a counted build.
TEST_F(ProjectWindowTest, ACompletedProjectPausesOverTheBackdropAndListsOnlyTheNationsThatContributed)
{
    NationProject* project = Project(2);
    Game::Nation* idle = NewNation("Idle");
    Game::Nation* helper = NewNation("Helper");
    // The row names the nation as the player reads it, without the index the logs add.
    Game::NationDefinition* definition = Game::NationDefinition::New();
    definition->displayName = scriptrt::StringNew("Helper Realm");
    helper->SetDefinition(definition);
    project->GetProgress(m_Player)->contributed = 3;
    project->GetProgress(m_Player)->count = 3;
    // Asking for the record is enough to create it. Its contribution stays 0, which makes it the
    // one that must not be listed.
    project->GetProgress(idle);
    project->GetProgress(helper)->contributed = 1;
    project->totalAmount = 4;
    // Set before the project is shown, so ShowProject takes the completed page at once.
    project->completed = true;
    // Openings are compared with this starting count, so the test does not depend on what the HUD
    // opened before.
    const int32_t backdropBefore = Panels()->GetModalBackdrop()->GetOpenCount();

    Show(project);
    EXPECT_TRUE(Window()->pausesGame);
    EXPECT_EQ(backdropBefore + 1, Panels()->GetModalBackdrop()->GetOpenCount());
    EXPECT_FALSE(Active((*Window()->openPageObjects)[0]));
    EXPECT_TRUE(Active((*Window()->completedPageObjects)[0]));
    // Three records make three rows, although one of them stays hidden, because row and record
    // share an index.
    ASSERT_EQ(3, Window()->participantRows->Count());
    EXPECT_TRUE(Active((*Window()->participantRows)[0]->get_gameObject()));
    EXPECT_FALSE(Active((*Window()->participantRows)[1]->get_gameObject())) << "no contribution, no row";
    EXPECT_TRUE(Active((*Window()->participantRows)[2]->get_gameObject()));
    EXPECT_EQ("#3", Utf8((*Window()->participantRows)[0]->countText->get_text()));
    // This record has a contribution of 1 but its count was left at 0, which hides the number and
    // keeps the row.
    EXPECT_FALSE(Active((*Window()->participantRows)[2]->countText->get_gameObject())) << "no builds counted";
    EXPECT_EQ("Helper Realm", Utf8((*Window()->participantRows)[2]->nameText->get_text()));
    // The row hides the share when completed and canComplete are both true; the test sets just the
    // first and relies on the initial value of the second.
    EXPECT_FALSE(Active((*Window()->participantRows)[0]->percentText->get_gameObject()))
        << "a completed project shows no shares";

    Driver().Tap("MainCanvas(Clone)/ProjectWindow/Root/Panel/Close");
    EXPECT_FALSE(Window()->IsShown());
    // Closing runs OnHiding, which gives back the one opening this page held.
    EXPECT_EQ(backdropBefore, Panels()->GetModalBackdrop()->GetOpenCount());

    // The open page of another project does not pause.
    Show(Project(0));
    EXPECT_FALSE(Window()->pausesGame);
    EXPECT_TRUE(Active((*Window()->openPageObjects)[0]));
    EXPECT_EQ(backdropBefore, Panels()->GetModalBackdrop()->GetOpenCount());
}

// Goes from a completed page straight to an open one with no close between them, so the backdrop
// has to be released by ShowProject itself.
TEST_F(ProjectWindowTest, AnOpenProjectShownOverACompletedPageGivesTheBackdropBack)
{
    NationProject* done = Project(0);
    done->GetProgress(m_Player)->contributed = 1;
    done->totalAmount = 1;
    done->completed = true;
    const int32_t backdropBefore = Panels()->GetModalBackdrop()->GetOpenCount();
    Show(done);
    // The same project again while its page is up: backdropHeld is already true, so no second
    // opening is added.
    Show(done);
    EXPECT_EQ(backdropBefore + 1, Panels()->GetModalBackdrop()->GetOpenCount()) << "held once";

    Show(Project(0));
    EXPECT_FALSE(Window()->pausesGame);
    EXPECT_EQ(backdropBefore, Panels()->GetModalBackdrop()->GetOpenCount()) << "the open page over no backdrop";
    Driver().Tap("MainCanvas(Clone)/ProjectWindow/Root/Panel/Close");
    // The backdrop was given back at the switch, so closing must not lower the count again.
    EXPECT_EQ(backdropBefore, Panels()->GetModalBackdrop()->GetOpenCount());
}

TEST_F(ProjectWindowTest, TheSharePercentFollowsTheShownProjectAlsoWhenItsTotalIsStillZero)
{
    NationProject* underway = Project(0);
    underway->GetProgress(m_Player)->contributed = 3;
    underway->totalAmount = 4;
    Show(underway);
    // 3 times 100 divided by 4.
    EXPECT_EQ("75", Utf8(Window()->percentText->get_text()));

    // Its total is 0, which would be a division by zero without the window's own case for it. The
    // text must still be written, or the 75 of the project before would stay.
    Show(Project(0));
    EXPECT_EQ("0", Utf8(Window()->percentText->get_text())) << "nothing built yet, not the other project's share";
}

// The completion is set on the project directly, without another ShowProject, so the window has to
// notice it in Update.
TEST_F(ProjectWindowTest, AProjectThatCompletesWhileItsOpenPageIsShownClosesTheWindow)
{
    NationProject* project = Project(0);
    Show(project);
    // Frames with an open project leave the window up, so the later close can be put down to the
    // completion.
    Driver().Frames(2);
    EXPECT_TRUE(Window()->IsShown());
    project->completed = true;
    // Update finds project->completed true while the window's own copy is still false, and hides.
    Driver().Frame();
    EXPECT_FALSE(Window()->IsShown());
}
} // namespace projectwindowtests
