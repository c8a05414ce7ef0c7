// The layout engine over a static font of fixed metrics (no device, no FreeType), with wrapping and
// alignment checked against a greedy reference on random texts, and once over DejaVu Sans rasterised
// through FreeType.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/TextRendering/FontTestSupport.h"
#include "Runtime/TextRendering/TextLayout.h"
#include "Runtime/TextRendering/TextLayoutTestSupport.h"
#include "Testing/LogCapture.h"

namespace TextRendering
{
namespace
{
constexpr const char* kTextLayoutMaterialWarning = "Only 8 materials are allowed per TextMesh.";

// Slot n owns the vertices 4n to 4n + 3, so the colour is read from the first of its four.
ColorRGBA32 SlotColor(const TextLayoutRun& run, size_t slot)
{
    return run.vertices[slot * 4].color;
}

// The slots whose quads material 0 draws, from its index list.
std::set<uint32_t> DrawnSlots(const TextLayout& layout, int material = 0)
{
    std::set<uint32_t> slots;
    // The six indices of a drawn quad fall into one slot when divided by 4: vertices 12 to 15 all
    // give slot 3. Slots that have vertices but no triangles stay out of the set.
    for (const uint16_t index : layout.GetIndices(material))
        slots.insert(index / 4u);
    return slots;
}

// A fresh font for each test. The runs hand the font's implementation to their layouts, so they
// are locals of the test body and are gone before TearDown destroys the font.
class TextLayoutTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureAllTypesInitialized();
        m_Font = MakeFixedMetricsFont(kMemTest);
    }
    void TearDown() override { DestroyAndFreeObject(m_Font); }

    // The run lives on the heap and is passed around by pointer because its layout was built on
    // the addresses of the run's own text and vertices. Moving a run would break that: a short
    // string keeps its characters inside the object, so they would change address.
    std::unique_ptr<TextLayoutRun> Run(const std::u16string& text, TextLayoutSettings settings = {})
    {
        return std::make_unique<TextLayoutRun>(m_Font->GetImpl(), text, settings);
    }
    static TextLayoutSettings RichText()
    {
        TextLayoutSettings settings;
        settings.richText = true;
        return settings;
    }

    Font* m_Font = nullptr;
};
} // namespace

TEST_F(TextLayoutTest, BoldTagsAreTwoChangesAndEmptySlotsAroundTheWordThatAloneIsDrawn)
{
    // The slots are 0 to 2 for the opening tag, 3 to 6 for the word and 7 to 10 for the closing
    // tag. The closing change carries the flags of its opening one plus 0x8000.
    const auto run = Run(u"<b>Word</b>", RichText());
    const dynamic_array<TextFormatChange>& changes = run->layout->GetFormatChanges();
    ASSERT_EQ(2u, changes.size());
    EXPECT_EQ(0, changes[0].position);
    EXPECT_EQ(3, changes[0].length);
    EXPECT_EQ(0x1u, changes[0].flags);
    EXPECT_EQ(7, changes[1].position);
    EXPECT_EQ(4, changes[1].length);
    EXPECT_EQ(0x8001u, changes[1].flags);
    EXPECT_EQ((std::set<uint32_t>{3, 4, 5, 6}), DrawnSlots(*run->layout));
    for (const size_t slot : {0u, 1u, 2u, 7u, 8u, 9u, 10u})
    {
        EXPECT_EQ(0.0f, run->layout->GetAdvances()[slot]) << slot;
        EXPECT_EQ(run->Corner(slot, 0).x, run->Corner(slot, 1).x) << slot; // degenerate
    }
    // The tags take no room: the word starts at the line's start.
    EXPECT_EQ(kFixedFontBearing, run->Corner(3).x);
    // y grows downwards from the top of the block. The first baseline lies at the ascent, 10, and
    // the glyph rises 8 above it, so its top is at 2.
    EXPECT_EQ(10.0f - kFixedFontGlyphHeight, run->Corner(3).y);
    // A static font cannot embolden: the layout says so and draws the regular glyphs.
    EXPECT_EQ(kStyleOverridden, run->errors);
    EXPECT_TRUE(run->fits);
}

// One tag without a partner is enough for the text to yield no change at all. "<b>x</i>" then has
// 8 ordinary characters, which make 48 indices, and the last one starts at 7 * 6 + 1 = 43. The
// cases hold no space, since a space advances 4 and would upset that sum.
TEST_F(TextLayoutTest, UnbalancedTagsAreDrawnAsText)
{
    // Crossed, unclosed, closed without opening, and a quad attribute outside a quad.
    for (const std::u16string text : {u"<b>x</i>", u"<b>xyz>", u"abc</b>", u"<width=3>x</b>"})
    {
        const auto run = Run(text, RichText());
        EXPECT_TRUE(run->layout->GetFormatChanges().empty()) << std::string(text.begin(), text.end());
        EXPECT_EQ(text.size() * 6, run->layout->GetIndices(0).size()); // every character, tags included
        const size_t last = text.size() - 1;
        EXPECT_EQ(static_cast<float>(last) * kFixedFontAdvance + kFixedFontBearing, run->Corner(last).x);
    }
}

TEST_F(TextLayoutTest, ColourValuesByHexNameAndQuotesAndUnknownOnesGiveWhite)
{
    const struct
    {
        std::u16string text;
        ColorRGBA32 expected;
    } cases[] = {
        {u"<color=#f00>a</color>", {255, 0, 0, 255}},          {u"<color='red'>a</color>", {255, 0, 0, 255}},
        {u"<color=\"#00ff0080\">a</color>", {0, 255, 0, 128}}, {u"<COLOR=Blue>a</color>", {0, 0, 255, 255}},
        {u"<color=#12345>a</color>", {255, 255, 255, 255}},    {u"<color=reddish>a</color>", {255, 255, 255, 255}},
    };
    for (const auto& entry : cases)
    {
        TextLayoutSettings settings = RichText();
        // The base colour is neither white nor one of the expected colours, so a white result
        // shows that an unreadable value becomes white and does not fall back to the text's own
        // colour.
        settings.color = ColorRGBA32(10, 20, 30, 255).GetUInt32();
        const auto run = Run(entry.text, settings);
        const dynamic_array<TextFormatChange>& changes = run->layout->GetFormatChanges();
        ASSERT_EQ(2u, changes.size()) << testing::PrintToString(std::string(entry.text.begin(), entry.text.end()));
        EXPECT_EQ(entry.expected, ColorRGBA32::FromUInt32(changes[0].color));
        // The tag starts at slot 0, so its length is also the slot of the letter behind it:
        // "<color=#f00>" has 12 characters and the letter is in slot 12.
        const size_t slot = static_cast<size_t>(changes[0].length);
        EXPECT_EQ(entry.expected, SlotColor(*run, slot));
    }
}

// A parser that cut characters down to a byte would accept the first text as a bold tag, read the
// second value as "red" and the third as 21. Expected are no tag, white, and a size of 2, the
// number ending at the first character that is not a digit.
TEST_F(TextLayoutTest, CharactersAboveLatin1NeverStandForAsciiInTagsOrValues)
{
    // U+0162 and U+0172 end in the bytes of 'b' and 'r'; U+0131 in the digit '1'.
    const struct
    {
        std::u16string text;
        size_t changes;
        int32_t size;
    } cases[] = {
        {u"<\u0162>a</b>", 0, 0},
        {u"<color=\u0172ed>a</color>", 2, 0},
        {u"<size=2\u0131>a</size>", 2, 2},
    };
    for (const auto& entry : cases)
    {
        const auto run = Run(entry.text, RichText());
        ASSERT_EQ(entry.changes, run->layout->GetFormatChanges().size());
        // The text without changes has no first change to look at.
        if (entry.changes == 0)
            continue;
        const TextFormatChange& change = run->layout->GetFormatChanges()[0];
        // The flags tell which field of a change holds a value, so each case is checked by the
        // field its tag sets. The size in the colour case is a placeholder that is not compared.
        if ((change.flags & TextFormatChange::kColor) != 0)
        {
            EXPECT_EQ(0xFFFFFFFFu, change.color);
        }
        if ((change.flags & TextFormatChange::kSize) != 0)
        {
            EXPECT_EQ(entry.size, change.size);
        }
    }
}

// A quad has no closing tag in the text, so the layout adds a closing change of length 0 itself.
// Both changes carry the rejected material, hence two warnings for one tag, and the material count
// stays at 1.
TEST_F(TextLayoutTest, AQuadOfMaterialNineWarnsForItselfAndItsClosingTwinAndUsesMaterialZero)
{
    LogCapture log;
    const auto run = Run(u"<quad material=9 x=0.25 width=2 height=1>", RichText());
    EXPECT_EQ(2u, log.CountOf(kTextLayoutMaterialWarning));
    EXPECT_EQ(1, run->layout->GetMaterialCount());
    const dynamic_array<TextFormatChange>& changes = run->layout->GetFormatChanges();
    ASSERT_EQ(2u, changes.size());
    EXPECT_EQ(0x30u, changes[0].flags);
    EXPECT_EQ(0x8030u, changes[1].flags);
    EXPECT_EQ(0, changes[1].length);
    EXPECT_EQ((std::set<uint32_t>{0}), DrawnSlots(*run->layout));
    // The quad stands on the baseline, as high as the size and as wide as its rectangle's aspect.
    EXPECT_EQ(Vector3f(0.0f, 0.0f, 0.0f), run->Corner(0, 0));
    // The size of 10 is the quad's height, which puts its top at baseline 10 - 10 = 0. Its width
    // is 10 * 2 / 1 = 20, and that is its advance too.
    EXPECT_EQ(Vector3f(20.0f, 10.0f, 0.0f), run->Corner(0, 2));
    // Vertex 3 is on the left edge and vertex 1 on the right, so u runs from x to x + width: 0.25
    // to 0.25 + 2.
    EXPECT_EQ(0.25f, run->vertices[3].uv0.x);
    EXPECT_EQ(2.25f, run->vertices[1].uv0.x);
    EXPECT_EQ(20.0f, run->layout->GetAdvances()[0]);
}

// A quad's width is its size times width over height, which has no value for a height of 0. The
// quad then advances by nothing, and the letter behind the tag starts the line as if it stood
// alone, 6 wide.
TEST_F(TextLayoutTest, AQuadWithoutHeightTakesNoWidth)
{
    const auto run = Run(u"<quad width=2 height=0>a", RichText());
    ASSERT_EQ(2u, run->layout->GetFormatChanges().size());
    EXPECT_EQ(0.0f, run->layout->GetAdvances()[0]);
    const size_t letter = run->layout->GetFormatChanges()[0].length;
    EXPECT_EQ(kFixedFontBearing, run->Corner(letter).x);
    EXPECT_EQ(kFixedFontAdvance, run->layout->GetExtents().width);
}

// The count is the highest material used plus one, so material 1 is counted though it draws
// nothing. The opening tag takes slots 1 to 12 and the closing one 14 to 24, which leaves "b" in
// slot 13 and "c" in slot 25.
TEST_F(TextLayoutTest, MaterialTagsCountMaterialsAndFillTheirOwnIndexLists)
{
    const auto run = Run(u"a<material=2>b</material>c", RichText());
    EXPECT_EQ(3, run->layout->GetMaterialCount());
    EXPECT_EQ((std::set<uint32_t>{0, 25}), DrawnSlots(*run->layout, 0));
    EXPECT_EQ((std::set<uint32_t>{13}), DrawnSlots(*run->layout, 2));
    EXPECT_TRUE(run->layout->GetIndices(1).empty());
}

// The scale factor of 2 applies to tag sizes and to the font's own size alike: 7 becomes 14, while
// 0 and a value that is no number give the base size, 10 * 2 = 20.
TEST_F(TextLayoutTest, SizeTagsScaleByTheScaleFactorAndZeroMeansTheBaseSize)
{
    const struct
    {
        std::u16string text;
        int32_t size;
    } cases[] = {{u"<size=0>a</size>", 20}, {u"<size=7>a</size>", 14}, {u"<size=x>a</size>", 20}};
    for (const auto& entry : cases)
    {
        TextLayoutSettings settings = RichText();
        settings.scaleFactor = 2.0f;
        const auto run = Run(entry.text, settings);
        ASSERT_EQ(2u, run->layout->GetFormatChanges().size());
        EXPECT_EQ(entry.size, run->layout->GetFormatChanges()[0].size);
        // The line takes its height from the largest size on it.
        ASSERT_EQ(1u, run->layout->GetLines().size());
        // The spacing of 15 belongs to size 10 and grows with the size: 15 * 14 / 10 = 21 and 15 *
        // 20 / 10 = 30.
        EXPECT_EQ(static_cast<int32_t>(15 * entry.size / kFixedFontSize), run->layout->GetLines()[0].height);
    }
}

// With a limit of 20, three letters fit (18) and a fourth would end at 24. In "ab cd" the pen is
// at 16 after the space and "c" would end at 22, so the word moves to slot 3. The result of the
// layout tells whether a word had to be broken: moving whole words to new lines still counts as
// fitting.
TEST_F(TextLayoutTest, WrappingBreaksOverlongWordsBeforeTheOverflowAndMovesWordsThatFitALine)
{
    const struct
    {
        std::u16string text;
        std::vector<int32_t> lineStarts;
        bool fits;
    } cases[] = {
        {u"abcdefgh", {0, 3, 6}, false},
        {u"ab cd", {0, 3}, true},
        {u"ab abcdefgh", {0, 3, 6, 9}, false},
        {u"abc", {0}, true},
    };
    for (const auto& entry : cases)
    {
        TextLayoutSettings settings;
        settings.widthLimit = 20.0f;
        const auto run = Run(entry.text, settings);
        std::vector<int32_t> starts;
        for (const UILineInfo& line : run->layout->GetLines())
            starts.push_back(line.startCharIdx);
        EXPECT_EQ(entry.lineStarts, starts) << std::string(entry.text.begin(), entry.text.end());
        EXPECT_EQ(entry.fits, run->fits) << std::string(entry.text.begin(), entry.text.end());
    }
}

// "ab" is 12 wide and the two spaces bring the line to exactly 20, so "c" wraps. Right alignment
// shifts the line by the 12 of its letters, while the extents report the full 20. The height of 28
// is ascent 10, one line of 15 and descent 3.
TEST_F(TextLayoutTest, WrappedLinesAlignWithoutTrailingSpacesYetTheyCountInTheWidestLine)
{
    TextLayoutSettings settings;
    settings.alignment = kTextAlignRight;
    settings.widthLimit = 20.0f;
    const auto wrapped = Run(u"ab  cd", settings);
    ASSERT_EQ(2u, wrapped->layout->GetLines().size());
    EXPECT_EQ(kFixedFontBearing - 12.0f, wrapped->Corner(0).x); // right edge of "ab" at 0
    EXPECT_EQ(kFixedFontBearing - 12.0f, wrapped->Corner(4).x);
    EXPECT_EQ(Rectf(-20.0f, 0.0f, 20.0f, 28.0f), wrapped->layout->GetExtents());

    // Before an explicit break the spaces count in both.
    settings.widthLimit = 0.0f;
    // A width limit of 0 turns wrapping off, so the line feed in slot 4 makes the one break and
    // "c" is in slot 5. The first line now shifts by 20, its spaces included.
    const auto broken = Run(u"ab  \ncd", settings);
    EXPECT_EQ(kFixedFontBearing - 20.0f, broken->Corner(0).x);
    EXPECT_EQ(kFixedFontBearing - 12.0f, broken->Corner(5).x);
    EXPECT_EQ(-20.0f, broken->layout->GetExtents().x);
    EXPECT_EQ(20.0f, broken->layout->GetExtents().width);
}

// The space or tab moves the pen first, and the kerning of the characters on either side of it
// comes on top: "A V" puts the V at 6 + 4 - 2 = 8. "B V" has no kerning pair and stays at 10. The
// bare quad is 10 wide and pairs with the V as character 0, which takes off 1.
TEST_F(TextLayoutTest, KerningReachesAcrossSpacesAndTabsAndAQuadCountsAsCharacterZero)
{
    const struct
    {
        std::u16string text;
        size_t slot;
        float x;
    } cases[] = {
        {u"AV", 1, 6.0f - 2.0f},    {u"A V", 2, 10.0f - 2.0f},     {u"B V", 2, 10.0f},
        {u"A\tV", 2, 16.0f - 2.0f}, {u"<quad>V", 6, 10.0f - 1.0f},
    };
    for (const auto& entry : cases)
    {
        const auto run = Run(entry.text, RichText());
        EXPECT_EQ(entry.x + kFixedFontBearing, run->Corner(entry.slot).x)
            << std::string(entry.text.begin(), entry.text.end());
    }
}

// The pen is at 12 after "ab" and the next multiple of 4 * 4 is 16, so the tab advances by 4. With
// a tab size of 0 the letter behind the tab lands on top of the first one.
TEST_F(TextLayoutTest, TabsStopAtMultiplesOfTheTabWidthAndAWidthOfZeroReturnsThePenToZero)
{
    TextLayoutSettings settings;
    const auto four = Run(u"ab\tc", settings); // stops every 4 spaces of 4
    EXPECT_EQ(16.0f + kFixedFontBearing, four->Corner(3).x);
    EXPECT_EQ(4.0f, four->layout->GetAdvances()[2]);
    settings.tabSize = 0;
    const auto zero = Run(u"ab\tc", settings);
    EXPECT_EQ(kFixedFontBearing, zero->Corner(3).x);
}

// A layout has one slot more than it has characters, for the position after the last one. An empty
// text is left with that slot alone: it has four vertices but no triangles. The block is 13 high,
// ascent 10 plus descent 3, while its line keeps the full spacing of 15.
TEST_F(TextLayoutTest, AnEmptyTextIsOneSlotOneLineAndFourVertices)
{
    const auto run = Run(u"");
    EXPECT_EQ(4u, run->layout->GetVertexCount());
    EXPECT_EQ(1u, run->layout->GetPositions().size());
    ASSERT_EQ(1u, run->layout->GetLines().size());
    EXPECT_EQ(0, run->layout->GetLines()[0].startCharIdx);
    EXPECT_EQ(15, run->layout->GetLines()[0].height);
    EXPECT_EQ(0.0f, run->layout->GetLines()[0].topY);
    EXPECT_TRUE(run->layout->GetIndices(0).empty());
    EXPECT_EQ(Rectf(0.0f, 0.0f, 0.0f, 13.0f), run->layout->GetExtents());
    EXPECT_TRUE(run->fits);
}

// The second baseline is at 10 + 15 = 25, and the descent of 3 below it makes 28 the smallest
// height that holds both lines. Corner 3 is the bottom left of a glyph, which sits on its
// baseline.
TEST_F(TextLayoutTest, TwoLinesSitOnBaselinesTenAndTwentyFiveAndTheSecondNeedsAHeightOf28)
{
    const auto run = Run(u"a\nb");
    EXPECT_EQ(10.0f, run->Corner(0, 3).y);
    EXPECT_EQ(25.0f, run->Corner(2, 3).y);
    const dynamic_array<UILineInfo>& lines = run->layout->GetLines();
    ASSERT_EQ(2u, lines.size());
    EXPECT_EQ(0.0f, lines[0].topY);
    EXPECT_EQ(15.0f, lines[1].topY);
    EXPECT_EQ(15, lines[0].height);
    EXPECT_EQ(15, lines[1].height);
    EXPECT_EQ(2, lines[1].startCharIdx);
    // The cursor of each character is the top of its cell.
    EXPECT_EQ(Vector2f(0.0f, 15.0f), run->layout->GetPositions()[2]);

    TextLayoutSettings settings;
    settings.heightLimit = 28.0f;
    EXPECT_TRUE(Run(u"a\nb", settings)->fits);
    settings.heightLimit = 27.9f;
    const auto cut = Run(u"a\nb", settings);
    EXPECT_FALSE(cut->fits);
    EXPECT_EQ(1u, cut->layout->GetLines().size());
    // Two slots remain, "a" and the line feed. The full text has four, the one after its last
    // character included, and so 16 vertices.
    EXPECT_EQ(8u, cut->layout->GetVertexCount()); // the second line's vertices are dropped, and its triangles
    EXPECT_EQ(2u, cut->layout->GetPositions().size());
    EXPECT_EQ((std::set<uint32_t>{0}), DrawnSlots(*cut->layout));
    settings.flags = kTextLayoutKeepOutOfBoundsLines;
    const auto kept = Run(u"a\nb", settings);
    EXPECT_FALSE(kept->fits);
    EXPECT_EQ(2u, kept->layout->GetLines().size());
    EXPECT_EQ(16u, kept->layout->GetVertexCount());
}

// Even the first line needs ascent 10 plus descent 3, which is more than 5. Nothing is left then,
// not even the vertices of the end slot, so callers can't count on at least one line.
TEST_F(TextLayoutTest, AFirstLineBelowTheHeightLimitLeavesABlockOfNoHeight)
{
    TextLayoutSettings settings;
    settings.heightLimit = 5.0f;
    const auto run = Run(u"abc", settings);
    EXPECT_FALSE(run->fits);
    EXPECT_TRUE(run->layout->GetLines().empty());
    EXPECT_EQ(0u, run->layout->GetVertexCount());
    EXPECT_EQ(0.0f, run->layout->GetExtents().y);
    EXPECT_EQ(0.0f, run->layout->GetExtents().height);
}

TEST_F(TextLayoutTest, OnlyLineFeedBreaksALine)
{
    const auto run = Run(u"a\rb\u2028c\u000bd");
    EXPECT_EQ(1u, run->layout->GetLines().size());
    // The static font has no glyph for a carriage return: no advance.
    EXPECT_EQ(0.0f, run->layout->GetAdvances()[1]);
    EXPECT_EQ(kFixedFontAdvance + kFixedFontBearing, run->Corner(2).x);
}

TEST_F(TextLayoutTest, AlignmentByGeometryUsesTheGlyphQuadsInsteadOfTheAdvances)
{
    TextLayoutSettings settings;
    settings.alignment = kTextAlignRight;
    settings.flags = kTextLayoutAlignByGeometry;
    const auto run = Run(u"ab", settings);
    // The last quad's right edge (x 11) goes to 0, not the advance's end (x 12).
    EXPECT_EQ(0.0f, run->Corner(1, 1).x);
    // The block's height spans the quads: from 8 above the baseline down to it.
    EXPECT_EQ(2.0f, run->layout->GetExtents().y);
    // Measured by advances and font metrics, the same block would start at 0 and be 13 high,
    // ascent plus descent.
    EXPECT_EQ(8.0f, run->layout->GetExtents().height);
}

// The quad is 10 * 1.25 = 12.5 wide, which rounds up to 13. With the letter's 6 the line is 19
// wide, and half of it, 9.5, rounds up to 10. Without the flag the line is 18.5 wide and shifts by
// exactly 9.25.
TEST_F(TextLayoutTest, PixelRoundingSnapsAdvancesAndAlignmentToPixels)
{
    const struct
    {
        uint32_t flags;
        float quadAdvance;
        float letterX;
    } cases[] = {
        {kTextLayoutPixelRounding, 13.0f, 13.0f - 10.0f}, // the 19 units centred by a whole 10
        {0, 12.5f, 12.5f - 9.25f},
    };
    for (const auto& entry : cases)
    {
        TextLayoutSettings settings = RichText();
        settings.flags = entry.flags;
        settings.alignment = kTextAlignCenter;
        const auto run = Run(u"<quad width=1.25 height=1>a", settings);
        EXPECT_EQ(entry.quadAdvance, run->layout->GetAdvances()[0]);
        const size_t letter = run->layout->GetFormatChanges()[0].length;
        EXPECT_EQ(entry.letterX + kFixedFontBearing, run->Corner(letter).x);
    }
}

// Values that cannot scale anything (not a number, zero, negative) become 1, while infinity is
// merely too large and gives the maximum. Scales below 1 pass unchanged.
TEST(TextLayoutPixelScaleTest, GlyphRequestsStayWithinTheLargestTexture)
{
    EXPECT_EQ(1.0f, ClampTextPixelScale(std::nanf("")));
    EXPECT_EQ(1.0f, ClampTextPixelScale(0.0f));
    EXPECT_EQ(1.0f, ClampTextPixelScale(-2.0f));
    EXPECT_EQ(0.5f, ClampTextPixelScale(0.5f));
    EXPECT_EQ(kMaxTextPixelScale, ClampTextPixelScale(100.0f));
    EXPECT_EQ(kMaxTextPixelScale, ClampTextPixelScale(std::numeric_limits<float>::infinity()));
}

TEST_F(TextLayoutTest, AVeryLongTextIsCutWithAnError)
{
    LogCapture log;
    const std::u16string text(kMaxTextLayoutCharacters + 100, u'a');
    const auto run = Run(text);
    EXPECT_EQ(1u, log.CountOf("String too long for TextMeshGenerator. Cutting off characters."));
    EXPECT_EQ(kMaxTextLayoutCharacters, run->layout->GetCharacterLimit());
    // The vertices include those of the end slot, which draws nothing and so adds no indices.
    EXPECT_EQ(4u * (kMaxTextLayoutCharacters + 1), run->layout->GetVertexCount());
    EXPECT_EQ(6u * kMaxTextLayoutCharacters, run->layout->GetIndices(0).size());
}

TEST_F(TextLayoutTest, AVertexArrayShorterThanTheTextLimitsTheCharactersLaidOut)
{
    dynamic_array<UIVertex> vertices(kMemTest);
    // Room for three characters and the end slot. The layout takes its character limit from the
    // array it is given and still reports success, so a caller that sizes the array too small
    // learns of the cut from GetCharacterLimit.
    vertices.resize_initialized(4 * 3 + 4, UIVertex());
    const std::u16string text = u"abcdef";
    TextLayout layout(text.data(), static_cast<int32_t>(text.size()), m_Font->GetImpl(), TextLayoutSettings(),
                      vertices);
    layout.Prepare();
    uint32_t errors = 0;
    EXPECT_TRUE(layout.Layout(errors));
    EXPECT_EQ(3, layout.GetCharacterLimit());
    EXPECT_EQ(16u, layout.GetVertexCount());
}

// ---- Wrapping and alignment against a greedy reference ------------------------------------------------

namespace
{
// What the reference predicts: the line each character is on, the x of its pen, and the widest
// line, which counts trailing spaces.
struct TextLayoutReference
{
    std::vector<int32_t> lineStarts;
    std::vector<size_t> lineOf;
    std::vector<float> x; // after alignment
    float widest = 0.0f;
};

// Words go greedily onto lines with the fixed font's advances. A word that overflows its line moves to a new
// one, as far as the character that overflowed; a word that begins a line breaks before each character
// that overflows. Spaces never wrap: trailing ones stay on their line, where they count in the line's
// width but not in its alignment (except on the last line).
TextLayoutReference PlaceGreedily(const std::u16string& text, float limit, int32_t alignment)
{
    TextLayoutReference out;
    const size_t n = text.size();
    out.lineOf.assign(n, 0);
    out.x.assign(n, 0.0f);
    // The first line exists even for an empty text. From here on lineStarts is one entry ahead of
    // widths, which makes widths.size() the index of the line being filled.
    out.lineStarts.push_back(0);
    std::vector<float> widths;
    float pen = 0.0f;
    // Closing a line records its width with any trailing spaces, because the pen has already
    // passed them.
    const auto newLine = [&](size_t slot)
    {
        widths.push_back(pen);
        out.lineStarts.push_back(static_cast<int32_t>(slot));
        pen = 0.0f;
    };
    size_t i = 0;
    while (i < n)
    {
        if (text[i] == u' ')
        {
            out.lineOf[i] = widths.size();
            out.x[i] = pen;
            pen += kFixedFontSpaceAdvance;
            ++i;
            continue;
        }
        size_t end = i;
        while (end < n && text[end] != u' ')
            ++end;
        size_t k = i;
        // Spaces in front of a word are enough to make it a word inside its line, even the first
        // word of the text. Such a word can move down and leave a line that holds nothing but
        // spaces.
        if (static_cast<int32_t>(i) != out.lineStarts.back())
        {
            // A word that overflows moves to a new line as far as the character that overflowed.
            size_t overflow = i;
            // Finds the first character that ends past the limit; ending exactly on it still fits.
            // If overflow reaches end, the whole word fits and the loop further down places it.
            for (float at = pen; overflow < end && at + kFixedFontAdvance <= limit; ++overflow)
                at += kFixedFontAdvance;
            if (overflow < end)
            {
                newLine(i);
                // These characters are not checked against the limit, so the moved part can itself
                // end past it. With a limit of 16 and the pen at 4, "a" and "b" end at 16 and "c"
                // overflows; all three then stand on the new line, 18 wide, and the next letter
                // breaks.
                for (; k <= overflow; ++k)
                {
                    out.lineOf[k] = widths.size();
                    out.x[k] = pen;
                    pen += kFixedFontAdvance;
                }
            }
        }
        for (; k < end; ++k)
        {
            // The limit must be at least one advance. With less, a character at the start of a
            // line would overflow too and start another line at the same slot.
            if (pen + kFixedFontAdvance > limit)
                newLine(k);
            out.lineOf[k] = widths.size();
            out.x[k] = pen;
            pen += kFixedFontAdvance;
        }
        i = end;
    }
    // The last line has no break to close it. With its width added, widths and lineStarts have the
    // same length.
    widths.push_back(pen);

    // Each line's aligned edge: its last character before trailing spaces, or its very end for the last.
    const size_t lines = widths.size();
    std::vector<float> offsets(lines, 0.0f);
    for (size_t line = 0; line < lines; ++line)
    {
        // Later characters overwrite the edge, so the last one that counts wins. A real edge is at
        // least 4, which leaves -1 free to mean that none was found.
        float right = -1.0f;
        for (size_t k = 0; k < n; ++k)
        {
            if (out.lineOf[k] != line)
                continue;
            if (line + 1 == lines)
                right = out.x[k] + (text[k] == u' ' ? kFixedFontSpaceAdvance : kFixedFontAdvance);
            else if (text[k] != u' ')
                right = out.x[k] + kFixedFontAdvance;
        }
        if (right < 0.0f)
            continue; // nothing to align: no character, or only spaces
        // Right alignment puts the edge at 0 and centring puts the middle there. For "ab  cd" in
        // 20 the first line's edge is 12, so right alignment shifts it by -12 though the line is
        // 20 wide.
        offsets[line] = alignment == kTextAlignRight ? -right : (alignment == kTextAlignCenter ? -right * 0.5f : 0.0f);
    }
    for (size_t k = 0; k < n; ++k)
        out.x[k] += offsets[out.lineOf[k]];
    out.widest = *std::max_element(widths.begin(), widths.end());
    return out;
}
} // namespace

TEST_F(TextLayoutTest, RandomTextsWrapAndAlignLikeAGreedyPlacementOfTheirWords)
{
    // The fixed seed gives the same texts on each run with the same standard library, so a failure
    // can be repeated from its label.
    std::mt19937 random(1729);
    std::uniform_int_distribution<int> lengths(0, 40);
    std::uniform_int_distribution<int> letters(0, 9);
    std::uniform_int_distribution<int> limits(12, 200); // half units, at least one character's advance
    std::uniform_int_distribution<int> alignments(0, 2);
    for (int trial = 0; trial < 300; ++trial)
    {
        std::u16string text;
        const int length = lengths(random);
        for (int c = 0; c < length; ++c)
        {
            const int pick = letters(random);
            // About three in ten characters are spaces, the others are "d" to "j". None of them is
            // in a kerning pair of the fixed font, which is why the reference can leave kerning
            // out.
            text.push_back(pick < 3 ? u' ' : static_cast<char16_t>(u'a' + pick));
        }
        TextLayoutSettings settings;
        // Limits are multiples of a half and advances are whole numbers, so every sum and centring
        // offset is exact in a float and the results can be compared for equality.
        settings.widthLimit = static_cast<float>(limits(random)) * 0.5f;
        settings.alignment = alignments(random);
        const TextLayoutReference expected = PlaceGreedily(text, settings.widthLimit, settings.alignment);
        const auto run = Run(text, settings);
        const std::string label = "\"" + std::string(text.begin(), text.end()) + "\" in " +
                                  std::to_string(settings.widthLimit) + ", alignment " +
                                  std::to_string(settings.alignment);

        std::vector<int32_t> starts;
        for (const UILineInfo& line : run->layout->GetLines())
            starts.push_back(line.startCharIdx);
        // Compared first, because one misplaced break shifts all the characters behind it and
        // would bury the cause.
        ASSERT_EQ(expected.lineStarts, starts) << label;
        for (size_t k = 0; k < text.size(); ++k)
        {
            const float baseline = 10.0f + 15.0f * static_cast<float>(expected.lineOf[k]);
            ASSERT_EQ(Vector2f(expected.x[k], baseline - 10.0f), run->layout->GetPositions()[k]) << label << ", " << k;
            // Positions are checked for spaces too, but a space has an empty glyph rectangle and
            // so no corner to compare.
            if (text[k] != u' ')
            {
                ASSERT_EQ(Vector3f(expected.x[k] + kFixedFontBearing, baseline - kFixedFontGlyphHeight, 0.0f),
                          run->Corner(k))
                    << label << ", " << k;
            }
        }
        ASSERT_EQ(expected.widest, run->layout->GetExtents().width) << label;
    }
}

// ---- A real font -------------------------------------------------------------------------------------

class TextLayoutDejaVuTest : public FontTest
{
};

TEST_F(TextLayoutDejaVuTest, GlyphsAreCachedAndPlacedFromTheirRenderedMetricsOnTheFontsBaseline)
{
    Font& font = MakeDynamicFont(16);
    FontImpl& impl = font.GetImpl();
    TextLayoutSettings settings;
    settings.flags = kTextLayoutPixelRounding;
    const TextLayoutRun run(impl, u"Hi g", settings);
    ASSERT_TRUE(run.fits);
    EXPECT_EQ(0u, run.errors);
    // Adding a half and taking the floor is how the expected values round throughout, so the
    // baseline lies on a whole pixel before glyph offsets are added.
    const float baseline = std::floor(impl.m_Ascent + 0.5f);
    ASSERT_GT(baseline, 0.0f);
    float pen = 0.0f;
    const std::u16string text = u"Hi g";
    for (size_t k = 0; k < text.size(); ++k)
    {
        // The layout itself must have brought the glyph into the texture. The metrics read below
        // are those of the cached glyph, so the test stops here if there is none.
        ASSERT_TRUE(impl.HasCharacterInTexture(text[k], 16, 0)) << k;
        Rectf vert, uv;
        bool flipped = false;
        impl.GetCharacterRenderInfo(text[k], 16, 0, vert, uv, flipped);
        const float advance = std::floor(impl.GetCharacterAdvance(text[k], 16, 0) + 0.5f);
        EXPECT_EQ(advance, run.layout->GetAdvances()[k]) << k;
        if (text[k] != u' ')
        {
            EXPECT_EQ(pen + std::floor(vert.x + 0.5f), run.Corner(k).x) << k;
            // Glyph metrics grow upwards and layout coordinates downwards, so the negated value is
            // rounded: a top at 11.6 gives floor(-11.1) = -12, twelve pixels above the baseline.
            EXPECT_EQ(baseline + std::floor(0.5f - vert.y), run.Corner(k).y) << k;
            // Vertex 3 is on the left edge of the quad. For a flipped glyph it takes its u from
            // the far end of the uv rectangle.
            EXPECT_EQ(flipped ? uv.x + uv.width : uv.x, run.vertices[k * 4 + 3].uv0.x) << k;
        }
        pen += advance;
    }
    // The descender of "g" reaches below the baseline.
    EXPECT_GT(run.Corner(3, 3).y, baseline);
    EXPECT_EQ(std::floor(pen + 0.5f), run.layout->GetExtents().width);
}
} // namespace TextRendering
