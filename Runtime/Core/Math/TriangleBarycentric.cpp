/*
 * Divides signed areas, taken in the coordinate plane facing the normal's largest component, by
 * the whole triangle's area there.
 */
#include "Runtime/Core/Math/TriangleBarycentric.h"

#include <cmath>

Vector3f TriangleBarycentric(const Vector3f* corners, const Vector3f& point)
{
    const Vector3f& a = corners[0];
    const Vector3f& b = corners[1];
    const Vector3f& c = corners[2];
    const Vector3f& p = point;
    const Vector3f n = Cross(b - a, c - a);
    const float nx = std::fabs(n.x);
    const float ny = std::fabs(n.y);
    const float nz = std::fabs(n.z);
    float d;
    float u;
    float v;
    // The largest component keeps the divisor away from zero.
    if (nx >= ny && nx >= nz)
    {
        d = n.x;
        u = (p.y - b.y) * (b.z - c.z) - (p.z - b.z) * (b.y - c.y);
        v = (p.y - c.y) * (c.z - a.z) - (c.y - a.y) * (p.z - c.z);
    }
    else if (ny >= nx && ny >= nz)
    {
        // Areas in (x, z) order have the opposite sign to n.y. A normal of (0, -1, 1) ties, lands
        // here and gives d = 1.
        d = -n.y;
        u = (p.x - b.x) * (b.z - c.z) - (b.x - c.x) * (p.z - b.z);
        v = (p.x - c.x) * (c.z - a.z) - (c.x - a.x) * (p.z - c.z);
    }
    else
    {
        d = n.z;
        u = (p.x - b.x) * (b.y - c.y) - (b.x - c.x) * (p.y - b.y);
        v = (p.x - c.x) * (c.y - a.y) - (c.x - a.x) * (p.y - c.y);
    }
    const float r = 1.0f / d;
    u *= r;
    v *= r;
    return Vector3f(u, v, (1.0f - u) - v);
}
