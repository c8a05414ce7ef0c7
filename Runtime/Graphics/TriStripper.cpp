/*
 * Turns strips into triangle lists by sliding a window of three indices along the strip, and turns
 * lists into strips through TriangleStripBuilder. The public overloads differ only in index width
 * and share the templates below. Counting and writing use the same test for degenerate positions,
 * so the count is exactly the space that writing needs.
 */
#include "Runtime/Graphics/TriStripper.h"

#include <algorithm>

#include "Runtime/Core/Assert.h"
#include "Runtime/Graphics/TriangleStripBuilder.h"

namespace
{
bool IsTriangle(uint16_t a, uint16_t b, uint16_t c)
{
    return a != b && b != c && a != c;
}

template <typename Index> Index* WriteTriangles(const uint16_t* strip, int count, Index* output)
{
    for (int j = 0; j + 2 < count; ++j)
    {
        const uint16_t a = strip[j];
        const uint16_t b = strip[j + 1];
        const uint16_t c = strip[j + 2];
        if (!IsTriangle(a, b, c))
            continue;
        // Parity follows the position in the strip, not the number of triangles written, so
        // skipped joins still count. In 0 1 2 2 3 4 the second triangle is at position 3 and
        // becomes 3 2 4.
        const bool odd = (j & 1) != 0;
        *output++ = odd ? b : a;
        *output++ = odd ? a : b;
        *output++ = c;
    }
    return output;
}

template <typename Index> void DestripifyInto(const uint16_t* strip, int count, Index* output, int outputCapacity)
{
    VANTO_ASSERT(outputCapacity >= 3 * CountTrianglesInStrip(strip, count));
    WriteTriangles(strip, count, output);
}

template <typename Index> void AppendInto(const uint16_t* strip, int count, dynamic_array<Index>& output)
{
    // Taken before the resize, as it marks where the new triangles begin.
    const size_t offset = output.size();
    output.resize_uninitialized(offset + size_t(3) * CountTrianglesInStrip(strip, count));
    WriteTriangles(strip, count, output.data() + offset);
}
} // namespace

int CountTrianglesInStrip(const uint16_t* strip, int count)
{
    int triangles = 0;
    for (int j = 0; j + 2 < count; ++j)
        triangles += IsTriangle(strip[j], strip[j + 1], strip[j + 2]) ? 1 : 0;
    return triangles;
}

void Destripify(const uint16_t* strip, int count, uint16_t* output, int outputCapacity)
{
    DestripifyInto(strip, count, output, outputCapacity);
}

void Destripify(const uint16_t* strip, int count, uint32_t* output, int outputCapacity)
{
    DestripifyInto(strip, count, output, outputCapacity);
}

void AppendDestripified(const uint16_t* strip, int count, dynamic_array<uint16_t>& output)
{
    AppendInto(strip, count, output);
}

void AppendDestripified(const uint16_t* strip, int count, dynamic_array<uint32_t>& output)
{
    AppendInto(strip, count, output);
}

bool Stripify(const uint32_t* indices, int count, dynamic_array<uint32_t>& output)
{
    // Emptied first, so each failing return below leaves no old indices behind.
    output.clear_dealloc();
    // Fewer than three indices hold no triangle to draw.
    if (count < 3)
        return false;

    TriangleStripBuilder builder;
    StripResult strips;
    if (!builder.Init(static_cast<uint32_t>(count / 3), indices) || !builder.Compute(strips) || strips.stripCount != 1)
        return false;

    const uint32_t length = strips.stripLengths[0];
    dynamic_array<uint32_t> result(kMemTempAlloc);
    result.resize_uninitialized(length, true);
    std::copy(strips.stripIndices, strips.stripIndices + length, result.begin());
    // Moving hands over the temporary storage along with its indices.
    output = std::move(result);
    return true;
}
