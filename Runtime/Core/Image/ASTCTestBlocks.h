#pragma once

#include <astcenc.h>

#include <cstdint>
#include <random>
#include <vector>

// Tests only. Real ASTC blocks of a noisy width × height image, compressed by the reference library:
// random block bytes are mostly error blocks, all of one colour, which hide misplaced or cropped pixels.
// Empty when the library fails.
inline std::vector<uint8_t> CompressASTCTestBlocks(int edge, int width, int height, uint32_t seed)
{
    std::mt19937 random(seed);
    std::vector<uint8_t> image(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    for (uint8_t& b : image)
        b = static_cast<uint8_t>(random());
    astcenc_config config;
    astcenc_context* context = nullptr;
    if (astcenc_config_init(ASTCENC_PRF_LDR, static_cast<unsigned>(edge), static_cast<unsigned>(edge), 1,
                            ASTCENC_PRE_FASTEST, 0, &config) != ASTCENC_SUCCESS ||
        astcenc_context_alloc(&config, 1, &context) != ASTCENC_SUCCESS)
        return {};
    void* slices[1] = {image.data()};
    astcenc_image source = {static_cast<unsigned>(width), static_cast<unsigned>(height), 1, ASTCENC_TYPE_U8, slices};
    const astcenc_swizzle identity = {ASTCENC_SWZ_R, ASTCENC_SWZ_G, ASTCENC_SWZ_B, ASTCENC_SWZ_A};
    std::vector<uint8_t> blocks(static_cast<size_t>((width + edge - 1) / edge) *
                                static_cast<size_t>((height + edge - 1) / edge) * 16);
    const bool compressed =
        astcenc_compress_image(context, &source, &identity, blocks.data(), blocks.size(), 0) == ASTCENC_SUCCESS;
    astcenc_context_free(context);
    return compressed ? blocks : std::vector<uint8_t>{};
}
