#pragma once

// A fake native mesh for the fake tests of the mesh and of the code that builds meshes: readable or
// not, a set of present channels, a sub-mesh count, and a record of what each native saw. A handle
// made by Mesh::New points at one of a fixed pool of fakes. Registered
// once for the whole program: every test file that needs a mesh includes this header.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "ScriptingAPI/Graphics/Mesh.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace meshfakes
{
using VantoEngine::Mesh;
using Channel = Mesh::InternalShaderChannel;
using ChannelType = Mesh::InternalVertexChannelType;

// One SetArrayForChannelImpl or SetTrianglesImpl call: the array handed over (compared, never read
// later: the bytes of its first `count` elements are copied at the call).
struct MeshFakeWrite
{
    int32_t channel = -1; // -1 for triangles
    int32_t format = -1;
    int32_t dimension = -1;
    const void* array = nullptr;
    size_t arrayLength = 0;
    int32_t count = 0;
    int32_t submesh = 0;
    bool calculateBounds = false;
    std::vector<uint8_t> bytes;
};

struct MeshFake
{
    bool readable = true;
    uint32_t channels = 0; // bit n: channel n present
    int32_t subMeshCount = 1;
    scriptrt::Array* allocResult = nullptr; // what GetAllocArrayFromChannelImpl answers
    std::vector<std::string> calls;         // natives other than the plain getters, in order
    std::vector<MeshFakeWrite> writes;
    bool destroyed = false;
};

// Static storage: the managed references in it are roots of the collector.
inline MeshFake s_MeshFakes[8];
inline size_t s_MeshFakesUsed = 0;

inline MeshFake& MeshFakeOf(Mesh* mesh)
{
    return *static_cast<MeshFake*>(mesh->m_NativePtr);
}

inline void MeshFakeNote(Mesh* mesh, std::string call)
{
    MeshFakeOf(mesh).calls.push_back(std::move(call));
}

namespace natives
{
inline void Create(Mesh* mesh)
{
    mesh->m_NativePtr = &s_MeshFakes[s_MeshFakesUsed++ % std::size(s_MeshFakes)];
}
inline bool CanAccess(Mesh* mesh)
{
    return MeshFakeOf(mesh).readable;
}
inline int32_t SubMeshCount(Mesh* mesh)
{
    return MeshFakeOf(mesh).subMeshCount;
}
inline bool HasChannel(Mesh* mesh, Channel channel)
{
    return (MeshFakeOf(mesh).channels >> static_cast<int32_t>(channel) & 1u) != 0;
}
inline void PrintCantAccess(Mesh* mesh, Channel channel)
{
    MeshFakeNote(mesh, "PrintErrorCantAccessMesh(" + std::to_string(static_cast<int32_t>(channel)) + ")");
}
inline void PrintCantAccessIndices(Mesh* mesh)
{
    MeshFakeNote(mesh, "PrintErrorCantAccessMeshForIndices");
}
inline void PrintBadSubmeshTriangles(Mesh* mesh)
{
    MeshFakeNote(mesh, "PrintErrorBadSubmeshIndexTriangles");
}
inline void PrintBadSubmeshIndices(Mesh* mesh)
{
    MeshFakeNote(mesh, "PrintErrorBadSubmeshIndexIndices");
}
inline MeshFakeWrite Write(scriptrt::Array* array, int32_t count)
{
    MeshFakeWrite write;
    write.array = array;
    write.arrayLength = array != nullptr ? array->Length() : 0;
    write.count = count;
    if (array != nullptr && count > 0)
    {
        const size_t size =
            static_cast<size_t>(count) * scriptrt::ClassArrayElementSize(array->GetClass()->elementClass);
        const auto* data = static_cast<const uint8_t*>(array->Data());
        write.bytes.assign(data, data + size);
    }
    return write;
}
inline void SetArray(Mesh* mesh, Channel channel, ChannelType format, int32_t dimension, scriptrt::Array* array,
                     int32_t count)
{
    MeshFakeWrite write = Write(array, count);
    write.channel = static_cast<int32_t>(channel);
    write.format = static_cast<int32_t>(format);
    write.dimension = dimension;
    MeshFakeOf(mesh).writes.push_back(std::move(write));
}
inline scriptrt::Array* GetAlloc(Mesh* mesh, Channel channel, ChannelType format, int32_t dimension)
{
    MeshFakeNote(mesh, "GetAllocArrayFromChannelImpl(" + std::to_string(static_cast<int32_t>(channel)) + "," +
                           std::to_string(static_cast<int32_t>(format)) + "," + std::to_string(dimension) + ")");
    return MeshFakeOf(mesh).allocResult;
}
// The engine hands over the list's backing array itself.
inline scriptrt::Array* ExtractArrayFromList(scriptrt::ManagedObject* list)
{
    return list != nullptr ? static_cast<scriptrt::GenericList*>(list)->items : nullptr;
}
inline scriptrt::TypedArray<int32_t>* GetTriangles(Mesh* mesh, int32_t submesh)
{
    MeshFakeNote(mesh, "GetTrianglesImpl(" + std::to_string(submesh) + ")");
    return scriptrt::NewArray<int32_t>(3);
}
inline scriptrt::TypedArray<int32_t>* GetIndices(Mesh* mesh, int32_t submesh)
{
    MeshFakeNote(mesh, "GetIndicesImpl(" + std::to_string(submesh) + ")");
    return scriptrt::NewArray<int32_t>(2);
}
inline void SetTriangles(Mesh* mesh, int32_t submesh, scriptrt::Array* array, int32_t count, bool calculateBounds)
{
    MeshFakeWrite write = Write(array, count);
    write.submesh = submesh;
    write.calculateBounds = calculateBounds;
    MeshFakeOf(mesh).writes.push_back(std::move(write));
}
inline void SetIndices(Mesh* mesh, int32_t submesh, VantoEngine::MeshTopology topology, scriptrt::Array*, int32_t count,
                       bool calculateBounds)
{
    MeshFakeNote(mesh, "SetIndicesImpl(" + std::to_string(submesh) + "," +
                           std::to_string(static_cast<int32_t>(topology)) + "," + std::to_string(count) + "," +
                           (calculateBounds ? "true" : "false") + ")");
}
inline void Clear(Mesh* mesh, bool keepVertexLayout)
{
    MeshFakeNote(mesh, std::string("Clear(") + (keepVertexLayout ? "true" : "false") + ")");
}
// Object.DestroyImmediate: unbinds the handle, as the engine does.
inline void DestroyImmediate(VantoEngine::Object* object, bool)
{
    if (object == nullptr || object->m_NativePtr == nullptr)
        return;
    if (object->GetClass() == Mesh::StaticClass())
        MeshFakeOf(static_cast<Mesh*>(object)).destroyed = true;
    object->m_NativePtr = nullptr;
}
} // namespace natives

inline void MeshFakeReset()
{
    for (MeshFake& fake : s_MeshFakes)
        fake = MeshFake{};
    s_MeshFakesUsed = 0;
}

inline void InstallMeshFakeNatives()
{
    const auto add = [](const char* name, auto function)
    { scriptrt::AddInternalCall(name, reinterpret_cast<void*>(function)); };
    add("VantoEngine.Mesh::Internal_Create", &natives::Create);
    add("VantoEngine.Mesh::get_canAccess", &natives::CanAccess);
    add("VantoEngine.Mesh::get_subMeshCount", &natives::SubMeshCount);
    add("VantoEngine.Mesh::HasChannel", &natives::HasChannel);
    add("VantoEngine.Mesh::PrintErrorCantAccessMesh", &natives::PrintCantAccess);
    add("VantoEngine.Mesh::PrintErrorCantAccessMeshForIndices", &natives::PrintCantAccessIndices);
    add("VantoEngine.Mesh::PrintErrorBadSubmeshIndexTriangles", &natives::PrintBadSubmeshTriangles);
    add("VantoEngine.Mesh::PrintErrorBadSubmeshIndexIndices", &natives::PrintBadSubmeshIndices);
    add("VantoEngine.Mesh::SetArrayForChannelImpl", &natives::SetArray);
    add("VantoEngine.Mesh::GetAllocArrayFromChannelImpl", &natives::GetAlloc);
    add("VantoEngine.Mesh::ExtractArrayFromList", &natives::ExtractArrayFromList);
    add("VantoEngine.Mesh::GetTrianglesImpl", &natives::GetTriangles);
    add("VantoEngine.Mesh::GetIndicesImpl", &natives::GetIndices);
    add("VantoEngine.Mesh::SetTrianglesImpl", &natives::SetTriangles);
    add("VantoEngine.Mesh::SetIndicesImpl", &natives::SetIndices);
    add("VantoEngine.Mesh::Clear", &natives::Clear);
    add("VantoEngine.Object::DestroyImmediate", &natives::DestroyImmediate);
}

// The elements a write handed over, read as T.
template <class T> std::vector<T> MeshFakeElements(const MeshFakeWrite& write)
{
    std::vector<T> elements(write.bytes.size() / sizeof(T));
    if (!elements.empty())
        std::memcpy(elements.data(), write.bytes.data(), write.bytes.size());
    return elements;
}
} // namespace meshfakes
