#pragma once

#include "Runtime/Core/Math/Vector3f.h"

struct ColorRGBAf;

// Second-order spherical harmonics: 9 coefficients for each of red, green and blue,
// channel-major (coefficient i of channel c at c * 9 + i).
struct SphericalHarmonicsL2
{
    static constexpr int kCoefficientCount = 9;
    static constexpr int kFloatCount = 3 * kCoefficientCount;

    float m_Coefficients[kFloatCount] = {};

    float& GetCoefficient(int channel, int index) { return m_Coefficients[channel * kCoefficientCount + index]; }
    float GetCoefficient(int channel, int index) const { return m_Coefficients[channel * kCoefficientCount + index]; }

    void SetZero();
    SphericalHarmonicsL2& operator+=(const SphericalHarmonicsL2& other);
    void AddWeighted(const SphericalHarmonicsL2& other, float weight);
    // Adds red, green and blue to coefficient 0 of their channels, unscaled.
    void AddAmbient(const ColorRGBAf& color);
    // A light from a unit direction; the colour's alpha is not used.
    void AddDirectionalLight(const Vector3f& direction, const ColorRGBAf& color);

    static const char* GetTypeString() { return "SphericalHarmonicsL2"; }
    // Stored as "sh[ 0]" .. "sh[26]" (a blank before single digits).
    template <typename TransferFunction> void Transfer(TransferFunction& transfer);
};
