#include <gtest/gtest.h>
#include <lzma.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/Files/Archive/Compression.h"
#include "Runtime/Files/Archive/Lz4Compression.h"
#include "Testing/LogCapture.h"

namespace
{
std::vector<uint8_t> CompressibleInput(size_t size, uint32_t seed)
{
    std::mt19937 random(seed);
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>(random() % 7 + (i / 100) % 3);
    return bytes;
}

// Raw LZMA with the 5 property bytes in front, as archives store it.
std::vector<uint8_t> LzmaEncode(const std::vector<uint8_t>& input, uint32_t dictionary = 1u << 16)
{
    lzma_options_lzma options;
    lzma_lzma_preset(&options, 6);
    options.dict_size = dictionary;
    lzma_filter filters[2] = {{LZMA_FILTER_LZMA1, &options}, {LZMA_VLI_UNKNOWN, nullptr}};
    std::vector<uint8_t> out(input.size() + input.size() / 2 + 1024);
    uint32_t propertiesSize = 0;
    lzma_properties_size(&propertiesSize, &filters[0]);
    lzma_properties_encode(&filters[0], out.data());
    lzma_stream stream = LZMA_STREAM_INIT;
    EXPECT_EQ(lzma_raw_encoder(&stream, filters), LZMA_OK);
    stream.next_in = input.data();
    stream.avail_in = input.size();
    stream.next_out = out.data() + 5;
    stream.avail_out = out.size() - 5;
    while (lzma_code(&stream, LZMA_FINISH) == LZMA_OK)
    {
    }
    out.resize(5 + stream.total_out);
    lzma_end(&stream);
    return out;
}
} // namespace

TEST(Compression, FactoriesServeTheReadableTypesAndReportTheOthers)
{
    struct Case
    {
        uint32_t type;
        bool compressor;
        bool decompressor;
        const char* compressMessage;
        const char* decompressMessage;
    };
    const Case cases[] = {
        {0, false, false, nullptr, nullptr},
        {1, false, true, "Compressing this format (1) is not supported on this platform.", nullptr},
        {2, true, true, nullptr, nullptr},
        {3, false, true, "Compressing this format (3) is not supported on this platform.", nullptr},
        {4, false, false, "Compressing this format (4) is not supported on this platform.",
         "Decompressing this format (4) is not supported on this platform."},
    };
    for (const Case& c : cases)
    {
        LogCapture log;
        ICompressor* compressor = MakeCompressor(c.type, kMemFile);
        IDecompressor* decompressor = MakeDecompressor(c.type, kMemFile);
        EXPECT_EQ(compressor != nullptr, c.compressor) << c.type;
        EXPECT_EQ(decompressor != nullptr, c.decompressor) << c.type;
        size_t expected = (c.compressMessage ? 1 : 0) + (c.decompressMessage ? 1 : 0);
        EXPECT_EQ(log.Count(), expected) << c.type;
        if (c.compressMessage)
        {
            EXPECT_TRUE(log.Contains(c.compressMessage));
        }
        if (c.decompressMessage)
        {
            EXPECT_TRUE(log.Contains(c.decompressMessage));
        }
        if (decompressor != nullptr)
        {
            EXPECT_EQ(decompressor->GetType(), c.type == 1 ? kStoreLzma : kStoreLz4);
        }
        DeleteCompressor(compressor, kMemFile);
        DeleteDecompressor(decompressor, kMemFile);
    }
}

TEST(Compression, Lz4BoundAndRoundTrip)
{
    Lz4Compressor compressor;
    Lz4Decompressor decompressor;
    EXPECT_EQ(compressor.MaxOutputSize(2113929216), 2122219150u);
    EXPECT_EQ(compressor.MaxOutputSize(2113929217), 0u);

    std::vector<uint8_t> input = CompressibleInput(200000, 1);
    std::vector<uint8_t> packed(compressor.MaxOutputSize(input.size()));
    uint64_t packedSize = packed.size();
    ASSERT_TRUE(compressor.CompressBlock(input.data(), input.size(), packed.data(), packedSize, 1));
    EXPECT_LT(packedSize, input.size());

    std::vector<uint8_t> output(input.size());
    uint64_t srcSize = packedSize;
    uint64_t dstSize = output.size();
    ASSERT_TRUE(decompressor.DecompressBlock(packed.data(), srcSize, output.data(), dstSize));
    EXPECT_EQ(dstSize, input.size());
    EXPECT_EQ(srcSize, packedSize);
    EXPECT_EQ(output, input);

    // A capacity one short of the block is refused rather than overrun.
    dstSize = output.size() - 1;
    EXPECT_FALSE(decompressor.DecompressBlock(packed.data(), srcSize, output.data(), dstSize));

    // A block that decodes to nothing is a failure.
    const uint8_t empty[] = {0x00};
    srcSize = 1;
    dstSize = output.size();
    EXPECT_FALSE(decompressor.DecompressBlock(empty, srcSize, output.data(), dstSize));
}

// The stored bytes cut into pieces of the given lengths in turn (the last length repeats), each piece
// copied into memory of its own so that reading past one is caught by the sanitizers.
struct PieceLayout
{
    const char* name;
    std::vector<size_t> lengths;
};

class Pieces
{
public:
    Pieces(const std::vector<uint8_t>& bytes, const std::vector<size_t>& lengths)
    {
        for (size_t i = 0, start = 0; start < bytes.size(); ++i)
        {
            const size_t length = std::min(lengths[std::min(i, lengths.size() - 1)], bytes.size() - start);
            m_Stores.emplace_back(bytes.begin() + static_cast<ptrdiff_t>(start),
                                  bytes.begin() + static_cast<ptrdiff_t>(start + length));
            start += length;
        }
        for (const std::vector<uint8_t>& store : m_Stores)
            m_Spans.push_back({store.data(), store.size()});
    }
    int64_t Decode(std::vector<uint8_t>& output) const
    {
        return DecodeLz4BlockFromPieces(m_Spans.data(), m_Spans.size(), output.data(), output.size());
    }

private:
    std::vector<std::vector<uint8_t>> m_Stores;
    std::vector<ByteSpan> m_Spans;
};

// The library's safe decoding of the block in one piece: the bytes produced, or -1.
int64_t LibraryDecode(const std::vector<uint8_t>& packed, std::vector<uint8_t>& output)
{
    Lz4Decompressor decompressor;
    uint64_t srcSize = packed.size();
    uint64_t dstSize = output.size();
    if (!decompressor.DecompressBlock(packed.data(), srcSize, output.data(), dstSize))
        return -1;
    return static_cast<int64_t>(dstSize);
}

std::vector<uint8_t> Lz4Encode(const std::vector<uint8_t>& input)
{
    Lz4Compressor compressor;
    std::vector<uint8_t> packed(compressor.MaxOutputSize(input.size()));
    uint64_t packedSize = packed.size();
    EXPECT_TRUE(compressor.CompressBlock(input.data(), input.size(), packed.data(), packedSize, 1));
    packed.resize(packedSize);
    return packed;
}

TEST(Compression, Lz4BlocksFromPiecesDecodeAsTheLibraryDecodesThemWhole)
{
    std::mt19937 random(5);
    std::vector<uint8_t> noise(70000);
    for (uint8_t& byte : noise)
        byte = static_cast<uint8_t>(random());
    std::vector<uint8_t> period12(100000);
    for (size_t i = 0; i < period12.size(); ++i)
        period12[i] = static_cast<uint8_t>("abcdefghijkl"[i % 12]);
    const std::vector<std::pair<const char*, std::vector<uint8_t>>> inputs = {
        {"compressible", CompressibleInput(200000, 3)},
        {"incompressible", noise},
        {"one byte repeated", std::vector<uint8_t>(150000, 0x5A)},
        {"a period of 12 bytes", period12},
        {"a few bytes", {1, 2, 3}},
    };
    const std::vector<PieceLayout> layouts = {
        {"one piece", {SIZE_MAX}},      {"memory file blocks", {8192}},           {"single bytes", {1}},
        {"odd lengths", {7, 1, 13, 3}}, {"empty pieces between", {0, 5, 0, 300}},
    };
    for (const auto& [inputName, input] : inputs)
    {
        const std::vector<uint8_t> packed = Lz4Encode(input);
        std::vector<uint8_t> expected(input.size());
        ASSERT_EQ(LibraryDecode(packed, expected), static_cast<int64_t>(input.size())) << inputName;
        for (const PieceLayout& layout : layouts)
        {
            SCOPED_TRACE(std::string(inputName) + ", " + layout.name);
            std::vector<uint8_t> output(input.size());
            EXPECT_EQ(Pieces(packed, layout.lengths).Decode(output), static_cast<int64_t>(input.size()));
            EXPECT_EQ(output, input);
            // One byte less room is refused, never overrun.
            std::vector<uint8_t> tooSmall(input.size() - 1);
            EXPECT_EQ(Pieces(packed, layout.lengths).Decode(tooSmall), -1);
        }
    }
    std::vector<uint8_t> output(16);
    EXPECT_EQ(Pieces({}, {8192}).Decode(output), -1) << "no input";
}

// Cut short, or with a byte changed, a block from pieces gives the whole output only where the library
// gives it too, with the same bytes; everything else it refuses or leaves short, as a damaged block.
TEST(Compression, DamagedLz4BlocksFromPiecesFailWhereTheLibraryFails)
{
    const std::vector<uint8_t> input = CompressibleInput(6000, 9);
    const std::vector<uint8_t> packed = Lz4Encode(input);
    auto expectAgreement = [&input](const std::vector<uint8_t>& damaged, const char* what, size_t where)
    {
        std::vector<uint8_t> ours(input.size());
        std::vector<uint8_t> library(input.size());
        const int64_t produced = Pieces(damaged, {97, 5}).Decode(ours);
        const int64_t expected = LibraryDecode(damaged, library);
        if (produced == static_cast<int64_t>(input.size()))
        {
            EXPECT_EQ(expected, produced) << what << " at " << where;
            EXPECT_EQ(ours, library) << what << " at " << where;
        }
    };
    // Every third length, and every one near the end, where the last literals lie.
    for (size_t cut = 0; cut < packed.size(); cut += cut + 40 < packed.size() ? 3 : 1)
    {
        const std::vector<uint8_t> truncated(packed.begin(), packed.begin() + static_cast<ptrdiff_t>(cut));
        std::vector<uint8_t> output(input.size());
        EXPECT_NE(Pieces(truncated, {97, 5}).Decode(output), static_cast<int64_t>(input.size())) << cut;
        expectAgreement(truncated, "cut", cut);
    }
    std::mt19937 random(17);
    for (int trial = 0; trial < 600; ++trial)
    {
        std::vector<uint8_t> damaged = packed;
        const size_t where = random() % damaged.size();
        damaged[where] ^= static_cast<uint8_t>(1u << (random() % 8));
        expectAgreement(damaged, "flip", where);
    }
}

// Blocks written by hand at the format's edges, decoded from one piece, from single bytes and from two
// pieces cut at every position: each gives the same result every way, and where the library's safe
// decoding checks the same rule, the library's result.
TEST(Compression, HandWrittenLz4BlocksFromPiecesStayInsideTheirBuffers)
{
    struct Case
    {
        const char* name;
        std::vector<uint8_t> block;
        size_t capacity;
        int64_t expected;
        bool libraryChecks = true;
    };
    const std::vector<Case> cases = {
        {"literals only", {0x30, 'a', 'b', 'c'}, 3, 3},
        {"literals past the output's end", {0x30, 'a', 'b', 'c'}, 2, -1},
        {"a match from the output's start",
         {0x50, 'a', 'b', 'c', 'd', 'e', 5, 0, 0x80, 's', 't', 'u', 'v', 'w', 'x', 'y', 'z'},
         17,
         17},
        {"a match from before the output's start",
         {0x50, 'a', 'b', 'c', 'd', 'e', 6, 0, 0x80, 's', 't', 'u', 'v', 'w', 'x', 'y', 'z'},
         17,
         -1},
        // The library copies a match at offset 0 from the output itself; there is no such match.
        {"a match at offset 0",
         {0x50, 'a', 'b', 'c', 'd', 'e', 0, 0, 0x80, 's', 't', 'u', 'v', 'w', 'x', 'y', 'z'},
         17,
         -1,
         false},
        {"a match of one byte repeated", {0x1F, 'a', 1, 0, 100, 0x50, 'b', 'c', 'd', 'e', 'f'}, 125, 125},
        {"a match running past the output's end",
         {0x4F, 'a', 'b', 'c', 'd', 4, 0, 0, 0x80, 's', 't', 'u', 'v', 'w', 'x', 'y', 'z'},
         16,
         -1},
        {"a match into the last five bytes", {0x44, 'a', 'b', 'c', 'd', 4, 0, 0x40, 'w', 'x', 'y', 'z'}, 16, -1},
        {"literals ending too near the input's end", {0x40, 'a', 'b', 'c', 'd', 4, 0}, 16, -1},
        {"a literal length running past the input", {0xF0, 255, 255}, 600, -1},
        // Safe decoding wants four more input bytes after a match's length bytes; the two literals
        // that follow would fit in the output.
        {"a match's length bytes too near the input's end", {0x1F, 'a', 1, 0, 255, 255, 0, 0x20, 'x', 'y'}, 600, -1},
        {"a match's length bytes with four bytes after", {0x1F, 'a', 1, 0, 255, 255, 0, 0x30, 'x', 'y', 'z'}, 600, 533},
        {"input cut inside an offset", {0x14, 'a', 1}, 16, -1},
        {"an empty block", {0x00}, 0, -1},
        {"an empty block with room", {0x00}, 16, -1},
        {"a lone match token", {0x05}, 16, -1},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        std::vector<std::vector<size_t>> layouts = {{SIZE_MAX}, {1}};
        for (size_t cut = 0; cut <= test.block.size(); ++cut)
            layouts.push_back({cut, SIZE_MAX});
        for (const std::vector<size_t>& layout : layouts)
        {
            // Exactly the capacity, so that a write past it is caught by the sanitizers.
            std::vector<uint8_t> output(test.capacity);
            EXPECT_EQ(Pieces(test.block, layout).Decode(output), test.expected) << "first piece " << layout[0];
        }
        if (test.libraryChecks)
        {
            std::vector<uint8_t> output(test.capacity);
            EXPECT_EQ(LibraryDecode(test.block, output), test.expected);
        }
    }
}

// Writes a block sequence by sequence, and beside it the bytes the block decodes to.
class Lz4BlockWriter
{
public:
    explicit Lz4BlockWriter(uint32_t seed) : m_Random(seed) {}

    // `literalCount` fresh bytes, then a match of `matchLength` bytes at `offset`; only the last sequence
    // has no match (0).
    void Sequence(size_t literalCount, size_t offset = 0, size_t matchLength = 0)
    {
        const size_t literalCode = std::min<size_t>(literalCount, 15);
        const size_t matchCode = matchLength == 0 ? 0 : std::min<size_t>(matchLength - 4, 15);
        block.push_back(static_cast<uint8_t>(literalCode << 4 | matchCode));
        if (literalCode == 15)
            Length(literalCount - 15);
        for (size_t i = 0; i < literalCount; ++i)
        {
            const uint8_t byte = static_cast<uint8_t>(m_Random());
            block.push_back(byte);
            output.push_back(byte);
        }
        if (matchLength == 0)
            return;
        matches.push_back({block.size(), output.size()});
        block.push_back(static_cast<uint8_t>(offset));
        block.push_back(static_cast<uint8_t>(offset >> 8));
        if (matchCode == 15)
            Length(matchLength - 19);
        for (size_t i = 0; i < matchLength; ++i)
            output.push_back(output[output.size() - offset]);
    }

    std::vector<uint8_t> block;
    std::vector<uint8_t> output;
    // For each match, where its offset lies in the block and how many bytes come before the match.
    std::vector<std::pair<size_t, size_t>> matches;

private:
    void Length(size_t rest)
    {
        for (; rest >= 255; rest -= 255)
            block.push_back(255);
        block.push_back(static_cast<uint8_t>(rest));
    }

    std::mt19937 m_Random;
};

// Decodes the block from each layout into exactly the output's size and one byte less, and checks it
// against the bytes it was written from and against the library.
void ExpectDecodedEveryWay(const Lz4BlockWriter& writer, const std::vector<std::vector<size_t>>& layouts)
{
    std::vector<uint8_t> library(writer.output.size());
    ASSERT_EQ(LibraryDecode(writer.block, library), static_cast<int64_t>(writer.output.size()));
    ASSERT_EQ(library, writer.output);
    for (const std::vector<size_t>& layout : layouts)
    {
        SCOPED_TRACE("first piece " + std::to_string(layout[0]));
        // Exactly the capacity, so that a write past it is caught by the sanitizers.
        std::vector<uint8_t> output(writer.output.size());
        ASSERT_EQ(Pieces(writer.block, layout).Decode(output), static_cast<int64_t>(output.size()));
        ASSERT_EQ(output, writer.output);
        std::vector<uint8_t> tooSmall(writer.output.size() - 1);
        ASSERT_EQ(Pieces(writer.block, layout).Decode(tooSmall), -1);
    }
}

// Matches that overlap their own output, at every offset under 18 and a few above, of every short length
// and the lengths where the length bytes change, each ending either as late as a match may (the last five
// bytes of the output are literals, and a match starts twelve or more before the end) or followed by more
// sequences.
TEST(Compression, Lz4OverlappingMatchesFromPiecesCopyAsTheLibraryCopiesThem)
{
    std::vector<size_t> lengths;
    for (size_t length = 4; length <= 40; ++length)
        lengths.push_back(length);
    for (size_t length : {47, 64, 65, 100, 272, 273, 274, 275, 528, 529, 1000})
        lengths.push_back(length);
    const std::vector<std::vector<size_t>> layouts = {{SIZE_MAX}, {1}, {7, 1, 13, 3}, {33}, {40, 32}};
    for (size_t offset : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 31, 32, 33, 300})
    {
        for (size_t length : lengths)
        {
            for (bool last : {true, false})
            {
                SCOPED_TRACE("offset " + std::to_string(offset) + ", length " + std::to_string(length) +
                             (last ? ", last match" : ", more after"));
                Lz4BlockWriter writer(static_cast<uint32_t>(offset * 1000 + length));
                writer.Sequence(std::max<size_t>(offset, 20), offset, length);
                if (!last)
                {
                    writer.Sequence(0, offset, 9);
                    writer.Sequence(7, 11, 30);
                }
                // A match starts at least twelve bytes before the output's end.
                writer.Sequence(last ? std::max<size_t>(5, 12 - std::min<size_t>(length, 12)) : 70);
                ExpectDecodedEveryWay(writer, layouts);
            }
        }
    }
}

// Long literal runs and long matches, near and at the lengths where their length bytes change, with the
// block cut into pieces at every position: each run or match is met crossing a piece's end somewhere.
TEST(Compression, Lz4LongRunsAcrossPieceEndsAtEveryPositionDecodeAsTheLibraryDecodesThem)
{
    Lz4BlockWriter writer(23);
    writer.Sequence(300, 20, 300);
    writer.Sequence(0, 9, 100);
    writer.Sequence(14, 3, 77);
    writer.Sequence(15, 16, 19);
    writer.Sequence(16, 8, 18);
    writer.Sequence(269, 300, 273);
    writer.Sequence(270, 700, 274);
    writer.Sequence(3, 1, 600);
    writer.Sequence(524, 2000, 529);
    writer.Sequence(64);
    std::vector<std::vector<size_t>> layouts;
    for (size_t cut = 0; cut <= writer.block.size(); ++cut)
    {
        layouts.push_back({cut, SIZE_MAX});
        layouts.push_back({cut, 32, SIZE_MAX});
    }
    ExpectDecodedEveryWay(writer, layouts);
}

// Damaged blocks met at a piece's end, where sequences are decoded from the ends of two pieces side by
// side: short sequences, literal runs and matches on either side of the fast loop's reach, offsets under 8
// and 16, with the next piece long, short or behind empty ones. Cut short, with an offset made 0 or past
// the output's start, or with bits flipped, whatever the pieces give is what the library gives the whole
// block, with the same bytes; they never give a result where it refuses the block.
TEST(Compression, DamagedLz4BlocksAcrossPieceEndsDecodeAsTheLibraryOrNotAtAll)
{
    std::mt19937 random(53);
    Lz4BlockWriter writer(59);
    writer.Sequence(240, 20, 6);
    for (int round = 0; round < 3; ++round)
    {
        for (int i = 0; i < 12; ++i)
            writer.Sequence(random() % 15, random() % 200 + 16, random() % 15 + 4);
        writer.Sequence(3, 5, 11);
        writer.Sequence(7, 12, 18);
        writer.Sequence(20, 40, 40);
        writer.Sequence(200, 9, 200);
        writer.Sequence(269, 30, 273);
        writer.Sequence(270, 300, 274);
        writer.Sequence(14, 1, 5);
        writer.Sequence(2, 7, 19);
    }
    writer.Sequence(5);
    const size_t size = writer.output.size();
    auto expectLibraryResult = [](const std::vector<uint8_t>& block, const std::vector<size_t>& layout, size_t capacity)
    {
        std::vector<uint8_t> ours(capacity);
        const int64_t produced = Pieces(block, layout).Decode(ours);
        if (produced < 0)
            return;
        std::vector<uint8_t> library(capacity);
        ASSERT_EQ(LibraryDecode(block, library), produced) << "first pieces " << layout[0] << ", " << layout[1];
        ASSERT_TRUE(std::equal(ours.begin(), ours.begin() + produced, library.begin()));
    };
    // The piece after the cut: the rest, behind empty pieces, or short before the rest.
    auto layoutsAt = [&random](size_t cut)
    {
        return std::vector<std::vector<size_t>>{
            {cut, SIZE_MAX}, {cut, 0, 0, SIZE_MAX}, {cut, random() % 31 + 1, SIZE_MAX}, {cut, 32, 0, SIZE_MAX}};
    };
    std::vector<std::vector<size_t>> layouts;
    for (size_t cut = 0; cut <= writer.block.size(); ++cut)
    {
        for (std::vector<size_t>& layout : layoutsAt(cut))
            layouts.push_back(std::move(layout));
    }
    ExpectDecodedEveryWay(writer, layouts);
    for (size_t length = 0; length < writer.block.size(); ++length)
    {
        SCOPED_TRACE("cut to " + std::to_string(length));
        const std::vector<uint8_t> cut(writer.block.begin(), writer.block.begin() + static_cast<ptrdiff_t>(length));
        const size_t end = length - std::min<size_t>(length, random() % 40);
        for (const std::vector<size_t>& layout : layoutsAt(end))
            expectLibraryResult(cut, layout, size);
    }
    for (const auto& [at, before] : writer.matches)
    {
        for (const size_t offset : {size_t(0), before + 1, size_t(65535)})
        {
            SCOPED_TRACE("offset " + std::to_string(offset) + " at " + std::to_string(at));
            std::vector<uint8_t> damaged = writer.block;
            damaged[at] = static_cast<uint8_t>(offset);
            damaged[at + 1] = static_cast<uint8_t>(offset >> 8);
            for (size_t end = at - std::min<size_t>(at, 48); end <= at + 2; ++end)
            {
                for (const std::vector<size_t>& layout : layoutsAt(end))
                    expectLibraryResult(damaged, layout, size);
            }
        }
    }
    for (int trial = 0; trial < 1500; ++trial)
    {
        std::vector<uint8_t> damaged = writer.block;
        const size_t where = random() % damaged.size();
        damaged[where] ^= static_cast<uint8_t>(1u << (random() % 8));
        SCOPED_TRACE("bit flipped at " + std::to_string(where));
        const size_t end = where - std::min<size_t>(where, random() % 48);
        // Now and then with more room than the block fills.
        const size_t room = random() % 3 == 0 ? random() % 40 : 0;
        for (const std::vector<size_t>& layout : layoutsAt(end))
            expectLibraryResult(damaged, layout, size + room);
    }
}

// Blocks of random sequences, from random pieces: every one decodes to the bytes it was written from.
TEST(Compression, RandomLz4SequencesFromRandomPiecesDecodeAsTheLibraryDecodesThem)
{
    std::mt19937 random(41);
    for (int trial = 0; trial < 200; ++trial)
    {
        SCOPED_TRACE("trial " + std::to_string(trial));
        Lz4BlockWriter writer(static_cast<uint32_t>(trial));
        const size_t sequences = random() % 300 + 1;
        for (size_t i = 0; i < sequences; ++i)
        {
            // Mostly short literals and matches, as compressed data holds them; now and then long ones
            // and short offsets. The first match has a byte to copy.
            const size_t literals = (random() % 8 == 0 ? random() % 600 : random() % 15) + (i == 0 ? 1 : 0);
            const size_t reach = writer.output.size() + literals;
            const size_t offset = random() % 4 == 0 ? random() % std::min<size_t>(reach, 18) + 1
                                                    : random() % std::min<size_t>(reach, 65535) + 1;
            const size_t length = random() % 8 == 0 ? random() % 600 + 4 : random() % 16 + 4;
            writer.Sequence(literals, offset, length);
        }
        writer.Sequence(random() % 80 + 8);
        std::vector<size_t> lengths;
        for (int i = 0; i < 8; ++i)
            lengths.push_back(random() % 4 == 0 ? random() % 40 + 1 : random() % 3000 + 1);
        ExpectDecodedEveryWay(writer, {lengths, {8192}});
    }
}

TEST(Compression, LzmaWholeBlockAndPieces)
{
    IDecompressor* lzma = MakeDecompressor(kStoreLzma, kMemFile);
    std::vector<uint8_t> input = CompressibleInput(300000, 2);
    std::vector<uint8_t> packed = LzmaEncode(input);

    std::vector<uint8_t> output(input.size());
    uint64_t srcSize = packed.size();
    uint64_t dstSize = output.size();
    ASSERT_TRUE(lzma->DecompressBlock(packed.data(), srcSize, output.data(), dstSize));
    EXPECT_EQ(dstSize, input.size());
    EXPECT_EQ(output, input);

    // Input that runs out before the output is filled fails.
    srcSize = packed.size() / 2;
    dstSize = output.size();
    EXPECT_FALSE(lzma->DecompressBlock(packed.data(), srcSize, output.data(), dstSize));
    srcSize = 4;
    EXPECT_FALSE(lzma->DecompressBlock(packed.data(), srcSize, output.data(), dstSize));

    // Pieces: 3 bytes on a fresh state consume nothing and fail.
    void* state = nullptr;
    ASSERT_TRUE(lzma->BeginStream(state, input.size()));
    uint64_t in = 3;
    uint64_t out = 100;
    EXPECT_FALSE(lzma->DecompressPiece(state, packed.data(), in, output.data(), out, false));

    std::fill(output.begin(), output.end(), 0);
    size_t consumed = 0;
    size_t produced = 0;
    while (produced < output.size())
    {
        uint64_t feed = std::min<size_t>(packed.size() - consumed, 1000);
        uint64_t want = std::min<size_t>(output.size() - produced, 65536);
        ASSERT_TRUE(lzma->DecompressPiece(state, packed.data() + consumed, feed, output.data() + produced, want,
                                          consumed + feed == packed.size()));
        ASSERT_TRUE(feed != 0 || want != 0);
        consumed += feed;
        produced += want;
    }
    EXPECT_EQ(output, input);
    // Restarting the same state decodes again from the start.
    ASSERT_TRUE(lzma->BeginStream(state, input.size()));
    in = packed.size();
    out = 1000;
    ASSERT_TRUE(lzma->DecompressPiece(state, packed.data(), in, output.data(), out, false));
    EXPECT_EQ(out, 1000u);
    EXPECT_TRUE(std::equal(output.begin(), output.begin() + 1000, input.begin()));
    lzma->EndStream(state);
    DeleteDecompressor(lzma, kMemFile);
}

TEST(Compression, LzmaDictionaryIsBoundedByTheOutput)
{
    // The property word asks for a 4 GiB dictionary; decoding a small output must not try to
    // allocate it.
    std::vector<uint8_t> input = CompressibleInput(5000, 3);
    std::vector<uint8_t> packed = LzmaEncode(input);
    packed[1] = packed[2] = packed[3] = packed[4] = 0xFF;
    IDecompressor* lzma = MakeDecompressor(kStoreLzma, kMemFile);
    std::vector<uint8_t> output(input.size());
    uint64_t srcSize = packed.size();
    uint64_t dstSize = output.size();
    ASSERT_TRUE(lzma->DecompressBlock(packed.data(), srcSize, output.data(), dstSize));
    EXPECT_EQ(output, input);
    DeleteDecompressor(lzma, kMemFile);
}
