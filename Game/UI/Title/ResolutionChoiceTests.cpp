// The settings window's resolutions: what the choice offers and what a full screen allows and moves to.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/UI/Title/ResolutionChoice.h"

namespace resolutionchoicetests
{
using Game::ResolutionChoice;
using VantoEngine::Resolution;

// Checks how a display's modes become option texts, and which mode a stored resolution ends up as.
// Build takes the modes and the current resolution; Rebuild then narrows the options for full
// screen or a window and returns the resolution to apply. Results are compared through Compare, so
// width, height and refresh rate must all agree.
Resolution Mode(int32_t width, int32_t height, int32_t rate = 60)
{
    Resolution resolution;
    resolution.m_Width = width;
    resolution.m_Height = height;
    resolution.m_RefreshRate = rate;
    return resolution;
}

std::string Text(const Resolution& resolution)
{
    return ResolutionChoice::OptionText(resolution);
}

TEST(ResolutionChoiceTest, ADisplayThatReportsNoModesOffersTheCurrentResolutionAlone)
{
    ResolutionChoice choice;
    // A refresh rate of 0 leaves the "@ 60Hz" part out of the option text.
    choice.Build({}, Mode(1024, 768, 0));
    EXPECT_EQ(std::vector<std::string>{"1024 x 768"}, choice.Options());
    EXPECT_EQ(1024, choice.Rebuild(true, Mode(800, 600, 0)).m_Width) << "no allowed mode is larger: the stored one";
    EXPECT_EQ(std::vector<std::string>{"1024 x 768"}, choice.Options());
}

TEST(ResolutionChoiceTest, AFullScreenOffersTheDisplaysShapeAndMovesADisallowedStoredModeToTheFirstLargerOne)
{
    // In the display's order, its native 2560 x 1440 last.
    const std::vector<Resolution> modes = {Mode(1280, 720), Mode(1280, 1024), Mode(1920, 1080), Mode(2560, 1440)};
    ResolutionChoice choice;
    choice.Build(modes, Mode(1280, 720));
    // The order is that of the text, not of size: "1280 x 1024" precedes "1280 x 720" because '1'
    // sorts before '7'.
    EXPECT_EQ((std::vector<std::string>{"1280 x 1024 @ 60Hz", "1280 x 720 @ 60Hz", "1920 x 1080 @ 60Hz",
                                        "2560 x 1440 @ 60Hz"}),
              choice.Options())
        << "every mode in a window, in ordinal order";
    struct Case
    {
        bool fullScreen;
        Resolution stored;
        Resolution applied;
    };
    // The 5:4 mode 1280 x 1024 is skipped in full screen; 1280 x 720 has the same width but less
    // height, so the next larger is 1920 x 1080. Nothing exceeds 3840 x 2160, so it stays although
    // it isn't listed.
    for (const Case& c :
         {Case{true, Mode(1280, 1024), Mode(1920, 1080)}, Case{true, Mode(1920, 1080), Mode(1920, 1080)},
          Case{true, Mode(1024, 768), Mode(1280, 720)}, Case{true, Mode(3840, 2160), Mode(3840, 2160)},
          Case{false, Mode(1280, 1024), Mode(1280, 1024)}})
    {
        const Resolution applied = choice.Rebuild(c.fullScreen, c.stored);
        EXPECT_EQ(0, ResolutionChoice::Compare(c.applied, applied)) << Text(c.stored) << " gave " << Text(applied);
    }
    // The loop ended on a windowed case, so the choice is rebuilt for full screen before its
    // options are read.
    choice.Rebuild(true, Mode(1920, 1080));
    EXPECT_EQ((std::vector<std::string>{"1280 x 720 @ 60Hz", "1920 x 1080 @ 60Hz", "2560 x 1440 @ 60Hz"}),
              choice.Options())
        << "the 5:4 mode is not offered in full screen";
    EXPECT_EQ(0, ResolutionChoice::Compare(Mode(1920, 1080), choice.Chosen("1920 x 1080 @ 60Hz", Mode(1, 1))));
    // The fallback matches no listed mode, so getting it back proves the text wasn't found.
    EXPECT_EQ(0, ResolutionChoice::Compare(Mode(1, 1), choice.Chosen("no such", Mode(1, 1))));
}

TEST(ResolutionChoiceTest, CompareOrdersByWidthThenHeightThenRefreshRate)
{
    struct Case
    {
        Resolution a;
        Resolution b;
        int32_t expected;
    };
    // Width decides before area: 1024 x 600 (614400 pixels) ranks above 800 x 900 (720000).
    for (const Case& c :
         {Case{Mode(800, 600), Mode(800, 600), 0}, Case{Mode(1024, 600), Mode(800, 900), 1},
          Case{Mode(800, 900), Mode(1024, 600), -1}, Case{Mode(800, 900), Mode(800, 600), 1},
          Case{Mode(800, 600, 75), Mode(800, 600, 60), 1}, Case{Mode(800, 600, 60), Mode(800, 600, 75), -1}})
        EXPECT_EQ(c.expected, ResolutionChoice::Compare(c.a, c.b)) << Text(c.a) << " against " << Text(c.b);
}

} // namespace resolutionchoicetests
