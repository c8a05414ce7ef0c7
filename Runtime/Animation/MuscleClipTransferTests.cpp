/*
 * Checks the stored layout of the muscle constant and the transfer of the clip's two fields,
 * mostly by round trips. A record is turned into bytes by the tools writer, read into a constant
 * by the native, byte-swapped or type-tree-checked reader, and compared with the record or with
 * the defaults. The blobs a read creates live in the ChainedAllocator handed to it, so the
 * allocator has to outlive the use of the constant. The holder tests go through TransferMuscleClip
 * and also look at the allocator's blocks to see what was reserved.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/Animation/AnimationTransferTestSupport.h"
#include "Runtime/Animation/MuscleClipTransfer.h"
#include "Tools/Serialize/MuscleClipWriter.h"

namespace
{
using kinetra::ClipMuscleConstant;
using kinetra::memory::ChainedAllocator;

// The clip's two fields as the clip transfers them.
struct MuscleClipHolder
{
    // A tiny block size such as 64 lets a test see from the number of blocks whether the reserve
    // covered the whole constant.
    explicit MuscleClipHolder(size_t blockSize = 4096) : allocator(blockSize) {}
    uint32_t size = 0;
    // Once a transfer has run this points into the allocator's chain, so nothing here deletes it.
    ClipMuscleConstant* constant = nullptr;
    ChainedAllocator allocator;

    static const char* GetTypeString() { return "MuscleClipHolder"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        TransferMuscleClip(transfer, size, constant, allocator);
    }
};

// Fills high slots of the fixed arrays with distinct values, so that a wrong count or offset moves
// something the comparison looks at. The flags differ from their defaults in both directions:
// loopTime goes from false to true, startAtOrigin from true to false.
ClipMuscleConstantRecord MakeMuscleClipRecord()
{
    ClipMuscleConstantRecord record;
    record.deltaPose.m_RootX.t = {1.0f, 2.0f, 3.0f};
    record.deltaPose.m_LeftHandPose.m_DoFArray[19] = 0.5f;
    record.deltaPose.m_DoFArray[51] = -0.25f;
    record.deltaPose.m_TDoFArray[6] = {4.0f, 5.0f, 6.0f};
    record.deltaPoseGoals[3].m_WeightR = 0.75f;
    record.stopX.q = {0.0f, 0.7071f, 0.0f, 0.7071f};
    record.averageSpeed = {0.0f, 0.0f, 1.5f};
    record.clip.constants = {2.0f, 4.0f};
    record.clip.binding = {{5, kinetra::kFloatType, 0}};
    record.startTime = 0.25f;
    record.stopTime = 2.5f;
    record.indexArray[154] = 1;
    record.valueArrayDelta = {{0.0f, 1.0f}, {2.0f, 3.0f}};
    record.valueArrayReferencePose = {9.0f, 8.0f};
    record.loopTime = true;
    record.heightFromFeet = true;
    record.startAtOrigin = false;
    return record;
}

// Several expected values are literals taken from MakeMuscleClipRecord, so this helper fits only
// that record, and a number changed there must be changed here too.
void ExpectMuscleClipMatchesRecord(const ClipMuscleConstant& constant, const ClipMuscleConstantRecord& record)
{
    EXPECT_EQ(record.deltaPose.m_RootX, constant.m_DeltaPose.m_RootX);
    EXPECT_EQ(0.5f, constant.m_DeltaPose.m_LeftHandPose.m_DoFArray[19]);
    EXPECT_EQ(-0.25f, constant.m_DeltaPose.m_DoFArray[51]);
    EXPECT_EQ(record.deltaPose.m_TDoFArray[6], constant.m_DeltaPose.m_TDoFArray[6]);
    EXPECT_EQ(0.75f, constant.m_DeltaPose.m_GoalArray[3].m_WeightR);
    EXPECT_EQ(record.stopX, constant.m_StopX);
    EXPECT_EQ(record.averageSpeed, constant.m_AverageSpeed);
    // The assertion leaves the helper before the null clip would be dereferenced, but the calling
    // test carries on after it.
    ASSERT_FALSE(constant.m_Clip.IsNull());
    EXPECT_EQ(2u, constant.m_Clip->m_ConstantClip.dataSize);
    EXPECT_EQ(4.0f, constant.m_Clip->m_ConstantClip.data[1]);
    EXPECT_EQ(record.startTime, constant.m_StartTime);
    EXPECT_EQ(record.stopTime, constant.m_StopTime);
    EXPECT_EQ(1, constant.m_IndexArray[154]);
    // The record sets only slot 154, so slot 0 must still hold the default of -1.
    EXPECT_EQ(-1, constant.m_IndexArray[0]);
    ASSERT_EQ(2u, constant.m_ValueArrayDeltaCount);
    EXPECT_EQ(3.0f, constant.m_ValueArrayDelta[1].m_Stop);
    ASSERT_EQ(2u, constant.m_ValueArrayReferencePoseCount);
    EXPECT_EQ(8.0f, constant.m_ValueArrayReferencePose[1]);
    EXPECT_EQ(record.loopTime, constant.m_LoopTime);
    EXPECT_EQ(record.heightFromFeet, constant.m_HeightFromFeet);
    EXPECT_EQ(record.startAtOrigin, constant.m_StartAtOrigin);
    // The record never sets this flag, which makes it the check that an untouched default survives
    // next to changed ones.
    EXPECT_EQ(record.keepOriginalPositionY, constant.m_KeepOriginalPositionY);
}

void ExpectDefaultMuscleClip(const ClipMuscleConstant& constant)
{
    EXPECT_EQ(0.0f, constant.m_StartTime);
    EXPECT_EQ(1.0f, constant.m_StopTime);
    for (int32_t index : constant.m_IndexArray)
        ASSERT_EQ(-1, index);
    EXPECT_TRUE(constant.m_StartAtOrigin);
    EXPECT_TRUE(constant.m_KeepOriginalPositionY);
    EXPECT_FALSE(constant.m_LoopTime);
    EXPECT_EQ(kinetra::xform(), constant.m_StartX);
    EXPECT_EQ(0u, constant.m_ValueArrayDeltaCount);
    // An empty array reads back as a null pointer with count 0, not as an allocation of no
    // elements.
    EXPECT_TRUE(constant.m_ValueArrayReferencePose.IsNull());
}
} // namespace

TEST(ClipMuscleConstant, TheDefaultConstantTakes1784BytesAndReadsBackAsTheDefault)
{
    ChainedAllocator allocator(4096);
    ClipMuscleConstant constant;
    // Writing needs the chain too, because a transfer allocates the offset pointers from it. The
    // source constant is therefore expected to own a clip and a binding afterwards.
    const dynamic_array<uint8_t> bytes = WriteAnimationRecord(constant, &allocator);
    ASSERT_EQ(1784u, bytes.size());
    ASSERT_FALSE(constant.m_Clip.IsNull());
    EXPECT_FALSE(constant.m_Clip->m_Binding.IsNull());

    dynamic_array<uint8_t> tools(kMemTest);
    WriteClipMuscleConstant(ClipMuscleConstantRecord(), false, tools);
    // The form of std::equal with both ends also compares the lengths, so a mere common prefix
    // fails.
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), tools.begin(), tools.end()));

    ClipMuscleConstant read;
    ASSERT_TRUE(ReadAnimationRecord<StreamReader>(bytes, read, &allocator));
    ExpectDefaultMuscleClip(read);
    ASSERT_FALSE(read.m_Clip.IsNull());
    EXPECT_FALSE(read.m_Clip->m_Binding.IsNull());
    // The clip exists after the read but holds no curves, so a non-null clip does not mean there
    // is something to play.
    EXPECT_EQ(0u, kinetra::GetClipCurveCount(*read.m_Clip));
}

TEST(ClipMuscleConstant, EveryReadingKindReadsTheToolsConstant)
{
    const ClipMuscleConstantRecord record = MakeMuscleClipRecord();
    dynamic_array<uint8_t> little(kMemTest);
    WriteClipMuscleConstant(record, false, little);
    dynamic_array<uint8_t> big(kMemTest);
    WriteClipMuscleConstant(record, true, big);
    ChainedAllocator allocator(4096);

    ClipMuscleConstant plain;
    ASSERT_TRUE(ReadAnimationRecord<StreamReader>(little, plain, &allocator));
    ExpectMuscleClipMatchesRecord(plain, record);
    ClipMuscleConstant swapped;
    ASSERT_TRUE(ReadAnimationRecord<SwappedStreamReader>(big, swapped, &allocator));
    ExpectMuscleClipMatchesRecord(swapped, record);
    // The tree describes the field layout, so one generated from the constant just read also fits
    // the big-endian bytes.
    TypeTree tree(kMemTest);
    GenerateAnimationRecordTree(plain, tree);
    ClipMuscleConstant checked;
    // Big-endian bytes with the swap flag take the checked reader through field matching and byte
    // swapping in the same read.
    ASSERT_TRUE(ReadAnimationRecordChecked(tree, big, checked, &allocator, TransferFlags::SwapEndianness));
    ExpectMuscleClipMatchesRecord(checked, record);

    // Writing the constant that was read must give the tools' bytes again, which also covers the
    // fields the comparison helper leaves out.
    const dynamic_array<uint8_t> rewritten = WriteAnimationRecord(plain, &allocator);
    EXPECT_TRUE(std::equal(little.begin(), little.end(), rewritten.begin(), rewritten.end()));
}

TEST(ClipMuscleConstant, TypeTreeMarksVectorsAndAlignsAfterTheLastFlag)
{
    ClipMuscleConstant constant;
    TypeTree tree(kMemTest);
    GenerateAnimationRecordTree(constant, tree);
    EXPECT_EQ(2, tree.Root().GetNode().m_Version);
    const TypeTreeIterator speed = FindAnimationTreeNode(tree.Root(), "m_AverageSpeed");
    EXPECT_STREQ("float3", speed.GetType());
    // The mask picks out the one flag under test, as the node may carry others.
    EXPECT_EQ(kMetaFlagMathVector, speed.GetNode().m_MetaFlag & kMetaFlagMathVector);
    const TypeTreeIterator last = FindAnimationTreeNode(tree.Root(), "m_HeightFromFeet");
    EXPECT_STREQ("bool", last.GetType());
    EXPECT_EQ(1, last.GetNode().m_ByteSize);
    // Each flag takes a single byte, so the alignment after this one pads the run before whatever
    // is stored next.
    EXPECT_EQ(TransferMetaFlags::AlignAfter, last.GetNode().m_MetaFlag & TransferMetaFlags::AlignAfter);
    EXPECT_STREQ("staticvector", FindAnimationTreeNode(tree.Root(), "m_IndexArray").GetType());
    EXPECT_STREQ("OffsetPtr", FindAnimationTreeNode(tree.Root(), "m_Clip").GetType());
    // The element node is looked up below m_GoalArray, because "data" is a common node name and a
    // search from the root could stop at another array.
    EXPECT_STREQ("HumanGoal",
                 FindAnimationTreeNode(FindAnimationTreeNode(tree.Root(), "m_GoalArray"), "data").GetType());
}

TEST(ClipMuscleConstant, VersionOneConstantsLoopWhenTheyLoopBlend)
{
    ClipMuscleConstantRecord record;
    record.loopBlend = true;
    dynamic_array<uint8_t> bytes(kMemTest);
    WriteClipMuscleConstant(record, false, bytes);
    for (const int version : {1, 2})
    {
        // The tree is generated anew for each version, since the edits below change it.
        ClipMuscleConstant generated;
        TypeTree tree(kMemTest);
        GenerateAnimationRecordTree(generated, tree);
        tree.GetNodes()[tree.Root().GetPosition()].m_Version = static_cast<int16_t>(version);
        const TypeTreeIterator loopTime = FindAnimationTreeNode(tree.Root(), "m_LoopTime");
        // Renaming the node hides the stored m_LoopTime from the checked reader while the bytes
        // stay as they are. The field then holds either its default or what the version upgrade
        // derives.
        tree.SetString(tree.GetNodes()[loopTime.GetPosition()].m_NameStrOffset, "m_Retired");
        ChainedAllocator allocator(4096);
        ClipMuscleConstant read;
        ASSERT_TRUE(ReadAnimationRecordChecked(tree, bytes, read, &allocator));
        EXPECT_TRUE(read.m_LoopBlend);
        // Version 1 takes the loop time from the loop blend, giving true; version 2 leaves the
        // default false.
        EXPECT_EQ(version == 1, read.m_LoopTime) << version;
    }
}

TEST(ClipMuscleConstant, StoredGoalCountsFillAtMostTheFourGoals)
{
    // One count lies below the four goals of the constant and one above, to cover both a short and
    // an overlong array.
    for (const size_t count : {size_t(2), size_t(6)})
    {
        ClipMuscleConstantRecord record;
        record.deltaPoseGoals.assign(count, kinetra::HumanGoal());
        for (size_t i = 0; i < count; ++i)
            record.deltaPoseGoals[i].m_WeightT = float(i + 1);
        record.stopTime = 7.0f;
        dynamic_array<uint8_t> little(kMemTest);
        WriteClipMuscleConstant(record, false, little);
        dynamic_array<uint8_t> big(kMemTest);
        WriteClipMuscleConstant(record, true, big);
        ClipMuscleConstant generated;
        TypeTree tree(kMemTest);
        GenerateAnimationRecordTree(generated, tree);

        for (int kind = 0; kind < 3; ++kind)
        {
            ChainedAllocator allocator(4096);
            ClipMuscleConstant read;
            // The marker -1 is no stored weight here, so it shows which goals the read left alone.
            for (kinetra::HumanGoal& goal : read.m_DeltaPose.m_GoalArray)
                goal.m_WeightT = -1.0f;
            // Kind 0 reads native bytes, kind 1 swapped bytes, and kind 2 native bytes against the
            // tree.
            const bool inside = kind == 0   ? ReadAnimationRecord<StreamReader>(little, read, &allocator)
                                : kind == 1 ? ReadAnimationRecord<SwappedStreamReader>(big, read, &allocator)
                                            : ReadAnimationRecordChecked(tree, little, read, &allocator);
            ASSERT_TRUE(inside) << count << " " << kind;
            // With 2 stored goals the weights become 1, 2, -1, -1. With 6 they become 1, 2, 3, 4,
            // and the last two are read past.
            for (size_t i = 0; i < 4; ++i)
                EXPECT_EQ(i < count ? float(i + 1) : -1.0f, read.m_DeltaPose.m_GoalArray[i].m_WeightT)
                    << count << " " << kind << " " << i;
            // The stop time comes out right only if the reader also consumed the surplus goals; 7
            // differs from the default of 1.
            EXPECT_EQ(7.0f, read.m_StopTime) << count << " " << kind;
        }
    }
}

TEST(MuscleClipTransfer, AClipWithoutAConstantIsStoredWithADefaultOne)
{
    MuscleClipHolder written;
    const dynamic_array<uint8_t> bytes = WriteAnimationRecord(written);
    // The size field takes 4 bytes and the default constant 1784, together 1788.
    ASSERT_EQ(4u + 1784u, bytes.size());
    // Writing alone gives the holder its constant, so a write is not free of side effects on the
    // clip.
    ASSERT_NE(nullptr, written.constant);

    MuscleClipHolder read;
    ASSERT_TRUE(ReadAnimationRecord<StreamReader>(bytes, read));
    ASSERT_NE(nullptr, read.constant);
    ExpectDefaultMuscleClip(*read.constant);
}

TEST(MuscleClipTransfer, TheStoredSizeReservesOneBlockForTheWholeConstant)
{
    dynamic_array<uint8_t> bytes(kMemTest);
    // A stored size of 0 reserves nothing, so the chain grows block by block and its capacities
    // add up to a size that is enough.
    WriteMuscleClip(0, MakeMuscleClipRecord(), false, bytes);
    MuscleClipHolder measured(64);
    ASSERT_TRUE(ReadAnimationRecord<StreamReader>(bytes, measured));
    size_t used = 0;
    for (const ChainedAllocator::Block* block = measured.allocator.GetHead(); block != nullptr; block = block->next)
        used += block->capacity;
    // More than one block here proves that the single block below comes from the reserve.
    EXPECT_NE(nullptr, measured.allocator.GetHead()->next);

    dynamic_array<uint8_t> sized(kMemTest);
    WriteMuscleClip(static_cast<uint32_t>(used), MakeMuscleClipRecord(), false, sized);
    MuscleClipHolder read(64);
    ASSERT_TRUE(ReadAnimationRecord<StreamReader>(sized, read));
    EXPECT_EQ(used, read.size);
    ASSERT_NE(nullptr, read.allocator.GetHead());
    EXPECT_EQ(nullptr, read.allocator.GetHead()->next);
    ExpectMuscleClipMatchesRecord(*read.constant, MakeMuscleClipRecord());
}

TEST(MuscleClipTransfer, AStoredSizeBeyondTheDataReservesNoMoreThanTheDataCanFill)
{
    dynamic_array<uint8_t> bytes(kMemTest);
    // The size claims almost 4 GiB while only the 1784 bytes of the default constant follow it.
    WriteMuscleClip(0xFFFFFFF0u, ClipMuscleConstantRecord(), false, bytes);
    MuscleClipHolder read;
    ASSERT_TRUE(ReadAnimationRecord<StreamReader>(bytes, read));
    // Only the reservation is limited; the size field keeps the stored value.
    EXPECT_EQ(0xFFFFFFF0u, read.size);
    ASSERT_NE(nullptr, read.allocator.GetHead());
    EXPECT_LT(read.allocator.GetHead()->capacity, 16384u);
    ExpectDefaultMuscleClip(*read.constant);
}

TEST(MuscleClipTransfer, ReadingAgainOverwritesTheConstantInPlace)
{
    dynamic_array<uint8_t> bytes(kMemTest);
    WriteMuscleClip(2048, MakeMuscleClipRecord(), false, bytes);
    MuscleClipHolder holder;
    ASSERT_TRUE(ReadAnimationRecord<StreamReader>(bytes, holder));
    ClipMuscleConstant* const first = holder.constant;
    // Kept only to compare addresses after the second read.
    const kinetra::ValueDelta* deltas = holder.constant->m_ValueArrayDelta.Get();
    // The bytes are a temporary that lasts until the read has returned, and the read copies what
    // it needs into the holder.
    ASSERT_TRUE(ReadAnimationRecord<SwappedStreamReader>(
        []
        {
            dynamic_array<uint8_t> big(kMemTest);
            WriteMuscleClip(2048, MakeMuscleClipRecord(), true, big);
            return big;
        }(),
        holder));
    // The constant exists already, so the transfer skips creation and pointers to it stay valid,
    // while its arrays are allocated anew from the chain.
    EXPECT_EQ(first, holder.constant);
    EXPECT_NE(deltas, holder.constant->m_ValueArrayDelta.Get());
    ExpectMuscleClipMatchesRecord(*holder.constant, MakeMuscleClipRecord());
    EXPECT_TRUE(RemapAnimationRecord(holder, true).empty());
}
