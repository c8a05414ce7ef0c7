#pragma once

// The pixel size an encoded PNG or JPEG file declares, read from its header alone so that an image too
// large to decode is refused before any decoder allocates for it. Bytes from outside the game: every read
// is bounds-checked, and anything that is not a well-formed header of those two forms answers none.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace Game
{
struct ImageSize
{
    int64_t width = 0;
    int64_t height = 0;
};

std::optional<ImageSize> ReadImageHeaderSize(std::span<const uint8_t> bytes);
} // namespace Game
