/*
 * Arithmetic on human poses, and the steps between a pose and a skeleton. Index helpers present a
 * pose as flat runs of transforms and values, each index with its mask bit, so that most
 * operations are three loops: transforms, values, translation values. Look-at, goal weights, hints
 * and the hands' other fields are touched by InitHumanPose alone. A weighted mix runs
 * ClearHumanPoseForAccumulation, then AccumulateHumanPose per source, then
 * FinishHumanPoseAccumulation, and between the first and the last the rotations are raw sums. On
 * the skeleton side, FoldMissingBoneMuscles must come before HumanMusclesToSkeleton, which skips
 * the bones a rig lacks.
 */
#include "Runtime/Animation/Kinetra/HumanPoseOperations.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "Runtime/Animation/Kinetra/JointDoF.h"
#include "Runtime/Animation/Kinetra/Math.h"

namespace kinetra
{
namespace
{
using namespace math;

// The parts of a pose the operations touch, by index: transforms (root, then the four goals), values (the
// muscles, then the left and the right hand's fingers) and translation values.
constexpr int kTransformParts = 1 + kLastGoal;
// 52 + 2 * 20 = 92: indices 0 to 51 are muscles, 52 to 71 the left fingers, 72 to 91 the right.
constexpr int kValueParts = kHumanDoFCount + 2 * kHandDoFCount;

xform& TransformAt(HumanPose& pose, int index)
{
    return index == 0 ? pose.m_RootX : pose.m_GoalArray[index - 1].m_X;
}
const xform& TransformAt(const HumanPose& pose, int index)
{
    // The cast only shares the lookup; the result goes out as const again, so the pose is not
    // written.
    return TransformAt(const_cast<HumanPose&>(pose), index);
}
uint32_t TransformBit(int index)
{
    // The root has bit 0 and the goals follow one another from kFirstGoalMaskBit, so index 3 is
    // goal 2.
    return index == 0 ? 0u : kFirstGoalMaskBit + uint32_t(index - 1);
}

float& ValueAt(HumanPose& pose, int index)
{
    if (index < kHumanDoFCount)
        return pose.m_DoFArray[index];
    // Index 75 becomes 23 here, which is past the left hand's 20 and so gives the right hand's
    // value 3.
    index -= kHumanDoFCount;
    return index < kHandDoFCount ? pose.m_LeftHandPose.m_DoFArray[index]
                                 : pose.m_RightHandPose.m_DoFArray[index - kHandDoFCount];
}
float ValueAt(const HumanPose& pose, int index)
{
    return ValueAt(const_cast<HumanPose&>(pose), index);
}
uint32_t ValueBit(int index)
{
    if (index < kHumanDoFCount)
        return kFirstMuscleMaskBit + uint32_t(index);
    // Muscles have a bit each, but the twenty finger values of a hand share one: a mask takes a
    // hand's fingers whole or not at all.
    return index < kHumanDoFCount + kHandDoFCount ? kLeftFingersMaskBit : kRightFingersMaskBit;
}

uint32_t VectorBit(int index)
{
    return kFirstTranslationDoFMaskBit + uint32_t(index);
}

bool IsFullMask(const HumanPoseMask& mask)
{
    // Compares whole words, so a mask with stray bits set in word2 does not count as full and goes
    // through the bit tests.
    const HumanPoseMask full = FullHumanPoseMask();
    return mask.word0 == full.word0 && mask.word1 == full.word1 && mask.word2 == full.word2;
}

// The muscles on a body bone's first, second and third axis, -1 none.
constexpr int8_t kBoneMuscles[kLastBone][3] = {
    {-1, -1, -1}, {18, 19, 20}, {26, 27, 28}, {21, -1, 22}, {29, -1, 30}, {23, 24, -1}, {31, 32, -1}, {0, 1, 2},
    {3, 4, 5},    {6, 7, 8},    {9, 10, 11},  {34, 35, -1}, {43, 44, -1}, {36, 37, 38}, {45, 46, 47}, {39, -1, 40},
    {48, -1, 49}, {41, 42, -1}, {50, 51, -1}, {25, -1, -1}, {33, -1, -1}, {12, 13, -1}, {14, 15, -1}, {16, 17, -1},
};

// Front-back, nod and down-up values keep their sign under a mirror; left-right, twist, tilt, turn and the
// eyes' in-out change it.
constexpr float kMirroredSpineAndHeadSigns[18] = {1, -1, -1, 1, -1, -1, 1, -1, -1, 1, -1, -1, 1, -1, 1, -1, 1, -1};
// How far from 1 the squared length of a rotation may be and still count as a unit rotation (a few ulps).
constexpr float kUnitRotationTolerance = 1e-6f;
// The muscles after the 18 of spine and head: left leg 18 to 25, right leg 26 to 33, left arm 34
// to 42, right arm 43 to 51. Both sides list their muscles in the same order, which lets the
// mirror swap them as blocks.
constexpr int kFirstLeftLegMuscle = 18;
constexpr int kFirstRightLegMuscle = 26;
constexpr int kLegMuscles = 8;
constexpr int kFirstLeftArmMuscle = 34;
constexpr int kFirstRightArmMuscle = 43;
constexpr int kArmMuscles = 9;

int32_t BoneNode(const HumanConstant& human, int32_t bone)
{
    // The skeleton node of a body bone, -1 when the rig has none.
    return human.m_HumanBoneIndex[bone];
}
bool HasBone(const HumanConstant& human, int32_t bone)
{
    return BoneNode(human, bone) != -1;
}

// Adds `from` onto `to` and clears it.
void FoldMuscle(HumanPose& pose, int from, int to, float factor = 1.0f)
{
    pose.m_DoFArray[to] += factor * pose.m_DoFArray[from];
    // Clearing the source means that a second fold adds nothing more.
    pose.m_DoFArray[from] = 0.0f;
}

// An orthonormal frame (columns x, y, z) as a quaternion.
float4 QuatFromFrame(const float3& x, const float3& y, const float3& z)
{
    // The axes must be orthonormal and right-handed. Each branch takes its root from a component
    // that is not small, so no division is by a number near 0. The identity has trace 3, s = 0.25
    // and w = 1; a half turn about x has trace -1 and goes to the x branch, where s = 4 gives x =
    // 1.
    const float trace = x.x + y.y + z.z;
    if (trace > 0.0f)
    {
        const float s = 0.5f / std::sqrt(trace + 1.0f);
        return {(y.z - z.y) * s, (z.x - x.z) * s, (x.y - y.x) * s, 0.25f / s};
    }
    if (x.x > y.y && x.x > z.z)
    {
        const float s = 2.0f * std::sqrt(1.0f + x.x - y.y - z.z);
        return {0.25f * s, (y.x + x.y) / s, (z.x + x.z) / s, (y.z - z.y) / s};
    }
    if (y.y > z.z)
    {
        const float s = 2.0f * std::sqrt(1.0f + y.y - x.x - z.z);
        return {(y.x + x.y) / s, 0.25f * s, (z.y + y.z) / s, (z.x - x.z) / s};
    }
    const float s = 2.0f * std::sqrt(1.0f + z.z - x.x - y.y);
    return {(z.x + x.z) / s, (z.y + y.z) / s, 0.25f * s, (x.y - y.x) / s};
}

float3 Normalize(const float3& v)
{
    return Scale(v, RsqrtRefined(v.x * v.x + v.y * v.y + v.z * v.z));
}

float3 Midpoint(const float3& a, const float3& b)
{
    return Scale(Add(a, b), 0.5f);
}
} // namespace

const char* GetFingerName(uint32_t finger)
{
    // The five name lookups share one table, each kind from its own start. The index is not
    // checked here, so the caller must keep it within its kind.
    return GetHumanName(kFingerNameStart + finger);
}
const char* GetPhalanxName(uint32_t phalanx)
{
    return GetHumanName(kPhalangeNameStart + phalanx);
}
const char* GetFingerDoFName(uint32_t dof)
{
    return GetHumanName(kFingerDoFNameStart + dof);
}
const char* GetBodyBoneName(uint32_t bone)
{
    return GetHumanName(kBodyBoneNameStart + bone);
}
const char* GetMuscleName(uint32_t muscle)
{
    return GetHumanName(kMuscleNameStart + muscle);
}

HumanPoseMask FullHumanPoseMask()
{
    HumanPoseMask mask;
    mask.word0 = 0xFFFFFFFFu;
    mask.word1 = 0xFFFFFFFFu;
    // One root, 4 goals, 52 muscles, 2 hands and 7 translation values make 66 bits: two full words
    // and two bits of the third.
    mask.word2 = 3u;
    return mask;
}

bool MaskHasLeftFootGoal(const HumanPoseMask& mask)
{
    // The goal bits follow the goal order, so the left foot has the first and the right foot the
    // next.
    return mask.Test(kFirstGoalMaskBit);
}

bool MaskHasRightFootGoal(const HumanPoseMask& mask)
{
    return mask.Test(kFirstGoalMaskBit + 1);
}

void InitHumanPose(HumanPose& pose)
{
    // Resets the entire pose, look-at, goal weights and hints included, where ResetHumanPose
    // leaves those as they are.
    pose = HumanPose();
}

void ResetHumanPose(HumanPose& pose)
{
    // Sets whole transforms, so the goals' scales return to 1 as well.
    for (int i = 0; i < kTransformParts; ++i)
        TransformAt(pose, i) = xform();
    for (int i = 0; i < kValueParts; ++i)
        ValueAt(pose, i) = 0.0f;
    std::fill_n(pose.m_TDoFArray, kHumanTDoFCount, float3{});
}

void CopyHumanPose(HumanPose& destination, const HumanPose& source, bool valuesOnly)
{
    std::copy_n(source.m_DoFArray, kHumanDoFCount, destination.m_DoFArray);
    std::copy_n(source.m_LeftHandPose.m_DoFArray, kHandDoFCount, destination.m_LeftHandPose.m_DoFArray);
    std::copy_n(source.m_RightHandPose.m_DoFArray, kHandDoFCount, destination.m_RightHandPose.m_DoFArray);
    std::copy_n(source.m_TDoFArray, kHumanTDoFCount, destination.m_TDoFArray);
    // The root and the goals of the destination then stay as they were.
    if (valuesOnly)
        return;
    for (int i = 0; i < kTransformParts; ++i)
        TransformAt(destination, i) = TransformAt(source, i);
}

void CopyHumanPoseMasked(HumanPose& destination, const HumanPose& source, const HumanPoseMask& mask)
{
    if (IsFullMask(mask))
    {
        CopyHumanPose(destination, source, false);
        return;
    }
    // A part without its bit is reset to identity or 0, not kept. To keep the destination's own
    // part, BlendHumanPoseMasked with weight 1 is the call.
    for (int i = 0; i < kTransformParts; ++i)
        TransformAt(destination, i) = mask.Test(TransformBit(i)) ? TransformAt(source, i) : xform();
    for (int i = 0; i < kValueParts; ++i)
        ValueAt(destination, i) = mask.Test(ValueBit(i)) ? ValueAt(source, i) : 0.0f;
    for (int i = 0; i < kHumanTDoFCount; ++i)
        destination.m_TDoFArray[i] = mask.Test(VectorBit(i)) ? source.m_TDoFArray[i] : float3{};
}

void ApplyHumanPoseMask(HumanPose& pose, const HumanPoseMask& mask)
{
    // Masking a pose onto itself clears what the mask leaves out and keeps the rest.
    CopyHumanPoseMasked(pose, pose, mask);
}

void AddHumanPose(HumanPose& destination, const HumanPose& a, const HumanPose& b)
{
    // Transforms are composed, not summed: b is taken in a's frame, so swapping a and b gives
    // another result. Each part depends only on the parts at the same index, so the destination
    // may be one of the inputs, as ClipHumanPose uses it.
    for (int i = 0; i < kTransformParts; ++i)
        TransformAt(destination, i) = XformMul(TransformAt(a, i), TransformAt(b, i));
    for (int i = 0; i < kValueParts; ++i)
        ValueAt(destination, i) = ValueAt(a, i) + ValueAt(b, i);
    for (int i = 0; i < kHumanTDoFCount; ++i)
        destination.m_TDoFArray[i] = Add(a.m_TDoFArray[i], b.m_TDoFArray[i]);
}

void SubtractHumanPose(HumanPose& destination, const HumanPose& a, const HumanPose& b)
{
    for (int i = 0; i < kTransformParts; ++i)
    {
        const xform& from = TransformAt(a, i);
        const xform& base = TransformAt(b, i);
        // The difference is expressed in b's frame, which makes this the inverse of AddHumanPose:
        // adding the result onto b gives a again while b's scale is 1. Equal transforms give no
        // translation and no rotation.
        const float4 inverse = QuatConj(base.q);
        xform& to = TransformAt(destination, i);
        to.t = QuatRotate(inverse, Sub(from.t, base.t));
        to.q = QuatMul(inverse, from.q);
        to.s = {1.0f, 1.0f, 1.0f};
    }
    for (int i = 0; i < kValueParts; ++i)
        ValueAt(destination, i) = ValueAt(a, i) - ValueAt(b, i);
    for (int i = 0; i < kHumanTDoFCount; ++i)
        destination.m_TDoFArray[i] = Sub(a.m_TDoFArray[i], b.m_TDoFArray[i]);
}

void ScaleHumanPose(HumanPose& destination, const HumanPose& source, float w)
{
    for (int i = 0; i < kTransformParts; ++i)
    {
        const xform& from = TransformAt(source, i);
        xform& to = TransformAt(destination, i);
        to.t = Scale(from.t, w);
        // Multiplying a unit quaternion by w would change its length and not its angle, so the
        // rotation needs its own weighting, while translations and values scale plainly.
        to.q = QuatWeight(from.q, w);
        to.s = {1.0f, 1.0f, 1.0f};
    }
    for (int i = 0; i < kValueParts; ++i)
        ValueAt(destination, i) = w * ValueAt(source, i);
    for (int i = 0; i < kHumanTDoFCount; ++i)
        destination.m_TDoFArray[i] = Scale(source.m_TDoFArray[i], w);
}

void ClearHumanPoseForAccumulation(HumanPose& pose)
{
    // The rotation starts at zero, not at identity, so that it adds nothing to the sum. The pose
    // holds no valid rotations until FinishHumanPoseAccumulation has run.
    for (int i = 0; i < kTransformParts; ++i)
        TransformAt(pose, i) = xform{float3{}, float4{0.0f, 0.0f, 0.0f, 0.0f}, float3{1.0f, 1.0f, 1.0f}};
    for (int i = 0; i < kValueParts; ++i)
        ValueAt(pose, i) = 0.0f;
    std::fill_n(pose.m_TDoFArray, kHumanTDoFCount, float3{});
}

void AccumulateHumanPose(HumanPose& accumulator, const HumanPose& source, float w)
{
    for (int i = 0; i < kTransformParts; ++i)
    {
        const xform& from = TransformAt(source, i);
        xform& to = TransformAt(accumulator, i);
        to.t = Add(to.t, Scale(from.t, w));
        // q and -q are the same rotation, so a source on the far side of the sum is added negated
        // instead of cancelling it: with a sum of (0, 0, 0, 0.5), a source of (0, 0, 0, -1) at
        // weight 0.5 brings w to 1. The first source meets a zero sum, whose dot of 0 counts as
        // the same side.
        to.q = Add(to.q, Scale(from.q, Dot(from.q, to.q) >= 0.0f ? w : -w));
    }
    for (int i = 0; i < kValueParts; ++i)
        ValueAt(accumulator, i) += w * ValueAt(source, i);
    for (int i = 0; i < kHumanTDoFCount; ++i)
        accumulator.m_TDoFArray[i] = Add(accumulator.m_TDoFArray[i], Scale(source.m_TDoFArray[i], w));
}

void ScaleHumanPoseSum(HumanPose& pose, float factor)
{
    // Rotations are left as raw sums, to be normalised by FinishHumanPoseAccumulation. Dividing by
    // the weight sum turns a sum into an average: values 2 and 4 at weights 0.5 and 1.5 sum to 7,
    // and a factor of 0.5 gives 3.5.
    for (int i = 0; i < kTransformParts; ++i)
        TransformAt(pose, i).t = Scale(TransformAt(pose, i).t, factor);
    for (int i = 0; i < kValueParts; ++i)
        ValueAt(pose, i) *= factor;
    for (float3& value : pose.m_TDoFArray)
        value = Scale(value, factor);
}

void FinishHumanPoseAccumulation(HumanPose& pose, float weightSum)
{
    // Weight missing from a full 1 goes to the identity rotation. Translations and values need no
    // such step, as their rest is 0. With a single source (0, 1, 0, 0) at weight 0.25, the sum (0,
    // 0.25, 0, 0) gets w = 0.75 and normalises to about (0, 0.32, 0, 0.95). A weight sum of 0
    // gives the identity, and one above 1 adds nothing.
    const float unused = std::min(std::max(1.0f - weightSum, 0.0f), 1.0f);
    for (int i = 0; i < kTransformParts; ++i)
    {
        float4& q = TransformAt(pose, i).q;
        q = QuatNormalize({q.x, q.y, q.z, q.w + unused});
    }
}

void BlendHumanPoseMasked(HumanPose& destination, const HumanPose& source, const HumanPoseMask& mask, float w)
{
    // Written as a negation so that a NaN weight also leaves the destination alone.
    if (!(w > 0.0f))
        return;
    // A full weight copies, which avoids rounding, and a weight above 1 does not overshoot the
    // source.
    const bool copy = w >= 1.0f;
    for (int i = 0; i < kTransformParts; ++i)
    {
        // Parts outside the mask keep the destination's state.
        if (!mask.Test(TransformBit(i)))
            continue;
        const xform& from = TransformAt(source, i);
        xform& to = TransformAt(destination, i);
        if (copy)
        {
            to = from;
            continue;
        }
        to.t = Lerp(to.t, from.t, w);
        to.q = QuatLerp(to.q, from.q, w);
        to.s = Lerp(to.s, from.s, w);
    }
    for (int i = 0; i < kValueParts; ++i)
    {
        // From 2 towards 6 at weight 0.25: 0.75 * 2 + 0.25 * 6 = 3.
        if (mask.Test(ValueBit(i)))
            ValueAt(destination, i) =
                copy ? ValueAt(source, i) : (1.0f - w) * ValueAt(destination, i) + w * ValueAt(source, i);
    }
    for (int i = 0; i < kHumanTDoFCount; ++i)
    {
        if (mask.Test(VectorBit(i)))
            destination.m_TDoFArray[i] =
                copy ? source.m_TDoFArray[i]
                     : Add(Scale(destination.m_TDoFArray[i], 1.0f - w), Scale(source.m_TDoFArray[i], w));
    }
}

void AddHumanPoseMasked(HumanPose& destination, const HumanPose& source, const HumanPoseMask& mask, float w)
{
    // Unlike in a blend, a weight above 1 is not capped: it adds more than the whole source.
    if (!(w > 0.0f))
        return;
    for (int i = 0; i < kTransformParts; ++i)
    {
        if (!mask.Test(TransformBit(i)))
            continue;
        const xform& from = TransformAt(source, i);
        xform& to = TransformAt(destination, i);
        // The offset is in the destination's frame, so it takes that scale and rotation, and it
        // must be added before to.q changes. With scale 2 and a quarter turn about y, (1, 0, 0) at
        // weight 0.5 becomes (1, 0, 0) after scaling and moves the part by (0, 0, -1). The scale
        // itself stays.
        to.t = Add(to.t, QuatRotate(to.q, Mul(Scale(from.t, w), to.s)));
        to.q = QuatMul(to.q, QuatWeight(from.q, w));
    }
    for (int i = 0; i < kValueParts; ++i)
    {
        if (mask.Test(ValueBit(i)))
            ValueAt(destination, i) += w * ValueAt(source, i);
    }
    for (int i = 0; i < kHumanTDoFCount; ++i)
    {
        if (mask.Test(VectorBit(i)))
            destination.m_TDoFArray[i] = Add(destination.m_TDoFArray[i], Scale(source.m_TDoFArray[i], w));
    }
}

void MirrorHumanPose(HumanPose& pose)
{
    // Spine and head muscles have no partner on the other side, so they only change sign where the
    // table says so.
    for (int i = 0; i < 18; ++i)
        pose.m_DoFArray[i] *= kMirroredSpineAndHeadSigns[i];
    // Limb values change sides with their signs kept: the left leg's muscle 18 trades places with
    // the right leg's 26.
    std::swap_ranges(pose.m_DoFArray + kFirstLeftLegMuscle, pose.m_DoFArray + kFirstLeftLegMuscle + kLegMuscles,
                     pose.m_DoFArray + kFirstRightLegMuscle);
    std::swap_ranges(pose.m_DoFArray + kFirstLeftArmMuscle, pose.m_DoFArray + kFirstLeftArmMuscle + kArmMuscles,
                     pose.m_DoFArray + kFirstRightArmMuscle);

    // The goals change sides first; the loop below then reflects both, so each transform is
    // reflected once.
    std::swap(pose.m_GoalArray[0].m_X, pose.m_GoalArray[1].m_X);
    std::swap(pose.m_GoalArray[2].m_X, pose.m_GoalArray[3].m_X);
    for (int goal = 0; goal < kLastGoal; ++goal)
    {
        // The goal's frame turns half about its own up axis so that the mirrored foot or hand keeps its sole
        // or palm facing the same way.
        const float4 halfTurn = goal < 2 ? float4{0.0f, 1.0f, 0.0f, 0.0f} : float4{0.0f, 0.0f, 1.0f, 0.0f};
        xform& x = pose.m_GoalArray[goal].m_X;
        // The mirror plane is x = 0.
        x.t.x = -x.t.x;
        // The half turn only permutes the components, so a unit rotation stays one: renormalising it would
        // only add rounding and keep a pose mirrored twice from coming back exactly.
        const float4 turned = QuatMul(QuatMirror(x.q), halfTurn);
        x.q = std::fabs(Dot(turned, turned) - 1.0f) <= kUnitRotationTolerance ? turned : QuatNormalize(turned);
    }

    // The root has no partner and gets no half turn, only the reflection.
    pose.m_RootX.t.x = -pose.m_RootX.t.x;
    pose.m_RootX.q = QuatMirror(pose.m_RootX.q);

    std::swap_ranges(pose.m_LeftHandPose.m_DoFArray, pose.m_LeftHandPose.m_DoFArray + kHandDoFCount,
                     pose.m_RightHandPose.m_DoFArray);

    // All values are reflected in x, then the pairs 3 and 4, 5 and 6 change sides. Values 0 to 2
    // stay in place.
    for (float3& value : pose.m_TDoFArray)
        value.x = -value.x;
    std::swap(pose.m_TDoFArray[3], pose.m_TDoFArray[4]);
    std::swap(pose.m_TDoFArray[5], pose.m_TDoFArray[6]);
}

void FoldMissingBoneMuscles(const HumanConstant& human, HumanPose& pose)
{
    // A missing bone's muscles move to a neighbour that can still show the motion: the neck's 6 to
    // 8 go to the head's 9 to 11, the chest's 3 to 5 to the spine's 0 to 2. Without this,
    // HumanMusclesToSkeleton would drop them.
    if (!HasBone(human, kNeck))
    {
        for (int i = 0; i < 3; ++i)
            FoldMuscle(pose, 6 + i, 9 + i);
    }
    if (!HasBone(human, kChest))
    {
        for (int i = 0; i < 3; ++i)
            FoldMuscle(pose, 3 + i, 0 + i);
    }
    // A shoulder's down-up and front-back moves with the arm's, by how much of the arm's range it covers.
    if (!HasBone(human, kLeftShoulder))
    {
        // A shoulder value of 0.4 in muscle 34 adds 0.06 to muscle 36.
        FoldMuscle(pose, 34, 36, 0.15f);
        FoldMuscle(pose, 35, 37, 0.28125f);
    }
    if (!HasBone(human, kRightShoulder))
    {
        FoldMuscle(pose, 43, 45, 0.15f);
        FoldMuscle(pose, 44, 46, 0.28125f);
    }
}

void HumanMusclesToSkeleton(const HumanConstant& human, const HumanPose& pose, SkeletonPose& local)
{
    const Skeleton& skeleton = *human.m_Skeleton;
    const auto muscle = [&pose](int8_t index) { return index >= 0 ? pose.m_DoFArray[index] : 0.0f; };
    // Starts after the hips, which have no muscles. Nodes that no bone maps to keep what `local`
    // held.
    for (int32_t bone = kHips + 1; bone < kLastBone; ++bone)
    {
        const int32_t node = BoneNode(human, bone);
        if (node == -1)
            continue;
        // The twist runs along x, the bone's length axis.
        const int8_t* axes = kBoneMuscles[bone];
        // The table lists the axes in the reverse of x, y, z: for muscles {0, 1, 2}, x takes 2, y
        // takes 1 and z takes 0. An entry of -1 reads as 0.
        const float4 values{muscle(axes[2]), muscle(axes[1]), muscle(axes[0]), 0.0f};
        SetJointDoF(skeleton, local, &values, node);
    }
    const struct
    {
        BodyBone hand;
        const int32_t* bones;
        const float* values;
    } hands[] = {{kLeftHand, human.m_LeftHandBoneIndex, pose.m_LeftHandPose.m_DoFArray},
                 {kRightHand, human.m_RightHandBoneIndex, pose.m_RightHandPose.m_DoFArray}};
    // Each phalanx bends by its own stretch value; only the proximal one spreads.
    constexpr int kStretchOfPhalanx[3] = {0, 2, 3};
    constexpr int kSpread = 1;
    for (const auto& hand : hands)
    {
        // Without the hand bone its fingers are skipped, even those the rig maps.
        if (!HasBone(human, hand.hand))
            continue;
        for (int finger = 0; finger < 5; ++finger)
        {
            // Four values per finger, so finger 1 reads values 4 to 7; its nodes are at 3 to 5 in
            // the bone table.
            const float* fingerValues = hand.values + 4 * finger;
            for (int phalanx = 0; phalanx < 3; ++phalanx)
            {
                const int32_t node = hand.bones[3 * finger + phalanx];
                if (node == -1)
                    continue;
                const float4 values{0.0f, phalanx == 0 ? fingerValues[kSpread] : 0.0f,
                                    fingerValues[kStretchOfPhalanx[phalanx]], 0.0f};
                SetJointDoF(skeleton, local, &values, node);
            }
        }
    }
}

// The position is the mass-weighted mean of the body segments' centres, and the rotation comes
// from the lines between hips and shoulders. The hips must be mapped, since they stand in for
// missing limbs, and `global` must hold global transforms.
xform ComputeHumanCentre(const HumanConstant& human, const SkeletonPose& global)
{
    // A bone the rig lacks stands at the bone asking for it.
    const auto at = [&](int32_t bone, int32_t fallback)
    {
        const int32_t node = HasBone(human, bone) ? BoneNode(human, bone) : BoneNode(human, fallback);
        return global.m_X[node].t;
    };
    const auto p = [&](int32_t bone) { return at(bone, bone); };
    // A segment's centre lies halfway to the next bone, or at the bone itself when the next is
    // missing.
    const auto toward = [&](int32_t bone, int32_t next) { return Midpoint(p(bone), at(next, bone)); };

    float3 sum;
    float mass = 0.0f;
    for (int32_t bone = 0; bone < kLastBone; ++bone)
    {
        if (!HasBone(human, bone))
            continue;
        float3 centre;
        switch (bone)
        {
        case kHips:
            // The pelvis is centred between both upper legs and the spine; the hips' own position
            // counts only for those that are missing.
            centre =
                Scale(Add(Add(at(kLeftUpperLeg, kHips), at(kRightUpperLeg, kHips)), at(kSpine, kHips)), 1.0f / 3.0f);
            break;
        case kLeftUpperLeg:
            centre = toward(bone, kLeftLowerLeg);
            break;
        case kRightUpperLeg:
            centre = toward(bone, kRightLowerLeg);
            break;
        case kLeftLowerLeg:
            centre = toward(bone, kLeftFoot);
            break;
        case kRightLowerLeg:
            centre = toward(bone, kRightFoot);
            break;
        case kSpine:
            // Without a chest the spine stands for the whole trunk, so its centre moves up to the
            // arms: 0.1 + 2 * 0.45 = 1 keeps the weights a true average.
            centre = HasBone(human, kChest) ? toward(bone, kChest)
                                            : Add(Scale(p(bone), 0.1f),
                                                  Scale(Add(at(kLeftUpperArm, bone), at(kRightUpperArm, bone)), 0.45f));
            break;
        case kChest:
            // Neck and shoulders count only when all three exist; otherwise the upper arms mark
            // the top of the chest.
            centre = HasBone(human, kNeck) && HasBone(human, kLeftShoulder) && HasBone(human, kRightShoulder)
                         ? Scale(Add(Add(p(bone), p(kNeck)), Add(p(kLeftShoulder), p(kRightShoulder))), 0.25f)
                         : Scale(Add(Add(p(bone), at(kLeftUpperArm, bone)), at(kRightUpperArm, bone)), 1.0f / 3.0f);
            break;
        case kNeck:
            centre = toward(bone, kHead);
            break;
        case kLeftShoulder:
            centre = toward(bone, kLeftUpperArm);
            break;
        case kRightShoulder:
            centre = toward(bone, kRightUpperArm);
            break;
        case kLeftUpperArm:
            centre = toward(bone, kLeftLowerArm);
            break;
        case kRightUpperArm:
            centre = toward(bone, kRightLowerArm);
            break;
        case kLeftLowerArm:
            centre = toward(bone, kLeftHand);
            break;
        case kRightLowerArm:
            centre = toward(bone, kRightHand);
            break;
        // Bones with no segment of their own in the cases above count at their joint.
        default:
            centre = p(bone);
            break;
        }
        sum = Add(sum, Scale(centre, human.m_HumanBoneMass[bone]));
        // Only bones the rig has are summed, so the division below is by the mass really present.
        mass += human.m_HumanBoneMass[bone];
    }

    const float3 arms = Midpoint(at(kLeftUpperArm, kHips), at(kRightUpperArm, kHips));
    const float3 legs = Midpoint(at(kLeftUpperLeg, kHips), at(kRightUpperLeg, kHips));
    const float3 up = Normalize(Sub(arms, legs));
    // Adding the hip line and the shoulder line lets both turn the body, so a twisted trunk faces
    // between the two.
    const float3 right = Normalize(Add(Sub(at(kRightUpperLeg, kHips), at(kLeftUpperLeg, kHips)),
                                       Sub(at(kRightUpperArm, kHips), at(kLeftUpperArm, kHips))));
    const float3 forward = Normalize(Cross(right, up));
    // `right` need not be at right angles to `up`, so the side axis is rebuilt from the other two.
    // For right (1, 0, 0) and up (0, 1, 0), forward is (0, 0, 1) and side is (1, 0, 0) again.
    const float3 side = Cross(up, forward);

    xform centre;
    centre.t = Scale(sum, 1.0f / mass);
    // Takes the rig's own root rotation off, so a body frame equal to human.m_RootX.q gives the
    // identity.
    centre.q = QuatNormalize(QuatMul(QuatFromFrame(side, up, forward), QuatConj(human.m_RootX.q)));
    return centre;
}

float3 ComputeGoalHintPosition(const HumanConstant& human, const SkeletonPose& global, uint32_t goal)
{
    // The middle bone of each goal's limb: knee or elbow.
    constexpr BodyBone kMiddleBones[kLastGoal] = {kLeftLowerLeg, kRightLowerLeg, kLeftLowerArm, kRightLowerArm};
    // The rig must map this bone, and for a foot goal the foot as well.
    const float3 middle = global.m_X[BoneNode(human, kMiddleBones[goal])].t;
    if (goal >= 2)
        return middle;
    const int32_t foot = BoneNode(human, GoalBone(goal));
    const SkeletonAxes* axes = GetSkeletonAxes(*human.m_Skeleton, foot);
    // The axes' post rotation turns the node's frame into the foot's goal frame; a node without
    // axes uses its rotation alone.
    const float4 frame = QuatMul(global.m_X[foot].q, axes != nullptr ? axes->m_PostQ : QuatIdentity());
    // The knee's hint is moved against the foot frame's y axis by a quarter of the human's scale,
    // 0.25 units at scale 1. An elbow's hint is the joint itself.
    return Sub(middle, Scale(QuatRotate(frame, {0.0f, 1.0f, 0.0f}), 0.25f * human.m_Scale));
}

float4 GetGoalRotationOffset(uint32_t goal)
{
    // In goal order. Both feet share one rotation, a third of a turn, while the hands differ: the
    // right one's is a quarter turn about y.
    static const float4 kOffsets[kLastGoal] = {{0.5f, -0.5f, 0.5f, 0.5f},
                                               {0.5f, -0.5f, 0.5f, 0.5f},
                                               {0.70710677f, 0.0f, 0.70710677f, 0.0f},
                                               {0.0f, 0.70710677f, 0.0f, 0.70710677f}};
    return kOffsets[goal];
}
} // namespace kinetra
