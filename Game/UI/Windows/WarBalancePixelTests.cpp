// The built war window's balance bar at 1024 x 768 drawn by the engine on OpenGL ES (Mesa headless): at
// a balance of -50 its fill ends a quarter into the bar, within a pixel column either side, the track's
// colour beyond. The test skips without an OpenGL ES context.

#include <gtest/gtest.h>

#include "Game/UI/Authoring/HudBuilder.h"
#include "Game/UI/Authoring/Theme.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Testing/HudPixelTestSupport.h"
#include "Game/UI/Testing/ScreenDriver.h"
#include "Game/UI/Windows/WarWindow.h"
#include "UILibrary/Controls/Slider.h"
#include "UILibrary/UILibraryPixelTestSupport.h"

namespace warbalancepixeltests
{
namespace Theme = Game::Authoring::Theme;
using uilibrarytests::OpaquePixel;

class WarBalancePixelTest : public Game::Testing::HudPixelTest
{
};

TEST_F(WarBalancePixelTest, AtMinusFiftyTheFillEndsAQuarterIntoTheBar)
{
    VANTO_START_UI_PIXEL_DEVICE();
    StartHud();
    auto* window = dynamic_cast<Game::WarWindow*>(m_Hud.panels->GetWarWindow());
    ASSERT_NE(nullptr, window);
    window->balanceBar->set_value(Game::WarWindow::BalanceRatio(-50));
    window->ShowRoot();
    m_Driver->Frames(1);
    Draw();
    // The bar as the builder places it: below the header, between the two side columns.
    const VantoEngine::Rect area = Theme::WarWindowRect();
    const float barX = area.get_x() + (Theme::kWarWindowWidth - Theme::kOrderPanelWidth) / 2.0f;
    const float barWidth = Theme::kOrderPanelWidth - Theme::kWarBalanceLabelWidth;
    const float top = Theme::kWarWindowHeight - Theme::kWarHeaderHeight;
    const int y = static_cast<int>(area.get_y() + top + 16.0f + Theme::kWarBalanceBarHeight / 2.0f);
    const float edge = barX + 0.25f * barWidth;
    ExpectPixel(static_cast<int>(barX + 4.0f), y, OpaquePixel(Theme::kWarBalanceFillColour), 2, "the fill's start");
    ExpectPixel(static_cast<int>(edge) - 1, y, OpaquePixel(Theme::kWarBalanceFillColour), 2, "the fill at its end");
    ExpectPixel(static_cast<int>(edge) + 1, y, OpaquePixel(Theme::kWarBalanceTrackColour), 2, "the track past it");
    ExpectPixel(static_cast<int>(barX + barWidth - 4.0f), y, OpaquePixel(Theme::kWarBalanceTrackColour), 2,
                "the track's end");
}
} // namespace warbalancepixeltests
