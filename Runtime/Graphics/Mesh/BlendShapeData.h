/*
 * Links four arrays by index ranges: a channel names a run of frames, and a frame names a run of
 * vertex offsets. For example, a channel with frameIndex 2 and frameCount 3 uses shapes 2, 3 and 4
 * with the full weights at the same places. Each type's Transfer passes its fields on in a fixed
 * order under fixed names.
 */
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Vector3f.h"

// A mesh's blend shapes as stored: offsets of the vertices each frame moves, the frames, and the named
// channels that group frames by weight. Applied by BlendShapes (BlendShapes.h).
struct BlendShapeVertex
{
    Vector3f vertex = Vector3f(0, 0, 0);
    Vector3f normal = Vector3f(0, 0, 0);
    Vector3f tangent = Vector3f(0, 0, 0);
    // The mesh vertex to move. Within a frame the entries must ascend by this index, because the
    // sampling path finds them by binary search.
    uint32_t index = 0;

    static const char* GetTypeString() { return "BlendShapeVertex"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(vertex, "vertex");
        transfer.Transfer(normal, "normal");
        transfer.Transfer(tangent, "tangent");
        transfer.Transfer(index, "index");
    }
};

struct MeshBlendShape
{
    // The frame's run in BlendShapeData::vertices; a run reaching past the end of that array makes
    // the whole frame be skipped.
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;
    bool hasNormals = false;
    bool hasTangents = false;

    static const char* GetTypeString() { return "MeshBlendShape"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(firstVertex, "firstVertex");
        transfer.Transfer(vertexCount, "vertexCount");
        transfer.Transfer(hasNormals, "hasNormals");
        transfer.Transfer(hasTangents, "hasTangents");
        transfer.Align();
    }
};

struct MeshBlendShapeChannel
{
    EngineString name;
    uint32_t nameHash = 0;
    int32_t frameIndex = 0;
    int32_t frameCount = 0;

    static const char* GetTypeString() { return "MeshBlendShapeChannel"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.TransferString(name, "name");
        transfer.Align();
        transfer.Transfer(nameHash, "nameHash");
        transfer.Transfer(frameIndex, "frameIndex");
        transfer.Transfer(frameCount, "frameCount");
    }
};

struct BlendShapeData
{
    dynamic_array<BlendShapeVertex> vertices{kMemVertexData};
    dynamic_array<MeshBlendShape> shapes{kMemVertexData};
    std::vector<MeshBlendShapeChannel> channels;
    // One value for each shape, at the same index: the channel weight at which that frame applies
    // fully. Values must ascend within a channel, since the choice of frames searches them in
    // order.
    dynamic_array<float> fullWeights{kMemVertexData};

    static const char* GetTypeString() { return "BlendShapeData"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.TransferSTLStyleArray(vertices, "vertices");
        transfer.TransferSTLStyleArray(shapes, "shapes");
        transfer.TransferSTLStyleArray(channels, "channels");
        transfer.TransferSTLStyleArray(fullWeights, "fullWeights");
    }
};
