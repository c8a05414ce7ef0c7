/*
 * Tests value arrays, their masks and weights, and the slot lists that shape them: layout, failed
 * allocations, name identifiers, copies, mixing and layering. A fixture turns a list of type codes
 * into a slot list and hands out arrays, masks and weights shaped by it. Its destructor frees them
 * and checks that no block is left, so a leak fails the test that caused it. The mixing tests
 * follow one order: zero weights and a cleared started mask, one accumulation per input, then the
 * finishing step. Expected blend results are literals, and expected identifiers come from zlib.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>
#include <zlib.h>

#include "Runtime/Animation/Kinetra/KinetraTestSupport.h"
#include "Runtime/Animation/Kinetra/ValueArray.h"

namespace
{
using namespace kinetra;

// Three values: a position, a rotation and a float; with an int and a bool kept apart where asked.
struct ValueFixture
{
    // Each type code becomes one slot, with identifiers 100, 101 and so on. The list is created as
    // all floats and then retyped, so the indices are recounted here per group: float, int, float
    // gets 0, 0, 1.
    explicit ValueFixture(std::initializer_list<uint32_t> types)
    {
        constant = CreateValueArrayConstant(kFloatType, uint32_t(types.size()), allocator);
        uint32_t entry = 0;
        uint32_t perGroup[kValueGroupCount] = {};
        for (uint32_t type : types)
        {
            ValueConstant& value = constant->m_ValueArray[entry];
            value.m_ID = 100 + entry;
            value.m_Type = type;
            const ValueGroup group = ValueGroupOf(type);
            // A type without a group must not reach perGroup[-1]; its slot takes index 0, which no
            // storage backs.
            value.m_Index = group != kNoValueGroup ? perGroup[group]++ : 0;
            ++entry;
        }
    }
    // The body runs before the members are destroyed, so the allocator is still there for the
    // frees.
    ~ValueFixture()
    {
        for (ValueArray* values : arrays)
            DestroyValueArray(values, allocator);
        for (ValueArrayMask* mask : masks)
            DestroyValueArrayMask(mask, allocator);
        for (ValueArrayWeight* weight : weights)
            DestroyValueArrayWeight(weight, allocator);
        DestroyValueArrayConstant(constant, allocator);
        // All that the fixture handed out is freed by now, so a block still live was leaked, for
        // example a record left behind by a creation that failed halfway.
        EXPECT_EQ(0u, allocator.LiveBlocks());
    }
    // The fixture owns the result. Growing the vector moves the pointers but not the blocks, so
    // references from earlier calls stay valid while a test asks for more arrays.
    ValueArray& Values()
    {
        arrays.push_back(CreateValueArray(constant, allocator));
        return *arrays.back();
    }
    ValueArrayMask& Mask(bool value)
    {
        masks.push_back(CreateValueArrayMask(constant, allocator));
        FillValueArrayMask(*masks.back(), value);
        return *masks.back();
    }
    ValueArrayWeight& Weights()
    {
        weights.push_back(CreateValueArrayWeight(constant, allocator));
        return *weights.back();
    }

    RecordingAllocator allocator;
    ValueArrayConstant* constant = nullptr;
    std::vector<ValueArray*> arrays;
    std::vector<ValueArrayMask*> masks;
    std::vector<ValueArrayWeight*> weights;
};

// Writes entry 0 of three groups, so the fixture's types must include a position, a rotation and a
// float.
void SetValues(ValueArray& values, float3 position, float4 rotation, float number)
{
    values.m_PositionValues[0] = position;
    values.m_QuaternionValues[0] = rotation;
    values.m_FloatValues[0] = number;
}

// Rotations are compared component by component, so q and -q count as different although they turn
// alike; expected values have to carry the right sign.
void ExpectValues(const ValueArray& values, float3 position, float4 rotation, float number, const char* what)
{
    // Adds the case's name to any failure below, which would otherwise not tell which row of a
    // table it came from.
    SCOPED_TRACE(what);
    EXPECT_NEAR(position.x, values.m_PositionValues[0].x, 1e-5f);
    EXPECT_NEAR(position.y, values.m_PositionValues[0].y, 1e-5f);
    EXPECT_NEAR(position.z, values.m_PositionValues[0].z, 1e-5f);
    EXPECT_NEAR(rotation.x, values.m_QuaternionValues[0].x, 1e-5f);
    EXPECT_NEAR(rotation.y, values.m_QuaternionValues[0].y, 1e-5f);
    EXPECT_NEAR(rotation.z, values.m_QuaternionValues[0].z, 1e-5f);
    EXPECT_NEAR(rotation.w, values.m_QuaternionValues[0].w, 1e-5f);
    EXPECT_NEAR(number, values.m_FloatValues[0], 1e-5f);
}

TEST(ValueArray, CreateLaysOutOneBlockWithDefaults)
{
    // One slot for each of the six groups, a trigger as a second entry of the bool group, and
    // kLastType, which has no group and must take no space.
    ValueFixture fixture(
        {kPositionType, kQuaternionType, kScaleType, kFloatType, kInt32Type, kBoolType, kTriggerType, kLastType});
    // Building the slot list has already allocated, so only the difference is compared.
    const int before = fixture.allocator.Allocations();
    ValueArray& values = fixture.Values();
    EXPECT_EQ(1, fixture.allocator.Allocations() - before);
    const RecordingAllocator::Block& block = fixture.allocator.BlockOf(&values);
    // 96 bytes ahead of the values, three vectors of 16 (positions and scales take as much as
    // rotations), a float and an int of 4 each, and two bools of 1: 154 bytes.
    EXPECT_EQ(96u + 16 * 3 + 4 * 2 + 2, block.size);
    EXPECT_EQ(64u, block.alignment);

    EXPECT_EQ(1u, values.m_PositionCount);
    EXPECT_EQ(1u, values.m_QuaternionCount);
    EXPECT_EQ(1u, values.m_ScaleCount);
    EXPECT_EQ(1u, values.m_FloatCount);
    EXPECT_EQ(1u, values.m_IntCount);
    EXPECT_EQ(2u, values.m_BoolCount);
    EXPECT_EQ((float3{0, 0, 0}), values.m_PositionValues[0]);
    EXPECT_EQ((float4{0, 0, 0, 1}), values.m_QuaternionValues[0]);
    EXPECT_EQ((float3{1, 1, 1}), values.m_ScaleValues[0]);
    EXPECT_EQ(0.0f, values.m_FloatValues[0]);
    EXPECT_EQ(0, values.m_IntValues[0]);
    // Every group lies inside the block, vectors 16-aligned.
    const auto inside = [&](const void* p)
    {
        const auto* start = reinterpret_cast<const uint8_t*>(&values);
        return p >= start && p < start + block.size;
    };
    // The group holds two bools, so + 1 addresses its last byte, which must still lie before the
    // end of the block.
    EXPECT_TRUE(inside(values.m_BoolValues.Get() + 1));
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(values.m_ScaleValues.Get()) % 16);
}

TEST(ValueArray, TriggerOnlyConstantGivesOnlyZeroBools)
{
    ValueFixture fixture({kTriggerType, kTriggerType, kTriggerType});
    ValueArray& values = fixture.Values();
    // 96 + 3 one-byte bools, with no padding after them.
    EXPECT_EQ(99u, fixture.allocator.BlockOf(&values).size);
    // The counts are unsigned and tiny here, so a sum of 0 shows that each of the five is 0.
    EXPECT_EQ(0u, values.m_PositionCount + values.m_QuaternionCount + values.m_ScaleCount + values.m_FloatCount +
                      values.m_IntCount);
    ASSERT_EQ(3u, values.m_BoolCount);
    for (uint32_t i = 0; i < 3; ++i)
        EXPECT_FALSE(values.m_BoolValues[i]);
}

TEST(ValueArray, NoConstantAndFailedAllocationsAreHandled)
{
    // Kept apart from the fixture's allocator, so that its live count at the end covers just the
    // calls made without a slot list.
    RecordingAllocator allocator;
    // A missing slot list is not an error: the result is a record with empty groups, which a
    // caller can tell from the null of a failed allocation.
    ValueArray* empty = CreateValueArray(nullptr, allocator);
    ASSERT_NE(nullptr, empty);
    EXPECT_EQ(0u, empty->m_BoolCount);
    EXPECT_TRUE(empty->m_PositionValues.IsNull());
    DestroyValueArray(empty, allocator);

    ValueFixture fixture({kPositionType, kFloatType});
    // A mask or a weight set takes two allocations, the record and its data, and each of them has
    // to fail once. When the second fails, the record already exists and must be given back; the
    // fixture's final count checks that.
    for (int fail = 0; fail < 2; ++fail)
    {
        fixture.allocator.FailAfter(fail);
        ValueArrayMask* mask = CreateValueArrayMask(fixture.constant, fixture.allocator);
        ValueArrayWeight* weights = CreateValueArrayWeight(fixture.constant, fixture.allocator);
        EXPECT_EQ(nullptr, mask);
        EXPECT_EQ(nullptr, weights);
    }
    // A value array is a single block, so one failing allocation covers it.
    fixture.allocator.FailAfter(0);
    EXPECT_EQ(nullptr, CreateValueArray(fixture.constant, fixture.allocator));
    fixture.allocator.FailAfter(-1);
    // Each destroy function must take null as nothing to do.
    DestroyValueArray(nullptr, allocator);
    DestroyValueArrayMask(nullptr, allocator);
    DestroyValueArrayWeight(nullptr, allocator);
    DestroyValueArrayConstant(nullptr, allocator);
    EXPECT_EQ(0u, allocator.LiveBlocks());
}

TEST(ValueArray, FindValueIndexReturnsTheFirstOfEqualIdentifiers)
{
    ValueFixture fixture({kFloatType, kFloatType, kFloatType});
    // Entries 1 and 2 now share identifier 7 while entry 0 keeps 100, so a result of 1 shows that
    // the search stops at the first match.
    fixture.constant->m_ValueArray[1].m_ID = 7;
    fixture.constant->m_ValueArray[2].m_ID = 7;
    EXPECT_EQ(1, FindValueIndex(fixture.constant, 7));
    EXPECT_EQ(-1, FindValueIndex(fixture.constant, 8));
    EXPECT_EQ(-1, FindValueIndex(static_cast<const ValueArrayConstant*>(nullptr), 7));
    ValueArrayConstant* empty = CreateValueArrayConstant(kFloatType, 0, fixture.allocator);
    EXPECT_TRUE(empty->m_ValueArray.IsNull());
    // 0 is the identifier of slots that were never given one. With no slots the search must end on
    // the count, without following the null entry pointer.
    EXPECT_EQ(-1, FindValueIndex(empty, 0));
    DestroyValueArrayConstant(empty, fixture.allocator);
}

TEST(ValueArray, ConstantCreateAndCopy)
{
    RecordingAllocator allocator;
    ValueArrayConstant* made = CreateValueArrayConstant(kQuaternionType, 3, allocator);
    ASSERT_EQ(3u, made->m_Count);
    for (uint32_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(0u, made->m_ValueArray[i].m_ID);
        EXPECT_EQ(uint32_t(kQuaternionType), made->m_ValueArray[i].m_Type);
        EXPECT_EQ(i, made->m_ValueArray[i].m_Index);
    }
    // Set before the copy is made, so the check on the copy shows that identifiers are carried
    // over and not reset to 0 as in a newly created list.
    made->m_ValueArray[1].m_ID = 55;
    // Taking 2 of 3 entries tests the cut. The copy has blocks of its own, so both lists are
    // destroyed.
    ValueArrayConstant* copy = CopyValueArrayConstant(*made, 2, allocator);
    ASSERT_EQ(2u, copy->m_Count);
    EXPECT_EQ(55u, copy->m_ValueArray[1].m_ID);
    DestroyValueArrayConstant(copy, allocator);
    DestroyValueArrayConstant(made, allocator);
    EXPECT_EQ(0u, allocator.LiveBlocks());
}

TEST(ValueArray, ValueNamesAreTheChecksumsOfTheirNames)
{
    for (uint32_t i = 0; i < kValueNameCount; ++i)
    {
        const char* name = GetValueName(i);
        ASSERT_NE(nullptr, name);
        // zlib's crc32, started from 0, is a reference independent of the CRC32OfText that fills
        // the table.
        const uint32_t expected = uint32_t(crc32(0, reinterpret_cast<const Bytef*>(name), uInt(std::strlen(name))));
        EXPECT_EQ(expected, GetValueNameId(i)) << name;
    }
    // The loop above would pass with the names in any order; these fixed positions, from the first
    // to the last (102), tie them to their indices.
    EXPECT_STREQ("GravityWeight", GetValueName(kGravityWeightValueName));
    EXPECT_STREQ("T", GetValueName(0));
    EXPECT_STREQ("LeftFoot.WeightT", GetValueName(67));
    EXPECT_STREQ("DynamicCurve", GetValueName(102));
    EXPECT_EQ(nullptr, GetValueName(kValueNameCount));
}

TEST(ValueArray, ValueNameTableIsBuiltOnceUnderConcurrentFirstUse)
{
    // Whichever thread comes first builds the table; every thread must see it whole.
    std::vector<uint32_t> expected(kValueNameCount);
    // Taken from the names through zlib, because calling GetValueNameId here would build the table
    // before the threads start.
    for (uint32_t i = 0; i < kValueNameCount; ++i)
        expected[i] =
            uint32_t(crc32(0, reinterpret_cast<const Bytef*>(GetValueName(i)), uInt(std::strlen(GetValueName(i)))));
    std::vector<std::thread> threads;
    // One element per thread, all in place before the first thread starts, so no two threads write
    // the same one and no lock is needed.
    std::vector<int> mismatches(8, 0);
    for (int t = 0; t < 8; ++t)
        threads.emplace_back(
            [&, t]
            {
                // Each thread starts 13 entries after the one before and wraps round, so first
                // reads fall on different parts of the table: thread 7 begins at 91 and reaches
                // entry 0 at i = 12. Each wrong identifier adds 1.
                for (int round = 0; round < 50; ++round)
                    for (uint32_t i = 0; i < kValueNameCount; ++i)
                        mismatches[t] += GetValueNameId((i + uint32_t(t) * 13) % kValueNameCount) !=
                                         expected[(i + uint32_t(t) * 13) % kValueNameCount];
            });
    // The counters may be read only after the joins, which make the threads' writes visible here.
    for (std::thread& thread : threads)
        thread.join();
    for (int t = 0; t < 8; ++t)
        EXPECT_EQ(0, mismatches[t]) << t;
}

// The five ways of combining value arrays on one fixture: a = (1, 2, 3), 90 degrees about z, 2; b = (3, -2,
// 1), 90 degrees about x, 6. Rotations worked out in double precision.
TEST(ValueArray, FiveBlendModes)
{
    enum Mode
    {
        kMix,
        kOverride,
        kAdditive,
        kSubtract,
        kWeightedDifference,
    };
    struct Case
    {
        const char* name;
        Mode mode;
        // The weight of b in a mix, of the layer in override and additive, and of a - b in the
        // weighted difference; kSubtract does not use it.
        float w;
        float3 position;
        float4 rotation;
        float number;
    };
    // First components, with a = 1 and b = 3: mix 0.25 * 1 + 0.75 * 3 = 2.5, override 1 + 0.25 *
    // (3 - 1) = 1.5, additive 1 + 0.5 * 3 = 2.5, subtract 1 - 3 = -2, weighted difference 3 + 0.5
    // * (1 - 3) = 2. Mixed rotations are summed by component and normalised: 0.25 of a and 0.75 of
    // b give (0.75, 0, 0.25, 1) up to scale, of length 1.27475, hence x = 0.58835.
    const Case cases[] = {
        {"mix a 0.25, b 0.75", kMix, 0.75f, {2.5f, -1.0f, 1.5f}, {0.58834841f, 0.0f, 0.19611614f, 0.78446454f}, 5.0f},
        {"override b over a at 0.25",
         kOverride,
         0.25f,
         {1.5f, 1.0f, 2.5f},
         {0.19611614f, 0.0f, 0.58834841f, 0.78446454f},
         3.0f},
        {"override at 1 is the layer", kOverride, 1.0f, {3.0f, -2.0f, 1.0f}, {kHalfSqrt2, 0, 0, kHalfSqrt2}, 6.0f},
        {"additive b onto a at 0.5",
         kAdditive,
         0.5f,
         {2.5f, 1.0f, 3.5f},
         {0.31622777f, 0.31622777f, 0.63245553f, 0.63245553f},
         5.0f},
        {"a minus reference b", kSubtract, 1.0f, {-2.0f, 4.0f, 2.0f}, {-0.5f, 0.5f, 0.5f, 0.5f}, -4.0f},
        {"b plus half of a - b",
         kWeightedDifference,
         0.5f,
         {2.0f, 0.0f, 2.0f},
         {0.26726124f, 0.0f, 0.53452248f, 0.80178373f},
         4.0f},
    };
    for (const Case& c : cases)
    {
        // A new fixture per case, so no result, weight or mask carries over to the next.
        ValueFixture fixture({kPositionType, kQuaternionType, kFloatType});
        ValueArray& a = fixture.Values();
        ValueArray& b = fixture.Values();
        SetValues(a, {1, 2, 3}, {0, 0, kHalfSqrt2, kHalfSqrt2}, 2.0f);
        SetValues(b, {3, -2, 1}, {kHalfSqrt2, 0, 0, kHalfSqrt2}, 6.0f);
        ValueArray& output = fixture.Values();
        ValueArrayMask& all = fixture.Mask(true);
        switch (c.mode)
        {
        case kMix:
        {
            ValueArrayWeight& weights = fixture.Weights();
            ValueArrayMask& started = fixture.Mask(false);
            // The output was created with an identity rotation, which must not enter the sum. The
            // cleared started mask makes this first call reset each value to 0 before adding.
            AccumulateValues(output, weights, started, a, all, 1.0f - c.w);
            AccumulateValues(output, weights, started, b, all, c.w);
            // The weights 0.25 and 0.75 already reach 1, so no defaults are needed and what
            // remains is normalising the rotation.
            FinishAccumulation(output, started, weights, nullptr);
            EXPECT_FLOAT_EQ(1.0f, weights.m_PositionValues[0]);
            break;
        }
        case kOverride:
        case kAdditive:
        {
            ValueArray& defaults = fixture.Values();
            // Nothing is marked unwritten, so the blend starts from the copy of a in the output
            // and the defaults play no part.
            ValueArrayMask& unwritten = fixture.Mask(false);
            CopyValueArray(a, output);
            // In the additive case the weight scales the rotation's vector part against w, not its
            // angle: b at 0.5 goes from x : w = 1 : 1 to 1 : 2, which is about 53 degrees and not
            // 45. Multiplying a by it gives (1, 1, 2, 2) / sqrt(10), the expected 0.316 and 0.632.
            BlendLayerValues(defaults, b, all, c.mode == kAdditive, output, unwritten, c.w);
            break;
        }
        case kSubtract:
            CopyValueArray(a, output);
            // The order of the product shows in the sign of y: conj(b) * a is (-0.5, 0.5, 0.5,
            // 0.5), while a * conj(b) would have y = -0.5.
            SubtractValues(b, output, all);
            break;
        case kWeightedDifference:
            // Starting from b, a weight of 1 would land exactly on a, so 0.5 ends between the two.
            CopyValueArray(b, output);
            AddWeightedDifference(a, b, output, all, c.w);
            break;
        }
        ExpectValues(output, c.position, c.rotation, c.number, c.name);
    }
}

TEST(ValueArray, BlendsTouchOnlyMaskedValues)
{
    ValueFixture fixture({kPositionType, kQuaternionType, kFloatType});
    ValueArray& a = fixture.Values();
    SetValues(a, {1, 2, 3}, {0, 0, kHalfSqrt2, kHalfSqrt2}, 2.0f);
    ValueArray& output = fixture.Values();
    // Values that differ from those of a in each group, so a stray write by one of the calls below
    // shows up.
    SetValues(output, {9, 9, 9}, {1, 0, 0, 0}, 9.0f);
    ValueArrayMask& none = fixture.Mask(false);
    ValueArrayMask& unwritten = fixture.Mask(true);
    // With a mask of zeros the layer counts as having written nothing, so the output must stay and
    // the unwritten marks must survive as well.
    BlendLayerValues(a, a, none, false, output, unwritten, 0.5f);
    SubtractValues(a, output, none);
    AddWeightedDifference(a, output, output, none, 1.0f);
    CopyValueArrayMasked(a, output, none);
    ExpectValues(output, {9, 9, 9}, {1, 0, 0, 0}, 9.0f, "nothing masked");
    EXPECT_TRUE(unwritten.m_PositionValues[0]);
}

TEST(ValueArray, LayerOverUnwrittenValuesStartsFromTheDefaults)
{
    ValueFixture fixture({kPositionType, kQuaternionType, kFloatType});
    ValueArray& defaults = fixture.Values();
    SetValues(defaults, {2, 0, 0}, {0, 0, 0, 1}, 4.0f);
    ValueArray& layer = fixture.Values();
    SetValues(layer, {4, 0, 0}, {0, 0, 0, 1}, 8.0f);
    ValueArray& output = fixture.Values();
    // Stands for leftovers that the blend must ignore. Starting from them would give x = 52 and
    // the number 54, instead of 2 + 0.5 * (4 - 2) = 3 and 4 + 0.5 * (8 - 4) = 6.
    SetValues(output, {100, 100, 100}, {0, 0, 0, 1}, 100.0f);
    ValueArrayMask& all = fixture.Mask(true);
    ValueArrayMask& unwritten = fixture.Mask(true);
    BlendLayerValues(defaults, layer, all, false, output, unwritten, 0.5f);
    ExpectValues(output, {3, 0, 0}, {0, 0, 0, 1}, 6.0f, "half way from the defaults");
    // The mark has to be cleared, or a further layer would start from the defaults again and lose
    // this one.
    EXPECT_FALSE(unwritten.m_PositionValues[0]);
    EXPECT_FALSE(unwritten.m_FloatValues[0]);
}

TEST(ValueArray, MixOfOppositeRotationsDoesNotCancel)
{
    ValueFixture fixture({kQuaternionType});
    ValueArray& q = fixture.Values();
    ValueArray& minusQ = fixture.Values();
    q.m_QuaternionValues[0] = {0, 0, kHalfSqrt2, kHalfSqrt2};
    minusQ.m_QuaternionValues[0] = {0, 0, -kHalfSqrt2, -kHalfSqrt2};
    ValueArray& output = fixture.Values();
    ValueArrayWeight& weights = fixture.Weights();
    ValueArrayMask& started = fixture.Mask(false);
    ValueArrayMask& all = fixture.Mask(true);
    AccumulateValues(output, weights, started, q, all, 0.5f);
    // q and -q are the same rotation, yet half of each added as they stand would give (0, 0, 0,
    // 0), which has no direction to normalise. Their dot product is -1, so the second is flipped
    // before it is added and the sum is q again, with the sign of the first input.
    AccumulateValues(output, weights, started, minusQ, all, 0.5f);
    FinishAccumulation(output, started, weights, nullptr);
    EXPECT_NEAR(kHalfSqrt2, output.m_QuaternionValues[0].z, 1e-5f);
    EXPECT_NEAR(kHalfSqrt2, output.m_QuaternionValues[0].w, 1e-5f);
}

TEST(ValueArray, FinishingWithDefaultsFillsTheUnusedWeight)
{
    ValueFixture fixture({kPositionType, kScaleType, kFloatType, kQuaternionType});
    ValueArray& input = fixture.Values();
    input.m_PositionValues[0] = {4, 0, 0};
    input.m_ScaleValues[0] = {2, 2, 2};
    input.m_FloatValues[0] = 4.0f;
    // Only position and float are set; scale and rotation keep the created (1, 1, 1) and identity,
    // which the checks below count on.
    ValueArray& defaults = fixture.Values();
    defaults.m_PositionValues[0] = {0, 8, 0};
    defaults.m_FloatValues[0] = 10.0f;
    ValueArray& output = fixture.Values();
    ValueArrayWeight& weights = fixture.Weights();
    ValueArrayMask& started = fixture.Mask(false);
    ValueArrayMask& all = fixture.Mask(true);
    // The same input twice at 0.25 reaches a weight of 0.5 and leaves the other 0.5 to the
    // defaults.
    AccumulateValues(output, weights, started, input, all, 0.25f);
    AccumulateValues(output, weights, started, input, all, 0.25f);
    FinishAccumulation(output, started, weights, &defaults);
    // Half the input plus half the default.
    EXPECT_EQ((float3{2, 4, 0}), output.m_PositionValues[0]);
    // 0.5 * 2 + 0.5 * 1 = 1.5, and for the float 0.5 * 4 + 0.5 * 10 = 7. The numbers are exact in
    // binary, so the vectors can be compared for equality.
    EXPECT_EQ((float3{1.5f, 1.5f, 1.5f}), output.m_ScaleValues[0]);
    EXPECT_FLOAT_EQ(7.0f, output.m_FloatValues[0]);
    EXPECT_NEAR(1.0f, output.m_QuaternionValues[0].w, 1e-6f);
}

TEST(ValueArray, IntsTakeTheHeaviestInputAndAHeavyEnoughLayer)
{
    struct MixCase
    {
        float first;
        float second;
        int32_t expected;
    };
    // A later input replaces the int only when it is strictly heavier than the best so far, so the
    // tie at 0.5 keeps the first. Values are never averaged.
    for (const MixCase& c : {MixCase{0.5f, 0.5f, 1}, MixCase{0.4f, 0.6f, 2}, MixCase{0.6f, 0.4f, 1}})
    {
        ValueFixture fixture({kInt32Type});
        ValueArray& one = fixture.Values();
        ValueArray& two = fixture.Values();
        one.m_IntValues[0] = 1;
        two.m_IntValues[0] = 2;
        ValueArray& output = fixture.Values();
        ValueArrayWeight& weights = fixture.Weights();
        ValueArrayMask& started = fixture.Mask(false);
        ValueArrayMask& all = fixture.Mask(true);
        AccumulateValues(output, weights, started, one, all, c.first);
        AccumulateValues(output, weights, started, two, all, c.second);
        FinishAccumulation(output, started, weights, nullptr);
        EXPECT_EQ(c.expected, output.m_IntValues[0]) << c.first << " / " << c.second;
    }
    struct LayerCase
    {
        float w;
        bool additive;
        int32_t expected;
    };
    // The limit is strict: 0.5 keeps the output's 1 and 0.51 takes the layer's 2. The additive
    // flag changes nothing for ints, so the result is 2 and not 1 + 2.
    for (const LayerCase& c :
         {LayerCase{0.5f, false, 1}, LayerCase{0.51f, false, 2}, LayerCase{0.5f, true, 1}, LayerCase{0.51f, true, 2}})
    {
        ValueFixture fixture({kInt32Type});
        ValueArray& defaults = fixture.Values();
        ValueArray& layer = fixture.Values();
        layer.m_IntValues[0] = 2;
        ValueArray& output = fixture.Values();
        output.m_IntValues[0] = 1;
        ValueArrayMask& all = fixture.Mask(true);
        // All values count as written, so the int a light layer leaves in place is the output's 1
        // and not the default's 0.
        ValueArrayMask& unwritten = fixture.Mask(false);
        BlendLayerValues(defaults, layer, all, c.additive, output, unwritten, c.w);
        EXPECT_EQ(c.expected, output.m_IntValues[0]) << c.w << (c.additive ? " additive" : " override");
    }
}

TEST(ValueArray, BoolsAreNeitherMixedNorBlended)
{
    ValueFixture fixture({kBoolType});
    ValueArray& input = fixture.Values();
    input.m_BoolValues[0] = true;
    ValueArray& output = fixture.Values();
    ValueArrayWeight& weights = fixture.Weights();
    ValueArrayMask& started = fixture.Mask(false);
    ValueArrayMask& all = fixture.Mask(true);
    // Both calls use the full weight of 1, so the output can stay false only because bools are
    // left out. The masks have no bool group, so an all-true mask selects nothing in this fixture.
    AccumulateValues(output, weights, started, input, all, 1.0f);
    BlendLayerValues(input, input, all, false, output, started, 1.0f);
    EXPECT_FALSE(output.m_BoolValues[0]);
    // A plain copy does include the bools, and it is the way to carry them over.
    CopyValueArray(input, output);
    EXPECT_TRUE(output.m_BoolValues[0]);
}

TEST(ValueArray, MaskOperations)
{
    ValueFixture fixture({kPositionType, kQuaternionType, kScaleType, kFloatType, kInt32Type, kBoolType});
    ValueArrayMask& a = fixture.Mask(false);
    EXPECT_EQ(1u, a.m_IntCount);
    a.m_PositionValues[0] = true;
    a.m_FloatValues[0] = true;
    ValueArrayMask& b = fixture.Mask(true);
    b.m_FloatValues[0] = false;
    // a is set for position and float, b for all but its float. The position alone is set in both,
    // so it alone survives.
    AndValueArrayMask(b, a);
    EXPECT_TRUE(b.m_PositionValues[0]);
    EXPECT_FALSE(b.m_FloatValues[0]);
    EXPECT_FALSE(b.m_IntValues[0]);
    // Now the position is 0 and the other four groups are 1, including the scale and the int that
    // the AND had cleared.
    InvertValueArrayMask(b);
    EXPECT_FALSE(b.m_PositionValues[0]);
    EXPECT_TRUE(b.m_FloatValues[0]);
    EXPECT_TRUE(b.m_ScaleValues[0]);
    // The destination comes first here and in AndValueArrayMask, whereas CopyValueArray takes the
    // source first. The rotation byte of a was 0 until now, so reading 1 shows the direction of
    // the copy.
    CopyValueArrayMask(a, b);
    EXPECT_TRUE(a.m_QuaternionValues[0]);
    ClearValueArrayMask(a);
    EXPECT_FALSE(a.m_QuaternionValues[0]);
    // One block of bytes after the record: two allocations.
    const int before = fixture.allocator.Allocations();
    // The returned references are not needed: the fixture keeps both objects and frees them. A
    // mask and a weight set at two allocations each make the 4 checked below.
    fixture.Mask(false);
    fixture.Weights();
    EXPECT_EQ(4, fixture.allocator.Allocations() - before);
    ValueArrayWeight& weights = *fixture.weights.back();
    FillValueArrayWeight(weights, 0.5f);
    EXPECT_EQ(0.5f, weights.m_IntValues[0]);
    EXPECT_EQ(0.5f, weights.m_FloatValues[0]);
    // The weights' block runs position, quaternion, scale, float, int.
    EXPECT_EQ(weights.m_FloatValues.Get() + 1, weights.m_IntValues.Get());
}

TEST(ValueArray, CopiesByIdentifierSkipTypeMismatchesAndUnmappedEntries)
{
    // The second float is entry 2 of the list but index 1 among the floats, which lets the test
    // tell the two numberings apart.
    ValueFixture source({kFloatType, kInt32Type, kFloatType});
    ValueFixture destination({kFloatType, kFloatType, kFloatType});
    ValueArray& from = source.Values();
    from.m_FloatValues[0] = 1.0f;
    from.m_IntValues[0] = 5;
    from.m_FloatValues[1] = 3.0f;
    ValueArray& to = destination.Values();
    // Destination 0 <- source 2, 1 <- source 1 (an int: skipped), 2 unmapped.
    const int32_t pull[] = {2, 1, -1};
    // Maps hold list entries, while storage is reached through each slot's m_Index: source entry 2
    // has float index 1, so its 3 lands in destination float 0.
    CopyValuesByIdPull(*source.constant, from, *destination.constant, to, pull);
    EXPECT_EQ(3.0f, to.m_FloatValues[0]);
    // Skipped and unmapped entries keep what the destination held, here the 0 from creation; an
    // int converted to float would show up as 5.
    EXPECT_EQ(0.0f, to.m_FloatValues[1]);
    EXPECT_EQ(0.0f, to.m_FloatValues[2]);

    // A second array from the same fixture, so nothing the pull wrote can pass for a result of the
    // push.
    ValueArray& pushed = destination.Values();
    // Source 0 -> destination 2, source 1 (an int) -> 0: skipped.
    const int32_t push[] = {2, 0, -1};
    CopyValuesByIdPush(*source.constant, from, *destination.constant, pushed, push);
    EXPECT_EQ(1.0f, pushed.m_FloatValues[2]);
    EXPECT_EQ(0.0f, pushed.m_FloatValues[0]);
}

TEST(ValueArray, CopyTakesTheShorterOfEachGroup)
{
    ValueFixture longer({kFloatType, kFloatType, kFloatType});
    ValueFixture shorter({kFloatType, kFloatType});
    ValueArray& many = longer.Values();
    ValueArray& few = shorter.Values();
    for (uint32_t i = 0; i < 3; ++i)
        many.m_FloatValues[i] = float(i + 1);
    // Only 1 and 2 fit; the third value has no place in the shorter array and is dropped.
    CopyValueArray(many, few);
    EXPECT_EQ(2.0f, few.m_FloatValues[1]);
    few.m_FloatValues[0] = 7.0f;
    // In the other direction 7 and 2 replace the first two floats, and the third keeps its 3,
    // neither cleared nor read from beyond the shorter array.
    CopyValueArray(few, many);
    EXPECT_EQ(7.0f, many.m_FloatValues[0]);
    EXPECT_EQ(3.0f, many.m_FloatValues[2]);
}
} // namespace
