/*
 * Runs the movie rules as plain calls: a table of movie and screen sizes for the aspect test, then
 * single checks of the URL, seek and player support answers.
 */
#include <gtest/gtest.h>

#include "Classes/VideoPlayback.h"

namespace
{
TEST(VideoPlayback, MoviesOfTheScreensAspectFillIt)
{
    struct Case
    {
        double width, height, screenWidth, screenHeight;
        bool fill;
    };
    // Only equal aspect ratios fill: 640x480 and 1024x768 are both 4:3, while 1440x1080 on
    // 1024x576 scales by 0.75 to 1080x810 and fails. A zero screen size or movie height gives
    // false.
    const Case cases[] = {
        {1920, 1080, 1024, 576, true}, {1440, 1080, 1024, 576, false}, {1280, 720, 1920, 1080, true},
        {1080, 1920, 576, 1024, true}, {640, 480, 1024, 768, true},    {1920, 1080, 1024, 768, false},
        {1920, 1080, 0, 0, false},     {0, 0, 1024, 576, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VideoCheckScalingModeAspectFill(c.width, c.height, c.screenWidth, c.screenHeight), c.fill)
            << c.width << "x" << c.height << " in " << c.screenWidth << "x" << c.screenHeight;
}

TEST(VideoPlayback, OnlyFilesPlayIntoTexturesAndSeeksLandOnWholeSeconds)
{
    EXPECT_TRUE(VideoCanPlayToTexture("file:///data/intro.mp4"));
    EXPECT_FALSE(VideoCanPlayToTexture("https://example.org/intro.mp4"));
    EXPECT_FALSE(VideoCanPlayToTexture(""));
    EXPECT_EQ(VideoSeekTargetSeconds(12.4), 12.0);
    EXPECT_EQ(VideoSeekTargetSeconds(12.6), 13.0);
    EXPECT_EQ(VideoSeekTargetSeconds(0.0), 0.0);
    EXPECT_FALSE(AVKitVideoPlaybackIsSupported());
}
} // namespace
