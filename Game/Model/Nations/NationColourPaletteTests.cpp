/*
 * Checks the palette's order and range, the edges of the closeness test, and that a pick keeps
 * away from the given colour. The first two tests read the shared palette alone, while the pick
 * test runs in the engine fixture because it draws random numbers.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "Game/GameTestSupport.h"
#include "Game/Model/Nations/NationColourPalette.h"

namespace
{
using Game::NationColourPalette;

TEST(NationColourPaletteTest, TheColoursStepByAFifthFromBlackWithoutAFullComponent)
{
    const auto& colours = NationColourPalette::GetInstance().GetColours();
    EXPECT_EQ(&colours, &NationColourPalette::GetInstance().GetColours());
    // No component is negative, so a sum of zero means that all three are zero.
    EXPECT_EQ(0.0f, colours[0].r + colours[0].g + colours[0].b);
    EXPECT_FLOAT_EQ(0.2f, colours[1].b);
    EXPECT_FLOAT_EQ(0.2f, colours[5].g);
    EXPECT_FLOAT_EQ(0.8f, colours[124].r);
    for (const VantoEngine::Color& colour : colours)
    {
        // The bound lies between 0.8 and 1, which leaves room for rounding in 0.2f × 4 and still
        // rejects a full component.
        EXPECT_LT(std::max({colour.r, colour.g, colour.b}), 0.9f);
        EXPECT_EQ(1.0f, colour.a);
    }
}

TEST(NationColourPaletteTest, OnlyColoursWithinATenthInEveryComponentAreClose)
{
    const auto& colours = NationColourPalette::GetInstance().GetColours();
    // 0.4 - 0.3 is just under 0.1 in single precision and 0.3 - 0.2 just over it; 0.6 - 0.5 is over.
    const struct
    {
        float given;
        int32_t closeIndex; // (0.4, 0.4, 0.4) is at 2 × 25 + 2 × 5 + 2
    } rows[] = {{0.3f, 62}, {0.5f, 62}};
    for (const auto& row : rows)
    {
        int32_t close = 0;
        for (int32_t i = 0; i < NationColourPalette::kColourCount; ++i)
        {
            if (NationColourPalette::IsCloseTo(colours[static_cast<size_t>(i)], row.given, row.given, row.given))
            {
                ++close;
                // This catches a wrong index; the count after the loop catches no match or more
                // than one.
                EXPECT_EQ(row.closeIndex, i);
            }
        }
        EXPECT_EQ(1, close) << row.given;
    }
    // A palette colour is close only to itself.
    for (const VantoEngine::Color& given : colours)
    {
        const auto close = std::count_if(colours.begin(), colours.end(),
                                         [&](const VantoEngine::Color& colour)
                                         { return NationColourPalette::IsCloseTo(colour, given.r, given.g, given.b); });
        EXPECT_EQ(1, close);
    }
}

class NationColourPaletteDrawTest : public gametestsupport::GameEngineTest
{
};

TEST_F(NationColourPaletteDrawTest, APickIsNeverCloseToTheGivenColour)
{
    const auto& palette = NationColourPalette::GetInstance();
    for (const VantoEngine::Color& given : palette.GetColours())
    {
        // Draws are random, so each colour is tried repeatedly: 125 × 20 = 2500 picks, of which
        // about 20 would be close if draws were even and unfiltered.
        for (int32_t draw = 0; draw < 20; ++draw)
        {
            const VantoEngine::Color picked = palette.PickColourUnlike(given.r, given.g, given.b);
            EXPECT_FALSE(NationColourPalette::IsCloseTo(picked, given.r, given.g, given.b));
        }
    }
}
} // namespace
