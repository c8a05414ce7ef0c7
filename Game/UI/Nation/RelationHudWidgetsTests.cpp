// The HUD's relation widgets over the bloc screens' world (the player, the second nation, leads a bloc
// with the first): the nation action button shown for a bloc leader or a nation of several provinces, its
// press opening the record window on the player only in the HUD's map modes; the relation label's whole
// points rounded down; the bloc button's membership mark and its layout, laid out again once per change.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Game/Diplomacy/Relations/NationRelations.h"
#include "Game/Diplomacy/Relations/NationRelationsPair.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Rules/Map/MapCameraController.h"
#include "Game/Rules/Map/MapModeController.h"
#include "Game/UI/Authoring/ScreenObjects.h"
#include "Game/UI/Blocs/BlocMembershipMarker.h"
#include "Game/UI/Blocs/BlocScreenTestSupport.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Foundation/ScreenTestSupport.h"
#include "Game/UI/Foundation/WindowQueue.h"
#include "Game/UI/Nation/NationActionButton.h"
#include "Game/UI/Nation/NationRecordWindow.h"
#include "Game/UI/Nation/RelationValueLabel.h"
#include "Game/UI/Testing/ScreenDriver.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "UILibrary/Graphics/Text.h"
#include "UILibrary/Layout/HorizontalLayoutGroup.h"
#include "UILibrary/Layout/LayoutElement.h"

namespace relationhudwidgetstests
{
using Game::Testing::ScreenDriver;
using screentestsupport::Utf8;
using VantoEngine::GameObject;

// Adds lookups and world changes to the bloc world. The mode and camera controllers are fetched or
// made on first use, so a test that does not need them leaves them null.
class RelationHudWidgetsTest : public blocscreentestsupport::BlocScreenTest
{
protected:
    // The mode is put back before the base class takes the world down, and only if a test asked
    // for the controller.
    void TearDown() override
    {
        if (m_Modes != nullptr)
            m_Modes->SetMode(m_ModeBefore);
        BlocScreenTest::TearDown();
    }

    Game::NationActionButton* ActionButton() const
    {
        // The button is found through its holder's name; a missing holder and a missing component
        // both give null, so the tests assert the result first.
        GameObject* holder = ScreenDriver::Find("NationActionHolder");
        return holder != nullptr ? holder->GetComponent<Game::NationActionButton>() : nullptr;
    }
    // The world's frames step only the behaviours listed: the component joins them.
    void Step(VantoEngine::NovaBehaviour* behaviour)
    {
        // A fatal assertion leaves only this helper, not the test that called it.
        ASSERT_NE(nullptr, behaviour);
        m_Updated.push_back(static_cast<NovaBehaviour*>(behaviour->GetNativePtr()));
    }
    // The map's mode controller (one made when the world has none), its mode restored after the test.
    Game::MapModeController* Modes()
    {
        if (m_Modes == nullptr)
        {
            m_Modes = Game::MapModeController::GetCurrent();
            if (m_Modes == nullptr)
                m_Modes = Game::MapModeController::New(nullptr);
            // Recorded on the first call only, before the test can change the mode; a later call
            // would otherwise record the test's own mode.
            m_ModeBefore = m_Modes->GetMode();
        }
        return m_Modes;
    }
    // The third nation's province handed to the player.
    void GivePlayerASecondProvince()
    {
        // Needs a world of at least three nations. Ownership is kept on both sides, in the
        // nations' province lists and in the province's owner, so all of them are updated here.
        // Clearing the whole list assumes that the third nation has a single province.
        Game::Province* taken = N(2)->GetProvinces()[0];
        N(2)->GetProvinces().clear();
        taken->SetOwner(N(1));
        N(1)->GetProvinces().push_back(taken);
    }
    // The relation is reached through one factor. Accumulated is zeroed first, the relation that
    // the other factors give is read, and the gap is stored: if they give 20 and 49.9 is wanted,
    // Accumulated becomes 29.9. The last check reads the two nations in the opposite order, so it
    // also expects the relation to be the same both ways.
    void SetRelation(float value)
    {
        Game::NationRelationsPair* pair = relations->FindPairRecord(N(1), N(0));
        ASSERT_NE(nullptr, pair);
        pair->SetFactor(Game::RelationFactor::Accumulated, 0.0f);
        pair->SetFactor(Game::RelationFactor::Accumulated, value - relations->GetRelation(N(1), N(0)));
        ASSERT_FLOAT_EQ(value, relations->GetRelation(N(0), N(1)));
    }
    // Made once and handed to the current session; a test then moves the focus by setting
    // selectedView on it.
    Game::MapCameraController* Camera()
    {
        if (m_Camera == nullptr)
        {
            m_Camera = static_cast<Game::MapCameraController*>(
                MakeBehaviour(Game::MapCameraController::StaticClass(), "Camera").GetInstance());
            Game::GameSession::GetCurrent()->SetMapCamera(m_Camera);
        }
        return m_Camera;
    }

    Game::MapModeController* m_Modes = nullptr;
    // Means something only once m_Modes is set.
    int32_t m_ModeBefore = 0;
    Game::MapCameraController* m_Camera = nullptr;
};

// The cases in turn over one world: each changes the player's bloc or provinces from the one before.
TEST_F(RelationHudWidgetsTest, TheNationActionButtonShowsForABlocLeaderOrANationOfSeveralProvincesOnly)
{
    // Three nations, because the last case takes the third one's province.
    StartBlocWorld(3);
    Game::NationActionButton* button = ActionButton();
    ASSERT_NE(nullptr, button) << "on the HUD";
    ASSERT_NE(nullptr, button->target);
    Step(button);
    // Declared outside the table because the third case makes this bloc and the fourth dissolves
    // it.
    Game::Bloc* joined = nullptr;
    struct Case
    {
        const char* what;
        std::function<void()> change;
        bool shown;
    };
    const Case cases[] = {
        {"one province, leading a bloc of two", [] {}, true},
        {"one province, in no bloc", [&] { bloc->Dissolve(); }, false},
        {"one province, a member that does not lead",
         [&] {
             // The first index leads, so nation 0 is the leader and the player, nation 1, is a
             // plain member.
             joined = MakeBloc({0, 1});
         },
         false},
        {"two provinces, in no bloc",
         [&]
         {
             // The bloc goes first, so that the second province is the only reason left for the
             // button to show.
             joined->Dissolve();
             GivePlayerASecondProvince();
         },
         true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        c.change();
        // The rule is checked by itself first, then its effect on the target after a frame, which
        // tells a wrong rule from a missed refresh.
        EXPECT_EQ(c.shown, Game::NationActionButton::IsAvailable());
        m_Driver->Frames(1);
        EXPECT_EQ(c.shown, button->target->get_activeSelf());
    }
}

TEST_F(RelationHudWidgetsTest, WithoutATargetTheButtonChangesNothing)
{
    StartBlocWorld();
    Game::NationActionButton* button = ActionButton();
    ASSERT_NE(nullptr, button);
    Step(button);
    m_Driver->Frames(1);
    // The target has to be active here, or the last check would prove nothing.
    ASSERT_TRUE(button->target->get_activeSelf());
    // Kept aside so that the object can still be examined once the button has lost it.
    GameObject* target = button->target;
    button->target = nullptr;
    // Without the bloc the button is no longer available, so a frame would hide the target if the
    // button still had it.
    bloc->Dissolve();
    m_Driver->Frames(1);
    EXPECT_TRUE(target->get_activeSelf());
}

TEST_F(RelationHudWidgetsTest, APressOpensTheRecordWindowOnThePlayerOnlyInTheHudsMapModes)
{
    StartBlocWorld();
    auto* window = dynamic_cast<Game::NationRecordWindow*>(m_Hud.panels->GetNationRecordWindow());
    ASSERT_NE(nullptr, window);
    Game::WindowQueue* queue = m_Hud.panels->GetWindowQueue();
    ASSERT_NE(nullptr, queue);
    Game::NationActionButton* button = ActionButton();
    ASSERT_NE(nullptr, button);
    Step(button);
    m_Driver->Frames(1);
    ASSERT_TRUE(button->target->get_activeSelf());
    // A window on screen and one still waiting in the queue both count as opened.
    auto opened = [&] { return window->IsShown() || queue->HasWindow(window); };

    // The refused mode comes first, while the window has not been opened yet; after a successful
    // press the check for "not opened" could not hold.
    Modes()->SetMode(Game::MapModeController::ProvincePick);
    m_Driver->Tap(button->target);
    m_Driver->Frames(2);
    EXPECT_FALSE(opened()) << "a map mode the HUD does not serve";
    // The press must not even have set the window's nation.
    EXPECT_EQ(nullptr, window->GetRecordNation());

    Modes()->SetMode(Game::MapModeController::Political);
    m_Driver->Tap(button->target);
    m_Driver->Frames(2);
    EXPECT_TRUE(opened());
    EXPECT_EQ(N(1), window->GetRecordNation());
    EXPECT_TRUE(window->GetPausesGame()) << "the game stops while it is up";
}

TEST_F(RelationHudWidgetsTest, TheRelationLabelShowsWholePointsTowardThePlayerAndHidesWithNothingFocused)
{
    StartBlocWorld();
    GameObject* holder = ScreenDriver::Find("RelationHolder");
    ASSERT_NE(nullptr, holder) << "on the HUD";
    auto* label = holder->GetComponent<Game::RelationValueLabel>();
    ASSERT_NE(nullptr, label);
    ASSERT_NE(nullptr, label->valueText);
    GameObject* text = label->valueText->get_gameObject();
    Step(label);
    // The camera exists from here on but has no selected view, which is the unfocused case.
    Camera();
    m_Driver->Frames(1);
    EXPECT_FALSE(text->get_activeSelf()) << "nothing focused: the player compared with itself";
    EXPECT_TRUE(holder->get_activeSelf()) << "the holder keeps refreshing";
    // The focus goes to a province of the other nation, so there is a relation to show.
    Camera()->selectedView = N(0)->GetProvinceViews()[0];
    struct Case
    {
        float relation;
        const char* shown;
    };
    // 49.9 tells rounding down from rounding to nearest, which would show 50. A relation of 0 is a
    // value like the others: the label shows it and does not hide.
    for (const Case& c : {Case{49.9f, "49"}, Case{100.0f, "100"}, Case{0.0f, "0"}, Case{50.0f, "50"}})
    {
        SCOPED_TRACE(c.shown);
        SetRelation(c.relation);
        m_Driver->Frames(1);
        EXPECT_TRUE(text->get_activeSelf());
        EXPECT_EQ(c.shown, Utf8(label->valueText->get_text()));
    }
    // The player's own province makes the player the focused nation, and the text hides again
    // after having been shown.
    Camera()->selectedView = N(1)->GetProvinceViews()[0];
    m_Driver->Frames(1);
    EXPECT_FALSE(text->get_activeSelf()) << "the player focused";
}

TEST_F(RelationHudWidgetsTest, TheBlocButtonsMarkShowsOnlyWhileThePlayerBelongsToABloc)
{
    StartBlocWorld();
    GameObject* blocButton = ScreenDriver::Find("BlocButton");
    ASSERT_NE(nullptr, blocButton);
    auto* marker = blocButton->GetComponent<Game::BlocMembershipMarker>();
    ASSERT_NE(nullptr, marker);
    ASSERT_NE(nullptr, marker->marker);
    Step(marker);
    m_Driver->Frames(1);
    EXPECT_TRUE(marker->marker->get_activeSelf()) << "the player leads a bloc";
    bloc->Dissolve();
    m_Driver->Frames(1);
    EXPECT_FALSE(marker->marker->get_activeSelf());
    EXPECT_TRUE(blocButton->get_activeSelf()) << "the button itself stays";
    // Nation 0 leads this time, so the mark has to depend on membership and not on leadership.
    MakeBloc({0, 1});
    m_Driver->Frames(1);
    EXPECT_TRUE(marker->marker->get_activeSelf()) << "a member that does not lead";
}

// The layout under the mark: the mark first, a sibling after it that the layout moves. A sibling moved by
// hand stays where it was put while membership does not change.
TEST_F(RelationHudWidgetsTest, TheMarksLayoutIsLaidOutAgainOncePerChangeNotOnEveryRefresh)
{
    // The player starts in no bloc here, so the first refresh is expected to hide the mark.
    StartBlocWorld(2, false);
    GameObject* row = Game::Authoring::RectObject("Row", ScreenDriver::Find("BlocButton")->get_transform());
    Game::Authoring::Place(row, {0.0f, 0.0f, 100.0f, 20.0f});
    row->AddComponent<VantoEngine::UI::HorizontalLayoutGroup>();
    GameObject* mark = Game::Authoring::RectObject("Mark", row->get_transform());
    // Mark and sibling ask for the same width. While the mark is active it takes the first place
    // in the row and the sibling comes after it.
    mark->AddComponent<VantoEngine::UI::LayoutElement>()->set_preferredWidth(30.0f);
    GameObject* sibling = Game::Authoring::RectObject("Sibling", row->get_transform());
    sibling->AddComponent<VantoEngine::UI::LayoutElement>()->set_preferredWidth(30.0f);
    auto* siblingRect = static_cast<VantoEngine::RectTransform*>(sibling->get_transform());
    // A marker of the test's own, refreshed by direct calls and not by frames, so the test knows
    // exactly how many refreshes have run.
    auto* marker = row->AddComponent<Game::BlocMembershipMarker>();
    marker->marker = mark;
    // A place where the layout is not expected to put the sibling. If the sibling is still at 77
    // after a refresh, no layout ran; any other position means one did.
    const VantoEngine::Vector2 moved{77.0f, 0.0f};

    marker->Refresh();
    EXPECT_FALSE(mark->get_activeSelf());
    siblingRect->set_anchoredPosition(moved);
    marker->Refresh();
    EXPECT_EQ(moved.x, siblingRect->get_anchoredPosition().x) << "no change: no layout";

    MakeBloc({1, 0});
    marker->Refresh();
    EXPECT_TRUE(mark->get_activeSelf());
    // Only a difference from 77 is required, so the test does not depend on the row's exact
    // spacing or alignment.
    const float besideMark = siblingRect->get_anchoredPosition().x;
    EXPECT_NE(moved.x, besideMark) << "joining a bloc lays the row out again";
    siblingRect->set_anchoredPosition(moved);
    // Refreshed twice, so that a layout put off until the call after the change would be noticed
    // too.
    marker->Refresh();
    marker->Refresh();
    EXPECT_EQ(moved.x, siblingRect->get_anchoredPosition().x) << "still in the bloc: no layout";

    // The bloc made above was not kept in a variable, so it is reached through the player. The
    // sibling still stands at 77, which lets the last check see the new layout.
    N(1)->GetBloc()->Dissolve();
    marker->Refresh();
    EXPECT_FALSE(mark->get_activeSelf());
    EXPECT_NE(moved.x, siblingRect->get_anchoredPosition().x) << "leaving lays it out again";
}
} // namespace relationhudwidgetstests
