/*
 * Checks how sub-program records are stored and how their name indices turn into names and back.
 * The name tests build a pass with a single sub-program, add parameters to it, then run
 * ResolvePassNames and RebuildPassNameTable over the whole pass. The layout tests write a record
 * to bytes and either look at fixed offsets or read it back with StreamReader. The rest exercise
 * tier matching and channel bindings directly in memory.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Serialize/StreamReader.h"
#include "Runtime/Shaders/SerializedPassNames.h"
#include "Runtime/Shaders/TestData/ShaderRecordStreams.h"
#include "Tools/ShaderBaker/ShaderRecordWriter.h"

namespace
{
constexpr int kSubProgramFragmentKind = 2;

SerializedPassPrograms SubProgramPassWithTable(std::initializer_list<std::pair<const char*, int32_t>> table)
{
    SerializedPassPrograms pass;
    for (const auto& [name, index] : table)
        pass.m_NameIndices.emplace(name, index);
    // The mask is 1 << 2 = 4, which marks the program at index 2 as present; without this bit
    // resolving and rebuilding would skip it.
    pass.m_ProgramMask = 1u << kSubProgramFragmentKind;
    pass.m_Programs[kSubProgramFragmentKind].m_SubPrograms.emplace_back();
    return pass;
}

// The reference points into a vector, so it holds only while no further sub-program is added to
// that list.
SerializedSubProgram& SubProgramOf(SerializedPassPrograms& pass)
{
    return pass.m_Programs[kSubProgramFragmentKind].m_SubPrograms[0];
}

TEST(SerializedSubProgram, NamesResolveFromTheTableAndTheTableRebuildsTheSame)
{
    SerializedPassPrograms pass = SubProgramPassWithTable({{"_Color", 0}, {"_MainTex", 1}});
    SerializedSubProgram& program = SubProgramOf(pass);
    program.m_VectorParams.emplace_back().m_NameIndex = 0;
    program.m_TextureParams.emplace_back().m_NameIndex = 1;
    ResolvePassNames(pass);
    EXPECT_EQ("_Color", program.m_VectorParams[0].m_Name);
    EXPECT_EQ("_MainTex", program.m_TextureParams[0].m_Name);

    const SerializedNameIndices before = pass.m_NameIndices;
    // Index 5 is in no row. The rebuild must go by the resolved name and give 0 back, not trust
    // the index it finds.
    program.m_VectorParams[0].m_NameIndex = 5;
    RebuildPassNameTable(pass);
    EXPECT_EQ(before, pass.m_NameIndices);
    EXPECT_EQ(0, program.m_VectorParams[0].m_NameIndex);
    EXPECT_EQ(1, program.m_TextureParams[0].m_NameIndex);
}

// Each kind of parameter list gets an entry here, including a matrix nested in a constant buffer,
// since a list the resolver forgot would keep empty names without any other sign.
TEST(SerializedSubProgram, ResolvingCoversEveryListAndLeavesUnknownIndices)
{
    // Two names share index 2: the first by bytes wins. Index 7 is in no row.
    SerializedPassPrograms pass =
        SubProgramPassWithTable({{"_B", 2}, {"_A", 2}, {"cb", 3}, {"_M", 4}, {"_U", 5}, {"_Buf", 6}});
    SerializedSubProgram& program = SubProgramOf(pass);
    program.m_VectorParams.emplace_back().m_NameIndex = 2;
    program.m_VectorParams.emplace_back().m_NameIndex = 7;
    program.m_VectorParams.emplace_back().m_NameIndex = kNoNameIndex;
    SerializedConstantBuffer& buffer = program.m_ConstantBuffers.emplace_back();
    buffer.m_NameIndex = 3;
    buffer.m_MatrixParams.emplace_back().m_NameIndex = 4;
    program.m_UAVParams.emplace_back().m_NameIndex = 5;
    program.m_BufferParams.emplace_back().m_NameIndex = 6;
    program.m_ConstantBufferBindings.emplace_back().m_NameIndex = 3;
    ResolvePassNames(pass);
    EXPECT_EQ("_A", program.m_VectorParams[0].m_Name);
    // An index without a row, like kNoNameIndex, is no error: the name simply stays empty.
    EXPECT_EQ("", program.m_VectorParams[1].m_Name);
    EXPECT_EQ("", program.m_VectorParams[2].m_Name);
    EXPECT_EQ("cb", buffer.m_Name);
    EXPECT_EQ("_M", buffer.m_MatrixParams[0].m_Name);
    EXPECT_EQ("_U", program.m_UAVParams[0].m_Name);
    EXPECT_EQ("_Buf", program.m_BufferParams[0].m_Name);
    EXPECT_EQ("cb", program.m_ConstantBufferBindings[0].m_Name);
}

TEST(SerializedSubProgram, AProgramWhoseMaskBitIsClearIsLeftAlone)
{
    SerializedPassPrograms pass = SubProgramPassWithTable({{"_Color", 0}});
    pass.m_ProgramMask = 0;
    SerializedSubProgram& program = SubProgramOf(pass);
    SerializedVectorParameter& vector = program.m_VectorParams.emplace_back();
    vector.m_NameIndex = 0;
    ResolvePassNames(pass);
    EXPECT_EQ("", vector.m_Name);
    // The stray 9 shows that the rebuild does not touch this program either. The table ends up
    // empty because it is made only from programs whose bit is set, so "_Color" is dropped.
    vector.m_NameIndex = 9;
    RebuildPassNameTable(pass);
    EXPECT_EQ(9, vector.m_NameIndex);
    EXPECT_TRUE(pass.m_NameIndices.empty());
}

TEST(SerializedSubProgram, KeywordIndicesBecomeOneBitEachAndComeBackAscending)
{
    ShaderKeywordMap keywords;
    keywords.RegisterBuiltinKeywords();
    SerializedPassPrograms pass = SubProgramPassWithTable({{"_Color", 0}, {"FOG_EXP", 1}, {"SUBPROGRAM_KW", 3}});
    SerializedSubProgram& program = SubProgramOf(pass);
    program.m_VectorParams.emplace_back().m_NameIndex = 0;
    // Index 3 appears twice but sets one bit, 1 sets the bit of FOG_EXP, and 9 has no row and is
    // dropped, which leaves a count of 2.
    program.m_KeywordIndices = {3, 3, 1, 9};
    ResolvePassNames(pass, keywords);
    EXPECT_EQ(2, program.m_KeywordSet.Count());
    EXPECT_TRUE(program.m_KeywordSet.IsEnabled(kShaderKeywordFogExp));
    EXPECT_TRUE(program.m_KeywordSet.IsEnabled(28));

    RebuildPassNameTable(pass, keywords);
    // "_Color" first, then the keywords by bit: FOG_EXP (16) before SUBPROGRAM_KW (28).
    EXPECT_EQ((ShaderRecordVector<uint16_t>{1, 2}), program.m_KeywordIndices);
    // "_Color" takes index 0 again, so the keywords follow at 1 and 2; SUBPROGRAM_KW moves from 3
    // to 2 as the gap in the old table closes.
    EXPECT_EQ(1, pass.m_NameIndices.at("FOG_EXP"));
    EXPECT_EQ(2, pass.m_NameIndices.at("SUBPROGRAM_KW"));
}

// Pins the byte layout around the keyword indices, where a stray alignment would shift every later
// field.
TEST(SerializedSubProgram, TheTierAndTypeBytesFollowTheKeywordIndicesUnaligned)
{
    struct Case
    {
        size_t keywordCount;
        size_t typeByteAt;
        size_t padding;
    };
    // Blob index, no channels, align, source map, count: 16 bytes before the indices.
    for (const Case& c : {Case{1, 19, 0}, Case{2, 21, 2}, Case{0, 17, 2}})
    {
        SerializedSubProgram program;
        program.m_KeywordIndices.assign(c.keywordCount, 7);
        // Tier -1 is stored as 0xFF, and both marker bytes differ from zero, so neither can be
        // mistaken for padding.
        program.m_ShaderHardwareTier = -1;
        program.m_GpuProgramType = 0x55;
        const std::vector<uint8_t> bytes = WriteSerializedSubProgram(program);
        // The check comes first and stops the test, so the indexing below cannot run past the end
        // of a short record.
        ASSERT_GT(bytes.size(), c.typeByteAt + c.padding);
        EXPECT_EQ(0xFF, bytes[c.typeByteAt - 1]) << c.keywordCount;
        EXPECT_EQ(0x55, bytes[c.typeByteAt]) << c.keywordCount;
        for (size_t i = 1; i <= c.padding; ++i)
            EXPECT_EQ(0, bytes[c.typeByteAt + i]) << c.keywordCount;
        // Then seven empty lists.
        EXPECT_EQ(c.typeByteAt + 1 + c.padding + 7 * 4, bytes.size()) << c.keywordCount;
    }
}

TEST(SerializedSubProgram, ARecordRoundTripsWithSignedBytes)
{
    SerializedSubProgram program;
    program.m_BlobIndex = 3;
    AddChannelBinding(program.m_Channels, 2, 5);
    // Source -1 is a real row here because its target is not -1. It must come back as -1, not 255,
    // which shows the stored byte is sign-extended.
    AddChannelBinding(program.m_Channels, -1, 6);
    program.m_KeywordIndices = {4};
    program.m_ShaderHardwareTier = -1;
    program.m_GpuProgramType = 25;
    SerializedVectorParameter& vector = program.m_VectorParams.emplace_back();
    vector.m_NameIndex = 1;
    vector.m_Index = 16;
    vector.m_ArraySize = 2;
    vector.m_Type = -3;
    vector.m_Dim = 4;
    SerializedTextureParameter& texture = program.m_TextureParams.emplace_back();
    texture.m_NameIndex = 2;
    texture.m_Dim = 4;
    SerializedConstantBuffer& buffer = program.m_ConstantBuffers.emplace_back();
    buffer.m_NameIndex = 3;
    buffer.m_Size = 64;
    buffer.m_MatrixParams.emplace_back().m_RowCount = 4;
    program.m_UAVParams.emplace_back().m_OriginalIndex = 9;

    SerializedSubProgram read;
    ASSERT_TRUE(ReadShaderRecord<StreamReader>(WriteSerializedSubProgram(program), read));
    EXPECT_EQ(3u, read.m_BlobIndex);
    // This compares the source map as well as the rows.
    EXPECT_EQ(program.m_Channels, read.m_Channels);
    EXPECT_EQ(-1, read.m_Channels.m_Channels[1].source);
    EXPECT_EQ(program.m_KeywordIndices, read.m_KeywordIndices);
    EXPECT_EQ(-1, read.m_ShaderHardwareTier);
    EXPECT_EQ(25, read.m_GpuProgramType);
    // Parameter equality includes m_Name, which is not stored; it holds because the names are
    // empty on both sides.
    EXPECT_EQ(program.m_VectorParams, read.m_VectorParams);
    EXPECT_EQ(program.m_TextureParams, read.m_TextureParams);
    EXPECT_EQ(program.m_ConstantBuffers, read.m_ConstantBuffers);
    EXPECT_EQ(program.m_UAVParams, read.m_UAVParams);
}

TEST(SerializedSubProgram, HardwareTiersBelowThreeServeOnlyTheirOwn)
{
    // A new record has tier 3, which serves all tiers. Tier -1 is below 3 and equals none of 0 to
    // 2, so it serves none of them.
    SerializedSubProgram program;
    for (const int tier : {0, 1, 2})
        EXPECT_TRUE(program.ServesHardwareTier(tier));
    program.m_ShaderHardwareTier = -1;
    for (const int tier : {0, 1, 2})
        EXPECT_FALSE(program.ServesHardwareTier(tier));
    program.m_ShaderHardwareTier = 1;
    EXPECT_TRUE(program.ServesHardwareTier(1));
    EXPECT_FALSE(program.ServesHardwareTier(2));
}

TEST(SerializedSubProgram, ChannelBindingsKeepOneSourcePerTarget)
{
    ParserBindChannels bindings;
    AddChannelBinding(bindings, 1, 3);
    AddChannelBinding(bindings, 2, 3);
    // Target -1 adds no row, and 33 % 32 = 1 sets a bit that is already set.
    AddChannelBinding(bindings, 33, -1);
    ASSERT_EQ(1u, bindings.m_Channels.size());
    EXPECT_EQ(2, bindings.m_Channels[0].source);
    // The map is 6. Bit 1 would stay even without the last call, because replacing a target's
    // source does not clear the bit of the old one.
    EXPECT_EQ((1u << 1) | (1u << 2) | (1u << 1), bindings.m_SourceMap);
}

// Gives the free transfer function the Transfer member that the record reader and writer call. The
// table is borrowed, so it must outlive the holder.
struct SubProgramNameTableHolder
{
    SerializedNameIndices* table;
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        TransferSerializedNameIndices(transfer, *table, "m_NameIndices");
    }
};

TEST(SerializedSubProgram, TheNameTableIsStoredInNameOrderAndReadFirstWins)
{
    SerializedNameIndices table;
    table.emplace("_B", 0);
    table.emplace("_A", 1);
    SubProgramNameTableHolder holder{&table};
    std::vector<uint8_t> bytes = WriteShaderRecord(holder);
    // Count, then "_A" (2 + 2 padding) and 1, then "_B" and 0.
    ASSERT_EQ(4u + 2 * 12, bytes.size());
    EXPECT_EQ('A', bytes[9]);
    // Rename the second row to "_A" too: the first row's index stays.
    bytes[21] = 'A';
    SerializedNameIndices read;
    SubProgramNameTableHolder readHolder{&read};
    ASSERT_TRUE(ReadShaderRecord<StreamReader>(bytes, readHolder));
    // The second row now repeats the key and is dropped with its index 0, leaving the 1 of the
    // first row.
    ASSERT_EQ(1u, read.size());
    EXPECT_EQ(1, read.at("_A"));
}
} // namespace
