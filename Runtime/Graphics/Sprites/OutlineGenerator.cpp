/*
 * Traces the solid corner cells of an image into closed contours and turns them into simplified
 * paths with whole-number coordinates. Two equal grids drive the tracing: the reference stays
 * unchanged and tells solid from clear, while the working grid is used up contour by contour.
 * Removing a contour flips the cells it encloses, so solid insides vanish and enclosed clear cells
 * become set, to be found later as holes. When the working grid is empty, the reduction is settled
 * from all the kept paths together, and then each path is simplified and rounded.
 */
#include "Runtime/Graphics/Sprites/OutlineGenerator.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace
{
// The eight neighbours, clockwise on screen starting west.
const GridPoint kNeighbourOffsets[8] = {{-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}};

// Neighbour number by the signs of an offset, -1 for no offset.
int NeighbourIndex(int32_t dx, int32_t dy)
{
    // Has to stay the inverse of kNeighbourOffsets: west (-1, 0) reads row 0, column 1 and gives
    // 0, south (0, 1) reads row 1, column 2 and gives 6.
    static const int kIndices[3][3] = {{1, 0, 7}, {2, -1, 6}, {3, 4, 5}};
    const int sx = (dx > 0) - (dx < 0);
    const int sy = (dy > 0) - (dy < 0);
    return kIndices[sx + 1][sy + 1];
}

OutlinePoint MakePoint(const GridPoint& p)
{
    OutlinePoint point = {};
    point.x = static_cast<float>(p.x);
    point.y = static_cast<float>(p.y);
    return point;
}

float RoundHalfUp(float v)
{
    // Halves go up for negative values too: -2.5 becomes -2, where std::round would give -3.
    return std::floor(v + 0.5f);
}
} // namespace

void OutlineGenerator::Generate(const uint8_t* pixels, int32_t width, int32_t height, uint8_t alphaThreshold,
                                int32_t keepHoles, uint32_t extrude, int32_t mode, float reduction, float offset)
{
    // Two identical grids; the working one is a copy rather than a second build.
    m_ReferenceGrid.Build(pixels, width, height, alphaThreshold, extrude);
    m_WorkingGrid = m_ReferenceGrid;
    m_ScanWord = 0;

    const float imageArea = static_cast<float>(width) * static_cast<float>(height);
    float total = 0.0f;
    OutlinePoints points(kMemTempAlloc);
    int32_t kind = OutlinePath::kOuter;
    float area = 0.0f;
    while (TraceNextContour(points, kind, area))
    {
        if (kind == OutlinePath::kHole)
        {
            // A skipped hole has already been removed from the working grid by the trace; it
            // merely adds no path and is not subtracted from the total.
            if ((keepHoles & 1) == 0)
                continue;
            if (reduction < 0.0f && area < imageArea * 0.25f)
                continue;
        }
        m_Paths.emplace_back().Build(points, width, height, kind, area, offset);
        total += kind == OutlinePath::kOuter ? area : -area;
    }
    points.clear_dealloc();
    m_ReferenceGrid.Release();
    m_WorkingGrid.Release();

    // Needs the complete set of paths with their points not yet simplified, because both the net
    // area and the point counts enter the result.
    if (reduction < 0.0f)
        reduction = ComputeAutoReduction(5.0f / 12288.0f, total);
    for (OutlinePath& path : m_Paths)
    {
        path.Simplify(mode, reduction);
        for (OutlinePoint& p : path.GetPoints())
        {
            p.x = RoundHalfUp(p.x);
            p.y = RoundHalfUp(p.y);
        }
    }
}

bool OutlineGenerator::GetBounds(Rectf& bounds) const
{
    if (m_Paths.empty())
        return false;
    // Inverted extremes let the first path replace all four values. With no paths the caller's
    // rectangle is left untouched.
    float minX = FLT_MAX;
    float minY = FLT_MAX;
    float maxX = -FLT_MAX;
    float maxY = -FLT_MAX;
    for (const OutlinePath& path : m_Paths)
    {
        minX = std::min(minX, path.GetMinX());
        minY = std::min(minY, path.GetMinY());
        maxX = std::max(maxX, path.GetMaxX());
        maxY = std::max(maxY, path.GetMaxY());
    }
    bounds = Rectf(minX, minY, maxX - minX, maxY - minY);
    return true;
}

bool OutlineGenerator::FindNextContourPoint(const GridPoint& previous, const GridPoint& current, GridPoint& next) const
{
    next = GridPoint{-1, -1};
    const int k = NeighbourIndex(previous.x - current.x, previous.y - current.y);
    if (k < 0)
        return false;
    for (int step = 1; step <= 8; ++step)
    {
        // The search starts just after the cell it came from and tries that cell last, at step 8,
        // so a line one cell wide is followed to its end and back.
        const GridPoint& offset = kNeighbourOffsets[(k + step) & 7];
        const GridPoint candidate{current.x + offset.x, current.y + offset.y};
        if (m_WorkingGrid.Test(candidate.x, candidate.y))
        {
            next = candidate;
            return true;
        }
    }
    return false;
}

bool OutlineGenerator::TraceNextContour(OutlinePoints& points, int32_t& kind, float& area)
{
    const int32_t gridWidth = m_WorkingGrid.GetWidth();
    for (;;)
    {
        points.clear();
        const int64_t first = FindFirstSetBit(m_WorkingGrid, m_ScanWord);
        if (first < 0)
            return false;
        // Resumes at this same word and not the next one, as further cells of later contours may
        // share it.
        m_ScanWord = static_cast<uint32_t>(first / 32);
        const GridPoint start{static_cast<int32_t>(first % gridWidth), static_cast<int32_t>(first / gridWidth)};

        // Cells inside a hole are set in the working grid only, by the toggling of the outline around them.
        kind = m_ReferenceGrid.Test(start.x, start.y) ? OutlinePath::kOuter : OutlinePath::kHole;
        double signedArea = 0.0;
        // The start is the lowest set index, so its west neighbour is clear or off the grid;
        // coming from there makes the trace run clockwise on screen. The position serves as a
        // direction and may be -1.
        GridPoint previous{start.x - 1, start.y};
        GridPoint current = start;
        for (;;)
        {
            points.push_back(MakePoint(current));
            GridPoint next;
            if (!FindNextContourPoint(previous, current, next))
                break;
            // Half the cross product of each step, summed before the test for the start cell so
            // that the closing step counts as well.
            signedArea += (static_cast<double>(current.x) * next.y - static_cast<double>(current.y) * next.x) * 0.5;
            if (next == start)
                break;
            previous = current;
            current = next;
        }
        // Must come before the size check, or a dropped contour would be found again forever. It
        // also must precede the reversal, since the fill depends on the traced direction.
        FillToggleContour(points);

        // A single pixel encloses an area of 1 between its corners and is dropped; a 2 x 2 block
        // encloses exactly 4 and is kept.
        if (std::fabs(signedArea) < 4.0)
            continue;
        // Outer outlines run with a positive signed area, holes with a negative one.
        if ((signedArea < 0.0 && kind == OutlinePath::kOuter) || (signedArea > 0.0 && kind == OutlinePath::kHole))
            std::reverse(points.begin(), points.end());
        area = static_cast<float>(std::fabs(signedArea));
        return true;
    }
}

void OutlineGenerator::FillToggleContour(const OutlinePoints& points)
{
    const size_t n = points.size();
    if (n == 0)
        return;
    // Any fixed column would do: spans are toggled from it to each crossing and overlaps cancel.
    // With x0 = 1 and crossings at 3 and 8, cells 1 to 2 and 1 to 7 are toggled, which leaves 3 to
    // 7 flipped.
    const int32_t x0 = static_cast<int32_t>(points[0].x);
    // The contour is closed, so the last point's row tells from which side the first run is
    // entered.
    int32_t row = static_cast<int32_t>(points[n - 1].y);
    size_t j = 0;
    do
    {
        // Along one row of the contour, the span end is the far point in the direction of travel.
        const OutlinePoint* c = &points[j++];
        bool rowChanged = false;
        while (j < n)
        {
            const OutlinePoint& p = points[j];
            if (p.y != c->y)
            {
                rowChanged = true;
                break;
            }
            if ((p.x > c->x && row < c->y) || (p.x < c->x && row > c->y))
                c = &p;
            ++j;
        }
        const int32_t cx = static_cast<int32_t>(c->x);
        const int32_t cy = static_cast<int32_t>(c->y);
        const int32_t from = std::min(cx, x0);
        const int32_t to = std::max(cx, x0);
        for (int32_t m = from; m < to; ++m)
            m_WorkingGrid.Toggle(m, cy);
        // A row the contour only touches at a turning point keeps its span as it was.
        if (rowChanged && cy != row && static_cast<int32_t>(points[j].y) == row)
        {
            // Repeats the same toggles to undo them. points[j] is valid in the test above because
            // rowChanged is set only while j < n.
            for (int32_t m = from; m < to; ++m)
                m_WorkingGrid.Toggle(m, cy);
        }
        row = cy;
    } while (j < n);

    // Toggling may leave outline cells in either state; clearing them outright keeps the outline
    // from being traced a second time.
    for (const OutlinePoint& p : points)
        m_WorkingGrid.Clear(static_cast<int32_t>(p.x), static_cast<int32_t>(p.y));
}

float OutlineGenerator::ComputeAutoReduction(float factor, float totalArea) const
{
    float vertexWeight = 0.0f;
    for (const OutlinePath& path : m_Paths)
        vertexWeight +=
            path.GetKind() == OutlinePath::kHole ? 2.0f : static_cast<float>(path.GetPoints().size()) - 2.0f;
    // Also covers a generator without paths, and keeps the division below away from zero. A weight
    // of 4 with factor * totalArea = 0.2 gives 1 - 0.05 = 0.95.
    if (vertexWeight <= 0.0f)
        return 0.0f;
    return std::clamp(1.0f - factor * totalArea / vertexWeight, 0.0f, 1.0f);
}
