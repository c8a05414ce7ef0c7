// The built peace window at 1024 x 768 drawn by the engine on OpenGL ES (Mesa headless): the balance bar
// at -40 fills three tenths of its track in the colour 30 % of the way from the theme's red to its
// green. The test skips without an OpenGL ES context.

#include <gtest/gtest.h>

#include "Game/UI/Authoring/Theme.h"
#include "Game/UI/Diplomacy/PeaceWindow.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Testing/HudPixelTestSupport.h"
#include "Game/UI/Testing/ScreenDriver.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/ManagedCasts.h"
#include "UILibrary/Controls/Slider.h"
#include "UILibrary/Graphics/Graphic.h"
#include "UILibrary/UILibraryPixelTestSupport.h"

namespace peacewindowpixeltests
{
namespace Theme = Game::Authoring::Theme;
using Game::Testing::ScreenDriver;
using uilibrarytests::OpaquePixel;

class PeaceWindowPixelTest : public Game::Testing::HudPixelTest
{
};

TEST_F(PeaceWindowPixelTest, TheBalanceBarAtMinusFortyDrawsTheColourThreeTenthsFromRedToGreen)
{
    VANTO_START_UI_PIXEL_DEVICE();
    StartHud();
    auto* window = VantoEngine::CheckedCast<Game::PeaceWindow>(m_Hud.panels->GetPeaceWindow());
    window->Show();
    window->ShowBalance(-40.0f);
    m_Driver->Frames(2);
    Draw();

    const VantoEngine::Color expected =
        VantoEngine::Color::Lerp(Theme::kPeaceBalanceLowColour, Theme::kPeaceBalanceHighColour, 0.3f);
    // The fill's centre lies at 15 % of the track; past its end, at 60 %, the track shows.
    const VantoEngine::Vector2 fill = ScreenDriver::ScreenCentre(window->balanceGraphic->get_gameObject());
    ExpectPixel(static_cast<int>(fill.x), static_cast<int>(fill.y), OpaquePixel(expected), 1, "the balance fill");
    const VantoEngine::Vector2 track = ScreenDriver::ScreenCentre(window->balanceBar->get_gameObject());
    const float width = Theme::kPeaceBarWidth - Theme::kWarBalanceLabelWidth;
    ExpectPixel(static_cast<int>(track.x + 0.1f * width), static_cast<int>(track.y),
                OpaquePixel(Theme::kSliderTrackColour), 1, "the track past the fill");
}
} // namespace peacewindowpixeltests
