/*
 * Checks how blend tree nodes are stored and read back, and how direct blend weights follow from
 * parameters. The storage tests build records in a ChainedAllocator, write them to bytes and read
 * them into a fresh node, either through a type tree, which lets an old layout be read, or
 * straight from the stream. The stream tests then write the node again and expect identical bytes.
 * The last test skips storage and calls the weight function on a table of cases.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "Runtime/Animation/AnimationTransferTestSupport.h"
#include "Runtime/Animation/Kinetra/BlendTreeConstant.h"
#include "Runtime/Animation/Kinetra/BlendTreeWeights.h"
#include "Runtime/Animation/Kinetra/BlobTestSupport.h"
#include "Runtime/Animation/Kinetra/ChainedAllocator.h"

namespace
{
using kinetra::BlendTreeNodeConstant;
using kinetra::memory::ChainedAllocator;

// A 1D node as version 1 stored it: the thresholds in the node, no data records.
struct VersionOneNode
{
    uint32_t m_BlendType = kinetra::kSimple1D;
    uint32_t m_BlendEventID = 7;
    uint32_t m_ChildCount = 0;
    kinetra::OffsetPtr<uint32_t> m_ChildIndices;
    // The thresholds carry a count of their own, stored apart from the child count, as
    // TransferBlobArray writes one count per array.
    uint32_t m_ThresholdCount = 0;
    kinetra::OffsetPtr<float> m_ChildThresholdArray;
    uint32_t m_ClipID = kinetra::kNoClip;

    // Gives the name of the current node type, so the generated type tree describes an older
    // BlendTreeNodeConstant and not a different type.
    static const char* GetTypeString() { return "BlendTreeNodeConstant"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        // This version number is what makes the IsVersion(1) branch of
        // BlendTreeNodeConstant::Transfer run when the bytes are read through the type tree.
        transfer.SetVersion(1);
        transfer.Transfer(m_BlendType, "m_BlendType");
        transfer.Transfer(m_BlendEventID, "m_BlendEventID");
        kinetra::TransferBlobArray(transfer, m_ChildCount, m_ChildIndices, "m_ChildIndices");
        kinetra::TransferBlobArray(transfer, m_ThresholdCount, m_ChildThresholdArray, "m_ChildThresholdArray");
        transfer.Transfer(m_ClipID, "m_ClipID");
    }
};
} // namespace

// The three thresholds are written as a node-level field and must come back inside m_Blend1dData,
// with their count and order kept.
TEST(BlendTreeNodeConstant, VersionOneThresholdsMoveIntoTheOneDimensionalData)
{
    ChainedAllocator allocator(4096);
    VersionOneNode old;
    old.m_ThresholdCount = 3;
    old.m_ChildThresholdArray.Set(NewBlobValues(allocator, {0.0f, 0.5f, 1.0f}));
    old.m_ChildCount = 3;
    old.m_ChildIndices.Set(NewBlobValues<uint32_t>(allocator, {1, 2, 3}));
    // The tree is generated from the old struct, so it describes the layout of the bytes and not
    // that of the node they are read into.
    TypeTree tree(kMemTest);
    GenerateAnimationRecordTree(old, tree);
    const dynamic_array<uint8_t> stored = WriteAnimationRecord(old, &allocator);

    BlendTreeNodeConstant& node = NewBlobRecord<BlendTreeNodeConstant>(allocator);
    ASSERT_TRUE(ReadAnimationRecordChecked(tree, stored, node, &allocator));
    EXPECT_EQ(7u, node.m_BlendEventID);
    ASSERT_EQ(3u, node.m_ChildCount);
    // The stored layout has no m_Blend1dData field, so a record here can only be the one the
    // version 1 branch allocated.
    ASSERT_FALSE(node.m_Blend1dData.IsNull());
    ASSERT_EQ(3u, node.m_Blend1dData->m_ChildCount);
    EXPECT_EQ(0.0f, node.m_Blend1dData->m_ChildThresholdArray[0]);
    EXPECT_EQ(0.5f, node.m_Blend1dData->m_ChildThresholdArray[1]);
    EXPECT_EQ(1.0f, node.m_Blend1dData->m_ChildThresholdArray[2]);
}

TEST(BlendTreeNodeConstant, CurrentNodeIgnoresAStrayThresholdField)
{
    // Version 2 keeps its thresholds in the data record; a node-level list is not read into it.
    ChainedAllocator allocator(4096);
    VersionOneNode old;
    old.m_ThresholdCount = 1;
    old.m_ChildThresholdArray.Set(NewBlobValues(allocator, {0.25f}));
    TypeTree tree(kMemTest);
    GenerateAnimationRecordTree(old, tree);
    // Only the version in the tree's root changes; the bytes still hold the node-level threshold
    // list. The version alone must therefore decide whether that list is used.
    tree.GetNodes()[tree.Root().GetPosition()].m_Version = 2;
    const dynamic_array<uint8_t> stored = WriteAnimationRecord(old, &allocator);
    BlendTreeNodeConstant& node = NewBlobRecord<BlendTreeNodeConstant>(allocator);
    ASSERT_TRUE(ReadAnimationRecordChecked(tree, stored, node, &allocator));
    // Neither source of a record applies: the layout has no m_Blend1dData, and the version 1
    // branch is not taken.
    EXPECT_TRUE(node.m_Blend1dData.IsNull());
}

// The leaf sets none of its three data pointers. Writing must still give each record its place in
// the stream, and reading must give back empty records instead of null pointers.
TEST(BlendTreeNodeConstant, LeafKeepsThreeEmptyDataRecords)
{
    ChainedAllocator allocator(4096);
    BlendTreeNodeConstant& leaf = NewBlobRecord<BlendTreeNodeConstant>(allocator);
    leaf.m_ClipID = 4;
    leaf.m_Duration = 1.5f;
    leaf.m_Mirror = true;
    const dynamic_array<uint8_t> written = WriteAnimationRecord(leaf, &allocator);
    // The 64 bytes are 16 for the ids and child count, 4 for the 1D data, 20 for the 2D data, 8
    // for the direct data, then 12 for clip, duration and cycle offset and 4 for the mirror flag
    // with its padding.
    ASSERT_EQ(size_t(BlendTreeNodeConstant::kMinimumStoredBytes), written.size());
    // After the three ids and the child count: the 1D count, five 2D counts, the direct count and flag, its pad.
    for (size_t offset = 16; offset < 44; offset += 4)
    {
        uint32_t count = 0xFFFFFFFF;
        std::memcpy(&count, written.data() + offset, 4);
        EXPECT_EQ(0u, count) << "at " << offset;
    }
    EXPECT_EQ(0u, written[44]);
    EXPECT_EQ(0u, written[45] | written[46] | written[47]);

    BlendTreeNodeConstant& read = NewBlobRecord<BlendTreeNodeConstant>(allocator);
    ASSERT_TRUE(ReadAnimationRecord<StreamReader>(written, read, &allocator));
    EXPECT_TRUE(read.IsLeaf());
    EXPECT_EQ(4u, read.m_ClipID);
    EXPECT_EQ(1.5f, read.m_Duration);
    EXPECT_TRUE(read.m_Mirror);
    ASSERT_FALSE(read.m_Blend1dData.IsNull());
    ASSERT_FALSE(read.m_Blend2dData.IsNull());
    ASSERT_FALSE(read.m_BlendDirectData.IsNull());
    EXPECT_EQ(0u, read.m_Blend1dData->m_ChildCount);
    EXPECT_EQ(0u, read.m_Blend2dData->m_ChildNeighborListCount);
    EXPECT_EQ(0u, read.m_BlendDirectData->m_ChildCount);
    // The first write started from null data pointers, this one starts from empty records. Both
    // must give the same bytes.
    const dynamic_array<uint8_t> again = WriteAnimationRecord(read, &allocator);
    ASSERT_EQ(written.size(), again.size());
    EXPECT_EQ(0, std::memcmp(written.data(), again.data(), written.size()));
}

// Covers the nested case: an array of neighbour lists, each of which owns an array of its own.
TEST(BlendTreeNodeConstant, TwoDimensionalDataWritesBackWhatWasRead)
{
    ChainedAllocator allocator(4096);
    BlendTreeNodeConstant& node = NewBlobRecord<BlendTreeNodeConstant>(allocator);
    node.m_BlendType = kinetra::kFreeformCartesian2D;
    kinetra::Blend2dDataConstant& data = NewBlobRecord<kinetra::Blend2dDataConstant>(allocator);
    data.m_ChildCount = 2;
    data.m_ChildPositionArray.Set(NewBlobValues(allocator, {Vector2f(1.0f, 0.0f), Vector2f(0.0f, -1.0f)}));
    data.m_ChildNeighborListCount = 2;
    auto* lists =
        static_cast<kinetra::MotionNeighborList*>(allocator.Allocate(2 * sizeof(kinetra::MotionNeighborList), 8));
    // Allocate returns raw storage, so each list is constructed in place; otherwise the count and
    // pointer of list 0, which is not filled in below, would be indeterminate.
    new (lists) kinetra::MotionNeighborList();
    new (lists + 1) kinetra::MotionNeighborList();
    // List 0 stays empty and list 1 names child 0, so an empty list comes before a filled one in
    // the stream.
    lists[1].m_Count = 1;
    lists[1].m_NeighborArray.Set(NewBlobValues<uint32_t>(allocator, {0}));
    data.m_ChildNeighborListArray.Set(lists);
    node.m_Blend2dData.Set(&data);
    const dynamic_array<uint8_t> written = WriteAnimationRecord(node, &allocator);

    BlendTreeNodeConstant& read = NewBlobRecord<BlendTreeNodeConstant>(allocator);
    ASSERT_TRUE(ReadAnimationRecord<StreamReader>(written, read, &allocator));
    ASSERT_EQ(2u, read.m_Blend2dData->m_ChildCount);
    EXPECT_EQ(-1.0f, read.m_Blend2dData->m_ChildPositionArray[1].y);
    // The reader allocates this array itself, and it must give the lists the same alignment of 8
    // that was asked for by hand above.
    EXPECT_EQ(0, reinterpret_cast<uintptr_t>(read.m_Blend2dData->m_ChildNeighborListArray.Get()) % 8);
    ASSERT_EQ(1u, read.m_Blend2dData->m_ChildNeighborListArray[1].m_Count);
    const dynamic_array<uint8_t> again = WriteAnimationRecord(read, &allocator);
    ASSERT_EQ(written.size(), again.size());
    EXPECT_EQ(0, std::memcmp(written.data(), again.data(), written.size()));
}

TEST(BlendTreeWeights, DirectWeightsFromTheChildrensParameters)
{
    ChainedAllocator allocator(4096);
    kinetra::ValueArrayConstant& parameters = NewBlobRecord<kinetra::ValueArrayConstant>(allocator);
    // Each entry maps an identifier to a position among the float values: 10 reads 0.8, 11 reads
    // 0.6 and 12 reads -0.5.
    parameters.m_Count = 3;
    parameters.m_ValueArray.Set(NewBlobValues<kinetra::ValueConstant>(
        allocator, {{10, kinetra::kFloatType, 0}, {11, kinetra::kFloatType, 1}, {12, kinetra::kFloatType, 2}}));
    kinetra::ValueArray& values = NewBlobRecord<kinetra::ValueArray>(allocator);
    values.m_FloatCount = 3;
    values.m_FloatValues.Set(NewBlobValues(allocator, {0.8f, 0.6f, -0.5f}));

    struct Case
    {
        const char* name;
        std::initializer_list<uint32_t> ids;
        bool normalized;
        std::initializer_list<float> weights;
    };
    // In the first case the total is 0.8 + 0.6 = 1.4, so the weights become 0.8 / 1.4 = 0.5714 and
    // 0.6 / 1.4 = 0.4286. In the third the total is only 0.6, so normalising changes nothing.
    // Identifier 99 is in no table entry and yields 0.
    const Case cases[] = {
        {"normalised", {10, 11}, true, {0.5714f, 0.4286f}},
        {"as they are", {10, 11}, false, {0.8f, 0.6f}},
        {"no parameter", {kinetra::kNoBlendParameter, 11}, true, {0.0f, 0.6f}},
        {"unknown parameter", {99, 10}, false, {0.0f, 0.8f}},
        {"negative clamped", {12, 10}, true, {0.0f, 0.8f}},
        // -0.5 + 0.8 + 0.6 = 0.9 does not reach 1: nothing is divided.
        {"negatives enter the total", {12, 10, 11}, true, {0.0f, 0.8f, 0.6f}},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        kinetra::BlendDirectDataConstant data;
        data.m_ChildCount = static_cast<uint32_t>(test.ids.size());
        data.m_ChildBlendEventIDArray.Set(NewBlobValues(allocator, test.ids));
        data.m_NormalizedBlendValues = test.normalized;
        // Filled with -1, a value the function never writes, so a weight left unwritten cannot
        // pass for an expected 0.
        float weights[3] = {-1.0f, -1.0f, -1.0f};
        kinetra::GetDirectBlendWeights(data, parameters, values, weights);
        size_t i = 0;
        for (const float expected : test.weights)
            EXPECT_NEAR(expected, weights[i++], 1e-4f);
    }
}
