/*
 * Checks the avatar evaluation records and steps against results worked out by hand, using small
 * rigs built in memory. The fixture supplies a generic, a human and a skeleton-less avatar, and
 * its tests cover record creation under a failing allocator, the generic and human root steps, the
 * first-evaluation flag and the foot goals. One further test drives a full human rig through
 * retargeting, goal solving and write-back in that order, because each step works on what the one
 * before it left. The table-driven tests set the mutable poses, motions and memory again for each
 * row, since the steps write their results in place.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Runtime/Animation/Kinetra/AvatarConstant.h"
#include "Runtime/Animation/Kinetra/AvatarEvaluation.h"
#include "Runtime/Animation/Kinetra/BlobTestSupport.h"
#include "Runtime/Animation/Kinetra/ChainedAllocator.h"
#include "Runtime/Animation/Kinetra/EvaluationMemory.h"
#include "Runtime/Animation/Kinetra/HumanPose.h"
#include "Runtime/Animation/Kinetra/HumanRigTestSupport.h"
#include "Runtime/Animation/Kinetra/KinetraTestSupport.h"
#include "Runtime/Animation/Kinetra/RootMotion.h"
#include "Runtime/Animation/Kinetra/Skeleton.h"
#include "Runtime/Animation/Kinetra/SolverMath.h"
#include "Runtime/Animation/Kinetra/ValueArrayConstant.h"
#include "Runtime/Animation/Kinetra/XformTestSupport.h"

namespace
{
using namespace kinetra;
using namespace kinetra::math;

// Node 1 hangs under node 0, whose -1 marks it as a root. The ids run on from firstId, so 10 gives
// 10 and 11. Everything is allocated from `blocks`, so the skeleton is valid only as long as that
// allocator is.
Skeleton& TwoNodes(memory::ChainedAllocator& blocks, uint32_t firstId)
{
    Skeleton& skeleton = NewBlobRecord<Skeleton>(blocks);
    skeleton.m_Count = 2;
    auto* nodes = static_cast<SkeletonNode*>(blocks.Allocate(2 * sizeof(SkeletonNode), 4));
    nodes[0] = SkeletonNode{-1, -1};
    nodes[1] = SkeletonNode{0, -1};
    skeleton.m_Node.Set(nodes);
    skeleton.m_ID.Set(NewBlobValues<uint32_t>(blocks, {firstId, firstId + 1}));
    return skeleton;
}

// The skeletons live in `blocks` and the human constant in the fixture itself, so both outlive the
// avatars, which TearDown destroys before any member goes away.
class AvatarEvaluationTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        // The avatar and human skeletons are separate records with the same ids, 10 and 11.
        Skeleton& avatarSkeleton = TwoNodes(blocks, 10);
        human.m_Skeleton.Set(&TwoNodes(blocks, 10));
        // A scale other than 1 lets the tests tell a scaled displacement from an unscaled one.
        human.m_Scale = 2.0f;
        const xform identity;
        // The generic and human avatars share a skeleton and differ only in the human constant, so
        // a different result between them comes from the human part.
        generic = CreateAvatarConstant(&avatarSkeleton, nullptr, nullptr, nullptr, nullptr, -1, identity, heap);
        humanoid = CreateAvatarConstant(&avatarSkeleton, nullptr, nullptr, &human, nullptr, -1, identity, heap);
        bare = CreateAvatarConstant(nullptr, nullptr, nullptr, nullptr, nullptr, -1, identity, heap);
    }
    void TearDown() override
    {
        for (AvatarConstant* avatar : {generic, humanoid, bare})
            DestroyAvatarConstant(avatar, heap);
    }

    memory::ChainedAllocator blocks{4096};
    memory::KinetraAllocator heap{kMemTest};
    // The human avatar refers to this record and does not copy it: the foot goal test sets the
    // feet spacing after SetUp and expects the steps to use it. It must therefore stay alive and
    // in place until TearDown.
    HumanConstant human;
    AvatarConstant* generic = nullptr;
    AvatarConstant* humanoid = nullptr;
    AvatarConstant* bare = nullptr;
};

TEST_F(AvatarEvaluationTest, RecordsStartAsTheirCreationValues)
{
    // One allocator serves the whole test, so the block count at the end covers the input and both
    // outputs.
    RecordingAllocator allocator;
    AvatarInput* input = CreateAvatarInput(allocator);
    ASSERT_NE(nullptr, input);
    EXPECT_EQ(0.0f, input->m_DeltaTime);
    EXPECT_EQ(-1, input->m_TargetIndex);
    EXPECT_EQ(1.0f, input->m_FeetPivotWeight);
    // The four flags are folded into one check; a failure says that one of them is set, not which.
    EXPECT_FALSE(input->m_StabilizeFeet || input->m_IsCulled || input->m_LinearVelocityBlending ||
                 input->m_FeetIKRequested);
    DestroyAvatarInput(input, allocator);

    AvatarOutput* output = CreateAvatarOutput(*generic, allocator);
    EXPECT_EQ(nullptr, output->m_HumanLocalPose) << "a generic rig has no human skeleton poses";
    EXPECT_EQ(xform(), output->m_AvatarX);
    DestroyAvatarOutput(output, allocator);
    output = CreateAvatarOutput(*humanoid, allocator);
    ASSERT_NE(nullptr, output->m_HumanWorkPose);
    // The count of 2 comes from the human skeleton, which sizes the pose.
    EXPECT_EQ(2u, output->m_HumanGlobalPose->m_Count);
    DestroyAvatarOutput(output, allocator);
    // Destroying null must be accepted and must not disturb the block count checked next.
    DestroyAvatarOutput(nullptr, allocator);
    EXPECT_EQ(0u, allocator.LiveBlocks());
}

TEST_F(AvatarEvaluationTest, WorkspacesHoldThePosesTheirRigAndHierarchyNeed)
{
    struct Case
    {
        const char* what;
        // A pointer to member names the avatar without reading it; it is resolved through `this`
        // inside the loop.
        AvatarConstant* AvatarEvaluationTest::*avatar;
        bool hierarchy;
        bool localPose, matrixPose, humanPoses;
    };
    // The rows follow three rules: the human poses need a human rig; the matrix pose needs a
    // skeleton and no hierarchy; the local pose needs a skeleton and either no hierarchy or a
    // human rig. So a generic avatar with a hierarchy gets none of them, and a human one without a
    // hierarchy gets all.
    const Case cases[] = {
        {"generic with hierarchy", &AvatarEvaluationTest::generic, true, false, false, false},
        {"generic optimised", &AvatarEvaluationTest::generic, false, true, true, false},
        {"human with hierarchy", &AvatarEvaluationTest::humanoid, true, true, false, true},
        {"human optimised", &AvatarEvaluationTest::humanoid, false, true, true, true},
        {"no skeleton", &AvatarEvaluationTest::bare, false, false, false, false},
    };
    // Made from the fixture's heap and not the recording allocator, so that the live block counts
    // below cover the workspace and its bindings alone.
    ValueArrayConstant* values = CreateValueArrayConstant(kFloatType, 3, heap);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        RecordingAllocator allocator;
        AvatarWorkspace* workspace = CreateAvatarWorkspace(*(this->*c.avatar), c.hierarchy, allocator);
        ASSERT_NE(nullptr, workspace);
        EXPECT_EQ(c.localPose, workspace->m_AvatarLocalPose != nullptr);
        EXPECT_EQ(c.matrixPose, workspace->m_AvatarMatrixPose != nullptr);
        EXPECT_EQ(c.humanPoses, workspace->m_HumanPose != nullptr);
        EXPECT_EQ(c.humanPoses, workspace->m_SecondHumanPose != nullptr);
        ASSERT_TRUE(BindAvatarWorkspaceValues(*workspace, true, values, allocator));
        ASSERT_NE(nullptr, workspace->m_RootMotion);
        EXPECT_EQ(3u, workspace->m_Values->m_FloatCount);
        // Unbinding has to clear the pointers as well as free the records, since the same
        // workspace is bound again below.
        UnbindAvatarWorkspaceValues(*workspace, allocator);
        EXPECT_EQ(nullptr, workspace->m_Values);
        // Binding without root motion after a bind with it shows that no stale root-motion pointer
        // survives the unbind.
        ASSERT_TRUE(BindAvatarWorkspaceValues(*workspace, false, values, allocator));
        EXPECT_EQ(nullptr, workspace->m_RootMotion);
        // Destroyed while the values are still bound: destroy has to release the bindings too, or
        // the count below would not be 0.
        DestroyAvatarWorkspace(workspace, allocator);
        EXPECT_EQ(0u, allocator.LiveBlocks());

        // A failure part way leaves nothing behind.
        for (int fail = 0; fail < 6; ++fail)
        {
            // The failure point is set again on each pass and moves later, so it can fall in the
            // creation or in the binding. A pass in which both succeed still checks that destroy
            // frees everything.
            allocator.FailAfter(fail);
            workspace = CreateAvatarWorkspace(*(this->*c.avatar), c.hierarchy, allocator);
            if (workspace != nullptr && !BindAvatarWorkspaceValues(*workspace, true, values, allocator))
            {
                // A failed bind leaves the workspace itself alive and unbound; the caller still
                // has to destroy it.
                EXPECT_EQ(nullptr, workspace->m_Values);
            }
            // The workspace is null here when its creation failed, which destroy accepts.
            DestroyAvatarWorkspace(workspace, allocator);
            EXPECT_EQ(0u, allocator.LiveBlocks()) << fail;
        }
    }
    DestroyValueArrayConstant(values, heap);
}

TEST_F(AvatarEvaluationTest, TheGenericStepMovesTheAvatarByTheUnscaledDisplacement)
{
    // The motion lives on the stack and the workspace merely borrows it, so this workspace must
    // not be handed to DestroyAvatarWorkspace, which would free it.
    RootMotionOutput motion;
    ResetRootMotionOutput(motion);
    motion.m_DeltaTime = 123.0f; // the clips' step; the animator's is the one that counts
    motion.m_Velocity = float3{1, 0, 0};
    motion.m_AngularVelocity = float3{0, 3.14159265f, 0}; // half a turn per second about y
    AvatarWorkspace workspace;
    workspace.m_RootMotion = &motion;
    AvatarInput input;
    input.m_DeltaTime = 0.5f;

    struct Case
    {
        const char* what;
        AvatarConstant* AvatarEvaluationTest::*avatar;
        // The distance before the avatar's own scale: 1 a second for 0.5 seconds is 0.5, and the
        // human scale of 2 makes it 1.0.
        float displacement;
    };
    for (const Case& c : {Case{"generic", &AvatarEvaluationTest::generic, 0.5f},
                          Case{"human: scaled by the human scale", &AvatarEvaluationTest::humanoid, 1.0f}})
    {
        SCOPED_TRACE(c.what);
        // Fresh for each avatar, because the step adds to the transform held in the memory.
        AvatarMemory memory;
        // A quarter turn about y and scale 2: the step goes along the avatar's own x, twice as far.
        memory.m_AvatarX.t = float3{5, 0, 0};
        // Equal y and w parts make a turn of 90 degrees about y, which carries +x to -z. The step
        // therefore shows up in z while x stays at 5.
        memory.m_AvatarX.q = float4{0, kHalfSqrt2, 0, kHalfSqrt2};
        memory.m_AvatarX.s = float3{2, 2, 2};
        IntegrateRootMotion(*(this->*c.avatar), input, workspace, memory);
        EXPECT_NEAR(5.0f, memory.m_AvatarX.t.x, 1e-5f);
        // For the generic avatar 0.5 times the avatar scale 2 gives z = -1; for the human one 1.0
        // times 2 gives z = -2.
        EXPECT_NEAR(-2.0f * c.displacement, memory.m_AvatarX.t.z, 1e-5f);
        // Half a turn per second for half a second adds a quarter turn about y: a half turn in all.
        EXPECT_NEAR(0.0f, memory.m_AvatarX.q.x, 1e-5f);
        // Two quarter turns about y multiply to y = 2 * 0.5 = 1 and w = 0.5 - 0.5 = 0.
        EXPECT_NEAR(1.0f, memory.m_AvatarX.q.y, 1e-4f);
        EXPECT_NEAR(0.0f, memory.m_AvatarX.q.w, 1e-4f);
        // Compared exactly, since the step reads the scale but must not change it.
        EXPECT_EQ((float3{2, 2, 2}), memory.m_AvatarX.s);
    }
}

TEST_F(AvatarEvaluationTest, TheFirstEvaluationLastsUntilTimeAdvances)
{
    AvatarMemory memory;
    memory.m_FirstEval = true;
    // A step of zero length, as when the animator is evaluated without time passing, must leave
    // the flag set.
    UpdateFirstEvaluation(memory, 0.0f);
    EXPECT_TRUE(memory.m_FirstEval);
    UpdateFirstEvaluation(memory, 0.02f);
    EXPECT_FALSE(memory.m_FirstEval);
    UpdateFirstEvaluation(memory, 0.0f);
    EXPECT_FALSE(memory.m_FirstEval) << "it never comes back";
}

TEST_F(AvatarEvaluationTest, FootGoalsAreWeightedKeptInPlaceUnlessTheBodyMovesAndSetApart)
{
    // The feet's spacing 0.1 times the human scale 2: the left goal 0.2 towards -z of its foot, the right +z.
    human.m_FeetSpacing = 0.1f;
    AvatarWorkspace* workspace = CreateAvatarWorkspace(*humanoid, true, heap);
    AvatarMemory memory;
    // The remembered feet lie at z 0 and the new goals at z 0.05. That gap is far above the 1e-5
    // tolerance, so a kept foot cannot be mistaken for one that reached its goal.
    memory.m_LeftFootX.t = float3{-0.1f, 0.0f, 0.0f};
    memory.m_RightFootX.t = float3{0.1f, 0.0f, 0.0f};
    struct Case
    {
        const char* what;
        bool stabilize;
        bool firstEval;
        float bodyStep;
        float bodyTurn;
        float dt;
        bool kept;
    };
    // At 0.02 seconds the slow row moves 0.0015 / 0.02 = 0.075 a second and turns about 0.002
    // radians, or 5.7 degrees a second, below both limits. The fast row moves 25 a second. The
    // last three rows repeat the fast row's motion, so the time step alone accounts for the foot
    // being kept. In the row at rest the goal is 0.05 away from the remembered foot, and that gap
    // by itself does not release it.
    const Case cases[] = {
        {"no stabilisation: the goal stays", false, false, 0.0f, 0.0f, 0.02f, false},
        {"first evaluation: the goal stays", true, true, 0.0f, 0.0f, 0.02f, false},
        {"body at rest: the foot keeps its place", true, false, 0.0f, 0.0f, 0.02f, true},
        {"body slower than 0.1 a second, turning slower than 10 degrees: the foot keeps its place", true, false,
         0.0015f, 0.001f, 0.02f, true},
        {"body moving and turning fast enough: the goal is reached", true, false, 0.5f, 0.3f, 0.02f, false},
        {"no time passed: the foot keeps its place", true, false, 0.5f, 0.3f, 0.0f, true},
        {"a NaN time step: the foot keeps its place", true, false, 0.5f, 0.3f, std::numeric_limits<float>::quiet_NaN(),
         true},
        {"an infinite time step: the foot keeps its place", true, false, 0.5f, 0.3f,
         std::numeric_limits<float>::infinity(), true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        AvatarInput input;
        input.m_StabilizeFeet = c.stabilize;
        input.m_DeltaTime = c.dt;
        // The memory is shared by the rows; AdjustFootGoal takes it as const, so the remembered
        // feet stay the same and just this flag needs setting.
        memory.m_FirstEval = c.firstEval;
        AvatarOutput output;
        // The memory's avatar transform keeps its default, so the output transform holds the
        // body's whole step for this evaluation.
        output.m_AvatarX.t = float3{0.0f, 0.0f, c.bodyStep};
        // Normalising (0, t, 0, 1) gives a turn of 2 * atan(t) about y; 0.3 is about 33 degrees.
        output.m_AvatarX.q = QuatNormalize(float4{0.0f, c.bodyTurn, 0.0f, 1.0f});
        HumanGoal* goals = workspace->m_SecondHumanPose->m_GoalArray;
        for (int foot = 0; foot < 2; ++foot)
        {
            // The adjustment overwrites the goal, so it is put back before every call; otherwise a
            // row would start from the result of the row before.
            goals[foot].m_X = xform();
            goals[foot].m_X.t = float3{foot == 0 ? -0.1f : 0.1f, 0.0f, 0.05f};
            goals[foot].m_X.q = QuatNormalize(float4{0.0f, 0.2f, 0.0f, 1.0f});
            AdjustFootGoal(foot, *humanoid, input, memory, output, *workspace);
            EXPECT_EQ(1.0f, goals[foot].m_WeightT);
            EXPECT_EQ(1.0f, goals[foot].m_WeightR);
            const xform& was = foot == 0 ? memory.m_LeftFootX : memory.m_RightFootX;
            // The expected goal is built from either the remembered foot or the new goal, in
            // position and rotation alike; the sideways offset is added in both cases.
            const float3 base = c.kept ? was.t : float3{foot == 0 ? -0.1f : 0.1f, 0.0f, 0.05f};
            const float4 q = c.kept ? was.q : QuatNormalize(float4{0.0f, 0.2f, 0.0f, 1.0f});
            // The offset turns with the foot. For the right foot reaching its goal, a turn of
            // about 22.6 degrees makes (0, 0, 0.2) into (0.077, 0, 0.185), so the goal ends near
            // (0.177, 0, 0.235).
            float3 side = QuatRotate(q, float3{0.0f, 0.0f, foot == 0 ? -0.2f : 0.2f});
            // The feet are spaced along the ground, so the offset must not change a goal's height.
            side.y = 0.0f;
            const float3 want = Add(base, side);
            EXPECT_NEAR(want.x, goals[foot].m_X.t.x, 1e-5f) << "foot " << foot;
            EXPECT_NEAR(want.y, goals[foot].m_X.t.y, 1e-5f) << "foot " << foot;
            EXPECT_NEAR(want.z, goals[foot].m_X.t.z, 1e-5f) << "foot " << foot;
            // A quaternion and its negative are the same rotation, so the four-part dot product is
            // compared by its absolute value.
            EXPECT_NEAR(1.0f, std::fabs(Dot(ToFloat3(q), ToFloat3(goals[foot].m_X.q)) + q.w * goals[foot].m_X.q.w),
                        1e-5f);
        }
    }
    DestroyAvatarWorkspace(workspace, heap);
}

TEST_F(AvatarEvaluationTest, PlantedFeetHoldTheHumanBodyByThePivotWeightAndNotOnTheFirstEvaluation)
{
    AvatarWorkspace* workspace = CreateAvatarWorkspace(*humanoid, true, heap);
    // With no value constant the bind still creates the root-motion output, which is the one
    // binding this test needs.
    ASSERT_TRUE(BindAvatarWorkspaceValues(*workspace, true, nullptr, heap));
    struct Case
    {
        const char* what;
        bool firstEval;
        float pivotWeight;
        float moved;
    };
    // 1 a second along z for half a second, times the human scale 2: one unit when nothing holds the body.
    const Case cases[] = {
        {"first evaluation: no pivot correction", true, 1.0f, 1.0f},
        {"feet planted, full pivot weight: the body stays", false, 1.0f, 0.0f},
        {"half pivot weight: half the step", false, 0.5f, 0.5f},
        {"no pivot weight: the whole step", false, 0.0f, 1.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        AvatarInput input;
        input.m_DeltaTime = 0.5f;
        input.m_FeetPivotWeight = c.pivotWeight;
        RootMotionOutput& motion = *workspace->m_RootMotion;
        motion = RootMotionOutput();
        motion.m_Velocity = float3{0.0f, 0.0f, 1.0f};
        motion.m_HorizontalMotionWeight = 1.0f;
        AvatarMemory memory;
        memory.m_FirstEval = c.firstEval;
        HumanGoal* goals = workspace->m_SecondHumanPose->m_GoalArray;
        // The goals are set again because the root step moves them along with the body.
        goals[0].m_X = xform();
        goals[0].m_X.t = float3{-0.1f, 0.0f, 0.0f};
        goals[1].m_X = xform();
        goals[1].m_X.t = float3{0.1f, 0.0f, 0.0f};
        memory.m_PivotWeight = 0.5f;
        // The feet lie evenly on both sides of x 0, so the point between them starts on the
        // remembered pivot at the origin. The drift to correct is then along z alone, and x must
        // stay 0.
        memory.m_Pivot = float4{0.0f, 0.0f, 0.0f, 0.0f};
        AvatarOutput output;
        IntegrateHumanRootMotion(*humanoid, input, memory, output, *workspace);
        EXPECT_NEAR(c.moved, output.m_AvatarX.t.z, 1e-5f);
        EXPECT_NEAR(0.0f, output.m_AvatarX.t.x, 1e-6f);
        // 0.5 is midway between the feet. It may lean only when one foot moves less than the
        // other, and here they move alike.
        EXPECT_EQ(0.5f, memory.m_PivotWeight) << "two feet at rest";
    }
    UnbindAvatarWorkspaceValues(*workspace, heap);
    DestroyAvatarWorkspace(workspace, heap);
}

// Goals run left foot, right foot, left hand, right hand.
constexpr int kLeftHandGoal = 2;

TEST(AvatarHumanSteps, AHumanRigEvaluatedWithAGoalPutsTheHandOnItInTheAvatarSkeleton)
{
    // The avatar is the human skeleton itself, placed away from the origin and turned, so the write-back has
    // to carry the hips through the avatar's own root.
    HumanRig rig;
    memory::KinetraAllocator heap{kMemTest};
    AvatarConstant* avatar =
        CreateAvatarConstant(rig.skeleton, rig.referencePose, rig.referencePose, rig.human, nullptr, -1, xform(), heap);
    ASSERT_TRUE(avatar->IsHuman());
    AvatarInput input;
    AvatarMemory memory;
    memory.m_AvatarX.t = float3{2.0f, 0.0f, -1.0f};
    memory.m_AvatarX.q = QuatNormalize(float4{0.0f, 0.3f, 0.0f, 1.0f});
    // Even with a transform hierarchy a human rig gets an avatar local pose, which the write-back
    // needs as its target.
    AvatarWorkspace* workspace = CreateAvatarWorkspace(*avatar, true, heap);
    AvatarOutput* output = CreateAvatarOutput(*avatar, heap);
    ASSERT_NE(nullptr, workspace->m_AvatarLocalPose);
    ASSERT_NE(nullptr, output->m_HumanLocalPose);

    // Runs one whole evaluation and returns where the left hand and left upper arm end up in the
    // avatar skeleton's global pose. The second human pose alone is used, so the first needs no
    // setup.
    const auto evaluate = [&](bool withGoal, const float3& target)
    {
        HumanPose& second = *workspace->m_SecondHumanPose;
        // Starts from a clean pose so that a goal from an earlier call cannot leak into this one.
        second = HumanPose();
        second.m_RootX = memory.m_AvatarX;
        second.m_RootX.t.y += 1.0f;
        RetargetHumanPose(*avatar, input, *workspace, memory, *output, true);
        // The animator's scripts set goals between placing the pose and the goal pass.
        if (withGoal)
        {
            HumanGoal& hand = second.m_GoalArray[kLeftHandGoal];
            hand.m_X.t = target;
            // Retargeting clears the goal weights, so a weight set before that call would be lost
            // and the hand would stay at rest.
            hand.m_WeightT = 1.0f;
        }
        SolveAvatarGoals(*avatar, *workspace, memory, *output, false);
        // Has to come after the goal pass: it copies the solved human skeleton into the avatar's
        // local pose, and running it earlier would write the arm without its goal.
        WriteHumanToAvatarSkeleton(*avatar, *workspace, memory, *output);
        EXPECT_EQ(0.0f, second.m_GoalArray[kLeftHandGoal].m_WeightT) << "the pass clears what it used";
        SkeletonPose* global = CreateSkeletonPose(rig.skeleton, heap);
        // The write-back yields local transforms; they are chained from the root down here so the
        // hand can be compared with a target in global space.
        LocalToGlobalPose(*rig.skeleton, *workspace->m_AvatarLocalPose, *global);
        const float3 at = global->m_X[rig.Node(kLeftHand)].t;
        const float3 shoulder = global->m_X[rig.Node(kLeftUpperArm)].t;
        for (uint32_t i = 0; i < global->m_Count; ++i)
            EXPECT_TRUE(IsFinite(global->m_X[i].t) && IsFinite(global->m_X[i].q)) << "node " << i;
        DestroySkeletonPose(global, heap);
        return std::pair{at, shoulder};
    };

    // The first run has no goal, so its empty target is never read; it supplies the resting hand
    // and the shoulder from which the target is derived.
    const auto [restHand, shoulder] = evaluate(false, {});
    // The resting arm hangs straight, so the target keeps its length and swings it forwards and down.
    const float4 swing = QuatNormalize(float4{0.2f, 0.4f, 0.3f, 1.0f});
    // Rotating the shoulder-to-hand vector keeps its length, so the target lies exactly as far
    // from the shoulder as the resting hand does and stays within reach.
    const float3 target = Add(shoulder, QuatRotate(swing, Sub(restHand, shoulder)));
    const auto [hand, unusedShoulder] = evaluate(true, target);
    (void)unusedShoulder;
    EXPECT_NEAR(target.x, hand.x, 1e-3f);
    EXPECT_NEAR(target.y, hand.y, 1e-3f);
    EXPECT_NEAR(target.z, hand.z, 1e-3f);
    // Guards the checks above: were the target close to the resting hand, they would pass without
    // the goal having done anything.
    EXPECT_GT(Length(Sub(restHand, target)), 0.1f);

    // A goal at no finite place leaves the hand at rest; the lambda checks every node stays finite.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const auto [still, unused] = evaluate(true, float3{nan, 0.0f, 0.0f});
    (void)unused;
    // Exact equality: a rejected goal must have no effect at all, so the run has to reproduce the
    // resting one bit for bit.
    EXPECT_EQ(restHand, still);

    DestroyAvatarOutput(output, heap);
    DestroyAvatarWorkspace(workspace, heap);
    DestroyAvatarConstant(avatar, heap);
}
} // namespace
// The fixture sits in an unnamed namespace, whose names stay usable in the rest of the file, so
// this test can stand outside it.
TEST_F(AvatarEvaluationTest, ARootStepAtNoFiniteTimeOrWeightLeavesTheAvatarAndItsFootGoalsWhereTheyWere)
{
    AvatarWorkspace* workspace = CreateAvatarWorkspace(*humanoid, true, heap);
    ASSERT_TRUE(BindAvatarWorkspaceValues(*workspace, true, nullptr, heap));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case
    {
        const char* what;
        float deltaTime;
        float pivotWeight;
        float horizontalWeight;
    };
    // Each row spoils one value and keeps the others at ones that would move the avatar, so an
    // unchanged result can be traced to that value.
    const Case cases[] = {
        {"NaN time step", nan, 1.0f, 1.0f},
        {"infinite time step", inf, 1.0f, 1.0f},
        {"NaN feet pivot weight", 0.5f, nan, 1.0f},
        {"NaN horizontal-motion weight", 0.5f, 1.0f, nan},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        AvatarInput input;
        input.m_DeltaTime = c.deltaTime;
        input.m_FeetPivotWeight = c.pivotWeight;
        RootMotionOutput& motion = *workspace->m_RootMotion;
        motion = RootMotionOutput();
        motion.m_Velocity = float3{0.0f, 0.0f, 1.0f};
        // A turn is requested as well, so the rotation has to be held along with the position.
        motion.m_AngularVelocity = float3{0.0f, 1.0f, 0.0f};
        motion.m_HorizontalMotionWeight = c.horizontalWeight;
        AvatarMemory memory;
        // The pivot correction does not run on the first evaluation, so the flag must be off for
        // the two weights to matter.
        memory.m_FirstEval = false;
        // Away from the origin, so an output left at its default cannot pass for one that was set
        // to the avatar's place.
        memory.m_AvatarX.t = float3{1.0f, 2.0f, 3.0f};
        HumanGoal* goals = workspace->m_SecondHumanPose->m_GoalArray;
        goals[0].m_X = xform();
        goals[0].m_X.t = float3{-0.1f, 0.0f, 0.0f};
        goals[1].m_X = xform();
        goals[1].m_X.t = float3{0.1f, 0.0f, 0.0f};
        memory.m_PivotWeight = 0.5f;
        memory.m_Pivot = float4{0.0f, 0.0f, 0.0f, 0.0f};
        AvatarOutput output;
        IntegrateHumanRootMotion(*humanoid, input, memory, output, *workspace);
        ExpectSameXform(memory.m_AvatarX, output.m_AvatarX, 0.0f, "human step");
        // The goals must not have been carried by the refused step either; exact comparison shows
        // they were left alone.
        EXPECT_EQ(-0.1f, goals[0].m_X.t.x);
        EXPECT_EQ(0.1f, goals[1].m_X.t.x);
        EXPECT_EQ(0.5f, memory.m_PivotWeight);

        const xform before = memory.m_AvatarX;
        // The generic step writes into the memory itself, hence the copy taken just before it.
        IntegrateRootMotion(*humanoid, input, *workspace, memory);
        // With a finite 0.5 second step z goes from 3 to 3 + 1 * 0.5 * 2 = 4, even in the rows
        // whose weights are NaN, since this step does not use them.
        if (std::isfinite(c.deltaTime))
            EXPECT_NE(before.t.z, memory.m_AvatarX.t.z) << "the generic step needs only the time step";
        else
            ExpectSameXform(before, memory.m_AvatarX, 0.0f, "generic step");
    }
    UnbindAvatarWorkspaceValues(*workspace, heap);
    DestroyAvatarWorkspace(workspace, heap);
}
