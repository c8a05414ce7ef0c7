#pragma once

#include "Runtime/Core/Image/ImageReference.h"

// The blitter behind ImageReference::BlitImage: nothing happens unless both views have pixels. Modes
// (ImageBlitMode) 0-2 go to ConvertImage; `sRGB` only matters to resampling.
void BlitImageImpl(ImageReference& destination, const ImageReference& source, bool sRGB, int mode);
// Mode 0 converts the overlapping lower-left min(width) × min(height) area between any two image
// formats with kernels (YUY2 only copies to itself).
void ConvertImage(const ImageReference& source, ImageReference& destination, int mode);
