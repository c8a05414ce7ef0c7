/*
 * Cuts boxes and capsules down to the part between two heights and measures in the plane how that
 * part meets an agent's circle. A box goes through SliceOrientedBox and ConvexHull2D, and the hull
 * then feeds either BoxObstacleEdges or PolygonCirclePenetration. A capsule becomes one or two
 * points with a radius in SliceCapsule, and CapsulePenetration compares distances to them. The
 * clockwise order of the hull is what gives the edge normals and the inside test their signs, so
 * the three must change together.
 */
#include "Runtime/Navigation/Crowd/dtObstacleShapes.h"

#include <algorithm>
#include <cmath>

namespace
{
// Each pair differs in exactly one bit of the corner index, so the corner order must use one bit
// per box axis. With another order some pairs would be diagonals and the slice would be wrong.
constexpr int kBoxEdges[12][2] = {{0, 1}, {1, 3}, {3, 2}, {2, 0}, {4, 5}, {5, 7},
                                  {7, 6}, {6, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};

float CapsuleRadius(const float* size)
{
    return std::max(size[0], size[2]);
}

// When size y is below the radius the length is 0 and the capsule becomes a sphere; {0.5, 2, 0.25}
// gives radius 0.5 and half length 1.5.
float CapsuleHalfLength(const float* size)
{
    return std::max(size[1] - CapsuleRadius(size), 0.0f);
}

dtPoint2 Planar(const float* p)
{
    return {p[0], p[2]};
}

// Needs upper strictly above lower, or the division fails; the strict height tests in
// SliceOrientedBox ensure that, as a level edge never passes them.
dtPoint2 Crossing(const float* lower, const float* upper, float height)
{
    const float t = (height - lower[1]) / (upper[1] - lower[1]);
    return {upper[0] * t + lower[0] * (1.0f - t), upper[2] * t + lower[2] * (1.0f - t)};
}

// Positive when c lies to the left of a -> b (x right, z up).
float Turn(const dtPoint2& a, const dtPoint2& b, const dtPoint2& c)
{
    // For a = (0, 0), b = (1, 0) and c = (1, -1) this is 1, so a clockwise turn is positive.
    return (b.z - a.z) * (c.x - a.x) - (b.x - a.x) * (c.z - a.z);
}

float DistSqr(const dtPoint2& a, const dtPoint2& b)
{
    const float dx = b.x - a.x, dz = b.z - a.z;
    return dx * dx + dz * dz;
}

int SliceHull(const float* corners, float bottom, float top, dtPoint2* outHull)
{
    dtPoint2 slice[kMaxBoxSlicePoints];
    const int count = SliceOrientedBox(corners, 8, bottom, top, slice);
    return ConvexHull2D(slice, count, outHull);
}
} // namespace

void BoxExtents(const float* size, const float* axisX, const float* axisY, const float* axisZ, float* outExtents)
{
    // The farthest corner along a world axis takes the favourable sign of each box axis, hence the
    // absolute values. Sizes 1 and 3 turned 45 degrees about y reach 4 * 0.707 = 2.83 along x.
    for (int i = 0; i < 3; ++i)
        outExtents[i] = size[0] * std::fabs(axisX[i]) + size[1] * std::fabs(axisY[i]) + size[2] * std::fabs(axisZ[i]);
}

void CapsuleExtents(const float* size, const float* axisY, float* outExtents)
{
    const float radius = CapsuleRadius(size);
    const float halfLength = CapsuleHalfLength(size);
    for (int i = 0; i < 3; ++i)
        outExtents[i] = radius + halfLength * std::fabs(axisY[i]);
}

int SliceOrientedBox(const float* corners, int cornerCount, float bottom, float top, dtPoint2* outPoints)
{
    if (cornerCount != 8)
        return 0;
    int count = 0;
    for (int k = 0; k < 8; ++k)
    {
        const float* corner = &corners[k * 3];
        // Strict on both sides: a box whose top is level with the feet yields no points, so
        // touching in height is not overlap.
        if (bottom < corner[1] && corner[1] < top)
            outPoints[count++] = Planar(corner);
    }
    for (const auto& edge : kBoxEdges)
    {
        const float* first = &corners[edge[0] * 3];
        const float* second = &corners[edge[1] * 3];
        const bool firstLower = first[1] <= second[1];
        const float* lower = firstLower ? first : second;
        const float* upper = firstLower ? second : first;
        // The two tests are independent because one edge can cross both planes: from height 0 to 3
        // with a span of 1 to 2 it adds a point at each.
        if (upper[1] > top && lower[1] < top)
            outPoints[count++] = Crossing(lower, upper, top);
        if (upper[1] > bottom && lower[1] < bottom)
            outPoints[count++] = Crossing(lower, upper, bottom);
    }
    return count;
}

int ConvexHull2D(dtPoint2* points, int count, dtPoint2* outHull)
{
    if (count <= 0)
        return 0;
    std::sort(points, points + count, LessXThenZ);
    int size = 0;
    for (int i = 0; i < count; ++i)
    {
        // Keeps only clockwise turns; a zero turn is popped as well, which removes duplicates and
        // points along an edge.
        while (size >= 2 && Turn(outHull[size - 2], outHull[size - 1], points[i]) <= 0.0f)
            --size;
        outHull[size++] = points[i];
    }
    const int lower = size;
    // Walks back from the point before the last, which already ends the first chain. The size >
    // lower test keeps this pass from popping that chain.
    for (int i = count - 2; i >= 0; --i)
    {
        while (size > lower && Turn(outHull[size - 2], outHull[size - 1], points[i]) <= 0.0f)
            --size;
        outHull[size++] = points[i];
    }
    // The second pass ends by writing the first point again, so it is left out of the count but
    // still needs its slot in outHull.
    return size - 1;
}

int BoxObstacleEdges(const float* corners, float bottom, float top, float radius, dtPoint2* outEdges,
                     dtPoint2* outVertices)
{
    const int count = SliceHull(corners, bottom, top, outVertices);
    if (count < 3)
        return 0;
    for (int k = 0; k < count; ++k)
    {
        const dtPoint2& a = outVertices[k];
        const dtPoint2& b = outVertices[(k + 1) % count];
        const float length = std::sqrt(DistSqr(a, b));
        dtPoint2 normal{0.0f, 0.0f};
        // On a clockwise hull (-dz, dx) points outward: the edge (0, 0) to (0, 2) gets (-1, 0). An
        // edge too short to normalise keeps a zero normal and is not moved.
        if (length > 0.00001f)
            normal = {-(b.z - a.z) / length, (b.x - a.x) / length};
        outEdges[k * 2] = {a.x + radius * normal.x, a.z + radius * normal.z};
        outEdges[k * 2 + 1] = {b.x + radius * normal.x, b.z + radius * normal.z};
    }
    return count;
}

bool BoxPenetration(float& outDepth, const float* corners, const float* agentPosition, float agentRadius, float bottom,
                    float top)
{
    dtPoint2 hull[kMaxBoxHullPoints];
    const int count = SliceHull(corners, bottom, top, hull);
    if (count > 2)
        return PolygonCirclePenetration(outDepth, hull, count, Planar(agentPosition), agentRadius);
    outDepth = 0.0f;
    return false;
}

bool PolygonCirclePenetration(float& outDepth, const dtPoint2* polygon, int count, const dtPoint2& center, float radius)
{
    outDepth = 0.0f;
    if (count <= 0)
        return false;
    dtPoint2 mean{0.0f, 0.0f};
    for (int i = 0; i < count; ++i)
    {
        mean.x += polygon[i].x;
        mean.z += polygon[i].z;
    }
    mean.x /= static_cast<float>(count);
    mean.z /= static_cast<float>(count);
    const float dx = center.x - mean.x, dz = center.z - mean.z;
    // Vertex pairs seen from the mean divide the plane into wedges, and only the edge of the wedge
    // holding the circle's center is measured. This relies on a convex, clockwise polygon.
    for (int j = 0; j < count; ++j)
    {
        const dtPoint2& a = polygon[j == 0 ? count - 1 : j - 1];
        const dtPoint2& b = polygon[j];
        const bool afterA = (a.x - mean.x) * dz - (a.z - mean.z) * dx <= 0.0f;
        const bool beforeB = dz * (b.x - mean.x) - dx * (b.z - mean.z) >= 0.0f;
        if (!afterA || !beforeB)
            continue;
        const dtPoint2 nearest = ClosestPointOnSegment2D(center, a, b);
        const float distSqr = DistSqr(nearest, center);
        // Negative means the center is inside, so the way out is the distance to the edge plus the
        // whole radius. Outside, only the part of the radius that reaches past the edge counts.
        if ((b.x - a.x) * (center.z - a.z) - (b.z - a.z) * (center.x - a.x) < 0.0f)
        {
            outDepth = std::sqrt(distSqr) + radius;
            return true;
        }
        if (distSqr >= radius * radius)
            return false;
        outDepth = radius - std::sqrt(distSqr);
        return true;
    }
    return false;
}

int SliceCapsule(dtPoint2* outPoints, float& outRadius, const float* position, const float* size, const float* axisY,
                 float bottom, float top)
{
    const float rho = CapsuleRadius(size);
    const float m = CapsuleHalfLength(size);
    float up[3] = {axisY[0], axisY[1], axisY[2]};
    // Flips the axis so that hi is the upper cap center and k is never negative; the branches
    // below depend on both.
    if (up[1] < 0.0f)
    {
        up[0] = -up[0];
        up[1] = -up[1];
        up[2] = -up[2];
    }
    const float k = up[1];
    float lo[3], hi[3];
    for (int i = 0; i < 3; ++i)
    {
        lo[i] = position[i] - m * up[i];
        hi[i] = position[i] + m * up[i];
    }
    const float span = hi[1] - lo[1];
    // A point at height offset num above the lower cap along the segment; a level segment has one point.
    auto along = [&](float num)
    {
        const float t = span > 0.0f ? std::clamp(num / span, 0.0f, 1.0f) : 0.0f;
        return dtPoint2{lo[0] + t * (hi[0] - lo[0]), lo[2] + t * (hi[2] - lo[2])};
    };
    if (lo[1] > top)
    {
        const float h = lo[1] - top;
        if (h > rho)
            return 0;
        outPoints[0] = Planar(lo);
        // A sphere cut h away from its center leaves a smaller circle: radius 0.5 at 0.3 leaves
        // 0.4.
        outRadius = std::sqrt(rho * rho - h * h);
        if (k > 0.99f)
            return 1;
        outPoints[1] = hi[1] - top < rho ? Planar(hi) : along(rho * (1.0f - k) + h);
        return 2;
    }
    if (hi[1] < bottom)
    {
        const float h = bottom - hi[1];
        if (h > rho)
            return 0;
        outPoints[0] = Planar(hi);
        outRadius = std::sqrt(rho * rho - h * h);
        if (k > 0.99f)
            return 1;
        outPoints[1] = bottom - lo[1] < rho ? Planar(lo) : along((bottom - lo[1]) - rho * (1.0f - k));
        return 2;
    }
    outRadius = rho;
    // A cut through a tilted capsule reaches beyond the axis point at that height, so both ends
    // are moved out by rho * (1 - k): nothing when upright, rho when level. The clamp in along
    // stops them at the cap centers.
    outPoints[0] = lo[1] >= bottom ? Planar(lo) : along(bottom - lo[1] - rho * (1.0f - k));
    outPoints[1] = hi[1] <= top ? Planar(hi) : along(rho * (1.0f - k) + (top - lo[1]));
    return 2;
}

bool CapsulePenetration(float& outDepth, const float* position, const float* size, const float* axisY,
                        const float* agentPosition, float agentRadius, float bottom, float top)
{
    outDepth = 0.0f;
    dtPoint2 points[2];
    float sliceRadius = 0.0f;
    const int count = SliceCapsule(points, sliceRadius, position, size, axisY, bottom, top);
    if (count == 0)
        return false;
    const dtPoint2 agent = Planar(agentPosition);
    const float distSqr =
        count == 1 ? DistSqr(agent, points[0]) : DistSqr(agent, ClosestPointOnSegment2D(agent, points[0], points[1]));
    const float gap = std::sqrt(distSqr) - sliceRadius - agentRadius;
    // A gap of exactly 0 still counts as contact with depth 0, whereas PolygonCirclePenetration
    // rejects a circle that just touches from outside.
    if (gap > 0.0f)
        return false;
    outDepth = -gap;
    return true;
}

dtPoint2 ClosestPointOnSegment2D(const dtPoint2& p, const dtPoint2& a, const dtPoint2& b)
{
    const float length = std::sqrt(DistSqr(a, b));
    dtPoint2 u{b.x - a.x, b.z - a.z};
    if (length > 0.00001f)
    {
        u.x /= length;
        u.z /= length;
    }
    // For a degenerate segment the clamp range is almost empty, so the result stays at a without
    // dividing by the tiny length.
    const float s = std::clamp((p.x - a.x) * u.x + (p.z - a.z) * u.z, 0.0f, length);
    return {a.x + s * u.x, a.z + s * u.z};
}
