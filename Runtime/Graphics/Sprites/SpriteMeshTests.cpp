// Sprites made at run time: which mesh they get, the tight mesh's coverage, the texture coordinates by
// atlas rotation, the data-utility queries, and the users a destroyed sprite lets go.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Graphics/Sprites/Sprite.h"
#include "Runtime/Graphics/Sprites/SpriteTestSupport.h"
#include "Testing/LogCapture.h"

namespace
{
using SpriteMeshTest = SpriteTestBase;

// Compared with the logged text by CountOf, so it has to follow the wording of the engine's
// message.
const char* const kSpriteUnreadableMessage =
    "Sprite outline generation failed - could not read texture pixel data. Did you forget to make the texture "
    "readable?";

// Recognises the plain quad by its four vertices and its two triangles, which share the diagonal
// from vertex 1 to vertex 2. An empty mesh gives false, so callers that need "not a quad" also
// check that there are vertices.
bool SpriteMeshIsRectQuad(Sprite& sprite)
{
    return SpriteMesh(sprite).vertices.size() == 4 &&
           std::vector<uint16_t>(SpriteMesh(sprite).indices.begin(), SpriteMesh(sprite).indices.end()) ==
               std::vector<uint16_t>{0, 1, 2, 2, 1, 3};
}

// Which mesh a run-time sprite gets: the tight one needs a CPU image and 32 pixels each way, or polygon
// mode; the mesh-type bit follows the request either way.
TEST_F(SpriteMeshTest, TheMeshKindFollowsTheRequestTheSizeAndTheImage)
{
    // A disc of radius 20 around the middle of the texture. The 32 x 32 rectangle at (16, 16) has
    // transparent corners: at pixel (16, 16) the squared distance is 2 * 15.5 * 15.5 = 480.5,
    // above 400. Its outline is therefore no plain rectangle.
    const auto disc = [](int x, int y) { return (x - 31.5f) * (x - 31.5f) + (y - 31.5f) * (y - 31.5f) < 400.0f; };
    Texture2D& readable = NewMaskTexture(64, 64, disc);
    Texture2D& gone = NewMaskTexture(64, 64, disc);
    // The texture object stays, but its pixels can no longer be read on the CPU, which tracing
    // needs.
    gone.ReleaseImageAndUnload();
    struct Case
    {
        const char* name;
        Texture2D* texture;
        float width, height;
        int32_t meshType;
        // The expected outcome: whether the mesh is the plain quad, and the value of the mesh-type
        // bit. The two are listed apart because a sprite can ask for an outline, keep the bit and
        // still get a quad.
        bool quad;
        uint32_t meshBit;
    } cases[] = {
        {"31 wide", &readable, 31, 64, Sprite::kSpriteMeshOutline, true, SpriteRenderData::kMeshTypeBit},
        {"31 high", &readable, 64, 31, Sprite::kSpriteMeshOutline, true, SpriteRenderData::kMeshTypeBit},
        {"32 square traces", &readable, 32, 32, Sprite::kSpriteMeshOutline, false, SpriteRenderData::kMeshTypeBit},
        {"no CPU image", &gone, 64, 64, Sprite::kSpriteMeshOutline, true, SpriteRenderData::kMeshTypeBit},
        {"no texture", nullptr, 64, 64, Sprite::kSpriteMeshOutline, true, SpriteRenderData::kMeshTypeBit},
        {"full rect asked", &readable, 64, 64, Sprite::kSpriteMeshRect, true, 0},
    };
    for (const Case& c : cases)
    {
        // Captures one case at a time, so the count at the end of the loop belongs to this sprite
        // alone.
        LogCapture log;
        Sprite& sprite = NewSprite();
        sprite.Initialize(c.texture, Rectf(16, 16, c.width, c.height), Vector2f(0.5f, 0.5f), 100.0f, 0, c.meshType,
                          Vector4f(), false, -1.0f);
        EXPECT_EQ(c.quad, SpriteMeshIsRectQuad(sprite)) << c.name;
        EXPECT_FALSE(SpriteMesh(sprite).vertices.empty()) << c.name;
        EXPECT_EQ(c.meshBit, sprite.GetRenderData().settingsRaw & SpriteRenderData::kMeshTypeBit) << c.name;
        EXPECT_EQ(0u, log.Count()) << c.name << ": the quad is chosen silently";
    }
}

// Polygon mode traces whatever the size; an image it cannot read is an error, and the mesh stays.
TEST_F(SpriteMeshTest, APolygonOverAnUnreadableTextureLogsAndKeepsItsMesh)
{
    Texture2D& gone = NewTexture(64, 64);
    gone.ReleaseImageAndUnload();
    Sprite& sprite = NewSprite();
    LogCapture log;
    // The request is for a rectangle mesh, but the true near the end turns on polygon mode, which
    // overrides it. That is why the mesh-type bit is expected to be set below.
    sprite.Initialize(&gone, Rectf(8, 4, 40, 20), Vector2f(0.5f, 0.5f), 10.0f, 0, Sprite::kSpriteMeshRect, Vector4f(),
                      true, -1.0f);
    EXPECT_EQ(1u, log.CountOf(kSpriteUnreadableMessage));
    EXPECT_TRUE(SpriteMesh(sprite).vertices.empty());
    const SpriteRenderData& data = sprite.GetRenderData();
    // The corner of the requested rectangle is kept, while the size stays zero because no outline
    // was traced.
    EXPECT_EQ(Rectf(8, 4, 0, 0), data.textureRect);
    // The pivot in the cropped pixels was worked out before the read: 20 + 8, 10 + 4.
    EXPECT_EQ(Vector4f(10.0f, 28.0f, 10.0f, 14.0f), data.uvTransform);
    EXPECT_NE(0u, data.settingsRaw & SpriteRenderData::kMeshTypeBit);
}

TEST_F(SpriteMeshTest, AFullyTransparentRectangleKeepsThePreviousMesh)
{
    Texture2D& clear = NewTexture(64, 64);
    Sprite& fresh = NewSprite();
    // Unlike an unreadable image, a readable one without opaque pixels leaves the whole requested
    // rectangle as the texture rectangle, although no mesh comes out.
    fresh.Initialize(&clear, Rectf(4, 6, 32, 32), Vector2f(0.5f, 0.5f), 100.0f, 0, Sprite::kSpriteMeshOutline,
                     Vector4f(), false, -1.0f);
    EXPECT_TRUE(SpriteMesh(fresh).vertices.empty()) << "no mesh before, none after";
    EXPECT_EQ(Rectf(4, 6, 32, 32), fresh.GetRenderData().textureRect);

    Sprite& remade = NewSprite();
    // Gives the sprite a quad first. The outline request that follows finds nothing to trace and
    // has to leave this quad in place instead of clearing it.
    remade.Initialize(&clear, Rectf(4, 6, 32, 32), Vector2f(0.5f, 0.5f), 100.0f, 0, Sprite::kSpriteMeshRect, Vector4f(),
                      false, -1.0f);
    remade.Initialize(&clear, Rectf(4, 6, 32, 32), Vector2f(0.5f, 0.5f), 100.0f, 0, Sprite::kSpriteMeshOutline,
                      Vector4f(), false, -1.0f);
    EXPECT_TRUE(SpriteMeshIsRectQuad(remade));
}

// x = -0.5 passes the scripting checks, but the outline refuses pixel bounds left of the texture.
TEST_F(SpriteMeshTest, ARectangleStartingLeftOfTheTextureGetsNoVertices)
{
    Texture2D& texture = NewMaskTexture(64, 64, [](int, int) { return true; });
    Sprite& sprite = NewSprite();
    sprite.Initialize(&texture, Rectf(-0.5f, 3, 64, 60), Vector2f(0.5f, 0.5f), 100.0f, 0, Sprite::kSpriteMeshOutline,
                      Vector4f(), false, -1.0f);
    EXPECT_TRUE(SpriteMesh(sprite).vertices.empty());
    // The zero size and the (1, 0, 1, 0) transform show that the bounds are refused before the
    // transform is worked out. An unreadable image is only noticed after that, so there the
    // transform is already filled in.
    EXPECT_EQ(Rectf(-0.5f, 3, 0, 0), sprite.GetRenderData().textureRect);
    EXPECT_EQ(Vector4f(1, 0, 1, 0), sprite.GetRenderData().uvTransform) << "nothing of the outline step ran";
}

// Bounds that are no pixel numbers (NaN, infinite, beyond any int) are outside the texture: the outline step
// leaves the mesh, the transform and the texture rectangle as they were.
TEST_F(SpriteMeshTest, RectanglesWithoutPixelBoundsInTheTextureGetNoOutline)
{
    // NaN makes every ordered comparison false, so a test of the form "is it outside" would let it
    // through. Converting NaN or a value too large for int to an int is undefined in C++, so such
    // bounds have to be refused before any conversion.
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    Texture2D& texture = NewMaskTexture(64, 64, [](int, int) { return true; });
    // Some entries only go wrong in the sum: -infinity + infinity is NaN, so that rectangle has no
    // right edge. 3e9 exceeds the largest int, 2147483647, and in the row starting at -3e9 the top
    // edge is a harmless 0 while the bottom edge is out of range.
    const Rectf rects[] = {
        {0, 0, kInfinity, 32},
        {0, 0, 32, kInfinity},
        {0, 0, kNaN, 32},
        {0, 0, 32, kNaN},
        {kNaN, 0, 32, 32},
        {0, kNaN, 32, 32},
        {-kInfinity, 0, kInfinity, 32},
        {3e9f, 0, 32, 32},
        {0, -3e9f, 32, 3e9f},
        {0, 0, 1e30f, 1e30f},
    };
    for (const Rectf& rect : rects)
    {
        Sprite& sprite = NewSprite();
        // A valid quad comes first, so there is a mesh and a transform that the refused outline
        // could damage.
        sprite.Initialize(&texture, Rectf(0, 0, 32, 32), Vector2f(0.5f, 0.5f), 100.0f, 0, Sprite::kSpriteMeshRect,
                          Vector4f(), false, -1.0f);
        SpriteRenderData& data = sprite.GetRenderData();
        const Vector4f transform = data.uvTransform;
        // Receives the traced rectangle. It starts at zero and must still be zero after the call.
        Rectf traced(0, 0, 0, 0);
        // Called directly, because the test is about the outline step alone, without the rest of
        // Initialize.
        data.GenerateOutlineMesh(rect, Vector2f(0, 0), 0, false, 100.0f, -1.0f, traced);
        const auto where = ::testing::Message()
                           << rect.x << ", " << rect.y << ", " << rect.width << ", " << rect.height;
        EXPECT_TRUE(SpriteMeshIsRectQuad(sprite)) << where;
        EXPECT_EQ(transform, data.uvTransform) << where;
        EXPECT_EQ(Rectf(0, 0, 0, 0), traced) << where;
    }
}

TEST_F(SpriteMeshTest, ThePivotAndThePixelsPerUnitPlaceTheQuad)
{
    Texture2D& texture = NewTexture(128, 64);
    struct Case
    {
        Vector2f pivot;
        float width, height, ppu;
        // The offset is in pixels and equals (pivot - 0.5) * size. For pivot (1, 0.25) and 40 x 40
        // pixels it is (0.5 * 40, -0.25 * 40) = (20, -10).
        Vector2f offset;
        // The edges are in units and measured from the pivot. In the last case 40 pixels at 10 per
        // unit make 4 units: pivot x = 1 gives -4..0, pivot y = 0.25 gives -1..3.
        float left, right, bottom, top;
    } cases[] = {
        {{0.5f, 0.5f}, 64, 32, 32, {0, 0}, -1, 1, -0.5f, 0.5f},
        {{0, 0}, 100, 50, 100, {-50, -25}, 0, 1, 0, 0.5f},
        {{1, 0.25f}, 40, 40, 10, {20, -10}, -4, 0, -1, 3},
    };
    for (const Case& c : cases)
    {
        Sprite& sprite = NewSprite();
        sprite.Initialize(&texture, Rectf(0, 0, c.width, c.height), c.pivot, c.ppu, 0, Sprite::kSpriteMeshRect,
                          Vector4f(), false, -1.0f);
        EXPECT_EQ(c.offset, sprite.GetOffset());
        // Vertices 0 and 3 are opposite corners, top left and bottom right, so these two fix all
        // four edges.
        const auto& v = SpriteMesh(sprite).vertices;
        ASSERT_EQ(4u, v.size());
        EXPECT_FLOAT_EQ(c.left, v[0].pos.x);
        EXPECT_FLOAT_EQ(c.top, v[0].pos.y);
        EXPECT_FLOAT_EQ(c.right, v[3].pos.x);
        EXPECT_FLOAT_EQ(c.bottom, v[3].pos.y);
        // The bounds the rectangle transform sizes itself by span the same box.
        const AABB bounds = sprite.GetBounds(Vector2f(0, 0), false, false);
        EXPECT_FLOAT_EQ((c.left + c.right) / 2, bounds.m_Center.x);
        EXPECT_FLOAT_EQ((c.right - c.left) / 2, bounds.m_Extent.x);
        EXPECT_FLOAT_EQ((c.top - c.bottom) / 2, bounds.m_Extent.y);
        // The sprite is flat, yet its box keeps a half depth of 0.1 whatever the pixels per unit.
        EXPECT_FLOAT_EQ(0.1f, bounds.m_Extent.z);
    }
}

// Rasterises the sprite's triangles at texel centres (in texture pixels) and compares with the alpha. Every
// opaque pixel is covered. With every traced point kept, the mesh reaches no further than the tracer's
// margin: the mask grown by 1 pixel, the outline moved out by 1, vertices snapped to whole pixels, so no
// covered texel lies 4 pixels or more from an opaque one and the ring's hole stays open. The automatic
// detail drops holes smaller than a quarter of the image and keeps far fewer points.
TEST_F(SpriteMeshTest, ATightMeshCoversEveryOpaquePixelWithinTheTracersMargin)
{
    const int size = 96;
    const auto shape = [](int x, int y)
    {
        // The ring's centre lies beside pixel (40, 50), which the check for the open hole uses.
        const float dx = x - 40.5f, dy = y - 50.5f;
        const float r2 = dx * dx + dy * dy;
        const bool ring = r2 < 30.0f * 30.0f && r2 > 14.0f * 14.0f;
        // The bar has a gap of six rows, 40..45. Each of them is within 3 rows of opaque pixels
        // (42 of 39, 43 of 46), so a mesh that bridges the gap still passes the margin check.
        const bool bar = x >= 70 && x < 88 && y >= 10 && y < 80 && !(y >= 40 && y < 46);
        // The speck is only 4 x 3 pixels; a tracer that dropped it would leave 12 opaque pixels
        // uncovered.
        const bool speck = x >= 10 && x < 14 && y >= 6 && y < 9;
        return ring || bar || speck;
    };
    // Texels within 3 pixels of an opaque one, either way.
    constexpr int kMargin = 3;
    // Grows the shape by a square of 7 x 7 texels around each opaque one, clamped at the image
    // border so the indices stay valid.
    std::vector<bool> nearShape(size_t(size) * size, false);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if (shape(x, y))
                for (int ny = std::max(0, y - kMargin); ny <= std::min(size - 1, y + kMargin); ++ny)
                    for (int nx = std::max(0, x - kMargin); nx <= std::min(size - 1, x + kMargin); ++nx)
                        nearShape[size_t(ny) * size + nx] = true;

    Texture2D& texture = NewMaskTexture(size, size, shape);
    // Slot 0 holds the count with every traced point kept (detail 1), slot 1 the count with the
    // automatic detail (-1).
    size_t vertexCount[2] = {0, 0};
    for (const float detail : {1.0f, -1.0f})
    {
        SCOPED_TRACE(detail);
        Sprite& sprite = NewSprite();
        sprite.Initialize(&texture, Rectf(0, 0, float(size), float(size)), Vector2f(0.5f, 0.5f), 8.0f, 0,
                          Sprite::kSpriteMeshOutline, Vector4f(), false, detail);
        const SpriteRenderData& data = sprite.GetRenderData();
        const auto& vertices = SpriteMesh(sprite).vertices;
        const auto& indices = SpriteMesh(sprite).indices;
        ASSERT_GT(indices.size(), 0u);
        // The loop over the triangles reads three indices at a time, so a remainder would make it
        // read past the end.
        ASSERT_EQ(0u, indices.size() % 3);
        vertexCount[detail > 0 ? 0 : 1] = vertices.size();
        std::vector<float> px, py;
        for (const SpriteVertex& v : vertices)
        {
            // Takes a vertex from units back to texture pixels: x and z of the transform scale, y
            // and w shift. Here the scale is 8 and the shift half of 96, so a vertex at x = -6
            // lands on pixel -6 * 8 + 48 = 0.
            px.push_back(v.pos.x * data.uvTransform.x + data.uvTransform.y);
            py.push_back(v.pos.y * data.uvTransform.z + data.uvTransform.w);
        }
        std::vector<bool> covered(size_t(size) * size, false);
        for (size_t i = 0; i < indices.size(); i += 3)
        {
            const int a = indices[i], b = indices[i + 1], c = indices[i + 2];
            // Twice the signed area of the triangle from, to and the point. Its sign tells on
            // which side of the edge the point lies, and zero means on the line.
            const auto edge = [&](int from, int to, float x, float y)
            { return (px[to] - px[from]) * (y - py[from]) - (py[to] - py[from]) * (x - px[from]); };
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x)
                {
                    const float cx = x + 0.5f, cy = y + 0.5f;
                    const float e0 = edge(a, b, cx, cy), e1 = edge(b, c, cx, cy), e2 = edge(c, a, cx, cy);
                    // Three equal signs mean inside, whichever way the triangle winds. Zero counts
                    // as inside too, so a texel centre exactly on an edge shared by two triangles
                    // is not reported as a gap.
                    if ((e0 >= 0 && e1 >= 0 && e2 >= 0) || (e0 <= 0 && e1 <= 0 && e2 <= 0))
                        covered[size_t(y) * size + x] = true;
                }
        }
        int missed = 0, tooFar = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
            {
                const size_t at = size_t(y) * size + x;
                // Each bool adds 0 or 1. Missed texels are opaque but uncovered; those too far are
                // covered but outside the grown shape.
                missed += shape(x, y) && !covered[at];
                tooFar += covered[at] && !nearShape[at];
            }
        EXPECT_EQ(0, missed) << "opaque pixels outside the mesh";
        // Checked only with all points kept. The hole has about 616 texels, less than a quarter of
        // the 9216 in the image, so the automatic detail may fill it, and simplified edges may
        // pass the margin.
        if (detail > 0)
        {
            EXPECT_EQ(0, tooFar) << "covered texels beyond the margin";
            EXPECT_FALSE(covered[size_t(50) * size + 40]) << "the ring's hole";
        }
    }
    // Simplifying has to save more than half of the vertices, while the loop above still demands
    // full coverage.
    EXPECT_LT(vertexCount[1] * 2, vertexCount[0]) << "the automatic detail simplifies";
}

// The texture coordinates of a quad over (16, 8, 32, 16) of a 64 x 32 texture by atlas rotation; values
// above 4 leave them as they were.
TEST_F(SpriteMeshTest, TextureCoordinatesFollowTheAtlasRotation)
{
    // Over this texture the rectangle runs from 16 / 64 to 48 / 64 and from 8 / 32 to 24 / 32, so
    // both coordinates go from 0.25 to 0.75.
    Texture2D& texture = NewTexture(64, 32);
    struct Case
    {
        // Value 1 mirrors x, 2 mirrors y and 3 both. Value 4 swaps the axes around the pivot at
        // pixel (32, 16): the top left corner, (-16, 8) from it, becomes (8, -16), which is pixel
        // (40, 0) or (0.625, 0).
        uint32_t rotation;
        float uv[4][2]; // top left, top right, bottom left, bottom right
    } cases[] = {
        {0, {{0.25f, 0.75f}, {0.75f, 0.75f}, {0.25f, 0.25f}, {0.75f, 0.25f}}},
        {1, {{0.75f, 0.75f}, {0.25f, 0.75f}, {0.75f, 0.25f}, {0.25f, 0.25f}}},
        {2, {{0.25f, 0.25f}, {0.75f, 0.25f}, {0.25f, 0.75f}, {0.75f, 0.75f}}},
        {3, {{0.75f, 0.25f}, {0.25f, 0.25f}, {0.75f, 0.75f}, {0.25f, 0.75f}}},
        {4, {{0.625f, 0.0f}, {0.625f, 1.0f}, {0.375f, 0.0f}, {0.375f, 1.0f}}},
        {5, {{0, 0}, {0, 0}, {0, 0}, {0, 0}}},
        {15, {{0, 0}, {0, 0}, {0, 0}, {0, 0}}},
    };
    for (const Case& c : cases)
    {
        Sprite& sprite = NewSprite();
        sprite.Initialize(&texture, Rectf(16, 8, 32, 16), Vector2f(0.5f, 0.5f), 16.0f, 0, Sprite::kSpriteMeshRect,
                          Vector4f(), false, -1.0f);
        SpriteRenderData& data = sprite.GetRenderData();
        // The value can simply be or-ed in, because the new sprite's rotation bits are still zero.
        data.settingsRaw |= c.rotation << SpriteRenderData::kAtlasRotationShift;
        // The coordinates are written here and not in Initialize, so the rotation has to be set
        // before. With 5 and 15 they keep the zeros they had, yet the dirty flag is cleared all
        // the same.
        sprite.AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        EXPECT_FALSE(data.IsUVDirty()) << c.rotation;
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_FLOAT_EQ(c.uv[i][0], SpriteMesh(sprite).vertices[i].uv.x) << c.rotation << " vertex " << i;
            EXPECT_FLOAT_EQ(c.uv[i][1], SpriteMesh(sprite).vertices[i].uv.y) << c.rotation << " vertex " << i;
        }
    }
}

TEST_F(SpriteMeshTest, TheDataUtilityQueriesMeasureTheRectanglesAndBorders)
{
    Texture2D& texture = NewTexture(64, 64);
    Sprite& sprite = NewSprite();
    sprite.Initialize(&texture, Rectf(10, 20, 40, 30), Vector2f(0.25f, 0.5f), 10.0f, 0, Sprite::kSpriteMeshRect,
                      Vector4f(4, 5, 6, 7), false, -1.0f);
    EXPECT_EQ(Vector4f(0, 0, 0, 0), sprite.GetPadding()) << "a full-rectangle sprite";
    SpriteRenderData& data = sprite.GetRenderData();
    // Set by hand to imitate a cropped sprite: 30 x 20 pixels remain of the 40 x 30 rectangle,
    // starting 2 in from the left and 4 up from the bottom.
    data.textureRect = Rectf(12, 24, 30, 20);
    data.textureRectOffset = Vector2f(2, 4);
    // Left, bottom, right, top: the right side is 40 - 30 - 2 = 8 and the top 30 - 20 - 4 = 6.
    EXPECT_EQ(Vector4f(2, 4, 8, 6), sprite.GetPadding());
    const float texel = 1.0f / 64.0f;
    EXPECT_EQ(Vector4f(12 * texel, 24 * texel, 42 * texel, 44 * texel), sprite.GetOuterUV());
    // The borders count from the full rectangle, not the cropped one: 10 + 4 = 14, 20 + 5 = 25, 50
    // - 6 = 44 and 50 - 7 = 43. The inner right edge can therefore lie beyond the outer one, 42.
    EXPECT_EQ(Vector4f(14 * texel, 25 * texel, 44 * texel, 43 * texel), sprite.GetInnerUV());
    // The opposite borders added up: 4 + 6 and 5 + 7, in pixels.
    EXPECT_EQ(Vector2f(10, 12), sprite.GetMinSize());

    // The box around the pivot: offset (-10, 0) pixels, 4 x 3 units.
    const AABB plain = sprite.GetBounds(Vector2f(0, 0), false, false);
    EXPECT_EQ(Vector3f(1, 0, 0), plain.m_Center);
    EXPECT_EQ(Vector3f(2, 1.5f, 0.1f), plain.m_Extent);
    EXPECT_EQ(Vector3f(-1, 0, 0), sprite.GetBounds(Vector2f(0, 0), true, false).m_Center);
    // The offset moves the box before the flip mirrors it.
    EXPECT_EQ(Vector3f(3, -2, 0), sprite.GetBounds(Vector2f(2, 2), false, true).m_Center);

    // Without a texture there is no size to divide by, and both queries fall back to the whole
    // 0..1 range.
    data.texture = PPtr<Texture2D>();
    EXPECT_EQ(Vector4f(0, 0, 1, 1), sprite.GetOuterUV());
    EXPECT_EQ(Vector4f(0, 0, 1, 1), sprite.GetInnerUV());
}

// A renderer caching a sprite, as the sprite renderer does.
class SpriteMeshTestUser : public SpriteUser
{
public:
    // Links itself into the sprite's list of users, which is how the sprite can reach it when it
    // is destroyed.
    explicit SpriteMeshTestUser(Sprite& sprite) : cached(&sprite), node(this) { sprite.GetUsers().push_front(node); }
    void ClearCachedSprite() override { cached = nullptr; }

    Sprite* cached;
    // The list entry is a member of the user, so the sprite's list refers into this object while
    // it is linked.
    SpriteUserNode node;
};

TEST_F(SpriteMeshTest, DestroyingASpriteClearsEveryUsersCachedPointer)
{
    Sprite& sprite = NewSprite();
    SpriteMeshTestUser first(sprite), second(sprite);
    Sprite& other = NewSprite();
    SpriteMeshTestUser elsewhere(other);
    EXPECT_EQ(2u, sprite.GetUsers().size_slow());

    Forget(&sprite);
    // After this the reference to the sprite dangles, so the checks below read only the users and
    // their nodes.
    DestroyAndFreeObject(&sprite);
    EXPECT_EQ(nullptr, first.cached);
    EXPECT_EQ(nullptr, second.cached);
    EXPECT_FALSE(first.node.IsInList());
    EXPECT_FALSE(second.node.IsInList());
    // A user of another sprite must keep both its pointer and its place in that sprite's list.
    EXPECT_EQ(&other, elsewhere.cached);
    EXPECT_TRUE(elsewhere.node.IsInList());
}

// A renderer holding the mesh keeps drawing the old one while the sprite is remade.
TEST_F(SpriteMeshTest, AHeldMeshStaysAsItWasWhenTheSpriteIsRemade)
{
    Texture2D& texture = NewMaskTexture(64, 64, [](int x, int y) { return x > 20 && y > 20; });
    Sprite& sprite = NewSprite();
    sprite.Initialize(&texture, Rectf(0, 0, 64, 64), Vector2f(0.5f, 0.5f), 1.0f, 0, Sprite::kSpriteMeshRect, Vector4f(),
                      false, -1.0f);
    SharedSpriteRenderData* held = &SpriteMesh(sprite);
    // The extra reference keeps the mesh alive once the sprite lets go of it, and marks it as
    // shared, so the sprite has to build its new mesh elsewhere.
    held->AddRef();
    const std::vector<float> before = {held->vertices[0].pos.x, held->vertices[3].pos.y};
    // Pivot and mesh kind both change, so writing into the held mesh would show: its first x and
    // last y were -32 with the pivot in the middle.
    sprite.Initialize(&texture, Rectf(0, 0, 64, 64), Vector2f(0, 0), 1.0f, 0, Sprite::kSpriteMeshOutline, Vector4f(),
                      false, -1.0f);
    sprite.AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    EXPECT_NE(held, &SpriteMesh(sprite));
    ASSERT_EQ(4u, held->vertices.size());
    EXPECT_EQ(before, (std::vector<float>{held->vertices[0].pos.x, held->vertices[3].pos.y}));
    EXPECT_EQ(0.0f, held->vertices[0].uv.x) << "the coordinates went into the sprite's own copy";
    // The sprite has given up its share, so the Release below drops the last reference and the
    // pointer must not be used after it.
    EXPECT_EQ(1, held->GetRefCount()) << "only the holder";
    held->Release();
}
} // namespace
