/*
 * Tests the packed form of rotation curves from single bits up to whole clips and serialized
 * records. Fixed cases pin exact counts, widths and decoded times, and a seeded random test holds
 * round trips to the precision the bits allow. A table of damaged records checks that a bad curve
 * loses its keys without harming its neighbours. Tests that expect or rule out messages read them
 * through a LogCapture.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "Runtime/Animation/AnimationTransferTestSupport.h"
#include "Runtime/Animation/CompressedAnimationCurve.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Testing/LogCapture.h"
#include "Tools/Serialize/AnimationCurveWriter.h"

namespace
{
Quaternionf MakeCompressedQuaternion(float x, float y, float z, float w)
{
    Quaternionf q;
    q.x = x;
    q.y = y;
    q.z = z;
    q.w = w;
    return q;
}

// Builds a curve with one key per time, each rotation a unit quaternion turning about y by a
// growing angle. With `sameSlopes` false only key 1 gets a different out slope, so the flag has no
// effect on a curve of a single key.
QuaternionCurve MakeCompressedSource(const std::vector<float>& times, bool sameSlopes = true)
{
    QuaternionCurve curve;
    curve.path = "Hips/Spine";
    std::vector<KeyframeQuaternionf> keys;
    for (size_t i = 0; i < times.size(); ++i)
    {
        const Quaternionf value =
            MakeCompressedQuaternion(0.0f, std::sin(0.1f * float(i)), 0.0f, std::cos(0.1f * float(i)));
        const Quaternionf in = MakeCompressedQuaternion(0.25f, -0.5f, 0.0f, 0.125f * float(i));
        const Quaternionf out = sameSlopes || i != 1 ? in : MakeCompressedQuaternion(-0.75f, 0.5f, 0.0f, 0.0f);
        keys.emplace_back(times[i], value, in, out);
    }
    curve.curve.AssignStored(keys.data(), keys.data() + keys.size());
    // The two modes differ, so a mix-up of pre and post infinity would show after a round trip.
    curve.curve.SetPreInfinity(kWrapRepeat);
    curve.curve.SetPostInfinity(kWrapPingPong);
    return curve;
}

// The raw stored differences, before they are summed to times; the vector is sized from the item
// count because UnpackInts writes through a bare pointer.
std::vector<uint32_t> CompressedTimeDifferences(const CompressedAnimationCurve& compressed)
{
    std::vector<uint32_t> differences(compressed.m_Times.m_NumItems);
    compressed.m_Times.UnpackInts(differences.data());
    return differences;
}

// The text as formatted for a clip named Walk, so tests comparing with it must pass that name.
const char kCountMismatchMessage[] =
    "Animation Clip Walk has compressed rotation curves whose key, value and slope counts "
    "disagree; they are loaded without keys.";
} // namespace

TEST(CompressedAnimationCurve, KeyTimesAreHundredthsTruncatedInSinglePrecision)
{
    // `differences` are the stored hundredths, `decoded` the times read back, and `bits` the width
    // of the largest difference: 75 needs 7 bits, 54 only 6.
    struct Case
    {
        std::vector<float> times;
        std::vector<uint32_t> differences;
        std::vector<float> decoded;
        int bits;
    };
    // The 1.04 case gives 104 - 50 = 54. The last case is shifted by its negative first key, so it
    // decodes from 0 and its original start is lost.
    const Case cases[] = {
        {{0.0f, 0.5f, 1.25f}, {0, 50, 75}, {0.0f, 0.5f, 1.25f}, 7},
        {{0.0f, 0.5f, 1.04f}, {0, 50, 54}, {0.0f, 0.5f, 1.04f}, 6},
        {{0.333f}, {33}, {0.33f}, 6},
        {{0.53f}, {52}, {0.52f}, 6},
        {{-0.5f, 0.5f}, {0, 100}, {0.0f, 1.0f}, 7},
    };
    for (const Case& c : cases)
    {
        CompressedAnimationCurve compressed;
        compressed.CompressQuatCurve(MakeCompressedSource(c.times));
        EXPECT_EQ(c.differences, CompressedTimeDifferences(compressed)) << c.times[0];
        EXPECT_EQ(c.bits, compressed.m_Times.m_BitSize) << c.times[0];
        QuaternionCurve decoded;
        ASSERT_TRUE(compressed.DecompressQuatCurve(decoded));
        ASSERT_EQ(int(c.decoded.size()), decoded.curve.GetKeyCount());
        // Compared exactly, not within a tolerance: decoding must land on the same float as the
        // literal.
        for (size_t i = 0; i < c.decoded.size(); ++i)
            EXPECT_EQ(c.decoded[i], decoded.curve.GetKey(int(i)).time) << c.times[0] << " " << i;
    }
}

TEST(CompressedAnimationCurve, RoundTripKeepsValuesWithinTheirBitsAndTheNamesExactly)
{
    const QuaternionCurve source = MakeCompressedSource({0.0f, 0.25f, 0.5f, 1.0f});
    CompressedAnimationCurve compressed;
    compressed.CompressQuatCurve(source);
    QuaternionCurve decoded;
    // Set before decoding because the record holds no rotation order; the value has to come
    // through untouched.
    decoded.curve.SetRotationOrder(3);
    ASSERT_TRUE(compressed.DecompressQuatCurve(decoded));
    EXPECT_EQ("Hips/Spine", decoded.path);
    EXPECT_EQ(kWrapRepeat, decoded.curve.GetPreInfinity());
    EXPECT_EQ(kWrapPingPong, decoded.curve.GetPostInfinity());
    EXPECT_EQ(3, decoded.curve.GetRotationOrder());
    for (int i = 0; i < 4; ++i)
    {
        const KeyframeQuaternionf& a = source.curve.GetKey(i);
        const KeyframeQuaternionf& b = decoded.curve.GetKey(i);
        // The bounds are about 0.004 for y and 0.008 for w.
        EXPECT_NEAR(a.value.y, b.value.y, 2.0f / 511.0f) << i;
        EXPECT_NEAR(a.value.w, b.value.w, 4.0f / 511.0f) << i;
        // Six bits over the slopes' range of 1.
        EXPECT_NEAR(a.inSlope.x, b.inSlope.x, 1.0f / 63.0f) << i;
        EXPECT_NEAR(a.inSlope.y, b.inSlope.y, 1.0f / 63.0f) << i;
    }
}

TEST(CompressedAnimationCurve, OutSlopesAreStoredOnlyWhenTheyDiffer)
{
    CompressedAnimationCurve same;
    same.CompressQuatCurve(MakeCompressedSource({0.0f, 1.0f}, true));
    // Two keys with four slope components each; the out slopes are left out.
    EXPECT_EQ(8u, same.m_Slopes.m_NumItems);
    CompressedAnimationCurve different;
    different.CompressQuatCurve(MakeCompressedSource({0.0f, 1.0f}, false));
    // Key 0 has equal slopes here, yet its out slope is stored too, since the choice is made for
    // the whole curve: 2 * 8 = 16.
    EXPECT_EQ(16u, different.m_Slopes.m_NumItems);
    QuaternionCurve decoded;
    ASSERT_TRUE(different.DecompressQuatCurve(decoded));
    EXPECT_NE(decoded.curve.GetKey(1).inSlope.x, decoded.curve.GetKey(1).outSlope.x);
    // All slopes share one range, here from -0.75 to 0.5, so a step is 1.25 / 63, about 0.02.
    EXPECT_NEAR(-0.75f, decoded.curve.GetKey(1).outSlope.x, 1.25f / 63.0f);
    // Stored twice, but equal inputs take the same step and decode to equal values.
    EXPECT_EQ(decoded.curve.GetKey(0).inSlope.x, decoded.curve.GetKey(0).outSlope.x);
}

TEST(CompressedAnimationCurve, EqualSlopesStoreNoBitsAndDecodeToTheirStart)
{
    QuaternionCurve source = MakeCompressedSource({0.0f, 1.0f});
    // Copied out so the keys can be edited and then handed back from storage that is not the
    // curve's own.
    std::vector<KeyframeQuaternionf> keys(source.curve.GetKeys().begin(), source.curve.GetKeys().end());
    for (KeyframeQuaternionf& key : keys)
        key.inSlope = key.outSlope = MakeCompressedQuaternion(0.0f, 0.0f, 0.0f, 0.0f);
    source.curve.AssignStored(keys.data(), keys.data() + keys.size());
    CompressedAnimationCurve compressed;
    compressed.CompressQuatCurve(source);
    // With every slope equal the range is 0 and no bits are needed, so the data stays empty
    // although 8 items are counted. Each item then decodes to the range's start.
    EXPECT_EQ(0.0f, compressed.m_Slopes.m_Range);
    EXPECT_EQ(0, compressed.m_Slopes.m_BitSize);
    EXPECT_TRUE(compressed.m_Slopes.m_Data.empty());
    QuaternionCurve decoded;
    ASSERT_TRUE(compressed.DecompressQuatCurve(decoded));
    EXPECT_EQ(compressed.m_Slopes.m_Start, decoded.curve.GetKey(1).outSlope.w);
}

TEST(CompressedAnimationCurve, PackedBitsFollowTheStoredLayout)
{
    // The largest value, 3, sets a width of 2 bits. Items fill a byte from its low end, so 0, 1,
    // 2, 3 read from right to left in 11100100.
    const uint32_t ints[] = {0, 1, 2, 3};
    PackedIntVector packed;
    packed.PackInts(ints, 4);
    EXPECT_EQ(2, packed.m_BitSize);
    ASSERT_EQ(1u, packed.m_Data.size());
    EXPECT_EQ(0b11100100, packed.m_Data[0]);

    // Flag 3 (w omitted), then x in 9 bits and y, z in 10 bits at their midpoints.
    const float identity[] = {0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, -1.0f};
    PackedQuatVector quats;
    quats.PackQuats(identity, 2);
    uint32_t first = 0;
    // Copying four bytes into a word puts the first stored bit at bit 0 on a little-endian host.
    // The fields then sit at bits 0, 3, 12 and 22, and 3 + 9 + 10 + 10 fills the 32 bits.
    std::memcpy(&first, quats.m_Data.data(), 4);
    EXPECT_EQ(3u, first & 7u);
    // Zero lies in the middle of the range, at 255.5 of 511 steps, and is stored as 255. It
    // therefore does not come back as exactly zero, hence the tolerance on the decoded x.
    EXPECT_EQ(255u, (first >> 3) & 511u);
    EXPECT_EQ(511u, (first >> 12) & 1023u);
    EXPECT_EQ(511u, (first >> 22) & 1023u);
    uint32_t second = 0;
    std::memcpy(&second, quats.m_Data.data() + 4, 4);
    // 7 is the same flag 3 plus 4: the third bit marks the omitted component as negative. Without
    // it the second rotation would decode with w near 1 instead of -1.
    EXPECT_EQ(7u, second & 7u);
    float decoded[8];
    quats.UnpackQuats(decoded);
    EXPECT_NEAR(0.0f, decoded[0], 0.005f);
    EXPECT_NEAR(1.0f, decoded[3], 0.0001f);
    EXPECT_LT(decoded[7], -0.999f);
}

TEST(CompressedAnimationCurve, WritingReportsNegativeKeyTimesOnce)
{
    // Curves 1 and 2 both start below the limit, but only one message may come out. Curve 3 starts
    // at -0.000001, within the tolerance.
    AnimationClipCurveList<QuaternionCurve> curves;
    curves.push_back(MakeCompressedSource({0.0f, 1.0f}));
    curves.push_back(MakeCompressedSource({-0.5f, 0.5f}));
    curves.push_back(MakeCompressedSource({-0.25f, 0.5f}));
    curves.push_back(MakeCompressedSource({-0.000001f, 0.5f}));
    LogCapture log;
    CompressedAnimationCurveList compressed;
    CompressRotationCurves(curves, compressed, "Walk", 42);
    ASSERT_EQ(4u, compressed.size());
    ASSERT_EQ(1u, log.Count());
    EXPECT_EQ("Animation Clip Walk contains negative time keys. This may cause your animation to look wrong, as "
              "negative time keys are not supported in compressed animation clips!",
              log.Messages()[0].text);
    // The number of kLogModeLog, the mode CompressRotationCurves passes: a plain message, not a
    // warning.
    EXPECT_EQ(4, log.Messages()[0].mode);
    EXPECT_EQ(42, log.Messages()[0].instanceID);
    // The shift to zero happens in the packed copy only; the source keeps its negative key.
    EXPECT_EQ(-0.5f, curves[1].curve.GetKey(0).time);

    log.Clear();
    // Leaves only the curve that starts at 0, so a second run into the same output list must stay
    // silent.
    curves.resize(1);
    CompressRotationCurves(curves, compressed, "Walk", 42);
    EXPECT_EQ(0u, log.Count());
}

// A compressed curve whose counts disagree would be decoded past its keys or its slope buffer.
TEST(CompressedAnimationCurve, ACurveWhoseCountsDisagreeIsLoadedWithoutKeys)
{
    CompressedAnimationCurve good;
    good.CompressQuatCurve(MakeCompressedSource({0.0f, 0.5f, 1.0f}));
    // One way to spoil a sound record. The lambdas capture nothing, which lets them convert to a
    // plain function pointer.
    struct Damage
    {
        const char* what;
        void (*apply)(CompressedAnimationCurve&);
    };
    // The sound record has 3 times, 3 rotations in 12 bytes and 12 slope items. Some entries break
    // the counts, such as 13 or 27 slope items where only 12 or 24 would do. Others keep the
    // counts in agreement and break the data: 24 slope items pass as 8 a key, but only 12 were
    // packed, so the well-formed check has to refuse them.
    const Damage damages[] = {
        {"more times than values",
         [](CompressedAnimationCurve& c) { c.m_Times.PackInts(std::vector<uint32_t>(9, 1).data(), 9); }},
        {"more values than times",
         [](CompressedAnimationCurve& c) { c.m_Values.PackQuats(std::vector<float>(16, 0.5f).data(), 4); }},
        {"slopes neither 4n nor 8n", [](CompressedAnimationCurve& c) { c.m_Slopes.m_NumItems = 13; }},
        {"values without their data", [](CompressedAnimationCurve& c) { c.m_Values.m_Data.resize_uninitialized(4); }},
        {"values cut by a byte", [](CompressedAnimationCurve& c) { c.m_Values.m_Data.resize_uninitialized(11); }},
        {"fewer values than times", [](CompressedAnimationCurve& c) { c.m_Values.m_NumItems = 2; }},
        {"nine slope items a key", [](CompressedAnimationCurve& c)
         { c.m_Slopes.PackFloats(std::vector<float>(27, 0.5f).data(), 1, 4, 27, 6, false); }},
        {"more slope items than their data", [](CompressedAnimationCurve& c) { c.m_Slopes.m_NumItems = 24; }},
        {"times without their data", [](CompressedAnimationCurve& c) { c.m_Times.m_Data.clear(); }},
        {"time bits beyond 32", [](CompressedAnimationCurve& c) { c.m_Times.m_BitSize = 33; }},
        {"slope bits beyond 32", [](CompressedAnimationCurve& c) { c.m_Slopes.m_BitSize = 40; }},
    };
    for (const Damage& damage : damages)
    {
        // The damage goes to the middle curve, so the outer two show that decoding goes on both
        // before and after a refusal.
        CompressedAnimationCurveList compressed(3, good);
        damage.apply(compressed[1]);
        // One curve to begin with, so the list must also grow to the three that are stored.
        AnimationClipCurveList<QuaternionCurve> curves(1);
        LogCapture log;
        DecompressRotationCurves(compressed, curves, "Walk", 7);
        ASSERT_EQ(3u, curves.size()) << damage.what;
        EXPECT_EQ(3, curves[0].curve.GetKeyCount()) << damage.what;
        EXPECT_EQ(0, curves[1].curve.GetKeyCount()) << damage.what;
        // The path is restored even though the keys are refused.
        EXPECT_EQ("Hips/Spine", curves[1].path) << damage.what;
        EXPECT_EQ(3, curves[2].curve.GetKeyCount()) << damage.what;
        ASSERT_EQ(1u, log.Count()) << damage.what;
        EXPECT_EQ(kCountMismatchMessage, log.Messages()[0].text);
        EXPECT_EQ(kLogModeWarning, log.Messages()[0].mode);
        EXPECT_EQ(7, log.Messages()[0].instanceID);
    }
}

TEST(CompressedAnimationCurve, StoredFormReadsInEveryKind)
{
    CompressedAnimationCurve compressed;
    compressed.CompressQuatCurve(MakeCompressedSource({0.0f, 0.5f}, false));
    // The record is also written by the tool's writer, in both byte orders, giving a second source
    // of bytes to hold the engine's own output against.
    const CompressedRotationCurveRecord record = CompressedRotationCurveRecordOf(compressed);
    dynamic_array<uint8_t> little(kMemTest);
    WriteCompressedRotationCurve(record, false, little);
    dynamic_array<uint8_t> big(kMemTest);
    WriteCompressedRotationCurve(record, true, big);
    const dynamic_array<uint8_t> engine = WriteAnimationRecord(compressed);
    // The four-iterator form also compares lengths, so a missing or extra byte at the end fails.
    EXPECT_TRUE(std::equal(engine.begin(), engine.end(), little.begin(), little.end()));

    TypeTree tree(kMemTest);
    GenerateAnimationRecordTree(compressed, tree);
    EXPECT_STREQ("m_Path", tree.Root().FirstChild().GetName());
    EXPECT_STREQ("PackedBitVector", FindAnimationTreeNode(tree.Root(), "m_Slopes").GetType());
    // Kind 0 reads little-endian bytes directly, kind 1 reads big-endian bytes through the
    // swapping reader, and kind 2 reads those same big-endian bytes guided by the type tree.
    for (int kind = 0; kind < 3; ++kind)
    {
        CompressedAnimationCurve read;
        const bool inside = kind == 0 ? ReadAnimationRecord<StreamReader>(little, read)
                            : kind == 1
                                ? ReadAnimationRecord<SwappedStreamReader>(big, read)
                                : ReadAnimationRecordChecked(tree, big, read, nullptr, TransferFlags::SwapEndianness);
        ASSERT_TRUE(inside) << kind;
        QuaternionCurve expected;
        QuaternionCurve decoded;
        // The reference is the decoded original record, not the source curve: packing loses
        // precision, but two equal records must decode to the same bits.
        ASSERT_TRUE(compressed.DecompressQuatCurve(expected));
        ASSERT_TRUE(read.DecompressQuatCurve(decoded)) << kind;
        // Must hold before the memory comparison below, which reads two keys from each side.
        ASSERT_EQ(2, decoded.curve.GetKeyCount());
        EXPECT_EQ(0, std::memcmp(expected.curve.GetKeys().data(), decoded.curve.GetKeys().data(),
                                 2 * sizeof(KeyframeQuaternionf)))
            << kind;
        EXPECT_EQ(expected.path, decoded.path);
    }
}

// Random curves within the stored precision: times truncated to hundredths, each rotation component within its
// 9 or 10 bits (the dropped one recovered from the others), slopes within a 63rd of their range.
TEST(CompressedAnimationCurve, RandomCurvesRoundTripWithinTheStoredPrecision)
{
    // A fixed seed repeats the same generator sequence, so a failing round and key can be found
    // again.
    std::mt19937 random(112);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    for (int round = 0; round < 50; ++round)
    {
        // From 1 to 40 keys; even rounds have equal slopes and odd rounds separate ones, so both
        // stored forms are covered.
        const int count = 1 + int(random() % 40);
        const bool sameSlopes = round % 2 == 0;
        std::vector<KeyframeQuaternionf> keys(count);
        float time = 0.0f;
        for (KeyframeQuaternionf& key : keys)
        {
            // Steps run from 0 to about 3.08 s. A step of 0 is possible, so repeated key times are
            // covered too.
            time += float(random() % 300) / 97.0f;
            key.time = time;
            Quaternionf q = MakeCompressedQuaternion(unit(random), unit(random), unit(random), unit(random));
            const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
            // Scaled to unit length, because the component left out of the packed form can be
            // recovered only from a unit quaternion.
            key.value = MakeCompressedQuaternion(q.x / length, q.y / length, q.z / length, q.w / length);
            // The w slope reaches up to 4 in size, which widens the common range and so coarsens
            // the steps of x, y and z as well.
            key.inSlope = MakeCompressedQuaternion(unit(random), unit(random), unit(random), 4.0f * unit(random));
            key.outSlope = sameSlopes
                               ? key.inSlope
                               : MakeCompressedQuaternion(unit(random), unit(random), unit(random), unit(random));
        }
        QuaternionCurve source;
        source.curve.AssignStored(keys.data(), keys.data() + keys.size());
        CompressedAnimationCurve compressed;
        compressed.CompressQuatCurve(source);
        EXPECT_EQ(uint32_t(count * (sameSlopes ? 4 : 8)), compressed.m_Slopes.m_NumItems);
        QuaternionCurve decoded;
        ASSERT_TRUE(compressed.DecompressQuatCurve(decoded));
        ASSERT_EQ(count, decoded.curve.GetKeyCount());
        // One step of six bits over the range, plus a little for float rounding.
        const float slopeError = compressed.m_Slopes.m_Range / 63.0f + 1e-5f;
        for (int i = 0; i < count; ++i)
        {
            const KeyframeQuaternionf& a = keys[i];
            const KeyframeQuaternionf& b = decoded.curve.GetKey(i);
            // Truncation moves a time back only, by less than a hundredth: 1.239 s comes back as
            // 1.23. The small margins cover float rounding.
            EXPECT_LE(b.time, a.time + 1e-5f) << round << " " << i;
            EXPECT_GT(b.time, a.time - 0.01f - 1e-4f) << round << " " << i;
            // Indexing from x requires the four components to lie next to each other in the order
            // x, y, z, w.
            const float* va = &a.value.x;
            const float* vb = &b.value.x;
            const float* slopes[4] = {&a.inSlope.x, &b.inSlope.x, &a.outSlope.x, &b.outSlope.x};
            for (int k = 0; k < 4; ++k)
            {
                // Compared component by component with their signs, so a rotation returned as its
                // negated quaternion would fail although it turns the same way.
                EXPECT_NEAR(va[k], vb[k], 0.01f) << round << " " << i << " " << k;
                EXPECT_NEAR(slopes[0][k], slopes[1][k], slopeError) << round << " " << i << " " << k;
                EXPECT_NEAR(slopes[2][k], slopes[3][k], slopeError) << round << " " << i << " " << k;
            }
        }
    }
}
