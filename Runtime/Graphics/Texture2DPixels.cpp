/*
 * Reads and writes the pixels of a texture's CPU image, for single pixels, blocks and whole
 * levels, and also fills it from the screen, encodes it and resizes it. Most calls follow one
 * path: check that the image, index and level exist, get a view or a readable pointer to the
 * level, then hand over to the pixel helpers. Writers unshare the data before they take a pointer
 * to it. Readers accept compressed levels through a scratch array, while the writers that need a
 * view turn them away. Changes to pixels are not uploaded here.
 */
#include <algorithm>

#include "Runtime/Core/Image/Image.h"
#include "Runtime/Core/Image/ImageBlit.h"
#include "Runtime/Core/Image/JpegCodec.h"
#include "Runtime/Core/Image/PixelAccess.h"
#include "Runtime/Core/Image/PngCodec.h"
#include "Runtime/Core/Image/TextureDecompression.h"
#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Log/LogMessageStore.h"
#include "Runtime/Core/Math/ColorRGBA32.h"
#include "Runtime/Core/Math/ColorRGBAf.h"
#include "Runtime/Core/Strings/Format.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/RenderSurface.h"
#include "Runtime/Graphics/SharedTextureData.h"
#include "Runtime/Graphics/Texture2D.h"

namespace
{
constexpr int kLogModeOnceError = 256;
constexpr const char* kUnsupportedPixelFormatMessage =
    "Unsupported texture format - needs to be ARGB32, RGBA32, RGB24, Alpha8 or one of float formats";

constexpr int kTexture2DPixelsWrapClamp = 1;
const ColorRGBAf kTexture2DPixelsWhite(1.0f, 1.0f, 1.0f, 1.0f);

// Level `mip` of image `imageIndex` as the pixel readers take it (compressed levels as whole blocks, in
// `scratch` when the image stores fewer bytes); null when the image holds no such level.
const uint8_t* GetTexture2DReadableLevel(const SharedTextureData& image, int imageIndex, int mip,
                                         dynamic_array<uint8_t>& scratch)
{
    // The result may point into the scratch array, so that array has to live as long as the
    // pointer is used.
    if (IsCompressedTextureFormat(image.GetFormat()))
        return image.GetWholeBlockLevel(imageIndex, mip, scratch);
    ImageReference view;
    return image.GetImageReference(view, imageIndex, mip) ? view.GetImageData() : nullptr;
}

// Halves the edge once a level but never goes below 1: an edge of 20 is 2 at level 3, and at level
// 5 the shift gives 0, so 1 is returned.
int LevelEdge(int edge, int mip)
{
    return std::max(edge >> mip, 1);
}
} // namespace

bool IsReadPixelsFormat(int format)
{
    switch (format)
    {
    case kTexFormatRGB24:
    case kTexFormatRGBA32:
    case kTexFormatARGB32:
    case kTexFormatARGBFloat:
    case kTexFormatRGBAHalf:
    case kTexFormatRGBAFloat:
        return true;
    // Alpha8 is the one format whose answer depends on the running renderer, so this case needs a
    // graphics device.
    case kTexFormatAlpha8:
    {
        const GfxDeviceRenderer renderer = GetGfxDevice().GetRenderer();
        return renderer == kGfxRendererOpenGLES20 || renderer == kGfxRendererOpenGLES3x ||
               renderer == kGfxRendererMetal;
    }
    default:
        return false;
    }
}

// Passes only for an image with both edges above zero, so callers may use m_ImageData without a
// null test afterwards. Otherwise the message separates three cases: an image of zero size, a
// readable texture without data, and a texture that is not readable.
bool Texture2D::CheckImageAccess() const
{
    if (m_ImageData != nullptr && m_ImageData->GetWidth() != 0 && m_ImageData->GetHeight() != 0)
        return true;
    EngineString message;
    if (m_ImageData != nullptr)
        message = Format("Texture '%s' is degenerate (dimensions %dx%d)", GetName(), m_ImageData->GetWidth(),
                         m_ImageData->GetHeight());
    else if (m_IsReadable)
        message = Format("Texture '%s' has no data", GetName());
    else
        message = Format("Texture '%s' is not readable, the texture memory can not be accessed from scripts. You can "
                         "make the texture readable in the Texture Import Settings.",
                         GetName());
    // GetPixel and SetPixel come through here on each call, so a script looping over a bad texture
    // reaches this line once a pixel.
    ReportLogMessageOnce(message.c_str(), kLogModeOnceError, GetInstanceID());
    return false;
}

// Fails without a message, leaving it to the caller to report or stay silent.
bool Texture2D::GetWritableImageReference(ImageReference& view, int imageIndex, int mip)
{
    if (m_ImageData == nullptr)
        return false;
    // Unsharing comes first because it may replace the data; a view taken earlier could still
    // point at the shared pixels. That is also why m_ImageData is read again below.
    UnshareTextureData();
    return m_ImageData->GetImageReference(view, imageIndex, mip);
}

bool Texture2D::IsDefinedImage(const char* operation, int imageIndex) const
{
    // Without data the count is 0, so no index passes.
    const int imageCount = m_ImageData != nullptr ? m_ImageData->GetImageCount() : 0;
    if (imageIndex >= 0 && imageIndex < imageCount)
        return true;
    ErrorStringObject(
        Format("%s called on an undefined image (valid values are 0 - %d", operation, imageCount - 1).c_str(),
        GetInstanceID());
    return false;
}

bool Texture2D::IsDefinedMipLevel(int mip) const
{
    // The lower bound of 1 lets level 0 through even if the image reports no mip levels.
    if (m_ImageData != nullptr && mip >= 0 && mip < std::max(m_ImageData->GetMipCount(), 1))
        return true;
    ErrorStringObject("Invalid mip level", GetInstanceID());
    return false;
}

// Writes to level 0 only; smaller levels keep their old pixels until the mip chain is rebuilt.
void Texture2D::SetPixel(int imageIndex, int x, int y, const ColorRGBAf& color)
{
    if (!CheckImageAccess() || !IsDefinedImage("SetPixel", imageIndex))
        return;
    ImageReference view;
    if (!GetWritableImageReference(view, imageIndex, 0))
    {
        // m_ImageData can be used here because CheckImageAccess has already passed.
        ErrorStringObject(IsCompressedTextureFormat(m_ImageData->GetFormat()) ? kUnsupportedPixelFormatMessage
                                                                              : "Unable to retrieve image reference",
                          GetInstanceID());
        return;
    }
    // The flag is true for the clamp wrap mode alone; all other modes are treated the same way.
    SetImagePixel(view, x, y, GetWrapMode() == kTexture2DPixelsWrapClamp, color);
}

void Texture2D::SetPixels(int x, int y, int width, int height, const ColorRGBAf* colors, int colorCount, int mip,
                          int imageIndex)
{
    // An empty block is accepted before any check, so it logs nothing even on a texture without
    // data.
    if (width == 0 || height == 0)
        return;
    if (!CheckImageAccess() || !IsDefinedMipLevel(mip) || !IsDefinedImage("SetPixels", imageIndex))
        return;
    // Has to run before the reference below is bound, since unsharing may replace the object.
    UnshareTextureData();
    const SharedTextureData& image = *m_ImageData;
    const int format = image.GetFormat();
    ImageReference level;
    // Compressed levels get no view; the block writer reports their format without touching pixels.
    if (!IsCompressedTextureFormat(format) && !image.GetImageReference(level, imageIndex, mip))
    {
        ErrorStringObject("Unable to retrieve image reference", GetInstanceID());
        return;
    }
    // The level size is worked out from the image, not taken from the view, because the view stays
    // empty for a compressed format. The colour count goes along so that the writer can compare it
    // with the block.
    SetImagePixelBlock(level.GetImageData(), LevelEdge(image.GetWidth(), mip), LevelEdge(image.GetHeight(), mip),
                       format, x, y, width, height, colorCount, colors);
}

// Each failure gives white, so a caller can't tell an error from a white pixel by the result.
// Reads level 0 only.
ColorRGBAf Texture2D::GetPixel(int imageIndex, int x, int y) const
{
    if (!CheckImageAccess() || !IsDefinedImage("GetPixel", imageIndex))
        return kTexture2DPixelsWhite;
    // Declared outside the helper because the level pointer may refer to it until the pixel has
    // been read.
    dynamic_array<uint8_t> scratch(kMemTempAlloc);
    const uint8_t* level = GetTexture2DReadableLevel(*m_ImageData, imageIndex, 0, scratch);
    // Silent, unlike the checks above: the image exists but holds no bytes for this level.
    if (level == nullptr)
        return kTexture2DPixelsWhite;
    return GetImagePixel(level, m_ImageData->GetWidth(), m_ImageData->GetHeight(), m_ImageData->GetFormat(),
                         GetWrapMode() == kTexture2DPixelsWrapClamp, x, y);
}

// Works as GetPixel does, with the same white result on failure, but samples at u and v.
ColorRGBAf Texture2D::GetPixelBilinear(int imageIndex, float u, float v) const
{
    if (!CheckImageAccess() || !IsDefinedImage("GetPixelBilinear", imageIndex))
        return kTexture2DPixelsWhite;
    dynamic_array<uint8_t> scratch(kMemTempAlloc);
    const uint8_t* level = GetTexture2DReadableLevel(*m_ImageData, imageIndex, 0, scratch);
    if (level == nullptr)
        return kTexture2DPixelsWhite;
    return GetImagePixelBilinear(level, m_ImageData->GetWidth(), m_ImageData->GetHeight(), m_ImageData->GetFormat(),
                                 GetWrapMode() == kTexture2DPixelsWrapClamp, u, v);
}

// Shared body of the float and the 32-bit block getters, which differ only in colour type and in
// the function passed as readBlock. The checks and the messages are therefore the same for both.
template <typename Color, typename BlockReader>
bool Texture2D::ReadPixelBlock(int x, int y, int width, int height, int mip, Color* colors, int imageIndex,
                               BlockReader readBlock) const
{
    // An empty block counts as success, leaves the colours untouched and skips the checks.
    if (width == 0 || height == 0)
        return true;
    if (!CheckImageAccess() || !IsDefinedMipLevel(mip) || !IsDefinedImage("GetPixels", imageIndex))
        return false;
    dynamic_array<uint8_t> scratch(kMemTempAlloc);
    const uint8_t* level = GetTexture2DReadableLevel(*m_ImageData, imageIndex, mip, scratch);
    if (level == nullptr)
    {
        ErrorStringObject("Unable to retrieve image reference", GetInstanceID());
        return false;
    }
    // The reader's own result is passed on, so false may also come from the block or format it was
    // given.
    return readBlock(level, LevelEdge(m_ImageData->GetWidth(), mip), LevelEdge(m_ImageData->GetHeight(), mip),
                     m_ImageData->GetFormat(), x, y, width, height, colors);
}

bool Texture2D::GetPixels(int x, int y, int width, int height, int mip, ColorRGBAf* colors, int imageIndex) const
{
    return ReadPixelBlock(x, y, width, height, mip, colors, imageIndex, GetImagePixelBlock);
}

bool Texture2D::GetPixels32Block(int x, int y, int width, int height, int mip, ColorRGBA32* colors,
                                 int imageIndex) const
{
    return ReadPixelBlock(x, y, width, height, mip, colors, imageIndex, GetImagePixelBlock32);
}

// Copies a whole level of image 0 as RGBA32. Uncompressed levels are converted by a blit;
// compressed ones are decoded, either straight into the caller's buffer or through a temporary
// image when the size isn't a whole number of blocks. A missing image or a bad level returns false
// with no message, while a zero-sized image or a short buffer is reported.
bool Texture2D::GetPixels32(int mip, ColorRGBA32* buffer, int pixelCount) const
{
    if (m_ImageData == nullptr)
        return false;
    const SharedTextureData& image = *m_ImageData;
    if (image.GetWidth() == 0 || image.GetHeight() == 0)
    {
        ErrorStringObject(
            Format("GetPixels32 called on a degenerate image (dimensions %dx%d)", image.GetWidth(), image.GetHeight())
                .c_str(),
            GetInstanceID());
        return false;
    }
    if (mip < 0 || mip >= std::max(image.GetMipCount(), 1))
        return false;
    const int format = image.GetFormat();
    if (!IsCompressedTextureFormat(format))
    {
        ImageReference level;
        if (!image.GetImageReference(level, 0, mip))
            return false;
        // The product is taken in 64 bits, as 65536 × 65536 would overflow an int. A buffer larger
        // than needed is accepted.
        if (static_cast<int64_t>(pixelCount) < static_cast<int64_t>(level.GetWidth()) * level.GetHeight())
        {
            ErrorStringObject(Format("GetPixels32 failed: insufficent pixel buffer size (%d), must be at least %d x %d",
                                     pixelCount, level.GetWidth(), level.GetHeight())
                                  .c_str(),
                              GetInstanceID());
            return false;
        }
        // Wraps the caller's buffer without copying, so the blit writes its converted pixels right
        // there.
        ImageReference destination(level.GetWidth(), level.GetHeight(), level.GetWidth() * 4, kTexFormatRGBA32, buffer);
        destination.BlitImage(level, kImageBlitCopy);
        return true;
    }

    // Levels smaller than a block are handed out at block size. With a size class of 4, a 16 pixel
    // edge at level 3 shifts to 2 and is raised to 4, so the caller needs room for 4 pixels along
    // that edge, not 2.
    const int sizeClass = GetTextureFormatSizeClass(format);
    const int w = std::max(image.GetWidth() >> mip, sizeClass);
    const int h = std::max(image.GetHeight() >> mip, sizeClass);
    if (static_cast<int64_t>(pixelCount) < static_cast<int64_t>(w) * h)
    {
        ErrorStringObject(
            Format("GetPixels32 failed: insufficent pixel buffer size (%d), must be at least %d x %d", pixelCount, w, h)
                .c_str(),
            GetInstanceID());
        return false;
    }
    // Data past the bytes (sizes read from a file) is not decoded; the buffer stays as it was.
    dynamic_array<uint8_t> scratch(kMemTempAlloc);
    const uint8_t* level = image.GetWholeBlockLevel(0, mip, scratch);
    if (level == nullptr)
        return true;
    // With whole blocks the decoded rows are exactly as wide as the caller's, so no temporary
    // image is needed.
    if (w % sizeClass == 0 && h % sizeClass == 0)
    {
        DecompressTextureLevel(format, kTexFormatRGBA32, w, h, level, w, h, reinterpret_cast<uint8_t*>(buffer));
        return true;
    }
    // Rounds up to whole blocks: an edge of 10 with a size class of 4 gives (10 + 3) / 4 * 4 = 12.
    const int roundedWidth = (w + sizeClass - 1) / sizeClass * sizeClass;
    const int roundedHeight = (h + sizeClass - 1) / sizeClass * sizeClass;
    // Decoding at the rounded size straight into the buffer would write rows that are too long for
    // it, so the padding is decoded here and then cut off.
    Image decoded(roundedWidth, roundedHeight, kTexFormatRGBA32);
    if (decoded.GetImageData() != nullptr &&
        DecompressTextureLevel(format, kTexFormatRGBA32, roundedWidth, roundedHeight, level, roundedWidth,
                               roundedHeight, decoded.GetImageData()))
    {
        ImageReference destination(w, h, w * 4, kTexFormatRGBA32, buffer);
        destination.BlitImage(decoded.ClipImage(0, 0, w, h), kImageBlitCopy);
    }
    return true;
}

// Replaces a whole level of image 0 and does nothing, without a message, if the level gives no
// writable view.
void Texture2D::SetPixels32(int mip, const ColorRGBA32* colors, int count)
{
    ImageReference level;
    if (!GetWritableImageReference(level, 0, mip))
        return;
    // The count must match exactly, where GetPixels32 also takes a larger buffer.
    if (static_cast<int64_t>(count) != static_cast<int64_t>(level.GetWidth()) * level.GetHeight())
        return;
    // The cast is needed because ImageReference has no const form here; the blit only reads from
    // this source.
    const ImageReference source(level.GetWidth(), level.GetHeight(), GetTextureFormatRowBytes(level.GetWidth(), 4),
                                kTexFormatRGBA32, const_cast<ColorRGBA32*>(colors));
    level.BlitImage(source, kImageBlitCopy);
}

void Texture2D::SetBlockOfPixels32(int x, int y, int width, int height, int mip, const ColorRGBA32* colors)
{
    if (width <= 0 || height <= 0)
        return;
    ImageReference level;
    if (!GetWritableImageReference(level, 0, mip))
        return;
    // A block that sticks out is refused as a whole, not clipped. The sums are 64-bit, so a large
    // x plus width can't wrap round and pass the test.
    if (x < 0 || y < 0 || static_cast<int64_t>(x) + width > level.GetWidth() ||
        static_cast<int64_t>(y) + height > level.GetHeight())
        return;
    const ImageReference block(width, height, width * 4, kTexFormatRGBA32, const_cast<ColorRGBA32*>(colors));
    level.BlitImageAt(x, y, block);
}

// Copies a rectangle of the current render target into level 0. The order is: validate, take a
// writable view, clip the rectangle, read back, then flip and rebuild mips if asked. Errors are
// found before the readback, so a refused call leaves the pixels alone.
void Texture2D::ReadPixels(int imageIndex, int sourceX, int sourceY, int width, int height, int destX, int destY,
                           int flipAndMips)
{
    if (destX < 0 || destY < 0 || destX >= m_DataWidth || destY >= m_DataHeight)
    {
        ErrorStringObject("Trying to read pixels out of bounds", GetInstanceID());
        return;
    }
    if (width < 0 || height < 0)
    {
        ErrorStringObject("Negative read pixels rectangle width|height", GetInstanceID());
        return;
    }
    GfxDevice& device = GetGfxDevice();
    if (!device.IsInsideFrame())
    {
        const RenderSurfaceBase* active = device.GetActiveRenderColorSurface(0);
        // This only reports; the call carries on to the checks below.
        if (active != nullptr && active->isBackBuffer != 0)
            ErrorStringObject("ReadPixels was called to read pixels from system frame buffer, while not inside drawing "
                              "frame.",
                              GetInstanceID());
    }
    const int imageCount = m_ImageData != nullptr ? m_ImageData->GetImageCount() : 0;
    if (imageIndex < 0 || imageIndex >= imageCount)
    {
        ErrorStringObject(
            Format("ReadPixels called on undefined image %d (valid values are 0 - %d", imageIndex, imageCount - 1)
                .c_str(),
            GetInstanceID());
        return;
    }
    if (!IsReadPixelsFormat(GetTextureFormat()))
    {
        ErrorStringObject(
            "Unsupported texture format for ReadPixels - needs to be RGBA32, ARGB32, RGB24, RGBAFloat or RGBAHalf",
            GetInstanceID());
        return;
    }
    // Taking the view also unshares the data, so the readback can't write into another texture's
    // pixels.
    ImageReference view;
    if (!GetWritableImageReference(view, imageIndex, 0))
    {
        ErrorStringObject("Unable to retrieve image reference", GetInstanceID());
        return;
    }
    // The columns left of the source are dropped, and the readback starts at 0: a sourceX of -3
    // with a width of 10 leaves 7 columns. The rows are cut in the same way.
    if (sourceX < 0)
        width += sourceX;
    // Trims what would pass the right edge: destX 6 and width 5 on a texture 8 wide leave 2
    // columns.
    if (destX + width > m_DataWidth)
        width = m_DataWidth - destX;
    if (sourceY < 0)
        height += sourceY;
    if (destY + height > m_DataHeight)
        height = m_DataHeight - destY;
    // Clipping can leave nothing to read, which is not an error.
    if (width <= 0 || height <= 0)
        return;
    device.ReadbackImage(view, std::max(sourceX, 0), std::max(sourceY, 0), width, height, destX, destY);
    // The low byte of the argument asks for the flip and the next byte for the mips, so 0x0101
    // asks for both.
    if ((flipAndMips & 0xFF) != 0)
    {
        // The clipped view shares the texture's memory, so flipping it changes the texture itself.
        // Only the rectangle just written is turned; pixels around it stay in place.
        ImageReference written = view.ClipImage(destX, destY, width, height);
        FlipImageY(written);
    }
    // Comes after the flip, so that the smaller levels are made from the final pixels. Skipped for
    // textures without a mip chain, even when asked for.
    if ((flipAndMips & 0xFF00) != 0 && ((m_CreationFlags & kMipMaps) != 0 || HasMipMap()))
        RebuildMipMap();
}

// Encodes level 0 of image 0: kind 0 gives PNG and kind 1 gives JPG, the only one to use the
// quality. Any other kind encodes nothing and returns false.
bool Texture2D::EncodeTo(int kind, dynamic_array<uint8_t>& output, int quality)
{
    // Tested ahead of the view so that a compressed texture gets the message about formats and not
    // the general one.
    if (IsCompressedTextureFormat(GetTextureFormat()))
    {
        ErrorStringObject(kUnsupportedPixelFormatMessage, GetInstanceID());
        return false;
    }
    ImageReference view;
    if (!GetWritableImageReference(view, 0, 0))
    {
        ErrorStringObject("Unable to retrieve image reference", GetInstanceID());
        return false;
    }
    bool encoded = false;
    if (kind == 0)
        encoded = EncodeImageToPNG(view, output);
    else if (kind == 1)
        encoded = EncodeImageToJPG(view, output, quality);
    if (!encoded)
        ErrorString(Format("Failed to encode to %s", kind == 0 ? "PNG" : "JPG").c_str());
    return encoded;
}

// Both refusals come before InitTexture, so a rejected call leaves the texture with its old size,
// format and pixels.
bool Texture2D::Resize(int width, int height, int format, bool mipmap)
{
    if (!m_IsReadable)
    {
        ErrorStringObject("Texture is not readable.", GetInstanceID());
        return false;
    }
    if (IsCompressedTextureFormat(format))
    {
        ErrorStringObject("Can't resize to a compressed texture format", GetInstanceID());
        return false;
    }
    return InitTexture(width, height, format, mipmap ? kMipMaps : 0, 1, -1, nullptr);
}

void Texture2D::Compress(bool)
{
    if (m_IsReadable)
        return;
    ErrorStringObject(Format("Texture '%s' is not readable, Compress will not work. You can make the texture readable "
                             "in the Texture Import Settings.",
                             GetName())
                          .c_str(),
                      GetInstanceID());
}
