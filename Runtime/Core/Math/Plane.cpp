#include "Runtime/Core/Math/Plane.h"

#include <cmath>

#include "Runtime/Core/Math/AABB.h"

namespace
{
// Signed distance of the box's corner furthest along the plane normal: negative when the
// whole box is behind the plane.
inline float FurthestCornerDistance(const AABB& box, const Plane& plane)
{
    const Vector3f& n = plane.m_Normal;
    const Vector3f& c = box.m_Center;
    const Vector3f& e = box.m_Extent;
    // Summed in the same order as the 4-wide block test, so both give identical answers.
    return plane.m_Distance + n.x * c.x + n.y * c.y + n.z * c.z + std::fabs(n.x) * e.x + std::fabs(n.y) * e.y +
           std::fabs(n.z) * e.z;
}
} // namespace

bool IntersectAABBPlanes(const AABB& box, const Plane* planes, int count)
{
    for (int i = 0; i < count; ++i)
    {
        if (FurthestCornerDistance(box, planes[i]) < 0.0f)
            return false;
    }
    return true;
}

bool IntersectAABBFrustum(const AABB& box, const Plane* planes)
{
    return IntersectAABBPlanes(box, planes, 6);
}

bool IntersectAABBPlanesMasked(const AABB& box, const Plane* planes, unsigned mask)
{
    for (unsigned bit = 1, k = 0; bit != 0 && bit <= mask; bit <<= 1, ++k)
    {
        if ((mask & bit) != 0 && FurthestCornerDistance(box, planes[k]) < 0.0f)
            return false;
    }
    return true;
}

float DistanceBehindPlanes(const Vector3f& point, const Plane* planes, int count)
{
    // The largest negative signed distance, that is the one closest to zero.
    float closest = -INFINITY;
    for (int i = 0; i < count; ++i)
    {
        const float distance = planes[i].GetDistanceToPoint(point);
        if (distance < 0.0f && distance > closest)
            closest = distance;
    }
    return closest == -INFINITY ? 0.0f : -closest;
}
