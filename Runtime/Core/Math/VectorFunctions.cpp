/*
 * Builds perpendicular, normalised and interpolated vectors, with explicit branches for inputs
 * whose length or angle would make a division break down. OrthoNormalVector supplies the
 * substitute direction wherever a perpendicular can't be computed from the inputs, both in
 * OrthoNormalize and in Vector3Slerp. No state is kept between calls.
 */
#include "Runtime/Core/Math/VectorFunctions.h"

#include <cmath>

#include "Runtime/Core/Math/Matrix3x3f.h"

namespace
{
constexpr float kEpsilon = 1e-5f;
} // namespace

void OrthoNormalize(Vector3f& normal, Vector3f& tangent)
{
    const float normalLength = Magnitude(normal);
    if (normalLength > kEpsilon)
        normal /= normalLength;
    else
        normal = Vector3f(1.0f, 0.0f, 0.0f);

    // Removes the part of tangent along normal, which works only because normal already has unit
    // length here.
    tangent -= normal * Dot(normal, tangent);
    const float tangentLength = Magnitude(tangent);
    if (tangentLength < kEpsilon)
        tangent = OrthoNormalVector(normal);
    else
        tangent /= tangentLength;
}

Vector3f OrthoNormalVector(const Vector3f& n)
{
    // Of a unit vector's components, either z exceeds 0.7071 or x and y together reach it, so the
    // chosen root stays well above zero.
    if (std::fabs(n.z) > 0.707106769f)
    {
        const float k = 1.0f / std::sqrt(n.y * n.y + n.z * n.z);
        return Vector3f(0.0f, -n.z * k, n.y * k);
    }
    const float k = 1.0f / std::sqrt(n.x * n.x + n.y * n.y);
    return Vector3f(-n.y * k, n.x * k, 0.0f);
}

Vector3f NormalizeRobust(const Vector3f& v, float& outInverseLength)
{
    Vector3f c = v;
    for (int i = 0; i < 3; ++i)
    {
        if (std::fabs(c[i]) <= kEpsilon)
            c[i] = 0.0f;
    }
    const Vector3f a = Abs(c);
    int dominant;
    if (a.y > a.x && a.y >= a.z)
        dominant = 1;
    else if (a.x >= a.y && a.x >= a.z)
        dominant = 0;
    else
        dominant = 2;

    // Ties go to x, so a zero here means all three components are zero.
    if (dominant == 0 && a.x == 0.0f)
    {
        outInverseLength = 0.0f;
        return Vector3f(0.0f, 1.0f, 0.0f);
    }

    // Dividing by the dominant magnitude first keeps the squares in range.
    const float m = a[dominant];
    // For (3, 4, 0), m is 4, the ratios are 0 and 0.75, k is 0.8 and the inverse length is 0.2.
    const float r1 = c[(dominant + 1) % 3] / m;
    const float r2 = c[(dominant + 2) % 3] / m;
    const double sum = double(r1) * r1 + double(r2) * r2 + 1.0;
    const float k = static_cast<float>(1.0 / std::sqrt(sum));
    outInverseLength = k / m;
    Vector3f result;
    result[dominant] = c[dominant] < 0.0f ? -k : k;
    result[(dominant + 1) % 3] = r1 * k;
    result[(dominant + 2) % 3] = r2 * k;
    return result;
}

Vector3f Vector3Slerp(const Vector3f& from, const Vector3f& to, float t)
{
    const float fromLength = Magnitude(from);
    const float toLength = Magnitude(to);
    const Vector3f linear = from * (1.0f - t) + to * t;
    if (fromLength < kEpsilon || toLength < kEpsilon)
        return linear;

    const float c = Dot(from, to) / (fromLength * toLength);
    if (c > 0.99999f)
        return linear;

    const Vector3f u = from / fromLength;
    Matrix3x3f rotation;
    // Opposite vectors have a cross product near zero, which gives no usable axis, so a
    // perpendicular one stands in.
    if (c < -0.99999f)
        rotation.SetAxisAngle(OrthoNormalVector(u), t * 3.1415927f);
    else
        rotation.SetAxisAngle(Normalize(Cross(from, to)), std::acos(c) * t);
    return rotation.MultiplyVector3(u) * ((1.0f - t) * fromLength + t * toLength);
}

float TriangleArea(const Vector3f& a, const Vector3f& b, const Vector3f& c)
{
    return 0.5f * Magnitude(Cross(b - a, c - a));
}
