/*
 * Accumulates lighting into 27 coefficients, nine per colour channel. Every operation except
 * SetZero adds to what is there, so lights, ambient and weighted sets can be combined in any
 * order, apart from rounding.
 */
#include "Runtime/Core/Math/SphericalHarmonicsL2.h"

#include "Runtime/Core/Math/ColorRGBAf.h"

void SphericalHarmonicsL2::SetZero()
{
    for (float& coefficient : m_Coefficients)
        coefficient = 0.0f;
}

SphericalHarmonicsL2& SphericalHarmonicsL2::operator+=(const SphericalHarmonicsL2& other)
{
    for (int i = 0; i < kFloatCount; ++i)
        m_Coefficients[i] += other.m_Coefficients[i];
    return *this;
}

// Works element by element, so passing the object itself is fine: weight 0.5 scales it by 1.5.
void SphericalHarmonicsL2::AddWeighted(const SphericalHarmonicsL2& other, float weight)
{
    for (int i = 0; i < kFloatCount; ++i)
        m_Coefficients[i] += other.m_Coefficients[i] * weight;
}

void SphericalHarmonicsL2::AddAmbient(const ColorRGBAf& color)
{
    for (int channel = 0; channel < 3; ++channel)
        GetCoefficient(channel, 0) += color[channel];
}

void SphericalHarmonicsL2::AddDirectionalLight(const Vector3f& direction, const ColorRGBAf& color)
{
    // The direction is not normalised here; another length would scale the linear and quadratic
    // terms differently.
    const float x = direction.x;
    const float y = direction.y;
    const float z = direction.z;
    // The real SH basis at the direction, each term paired with its convolution factor.
    const float basis[kCoefficientCount] = {
        0.282094806f,
        0.488602519f * y,
        0.488602519f * z,
        0.488602519f * x,
        1.09254849f * x * y,
        1.09254849f * y * z,
        0.946174681f * (z * z - 0.333333343f),
        1.09254849f * x * z,
        0.546274245f * (x * x - y * y),
    };
    // Listed in the order of basis. For direction (0, 0, 1) only entries 0, 2 and 6 of the
    // products are non-zero.
    static constexpr float kFactors[kCoefficientCount] = {
        0.282094777f, 0.325734973f,  0.325734973f, 0.325734973f, 0.273137093f,
        0.273137093f, 0.0788478926f, 0.273137093f, 0.136568546f,
    };
    for (int channel = 0; channel < 3; ++channel)
    {
        const float scaled = color[channel] * 2.95679307f;
        for (int i = 0; i < kCoefficientCount; ++i)
            GetCoefficient(channel, i) += (basis[i] * kFactors[i]) * scaled;
    }
}
