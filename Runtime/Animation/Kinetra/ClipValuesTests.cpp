/*
 * Checks how sampled curve values are turned into typed value arrays, and how those arrays become
 * skeleton poses. The fixture holds six values, their bindings and the curves; a test edits these
 * first and then calls Run, which fills output and mask from the curves and the defaults. The
 * delta test shares the binding and mask but fills arrays of its own, and the pose test takes
 * output as its source. The Euler and sine tests compare against separate maths.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "Runtime/Animation/Kinetra/BlobTestSupport.h"
#include "Runtime/Animation/Kinetra/ClipMuscleConstant.h"
#include "Runtime/Animation/Kinetra/ClipValues.h"
#include "Runtime/Animation/Kinetra/KinetraTestSupport.h"
#include "Runtime/Animation/Kinetra/Math.h"

namespace
{
using kinetra::ClipOutput;
using kinetra::ClipValueBinding;
using kinetra::float3;
using kinetra::float4;
using kinetra::ValueArray;
using kinetra::ValueArrayConstant;
using kinetra::ValueArrayMask;

struct Quaternion
{
    double x, y, z, w;
};
// Hamilton product a * b: as a rotation of vectors, b acts first and a second.
Quaternion Multiply(const Quaternion& a, const Quaternion& b)
{
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}
Quaternion AboutAxis(char axis, double degrees)
{
    // Half the angle in radians, since a rotation quaternion holds sin and cos of the half angle:
    // 90 degrees gives pi / 4, so both come out as 0.7071.
    const double h = degrees * 3.14159265358979 / 360.0;
    return {axis == 'x' ? std::sin(h) : 0.0, axis == 'y' ? std::sin(h) : 0.0, axis == 'z' ? std::sin(h) : 0.0,
            std::cos(h)};
}

// Values: a position, two rotations, a scale, a float and an int, with their bindings to curves.
struct ClipValueFixture
{
    ClipValueFixture()
    {
        constant = kinetra::CreateValueArrayConstant(kinetra::kPositionType, 6, allocator);
        const uint32_t types[] = {kinetra::kPositionType, kinetra::kQuaternionType, kinetra::kQuaternionType,
                                  kinetra::kScaleType,    kinetra::kFloatType,      kinetra::kInt32Type};
        for (uint32_t i = 0; i < 6; ++i)
        {
            constant->m_ValueArray[i].m_Type = types[i];
            // The index counts within one type: entry 2 is the second quaternion and gets 1, every
            // other entry is the first of its type and gets 0.
            constant->m_ValueArray[i].m_Index = i == 2 ? 1 : 0;
        }
        // The types and indices have to be final by now, because the arrays and the mask are laid
        // out from the constant.
        defaults = kinetra::CreateValueArray(constant, allocator);
        // The position, scale, float and int defaults differ from what the curves give (42 against
        // 102 for the int), so a result shows which source it came from.
        defaults->m_PositionValues[0] = {7, 7, 7};
        defaults->m_QuaternionValues[0] = {0, 0, kHalfSqrt2, kHalfSqrt2};
        defaults->m_QuaternionValues[1] = {kHalfSqrt2, 0, 0, kHalfSqrt2};
        defaults->m_ScaleValues[0] = {2, 2, 2};
        defaults->m_FloatValues[0] = 5.0f;
        defaults->m_IntValues[0] = 42;
        output = kinetra::CreateValueArray(constant, allocator);
        mask = kinetra::CreateValueArrayMask(constant, allocator);
        // The binding points into the fixture's own arrays, so a test can change an index or a
        // curve after construction and Run sees it. For the same reason the fixture must not be
        // copied or moved.
        binding.m_PositionIndex = positions;
        binding.m_QuaternionIndex = quaternions;
        binding.m_EulerIndex = eulers;
        binding.m_RotationOrder = orders;
        binding.m_ScaleIndex = scales;
        binding.m_FloatIndex = floats;
        binding.m_IntIndex = ints;
        binding.m_ObjectReferenceMapping = reinterpret_cast<const uint8_t*>(mapping);
        binding.m_ObjectReferenceCount = 4;
        sampled.m_Values = curves;
        sampled.m_Count = 16;
    }
    ~ClipValueFixture()
    {
        kinetra::DestroyValueArray(defaults, allocator);
        kinetra::DestroyValueArray(output, allocator);
        kinetra::DestroyValueArrayMask(mask, allocator);
        kinetra::DestroyValueArrayConstant(constant, allocator);
    }
    // Values with a curve get true in the mask; defaultMask is what the others get. The 8 is the
    // stride in bytes of a mapping row.
    void Run(bool defaultMask)
    {
        kinetra::ClipValuesToValueArray(*defaults, sampled, binding, 8, *output, *mask, defaultMask);
    }

    RecordingAllocator allocator;
    ValueArrayConstant* constant = nullptr;
    ValueArray* defaults = nullptr;
    ValueArray* output = nullptr;
    ValueArrayMask* mask = nullptr;
    // Curves 0-2 the position, 3-6 a quaternion (not of unit length), 7-9 Euler angles, 10-12 the scale,
    // 13 the float, 14 the object reference.
    float curves[16] = {1, 2, 3, 1, 2, 3, 4, 90, 0, 0, 0.5f, 0.5f, 0.5f, 0.25f, 2.0f, 0};
    int16_t positions[1] = {0};
    // An index of -1 means no curve. Quaternion 0 reads curves 3 to 6 directly; quaternion 1 has
    // no quaternion curve and falls to its Euler index, curves 7 to 9.
    int16_t quaternions[2] = {3, -1};
    int16_t eulers[2] = {-1, 7};
    int16_t orders[2] = {0, 0};
    int16_t scales[1] = {10};
    int16_t floats[1] = {13};
    int16_t ints[1] = {14};
    // Rows of 8 bytes: the entry, then 4 bytes the reader skips.
    int32_t mapping[8] = {100, -1, 101, -1, 102, -1, 103, -1};
    ClipValueBinding binding;
    ClipOutput sampled;
};

TEST(ClipValues, BoundValuesComeFromTheirCurves)
{
    ClipValueFixture fixture;
    fixture.Run(false);
    const ValueArray& out = *fixture.output;
    EXPECT_EQ((float3{1, 2, 3}), out.m_PositionValues[0]);
    // Written as read, not normalised.
    EXPECT_EQ((float4{1, 2, 3, 4}), out.m_QuaternionValues[0]);
    // Euler angles 90, 0, 0 are a quarter turn about x, which puts sin and cos of 45 degrees in x
    // and w.
    EXPECT_NEAR(kHalfSqrt2, out.m_QuaternionValues[1].x, 1e-5f);
    EXPECT_NEAR(0.0f, out.m_QuaternionValues[1].y, 1e-6f);
    EXPECT_NEAR(0.0f, out.m_QuaternionValues[1].z, 1e-6f);
    EXPECT_NEAR(kHalfSqrt2, out.m_QuaternionValues[1].w, 1e-5f);
    EXPECT_EQ((float3{0.5f, 0.5f, 0.5f}), out.m_ScaleValues[0]);
    EXPECT_EQ(0.25f, out.m_FloatValues[0]);
    // Curve value 2 picks the entry at byte 2 * stride.
    EXPECT_EQ(102, out.m_IntValues[0]);
    EXPECT_TRUE(fixture.mask->m_PositionValues[0] && fixture.mask->m_QuaternionValues[0] &&
                fixture.mask->m_QuaternionValues[1] && fixture.mask->m_ScaleValues[0] &&
                fixture.mask->m_FloatValues[0] && fixture.mask->m_IntValues[0]);
}

TEST(ClipValues, UnboundValuesKeepTheirDefaultsAndTheDefaultMask)
{
    for (bool defaultMask : {false, true})
    {
        ClipValueFixture fixture;
        fixture.positions[0] = -1;
        fixture.quaternions[0] = -1;
        // The other two rotation indices are -1 from the start, so now neither quaternion has a
        // curve of either kind.
        fixture.eulers[1] = -1;
        fixture.scales[0] = -1;
        fixture.floats[0] = -1;
        fixture.ints[0] = -1;
        fixture.Run(defaultMask);
        const ValueArray& out = *fixture.output;
        EXPECT_EQ((float3{7, 7, 7}), out.m_PositionValues[0]);
        EXPECT_EQ(fixture.defaults->m_QuaternionValues[0], out.m_QuaternionValues[0]);
        EXPECT_EQ(fixture.defaults->m_QuaternionValues[1], out.m_QuaternionValues[1]);
        EXPECT_EQ((float3{2, 2, 2}), out.m_ScaleValues[0]);
        EXPECT_EQ(5.0f, out.m_FloatValues[0]);
        EXPECT_EQ(42, out.m_IntValues[0]);
        for (const bool* group : {fixture.mask->m_PositionValues.Get(), fixture.mask->m_QuaternionValues.Get(),
                                  fixture.mask->m_QuaternionValues.Get() + 1, fixture.mask->m_ScaleValues.Get(),
                                  fixture.mask->m_FloatValues.Get(), fixture.mask->m_IntValues.Get()})
            EXPECT_EQ(defaultMask, *group);
    }
}

TEST(ClipValues, ObjectReferenceOutsideTheMappingKeepsTheDefault)
{
    // The mapping has rows 0 to 3, so 4 is the first one past the end. NaN and 1e30f have no int
    // value and converting them is undefined in C++, so the range must be tested on the float.
    for (float curve : {4.0f, -1.0f, NAN, 1e30f})
    {
        ClipValueFixture fixture;
        fixture.curves[14] = curve;
        fixture.Run(false);
        EXPECT_EQ(42, fixture.output->m_IntValues[0]) << curve;
        // The mask tells that a curve is bound, not that its reference was found.
        EXPECT_TRUE(fixture.mask->m_IntValues[0]) << curve;
    }
}

TEST(ClipValues, EulerRowsAreProductsOfAxisRotations)
{
    // Per row of the rotation-order table the order in which the axis rotations are multiplied.
    const char* const products[] = {"zyx", "yzx", "xzy", "zxy", "yxz", "xyz"};
    const double degrees[3] = {30, 45, 60};
    // The products table needs one entry per row; a further rotation order has to be added there
    // too.
    for (int16_t row = 0; row < kinetra::kRotationOrderCount; ++row)
    {
        const char* order = products[row];
        Quaternion expected{0, 0, 0, 1};
        // Row 0 gives Z(60) * Y(45) * X(30), which turns a vector about x first and z last.
        for (int i = 0; i < 3; ++i)
            expected = Multiply(expected, AboutAxis(order[i], degrees[order[i] - 'x']));
        const float4 q = kinetra::EulerToQuaternion({30, 45, 60}, row);
        EXPECT_NEAR(expected.x, q.x, 1e-5) << order;
        EXPECT_NEAR(expected.y, q.y, 1e-5) << order;
        EXPECT_NEAR(expected.z, q.z, 1e-5) << order;
        EXPECT_NEAR(expected.w, q.w, 1e-5) << order;
    }
}

TEST(ClipValues, PolynomialSineHoldsOverManyTurns)
{
    // Runs over six turns each way, in steps that land on a different phase each turn, so bringing
    // the angle into range is tested along with the polynomial.
    for (float angle = -40.0f; angle <= 40.0f; angle += 0.37f)
    {
        EXPECT_NEAR(std::sin(angle), kinetra::math::Sin(angle), 2e-5f) << angle;
        EXPECT_NEAR(std::cos(angle), kinetra::math::Cos(angle), 2e-5f) << angle;
    }
    for (float x : {-100.0f, -2.0f, -1.0f, -0.3f, 0.0f, 0.5f, 1.0f, 3.0f, 1e6f})
        EXPECT_NEAR(std::atan(x), kinetra::math::Atan(x), 1e-5f) << x;
}

TEST(ClipValues, DeltaValuesFromStartStopAndReferencePose)
{
    ClipValueFixture fixture;
    kinetra::memory::ChainedAllocator blocks(4096);
    kinetra::ClipMuscleConstant& clip = NewBlobRecord<kinetra::ClipMuscleConstant>(blocks);
    auto* deltas = static_cast<kinetra::ValueDelta*>(blocks.Allocate(16 * sizeof(kinetra::ValueDelta), 4));
    // Curve i starts at i and stops at i + 100, so a wrong curve or a wrong end is visible in the
    // number.
    for (int i = 0; i < 16; ++i)
        deltas[i] = {float(i), float(i) + 100.0f};
    // The Euler curves start at 90 degrees about x and stop at 0.
    deltas[7] = {90.0f, 0.0f};
    deltas[8] = deltas[9] = {0.0f, 0.0f};
    clip.m_ValueArrayDeltaCount = 16;
    clip.m_ValueArrayDelta.Set(deltas);

    ValueArray* start = kinetra::CreateValueArray(fixture.constant, fixture.allocator);
    ValueArray* stop = kinetra::CreateValueArray(fixture.constant, fixture.allocator);
    ValueArray* reference = kinetra::CreateValueArray(fixture.constant, fixture.allocator);
    // Here the mask is an input, unlike in Run, where it is written.
    kinetra::FillValueArrayMask(*fixture.mask, true);
    fixture.mask->m_ScaleValues[0] = false;
    kinetra::ClipDeltaValuesToValueArrays(clip, fixture.binding, *fixture.mask, *start, *stop, *reference);
    EXPECT_EQ((float3{0, 1, 2}), start->m_PositionValues[0]);
    EXPECT_EQ((float3{100, 101, 102}), stop->m_PositionValues[0]);
    // With no reference pose set, the reference takes the start values.
    EXPECT_EQ((float3{0, 1, 2}), reference->m_PositionValues[0]);
    EXPECT_EQ((float4{3, 4, 5, 6}), start->m_QuaternionValues[0]);
    EXPECT_NEAR(kHalfSqrt2, start->m_QuaternionValues[1].x, 1e-5f);
    EXPECT_NEAR(1.0f, stop->m_QuaternionValues[1].w, 1e-6f);
    EXPECT_EQ(113.0f, stop->m_FloatValues[0]);
    // Masked out, and ints never: untouched.
    EXPECT_EQ((float3{1, 1, 1}), start->m_ScaleValues[0]);
    EXPECT_EQ(0, start->m_IntValues[0]);

    // With a reference pose the reference values come from it.
    float pose[16] = {};
    for (int i = 0; i < 16; ++i)
        pose[i] = -float(i);
    clip.m_ValueArrayReferencePoseCount = 16;
    clip.m_ValueArrayReferencePose.Set(pose);
    kinetra::ClipDeltaValuesToValueArrays(clip, fixture.binding, *fixture.mask, *start, *stop, *reference);
    EXPECT_EQ((float3{0, -1, -2}), reference->m_PositionValues[0]);
    EXPECT_EQ(-13.0f, reference->m_FloatValues[0]);
    // Start still comes from the deltas: 13, not the pose's -13.
    EXPECT_EQ(13.0f, start->m_FloatValues[0]);

    kinetra::DestroyValueArray(start, fixture.allocator);
    kinetra::DestroyValueArray(stop, fixture.allocator);
    kinetra::DestroyValueArray(reference, fixture.allocator);
}

TEST(ClipValues, AvatarPoseSkipsHumanNodesAndFallsBackToTheReference)
{
    kinetra::memory::ChainedAllocator blocks(4096);
    kinetra::Skeleton& skeleton = NewBlobRecord<kinetra::Skeleton>(blocks);
    skeleton.m_Count = 3;
    skeleton.m_Node.Set(NewBlobValues<kinetra::SkeletonNode>(blocks, {{-1, -1}, {0, -1}, {1, -1}}));
    RecordingAllocator allocator;
    kinetra::SkeletonPose* reference = kinetra::CreateSkeletonPose(&skeleton, allocator);
    kinetra::SkeletonPose* pose = kinetra::CreateSkeletonPose(&skeleton, allocator);
    for (uint32_t n = 0; n < 3; ++n)
        reference->m_X[n].t = {float(n), 0, 0};
    ClipValueFixture fixture;
    fixture.Run(false);
    // Position, quaternion and scale index of each node. Node 1 takes position 0 and quaternion 1
    // and has no scale, so its scale comes from the reference pose.
    const kinetra::SkeletonNodeBinding bindings[] = {{0, 0, 0}, {0, 1, -1}, {0, 0, 0}};
    // Node 2 belongs to human node 5; -1 marks a node outside the human rig.
    const int32_t avatarToHuman[] = {-1, -1, 5};
    // A transform that neither the values nor the reference hold, so a node still equal to it was
    // not written.
    const kinetra::xform marker{{9, 9, 9}, {0, 1, 0, 0}, {3, 3, 3}};
    for (uint32_t n = 0; n < 3; ++n)
        pose->m_X[n] = marker;
    kinetra::ValuesToAvatarSkeletonPose(skeleton, *reference, *fixture.output, bindings, *pose, avatarToHuman, 1);
    // The root is left to the caller, node 2 to the human rig.
    EXPECT_EQ(marker, pose->m_X[0]);
    EXPECT_EQ(marker, pose->m_X[2]);
    EXPECT_EQ((float3{1, 2, 3}), pose->m_X[1].t);
    EXPECT_EQ(fixture.output->m_QuaternionValues[1], pose->m_X[1].q);
    EXPECT_EQ(reference->m_X[1].s, pose->m_X[1].s);
    // A generic rig writes every node from the first on.
    kinetra::ValuesToAvatarSkeletonPose(skeleton, *reference, *fixture.output, bindings, *pose, nullptr, 0);
    // Node 2 is bound to scale 0 and, without a human map, is now written: 0.5 from curves 10 to
    // 12.
    EXPECT_EQ((float3{0.5f, 0.5f, 0.5f}), pose->m_X[2].s);
    kinetra::DestroySkeletonPose(reference, allocator);
    kinetra::DestroySkeletonPose(pose, allocator);
}
} // namespace
