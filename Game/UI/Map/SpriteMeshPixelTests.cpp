// The map's sprite meshes drawn by an orthographic camera (one unit a pixel) through their mesh renderers with
// the sprite-mesh shader on OpenGL ES (Mesa headless): a filled quad shows its sprite times its tint and, cut
// to half its fill, squeezes the whole sprite into the shorter quad; a label backplate behind it frames the
// quad's bounds with its margin, the border texels in its corner columns and the sprite's middle in its
// centre. Nearest sampling, pixel centres away from edges. The tests skip without an OpenGL ES context.

#include <gtest/gtest.h>

#include <vector>

#include "Game/UI/Map/FilledSpriteQuad.h"
#include "Game/UI/Map/LabelBackplate.h"
#include "Game/UI/Map/SlicedSpritePanel.h"
#include "Game/UI/Map/SpriteMeshPixelTestSupport.h"

namespace spritemeshpixeltests
{
using uilibrarytests::PixelRGB;
using VantoEngine::Vector3;

using spritemeshpixeltestsupport::kSize;
constexpr PixelRGB kLeftTexel{200, 40, 40};
constexpr PixelRGB kRightTexel{40, 200, 40};
constexpr PixelRGB kBorderTexel{230, 230, 60};
constexpr PixelRGB kMiddleTexel{30, 90, 220};

class SpriteMeshPixelTest : public spritemeshpixeltestsupport::SpriteMeshPixelFixture
{
protected:
    // A 32 x 32 quad centred on the frame, showing a 2 x 2 sprite: left column kLeftTexel, right kRightTexel.
    Game::FilledSpriteQuad* CentredQuad()
    {
        VantoEngine::GameObject* holder = MeshObject("Quad", {kSize * 0.5f, kSize * 0.5f, 0.0f}, {32.0f, 32.0f, 1.0f});
        auto* quad = holder->AddComponent<Game::FilledSpriteQuad>();
        quad->meshFilter = holder->GetComponent<VantoEngine::MeshFilter>();
        quad->renderer = holder->GetComponent<VantoEngine::Renderer>();
        quad->SetSprite(MakeSprite(2, [](int x, int) { return x == 0 ? kLeftTexel : kRightTexel; }), false);
        return quad;
    }

    static PixelRGB Tinted(PixelRGB texel, VantoEngine::Color tint)
    {
        auto scale = [](int channel, float by) { return static_cast<int>(static_cast<float>(channel) * by + 0.5f); };
        return {scale(texel.r, tint.r), scale(texel.g, tint.g), scale(texel.b, tint.b)};
    }
};

TEST_F(SpriteMeshPixelTest, AFilledQuadShowsItsSpriteTimesItsTintAndSqueezesItIntoItsFill)
{
    VANTO_START_CANVAS_PIXEL_DEVICE(m_Pixels, StartScene());
    Game::FilledSpriteQuad* quad = CentredQuad();
    const VantoEngine::Color tint{1.0f, 0.5f, 1.0f, 1.0f};
    quad->SetTint(tint);

    Render({quad->renderer});
    ExpectPixel(20, 32, Tinted(kLeftTexel, tint), 2, "full fill: the sprite's left column");
    ExpectPixel(44, 32, Tinted(kRightTexel, tint), 2, "full fill: the sprite's right column");
    ExpectPixel(32, 20, Tinted(kRightTexel, tint), 2, "full fill: right of the centre line");
    ExpectPixel(10, 32, uilibrarytests::kUIPixelBackground, 2, "left of the quad");
    ExpectPixel(54, 32, uilibrarytests::kUIPixelBackground, 2, "right of the quad");
    ExpectPixel(32, 52, uilibrarytests::kUIPixelBackground, 2, "above the quad");

    quad->SetFill(0.5f); // x 16..32: the whole sprite in half the width, the left edge where it was
    Render({quad->renderer});
    ExpectPixel(18, 32, Tinted(kLeftTexel, tint), 2, "half fill: the left column in the first quarter");
    ExpectPixel(29, 32, Tinted(kRightTexel, tint), 2, "half fill: the right column in the second quarter");
    ExpectPixel(40, 32, uilibrarytests::kUIPixelBackground, 2, "half fill: the cut-off half shows the background");
}

TEST_F(SpriteMeshPixelTest, ALabelBackplateFramesItsSourceWithTheBorderAndShowsTheSpritesMiddleInItsCentre)
{
    VANTO_START_CANVAS_PIXEL_DEVICE(m_Pixels, StartScene());
    Game::FilledSpriteQuad* quad = CentredQuad(); // bounds 32 x 32 around the frame's centre

    // An 8 x 8 sprite whose two outer rings of texels are its border; corners of 4 units each side.
    VantoEngine::GameObject* plateObject = MeshObject("Plate", {0.0f, 0.0f, 0.0f});
    auto* panel = plateObject->AddComponent<Game::SlicedSpritePanel>();
    panel->sprite = MakeSprite(
        8, [](int x, int y) { return x < 2 || x > 5 || y < 2 || y > 5 ? kBorderTexel : kMiddleTexel; }, 2.0f);
    panel->meshFilter = plateObject->GetComponent<VantoEngine::MeshFilter>();
    panel->renderer = plateObject->GetComponent<VantoEngine::Renderer>();
    panel->leftSize = panel->rightSize = panel->topSize = panel->bottomSize = 4.0f;
    VantoEngine::GameObject* labelObject = MakeRectObject("Backplate");
    auto* plate = labelObject->AddComponent<Game::LabelBackplate>();
    plate->sourceRenderer = quad->renderer;
    plate->panel = panel;
    plate->margin = {8.0f, 8.0f, 0.0f};
    plate->depthOffset = 1.0f; // behind the quad, seen from the camera
    plate->Update();

    // The plate spans 12..52 both ways: the quad over its middle, its corner columns and rows around it.
    Render({quad->renderer, panel->renderer});
    ExpectPixel(20, 32, kLeftTexel, 2, "the quad in front of the plate");
    ExpectPixel(44, 32, kRightTexel, 2, "the quad in front of the plate");
    ExpectPixel(14, 32, kBorderTexel, 2, "the plate's left column");
    ExpectPixel(50, 32, kBorderTexel, 2, "the plate's right column");
    ExpectPixel(32, 50, kBorderTexel, 2, "the plate's top row");
    ExpectPixel(32, 13, kBorderTexel, 2, "the plate's bottom row");
    ExpectPixel(9, 32, uilibrarytests::kUIPixelBackground, 2, "beyond the margin");
    ExpectPixel(32, 56, uilibrarytests::kUIPixelBackground, 2, "beyond the margin");

    Render({panel->renderer});
    ExpectPixel(32, 32, kMiddleTexel, 2, "the plate's centre shows the sprite's middle");
    ExpectPixel(18, 46, kMiddleTexel, 2, "the middle stretches to the corners' inner edges");
}
} // namespace spritemeshpixeltests
