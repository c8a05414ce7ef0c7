/*
 * Grows covered texels into uncovered ones by alternating between two temporary buffers, then
 * shrinks the result in place and copies it out. Each dilation pass reads only what the previous
 * one produced, so coverage spreads by at most one texel per pass whatever the scan order.
 * Dilation comes before halving so that blocks on a chart's border average grown colour instead of
 * empty texels.
 */
#include "Runtime/GI/Enlighten/GIAlbedoImages.h"

#include <cstring>
#include <utility>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/GI/Enlighten/RadiosityData.h"

namespace
{
void DilatePass(const uint8_t* source, uint8_t* target, int32_t width, int32_t height, const int32_t* charts)
{
    for (int32_t y = 0; y < height; ++y)
    {
        for (int32_t x = 0; x < width; ++x)
        {
            const size_t index = static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
            const uint8_t* texel = source + index * 4;
            // Covered texels must be copied too, because the target becomes the next pass's
            // source.
            if (texel[3] != 0)
            {
                std::memcpy(target + index * 4, texel, 4);
                continue;
            }
            float weight = 0.0f;
            float colour[3] = {0.0f, 0.0f, 0.0f};
            int32_t count = 0;
            for (int32_t ny = y - 1; ny <= y + 1; ++ny)
            {
                for (int32_t nx = x - 1; nx <= x + 1; ++nx)
                {
                    if (nx < 0 || ny < 0 || nx >= width || ny >= height)
                        continue;
                    const size_t other = static_cast<size_t>(ny) * static_cast<size_t>(width) + static_cast<size_t>(nx);
                    const uint8_t* neighbour = source + other * 4;
                    // The centre texel is visited as well but drops out here, since its own alpha
                    // is 0.
                    if (neighbour[3] == 0 || (charts != nullptr && charts[other] != charts[index]))
                        continue;
                    const float a = static_cast<float>(neighbour[3]) / 255.0f;
                    for (int c = 0; c < 3; ++c)
                        colour[c] += a * (static_cast<float>(neighbour[c]) / 255.0f);
                    weight += a;
                    ++count;
                }
            }
            // Past this check the weight is at least 1/255, so the division below is never by
            // zero.
            if (count == 0)
                continue;
            uint8_t* out = target + index * 4;
            // Red 200 at alpha 255 and red 100 at alpha 102 give (200 + 0.4 × 100) / 1.4, stored
            // as 171; alpha is 1.4 / 2 × 255, stored as 178.
            for (int c = 0; c < 3; ++c)
                out[c] = static_cast<uint8_t>(colour[c] / weight * 255.0f);
            out[3] = static_cast<uint8_t>(weight / static_cast<float>(count) * 255.0f);
        }
    }
}

// Working in place relies on ascending order: a block's output never lies beyond its first input
// texel, so later blocks are still intact. At width 4, block (1, 1) writes texel 3 and reads from
// texel 10 on. An odd last row or column is dropped.
void HalveInPlace(uint8_t* texels, int32_t& width, int32_t& height)
{
    const int32_t halfWidth = width / 2;
    const int32_t halfHeight = height / 2;
    for (int32_t y = 0; y < halfHeight; ++y)
    {
        for (int32_t x = 0; x < halfWidth; ++x)
        {
            const uint8_t* rows[2] = {texels + (static_cast<size_t>(2 * y) * static_cast<size_t>(width) + 2 * x) * 4,
                                      texels +
                                          (static_cast<size_t>(2 * y + 1) * static_cast<size_t>(width) + 2 * x) * 4};
            uint8_t* out = texels + (static_cast<size_t>(y) * static_cast<size_t>(halfWidth) + x) * 4;
            for (int c = 0; c < 4; ++c)
                out[c] = static_cast<uint8_t>((rows[0][c] + rows[0][4 + c] + rows[1][c] + rows[1][4 + c]) / 4);
        }
    }
    // Updated only now, as the loops need the old width as their row stride.
    width = halfWidth;
    height = halfHeight;
}
} // namespace

void DilateAndDownsample(const uint8_t* image, int32_t width, int32_t height, int32_t halvings, int32_t dilationPasses,
                         uint8_t* output, const EcmMap* chartMap)
{
    if (width <= 0 || height <= 0)
        return;
    const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    dynamic_array<uint8_t> work(kMemTempAlloc);
    work.assign(image, image + bytes);
    dynamic_array<uint8_t> other(kMemTempAlloc);
    other.resize_initialized(bytes, 0);
    // A chart map of another size than the image would be read past its end: the image is dilated without it.
    const int32_t* charts =
        chartMap != nullptr && chartMap->data != nullptr && chartMap->width == width && chartMap->height == height
            ? chartMap->data
            : nullptr;
    uint8_t* source = work.data();
    uint8_t* target = other.data();
    for (int32_t pass = 0; pass < dilationPasses; ++pass)
    {
        DilatePass(source, target, width, height, charts);
        // After the swap, source is the newest image; with no passes it is still the plain copy.
        std::swap(source, target);
    }
    // Stops early once either side is 1, which would halve to 0: 8 × 2 with three halvings ends at
    // 4 × 1.
    for (int32_t halving = 0; halving < halvings && width > 1 && height > 1; ++halving)
        HalveInPlace(source, width, height);
    std::memcpy(output, source, static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
}
