/*
 * Gives tests two comparisons that accept either sign of a quaternion. Both flip the actual
 * quaternion when its dot product with the expected one is negative, then compare lane by lane
 * within the tolerance. The checks are EXPECT ones, so a mismatch is reported for each lane and
 * the test goes on.
 */
#pragma once

#include <gtest/gtest.h>

#include "Runtime/Animation/Kinetra/Math.h"

// Two transforms equal within `tolerance`, a rotation and its negation counting as the same.
inline void ExpectSameXform(const kinetra::xform& expected, const kinetra::xform& actual, float tolerance,
                            const char* what)
{
    SCOPED_TRACE(what);
    EXPECT_NEAR(expected.t.x, actual.t.x, tolerance);
    EXPECT_NEAR(expected.t.y, actual.t.y, tolerance);
    EXPECT_NEAR(expected.t.z, actual.t.z, tolerance);
    // Expected (0, 0, 0, 1) against actual (0, 0, 0, -1) has dot -1, so the sign is -1 and w
    // compares 1 with 1.
    const float sign = kinetra::math::Dot(expected.q, actual.q) < 0.0f ? -1.0f : 1.0f;
    EXPECT_NEAR(expected.q.x, sign * actual.q.x, tolerance);
    EXPECT_NEAR(expected.q.y, sign * actual.q.y, tolerance);
    EXPECT_NEAR(expected.q.z, sign * actual.q.z, tolerance);
    EXPECT_NEAR(expected.q.w, sign * actual.q.w, tolerance);
    EXPECT_NEAR(expected.s.x, actual.s.x, tolerance);
    EXPECT_NEAR(expected.s.y, actual.s.y, tolerance);
    EXPECT_NEAR(expected.s.z, actual.s.z, tolerance);
}

// Equal as rotations: q and -q are the same.
inline void ExpectSameRotation(const kinetra::float4& expected, const kinetra::float4& actual, float tolerance,
                               const char* what)
{
    const float sign = kinetra::math::Dot(expected, actual) < 0.0f ? -1.0f : 1.0f;
    EXPECT_NEAR(expected.x, sign * actual.x, tolerance) << what;
    EXPECT_NEAR(expected.y, sign * actual.y, tolerance) << what;
    EXPECT_NEAR(expected.z, sign * actual.z, tolerance) << what;
    EXPECT_NEAR(expected.w, sign * actual.w, tolerance) << what;
}
