#include "Runtime/Graphics/Tessellator/TessellatorGeometry.h"

#include <cmath>
#include <utility>

namespace
{
// x + (y - x) * a / (a + b) with negative weights taken as 0: the point between x and y that the two
// distances a and b put there. A zero weight gives its own end exactly.
float Interpolate(float a, float x, float b, float y)
{
    a = a < 0.0f ? 0.0f : a;
    b = b < 0.0f ? 0.0f : b;
    if (a <= b)
    {
        if (b == 0.0f)
            return (x + y) / 2.0f;
        return x + (y - x) * (a / (a + b));
    }
    return y + (x - y) * (b / (a + b));
}

// One coordinate of the crossing, with the order, the evaluation and the side test of that coordinate.
template <bool (*LessEqual)(const MeshVertex&, const MeshVertex&),
          float (*HeightAt)(const MeshVertex&, const MeshVertex&, const MeshVertex&),
          float (*Side)(const MeshVertex&, const MeshVertex&, const MeshVertex&), float MeshVertex::*Coordinate>
float IntersectCoordinate(const MeshVertex* o1, const MeshVertex* d1, const MeshVertex* o2, const MeshVertex* d2)
{
    if (!LessEqual(*o1, *d1))
        std::swap(o1, d1);
    if (!LessEqual(*o2, *d2))
        std::swap(o2, d2);
    if (!LessEqual(*o1, *o2))
    {
        std::swap(o1, o2);
        std::swap(d1, d2);
    }
    // No overlap in this coordinate: halfway between the two nearest ends.
    if (!LessEqual(*o2, *d1))
        return (o2->*Coordinate + d1->*Coordinate) / 2.0f;
    if (LessEqual(*d1, *d2))
    {
        float z1 = HeightAt(*o1, *o2, *d1);
        float z2 = HeightAt(*o2, *d1, *d2);
        if (z1 + z2 < 0.0f)
        {
            z1 = -z1;
            z2 = -z2;
        }
        return Interpolate(z1, o2->*Coordinate, z2, d1->*Coordinate);
    }
    // One edge spans the other.
    float z1 = Side(*o1, *o2, *d1);
    float z2 = -Side(*o1, *d2, *d1);
    if (z1 + z2 < 0.0f)
    {
        z1 = -z1;
        z2 = -z2;
    }
    return Interpolate(z1, o2->*Coordinate, z2, d2->*Coordinate);
}
} // namespace

float VertexDistanceL1(const MeshVertex& u, const MeshVertex& v)
{
    return std::fabs(u.s - v.s) + std::fabs(u.t - v.t);
}

void EdgeIntersect(const MeshVertex& o1, const MeshVertex& d1, const MeshVertex& o2, const MeshVertex& d2,
                   MeshVertex& out)
{
    out.s = IntersectCoordinate<VertexLessEqual, EdgeHeightAt, EdgeSide, &MeshVertex::s>(&o1, &d1, &o2, &d2);
    out.t = IntersectCoordinate<TransposedLessEqual, TransposedEdgeHeightAt, TransposedEdgeSide, &MeshVertex::t>(
        &o1, &d1, &o2, &d2);
}
