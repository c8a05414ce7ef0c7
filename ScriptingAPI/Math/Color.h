/*
 * Models a colour as a plain value of four floats whose arithmetic works channel by channel, alpha
 * included, and may leave the range 0 to 1. Comparison takes two routes: the operators and the
 * hash convert through ToVector4, so they follow the rules of Vector4, while Equals first unboxes
 * a managed object and then compares the channels one at a time. Lerp is the one operation that
 * limits an input, and it limits the blend factor, not the channels.
 */
#pragma once

// VantoEngine.Color: four 32-bit float channels r, g, b, a, never clamped. `==` and the hash are the
// Vector4's of the same numbers (tolerant); `Equals` is exact per channel.

#include <cstddef>
#include <cstdint>

#include "ScriptingAPI/Math/FloatRules.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Math/ValueEquality.h"
#include "ScriptingAPI/Math/Vector4.h"
#include "Shims/ScriptRuntime/Metadata.h"

namespace VantoEngine
{
struct Color
{
    SCRIPTRT_MANAGED_CLASS(Color)
    // Its text through the API's composite formatting (ValueTypeText.cpp).
    scriptrt::String* ToString() const;
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    // Default construction gives transparent black, the same four zeros as get_clear; get_black
    // differs from it in alpha alone.
    constexpr Color() = default;
    constexpr Color(float red, float green, float blue, float alpha) : r(red), g(green), b(blue), a(alpha) {}
    // Opaque: alpha 1, not 0.
    constexpr Color(float red, float green, float blue) : Color(red, green, blue, 1.0f) {}

    static constexpr Color get_red() { return {1.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color get_green() { return {0.0f, 1.0f, 0.0f, 1.0f}; }
    static constexpr Color get_blue() { return {0.0f, 0.0f, 1.0f, 1.0f}; }
    static constexpr Color get_white() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color get_black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    // Not full red plus full green, unlike cyan and magenta, which are full pairs: green is about
    // 0.92 and blue slightly above zero, so {1, 1, 0} is a different colour.
    static constexpr Color get_yellow() { return {1.0f, 0.921568632f, 0.0156862754f, 1.0f}; }
    static constexpr Color get_cyan() { return {0.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color get_magenta() { return {1.0f, 0.0f, 1.0f, 1.0f}; }
    static constexpr Color get_gray() { return {0.5f, 0.5f, 0.5f, 1.0f}; }
    static constexpr Color get_grey() { return {0.5f, 0.5f, 0.5f, 1.0f}; }
    static constexpr Color get_clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }

    constexpr Vector4 ToVector4() const { return {r, g, b, a}; }

    // Sums are left as they are: opaque white plus opaque white gives 2 in every channel, alpha
    // too.
    friend Color operator+(Color c1, Color c2) { return {c1.r + c2.r, c1.g + c2.g, c1.b + c2.b, c1.a + c2.a}; }
    friend Color operator*(Color c1, Color c2) { return {c1.r * c2.r, c1.g * c2.g, c1.b * c2.b, c1.a * c2.a}; }
    // Alpha too.
    friend Color operator*(Color c, float s) { return {c.r * s, c.g * s, c.b * s, c.a * s}; }
    friend Color operator*(float s, Color c) { return {c.r * s, c.g * s, c.b * s, c.a * s}; }
    friend bool operator==(Color c1, Color c2) { return c1.ToVector4() == c2.ToVector4(); }
    friend bool operator!=(Color c1, Color c2) { return !(c1 == c2); }

    static Color Lerp(Color c1, Color c2, float t)
    {
        // Clamped first so that the blend can't run past either colour: t = 2 acts as 1 and t = -1
        // as 0.
        t = Mathf::Clamp01(t);
        // From 0.2 to 0.6 at t = 0.25 a channel becomes about 0.3. At t = 1 the result is c1 + (c2
        // - c1), which rounding can move off c2: from 1e8 to 1 it gives 0.
        return {c1.r + (c2.r - c1.r) * t, c1.g + (c2.g - c1.g) * t, c1.b + (c2.b - c1.b) * t, c1.a + (c2.a - c1.a) * t};
    }

    bool Equals(scriptrt::ManagedObject* other) const
    {
        const Color* c = ValueEquality::UnboxExact<Color>(other);
        // The null test has to come first, since the channel comparisons read through c.
        return c != nullptr && ValueEquality::FloatEquals(r, c->r) && ValueEquality::FloatEquals(g, c->g) &&
               ValueEquality::FloatEquals(b, c->b) && ValueEquality::FloatEquals(a, c->a);
    }
    int32_t GetHashCode() const { return ToVector4().GetHashCode(); }
};
static_assert(sizeof(Color) == 16);
static_assert(offsetof(Color, r) == 0 && offsetof(Color, g) == 4 && offsetof(Color, b) == 8 &&
              offsetof(Color, a) == 12);
} // namespace VantoEngine
