#include "Game/Data/ImageHeader.h"

namespace Game
{
namespace
{
uint32_t BigEndian32(std::span<const uint8_t> bytes, size_t at)
{
    return (uint32_t{bytes[at]} << 24) | (uint32_t{bytes[at + 1]} << 16) | (uint32_t{bytes[at + 2]} << 8) |
           uint32_t{bytes[at + 3]};
}

uint32_t BigEndian16(std::span<const uint8_t> bytes, size_t at)
{
    return (uint32_t{bytes[at]} << 8) | uint32_t{bytes[at + 1]};
}

// The signature, then the first chunk, which must be the 13-byte header chunk.
std::optional<ImageSize> PngSize(std::span<const uint8_t> bytes)
{
    static constexpr uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    static constexpr size_t kHeaderEnd = 8 + 8 + 13;
    if (bytes.size() < kHeaderEnd)
        return std::nullopt;
    for (size_t i = 0; i < sizeof(kSignature); ++i)
        if (bytes[i] != kSignature[i])
            return std::nullopt;
    if (BigEndian32(bytes, 8) != 13 || bytes[12] != 'I' || bytes[13] != 'H' || bytes[14] != 'D' || bytes[15] != 'R')
        return std::nullopt;
    return ImageSize{BigEndian32(bytes, 16), BigEndian32(bytes, 20)};
}

// The segments after the start-of-image marker, up to the first start-of-frame, whose height and width
// follow its length and sample precision.
std::optional<ImageSize> JpegSize(std::span<const uint8_t> bytes)
{
    if (bytes.size() < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8)
        return std::nullopt;
    size_t at = 2;
    while (at + 4 <= bytes.size())
    {
        if (bytes[at] != 0xFF)
            return std::nullopt;
        const uint8_t marker = bytes[at + 1];
        if (marker == 0xFF) // fill byte
        {
            ++at;
            continue;
        }
        // Markers without a length: the restart markers and a stray start of image.
        if ((marker >= 0xD0 && marker <= 0xD7) || marker == 0x01 || marker == 0xD8)
        {
            at += 2;
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA) // end of image, or scan data before any frame
            return std::nullopt;
        const size_t length = BigEndian16(bytes, at + 2);
        if (length < 2)
            return std::nullopt;
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame)
        {
            if (length < 7 || at + 2 + 7 > bytes.size())
                return std::nullopt;
            return ImageSize{BigEndian16(bytes, at + 7), BigEndian16(bytes, at + 5)};
        }
        at += 2 + length;
    }
    return std::nullopt;
}
} // namespace

std::optional<ImageSize> ReadImageHeaderSize(std::span<const uint8_t> bytes)
{
    if (std::optional<ImageSize> png = PngSize(bytes))
        return png;
    return JpegSize(bytes);
}
} // namespace Game
