// The war markers in the played sample: once the war effort window has been opened (which starts the war
// module window and its marker layer) and closed again, the markers of the nations whose armies are active
// sit over their capitals on the map, never at the canvas's origin, the screen's centre, over every window.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Game/UI/Testing/SamplePlayScreenshot.h"
#include "Game/UI/War/WarTheme.h"

namespace warmarkerplaytests
{
namespace Theme = Game::Authoring::Theme;

constexpr int kWidth = Game::Testing::kSampleShotWidth;
constexpr int kHeight = Game::Testing::kSampleShotHeight;

TEST(WarMarkerPlayTest, NoWarMarkerSitsAtTheScreensCentreOnceTheWarEffortWasOpened)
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
    steps += "wait-frames 10\n";
    std::vector<uint32_t> pixels;
    ASSERT_NO_FATAL_FAILURE(Game::Testing::PlaySampleScriptAndReadScreenshot("warmarkerplay", steps, pixels));
    // The marker's square, when it is drawn at the origin, covers the centre's up-right quarter or (centred)
    // the centre itself: neither point shows the marker's colour.
    const uint32_t marker = Game::Testing::OpaqueRGB(Theme::kWarMarkerColour);
    const int half = static_cast<int>(Theme::kWarMarkerSize / 2.0f);
    for (const auto& [x, y] : {std::pair{kWidth / 2, kHeight / 2}, std::pair{kWidth / 2 + half, kHeight / 2 - half}})
    {
        const uint32_t drawn = pixels[static_cast<size_t>(y * kWidth + x)];
        EXPECT_FALSE(Game::Testing::NearRGB(marker, drawn))
            << "a war marker at (" << x << ", " << y << ") from the top left: " << std::hex << drawn;
    }
}
} // namespace warmarkerplaytests
