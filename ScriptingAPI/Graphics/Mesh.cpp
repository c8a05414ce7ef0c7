/*
 * Forwards mesh and mesh filter calls to engine natives that are bound by their scripting
 * signatures. Channel accessors choose an element format and dimension, then meet in one shared
 * read path and one shared write path, which test readability before they call the native. Index
 * accessors do the same and, when a sub-mesh is named, also test its range. A failed test prints
 * an engine error and gives an empty array or writes nothing, so scripts carry on. No mesh data is
 * kept here, and a mesh must be constructed before its other methods are used. The class and enum
 * registrations at the end expose the API to scripts.
 */
#include "ScriptingAPI/Graphics/Mesh.h"

#include "ScriptingAPI/Binding/InternalCall.h"
#include "ScriptingAPI/Core/InternalUtilities.h"
#include "ScriptingAPI/Core/ManagedCasts.h"
#include "ScriptingAPI/Logging/Debug.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace VantoEngine
{
namespace
{
using Channel = Mesh::InternalShaderChannel;
using ChannelType = Mesh::InternalVertexChannelType;
using IntArray = scriptrt::TypedArray<int32_t>;

// Each binding pairs a native's signature text with a C++ function type. The compiler cannot
// compare the two, so a change to one must be made by hand in the other. Instance methods take the
// object as an extra first argument that the text does not list.
const Binding::InternalCall<void(Mesh*)> s_MeshCreate("VantoEngine.Mesh::Internal_Create(VantoEngine.Mesh)");
const Binding::InternalCall<void(Mesh*, bool)> s_MeshClear("VantoEngine.Mesh::Clear(System.Boolean)");
const Binding::InternalCall<bool(Mesh*)> s_MeshGetCanAccess("VantoEngine.Mesh::get_canAccess()");
const Binding::InternalCall<void(Mesh*, Channel)> s_MeshPrintErrorCantAccessMesh(
    "VantoEngine.Mesh::PrintErrorCantAccessMesh(VantoEngine.Mesh/InternalShaderChannel)");
const Binding::InternalCall<void(Mesh*)>
    s_MeshPrintErrorCantAccessIndices("VantoEngine.Mesh::PrintErrorCantAccessMeshForIndices()");
const Binding::InternalCall<void(Mesh*)>
    s_MeshPrintErrorBadSubmeshTriangles("VantoEngine.Mesh::PrintErrorBadSubmeshIndexTriangles()");
const Binding::InternalCall<void(Mesh*)>
    s_MeshPrintErrorBadSubmeshIndices("VantoEngine.Mesh::PrintErrorBadSubmeshIndexIndices()");
// The values travel as an untyped array, which lets one native serve all element types. The format
// and dimension tell it how to read an element, and the last argument is how many elements to
// take.
const Binding::InternalCall<void(Mesh*, Channel, ChannelType, int32_t, scriptrt::Array*, int32_t)>
    s_MeshSetArrayForChannel("VantoEngine.Mesh::SetArrayForChannelImpl(VantoEngine.Mesh/InternalShaderChannel,"
                             "VantoEngine.Mesh/InternalVertexChannelType,System.Int32,System.Array,System.Int32)");
const Binding::InternalCall<scriptrt::Array*(Mesh*, Channel, ChannelType, int32_t)>
    s_MeshGetAllocArrayFromChannel("VantoEngine.Mesh::GetAllocArrayFromChannelImpl(VantoEngine.Mesh/"
                                   "InternalShaderChannel,VantoEngine.Mesh/InternalVertexChannelType,System.Int32)");
const Binding::InternalCall<bool(Mesh*, Channel)>
    s_MeshHasChannel("VantoEngine.Mesh::HasChannel(VantoEngine.Mesh/InternalShaderChannel)");
// A static method on the scripting side, so no mesh is passed, only the list.
const Binding::InternalCall<scriptrt::Array*(scriptrt::ManagedObject*)>
    s_MeshExtractArrayFromList("VantoEngine.Mesh::ExtractArrayFromList(System.Object)");
const Binding::InternalCall<IntArray*(Mesh*, int32_t)>
    s_MeshGetTriangles("VantoEngine.Mesh::GetTrianglesImpl(System.Int32)");
const Binding::InternalCall<IntArray*(Mesh*, int32_t)>
    s_MeshGetIndices("VantoEngine.Mesh::GetIndicesImpl(System.Int32)");
const Binding::InternalCall<void(Mesh*, int32_t, scriptrt::Array*, int32_t, bool)>
    s_MeshSetTriangles("VantoEngine.Mesh::SetTrianglesImpl(System.Int32,System.Array,System.Int32,System.Boolean)");
const Binding::InternalCall<void(Mesh*, int32_t, MeshTopology, scriptrt::Array*, int32_t, bool)>
    s_MeshSetIndices("VantoEngine.Mesh::SetIndicesImpl(System.Int32,VantoEngine.MeshTopology,System.Array,"
                     "System.Int32,System.Boolean)");
// Bounds cross by reference in both directions: the getter fills the caller's struct and the
// setter reads it.
const Binding::InternalCall<void(Mesh*, Bounds*)>
    s_MeshGetBounds("VantoEngine.Mesh::INTERNAL_get_bounds(VantoEngine.Bounds&)");
const Binding::InternalCall<void(Mesh*, const Bounds*)>
    s_MeshSetBounds("VantoEngine.Mesh::INTERNAL_set_bounds(VantoEngine.Bounds&)");
const Binding::InternalCall<void(Mesh*)> s_MeshRecalculateBounds("VantoEngine.Mesh::RecalculateBounds()");
const Binding::InternalCall<void(Mesh*)> s_MeshRecalculateNormals("VantoEngine.Mesh::RecalculateNormals()");
const Binding::InternalCall<int32_t(Mesh*)> s_MeshGetVertexCount("VantoEngine.Mesh::get_vertexCount()");
const Binding::InternalCall<int32_t(Mesh*)> s_MeshGetSubMeshCount("VantoEngine.Mesh::get_subMeshCount()");
const Binding::InternalCall<void(Mesh*, scriptrt::TypedArray<CombineInstance>*, bool, bool)>
    s_MeshCombineMeshes("VantoEngine.Mesh::CombineMeshes(VantoEngine.CombineInstance[],System.Boolean,System.Boolean)");
const Binding::InternalCall<void(Mesh*)> s_MeshMarkDynamic("VantoEngine.Mesh::MarkDynamic()");

const Binding::InternalCall<Mesh*(MeshFilter*)> s_MeshFilterGetMesh("VantoEngine.MeshFilter::get_mesh()");
const Binding::InternalCall<void(MeshFilter*, Mesh*)>
    s_MeshFilterSetMesh("VantoEngine.MeshFilter::set_mesh(VantoEngine.Mesh)");
const Binding::InternalCall<Mesh*(MeshFilter*)> s_MeshFilterGetSharedMesh("VantoEngine.MeshFilter::get_sharedMesh()");
const Binding::InternalCall<void(MeshFilter*, Mesh*)>
    s_MeshFilterSetSharedMesh("VantoEngine.MeshFilter::set_sharedMesh(VantoEngine.Mesh)");

// Logged by SetUvsImpl, while GetUVChannel raises an exception with its own text for the same
// range.
constexpr const char* kMeshBadUVIndexError = "The uv set index passed to SetUVs must be 0, 1, 2 or 3.";

// The creating helper takes only a message, so the parameter name is filled in before raising.
// Being noreturn lets functions with a result end in this call without a return statement.
[[noreturn]] void MeshRaiseArgument(const char* message, const char* parameter)
{
    auto* error = static_cast<scriptrt::ArgumentException*>(
        scriptrt::ExceptionFromNameMessage(scriptrt::GetCoreLibraryImage(), "System", "ArgumentException", message));
    error->paramName = scriptrt::StringNew(parameter);
    scriptrt::Raise(error);
}

// Getters hand this out in place of null when there is nothing to read, so a caller can loop over
// the result or ask its length without a null test.
template <class T> scriptrt::TypedArray<T>* MeshEmptyArray()
{
    return scriptrt::NewArray<T>(0);
}

// A null array counts as zero elements, so assigning null to a channel or to the triangles reaches
// the native as a null array with count 0.
int32_t MeshArrayLength(const scriptrt::Array* values)
{
    return values != nullptr ? static_cast<int32_t>(values->Length()) : 0;
}

// The colour accessors move one packed 32-bit colour per element.
constexpr ChannelType kMeshColorFormat = ChannelType::Color;
// One, not four, because a whole Color32 is a single element. The default for the colour channel
// is four float components, so the Color32 accessors must pass this format and dimension
// explicitly.
constexpr int32_t kMeshColorDimension = 1;
} // namespace

// Allocation and construction are separate steps: the allocated object has no native mesh until
// Construct has run, so a caller that allocates by itself must run it too.
Mesh* Mesh::New()
{
    auto* mesh = static_cast<Mesh*>(scriptrt::ObjectNew(StaticClass()));
    if (mesh == nullptr)
        scriptrt::RaiseCoreException("OutOfMemoryException", "Out of memory making a mesh.");
    mesh->Construct();
    return mesh;
}

// Registered as the scripting constructor as well, so script code and New create the native in the
// same way.
void Mesh::Construct()
{
    s_MeshCreate(this);
}

void Mesh::Clear()
{
    Clear(true);
}

void Mesh::Clear(bool keepVertexLayout)
{
    s_MeshClear(this, keepVertexLayout);
}

// Gives the number of floats in one element, which must fit the element type the caller uses: 3
// for Vector3 positions and normals, 4 for Vector4 tangents, 2 for Vector2 uv sets.
int32_t Mesh::DefaultDimensionForChannel(InternalShaderChannel channel)
{
    switch (channel)
    {
    case Channel::Vertex:
    case Channel::Normal:
        return 3;
    case Channel::Color:
    case Channel::Tangent:
        return 4;
    case Channel::TexCoord0:
    case Channel::TexCoord1:
    case Channel::TexCoord2:
    case Channel::TexCoord3:
        return 2;
    }
    // Reached only by a value outside the enumeration, such as an integer cast to it, since the
    // switch returns for all eight named channels.
    MeshRaiseArgument("The channel is not one of the mesh's eight vertex channels.", "channel");
}

// Relies on the four uv channels having consecutive values: index 2 gives 3 + 2 = 5, which is
// TexCoord2.
Mesh::InternalShaderChannel Mesh::GetUVChannel(int32_t uvIndex)
{
    // The range must be tested before the addition, because index 4 would give 3 + 4 = 7, a valid
    // channel but the tangents.
    if (uvIndex < 0 || uvIndex > 3)
        MeshRaiseArgument("The uv set index must be 0, 1, 2 or 3.", "uvIndex");
    return static_cast<Channel>(static_cast<int32_t>(Channel::TexCoord0) + uvIndex);
}

// The shared read path. The caller must choose T, format and dimension to agree, for example
// Vector3 with Float and 3, or Color32 with Color and 1.
template <class T>
scriptrt::TypedArray<T>* Mesh::GetAllocArrayFromChannel(InternalShaderChannel channel, InternalVertexChannelType format,
                                                        int32_t dimension)
{
    if (!get_canAccess())
    {
        PrintErrorCantAccessMesh(channel);
        return MeshEmptyArray<T>();
    }
    // A channel the mesh does not have is an ordinary case: it gives an empty array and prints
    // nothing, unlike an unreadable mesh.
    if (!HasChannel(channel))
        return MeshEmptyArray<T>();
    scriptrt::Array* values = s_MeshGetAllocArrayFromChannel(this, channel, format, dimension);
    // The native returns an untyped array, so its class is checked against T before it is treated
    // as an array of T.
    return scriptrt::ArrayAs<T>(CheckedArrayCast(values, scriptrt::ClassFor<T>()));
}

template <class T> scriptrt::TypedArray<T>* Mesh::GetAllocArrayFromChannel(InternalShaderChannel channel)
{
    return GetAllocArrayFromChannel<T>(channel, ChannelType::Float, DefaultDimensionForChannel(channel));
}

// The shared write path for arrays and lists. The count is passed apart from the array because a
// list's backing array can have spare room: a list of 3 elements over an array of 4 must write 3.
void Mesh::SetSizedArrayForChannel(InternalShaderChannel channel, InternalVertexChannelType format, int32_t dimension,
                                   scriptrt::Array* values, int32_t count)
{
    if (get_canAccess())
        s_MeshSetArrayForChannel(this, channel, format, dimension, values, count);
    else
        PrintErrorCantAccessMesh(channel);
}

template <class T>
void Mesh::SetArrayForChannel(InternalShaderChannel channel, InternalVertexChannelType format, int32_t dimension,
                              scriptrt::TypedArray<T>* values)
{
    SetSizedArrayForChannel(channel, format, dimension, values, MeshArrayLength(values));
}

template <class T> void Mesh::SetArrayForChannel(InternalShaderChannel channel, scriptrt::TypedArray<T>* values)
{
    SetArrayForChannel<T>(channel, ChannelType::Float, DefaultDimensionForChannel(channel), values);
}

template <class T>
void Mesh::SetListForChannel(InternalShaderChannel channel, InternalVertexChannelType format, int32_t dimension,
                             scriptrt::List<T>* values)
{
    // The list is unpacked before readability is tested. The array and the count must come from
    // the same unchanged list, otherwise the native would be told a wrong length.
    SetSizedArrayForChannel(channel, format, dimension, ExtractArrayFromList(values), SafeListCount(values));
}

template <class T> void Mesh::SetListForChannel(InternalShaderChannel channel, scriptrt::List<T>* values)
{
    SetListForChannel<T>(channel, ChannelType::Float, DefaultDimensionForChannel(channel), values);
}

// Tests the index itself, so a bad one is logged and the call returns. Without this test
// GetUVChannel would raise an exception into the script.
template <class T> void Mesh::SetUvsImpl(int32_t uvIndex, int32_t dimension, scriptrt::List<T>* uvs)
{
    if (uvIndex < 0 || uvIndex > 3)
    {
        Debug::LogError(scriptrt::StringNew(kMeshBadUVIndexError));
        return;
    }
    // The dimension comes from the caller instead of the channel's default of 2, so it has to
    // match the component count of T.
    SetListForChannel<T>(GetUVChannel(uvIndex), ChannelType::Float, dimension, uvs);
}

// The instances the API and the UI library use.
template scriptrt::TypedArray<Vector2>* Mesh::GetAllocArrayFromChannel<Vector2>(Channel, ChannelType, int32_t);
template scriptrt::TypedArray<Vector3>* Mesh::GetAllocArrayFromChannel<Vector3>(Channel, ChannelType, int32_t);
template scriptrt::TypedArray<Vector4>* Mesh::GetAllocArrayFromChannel<Vector4>(Channel, ChannelType, int32_t);
template scriptrt::TypedArray<Color32>* Mesh::GetAllocArrayFromChannel<Color32>(Channel, ChannelType, int32_t);
template scriptrt::TypedArray<Vector2>* Mesh::GetAllocArrayFromChannel<Vector2>(Channel);
template scriptrt::TypedArray<Vector3>* Mesh::GetAllocArrayFromChannel<Vector3>(Channel);
template scriptrt::TypedArray<Vector4>* Mesh::GetAllocArrayFromChannel<Vector4>(Channel);
template scriptrt::TypedArray<Color32>* Mesh::GetAllocArrayFromChannel<Color32>(Channel);
template void Mesh::SetArrayForChannel<Vector2>(Channel, ChannelType, int32_t, scriptrt::TypedArray<Vector2>*);
template void Mesh::SetArrayForChannel<Vector3>(Channel, ChannelType, int32_t, scriptrt::TypedArray<Vector3>*);
template void Mesh::SetArrayForChannel<Vector4>(Channel, ChannelType, int32_t, scriptrt::TypedArray<Vector4>*);
template void Mesh::SetArrayForChannel<Color32>(Channel, ChannelType, int32_t, scriptrt::TypedArray<Color32>*);
template void Mesh::SetArrayForChannel<Vector2>(Channel, scriptrt::TypedArray<Vector2>*);
template void Mesh::SetArrayForChannel<Vector3>(Channel, scriptrt::TypedArray<Vector3>*);
template void Mesh::SetArrayForChannel<Vector4>(Channel, scriptrt::TypedArray<Vector4>*);
template void Mesh::SetArrayForChannel<Color32>(Channel, scriptrt::TypedArray<Color32>*);
template void Mesh::SetListForChannel<Vector2>(Channel, ChannelType, int32_t, scriptrt::List<Vector2>*);
template void Mesh::SetListForChannel<Vector3>(Channel, ChannelType, int32_t, scriptrt::List<Vector3>*);
template void Mesh::SetListForChannel<Vector4>(Channel, ChannelType, int32_t, scriptrt::List<Vector4>*);
template void Mesh::SetListForChannel<Color32>(Channel, ChannelType, int32_t, scriptrt::List<Color32>*);
// The short list form has no Vector2 instance: uv lists go through SetUvsImpl, which uses the long
// form. The template bodies are in this source file, so a new element type used elsewhere needs
// its own line here.
template void Mesh::SetListForChannel<Vector3>(Channel, scriptrt::List<Vector3>*);
template void Mesh::SetListForChannel<Vector4>(Channel, scriptrt::List<Vector4>*);
template void Mesh::SetListForChannel<Color32>(Channel, scriptrt::List<Color32>*);
template void Mesh::SetUvsImpl<Vector2>(int32_t, int32_t, scriptrt::List<Vector2>*);

scriptrt::TypedArray<Vector3>* Mesh::get_vertices()
{
    // The default dimension of this channel is 3, which is what makes Vector3 the right element
    // type. The other short-form accessors below depend on the same match.
    return GetAllocArrayFromChannel<Vector3>(Channel::Vertex);
}

void Mesh::set_vertices(scriptrt::TypedArray<Vector3>* value)
{
    SetArrayForChannel<Vector3>(Channel::Vertex, value);
}

scriptrt::TypedArray<Vector3>* Mesh::get_normals()
{
    return GetAllocArrayFromChannel<Vector3>(Channel::Normal);
}

void Mesh::set_normals(scriptrt::TypedArray<Vector3>* value)
{
    SetArrayForChannel<Vector3>(Channel::Normal, value);
}

// Tangents have four components, one more than normals, so their accessors use Vector4.
scriptrt::TypedArray<Vector4>* Mesh::get_tangents()
{
    return GetAllocArrayFromChannel<Vector4>(Channel::Tangent);
}

void Mesh::set_tangents(scriptrt::TypedArray<Vector4>* value)
{
    SetArrayForChannel<Vector4>(Channel::Tangent, value);
}

scriptrt::TypedArray<Vector2>* Mesh::get_uv()
{
    return GetAllocArrayFromChannel<Vector2>(Channel::TexCoord0);
}

void Mesh::set_uv(scriptrt::TypedArray<Vector2>* value)
{
    SetArrayForChannel<Vector2>(Channel::TexCoord0, value);
}

// The property name counts from one and the channel from zero, so uv2 is TexCoord1, the same set
// that SetUVs writes for index 1.
scriptrt::TypedArray<Vector2>* Mesh::get_uv2()
{
    return GetAllocArrayFromChannel<Vector2>(Channel::TexCoord1);
}

void Mesh::set_uv2(scriptrt::TypedArray<Vector2>* value)
{
    SetArrayForChannel<Vector2>(Channel::TexCoord1, value);
}

// Reads packed colours through the long form, so each Color32 arrives as one element and not as
// four floats.
scriptrt::TypedArray<Color32>* Mesh::get_colors()
{
    return GetAllocArrayFromChannel<Color32>(Channel::Color, kMeshColorFormat, kMeshColorDimension);
}

void Mesh::set_colors(scriptrt::TypedArray<Color32>* value)
{
    SetArrayForChannel<Color32>(Channel::Color, kMeshColorFormat, kMeshColorDimension, value);
}

void Mesh::SetVertices(scriptrt::List<Vector3>* inVertices)
{
    SetListForChannel<Vector3>(Channel::Vertex, inVertices);
}

void Mesh::SetNormals(scriptrt::List<Vector3>* inNormals)
{
    SetListForChannel<Vector3>(Channel::Normal, inNormals);
}

void Mesh::SetTangents(scriptrt::List<Vector4>* inTangents)
{
    SetListForChannel<Vector4>(Channel::Tangent, inTangents);
}

void Mesh::SetColors(scriptrt::List<Color32>* inColors)
{
    SetListForChannel<Color32>(Channel::Color, kMeshColorFormat, kMeshColorDimension, inColors);
}

void Mesh::SetUVs(int32_t channel, scriptrt::List<Vector2>* uvs)
{
    // The 2 is the number of floats in a Vector2. The first argument is a uv set index from 0 to
    // 3, not a value of the channel enumeration.
    SetUvsImpl<Vector2>(channel, 2, uvs);
}

// Readability is tested first, so an unreadable mesh gets that error even when the index is bad
// too. The flag changes only which message is printed for a bad index, never the result.
bool Mesh::CheckCanAccessSubmesh(int32_t submesh, bool errorAboutTriangles)
{
    if (!get_canAccess())
    {
        PrintErrorCantAccessMeshForIndices();
        return false;
    }
    // With two sub-meshes, 0 and 1 pass while -1 and 2 fail. On a mesh without sub-meshes every
    // index fails.
    if (submesh < 0 || submesh >= get_subMeshCount())
    {
        if (errorAboutTriangles)
            PrintErrorBadSubmeshIndexTriangles();
        else
            PrintErrorBadSubmeshIndexIndices();
        return false;
    }
    return true;
}

IntArray* Mesh::get_triangles()
{
    // The -1 asks for the triangles of all sub-meshes at once. CheckCanAccessSubmesh would refuse
    // it as out of range, so only readability is tested here.
    if (get_canAccess())
        return s_MeshGetTriangles(this, -1);
    PrintErrorCantAccessMeshForIndices();
    return MeshEmptyArray<int32_t>();
}

void Mesh::set_triangles(IntArray* value)
{
    // As in the getter, -1 names no single sub-mesh. This form gives no choice about the bounds
    // and always asks for them to be calculated.
    if (get_canAccess())
        s_MeshSetTriangles(this, -1, value, MeshArrayLength(value), true);
    else
        PrintErrorCantAccessMeshForIndices();
}

void Mesh::SetTriangles(scriptrt::List<int32_t>* triangles, int32_t submesh)
{
    SetTriangles(triangles, submesh, true);
}

// A failed check has already printed its error, so the call simply ends with the indices
// unchanged. With calculateBounds false the native is told not to work out the bounds, which
// leaves them to the caller.
void Mesh::SetTriangles(scriptrt::List<int32_t>* triangles, int32_t submesh, bool calculateBounds)
{
    if (CheckCanAccessSubmeshTriangles(submesh))
        s_MeshSetTriangles(this, submesh, ExtractArrayFromList(triangles), SafeListCount(triangles), calculateBounds);
}

void Mesh::SetIndices(IntArray* indices, MeshTopology topology, int32_t submesh)
{
    SetIndices(indices, topology, submesh, true);
}

// Follows the same path as SetTriangles but takes an array and a topology, and a bad sub-mesh is
// reported with the indices message.
void Mesh::SetIndices(IntArray* indices, MeshTopology topology, int32_t submesh, bool calculateBounds)
{
    if (CheckCanAccessSubmeshIndices(submesh))
        s_MeshSetIndices(this, submesh, topology, indices, MeshArrayLength(indices), calculateBounds);
}

IntArray* Mesh::GetIndices(int32_t submesh)
{
    // A refused sub-mesh and one without indices can both look empty to the caller. Only the
    // printed error tells them apart.
    return CheckCanAccessSubmeshIndices(submesh) ? s_MeshGetIndices(this, submesh) : MeshEmptyArray<int32_t>();
}

Bounds Mesh::get_bounds()
{
    // The struct starts zeroed and the native writes the result into it, because the value comes
    // back through a reference and not as a return value.
    Bounds value{};
    s_MeshGetBounds(this, &value);
    return value;
}

void Mesh::set_bounds(Bounds value)
{
    // Passes the address of this call's own copy, which is gone once the method returns, so the
    // native may read it only during the call.
    s_MeshSetBounds(this, &value);
}

void Mesh::RecalculateBounds()
{
    s_MeshRecalculateBounds(this);
}

void Mesh::RecalculateNormals()
{
    s_MeshRecalculateNormals(this);
}

void Mesh::MarkDynamic()
{
    s_MeshMarkDynamic(this);
}

int32_t Mesh::get_vertexCount()
{
    return s_MeshGetVertexCount(this);
}

// Asked of the native on each call, so the range test in CheckCanAccessSubmesh works with the
// current count and not a stored one.
int32_t Mesh::get_subMeshCount()
{
    return s_MeshGetSubMeshCount(this);
}

// Nothing is tested on this side: the array, even a null one, and both flags go to the native as
// they are.
void Mesh::CombineMeshes(scriptrt::TypedArray<CombineInstance>* combine, bool mergeSubMeshes, bool useMatrices)
{
    s_MeshCombineMeshes(this, combine, mergeSubMeshes, useMatrices);
}

// The gate for vertex and index transfers. The answer is fetched anew for each one, so a change in
// the native mesh is seen by the next call.
bool Mesh::get_canAccess()
{
    return s_MeshGetCanAccess(this);
}

// Printing does not stop the caller, so code that uses this or the three similar methods below
// must itself return or skip the native call.
void Mesh::PrintErrorCantAccessMesh(InternalShaderChannel channel)
{
    s_MeshPrintErrorCantAccessMesh(this, channel);
}

void Mesh::PrintErrorCantAccessMeshForIndices()
{
    s_MeshPrintErrorCantAccessIndices(this);
}

void Mesh::PrintErrorBadSubmeshIndexTriangles()
{
    s_MeshPrintErrorBadSubmeshTriangles(this);
}

void Mesh::PrintErrorBadSubmeshIndexIndices()
{
    s_MeshPrintErrorBadSubmeshIndices(this);
}

bool Mesh::HasChannel(InternalShaderChannel channel)
{
    return s_MeshHasChannel(this, channel);
}

// The result is not trimmed to the list's length, so pass SafeListCount along with it and never
// the array's own length.
scriptrt::Array* Mesh::ExtractArrayFromList(scriptrt::ManagedObject* list)
{
    return s_MeshExtractArrayFromList(list);
}

// The mesh and sharedMesh properties go to separate natives, so replacing one with the other is
// not a neutral change.
Mesh* MeshFilter::get_mesh()
{
    return s_MeshFilterGetMesh(this);
}

void MeshFilter::set_mesh(Mesh* value)
{
    s_MeshFilterSetMesh(this, value);
}

Mesh* MeshFilter::get_sharedMesh()
{
    return s_MeshFilterGetSharedMesh(this);
}

void MeshFilter::set_sharedMesh(Mesh* value)
{
    s_MeshFilterSetSharedMesh(this, value);
}

// Lists what scripts can find by name. The channel templates, the readability test and the error
// printers are left out, so they can be called from C++ only.
SCRIPTRT_CLASS(Mesh, "VantoEngine.dll", "VantoEngine", "Mesh", Object)
{
    using Self = Mesh;
    // Links the two enumerations registered at the end of the file under this class, which gives
    // them their nested names in the binding signatures.
    c.Nested(scriptrt::ClassFor<Channel>());
    c.Nested(scriptrt::ClassFor<ChannelType>());
    c.Sealed();
    c.AddMethod<&Self::Construct>(".ctor");
    // An overloaded name has no single address, so the cast picks the overload to register. Both
    // are registered under the same scripting name and differ in their parameters.
    c.AddMethod<static_cast<void (Self::*)()>(&Self::Clear)>("Clear");
    c.AddMethod<static_cast<void (Self::*)(bool)>(&Self::Clear)>("Clear");
    c.AddMethod<&Self::get_vertices>("get_vertices");
    c.AddMethod<&Self::set_vertices>("set_vertices");
    c.AddMethod<&Self::get_normals>("get_normals");
    c.AddMethod<&Self::set_normals>("set_normals");
    c.AddMethod<&Self::get_tangents>("get_tangents");
    c.AddMethod<&Self::set_tangents>("set_tangents");
    c.AddMethod<&Self::get_uv>("get_uv");
    c.AddMethod<&Self::set_uv>("set_uv");
    c.AddMethod<&Self::get_uv2>("get_uv2");
    c.AddMethod<&Self::set_uv2>("set_uv2");
    c.AddMethod<&Self::get_colors>("get_colors");
    c.AddMethod<&Self::set_colors>("set_colors");
    c.AddMethod<&Self::SetVertices>("SetVertices");
    c.AddMethod<&Self::SetNormals>("SetNormals");
    c.AddMethod<&Self::SetTangents>("SetTangents");
    c.AddMethod<&Self::SetColors>("SetColors");
    c.AddMethod<&Self::SetUVs>("SetUVs");
    c.AddMethod<&Self::get_triangles>("get_triangles");
    c.AddMethod<&Self::set_triangles>("set_triangles");
    c.AddMethod<static_cast<void (Self::*)(scriptrt::List<int32_t>*, int32_t)>(&Self::SetTriangles)>("SetTriangles");
    c.AddMethod<static_cast<void (Self::*)(scriptrt::List<int32_t>*, int32_t, bool)>(&Self::SetTriangles)>(
        "SetTriangles");
    c.AddMethod<static_cast<void (Self::*)(IntArray*, MeshTopology, int32_t)>(&Self::SetIndices)>("SetIndices");
    c.AddMethod<static_cast<void (Self::*)(IntArray*, MeshTopology, int32_t, bool)>(&Self::SetIndices)>("SetIndices");
    c.AddMethod<&Self::GetIndices>("GetIndices");
    c.AddMethod<&Self::get_bounds>("get_bounds");
    c.AddMethod<&Self::set_bounds>("set_bounds");
    c.AddMethod<&Self::RecalculateBounds>("RecalculateBounds");
    c.AddMethod<&Self::RecalculateNormals>("RecalculateNormals");
    c.AddMethod<&Self::MarkDynamic>("MarkDynamic");
    c.AddMethod<&Self::get_vertexCount>("get_vertexCount");
    c.AddMethod<&Self::get_subMeshCount>("get_subMeshCount");
    c.AddMethod<&Self::CombineMeshes>("CombineMeshes");
}

SCRIPTRT_CLASS(MeshFilter, "VantoEngine.dll", "VantoEngine", "MeshFilter", Component)
{
    c.Sealed();
    c.AddMethod<&MeshFilter::get_mesh>("get_mesh");
    c.AddMethod<&MeshFilter::set_mesh>("set_mesh");
    c.AddMethod<&MeshFilter::get_sharedMesh>("get_sharedMesh");
    c.AddMethod<&MeshFilter::set_sharedMesh>("set_sharedMesh");
}
} // namespace VantoEngine

// The values must equal those of the C++ enum because a topology crosses to the native as its
// integer. They are not consecutive: 1 is not used, so a topology cannot serve as a dense index.
SCRIPTRT_ENUM(VantoEngine::MeshTopology, MeshTopology, "VantoEngine.dll", "VantoEngine", "MeshTopology")
{
    c.EnumValue("Triangles", 0);
    c.EnumValue("Quads", 2);
    c.EnumValue("Lines", 3);
    c.EnumValue("LineStrip", 4);
    c.EnumValue("Points", 5);
}

// Registered on their own and linked as nested by Mesh, as the nested delegate types are.
SCRIPTRT_ENUM(VantoEngine::Mesh::InternalShaderChannel, MeshInternalShaderChannel, "VantoEngine.dll", "",
              "InternalShaderChannel")
{
    // These numbers must match the header's enum. TexCoord0 to TexCoord3 have to stay in one run
    // from 3 to 6, because GetUVChannel finds a set by adding its index to the first.
    c.EnumValue("Vertex", 0);
    c.EnumValue("Normal", 1);
    c.EnumValue("Color", 2);
    c.EnumValue("TexCoord0", 3);
    c.EnumValue("TexCoord1", 4);
    c.EnumValue("TexCoord2", 5);
    c.EnumValue("TexCoord3", 6);
    c.EnumValue("Tangent", 7);
}

SCRIPTRT_ENUM(VantoEngine::Mesh::InternalVertexChannelType, MeshInternalVertexChannelType, "VantoEngine.dll", "",
              "InternalVertexChannelType")
{
    // Only 0 and 2 are defined, so a format must be chosen by name and not by counting up.
    c.EnumValue("Float", 0);
    c.EnumValue("Color", 2);
}
