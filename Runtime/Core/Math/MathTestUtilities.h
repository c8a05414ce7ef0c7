/*
 * Supplies math tests with repeatable random vectors, rotations and matrices, and with comparisons
 * that print the differing values when they fail. Every draw goes through Range and advances the
 * one engine, so a value depends on the seed and on the calls before it.
 */
#pragma once

#include <random>

#include <gtest/gtest.h>

#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Quaternionf.h"
#include "Runtime/Core/Math/Vector3f.h"

// Seeded random values and matrix assertions shared by the math tests.
class MathRandom
{
public:
    explicit MathRandom(unsigned seed = 12345) : m_Engine(seed) {}

    float Range(float low, float high) { return std::uniform_real_distribution<float>(low, high)(m_Engine); }
    // The evaluation order of the three arguments is unspecified, so compilers may assign the
    // draws to x, y and z differently.
    Vector3f InRange(float low, float high) { return Vector3f(Range(low, high), Range(low, high), Range(low, high)); }
    Vector3f UnitVector()
    {
        for (;;)
        {
            const Vector3f v = InRange(-1.0f, 1.0f);
            const float length = Magnitude(v);
            // Points outside the unit sphere are drawn again, since keeping the cube's corners
            // would favour diagonal directions. Very short vectors are dropped to keep the
            // division well behaved.
            if (length > 0.1f && length <= 1.0f)
                return v / length;
        }
    }
    Quaternionf Rotation()
    {
        const Vector3f axis = UnitVector();
        // A quaternion holds the sine and cosine of half the angle. The angle stays just short of
        // a half-turn, so w is positive.
        const float half = Range(-3.1f, 3.1f) * 0.5f;
        return Quaternionf(axis.x * std::sin(half), axis.y * std::sin(half), axis.z * std::sin(half), std::cos(half));
    }
    // Diagonally dominant, so comfortably invertible.
    Matrix4x4f WellConditioned()
    {
        Matrix4x4f m;
        for (int i = 0; i < 16; ++i)
            m.m_Data[i] = Range(-1.0f, 1.0f);
        // Each diagonal entry ends with a magnitude of at least 4, while the other three in its
        // row add up to at most 3, which rules out a singular matrix.
        for (int i = 0; i < 4; ++i)
            m.Get(i, i) += (i % 2 ? -5.0f : 5.0f);
        return m;
    }

private:
    std::mt19937 m_Engine;
};

inline Matrix4x4f ReferenceMultiply(const Matrix4x4f& a, const Matrix4x4f& b)
{
    Matrix4x4f r;
    for (int row = 0; row < 4; ++row)
    {
        for (int column = 0; column < 4; ++column)
        {
            // Summed in double so that rounding to float happens once per element.
            double sum = 0.0;
            for (int k = 0; k < 4; ++k)
                sum += double(a.Get(row, k)) * double(b.Get(k, column));
            r.Get(row, column) = float(sum);
        }
    }
    return r;
}

inline ::testing::AssertionResult MatricesNear(const Matrix4x4f& expected, const Matrix4x4f& actual, float tolerance)
{
    for (int i = 0; i < 16; ++i)
    {
        // Written as a negated <= so that a NaN difference, for which the comparison is false,
        // counts as a failure.
        if (!(std::fabs(expected.m_Data[i] - actual.m_Data[i]) <= tolerance))
        {
            return ::testing::AssertionFailure()
                   << "element " << i << " (row " << i % 4 << ", column " << i / 4 << "): expected "
                   << expected.m_Data[i] << ", got " << actual.m_Data[i];
        }
    }
    return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult VectorsNear(const Vector3f& expected, const Vector3f& actual, float tolerance)
{
    if (CompareApproximately(expected, actual, tolerance))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "expected (" << expected.x << ", " << expected.y << ", " << expected.z
                                         << "), got (" << actual.x << ", " << actual.y << ", " << actual.z << ")";
}

inline ::testing::AssertionResult SameRotation(const Quaternionf& expected, const Quaternionf& actual, float tolerance)
{
    if (CompareRotationApproximately(expected, actual, tolerance))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "expected (" << expected.x << ", " << expected.y << ", " << expected.z
                                         << ", " << expected.w << "), got (" << actual.x << ", " << actual.y << ", "
                                         << actual.z << ", " << actual.w << ")";
}
