// What a UI text puts on screen: a 64 x 64 overlay canvas drawn by the engine on OpenGL ES (Mesa headless),
// its pixels read back and compared with the glyph texture's coverage of each pixel centre, blended in the
// text's colour over the background; every pixel centre outside the glyph quads is the background exactly.
// The test skips without an OpenGL ES context.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "Runtime/Core/Image/ImageReference.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/TextRendering/FontEngine.h"
#include "Runtime/TextRendering/TextPixelTestSupport.h"
#include "ScriptingAPI/Text/Font.h"
#include "UILibrary/Graphics/Text.h"
#include "UILibrary/UILibraryPixelTestSupport.h"

namespace textpixeltests
{
using VantoEngine::UI::Text;

constexpr float kTextPixelLeft = 8.0f;
constexpr float kTextPixelBottom = 20.0f;

class TextPixelTest : public uilibrarytests::UIPixelTest
{
protected:
    TextPixelTest() : UIPixelTest("TextPixelTests.dll", 64, 64) {}
    void TearDown() override
    {
        if (m_Pixels.Valid())
        {
            // The texts leave the font before it goes, the font's material before its shader.
            DestroyGameObjects();
            for (::Object* object : m_FontObjects)
                DestroyAndFreeObject(object);
        }
        UIPixelTest::TearDown();
    }

    std::vector<::Object*> m_FontObjects;
};

TEST_F(TextPixelTest, TextShowsEachGlyphsCoverageInsideItsQuadAndTheBackgroundElsewhere)
{
    VANTO_START_UI_PIXEL_DEVICE();
    TextRendering::InitializeFontEngine();
    GetGraphicsCaps().usesCPUFontTextureUpdates = true; // the glyph texture keeps its bytes for the check
    TextRendering::PixelTestFont pixelFont = TextRendering::MakePixelTestFont(m_UIShader);
    m_FontObjects = pixelFont.objects;

    VantoEngine::GameObject* object =
        Place("Label", m_Canvas->get_gameObject(), kTextPixelLeft, kTextPixelBottom, 48, 24);
    auto* text = AddBehaviour<Text>(object);
    text->set_font(static_cast<VantoEngine::Font*>(GetOrCreateScriptingWrapper(pixelFont.font)));
    text->set_fontSize(16);
    text->set_color(VantoEngine::Color{1.0f, 1.0f, 1.0f, 1.0f});
    text->set_text(scriptrt::StringNew("Hi"));
    ASSERT_EQ(pixelFont.texture, text->get_mainTexture()->GetNativePtr()) << "drawn with the glyph texture";
    Draw();

    // The text was the frame's only graphic: its quads are in the worker mesh, in the text's own space,
    // whose origin is the rectangle's bottom-left corner.
    const auto& mesh = *static_cast<::Mesh*>(VantoEngine::UI::Graphic::get_workerMesh()->GetNativePtr());
    const std::vector<TextRendering::DrawnTextGlyph> glyphs = TextRendering::DrawnTextGlyphs(
        mesh, [](Vector3f v) { return Vector2f(kTextPixelLeft + v.x, kTextPixelBottom + v.y); });
    ASSERT_EQ(2u, glyphs.size());
    ImageReference coverage;
    ASSERT_TRUE(pixelFont.texture->GetImage() != nullptr &&
                pixelFont.texture->GetImage()->GetImageReference(coverage, 0, 0));
    const uilibrarytests::PixelRGB bg = uilibrarytests::kUIPixelBackground;
    const uint32_t background = 0xFF000000u | uint32_t(bg.b) << 16 | uint32_t(bg.g) << 8 | uint32_t(bg.r);
    const TextRendering::TextPixelCheck check = TextRendering::CheckTextPixels(
        64, 64, glyphs, coverage, ColorRGBA32(255, 255, 255, 255), background, [](int, int) { return true; },
        [&](int x, int y) { return m_Pixels.Gles().ReadPixel(x, y); });
    EXPECT_EQ(0, check.mismatches);
    EXPECT_GT(check.inked, 30) << "both glyphs landed on the target and carry ink";

    // Outside every quad: the background to the bit.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
        {
            const float cx = float(x) + 0.5f;
            const float cy = float(y) + 0.5f;
            bool inside = false;
            for (const TextRendering::DrawnTextGlyph& g : glyphs)
                inside = inside || (cx >= g.x0 && cx <= g.x1 && cy >= g.y0 && cy <= g.y1);
            if (!inside)
                ExpectPixel(x, y, bg, 0, "outside the glyphs");
        }
}
} // namespace textpixeltests
