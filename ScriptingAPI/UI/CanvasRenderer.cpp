/*
 * Forwards the canvas renderer's methods to native functions and adds the few steps that are done
 * on this side. Most methods pass the object and their arguments straight to a binding.
 * SetMaterial with a texture makes sure a material slot exists first, and SetVertices turns an
 * array of quads into a temporary mesh that it sets and then destroys. The stream methods hand
 * whole lists to natives that convert between vertices and separate attributes. The class
 * registration at the end makes all of this reachable by name.
 */
#include "ScriptingAPI/UI/CanvasRenderer.h"

#include <algorithm>

#include "ScriptingAPI/Binding/InternalCall.h"
#include "ScriptingAPI/Core/ManagedCasts.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace VantoEngine
{
namespace
{
using scriptrt::ManagedObject;

// Colors and rectangles cross to the native by address, which is why these bindings name an
// INTERNAL_CALL_ entry that takes the renderer as an explicit first parameter.
const Binding::InternalCall<void(CanvasRenderer*, const Color*)> s_CanvasRendererSetColor(
    "VantoEngine.CanvasRenderer::INTERNAL_CALL_SetColor(VantoEngine.CanvasRenderer,VantoEngine.Color&)");
const Binding::InternalCall<void(CanvasRenderer*, Color*)> s_CanvasRendererGetColor(
    "VantoEngine.CanvasRenderer::INTERNAL_CALL_GetColor(VantoEngine.CanvasRenderer,VantoEngine.Color&)");
const Binding::InternalCall<void(CanvasRenderer*, Mesh*)>
    s_CanvasRendererSetMesh("VantoEngine.CanvasRenderer::SetMesh(VantoEngine.Mesh)");
const Binding::InternalCall<void(CanvasRenderer*, const Rect*)> s_CanvasRendererEnableRectClipping(
    "VantoEngine.CanvasRenderer::INTERNAL_CALL_EnableRectClipping(VantoEngine.CanvasRenderer,VantoEngine.Rect&)");
const Binding::InternalCall<void(CanvasRenderer*)>
    s_CanvasRendererDisableRectClipping("VantoEngine.CanvasRenderer::DisableRectClipping()");
const Binding::InternalCall<void(CanvasRenderer*, bool)>
    s_CanvasRendererSetHasPopInstruction("VantoEngine.CanvasRenderer::set_hasPopInstruction(System.Boolean)");
const Binding::InternalCall<int32_t(CanvasRenderer*)>
    s_CanvasRendererGetMaterialCount("VantoEngine.CanvasRenderer::get_materialCount()");
const Binding::InternalCall<void(CanvasRenderer*, int32_t)>
    s_CanvasRendererSetMaterialCount("VantoEngine.CanvasRenderer::set_materialCount(System.Int32)");
const Binding::InternalCall<void(CanvasRenderer*, Material*, int32_t)>
    s_CanvasRendererSetMaterial("VantoEngine.CanvasRenderer::SetMaterial(VantoEngine.Material,System.Int32)");
const Binding::InternalCall<Material*(CanvasRenderer*, int32_t)>
    s_CanvasRendererGetMaterial("VantoEngine.CanvasRenderer::GetMaterial(System.Int32)");
const Binding::InternalCall<void(CanvasRenderer*, int32_t)>
    s_CanvasRendererSetPopMaterialCount("VantoEngine.CanvasRenderer::set_popMaterialCount(System.Int32)");
const Binding::InternalCall<void(CanvasRenderer*, Material*, int32_t)>
    s_CanvasRendererSetPopMaterial("VantoEngine.CanvasRenderer::SetPopMaterial(VantoEngine.Material,System.Int32)");
const Binding::InternalCall<void(CanvasRenderer*, Texture*)>
    s_CanvasRendererSetTexture("VantoEngine.CanvasRenderer::SetTexture(VantoEngine.Texture)");
const Binding::InternalCall<void(CanvasRenderer*, Texture*)>
    s_CanvasRendererSetAlphaTexture("VantoEngine.CanvasRenderer::SetAlphaTexture(VantoEngine.Texture)");
const Binding::InternalCall<void(CanvasRenderer*)> s_CanvasRendererClear("VantoEngine.CanvasRenderer::Clear()");
const Binding::InternalCall<bool(CanvasRenderer*)> s_CanvasRendererGetCull("VantoEngine.CanvasRenderer::get_cull()");
const Binding::InternalCall<void(CanvasRenderer*, bool)>
    s_CanvasRendererSetCull("VantoEngine.CanvasRenderer::set_cull(System.Boolean)");
const Binding::InternalCall<int32_t(CanvasRenderer*)>
    s_CanvasRendererGetAbsoluteDepth("VantoEngine.CanvasRenderer::get_absoluteDepth()");
const Binding::InternalCall<bool(CanvasRenderer*)>
    s_CanvasRendererGetHasMoved("VantoEngine.CanvasRenderer::get_hasMoved()");
// The lists cross as plain objects, so neither the compiler nor the signature can tell them apart.
// The argument order at the call is the only thing that keeps, say, positions and normals from
// being swapped.
const Binding::InternalCall<void(ManagedObject*, ManagedObject*, ManagedObject*, ManagedObject*, ManagedObject*,
                                 ManagedObject*, ManagedObject*)>
    s_CanvasRendererSplitStreams("VantoEngine.CanvasRenderer::SplitUIVertexStreamsInternal(System.Object,"
                                 "System.Object,System.Object,System.Object,System.Object,System.Object,"
                                 "System.Object)");
// The spelling in the string is part of the native's name and must stay as it is for the lookup to
// succeed.
const Binding::InternalCall<void(ManagedObject*, ManagedObject*)> s_CanvasRendererSplitIndices(
    "VantoEngine.CanvasRenderer::SplitIndiciesStreamsInternal(System.Object,System.Object)");
const Binding::InternalCall<void(ManagedObject*, ManagedObject*, ManagedObject*, ManagedObject*, ManagedObject*,
                                 ManagedObject*, ManagedObject*, ManagedObject*)>
    s_CanvasRendererCreateStream("VantoEngine.CanvasRenderer::CreateUIVertexStreamInternal(System.Object,"
                                 "System.Object,System.Object,System.Object,System.Object,System.Object,"
                                 "System.Object,System.Object)");

// Each quad of four vertices is drawn as the triangles (0, 1, 2) and (2, 3, 0).
constexpr int32_t kCanvasRendererQuadIndices[] = {0, 1, 2, 2, 3, 0};

// Reads one vertex with the checks a managed array access would make, so bad input ends in a
// managed exception and not in a stray read. The reference points into the array, so it is used at
// once and not kept.
const UIVertex& CanvasRendererVertexAt(scriptrt::TypedArray<UIVertex>* vertices, int32_t index)
{
    if (vertices == nullptr)
        RaiseNullReference();
    // The cast turns a negative index into a very large number, so one comparison refuses both
    // ends. With 6 vertices, index 5 passes and 6 raises.
    if (static_cast<size_t>(index) >= vertices->Length())
        scriptrt::RaiseCoreException("IndexOutOfRangeException", "Index was outside the bounds of the array.");
    return (*vertices)[static_cast<size_t>(index)];
}
} // namespace

void CanvasRenderer::SetColor(Color color)
{
    // The address of the parameter is valid only until this method returns.
    s_CanvasRendererSetColor(this, &color);
}

Color CanvasRenderer::GetColor()
{
    // Zeroed first, then filled by the native through the pointer.
    Color color{};
    s_CanvasRendererGetColor(this, &color);
    return color;
}

void CanvasRenderer::SetMesh(Mesh* mesh)
{
    s_CanvasRendererSetMesh(this, mesh);
}

void CanvasRenderer::EnableRectClipping(Rect rect)
{
    s_CanvasRendererEnableRectClipping(this, &rect);
}

void CanvasRenderer::DisableRectClipping()
{
    s_CanvasRendererDisableRectClipping(this);
}

void CanvasRenderer::set_hasPopInstruction(bool value)
{
    s_CanvasRendererSetHasPopInstruction(this, value);
}

int32_t CanvasRenderer::get_materialCount()
{
    return s_CanvasRendererGetMaterialCount(this);
}

void CanvasRenderer::set_materialCount(int32_t value)
{
    s_CanvasRendererSetMaterialCount(this, value);
}

void CanvasRenderer::SetMaterial(Material* material, int32_t index)
{
    s_CanvasRendererSetMaterial(this, material, index);
}

// Sets one material and its texture in a single step, using slot 0. Any further slots keep their
// materials.
void CanvasRenderer::SetMaterial(Material* material, Texture* texture)
{
    // Slot 0 has to exist before it is written. A count of 0 becomes 1, while a count of 3 is
    // written back as 3, so this never shrinks the list.
    set_materialCount(std::max(1, get_materialCount()));
    SetMaterial(material, 0);
    SetTexture(texture);
}

Material* CanvasRenderer::GetMaterial(int32_t index)
{
    return s_CanvasRendererGetMaterial(this, index);
}

// Reads slot 0, the same slot that the overload of SetMaterial with a texture writes.
Material* CanvasRenderer::GetMaterial()
{
    return GetMaterial(0);
}

void CanvasRenderer::set_popMaterialCount(int32_t value)
{
    s_CanvasRendererSetPopMaterialCount(this, value);
}

void CanvasRenderer::SetPopMaterial(Material* material, int32_t index)
{
    s_CanvasRendererSetPopMaterial(this, material, index);
}

void CanvasRenderer::SetTexture(Texture* texture)
{
    s_CanvasRendererSetTexture(this, texture);
}

void CanvasRenderer::SetAlphaTexture(Texture* texture)
{
    s_CanvasRendererSetAlphaTexture(this, texture);
}

void CanvasRenderer::Clear()
{
    s_CanvasRendererClear(this);
}

bool CanvasRenderer::get_cull()
{
    return s_CanvasRendererGetCull(this);
}

void CanvasRenderer::set_cull(bool value)
{
    s_CanvasRendererSetCull(this, value);
}

int32_t CanvasRenderer::get_absoluteDepth()
{
    return s_CanvasRendererGetAbsoluteDepth(this);
}

bool CanvasRenderer::get_hasMoved()
{
    return s_CanvasRendererGetHasMoved(this);
}

// Splits the vertices into one list per attribute, adds the triangle indices, and loads both into
// a new mesh for the renderer. The size says where to stop starting new quads; the array's real
// length decides whether a read is allowed.
void CanvasRenderer::SetVertices(scriptrt::TypedArray<UIVertex>* vertices, int32_t size)
{
    Mesh* mesh = Mesh::New();
    auto* positions = scriptrt::List<Vector3>::New();
    auto* colors = scriptrt::List<Color32>::New();
    auto* uv0S = scriptrt::List<Vector2>::New();
    auto* uv1S = scriptrt::List<Vector2>::New();
    auto* normals = scriptrt::List<Vector3>::New();
    auto* tangents = scriptrt::List<Vector4>::New();
    auto* indices = scriptrt::List<int32_t>::New();
    // A quad that starts below size is read in full, so size 6 reads vertices 0 to 7. With a size
    // of 0 or less the loop doesn't run, the array is never touched, and an empty mesh is set.
    for (int32_t start = 0; start < size; start += 4)
    {
        for (int32_t corner = 0; corner < 4; ++corner)
        {
            // Raises on a null array or a missing corner. That happens before the mesh is given to
            // the renderer, so the renderer keeps what it had.
            const UIVertex& vertex = CanvasRendererVertexAt(vertices, start + corner);
            // All six lists grow together, so entry n of each one belongs to vertex n, which the
            // indices rely on.
            positions->Add(vertex.position);
            colors->Add(vertex.color);
            uv0S->Add(vertex.uv0);
            uv1S->Add(vertex.uv1);
            normals->Add(vertex.normal);
            tangents->Add(vertex.tangent);
        }
        // Offsets are relative to the quad's first vertex: for start 4 they give 4, 5, 6, 6, 7, 4.
        // The two triangles share the edge between corners 0 and 2.
        for (int32_t offset : kCanvasRendererQuadIndices)
            indices->Add(start + offset);
    }
    // The mesh is filled completely before SetMesh, because it doesn't live long enough to be
    // changed afterwards.
    mesh->SetVertices(positions);
    mesh->SetColors(colors);
    mesh->SetNormals(normals);
    mesh->SetTangents(tangents);
    // Channel 0 takes uv0 and channel 1 takes uv1; swapping them would still compile, as both
    // lists have the same type.
    mesh->SetUVs(0, uv0S);
    mesh->SetUVs(1, uv1S);
    mesh->SetTriangles(indices, 0);
    SetMesh(mesh);
    // The mesh was created here and is not returned, so this method has to destroy it. It must
    // come after SetMesh, which needs a live mesh.
    Object::DestroyImmediate(mesh);
}

// Splits a vertex list in two native calls, first the seven attribute arguments and then the
// indices. Both calls get the same vertex list.
void CanvasRenderer::SplitUIVertexStreams(scriptrt::List<UIVertex>* verts, scriptrt::List<Vector3>* positions,
                                          scriptrt::List<Color32>* colors, scriptrt::List<Vector2>* uv0S,
                                          scriptrt::List<Vector2>* uv1S, scriptrt::List<Vector3>* normals,
                                          scriptrt::List<Vector4>* tangents, scriptrt::List<int32_t>* indicies)
{
    // Refused before the first native fills the attribute lists, so a missing index list changes nothing.
    if (indicies == nullptr)
        scriptrt::Raise(scriptrt::ArgumentNullException("indicies"));
    s_CanvasRendererSplitStreams(verts, positions, colors, uv0S, uv1S, normals, tangents);
    s_CanvasRendererSplitIndices(verts, indicies);
}

// The reverse of the split, done by a single native that takes all eight lists at once, with the
// vertex list first and the indices last.
void CanvasRenderer::CreateUIVertexStream(scriptrt::List<UIVertex>* verts, scriptrt::List<Vector3>* positions,
                                          scriptrt::List<Color32>* colors, scriptrt::List<Vector2>* uv0S,
                                          scriptrt::List<Vector2>* uv1S, scriptrt::List<Vector3>* normals,
                                          scriptrt::List<Vector4>* tangents, scriptrt::List<int32_t>* indicies)
{
    s_CanvasRendererCreateStream(verts, positions, colors, uv0S, uv1S, normals, tangents, indicies);
}

// Uses the same native as the first half of SplitUIVertexStreams and involves no index list, so it
// needs no check for one.
void CanvasRenderer::AddUIVertexStream(scriptrt::List<UIVertex>* verts, scriptrt::List<Vector3>* positions,
                                       scriptrt::List<Color32>* colors, scriptrt::List<Vector2>* uv0S,
                                       scriptrt::List<Vector2>* uv1S, scriptrt::List<Vector3>* normals,
                                       scriptrt::List<Vector4>* tangents)
{
    s_CanvasRendererSplitStreams(verts, positions, colors, uv0S, uv1S, normals, tangents);
}

// Registers the methods under the names that script code calls. A method left out here can still
// be called from C++ but is not found by name.
SCRIPTRT_CLASS(CanvasRenderer, "VantoEngine.dll", "VantoEngine", "CanvasRenderer", Component)
{
    using Self = CanvasRenderer;
    c.Sealed();
    c.AddMethod<&Self::SetColor>("SetColor");
    c.AddMethod<&Self::GetColor>("GetColor");
    c.AddMethod<&Self::SetMesh>("SetMesh");
    c.AddMethod<&Self::EnableRectClipping>("EnableRectClipping");
    c.AddMethod<&Self::DisableRectClipping>("DisableRectClipping");
    c.AddMethod<&Self::set_hasPopInstruction>("set_hasPopInstruction");
    c.AddMethod<&Self::get_materialCount>("get_materialCount");
    c.AddMethod<&Self::set_materialCount>("set_materialCount");
    // SetMaterial and GetMaterial have two overloads each, so the cast picks the one that is
    // meant. Both go under the same name and differ in their parameters.
    c.AddMethod<static_cast<void (Self::*)(Material*, int32_t)>(&Self::SetMaterial)>("SetMaterial");
    c.AddMethod<static_cast<void (Self::*)(Material*, Texture*)>(&Self::SetMaterial)>("SetMaterial");
    c.AddMethod<static_cast<Material* (Self::*)(int32_t)>(&Self::GetMaterial)>("GetMaterial");
    c.AddMethod<static_cast<Material* (Self::*)()>(&Self::GetMaterial)>("GetMaterial");
    c.AddMethod<&Self::set_popMaterialCount>("set_popMaterialCount");
    c.AddMethod<&Self::SetPopMaterial>("SetPopMaterial");
    c.AddMethod<&Self::SetTexture>("SetTexture");
    c.AddMethod<&Self::SetAlphaTexture>("SetAlphaTexture");
    c.AddMethod<&Self::Clear>("Clear");
    c.AddMethod<&Self::get_cull>("get_cull");
    c.AddMethod<&Self::set_cull>("set_cull");
    c.AddMethod<&Self::get_absoluteDepth>("get_absoluteDepth");
    c.AddMethod<&Self::get_hasMoved>("get_hasMoved");
    // Registration returns the method entry, so the obsolete marker can be attached in the same
    // statement. The attribute is given as its class and a function that creates the object when
    // called, so none is built during registration.
    c.AddMethod<&Self::SetVertices>("SetVertices")
        .attributes.push_back({scriptrt::ObsoleteAttribute::StaticClass(), []() -> scriptrt::ManagedObject* {
                                   return scriptrt::ObsoleteAttribute::New(kCanvasRendererSetVerticesObsolete);
                               }});
    c.AddMethod<&Self::SplitUIVertexStreams>("SplitUIVertexStreams");
    c.AddMethod<&Self::CreateUIVertexStream>("CreateUIVertexStream");
    c.AddMethod<&Self::AddUIVertexStream>("AddUIVertexStream");
}
} // namespace VantoEngine
