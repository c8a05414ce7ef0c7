// The built HUD at 1024 x 768 drawn by the engine on OpenGL ES (Mesa headless): the nation ring opened
// at the screen's centre, its usable buttons drawn in the white tint and a locked one in the engine's
// grey, on the face beside the icon of each button where the ring placed it. The test skips without an OpenGL ES
// context.

#include <gtest/gtest.h>

#include "Game/Rules/Map/MapModeController.h"
#include "Game/UI/ActionRing/ActionRingTheme.h"
#include "Game/UI/ActionRing/DeclareWarAction.h"
#include "Game/UI/ActionRing/MapActionMenu.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Testing/HudPixelTestSupport.h"
#include "Game/UI/Testing/ScreenDriver.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "UILibrary/UILibraryPixelTestSupport.h"

namespace mapactionringpixeltests
{
using uilibrarytests::OpaquePixel;

class MapActionRingPixelTest : public Game::Testing::HudPixelTest
{
protected:
    void ExpectButton(Game::MapActionButton* button, VantoEngine::Color colour, const char* what)
    {
        const VantoEngine::Vector2 centre = Game::Testing::ScreenDriver::ScreenCentre(button->get_gameObject());
        // Between the drawn icon and the button's edge.
        namespace Theme = Game::Authoring::Theme;
        const float face = (Theme::kRingButtonSize - Theme::kRingIconInset) / 2.0f;
        ExpectPixel(static_cast<int>(centre.x + face), static_cast<int>(centre.y), OpaquePixel(colour), 2, what);
    }
};

TEST_F(MapActionRingPixelTest, TheOpenRingDrawsAUsableButtonWhiteAndALockedOneGrey)
{
    VANTO_START_UI_PIXEL_DEVICE();
    StartHud();
    // A map's colouring in one of the modes that allow a ring.
    Game::MapModeController* modes = Game::MapModeController::New(nullptr);
    ASSERT_GE(modes->GetMode(), 1);
    Game::MapActionMenu* ring = m_Hud.panels->GetNationRing();
    auto* war = static_cast<Game::DeclareWarAction*>(m_Hud.panels->GetDeclareWarButton());
    ASSERT_NE(nullptr, ring);
    ASSERT_NE(nullptr, war);
    war->SetLocked(true);
    // The test's frames step only the behaviours listed: the ring and its buttons join them.
    m_Updated.push_back(static_cast<NovaBehaviour*>(ring->GetNativePtr()));
    for (int32_t i = 0; i < ring->buttons->Count(); ++i)
        m_Updated.push_back(static_cast<NovaBehaviour*>((*ring->buttons)[i]->GetNativePtr()));
    ring->OpenAt(512.0f, 384.0f, 0.0f);
    m_Driver->Frames(30);
    ASSERT_TRUE(ring->IsOpen());
    Draw();
    Game::MapActionButton* usable = nullptr;
    for (int32_t i = 0; i < ring->buttons->Count(); ++i)
    {
        Game::MapActionButton* button = (*ring->buttons)[i];
        if (button != war && button->get_gameObject()->get_activeSelf())
            usable = button;
    }
    ASSERT_NE(nullptr, usable);
    ExpectButton(usable, VantoEngine::Color::get_white(), "a usable button");
    ExpectButton(war, VantoEngine::Color::get_grey(), "the locked war button");
}
} // namespace mapactionringpixeltests
