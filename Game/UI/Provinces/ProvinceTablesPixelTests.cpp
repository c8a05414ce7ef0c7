// The province tables over the played sample, drawn by the engine on OpenGL ES (Mesa headless; the test
// skips without a context): the player's provinces in the theme's yellow, every other shown row in the
// theme's row colour, so that the light text reads on each (a white tint over the white sprite left the
// other rows white under white text). Expected colours come from the theme.

#include <gtest/gtest.h>

#include <cmath>

#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Provinces/ProvinceTableList.h"
#include "Game/UI/Provinces/ProvinceTablesWindow.h"
#include "Game/UI/Provinces/ProvincesTheme.h"
#include "Game/UI/Testing/SamplePixelTestSupport.h"
#include "Game/UI/Testing/ScreenDriver.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/ManagedCasts.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "UILibrary/UILibraryPixelTestSupport.h"

namespace provincetablespixeltests
{
namespace Theme = Game::Authoring::Theme;
using uilibrarytests::OpaquePixel;

class ProvinceTablesPixelTest : public Game::Testing::SamplePixelTest
{
};

TEST_F(ProvinceTablesPixelTest, ThePlayersProvincesAreYellowAndTheOthersTakeTheRowColour)
{
    VANTO_START_UI_PIXEL_DEVICE();
    ASSERT_EQ("", StartPausedSampleWithHud());
    m_Driver->Tap("HudCanvas/ProvinceListButton");
    auto* window = VantoEngine::CheckedCast<Game::ProvinceTablesWindow>(
        Game::PanelManager::GetInstance()->GetProvinceListWindow());
    ASSERT_TRUE(m_Driver->RunUntil([window] { return window->IsShown(); }, 60, "the province tables shown"));
    Game::ProvinceTableList* table = window->GetShownTable();
    ASSERT_NE(nullptr, table);
    // The player's provinces first, so that both kinds of row are in view.
    table->SortBy(Game::ProvinceTableList::kOwnerColumn, false);
    m_Driver->Frames(5);
    Draw();

    // Rows scrolled out of the list's view (the table sits on it) are masked: only those wholly inside it
    // are read.
    VantoEngine::GameObject* viewport = table->get_gameObject();
    const float viewCentre = Game::Testing::ScreenDriver::ScreenCentre(viewport).y;
    const float viewHalf =
        VantoEngine::CheckedCast<VantoEngine::RectTransform>(viewport->get_transform())->get_rect().get_height() / 2.0f;
    int players = 0;
    int others = 0;
    for (int32_t i = 0; i < table->GetRows()->Count(); ++i)
    {
        auto* row = static_cast<Game::ProvinceTableRow*>((*table->GetRows())[i]);
        Game::Province* province = row->GetProvince();
        if (!row->get_gameObject()->get_activeInHierarchy() || province == nullptr)
            continue;
        const VantoEngine::Vector2 centre = Game::Testing::ScreenDriver::ScreenCentre(row->get_gameObject());
        if (std::abs(centre.y - viewCentre) > viewHalf - Theme::kProvinceTablesRowHeight / 2.0f)
            continue;
        // Between the name's cell and the owner's flag, clear of every glyph.
        const float left = Game::Testing::ScreenDriver::ScreenRect(row->get_gameObject()).get_xMin();
        const int x = static_cast<int>(left + Theme::kProvinceTablesColumns[0] + 1.0f);
        const int y = static_cast<int>(centre.y);
        const bool player = province->GetOwner() != nullptr && province->GetOwner()->IsPlayer();
        ExpectPixel(x, y, OpaquePixel(player ? Theme::kProvinceTablesPlayerRowColour : Theme::kProvinceTablesRowColour),
                    3, player ? "the player's province in yellow" : "another nation's province in the row colour");
        ++(player ? players : others);
    }
    EXPECT_GE(players, 1) << "a row of the player's in view";
    EXPECT_GE(others, 1) << "a row of another nation's in view";
}
} // namespace provincetablespixeltests
