// The built HUD at 1024 x 768 drawn by the engine on OpenGL ES (Mesa headless): the category tab row at
// the rectangles the theme computes, the tab tapped through the screen driver in its selected colour and
// the others in the tab colour. The test skips without an OpenGL ES context.

#include <gtest/gtest.h>

#include "Game/Model/Session/GameSession.h"
#include "Game/UI/Authoring/Theme.h"
#include "Game/UI/Hud/CategoryMenu.h"
#include "Game/UI/Hud/CategoryTabButton.h"
#include "Game/UI/Hud/HudBuilder.h"
#include "Game/UI/Hud/HudTheme.h"
#include "Game/UI/Testing/HudPixelTestSupport.h"
#include "Game/UI/Testing/ScreenDriver.h"
#include "UILibrary/UILibraryPixelTestSupport.h"

namespace categorymenupixeltests
{
namespace Theme = Game::Authoring::Theme;
using uilibrarytests::OpaquePixel;

class CategoryMenuPixelTest : public Game::Testing::HudPixelTest
{
protected:
    // A point of tab i clear of its icon (the icon sits at its left end).
    void ExpectTab(int index, VantoEngine::Color colour, const char* what)
    {
        const VantoEngine::Rect rect = Theme::CategoryTabRect(index);
        ExpectPixel(static_cast<int>(rect.get_xMax() - 10.0f), static_cast<int>(rect.get_center().y),
                    OpaquePixel(colour), 2, what);
    }
};

TEST_F(CategoryMenuPixelTest, TheTappedTabShowsTheSelectedColourAtItsRectangle)
{
    VANTO_START_UI_PIXEL_DEVICE();
    StartHud();
    Draw();
    for (int i = 0; i < 3; ++i)
        ExpectTab(i, Theme::kCategoryTabColour, "no tab selected");
    Game::CategoryTabButton* diplomacy = (*m_Hud.categoryMenu->GetTabButtons())[1];
    const VantoEngine::Rect rect = Theme::CategoryTabRect(1);
    const VantoEngine::Vector2 centre = Game::Testing::ScreenDriver::ScreenCentre(diplomacy->get_gameObject());
    EXPECT_NEAR(rect.get_center().x, centre.x, 1.0f) << "the row lays the tab out at its rectangle";
    EXPECT_NEAR(rect.get_center().y, centre.y, 1.0f);
    m_Driver->Tap(diplomacy->get_gameObject());
    ASSERT_EQ(diplomacy, m_Hud.categoryMenu->GetSelectedTab());
    Draw();
    ExpectTab(1, Theme::kCategoryTabSelectedColour, "the tapped tab");
    ExpectTab(0, Theme::kCategoryTabColour, "the default tab, not selected");
    ExpectTab(2, Theme::kCategoryTabColour, "the last tab");
}
} // namespace categorymenupixeltests
