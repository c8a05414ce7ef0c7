// The popup window as the HUD builds it: its registration above the backdrop, its option cells on
// touch input, what a shown message fills, and an answer tapped through the event system.

#include <gtest/gtest.h>

#include "Game/Rules/Notifications/Notification.h"
#include "Game/Rules/Notifications/PopupIconLibrary.h"
#include "Game/UI/Foundation/ModalBackdrop.h"
#include "Game/UI/Testing/HudTestSupport.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "ScriptingAPI/Graphics/Texture2D.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"
#include "UILibrary/Layout/GridLayoutGroup.h"

namespace popupwindowtests
{
using Game::PopupWindow;

// Counts the runs of the answer. It sits at namespace scope because the delegate is built from a
// plain function, which has no object to keep a count in.
int s_Confirmed = 0;
void Confirmed()
{
    ++s_Confirmed;
}

class PopupWindowTest : public hudtestsupport::HudTest
{
protected:
    void SetUp() override
    {
        // The base fixture is set up first. The counter outlives each test, so it goes back to 0
        // here, or an earlier test's tap would be counted again.
        HudTest::SetUp();
        s_Confirmed = 0;
    }
    // Wraps the counting function in a delegate of the PopupAction class. The static cast holds
    // because that same class is passed to the factory.
    static Game::PopupAction* Confirm()
    {
        return static_cast<Game::PopupAction*>(
            scriptrt::DelegateFromFunction<&Confirmed>(Game::PopupAction::StaticClass()));
    }
};

TEST_F(PopupWindowTest, ItRegistersAboveTheBackdrop)
{
    StartHud();
    ASSERT_NE(nullptr, Popup());
    EXPECT_EQ(PopupWindow::kWindowOrder, Popup()->GetSortOrder());
    EXPECT_EQ(Game::ModalBackdrop::kSortOrder, Panels()->GetModalBackdrop()->GetSortOrder());
    EXPECT_GT(Popup()->GetSortOrder(), Panels()->GetModalBackdrop()->GetSortOrder());
    EXPECT_EQ(Popup(), Game::WindowQueue::GetPopupWindow());
}

TEST_F(PopupWindowTest, TouchInputGrowsTheOptionCellsByHalfEachTimeTheStepRuns)
{
    struct Case
    {
        bool mouse;
        float afterStart;
        float afterSecondRun;
    };
    // With touch, the start step has already run once, so 40 × 1.5 = 60, and the explicit second
    // run gives 60 × 1.5 = 90. With a mouse neither run changes the 40.
    for (const Case& c : {Case{false, 60.0f, 90.0f}, Case{true, 40.0f, 40.0f}})
    {
        StartHud(c.mouse);
        EXPECT_EQ((VantoEngine::Vector2{200.0f, c.afterStart}), Popup()->optionGrid->get_cellSize())
            << (c.mouse ? "mouse" : "touch");
        Popup()->ApplyTouchLayout();
        EXPECT_EQ((VantoEngine::Vector2{200.0f, c.afterSecondRun}), Popup()->optionGrid->get_cellSize())
            << (c.mouse ? "mouse" : "touch");
        // Each round starts a HUD of its own, so the first one and the objects made for it must go
        // before the next round starts.
        m_Hud.Destroy();
        DestroyMade();
    }
}

TEST_F(PopupWindowTest, AShownMessageFillsOnlyTheAreasItHas)
{
    StartHud();
    PopupWindow::ShowMessage(nullptr, scriptrt::StringNew("Title"), scriptrt::StringNew(""), 0, true, nullptr,
                             scriptrt::StringNew("More"));
    // ShowMessage puts the message in the queue, so a frame has to pass before the labels and
    // areas can be checked.
    Driver().Frame();
    EXPECT_EQ("Title", scriptrt::StringToUTF8(Popup()->titleLabel->get_text()));
    EXPECT_FALSE(Popup()->textArea->get_activeSelf()) << "an empty text hides its area";
    EXPECT_FALSE(Popup()->pictureArea->get_activeSelf());
    EXPECT_FALSE(Popup()->secondAnswerButton->get_activeSelf()) << "a plain message has one answer";
    EXPECT_TRUE(Popup()->extraButtonArea->get_activeSelf()) << "a plain message with a caption";
    EXPECT_EQ("More", scriptrt::StringToUTF8(Popup()->extraButtonLabel->get_text()));
    // Answering closes the window, which frees the queue to hand over the next message. Without it
    // the choice below would wait behind this one.
    Popup()->ChooseFirst();

    PopupWindow::ShowChoice(nullptr, nullptr, scriptrt::StringNew("Q"), scriptrt::StringNew("Why"), 0, true, nullptr);
    Driver().Frame();
    EXPECT_TRUE(Popup()->textArea->get_activeSelf());
    EXPECT_TRUE(Popup()->secondAnswerButton->get_activeSelf());
    EXPECT_FALSE(Popup()->extraButtonArea->get_activeSelf()) << "never for a choice";
}

TEST_F(PopupWindowTest, APassedPictureWinsOverTheIconNumbersSprite)
{
    StartHud();
    VantoEngine::Sprite* icon = Game::Authoring::HudBuilder::FlatSprite();
    VantoEngine::Sprite* passed = Game::Authoring::HudBuilder::FlatSprite();
    Game::PopupIconLibrary* library = Game::PopupIconLibrary::GetInstance();
    ASSERT_NE(nullptr, library);
    library->iconNumbers = scriptrt::List<int32_t>::New();
    library->sprites = scriptrt::List<VantoEngine::Sprite*>::New();
    // Both pairs carry the number 7. The sprite list is still empty in the first round, so that
    // pair gets the icon and the second gets the other sprite; a lookup that took the last match
    // would return the wrong one.
    for (int32_t number : {7, 7})
    {
        library->iconNumbers->Add(number);
        library->sprites->Add(library->sprites->Count() == 0 ? icon : passed);
    }
    EXPECT_EQ(icon, PopupWindow::ShowMessage(nullptr, nullptr, nullptr, 7, true, nullptr, nullptr)->GetPicture())
        << "the first pair of the number";
    EXPECT_EQ(passed, PopupWindow::ShowMessage(nullptr, nullptr, nullptr, 7, true, passed, nullptr)->GetPicture());
    // No pair has the number 8, so the message ends up without a picture.
    EXPECT_EQ(nullptr, PopupWindow::ShowMessage(nullptr, nullptr, nullptr, 8, true, nullptr, nullptr)->GetPicture());
    for (VantoEngine::Sprite* sprite : {icon, passed})
    {
        // The texture is read from the sprite before the sprite is destroyed, since afterwards
        // there would be no way to reach it.
        VantoEngine::Texture2D* texture = sprite->get_texture();
        VantoEngine::Object::DestroyImmediate(sprite);
        VantoEngine::Object::DestroyImmediate(texture);
    }
}

TEST_F(PopupWindowTest, ATapOnTheAnswerRunsItAndResumesTheClock)
{
    StartHud();
    PopupWindow::ShowMessage(Confirm(), scriptrt::StringNew("Title"), scriptrt::StringNew("Text"), 0, true, nullptr,
                             nullptr);
    // The queue shows the window on a later frame, so the tap has to wait until there is a button
    // on screen to hit.
    ASSERT_TRUE(Driver().RunUntil([&] { return Popup()->IsShown(); }, 3, "the popup shown"));
    EXPECT_TRUE(Clock()->IsPaused());
    Driver().Tap("MainCanvas(Clone)/PopupWindow/Root/Panel/Options/First");
    // Exactly 1 shows that a single tap gives a single answer; the two checks after it show that
    // the answer also closed the window and released the pause.
    EXPECT_EQ(1, s_Confirmed);
    EXPECT_FALSE(Popup()->IsShown());
    EXPECT_FALSE(Clock()->IsPaused());
}
} // namespace popupwindowtests
