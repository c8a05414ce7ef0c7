/*
 * Checks the bit stream, the delta packer, the compact view ID forms and the batch pool by writing
 * values, counting the bits spent and reading them back. Readers are built on the writer's bytes
 * and bit count, so the end of the data falls on the last written bit and not on a byte boundary.
 * Delta tests keep the reference vector outside the packer and replace it with the recorded one
 * after each transfer, as a caller must do between updates. Exact bit counts are asserted because
 * both ends have to agree on the layout.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/Networking/NetworkBitStream.h"
#include "Runtime/Networking/StatePacker.h"
#include "Runtime/Networking/ViewIDBatchPool.h"

namespace
{
// Unpacks the used bits in stream order: bit 0 is the top bit of byte 0, and i = 9 reads byte 1
// shifted right by 6. Padding after the last used bit is left out.
std::vector<bool> Bits(const NetworkBitStream& stream)
{
    std::vector<bool> bits;
    for (uint32_t i = 0; i < stream.GetNumberOfBitsUsed(); ++i)
        bits.push_back(((stream.GetData()[i / 8] >> (7 - i % 8)) & 1) != 0);
    return bits;
}

// One delta-compressed transfer of a float: the bits it cost and whether it counted as changed.
struct FloatPass
{
    uint32_t bits;
    bool changed;
};

// Each call is one whole transfer with its own stream and packer. Chained calls share only the
// reference vector, so a test can follow a value over several updates; an empty vector stands for
// the first update.
FloatPass SendFloat(float value, std::vector<uint8_t>& reference, float maxDelta)
{
    NetworkBitStream stream;
    std::vector<uint8_t> recorded;
    StatePacker packer(stream, false, reference.data(), static_cast<int32_t>(reference.size()), &recorded);
    packer.SerializeFloat(value, maxDelta);
    // The packer holds a raw pointer into this vector, so it may be replaced only after the last
    // Serialize call.
    reference = recorded;
    return {stream.GetNumberOfBitsUsed(), packer.HasChanged()};
}
} // namespace

TEST(NetworkBitStream, FieldsPackBackToBackMostSignificantFirstAndReadBack)
{
    NetworkBitStream stream;
    stream.WriteBit(true);
    stream.WriteUInt16(0xBEEF);
    stream.WriteInt32(-2);
    stream.WriteFloat(1.5f);
    stream.WriteUInt64(0x0102030405060708ull);
    stream.WriteString("hello");
    stream.WriteRightAligned(0x2A5, 10);
    // The string costs a 16-bit length plus 8 bits for each of its five characters. With nothing
    // padded to a byte boundary, the sum is 211 bits.
    EXPECT_EQ(stream.GetNumberOfBitsUsed(), 1u + 16 + 32 + 32 + 64 + 16 + 40 + 10);
    // 0xBEEF starts with the bits 1011111, so the first byte is 1 followed by these: 11011111.
    EXPECT_EQ(stream.GetData()[0], 0xDF); // 1, then 0xBEEF from its top bit

    NetworkBitStream reader(stream.GetData(), stream.GetNumberOfBitsUsed());
    bool bit = false;
    uint16_t u16 = 0;
    int32_t i32 = 0;
    float f = 0;
    uint64_t u64 = 0;
    std::string text;
    uint32_t aligned = 0;
    ASSERT_TRUE(reader.ReadBit(bit) && reader.ReadUInt16(u16) && reader.ReadInt32(i32) && reader.ReadFloat(f) &&
                reader.ReadUInt64(u64) && reader.ReadString(text) && reader.ReadRightAligned(aligned, 10));
    EXPECT_TRUE(bit);
    EXPECT_EQ(u16, 0xBEEF);
    EXPECT_EQ(i32, -2);
    EXPECT_EQ(f, 1.5f);
    EXPECT_EQ(u64, 0x0102030405060708ull);
    EXPECT_EQ(text, "hello");
    EXPECT_EQ(aligned, 0x2A5u);
    // The reads used up exactly what was written, so one more bit has to fail.
    EXPECT_EQ(reader.GetNumberOfUnreadBits(), 0u);
    EXPECT_FALSE(reader.ReadBit(bit));
}

TEST(NetworkBitStream, TheRightAlignedWriteSendsTheLowByteFirstThenTheHighBits)
{
    NetworkBitStream stream;
    // In binary the value is 10 10100101. The whole low byte goes first, and the two bits left
    // over follow from the higher one down.
    stream.WriteRightAligned(0x2A5, 10);
    const std::vector<bool> expected = {1, 0, 1, 0, 0, 1, 0, 1, 1, 0}; // 0xA5, then the two bits 1, 0
    EXPECT_EQ(Bits(stream), expected);
}

TEST(NetworkBitStream, CutReadsFailAndLeaveTheStreamWhereItWas)
{
    NetworkBitStream stream;
    stream.WriteUInt16(3); // a string of three characters, with only one there
    stream.WriteUInt8('a');
    NetworkBitStream reader(stream.GetData(), stream.GetNumberOfBitsUsed());
    std::string text = "kept";
    // A failed string read clears its output, while the failed integer read below leaves its
    // variable alone. Both put the offset back: the length prefix had already been read when the
    // missing characters were noticed.
    EXPECT_FALSE(reader.ReadString(text));
    EXPECT_TRUE(text.empty());
    EXPECT_EQ(reader.GetReadOffset(), 0u);
    uint32_t value = 7;
    // All 24 bits are unread again, which is still 8 short of the 32 needed.
    EXPECT_FALSE(reader.ReadUInt32(value));
    EXPECT_EQ(value, 7u);

    NetworkBitStream huge;
    // A length equal to the limit is refused even with all its bytes present, so the longest
    // readable string is one byte shorter.
    huge.WriteUInt16(NetworkBitStream::kMaxStringBytes);
    huge.WriteBytes(std::vector<uint8_t>(NetworkBitStream::kMaxStringBytes, 'x').data(),
                    NetworkBitStream::kMaxStringBytes);
    NetworkBitStream hugeReader(huge.GetData(), huge.GetNumberOfBitsUsed());
    EXPECT_FALSE(hugeReader.ReadString(text));

    NetworkBitStream longText;
    // An overlong string is cut to the longest readable length, so it still arrives instead of
    // failing on the other side.
    longText.WriteString(std::string(5000, 'y'));
    NetworkBitStream longReader(longText.GetData(), longText.GetNumberOfBitsUsed());
    ASSERT_TRUE(longReader.ReadString(text));
    EXPECT_EQ(text.size(), NetworkBitStream::kMaxStringBytes - 1);
}

TEST(NetworkBitStream, WritingOnBorrowedBytesCopiesThemAndDropsTheBitsPastTheEnd)
{
    const uint8_t bytes[1] = {0xFF};
    NetworkBitStream stream(bytes, 3);
    // Three borrowed bits 111 and the new 0 give 1110. The other ones of the source byte must not
    // leak into the result, which is therefore 0xE0, and the caller's array stays untouched.
    stream.WriteBit(false);
    EXPECT_EQ(stream.GetData()[0], 0xE0);
    EXPECT_EQ(bytes[0], 0xFF);
}

TEST(StatePacker, CompactViewIDsTakeTheirSizesAndReadBack)
{
    struct Case
    {
        NetworkViewID id;
        uint32_t bits;
    };
    // The fields are level prefix, ID and type, with type 1 for scene IDs. The rows sit on both
    // sides of each limit: the short form has 14 bits of payload, either one allocated ID up to
    // 16383 or a scene ID up to 1023 with a prefix up to 15. The long form has 29, which gives
    // 536870911 for allocated IDs, or 14 bits of scene ID and 15 of prefix.
    const Case cases[] = {
        {{3, 1023, 1}, 16}, {{3, 1024, 1}, 32}, {{0, 16383, 0}, 16},     {{0, 16384, 0}, 32},
        {{15, 0, 1}, 16},   {{16, 5, 1}, 32},   {{32767, 16383, 1}, 32}, {{0, 536870911, 0}, 32},
    };
    for (const Case& c : cases)
    {
        NetworkBitStream stream;
        ASSERT_TRUE(WriteViewIDBits(stream, c.id)) << c.id.Describe();
        EXPECT_EQ(stream.GetNumberOfBitsUsed(), c.bits) << c.id.Describe();
        NetworkBitStream reader(stream.GetData(), stream.GetNumberOfBitsUsed());
        // Starts with values that no case uses, so a field the read forgets to set shows up in the
        // comparison.
        NetworkViewID read{9, 9, 9};
        ASSERT_TRUE(ReadViewIDBits(reader, read));
        EXPECT_EQ(read, c.id);
    }
    // Each of these is one past a limit of the long form: 2^29 for an allocated ID, 2^14 for a
    // scene ID and 2^15 for a level prefix. The stream has to stay empty, or the reader would take
    // a half-written ID for the next value.
    for (const NetworkViewID unfit :
         {NetworkViewID{0, 536870912, 0}, NetworkViewID{0, 16384, 1}, NetworkViewID{32768, 2000, 1}})
    {
        NetworkBitStream stream;
        EXPECT_FALSE(WriteViewIDBits(stream, unfit));
        EXPECT_EQ(stream.GetNumberOfBitsUsed(), 0u);
    }
}

TEST(StatePacker, ViewIDReadsNeedTheirBitsAndTheWideFormReadsAsIdZero)
{
    NetworkBitStream shortStream;
    // One bit fewer than the shortest form. The ID starts non-zero to show that it is cleared even
    // when the read fails.
    shortStream.WriteRightAligned(0, 15);
    NetworkBitStream shortReader(shortStream.GetData(), 15);
    NetworkViewID id{1, 2, 1};
    EXPECT_FALSE(ReadViewIDBits(shortReader, id));
    EXPECT_EQ(id, NetworkViewID{});

    // 1, 0 announces 30 more bits; 20 are not enough.
    NetworkBitStream cut;
    cut.WriteBit(true);
    cut.WriteBit(false);
    cut.WriteRightAligned(0, 20);
    NetworkBitStream cutReader(cut.GetData(), cut.GetNumberOfBitsUsed());
    EXPECT_FALSE(ReadViewIDBits(cutReader, id));

    // Two leading ones select the wide form, and the third bit tells allocated (type 0) from scene
    // (type 1). The number stays 0 although the remaining 61 bits are all ones, and the offset
    // stops after those three bits.
    for (const bool allocated : {false, true})
    {
        NetworkBitStream wide;
        wide.WriteBit(true);
        wide.WriteBit(true);
        wide.WriteBit(allocated);
        for (int i = 0; i < 61; ++i)
            wide.WriteBit(true);
        NetworkBitStream reader(wide.GetData(), wide.GetNumberOfBitsUsed());
        ASSERT_TRUE(ReadViewIDBits(reader, id));
        EXPECT_EQ(id.id, 0u);
        EXPECT_EQ(id.type, allocated ? 0u : 1u);
        EXPECT_EQ(reader.GetReadOffset(), 3u);
    }
}

TEST(StatePacker, AFloatDriftingBelowItsDeltaIsSentOnceTheDriftExceedsIt)
{
    std::vector<uint8_t> reference;
    // With no reference the old value counts as 0, so 10.0 differs by more than 1.0 and costs the
    // changed bit plus 32 bits.
    const FloatPass first = SendFloat(10.0f, reference, 1.0f);
    EXPECT_TRUE(first.changed);
    EXPECT_EQ(first.bits, 33u);
    const FloatPass drift1 = SendFloat(10.6f, reference, 1.0f);
    EXPECT_FALSE(drift1.changed);
    EXPECT_EQ(drift1.bits, 1u);
    float recorded = 0;
    std::memcpy(&recorded, reference.data(), 4);
    EXPECT_EQ(recorded, 10.0f); // the value last sent, not the new one
    // Compared with the last sent 10.0 the difference is 1.2, above the limit, though it is only
    // about 0.6 from the previous call. Had the skipped 10.6 been recorded, slow drift would never
    // be sent.
    const FloatPass drift2 = SendFloat(11.2f, reference, 1.0f);
    EXPECT_TRUE(drift2.changed);
    std::memcpy(&recorded, reference.data(), 4);
    EXPECT_EQ(recorded, 11.2f);
}

// All four pairs of old and new value cost the same single bit, so there is no room for a changed
// flag in front of the value. HasChanged therefore has to come from comparing with the reference.
TEST(StatePacker, ABoolCostsOneBitAndOnlyAChangeCounts)
{
    for (const bool previous : {false, true})
        for (const bool now : {false, true})
        {
            std::vector<uint8_t> reference{static_cast<uint8_t>(previous)};
            std::vector<uint8_t> recorded;
            NetworkBitStream stream;
            StatePacker packer(stream, false, reference.data(), 1, &recorded);
            bool value = now;
            packer.SerializeBool(value);
            EXPECT_EQ(stream.GetNumberOfBitsUsed(), 1u);
            EXPECT_EQ(packer.HasChanged(), previous != now);
            EXPECT_EQ(recorded, std::vector<uint8_t>{static_cast<uint8_t>(now)});
        }
}

// A slot past the end of the reference counts as zero or as an empty string, so a first transfer
// of default values costs one bit for each.
TEST(StatePacker, ZeroValuesAgainstAnEmptyReferenceAreUnchanged)
{
    std::vector<uint8_t> recorded;
    NetworkBitStream stream;
    StatePacker packer(stream, false, nullptr, 0, &recorded);
    int32_t zero = 0;
    std::string empty;
    NetworkViewID none;
    float nothing = 0;
    packer.SerializeInt(zero);
    packer.SerializeString(empty);
    packer.SerializeViewID(none);
    packer.SerializeFloat(nothing, 0.0f);
    EXPECT_FALSE(packer.HasChanged());
    EXPECT_EQ(stream.GetNumberOfBitsUsed(), 4u);
    // Unchanged values are recorded too, because later slots are found by position. The sizes are
    // the int, the string's length with no characters, the three view ID fields and the float.
    EXPECT_EQ(recorded.size(), 4u + 4 + 12 + 4);
}

TEST(StatePacker, ADeltaTransferReadsBackAgainstTheSameReference)
{
    // Writer and reader each keep their own reference: the writer's recorded state after a pass equals the
    // reader's, so the next pass decodes.
    std::vector<uint8_t> writerReference;
    std::vector<uint8_t> readerReference;
    struct State
    {
        bool flag;
        uint8_t byte;
        int16_t small;
        int32_t count;
        Vector3f position;
        Quaternionf rotation;
        NetworkViewID view;
        std::string name;
    };
    // The first pass has no reference, the second changes only the count, and the third changes
    // the other fields but keeps the count. The string also changes length, which alters the size
    // of the recorded state.
    const State passes[] = {
        {true, 7, -3, 100, {1, 2, 3}, {0, 0, 0, 1}, {0, 77, 0}, "first"},
        {true, 7, -3, 101, {1, 2, 3}, {0, 0, 0, 1}, {0, 77, 0}, "first"},
        {false, 9, 4, 101, {1.5f, 2, 3}, {0, 1, 0, 0}, {2, 900, 1}, "second"},
    };
    for (const State& sent : passes)
    {
        // One function serves both directions, since the stream carries no field names: a value is
        // known only by its place in the call order.
        auto transfer = [](StatePacker& packer, State& state)
        {
            packer.SerializeBool(state.flag);
            packer.SerializeByte(state.byte);
            packer.SerializeShort(state.small);
            packer.SerializeInt(state.count);
            packer.SerializeVector3(state.position, 0.0f);
            packer.SerializeQuaternion(state.rotation, 0.0f);
            packer.SerializeViewID(state.view);
            packer.SerializeString(state.name);
        };
        NetworkBitStream stream;
        std::vector<uint8_t> writerRecorded;
        // The Serialize calls take non-const references, so the writer works on a copy of the
        // constant pass.
        State written = sent;
        StatePacker writer(stream, false, writerReference.data(), static_cast<int32_t>(writerReference.size()),
                           &writerRecorded);
        transfer(writer, written);
        writerReference = writerRecorded;

        NetworkBitStream reading(stream.GetData(), stream.GetNumberOfBitsUsed());
        std::vector<uint8_t> readerRecorded;
        // Starts from zeros, so unchanged fields such as the byte 7 in the second pass can only
        // come from the reader's own reference.
        State received{};
        StatePacker reader(reading, true, readerReference.data(), static_cast<int32_t>(readerReference.size()),
                           &readerRecorded);
        transfer(reader, received);
        readerReference = readerRecorded;
        EXPECT_TRUE(reader.IsOk());
        EXPECT_EQ(reading.GetNumberOfUnreadBits(), 0u);
        EXPECT_EQ(received.flag, sent.flag);
        EXPECT_EQ(received.byte, sent.byte);
        EXPECT_EQ(received.small, sent.small);
        EXPECT_EQ(received.count, sent.count);
        EXPECT_EQ(received.position.x, sent.position.x);
        EXPECT_EQ(received.rotation.y, sent.rotation.y);
        EXPECT_EQ(received.view, sent.view);
        EXPECT_EQ(received.name, sent.name);
        // Equal records matter more than equal values here: any difference would make the next
        // pass decode against the wrong base.
        EXPECT_EQ(readerReference, writerReference);
    }
}

TEST(StatePacker, AShortStreamClearsOkAndLeavesTheReferenceValue)
{
    const int32_t previous = 55;
    std::vector<uint8_t> reference(4);
    std::memcpy(reference.data(), &previous, 4);
    NetworkBitStream empty;
    std::vector<uint8_t> recorded;
    StatePacker packer(empty, true, reference.data(), 4, &recorded);
    int32_t value = 0;
    // Not even the changed bit is there. The value falls back to the reference 55 instead of
    // keeping the caller's 0, and IsOk reports the failure.
    packer.SerializeInt(value);
    EXPECT_FALSE(packer.IsOk());
    EXPECT_EQ(value, 55);

    // A string falls back to its reference without failing the read.
    NetworkBitStream emptyAgain;
    StatePacker strings(emptyAgain, true, nullptr, 0, &recorded);
    std::string text = "x";
    strings.SerializeString(text);
    EXPECT_TRUE(strings.IsOk());
    EXPECT_TRUE(text.empty());
}

TEST(StatePacker, AByteBlockGoesRawBothWays)
{
    uint8_t block[3] = {1, 2, 3};
    NetworkBitStream stream;
    std::vector<uint8_t> recorded;
    StatePacker writer(stream, false, nullptr, 0, &recorded);
    // Three bytes cost exactly 24 bits, with no changed bit or length, so both sides must already
    // agree on the length.
    writer.SerializeBytes(block, 3);
    EXPECT_EQ(stream.GetNumberOfBitsUsed(), 24u);
    EXPECT_TRUE(recorded.empty());
    NetworkBitStream reading(stream.GetData(), 24);
    uint8_t out[3] = {};
    StatePacker reader(reading, true);
    reader.SerializeBytes(out, 3);
    EXPECT_TRUE(reader.IsOk());
    EXPECT_EQ(out[2], 3);
}

TEST(ViewIDBatchPool, OwnersFollowTheBatchesOnServerAndClient)
{
    ViewIDBatchPool server;
    // With 50 IDs to a batch, ID 149 is in batch 2 and ID 50 in batch 1, the second one granted.
    server.Reset(50, 100, 0, 0);
    EXPECT_EQ(server.GrantBatch(3), 0u);
    EXPECT_EQ(server.GrantBatch(4), 1u);
    EXPECT_EQ(server.OwnerOf({0, 149, 0}), -1); // batch 2 has not been granted
    EXPECT_EQ(server.GrantBatch(5), 2u);
    EXPECT_EQ(server.OwnerOf({0, 149, 0}), 5);
    EXPECT_EQ(server.OwnerOf({0, 50, 0}), 4);
    EXPECT_EQ(server.OwnerOf({4, 9999, 1}), 0);

    ViewIDBatchPool client;
    client.Reset(50, 100, 0, 7);
    // Batch 3 covers the IDs 150 to 199, so 170 belongs to this player. ID 10 is in batch 0, which
    // was never received, and falls to the server.
    client.AcceptBatch(3);
    EXPECT_EQ(client.OwnerOf({0, 170, 0}), 7);
    EXPECT_EQ(client.OwnerOf({0, 10, 0}), 0);
    EXPECT_EQ(client.OwnerOf({0, 170, 1}), 0); // scene IDs are the server's whatever their number
    ASSERT_EQ(client.GetFreeRanges().size(), 1u);
    EXPECT_EQ(client.GetFreeRanges()[0].first, 150u);
    EXPECT_EQ(client.GetFreeRanges()[0].count, 50u);

    ViewIDBatchPool unsized;
    // A batch size of zero puts every allocated ID into batch 0, so its owner gets 12345 as well.
    unsized.Reset(0, 0, 0, 1);
    unsized.GrantBatch(9);
    EXPECT_EQ(unsized.OwnerOf({0, 12345, 0}), 9);
}

TEST(NetworkViewIDText, ViewIDsDescribeThemselves)
{
    EXPECT_EQ((NetworkViewID{2, 17, 1}).Describe(), "SceneID: 17 Level Prefix: 2");
    // The level prefix 2 is left out here, as the text gives it only for scene IDs.
    EXPECT_EQ((NetworkViewID{2, 17, 0}).Describe(), "AllocatedID: 17");
}
