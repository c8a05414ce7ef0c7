// Clipped GUI drawing on OpenGL ES: quads and text drawn through the clip materials inside a clip of the
// clip stack show only within its visible rectangle, pixel for pixel up to its edges.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Camera/GUITextureDrawing.h"
#include "Runtime/Core/Image/ImageReference.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/ShaderPropertySheet.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/SharedTextureData.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/IMGUI/GUIClipDrawing.h"
#include "Runtime/IMGUI/GUIClipStack.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/IMGUIPixelTestSupport.h"
#include "Runtime/Input/InputEvent.h"
#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/TextRendering/Font.h"
#include "Runtime/TextRendering/FontEngine.h"
#include "Runtime/TextRendering/TextMeshGenerator.h"
#include "Runtime/TextRendering/TextPixelTestSupport.h"

namespace
{
// Larger than the 100-unit clips pushed below, so there are pixels outside them to check.
constexpr int kGUIClipPixelSize = 128;

using imguitests::GUIPixel;
using imguitests::GUIPixelChannel;

// A 128 x 128 OpenGL ES target and screen, the three GUI clip shaders found by name.
class GUIClipDrawingPixelTest : public ::testing::Test, protected imguitests::GUIPixelTestBase
{
protected:
    GUIClipDrawingPixelTest() : GUIPixelTestBase(kGUIClipPixelSize) {}
    void SetUp() override { SetUpPixels(); }
    void TearDown() override { TearDownPixels(); }

    // A repaint pass with the clip (x, y, 100, 100) pushed: its visible rectangle is (0, 0, 100, 100).
    void BeginClippedRepaint(float x, float y)
    {
        // The clip stack sends its matrices to the device only for a repaint event. With another
        // type the draws would run under whatever projection was set before.
        m_Event.type = kGUIEventRepaint;
        m_Clips.Begin(m_Event);
        Vector2f scroll;
        // This leaves two clips on the stack, the base and this one, so a caller owes one Pop and
        // then End. The scroll starts at zero and stays there, because the clip does not begin
        // left of or above its parent.
        m_Clips.Push(m_Event, Rectf(x, y, 100.0f, 100.0f), scroll, Vector2f(), false);
    }

    // The pixel (x, y) counted down from the target's top, as GUI coordinates run.
    uint32_t GUIPixelAt(int x, int y) { return m_Device->ReadPixel(x, kGUIClipPixelSize - 1 - y); }

    // The same event goes through Begin, Push, Pop and End, as the stack writes the mouse position
    // and delta back into it.
    InputEvent m_Event{0};
    GUIClipStack m_Clips;
};

} // namespace

// Runs the clip and blit materials through one scene. The clip at (14, 14) covers pixels 14 to 113
// on both axes of the 128-pixel target, and pixels on either side of each edge are compared, so an
// error of a single pixel shows.
TEST_F(GUIClipDrawingPixelTest, QuadsShowOnlyInsideTheVisibleRectangleUpToItsEdges)
{
    m_Device = std::make_unique<GLESTestDevice>(3, kGUIClipPixelSize, kGUIClipPixelSize);
    VANTO_REQUIRE_GLES_DEVICE(*m_Device);
    ASSERT_TRUE(StartDevice());
    const uint32_t background = GUIPixel(10, 20, 30);
    const struct
    {
        // The texture is filled with `texel`, and `shown` is what a pixel inside the clip must
        // then read. They differ only for the blit, whose texel has alpha 0 and must still appear.
        const char* name;
        Material* material;
        uint32_t texel;
        uint32_t shown;
    } cases[] = {
        {"clip", GetGUIClipMaterial(), GUIPixel(200, 100, 50), GUIPixel(200, 100, 50)},
        // The blit draws the texture's colour without its alpha.
        {"blit", GetGUIBlitMaterial(), GUIPixel(40, 180, 90, 0), GUIPixel(40, 180, 90)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Texture2D& texture = SolidTexture(c.texel);
        ClearTarget(background);
        BeginClippedRepaint(14.0f, 14.0f);
        // Checks the clip itself first, so that a wrong visible rectangle is not mistaken for a
        // drawing error.
        ASSERT_EQ(0.0f, m_Clips.GetVisibleRect().x);
        ASSERT_EQ(100.0f, m_Clips.GetVisibleRect().width);
        // Far larger than the clip, in the clip's local coordinates.
        DrawGUITextureWithBorders(Rectf(-20.0f, -20.0f, 140.0f, 140.0f), &texture, 0, 0, 0, 0,
                                  ColorRGBA32(255, 255, 255, 255), c.material, -1);
        // Pop returns to the base clip and End removes it. End reports an error if more than the
        // base is left.
        m_Clips.Pop(m_Event);
        m_Clips.End(m_Event);

        int mismatches = 0;
        // Both loops stop at ten mismatches, which keeps a wholly wrong image from flooding the
        // log.
        for (int y = 0; y < kGUIClipPixelSize && mismatches < 10; ++y)
            for (int x = 0; x < kGUIClipPixelSize && mismatches < 10; ++x)
            {
                // The quad starts at 14 - 20 = -6 and ends at 134, so it covers the whole target.
                // Only the clip can keep the background visible outside this half-open range.
                const bool inside = x >= 14 && x < 114 && y >= 14 && y < 114;
                const uint32_t expected = inside ? c.shown : background;
                // Forcing alpha to 255 limits the comparison to the colour channels, whatever
                // blending left in the target's alpha.
                const uint32_t actual = GUIPixelAt(x, y) | 0xFF000000u;
                if (actual != expected)
                {
                    ++mismatches;
                    ADD_FAILURE() << "pixel " << x << "," << y << ": expected " << std::hex << expected << " got "
                                  << actual;
                }
            }
    }
}

// The quad lies wholly within the clip, so this test is about colour and blending and leaves the
// clip's edges to the others.
TEST_F(GUIClipDrawingPixelTest, AClippedQuadTakesTheGUIColourAndTheClipMaterialTheGivenTexture)
{
    m_Device = std::make_unique<GLESTestDevice>(3, kGUIClipPixelSize, kGUIClipPixelSize);
    VANTO_REQUIRE_GLES_DEVICE(*m_Device);
    ASSERT_TRUE(StartDevice());
    Texture2D& texture = SolidTexture(GUIPixel(200, 200, 200));
    const uint32_t background = GUIPixel(0, 0, 0);
    ClearTarget(background);
    BeginClippedRepaint(0.0f, 0.0f);
    // Half red, half alpha: 200 × 0.5 blended at one half over black.
    DrawGUITextureClipped(Rectf(10.0f, 10.0f, 20.0f, 20.0f), &texture, ColorRGBAf(0.5f, 1.0f, 0.0f, 0.5f), 0, 0, 0, 0);
    m_Clips.Pop(m_Event);
    m_Clips.End(m_Event);
    // The pixel is the middle of the quad, which spans 10 to 30. Green is 200 x 1.0 and blends at
    // one half to 100, and blue is multiplied by 0. The tolerance of 1 absorbs rounding, as 0.5
    // has no exact byte value (127.5).
    const uint32_t inside = GUIPixelAt(20, 20);
    EXPECT_NEAR(50, GUIPixelChannel(inside, 0), 1);
    EXPECT_NEAR(100, GUIPixelChannel(inside, 1), 1);
    EXPECT_EQ(0, GUIPixelChannel(inside, 2));
    // Pixel 5 is inside the clip but left of the quad, so it must stay background.
    EXPECT_EQ(background, GUIPixelAt(5, 20) | 0xFF000000u);
}

// Compares drawn text with the font texture's own coverage. The expected place of each glyph is
// worked out from the mesh and the clip's corner, independently of the matrices that the drawing
// went through.
TEST_F(GUIClipDrawingPixelTest, ClippedTextShowsItsCoverageTimesItsColourOnlyInsideTheClip)
{
    m_Device = std::make_unique<GLESTestDevice>(3, kGUIClipPixelSize, kGUIClipPixelSize);
    VANTO_REQUIRE_GLES_DEVICE(*m_Device);
    ASSERT_TRUE(StartDevice());
    const TextRendering::PixelTestFont pixelFont = MakePixelFont();
    TextRendering::Font* font = pixelFont.font;
    Texture2D* glyphs = pixelFont.texture;

    TextRendering::TextMeshSettings settings;
    settings.anchor = 4;                                      // middle centre
    settings.alignment = TextRendering::kTextAlignFromAnchor; // as GUI styles lay text out
    // Whole-pixel placement lets glyph texels fall on target pixels one to one, which the exact
    // comparison further down needs.
    settings.pixelRounding = true;
    settings.color = ColorRGBA32(250, 200, 40, 255);
    const std::u16string text = u"HiHi";
    // The colour is part of the settings because it ends up in the mesh's vertices, and
    // DrawGUIText takes no colour of its own.
    const TextRendering::TextMeshGenerator* entry =
        TextRendering::TextMeshGenerator::Get(text.data(), int32_t(text.size()), &font->GetImpl(), settings);
    ASSERT_NE(nullptr, entry);
    ASSERT_NE(nullptr, entry->GetMesh());
    const Rectf rect(0.0f, 0.0f, 100.0f, 40.0f);
    const Vector2f origin = TextRendering::GetGUITextOrigin(*entry, rect);
    // For the middle centre anchor, x is the middle of the rectangle and y is the top of the
    // centred text, rounded to a whole pixel. A text 15 high would give (40 - 15) x 0.5 + 0.5 =
    // 13.
    EXPECT_EQ(Vector2f(50.0f, std::floor((40.0f - entry->GetExtents().height) * 0.5f + 0.5f)), origin);

    const uint32_t background = GUIPixel(20, 30, 90);
    ClearTarget(background);
    // The clip ends at x 68, within the text centred at x 64.
    BeginClippedRepaint(14.0f, 20.0f);
    Vector2f scroll;
    // Nested in the first clip, this one keeps its corner at (14, 20) and narrows it to 54, which
    // puts the right edge at 14 + 54 = 68.
    m_Clips.Push(m_Event, Rectf(0.0f, 0.0f, 54.0f, 100.0f), scroll, Vector2f(), false);
    DrawGUIText(font, rect, *entry);
    // Two clips were pushed above the base, hence two Pops before End.
    m_Clips.Pop(m_Event);
    m_Clips.Pop(m_Event);
    m_Clips.End(m_Event);

    // The mesh is relative to the text's origin, the origin to the clip and the clip to the
    // target, so adding the clip's corner gives target pixels.
    const Vector2f placed = Vector2f(14.0f, 20.0f) + origin;
    const std::vector<TextRendering::DrawnTextGlyph> quads = TextRendering::DrawnTextGlyphs(
        *entry->GetMesh(), [&](Vector3f v) { return Vector2f(v.x + placed.x, v.y + placed.y); });
    ImageReference coverage;
    ASSERT_TRUE(glyphs->GetImage() != nullptr && glyphs->GetImage()->GetImageReference(coverage, 0, 0));
    // The first function tells which pixels the clip leaves visible, the second reads what was
    // drawn. Ink expected outside the visible part counts as hidden and must show the background.
    const TextRendering::TextPixelCheck check = TextRendering::CheckTextPixels(
        kGUIClipPixelSize, kGUIClipPixelSize, quads, coverage, settings.color, background,
        [](int x, int y) { return x >= 14 && x < 68 && y >= 20 && y < 120; },
        [&](int x, int y) { return GUIPixelAt(x, y); });
    EXPECT_EQ(0, check.mismatches);
    // Zero mismatches would also come from text that lies entirely on one side of the edge. These
    // two counts prove that the clip really cuts through the ink.
    EXPECT_GT(check.inked, 20) << "the clip shows ink";
    EXPECT_GT(check.hidden, 20) << "the clip hides ink";
}

// Follows the resources from nothing to made, kept and made again, and pins the texture's format,
// sampling and texels that the clip matrix depends on.
TEST_F(GUIClipDrawingPixelTest, TheFirstMaterialRequestMakesTheClipTextureAndSetsItGlobally)
{
    m_Device = std::make_unique<GLESTestDevice>(3, kGUIClipPixelSize, kGUIClipPixelSize);
    VANTO_REQUIRE_GLES_DEVICE(*m_Device);
    ASSERT_TRUE(StartDevice());
    const auto clipTextures = []
    {
        // Counts by name among the loaded textures, because the test's font and other textures may
        // be present too.
        dynamic_array<Object*> textures(kMemTempAlloc);
        Object::FindObjectsOfType(&TypeOf::Texture2D, textures, false);
        return std::count_if(textures.begin(), textures.end(),
                             [](Object* texture) { return std::string(texture->GetName()) == "VantoGUIClip"; });
    };
    // The identifiers are static and outlast a single test, so this holds only if whatever earlier
    // tests made has been released.
    ASSERT_EQ(0, clipTextures());

    Material* blit = GetGUIBlitMaterial();
    ASSERT_NE(nullptr, blit);
    EXPECT_EQ(1, clipTextures());
    // A second request must return the kept material instead of making another.
    EXPECT_EQ(blit, GetGUIBlitMaterial());
    EXPECT_EQ(Material::kInternalHideFlags, blit->GetHideFlags());
    EXPECT_STREQ("Hidden/Internal-GUITextureBlit", blit->GetShader()->GetName());

    // The texture already exists through the blit material, so this call returns it and the count
    // stays at one.
    Texture2D* texture = EnsureGUIClipTexture();
    EXPECT_EQ(1, clipTextures());
    const int global = gShaderPassContext->properties.FindTexture(FastPropertyName("_GUIClipTexture"));
    ASSERT_GE(global, 0);
    EXPECT_EQ(int32_t(texture->GetTextureID()), gShaderPassContext->properties.GetTextureValueAt(global).textureID);
    EXPECT_EQ(kTexFormatAlpha8, texture->GetTextureFormat());
    EXPECT_EQ(0, texture->GetFilterMode());
    EXPECT_EQ(1, texture->GetWrapMode());
    EXPECT_EQ(Material::kInternalHideFlags, texture->GetHideFlags());
    ASSERT_EQ(kGUIClipTextureSize, texture->GetDataWidth());
    const uint8_t* texels = texture->GetImage()->GetBytes();
    for (int y = 0; y < kGUIClipTextureSize; ++y)
        for (int x = 0; x < kGUIClipTextureSize; ++x)
        {
            const bool frame = x == 0 || y == 0 || x == kGUIClipTextureSize - 1 || y == kGUIClipTextureSize - 1;
            // Texels are stored row by row, one byte each: x 3, y 2 is at 2 x 16 + 3 = 35.
            EXPECT_EQ(frame ? 0 : 255, texels[y * kGUIClipTextureSize + x]) << x << "," << y;
        }
    // A destroyed material is made again.
    Material* clip = GetGUIClipMaterial();
    // The kept identifier no longer resolves after this. Only non-null is checked, as the new
    // material may land at the old address.
    DestroyAndFreeObject(clip);
    EXPECT_NE(nullptr, GetGUIClipMaterial());
}

// An extent of zero takes the branch in GUIClipStack::Apply that sets a projection drawing
// nothing. Width and height are tried separately, since either alone must be enough.
TEST_F(GUIClipDrawingPixelTest, AClipOfNoWidthOrHeightDrawsNothing)
{
    m_Device = std::make_unique<GLESTestDevice>(3, kGUIClipPixelSize, kGUIClipPixelSize);
    VANTO_REQUIRE_GLES_DEVICE(*m_Device);
    ASSERT_TRUE(StartDevice());
    Texture2D& texture = SolidTexture(GUIPixel(255, 255, 255));
    const uint32_t background = GUIPixel(10, 20, 30);
    for (const Rectf empty : {Rectf(30.0f, 30.0f, 0.0f, 50.0f), Rectf(30.0f, 30.0f, 50.0f, 0.0f)})
    {
        SCOPED_TRACE(empty.width);
        ClearTarget(background);
        BeginClippedRepaint(0.0f, 0.0f);
        Vector2f scroll;
        m_Clips.Push(m_Event, empty, scroll, Vector2f(), false);
        // If the clip were ignored, the quad would fill the target from pixel 30 - 10 = 20
        // onwards.
        DrawGUITextureClipped(Rectf(-10.0f, -10.0f, 200.0f, 200.0f), &texture, ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f), 0, 0,
                              0, 0);
        m_Clips.Pop(m_Event);
        m_Clips.Pop(m_Event);
        m_Clips.End(m_Event);
        // A step of 7 samples 19 x 19 pixels from 0 to 126, enough to meet a quad that large.
        for (int y = 0; y < kGUIClipPixelSize; y += 7)
            for (int x = 0; x < kGUIClipPixelSize; x += 7)
                ASSERT_EQ(background, GUIPixelAt(x, y) | 0xFF000000u) << x << "," << y;
    }
}
