/*
 * Packs vertex channels into up to four interleaved streams within one memory block. A channel
 * mask and a format table go through UpdateLayout, which works out offsets, strides and the block
 * size; the data step then allocates, resizes or copies the block to match. Layout and data are
 * separate states, so a layout can exist with no block behind it. The block is either owned or
 * borrowed, and only an owned one is freed here.
 */
#include "Runtime/Graphics/Mesh/VertexData.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Strings/Format.h"
#include "Runtime/Graphics/Mesh/VertexFormatConversion.h"

namespace
{
constexpr uint32_t kVertexDataAlignment = 32;
// Spare bytes allocated after the last stream. They are zeroed but not counted in m_DataSize.
constexpr uint32_t kVertexDataPadding = 16;
constexpr uint32_t kVertexStreamAlignment = 16;
constexpr uint32_t kVertexElementSizes[kElementTypeCount] = {4, 2, 1, 1, 4};

uint32_t VertexChannelBytes(VertexFormatPair format)
{
    return GetVertexFormatSize(format.format) * format.dimension;
}

uint32_t VertexChannelBytes(const ChannelInfo& info)
{
    return GetVertexFormatSize(info.format) * info.dimension;
}

// Rounds up to a multiple of 16: 72 becomes 80 and 80 stays. The mask is built in 64 bits, since a
// 32-bit complement would clear the upper half of the offset.
uint64_t AlignVertexStreamOffset(uint64_t offset)
{
    return (offset + kVertexStreamAlignment - 1) & ~uint64_t(kVertexStreamAlignment - 1);
}

// The older numbering without channel records: bits 0..4 stay, bit 5 was the tangent, 6 and 7 are gone.
uint32_t ConvertOldChannelMask(uint32_t mask)
{
    // Bit 5 moves to bit 7, so an old mask of 0x3F becomes 0x9F.
    return (mask & 0x1F) | ((mask & 0x20) << 2);
}

void SwapVertexElementBytes(uint8_t* element, uint32_t size)
{
    std::reverse(element, element + size);
}
} // namespace

// An unknown format has size 0, so its channel adds nothing to a stride.
uint32_t GetVertexFormatSize(uint32_t format)
{
    return format < kElementTypeCount ? kVertexElementSizes[format] : 0;
}

const VertexChannelFormats& GetDefaultVertexFormats()
{
    // Indexed by channel number, so the order of the rows matters. All eight channels together
    // take 76 bytes per vertex.
    static const VertexChannelFormats kFormats = {{
        {kElementFloat32, 3},
        {kElementFloat32, 3},
        {kElementUNorm8, 4},
        {kElementFloat32, 2},
        {kElementFloat32, 2},
        {kElementFloat32, 2},
        {kElementFloat32, 2},
        {kElementFloat32, 4},
    }};
    return kFormats;
}

// Entries of out for channels outside the mask are left as they were, so callers pass a cleared
// array. Returns the stride.
uint32_t BuildVertexChannels(uint32_t mask, const VertexChannelFormats& formats, ChannelInfoArray& out)
{
    return BuildVertexChannelsFromTwoSources(mask, formats, 0, formats, out);
}

uint32_t BuildVertexChannelsFromTwoSources(uint32_t maskA, const VertexChannelFormats& formatsA, uint32_t maskB,
                                           const VertexChannelFormats& formatsB, ChannelInfoArray& out)
{
    uint32_t stride = 0;
    for (int channel = 0; channel < kVertexChannelCount; ++channel)
    {
        const uint32_t bit = 1u << channel;
        if (((maskA | maskB) & bit) == 0)
            continue;
        // Where both masks name a channel, the first source's format wins.
        const VertexFormatPair format = (maskA & bit) != 0 ? formatsA[channel] : formatsB[channel];
        // Channels are packed in channel order into stream 0 with no gaps. In the default formats,
        // position, color and the first texture coordinate start at 0, 12 and 16 and give a stride
        // of 24.
        out[channel] = {0, static_cast<uint8_t>(stride), format.format, format.dimension};
        stride += VertexChannelBytes(format);
    }
    return stride;
}

// Packs as BuildVertexChannels does but fills no channel records. Without an offsets array it only
// returns the stride; with one, the entries of absent channels stay untouched.
uint32_t CalculateChannelOffsets(uint32_t mask, const VertexChannelFormats& formats,
                                 std::array<uint8_t, kVertexChannelCount>* offsets)
{
    uint32_t stride = 0;
    for (int channel = 0; channel < kVertexChannelCount; ++channel)
    {
        if ((mask & (1u << channel)) == 0)
            continue;
        if (offsets != nullptr)
            (*offsets)[channel] = static_cast<uint8_t>(stride);
        stride += VertexChannelBytes(formats[channel]);
    }
    return stride;
}

// Recomputes the layout only: the block is neither moved nor resized, so callers must bring the
// data into line afterwards. Added channels take their format from formats, while kept ones retain
// their own. A channel in both add and remove stays, and one that no stream mask names is dropped.
void VertexData::UpdateLayout(uint32_t count, uint32_t add, uint32_t remove, const VertexStreamMasks& streamMasks,
                              const VertexChannelFormats& formats)
{
    // Read before m_CurrentChannels is cleared, since the loop below rebuilds it from the channels
    // that found a stream.
    const uint32_t keep = (m_CurrentChannels & ~remove) | add;
    m_CurrentChannels = 0;
    m_VertexCount = count;
    m_VertexSize = 0;
    uint64_t runningOffset = 0;
    for (int s = 0; s < kMaxVertexStreams; ++s)
    {
        StreamInfo& stream = m_Streams[s];
        stream = {};
        stream.channelMask = streamMasks[s] & keep & kAllVertexChannelsMask;
        if (stream.channelMask == 0)
            continue;
        m_CurrentChannels |= stream.channelMask;
        uint32_t stride = 0;
        for (int channel = 0; channel < kVertexChannelCount; ++channel)
        {
            if ((stream.channelMask & (1u << channel)) == 0)
                continue;
            ChannelInfo& info = m_Channels[channel];
            info.stream = static_cast<uint8_t>(s);
            info.offset = static_cast<uint8_t>(stride);
            if ((add & (1u << channel)) != 0)
            {
                info.format = formats[channel].format;
                info.dimension = formats[channel].dimension;
            }
            stride += VertexChannelBytes(info);
        }
        stream.stride = static_cast<uint8_t>(stride);
        // Each stream starts on a 16-byte boundary. With 3 vertices, a first stream of stride 24
        // ends at 72 and the second starts at 80; at stride 12 that one ends at 116, which becomes
        // the data size.
        runningOffset = AlignVertexStreamOffset(runningOffset);
        stream.offset = static_cast<uint32_t>(runningOffset);
        runningOffset += uint64_t(stride) * count;
        m_VertexSize += stride;
    }
    // Absent channels go back to zeroed records, so that comparing two channel arrays shows only
    // real differences.
    for (int channel = 0; channel < kVertexChannelCount; ++channel)
    {
        if ((m_CurrentChannels & (1u << channel)) == 0)
            m_Channels[channel] = {};
    }
    m_DataSize = static_cast<uint32_t>(runningOffset);
    UpdateBatchable();
}

// Changes the vertex count and the layout while keeping the contents of channels found in both.
// The old block is resized in place when nothing in it has to move; otherwise the vertices are
// copied into a new, zeroed block.
void VertexData::ResizeAndRelayout(uint32_t count, uint32_t add, uint32_t remove, const VertexStreamMasks& streamMasks,
                                   const VertexChannelFormats& formats)
{
    // Takes over the old layout and block, so that its destructor frees an owned block on each
    // path that does not reuse it.
    VertexData old;
    old.m_Channels = m_Channels;
    old.m_Streams = m_Streams;
    old.m_VertexCount = m_VertexCount;
    old.m_CurrentChannels = m_CurrentChannels;
    old.m_DataSize = m_DataSize;
    old.m_Data = m_Data;
    old.m_OwnsData = m_OwnsData;
    UpdateLayout(count, add, remove, streamMasks, formats);

    if (count == 0)
    {
        m_Data = nullptr;
        m_OwnsData = true;
        return; // old frees the block
    }
    // With a single stream, a change of count alone keeps the layout. With two it often moves the
    // second: at stride 24, going from 2 to 3 vertices shifts it from 48 to 80, and the data has
    // to be copied.
    const bool sameLayout =
        old.m_Channels == m_Channels &&
        std::equal(old.m_Streams.begin(), old.m_Streams.end(), m_Streams.begin(),
                   [](const StreamInfo& a, const StreamInfo& b)
                   { return a.channelMask == b.channelMask && a.offset == b.offset && a.stride == b.stride; });
    // A borrowed block may not be reallocated, so it takes the copying path even when the layout
    // is unchanged.
    if (old.m_Data != nullptr && old.m_OwnsData && sameLayout)
    {
        m_Data = static_cast<uint8_t*>(
            VANTO_REALLOC(kMemVertexData, old.m_Data, size_t(m_DataSize) + kVertexDataPadding, kVertexDataAlignment));
        // The reallocation has consumed the old block; left here, the pointer would be freed a
        // second time by old.
        old.m_Data = nullptr;
        if (m_DataSize > old.m_DataSize)
            std::memset(m_Data + old.m_DataSize, 0, size_t(m_DataSize - old.m_DataSize) + kVertexDataPadding);
        else
            std::memset(m_Data + m_DataSize, 0, kVertexDataPadding);
        return;
    }
    // Cleared before AllocateData, which frees the current block: old still holds it and the copy
    // below reads from it.
    m_Data = nullptr;
    m_OwnsData = true;
    AllocateData(m_DataSize, false);
    // Only vertices and channels present on both sides are copied. Added channels and added
    // vertices keep the zeros from AllocateData.
    if (old.m_Data != nullptr)
        CopyChannels(std::min(old.m_VertexCount, count), old.m_CurrentChannels & m_CurrentChannels, old, *this);
}

// Describes a caller's buffer as one tightly packed channel in stream 0. The buffer is borrowed:
// the caller keeps it alive while it is used here and frees it.
void VertexData::InitSingleChannel(void* buffer, uint32_t count, int channel, VertexFormatPair format)
{
    FreeData();
    m_Channels = {};
    m_Streams = {};
    m_Data = static_cast<uint8_t*>(buffer);
    m_OwnsData = false;
    m_VertexCount = count;
    m_CurrentChannels = (1u << channel) & kAllVertexChannelsMask;
    const uint32_t stride = VertexChannelBytes(format);
    m_Streams[0] = {m_CurrentChannels, 0, static_cast<uint8_t>(stride)};
    m_VertexSize = stride;
    m_Channels[channel] = {0, 0, format.format, format.dimension};
    m_DataSize = count * stride;
    UpdateBatchable();
}

// Writes over the channels in the mask that are present. The range is not clamped, so first +
// count must not exceed the vertex count.
void VertexData::FillDefaultValues(uint32_t first, uint32_t count, uint32_t mask)
{
    if (m_Data == nullptr)
        return;
    for (int channel = 0; channel < kVertexChannelCount; ++channel)
    {
        if ((mask & m_CurrentChannels & (1u << channel)) == 0)
            continue;
        const ChannelInfo& info = m_Channels[channel];
        const StreamInfo& stream = m_Streams[info.stream];
        const uint32_t bytes = VertexChannelBytes(info);
        // In the default UNorm8 format, four bytes of 0xFF read as 1.0 in each color component.
        // The other channels become zero.
        const int value = channel == kVertexChannelColor ? 0xFF : 0;
        uint8_t* at = m_Data + stream.offset + size_t(first) * stream.stride + info.offset;
        for (uint32_t v = 0; v < count; ++v, at += stream.stride)
            std::memset(at, value, bytes);
    }
}

// Reverses the bytes of each float component in place, so a second call undoes the first. The
// stream's other components are stepped over unchanged.
void VertexData::SwapByteOrder()
{
    if (m_Data == nullptr || m_VertexCount == 0)
        return;
    for (const StreamInfo& stream : m_Streams)
    {
        if (stream.stride == 0)
            continue;
        uint8_t* vertex = m_Data + stream.offset;
        for (uint32_t v = 0; v < m_VertexCount; ++v, vertex += stream.stride)
        {
            // Walks the channels in ascending order, which is how UpdateLayout packs them, instead
            // of reading their offsets.
            uint8_t* element = vertex;
            for (int channel = 0; channel < kVertexChannelCount; ++channel)
            {
                if ((stream.channelMask & (1u << channel)) == 0)
                    continue;
                const ChannelInfo& info = m_Channels[channel];
                const uint32_t size = GetVertexFormatSize(info.format);
                if (info.format == kElementFloat32 || info.format == kElementFloat16)
                {
                    for (uint32_t i = 0; i < info.dimension; ++i)
                        SwapVertexElementBytes(element + i * size, size);
                }
                element += size * info.dimension;
            }
        }
    }
}

void VertexData::Swap(VertexData& other)
{
    std::swap(m_Channels, other.m_Channels);
    std::swap(m_Streams, other.m_Streams);
    std::swap(m_VertexSize, other.m_VertexSize);
    std::swap(m_Data, other.m_Data);
    std::swap(m_CurrentChannels, other.m_CurrentChannels);
    std::swap(m_VertexCount, other.m_VertexCount);
    std::swap(m_DataSize, other.m_DataSize);
    std::swap(m_Batchable, other.m_Batchable);
    // Ownership must travel with the pointer, or a borrowed block could be freed and an owned one
    // leaked.
    std::swap(m_OwnsData, other.m_OwnsData);
}

// Lets go of the block but leaves the layout and m_DataSize as they are. A borrowed block is only
// forgotten.
void VertexData::FreeData()
{
    if (m_Data != nullptr && m_OwnsData)
        VANTO_FREE(kMemVertexData, m_Data);
    m_Data = nullptr;
    m_OwnsData = true;
}

void VertexData::CopyChannels(uint32_t count, uint32_t mask, const VertexData& source, VertexData& destination)
{
    if (source.m_Data == nullptr || destination.m_Data == nullptr)
        return;
    CopyVertexChannels(count, mask, source.m_Streams, source.m_Channels, source.m_Data, destination.m_Streams,
                       destination.m_Channels, destination.m_Data);
}

// Source must be another object, as this one is emptied first. A source without a block passes on
// its layout and vertex count only.
void VertexData::CopyWithChannels(const VertexData& source, uint32_t mask)
{
    ResetToEmpty();
    UpdateLayout(source.m_VertexCount, mask, 0, source.GetStreamMasks(), source.GetChannelFormats());
    if (source.m_Data == nullptr || !AllocateData(m_DataSize, false))
        return;
    if (m_DataSize == source.m_DataSize)
        std::memcpy(m_Data, source.m_Data, m_DataSize);
    else
        CopyChannels(m_VertexCount, mask, source, *this);
}

VertexChannelFormats VertexData::GetChannelFormats() const
{
    VertexChannelFormats formats{};
    for (int channel = 0; channel < kVertexChannelCount; ++channel)
        formats[channel] = {m_Channels[channel].format, m_Channels[channel].dimension};
    return formats;
}

VertexStreamMasks VertexData::GetStreamMasks() const
{
    return {m_Streams[0].channelMask, m_Streams[1].channelMask, m_Streams[2].channelMask, m_Streams[3].channelMask};
}

// Casting const away is sound here because this overload runs on a non-const object.
uint8_t* VertexData::GetChannelPointer(int channel)
{
    return const_cast<uint8_t*>(std::as_const(*this).GetChannelPointer(channel));
}

const uint8_t* VertexData::GetChannelPointer(int channel) const
{
    if (m_Data == nullptr || !HasChannel(channel))
        return nullptr;
    const ChannelInfo& info = m_Channels[channel];
    // Points at the first vertex's value; the next one lies the stream's stride further on. For a
    // stream at 80 and a channel at offset 4, that is byte 84 of the block.
    return m_Data + m_Streams[info.stream].offset + info.offset;
}

// Replaces the block with a zeroed one of size bytes plus the padding. The old contents are lost,
// and m_DataSize is left to the caller. After a false return there is no block.
bool VertexData::AllocateData(uint32_t size, bool mayFail)
{
    FreeData();
    const size_t bytes = size_t(size) + kVertexDataPadding;
    m_Data = static_cast<uint8_t*>(mayFail ? VANTO_MALLOC_NULL(kMemVertexData, bytes, kVertexDataAlignment)
                                           : VANTO_MALLOC_ALIGNED(kMemVertexData, bytes, kVertexDataAlignment));
    if (m_Data == nullptr)
        return false;
    std::memset(m_Data, 0, bytes);
    return true;
}

// Has to run after each change to channels or formats. Absent channels do not count against the
// result, so an empty layout is batchable.
void VertexData::UpdateBatchable()
{
    bool batchable = true;
    for (int channel : {int(kVertexChannelPosition), int(kVertexChannelNormal), int(kVertexChannelTangent)})
    {
        if (HasChannel(channel) && m_Channels[channel].format != kElementFloat32)
            batchable = false;
    }
    uint32_t uvBytes = 0;
    for (int channel = kVertexChannelTexCoord0; channel <= kVertexChannelTexCoord3; ++channel)
    {
        if (HasChannel(channel))
            uvBytes += VertexChannelBytes(m_Channels[channel]);
    }
    // The texture coordinates are judged by their sum: one set of two 32-bit floats gives 8 bytes
    // and passes, while a single set of three 16-bit floats gives 6 and fails.
    m_Batchable = batchable && uvBytes % 4 == 0;
}

// Rebuilds the layout from stored channel records, whose number tells which numbering they use. It
// relies on m_VertexCount, and without records on m_CurrentChannels, being set beforehand. Any
// block held is freed and none is allocated. Stored offsets are not used, as UpdateLayout works
// them out again.
bool VertexData::LayoutFromStoredChannels(const dynamic_array<ChannelInfo>& stored)
{
    m_Channels = {};
    m_Streams = {};
    FreeData();
    bool known = true;
    switch (stored.size())
    {
    case 0:
        m_CurrentChannels = ConvertOldChannelMask(m_CurrentChannels);
        break;
    case 6:
        for (int channel = 0; channel < 5; ++channel)
            m_Channels[channel] = stored[channel];
        // In the six-record numbering the tangent came sixth, at index 5; the first five channels
        // keep their places.
        m_Channels[kVertexChannelTangent] = stored[5];
        // A UNorm8 color counts as four components, whatever dimension was stored.
        if (m_Channels[kVertexChannelColor].format == kElementUNorm8)
            m_Channels[kVertexChannelColor].dimension = 4;
        break;
    case kVertexChannelCount:
        for (int channel = 0; channel < kVertexChannelCount; ++channel)
            m_Channels[channel] = stored[channel];
        break;
    default:
        ErrorString("Unknown shader channel count");
        m_CurrentChannels = 0;
        // Also keeps the second message below from being logged for the same failure.
        known = false;
        break;
    }

    // Outside bytes decide the formats and streams: a value that names no element type or stream, or a stream
    // wider than its 8-bit stride, gives no usable layout.
    VertexStreamMasks streamMasks{};
    uint32_t present = 0;
    VertexChannelFormats formats{};
    uint32_t streamBytes[kMaxVertexStreams] = {};
    bool valid = known;
    for (int channel = 0; channel < kVertexChannelCount; ++channel)
    {
        const ChannelInfo& info = m_Channels[channel];
        // A dimension of 0 marks an absent channel, so its format and stream are not checked.
        if (info.dimension == 0)
            continue;
        if (info.format >= kElementTypeCount || info.stream >= kMaxVertexStreams)
        {
            valid = false;
            continue;
        }
        present |= 1u << channel;
        streamMasks[info.stream] |= 1u << channel;
        formats[channel] = {info.format, info.dimension};
        streamBytes[info.stream] += VertexChannelBytes(info);
    }
    // Without stored records the mask alone gives the layout, in the default formats and stream.
    const bool fromMask = valid && present == 0;
    if (fromMask)
    {
        m_Channels = {};
        for (int channel = 0; channel < kVertexChannelCount; ++channel)
        {
            if ((m_CurrentChannels & (1u << channel)) != 0)
                streamBytes[0] += VertexChannelBytes(GetDefaultVertexFormats()[channel]);
        }
    }
    // The block (streams 16-byte aligned, 16 spare bytes) must be addressable with 32-bit offsets.
    uint64_t blockBytes = kVertexDataPadding;
    // Widths are summed in 32 bits and checked before UpdateLayout narrows the stride to 8 bits,
    // where 260 would turn into 4.
    for (uint32_t bytes : streamBytes)
    {
        valid = valid && bytes <= 0xFF;
        // Each stream is rounded up as in the real layout: 3 vertices of 12 bytes take 36 and
        // count as 48.
        blockBytes += AlignVertexStreamOffset(uint64_t(bytes) * m_VertexCount);
    }
    valid = valid && blockBytes <= UINT32_MAX;
    if (known && !valid)
        ErrorString("Vertex data holds a channel layout that cannot be laid out; the vertices are dropped");

    if (!valid)
    {
        m_CurrentChannels = 0;
        m_Channels = {};
    }
    // Removing ~present leaves just the stored channels. After a failure the other branch runs
    // with an empty mask, giving zero strides and a data size of 0, while the vertex count stays.
    if (valid && !fromMask)
        UpdateLayout(m_VertexCount, present, ~present, streamMasks, formats);
    else
        UpdateLayout(m_VertexCount, m_CurrentChannels, ~m_CurrentChannels, kDefaultVertexStreamMasks,
                     GetDefaultVertexFormats());
    return valid;
}

void VertexData::ResetToEmpty()
{
    FreeData();
    m_Channels = {};
    m_Streams = {};
    m_VertexSize = 0;
    m_CurrentChannels = 0;
    m_VertexCount = 0;
    m_DataSize = 0;
    // With no channels left, this sets the flag to true.
    UpdateBatchable();
}

// Only logs the mismatch; dropping the vertices is up to the caller.
void ReportVertexDataSizeMismatch(uint32_t storedSize, uint64_t layoutSize, uint32_t vertexCount)
{
    ErrorString(Format("Vertex data of %u bytes does not match its layout of %llu bytes for %u vertices; the "
                       "vertices are dropped",
                       storedSize, static_cast<unsigned long long>(layoutSize), vertexCount)
                    .c_str());
}
