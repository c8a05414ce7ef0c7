#pragma once

#include <cstdint>

#include "Runtime/Core/Math/ColorRGBA32.h"
#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/Core/Math/Vector3f.h"

class Material;
class VertexFormat;
struct DynamicVBOChunkHandle;
struct ShaderPassContext;

// The vertex halos and lens flares are written with: position, colour, one texture coordinate.
struct LightGlowVertex
{
    Vector3f position;
    ColorRGBA32 color;
    Vector2f uv;
};
static_assert(sizeof(LightGlowVertex) == 24, "the geometry jobs write 24-byte vertices");

// Null before graphics start-up has resolved the vertex formats.
VertexFormat* GetLightGlowVertexFormat();

// The colour r, g and b taken from sRGB to linear and back to bytes; alpha kept.
ColorRGBA32 LightGlowColorToLinear(ColorRGBA32 color);

// Sets pass 0 of the material and draws `vertexCount` vertices of the chunk from `firstVertex` (the topology is
// the chunk's; quads take six indices each).
void DrawLightGlowChunk(Material& material, ShaderPassContext& context, const DynamicVBOChunkHandle& chunk,
                        uint32_t firstVertex, uint32_t vertexCount, bool quads);
