#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Math/ColorRGBA32.h"
#include "Runtime/Core/Math/Vector2f.h"

class LineParameters;
class Matrix4x4f;
struct Vector3f;

// One ribbon vertex as trail and line renderers draw it (24 bytes).
struct LineRibbonVertex
{
    float x, y, z;
    ColorRGBA32 color;
    float u, v;
};
static_assert(sizeof(LineRibbonVertex) == 24);

// The working arrays of one ribbon build, all in build space: the points (x, y, z, w), the length of the
// segment ending at each point (entry 0 is 0), the unit side vector of each point and the mitre vector of
// each interior point (entry i - 1 for point i).
struct LineRibbonScratch
{
    float* points;
    float* segmentLengths;
    Vector2f* sides;
    Vector2f* mitres;
    int32_t cornerVertices;
    int32_t capVertices;
    int64_t count;
    int32_t alignment;
};

// The vertices BuildLineRibbon writes for `count` points (at least 2) and the parameters' corner and cap
// counts; the owner sizes its buffer with it.
size_t LineRibbonVertexCount(size_t count, int32_t cornerVertices, int32_t capVertices);

// The offset of the corner where the offset edges of two unit offsets a and b meet, faded back to a
// when the segments are almost straight or almost reversed.
Vector2f MitreOffset(Vector2f a, Vector2f b);

// Fills the scratch arrays (count and alignment set, count ≥ 2) from the points mapped by the build
// matrix, and the total length (at least 1e-6).
void PrepareLineRibbon(LineRibbonScratch& scratch, float& totalLength, const Matrix4x4f& buildMatrix,
                       const Vector3f* points);

// One vertex at build-space (x, y, z) mapped through the output matrix; the cursor moves past it.
void WriteRibbonVertex(LineRibbonVertex*& cursor, const Matrix4x4f& outputMatrix, float x, float y, float z,
                       ColorRGBA32 color, float u, float v);

// The ribbon of `count` points (at least 2): the start cap, two or more vertices per point, the end cap,
// exactly LineRibbonVertexCount vertices. Built in the space of the build matrix (the camera's to face the
// viewer, the owner's to lie in its XY plane) and written in the output matrix's. Reads the parameters
// only, so it may run on a job thread while the caller holds a reference to them.
void BuildLineRibbon(LineRibbonVertex*& cursor, const LineParameters& parameters, const Matrix4x4f& buildMatrix,
                     const Matrix4x4f& outputMatrix, const Vector3f* points, size_t count);
