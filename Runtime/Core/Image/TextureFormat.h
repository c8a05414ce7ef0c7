#pragma once

#include <cstdint>

#include "Runtime/Core/Math/Vector4f.h"

// The integer texture-format codes (0..61, and 1000 for images only) that textures, images and the
// device back-ends share, with the per-format facts and sizes everything else looks up. Codes come
// from files, so every query accepts any int: a code outside the tables answers as an unsupported
// format (no bytes per pixel, not valid, not in any set). Everything here is pure and thread-free.
enum TextureFormat : int
{
    kTexFormatNone = 0,
    kTexFormatAlpha8 = 1,
    kTexFormatARGB4444 = 2,
    kTexFormatRGB24 = 3,
    kTexFormatRGBA32 = 4,
    kTexFormatARGB32 = 5,
    kTexFormatARGBFloat = 6,
    kTexFormatRGB565 = 7,
    kTexFormatBGR24 = 8,
    kTexFormatR16 = 9,
    kTexFormatDXT1 = 10,
    kTexFormatDXT3 = 11,
    kTexFormatDXT5 = 12,
    kTexFormatRGBA4444 = 13,
    kTexFormatBGRA32 = 14,
    kTexFormatRHalf = 15,
    kTexFormatRGHalf = 16,
    kTexFormatRGBAHalf = 17,
    kTexFormatRFloat = 18,
    kTexFormatRGFloat = 19,
    kTexFormatRGBAFloat = 20,
    kTexFormatYUY2 = 21,
    kTexFormatReserved22 = 22, // valid, but stores nothing
    kTexFormatRGBFloat = 23,
    kTexFormatBC6H = 24,
    kTexFormatBC7 = 25,
    kTexFormatBC4 = 26,
    kTexFormatBC5 = 27,
    kTexFormatCrunchedRGB = 28,
    kTexFormatCrunchedRGBA = 29,
    kTexFormatPVRTC_RGB2 = 30,
    kTexFormatPVRTC_RGBA2 = 31,
    kTexFormatPVRTC_RGB4 = 32,
    kTexFormatPVRTC_RGBA4 = 33,
    kTexFormatETC_RGB4 = 34,
    kTexFormatATC_RGB4 = 35,
    kTexFormatATC_RGBA8 = 36,
    kTexFormatEAC_R = 41,
    kTexFormatEAC_R_SIGNED = 42,
    kTexFormatEAC_RG = 43,
    kTexFormatEAC_RG_SIGNED = 44,
    kTexFormatETC2_RGB = 45,
    kTexFormatETC2_RGBA1 = 46,
    kTexFormatETC2_RGBA8 = 47,
    kTexFormatASTC_RGB_4x4 = 48,
    kTexFormatASTC_RGB_5x5 = 49,
    kTexFormatASTC_RGB_6x6 = 50,
    kTexFormatASTC_RGB_8x8 = 51,
    kTexFormatASTC_RGB_10x10 = 52,
    kTexFormatASTC_RGB_12x12 = 53,
    kTexFormatASTC_RGBA_4x4 = 54,
    kTexFormatASTC_RGBA_5x5 = 55,
    kTexFormatASTC_RGBA_6x6 = 56,
    kTexFormatASTC_RGBA_8x8 = 57,
    kTexFormatASTC_RGBA_10x10 = 58,
    kTexFormatASTC_RGBA_12x12 = 59,
    kTexFormatETC_RGB4_Alt = 60,
    kTexFormatETC_RGBA8_Alt = 61,
    kTexFormatABGR32 = 1000, // bytes A, B, G, R: an image and conversion format, never a texture's
};

// One channel of a pixel layout. Integer layouts: bit count, shift and mask within the pixel read as a
// little-endian word. Float and half layouts: (1, component index, 1 << component index). All zero when
// the layout has no such channel.
struct TextureChannelLayout
{
    uint32_t bitCount;
    uint32_t shift;
    uint32_t mask;
};

// Where each channel lives inside one pixel of an uncompressed format; exactly one kind flag is set.
struct TextureFormatLayout
{
    bool isInteger;
    bool isFloat; // 32-bit float channels
    bool isHalf;  // 16-bit half channels
    int32_t bytesPerPixel;
    TextureChannelLayout luminance; // absent in every record
    TextureChannelLayout alpha;
    TextureChannelLayout red;
    TextureChannelLayout green;
    TextureChannelLayout blue;
};

// 0 for compressed, reserved and unknown codes; 4 for ABGR32.
int GetBytesPerPixelOfFormat(int format);
// width × bytes per pixel: 0 for compressed and unknown codes, a negative width and a row beyond int.
int GetTextureFormatRowBytes(int width, int format);
// The record of the format; codes without a record of their own answer the RGBA32 record.
const TextureFormatLayout& GetTextureFormatLayout(int format);

bool IsValidTextureFormat(int format);
bool IsCompressedTextureFormat(int format);
// The formats an image may hold pixels of.
bool IsUncompressedImageFormat(int format);
// The half-float formats.
bool IsTextureFormatInRange15To17(int format);
// The 32-bit float formats.
bool IsTextureFormatInSet6_18_19_20_23(int format);
// Half, float and BC6H.
bool IsFloatingPointTextureFormat(int format);
bool TextureFormatHasAlpha(int format);
// Edge of the pixel blocks the format is stored in: 4 for the 4×4 block codes, else 1 (PVRTC and ASTC
// included; their real block edges are in CalculateImageSize and GetASTCBlockEdge).
int GetTextureFormatBlockSize(int format);
// Pixels per side a compressed level is handled as at least when it is decompressed for reads.
int GetTextureFormatSizeClass(int format);
// 4, 5, 6, 8, 10 or 12 for the ASTC codes 48..59, else 0.
int GetASTCBlockEdge(int format);

bool IsRenderTextureFormat1Or3(int format);
bool IsFormatAllowedForDevice(int format, int deviceKind);

// Bytes of one width × height level; 0 for an empty size or a format that stores nothing.
uint64_t CalculateImageSize(int width, int height, int format);
// Bytes of the whole blocks that cover one width × height level, which block decoders read: more than
// CalculateImageSize for the 4- and 8-bit ETC and EAC formats at sides that are not multiples of 4.
uint64_t CalculateWholeBlockImageSize(int width, int height, int format);
// Levels of a full chain: 1 + the highest set bit of the largest edge (0 for 0 × 0 × 0).
int CalculateMipMapCount(int width, int height, int depth);
// Bytes of the first `levelCount` levels of a width × height image.
uint64_t CalculateMipChainSize(int width, int height, int format, int levelCount);
// Bytes of the whole chain of a 2D image.
uint64_t CalculateImageMipMapSize(int width, int height, int format);

// Copies a block-compressed level into a larger block grid, row of blocks by row of blocks. With
// `zeroFill` the rest of each destination row and the destination block rows below the source are zeroed.
void CopyCompressedImageWithPadding(int format, const uint8_t* source, int sourceWidth, int sourceHeight,
                                    uint8_t* destination, int destWidth, int destHeight, bool zeroFill);
// Re-packs DXT1 blocks as DXT5 blocks with an opaque alpha block.
void ExpandDXT1BlocksToDXT5(const uint8_t* source, int width, int height, uint8_t* destination, int destWidth);

// How shaders expand a texture of the given HDR usage mode. `linear`: the active colour space is linear
// and the texture's stored colour space is not 0; `colorSpace`: the active colour space (1 linear).
Vector4f GetTextureDecodeValues(int encoding, bool linear);
Vector4f GetTextureDecodeValuesWithIntensity(int encoding, bool linear, int colorSpace, float intensity);

// Zeroed bytes owned images keep after their pixels, so that kernels may read one pixel past a row.
constexpr int GetImagePadding()
{
    return 16;
}
