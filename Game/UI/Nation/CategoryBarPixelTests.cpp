// A category bar of the Economy screen in the played sample, drawn by the engine on OpenGL ES (Mesa
// headless) at the reference size: a component at 15 of the category maximum 20 fills its level bar in
// the theme's fill colour to three quarters of the bar's width, the track's colour beyond. The test skips
// without an OpenGL ES context.

#include <gtest/gtest.h>

#include "Game/Data/LiveGameTestSupport.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Modules/DriftComponent.h"
#include "Game/UI/Authoring/Theme.h"
#include "Game/UI/Hud/CategoryItemButton.h"
#include "Game/UI/Hud/CategoryMenu.h"
#include "Game/UI/Hud/CategoryTabButton.h"
#include "Game/UI/Hud/CategoryWindow.h"
#include "Game/UI/Hud/HudBuilder.h"
#include "Game/UI/Nation/CategoryBar.h"
#include "Game/UI/Testing/SamplePixelTestSupport.h"
#include "Game/UI/Testing/ScreenDriver.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "UILibrary/Controls/Slider.h"
#include "UILibrary/UILibraryPixelTestSupport.h"

namespace categorybarpixeltests
{
namespace Theme = Game::Authoring::Theme;
using uilibrarytests::OpaquePixel;

using CategoryBarPixelTest = Game::Testing::SamplePixelTest;

TEST_F(CategoryBarPixelTest, ABarAtFifteenOfTwentyFillsToThreeQuartersOfItsWidth)
{
    VANTO_START_UI_PIXEL_DEVICE();
    ASSERT_EQ("", StartSample());
    Game::GameSession* session = m_Game.GetSession();
    session->GetClock()->SetSpeed(0);
    Game::DriftComponent* second = session->GetPlayerNation()->GetChoiceModule(3);
    second->SetValue(15);
    second->SetTarget(20);
    m_Hud = Game::Authoring::HudBuilder::Build();
    m_Hud.Activate();
    m_Driver->Frames(2);
    Game::CategoryMenu* menu = m_Hud.categoryMenu;
    m_Driver->Tap((*menu->GetTabButtons())[0]->get_gameObject());
    m_Driver->Tap(menu->GetWindow()->GetItemButton(1)->get_gameObject());
    m_Driver->Frames(2);
    VantoEngine::GameObject* economy = (*(*menu->GetTabButtons())[0]->contentObjects)[1];
    auto* bar =
        economy->get_transform()->Find(scriptrt::StringNew("SecondCategory"))->GetComponent<Game::CategoryBar>();
    ASSERT_NE(nullptr, bar);
    ASSERT_FLOAT_EQ(0.75f, bar->levelBar->get_value());
    Draw();

    const VantoEngine::Rect rect = Game::Testing::ScreenDriver::ScreenRect(bar->levelBar->get_gameObject());
    const int fillEnd = static_cast<int>(rect.get_x() + rect.get_width() * 0.75f);
    const int y = static_cast<int>(rect.get_y() + rect.get_height() / 2.0f);
    ExpectPixel(fillEnd - 2, y, OpaquePixel(Theme::kSliderFillColour), 3, "the fill just short of its end");
    ExpectPixel(fillEnd + 2, y, OpaquePixel(Theme::kSliderTrackColour), 3, "the track just past the fill");
    ExpectPixel(static_cast<int>(rect.get_x()) + 2, y, OpaquePixel(Theme::kSliderFillColour), 3, "the fill's start");
}
} // namespace categorybarpixeltests
