// scripts/play on the sample at the canvases' reference size, a headless game past the title: the HUD that
// the data tool built into the game scene is loaded by the player and drawn over the world. The sample's
// clock runs at normal speed, so the normal toggle's centre shows the theme's on colour and the pause and
// fast toggles its off colour.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Game/UI/Authoring/Theme.h"
#include "Testing/PlayerScreenshot.h"
#include "Testing/ProgramRun.h"
#include "Testing/TemporaryFolder.h"

namespace timecontrolbarplaytests
{
namespace Theme = Game::Authoring::Theme;

constexpr int kWidth = static_cast<int>(Theme::kReferenceWidth);
constexpr int kHeight = static_cast<int>(Theme::kReferenceHeight);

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

TEST(TimeControlBarPlayTest, ThePlayedSampleShowsTheTimeBarWithTheClocksSpeedSelected)
{
    TemporaryFolder folder;
    ASSERT_TRUE(folder.Create("timebarplay"));
    const std::filesystem::path repository =
        std::filesystem::path(VANTO_SAMPLE_WORLD_DESCRIPTION).parent_path().parent_path().parent_path().parent_path();
    const std::string build = std::filesystem::path(VANTO_GAME_ASSEMBLY_DIR).parent_path().string();
    const std::string shot = folder.GetPath() + "/hud.png";
    const std::string script = folder.GetPath() + "/toplay.txt";
    // Headless days ask for the game scene past the title; the script waits for the first of them.
    std::ofstream(script) << "wait-day 0 600\nwait-frames 10\n";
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
        const VantoEngine::Rect rect = Theme::SpeedToggleRect(c.toggle);
        const int x = static_cast<int>(rect.get_center().x);
        const int top = kHeight - 1 - static_cast<int>(rect.get_center().y);
        const uint32_t drawn = pixels[static_cast<size_t>(top * kWidth + x)];
        EXPECT_TRUE(Near(Opaque(c.colour), drawn))
            << c.what << ": expected " << std::hex << Opaque(c.colour) << ", drawn " << drawn;
    }
}
} // namespace timecontrolbarplaytests
