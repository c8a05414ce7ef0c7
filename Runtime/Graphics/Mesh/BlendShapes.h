#pragma once

#include <cstdint>

#include "Runtime/Graphics/Mesh/BlendShapeData.h"

// What blend shapes are applied to: a vertex buffer with the position (3 floats) at byte 0 of every vertex and
// optionally a normal (3 floats) and a tangent (4 floats, w untouched) at the given offsets, one weight per
// channel, and the shapes themselves.
struct BlendShapeInput
{
    const void* vertices = nullptr;
    uint32_t vertexCount = 0;
    uint32_t stride = 0;
    uint32_t normalOffset = 0;
    uint32_t tangentOffset = 0;
    bool hasNormals = false;
    bool hasTangents = false;
    const float* weights = nullptr;
    uint32_t weightCount = 0;
    const BlendShapeData* shapes = nullptr;
};

// Adds the weighted sparse deltas of a mesh's blend shapes to vertices. A channel's weight picks its frame (or
// the two frames around it) by the frames' full weights; weights of 0.0001 or less cost nothing, and a weight
// past the last frame's full weight applies that frame fully. Frames or entries that point outside the shape
// data or the vertices are skipped.
namespace BlendShapes
{
// Copies the input's vertexCount x stride bytes to `output`, then applies every channel there.
void ApplyToBuffer(const BlendShapeInput& input, void* output);
// Adds every channel to four vertices given by index; positions and normals are 12 floats each: the four x,
// then the four y, then the four z. Normals change only when the input has them.
void ApplyToSamples(const BlendShapeInput& input, const uint32_t indices[4], float positions[12], float normals[12]);

// One frame at one weight (above 1 taken as 1) over `output`, laid out as the input's vertices.
void ApplyFrame(const MeshBlendShape& frame, const BlendShapeData& data, const BlendShapeInput& input, void* output,
                float weight);
void ApplyFrameToSamples(const MeshBlendShape& frame, const BlendShapeData& data, const BlendShapeInput& input,
                         const uint32_t indices[4], float positions[12], float normals[12], float weight);
} // namespace BlendShapes
