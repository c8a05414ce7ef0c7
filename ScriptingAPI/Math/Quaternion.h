#pragma once

// VantoEngine.Quaternion: four 32-bit floats (x, y, z, w), the value type of rotations. Like every
// value type the runtime makes, a new one is all zero bits; `get_identity` is the rotation that does
// nothing. Products, dot, angle and comparison are inline single precision in a fixed order; building,
// interpolating, inverting and the radian Euler conversions are the engine's. There is no `==`.

#include <cstddef>
#include <cstdint>

#include "ScriptingAPI/Math/FloatRules.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Math/ValueEquality.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "Shims/ScriptRuntime/Metadata.h"

namespace VantoEngine
{
struct Quaternion
{
    SCRIPTRT_MANAGED_CLASS(Quaternion)
    // Its text through the API's composite formatting (ValueTypeText.cpp).
    scriptrt::String* ToString() const;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    static constexpr float kDegreesToRadians = 0.017453292f;
    static constexpr float kRadiansToDegrees = 57.29578f;
    // Dot products above this are the same rotation.
    static constexpr float kSameRotationDot = 0.999999f;

    static constexpr Quaternion get_identity() { return Quaternion{0.0f, 0.0f, 0.0f, 1.0f}; }

    friend Quaternion operator*(Quaternion l, Quaternion r)
    {
        return {((l.w * r.x + l.x * r.w) + l.y * r.z) - l.z * r.y, ((l.w * r.y + l.y * r.w) + l.z * r.x) - l.x * r.z,
                ((l.w * r.z + l.z * r.w) + l.x * r.y) - l.y * r.x, ((l.w * r.w - l.x * r.x) - l.y * r.y) - l.z * r.z};
    }
    // Rotates p; a non-unit quaternion also scales it.
    friend Vector3 operator*(Quaternion q, Vector3 p)
    {
        const float x2 = q.x + q.x;
        const float y2 = q.y + q.y;
        const float z2 = q.z + q.z;
        const float xx = q.x * x2;
        const float yy = q.y * y2;
        const float zz = q.z * z2;
        const float xy = q.x * y2;
        const float xz = q.x * z2;
        const float yz = q.y * z2;
        const float wx = q.w * x2;
        const float wy = q.w * y2;
        const float wz = q.w * z2;
        return {((1.0f - (yy + zz)) * p.x + (xy - wz) * p.y) + (xz + wy) * p.z,
                ((xy + wz) * p.x + (1.0f - (xx + zz)) * p.y) + (yz - wx) * p.z,
                ((xz - wy) * p.x + (yz + wx) * p.y) + (1.0f - (xx + yy)) * p.z};
    }
    // A rotation and its negation compare different; a NaN dot product does not.
    friend bool operator!=(Quaternion a, Quaternion b) { return Dot(a, b) <= kSameRotationDot; }

    static float Dot(Quaternion a, Quaternion b) { return ((a.x * b.x + a.y * b.y) + a.z * b.z) + a.w * b.w; }
    // Degrees between two rotations; q and -q are 0 apart.
    static float Angle(Quaternion a, Quaternion b)
    {
        return Mathf::Acos(Mathf::Min(Mathf::Abs(Dot(a, b)), 1.0f)) * 2.0f * kRadiansToDegrees;
    }
    // Angles just below 0 and 360 stay as they are; others move by one turn at most.
    static Vector3 WrapEulerAngles(Vector3 angles)
    {
        return {WrapEulerAngle(angles.x), WrapEulerAngle(angles.y), WrapEulerAngle(angles.z)};
    }

    static Quaternion AngleAxis(float angle, Vector3 axis); // angle in degrees
    static Quaternion LookRotation(Vector3 forward);
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    static Quaternion Lerp(Quaternion a, Quaternion b, float t);
    static Quaternion Inverse(Quaternion rotation);
    static Vector3 Internal_ToEulerRad(Quaternion rotation);
    static Quaternion Internal_FromEulerRad(Vector3 euler);
    Vector3 get_eulerAngles() const { return WrapEulerAngles(Internal_ToEulerRad(*this) * kRadiansToDegrees); }
    void set_eulerAngles(Vector3 value) { *this = Internal_FromEulerRad(value * kDegreesToRadians); }
    static Quaternion Euler(float x, float y, float z)
    {
        return Internal_FromEulerRad(Vector3{x, y, z} * kDegreesToRadians);
    }
    static Quaternion Euler(Vector3 euler) { return Internal_FromEulerRad(euler * kDegreesToRadians); }

    bool Equals(scriptrt::ManagedObject* other) const
    {
        const Quaternion* q = ValueEquality::UnboxExact<Quaternion>(other);
        return q != nullptr && ValueEquality::FloatEquals(x, q->x) && ValueEquality::FloatEquals(y, q->y) &&
               ValueEquality::FloatEquals(z, q->z) && ValueEquality::FloatEquals(w, q->w);
    }
    int32_t GetHashCode() const
    {
        return ValueEquality::FloatHash(x) ^ ValueEquality::ShiftLeft(ValueEquality::FloatHash(y), 2) ^
               (ValueEquality::FloatHash(z) >> 2) ^ (ValueEquality::FloatHash(w) >> 1);
    }

private:
    static float WrapEulerAngle(float v)
    {
        if (v < -0.005729578f)
            return v + 360.0f;
        if (v > 359.99427f)
            return v - 360.0f;
        return v;
    }
};
static_assert(sizeof(Quaternion) == 16);
static_assert(offsetof(Quaternion, x) == 0 && offsetof(Quaternion, y) == 4 && offsetof(Quaternion, z) == 8 &&
              offsetof(Quaternion, w) == 12);
} // namespace VantoEngine
