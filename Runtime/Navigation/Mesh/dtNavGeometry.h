#pragma once

// Free functions on single-precision 3-vectors (x, y, z; y up) shared by the mesh, its queries, the crowd
// and the carving. "2D" is the x-z plane with y ignored. Polygons are arrays of count vertices, 3 floats
// each, in the winding the navigation data uses (clockwise seen from above). Nothing here allocates.

void nearestPointOnTriangle(const float* p, const float* a, const float* b, const float* c, float* out);

// Squared distance from p to the segment a-b and the parameter t in [0, 1] of the nearest point; a
// zero-length segment gives t 0.
float segmentDistSqr2D(const float* p, const float* a, const float* b, float& t);
float segmentDistSqr3D(const float* p, const float* a, const float* b, float& t);

// True, with the height under p, when p lies over the triangle in 2D (0.0001 of slack in barycentric
// terms); false leaves height untouched.
bool heightOnTriangle(const float* p, const float* a, const float* b, const float* c, float& height);

// Inside or on the border. A polygon of no vertices holds every point.
bool pointInConvexPoly2D(const float* p, const float* verts, int count);

// Inside by the crossing rule. edgeDists[j] and edgeTs[j] are the squared distance and parameter of p on
// the edge from vertex j to vertex j + 1 (the last edge closing on vertex 0).
bool polyContainsAndEdgeDists(const float* p, const float* verts, int count, float* edgeDists, float* edgeTs);

// Overlap by more than a small tolerance; polygons that only touch do not overlap.
bool polysOverlap2D(const float* polyA, int countA, const float* polyB, int countB);

// The extent of the polygon's projection on a 2D axis (x, z).
void projectPolyOnAxis(const float* axis, const float* verts, int count, float& min, float& max);

// Whether the segment p0-p1 meets the convex polygon in 2D: the parameters where it enters and leaves and
// the edges (named by their first vertex) it crosses there, -1 where it starts or ends inside.
bool clipSegmentByPoly2D(const float* p0, const float* p1, const float* verts, int count, float& tmin, float& tmax,
                         int& entryEdge, int& exitEdge);

// Corner i is center + sx ex axisX + sy ey axisY + sz ez axisZ, s from bits 0, 1 and 2 of i (set: +1).
void orientedBoxCorners(const float* center, const float* halfExtents, const float* axisX, const float* axisY,
                        const float* axisZ, float* corners);

// Small vector helpers the navigation core shares.
inline void dtCopy(float* out, const float* v)
{
    out[0] = v[0];
    out[1] = v[1];
    out[2] = v[2];
}
inline void dtLerp(float* out, const float* a, const float* b, float t)
{
    out[0] = a[0] + (b[0] - a[0]) * t;
    out[1] = a[1] + (b[1] - a[1]) * t;
    out[2] = a[2] + (b[2] - a[2]) * t;
}
inline float dtDistSqr(const float* a, const float* b)
{
    const float dx = b[0] - a[0];
    const float dy = b[1] - a[1];
    const float dz = b[2] - a[2];
    return dx * dx + dy * dy + dz * dz;
}
float dtDist(const float* a, const float* b);
inline float dtDistSqr2D(const float* a, const float* b)
{
    const float dx = b[0] - a[0];
    const float dz = b[2] - a[2];
    return dx * dx + dz * dz;
}
