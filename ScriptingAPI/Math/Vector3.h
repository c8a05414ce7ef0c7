/*
 * Implements three-component vector arithmetic, plus the movement helpers built on it. Static
 * functions return new values, while Set, set_Item and the member forms of Normalize and Scale
 * modify the object. Length, normalising, distance and tolerant equality go through the static
 * SqrMagnitude, and Angle, ClampMagnitude and SmoothDamp build on those in turn. SmoothDamp is the
 * one function that carries state between calls, in a velocity the caller owns.
 */
#pragma once

// VantoEngine.Vector3: three 32-bit floats, the value type of positions, directions and scales. All
// arithmetic is inline single precision in a fixed order, except Slerp, which the engine computes;
// `==` is tolerant (squared distance below 1e-10), `Equals` exact.

#include <cstddef>
#include <cstdint>
#include <limits>

#include "ScriptingAPI/Math/FloatRules.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Math/ValueEquality.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/Metadata.h"

namespace VantoEngine
{
struct Vector3
{
    SCRIPTRT_MANAGED_CLASS(Vector3)
    // Its text through the API's composite formatting (ValueTypeText.cpp).
    scriptrt::String* ToString() const;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    // Taken from Vector2 so that both types treat the same tiny differences as equal and the same
    // tiny lengths as zero.
    static constexpr float kEqualityThreshold = Vector2::kEqualityThreshold;
    static constexpr float kNormalizeThreshold = Vector2::kNormalizeThreshold;

    static constexpr Vector3 get_zero() { return {0.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 get_one() { return {1.0f, 1.0f, 1.0f}; }
    // The named directions fix the axes: x points right, y up and z forward.
    static constexpr Vector3 get_forward() { return {0.0f, 0.0f, 1.0f}; }
    static constexpr Vector3 get_back() { return {0.0f, 0.0f, -1.0f}; }
    static constexpr Vector3 get_up() { return {0.0f, 1.0f, 0.0f}; }
    static constexpr Vector3 get_down() { return {0.0f, -1.0f, 0.0f}; }
    static constexpr Vector3 get_left() { return {-1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 get_right() { return {1.0f, 0.0f, 0.0f}; }

    // Conversions: from a Vector2 (z 0) and back (drops z).
    static constexpr Vector3 FromVector2(Vector2 v) { return {v.x, v.y, 0.0f}; }
    constexpr Vector2 ToVector2() const { return {x, y}; }

    void Set(float newX, float newY, float newZ)
    {
        x = newX;
        y = newY;
        z = newZ;
    }
    // Indices 0, 1 and 2 map to x, y and z; anything else raises and does not return.
    float get_Item(int32_t index) const
    {
        switch (index)
        {
        case 0:
            return x;
        case 1:
            return y;
        case 2:
            return z;
        default:
            RaiseBadIndex();
        }
    }
    void set_Item(int32_t index, float value)
    {
        switch (index)
        {
        case 0:
            x = value;
            break;
        case 1:
            y = value;
            break;
        case 2:
            z = value;
            break;
        default:
            RaiseBadIndex();
        }
    }

    friend Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend Vector3 operator-(Vector3 a) { return {-a.x, -a.y, -a.z}; }
    friend Vector3 operator*(Vector3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend Vector3 operator*(float s, Vector3 a) { return {a.x * s, a.y * s, a.z * s}; }
    friend Vector3 operator/(Vector3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }
    // Tolerant equality is not transitive: a can equal b and b equal c while a and c are too far
    // apart. Use Equals where exact matching is needed, as with keys.
    friend bool operator==(Vector3 a, Vector3 b) { return SqrMagnitude(a - b) < kEqualityThreshold; }
    friend bool operator!=(Vector3 a, Vector3 b) { return SqrMagnitude(a - b) >= kEqualityThreshold; }

    // The parentheses fix the order of the additions. Float addition is not associative, so
    // regrouping could change the last bits of the result.
    static float Dot(Vector3 a, Vector3 b) { return (a.x * b.x + a.y * b.y) + a.z * b.z; }
    static float SqrMagnitude(Vector3 v) { return (v.x * v.x + v.y * v.y) + v.z * v.z; }
    static float Magnitude(Vector3 v) { return Mathf::Sqrt(SqrMagnitude(v)); }
    float get_sqrMagnitude() const { return SqrMagnitude(*this); }
    float get_magnitude() const { return Magnitude(*this); }

    // Lengths at or below the threshold, and NaN lengths, give the zero vector instead of a
    // division, so callers can't assume the result has length 1.
    static Vector3 Normalize(Vector3 v)
    {
        const float m = Magnitude(v);
        return m > kNormalizeThreshold ? v / m : get_zero();
    }
    void Normalize() { *this = Normalize(*this); }
    Vector3 get_normalized() const { return Normalize(*this); }

    // The order of the arguments sets the sign: right (1, 0, 0) with up (0, 1, 0) gives forward
    // (0, 0, 1), and swapping them gives back.
    static Vector3 Cross(Vector3 a, Vector3 b)
    {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static Vector3 Lerp(Vector3 a, Vector3 b, float t)
    {
        t = Mathf::Clamp01(t);
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    static Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    void Scale(Vector3 other)
    {
        x *= other.x;
        y *= other.y;
        z *= other.z;
    }
    static float Distance(Vector3 a, Vector3 b) { return Magnitude(a - b); }
    static float Angle(Vector3 from, Vector3 to)
    {
        // The clamp keeps rounding from taking the dot product outside the arc cosine's domain.
        // The angle has no sign and lies between 0 and 180 degrees; if either vector is zero it is
        // 90.
        const float dot = Mathf::Clamp(Dot(Normalize(from), Normalize(to)), -1.0f, 1.0f);
        return Mathf::Acos(dot) * 57.29578f;
    }
    // From the origin towards (10, 0, 0), a step of 3 gives (3, 0, 0) and a step of 12 gives the
    // target. A negative step moves away from the target.
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta)
    {
        const Vector3 delta = target - current;
        const float m = Magnitude(delta);
        // Returning the target itself avoids rounding error on arrival. The zero test matters for
        // a negative step at the target, which would otherwise divide by zero.
        if (maxDistanceDelta >= m || m == 0.0f)
            return target;
        return current + delta / m * maxDistanceDelta;
    }
    static Vector3 ClampMagnitude(Vector3 v, float maxLength)
    {
        // Comparing squares avoids a square root for vectors already short enough. With a limit of
        // 2, (3, 4, 0) has 25 > 4 and becomes (1.2, 1.6, 0); an infinite limit leaves finite
        // vectors unchanged.
        if (v.z * v.z + (v.x * v.x + v.y * v.y) > maxLength * maxLength)
            return Normalize(v) * maxLength;
        return v;
    }
    static Vector3 Min(Vector3 a, Vector3 b)
    {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
    }
    static Vector3 Max(Vector3 a, Vector3 b)
    {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
    }

    // Critically damped approach that never passes the target; the change is clamped by magnitude.
    // The short form uses the frame's delta time and no speed limit.
    static Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3* velocity, float smoothTime);
    // The caller keeps the velocity and passes the same variable on each call, since every step
    // starts from the speed the last one left. Example along x: from 0 to 10 at rest, with
    // smoothTime 1, no speed limit and deltaTime 0.1, the output is about 0.17 and the velocity
    // about 3.28.
    static Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3* velocity, float smoothTime, float maxSpeed,
                              float deltaTime)
    {
        // The floor keeps omega finite, and keeps an infinite maxSpeed times smoothTime infinite
        // rather than NaN.
        smoothTime = Mathf::Max(0.0001f, smoothTime);
        const float omega = 2.0f / smoothTime;
        const float x = omega * deltaTime;
        const float e = 1.0f / (x + 1.0f + x * (x * 0.48f) + x * (x * (x * 0.235f)));
        const Vector3 initialTarget = target;
        const Vector3 change = ClampMagnitude(current - target, maxSpeed * smoothTime);
        const Vector3 temp = (*velocity + change * omega) * deltaTime;
        *velocity = (*velocity - temp * omega) * e;
        // current - change is the point being approached. It equals the target unless the clamp
        // shortened change: with maxSpeed 2 and smoothTime 1, going from 0 to 10 aims at 2 for
        // this step.
        Vector3 output = (current - change) + (change + temp) * e;
        // A positive dot product means the output lies beyond the target as seen from current.
        if (Dot(initialTarget - current, output - initialTarget) > 0.0f)
        {
            // Output is set first, so the difference on the next line is zero and the stored
            // velocity drops to zero, which stops the next step from carrying on past the target.
            output = initialTarget;
            *velocity = (output - initialTarget) / deltaTime;
        }
        return output;
    }

    // Spherical interpolation, computed by the engine.
    static Vector3 Slerp(Vector3 from, Vector3 to, float t);

    bool Equals(scriptrt::ManagedObject* other) const
    {
        const Vector3* v = ValueEquality::UnboxExact<Vector3>(other);
        return v != nullptr && ValueEquality::FloatEquals(x, v->x) && ValueEquality::FloatEquals(y, v->y) &&
               ValueEquality::FloatEquals(z, v->z);
    }
    // Each component is shifted differently, so its position affects the hash. As it uses exact
    // values, vectors that are only == may hash differently.
    int32_t GetHashCode() const
    {
        return ValueEquality::FloatHash(x) ^ ValueEquality::ShiftLeft(ValueEquality::FloatHash(y), 2) ^
               (ValueEquality::FloatHash(z) >> 2);
    }

private:
    [[noreturn]] static void RaiseBadIndex()
    {
        scriptrt::RaiseCoreException("IndexOutOfRangeException", "Invalid Vector3 index!");
    }
};
// Slerp hands the engine raw addresses of these structs, so size and offsets must not drift when a
// field is added or moved.
static_assert(sizeof(Vector3) == 12);
static_assert(offsetof(Vector3, x) == 0 && offsetof(Vector3, y) == 4 && offsetof(Vector3, z) == 8);
} // namespace VantoEngine
