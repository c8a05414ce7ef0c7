/*
 * Clips, places, flips and pads views of pixel memory. Init drops the pointer when size or format
 * cannot hold pixels, so the other functions need only test it for null. Placing one view on
 * another computes their overlap, cuts both to it and hands the equal windows to ConvertImage.
 * Rows are reached through the pitch, so a window into a larger image works like a whole one.
 */
#include "Runtime/Core/Image/ImageReference.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "Runtime/Core/Image/ImageBlit.h"
#include "Runtime/Core/Image/TextureFormat.h"

void ImageReference::Init(int width, int height, int rowBytes, int format, void* data)
{
    m_Format = format;
    m_Width = width;
    m_Height = height;
    m_RowBytes = rowBytes;
    // Size, pitch and format stay stored even when the pointer is dropped, so a view without
    // pixels still describes its image.
    const bool holdsPixels = width > 0 && height > 0 && format > 0 && IsUncompressedImageFormat(format);
    m_Data = holdsPixels ? static_cast<uint8_t*>(data) : nullptr;
}

ImageReference ImageReference::ClipImage(int x, int y, int width, int height) const
{
    if (m_Data == nullptr)
        return ImageReference(0, 0, 0, m_Format, nullptr);
    // The window is measured from the clamped origin. In a view 10 wide, x = -2 with width 4 gives
    // columns 0 to 3, x = 7 with width 10 gives 3 columns, and x = 12 gives x0 = 10 and width 0,
    // for which Init drops the pointer.
    const int x0 = x < 0 ? 0 : std::min(x, m_Width);
    const int y0 = y < 0 ? 0 : std::min(y, m_Height);
    // 64-bit: a window size from a script may be near INT_MAX.
    const int clippedWidth =
        static_cast<int>(std::max<int64_t>(std::min<int64_t>(int64_t{x0} + width, m_Width) - x0, 0));
    const int clippedHeight =
        static_cast<int>(std::max<int64_t>(std::min<int64_t>(int64_t{y0} + height, m_Height) - y0, 0));
    uint8_t* start = GetRowPtr(y0) + static_cast<intptr_t>(x0) * GetBytesPerPixelOfFormat(m_Format);
    return ImageReference(clippedWidth, clippedHeight, m_RowBytes, m_Format, start);
}

void ImageReference::BlitImage(const ImageReference& source, int mode)
{
    BlitImageImpl(*this, source, false, mode);
}

void ImageReference::BlitImageAt(int x, int y, const ImageReference& source)
{
    if (m_Data == nullptr || source.GetImageData() == nullptr)
        return;
    // The overlap is in this view's coordinates. With x = -4 and both views 8 wide, left is 0 and
    // right is 4, and the source window begins at left - x = 4.
    const int64_t left = std::max<int64_t>(0, x);
    const int64_t bottom = std::max<int64_t>(0, y);
    const int64_t right = std::min<int64_t>(m_Width, int64_t{x} + source.GetWidth());
    const int64_t top = std::min<int64_t>(m_Height, int64_t{y} + source.GetHeight());
    if (right <= left || top <= bottom)
        return;
    const int width = static_cast<int>(right - left);
    const int height = static_cast<int>(top - bottom);
    // left - x and bottom - y cannot be negative here, so ClipImage keeps the origin and both
    // windows come out the same size.
    const ImageReference from =
        source.ClipImage(static_cast<int>(left - x), static_cast<int>(bottom - y), width, height);
    ImageReference to = ClipImage(static_cast<int>(left), static_cast<int>(bottom), width, height);
    ConvertImage(from, to, kImageBlitCopy);
}

namespace
{
template <size_t Size> void SwapRowUnits(uint8_t* a, uint8_t* b, size_t count)
{
    uint8_t unit[Size];
    for (size_t i = 0; i < count; ++i, a += Size, b += Size)
    {
        std::memcpy(unit, a, Size);
        std::memcpy(a, b, Size);
        std::memcpy(b, unit, Size);
    }
}
} // namespace

void FlipImageY(ImageReference& image)
{
    uint8_t* data = image.GetImageData();
    if (data == nullptr)
        return;
    const TextureFormatLayout& layout = GetTextureFormatLayout(image.GetFormat());
    const size_t rowBytes = static_cast<size_t>(image.GetWidth()) * static_cast<size_t>(layout.bytesPerPixel);
    const size_t width = static_cast<size_t>(image.GetWidth());
    void (*swap)(uint8_t*, uint8_t*, size_t) = nullptr;
    size_t units = width;
    if (image.GetFormat() == kTexFormatYUY2)
        swap = SwapRowUnits<2>;
    else if (layout.isHalf)
    {
        // Half and float formats are swapped by channel, not by pixel: two RGBAHalf pixels take 16
        // bytes, which makes 8 units.
        swap = SwapRowUnits<2>;
        units = rowBytes / 2;
    }
    else if (layout.isFloat)
    {
        swap = SwapRowUnits<4>;
        units = rowBytes / 4;
    }
    else if (layout.bytesPerPixel == 1)
        swap = SwapRowUnits<1>;
    else if (layout.bytesPerPixel == 2)
        swap = SwapRowUnits<2>;
    else if (layout.bytesPerPixel == 3)
        swap = SwapRowUnits<3>;
    else if (layout.bytesPerPixel == 4)
        swap = SwapRowUnits<4>;
    if (swap == nullptr)
        return;
    // The indices meet in the middle: of 3 rows only 0 and 2 are swapped. Only the view's width is
    // exchanged, so bytes between its end and the next row stay.
    for (int lower = 0, upper = image.GetHeight() - 1; lower < upper; ++lower, --upper)
        swap(image.GetRowPtr(lower), image.GetRowPtr(upper), units);
}

void PadImageEdges(ImageReference& image, int usedWidth, int usedHeight)
{
    uint8_t* data = image.GetImageData();
    if (data == nullptr || usedWidth < 1 || usedHeight < 1)
        return;
    const int width = image.GetWidth();
    const int height = image.GetHeight();
    const int used = std::min(usedWidth, width);
    const int usedRows = std::min(usedHeight, height);
    const size_t pixel = static_cast<size_t>(GetBytesPerPixelOfFormat(image.GetFormat()));
    for (int row = 0; row < usedRows; ++row)
    {
        uint8_t* line = image.GetRowPtr(row);
        const uint8_t* last = line + static_cast<size_t>(used - 1) * pixel;
        for (int x = used; x < width; ++x)
            std::memcpy(line + static_cast<size_t>(x) * pixel, last, pixel);
    }
    // Rows past the used area copy the used part of the last used row, then repeat its last pixel.
    // With 2 × 2 pixels used of 4 × 3, row 2 ends up equal to the widened row 1.
    const uint8_t* lastRow = image.GetRowPtr(usedRows - 1);
    const uint8_t* corner = lastRow + static_cast<size_t>(used - 1) * pixel;
    for (int row = usedRows; row < height; ++row)
    {
        uint8_t* line = image.GetRowPtr(row);
        std::memcpy(line, lastRow, static_cast<size_t>(used) * pixel);
        for (int x = used; x < width; ++x)
            std::memcpy(line + static_cast<size_t>(x) * pixel, corner, pixel);
    }
}
