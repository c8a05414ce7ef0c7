/*
 * Drives Texture2D through creation, pixel access, upload, streaming and serialization, and checks
 * the outcome against a device that records instead of drawing. Textures come mostly from the
 * fixture, which frees them, and tests then read the device's lists of uploads, deletions, sampler
 * settings and readbacks. An upload that needs other sizes sends the main image first and the
 * padded copy second, so tests index the list in that order. The stream tests write a texture to
 * bytes, often patch header words at fixed offsets, and read the result into a fresh texture.
 * Graphics caps and the texture limit are global state, which the fixture sets before a test
 * narrows them.
 */
#include "Runtime/Graphics/Texture2D.h"

#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Image/ImageReference.h"
#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/Core/Log/LogMessageStore.h"
#include "Runtime/Core/Math/ColorRGBA32.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Files/AsyncReadManager.h"
#include "Runtime/GfxDevice/GfxDeviceClient.h"
#include "Runtime/GfxDevice/GfxDeviceTestSupport.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/AsyncUploadManager.h"
#include "Runtime/Graphics/SharedTextureData.h"
#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/ReferenceRemapper.h"
#include "Runtime/Serialize/StreamReader.h"
#include "Runtime/Serialize/StreamWriter.h"
#include "Runtime/Serialize/SwappedStreamReader.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Serialize/TypeTreeGenerator.h"
#include "Runtime/Serialize/TypeTreeSafeReader.h"
#include "Testing/LogCapture.h"
#include "Testing/TemporaryFolder.h"
#include "Tools/Serialize/Texture2DWriter.h"

namespace
{
// One upload as the device received it. The bytes are a snapshot taken during the call, so a test
// can still compare them after the texture has changed, dropped or freed its image.
struct Texture2DUploadRecord
{
    TextureID texture;
    int width, height, format, mipCount;
    // The tests see 1 for a texture applied as non-readable and for a padded copy, and 17 for the
    // image of a texture that stays readable.
    unsigned flags;
    std::vector<uint8_t> bytes;
};

// Records uploads (with a copy of their bytes), deletions and sampler calls; with `holdImages` it keeps
// the images handed back after an upload, as a device with the upload still in flight does.
class Texture2DRecordingDevice : public NullGfxDevice
{
public:
    // Each held image still carries the reference handed over after its upload. Releasing it here
    // balances that reference. The fixture's TearDown has destroyed its textures by then, so this
    // can be the last owner letting go.
    ~Texture2DRecordingDevice() override
    {
        for (ThreadSharedObject* image : held)
            image->Release();
    }
    void UploadTexture2D(TextureID texture, int, const void* data, size_t dataSize, int width, int height, int format,
                         int mipCount, unsigned flags, int, int) override
    {
        const auto* bytes = static_cast<const uint8_t*>(data);
        // The copy must happen inside this call, because the caller is free to release or rewrite
        // the pixels once the upload returns.
        uploads.push_back(
            {texture, width, height, format, mipCount, flags, std::vector<uint8_t>(bytes, bytes + dataSize)});
    }
    void DeleteTexture(TextureID texture) override { deleted.push_back(texture); }
    void SetTextureParams(TextureID texture, int, int, int wrapMode, int, bool hasMipMaps, bool, float, int) override
    {
        settings.push_back({texture, wrapMode, hasMipMaps ? 1 : 0});
    }
    // Receives one reference to the image along with the pointer. It is either released at once,
    // as if the upload had finished, or parked in `held`, which leaves the image shared and forces
    // the texture to copy before its next pixel write.
    void ReleaseSharedTextureData(ThreadSharedObject* data) override
    {
        if (holdImages)
            held.push_back(data);
        else
            data->Release();
    }
    // Notes the rectangle it was asked for, after the texture has clipped it, and then fills the
    // destination with values that name their source position. A request for source (0, 0) placed
    // at (5, 1) leaves (0, 0, 7, 255) at column 5 of row 1 and (0, 1, 7, 255) one row further on,
    // so shifted or flipped copies show.
    bool ReadbackImage(ImageReference& image, int left, int bottom, int width, int height, int destinationX,
                       int destinationY) override
    {
        readbacks.push_back({left, bottom, width, height, destinationX, destinationY});
        // The back buffer holds pixel (x, y) = (x, y, 7, 255).
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                // The factor 4 holds for formats of four bytes per pixel, so tests that reach this
                // readback must use one, such as RGBA32.
                uint8_t* pixel = image.GetRowPtr(destinationY + y) + (destinationX + x) * 4;
                pixel[0] = static_cast<uint8_t>(left + x);
                pixel[1] = static_cast<uint8_t>(bottom + y);
                pixel[2] = 7;
                pixel[3] = 255;
            }
        return true;
    }

    // One sampler call reduced to what the tests look at. The mip flag is stored as 0 or 1.
    struct Setting
    {
        TextureID texture;
        int wrapMode, hasMipMaps;
    };
    std::vector<Texture2DUploadRecord> uploads;
    std::vector<TextureID> deleted;
    std::vector<Setting> settings;
    std::vector<std::vector<int>> readbacks;
    std::vector<ThreadSharedObject*> held;
    // Off by default, so an image is released as soon as its upload returns and the texture
    // remains its only owner. A test switches it on before Apply to keep the upload in flight.
    bool holdImages = false;
};

// Gives each test a fresh recording device, known caps and an empty memory of once-only messages,
// and puts the previous device and texture limit back afterwards. A test that wants a restricted
// device lowers the caps in its own body, after SetUp has run.
class Texture2DTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureAllTypesInitialized();
        // The limit is static and shared by all textures, so it is read before any test can change
        // it and written back in TearDown.
        m_SavedLimit = Texture::GetMasterTextureLimit();
        m_DeviceSwap.Install(m_Device);
        GraphicsCaps& caps = GetGraphicsCaps();
        // Level 2 keeps sizes that are not powers of two as they are. Level 1 rounds them up only
        // for textures with mip maps, and level 0 rounds them all up, as the rows of
        // DeviceSizeRules show.
        caps.npotSupport = 2;
        caps.maxTextureSize = 16384;
        // Several tests name a texture "gone" and wait for the same once-only message about it.
        // Without this reset the message could already be spent by an earlier test, and the
        // expected count of one would not be met.
        ClearLogMessagesOnce();
    }

    void TearDown() override
    {
        // The textures go while the recording device is still installed, so the ids and images
        // they give up reach the device they came from. Only after that does Restore put the
        // earlier device back.
        for (Texture2D* texture : m_Textures)
            DestroyAndFreeObject(texture);
        Texture::SetMasterTextureLimit(m_SavedLimit, false);
        m_DeviceSwap.Restore();
    }

    // Returns a texture without an image. The fixture keeps the pointer and frees it in TearDown,
    // so a test that destroys a texture itself must create it by hand or it would be freed twice.
    // The reference stays valid as more textures are made, since the vector stores pointers.
    Texture2D& MakeTexture()
    {
        auto* texture = static_cast<Texture2D*>(Object::AssignNewInstanceID(VANTO_NEW(Texture2D, kMemTest)(kMemTest)));
        m_Textures.push_back(texture);
        return *texture;
    }

    // A readable RGBA32 texture whose pixel i holds bytes (i, i + 1, i + 2, 255).
    Texture2D& MakePatternTexture(int width, int height, int flags = 0)
    {
        Texture2D& texture = MakeTexture();
        // EXPECT is used because ASSERT returns without a value, which does not compile in a
        // function that returns a reference.
        EXPECT_TRUE(texture.InitTexture(width, height, kTexFormatRGBA32, flags));
        uint8_t* bytes = texture.GetImage()->GetBytes();
        // Only level 0 is filled; lower levels hold the pattern's averages only after Apply has
        // rebuilt them. Values wrap at 256: pixel 300 holds (44, 45, 46, 255).
        for (int i = 0; i < width * height; ++i)
        {
            bytes[i * 4] = static_cast<uint8_t>(i);
            bytes[i * 4 + 1] = static_cast<uint8_t>(i + 1);
            bytes[i * 4 + 2] = static_cast<uint8_t>(i + 2);
            bytes[i * 4 + 3] = 255;
        }
        return texture;
    }

    Texture2DRecordingDevice m_Device;
    std::vector<Texture2D*> m_Textures;

private:
    GfxDeviceTestSwap m_DeviceSwap;
    int m_SavedLimit = 0;
};
} // namespace

TEST_F(Texture2DTest, InitTextureChecksSizeFormatSupportAndMipCount)
{
    // Format support is fixed here so that the half-float rows do not depend on what the caps held
    // before: the same kind of request is refused for one format and accepted for the other.
    GetGraphicsCaps().supportsTextureFormat[kTexFormatRHalf] = false;
    GetGraphicsCaps().supportsTextureFormat[kTexFormatRGBAHalf] = true;
    GetGraphicsCaps().supportsTextureFormat[kTexFormatRGBAFloat] = true;
    struct Row
    {
        // `message` is null for a request that succeeds, an empty string for one refused in
        // silence, and otherwise the exact text of the single message expected. `expectedMips` is
        // read only when the request succeeds.
        int width, height, format, flags, mipCount;
        bool result;
        const char* message;
        int expectedMips;
    };
    // Sides may reach the 16384 set in SetUp but not pass it. A 4 × 4 image has three levels (4,
    // 2, 1): asking for 3 gives 3, asking for -1 with mip maps gives the whole chain, and asking
    // for 5, more than exist, gives a single level. The last row needs 2^14 × 2^14 × 16 = 2^32
    // bytes, one more than 32 bits can count.
    const Row rows[] = {
        {16385, 1, kTexFormatRGBA32, 0, -1, false, "Texture has out of range width / height", 0},
        {1, -1, kTexFormatRGBA32, 0, -1, false, "Texture has out of range width / height", 0},
        {16384, 1, kTexFormatRGBA32, 0, -1, true, nullptr, 1},
        {4, 4, 0, 0, -1, false, "TextureFormat is invalid!", 0},
        {4, 4, 28, 0, -1, false, "TextureFormat is invalid!", 0},
        {4, 4, 29, 0, -1, false, "TextureFormat is invalid!", 0},
        {4, 4, 37, 0, -1, false, "TextureFormat is invalid!", 0},
        {4, 4, kTexFormatRHalf, 0, -1, false, "TextureFormat 15 is not supported on this platform", 0},
        {4, 4, kTexFormatRGBAHalf, 0, -1, true, nullptr, 1},
        // Compressed formats pass: the device decodes those it cannot sample.
        {4, 4, kTexFormatETC2_RGBA8, 0, -1, true, nullptr, 1},
        {4, 4, kTexFormatRGBA32, Texture2D::kMipMaps, 5, true, nullptr, 1},
        {4, 4, kTexFormatRGBA32, Texture2D::kMipMaps, 3, true, nullptr, 3},
        {4, 4, kTexFormatRGBA32, Texture2D::kMipMaps, -1, true, nullptr, 3},
        // 16384² RGBAFloat is 4 GB: refused without a message.
        {16384, 16384, kTexFormatRGBAFloat, 0, -1, false, "", 0},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(testing::Message() << row.width << "x" << row.height << " format " << row.format);
        Texture2D& texture = MakeTexture();
        // Every row starts from a small valid image, so a refusal can be told from a request that
        // destroyed the old image before failing.
        ASSERT_TRUE(texture.InitTexture(2, 2, kTexFormatAlpha8));
        SharedTextureData* before = texture.GetImage();
        LogCapture log;
        EXPECT_EQ(texture.InitTexture(row.width, row.height, row.format, row.flags, 1, row.mipCount), row.result);
        if (row.result)
        {
            EXPECT_EQ(log.Count(), 0u);
            EXPECT_EQ(texture.GetMipmapCount(), row.expectedMips);
            EXPECT_EQ(texture.GetImage()->GetFormat(), row.format);
            EXPECT_EQ(texture.GetDimension(), 2);
        }
        else
        {
            // A refused request leaves the texture as it was.
            EXPECT_EQ(texture.GetImage(), before);
            EXPECT_EQ(texture.GetDataWidth(), 2);
            // Reading the first character is valid because every refused row has a string, if only
            // an empty one; the null ones belong to rows that succeed.
            if (*row.message == '\0')
                EXPECT_EQ(log.Count(), 0u);
            else
            {
                // Stops here when there is no message, since the next lines index the first one.
                ASSERT_EQ(log.Count(), 1u);
                EXPECT_EQ(log.Messages()[0].text, row.message);
                EXPECT_EQ(log.Messages()[0].instanceID, texture.GetInstanceID());
            }
        }
    }
}

TEST_F(Texture2DTest, PixelWritesDuringAnUploadInFlightCopyTheImage)
{
    Texture2D& texture = MakePatternTexture(4, 4);
    SharedTextureData* alone = texture.GetImage();
    // With a single owner there is nothing to protect, so unsharing keeps the very same image and
    // costs no copy.
    texture.UnshareTextureData();
    EXPECT_EQ(texture.GetImage(), alone);

    // From here on the device keeps the reference it is given, which makes the image shared
    // between the texture and the pending upload.
    m_Device.holdImages = true;
    texture.Apply(false, false);
    ASSERT_EQ(m_Device.held.size(), 1u);
    auto* inFlight = static_cast<SharedTextureData*>(m_Device.held[0]);
    ASSERT_EQ(inFlight, alone);
    // The 64 bytes are 4 × 4 pixels of four bytes, saved so the check below can prove that the
    // write did not reach the image in flight.
    const std::vector<uint8_t> sent(inFlight->GetBytes(), inFlight->GetBytes() + 64);

    std::vector<ColorRGBA32> white(16, ColorRGBA32(255, 255, 255, 255));
    // The write finds the image shared, gives the texture its own copy and changes only that.
    // Writing in place would alter pixels that the device may not have read yet.
    texture.SetPixels32(0, white.data(), 16);
    EXPECT_NE(texture.GetImage(), inFlight);
    EXPECT_EQ(std::vector<uint8_t>(inFlight->GetBytes(), inFlight->GetBytes() + 64), sent);
    EXPECT_EQ(texture.GetImage()->GetBytes()[0], 255);
    // The texture has let go of its reference, so only the device's remains. A count of 2 would
    // mean that the old image leaks once the device releases it.
    EXPECT_EQ(inFlight->GetRefCount(), 1);
}

TEST_F(Texture2DTest, ApplyNonReadableDropsTheImageAndKeepsTheDeviceImage)
{
    Texture2D& texture = MakePatternTexture(8, 8);
    // The second argument gives up the pixels in main memory after the upload. What the device
    // holds is then the only copy, which is why the texture is no longer reloadable.
    texture.Apply(false, true);
    ASSERT_EQ(m_Device.uploads.size(), 1u);
    EXPECT_EQ(m_Device.uploads[0].flags, 1u);
    EXPECT_EQ(texture.GetImage(), nullptr);
    EXPECT_FALSE(texture.IsReadable());
    EXPECT_FALSE(texture.IsReloadable());

    // A plain unload is ignored here, because deleting the device image would lose pixels that
    // cannot be sent again. UploadToGfxDevice likewise sends nothing, as the image is still in
    // place. Passing true, as further down, deletes it regardless.
    texture.UnloadFromGfxDevice(false);
    EXPECT_TRUE(m_Device.deleted.empty());
    texture.UploadToGfxDevice();
    EXPECT_EQ(m_Device.uploads.size(), 1u);

    LogCapture log;
    // Calling the upload directly skips the check that the image is already on the device, so the
    // absence of pixels is reported.
    texture.UploadTexture();
    EXPECT_TRUE(log.Contains("No texture data available to upload"));
    texture.UnloadFromGfxDevice(true);
    EXPECT_EQ(m_Device.deleted, std::vector<TextureID>{texture.GetMainTextureID()});

    // A texture that dropped its pixels after the upload without being kept on the device takes them from its
    // file again, instead of failing to upload.
    Texture2D& dropped = MakePatternTexture(8, 8);
    // Clearing the flag and uploading without Apply drops the pixels but does not mark the texture
    // as kept on the device. That is the state in which a later upload has to fetch the pixels
    // again.
    dropped.SetIsReadable(false);
    dropped.UploadTexture();
    ASSERT_EQ(dropped.GetImage(), nullptr);
    ASSERT_FALSE(dropped.IsKeptOnDevice());
    log.Clear();
    // The sampler settings are sent again when the texture is brought back, so a growing count
    // shows that UploadToGfxDevice did its work and did not return early.
    const size_t settingsBefore = m_Device.settings.size();
    dropped.UploadToGfxDevice();
    EXPECT_FALSE(log.Contains("No texture data available to upload"));
    EXPECT_GT(m_Device.settings.size(), settingsBefore);

    // A readable texture uploads with flags 17 and keeps its pixels.
    Texture2D& readable = MakePatternTexture(8, 8);
    readable.Apply(false, false);
    EXPECT_EQ(m_Device.uploads.back().flags, 17u);
    EXPECT_NE(readable.GetImage(), nullptr);
}

TEST_F(Texture2DTest, CompressedTexturesUploadWithoutRebuildingMips)
{
    Texture2D& texture = MakeTexture();
    ASSERT_TRUE(texture.InitTexture(8, 8, kTexFormatETC2_RGBA8, Texture2D::kMipMaps));
    LogCapture log;
    // Apply is asked to rebuild the mip maps, yet it skips that step for a compressed format
    // without a message and still uploads. Only the direct call to RebuildMipMap below reports
    // that it cannot be done.
    texture.Apply(true, false);
    EXPECT_EQ(log.Count(), 0u);
    ASSERT_EQ(m_Device.uploads.size(), 1u);
    EXPECT_EQ(m_Device.uploads[0].format, kTexFormatETC2_RGBA8);
    texture.RebuildMipMap();
    ASSERT_EQ(log.Count(), 1u);
    EXPECT_EQ(log.Messages()[0].text, "Rebuilding mipmaps of compressed textures is not supported");

    // Uncompressed: level 1 becomes the average of level 0.
    Texture2D& plain = MakeTexture();
    ASSERT_TRUE(plain.InitTexture(2, 2, kTexFormatRGBA32, Texture2D::kMipMaps));
    uint8_t* bytes = plain.GetImage()->GetBytes();
    // The first row of two pixels becomes 100 in each channel and the second 200. Level 0 takes 16
    // bytes, so level 1 starts at byte 16, and its one pixel is (100 + 100 + 200 + 200) / 4 = 150.
    for (int i = 0; i < 16; ++i)
        bytes[i] = static_cast<uint8_t>(i < 8 ? 100 : 200);
    plain.Apply(true, false);
    EXPECT_EQ(plain.GetImage()->GetBytes()[16], 150);
    EXPECT_EQ(m_Device.uploads.back().mipCount, 2);
}

TEST_F(Texture2DTest, RestrictedNonPowerOfTwoUploadsAScaledImageAndAPaddedCopy)
{
    // At this level only mipmapped textures need power-of-two sides. The flat texture therefore
    // goes up once at 100 × 60, while the one with mip maps is rounded up to 128 × 64 and sent as
    // two images.
    GetGraphicsCaps().npotSupport = 1;
    Texture2D& flat = MakePatternTexture(100, 60);
    EXPECT_EQ(flat.GetGPUWidth(), 100);
    EXPECT_EQ(flat.GetGPUHeight(), 60);
    flat.Apply(false, false);
    ASSERT_EQ(m_Device.uploads.size(), 1u);
    EXPECT_EQ(m_Device.uploads[0].width, 100);
    EXPECT_FALSE(flat.HasPaddedCopy());

    m_Device.uploads.clear();
    Texture2D& texture = MakePatternTexture(100, 60, Texture2D::kMipMaps);
    EXPECT_EQ(texture.GetGPUWidth(), 128);
    EXPECT_EQ(texture.GetGPUHeight(), 64);
    texture.Apply(false, false);
    ASSERT_EQ(m_Device.uploads.size(), 2u);
    // These references point into the device's vector and stay valid only as long as no further
    // upload is recorded, so the rest of the test must not call Apply.
    const Texture2DUploadRecord& main = m_Device.uploads[0];
    const Texture2DUploadRecord& padded = m_Device.uploads[1];
    EXPECT_EQ(main.texture, texture.GetMainTextureID());
    EXPECT_EQ(main.width, 128);
    EXPECT_EQ(main.height, 64);
    // The chain of the enlarged image: 128, 64, 32, 16, 8, 4, 2, 1.
    EXPECT_EQ(main.mipCount, 8);
    EXPECT_TRUE(texture.HasPaddedCopy());
    // Once a padded copy exists, its id is the one the texture hands out, and the lookup by id has
    // to lead from it back to the texture.
    EXPECT_EQ(texture.GetTextureID(), texture.GetPaddedCopyTextureID());
    EXPECT_EQ(padded.texture, texture.GetPaddedCopyTextureID());
    EXPECT_EQ(padded.flags, 1u);
    ASSERT_EQ(padded.width, 128);
    ASSERT_EQ(padded.height, 64);
    EXPECT_EQ(Texture::FindTextureByID(texture.GetPaddedCopyTextureID()), &texture);
    // The texel size follows the 100 columns of real data and not the 128 on the device.
    EXPECT_FLOAT_EQ(texture.GetTexelSize().x, 1.0f / 100.0f);

    // The padded copy: the pixels unscaled in the corner, the last column and row repeated.
    const uint8_t* source = texture.GetImage()->GetBytes();
    // The samples take the first, a middle and the last source position, then the first and last
    // padding position on each axis. The two images have different row lengths, 128 and 100
    // pixels: padded (100, 60) is pixel 60 × 128 + 100 = 7780 and must equal source (99, 59),
    // pixel 59 × 100 + 99 = 5999.
    for (int y : {0, 30, 59, 60, 63})
        for (int x : {0, 50, 99, 100, 127})
        {
            const int sx = std::min(x, 99), sy = std::min(y, 59);
            EXPECT_EQ(0, std::memcmp(&padded.bytes[(y * 128 + x) * 4], &source[(sy * 100 + sx) * 4], 4))
                << x << "," << y;
        }
    // The main image is scaled: its corners are the source's corners.
    EXPECT_EQ(0, std::memcmp(&main.bytes[0], &source[0], 4));
}

// A texture streamed from a resource file onto a device that needs other sizes gets, from the background
// upload, exactly the images the synchronous upload of the same pixels sends.
TEST_F(Texture2DTest, StreamedTexturesThatNeedResizingUploadWhatTheSynchronousUploadSends)
{
    // Both caps together make every case below need another size: 100 × 60 becomes 128 × 64, the 2
    // × 2 ETC image one whole 4 × 4 block, 12 × 12 becomes 16 × 16, and 6 × 3 becomes 8 × 4.
    GetGraphicsCaps().npotSupport = 1;
    GetGraphicsCaps().compressedTexturesNeedPowerOfTwo = true;
    // The read manager is created only when none exists yet, as it may already be running when
    // this test starts.
    if (GetAsyncReadManagerPtr() == nullptr)
        CreateAsyncReadManager();
    CreateAsyncUploadManager();
    AsyncUploadManager& manager = *GetAsyncUploadManager();
    TemporaryFolder folder;
    ASSERT_TRUE(folder.Create("streamedresize"));
    const struct
    {
        int width, height, format, flags, usageMode;
    } cases[] = {{100, 60, kTexFormatRGBA32, Texture2D::kMipMaps, 0},
                 {2, 2, kTexFormatETC_RGB4, 0, 0},
                 // Compressed and not a power of two: an RGBA32 main image, the padded copy in its own format.
                 {12, 12, kTexFormatDXT5, 0, 0},
                 {6, 3, kTexFormatRGB24, Texture2D::kMipMaps, 0},
                 // Usage mode 6: only the padded image, under the texture id, and no padded copy.
                 {6, 3, kTexFormatRGB24, Texture2D::kMipMaps, 6}};
    // Prepared at once on this thread, then on the job workers while this thread keeps stepping.
    const bool ownJobSystem = !HasJobQueue();
    for (bool onJobs : {false, true})
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.format);
            SCOPED_TRACE(c.usageMode);
            SCOPED_TRACE(onJobs);
            if (onJobs && !HasJobQueue())
                CreateJobSystem();
            if (!onJobs && ownJobSystem && HasJobQueue())
                DestroyJobSystem();
            // Two textures with the same pixels: the first is uploaded synchronously and gives the
            // expected images, the second goes through the file and the background upload.
            Texture2D* twins[2] = {&MakeTexture(), &MakeTexture()};
            for (Texture2D* texture : twins)
            {
                ASSERT_TRUE(texture->InitTexture(c.width, c.height, c.format, c.flags));
                // The usage mode must be set before either upload starts, since it decides whether
                // one or two images are sent.
                texture->SetUsageMode(c.usageMode);
                SharedTextureData& image = *texture->GetImage();
                // The i / 5 term keeps the pattern from repeating every 256 bytes: byte 4 is 28
                // but byte 260 is 1820 + 52 = 1872, stored as 80. A block or row taken from the
                // wrong place therefore shows up in the comparison.
                for (size_t i = 0; i < image.GetByteCount(); ++i)
                    image.GetBytes()[i] = static_cast<uint8_t>(i * 7 + i / 5);
            }
            m_Device.uploads.clear();
            twins[0]->UploadTexture();
            // Copied, because the device's list is cleared and filled again by the second twin.
            const std::vector<Texture2DUploadRecord> expected = m_Device.uploads;
            const size_t images = c.usageMode == 6 ? 1 : 2;
            ASSERT_EQ(expected.size(), images);
            if (c.format == kTexFormatDXT5)
            {
                EXPECT_EQ(expected[0].format, kTexFormatRGBA32);
                EXPECT_EQ(expected[1].format, kTexFormatDXT5);
                EXPECT_EQ(expected[1].width, 16);
            }

            // The name carries format, usage mode and pass, so no two runs share a file. The two
            // RGB24 cases differ only in their usage mode.
            const std::string path = folder.GetPath() + "/tex" + std::to_string(c.format) + "u" +
                                     std::to_string(c.usageMode) + (onJobs ? "j" : "") + ".resS";
            const SharedTextureData& image = *twins[1]->GetImage();
            FILE* file = std::fopen(path.c_str(), "wb");
            ASSERT_NE(file, nullptr);
            // The file holds the bare pixel bytes, which the background read then takes in place
            // of the image in memory.
            ASSERT_EQ(std::fwrite(image.GetBytes(), 1, static_cast<size_t>(image.GetImageSize()), file),
                      static_cast<size_t>(image.GetImageSize()));
            std::fclose(file);
            twins[1]->GetStreamData().path = path.c_str();
            m_Device.uploads.clear();
            ASSERT_TRUE(twins[1]->StartAsyncUpload());
            // Taken by value before stepping, so the loop goes on asking about this one upload
            // whatever the texture does with its own record of it.
            const AsyncUploadFence pending = twins[1]->GetAsyncUploadCommand();
            // The bound turns an upload that does not complete into a failed assertion after the
            // loop instead of a test that hangs.
            for (int i = 0; i < 20000 && !AsyncUploadManager::IsCommandDone(pending.command, pending.fence); ++i)
            {
                // Uploads run on this thread, inside this call, which is why the device's list can
                // be read without a lock. Each round lets finished work reach the device and then
                // waits for the read in progress.
                manager.AsyncResourceUpload(m_Device, 10, 1, 0);
                manager.WaitForCurrentRead();
                // A read that is done may still wait for its resized images on a job worker.
                if (pending.command->jobScheduled)
                    SyncFenceNoClear(pending.command->jobFence);
            }
            ASSERT_TRUE(AsyncUploadManager::IsCommandDone(pending.command, pending.fence));
            ASSERT_EQ(m_Device.uploads.size(), images);
            EXPECT_EQ(twins[1]->HasPaddedCopy(), images == 2);
            // Sizes derived for the streamed twin must agree with the synchronous one, as
            // materials read them whichever way the pixels arrived.
            EXPECT_EQ(twins[1]->GetGPUWidth(), twins[0]->GetGPUWidth());
            EXPECT_EQ(twins[1]->GetTexelSize().x, twins[0]->GetTexelSize().x);
            EXPECT_EQ(m_Device.uploads[0].texture, twins[1]->GetMainTextureID());
            if (images == 2)
            {
                EXPECT_EQ(m_Device.uploads[1].texture, twins[1]->GetPaddedCopyTextureID());
            }
            // Everything except the texture ids is compared with the synchronous upload. Each twin
            // has ids of its own, and those were checked above.
            for (size_t i = 0; i < images; ++i)
            {
                const Texture2DUploadRecord& got = m_Device.uploads[i];
                EXPECT_EQ(got.width, expected[i].width) << i;
                EXPECT_EQ(got.height, expected[i].height) << i;
                EXPECT_EQ(got.format, expected[i].format) << i;
                EXPECT_EQ(got.mipCount, expected[i].mipCount) << i;
                EXPECT_TRUE(got.bytes == expected[i].bytes) << i;
            }
        }
    if (ownJobSystem)
        DestroyJobSystem();
    // Once idle the ring goes.
    manager.AsyncResourceUpload(m_Device, 10, 1, 0);
    EXPECT_EQ(manager.GetBufferCapacity(), 0);
}

// A streamed texture destroyed before its background upload ran waits for it first: uploaded later, it would
// land under ids the texture gave back.
TEST_F(Texture2DTest, DestroyingAStreamedTextureFinishesItsUploadBeforeDeletingIt)
{
    if (GetAsyncReadManagerPtr() == nullptr)
        CreateAsyncReadManager();
    CreateAsyncUploadManager();
    TemporaryFolder folder;
    ASSERT_TRUE(folder.Create("streameddestroy"));
    // Created by hand and not through MakeTexture, because the test destroys it itself and
    // TearDown would free it a second time.
    auto* texture = static_cast<Texture2D*>(Object::AssignNewInstanceID(VANTO_NEW(Texture2D, kMemTest)(kMemTest)));
    ASSERT_TRUE(texture->InitTexture(4, 4, kTexFormatRGBA32));
    const std::string path = folder.GetPath() + "/pixels.resS";
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(std::fwrite(texture->GetImage()->GetBytes(), 1, 64, file), 64u);
    std::fclose(file);
    texture->GetStreamData().path = path.c_str();
    ASSERT_TRUE(texture->StartAsyncUpload());
    // The id has to be read now, as the texture no longer exists when it is compared.
    const TextureID id = texture->GetMainTextureID();
    // Clearing both lists makes sure that what is counted below comes from the destruction alone.
    m_Device.uploads.clear();
    m_Device.deleted.clear();
    // The manager has not been stepped, so the pending upload has to be carried out inside this
    // call, ahead of the deletion of its id.
    DestroyAndFreeObject(texture);
    ASSERT_EQ(m_Device.uploads.size(), 1u);
    EXPECT_EQ(m_Device.uploads[0].texture, id);
    EXPECT_EQ(m_Device.deleted, std::vector<TextureID>{id});
    // A further step must find nothing left to do. A second upload here would go to an id that has
    // already been given back.
    GetAsyncUploadManager()->AsyncResourceUpload(m_Device, 10, 1, 0);
    EXPECT_EQ(m_Device.uploads.size(), 1u);
}

TEST_F(Texture2DTest, BlockFormatsRoundUpToWholeBlocks)
{
    Texture2D& texture = MakeTexture();
    // Even with full support for odd sizes, a block format cannot go below one block, so 2 × 2 is
    // uploaded as 4 × 4. That difference alone is enough to cause a decoded main image and a
    // padded copy.
    ASSERT_TRUE(texture.InitTexture(2, 2, kTexFormatETC_RGB4));
    EXPECT_EQ(texture.GetGPUWidth(), 4);
    EXPECT_EQ(texture.GetGPUHeight(), 4);
    // One block: base colour (individual mode) red 0xF0, all pixels the base.
    uint8_t* block = texture.GetImage()->GetBytes();
    const uint8_t red[8] = {0xF0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    std::memcpy(block, red, 8);
    texture.Apply(false, false);
    ASSERT_EQ(m_Device.uploads.size(), 2u);
    EXPECT_EQ(m_Device.uploads[0].format, kTexFormatRGBA32);
    EXPECT_EQ(m_Device.uploads[0].width, 4);
    // The high four bits of the first byte are the red of the first half of the block. 0xF expands
    // to 0xFF, and the small brightness step added on top is clamped at 255.
    EXPECT_EQ(m_Device.uploads[0].bytes[0], 0xFF);
    EXPECT_EQ(m_Device.uploads[1].format, kTexFormatETC_RGB4);
    EXPECT_EQ(m_Device.uploads[1].width, 4);
    // The padded copy keeps its format, so its single block must arrive byte for byte and not be
    // decoded and encoded again.
    EXPECT_EQ(0, std::memcmp(m_Device.uploads[1].bytes.data(), red, 8));
}

TEST_F(Texture2DTest, MasterTextureLimitDropsLevelsButNotBelowEightPixels)
{
    // A limit of 2 drops up to two levels but stops at a side of 8: 64 loses two levels and
    // becomes 16, 32 loses two and becomes 8, 16 loses just one, and 8 loses none.
    Texture::SetMasterTextureLimit(2, false);
    struct Row
    {
        int size, uploadedSize;
    };
    const Row rows[] = {{64, 16}, {32, 8}, {16, 8}, {8, 8}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.size);
        m_Device.uploads.clear();
        Texture2D& texture = MakePatternTexture(row.size, row.size, Texture2D::kMipMaps);
        texture.Apply(false, false);
        ASSERT_EQ(m_Device.uploads.size(), 1u);
        const Texture2DUploadRecord& upload = m_Device.uploads[0];
        EXPECT_EQ(upload.width, row.uploadedSize);
        EXPECT_EQ(upload.mipCount, CalculateMipMapCount(row.uploadedSize, row.uploadedSize, 1));
        // The bytes of the dropped levels are the difference between the two chains. From 64 to 16
        // that is 21844 - 1364 = 20480, which equals (64 × 64 + 32 × 32) × 4, so the upload must
        // start at that offset in the image.
        const size_t skipped = CalculateImageMipMapSize(row.size, row.size, kTexFormatRGBA32) -
                               CalculateImageMipMapSize(row.uploadedSize, row.uploadedSize, kTexFormatRGBA32);
        EXPECT_EQ(upload.bytes.size(), CalculateImageMipMapSize(row.uploadedSize, row.uploadedSize, kTexFormatRGBA32));
        EXPECT_EQ(0, std::memcmp(upload.bytes.data(), texture.GetImage()->GetBytes() + skipped, 4));
    }

    // Larger than the device allows even at its last level: one fallback pixel.
    Texture::SetMasterTextureLimit(0, false);
    GetGraphicsCaps().maxTextureSize = 4;
    m_Device.uploads.clear();
    MakePatternTexture(8, 8).Apply(false, false);
    ASSERT_EQ(m_Device.uploads.size(), 1u);
    EXPECT_EQ(m_Device.uploads[0].format, kTexFormatARGB32);
    EXPECT_EQ(m_Device.uploads[0].bytes, (std::vector<uint8_t>{0xFF, 0x80, 0x80, 0xFF}));
}

TEST_F(Texture2DTest, DeviceSizeRules)
{
    struct Row
    {
        int npot;
        bool compressedNeedPowerOfTwo;
        int size;
        bool mips;
        int format, expected;
    };
    // At level 0 a side of 100 becomes 128 with or without mip maps; at level 1 only with them.
    // ETC rounds 6 up to two whole blocks, 8. The power-of-two rule for compressed formats turns
    // 12 into 16 at level 1 but leaves it alone at level 2. For the saturating rows, rounding
    // INT_MAX up to a multiple of 4, or 2^30 + 1 to a power of two, would give 2^31, which an int
    // cannot hold.
    const Row rows[] = {
        {2, false, 100, true, kTexFormatRGBA32, 100},
        {1, false, 100, true, kTexFormatRGBA32, 128},
        {1, false, 100, false, kTexFormatRGBA32, 100},
        {0, false, 100, false, kTexFormatRGBA32, 128},
        {2, false, 6, false, kTexFormatETC_RGB4, 8},
        {1, true, 12, false, kTexFormatETC_RGB4, 16},
        {2, true, 12, false, kTexFormatETC_RGB4, 12},
        {0, false, 0, false, kTexFormatRGBA32, 0},
        // Sizes from a damaged file near the integer ceiling saturate rather than wrap negative.
        {2, false, INT_MAX, false, kTexFormatETC_RGB4, INT_MAX},
        {0, false, INT_MAX, false, kTexFormatRGBA32, INT_MAX},
        {1, true, (1 << 30) + 1, false, kTexFormatETC_RGB4, INT_MAX},
    };
    for (const Row& row : rows)
    {
        GetGraphicsCaps().npotSupport = row.npot;
        GetGraphicsCaps().compressedTexturesNeedPowerOfTwo = row.compressedNeedPowerOfTwo;
        EXPECT_EQ(GetDeviceTextureSize(row.size, row.mips, row.format), row.expected)
            << row.npot << " " << row.size << " " << row.format;
    }
    // The axis that needs more halvings decides. From 256 × 64 to 64 × 64 the width needs two;
    // from 64 × 256 to 64 × 16 the height needs four, as 256 / 16 = 2^4. A target larger than the
    // source gives level 0 and no negative level.
    EXPECT_EQ(GetMipLevelForSize(256, 64, 64, 64), 2);
    EXPECT_EQ(GetMipLevelForSize(64, 256, 64, 16), 4);
    EXPECT_EQ(GetMipLevelForSize(16, 16, 64, 64), 0);
}

TEST_F(Texture2DTest, StreamedTextureWithoutUploadCommandReports)
{
    Texture2D& texture = MakePatternTexture(4, 4);
    // The path marks the pixels as living in a file, but no background upload was started. Waking
    // the texture then reports that and drops even the image it had, so nothing is sent.
    texture.GetStreamData().path = "sharedassets0.resS";
    LogCapture log;
    texture.AwakeFromLoad(0);
    EXPECT_TRUE(log.Contains("No texture data available. Please mark the texture readable or don't instantiate it."));
    EXPECT_EQ(texture.GetImage(), nullptr);
    EXPECT_TRUE(m_Device.uploads.empty());
}

namespace
{
// Serializes the texture in the plain stream form and returns the bytes. The writer buffers, so
// CompleteWriting has to succeed before the array is complete.
dynamic_array<uint8_t> Texture2DWriteStream(Texture2D& texture)
{
    dynamic_array<uint8_t> bytes(kMemTest);
    MemoryCacheWriter cache(bytes);
    StreamWriter writer(0);
    writer.GetCachedWriter().InitWrite(cache);
    texture.TransferWrite(writer);
    // EXPECT evaluates the call that finishes the writing, so this line is part of the work and
    // not only a check.
    EXPECT_TRUE(writer.GetCachedWriter().CompleteWriting());
    return bytes;
}

// Reads the bytes into an existing texture. The reader type chooses the byte order, and the flags
// go straight to that reader.
template <typename Reader>
void Texture2DReadStream(Texture2D& texture, const dynamic_array<uint8_t>& bytes, int flags = 0)
{
    MemoryCacheReader cache(bytes);
    Reader reader(flags, kMemTest);
    reader.GetCachedReader().InitRead(cache, 0, bytes.size());
    // Decided at compile time, since each reader type fits only its own transfer method and the
    // other call must not be instantiated for it.
    if constexpr (std::is_same_v<Reader, SwappedStreamReader>)
        texture.TransferSwappedRead(reader);
    else
        texture.TransferRead(reader);
    reader.GetCachedReader().End();
}

// Copies the four bytes out, which works at any alignment. The caller must make sure that offset +
// 4 lies within the array.
int32_t Texture2DWordAt(const dynamic_array<uint8_t>& bytes, size_t offset)
{
    int32_t value;
    std::memcpy(&value, bytes.data() + offset, 4);
    return value;
}

// The stream form with every scalar's bytes reversed.
void Texture2DPushSwapped(std::vector<uint8_t>& out, uint32_t value)
{
    // Appends the highest byte first, so 2 becomes 00 00 00 02.
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(value >> shift));
}
} // namespace

TEST_F(Texture2DTest, StreamLayoutRoundTripsAndPadsAfterReadable)
{
    Texture2D& texture = MakePatternTexture(4, 2, Texture2D::kMipMaps);
    texture.SetName("abc");
    texture.SetFilterMode(2);
    texture.SetWrapMode(1);
    texture.SetUsageMode(3);
    texture.SetStoredColorSpace(1);
    texture.GetStreamData().offset = 7;
    // The name's length takes bytes 0 to 3 and "abc" with its pad bytes 4 to 7, so the width
    // starts at 8. All the later offsets in this test depend on the length of that name.
    const dynamic_array<uint8_t> bytes = Texture2DWriteStream(texture);
    // "abc" + 1 pad, then width, height, image size, format, mip count, readable + 3 pad, image count.
    EXPECT_EQ(Texture2DWordAt(bytes, 8), 4);
    EXPECT_EQ(Texture2DWordAt(bytes, 12), 2);
    // The three levels hold 8, 2 and 1 pixels, so this is 11 × 4 = 44 bytes, in line with the mip
    // count of 3 two words further on.
    EXPECT_EQ(Texture2DWordAt(bytes, 16), static_cast<int32_t>(CalculateImageMipMapSize(4, 2, kTexFormatRGBA32)));
    EXPECT_EQ(Texture2DWordAt(bytes, 20), kTexFormatRGBA32);
    EXPECT_EQ(Texture2DWordAt(bytes, 24), 3);
    EXPECT_EQ(Texture2DWordAt(bytes, 28), 1); // readable, then three zero bytes
    EXPECT_EQ(Texture2DWordAt(bytes, 32), 1);
    EXPECT_EQ(Texture2DWordAt(bytes, 36), 2);

    Texture2D& copy = MakeTexture();
    Texture2DReadStream<StreamReader>(copy, bytes);
    EXPECT_STREQ(copy.GetName(), "abc");
    EXPECT_EQ(copy.GetDataWidth(), 4);
    EXPECT_EQ(copy.GetDataHeight(), 2);
    EXPECT_EQ(copy.GetMipmapCount(), 3);
    EXPECT_EQ(copy.GetFilterMode(), 2);
    EXPECT_EQ(copy.GetWrapMode(), 1);
    EXPECT_EQ(copy.GetUsageMode(), 3);
    EXPECT_EQ(copy.GetStoredColorSpace(), 1);
    EXPECT_EQ(copy.GetStreamData().offset, 7u);
    ASSERT_NE(copy.GetImage(), nullptr);
    EXPECT_EQ(0, std::memcmp(copy.GetImage()->GetBytes(), texture.GetImage()->GetBytes(),
                             CalculateImageMipMapSize(4, 2, kTexFormatRGBA32)));
    // Writing the copy again must give the same length, so no field was lost or added on the way.
    EXPECT_EQ(Texture2DWriteStream(copy).size(), bytes.size());

    // Reference remapping touches nothing of the texture.
    ReferenceRemapper remapper(0, false);
    copy.TransferRemap(remapper);
    EXPECT_EQ(copy.GetDataWidth(), 4);

    // Not readable after upload: zeros, mip count 1, no bytes.
    Texture2D& gone = MakePatternTexture(4, 4);
    gone.Apply(false, true);
    // This texture has no name, so only the zero length precedes the width. Every offset is 4 less
    // than in the first half of the test.
    const dynamic_array<uint8_t> empty = Texture2DWriteStream(gone);
    EXPECT_EQ(Texture2DWordAt(empty, 4), 0);
    EXPECT_EQ(Texture2DWordAt(empty, 8), 0);
    EXPECT_EQ(Texture2DWordAt(empty, 12), 0);
    EXPECT_EQ(Texture2DWordAt(empty, 16), 0);
    EXPECT_EQ(Texture2DWordAt(empty, 20), 1);
    EXPECT_EQ(Texture2DWordAt(empty, 24), 0); // not readable
    EXPECT_EQ(Texture2DWordAt(empty, 28), 0);
    // Read back: a description without bytes.
    Texture2D& description = MakeTexture();
    Texture2DReadStream<StreamReader>(description, empty);
    ASSERT_NE(description.GetImage(), nullptr);
    EXPECT_EQ(description.GetImage()->GetByteCount(), 0u);
    EXPECT_FALSE(description.IsReadable());
    // Awoken, a description of a 4 × 4 image without bytes sends nothing (it once sent 64 bytes from null).
    Texture2D& claimed = MakeTexture();
    dynamic_array<uint8_t> claiming = Texture2DWriteStream(gone);
    const int32_t four = 4, sixtyFour = 64, rgba = kTexFormatRGBA32;
    // The header now claims 4 × 4 RGBA32 with 64 bytes, while the stream still ends without any
    // pixel bytes.
    std::memcpy(claiming.data() + 4, &four, 4);
    std::memcpy(claiming.data() + 8, &four, 4);
    std::memcpy(claiming.data() + 12, &sixtyFour, 4);
    std::memcpy(claiming.data() + 16, &rgba, 4);
    Texture2DReadStream<StreamReader>(claimed, claiming);
    // The claimed width is kept, which proves that the texture does look like a 4 × 4 image when
    // it wakes. The empty upload list is then due to the missing bytes and not to a size of zero.
    ASSERT_EQ(claimed.GetDataWidth(), 4);
    m_Device.uploads.clear();
    claimed.AwakeFromLoad(0);
    EXPECT_TRUE(m_Device.uploads.empty());
}

TEST_F(Texture2DTest, AStoredHeaderClaimingMoreThanItsBytesMakesNoImage)
{
    // 16384 x 16384 RGBA, 1 GB, claimed by a readable header with 64 stored bytes or none at all.
    const int32_t side = 16384, gigabyte = 1 << 30, readable = 1;
    // Takes its array by value and returns the changed copy. The offsets are those of a texture
    // without a name: width at 4, height at 8, image size at 12 and the readable byte at 24.
    const auto claimHuge = [&](dynamic_array<uint8_t> bytes)
    {
        std::memcpy(bytes.data() + 4, &side, 4);
        std::memcpy(bytes.data() + 8, &side, 4);
        std::memcpy(bytes.data() + 12, &gigabyte, 4);
        std::memcpy(bytes.data() + 24, &readable, 4);
        return bytes;
    };
    Texture2D& withBytes = MakePatternTexture(4, 4);
    Texture2D& withoutBytes = MakePatternTexture(4, 4);
    // Applying as non-readable removes the pixels, so this source writes a header followed by no
    // bytes. The lambda sets the readable flag again for it.
    withoutBytes.Apply(false, true);
    for (Texture2D* source : {&withBytes, &withoutBytes})
    {
        Texture2D& read = MakeTexture();
        Texture2DReadStream<StreamReader>(read, claimHuge(Texture2DWriteStream(*source)));
        // The sides read as stored, but the image has no bytes, so the claimed gigabyte is not
        // allocated on the word of the header.
        EXPECT_EQ(read.GetDataWidth(), side);
        ASSERT_NE(read.GetImage(), nullptr);
        EXPECT_EQ(read.GetImage()->GetByteCount(), 0u);
    }
}

// Images of an unknown format, of no pixels or bytes, of fewer bytes than their first level, or more of them
// than the stored bytes hold: the texture reads as one without images, so a rebuild of its mip maps has
// nothing to walk (a header of two billion empty images of an unknown format made Apply spin that many
// times) and an upload nothing to size by the stored sides.
TEST_F(Texture2DTest, StoredImagesTheBytesCannotHoldReadAsNone)
{
    const dynamic_array<uint8_t> bytes = Texture2DWriteStream(MakePatternTexture(4, 4));
    // These two words fix the offsets patched below: image size at 12 and image count at 28. If
    // the layout moves, the test stops here instead of patching other fields.
    ASSERT_EQ(Texture2DWordAt(bytes, 12), 64);
    ASSERT_EQ(Texture2DWordAt(bytes, 28), 1);
    struct Case
    {
        // The first four members go into the header; `imagesRead` is the count the texture must
        // report after reading it.
        int32_t side, format, imageSize, imageCount, imagesRead;
    };
    // The stream holds 64 bytes. Three images of 64 would need 192, and a side of 16384 needs a
    // gigabyte for its first level. The last case is the control: one 4 × 4 image of exactly 64
    // bytes is kept, although its two smaller levels are not stored.
    for (const Case c :
         {Case{4, 16777216, 0, 1986616399, 0}, Case{4, 16777216, 64, 1, 0}, Case{4, kTexFormatRGBA32, 0, 1986616399, 0},
          Case{4, kTexFormatRGBA32, 64, 3, 0}, Case{16384, kTexFormatRGBA32, 64, 1, 0},
          Case{0, kTexFormatRGBA32, 64, 1, 0}, Case{4, kTexFormatRGBA32, 64, 1, 1}})
    {
        SCOPED_TRACE(testing::Message() << c.side << " " << c.format << " " << c.imageSize << " " << c.imageCount);
        dynamic_array<uint8_t> changed = bytes;
        // With mip maps, so that Apply rebuilds them.
        const int32_t threeMips = 3;
        std::memcpy(changed.data() + 4, &c.side, 4);
        std::memcpy(changed.data() + 8, &c.side, 4);
        std::memcpy(changed.data() + 12, &c.imageSize, 4);
        std::memcpy(changed.data() + 16, &c.format, 4);
        std::memcpy(changed.data() + 20, &threeMips, 4);
        std::memcpy(changed.data() + 28, &c.imageCount, 4);
        Texture2D& read = MakeTexture();
        Texture2DReadStream<StreamReader>(read, changed);
        ASSERT_NE(read.GetImage(), nullptr);
        EXPECT_EQ(read.GetImage()->GetImageCount(), c.imagesRead);
        // Bytes and image count must agree: an image without a count, or a count without bytes,
        // would fail.
        EXPECT_EQ(read.GetImage()->GetByteCount() != 0, c.imagesRead != 0);
        // Coming back promptly is the test here, because both the rebuild and the upload loop over
        // whatever count was read.
        read.Apply(true, false);
    }
}

// A stored mip count of levels the sides do not have reads as one level, as InitTexture takes it: the upload of a
// padded texture walked every level named (620 million from a damaged header, found by fuzzing).
TEST_F(Texture2DTest, AStoredMipCountBeyondTheSidesLevelsReadsAsOne)
{
    const dynamic_array<uint8_t> bytes = Texture2DWriteStream(MakePatternTexture(6, 4));
    ASSERT_EQ(Texture2DWordAt(bytes, 4), 6);
    ASSERT_EQ(Texture2DWordAt(bytes, 20), 1);
    // Computed through the device sizes, since those decide how many levels an upload may walk.
    // With full support 6 × 4 stays as it is, and its chain of 6, 3, 1 has three levels.
    const int32_t fullChain = CalculateMipMapCount(GetDeviceTextureSize(6, true, kTexFormatRGBA32),
                                                   GetDeviceTextureSize(4, true, kTexFormatRGBA32), 1);
    struct Case
    {
        int32_t stored, read;
    };
    // Only counts from 1 up to the full chain are kept. Here 3 and the partial chain of 2 stay,
    // while 4, zero and the negative ones become 1.
    for (const Case c : {Case{0x24FFFFFF, 1}, Case{fullChain + 1, 1}, Case{0, 1}, Case{-3, 1}, Case{INT32_MIN, 1},
                         Case{fullChain, fullChain}, Case{2, 2}})
    {
        SCOPED_TRACE(c.stored);
        dynamic_array<uint8_t> changed = bytes;
        std::memcpy(changed.data() + 20, &c.stored, 4);
        Texture2D& read = MakeTexture();
        Texture2DReadStream<StreamReader>(read, changed);
        ASSERT_EQ(c.read, read.GetMipmapCount());
        ASSERT_NE(read.GetImage(), nullptr);
        // The texture and its image keep the count separately and must give the same answer, or an
        // upload could walk levels the image lacks.
        EXPECT_EQ(c.read, read.GetImage()->GetMipCount());
        read.Apply(false, false);
    }
}

// A PVRTC level is no grid of 4 × 4 blocks: padded to the power-of-two sides a device wants, it stays cleared rather
// than being copied block by block, which read and wrote past both levels (found by fuzzing).
TEST_F(Texture2DTest, APVRTCTexturePaddedToOtherSidesIsNotCopiedAsBlocks)
{
    GraphicsCaps& caps = GetGraphicsCaps();
    const int savedNpotSupport = caps.npotSupport;
    // Level 0 asks for powers of two even without mip maps, so 36 is padded to 64, while 8 already
    // fits.
    caps.npotSupport = 0;
    // Filled with a value other than zero, so that even one byte copied into the padded level
    // would stand out against the cleared result.
    const std::vector<uint8_t> pixels(CalculateImageSize(36, 8, kTexFormatPVRTC_RGBA2), 0x5A);
    Texture2DRecord record;
    record.width = 36;
    record.height = 8;
    record.format = kTexFormatPVRTC_RGBA2;
    record.usageMode = 6; // always padded: the padded image is the one uploaded
    // The record only points at the pixels, so the vector has to live until WriteTexture2D has
    // returned.
    record.pixels = pixels.data();
    dynamic_array<uint8_t> bytes(kMemTest);
    WriteTexture2D(record, false, bytes);
    Texture2D& read = MakeTexture();
    Texture2DReadStream<StreamReader>(read, bytes);
    read.Apply(false, false);
    // Restored before the assertions, because a failing ASSERT leaves the function at once.
    caps.npotSupport = savedNpotSupport;
    ASSERT_EQ(1u, m_Device.uploads.size());
    const Texture2DUploadRecord& upload = m_Device.uploads[0];
    EXPECT_EQ(64, upload.width);
    EXPECT_EQ(8, upload.height);
    EXPECT_EQ(CalculateImageSize(64, 8, kTexFormatPVRTC_RGBA2), upload.bytes.size());
    EXPECT_EQ(std::vector<uint8_t>(upload.bytes.size(), 0), upload.bytes);
}

TEST_F(Texture2DTest, SwappedStreamSwapsSixteenBitPixelWords)
{
    std::vector<uint8_t> stream;
    // A name of length zero has neither characters nor padding, so the width follows directly.
    Texture2DPushSwapped(stream, 0);                // name
    Texture2DPushSwapped(stream, 2);                // width
    Texture2DPushSwapped(stream, 1);                // height
    Texture2DPushSwapped(stream, 4);                // image size
    Texture2DPushSwapped(stream, kTexFormatRGB565); // format
    Texture2DPushSwapped(stream, 1);                // mip count
    // Written as raw bytes because the flag is a single byte, which has no order to reverse. Three
    // zeros pad it to the next word.
    stream.insert(stream.end(), {1, 0, 0, 0});      // readable
    Texture2DPushSwapped(stream, 1);                // image count
    Texture2DPushSwapped(stream, 2);                // dimension
    for (int i = 0; i < 4; ++i)
        Texture2DPushSwapped(stream, 0); // settings
    Texture2DPushSwapped(stream, 0);     // usage mode
    Texture2DPushSwapped(stream, 0);     // colour space
    Texture2DPushSwapped(stream, 4);     // image data
    // The two RGB565 pixels as stored, high byte first. The reader must swap within each pair of
    // bytes, giving 34 12 78 56. Swapping all four as one word would give 78 56 34 12.
    stream.insert(stream.end(), {0x12, 0x34, 0x56, 0x78});
    for (int i = 0; i < 3; ++i)
        Texture2DPushSwapped(stream, 0); // stream data
    dynamic_array<uint8_t> bytes(kMemTest);
    bytes.assign(stream.data(), stream.data() + stream.size());
    Texture2D& texture = MakeTexture();
    Texture2DReadStream<SwappedStreamReader>(texture, bytes);
    ASSERT_NE(texture.GetImage(), nullptr);
    EXPECT_EQ(texture.GetDataWidth(), 2);
    EXPECT_EQ(texture.GetTextureFormat(), kTexFormatRGB565);
    const uint8_t* pixels = texture.GetImage()->GetBytes();
    EXPECT_EQ(std::vector<uint8_t>(pixels, pixels + 4), (std::vector<uint8_t>{0x34, 0x12, 0x78, 0x56}));
}

namespace
{
// A version-1 layout: "m_MipMap" (bool) where version 2 has "m_MipCount".
struct Texture2DVersionOne
{
    // No image and no bytes: the texture is described by its header alone, which is enough to
    // derive a mip count from the sides and the flag.
    int32_t width = 100, height = 60, imageSize = 0, format = kTexFormatRGBA32;
    bool mipMap = true, readable = false;
    int32_t imageCount = 0, dimension = 2;
    // The same function runs against the type tree generator and the stream writer, so the tree
    // describes exactly the bytes written. Order, names and Align calls must stay as they are for
    // both.
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        EngineString name;
        transfer.TransferString(name, "m_Name");
        transfer.Align();
        transfer.Transfer(width, "m_Width");
        transfer.Transfer(height, "m_Height");
        transfer.Transfer(imageSize, "m_CompleteImageSize");
        transfer.Transfer(format, "m_TextureFormat");
        // The two flags take one byte each, and the Align after them adds two more to complete the
        // word.
        transfer.Transfer(mipMap, "m_MipMap");
        transfer.Transfer(readable, "m_IsReadable");
        transfer.Align();
        transfer.Transfer(imageCount, "m_ImageCount");
        transfer.Transfer(dimension, "m_TextureDimension");
    }
};
} // namespace

TEST_F(Texture2DTest, TypeTreeReadOfVersionOneDerivesTheMipCount)
{
    // The derived chain depends on the device. With full support 100 stays and gives seven levels
    // (100, 50, 25, 12, 6, 3, 1); without it the side becomes 128 and gives eight.
    for (int npot : {2, 0})
    {
        GetGraphicsCaps().npotSupport = npot;
        Texture2DVersionOne old;
        TypeTree tree(kMemTest);
        tree.Init();
        TypeTreeGenerator generator(0, tree, nullptr, 0);
        generator.BeginTransfer("Base", "Texture2D", nullptr, 0);
        // The version goes into the tree's root, which tells the texture that the stored flag has
        // to be turned into a level count.
        generator.SetVersion(1);
        old.Transfer(generator);
        generator.EndTransfer();
        dynamic_array<uint8_t> bytes(kMemTest);
        {
            // The extra scope ends the writer and its cache before the same bytes are opened for
            // reading.
            MemoryCacheWriter cache(bytes);
            StreamWriter writer(0);
            writer.GetCachedWriter().InitWrite(cache);
            old.Transfer(writer);
            ASSERT_TRUE(writer.GetCachedWriter().CompleteWriting());
        }
        Texture2D& texture = MakeTexture();
        MemoryCacheReader cache(bytes);
        TypeTreeSafeReader reader(0, kMemTest, cache, 0, bytes.size(), tree.Root());
        ASSERT_TRUE(reader.ReadObject(texture));
        EXPECT_EQ(texture.GetMipmapCount(), npot == 2 ? 7 : 8);
        EXPECT_EQ(texture.GetGPUWidth(), npot == 2 ? 100 : 128);
    }
}

TEST_F(Texture2DTest, TypeTreeOfTheCurrentLayoutReadsBack)
{
    Texture2D& texture = MakePatternTexture(2, 2);
    TypeTree tree(kMemTest);
    tree.Init();
    TypeTreeGenerator generator(0, tree, nullptr, 0);
    // The tree comes from the texture itself, so any difference between its tree layout and its
    // written bytes makes the read below fail or return other pixels.
    texture.TransferTypeTree(generator);
    const dynamic_array<uint8_t> bytes = Texture2DWriteStream(texture);
    Texture2D& copy = MakeTexture();
    MemoryCacheReader cache(bytes);
    TypeTreeSafeReader reader(0, kMemTest, cache, 0, bytes.size(), tree.Root());
    ASSERT_TRUE(reader.ReadObject(copy));
    ASSERT_NE(copy.GetImage(), nullptr);
    EXPECT_EQ(copy.GetMipmapCount(), 1);
    EXPECT_EQ(0, std::memcmp(copy.GetImage()->GetBytes(), texture.GetImage()->GetBytes(), 16));
}

TEST_F(Texture2DTest, PixelAccessMessages)
{
    Texture2D& readable = MakePatternTexture(4, 4);
    readable.SetName("tex");
    Texture2D& gone = MakePatternTexture(4, 4);
    gone.SetName("gone");
    gone.Apply(false, true);
    Texture2D& empty = MakeTexture();
    empty.SetName("empty");
    // ReadPixels logs a message of its own outside a drawing frame. The frame is opened here so
    // that the rows below see just the message they name.
    m_Device.BeginFrame();
    Texture2D& degenerate = MakeTexture();
    degenerate.SetName("flat");
    // A side of zero is accepted at creation and only reported when the pixels are touched.
    ASSERT_TRUE(degenerate.InitTexture(0, 4, kTexFormatRGBA32));

    LogCapture log;
    EXPECT_FALSE(gone.CheckImageAccess());
    // Asked twice on purpose: both calls refuse access, but the message may appear only once.
    EXPECT_FALSE(gone.CheckImageAccess());
    EXPECT_EQ(log.CountOf("Texture 'gone' is not readable, the texture memory can not be accessed from scripts. You "
                          "can make the texture readable in the Texture Import Settings."),
              1u);
    EXPECT_FALSE(empty.CheckImageAccess());
    EXPECT_TRUE(log.Contains("Texture 'empty' has no data"));
    EXPECT_FALSE(degenerate.CheckImageAccess());
    EXPECT_TRUE(log.Contains("Texture 'flat' is degenerate (dimensions 0x4)"));
    EXPECT_TRUE(readable.CheckImageAccess());

    struct Row
    {
        const char* what;
        std::function<void()> call;
        // Compared with the whole text, so a change of wording in the texture code has to be
        // repeated here to the letter.
        const char* message;
    };
    std::vector<ColorRGBA32> pixels(16);
    dynamic_array<uint8_t> encoded(kMemTest);
    Texture2D& etc = MakeTexture();
    ASSERT_TRUE(etc.InitTexture(4, 4, kTexFormatETC_RGB4));
    Texture2D& rgb565 = MakeTexture();
    ASSERT_TRUE(rgb565.InitTexture(4, 4, kTexFormatRGB565));
    // Each row runs a call that must be refused with exactly one message. The lambdas capture by
    // reference, so the textures and buffers above must outlive the table. Near misses are chosen:
    // 15 pixels where 16 are needed, and a destination x of 4 in a texture whose last column is 3.
    const Row rows[] = {
        {"short GetPixels32", [&] { EXPECT_FALSE(readable.GetPixels32(0, pixels.data(), 15)); },
         "GetPixels32 failed: insufficent pixel buffer size (15), must be at least 4 x 4"},
        {"degenerate GetPixels32", [&] { EXPECT_FALSE(degenerate.GetPixels32(0, pixels.data(), 16)); },
         "GetPixels32 called on a degenerate image (dimensions 0x4)"},
        {"ReadPixels dest x at width", [&] { readable.ReadPixels(0, 0, 0, 4, 4, 4, 0, 0); },
         "Trying to read pixels out of bounds"},
        {"ReadPixels negative size", [&] { readable.ReadPixels(0, 0, 0, -1, 4, 0, 0, 0); },
         "Negative read pixels rectangle width|height"},
        {"ReadPixels image 1", [&] { readable.ReadPixels(1, 0, 0, 4, 4, 0, 0, 0); },
         "ReadPixels called on undefined image 1 (valid values are 0 - 0"},
        {"ReadPixels RGB565", [&] { rgb565.ReadPixels(0, 0, 0, 4, 4, 0, 0, 0); },
         "Unsupported texture format for ReadPixels - needs to be RGBA32, ARGB32, RGB24, RGBAFloat or RGBAHalf"},
        {"EncodeToPNG compressed", [&] { EXPECT_FALSE(etc.EncodeToPNG(encoded)); },
         "Unsupported texture format - needs to be ARGB32, RGBA32, RGB24, Alpha8 or one of float formats"},
        {"EncodeToPNG no data", [&] { EXPECT_FALSE(gone.EncodeToPNG(encoded)); }, "Unable to retrieve image reference"},
        {"Resize compressed", [&] { EXPECT_FALSE(readable.Resize(8, 8, kTexFormatDXT5, false)); },
         "Can't resize to a compressed texture format"},
        {"Resize not readable", [&] { EXPECT_FALSE(gone.Resize(8, 8, kTexFormatRGBA32, false)); },
         "Texture is not readable."},
        {"Compress not readable", [&] { gone.Compress(true); },
         "Texture 'gone' is not readable, Compress will not work. You can make the texture readable in the Texture "
         "Import Settings."},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        log.Clear();
        row.call();
        ASSERT_EQ(log.Count(), 1u);
        EXPECT_EQ(log.Messages()[0].text, row.message);
    }

    // Quiet cases: a readable Compress, a short SetPixels32, blocks at and past the edge.
    log.Clear();
    readable.Compress(true);
    // Taken after Compress, so it is the baseline for the two writes that must change nothing.
    const std::vector<uint8_t> before(readable.GetImage()->GetBytes(), readable.GetImage()->GetBytes() + 64);
    std::vector<ColorRGBA32> red(16, ColorRGBA32(255, 0, 0, 255));
    // One pixel short of 16: the whole write is dropped, without a partial copy and without a
    // message.
    readable.SetPixels32(0, red.data(), 15);
    EXPECT_EQ(std::vector<uint8_t>(readable.GetImage()->GetBytes(), readable.GetImage()->GetBytes() + 64), before);
    // Starting at column 3, a block two wide would need column 4. It is ignored as a whole and not
    // clipped.
    readable.SetBlockOfPixels32(3, 3, 2, 1, 0, red.data());
    EXPECT_EQ(std::vector<uint8_t>(readable.GetImage()->GetBytes(), readable.GetImage()->GetBytes() + 64), before);
    // Moved one column to the left it fits exactly. Pixels 14 and 15 had green values 15 and 16
    // from the pattern, so 0 proves that red was written.
    readable.SetBlockOfPixels32(2, 3, 2, 1, 0, red.data());
    EXPECT_EQ(readable.GetImage()->GetBytes()[(3 * 4 + 2) * 4 + 1], 0);
    EXPECT_EQ(readable.GetImage()->GetBytes()[(3 * 4 + 3) * 4 + 1], 0);
    EXPECT_EQ(log.Count(), 0u);
}

TEST_F(Texture2DTest, ReadPixelsClipsFlipsAndRebuildsMips)
{
    Texture2D& texture = MakePatternTexture(100, 4, Texture2D::kMipMaps);
    LogCapture log;
    // No frame has begun on the device yet, so this call must report that.
    texture.ReadPixels(0, 0, 0, 1, 1, 0, 0, 0);
    EXPECT_TRUE(
        log.Contains("ReadPixels was called to read pixels from system frame buffer, while not inside drawing frame."));
    log.Clear();
    m_Device.readbacks.clear();
    m_Device.BeginFrame();
    // Ten of the hundred columns lie left of the source and are cut away. The destination column
    // is not moved by the same amount and stays 5.
    texture.ReadPixels(0, -10, 0, 100, 2, 5, 1, 0);
    ASSERT_EQ(m_Device.readbacks.size(), 1u);
    // 90 columns from source column 0 into destination column 5 (then cut at the texture's edge: 95).
    EXPECT_EQ(m_Device.readbacks[0], (std::vector<int>{0, 0, 90, 2, 5, 1}));
    // This pointer is used again after the second ReadPixels. That works because no upload shares
    // the image, so writing does not replace it with a copy.
    const uint8_t* bytes = texture.GetImage()->GetBytes();
    // Destination (5, 1) received source (0, 0), whose red is 0, and the row after it received
    // source row 1, whose green is 1.
    EXPECT_EQ(bytes[(1 * 100 + 5) * 4], 0);
    EXPECT_EQ(bytes[(2 * 100 + 5) * 4 + 1], 1);

    // Flipped: the rows written are turned over; the mip byte rebuilds level 1 from the result.
    m_Device.readbacks.clear();
    // Both bytes of the last argument are set, one for the flip and one for the mip maps. After
    // the flip row 0 holds source row 1, so its green is 1 and that of row 1 is 0.
    texture.ReadPixels(0, 0, 0, 4, 2, 0, 0, 0x0101);
    EXPECT_EQ(bytes[(0 * 100) * 4 + 1], 1);
    EXPECT_EQ(bytes[(1 * 100) * 4 + 1], 0);
    // Level 1 starts after 100 × 4 × 4 = 1600 bytes. The four pixels behind its first one all have
    // blue 7 from the device, so their average is 7 as well.
    const uint8_t* level1 = bytes + CalculateImageSize(100, 4, kTexFormatRGBA32);
    EXPECT_EQ(level1[2], 7);
    EXPECT_EQ(log.Count(), 0u);
}

TEST_F(Texture2DTest, ToolWriterOutputReadsBackInBothByteOrders)
{
    struct Row
    {
        int format, width, height, mipCount;
    };
    // The formats have units of two, four and one bytes, so the big-endian pass covers each way of
    // swapping, including none.
    const Row rows[] = {{kTexFormatRGB565, 4, 2, 3}, {kTexFormatARGBFloat, 3, 3, 1}, {kTexFormatRGBA32, 5, 1, 1}};
    for (const Row& row : rows)
        for (bool bigEndian : {false, true})
        {
            SCOPED_TRACE(testing::Message() << row.format << (bigEndian ? " big" : " little"));
            // For the first row this is the chain of 8 + 2 + 1 pixels at two bytes each, 22 bytes.
            const uint64_t size = row.mipCount > 1
                                      ? CalculateMipChainSize(row.width, row.height, row.format, row.mipCount)
                                      : CalculateImageSize(row.width, row.height, row.format);
            std::vector<uint8_t> pixels(size);
            for (size_t i = 0; i < pixels.size(); ++i)
                pixels[i] = static_cast<uint8_t>(i * 29 + 3);
            Texture2DRecord record;
            record.name = "written";
            record.width = row.width;
            record.height = row.height;
            record.format = row.format;
            record.mipCount = row.mipCount;
            record.wrapMode = 1;
            // The pixels are given the same way for both byte orders. WriteTexture2D and the
            // swapping reader must cancel each other out, as the comparison after the read
            // requires.
            record.pixels = pixels.data();
            record.streamPath = "x.resS";
            dynamic_array<uint8_t> bytes(kMemTest);
            WriteTexture2D(record, bigEndian, bytes);

            Texture2D& texture = MakeTexture();
            if (bigEndian)
                Texture2DReadStream<SwappedStreamReader>(texture, bytes);
            else
                Texture2DReadStream<StreamReader>(texture, bytes);
            EXPECT_STREQ(texture.GetName(), "written");
            EXPECT_EQ(texture.GetDataWidth(), row.width);
            EXPECT_EQ(texture.GetMipmapCount(), row.mipCount);
            EXPECT_EQ(texture.GetWrapMode(), 1);
            EXPECT_EQ(texture.GetStoredColorSpace(), 1);
            EXPECT_EQ(texture.GetStreamData().path, "x.resS");
            ASSERT_NE(texture.GetImage(), nullptr);
            EXPECT_EQ(0, std::memcmp(texture.GetImage()->GetBytes(), pixels.data(), pixels.size()));
            // The engine writes the same bytes.
            const dynamic_array<uint8_t> engine = Texture2DWriteStream(texture);
            // Only the little-endian output is compared, since the helper writes through the plain
            // StreamWriter. The sizes are compared first so that memcmp cannot run past the
            // shorter array.
            EXPECT_TRUE(bigEndian ||
                        (engine.size() == bytes.size() && std::memcmp(engine.data(), bytes.data(), bytes.size()) == 0));
        }
}

TEST_F(Texture2DTest, PixelOperationsCheckTheirImageAndMipLevel)
{
    Texture2D& readable = MakePatternTexture(4, 4);
    Texture2D& dxt5 = MakeTexture();
    ASSERT_TRUE(dxt5.InitTexture(4, 4, kTexFormatDXT5));
    Texture2D& gone = MakePatternTexture(4, 4);
    gone.SetName("gone");
    gone.Apply(false, true);
    Texture2D& empty = MakeTexture();
    empty.SetName("empty");

    struct Row
    {
        const char* what;
        std::function<void()> call;
        const char* message;
    };
    const ColorRGBAf red(1.0f, 0.0f, 0.0f, 1.0f);
    std::vector<ColorRGBAf> colors(16, red);
    std::vector<ColorRGBA32> colors32(16);
    const ColorRGBAf white(1.0f, 1.0f, 1.0f, 1.0f);
    // Getters that are refused return white or false. The last row uses up the once-only message
    // for "gone", on which the silent check after the loop relies.
    const Row rows[] = {
        {"SetPixel compressed", [&] { dxt5.SetPixel(0, 0, 0, red); },
         "Unsupported texture format - needs to be ARGB32, RGBA32, RGB24, Alpha8 or one of float formats"},
        {"SetPixel image 1", [&] { readable.SetPixel(1, 0, 0, red); },
         "SetPixel called on an undefined image (valid values are 0 - 0"},
        {"SetPixels image 1", [&] { readable.SetPixels(0, 0, 2, 2, colors.data(), 16, 0, 1); },
         "SetPixels called on an undefined image (valid values are 0 - 0"},
        {"SetPixels mip 1 without mips", [&] { readable.SetPixels(0, 0, 2, 2, colors.data(), 16, 1, 0); },
         "Invalid mip level"},
        {"GetPixel image -1", [&] { EXPECT_EQ(readable.GetPixel(-1, 0, 0), white); },
         "GetPixel called on an undefined image (valid values are 0 - 0"},
        {"GetPixelBilinear image 1", [&] { EXPECT_EQ(readable.GetPixelBilinear(1, 0.5f, 0.5f), white); },
         "GetPixelBilinear called on an undefined image (valid values are 0 - 0"},
        {"GetPixels image 1", [&] { EXPECT_FALSE(readable.GetPixels(0, 0, 2, 2, 0, colors.data(), 1)); },
         "GetPixels called on an undefined image (valid values are 0 - 0"},
        {"GetPixels mip -1", [&] { EXPECT_FALSE(readable.GetPixels(0, 0, 2, 2, -1, colors.data(), 0)); },
         "Invalid mip level"},
        {"GetPixels32Block image 1",
         [&] { EXPECT_FALSE(readable.GetPixels32Block(0, 0, 2, 2, 0, colors32.data(), 1)); },
         "GetPixels called on an undefined image (valid values are 0 - 0"},
        {"GetPixel not readable", [&] { EXPECT_EQ(gone.GetPixel(0, 0, 0), white); },
         "Texture 'gone' is not readable, the texture memory can not be accessed from scripts. You can make the "
         "texture readable in the Texture Import Settings."},
    };
    LogCapture log;
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        log.Clear();
        row.call();
        ASSERT_EQ(log.Count(), 1u);
        EXPECT_EQ(log.Messages()[0].text, row.message);
    }

    // Once-only access message; empty rectangles answer at once, even without data.
    log.Clear();
    // Still refused, so still white, but the message has already been given.
    EXPECT_EQ(gone.GetPixel(0, 0, 0), white);
    // An empty rectangle needs no pixels, so it succeeds before the texture is asked whether it
    // has any. A width of zero and a height of zero are both tried.
    EXPECT_TRUE(empty.GetPixels(0, 0, 0, 5, 0, colors.data(), 0));
    EXPECT_TRUE(empty.GetPixels32Block(0, 0, 5, 0, 0, colors32.data(), 0));
    empty.SetPixels(0, 0, 0, 5, colors.data(), 16, 0, 0);
    EXPECT_EQ(log.Count(), 0u);
}

TEST_F(Texture2DTest, PixelOperationsRoundTripThroughLevelsAndWrapModes)
{
    Texture2D& texture = MakePatternTexture(4, 4, Texture2D::kMipMaps);
    LogCapture log;
    const ColorRGBAf red(1.0f, 0.0f, 0.0f, 1.0f);
    const ColorRGBAf green(0.0f, 1.0f, 0.0f, 1.0f);

    // Repeat: x 5 is column 1; clamp: x -3 is column 0.
    texture.SetPixel(0, 5, 2, red);
    EXPECT_EQ(texture.GetPixel(0, 1, 2), red);
    // Under repeat, -3 + 4 is column 1 as well, the pixel just written.
    EXPECT_EQ(texture.GetPixel(0, -3, 2), texture.GetPixel(0, 1, 2));
    texture.SetWrapMode(1);
    // The same coordinate as before, but under clamp it lands in column 0; 9 below is held at
    // column 3.
    texture.SetPixel(0, -3, 3, green);
    EXPECT_EQ(texture.GetPixel(0, 0, 3), green);
    EXPECT_EQ(texture.GetPixel(0, 9, 2), texture.GetPixel(0, 3, 2));

    // Bilinear halfway between columns 1 and 2 of row 2 (no half-pixel offset).
    const ColorRGBAf left = texture.GetPixel(0, 1, 2), right = texture.GetPixel(0, 2, 2);
    // u × 4 is 1.5 and v × 4 is exactly 2, so the sample mixes two columns in equal parts and
    // takes nothing from another row.
    const ColorRGBAf mid = texture.GetPixelBilinear(0, 1.5f / 4.0f, 2.0f / 4.0f);
    EXPECT_NEAR(mid.r, (left.r + right.r) / 2, 1e-5f);
    EXPECT_NEAR(mid.g, (left.g + right.g) / 2, 1e-5f);

    // A rectangle of level 1 (2 × 2) written as floats reads back as floats and as bytes.
    const std::vector<ColorRGBAf> block = {red, green, green, red};
    // The block covers level 1 completely. Its second row is green, red, and that is the row the
    // byte version reads back below.
    texture.SetPixels(0, 0, 2, 2, block.data(), 4, 1, 0);
    std::vector<ColorRGBAf> read(4);
    ASSERT_TRUE(texture.GetPixels(0, 0, 2, 2, 1, read.data(), 0));
    EXPECT_EQ(read, block);
    std::vector<ColorRGBA32> read32(2);
    ASSERT_TRUE(texture.GetPixels32Block(0, 1, 2, 1, 1, read32.data(), 0));
    EXPECT_EQ(read32[0], ColorRGBA32(0, 255, 0, 255));
    EXPECT_EQ(read32[1], ColorRGBA32(255, 0, 0, 255));
    // Level 0 is untouched by the level-1 write.
    EXPECT_EQ(texture.GetPixel(0, 0, 3), green);
    EXPECT_EQ(log.Count(), 0u);
}

TEST_F(Texture2DTest, PixelWritesCopyAnImageSharedWithAnUpload)
{
    const ColorRGBAf red(1.0f, 0.0f, 0.0f, 1.0f);
    // Each write path has to unshare the image by itself, so each one is tried against an upload
    // in flight.
    const std::function<void(Texture2D&)> writes[] = {
        [&](Texture2D& texture) { texture.SetPixel(0, 0, 0, red); },
        [&](Texture2D& texture) { texture.SetPixels(0, 0, 1, 1, &red, 1, 0, 0); },
    };
    for (const auto& write : writes)
    {
        Texture2D& texture = MakePatternTexture(4, 4);
        m_Device.holdImages = true;
        // The device keeps the images of earlier rounds too, so the count is compared with the one
        // before this Apply, and the newest image is the last.
        const size_t heldBefore = m_Device.held.size();
        texture.Apply(false, false);
        ASSERT_EQ(m_Device.held.size(), heldBefore + 1);
        auto* inFlight = static_cast<SharedTextureData*>(m_Device.held.back());
        write(texture);
        EXPECT_NE(texture.GetImage(), inFlight);
        // The pattern gives pixel 0 a green of 1, and writing red makes it 0. The image in flight
        // must still show the first value and the texture's own copy the second.
        EXPECT_EQ(inFlight->GetBytes()[1], 1);
        EXPECT_EQ(texture.GetImage()->GetBytes()[1], 0);
    }
}

// A 6 × 6 4-bit ETC level is stored in 18 bytes (its padded pixel count) though its four blocks take 32;
// readers and uploads see the missing bytes as zero blocks instead of reading past the image.
TEST_F(Texture2DTest, EtcLevelsStoredShortOfWholeBlocksReadAsZeroPadded)
{
    // 6 × 6 pixels at half a byte are 18, while two by two blocks of 8 bytes are 32. ETC2 with
    // alpha uses 16 bytes per block and needs 64. For 8 × 8 the plain ETC size is 32 again, as
    // four blocks fit it exactly.
    ASSERT_EQ(CalculateImageSize(6, 6, kTexFormatETC_RGB4), 18u);
    ASSERT_EQ(CalculateWholeBlockImageSize(6, 6, kTexFormatETC_RGB4), 32u);
    ASSERT_EQ(CalculateWholeBlockImageSize(6, 6, kTexFormatETC2_RGBA8), 64u);
    ASSERT_EQ(CalculateWholeBlockImageSize(8, 8, kTexFormatETC_RGB4), 32u);

    Texture2D& texture = MakeTexture();
    ASSERT_TRUE(texture.InitTexture(6, 6, kTexFormatETC_RGB4));
    ASSERT_EQ(texture.GetImage()->GetByteCount(), 18u);
    // Blocks 0 and 1 red; block 2 (bottom left) gets its first two bytes, red; block 3 is missing.
    uint8_t* bytes = texture.GetImage()->GetBytes();
    std::memset(bytes, 0, 18);
    // Bytes 0, 8 and 16 are the first bytes of blocks 0, 1 and 2. Block 3 would begin at byte 24,
    // past the 18 that are stored.
    bytes[0] = bytes[8] = bytes[16] = 0xF0;

    LogCapture log;
    // Row 5 lies in the lower pair of blocks: column 0 falls in the shortened block 2, column 5 in
    // the missing block 3.
    EXPECT_EQ(texture.GetPixel(0, 0, 5).r, 1.0f);
    EXPECT_LT(texture.GetPixel(0, 5, 5).r, 0.05f);
    std::vector<ColorRGBA32> all(36);
    ASSERT_TRUE(texture.GetPixels32(0, all.data(), 36));
    std::vector<ColorRGBA32> block(36);
    ASSERT_TRUE(texture.GetPixels32Block(0, 0, 6, 6, 0, block.data(), 0));
    // Reading the whole level and reading it as one rectangle must agree, so both have to pad the
    // missing bytes in the same way.
    EXPECT_EQ(block, all);
    EXPECT_EQ(all[5 * 6 + 0].r, 255);
    // A block of zeros is not quite black: its base of 0 gets the smallest ETC brightness step,
    // +2.
    EXPECT_EQ(all[5 * 6 + 5].r, 2);
    // 5/6 of six columns is exactly column 5, so no neighbouring pixel is mixed in and the value
    // stays 2/255.
    const ColorRGBAf corner = texture.GetPixelBilinear(0, 5.0f / 6.0f, 5.0f / 6.0f);
    EXPECT_NEAR(corner.r, 2.0f / 255.0f, 1e-5f);

    // The upload decodes the level for the RGBA32 main image and copies its blocks into the padded one.
    texture.Apply(false, false);
    ASSERT_EQ(m_Device.uploads.size(), 2u);
    const Texture2DUploadRecord& decoded = m_Device.uploads[0];
    ASSERT_EQ(decoded.format, kTexFormatRGBA32);
    ASSERT_EQ(decoded.width, 8);
    // The main image is the level scaled to whole blocks; its bottom corners are the level's.
    EXPECT_EQ(decoded.bytes[(7 * 8 + 0) * 4], 255);
    EXPECT_EQ(decoded.bytes[(7 * 8 + 7) * 4], 2);
    const Texture2DUploadRecord& padded = m_Device.uploads[1];
    ASSERT_EQ(padded.format, kTexFormatETC_RGB4);
    ASSERT_EQ(padded.bytes.size(), 32u);
    // Block 2 keeps its stored first byte, and block 3, which starts at byte 24, is filled with
    // zeros up to the full 32 bytes.
    EXPECT_EQ(padded.bytes[16], 0xF0);
    EXPECT_EQ(padded.bytes[24], 0);
    EXPECT_EQ(log.Count(), 0u);
}

namespace
{
// Checks, on the thread that executes the uploads, that every uploaded level 0 holds one generation of pixels.
class PixelGenerationCheckingDevice : public LoggingGfxDevice
{
public:
    // Textures take and free their ids on the real device from the main thread: not logged, as the worker logs.
    TextureID AllocTextureID() override { return GfxThreadableDevice::AllocTextureID(); }
    void FreeTextureID(TextureID) override {}
    // The test gives all the bytes of one generation the same value, so a byte that differs from
    // the first means the pixels changed while they were being read or before that. The upload is
    // passed on to the logging device afterwards.
    void UploadTexture2D(TextureID texture, int dimension, const void* data, size_t dataSize, int width, int height,
                         int format, int mipCount, unsigned uploadFlags, int usageMode, int colorSpace) override
    {
        const auto* bytes = static_cast<const uint8_t*>(data);
        // Limits the scan to level 0 at four bytes per pixel. The product is formed in size_t, and
        // the smaller data size wins, so the scan stays within the buffer.
        const size_t level = std::min(dataSize, size_t(width) * size_t(height) * 4);
        for (size_t i = 1; bytes != nullptr && i < level; ++i)
        {
            if (bytes[i] != bytes[0])
            {
                torn.fetch_add(1);
                // One mismatch is enough, so `torn` counts uploads and not bytes.
                break;
            }
        }
        LoggingGfxDevice::UploadTexture2D(texture, dimension, data, dataSize, width, height, format, mipCount,
                                          uploadFlags, usageMode, colorSpace);
    }
    // Atomic, because it is raised on the thread that executes the uploads and read by the test on
    // the main thread.
    std::atomic<int> torn{0};
};
} // namespace

// The device's worker reads a readable texture's pixels after the upload returned: pixel writes and the
// texture's destruction right after an upload must leave those bytes alone until the worker has read them.
TEST_F(Texture2DTest, UploadsReadOnTheWorkerSeeOneGenerationWhileTheTextureChangesAndGoes)
{
    // Declared outside the block that holds the client, so it outlives the client and whatever the
    // client still has queued for it.
    PixelGenerationCheckingDevice real;
    // The client names its real device globally; the slot must not outlive this one.
    GfxDevice* const savedReal =
        GetUncheckedRealGfxDevice() == GetUncheckedGfxDevice() ? nullptr : GetUncheckedRealGfxDevice();
    {
        GfxDeviceClient client(true, 0, 1u << 16);
        client.AttachRealDevice(&real, false);
        SetGfxDevice(&client);
        constexpr int kSize = 64;
        for (int round = 0; round < 4; ++round)
        {
            auto* texture =
                static_cast<Texture2D*>(Object::AssignNewInstanceID(VANTO_NEW(Texture2D, kMemTest)(kMemTest)));
            ASSERT_TRUE(texture->InitTexture(kSize, kSize, kTexFormatRGBA32, 0));
            // The many quick rounds of write and upload give the worker time to fall behind, so a
            // write that reached a shared image would be caught halfway.
            for (int generation = 1; generation <= 60; ++generation)
            {
                // Runs from 1 to 240 across the four rounds, so it fits in a byte without wrapping
                // and no two generations share a value.
                const uint8_t value = static_cast<uint8_t>(round * 60 + generation);
                // All four channels get the same value, which makes every byte of the level equal.
                const std::vector<ColorRGBA32> pixels(kSize * kSize, ColorRGBA32(value, value, value, value));
                texture->SetPixels32(0, pixels.data(), kSize * kSize);
                texture->Apply(false, false);
            }
            // Destroyed straight after the last Apply, when the worker may not have read that
            // image yet. The queued upload must keep the pixels alive by itself.
            DestroyAndFreeObject(texture);
        }
    }
    // The fixture's device becomes current again before TearDown frees textures and restores the
    // earlier device.
    SetGfxDevice(&m_Device);
    SetRealGfxDevice(savedReal);
    // Read only after the client's scope has ended.
    EXPECT_EQ(0, real.torn.load());
}
