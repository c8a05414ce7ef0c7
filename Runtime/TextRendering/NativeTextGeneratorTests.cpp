// The UI text generator: the best-fit search (observed through the glyph sizes it caches), overflow,
// placement by anchor and pivot after the y flip, font sizes of dynamic and static fonts, errors.

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <set>
#include <string>

#include "Runtime/TextRendering/FontTestSupport.h"
#include "Runtime/TextRendering/NativeTextGenerator.h"
#include "Runtime/TextRendering/TextLayoutTestSupport.h"

namespace TextRendering
{
namespace
{
// The sizes at which the font holds the character: one per best-fit trial.
std::set<int32_t> CachedSizes(const Font& font, uint32_t character)
{
    std::set<int32_t> sizes;
    for (const CharacterInfo& info : font.GetImpl().GetCharacterLookup())
        if (info.index == static_cast<int32_t>(character))
            sizes.insert(info.size);
    return sizes;
}

class NativeTextGeneratorTest : public FontTest
{
protected:
    void SetUp() override
    {
        FontTest::SetUp();
        m_Fixed = MakeFixedMetricsFont(kMemTest);
        m_Objects.push_back(m_Fixed);
    }

    // A dynamic font whose lines at size F are F above and F / 4 below the baseline.
    Font& MakeMeasuredDynamicFont()
    {
        Font& font = MakeDynamicFont(16);
        font.GetImpl().m_Ascent = 16.0f;
        font.GetImpl().m_Descent = -4.0f;
        return font;
    }

    bool Populate(const std::string& text, FontImpl* font, const TextGeneratorSettings& settings)
    {
        m_Errors = 0;
        return m_Generator.Populate(text.data(), text.size(), font, settings, m_Errors);
    }

    Font* m_Fixed = nullptr;
    NativeTextGenerator m_Generator;
    uint32_t m_Errors = 0;
};
} // namespace

// Only height limits the text here, as the horizontal overflow is lifted. Both boxes drive the
// search the same way, since sizes 11, 12 and 15 are too tall for either; they differ only in
// whether the final size 10 fits.
TEST_F(NativeTextGeneratorTest, BestFitSearchesDownFromTheStartSizeAndKeepsTheLastTrialEvenWhenNothingFits)
{
    // Line heights at sizes 10, 11 and 12 are 12, 14 and 15: a box of 13 holds only size 10.
    const struct
    {
        float height;
        bool fits;
    } cases[] = {{13.0f, true}, {5.0f, false}};
    for (const auto& entry : cases)
    {
        // A new font for each case keeps the glyph sizes cached by one case out of the next case's
        // set.
        Font& font = MakeMeasuredDynamicFont();
        TextGeneratorSettings settings;
        settings.fontSize = 15;
        settings.bestFit = true;
        settings.minSize = 10;
        settings.maxSize = 20;
        settings.horizontalOverflow = kTextOverflowUnlimited;
        settings.extents = Vector2f(100.0f, entry.height);
        EXPECT_TRUE(Populate("a", &font.GetImpl(), settings));
        EXPECT_TRUE(m_Generator.IsValid());
        EXPECT_EQ(10, m_Generator.GetFontSizeUsedForBestFit());
        // Trial 15 fails, hi becomes 14 and (14 + 10 + 1) / 2 gives 12; that fails, hi is 11 and
        // so is the next trial; that fails too, hi is 10 and the search ends on 10.
        EXPECT_EQ((std::set<int32_t>{10, 11, 12, 15}), CachedSizes(font, 'a'));
        // In the box of 5 even size 10 is too tall, so its line is dropped, yet the call succeeds
        // and reports 10.
        EXPECT_EQ(entry.fits ? 1u : 0u, m_Generator.GetLines().size());
    }
}

// Bounds near the int limit: the search still halves its range each trial and ends inside it.
TEST_F(NativeTextGeneratorTest, BestFitBoundsFarBelowZeroStillEndTheSearch)
{
    // In the first case the bounds add up to about -3.1 billion, past the 32-bit range, so the
    // midpoint needs 64-bit arithmetic. In the last, the upper bound is capped at kMaxFontSize.
    const struct
    {
        int32_t minSize, maxSize;
    } cases[] = {
        {-2147483647, -1000000000},
        {-2147483647, 20},
        {std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()},
    };
    for (const auto& entry : cases)
    {
        Font& font = MakeMeasuredDynamicFont();
        TextGeneratorSettings settings;
        settings.fontSize = 15;
        settings.bestFit = true;
        settings.minSize = entry.minSize;
        settings.maxSize = entry.maxSize;
        settings.horizontalOverflow = kTextOverflowUnlimited;
        settings.extents = Vector2f(100.0f, 5.0f);
        EXPECT_TRUE(Populate("a", &font.GetImpl(), settings)) << entry.minSize << ".." << entry.maxSize;
        EXPECT_LE(m_Generator.GetFontSizeUsedForBestFit(), std::min(entry.maxSize, kMaxFontSize));
    }
}

// With no limit in either direction there is nothing to fit, so the bounds, 20 to 40 once scaled,
// are skipped and a single layout runs at 15 × 2 = 30.
TEST_F(NativeTextGeneratorTest, BothOverflowsLiftedIgnoreBestFitAndScaleTheFontSize)
{
    Font& font = MakeMeasuredDynamicFont();
    TextGeneratorSettings settings;
    settings.fontSize = 15;
    settings.scaleFactor = 2.0f;
    settings.bestFit = true;
    settings.minSize = 10;
    settings.maxSize = 20;
    settings.horizontalOverflow = kTextOverflowUnlimited;
    settings.verticalOverflow = kTextOverflowUnlimited;
    settings.extents = Vector2f(1.0f, 1.0f);
    EXPECT_TRUE(Populate("a", &font.GetImpl(), settings));
    EXPECT_EQ(30, m_Generator.GetFontSizeUsedForBestFit());
    EXPECT_EQ((std::set<int32_t>{30}), CachedSizes(font, 'a'));
}

// The offset is x 50 - 50 = 0 and y 13.5 - 20 = -6.5, rounded to -6. Layout y 0 then becomes 6 and
// y 13 becomes -7.
TEST_F(NativeTextGeneratorTest, MiddleCentreWithACentredPivotCentresTheBlockOnTheOriginAfterTheFlip)
{
    TextGeneratorSettings settings;
    settings.anchor = 4;
    settings.pivot = Vector2f(0.5f, 0.5f);
    settings.extents = Vector2f(100.0f, 40.0f);
    ASSERT_TRUE(Populate("ab", &m_Fixed->GetImpl(), settings));
    // The 12-wide, 13-high block spans x -6 to 6 and y 6 down to -7 (y up, half units rounded).
    ASSERT_EQ(12u, m_Generator.GetVertices().size());
    // Two letters and the end of the text, with four vertices each, make up the 12 vertices.
    ASSERT_EQ(3u, m_Generator.GetCharacters().size());
    EXPECT_EQ(Vector2f(-6.0f, 6.0f), m_Generator.GetCharacters()[0].cursorPos);
    EXPECT_EQ(Vector2f(0.0f, 6.0f), m_Generator.GetCharacters()[1].cursorPos);
    EXPECT_EQ(kFixedFontAdvance, m_Generator.GetCharacters()[0].charWidth);
    const dynamic_array<UIVertex>& vertices = m_Generator.GetVertices();
    // The baseline lies 10 below the line's top, at -(10 - 6) = -4. Vertex 0 is the glyph's top
    // left corner and vertex 3 the bottom left.
    EXPECT_EQ(Vector3f(-6.0f + kFixedFontBearing, -4.0f + kFixedFontGlyphHeight, 0.0f), vertices[0].position);
    EXPECT_EQ(Vector3f(-6.0f + kFixedFontBearing, -4.0f, 0.0f), vertices[3].position);
    ASSERT_EQ(1u, m_Generator.GetLines().size());
    EXPECT_EQ(6.0f, m_Generator.GetLines()[0].topY);
    EXPECT_EQ(15, m_Generator.GetLines()[0].height);
    // The other fields keep the default vertex.
    EXPECT_EQ(Vector3f(0.0f, 0.0f, -1.0f), vertices[0].normal);
    EXPECT_EQ(-1.0f, vertices[0].tangent.w);
}

TEST_F(NativeTextGeneratorTest, AnchorOffsetsPlaceTheBlockInItsBoxByRowAndColumn)
{
    // Its x of -6 does not enter the result: a centred line already lies around x = 0, so the
    // anchor's column alone sets the shift before the pivot.
    const Rectf block(-6.0f, 0.0f, 12.0f, 13.0f); // a centred line
    // Pivot (0, 1) is the box's top left corner and subtracts nothing, so those cases show the
    // bare anchor shift. Anchor 8 gives y 40 - 13 = 27, and pivot (1, 0) takes 100 and 40 off,
    // leaving (0, -13). Anchor 9 is out of range and shifts nothing.
    const struct
    {
        int32_t anchor;
        Vector2f pivot;
        Vector3f offset;
    } cases[] = {
        {0, Vector2f(0.0f, 1.0f), Vector3f(0.0f, 0.0f, 0.0f)},
        {4, Vector2f(0.0f, 1.0f), Vector3f(50.0f, 14.0f, 0.0f)}, // (40 - 13) / 2, rounded
        {8, Vector2f(0.0f, 1.0f), Vector3f(100.0f, 27.0f, 0.0f)},
        {8, Vector2f(1.0f, 0.0f), Vector3f(0.0f, -13.0f, 0.0f)},
        {9, Vector2f(0.0f, 1.0f), Vector3f(0.0f, 0.0f, 0.0f)},
    };
    for (const auto& entry : cases)
        EXPECT_EQ(entry.offset, GetTextAnchorOffset(100.0f, 40.0f, block, entry.anchor, entry.pivot, true))
            << entry.anchor;
}

TEST_F(NativeTextGeneratorTest, AnEmptyTextIsOneCharacterOneLineAndFourVertices)
{
    TextGeneratorSettings settings;
    settings.extents = Vector2f(100.0f, 40.0f);
    // The buffer for zero bytes is 0 × 4 + 4 = 4 vertices, just enough for the end-of-text
    // character.
    EXPECT_TRUE(Populate("", &m_Fixed->GetImpl(), settings));
    EXPECT_EQ(1u, m_Generator.GetCharacters().size());
    EXPECT_EQ(1u, m_Generator.GetLines().size());
    EXPECT_EQ(4, m_Generator.GetVertexCount());
}

TEST_F(NativeTextGeneratorTest, FontSizeZeroIsTheDynamicFontsOwnAndStaysZeroForAStaticFont)
{
    Font& dynamic = MakeDynamicFont(16);
    TextGeneratorSettings settings;
    settings.horizontalOverflow = settings.verticalOverflow = kTextOverflowUnlimited;
    EXPECT_TRUE(Populate("a", &dynamic.GetImpl(), settings));
    // Size 0 is replaced by the font's 16 before scaling, and the size of the last layout is
    // reported even without best fit.
    EXPECT_EQ(16, m_Generator.GetFontSizeUsedForBestFit());
    EXPECT_EQ((std::set<int32_t>{16}), CachedSizes(dynamic, 'a'));

    // The static font lays out at its own size and reports nothing.
    EXPECT_TRUE(Populate("ab", &m_Fixed->GetImpl(), settings));
    // A start size of 0 takes the ratio of 1 instead of 0 / 0, and as no size was asked for, no
    // override flag is set.
    EXPECT_EQ(0, m_Generator.GetFontSizeUsedForBestFit());
    EXPECT_EQ(0u, m_Errors);
    EXPECT_EQ(kFixedFontAdvance, m_Generator.GetCharacters()[1].cursorPos.x);
    EXPECT_EQ(15, m_Generator.GetLines()[0].height);
}

TEST_F(NativeTextGeneratorTest, AStaticFontAskedForASizeAndAStyleReportsBoth)
{
    TextGeneratorSettings settings;
    settings.fontSize = 12;
    settings.fontStyle = kStyleBold;
    settings.extents = Vector2f(100.0f, 40.0f);
    EXPECT_TRUE(Populate("a", &m_Fixed->GetImpl(), settings));
    EXPECT_EQ(kSizeOverridden | kStyleOverridden, m_Errors);
}

TEST_F(NativeTextGeneratorTest, WithoutAFontNothingIsLaidOutAndTheLastResultsStay)
{
    TextGeneratorSettings settings;
    settings.extents = Vector2f(100.0f, 40.0f);
    ASSERT_TRUE(Populate("abc", &m_Fixed->GetImpl(), settings));
    // The null font returns before the vertex array is moved out, so the vertices of "abc" and its
    // end, 4 × 4 = 16, survive.
    EXPECT_FALSE(Populate("x", nullptr, settings));
    EXPECT_EQ(kTextGeneratorNoFont, m_Errors);
    EXPECT_FALSE(m_Generator.IsValid());
    EXPECT_EQ(16, m_Generator.GetVertexCount());
    EXPECT_EQ(4u, m_Generator.GetCharacters().size());
}

TEST_F(NativeTextGeneratorTest, BoundsFollowTheBlockOnlyWhereTheOverflowIsLiftedAndUpdateBoundsIsAsked)
{
    // Three advances of 6 make the width 18; otherwise the box keeps its 100 plus the slack of
    // 0.0001. Height is limited in all three cases, so updateBounds leaves it at 40.0001.
    const struct
    {
        int32_t horizontal;
        bool updateBounds;
        float width;
    } cases[] = {
        {kTextOverflowUnlimited, true, 18.0f},
        {kTextOverflowUnlimited, false, 100.0001f},
        {0, true, 100.0001f},
    };
    for (const auto& entry : cases)
    {
        TextGeneratorSettings settings;
        settings.horizontalOverflow = entry.horizontal;
        settings.updateBounds = entry.updateBounds;
        settings.extents = Vector2f(100.0f, 40.0f);
        ASSERT_TRUE(Populate("abc", &m_Fixed->GetImpl(), settings));
        EXPECT_FLOAT_EQ(entry.width, m_Generator.GetExtentsWidth());
        EXPECT_FLOAT_EQ(40.0001f, m_Generator.GetExtentsHeight());
    }
}

TEST_F(NativeTextGeneratorTest, TextBelowTheBoxStaysValidWithItsLinesDropped)
{
    TextGeneratorSettings settings;
    settings.extents = Vector2f(100.0f, 20.0f);
    ASSERT_TRUE(Populate("a\nb\nc", &m_Fixed->GetImpl(), settings));
    // A 20-high box has room for one line of 15 but not two. The 8 vertices are those of "a" and
    // its newline.
    EXPECT_EQ(1u, m_Generator.GetLines().size());
    EXPECT_EQ(8, m_Generator.GetVertexCount());
    // Keeping the lines gives all six characters, three letters, two newlines and the end of the
    // text: 6 × 4 = 24.
    settings.layoutFlags = kTextLayoutKeepOutOfBoundsLines;
    ASSERT_TRUE(Populate("a\nb\nc", &m_Fixed->GetImpl(), settings));
    EXPECT_EQ(3u, m_Generator.GetLines().size());
    EXPECT_EQ(24, m_Generator.GetVertexCount());
}
} // namespace TextRendering
