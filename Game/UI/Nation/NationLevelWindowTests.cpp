// The level decision window in the played sample, reached as a player does (the Nation tab, its Economy
// item, the level decision button): what it offers with and without a pending change, its title with
// and without the stage the components lead to, each answer tapped doing what the state set's own call
// does, and the clock after every answer as it was before the window came up.

#include <SDL2/SDL_keycode.h>

#include "Game/UI/Nation/NationLevelTestSupport.h"

namespace nationlevelwindowtests
{
using Game::NationStage;
using Game::NationStateSet;
using NationLevelWindowTest = nationleveltestsupport::NationLevelTest;
using screentestsupport::Utf8;

TEST_F(NationLevelWindowTest, WithoutAPendingChangeOnlyTheCloseIsOfferedAndItOnlyCloses)
{
    ASSERT_FALSE(m_Player->HasPendingChoice());
    const std::vector<int32_t> before = Outcome();
    OpenDecision();
    EXPECT_EQ(m_Player, Window()->GetNation());
    EXPECT_EQ(Text("level.decision.idle"), Utf8(Window()->headerLabel->get_text()));
    EXPECT_EQ((std::vector<std::string>{Text("level.decision.decline")}), VisibleCaptions());
    EXPECT_FALSE(Clock()->IsPaused()) << "nothing waits: the game runs on";
    EXPECT_FALSE(Panels()->GetModalBackdrop()->IsShown()) << "nor is the screen dimmed";

    TapAnswer(NationStateSet::kDeclineChange);
    EXPECT_FALSE(Window()->IsShown());
    EXPECT_EQ(before, Outcome());
    EXPECT_FALSE(Clock()->IsPaused());
}

TEST_F(NationLevelWindowTest, EachStageKindOffersItsAnswersAndTheTitleNamesTheStageTheComponentsLeadTo)
{
    Clock()->Pause();
    Pend(NationStage::kAdvanceFirstEvent, {2, 2, 2});
    m_Player->RecomputeTier();
    ASSERT_EQ(m_Player->GetTierIndex(), m_Player->GetStateSet()->GetQualifiedStage());
    m_Player->SetTierPeriodStarted(true);
    OpenDecision();
    EXPECT_EQ(Text("level.decision.pending"), Utf8(Window()->headerLabel->get_text()));
    const std::string keep = Text("level.decision.option");
    const auto keeping = [&keep](const char* key)
    { return keep.substr(0, keep.find("{0}")) + Text(key) + keep.substr(keep.find("{0}") + 3); };
    EXPECT_EQ((std::vector<std::string>{Text("level.decision.title"), keeping("module.driftA"),
                                        keeping("module.driftB"), keeping("module.driftC")}),
              VisibleCaptions())
        << "a sum at its own stage has no next stage in the title";
    TapAnswer(NationStateSet::kDeclineChange);

    // The components now reach the sample's last stage (from 34), whose kind asks for an accept.
    Pend(NationStage::kAdvanceSecondEvent, {12, 12, 12});
    Game::DriftComponent::GetSettings()->GetStage(2)->titleKey = scriptrt::StringNew("stage.leading");
    ASSERT_EQ(2, m_Player->GetStateSet()->GetQualifiedStage());
    ASSERT_NE(2, m_Player->GetTierIndex());
    OpenDecision();
    EXPECT_EQ((std::vector<std::string>{Text("level.decision.title") + " (" + Text("level.decision.next") + ": " +
                                            Text("stage.leading") + ")",
                                        Text("level.decision.accept")}),
              VisibleCaptions());
}

TEST_F(NationLevelWindowTest, EachAnswerTappedDoesWhatTheStateSetsOwnAnswerDoes)
{
    const struct
    {
        int32_t advanceKind;
        int32_t answer;
    } cases[] = {
        {NationStage::kAdvanceFirstEvent, NationStateSet::kKeepFirst},
        {NationStage::kAdvanceFirstEvent, NationStateSet::kKeepSecond},
        {NationStage::kAdvanceFirstEvent, NationStateSet::kKeepThird},
        {NationStage::kAdvanceFirstEvent, NationStateSet::kDeclineChange},
        {NationStage::kAdvanceSecondEvent, NationStateSet::kAcceptChange},
        {NationStage::kAdvanceSecondEvent, NationStateSet::kDeclineChange},
    };
    // No day passes to move the components on between the two, and the windows have come up once
    // before either: as they first come up the screens refresh the components' targets.
    Clock()->Pause();
    OpenDecision();
    Window()->Hide();
    for (const auto& c : cases)
    {
        Pend(c.advanceKind, {3, 6, 9});
        ASSERT_TRUE(m_Player->GetStateSet()->AnswerLevelChange(c.answer));
        const std::vector<int32_t> called = Outcome();

        Pend(c.advanceKind, {3, 6, 9});
        OpenDecision();
        TapAnswer(c.answer);
        EXPECT_FALSE(Window()->IsShown()) << c.advanceKind << "/" << c.answer;
        EXPECT_EQ(called, Outcome()) << c.advanceKind << "/" << c.answer;
    }
}

// The window holds the clock while a change waits and gives it back as it hides, whatever the answer:
// a game stopped before stays stopped, a running one runs again, after a decline too.
TEST_F(NationLevelWindowTest, AfterEveryAnswerTheClockIsAsItWasBeforeTheWindow)
{
    const struct
    {
        int32_t advanceKind;
        int32_t answer;
        bool pausedBefore;
    } cases[] = {
        {NationStage::kAdvanceFirstEvent, NationStateSet::kDeclineChange, false},
        {NationStage::kAdvanceFirstEvent, NationStateSet::kDeclineChange, true},
        {NationStage::kAdvanceFirstEvent, NationStateSet::kKeepSecond, false},
        {NationStage::kAdvanceFirstEvent, NationStateSet::kKeepSecond, true},
        {NationStage::kAdvanceSecondEvent, NationStateSet::kAcceptChange, false},
        {NationStage::kAdvanceSecondEvent, NationStateSet::kAcceptChange, true},
    };
    for (const auto& c : cases)
    {
        if (c.pausedBefore)
            Clock()->Pause();
        else
            Clock()->SetSpeed(1);
        ASSERT_EQ(c.pausedBefore, Clock()->IsPaused());
        Pend(c.advanceKind);
        OpenDecision();
        EXPECT_TRUE(Clock()->IsPaused()) << "the change waits for its answer";
        TapAnswer(c.answer);
        EXPECT_FALSE(m_Player->HasPendingChoice()) << c.answer << "/" << c.pausedBefore;
        EXPECT_EQ(c.pausedBefore, Clock()->IsPaused()) << c.answer << "/" << c.pausedBefore;
    }
}
} // namespace nationlevelwindowtests

namespace nationlevelwindowtests
{
// A day that starts the player's period asks its answer here: the decision comes up over the screens
// with the clock stopped, and Escape does not put it away. Answered, the decision opened again offers
// only its close, which Escape takes as well, and the game runs again.
TEST_F(NationLevelWindowTest, TheDaysPeriodChoiceIsAskedHereAndOnceAnsweredTheDecisionOffersOnlyItsClose)
{
    Clock()->SetSpeed(1);
    Pend(NationStage::kAdvanceFirstEvent, {3, 6, 9});
    ASSERT_NE(nullptr, Game::Nation::Screens.showPeriodChoice);
    Game::Nation::Screens.showPeriodChoice(m_Player);
    EXPECT_TRUE(Clock()->IsPaused()) << "stopped in the day step, before the queue shows the window";
    ASSERT_TRUE(Driver().RunUntil([this] { return Window()->IsShown(); }, 5, "the decision shown"));
    EXPECT_EQ(m_Player, Window()->GetNation());
    EXPECT_EQ(Text("level.decision.pending"), Utf8(Window()->headerLabel->get_text()));
    Driver().Key(SDLK_ESCAPE);
    Driver().Frames(2);
    ASSERT_TRUE(Window()->IsShown()) << "the waiting answer stays up";

    TapAnswer(NationStateSet::kKeepFirst);
    EXPECT_FALSE(m_Player->HasPendingChoice());
    EXPECT_EQ(3, m_Player->GetChoiceModule(2)->GetCurrent()) << "the first component kept";
    EXPECT_FALSE(Clock()->IsPaused());
    OpenDecision();
    EXPECT_EQ(Text("level.decision.idle"), Utf8(Window()->headerLabel->get_text()));
    EXPECT_EQ((std::vector<std::string>{Text("level.decision.decline")}), VisibleCaptions());
    Driver().Key(SDLK_ESCAPE);
    Driver().Frames(2);
    EXPECT_FALSE(Window()->IsShown()) << "nothing waits: Escape closes";
    EXPECT_FALSE(Clock()->IsPaused());
}
} // namespace nationlevelwindowtests

namespace nationlevelwindowtests
{
// Shown twice over the same wait, the window holds the clock once; a second tap on the closing window
// answers nothing more; a nation gone while the window is up leaves the answer to nobody and the clock free.
TEST_F(NationLevelWindowTest, ARepeatedShowOrTapOrAGoneNationLeavesTheClockAsItWas)
{
    Clock()->SetSpeed(1);
    Pend(NationStage::kAdvanceFirstEvent, {3, 6, 9});
    OpenDecision();
    Window()->ShowNation(m_Player);
    Driver().Frame();
    Window()->Choose(NationStateSet::kKeepSecond);
    const std::vector<int32_t> answered = Outcome();
    Window()->Choose(NationStateSet::kKeepSecond);
    Window()->Decline();
    Driver().Frames(2);
    EXPECT_EQ(answered, Outcome()) << "the second tap answers nothing";
    EXPECT_FALSE(Window()->IsShown());
    EXPECT_FALSE(Clock()->IsPaused()) << "one hold taken, one given back";

    Pend(NationStage::kAdvanceFirstEvent, {3, 6, 9});
    OpenDecision();
    ASSERT_TRUE(Clock()->IsPaused());
    Game::Nation* shown = Window()->GetNation();
    Window()->nation = nullptr;
    Window()->Choose(NationStateSet::kKeepFirst);
    Driver().Frames(2);
    Window()->nation = shown;
    EXPECT_TRUE(m_Player->HasPendingChoice()) << "no nation, no answer";
    EXPECT_FALSE(Window()->IsShown());
    EXPECT_FALSE(Clock()->IsPaused()) << "the hold goes back as the window hides";
}
} // namespace nationlevelwindowtests
