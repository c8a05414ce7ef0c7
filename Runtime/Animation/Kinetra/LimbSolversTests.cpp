/*
 * Runs the three limb steps on the left leg of a test rig and checks the resulting geometry, or
 * that the local pose is bit for bit what it was. Each case builds its own Leg, whose constructor
 * leaves the global pose current, as the solvers require. A test that edits the local pose, or
 * measures positions after a solve, calls Refresh first, because the solvers leave some globals
 * stale. Snapshot keeps the pose from before the call for comparison.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "Runtime/Animation/Kinetra/HumanRigTestSupport.h"
#include "Runtime/Animation/Kinetra/JointDoF.h"
#include "Runtime/Animation/Kinetra/LimbSolvers.h"
#include "Runtime/Animation/Kinetra/SolverMath.h"

namespace
{
using kinetra::float3;
using kinetra::float4;
using namespace kinetra::math;

// The rig's left leg, its knee bent forward unless asked straight, with the global pose current.
struct Leg
{
    // Starts from the reference pose and replaces the knee's joint values with just a z value; 0
    // gives the straight leg.
    explicit Leg(float knee = 0.6f)
    {
        kinetra::CopySkeletonPose(*rig.referencePose, *rig.local);
        const float4 values{0.0f, 0.0f, knee, 0.0f};
        kinetra::SetJointDoF(*rig.skeleton, *rig.local, &values, middle);
        Refresh();
    }
    void Refresh() { kinetra::LocalToGlobalPose(*rig.skeleton, *rig.local, *rig.global); }
    float3 At(int32_t node) const { return rig.global->m_X[node].t; }
    // A target given relative to the top joint, so cases do not depend on where the rig stands.
    float4 Target(const float3& offset) const
    {
        const float3 p = Add(At(top), offset);
        return {p.x, p.y, p.z, 0.0f};
    }
    // Compares bits, so even a renormalised rotation that differs in its last digit counts as a
    // change. Both poses must have the same node count.
    bool LocalEquals(const kinetra::SkeletonPose& pose) const
    {
        return std::memcmp(pose.m_X.Get(), rig.local->m_X.Get(), sizeof(kinetra::xform) * pose.m_Count) == 0;
    }

    // Must stay declared before the node indices, whose initialisers call into it.
    HumanRig rig;
    int32_t top = rig.Node(kinetra::kLeftUpperLeg);
    int32_t middle = rig.Node(kinetra::kLeftLowerLeg);
    int32_t end = rig.Node(kinetra::kLeftFoot);
};

// A copy of the local pose to compare against.
struct Snapshot
{
    // The view points into this object's own vector, so a copied Snapshot would still refer to the
    // original's storage.
    explicit Snapshot(const kinetra::SkeletonPose& pose) : x(pose.m_X.Get(), pose.m_X.Get() + pose.m_Count)
    {
        view.m_Count = pose.m_Count;
        view.m_X.Set(x.data());
    }
    std::vector<kinetra::xform> x;
    kinetra::SkeletonPose view;
};

void ExpectFinite(const kinetra::SkeletonPose& pose)
{
    for (uint32_t i = 0; i < pose.m_Count; ++i)
    {
        EXPECT_TRUE(IsFinite(pose.m_X[i].t)) << i;
        EXPECT_TRUE(IsFinite(pose.m_X[i].q)) << i;
    }
}

// At stretch 0.25 the growth starts at a reach of 0.75 and is complete at 1.25. The cases sit on
// the start, below it, halfway, on the end and far beyond; stretch 0 covers the division by zero
// that must still give a factor of 1.
TEST(LimbSolvers, StretchGrowsBothBonesOnlyPastItsReachAndNoFurtherThanOnePlusTheStretch)
{
    struct Case
    {
        float stretch;
        float reach;
        float factor;
    };
    // Bones of 0.5 each on a straight leg, so reach fractions are exact.
    const Case cases[] = {
        {0.0f, 3.0f, 1.0f},    {0.25f, 0.75f, 1.0f}, {0.25f, 0.5f, 1.0f}, {0.25f, 1.0f, 1.0f + 0.25f * 0.25f},
        {0.25f, 1.25f, 1.25f}, {0.25f, 4.0f, 1.25f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "stretch " << c.stretch << " reach " << c.reach);
        Leg leg(0.0f);
        leg.rig.local->m_X[leg.middle].t = {0.0f, -0.5f, 0.0f};
        leg.rig.local->m_X[leg.end].t = {0.0f, -0.5f, 0.0f};
        leg.Refresh();
        const Snapshot before(*leg.rig.local);
        kinetra::StretchLimb(*leg.rig.skeleton, leg.top, leg.middle, leg.end, leg.Target({0.0f, -c.reach, 0.0f}),
                             {c.stretch, c.stretch, c.stretch, c.stretch}, *leg.rig.local, *leg.rig.global);
        // A factor of 1 has to leave the pose untouched to the bit, not merely close.
        if (c.factor == 1.0f)
        {
            EXPECT_TRUE(leg.LocalEquals(before.view));
        }
        EXPECT_NEAR(leg.rig.local->m_X[leg.middle].t.y, -0.5f * c.factor, 1e-6f);
        EXPECT_NEAR(leg.rig.local->m_X[leg.end].t.y, -0.5f * c.factor, 1e-6f);
    }
}

TEST(LimbSolvers, AFullWeightLandsTheEndOnAReachableTargetAndNoWeightKeepsTheRotations)
{
    // Distances from the top of about 0.63, 0.62, 0.62 and 0.86, in different directions, so both
    // the bend and the aim are exercised.
    const float3 offsets[] = {{0.0f, -0.6f, 0.2f}, {0.2f, -0.5f, 0.3f}, {-0.3f, -0.2f, 0.5f}, {0.1f, -0.85f, 0.0f}};
    for (const float3& offset : offsets)
    {
        SCOPED_TRACE(testing::Message() << offset.x << " " << offset.y << " " << offset.z);
        Leg leg;
        const float4 target = leg.Target(offset);
        kinetra::SolveTwoBoneLimb(*leg.rig.skeleton, leg.top, leg.middle, leg.end, target, *leg.rig.local,
                                  *leg.rig.global, 1.0f);
        // The solve turns the top only in the local pose and its own global, so the end's position
        // has to be recomputed before it is measured.
        leg.Refresh();
        EXPECT_NEAR(leg.At(leg.end).x, target.x, 1e-4f);
        EXPECT_NEAR(leg.At(leg.end).y, target.y, 1e-4f);
        EXPECT_NEAR(leg.At(leg.end).z, target.z, 1e-4f);

        // At weight 0 the full solution is still computed and then blended away, so this checks
        // the way back to the entry rotations, not an early return.
        Leg still;
        const float4 topBefore = still.rig.local->m_X[still.top].q;
        const float4 middleBefore = still.rig.local->m_X[still.middle].q;
        kinetra::SolveTwoBoneLimb(*still.rig.skeleton, still.top, still.middle, still.end, still.Target(offset),
                                  *still.rig.local, *still.rig.global, 0.0f);
        for (const auto& [before, after] : {std::pair{topBefore, still.rig.local->m_X[still.top].q},
                                            std::pair{middleBefore, still.rig.local->m_X[still.middle].q}})
        {
            // The top's entry rotation is aligned to the aimed one before the blend, so it can
            // come back negated. That is the same rotation, hence the flip before comparing
            // components.
            const float4 aligned = QuatAlign(before, after);
            EXPECT_NEAR(aligned.x, before.x, 1e-6f);
            EXPECT_NEAR(aligned.y, before.y, 1e-6f);
            EXPECT_NEAR(aligned.z, before.z, 1e-6f);
            EXPECT_NEAR(aligned.w, before.w, 1e-6f);
        }
    }
}

TEST(LimbSolvers, AFarTargetStraightensTheMiddleJointAndAimsTheLimbAtIt)
{
    Leg leg;
    // About 1.87 from the top, out of the leg's reach: the cosine clamps to -1 and the wanted knee
    // angle becomes pi.
    const float3 offset{0.5f, -1.5f, 1.0f};
    kinetra::SolveTwoBoneLimb(*leg.rig.skeleton, leg.top, leg.middle, leg.end, leg.Target(offset), *leg.rig.local,
                              *leg.rig.global, 1.0f);
    leg.Refresh();
    const float3 upper = Sub(leg.At(leg.middle), leg.At(leg.top));
    const float3 lower = Sub(leg.At(leg.end), leg.At(leg.middle));
    // A cosine of 1 between the bones means the knee is straight; the second check, between limb
    // and offset, means the whole leg points at the target.
    EXPECT_NEAR(Dot(upper, lower) / (Length(upper) * Length(lower)), 1.0f, 1e-5f);
    const float3 limb = Sub(leg.At(leg.end), leg.At(leg.top));
    EXPECT_NEAR(Dot(limb, offset) / (Length(limb) * Length(offset)), 1.0f, 1e-5f);
}

TEST(LimbSolvers, AHintSwingsTheMiddleJointTowardsItButNotOffTheAxisOrOnAStraightLimb)
{
    // Bent well past twice the threshold, so the full weight applies.
    Leg leg(1.0f);
    const float3 axis = Sub(leg.At(leg.end), leg.At(leg.top));
    const float3 side{0.0f, 0.0f, 1.0f};
    // The half axis in the hint has no effect, since only the part perpendicular to the axis
    // steers the swing.
    const float3 hintOffset = Add(Scale(axis, 0.5f), side);
    kinetra::ApplyLimbHint(*leg.rig.skeleton, leg.top, leg.middle, leg.end, leg.Target(hintOffset), *leg.rig.local,
                           *leg.rig.global, 1.0f, 0.05f);
    leg.Refresh();
    // Divided by the old length on purpose: the swing must keep the top-end distance, so a changed
    // length would also show up in the axis check below.
    const float3 newAxis = Scale(Sub(leg.At(leg.end), leg.At(leg.top)), 1.0f / Length(axis));
    const float3 a = Sub(leg.At(leg.middle), leg.At(leg.top));
    const float3 offset = Sub(a, Scale(newAxis, Dot(a, newAxis)));
    // Expecting the side direction itself relies on the leg's axis having practically no z part.
    EXPECT_NEAR(Dot(offset, side) / Length(offset), 1.0f, 1e-4f);
    EXPECT_NEAR(Dot(newAxis, Scale(axis, 1.0f / Length(axis))), 1.0f, 1e-5f) << "the end stays on its axis";

    struct Case
    {
        const char* what;
        float knee;
        bool onAxis;
    };
    // Each of these ends in an early return before anything is written: no hint direction off the
    // axis, no bend direction, or a bend of no more than 0.05 of the leg's length.
    const Case unchanged[] = {
        {"hint on the axis", 0.6f, true},
        {"straight limb", 0.0f, false},
        {"bent less than the threshold", 0.01f, false},
    };
    for (const Case& c : unchanged)
    {
        SCOPED_TRACE(c.what);
        Leg other(c.knee);
        const Snapshot before(*other.rig.local);
        // A multiple of the axis leaves only rounding noise perpendicular to it, which the
        // relative 1e-6 limit must reject.
        const float3 hint = c.onAxis ? Scale(Sub(other.At(other.end), other.At(other.top)), 0.3f) : side;
        kinetra::ApplyLimbHint(*other.rig.skeleton, other.top, other.middle, other.end, other.Target(hint),
                               *other.rig.local, *other.rig.global, 1.0f, 0.05f);
        EXPECT_TRUE(other.LocalEquals(before.view));
    }
}

TEST(LimbSolvers, DegenerateLimbsAndInputsLeaveThePoseAsItWas)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        const char* what;
        bool collapse;
        float knee;
        float4 target;
        float weight;
    };
    // These targets are positions in the rig's space, not offsets from the top. StretchLimb takes
    // no weight, so the non-finite weight case passes only because its target lies within 0.8 of
    // the leg's length, where a stretch of 0.2 does nothing.
    const Case cases[] = {
        {"zero-length limb", true, 0.6f, {0.0f, 0.5f, 0.3f, 0.0f}, 1.0f},
        {"middle joint on the top-end line", false, 0.0f, {-0.1f, 0.5f, 0.2f, 0.0f}, 1.0f},
        {"non-finite target", false, 0.6f, {nan, 0.5f, 0.2f, 0.0f}, 1.0f},
        {"non-finite weight", false, 0.6f, {-0.1f, 0.5f, 0.2f, 0.0f}, nan},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Leg leg(c.knee);
        if (c.collapse)
        {
            // Zero translations put all three joints at one point, so there is neither a bone
            // length nor an axis to work with.
            leg.rig.local->m_X[leg.middle].t = {};
            leg.rig.local->m_X[leg.end].t = {};
            leg.Refresh();
        }
        const Snapshot before(*leg.rig.local);
        const auto& skeleton = *leg.rig.skeleton;
        // All three steps run in a row on the same poses, so each must cope with the globals the
        // one before left.
        kinetra::StretchLimb(skeleton, leg.top, leg.middle, leg.end, c.target, {0.2f, 0.2f, 0.2f, 0.2f}, *leg.rig.local,
                             *leg.rig.global);
        kinetra::SolveTwoBoneLimb(skeleton, leg.top, leg.middle, leg.end, c.target, *leg.rig.local, *leg.rig.global,
                                  c.weight);
        kinetra::ApplyLimbHint(skeleton, leg.top, leg.middle, leg.end, c.target, *leg.rig.local, *leg.rig.global,
                               c.weight, 0.05f);
        if (!c.collapse && c.knee == 0.0f)
        {
            // A straight limb may still stretch and cannot bend, but it is still aimed at the target.
            EXPECT_EQ(leg.rig.local->m_X[leg.middle].q, before.x[leg.middle].q);
            leg.Refresh();
            const float3 top = leg.rig.global->m_X[leg.top].t;
            const float3 reached = kinetra::math::Sub(leg.rig.global->m_X[leg.end].t, top);
            // The target is made relative to the top here, so that the two directions can be
            // compared; their lengths may differ.
            const float3 wanted = kinetra::math::Sub(float3{c.target.x, c.target.y, c.target.z}, top);
            EXPECT_NEAR(1.0f, Dot(reached, wanted) / (Length(reached) * Length(wanted)), 1e-5f);
        }
        else
        {
            EXPECT_TRUE(leg.LocalEquals(before.view));
        }
        ExpectFinite(*leg.rig.local);
        // The globals are checked too, since the solver rewrites part of them even when it then
        // gives up on the bend.
        ExpectFinite(*leg.rig.global);
    }
}
} // namespace
