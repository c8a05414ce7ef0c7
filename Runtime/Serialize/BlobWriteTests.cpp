/*
 * Checks the byte layout that BlobWrite produces: scalar placement, byte swapping, offset width,
 * offset values and the sharing of identical data. Some tests transfer a whole structure and let
 * the writer open the root block from the counted size; others call Push with a size worked out by
 * hand and write the fields one by one. The expected positions follow from rounding each field up
 * to a multiple of its own size, so a change to that rule has to be made in BlobSize and BlobWrite
 * together.
 */
#include "Runtime/Serialize/BlobWrite.h"

#include <cstring>

#include <gtest/gtest.h>

#include "Runtime/Serialize/TransferFlags.h"

namespace
{
// The sizes 1, 4, 2 and 8 force padding before b and before d, and each byte within a value
// differs, so a misplaced or reversed byte shows.
struct Mixed
{
    uint8_t a = 0x11;
    uint32_t b = 0x22334455;
    uint16_t c = 0x6677;
    uint64_t d = 0x8899AABBCCDDEEFFull;
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(a, "a");
        transfer.Transfer(b, "b");
        transfer.Transfer(c, "c");
        transfer.Transfer(d, "d");
    }
};

// Copying the bytes avoids a misaligned read. The position is not checked, so callers assert the
// output's size first or read inside a block they pushed.
template <typename T> T Load(const dynamic_array<uint8_t>& bytes, size_t position)
{
    T value;
    std::memcpy(&value, bytes.data() + position, sizeof(T));
    return value;
}

TEST(BlobWrite, ScalarsSitAtMultiplesOfTheirSize)
{
    dynamic_array<uint8_t> output(kMemDefault);
    BlobWrite writer(output, 0, 0);
    Mixed mixed;
    // A new writer starts with its push flag set, so this call counts the structure and opens the
    // root block itself. The count runs 1, 8, 10, then 24, as d moves from 10 up to 16.
    writer.Transfer(mixed, "Base");
    // a at 0, b at 4, c at 8, d at 16.
    ASSERT_EQ(24u, output.size());
    EXPECT_EQ(0x11, output[0]);
    EXPECT_EQ(0x22334455u, Load<uint32_t>(output, 4));
    EXPECT_EQ(0x6677, Load<uint16_t>(output, 8));
    EXPECT_EQ(0x8899AABBCCDDEEFFull, Load<uint64_t>(output, 16));
}

TEST(BlobWrite, SwapFlagReversesEveryScalar)
{
    dynamic_array<uint8_t> output(kMemDefault);
    BlobWrite writer(output, TransferFlags::SwapEndianness, 0);
    Mixed mixed;
    writer.Transfer(mixed, "Base");
    // Swapping reverses bytes within each scalar but leaves its position alone, so b is still read
    // at 4 and d at 16.
    EXPECT_EQ(0x55443322u, Load<uint32_t>(output, 4));
    EXPECT_EQ(0xFFEEDDCCBBAA9988ull, Load<uint64_t>(output, 16));
}

TEST(BlobWrite, OffsetWidthFollowsTheTargetPlatform)
{
    struct Case
    {
        int platform;
        bool wide;
    };
    // The cases take in both ends of the platform mask: -2 is its lowest bit, 25 its highest, and
    // 26 falls just past the range test.
    const Case cases[] = {{-2, true}, {19, true}, {24, true}, {25, true}, {-1, false}, {9, false}, {26, false}};
    for (const Case& c : cases)
    {
        dynamic_array<uint8_t> output(kMemDefault);
        BlobWrite writer(output, 0, c.platform);
        EXPECT_EQ(c.wide, writer.Uses64BitOffsets()) << c.platform;
    }
}

TEST(BlobWrite, OffsetPointsFromItsSlotToTheAlignedTarget)
{
    dynamic_array<uint8_t> output(kMemDefault);
    BlobWrite writer(output, 0, 0);
    int root = 0;
    // Twelve bytes hold one 4-byte field and two 4-byte offsets. The address of root is only
    // recorded and does not determine the size.
    writer.Push(12, &root, 16);
    uint32_t first = 7;
    writer.Transfer(first, "first");
    BlobWrite::ReduceCopyData reduce;
    writer.WriteOffsetPtr(true, &reduce, 16);
    EXPECT_TRUE(writer.ShouldPushNext());
    // Slot 4, target 16 (the output's 12 bytes rounded up): offset 12.
    EXPECT_EQ(12, Load<int32_t>(output, 4));
    EXPECT_EQ(4u, reduce.slot);
    EXPECT_EQ(16u, reduce.target);
    EXPECT_EQ(12u, reduce.length);

    // A null target still takes up its slot, here at 8, and stores zero. It also clears the push
    // flag, so the next structure would be written in place.
    writer.WriteOffsetPtr(false, &reduce, 16);
    EXPECT_FALSE(writer.ShouldPushNext());
    EXPECT_EQ(0, Load<int32_t>(output, 8));
    EXPECT_EQ(BlobWrite::kNoTarget, reduce.slot);
    EXPECT_EQ(BlobWrite::kNoTarget, reduce.target);
}

TEST(BlobWrite, WideOffsetAfterA32BitFieldSitsAtTheNextMultipleOfEight)
{
    dynamic_array<uint8_t> output(kMemDefault);
    BlobWrite writer(output, 0, -2);
    ASSERT_TRUE(writer.Uses64BitOffsets());
    int root = 0;
    writer.Push(16, &root, 16);
    uint32_t count = 3;
    writer.Transfer(count, "count");
    // The null second argument leaves out the record that ReduceCopy needs. The zero read at 4
    // below is the padding between count and the offset.
    writer.WriteOffsetPtr(true, nullptr, 4);
    // Slot 8 (not 4), target 16.
    EXPECT_EQ(0u, Load<uint32_t>(output, 4));
    EXPECT_EQ(8, Load<int64_t>(output, 8));
}

// A field of type T, then an offset: the writer puts the offset where the counting pass reserved it.
template <typename T> void ExpectOffsetWhereTheCountPutIt(int platform)
{
    dynamic_array<uint8_t> output(kMemDefault);
    BlobWrite writer(output, 0, platform);
    const size_t width = writer.Uses64BitOffsets() ? 8 : 4;
    T field = T(0x5A);
    BlobSize count(0, writer.Uses64BitOffsets());
    count.Transfer(field);
    count.AddOffsetPtr();
    const size_t size = count.GetSize();
    writer.Push(size, &field, 16);
    writer.Transfer(field, "field");
    writer.WriteOffsetPtr(true, nullptr, 16);
    // The offset was counted last, so it ends the block. For a one-byte field and wide offsets the
    // count goes 1, then 16, which puts the slot at 8; the target is 16 and the stored offset 8.
    const size_t slot = size - width;
    const int64_t offset = width == 8 ? Load<int64_t>(output, slot) : Load<int32_t>(output, slot);
    EXPECT_EQ(int64_t((size + 15) / 16 * 16), int64_t(slot) + offset)
        << sizeof(T) << " byte field, platform " << platform;
    EXPECT_EQ(T(0x5A), Load<T>(output, 0));
}

TEST(BlobWrite, OffsetAfterANarrowerFieldSitsWhereTheCountingPassReservedIt)
{
    for (int platform : {0, -2})
    {
        ExpectOffsetWhereTheCountPutIt<uint8_t>(platform);
        ExpectOffsetWhereTheCountPutIt<uint16_t>(platform);
        ExpectOffsetWhereTheCountPutIt<uint32_t>(platform);
    }
}

// Writes a root of two offsets, each to the same three values, and returns the output.
dynamic_array<uint8_t> WriteTwoIdenticalArrays(bool reduceCopies)
{
    dynamic_array<uint8_t> output(kMemDefault);
    BlobWrite writer(output, 0, 0);
    writer.SetReduceCopies(reduceCopies);
    int root = 0;
    writer.Push(8, &root, 4);
    for (int array = 0; array < 2; ++array)
    {
        BlobWrite::ReduceCopyData reduce;
        writer.WriteOffsetPtr(true, &reduce, 4);
        uint32_t values[3] = {0xA1, 0xB2, 0xC3};
        // Pushed by hand because transferring a scalar never opens a block, even with the push
        // flag set.
        writer.Push(sizeof(values), values, 4);
        for (uint32_t& value : values)
            writer.Transfer(value, "data");
        writer.Pop();
        // Runs before the next offset is written, while this array is still the tail of the
        // output. In the first round nothing earlier matches, so the array at 8 stays; in the
        // second the copy at 20 matches it and is cut off.
        writer.ReduceCopy(reduce, 4);
    }
    writer.Pop();
    return output;
}

TEST(BlobWrite, ReduceCopiesWritesIdenticalDataOnce)
{
    const dynamic_array<uint8_t> reduced = WriteTwoIdenticalArrays(true);
    // Root (8 bytes) and one array (12 bytes); the second offset, at 4, points back to the first copy at 8.
    ASSERT_EQ(20u, reduced.size());
    EXPECT_EQ(8, Load<int32_t>(reduced, 0));
    EXPECT_EQ(4, Load<int32_t>(reduced, 4));

    const dynamic_array<uint8_t> full = WriteTwoIdenticalArrays(false);
    // Without sharing, the second array stays at 20, so the offset in slot 4 is 16 and the total
    // is 8 + 12 + 12.
    ASSERT_EQ(32u, full.size());
    EXPECT_EQ(16, Load<int32_t>(full, 4));
    EXPECT_EQ(0, std::memcmp(full.data() + 8, full.data() + 20, 12));
}
} // namespace
