/*
 * Checks how state machine records are read from storage, older layouts included, and when a
 * condition holds. Small structs imitate the older layouts: they write themselves with a matching
 * type tree under the name StateConstant, and reading that as today's state runs the conversions.
 * Other cases send a record through a plain stream, or call the leaf clip remapping and the
 * condition test directly. Records and arrays live in an allocator local to the case or loop pass,
 * and references into it end there too.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "Runtime/Animation/AnimationTransferTestSupport.h"
#include "Runtime/Animation/Kinetra/BlobTestSupport.h"
#include "Runtime/Animation/Kinetra/ChainedAllocator.h"
#include "Runtime/Animation/Kinetra/ControllerConstant.h"
#include "Runtime/Animation/Kinetra/StateMachineConditions.h"
#include "Runtime/Animation/Kinetra/StateMachineConstant.h"

namespace
{
using kinetra::OffsetPtr;
using kinetra::memory::ChainedAllocator;

// A state as versions 1 and 2 stored it: the fields of today's, and at version 2 and below the leaf-info
// list that named the leaves' clips.
struct OldStateConstant
{
    int version = 1;
    kinetra::StateConstant state;
    uint32_t leafInfoCount = 0;
    OffsetPtr<kinetra::LeafInfoConstant> leafInfo;
    // False leaves the field out of both tree and data. That differs from storing it with a count
    // of 0, because the reader then finds no list at all.
    bool storesLeafInfo = true;

    static const char* GetTypeString() { return "StateConstant"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        state.Transfer(transfer);
        // Comes after the nested transfer, so that this number is given last and replaces whatever
        // version the state's own transfer names.
        transfer.SetVersion(version);
        if (storesLeafInfo)
            kinetra::TransferBlobArray(transfer, leafInfoCount, leafInfo, "m_LeafInfoArray");
    }
};

// A state whose path hash has its old name.
struct StateWithID
{
    uint32_t m_ID = 0x1D;
    static const char* GetTypeString() { return "StateConstant"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer) { transfer.Transfer(m_ID, "m_ID"); }
};

// Reads `old` through its own type tree into a fresh state.
kinetra::StateConstant& ReadOldState(OldStateConstant& old, ChainedAllocator& allocator)
{
    // Tree and bytes come from the same object, so they agree on the version and on whether leaf
    // info is present. Both settings must be made before the call.
    TypeTree tree(kMemTest);
    GenerateAnimationRecordTree(old, tree);
    const dynamic_array<uint8_t> stored = WriteAnimationRecord(old, &allocator);
    kinetra::StateConstant& state = NewBlobRecord<kinetra::StateConstant>(allocator);
    // EXPECT and not ASSERT: a fatal assertion returns without a value, and this function has to
    // return a reference.
    EXPECT_TRUE(ReadAnimationRecordChecked(tree, stored, state, &allocator));
    return state;
}

// One tree of a root and two leaves naming clips 0xAAAA and 0xBBBB; three motion sets.
void AddOldLeaves(kinetra::StateConstant& state, ChainedAllocator& allocator)
{
    state.m_BlendTreeCount = 1;
    state.m_BlendTreeConstantArray.Set(NewBlobRecords<kinetra::BlendTreeConstant>(allocator, 1));
    kinetra::BlendTreeConstant& tree = *state.m_BlendTreeConstantArray[0];
    tree.m_NodeCount = 3;
    tree.m_NodeArray.Set(NewBlobRecords<kinetra::BlendTreeNodeConstant>(allocator, 3));
    tree.m_NodeArray[1]->m_ClipID = 0xAAAA;
    tree.m_NodeArray[2]->m_ClipID = 0xBBBB;
    state.m_BlendTreeConstantIndexCount = 3;
    // Twelve bytes hold three 32-bit indices. All are 0, so each of the three motion sets uses
    // tree 0.
    auto* indices = static_cast<int32_t*>(allocator.Allocate(12, 4));
    indices[0] = indices[1] = indices[2] = 0;
    state.m_BlendTreeConstantIndexArray.Set(indices);
}
} // namespace

TEST(StateConstant, CycleOffsetOfVersionOneReadsAsZero)
{
    // Version 1 alone loses its stored 0.5. The speed of 2 must come through at all three
    // versions, which shows that the rest of the record is read and not reset.
    for (const int version : {1, 2, 3})
    {
        SCOPED_TRACE(version);
        ChainedAllocator allocator(4096);
        OldStateConstant old;
        old.version = version;
        old.storesLeafInfo = false;
        old.state.m_CycleOffset = 0.5f;
        old.state.m_Speed = 2.0f;
        const kinetra::StateConstant& state = ReadOldState(old, allocator);
        EXPECT_EQ(version == 1 ? 0.0f : 0.5f, state.m_CycleOffset);
        EXPECT_EQ(2.0f, state.m_Speed);
    }
}

TEST(StateConstant, VersionTwoLeavesTakeTheClipIndicesOfTheirLeafInfo)
{
    ChainedAllocator allocator(4096);
    OldStateConstant old;
    old.version = 2;
    AddOldLeaves(old.state, allocator);
    old.leafInfoCount = 1;
    kinetra::LeafInfoConstant& info = NewBlobRecord<kinetra::LeafInfoConstant>(allocator);
    // The IDs are listed in the reverse of the leaf order. A leaf gets the offset plus the
    // position of its ID: 0xAAAA is at position 1, so node 1 becomes 10 + 1 = 11, and 0xBBBB at
    // position 0 makes node 2 10. The index list shrinks from three entries to the single one the
    // leaf info describes.
    info.m_Count = 2;
    auto* ids = static_cast<uint32_t*>(allocator.Allocate(8, 4));
    ids[0] = 0xBBBB;
    ids[1] = 0xAAAA;
    info.m_IDArray.Set(ids);
    info.m_IndexOffset = 10;
    old.leafInfo.Set(&info);

    const kinetra::StateConstant& state = ReadOldState(old, allocator);
    const kinetra::BlendTreeConstant& tree = *state.m_BlendTreeConstantArray[0];
    EXPECT_EQ(11u, tree.m_NodeArray[1]->m_ClipID);
    EXPECT_EQ(10u, tree.m_NodeArray[2]->m_ClipID);
    EXPECT_EQ(kinetra::kNoClip, tree.m_NodeArray[0]->m_ClipID);
    EXPECT_EQ(1u, state.m_BlendTreeConstantIndexCount);
}

TEST(StateConstant, LeafInfoCountBeyondTheIndexListGetsAListThatHoldsIt)
{
    ChainedAllocator allocator(4096);
    kinetra::StateConstant& state = NewBlobRecord<kinetra::StateConstant>(allocator);
    AddOldLeaves(state, allocator);
    // There is no tree 4; the number is a mark that shows whether existing entries are copied into
    // the longer list.
    state.m_BlendTreeConstantIndexArray[0] = 4;
    // The memory comes raw, so each entry is constructed in place. None is given any IDs, so
    // nothing matches and the leaf keeps 0xAAAA.
    auto* info = static_cast<kinetra::LeafInfoConstant*>(allocator.Allocate(5 * sizeof(kinetra::LeafInfoConstant), 8));
    for (int i = 0; i < 5; ++i)
        new (info + i) kinetra::LeafInfoConstant();
    kinetra::RemapLeafClipIdentifiers(state, info, 5, allocator);
    // The list grows from three entries to five, and the added ones read 0. The check is fatal
    // because index 4 is accessed below.
    ASSERT_EQ(5u, state.m_BlendTreeConstantIndexCount);
    EXPECT_EQ(4, state.m_BlendTreeConstantIndexArray[0]);
    EXPECT_EQ(0, state.m_BlendTreeConstantIndexArray[4]);
    EXPECT_EQ(0xAAAAu, state.m_BlendTreeConstantArray[0]->m_NodeArray[1]->m_ClipID);
}

TEST(StateConstant, LaterLeafInfoMatchesOverwriteEarlierOnes)
{
    ChainedAllocator allocator(4096);
    kinetra::StateConstant& state = NewBlobRecord<kinetra::StateConstant>(allocator);
    AddOldLeaves(state, allocator);
    // 0xAAAA twice in the first entry and once in the second; 0xBBBB nowhere.
    auto* info = static_cast<kinetra::LeafInfoConstant*>(allocator.Allocate(2 * sizeof(kinetra::LeafInfoConstant), 8));
    new (info) kinetra::LeafInfoConstant();
    new (info + 1) kinetra::LeafInfoConstant();
    // For 0xAAAA this entry gives 10 at position 0 and 12 at position 2. The second entry gives 20
    // + 0 = 20 and wins by being later.
    info[0].m_Count = 3;
    info[0].m_IDArray.Set(NewBlobValues<uint32_t>(allocator, {0xAAAA, 0xCCCC, 0xAAAA}));
    info[0].m_IndexOffset = 10;
    info[1].m_Count = 2;
    info[1].m_IDArray.Set(NewBlobValues<uint32_t>(allocator, {0xAAAA, 0xDDDD}));
    info[1].m_IndexOffset = 20;
    kinetra::RemapLeafClipIdentifiers(state, info, 2, allocator);
    EXPECT_EQ(20u, state.m_BlendTreeConstantArray[0]->m_NodeArray[1]->m_ClipID);
    EXPECT_EQ(0xBBBBu, state.m_BlendTreeConstantArray[0]->m_NodeArray[2]->m_ClipID);

    // Within one entry the later position wins.
    kinetra::StateConstant& single = NewBlobRecord<kinetra::StateConstant>(allocator);
    // A new state is needed because the first call has already replaced the ID to be matched. With
    // a count of 1 the second entry is out of play, which leaves 10 + 2 = 12.
    AddOldLeaves(single, allocator);
    kinetra::RemapLeafClipIdentifiers(single, info, 1, allocator);
    EXPECT_EQ(12u, single.m_BlendTreeConstantArray[0]->m_NodeArray[1]->m_ClipID);
}

TEST(StateConstant, EmptyOrMissingLeafInfo)
{
    // Leaf info stored empty still sets the index count, here to 0, while a missing field leaves
    // the three entries alone. Neither case lists an ID, so the clips keep theirs.
    for (const bool stored : {true, false})
    {
        SCOPED_TRACE(stored ? "stored empty" : "missing");
        ChainedAllocator allocator(4096);
        OldStateConstant old;
        old.version = 2;
        old.storesLeafInfo = stored;
        AddOldLeaves(old.state, allocator);
        const kinetra::StateConstant& state = ReadOldState(old, allocator);
        EXPECT_EQ(0xAAAAu, state.m_BlendTreeConstantArray[0]->m_NodeArray[1]->m_ClipID);
        EXPECT_EQ(stored ? 0u : 3u, state.m_BlendTreeConstantIndexCount);
    }
}

TEST(StateConstant, StoredIdReadsAsThePathId)
{
    // This ties the old name m_ID to the new one, so it must come before the read.
    kinetra::RegisterControllerConstantNameConversions();
    StateWithID old;
    ChainedAllocator allocator(4096);
    TypeTree tree(kMemTest);
    GenerateAnimationRecordTree(old, tree);
    // StateWithID sets no version itself, so the root node is given one by hand.
    tree.GetNodes()[tree.Root().GetPosition()].m_Version = 3;
    const dynamic_array<uint8_t> stored = WriteAnimationRecord(old, &allocator);
    kinetra::StateConstant& state = NewBlobRecord<kinetra::StateConstant>(allocator);
    ASSERT_TRUE(ReadAnimationRecordChecked(tree, stored, state, &allocator));
    EXPECT_EQ(0x1Du, state.m_PathID);
}

TEST(TransitionConstant, StreamOfNConditionsTakes44Plus16NBytes)
{
    // The fixed 44 bytes include the condition count, and each condition adds four 4-byte fields:
    // three conditions make 44 + 48 = 92. With none, the array is left unset.
    for (const uint32_t n : {0u, 1u, 3u})
    {
        SCOPED_TRACE(n);
        ChainedAllocator allocator(4096);
        kinetra::TransitionConstant& transition = NewBlobRecord<kinetra::TransitionConstant>(allocator);
        transition.m_ConditionCount = n;
        if (n != 0)
            transition.m_ConditionConstantArray.Set(NewBlobRecords<kinetra::ConditionConstant>(allocator, n));
        transition.m_CanTransitionToSelf = true;
        const dynamic_array<uint8_t> written = WriteAnimationRecord(transition, &allocator);
        EXPECT_EQ(size_t(44 + 16 * n), written.size());

        kinetra::TransitionConstant& read = NewBlobRecord<kinetra::TransitionConstant>(allocator);
        ASSERT_TRUE(ReadAnimationRecord<StreamReader>(written, read, &allocator));
        EXPECT_EQ(n, read.m_ConditionCount);
        // The exit time and the ordered flag are not set above. They are the record's defaults,
        // and they have to be written like any other value.
        EXPECT_EQ(0.9f, read.m_ExitTime);
        EXPECT_TRUE(read.m_OrderedInterruption);
        EXPECT_TRUE(read.m_CanTransitionToSelf);
        for (uint32_t i = 0; i < n; ++i)
        {
            EXPECT_EQ(uint32_t(kinetra::kConditionModeIf), read.m_ConditionConstantArray[i]->m_ConditionMode);
            EXPECT_EQ(0, reinterpret_cast<uintptr_t>(read.m_ConditionConstantArray[i].Get()) % 4);
        }
    }
}

TEST(TransitionConstant, StreamEndingAfterFixedDurationZeroFillsTheTail)
{
    ChainedAllocator allocator(4096);
    kinetra::TransitionConstant& transition = NewBlobRecord<kinetra::TransitionConstant>(allocator);
    transition.m_HasFixedDuration = true;
    transition.m_InterruptionSource = kinetra::kInterruptionDestinationThenSource;
    transition.m_CanTransitionToSelf = true;
    dynamic_array<uint8_t> written = WriteAnimationRecord(transition, &allocator);
    // Count, four ids, three floats, the two bools.
    written.resize_uninitialized(4 + 16 + 12 + 2);
    kinetra::TransitionConstant& read = NewBlobRecord<kinetra::TransitionConstant>(allocator);
    // The 34 bytes end right after m_HasFixedDuration, so that flag is still read. What follows
    // becomes zero and not its default: m_OrderedInterruption defaults to true and must come back
    // false.
    EXPECT_FALSE(ReadAnimationRecord<StreamReader>(written, read, &allocator));
    EXPECT_TRUE(read.m_HasFixedDuration);
    EXPECT_EQ(0, read.m_InterruptionSource);
    EXPECT_FALSE(read.m_OrderedInterruption);
    EXPECT_FALSE(read.m_CanTransitionToSelf);
}

TEST(StateMachineConstant, SelectorsAndStatesWriteBackWhatWasRead)
{
    ChainedAllocator allocator(4096);
    kinetra::StateMachineConstant& machine = NewBlobRecord<kinetra::StateMachineConstant>(allocator);
    machine.m_StateCount = 2;
    machine.m_StateConstantArray.Set(NewBlobRecords<kinetra::StateConstant>(allocator, 2));
    machine.m_StateConstantArray[1]->m_NameID = 0xDEADBEEF;
    machine.m_StateConstantArray[1]->m_Loop = true;
    machine.m_SelectorStateCount = 1;
    machine.m_SelectorStateConstantArray.Set(NewBlobRecords<kinetra::SelectorStateConstant>(allocator, 1));
    kinetra::SelectorStateConstant& selector = *machine.m_SelectorStateConstantArray[0];
    selector.m_IsEntry = true;
    selector.m_TransitionCount = 1;
    selector.m_TransitionConstantArray.Set(NewBlobRecords<kinetra::SelectorTransitionConstant>(allocator, 1));
    // Nothing here follows this destination; it only has to survive the round trip as a number, so
    // it need not name a stored selector.
    selector.m_TransitionConstantArray[0]->m_Destination = kinetra::kSelectorStateEncoding + 1;
    machine.m_DefaultState = 1;
    machine.m_MotionSetCount = 1;
    const dynamic_array<uint8_t> plain = WriteAnimationRecord(machine, &allocator);

    kinetra::StateMachineConstant& fromPlain = NewBlobRecord<kinetra::StateMachineConstant>(allocator);
    ASSERT_TRUE(ReadAnimationRecord<StreamReader>(plain, fromPlain, &allocator));
    const dynamic_array<uint8_t> again = WriteAnimationRecord(fromPlain, &allocator);
    // Sizes are compared first and fatally, since memcmp reads plain.size() bytes from both
    // buffers.
    ASSERT_EQ(plain.size(), again.size());
    EXPECT_EQ(0, std::memcmp(plain.data(), again.data(), plain.size()));
    EXPECT_EQ(0xDEADBEEFu, fromPlain.m_StateConstantArray[1]->m_NameID);
    EXPECT_EQ(kinetra::kSelectorStateEncoding + 1,
              fromPlain.m_SelectorStateConstantArray[0]->m_TransitionConstantArray[0]->m_Destination);
}

TEST(ConditionConstant, ModesHoldOnlyForTheirParameterTypes)
{
    ChainedAllocator allocator(4096);
    kinetra::ValueArrayConstant& parameters = NewBlobRecord<kinetra::ValueArrayConstant>(allocator);
    auto* slots = static_cast<kinetra::ValueConstant*>(allocator.Allocate(4 * sizeof(kinetra::ValueConstant), 4));
    // A slot holds the parameter ID, its type and an index into the values of that type. Triggers
    // and bools share the bool array, so the trigger reads bools[0] and the bool reads bools[1].
    slots[0] = {100, kinetra::kTriggerType, 0};
    slots[1] = {101, kinetra::kFloatType, 0};
    slots[2] = {102, kinetra::kInt32Type, 0};
    slots[3] = {103, kinetra::kBoolType, 1};
    parameters.m_Count = 4;
    parameters.m_ValueArray.Set(slots);
    kinetra::ValueArray& values = NewBlobRecord<kinetra::ValueArray>(allocator);
    auto* bools = static_cast<bool*>(allocator.Allocate(2, 1));
    bools[0] = true;
    bools[1] = false;
    values.m_BoolCount = 2;
    values.m_BoolValues.Set(bools);
    auto* floats = static_cast<float*>(allocator.Allocate(4, 4));
    floats[0] = 0.5f;
    values.m_FloatCount = 1;
    values.m_FloatValues.Set(floats);
    auto* ints = static_cast<int32_t*>(allocator.Allocate(4, 4));
    ints[0] = 3;
    values.m_IntCount = 1;
    values.m_IntValues.Set(ints);

    struct Case
    {
        uint32_t mode;
        uint32_t parameter;
        float threshold;
        bool holds;
    };
    // The trigger is true, the bool false, the float 0.5 and the int 3. The int passes mode 3
    // against 2.5 and mode 4 against 3.5, so the fraction of the threshold counts. Mode 6 fails on
    // the float although 0.5 equals its threshold. ID 999 names no parameter.
    const Case cases[] = {
        {1, 100, 0.0f, true},  {2, 100, 0.0f, false},  {2, 103, 0.0f, true},  {1, 101, 0.0f, false},
        {3, 101, 0.25f, true}, {4, 101, 0.25f, false}, {3, 102, 2.5f, true},  {4, 102, 3.5f, true},
        {6, 102, 3.0f, true},  {7, 102, 3.0f, false},  {6, 101, 0.5f, false}, {3, 100, -1.0f, false},
        {5, 101, 0.0f, false}, {5, 100, 0.0f, false},  {0, 100, 0.0f, false}, {8, 102, 3.0f, false},
        {1, 999, 0.0f, false},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(testing::Message() << "mode " << test.mode << " parameter " << test.parameter);
        const kinetra::ConditionConstant condition{test.mode, test.parameter, test.threshold, 0.0f};
        EXPECT_EQ(test.holds, kinetra::ConditionHolds(condition, parameters, values));
    }
}
