#pragma once

#include <cstdint>

#include "Runtime/Core/Math/AABB.h"
#include "Runtime/GfxDevice/DrawBuffersRange.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Serialize/TransferKindTraits.h"

class TypeTreeSafeReader;

// One range of a mesh's index buffer: its indices as authored (bytes, two per index), the triangle-list copy
// the upload appends for strips and quads, its bounds and the vertices its indices use.
struct SubMesh
{
    uint32_t triangleListFirstByte = 0;
    uint32_t triangleListIndexCount = 0;
    AABB localAABB;
    uint32_t firstByte = 0;
    uint32_t indexCount = 0;
    int32_t topology = kPrimitiveTriangles;
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;

    static const char* GetTypeString() { return "SubMesh"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer);

    // The range a draw uses: quads (and strips when tessellating) are drawn from their triangle-list copy.
    DrawBuffersRange MakeDrawRange(bool tessellation) const
    {
        DrawBuffersRange range;
        range.topology = topology;
        range.firstIndex = firstByte;
        range.indexCount = indexCount;
        range.firstVertex = firstVertex;
        range.vertexCount = vertexCount;
        if ((!tessellation && topology == kPrimitiveQuads) || (tessellation && topology == kPrimitiveTriangleStrip))
        {
            range.topology = kPrimitiveTriangles;
            range.firstIndex = triangleListFirstByte;
            range.indexCount = triangleListIndexCount;
        }
        return range;
    }
};

template <typename TransferFunction> void SubMesh::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    transfer.Transfer(firstByte, "firstByte");
    transfer.Transfer(indexCount, "indexCount");
    if constexpr (std::is_same_v<TransferFunction, TypeTreeSafeReader>)
    {
        // Version 1 said only whether the indices form a strip.
        if (transfer.IsVersionAtMost(1))
        {
            uint32_t isTriStrip = 0;
            transfer.Transfer(isTriStrip, "isTriStrip");
            topology = isTriStrip != 0 ? kPrimitiveTriangleStrip : kPrimitiveTriangles;
        }
        else
            transfer.Transfer(topology, "topology");
    }
    else
        transfer.Transfer(topology, "topology");
    transfer.Transfer(firstVertex, "firstVertex");
    transfer.Transfer(vertexCount, "vertexCount");
    transfer.Transfer(localAABB, "localAABB");
}
