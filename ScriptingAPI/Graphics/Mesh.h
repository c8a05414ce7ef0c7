#pragma once

// VantoEngine.Mesh: the handle of a native mesh (vertex channels, sub-meshes of indices, bounds), and
// VantoEngine.MeshFilter, the component holding the mesh a renderer draws. Every channel moves through
// one pair of natives keyed by channel, element format and dimension; the scripting side picks format
// and dimension, tests readability (printing the engine's error instead of raising) and passes lists
// as their backing array and count, so per-frame builders can reuse lists without allocating.

#include <cstdint>

#include "ScriptingAPI/Core/CombineInstance.h"
#include "ScriptingAPI/Core/Component.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Math/Bounds.h"
#include "ScriptingAPI/Math/Color32.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "ScriptingAPI/Math/Vector4.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace VantoEngine
{
// VantoEngine.MeshTopology, passed as its integer.
enum class MeshTopology : int32_t
{
    Triangles = 0,
    Quads = 2,
    Lines = 3,
    LineStrip = 4,
    Points = 5,
};

class Mesh final : public Object
{
    SCRIPTRT_MANAGED_CLASS(Mesh)
public:
    // Mesh/InternalShaderChannel.
    enum class InternalShaderChannel : int32_t
    {
        Vertex = 0,
        Normal = 1,
        Color = 2,
        TexCoord0 = 3,
        TexCoord1 = 4,
        TexCoord2 = 5,
        TexCoord3 = 6,
        Tangent = 7,
    };
    // Mesh/InternalVertexChannelType: float components, or one packed 32-bit colour per element.
    enum class InternalVertexChannelType : int32_t
    {
        Float = 0,
        Color = 2,
    };

    static Mesh* New(); // a new empty native mesh
    void Construct();

    void Clear(); // keeps the vertex layout
    void Clear(bool keepVertexLayout);

    scriptrt::TypedArray<Vector3>* get_vertices();
    void set_vertices(scriptrt::TypedArray<Vector3>* value);
    scriptrt::TypedArray<Vector3>* get_normals();
    void set_normals(scriptrt::TypedArray<Vector3>* value);
    scriptrt::TypedArray<Vector4>* get_tangents();
    void set_tangents(scriptrt::TypedArray<Vector4>* value);
    scriptrt::TypedArray<Vector2>* get_uv();
    void set_uv(scriptrt::TypedArray<Vector2>* value);
    scriptrt::TypedArray<Vector2>* get_uv2();
    void set_uv2(scriptrt::TypedArray<Vector2>* value);
    scriptrt::TypedArray<Color32>* get_colors();
    void set_colors(scriptrt::TypedArray<Color32>* value);

    void SetVertices(scriptrt::List<Vector3>* inVertices);
    void SetNormals(scriptrt::List<Vector3>* inNormals);
    void SetTangents(scriptrt::List<Vector4>* inTangents);
    void SetColors(scriptrt::List<Color32>* inColors);
    // Sets 0 to 3; any other index logs an error and writes nothing.
    void SetUVs(int32_t channel, scriptrt::List<Vector2>* uvs);

    scriptrt::TypedArray<int32_t>* get_triangles(); // every sub-mesh's
    void set_triangles(scriptrt::TypedArray<int32_t>* value);
    void SetTriangles(scriptrt::List<int32_t>* triangles, int32_t submesh);
    void SetTriangles(scriptrt::List<int32_t>* triangles, int32_t submesh, bool calculateBounds);
    void SetIndices(scriptrt::TypedArray<int32_t>* indices, MeshTopology topology, int32_t submesh);
    void SetIndices(scriptrt::TypedArray<int32_t>* indices, MeshTopology topology, int32_t submesh,
                    bool calculateBounds);
    scriptrt::TypedArray<int32_t>* GetIndices(int32_t submesh);

    Bounds get_bounds();
    void set_bounds(Bounds value);
    void RecalculateBounds();
    void RecalculateNormals();
    void MarkDynamic();
    int32_t get_vertexCount();
    int32_t get_subMeshCount();
    void CombineMeshes(scriptrt::TypedArray<CombineInstance>* combine, bool mergeSubMeshes, bool useMatrices);

    // The channel transfers, instantiated for Vector2, Vector3, Vector4 and Color32. The short forms
    // use float components and the channel's default dimension.
    template <class T>
    scriptrt::TypedArray<T>* GetAllocArrayFromChannel(InternalShaderChannel channel, InternalVertexChannelType format,
                                                      int32_t dimension);
    template <class T> scriptrt::TypedArray<T>* GetAllocArrayFromChannel(InternalShaderChannel channel);
    template <class T>
    void SetArrayForChannel(InternalShaderChannel channel, InternalVertexChannelType format, int32_t dimension,
                            scriptrt::TypedArray<T>* values);
    template <class T> void SetArrayForChannel(InternalShaderChannel channel, scriptrt::TypedArray<T>* values);
    template <class T>
    void SetListForChannel(InternalShaderChannel channel, InternalVertexChannelType format, int32_t dimension,
                           scriptrt::List<T>* values);
    template <class T> void SetListForChannel(InternalShaderChannel channel, scriptrt::List<T>* values);
    template <class T> void SetUvsImpl(int32_t uvIndex, int32_t dimension, scriptrt::List<T>* uvs);

    // ArgumentException naming the parameter for a channel outside 0..7 or a set index outside 0..3.
    static int32_t DefaultDimensionForChannel(InternalShaderChannel channel);
    static InternalShaderChannel GetUVChannel(int32_t uvIndex);

    // Writes `count` elements of `values` when the mesh is readable, else prints the channel error.
    void SetSizedArrayForChannel(InternalShaderChannel channel, InternalVertexChannelType format, int32_t dimension,
                                 scriptrt::Array* values, int32_t count);
    // Prints the engine's error and fails for an unreadable mesh or a sub-mesh it does not have.
    bool CheckCanAccessSubmesh(int32_t submesh, bool errorAboutTriangles);
    bool CheckCanAccessSubmeshTriangles(int32_t submesh) { return CheckCanAccessSubmesh(submesh, true); }
    bool CheckCanAccessSubmeshIndices(int32_t submesh) { return CheckCanAccessSubmesh(submesh, false); }

    bool get_canAccess();
    void PrintErrorCantAccessMesh(InternalShaderChannel channel);
    void PrintErrorCantAccessMeshForIndices();
    void PrintErrorBadSubmeshIndexTriangles();
    void PrintErrorBadSubmeshIndexIndices();
    bool HasChannel(InternalShaderChannel channel);
    // The list's backing array itself (it may be longer than the list).
    static scriptrt::Array* ExtractArrayFromList(scriptrt::ManagedObject* list);
};

class MeshFilter final : public Component
{
    SCRIPTRT_MANAGED_CLASS(MeshFilter)
public:
    Mesh* get_mesh();
    void set_mesh(Mesh* value);
    Mesh* get_sharedMesh();
    void set_sharedMesh(Mesh* value);
};
} // namespace VantoEngine

SCRIPTRT_ENUM_CLASS_OF(VantoEngine::MeshTopology)
SCRIPTRT_ENUM_CLASS_OF(VantoEngine::Mesh::InternalShaderChannel)
SCRIPTRT_ENUM_CLASS_OF(VantoEngine::Mesh::InternalVertexChannelType)
