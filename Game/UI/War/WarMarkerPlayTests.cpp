// The war markers in the played sample: once the war effort window has been opened (which starts the war
// module window and its marker layer), the markers of the nations whose armies are active sit over their
// capitals on the map, under the windows: never at the canvas's origin (the screen's centre) over every
// window, nor over the war effort window opened again.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Game/UI/Map/MapTheme.h"
#include "Game/UI/Testing/SamplePlayScreenshot.h"

namespace warmarkerplaytests
{
namespace Theme = Game::Authoring::Theme;

constexpr int kWidth = Game::Testing::kSampleShotWidth;
constexpr int kHeight = Game::Testing::kSampleShotHeight;

TEST(WarMarkerPlayTest, TheWarMarkersLieOnTheMapUnderTheWarEffortWindow)
{
    // The sample's playthrough up to the war effort window closed (its earlier steps raise the armies).
    std::ifstream playthrough(std::filesystem::path(VANTO_SAMPLE_WORLD_DESCRIPTION).parent_path() / "PlayThrough.txt");
    std::string steps;
    bool closed = false;
    for (std::string line; !closed && std::getline(playthrough, line);)
    {
        steps += line + "\n";
        closed = line == "tap MainCanvas(Clone)/WarEffortWindow/Root/Panel/Close";
    }
    ASSERT_TRUE(closed) << "the playthrough no longer closes the war effort window";
    // Opened again: its panel lies over the map's middle, the player's capital among what it covers.
    const std::string open =
        "\"HudCanvas/CategoryWindow(Clone)/Root/Panel/Content/category.war.item1(Clone)/OpenWarEffort\"";
    steps += "wait-frames 10\ntap HudCanvas/CategoryMenu/Tabs/category.war\nwait-shown " + open + " 100\ntap " + open +
             "\nwait-shown MainCanvas(Clone)/WarEffortWindow/Root/Panel/Close 100\nwait-frames 20\n";
    std::vector<uint32_t> pixels;
    ASSERT_NO_FATAL_FAILURE(Game::Testing::PlaySampleScriptAndReadScreenshot("warmarkerplay", steps, pixels));
    // The window's empty left part, the screen's centre in it (rows from the top): no marker shows through,
    // neither one put at the canvas's origin nor one over a capital under the window.
    const uint32_t marker = Game::Testing::OpaqueRGB(Theme::kWarMarkerColour);
    int shown = 0;
    for (int y = 120; y < 620; ++y)
        for (int x = 30; x < 700; ++x)
            if (Game::Testing::NearRGB(marker, pixels[static_cast<size_t>(y * kWidth + x)]))
                ++shown;
    EXPECT_EQ(0, shown) << "pixels of a war marker over the war effort window";
    static_assert(kHeight > 620 && kWidth > 700);
}
} // namespace warmarkerplaytests
