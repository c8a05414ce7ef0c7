// Natives of VantoEngine.Mesh: creation, channel and index arrays, access checks and their messages, counts,
// bounds, normals and combining.
#include <cstring>
#include <vector>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Strings/Format.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/NativeBindings.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace
{
// Indexed by channel number, so the order has to follow the vertex channel constants: entry 2 is
// "colors" and entry 7 is "tangents". Reordering it would put the wrong channel in the access
// message. A name too few still compiles and leaves a null pointer in the last entry.
const char* const kMeshBindingChannelNames[kVertexChannelCount] = {"vertices", "normals", "colors", "uv",
                                                                   "uv2",      "uv3",     "uv4",    "tangents"};

// The managed CombineInstance as it lies in its array.
struct ManagedCombineInstance
{
    // An instance identifier, not a pointer. Mesh_CombineMeshes looks the mesh up, so a record may
    // name one that has been destroyed.
    int32_t meshInstanceID;
    int32_t subMeshIndex;
    float transform[16];
};
// Two 4-byte integers and sixteen 4-byte floats make 8 + 64 = 72 bytes. This is the stride with
// which Mesh_CombineMeshes walks the managed array, so a changed field would misread each record
// after the first.
static_assert(sizeof(ManagedCombineInstance) == 72);

constexpr int kMeshScriptCreationAwakeMode = 4;

// `self` is the managed mesh under construction: it has no native object yet.
void Mesh_Internal_Create(ScriptingObject* self)
{
    // The identifier is assigned before anything else is done with the mesh, so it is already in
    // place when the wrapper is connected and the mesh awakes.
    auto* mesh = static_cast<Mesh*>(Object::AssignNewInstanceID(VANTO_NEW(Mesh, kMemBaseObject)(kMemBaseObject)));
    mesh->Reset();
    // From here on `self` resolves to the new mesh. The other natives that go through
    // RequireNativeObject work on it only after this step.
    ConnectScriptingWrapper(self, mesh);
    mesh->AwakeFromLoad(kMeshScriptCreationAwakeMode);
}

void Mesh_Clear(ScriptingObject* self, bool keepVertexLayout)
{
    // RequireNativeObject raises a NullReferenceException for a null self, so the call on the mesh
    // is not reached. Most natives here rely on this and make no null check of their own.
    RequireNativeObject<Mesh>(self)->Clear(keepVertexLayout);
}

bool Mesh_get_canAccess(ScriptingObject* self)
{
    return RequireNativeObject<Mesh>(self)->CanAccess();
}

void Mesh_PrintErrorCantAccessMesh(ScriptingObject* self, int32_t channel)
{
    Mesh* mesh = RequireNativeObject<Mesh>(self);
    // The channel is a plain number from the script, so it is checked before it indexes the table.
    // 7 gives "tangents"; -1 gives an empty name and the message is still printed.
    const char* name = channel >= 0 && channel < kVertexChannelCount ? kMeshBindingChannelNames[channel] : "";
    // The formatted string is a temporary that lives until the end of this statement, so its
    // c_str() may be passed on but not kept.
    ErrorStringObject(Format("Not allowed to access %s on mesh '%s'", name, mesh->GetName()).c_str(),
                      mesh->GetInstanceID());
}

void Mesh_PrintErrorCantAccessMeshForIndices(ScriptingObject* self)
{
    Mesh* mesh = RequireNativeObject<Mesh>(self);
    ErrorStringObject(Format("Not allowed to access triangles/indices on mesh '%s'", mesh->GetName()).c_str(),
                      mesh->GetInstanceID());
}

// These two report even for a self that does not resolve, with instance identifier 0.
int32_t MeshBindingInstanceID(ScriptingObject* self)
{
    // ScriptingObjectToNativePtr answers null where RequireNativeObject would raise. An exception
    // here would replace the message the caller wants to print.
    Object* mesh = ScriptingObjectToNativePtr(self);
    return mesh != nullptr ? mesh->GetInstanceID() : 0;
}

void Mesh_PrintErrorBadSubmeshIndexTriangles(ScriptingObject* self)
{
    ErrorStringObject("Failed getting triangles. Submesh index is out of bounds.", MeshBindingInstanceID(self));
}

void Mesh_PrintErrorBadSubmeshIndexIndices(ScriptingObject* self)
{
    ErrorStringObject("Failed getting indices. Submesh index is out of bounds.", MeshBindingInstanceID(self));
}

void Mesh_SetArrayForChannelImpl(ScriptingObject* self, int32_t channel, int32_t format, int32_t dimension,
                                 ScriptingArray* values, int32_t count)
{
    // `count` travels apart from the array because a list's backing array can be longer than the
    // list. The mesh compares the two and refuses a count that the array cannot back.
    RequireNativeObject<Mesh>(self)->SetChannelFromArray(channel, format, dimension, values, count);
}

ScriptingArray* Mesh_GetAllocArrayFromChannelImpl(ScriptingObject* self, int32_t channel, int32_t format,
                                                  int32_t dimension)
{
    Mesh* mesh = RequireNativeObject<Mesh>(self);
    // Channels other than colour are built by the mesh. Colour is handled here because its element
    // class depends on the format, Color or Color32; `dimension` plays no part on this path.
    if (channel != kVertexChannelColor)
        return mesh->GetChannelArray(channel, format, dimension);
    const uint32_t count = mesh->GetVertexCount();
    CommonScriptingClasses& common = *GetCommonScriptingClasses();
    // Format 0 asks for four floats per colour, and any other value for four bytes.
    if (format != 0)
    {
        // Without the managed class no array can be typed, so the caller gets null instead of an
        // exception.
        if (common.color32 == nullptr)
            return nullptr;
        // Four bytes per element, one element per vertex: a mesh of 3 vertices gets 12 bytes,
        // which GetColors32 fills in place.
        ScriptingArray* colors = CreateScriptingArray(common.color32, 4, count);
        if (count != 0)
            mesh->GetColors32(GetScriptingArrayStart<uint8_t>(colors));
        return colors;
    }
    if (common.color == nullptr)
        return nullptr;
    // 16 bytes per element are the four floats of one colour. An empty mesh gets an array of
    // length zero, not null.
    ScriptingArray* colors = CreateScriptingArray(common.color, 16, count);
    if (count != 0)
        mesh->GetColors(GetScriptingArrayStart<float>(colors));
    return colors;
}

ScriptingArray* Mesh_ExtractArrayFromList(ScriptingObject* list)
{
    // Returns the list's own backing array without copying. It may be longer than the list, so
    // callers pass the list's count beside it. The cast is unchecked, which makes a generic list a
    // precondition.
    return list != nullptr ? static_cast<scriptrt::GenericList*>(list)->items : nullptr;
}

ScriptingArray* Mesh_GetTrianglesImpl(ScriptingObject* self, int32_t subMesh)
{
    // A sub-mesh of -1 gathers the triangles of all sub-meshes into one array.
    return RequireNativeObject<Mesh>(self)->GetTrianglesArray(subMesh);
}

ScriptingArray* Mesh_GetIndicesImpl(ScriptingObject* self, int32_t subMesh)
{
    return RequireNativeObject<Mesh>(self)->GetIndicesArray(subMesh);
}

void Mesh_SetTrianglesImpl(ScriptingObject* self, int32_t subMesh, ScriptingArray* values, int32_t count,
                           bool calculateBounds)
{
    // Differs from Mesh_SetIndicesImpl only in fixing the topology, so both share the mesh's
    // checks on count and sub-mesh.
    RequireNativeObject<Mesh>(self)->SetIndicesFromArray(subMesh, kPrimitiveTriangles, values, count, calculateBounds);
}

void Mesh_SetIndicesImpl(ScriptingObject* self, int32_t subMesh, int32_t topology, ScriptingArray* values,
                         int32_t count, bool calculateBounds)
{
    // `topology` is passed on as the script gave it; the mesh refuses a number it does not know
    // and keeps the sub-mesh as it was.
    RequireNativeObject<Mesh>(self)->SetIndicesFromArray(subMesh, topology, values, count, calculateBounds);
}

bool Mesh_HasChannel(ScriptingObject* self, int32_t channel)
{
    // The mesh is resolved first, so a null self raises even when the channel is out of range. A
    // bad channel on a live mesh, such as -1, is simply false.
    Mesh* mesh = RequireNativeObject<Mesh>(self);
    return channel >= 0 && channel < kVertexChannelCount && mesh->HasChannel(channel);
}

void Mesh_INTERNAL_get_bounds(ScriptingObject* self, AABB* out)
{
    *out = RequireNativeObject<Mesh>(self)->GetBounds();
}

void Mesh_INTERNAL_set_bounds(ScriptingObject* self, const AABB* bounds)
{
    Mesh* mesh = RequireNativeObject<Mesh>(self);
    // Copied to a local first, so SetBounds works on native storage and not on the caller's
    // structure.
    const AABB copy = *bounds;
    mesh->SetBounds(copy);
}

void Mesh_RecalculateBounds(ScriptingObject* self)
{
    Mesh* mesh = RequireNativeObject<Mesh>(self);
    // A mesh whose data cannot be accessed is left unchanged and the script gets a logged error,
    // not an exception.
    if (mesh->CanAccess())
        mesh->RecalculateBounds();
    else
        ErrorStringObject(Format("Not allowed to call RecalculateBounds() on mesh '%s'", mesh->GetName()).c_str(),
                          mesh->GetInstanceID());
}

void Mesh_RecalculateNormals(ScriptingObject* self)
{
    Mesh* mesh = RequireNativeObject<Mesh>(self);
    if (mesh->CanAccess())
        mesh->RecalculateNormals();
    else
        ErrorStringObject(Format("Not allowed to call RecalculateNormals() on mesh '%s'", mesh->GetName()).c_str(),
                          mesh->GetInstanceID());
}

int32_t Mesh_get_vertexCount(ScriptingObject* self)
{
    return static_cast<int32_t>(RequireNativeObject<Mesh>(self)->GetVertexCount());
}

int32_t Mesh_get_subMeshCount(ScriptingObject* self)
{
    return static_cast<int32_t>(RequireNativeObject<Mesh>(self)->GetSubMeshCount());
}

void Mesh_CombineMeshes(ScriptingObject* self, ScriptingArray* instances, bool mergeSubMeshes, bool useMatrices)
{
    Mesh* target = RequireNativeObject<Mesh>(self);
    // The records are released by their vector's destructor, also when the combine raises.
    std::vector<CombineInstance> records(GetScriptingArrayLength(instances));
    // An empty array skips the conversion but still reaches CombineMeshes, with zero records.
    if (!records.empty())
    {
        const ManagedCombineInstance* managed = GetScriptingArrayStart<ManagedCombineInstance>(instances);
        for (size_t i = 0; i < records.size(); ++i)
        {
            // Copies all 64 bytes as they lie, so the managed matrix and the native one must agree
            // on element order. The translation sits in elements 12 to 14.
            std::memcpy(records[i].transform.GetPtr(), managed[i].transform, sizeof(managed[i].transform));
            records[i].subMeshIndex = managed[i].subMeshIndex;
            Object* object = InstanceIDToObjectThreadSafe(managed[i].meshInstanceID, false);
            // The type is checked before the cast, because the identifier may belong to some other
            // kind of object. Such a record is kept with a null mesh, not dropped, so positions
            // still match the script's array when the combine reports "instance 0 is null".
            records[i].mesh =
                object != nullptr && object->IsDerivedFrom(&TypeOf::Mesh) ? static_cast<Mesh*>(object) : nullptr;
        }
    }
    target->CombineMeshes(records.data(), records.size(), mergeSubMeshes, useMatrices);
}

void Mesh_MarkDynamic(ScriptingObject* self)
{
    Mesh* mesh = RequireNativeObject<Mesh>(self);
    // Unlike the two recalculating natives, this one says nothing when access is denied.
    if (mesh->CanAccess())
        mesh->MarkDynamic();
}

// The casts erase the signatures, so the compiler cannot notice a mismatch. Whoever changes a
// parameter here must change the managed declaration and the signatures spelled out in the tests
// too. Each name is looked up behind its class, as in "VantoEngine.Mesh::Clear".
const InternalCallEntry kMeshCalls[] = {
    {"Internal_Create", reinterpret_cast<const void*>(&Mesh_Internal_Create)},
    {"SetArrayForChannelImpl", reinterpret_cast<const void*>(&Mesh_SetArrayForChannelImpl)},
    {"GetAllocArrayFromChannelImpl", reinterpret_cast<const void*>(&Mesh_GetAllocArrayFromChannelImpl)},
    {"ExtractArrayFromList", reinterpret_cast<const void*>(&Mesh_ExtractArrayFromList)},
    {"GetTrianglesImpl", reinterpret_cast<const void*>(&Mesh_GetTrianglesImpl)},
    {"GetIndicesImpl", reinterpret_cast<const void*>(&Mesh_GetIndicesImpl)},
    {"SetTrianglesImpl", reinterpret_cast<const void*>(&Mesh_SetTrianglesImpl)},
    {"SetIndicesImpl", reinterpret_cast<const void*>(&Mesh_SetIndicesImpl)},
    {"Clear", reinterpret_cast<const void*>(&Mesh_Clear)},
    {"get_canAccess", reinterpret_cast<const void*>(&Mesh_get_canAccess)},
    {"PrintErrorCantAccessMesh", reinterpret_cast<const void*>(&Mesh_PrintErrorCantAccessMesh)},
    {"PrintErrorCantAccessMeshForIndices", reinterpret_cast<const void*>(&Mesh_PrintErrorCantAccessMeshForIndices)},
    {"PrintErrorBadSubmeshIndexTriangles", reinterpret_cast<const void*>(&Mesh_PrintErrorBadSubmeshIndexTriangles)},
    {"PrintErrorBadSubmeshIndexIndices", reinterpret_cast<const void*>(&Mesh_PrintErrorBadSubmeshIndexIndices)},
    {"HasChannel", reinterpret_cast<const void*>(&Mesh_HasChannel)},
    {"INTERNAL_get_bounds", reinterpret_cast<const void*>(&Mesh_INTERNAL_get_bounds)},
    {"INTERNAL_set_bounds", reinterpret_cast<const void*>(&Mesh_INTERNAL_set_bounds)},
    {"RecalculateBounds", reinterpret_cast<const void*>(&Mesh_RecalculateBounds)},
    {"RecalculateNormals", reinterpret_cast<const void*>(&Mesh_RecalculateNormals)},
    {"get_vertexCount", reinterpret_cast<const void*>(&Mesh_get_vertexCount)},
    {"get_subMeshCount", reinterpret_cast<const void*>(&Mesh_get_subMeshCount)},
    {"CombineMeshes", reinterpret_cast<const void*>(&Mesh_CombineMeshes)},
    {"MarkDynamic", reinterpret_cast<const void*>(&Mesh_MarkDynamic)},
};
// Defined below the table because objects in one file are initialised in the order of their
// definition.
const InternalCallRegistrar s_MeshCalls("VantoEngine.Mesh", kMeshCalls);
} // namespace
