#pragma once

#include <cstdint>

#include "Runtime/Core/Image/ImageReference.h"

// The blitter behind ImageReference::BlitImage: nothing happens unless both views have pixels. Modes
// (ImageBlitMode) 0-2 go to ConvertImage; `sRGB` only matters to resampling.
void BlitImageImpl(ImageReference& destination, const ImageReference& source, bool sRGB, int mode);
// Mode 0 converts the overlapping lower-left min(width) × min(height) area between any two image
// formats with kernels (YUY2 only copies to itself); modes 1 (point) and 2 (bilinear) scale in 16.16
// fixed point. Float and half images scale bilinearly, and only between images of one format.
void ConvertImage(const ImageReference& source, ImageReference& destination, int mode);
// Builds the mip chain behind level 0 of `data` (room for the whole chain) by bilinear halving; 3D
// levels average pairs of halved slices. Block-compressed formats are left alone.
void CreateMipMap(uint8_t* data, int width, int height, int depth, int format);
