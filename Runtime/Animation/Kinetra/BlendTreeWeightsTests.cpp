// The child-weight rules of the blend types and the walk that weights a tree's leaves.

#include <gtest/gtest.h>

#include <initializer_list>
#include <new>
#include <vector>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/ControllerFixtureTestSupport.h"
#include "Runtime/Animation/Kinetra/BlendTreeWeights.h"
#include "Runtime/Animation/Kinetra/BlobTestSupport.h"
#include "Runtime/Animation/Kinetra/ControllerConstant.h"
#include "Runtime/Animation/Kinetra/KinetraTestSupport.h"
#include "Runtime/Animation/Kinetra/StateMachineWorkspace.h"
#include "Tools/Serialize/AnimationClipWriter.h"

namespace
{
using namespace kinetra;

void ExpectWeights(std::initializer_list<float> expected, const float* weights)
{
    size_t i = 0;
    for (const float e : expected)
    {
        EXPECT_NEAR(e, weights[i], 1e-5f) << "child " << i;
        ++i;
    }
}

TEST(BlendTreeWeights, OneDimensionSharesBetweenTheNeighbouringThresholdsAndClampsOutside)
{
    ChainedAllocator allocator(4096);
    Blend1dDataConstant data;
    data.m_ChildCount = 3;
    data.m_ChildThresholdArray.Set(NewBlobValues(allocator, {0.0f, 1.0f, 2.0f}));
    struct Case
    {
        float x;
        std::initializer_list<float> weights;
    };
    for (const Case& test :
         {Case{1.5f, {0.0f, 0.5f, 0.5f}}, Case{5.0f, {0.0f, 0.0f, 1.0f}}, Case{-3.0f, {1.0f, 0.0f, 0.0f}},
          Case{1.0f, {0.0f, 1.0f, 0.0f}}, Case{0.25f, {0.75f, 0.25f, 0.0f}}})
    {
        SCOPED_TRACE(test.x);
        float weights[3] = {-1.0f, -1.0f, -1.0f};
        Blend1DWeights(data, weights, test.x);
        ExpectWeights(test.weights, weights);
    }
    // Equal thresholds: both children at that point take 1.
    data.m_ChildThresholdArray.Set(NewBlobValues(allocator, {0.0f, 1.0f, 1.0f}));
    float weights[3] = {};
    Blend1DWeights(data, weights, 1.0f);
    ExpectWeights({0.0f, 1.0f, 1.0f}, weights);
}

// Children on the four axes around an optional centre child.
struct Directional
{
    explicit Directional(std::initializer_list<Vector2f> positions)
    {
        data.m_ChildCount = uint32_t(positions.size());
        data.m_ChildPositionArray.Set(NewBlobValues(allocator, positions));
    }
    ChainedAllocator allocator{4096};
    Blend2dDataConstant data;
};

TEST(BlendTreeWeights, SimpleDirectionalWeighsTheTwoNeighboursAndTheCentre)
{
    Directional cross({{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {-1.0f, 0.0f}, {0.0f, -1.0f}});
    struct Case
    {
        const char* name;
        float x, y;
        std::initializer_list<float> weights;
    };
    for (const Case& test : {Case{"still: the centre", 0.0f, 0.0f, {1.0f, 0.0f, 0.0f, 0.0f, 0.0f}},
                             Case{"a quarter east", 0.25f, 0.0f, {0.75f, 0.25f, 0.0f, 0.0f, 0.0f}},
                             Case{"halfway north-east", 0.5f, 0.5f, {0.0f, 0.5f, 0.5f, 0.0f, 0.0f}},
                             Case{"beyond the ring", 2.0f, 2.0f, {0.0f, 0.5f, 0.5f, 0.0f, 0.0f}}})
    {
        SCOPED_TRACE(test.name);
        float weights[5] = {-1.0f, -1.0f, -1.0f, -1.0f, -1.0f};
        SimpleDirectional2DWeights(cross.data, weights, test.x, test.y);
        ExpectWeights(test.weights, weights);
    }
    Directional ring({{1.0f, 0.0f}, {0.0f, 1.0f}, {-1.0f, 0.0f}, {0.0f, -1.0f}});
    float weights[4] = {};
    SimpleDirectional2DWeights(ring.data, weights, 0.0f, 0.0f);
    ExpectWeights({0.25f, 0.25f, 0.25f, 0.25f}, weights);
    // Without a centre child the weight left over goes to all.
    SimpleDirectional2DWeights(ring.data, weights, 0.5f, 0.0f);
    ExpectWeights({0.5f + 0.125f, 0.125f, 0.125f, 0.125f}, weights);
}

TEST(BlendTreeWeights, FreeformDirectionalByAngleAndAllZeroSharedEvenly)
{
    RecordingAllocator heap;
    BlendTreeScratch* scratch = CreateBlendTreeScratch(2, heap);
    // No neighbours: each child keeps 1 - |angle| / pi, then the weights are normalised.
    Directional apart({{1.0f, 0.0f}, {0.0f, 1.0f}});
    float weights[2] = {};
    FreeformDirectional2DWeights(apart.data, weights, *scratch, 1.0f, 0.0f);
    ExpectWeights({2.0f / 3.0f, 1.0f / 3.0f}, weights);
    // Straight behind both children: every weight is 0, so each gets half.
    Directional ahead({{1.0f, 0.0f}, {2.0f, 0.0f}});
    FreeformDirectional2DWeights(ahead.data, weights, *scratch, -1.0f, 0.0f);
    ExpectWeights({0.5f, 0.5f}, weights);
    DestroyBlendTreeScratch(scratch, heap);
}

TEST(BlendTreeWeights, FreeformCartesianByPositionAndAZeroSumSharedEvenly)
{
    ChainedAllocator allocator(4096);
    Blend2dDataConstant data;
    data.m_ChildCount = 2;
    data.m_ChildPositionArray.Set(NewBlobValues<Vector2f>(allocator, {{0.0f, 0.0f}, {1.0f, 0.0f}}));
    // Pair (i, j) at i + 2 j: the vector from i to j and the inverse of its squared length.
    data.m_ChildPairVectorCount = 4;
    data.m_ChildPairVectorArray.Set(
        NewBlobValues<Vector2f>(allocator, {{0.0f, 0.0f}, {-1.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 0.0f}}));
    data.m_ChildPairAvgMagInvCount = 4;
    data.m_ChildPairAvgMagInvArray.Set(NewBlobValues(allocator, {0.0f, 1.0f, 1.0f, 0.0f}));
    data.m_ChildNeighborListCount = 2;
    auto* neighbours = static_cast<MotionNeighborList*>(allocator.Allocate(2 * sizeof(MotionNeighborList), 8));
    new (neighbours) MotionNeighborList();
    new (neighbours + 1) MotionNeighborList();
    neighbours[0].m_Count = 1;
    neighbours[0].m_NeighborArray.Set(NewBlobValues<uint32_t>(allocator, {1}));
    neighbours[1].m_Count = 1;
    neighbours[1].m_NeighborArray.Set(NewBlobValues<uint32_t>(allocator, {0}));
    data.m_ChildNeighborListArray.Set(neighbours);
    float weights[2] = {};
    FreeformCartesian2DWeights(data, weights, 0.25f, 0.0f);
    ExpectWeights({0.75f, 0.25f}, weights);
    // Both children at one place with pairs pointing away from the input: no weight anywhere.
    data.m_ChildPositionArray.Set(NewBlobValues<Vector2f>(allocator, {{0.0f, 0.0f}, {0.0f, 0.0f}}));
    data.m_ChildPairVectorArray.Set(
        NewBlobValues<Vector2f>(allocator, {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 0.0f}}));
    FreeformCartesian2DWeights(data, weights, 2.0f, 0.0f);
    ExpectWeights({0.5f, 0.5f}, weights);
}

// Trees evaluated against real clips of one second.
class BlendTreeEvaluationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AnimationClipRecord record;
        record.muscleClipSize = 4096;
        record.muscleClip.stopTime = 1.0f;
        dynamic_array<uint8_t> bytes(kMemTest);
        WriteAnimationClip(record, false, bytes);
        for (AnimationClip& clip : m_Clips)
        {
            ReadObjectBytes(clip, bytes);
            clip.AwakeFromLoad(0);
        }
        m_ClipPointers = {&m_Clips[0], &m_Clips[1], &m_Clips[2], &m_Clips[3]};
        m_Table.m_Clips = m_ClipPointers.data();
        m_Table.m_Count = 4;
    }

    AnimationClip m_Clips[4] = {AnimationClip(kMemTest), AnimationClip(kMemTest), AnimationClip(kMemTest),
                                AnimationClip(kMemTest)};
    std::vector<AnimationClip*> m_ClipPointers;
    StateMachineClipTable m_Table;
    RecordingAllocator m_Heap;
};

TEST_F(BlendTreeEvaluationTest, TheThreeStateBlendListsItsActiveLeavesWithTheirInputs)
{
    LoadedController controller(ThreeStateController({{1, 0}, {2, 0}, {3, 0}, {4, 0}}));
    const ControllerConstant& constant = controller.Constant();
    const BlendTreeConstant& tree = *GetStateBlendTree(*constant.m_StateMachineArray[0]->m_StateConstantArray[1], 0);
    ValueArray* values = CreateValueArray(constant.m_Values.Get(), m_Heap);
    values->m_FloatValues[0] = 1.5f;
    BlendTreeInput input{constant.m_Values.Get(), values};
    BlendTreeLeafOutputList* leaves = CreateLeafOutputList(tree.m_NodeCount, m_Heap);
    BlendTreeScratch* scratch = CreateBlendTreeScratch(tree.m_NodeCount, m_Heap);
    EvaluateBlendTree(tree, input, *leaves, *scratch, &m_Table);
    EXPECT_EQ(2u, leaves->m_Entries[0].m_ID);
    EXPECT_EQ(1, leaves->m_Entries[0].m_InputIndex) << "the first leaf is inactive but counted";
    EXPECT_FLOAT_EQ(0.5f, leaves->m_Entries[0].m_Weight);
    EXPECT_EQ(3u, leaves->m_Entries[1].m_ID);
    EXPECT_EQ(2, leaves->m_Entries[1].m_InputIndex);
    EXPECT_FLOAT_EQ(1.0f, leaves->m_Entries[1].m_TimeScale);
    EXPECT_EQ(BlendTreeLeafOutput::kEndOfLeaves, leaves->m_Entries[2].m_ID);
    EXPECT_FLOAT_EQ(1.0f, leaves->m_Duration);

    // A second evaluation with the blend at the start lists only the first leaf.
    values->m_FloatValues[0] = -1.0f;
    EvaluateBlendTree(tree, input, *leaves, *scratch, &m_Table);
    EXPECT_EQ(1u, leaves->m_Entries[0].m_ID);
    EXPECT_EQ(BlendTreeLeafOutput::kEndOfLeaves, leaves->m_Entries[1].m_ID);
    DestroyBlendTreeScratch(scratch, m_Heap);
    DestroyLeafOutputList(leaves, m_Heap);
    DestroyValueArray(values, m_Heap);
}

TEST_F(BlendTreeEvaluationTest, ADirectTreeDividesItsDurationByAWeightSumBelowOne)
{
    ChainedAllocator blob(4096);
    ValueArrayConstant& parameters = NewBlobRecord<ValueArrayConstant>(blob);
    parameters.m_Count = 2;
    parameters.m_ValueArray.Set(NewBlobValues<ValueConstant>(blob, {{10, kFloatType, 0}, {11, kFloatType, 1}}));
    ValueArray* values = CreateValueArray(&parameters, m_Heap);

    BlendTreeConstant& tree = NewBlobRecord<BlendTreeConstant>(blob);
    tree.m_NodeCount = 3;
    tree.m_NodeArray.Set(NewBlobRecords<BlendTreeNodeConstant>(blob, 3));
    BlendTreeNodeConstant& root = *tree.m_NodeArray[0];
    root.m_BlendType = kDirect;
    root.m_ChildCount = 2;
    root.m_ChildIndices.Set(NewBlobValues<uint32_t>(blob, {1, 2}));
    BlendDirectDataConstant& direct = NewBlobRecord<BlendDirectDataConstant>(blob);
    direct.m_ChildCount = 2;
    direct.m_ChildBlendEventIDArray.Set(NewBlobValues<uint32_t>(blob, {10, 11}));
    root.m_BlendDirectData.Set(&direct);
    for (uint32_t leaf = 1; leaf < 3; ++leaf)
    {
        tree.m_NodeArray[leaf]->m_ClipID = leaf - 1;
        tree.m_NodeArray[leaf]->m_Duration = 2.0f;
    }
    BlendTreeInput input{&parameters, values};
    BlendTreeLeafOutputList* leaves = CreateLeafOutputList(3, m_Heap);
    BlendTreeScratch* scratch = CreateBlendTreeScratch(3, m_Heap);
    struct Case
    {
        float a, b, duration;
        uint32_t active;
    };
    for (const Case& test : {Case{0.25f, 0.25f, 2.0f, 2}, Case{0.0f, 0.0f, 1.0f, 0}, Case{0.5f, -0.5f, 2.0f, 1},
                             Case{1.0f, 1.0f, 4.0f, 2}})
    {
        SCOPED_TRACE(testing::Message() << test.a << ", " << test.b);
        values->m_FloatValues[0] = test.a;
        values->m_FloatValues[1] = test.b;
        EvaluateBlendTree(tree, input, *leaves, *scratch, &m_Table);
        EXPECT_FLOAT_EQ(test.duration, leaves->m_Duration);
        uint32_t active = 0;
        while (active < 3 && leaves->m_Entries[active].m_ID != BlendTreeLeafOutput::kEndOfLeaves)
            ++active;
        EXPECT_EQ(test.active, active);
        EXPECT_FLOAT_EQ(0.5f, leaves->m_Entries[0].m_TimeScale);
    }
    // A tree without nodes lasts 1.
    BlendTreeConstant empty;
    EvaluateBlendTree(empty, input, *leaves, *scratch, &m_Table);
    EXPECT_FLOAT_EQ(1.0f, leaves->m_Duration);
    DestroyBlendTreeScratch(scratch, m_Heap);
    DestroyLeafOutputList(leaves, m_Heap);
    DestroyValueArray(values, m_Heap);
}
} // namespace
