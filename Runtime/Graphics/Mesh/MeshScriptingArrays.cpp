// The mesh's vertex channels, triangles and indices to and from managed arrays.
#include <cstring>
#include <vector>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Strings/Format.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/ScriptingArrays.h"
#include "Runtime/Scripting/ScriptingClasses.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace
{
// Pairs the two views of one value: the format a channel is asked to convert from or to, and the
// size of a managed element.
struct MeshArrayElement
{
    VertexFormatPair stored; // as the channel holds it
    uint32_t bytes = 0;      // one element of the managed array
};

// Floats with 1 to 4 components, or one packed colour (4 unsigned bytes).
bool MeshArrayElementFor(int format, int dimension, MeshArrayElement& out)
{
    if (format == kElementFloat32 && dimension >= 1 && dimension <= 4)
    {
        out.stored = {kElementFloat32, static_cast<uint8_t>(dimension)};
        out.bytes = 4u * static_cast<uint32_t>(dimension);
        return true;
    }
    if (format == kElementUNorm8 && dimension == 1)
    {
        // A packed colour is one element to the script but four components to the channel, so the
        // dimension of 1 becomes 4 here.
        out.stored = {kElementUNorm8, 4};
        out.bytes = 4;
        return true;
    }
    return false;
}

// Expects a pair that MeshArrayElementFor accepted; any other dimension would fall through to the
// four-component class.
ScriptingClass* MeshArrayElementClass(int format, int dimension)
{
    CommonScriptingClasses& common = *GetCommonScriptingClasses();
    // Tested before the switch, because a colour comes with dimension 1 and would otherwise be
    // given the float class.
    if (format == kElementUNorm8)
        return common.color32;
    switch (dimension)
    {
    case 1:
        return scriptrt::ClassFor<float>();
    case 2:
        return common.vector2;
    case 3:
        return common.vector3;
    default:
        return common.vector4;
    }
}

// How many `elementBytes` elements the array holds: its length, or fewer when its own elements are smaller
// than those asked for.
size_t MeshArrayUsableLength(ScriptingArray* values, uint32_t elementBytes)
{
    const size_t length = GetScriptingArrayLength(values);
    if (length == 0)
        return 0;
    const uint32_t own = ScriptingArrayClassGetElementSize(ScriptingObjectGetClass(values));
    // A size of 0 or 0xFFFFFFFF is kept out of the division below. Elements larger than those
    // asked for also count once each, so their spare bytes are not used.
    if (own == 0 || own == 0xFFFFFFFFu || own >= elementBytes)
        return length;
    // Multiplying first and rounding down counts whole elements only: 10 floats read as
    // three-component vectors give 10 * 4 / 12 = 3.
    return length * own / elementBytes;
}

// Scripts pass the count beside the array (a list's backing array is longer than the list); a count the
// array cannot back would read past it.
bool MeshArrayCountFits(ScriptingArray* values, int count, uint32_t elementBytes)
{
    const size_t usable = MeshArrayUsableLength(values, elementBytes);
    // The sign is tested before the cast, which would turn a negative count into a huge one. A
    // count of 0 fits an empty array too.
    if (count >= 0 && static_cast<size_t>(count) <= usable)
        return true;
    ErrorString(Format("Failed setting mesh data: %d elements asked of an array of %zu.", count, usable).c_str());
    return false;
}

ScriptingArray* MeshIntArray(const std::vector<uint32_t>& values)
{
    ScriptingArray* array = CreateScriptingArray(scriptrt::ClassFor<int32_t>(), sizeof(int32_t), values.size());
    // Both types are 4 bytes wide, so the values are copied as they are. An empty list gives an
    // empty array, not null.
    if (!values.empty())
        std::memcpy(GetScriptingArrayStart<int32_t>(array), values.data(), values.size() * sizeof(int32_t));
    return array;
}
} // namespace

void Mesh::SetChannelFromArray(int channel, int format, int dimension, ScriptingArray* values, int count)
{
    MeshArrayElement element;
    // Besides refusing unknown channels, the range check keeps the shift by `channel` further down
    // valid.
    if (channel < 0 || channel >= kVertexChannelCount || !MeshArrayElementFor(format, dimension, element))
        return;
    if (!MeshArrayCountFits(values, count, element.bytes))
        return;
    // A count of 0 passes null, so the start of an array that may be empty is not asked for.
    const void* data = count != 0 ? GetScriptingArrayStart<uint8_t>(values) : nullptr;
    const uint32_t n = static_cast<uint32_t>(count);
    // Plain three-float positions go through SetVertices and skip the steps below; positions in
    // another format take the general path.
    if (channel == kVertexChannelPosition && format == kElementFloat32 && dimension == 3)
    {
        SetVertices(static_cast<const Vector3f*>(data), n);
        return;
    }
    if (!SetChannelValues(channel, element.stored, data, n, element.bytes))
        return;
    // Done only once the values were accepted, so a refused write leaves the flag as it was.
    if (channel == kVertexChannelColor)
        m_Flags &= ~kColorOrder;
    SetChannelsDirty(1u << channel, false);
}

// Null stands for a bad channel, format or class; a mesh without vertices gives an empty array
// instead.
ScriptingArray* Mesh::GetChannelArray(int channel, int format, int dimension) const
{
    MeshArrayElement element;
    if (channel < 0 || channel >= kVertexChannelCount || !MeshArrayElementFor(format, dimension, element))
        return nullptr;
    ScriptingClass* elementClass = MeshArrayElementClass(format, dimension);
    if (elementClass == nullptr)
        return nullptr;
    const uint32_t count = GetVertexCount();
    ScriptingArray* array = CreateScriptingArray(elementClass, element.bytes, count);
    if (count != 0)
        GetChannel(channel, element.stored, GetScriptingArrayStart<uint8_t>(array));
    return array;
}

ScriptingArray* Mesh::GetTrianglesArray(int subMesh) const
{
    std::vector<uint32_t> triangles;
    // -1 asks for the triangles of all sub-meshes. Any other negative number becomes a huge
    // unsigned index, which GetSubMeshTriangles reports as out of bounds.
    if (subMesh == -1)
        GetTriangles(triangles);
    else
        GetSubMeshTriangles(static_cast<uint32_t>(subMesh), triangles);
    return MeshIntArray(triangles);
}

ScriptingArray* Mesh::GetIndicesArray(int subMesh) const
{
    std::vector<uint32_t> indices;
    // -1 has no special meaning here: it turns into 4294967295 and is out of bounds like any other
    // bad index.
    GetIndices(static_cast<uint32_t>(subMesh), indices);
    return MeshIntArray(indices);
}

void Mesh::SetIndicesFromArray(int subMesh, int topology, ScriptingArray* values, int count, bool calculateBounds)
{
    // Checked before the sub-mesh count changes, so a bad count leaves the mesh untouched.
    if (!MeshArrayCountFits(values, count, sizeof(int32_t)))
        return;
    // -1 replaces the whole mesh's list: the mesh is brought to one sub-mesh, which then takes the
    // indices.
    if (subMesh == -1)
    {
        SetSubMeshCount(1, calculateBounds);
        subMesh = 0;
    }
    // The signed values are read as unsigned, so a -1 becomes 4294967295 and fails the vertex
    // range check in SetIndices.
    const uint32_t* indices = count != 0 ? GetScriptingArrayStart<uint32_t>(values) : nullptr;
    SetIndices(indices, static_cast<uint32_t>(count), static_cast<uint32_t>(subMesh), topology, calculateBounds);
}
