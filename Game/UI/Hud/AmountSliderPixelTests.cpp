// The built unit amount window at 1024 x 768 drawn by the engine on OpenGL ES (Mesa headless): opened
// half way through its range, the slider's fill covers the left half of its track and the track shows
// beyond it. The test skips without an OpenGL ES context.

#include <gtest/gtest.h>

#include "Game/Model/Session/GameSession.h"
#include "Game/UI/Authoring/Theme.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Hud/HudBuilder.h"
#include "Game/UI/Testing/HudPixelTestSupport.h"
#include "Game/UI/Testing/ScreenDriver.h"
#include "Game/UI/War/UnitAmountWindow.h"
#include "Game/UI/War/UnitDeploymentPanel.h"
#include "Game/UI/War/WarNoticeWindow.h"
#include "UILibrary/Controls/Slider.h"
#include "UILibrary/UILibraryPixelTestSupport.h"

namespace amountsliderpixeltests
{
namespace Theme = Game::Authoring::Theme;
using uilibrarytests::OpaquePixel;

class AmountSliderPixelTest : public Game::Testing::HudPixelTest
{
protected:
    // A point of the slider's track, `share` of its width from the left, at its middle height.
    void ExpectTrack(float share, VantoEngine::Color colour, const char* what)
    {
        const VantoEngine::Rect window = Theme::AmountDialogRect();
        const VantoEngine::Rect track = Theme::AmountSliderRect();
        const float x = window.get_x() + track.get_x() + share * track.get_width();
        const float y = window.get_y() + track.get_y() + track.get_height() / 2.0f;
        ExpectPixel(static_cast<int>(x), static_cast<int>(y), OpaquePixel(colour), 2, what);
    }
};

TEST_F(AmountSliderPixelTest, HalfWayThroughTheRangeTheFillCoversTheLeftHalfOfTheTrack)
{
    VANTO_START_UI_PIXEL_DEVICE();
    StartHud();
    auto* notice = dynamic_cast<Game::WarNoticeWindow*>(m_Hud.panels->GetWarNoticeWindow());
    ASSERT_NE(nullptr, notice);
    Game::UnitAmountWindow* window = notice->deploymentPanel->amountWindow;
    window->Open(nullptr, 6, 2, 10, 0, false);
    ASSERT_FLOAT_EQ(0.5f, window->slider->get_value());
    m_Driver->Frames(1);
    Draw();
    ExpectTrack(0.1f, Theme::kSliderFillColour, "the fill near the track's start");
    ExpectTrack(0.47f, Theme::kSliderFillColour, "the fill just before the half");
    ExpectTrack(0.53f, Theme::kSliderTrackColour, "the track just after the half");
    ExpectTrack(0.9f, Theme::kSliderTrackColour, "the track near its end");
}
} // namespace amountsliderpixeltests
