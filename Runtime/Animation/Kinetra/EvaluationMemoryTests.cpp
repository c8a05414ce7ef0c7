/*
 * Checks how evaluation memories are created and how a scattered tree of them becomes one block
 * that can be moved and compared byte by byte. The controller tests build a tree by hand, copy it
 * into a blob, and compare values, offsets and sizes with the layout the records imply. The tree
 * and its blobs share one recording allocator, so a blob has to be destroyed before the tree goes
 * out of scope, where the destructor expects no live block.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <vector>

#include "Runtime/Animation/Kinetra/EvaluationMemory.h"
#include "Runtime/Animation/Kinetra/KinetraTestSupport.h"
#include "Runtime/Animation/Kinetra/StateMachineConstant.h"

namespace
{
using namespace kinetra;

// A controller memory tree as its creation leaves it: scattered records, each its own allocation.
struct ScatteredControllerMemory
{
    // Takes one motion-set count per state machine, so {2, 0} makes two machines, the second
    // without auto-weights. An empty list or zero layers leaves the matching offset pointer null.
    ScatteredControllerMemory(std::vector<uint32_t> motionSets, uint32_t layers)
    {
        // Three values are made as floats, then the second and third are retyped. Each becomes the
        // first of its own type, hence index 0 for both, and the value array holds one float, one
        // int and one quaternion.
        values = CreateValueArrayConstant(kFloatType, 3, allocator);
        values->m_ValueArray[1].m_Type = kInt32Type;
        values->m_ValueArray[1].m_Index = 0;
        values->m_ValueArray[2].m_Type = kQuaternionType;
        values->m_ValueArray[2].m_Index = 0;
        memory = new (allocator.Allocate(sizeof(ControllerMemory), 8)) ControllerMemory();
        memory->m_StateMachineCount = uint32_t(motionSets.size());
        if (!motionSets.empty())
        {
            auto* slots = static_cast<OffsetPtr<StateMachineMemory>*>(allocator.Allocate(motionSets.size() * 8, 8));
            for (size_t i = 0; i < motionSets.size(); ++i)
            {
                StateMachineConstant constant;
                constant.m_MotionSetCount = motionSets[i];
                // Differs per machine (2, 3, ...), so a copy that mixed up the machines would show
                // in the current state index.
                constant.m_DefaultState = uint32_t(i + 2);
                // The slots are raw memory, so each offset pointer is constructed in its final
                // place before it is set.
                new (slots + i) OffsetPtr<StateMachineMemory>();
                slots[i].Set(CreateStateMachineMemory(constant, allocator));
            }
            memory->m_StateMachineMemory.Set(slots);
        }
        memory->m_LayerCount = layers;
        if (layers != 0)
        {
            auto* weights = static_cast<float*>(allocator.Allocate(layers * sizeof(float), 4));
            for (uint32_t i = 0; i < layers; ++i)
                weights[i] = 0.25f * float(i + 1);
            memory->m_LayerWeights.Set(weights);
        }
        ValueArray* parameters = CreateValueArray(values, allocator);
        parameters->m_FloatValues[0] = 1.5f;
        parameters->m_IntValues[0] = -3;
        parameters->m_QuaternionValues[0] = {0.0f, 1.0f, 0.0f, 0.0f};
        memory->m_Values.Set(parameters);
        memory->m_FirstEval = 2;
        memory->m_InPlayback = true;
    }
    // Gives the tree back from the leaves up: a machine is reached through the slot array, and the
    // arrays through the record, so each holder goes after what it holds. The block count at the
    // end catches a leak in the tree as well as a blob a test forgot.
    ~ScatteredControllerMemory()
    {
        for (uint32_t i = 0; i < memory->m_StateMachineCount; ++i)
            DestroyStateMachineMemory(memory->m_StateMachineMemory[i].Get(), allocator);
        if (!memory->m_StateMachineMemory.IsNull())
            allocator.Deallocate(memory->m_StateMachineMemory.Get());
        if (!memory->m_LayerWeights.IsNull())
            allocator.Deallocate(memory->m_LayerWeights.Get());
        DestroyValueArray(memory->m_Values.Get(), allocator);
        allocator.Deallocate(memory);
        DestroyValueArrayConstant(values, allocator);
        EXPECT_EQ(0u, allocator.LiveBlocks());
    }

    RecordingAllocator allocator;
    ValueArrayConstant* values = nullptr;
    ControllerMemory* memory = nullptr;
};

// Compares by value through the offset pointers, so the two trees may be laid out differently.
// Both need a values record, as it is dereferenced without a test. The counts are asserted first
// because they bound the loops that follow.
void ExpectSameController(const ControllerMemory& expected, const ControllerMemory& actual)
{
    ASSERT_EQ(expected.m_StateMachineCount, actual.m_StateMachineCount);
    for (uint32_t i = 0; i < expected.m_StateMachineCount; ++i)
    {
        const StateMachineMemory& a = *expected.m_StateMachineMemory[i];
        const StateMachineMemory& b = *actual.m_StateMachineMemory[i];
        // These three fields lie far apart in the record: near its start, among the floats, and in
        // its last byte.
        EXPECT_EQ(a.m_CurrentStateIndex, b.m_CurrentStateIndex);
        EXPECT_EQ(a.m_TransitionTime, b.m_TransitionTime);
        EXPECT_EQ(a.m_ResetPlayableGraph, b.m_ResetPlayableGraph);
        ASSERT_EQ(a.m_MotionSetCount, b.m_MotionSetCount);
        for (uint32_t m = 0; m < a.m_MotionSetCount; ++m)
            EXPECT_EQ(a.m_MotionSetAutoWeightArray[m], b.m_MotionSetAutoWeightArray[m]);
    }
    ASSERT_EQ(expected.m_LayerCount, actual.m_LayerCount);
    for (uint32_t i = 0; i < expected.m_LayerCount; ++i)
        EXPECT_EQ(expected.m_LayerWeights[i], actual.m_LayerWeights[i]);
    EXPECT_EQ(expected.m_Values->m_FloatValues[0], actual.m_Values->m_FloatValues[0]);
    EXPECT_EQ(expected.m_Values->m_IntValues[0], actual.m_Values->m_IntValues[0]);
    EXPECT_EQ(expected.m_Values->m_QuaternionValues[0], actual.m_Values->m_QuaternionValues[0]);
    EXPECT_EQ(expected.m_FirstEval, actual.m_FirstEval);
    EXPECT_EQ(expected.m_InPlayback, actual.m_InPlayback);
}

TEST(EvaluationMemory, NewStateMachineMemorySitsInItsDefaultState)
{
    RecordingAllocator allocator;
    StateMachineConstant constant;
    constant.m_DefaultState = 4;
    constant.m_MotionSetCount = 3;
    StateMachineMemory* memory = CreateStateMachineMemory(constant, allocator);
    ASSERT_NE(nullptr, memory);
    EXPECT_EQ(8u, allocator.BlockOf(memory).alignment);
    EXPECT_EQ(4u, memory->m_CurrentStateIndex);
    EXPECT_EQ(-1, memory->m_TransitionIndex);
    EXPECT_EQ(-1, memory->m_TransitionSourceStateIndex);
    EXPECT_EQ(1, memory->m_TransitionType);
    EXPECT_FALSE(memory->m_InTransition || memory->m_InInterruptedTransition || memory->m_InDynamicTransition ||
                 memory->m_ActiveGotoState || memory->m_FixedTransition || memory->m_CleanAfterTransition ||
                 memory->m_ResetPlayableGraph);
    ASSERT_EQ(3u, memory->m_MotionSetCount);
    for (uint32_t i = 0; i < 3; ++i)
        EXPECT_EQ(0.0f, memory->m_MotionSetAutoWeightArray[i]);
    DestroyStateMachineMemory(memory, allocator);

    // A count of 0 must leave the pointer null rather than make an empty array.
    constant.m_MotionSetCount = 0;
    memory = CreateStateMachineMemory(constant, allocator);
    EXPECT_TRUE(memory->m_MotionSetAutoWeightArray.IsNull());
    DestroyStateMachineMemory(memory, allocator);
    DestroyStateMachineMemory(nullptr, allocator);

    constant.m_MotionSetCount = 2;
    // One allocation goes through and the next fails. The record and its weights need two, so
    // creation stops half way and has to give back the block it already got.
    allocator.FailAfter(1);
    EXPECT_EQ(nullptr, CreateStateMachineMemory(constant, allocator));
    EXPECT_EQ(0u, allocator.LiveBlocks());
}

TEST(EvaluationMemory, ControllerBlobIsOneRelocatableBlockInDepthFirstOrder)
{
    ScatteredControllerMemory scattered({2, 0}, 3);
    StateMachineMemory& first = *scattered.memory->m_StateMachineMemory[0];
    // The other weight stays at the 0 it was created with, so the two entries can be told apart in
    // the copy.
    first.m_MotionSetAutoWeightArray[1] = 0.75f;
    first.m_TransitionTime = 0.5f;
    first.m_ResetPlayableGraph = true;

    ControllerMemory* blob = CopyMemoryBlob(*scattered.memory, scattered.allocator);
    ASSERT_NE(nullptr, blob);
    EXPECT_EQ(16u, scattered.allocator.BlockOf(blob).alignment);
    ExpectSameController(*scattered.memory, *blob);

    // Record, pointer array, each machine then its weights, layer weights, values record then its arrays.
    const auto at = [blob](const void* p)
    { return reinterpret_cast<const uint8_t*>(p) - reinterpret_cast<uint8_t*>(blob); };
    const StateMachineMemory* machine0 = blob->m_StateMachineMemory[0].Get();
    const StateMachineMemory* machine1 = blob->m_StateMachineMemory[1].Get();
    // The root record ends at byte 45 and the pointer array needs 8-byte alignment, so it starts
    // at 48.
    EXPECT_EQ(48, at(blob->m_StateMachineMemory.Get()));
    // Two 8-byte offset pointers after 48 end at 64.
    EXPECT_EQ(64, at(machine0));
    // The machine's 95 bytes end at 159, and the next 4-byte boundary is 160.
    EXPECT_EQ(160, at(machine0->m_MotionSetAutoWeightArray.Get()));
    // Two floats take 160 to 168, already a multiple of 8, so the second machine follows without a
    // gap.
    EXPECT_EQ(168, at(machine1));
    EXPECT_TRUE(machine1->m_MotionSetAutoWeightArray.IsNull());
    // 168 + 95 is 263, rounded up to 264 for floats.
    EXPECT_EQ(264, at(blob->m_LayerWeights.Get()));
    // Three layer weights end at 276, and the values record is aligned to 8.
    EXPECT_EQ(280, at(blob->m_Values.Get()));
    // The values record takes 96 bytes and ends at 376, but a quaternion needs a 16-byte boundary.
    // The one quaternion then ends at 400, where the float and the int follow.
    EXPECT_EQ(384, at(blob->m_Values->m_QuaternionValues.Get()));
    EXPECT_EQ(400, at(blob->m_Values->m_FloatValues.Get()));
    EXPECT_EQ(404, at(blob->m_Values->m_IntValues.Get()));
    const size_t size = MemoryBlobSize(*scattered.memory);
    // The int ends at 408, and the block is rounded up to a multiple of 16.
    EXPECT_EQ(416u, size);

    // Moved to another 16-byte aligned address it needs no fix-up, and a second blob of the unchanged
    // memory is the same bytes.
    std::vector<uint8_t> elsewhere(size + 48);
    // Rounds up to a 16-byte boundary, then steps 32 further. An address 8 past a boundary gives 8
    // + 32 = 40; the outer modulo turns the 16 of an aligned address into 0. At most 47 bytes are
    // skipped, which the 48 spare bytes cover.
    uint8_t* moved = elsewhere.data() + (16 - reinterpret_cast<uintptr_t>(elsewhere.data()) % 16) % 16 + 32;
    std::memcpy(moved, blob, size);
    ControllerMemory* second = CopyMemoryBlob(*scattered.memory, scattered.allocator);
    // The comparison includes the gaps between records, so padding has to be written the same way
    // each time.
    EXPECT_EQ(0, std::memcmp(blob, second, size));
    DestroyMemoryBlob(blob, scattered.allocator);
    // With one blob freed and the other overwritten, the moved copy has to stand on its own when
    // it is read below.
    std::memset(static_cast<void*>(second), 0xCD, size);
    DestroyMemoryBlob(second, scattered.allocator);
    ExpectSameController(*scattered.memory, *reinterpret_cast<ControllerMemory*>(moved));

    // A blob of the moved copy is the same bytes again, and a change shows.
    ControllerMemory* third = CopyMemoryBlob(*reinterpret_cast<ControllerMemory*>(moved), scattered.allocator);
    EXPECT_EQ(0, std::memcmp(moved, third, size));
    DestroyMemoryBlob(third, scattered.allocator);
    // Changed only now, because the moved copy was compared with the tree while both still held
    // 0.5.
    first.m_TransitionTime = 0.6f;
    ControllerMemory* changed = CopyMemoryBlob(*scattered.memory, scattered.allocator);
    EXPECT_NE(0, std::memcmp(moved, changed, size));
    DestroyMemoryBlob(changed, scattered.allocator);
    DestroyMemoryBlob(nullptr, scattered.allocator);
}

TEST(EvaluationMemory, ControllerWithoutStateMachinesHasNullArraysInItsBlob)
{
    ScatteredControllerMemory scattered({}, 0);
    ControllerMemory* blob = CopyMemoryBlob(*scattered.memory, scattered.allocator);
    ASSERT_NE(nullptr, blob);
    EXPECT_TRUE(blob->m_StateMachineMemory.IsNull());
    EXPECT_TRUE(blob->m_LayerWeights.IsNull());
    // The values record follows the root at once.
    EXPECT_EQ(reinterpret_cast<uint8_t*>(blob) + 48, reinterpret_cast<uint8_t*>(blob->m_Values.Get()));
    EXPECT_EQ(1.5f, blob->m_Values->m_FloatValues[0]);
    DestroyMemoryBlob(blob, scattered.allocator);

    // Without values the record is the whole blob.
    ValueArray* values = scattered.memory->m_Values.Get();
    // Detached for this copy and put back at the end, as the destructor frees the values through
    // this pointer.
    scattered.memory->m_Values.Set(nullptr);
    blob = CopyMemoryBlob(*scattered.memory, scattered.allocator);
    EXPECT_TRUE(blob->m_Values.IsNull());
    // The 45 bytes of the record, rounded up to 16.
    EXPECT_EQ(48u, MemoryBlobSize(*scattered.memory));
    DestroyMemoryBlob(blob, scattered.allocator);
    scattered.memory->m_Values.Set(values);
}

TEST(EvaluationMemory, AvatarBlobIsTheRecordAlone)
{
    AvatarMemory memory;
    memory.m_AvatarX.t = {1, 2, 3};
    memory.m_LeftFootX.q = {0, 1, 0, 0};
    memory.m_RightFootX.s = {2, 2, 2};
    memory.m_Pivot = {0.5f, 0, 0, 0};
    memory.m_PivotWeight = 0.5f;
    memory.m_FirstEval = true;
    // The transforms, pivot, weight and two flags are followed by padding up to the 16-byte
    // alignment of the type, and here that padding counts.
    EXPECT_EQ(176u, GetBlobSize(memory));
    RecordingAllocator allocator;
    AvatarMemory* blob = CopyMemoryBlob(memory, allocator);
    ASSERT_NE(nullptr, blob);
    EXPECT_EQ(176u, allocator.BlockOf(blob).size);
    EXPECT_EQ(memory.m_AvatarX, blob->m_AvatarX);
    EXPECT_EQ(memory.m_LeftFootX, blob->m_LeftFootX);
    EXPECT_EQ(memory.m_RightFootX, blob->m_RightFootX);
    EXPECT_EQ(memory.m_Pivot, blob->m_Pivot);
    EXPECT_EQ(0.5f, blob->m_PivotWeight);
    EXPECT_TRUE(blob->m_FirstEval);
    EXPECT_FALSE(blob->m_SkeletonPoseOutputReady);
    DestroyMemoryBlob(blob, allocator);
    // The very next allocation fails, and it is the one the copy needs.
    allocator.FailAfter(0);
    EXPECT_EQ(nullptr, CopyMemoryBlob(memory, allocator));
}

TEST(EvaluationMemory, RecordSizesFollowTheBlobRules)
{
    // 16 bytes for the count and the aligned pointer, 24 for six integers, 48 for twelve floats
    // and 7 for the flags. The end is not padded to 96; what follows is aligned when it is
    // appended.
    EXPECT_EQ(95u, GetBlobSize(StateMachineMemory{}));
    EXPECT_EQ(45u, GetBlobSize(ControllerMemory{}));
    EXPECT_EQ(96u, GetBlobSize(ValueArray{}));
}
} // namespace
