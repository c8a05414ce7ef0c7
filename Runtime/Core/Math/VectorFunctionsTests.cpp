/*
 * Checks the vector helpers on hand-worked cases, degenerate inputs and random pairs. Tolerances
 * allow for float rounding, and exact comparison is kept for results that should come out without
 * any. Each test is independent and shares only ExpectVectorNear, which compares component by
 * component.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "Runtime/Core/Math/VectorFunctions.h"

namespace
{
void ExpectVectorNear(const Vector3f& actual, const Vector3f& expected, float tolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(VectorFunctions, OrthoNormalizeDegenerateInputs)
{
    Vector3f normal(0.0f, 0.0f, 0.0f);
    Vector3f tangent(0.0f, 3.0f, 0.0f);
    OrthoNormalize(normal, tangent);
    EXPECT_EQ(normal, Vector3f(1.0f, 0.0f, 0.0f));
    ExpectVectorNear(tangent, Vector3f(0.0f, 1.0f, 0.0f), 1e-6f);

    // Here the tangent lies along the normal, so nothing is left after projection and
    // OrthoNormalVector((0, 0, 1)) supplies (0, -1, 0).
    normal = Vector3f(0.0f, 0.0f, 2.0f);
    tangent = Vector3f(0.0f, 0.0f, 5.0f);
    OrthoNormalize(normal, tangent);
    EXPECT_EQ(normal, Vector3f(0.0f, 0.0f, 1.0f));
    ExpectVectorNear(tangent, Vector3f(0.0f, -1.0f, 0.0f), 1e-6f);
}

TEST(VectorFunctions, OrthoNormalizeGivesAnOrthonormalPair)
{
    // The fixed seed makes a failing pair repeatable.
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> value(-10.0f, 10.0f);
    for (int i = 0; i < 200; ++i)
    {
        Vector3f normal(value(rng), value(rng), value(rng));
        Vector3f tangent(value(rng), value(rng), value(rng));
        OrthoNormalize(normal, tangent);
        EXPECT_NEAR(Magnitude(normal), 1.0f, 1e-5f);
        EXPECT_NEAR(Magnitude(tangent), 1.0f, 1e-5f);
        EXPECT_NEAR(Dot(normal, tangent), 0.0f, 1e-4f);
    }
}

TEST(VectorFunctions, OrthoNormalVectorIsPerpendicularUnit)
{
    // The first and fourth inputs have z above 0.7071 and take the y-z branch; the others take the
    // x-y branch.
    const Vector3f inputs[] = {
        {0.0f, 0.0f, 1.0f}, {1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.6f, 0.0f, 0.8f}, {0.6f, 0.8f, 0.0f}};
    for (const Vector3f& n : inputs)
    {
        const Vector3f v = OrthoNormalVector(n);
        EXPECT_NEAR(Magnitude(v), 1.0f, 1e-6f);
        EXPECT_NEAR(Dot(v, n), 0.0f, 1e-6f);
    }
}

TEST(VectorFunctions, NormalizeRobust)
{
    struct Case
    {
        Vector3f input;
        Vector3f expected;
        float inverseLength;
    };
    const Case cases[] = {
        {{0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, 0.0f},
        {{3.0f, 4.0f, 0.0f}, {0.6f, 0.8f, 0.0f}, 0.2f},
        {{1e-6f, 2.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, 0.5f},
        {{0.0f, 0.0f, -7.0f}, {0.0f, 0.0f, -1.0f}, 1.0f / 7.0f},
        {{-4.0f, 0.0f, 3.0f}, {-0.8f, 0.0f, 0.6f}, 0.2f},
        {{3e37f, -3e38f, 0.0f}, {0.0995037f, -0.995037f, 0.0f}, 3.31679e-39f}, // squares would overflow
        {{1e-6f, -1e-6f, 1e-6f}, {0.0f, 1.0f, 0.0f}, 0.0f},
    };
    for (const Case& c : cases)
    {
        // Starting at -1 shows that the function writes the output even for zero vectors.
        float inverseLength = -1.0f;
        const Vector3f result = NormalizeRobust(c.input, inverseLength);
        ExpectVectorNear(result, c.expected, 1e-6f);
        // The tolerance scales with the expected value, since a fixed 1e-6 would accept almost
        // anything for 3.3e-39. The small added term allows one step among the tiniest floats.
        EXPECT_NEAR(inverseLength, c.inverseLength, c.inverseLength * 1e-5f + 1e-45f);
    }
}

TEST(VectorFunctions, Vector3Slerp)
{
    // The directions are 90 degrees apart, so halfway is a 45 degree turn at length 1.5, with x
    // and y both about 1.06.
    const Vector3f halfway = Vector3Slerp(Vector3f(1.0f, 0.0f, 0.0f), Vector3f(0.0f, 2.0f, 0.0f), 0.5f);
    EXPECT_NEAR(Magnitude(halfway), 1.5f, 1e-5f);
    EXPECT_NEAR(halfway.x, halfway.y, 1e-5f);
    EXPECT_NEAR(halfway.z, 0.0f, 1e-6f);

    // Opposite directions turn about a perpendicular axis; the length stays interpolated.
    const Vector3f turned = Vector3Slerp(Vector3f(2.0f, 0.0f, 0.0f), Vector3f(-2.0f, 0.0f, 0.0f), 0.5f);
    // Length and x come out the same whichever perpendicular axis is used, so the test doesn't
    // depend on that choice.
    EXPECT_NEAR(Magnitude(turned), 2.0f, 1e-5f);
    EXPECT_NEAR(turned.x, 0.0f, 1e-5f);

    // Short vectors and parallel ones interpolate linearly.
    ExpectVectorNear(Vector3Slerp(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 4.0f, 0.0f), 0.25f),
                     Vector3f(0.0f, 1.0f, 0.0f), 1e-6f);
    ExpectVectorNear(Vector3Slerp(Vector3f(1.0f, 0.0f, 0.0f), Vector3f(3.0f, 0.0f, 0.0f), 0.5f),
                     Vector3f(2.0f, 0.0f, 0.0f), 1e-6f);
    // A full turn at t = 1 must land on the target, which would expose a rotation in the wrong
    // direction.
    ExpectVectorNear(Vector3Slerp(Vector3f(1.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 1.0f), 1.0f),
                     Vector3f(0.0f, 0.0f, 1.0f), 1e-5f);
}

TEST(VectorFunctions, TriangleArea)
{
    EXPECT_FLOAT_EQ(TriangleArea(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(2.0f, 0.0f, 0.0f), Vector3f(0.0f, 3.0f, 0.0f)),
                    3.0f);
    // Collinear points give a cross product of exactly zero with these small whole numbers.
    EXPECT_EQ(TriangleArea(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(1.0f, 1.0f, 1.0f), Vector3f(2.0f, 2.0f, 2.0f)), 0.0f);
}
} // namespace
