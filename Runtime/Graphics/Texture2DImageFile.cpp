/*
 * Turns the bytes of a JPEG or PNG file into level 0 of a texture, with a built-in 8 × 8 picture
 * as the fallback. The first byte picks the decoder, the decoder's header gives the size, the
 * texture is prepared for that size, and only then are pixels decoded. The scratch array belongs
 * to LoadImageIntoTexture and is lent to the helpers, because a view may point into it. LoadImage
 * adds the mip rebuild and upload, and skips both when the first step returns false.
 */
#include "Runtime/Graphics/Texture2DImageFile.h"

#include <cstring>

#include "Runtime/Core/Image/ImageReference.h"
#include "Runtime/Core/Image/JpegCodec.h"
#include "Runtime/Core/Image/PngCodec.h"
#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/SharedTextureData.h"
#include "Runtime/Graphics/Texture2D.h"

namespace
{
constexpr int kQuestionMarkSize = 8;

// Red columns of each row from the bottom, as bit masks (bit n: column n).
constexpr uint8_t kQuestionMarkRows[kQuestionMarkSize] = {
    0b00011000, 0b00011000, 0b00000000, 0b00011000, 0b00110000, 0b01100110, 0b01100110, 0b00111100,
};

// Expands the bit masks into RGB24 pixels at compile time, so the fallback needs no decoder and no
// file.
constexpr auto BuildQuestionMark()
{
    struct Pixels
    {
        // 8 × 8 pixels of 3 bytes. The fallback copies this whole array into an RGB24 level, so
        // the two sizes must agree.
        uint8_t bytes[192];
    } pixels{};
    for (int row = 0; row < kQuestionMarkSize; ++row)
        for (int column = 0; column < kQuestionMarkSize; ++column)
        {
            // Bit 0 is column 0, so a mask reads mirrored: row 4, 0b00110000, makes columns 4 and
            // 5 red.
            const bool red = ((kQuestionMarkRows[row] >> column) & 1) != 0;
            uint8_t* pixel = pixels.bytes + (row * kQuestionMarkSize + column) * 3;
            pixel[0] = 255;
            pixel[1] = red ? 0 : 255;
            pixel[2] = red ? 0 : 255;
        }
    return pixels;
}

constexpr auto kQuestionMarkImageRGB24 = BuildQuestionMark();

bool IsDXTFormat(int format)
{
    return format == kTexFormatDXT1 || format == kTexFormatDXT3 || format == kTexFormatDXT5;
}

// The view a decoder writes into: the texture's own level 0 (re-initialised unless it already has this
// size and format), or an RGBA32 scratch array when the texture is to be compressed.
bool PrepareImageDecodeTarget(Texture2D& texture, int format, int width, int height, bool compress,
                              ImageReference& view, dynamic_array<uint8_t>& scratch)
{
    // Either sign of a mip chain counts, and the flag is passed on below so that a re-initialised
    // texture keeps its mips.
    const bool mipMaps = (texture.GetCreationFlags() & Texture2D::kMipMaps) != 0 || texture.GetMipmapCount() > 1;
    const SharedTextureData* image = texture.GetImage();
    const bool keep =
        image != nullptr && image->GetWidth() == width && image->GetHeight() == height && image->GetFormat() == format;
    if (!keep && !texture.InitTexture(width, height, format,
                                      (mipMaps ? Texture2D::kMipMaps : 0) | Texture2D::kDontClearImage, 1))
        return false;
    if (compress)
    {
        const uint64_t bytes = mipMaps ? CalculateImageMipMapSize(width, height, kTexFormatRGBA32)
                                       : static_cast<uint64_t>(width) * 4 * static_cast<uint64_t>(height);
        // Tested on the 64-bit size, before the cast and the allocation.
        if (width <= 0 || height <= 0 || bytes > (uint64_t(1) << 32))
            return false;
        scratch.resize_uninitialized(static_cast<size_t>(bytes));
        view.Init(width, height, width * 4, kTexFormatRGBA32, scratch.data());
        return true;
    }
    return texture.GetWritableImageReference(view, 0, 0);
}

// Failure can come after the texture was re-initialised or partly written, so the caller must fill
// it again when this returns false.
bool DecodeIntoTexture(ImageDecoder& decoder, Texture2D& texture, const uint8_t* data, size_t size, bool compress,
                       int format, dynamic_array<uint8_t>& scratch)
{
    MemoryImageReader reader = {data, size};
    decoder.Open(&reader, MemoryImageReader::Read);
    if (decoder.IsFailed())
        return false;
    ImageReference view;
    if (!PrepareImageDecodeTarget(texture, compress ? kTexFormatDXT5 : format, decoder.GetWidth(), decoder.GetHeight(),
                                  compress, view, scratch))
        return false;
    // Row size and format come from the view, so one call serves both the texture's own level and
    // the RGBA32 scratch.
    decoder.Decode(view.GetImageData(), view.GetRowBytes(), true, view.GetFormat());
    if (decoder.IsFailed())
    {
        scratch.clear_dealloc();
        return false;
    }
    return true;
}
} // namespace

bool LoadImageIntoTexture(Texture2D& texture, const uint8_t* data, size_t size, int flags, bool markNonReadable)
{
    const bool compress = flags != 0 && GetGraphicsCaps().supportsTextureFormat[kTexFormatDXT5];
    // Must come before any decoding, so that new pixels don't land in data shared with another
    // texture.
    texture.UnshareTextureData();
    dynamic_array<uint8_t> scratch(kMemTempAlloc);
    bool decoded = false;
    // Guards the reads of data[0] below.
    if (data != nullptr && size != 0)
    {
        if (data[0] == 0xFF)
        {
            JpegDecoder decoder;
            decoded = DecodeIntoTexture(decoder, texture, data, size, compress, kTexFormatRGB24, scratch);
        }
        if (!decoded && data[0] == 0x89)
        {
            PngDecoder decoder;
            decoded = DecodeIntoTexture(decoder, texture, data, size, compress, kTexFormatARGB32, scratch);
        }
    }
    // Reached for null or empty data, an unknown first byte and a failed decode alike.
    if (!decoded)
    {
        if (!texture.InitTexture(kQuestionMarkSize, kQuestionMarkSize, kTexFormatRGB24, 0, 1))
            return false;
        ImageReference view;
        if (texture.GetWritableImageReference(view, 0, 0))
            std::memcpy(view.GetImageData(), kQuestionMarkImageRGB24.bytes, sizeof(kQuestionMarkImageRGB24.bytes));
    }
    // A failed compressed load passes this test, since the fallback has already turned the texture
    // into RGB24.
    if (IsDXTFormat(texture.GetTextureFormat()))
        return false;
    scratch.clear_dealloc();
    if (markNonReadable)
        texture.MarkNonReadable();
    return true;
}

bool LoadImage(Texture2D& texture, const uint8_t* data, size_t size, int flags, bool markNonReadable)
{
    if (!LoadImageIntoTexture(texture, data, size, flags, markNonReadable))
        return false;
    texture.RebuildMipMapsAndUpload();
    return true;
}
