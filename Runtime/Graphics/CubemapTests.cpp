/*
 * Tests cube creation, upload, mip rebuild and the stored form against a device that records what
 * it is sent. The fixture installs that device, builds cubes and destroys them at the end, while
 * helpers write and read cubes through memory streams. The later tests feed cut or altered streams
 * through read, awake and upload, and check that the sizes sent to the device fit the bytes behind
 * them. A last test checks image views of a data block with no usable height.
 */
#include "Runtime/Graphics/Cubemap.h"

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Image/ImageReference.h"
#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/Core/Math/ColorRGBA32.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/GfxDevice/GfxDeviceTestSupport.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/SharedTextureData.h"
#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/StreamReader.h"
#include "Runtime/Serialize/StreamWriter.h"
#include "Runtime/Serialize/SwappedStreamReader.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Serialize/TypeTreeGenerator.h"
#include "Runtime/Serialize/TypeTreeSafeReader.h"
#include "Testing/LogCapture.h"
#include "Tools/Serialize/Texture2DWriter.h"

namespace
{
// One recorded upload. The bytes are a copy, because a cube that is not readable drops its image
// once the upload is done. nullData is kept apart, since an empty copy alone does not tell a null
// pointer from a size of 0.
struct CubeUpload
{
    TextureID texture;
    bool nullData;
    std::vector<uint8_t> bytes;
    size_t faceSize;
    int size, format, mipCount;
    unsigned flags;
};

// Records cube uploads with a copy of their bytes and the wrap mode each sampler setting asked for.
class CubeRecordingDevice : public NullGfxDevice
{
public:
    void UploadTextureCube(TextureID texture, const void* data, size_t dataSize, size_t faceDataSize, int size,
                           int format, int mipCount, unsigned flags, int, int) override
    {
        const auto* bytes = static_cast<const uint8_t*>(data);
        // Copying reads all dataSize bytes, so a size larger than the real block would make this
        // line itself read too far. A null pointer must come with a size of 0, which gives an
        // empty vector.
        uploads.push_back({texture, data == nullptr, std::vector<uint8_t>(bytes, bytes + dataSize), faceDataSize, size,
                           format, mipCount, flags});
    }
    void SetTextureParams(TextureID, int, int, int wrapMode, int, bool, bool, float, int) override
    {
        wrapModes.push_back(wrapMode);
    }

    std::vector<CubeUpload> uploads;
    std::vector<int> wrapModes;
};

class CubemapTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureAllTypesInitialized();
        // From here on the cubes' device calls land in m_Device, where the tests look for them.
        m_DeviceSwap.Install(m_Device);
        GetGraphicsCaps().npotSupport = 2;
        GetGraphicsCaps().maxTextureSize = 4096;
    }
    void TearDown() override
    {
        // The cubes go while the recording device is still installed, so the device they were
        // uploaded to is the one in place when they are destroyed.
        for (Cubemap* cube : m_Cubes)
            DestroyAndFreeObject(cube);
        m_DeviceSwap.Restore();
    }

    // The fixture owns the cube: the reference stays valid until TearDown, and tests must not
    // destroy it themselves.
    Cubemap& MakeCube()
    {
        auto* cube = static_cast<Cubemap*>(Object::AssignNewInstanceID(VANTO_NEW(Cubemap, kMemTest)(kMemTest)));
        cube->Reset();
        m_Cubes.push_back(cube);
        return *cube;
    }

    // A readable RGBA32 cube whose face f has every texel (f, 10 + f, 20 + f, 255) at level 0.
    Cubemap& MakeFacedCube(int size, int flags = 0)
    {
        Cubemap& cube = MakeCube();
        // EXPECT is used because a fatal ASSERT returns without a value, which a function
        // returning a reference cannot do.
        EXPECT_TRUE(cube.InitTexture(size, size, kTexFormatRGBA32, flags));
        SharedTextureData& image = *cube.GetImage();
        for (int face = 0; face < 6; ++face)
        {
            // GetImageSize spans a face's whole mip chain, so this steps from level 0 of one face
            // to level 0 of the next. For size 4 that is 64 bytes without mip maps and 84 with
            // them. Levels below 0 are not filled here.
            uint8_t* texel = image.GetBytes() + face * image.GetImageSize();
            for (int i = 0; i < size * size; ++i, texel += 4)
            {
                texel[0] = static_cast<uint8_t>(face);
                texel[1] = static_cast<uint8_t>(10 + face);
                texel[2] = static_cast<uint8_t>(20 + face);
                texel[3] = 255;
            }
        }
        return cube;
    }

    // Declared before m_DeviceSwap and so destroyed after it: the swap never outlives the device
    // it installed.
    CubeRecordingDevice m_Device;

private:
    std::vector<Cubemap*> m_Cubes;
    GfxDeviceTestSwap m_DeviceSwap;
};

// Writes in the native byte order of StreamWriter, so the result compares only with streams
// written the same way.
dynamic_array<uint8_t> CubemapWriteStream(Cubemap& cube)
{
    dynamic_array<uint8_t> bytes(kMemTest);
    MemoryCacheWriter cache(bytes);
    StreamWriter writer(0);
    writer.GetCachedWriter().InitWrite(cache);
    cube.TransferWrite(writer);
    EXPECT_TRUE(writer.GetCachedWriter().CompleteWriting());
    return bytes;
}

template <typename Reader> void CubemapReadStream(Cubemap& cube, const dynamic_array<uint8_t>& bytes)
{
    MemoryCacheReader cache(bytes);
    Reader reader(0, kMemTest);
    reader.GetCachedReader().InitRead(cache, 0, bytes.size());
    // Chosen at compile time, because each reader type has its own transfer method and the other
    // call need not compile for it.
    if constexpr (std::is_same_v<Reader, SwappedStreamReader>)
        cube.TransferSwappedRead(reader);
    else
        cube.TransferRead(reader);
    // The read must end exactly at the last byte; a field skipped or read twice would show here
    // even if the values looked right.
    EXPECT_EQ(bytes.size(), reader.GetCachedReader().End());
}
} // namespace

TEST_F(CubemapTest, CreationChecksSquarePowerOfTwoFaces)
{
    struct Row
    {
        int width, height;
        const char* message;
    };
    // Each row is meant for one check. 64 and 32 are both powers of two, so only the square test
    // can refuse them. A side of 0 passes the bit test and fails as unequal to 16. INT32_MIN is
    // 0x80000000 when unsigned, so it passes both cube checks and is left to Texture2D.
    const Row rows[] = {
        {64, 32, "Cubemap faces must be square"},
        // Refused even though the device takes non-power-of-two textures.
        {48, 48, "Texture has non-power of two size"},
        // One bit set, as an unsigned side: the size limit of every 2D texture refuses it.
        {INT32_MIN, INT32_MIN, "Texture has out of range width / height"},
        {16, 0, "Cubemap faces must be square"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(std::to_string(row.width) + "x" + std::to_string(row.height));
        Cubemap& cube = MakeCube();
        LogCapture log;
        EXPECT_FALSE(cube.InitTexture(row.width, row.height, kTexFormatRGBA32));
        EXPECT_EQ(log.CountOf(row.message), 1u);
        EXPECT_EQ(cube.GetImage(), nullptr) << "a refused cube stays unchanged";
    }

    // Whatever image count is asked for, a cube has six faces.
    Cubemap& cube = MakeCube();
    // Asks for one image on purpose. Side 8 has the levels 8, 4, 2 and 1, hence four mip levels
    // below.
    ASSERT_TRUE(cube.InitTexture(8, 8, kTexFormatRGBA32, Texture2D::kMipMaps, 1));
    EXPECT_EQ(cube.GetImage()->GetImageCount(), 6);
    EXPECT_EQ(cube.GetImageCount(), 6);
    EXPECT_EQ(cube.GetDimension(), 4);
    EXPECT_EQ(cube.GetMipmapCount(), 4);
    EXPECT_EQ(cube.GetImage()->GetImageSize(), static_cast<int>(CalculateImageMipMapSize(8, 8, kTexFormatRGBA32)));
}

TEST_F(CubemapTest, UploadSendsAllSixFacesAndClampsTheWrapMode)
{
    for (bool readable : {true, false})
    {
        SCOPED_TRACE(readable);
        // The device is shared by both passes, so the records of the first must go before the
        // second counts its own.
        m_Device.uploads.clear();
        m_Device.wrapModes.clear();
        Cubemap& cube = MakeFacedCube(4);
        // Any mode but clamp would do here; it lets the checks below show that the upload itself
        // changed it.
        cube.SetWrapMode(0);
        cube.SetIsReadable(readable);
        // Copied before Apply, since in the second pass the image is gone afterwards.
        std::vector<uint8_t> expected(cube.GetImage()->GetBytes(),
                                      cube.GetImage()->GetBytes() + 6 * cube.GetImage()->GetImageSize());
        cube.Apply(false, false);

        ASSERT_EQ(m_Device.uploads.size(), 1u);
        const CubeUpload& upload = m_Device.uploads[0];
        EXPECT_EQ(upload.texture, cube.GetMainTextureID());
        // One face is 4 × 4 texels of 4 bytes, 64 in all, and the device is given the size of one
        // face, not of all six.
        EXPECT_EQ(upload.faceSize, 64u);
        EXPECT_EQ(upload.bytes, expected);
        EXPECT_EQ(upload.size, 4);
        EXPECT_EQ(upload.format, kTexFormatRGBA32);
        EXPECT_EQ(upload.flags, 1u);
        EXPECT_EQ(cube.GetWrapMode(), 1);
        ASSERT_FALSE(m_Device.wrapModes.empty());
        // The last sampler setting counts: the device must end up clamped, not just the cube's own
        // field.
        EXPECT_EQ(m_Device.wrapModes.back(), 1);
        EXPECT_TRUE(cube.IsUploaded());
        EXPECT_EQ(cube.GetImage() != nullptr, readable) << "a non-readable cube keeps no CPU copy";
    }
}

TEST_F(CubemapTest, UploadWithoutDataSendsNothingButStillUploads)
{
    // InitTexture is not called, so the cube has neither an image nor a stored format. The upload
    // reports the mismatch and still reaches the device, with the fallback format 5.
    Cubemap& cube = MakeCube();
    LogCapture log;
    cube.UploadTexture();
    EXPECT_EQ(log.CountOf("GetGPUWidth() != GetGPUHeight() || GetImageCount() != 6"), 1u);
    ASSERT_EQ(m_Device.uploads.size(), 1u);
    EXPECT_TRUE(m_Device.uploads[0].nullData);
    EXPECT_TRUE(m_Device.uploads[0].bytes.empty());
    EXPECT_EQ(m_Device.uploads[0].format, 5);
    EXPECT_EQ(cube.GetWrapMode(), 1);
}

TEST_F(CubemapTest, MipRebuildRunsPerFaceAndRefusesWhatItCannot)
{
    Cubemap& cube = MakeFacedCube(4, Texture2D::kMipMaps);
    // Level 0 has one colour per face, so a correct average equals it exactly and no rounding
    // enters the check.
    cube.RebuildMipMap();
    const SharedTextureData& image = *cube.GetImage();
    // A face chain has 16 + 4 + 1 texels, 84 bytes, and its 1×1 level starts 80 bytes in. Since
    // the colours differ by face, texels taken from a neighbour would change the result.
    for (int face = 0; face < 6; ++face)
    {
        // The 1×1 level of each face averages its own level 0.
        const uint8_t* last = image.GetBytes() + face * image.GetImageSize() + (16 + 4) * 4;
        EXPECT_EQ(last[0], face);
        EXPECT_EQ(last[1], 10 + face);
        EXPECT_EQ(last[3], 255);
    }

    // Without mip maps, nothing happens; compressed data is refused and left as it was.
    Cubemap& plain = MakeFacedCube(4);
    // Six faces of 64 bytes each, as there is only level 0.
    std::vector<uint8_t> before(plain.GetImage()->GetBytes(), plain.GetImage()->GetBytes() + 6 * 64);
    LogCapture log;
    plain.RebuildMipMap();
    // Checked before the compressed case, which adds its error to the same log.
    EXPECT_EQ(log.Count(), 0u);
    EXPECT_EQ(0, std::memcmp(before.data(), plain.GetImage()->GetBytes(), before.size()));

    Cubemap& compressed = MakeCube();
    ASSERT_TRUE(compressed.InitTexture(8, 8, kTexFormatDXT5, Texture2D::kMipMaps));
    // Fills the whole block with one value, so that a rebuild that wrote anything else over it
    // could be noticed.
    std::memset(compressed.GetImage()->GetBytes(), 0x5A, compressed.GetImage()->GetByteCount());
    compressed.RebuildMipMap();
    EXPECT_EQ(log.CountOf("Rebuilding mipmaps of compressed textures is not supported"), 1u);
    // The last byte of the sixth face lies in its smallest level, which a rebuild would have
    // written.
    EXPECT_EQ(compressed.GetImage()->GetBytes()[6 * compressed.GetImage()->GetImageSize() - 1], 0x5A);
}

TEST_F(CubemapTest, StoredFormKeepsItsSourceListInBothByteOrders)
{
    // Six 4 × 4 faces of 4-byte texels, 384 bytes. Steps of 7 modulo 256 repeat only after 256
    // bytes, or four faces, so neighbouring faces differ and a swap of two would show.
    std::vector<uint8_t> pixels(6 * 4 * 4 * 4);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<uint8_t>(i * 7);
    Texture2DRecord record;
    record.name = "sky";
    record.width = record.height = 4;
    record.imageCount = 6;
    // Stored as something other than clamp, so that the check after awake proves a change.
    record.wrapMode = 0;
    record.pixels = pixels.data();
    dynamic_array<SerializedReference> sources(kMemTest);
    for (int32_t id : {10, 20, 30})
        sources.push_back({id, 0});

    for (bool bigEndian : {false, true})
    {
        SCOPED_TRACE(bigEndian);
        dynamic_array<uint8_t> bytes(kMemTest);
        WriteCubemap(record, sources, bigEndian, bytes);
        Cubemap& cube = MakeCube();
        if (bigEndian)
            CubemapReadStream<SwappedStreamReader>(cube, bytes);
        else
            CubemapReadStream<StreamReader>(cube, bytes);
        // Three stored references read as three, not the six a new cube starts with.
        ASSERT_EQ(cube.GetSourceTextures().size(), 3u);
        // The third identifier also shows that the order is kept and, in the swapped pass, that
        // the bytes were turned round.
        EXPECT_EQ(cube.GetSourceTextures()[2].GetInstanceID(), 30);
        ASSERT_NE(cube.GetImage(), nullptr);
        EXPECT_EQ(cube.GetImage()->GetImageCount(), 6);
        EXPECT_EQ(0, std::memcmp(cube.GetImage()->GetBytes(), pixels.data(), pixels.size()));
        if (!bigEndian)
        {
            // Done before AwakeFromLoad, which overwrites the stored wrap mode and would make the
            // bytes differ. Only the little-endian pass compares, as CubemapWriteStream has no
            // swapped form.
            const dynamic_array<uint8_t> engine = CubemapWriteStream(cube);
            ASSERT_EQ(engine.size(), bytes.size());
            EXPECT_EQ(0, std::memcmp(engine.data(), bytes.data(), bytes.size()));
        }
        // Awake uploads the faces and clamps the wrap mode the file stored.
        m_Device.uploads.clear();
        cube.AwakeFromLoad(0);
        ASSERT_EQ(m_Device.uploads.size(), 1u);
        EXPECT_EQ(m_Device.uploads[0].bytes, pixels);
        EXPECT_EQ(cube.GetWrapMode(), 1);
    }
}

TEST_F(CubemapTest, TypeTreeEndsWithTheSourceListAndReadsBack)
{
    Cubemap& cube = MakeFacedCube(2);
    // Two differs from the six entries a new cube has, so the count read back below must come from
    // the stream.
    cube.GetSourceTextures().resize(2);
    TypeTree tree(kMemTest);
    tree.Init();
    TypeTreeGenerator generator(0, tree, nullptr, 0);
    cube.TransferTypeTree(generator);

    TypeTreeIterator last;
    // Walks the direct children of the root and keeps the last one, which is the field Transfer
    // wrote last.
    for (TypeTreeIterator field = TypeTreeIterator(&tree, 0).FirstChild(); !field.IsNull(); field = field.Next())
        last = field;
    ASSERT_FALSE(last.IsNull());
    EXPECT_STREQ(last.GetName(), "m_SourceTextures");
    EXPECT_STREQ(last.GetType(), "vector");
    const TypeTreeIterator array = last.FirstChild();
    ASSERT_FALSE(array.IsNull());
    EXPECT_STREQ(array.GetType(), "Array");
    // The array's first child is its size, so the element description is the one after it.
    const TypeTreeIterator element = array.FirstChild().Next();
    ASSERT_FALSE(element.IsNull());
    EXPECT_STREQ(element.GetName(), "data");
    EXPECT_STREQ(element.GetType(), "PPtr<Texture2D>");

    const dynamic_array<uint8_t> bytes = CubemapWriteStream(cube);
    Cubemap& copy = MakeCube();
    MemoryCacheReader cache(bytes);
    // This reader is guided by the type tree generated above, so the tree has to describe the
    // written bytes correctly for the copy to match.
    TypeTreeSafeReader reader(0, kMemTest, cache, 0, bytes.size(), tree.Root());
    ASSERT_TRUE(reader.ReadObject(copy));
    EXPECT_EQ(copy.GetSourceTextures().size(), 2u);
    ASSERT_NE(copy.GetImage(), nullptr);
    // Six faces of 2 × 2 texels at 4 bytes each, 96 bytes in all.
    EXPECT_EQ(0, std::memcmp(copy.GetImage()->GetBytes(), cube.GetImage()->GetBytes(), 6 * 16));
}

TEST_F(CubemapTest, CutAndDamagedStoredFormsNeverReachPastTheirBytes)
{
    // Each face has levels of 16, 4 and 1 texels, so the block is 6 × 21 × 4 = 504 bytes.
    std::vector<uint8_t> pixels(6 * (16 + 4 + 1) * 4, 0x3C);
    Texture2DRecord record;
    record.width = record.height = 4;
    record.mipCount = 3;
    record.imageCount = 6;
    record.pixels = pixels.data();
    dynamic_array<SerializedReference> sources(kMemTest);
    sources.push_back({7, 0});
    dynamic_array<uint8_t> whole(kMemTest);
    WriteCubemap(record, sources, false, whole);

    LogCapture quiet;
    std::vector<size_t> lengths;
    // Steps of 3 keep the run short yet still cut 4-byte fields at each of their byte positions.
    for (size_t length = 0; length < whole.size(); length += 3)
        lengths.push_back(length);
    // The full length is not reached by the loop above. It is added for the case where the stream
    // is complete but its image count is altered.
    lengths.push_back(whole.size());
    for (size_t length : lengths)
    {
        SCOPED_TRACE(length);
        // Cleared for each length, so that the error counted below belongs to this cube alone.
        quiet.Clear();
        dynamic_array<uint8_t> cut(kMemTest);
        cut.assign(whole.begin(), whole.begin() + length);
        // A stored image count of 1 (offset of "m_ImageCount" after a 0-length name): the six faces the
        // upload sends would lie past the one image the block holds.
        if (length == whole.size())
            cut[28] = 1;
        Cubemap& cube = MakeCube();
        MemoryCacheReader cache(cut);
        StreamReader reader(0, kMemTest);
        reader.GetCachedReader().InitRead(cache, 0, cut.size());
        // CubemapReadStream is not used, because it expects the read to end at the last byte,
        // which a cut stream need not do.
        cube.TransferRead(reader);
        reader.GetCachedReader().End();
        cube.AwakeFromLoad(0);
        // The first argument asks for a mip rebuild, and that is what reports the wrong face count
        // in the altered case.
        cube.Apply(true, false);
        for (const CubeUpload& upload : m_Device.uploads)
            EXPECT_TRUE(upload.nullData || upload.faceSize * 6 <= upload.bytes.size());
        if (length == whole.size())
        {
            ASSERT_FALSE(m_Device.uploads.empty());
            // One face is 84 bytes, so six would need 504 while the block holds a single image;
            // UploadTexture then sends null.
            EXPECT_TRUE(m_Device.uploads.back().nullData) << "one stored image cannot give six faces";
            EXPECT_EQ(quiet.CountOf("Cubemap must have 6 faces"), 1u);
        }
        m_Device.uploads.clear();
    }
}

// Each header byte and the source list's tail set to edge values, in both byte orders: whatever sizes the
// damaged fields claim, reading, awake, mip rebuild, extraction and pixel reads stay inside the block.
TEST_F(CubemapTest, DamagedStoredFieldsNeverReachPastTheirBytes)
{
    std::vector<uint8_t> pixels(6 * (16 + 4 + 1) * 4, 0x3C);
    Texture2DRecord record;
    record.width = record.height = 4;
    record.mipCount = 3;
    record.imageCount = 6;
    record.pixels = pixels.data();
    dynamic_array<SerializedReference> sources(kMemTest);
    sources.push_back({7, 0});
    for (bool swapped : {false, true})
    {
        dynamic_array<uint8_t> whole(kMemTest);
        WriteCubemap(record, sources, swapped, whole);
        LogCapture quiet;
        std::vector<size_t> offsets;
        // The offsets cover the fields at the front and the source list at the end. The pixels
        // between are left out, since their values decide no size.
        for (size_t offset = 0; offset < 100; ++offset)
            offsets.push_back(offset);
        for (size_t offset = whole.size() - 40; offset < whole.size(); ++offset)
            offsets.push_back(offset);
        for (size_t offset : offsets)
            for (uint8_t value : {0x00, 0xFF, 0x80, 0x7F, 0x40, 0x01, 0x10})
            {
                SCOPED_TRACE(testing::Message() << "offset " << offset << " value " << int(value));
                dynamic_array<uint8_t> cut(kMemTest);
                // Starts from the intact stream each time, so one damaged byte is tested alone and
                // never adds to an earlier one.
                cut.assign(whole.begin(), whole.end());
                cut[offset] = value;
                Cubemap& cube = MakeCube();
                MemoryCacheReader cache(cut);
                // The readers are different types, so each branch keeps its own and ends it before
                // the cube is used.
                if (swapped)
                {
                    SwappedStreamReader reader(0, kMemTest);
                    reader.GetCachedReader().InitRead(cache, 0, cut.size());
                    cube.TransferSwappedRead(reader);
                    reader.GetCachedReader().End();
                }
                else
                {
                    StreamReader reader(0, kMemTest);
                    reader.GetCachedReader().InitRead(cache, 0, cut.size());
                    cube.TransferRead(reader);
                    reader.GetCachedReader().End();
                }
                cube.AwakeFromLoad(0);
                cube.Apply(true, false);
                cube.RebuildMipMap();
                std::vector<uint8_t> out(16 * 4);
                // A 4 × 4 target with rows of 16 bytes, which fills the 64 bytes of out exactly.
                ImageReference dest(4, 4, 16, kTexFormatRGBA32, out.data());
                for (int face = 0; face < 6; ++face)
                {
                    // The results are ignored, as damaged sizes may rightly give nothing. All six
                    // faces are asked for even if the altered stream holds fewer.
                    cube.ExtractImage(dest, 0, false, face);
                    cube.GetPixel(face, 1, 1);
                    std::vector<ColorRGBA32> block(16);
                    cube.GetPixels32Block(0, 0, 4, 4, 0, block.data(), face);
                }
                // Covers the uploads of both awake and Apply; a cube that sent none passes as
                // well.
                for (const CubeUpload& upload : m_Device.uploads)
                    EXPECT_TRUE(upload.nullData || upload.faceSize * 6 <= upload.bytes.size());
                m_Device.uploads.clear();
            }
    }
}

namespace
{
// A stored size of 0 or less makes a level chain of 0 bytes: a later face of such a cube must get no view
// rather than one at (or past) the end of its bytes.
TEST(SharedTextureDataTest, ASizeOfZeroOrLessGivesNoImageView)
{
    // Zero and a negative height are separate cases: a check for zero alone would let -4 through.
    for (const int height : {0, -4})
    {
        SharedTextureData data(kMemTest, 4, height, kTexFormatRGBA32, 9, 6, 1, SharedTextureData::kAllocateAndClear);
        ImageReference view;
        // Face 0 is included: even the first image, whose offset is 0, must be refused, since
        // there are no bytes behind it.
        for (int image = 0; image < 6; ++image)
            EXPECT_FALSE(data.GetImageReference(view, image, 0)) << height << " " << image;
    }
}
} // namespace
