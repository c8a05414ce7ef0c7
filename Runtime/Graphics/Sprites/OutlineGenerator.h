#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Core/Containers/StlAllocator.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Rectf.h"
#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/Graphics/Sprites/CornerGrid.h"
#include "Runtime/Graphics/Sprites/OutlinePath.h"

struct GridPoint
{
    int32_t x;
    int32_t y;

    bool operator==(const GridPoint&) const = default;
};

// Turns the alpha channel of an RGBA image into closed outlines (outer outlines around opaque
// regions, optionally holes inside them), simplified and ready for physics shapes or a mesh.
// Coordinates are pixel corners: point (x, y) is the corner at column x and row y, rows in the
// order the pixels are supplied. A generator serves one image.
class OutlineGenerator
{
public:
    using Paths = std::vector<OutlinePath, stl_allocator<OutlinePath, kMemUtility>>;

    // `pixels` holds width x height 4-byte pixels row after row, alpha in the fourth byte. A pixel
    // is solid when its alpha is greater than `alphaThreshold`. Holes are kept when bit 0 of
    // `keepHoles` is set; `extrude` dilates the solid pixels by that many pixels first. `mode` and
    // `reduction` steer OutlinePath::Simplify (a negative reduction is chosen from the image and
    // also drops holes smaller than a quarter of it); every point moves `offset` along its normal.
    void Generate(const uint8_t* pixels, int32_t width, int32_t height, uint8_t alphaThreshold, int32_t keepHoles,
                  uint32_t extrude, int32_t mode, float reduction, float offset);

    // The union of the paths' bounds; false when there are no paths.
    [[nodiscard]] bool GetBounds(Rectf& bounds) const;

    size_t GetPathCount() const { return m_Paths.size(); }
    // A copy of the path without its collinear points.
    OutlinePath GetPath(size_t index) const;
    Paths& GetPaths() { return m_Paths; }
    const Paths& GetPaths() const { return m_Paths; }

    // One triangle mesh of every path (holes left out). Vertices closer than 1e-5 are shared;
    // bit 0 of `rounding` rounds the vertices to whole numbers. Without paths both outputs keep
    // their contents; otherwise they are cleared first and stay empty when the tessellator fails
    // or the mesh would need more vertices than 16-bit indices reach.
    void Triangulate(dynamic_array<Vector2f>& vertices, dynamic_array<uint16_t>& indices, int32_t rounding) const;

    // Internal stages, public so that they can be checked one by one.
    bool FindNextContourPoint(const GridPoint& previous, const GridPoint& current, GridPoint& next) const;
    bool TraceNextContour(OutlinePoints& points, int32_t& kind, float& area);
    void FillToggleContour(const OutlinePoints& points);
    float ComputeAutoReduction(float factor, float totalArea) const;

    CornerGrid& GetReferenceGrid() { return m_ReferenceGrid; }
    CornerGrid& GetWorkingGrid() { return m_WorkingGrid; }

private:
    Paths m_Paths;
    CornerGrid m_ReferenceGrid;
    // Consumed by tracing: every traced contour and its inside are removed from it.
    CornerGrid m_WorkingGrid;
    // Tracing never sets a cell before the last start cell, so the next search resumes at its word.
    uint32_t m_ScanWord = 0;
};
