// The bloc invitation picker over the player's active leadership, begun from the bloc window's invite
// button: the map in the bloc-selection mode and the clock held while it is open, province clicks
// toggling their owners (a click on no province only refreshing), the confirm button shown only while
// something is picked, and confirm or cancel giving back the map mode, the clock as it was and the bloc
// window.

#include <gtest/gtest.h>

#include <string>

#include "Game/Diplomacy/Blocs/BlocScoring.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Modules/BlocLeadership.h"
#include "Game/Modules/PrimaryModule.h"
#include "Game/Rules/Map/MapCameraController.h"
#include "Game/Rules/Map/MapModeController.h"
#include "Game/UI/Blocs/BlocInvitePicker.h"
#include "Game/UI/Blocs/BlocScreenTestSupport.h"
#include "Game/UI/Blocs/BlocWindow.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Foundation/ScreenTestSupport.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Core/Transform.h"
#include "UILibrary/Graphics/Text.h"

namespace blocinvitepickertests
{
using screentestsupport::Utf8;

class BlocInvitePickerTest : public blocscreentestsupport::BlocScreenTest
{
protected:
    // Four nations, the player n1 leading n0 with an active leadership of four slots (its own record in
    // one) and points for two invitations; the map camera over n0; the map in mode 7.
    void SetUp() override
    {
        BlocScreenTest::SetUp();
        StartBlocWorld(4);
        NovaBehaviour& native = Make(Game::BlocScoring::StaticClass(), false, "Scoring");
        native.GetGameObject().Activate();
        scoring = static_cast<Game::BlocScoring*>(native.GetInstance());
        scoring->candidateCost = 100;
        leadership = Game::BlocLeadership::OfNation(N(1));
        leadership->SortAndTrimMembers(false);
        leadership->BeginLeading(true);
        Game::PrimaryModule::Of(N(1)->GetPrimaryModule())->Value = 250;
        camera = AddMapCamera(N(0));
        Modes()->SetMode(7);
        m_Driver->Frames(1);
    }

    Game::BlocInvitePicker* Picker() const
    {
        return static_cast<Game::BlocInvitePicker*>(m_Hud.panels->GetBlocInvitePicker());
    }
    Game::BlocWindow* Window() const { return static_cast<Game::BlocWindow*>(m_Hud.panels->GetBlocWindow()); }
    static Game::MapModeController* Modes() { return Game::MapModeController::GetCurrent(); }

    // The bloc window opened on the player's bloc and its invite button tapped.
    void BeginFromTheBlocWindow()
    {
        Window()->SetBloc(bloc);
        Window()->Show();
        m_Driver->Frames(2);
        ASSERT_TRUE(Window()->inviteButton->get_activeSelf()) << "the player's leadership is active";
        m_Driver->Tap(Window()->inviteButton);
        m_Driver->Frames(2);
        ASSERT_TRUE(Picker()->IsShown());
    }

    // A click on a province of the nation, as the map camera raises it.
    void Click(int32_t nation)
    {
        camera->ProvinceClicked.Raise(N(nation)->GetProvinceViews()[0]);
        m_Driver->Frames(1);
    }

    bool ConfirmShown() const { return Picker()->confirmButton->get_gameObject()->get_activeSelf(); }

    void TapButton(const char* name)
    {
        m_Driver->Tap(Picker()
                          ->root->get_transform()
                          ->Find(scriptrt::StringNew("Panel"))
                          ->Find(scriptrt::StringNew(name))
                          ->get_gameObject());
        m_Driver->Frames(2);
    }

    Game::BlocScoring* scoring = nullptr;
    Game::BlocLeadership* leadership = nullptr;
    Game::MapCameraController* camera = nullptr;
};

TEST_F(BlocInvitePickerTest, PickingHoldsTheClockAndTheMapModeAndConfirmAddsThePickedCandidates)
{
    ASSERT_FALSE(warClock->IsPaused());
    BeginFromTheBlocWindow();
    EXPECT_FALSE(Window()->IsShown()) << "the bloc window steps aside";
    EXPECT_EQ(Game::BlocInvitePicker::kPickingMapMode, Modes()->GetMode());
    EXPECT_TRUE(warClock->IsPaused());
    EXPECT_FALSE(ConfirmShown());
    EXPECT_EQ("bloc.invite.count", Utf8(Picker()->countLabel->get_text())) << "no text table: the key";

    Picker()->OnProvinceClicked(nullptr);
    EXPECT_EQ(0, leadership->GetSelectionCount()) << "a click on no province only refreshes";
    EXPECT_FALSE(ConfirmShown());

    Click(2);
    EXPECT_TRUE(leadership->IsInvited(N(2)));
    EXPECT_TRUE(ConfirmShown());
    Click(2);
    EXPECT_EQ(0, leadership->GetSelectionCount()) << "a second click on the nation takes it out again";
    EXPECT_FALSE(ConfirmShown()) << "nothing picked";

    Click(2);
    Click(3);
    Click(0);
    EXPECT_EQ(2, leadership->GetSelectionCount()) << "n0 is a member already";
    TapButton("Confirm");
    EXPECT_FALSE(Picker()->IsShown());
    EXPECT_EQ(nullptr, Picker()->GetLeadership());
    EXPECT_NE(nullptr, leadership->FindCandidate(N(2)));
    EXPECT_NE(nullptr, leadership->FindCandidate(N(3)));
    EXPECT_EQ(0, leadership->GetSelectionCount());
    EXPECT_EQ(7, Modes()->GetMode()) << "the map mode of before";
    EXPECT_FALSE(warClock->IsPaused()) << "a running clock runs again";
    EXPECT_TRUE(Window()->IsShown()) << "the bloc window comes back";

    // The clicks are heard no more.
    camera->ProvinceClicked.Raise(N(0)->GetProvinceViews()[0]);
    EXPECT_EQ(0, leadership->GetSelectionCount());
}

TEST_F(BlocInvitePickerTest, CancelDropsTheSelectionAndAPausedClockStaysPaused)
{
    warClock->SetSpeed(0);
    BeginFromTheBlocWindow();
    Click(3);
    ASSERT_EQ(1, leadership->GetSelectionCount());
    TapButton("Cancel");
    EXPECT_FALSE(Picker()->IsShown());
    EXPECT_EQ(0, leadership->GetSelectionCount());
    EXPECT_EQ(nullptr, leadership->FindCandidate(N(3)));
    EXPECT_EQ(7, Modes()->GetMode());
    EXPECT_TRUE(warClock->IsPaused()) << "paused before the picking";
    EXPECT_TRUE(Window()->IsShown());
}

// Without a leadership there is nothing to pick for: the picker stays shut and the game as it was.
TEST_F(BlocInvitePickerTest, ABeginWithoutALeadershipChangesNothing)
{
    Picker()->Begin(nullptr, Window());
    m_Driver->Frames(2);
    EXPECT_FALSE(Picker()->IsShown());
    EXPECT_EQ(nullptr, Picker()->GetLeadership());
    EXPECT_EQ(7, Modes()->GetMode());
    EXPECT_FALSE(warClock->IsPaused());
    Click(2);
    EXPECT_EQ(0, leadership->GetSelectionCount()) << "the clicks are not heard";
}

// The picker destroyed while it picks (its scene torn down): the clock goes back and the map's clicks no
// longer reach it.
TEST_F(BlocInvitePickerTest, APickerDestroyedWhilePickingNoLongerHearsTheMapsClicks)
{
    BeginFromTheBlocWindow();
    Click(2);
    ASSERT_EQ(1, leadership->GetSelectionCount());
    VantoEngine::Object::DestroyImmediate(Picker()->get_gameObject());
    m_Driver->Frames(1);
    EXPECT_FALSE(warClock->IsPaused()) << "the picker's hold given back";
    Click(3);
    EXPECT_FALSE(leadership->IsInvited(N(3))) << "the clicks are not heard";
    EXPECT_EQ(1, leadership->GetSelectionCount());
}

TEST_F(BlocInvitePickerTest, ConfirmAddsCandidatesOnlyUpToTheLeadershipsSlots)
{
    Game::PrimaryModule::Of(N(1)->GetPrimaryModule())->Value = 1000;
    leadership->AddMember(N(0));
    leadership->AddMember(N(2));
    ASSERT_EQ(1, leadership->CountFreeSlots());
    BeginFromTheBlocWindow();
    Click(3);
    Click(2);
    EXPECT_EQ(1, leadership->GetSelectionCount()) << "a candidate already; and the capacity is the one free slot";
    TapButton("Confirm");
    EXPECT_NE(nullptr, leadership->FindCandidate(N(3)));
    EXPECT_EQ(0, leadership->CountFreeSlots());
}
} // namespace blocinvitepickertests
