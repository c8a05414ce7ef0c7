/*
 * Draws a rectangle as nine cells over sixteen shared vertices, so that its borders keep their
 * width at any size. Rebuild reads the sprite, fills the texture coordinates and triangles and
 * gives the renderer its texture, leaving a placeholder shape. SetCorners then rewrites only the
 * vertex positions, so a resize leaves the texture mapping alone. SetSize turns a centre and size
 * into corners and calls Rebuild first when there is no mesh. Construct must have run before any
 * of these, as it allocates the arrays they fill.
 */
#include "Game/UI/Map/SlicedSpritePanel.h"

#include "Game/UI/Map/SpriteMeshProperties.h"
#include "ScriptingAPI/Graphics/MaterialPropertyBlock.h"
#include "ScriptingAPI/Graphics/Mesh.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "ScriptingAPI/Graphics/Texture2D.h"

namespace Game
{
namespace
{
const VantoEngine::Vector3 kUp{0.0f, 1.0f, 0.0f};
const VantoEngine::Vector3 kRight{1.0f, 0.0f, 0.0f};

// Two triangles for each of the nine cells of the grid, facing the map camera.
scriptrt::TypedArray<int32_t>* PanelTriangles()
{
    // The indices depend only on the grid size, so one array made on first use serves all panels.
    static scriptrt::TypedArray<int32_t>* const s_Triangles = []
    {
        constexpr int32_t kCells = SlicedSpritePanel::kGridSize - 1;
        auto* triangles = scriptrt::NewArray<int32_t>(kCells * kCells * 6);
        scriptrt::GCHandleNew(triangles); // shared by every panel for the program's life
        size_t at = 0;
        for (int32_t row = 0; row < kCells; ++row)
            for (int32_t column = 0; column < kCells; ++column)
            {
                // Row 1, column 2 gives topLeft 6 and bottomLeft 10, hence the triangles 6, 7, 11
                // and 11, 10, 6.
                const int32_t topLeft = row * SlicedSpritePanel::kGridSize + column;
                const int32_t bottomLeft = topLeft + SlicedSpritePanel::kGridSize;
                for (const int32_t index : {topLeft, topLeft + 1, bottomLeft + 1, bottomLeft + 1, bottomLeft, topLeft})
                    (*triangles)[at++] = index;
            }
        return triangles;
    }();
    return s_Triangles;
}
} // namespace

void SlicedSpritePanel::Construct()
{
    vertices = scriptrt::NewArray<VantoEngine::Vector3>(kVertexCount);
    uvs = scriptrt::NewArray<VantoEngine::Vector2>(kVertexCount);
}

void SlicedSpritePanel::Rebuild()
{
    VantoEngine::Texture2D* texture = sprite->get_texture();
    const float width = static_cast<float>(texture->get_width());
    const float height = static_cast<float>(texture->get_height());
    const VantoEngine::Rect rect = sprite->get_textureRect();
    const VantoEngine::Vector4 border = sprite->get_border(); // left, bottom, right, top
    // Pixels become fractions of the whole texture: for a texture 200 wide, a rect from 50 to 150
    // and side borders of 10 and 20, the four columns fall at 0.25, 0.3, 0.65 and 0.75.
    s0 = rect.get_xMin() / width;
    s1 = (rect.get_xMin() + border.x) / width;
    s2 = (rect.get_xMax() - border.z) / width;
    s3 = rect.get_xMax() / width;
    // The lower inner line takes the top border and the upper one the bottom border.
    t0 = rect.get_yMin() / height;
    t1 = (rect.get_yMin() + border.w) / height;
    t2 = (rect.get_yMax() - border.y) / height;
    t3 = rect.get_yMax() / height;
    if (propertyBlock == nullptr)
        propertyBlock = VantoEngine::MaterialPropertyBlock::New();
    if (mesh == nullptr)
        mesh = VantoEngine::Mesh::New();
    mesh->Clear();
    // SetCorners writes into the mesh, so the mesh must exist by now, and the uvs and triangles
    // below need its sixteen vertices. These corners only stand in until the next SetCorners or
    // SetSize.
    SetCorners({-1.0f, -1.0f, -1.0f}, {1.0f, 1.0f, 1.0f});
    const float s[kGridSize] = {s0, s1, s2, s3};
    const float t[kGridSize] = {t0, t1, t2, t3};
    for (int32_t row = 0; row < kGridSize; ++row)
        for (int32_t column = 0; column < kGridSize; ++column)
            (*uvs)[static_cast<size_t>(row * kGridSize + column)] = {s[column], t[row]};
    mesh->set_uv(uvs);
    mesh->set_triangles(PanelTriangles());
    mesh->RecalculateBounds();
    mesh->RecalculateNormals();
    meshFilter->set_mesh(mesh);
    propertyBlock->SetTexture(SpriteMeshProperties::Id(SpriteMeshProperties::kTexture), texture);
    renderer->SetPropertyBlock(propertyBlock);
}

void SlicedSpritePanel::SetCorners(VantoEngine::Vector3 first, VantoEngine::Vector3 opposite)
{
    corner0 = {first.x, first.y, 0.0f};
    corner1 = {opposite.x, first.y, 0.0f};
    corner2 = {opposite.x, opposite.y, 0.0f};
    corner3 = {first.x, opposite.y, 0.0f};
    const VantoEngine::Vector3 left = kRight * leftSize;
    const VantoEngine::Vector3 right = kRight * rightSize;
    const VantoEngine::Vector3 top = kUp * topSize;
    const VantoEngine::Vector3 bottom = kUp * bottomSize;
    // Rows 1 and 2 are measured inward from the outer edges. Corners (-5, 3) and (5, -3) with all
    // borders 1 give columns at x = -5, -4, 4, 5 and rows at y = 3, 2, -2, -3. The first corner
    // must be the upper left for the borders to point inward, and the panel at least as large as
    // its two opposite borders together, since nothing here clamps them.
    const VantoEngine::Vector3 rows[kGridSize][kGridSize] = {
        {corner0, corner0 + left, corner1 - right, corner1},
        {corner0 - top, corner0 - top + left, corner1 - top - right, corner1 - top},
        {corner3 + bottom, corner3 + bottom + left, corner2 + bottom - right, corner2 + bottom},
        {corner3, corner3 + left, corner2 - right, corner2},
    };
    for (int32_t row = 0; row < kGridSize; ++row)
        for (int32_t column = 0; column < kGridSize; ++column)
            (*vertices)[static_cast<size_t>(row * kGridSize + column)] = rows[row][column];
    mesh->set_vertices(vertices);
    mesh->RecalculateBounds();
}

void SlicedSpritePanel::SetSize(VantoEngine::Vector3 centre, VantoEngine::Vector3 size)
{
    // The corner directions count in half sizes: size (10, 6) around the origin gives the corners
    // (-5, 3) and (5, -3).
    const VantoEngine::Vector3 half = size * 0.5f;
    if (mesh == nullptr)
        Rebuild();
    SetCorners(centre + VantoEngine::Vector3::Scale(firstCornerDirection, half),
               centre + VantoEngine::Vector3::Scale(oppositeCornerDirection, half));
}

void SlicedSpritePanel::OnDestroy()
{
    if (VantoEngine::IsAlive(mesh))
        VantoEngine::Object::DestroyImmediate(mesh);
    // Cleared so that a later SetSize sees no mesh instead of a destroyed one.
    mesh = nullptr;
}

SCRIPTRT_CLASS(SlicedSpritePanel, "Game.dll", "Game", "SlicedSpritePanel", VantoEngine::NovaBehaviour)
{
    c.AddField("sprite", &SlicedSpritePanel::sprite);
    c.AddField("meshFilter", &SlicedSpritePanel::meshFilter);
    c.AddField("renderer", &SlicedSpritePanel::renderer);
    c.AddField("leftSize", &SlicedSpritePanel::leftSize);
    c.AddField("rightSize", &SlicedSpritePanel::rightSize);
    c.AddField("topSize", &SlicedSpritePanel::topSize);
    c.AddField("bottomSize", &SlicedSpritePanel::bottomSize);
    c.AddMethod<&SlicedSpritePanel::Construct>(".ctor");
    c.AddMethod<&SlicedSpritePanel::OnDestroy>("OnDestroy");
}
} // namespace Game
