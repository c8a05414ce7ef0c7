/*
 * Tests the two array texture types from creation to upload, and their stored form from writing to
 * reading. The fixture installs a device that records uploads and deletions, and fixes the device
 * limits that the expected messages quote. Serialization tests write a texture to bytes, patch or
 * byte-swap words at known offsets, and read the result into a second texture. Textures come from
 * Make, which hands them to the fixture for destruction in TearDown.
 */
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Image/Image.h"
#include "Runtime/Core/Image/ImageReference.h"
#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/GfxDevice/GfxDeviceTestSupport.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/CubemapArray.h"
#include "Runtime/Graphics/Texture2DArray.h"
#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Serialize/BasicTypeConverters.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/StreamReader.h"
#include "Runtime/Serialize/StreamWriter.h"
#include "Runtime/Serialize/SwappedStreamReader.h"
#include "Runtime/Serialize/TypeTreeGenerator.h"
#include "Runtime/Serialize/TypeTreeSafeReader.h"
#include "Testing/LogCapture.h"

namespace
{
// One recorded upload. It owns its bytes, so a test can still compare them after the texture has
// changed or released its own.
struct ArrayUpload
{
    TextureID texture;
    int dimension;
    std::vector<uint8_t> bytes;
    size_t elementSize;
    int width, height, depth, format, mipCount;
};

// Records array uploads with a copy of the bytes, as a device takes them.
class ArrayRecordingDevice : public NullGfxDevice
{
public:
    void UploadTexture2DArray(TextureID texture, const void* data, size_t dataSize, size_t elementSize, int width,
                              int height, int depth, int format, int mipCount, unsigned, int) override
    {
        // The first argument is the dimension the tests expect back: 5 marks a slice array here
        // and 6 a cube array below.
        Record(5, texture, data, dataSize, elementSize, width, height, depth, format, mipCount);
    }
    void UploadTextureCubeArray(TextureID texture, const void* data, size_t dataSize, size_t elementSize, int width,
                                int height, int depth, int format, int mipCount, unsigned, int) override
    {
        Record(6, texture, data, dataSize, elementSize, width, height, depth, format, mipCount);
    }
    void DeleteTexture(TextureID texture) override { deleted.push_back(texture); }

    std::vector<ArrayUpload> uploads;
    std::vector<TextureID> deleted;

private:
    void Record(int dimension, TextureID texture, const void* data, size_t dataSize, size_t elementSize, int width,
                int height, int depth, int format, int mipCount)
    {
        const auto* bytes = static_cast<const uint8_t*>(data);
        // Copies `dataSize` bytes straight from the pointer, so the texture must pass a block at
        // least that long.
        uploads.push_back({texture, dimension, std::vector<uint8_t>(bytes, bytes + dataSize), elementSize, width,
                           height, depth, format, mipCount});
    }
};

// Runs each test against a fresh recording device with known limits. SetUp must have run before a
// texture is made, since creation checks the capabilities set there.
class TextureArrayTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureAllTypesInitialized();
        RegisterBasicTypeConversions();
        m_DeviceSwap.Install(m_Device);
        // The capabilities are global and TearDown does not restore them, so they are set again
        // for each test; CreationRefusals, for one, leaves both support flags off.
        GraphicsCaps& caps = GetGraphicsCaps();
        caps.supports2DArrayTextures = true;
        caps.supportsCubeArrayTextures = true;
        caps.maxTextureSize = 2048;
        caps.maxTextureArraySlices = 2048;
    }

    void TearDown() override
    {
        // Textures go while the recording device is still installed, so device calls made by their
        // destruction reach it and not the restored one.
        for (Texture* texture : m_Textures)
            DestroyAndFreeObject(texture);
        m_DeviceSwap.Restore();
    }

    // Creates an object with its own instance ID, which the log checks compare against, and resets
    // it before use. The reference stays valid until TearDown.
    template <typename T> T& Make()
    {
        auto* texture = static_cast<T*>(Object::AssignNewInstanceID(VANTO_NEW(T, kMemTest)(kMemTest)));
        texture->Reset();
        m_Textures.push_back(texture);
        return *texture;
    }

    ArrayRecordingDevice m_Device;
    std::vector<Texture*> m_Textures;

private:
    // Declared after m_Device and so destroyed before it: the swap does not outlive the device it
    // was given.
    GfxDeviceTestSwap m_DeviceSwap;
};

// Returns the texture's stored form in native byte order. The tests patch this buffer at fixed
// offsets, so they depend on the order in which the fields are written.
dynamic_array<uint8_t> WriteArrayTexture(Texture& texture)
{
    dynamic_array<uint8_t> bytes(kMemTest);
    MemoryCacheWriter cache(bytes);
    StreamWriter writer(0);
    writer.GetCachedWriter().InitWrite(cache);
    texture.TransferWrite(writer);
    // An EXPECT because the ASSERT macros return without a value, which a function with a result
    // does not allow.
    EXPECT_TRUE(writer.GetCachedWriter().CompleteWriting());
    return bytes;
}

// Reads the stored form back through the chosen reader; the swapped reader needs its own transfer
// entry point.
template <typename Reader> void ReadArrayTexture(Texture& texture, const dynamic_array<uint8_t>& bytes)
{
    MemoryCacheReader cache(bytes);
    Reader reader(0, kMemTest);
    reader.GetCachedReader().InitRead(cache, 0, bytes.size());
    if constexpr (std::is_same_v<Reader, SwappedStreamReader>)
        texture.TransferSwappedRead(reader);
    else
        texture.TransferRead(reader);
    // The reader must stop exactly at the last byte, which catches a field that is skipped or read
    // twice even when the values happen to match.
    EXPECT_EQ(bytes.size(), reader.GetCachedReader().End());
}

// Reverses the 4-byte words in [first, first + 4 × count) of a stored form.
void SwapArrayTextureWords(dynamic_array<uint8_t>& bytes, size_t first, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        std::reverse(bytes.data() + first + 4 * i, bytes.data() + first + 4 * i + 4);
}

// Since 13 is odd, the values repeat only after 256 bytes. Data shifted by a slice of 44 or 16
// bytes therefore differs from the expected bytes, where a constant fill would hide the shift.
void FillArrayTexturePattern(uint8_t* data, uint32_t size)
{
    for (uint32_t i = 0; i < size; ++i)
        data[i] = static_cast<uint8_t>(i * 13 + 5);
}
} // namespace

TEST_F(TextureArrayTest, CreationRefusals)
{
    struct Case
    {
        bool cube;
        int width, height, count, format;
        const char* message;
    };
    // Each row passes the checks that come before the one it names, so the table also fixes their
    // order. In the last row 22 cubes are 132 faces of 16 MiB, 2112 MiB in all, while the face
    // count is still within the 2048 limit.
    const Case cases[] = {
        {false, 6, 4, 2, 4, "Texture2DArray has non-power of two size"},
        {true, 4, 12, 2, 4, "TextureCubeArray has non-power of two size"},
        {false, 4, 4, 2, 28, "Invalid texture format (28) for Texture2DArray"},
        {true, 4, 4, 1, 62, "Invalid texture format (62) for TextureCubeArray"},
        {false, 4096, 4, 1, 4, "Texture2DArray has out of range width (got 4096 max supported 2048)"},
        {true, 0, 4, 1, 4, "TextureCubeArray has out of range width (got 0 max supported 2048)"},
        {false, 4, 4096, 1, 4, "Texture2DArray has out of range height (got 4096 max supported 2048)"},
        {false, 256, 256, 2049, 4, "Texture2DArray has out of range depth (got 2049 max supported 2048)"},
        {false, 256, 256, 0, 4, "Texture2DArray has out of range depth (got 0 max supported 2048)"},
        {true, 4, 4, 342, 4, "TextureCubeArray has out of range cubemap count (got 342 max supported 341)"},
        {true, 4, 4, 0x40000000, 4,
         "TextureCubeArray has out of range cubemap count (got 1073741824 max supported 341)"},
        // Exactly 2^31 bytes: 128 slices of 16 MiB.
        {false, 2048, 2048, 128, 4, "Texture2DArray is too large; only support up to 2GB sizes"},
        {true, 2048, 2048, 22, 4, "TextureCubeArray is too large; only support up to 2GB sizes"},
    };
    for (const Case& c : cases)
    {
        // Names the row in a failure, since all rows share the same assertions.
        SCOPED_TRACE(c.message);
        Texture& texture = c.cube ? static_cast<Texture&>(Make<CubemapArray>()) : Make<Texture2DArray>();
        LogCapture log;
        const bool made =
            c.cube ? static_cast<CubemapArray&>(texture).InitTexture(c.width, c.height, c.count, c.format, false)
                   : static_cast<Texture2DArray&>(texture).InitTexture(c.width, c.height, c.count, c.format, false);
        EXPECT_FALSE(made);
        // Exactly one message: a refusal ends the checks. This is an ASSERT because the next lines
        // index the first entry.
        ASSERT_EQ(1u, log.Count());
        EXPECT_EQ(c.message, log.Messages()[0].text);
        EXPECT_EQ(texture.GetInstanceID(), log.Messages()[0].instanceID);
    }

    // With support off, sizes that would otherwise be accepted are refused. Both flags must be
    // cleared, as each type has its own.
    GetGraphicsCaps().supports2DArrayTextures = false;
    GetGraphicsCaps().supportsCubeArrayTextures = false;
    LogCapture log;
    EXPECT_FALSE(Make<Texture2DArray>().InitTexture(4, 4, 1, 4, false));
    EXPECT_FALSE(Make<CubemapArray>().InitTexture(4, 4, 1, 4, false));
    EXPECT_TRUE(log.Contains("Texture2DArray is not supported on this platform/GPU"));
    EXPECT_TRUE(log.Contains("TextureCubeArray is not supported on this platform/GPU"));
}

// A refusal for total size comes after the new dimensions have been stored but leaves the old
// block in place, so the getters then describe two different creations.
TEST_F(TextureArrayTest, TheTooLargeRefusalKeepsTheNewSizesBesideTheOldData)
{
    Texture2DArray& texture = Make<Texture2DArray>();
    ASSERT_TRUE(texture.InitTexture(4, 4, 2, 4, false));
    LogCapture log;
    EXPECT_FALSE(texture.InitTexture(2048, 2048, 128, 4, true));
    EXPECT_EQ(2048, texture.GetDataWidth());
    EXPECT_EQ(128, texture.GetImageCount());
    // 2048 halves eleven times before it reaches 1, which gives 12 levels. The data size below is
    // still that of the first creation: 4 × 4 texels × 4 bytes × 2 slices = 128.
    EXPECT_EQ(12, texture.GetMipmapCount());
    EXPECT_EQ(128u, texture.GetDataSize());
}

TEST_F(TextureArrayTest, FreshArraysReadFFAndUploadWhole)
{
    Texture2DArray& slices = Make<Texture2DArray>();
    ASSERT_TRUE(slices.InitTexture(4, 2, 3, 4, true));
    EXPECT_EQ(3, slices.GetMipmapCount());
    // The levels are 4 × 2, 2 × 1 and 1 × 1, so 8 + 2 + 1 texels of 4 bytes, 44 bytes a slice. The
    // upload must pass this size on, since it is what separates one slice from the next.
    EXPECT_EQ((8u + 2u + 1u) * 4u, slices.GetElementSize());
    ASSERT_EQ(slices.GetElementSize() * 3u, slices.GetDataSize());
    EXPECT_EQ(std::vector<uint8_t>(slices.GetDataSize(), 0xFF),
              std::vector<uint8_t>(slices.GetData(), slices.GetData() + slices.GetDataSize()));
    // One texel of a height of 2 spans 1 / 2 of the texture.
    EXPECT_FLOAT_EQ(0.5f, slices.GetTexelSize().y);
    slices.AwakeFromLoad(0);
    ASSERT_EQ(1u, m_Device.uploads.size());
    EXPECT_EQ(5, m_Device.uploads[0].dimension);
    EXPECT_EQ(slices.GetElementSize(), m_Device.uploads[0].elementSize);
    EXPECT_EQ(3, m_Device.uploads[0].depth);
    // The CPU copy stays after the upload.
    EXPECT_NE(nullptr, slices.GetData());

    CubemapArray& cubes = Make<CubemapArray>();
    ASSERT_TRUE(cubes.InitTexture(8, 8, 3, 1, false));
    // The image count is in faces, 3 × 6 = 18, while GetCubemapCount stays in cubes. Each face is
    // 8 × 8 texels of one byte, hence 64.
    EXPECT_EQ(18, cubes.GetImageCount());
    EXPECT_EQ(6, cubes.GetDimension());
    EXPECT_EQ(3, cubes.GetCubemapCount());
    EXPECT_EQ(64u, cubes.GetElementSize());
    EXPECT_EQ(64u * 18u, cubes.GetDataSize());
    // The class name differs from the "TextureCubeArray" used in the creation messages.
    EXPECT_STREQ("CubemapArray", cubes.GetType()->className);
    cubes.Apply(false);
    ASSERT_EQ(2u, m_Device.uploads.size());
    EXPECT_EQ(6, m_Device.uploads[1].dimension);
    EXPECT_EQ(std::vector<uint8_t>(64 * 18, 0xFF), m_Device.uploads[1].bytes);

    // A second creation deletes the device texture.
    ASSERT_TRUE(cubes.InitTexture(4, 4, 1, 1, false));
    // The whole list is compared, so the first creations must have deleted nothing, and the
    // deleted ID is the one the texture still reports.
    EXPECT_EQ(std::vector<TextureID>{cubes.GetTextureID()}, m_Device.deleted);
}

// Covers the three outcomes of a rebuild: nothing to do for a single level, a logged refusal for
// compressed data, and regenerated levels for plain data.
TEST_F(TextureArrayTest, MipRebuilds)
{
    LogCapture log;
    Texture2DArray& single = Make<Texture2DArray>();
    ASSERT_TRUE(single.InitTexture(4, 4, 2, 4, false));
    single.RebuildMipMap();
    // Must be checked before the compressed cases, which add to the same log.
    EXPECT_EQ(0u, log.Count());

    Texture2DArray& compressed = Make<Texture2DArray>();
    ASSERT_TRUE(compressed.InitTexture(8, 8, 1, 10, true));
    compressed.RebuildMipMap();
    EXPECT_TRUE(log.Contains("Rebuilding mipmaps of compressed 2DArray textures is not supported"));
    CubemapArray& compressedCubes = Make<CubemapArray>();
    ASSERT_TRUE(compressedCubes.InitTexture(8, 8, 1, 10, true));
    compressedCubes.RebuildMipMap();
    EXPECT_TRUE(log.Contains("Rebuilding mipmaps of compressed CubemapArray textures is not supported"));

    // Each face's chain comes from its own level 0.
    CubemapArray& cubes = Make<CubemapArray>();
    ASSERT_TRUE(cubes.InitTexture(2, 2, 1, 1, true));
    // Gives the faces the values 0, 40, 80, 120, 160 and 200, all within a byte, so a level taken
    // from a neighbouring face shows up.
    for (int face = 0; face < 6; ++face)
        std::memset(cubes.GetData() + face * cubes.GetElementSize(), face * 40, 4);
    cubes.RebuildMipMap();
    // A face is 5 bytes: four level 0 texels, then the single level 1 texel at offset 4. Averaging
    // four equal texels gives the same value back.
    for (int face = 0; face < 6; ++face)
        EXPECT_EQ(face * 40, cubes.GetData()[face * cubes.GetElementSize() + 4]) << face;
}

TEST_F(TextureArrayTest, StreamRoundTripsKeepEverySlice)
{
    Texture2DArray& written = Make<Texture2DArray>();
    written.SetName("layers");
    ASSERT_TRUE(written.InitTexture(4, 2, 3, 4, true));
    // Replaces the uniform 0xFF fill, under which swapped or shifted slices would compare equal.
    FillArrayTexturePattern(written.GetData(), written.GetDataSize());
    written.SetWrapMode(1);
    written.SetStoredColorSpace(1);
    const dynamic_array<uint8_t> bytes = WriteArrayTexture(written);

    Texture2DArray& read = Make<Texture2DArray>();
    ReadArrayTexture<StreamReader>(read, bytes);
    EXPECT_STREQ("layers", read.GetName());
    EXPECT_EQ(4, read.GetDataWidth());
    EXPECT_EQ(2, read.GetDataHeight());
    EXPECT_EQ(3, read.GetImageCount());
    EXPECT_EQ(3, read.GetMipmapCount());
    EXPECT_EQ(1, read.GetWrapMode());
    EXPECT_EQ(1, read.GetStoredColorSpace());
    EXPECT_EQ(written.GetElementSize(), read.GetElementSize());
    // An ASSERT, because the comparison after it reads this many bytes from both blocks.
    ASSERT_EQ(written.GetDataSize(), read.GetDataSize());
    EXPECT_EQ(0, std::memcmp(written.GetData(), read.GetData(), written.GetDataSize()));

    // The type-tree-checked read of the same bytes under the generated tree.
    TypeTree tree(kMemTest);
    // The tree is generated from the written texture, so it describes the same fields as the
    // bytes. This read finds the fields through the tree, where the plain reader relies on their
    // order.
    GenerateTypeTree(written, tree, 0);
    Texture2DArray& checked = Make<Texture2DArray>();
    MemoryCacheReader cache(bytes);
    TypeTreeSafeReader reader(0, kMemTest, cache, 0, bytes.size(), tree.Root());
    EXPECT_TRUE(reader.ReadObject(checked));
    EXPECT_EQ(3, checked.GetImageCount());
    ASSERT_EQ(written.GetDataSize(), checked.GetDataSize());
    EXPECT_EQ(0, std::memcmp(written.GetData(), checked.GetData(), written.GetDataSize()));
}

// Builds a foreign byte order by reversing just the words a swapping reader reverses back. Were
// the texel bytes swapped as well, the final comparison would fail.
TEST_F(TextureArrayTest, ByteSwappedCubeArraysRestoreTheTexels)
{
    CubemapArray& written = Make<CubemapArray>();
    written.SetName("sky");
    ASSERT_TRUE(written.InitTexture(2, 2, 2, 4, false));
    FillArrayTexturePattern(written.GetData(), written.GetDataSize());
    dynamic_array<uint8_t> bytes = WriteArrayTexture(written);
    // Name length and "sky" + 1 pad, then width, count, format, mips, size, 4 settings, colour space;
    // the bool and its padding; then the byte count and the bytes, which are never swapped.
    SwapArrayTextureWords(bytes, 0, 1);
    // Ten words from offset 8 end at 48. The bool and its padding fill 48 to 51 and stay as they
    // are, so the byte count is the word at 52.
    SwapArrayTextureWords(bytes, 8, 10);
    SwapArrayTextureWords(bytes, 52, 1);

    CubemapArray& read = Make<CubemapArray>();
    ReadArrayTexture<SwappedStreamReader>(read, bytes);
    EXPECT_STREQ("sky", read.GetName());
    EXPECT_EQ(2, read.GetCubemapCount());
    // 2 × 2 texels of 4 bytes; the slice size is derived from the byte count and the number of
    // faces, so both must have been swapped back correctly.
    EXPECT_EQ(16u, read.GetElementSize());
    ASSERT_EQ(written.GetDataSize(), read.GetDataSize());
    EXPECT_EQ(0, std::memcmp(written.GetData(), read.GetData(), written.GetDataSize()));
}

// A stored cube count whose six faces each an int cannot number: read as no cubes, never uploaded.
TEST_F(TextureArrayTest, ACubeCountBeyondWhatAnIntNumbersReadsAsNone)
{
    CubemapArray& written = Make<CubemapArray>();
    ASSERT_TRUE(written.InitTexture(2, 2, 3, 4, false));
    EXPECT_EQ(18, written.GetImageCount());
    dynamic_array<uint8_t> bytes = WriteArrayTexture(written);
    // The empty name's length, the width, then the count.
    for (const int32_t count : {400000000, INT32_MAX, -1})
    {
        dynamic_array<uint8_t> changed = bytes;
        // The empty name takes bytes 0 to 3 as its length and the width 4 to 7, so the count
        // starts at 8.
        std::memcpy(changed.data() + 8, &count, 4);
        CubemapArray& read = Make<CubemapArray>();
        ReadArrayTexture<StreamReader>(read, changed);
        EXPECT_EQ(0, read.GetCubemapCount()) << count;
        EXPECT_EQ(0, read.GetImageCount()) << count;
        // Both paths that upload are tried, as either one could pass the bad count on to the
        // device.
        read.AwakeFromLoad(0);
        read.Apply(true);
        EXPECT_FALSE(read.IsUploaded());
    }
    EXPECT_TRUE(m_Device.uploads.empty());
}

TEST_F(TextureArrayTest, StoredSizesTheDataCannotHoldAreNeverUploaded)
{
    Texture2DArray& written = Make<Texture2DArray>();
    ASSERT_TRUE(written.InitTexture(4, 4, 2, 4, false));
    dynamic_array<uint8_t> bytes = WriteArrayTexture(written);
    // `sliceSize` is the element size the read must derive, and `levelZeroHeld` whether level 0
    // can still be extracted from the block.
    struct Case
    {
        size_t offset;
        int32_t value;
        uint32_t sliceSize;
        bool levelZeroHeld;
    };
    // "m_Depth" 0; a width of 1024 the 64-byte slices cannot hold; 3 slices of 42 bytes, inside the
    // 128-byte block but too short for a 64-byte level 0; a mip count far beyond the chain.
    for (const Case c :
         {Case{12, 0, 0, false}, Case{4, 1024, 64, false}, Case{12, 3, 42, false}, Case{20, 0x7FFFFFFF, 64, true}})
    {
        // Each case patches its own copy, so a single field is wrong at a time. With an empty name
        // the words are width at 4, height at 8, depth at 12, format at 16 and mip count at 20.
        dynamic_array<uint8_t> changed = bytes;
        std::memcpy(changed.data() + c.offset, &c.value, 4);
        Texture2DArray& read = Make<Texture2DArray>();
        ReadArrayTexture<StreamReader>(read, changed);
        EXPECT_EQ(c.sliceSize, read.GetElementSize());
        read.AwakeFromLoad(0);
        read.Apply(true);
        ImageReference destination;
        // The excessive mip count is the one case where extraction works: its 64-byte slices do
        // hold a 4 × 4 level 0, and only the upload needs the whole chain.
        EXPECT_EQ(c.levelZeroHeld, read.ExtractImage(destination, 0, false, 0));
        EXPECT_FALSE(read.IsUploaded());
    }
    EXPECT_TRUE(m_Device.uploads.empty());

    // 2^30 × 2^30 float texels: a level size that wraps 64 bits must not read as one the block holds.
    {
        dynamic_array<uint8_t> changed = bytes;
        // 2^60 texels of 16 bytes are 2^64 bytes, which is 0 in 64-bit arithmetic and would seem
        // to fit any block.
        const int32_t side = 1 << 30, floatFormat = kTexFormatRGBAFloat;
        std::memcpy(changed.data() + 4, &side, 4);
        std::memcpy(changed.data() + 8, &side, 4);
        std::memcpy(changed.data() + 16, &floatFormat, 4);
        Texture2DArray& read = Make<Texture2DArray>();
        ReadArrayTexture<StreamReader>(read, changed);
        Image destination(4, 4, kTexFormatRGBA32);
        EXPECT_FALSE(read.ExtractImage(destination, 0, false, 0));
    }

    // A format of no bytes and 2^30 slices of the full 4 × 4 chain: no rebuild walks the slices.
    const int32_t slices = 1 << 30, noBytesFormat = 0, mipCount = 3;
    std::memcpy(bytes.data() + 12, &slices, 4);
    std::memcpy(bytes.data() + 16, &noBytesFormat, 4);
    std::memcpy(bytes.data() + 20, &mipCount, 4);
    Texture2DArray& formatless = Make<Texture2DArray>();
    ReadArrayTexture<StreamReader>(formatless, bytes);
    ASSERT_EQ(3, formatless.GetMipmapCount());
    // Nothing is asserted after this call; the test passes by returning from it promptly and
    // without touching memory outside the block.
    formatless.RebuildMipMap();
}
