#pragma once

// A nine-slice panel in the local z = 0 plane: a 4 x 4 vertex grid whose corner columns and rows keep
// their configured sizes while the middle stretches, textured from a bordered atlas sprite. The texture
// goes to the renderer through a property block. Built on the first SetSize (or Rebuild); the sprite,
// mesh filter and renderer must be configured by then. Main thread only.

#include "ScriptingAPI/Core/NovaBehaviour.h"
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
class SlicedSpritePanel : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(SlicedSpritePanel)
public:
    // Vertex index = row x 4 + column; row 0 along the first corner's edge, column 0 on its side.
    static constexpr int32_t kGridSize = 4;
    static constexpr int32_t kVertexCount = kGridSize * kGridSize;

    // Scene data.
    VantoEngine::Sprite* sprite = nullptr;
    VantoEngine::MeshFilter* meshFilter = nullptr;
    VantoEngine::Renderer* renderer = nullptr;
    // Border widths in local units.
    float leftSize = 0.0f;
    float rightSize = 0.0f;
    float topSize = 0.0f;
    float bottomSize = 0.0f;
    // State.
    VantoEngine::MaterialPropertyBlock* propertyBlock = nullptr;
    VantoEngine::Mesh* mesh = nullptr;
    float s0 = 0.0f, t0 = 0.0f, s1 = 0.0f, t1 = 0.0f, s2 = 0.0f, t2 = 0.0f, s3 = 0.0f, t3 = 0.0f;
    VantoEngine::Vector3 firstCornerDirection{-1.0f, 1.0f, 0.0f}; // in half sizes from the centre
    VantoEngine::Vector3 oppositeCornerDirection{1.0f, -1.0f, 0.0f};
    scriptrt::TypedArray<VantoEngine::Vector3>* vertices = nullptr;
    scriptrt::TypedArray<VantoEngine::Vector2>* uvs = nullptr;
    VantoEngine::Vector3 corner0, corner1, corner2, corner3;

    void Construct();
    // The mesh made in code goes with its behaviour.
    void OnDestroy();

    void Rebuild();
    // Only x and y of the corners are used; the panel stays at local z = 0.
    void SetCorners(VantoEngine::Vector3 first, VantoEngine::Vector3 opposite);
    // Places the panel around the centre, building it first when it was never built.
    void SetSize(VantoEngine::Vector3 centre, VantoEngine::Vector3 size);
    VantoEngine::Mesh* GetMesh() const { return mesh; }
};
} // namespace Game
