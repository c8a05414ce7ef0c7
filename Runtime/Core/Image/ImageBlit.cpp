#include "Runtime/Core/Image/ImageBlit.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "Runtime/Core/Image/PixelKernels.h"
#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Math/ColorRGBA32.h"

namespace
{
void CopyRows(const ImageReference& source, ImageReference& destination, int width, int height)
{
    const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(GetBytesPerPixelOfFormat(source.GetFormat()));
    for (int row = 0; row < height; ++row)
        std::memcpy(destination.GetRowPtr(row), source.GetRowPtr(row), bytes);
}

// Converts `height` rows of `width` pixels: integer pairs through ARGB32 bytes, anything with a float or
// half side through RGBA floats.
void ConvertRows(const ImageReference& source, ImageReference& destination, int width, int height)
{
    const int from = source.GetFormat();
    const int to = destination.GetFormat();
    if (!HasPixelKernels(from) || !HasPixelKernels(to))
        return;
    const bool floatPath = IsFloatKernelFormat(from) || IsFloatKernelFormat(to);
    if (!floatPath)
    {
        std::vector<ARGB32Pixel> row(static_cast<size_t>(width));
        for (int y = 0; y < height; ++y)
        {
            ReadRowARGB32(from, source.GetRowPtr(y), row.data(), width);
            WriteRowARGB32(to, row.data(), destination.GetRowPtr(y), width);
        }
        return;
    }
    std::vector<ColorRGBAf> row(static_cast<size_t>(width));
    for (int y = 0; y < height; ++y)
    {
        ReadRowFloat(from, source.GetRowPtr(y), row.data(), width);
        WriteRowFloat(to, row.data(), destination.GetRowPtr(y), width);
    }
}
} // namespace

void ConvertImage(const ImageReference& source, ImageReference& destination, int mode)
{
    if (source.GetImageData() == nullptr || destination.GetImageData() == nullptr || mode != kImageBlitCopy)
        return;
    const int width = std::min(source.GetWidth(), destination.GetWidth());
    const int height = std::min(source.GetHeight(), destination.GetHeight());
    if (source.GetFormat() == destination.GetFormat())
        CopyRows(source, destination, width, height);
    else
        ConvertRows(source, destination, width, height);
}

void BlitImageImpl(ImageReference& destination, const ImageReference& source, bool /*sRGB*/, int mode)
{
    if (destination.GetImageData() == nullptr || source.GetImageData() == nullptr)
        return;
    if (mode == kImageBlitCopy)
        ConvertImage(source, destination, mode);
}

void ImageReference::ClearImage(const ColorRGBA32& color, int channelMask)
{
    if (m_Data == nullptr)
        return;
    const TextureFormatLayout& layout = GetTextureFormatLayout(m_Format);
    if (!layout.isInteger || layout.bytesPerPixel != GetBytesPerPixelOfFormat(m_Format))
    {
        // YUY2 has no channels to clear.
        if (m_Format == kTexFormatYUY2)
            return;
        ErrorString("Clearing float images not supported in player");
        return;
    }
    const auto channel = [](const TextureChannelLayout& c, uint8_t value) -> uint32_t
    {
        if (c.bitCount == 0)
            return 0;
        return (static_cast<uint32_t>(value) >> (8 - c.bitCount)) << c.shift;
    };
    const uint32_t value = channel(layout.red, color.r) | channel(layout.green, color.g) |
                           channel(layout.blue, color.b) | channel(layout.alpha, color.a);
    uint32_t mask = 0;
    if ((channelMask & 1) != 0)
        mask |= layout.red.mask | layout.green.mask | layout.blue.mask;
    if ((channelMask & 2) != 0)
        mask |= layout.alpha.mask;
    const int bytes = layout.bytesPerPixel;
    for (int y = 0; y < m_Height; ++y)
    {
        uint8_t* pixel = GetRowPtr(y);
        for (int x = 0; x < m_Width; ++x, pixel += bytes)
        {
            uint32_t word = 0;
            std::memcpy(&word, pixel, static_cast<size_t>(bytes));
            word = (word & ~mask) | (value & mask);
            std::memcpy(pixel, &word, static_cast<size_t>(bytes));
        }
    }
}
