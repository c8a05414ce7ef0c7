/*
 * Runs the binary transfer classes over in-memory byte arrays and checks both the values and the
 * stored layout. The fixture structs list their fields in one Transfer template, which the writer
 * and the readers can all run, so the order of fields and Align calls defines the format on both
 * sides. Write and Read wrap the usual order of calls: make a memory cache, attach it with
 * InitWrite or InitRead, transfer, then finish with CompleteWriting or End. Other tests spell out
 * their bytes by hand, to pin the layout independently of the writer or to feed damaged input.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Core/Containers/StlAllocator.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/StreamReader.h"
#include "Runtime/Serialize/StreamWriter.h"
#include "Runtime/Serialize/SwappedStreamReader.h"
#include "Testing/LogCapture.h"

namespace
{
// The report expected when a stored count runs past the range. The test for oversized counts looks
// it up in the captured log, so a change to the reader's wording must be made here too.
const char* const kStreamCorrupted =
    "The file 'MemoryStream' is corrupted! Remove it and launch vanto again!\n[Position out of bounds!]";

// A small record used as an array element: two 16-bit fields, four stored bytes, no padding
// between elements.
struct StreamPoint
{
    int16_t x = 0;
    int16_t y = 0;
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
    }
    bool operator==(const StreamPoint&) const = default;
};

// Covers the scalar widths, a string, arrays of scalars and of records, and typeless data in one
// object. Any change to the order here changes the stored layout, but writing and reading stay in
// step because both run this template.
struct StreamSample
{
    bool flag = false;
    int8_t s8 = 0;
    uint8_t u8 = 0;
    int16_t s16 = 0;
    uint16_t u16 = 0;
    int32_t s32 = 0;
    uint32_t u32 = 0;
    float f = 0;
    int64_t s64 = 0;
    uint64_t u64 = 0;
    double d = 0;
    EngineString name;
    dynamic_array<uint32_t> numbers{kMemDefault};
    dynamic_array<StreamPoint> points{kMemDefault};
    dynamic_array<uint8_t> image{kMemDefault};

    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(flag, "flag");
        // The flag takes one byte, so this pads to offset 4. The next four fields take 6 bytes and
        // end at 10, and the Align after them moves on to 12 for the 32-bit values.
        transfer.Align();
        transfer.Transfer(s8, "s8");
        transfer.Transfer(u8, "u8");
        transfer.Transfer(s16, "s16");
        transfer.Transfer(u16, "u16");
        transfer.Align();
        transfer.Transfer(s32, "s32");
        transfer.Transfer(u32, "u32");
        transfer.Transfer(f, "f");
        transfer.Transfer(s64, "s64");
        transfer.Transfer(u64, "u64");
        transfer.Transfer(d, "d");
        transfer.TransferString(name);
        transfer.Align();
        transfer.TransferSTLStyleArray(numbers);
        transfer.TransferSTLStyleArray(points);
        // When writing, the count comes from the array and is stored; when reading,
        // TransferTypeless replaces it with the stored one. The resize must come between the two
        // calls, because data() has to point at storage that already holds count bytes. When
        // writing, it leaves the size as it was.
        uint32_t count = static_cast<uint32_t>(image.size());
        transfer.TransferTypeless(count, "image");
        image.resize_uninitialized(count);
        transfer.TransferTypelessData(count, image.data());
    }
};

struct Flag
{
    bool value = true;
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(value, "value");
        transfer.Align();
    }
};

struct ArrayHolder
{
    // Held by reference so that a test can inspect its own array, including its memory label,
    // after the transfer.
    dynamic_array<uint16_t>& values;
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.TransferSTLStyleArray(values);
    }
};

// Picks values that a wrong width or sign would change: 60000 and 4000000000 do not fit the signed
// types of their size, and the bytes of u64 all differ, so a misplaced byte shows.
StreamSample MakeStreamSample()
{
    StreamSample s;
    s.flag = true;
    s.s8 = -5;
    s.u8 = 250;
    s.s16 = -30000;
    s.u16 = 60000;
    s.s32 = -2000000000;
    s.u32 = 4000000000u;
    s.f = 1.5f;
    s.s64 = -9000000000000000000ll;
    s.u64 = 0x0102030405060708ull;
    s.d = -2.25;
    s.name = "a name longer than one short string buffer";
    for (uint32_t i = 0; i < 100; ++i)
        s.numbers.push_back(i * 7919u);
    s.points.push_back({1, -2});
    s.points.push_back({300, 400});
    // Five bytes are deliberately not a multiple of 4, so the typeless data needs padding.
    for (int i = 0; i < 5; ++i)
        s.image.push_back(static_cast<uint8_t>(0xA0 + i));
    return s;
}

// The sizes are checked with ASSERT, which leaves this helper at once, so memcmp and the indexing
// below do not run past the shorter array.
void ExpectSame(const StreamSample& a, const StreamSample& b)
{
    EXPECT_EQ(a.flag, b.flag);
    EXPECT_EQ(a.s8, b.s8);
    EXPECT_EQ(a.u8, b.u8);
    EXPECT_EQ(a.s16, b.s16);
    EXPECT_EQ(a.u16, b.u16);
    EXPECT_EQ(a.s32, b.s32);
    EXPECT_EQ(a.u32, b.u32);
    EXPECT_EQ(a.f, b.f);
    EXPECT_EQ(a.s64, b.s64);
    EXPECT_EQ(a.u64, b.u64);
    EXPECT_EQ(a.d, b.d);
    EXPECT_EQ(a.name, b.name);
    ASSERT_EQ(a.numbers.size(), b.numbers.size());
    EXPECT_EQ(0, std::memcmp(a.numbers.data(), b.numbers.data(), a.numbers.size() * 4));
    ASSERT_EQ(a.points.size(), b.points.size());
    for (size_t i = 0; i < a.points.size(); ++i)
        EXPECT_EQ(a.points[i], b.points[i]);
    ASSERT_EQ(a.image.size(), b.image.size());
    EXPECT_EQ(0, std::memcmp(a.image.data(), b.image.data(), a.image.size()));
}

// Takes the value by non-const reference because Transfer is a non-const member shared with the
// readers. A failed ASSERT leaves only this helper, and the calling test goes on.
template <typename T> void Write(T& value, dynamic_array<uint8_t>& bytes)
{
    MemoryCacheWriter cache(bytes);
    StreamWriter writer(0);
    writer.GetCachedWriter().InitWrite(cache);
    value.Transfer(writer);
    ASSERT_TRUE(writer.GetCachedWriter().CompleteWriting());
}

// Reads from offset 0 to the end of bytes and returns the position at which the reader stopped.
// Comparing that with the stored size shows whether the padding was consumed as well as the
// values.
template <typename Reader, typename T> size_t Read(T& value, const dynamic_array<uint8_t>& bytes)
{
    MemoryCacheReader cache(bytes);
    Reader reader(0, kMemDefault);
    reader.GetCachedReader().InitRead(cache, 0, bytes.size());
    value.Transfer(reader);
    return reader.GetCachedReader().End();
}

dynamic_array<uint8_t> StreamBytes(std::initializer_list<uint8_t> list)
{
    dynamic_array<uint8_t> bytes(kMemDefault);
    bytes.assign(list.begin(), list.end());
    return bytes;
}
} // namespace

TEST(StreamTransfer, WriteThenReadRoundTripsEveryKindOfField)
{
    StreamSample written = MakeStreamSample();
    dynamic_array<uint8_t> bytes(kMemDefault);
    // The fixed fields take 48 bytes. The name adds 4 + 42 and is padded to 96, the numbers add 4
    // + 400 to reach 500, the points 4 + 8 to reach 512, and the image 4 + 5, padded to 524.
    Write(written, bytes);
    // Typeless data of 5 bytes is padded to 8.
    EXPECT_EQ(0u, bytes.size() % 4);

    StreamSample read;
    EXPECT_EQ(bytes.size(), Read<StreamReader>(read, bytes));
    ExpectSame(written, read);
}

TEST(StreamTransfer, BoolThenAlignWritesOneAndThreeZeros)
{
    Flag flag;
    dynamic_array<uint8_t> bytes(kMemDefault);
    Write(flag, bytes);
    ASSERT_EQ(4u, bytes.size());
    // Compared with memcmp over 4 bytes because the literal holds zeros, at which a string
    // comparison would stop.
    EXPECT_EQ(0, std::memcmp(bytes.data(), "\x01\0\0\0", 4));
}

// Filled from hand-written bytes by the swapped reader. It aligns after the odd-sized fields, so
// the table in the test below can be laid out in groups of four bytes.
struct BigEndianFields
{
    uint8_t u8 = 0;
    int16_t s16 = 0;
    uint32_t u32 = 0;
    float f = 0;
    uint64_t u64 = 0;
    double d = 0;
    EngineString text;
    dynamic_array<uint16_t> values{kMemDefault};
    dynamic_array<uint8_t> blob{kMemDefault};

    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(u8, "u8");
        transfer.Align();
        transfer.Transfer(s16, "s16");
        transfer.Align();
        transfer.Transfer(u32, "u32");
        transfer.Transfer(f, "f");
        transfer.Transfer(u64, "u64");
        transfer.Transfer(d, "d");
        transfer.TransferString(text);
        transfer.Align();
        transfer.TransferSTLStyleArray(values);
        transfer.Align();
        // Starts at 0 because the stream supplies the count here, and blob is sized from it before
        // its data is read.
        uint32_t count = 0;
        transfer.TransferTypeless(count, "blob");
        blob.resize_uninitialized(count);
        transfer.TransferTypelessData(count, blob.data());
    }
};

TEST(StreamTransfer, SwappedReaderReadsBigEndianData)
{
    // Adds up to 60 bytes. Multi-byte values and the counts in front of the text, the array and
    // the blob are all stored high byte first, while characters and blob bytes keep their order.
    const dynamic_array<uint8_t> bytes = StreamBytes({
        0x7F, 0,    0,    0,                                              // u8 and padding
        0xFF, 0xFE, 0,    0,                                              // s16 = -2 and padding
        0x01, 0x02, 0x03, 0x04,                                           // u32
        0x3F, 0xC0, 0x00, 0x00,                                           // f = 1.5
        0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08,                   // u64
        0xC0, 0x02, 0,    0,    0,    0,    0,    0,                      // d = -2.25
        0,    0,    0,    3,    'a',  'b',  'c',  0,                      // text and padding
        0,    0,    0,    3,    0x00, 0x01, 0x01, 0x00, 0xAB, 0xCD, 0, 0, // values and padding
        0,    0,    0,    2,    0x11, 0x22, 0,    0,                      // blob, not reversed
    });
    BigEndianFields read;
    EXPECT_EQ(bytes.size(), Read<SwappedStreamReader>(read, bytes));
    EXPECT_EQ(0x7F, read.u8);
    EXPECT_EQ(-2, read.s16);
    EXPECT_EQ(0x01020304u, read.u32);
    EXPECT_EQ(1.5f, read.f);
    EXPECT_EQ(0x0102030405060708ull, read.u64);
    EXPECT_EQ(-2.25, read.d);
    EXPECT_EQ("abc", read.text);
    ASSERT_EQ(3u, read.values.size());
    // 0x0001 and 0x0100 are each other's byte reversal, so an element left unswapped would show up
    // as the other value.
    EXPECT_EQ(0x0001, read.values[0]);
    EXPECT_EQ(0x0100, read.values[1]);
    EXPECT_EQ(0xABCD, read.values[2]);
    ASSERT_EQ(2u, read.blob.size());
    EXPECT_EQ(0x11, read.blob[0]);
    EXPECT_EQ(0x22, read.blob[1]);
}

TEST(StreamTransfer, TypelessDataOfZeroBytesReadsNothingAndDoesNotAlign)
{
    const dynamic_array<uint8_t> bytes = StreamBytes({1, 2, 3, 4, 5, 6, 7, 8});
    MemoryCacheReader cache(bytes);
    StreamReader reader(0, kMemDefault);
    reader.GetCachedReader().InitRead(cache, 0, bytes.size());
    uint8_t first = 0;
    reader.Transfer(first, "first");
    // The position is 1 here, which is off a 4-byte boundary, so an Align on the zero-count path
    // would move it to 4 and fail the check.
    reader.TransferTypelessData(0, nullptr);
    EXPECT_EQ(1u, reader.GetCachedReader().GetPosition());
    // With a null buffer the two bytes are passed over without being stored: the position goes
    // from 1 to 3 and is then aligned to 4.
    reader.TransferTypelessData(2, nullptr);
    EXPECT_EQ(4u, reader.GetCachedReader().GetPosition());
    reader.GetCachedReader().End();
}

// A stored count whose elements cannot fit in what is left of the range is corrupt data.
TEST(StreamTransfer, HostileCountsLeaveContainersEmptyWithOneReport)
{
    // In native order the count is 0x7FFFFFFF, and the swapped reader sees 0xFFFFFF7F; only ten
    // bytes follow. Each block below makes its own cache, reader and log, so one block's report
    // does not count in the next.
    const dynamic_array<uint8_t> tooLong = StreamBytes({0xFF, 0xFF, 0xFF, 0x7F, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    {
        LogCapture log;
        MemoryCacheReader cache(tooLong);
        StreamReader reader(0, kMemDefault);
        reader.GetCachedReader().InitRead(cache, 0, tooLong.size());
        dynamic_array<uint32_t> values(kMemDefault);
        // An element is put in first, so that an empty result shows the container was cleared and
        // not merely left alone.
        values.push_back(9);
        reader.TransferSTLStyleArray(values);
        EXPECT_TRUE(values.empty());
        // A small capacity shows that the claimed count was rejected before storage was reserved
        // for it.
        EXPECT_LT(values.capacity(), 16u);
        EXPECT_TRUE(reader.GetCachedReader().IsOutOfData());
        EXPECT_EQ(1u, log.CountOf(kStreamCorrupted));
        // CountOf checks that the expected message appears once, and Count that nothing else was
        // logged beside it.
        EXPECT_EQ(1u, log.Count());
        reader.GetCachedReader().End();
    }
    {
        LogCapture log;
        MemoryCacheReader cache(tooLong);
        StreamReader reader(0, kMemDefault);
        reader.GetCachedReader().InitRead(cache, 0, tooLong.size());
        EngineString text = "old";
        reader.TransferString(text);
        EXPECT_TRUE(text.empty());
        EXPECT_EQ(1u, log.Count());
        reader.GetCachedReader().End();
    }
    {
        LogCapture log;
        MemoryCacheReader cache(tooLong);
        SwappedStreamReader reader(0, kMemDefault);
        reader.GetCachedReader().InitRead(cache, 0, tooLong.size());
        // Starts at a non-zero value so that the reader has to reset it. Callers size their buffer
        // from this count, so a rejected one must come back as 0.
        uint32_t count = 1;
        reader.TransferTypeless(count, "data");
        EXPECT_EQ(0u, count);
        EXPECT_EQ(1u, log.Count());
        reader.GetCachedReader().End();
    }
    // Ten 4-byte elements need 40 bytes; the range holds ten.
    const dynamic_array<uint8_t> tenLeft = StreamBytes({10, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    {
        LogCapture log;
        MemoryCacheReader cache(tenLeft);
        StreamReader reader(0, kMemDefault);
        reader.GetCachedReader().InitRead(cache, 0, tenLeft.size());
        dynamic_array<float> values(kMemDefault);
        reader.TransferSTLStyleArray(values);
        EXPECT_TRUE(values.empty());
        EXPECT_EQ(1u, log.Count());
        reader.GetCachedReader().End();
    }
}

TEST(StreamTransfer, ArrayThatFitsTheRangeExactlyIsRead)
{
    // The count of 2 leaves exactly 4 bytes for two 16-bit elements. This is the boundary at which
    // a range check that is one too strict would reject good data.
    const dynamic_array<uint8_t> bytes = StreamBytes({2, 0, 0, 0, 1, 0, 2, 0});
    dynamic_array<uint16_t> values(kMemDefault);
    ArrayHolder holder{values};
    LogCapture log;
    MemoryCacheReader cache(bytes);
    // Uses another label than the array was made with, so that the change of label can be seen
    // below.
    StreamReader reader(0, kMemSerialization);
    reader.GetCachedReader().InitRead(cache, 0, bytes.size());
    holder.Transfer(reader);
    EXPECT_EQ(8u, reader.GetCachedReader().End());
    // An empty container takes the reader's label.
    EXPECT_EQ(kMemSerialization, values.get_label());
    ASSERT_EQ(2u, values.size());
    EXPECT_EQ(2, values[1]);
    EXPECT_EQ(0u, log.Count());
}

// The counterpart of ArrayHolder for bool elements, whose stored bytes may hold values that a bool
// must not.
struct BoolArrayHolder
{
    dynamic_array<bool>& values;
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.TransferSTLStyleArray(values);
    }
};

// A bool object may hold only 0 or 1, so the reader has to turn other stored bytes into true
// instead of copying them as they are.
TEST(StreamTransfer, DamagedBoolBytesReadAsTrue)
{
    Flag flag;
    // Flag defaults to true, so it is cleared first; otherwise the check would pass even if
    // nothing was read.
    flag.value = false;
    EXPECT_EQ(4u, Read<StreamReader>(flag, StreamBytes({7, 0, 0, 0})));
    EXPECT_TRUE(flag.value);

    dynamic_array<bool> values(kMemDefault);
    BoolArrayHolder holder{values};
    // 0x80 has its lowest bit clear, so reading just that bit would give false where true is
    // expected.
    Read<StreamReader>(holder, StreamBytes({3, 0, 0, 0, 0, 0x80, 1}));
    ASSERT_EQ(3u, values.size());
    EXPECT_FALSE(values[0]);
    EXPECT_TRUE(values[1]);
    EXPECT_TRUE(values[2]);
}

namespace
{
// An enum with a 16-bit underlying type, stored like a uint16_t. The two bytes of each value
// differ, so a reader that does not swap enums would be caught.
enum class Shade : uint16_t
{
    Dark = 1,
    Light = 0xBEEF,
};

// One array of every scalar width behind a single byte, so that every array starts off a 4-byte boundary
// and the longer ones cross several 256-byte blocks.
struct EveryScalarArray
{
    uint8_t lead = 0x5A;
    // The flags need contiguous storage for ForEachArray, which std::vector<bool> does not offer.
    // Two other arrays are std::vector on purpose, so both container types pass through the
    // transfer code.
    dynamic_array<bool> flags{kMemDefault};
    dynamic_array<int8_t> s8{kMemDefault};
    dynamic_array<uint8_t> u8{kMemDefault};
    dynamic_array<int16_t> s16{kMemDefault};
    std::vector<Shade> shades;
    dynamic_array<uint16_t> u16{kMemDefault};
    dynamic_array<int32_t> s32{kMemDefault};
    std::vector<uint32_t> u32;
    dynamic_array<float> f{kMemDefault};
    dynamic_array<int64_t> s64{kMemDefault};
    dynamic_array<uint64_t> u64{kMemDefault};
    dynamic_array<double> d{kMemDefault};

    // There is no Align here, so counts and elements follow each other directly: the first count
    // lies at offset 1 and the one for u8 at 313.
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(lead, "lead");
        transfer.TransferSTLStyleArray(flags);
        transfer.TransferSTLStyleArray(s8);
        transfer.TransferSTLStyleArray(u8);
        transfer.TransferSTLStyleArray(s16);
        transfer.TransferSTLStyleArray(shades);
        transfer.TransferSTLStyleArray(u16);
        transfer.TransferSTLStyleArray(s32);
        transfer.TransferSTLStyleArray(u32);
        transfer.TransferSTLStyleArray(f);
        transfer.TransferSTLStyleArray(s64);
        transfer.TransferSTLStyleArray(u64);
        transfer.TransferSTLStyleArray(d);
    }

    // Every array in declaration order, as (element bytes, data, count).
    template <typename Visit> void ForEachArray(Visit visit) const
    {
        visit(sizeof(bool), flags.data(), flags.size());
        visit(1, s8.data(), s8.size());
        visit(1, u8.data(), u8.size());
        visit(2, s16.data(), s16.size());
        visit(2, shades.data(), shades.size());
        visit(2, u16.data(), u16.size());
        visit(4, s32.data(), s32.size());
        visit(4, u32.data(), u32.size());
        visit(4, f.data(), f.size());
        visit(8, s64.data(), s64.size());
        visit(8, u64.data(), u64.size());
        visit(8, d.data(), d.size());
    }
};

EveryScalarArray MakeEveryScalarArray()
{
    EveryScalarArray a;
    for (int i = 0; i < 3; ++i)
        a.flags.push_back(i != 1);
    // The cast wraps to 8 bits, so both signs occur: i = 4 gives 148, which becomes -108.
    for (int i = 0; i < 301; ++i)
        a.s8.push_back(static_cast<int8_t>(i * 37));
    a.u8.push_back(0xFE);
    // The last value is 199 * -163 = -32437, still within the range of int16_t.
    for (int i = 0; i < 200; ++i)
        a.s16.push_back(static_cast<int16_t>(i * -163));
    a.shades = {Shade::Dark, Shade::Light, Shade::Light};
    for (int i = 0; i < 129; ++i)
        a.u16.push_back(static_cast<uint16_t>(0x8000 + i * 3));
    for (int i = 0; i < 64; ++i)
        a.s32.push_back(-1000003 * i);
    for (uint32_t i = 0; i < 150; ++i)
        a.u32.push_back(0xA0B0C0D0u + i);
    // The first element is negative zero, which compares equal to zero but has other bits.
    // ExpectSameArrays compares memory, so a lost sign would be noticed.
    for (int i = 0; i < 70; ++i)
        a.f.push_back(static_cast<float>(i) * -0.375f);
    for (int64_t i = 0; i < 33; ++i)
        a.s64.push_back(i * -0x123456789ll);
    for (uint64_t i = 0; i < 96; ++i)
        a.u64.push_back(0x0102030405060708ull * (i + 1));
    for (int i = 0; i < 40; ++i)
        a.d.push_back(static_cast<double>(i) / 7.0);
    return a;
}

// The stored form written out by hand: the lead byte, then per array a 32-bit count and the element bytes,
// each value in native order or reversed.
dynamic_array<uint8_t> ExpectedBytes(const EveryScalarArray& a, bool reversed)
{
    dynamic_array<uint8_t> bytes(kMemDefault);
    bytes.push_back(a.lead);
    // Byte b of an element comes from index b, or from width - 1 - b when reversed. On a
    // little-endian machine 0xBEEF lies as EF BE and is appended as BE EF. Counts are reversed in
    // the same way, and one-byte elements come out unchanged.
    auto append = [&](size_t width, const void* data, size_t count)
    {
        const uint8_t* source = static_cast<const uint8_t*>(data);
        const uint32_t count32 = static_cast<uint32_t>(count);
        const uint8_t* countBytes = reinterpret_cast<const uint8_t*>(&count32);
        for (size_t b = 0; b < 4; ++b)
            bytes.push_back(countBytes[reversed ? 3 - b : b]);
        for (size_t i = 0; i < count; ++i)
            for (size_t b = 0; b < width; ++b)
                bytes.push_back(source[i * width + (reversed ? width - 1 - b : b)]);
    };
    a.ForEachArray(append);
    return bytes;
}

void ExpectSameArrays(const EveryScalarArray& expected, const EveryScalarArray& actual)
{
    EXPECT_EQ(expected.lead, actual.lead);
    // Keeps the address and byte length of the expected arrays in visiting order. The pointers
    // lead into expected, which is not changed while they are in use.
    std::vector<std::pair<const void*, size_t>> wanted;
    expected.ForEachArray([&](size_t width, const void* data, size_t count)
                          { wanted.emplace_back(data, width * count); });
    size_t index = 0;
    actual.ForEachArray(
        [&](size_t width, const void* data, size_t count)
        {
            // The assertion leaves the lambda when the lengths differ, so memcmp does not run past
            // the shorter array.
            ASSERT_EQ(wanted[index].second, width * count) << "array " << index;
            EXPECT_EQ(0, std::memcmp(wanted[index].first, data, width * count)) << "array " << index;
            ++index;
        });
}
} // namespace

TEST(StreamTransfer, ScalarArraysOfEveryWidthAreStoredElementForElementInBothByteOrders)
{
    EveryScalarArray written = MakeEveryScalarArray();
    dynamic_array<uint8_t> bytes(kMemDefault);
    Write(written, bytes);
    const dynamic_array<uint8_t> native = ExpectedBytes(written, false);
    ASSERT_EQ(native.size(), bytes.size());
    EXPECT_EQ(0, std::memcmp(native.data(), bytes.data(), bytes.size()));

    EveryScalarArray read;
    // The default of lead is the stored value itself, so it is cleared to make sure that the read
    // supplies it.
    read.lead = 0;
    EXPECT_EQ(bytes.size(), Read<StreamReader>(read, bytes));
    ExpectSameArrays(written, read);

    // The same values stored in the opposite byte order read back through the swapped reader.
    const dynamic_array<uint8_t> reversed = ExpectedBytes(written, true);
    EveryScalarArray swapped;
    swapped.lead = 0;
    EXPECT_EQ(reversed.size(), Read<SwappedStreamReader>(swapped, reversed));
    ExpectSameArrays(written, swapped);
}

namespace
{
// An element that owns a string and an array, so it cannot be stored as one block of memory and
// goes through its own Transfer.
struct Part
{
    EngineString name;
    dynamic_array<int16_t> values{kMemDefault};
    int32_t scratch = 0; // not stored: a read element starts from the default

    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.TransferString(name);
        transfer.Align();
        transfer.TransferSTLStyleArray(values);
        transfer.Align();
    }
};

struct Assembly
{
    std::vector<Part, stl_allocator<Part>> parts;
    EngineString title;

    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.TransferSTLStyleArray(parts);
        transfer.TransferString(title);
        transfer.Align();
    }
};

// Builds an object whose content depends on the prefix and the base value, so held and stored data
// can be told apart. The part count may be 0.
Assembly MakeAssembly(size_t partCount, const char* prefix, int16_t valueBase)
{
    Assembly a;
    for (size_t i = 0; i < partCount; ++i)
    {
        Part part;
        part.name = (std::string(prefix) + " part number " + std::to_string(i)).c_str();
        // The array lengths run 0, 5, 10, 4, 9, 3, 8 for the first seven parts, so an element may
        // be empty, longer or shorter than its neighbour. With a base of -7 the unsigned sum
        // wraps, and the cast brings back -7, -6 and so on.
        for (size_t v = 0; v < (i * 5) % 11; ++v)
            part.values.push_back(static_cast<int16_t>(valueBase + v));
        // Differs from the default of 0, so an element reused without being reset would still show
        // 42 after the read.
        part.scratch = 42;
        a.parts.push_back(part);
    }
    a.title = (std::string(prefix) + " title").c_str();
    return a;
}
} // namespace

// Reading into an object that already holds data reuses its storage; the result must be what a read into a
// fresh object gives, whether the arrays shrink or grow.
TEST(StreamTransfer, ReadingAgainIntoAFilledObjectGivesWhatAFreshReadGives)
{
    // The pairs cover reading nothing over something, growing, shrinking and equal counts. The
    // held names are longer than the stored ones, so leftover characters would show.
    for (size_t storedParts : {size_t(0), size_t(3), size_t(7)})
    {
        Assembly source = MakeAssembly(storedParts, "stored", 100);
        dynamic_array<uint8_t> bytes(kMemDefault);
        Write(source, bytes);
        for (size_t heldParts : {size_t(0), size_t(2), size_t(3), size_t(12)})
        {
            Assembly read = MakeAssembly(heldParts, "previously held, and longer than that", -7);
            EXPECT_EQ(bytes.size(), Read<StreamReader>(read, bytes));
            ASSERT_EQ(source.parts.size(), read.parts.size()) << storedParts << " over " << heldParts;
            for (size_t i = 0; i < source.parts.size(); ++i)
            {
                EXPECT_EQ(source.parts[i].name, read.parts[i].name);
                // The four-iterator form of std::equal also compares the lengths, so no separate
                // size check is needed.
                EXPECT_TRUE(std::equal(source.parts[i].values.begin(), source.parts[i].values.end(),
                                       read.parts[i].values.begin(), read.parts[i].values.end()));
                EXPECT_EQ(0, read.parts[i].scratch);
            }
            EXPECT_EQ(source.title, read.title);
        }
    }
}
