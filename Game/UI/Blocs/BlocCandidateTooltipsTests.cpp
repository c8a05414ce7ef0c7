// The bloc candidate row's tooltips over the built HUD's tooltip panel: the candidate view's relation
// colour at the ends, the nearness line only on a map with a size, the leader's own row left to the plain
// tooltip, the share view's too-short text, the step cost's points clamped to 0..cost, and the score
// breakdown only while the scoring shows breakdowns.

#include <gtest/gtest.h>

#include <string>

#include "Game/Diplomacy/Blocs/BlocScoring.h"
#include "Game/Diplomacy/Relations/NationRelations.h"
#include "Game/Diplomacy/Relations/NationRelationsPair.h"
#include "Game/Model/World/MapExtent.h"
#include "Game/Modules/BlocCandidate.h"
#include "Game/Modules/BlocLeadership.h"
#include "Game/Modules/PrimaryModule.h"
#include "Game/Modules/ShownNationInfo.h"
#include "Game/UI/Blocs/BlocCandidateRow.h"
#include "Game/UI/Blocs/BlocCandidateTooltip.h"
#include "Game/UI/Blocs/BlocScoreTooltip.h"
#include "Game/UI/Blocs/BlocScreenTestSupport.h"
#include "Game/UI/Blocs/BlocStepCostIndicator.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Foundation/ScreenTestSupport.h"
#include "Game/UI/Foundation/TooltipLine.h"
#include "Game/UI/Foundation/TooltipPanel.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace bloccandidatetooltipstests
{
using screentestsupport::Utf8;

// The three tooltips sit on one object, share one row and write to the same HUD panel, so a test
// reads the lines of whichever tooltip it filled last.
class BlocCandidateTooltipsTest : public blocscreentestsupport::BlocScreenTest
{
protected:
    // Three nations, the player n1 leading n0 with an active leadership scored by the bloc scoring; the
    // player is the nation on display; a row over the leadership's record of n0 with the three tooltips.
    void SetUp() override
    {
        BlocScreenTest::SetUp();
        // The nations must exist before anything below asks for N(0) or N(1).
        StartBlocWorld(3);
        NovaBehaviour& native = Make(Game::BlocScoring::StaticClass(), false, "Scoring");
        native.GetGameObject().Activate();
        scoring = static_cast<Game::BlocScoring*>(native.GetInstance());
        leadership = Game::BlocLeadership::OfNation(N(1));
        leadership->SortAndTrimMembers(false);
        leadership->BeginLeading(true);
        // Scored only after the leadership has begun, so that n0 is rated with n1 already leading.
        scoring->RescoreNation(N(0));
        Game::GameSession::GetCurrent()->selectedNation = static_cast<Game::ShownNationInfo*>(
            MakeBehaviour(Game::ShownNationInfo::StaticClass(), "Shown").GetInstance());
        VantoEngine::GameObject* holder = VantoEngine::GameObject::New(scriptrt::StringNew("Row"));
        m_Made.push_back(holder);
        row = holder->AddComponent<Game::BlocCandidateRow>();
        // The candidate is n0 while the leadership belongs to n1, so FillTooltip does not take the
        // row for the leader's own.
        row->SetCandidate(Game::BlocCandidate::New(N(0), leadership));
        candidateTooltip = holder->AddComponent<Game::BlocCandidateTooltip>();
        candidateTooltip->SetRow(row);
        scoreTooltip = holder->AddComponent<Game::BlocScoreTooltip>();
        scoreTooltip->SetRow(row);
        indicator = holder->AddComponent<Game::BlocStepCostIndicator>();
        indicator->SetRow(row);
        // The indicator colours this image, and the step cost test reads the colour back from it.
        indicator->target = holder->AddComponent<VantoEngine::UI::Image>();
    }

    void TearDown() override
    {
        // Last made goes first, and all of it before the base takes down the world that the row
        // and its candidate point into. The check skips an object that is already gone.
        for (auto it = m_Made.rbegin(); it != m_Made.rend(); ++it)
            if (VantoEngine::IsAlive(*it))
                VantoEngine::Object::DestroyImmediate(*it);
        BlocScreenTest::TearDown();
    }

    Game::TooltipPanel* Panel() const { return m_Hud.panels->GetTooltipPanel(); }
    // Lines count from 0, so in the relation view 0 is the heading and 1 the relation.
    std::string LineText(int32_t index) const { return Utf8((*Panel()->lines)[index]->GetLabel()->get_text()); }
    VantoEngine::Color LineColour(int32_t index) const { return (*Panel()->lines)[index]->GetLabel()->get_color(); }

    // The pair's relation made the value (a total clamps to 0..100).
    void SetRelation(float value)
    {
        Game::NationRelationsPair* pair = relations->FindPairRecord(N(1), N(0));
        // An ASSERT in a helper leaves only the helper; the test that called it goes on with the
        // failure recorded.
        ASSERT_NE(nullptr, pair);
        pair->SetFactor(Game::RelationFactor::Accumulated, 0.0f);
        // With the accumulated factor at 0 the relation shows what the other factors give, and the
        // difference is put on top. If they give 20 and 50 is wanted, the factor becomes 30. The
        // check below catches a value that cannot be reached this way.
        pair->SetFactor(Game::RelationFactor::Accumulated, value - relations->GetRelation(N(1), N(0)));
        ASSERT_FLOAT_EQ(value, relations->GetRelation(N(1), N(0)));
    }

    Game::BlocScoring* scoring = nullptr;
    Game::BlocLeadership* leadership = nullptr;
    Game::BlocCandidateRow* row = nullptr;
    Game::BlocCandidateTooltip* candidateTooltip = nullptr;
    Game::BlocScoreTooltip* scoreTooltip = nullptr;
    Game::BlocStepCostIndicator* indicator = nullptr;
    Game::GameList<VantoEngine::GameObject*> m_Made;
};

TEST_F(BlocCandidateTooltipsTest, TheRelationLineTakesExactlyTheEndColoursAndTheNearnessLineNeedsAMapSize)
{
    // The cases below count on there being no map: the half diagonal is then taken as 0 and the
    // nearness line is left out.
    ASSERT_EQ(nullptr, Game::MapExtent::GetInstance());
    const struct
    {
        float relation;
        VantoEngine::Color colour;
    } cases[] = {
        {100.0f, candidateTooltip->highColour},
        {0.0f, candidateTooltip->lowColour},
        {50.0f, VantoEngine::Color::Lerp(candidateTooltip->lowColour, candidateTooltip->highColour, 0.5f)},
    };
    for (const auto& c : cases)
    {
        SetRelation(c.relation);
        // Filled once per case on the same panel, so the count of four also shows that earlier
        // lines do not pile up.
        ASSERT_TRUE(candidateTooltip->FillTooltip());
        ASSERT_EQ(4, Panel()->GetLineCount()) << "heading, relation, same bloc, civilisation: no nearness line";
        // The text is the key itself, as this fixture supplies no wording for it.
        EXPECT_EQ("bloc.candidate.heading", LineText(0));
        // 100, 0 and 50 divided by 100 give 1, 0 and 0.5, which a float holds exactly, so the
        // colours can be compared for equality.
        EXPECT_EQ(c.colour, LineColour(1)) << c.relation;
    }
    // A factor outside 0..1 gives the end colours.
    EXPECT_EQ(candidateTooltip->highColour, candidateTooltip->Blend(1.5f));
    EXPECT_EQ(candidateTooltip->lowColour, candidateTooltip->Blend(-0.2f));

    VantoEngine::GameObject* map = VantoEngine::GameObject::New(scriptrt::StringNew("Map"));
    m_Made.push_back(map);
    // Kept inactive until the four edges are set, so that the extent does not start up without
    // them.
    map->SetActive(false);
    auto* extent = map->AddComponent<Game::MapExtent>();
    for (VantoEngine::Transform** edge : {&extent->eastEdge, &extent->westEdge, &extent->northEdge, &extent->southEdge})
    {
        VantoEngine::GameObject* marker = VantoEngine::GameObject::New(scriptrt::StringNew("Edge"));
        // Only the map is listed in m_Made; the markers hang under it as its children.
        marker->get_transform()->SetParent(map->get_transform(), false);
        *edge = marker->get_transform();
    }
    map->SetActive(true);
    // Set after the activation, so that the size read by the tooltip is this one and not one taken
    // from the edges, which were never moved apart.
    extent->SetHalfDiagonal(10.0f);
    ASSERT_TRUE(candidateTooltip->FillTooltip());
    EXPECT_EQ(5, Panel()->GetLineCount()) << "the nearness line follows the relation";
}

TEST_F(BlocCandidateTooltipsTest, TheLeadersOwnRowAndARowWithoutACandidateLeaveThePlainTooltip)
{
    // The candidate found here has the same nation as the leadership, which is the second of
    // FillTooltip's early exits; the null candidate below takes the first.
    row->SetCandidate(leadership->FindCandidate(N(1)));
    ASSERT_NE(nullptr, row->GetCandidate()) << "the leader's own record";
    EXPECT_FALSE(candidateTooltip->FillTooltip());
    row->SetCandidate(nullptr);
    EXPECT_FALSE(candidateTooltip->FillTooltip());
    EXPECT_FALSE(scoreTooltip->FillTooltip());
}

TEST_F(BlocCandidateTooltipsTest, TheShareViewWithAOneLineTextStaysEmpty)
{
    // The share text has a single line in this fixture, one short of the two the view needs. The
    // result is still true, unlike on the leader's row.
    candidateTooltip->mode = Game::BlocCandidateTooltip::kShareView;
    EXPECT_TRUE(candidateTooltip->FillTooltip());
    EXPECT_EQ(0, Panel()->GetLineCount());
}

TEST_F(BlocCandidateTooltipsTest, TheStepCostShowsThePointsClampedToTheCostOnlyWhenShort)
{
    scoring->levelUpCost = 3;
    indicator->shortfallText = scriptrt::StringNew("{0}/{1}");
    // The points belong to n1, the nation on display, and not to the row's candidate n0.
    Game::PrimaryModule* points = Game::PrimaryModule::Of(N(1)->GetPrimaryModule());
    const struct
    {
        // With a cost of 3, -5 is raised to 0 and shown as 0/3, while 3 already meets the cost, so
        // the shortfall line is gone from there on.
        int32_t points;
        const char* shortfall; // none: the heading alone
    } cases[] = {{-5, "0/3"}, {0, "0/3"}, {2, "2/3"}, {3, nullptr}, {9, nullptr}};
    for (const auto& c : cases)
    {
        points->Value = c.points;
        ASSERT_TRUE(indicator->FillTooltip());
        // No frame runs in this test, so the colour is refreshed by hand after the points change.
        indicator->RefreshColour();
        if (c.shortfall == nullptr)
        {
            EXPECT_EQ(1, Panel()->GetLineCount()) << c.points;
            EXPECT_EQ(VantoEngine::Color::get_white(), indicator->target->get_color());
            continue;
        }
        ASSERT_EQ(2, Panel()->GetLineCount()) << c.points;
        EXPECT_EQ(c.shortfall, LineText(1));
        EXPECT_EQ(Game::TooltipPanel::HighlightLineColor, LineColour(1));
        EXPECT_EQ(VantoEngine::Color::get_grey(), indicator->target->get_color());
    }
}

TEST_F(BlocCandidateTooltipsTest, TheScoreBreakdownShowsOnlyWhileTheScoringShowsBreakdowns)
{
    scoring->breakdownShown = false;
    EXPECT_FALSE(scoreTooltip->FillTooltip());
    scoring->breakdownShown = true;
    // With a breakdown known to be there, the different results before and after can only come
    // from the scoring's switch.
    ASSERT_NE(nullptr, row->GetCandidate()->GetBreakdown());
    ASSERT_TRUE(scoreTooltip->FillTooltip());
    EXPECT_EQ(6 + 1 + 7, Panel()->GetLineCount()) << "six weights, the separator, seven points";
    EXPECT_EQ(Game::BlocScoreTooltip::kSeparator, LineText(6));
}
} // namespace bloccandidatetooltipstests
