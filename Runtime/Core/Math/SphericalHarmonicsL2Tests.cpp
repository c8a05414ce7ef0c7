/*
 * Checks SphericalHarmonicsL2 through its public operations and its raw m_Coefficients array. Ramp
 * supplies sets whose entries all differ, so arithmetic landing on the wrong index shows up. The
 * ambient and directional cases begin with a default-constructed object and rely on it starting at
 * zero, because the light is added to what is already there.
 */
#include <gtest/gtest.h>

#include "Runtime/Core/Math/ColorRGBAf.h"
#include "Runtime/Core/Math/SphericalHarmonicsL2.h"

namespace
{
SphericalHarmonicsL2 Ramp(float start)
{
    SphericalHarmonicsL2 sh;
    for (int i = 0; i < SphericalHarmonicsL2::kFloatCount; ++i)
        sh.m_Coefficients[i] = start + float(i);
    return sh;
}

TEST(SphericalHarmonicsL2, ArithmeticIsElementWise)
{
    SphericalHarmonicsL2 sh = Ramp(1.0f);
    sh += Ramp(0.0f);
    sh.AddWeighted(Ramp(2.0f), 0.5f);
    // For i = 2 the steps give 3, then 3 + 2 = 5, then 5 + 4 * 0.5 = 7.
    for (int i = 0; i < SphericalHarmonicsL2::kFloatCount; ++i)
        EXPECT_FLOAT_EQ(sh.m_Coefficients[i], (1.0f + i) + i + (2.0f + i) * 0.5f);
    sh.SetZero();
    for (float coefficient : sh.m_Coefficients)
        EXPECT_EQ(coefficient, 0.0f);
}

TEST(SphericalHarmonicsL2, AmbientGoesToCoefficientZeroOfEachChannel)
{
    SphericalHarmonicsL2 sh;
    // Alpha is far larger than the colour channels, so it would stand out if it leaked into a
    // checked coefficient.
    sh.AddAmbient(ColorRGBAf(0.25f, 0.5f, 0.75f, 9.0f));
    EXPECT_EQ(sh.GetCoefficient(0, 0), 0.25f);
    EXPECT_EQ(sh.GetCoefficient(1, 0), 0.5f);
    EXPECT_EQ(sh.GetCoefficient(2, 0), 0.75f);
    EXPECT_EQ(sh.m_Coefficients[9], 0.5f); // channel-major layout
    EXPECT_EQ(sh.GetCoefficient(0, 1), 0.0f);
}

TEST(SphericalHarmonicsL2, DirectionalLightAlongZ)
{
    SphericalHarmonicsL2 sh;
    sh.AddDirectionalLight(Vector3f(0.0f, 0.0f, 1.0f), ColorRGBAf(1.0f, 0.5f, 0.0f, 1.0f));
    const float k = 2.95679307f;
    // With x = y = 0 only the constant, the z and the z * z - 1/3 terms survive, at indices 0, 2
    // and 6.
    const float expected[9] = {
        0.282094806f * 0.282094777f * k,
        0.0f,
        0.488602519f * 0.325734973f * k,
        0.0f,
        0.0f,
        0.0f,
        0.946174681f * (1.0f - 0.333333343f) * 0.0788478926f * k,
        0.0f,
        0.0f,
    };
    for (int i = 0; i < 9; ++i)
    {
        EXPECT_NEAR(sh.GetCoefficient(0, i), expected[i], 1e-6f) << i;
        EXPECT_NEAR(sh.GetCoefficient(1, i), expected[i] * 0.5f, 1e-6f) << i;
        EXPECT_EQ(sh.GetCoefficient(2, i), 0.0f) << i;
    }
}

TEST(SphericalHarmonicsL2, DirectionalLightUsesEveryBasisTerm)
{
    SphericalHarmonicsL2 sh;
    // Unit length: 0.2304 + 0.36 + 0.4096 = 1. No component is zero, so the mixed products are
    // exercised too.
    const float x = 0.48f;
    const float y = 0.6f;
    const float z = 0.64f;
    sh.AddDirectionalLight(Vector3f(x, y, z), ColorRGBAf(0.0f, 0.0f, 1.0f, 0.0f));
    const float k = 2.95679307f;
    EXPECT_NEAR(sh.GetCoefficient(2, 1), 0.488602519f * y * 0.325734973f * k, 1e-6f);
    EXPECT_NEAR(sh.GetCoefficient(2, 3), 0.488602519f * x * 0.325734973f * k, 1e-6f);
    EXPECT_NEAR(sh.GetCoefficient(2, 4), 1.09254849f * x * y * 0.273137093f * k, 1e-6f);
    EXPECT_NEAR(sh.GetCoefficient(2, 5), 1.09254849f * y * z * 0.273137093f * k, 1e-6f);
    EXPECT_NEAR(sh.GetCoefficient(2, 7), 1.09254849f * x * z * 0.273137093f * k, 1e-6f);
    EXPECT_NEAR(sh.GetCoefficient(2, 8), 0.546274245f * (x * x - y * y) * 0.136568546f * k, 1e-6f);
    EXPECT_EQ(sh.GetCoefficient(0, 0), 0.0f);
}
} // namespace
