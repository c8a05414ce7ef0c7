// Reads the input as texture data: a format byte, a width and a height byte, then block bytes. The
// decoders get whole blocks, as the texture code hands them; the decoded level is then converted, scaled
// and mipmapped through images, which must stay inside their buffers.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Fuzz/FuzzEngine.h"
#include "Runtime/Core/Image/Image.h"
#include "Runtime/Core/Image/ImageBlit.h"
#include "Runtime/Core/Image/TextureDecompression.h"
#include "Runtime/Core/Image/TextureFormat.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    InitializeEngineForFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3)
        return 0;
    static constexpr int kFormats[] = {kTexFormatETC_RGB4,        kTexFormatETC2_RGB,      kTexFormatETC2_RGBA1,
                                       kTexFormatETC2_RGBA8,      kTexFormatASTC_RGB_4x4,  kTexFormatASTC_RGB_5x5,
                                       kTexFormatASTC_RGB_6x6,    kTexFormatASTC_RGBA_8x8, kTexFormatASTC_RGBA_10x10,
                                       kTexFormatASTC_RGBA_12x12, kTexFormatDXT5,          kTexFormatPVRTC_RGBA2,
                                       kTexFormatPVRTC_RGB4};
    const int format = kFormats[data[0] % (sizeof(kFormats) / sizeof(kFormats[0]))];
    const int width = 1 + data[1] % 40;
    const int height = 1 + data[2] % 40;
    const int astcEdge = GetASTCBlockEdge(format);
    const int edge = astcEdge != 0 ? astcEdge : 4;
    const size_t blockBytes =
        format == kTexFormatETC_RGB4 || format == kTexFormatETC2_RGB || format == kTexFormatETC2_RGBA1 ? 8 : 16;
    const bool pvrtc = format == kTexFormatPVRTC_RGBA2 || format == kTexFormatPVRTC_RGB4;
    // PVRTC reads its whole block grid, which CalculateImageSize measures.
    const size_t needed = pvrtc ? static_cast<size_t>(CalculateImageSize(width, height, format))
                                : static_cast<size_t>((width + edge - 1) / edge) *
                                      static_cast<size_t>((height + edge - 1) / edge) * blockBytes;
    if (size - 3 < needed)
        return 0;
    const std::vector<uint8_t> blocks(data + 3, data + 3 + needed);
    // A destination smaller than the level in both directions when the first block byte says so.
    const bool narrow = (blocks[0] & 1) != 0;
    const int destWidth = narrow ? (width + 1) / 2 : width;
    const int destHeight = narrow ? (height + 1) / 2 : height;
    Image decoded(destWidth, destHeight, kTexFormatRGBA32);
    if (!DecompressTextureLevel(format, kTexFormatRGBA32, width, height, blocks.data(), destWidth, destHeight,
                                decoded.GetImageData()))
        return 0;
    Image scaled(destWidth * 2 + 1, destHeight + 3, kTexFormatRGB565);
    scaled.BlitImage(decoded, kImageBlitBilinear);
    Image resampled(3, 2, kTexFormatRGBAHalf);
    resampled.BlitImage(scaled, kImageBlitResample);
    std::vector<uint8_t> chain(static_cast<size_t>(CalculateImageMipMapSize(destWidth, destHeight, kTexFormatRGBA32)));
    Image level0(destWidth, destHeight, kTexFormatRGBA32);
    level0.BlitImage(decoded);
    std::copy(level0.GetImageData(), level0.GetImageData() + static_cast<size_t>(destWidth) * destHeight * 4,
              chain.begin());
    CreateMipMap(chain.data(), destWidth, destHeight, 1, kTexFormatRGBA32);
    return 0;
}
