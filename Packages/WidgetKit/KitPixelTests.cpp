// A kit texture widget and a kit label on a 64 x 64 overlay canvas drawn by the engine on OpenGL ES
// (Mesa headless): the texture widget shows the texture it was given over its rectangle, and the
// label's glyphs are covered as their coverage says with the background around them. Pixel centres
// against the colours; the test skips without an OpenGL ES context.

#include <gtest/gtest.h>

#include <vector>

#include "Packages/WidgetKit/KitAssembly.h"
#include "Packages/WidgetKit/KitLabel.h"
#include "Packages/WidgetKit/KitTexture.h"
#include "Runtime/Core/Image/ImageReference.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/TextRendering/FontEngine.h"
#include "Runtime/TextRendering/TextPixelTestSupport.h"
#include "ScriptingAPI/Text/Font.h"
#include "UILibrary/Graphics/RawImage.h"
#include "UILibrary/Graphics/Text.h"
#include "UILibrary/UIAssembly.h"
#include "UILibrary/UILibraryPixelTestSupport.h"

namespace kitpixeltests
{
using uilibrarytests::PixelRGB;

constexpr PixelRGB kPicture{40, 200, 60};
constexpr float kTextLeft = 4.0f;
constexpr float kTextBottom = 40.0f;
constexpr int kTextRegionBottom = 36;

class KitPixelTest : public uilibrarytests::UIPixelTest
{
protected:
    KitPixelTest() : UIPixelTest(WidgetKit::kKitAssembly, 64, 64, VantoEngine::UI::kUIAssembly) {}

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

TEST_F(KitPixelTest, ATextureWidgetAndALabelDrawOnAnOverlayCanvas)
{
    VANTO_START_UI_PIXEL_DEVICE();
    TextRendering::InitializeFontEngine();
    GetGraphicsCaps().usesCPUFontTextureUpdates = true; // the glyph texture keeps its bytes for the check
    TextRendering::PixelTestFont pixelFont = TextRendering::MakePixelTestFont(m_UIShader);
    m_FontObjects = pixelFont.objects;

    VantoEngine::GameObject* picture = Place("Picture", m_Canvas->get_gameObject(), 8, 4, 24, 24);
    AddBehaviour<VantoEngine::UI::RawImage>(picture);
    auto* texture = AddBehaviour<WidgetKit::KitTexture>(picture);
    texture->set_mainTexture(MakeTexture(4, [](int, int) { return kPicture; }));

    VantoEngine::GameObject* holder = Place("Label", m_Canvas->get_gameObject(), kTextLeft, kTextBottom, 56, 20);
    auto* text = AddBehaviour<VantoEngine::UI::Text>(holder);
    text->set_font(static_cast<VantoEngine::Font*>(GetOrCreateScriptingWrapper(pixelFont.font)));
    text->set_fontSize(16);
    text->set_color(VantoEngine::Color{1.0f, 1.0f, 1.0f, 1.0f});
    auto* label = AddBehaviour<WidgetKit::KitLabel>(holder);
    label->set_text(scriptrt::StringNew("Hi"));
    Draw();

    ExpectPixel(20, 16, kPicture, 2, "the texture widget's texture");
    ExpectPixel(4, 16, uilibrarytests::kUIPixelBackground, 2, "left of the texture widget");
    ExpectPixel(40, 16, uilibrarytests::kUIPixelBackground, 2, "right of the texture widget");

    text->UpdateGeometry();
    const auto& mesh = *static_cast<::Mesh*>(VantoEngine::UI::Graphic::get_workerMesh()->GetNativePtr());
    const std::vector<TextRendering::DrawnTextGlyph> glyphs = TextRendering::DrawnTextGlyphs(
        mesh, [](Vector3f v) { return Vector2f(kTextLeft + v.x, kTextBottom - kTextRegionBottom + v.y); });
    ASSERT_EQ(2u, glyphs.size());
    ImageReference coverage;
    ASSERT_TRUE(pixelFont.texture->GetImage() != nullptr &&
                pixelFont.texture->GetImage()->GetImageReference(coverage, 0, 0));
    const PixelRGB back = uilibrarytests::kUIPixelBackground;
    const uint32_t under = 0xFF000000u | uint32_t(back.b) << 16 | uint32_t(back.g) << 8 | uint32_t(back.r);
    const TextRendering::TextPixelCheck check = TextRendering::CheckTextPixels(
        64, 64 - kTextRegionBottom, glyphs, coverage, ColorRGBA32(255, 255, 255, 255), under,
        [](int, int) { return true; },
        [&](int x, int y) { return m_Pixels.Gles().ReadPixel(x, y + kTextRegionBottom); });
    EXPECT_EQ(0, check.mismatches) << "the glyphs over the background, the background around them";
    EXPECT_GT(check.inked, 30) << "both glyphs carry ink";
}
} // namespace kitpixeltests
