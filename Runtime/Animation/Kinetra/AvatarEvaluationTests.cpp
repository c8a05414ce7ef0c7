#include <gtest/gtest.h>

#include "Runtime/Animation/Kinetra/AvatarConstant.h"
#include "Runtime/Animation/Kinetra/AvatarEvaluation.h"
#include "Runtime/Animation/Kinetra/BlobTestSupport.h"
#include "Runtime/Animation/Kinetra/ChainedAllocator.h"
#include "Runtime/Animation/Kinetra/EvaluationMemory.h"
#include "Runtime/Animation/Kinetra/KinetraTestSupport.h"
#include "Runtime/Animation/Kinetra/RootMotion.h"
#include "Runtime/Animation/Kinetra/Skeleton.h"
#include "Runtime/Animation/Kinetra/ValueArrayConstant.h"
#include "Testing/LogCapture.h"

namespace
{
using namespace kinetra;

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

class AvatarEvaluationTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        Skeleton& avatarSkeleton = TwoNodes(blocks, 10);
        human.m_Skeleton.Set(&TwoNodes(blocks, 10));
        human.m_Scale = 2.0f;
        const xform identity;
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
    HumanConstant human;
    AvatarConstant* generic = nullptr;
    AvatarConstant* humanoid = nullptr;
    AvatarConstant* bare = nullptr;
};

TEST_F(AvatarEvaluationTest, RecordsStartAsTheirCreationValues)
{
    RecordingAllocator allocator;
    AvatarInput* input = CreateAvatarInput(allocator);
    ASSERT_NE(nullptr, input);
    EXPECT_EQ(0.0f, input->m_DeltaTime);
    EXPECT_EQ(-1, input->m_TargetIndex);
    EXPECT_EQ(1.0f, input->m_FeetPivotWeight);
    EXPECT_FALSE(input->m_StabilizeFeet || input->m_IsCulled || input->m_LinearVelocityBlending ||
                 input->m_FeetIKRequested);
    DestroyAvatarInput(input, allocator);

    AvatarOutput* output = CreateAvatarOutput(*generic, allocator);
    EXPECT_EQ(nullptr, output->m_HumanLocalPose) << "a generic rig has no human skeleton poses";
    EXPECT_EQ(xform(), output->m_AvatarX);
    DestroyAvatarOutput(output, allocator);
    output = CreateAvatarOutput(*humanoid, allocator);
    ASSERT_NE(nullptr, output->m_HumanWorkPose);
    EXPECT_EQ(2u, output->m_HumanGlobalPose->m_Count);
    DestroyAvatarOutput(output, allocator);
    DestroyAvatarOutput(nullptr, allocator);
    EXPECT_EQ(0u, allocator.LiveBlocks());
}

TEST_F(AvatarEvaluationTest, WorkspacesHoldThePosesTheirRigAndHierarchyNeed)
{
    struct Case
    {
        const char* what;
        AvatarConstant* AvatarEvaluationTest::*avatar;
        bool hierarchy;
        bool localPose, matrixPose, humanPoses;
    };
    const Case cases[] = {
        {"generic with hierarchy", &AvatarEvaluationTest::generic, true, false, false, false},
        {"generic optimised", &AvatarEvaluationTest::generic, false, true, true, false},
        {"human with hierarchy", &AvatarEvaluationTest::humanoid, true, true, false, true},
        {"human optimised", &AvatarEvaluationTest::humanoid, false, true, true, true},
        {"no skeleton", &AvatarEvaluationTest::bare, false, false, false, false},
    };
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
        UnbindAvatarWorkspaceValues(*workspace, allocator);
        EXPECT_EQ(nullptr, workspace->m_Values);
        ASSERT_TRUE(BindAvatarWorkspaceValues(*workspace, false, values, allocator));
        EXPECT_EQ(nullptr, workspace->m_RootMotion);
        DestroyAvatarWorkspace(workspace, allocator);
        EXPECT_EQ(0u, allocator.LiveBlocks());

        // A failure part way leaves nothing behind.
        for (int fail = 0; fail < 6; ++fail)
        {
            allocator.FailAfter(fail);
            workspace = CreateAvatarWorkspace(*(this->*c.avatar), c.hierarchy, allocator);
            if (workspace != nullptr && !BindAvatarWorkspaceValues(*workspace, true, values, allocator))
            {
                EXPECT_EQ(nullptr, workspace->m_Values);
            }
            DestroyAvatarWorkspace(workspace, allocator);
            EXPECT_EQ(0u, allocator.LiveBlocks()) << fail;
        }
    }
    DestroyValueArrayConstant(values, heap);
}

TEST_F(AvatarEvaluationTest, TheGenericStepMovesTheAvatarByTheUnscaledDisplacement)
{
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
        float displacement;
    };
    for (const Case& c : {Case{"generic", &AvatarEvaluationTest::generic, 0.5f},
                          Case{"human: scaled by the human scale", &AvatarEvaluationTest::humanoid, 1.0f}})
    {
        SCOPED_TRACE(c.what);
        AvatarMemory memory;
        // A quarter turn about y and scale 2: the step goes along the avatar's own x, twice as far.
        memory.m_AvatarX.t = float3{5, 0, 0};
        memory.m_AvatarX.q = float4{0, kHalfSqrt2, 0, kHalfSqrt2};
        memory.m_AvatarX.s = float3{2, 2, 2};
        IntegrateRootMotion(*(this->*c.avatar), input, workspace, memory);
        EXPECT_NEAR(5.0f, memory.m_AvatarX.t.x, 1e-5f);
        EXPECT_NEAR(-2.0f * c.displacement, memory.m_AvatarX.t.z, 1e-5f);
        // Half a turn per second for half a second adds a quarter turn about y: a half turn in all.
        EXPECT_NEAR(0.0f, memory.m_AvatarX.q.x, 1e-5f);
        EXPECT_NEAR(1.0f, memory.m_AvatarX.q.y, 1e-4f);
        EXPECT_NEAR(0.0f, memory.m_AvatarX.q.w, 1e-4f);
        EXPECT_EQ((float3{2, 2, 2}), memory.m_AvatarX.s);
    }
}

TEST_F(AvatarEvaluationTest, TheFirstEvaluationLastsUntilTimeAdvances)
{
    AvatarMemory memory;
    memory.m_FirstEval = true;
    UpdateFirstEvaluation(memory, 0.0f);
    EXPECT_TRUE(memory.m_FirstEval);
    UpdateFirstEvaluation(memory, 0.02f);
    EXPECT_FALSE(memory.m_FirstEval);
    UpdateFirstEvaluation(memory, 0.0f);
    EXPECT_FALSE(memory.m_FirstEval) << "it never comes back";
}

TEST_F(AvatarEvaluationTest, AHumanRigSkipsItsHumanStepsAndSaysSoOncePerAnimator)
{
    LogCapture log;
    AvatarOutput first;
    AvatarOutput second;
    EXPECT_FALSE(SkipHumanAvatarSteps(*generic, first));
    EXPECT_EQ(0u, log.Count());
    EXPECT_TRUE(SkipHumanAvatarSteps(*humanoid, first));
    EXPECT_TRUE(SkipHumanAvatarSteps(*humanoid, first));
    EXPECT_EQ(1u, log.CountOf("Humanoid avatars are not supported by this build yet"));
    EXPECT_TRUE(SkipHumanAvatarSteps(*humanoid, second));
    EXPECT_EQ(2u, log.Count());
}
} // namespace
