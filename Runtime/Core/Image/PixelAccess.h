#pragma once

#include <cstdint>

#include "Runtime/Core/Math/ColorRGBA32.h"
#include "Runtime/Core/Math/ColorRGBAf.h"

class ImageReference;

// Reads and writes of single pixels and rectangles of one level's raw data (rows of width × bytes per
// pixel). Compressed levels are read through a temporary decode of the blocks around the pixels. Every
// refusal is reported as an error and changes nothing; rectangle calls then answer false, single-pixel
// reads white.

// Encodes one pixel. Byte channels clamp to 0..1 and round; 4444 and 565 likewise at their widths; half
// channels truncate; float channels are stored as they are.
void WritePixelFromColor(uint8_t* pixel, const ColorRGBAf& color, int format);
// Decodes one pixel; channels a format lacks read 1.
ColorRGBAf ReadPixelAsColor(const uint8_t* pixel, int format);
ColorRGBA32 ReadPixelAsColor32(const uint8_t* pixel, int format);

// A coordinate outside the view is clamped or wrapped (repeat) first.
void SetImagePixel(ImageReference& image, int x, int y, bool clamp, const ColorRGBAf& color);
ColorRGBAf GetImagePixel(const uint8_t* data, int width, int height, int format, bool clamp, int x, int y);
// u and v run 0..1 across the level; no half-pixel offset.
ColorRGBAf GetImagePixelBilinear(const uint8_t* data, int width, int height, int format, bool clamp, float u, float v);

// A rectangle, row by row from its first row, blockWidth colours per row.
bool GetImagePixelBlock(const uint8_t* data, int width, int height, int format, int x, int y, int blockWidth,
                        int blockHeight, ColorRGBAf* colors);
bool GetImagePixelBlock32(const uint8_t* data, int width, int height, int format, int x, int y, int blockWidth,
                          int blockHeight, ColorRGBA32* colors);
bool SetImagePixelBlock(uint8_t* data, int width, int height, int format, int x, int y, int blockWidth, int blockHeight,
                        int arrayLength, const ColorRGBAf* colors);

// RGBA32 pixels decoded from the whole blocks that cover a rectangle of a compressed level (the whole
// level for PVRTC). Pixel (x, y) of the level is at ((y - originY) × regionWidth + x - originX) × 4.
class DecompressedImageRegion
{
public:
    DecompressedImageRegion() = default;
    DecompressedImageRegion(const DecompressedImageRegion&) = delete;
    DecompressedImageRegion& operator=(const DecompressedImageRegion&) = delete;
    ~DecompressedImageRegion();

    bool IsValid() const { return m_Pixels != nullptr; }
    const uint8_t* GetPixel(int x, int y) const;
    int GetRegionWidth() const { return m_RegionWidth; }
    int GetBlockEdge() const { return m_BlockEdge; }

private:
    friend bool DecompressImageRegion(const uint8_t* data, int width, int height, int format, int x, int y,
                                      int blockWidth, int blockHeight, DecompressedImageRegion& region);
    uint8_t* m_Pixels = nullptr;
    int m_OriginX = 0, m_OriginY = 0, m_RegionWidth = 0, m_BlockEdge = 1;
};

// Decodes the region of blockWidth × blockHeight pixels at (x, y), which must lie inside the level, of
// a format DecompressTextureLevel decodes. Regions start at a block boundary and span whole blocks of
// the format's real edge (ASTC included). Answers false for other formats.
bool DecompressImageRegion(const uint8_t* data, int width, int height, int format, int x, int y, int blockWidth,
                           int blockHeight, DecompressedImageRegion& region);
