#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/GfxDevice/VertexDeclarationCache.h"
#include "Runtime/Serialize/StoredCountBounds.h"
#include "Runtime/Serialize/TransferFlags.h"
#include "Runtime/Serialize/TransferKindTraits.h"

// Element type of a vertex channel (one byte in ChannelInfo::format).
enum VertexElementType : uint8_t
{
    kElementFloat32 = 0,
    kElementFloat16 = 1,
    kElementUNorm8 = 2,
    kElementSNorm8 = 3,
    // Copied as raw bytes; never converted or byte-swapped.
    kElementRaw32 = 4,
    kElementTypeCount = 5,
};

// Bytes of one element; 0 for a value that names no element type.
uint32_t GetVertexFormatSize(uint32_t format);

constexpr int kMaxVertexStreams = 4;
constexpr uint32_t kAllVertexChannelsMask = 0xFF;
constexpr uint32_t kUVChannelsMask = 0x78;

struct VertexFormatPair
{
    uint8_t format = 0;
    uint8_t dimension = 0;
};
using VertexChannelFormats = std::array<VertexFormatPair, kVertexChannelCount>;
using VertexStreamMasks = std::array<uint32_t, kMaxVertexStreams>;

// The format a channel gets when it is laid out without an explicit one.
const VertexChannelFormats& GetDefaultVertexFormats();
// Every channel in stream 0.
constexpr VertexStreamMasks kDefaultVertexStreamMasks = {kAllVertexChannelsMask, 0, 0, 0};

struct StreamInfo
{
    uint32_t channelMask = 0;
    uint32_t offset = 0;
    uint8_t stride = 0;
};
using VertexStreams = std::array<StreamInfo, kMaxVertexStreams>;

// Lays the channels of `mask` out one after another in stream 0 (channels outside it are left as the
// caller set them); returns the stride.
uint32_t BuildVertexChannels(uint32_t mask, const VertexChannelFormats& formats, ChannelInfoArray& out);
// The same over maskA | maskB, a channel of maskA taking its format from formatsA.
uint32_t BuildVertexChannelsFromTwoSources(uint32_t maskA, const VertexChannelFormats& formatsA, uint32_t maskB,
                                           const VertexChannelFormats& formatsB, ChannelInfoArray& out);
// The stride of the channels of `mask`, and each one's offset at its channel index when asked.
uint32_t CalculateChannelOffsets(uint32_t mask, const VertexChannelFormats& formats,
                                 std::array<uint8_t, kVertexChannelCount>* offsets = nullptr);

// A mesh's vertices: up to eight channels in up to four interleaved streams of one 32-byte-aligned block.
// Streams follow each other, each starting 16-byte aligned; the block carries 16 spare bytes past the data.
class VertexData
{
public:
    VertexData() = default;
    ~VertexData() { FreeData(); }
    VertexData(const VertexData&) = delete;
    VertexData& operator=(const VertexData&) = delete;

    // Sets the layout for `count` vertices without touching the block: the channels of `remove` go, those of
    // `add` come in the given formats, the others keep theirs.
    void UpdateLayout(uint32_t count, uint32_t add, uint32_t remove, const VertexStreamMasks& streamMasks,
                      const VertexChannelFormats& formats);
    // UpdateLayout, then the block follows: grown in place when the layout is unchanged, otherwise the
    // channels both layouts hold are copied (and converted) for the vertices both counts hold.
    void ResizeAndRelayout(uint32_t count, uint32_t add, uint32_t remove, const VertexStreamMasks& streamMasks,
                           const VertexChannelFormats& formats);
    // A one-channel view over a caller's array, which the view never frees.
    void InitSingleChannel(void* buffer, uint32_t count, int channel, VertexFormatPair format);
    // Colour bytes become 0xFF, every other present channel of `mask` 0.
    void FillDefaultValues(uint32_t first, uint32_t count, uint32_t mask);
    // Reverses 32-bit float and 16-bit half elements; other formats stay.
    void SwapByteOrder();
    void Swap(VertexData& other);
    void FreeData();

    // Copies the channels of `mask` for `count` vertices from `source` into `destination`, converting formats.
    static void CopyChannels(uint32_t count, uint32_t mask, const VertexData& source, VertexData& destination);
    // Fills `*this` (empty) with the channels of `mask` of `source`, keeping their streams and formats.
    void CopyWithChannels(const VertexData& source, uint32_t mask);

    VertexChannelFormats GetChannelFormats() const;
    VertexStreamMasks GetStreamMasks() const;

    const ChannelInfoArray& GetChannels() const { return m_Channels; }
    const ChannelInfo& GetChannel(int channel) const { return m_Channels[channel]; }
    const VertexStreams& GetStreams() const { return m_Streams; }
    const StreamInfo& GetStream(int stream) const { return m_Streams[stream]; }
    uint32_t GetChannelMask() const { return m_CurrentChannels; }
    bool HasChannel(int channel) const { return (m_CurrentChannels & (1u << channel)) != 0; }
    uint32_t GetVertexCount() const { return m_VertexCount; }
    uint64_t GetVertexSize() const { return m_VertexSize; }
    uint32_t GetDataSize() const { return m_DataSize; }
    uint8_t* GetDataPtr() { return m_Data; }
    const uint8_t* GetDataPtr() const { return m_Data; }
    bool IsBatchable() const { return m_Batchable; }
    // The channel's first element and its stream's stride; none without data or without the channel.
    uint8_t* GetChannelPointer(int channel);
    const uint8_t* GetChannelPointer(int channel) const;
    uint32_t GetChannelStride(int channel) const { return m_Streams[m_Channels[channel].stream].stride; }

    static const char* GetTypeString() { return "VertexData"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer);

private:
    // Replaces the block by a zeroed one of `size` + 16 bytes; false (and no block) when it cannot be had.
    bool AllocateData(uint32_t size, bool mayFail);
    void UpdateBatchable();
    // After reading "m_CurrentChannels", "m_VertexCount" and "m_Channels": the layout they give.
    bool LayoutFromStoredChannels(const dynamic_array<ChannelInfo>& stored);
    void ResetToEmpty();

    ChannelInfoArray m_Channels{};
    VertexStreams m_Streams{};
    uint64_t m_VertexSize = 0;
    uint8_t* m_Data = nullptr;
    uint32_t m_CurrentChannels = 0;
    uint32_t m_VertexCount = 0;
    uint32_t m_DataSize = 0;
    bool m_Batchable = true;
    bool m_OwnsData = true;
};

// Reports stored vertex bytes that disagree with the stored layout; the vertex data is then dropped.
void ReportVertexDataSizeMismatch(uint32_t storedSize, uint64_t layoutSize, uint32_t vertexCount);

template <typename TransferFunction> void VertexData::Transfer(TransferFunction& transfer)
{
    constexpr uint32_t kMeta = TransferMetaFlags::HideInEditor;
    transfer.Transfer(m_CurrentChannels, "m_CurrentChannels", kMeta);
    transfer.Transfer(m_VertexCount, "m_VertexCount", kMeta);

    dynamic_array<ChannelInfo> stored(kMemVertexData);
    if constexpr (!kIsReadingTransfer<TransferFunction>)
        stored.assign(m_Channels.channels, m_Channels.channels + kVertexChannelCount);
    transfer.TransferSTLStyleArray(stored, "m_Channels", kMeta);

    bool layoutValid = true;
    if constexpr (kIsReadingTransfer<TransferFunction>)
        layoutValid = LayoutFromStoredChannels(stored);

    uint32_t size = m_Data != nullptr ? m_DataSize : 0;
    transfer.TransferTypeless(size, "m_DataSize", kMeta);
    if constexpr (kIsReadingTransfer<TransferFunction>)
    {
        // The stored size must be the one the layout gives and must lie within the data left: anything else
        // would size the block by outside bytes and leave readers walking the layout past its end.
        bool fits = true;
        // A stored count past the data left also reads as 0, but leaves the reader out of data.
        bool cutShort = false;
        if constexpr (requires { transfer.GetCachedReader(); })
        {
            fits = StoredCountFits(transfer.GetCachedReader(), size, 1);
            cutShort = transfer.GetCachedReader().IsOutOfData();
        }
        // Vertices that went to the device alone were written as a layout and a count without bytes: that is
        // the state they were in, and it reads back as such.
        if (layoutValid && size == 0 && !cutShort)
        {
            transfer.TransferTypelessData(0, nullptr);
            return;
        }
        if (!layoutValid || !fits || size != m_DataSize)
        {
            if (layoutValid)
                ReportVertexDataSizeMismatch(size, m_DataSize, m_VertexCount);
            ResetToEmpty();
            transfer.TransferTypelessData(fits ? size : 0, nullptr);
            return;
        }
        if (!AllocateData(size, true))
        {
            transfer.TransferTypelessData(size, nullptr);
            return;
        }
        transfer.TransferTypelessData(size, m_Data);
    }
    else
        transfer.TransferTypelessData(size, m_Data);
}
