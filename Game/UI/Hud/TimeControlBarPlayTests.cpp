// scripts/play on the sample at the canvases' reference size, a headless game past the title: the HUD that
// the data tool built into the game scene is loaded by the player and drawn over the world. The sample's
// clock runs at normal speed, so the normal toggle's centre shows the theme's on colour and the pause and
// fast toggles its off colour.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/UI/Authoring/Theme.h"
#include "Game/UI/Hud/HudTheme.h"
#include "Game/UI/Testing/SamplePlayScreenshot.h"

namespace timecontrolbarplaytests
{
namespace Theme = Game::Authoring::Theme;

constexpr int kWidth = Game::Testing::kSampleShotWidth;
constexpr int kHeight = Game::Testing::kSampleShotHeight;

TEST(TimeControlBarPlayTest, ThePlayedSampleShowsTheTimeBarWithTheClocksSpeedSelected)
{
    std::vector<uint32_t> pixels;
    ASSERT_NO_FATAL_FAILURE(Game::Testing::PlaySampleAndReadScreenshot("timebarplay", 10, pixels));
    struct Case
    {
        int toggle;
        VantoEngine::Color colour;
        const char* what;
    };
    for (const Case& c : {Case{0, Theme::kToggleOffColour, "pause is off"},
                          Case{1, Theme::kToggleOnColour, "normal, the clock's speed, is on"},
                          Case{2, Theme::kToggleOffColour, "fast is off"}})
    {
        // Canvas units are screen pixels at the reference size, counted from the bottom row.
        const VantoEngine::Vector2 point = Theme::ToggleClearPoint(Theme::SpeedToggleRect(c.toggle));
        const int x = static_cast<int>(point.x);
        const int top = kHeight - 1 - static_cast<int>(point.y);
        const uint32_t drawn = pixels[static_cast<size_t>(top * kWidth + x)];
        EXPECT_TRUE(Game::Testing::NearRGB(Game::Testing::OpaqueRGB(c.colour), drawn))
            << c.what << ": expected " << std::hex << Game::Testing::OpaqueRGB(c.colour) << ", drawn " << drawn;
    }
}
} // namespace timecontrolbarplaytests
