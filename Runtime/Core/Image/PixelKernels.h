#pragma once

#include <cstdint>

#include "Runtime/Core/Math/ColorRGBAf.h"

// Row kernels between the image formats and two working forms: ARGB32 bytes for the integer formats,
// RGBA floats for anything with a float or half side. Widening an integer channel replicates its top
// bits, narrowing keeps them; a channel the source lacks reads as opaque alpha (integer) or 1.0 (float).

struct ARGB32Pixel
{
    uint8_t a, r, g, b;
};
static_assert(sizeof(ARGB32Pixel) == 4);

// The image formats with kernels: every uncompressed image format but YUY2.
bool HasPixelKernels(int format);
// Float and half formats.
bool IsFloatKernelFormat(int format);

void ReadRowARGB32(int format, const uint8_t* source, ARGB32Pixel* row, int count);
void WriteRowARGB32(int format, const ARGB32Pixel* row, uint8_t* destination, int count);
// Integer formats read through ARGB32 (byte / 255); float channels clamp to 0..1 and round to bytes
// on the way back into an integer format.
void ReadRowFloat(int format, const uint8_t* source, ColorRGBAf* row, int count);
void WriteRowFloat(int format, const ColorRGBAf* row, uint8_t* destination, int count);

// Exact half widening, and narrowing to the nearest half (a tie rounds away from zero).
float HalfToFloat(uint16_t half);
uint16_t FloatToHalfRounded(float value);
