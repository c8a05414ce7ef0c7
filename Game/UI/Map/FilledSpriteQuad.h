#pragma once

// A unit quad in the local x-y plane that shows an atlas sprite and can be cut to a fraction of its
// width (the left edge stays, the right edge moves; the whole sprite is squeezed into what remains).
// Texture and tint go to the renderer through a property block, never a material copy. Built on the
// first SetSprite; main thread only.

#include "ScriptingAPI/Core/NovaBehaviour.h"
#include "ScriptingAPI/Math/Color.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/Math/Vector3.h"

namespace VantoEngine
{
class MaterialPropertyBlock;
class Mesh;
class MeshFilter;
class Renderer;
class Sprite;
} // namespace VantoEngine

namespace Game
{
class FilledSpriteQuad : public VantoEngine::NovaBehaviour // also called FlagMesh
{
    SCRIPTRT_MANAGED_CLASS(FilledSpriteQuad)
public:
    // Vertex order: 0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left.
    static constexpr int32_t kVertexCount = 4;

    // Scene data.
    VantoEngine::Sprite* sprite = nullptr;
    VantoEngine::MeshFilter* meshFilter = nullptr;
    VantoEngine::Renderer* renderer = nullptr;
    // State.
    float fill = 1.0f;
    VantoEngine::MaterialPropertyBlock* propertyBlock = nullptr;
    VantoEngine::Mesh* mesh = nullptr;
    float uMin = 0.0f;
    float vMin = 0.0f;
    float uMax = 0.0f;
    float vMax = 0.0f;
    scriptrt::TypedArray<VantoEngine::Vector3>* vertices = nullptr;
    scriptrt::TypedArray<VantoEngine::Vector2>* uvs = nullptr;

    void Construct();
    // The mesh made in code goes with its behaviour.
    void OnDestroy();

    // Rebuilds for a different sprite, or always when forced; a null sprite or one without texture is
    // stored and leaves the mesh as it was.
    void SetSprite(VantoEngine::Sprite* value, bool force);
    void Refresh() { SetSprite(sprite, true); }
    // Clamped to 0..1; rebuilds the vertices when the mesh exists.
    void SetFill(float fraction);
    void SetTint(VantoEngine::Color colour);
    VantoEngine::Sprite* GetSprite() const { return sprite; }
    float GetFill() const { return fill; }
    VantoEngine::Mesh* GetMesh() const { return mesh; }

private:
    void RebuildVertices();
    void EnsurePropertyBlock();
};
} // namespace Game
