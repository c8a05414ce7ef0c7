/*
 * Extends the three-component arithmetic to four floats, treating w like the other components
 * throughout. Compound operators edit in place and the free ones return new values. Magnitude and
 * Normalize rest on SqrMagnitude, which rests on Dot, so a change to Dot reaches them all and
 * CompareApproximately too.
 */
#pragma once

#include <cmath>

#include "Runtime/Core/Math/Vector3f.h"

// Four-component single-precision vector.
struct Vector4f
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    static const char* GetTypeString() { return "Vector4f"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer);

    constexpr Vector4f() = default;
    constexpr Vector4f(float inX, float inY, float inZ, float inW) : x(inX), y(inY), z(inZ), w(inW) {}
    constexpr Vector4f(const Vector3f& v, float inW) : x(v.x), y(v.y), z(v.z), w(inW) {}
    explicit Vector4f(const float* v) : x(v[0]), y(v[1]), z(v[2]), w(v[3]) {}

    float* GetPtr() { return &x; }
    const float* GetPtr() const { return &x; }
    // i must be 0 to 3, and the four floats must stay adjacent in this order.
    float& operator[](int i) { return (&x)[i]; }
    const float& operator[](int i) const { return (&x)[i]; }
    // Drops w without dividing by it: (2, 4, 6, 2) gives (2, 4, 6).
    constexpr Vector3f xyz() const { return Vector3f(x, y, z); }

    constexpr Vector4f operator-() const { return Vector4f(-x, -y, -z, -w); }
    Vector4f& operator+=(const Vector4f& v)
    {
        x += v.x;
        y += v.y;
        z += v.z;
        w += v.w;
        return *this;
    }
    Vector4f& operator-=(const Vector4f& v)
    {
        x -= v.x;
        y -= v.y;
        z -= v.z;
        w -= v.w;
        return *this;
    }
    Vector4f& operator*=(float s)
    {
        x *= s;
        y *= s;
        z *= s;
        w *= s;
        return *this;
    }

    // Exact, so a NaN in one component makes a vector unequal to itself; use CompareApproximately
    // after rounding.
    constexpr bool operator==(const Vector4f& v) const { return x == v.x && y == v.y && z == v.z && w == v.w; }
    constexpr bool operator!=(const Vector4f& v) const { return !(*this == v); }

    static const Vector4f zero;
    static const Vector4f one;
};

inline constexpr Vector4f Vector4f::zero{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr Vector4f Vector4f::one{1.0f, 1.0f, 1.0f, 1.0f};

inline constexpr Vector4f operator+(const Vector4f& a, const Vector4f& b)
{
    return Vector4f(a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w);
}
inline constexpr Vector4f operator-(const Vector4f& a, const Vector4f& b)
{
    return Vector4f(a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w);
}
inline constexpr Vector4f operator*(const Vector4f& a, float s)
{
    return Vector4f(a.x * s, a.y * s, a.z * s, a.w * s);
}
inline constexpr Vector4f operator*(float s, const Vector4f& a)
{
    return a * s;
}
inline constexpr Vector4f operator/(const Vector4f& a, float s)
{
    return Vector4f(a.x / s, a.y / s, a.z / s, a.w / s);
}

inline constexpr float Dot(const Vector4f& a, const Vector4f& b)
{
    // w counts in full, so (3, 4, 0, 1) has a squared length of 26, not 25.
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}
inline constexpr float SqrMagnitude(const Vector4f& v)
{
    return Dot(v, v);
}
inline float Magnitude(const Vector4f& v)
{
    return std::sqrt(SqrMagnitude(v));
}
inline Vector4f Normalize(const Vector4f& v)
{
    // Scales w along with the rest, and needs a nonzero length to avoid dividing by zero.
    return v / Magnitude(v);
}
inline constexpr Vector4f Lerp(const Vector4f& a, const Vector4f& b, float t)
{
    return a + (b - a) * t;
}

inline bool CompareApproximately(const Vector4f& a, const Vector4f& b, float tolerance = 1e-5f)
{
    // The four differences add up: 6e-6 in each component is a distance of 1.2e-5, beyond the
    // default tolerance.
    return SqrMagnitude(b - a) <= tolerance * tolerance;
}
