// The bloc join dialog over a nation that joins a computer bloc while losing a war against the player: the
// bloc manager's question brings it up over the backdrop through the screens' hook; accept resets only
// the fronts the nation is not winning and shows the war window on its fought wars with the player;
// decline ends its war with the player; an answer without a nation still closes the dialog and the
// backdrop.

#include <gtest/gtest.h>

#include <algorithm>

#include "Game/Diplomacy/Blocs/WarChoice.h"
#include "Game/Diplomacy/Wars/War.h"
#include "Game/Diplomacy/Wars/WarFront.h"
#include "Game/UI/Blocs/BlocJoinDialog.h"
#include "Game/UI/Blocs/BlocScreenTestSupport.h"
#include "Game/UI/Foundation/ModalBackdrop.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Foundation/ScreenTestSupport.h"
#include "Game/UI/Popups/PopupWindow.h"
#include "Game/UI/War/WarWindow.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "UILibrary/Graphics/Text.h"

namespace blocjoindialogtests
{
using screentestsupport::Utf8;

class BlocJoinDialogTest : public blocscreentestsupport::BlocScreenTest
{
protected:
    // Three nations, the player n1 at war with n0 on a front n0 stands on at `balance`; then n0 joins
    // the bloc n2 leads.
    Game::War* JoinWhileAtWar(int32_t balance)
    {
        StartBlocWorld(3, false);
        wars->battleTypes->Add(StillBattle());
        Game::War* war = wars->StartWar(N(1), N(0), false, true);
        EXPECT_NE(nullptr, war);
        Game::WarFront* front = FightingLink(war);
        front->SetBalance(front->GetSideOf(N(0)) == front->GetFirstSide() ? balance : -balance);
        computerBloc = Game::Bloc::New(blocs);
        computerBloc->AssignLeader(N(2));
        backdropBefore = Backdrop()->GetOpenCount();
        EXPECT_TRUE(blocs->JoinBloc(N(0), computerBloc, true));
        m_Driver->Frames(2);
        return war;
    }

    Game::BlocJoinDialog* Dialog() const
    {
        return static_cast<Game::BlocJoinDialog*>(m_Hud.panels->GetBlocJoinDialog());
    }
    Game::ModalBackdrop* Backdrop() const { return m_Hud.panels->GetModalBackdrop(); }
    Game::WarWindow* Fronts() const { return static_cast<Game::WarWindow*>(m_Hud.panels->GetWarWindow()); }

    bool Running(const Game::War* war) const
    {
        return std::find(wars->GetWars().begin(), wars->GetWars().end(), war) != wars->GetWars().end();
    }

    void TapAnswer(const char* name)
    {
        m_Driver->Tap(Dialog()
                          ->root->get_transform()
                          ->Find(scriptrt::StringNew("Panel"))
                          ->Find(scriptrt::StringNew(name))
                          ->get_gameObject());
        m_Driver->Frames(2);
    }

    Game::Bloc* computerBloc = nullptr;
    int32_t backdropBefore = 0;
};

TEST_F(BlocJoinDialogTest, TheQuestionShowsTheDialogOverTheBackdropAndAcceptKeepsAWinningFrontAndShowsIt)
{
    Game::War* war = JoinWhileAtWar(-20);
    Game::BlocJoinDialog* dialog = Dialog();
    ASSERT_TRUE(dialog->IsShown()) << "the losing member's question";
    EXPECT_EQ(N(0), dialog->nation);
    EXPECT_EQ(computerBloc, dialog->bloc);
    EXPECT_EQ("bloc.warChoice.text", Utf8(dialog->titleLabel->get_text()));
    EXPECT_EQ("bloc.warChoice.detail", Utf8(dialog->textLabel->get_text()));
    EXPECT_EQ(backdropBefore + 1, Backdrop()->GetOpenCount());
    ASSERT_EQ(1u, blocs->GetOpenWarChoices().size());

    // By the time the player answers, the member has turned its front round.
    Game::WarFront* front = war->GetLink();
    front->SetBalance(front->GetSideOf(N(0)) == front->GetFirstSide() ? 15 : -15);
    // The war window the front's fighting opened is closed meanwhile.
    Fronts()->Hide();
    TapAnswer("Accept");
    EXPECT_FALSE(dialog->IsShown());
    EXPECT_EQ(backdropBefore, Backdrop()->GetOpenCount());
    EXPECT_TRUE(blocs->GetOpenWarChoices().empty()) << "the question is answered";
    EXPECT_TRUE(Running(war));
    EXPECT_EQ(15, front->GetBalanceFor(front->GetSideOf(N(0)))) << "a front the member wins is not reset";
    EXPECT_TRUE(Fronts()->IsShown()) << "the war window over the war still fought";
    EXPECT_EQ(front, Fronts()->GetLink());
}

TEST_F(BlocJoinDialogTest, AcceptResetsAFrontTheMemberIsLosing)
{
    Game::War* war = JoinWhileAtWar(-20);
    ASSERT_TRUE(Dialog()->IsShown());
    TapAnswer("Accept");
    EXPECT_TRUE(Running(war));
    EXPECT_EQ(0, war->GetLink()->GetBalanceFor(war->GetLink()->GetSideOf(N(0))));
}

TEST_F(BlocJoinDialogTest, DeclineEndsTheMembersWarWithThePlayerAndClosesTheDialogAndTheBackdrop)
{
    Game::War* war = JoinWhileAtWar(-20);
    ASSERT_TRUE(Dialog()->IsShown());
    TapAnswer("Decline");
    EXPECT_FALSE(Running(war));
    EXPECT_FALSE(Dialog()->IsShown());
    EXPECT_FALSE(Dialog()->backdropHeld);
    // The backdrop stays up for the peace message alone.
    EXPECT_TRUE(m_Hud.panels->GetPopupWindow()->IsShown()) << "the ended war's message";
    EXPECT_TRUE(blocs->GetOpenWarChoices().empty());
}

TEST_F(BlocJoinDialogTest, AnAnswerWithoutANationStillClosesTheDialogAndTheBackdrop)
{
    StartBlocWorld();
    const int32_t before = Backdrop()->GetOpenCount();
    Dialog()->Show(nullptr, scriptrt::StringNew("title"), scriptrt::StringNew("text"));
    m_Driver->Frames(2);
    ASSERT_TRUE(Dialog()->IsShown());
    EXPECT_EQ(before + 1, Backdrop()->GetOpenCount());
    TapAnswer("Accept");
    EXPECT_FALSE(Dialog()->IsShown());
    EXPECT_EQ(before, Backdrop()->GetOpenCount());
}
} // namespace blocjoindialogtests
