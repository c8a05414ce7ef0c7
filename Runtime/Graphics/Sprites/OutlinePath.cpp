/*
 * Turns a traced contour, one point per corner cell, into a path with few points, and keeps its
 * bounds and a saved copy. The contour is first cut where its direction changes too much, and each
 * run is then split until a straight line fits it closely. The remaining points get normals from
 * their neighbours and are moved along them by the offset. Points form a closed ring, so index
 * arithmetic wraps from the last point to the first.
 */
#include "Runtime/Graphics/Sprites/OutlinePath.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>

namespace
{
int Sign(float v)
{
    return (v > 0.0f) - (v < 0.0f);
}

// Direction class of a step by the signs of its components, numbered around the circle so that
// neighbouring directions differ by one modulo 8.
int DirectionClass(float dx, float dy)
{
    static const int kClasses[3][3] = {
        // dy -1, 0, +1 for dx -1
        {6, 5, 4},
        // dx 0
        {7, -1, 3},
        // dx +1
        {0, 1, 2},
    };
    // A step east (1, 0) gives 1 and south-east (1, 1) gives 2. A step of no length gives -1,
    // which callers have to skip.
    return kClasses[Sign(dx) + 1][Sign(dy) + 1];
}

// Unit normal of the edge a -> b, on its right-hand side in (x, y); zero for a degenerate edge.
Vector2f EdgeNormal(const Vector2f& a, const Vector2f& b)
{
    // An eastward edge gives (0, -1). On outer outlines, which run clockwise on screen, this
    // points away from the solid side; holes run the other way, so their normals point into the
    // hole.
    const Vector2f n(b.y - a.y, a.x - b.x);
    const float length = Magnitude(n);
    return length > 1e-5f ? n / length : Vector2f::zero;
}
} // namespace

OutlinePath::OutlinePath() : m_Points(kMemUtility), m_SavedPoints(kMemUtility), m_RecomputeQueue(kMemUtility) {}

int32_t OutlinePath::Wrap(int32_t index) const
{
    // Signed on purpose: -1 % 4 is -1 and is corrected to 3 below. The path must not be empty, as
    // the count is the divisor.
    const int32_t n = static_cast<int32_t>(m_Points.size());
    const int32_t r = index % n;
    return r < 0 ? r + n : r;
}

void OutlinePath::Build(const OutlinePoints& traced, int32_t imageWidth, int32_t imageHeight, int32_t kind, float area,
                        float offset)
{
    m_ImageWidth = imageWidth;
    m_ImageHeight = imageHeight;
    m_Kind = kind;
    m_Area = area;
    m_Points = traced;
    // Bounds and the saved copy come after this step because it both drops points and moves the
    // rest.
    Straighten(offset);
    ComputeBounds();
    m_SavedPoints = m_Points;
}

void OutlinePath::SetImageSize(int32_t imageWidth, int32_t imageHeight)
{
    m_ImageWidth = imageWidth;
    m_ImageHeight = imageHeight;
    // The bounds are limited to the image, so they depend on its size; the points are not changed.
    ComputeBounds();
}

bool OutlinePath::Straighten(float offset)
{
    const int32_t n = static_cast<int32_t>(m_Points.size());
    // Fewer than three points enclose nothing: they stay as they are and are not offset.
    if (n < 3)
        return false;

    // Break wherever the direction leaves a run of at most two neighbouring classes.
    dynamic_array<int32_t> breaks(kMemTempAlloc);
    breaks.push_back(0);
    bool runHasClass = false;
    int runClass = 0;
    uint32_t seen = 0;
    for (int32_t i = 0; i < n; ++i)
    {
        const OutlinePoint& a = m_Points[i];
        const OutlinePoint& b = m_Points[(i + 1) % n];
        const int c = DirectionClass(b.x - a.x, b.y - a.y);
        if (c < 0)
            continue;
        seen |= 1u << c;
        if (!runHasClass)
        {
            runClass = c;
            runHasClass = true;
            continue;
        }
        // Modulo 8 the value 7 means one class back. The count of seen classes matters too: a run
        // that began with 1 and has met 0 must end at 2, although 2 is a neighbour of 1.
        const int turn = (c - runClass + 8) % 8;
        if ((turn == 0 || turn == 1 || turn == 7) && std::popcount(seen) <= 2)
            continue;
        // Point i ends the run, and the next run takes its class from the following edge. The
        // outline of a 3 x 3 cell square, eight points, breaks at 0, 2, 4 and 6.
        breaks.push_back(i);
        seen = 0;
        runHasClass = false;
    }

    dynamic_array<int32_t> kept(kMemTempAlloc);
    const size_t breakCount = breaks.size();
    // The last run wraps round to the first break. Each call adds its end but not its start, so
    // shared break points are not doubled.
    for (size_t b = 0; b < breakCount; ++b)
        SplitStraight(breaks[b], breaks[(b + 1) % breakCount], kept);

    OutlinePoints straightened(kMemUtility);
    straightened.reserve(kept.size());
    for (int32_t index : kept)
        straightened.push_back(m_Points[index]);
    m_Points = straightened;

    const int32_t count = static_cast<int32_t>(m_Points.size());
    // All normals are computed before any point moves, since each one reads the positions of its
    // two neighbours.
    for (int32_t i = 0; i < count; ++i)
        ComputeNormal(i);
    for (OutlinePoint& p : m_Points)
    {
        p.x += offset * p.normalX;
        p.y += offset * p.normalY;
    }
    return true;
}

void OutlinePath::SplitStraight(int32_t from, int32_t to, dynamic_array<int32_t>& kept) const
{
    const int32_t n = static_cast<int32_t>(m_Points.size());
    // Pending run ends, innermost last: splitting (a, b) at e handles (a, e) first, then (e, b).
    dynamic_array<int32_t> ends(kMemTempAlloc);
    ends.push_back(to);
    int32_t a = from;
    while (!ends.empty())
    {
        const int32_t b = ends.back();
        // Steps forward from a to b around the ring: with 8 points, 6 to 0 gives 2.
        const int32_t span = ((b - a) % n + n) % n;
        if (span <= 1)
        {
            kept.push_back(b);
            ends.pop_back();
            a = b;
            continue;
        }
        const Vector2f pa = m_Points[a].GetPosition();
        const Vector2f pb = m_Points[b].GetPosition();
        // The normal is not scaled to unit length, so deviations are multiplied by the run's
        // length, and the limit below is scaled to match. For (0, 0) to (4, 1) the limit is 2:
        // point (2, 1) scores 2 and passes, (1, 1) scores 3 and forces a split.
        const float nx = pa.y - pb.y;
        const float ny = pb.x - pa.x;
        const float c0 = -(pa.x * nx + pa.y * ny);
        int32_t farthest = a;
        float largest = std::fabs(c0 + nx * pa.x + ny * pa.y);
        for (int32_t k = 1; k <= span; ++k)
        {
            const int32_t index = (a + k) % n;
            const float deviation = std::fabs(c0 + nx * m_Points[index].x + ny * m_Points[index].y);
            if (deviation > largest)
            {
                largest = deviation;
                farthest = index;
            }
        }
        // Straight enough: no point is more than half a pixel off the run's main axis.
        if (largest <= 0.5f * std::max(std::fabs(nx), std::fabs(ny)))
        {
            kept.push_back(b);
            ends.pop_back();
            a = b;
            continue;
        }
        // The farthest point lies strictly between a and b, so both parts are shorter than the run
        // and the loop ends.
        ends.push_back(farthest);
    }
}

bool OutlinePath::ComputeNormal(int32_t index)
{
    const int32_t n = static_cast<int32_t>(m_Points.size());
    if (n < 3)
        return false;
    OutlinePoint& point = m_Points[index];
    const Vector2f previous = m_Points[Wrap(index - 1)].GetPosition();
    const Vector2f current = point.GetPosition();
    const Vector2f next = m_Points[Wrap(index + 1)].GetPosition();
    const Vector2f sum = EdgeNormal(previous, current) + EdgeNormal(current, next);
    const float length = Magnitude(sum);
    // Where the outline turns straight back, the two edge normals cancel; the zero normal then
    // leaves the point in place. At a square's top right corner, (0, -1) + (1, 0) becomes about
    // (0.71, -0.71).
    const Vector2f normal = length > 1e-5f ? sum / length : Vector2f::zero;
    point.normalX = normal.x;
    point.normalY = normal.y;
    return true;
}

void OutlinePath::ComputeBounds()
{
    float minX = FLT_MAX;
    float minY = FLT_MAX;
    float maxX = FLT_MIN;
    float maxY = FLT_MIN;
    for (const OutlinePoint& p : m_Points)
    {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    // The offset can push points beyond the image, so the box is limited to it while the points
    // keep their positions.
    const float width = static_cast<float>(m_ImageWidth);
    const float height = static_cast<float>(m_ImageHeight);
    m_MinX = std::clamp(minX, 0.0f, width);
    m_MaxX = std::clamp(maxX, 0.0f, width);
    m_MinY = std::clamp(minY, 0.0f, height);
    m_MaxY = std::clamp(maxY, 0.0f, height);
}
