#pragma once

#include <cstdint>

#include "Runtime/Graphics/Mesh/VertexData.h"

// Copies the channels of `mask` for the first `count` vertices of one layout into another, converting the
// element types where the two disagree. A pair without a conversion logs "Unsupported conversion of vertex
// formats" once for its channel and leaves the destination channel as it was.
void CopyVertexChannels(uint32_t count, uint32_t mask, const VertexStreams& sourceStreams,
                        const ChannelInfoArray& sourceChannels, const uint8_t* sourceData,
                        const VertexStreams& destinationStreams, const ChannelInfoArray& destinationChannels,
                        uint8_t* destinationData);

// One component by the conversion table (exposed for the benchmarks and tests of the table's rounding).
uint8_t ConvertFloatToUNorm8(float value);
int8_t ConvertFloatToSNorm8(float value);
