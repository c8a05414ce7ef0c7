#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"

// Turns an indexed triangle list into triangle strips that keep every triangle's facing: a
// strip v0, v1, v2, ... draws (v[j], v[j+1], v[j+2]) at even j and (v[j+1], v[j], v[j+2]) at odd j.
// Strips grow greedily, forwards and backwards, from the least-connected unused triangle; a strip
// may begin with a repeated index (a degenerate position) that keeps its facing. Strips are not
// joined.
class TriangleStripBuilder
{
public:
    TriangleStripBuilder();

    // Computes the strips of `triangleCount` triangles (three indices each). False, with no
    // strips, when a triangle repeats an index or an edge is shared by more than two triangles.
    [[nodiscard]] bool Build(const uint32_t* indices, int triangleCount);

    int GetStripCount() const { return static_cast<int>(m_StripStarts.size()); }
    int GetStripLength(int strip) const;
    const uint32_t* GetStripIndices(int strip) const;

private:
    dynamic_array<uint32_t> m_StripIndices; // all strips one after another
    dynamic_array<uint32_t> m_StripStarts;  // where each strip begins in m_StripIndices
};
