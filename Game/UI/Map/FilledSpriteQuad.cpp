/*
 * Builds a four-vertex mesh for one sprite and gives the renderer its texture and tint. SetSprite
 * does the full build: UVs, vertices, triangles, mesh filter and property block; SetFill later
 * rewrites the vertices alone. A fill set before the mesh exists waits in its field until
 * SetSprite builds. Construct has to run first, since it allocates the vertex and UV arrays that
 * later rebuilds fill again.
 */
#include "Game/UI/Map/FilledSpriteQuad.h"

#include <algorithm>
#include <cmath>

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
// Two triangles over the four vertices, facing the map camera.
scriptrt::TypedArray<int32_t>* QuadTriangles()
{
    static scriptrt::TypedArray<int32_t>* const s_Triangles = []
    {
        // 0-1-2 covers the upper right half and 2-3-0 the lower left, both clockwise in the
        // header's vertex order.
        constexpr int32_t kIndices[] = {0, 1, 2, 2, 3, 0};
        auto* triangles = scriptrt::NewArray<int32_t>(std::size(kIndices));
        scriptrt::GCHandleNew(triangles); // shared by every quad for the program's life
        for (size_t i = 0; i < std::size(kIndices); ++i)
            (*triangles)[i] = kIndices[i];
        return triangles;
    }();
    return s_Triangles;
}
} // namespace

void FilledSpriteQuad::Construct()
{
    vertices = scriptrt::NewArray<VantoEngine::Vector3>(kVertexCount);
    uvs = scriptrt::NewArray<VantoEngine::Vector2>(kVertexCount);
}

void FilledSpriteQuad::SetSprite(VantoEngine::Sprite* value, bool force)
{
    // Refresh passes force because a sprite that came from scene data already equals the field,
    // and would otherwise never be built.
    if (value == sprite && !force)
        return;
    sprite = value;
    if (!VantoEngine::IsAlive(sprite))
        return;
    VantoEngine::Texture2D* texture = sprite->get_texture();
    if (!VantoEngine::IsAlive(texture))
        return;
    // Turns the sprite's pixel rectangle into texture coordinates: x from 64 to 128 in a texture
    // 256 wide gives u from 0.25 to 0.5.
    const float inverseWidth = 1.0f / static_cast<float>(texture->get_width());
    const float inverseHeight = 1.0f / static_cast<float>(texture->get_height());
    const VantoEngine::Rect rect = sprite->get_textureRect();
    uMin = rect.get_xMin() * inverseWidth;
    vMin = rect.get_yMin() * inverseHeight;
    uMax = rect.get_xMax() * inverseWidth;
    vMax = rect.get_yMax() * inverseHeight;
    EnsurePropertyBlock();
    if (mesh == nullptr)
        mesh = VantoEngine::Mesh::New();
    // The mesh is reused from sprite to sprite. Vertices go in before the UVs and triangles, which
    // belong to them by index.
    mesh->Clear();
    // Uses the current fill, so a cut quad stays cut when its sprite changes.
    RebuildVertices();
    (*uvs)[0] = {uMin, vMax};
    (*uvs)[1] = {uMax, vMax};
    (*uvs)[2] = {uMax, vMin};
    (*uvs)[3] = {uMin, vMin};
    mesh->set_uv(uvs);
    mesh->set_triangles(QuadTriangles());
    meshFilter->set_mesh(mesh);
    propertyBlock->SetTexture(SpriteMeshProperties::Id(SpriteMeshProperties::kTexture), texture);
    renderer->SetPropertyBlock(propertyBlock);
}

void FilledSpriteQuad::SetFill(float fraction)
{
    // Not a number (a ratio of nothing) shows nothing rather than a quad of undefined corners.
    fill = std::isnan(fraction) ? 0.0f : std::clamp(fraction, 0.0f, 1.0f);
    RebuildVertices();
}

void FilledSpriteQuad::SetTint(VantoEngine::Color colour)
{
    // Tint may come before the first sprite. Both use this one block, so setting the one keeps the
    // other.
    EnsurePropertyBlock();
    propertyBlock->SetColor(SpriteMeshProperties::Id(SpriteMeshProperties::kColour), colour);
    renderer->SetPropertyBlock(propertyBlock);
}

void FilledSpriteQuad::RebuildVertices()
{
    // No mesh yet: the fill is already stored. Otherwise a fill of 0.25 puts the right corners at
    // x = -0.25, with the left ones staying at -0.5.
    if (mesh == nullptr)
        return;
    (*vertices)[0] = {-0.5f, 0.5f, 0.0f};
    (*vertices)[1] = {fill - 0.5f, 0.5f, 0.0f};
    (*vertices)[2] = {fill - 0.5f, -0.5f, 0.0f};
    (*vertices)[3] = {-0.5f, -0.5f, 0.0f};
    mesh->set_vertices(vertices);
    // Bounds and normals derive from the vertices; left alone, the bounds would still describe the
    // former width.
    mesh->RecalculateBounds();
    mesh->RecalculateNormals();
}

void FilledSpriteQuad::EnsurePropertyBlock()
{
    if (propertyBlock == nullptr)
        propertyBlock = VantoEngine::MaterialPropertyBlock::New();
}

void FilledSpriteQuad::OnDestroy()
{
    // The mesh may be null or already destroyed; the pointer is cleared in each case.
    if (VantoEngine::IsAlive(mesh))
        VantoEngine::Object::DestroyImmediate(mesh);
    mesh = nullptr;
}

SCRIPTRT_CLASS(FilledSpriteQuad, "Game.dll", "Game", "FilledSpriteQuad", VantoEngine::NovaBehaviour)
{
    c.AddField("sprite", &FilledSpriteQuad::sprite);
    c.AddField("meshFilter", &FilledSpriteQuad::meshFilter);
    c.AddField("renderer", &FilledSpriteQuad::renderer);
    c.AddMethod<&FilledSpriteQuad::Construct>(".ctor");
    c.AddMethod<&FilledSpriteQuad::OnDestroy>("OnDestroy");
}
} // namespace Game
