#pragma once

#include <cmath>

// The physics kit's value types: vectors, quaternions (x, y, z, w), rigid poses and boxes, in
// single precision, laid out as plain floats so that callers can copy their own types in and out.
namespace physkit
{
struct Vec3
{
    float x = 0, y = 0, z = 0;

    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    constexpr float& operator[](int axis) { return axis == 0 ? x : (axis == 1 ? y : z); }
    constexpr float operator[](int axis) const { return axis == 0 ? x : (axis == 1 ? y : z); }
    constexpr Vec3 operator+(const Vec3& v) const { return {x + v.x, y + v.y, z + v.z}; }
    constexpr Vec3 operator-(const Vec3& v) const { return {x - v.x, y - v.y, z - v.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr bool operator==(const Vec3&) const = default;
    constexpr float Dot(const Vec3& v) const { return x * v.x + y * v.y + z * v.z; }
    constexpr Vec3 Cross(const Vec3& v) const { return {y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x}; }
    constexpr Vec3 Multiply(const Vec3& v) const { return {x * v.x, y * v.y, z * v.z}; }
    float Magnitude() const { return std::sqrt(Dot(*this)); }
    bool IsFinite() const { return std::isfinite(x) && std::isfinite(y) && std::isfinite(z); }
    // The unit vector along this one; the zero vector stays zero.
    Vec3 GetNormalized() const
    {
        const float length = Magnitude();
        return length > 0 ? *this * (1.0f / length) : Vec3();
    }
};

struct Quat
{
    float x = 0, y = 0, z = 0, w = 1;

    constexpr Quat() = default;
    constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    constexpr bool operator==(const Quat&) const = default;
    constexpr Quat operator*(const Quat& q) const
    {
        return {w * q.x + q.w * x + y * q.z - q.y * z, w * q.y + q.w * y + z * q.x - q.z * x,
                w * q.z + q.w * z + x * q.y - q.x * y, w * q.w - x * q.x - y * q.y - z * q.z};
    }
    constexpr Quat GetConjugate() const { return {-x, -y, -z, w}; }
    constexpr Vec3 Rotate(const Vec3& v) const
    {
        const Vec3 axis(x, y, z);
        const Vec3 t = axis.Cross(v) * 2.0f;
        return v + t * w + axis.Cross(t);
    }
    constexpr Vec3 RotateInv(const Vec3& v) const { return GetConjugate().Rotate(v); }
    float Magnitude() const { return std::sqrt(x * x + y * y + z * z + w * w); }
    bool IsFinite() const { return std::isfinite(x) && std::isfinite(y) && std::isfinite(z) && std::isfinite(w); }
    bool IsUnit() const { return IsFinite() && std::fabs(Magnitude() - 1.0f) < 1e-3f; }
    Quat GetNormalized() const
    {
        const float length = Magnitude();
        return length > 0 ? Quat(x / length, y / length, z / length, w / length) : Quat();
    }
};

// A rigid pose: rotation q, then translation p.
struct Transform
{
    Vec3 p;
    Quat q;

    constexpr Transform() = default;
    constexpr explicit Transform(const Vec3& position) : p(position) {}
    constexpr Transform(const Vec3& position, const Quat& rotation) : p(position), q(rotation) {}

    constexpr bool operator==(const Transform&) const = default;
    constexpr Vec3 TransformPoint(const Vec3& v) const { return q.Rotate(v) + p; }
    constexpr Vec3 TransformInvPoint(const Vec3& v) const { return q.RotateInv(v - p); }
    // This pose applied after the other: (this * other)(v) = this(other(v)).
    constexpr Transform operator*(const Transform& other) const { return {q.Rotate(other.p) + p, q * other.q}; }
    constexpr Transform GetInverse() const { return {q.RotateInv(-p), q.GetConjugate()}; }
    bool IsValid() const { return p.IsFinite() && q.IsUnit(); }
};

// An axis-aligned box by its corners; an empty box has minimum above maximum.
struct Bounds3
{
    Vec3 minimum, maximum;

    constexpr Vec3 GetCenter() const { return (minimum + maximum) * 0.5f; }
    constexpr Vec3 GetExtents() const { return (maximum - minimum) * 0.5f; }
    constexpr bool Intersects(const Bounds3& b) const
    {
        return minimum.x <= b.maximum.x && b.minimum.x <= maximum.x && minimum.y <= b.maximum.y &&
               b.minimum.y <= maximum.y && minimum.z <= b.maximum.z && b.minimum.z <= maximum.z;
    }
};
} // namespace physkit
