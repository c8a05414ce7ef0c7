/*
 * Provides the two-component value that the wider vectors build on: Vector3 takes both thresholds
 * from here and Vector4 the equality one. Operators and static functions take copies and return
 * new values, while Set, set_Item, Normalize and the member Scale change the object in place.
 * Lengths, distances, normalising and the tolerant comparison all rest on get_sqrMagnitude.
 * Comparing and hashing as a boxed object goes through ValueEquality instead and uses no
 * tolerance.
 */
#pragma once

// VantoEngine.Vector2: two 32-bit floats. All arithmetic is inline single precision in a fixed order;
// `==` is tolerant (squared distance below 1e-10), `Equals` exact.

#include <cstddef>
#include <cstdint>

#include "ScriptingAPI/Math/FloatRules.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Math/ValueEquality.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/Metadata.h"

namespace VantoEngine
{
struct Vector2
{
    SCRIPTRT_MANAGED_CLASS(Vector2)
    // Its text through the API's composite formatting (ValueTypeText.cpp).
    scriptrt::String* ToString() const;
    // Declaration order matters twice: the brace initialisers fill x and then y, and the
    // assertions after the struct fix the offsets.
    float x = 0.0f;
    float y = 0.0f;

    // Squared distances below this are equal.
    static constexpr float kEqualityThreshold = 9.99999944e-11f;
    // Magnitudes at or below this normalise to zero.
    static constexpr float kNormalizeThreshold = 9.99999975e-06f;

    static constexpr Vector2 get_zero() { return {0.0f, 0.0f}; }
    static constexpr Vector2 get_one() { return {1.0f, 1.0f}; }
    static constexpr Vector2 get_up() { return {0.0f, 1.0f}; }
    static constexpr Vector2 get_right() { return {1.0f, 0.0f}; }

    void Set(float newX, float newY)
    {
        x = newX;
        y = newY;
    }
    // Index 0 is x and 1 is y; any other index, negatives included, raises. RaiseBadIndex never
    // returns, so no value is needed after the switch.
    float get_Item(int32_t index) const
    {
        switch (index)
        {
        case 0:
            return x;
        case 1:
            return y;
        default:
            RaiseBadIndex();
        }
    }
    // A bad index raises before anything is stored, so the vector stays unchanged.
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
        default:
            RaiseBadIndex();
        }
    }

    friend Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
    friend Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
    friend Vector2 operator-(Vector2 a) { return {-a.x, -a.y}; }
    friend Vector2 operator*(Vector2 a, float s) { return {a.x * s, a.y * s}; }
    friend Vector2 operator*(float s, Vector2 a) { return {a.x * s, a.y * s}; }
    friend Vector2 operator/(Vector2 a, float s) { return {a.x / s, a.y / s}; }
    // The threshold applies to the squared distance. A gap of 0.000005 in x gives 2.5e-11 and
    // counts as equal; a gap of 0.00002 gives 4e-10 and does not.
    friend bool operator==(Vector2 a, Vector2 b) { return (a - b).get_sqrMagnitude() < kEqualityThreshold; }
    // Uses its own comparison rather than negating ==, so with a NaN component both operators
    // answer false.
    friend bool operator!=(Vector2 a, Vector2 b) { return (a - b).get_sqrMagnitude() >= kEqualityThreshold; }

    static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    float get_sqrMagnitude() const { return x * x + y * y; }
    float SqrMagnitude() const { return get_sqrMagnitude(); }
    float get_magnitude() const { return Mathf::Sqrt(get_sqrMagnitude()); }

    // (3, 4) has length 5 and becomes (0.6, 0.8). A vector too short to divide by reliably becomes
    // zero, and so does one whose length is NaN, because the comparison then fails.
    void Normalize()
    {
        const float m = get_magnitude();
        if (m > kNormalizeThreshold)
            *this = *this / m;
        else
            *this = get_zero();
    }
    Vector2 get_normalized() const
    {
        Vector2 copy = *this;
        copy.Normalize();
        return copy;
    }

    // t is limited to 0..1, so the result never extrapolates: from (0, 10) to (10, 20), 0.25 gives
    // (2.5, 12.5), and 2 acts as 1.
    static Vector2 Lerp(Vector2 a, Vector2 b, float t)
    {
        t = Mathf::Clamp01(t);
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    static Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    void Scale(Vector2 other)
    {
        x *= other.x;
        y *= other.y;
    }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).get_magnitude(); }
    static float Angle(Vector2 from, Vector2 to)
    {
        // Rounding can push the dot product of two unit vectors slightly past 1, where the arc
        // cosine is undefined, hence the clamp. A zero-length input normalises to zero, giving dot
        // 0 and an angle of 90 degrees.
        const float dot = Mathf::Clamp(Dot(from.get_normalized(), to.get_normalized()), -1.0f, 1.0f);
        return Mathf::Acos(dot) * 57.29578f;
    }

    bool Equals(scriptrt::ManagedObject* other) const
    {
        const Vector2* v = ValueEquality::UnboxExact<Vector2>(other);
        return v != nullptr && ValueEquality::FloatEquals(x, v->x) && ValueEquality::FloatEquals(y, v->y);
    }
    // Built from the exact components, so it pairs with Equals and not with ==: two vectors that
    // are == may hash differently. The shift makes the order of x and y count.
    int32_t GetHashCode() const
    {
        return ValueEquality::FloatHash(x) ^ ValueEquality::ShiftLeft(ValueEquality::FloatHash(y), 2);
    }

private:
    [[noreturn]] static void RaiseBadIndex()
    {
        scriptrt::RaiseCoreException("IndexOutOfRangeException", "Invalid Vector2 index!");
    }
};
static_assert(sizeof(Vector2) == 8);
static_assert(offsetof(Vector2, x) == 0 && offsetof(Vector2, y) == 4);
} // namespace VantoEngine
