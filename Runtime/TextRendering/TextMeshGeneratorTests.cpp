// The cache of generated text meshes: hits and misses by settings, anchor 9, static-font overrides,
// collection by frame count, the meshes it builds, cursor positions and indices, and the text origin.

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Resources/BuiltinResourcesTestSupport.h"
#include "Runtime/TextRendering/FontTestSupport.h"
#include "Runtime/TextRendering/TextLayoutTestSupport.h"
#include "Runtime/TextRendering/TextMeshGenerator.h"
#include "Runtime/Time/TimeManager.h"
#include "Testing/LogCapture.h"

namespace TextRendering
{
namespace
{
// Tests the cache behind TextMeshGenerator::Get by what comes back: a hit returns the same
// pointer, a miss another pointer and a higher entry count. The fixture flushes the cache before
// each test, supplies a font of fixed metrics so that expected positions are plain numbers, and
// puts its own clock in the manager table so that a test can choose the frame. Entries age by that
// clock. Later tests read an entry's mesh, extents and cursor slots, where a text of n characters
// has n + 1 slots.
constexpr const char* kTextMeshGeneratorOverrideWarning =
    "Font size and style overrides are only supported for dynamic fonts.";

class TextMeshGeneratorTest : public FontTest
{
protected:
    void SetUp() override
    {
        FontTest::SetUp();
        // The cache is static and outlives a test, so entries left by an earlier one would upset
        // the counts below.
        TextMeshGenerator::Flush();
        m_Fixed = MakeFixedMetricsFont(kMemTest);
        m_Objects.push_back(m_Fixed);
        m_PreviousTime = GetManagerTable().managers[ManagerContext::kTimeManager];
        SetManagerByIndex(ManagerContext::kTimeManager, &m_Time);
        m_Time.ResetTime(true);
    }
    void TearDown() override
    {
        // m_Time dies with the fixture, so the table gets its earlier pointer back first;
        // otherwise it would keep pointing at a dead object.
        SetManagerByIndex(ManagerContext::kTimeManager, m_PreviousTime);
        FontTest::TearDown();
    }

    // A null font stands for m_Fixed here, so the generator's own handling of a null font is not
    // reached through this helper.
    TextMeshGenerator* Get(const std::u16string& text, const TextMeshSettings& settings = {}, Font* font = nullptr)
    {
        return TextMeshGenerator::Get(text.data(), static_cast<int32_t>(text.size()),
                                      &(font != nullptr ? font : m_Fixed)->GetImpl(), settings);
    }
    // Steps one Update at a time. The clock only moves forward, so a test must name its frames in
    // rising order; a frame already passed does nothing.
    void AdvanceToFrame(int32_t frame)
    {
        while (m_Time.GetFrameCount() < frame)
            m_Time.Update();
    }

    Font* m_Fixed = nullptr;
    TimeManager m_Time{kMemTest};
    Object* m_PreviousTime = nullptr;
};
} // namespace

TEST_F(TextMeshGeneratorTest, TheSameTextAndSettingsTwiceInAFrameGenerateOnce)
{
    TextMeshGenerator* first = Get(u"Hello");
    ASSERT_NE(nullptr, first);
    Mesh* mesh = first->GetMesh();
    ASSERT_NE(nullptr, mesh);
    EXPECT_EQ(first, Get(u"Hello"));
    EXPECT_EQ(mesh, first->GetMesh());
    EXPECT_EQ(1u, TextMeshGenerator::GetEntryCount());
    // Any other text or setting is another entry.
    TextMeshSettings wrapped;
    wrapped.wrapWidth = 10.0f;
    TextMeshSettings tinted;
    tinted.color = ColorRGBA32(255, 255, 255, 254);
    EXPECT_NE(first, Get(u"Hellp"));
    EXPECT_NE(first, Get(u"Hello", wrapped));
    EXPECT_NE(first, Get(u"Hello", tinted));
    EXPECT_EQ(4u, TextMeshGenerator::GetEntryCount());
}

// NaN never equals itself, but a request with NaN settings is still the same request: one entry, found
// again. A NaN tab size has no stops, as size 0.
TEST_F(TextMeshGeneratorTest, SettingsThatAreNotNumbersFindTheirOwnEntry)
{
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    TextMeshSettings odd;
    odd.wrapWidth = kNaN;
    odd.tabSize = kNaN;
    odd.lineSpacing = kNaN;
    odd.pixelScale = kNaN;
    // If the settings were compared with plain ==, this request would miss each time and the cache
    // would grow by an entry a call.
    TextMeshGenerator* first = Get(u"a\tb", odd);
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(first, Get(u"a\tb", odd));
    EXPECT_EQ(1u, TextMeshGenerator::GetEntryCount());

    TextMeshSettings noTab;
    noTab.tabSize = 0.0f;
    TextMeshSettings nanTab;
    nanTab.tabSize = kNaN;
    TextMeshGenerator* without = Get(u"a\tb", noTab);
    TextMeshGenerator* notANumber = Get(u"a\tb", nanTab);
    ASSERT_NE(nullptr, without);
    ASSERT_NE(nullptr, notANumber);
    EXPECT_NE(without, notANumber);
    const std::vector<Vector2f> expected(without->GetCursorPositions().begin(), without->GetCursorPositions().end());
    EXPECT_EQ(expected,
              std::vector<Vector2f>(notANumber->GetCursorPositions().begin(), notANumber->GetCursorPositions().end()));
    EXPECT_EQ(3u, TextMeshGenerator::GetEntryCount());
}

TEST_F(TextMeshGeneratorTest, AnchorNineTakesAnEntryOfAnyAnchorAndMakesOneOfAnchorZero)
{
    TextMeshSettings centred;
    centred.anchor = 4;
    centred.alignment = 1;
    TextMeshGenerator* existing = Get(u"Hi", centred);
    TextMeshSettings any;
    any.anchor = kTextAnchorAny;
    any.alignment = 2;
    // The request names alignment 2, yet the entry made with alignment 1 is returned: with this
    // anchor neither anchor nor alignment decides the match.
    EXPECT_EQ(existing, Get(u"Hi", any));
    TextMeshGenerator* made = Get(u"Ho", any);
    ASSERT_NE(nullptr, made);
    EXPECT_NE(existing, made);
    // On a miss the wildcard itself is not stored; the new entry gets a real anchor.
    EXPECT_EQ(0, made->GetAnchor());
}

TEST_F(TextMeshGeneratorTest, AnAlignmentOfThreeFollowsTheAnchorsColumn)
{
    // The nine anchors run row by row, three columns each, so the remainder by 3 is the column:
    // anchor 5 is row 1, column 2, and gives alignment 2.
    for (int32_t anchor = 0; anchor < 9; ++anchor)
    {
        TextMeshSettings settings;
        settings.anchor = anchor;
        settings.alignment = kTextAlignFromAnchor;
        TextMeshGenerator* entry = Get(u"a", settings);
        ASSERT_NE(nullptr, entry);
        EXPECT_EQ(anchor % 3, entry->GetAlignment()) << anchor;
    }
}

TEST_F(TextMeshGeneratorTest, AStaticFontAskedForASizeWarnsOnEveryMissAndMatchesItsOwnSize)
{
    LogCapture log;
    TextMeshSettings sized;
    sized.fontSize = 20;
    TextMeshGenerator* entry = Get(u"static", sized);
    ASSERT_NE(nullptr, entry);
    EXPECT_EQ(1u, log.CountOf(kTextMeshGeneratorOverrideWarning));
    EXPECT_EQ(0, entry->GetFontSize());
    EXPECT_EQ(entry, Get(u"static")); // size 0: the same entry, without a warning
    // Asking for size 20 again finds the entry stored under size 0, and the count stays at 1
    // because a hit gives no warning.
    EXPECT_EQ(entry, Get(u"static", sized));
    EXPECT_EQ(1u, log.CountOf(kTextMeshGeneratorOverrideWarning));
    TextMeshSettings styled;
    styled.fontStyle = kStyleItalic;
    EXPECT_EQ(entry, Get(u"static", styled));
    Get(u"other", styled);
    EXPECT_EQ(2u, log.CountOf(kTextMeshGeneratorOverrideWarning));
}

TEST_F(TextMeshGeneratorTest, AnEntryAskedForInFrameTenIsCollectedInFrameSixteenNotFifteen)
{
    AdvanceToFrame(10);
    ASSERT_NE(nullptr, Get(u"aging"));
    AdvanceToFrame(13);
    TextMeshGenerator* kept = Get(u"asked again");
    AdvanceToFrame(15);
    // At frame 15 the first entry is 5 frames old and the second 2, and both stay. One frame later
    // the first is 6 old and goes, while the second is 3 old.
    TextMeshGenerator::GarbageCollect();
    EXPECT_EQ(2u, TextMeshGenerator::GetEntryCount());
    AdvanceToFrame(16);
    TextMeshGenerator::GarbageCollect();
    ASSERT_EQ(1u, TextMeshGenerator::GetEntryCount());
    EXPECT_EQ(kept, Get(u"asked again"));
    // The hit itself counts as use and moves the last used frame from 13 to 16.
    EXPECT_EQ(16, kept->GetLastUsedFrame());
}

TEST_F(TextMeshGeneratorTest, ACollectedOrFlushedEntryTakesItsMeshWithIt)
{
    TextMeshGenerator* entry = Get(u"mesh");
    // The ID is taken while the mesh lives. After the flush neither entry nor mesh may be touched,
    // so the registry is asked by number.
    const int32_t meshID = entry->GetMesh()->GetInstanceID();
    ASSERT_NE(nullptr, FindObjectInRegistry(meshID));
    TextMeshGenerator::Flush();
    EXPECT_EQ(0u, TextMeshGenerator::GetEntryCount());
    EXPECT_EQ(nullptr, FindObjectInRegistry(meshID));
}

TEST_F(TextMeshGeneratorTest, TheMeshHoldsTheLaidOutQuadsOneSubMeshPerMaterialAndTheBlockAsBounds)
{
    TextMeshSettings settings;
    settings.color = ColorRGBA32(200, 100, 50, 255);
    // The string has 25 characters, tags included, and a slot for the end makes 26. Tag characters
    // keep their vertices but give no triangles, so each sub mesh has a single quad.
    TextMeshGenerator* entry = Get(u"a<material=1>b</material>", settings);
    ASSERT_NE(nullptr, entry);
    const Mesh& mesh = *entry->GetMesh();
    EXPECT_EQ(4u * 26, mesh.GetVertexCount());
    EXPECT_EQ((1u << 0) | (1u << 2) | (1u << 3), mesh.GetChannelMask());
    ASSERT_EQ(2u, mesh.GetSubMeshCount());
    std::vector<uint32_t> first, second;
    mesh.GetSubMeshTriangles(0, first);
    mesh.GetSubMeshTriangles(1, second);
    EXPECT_EQ((std::vector<uint32_t>{1, 2, 0, 2, 3, 0}), first);
    EXPECT_EQ(6u, second.size());
    // "b" is character 13 ("a" is 0, the opening tag 1 to 12), so its quad starts at vertex 52 and
    // its first index is 53.
    EXPECT_EQ(4u * 13 + 1, second[0]);
    std::vector<Vector3f> positions(mesh.GetVertexCount());
    mesh.GetVertices(positions.data());
    EXPECT_EQ(Vector3f(kFixedFontBearing, 2.0f, 0.0f), positions[0]);
    std::vector<uint8_t> colors(mesh.GetVertexCount() * 4);
    mesh.GetColors32(colors.data());
    EXPECT_EQ(200, colors[0]);
    EXPECT_EQ(50, colors[2]);
    // The block is 12 wide and 13 high from the top of the first line.
    EXPECT_EQ(Vector3f(6.0f, 6.5f, 0.0f), mesh.GetBounds().m_Center);
    EXPECT_EQ(Vector3f(6.0f, 6.5f, 0.0f), mesh.GetBounds().m_Extent);
    EXPECT_EQ(Rectf(0.0f, 0.0f, 12.0f, 13.0f), entry->GetExtents());
}

TEST_F(TextMeshGeneratorTest, TextsLongerThanTheStackIndexBufferGenerateAllTheirIndices)
{
    const std::u16string text(500, u'x'); // 3000 indices, beyond the 2000 bytes kept on the stack
    TextMeshGenerator* entry = Get(text);
    ASSERT_NE(nullptr, entry);
    std::vector<uint32_t> indices;
    entry->GetMesh()->GetSubMeshTriangles(0, indices);
    ASSERT_EQ(3000u, indices.size());
    // Six indices a quad put the last quad at 499 * 6 = 2994. Its first index is its second
    // corner, 4 * 499 + 1 = 1997.
    EXPECT_EQ(4u * 499 + 1, indices[2994]);
}

TEST_F(TextMeshGeneratorTest, TheOriginFollowsTheAnchorAndPixelRounding)
{
    TextMeshSettings settings;
    settings.anchor = 4;
    settings.pixelRounding = true;
    const TextMeshGenerator* entry = Get(u"ab\nc\nd", settings); // 43 high
    ASSERT_NE(nullptr, entry);
    ASSERT_EQ(43.0f, entry->GetExtents().height);
    // Anchor 4 centres both ways: x is 100 / 2 = 50 and y is (40 - 43) / 2 = -1.5, which rounding
    // takes to -1. Text taller than its rect starts above it.
    EXPECT_EQ(Vector2f(50.0f, -1.0f), GetGUITextOrigin(*entry, Rectf(0.0f, 0.0f, 100.0f, 40.0f)));
    settings.anchor = 8;
    settings.pixelRounding = false;
    entry = Get(u"ab\nc\nd", settings);
    EXPECT_EQ(Vector2f(110.0f, 17.0f - 43.0f), GetGUITextOrigin(*entry, Rectf(10.0f, 10.0f, 100.0f, 7.0f)));
}

TEST_F(TextMeshGeneratorTest, CursorPositionsClampTheIndexToTheSlots)
{
    const TextMeshGenerator* entry = Get(u"abc");
    const Rectf rect(100.0f, 200.0f, 50.0f, 50.0f);
    // Three characters of width 6 give slots 0 to 3, at 0, 6, 12 and 18 from the rect's corner.
    // Index -5 is taken as 0 and 99 as 3.
    EXPECT_EQ(Vector2f(100.0f, 200.0f), TextMeshGenerator::GetCursorPosition(*entry, rect, -5));
    EXPECT_EQ(Vector2f(106.0f, 200.0f), TextMeshGenerator::GetCursorPosition(*entry, rect, 1));
    EXPECT_EQ(Vector2f(118.0f, 200.0f), TextMeshGenerator::GetCursorPosition(*entry, rect, 3));
    EXPECT_EQ(Vector2f(118.0f, 200.0f), TextMeshGenerator::GetCursorPosition(*entry, rect, 99));
}

TEST_F(TextMeshGeneratorTest, CursorIndicesFindTheNearestCharacterOfTheLineUnderThePoint)
{
    const TextMeshGenerator* entry = Get(u"abc\nde"); // lines at y 0 and 15, 15 high
    const Rectf rect(0.0f, 0.0f, 100.0f, 100.0f);
    // The slots are a 0, b 1, c 2, the line break 3, d 4, e 5 and the end 6. The point's y picks
    // the line and its x the slot, changing over at a character's middle: "a" is 6 wide, so x 2
    // gives 0 and x 4 gives 1.
    const struct
    {
        Vector2f point;
        int32_t index;
    } cases[] = {
        {Vector2f(-20.0f, 5.0f), 0},  // left of the first line
        {Vector2f(2.0f, 5.0f), 0},    // on the left half of "a"
        {Vector2f(4.0f, 5.0f), 1},    // past the middle of "a"
        {Vector2f(-3.0f, 20.0f), 4},  // left of the second line
        {Vector2f(14.0f, 20.0f), 6},  // past its last character
        {Vector2f(500.0f, 25.0f), 6}, // right of the last line: the last slot
        {Vector2f(500.0f, 5.0f), 3},  // right of the first line: its line break
    };
    for (const auto& entryCase : cases)
        EXPECT_EQ(entryCase.index, TextMeshGenerator::GetCursorIndex(*entry, rect, entryCase.point))
            << entryCase.point.x << ", " << entryCase.point.y;
}

TEST_F(TextMeshGeneratorTest, WithoutAFontTheBuiltInOneIsUsedAndWithoutThatThereIsNoEntry)
{
    const std::u16string text = u"none";
    {
        ScopedBuiltinResourcesFile builtin;
        std::string error;
        ASSERT_TRUE(builtin.Open(error)) << error;
        Font* font = GetBuiltinFont();
        ASSERT_NE(nullptr, font);
        const TextMeshGenerator* entry = TextMeshGenerator::Get(text.data(), 4, nullptr, TextMeshSettings());
        ASSERT_NE(nullptr, entry);
        EXPECT_EQ(font->GetInstanceID(), entry->GetFontInstanceID());
        // The entry was built from the built-in font, which is gone once this scope ends, so it is
        // dropped while the font still exists.
        TextMeshGenerator::Flush();
    }
    ASSERT_EQ(nullptr, GetBuiltinFont());
    // With no font at all the request returns null and adds nothing to the cache, so a caller has
    // to check the result.
    EXPECT_EQ(nullptr, TextMeshGenerator::Get(text.data(), 4, nullptr, TextMeshSettings()));
    EXPECT_EQ(0u, TextMeshGenerator::GetEntryCount());
}
} // namespace TextRendering
