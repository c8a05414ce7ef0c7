/*
 * Checks the stored form of pass render state by writing records to bytes, reading them back and
 * comparing the fields. Older or partial layouts are imitated by local structs that report the
 * real type names but transfer other fields, and these are read through the type tree. Plain
 * stream reads cover exact bytes and round trips, and a byte-swapped copy covers the other byte
 * order. The tests of blend selection and light mode call the accessors directly, without a
 * stream.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "Runtime/Serialize/StreamReader.h"
#include "Runtime/Serialize/SwappedStreamReader.h"
#include "Runtime/Shaders/SerializedShaderState.h"
#include "Runtime/Shaders/TestData/ShaderRecordStreams.h"
#include "Tools/ShaderBaker/ShaderRecordWriter.h"

namespace
{
// Passes only for a blend state with its initial numbers and no bound property, which is how the
// tests see that a read left it alone. The index in a failure message follows the order of the
// arrays below.
void ExpectShaderStateBlendDefaults(const SerializedShaderRTBlendState& blend)
{
    const float expected[7] = {1, 0, 1, 0, 0, 0, 15};
    const SerializedShaderFloatValue* values[7] = {&blend.srcBlend,       &blend.destBlend, &blend.srcBlendAlpha,
                                                   &blend.destBlendAlpha, &blend.blendOp,   &blend.blendOpAlpha,
                                                   &blend.colMask};
    for (int i = 0; i < 7; ++i)
    {
        EXPECT_EQ(expected[i], values[i]->val) << i;
        EXPECT_FALSE(values[i]->IsBound()) << i;
    }
}

// The version-1 layout kept one blend state directly in the pass state, after rtSeparateBlend.
template <int Version> struct ShaderStateWithDirectBlend
{
    SerializedShaderState state;
    // Kept apart from state.rtBlend, which this layout does not transfer, so the blend numbers
    // reach the stream only as direct fields.
    SerializedShaderRTBlendState direct;

    static const char* GetTypeString() { return "SerializedShaderState"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        // The same fields can be written as version 1 or version 2, so the version number alone
        // decides whether the reader takes the direct blend fields.
        transfer.SetVersion(Version);
        transfer.TransferString(state.m_Name, "m_Name");
        transfer.Align();
        transfer.Transfer(state.rtSeparateBlend, "rtSeparateBlend");
        transfer.Align();
        SerializedShaderRTBlendState::TransferBlendFields(transfer, direct);
        transfer.Transfer(state.zTest, "zTest");
        transfer.Transfer(state.lighting, "lighting");
        transfer.Align();
    }
};

// A value stored without its property-name part.
struct ShaderStateValueWithoutName
{
    // Differs from the default 0 of the real type, so finding 6 after a read proves that the
    // number was taken from the record.
    float val = 6.0f;
    static const char* GetTypeString() { return "SerializedShaderFloatValue"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer) { transfer.Transfer(val, "val"); }
};

TEST(SerializedShaderState, AnUnboundValueTakesTwentyBytes)
{
    SerializedShaderFloatValue value(2.5f);
    const std::vector<uint8_t> bytes = WriteShaderRecord(value);
    ASSERT_EQ(20u, bytes.size());
    float val = 0;
    uint32_t length = 0;
    // The number sits at offset 0, the text length at 4 and the padded text at 8, which adds up to
    // 4 + 4 + 12 = 20.
    std::memcpy(&val, bytes.data(), 4);
    std::memcpy(&length, bytes.data() + 4, 4);
    EXPECT_EQ(2.5f, val);
    EXPECT_EQ(9u, length);
    EXPECT_EQ(0, std::memcmp("<noninit>\0\0\0", bytes.data() + 8, 12));

    SerializedShaderFloatValue read;
    // A name set beforehand shows that reading "<noninit>" clears an existing binding; with a
    // fresh value the check below would pass even if the name were skipped.
    read.name = FastPropertyName("_SomethingElse");
    ASSERT_TRUE(ReadShaderRecord<StreamReader>(bytes, read));
    EXPECT_EQ(2.5f, read.val);
    EXPECT_FALSE(read.IsBound());
    EXPECT_EQ(2.5f, read.GetRuntimeValue());
}

TEST(SerializedShaderState, ABoundValueKeepsItsConstantButHoldsZeroAtRunTime)
{
    SerializedShaderFloatValue value(7.0f);
    value.name = FastPropertyName("_StateBoundCull");
    SerializedShaderFloatValue read;
    ASSERT_TRUE(ReadShaderRecord<StreamReader>(WriteShaderRecord(value), read));
    EXPECT_EQ(value.name, read.name);
    EXPECT_EQ(7.0f, read.val);
    // The constant 7 survives the read, but the runtime value is 0 because the property supplies
    // it.
    EXPECT_EQ(0.0f, read.GetRuntimeValue());
}

TEST(SerializedShaderState, AWholeStateRoundTripsThroughTheStream)
{
    SerializedShaderState state;
    state.m_Name = "FORWARD";
    state.rtSeparateBlend = true;
    // Target 3 is changed while target 0 keeps its defaults, so a read that mixed up the targets
    // would be noticed below.
    state.rtBlend[3].srcBlend.val = 5;
    state.rtBlend[3].colMask.name = FastPropertyName("_StateColorMask");
    state.zTest.val = 4;
    state.culling.name = FastPropertyName("_StateCull");
    state.stencilOpBack.comp.val = 8;
    state.fogColor.w.val = 0.5f;
    state.fogColor.name = FastPropertyName("_StateFogColor");
    state.fogMode = 2;
    state.gpuProgramID = 1234;
    state.m_Tags.tags.emplace(GetShaderTagID("RenderType"), GetShaderTagID("Opaque"));
    state.m_LOD = 300;
    state.lighting = true;

    const std::vector<uint8_t> bytes = WriteShaderRecord(state);
    // Holds because Transfer ends with an Align after its last field, the one-byte `lighting`.
    EXPECT_EQ(0u, bytes.size() % 4);
    SerializedShaderState read;
    ASSERT_TRUE(ReadShaderRecord<StreamReader>(bytes, read));
    EXPECT_EQ("FORWARD", read.m_Name);
    EXPECT_TRUE(read.rtSeparateBlend);
    EXPECT_EQ(5.0f, read.rtBlend[3].srcBlend.val);
    EXPECT_EQ(state.rtBlend[3].colMask.name, read.rtBlend[3].colMask.name);
    ExpectShaderStateBlendDefaults(read.rtBlend[0]);
    EXPECT_EQ(4.0f, read.zTest.val);
    EXPECT_EQ(state.culling.name, read.culling.name);
    EXPECT_EQ(8.0f, read.stencilOpBack.comp.val);
    EXPECT_EQ(0.5f, read.fogColor.w.val);
    EXPECT_EQ(state.fogColor.name, read.fogColor.name);
    EXPECT_EQ(2, read.fogMode);
    EXPECT_EQ(1234, read.gpuProgramID);
    EXPECT_EQ(state.m_Tags.tags, read.m_Tags.tags);
    EXPECT_EQ(300, read.m_LOD);
    EXPECT_TRUE(read.lighting);
    // The same bytes are written again.
    EXPECT_EQ(bytes, WriteShaderRecord(read));
}

TEST(SerializedShaderState, VersionOneBlendFieldsFillTheFirstRenderTarget)
{
    ShaderStateWithDirectBlend<1> stored;
    stored.state.m_Name = "OLD";
    // A plain read would hand this true on, so the EXPECT_FALSE below proves that the version 1
    // conversion resets it.
    stored.state.rtSeparateBlend = true;
    stored.direct.srcBlend.val = 5;
    stored.direct.destBlend.val = 10;
    stored.state.zTest.val = 3;
    SerializedShaderState read;
    ASSERT_TRUE(ReadShaderRecordThroughTypeTree(stored, read));
    EXPECT_EQ("OLD", read.m_Name);
    EXPECT_EQ(5.0f, read.rtBlend[0].srcBlend.val);
    EXPECT_EQ(10.0f, read.rtBlend[0].destBlend.val);
    EXPECT_FALSE(read.rtSeparateBlend);
    for (int i = 1; i < kShaderStateRenderTargetCount; ++i)
        ExpectShaderStateBlendDefaults(read.rtBlend[i]);
    // zTest is stored behind the direct blend fields, so this shows that the read carries on
    // correctly after the conversion.
    EXPECT_EQ(3.0f, read.zTest.val);
}

TEST(SerializedShaderState, VersionTwoIgnoresStateLevelBlendFields)
{
    ShaderStateWithDirectBlend<2> stored;
    stored.state.rtSeparateBlend = true;
    stored.direct.srcBlend.val = 5;
    SerializedShaderState read;
    ASSERT_TRUE(ReadShaderRecordThroughTypeTree(stored, read));
    // The stored 5 is passed over and srcBlend is still 1. The flag keeps its stored true because
    // the version 1 branch did not run.
    ExpectShaderStateBlendDefaults(read.rtBlend[0]);
    EXPECT_TRUE(read.rtSeparateBlend);
}

TEST(SerializedShaderState, AValueWithoutItsNameStaysUnbound)
{
    ShaderStateValueWithoutName stored;
    SerializedShaderFloatValue read;
    ASSERT_TRUE(ReadShaderRecordThroughTypeTree(stored, read));
    EXPECT_EQ(6.0f, read.val);
    EXPECT_FALSE(read.IsBound());
}

TEST(SerializedShaderState, OnlyTheFirstBlendStateCountsUnlessSeparate)
{
    SerializedShaderState state;
    state.rtBlend[1].srcBlend.val = 9;
    // Addresses are compared, since the result must be the first blend state itself and not one
    // with equal numbers.
    EXPECT_EQ(&state.rtBlend[0], &state.GetEffectiveBlendState(1));
    state.rtSeparateBlend = true;
    EXPECT_EQ(9.0f, state.GetEffectiveBlendState(1).srcBlend.val);
}

TEST(SerializedShaderState, LightingGivesTheVertexLightModeUnlessTheTagIsThere)
{
    SerializedShaderState state;
    EXPECT_TRUE(state.GetRuntimeTags().empty());
    state.lighting = true;
    const SerializedTagMap::TagMap added = state.GetRuntimeTags();
    ASSERT_EQ(1u, added.size());
    EXPECT_EQ(kShaderTagVertex, added.at(kShaderTagLightMode));
    // The tag went into the returned copy. If it reached the stored map, it would be written out
    // with the pass.
    EXPECT_TRUE(state.m_Tags.tags.empty());

    state.m_Tags.tags.emplace(kShaderTagLightMode, GetShaderTagID("ForwardBase"));
    // A light mode that is already there wins over "Vertex". Both spellings give the same ID, so
    // the case of the text does not matter.
    EXPECT_EQ(GetShaderTagID("FORWARDBASE"), state.GetRuntimeTags().at(kShaderTagLightMode));
}

TEST(SerializedShaderState, TagsAreStoredAsTextsAndSwappedStreamsReadThem)
{
    SerializedTagMap tags;
    tags.tags.emplace(GetShaderTagID("Queue"), GetShaderTagID("Transparent"));
    const std::vector<uint8_t> bytes = WriteShaderRecord(tags);
    // Count, "QUEUE" (5 + 3 padding), "Transparent" (11 + 1 padding).
    ASSERT_EQ(4u + 4 + 8 + 4 + 12, bytes.size());
    EXPECT_EQ(0, std::memcmp("QUEUE", bytes.data() + 8, 5));

    std::vector<uint8_t> swapped = bytes;
    // Only the 32-bit integers are reversed: the count at 0, the name's length at 4 and the
    // value's length at 4 + 4 + 8 = 16. The texts are single bytes and read the same in either
    // order.
    for (const size_t at : {size_t(0), size_t(4), size_t(16)})
        std::reverse(swapped.begin() + static_cast<std::ptrdiff_t>(at),
                     swapped.begin() + static_cast<std::ptrdiff_t>(at) + 4);
    SerializedTagMap read;
    ASSERT_TRUE(ReadShaderRecord<SwappedStreamReader>(swapped, read));
    EXPECT_EQ(tags.tags, read.tags);
}
} // namespace
