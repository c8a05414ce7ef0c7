// The vertex-stream natives of VantoEngine.CanvasRenderer: between a list of UI vertex records and the
// six attribute lists (and the index list) a UI mesh is built from. The lists arrive untyped; each must
// be a List`1 whose elements are exactly its record's size, else the argument error, so a wrong list is
// refused before anything is read or written. A target list keeps its storage when it is long enough.

#include <cstdint>

#include "Runtime/Scripting/NativeBindings.h"
#include "Runtime/TextRendering/TextLayoutRecords.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace
{
using TextRendering::UIVertex;

// The list behind `object`, checked to hold elements of `Record`'s size.
template <class Record> scriptrt::GenericList* VertexStreamList(ScriptingObject* object, const char* parameter)
{
    if (object == nullptr)
        RaiseArgumentNullException(parameter);
    const scriptrt::Class* klass = scriptrt::ObjectGetClass(object);
    auto* list = static_cast<scriptrt::GenericList*>(object);
    if (klass->genericDefinition != scriptrt::GenericListDefinition() ||
        scriptrt::ClassArrayElementSize(list->ElementClass()) != sizeof(Record))
        RaiseArgumentException("%s is not a list of the vertex stream's elements", parameter);
    return list;
}

template <class Record> Record* VertexStreamRecords(scriptrt::GenericList* list)
{
    return list->size == 0 ? nullptr : GetScriptingArrayStart<Record>(list->items);
}

// The list resized to `count` elements for overwriting; a new backing array only when its own is too short.
template <class Record> Record* VertexStreamResize(scriptrt::GenericList* list, size_t count)
{
    if (GetScriptingArrayLength(list->items) < count)
        list->items = CreateScriptingArray(list->ElementClass(), sizeof(Record), count);
    list->size = static_cast<int32_t>(count);
    ++list->version;
    return count == 0 ? nullptr : GetScriptingArrayStart<Record>(list->items);
}

// The six attribute lists of a UI mesh, in the natives' argument order.
struct VertexStreams
{
    scriptrt::GenericList* positions;
    scriptrt::GenericList* colors;
    scriptrt::GenericList* uv0;
    scriptrt::GenericList* uv1;
    scriptrt::GenericList* normals;
    scriptrt::GenericList* tangents;
};

VertexStreams VertexStreamsOf(ScriptingObject* positions, ScriptingObject* colors, ScriptingObject* uv0,
                              ScriptingObject* uv1, ScriptingObject* normals, ScriptingObject* tangents)
{
    return {VertexStreamList<Vector3f>(positions, "positions"),
            VertexStreamList<ColorRGBA32>(colors, "colors"),
            VertexStreamList<Vector2f>(uv0, "uv0S"),
            VertexStreamList<Vector2f>(uv1, "uv1S"),
            VertexStreamList<Vector3f>(normals, "normals"),
            VertexStreamList<Vector4f>(tangents, "tangents")};
}

// Each attribute list becomes the records' attribute, one element per record.
void CanvasRenderer_SplitUIVertexStreamsInternal(ScriptingObject* verts, ScriptingObject* positions,
                                                 ScriptingObject* colors, ScriptingObject* uv0S, ScriptingObject* uv1S,
                                                 ScriptingObject* normals, ScriptingObject* tangents)
{
    scriptrt::GenericList* records = VertexStreamList<UIVertex>(verts, "verts");
    const VertexStreams streams = VertexStreamsOf(positions, colors, uv0S, uv1S, normals, tangents);
    const size_t count = static_cast<size_t>(records->size);
    const UIVertex* source = VertexStreamRecords<UIVertex>(records);
    Vector3f* position = VertexStreamResize<Vector3f>(streams.positions, count);
    ColorRGBA32* color = VertexStreamResize<ColorRGBA32>(streams.colors, count);
    Vector2f* first = VertexStreamResize<Vector2f>(streams.uv0, count);
    Vector2f* second = VertexStreamResize<Vector2f>(streams.uv1, count);
    Vector3f* normal = VertexStreamResize<Vector3f>(streams.normals, count);
    Vector4f* tangent = VertexStreamResize<Vector4f>(streams.tangents, count);
    for (size_t i = 0; i < count; ++i)
    {
        position[i] = source[i].position;
        color[i] = source[i].color;
        first[i] = source[i].uv0;
        second[i] = source[i].uv1;
        normal[i] = source[i].normal;
        tangent[i] = source[i].tangent;
    }
}

// The records read as a triangle list: the index list becomes 0, 1, ..., n - 1.
void CanvasRenderer_SplitIndiciesStreamsInternal(ScriptingObject* verts, ScriptingObject* indicies)
{
    const size_t count = static_cast<size_t>(VertexStreamList<UIVertex>(verts, "verts")->size);
    int32_t* index = VertexStreamResize<int32_t>(VertexStreamList<int32_t>(indicies, "indicies"), count);
    for (size_t i = 0; i < count; ++i)
        index[i] = static_cast<int32_t>(i);
}

// One record per index, from the attribute lists at that index: an expanded triangle list. Every index
// is checked against every list first, so a bad one leaves the records as they were.
void CanvasRenderer_CreateUIVertexStreamInternal(ScriptingObject* verts, ScriptingObject* positions,
                                                 ScriptingObject* colors, ScriptingObject* uv0S, ScriptingObject* uv1S,
                                                 ScriptingObject* normals, ScriptingObject* tangents,
                                                 ScriptingObject* indicies)
{
    scriptrt::GenericList* records = VertexStreamList<UIVertex>(verts, "verts");
    const VertexStreams streams = VertexStreamsOf(positions, colors, uv0S, uv1S, normals, tangents);
    scriptrt::GenericList* indexList = VertexStreamList<int32_t>(indicies, "indicies");
    const size_t count = static_cast<size_t>(indexList->size);
    const int32_t* index = VertexStreamRecords<int32_t>(indexList);
    int32_t shortest = streams.positions->size;
    for (const scriptrt::GenericList* stream :
         {streams.colors, streams.uv0, streams.uv1, streams.normals, streams.tangents})
        shortest = stream->size < shortest ? stream->size : shortest;
    for (size_t i = 0; i < count; ++i)
        if (index[i] < 0 || index[i] >= shortest)
            RaiseArgumentOutOfRangeException("Index %d names no vertex of the streams", index[i]);
    const Vector3f* position = VertexStreamRecords<Vector3f>(streams.positions);
    const ColorRGBA32* color = VertexStreamRecords<ColorRGBA32>(streams.colors);
    const Vector2f* first = VertexStreamRecords<Vector2f>(streams.uv0);
    const Vector2f* second = VertexStreamRecords<Vector2f>(streams.uv1);
    const Vector3f* normal = VertexStreamRecords<Vector3f>(streams.normals);
    const Vector4f* tangent = VertexStreamRecords<Vector4f>(streams.tangents);
    UIVertex* out = VertexStreamResize<UIVertex>(records, count);
    for (size_t i = 0; i < count; ++i)
    {
        const size_t v = static_cast<size_t>(index[i]);
        out[i].position = position[v];
        out[i].normal = normal[v];
        out[i].color = color[v];
        out[i].uv0 = first[v];
        out[i].uv1 = second[v];
        out[i].tangent = tangent[v];
    }
}

const InternalCallEntry kUIVertexStreamCalls[] = {
    {"SplitUIVertexStreamsInternal", reinterpret_cast<const void*>(&CanvasRenderer_SplitUIVertexStreamsInternal)},
    {"SplitIndiciesStreamsInternal", reinterpret_cast<const void*>(&CanvasRenderer_SplitIndiciesStreamsInternal)},
    {"CreateUIVertexStreamInternal", reinterpret_cast<const void*>(&CanvasRenderer_CreateUIVertexStreamInternal)},
};
const InternalCallRegistrar s_UIVertexStreamCalls("VantoEngine.CanvasRenderer", kUIVertexStreamCalls);
} // namespace
