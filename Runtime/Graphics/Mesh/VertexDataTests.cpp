/*
 * Exercises a mesh's vertex block from layout through serialization to resizing and copying.
 * Helpers build the stored form by hand or let a writer produce it, then run it through a chosen
 * reader into a VertexData. Tests then compare masks, offsets, strides and channel bytes with
 * values worked out by hand. Refusal cases also capture the log, because a rejected record must
 * leave an empty object and exactly one message. Channels are named by bit in the masks: position
 * 0x01, normal 0x02, colour 0x04, the UV sets 0x08 to 0x40, tangent 0x80.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Graphics/Mesh/VertexData.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/StreamReader.h"
#include "Runtime/Serialize/StreamWriter.h"
#include "Runtime/Serialize/SwappedStreamReader.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Serialize/TypeTreeGenerator.h"
#include "Runtime/Serialize/TypeTreeSafeReader.h"
#include "Testing/LogCapture.h"

namespace
{
// Text expected in the log for a record count the reader does not take. Below, lists of 5 and 9
// give it, while 0, 6 and 8 records load.
const char* const kVertexDataUnknownCount = "Unknown shader channel count";

// Serialized vertex data as a file holds it, in either byte order.
class VertexDataBytes
{
public:
    // The flag affects only what goes through U32; channel records and vertex bytes are appended
    // exactly as given. Calls must follow the stored order: mask, vertex count, channels, data.
    explicit VertexDataBytes(bool bigEndian = false) : m_BigEndian(bigEndian) {}

    VertexDataBytes& U32(uint32_t value)
    {
        // Big-endian output takes the top byte first (shifts 24, 16, 8, 0), little-endian the low
        // byte first. So 1 is stored as 0, 0, 0, 1 or as 1, 0, 0, 0.
        for (int i = 0; i < 4; ++i)
            m_Bytes.push_back(static_cast<uint8_t>(value >> (m_BigEndian ? 24 - 8 * i : 8 * i)));
        return *this;
    }
    // A 32-bit record count, then four single bytes per record, which is why records read the same
    // in either byte order. An empty `{}` record has dimension 0 and stands for an absent channel.
    VertexDataBytes& Channels(std::initializer_list<ChannelInfo> channels)
    {
        U32(static_cast<uint32_t>(channels.size()));
        for (const ChannelInfo& c : channels)
            m_Bytes.insert(m_Bytes.end(), {c.stream, c.offset, c.format, c.dimension});
        return *this;
    }
    // "m_DataSize": the count, the bytes, padding to 4.
    VertexDataBytes& Data(uint32_t storedCount, const std::vector<uint8_t>& bytes)
    {
        // The count is written as passed, not taken from `bytes`, so a test can claim more or
        // fewer bytes than really follow.
        U32(storedCount);
        m_Bytes.insert(m_Bytes.end(), bytes.begin(), bytes.end());
        // Padding the total length pads the data alone, since the fields before it are multiples
        // of 4 bytes long.
        while (m_Bytes.size() % 4 != 0)
            m_Bytes.push_back(0);
        return *this;
    }
    dynamic_array<uint8_t> Get() const
    {
        dynamic_array<uint8_t> bytes(kMemDefault);
        bytes.assign(m_Bytes.data(), m_Bytes.data() + m_Bytes.size());
        return bytes;
    }

private:
    bool m_BigEndian;
    std::vector<uint8_t> m_Bytes;
};

// The Reader type decides the byte order: StreamReader takes the fields as they are,
// SwappedStreamReader reverses them. The read range is exactly `bytes`, so a stored size larger
// than the remainder runs out of data. `data` need not be empty, which lets a test check what
// happens to earlier contents.
template <typename Reader> void ReadVertexData(VertexData& data, const dynamic_array<uint8_t>& bytes)
{
    MemoryCacheReader cache(bytes);
    Reader reader(0, kMemDefault);
    reader.GetCachedReader().InitRead(cache, 0, bytes.size());
    data.Transfer(reader);
    reader.GetCachedReader().End();
}

// Counts messages that contain `part`, so a test can match the fixed words and numbers it cares
// about without repeating the full text.
size_t CountVertexDataMessages(const LogCapture& log, const char* part)
{
    size_t count = 0;
    for (const LogCapture::Message& message : log.Messages())
        count += message.text.find(part) != std::string::npos ? 1 : 0;
    return count;
}

// Takes a non-const reference because Transfer serves both directions and is not const. The result
// holds the four fields in stored order, starting at byte 0, so tests can patch a field by its
// offset.
dynamic_array<uint8_t> WriteVertexData(VertexData& data)
{
    dynamic_array<uint8_t> bytes(kMemDefault);
    MemoryCacheWriter cache(bytes);
    StreamWriter writer(0);
    writer.GetCachedWriter().InitWrite(cache);
    data.Transfer(writer);
    // EXPECT rather than ASSERT, because a fatal gtest assertion needs a function returning void.
    EXPECT_TRUE(writer.GetCachedWriter().CompleteWriting());
    return bytes;
}

// Passing `~mask` as the channels to remove makes the result exactly `mask`, whatever was there
// before, and adding `mask` resets those channels to the default formats. Calling it again with
// the same mask and streams therefore changes only the vertex count, and takes the resize path
// that keeps the block's contents.
void LayOutVertexData(VertexData& data, uint32_t count, uint32_t mask,
                      const VertexStreamMasks& streams = kDefaultVertexStreamMasks)
{
    data.ResizeAndRelayout(count, mask, ~mask, streams, GetDefaultVertexFormats());
}

// Every field of every vertex distinct, so a moved or lost byte shows.
void FillVertexDataPattern(VertexData& data)
{
    // Since 7 is odd, the byte values repeat only after 256 bytes. The largest block filled here
    // is 244 bytes, so no two of its bytes are equal.
    for (uint32_t i = 0; i < data.GetDataSize(); ++i)
        data.GetDataPtr()[i] = static_cast<uint8_t>(i * 7 + 1);
}

// Goes through the channel's own pointer and stride, so the same vertex can be compared between
// blocks whose strides or streams differ. The channel must be present and the block allocated,
// otherwise there is no pointer to start from.
std::vector<uint8_t> VertexChannelBytesOf(const VertexData& data, int channel, uint32_t vertex)
{
    const ChannelInfo& info = data.GetChannel(channel);
    const uint8_t* at = data.GetChannelPointer(channel) + size_t(vertex) * data.GetChannelStride(channel);
    return std::vector<uint8_t>(at, at + GetVertexFormatSize(info.format) * info.dimension);
}
} // namespace

TEST(VertexData, DefaultLayoutOfAllEightChannelsIsOneStreamOf76Bytes)
{
    VertexData data;
    LayOutVertexData(data, 10, kAllVertexChannelsMask);
    // Running sums of the default sizes: 12 for position, 12 for normal, 4 for colour, 8 for each
    // of four UV sets. The tangent starts at 60 and its 16 bytes bring the stride to 76.
    const uint8_t offsets[] = {0, 12, 24, 28, 36, 44, 52, 60};
    for (int channel = 0; channel < kVertexChannelCount; ++channel)
    {
        EXPECT_EQ(0, data.GetChannel(channel).stream);
        EXPECT_EQ(offsets[channel], data.GetChannel(channel).offset) << channel;
    }
    EXPECT_EQ(76, data.GetStream(0).stride);
    EXPECT_EQ(76u, data.GetVertexSize());
    // 10 × 76 bytes. The size covers the vertices only: the 16 spare bytes of the block are not
    // counted, and the end is not rounded up to 16.
    EXPECT_EQ(760u, data.GetDataSize());
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(data.GetDataPtr()) % 32);
    EXPECT_TRUE(data.IsBatchable());

    // The free functions must agree with the layout the class made, offsets included, since
    // callers may compute one without having the other.
    uint32_t stride = CalculateChannelOffsets(kAllVertexChannelsMask, GetDefaultVertexFormats());
    EXPECT_EQ(76u, stride);
    ChannelInfoArray built{};
    EXPECT_EQ(76u, BuildVertexChannels(kAllVertexChannelsMask, GetDefaultVertexFormats(), built));
    EXPECT_TRUE(built == data.GetChannels());
}

// Three 12-byte positions end at byte 36, and rounding up to a multiple of 16 gives 48. The other
// seven channels take 76 - 12 = 64 bytes per vertex, with offsets counted from 0 again within
// their own stream.
TEST(VertexData, SecondStreamStartsAtTheNext16ByteBoundary)
{
    VertexData data;
    LayOutVertexData(data, 3, kAllVertexChannelsMask, {0x01, 0xFE, 0, 0});
    EXPECT_EQ(12, data.GetStream(0).stride);
    EXPECT_EQ(0u, data.GetStream(0).offset);
    EXPECT_EQ(48u, data.GetStream(1).offset);
    EXPECT_EQ(64, data.GetStream(1).stride);
    EXPECT_EQ(1, data.GetChannel(kVertexChannelNormal).stream);
    EXPECT_EQ(0, data.GetChannel(kVertexChannelNormal).offset);
    EXPECT_EQ(48u + 3 * 64, data.GetDataSize());
    EXPECT_EQ((VertexStreamMasks{0x01, 0xFE, 0, 0}), data.GetStreamMasks());
}

// Three layouts, each testing one condition. A single half UV is 2 bytes, not a whole word. Two
// halves make 4 bytes, but the position is then no longer 32-bit float. The last layout meets both
// conditions.
TEST(VertexData, BatchableNeedsFloatGeometryAndUVBytesInWholeWords)
{
    VertexData data;
    VertexChannelFormats formats = GetDefaultVertexFormats();
    data.UpdateLayout(4, 0x09, 0, kDefaultVertexStreamMasks, formats);
    EXPECT_TRUE(data.IsBatchable());
    formats[kVertexChannelTexCoord0] = {kElementFloat16, 1};
    // Only the UV is added again, so the position keeps the float format from the previous layout
    // and the UV alone decides the result.
    data.UpdateLayout(4, 0x08, 0, kDefaultVertexStreamMasks, formats);
    EXPECT_FALSE(data.IsBatchable());
    formats[kVertexChannelTexCoord0] = {kElementFloat16, 2};
    formats[kVertexChannelPosition] = {kElementFloat16, 4};
    data.UpdateLayout(4, 0x09, 0, kDefaultVertexStreamMasks, formats);
    EXPECT_FALSE(data.IsBatchable());
    // Float positions with a float2 and a float3 UV set: 8 + 12 bytes are whole words.
    formats[kVertexChannelPosition] = {kElementFloat32, 3};
    formats[kVertexChannelTexCoord0] = {kElementFloat32, 2};
    formats[kVertexChannelTexCoord1] = {kElementFloat32, 3};
    // 0x19 is position, UV0 and UV1.
    data.UpdateLayout(4, 0x19, 0, kDefaultVertexStreamMasks, formats);
    EXPECT_TRUE(data.IsBatchable());
}

TEST(VertexData, WriteThenReadKeepsLayoutAndBytes)
{
    VertexData written;
    // 0x8B is position, normal, UV0 and tangent, split so that the gap between streams is stored
    // too: 5 × 12 = 60 bytes, padded to 64, then 5 × 36 = 180, 244 in total.
    LayOutVertexData(written, 5, 0x8B, {0x01, 0x8A, 0, 0});
    FillVertexDataPattern(written);
    const dynamic_array<uint8_t> bytes = WriteVertexData(written);

    VertexData read;
    ReadVertexData<StreamReader>(read, bytes);
    EXPECT_EQ(0x8Bu, read.GetChannelMask());
    EXPECT_EQ(5u, read.GetVertexCount());
    EXPECT_TRUE(read.GetChannels() == written.GetChannels());
    EXPECT_EQ(written.GetStreamMasks(), read.GetStreamMasks());
    ASSERT_EQ(written.GetDataSize(), read.GetDataSize());
    EXPECT_EQ(0, std::memcmp(written.GetDataPtr(), read.GetDataPtr(), read.GetDataSize()));
}

// The checked reader walks the stored type tree: the field names and types are the stored form's, and a stored
// size that disagrees with the layout is refused there too.
TEST(VertexData, TypeTreeCheckedReadTakesTheSameFormAndTheSameMend)
{
    VertexData written;
    LayOutVertexData(written, 3, 0x05);
    FillVertexDataPattern(written);
    TypeTree tree(kMemTest);
    tree.Init();
    {
        // The tree is made by running the same Transfer over a generator, so names and order come
        // from the code that writes the data.
        TypeTreeGenerator generator(0, tree, &written, sizeof(written));
        generator.BeginTransfer("Base", "VertexData", &written, 0);
        written.Transfer(generator);
        generator.EndTransfer();
    }
    std::vector<std::string> names;
    for (TypeTreeIterator field = tree.Root().FirstChild(); !field.IsNull(); field = field.Next())
        names.push_back(std::string(field.GetName()) + ":" + field.GetType());
    EXPECT_EQ((std::vector<std::string>{"m_CurrentChannels:unsigned int", "m_VertexCount:unsigned int",
                                        "m_Channels:vector", "m_DataSize:TypelessData"}),
              names);

    // The intact pass shows that this setup reads correctly, so a refusal in the second pass can
    // come only from the four patched bytes.
    for (bool damaged : {false, true})
    {
        dynamic_array<uint8_t> bytes = WriteVertexData(written);
        if (damaged)
        {
            // The stored size (after 8 + 4 + 8 × 4 bytes) claims 8 bytes fewer than the layout's 48.
            const uint32_t shorter = 40;
            std::memcpy(bytes.data() + 44, &shorter, 4);
        }
        LogCapture log;
        MemoryCacheReader cache(bytes);
        TypeTreeSafeReader reader(0, kMemDefault, cache, 0, bytes.size(), tree.Root());
        VertexData read;
        ASSERT_NE(TypeTreeSafeReader::kNotFound, reader.BeginTransfer("Base", "VertexData", nullptr, true));
        read.Transfer(reader);
        reader.EndTransfer();
        // A refused read has no block, so the byte comparisons further down must be skipped.
        if (damaged)
        {
            EXPECT_EQ(nullptr, read.GetDataPtr());
            EXPECT_EQ(0u, read.GetVertexCount());
            EXPECT_EQ(1u, CountVertexDataMessages(log, "does not match its layout of 48 bytes"));
            continue;
        }
        ASSERT_EQ(48u, read.GetDataSize());
        EXPECT_EQ(0, std::memcmp(written.GetDataPtr(), read.GetDataPtr(), 48));
        EXPECT_TRUE(read.GetChannels() == written.GetChannels());
    }
}

TEST(VertexData, StoredChannelListsOfEachLength)
{
    // Six records: 0..4 as stored, the sixth is the tangent; a byte colour gets four components.
    {
        VertexData data;
        ReadVertexData<StreamReader>(data, VertexDataBytes()
                                               .U32(0x3F)
                                               .U32(1)
                                               .Channels({{0, 0, 0, 3}, {}, {0, 12, 2, 3}, {}, {}, {0, 16, 0, 4}})
                                               .Data(32, std::vector<uint8_t>(32, 9))
                                               .Get());
        // Bits 0, 2 and 7. The empty records drop out although the stored mask 0x3F names them,
        // and the sixth record moves from bit 5 to bit 7.
        EXPECT_EQ(0x85u, data.GetChannelMask());
        EXPECT_EQ(4, data.GetChannel(kVertexChannelColor).dimension);
        // Offset 16 fits only because the colour takes four bytes: 12 + 4, and with the 16-byte
        // tangent the vertex is 32 bytes, as stored.
        EXPECT_EQ(16, data.GetChannel(kVertexChannelTangent).offset);
        EXPECT_EQ(0, data.GetChannel(kVertexChannelTexCoord2).dimension);
        EXPECT_EQ(0, data.GetChannel(kVertexChannelTexCoord3).dimension);
        ASSERT_NE(nullptr, data.GetDataPtr());
        EXPECT_EQ(9, data.GetDataPtr()[31]);
    }
    // No records: the old mask 0x3F becomes 0x9F with the default formats in stream 0.
    {
        VertexData data;
        // The third number is the record count 0, which is present even when no record follows.
        // The 120 bytes are 2 vertices of 60.
        ReadVertexData<StreamReader>(
            data, VertexDataBytes().U32(0x3F).U32(2).U32(0).Data(120, std::vector<uint8_t>(120, 5)).Get());
        // Bits 0 to 4 stay and bit 5, the old tangent, moves to bit 7. The stride is 12 + 12 + 4 +
        // 8 + 8 = 44 up to the tangent, then 16 more.
        EXPECT_EQ(0x9Fu, data.GetChannelMask());
        EXPECT_EQ(0x9Fu, data.GetStream(0).channelMask);
        EXPECT_EQ(60, data.GetStream(0).stride);
        EXPECT_EQ(kElementUNorm8, data.GetChannel(kVertexChannelColor).format);
        EXPECT_EQ(44, data.GetChannel(kVertexChannelTangent).offset);
    }
}

TEST(VertexData, ChannelListsOfFiveOrNineAreRefused)
{
    for (int count : {5, 9})
    {
        VertexDataBytes bytes;
        bytes.U32(0x01).U32(1).U32(static_cast<uint32_t>(count));
        // Written little-endian, 0x03000000 gives the record bytes 0, 0, 0, 3: a three-float
        // position in stream 0. The first record is valid, so only the length of the list can
        // cause the refusal.
        for (int i = 0; i < count; ++i)
            bytes.U32(i == 0 ? 0x03000000u : 0u);
        // A size of 0 with a valid layout is accepted and keeps its mask and count, so the empty
        // result checked below shows that the layout itself was refused.
        bytes.Data(0, {});
        LogCapture log;
        VertexData data;
        ReadVertexData<StreamReader>(data, bytes.Get());
        EXPECT_EQ(1u, log.CountOf(kVertexDataUnknownCount)) << count;
        EXPECT_EQ(0u, data.GetChannelMask());
        EXPECT_EQ(nullptr, data.GetDataPtr());
    }
}

// Stored bytes that are not the size the layout gives were trusted for the allocation; readers then walked
// the layout past the block. Such vertex data is refused and leaves the record empty.
TEST(VertexData, StoredSizeOtherThanTheLayoutsIsRefused)
{
    struct Case
    {
        const char* what;
        uint32_t storedCount;
        size_t bytesPresent;
    };
    // Layout: position only, 4 vertices = 48 bytes.
    const Case cases[] = {
        {"too small", 8, 8},
        {"too large", 96, 96},
        {"beyond the stream", 48, 20},
        {"huge", 0xFFFFFFF0u, 0},
    };
    for (const Case& c : cases)
    {
        LogCapture log;
        VertexData data;
        // Starts from a filled object of 7 vertices, so the checks prove that a refused read also
        // clears what was there before and does not leave old data under a new layout.
        LayOutVertexData(data, 7, 0x03);
        ReadVertexData<StreamReader>(data, VertexDataBytes()
                                               .U32(0x01)
                                               .U32(4)
                                               .Channels({{0, 0, 0, 3}, {}, {}, {}, {}, {}, {}, {}})
                                               .Data(c.storedCount, std::vector<uint8_t>(c.bytesPresent, 1))
                                               .Get());
        EXPECT_EQ(nullptr, data.GetDataPtr()) << c.what;
        EXPECT_EQ(0u, data.GetVertexCount()) << c.what;
        EXPECT_EQ(0u, data.GetChannelMask()) << c.what;
        EXPECT_EQ(0u, data.GetDataSize()) << c.what;
        // The layout was valid, so the message can name both its size and its vertex count; it
        // must appear once.
        EXPECT_EQ(1u, CountVertexDataMessages(log, "does not match its layout of 48 bytes for 4 vertices")) << c.what;
    }
}

TEST(VertexData, StoredLayoutsThatCannotBeLaidOutAreRefused)
{
    // Format 9 lies past the last element type, 4. Stream 4 lies past the last stream, 3. The
    // third record asks for 200 elements in one channel, while a stream's stride is kept in a
    // single byte.
    const std::initializer_list<ChannelInfo> badFormat = {{0, 0, 9, 3}, {}, {}, {}, {}, {}, {}, {}};
    const std::initializer_list<ChannelInfo> badStream = {{4, 0, 0, 3}, {}, {}, {}, {}, {}, {}, {}};
    const std::initializer_list<ChannelInfo> tooWide = {{0, 0, 4, 200}, {}, {}, {}, {}, {}, {}, {}};
    // Copying an initializer_list does not copy its elements, so the three named lists have to
    // stay in scope for the whole loop.
    for (const auto& channels : {badFormat, badStream, tooWide})
    {
        LogCapture log;
        VertexData data;
        ReadVertexData<StreamReader>(data, VertexDataBytes().U32(0x01).U32(2).Channels(channels).Data(0, {}).Get());
        EXPECT_EQ(0u, data.GetChannelMask());
        EXPECT_EQ(0u, data.GetVertexCount());
        EXPECT_EQ(nullptr, data.GetDataPtr());
        EXPECT_EQ(1u, CountVertexDataMessages(log, "cannot be laid out"));
    }
}

// Without channel records the old mask alone sizes the layout: a vertex count whose block passes 4 GB
// wrapped the 32-bit size to a few bytes, and a stored size equal to the wrapped one was taken.
TEST(VertexData, OldMaskLayoutPastThirtyTwoBitOffsetsIsRefused)
{
    LogCapture log;
    VertexData data;
    // 12-byte positions: 0x15555556 vertices need 0x100000008 bytes, 8 once wrapped.
    ReadVertexData<StreamReader>(
        data, VertexDataBytes().U32(0x01).U32(0x15555556u).U32(0).Data(8, std::vector<uint8_t>(8, 1)).Get());
    EXPECT_EQ(nullptr, data.GetDataPtr());
    EXPECT_EQ(0u, data.GetVertexCount());
    EXPECT_EQ(0u, data.GetChannelMask());
    EXPECT_EQ(1u, CountVertexDataMessages(log, "cannot be laid out"));
}

TEST(VertexData, BigEndianFileReadsThenSwapsFloatsAndHalvesButNotBytes)
{
    // One vertex: float position, half UV0 (2), byte colour.
    VertexData data;
    // The reader reverses the mask, count and size, but the vertex bytes arrive in file order,
    // because only the layout tells which of them are multi-byte elements. SwapByteOrder must
    // therefore follow the read, and exactly once: a second call would reverse the elements back.
    ReadVertexData<SwappedStreamReader>(
        data, VertexDataBytes(true)
                  .U32(0x0D)
                  .U32(1)
                  .Channels({{0, 0, 0, 3}, {}, {0, 12, 2, 4}, {0, 16, 1, 2}, {}, {}, {}, {}})
                  .Data(20, {0x3F, 0x80, 0, 0, 0x40, 0, 0, 0, 0xC0, 0, 0, 0, 1, 2, 3, 4, 0x3C, 0x00, 0xC0, 0x00})
                  .Get());
    ASSERT_EQ(20u, data.GetDataSize());
    data.SwapByteOrder();
    float position[3];
    std::memcpy(position, data.GetDataPtr(), sizeof position);
    EXPECT_EQ(1.0f, position[0]);
    EXPECT_EQ(2.0f, position[1]);
    EXPECT_EQ(-2.0f, position[2]);
    // The colour sits between the floats and the halves, so a swap that ran over whole vertices
    // instead of channels would show here as 4, 3, 2, 1.
    EXPECT_EQ((std::vector<uint8_t>{1, 2, 3, 4}), VertexChannelBytesOf(data, kVertexChannelColor, 0));
    uint16_t uv[2];
    std::memcpy(uv, data.GetChannelPointer(kVertexChannelTexCoord0), sizeof uv);
    // As halves, 0x3C00 is 1 and 0xC000 is -2.
    EXPECT_EQ(0x3C00, uv[0]);
    EXPECT_EQ(0xC000, uv[1]);
}

TEST(VertexData, ResizeWithTheSameLayoutKeepsTheFirstVertices)
{
    VertexData data;
    LayOutVertexData(data, 4, 0x05);
    FillVertexDataPattern(data);
    // Vertex 1 is compared because it lies within both counts, 4 and 2, and a wrong stride would
    // show there, which it would not at vertex 0.
    const std::vector<uint8_t> first = VertexChannelBytesOf(data, kVertexChannelColor, 1);
    const std::vector<uint8_t> position = VertexChannelBytesOf(data, kVertexChannelPosition, 1);
    LayOutVertexData(data, 2, 0x05);
    EXPECT_EQ(32u, data.GetDataSize());
    EXPECT_EQ(first, VertexChannelBytesOf(data, kVertexChannelColor, 1));
    EXPECT_EQ(position, VertexChannelBytesOf(data, kVertexChannelPosition, 1));

    LayOutVertexData(data, 6, 0x05);
    EXPECT_EQ(first, VertexChannelBytesOf(data, kVertexChannelColor, 1));
    // Vertices gained by growing are zero, so vertex 5 holds neither leftovers from before the
    // shrink nor uninitialized bytes.
    EXPECT_EQ((std::vector<uint8_t>(4, 0)), VertexChannelBytesOf(data, kVertexChannelColor, 5));
}

TEST(VertexData, ResizeWithAnotherLayoutConvertsTheCommonChannels)
{
    VertexData data;
    LayOutVertexData(data, 4, 0x07);
    float* positions = reinterpret_cast<float*>(data.GetChannelPointer(kVertexChannelPosition));
    for (uint32_t v = 0; v < 4; ++v)
    {
        float* p = reinterpret_cast<float*>(reinterpret_cast<uint8_t*>(positions) + v * data.GetStream(0).stride);
        p[0] = float(v);
        p[1] = 0.5f;
        p[2] = -1.0f;
    }
    // Adding one stride reaches the colour of vertex 1, the last vertex that survives the cut to
    // 2.
    std::memcpy(data.GetChannelPointer(kVertexChannelColor) + data.GetStream(0).stride, "\x10\x20\x30\x40", 4);

    // Positions become four halves, the normal goes, the colour moves to stream 1.
    VertexChannelFormats formats = GetDefaultVertexFormats();
    formats[kVertexChannelPosition] = {kElementFloat16, 4};
    // The colour is in neither the add nor the remove mask, so it keeps its format; only the
    // stream masks move it.
    data.ResizeAndRelayout(2, 0x01, 0x02, {0x01, 0x04, 0, 0}, formats);
    EXPECT_EQ(0x05u, data.GetChannelMask());
    EXPECT_EQ(8, data.GetStream(0).stride);
    uint16_t halves[4];
    // Four halves are 8 bytes, so vertex 1 starts at byte 8. Its source (1, 0.5, -1) becomes
    // 0x3C00, 0x3800, 0xBC00.
    std::memcpy(halves, data.GetChannelPointer(kVertexChannelPosition) + 8, sizeof halves);
    EXPECT_EQ(0x3C00, halves[0]);
    EXPECT_EQ(0x3800, halves[1]);
    EXPECT_EQ(0xBC00, halves[2]);
    EXPECT_EQ(0x3C00, halves[3]); // a position's w is 1
    EXPECT_EQ((std::vector<uint8_t>{0x10, 0x20, 0x30, 0x40}), VertexChannelBytesOf(data, kVertexChannelColor, 1));

    // With no vertices there is no block at all, so callers must expect a null pointer.
    LayOutVertexData(data, 0, 0x05);
    EXPECT_EQ(nullptr, data.GetDataPtr());
}

TEST(VertexData, DefaultValuesAreWhiteColoursAndZeroElsewhere)
{
    VertexData data;
    LayOutVertexData(data, 3, 0x07);
    FillVertexDataPattern(data);
    // The range is a first vertex and a count, so vertices 1 and 2 are filled, and mask 0x06
    // limits that to normal and colour. The last two checks cover both limits: the position of
    // vertex 1 and the colour of vertex 0 keep the pattern.
    data.FillDefaultValues(1, 2, 0x06);
    EXPECT_EQ((std::vector<uint8_t>(4, 0xFF)), VertexChannelBytesOf(data, kVertexChannelColor, 2));
    EXPECT_EQ((std::vector<uint8_t>(12, 0)), VertexChannelBytesOf(data, kVertexChannelNormal, 1));
    EXPECT_NE((std::vector<uint8_t>(12, 0)), VertexChannelBytesOf(data, kVertexChannelPosition, 1));
    EXPECT_NE((std::vector<uint8_t>(4, 0xFF)), VertexChannelBytesOf(data, kVertexChannelColor, 0));
}

TEST(VertexData, CopyWithChannelsKeepsStreamsAndFormatsOfTheMask)
{
    VertexData source;
    LayOutVertexData(source, 3, 0x0F, {0x03, 0x0C, 0, 0});
    FillVertexDataPattern(source);
    VertexData copy;
    // The copy must start empty. Dropping the normal and the colour shrinks the strides from 24 to
    // 12 and from 12 to 8, so the blocks differ as a whole and are compared channel by channel.
    copy.CopyWithChannels(source, 0x09);
    EXPECT_EQ(0x09u, copy.GetChannelMask());
    EXPECT_EQ((VertexStreamMasks{0x01, 0x08, 0, 0}), copy.GetStreamMasks());
    for (uint32_t v = 0; v < 3; ++v)
    {
        EXPECT_EQ(VertexChannelBytesOf(source, kVertexChannelPosition, v),
                  VertexChannelBytesOf(copy, kVertexChannelPosition, v));
        EXPECT_EQ(VertexChannelBytesOf(source, kVertexChannelTexCoord0, v),
                  VertexChannelBytesOf(copy, kVertexChannelTexCoord0, v));
    }
}

TEST(VertexData, SingleChannelViewNeverFreesTheCallersArray)
{
    // An array on the stack: freeing it would be an error, so the view must not own it. The inner
    // scope runs the view's destructor before the last check reads the array.
    float values[6] = {1, 2, 3, 4, 5, 6};
    {
        VertexData view;
        view.InitSingleChannel(values, 3, kVertexChannelTexCoord1, {kElementFloat32, 2});
        // Channel 4 gives bit 0x10; two floats make a stride of 8, and three vertices 24 bytes,
        // exactly the six values.
        EXPECT_EQ(0x10u, view.GetChannelMask());
        EXPECT_EQ(8, view.GetStream(0).stride);
        EXPECT_EQ(24u, view.GetDataSize());
        EXPECT_EQ(reinterpret_cast<uint8_t*>(values), view.GetChannelPointer(kVertexChannelTexCoord1));
    }
    EXPECT_EQ(6.0f, values[5]);
}
