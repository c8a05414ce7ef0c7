/*
 * Holds a float colour and its component-wise arithmetic, with alpha treated like the other three
 * channels throughout. Nothing clamps, so sums, products and interpolations may leave [0, 1].
 */
#pragma once

// Floating-point RGBA colour, components nominally in [0, 1].
struct ColorRGBAf
{
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    static const char* GetTypeString() { return "ColorRGBA"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer);

    // A default colour has alpha 0, unlike one built from three components, whose alpha is 1.
    constexpr ColorRGBAf() = default;
    constexpr ColorRGBAf(float inR, float inG, float inB, float inA = 1.0f) : r(inR), g(inG), b(inB), a(inA) {}

    float* GetPtr() { return &r; }
    const float* GetPtr() const { return &r; }
    float& operator[](int i) { return (&r)[i]; }
    const float& operator[](int i) const { return (&r)[i]; }

    ColorRGBAf& operator+=(const ColorRGBAf& c)
    {
        r += c.r;
        g += c.g;
        b += c.b;
        a += c.a;
        return *this;
    }
    // Alpha is scaled too; a caller that wants to dim only the colour has to restore it.
    ColorRGBAf& operator*=(float s)
    {
        r *= s;
        g *= s;
        b *= s;
        a *= s;
        return *this;
    }

    // Exact comparison, so a colour with a NaN component is not equal even to itself.
    // CompareApproximately is the one with a tolerance.
    constexpr bool operator==(const ColorRGBAf& c) const { return r == c.r && g == c.g && b == c.b && a == c.a; }
    constexpr bool operator!=(const ColorRGBAf& c) const { return !(*this == c); }
};

inline constexpr ColorRGBAf operator+(const ColorRGBAf& x, const ColorRGBAf& y)
{
    return ColorRGBAf(x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a);
}
inline constexpr ColorRGBAf operator-(const ColorRGBAf& x, const ColorRGBAf& y)
{
    return ColorRGBAf(x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a);
}
// Component-wise product.
inline constexpr ColorRGBAf operator*(const ColorRGBAf& x, const ColorRGBAf& y)
{
    return ColorRGBAf(x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a);
}
inline constexpr ColorRGBAf operator*(const ColorRGBAf& c, float s)
{
    return ColorRGBAf(c.r * s, c.g * s, c.b * s, c.a * s);
}
inline constexpr ColorRGBAf operator*(float s, const ColorRGBAf& c)
{
    return c * s;
}
inline constexpr ColorRGBAf operator/(const ColorRGBAf& c, float s)
{
    return ColorRGBAf(c.r / s, c.g / s, c.b / s, c.a / s);
}
// t is not limited: from 0 to 1, t = 1.5 gives 1.5.
inline constexpr ColorRGBAf Lerp(const ColorRGBAf& x, const ColorRGBAf& y, float t)
{
    return x + (y - x) * t;
}

// The tolerance bounds the distance over all four channels together, and both sides stay squared
// to spare a square root. Four differences of 0.6e-5 give a distance of 1.2e-5 and fail the
// default, though each alone would pass.
inline bool CompareApproximately(const ColorRGBAf& x, const ColorRGBAf& y, float tolerance = 1e-5f)
{
    const ColorRGBAf d = x - y;
    return d.r * d.r + d.g * d.g + d.b * d.b + d.a * d.a <= tolerance * tolerance;
}
