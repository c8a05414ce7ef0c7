#pragma once

#include <cstdint>

// Converts pixels between the uncompressed texture formats the GLES uploads and readbacks meet:
// 1 alpha, 2 ARGB4444, 3 RGB24, 4 RGBA32, 5 ARGB32, 6 ARGB float, 20 RGBA float, 7 RGB565, 8 BGR24,
// 13 RGBA4444, 14 BGRA32, 17 RGBA half. False (nothing written) for any other pair.
bool CanConvertPixelsGLES(int sourceFormat, int destinationFormat);
bool ConvertPixelsGLES(int sourceFormat, const uint8_t* source, int sourceRowBytes, int destinationFormat,
                       uint8_t* destination, int destinationRowBytes, int width, int height);
// Bytes per pixel of those formats, 0 for others.
int GetConvertiblePixelSizeGLES(int format);
