// Reads the input as a downloaded image's bytes, as the remote texture does before it decodes them: the
// header's declared size, which must read only inside the bytes and be the same on a second read.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>

#include "Fuzz/FuzzEngine.h"
#include "Game/Data/ImageHeader.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    InitializeEngineForFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::span<const uint8_t> bytes(data, size);
    const std::optional<Game::ImageSize> first = Game::ReadImageHeaderSize(bytes);
    const std::optional<Game::ImageSize> second = Game::ReadImageHeaderSize(bytes);
    if (first.has_value() != second.has_value() ||
        (first && (first->width != second->width || first->height != second->height)))
        std::abort();
    if (first && (first->width < 0 || first->height < 0 || first->width > 0xFFFFFFFFll || first->height > 0xFFFFFFFFll))
        std::abort();
    return 0;
}
