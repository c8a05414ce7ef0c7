// The nation ranking over the played sample, drawn by the engine on OpenGL ES (Mesa headless; the test
// skips without a context): the player's row in the theme's yellow, every other shown row in the theme's
// row colour, so that the light text reads on each (a white tint over the white sprite left the other
// rows white under white text). Expected colours come from the theme.

#include <gtest/gtest.h>

#include <cmath>

#include "Game/Model/Nations/Nation.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Nation/NationRankingWindow.h"
#include "Game/UI/Nation/NationTableList.h"
#include "Game/UI/Nation/NationTheme.h"
#include "Game/UI/Testing/SamplePixelTestSupport.h"
#include "Game/UI/Testing/ScreenDriver.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/ManagedCasts.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "UILibrary/UILibraryPixelTestSupport.h"

namespace nationrankingpixeltests
{
namespace Theme = Game::Authoring::Theme;
using uilibrarytests::OpaquePixel;

class NationRankingPixelTest : public Game::Testing::SamplePixelTest
{
};

TEST_F(NationRankingPixelTest, ThePlayersRowIsYellowAndTheOthersTakeTheRowColour)
{
    VANTO_START_UI_PIXEL_DEVICE();
    ASSERT_EQ("", StartPausedSampleWithHud());
    m_Driver->Tap("HudCanvas/NationRankingButton");
    auto* window =
        VantoEngine::CheckedCast<Game::NationRankingWindow>(Game::PanelManager::GetInstance()->GetNationListWindow());
    ASSERT_TRUE(m_Driver->RunUntil([window] { return window->IsShown(); }, 60, "the nation ranking shown"));
    Game::NationTableList* table = window->table;
    m_Driver->Frames(5);
    Draw();

    // Rows scrolled out of the list's view are masked: only those wholly inside it are read.
    VantoEngine::GameObject* viewport = table->get_transform()->get_parent()->get_gameObject();
    const float viewCentre = Game::Testing::ScreenDriver::ScreenCentre(viewport).y;
    const float viewHalf =
        VantoEngine::CheckedCast<VantoEngine::RectTransform>(viewport->get_transform())->get_rect().get_height() / 2.0f;
    int players = 0;
    int others = 0;
    for (int32_t i = 0; i < table->GetRows()->Count(); ++i)
    {
        auto* row = static_cast<Game::NationTableRow*>((*table->GetRows())[i]);
        Game::Nation* nation = row->GetNation();
        if (!row->get_gameObject()->get_activeInHierarchy() || nation == nullptr)
            continue;
        // The row's middle between its name and its first figure, clear of every glyph.
        const VantoEngine::Vector2 centre = Game::Testing::ScreenDriver::ScreenCentre(row->get_gameObject());
        const float left = centre.x - (Theme::kNationRankingWidth - 2.0f * Theme::kNationRankingMargin) / 2.0f;
        const int x = static_cast<int>(left + Theme::kNationRankingNameWidth);
        const int y = static_cast<int>(centre.y);
        if (std::abs(centre.y - viewCentre) > viewHalf - Theme::kNationRankingRowHeight / 2.0f)
            continue;
        const bool player = nation->IsPlayer();
        ExpectPixel(x, y, OpaquePixel(player ? Theme::kNationRankingPlayerRowColour : Theme::kNationRankingRowColour),
                    3, player ? "the player's row in yellow" : "another nation's row in the row colour");
        ++(player ? players : others);
    }
    EXPECT_EQ(1, players) << "the player's row is in view";
    EXPECT_GE(others, 2);
}
} // namespace nationrankingpixeltests
