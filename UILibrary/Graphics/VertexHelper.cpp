/*
 * Gathers UI geometry in seven parallel lists, six holding one vertex attribute each and one
 * holding triangle indices, and copies the result into a Mesh. Construct borrows the lists from
 * ListRecycler, the Add methods and the stream methods work on them, FillMesh uploads them, and
 * Dispose hands them back. A vertex is not stored as one record: it is whatever sits at the same
 * position in the six attribute lists, so they have to grow together. After Dispose the list
 * pointers are null and further use raises a null reference. The closing class block registers the
 * fields and methods with the script runtime.
 */
#include "UILibrary/Graphics/VertexHelper.h"

#include "ScriptingAPI/Core/ManagedCasts.h"
#include "ScriptingAPI/UI/CanvasRenderer.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Core/ListRecycler.h"
#include "UILibrary/UIAssembly.h"

namespace VantoEngine::UI
{
namespace
{
// Appends every element of an array the mesh handed out (null: none).
template <class T> void VertexHelperAppend(scriptrt::List<T>* list, scriptrt::TypedArray<T>* values)
{
    for (size_t i = 0; values != nullptr && i < values->Length(); ++i)
        list->Add((*values)[i]);
}
} // namespace

// Shared by all helpers and used by the short AddVertex overload, which takes no normal or tangent
// from its caller.
Vector3 VertexHelper::defaultNormal = Vector3::get_back();
Vector4 VertexHelper::defaultTangent{1.0f, 0.0f, 0.0f, -1.0f};

VertexHelper* VertexHelper::New()
{
    // ObjectNew is followed by an explicit Construct, because the lists are only acquired there; a
    // helper without that call would fail RequireLists.
    auto* helper = static_cast<VertexHelper*>(scriptrt::ObjectNew(StaticClass()));
    if (helper == nullptr)
        scriptrt::RaiseCoreException("OutOfMemoryException", "Out of memory making a vertex helper.");
    helper->Construct();
    return helper;
}

VertexHelper* VertexHelper::New(Mesh* mesh)
{
    auto* helper = static_cast<VertexHelper*>(scriptrt::ObjectNew(StaticClass()));
    if (helper == nullptr)
        scriptrt::RaiseCoreException("OutOfMemoryException", "Out of memory making a vertex helper.");
    helper->Construct(mesh);
    return helper;
}

void VertexHelper::Construct()
{
    m_Positions = ListRecycler<Vector3>::Acquire();
    m_Colors = ListRecycler<Color32>::Acquire();
    m_Uv0S = ListRecycler<Vector2>::Acquire();
    m_Uv1S = ListRecycler<Vector2>::Acquire();
    m_Normals = ListRecycler<Vector3>::Acquire();
    m_Tangents = ListRecycler<Vector4>::Acquire();
    m_Indices = ListRecycler<int32_t>::Acquire();
}

void VertexHelper::Construct(Mesh* mesh)
{
    // Checked before any list is acquired, so a null mesh raises without taking lists from the
    // recycler.
    if (mesh == nullptr)
        RaiseNullReference();
    Construct();
    // Each attribute is copied on its own, and a null array adds nothing. A mesh with 4 vertices
    // but no colors therefore gives 4 positions and 0 colors, and the lists are then not the same
    // length.
    VertexHelperAppend(m_Positions, mesh->get_vertices());
    VertexHelperAppend(m_Colors, mesh->get_colors());
    VertexHelperAppend(m_Uv0S, mesh->get_uv());
    VertexHelperAppend(m_Uv1S, mesh->get_uv2());
    VertexHelperAppend(m_Normals, mesh->get_normals());
    VertexHelperAppend(m_Tangents, mesh->get_tangents());
    // Only the indices of submesh 0 are taken, which matches FillMesh writing its triangles to
    // submesh 0.
    VertexHelperAppend(m_Indices, mesh->GetIndices(0));
}

void VertexHelper::RequireLists() const
{
    // One pointer stands for all seven, since Construct sets them together and Dispose nulls them
    // together. Code that changes one list pointer alone would break this test.
    if (m_Positions == nullptr)
        RaiseNullReference();
}

void VertexHelper::Clear()
{
    RequireLists();
    // Empties the lists but keeps them, so the helper can be filled again without going back to
    // the recycler.
    m_Positions->Clear();
    m_Colors->Clear();
    m_Uv0S->Clear();
    m_Uv1S->Clear();
    m_Normals->Clear();
    m_Tangents->Clear();
    m_Indices->Clear();
}

int32_t VertexHelper::get_vertexCount()
{
    RequireLists();
    // The position list defines the vertex count; the other attribute lists are not consulted.
    return m_Positions->Count();
}

int32_t VertexHelper::get_indexCount()
{
    RequireLists();
    // Counts indices, not triangles: one AddQuad on an empty helper gives 6.
    return m_Indices->Count();
}

void VertexHelper::ReadVertex(UIVertex& vertex, int32_t i)
{
    RequireLists();
    // Read whole before the record changes, so an index past one list leaves it as it was.
    UIVertex read;
    read.position = (*m_Positions)[i];
    read.color = (*m_Colors)[i];
    read.uv0 = (*m_Uv0S)[i];
    read.uv1 = (*m_Uv1S)[i];
    read.normal = (*m_Normals)[i];
    read.tangent = (*m_Tangents)[i];
    vertex = read;
}

void VertexHelper::WriteVertex(UIVertex vertex, int32_t i)
{
    // The references taken below stay valid because nothing is added to a list between the lookups
    // and the writes.
    RequireLists();
    // Every slot is looked up before any is written: an index outside the lists writes nothing.
    Vector3& position = (*m_Positions)[i];
    Color32& color = (*m_Colors)[i];
    Vector2& uv0 = (*m_Uv0S)[i];
    Vector2& uv1 = (*m_Uv1S)[i];
    Vector3& normal = (*m_Normals)[i];
    Vector4& tangent = (*m_Tangents)[i];
    position = vertex.position;
    color = vertex.color;
    uv0 = vertex.uv0;
    uv1 = vertex.uv1;
    normal = vertex.normal;
    tangent = vertex.tangent;
}

void VertexHelper::FillMesh(Mesh* mesh)
{
    if (mesh == nullptr)
        RaiseNullReference();
    RequireLists();
    // Clearing comes before the size check, so a mesh that is refused for too many vertices is
    // left empty and does not keep its former geometry.
    mesh->Clear();
    // The limit itself is refused too: the largest accepted count is kVertexHelperMaxVertices - 1.
    if (m_Positions->Count() >= kVertexHelperMaxVertices)
        scriptrt::RaiseCoreException("ArgumentException", "%s", kVertexHelperTooManyVertices);
    // Vertices go in ahead of the triangles that refer to them, and the bounds are recalculated
    // last, once the new positions are in place.
    mesh->SetVertices(m_Positions);
    mesh->SetColors(m_Colors);
    mesh->SetUVs(0, m_Uv0S);
    mesh->SetUVs(1, m_Uv1S);
    mesh->SetNormals(m_Normals);
    mesh->SetTangents(m_Tangents);
    mesh->SetTriangles(m_Indices, 0);
    mesh->RecalculateBounds();
}

void VertexHelper::Dispose()
{
    RequireLists();
    // Each list goes back to the recycler of its own element type. The pointers are nulled
    // afterwards so that this helper can't touch a list the recycler may since have handed to
    // someone else.
    ListRecycler<Vector3>::Recycle(m_Positions);
    ListRecycler<Color32>::Recycle(m_Colors);
    ListRecycler<Vector2>::Recycle(m_Uv0S);
    ListRecycler<Vector2>::Recycle(m_Uv1S);
    ListRecycler<Vector3>::Recycle(m_Normals);
    ListRecycler<Vector4>::Recycle(m_Tangents);
    ListRecycler<int32_t>::Recycle(m_Indices);
    m_Positions = nullptr;
    m_Colors = nullptr;
    m_Uv0S = nullptr;
    m_Uv1S = nullptr;
    m_Normals = nullptr;
    m_Tangents = nullptr;
    m_Indices = nullptr;
}

// The other overloads and AddQuad end up here. Adding exactly one entry to each attribute list is
// what keeps index i pointing at the same vertex in all six.
void VertexHelper::AddVertex(Vector3 position, Color32 color, Vector2 uv0, Vector2 uv1, Vector3 normal, Vector4 tangent)
{
    RequireLists();
    m_Positions->Add(position);
    m_Colors->Add(color);
    m_Uv0S->Add(uv0);
    m_Uv1S->Add(uv1);
    m_Normals->Add(normal);
    m_Tangents->Add(tangent);
}

void VertexHelper::AddVertex(UIVertex vertex)
{
    AddVertex(vertex.position, vertex.color, vertex.uv0, vertex.uv1, vertex.normal, vertex.tangent);
}

void VertexHelper::AddVertex(Vector3 position, Color32 color, Vector2 uv0)
{
    // The second uv set gets a default Vector2 so that its list still grows by one with the
    // others.
    AddVertex(position, color, uv0, Vector2{}, defaultNormal, defaultTangent);
}

void VertexHelper::AddTriangle(int32_t idx0, int32_t idx1, int32_t idx2)
{
    RequireLists();
    // Indices are absolute positions in the vertex lists and are not checked here, so a triangle
    // may be added before its vertices.
    m_Indices->Add(idx0);
    m_Indices->Add(idx1);
    m_Indices->Add(idx2);
}

void VertexHelper::AddQuad(scriptrt::TypedArray<UIVertex>* verts)
{
    RequireLists();
    if (verts == nullptr)
        RaiseNullReference();
    // Taken before the corners are added, so it is the index of the first of them.
    const int32_t start = m_Positions->Count();
    for (size_t i = 0; i < 4; ++i)
    {
        if (i >= verts->Length())
            scriptrt::RaiseCoreException("IndexOutOfRangeException", "Index was outside the bounds of the array.");
        // Read in place: a copy of the record first stalls on its own stores, at half the text's mesh build.
        const UIVertex& vertex = (*verts)[i];
        AddVertex(vertex.position, vertex.color, vertex.uv0, vertex.uv1, vertex.normal, vertex.tangent);
    }
    // The quad is split along the diagonal from corner 0 to corner 2, so corners must be given in
    // order around the outline. With 8 vertices already held, start is 8 and the triangles are 8,
    // 9, 10 and 10, 11, 8.
    AddTriangle(start, start + 1, start + 2);
    AddTriangle(start + 2, start + 3, start);
}

void VertexHelper::AddVertexStream(scriptrt::List<UIVertex>* verts, scriptrt::List<int32_t>* indices)
{
    RequireLists();
    // Vertices and indices are independent here: either may be null, and the other is still added.
    if (verts != nullptr)
        CanvasRenderer::AddUIVertexStream(verts, m_Positions, m_Colors, m_Uv0S, m_Uv1S, m_Normals, m_Tangents);
    // Indices are copied unchanged, with no offset for vertices already held. Index 0 means the
    // helper's first vertex, not the first one in verts, so callers must number against the whole
    // list.
    for (int32_t i = 0; indices != nullptr && i < indices->Count(); ++i)
        m_Indices->Add((*indices)[i]);
}

void VertexHelper::AddTriangleStream(scriptrt::List<UIVertex>* verts)
{
    // Runs before the null test, so a disposed helper raises even when there is no stream to add.
    RequireLists();
    if (verts == nullptr)
        return;
    CanvasRenderer::SplitUIVertexStreams(verts, m_Positions, m_Colors, m_Uv0S, m_Uv1S, m_Normals, m_Tangents,
                                         m_Indices);
}

void VertexHelper::GetTriangleStream(scriptrt::List<UIVertex>* stream)
{
    RequireLists();
    if (stream == nullptr)
        return;
    // Here the helper's lists are the source and the caller's stream is the destination, the
    // reverse of AddTriangleStream.
    CanvasRenderer::CreateUIVertexStream(stream, m_Positions, m_Colors, m_Uv0S, m_Uv1S, m_Normals, m_Tangents,
                                         m_Indices);
}

SCRIPTRT_CLASS(VertexHelper, kUIAssembly, kUINamespace, "VertexHelper", scriptrt::ManagedObject)
{
    using Self = VertexHelper;
    c.Sealed().Interface(scriptrt::IDisposable::StaticClass());
    c.AddField("m_Positions", &Self::m_Positions, scriptrt::kFieldPrivate);
    c.AddField("m_Colors", &Self::m_Colors, scriptrt::kFieldPrivate);
    c.AddField("m_Uv0S", &Self::m_Uv0S, scriptrt::kFieldPrivate);
    c.AddField("m_Uv1S", &Self::m_Uv1S, scriptrt::kFieldPrivate);
    c.AddField("m_Normals", &Self::m_Normals, scriptrt::kFieldPrivate);
    c.AddField("m_Tangents", &Self::m_Tangents, scriptrt::kFieldPrivate);
    c.AddField("m_Indices", &Self::m_Indices, scriptrt::kFieldPrivate);
    c.AddStaticField("defaultNormal", &Self::defaultNormal);
    c.AddStaticField("defaultTangent", &Self::defaultTangent);
    // The casts pick one overload by its signature, as a bare &Self::Construct or &Self::AddVertex
    // would be ambiguous. A changed parameter list must be changed here as well.
    c.AddMethod<static_cast<void (Self::*)()>(&Self::Construct)>(".ctor");
    c.AddMethod<static_cast<void (Self::*)(Mesh*)>(&Self::Construct)>(".ctor");
    c.AddMethod<&Self::Clear>("Clear");
    c.AddMethod<&Self::get_vertexCount>("get_vertexCount");
    c.AddMethod<&Self::get_indexCount>("get_indexCount");
    c.AddMethod<&Self::WriteVertex>("WriteVertex");
    c.AddMethod<&Self::FillMesh>("FillMesh");
    // Registered as virtual because it implements the IDisposable interface declared above.
    c.AddMethod<&Self::Dispose>("Dispose", scriptrt::kMethodPublic | scriptrt::kMethodVirtual);
    c.AddMethod<static_cast<void (Self::*)(Vector3, Color32, Vector2, Vector2, Vector3, Vector4)>(&Self::AddVertex)>(
        "AddVertex");
    c.AddMethod<static_cast<void (Self::*)(UIVertex)>(&Self::AddVertex)>("AddVertex");
    c.AddMethod<static_cast<void (Self::*)(Vector3, Color32, Vector2)>(&Self::AddVertex)>("AddVertex");
    c.AddMethod<&Self::AddTriangle>("AddTriangle");
    c.AddMethod<&Self::AddQuad>("AddQuad");
    c.AddMethod<&Self::AddVertexStream>("AddVertexStream");
    c.AddMethod<&Self::AddTriangleStream>("AddTriangleStream");
    c.AddMethod<&Self::GetTriangleStream>("GetTriangleStream");
}
} // namespace VantoEngine::UI
