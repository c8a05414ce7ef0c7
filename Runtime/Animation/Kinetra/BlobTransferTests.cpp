/*
 * Checks what clip records become in a stream and in memory: the bytes an empty or default record
 * writes, the arrays and targets a read leaves behind, and the curve values found in them. One
 * sample record, written by the tools' writer, serves several cases, which read it back and
 * compare the clip with that same record. The arrays of a clip lie in the ChainedAllocator given
 * to the read, so that allocator has to outlive the clip.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "Runtime/Animation/AnimationTransferTestSupport.h"
#include "Runtime/Animation/Kinetra/ChainedAllocator.h"
#include "Runtime/Animation/Kinetra/Clip.h"
#include "Tools/Serialize/MuscleClipWriter.h"

namespace
{
using kinetra::memory::ChainedAllocator;

// The value of streamed curve `curve` at `time`: the key of the last frame at or before the time.
float SampleStreamedCurve(const kinetra::StreamedClip& clip, uint32_t curve, float time)
{
    float value = 0.0f;
    uint32_t word = 0;
    // A frame takes two header words plus five per key, so a frame with one key is 7 words long
    // and a frame without keys moves on by 2.
    while (word + 2 <= clip.dataSize)
    {
        float frameTime;
        std::memcpy(&frameTime, &clip.data[word], 4);
        const uint32_t keys = clip.data[word + 1];
        // Frames are stored in time order, so the first one later than `time` ends the search.
        if (frameTime > time)
            break;
        for (uint32_t k = 0; k < keys && word + 2 + 5 * k + 5 <= clip.dataSize; ++k)
        {
            const uint32_t* key = &clip.data[word + 2 + 5 * k];
            if (key[0] != curve)
                continue;
            float c[4];
            std::memcpy(c, key + 1, 16);
            const float u = time - frameTime;
            // No early exit here: a later frame that also has a key for the curve replaces the
            // value. For curve 2 of the sample record at time 1.0, the key (1, 0, 0, 3) of frame
            // 0.5 gives u = 0.5 and 0.125 + 3 = 3.125.
            value = ((c[0] * u + c[1]) * u + c[2]) * u + c[3];
        }
        word += 2 + 5 * keys;
    }
    return value;
}

// Three streamed, two dense and one constant curve, 6 in all. Streamed curve 1 has no key, curve 2
// gets its first at 0.5, and the frame at 2.0 carries none. The dense samples are 3 frames of 2
// curves, frame f holding f and 10 + f.
ClipRecord MakeBlobClipRecord()
{
    ClipRecord record;
    record.streamedData = StreamedClipWords({{0.0f, {{0, 0, 0, 1, 0}}}, {0.5f, {{2, 1, 0, 0, 3}}}, {2.0f, {}}});
    record.streamedCurveCount = 3;
    record.denseFrameCount = 3;
    record.denseCurveCount = 2;
    record.denseSampleRate = 30.0f;
    record.denseBeginTime = 0.0f;
    record.denseSamples = {0.0f, 10.0f, 1.0f, 11.0f, 2.0f, 12.0f};
    record.constants = {7.5f};
    record.binding = {{11, kinetra::kPositionType, 0}, {12, kinetra::kFloatType, 1}};
    return record;
}

// The tools' clip of `record`, read into `clip` by the stream reader.
void ReadToolsClip(const ClipRecord& record, ChainedAllocator& allocator, kinetra::Clip& clip)
{
    dynamic_array<uint8_t> bytes(kMemTest);
    WriteClip(record, false, bytes);
    // A failed ASSERT leaves just this function, not the test that called it, and it needs a void
    // return type; the clip therefore comes back through the reference.
    ASSERT_TRUE(ReadAnimationRecord<StreamReader>(bytes, clip, &allocator));
}

// Fits records shaped like the one from MakeBlobClipRecord: it reads the first constant and
// expects that record's second binding entry by its literal values.
void ExpectBlobClipMatchesRecord(const kinetra::Clip& clip, const ClipRecord& record)
{
    // The sizes are asserted before each memcmp, because the comparison runs over the record's
    // length and would read past a shorter clip array.
    ASSERT_EQ(record.streamedData.size(), clip.m_StreamedClip.dataSize);
    EXPECT_EQ(0,
              std::memcmp(clip.m_StreamedClip.data.Get(), record.streamedData.data(), record.streamedData.size() * 4));
    EXPECT_EQ(record.streamedCurveCount, clip.m_StreamedClip.curveCount);
    EXPECT_EQ(record.denseFrameCount, clip.m_DenseClip.m_FrameCount);
    EXPECT_EQ(record.denseSampleRate, clip.m_DenseClip.m_SampleRate);
    ASSERT_EQ(record.denseSamples.size(), clip.m_DenseClip.m_SampleArraySize);
    EXPECT_EQ(0, std::memcmp(clip.m_DenseClip.m_SampleArray.Get(), record.denseSamples.data(),
                             record.denseSamples.size() * 4));
    ASSERT_EQ(record.constants.size(), clip.m_ConstantClip.dataSize);
    EXPECT_EQ(record.constants[0], clip.m_ConstantClip.data[0]);
    ASSERT_FALSE(clip.m_Binding.IsNull());
    ASSERT_EQ(record.binding.size(), clip.m_Binding->m_Count);
    EXPECT_EQ(12u, clip.m_Binding->m_ValueArray[1].m_ID);
    EXPECT_EQ(kinetra::kFloatType, clip.m_Binding->m_ValueArray[1].m_Type);
    EXPECT_EQ(1u, clip.m_Binding->m_ValueArray[1].m_Index);
}
} // namespace

TEST(BlobTransfer, AnEmptyBlobArrayIsAZeroCountAndNoAllocation)
{
    ChainedAllocator allocator(4096);
    kinetra::ConstantClip empty;
    const dynamic_array<uint8_t> bytes = WriteAnimationRecord(empty, &allocator);
    ASSERT_EQ(4u, bytes.size());
    // Or-ing the four bytes tests the count for zero without depending on byte order.
    EXPECT_EQ(0u, bytes[0] | bytes[1] | bytes[2] | bytes[3]);

    kinetra::ConstantClip read;
    // A stale count shows that the read overwrites the field rather than leaving it alone when
    // there are no elements.
    read.dataSize = 9;
    EXPECT_TRUE(ReadAnimationRecord<StreamReader>(bytes, read, &allocator));
    EXPECT_EQ(0u, read.dataSize);
    EXPECT_TRUE(read.data.IsNull());
    EXPECT_EQ(nullptr, allocator.GetHead());
}

TEST(BlobTransfer, WritingANullOffsetPointerGivesItADefaultTarget)
{
    ChainedAllocator allocator(4096);
    kinetra::Clip clip;
    const dynamic_array<uint8_t> bytes = WriteAnimationRecord(clip, &allocator);
    // Four bytes for each stored field: 8 for the streamed clip (data count and curve count), 20
    // for the dense clip, 4 for the constant count and 4 for the count of the binding. No byte
    // tells that the binding was null.
    ASSERT_EQ(36u, bytes.size());
    for (uint8_t byte : bytes)
        ASSERT_EQ(0, byte);
    // The write changed the clip it was given: the binding that was null now points to an empty
    // value array.
    ASSERT_FALSE(clip.m_Binding.IsNull());
    EXPECT_EQ(0u, clip.m_Binding->m_Count);

    kinetra::Clip read;
    EXPECT_TRUE(ReadAnimationRecord<StreamReader>(bytes, read, &allocator));
    ASSERT_FALSE(read.m_Binding.IsNull());
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(read.m_Binding.Get()) % alignof(kinetra::ValueArrayConstant));
    EXPECT_EQ(0u, kinetra::GetClipCurveCount(read));
}

TEST(BlobTransfer, EveryReadingKindReadsTheToolsClip)
{
    const ClipRecord record = MakeBlobClipRecord();
    dynamic_array<uint8_t> little(kMemTest);
    WriteClip(record, false, little);
    dynamic_array<uint8_t> big(kMemTest);
    WriteClip(record, true, big);
    ChainedAllocator allocator(4096);

    kinetra::Clip plain;
    ASSERT_TRUE(ReadAnimationRecord<StreamReader>(little, plain, &allocator));
    ExpectBlobClipMatchesRecord(plain, record);
    EXPECT_EQ(6u, kinetra::GetClipCurveCount(plain));
    kinetra::Clip swapped;
    ASSERT_TRUE(ReadAnimationRecord<SwappedStreamReader>(big, swapped, &allocator));
    ExpectBlobClipMatchesRecord(swapped, record);
    TypeTree tree(kMemTest);
    // The tree is taken from the clip just read and describes the layout both checked reads
    // follow; the big-endian bytes differ from it in byte order alone, hence the flag.
    GenerateAnimationRecordTree(plain, tree);
    kinetra::Clip checked;
    ASSERT_TRUE(ReadAnimationRecordChecked(tree, little, checked, &allocator));
    ExpectBlobClipMatchesRecord(checked, record);
    kinetra::Clip checkedSwapped;
    ASSERT_TRUE(ReadAnimationRecordChecked(tree, big, checkedSwapped, &allocator, TransferFlags::SwapEndianness));
    ExpectBlobClipMatchesRecord(checkedSwapped, record);

    const dynamic_array<uint8_t> rewritten = WriteAnimationRecord(plain, &allocator);
    // The form of std::equal with both ends also compares the lengths, so a rewrite with extra or
    // missing trailing bytes fails too.
    EXPECT_TRUE(std::equal(little.begin(), little.end(), rewritten.begin(), rewritten.end()));
}

TEST(BlobTransfer, TypeTreesDescribeBlobFieldsWithoutFlags)
{
    // The clip is a default one with empty arrays and no binding, so the element and target nodes
    // found below come from the field types, not from stored values.
    kinetra::Clip clip;
    TypeTree tree(kMemTest);
    GenerateAnimationRecordTree(clip, tree);
    const TypeTreeIterator binding = FindAnimationTreeNode(tree.Root(), "m_Binding");
    ASSERT_FALSE(binding.IsNull());
    EXPECT_STREQ("OffsetPtr", binding.GetType());
    EXPECT_STREQ("ValueArrayConstant", binding.FirstChild().GetType());
    const TypeTreeIterator samples = FindAnimationTreeNode(tree.Root(), "m_SampleArray");
    EXPECT_STREQ("vector", samples.GetType());
    EXPECT_STREQ("float", FindAnimationTreeNode(samples, "data").GetType());
    EXPECT_EQ(4, FindAnimationTreeNode(samples, "data").GetNode().m_ByteSize);
    EXPECT_STREQ("ValueConstant",
                 FindAnimationTreeNode(FindAnimationTreeNode(binding, "m_ValueArray"), "data").GetType());
    EXPECT_EQ(0u, tree.Root().GetNode().m_MetaFlag);
    EXPECT_EQ(0u, samples.GetNode().m_MetaFlag);
}

TEST(BlobTransfer, ReadingTwiceKeepsTargetsAndTakesNewArrays)
{
    dynamic_array<uint8_t> bytes(kMemTest);
    WriteClip(MakeBlobClipRecord(), false, bytes);
    ChainedAllocator allocator(4096);
    kinetra::Clip clip;
    ASSERT_TRUE(ReadAnimationRecord<StreamReader>(bytes, clip, &allocator));
    const kinetra::ValueArrayConstant* binding = clip.m_Binding.Get();
    const float* samples = clip.m_DenseClip.m_SampleArray.Get();
    ASSERT_TRUE(ReadAnimationRecord<StreamReader>(bytes, clip, &allocator));
    EXPECT_EQ(binding, clip.m_Binding.Get());
    // The allocator gives nothing back before its release, so the first array still holds its
    // place and the second cannot get the same address. Reading into one clip repeatedly therefore
    // uses more memory each time.
    EXPECT_NE(samples, clip.m_DenseClip.m_SampleArray.Get());
    ExpectBlobClipMatchesRecord(clip, MakeBlobClipRecord());
}

TEST(BlobTransfer, AWholeBlobCopiedByItsBytesKeepsEveryPointer)
{
    dynamic_array<uint8_t> bytes(kMemTest);
    WriteClip(MakeBlobClipRecord(), false, bytes);
    auto source = std::make_unique<ChainedAllocator>(16384);
    // The clip has to be the first allocation: the new block's data then starts with it, and the
    // copied bytes can be read as a Clip from their first byte.
    kinetra::Clip* clip = new (source->Allocate(sizeof(kinetra::Clip), 16)) kinetra::Clip();
    ASSERT_TRUE(ReadAnimationRecord<StreamReader>(bytes, *clip, source.get()));
    // With a second block, the range from the head's data to the cursor would not be the blob.
    ASSERT_EQ(nullptr, source->GetHead()->next);

    const uint8_t* start = source->GetHead()->data;
    const size_t size = static_cast<size_t>(source->GetCursor() - start);
    // As large as the source block, so the copy fits, and aligned like its start, so that each
    // record keeps its alignment at the same offset.
    alignas(16) static uint8_t copyBytes[16384];
    std::memcpy(copyBytes, start, size);
    // The source is gone before the copy is read; a pointer still leading into the old block would
    // now point to freed memory.
    source.reset();

    const kinetra::Clip& copy = *reinterpret_cast<const kinetra::Clip*>(copyBytes);
    ExpectBlobClipMatchesRecord(copy, MakeBlobClipRecord());
    EXPECT_GE(reinterpret_cast<const uint8_t*>(copy.m_Binding.Get()), copyBytes);
    EXPECT_LT(reinterpret_cast<const uint8_t*>(copy.m_Binding.Get()), copyBytes + size);
}

TEST(BlobTransfer, StreamedKeysFollowTheirCubicFromTheFrameTime)
{
    ChainedAllocator allocator(4096);
    kinetra::Clip clip;
    ReadToolsClip(MakeBlobClipRecord(), allocator, clip);
    EXPECT_EQ(3.0f, SampleStreamedCurve(clip.m_StreamedClip, 2, 0.5f));
    EXPECT_EQ(3.125f, SampleStreamedCurve(clip.m_StreamedClip, 2, 1.0f));
    // Curve 2 has no key yet at 0.25, so the sampler's initial zero stays.
    EXPECT_EQ(0.0f, SampleStreamedCurve(clip.m_StreamedClip, 2, 0.25f));
}

TEST(BlobTransfer, DenseFramesHoldTheirCurvesSideBySide)
{
    ChainedAllocator allocator(4096);
    kinetra::Clip clip;
    ReadToolsClip(MakeBlobClipRecord(), allocator, clip);
    const kinetra::DenseClip& dense = clip.m_DenseClip;
    const float time = 1.0f / 30.0f;
    // Rounded rather than truncated, because a product slightly below 1 would otherwise select
    // frame 0. Frame 1 of two curves then starts at element 2.
    const int frame = static_cast<int>(std::lround((time - dense.m_BeginTime) * dense.m_SampleRate));
    EXPECT_EQ(1, frame);
    EXPECT_EQ(1.0f, dense.m_SampleArray[frame * dense.m_CurveCount + 0]);
    EXPECT_EQ(11.0f, dense.m_SampleArray[frame * dense.m_CurveCount + 1]);
}

TEST(BlobTransfer, AClipOfConstantCurvesOnly)
{
    ClipRecord record;
    record.constants = {1.0f, 2.0f, 3.0f};
    ChainedAllocator allocator(4096);
    kinetra::Clip clip;
    ReadToolsClip(record, allocator, clip);
    EXPECT_EQ(0u, clip.m_StreamedClip.curveCount);
    EXPECT_EQ(0u, clip.m_DenseClip.m_CurveCount);
    EXPECT_TRUE(clip.m_StreamedClip.data.IsNull());
    EXPECT_EQ(3u, kinetra::GetClipCurveCount(clip));
}

// A count whose elements cannot be in the data is refused before anything is allocated.
TEST(BlobTransfer, ACountBeyondTheDataReadsAsEmptyAndMarksTheStream)
{
    // The count says 3 elements, but no byte follows it.
    const dynamic_array<uint8_t> countOnly = []
    {
        dynamic_array<uint8_t> bytes(kMemTest);
        const uint8_t three[] = {3, 0, 0, 0};
        bytes.assign(three, three + 4);
        return bytes;
    }();
    ChainedAllocator allocator(4096);
    kinetra::ValueArrayConstant values;
    EXPECT_FALSE(ReadAnimationRecord<StreamReader>(countOnly, values, &allocator));
    EXPECT_EQ(0u, values.m_Count);
    EXPECT_TRUE(values.m_ValueArray.IsNull());
    EXPECT_EQ(nullptr, allocator.GetHead());
    // With the bytes swapped the same count reads as 0x03000000, which is far beyond the data as
    // well.
    kinetra::ValueArrayConstant swapped;
    EXPECT_FALSE(ReadAnimationRecord<SwappedStreamReader>(countOnly, swapped, &allocator));
    EXPECT_EQ(0u, swapped.m_Count);
}
