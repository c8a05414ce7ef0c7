// A recoloured flag template drawn by the engine on OpenGL ES (Mesa headless) on a 64 x 64 overlay canvas,
// texel for pixel: a block of each template colour class (blue, green, red, and a black outline that is
// none of them) shows exactly the palette colour its selector chose, the outline the first selector's.
// The test skips without an OpenGL ES context.

#include <gtest/gtest.h>

#include "Game/Model/Nations/FlagTemplateMask.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Graphics/Texture2D.h"
#include "UILibrary/Graphics/RawImage.h"
#include "UILibrary/UIAssembly.h"
#include "UILibrary/UILibraryPixelTestSupport.h"

namespace flagrecolourpixeltests
{
using uilibrarytests::OpaquePixel;

class FlagRecolourPixelTest : public uilibrarytests::UIPixelTest
{
protected:
    FlagRecolourPixelTest() : UIPixelTest("Game.dll", 64, 64, VantoEngine::UI::kUIAssembly) {}
};

TEST_F(FlagRecolourPixelTest, EachTemplateColourClassShowsItsChosenColourAndTheOutlineTheFirst)
{
    VANTO_START_UI_PIXEL_DEVICE();
    constexpr int32_t kWidth = Game::NationDefinition::kFlagWidth;
    constexpr int32_t kHeight = Game::NationDefinition::kFlagHeight;
    // Four 16-texel blocks from texel 32 on (the canvas shows texels 32 to 95): blue, green, red, black;
    // every key colour a little off, within the tolerance.
    const VantoEngine::Color blocks[4] = {
        {0.05f, 0.0f, 0.95f, 1.0f}, {0.0f, 0.9f, 0.1f, 1.0f}, {1.0f, 0.1f, 0.0f, 1.0f}, {0.0f, 0.0f, 0.0f, 1.0f}};
    VantoEngine::Texture2D* image = VantoEngine::Texture2D::New(kWidth, kHeight);
    for (int32_t x = 0; x < kWidth; ++x)
        for (int32_t y = 0; y < kHeight; ++y)
            image->SetPixel(x, y, blocks[((x / 16) + 2) % 4]);
    image->Apply();
    // Palette colours of whole 8-bit steps.
    const Game::FlagTemplateMask::Colours colours = {
        VantoEngine::Color(200.0f / 255.0f, 40.0f / 255.0f, 60.0f / 255.0f, 1.0f),
        VantoEngine::Color(20.0f / 255.0f, 180.0f / 255.0f, 90.0f / 255.0f, 1.0f),
        VantoEngine::Color(240.0f / 255.0f, 220.0f / 255.0f, 30.0f / 255.0f, 1.0f)};
    Game::FlagTemplateMask mask;
    mask.Read(image, kWidth, kHeight, 0.3f);
    VantoEngine::Texture2D* flag = VantoEngine::Texture2D::New(kWidth, kHeight);
    mask.Paint(*flag, colours);

    VantoEngine::GameObject* shown = Place("Flag", m_Canvas->get_gameObject(), -32.0f, 0.0f, kWidth, kHeight);
    auto* raw = shown->AddComponent<VantoEngine::UI::RawImage>();
    raw->set_texture(flag);
    Draw();

    const char* names[4] = {"the blue block", "the green block", "the red block", "the black outline"};
    const VantoEngine::Color expected[4] = {colours[0], colours[1], colours[2], colours[0]};
    for (int block = 0; block < 4; ++block)
        ExpectPixel(block * 16 + 8, 32, OpaquePixel(expected[block]), 0, names[block]);
}
} // namespace flagrecolourpixeltests
