// GUI styles drawn on OpenGL ES: vertical culling only, the disabled look, nine-sliced backgrounds with their
// overflow, images laid out beside text, and the selection and cursor quads of text fields.

#include <gtest/gtest.h>

#include <string>

#include "Runtime/Core/Interfaces/ModuleInterfaceSlots.h"
#include "Runtime/IMGUI/GUIContent.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/IMGUI/IMGUIPixelTestSupport.h"
#include "Runtime/Input/InputEvent.h"
#include "Runtime/TextRendering/Font.h"
#include "Runtime/TextRendering/TextLayoutTestSupport.h"
#include "Runtime/TextRendering/TextRenderingModule.h"
#include "Testing/GLES/GLESCallCounter.h"
#include "Testing/LogCapture.h"

namespace
{
using imguitests::GUIPixel;

// Larger than the 100 x 100 clip, so drawing that escapes to the right or below would land on
// pixels that can be read.
constexpr int kGUIStylePixelSize = 128;
const uint32_t kGUIStyleBackground = GUIPixel(0, 0, 0);

// Display 0's GUI state drawing a repaint inside a clip of 100 x 100 at (0, 0).
class GUIStyleDrawingPixelTest : public ::testing::Test, protected imguitests::GUIPixelTestBase
{
protected:
    GUIStyleDrawingPixelTest() : GUIPixelTestBase(kGUIStylePixelSize) {}

    void SetUp() override
    {
        SetUpPixels();
        // States are destroyed and made anew, so changes to enabled or hoverAllowed in one test do
        // not reach the next.
        DestroyGUIStates();
        CreateGUIStates();
        // Borrowed from the GUI states, so it must not be used after TearDown destroys them.
        m_State = GetGUIDisplayState(0);
        if (GetITextRendering() == nullptr)
        {
            TextRendering::TextRenderingModule::Initialize();
            // Remembered so that TearDown shuts the module down only if this fixture started it.
            m_OwnsTextRendering = true;
        }
    }
    void TearDown() override
    {
        TearDownPixels();
        if (m_OwnsTextRendering)
            TextRendering::TextRenderingModule::Cleanup();
        DestroyGUIStates();
    }

    // Clears the target and opens the clip stack. Each call needs a matching EndRepaint, which
    // pops the clip before ending the stack.
    void BeginRepaint()
    {
        ClearTarget(kGUIStyleBackground);
        m_State->event->type = kGUIEventRepaint;
        // Outside the clip and every rectangle used here, so hovering comes only from the flags
        // passed to the style.
        m_State->event->mousePosition = Vector2f(-100.0f, -100.0f);
        m_State->clipStack.Begin(*m_State->event);
        Vector2f scroll;
        m_State->clipStack.Push(*m_State->event, Rectf(0.0f, 0.0f, 100.0f, 100.0f), scroll, Vector2f(), false);
    }
    void EndRepaint()
    {
        m_State->clipStack.Pop(*m_State->event);
        m_State->clipStack.End(*m_State->event);
    }

    GUIDisplayState* m_State = nullptr;
    bool m_OwnsTextRendering = false;
    // With neither text nor image DrawContent has nothing to draw, so any draw call or pixel comes
    // from the background.
    GUIContentData m_Empty;
};
} // namespace

// Draw calls are counted because pixels cannot tell the cases apart: a style beside the clip is
// drawn and yet leaves no pixel, just like a culled one.
TEST_F(GUIStyleDrawingPixelTest, OnlyAStyleAboveOrBelowTheVisibleRectangleIsCulled)
{
    m_Device = std::make_unique<GLESTestDevice>(3, kGUIStylePixelSize, kGUIStylePixelSize);
    VANTO_REQUIRE_GLES_DEVICE(*m_Device);
    ASSERT_TRUE(StartDevice());
    GUIStyle style;
    style.m_Normal.background.instanceID = SolidTexture(GUIPixel(255, 255, 255)).GetInstanceID();
    struct Case
    {
        Rectf rect;
        bool draws;
    };
    const Case cases[] = {
        {{10.0f, 110.0f, 20.0f, 20.0f}, false}, // below
        {{10.0f, -40.0f, 20.0f, 20.0f}, false}, // above
        {{10.0f, -20.0f, 20.0f, 20.0f}, true},  // its bottom on the top edge
        {{150.0f, 10.0f, 20.0f, 20.0f}, true},  // to the right: drawn, and clipped away
        {{-80.0f, 10.0f, 20.0f, 20.0f}, true},  // to the left
        {{10.0f, 10.0f, 20.0f, 20.0f}, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.rect.x << "," << c.rect.y);
        // Clearing in each round leaves only the last case for the pixel check after the loop.
        BeginRepaint();
        // Made after the clear and the clip set-up, so that it sees the calls of Draw alone.
        GLESCallCounter counter(m_Device->Device().GetApi());
        style.Draw(*m_State, c.rect, m_Empty, false, false, false, false);
        EXPECT_EQ(c.draws, counter.DrawCalls() > 0);
        EndRepaint();
    }
    // Only the last one shows.
    EXPECT_EQ(0, CountMismatches(
                     [](int x, int y)
                     {
                         const bool inside = x >= 10 && x < 30 && y >= 10 && y < 30;
                         return inside ? GUIPixel(255, 255, 255) : kGUIStyleBackground;
                     }));
}

TEST_F(GUIStyleDrawingPixelTest, ADisabledGUIDrawsTheNormalLookAtHalfAlpha)
{
    m_Device = std::make_unique<GLESTestDevice>(3, kGUIStylePixelSize, kGUIStylePixelSize);
    VANTO_REQUIRE_GLES_DEVICE(*m_Device);
    ASSERT_TRUE(StartDevice());
    GUIStyle style;
    style.m_Normal.background.instanceID = SolidTexture(GUIPixel(200, 0, 0)).GetInstanceID();
    // The two looks differ in colour channel, so a single pixel tells which one was chosen, and
    // its brightness tells the alpha.
    style.m_Hover.background.instanceID = SolidTexture(GUIPixel(0, 200, 0)).GetInstanceID();
    const Rectf rect(20.0f, 20.0f, 30.0f, 30.0f);
    for (const bool enabled : {true, false})
    {
        SCOPED_TRACE(enabled ? "enabled" : "disabled");
        BeginRepaint();
        m_State->enabled = enabled ? 1 : 0;
        // Hover is requested in both rounds; only the enabled one may honour it.
        style.Draw(*m_State, rect, m_Empty, true, false, false, false);
        EndRepaint();
        // Disabled, the red 200 at half alpha over black gives 100. The tolerance of 1 passed
        // below allows for rounding of the halved alpha.
        const uint32_t shown = enabled ? GUIPixel(0, 200, 0) : GUIPixel(100, 0, 0);
        EXPECT_EQ(0, CountMismatches([&](int x, int y)
                                     { return rect.Contains(float(x), float(y)) ? shown : kGUIStyleBackground; },
                                     1));
    }
    // Left disabled, the next draw would show the normal look for the wrong reason and at half
    // brightness.
    m_State->enabled = 1;
    // Hovering needs the shared permission too.
    BeginRepaint();
    m_State->shared->hoverAllowed = false;
    style.Draw(*m_State, rect, m_Empty, true, false, false, false);
    m_State->shared->hoverAllowed = true;
    EndRepaint();
    // Full red means the normal look at full alpha: hover was refused although the GUI is enabled.
    EXPECT_EQ(GUIPixel(200, 0, 0), PixelAt(30, 30));
}

TEST_F(GUIStyleDrawingPixelTest, TheBackgroundIsNineSlicedOverTheOverflowAndTheImageSitsBesideTheText)
{
    m_Device = std::make_unique<GLESTestDevice>(3, kGUIStylePixelSize, kGUIStylePixelSize);
    VANTO_REQUIRE_GLES_DEVICE(*m_Device);
    ASSERT_TRUE(StartDevice());
    // 8 x 8 with a 2-texel frame: corners red, edges green, the centre blue.
    const auto frame = [](int x, int y)
    {
        const bool edgeX = x < 2 || x >= 6;
        const bool edgeY = y < 2 || y >= 6;
        return edgeX && edgeY ? GUIPixel(255, 0, 0) : (edgeX || edgeY ? GUIPixel(0, 255, 0) : GUIPixel(0, 0, 255));
    };
    GUIStyle style;
    style.m_Normal.background.instanceID = MakeTexture(8, 8, frame).GetInstanceID();
    // As wide as the texture's frame, so the corners keep their size and only the edges and the
    // centre stretch.
    style.m_Border = GUIRectOffset{2, 2, 2, 2};
    // Left 1, right 3, top 2, bottom 0: four different values, so sides mixed up with one another
    // would show as mismatches.
    style.m_Overflow = GUIRectOffset{1, 3, 2, 0};
    // A 64 x 32 image in a content rectangle 48 wide and 40 high beside text 12 wide is drawn at 36 x 18.
    style.m_Padding = GUIRectOffset{2, 2, 2, 2};
    // Upper left, so the image starts at the corner of the content rectangle: 10 + 2 = 12 on both
    // axes.
    style.m_Alignment = 0;
    TextRendering::Font* font = TextRendering::MakeFixedMetricsFont(kMemTest);
    m_Objects.insert(m_Objects.begin(), font);
    style.m_Font.instanceID = font->GetInstanceID();
    style.m_Normal.textColor = ColorRGBAf(1.0f, 1.0f, 1.0f, 0.0f); // glyph boxes without a texture stay unseen
    GUIContentData content;
    content.image = MakeTexture(64, 32, [](int, int) { return GUIPixel(255, 255, 0); }).GetInstanceID();
    content.text.Assign(u"AB", 2); // 12 wide with this font
    const Rectf rect(10.0f, 10.0f, 52.0f, 44.0f);
    BeginRepaint();
    style.Draw(*m_State, rect, content, false, false, false, false);
    EndRepaint();

    // The background covers (9, 8) to (65, 54); the image (12, 12, 36, 18) by min(40 / 32, (48 - 12) / 64).
    const Rectf background(9.0f, 8.0f, 56.0f, 46.0f);
    const Rectf image(12.0f, 12.0f, 36.0f, 18.0f);
    EXPECT_EQ(0, CountMismatches(
                     [&](int x, int y)
                     {
                         // Tested first because the image is painted over the background.
                         if (image.Contains(float(x), float(y)))
                             return GUIPixel(255, 255, 0);
                         if (!background.Contains(float(x), float(y)))
                             return kGUIStyleBackground;
                         // The frame stays 2 pixels wide on the enlarged rectangle: 9 + 2 = 11 and
                         // 65 - 2 = 63 across, 8 + 2 = 10 and 54 - 2 = 52 down.
                         const bool edgeX = x < 11 || x >= 63;
                         const bool edgeY = y < 10 || y >= 52;
                         return edgeX && edgeY ? GUIPixel(255, 0, 0)
                                               : (edgeX || edgeY ? GUIPixel(0, 255, 0) : GUIPixel(0, 0, 255));
                     }));
}

TEST_F(GUIStyleDrawingPixelTest, TheCursorAtTheEndOfTextTouchingTheRightEdgeStaysInside)
{
    m_Device = std::make_unique<GLESTestDevice>(3, kGUIStylePixelSize, kGUIStylePixelSize);
    VANTO_REQUIRE_GLES_DEVICE(*m_Device);
    ASSERT_TRUE(StartDevice());
    TextRendering::Font* font = TextRendering::MakeFixedMetricsFont(kMemTest); // advance 6, line spacing 15
    m_Objects.insert(m_Objects.begin(), font);
    GUIStyle style;
    style.m_Font.instanceID = font->GetInstanceID();
    // Transparent text leaves the white cursor and selection quads as the only lit pixels.
    style.m_Normal.textColor = ColorRGBAf(1.0f, 1.0f, 1.0f, 0.0f);
    GUIContentData content;
    content.text.Assign(u"AB", 2);
    const ColorRGBAf white(1.0f, 1.0f, 1.0f, 1.0f);
    // Turns the first 20 pixels of a row into a string, '#' for pure white, so a failure shows at
    // once which columns differ.
    const auto litColumns = [&](int row)
    {
        std::string columns;
        for (int x = 0; x < 20; ++x)
            columns += PixelAt(x, row) == GUIPixel(255, 255, 255) ? '#' : '.';
        return columns;
    };
    struct Case
    {
        const char* name;
        float width;
        int32_t first, last;
        const char* row;
    };
    // With an advance of 6, index 2 lies at x 12. A width of 12 puts that on the right edge, so
    // the cursor moves to column 11; a width of 13 leaves it at 12. Index 1 lies at 6 and is never
    // moved. The selection runs from 0 to 12 with its end column, 13 in all.
    const Case cases[] = {
        {"cursor at the end, touching the edge", 12.0f, 2, 2, "...........#........"},
        {"cursor at the end, room to spare", 13.0f, 2, 2, "............#......."},
        {"cursor inside", 12.0f, 1, 1, "......#............."},
        {"selection", 12.0f, 0, 2, "#############......."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        BeginRepaint();
        style.DrawWithTextSelection(*m_State, Rectf(0.0f, 0.0f, c.width, 20.0f), content, false, false, false, true,
                                    false, c.first, c.last, white, white);
        EndRepaint();
        // Row 5 lies inside the first line of 15 pixels and row 16 just below it, so the second
        // check catches a quad that is too tall.
        EXPECT_EQ(c.row, litColumns(5));
        EXPECT_EQ(std::string(20, '.'), litColumns(16)) << "one line high";
    }
    // Without keyboard focus no cursor; a cursor drawn alone sits where the generator puts the index.
    BeginRepaint();
    style.DrawWithTextSelection(*m_State, Rectf(0.0f, 0.0f, 12.0f, 20.0f), content, false, false, false, false, false,
                                2, 2, white, white);
    EndRepaint();
    EXPECT_EQ(std::string(20, '.'), litColumns(5));
    BeginRepaint();
    // The same index and width as in the first case, but DrawCursor does not pull the cursor back,
    // so column 12 lights up instead of 11.
    style.DrawCursor(*m_State, Rectf(0.0f, 0.0f, 12.0f, 20.0f), content, 2, white);
    EndRepaint();
    EXPECT_EQ("............#.......", litColumns(5));
}

TEST_F(GUIStyleDrawingPixelTest, ACompositionUnderlineEndsWhateverTheLineHeight)
{
    m_Device = std::make_unique<GLESTestDevice>(3, kGUIStylePixelSize, kGUIStylePixelSize);
    VANTO_REQUIRE_GLES_DEVICE(*m_Device);
    ASSERT_TRUE(StartDevice());
    TextRendering::Font* font = TextRendering::MakeFixedMetricsFont(kMemTest); // line spacing 15
    m_Objects.insert(m_Objects.begin(), font);
    GUIStyle style;
    style.m_Font.instanceID = font->GetInstanceID();
    // A style size below zero gives a line height below zero, which never steps from one line to the next.
    style.m_FontSize = -10;
    // Guards the premise of the test: with a positive line height the underline would advance
    // normally and the stop would go untested.
    ASSERT_LT(style.GetLineHeight(), 0.0f);
    GUIContentData content;
    // Five characters on three lines, the two line breaks included, so the composition has to end
    // on a later line than it starts.
    content.text.Assign(u"A\nB\nC", 5);
    const ColorRGBAf white(1.0f, 1.0f, 1.0f, 1.0f);
    LogCapture overrides; // the static font warns about the size
    BeginRepaint();
    GLESCallCounter counter(m_Device->Device().GetApi());
    style.DrawWithTextSelection(*m_State, Rectf(0.0f, 0.0f, 40.0f, 60.0f), content, false, false, false, true, true, 0,
                                5, white, white);
    EndRepaint();
    // At most a segment per character, the cursor and the text.
    EXPECT_LE(counter.DrawCalls(), 5 + 1 + 1 + 1);
}
