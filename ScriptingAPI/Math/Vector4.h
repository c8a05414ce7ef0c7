/*
 * Provides the four-component value with a smaller set of operations than Vector2 and Vector3:
 * indexing, scaling, subtraction, dot product and squared length. Everything here returns a new
 * value except set_Item, which writes one component in place. Tolerant comparison runs from
 * subtraction through SqrMagnitude to Dot, so a change to Dot also changes what == accepts. Boxed
 * comparison and hashing bypass that path and work on the exact components.
 */
#pragma once

// VantoEngine.Vector4: four 32-bit floats. All arithmetic is inline single precision in a fixed order;
// `==` is tolerant (squared distance below 1e-10), `Equals` exact.

#include <cstddef>
#include <cstdint>

#include "ScriptingAPI/Math/FloatRules.h"
#include "ScriptingAPI/Math/ValueEquality.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/Metadata.h"

namespace VantoEngine
{
struct Vector4
{
    SCRIPTRT_MANAGED_CLASS(Vector4)
    // Its text through the API's composite formatting (ValueTypeText.cpp).
    scriptrt::String* ToString() const;
    // Brace initialisers throughout rely on the order x, y, z, w, and a default-constructed vector
    // is all zeros, w included.
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    static constexpr float kEqualityThreshold = Vector2::kEqualityThreshold;

    static constexpr Vector4 get_zero() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    static constexpr Vector4 get_one() { return {1.0f, 1.0f, 1.0f, 1.0f}; }

    // Conversions: from a Vector2 (z and w 0) or a Vector3 (w 0), and to a Vector3 (drops w).
    static constexpr Vector4 FromVector2(Vector2 v) { return {v.x, v.y, 0.0f, 0.0f}; }
    // w becomes 0, not 1, so code that needs a homogeneous point must set w itself.
    static constexpr Vector4 FromVector3(Vector3 v) { return {v.x, v.y, v.z, 0.0f}; }
    constexpr Vector3 ToVector3() const { return {x, y, z}; }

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
        case 3:
            return w;
        default:
            RaiseBadIndex();
        }
    }
    // Indices 0 to 3 map to x, y, z and w. Any other index raises before a store, leaving the
    // vector as it was.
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
        case 3:
            w = value;
            break;
        default:
            RaiseBadIndex();
        }
    }

    friend Vector4 operator-(Vector4 a, Vector4 b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
    friend Vector4 operator*(Vector4 a, float s) { return {a.x * s, a.y * s, a.z * s, a.w * s}; }
    friend Vector4 operator*(float s, Vector4 a) { return {a.x * s, a.y * s, a.z * s, a.w * s}; }
    friend Vector4 operator/(Vector4 a, float s) { return {a.x / s, a.y / s, a.z / s, a.w / s}; }
    // All four components count towards the distance, so two vectors that differ only in w by
    // 0.00002 (squared, 4e-10) are not equal.
    friend bool operator==(Vector4 a, Vector4 b) { return SqrMagnitude(a - b) < kEqualityThreshold; }
    friend bool operator!=(Vector4 a, Vector4 b) { return SqrMagnitude(a - b) >= kEqualityThreshold; }

    // The sum is grouped strictly from left to right; another grouping could round differently.
    static float Dot(Vector4 a, Vector4 b) { return ((a.x * b.x + a.y * b.y) + a.z * b.z) + a.w * b.w; }
    // For (1, 2, 3, 4) this is 1 + 4 + 9 + 16 = 30.
    static float SqrMagnitude(Vector4 v) { return Dot(v, v); }
    float get_sqrMagnitude() const { return SqrMagnitude(*this); }

    // A null from UnboxExact makes the answer false before any component is read.
    bool Equals(scriptrt::ManagedObject* other) const
    {
        const Vector4* v = ValueEquality::UnboxExact<Vector4>(other);
        return v != nullptr && ValueEquality::FloatEquals(x, v->x) && ValueEquality::FloatEquals(y, v->y) &&
               ValueEquality::FloatEquals(z, v->z) && ValueEquality::FloatEquals(w, v->w);
    }
    // The four components use different shifts (none, left 2, right 2, right 1), so exchanging two
    // of them normally changes the hash.
    int32_t GetHashCode() const
    {
        return ValueEquality::FloatHash(x) ^ ValueEquality::ShiftLeft(ValueEquality::FloatHash(y), 2) ^
               (ValueEquality::FloatHash(z) >> 2) ^ (ValueEquality::FloatHash(w) >> 1);
    }

private:
    [[noreturn]] static void RaiseBadIndex()
    {
        scriptrt::RaiseCoreException("IndexOutOfRangeException", "Invalid Vector4 index!");
    }
};
// Four floats without padding; a new field or a reordering fails to compile here.
static_assert(sizeof(Vector4) == 16);
static_assert(offsetof(Vector4, x) == 0 && offsetof(Vector4, y) == 4 && offsetof(Vector4, z) == 8 &&
              offsetof(Vector4, w) == 12);
} // namespace VantoEngine
