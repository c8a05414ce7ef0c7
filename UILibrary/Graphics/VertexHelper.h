#pragma once

// VantoEngine.UI.VertexHelper: the library's UI mesh builder. A graphic fills one with vertices and
// triangles, mesh effects read and rewrite it, and FillMesh copies it into the mesh that goes to the
// canvas renderer. It keeps one list per vertex attribute (positions, colours, uv0, uv1, normals,
// tangents) and one of indices rather than vertex records, so filling a mesh is seven channel copies of
// the lists themselves; record forms (UIVertex) exist for effects that prefer them.
//
// The seven lists come from the list pools (ListRecycler) when the helper is made and go back on
// Dispose; Clear keeps their capacity, so a reused helper allocates nothing. Nothing checks that the six
// vertex lists stay as long as each other or that indices name vertices: the operations keep that.
// After Dispose every operation raises the null-reference error. Main thread only.

#include <cstdint>

#include "ScriptingAPI/Graphics/Mesh.h"
#include "ScriptingAPI/Math/Color32.h"
#include "ScriptingAPI/Math/UIVertex.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "ScriptingAPI/Math/Vector4.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace VantoEngine::UI
{
// A UI mesh's vertex limit: FillMesh refuses this many vertices or more.
inline constexpr int32_t kVertexHelperMaxVertices = 65000;
inline constexpr const char* kVertexHelperTooManyVertices =
    "A UI mesh takes fewer than 65000 vertices; the mesh is left empty.";

class VertexHelper final : public scriptrt::ManagedObject, public scriptrt::IDisposable
{
    SCRIPTRT_MANAGED_CLASS(VertexHelper)
public:
    static VertexHelper* New();
    // Holds the mesh's positions, colours, first and second texture coordinates, normals, tangents and the
    // indices of its sub-mesh 0.
    static VertexHelper* New(Mesh* mesh);
    void Construct();
    void Construct(Mesh* mesh);

    void Clear();
    int32_t get_vertexCount();
    int32_t get_indexCount();
    // The index list's out-of-range error for a vertex that is not there; nothing is written then.
    void ReadVertex(UIVertex& vertex, int32_t i);
    void WriteVertex(UIVertex vertex, int32_t i);
    // The mesh cleared (its layout kept), then, below the vertex limit, the seven lists as its channels
    // and sub-mesh 0, and its bounds; at the limit or above, the argument error with the mesh left empty.
    void FillMesh(Mesh* mesh);
    void Dispose();

    void AddVertex(Vector3 position, Color32 color, Vector2 uv0, Vector2 uv1, Vector3 normal, Vector4 tangent);
    void AddVertex(UIVertex vertex);
    // uv1 (0, 0), the default normal and tangent.
    void AddVertex(Vector3 position, Color32 color, Vector2 uv0);
    void AddTriangle(int32_t idx0, int32_t idx1, int32_t idx2);
    // Vertices 0 to 3 of the array and the triangles (s, s+1, s+2), (s+2, s+3, s) over them. A shorter
    // array raises the index error at the missing vertex, the vertices before it staying added.
    void AddQuad(scriptrt::TypedArray<UIVertex>* verts);
    // The records replace the six vertex lists (when given); the indices are appended (when given).
    void AddVertexStream(scriptrt::List<UIVertex>* verts, scriptrt::List<int32_t>* indices);
    // A triangle list of records: they replace the vertex lists and the indices become 0 .. n-1. Nothing
    // for null.
    void AddTriangleStream(scriptrt::List<UIVertex>* verts);
    // The output becomes one record per index, in index order: the expanded triangle list. Nothing for null.
    void GetTriangleStream(scriptrt::List<UIVertex>* stream);

    static Vector3 defaultNormal;  // the engine's back vector
    static Vector4 defaultTangent; // (1, 0, 0, -1)

    scriptrt::List<Vector3>* m_Positions = nullptr;
    scriptrt::List<Color32>* m_Colors = nullptr;
    scriptrt::List<Vector2>* m_Uv0S = nullptr;
    scriptrt::List<Vector2>* m_Uv1S = nullptr;
    scriptrt::List<Vector3>* m_Normals = nullptr;
    scriptrt::List<Vector4>* m_Tangents = nullptr;
    scriptrt::List<int32_t>* m_Indices = nullptr;

private:
    // The null-reference error once the lists have gone back.
    void RequireLists() const;
};
} // namespace VantoEngine::UI
