// The built HUD at 1024 x 768 drawn by the engine on OpenGL ES (Mesa headless): the selected speed
// toggle's centre shows the theme's on colour and an unselected one its off colour, and a tap on the
// fast toggle through the screen driver swaps them. The test skips without an OpenGL ES context.

#include <gtest/gtest.h>

#include "Game/Model/Session/GameSession.h"
#include "Game/UI/Authoring/Theme.h"
#include "Game/UI/Hud/HudBuilder.h"
#include "Game/UI/Hud/HudTheme.h"
#include "Game/UI/Testing/HudPixelTestSupport.h"
#include "Game/UI/Testing/ScreenDriver.h"
#include "UILibrary/UILibraryPixelTestSupport.h"

namespace timecontrolbarpixeltests
{
namespace Theme = Game::Authoring::Theme;
using uilibrarytests::OpaquePixel;

class TimeControlBarPixelTest : public Game::Testing::HudPixelTest
{
protected:
    void ExpectToggle(int index, VantoEngine::Color colour, const char* what)
    {
        const VantoEngine::Vector2 point = Theme::ToggleClearPoint(Theme::SpeedToggleRect(index));
        ExpectPixel(static_cast<int>(point.x), static_cast<int>(point.y), OpaquePixel(colour), 2, what);
    }
};

TEST_F(TimeControlBarPixelTest, TheSelectedSpeedShowsTheOnColourAndATapOnFastSwapsThem)
{
    VANTO_START_UI_PIXEL_DEVICE();
    StartHud();
    Draw();
    ExpectToggle(1, Theme::kToggleOnColour, "normal, the clock's speed, is on");
    ExpectToggle(2, Theme::kToggleOffColour, "fast is off");
    ExpectToggle(0, Theme::kToggleOffColour, "pause is off");
    const VantoEngine::Vector2 play = Theme::SpeedToggleRect(1).get_center();
    ExpectPixel(static_cast<int>(play.x), static_cast<int>(play.y), OpaquePixel(Theme::kToggleIconOnColour), 2,
                "the play icon, dark on the on colour");

    m_Driver->Tap("HudCanvas/TimeBar/Fast");
    ASSERT_EQ(2, m_Clock->GetSpeedIndex());
    Draw();
    ExpectToggle(2, Theme::kToggleOnColour, "fast after the tap");
    ExpectToggle(1, Theme::kToggleOffColour, "normal after the tap");
    ExpectPixel(static_cast<int>(play.x), static_cast<int>(play.y), OpaquePixel(Theme::kTextColour), 2,
                "the play icon, light on the off colour");
}
} // namespace timecontrolbarpixeltests
