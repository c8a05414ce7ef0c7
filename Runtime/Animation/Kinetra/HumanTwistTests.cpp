/*
 * Checks the twist solvers on a humanoid rig by comparing rotations taken before and after each
 * call. The pair tests pose two neighbouring bones through TwistRig, run one solver and expect the
 * child's combined rotation and the parent's direction to hold while the twist value moves. The
 * whole-body test compares global rotations of hands and feet, and the last test checks the chain,
 * mirror and alignment helpers against products built by hand. Snapshots must be taken before the
 * solver runs, because it edits the local pose in place.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Runtime/Animation/Kinetra/HumanRigTestSupport.h"
#include "Runtime/Animation/Kinetra/HumanTwist.h"
#include "Runtime/Animation/Kinetra/JointDoF.h"
#include "Runtime/Animation/Kinetra/SolverMath.h"
#include "Runtime/Animation/Kinetra/XformTestSupport.h"

namespace
{
using kinetra::BodyBone;
using kinetra::float3;
using kinetra::float4;
using namespace kinetra::math;

// The rig with joint values on a pair, plus a work pose.
struct TwistRig
{
    // Starts from the reference pose, so bones outside the pair stay at their reference rotations.
    // The values go through SetJointDoF and therefore count in fractions of each joint's limits,
    // not in radians.
    TwistRig(BodyBone parentBone, BodyBone childBone, const float4& parentValues, const float4& childValues)
        : p(rig.Node(parentBone)), c(rig.Node(childBone))
    {
        kinetra::CopySkeletonPose(*rig.referencePose, *rig.local);
        kinetra::SetJointDoF(*rig.skeleton, *rig.local, &parentValues, p);
        kinetra::SetJointDoF(*rig.skeleton, *rig.local, &childValues, c);
        work = kinetra::CreateSkeletonPose(rig.skeleton, blocks);
    }
    // The body runs before the members are destroyed, so the allocator still exists when the pose
    // is handed back to it.
    ~TwistRig() { kinetra::DestroySkeletonPose(work, blocks); }
    // The child's rotation relative to the parent's parent.
    float4 PairRotation() const { return QuatMul(rig.local->m_X[p].q, rig.local->m_X[c].q); }
    // The same construction as the solver's private BoneAxis, repeated here: the x axis carried
    // through the post-rotation and then the local rotation.
    float3 ParentAxis() const
    {
        return QuatRotate(QuatNormalize(QuatMul(rig.local->m_X[p].q, rig.AxesOf(p).m_PostQ)), {1.0f, 0.0f, 0.0f});
    }

    // Must stay declared ahead of p and c, whose initialisers look up nodes in it; members are
    // built in declaration order.
    HumanRig rig;
    int32_t p;
    int32_t c;
    kinetra::memory::ChainedAllocator blocks{4096};
    kinetra::SkeletonPose* work = nullptr;
};

TEST(HumanTwist, TheParentKeepsItsShareOfTwistAndDirectionWhileTheChildKeepsItsOrientation)
{
    struct Case
    {
        BodyBone parent;
        BodyBone child;
        float factor;
    };
    // Parents of type 1 (the rig's arms and legs), both ends of the factor and one between.
    const Case cases[] = {{kinetra::kLeftLowerArm, kinetra::kLeftHand, 1.0f},
                          {kinetra::kLeftLowerArm, kinetra::kLeftHand, 0.0f},
                          {kinetra::kRightUpperLeg, kinetra::kRightLowerLeg, 0.5f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "parent " << c.parent << " factor " << c.factor);
        // Non-zero y and z give the parent a swing, so a solver that disturbed the bone's
        // direction while scaling x would be noticed.
        const float4 parentValues{0.7f, 0.3f, -0.4f, 0.0f};
        TwistRig pair(c.parent, c.child, parentValues, {0.2f, -0.5f, 0.6f, 0.0f});
        const float4 pairBefore = pair.PairRotation();
        const float4 parentBefore = pair.rig.local->m_X[pair.p].q;
        const float3 axisBefore = pair.ParentAxis();
        const float4 factor{c.factor, c.factor, c.factor, c.factor};
        kinetra::DistributeBoneTwist(*pair.rig.human, *pair.rig.local, *pair.work, c.parent, c.child, &factor);

        // The twist the parent loses has to reappear in the child, which leaves the product of the
        // two local rotations as it was.
        ExpectSameRotation(pairBefore, pair.PairRotation(), 1e-5f, "child orientation");
        const float3 axis = pair.ParentAxis();
        EXPECT_NEAR(Dot(axis, axisBefore), 1.0f, 1e-5f) << "parent direction";
        const float4 values = kinetra::GetJointDoF(*pair.rig.skeleton, *pair.rig.local, pair.p);
        // Only x is scaled: 0.7 at factor 0.5 must read 0.35, and at factor 0 it must read 0.
        EXPECT_NEAR(values.x, parentValues.x * c.factor, 1e-4f);
        if (c.factor == 1.0f)
            ExpectSameRotation(parentBefore, pair.rig.local->m_X[pair.p].q, 1e-5f, "factor 1 keeps the parent");
    }
}

TEST(HumanTwist, HumanTwistsFollowTheFactorsOfEachLimbAndLeaveEveryOrientationBelowThem)
{
    HumanRig rig;
    // Four different factors, so that a limb reading the wrong one gives a wrong value.
    rig.human->m_ArmTwist = 0.5f;
    rig.human->m_ForeArmTwist = 0.25f;
    rig.human->m_UpperLegTwist = 1.0f;
    rig.human->m_LegTwist = 0.0f;
    kinetra::CopySkeletonPose(*rig.referencePose, *rig.local);
    // Starts at 1, leaving node 0 in its reference pose. Every posed node gets the same x of 0.4,
    // so an expected twist is simply 0.4 times the bone's factor.
    for (uint32_t n = 1; n < rig.local->m_Count; ++n)
    {
        const float4 values{0.4f, 0.1f * float(n % 3), -0.2f, 0.0f};
        kinetra::SetJointDoF(*rig.skeleton, *rig.local, &values, int32_t(n));
    }
    kinetra::memory::ChainedAllocator blocks{4096};
    kinetra::SkeletonPose* global = kinetra::CreateSkeletonPose(rig.skeleton, blocks);
    kinetra::SkeletonPose* work = kinetra::CreateSkeletonPose(rig.skeleton, blocks);
    kinetra::LocalToGlobalPose(*rig.skeleton, *rig.local, *global);
    // A copy is needed because the same global pose is filled again after the solver has run.
    std::vector<kinetra::xform> before(global->m_X.Get(), global->m_X.Get() + global->m_Count);

    kinetra::DistributeHumanTwists(*rig.human, *rig.local, *work);
    kinetra::LocalToGlobalPose(*rig.skeleton, *rig.local, *global);
    // Upper bones keep their share; a lower bone's value also takes up what its upper bone gave away, so
    // only the lower legs, whose upper pair keeps everything, read their own factor.
    struct Expect
    {
        BodyBone bone;
        float twist;
    };
    // An upper arm keeps 0.4 * 0.5 = 0.2 and an upper leg 0.4 * 1 = 0.4. The forearms are left out
    // because their value mixes their own share with what the upper arm passed down.
    const Expect expects[] = {{kinetra::kLeftUpperArm, 0.2f},
                              {kinetra::kRightUpperLeg, 0.4f},
                              {kinetra::kRightLowerLeg, 0.0f},
                              {kinetra::kLeftLowerLeg, 0.0f}};
    for (const Expect& e : expects)
        EXPECT_NEAR(kinetra::GetJointDoF(*rig.skeleton, *rig.local, rig.Node(e.bone)).x, e.twist, 1e-4f) << e.bone;
    for (const BodyBone end : {kinetra::kLeftHand, kinetra::kRightHand, kinetra::kLeftFoot, kinetra::kRightFoot})
        ExpectSameRotation(before[rig.Node(end)].q, global->m_X[rig.Node(end)].q, 1e-5f, "end orientation");
    kinetra::DestroySkeletonPose(work, blocks);
    kinetra::DestroySkeletonPose(global, blocks);
}

TEST(HumanTwist, TheEndsTwistMovesOntoTheMiddleBoneUnlessItIsBelowTheMinimum)
{
    // Below 0.05 degrees: nothing moves, bit for bit.
    {
        const float tiny = 0.0002f; // of a limit near 0.6 rad: about 0.007 degrees
        TwistRig pair(kinetra::kLeftLowerArm, kinetra::kLeftHand, {0.3f, 0.2f, 0.4f, 0.0f}, {tiny, 0.0f, 0.0f, 0.0f});
        const std::vector<kinetra::xform> before(pair.rig.local->m_X.Get(),
                                                 pair.rig.local->m_X.Get() + pair.rig.local->m_Count);
        kinetra::TransferEndTwist(*pair.rig.human, *pair.rig.local, *pair.work, kinetra::kLeftLowerArm,
                                  kinetra::kLeftHand, 1, 0.05f);
        // Exact equality is fair here: the loop ends before its first write to the local pose, and
        // the preparation before it writes to the work pose only.
        for (uint32_t n = 0; n < pair.rig.local->m_Count; ++n)
            EXPECT_EQ(before[n], pair.rig.local->m_X[n]) << n;
    }
    // One iteration runs only the branch that starts from the rest rotations; four allow the later
    // passes, which strip the twist from the end's current rotation.
    for (const int32_t iterations : {1, 4})
    {
        SCOPED_TRACE(testing::Message() << iterations << " iterations");
        TwistRig pair(kinetra::kLeftLowerArm, kinetra::kLeftHand, {0.3f, 0.2f, 0.4f, 0.0f}, {0.8f, 0.3f, -0.2f, 0.0f});
        const float4 pairBefore = pair.PairRotation();
        const float3 axisBefore = pair.ParentAxis();
        const float twistBefore = kinetra::GetJointDoF(*pair.rig.skeleton, *pair.rig.local, pair.c).x;
        kinetra::TransferEndTwist(*pair.rig.human, *pair.rig.local, *pair.work, kinetra::kLeftLowerArm,
                                  kinetra::kLeftHand, iterations, 0.05f);
        ExpectSameRotation(pairBefore, pair.PairRotation(), 1e-5f, "end orientation");
        EXPECT_NEAR(Dot(pair.ParentAxis(), axisBefore), 1.0f, 1e-5f) << "middle direction";
        const float twistAfter = kinetra::GetJointDoF(*pair.rig.skeleton, *pair.rig.local, pair.c).x;
        // The twist need not reach zero, since realigning the middle bone hands part of the turn
        // back to the end. The bound asks for less than a quarter of it to remain, so about 0.8
        // must fall below 0.2.
        EXPECT_LT(std::fabs(twistAfter), 0.25f * std::fabs(twistBefore));
    }
}

TEST(HumanTwist, ChainRotationsAlignmentAndMirroredRotations)
{
    HumanRig rig;
    kinetra::CopySkeletonPose(*rig.referencePose, *rig.local);
    // The constant 0.2 in z keeps each rotation away from identity, which matters when the chain
    // is reset to identity further down.
    for (uint32_t n = 0; n < rig.local->m_Count; ++n)
        rig.local->m_X[n].q = QuatNormalize({0.1f * float(n % 4), -0.05f * float(n % 3), 0.2f, 1.0f});
    kinetra::memory::ChainedAllocator blocks{4096};
    kinetra::SkeletonPose* global = kinetra::CreateSkeletonPose(rig.skeleton, blocks);
    const int32_t hand = rig.Node(kinetra::kLeftHand);
    const int32_t foot = rig.Node(kinetra::kLeftFoot);

    // Down from the root, then back up past a stop that is not an ancestor (the foot): to the root.
    kinetra::ChainLocalToGlobalRotation(*rig.skeleton, *rig.local, *global, hand, 0);
    float4 product = QuatIdentity();
    std::vector<int32_t> chain;
    for (int32_t n = hand; n != -1; n = rig.skeleton->m_Node[n].m_ParentId)
        chain.insert(chain.begin(), n);
    // Multiplies from the root downwards, parent on the left, as an independent reference for the
    // recursive pass.
    for (const int32_t n : chain)
        product = QuatNormalize(QuatMul(product, rig.local->m_X[n].q));
    ExpectSameRotation(product, global->m_X[hand].q, 1e-5f, "chain to global");
    ExpectSameRotation(product, kinetra::GetMirroredGlobalRotation(*rig.skeleton, *rig.local, hand), 1e-5f,
                       "mirrored rotation with positive scales");
    const std::vector<kinetra::xform> localBefore(rig.local->m_X.Get(), rig.local->m_X.Get() + rig.local->m_Count);
    // Wipes the chain so that a node the upward pass failed to write would stay at identity and
    // differ from its saved rotation.
    for (const int32_t n : chain)
        rig.local->m_X[n].q = QuatIdentity();
    // Only the chain's entries in the global pose were filled, and they are the only ones this
    // call reads.
    kinetra::ChainGlobalToLocalRotation(*rig.skeleton, *global, *rig.local, hand, foot);
    for (const int32_t n : chain)
        ExpectSameRotation(localBefore[n].q, rig.local->m_X[n].q, 1e-5f, "chain back to local");

    // A parent scaled (-1, 1, 1) flips y and z of what lies below it.
    const int32_t lowerArm = rig.Node(kinetra::kLeftLowerArm);
    const float4 below = rig.local->m_X[hand].q;
    rig.local->m_X[lowerArm].s = {-1.0f, 1.0f, 1.0f};
    rig.local->m_X[lowerArm].q = QuatIdentity();
    const float4 mirrored = kinetra::GetMirroredGlobalRotation(*rig.skeleton, *rig.local, hand);
    // The positive scale has to return before the comparison; otherwise the flip written into the
    // hand would be flipped back and cancel.
    rig.local->m_X[lowerArm].s = {1.0f, 1.0f, 1.0f};
    rig.local->m_X[hand].q = {below.x, -below.y, -below.z, below.w};
    ExpectSameRotation(kinetra::GetMirroredGlobalRotation(*rig.skeleton, *rig.local, hand), mirrored, 1e-6f,
                       "flipped below the mirrored parent");

    // Alignment: equal rotations stay; a twisted copy keeps its twist but takes the reference's axis.
    const float4 reference = QuatNormalize({0.2f, 0.3f, -0.1f, 1.0f});
    float4 same = reference;
    // Both bone axes coincide, so the shortest turn between them is no turn and the rotation comes
    // back unchanged.
    kinetra::AlignJointAxis(*rig.skeleton, &reference, &same, hand);
    ExpectSameRotation(reference, same, 1e-6f, "equal rotations");
    DestroySkeletonPose(global, blocks);
}
} // namespace
