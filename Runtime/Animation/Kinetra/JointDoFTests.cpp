/*
 * Checks the conversion between three joint values and a rotation, in both directions and for each
 * joint type. Expected rotations are composed from AxisAngle turns placed between the pre-rotation
 * and the conjugated post-rotation, so they do not depend on the conversion under test. PlainAxes
 * isolates limits and signs, while TurnedAxes adds tilted frames and a reversed y axis. The tests
 * cover rest, limits and wrapping, round trips, Euler joints with their poles, zero limits, and
 * finally the access through a skeleton and pose.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Runtime/Animation/Kinetra/JointDoF.h"
#include "Runtime/Animation/Kinetra/Math.h"
#include "Runtime/Animation/Kinetra/XformTestSupport.h"

namespace
{
using kinetra::float4;
using kinetra::SkeletonAxes;
using namespace kinetra::math;

constexpr float kPi = 3.14159265f;

// Uses the standard sine and cosine. An angle beyond half a turn gives a negative w, which is
// still a valid quaternion for that turn.
float4 AxisAngle(int axis, float angle)
{
    const float s = std::sin(0.5f * angle);
    return {axis == 0 ? s : 0.0f, axis == 1 ? s : 0.0f, axis == 2 ? s : 0.0f, std::cos(0.5f * angle)};
}

SkeletonAxes PlainAxes(int32_t type)
{
    SkeletonAxes axes;
    // Each axis and side has its own limit, so swapping axes or taking the wrong side changes the
    // result.
    axes.m_LimitMin = {-0.6f, -0.8f, -1.2f, 0.0f};
    axes.m_LimitMax = {0.9f, 0.7f, 1.5f, 0.0f};
    axes.m_Type = type;
    return axes;
}

// Pre- and post-rotations off every axis, and a flipped y.
SkeletonAxes TurnedAxes(int32_t type)
{
    SkeletonAxes axes = PlainAxes(type);
    axes.m_PreQ = QuatNormalize({0.2f, -0.3f, 0.1f, 0.9f});
    axes.m_PostQ = QuatNormalize({-0.1f, 0.4f, 0.25f, 0.8f});
    axes.m_Sgn = {1.0f, -1.0f, 1.0f, 1.0f};
    return axes;
}

TEST(JointDoF, RestValuesGiveThePreRotationAgainstThePostRotationAndReadBackAsZero)
{
    // Type 7 is no type of its own and behaves as type 0.
    for (int32_t type : {0, 1, 2, 3, 7})
    {
        SCOPED_TRACE(type);
        const SkeletonAxes axes = TurnedAxes(type);
        // All-zero values make the middle rotation identity for each type, leaving only the
        // pre-rotation times the conjugated post-rotation.
        const float4 rest = kinetra::JointRotationFromDoF(&axes, {});
        ExpectSameRotation(QuatMul(axes.m_PreQ, QuatConj(axes.m_PostQ)), rest, 1e-6f, "rotation");
        const float4 values = kinetra::JointDoFFromRotation(&axes, rest);
        EXPECT_NEAR(0.0f, values.x, 1e-5f);
        EXPECT_NEAR(0.0f, values.y, 1e-5f);
        EXPECT_NEAR(0.0f, values.z, 1e-5f);
        EXPECT_EQ(0.0f, values.w) << "a joint with axes";
    }
    // Normalising scales the vector and w alike, so the ratio 0.2 / 0.9 survives it.
    const float4 bare = kinetra::JointDoFFromRotation(nullptr, QuatNormalize({0.1f, 0.2f, 0.3f, 0.9f}));
    EXPECT_NEAR(0.2f / 0.9f, bare.y, 1e-6f) << "without axes the values are the rotation's vector over its w";
    EXPECT_EQ(1.0f, bare.w);
}

TEST(JointDoF, ValuesTurnByTheirLimitOnTheirSideAndAngleBeyondHalfATurnWraps)
{
    struct Case
    {
        int32_t type;
        int axis;
        float value;
        float sign;
        float angle;
    };
    // The limit is picked by the value's sign before the axis sign applies: -0.5 on y uses the
    // minimum, -0.5 * 0.8 = -0.4, and a negative axis sign turns that into 0.4. In the last row -2
    // * 1.2 = -2.4 lies past the limit but within half a turn, so it is neither clamped nor
    // wrapped.
    const Case cases[] = {
        {0, 0, 1.0f, 1.0f, 0.9f},
        {1, 1, 1.0f, 1.0f, 0.7f},
        {2, 2, 1.0f, 1.0f, 1.5f},
        {0, 1, -0.5f, 1.0f, -0.4f},
        {2, 0, -0.5f, 1.0f, -0.3f},
        {1, 2, 1.0f, -1.0f, -1.5f},
        {0, 1, -0.5f, -1.0f, 0.4f},
        // 2.5 times 1.5 is 3.75 radians, past half a turn: the other way round by 2 pi - 3.75.
        {0, 2, 2.5f, 1.0f, 3.75f - 2.0f * kPi},
        {1, 2, -2.0f, 1.0f, -2.4f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " axis " << c.axis << " value " << c.value);
        SkeletonAxes axes = PlainAxes(c.type);
        (c.axis == 0 ? axes.m_Sgn.x : c.axis == 1 ? axes.m_Sgn.y : axes.m_Sgn.z) = c.sign;
        float4 values;
        (c.axis == 0 ? values.x : c.axis == 1 ? values.y : values.z) = c.value;
        // With one non-zero value the products that couple the axes vanish, so each type must give
        // a plain turn about that axis.
        ExpectSameRotation(AxisAngle(c.axis, c.angle), kinetra::JointRotationFromDoF(&axes, values), 2e-6f, "turn");
    }
}

TEST(JointDoF, ValuesWithinTheLimitsComeBackAndBeyondThemReadBeyondOne)
{
    // Type 3 is missing because Euler joints take radians but read back fractions of the limits,
    // so their values do not return unchanged.
    for (int32_t type : {0, 1, 2})
    {
        SCOPED_TRACE(type);
        const SkeletonAxes axes = TurnedAxes(type);
        // A step of 0.25 is exact in binary, so the loops land precisely on -1, 0 and 1 and
        // include both limits.
        for (float x = -1.0f; x <= 1.0f; x += 0.25f)
            for (float y = -1.0f; y <= 1.0f; y += 0.25f)
                for (float z = -1.0f; z <= 1.0f; z += 0.25f)
                {
                    const float4 values{x, y, z, 0.0f};
                    const float4 back =
                        kinetra::JointDoFFromRotation(&axes, kinetra::JointRotationFromDoF(&axes, values));
                    ASSERT_NEAR(x, back.x, 2e-5f) << x << " " << y << " " << z;
                    ASSERT_NEAR(y, back.y, 2e-5f) << x << " " << y << " " << z;
                    ASSERT_NEAR(z, back.z, 2e-5f) << x << " " << y << " " << z;
                }
        // A turn past the limit, made outside the joint's values, reads past 1.
        const float4 past =
            QuatMul(QuatMul(axes.m_PreQ, AxisAngle(2, 1.2f * axes.m_LimitMax.z)), QuatConj(axes.m_PostQ));
        // 1.2 times the limit of 1.5 is a turn of 1.8 radians, and 1.8 / 1.5 reads as 1.2 because
        // reading does not clamp.
        EXPECT_NEAR(1.2f, kinetra::JointDoFFromRotation(&axes, past).z, 1e-5f);
    }
}

TEST(JointDoF, EulerJointsTakeAnglesAndReadThemBackOverTheirLimits)
{
    SkeletonAxes axes = TurnedAxes(kinetra::kJointEuler);
    // These are radians, taken as they are: neither the limits nor the flipped y of TurnedAxes has
    // a part in building the rotation.
    const float4 angles{0.4f, -0.3f, 1.1f, 0.0f};
    const float4 rotation = kinetra::JointRotationFromDoF(&axes, angles);
    const float4 product =
        QuatMul(QuatMul(axes.m_PreQ, QuatMul(AxisAngle(2, 1.1f), QuatMul(AxisAngle(1, -0.3f), AxisAngle(0, 0.4f)))),
                QuatConj(axes.m_PostQ));
    ExpectSameRotation(product, rotation, 2e-6f, "z * y * x, no limits or signs");
    const float4 back = kinetra::JointDoFFromRotation(&axes, rotation);
    // Reading does divide by the limit of the angle's side, so 0.4 radians come back as 0.4 / 0.9,
    // about 0.44. The y value keeps its sign because Euler joints ignore the axis sign here too.
    EXPECT_NEAR(0.4f / 0.9f, back.x, 2e-5f);
    EXPECT_NEAR(-0.3f / 0.8f, back.y, 2e-5f);
    EXPECT_NEAR(1.1f / 1.5f, back.z, 2e-5f);

    // With limits of one radian the angles come back, in every quadrant of x and z.
    axes.m_LimitMin = {-1.0f, -1.0f, -1.0f, 0.0f};
    // Dividing by one leaves the angle itself, so values can be compared with the input directly.
    axes.m_LimitMax = {1.0f, 1.0f, 1.0f, 0.0f};
    for (float x = -3.0f; x <= 3.0f; x += 0.5f)
        for (float y = -1.4f; y <= 1.4f; y += 0.35f)
            for (float z = -3.0f; z <= 3.0f; z += 0.5f)
            {
                const float4 read =
                    kinetra::JointDoFFromRotation(&axes, kinetra::JointRotationFromDoF(&axes, {x, y, z, 0.0f}));
                ASSERT_NEAR(x, read.x, 1e-4f) << x << " " << y << " " << z;
                ASSERT_NEAR(y, read.y, 1e-4f) << x << " " << y << " " << z;
                ASSERT_NEAR(z, read.z, 1e-4f) << x << " " << y << " " << z;
            }

    // At the poles z reads 0 and x takes up the turn about z: x - z above, x + z below.
    for (float pole : {0.5f * kPi, -0.5f * kPi})
    {
        SCOPED_TRACE(pole);
        const float4 turned = kinetra::JointRotationFromDoF(&axes, {0.3f, pole, 0.2f, 0.0f});
        const float4 read = kinetra::JointDoFFromRotation(&axes, turned);
        // The pole branch returns a literal 0 for z, so the comparison can be exact.
        EXPECT_EQ(0.0f, read.z);
        EXPECT_NEAR(pole > 0.0f ? 0.1f : 0.5f, read.x, 2e-3f);
        // The values differ from the input, yet (0.1, pole, 0) describes the same rotation as
        // (0.3, pole, 0.2) at the upper pole.
        ExpectSameRotation(turned, kinetra::JointRotationFromDoF(&axes, read), 2e-3f, "the same rotation");
    }
}

TEST(JointDoF, AZeroLimitReadsZeroOnItsSideInsteadOfDividingByIt)
{
    for (int32_t type : {0, 1, 2, 3})
    {
        SCOPED_TRACE(type);
        SkeletonAxes axes = TurnedAxes(type);
        // Closes the negative side of x, the positive side of y and both sides of z, so open and
        // closed sides are met in one sweep.
        axes.m_LimitMin.x = 0.0f;
        axes.m_LimitMax.y = 0.0f;
        // A minimum written as -0 is a zero limit too.
        axes.m_LimitMin.z = -0.0f;
        axes.m_LimitMax.z = 0.0f;
        // Past a half turn either way, and the half turns themselves (w 0, the smallest divisor).
        std::vector<float> angles{-kPi, kPi};
        // Runs a little past a full turn each way. The rotations are composed directly, so they
        // can reach angles the joint's own values could not set.
        for (float angle = -6.5f; angle <= 6.5f; angle += 0.125f)
            angles.push_back(angle);
        for (const float angle : angles)
            for (int axis = 0; axis < 3; ++axis)
            {
                const float4 q = QuatMul(QuatMul(axes.m_PreQ, AxisAngle(axis, angle)), QuatConj(axes.m_PostQ));
                const float4 values = kinetra::JointDoFFromRotation(&axes, q);
                ASSERT_TRUE(std::isfinite(values.x) && std::isfinite(values.y) && std::isfinite(values.z))
                    << "axis " << axis << " angle " << angle;
                // Holds for turns about each of the three axes, since z has no open side that
                // could yield another value.
                ASSERT_EQ(0.0f, values.z) << "both limits 0";
            }
        // A limit of 0 also sets nothing on that side.
        const float4 rest = QuatMul(axes.m_PreQ, QuatConj(axes.m_PostQ));
        // Euler joints are excluded because they use the values as angles, so -0.7 would turn the
        // joint whatever its limits.
        if (type != kinetra::kJointEuler)
            ExpectSameRotation(rest, kinetra::JointRotationFromDoF(&axes, {-0.7f, 0.0f, 0.6f, 0.0f}), 1e-6f, "no turn");
    }
}

TEST(JointDoF, SetAndGetWorkOnTheNodesRotationThroughItsAxes)
{
    SkeletonAxes axes[1] = {TurnedAxes(kinetra::kJointTwistThenSwing)};
    // Node 0 is a root without axes and node 1 its child with axes record 0, so both paths through
    // GetSkeletonAxes are taken.
    kinetra::SkeletonNode nodes[2] = {{-1, -1}, {0, 0}};
    kinetra::Skeleton skeleton;
    skeleton.m_Count = 2;
    skeleton.m_Node.Set(nodes);
    // The count has to cover record 0, or the lookup would treat node 1 as having no axes.
    skeleton.m_AxesCount = 1;
    skeleton.m_AxesArray.Set(axes);
    kinetra::xform xs[2];
    xs[1].t = {1.0f, 2.0f, 3.0f};
    kinetra::SkeletonPose pose;
    pose.m_Count = 2;
    pose.m_X.Set(xs);

    const float4 values{0.3f, -0.6f, 0.9f, 0.0f};
    kinetra::SetJointDoF(skeleton, pose, &values, 1);
    kinetra::SetJointDoF(skeleton, pose, &values, 0);
    // Exact, because SetJointDoF stores what this same function returns for the same axes and
    // values.
    EXPECT_EQ(kinetra::JointRotationFromDoF(&axes[0], values), xs[1].q);
    EXPECT_EQ((kinetra::float3{1.0f, 2.0f, 3.0f}), xs[1].t) << "translation untouched";
    ExpectSameRotation(QuatNormalize({0.3f, -0.6f, 0.9f, 1.0f}), xs[0].q, 1e-6f, "a node without axes");
    const float4 back = kinetra::GetJointDoF(skeleton, pose, 1);
    // The flipped y cancels over the round trip: -0.6 * 0.8 = -0.48 is turned to 0.48 in the
    // rotation, then turned back and divided by 0.8 on reading.
    EXPECT_NEAR(-0.6f, back.y, 2e-5f);
    // A w of 1 marks a node read without axes; with axes it is 0.
    EXPECT_EQ(1.0f, kinetra::GetJointDoF(skeleton, pose, 0).w);
}
} // namespace
