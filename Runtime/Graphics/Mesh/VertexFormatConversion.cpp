/*
 * Copies vertex channels between two interleaved layouts, changing element type where they differ.
 * CopyVertexChannels turns each requested channel into a walk of pointers and strides, then takes
 * one of three paths: a plain byte copy for equal formats, a component-wise conversion through
 * float for a supported pair, or a logged error that writes nothing. IsVertexConversionSupported
 * guards ConvertVertexChannel, whose switch relies on that check having passed.
 */
#include "Runtime/Graphics/Mesh/VertexFormatConversion.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Core/Image/PixelKernels.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Math/ColorRGBA32.h"
#include "Runtime/Core/Math/HalfConversion.h"

namespace
{
// A channel of one side: its first element and its stream's stride.
struct VertexChannelWalk
{
    // Both pointers address vertex 0 of the channel, with stream and channel offsets already
    // added. The strides are in bytes and advance to the same channel of the next vertex.
    const uint8_t* source;
    uint8_t* destination;
    uint32_t sourceStride;
    uint32_t destinationStride;
    uint32_t count;
};

// A size known at compile time lets the compiler turn the memcpy into plain moves, while still
// allowing unaligned elements.
template <size_t kBytes> void CopyVertexBytesFixed(const VertexChannelWalk& walk)
{
    const uint8_t* from = walk.source;
    uint8_t* to = walk.destination;
    for (uint32_t v = 0; v < walk.count; ++v, from += walk.sourceStride, to += walk.destinationStride)
        std::memcpy(to, from, kBytes);
}

// Serves two sides of the same format, where only the dimension can differ. Three floats into four
// copies 12 bytes and zeroes the last 4; four into three copies 12 and drops the rest. The common
// sizes go to the fixed versions.
void CopyVertexBytes(const VertexChannelWalk& walk, uint32_t sourceBytes, uint32_t destinationBytes)
{
    const uint32_t copied = std::min(sourceBytes, destinationBytes);
    if (copied == 4)
        CopyVertexBytesFixed<4>(walk);
    else if (copied == 8)
        CopyVertexBytesFixed<8>(walk);
    else if (copied == 12)
        CopyVertexBytesFixed<12>(walk);
    else
    {
        const uint8_t* from = walk.source;
        uint8_t* to = walk.destination;
        for (uint32_t v = 0; v < walk.count; ++v, from += walk.sourceStride, to += walk.destinationStride)
            std::memcpy(to, from, copied);
    }
    if (destinationBytes > copied)
    {
        // The zero fill is a second pass over the vertices, starting just past the copied bytes of
        // each element.
        uint8_t* to = walk.destination + copied;
        for (uint32_t v = 0; v < walk.count; ++v, to += walk.destinationStride)
            std::memset(to, 0, destinationBytes - copied);
    }
}

// Multi-byte values are read with memcpy because a channel's offset and stride need not align
// them. UNorm8 128 gives about 0.502 and SNorm8 -127 gives -1. The default branch reads four bytes
// as a float, so it is meant for kElementFloat32 alone.
float ReadVertexComponentAsFloat(const uint8_t* at, uint32_t format)
{
    switch (format)
    {
    case kElementFloat16:
    {
        uint16_t half;
        std::memcpy(&half, at, sizeof half);
        return HalfToFloat(half);
    }
    case kElementUNorm8:
        return float(*at) / 255.0f;
    case kElementSNorm8:
        return float(static_cast<int8_t>(*at)) * (1.0f / 127.0f);
    default:
    {
        float value;
        std::memcpy(&value, at, sizeof value);
        return value;
    }
    }
}

// The inverse of the read above, with range handling left to the converters: the byte formats
// clamp, and a half that is too large becomes infinity. Floats are stored bit for bit.
void WriteVertexComponentFromFloat(uint8_t* at, uint32_t format, float value)
{
    switch (format)
    {
    case kElementFloat16:
    {
        const uint16_t half = FloatToHalf(value);
        std::memcpy(at, &half, sizeof half);
        break;
    }
    case kElementUNorm8:
        *at = ConvertFloatToUNorm8(value);
        break;
    case kElementSNorm8:
        *at = static_cast<uint8_t>(ConvertFloatToSNorm8(value));
        break;
    default:
        std::memcpy(at, &value, sizeof value);
        break;
    }
}

// The pairs the table converts: to float from the smaller types, from float to them.
bool IsVertexConversionSupported(uint32_t from, uint32_t to)
{
    // The lambda is called at once on the side that is not Float32. The return then requires
    // exactly one Float32 side: UNorm8 to Float16 fails that test, and Raw32 to Float32 fails the
    // lambda's.
    const bool smaller = [](uint32_t format) {
        return format == kElementFloat16 || format == kElementUNorm8 || format == kElementSNorm8;
    }(from == kElementFloat32 ? to : from);
    return (from == kElementFloat32) != (to == kElementFloat32) && smaller;
}

// Formats are template arguments so that the element sizes, and with inlining the format switches,
// are settled at compile time instead of per component.
template <uint32_t kFrom, uint32_t kTo>
void ConvertVertexComponents(const VertexChannelWalk& walk, uint32_t converted, uint32_t destinationDimension,
                             bool positionW)
{
    constexpr uint32_t kFromSize = kFrom == kElementFloat32 ? 4 : kFrom == kElementFloat16 ? 2 : 1;
    constexpr uint32_t kToSize = kTo == kElementFloat32 ? 4 : kTo == kElementFloat16 ? 2 : 1;
    const uint8_t* from = walk.source;
    uint8_t* to = walk.destination;
    for (uint32_t v = 0; v < walk.count; ++v, from += walk.sourceStride, to += walk.destinationStride)
    {
        for (uint32_t i = 0; i < converted; ++i)
            WriteVertexComponentFromFloat(to + i * kToSize, kTo,
                                          ReadVertexComponentAsFloat(from + i * kFromSize, kFrom));
        // Fills components the source does not have. A position of three floats going to four
        // halves converts x, y and z and writes 1.0 to index 3; a two-component position would get
        // z 0 and w 1.
        for (uint32_t i = converted; i < destinationDimension; ++i)
            WriteVertexComponentFromFloat(to + i * kToSize, kTo, positionW && i == 3 ? 1.0f : 0.0f);
    }
}

void ConvertVertexChannel(const VertexChannelWalk& walk, const ChannelInfo& from, const ChannelInfo& to, bool positionW)
{
    const uint32_t converted = std::min(from.dimension, to.dimension);
    const uint32_t dimension = to.dimension;
    // Multiplying by kElementTypeCount gives each ordered pair its own number, as long as formats
    // stay below that count.
    switch (from.format * kElementTypeCount + to.format)
    {
    case kElementFloat16* kElementTypeCount + kElementFloat32:
        return ConvertVertexComponents<kElementFloat16, kElementFloat32>(walk, converted, dimension, positionW);
    case kElementUNorm8* kElementTypeCount + kElementFloat32:
        return ConvertVertexComponents<kElementUNorm8, kElementFloat32>(walk, converted, dimension, positionW);
    case kElementSNorm8* kElementTypeCount + kElementFloat32:
        return ConvertVertexComponents<kElementSNorm8, kElementFloat32>(walk, converted, dimension, positionW);
    case kElementFloat32* kElementTypeCount + kElementFloat16:
        return ConvertVertexComponents<kElementFloat32, kElementFloat16>(walk, converted, dimension, positionW);
    case kElementFloat32* kElementTypeCount + kElementUNorm8:
        return ConvertVertexComponents<kElementFloat32, kElementUNorm8>(walk, converted, dimension, positionW);
    // Float32 to SNorm8 lands here. A pair newly accepted by IsVertexConversionSupported needs its
    // own case, or it would be converted as this one.
    default:
        return ConvertVertexComponents<kElementFloat32, kElementSNorm8>(walk, converted, dimension, positionW);
    }
}
} // namespace

// Values outside 0 to 1 clamp and the rest round to nearest: 0.5 becomes 127.5 and then 128, and
// NaN becomes 0.
uint8_t ConvertFloatToUNorm8(float value)
{
    return ColorRGBA32::UnitFloatToByte(value);
}

int8_t ConvertFloatToSNorm8(float value)
{
    // A floor: subtracting just under 1 before truncating rounds -63.0 to -64 in float arithmetic. The clamp is
    // written so that NaN fails its first test and becomes -1.
    const float clamped = value > -1.0f ? (value < 1.0f ? value : 1.0f) : -1.0f;
    // Ties round upwards: 0.5 gives floor(64.0) = 64 but -0.5 gives floor(-63.0) = -63. The clamp
    // keeps results within -127 to 127, so -128 is not produced.
    return static_cast<int8_t>(std::floor(clamped * 127.0f + 0.5f));
}

// Elements of the two sides must not overlap, since they are copied with memcpy. When the formats
// allow a copy, a source channel of dimension 0 fills the destination with the missing-component
// values, and a destination channel of dimension 0 receives nothing.
void CopyVertexChannels(uint32_t count, uint32_t mask, const VertexStreams& sourceStreams,
                        const ChannelInfoArray& sourceChannels, const uint8_t* sourceData,
                        const VertexStreams& destinationStreams, const ChannelInfoArray& destinationChannels,
                        uint8_t* destinationData)
{
    mask &= kAllVertexChannelsMask;
    for (int channel = 0; channel < kVertexChannelCount && (mask >> channel) != 0; ++channel)
    {
        if ((mask & (1u << channel)) == 0)
            continue;
        const ChannelInfo& from = sourceChannels[channel];
        const ChannelInfo& to = destinationChannels[channel];
        const StreamInfo& fromStream = sourceStreams[from.stream];
        const StreamInfo& toStream = destinationStreams[to.stream];
        const VertexChannelWalk walk{sourceData + fromStream.offset + from.offset,
                                     destinationData + toStream.offset + to.offset, fromStream.stride, toStream.stride,
                                     count};
        // Equal formats skip the float round trip, so values keep their exact bits and formats
        // without a conversion, such as Raw32, can still be copied.
        if (from.format == to.format)
        {
            const uint32_t size = GetVertexFormatSize(from.format);
            CopyVertexBytes(walk, size * from.dimension, size * to.dimension);
        }
        else if (IsVertexConversionSupported(from.format, to.format))
        {
            // Missing components are 0, except a position's w, which is 1.
            ConvertVertexChannel(walk, from, to, channel == kVertexChannelPosition);
        }
        else
            ErrorString("Unsupported conversion of vertex formats");
    }
}
