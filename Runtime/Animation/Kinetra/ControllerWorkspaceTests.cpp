// Creation and destruction of the per-animator records from a controller constant.

#include <gtest/gtest.h>

#include "Runtime/Animation/ControllerFixtureTestSupport.h"
#include "Runtime/Animation/Kinetra/AnimationClipSet.h"
#include "Runtime/Animation/Kinetra/BlendTreeConstant.h"
#include "Runtime/Animation/Kinetra/ControllerConstant.h"
#include "Runtime/Animation/Kinetra/ControllerWorkspace.h"
#include "Runtime/Animation/Kinetra/EvaluationMemory.h"
#include "Runtime/Animation/Kinetra/KinetraTestSupport.h"

namespace
{
using namespace kinetra;

// With just a float and an int parameter the bool group stays empty, so the create has no trigger
// flags to allocate.
AnimatorControllerDescription WithoutStateMachines()
{
    AnimatorControllerDescription description;
    description.name = "Empty";
    description.parameters = {{"Speed", kFloatType, 0.5f, 0, false}, {"Count", kInt32Type, 0.0f, 7, false}};
    return description;
}

// Covers the zero counts: each optional array must be left out with its pointer null, while the
// records themselves are still made.
TEST(ControllerLifetime, AControllerWithoutStateMachinesMakesEmptyRecords)
{
    LoadedController controller(WithoutStateMachines());
    RecordingAllocator allocator;
    ControllerMemory* memory = CreateControllerMemory(controller.Constant(), allocator);
    ASSERT_NE(nullptr, memory);
    EXPECT_EQ(0u, memory->m_StateMachineCount);
    EXPECT_TRUE(memory->m_StateMachineMemory.IsNull());
    // The value array is made whatever the number of state machines, because parameters exist
    // without them.
    ASSERT_FALSE(memory->m_Values.IsNull());
    EXPECT_FLOAT_EQ(0.5f, memory->m_Values->m_FloatValues[0]) << "the defaults are copied in";
    EXPECT_EQ(7, memory->m_Values->m_IntValues[0]);
    // The controller memory starts this at 0, unlike the avatar memory, whose flag of the same
    // name starts true.
    EXPECT_EQ(0u, memory->m_FirstEval);

    ControllerWorkspace* workspace = CreateControllerWorkspace(controller.Constant(), allocator);
    ASSERT_NE(nullptr, workspace);
    EXPECT_EQ(0u, workspace->m_StateMachineCount);
    EXPECT_EQ(nullptr, workspace->m_StateMachineWorkspaces);
    EXPECT_EQ(nullptr, workspace->m_StateMachineOutputs);
    EXPECT_EQ(nullptr, workspace->m_Scratch);
    EXPECT_EQ(nullptr, workspace->m_TriggerResetFlags) << "no bool or trigger parameter, no reset flags";

    DestroyControllerWorkspace(workspace, allocator);
    DestroyControllerMemory(memory, allocator);
    // Both destroys have to return every block, including the value array nested in the controller
    // memory.
    EXPECT_EQ(0u, allocator.LiveBlocks());
}

// Follows one controller with a single layer and a single state machine through memory, workspace
// and input, and checks that sizes and starting values come from the constant.
TEST(ControllerLifetime, TheThreeStateControllerGetsItsMachinesWeightsAndFlags)
{
    LoadedController controller(ThreeStateController({{1, 0}, {2, 0}, {3, 0}, {4, 0}}));
    RecordingAllocator allocator;
    ControllerMemory* memory = CreateControllerMemory(controller.Constant(), allocator);
    ASSERT_NE(nullptr, memory);
    ASSERT_EQ(1u, memory->m_StateMachineCount);
    const StateMachineMemory& machine = *memory->m_StateMachineMemory[0];
    EXPECT_EQ(controller.Constant().m_StateMachineArray[0]->m_DefaultState, machine.m_CurrentStateIndex);
    // Creation sets only the current state and the motion-set weights, so -1 is the starting value
    // from the record itself.
    EXPECT_EQ(-1, machine.m_TransitionIndex);
    ASSERT_EQ(1u, memory->m_LayerCount);
    EXPECT_FLOAT_EQ(1.0f, memory->m_LayerWeights[0]) << "the layer's default weight";

    ControllerWorkspace* workspace = CreateControllerWorkspace(controller.Constant(), allocator);
    ASSERT_NE(nullptr, workspace);
    ASSERT_EQ(1u, workspace->m_StateMachineCount);
    EXPECT_EQ(2u, workspace->m_TriggerResetCount) << "one flag per bool and trigger";
    ASSERT_NE(nullptr, workspace->m_TriggerResetFlags);
    // The OR is 0 only if both flags are 0.
    EXPECT_EQ(0, workspace->m_TriggerResetFlags[0] | workspace->m_TriggerResetFlags[1]);
    // The only machine has one motion set, so the largest count is 1.
    EXPECT_EQ(1u, workspace->m_ScratchCount);
    const StateMachineWorkspace& machineWorkspace = *workspace->m_StateMachineWorkspaces[0];
    EXPECT_EQ(4u, machineWorkspace.m_MaxBlendTreeNodeCount) << "the blend's root and its three leaves";
    // The machine must hold the very same array, not a copy: flags it sets there are the ones
    // ClearMarkedTriggers reads and clears.
    EXPECT_EQ(workspace->m_TriggerResetFlags, machineWorkspace.m_TriggerResetFlags);
    ASSERT_EQ(1u, machineWorkspace.m_BlendTrees.m_Count);
    EXPECT_EQ(4u, machineWorkspace.m_BlendTrees.m_LeafOutputs[0]->m_Capacity);
    // Entry 3 is the last of the four, so this shows that the starting values reach the end of the
    // list and that the time scale starts at 1 instead of 0.
    EXPECT_FLOAT_EQ(1.0f, machineWorkspace.m_BlendTrees.m_LeafOutputs[0]->m_Entries[3].m_TimeScale);
    EXPECT_EQ(4u, machineWorkspace.m_BlendTrees.m_Scratches[0]->m_Count);
    const StateMachineOutput& output = *workspace->m_StateMachineOutputs[0];
    EXPECT_EQ(kStateCodeIdle, output.m_CurrentCode);
    EXPECT_EQ(kStateCodeIdle, output.m_NextCode);

    ControllerInput* input = CreateControllerInput(controller.Constant(), allocator);
    ASSERT_NE(nullptr, input);
    EXPECT_FLOAT_EQ(1.0f, input->m_Speed);
    ASSERT_EQ(1u, input->m_LayerCount);
    // Reads the zeroed array that CreateControllerInput made for the one layer.
    EXPECT_EQ(0u, input->m_PendingStarts[0].m_StateID);

    DestroyControllerInput(input, allocator);
    DestroyControllerWorkspace(workspace, allocator);
    DestroyControllerMemory(memory, allocator);
    EXPECT_EQ(0u, allocator.LiveBlocks());
}

// Every allocation of a create failing in turn: the create returns null and gives back what it took.
TEST(ControllerLifetime, AFailedAllocationAnywhereLeavesNothingBehind)
{
    LoadedController controller(ThreeStateController({{1, 0}, {2, 0}, {3, 0}, {4, 0}}));
    RecordingAllocator allocator;
    // The point of failure moves on by one allocation per pass, through the controller memory,
    // then the workspace, then the input, since all three draw on the same allocator.
    for (int fail = 0; fail < 40; ++fail)
    {
        SCOPED_TRACE(fail);
        allocator.FailAfter(fail);
        ControllerMemory* memory = CreateControllerMemory(controller.Constant(), allocator);
        ControllerWorkspace* workspace = CreateControllerWorkspace(controller.Constant(), allocator);
        ControllerInput* input = CreateControllerInput(controller.Constant(), allocator);
        // The results go to the destroy functions unchecked: depending on the pass any of them may
        // be null, and a null one must be accepted.
        DestroyControllerInput(input, allocator);
        DestroyControllerWorkspace(workspace, allocator);
        DestroyControllerMemory(memory, allocator);
        // Checked in each pass, so a leak is reported with the value of fail that caused it.
        EXPECT_EQ(0u, allocator.LiveBlocks());
    }
}

// The avatar memory has no nested arrays, so its starting values and the alignment of its one
// block are all there is to check.
TEST(ControllerLifetime, ANewAvatarMemoryStartsAtIdentityWithTheFirstEvaluationNext)
{
    RecordingAllocator allocator;
    AvatarMemory* memory = CreateAvatarMemory(allocator);
    ASSERT_NE(nullptr, memory);
    EXPECT_TRUE(memory->m_FirstEval);
    EXPECT_FLOAT_EQ(0.5f, memory->m_PivotWeight);
    EXPECT_FALSE(memory->m_SkeletonPoseOutputReady);
    EXPECT_EQ(xform(), memory->m_AvatarX);
    EXPECT_EQ(xform(), memory->m_RightFootX);
    // The transforms in the record need 16-byte alignment, which the create requests through
    // alignof.
    EXPECT_EQ(16u, allocator.BlockOf(memory).alignment);
    DestroyAvatarMemory(memory, allocator);
    EXPECT_EQ(0u, allocator.LiveBlocks());
}

// Callers may pass on the result of a failed create without a test, so each destroy has to return
// before it reads the record.
TEST(ControllerLifetime, DestroyingAnAbsentRecordDoesNothing)
{
    RecordingAllocator allocator;
    DestroyControllerMemory(nullptr, allocator);
    DestroyAvatarMemory(nullptr, allocator);
    DestroyControllerInput(nullptr, allocator);
    DestroyControllerWorkspace(nullptr, allocator);
    DestroyStateMachineWorkspace(nullptr, allocator);
    DestroyStateMachineOutput(nullptr, allocator);
    DestroyLeafOutputList(nullptr, allocator);
    DestroyBlendTreeScratch(nullptr, allocator);
    DestroyBlendTreeInput(nullptr, allocator);
    DestroyAnimationClipSet(nullptr, allocator);
    DestroyBlendTreeConstant(nullptr, allocator);
    DestroyControllerConstant(nullptr, allocator);
    DestroyStateMachineConstant(nullptr, allocator);
    DestroyStateConstant(nullptr, allocator);
    // A destroy must not take memory either, even for a moment.
    EXPECT_EQ(0, allocator.Allocations());
}

// A size of 0 still gives a valid record, as opposed to null, which means that the allocation
// failed. Only the arrays are left out.
TEST(ControllerLifetime, ScratchOfNothingHoldsNoArrays)
{
    RecordingAllocator allocator;
    BlendTreeScratch* scratch = CreateBlendTreeScratch(0, allocator);
    ASSERT_NE(nullptr, scratch);
    EXPECT_EQ(nullptr, scratch->m_NodeWeights);
    EXPECT_EQ(nullptr, scratch->m_ChildMagnitudeDifferences);
    BlendTreeLeafOutputList* list = CreateLeafOutputList(0, allocator);
    ASSERT_NE(nullptr, list);
    EXPECT_EQ(nullptr, list->m_Entries);
    // The two blocks are the scratch record and the list record themselves; an array allocated for
    // 0 elements would raise the count.
    EXPECT_EQ(2u, allocator.LiveBlocks());
    DestroyLeafOutputList(list, allocator);
    DestroyBlendTreeScratch(scratch, allocator);
    EXPECT_EQ(0u, allocator.LiveBlocks());
}
} // namespace
