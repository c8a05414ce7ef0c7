/*
 * Builds box corners, moves boxes through matrices, and tests boxes against points, spheres and
 * other boxes, with no state kept between calls. The plain sphere tests come down to
 * SqrDistancePointAABB compared with a squared radius. A box placed by a matrix is handled by
 * bringing the sphere into box space, unless the scale is non-uniform, when the sphere would stop
 * being a sphere there and the test runs in world space instead.
 */
#include "Runtime/Core/Math/AABB.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Sphere.h"

namespace
{
// The transform's scale-kind bits that matter here.
constexpr int kNoScale = 0;
// Tested as a bit, whereas kNoScale is compared with the whole value, so any other non-zero type
// takes the uniform-scale path.
constexpr int kNonUniformScale = 2;

// Compared with dot products of unit axes, that is, with cosines: 1e-4 allows about 0.006 degrees
// off a right angle.
constexpr float kOrthogonalTolerance = 1e-4f;

// Measures how far the sphere's centre lies beyond the box along three face directions in world
// space.
bool IntersectNonUniformlyScaledAABBSphere(const AABB& box, const Matrix4x4f& matrix, const Sphere& sphere)
{
    const Vector3f d = sphere.m_Center - matrix.MultiplyPoint3(box.m_Center);
    const float radiusSq = sphere.m_Radius * sphere.m_Radius;
    if (SqrMagnitude(d) < radiusSq)
        return true;

    Vector3f axes[3] = {matrix.GetAxisX(), matrix.GetAxisY(), matrix.GetAxisZ()};
    float lengths[3];
    for (int j = 0; j < 3; ++j)
    {
        lengths[j] = Magnitude(axes[j]);
        // A zero column can't be normalised. On the orthogonal path its reach and gap both come
        // out as 0, so that direction never separates the shapes.
        if (lengths[j] > 0.0f)
            axes[j] /= lengths[j];
    }
    const float skew = std::max(
        {std::fabs(Dot(axes[0], axes[1])), std::fabs(Dot(axes[1], axes[2])), std::fabs(Dot(axes[2], axes[0]))});
    const bool orthogonal = skew <= kOrthogonalTolerance;

    float reach[3];
    if (orthogonal)
    {
        for (int j = 0; j < 3; ++j)
            reach[j] = box.m_Extent[j] * lengths[j];
    }
    else
    {
        // On skewed axes the slabs are bounded by face normals, the columns of the inverse transpose.
        Matrix4x4f basis;
        basis.SetBasis(axes[0], axes[1], axes[2]);
        Matrix4x4f faceNormals;
        // A degenerate basis inverts to zeros: the reaches and gaps become 0 and the test says
        // "intersects", which is the safe answer for culling.
        (void)basis.InvertAffine(faceNormals);
        faceNormals.Transpose();
        // The columns keep their length here, so the reach includes the scale. With x (1, 0, 0)
        // and y (1, 1, 0), the normal for y is (0, 1, 0) and the reach is the extent times 1, not
        // times the column's length of 1.41.
        const Vector3f columns[3] = {matrix.GetAxisX(), matrix.GetAxisY(), matrix.GetAxisZ()};
        const Vector3f normals[3] = {faceNormals.GetAxisX(), faceNormals.GetAxisY(), faceNormals.GetAxisZ()};
        for (int j = 0; j < 3; ++j)
        {
            const float length = Magnitude(normals[j]);
            axes[j] = length < 1e-5f ? Vector3f::zero : normals[j] / length;
            reach[j] = box.m_Extent[j] * Dot(columns[j], axes[j]);
        }
    }

    float gaps[3];
    // Distance past the slab's face, or 0 when the centre lies between the two faces.
    for (int j = 0; j < 3; ++j)
        gaps[j] = std::max(std::fabs(Dot(d, axes[j])) - std::fabs(reach[j]), 0.0f);

    // Perpendicular gaps add up as squares: gaps 3, 4, 0 mean a distance of 5, so a radius of 5
    // only touches and gives false.
    if (orthogonal)
        return gaps[0] * gaps[0] + gaps[1] * gaps[1] + gaps[2] * gaps[2] < radiusSq;
    // Skewed normals aren't perpendicular, so a sum of squares could exceed the true distance and
    // miss a hit. The largest single gap can't.
    return std::max({gaps[0], gaps[1], gaps[2]}) < sphere.m_Radius;
}
} // namespace

// Sums the squared overshoot per axis, giving 0 inside the box and on its surface. With d = -5 and
// e = 2 the axis adds (-3) * (-3) = 9.
float SqrDistancePointAABB(const Vector3f& point, const AABB& box)
{
    float result = 0.0f;
    for (int axis = 0; axis < 3; ++axis)
    {
        const float d = point[axis] - box.m_Center[axis];
        const float e = box.m_Extent[axis];
        if (d < -e)
            result += (d + e) * (d + e);
        else if (d > e)
            result += (d - e) * (d - e);
    }
    return result;
}

void GetAABBCorners(const AABB& box, Vector3f outCorners[8])
{
    for (int i = 0; i < 8; ++i)
    {
        // For example, i = 5 has bits 0 and 2 set and gives (+x, -y, +z).
        const Vector3f sign((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f);
        outCorners[i] = box.m_Center + Scale(sign, box.m_Extent);
    }
}

void TransformAABB(const AABB& box, const Matrix4x4f& matrix, AABB& out)
{
    const Vector3f center = matrix.MultiplyPoint3(box.m_Center);
    const Vector3f& e = box.m_Extent;
    Vector3f extent;
    for (int i = 0; i < 3; ++i)
    {
        // The absolute values pick, for each world axis, the corner that reaches farthest along
        // it. A unit square turned by 45 degrees gets 0.707 + 0.707 = 1.414.
        extent[i] =
            std::fabs(matrix.Get(i, 0) * e.x) + std::fabs(matrix.Get(i, 1) * e.y) + std::fabs(matrix.Get(i, 2) * e.z);
    }
    // Written last, after all reads of box, so out may be the same object.
    out = AABB(center, extent);
}

void TransformAABBSlow(const AABB& box, const Matrix4x4f& matrix, AABB& out)
{
    Vector3f corners[8];
    GetAABBCorners(box, corners);
    // Starts unset, so the first corner alone defines the bounds.
    MinMaxAABB bounds;
    for (const Vector3f& corner : corners)
        bounds.Encapsulate(matrix.MultiplyPoint3(corner));
    out = bounds.ToAABB();
}

void TransformMinMaxAABBCorners(const MinMaxAABB& box, const Matrix4x4f& matrix, MinMaxAABB& out)
{
    // Read the input before resetting the output: they may be the same box.
    const Vector3f min = box.m_Min;
    const Vector3f max = box.m_Max;
    out.Init();
    for (int i = 0; i < 8; ++i)
    {
        const Vector3f corner((i & 1) ? max.x : min.x, (i & 2) ? max.y : min.y, (i & 4) ? max.z : min.z);
        out.Encapsulate(matrix.MultiplyPoint3(corner));
    }
}

bool IsAABBInsideAABB(const AABB& inner, const AABB& outer)
{
    for (int axis = 0; axis < 3; ++axis)
    {
        if (inner.m_Center[axis] - inner.m_Extent[axis] < outer.m_Center[axis] - outer.m_Extent[axis])
            return false;
        if (inner.m_Center[axis] + inner.m_Extent[axis] > outer.m_Center[axis] + outer.m_Extent[axis])
            return false;
    }
    return true;
}

bool IntersectAABBAABB(const AABB& a, const AABB& b)
{
    for (int axis = 0; axis < 3; ++axis)
    {
        // Negating the less-than makes a NaN centre or extent count as separated.
        if (!(std::fabs(b.m_Center[axis] - a.m_Center[axis]) < a.m_Extent[axis] + b.m_Extent[axis]))
            return false;
    }
    return true;
}

// Differs from the strict test for flat boxes too: two zero-size boxes at one point intersect
// here, but not there.
bool IntersectAABBAABBInclusive(const AABB& a, const AABB& b)
{
    for (int axis = 0; axis < 3; ++axis)
    {
        if (!(std::fabs(b.m_Center[axis] - a.m_Center[axis]) <= a.m_Extent[axis] + b.m_Extent[axis]))
            return false;
    }
    return true;
}

bool IntersectMinMaxAABB(const MinMaxAABB& a, const MinMaxAABB& b)
{
    for (int axis = 0; axis < 3; ++axis)
    {
        // An unset box has a minimum of +inf and so misses any finite box.
        if (a.m_Min[axis] > b.m_Max[axis] || a.m_Max[axis] < b.m_Min[axis])
            return false;
    }
    return true;
}

bool IntersectionMinMaxAABB(const MinMaxAABB& a, const MinMaxAABB& b, MinMaxAABB& out)
{
    if (!IntersectMinMaxAABB(a, b))
        return false;
    // Boxes that only touch give an overlap of zero thickness on that axis. Both corners are
    // computed before the assignment, so out may be a or b.
    out = MinMaxAABB(Max(a.m_Min, b.m_Min), Min(a.m_Max, b.m_Max));
    return true;
}

bool IntersectAABBSphere(const AABB& box, const Sphere& sphere)
{
    // Strict, so a sphere that only touches the box doesn't count, nor does one of radius 0.
    return SqrDistancePointAABB(sphere.m_Center, box) < sphere.m_Radius * sphere.m_Radius;
}

bool IntersectTransformedAABBSphere(const AABB& box, const Matrix4x4f& matrix, int transformType, const Sphere& sphere)
{
    if ((transformType & kNonUniformScale) != 0)
        return IntersectNonUniformlyScaledAABBSphere(box, matrix, sphere);

    // One factor serves all three axes, so the columns must be perpendicular and equally long, and
    // of unit length when the type is kNoScale.
    const float s = transformType != kNoScale ? 1.0f / Magnitude(matrix.GetAxisX()) : 1.0f;
    const Vector3f offset = sphere.m_Center - matrix.GetPosition();
    // Squared because each dot product below already carries the scale once. At scale 2 an offset
    // of 4 along x gives 4 * 2 * 0.25 = 2 in box space.
    const float sSq = s * s;
    const Vector3f localCenter(Dot(offset, matrix.GetAxisX()) * sSq, Dot(offset, matrix.GetAxisY()) * sSq,
                               Dot(offset, matrix.GetAxisZ()) * sSq);
    const float localRadius = s * sphere.m_Radius;
    return SqrDistancePointAABB(localCenter, box) < localRadius * localRadius;
}
