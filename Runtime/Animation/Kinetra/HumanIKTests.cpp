/*
 * Runs the look-at and goal solver on a small test rig and checks where heads, eyes, feet and
 * hands end up, and which inputs must change nothing. Each test builds fresh rigs, places targets
 * relative to the bones' current positions, solves, and refreshes the global pose before measuring
 * in it. Tests of skipped or clamped steps compare two runs for exact equality, which works
 * because both then go through the same arithmetic. The last test feeds in unusable values and
 * checks that the local pose stays finite.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "Runtime/Animation/Kinetra/HumanIK.h"
#include "Runtime/Animation/Kinetra/HumanRigTestSupport.h"
#include "Runtime/Animation/Kinetra/JointDoF.h"
#include "Runtime/Animation/Kinetra/SolverMath.h"
#include "Runtime/Animation/Kinetra/XformTestSupport.h"

namespace
{
using kinetra::BodyBone;
using kinetra::float3;
using kinetra::float4;
using kinetra::HumanPose;
using namespace kinetra::math;

// The rig with its elbows and knees bent (a straight limb has no bend axis), the global pose current.
struct IKRig
{
    // Starts from the reference pose, bends the four middle joints, and refreshes last, because
    // the solver expects local and global pose to agree on entry.
    explicit IKRig(const HumanRigOptions& options = {}) : rig(options)
    {
        kinetra::CopySkeletonPose(*rig.referencePose, *rig.local);
        for (const BodyBone bone :
             {kinetra::kLeftLowerLeg, kinetra::kRightLowerLeg, kinetra::kLeftLowerArm, kinetra::kRightLowerArm})
        {
            const float4 bend{0.0f, 0.0f, 0.6f, 0.0f};
            kinetra::SetJointDoF(*rig.skeleton, *rig.local, &bend, rig.Node(bone));
        }
        work = kinetra::CreateSkeletonPose(rig.skeleton, blocks);
        Refresh();
    }
    // Runs before the members are destroyed, so the allocator still exists when the work pose is
    // given back to it.
    ~IKRig() { kinetra::DestroySkeletonPose(work, blocks); }
    // Also needed after a solve, which leaves global transforms current only along the chains it
    // recomputed.
    void Refresh() { kinetra::LocalToGlobalPose(*rig.skeleton, *rig.local, *rig.global); }
    void Solve(const HumanPose& pose) { kinetra::SolveHumanIK(*rig.human, pose, *rig.local, *rig.global, *work); }
    float3 At(BodyBone bone) const { return rig.global->m_X[rig.Node(bone)].t; }
    // The axis in the bone's joint frame, turned to global space. It is the frame the solver aims
    // with: a head looks along -y of it, an eye along +x.
    float3 FrameAxis(BodyBone bone, const float3& axis) const
    {
        const int32_t node = rig.Node(bone);
        return QuatRotate(QuatNormalize(QuatMul(rig.global->m_X[node].q, rig.AxesOf(node).m_PostQ)), axis);
    }
    // A copy, so it can be kept as the state before a solve.
    std::vector<kinetra::xform> Local() const
    {
        return {rig.local->m_X.Get(), rig.local->m_X.Get() + rig.local->m_Count};
    }

    HumanRig rig;
    kinetra::memory::ChainedAllocator blocks{4096};
    kinetra::SkeletonPose* work = nullptr;
};

// The cosine of the angle between the two, 1 when they point the same way. A tolerance of 1e-4
// lets through about 0.8 degrees, 1e-5 about 0.26. Neither vector may have zero length.
float Alignment(const float3& a, const float3& b)
{
    return Dot(a, b) / (Length(a) * Length(b));
}

// Every goal placed within reach of its limb, with hints to the side; weights as given.
HumanPose PoseWithEverything(const IKRig& ik, float weight)
{
    HumanPose pose;
    pose.m_LookAtPosition = Add(ik.At(kinetra::kHead), {0.3f, -0.8f, 1.0f});
    // The first lane is the look-at clamp, so a weight of 1 also asks for the tightest cone.
    pose.m_LookAtWeight = {weight, weight, weight, weight};
    const float3 offsets[] = {{0.05f, -0.7f, 0.2f}, {-0.05f, -0.7f, 0.25f}, {-0.3f, -0.2f, 0.15f}, {0.3f, -0.1f, 0.2f}};
    const BodyBone tops[] = {kinetra::kLeftUpperLeg, kinetra::kRightUpperLeg, kinetra::kLeftUpperArm,
                             kinetra::kRightUpperArm};
    for (int goal = 0; goal < kinetra::kLastGoal; ++goal)
    {
        kinetra::HumanGoal& g = pose.m_GoalArray[goal];
        g.m_X.t = Add(ik.At(tops[goal]), offsets[goal]);
        // Depends on the goal index, so swapped goals would not go unnoticed.
        g.m_X.q = QuatNormalize({0.1f * float(goal), 0.3f, -0.2f, 1.0f});
        g.m_WeightT = weight;
        g.m_WeightR = weight;
        g.m_HintT = Add(ik.At(tops[goal]), {0.0f, -0.2f, 1.0f});
        g.m_HintWeightT = weight;
    }
    return pose;
}

TEST(HumanIK, WeightsNotAboveZeroLeaveThePosesAndWeightsAboveOneActAsOne)
{
    for (const float weight : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()})
    {
        SCOPED_TRACE(testing::Message() << "weight " << weight);
        IKRig ik;
        const auto local = ik.Local();
        const std::vector<kinetra::xform> global(ik.rig.global->m_X.Get(),
                                                 ik.rig.global->m_X.Get() + ik.rig.global->m_Count);
        ik.Solve(PoseWithEverything(ik, weight));
        EXPECT_EQ(local, ik.Local());
        // Compared as bytes: with all weights off, not even a recomputation of the global pose may
        // take place.
        EXPECT_EQ(0, std::memcmp(global.data(), ik.rig.global->m_X.Get(), global.size() * sizeof(kinetra::xform)));
    }
    // Two eyes are mapped so that the eye weight takes part as well.
    IKRig one({.eyes = 2});
    one.Solve(PoseWithEverything(one, 1.0f));
    IKRig more({.eyes = 2});
    more.Solve(PoseWithEverything(more, 3.0f));
    // Exact equality holds because 3 is clamped to 1 before it is used.
    EXPECT_EQ(one.Local(), more.Local());
}

TEST(HumanIK, TheBodyWithoutAChestTurnsTheSpineByTheFullWeight)
{
    IKRig ik({.chest = false});
    HumanPose pose;
    pose.m_LookAtPosition = Add(ik.At(kinetra::kHead), {0.8f, -0.5f, 1.0f});
    // Body weight alone. With a chest the spine would get half of it, and the check below would
    // not hold for the spine by itself.
    pose.m_LookAtWeight = {0.0f, 1.0f, 0.0f, 0.0f};
    // Measured before the solve, as the solver takes the distance from the head's position on
    // entry.
    const float distance = Length(Sub(pose.m_LookAtPosition, ik.At(kinetra::kHead)));
    ik.Solve(pose);
    ik.Refresh();
    // The point the head looks at from the target's distance now lies in the target's direction from the spine.
    const float3 ahead = Sub(ik.At(kinetra::kHead), Scale(ik.FrameAxis(kinetra::kHead, {0.0f, 1.0f, 0.0f}), distance));
    const float3 spine = ik.At(kinetra::kSpine);
    // The spine can only turn about itself, so what lines up is the direction from the spine, not
    // the head's own line of sight.
    EXPECT_NEAR(Alignment(Sub(ahead, spine), Sub(pose.m_LookAtPosition, spine)), 1.0f, 1e-5f);
}

TEST(HumanIK, TheHeadLooksAtTheTargetFromTheEyeCentreAndTheMappedEyesFollow)
{
    struct Case
    {
        int eyes;
        bool neck;
    };
    for (const Case c : {Case{0, true}, Case{1, true}, Case{2, true}})
    {
        SCOPED_TRACE(testing::Message() << c.eyes << " eyes");
        IKRig ik({.eyes = c.eyes});
        HumanPose pose;
        pose.m_LookAtPosition = Add(ik.At(kinetra::kHead), {-0.6f, -0.4f, 1.0f});
        pose.m_LookAtWeight = {0.0f, 0.0f, 1.0f, 1.0f};
        ik.Solve(pose);
        ik.Refresh();
        // With both eyes the head aims from the point between them, so its own line of sight need
        // not pass through the target.
        if (c.eyes < 2)
        {
            // The eye centre is the head itself: the head's look direction meets the target.
            const float3 look = Scale(ik.FrameAxis(kinetra::kHead, {0.0f, 1.0f, 0.0f}), -1.0f);
            EXPECT_NEAR(Alignment(look, Sub(pose.m_LookAtPosition, ik.At(kinetra::kHead))), 1.0f, 1e-4f);
        }
        if (c.eyes >= 1)
        {
            // The eye turns about its own position, so its line of sight is measured from there.
            const float3 eyeLook = ik.FrameAxis(kinetra::kLeftEye, {1.0f, 0.0f, 0.0f});
            EXPECT_NEAR(Alignment(eyeLook, Sub(pose.m_LookAtPosition, ik.At(kinetra::kLeftEye))), 1.0f, 1e-4f);
        }
    }
    // One eye missing: the head turns exactly as without eyes.
    IKRig none;
    IKRig one({.eyes = 1});
    HumanPose pose;
    pose.m_LookAtPosition = Add(none.At(kinetra::kHead), {-0.6f, -0.4f, 1.0f});
    // The eye weight is off, leaving the head's turn as the thing compared. The node is looked up
    // in each rig, since an added eye may shift the indices.
    pose.m_LookAtWeight = {0.0f, 0.0f, 1.0f, 0.0f};
    none.Solve(pose);
    one.Solve(pose);
    EXPECT_EQ(none.rig.local->m_X[none.rig.Node(kinetra::kHead)], one.rig.local->m_X[one.rig.Node(kinetra::kHead)]);
}

TEST(HumanIK, DegenerateLookAtTargetsLeaveThePoseOrKeepItFinite)
{
    // At the eye centre: nothing moves.
    {
        IKRig ik({.eyes = 2});
        const auto before = ik.Local();
        HumanPose pose;
        const float3 left = ik.rig.referencePose->m_X[ik.rig.Node(kinetra::kLeftEye)].t;
        const float3 right = ik.rig.referencePose->m_X[ik.rig.Node(kinetra::kRightEye)].t;
        // Rebuilds the eye centre the solver computes. The mean is added without the head's
        // rotation or scale, so this depends on the rig's head having neither at rest.
        pose.m_LookAtPosition = Add(ik.At(kinetra::kHead), Scale(Add(left, right), 0.5f));
        pose.m_LookAtWeight = {1.0f, 1.0f, 1.0f, 1.0f};
        ik.Solve(pose);
        EXPECT_EQ(before, ik.Local());
    }
    // Straight behind the head (opposite its look direction) with a clamp: finite.
    for (const float clamp : {0.5f, 1.0f})
    {
        IKRig ik;
        HumanPose pose;
        // The head looks along -y of its frame, so one unit along +y is exactly behind it, where
        // the shortest turn has no definite axis.
        pose.m_LookAtPosition = Add(ik.At(kinetra::kHead), ik.FrameAxis(kinetra::kHead, {0.0f, 1.0f, 0.0f}));
        // 0.5 allows 90 degrees and 1 allows none, so the target is outside the cone in both runs.
        pose.m_LookAtWeight = {clamp, 1.0f, 1.0f, 1.0f};
        ik.Solve(pose);
        for (const kinetra::xform& x : ik.Local())
        {
            EXPECT_TRUE(IsFinite(x.q));
            EXPECT_TRUE(IsFinite(x.t));
        }
    }
}

TEST(HumanIK, TheClampLeavesATargetWithinItsConeAndPullsOneOutsideItTowardsTheLookDirection)
{
    // The rig's head looks along -y; a clamp of 0.75 allows 45 degrees either side.
    const auto headAfter = [](float clamp, const float3& offset)
    {
        // Body and eye weights stay 0, so the returned look direction comes from the head stage
        // and the clamp alone.
        IKRig ik;
        HumanPose pose;
        pose.m_LookAtPosition = Add(ik.At(kinetra::kHead), offset);
        pose.m_LookAtWeight = {clamp, 0.0f, 1.0f, 0.0f};
        ik.Solve(pose);
        ik.Refresh();
        return Scale(ik.FrameAxis(kinetra::kHead, {0.0f, 1.0f, 0.0f}), -1.0f);
    };
    // About 12.6 degrees off the look direction, well inside the 45 the clamp allows.
    const float3 within{0.2f, -1.0f, 0.1f};
    const float3 look = headAfter(0.75f, within);
    // A clamp of 0 switches the clamp step off, so this compares with the unclamped result.
    EXPECT_NEAR(Alignment(look, headAfter(0.0f, within)), 1.0f, 1e-6f);
    // Sideways (90 degrees off): the target is pulled towards the look direction, so the head stops short.
    const float3 outside{1.0f, 0.0f, 0.0f};
    const float3 clamped = headAfter(0.75f, outside);
    EXPECT_LT(Alignment(clamped, outside), 0.99f);
    const float3 down{0.0f, -1.0f, 0.0f};
    // Without a clamp the head turns the full 90 degrees and its alignment with down is near 0.
    // The clamped head must keep more than about 0.2, that is, stop before roughly 78 degrees.
    EXPECT_GT(Alignment(clamped, down), Alignment(headAfter(0.0f, outside), down) + 0.2f);
}

TEST(HumanIK, GoalsPlaceTheEndsTurnThemAndHintsApplyWithoutAPositionWeight)
{
    // Positions alone, then with rotations (the test rig's legs run along -y, not along their joint's x
    // axis, so moving a foot's twist onto the shin also swings the shin there).
    for (const float rotationWeight : {0.0f, 1.0f})
    {
        SCOPED_TRACE(testing::Message() << "rotation weight " << rotationWeight);
        IKRig ik;
        HumanPose pose = PoseWithEverything(ik, 1.0f);
        for (kinetra::HumanGoal& g : pose.m_GoalArray)
        {
            // A hint turns the limb as well, so hints are switched off to judge positions and
            // rotations by themselves.
            g.m_HintWeightT = 0.0f;
            g.m_WeightR = rotationWeight;
        }
        // The look-at would turn the spine and move the shoulders away from where the hand goals
        // were measured.
        pose.m_LookAtWeight = {};
        ik.Solve(pose);
        ik.Refresh();
        const BodyBone ends[] = {kinetra::kLeftFoot, kinetra::kRightFoot, kinetra::kLeftHand, kinetra::kRightHand};
        for (int goal = 0; goal < kinetra::kLastGoal; ++goal)
        {
            SCOPED_TRACE(testing::Message() << "goal " << goal);
            const int32_t node = ik.rig.Node(ends[goal]);
            // Goals 2 and 3 are the hands, whose positions must hold even after their rotations
            // are applied.
            if (rotationWeight == 0.0f || goal >= 2)
            {
                const float3 at = ik.At(ends[goal]);
                EXPECT_NEAR(at.x, pose.m_GoalArray[goal].m_X.t.x, 1e-4f);
                EXPECT_NEAR(at.y, pose.m_GoalArray[goal].m_X.t.y, 1e-4f);
                EXPECT_NEAR(at.z, pose.m_GoalArray[goal].m_X.t.z, 1e-4f);
            }
            if (rotationWeight > 0.0f)
            {
                // Goal rotations are given for the joint frame, so the post rotation is included
                // before comparing.
                const float4 frame = QuatNormalize(QuatMul(ik.rig.global->m_X[node].q, ik.rig.AxesOf(node).m_PostQ));
                ExpectSameRotation(pose.m_GoalArray[goal].m_X.q, frame, 1e-4f, "goal rotation");
            }
        }
    }

    IKRig hinted;
    HumanPose hintOnly;
    // Off to the side, away from the plane the bent knee lies in, so the limb has to swing to
    // follow it.
    hintOnly.m_GoalArray[0].m_HintT = Add(hinted.At(kinetra::kLeftUpperLeg), {-1.0f, -0.2f, 0.0f});
    hintOnly.m_GoalArray[0].m_HintWeightT = 1.0f;
    const auto before = hinted.Local();
    hinted.Solve(hintOnly);
    const int32_t top = hinted.rig.Node(kinetra::kLeftUpperLeg);
    // A hint swings the whole limb by turning its top bone, so that bone must change and the loop
    // below expects all other local transforms to be untouched.
    EXPECT_FALSE(before[top] == hinted.rig.local->m_X[top]);
    for (uint32_t n = 0; n < before.size(); ++n)
    {
        if (int32_t(n) != top)
        {
            EXPECT_EQ(before[n], hinted.rig.local->m_X[n]) << n;
        }
    }
}
} // namespace
namespace
{
// Checks every component of translation, rotation and scale, since a non-finite value in one of
// them is enough to spoil the children.
bool AllFinite(const kinetra::SkeletonPose& pose)
{
    for (uint32_t n = 0; n < pose.m_Count; ++n)
    {
        const kinetra::xform& x = pose.m_X[n];
        for (const float v : {x.t.x, x.t.y, x.t.z, x.q.x, x.q.y, x.q.z, x.q.w, x.s.x, x.s.y, x.s.z})
        {
            if (!std::isfinite(v))
                return false;
        }
    }
    return true;
}

TEST(HumanIK, GoalsAndTargetsAtNoFiniteOrUsableValueKeepEveryTransformFiniteAndBadRotationsAreSkipped)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case
    {
        const char* what;
        // A plain function pointer, which a lambda without captures converts to; this is why the
        // NaN and the infinity are handed in as parameters.
        void (*spoil)(HumanPose&, kinetra::HumanGoal&, float nan, float inf);
        // Set where the rotation itself is unusable and the solve must equal one with that
        // rotation weight at 0.
        bool rotationSkipped;
    };
    const Case cases[] = {
        {"NaN hint", [](HumanPose&, kinetra::HumanGoal& g, float nan, float) { g.m_HintT.x = nan; }, false},
        {"hint far away",
         [](HumanPose&, kinetra::HumanGoal& g, float, float) {
             // Finite, but its square overflows a float, so lengths computed from it can become
             // infinite.
             g.m_HintT = {1e30f, 1e30f, 1e30f};
         },
         false},
        {"infinite goal position", [](HumanPose&, kinetra::HumanGoal& g, float, float inf) { g.m_X.t.y = inf; }, false},
        {"goal position far away",
         [](HumanPose&, kinetra::HumanGoal& g, float, float) {
             g.m_X.t = {1e30f, -1e30f, 1e30f};
         },
         false},
        {"look-at target far away",
         [](HumanPose& p, kinetra::HumanGoal&, float, float) {
             p.m_LookAtPosition = {1e30f, 1e30f, 1e30f};
         },
         false},
        {"NaN look-at lane", [](HumanPose& p, kinetra::HumanGoal&, float nan, float) { p.m_LookAtWeight.y = nan; },
         false},
        {"infinite weights",
         [](HumanPose& p, kinetra::HumanGoal& g, float, float inf)
         {
             // Infinity is above 0, so it counts as a weight of 1 rather than switching the step
             // off.
             p.m_LookAtWeight = {inf, inf, inf, inf};
             g.m_WeightT = inf;
         },
         false},
        {"NaN goal rotation", [](HumanPose&, kinetra::HumanGoal& g, float nan, float) { g.m_X.q.x = nan; }, true},
        {"zero goal rotation", [](HumanPose&, kinetra::HumanGoal& g, float, float) { g.m_X.q = {}; }, true},
        {"goal rotation too long to normalise",
         [](HumanPose&, kinetra::HumanGoal& g, float, float) {
             // Each component is finite, so a finiteness test alone lets it pass. It is the
             // squared length that overflows, as 1e60 is beyond the float range.
             g.m_X.q = {1e30f, 1e30f, 0.0f, 1.0f};
         },
         true},
    };
    for (const Case& c : cases)
    {
        // Each case is tried on each limb, while the other three keep their usable goals.
        for (int goal = 0; goal < kinetra::kLastGoal; ++goal)
        {
            SCOPED_TRACE(testing::Message() << c.what << ", goal " << goal);
            IKRig ik({.eyes = 2});
            HumanPose pose = PoseWithEverything(ik, 1.0f);
            c.spoil(pose, pose.m_GoalArray[goal], nan, inf);
            ik.Solve(pose);
            EXPECT_TRUE(AllFinite(*ik.rig.local));
            if (c.rotationSkipped)
            {
                IKRig without({.eyes = 2});
                HumanPose skipped = PoseWithEverything(without, 1.0f);
                // Only the rotation is switched off: the limb's position and hint must still act
                // in both runs, and the other goals must come out the same.
                skipped.m_GoalArray[goal].m_WeightR = 0.0f;
                without.Solve(skipped);
                EXPECT_EQ(without.Local(), ik.Local());
            }
        }
    }
}
} // namespace
