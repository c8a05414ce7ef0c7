// The kit pieces of the map's action panels over the built HUD: the game button's state (disabled while
// unusable, hovered while the pointer rests on it through the event system, normal otherwise) and its
// hide that waits for the reverse fade; the tweened panel's four states (a close while it still opens
// is ignored); the province action panel's pending close and its war and bloc buttons.

#include <gtest/gtest.h>

#include "Game/UI/ActionRing/ActionRingBuilder.h"
#include "Game/UI/ActionRing/ProvinceActionPanel.h"
#include "Game/UI/Authoring/ScreenObjects.h"
#include "Game/UI/Foundation/GameButton.h"
#include "Game/UI/Testing/HudTestSupport.h"
#include "Game/UI/Testing/ScreenDriver.h"
#include "Packages/WidgetKit/KitHoverSource.h"
#include "Packages/WidgetKit/KitTween.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "UILibrary/Controls/Button.h"

namespace kitactionpaneltests
{
using Game::GameButton;
using Game::TweenedPanel;

class KitActionPanelTest : public hudtestsupport::HudTest
{
protected:
    VantoEngine::Transform* Canvas() { return Game::Testing::ScreenDriver::Find("HudCanvas")->get_transform(); }
    GameButton* Button(bool tweened)
    {
        GameButton* button = Game::Authoring::ActionRingBuilder::BuildGameButton(
            "KitButton", Canvas(), {480.0f, 360.0f, 64.0f, 48.0f}, nullptr, tweened);
        Keep(button->get_gameObject());
        return button;
    }
    // A panel whose content fades with three widget tweens, the first one's end reported to the panel.
    template <class Panel> Panel* FadingPanel()
    {
        VantoEngine::GameObject* holder = Keep(Game::Authoring::RectObject("Panel", Canvas()));
        auto* panel = holder->AddComponent<Panel>();
        panel->panel = Game::Authoring::RectObject("Content", holder->get_transform());
        panel->panel->SetActive(false);
        panel->widgetTweens = scriptrt::List<WidgetKit::KitTween*>::New();
        for (int i = 0; i < 3; ++i)
        {
            VantoEngine::GameObject* widget = Game::Authoring::RectObject("Widget", panel->panel->get_transform());
            panel->widgetTweens->Add(Game::Authoring::FadedPanel(widget, i == 0 ? panel : nullptr, 0.1f));
        }
        return panel;
    }
};

TEST_F(KitActionPanelTest, AButtonIsDisabledWhileUnusableHoveredUnderThePointerAndNormalOtherwise)
{
    StartHud(true);
    GameButton* button = Button(false);
    button->RefreshState();
    EXPECT_EQ(GameButton::kStateNormal, button->GetWidgetState());
    EXPECT_TRUE(button->button->get_interactable());

    button->available = false;
    button->RefreshState();
    EXPECT_EQ(GameButton::kStateDisabled, button->GetWidgetState()) << "unavailable";
    EXPECT_FALSE(button->button->get_interactable());
    button->available = true;
    button->SetDisabled(true);
    button->RefreshState();
    EXPECT_EQ(GameButton::kStateDisabled, button->GetWidgetState()) << "disabled";

    button->SetDisabled(false);
    Driver().HoverAt(Game::Testing::ScreenDriver::ScreenCentre(button->get_gameObject()));
    ASSERT_TRUE(Driver().RunUntil([&] { return button->hover->IsPointerInside(); }, 5, "the pointer over the button"));
    button->RefreshState();
    EXPECT_EQ(GameButton::kStateHovered, button->GetWidgetState()) << "the pointer rests on it";
    Driver().HoverAt({5.0f, 5.0f});
    ASSERT_TRUE(Driver().RunUntil([&] { return !button->hover->IsPointerInside(); }, 5, "the pointer away"));
    button->RefreshState();
    EXPECT_EQ(GameButton::kStateNormal, button->GetWidgetState()) << "the pointer left";
}

TEST_F(KitActionPanelTest, AFadedButtonGoesInactiveOnlyWhenItsReverseFadeEndsAPlainOneAtOnce)
{
    StartHud();
    GameButton* plain = Button(false);
    plain->Hide();
    EXPECT_FALSE(plain->get_gameObject()->get_activeSelf());

    GameButton* faded = Button(true);
    faded->Show();
    ASSERT_TRUE(Driver().RunUntil([&] { return !faded->showTween->IsPlaying(); }, 30, "the fade in"));
    EXPECT_TRUE(faded->get_gameObject()->get_activeSelf()) << "the forward end does not hide";
    faded->Hide();
    EXPECT_TRUE(faded->get_gameObject()->get_activeSelf()) << "still fading out";
    EXPECT_TRUE(Driver().RunUntil([&] { return !faded->get_gameObject()->get_activeSelf(); }, 30, "the fade out"));
}

// A show while the reverse fade still runs cancels the hide: the fade turns forward and its end leaves the
// button shown.
TEST_F(KitActionPanelTest, AShowDuringTheReverseFadeCancelsTheHide)
{
    StartHud();
    GameButton* faded = Button(true);
    faded->Show();
    ASSERT_TRUE(Driver().RunUntil([&] { return !faded->showTween->IsPlaying(); }, 30, "the fade in"));
    faded->Hide();
    Driver().Frames(2);
    ASSERT_TRUE(faded->showTween->IsPlaying()) << "the reverse fade still runs";
    faded->Show();
    ASSERT_TRUE(Driver().RunUntil([&] { return !faded->showTween->IsPlaying(); }, 30, "the fade back in"));
    Driver().Frames(3);
    EXPECT_TRUE(faded->get_gameObject()->get_activeSelf());
    faded->Hide();
    EXPECT_TRUE(Driver().RunUntil([&] { return !faded->get_gameObject()->get_activeSelf(); }, 30, "a later hide"));
}

TEST_F(KitActionPanelTest, APanelClosesOnlyOnceOpenAndOpensOnlyOnceHidden)
{
    StartHud();
    auto* panel = FadingPanel<TweenedPanel>();
    panel->Close();
    EXPECT_TRUE(panel->IsClosed()) << "nothing to close";
    panel->Open();
    EXPECT_EQ(TweenedPanel::kOpening, panel->GetState());
    EXPECT_TRUE(panel->panel->get_activeSelf());
    panel->Close();
    EXPECT_EQ(TweenedPanel::kOpening, panel->GetState()) << "a close while opening is ignored";
    ASSERT_TRUE(Driver().RunUntil([&] { return panel->IsOpen(); }, 30, "the panel open"));
    panel->Open();
    EXPECT_TRUE(panel->IsOpen()) << "an open panel does not open again";
    panel->Close();
    EXPECT_EQ(TweenedPanel::kClosing, panel->GetState());
    ASSERT_TRUE(Driver().RunUntil([&] { return panel->IsClosed(); }, 30, "the panel closed"));
    EXPECT_FALSE(panel->panel->get_activeSelf());

    panel->Open();
    panel->HideNow();
    EXPECT_TRUE(panel->IsClosed());
    EXPECT_FALSE(panel->panel->get_activeSelf());
}

TEST_F(KitActionPanelTest, AProvincePanelClosingWithAReopenPendingKeepsItsContent)
{
    StartHud();
    auto* panel = FadingPanel<Game::ProvinceActionPanel>();
    panel->Open();
    ASSERT_TRUE(Driver().RunUntil([&] { return panel->IsOpen(); }, 30, "the panel open"));
    panel->pending = true;
    panel->Close();
    ASSERT_TRUE(Driver().RunUntil([&] { return panel->IsClosed(); }, 30, "the panel closed"));
    EXPECT_TRUE(panel->panel->get_activeSelf()) << "the content stays for the reopen";
    EXPECT_FALSE(panel->pending);

    // No war with the focused nation (none is focused): the war button goes; no bloc: the bloc button stays.
    panel->warButton = Game::Authoring::RectObject("War", panel->get_transform());
    panel->blocButton = Game::Authoring::RectObject("Bloc", panel->get_transform());
    panel->RefreshButtons();
    EXPECT_FALSE(panel->warButton->get_activeSelf());
    EXPECT_TRUE(panel->blocButton->get_activeSelf());
}
} // namespace kitactionpaneltests
