// The window layer over the built game scene: each set of the catalogue in a holder of its own fitted to
// the safe area (the nation choice under every window and dimmed by the backdrop, the game menu and the
// options over the windows and still brought to the front), and the registry windows' fixed places once
// a set stands.

#include <gtest/gtest.h>

#include "Game/Rules/Map/MapModeController.h"
#include "Game/UI/ActionRing/MapActionMenu.h"
#include "Game/UI/Foundation/DrawOrder.h"
#include "Game/UI/Foundation/ModalBackdrop.h"
#include "Game/UI/Foundation/SafeAreaLayout.h"
#include "Game/UI/Foundation/TooltipPanel.h"
#include "Game/UI/Foundation/WindowCatalog.h"
#include "Game/UI/Hud/HudBuilder.h"
#include "Game/UI/Testing/HudTestSupport.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/UI/RectTransform.h"

namespace windowsetholdertests
{
using Game::DrawOrder::IsDrawnUnder;
using VantoEngine::Transform;

class WindowSetHolderTest : public hudtestsupport::HudTest
{
protected:
    void SetUp() override
    {
        HudTest::SetUp();
        StartHud();
        ASSERT_TRUE(Driver().RunUntil([this] { return Catalog()->secondSet != nullptr; }, 20, "the game's windows"));
    }
    Game::WindowCatalog* Catalog() const { return Panels()->GetMainCanvas(); }
    Transform* Canvas() const { return Catalog()->get_transform(); }
    static Transform* Of(VantoEngine::Component* component) { return component->get_transform(); }
    void Settle()
    {
        ASSERT_TRUE(Driver().RunUntil([this] { return !Catalog()->ordering; }, 50, "the set's fixed places and fit"));
    }
};

TEST_F(WindowSetHolderTest, EachSetStandsInAFittedHolderTheFirstUnderEveryWindowTheSecondOverThem)
{
    Transform* first = Catalog()->GetHolder(false);
    Transform* second = Catalog()->GetHolder(true);
    ASSERT_NE(Canvas(), first);
    ASSERT_NE(Canvas(), second);
    EXPECT_EQ(Canvas(), first->get_parent());
    EXPECT_EQ(Canvas(), second->get_parent());
    EXPECT_EQ(first, Of(Panels()->GetNationChoiceWindow())->get_parent());
    EXPECT_EQ(second, Of(Panels()->GetGameMenuWindow())->get_parent());
    EXPECT_EQ(second, Of(Panels()->GetOptionsWindow())->get_parent());

    // Pulled out of shape while its set's windows lay themselves out, the holder is fitted back over the
    // whole canvas: the shell's safe area is its whole window.
    auto* rect = dynamic_cast<VantoEngine::RectTransform*>(second);
    ASSERT_TRUE(Catalog()->ordering);
    rect->set_sizeDelta({-300.0f, -200.0f});
    rect->set_anchoredPosition({40.0f, 30.0f});
    Settle();
    auto* canvasRect = dynamic_cast<VantoEngine::RectTransform*>(Canvas());
    for (Transform* holder : {first, second})
    {
        auto* fitted = dynamic_cast<VantoEngine::RectTransform*>(holder);
        EXPECT_NE(nullptr, holder->GetComponent<Game::SafeAreaLayout>());
        EXPECT_EQ(canvasRect->get_rect().get_width(), fitted->get_rect().get_width());
        EXPECT_EQ(canvasRect->get_rect().get_height(), fitted->get_rect().get_height());
        EXPECT_EQ((VantoEngine::Vector2{0.0f, 0.0f}), fitted->get_anchoredPosition());
    }

    Transform* menu = Of(Panels()->GetGameMenuWindow());
    Transform* choice = Of(Panels()->GetNationChoiceWindow());
    for (VantoEngine::Component* window :
         {static_cast<VantoEngine::Component*>(Popup()), static_cast<VantoEngine::Component*>(Panels()->GetWarWindow()),
          static_cast<VantoEngine::Component*>(Panels()->GetModalBackdrop())})
    {
        EXPECT_TRUE(IsDrawnUnder(choice, Of(window))) << scriptrt::StringToUTF8(window->get_gameObject()->get_name());
        EXPECT_TRUE(IsDrawnUnder(Of(window), menu)) << scriptrt::StringToUTF8(window->get_gameObject()->get_name());
    }
}

// The backdrop up over the nation choice dims it: the choice's holder goes under the backdrop, not the choice
// alone inside its holder, and the HUD's under-windows controls stay first.
TEST_F(WindowSetHolderTest, TheBackdropDimsTheNationChoiceInItsHolder)
{
    Settle();
    Transform* choice = Of(Panels()->GetNationChoiceWindow());
    Game::ModalBackdrop* backdrop = Panels()->GetModalBackdrop();
    // A window made first of the canvas lies under the choice's holder until the backdrop shows.
    Transform* popup = Of(Popup());
    popup->SetAsFirstSibling();
    ASSERT_TRUE(IsDrawnUnder(popup, choice));
    backdrop->Open();
    Driver().Frames(1);
    ASSERT_TRUE(backdrop->IsShown());
    EXPECT_TRUE(IsDrawnUnder(choice, Of(backdrop))) << "dimmed";
    EXPECT_TRUE(IsDrawnUnder(Of(backdrop), popup));
    EXPECT_TRUE(IsDrawnUnder(Of(backdrop), Of(Panels()->GetGameMenuWindow())));
    EXPECT_EQ(Game::DrawOrder::kUnderWindowsName,
              scriptrt::StringToUTF8(Canvas()->GetChild(0)->get_gameObject()->get_name()));
    EXPECT_EQ(Catalog()->GetHolder(false), Canvas()->GetChild(1));
    backdrop->Close();
}

// A window of a holder brought to the front comes over a window that came to the front of the canvas
// before it, and over its holder's other window; a tap on its Close lands on it.
TEST_F(WindowSetHolderTest, AWindowInAHolderStillComesToTheFrontAndTakesTheTap)
{
    Settle();
    Game::GameWindowBase* options = Panels()->GetOptionsWindow();
    Game::GameWindowBase* menu = Panels()->GetGameMenuWindow();
    Transform* popup = Of(Popup());
    Game::DrawOrder::BringToFront(popup);
    ASSERT_TRUE(IsDrawnUnder(Of(options), popup));
    options->Show();
    Driver().Frames(2);
    ASSERT_TRUE(options->IsShown());
    Game::DrawOrder::BringToFront(Of(options));
    EXPECT_TRUE(IsDrawnUnder(popup, Of(options)));
    EXPECT_TRUE(IsDrawnUnder(Of(menu), Of(options)));
    Transform* close = options->root->get_transform()->Find(scriptrt::StringNew("Panel/Close"));
    ASSERT_NE(nullptr, close);
    Driver().Tap(close->get_gameObject());
    ASSERT_TRUE(Driver().RunUntil([options] { return !options->IsShown(); }, 30, "the options closed by its tap"));
}

// Two taps on the options' Close, the second while it closes: it closes once, and shown again it comes to the
// front of its holder and a single tap closes it.
TEST_F(WindowSetHolderTest, ADoubleTapOnAClosingWindowInAHolderClosesItOnceAndItOpensAgain)
{
    Settle();
    Game::GameWindowBase* options = Panels()->GetOptionsWindow();
    Transform* close = options->root->get_transform()->Find(scriptrt::StringNew("Panel/Close"));
    ASSERT_NE(nullptr, close);
    for (int round = 0; round < 2; ++round)
    {
        options->Show();
        ASSERT_TRUE(Driver().RunUntil([options] { return options->IsShown(); }, 30, "the options shown"));
        Driver().Frames(2);
        Game::DrawOrder::BringToFront(Of(options));
        EXPECT_TRUE(IsDrawnUnder(Of(Panels()->GetGameMenuWindow()), Of(options))) << "round " << round;
        EXPECT_EQ(Catalog()->GetHolder(true), Of(options)->get_parent()) << "round " << round;
        Driver().Tap(close->get_gameObject());
        if (round == 0)
        {
            Driver().Frame();
            Driver().Tap(close->get_gameObject());
        }
        ASSERT_TRUE(Driver().RunUntil([options] { return !options->IsShown(); }, 30, "the options closed"));
        Driver().Frames(30);
        EXPECT_FALSE(options->IsShown()) << "round " << round;
        EXPECT_FALSE(Panels()->GetModalBackdrop()->IsShown()) << "round " << round;
    }
}

// The HUD torn down while a set's fixed places and fit are still to come: the frames after run without the
// catalogue, and a HUD built again takes its fixed places and fit as the first did.
TEST_F(WindowSetHolderTest, AHudTornDownWhileItsSetIsStillBeingPlacedLeavesNothingRunningAndBuildsAgain)
{
    ASSERT_TRUE(Catalog()->ordering);
    m_Hud.Destroy();
    m_Hud = {};
    Driver().Frames(20);
    m_Hud = Game::Authoring::HudBuilder::Build();
    m_Hud.Activate();
    ASSERT_TRUE(Driver().RunUntil([this] { return Catalog()->secondSet != nullptr; }, 20, "the windows again"));
    Settle();
    Transform* tooltip = Of(Panels()->GetTooltipPanel());
    EXPECT_EQ(Canvas()->get_childCount() - 1, tooltip->GetSiblingIndex());
}

// Once a set stands: the tooltip panel is the last of its canvas, over the game menu's holder and over a
// pausing window while the backdrop is up (the top layer would draw it under both); the action menu is
// the first of the HUD's canvas until a ring of it opens over the HUD's controls; the map-mode strip and
// the unit order window stand on different canvases, the strip's the lower, so the strip keeps its place.
TEST_F(WindowSetHolderTest, TheRegistryWindowsTakeTheirFixedPlacesOnceASetStands)
{
    Transform* strip = Of(Panels()->GetMapModeWindow());
    // The HUD control just over the strip (the action menu goes first, and would shift a plain index).
    Transform* overStrip = strip->get_parent()->GetChild(strip->GetSiblingIndex() + 1);
    ASSERT_NE(Of(Panels()->GetActionMenuWindow()), overStrip);
    Settle();
    Transform* tooltip = Of(Panels()->GetTooltipPanel());
    EXPECT_EQ(Canvas(), tooltip->get_parent());
    EXPECT_EQ(Canvas()->get_childCount() - 1, tooltip->GetSiblingIndex());
    EXPECT_TRUE(IsDrawnUnder(Of(Panels()->GetGameMenuWindow()), tooltip));

    Game::ModalBackdrop* backdrop = Panels()->GetModalBackdrop();
    Game::GameWindowBase* notice = Panels()->GetWarNoticeWindow();
    ASSERT_NE(nullptr, notice);
    backdrop->Open();
    Driver().Frames(1);
    EXPECT_TRUE(IsDrawnUnder(Of(notice), tooltip)) << "a pausing window's tooltip over it";
    Transform* topLayer = Panels()->GetThirdCanvas()->get_transform();
    EXPECT_TRUE(IsDrawnUnder(topLayer, Of(notice))) << "why the tooltip keeps to its canvas";
    backdrop->Close();

    Transform* menu = Of(Panels()->GetActionMenuWindow());
    EXPECT_EQ(0, menu->GetSiblingIndex());
    Transform* widget = Panels()->GetHudCanvas()->get_transform()->GetChild(1);
    EXPECT_TRUE(IsDrawnUnder(menu, widget));
    Game::MapActionMenu* ring = Panels()->GetNationRing();
    ASSERT_NE(nullptr, ring);
    // A map coloured in a mode that allows a ring.
    ASSERT_GE(Game::MapModeController::New(nullptr)->GetMode(), 1);
    ring->OpenAt(0.0f, 0.0f, 0.0f);
    EXPECT_TRUE(IsDrawnUnder(widget, Of(ring))) << "an open ring over the HUD's controls";

    EXPECT_NE(strip->get_parent(), Of(Panels()->GetUnitOrderWindow())->get_parent());
    EXPECT_EQ(strip->GetSiblingIndex() + 1, overStrip->GetSiblingIndex()) << "the strip keeps its place";
    EXPECT_TRUE(IsDrawnUnder(strip, Of(Panels()->GetUnitOrderWindow())));
}
} // namespace windowsetholdertests
