/*
 * Turns controller descriptions and hand-made records into stored bytes, reads them back into
 * blobs and checks the values and the byte layout. Two ways of reading are covered: the plain
 * StreamReader, which takes the bytes in the current field order, and the checked read, which
 * follows a type tree and so accepts records with absent or renamed fields. The structs with older
 * layouts report the current type names and exist only to produce such trees and bytes. Blobs live
 * in a test's ChainedAllocator and are valid as long as it is, so no test frees a record by
 * itself.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "Runtime/Animation/AnimationTransferTestSupport.h"
#include "Runtime/Animation/AnimatorStateTestSupport.h"
#include "Runtime/Animation/Kinetra/ChainedAllocator.h"
#include "Runtime/Animation/Kinetra/ControllerConstant.h"
#include "Tools/Serialize/AnimatorControllerWriter.h"

namespace
{
using kinetra::ControllerConstant;
using kinetra::LayerConstant;
using kinetra::memory::ChainedAllocator;

// A layer as files stored it before the inverse-kinematics pass and synced timing existed.
struct LayerConstantWithoutFlags
{
    // These values differ from the defaults of the current layer (2, 77 and 0.5 against 0), so the
    // test can tell a value that was read from one left alone.
    uint32_t m_StateMachineIndex = 2;
    uint32_t m_StateMachineMotionSetIndex = 0;
    kinetra::HumanPoseMask m_BodyMask;
    kinetra::OffsetPtr<kinetra::SkeletonMask> m_SkeletonMask;
    uint32_t m_Binding = 77;
    int32_t m_LayerBlendingMode = kinetra::kLayerBlendingAdditive;
    float m_DefaultWeight = 0.5f;

    static const char* GetTypeString() { return "LayerConstant"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_StateMachineIndex, "m_StateMachineIndex");
        transfer.Transfer(m_StateMachineMotionSetIndex, "m_StateMachineMotionSetIndex");
        transfer.Transfer(m_BodyMask, "m_BodyMask");
        kinetra::TransferOffsetPtr(transfer, m_SkeletonMask, "m_SkeletonMask");
        transfer.Transfer(m_Binding, "m_Binding");
        // Fields are matched by name, so this has to be the current field's name to the letter,
        // cast included.
        transfer.Transfer(m_LayerBlendingMode, "(int&)m_LayerBlendingMode");
        // With an empty mask the record ends here at 36 bytes: 4 + 4 + 12 + 4 + 4 + 4 + 4. The
        // current layout adds two flag bytes and two of padding to reach 40.
        transfer.Transfer(m_DefaultWeight, "m_DefaultWeight");
    }
};

// A layer of a version that never had a skeleton mask.
struct LayerWithoutMask
{
    uint32_t m_StateMachineIndex = 1;
    static const char* GetTypeString() { return "LayerConstant"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_StateMachineIndex, "m_StateMachineIndex");
    }
};

// A controller whose layer list has its old name.
struct ControllerConstantWithHumanLayers
{
    uint32_t m_HumanLayerCount = 0;
    kinetra::OffsetPtr<kinetra::OffsetPtr<LayerConstant>> m_HumanLayerArray;
    uint32_t m_StateMachineCount = 0;
    kinetra::OffsetPtr<kinetra::OffsetPtr<kinetra::StateMachineConstant>> m_StateMachineArray;
    kinetra::OffsetPtr<kinetra::ValueArrayConstant> m_Values;
    kinetra::OffsetPtr<kinetra::ValueArray> m_DefaultValues;

    static const char* GetTypeString() { return "ControllerConstant"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        kinetra::TransferBlobArray(transfer, m_HumanLayerCount, m_HumanLayerArray, "m_HumanLayerArray");
        kinetra::TransferBlobArray(transfer, m_StateMachineCount, m_StateMachineArray, "m_StateMachineArray");
        kinetra::TransferOffsetPtr(transfer, m_Values, "m_Values");
        kinetra::TransferOffsetPtr(transfer, m_DefaultValues, "m_DefaultValues");
    }
};

ControllerConstant* NewControllerConstant(ChainedAllocator& allocator)
{
    return new (allocator.Allocate(sizeof(ControllerConstant), 8)) ControllerConstant();
}

AnimatorControllerDescription TwoLayerDescription()
{
    AnimatorControllerDescription description;
    // After the type come a float, an int and a bool default, of which the type picks one; a
    // trigger is stored among the bools.
    description.parameters = {{"Speed", kinetra::kFloatType, 0.25f, 0, false},
                              {"Jump", kinetra::kTriggerType, 0.0f, 0, false},
                              {"Count", kinetra::kInt32Type, 0.0f, 3, false},
                              {"Grounded", kinetra::kBoolType, 0.0f, 0, true}};
    AnimatorLayerDescription base;
    base.name = "Base";
    base.defaultWeight = 1.0f;
    base.states = {DescribedAnimatorState("Idle", {0}), DescribedAnimatorState("Move", {1, 2}, {0.0f, 1.0f}, "Speed")};
    AnimatorLayerDescription upper;
    upper.name = "Upper";
    // The upper layer differs from a default LayerConstant in blending mode, mask and
    // inverse-kinematics pass, so reading it back proves that each was stored.
    upper.blendingMode = kinetra::kLayerBlendingAdditive;
    upper.skeletonMask = {{0x1234, 1.0f}, {0x5678, 0.5f}};
    upper.ikPass = false;
    upper.states = {DescribedAnimatorState("Wave", {3})};
    description.layers = {base, upper};
    return description;
}
} // namespace

TEST(ControllerConstant, EmptyControllerWritesBackByteForByte)
{
    dynamic_array<uint8_t> stored(kMemTest);
    WriteControllerConstant(AnimatorControllerDescription(), false, stored);
    // Two zero counts, the empty parameter table, then six empty value lists.
    EXPECT_EQ(size_t(4 + 4 + 4 + 6 * 4), stored.size());
    ChainedAllocator allocator(4096);
    ControllerConstant& controller = *NewControllerConstant(allocator);
    ASSERT_TRUE(ReadAnimationRecord<StreamReader>(stored, controller, &allocator));
    EXPECT_EQ(0u, controller.m_LayerCount);
    EXPECT_TRUE(controller.m_LayerArray.IsNull());
    // An empty array stays null, but the two single records are allocated even when they hold
    // nothing.
    ASSERT_FALSE(controller.m_Values.IsNull());
    ASSERT_FALSE(controller.m_DefaultValues.IsNull());
    const dynamic_array<uint8_t> written = WriteAnimationRecord(controller, &allocator);
    ASSERT_EQ(stored.size(), written.size());
    EXPECT_EQ(0, std::memcmp(stored.data(), written.data(), stored.size()));
}

TEST(ControllerConstant, ReadsLayersMasksAndDefaultsAsWritten)
{
    dynamic_array<uint8_t> stored(kMemTest);
    WriteControllerConstant(TwoLayerDescription(), false, stored);
    ChainedAllocator allocator(4096);
    ControllerConstant& controller = *NewControllerConstant(allocator);
    ASSERT_TRUE(ReadAnimationRecord<StreamReader>(stored, controller, &allocator));
    ASSERT_EQ(2u, controller.m_LayerCount);
    const LayerConstant& upper = *controller.m_LayerArray[1];
    EXPECT_EQ(1u, upper.m_StateMachineIndex);
    EXPECT_EQ(kinetra::kLayerBlendingAdditive, upper.m_LayerBlendingMode);
    EXPECT_FALSE(upper.m_IKPass);
    ASSERT_EQ(2u, upper.m_SkeletonMask->m_Count);
    EXPECT_EQ(0x5678u, upper.m_SkeletonMask->m_Data[1].m_PathHash);
    EXPECT_EQ(0.5f, upper.m_SkeletonMask->m_Data[1].m_Weight);
    EXPECT_EQ(1.0f, controller.m_LayerArray[0]->m_DefaultWeight);
    EXPECT_EQ(0, reinterpret_cast<uintptr_t>(upper.m_SkeletonMask->m_Data.Get()) % 4);

    const kinetra::ValueArray& defaults = *controller.m_DefaultValues;
    ASSERT_EQ(1u, defaults.m_FloatCount);
    EXPECT_EQ(0.25f, defaults.m_FloatValues[0]);
    ASSERT_EQ(1u, defaults.m_IntCount);
    EXPECT_EQ(3, defaults.m_IntValues[0]);
    ASSERT_EQ(2u, defaults.m_BoolCount);
    EXPECT_FALSE(defaults.m_BoolValues[0]);
    EXPECT_TRUE(defaults.m_BoolValues[1]);
    ASSERT_EQ(4u, controller.m_Values->m_Count);
    EXPECT_EQ(AnimatorNameHash("Jump"), controller.m_Values->m_ValueArray[1].m_ID);
    EXPECT_EQ(uint32_t(kinetra::kTriggerType), controller.m_Values->m_ValueArray[1].m_Type);
    // m_Index counts within the list of the value's type: Jump is bool 0 and Grounded bool 1,
    // although they are parameters 1 and 3.
    EXPECT_EQ(0u, controller.m_Values->m_ValueArray[1].m_Index);
    EXPECT_EQ(1u, controller.m_Values->m_ValueArray[3].m_Index);
}

TEST(ControllerConstant, VectorDefaultsAreSixteenByteLanesFilledFromThreeFloats)
{
    ChainedAllocator allocator(4096);
    kinetra::ValueArray& values = *new (allocator.Allocate(sizeof(kinetra::ValueArray), 8)) kinetra::ValueArray();
    dynamic_array<uint8_t> stored(kMemTest);
    // Two positions, nothing else.
    const uint32_t words[] = {2, 0x3F800000, 0x40000000, 0x40400000, 0x40800000, 0x40A00000, 0x40C00000, 0, 0, 0, 0, 0};
    // One count, six floats from 1 to 6 and five zero counts for the other lists: 12 words, 48
    // bytes.
    stored.resize_uninitialized(sizeof(words));
    std::memcpy(stored.data(), words, sizeof(words));
    ASSERT_TRUE(ReadAnimationRecord<StreamReader>(stored, values, &allocator));
    ASSERT_EQ(2u, values.m_PositionCount);
    EXPECT_EQ(0, reinterpret_cast<uintptr_t>(values.m_PositionValues.Get()) % 16);
    // Stored positions are 12 bytes apart and held ones 16, so they have to be read one by one. A
    // block copy would put the fifth float, 5, here instead of 4.
    EXPECT_EQ(4.0f, values.m_PositionValues[1].x);
    EXPECT_EQ(6.0f, values.m_PositionValues[1].z);
    EXPECT_EQ(0.0f, values.m_PositionValues[1].unusedLane);
}

TEST(ControllerConstant, ThreeBoolDefaultsTakeTheirCountThreeBytesAndOnePad)
{
    AnimatorControllerDescription description;
    for (const char* name : {"A", "B", "C"})
        description.parameters.push_back({name, kinetra::kBoolType, 0.0f, 0, true});
    dynamic_array<uint8_t> stored(kMemTest);
    WriteControllerConstant(description, false, stored);
    ChainedAllocator allocator(4096);
    ControllerConstant& controller = *NewControllerConstant(allocator);
    ASSERT_TRUE(ReadAnimationRecord<StreamReader>(stored, controller, &allocator));
    const dynamic_array<uint8_t> values = WriteAnimationRecord(*controller.m_DefaultValues, &allocator);
    // Five empty lists take 20 bytes, then come the bool count at 20, the bools at 24 to 26 and
    // the padding at 27.
    ASSERT_EQ(size_t(5 * 4 + 4 + 3 + 1), values.size());
    EXPECT_EQ(3u, values[20]);
    EXPECT_EQ(1u, values[24]);
    EXPECT_EQ(1u, values[26]);
    EXPECT_EQ(0u, values[27]);
}

TEST(ControllerConstant, NullSkeletonMaskIsWrittenEmptyAndLeftAllocated)
{
    ChainedAllocator allocator(4096);
    LayerConstant& layer = *new (allocator.Allocate(sizeof(LayerConstant), 8)) LayerConstant();
    ASSERT_TRUE(layer.m_SkeletonMask.IsNull());
    const dynamic_array<uint8_t> written = WriteAnimationRecord(layer, &allocator);
    ASSERT_EQ(size_t(LayerConstant::kMinimumStoredBytes), written.size());
    uint32_t maskCount = 0xFFFFFFFF;
    // The mask count follows two indices and the body mask: 4 + 4 + 12 = 20.
    std::memcpy(&maskCount, written.data() + 20, 4);
    EXPECT_EQ(0u, maskCount);
    // Writing changes the record: it puts an empty mask where the offset was null, taken from the
    // allocator passed in.
    ASSERT_FALSE(layer.m_SkeletonMask.IsNull());
    EXPECT_EQ(0u, layer.m_SkeletonMask->m_Count);
    // The default record's flags: the inverse-kinematics pass on, synced timing off.
    EXPECT_EQ(1u, written[36]);
    EXPECT_EQ(0u, written[37]);
}

namespace
{
// A layer constant read through its type tree from the bytes of an older layout; null when the read fails.
template <typename Old> const LayerConstant* ReadLayerStoredAs(Old& old, ChainedAllocator& allocator)
{
    TypeTree tree(kMemTest);
    GenerateAnimationRecordTree(old, tree);
    // Bytes and tree come from the same struct, so they agree. A struct with a null mask offset
    // gets an empty mask from this write.
    const dynamic_array<uint8_t> stored = WriteAnimationRecord(old, &allocator);
    // A fresh layer holds the default member values, and a field without a node in the tree keeps
    // them.
    LayerConstant& layer = *new (allocator.Allocate(sizeof(LayerConstant), 8)) LayerConstant();
    return ReadAnimationRecordChecked(tree, stored, layer, &allocator) ? &layer : nullptr;
}
} // namespace

TEST(ControllerConstant, LayerStoredWithoutFlagsKeepsTheDefaultRecordsValues)
{
    LayerConstantWithoutFlags old;
    ChainedAllocator allocator(4096);
    const LayerConstant* read = ReadLayerStoredAs(old, allocator);
    ASSERT_NE(nullptr, read);
    const LayerConstant& layer = *read;
    EXPECT_EQ(2u, layer.m_StateMachineIndex);
    EXPECT_EQ(77u, layer.m_Binding);
    EXPECT_EQ(0.5f, layer.m_DefaultWeight);
    // Neither flag is in the old tree, so true and false are the member defaults, not stored data.
    EXPECT_TRUE(layer.m_IKPass);
    EXPECT_FALSE(layer.m_SyncedLayerAffectsTiming);
    ASSERT_FALSE(layer.m_SkeletonMask.IsNull());
}

TEST(ControllerConstant, AbsentSkeletonMaskLeavesAFreshLayersOffsetNull)
{
    LayerWithoutMask old;
    ChainedAllocator allocator(4096);
    const LayerConstant* read = ReadLayerStoredAs(old, allocator);
    ASSERT_NE(nullptr, read);
    const LayerConstant& layer = *read;
    EXPECT_EQ(1u, layer.m_StateMachineIndex);
    // The tree has no mask node, so nothing allocates one: after a checked read the offset can be
    // null, unlike after a plain read.
    EXPECT_TRUE(layer.m_SkeletonMask.IsNull());
}

TEST(ControllerConstant, HumanLayerArrayReadsIntoTheLayerArray)
{
    // Has to come before the checked read, which finds m_LayerArray through the old name.
    kinetra::RegisterControllerConstantNameConversions();
    ChainedAllocator allocator(4096);
    ControllerConstantWithHumanLayers old;
    old.m_HumanLayerCount = 1;
    auto* slots = static_cast<kinetra::OffsetPtr<LayerConstant>*>(allocator.Allocate(8, 8));
    new (slots) kinetra::OffsetPtr<LayerConstant>();
    LayerConstant* layer = new (allocator.Allocate(sizeof(LayerConstant), 8)) LayerConstant();
    layer->m_Binding = 0xB1D;
    slots[0].Set(layer);
    old.m_HumanLayerArray.Set(slots);
    TypeTree tree(kMemTest);
    GenerateAnimationRecordTree(old, tree);
    const dynamic_array<uint8_t> stored = WriteAnimationRecord(old, &allocator);

    ControllerConstant& controller = *NewControllerConstant(allocator);
    ASSERT_TRUE(ReadAnimationRecordChecked(tree, stored, controller, &allocator));
    ASSERT_EQ(1u, controller.m_LayerCount);
    EXPECT_EQ(0xB1Du, controller.m_LayerArray[0]->m_Binding);
}

TEST(ControllerConstant, TypeTreeNamesTheBlobForms)
{
    ControllerConstant controller;
    TypeTree tree(kMemTest);
    GenerateAnimationRecordTree(controller, tree);
    const TypeTreeIterator layers = FindAnimationTreeNode(tree.Root(), "m_LayerArray");
    EXPECT_STREQ("vector", layers.GetType());
    const TypeTreeIterator element = FindAnimationTreeNode(layers, "data");
    // Two levels per entry: the offset pointer, then the record it points to as its data child.
    EXPECT_STREQ("OffsetPtr", element.GetType());
    EXPECT_STREQ("LayerConstant", element.FirstChild().GetType());
    EXPECT_STREQ("data", element.FirstChild().GetName());
    // The search goes below the direct children, so a nested field is found from the root. The
    // enum is stored as a plain int.
    EXPECT_STREQ("int", FindAnimationTreeNode(tree.Root(), "(int&)m_LayerBlendingMode").GetType());
    EXPECT_STREQ("float3",
                 FindAnimationTreeNode(FindAnimationTreeNode(tree.Root(), "m_PositionValues"), "data").GetType());
    const TypeTreeIterator state =
        FindAnimationTreeNode(FindAnimationTreeNode(tree.Root(), "m_StateConstantArray"), "data").FirstChild();
    EXPECT_STREQ("StateConstant", state.GetType());
    EXPECT_EQ(3, state.GetNode().m_Version);
}

TEST(ControllerConstant, StreamEndingEarlyLeavesAWalkableZeroFilledBlob)
{
    dynamic_array<uint8_t> stored(kMemTest);
    WriteControllerConstant(TwoLayerDescription(), false, stored);
    // Cut after the second layer's mask: both layers still fit the bytes left, the rest of the second does not.
    stored.resize_uninitialized(4 + 40 + 20 + 4 + 16);
    // The 84 bytes are the layer count, the first layer (40, its mask empty), the second layer's
    // indices and body mask (20), its mask count (4) and two mask elements of 8. After the layer
    // count 80 bytes are left, just the minimum of 40 for each of two layers, so the count is
    // accepted.
    ChainedAllocator allocator(4096);
    ControllerConstant& controller = *NewControllerConstant(allocator);
    EXPECT_FALSE(ReadAnimationRecord<StreamReader>(stored, controller, &allocator));
    ASSERT_EQ(2u, controller.m_LayerCount);
    EXPECT_EQ(2u, controller.m_LayerArray[1]->m_SkeletonMask->m_Count);
    EXPECT_EQ(0u, controller.m_LayerArray[1]->m_Binding);
    // Past the end fields read as zero, so this is false although the member default is true; a
    // field absent from a type tree keeps its default instead.
    EXPECT_FALSE(controller.m_LayerArray[1]->m_IKPass);
    EXPECT_EQ(0u, controller.m_StateMachineCount);
    // Both records are still allocated, so code can follow the offsets after a failed read.
    ASSERT_FALSE(controller.m_Values.IsNull());
    EXPECT_EQ(0u, controller.m_Values->m_Count);
    ASSERT_FALSE(controller.m_DefaultValues.IsNull());
}

TEST(ControllerConstant, CountsBeyondTheDataAllocateNothing)
{
    struct Case
    {
        const char* name;
        uint32_t layerCount;
    };
    // Two layers need at least 80 bytes where only 40 follow the count, so even the smallest of
    // these counts is refused.
    for (const Case& test : {Case{"just past", 2}, Case{"huge", 0x7FFFFFFF}, Case{"all ones", 0xFFFFFFFF}})
    {
        SCOPED_TRACE(test.name);
        // A layer count, then one layer's worth of bytes at most.
        dynamic_array<uint8_t> stored(kMemTest);
        stored.resize_initialized(4 + 40, 0);
        std::memcpy(stored.data(), &test.layerCount, 4);
        ChainedAllocator allocator(256);
        ControllerConstant& controller = *NewControllerConstant(allocator);
        EXPECT_FALSE(ReadAnimationRecord<StreamReader>(stored, controller, &allocator));
        // The count is set back to 0, in step with an array that was never allocated.
        EXPECT_EQ(0u, controller.m_LayerCount);
        size_t blocks = 0;
        for (const ChainedAllocator::Block* block = allocator.GetHead(); block != nullptr; block = block->next)
            ++blocks;
        // The one block is that of the controller itself; arrays for the huge counts could not fit
        // in its 256 bytes.
        EXPECT_EQ(1u, blocks);
    }
}

TEST(ControllerConstant, StoredBoolDefaultOfAnyByteReadsAsTrue)
{
    AnimatorControllerDescription description;
    description.parameters.push_back({"Flag", kinetra::kBoolType, 0.0f, 0, true});
    dynamic_array<uint8_t> stored(kMemTest);
    WriteControllerConstant(description, false, stored);
    // The bool is the byte after the last count.
    stored[stored.size() - 4] = 0xFF;
    // The list ends in one bool and three padding bytes, so the bool lies 4 bytes before the end.
    ChainedAllocator allocator(4096);
    ControllerConstant& controller = *NewControllerConstant(allocator);
    ASSERT_TRUE(ReadAnimationRecord<StreamReader>(stored, controller, &allocator));
    ASSERT_EQ(1u, controller.m_DefaultValues->m_BoolCount);
    uint8_t held = 0;
    // Copied as a byte, because comparing the bool would not show which nonzero value it holds. A
    // bool in C++ must hold 0 or 1, so the reader has to turn 0xFF into 1.
    std::memcpy(&held, &controller.m_DefaultValues->m_BoolValues[0], 1);
    EXPECT_EQ(1u, held);
}
