#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Vector3f.h"

// Per-vertex data that must also agree for two vertices to merge: the first four values
// within 1e-6 of each other, the last four words bit for bit.
struct WeldVertexExtra
{
    float nearValues[4];
    uint32_t exactWords[4];
};

// Merges vertices whose positions are equal as floats (and whose extra data agrees, when
// given) into the first of them, keeping the survivors in their order. `remap` receives the
// new position of every old vertex. When nothing merges it returns false and changes nothing
// but `remap`; otherwise it shrinks `vertices` (and `extra`) to the survivors and rewrites
// `indices` through `remap`. An index at or past the vertex count is left as it is. The hash
// ignores bit 31 of each sum, so 0.0 and -0.0 meet in one bucket and merge as equal floats.
bool WeldVertices(dynamic_array<Vector3f>& vertices, dynamic_array<WeldVertexExtra>* extra,
                  dynamic_array<uint16_t>& indices, dynamic_array<int>& remap);
