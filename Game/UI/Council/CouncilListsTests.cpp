// The council window's lists and detail panels over a council of eight seats: the proposable list's
// header and hidden rows, the rows' tints, the costs and the propose action through its confirmation,
// and the panel of a resolution in force with its repeal and its proposer's flag.

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "Game/Model/Time/GameClock.h"

#include "Game/Model/Base/StateHash.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/Rules/Council/CouncilTexts.h"
#include "Game/Rules/Council/Resolution.h"
#include "Game/Rules/Council/ResolutionManager.h"
#include "Game/Rules/Map/MapCameraController.h"
#include "Game/Rules/Map/ProvinceView.h"
#include "Game/UI/Council/ActiveResolutionList.h"
#include "Game/UI/Council/CouncilMembersPanel.h"
#include "Game/UI/Council/CouncilTestSupport.h"
#include "Game/UI/Council/CouncilTheme.h"
#include "Game/UI/Council/CouncilWindow.h"
#include "Game/UI/Council/InForceResolutionList.h"
#include "Game/UI/Council/InForceResolutionPanel.h"
#include "Game/UI/Council/LobbyResultWindow.h"
#include "Game/UI/Council/ProposableResolutionList.h"
#include "Game/UI/Council/ProposalPanel.h"
#include "Game/UI/Council/ResolutionConfirmWindow.h"
#include "Game/UI/Council/ResolutionEffectIcon.h"
#include "Game/UI/Council/ResolutionView.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Foundation/ScreenTestSupport.h"
#include "Game/UI/Nation/NationFlagButton.h"
#include "Game/UI/Nation/NationFlagLabel.h"
#include "Game/UI/Nation/NationPickerWindow.h"
#include "Game/UI/Popups/PopupWindow.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "ScriptingAPI/Graphics/Texture2D.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "UILibrary/Controls/Button.h"
#include "UILibrary/Controls/ScrollRect.h"
#include "UILibrary/Controls/Scrollbar.h"
#include "UILibrary/Controls/Slider.h"
#include "UILibrary/Controls/Toggle.h"
#include "UILibrary/Graphics/Graphic.h"
#include "UILibrary/Graphics/Text.h"

namespace councillisttests
{
using Game::Nation;
using Game::Resolution;
using Game::ResolutionDefinition;
using screentestsupport::Utf8;
namespace Theme = Game::Authoring::Theme;

using counciltestsupport::kCancel;
using counciltestsupport::kConfirm;
using counciltestsupport::kPopupFirst;

// The council window's lists and panels over the shared council fixture.
class CouncilListsTest : public counciltestsupport::CouncilScreensTest
{
};

bool SameColour(VantoEngine::Color a, VantoEngine::Color b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

// The header says why the player cannot propose now: its cooldown, plus what is left of its own vote,
// plus the cooldown that vote's end starts (3 + 4 + 10); the election's days when no vote fits before
// it (every row still listed); nothing while the player may propose; and a non-member's notice.
TEST_F(CouncilListsTest, TheHeaderCountsTheDaysUntilThePlayerMayProposeOrTheElection)
{
    SetCooldown(N(1), 3);
    OpenVote(N(1), 2, 4);
    OpenCouncil();
    EXPECT_TRUE(StateShown());
    EXPECT_EQ("We may propose again in 17 days.", State());

    Window()->Hide();
    council->OpenVotes.clear();
    SetCooldown(N(1), 0);
    council->TermDaysLeft = 10; // the voting period is not shorter
    OpenCouncil();
    EXPECT_TRUE(StateShown());
    EXPECT_EQ("The council elects anew in 10 days.", State());
    for (size_t i = 0; i < 3; ++i)
        EXPECT_TRUE(Row(i)->get_gameObject()->get_activeSelf()) << i;

    Window()->Hide();
    council->TermDaysLeft = 50;
    OpenCouncil();
    EXPECT_FALSE(StateShown());
    EXPECT_FALSE(Proposable()->notMemberNotice->get_activeSelf());

    Window()->Hide();
    council->Members.erase(council->Members.begin() + 1);
    OpenCouncil();
    EXPECT_FALSE(StateShown());
    EXPECT_TRUE(Proposable()->notMemberNotice->get_activeSelf());
}

// A kind's card lines are its effect icons: the proposable row shows one picture per line with the
// line's text as its tooltip, the proposal panel each picture beside its text, and a kind without lines
// leaves the row's icons hidden.
TEST_F(CouncilListsTest, TheRowsAndThePanelShowAPicturePerCardLineWithItsText)
{
    VantoEngine::Texture2D* texture = VantoEngine::Texture2D::New(2, 2);
    VantoEngine::Sprite* picture = VantoEngine::Sprite::Create(texture, {0.0f, 0.0f, 2.0f, 2.0f}, {0.5f, 0.5f});
    ResolutionDefinition* kind = (*council->Definitions)[0];
    for (const char* text : {"Free passage", "No tolls"})
    {
        auto* line =
            static_cast<Game::ResolutionInfoLine*>(scriptrt::ObjectNew(Game::ResolutionInfoLine::StaticClass()));
        line->Icon = picture;
        line->Text = scriptrt::StringNew(text);
        kind->InfoLines->Add(line);
    }
    OpenCouncil();
    ASSERT_EQ(2u, Row(0)->icons.size());
    for (size_t j : {0u, 1u})
    {
        EXPECT_TRUE(Row(0)->icons[j]->get_gameObject()->get_activeSelf()) << j;
        EXPECT_EQ(picture, Row(0)->icons[j]->image->get_sprite()) << j;
    }
    EXPECT_EQ("No tolls", Utf8(Row(0)->icons[1]->GetTooltipText()));
    EXPECT_TRUE(Row(1)->icons.empty()) << "no lines, no icons";

    TapRow(Row(0));
    ASSERT_EQ(2u, Proposal()->icons.size());
    EXPECT_EQ("Free passage", Utf8(Proposal()->icons[0]->textLabel->get_text()));
    TapRow(Row(1));
    for (Game::ResolutionEffectIcon* icon : Proposal()->icons)
        EXPECT_FALSE(icon->get_gameObject()->get_activeSelf()) << "the next kind has none";
}

// A kind under vote (or in force) leaves its row hidden in its place; the others keep their rows.
TEST_F(CouncilListsTest, AKindUnderVoteOrInForceIsHiddenAndKeepsItsRowsPlace)
{
    OpenVote(N(3), 1, 5);
    InForce(2, N(4));
    OpenCouncil();
    ASSERT_EQ(3u, Proposable()->rows.size());
    EXPECT_TRUE(Row(0)->get_gameObject()->get_activeSelf());
    EXPECT_EQ("open.seas", Utf8(Row(0)->nameLabel->get_text()));
    EXPECT_FALSE(Row(1)->get_gameObject()->get_activeSelf());
    EXPECT_FALSE(Row(2)->get_gameObject()->get_activeSelf());

    Window()->Hide();
    council->OpenVotes.clear();
    OpenCouncil();
    EXPECT_TRUE(Row(1)->get_gameObject()->get_activeSelf());
    EXPECT_EQ("grain.tariff", Utf8(Row(1)->nameLabel->get_text())) << "the kind kept its row";
}

// A row the player cannot afford is grey, green while selected, grey again once another row is tapped;
// one it can afford is white. Shown again, the selection starts from the first proposable row.
TEST_F(CouncilListsTest, ARowThePlayerCannotProposeIsGreyUnlessSelected)
{
    SetMoney(N(1), 50, 2);
    OpenCouncil();
    TapRow(Row(1));
    EXPECT_TRUE(SameColour(Theme::kCouncilRowSelectedColour, Row(1)->background->get_color()));
    EXPECT_TRUE(SameColour(Theme::kCouncilRowBarredColour, Row(2)->background->get_color()));
    TapRow(Row(2));
    EXPECT_TRUE(SameColour(Theme::kCouncilRowBarredColour, Row(1)->background->get_color()));
    EXPECT_TRUE(SameColour(Theme::kCouncilRowSelectedColour, Row(2)->background->get_color()));

    // Shown again, affordable now: a proposable row's selection gives way to the first row.
    Window()->Hide();
    SetMoney(N(1), 50, 10);
    OpenCouncil();
    EXPECT_TRUE(SameColour(Theme::kCouncilRowSelectedColour, Row(0)->background->get_color()));
    EXPECT_TRUE(SameColour(Theme::kCouncilRowColour, Row(1)->background->get_color()));
    EXPECT_TRUE(SameColour(Theme::kCouncilRowColour, Row(2)->background->get_color()));
}

// 10 action points and 50 money against 5 and 200: money 50/200 in red, points 5/5 in white, the button
// usable (money does not gate); a running cooldown shows its days and greys the button.
TEST_F(CouncilListsTest, TheProposalPanelShowsCostsCappedAtTheNeedAndTheCooldownGreysTheButton)
{
    OpenCouncil();
    TapRow(Row(1));
    ASSERT_TRUE(Window()->proposalPanel->get_activeSelf());
    EXPECT_FALSE(Window()->inForcePanel->get_activeSelf());
    EXPECT_EQ("50/200", Utf8(Proposal()->moneyCostLabel->get_text()));
    EXPECT_TRUE(SameColour(Theme::kCostShortColour, Proposal()->moneyCostLabel->get_color()));
    EXPECT_EQ("5/5", Utf8(Proposal()->actionCostLabel->get_text()));
    EXPECT_TRUE(SameColour(Theme::kUsableColour, Proposal()->actionCostLabel->get_color()));
    EXPECT_TRUE(Proposal()->proposeButton->get_interactable());
    EXPECT_EQ("63%", Utf8(Proposal()->passLabel->get_text()));
    EXPECT_FLOAT_EQ(0.625f, Proposal()->passBar->get_value());
    EXPECT_TRUE(Proposal()->timedGroup->get_activeSelf());
    EXPECT_EQ("30 days", Utf8(Proposal()->durationLabel->get_text()));
    EXPECT_FALSE(Proposal()->cooldownGroup->get_activeSelf());

    Window()->Hide();
    SetCooldown(N(1), 6);
    OpenCouncil();
    EXPECT_TRUE(Proposal()->cooldownGroup->get_activeSelf());
    EXPECT_EQ("6", Utf8(Proposal()->cooldownLabel->get_text()));
    EXPECT_FALSE(Proposal()->proposeButton->get_interactable());
    EXPECT_TRUE(SameColour(Theme::kUnusableColour, Proposal()->proposeButton->get_targetGraphic()->get_color()));
}

// Propose opens the confirmation: its cancel opens no vote; its confirm opens one, the player's, on a
// copy of the kind named to every nation of the world, and the kind's row hides.
TEST_F(CouncilListsTest, ProposeAsksFirstAndItsConfirmOpensOneVoteNamingEveryNation)
{
    OpenCouncil();
    TapRow(Row(0));
    m_Driver->Tap(Proposal()->proposeButton->get_gameObject());
    auto* confirm = static_cast<Game::ResolutionConfirmWindow*>(Panels()->GetResolutionConfirmWindow());
    ASSERT_TRUE(m_Driver->RunUntil([&] { return confirm->IsShown(); }, 3, "the confirmation"));
    m_Driver->Frames(1);
    m_Driver->Tap(kCancel);
    m_Driver->Frames(2);
    EXPECT_TRUE(council->OpenVotes.empty());

    m_Driver->Tap(Proposal()->proposeButton->get_gameObject());
    ASSERT_TRUE(m_Driver->RunUntil([&] { return confirm->IsShown(); }, 3, "the confirmation"));
    m_Driver->Frames(1);
    m_Driver->Tap(kConfirm);
    m_Driver->Frames(2);
    EXPECT_FALSE(confirm->IsShown());
    ASSERT_EQ(1u, council->OpenVotes.size());
    Resolution* vote = council->OpenVotes[0].resolution;
    EXPECT_EQ(N(1), council->OpenVotes[0].sponsor);
    EXPECT_NE(static_cast<ResolutionDefinition*>(vote), (*council->Definitions)[0]) << "a copy";
    EXPECT_EQ(8u, vote->Candidates.size());
    EXPECT_EQ(5, Game::IntValueModule::Of(N(1)->GetPrimaryModule())->GetValue());
    EXPECT_FALSE(Row(0)->get_gameObject()->get_activeSelf()) << "its kind is under vote";
}

// The panel of a resolution in force: its proposer's flag (a tap glides the camera to its capital), its
// days left; the repeal button hidden for a kind that may not be repealed or whose kind is under vote,
// and otherwise asking first, its answer opening the player's repeal vote.
TEST_F(CouncilListsTest, TheInForcePanelOffersTheRepealOnlyWhereItMayBeCalled)
{
    Resolution* kept = InForce(1, N(4));
    kept->DaysLeft = 12;
    Resolution* fixed = InForce(0, N(5));
    fixed->CannotBeRepealed = true;
    Game::MapCameraController* camera = AddMapCamera(N(1));
    N(4)->SetCapitalView(N(4)->GetProvinceViews()[0]);
    OpenCouncil();
    ASSERT_EQ(2, Window()->GetRowCount());

    TapRow(InForceRow(1));
    ASSERT_TRUE(Window()->inForcePanel->get_activeSelf());
    EXPECT_FALSE(InForcePanel()->repealButton->get_gameObject()->get_activeSelf()) << "no repeal for this kind";
    EXPECT_FALSE(InForceRow(1)->repealMarker->get_activeSelf());

    TapRow(InForceRow(0));
    InForcePanel()->daysText = scriptrt::StringNew("Days left:"); // woken by its first showing
    TapRow(InForceRow(0));
    EXPECT_EQ(N(4), InForcePanel()->firstNationFlag->GetShownNation());
    EXPECT_EQ("Days left: 12", Utf8(InForcePanel()->durationLabel->get_text()));
    EXPECT_TRUE(InForcePanel()->repealButton->get_gameObject()->get_activeSelf());
    EXPECT_TRUE(InForcePanel()->repealButton->get_interactable());

    m_Driver->Tap(InForcePanel()->firstNationFlag->get_gameObject());
    m_Driver->Frames(1);
    EXPECT_TRUE(camera->IsGliding()) << "towards the proposer's capital";

    m_Driver->Tap(InForcePanel()->repealButton->get_gameObject());
    ASSERT_TRUE(m_Driver->RunUntil([&] { return Popup()->IsShown(); }, 5, "the repeal question"));
    m_Driver->Frames(1);
    m_Driver->Tap(kPopupFirst);
    m_Driver->Frames(2);
    ASSERT_EQ(1u, council->OpenVotes.size());
    EXPECT_EQ(kept, council->OpenVotes[0].resolution);
    EXPECT_TRUE(kept->IsRepealVote);
    EXPECT_EQ(N(1), kept->RepealSponsor);
    ASSERT_EQ(static_cast<Game::ResolutionListBase*>(Window()->activeList), Window()->selectedList)
        << "the selection followed it to the votes";
    EXPECT_EQ(kept, static_cast<Game::ActiveResolutionRow*>(Window()->GetSelectedRow())->resolution);
    TapRow(InForceRow(0));
    EXPECT_FALSE(InForcePanel()->repealButton->get_gameObject()->get_activeSelf()) << "its kind is under vote";
}
// A kind with chosen targets asks for them after the confirmation: the council window gives way to the
// picker, offering every other nation (the proposer left out by the kind) up to the kind's limit; its
// confirm proposes a copy naming the picked nations and brings the council window back.
TEST_F(CouncilListsTest, AKindWithChosenTargetsOpensThePickerWithItsLimitAndProposesThePicked)
{
    ResolutionDefinition* kind = (*council->Definitions)[2];
    kind->ChosenTargets = true;
    kind->LimitTargets = true;
    kind->MaxTargets = 2;
    kind->IncludesProposer = false;
    OpenCouncil();
    ProposeByTaps(2);
    auto* picker = static_cast<Game::NationPickerWindow*>(Panels()->GetNationPickerWindow());
    ASSERT_TRUE(m_Driver->RunUntil([&] { return picker->IsShown(); }, 3, "the picker"));
    EXPECT_FALSE(Window()->IsShown());
    EXPECT_TRUE(council->OpenVotes.empty()) << "nothing proposed before the pick";
    EXPECT_EQ(2, picker->limit);
    int32_t shown = 0;
    for (Game::NationPickerRow* row : picker->rows)
        if (row->get_gameObject()->get_activeSelf())
        {
            ++shown;
            EXPECT_NE(N(1), row->shown) << "the proposer is left out";
        }
    EXPECT_EQ(7, shown);
    m_Driver->Frames(1);
    EXPECT_FALSE(picker->confirmButton->get_interactable()) << "nothing picked";
    for (size_t i : {0u, 1u, 2u})
    {
        m_Driver->Tap(picker->rows[i]->background->get_gameObject());
        m_Driver->Frames(1);
    }
    ASSERT_EQ(2u, picker->picked.size()) << "the limit";
    const Nation* first = picker->rows[0]->shown;
    const Nation* second = picker->rows[1]->shown;
    m_Driver->Tap(picker->confirmButton->get_gameObject());
    m_Driver->Frames(2);
    EXPECT_FALSE(picker->IsShown());
    EXPECT_TRUE(Window()->IsShown());
    ASSERT_EQ(1u, council->OpenVotes.size());
    const Resolution* vote = council->OpenVotes[0].resolution;
    ASSERT_EQ(2u, vote->Candidates.size());
    EXPECT_EQ(first, vote->Candidates[0]);
    EXPECT_EQ(second, vote->Candidates[1]);
}

// The lobbying result over the council of eight seats: members other than the proposer that do not
// support the vote get rows; a gain shows as won over, no record or a gain of 0 as not won over at 0 %;
// a second showing reports every row not won over (the first took the gains as reported); the clock is
// held once however often it is shown, and given back by the close button.
TEST_F(CouncilListsTest, TheLobbyResultListsTheUndecidedMembersAndTakesTheGainsAsReported)
{
    auto* window = static_cast<Game::LobbyResultWindow*>(Panels()->GetLobbyResultWindow());
    ASSERT_NE(nullptr, window);
    ASSERT_EQ(8u, window->rows.size()) << "one row per seat";
    for (int32_t i = 0; i < 8; ++i)
        N(i)->GetDefinition()->displayName = scriptrt::StringNew(("Nation " + std::to_string(i)).c_str());
    Resolution* vote = OpenVote(N(1), 0, 6);
    vote->AddYesVote(N(1));
    vote->AddYesVote(N(2));
    Game::VoteScoring* scoring = vote->GetScoring();
    scoring->AddLobbyBonus(N(3));
    scoring->AddLobbyBonus(N(4));
    scoring->FindLobbyBonus(N(4))->step = 0.0f;
    warClock->SetSpeed(1);
    ASSERT_NE(nullptr, Game::ResolutionManager::Screens.openLobbyPanel);
    Game::ResolutionManager::Screens.openLobbyPanel(vote);
    ASSERT_TRUE(m_Driver->RunUntil([&] { return window->IsShown(); }, 3, "the lobbying result"));
    EXPECT_TRUE(warClock->IsPaused());

    auto rowOf = [&](int32_t nation) { return window->rows[static_cast<size_t>(nation)]; };
    for (int32_t hidden : {1, 2})
        EXPECT_FALSE(rowOf(hidden)->get_gameObject()->get_activeSelf()) << hidden;
    EXPECT_EQ("Nation 3", Utf8(rowOf(3)->nameLabel->get_text()));
    EXPECT_EQ(Game::LobbyResultRow::kInfluencedKey, Utf8(rowOf(3)->resultLabel->get_text()));
    EXPECT_EQ("+10", Utf8(rowOf(3)->gainLabel->get_text()));
    for (int32_t plain : {0, 4, 5})
    {
        EXPECT_EQ(Game::LobbyResultRow::kNotInfluencedKey, Utf8(rowOf(plain)->resultLabel->get_text())) << plain;
        EXPECT_EQ("0%", Utf8(rowOf(plain)->gainLabel->get_text())) << plain;
    }

    Game::ResolutionManager::Screens.openLobbyPanel(vote);
    m_Driver->Frames(1);
    EXPECT_EQ(Game::LobbyResultRow::kNotInfluencedKey, Utf8(rowOf(3)->resultLabel->get_text()))
        << "the first showing took the gain";
    EXPECT_EQ("0%", Utf8(rowOf(3)->gainLabel->get_text()));
    EXPECT_EQ(10.0f, scoring->FindLobbyBonus(N(3))->bonus) << "the bonus itself stays";
    EXPECT_EQ(1, warClock->GetHoldCount());

    m_Driver->Tap("MainCanvas(Clone)/LobbyResultWindow/Root/Panel/Close");
    m_Driver->Frames(1);
    EXPECT_FALSE(window->IsShown());
    EXPECT_EQ(0, warClock->GetHoldCount());
    EXPECT_FALSE(warClock->IsPaused());
}

// The lobbying result takes each gain as it shows it, but a gain shown is nothing the game's course or
// its save carries: the state hash (whole and saved) is the same before the window shows, after it
// showed twice and after it closed, so a run with the window shown hashes as one without it.
TEST_F(CouncilListsTest, ShowingTheLobbyResultLeavesTheStateHashAsItWas)
{
    Resolution* vote = OpenVote(N(1), 0, 6);
    vote->AddYesVote(N(1));
    vote->GetScoring()->AddLobbyBonus(N(3));
    auto hashes = []
    {
        Game::StateHash whole;
        Game::StateHash saved = Game::StateHash::OfSavedState();
        Game::GameSession::GetCurrent()->AddToStateHash(whole);
        Game::GameSession::GetCurrent()->AddToStateHash(saved);
        return std::make_pair(whole.Value(), saved.Value());
    };
    const auto before = hashes();
    auto* window = static_cast<Game::LobbyResultWindow*>(Panels()->GetLobbyResultWindow());
    Game::ResolutionManager::Screens.openLobbyPanel(vote);
    ASSERT_TRUE(m_Driver->RunUntil([&] { return window->IsShown(); }, 3, "the lobbying result"));
    ASSERT_EQ(0.0f, vote->GetScoring()->FindLobbyBonus(N(3))->step) << "the gain taken as shown";
    Game::ResolutionManager::Screens.openLobbyPanel(vote);
    m_Driver->Frames(1);
    EXPECT_EQ(before, hashes());
    m_Driver->Tap("MainCanvas(Clone)/LobbyResultWindow/Root/Panel/Close");
    m_Driver->Frames(1);
    EXPECT_EQ(before, hashes());
}

// The four ways a vote ends, with its row selected: the selection follows the resolution to the list it
// now stands in (a failed proposal and a passed repeal to the proposable list, a passed proposal and a
// failed repeal to the list in force), and the row of the ended vote hides.
TEST_F(CouncilListsTest, TheSelectionFollowsAResolutionWhoseVoteEndsToTheListItNowStandsIn)
{
    struct Case
    {
        const char* name;
        bool repeal;
        bool passes;
        bool toInForce;
    };
    for (const Case& c : {Case{"a failed proposal", false, false, false}, Case{"a passed proposal", false, true, true},
                          Case{"a passed repeal", true, true, false}, Case{"a failed repeal", true, false, true}})
    {
        council->OpenVotes.clear();
        council->InForce.clear();
        Resolution* vote = nullptr;
        if (c.repeal)
        {
            vote = InForce(1, N(5));
            vote->IsRepealVote = true;
            vote->RepealSponsor = N(3);
            vote->VoteDaysLeft = 1;
            council->OpenVotes.push_back({N(3), vote});
        }
        else
            vote = OpenVote(N(3), 1, 1);
        vote->AddYesVote(N(3));
        Game::CategoryWeights* attitude =
            c.repeal ? vote->GetScoring()->repealAttitude : vote->GetScoring()->proposalAttitude;
        for (int32_t category = 0; category < Game::kNationCategoryCount; ++category)
            Game::VoteScoring::SetWeight(attitude, category, c.passes ? 10.0f : -10.0f);
        OpenCouncil();
        Game::ResolutionRowBase* row = Window()->activeList->rows[0];
        ASSERT_TRUE(row->get_gameObject()->get_activeSelf()) << c.name;
        TapRow(row);
        ASSERT_EQ(row, Window()->GetSelectedRow()) << c.name;

        council->TickOpenVotes(); // the last day of the vote
        council->TickOpenVotes(); // its end
        ASSERT_TRUE(council->OpenVotes.empty()) << c.name;
        Window()->Tick(); // the window's daily refresh
        EXPECT_FALSE(row->get_gameObject()->get_activeSelf()) << c.name;
        Game::ResolutionListBase* expected = c.toInForce ? static_cast<Game::ResolutionListBase*>(Window()->inForceList)
                                                         : static_cast<Game::ResolutionListBase*>(Proposable());
        EXPECT_EQ(expected, Window()->selectedList) << c.name;
        ASSERT_NE(nullptr, Window()->GetSelectedRow()) << c.name;
        const ResolutionDefinition* shown =
            c.toInForce ? static_cast<ResolutionDefinition*>(
                              static_cast<Game::InForceResolutionRow*>(Window()->GetSelectedRow())->resolution)
                        : static_cast<Game::ProposableResolutionRow*>(Window()->GetSelectedRow())->resolution;
        EXPECT_TRUE(scriptrt::StringEquals(vote->Key, shown->Key)) << c.name;
        Window()->Hide();
        m_Driver->Frames(1);
    }
}

// Without votes every row of the list hides; a member's tap on a vote's toggle adds its support once and
// a second tap takes it back; the player's own vote shows its mark and no toggle, and a player without
// a seat sees no toggles.
TEST_F(CouncilListsTest, TheSupportToggleChangesThePlayersSupportAndOnlyAMemberHasOne)
{
    OpenCouncil();
    for (Game::ResolutionRowBase* row : Window()->activeList->rows)
        EXPECT_FALSE(row->get_gameObject()->get_activeSelf());
    Window()->Hide();

    Resolution* theirs = OpenVote(N(3), 0, 5);
    theirs->AddYesVote(N(3));
    Resolution* own = OpenVote(N(1), 2, 5);
    own->AddYesVote(N(1));
    OpenCouncil();
    auto* theirRow = static_cast<Game::ActiveResolutionRow*>(Window()->activeList->rows[0]);
    auto* ownRow = static_cast<Game::ActiveResolutionRow*>(Window()->activeList->rows[1]);
    ASSERT_EQ(theirs, theirRow->resolution);
    EXPECT_TRUE(theirRow->supportToggle->get_gameObject()->get_activeSelf());
    EXPECT_FALSE(theirRow->ownMarker->get_activeSelf());
    EXPECT_FALSE(ownRow->supportToggle->get_gameObject()->get_activeSelf());
    EXPECT_TRUE(ownRow->ownMarker->get_activeSelf());
    EXPECT_EQ("13% / 63%", Utf8(theirRow->supportLabel->get_text()));
    EXPECT_TRUE(SameColour(Theme::kCostShortColour, theirRow->supportLabel->get_color()));

    m_Driver->Tap(theirRow->supportToggle->get_gameObject());
    m_Driver->Frames(1);
    EXPECT_EQ(2u, theirs->YesVotes.size());
    EXPECT_TRUE(theirs->HasVotedYes(N(1)));
    EXPECT_EQ("25% / 63%", Utf8(theirRow->supportLabel->get_text()));
    m_Driver->Tap(theirRow->supportToggle->get_gameObject());
    m_Driver->Frames(1);
    EXPECT_EQ(1u, theirs->YesVotes.size());
    EXPECT_FALSE(theirs->HasVotedYes(N(1)));

    Window()->Hide();
    council->Members.erase(council->Members.begin() + 1);
    OpenCouncil();
    EXPECT_FALSE(theirRow->supportToggle->get_gameObject()->get_activeSelf()) << "no seat";
    EXPECT_TRUE(ownRow->ownMarker->get_activeSelf());
}

// The view of a vote: a repeal's title and its repealer, the members split by their vote, the lobbying
// for the vote's own party only (its costs capped at the need, greyed while the cooldown runs), and the
// withdrawal through its question.
TEST_F(CouncilListsTest, TheVoteViewShowsTheSidesAndOffersLobbyingAndWithdrawalToTheVotesParty)
{
    Resolution* repeal = InForce(1, N(5));
    repeal->IsRepealVote = true;
    repeal->RepealSponsor = N(1);
    repeal->VoteDaysLeft = 7;
    council->OpenVotes.push_back({N(1), repeal});
    repeal->AddYesVote(N(1));
    repeal->AddYesVote(N(6));
    SetMoney(N(1), 5000, 500);
    OpenCouncil();
    Game::ResolutionView* view = Window()->activeList->detailView;
    ASSERT_NE(nullptr, view);
    TapRow(Window()->activeList->rows[0]);
    ASSERT_TRUE(Window()->voteView->get_activeSelf());
    EXPECT_EQ("council.repealTitle grain.tariff", Utf8(view->titleLabel->get_text()))
        << "the repeal's prefix (its key without a text table)";
    EXPECT_EQ(N(5), view->proposerFlag->GetShownNation());
    EXPECT_TRUE(view->repealerRoot->get_activeSelf());
    EXPECT_EQ(N(1), view->repealerFlag->GetShownNation());
    EXPECT_FALSE(view->targetsRoot->get_activeSelf()) << "no chosen targets";
    EXPECT_EQ("25% / 63%", Utf8(view->supportLabel->get_text()));
    EXPECT_FLOAT_EQ(0.25f, view->supportSlider->get_value());
    int32_t supporters = 0;
    for (Game::ResolutionMemberFlag* flag : view->supporterFlags)
        supporters += flag->get_gameObject()->get_activeSelf() ? 1 : 0;
    int32_t others = 0;
    for (Game::ResolutionMemberFlag* flag : view->nonSupporterFlags)
        others += flag->get_gameObject()->get_activeSelf() ? 1 : 0;
    EXPECT_EQ(2, supporters);
    EXPECT_EQ(6, others);
    EXPECT_FALSE(view->supportToggle->get_gameObject()->get_activeSelf()) << "the player's own vote";
    ASSERT_TRUE(view->lobbyButton->get_gameObject()->get_activeSelf());
    EXPECT_TRUE(view->lobbyButton->get_interactable());
    // Six undecided members: 600 money and 120 points, both had in full.
    EXPECT_EQ("600/600", Utf8(view->moneyCounter->label->get_text()));
    EXPECT_EQ("120/120", Utf8(view->actionPointCounter->label->get_text()));
    EXPECT_FALSE(view->cooldownCounter->root->get_activeSelf());

    council->LobbyCooldown = 30;
    Window()->RefreshLists();
    EXPECT_FALSE(view->lobbyButton->get_interactable()) << "the cooldown runs";
    EXPECT_TRUE(view->cooldownCounter->root->get_activeSelf());
    EXPECT_EQ("30", Utf8(view->cooldownCounter->label->get_text()));

    // The question's title is the council texts' confirmation key (without a text table, the key).
    council->get_gameObject()->AddComponent<Game::CouncilTexts>()->confirmKey = scriptrt::StringNew("council.sure");
    m_Driver->Tap("MainCanvas(Clone)/CouncilWindow/Root/Panel/VoteView/Withdraw");
    ASSERT_TRUE(m_Driver->RunUntil([&] { return Popup()->IsShown(); }, 5, "the withdrawal question"));
    m_Driver->Frames(1);
    EXPECT_EQ("council.sure", Utf8(Popup()->titleLabel->get_text()));
    m_Driver->Tap(kPopupFirst);
    m_Driver->Frames(2);
    EXPECT_TRUE(council->OpenVotes.empty());
    EXPECT_FALSE(repeal->IsRepealVote);
    EXPECT_EQ(10, council->GetCooldown(N(1)));
}

// A vote of another member: the player's toggle in the view adds its support once; without members the
// view shows 0 % and no flags, and the lobbying is not the player's to do.
TEST_F(CouncilListsTest, TheVoteViewsToggleSupportsOnceAndAnEmptyCouncilShowsNoShare)
{
    Resolution* theirs = OpenVote(N(3), 0, 5);
    theirs->AddYesVote(N(3));
    OpenCouncil();
    Game::ResolutionView* view = Window()->activeList->detailView;
    ASSERT_NE(nullptr, view);
    TapRow(Window()->activeList->rows[0]);
    EXPECT_FALSE(view->lobbyButton->get_gameObject()->get_activeSelf());
    ASSERT_TRUE(view->supportToggle->get_gameObject()->get_activeSelf());
    m_Driver->Tap(view->supportToggle->get_gameObject());
    m_Driver->Frames(1);
    EXPECT_EQ(2u, theirs->YesVotes.size());
    EXPECT_EQ("25% / 63%", Utf8(view->supportLabel->get_text()));

    council->Members.clear();
    Window()->RefreshLists();
    EXPECT_EQ("0% / 63%", Utf8(view->supportLabel->get_text()));
    EXPECT_FLOAT_EQ(0.0f, view->supportSlider->get_value());
    for (Game::ResolutionMemberFlag* flag : view->supporterFlags)
        EXPECT_FALSE(flag->get_gameObject()->get_activeSelf());
    EXPECT_FALSE(view->supportToggle->get_gameObject()->get_activeSelf()) << "no seat";
}

// The members panel: one flag per member, reused and hidden as the council shrinks; the seats line.
TEST_F(CouncilListsTest, TheMembersPanelShowsAFlagPerMemberAndHidesTheSurplus)
{
    auto* members = Window()->get_gameObject()->GetComponentInChildren<Game::CouncilMembersPanel>(true);
    ASSERT_NE(nullptr, members);
    OpenCouncil();
    ASSERT_EQ(8u, members->flags.size());
    for (size_t j = 0; j < 8; ++j)
        EXPECT_EQ(N(static_cast<int32_t>(j)), members->flags[j]->GetShownNation()) << j;
    Window()->Hide();

    council->Members.erase(council->Members.begin() + 5, council->Members.end());
    OpenCouncil();
    ASSERT_EQ(8u, members->flags.size()) << "the flags are reused";
    for (size_t j = 0; j < 8; ++j)
        EXPECT_EQ(j < 5, members->flags[j]->get_gameObject()->get_activeSelf()) << j;
    EXPECT_EQ(Game::CouncilMembersPanel::kSeatsKey, Utf8(members->seatsLabel->get_text()))
        << "without a text table the key stands for its text";
}

// While the window is up its lists follow the council's change event with the days standing still: a
// member's new vote shows at once, and its withdrawal hides the row and hands the selection to the kind
// on offer again. The window stops listening once it closes.
TEST_F(CouncilListsTest, WhileShownTheWindowFollowsTheCouncilsChangesWithoutADay)
{
    OpenCouncil();
    ASSERT_TRUE(council->Changed.HasListeners());
    SetMoney(N(3), 1000, 100);
    Resolution* vote = (*council->Definitions)[2]->CreateResolution();
    vote->Proposer = N(3);
    council->Propose(vote, false);
    ASSERT_TRUE(council->HasOpenVote(N(3)));
    auto* row = static_cast<Game::ActiveResolutionRow*>(Window()->activeList->rows.at(0));
    EXPECT_TRUE(row->get_gameObject()->get_activeSelf());
    EXPECT_EQ(vote, row->resolution);
    EXPECT_FALSE(Row(2)->get_gameObject()->get_activeSelf()) << "its kind is under vote";
    m_Driver->Frames(1); // the row laid out where the tap lands
    TapRow(row);
    ASSERT_EQ(row, Window()->GetSelectedRow());

    council->Withdraw(N(3), vote);
    EXPECT_FALSE(row->get_gameObject()->get_activeSelf());
    EXPECT_EQ(Row(2), Window()->GetSelectedRow()) << "the withdrawn kind, on offer again";

    Window()->Hide();
    m_Driver->Frames(1);
    EXPECT_FALSE(council->Changed.HasListeners());
}

// The targets of a vote are flag buttons: one per named nation, the rest hidden; a tap on a member's
// flag takes the camera to that member's capital and selects it.
TEST_F(CouncilListsTest, TheVoteViewsTargetFlagsAndAMembersFlagLeadToTheirCapitals)
{
    Resolution* vote = OpenVote(N(3), 0, 5);
    vote->ChosenTargets = true;
    vote->Candidates.push_back(N(6));
    vote->Candidates.push_back(N(7));
    vote->AddYesVote(N(3));
    Game::MapCameraController* camera = AddMapCamera(N(1));
    N(4)->SetCapitalView(N(4)->GetProvinceViews()[0]);
    OpenCouncil();
    Game::ResolutionView* view = Window()->activeList->detailView;
    TapRow(Window()->activeList->rows[0]);
    ASSERT_TRUE(view->targetsRoot->get_activeSelf());
    for (int32_t j = 0; j < view->targetFlags->Count(); ++j)
    {
        Game::NationFlagButton* flag = (*view->targetFlags)[j];
        EXPECT_EQ(j < 2, flag->get_gameObject()->get_activeSelf()) << j;
        if (j < 2)
        {
            EXPECT_EQ(N(6 + j), flag->nation) << j;
        }
    }

    Game::ResolutionMemberFlag* member = nullptr;
    for (Game::ResolutionMemberFlag* flag : view->nonSupporterFlags)
        if (flag->get_gameObject()->get_activeSelf() && flag->member == N(4))
            member = flag;
    ASSERT_NE(nullptr, member);
    m_Driver->Tap(member->get_gameObject());
    m_Driver->Frames(1);
    EXPECT_TRUE(camera->IsGliding()) << "towards the member's capital";
    EXPECT_EQ(N(4)->GetCapitalView(), camera->GetSelectedView());
}

// Twelve kinds on offer: more rows than the list's view holds.
class LongCouncilListTest : public CouncilListsTest
{
protected:
    void BeforeHudBuilt() override
    {
        CouncilListsTest::BeforeHudBuilt();
        for (int32_t i = 0; i < 9; ++i)
        {
            ResolutionDefinition* kind = ResolutionDefinition::New(("extra." + std::to_string(i)).c_str());
            kind->Name = scriptrt::StringNew(("extra." + std::to_string(i)).c_str());
            kind->RequiredSupport = 62.5f;
            kind->Manager = council;
            council->Definitions->Add(kind);
        }
    }
};

// Opened with the scroll reset, the window's bar is set to 0 at the end of each of three frames, whatever
// moved it in between (the rows' layout does), and then left alone.
TEST_F(LongCouncilListTest, TheScrollResetHoldsTheBarAtZeroForThreeFrameEndsAndThenLetsGo)
{
    VantoEngine::UI::Scrollbar* bar = Window()->scrollbar;
    ASSERT_NE(nullptr, bar);
    auto* scroll = Proposable()->content->get_transform()->get_parent()->GetComponent<VantoEngine::UI::ScrollRect>();
    ASSERT_NE(nullptr, scroll);
    ASSERT_EQ(bar, scroll->get_verticalBar());
    Window()->OpenAndResetScroll();
    for (int32_t frame = 0; frame < 3; ++frame)
    {
        m_Driver->Frames(1);
        if (frame == 0)
        {
            auto* view = static_cast<VantoEngine::RectTransform*>(scroll->get_transform());
            auto* content = static_cast<VantoEngine::RectTransform*>(Proposable()->content->get_transform());
            ASSERT_GT(content->get_rect().m_Height, view->get_rect().m_Height) << "the rows overflow the view";
        }
        EXPECT_EQ(0.0f, bar->get_value()) << "frame " << frame;
        EXPECT_NEAR(0.0f, scroll->get_verticalNormalizedPosition(), 1e-3f) << "frame " << frame;
        bar->set_value(0.75f);
    }
    m_Driver->Frames(1);
    EXPECT_EQ(0.75f, bar->get_value()) << "three frame ends, then the bar is the player's";
    EXPECT_TRUE(Window()->IsShown());
}

// With fewer seats than members, only the first members by place get rows.
class SmallCouncilLobbyTest : public CouncilListsTest
{
protected:
    void BeforeHudBuilt() override
    {
        CouncilListsTest::BeforeHudBuilt();
        council->SeatCount = 6;
    }
};

TEST_F(SmallCouncilLobbyTest, MembersBeyondTheSeatRowsAreNotListed)
{
    auto* window = static_cast<Game::LobbyResultWindow*>(Panels()->GetLobbyResultWindow());
    ASSERT_EQ(6u, window->rows.size());
    Resolution* vote = OpenVote(N(1), 0, 6);
    vote->AddYesVote(N(1));
    window->ShowResult(vote);
    m_Driver->Frames(1);
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(i != 1, window->rows[i]->get_gameObject()->get_activeSelf()) << i;
    window->OnClose();
}
} // namespace councillisttests
