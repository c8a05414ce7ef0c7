#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"

class ImageReference;
class Texture2D;

// Bit 1 of LoadImage's flags asks for a compressed (DXT5) texture.
constexpr int kLoadImageCompress = 1 << 1;

// Decodes a JPEG or PNG file into the texture's CPU image (an unknown or broken file gives the 8 × 8
// question mark) without uploading; false only when no image could be made or a compressed texture was
// asked for.
bool LoadImageIntoTexture(Texture2D& texture, const uint8_t* data, size_t size, int flags, bool markNonReadable);
// The same, then the mip chain rebuilt and the texture uploaded.
bool LoadImage(Texture2D& texture, const uint8_t* data, size_t size, int flags, bool markNonReadable);
