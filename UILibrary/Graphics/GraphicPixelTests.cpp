// What the library's graphics put on screen: a 64 x 64 overlay canvas drawn by the engine on OpenGL ES
// (Mesa headless), its pixels read back and compared with values computed here. Images flat and sliced,
// a stencil mask with its graphic shown and hidden, nested rect masks, a canvas group's alpha, a radial fill,
// raw images, a shadow, and a canvas renderer fed a quad by hand. The tests skip without an OpenGL ES context.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "ScriptingAPI/Graphics/Texture2D.h"
#include "ScriptingAPI/Math/UIVertex.h"
#include "ScriptingAPI/UI/Canvas.h"
#include "ScriptingAPI/UI/CanvasGroup.h"
#include "ScriptingAPI/UI/CanvasRenderer.h"
#include "UILibrary/Effects/Shadow.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/RawImage.h"
#include "UILibrary/Masking/Mask.h"
#include "UILibrary/Masking/RectMask2D.h"
#include "UILibrary/UILibraryPixelTestSupport.h"

namespace graphicpixeltests
{
using VantoEngine::GameObject;
using VantoEngine::UI::Image;
using VantoEngine::UI::ImageType;
using VantoEngine::UI::Mask;
using VantoEngine::UI::RectMask2D;

using GraphicRGB = uilibrarytests::PixelRGB;
constexpr GraphicRGB kGraphicBackground = uilibrarytests::kUIPixelBackground;

// Two clearly different colours, so that a test with a mask and a child can tell which of them
// reached a pixel.
constexpr GraphicRGB kGraphicFlatA{200, 100, 50};
constexpr GraphicRGB kGraphicFlatB{30, 180, 90};

// Gives each texel its own colour: red steps with x and green with y, so a wrong column or row
// shows up as a mismatch. For a 4 x 4 texture the largest values are 190, 180 and 180, which fit a
// byte; texel (2, 1) is (140, 100, 180).
GraphicRGB GraphicCornerTexel(int x, int y)
{
    return {40 + 50 * x, 60 + 40 * y, 90 + 30 * (x ^ y)};
}

class GraphicPixelTest : public uilibrarytests::UIPixelTest
{
protected:
    GraphicPixelTest() : UIPixelTest("GraphicPixelTests.dll", 64, 64) {}
};

// The image starts at (8, 8) and is 32 x 16, so it covers x 8 to 39 and y 8 to 23, with y counted
// upwards. Checking the pixels on both sides of each edge with a tolerance of 0 catches a shift or
// a growth of a single pixel.
TEST_F(GraphicPixelTest, AFlatImageFillsExactlyItsRectangle)
{
    // Comes first in each test, before any object is made, because without an OpenGL ES context
    // the test ends here as skipped.
    VANTO_START_UI_PIXEL_DEVICE();
    MakeImage("Flat", m_Canvas->get_gameObject(), 8, 8, 32, 16, Flat(kGraphicFlatA));
    Draw();
    ExpectPixel(8, 8, kGraphicFlatA, 0, "first pixel inside");
    ExpectPixel(39, 23, kGraphicFlatA, 0, "last pixel inside");
    ExpectPixel(7, 8, kGraphicBackground, 0, "left of it");
    ExpectPixel(40, 8, kGraphicBackground, 0, "right of it");
    ExpectPixel(8, 24, kGraphicBackground, 0, "above it");
    ExpectPixel(8, 7, kGraphicBackground, 0, "below it");
}

// The image covers 16 to 47 on both axes. The border keeps one pixel at each side, which leaves 30
// pixels (17 to 46) for the two inner texels: 17 to 31 show texel 1 and 32 to 46 show texel 2. So
// 20 lands in the first half and 43 in the second. The exact match also needs unblended texels,
// since filtering would mix neighbours.
TEST_F(GraphicPixelTest, ASlicedSpriteKeepsItsCornerTexelsAndStretchesItsCentre)
{
    VANTO_START_UI_PIXEL_DEVICE();
    // 4 x 4 texels with a 1-texel border at one pixel per unit, sliced over 32 x 32 pixels.
    Image* image =
        MakeImage("Sliced", m_Canvas->get_gameObject(), 16, 16, 32, 32, MakeSprite(4, &GraphicCornerTexel, 1.0f));
    image->set_type(ImageType::Sliced);
    Draw();
    ExpectPixel(16, 16, GraphicCornerTexel(0, 0), 0, "bottom-left corner texel");
    ExpectPixel(47, 16, GraphicCornerTexel(3, 0), 0, "bottom-right corner texel");
    ExpectPixel(47, 47, GraphicCornerTexel(3, 3), 0, "top-right corner texel");
    ExpectPixel(16, 47, GraphicCornerTexel(0, 3), 0, "top-left corner texel");
    ExpectPixel(20, 20, GraphicCornerTexel(1, 1), 0, "the centre's first half shows inner texel 1");
    ExpectPixel(43, 43, GraphicCornerTexel(2, 2), 0, "the centre's second half shows inner texel 2");
    ExpectPixel(20, 16, GraphicCornerTexel(1, 0), 0, "the bottom edge stretches along x only");
}

// Positions are canvas pixels even for a nested object. The mask covers 16 to 47 on both axes, the
// child x 8 to 55 and y 24 to 39. Row 30 therefore crosses the child on both sides of the mask: x
// 10 and x 50 are in the child but outside the mask. Pixel (20, 20) is in the mask but below the
// child.
TEST_F(GraphicPixelTest, AMaskedChildDrawsOnlyInsideTheMaskShownOrHidden)
{
    VANTO_START_UI_PIXEL_DEVICE();
    Image* maskImage = MakeImage("Mask", m_Canvas->get_gameObject(), 16, 16, 32, 32, Flat(kGraphicFlatA));
    Mask* mask = AddBehaviour<Mask>(maskImage->get_gameObject());
    MakeImage("Child", maskImage->get_gameObject(), 8, 24, 48, 16, Flat(kGraphicFlatB));
    Draw();
    ExpectPixel(20, 30, kGraphicFlatB, 0, "the child inside the mask");
    ExpectPixel(10, 30, kGraphicBackground, 0, "the child outside the mask is cut");
    ExpectPixel(50, 30, kGraphicBackground, 0, "the child outside the mask is cut");
    ExpectPixel(20, 20, kGraphicFlatA, 0, "the mask's graphic where no child is");

    // Hiding the graphic must change only what the mask itself shows: the child stays cut to the
    // same rectangle, while (20, 20) turns from the mask's colour to the background.
    mask->set_showMaskGraphic(false);
    Draw();
    ExpectPixel(20, 30, kGraphicFlatB, 0, "still cut to the mask");
    ExpectPixel(10, 30, kGraphicBackground, 0, "still cut outside");
    ExpectPixel(20, 20, kGraphicBackground, 0, "the hidden mask graphic is unseen");
}

// The outer mask covers 8 to 39 and the inner one 24 to 55, so they share 24 to 39 on both axes.
// The child fills the whole 64 x 64 canvas, so its visible edges can come only from the masks.
TEST_F(GraphicPixelTest, NestedRectMasksCutToTheirIntersection)
{
    VANTO_START_UI_PIXEL_DEVICE();
    GameObject* outer = Place("Outer", m_Canvas->get_gameObject(), 8, 8, 32, 32);
    AddBehaviour<RectMask2D>(outer);
    GameObject* inner = Place("Inner", outer, 24, 24, 32, 32);
    AddBehaviour<RectMask2D>(inner);
    MakeImage("Child", inner, 0, 0, 64, 64, Flat(kGraphicFlatB));
    Draw();
    Draw(); // the clip reaches the renderer on the frame after its first mesh
    ExpectPixel(24, 24, kGraphicFlatB, 0, "first pixel of the intersection");
    ExpectPixel(39, 39, kGraphicFlatB, 0, "last pixel of the intersection");
    ExpectPixel(23, 30, kGraphicBackground, 0, "in the inner mask only");
    ExpectPixel(40, 30, kGraphicBackground, 0, "in the inner mask only");
    ExpectPixel(10, 10, kGraphicBackground, 0, "in the outer mask only");
}

TEST_F(GraphicPixelTest, AGroupAtHalfAlphaBlendsWithinOne)
{
    VANTO_START_UI_PIXEL_DEVICE();
    Image* image = MakeImage("Faded", m_Canvas->get_gameObject(), 8, 8, 32, 32, Flat(kGraphicFlatA));
    auto* group = image->get_gameObject()->AddComponent<VantoEngine::CanvasGroup>();
    group->set_alpha(0.5f);
    Draw();
    // Computes the blend per channel, source and destination at one half each: a source of 200
    // over a destination d gives 100 + d / 2, rounded. Half of 255 is 127.5, which has no exact
    // 8-bit step, hence the tolerance of 1 in the check.
    const auto mix = [](int s, int d) { return int(std::lround(s * 0.5f + d * 0.5f)); };
    const GraphicRGB expected{mix(kGraphicFlatA.r, kGraphicBackground.r), mix(kGraphicFlatA.g, kGraphicBackground.g),
                              mix(kGraphicFlatA.b, kGraphicBackground.b)};
    ExpectPixel(20, 20, expected, 1, "half of the image over the background");
    ExpectPixel(4, 4, kGraphicBackground, 0, "outside");
}
// A canvas renderer a script feeds by hand: one quad of four vertices through SetVertices, in a vertex colour
// over a white texture, with the default canvas material.
TEST_F(GraphicPixelTest, ACanvasRendererFedAQuadThroughSetVerticesDrawsExactlyThatQuad)
{
    VANTO_START_UI_PIXEL_DEVICE();
    GameObject* holder = Place("Fed", m_Canvas->get_gameObject(), 12, 20, 24, 8);
    auto* renderer = holder->AddComponent<VantoEngine::CanvasRenderer>();
    ASSERT_NE(nullptr, renderer);
    VantoEngine::Sprite* white = Flat(GraphicRGB{255, 255, 255});
    // No graphic component sits on this object to push a material and texture, so the test sets
    // them itself.
    renderer->SetMaterial(VantoEngine::Canvas::GetDefaultCanvasMaterial(), white->get_texture());
    // Corners in the object's own space (its pivot is its lower left), clockwise from the lower left.
    const float corners[4][2] = {{0.0f, 0.0f}, {0.0f, 8.0f}, {24.0f, 8.0f}, {24.0f, 0.0f}};
    auto* quad = scriptrt::NewArray<VantoEngine::UIVertex>(4);
    for (size_t i = 0; i < 4; ++i)
    {
        VantoEngine::UIVertex& vertex = (*quad)[i];
        // Starts from the engine's default vertex so that the fields not assigned below hold
        // defined values.
        vertex = VantoEngine::UIVertex::simpleVert();
        vertex.position = {corners[i][0], corners[i][1], 0.0f};
        vertex.color = {uint8_t(kGraphicFlatB.r), uint8_t(kGraphicFlatB.g), uint8_t(kGraphicFlatB.b), 255};
        // Dividing by the quad's size maps its corners to 0 and 1, so (24, 8) becomes (1, 1) and
        // the quad spans the whole texture.
        vertex.uv0 = {corners[i][0] / 24.0f, corners[i][1] / 8.0f};
    }
    renderer->SetVertices(quad, 4);
    Draw();
    // The object's lower left is at (12, 20), so the local corner (24, 8) falls at (36, 28). Those
    // are the first column and row outside, and (35, 27) is the last pixel drawn.
    ExpectPixel(12, 20, kGraphicFlatB, 0, "first pixel inside");
    ExpectPixel(35, 27, kGraphicFlatB, 0, "last pixel inside");
    ExpectPixel(24, 24, kGraphicFlatB, 0, "centre");
    ExpectPixel(11, 24, kGraphicBackground, 0, "left of it");
    ExpectPixel(36, 24, kGraphicBackground, 0, "right of it");
    ExpectPixel(24, 19, kGraphicBackground, 0, "below it");
    ExpectPixel(24, 28, kGraphicBackground, 0, "above it");
}

// The image covers 16 to 47, so its vertical centre line lies between pixels 31 and 32. Half of a
// full turn, with the fill's origin and direction left as they are, keeps x 16 to 31. The rows
// tested are the bottom, one near the middle and the top, so a tilted cut would fail at one end.
TEST_F(GraphicPixelTest, AHalfRadialFillShowsItsLeftHalfOnly)
{
    VANTO_START_UI_PIXEL_DEVICE();
    Image* image = MakeImage("Dial", m_Canvas->get_gameObject(), 16, 16, 32, 32, Flat(kGraphicFlatA));
    image->set_type(ImageType::Filled);
    image->set_fillMethod(VantoEngine::UI::FillMethod::Radial360);
    image->set_fillAmount(0.5f);
    Draw();
    for (const int y : {16, 30, 47})
    {
        ExpectPixel(16, y, kGraphicFlatA, 0, "left edge, drawn");
        ExpectPixel(31, y, kGraphicFlatA, 0, "left of the centre, drawn");
        ExpectPixel(32, y, kGraphicBackground, 0, "right of the centre, cut away");
        ExpectPixel(47, y, kGraphicBackground, 0, "right edge, cut away");
    }
}

TEST_F(GraphicPixelTest, ARawImageShowsItsUvRectangleOrWhiteWithoutATexture)
{
    VANTO_START_UI_PIXEL_DEVICE();
    // The graphics' white texture is the program's; here it is this device's, for this test only.
    VantoEngine::Texture2D* const programWhite = VantoEngine::UI::Graphic::s_WhiteTexture;
    // The static is shared by the graphics of the whole program, so the old pointer is kept above
    // and put back at the end of the test.
    VantoEngine::UI::Graphic::s_WhiteTexture =
        static_cast<VantoEngine::Texture2D*>(GetOrCreateScriptingWrapper(m_Builtins->GetWhiteTexture()));
    GameObject* shown = Place("Shown", m_Canvas->get_gameObject(), 8, 8, 16, 16);
    auto* raw = AddBehaviour<VantoEngine::UI::RawImage>(shown);
    raw->set_texture(MakeTexture(4, &GraphicCornerTexel));
    raw->set_uvRect(VantoEngine::Rect::New(0.5f, 0.25f, 0.25f, 0.25f)); // texel (2, 1) alone
    GameObject* plain = Place("Plain", m_Canvas->get_gameObject(), 40, 40, 16, 16);
    auto* white = AddBehaviour<VantoEngine::UI::RawImage>(plain);
    white->set_color(VantoEngine::Color{0.2f, 0.6f, 1.0f, 1.0f});
    Draw();
    // First, middle and last pixel along the diagonal of the 16 x 16 image; the same colour at all
    // three shows that no neighbouring texel enters.
    for (const int at : {8, 15, 23})
        ExpectPixel(at, at, GraphicCornerTexel(2, 1), 0, "the one texel the uv rectangle shows");
    ExpectPixel(24, 24, kGraphicBackground, 0, "beside the raw image");
    // White times the graphic's colour leaves that colour: 0.2 * 255 = 51, 0.6 * 255 = 153 and 1.0
    // * 255 = 255.
    ExpectPixel(47, 47, GraphicRGB{51, 153, 255}, 1, "the white texture in the graphic's colour");

    // Without a texture of its own, a material's main texture comes before the white one.
    auto* material = VantoEngine::Material::New(VantoEngine::UI::Graphic::get_defaultUIMaterial());
    m_Made.push_back(material);
    VantoEngine::Texture2D* onMaterial = MakeTexture(2, &GraphicCornerTexel);
    material->set_mainTexture(onMaterial);
    white->set_material(material);
    // Asks the graphic directly and compares pointers, so this step needs no further draw.
    EXPECT_EQ(onMaterial, white->get_mainTexture());
    // Reached even when the comparison above fails, because EXPECT_EQ lets the test go on.
    VantoEngine::UI::Graphic::s_WhiteTexture = programWhite;
}

// The image covers x 16 to 31 and y 24 to 39. An offset of (8, -8) moves the shadow right and
// down, to x 24 to 39 and y 16 to 31. Pixel (39, 16) is thus its lower right corner, and (18, 20)
// lies below the image but left of the shadow. The effect colour is opaque black, so the shadow's
// pixels can be matched exactly.
TEST_F(GraphicPixelTest, AShadowIsDrawnUnderTheImageAtItsOffset)
{
    VANTO_START_UI_PIXEL_DEVICE();
    Image* image = MakeImage("Shadowed", m_Canvas->get_gameObject(), 16, 24, 16, 16, Flat(kGraphicFlatA));
    auto* shadow = AddBehaviour<VantoEngine::UI::Shadow>(image->get_gameObject());
    shadow->set_effectColor(VantoEngine::Color{0.0f, 0.0f, 0.0f, 1.0f});
    shadow->set_effectDistance(VantoEngine::Vector2{8.0f, -8.0f});
    Draw();
    ExpectPixel(20, 30, kGraphicFlatA, 0, "the image over its shadow");
    ExpectPixel(35, 20, GraphicRGB{0, 0, 0}, 0, "the shadow beyond the image's right and bottom edges");
    ExpectPixel(39, 16, GraphicRGB{0, 0, 0}, 0, "the shadow's far corner");
    ExpectPixel(40, 20, kGraphicBackground, 0, "past the shadow");
    ExpectPixel(18, 20, kGraphicBackground, 0, "left of the shadow, below the image");
}
} // namespace graphicpixeltests
