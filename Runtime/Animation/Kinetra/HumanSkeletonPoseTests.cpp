/*
 * Runs whole poses through HumanPoseToSkeletonPose on the hand-built rig and checks the placed
 * goals, the root, the hips and the joints. MovingPose supplies repeatable input from a phase, and
 * Placed keeps a rig and its work pose together so that runs can be compared. Several tests run
 * two rigs that differ in one input and look at the difference. Comparisons with a tolerance of 0
 * or EXPECT_EQ expect identical floats, so they also catch a change in the order of arithmetic.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Animation/Kinetra/HumanPoseOperations.h"
#include "Runtime/Animation/Kinetra/HumanRigTestSupport.h"
#include "Runtime/Animation/Kinetra/HumanSkeletonPose.h"
#include "Runtime/Animation/Kinetra/KinetraTestSupport.h"
#include "Runtime/Animation/Kinetra/Math.h"
#include "Runtime/Animation/Kinetra/XformTestSupport.h"

namespace
{
using kinetra::float3;
using kinetra::float4;
using kinetra::HumanPose;
using kinetra::xform;
using namespace kinetra::math;

// Normalizes the rotation, so callers can write a quaternion by rough proportions.
xform MakeX(float3 t, float4 q)
{
    xform x;
    x.t = t;
    x.q = QuatNormalize(q);
    return x;
}

// A walking-like pose: every body muscle and finger value set, the root raised and turned, goals placed.
HumanPose MovingPose(float phase)
{
    // The step of 0.37 per index gives neighbouring muscles different values, so a mixed-up index
    // shows. Phase 0 is not a rest pose either: muscle 1 gets 0.6 * sin(0.37), about 0.22.
    HumanPose pose;
    for (int i = 0; i < kinetra::kHumanDoFCount; ++i)
        pose.m_DoFArray[i] = 0.6f * std::sin(phase + 0.37f * float(i));
    for (int i = 0; i < kinetra::kHandDoFCount; ++i)
        pose.m_LeftHandPose.m_DoFArray[i] = 0.4f * std::cos(phase + float(i));
    pose.m_RootX = MakeX({0.1f * phase, 0.95f, 0.3f}, {0.05f, std::sin(phase), 0.02f, 1.0f});
    pose.m_GoalArray[0].m_X = MakeX({-0.1f, 0.1f, 0.2f}, {0.0f, kHalfSqrt2, 0.0f, kHalfSqrt2});
    pose.m_GoalArray[1].m_X = MakeX({0.1f, 0.05f, -0.1f}, {0.1f, 0.0f, 0.0f, 1.0f});
    pose.m_GoalArray[2].m_X = MakeX({-0.4f, 1.0f, 0.1f}, {0.0f, 0.0f, 0.3f, 1.0f});
    pose.m_GoalArray[3].m_X = MakeX({0.4f, 1.1f, 0.0f}, {0.2f, 0.1f, 0.0f, 1.0f});
    return pose;
}

// Each instance has its own rig, so a test can change the human's scale or keep a local pose for
// comparison without affecting another run.
struct Placed
{
    explicit Placed(const HumanRigOptions& options = {}) : rig(options) {}
    void Run(const HumanPose& pose, const HumanPose* second = nullptr, const xform& placement = xform())
    {
        kinetra::HumanPoseToSkeletonPose(*rig.human, pose, second, placement, work, *rig.local, *rig.global);
    }
    HumanRig rig;
    HumanPose work;
};

TEST(HumanSkeletonPose, UnplacedRootAndGoalsStayWhereThePoseHasThemButTheFeetMoveByTheirLength)
{
    Placed placed;
    const HumanPose pose = MovingPose(0.5f);
    placed.Run(pose);
    // The default placement and an unscaled human leave the numbers as they are, hence no
    // tolerance.
    ExpectSameXform(pose.m_RootX, placed.work.m_RootX, 0.0f, "root");
    ExpectSameXform(pose.m_GoalArray[2].m_X, placed.work.m_GoalArray[2].m_X, 0.0f, "hand");
    // The left foot goal is turned a quarter about y: its own -x is world +z.
    const float footLength = placed.rig.AxesOf(placed.rig.Node(kinetra::kLeftFoot)).m_Length;
    xform foot = pose.m_GoalArray[0].m_X;
    foot.t.z += footLength;
    ExpectSameXform(foot, placed.work.m_GoalArray[0].m_X, 1e-6f, "left foot");
    foot = pose.m_GoalArray[1].m_X;
    foot.t = Add(foot.t, QuatRotate(foot.q, {-footLength, 0.0f, 0.0f}));
    ExpectSameXform(foot, placed.work.m_GoalArray[1].m_X, 1e-6f, "right foot");
    EXPECT_EQ(pose.m_DoFArray[17], placed.work.m_DoFArray[17]) << "the values are copied";
    ExpectSameXform(pose.m_RootX, placed.rig.local->m_X[0], 0.0f, "the skeleton's root takes the root");
}

TEST(HumanSkeletonPose, ThePlacementAndTheHumanScaleCarryRootAndGoals)
{
    Placed placed;
    placed.rig.human->m_Scale = 1.5f;
    const HumanPose pose = MovingPose(1.0f);
    const xform placement = MakeX({2.0f, 0.0f, -1.0f}, {0.0f, 0.3f, 0.0f, 1.0f});
    placed.Run(pose, nullptr, placement);
    xform scaled = pose.m_RootX;
    scaled.t = Scale(scaled.t, 1.5f);
    // The scale applies to the pose's offset before the placement, not to the placement itself.
    // The hand goal below goes from (0.4, 1.1, 0) to (0.6, 1.65, 0), while the placement's own (2,
    // 0, -1) stays as it is.
    ExpectSameXform(XformMul(placement, scaled), placed.work.m_RootX, 1e-6f, "root");
    scaled = pose.m_GoalArray[3].m_X;
    scaled.t = Scale(scaled.t, 1.5f);
    ExpectSameXform(XformMul(placement, scaled), placed.work.m_GoalArray[3].m_X, 1e-6f, "hand");
}

TEST(HumanSkeletonPose, TheBodyCentreOfThePlacedSkeletonIsTheRoot)
{
    // Whatever the muscles do to the limbs, the hips are set so that the centre of mass and the body's
    // facing come out as the pose's root.
    for (bool chest : {true, false})
        for (float phase : {0.0f, 0.7f, 2.1f})
        {
            SCOPED_TRACE(testing::Message() << "chest " << chest << " phase " << phase);
            // Leaving out the chest changes the parents of neck and shoulders and removes its
            // mass, so the centre is also checked on a differently built body.
            Placed placed(HumanRigOptions{chest, false});
            placed.Run(MovingPose(phase));
            // The run leaves scratch values in the global pose, so it is rebuilt from the final
            // local pose before the centre is measured.
            kinetra::LocalToGlobalPose(*placed.rig.skeleton, *placed.rig.local, *placed.rig.global);
            const xform centre = kinetra::ComputeHumanCentre(*placed.rig.human, *placed.rig.global);
            ExpectSameXform(placed.work.m_RootX, centre, 2e-5f, "centre");
        }
}

TEST(HumanSkeletonPose, MusclesTurnTheJointsAndASecondPoseTurnsThemInsteadButLeavesTheHips)
{
    Placed first;
    const HumanPose pose = MovingPose(0.3f);
    first.Run(pose);
    const int32_t knee = first.rig.Node(kinetra::kRightLowerLeg);
    // The knee takes muscle 30 on x and muscle 29 on z; y has no muscle and stays 0.
    const float4 values{pose.m_DoFArray[30], 0.0f, pose.m_DoFArray[29], 0.0f};
    EXPECT_EQ(kinetra::JointRotationFromDoF(&first.rig.AxesOf(knee), values), first.rig.local->m_X[knee].q);
    // Muscles only rotate the knee; its translation is still the one from the reference pose.
    EXPECT_EQ(first.rig.referencePose->m_X[knee].t, first.rig.local->m_X[knee].t);

    Placed both;
    const HumanPose second = MovingPose(1.9f);
    both.Run(pose, &second);
    const int32_t hips = both.rig.Node(kinetra::kHips);
    // Equal hips show that converting the second pose's muscles does not write to them, although
    // the other joints have changed.
    ExpectSameXform(first.rig.local->m_X[hips], both.rig.local->m_X[hips], 0.0f, "hips from the first pose");
    Placed secondOnly;
    secondOnly.Run(second);
    // The node index found in the first rig is valid here because rigs with equal options number
    // their nodes alike.
    EXPECT_EQ(secondOnly.rig.local->m_X[knee].q, both.rig.local->m_X[knee].q) << "joints from the second";
    ExpectSameXform(secondOnly.work.m_GoalArray[2].m_X, both.work.m_GoalArray[2].m_X, 0.0f, "goals from the second");
    ExpectSameXform(pose.m_RootX, both.work.m_RootX, 0.0f, "the root from the first");
}

TEST(HumanSkeletonPose, TranslationValuesMoveTheirBonesInTheirFrameBonesFrameOnlyWhereTheRigHasThem)
{
    HumanPose pose = MovingPose(0.4f);
    // The x value tells the rows apart: row 0 gets 0.01, row 3 gets 0.04 and row 6 gets 0.07.
    for (int i = 0; i < kinetra::kHumanTDoFCount; ++i)
        pose.m_TDoFArray[i] = {0.01f * float(i + 1), 0.02f, -0.03f};

    Placed without;
    without.Run(pose);
    Placed reference;
    // The same pose with zero offsets serves as the baseline, so any difference between two runs
    // comes from the translation values alone.
    HumanPose still = pose;
    for (float3& value : still.m_TDoFArray)
        value = {};
    reference.Run(still);
    for (uint32_t node = 0; node < without.rig.skeleton->m_Count; ++node)
        EXPECT_EQ(reference.rig.local->m_X[node], without.rig.local->m_X[node]) << "no translation values: " << node;

    // The spine's offset lies in the hips' frame, scaled by the human scale.
    Placed with(HumanRigOptions{true, true});
    // Both rigs need the same scale, or the baseline would differ by more than the offsets.
    with.rig.human->m_Scale = 2.0f;
    with.Run(pose);
    Placed unmoved(HumanRigOptions{true, true});
    unmoved.rig.human->m_Scale = 2.0f;
    unmoved.Run(still);
    // Subtracts local translations, so the result is in the space of the bone's parent.
    const auto offset = [&](Placed& a, Placed& b, kinetra::BodyBone bone)
    { return Sub(a.rig.local->m_X[a.rig.Node(bone)].t, b.rig.local->m_X[b.rig.Node(bone)].t); };
    const float3 spine = offset(with, unmoved, kinetra::kSpine);
    // Row 0 holds (0.01, 0.02, -0.03), doubled by the human scale. The hips are also the spine's
    // parent, so their rotation cancels on the way back to local space.
    EXPECT_NEAR(0.02f, spine.x, 1e-5f);
    EXPECT_NEAR(0.04f, spine.y, 1e-5f);
    EXPECT_NEAR(-0.06f, spine.z, 1e-5f);
    // This only asks for a visible move; row 6 at scale 2 offers 0.14 along the chest's x.
    const float3 rightShoulder = offset(with, unmoved, kinetra::kRightShoulder);
    EXPECT_GT(std::fabs(rightShoulder.x), 1e-3f);

    // Without a chest the chest's row and the three rows in its frame are skipped; the others still apply.
    Placed noChest(HumanRigOptions{false, true});
    noChest.Run(pose);
    Placed noChestUnmoved(HumanRigOptions{false, true});
    noChestUnmoved.Run(still);
    // These bones exist but their frame bone does not, so their offsets must be exactly zero.
    for (kinetra::BodyBone bone : {kinetra::kNeck, kinetra::kLeftShoulder, kinetra::kRightShoulder})
        EXPECT_EQ(float3{}, offset(noChest, noChestUnmoved, bone)) << kinetra::GetBodyBoneName(bone);
    // Row 3 uses the hips' frame and still applies; this rig keeps its default scale, so 0.04
    // arrives undoubled.
    EXPECT_NEAR(0.04f, offset(noChest, noChestUnmoved, kinetra::kLeftUpperLeg).x, 1e-5f);
}
} // namespace
