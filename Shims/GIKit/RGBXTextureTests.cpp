#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Shims/GIKit/RGBXTexture.h"
#include "Shims/GIKit/Testing/KitTestSupport.h"

namespace
{
using gikit::MakeChunkId;

struct Bytes
{
    std::vector<uint8_t> data;
    void U32(uint32_t value)
    {
        const auto* bytes = reinterpret_cast<const uint8_t*>(&value);
        data.insert(data.end(), bytes, bytes + 4);
    }
    void Chunk(uint32_t id, const std::vector<uint8_t>& content)
    {
        U32(id);
        U32(static_cast<uint32_t>(content.size()));
        data.insert(data.end(), content.begin(), content.end());
    }
};

std::vector<uint8_t> U32s(std::initializer_list<uint32_t> values)
{
    Bytes bytes;
    for (uint32_t value : values)
        bytes.U32(value);
    return bytes.data;
}

// A 2 × 1 body with texels (1, 2, 3, 0) and (4, 5, 6, 0).
std::vector<uint8_t> Body()
{
    std::vector<uint8_t> body = U32s({2, 1, 0xAAAA, 0xBBBB});
    for (uint8_t value : {1, 2, 3, 0, 4, 5, 6, 0})
        body.push_back(value);
    return body;
}

// FORM, the form type, then the inner chunks as given.
std::vector<uint8_t> Form(uint32_t formType, const std::vector<std::pair<uint32_t, std::vector<uint8_t>>>& chunks)
{
    Bytes inner;
    inner.U32(formType);
    for (const auto& chunk : chunks)
        inner.Chunk(chunk.first, chunk.second);
    Bytes file;
    file.Chunk(MakeChunkId('F', 'O', 'R', 'M'), inner.data);
    return file.data;
}

const uint32_t kRTEX = MakeChunkId('R', 'T', 'E', 'X');
const uint32_t kVERS = MakeChunkId('V', 'E', 'R', 'S');
const uint32_t kBODY = MakeChunkId('B', 'O', 'D', 'Y');

TEST(GIKitRGBXTexture, ReadsTheBodyAfterTheVersionChunk)
{
    gikit_test::MemoryStream stream(Form(kRTEX, {{kVERS, U32s({1})}, {kBODY, Body()}}));
    gikit::GeoRGBXTexture texture;
    ASSERT_TRUE(texture.Load(stream));
    EXPECT_EQ(2, texture.GetWidth());
    EXPECT_EQ(1, texture.GetHeight());
    EXPECT_EQ(0xAAAAu, texture.GetWords()[0]);
    EXPECT_EQ(0xBBBBu, texture.GetWords()[1]);
    const uint8_t expected[8] = {1, 2, 3, 0, 4, 5, 6, 0};
    EXPECT_EQ(0, std::memcmp(expected, texture.GetTexels(), 8));
}

TEST(GIKitRGBXTexture, ChunkRules)
{
    std::vector<uint8_t> longVersion = U32s({7, 0xFFFFFFFF, 0xFFFFFFFF});
    struct Case
    {
        const char* name;
        std::vector<uint8_t> bytes;
        bool loads;
        std::vector<std::string> reports;
    };
    const Case cases[] = {
        {"the version's value is not checked", Form(kRTEX, {{kVERS, U32s({99})}, {kBODY, Body()}}), true, {}},
        {"a chunk may hold more than its reader takes", Form(kRTEX, {{kVERS, longVersion}, {kBODY, Body()}}), true, {}},
        {"an unknown chunk is skipped",
         Form(kRTEX, {{kVERS, U32s({1})}, {MakeChunkId('X', 'T', 'R', 'A'), U32s({5, 6})}, {kBODY, Body()}}),
         true,
         {}},
        {"the first inner chunk must be VERS", Form(kRTEX, {{kBODY, Body()}, {kVERS, U32s({1})}}), false, {}},
        {"no chunk at all", Form(kRTEX, {}), false, {}},
        {"another form type",
         Form(MakeChunkId('R', 'M', 'A', 'P'), {{kVERS, U32s({1})}}),
         false,
         {"Stream is not a GeoRGBXTexture object"}},
        {"not a FORM", U32s({MakeChunkId('L', 'I', 'S', 'T'), 4, kRTEX}), false, {}},
        {"a body larger than its chunk",
         Form(kRTEX, {{kVERS, U32s({1})}, {kBODY, U32s({1000, 1000, 0, 0})}}),
         false,
         {}},
        {"a negative width", Form(kRTEX, {{kVERS, U32s({1})}, {kBODY, U32s({0xFFFFFFFF, 1, 0, 0})}}), false, {}},
        {"empty", {}, false, {}},
    };
    for (const Case& test : cases)
    {
        gikit_test::KitLogCapture log;
        gikit_test::MemoryStream stream(test.bytes);
        gikit::GeoRGBXTexture texture;
        EXPECT_EQ(test.loads, texture.Load(stream)) << test.name;
        EXPECT_EQ(test.reports, log.Messages()) << test.name;
        if (!test.loads)
        {
            EXPECT_EQ(nullptr, texture.GetTexels()) << test.name;
        }
    }
}

TEST(GIKitRGBXTexture, AFileCutInsideTheBodyFails)
{
    std::vector<uint8_t> bytes = Form(kRTEX, {{kVERS, U32s({1})}, {kBODY, Body()}});
    for (size_t cut = 0; cut < bytes.size(); ++cut)
    {
        gikit_test::MemoryStream stream(std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(cut)));
        gikit::GeoRGBXTexture texture;
        EXPECT_FALSE(texture.Load(stream)) << cut;
    }
}
} // namespace
