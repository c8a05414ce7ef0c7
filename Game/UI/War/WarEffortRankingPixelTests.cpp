// The built war-effort window at 1024 x 768 drawn by the engine on OpenGL ES (Mesa headless): the
// ranking's row of the player's nation draws the player's colour at its middle, which the row's texts
// leave bare. The test skips without an OpenGL ES context.

#include <gtest/gtest.h>

#include "Game/Modules/ArmyModule.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Testing/HudPixelTestSupport.h"
#include "Game/UI/Testing/ScreenDriver.h"
#include "Game/UI/War/WarEffortRankingList.h"
#include "Game/UI/War/WarEffortWindow.h"
#include "Game/UI/War/WarTheme.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/ManagedCasts.h"
#include "UILibrary/UILibraryPixelTestSupport.h"

namespace wareffortrankingpixeltests
{
namespace Theme = Game::Authoring::Theme;
using uilibrarytests::OpaquePixel;

class WarEffortRankingPixelTest : public Game::Testing::HudPixelTest
{
};

TEST_F(WarEffortRankingPixelTest, ThePlayersRowDrawsThePlayersColourAtItsMiddle)
{
    VANTO_START_UI_PIXEL_DEVICE();
    Game::Nation* player = StartSessionWithPlayer();
    BuildHud();
    Game::ArmyModule* army = Game::ArmyModule::Of(player->GetKind24Module());
    ASSERT_NE(nullptr, army) << "every nation keeps an army";
    army->SetActive(true);
    army->SetUnitCount(5);
    auto* window = VantoEngine::CheckedCast<Game::WarEffortWindow>(m_Hud.panels->GetWarEffortWindow());
    window->Show();
    m_Driver->Frames(1);
    window->rankingList->SetNationShown(player, true);
    Game::WarEffortRankingRow* row = window->rankingList->FindRow(player);
    ASSERT_NE(nullptr, row);
    ASSERT_TRUE(row->get_gameObject()->get_activeInHierarchy()) << "five points show the row";
    // The button's tint fades in over a tenth of a second.
    m_Driver->Frames(10);
    Draw();

    const VantoEngine::Vector2 centre = Game::Testing::ScreenDriver::ScreenCentre(row->get_gameObject());
    ExpectPixel(static_cast<int>(centre.x), static_cast<int>(centre.y), OpaquePixel(Theme::kPlayerNationColour), 2,
                "the player's ranking row");
}
} // namespace wareffortrankingpixeltests
