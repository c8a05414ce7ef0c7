/*
 * Checks Texture3D from creation to upload, storage and script access, using a device that records
 * uploads and deletions instead of drawing. The fixture swaps that device in, owns the textures
 * made by its tests and frees them before the former device returns. Storage tests compare the
 * writer's output with bytes built by hand, then feed such bytes back through the plain,
 * byte-swapped and type tree readers. Damaged sizes and old layouts are made by patching bytes or
 * by a subclass that writes the earlier fields.
 */
#include "Runtime/Graphics/Texture3D.h"

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Image/ImageReference.h"
#include "Runtime/Core/Math/ColorRGBAf.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/GfxDevice/GfxDeviceTestSupport.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Scripting/NativeBindings.h"
#include "Runtime/Scripting/ScriptingObject.h"
#include "Runtime/Serialize/BasicTypeConverters.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/StreamReader.h"
#include "Runtime/Serialize/StreamWriter.h"
#include "Runtime/Serialize/SwappedStreamReader.h"
#include "Runtime/Serialize/TypeTreeConversion.h"
#include "Runtime/Serialize/TypeTreeGenerator.h"
#include "Runtime/Serialize/TypeTreeSafeReader.h"
#include "Testing/LogCapture.h"

namespace
{
// The texels are a copy, so they can still be checked after a device-only texture has freed its
// block. `hadData` tells a null pointer from an empty block, since both leave `bytes` empty.
struct Volume3DUpload
{
    TextureID texture;
    std::vector<uint8_t> bytes;
    bool hadData;
    int width, height, depth, format, mipCount;
};

// Records 3D uploads (with a copy of the texels, as a device takes them) and deletions.
class Volume3DRecordingDevice : public NullGfxDevice
{
public:
    void UploadTexture3D(TextureID texture, const void* data, size_t dataSize, int width, int height, int depth,
                         int format, int mipCount, unsigned) override
    {
        const auto* bytes = static_cast<const uint8_t*>(data);
        // The null test also keeps `bytes + dataSize` from being formed on a null pointer.
        uploads.push_back({texture,
                           bytes != nullptr ? std::vector<uint8_t>(bytes, bytes + dataSize) : std::vector<uint8_t>(),
                           bytes != nullptr, width, height, depth, format, mipCount});
    }
    void DeleteTexture(TextureID texture) override { deleted.push_back(texture); }

    std::vector<Volume3DUpload> uploads;
    std::vector<TextureID> deleted;
};

class Texture3DTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Types and conversions have to be registered before a test creates an object or reads one
        // through a type tree.
        EnsureAllTypesInitialized();
        RegisterBasicTypeConversions();
        m_DeviceSwap.Install(m_Device);
        // Set again for every test, because DevicesWithoutVolumesGetNoUpload turns it off in the
        // shared caps.
        GetGraphicsCaps().supports3DTextures = true;
    }

    void TearDown() override
    {
        // Destroyed while the recording device is still installed, so their device textures are
        // deleted on the device that took the uploads.
        for (Texture3D* texture : m_Textures)
            DestroyAndFreeObject(texture);
        m_DeviceSwap.Restore();
    }

    // The fixture owns the texture and frees it in TearDown. The reference stays valid when later
    // calls grow m_Textures, since the vector holds pointers.
    Texture3D& Make()
    {
        auto* texture = static_cast<Texture3D*>(Object::AssignNewInstanceID(VANTO_NEW(Texture3D, kMemTest)(kMemTest)));
        texture->Reset();
        m_Textures.push_back(texture);
        return *texture;
    }

    Volume3DRecordingDevice m_Device;
    std::vector<Texture3D*> m_Textures;

private:
    GfxDeviceTestSwap m_DeviceSwap;
};

// Stores the texture through its own StreamWriter transfer. The result is the little-endian form,
// which tests compare whole or patch at fixed offsets.
dynamic_array<uint8_t> WriteTexture3D(Texture3D& texture)
{
    dynamic_array<uint8_t> bytes(kMemTest);
    MemoryCacheWriter cache(bytes);
    StreamWriter writer(0);
    writer.GetCachedWriter().InitWrite(cache);
    texture.TransferWrite(writer);
    EXPECT_TRUE(writer.GetCachedWriter().CompleteWriting());
    return bytes;
}

template <typename Reader> void ReadTexture3D(Texture3D& texture, const dynamic_array<uint8_t>& bytes)
{
    MemoryCacheReader cache(bytes);
    Reader reader(0, kMemTest);
    reader.GetCachedReader().InitRead(cache, 0, bytes.size());
    // The swapped reader has its own entry point, and `if constexpr` compiles only the call that
    // fits the reader type.
    if constexpr (std::is_same_v<Reader, SwappedStreamReader>)
        texture.TransferSwappedRead(reader);
    else
        texture.TransferRead(reader);
    // The read must end exactly at the last byte, which catches a field skipped or read twice even
    // when the values look right.
    EXPECT_EQ(bytes.size(), reader.GetCachedReader().End());
}

// The stored form built by hand in either byte order, independent of the writer.
struct Texture3DBytes
{
    bool bigEndian;
    std::vector<uint8_t> bytes;

    void Word(uint32_t value)
    {
        // The value 5 gives 05 00 00 00 with shifts 0, 8, 16, 24, and 00 00 00 05 with shifts 24,
        // 16, 8, 0.
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<uint8_t>(value >> (bigEndian ? 24 - 8 * i : 8 * i)));
    }
    void Pad()
    {
        // Counts from the start of the buffer: after the length word and "fog" there are 7 bytes,
        // so one zero is added.
        while (bytes.size() % 4 != 0)
            bytes.push_back(0);
    }
};

// With 44 bytes of texels the name ends at 8 after padding, the five size words at 28, the data
// size at 32, the settings at 48 and the padded readable flag at 52. The byte count follows, the
// texels start at 56, and the whole is 100 bytes.
std::vector<uint8_t> HandWrittenTexture3D(bool bigEndian, const std::vector<uint8_t>& texels)
{
    Texture3DBytes out{bigEndian, {}};
    out.Word(3);
    out.bytes.insert(out.bytes.end(), {'f', 'o', 'g'});
    out.Pad();
    for (const uint32_t value : {4u, 2u, 1u, 5u, 3u})
        out.Word(value); // width, height, depth, format, mip count
    out.Word(static_cast<uint32_t>(texels.size()));
    for (const uint32_t value : {1u, 3u, 0u, 1u})
        out.Word(value); // filter, aniso, mip bias 0.0f, wrap
    out.bytes.push_back(1);
    out.Pad();
    // The texel byte count is stored twice: first as the m_DataSize field, and here as the length
    // in front of the block.
    out.Word(static_cast<uint32_t>(texels.size()));
    out.bytes.insert(out.bytes.end(), texels.begin(), texels.end());
    out.Pad();
    return out.bytes;
}

// The version-1 layout: a mip flag where version 2 stores the count.
class Texture3DVersion1 : public Texture3D
{
public:
    using Texture3D::Texture3D;
    void TransferTypeTree(TypeTreeGenerator& transfer) override
    {
        // The root carries the type name Texture3D, not this class's name, so the tree describes
        // an older stored Texture3D.
        transfer.BeginTransfer("Base", "Texture3D", this, 0);
        WriteFields(transfer);
        transfer.EndTransfer();
    }
    // The tree and the bytes both come from WriteFields, so they cannot disagree about which
    // fields are present.
    void TransferWrite(StreamWriter& transfer) override { WriteFields(transfer); }

    // When false the flag is left out of both tree and bytes, which tests a read that finds
    // neither flag nor count.
    bool storeMipFlag = true;
    bool mipMap = true;

private:
    template <typename TransferFunction> void WriteFields(TransferFunction& transfer)
    {
        NamedObject::Transfer(transfer);
        transfer.SetVersion(1);
        int32_t width = 8, height = 4, depth = 2, format = 5;
        // No texels are stored, which is why the block can be written below from a null pointer.
        uint32_t dataSize = 0;
        transfer.Transfer(width, "m_Width");
        transfer.Transfer(height, "m_Height");
        transfer.Transfer(depth, "m_Depth");
        transfer.Transfer(format, "m_Format");
        if (storeMipFlag)
            transfer.Transfer(mipMap, "m_MipMap");
        // Pads after the one-byte flag, so that m_DataSize starts on a multiple of four.
        transfer.Align();
        transfer.Transfer(dataSize, "m_DataSize");
        transfer.Transfer(m_TextureSettings, "m_TextureSettings");
        bool readable = true;
        transfer.Transfer(readable, "m_IsReadable");
        transfer.Align();
        transfer.TransferTypeless(dataSize, "image data", 1);
        transfer.TransferTypelessData(dataSize, nullptr);
    }
};
} // namespace

TEST_F(Texture3DTest, CreationRefusals)
{
    struct Case
    {
        int width, height, depth, format;
        const char* message;
    };
    // 4096 is a power of two, so only the edge limit refuses it. INT_MIN has a single bit set and
    // must likewise end as out of range. The 2048³ case needs 2^35 bytes, which would wrap to 0 in
    // 32 bits, and 2048 × 2048 × 128 × 4 is exactly 2^31, the first size that is too large.
    const Case cases[] = {
        {3, 4, 4, 5, "Texture3D has non-power of two size (3x4x4)"},
        {4, 4, 6, 5, "Texture3D has non-power of two size (4x4x6)"},
        {4, 4, 4, 28, "Invalid texture format (28) for Texture3D"},
        {4, 4, 4, 0, "Invalid texture format (0) for Texture3D"},
        {16, 16, 16, 10, "Texture3D does not support compressed formats (format 10)"},
        {4096, 1, 1, 5, "Texture3D has out of range width / height / depth (4096x1x1, max allowed 2048)"},
        {1, 1, INT_MIN, 5, "Texture3D has out of range width / height / depth (1x1x-2147483648, max allowed 2048)"},
        {2048, 2048, 2048, 5, "Texture3D (2048x2048x2048) is too large, currently up to 2GB is allowed"},
        {2048, 2048, 128, 4, "Texture3D (2048x2048x128) is too large, currently up to 2GB is allowed"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.message);
        Texture3D& texture = Make();
        // Opened after Make and anew for each case, so the count of one below covers just this
        // refusal.
        LogCapture log;
        EXPECT_FALSE(texture.InitTexture(c.width, c.height, c.depth, c.format, false));
        ASSERT_EQ(1u, log.Count());
        EXPECT_EQ(c.message, log.Messages()[0].text);
        EXPECT_EQ(texture.GetInstanceID(), log.Messages()[0].instanceID);
        // A refused creation must leave the texture without a block or a size.
        EXPECT_EQ(nullptr, texture.GetData());
        EXPECT_EQ(0u, texture.GetDataSize());
    }
}

TEST_F(Texture3DTest, FreshTexturesAreFilledAndUploadedWhole)
{
    Texture3D& texture = Make();
    ASSERT_TRUE(texture.InitTexture(4, 4, 4, 4, false));
    // 4 × 4 × 4 texels of 4 bytes make 256; the spare texel is not counted.
    ASSERT_EQ(256u, texture.GetDataSize());
    // The block holds one spare texel beyond the data.
    for (uint32_t i = 0; i < texture.GetDataSize() + 4; ++i)
        ASSERT_EQ(0xCD, texture.GetData()[i]) << i;
    EXPECT_FLOAT_EQ(0.25f, texture.GetTexelSize().x);

    // Mode 4 is the one the script creation passes; the upload happens because the texture holds
    // data.
    texture.AwakeFromLoad(4);
    ASSERT_EQ(1u, m_Device.uploads.size());
    const Volume3DUpload& upload = m_Device.uploads[0];
    EXPECT_EQ(texture.GetTextureID(), upload.texture);
    // Exactly 256 bytes reach the device, so the spare texel is not sent.
    EXPECT_EQ(std::vector<uint8_t>(256, 0xCD), upload.bytes);
    EXPECT_EQ(4, upload.depth);
    EXPECT_EQ(1, upload.mipCount);
    EXPECT_TRUE(texture.IsUploaded());
    // The upload also registers the ID, so the texture can be found by it.
    EXPECT_EQ(&texture, Texture::FindTextureByID(texture.GetTextureID()));

    // 2048 × 2048 × 1 passes the edge limit; a second creation replaces the device texture.
    ASSERT_TRUE(texture.InitTexture(2048, 2048, 1, 1, false));
    EXPECT_EQ(2048u * 2048u, texture.GetDataSize());
    // The old device texture goes during InitTexture itself, and the new block stays off the
    // device until an upload is asked for.
    EXPECT_EQ(std::vector<TextureID>{texture.GetTextureID()}, m_Device.deleted);
    EXPECT_FALSE(texture.IsUploaded());
}

TEST_F(Texture3DTest, DevicesWithoutVolumesGetNoUpload)
{
    // Creation still succeeds without device support; only the upload is skipped, with no call to
    // the device.
    GetGraphicsCaps().supports3DTextures = false;
    Texture3D& texture = Make();
    ASSERT_TRUE(texture.InitTexture(2, 2, 2, 5, true));
    texture.Apply(true);
    EXPECT_TRUE(m_Device.uploads.empty());
    EXPECT_FALSE(texture.IsUploaded());
}

TEST_F(Texture3DTest, SetPixelsWritesOneLevelWithItsSlicesStacked)
{
    Texture3D& texture = Make();
    ASSERT_TRUE(texture.InitTexture(8, 8, 8, 4, true));
    // The edges run 8, 4, 2, 1, which makes four levels.
    EXPECT_EQ(4, texture.GetMipmapCount());
    EXPECT_EQ((512u + 64u + 8u + 1u) * 4u, texture.GetDataSize());

    // Level 1 is 4 × 4 × 4 texels; its slices stacked as rows form an image 4 wide and 16 high, 64
    // colours in all.
    std::vector<ColorRGBAf> colors(4 * 16, ColorRGBAf(1.0f, 0.0f, 0.0f, 1.0f));
    ASSERT_TRUE(texture.SetPixels(colors.data(), static_cast<int>(colors.size()), 1));
    // Level 0 takes 512 texels of 4 bytes, so level 1 starts at byte 2048. The bytes just before
    // and just after it must keep the 0xCD fill, which shows that the write stayed inside its
    // level.
    const uint8_t* level1 = texture.GetData() + 512 * 4;
    EXPECT_EQ(0xCD, level1[-1]);
    for (int i = 0; i < 64; ++i)
    {
        const uint8_t expected[4] = {255, 0, 0, 255};
        ASSERT_EQ(0, std::memcmp(expected, level1 + i * 4, 4)) << i;
    }
    EXPECT_EQ(0xCD, level1[64 * 4]);

    LogCapture log;
    // An empty count and a null pointer are refused silently, so the log has to be checked before
    // the calls that do report.
    EXPECT_FALSE(texture.SetPixels(colors.data(), 0, 1));
    EXPECT_FALSE(texture.SetPixels(nullptr, 4, 1));
    EXPECT_EQ(0u, log.Count());
    // The valid levels are 0 to 3, so 4 is the first one past the end.
    EXPECT_FALSE(texture.SetPixels(colors.data(), 4, 4));
    EXPECT_TRUE(log.Contains("Invalid mip level"));
    EXPECT_FALSE(texture.SetPixels(colors.data(), 4, -1));

    Texture3D& empty = Make();
    // Make only resets the texture; without InitTexture there is no block to write to.
    EXPECT_FALSE(empty.SetPixels(colors.data(), 4, 0));
    EXPECT_TRUE(log.Contains("Texture has no data"));
}

TEST_F(Texture3DTest, MipmapsAreRebuiltFromLevelZero)
{
    Texture3D& texture = Make();
    ASSERT_TRUE(texture.InitTexture(2, 2, 2, 1, true));
    std::vector<ColorRGBAf> colors(8, ColorRGBAf(0.0f, 0.0f, 0.0f, 0.0f));
    // Indices 0 to 3 are the first slice and 4 to 7 the second. Averaging inside one slice alone
    // would give 0 or 255, so a middle value proves that depth is averaged too.
    for (int i = 0; i < 8; ++i)
        colors[static_cast<size_t>(i)].a = i < 4 ? 0.0f : 1.0f;
    ASSERT_TRUE(texture.SetPixels(colors.data(), 8, 0));
    texture.Apply(true);
    // One level-1 texel: the average of two 0 and two 255 slice pairs.
    EXPECT_NEAR(128, texture.GetData()[8], 1);
    ASSERT_EQ(1u, m_Device.uploads.size());
    EXPECT_EQ(2, m_Device.uploads[0].mipCount);
}

TEST_F(Texture3DTest, DeviceOnlyTexturesDropTheirDataAndKeepTheDeviceCopy)
{
    Texture3D& texture = Make();
    ASSERT_TRUE(texture.InitTexture(2, 2, 2, 5, false));
    // Set before Apply, since Apply frees the block after the upload only when the mode is already
    // in place.
    texture.SetDeviceOnly();
    texture.Apply(false);
    EXPECT_EQ(nullptr, texture.GetData());
    EXPECT_EQ(0u, texture.GetDataSize());
    // An unforced unload must leave the device copy alone, because no data is left in main memory
    // to restore it from.
    texture.UnloadFromGfxDevice(false);
    EXPECT_TRUE(texture.IsUploaded());
    // With no block to send, this must not reach the device; the count stays at the one upload
    // Apply made.
    texture.UploadToGfxDevice();
    EXPECT_EQ(1u, m_Device.uploads.size());
    texture.UnloadFromGfxDevice(true);
    EXPECT_FALSE(texture.IsUploaded());
    EXPECT_EQ(1u, m_Device.deleted.size());

    ImageReference destination;
    // The device copy is no source for images, so extraction fails once the block is gone.
    EXPECT_FALSE(texture.ExtractImage(destination, 0, false, 0));
}

TEST_F(Texture3DTest, StoredFormMatchesTheLayoutInBothByteOrders)
{
    // The levels are 4 × 2 × 1, 2 × 1 × 1 and 1 × 1 × 1, as an edge stops halving at 1. That is 11
    // texels of 4 bytes, or 44 bytes.
    std::vector<uint8_t> texels((4 * 2 + 2 * 1 + 1) * 4);
    // Multiplying by the odd number 7 keeps all 44 byte values distinct modulo 256, so a shifted
    // or swapped texel shows up.
    for (size_t i = 0; i < texels.size(); ++i)
        texels[i] = static_cast<uint8_t>(i * 7 + 1);

    Texture3D& written = Make();
    written.SetName("fog");
    ASSERT_TRUE(written.InitTexture(4, 2, 1, 5, true));
    std::memcpy(written.GetData(), texels.data(), texels.size());
    written.SetFilterMode(1);
    written.SetAnisoLevel(3);
    written.SetWrapMode(1);
    const dynamic_array<uint8_t> bytes = WriteTexture3D(written);
    const std::vector<uint8_t> expected = HandWrittenTexture3D(false, texels);
    ASSERT_EQ(expected, std::vector<uint8_t>(bytes.begin(), bytes.end()));

    for (const bool swapped : {false, true})
    {
        SCOPED_TRACE(swapped);
        const std::vector<uint8_t> stored = HandWrittenTexture3D(swapped, texels);
        dynamic_array<uint8_t> input(kMemTest);
        input.assign(stored.data(), stored.data() + stored.size());
        Texture3D& read = Make();
        // The target starts as an uploaded texture of another size, so the read has to replace its
        // block and drop its device copy.
        ASSERT_TRUE(read.InitTexture(2, 2, 2, 5, false));
        read.AwakeFromLoad(4);
        if (swapped)
            ReadTexture3D<SwappedStreamReader>(read, input);
        else
            ReadTexture3D<StreamReader>(read, input);
        // Reading deletes the old device texture and does not upload the new data by itself.
        EXPECT_FALSE(read.IsUploaded());
        EXPECT_STREQ("fog", read.GetName());
        EXPECT_EQ(4, read.GetDataWidth());
        EXPECT_EQ(2, read.GetDataHeight());
        EXPECT_EQ(1, read.GetImageCount());
        EXPECT_EQ(3, read.GetMipmapCount());
        EXPECT_EQ(3, read.GetAnisoLevel());
        EXPECT_EQ(1, read.GetWrapMode());
        ASSERT_EQ(texels.size(), read.GetDataSize());
        EXPECT_EQ(0, std::memcmp(texels.data(), read.GetData(), texels.size()));
        // The texel size is worked out again from the loaded height: 1 / 2 = 0.5.
        EXPECT_FLOAT_EQ(0.5f, read.GetTexelSize().y);
    }
}

TEST_F(Texture3DTest, TypeTreeReadsOfVersion1TakeTheMipFlag)
{
    struct Case
    {
        bool stored, mipMap;
        int mipCount;
    };
    // The stored volume is 8 × 4 × 2. A set flag means the full chain of 8, 4, 2, 1, so 4 levels;
    // a cleared or absent flag means level 0 alone.
    for (const Case c : {Case{true, true, 4}, Case{true, false, 1}, Case{false, false, 1}})
    {
        auto* old = static_cast<Texture3DVersion1*>(
            Object::AssignNewInstanceID(VANTO_NEW(Texture3DVersion1, kMemTest)(kMemTest)));
        // Made without Make because the class differs, but listed in the same way so that TearDown
        // frees it.
        m_Textures.push_back(old);
        old->storeMipFlag = c.stored;
        old->mipMap = c.mipMap;
        TypeTree tree(kMemTest);
        // Generated after the flags are set, since storeMipFlag decides whether the tree has a
        // node for m_MipMap.
        GenerateTypeTree(*old, tree, 0);
        dynamic_array<uint8_t> bytes(kMemTest);
        {
            MemoryCacheWriter cache(bytes);
            StreamWriter writer(0);
            writer.GetCachedWriter().InitWrite(cache);
            old->TransferWrite(writer);
            ASSERT_TRUE(writer.GetCachedWriter().CompleteWriting());
        }
        Texture3D& read = Make();
        MemoryCacheReader cache(bytes);
        TypeTreeSafeReader reader(0, kMemTest, cache, 0, bytes.size(), tree.Root());
        EXPECT_TRUE(reader.ReadObject(read));
        EXPECT_EQ(8, read.GetDataWidth());
        EXPECT_EQ(2, read.GetImageCount());
        EXPECT_EQ(c.mipCount, read.GetMipmapCount());
    }
}

TEST_F(Texture3DTest, LoadedSizesBeyondTheDataAreNeverWalked)
{
    // A stored texture claiming 1024³ texels with 8 bytes of data.
    Texture3D& written = Make();
    // 1 × 2 × 1 texels of 4 bytes give the 8 bytes that stay in the block whatever sizes are
    // patched in.
    ASSERT_TRUE(written.InitTexture(1, 2, 1, 5, false));
    dynamic_array<uint8_t> bytes = WriteTexture3D(written);
    const int32_t huge = 1024;
    // No name was set, so the stream opens with just a zero length word. Width is then at 4,
    // height at 8, depth at 12, format at 16 and mip count at 20.
    std::memcpy(bytes.data() + 4, &huge, 4);  // width
    std::memcpy(bytes.data() + 12, &huge, 4); // depth

    Texture3D& read = Make();
    ReadTexture3D<StreamReader>(read, bytes);
    // The block is sized by the stored byte count, not by the edges, which now ask for 1024 × 2 ×
    // 1024 × 4 bytes, or 8 MiB.
    ASSERT_EQ(8u, read.GetDataSize());
    LogCapture log;
    // Enough colours for the whole claimed level, so the refusal must come from the short block
    // and not from the count.
    std::vector<ColorRGBAf> colors(1024 * 2 * 1024);
    EXPECT_FALSE(read.SetPixels(colors.data(), static_cast<int>(colors.size()), 0));
    ImageReference destination;
    EXPECT_FALSE(read.ExtractImage(destination, 0, false, 0));
    read.RebuildMipMap();
    read.Apply(false);
    ASSERT_EQ(1u, m_Device.uploads.size());
    // The upload passes the real block size, so the device copies 8 bytes and not what the edges
    // claim.
    EXPECT_EQ(8u, m_Device.uploads[0].bytes.size());

    // A format of no bytes per texel leaves 2^30 slices unbounded by the data: no rebuild walks them.
    const int32_t noBytesFormat = 0, mipCount = 2, slices = 1 << 30;
    std::memcpy(bytes.data() + 12, &slices, 4);
    std::memcpy(bytes.data() + 16, &noBytesFormat, 4);
    std::memcpy(bytes.data() + 20, &mipCount, 4);
    Texture3D& formatless = Make();
    ReadTexture3D<StreamReader>(formatless, bytes);
    ASSERT_EQ(2, formatless.GetMipmapCount());
    // Has to return promptly; a rebuild that looped over the claimed slices would go round 2^30
    // times.
    formatless.Apply(true);
    EXPECT_FALSE(formatless.SetPixels(colors.data(), 4, 1));
}

TEST_F(Texture3DTest, ScriptsCannotReachTheTexelsOnceNoLongerReadable)
{
    const auto native = [](const char* name)
    {
        struct Search
        {
            std::string name;
            const void* found;
        } search{std::string("VantoEngine.Texture3D::") + name, nullptr};
        // The callback captures nothing and gets its state through `userData`, so it can be passed
        // as a plain function pointer.
        ForEachQueuedInternalCall(
            [](const char* candidate, const void* function, void* userData)
            {
                auto* s = static_cast<Search*>(userData);
                if (s->name == candidate)
                    s->found = function;
            },
            &search);
        return search.found;
    };
    using SetPixelsNative = void (*)(ScriptingObject*, ScriptingArray*, int32_t);
    using ApplyNative = void (*)(ScriptingObject*, bool, bool);
    // The table holds untyped pointers, so the alias must match the native's signature exactly;
    // calling through a different type is undefined behaviour.
    const auto setPixels = reinterpret_cast<SetPixelsNative>(const_cast<void*>(native("SetPixels")));
    const auto apply = reinterpret_cast<ApplyNative>(const_cast<void*>(native("Apply")));
    ASSERT_NE(nullptr, reinterpret_cast<const void*>(setPixels));
    ASSERT_NE(nullptr, reinterpret_cast<const void*>(apply));
    ASSERT_NE(nullptr, native("Internal_Create"));

    Texture3D& texture = Make();
    ASSERT_TRUE(texture.InitTexture(2, 2, 2, 5, false));
    // Stands in for a managed object: just enough zeroed bytes to reach and hold the native
    // pointer, aligned so the pointer can be stored there.
    alignas(8) uint8_t managed[kScriptingNativePointerOffset + sizeof(Object*)] = {};
    ScriptingObject* self = reinterpret_cast<ScriptingObject*>(managed);
    SetScriptingObjectNativePtr(self, &texture);

    // The arguments are no mip update and no longer readable, so this uploads once and then frees
    // the block.
    apply(self, false, true);
    EXPECT_FALSE(texture.IsReadable());
    EXPECT_EQ(nullptr, texture.GetData());
    ASSERT_EQ(1u, m_Device.uploads.size());
    texture.UnloadFromGfxDevice(false);
    EXPECT_TRUE(texture.IsUploaded());
    // The null array is never looked at, because the readability check raises first.
    EXPECT_ANY_THROW(setPixels(self, nullptr, 0));
    EXPECT_ANY_THROW(apply(self, false, false));
    // The refused Apply must not have reached the device either.
    EXPECT_EQ(1u, m_Device.uploads.size());
}
