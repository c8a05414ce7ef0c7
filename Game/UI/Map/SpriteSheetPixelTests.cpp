// A sprite sheet drawn by an orthographic camera (one unit a pixel) on a quad with the sprite-mesh shader on
// OpenGL ES (Mesa headless): a 4 x 4 sheet of one texel a tile, started, shows its frame 4 (the top row's
// first tile) over the whole quad, and its next frame the tile beside it. Nearest sampling, pixel centres
// away from edges. The tests skip without an OpenGL ES context.

#include <gtest/gtest.h>

#include "Game/UI/Map/FilledSpriteQuad.h"
#include "Game/UI/Map/SpriteMeshPixelTestSupport.h"
#include "Game/UI/Map/SpriteSheetAnimation.h"

namespace spritesheetpixeltests
{
using uilibrarytests::PixelRGB;
using VantoEngine::Vector3;

using spritemeshpixeltestsupport::kSize;

// Each texel its own colour: red by column, green by row.
PixelRGB SheetTexel(int x, int y)
{
    return {40 + 60 * x, 40 + 60 * y, 90};
}

class SpriteSheetPixelTest : public spritemeshpixeltestsupport::SpriteMeshPixelFixture
{
protected:
    // A 32 x 32 quad in the frame's middle over the whole 4 x 4 sheet, animated from its start.
    Game::SpriteSheetAnimation* SheetQuad()
    {
        VantoEngine::GameObject* holder = MeshObject("Sheet", {kSize * 0.5f, kSize * 0.5f, 0.0f}, {32.0f, 32.0f, 1.0f});
        auto* quad = holder->AddComponent<Game::FilledSpriteQuad>();
        quad->meshFilter = holder->GetComponent<VantoEngine::MeshFilter>();
        quad->renderer = holder->GetComponent<VantoEngine::Renderer>();
        quad->SetSprite(MakeSprite(4, SheetTexel), false);
        holder->SetActive(false);
        auto* sheet = holder->AddComponent<Game::SpriteSheetAnimation>();
        sheet->playOnStart = true;
        holder->SetActive(true);
        sheet->Start();
        return sheet;
    }
};

TEST_F(SpriteSheetPixelTest, FrameFourShowsTheTopRowsFirstTileOverTheQuad)
{
    VANTO_START_CANVAS_PIXEL_DEVICE(m_Pixels, StartScene());
    Game::SpriteSheetAnimation* sheet = SheetQuad();
    ASSERT_EQ(4, sheet->frame);
    Render({sheet->renderer});
    ExpectPixel(32, 32, SheetTexel(0, 3), 2, "the quad's centre: column 0 of the top row");
    ExpectPixel(20, 44, SheetTexel(0, 3), 2, "the whole quad shows the one tile");
    ExpectPixel(8, 32, uilibrarytests::kUIPixelBackground, 2, "beside the quad");

    sheet->StepFrame();
    Render({sheet->renderer});
    ExpectPixel(32, 32, SheetTexel(1, 3), 2, "frame 5: the next tile of the top row");
}
} // namespace spritesheetpixeltests
