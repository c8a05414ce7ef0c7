#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"

// Conversions between triangle strips and triangle lists. A strip of n indices describes a
// triangle at every position j in 0..n-3; a position whose three indices are not pairwise
// different is a degenerate join and describes none. Odd positions swap their first two
// indices so that every triangle keeps the strip's facing.

int CountTrianglesInStrip(const uint16_t* strip, int count);

// Write the strip's triangles as a list into `output`, which holds `outputCapacity` indices:
// at least 3 × CountTrianglesInStrip.
void Destripify(const uint16_t* strip, int count, uint16_t* output, int outputCapacity);
void Destripify(const uint16_t* strip, int count, uint32_t* output, int outputCapacity);

// Append the strip's triangles to `output` after what it holds.
void AppendDestripified(const uint16_t* strip, int count, dynamic_array<uint16_t>& output);
void AppendDestripified(const uint16_t* strip, int count, dynamic_array<uint32_t>& output);

// Turns a triangle list (count / 3 triangles) into one joined strip (TriangleStripBuilder), its indices in
// temporary memory (kMemTempAlloc). False with `output` empty for fewer than 3 indices or a list the builder refuses.
[[nodiscard]] bool Stripify(const uint32_t* indices, int count, dynamic_array<uint32_t>& output);
