/*
 * Provides a two-float vector with component-wise arithmetic and a few free functions built on it.
 * Magnitude, Normalize and CompareApproximately all go through SqrMagnitude, and so through Dot.
 * Divisors are not tested, so dividing by zero gives infinities or NaN.
 */
#pragma once

#include <cmath>

// Two-component single-precision vector.
struct Vector2f
{
    float x = 0.0f;
    float y = 0.0f;

    static const char* GetTypeString() { return "Vector2f"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer);

    constexpr Vector2f() = default;
    constexpr Vector2f(float inX, float inY) : x(inX), y(inY) {}

    float* GetPtr() { return &x; }
    const float* GetPtr() const { return &x; }
    // Index 0 is x and 1 is y, reached by stepping from x, so the two members must stay adjacent
    // and in this order. The index is not checked.
    float& operator[](int i) { return (&x)[i]; }
    const float& operator[](int i) const { return (&x)[i]; }

    constexpr Vector2f operator-() const { return Vector2f(-x, -y); }
    Vector2f& operator+=(const Vector2f& v)
    {
        x += v.x;
        y += v.y;
        return *this;
    }
    Vector2f& operator-=(const Vector2f& v)
    {
        x -= v.x;
        y -= v.y;
        return *this;
    }
    Vector2f& operator*=(float s)
    {
        x *= s;
        y *= s;
        return *this;
    }
    Vector2f& operator/=(float s)
    {
        x /= s;
        y /= s;
        return *this;
    }

    // Exact comparison: 0 equals -0, and a NaN component makes a vector unequal even to itself.
    constexpr bool operator==(const Vector2f& v) const { return x == v.x && y == v.y; }
    constexpr bool operator!=(const Vector2f& v) const { return !(*this == v); }

    // Defined after the struct, because a constant of this type needs the type to be complete.
    static const Vector2f zero;
    static const Vector2f one;
};

inline constexpr Vector2f Vector2f::zero{0.0f, 0.0f};
inline constexpr Vector2f Vector2f::one{1.0f, 1.0f};

inline constexpr Vector2f operator+(const Vector2f& a, const Vector2f& b)
{
    return Vector2f(a.x + b.x, a.y + b.y);
}
inline constexpr Vector2f operator-(const Vector2f& a, const Vector2f& b)
{
    return Vector2f(a.x - b.x, a.y - b.y);
}
inline constexpr Vector2f operator*(const Vector2f& a, float s)
{
    return Vector2f(a.x * s, a.y * s);
}
inline constexpr Vector2f operator*(float s, const Vector2f& a)
{
    return Vector2f(a.x * s, a.y * s);
}
inline constexpr Vector2f operator/(const Vector2f& a, float s)
{
    return Vector2f(a.x / s, a.y / s);
}

inline constexpr float Dot(const Vector2f& a, const Vector2f& b)
{
    return a.x * b.x + a.y * b.y;
}
inline constexpr float SqrMagnitude(const Vector2f& v)
{
    return Dot(v, v);
}
inline float Magnitude(const Vector2f& v)
{
    return std::sqrt(SqrMagnitude(v));
}
// The length must not be zero; a zero vector gives 0 / 0, which is NaN in both components.
inline Vector2f Normalize(const Vector2f& v)
{
    return v / Magnitude(v);
}
inline constexpr Vector2f Scale(const Vector2f& a, const Vector2f& b)
{
    return Vector2f(a.x * b.x, a.y * b.y);
}
// t is not clamped: from (0, 0) to (4, 2), t = 1.5 gives (6, 3).
inline constexpr Vector2f Lerp(const Vector2f& a, const Vector2f& b, float t)
{
    return a + (b - a) * t;
}

// Compares the distance between the points, not each component, and squares the tolerance to avoid
// a square root. A difference of (3, 4) passes at tolerance 5, as 25 <= 25.
inline bool CompareApproximately(const Vector2f& a, const Vector2f& b, float tolerance = 1e-5f)
{
    return SqrMagnitude(b - a) <= tolerance * tolerance;
}
