// GUI styles without drawing: the look chosen for a control's state, the button's press and release, the
// font a style falls back to, line heights, how image and text share the content rectangle, and every size
// query, measured with the text generator the drawing uses.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/Core/Interfaces/ModuleInterfaceSlots.h"
#include "Runtime/GfxDevice/GfxDeviceTestSupport.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/IMGUI/GUIContent.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/Input/InputEvent.h"
#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Resources/BuiltinResourceManager.h"
#include "Runtime/TextRendering/Font.h"
#include "Runtime/TextRendering/TextLayoutTestSupport.h"
#include "Runtime/TextRendering/TextMeshGenerator.h"
#include "Runtime/TextRendering/TextRenderingModule.h"
#include "Testing/LogCapture.h"

namespace
{
constexpr int32_t kGUIStyleTestDisplay = 0;

// A content of a text and an image (0 for none).
struct GUIStyleTestContent : GUIContentData
{
    explicit GUIStyleTestContent(const std::u16string& value, int32_t texture = 0)
    {
        text.Assign(value.data(), int32_t(value.size()));
        image = texture;
    }
};

// Display 0's GUI state on a null device, the text-rendering module and the fixed-metrics font (advance 6, space
// 4, line spacing 15) as the style's font.
class GUIStyleTest : public ::testing::Test
{
protected:
    // Types are registered before any object is made, and GUI states are destroyed first so that
    // none left by an earlier test leaks into this one.
    void SetUp() override
    {
        EnsureAllTypesInitialized();
        DestroyGUIStates();
        CreateGUIStates();
        m_State = GetGUIDisplayState(kGUIStyleTestDisplay);
        // The module is set up only if it is not there yet, and the flag makes TearDown clean up
        // just what this fixture started.
        if (GetITextRendering() == nullptr)
        {
            TextRendering::TextRenderingModule::Initialize();
            m_OwnsTextRendering = true;
        }
        m_Font = TextRendering::MakeFixedMetricsFont(kMemTest);
        m_Objects.push_back(m_Font);
        // Styles refer to fonts by identifier, so the font must stay in m_Objects until the test
        // is over.
        m_Style.m_Font.instanceID = m_Font->GetInstanceID();
    }
    void TearDown() override
    {
        // The default font is a process-wide static and would outlive the fixture, so it has to be
        // reset here.
        SetDefaultGUIFont(nullptr);
        // Generators are flushed while the fonts they were made from still exist, and the module
        // is cleaned up only after the fonts are gone.
        TextRendering::TextMeshGenerator::Flush();
        // Runs backwards over a list with textures at the front and fonts at the back, so fonts
        // are destroyed before textures.
        for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
            DestroyAndFreeObject(*it);
        if (m_OwnsTextRendering)
            TextRendering::TextRenderingModule::Cleanup();
        DestroyGUIStates();
    }

    Texture2D& MakeTexture(int width, int height)
    {
        // The instance identifier is essential: styles and contents reach a texture through it,
        // not through a pointer.
        auto* texture = static_cast<Texture2D*>(Object::AssignNewInstanceID(VANTO_NEW(Texture2D, kMemTest)(kMemTest)));
        texture->Reset();
        EXPECT_TRUE(texture->InitTexture(width, height, kTexFormatRGBA32, 0, 1, 1));
        // Inserted at the front so that TearDown's reverse walk reaches textures after the fonts.
        m_Objects.insert(m_Objects.begin(), texture);
        return *texture;
    }
    // What the style's generator measures for `text`, made here with the settings a GUI text has.
    Vector2f GeneratorSize(const std::u16string& text, float wrapWidth = 0.0f) const
    {
        // Font size, font style and pixel scale keep the settings' defaults. A test that changes
        // them in m_Style or the display state must set them here too, or the comparison no longer
        // measures the same text.
        TextRendering::TextMeshSettings settings;
        settings.anchor = m_Style.m_Alignment;
        settings.alignment = TextRendering::kTextAlignFromAnchor;
        settings.richText = m_Style.m_RichText;
        settings.pixelRounding = true;
        settings.color = ColorRGBA32(0, 0, 0, 255);
        settings.wrapWidth = wrapWidth;
        settings.tabSize = 16.0f;
        settings.lineSpacing = 1.0f;
        const TextRendering::TextMeshGenerator* generator =
            TextRendering::TextMeshGenerator::Get(text.data(), int32_t(text.size()), &m_Font->GetImpl(), settings);
        // A missing generator gives -1, not the 0 that the measuring code reports, so two failures
        // cannot pass as equal sizes.
        return generator != nullptr ? generator->GetExtents().GetSize() : Vector2f(-1.0f, -1.0f);
    }

    // One event of a GUI call with the list; `body` runs between the begin and the end.
    template <class Body> void Pass(InputEvent& event, ControlIdList& list, Body body)
    {
        *m_State->event = event;
        // The clip stack encloses the GUI call, and the two are closed in the reverse order of
        // their opening.
        m_State->clipStack.Begin(*m_State->event);
        m_State->BeginGUICall(list);
        body();
        m_State->EndGUICall();
        m_State->clipStack.End(*m_State->event);
        // Only the type is handed back. That is enough for a test to see whether the control used
        // the event.
        event.type = m_State->event->type;
    }

    // Declared before m_Swap, so the device is built before the swap refers to it and destroyed
    // after the swap has ended.
    NullGfxDevice m_Device;
    ScopedGfxDeviceTestSwap m_Swap{m_Device};
    GUIDisplayState* m_State = nullptr;
    bool m_OwnsTextRendering = false;
    TextRendering::Font* m_Font = nullptr;
    GUIStyle m_Style;
    // Objects to destroy in TearDown, from the back to the front; push fonts at the back and
    // insert textures at the front.
    std::vector<Object*> m_Objects;
};
} // namespace

TEST_F(GUIStyleTest, TheLookOfAStateNeedsABackgroundAndAnEnabledGUI)
{
    const int32_t texture = MakeTexture(2, 2).GetInstanceID();
    struct Case
    {
        const char* name;
        // Read from the rows below, 0 is normal, 1 hover, 2 active and 3 focused, and 4 to 7 are
        // the same four while on.
        std::vector<int> withBackground; // state indices 0 to 7
        bool hover, active, on, focus, disabled;
        int expected;
    };
    // A row's flags ask for a look, and the backgrounds decide whether it can be had. With hover
    // set but no background at 1 the result stays 0, and with focus set but only 1 filled it is 1.
    // Active outranks focus, which outranks hover, and a disabled GUI drops to the normal look of
    // its on or off half.
    const Case cases[] = {
        {"plain", {}, false, false, false, false, false, 0},
        {"hover without a background", {}, true, false, false, false, false, 0},
        {"hover", {1}, true, false, false, false, false, 1},
        {"hover, disabled", {1}, true, false, false, false, true, 0},
        {"active needs hover", {2}, false, true, false, false, false, 0},
        {"active", {1, 2}, true, true, false, false, false, 2},
        {"focused", {1, 3}, true, false, false, true, false, 3},
        {"focus falls back to hover", {1}, false, false, false, true, false, 1},
        {"active over focus", {2, 3}, true, true, false, true, false, 2},
        {"on", {4}, false, false, true, false, false, 4},
        {"on without its own normal", {}, false, false, true, false, false, 0},
        {"on hover", {4, 5}, true, false, true, false, false, 5},
        {"on, disabled", {4, 5}, true, false, true, false, true, 4},
        {"on active", {6}, true, true, true, false, false, 6},
        {"on focused", {7}, false, false, true, true, false, 7},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A fresh style for each row keeps one row's backgrounds out of the next.
        GUIStyle style;
        for (int index : c.withBackground)
            style.GetState(index).background.instanceID = texture;
        m_State->enabled = c.disabled ? 0 : 1;
        // Compares addresses, since the states without a background could be equal in value and
        // hide a wrong choice.
        EXPECT_EQ(&style.GetState(c.expected), &style.GetStyleState(*m_State, c.hover, c.active, c.on, c.focus));
    }
    m_State->enabled = 1;
}

TEST_F(GUIStyleTest, AButtonClicksForAReleaseInsideThePressThatStartedOnIt)
{
    // One list serves all the passes, so the button gets the same identifier from event to event;
    // the check of hot against id further down relies on this.
    ControlIdList list;
    // Covers x from 10 to 50 and y from 10 to 30.
    const Rectf button(10.0f, 10.0f, 40.0f, 20.0f);
    const GUIStyleTestContent content(u"OK");
    // A reference into the shared state, so each check reads the value the last pass left.
    int32_t& hot = m_State->shared->hotControl;
    const auto event = [&](int32_t type, Vector2f mouse, bool& clicked)
    {
        InputEvent input(kGUIStyleTestDisplay);
        input.type = type;
        input.mousePosition = mouse;
        input.character = type == kGUIEventKeyDown ? 32 : 0;
        // Written on each pass, so a click from an earlier event cannot linger in the flag.
        Pass(input, list, [&] { clicked = DoButton(*m_State, button, content, m_Style); });
        return input.type;
    };
    bool clicked = false;
    // Press inside, release outside: no click, both used.
    EXPECT_EQ(kGUIEventUsed, event(kGUIEventMouseDown, Vector2f(20.0f, 15.0f), clicked));
    // Fatal on purpose: 0 means no control is hot, and the later checks against id would mean
    // nothing.
    ASSERT_NE(0, hot);
    const int32_t id = hot;
    // The drag is used although the mouse is far outside, because the press made this button hot.
    EXPECT_EQ(kGUIEventUsed, event(kGUIEventMouseDrag, Vector2f(200.0f, 15.0f), clicked));
    EXPECT_EQ(kGUIEventUsed, event(kGUIEventMouseUp, Vector2f(200.0f, 15.0f), clicked));
    EXPECT_FALSE(clicked);
    EXPECT_EQ(0, hot);
    // A cancelled press must not report a change either.
    EXPECT_EQ(0, m_State->changed);
    // A press elsewhere takes nothing.
    EXPECT_EQ(kGUIEventMouseDown, event(kGUIEventMouseDown, Vector2f(5.0f, 5.0f), clicked));
    // The event also keeps its type, which leaves it for other controls.
    EXPECT_EQ(0, hot);
    // Press inside, release inside (the left and top edges are inside): a click, and changed.
    EXPECT_EQ(kGUIEventUsed, event(kGUIEventMouseDown, Vector2f(10.0f, 10.0f), clicked));
    EXPECT_EQ(id, hot);
    // Cleared between press and release, so the 1 below can only come from the release.
    m_State->changed = 0;
    EXPECT_EQ(kGUIEventUsed, event(kGUIEventMouseUp, Vector2f(49.0f, 29.0f), clicked));
    EXPECT_TRUE(clicked);
    EXPECT_EQ(1, m_State->changed);
    // Space clicks only with the keyboard focus.
    EXPECT_EQ(kGUIEventKeyDown, event(kGUIEventKeyDown, Vector2f(), clicked));
    EXPECT_FALSE(clicked);
    // Giving the button the keyboard focus is the only difference from the pass before, so the
    // click must come from it.
    m_State->keyboardControl = id;
    EXPECT_EQ(kGUIEventUsed, event(kGUIEventKeyDown, Vector2f(), clicked));
    EXPECT_TRUE(clicked);
    m_State->keyboardControl = 0;
}

TEST_F(GUIStyleTest, TheFontFallsBackFromTheStyleToTheDefaultToTheBuiltInOne)
{
    EXPECT_EQ(m_Font, GetGUIStyleFont(m_Style));
    TextRendering::Font* fallback = TextRendering::MakeFixedMetricsFont(kMemTest);
    m_Objects.push_back(fallback);
    GUIStyle unstyled;
    // From here on a style without a font finds the default, while m_Style must still prefer its
    // own.
    SetDefaultGUIFont(fallback);
    EXPECT_EQ(fallback, GetGUIStyleFont(unstyled));
    EXPECT_EQ(m_Font, GetGUIStyleFont(m_Style));

    // Without the built-in resources there is no font at all, and every attempt says so.
    SetDefaultGUIFont(nullptr);
    // The exchange returns the previous manager, which must be put back at the end or later tests
    // would run without built-in resources.
    BuiltinResourceManager* previous = ExchangeBuiltinResourceManager(nullptr);
    LogCapture log;
    EXPECT_EQ(nullptr, GetGUIStyleFont(unstyled));
    EXPECT_EQ(0.0f, unstyled.GetLineHeight());
    // One message comes from the direct lookup and one from GetLineHeight, which looks the font up
    // again.
    EXPECT_EQ(2u, log.CountOf("Couldn't load default font or font material!"));
    ExchangeBuiltinResourceManager(previous);
}

TEST_F(GUIStyleTest, TheLineHeightScalesTheFontsSpacingToTheStylesSize)
{
    struct Case
    {
        int32_t styleSize, fontSize;
        float spacing, expected;
    };
    // The third row scales 10 * 23 / 20 = 11.5. A zero size on either side leaves the spacing at
    // 23.
    const Case cases[] = {
        {600, 20, 23.0f, 575.0f}, // the size is capped at 500
        {0, 20, 23.0f, 23.0f},
        {10, 20, 23.0f, 11.5f},
        {10, 0, 23.0f, 23.0f},
    };
    for (const Case& c : cases)
    {
        m_Font->m_FontSize = c.fontSize;
        m_Font->m_LineSpacing = c.spacing;
        m_Style.m_FontSize = c.styleSize;
        // Exact comparison works because these results have exact float representations.
        EXPECT_EQ(c.expected, m_Style.GetLineHeight()) << c.styleSize << " on " << c.fontSize;
    }
}

TEST_F(GUIStyleTest, ImageAndTextShareTheContentRectangleByTheImagePosition)
{
    struct Case
    {
        const char* name;
        int32_t position, alignment;
        Vector2f image, text;
        Rectf expectedImage, expectedText;
        Vector2f total;
    };
    const Rectf c(0.0f, 0.0f, 48.0f, 40.0f);
    // Rows hold position, alignment, image size, text size, the two expected rectangles and the
    // total. On the left, the text is centred on the image, (16 - 10) / 2 = 3, and the total of 32
    // + 16 = 48 leaves out the one pixel gap. Above, the image scales by 48 / 64 to 48 x 24, the
    // text sits at x (48 - 16) / 2 = 16 and y 24, and the total is 24 + 10 = 34 high. Alignment 8
    // puts a 20 x 10 image at (48 - 20, 40 - 10) = (28, 30).
    const Case cases[] = {
        // Scaled by min(40 / 32, (48 - 16) / 64) = 0.5, the text one pixel after it.
        {"left", 0, 0, {64, 32}, {16, 10}, {0, 0, 32, 16}, {33, 3, 16, 10}, {48, 16}},
        {"left, middle centre", 0, 4, {64, 32}, {16, 10}, {0, 12, 32, 16}, {33, 15, 16, 10}, {48, 16}},
        {"left, no image", 0, 0, {0, 0}, {16, 10}, {}, {0, 0, 16, 10}, {16, 10}},
        {"above", 1, 0, {64, 32}, {16, 10}, {0, 0, 48, 24}, {16, 24, 16, 10}, {48, 34}},
        {"image only, never scaled up", 2, 8, {20, 10}, {16, 10}, {28, 30, 20, 10}, {}, {20, 10}},
        {"image only", 2, 0, {96, 40}, {16, 10}, {0, 0, 48, 20}, {}, {48, 20}},
        {"text only", 3, 2, {64, 32}, {16, 10}, {}, {32, 0, 16, 10}, {16, 10}},
        {"unknown", 7, 0, {64, 32}, {16, 10}, {}, {}, {0, 0}},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.name);
        GUIStyle style;
        style.m_ImagePosition = k.position;
        style.m_Alignment = k.alignment;
        // The image and text sizes are passed in directly, so this test needs neither textures nor
        // a generator.
        const GUIStyleContentLayout layout = style.LayOutContent(c, k.image, k.text);
        EXPECT_EQ(k.expectedImage, layout.image);
        EXPECT_EQ(k.expectedText, layout.text);
        EXPECT_EQ(k.total, layout.total);
    }
}

TEST_F(GUIStyleTest, SizesAreTheTextGeneratorsPlusThePadding)
{
    // Left 3 and right 5 add 8 to a width, top 2 and bottom 4 add 6 to a height.
    m_Style.m_Padding = GUIRectOffset{3, 5, 2, 4};
    for (const std::u16string& text :
         {std::u16string(u"A"), std::u16string(u"Hello"), std::u16string(u"two\nlines"), std::u16string(u"<b>AV</b>"),
          std::u16string(u"tab\there"), std::u16string(u"  spaced  ")})
    {
        // Copying unit by unit into a narrow string works because the texts are plain ASCII.
        SCOPED_TRACE(std::string(text.begin(), text.end()));
        const Vector2f expected = GeneratorSize(text);
        // Stops the test if the reference itself failed or came out empty, which would make the
        // comparisons below worthless.
        ASSERT_GT(expected.x, 0.0f);
        EXPECT_EQ(Vector2f(expected.x + 8.0f, expected.y + 6.0f), m_Style.CalcSize(GUIStyleTestContent(text)));
        // The style does not wrap, so the width of 1000 has no influence on the height.
        EXPECT_EQ(expected.y + 6.0f, m_Style.CalcHeight(GUIStyleTestContent(text), 1000.0f));
        float minWidth = 0.0f, maxWidth = 0.0f;
        m_Style.CalcMinMaxWidth(GUIStyleTestContent(text), minWidth, maxWidth);
        // Without wrapping, text has one width, so minimum and maximum agree.
        EXPECT_EQ(expected.x + 8.0f, minWidth);
        EXPECT_EQ(expected.x + 8.0f, maxWidth);
    }
    // An empty content is one line high.
    EXPECT_EQ(Vector2f(8.0f, 15.0f + 6.0f), m_Style.CalcSize(GUIStyleTestContent(u"")));
    // Fixed sizes answer for themselves.
    m_Style.m_FixedWidth = 70.0f;
    // The fixed 70 is the whole width with no padding added, while the height is still measured
    // and padded.
    EXPECT_EQ(Vector2f(70.0f, GeneratorSize(u"Hello").y + 6.0f), m_Style.CalcSize(GUIStyleTestContent(u"Hello")));
    m_Style.m_FixedHeight = 9.0f;
    EXPECT_EQ(Vector2f(70.0f, 9.0f), m_Style.CalcSize(GUIStyleTestContent(u"Hello")));
}

TEST_F(GUIStyleTest, WrappedTextIsTallerWhenNarrowAndNeverAsksForMoreThan32Pixels)
{
    m_Style.m_WordWrap = true;
    m_Style.m_Padding = GUIRectOffset{1, 1, 0, 0};
    const std::u16string text = u"a rather long caption of several words";
    float minWidth = 0.0f, maxWidth = 0.0f;
    m_Style.CalcMinMaxWidth(GUIStyleTestContent(text), minWidth, maxWidth);
    // The cap of 32 applies to the text alone, and the padding of 1 + 1 comes on top.
    EXPECT_EQ(32.0f + 2.0f, minWidth);
    // The maximum is the width of the text on unbroken lines, although the style wraps.
    EXPECT_EQ(GeneratorSize(text).x + 2.0f, maxWidth);
    // A short text keeps its own width as its minimum.
    m_Style.CalcMinMaxWidth(GUIStyleTestContent(u"ab"), minWidth, maxWidth);
    // Two characters are narrower than 32, so the cap does not apply.
    EXPECT_EQ(GeneratorSize(u"ab").x + 2.0f, minWidth);
    // The height at a width wraps at the content rectangle's width.
    EXPECT_EQ(GeneratorSize(text, 60.0f).y, m_Style.CalcHeight(GUIStyleTestContent(text), 62.0f));
    // Comparing with a wide layout proves that 62 really caused line breaks; the equality above
    // would also hold if neither side wrapped.
    EXPECT_GT(m_Style.CalcHeight(GUIStyleTestContent(text), 62.0f),
              m_Style.CalcHeight(GUIStyleTestContent(text), 1000.0f));
}

TEST_F(GUIStyleTest, ImagesScaleDownToTheConstraintsKeepingTheirAspect)
{
    const int32_t wide = MakeTexture(100, 50).GetInstanceID();
    // The contents here have no text, so the image has the constraints to itself. With only a
    // width of 50 given, the height follows as 50 * 50 / 100 = 25. With 60 x 20, the ratios are
    // 0.6 and 0.4, so the height binds and the width is 100 * 20 / 50 = 40.
    m_Style.m_ImagePosition = kGUIImageAbove;
    EXPECT_EQ(Vector2f(50.0f, 25.0f),
              m_Style.CalcSizeWithConstraints(GUIStyleTestContent(u"", wide), Vector2f(50.0f, 0.0f)));
    EXPECT_EQ(Vector2f(100.0f, 50.0f), m_Style.CalcSize(GUIStyleTestContent(u"", wide)));
    // Too tall as well: the tighter constraint wins.
    EXPECT_EQ(Vector2f(40.0f, 20.0f),
              m_Style.CalcSizeWithConstraints(GUIStyleTestContent(u"", wide), Vector2f(60.0f, 20.0f)));
    // Here only the height is limited, and the width becomes 100 * 40 / 50 = 80.
    m_Style.m_ImagePosition = kGUIImageLeft;
    EXPECT_EQ(Vector2f(80.0f, 40.0f),
              m_Style.CalcSizeWithConstraints(GUIStyleTestContent(u"", wide), Vector2f(0.0f, 40.0f)));
    // An image on its own keeps its full size even under limits of 10 x 10.
    m_Style.m_ImagePosition = kGUIImageOnly;
    EXPECT_EQ(Vector2f(100.0f, 50.0f),
              m_Style.CalcSizeWithConstraints(GUIStyleTestContent(u"", wide), Vector2f(10.0f, 10.0f)));
    float minWidth = 0.0f, maxWidth = 0.0f;
    // The text is given to show that it does not count: both widths are the image's 100.
    m_Style.CalcMinMaxWidth(GUIStyleTestContent(u"ab", wide), minWidth, maxWidth);
    EXPECT_EQ(100.0f, minWidth);
    EXPECT_EQ(100.0f, maxWidth);
}

TEST_F(GUIStyleTest, CursorPositionsAndIndicesAgreeAndCountWhatFits)
{
    const Rectf rect(10.0f, 20.0f, 200.0f, 30.0f);
    // Left 2 and top 1; the rectangle's other two sides stay unpadded.
    m_Style.m_Padding = GUIRectOffset{2, 0, 1, 0};
    m_Style.m_ContentOffset = Vector2f(3.0f, 0.0f);
    const GUIStyleTestContent content(u"ABCD");
    // Index 2 is the position in front of the third character.
    const Vector2f third = m_Style.GetCursorPixelPosition(rect, content, 2);
    // Two advances of 6 into the content rectangle, moved by the content offset.
    EXPECT_EQ(10.0f + 2.0f + 12.0f + 3.0f, third.x);
    // One pixel right of the cursor is still within the same character, so the lookup must give
    // the index back.
    EXPECT_EQ(2, m_Style.GetCursorStringIndex(rect, content, third + Vector2f(1.0f, 1.0f)));
    m_Style.clipOffset = Vector2f(-4.0f, 0.0f);
    EXPECT_EQ(third.x - 4.0f, m_Style.GetCursorPixelPosition(rect, content, 2).x);
    // The cursor has moved 4 to the left, so -3 is again one pixel to its right. The index stays 2
    // only if the lookup removes the clip offset as well.
    EXPECT_EQ(2, m_Style.GetCursorStringIndex(rect, content, third + Vector2f(-3.0f, 1.0f)));

    UTF16String text(nullptr, kMemTest);
    text.Assign(u"ABCDEFGH", 8);
    // The left padding of 2 is taken off first, and the remaining 18 holds three advances of 6.
    EXPECT_EQ(3, m_Style.GetNumCharactersThatFit(text, 2.0f + 18.0f));
}

TEST_F(GUIStyleTest, ExtremeOffsetsAndWidthsMeasureWithoutWrappingAround)
{
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    // Left and right are the largest int, top and bottom the smallest, so each pair would overflow
    // if added as int.
    m_Style.m_Padding = GUIRectOffset{kMax, kMax, kMin, kMin};
    // As int sums the paddings would wrap to -2 and 0; as floats they keep their size.
    const Rectf inner = m_Style.GetContentRect(Rectf(0.0f, 0.0f, 100.0f, 100.0f));
    // The width is about 100 - 2 * 2147483647, near -4.29e9, and the height grows by about as
    // much.
    EXPECT_LT(inner.width, -4.0e9f);
    EXPECT_GT(inner.height, 4.0e9f);
    const Vector2f size = m_Style.CalcSize(GUIStyleTestContent(u"AB"));
    // The size adds what the content rectangle subtracts, so the signs are the other way round.
    EXPECT_GT(size.x, 4.0e9f);
    EXPECT_LT(size.y, -4.0e9f);
    UTF16String text(nullptr, kMemTest);
    text.Assign(u"ABCD", 4);
    // Not-a-number, both infinities and a width far beyond int range must each reach the count as
    // a valid int; only a non-negative answer is asked for.
    for (const float width : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                              -std::numeric_limits<float>::infinity(), 3.0e38f})
        EXPECT_GE(m_Style.GetNumCharactersThatFit(text, width), 0) << width;
    // The huge padding is removed so that the next checks depend on the width alone.
    m_Style.m_Padding = GUIRectOffset{};
    m_Style.m_WordWrap = true;
    // Here the width goes through the wrap width into the layout, and the height must still come
    // out as a number.
    for (const float width : {std::numeric_limits<float>::quiet_NaN(), -1.0e30f})
        EXPECT_FALSE(std::isnan(m_Style.CalcHeight(GUIStyleTestContent(u"A B C"), width))) << width;
}
