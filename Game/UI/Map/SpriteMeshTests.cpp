// The map's sprite meshes: the filled quad's vertices and texture coordinates from an atlas rectangle,
// its fill cut and its rebuild only for a different sprite; the nine-slice panel's texture grid, its
// corners that keep their sizes as the panel grows and shrinks, and its build on first sizing.
#include <gtest/gtest.h>

#include <limits>

#include "Game/UI/Map/FilledSpriteQuad.h"
#include "Game/UI/Map/MapObjectTestSupport.h"
#include "Game/UI/Map/SlicedSpritePanel.h"
#include "Runtime/GfxDevice/ShaderPropertySheet.h"
#include "Runtime/Graphics/Texture.h"
#include "ScriptingAPI/Core/GameObject.h"

namespace spritemeshtests
{
using VantoEngine::Vector2;
using VantoEngine::Vector3;

constexpr float kTolerance = 1e-6f;

// Compares in index order, so the tests pin the vertex order as well as the positions. x and y may
// differ by the tolerance, while z must be exactly 0.
void ExpectVertices(const std::vector<Vector3>& expected, VantoEngine::Mesh* mesh, const char* what)
{
    scriptrt::TypedArray<Vector3>* actual = mesh->get_vertices();
    // Checked before the loop so that a short array is not read past its end. A failed ASSERT
    // leaves only this helper; the calling test carries on.
    ASSERT_EQ(expected.size(), actual->Length()) << what;
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_NEAR(expected[i].x, (*actual)[i].x, kTolerance) << what << ", vertex " << i;
        EXPECT_NEAR(expected[i].y, (*actual)[i].y, kTolerance) << what << ", vertex " << i;
        EXPECT_EQ(0.0f, (*actual)[i].z) << what << ", vertex " << i;
    }
}

class SpriteMeshTest : public mapobjecttestsupport::MapObjectTest
{
protected:
    // Each call makes a new object and wires the mesh filter and renderer by hand. No sprite is
    // set here, so the quad has no mesh until a test gives it one.
    Game::FilledSpriteQuad* Quad()
    {
        VantoEngine::GameObject* holder = MeshObject("Quad");
        auto* quad = holder->AddComponent<Game::FilledSpriteQuad>();
        quad->meshFilter = holder->GetComponent<VantoEngine::MeshFilter>();
        quad->renderer = holder->GetComponent<VantoEngine::Renderer>();
        return quad;
    }
    // A panel with borders of 1 left, 2 right, 1.5 top and 0.5 bottom.
    Game::SlicedSpritePanel* Panel(VantoEngine::Sprite* sprite)
    {
        // The panel comes back unbuilt: a test must call Rebuild or SetSize before it reads the
        // mesh. The four border sizes all differ, so a mix-up of two sides shows up as a wrong
        // vertex.
        VantoEngine::GameObject* holder = MeshObject("Panel");
        auto* panel = holder->AddComponent<Game::SlicedSpritePanel>();
        panel->sprite = sprite;
        panel->meshFilter = holder->GetComponent<VantoEngine::MeshFilter>();
        panel->renderer = holder->GetComponent<VantoEngine::Renderer>();
        panel->leftSize = 1.0f;
        panel->rightSize = 2.0f;
        panel->topSize = 1.5f;
        panel->bottomSize = 0.5f;
        return panel;
    }
};

TEST_F(SpriteMeshTest, AFilledQuadTakesItsTextureCoordinatesFromTheAtlasRectangleAndCutsItsRightEdgeByTheFill)
{
    struct Case
    {
        float fill;
        // What GetFill must return: the fill limited to 0..1, with NaN stored as 0.
        float storedFill;
        // The quad spans -0.5..0.5, so the right edge lies at the stored fill minus 0.5.
        float rightX;
    };
    // A fill of 0.5 puts the right edge at 0. 1.5 is cut to 1 and gives 0.5; -1 and NaN both end
    // at 0, where the right edge meets the left one at -0.5 and the quad has no width.
    const Case cases[] = {{1.0f, 1.0f, 0.5f},
                          {0.5f, 0.5f, 0.0f},
                          {1.5f, 1.0f, 0.5f},
                          {-1.0f, 0.0f, -0.5f},
                          {std::numeric_limits<float>::quiet_NaN(), 0.0f, -0.5f}};
    for (const Case& c : cases)
    {
        // A new quad per case, so no fill or mesh carries over from the case before.
        Game::FilledSpriteQuad* quad = Quad();
        quad->SetSprite(AtlasSprite(64, 32, VantoEngine::Rect::New(8.0f, 4.0f, 16.0f, 8.0f)), false);
        quad->SetFill(c.fill);
        // An exact comparison also catches a stored NaN, since NaN equals nothing.
        EXPECT_EQ(c.storedFill, quad->GetFill()) << "fill " << c.fill;
        // The order is top left, top right, bottom right, bottom left; the texture coordinates
        // below follow the same order.
        ExpectVertices({{-0.5f, 0.5f, 0}, {c.rightX, 0.5f, 0}, {c.rightX, -0.5f, 0}, {-0.5f, -0.5f, 0}},
                       quad->GetMesh(), "the left edge stays put");
        // The rectangle starts at (8, 4) and is 16 x 8 on a 64 x 32 atlas: u runs from 8/64 =
        // 0.125 to 24/64 = 0.375, v from 4/32 = 0.125 to 12/32 = 0.375. The values are the same
        // for every fill, because the fill moves vertices and not texture coordinates.
        const std::vector<Vector2> uvs = {{0.125f, 0.375f}, {0.375f, 0.375f}, {0.375f, 0.125f}, {0.125f, 0.125f}};
        scriptrt::TypedArray<Vector2>* actual = quad->GetMesh()->get_uv();
        ASSERT_EQ(4u, actual->Length());
        for (size_t i = 0; i < uvs.size(); ++i)
        {
            EXPECT_NEAR(uvs[i].x, (*actual)[i].x, kTolerance) << "fill " << c.fill << ", uv " << i;
            EXPECT_NEAR(uvs[i].y, (*actual)[i].y, kTolerance) << "the whole sprite is squeezed, uv " << i;
        }
        // Two triangles of three indices each.
        EXPECT_EQ(6u, quad->GetMesh()->get_triangles()->Length());
    }
}

TEST_F(SpriteMeshTest, AFilledQuadRebuildsOnlyForADifferentSpriteUnlessForced)
{
    Game::FilledSpriteQuad* quad = Quad();
    quad->SetFill(0.25f);
    EXPECT_EQ(nullptr, quad->GetMesh()) << "a fill before the first sprite builds nothing";
    VantoEngine::Sprite* sprite = AtlasSprite(16, 16, VantoEngine::Rect::New(0.0f, 0.0f, 16.0f, 16.0f));
    quad->SetSprite(sprite, false);
    VantoEngine::Mesh* mesh = quad->GetMesh();
    ASSERT_NE(nullptr, mesh);
    EXPECT_EQ(mesh, quad->meshFilter->get_sharedMesh());
    // Emptying the mesh behind the quad's back makes a rebuild visible: the vertex count stays 0
    // unless the quad writes its four vertices again.
    mesh->Clear();

    quad->SetSprite(sprite, false);
    EXPECT_EQ(0, mesh->get_vertexCount()) << "the same sprite again rebuilds nothing";
    quad->Refresh();
    EXPECT_EQ(4, mesh->get_vertexCount()) << "a refresh always rebuilds";
    EXPECT_EQ(mesh, quad->GetMesh()) << "the mesh is reused";

    // The null sprite is stored, but the mesh is neither cleared nor replaced, so the four
    // vertices from the refresh remain.
    quad->SetSprite(nullptr, false);
    EXPECT_EQ(nullptr, quad->GetSprite());
    EXPECT_EQ(4, mesh->get_vertexCount()) << "no sprite keeps the previous mesh";
}

TEST_F(SpriteMeshTest, TheQuadsTextureAndTintReachItsRendererThroughAPropertyBlock)
{
    Game::FilledSpriteQuad* quad = Quad();
    VantoEngine::Sprite* sprite = AtlasSprite(16, 16, VantoEngine::Rect::New(0.0f, 0.0f, 8.0f, 8.0f));
    quad->SetSprite(sprite, false);
    // Four different channel values, so swapped channels would fail the comparison at the end.
    quad->SetTint({0.25f, 0.5f, 0.75f, 1.0f});
    // The checks read the native renderer's own property block, not the quad's fields, so they
    // cover the whole way from the setters to what the renderer holds.
    const auto* renderer = static_cast<const ::Renderer*>(quad->renderer->GetNativePtr());
    const ShaderPropertySheet* sheet = renderer->GetPropertyBlock();
    ASSERT_NE(nullptr, sheet);
    const int texture = sheet->FindTexture(FastPropertyName("_MainTex"));
    // A negative index means the property is absent; stopping here keeps it from being used as an
    // index below.
    ASSERT_GE(texture, 0);
    const auto* native = static_cast<const ::Texture*>(sprite->get_texture()->GetNativePtr());
    EXPECT_EQ(static_cast<int32_t>(native->GetTextureID()), sheet->GetTextureValueAt(texture).textureID);
    // The tint is looked up as a vector property, the type under which the block is expected to
    // hold a colour.
    const int tint = sheet->FindPropertyIndex(FastPropertyName("_Color"), kShaderPropVector);
    ASSERT_GE(tint, 0);
    EXPECT_EQ(Vector4f(0.25f, 0.5f, 0.75f, 1.0f), sheet->GetVectorAt(tint));
}

TEST_F(SpriteMeshTest, ASlicedPanelReadsItsTextureGridFromTheSpriteRectangleAndBorder)
{
    // Border: left 4, bottom 6, right 8, top 10 pixels, on a 32 x 32 rectangle at (16, 0) of 64 x 64.
    Game::SlicedSpritePanel* panel =
        Panel(AtlasSprite(64, 64, VantoEngine::Rect::New(16.0f, 0.0f, 32.0f, 32.0f), {4.0f, 6.0f, 8.0f, 10.0f}));
    panel->Rebuild();
    // Across, the rectangle covers pixels 16 to 48. The left border of 4 puts the second line at
    // 16 + 4 = 20, the right border of 8 puts the third at 48 - 8 = 40, and each is divided by the
    // atlas width of 64.
    const float expected[] = {16.0f / 64, 20.0f / 64, 40.0f / 64, 48.0f / 64, 0.0f, 10.0f / 64, 26.0f / 64, 0.5f};
    const float actual[] = {panel->s0, panel->s1, panel->s2, panel->s3, panel->t0, panel->t1, panel->t2, panel->t3};
    for (size_t i = 0; i < std::size(expected); ++i)
        EXPECT_NEAR(expected[i], actual[i], kTolerance) << "grid line " << i << " (s0..s3, t0..t3)";
    scriptrt::TypedArray<Vector2>* uvs = panel->GetMesh()->get_uv();
    ASSERT_EQ(16u, uvs->Length());
    // Vertices are stored row by row, four to a row, so row 1, column 2 is index 1 * 4 + 2 = 6.
    EXPECT_NEAR(panel->s2, (*uvs)[6].x, kTolerance) << "row 1, column 2";
    EXPECT_NEAR(panel->t1, (*uvs)[6].y, kTolerance);
    // Nine cells of two triangles, three indices each: 9 * 2 * 3 = 54.
    EXPECT_EQ(54u, panel->GetMesh()->get_triangles()->Length());
    // Before any sizing, the columns come from edges at -1 and 1: -1, -1 + 1 = 0, 1 - 2 = -1 and
    // 1. The rows start at -1 and end at 1: -1, -1 - 1.5 = -2.5, 1 + 0.5 = 1.5 and 1. SetSize
    // replaces these positions.
    ExpectVertices({{-1, -1, 0},
                    {0, -1, 0},
                    {-1, -1, 0},
                    {1, -1, 0},
                    {-1, -2.5f, 0},
                    {0, -2.5f, 0},
                    {-1, -2.5f, 0},
                    {1, -2.5f, 0},
                    {-1, 1.5f, 0},
                    {0, 1.5f, 0},
                    {-1, 1.5f, 0},
                    {1, 1.5f, 0},
                    {-1, 1, 0},
                    {0, 1, 0},
                    {-1, 1, 0},
                    {1, 1, 0}},
                   panel->GetMesh(), "the initial rebuild puts row 0 at y = -1");
}

TEST_F(SpriteMeshTest, ASlicedPanelWithoutBorderStretchesTheWholeSpriteOverItsMiddleCell)
{
    Game::SlicedSpritePanel* panel = Panel(AtlasSprite(32, 32, VantoEngine::Rect::New(0.0f, 0.0f, 32.0f, 32.0f)));
    panel->Rebuild();
    // With no border the outer columns and rows have no extent in the texture, which leaves the
    // whole sprite to the middle cell. The paired lines must be exactly equal, not just close.
    EXPECT_EQ(panel->s0, panel->s1);
    EXPECT_EQ(panel->s2, panel->s3);
    EXPECT_EQ(panel->t0, panel->t1);
    EXPECT_EQ(panel->t2, panel->t3);
}

TEST_F(SpriteMeshTest, ASizedPanelKeepsItsCornerSizesAsItGrowsAndShrinksBelowTheCorners)
{
    Game::SlicedSpritePanel* panel =
        Panel(AtlasSprite(32, 32, VantoEngine::Rect::New(0.0f, 0.0f, 32.0f, 32.0f), {4.0f, 4.0f, 4.0f, 4.0f}));
    struct Case
    {
        Vector3 centre;
        Vector3 size;
    };
    // One panel takes all three sizes in turn, so the second case grows an already sized mesh and
    // the third shrinks it. The centre's z of 5 in the second case must not reach the vertices,
    // which stay at z = 0.
    const Case cases[] = {{{0, 0, 0}, {10, 6, 0}}, {{2, -1, 5}, {20, 8, 0}}, {{0, 0, 0}, {2, 1, 0}}};
    for (const Case& c : cases)
    {
        panel->SetSize(c.centre, c.size);
        const float left = c.centre.x - c.size.x * 0.5f;
        const float right = c.centre.x + c.size.x * 0.5f;
        const float top = c.centre.y + c.size.y * 0.5f;
        const float bottom = c.centre.y - c.size.y * 0.5f;
        // For the 10 x 6 panel at the origin the columns are -5, -4, 3, 5 and the rows 3, 1.5,
        // -2.5, -3. At 2 x 1 the borders (1 + 2 wide) no longer fit: the columns become -1, 0, -1,
        // 1, so the inner lines cross, and the corners still keep their sizes.
        const float xs[] = {left, left + 1.0f, right - 2.0f, right};
        const float ys[] = {top, top - 1.5f, bottom + 0.5f, bottom};
        std::vector<Vector3> expected;
        for (const float y : ys)
            for (const float x : xs)
                expected.push_back({x, y, 0});
        ExpectVertices(expected, panel->GetMesh(), "row 0 on top, the corners at their sizes, z = 0");
    }
}

TEST_F(SpriteMeshTest, SizingANeverBuiltPanelBuildsItFirst)
{
    Game::SlicedSpritePanel* panel = Panel(AtlasSprite(32, 32, VantoEngine::Rect::New(0.0f, 0.0f, 32.0f, 32.0f)));
    EXPECT_EQ(nullptr, panel->GetMesh());
    panel->SetSize({0, 0, 0}, {4, 4, 0});
    ASSERT_NE(nullptr, panel->GetMesh());
    EXPECT_EQ(panel->GetMesh(), panel->meshFilter->get_sharedMesh());
    EXPECT_EQ(16, panel->GetMesh()->get_vertexCount());
    // A height of 4 around 0 puts the top row at 2. The build alone would leave vertex 0 at y =
    // -1, so this value shows that the sizing was applied after the build.
    EXPECT_NEAR(2.0f, (*panel->GetMesh()->get_vertices())[0].y, kTolerance) << "placed after the build";
}
// A mesh made in code is no part of any scene: it goes with the behaviour that made it.
TEST_F(SpriteMeshTest, TheMeshesGoWithTheirBehaviours)
{
    Game::FilledSpriteQuad* quad = Quad();
    quad->SetSprite(AtlasSprite(16, 16, VantoEngine::Rect::New(0.0f, 0.0f, 8.0f, 8.0f)), false);
    Game::SlicedSpritePanel* panel = Panel(AtlasSprite(16, 16, VantoEngine::Rect::New(0.0f, 0.0f, 16.0f, 16.0f)));
    panel->SetSize({}, {4.0f, 4.0f, 0.0f});
    VantoEngine::Mesh* quadMesh = quad->GetMesh();
    VantoEngine::Mesh* panelMesh = panel->GetMesh();
    // Both meshes must exist and be alive first, otherwise the checks after the destruction would
    // prove nothing.
    ASSERT_TRUE(VantoEngine::IsAlive(quadMesh) && VantoEngine::IsAlive(panelMesh));
    // Immediate destruction, because the checks follow at once with no frame run in between.
    VantoEngine::Object::DestroyImmediate(quad->get_gameObject());
    VantoEngine::Object::DestroyImmediate(panel->get_gameObject());
    EXPECT_FALSE(VantoEngine::IsAlive(quadMesh));
    EXPECT_FALSE(VantoEngine::IsAlive(panelMesh));
}
} // namespace spritemeshtests
