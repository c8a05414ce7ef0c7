/*
 * Answers distance, containment, overlap, clipping and height questions on raw float arrays,
 * writing results through caller-supplied pointers and references. The functions keep no state, so
 * calls are independent and can come in any order. The 2D routines read components 0 and 2 of each
 * vertex. The polygon loops run j one vertex behind i, so the first pass handles the closing edge
 * from the last vertex to vertex 0. The convex tests share one sign convention, in which a point
 * on the inner side of an edge gives a value of zero or more.
 */
#include "Runtime/Navigation/Mesh/dtNavGeometry.h"

#include <cmath>

namespace
{
inline float Dot(const float* a, const float* b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}
inline void Sub(float* out, const float* a, const float* b)
{
    out[0] = a[0] - b[0];
    out[1] = a[1] - b[1];
    out[2] = a[2] - b[2];
}
} // namespace

float dtDist(const float* a, const float* b)
{
    return std::sqrt(dtDistSqr(a, b));
}

// Finds which feature of the triangle (corner, edge or face) p projects onto, using dot products
// alone. The tests run in order and return at the first match, and later ones reuse the earlier
// products.
void nearestPointOnTriangle(const float* p, const float* a, const float* b, const float* c, float* out)
{
    float ab[3], ac[3], ap[3];
    Sub(ab, b, a);
    Sub(ac, c, a);
    Sub(ap, p, a);
    const float d1 = Dot(ab, ap);
    const float d2 = Dot(ac, ap);
    if (d1 <= 0.0f && d2 <= 0.0f)
    {
        dtCopy(out, a);
        return;
    }
    float bp[3];
    Sub(bp, p, b);
    const float d3 = Dot(ab, bp);
    const float d4 = Dot(ac, bp);
    if (d3 >= 0.0f && d4 <= d3)
    {
        dtCopy(out, b);
        return;
    }
    // vc is proportional to the barycentric weight of c, so zero or less puts p beyond edge ab.
    // With a (0,0,0), b (2,0,0), c (0,0,2) and p (1,0,-1): d1 = 2, d3 = -2, vc = -8, and the
    // parameter is 2 / 4 = 0.5, giving (1,0,0).
    const float vc = d1 * d4 - d3 * d2;
    if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f)
    {
        dtLerp(out, a, b, d1 / (d1 - d3));
        return;
    }
    float cp[3];
    Sub(cp, p, c);
    const float d5 = Dot(ab, cp);
    const float d6 = Dot(ac, cp);
    if (d6 >= 0.0f && d5 <= d6)
    {
        dtCopy(out, c);
        return;
    }
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f)
    {
        dtLerp(out, a, c, d2 / (d2 - d6));
        return;
    }
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0.0f && (d4 - d3) >= 0.0f && (d5 - d6) >= 0.0f)
    {
        dtLerp(out, b, c, (d4 - d3) / ((d4 - d3) + (d5 - d6)));
        return;
    }
    // Every outside region has returned by now, so the three weights are normalised to sum to 1
    // and a's share is implied. For p (0.5,3,0.5) over the same triangle va, vb, vc are 8, 4, 4,
    // so v = w = 0.25 and the result is (0.5,0,0.5).
    const float denominator = 1.0f / (va + vb + vc);
    const float v = vb * denominator;
    const float w = vc * denominator;
    for (int k = 0; k < 3; ++k)
        out[k] = a[k] + ab[k] * v + ac[k] * w;
}

float segmentDistSqr2D(const float* p, const float* a, const float* b, float& t)
{
    const float dx = b[0] - a[0];
    const float dz = b[2] - a[2];
    const float length = dx * dx + dz * dz;
    t = 0.0f;
    // length is the squared length, which is what the projection must be divided by. The test
    // keeps a zero-length segment from dividing zero by zero.
    if (length > 0.0f)
    {
        t = ((p[0] - a[0]) * dx + (p[2] - a[2]) * dz) / length;
        t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    }
    const float ex = a[0] + dx * t - p[0];
    const float ez = a[2] + dz * t - p[2];
    return ex * ex + ez * ez;
}

float segmentDistSqr3D(const float* p, const float* a, const float* b, float& t)
{
    float d[3], ap[3];
    Sub(d, b, a);
    Sub(ap, p, a);
    const float length = Dot(d, d);
    t = 0.0f;
    if (length > 0.0f)
    {
        t = Dot(ap, d) / length;
        t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    }
    float nearest[3];
    dtLerp(nearest, a, b, t);
    return dtDistSqr(nearest, p);
}

bool heightOnTriangle(const float* p, const float* a, const float* b, const float* c, float& height)
{
    const float v0x = c[0] - a[0], v0z = c[2] - a[2];
    const float v1x = b[0] - a[0], v1z = b[2] - a[2];
    const float v2x = p[0] - a[0], v2z = p[2] - a[2];
    const float dot00 = v0x * v0x + v0z * v0z;
    const float dot01 = v0x * v1x + v0z * v1z;
    const float dot02 = v0x * v2x + v0z * v2z;
    const float dot11 = v1x * v1x + v1z * v1z;
    const float dot12 = v1x * v2x + v1z * v2z;
    // Equals the squared cross product of the two edges in plan, so it does not depend on the
    // winding. Zero means a triangle with no area seen from above, such as a vertical one.
    const float denominator = dot00 * dot11 - dot01 * dot01;
    if (denominator == 0.0f)
        return false;
    // u is the weight of c and v the weight of b; the height below must pair them the same way.
    const float u = (dot11 * dot02 - dot01 * dot12) / denominator;
    const float v = (dot00 * dot12 - dot01 * dot02) / denominator;
    constexpr float kSlack = 0.0001f;
    if (u >= -kSlack && v >= -kSlack && (u + v) <= 1.0f + kSlack)
    {
        height = a[1] + u * (c[1] - a[1]) + v * (b[1] - a[1]);
        return true;
    }
    return false;
}

bool pointInConvexPoly2D(const float* p, const float* verts, int count)
{
    for (int i = 0, j = count - 1; i < count; j = i++)
    {
        const float* vi = &verts[i * 3];
        const float* vj = &verts[j * 3];
        // The strict comparison keeps points exactly on an edge inside. The sign fits clockwise
        // polygons; the opposite winding would reject interior points.
        if ((vi[2] - vj[2]) * (p[0] - vj[0]) < (vi[0] - vj[0]) * (p[2] - vj[2]))
            return false;
    }
    return true;
}

bool polyContainsAndEdgeDists(const float* p, const float* verts, int count, float* edgeDists, float* edgeTs)
{
    bool inside = false;
    for (int i = 0, j = count - 1; i < count; j = i++)
    {
        const float* vi = &verts[i * 3];
        const float* vj = &verts[j * 3];
        // The division is reached only when the edge's ends lie on different sides of p's z, so
        // the divisor cannot be zero.
        if (((vi[2] > p[2]) != (vj[2] > p[2])) && (p[0] < (vj[0] - vi[0]) * (p[2] - vi[2]) / (vj[2] - vi[2]) + vi[0]))
            inside = !inside;
        // Runs for each edge even after the crossing test has flipped, because callers get all
        // count distances whether or not p is inside.
        edgeDists[j] = segmentDistSqr2D(p, vj, vi, edgeTs[j]);
    }
    return inside;
}

void projectPolyOnAxis(const float* axis, const float* verts, int count, float& min, float& max)
{
    // Vertex 0 is read unconditionally, so count must be at least 1.
    min = max = axis[0] * verts[0] + axis[1] * verts[2];
    for (int i = 1; i < count; ++i)
    {
        const float d = axis[0] * verts[i * 3] + axis[1] * verts[i * 3 + 2];
        min = d < min ? d : min;
        max = d > max ? d : max;
    }
}

namespace
{
// Whether an edge of `edges` separates the two polygons.
bool AnyEdgeSeparates(const float* edges, int edgeCount, const float* polyA, int countA, const float* polyB, int countB)
{
    constexpr float kTolerance = 0.0001f;
    for (int i = 0, j = edgeCount - 1; i < edgeCount; j = i++)
    {
        const float* va = &edges[j * 3];
        const float* vb = &edges[i * 3];
        // Perpendicular to the edge and not normalised, so projections, and with them the
        // tolerance, scale with the edge's length.
        const float axis[2] = {vb[2] - va[2], -(vb[0] - va[0])};
        float minA, maxA, minB, maxB;
        projectPolyOnAxis(axis, polyA, countA, minA, maxA);
        projectPolyOnAxis(axis, polyB, countB, minB, maxB);
        // Ranges that merely meet count as separated: 0..1 against 1..2 gives 1 > 0.9999.
        if (minB > maxA - kTolerance || maxB < minA + kTolerance)
            return true;
    }
    return false;
}
} // namespace

bool polysOverlap2D(const float* polyA, int countA, const float* polyB, int countB)
{
    if (countA <= 0 || countB <= 0)
        return false;
    // For convex polygons the edge normals of both are enough to find a separating axis, so each
    // polygon supplies its edges once.
    return !AnyEdgeSeparates(polyA, countA, polyA, countA, polyB, countB) &&
           !AnyEdgeSeparates(polyB, countB, polyA, countA, polyB, countB);
}

bool clipSegmentByPoly2D(const float* p0, const float* p1, const float* verts, int count, float& tmin, float& tmax,
                         int& entryEdge, int& exitEdge)
{
    tmin = 0.0f;
    tmax = 1.0f;
    entryEdge = -1;
    exitEdge = -1;
    const float dirX = p1[0] - p0[0];
    const float dirZ = p1[2] - p0[2];
    for (int i = 0, j = count - 1; i < count; j = i++)
    {
        const float* vj = &verts[j * 3];
        const float* vi = &verts[i * 3];
        const float edgeX = vi[0] - vj[0];
        const float edgeZ = vi[2] - vj[2];
        // Zero or more when p0 is on the inner side of the edge. A negative denominator means the
        // segment is heading inwards across it.
        const float numerator = edgeZ * (p0[0] - vj[0]) - edgeX * (p0[2] - vj[2]);
        const float denominator = dirZ * edgeX - dirX * edgeZ;
        if (std::fabs(denominator) < 1e-8f)
        {
            // Parallel to the edge, so the whole segment is on one side. A zero-length segment
            // takes this path for each edge and becomes a point-in-polygon test.
            if (numerator < 0.0f)
                return false;
            continue;
        }
        const float t = numerator / denominator;
        if (denominator < 0.0f)
        {
            // Strict, so a segment starting exactly on the border keeps tmin 0 and entryEdge -1.
            if (t > tmin)
            {
                tmin = t;
                entryEdge = j;
                if (tmin > tmax)
                    return false;
            }
        }
        else if (t < tmax)
        {
            tmax = t;
            exitEdge = j;
            if (tmax < tmin)
                return false;
        }
    }
    return true;
}

void orientedBoxCorners(const float* center, const float* halfExtents, const float* axisX, const float* axisY,
                        const float* axisZ, float* corners)
{
    for (int i = 0; i < 8; ++i)
    {
        const float sx = (i & 1) != 0 ? halfExtents[0] : -halfExtents[0];
        const float sy = (i & 2) != 0 ? halfExtents[1] : -halfExtents[1];
        const float sz = (i & 4) != 0 ? halfExtents[2] : -halfExtents[2];
        for (int k = 0; k < 3; ++k)
            corners[i * 3 + k] = center[k] + sx * axisX[k] + sy * axisY[k] + sz * axisZ[k];
    }
}
