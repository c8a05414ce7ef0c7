// scripts/play on the sample at 1024 x 768, a headless game past the title: the map the data tool wrote
// into the bundle is drawn by the player under the HUD in its map mode's colours. The session recolours
// the map half a second (real time) after the new game is prepared; the 300 frames the script waits after
// the first day take longer than that however fast the machine runs.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "Game/UI/Authoring/Theme.h"
#include "Testing/PlayerScreenshot.h"
#include "Testing/ProgramRun.h"
#include "Testing/TemporaryFolder.h"

namespace provincemapplaytests
{
namespace Theme = Game::Authoring::Theme;

constexpr int kWidth = static_cast<int>(Theme::kReferenceWidth);
constexpr int kHeight = static_cast<int>(Theme::kReferenceHeight);
// The province material's own colour, which a view shows until the map mode first colours it.
constexpr uint32_t kUncoloured = 0xffffff;

uint32_t Opaque(VantoEngine::Color colour)
{
    const auto channel = [](float value) { return static_cast<uint32_t>(std::lround(value * 255.0f)); };
    return channel(colour.r) << 16 | channel(colour.g) << 8 | channel(colour.b);
}

bool Near(uint32_t expected, uint32_t drawn)
{
    for (int shift : {16, 8, 0})
        if (std::abs(static_cast<int>(expected >> shift & 0xff) - static_cast<int>(drawn >> shift & 0xff)) > 2)
            return false;
    return true;
}

TEST(ProvinceMapPlayTest, ThePlayedSampleShowsTheBundlesMapInItsMapModeColoursUnderTheHud)
{
    TemporaryFolder folder;
    ASSERT_TRUE(folder.Create("provincemapplay"));
    const std::filesystem::path repository =
        std::filesystem::path(VANTO_SAMPLE_WORLD_DESCRIPTION).parent_path().parent_path().parent_path().parent_path();
    const std::string build = std::filesystem::path(VANTO_GAME_ASSEMBLY_DIR).parent_path().string();
    const std::string shot = folder.GetPath() + "/map.png";
    const std::string script = folder.GetPath() + "/toplay.txt";
    // Headless days ask for the game scene past the title; the script waits for the first of them.
    std::ofstream(script) << "wait-day 0 600\nwait-frames 300\n";
    const ProgramRun played = RunProgram(
        {"/usr/bin/env", "VANTO_PLAY_BUILD=" + build,
         // Preferences and saves of its own, whatever ran before.
         "XDG_CONFIG_HOME=" + folder.GetPath() + "/config", "VANTO_SAVE_FOLDER=" + folder.GetPath() + "/saves",
         (repository / "scripts/play").string(), "--headless", "--input-script", script, "--screen-size",
         std::to_string(kWidth) + "x" + std::to_string(kHeight), "--screenshot", shot, "--days", "100000"},
        folder.GetPath());
    ASSERT_EQ(0, played.exitCode) << played.out << played.err;

    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
    ASSERT_TRUE(ReadPlayerScreenshot(shot, width, height, pixels)) << shot;
    ASSERT_EQ(kWidth, width);
    ASSERT_EQ(kHeight, height);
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
    const VantoEngine::Rect toggle = Theme::SpeedToggleRect(1);
    const uint32_t drawn =
        at(static_cast<int>(toggle.get_center().x), kHeight - 1 - static_cast<int>(toggle.get_center().y));
    EXPECT_TRUE(Near(Opaque(Theme::kToggleOnColour), drawn))
        << "expected " << std::hex << Opaque(Theme::kToggleOnColour) << ", drawn " << drawn;
}
} // namespace provincemapplaytests
