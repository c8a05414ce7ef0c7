/*
 * Creates and destroys the layout records of the vertex declaration cache and, for a draw, turns
 * such a layout into GL attribute pointers. The current program's input mask selects the channels
 * and fixes their locations; the layout gives each one's stream, format and offset. Locations left
 * without a pointer are disabled at the end, except location 0.
 */
#include "Runtime/GfxDevice/GLES/VertexDeclarationGLES.h"

#include <bit>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/GfxDevice/DrawBuffersRange.h"
#include "Runtime/GfxDevice/GLES/ApiGLES.h"
#include "Runtime/GfxDevice/GLES/DataBufferGLES.h"
#include "Runtime/GfxDevice/GLES/DrawBufferGLES.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

namespace
{
constexpr int kVertexFormatColor8 = 2;
constexpr int kVertexFormatUInt32 = 4;
// The kind handed to VertexAttribPointer, picked from the channel's format.
constexpr int kVertexAttribFloat = 0;
constexpr int kVertexAttribNormalized = 1;
constexpr int kVertexAttribInteger = 2;
} // namespace

VertexDeclaration* VertexDeclarationCacheGLES::CreateVertexDeclaration(const ChannelInfoArray& key)
{
    return VANTO_NEW(VertexDeclarationGLES, kMemGfxDevice)(key);
}

void VertexDeclarationCacheGLES::DestroyVertexDeclaration(VertexDeclaration* declaration)
{
    // The cast gives back the type that CreateVertexDeclaration allocated, and the memory label
    // has to match the one used there.
    VantoDelete(static_cast<VertexDeclarationGLES*>(declaration), kMemGfxDevice);
}

void SetupVertexInputGLES(ApiGLES& api, GfxDevice& device, uint32_t inputMask, const ChannelInfoArray& channels,
                          const VertexStreamSource* streams, int firstVertex, int streamCount, int vertexCount)
{
    const int maxAttributes = GetGraphicsCaps().glesMaxVertexAttributes;
    uint32_t usedLocations = 0;
    int location = 0;
    // Index of the highest set bit, -1 for an empty mask so that the loop doesn't run. Mask 0b1011
    // has 28 leading zeros, giving 31 - 28 = 3; channels 0, 1 and 3 then take locations 0, 1 and
    // 2.
    const int lastChannel = inputMask == 0 ? -1 : 31 - std::countl_zero(inputMask);
    for (int channel = 0; channel <= lastChannel && channel < kVertexChannelCount; ++channel)
    {
        if ((inputMask & (1u << channel)) == 0)
            continue;
        const ChannelInfo& info = channels[channel];
        if (info.dimension != 0 && info.stream <= streamCount)
        {
            GfxBuffer* buffer = nullptr;
            unsigned stride = 0;
            bool haveStream = true;
            // This index is one past the end of streams, so the array must not be read for it.
            if (info.stream == streamCount)
            {
                // The mesh lacks the channel: the device's default data stands in.
                if (vertexCount == 0)
                    haveStream = false;
                else
                {
                    const int kind = channel == kVertexChannelNormal || channel == kVertexChannelTangent ? 1 : 0;
                    const GfxDevice::DefaultVertexStream stream =
                        device.GetDefaultVertexStream(kind, static_cast<unsigned>(vertexCount));
                    buffer = stream.buffer;
                    stride = stream.stride;
                }
            }
            else
            {
                buffer = streams[info.stream].buffer;
                stride = streams[info.stream].stride;
            }
            if (haveStream && buffer != nullptr)
            {
                if (location < maxAttributes)
                {
                    const DataBufferGLES* data = static_cast<DrawBufferGLES*>(buffer)->GetData();
                    const int kind = info.format == kVertexFormatUInt32   ? kVertexAttribInteger
                                     : info.format == kVertexFormatColor8 ? kVertexAttribNormalized
                                                                          : kVertexAttribFloat;
                    // Color channels pass four components whatever dimension the layout states.
                    const int components = info.format == kVertexFormatColor8 ? 4 : info.dimension;
                    // The offset starts at firstVertex: offset 12, stride 32 and first vertex 100
                    // give 12 + 3200 = 3212. Widening before the multiplication keeps it from
                    // being done in 32 bits on 64-bit targets.
                    api.VertexAttribPointer(location, data != nullptr ? data->GetName() : 0, kind, components,
                                            info.format, static_cast<int>(stride),
                                            info.offset + static_cast<uintptr_t>(firstVertex) * stride);
                    usedLocations |= 1u << location;
                }
                else
                    PrintfConsole("OpenGL warning: Trying to bind too many vertex attributes (got %i max is %i).\n",
                                  location, maxAttributes);
            }
        }
        // Counts channels in the mask even when no pointer was set; otherwise every later channel
        // would slide to a location the program uses for something else.
        ++location;
    }
    // An array still enabled from an earlier draw would otherwise stay pointed at that draw's
    // buffer.
    for (int unused = 1; unused < maxAttributes && unused < ApiGLES::kVertexAttributes; ++unused)
    {
        if ((usedLocations & (1u << unused)) == 0)
            api.DisableVertexAttrib(unused);
    }
}
