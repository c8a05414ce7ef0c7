/*
 * Rebuilds full RGBA normals in place from two stored components, using the unit length of a
 * normal to find the third.
 */
#include "Runtime/Core/Image/NormalMapUnpack.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "Runtime/Core/Image/ImageReference.h"
#include "Runtime/Core/Image/TextureFormat.h"

void UnpackNormalMapImage(ImageReference& image)
{
    if (image.GetFormat() != kTexFormatRGBA32)
        return;
    for (int y = 0; y < image.GetHeight(); ++y)
    {
        uint8_t* pixel = image.GetRowPtr(y);
        for (int x = 0; x < image.GetWidth(); ++x, pixel += 4)
        {
            const float nx = static_cast<float>(pixel[3]) / 255.0f * 2.0f - 1.0f;
            const float ny = static_cast<float>(pixel[1]) / 255.0f * 2.0f - 1.0f;
            const float rest = 1.0f - nx * nx - ny * ny;
            // Alpha 191 and green 128 give about 0.498 and 0.004, so z is 0.867 × 255, truncated
            // to 221.
            const float z = rest < 0.0f ? 0.0f : std::sqrt(rest) * 255.0f;
            // Alpha must be copied before it becomes 255.
            pixel[0] = pixel[3];
            pixel[2] = static_cast<uint8_t>(std::min(static_cast<int>(z), 255));
            pixel[3] = 255;
        }
    }
}
