#include <gtest/gtest.h>
#include <lzma.h>

#include <random>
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
