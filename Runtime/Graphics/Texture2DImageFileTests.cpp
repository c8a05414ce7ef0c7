/*
 * Checks image loading on real Texture2D objects, with a device that counts uploads in place of a
 * GPU. Input files are made in the tests by encoding a byte pattern as PNG, or are short broken
 * byte lists. The tests then compare format, size and pixel bytes in the CPU image, and use the
 * upload count to tell LoadImage from LoadImageIntoTexture. The fixture owns the textures it makes
 * and destroys them before the device is put back.
 */
#include "Runtime/Graphics/Texture2DImageFile.h"

#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Image/ImageReference.h"
#include "Runtime/Core/Image/JpegCodec.h"
#include "Runtime/Core/Image/PngCodec.h"
#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/GfxDevice/GfxDeviceTestSupport.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/SharedTextureData.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/ObjectRegistry.h"

namespace
{
class ImageFileUploadCounter : public NullGfxDevice
{
public:
    // The pixel pointer is not read; one call adds one, whatever the level or size.
    void UploadTexture2D(TextureID, int, const void*, size_t, int, int, int, int, unsigned, int, int) override
    {
        ++uploads;
    }
    int uploads = 0;
};

class Texture2DImageFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Types have to be set up before MakeTexture creates an object.
        EnsureAllTypesInitialized();
        m_DeviceSwap.Install(m_Device);
        // The caps are global state, so each test starts from known values rather than those of
        // the machine.
        GetGraphicsCaps().npotSupport = 2;
        GetGraphicsCaps().maxTextureSize = 4096;
    }
    void TearDown() override
    {
        // Textures go while the counting device is still installed, as they were created under it.
        for (Texture2D* texture : m_Textures)
            DestroyAndFreeObject(texture);
        m_DeviceSwap.Restore();
    }
    Texture2D& MakeTexture()
    {
        // The object gets its instance ID here, before any test uses it; error messages are
        // reported with that ID.
        auto* texture = static_cast<Texture2D*>(Object::AssignNewInstanceID(VANTO_NEW(Texture2D, kMemTest)(kMemTest)));
        m_Textures.push_back(texture);
        return *texture;
    }

    ImageFileUploadCounter m_Device;
    std::vector<Texture2D*> m_Textures;

private:
    GfxDeviceTestSwap m_DeviceSwap;
};

// Rows from the bottom; 'r' red, '.' white.
const char* const kImageFileQuestionMark[8] = {
    "...rr...", "...rr...", "........", "...rr...", "....rr..", ".rr..rr.", ".rr..rr.", "..rrrr..",
};

// A failed ASSERT leaves only this helper, not the test that called it. The checks come in this
// order because the loop reads 192 bytes and needs an 8 × 8 RGB24 image.
void ExpectQuestionMark(const Texture2D& texture)
{
    ASSERT_NE(texture.GetImage(), nullptr);
    ASSERT_EQ(texture.GetDataWidth(), 8);
    ASSERT_EQ(texture.GetDataHeight(), 8);
    ASSERT_EQ(texture.GetTextureFormat(), kTexFormatRGB24);
    const uint8_t* bytes = texture.GetImage()->GetBytes();
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
        {
            const bool red = kImageFileQuestionMark[y][x] == 'r';
            // Three bytes a pixel with no row padding: x 3, y 0 starts at byte 9.
            const uint8_t* p = bytes + (y * 8 + x) * 3;
            EXPECT_EQ(p[0], 255) << x << "," << y;
            EXPECT_EQ(p[1], red ? 0 : 255) << x << "," << y;
            EXPECT_EQ(p[2], red ? 0 : 255) << x << "," << y;
        }
}

std::vector<uint8_t> ImageFilePixels(int width, int height, int bytesPerPixel)
{
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * bytesPerPixel);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<uint8_t>(i * 13 + 5);
    return pixels;
}

// The pixels are taken as non-const because ImageReference is built on a writable pointer.
std::vector<uint8_t> ImageFileEncodePng(int width, int height, int format, std::vector<uint8_t>& pixels)
{
    dynamic_array<uint8_t> output(kMemTest);
    const int bytes = GetBytesPerPixelOfFormat(format);
    EXPECT_TRUE(EncodeImageToPNG(ImageReference(width, height, width * bytes, format, pixels.data()), output));
    return std::vector<uint8_t>(output.data(), output.data() + output.size());
}
} // namespace

TEST_F(Texture2DImageFileTest, UnknownEmptyOrBrokenFilesGiveTheQuestionMark)
{
    std::vector<uint8_t> rgb = ImageFilePixels(16, 16, 3);
    const std::vector<uint8_t> png = ImageFileEncodePng(16, 16, kTexFormatRGB24, rgb);
    // Starts as a valid PNG, so it fails for its missing data and not for its first byte.
    const std::vector<uint8_t> cutPng(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(png.size() / 2));
    // 0x42 matches neither decoder, so no decoding is tried.
    const std::vector<uint8_t> garbage = {0x42, 0x4D, 1, 2, 3, 4};
    // This and the next file have the right first byte but nothing valid after it, so the chosen
    // decoder has to refuse them.
    const std::vector<uint8_t> fakeJpeg = {0xFF, 0x00, 0x11, 0x22, 0x33};
    const std::vector<uint8_t> fakePng = {0x89, 'P', 'N', 'G', 0, 0};
    const std::vector<uint8_t>* files[] = {&garbage, &fakeJpeg, &fakePng, &cutPng};
    // Holds back what the broken files may print; the matching GetCapturedStderr call ends the
    // capture.
    testing::internal::CaptureStderr();
    for (const std::vector<uint8_t>* file : files)
    {
        Texture2D& texture = MakeTexture();
        EXPECT_TRUE(LoadImage(texture, file->data(), file->size(), 0, false));
        ExpectQuestionMark(texture);
    }
    Texture2D& empty = MakeTexture();
    EXPECT_TRUE(LoadImage(empty, nullptr, 0, 0, false));
    ExpectQuestionMark(empty);
    testing::internal::GetCapturedStderr();
}

TEST_F(Texture2DImageFileTest, PngAndJpegLoadIntoTheirFormats)
{
    // A row is 5 × 3 = 15 bytes, so a mistake with padded rows would break the comparison.
    std::vector<uint8_t> rgb = ImageFilePixels(5, 3, 3);
    const std::vector<uint8_t> png = ImageFileEncodePng(5, 3, kTexFormatRGB24, rgb);
    Texture2D& texture = MakeTexture();
    ASSERT_TRUE(LoadImage(texture, png.data(), png.size(), 0, false));
    ASSERT_EQ(texture.GetTextureFormat(), kTexFormatARGB32);
    ASSERT_EQ(texture.GetDataWidth(), 5);
    const uint8_t* bytes = texture.GetImage()->GetBytes();
    for (int i = 0; i < 15; ++i)
    {
        // The file has no alpha, so the loader must fill in 255. ARGB32 puts it first, and the
        // colour bytes start at offset 1.
        EXPECT_EQ(bytes[i * 4], 255);
        EXPECT_EQ(0, std::memcmp(bytes + i * 4 + 1, &rgb[i * 3], 3)) << i;
    }
    EXPECT_EQ(m_Device.uploads, 1);

    // The texture's own encoder gives the same file back.
    dynamic_array<uint8_t> encoded(kMemTest);
    ASSERT_TRUE(texture.EncodeToPNG(encoded));
    Texture2D& again = MakeTexture();
    ASSERT_TRUE(LoadImage(again, encoded.data(), encoded.size(), 0, false));
    // 5 × 3 pixels of 4 bytes make 60.
    EXPECT_EQ(0, std::memcmp(again.GetImage()->GetBytes(), bytes, 60));

    dynamic_array<uint8_t> jpeg(kMemTest);
    // JPEG is lossy, so only format and size are compared afterwards.
    ASSERT_TRUE(texture.EncodeTo(1, jpeg, 90));
    Texture2D& fromJpeg = MakeTexture();
    ASSERT_TRUE(LoadImage(fromJpeg, jpeg.data(), jpeg.size(), 0, false));
    EXPECT_EQ(fromJpeg.GetTextureFormat(), kTexFormatRGB24);
    EXPECT_EQ(fromJpeg.GetDataWidth(), 5);
    EXPECT_EQ(fromJpeg.GetDataHeight(), 3);
}

TEST_F(Texture2DImageFileTest, SameSizeAndFormatKeepsTheImageObject)
{
    std::vector<uint8_t> rgba = ImageFilePixels(4, 4, 4);
    const std::vector<uint8_t> png = ImageFileEncodePng(4, 4, kTexFormatRGBA32, rgba);
    Texture2D& texture = MakeTexture();
    ASSERT_TRUE(texture.InitTexture(4, 4, kTexFormatARGB32));
    // Kept to compare addresses: the same pointer after loading means that the texture was not
    // given a new image.
    SharedTextureData* image = texture.GetImage();
    ASSERT_TRUE(LoadImageIntoTexture(texture, png.data(), png.size(), 0, false));
    EXPECT_EQ(texture.GetImage(), image);
    // By the pattern, rgba[3] is 3 * 13 + 5 = 44.
    EXPECT_EQ(texture.GetImage()->GetBytes()[0], rgba[3]); // ARGB: alpha first

    // The width now differs from the file's 4, so loading has to re-initialise the texture.
    ASSERT_TRUE(texture.InitTexture(8, 4, kTexFormatARGB32));
    ASSERT_TRUE(LoadImageIntoTexture(texture, png.data(), png.size(), 0, false));
    EXPECT_EQ(texture.GetDataWidth(), 4);
    EXPECT_EQ(m_Device.uploads, 0);
}

TEST_F(Texture2DImageFileTest, CompressedTargetAndNonReadableLoads)
{
    std::vector<uint8_t> rgba = ImageFilePixels(8, 4, 4);
    const std::vector<uint8_t> png = ImageFileEncodePng(8, 4, kTexFormatRGBA32, rgba);
    GetGraphicsCaps().supportsTextureFormat[kTexFormatDXT5] = true;
    Texture2D& compressed = MakeTexture();
    // The false result stops LoadImage before its upload, although the texture already has its new
    // format and size.
    EXPECT_FALSE(LoadImage(compressed, png.data(), png.size(), kLoadImageCompress, false));
    EXPECT_EQ(compressed.GetTextureFormat(), kTexFormatDXT5);
    EXPECT_EQ(compressed.GetDataWidth(), 8);
    EXPECT_EQ(m_Device.uploads, 0);

    // Without DXT5 on the device the flag is ignored.
    GetGraphicsCaps().supportsTextureFormat[kTexFormatDXT5] = false;
    Texture2D& plain = MakeTexture();
    EXPECT_TRUE(LoadImage(plain, png.data(), png.size(), kLoadImageCompress, true));
    EXPECT_EQ(plain.GetTextureFormat(), kTexFormatARGB32);
    EXPECT_EQ(m_Device.uploads, 1);
    // The load uploaded once and then left no CPU image behind.
    EXPECT_FALSE(plain.IsReadable());
    EXPECT_EQ(plain.GetImage(), nullptr);
}
