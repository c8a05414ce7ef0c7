// The built HUD at 1024 x 768 drawn by the engine on OpenGL ES (Mesa headless): the category tab row at
// the rectangles the theme computes, the tab tapped through the screen driver in its selected colour and
// the others in the tab colour; every tab's name, in either sample table, whole on its label beside its
// icon (measured in the engine's font). The tests skip without an OpenGL ES context.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "Game/Model/Session/GameSession.h"
#include "Game/UI/Authoring/Theme.h"
#include "Game/UI/Hud/CategoryMenu.h"
#include "Game/UI/Hud/CategoryTabButton.h"
#include "Game/UI/Hud/HudBuilder.h"
#include "Game/UI/Hud/HudTheme.h"
#include "Game/UI/Testing/HudPixelTestSupport.h"
#include "Game/UI/Testing/ScreenDriver.h"
#include "Game/UI/War/WarTheme.h"
#include "Runtime/Resources/BuiltinResourcesTestSupport.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "UILibrary/Graphics/Text.h"
#include "UILibrary/UILibraryPixelTestSupport.h"

namespace categorymenupixeltests
{
namespace Theme = Game::Authoring::Theme;
using uilibrarytests::OpaquePixel;

class CategoryMenuPixelTest : public Game::Testing::HudPixelTest
{
protected:
    Game::CategoryTabButton* Tab(int32_t index) const { return (*m_Hud.categoryMenu->GetTabButtons())[index]; }
    // A point of tab i clear of its icon (the icon sits at its left end) and of its name's glyphs.
    void ExpectTab(int index, VantoEngine::Color colour, const char* what)
    {
        const VantoEngine::Rect rect = Game::Testing::ScreenDriver::ScreenRect(Tab(index)->get_gameObject());
        ExpectPixel(static_cast<int>(rect.get_xMax() - 2.0f), static_cast<int>(rect.get_y() + 3.0f),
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
    Game::CategoryTabButton* diplomacy = Tab(1);
    const VantoEngine::Rect rect = Theme::CategoryTabRect(1);
    const VantoEngine::Rect shown = Game::Testing::ScreenDriver::ScreenRect(diplomacy->get_gameObject());
    EXPECT_NEAR(rect.get_center().y, shown.get_center().y, 1.0f) << "the row lays the tab out on its line";
    EXPECT_NEAR(Game::Testing::ScreenDriver::ScreenRect(Tab(0)->get_gameObject()).get_xMax() + Theme::kCategoryTabGap,
                shown.get_x(), 1.0f)
        << "after the first tab by the gap";
    m_Driver->Tap(diplomacy->get_gameObject());
    ASSERT_EQ(diplomacy, m_Hud.categoryMenu->GetSelectedTab());
    Draw();
    ExpectTab(1, Theme::kCategoryTabSelectedColour, "the tapped tab");
    ExpectTab(0, Theme::kCategoryTabColour, "the default tab, not selected");
    ExpectTab(2, Theme::kCategoryTabColour, "the last tab");
}

// A name wider than its label breaks inside the word ("Diplo" over "macy"): each one fits whole in both
// languages beside its icon, and the row still ends before the war-effort button that follows it.
TEST_F(CategoryMenuPixelTest, EveryTabsNameFitsItsLabelWholeInBothLanguages)
{
    VANTO_START_UI_PIXEL_DEVICE();
    ScopedBuiltinResourcesFile builtins;
    std::string error;
    ASSERT_TRUE(builtins.Open(error)) << error;
    StartHud();
    ASSERT_EQ(3, m_Hud.categoryMenu->GetTabButtons()->Count());
    for (const char* table : {"English.tsv", "German.tsv"})
    {
        const std::map<std::string, std::string> texts = screentestsupport::SampleTableTexts(table);
        for (int32_t i = 0; i < 3; ++i)
        {
            const std::string key = scriptrt::StringToUTF8(Tab(i)->get_gameObject()->get_name());
            ASSERT_EQ(1u, texts.count(key)) << table << " " << key;
            Tab(i)->nameLabel->AssignDefaultFont();
            Tab(i)->nameLabel->set_text(scriptrt::StringNew(texts.at(key).c_str()));
        }
        m_Driver->Frames(1);
        for (int32_t i = 0; i < 3; ++i)
        {
            VantoEngine::UI::Text* label = Tab(i)->nameLabel;
            const VantoEngine::Rect shown = Game::Testing::ScreenDriver::ScreenRect(label->get_gameObject());
            const VantoEngine::Rect icon = Game::Testing::ScreenDriver::ScreenRect(Tab(i)->iconImage->get_gameObject());
            const VantoEngine::Rect whole = Game::Testing::ScreenDriver::ScreenRect(Tab(i)->get_gameObject());
            ASSERT_GT(label->get_preferredWidth(), 0.0f) << "measured in a font";
            EXPECT_LE(label->get_preferredWidth(), shown.get_width() + 0.5f)
                << table << ": \"" << scriptrt::StringToUTF8(label->get_text()) << "\"";
            EXPECT_GE(shown.get_xMin(), icon.get_xMax()) << "beside its icon";
            EXPECT_LE(shown.get_xMax(), whole.get_xMax()) << "inside its tab";
        }
        const VantoEngine::Rect last = Game::Testing::ScreenDriver::ScreenRect(Tab(2)->get_gameObject());
        EXPECT_LE(last.get_xMax() + Theme::kCategoryTabGap, Theme::WarEffortButtonRect().get_x())
            << table << ": the row leaves the war-effort button beside it in its place";
    }
}
} // namespace categorymenupixeltests
