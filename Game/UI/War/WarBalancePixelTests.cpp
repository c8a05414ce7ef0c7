// The built war window's balance bar at 1024 x 768 drawn by the engine on OpenGL ES (Mesa headless): at
// a balance of -50 its fill ends a quarter into the bar, within a pixel column either side, the track's
// colour beyond; the front action window's requirement rows hold their longest figures in the engine's font.
// The tests skip without an OpenGL ES context.

#include <gtest/gtest.h>

#include <string>

#include "Game/UI/Authoring/Theme.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Hud/HudBuilder.h"
#include "Game/UI/Testing/HudPixelTestSupport.h"
#include "Game/UI/Testing/ScreenDriver.h"
#include "Game/UI/War/ActionRequirementRow.h"
#include "Game/UI/War/FrontActionRow.h"
#include "Game/UI/War/FrontActionWindow.h"
#include "Game/UI/War/WarTheme.h"
#include "Game/UI/War/WarWindow.h"
#include "Runtime/Resources/BuiltinResourcesTestSupport.h"
#include "ScriptingAPI/Core/ManagedCasts.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "UILibrary/Controls/Slider.h"
#include "UILibrary/Graphics/Text.h"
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

namespace
{
// Measured in the label's own font, as the row draws it.
bool Fits(VantoEngine::UI::Text* label, const char* text)
{
    label->AssignDefaultFont();
    label->set_text(scriptrt::StringNew(text));
    const float width =
        VantoEngine::CheckedCast<VantoEngine::RectTransform>(label->get_transform())->get_rect().get_width();
    return label->get_preferredWidth() <= width;
}
} // namespace

// An action row's requirement shows the stock against the need ("4/10" on the sample's offensive, whose need is
// 10): a two-digit need and stock stay whole on the row, and so does a one-digit bonus (the sample's are +1 and +2).
TEST_F(WarBalancePixelTest, AnActionRowsRequirementHoldsATwoDigitNeedAndStockAndItsBonus)
{
    VANTO_START_UI_PIXEL_DEVICE();
    ScopedBuiltinResourcesFile builtins;
    std::string error;
    ASSERT_TRUE(builtins.Open(error)) << error;
    StartHud();
    auto* window = dynamic_cast<Game::WarWindow*>(m_Hud.panels->GetWarWindow());
    ASSERT_NE(nullptr, window);
    Game::ActionRequirementRow* row = window->actionWindow->rowPrefab->requirementRowTemplate;
    ASSERT_FALSE(Fits(row->amountLabel, "10/10 and far more")) << "the labels measure their text";
    for (const char* amount : {"4/10", "10/10"})
        EXPECT_TRUE(Fits(row->amountLabel, amount)) << amount;
    EXPECT_TRUE(Fits(row->bonusLabel, "+9"));
}
} // namespace warbalancepixeltests
