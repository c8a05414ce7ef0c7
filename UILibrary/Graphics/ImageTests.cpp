// The image against the engine's sprites and canvases: its simple, sliced and tiled meshes (one table),
// the tile budget, pixels per unit, the setters of its fill fields and their normalising on load, and
// the layout sizes it reports.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScriptingAPI/Graphics/Sprite.h"
#include "ScriptingAPI/Graphics/Texture2D.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "Testing/LogCapture.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/VertexHelper.h"
#include "UILibrary/UILibraryTestSupport.h"

namespace imagetests
{
using VantoEngine::Rect;
using VantoEngine::RectTransform;
using VantoEngine::Sprite;
using VantoEngine::Vector2;
using VantoEngine::Vector4;
using VantoEngine::UI::FillMethod;
using VantoEngine::UI::Image;
using VantoEngine::UI::ImageType;
using VantoEngine::UI::VertexHelper;

// Gives each test a canvas and a vertex helper. Textures and sprites from MakeSprite are recorded
// and destroyed at the end; the game objects are not on that list.
class ImageTest : public uilibrarytests::UICanvasEngineTest
{
protected:
    ImageTest() : UICanvasEngineTest("ImageTests.dll") {}
    void SetUp() override
    {
        // The base goes first here and last in TearDown, so the canvas and the helper live within
        // its span.
        UICanvasEngineTest::SetUp();
        m_Canvas = MakeCanvas("Canvas");
        m_Helper = VertexHelper::New();
    }
    void TearDown() override
    {
        m_Helper->Dispose();
        // Destroys in order of creation, a texture before its sprite. One test has destroyed its
        // texture already, so the loop also meets an object that is gone.
        for (VantoEngine::Object* made : m_Made)
            VantoEngine::Object::DestroyImmediate(made);
        UICanvasEngineTest::TearDown();
    }

    // A sprite over a whole texture of the size, with the border (left, bottom, right, top) in pixels.
    Sprite* MakeSprite(int32_t width, int32_t height, Vector4 border = {}, float pixelsPerUnit = 100.0f)
    {
        VantoEngine::Texture2D* texture = VantoEngine::Texture2D::New(width, height);
        // Recorded at once, so that the texture is on the list whatever happens to the sprite.
        m_Made.push_back(texture);
        const Rect whole = Rect::New(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height));
        const Vector2 pivot{0.5f, 0.5f};
        Sprite* sprite = Sprite::INTERNAL_CALL_Create(texture, &whole, &pivot, pixelsPerUnit, 0,
                                                      VantoEngine::SpriteMeshType::FullRect, &border);
        m_Made.push_back(sprite);
        return sprite;
    }
    // An image of the size (pivot in the middle unless given) under the canvas.
    Image* MakeImage(Vector2 size, Vector2 pivot = {0.5f, 0.5f})
    {
        VantoEngine::GameObject* object = MakeRectObject("Image", m_Canvas->get_gameObject());
        auto* rect = static_cast<RectTransform*>(object->get_transform());
        rect->set_sizeDelta(size);
        // The pivot is the origin of the vertices: 200 units run from -100 to 100 about the
        // middle, and from 0 to 200 about the left edge.
        rect->set_pivot(pivot);
        return AddBehaviour<Image>(object);
    }
    // The x of every vertex the image draws, in order.
    std::vector<float> VertexXs(Image* image)
    {
        // Every call refills the same helper. The mesh builders clear it first, so one image's
        // vertices do not leak into the next one's list.
        image->OnPopulateMesh(m_Helper);
        std::vector<float> xs;
        for (int32_t i = 0; i < m_Helper->get_vertexCount(); ++i)
            xs.push_back((*m_Helper->m_Positions)[i].x);
        return xs;
    }

    VantoEngine::Canvas* m_Canvas = nullptr;
    VertexHelper* m_Helper = nullptr;
    // What TearDown has to destroy, in the order it was made.
    std::vector<VantoEngine::Object*> m_Made;
};

TEST_F(ImageTest, MeshesOfSimpleSlicedAndTiledImages)
{
    const Vector4 noBorder{};
    // Left and right borders of 160 pixels together, more than the 100 units they are put into.
    const Vector4 wide{80.0f, 0.0f, 80.0f, 0.0f};
    const Vector4 all{10.0f, 10.0f, 10.0f, 10.0f};
    const struct
    {
        const char* name;
        Vector4 border;
        ImageType type;
        bool fillCenter;
        bool preserveAspect;
        Vector2 size;
        Vector2 pivot;
        // Four per quad, so nine slices make 36 and eight make 32.
        int32_t vertices;
        std::vector<float> someXs; // the distinct left edges expected among the quads, when given
    } cases[] = {
        {"sliced without a border is one quad, aspect ignored",
         noBorder,
         ImageType::Sliced,
         true,
         true,
         {200, 100},
         {0.5f, 0.5f},
         4,
         {-100.0f, 100.0f}},
        {"sliced with the centre", all, ImageType::Sliced, true, false, {100, 100}, {0.5f, 0.5f}, 36, {}},
        {"sliced without the centre", all, ImageType::Sliced, false, false, {100, 100}, {0.5f, 0.5f}, 32, {}},
        {"borders 80 and 80 in 100 shrink to 50 and 50",
         wide,
         ImageType::Sliced,
         true,
         false,
         {100, 100},
         {0.5f, 0.5f},
         36,
         {-50.0f, 0.0f, 50.0f}},
        {"simple, aspect kept about a middle pivot",
         noBorder,
         ImageType::Simple,
         true,
         true,
         {200, 100},
         {0.5f, 0.5f},
         4,
         {-50.0f, 50.0f}},
        {"simple, aspect kept about a left pivot",
         noBorder,
         ImageType::Simple,
         true,
         true,
         {200, 100},
         {0.0f, 0.5f},
         4,
         {0.0f, 100.0f}},
        {"simple, stretched", noBorder, ImageType::Simple, true, false, {200, 100}, {0.5f, 0.5f}, 4, {-100.0f, 100.0f}},
        {"tiled unbordered on a repeating texture: one quad",
         noBorder,
         ImageType::Tiled,
         true,
         false,
         {200, 100},
         {0.5f, 0.5f},
         4,
         {-100.0f, 100.0f}},
        {"tiled unbordered without the centre: nothing",
         noBorder,
         ImageType::Tiled,
         false,
         false,
         {200, 100},
         {0.5f, 0.5f},
         0,
         {}},
    };
    // A square sprite in 200 by 100 keeps its aspect at 100 by 100: about a middle pivot that is
    // -50 to 50, about a left one 0 to 100. Each row gets its own image and sprite, so no setting
    // carries over.
    for (const auto& c : cases)
    {
        Image* image = MakeImage(c.size, c.pivot);
        image->set_sprite(MakeSprite(64, 64, c.border));
        image->set_type(c.type);
        image->set_fillCenter(c.fillCenter);
        image->set_preserveAspect(c.preserveAspect);
        const std::vector<float> xs = VertexXs(image);
        // An expectation rather than an assertion, so that a failing row is named and the
        // remaining rows still run.
        EXPECT_EQ(c.vertices, static_cast<int32_t>(xs.size())) << c.name;
        // Exact comparison works because the expected edges are whole numbers reached without
        // rounding.
        for (const float x : c.someXs)
            EXPECT_NE(xs.end(), std::find(xs.begin(), xs.end(), x)) << c.name << ": no vertex at x " << x;
    }
}

TEST_F(ImageTest, ASlicedImageMapsItsBorderUvsToTheFittedBorders)
{
    Image* image = MakeImage({100, 100});
    // The texture is 256 wide so that the border's uv, 80 / 256, differs from the share of the
    // rect it fills, which is one half.
    image->set_sprite(MakeSprite(256, 128, Vector4{80.0f, 0.0f, 80.0f, 0.0f}));
    image->set_type(ImageType::Sliced);
    image->OnPopulateMesh(m_Helper);
    // Asserted, because the lines below index into the vertices.
    ASSERT_EQ(36, m_Helper->get_vertexCount());
    // Column 0 (quads 0 to 2) runs from the left edge to the fitted border at x 0, uv 0 to 80/256.
    EXPECT_EQ(-50.0f, (*m_Helper->m_Positions)[0].x);
    // Vertex 2 of a quad is its upper right corner, so it carries the far x and the far u.
    EXPECT_EQ(0.0f, (*m_Helper->m_Positions)[2].x);
    EXPECT_FLOAT_EQ(0.3125f, (*m_Helper->m_Uv0S)[2].x);
    // Column 2 (from quad 6) starts at the right border and ends on the right edge with uv 1.
    EXPECT_EQ(0.0f, (*m_Helper->m_Positions)[24].x);
    // Quad 6 starts at vertex 24, so 26 is its upper right corner. The right column starts at 0,
    // where the left one ended, as the fitted borders leave the middle no width.
    EXPECT_EQ(50.0f, (*m_Helper->m_Positions)[26].x);
    EXPECT_FLOAT_EQ(1.0f, (*m_Helper->m_Uv0S)[26].x);
}

TEST_F(ImageTest, TooManyTilesLogTheErrorAndGrowTheTiles)
{
    // A 4-pixel sprite with 1-pixel borders at one pixel per unit: 2-unit tiles, 200 by 100 of them.
    Image* image = MakeImage({402, 202});
    // With the borders the grid is 202 by 102, or 20604 quads, which is over the budget.
    image->set_sprite(MakeSprite(4, 4, Vector4{1.0f, 1.0f, 1.0f, 1.0f}, 100.0f));
    image->set_type(ImageType::Tiled);
    LogCapture log;
    image->OnPopulateMesh(m_Helper);
    // The message carries the object's name, and MakeImage calls its objects "Image".
    const std::string expected =
        std::string(VantoEngine::UI::kImageTooManyTilesLead) + "Image" + VantoEngine::UI::kImageTooManyTilesEnd;
    // One error for the whole mesh, not one per tile.
    EXPECT_EQ(1u, log.CountOf(expected));
    // 177 by 88 centre tiles, 2 x 88 side pieces, 2 x 177 top and bottom pieces, 4 corners.
    const int32_t quads = 177 * 88 + 2 * 88 + 2 * 177 + 4;
    // That is 16110 quads and 64440 vertices, under the 65000 the builder aims for.
    EXPECT_EQ(quads * 4, m_Helper->get_vertexCount());
    // The centre tiles still cover the centre: the first row's last tile ends at the right border.
    const float tileWidth = 400.0f / 177.0f;
    // The rect starts at -201 and the border takes 1, so the first tile begins at -200.
    EXPECT_FLOAT_EQ(-200.0f + tileWidth, (*m_Helper->m_Positions)[2].x);
    // Centre tiles come first, row by row, so tile 176 is the last of 177 in the bottom row. The
    // tile width is not exact in a float, hence the tolerant comparison.
    EXPECT_FLOAT_EQ(200.0f, (*m_Helper->m_Positions)[176 * 4 + 2].x);
}

TEST_F(ImageTest, ATiledImageCutsItsLastRowAndColumn)
{
    // 30-unit tiles in a 75 by 45 centre with 1-pixel borders: 3 columns and 2 rows, the last ones cut.
    Image* image = MakeImage({75.0f + 2.0f, 45.0f + 2.0f}, {0.0f, 0.0f});
    // With the pivot at the lower left the centre runs from 1 to 76 across and from 1 to 46 up.
    // The tile is 32 pixels less the two borders.
    image->set_sprite(MakeSprite(32, 32, Vector4{1.0f, 1.0f, 1.0f, 1.0f}));
    image->set_type(ImageType::Tiled);
    image->set_fillCenter(true);
    image->OnPopulateMesh(m_Helper);
    const int32_t centre = 3 * 2;
    // 6 centre tiles, 4 side pieces, 6 top and bottom pieces and 4 corners: 20 quads, 80 vertices.
    ASSERT_EQ((centre + 2 * 2 + 2 * 3 + 4) * 4, m_Helper->get_vertexCount());
    // Tile 5 of the centre is in both the last column and the last row, so one vertex shows both
    // cuts.
    const int32_t lastTile = (centre - 1) * 4;
    EXPECT_FLOAT_EQ(76.0f, (*m_Helper->m_Positions)[lastTile + 2].x) << "cut at the right border";
    EXPECT_FLOAT_EQ(46.0f, (*m_Helper->m_Positions)[lastTile + 2].y) << "cut at the top border";
    // The inner uvs lie one pixel in from either edge of the 32-pixel texture.
    const float innerMin = 1.0f / 32.0f;
    const float innerMax = 31.0f / 32.0f;
    // The last column starts at 61 and would end at 91; cut at 76 it keeps 15 of 30 units, so its
    // uv ends at 1/32 + 30/32 * 0.5 = 0.5.
    EXPECT_FLOAT_EQ(innerMin + (innerMax - innerMin) * 0.5f, (*m_Helper->m_Uv0S)[lastTile + 2].x)
        << "half a tile shows half the tile's uvs";
}

TEST_F(ImageTest, PixelsPerUnitIsTheSpritesOverTheCanvasReference)
{
    m_Canvas->set_referencePixelsPerUnit(50.0f);
    Image* image = MakeImage({10, 10});
    image->set_sprite(MakeSprite(8, 8, {}, 100.0f));
    // 100 pixels per unit over a reference of 50.
    EXPECT_EQ(2.0f, image->get_pixelsPerUnit());

    // Made without a parent, so no canvas supplies a reference.
    VantoEngine::GameObject* loose = MakeRectObject("Loose");
    Image* outside = AddBehaviour<Image>(loose);
    outside->set_sprite(MakeSprite(8, 8, {}, 100.0f));
    EXPECT_EQ(1.0f, outside->get_pixelsPerUnit()) << "no canvas: a reference of 100";
    Image* empty = AddBehaviour<Image>(MakeRectObject("Empty"));
    EXPECT_EQ(1.0f, empty->get_pixelsPerUnit()) << "no sprite: 100 pixels per unit";
}

TEST_F(ImageTest, SizesAndNativeSizeComeFromTheActiveSprite)
{
    Image* image = MakeImage({10, 10});
    EXPECT_EQ(0.0f, image->get_preferredWidth()) << "no sprite";
    // Without a sprite there is no size to snap to, and the width of 10 has to survive.
    image->SnapToNativeSize();
    EXPECT_EQ(10.0f, image->get_rectTransform()->get_rect().m_Width) << "no sprite: nothing happens";

    // The borders are chosen so that left plus right (4 + 6) and bottom plus top (2 + 8) both make
    // 10, unlike the sprite's own 64 by 32.
    Sprite* sprite = MakeSprite(64, 32, Vector4{4.0f, 2.0f, 6.0f, 8.0f});
    image->set_sprite(sprite);
    EXPECT_EQ(sprite, image->get_overrideSprite()) << "without an override the override reads the sprite";
    EXPECT_EQ(64.0f, image->get_preferredWidth());
    EXPECT_EQ(32.0f, image->get_preferredHeight());
    image->set_type(ImageType::Sliced);
    EXPECT_EQ(10.0f, image->get_preferredWidth()) << "sliced: the borders' least size";
    EXPECT_EQ(10.0f, image->get_preferredHeight());

    // Has no border and another shape, so any size still read from the first sprite would show.
    Sprite* other = MakeSprite(16, 48);
    image->set_overrideSprite(other);
    EXPECT_EQ(other, image->get_activeSprite());
    // The type is still sliced here, yet the size comes from the whole sprite and not from its
    // borders.
    image->SnapToNativeSize();
    EXPECT_EQ(16.0f, image->get_rectTransform()->get_rect().m_Width);
    EXPECT_EQ(48.0f, image->get_rectTransform()->get_rect().m_Height);
    EXPECT_EQ(other->get_texture(), image->get_mainTexture());
}

TEST_F(ImageTest, FillSettersClampAndChangingTheMethodResetsTheOrigin)
{
    Image* image = MakeImage({10, 10});
    // Empties the rebuild queue of what creating the image put there, so the counts below come
    // from the setters alone.
    RunCanvasRebuild();
    const int32_t before = VantoEngine::UI::CanvasRebuildRegistry::get_instance()->m_GraphicQueue->get_Count();
    ASSERT_EQ(0, before);
    image->set_fillAmount(1.5f);
    EXPECT_EQ(1.0f, image->get_fillAmount());
    EXPECT_EQ(0, VantoEngine::UI::CanvasRebuildRegistry::get_instance()->m_GraphicQueue->get_Count())
        << "1.5 clamps to the 1 it already had";
    // Clamps to 0, which differs from the stored 1, so this time the image is queued.
    image->set_fillAmount(-0.2f);
    EXPECT_EQ(0.0f, image->get_fillAmount());
    EXPECT_EQ(1, VantoEngine::UI::CanvasRebuildRegistry::get_instance()->m_GraphicQueue->get_Count());

    image->set_fillOrigin(3);
    // The image starts out with this method, so nothing changes and the origin stays.
    image->set_fillMethod(FillMethod::Radial360);
    EXPECT_EQ(3, image->get_fillOrigin()) << "the same method keeps the origin";
    image->set_fillMethod(FillMethod::Horizontal);
    EXPECT_EQ(0, image->get_fillOrigin());
    // Setters do not limit the origin; the check against the method happens on load, as the next
    // test shows.
    image->set_fillOrigin(7);
    EXPECT_EQ(7, image->get_fillOrigin()) << "the setter stores any origin";
}

TEST_F(ImageTest, LoadingNormalisesTheFillOriginAndAmount)
{
    Image* image = MakeImage({10, 10});
    // An origin the method does not have becomes 0 rather than the nearest valid one: 2 for
    // horizontal and 4 for a half circle both load as 0, and so does -1 for every method.
    const struct
    {
        FillMethod method;
        int32_t origin;
        int32_t loaded;
    } cases[] = {
        {FillMethod::Horizontal, 2, 0}, {FillMethod::Vertical, 1, 1},  {FillMethod::Radial90, 3, 3},
        {FillMethod::Radial180, 4, 0},  {FillMethod::Radial360, 2, 2}, {FillMethod::Horizontal, -1, 0},
        {FillMethod::Vertical, -1, 0},  {FillMethod::Radial90, -1, 0}, {FillMethod::Radial180, -1, 0},
        {FillMethod::Radial360, -1, 0},
    };
    for (const auto& c : cases)
    {
        // Written straight to the fields, since set_fillAmount would clamp 2.5 before loading had
        // a chance to. Each row sets all three fields, so one image serves the table.
        image->m_FillMethod = c.method;
        image->m_FillOrigin = c.origin;
        image->m_FillAmount = 2.5f;
        image->OnAfterDeserialize();
        EXPECT_EQ(c.loaded, image->m_FillOrigin) << static_cast<int>(c.method) << " " << c.origin;
        EXPECT_EQ(1.0f, image->m_FillAmount);
    }
}

TEST_F(ImageTest, AnImageWithoutASpriteDrawsThePlainRectangleInWhite)
{
    Image* image = MakeImage({20, 10});
    const std::vector<float> xs = VertexXs(image);
    // Both left corners come first, then both right ones, the order the quad is wound in.
    EXPECT_EQ((std::vector<float>{-10.0f, -10.0f, 10.0f, 10.0f}), xs);
    EXPECT_EQ(VantoEngine::Texture2D::get_whiteTexture(), image->get_mainTexture());
    EXPECT_FALSE(image->get_usesLegacyMeshPath());
}
TEST_F(ImageTest, AHugeTiledImageStaysWithinTheTileBudget)
{
    // 2-unit tiles over 8e9 units: 4e9 tiles a side, whose square does not fit 64 bits.
    Image* image = MakeImage({8.0e9f + 2.0f, 8.0e9f + 2.0f});
    image->set_sprite(MakeSprite(4, 4, Vector4{1.0f, 1.0f, 1.0f, 1.0f}));
    image->set_type(ImageType::Tiled);
    LogCapture log;
    image->OnPopulateMesh(m_Helper);
    // Counts every message, so nothing else may be logged either.
    EXPECT_EQ(1u, log.Count()) << "the tile budget's error";
    EXPECT_LE(m_Helper->get_vertexCount(), 65000);
    // Guards against meeting the budget by drawing nothing.
    EXPECT_GT(m_Helper->get_vertexCount(), 0);
}

TEST_F(ImageTest, ATiledSpriteWhoseTextureIsGoneDrawsWithoutIt)
{
    // Without a border a live repeating texture would give a single quad, so the count below shows
    // that the image took the tile path.
    Image* image = MakeImage({100, 100});
    Sprite* sprite = MakeSprite(8, 8);
    image->set_sprite(sprite);
    image->set_type(ImageType::Tiled);
    // Destroyed after the sprite is assigned, so the sprite itself is still alive when the mesh is
    // built.
    VantoEngine::Object::DestroyImmediate(sprite->get_texture());
    image->OnPopulateMesh(m_Helper);
    // 100 / 8 is 12.5, rounded up to 13 each way.
    EXPECT_EQ(13 * 13 * 4, m_Helper->get_vertexCount()) << "8-unit tiles over 100 units, one quad each";
    // The ordinary rebuild has to get through as well, and clears the dirty flag only if it does.
    RunCanvasRebuild();
    EXPECT_FALSE(image->m_VerticesDirty);
}

} // namespace imagetests
