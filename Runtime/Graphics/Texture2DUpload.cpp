/*
 * Moves the pixels of a 2D texture to the graphics device, either directly from memory or through
 * a queue that reads them from a file. AwakeFromLoad picks the path: a texture with a stream path
 * waits for the command that StartAsyncUpload queued, and one with an image in memory goes through
 * UploadTexture. The direct path lets PrepareUploadImages make rescaled and padded images where
 * the device cannot take the stored size, and SendImage passes them on. Both paths size their
 * images with GetDeviceTextureSize and share the device size, texel size and m_HasPaddedCopy.
 */
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>

#include "Runtime/Core/Image/Image.h"
#include "Runtime/Core/Image/TextureDecompression.h"
#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Math/PowerOfTwo.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/AsyncUploadManager.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Graphics/SharedTextureData.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Settings/PlayerSettings.h"

namespace
{
// In this usage mode no rescaled image is sent: the padded one becomes the main image, and the
// device size follows it.
constexpr int kUsageModeAlwaysPadded = 6;
// Sent with the main image of a readable texture. The padded copy goes out with the plain flags in
// either case.
constexpr unsigned kUploadFlagsReadable = 17;
constexpr unsigned kUploadFlagsPlain = 1;
// Tested as a bit of the awake mode: when it is set, AwakeFromLoad stops after the base class call
// and neither uploads nor waits.
constexpr int kAwakeModeSkip = 32;

// Zero and negative sizes come back unchanged, so callers need not test for them first.
int NextPowerOfTwoAtLeast(int value)
{
    if (value <= 0)
        return value;
    // No power of two past 2^30 is an int: such sizes (only a damaged file has them) saturate.
    if (value > (1 << 30))
        return INT_MAX;
    // Subtracting one first keeps an exact power as it is. The shifts then copy the highest set
    // bit into every lower place, and adding one carries over to the next power: 100 becomes 99,
    // then 127, then 128, while 64 becomes 63 and returns as 64.
    unsigned v = static_cast<unsigned>(value) - 1;
    v |= v >> 1;
    v |= v >> 2;
    v |= v >> 4;
    v |= v >> 8;
    v |= v >> 16;
    return static_cast<int>(v + 1);
}

// Rounds the base-two logarithm down: 256 and 300 both give 8, 1 gives 0, and 0 gives -1 because
// the loop never runs.
int HighestBit(int value)
{
    int bit = -1;
    for (unsigned v = static_cast<unsigned>(value); v != 0; v >>= 1)
        ++bit;
    return bit;
}

// A count of zero is taken as one level, so that this result minus one can serve as the highest
// level index.
int LevelCountOf(const SharedTextureData& image)
{
    return std::max(image.GetMipCount(), 1);
}

// PVRTC codes a level as a whole, not as a grid of 4 × 4 blocks that rows could be copied of.
bool IsPVRTCFormat(int format)
{
    // The range test holds only while the PVRTC formats have consecutive values between these two.
    return format >= kTexFormatPVRTC_RGB2 && format <= kTexFormatPVRTC_RGBA4;
}

} // namespace

// Fills one level of one target image from the source level nearest in size. With unscaled set and
// a block format, compressed blocks are copied without decoding; otherwise the pixels go through
// ExtractImageFromData, stretched if scaled is set and padded at the edges if not. There is no
// result: when a level cannot be read, the target level keeps what it had.
void CopyMipForUpload(const SharedTextureData& source, SharedTextureData& target, int imageIndex, int mip,
                      bool unscaled, bool scaled)
{
    if (source.GetWidth() == 0 || source.GetHeight() == 0)
        return;
    const int targetWidth = std::max(target.GetWidth() >> mip, 1);
    const int targetHeight = std::max(target.GetHeight() >> mip, 1);
    if (unscaled && IsCompressedTextureFormat(target.GetFormat()))
    {
        // A block copy would read and write PVRTC levels by the geometry of 4 × 4 blocks, past both: the level is
        // left as it was made (cleared).
        if (IsPVRTCFormat(target.GetFormat()))
            return;
        // The two chains can differ in size, so the source level is chosen by the target's edges
        // and not by mip. When the source has too few levels, its last one serves.
        const int level = std::min(GetMipLevelForSize(source.GetWidth(), source.GetHeight(), targetWidth, targetHeight),
                                   LevelCountOf(source) - 1);
        // Blocks are copied as they are, so this branch needs source and target in one format; the
        // source's format measures both.
        const int format = source.GetFormat();
        dynamic_array<uint8_t> sourceScratch(kMemTempAlloc);
        const uint8_t* sourceBlocks = source.GetWholeBlockLevel(imageIndex, level, sourceScratch);
        // Images lie one after another, each with its own mip chain, so the level starts after the
        // earlier images and the larger levels of its own image. The 64-bit product cannot wrap
        // before the range test below.
        const uint64_t targetOffset = static_cast<uint64_t>(imageIndex) * target.GetImageSize() +
                                      CalculateMipChainSize(target.GetWidth(), target.GetHeight(), format, mip);
        const uint64_t targetStored = CalculateImageSize(targetWidth, targetHeight, format);
        const uint64_t targetWhole = CalculateWholeBlockImageSize(targetWidth, targetHeight, format);
        if (sourceBlocks == nullptr || targetOffset + targetStored > target.GetByteCount())
            return;
        // The copy writes whole blocks; a level stored in fewer bytes takes the part it holds.
        uint8_t* targetLevel = target.GetBytes() + targetOffset;
        dynamic_array<uint8_t> targetScratch(kMemTempAlloc);
        if (targetWhole != targetStored)
        {
            targetScratch.resize_uninitialized(static_cast<size_t>(targetWhole), true);
            targetLevel = targetScratch.data();
        }
        CopyCompressedImageWithPadding(format, sourceBlocks, std::max(source.GetWidth() >> level, 1),
                                       std::max(source.GetHeight() >> level, 1), targetLevel, targetWidth, targetHeight,
                                       true);
        // The pointers differ only when the scratch array was used. Just the stored bytes are
        // copied back, since the whole blocks would run past the end of the level.
        if (targetLevel != target.GetBytes() + targetOffset)
            std::memcpy(target.GetBytes() + targetOffset, targetLevel, static_cast<size_t>(targetStored));
        return;
    }
    // The view stands for the target level, so the blit lands in the target. Uncompressed targets
    // come this way, including the RGBA32 image that a block format is rescaled into.
    ImageReference view;
    if (target.GetImageReference(view, imageIndex, mip))
        ExtractImageFromData(source, view, scaled ? kImageBlitBilinear : kImageBlitCopy, true, imageIndex);
}
// Turns a stored edge into one the device takes: up to whole blocks first, then to a power of two
// where needed. An npotSupport of 2 allows other sizes with mips, 1 only without them, and 0 not
// at all. With 4 × 4 blocks, no mips and npotSupport 1, an edge of 99 becomes 100, or 128 if
// compressed textures need powers of two.
int GetDeviceTextureSize(int size, bool hasMipMaps, int format)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    const int block = GetTextureFormatBlockSize(format);
    // Rounded up in 64 bits: a stored size near the integer ceiling saturates instead of wrapping negative.
    const int64_t rounded = block > 1 ? (static_cast<int64_t>(size) + block - 1) / block * block : size;
    int d = static_cast<int>(std::min<int64_t>(rounded, INT_MAX));
    if (IsCompressedTextureFormat(format) && caps.npotSupport <= 1 && caps.compressedTexturesNeedPowerOfTwo)
        d = NextPowerOfTwoAtLeast(d);
    const bool allowed = hasMipMaps ? caps.npotSupport == 2 : caps.npotSupport > 0;
    // An edge already raised to a power of two above passes through the second rounding unchanged.
    return allowed ? d : NextPowerOfTwoAtLeast(d);
}

// Counts the halvings between the two sizes by their highest bits and takes the larger count of
// the two directions. From 512 × 256 to 128 × 128 the differences are 2 and 1, so level 2 (128 ×
// 64) is used. A destination larger than the source gives level 0.
int GetMipLevelForSize(int sourceWidth, int sourceHeight, int destinationWidth, int destinationHeight)
{
    return std::max({0, HighestBit(sourceWidth) - HighestBit(destinationWidth),
                     HighestBit(sourceHeight) - HighestBit(destinationHeight)});
}

// Reads one stored level as pixels, decoding block formats, and blits it into the view. Without
// pickMipBySize the top level is read. A false result comes before the first write, so the view is
// then unchanged.
bool ExtractImageFromData(const SharedTextureData& data, ImageReference& view, int blitMode, bool pickMipBySize,
                          int imageIndex)
{
    const int format = data.GetFormat();
    int level =
        pickMipBySize ? GetMipLevelForSize(data.GetWidth(), data.GetHeight(), view.GetWidth(), view.GetHeight()) : 0;
    level = std::min(level, LevelCountOf(data) - 1);
    const int w = std::max(data.GetWidth() >> level, 1);
    const int h = std::max(data.GetHeight() >> level, 1);

    // Declared ahead of the branches because source can refer to its pixels, which must live until
    // the blit at the end.
    Image decoded;
    ImageReference source;
    if (!IsCompressedTextureFormat(format))
    {
        if (!data.GetImageReference(source, imageIndex, level))
            return false;
    }
    else
    {
        dynamic_array<uint8_t> scratch(kMemTempAlloc);
        const uint8_t* blocks = data.GetWholeBlockLevel(imageIndex, level, scratch);
        if (blocks == nullptr)
            return false;
        // The decode buffer has edges in multiples of four: a 10 × 6 level is decoded into 12 × 8,
        // and the clip below passes on just the real 10 × 6 pixels.
        const int paddedWidth = (w + 3) / 4 * 4;
        const int paddedHeight = (h + 3) / 4 * 4;
        // The decoders write RGBA32; a half-float target would need a BC6H decoder, which none is here.
        decoded.Init(paddedWidth, paddedHeight, kTexFormatRGBA32);
        if (decoded.GetImageData() == nullptr ||
            !DecompressTextureLevel(format, kTexFormatRGBA32, w, h, blocks, paddedWidth, paddedHeight,
                                    decoded.GetImageData()))
            return false;
        source = decoded.ClipImage(0, 0, w, h);
    }

    if (blitMode != kImageBlitCopy)
        view.BlitImage(source, blitMode);
    else
    {
        view.BlitImage(source, kImageBlitCopy);
        // A plain copy fills only w × h pixels of a larger view. The rest is filled from the
        // image's edges, so that filtering near the border does not blend in cleared pixels.
        PadImageEdges(view, w, h);
    }
    return true;
}

// Sends a mip chain without its largest levels, dropped first for the master texture limit and
// then for the device's maximum size. Offset, edges and mip count advance together, so that they
// go on describing the same level.
void UploadTexture2DWithMasterLimit(const Texture2DUploadCommand& command)
{
    if (command.device == nullptr)
        return;
    int width = command.width;
    int height = command.height;
    const int mipCount = std::max(command.mipCount, 1);
    // At least one level has to remain, hence the cap at mipCount - 1. A negative limit counts as
    // zero.
    int skip = std::max(std::min(command.masterTextureLimit, mipCount - 1), 0);
    // Gives skipped levels back while an edge would fall below 8. For 64 × 16 and a limit of 3,
    // the sizes 8 × 2 and 16 × 4 are refused and 32 × 8 is taken, so one level is skipped.
    while (skip >= 1 && ((width >> skip) < 8 || (height >> skip) < 8))
        --skip;

    size_t stepped = 0;
    auto stepOver = [&]()
    {
        // The size is added before the edges are halved, which keeps stepped at the byte offset of
        // the level that width and height describe.
        stepped += CalculateImageSize(width, height, command.format);
        width = std::max(width >> 1, 1);
        height = std::max(height >> 1, 1);
    };
    for (int i = 0; i < skip; ++i)
        stepOver();
    const int maxSize = GetGraphicsCaps().maxTextureSize;
    // No floor of 8 applies here, as the device cannot take a larger edge at all. With a maximum
    // of 4096, a 16384 × 16 chain steps down twice, to 4096 × 4.
    while (skip < mipCount - 1 && (width > maxSize || height > maxSize))
    {
        stepOver();
        ++skip;
    }
    // With no level small enough, or too few bytes for the skipped ones, a single pixel is sent so
    // that the texture ID still has contents. The unsigned subtraction further down relies on this
    // test.
    if (width > maxSize || height > maxSize || stepped > command.byteCount)
    {
        static const uint8_t kFallbackPixel[4] = {0xFF, 0x80, 0x80, 0xFF};
        command.device->UploadTexture2D(command.texture, 2, kFallbackPixel, sizeof(kFallbackPixel), 1, 1,
                                        kTexFormatARGB32, 1, command.uploadFlags, command.usageMode,
                                        command.colorSpace);
        return;
    }
    command.device->UploadTexture2D(command.texture, 2, command.bytes + stepped, command.byteCount - stepped, width,
                                    height, command.format, mipCount - skip, command.uploadFlags, command.usageMode,
                                    command.colorSpace);
}

// Applies the rules of GetDeviceTextureSize to the texture as a whole, to tell whether its stored
// size can be sent unchanged. The two have to stay in step, or an image would be resized to the
// size it already has, or sent at one the device refuses.
bool Texture2D::IsNonPowerOfTwoAllowed() const
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (caps.npotSupport == 0)
        return false;
    if (caps.npotSupport == 1 && caps.compressedTexturesNeedPowerOfTwo && IsCompressedTextureFormat(GetTextureFormat()))
        return false;
    return HasMipMap() ? caps.npotSupport == 2 : caps.npotSupport > 0;
}

// The texture's own colour space counts only while the active one is 1; otherwise uploads and
// sampler settings get 0.
int Texture2D::GetSRGBValue() const
{
    return GetActiveColorSpace() == 1 ? m_ColorSpace : 0;
}

// Makes a cleared image with edges the device takes and as many images as the stored one. Its mip
// chain follows the new edges: 100 × 60 with mips on a device limited to powers of two becomes 128
// × 64 with 8 levels.
SharedTextureData* Texture2D::CreateDeviceSizedImage(int format) const
{
    // Sized by the texture's format: a decoded RGBA32 image of a block format keeps the whole blocks.
    const int width = GetDeviceTextureSize(m_DataWidth, HasMipMap(), GetTextureFormat());
    const int height = GetDeviceTextureSize(m_DataHeight, HasMipMap(), GetTextureFormat());
    const int mipCount = HasMipMap() ? CalculateMipMapCount(width, height, 1) : 1;
    const uint64_t imageSize =
        HasMipMap() ? CalculateImageMipMapSize(width, height, format) : CalculateImageSize(width, height, format);
    return VANTO_NEW(SharedTextureData, kMemTexture)(kMemTexture, width, height, format, static_cast<int>(imageSize),
                                                     m_ImageData->GetImageCount(), mipCount,
                                                     SharedTextureData::kAllocateAndClear);
}

// Chooses what goes to the main texture and to its padded copy. Both pointers come back set, each
// with a reference the caller has to give up, even when they name the same object.
void Texture2D::PrepareUploadImages(SharedTextureData*& main, SharedTextureData*& padded)
{
    if (m_Dimension == 1)
        m_Dimension = 2;
    SharedTextureData& image = *m_ImageData;
    const int format = image.GetFormat();
    const int block = GetTextureFormatBlockSize(format);
    if (m_DataWidth % block == 0 && m_DataHeight % block == 0 && (m_IsPowerOfTwo || IsNonPowerOfTwoAllowed()))
    {
        // One reference for each of the two pointers, since UploadTexture gives them up
        // separately.
        image.AddRef();
        image.AddRef();
        main = padded = &image;
        SetTexelSize(1.0f / static_cast<float>(m_DataWidth), 1.0f / static_cast<float>(m_DataHeight));
        return;
    }

    SharedTextureData* paddedImage = CreateDeviceSizedImage(format);
    SharedTextureData* scaledImage = nullptr;
    // Stretching works on decoded pixels, so the rescaled image of a block format is RGBA32, while
    // the padded one keeps the compressed blocks.
    if (m_UsageMode != kUsageModeAlwaysPadded)
        scaledImage = CreateDeviceSizedImage(IsCompressedTextureFormat(format) ? kTexFormatRGBA32 : format);
    for (int i = 0; i < image.GetImageCount(); ++i)
        for (int mip = 0; mip < m_MipCount; ++mip)
        {
            // m_MipCount counts the stored levels, and the new chains can have another length, so
            // a level is written only where it exists.
            if (scaledImage != nullptr && mip < scaledImage->GetMipCount())
                CopyMipForUpload(image, *scaledImage, i, mip, false, true);
            if (mip < paddedImage->GetMipCount())
                CopyMipForUpload(image, *paddedImage, i, mip, true, false);
        }
    if (scaledImage != nullptr)
    {
        main = scaledImage;
        padded = paddedImage;
    }
    else
    {
        main = paddedImage;
        // The stored image stands in as the second one and gets its own reference, so that
        // UploadTexture can release it as in the other cases.
        image.AddRef();
        padded = &image;
    }
}

// Uploads one image under the given ID and applies the sampler settings to it. The device size
// must be final before the call, because the mip count is derived from it.
void Texture2D::SendImage(SharedTextureData& image, TextureID texture, unsigned uploadFlags)
{
    Texture2DUploadCommand command;
    command.texture = texture;
    command.bytes = image.GetBytes();
    // Sizes read from a file need not agree with the bytes: never more than there are.
    command.byteCount = std::min(static_cast<size_t>(std::max(image.GetImageSize(), 0)), image.GetByteCount());
    command.width = image.GetWidth();
    command.height = image.GetHeight();
    command.mipCount = HasMipMap() ? CalculateMipMapCount(m_DeviceWidth, m_DeviceHeight, 1) : 1;
    // The device size can call for more levels than the image holds; the lower count keeps the
    // upload within its chain.
    command.mipCount = std::min(command.mipCount, LevelCountOf(image));
    command.format = image.GetFormat();
    command.uploadFlags = uploadFlags;
    command.usageMode = m_UsageMode;
    command.colorSpace = GetSRGBValue();
    command.masterTextureLimit = GetMasterTextureLimit();
    command.device = GetUncheckedGfxDevice();
    UploadTexture2DWithMasterLimit(command);
    RegisterUploadedTextureID(texture);
    // Taken from the image being sent and not from m_IsPowerOfTwo, as a rescaled image can be a
    // power of two where the stored one is not.
    const bool nonPowerOfTwo = !IsPowerOfTwo(image.GetWidth()) || !IsPowerOfTwo(image.GetHeight());
    m_TextureSettings.Apply(texture, GetDimension(), command.mipCount > 1, GetSRGBValue() != 0, GetSamplerCompareMode(),
                            nonPowerOfTwo);
}

// Sends the main image, then a padded copy under a second ID if data and device sizes differ. A
// texture that is not readable loses its pixels at the end, so calling this again reports an
// error.
void Texture2D::UploadTexture()
{
    if (m_ImageData == nullptr)
    {
        ErrorStringObject("No texture data available to upload", GetInstanceID());
        return;
    }
    // A description read without bytes has nothing to send either.
    if (m_DataWidth == 0 || m_DataHeight == 0 || m_ImageData->GetByteCount() == 0)
        return;
    GfxDevice* device = GetUncheckedGfxDevice();
    if (device == nullptr)
        return;

    SharedTextureData* main = nullptr;
    SharedTextureData* padded = nullptr;
    PrepareUploadImages(main, padded);
    // Has to come before SendImage, which reads the device size. In other modes that size stays as
    // it was.
    if (m_UsageMode == kUsageModeAlwaysPadded)
    {
        m_DeviceWidth = main->GetWidth();
        m_DeviceHeight = main->GetHeight();
        SetTexelSize(1.0f / static_cast<float>(m_DeviceWidth), 1.0f / static_cast<float>(m_DeviceHeight));
    }

    SendImage(*main, m_TextureID, m_IsReadable ? kUploadFlagsReadable : kUploadFlagsPlain);
    m_Uploaded = true;
    device->ReleaseSharedTextureData(main);

    // With equal sizes the main image already shows the data unscaled and no second one is sent.
    // Data of 100 × 100 on a device size of 128 × 128 takes the other branch.
    if (m_UsageMode == kUsageModeAlwaysPadded || (m_DataWidth == m_DeviceWidth && m_DataHeight == m_DeviceHeight))
        padded->Release();
    else
    {
        // ApplySettings reads this to update the second device texture too.
        m_HasPaddedCopy = true;
        SendImage(*padded, GetTextureID(), kUploadFlagsPlain);
        device->ReleaseSharedTextureData(padded);
    }
    device->SetTextureName(m_TextureID, GetName());
    // Done last, since either image sent can be the stored one itself.
    if (!m_IsReadable)
        SetImage(nullptr);
}

void Texture2D::ApplySettings()
{
    const int format = GetTextureFormat();
    // The format's limits come first, so that both device textures receive the limited settings.
    m_TextureSettings.ApplyFormatLimits(format);
    m_TextureSettings.Apply(m_TextureID, GetDimension(), HasMipMap(), GetSRGBValue() != 0, GetSamplerCompareMode(),
                            !m_IsPowerOfTwo);
    if (m_HasPaddedCopy)
        m_TextureSettings.Apply(GetTextureID(), GetDimension(), HasMipMap(), GetSRGBValue() != 0,
                                GetSamplerCompareMode(), !m_IsPowerOfTwo);
}

// Queues a texture whose pixels lie in a file; m_ImageData supplies only their description here.
// False means that nothing was queued or changed.
bool Texture2D::StartAsyncUpload()
{
    AsyncUploadManager* manager = GetAsyncUploadManager();
    if (m_StreamData.path.empty() || manager == nullptr || m_ImageData == nullptr)
        return false;

    AsyncUploadCommand& command = *manager->AcquireCommand();
    command.textureID = m_TextureID;
    command.dataWidth = m_DataWidth;
    command.dataHeight = m_DataHeight;
    command.format = m_ImageData->GetFormat();
    command.uploadFlags = 1;
    command.mipBias = m_TextureSettings.m_MipBias;
    command.usageMode = static_cast<uint32_t>(m_UsageMode);
    command.colorSpace = static_cast<uint32_t>(GetSRGBValue());
    command.dimension = static_cast<uint32_t>(GetDimension());
    // A first value: FillAsyncUploadCommand computes the count again, because it can change the
    // device size.
    command.mipCount = static_cast<uint32_t>(
        std::clamp(HasMipMap() ? CalculateMipMapCount(m_DeviceWidth, m_DeviceHeight, 1) : 1, 1, 255));
    command.hasMipMaps = m_ImageData->GetMipCount() > 1 ? 1 : 0;
    command.filterMode = static_cast<uint32_t>(m_TextureSettings.m_FilterMode);
    command.anisoLevel = static_cast<uint32_t>(std::clamp(m_TextureSettings.m_Aniso, 0, 63));
    command.wrapMode = static_cast<uint32_t>(m_TextureSettings.m_WrapMode);
    command.filePath = GetFileSystem().ToAbsolute(m_StreamData.path.c_str());
    command.fileOffset = m_StreamData.offset;
    command.name = GetName();
    // The command has to be complete before it is queued, and this call still adds its sizes.
    FillAsyncUploadCommand(command);
    m_Uploaded = true;
    // The command and fence kept here are what WaitForAsyncUpload checks later.
    m_AsyncUpload = manager->QueueCommand(command);
    return true;
}

// Makes the same choice between stored and resized images as PrepareUploadImages, but describes
// them in the command instead of building them. The texture's own sizes and flags are updated as
// on the direct path.
void Texture2D::FillAsyncUploadCommand(AsyncUploadCommand& command)
{
    SharedTextureData& image = *m_ImageData;
    command.imageSize = static_cast<uint64_t>(std::max(image.GetImageSize(), 0));
    command.imageCount = image.GetImageCount();
    const int format = GetTextureFormat();
    const int block = GetTextureFormatBlockSize(format);
    if (m_DataWidth % block == 0 && m_DataHeight % block == 0 && (m_IsPowerOfTwo || IsNonPowerOfTwoAllowed()))
        SetTexelSize(1.0f / static_cast<float>(m_DataWidth), 1.0f / static_cast<float>(m_DataHeight));
    else
    {
        // Described as CreateDeviceSizedImage makes them; the manager prepares them in its ring.
        auto describe = [&](AsyncUploadImage& target, int targetFormat)
        {
            // The edges come from the stored format even for the RGBA32 image, so that the main
            // and padded images have equal edges.
            target.width = GetDeviceTextureSize(m_DataWidth, HasMipMap(), format);
            target.height = GetDeviceTextureSize(m_DataHeight, HasMipMap(), format);
            target.imageSize = HasMipMap() ? CalculateImageMipMapSize(target.width, target.height, targetFormat)
                                           : CalculateImageSize(target.width, target.height, targetFormat);
            target.imageCount = image.GetImageCount();
            target.format = targetFormat;
        };
        command.resize = 1;
        describe(command.mainImage, IsCompressedTextureFormat(format) ? kTexFormatRGBA32 : format);
        describe(command.paddedImage, format);
        // Must precede the lines below, which copy the device size into the command and compare it
        // with the data size.
        if (m_UsageMode == kUsageModeAlwaysPadded)
        {
            m_DeviceWidth = command.paddedImage.width;
            m_DeviceHeight = command.paddedImage.height;
        }
    }
    command.gpuWidth = m_DeviceWidth;
    command.gpuHeight = m_DeviceHeight;
    command.mipCount = static_cast<uint32_t>(
        std::clamp(HasMipMap() ? CalculateMipMapCount(m_DeviceWidth, m_DeviceHeight, 1) : 1, 1, 255));
    if (m_UsageMode != kUsageModeAlwaysPadded && (m_DataWidth != m_DeviceWidth || m_DataHeight != m_DeviceHeight))
    {
        command.paddedCopy = 1;
        m_HasPaddedCopy = true;
        command.paddedCopyTextureID = GetTextureID();
    }
    if (m_UsageMode == kUsageModeAlwaysPadded)
        SetTexelSize(1.0f / static_cast<float>(m_DeviceWidth), 1.0f / static_cast<float>(m_DeviceHeight));
}

// Returns at once if nothing was queued or the fence shows the command done; otherwise the device
// is asked to synchronise with it. Without quality settings the buffer size passed is 0.
void Texture2D::WaitForAsyncUpload()
{
    if (m_AsyncUpload.command == nullptr ||
        AsyncUploadManager::IsCommandDone(m_AsyncUpload.command, m_AsyncUpload.fence))
        return;
    const QualitySettings* quality = GetQualitySettingsPtr();
    if (GfxDevice* device = GetUncheckedGfxDevice())
        device->SyncAsyncResourceUpload(m_TextureID, m_AsyncUpload.command, static_cast<int>(m_AsyncUpload.fence),
                                        quality != nullptr ? quality->GetCurrent().asyncUploadBufferSize : 0);
}

void Texture2D::AwakeFromLoad(int32_t mode)
{
    Texture::AwakeFromLoad(mode);
    if ((mode & kAwakeModeSkip) != 0)
        return;
    if (!m_StreamData.path.empty())
    {
        RegisterUploadedTextureID();
        // The same condition as in FillAsyncUploadCommand, so the second ID is registered when a
        // queued command makes a padded copy.
        if (m_UsageMode != kUsageModeAlwaysPadded && (m_DataWidth != m_DeviceWidth || m_DataHeight != m_DeviceHeight))
            RegisterUploadedTextureID(GetTextureID());
        // Streamed pixels arrive only through a queued command, so without one there is nothing to
        // wait for.
        if (m_AsyncUpload.command == nullptr)
            ErrorStringObject("No texture data available. Please mark the texture readable or don't instantiate it.",
                              GetInstanceID());
        else
            WaitForAsyncUpload();
        SetImage(nullptr);
        return;
    }
    if (m_ImageData != nullptr)
        UploadTexture();
}
