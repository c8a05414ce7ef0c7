/*
 * Runs ParseHtmlColor over a table of accepted and rejected strings, checking both the return
 * value and the colour written.
 */
#include <gtest/gtest.h>

#include "Runtime/Core/Math/HtmlColor.h"

namespace
{
TEST(HtmlColor, ParsesTable)
{
    struct Case
    {
        const char* text;
        bool ok;
        ColorRGBA32 expected;
    };
    const ColorRGBA32 white(255, 255, 255, 255);
    // The rejected rows cover wrong digit counts, non-hex characters, near-miss names and hex
    // without '#'. "#ff00" is read as four channels, f, f, 0 and 0, so its alpha is 0.
    const Case cases[] = {
        {"#F00", true, {255, 0, 0, 255}},
        {"#a1b", true, {0xAA, 0x11, 0xBB, 255}},
        {"#ff00", true, {255, 255, 0, 0}},
        {"#FF0000", true, {255, 0, 0, 255}},
        {"#12aBcD", true, {0x12, 0xAB, 0xCD, 255}},
        {"#FF000080", true, {255, 0, 0, 128}},
        {"#ff000", false, white},
        {"#12", false, white},
        {"#", false, white},
        {"#GGG", false, white},
        {"#12345z", false, white},
        {"#123456789", false, white},
        {"RED", true, {255, 0, 0, 255}},
        {"red", true, {255, 0, 0, 255}},
        {"LightBlue", true, {173, 216, 230, 255}},
        {"darkblue", true, {0, 0, 160, 255}},
        {"grey", true, {128, 128, 128, 255}},
        {"gray", false, white},
        {"orange", true, {255, 165, 0, 255}},
        {"brown", true, {165, 42, 42, 255}},
        {"aqua", true, {0, 255, 255, 255}},
        {"magenta", true, {255, 0, 255, 255}},
        {"redd", false, white},
        {"re", false, white},
        {"", false, white},
        {"F00", false, white},
    };
    for (const Case& c : cases)
    {
        // Starts from a value no row expects, so a rejected string passes only if the parser
        // really wrote white.
        ColorRGBA32 out(1, 2, 3, 4);
        EXPECT_EQ(ParseHtmlColor(c.text, out), c.ok) << c.text;
        EXPECT_EQ(out, c.expected) << c.text;
    }
}
} // namespace
