#pragma once

#include <cstdint>

// Queries over the integer texture-format codes (0..61) that textures, images and the device
// back-ends share. Codes come from files, so every query accepts any int: a code outside the
// tables answers as an unsupported format (no bytes per pixel, not valid, not in any set).

// One channel of a pixel layout. Integer layouts: bit count, shift and mask within the pixel
// word. Float and half layouts: (1, component index, channel bit), channel bits red 1,
// green 2, blue 4, alpha 8. All zero when the layout has no such channel.
struct TextureChannelLayout
{
    uint32_t bitCount;
    uint32_t shift;
    uint32_t mask;
};

// How image conversion reads and writes the pixels of one format.
struct TexturePixelLayout
{
    bool isInteger;
    bool isFloat; // 32-bit float channels
    bool isHalf;  // 16-bit half channels
    int32_t bytesPerPixel;
    TextureChannelLayout alpha;
    TextureChannelLayout red;
    TextureChannelLayout green;
    TextureChannelLayout blue;
    TextureChannelLayout reserved; // part of every record, always zero
};

// 0 for compressed, reserved and unknown codes.
int GetBytesPerPixelOfFormat(int format);
// width × bytes per pixel: 0 for compressed and unknown codes, a negative width and a row beyond int.
int GetTextureFormatRowBytes(int width, int format);
bool IsValidTextureFormat(int format);
// Edge of the pixel blocks the format is stored in: 4 for block-compressed codes, else 1.
int GetTextureFormatBlockSize(int format);
int GetTextureFormatSizeClass(int format);
// The half-float formats.
bool IsTextureFormatInRange15To17(int format);
// The 32-bit float formats.
bool IsTextureFormatInSet6_18_19_20_23(int format);
bool IsHalfFloatOrTextureFormat24(int format);
bool IsTextureFormatInAlphaSet(int format);
bool IsRenderTextureFormat1Or3(int format);
bool IsFormatAllowedForDevice(int format, int deviceKind);
// Codes 1, 2, 3, 5..8, 13..20, 23 and the extra code 1000 (4 bytes, alpha in the low byte) have
// layouts of their own; every other code shares one 4-byte integer layout.
const TexturePixelLayout& GetTexturePixelLayout(int format);

// Zeroed bytes appended after image pixel data, so that block readers may run past the end.
constexpr int GetImagePadding()
{
    return 16;
}
