/*
 * Gives halos and lens flares one vertex format, one colour conversion and one draw call.
 * DrawLightGlowChunk draws a stretch of an already written chunk with pass 0 of a material, using
 * the shared format.
 */
#include "Runtime/Camera/LightGlowVertex.h"

#include "Runtime/Core/Math/ColorSpaceConversion.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Mesh/StaticVertexFormat.h"
#include "Runtime/Graphics/Mesh/VertexData.h"
#include "Runtime/Graphics/Mesh/VertexFormat.h"
#include "Runtime/Shaders/Material.h"

namespace
{
constexpr uint32_t kLightGlowChannels =
    (1u << kVertexChannelPosition) | (1u << kVertexChannelColor) | (1u << kVertexChannelTexCoord0);
StaticVertexFormat s_LightGlowFormat(kLightGlowChannels);
} // namespace

VertexFormat* GetLightGlowVertexFormat()
{
    return s_LightGlowFormat.GetFormat();
}

ColorRGBA32 LightGlowColorToLinear(ColorRGBA32 color)
{
    const ColorRGBA32 converted(GammaToLinearSpace(color.ToColorRGBAf()));
    // Alpha comes from the input, since the sRGB curve applies to colour and not to coverage.
    return ColorRGBA32(converted.r, converted.g, converted.b, color.a);
}

void DrawLightGlowChunk(Material& material, ShaderPassContext& context, const DynamicVBOChunkHandle& chunk,
                        uint32_t firstVertex, uint32_t vertexCount, bool quads)
{
    GfxDevice& device = GetGfxDevice();
    DynamicVBO* vbo = device.GetDynamicVBO();
    VertexFormat* format = GetLightGlowVertexFormat();
    if (vbo == nullptr || format == nullptr || vertexCount == 0)
        return;
    // The pass is set first because it returns the channels that the vertex declaration is then
    // chosen for.
    const uint32_t* channels = material.SetPass(0, context);
    const uint32_t requested = channels != nullptr ? channels[0] : 0;
    // The offset is in bytes: vertex 8 starts at 8 × 24 = 192. Eight vertices drawn as quads need
    // 8 / 4 × 6 = 12 indices.
    const DynamicVBOChunkRange range{sizeof(LightGlowVertex), firstVertex * uint32_t(sizeof(LightGlowVertex)),
                                     vertexCount, 0, quads ? vertexCount / 4 * 6 : 0};
    vbo->DrawChunk(chunk, channels, format->GetAvailableChannels(), format->GetVertexDeclaration(device, requested),
                   &range, 1);
}
