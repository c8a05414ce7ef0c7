// scripts/play on the sample at 1024 x 768, a headless game past the title: the map the data tool wrote
// into the bundle is drawn by the player under the HUD in its map mode's colours. The session recolours
// the map half a second after the new game is prepared; the 300 fixed-step frames the script
// waits after the first day are six seconds of the engine's clock.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "Game/UI/Authoring/Theme.h"
#include "Game/UI/Hud/HudTheme.h"
#include "Game/UI/Testing/SamplePlayScreenshot.h"

namespace provincemapplaytests
{
namespace Theme = Game::Authoring::Theme;

constexpr int kWidth = Game::Testing::kSampleShotWidth;
constexpr int kHeight = Game::Testing::kSampleShotHeight;
// The province material's own colour, which a view shows until the map mode first colours it.
constexpr uint32_t kUncoloured = 0xffffff;

TEST(ProvinceMapPlayTest, ThePlayedSampleShowsTheBundlesMapInItsMapModeColoursUnderTheHud)
{
    std::vector<uint32_t> pixels;
    ASSERT_NO_FATAL_FAILURE(Game::Testing::PlaySampleAndReadScreenshot("provincemapplay", 300, pixels));
    const auto at = [&](int x, int top) { return pixels[static_cast<size_t>(top * kWidth + x)]; };

    // A grid over the map between the HUD's bars: every point is a coloured province (or its border),
    // and the provinces show more than one colour.
    std::set<uint32_t> colours;
    for (int top = 96; top <= 672; top += 96)
        for (int x = 64; x < kWidth; x += 128)
        {
            const uint32_t drawn = at(x, top);
            EXPECT_NE(kUncoloured, drawn) << "uncoloured map at (" << x << ", " << top << ")";
            colours.insert(drawn);
        }
    EXPECT_GE(colours.size(), 2u) << "the map mode gives the provinces different colours";

    // The HUD stays over the map: the clock's speed toggle shows the theme's on colour.
    const VantoEngine::Vector2 toggle = Theme::ToggleClearPoint(Theme::SpeedToggleRect(1));
    const uint32_t drawn = at(static_cast<int>(toggle.x), kHeight - 1 - static_cast<int>(toggle.y));
    EXPECT_TRUE(Game::Testing::NearRGB(Game::Testing::OpaqueRGB(Theme::kToggleOnColour), drawn))
        << "expected " << std::hex << Game::Testing::OpaqueRGB(Theme::kToggleOnColour) << ", drawn " << drawn;
}
} // namespace provincemapplaytests
