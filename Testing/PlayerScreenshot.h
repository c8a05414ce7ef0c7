#pragma once

#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Testing/ProgramRun.h"

// The pixels of a PNG file the player wrote, as 0xRRGGBB, top row first, decoded by the reference decoder
// (not the engine's). False when the file is missing or not a PNG.
inline bool ReadPlayerScreenshot(const std::string& path, int& width, int& height, std::vector<uint32_t>& pixels)
{
    const std::string bytes = ReadWholeFile(path);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (bytes.empty() || png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) == 0)
        return false;
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) == 0)
        return false;
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    pixels.clear();
    for (size_t i = 0; i + 2 < rgb.size(); i += 3)
        pixels.push_back(uint32_t(rgb[i]) << 16 | uint32_t(rgb[i + 1]) << 8 | rgb[i + 2]);
    return true;
}
