// Two of the game's kit buttons on a 64 x 64 canvas drawn by the engine on OpenGL ES (Mesa headless): one
// unusable (the disabled state) and one usable (the normal state), each face's centre pixel in the
// theme's tint of its state. The test skips without an OpenGL ES context.

#include <gtest/gtest.h>

#include <utility>

#include "Game/UI/ActionRing/ActionRingBuilder.h"
#include "Game/UI/ActionRing/ActionRingTheme.h"
#include "Game/UI/Foundation/GameButton.h"
#include "Game/UI/Testing/ScreenDriver.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "UILibrary/UIAssembly.h"
#include "UILibrary/UILibraryPixelTestSupport.h"

namespace gamebuttonpixeltests
{
using uilibrarytests::OpaquePixel;
namespace Theme = Game::Authoring::Theme;

class GameButtonPixelTest : public uilibrarytests::UIPixelTest
{
protected:
    GameButtonPixelTest() : UIPixelTest("Game.dll", 64, 64, VantoEngine::UI::kUIAssembly) {}
};

TEST_F(GameButtonPixelTest, AnUnusableButtonShowsTheDisabledTintAndAUsableOneTheNormalTint)
{
    VANTO_START_UI_PIXEL_DEVICE();
    VantoEngine::Transform* canvas = m_Canvas->get_transform();
    Game::GameButton* unusable = Game::Authoring::ActionRingBuilder::BuildGameButton(
        "Unusable", canvas, {4.0f, 20.0f, 24.0f, 24.0f}, Flat(uilibrarytests::PixelRGB{255, 255, 255}), false);
    Game::GameButton* usable = Game::Authoring::ActionRingBuilder::BuildGameButton(
        "Usable", canvas, {36.0f, 20.0f, 24.0f, 24.0f}, Flat(uilibrarytests::PixelRGB{255, 255, 255}), false);
    unusable->available = false;
    unusable->RefreshState();
    usable->RefreshState();
    ASSERT_EQ(Game::GameButton::kStateDisabled, unusable->GetWidgetState());
    ASSERT_EQ(Game::GameButton::kStateNormal, usable->GetWidgetState());
    Draw();
    const auto centre = [](Game::GameButton* button)
    {
        const VantoEngine::Vector2 at = Game::Testing::ScreenDriver::ScreenCentre(button->get_gameObject());
        return std::pair{static_cast<int>(at.x), static_cast<int>(at.y)};
    };
    const auto [offX, offY] = centre(unusable);
    const auto [onX, onY] = centre(usable);
    ExpectPixel(offX, offY, OpaquePixel(Theme::kGameButtonDisabledTint), 2, "the unusable button's centre");
    ExpectPixel(onX, onY, OpaquePixel(Theme::kGameButtonNormalTint), 2, "the usable button's centre");
    ExpectPixel((offX + onX) / 2, offY, uilibrarytests::kUIPixelBackground, 2, "between them");
}
} // namespace gamebuttonpixeltests
