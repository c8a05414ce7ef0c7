// A game dialog drawn half-way through its opening fade over the built HUD: the panel's colour at its
// centre is the theme's dialog colour over the frame's background at the tween's value.

#include <gtest/gtest.h>

#include "Game/Data/Keys.h"
#include "Game/UI/Authoring/ScreenObjects.h"
#include "Game/UI/Foundation/WindowCatalog.h"
#include "Game/UI/Hud/GameHud.h"
#include "Game/UI/Popups/DialogBase.h"
#include "Game/UI/Popups/DialogBuilder.h"
#include "Game/UI/Popups/PopupsTheme.h"
#include "Game/UI/Testing/HudPixelTestSupport.h"
#include "Game/UI/Testing/ScreenDriver.h"
#include "Packages/WidgetKit/KitTween.h"
#include "ScriptingAPI/Core/Transform.h"
#include "UILibrary/UILibraryPixelTestSupport.h"

namespace dialogpixeltests
{
namespace Theme = Game::Authoring::Theme;

class DialogPixelTest : public Game::Testing::HudPixelTest
{
};

TEST_F(DialogPixelTest, HalfWayThroughItsOpeningThePanelIsBlendedAtTheTweensValue)
{
    VANTO_START_UI_PIXEL_DEVICE();
    StartHud();
    VantoEngine::Transform* canvas = m_Hud.panels->GetMainCanvas()->get_transform();
    auto* dialog = Game::Authoring::WindowRoot<Game::TitledDialog>("Dialog", canvas);
    constexpr float kSize = 200.0f;
    Game::Authoring::DialogBuilder::Fill(dialog, {kSize, kSize}, m_Hud.flatSprite, {Game::Keys::kWarPreviewBackKey});
    dialog->Show();
    Game::GameHud::GetInstance()->EnqueueDialog(dialog);
    // The frame that opens it, then half of its fade at the driver's fixed 0.02 s.
    const int halfway = static_cast<int>(Theme::kDialogFadeSeconds / 0.02f / 2.0f);
    m_Driver->Frames(1 + halfway);
    ASSERT_EQ(Game::DialogBase::kOpening, dialog->GetState());
    const float factor = dialog->panelTween->GetFactor();
    ASSERT_GT(factor, 0.2f);
    ASSERT_LT(factor, 0.8f);
    Draw();

    const uilibrarytests::PixelRGB under = uilibrarytests::kUIPixelBackground;
    const VantoEngine::Color over = Theme::kDialogColour;
    auto mix = [&](int below, float above)
    { return static_cast<int>(above * 255.0f * factor + static_cast<float>(below) * (1.0f - factor) + 0.5f); };
    const uilibrarytests::PixelRGB expected{mix(under.r, over.r), mix(under.g, over.g), mix(under.b, over.b)};
    // The panel is centred on the reference, which is the frame here, and its middle holds no control.
    ExpectPixel(kWidth / 2, kHeight / 2, expected, 1, "the panel's middle at the tween's alpha");
}
} // namespace dialogpixeltests
