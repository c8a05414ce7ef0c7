#pragma once

#include <cstdint>

#include "Runtime/Core/Math/AABB.h"
#include "Runtime/GfxDevice/DrawBuffersRange.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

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
