#pragma once

// VantoEngine.CanvasRenderer: the per-element component the UI library pushes its mesh, colour,
// materials, textures and clipping into; also converts between lists of UIVertex records and separate
// vertex streams.

#include <cstdint>

#include "ScriptingAPI/Core/Component.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Mesh.h"
#include "ScriptingAPI/Graphics/Texture.h"
#include "ScriptingAPI/Math/Color.h"
#include "ScriptingAPI/Math/Rect.h"
#include "ScriptingAPI/Math/UIVertex.h"

namespace VantoEngine
{
class CanvasRenderer final : public Component
{
    SCRIPTRT_MANAGED_CLASS(CanvasRenderer)
public:
    void SetColor(Color color);
    Color GetColor();
    void SetMesh(Mesh* mesh); // the engine copies what it needs
    void EnableRectClipping(Rect rect);
    void DisableRectClipping();
    void set_hasPopInstruction(bool value);
    int32_t get_materialCount();
    void set_materialCount(int32_t value);
    void SetMaterial(Material* material, int32_t index);
    // At index 0, the count raised to at least 1, then the texture.
    void SetMaterial(Material* material, Texture* texture);
    Material* GetMaterial(int32_t index);
    Material* GetMaterial(); // index 0
    void set_popMaterialCount(int32_t value);
    void SetPopMaterial(Material* material, int32_t index);
    void SetTexture(Texture* texture);
    void SetAlphaTexture(Texture* texture);
    void Clear();
    bool get_cull();
    void set_cull(bool value);
    int32_t get_absoluteDepth();
    bool get_hasMoved();

    // Obsolete: quads of `size` vertices (two triangles each) into a mesh that is set and destroyed at
    // once. Reads are tested against the array: a size past its end raises before the mesh is set.
    void SetVertices(scriptrt::TypedArray<UIVertex>* vertices, int32_t size);

    static void SplitUIVertexStreams(scriptrt::List<UIVertex>* verts, scriptrt::List<Vector3>* positions,
                                     scriptrt::List<Color32>* colors, scriptrt::List<Vector2>* uv0S,
                                     scriptrt::List<Vector2>* uv1S, scriptrt::List<Vector3>* normals,
                                     scriptrt::List<Vector4>* tangents, scriptrt::List<int32_t>* indicies);
    static void CreateUIVertexStream(scriptrt::List<UIVertex>* verts, scriptrt::List<Vector3>* positions,
                                     scriptrt::List<Color32>* colors, scriptrt::List<Vector2>* uv0S,
                                     scriptrt::List<Vector2>* uv1S, scriptrt::List<Vector3>* normals,
                                     scriptrt::List<Vector4>* tangents, scriptrt::List<int32_t>* indicies);
    static void AddUIVertexStream(scriptrt::List<UIVertex>* verts, scriptrt::List<Vector3>* positions,
                                  scriptrt::List<Color32>* colors, scriptrt::List<Vector2>* uv0S,
                                  scriptrt::List<Vector2>* uv1S, scriptrt::List<Vector3>* normals,
                                  scriptrt::List<Vector4>* tangents);
};

constexpr const char* kCanvasRendererSetVerticesObsolete =
    "UI System now uses meshes. Generate a mesh and use 'SetMesh' instead";
} // namespace VantoEngine
