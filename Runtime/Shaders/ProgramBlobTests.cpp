/*
 * Checks the reading of binary shader entries by writing them with the baker's own writer, reading
 * them back and comparing fields, then damaging the bytes and expecting a refusal. A description
 * struct goes to the entry writer, the entry goes to the reader directly or by way of a blob with
 * a table, and single words are patched in between to spoil a count, an offset or a length.
 * Keywords land in the engine's registry, which outlives a test, so the keyword tests compare
 * counts before and after or use a registry of their own. Log captures are created before the load
 * whose messages they check.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/Shaders/ProgramBlob.h"
#include "Testing/LogCapture.h"
#include "Tools/ShaderBaker/ProgramBlobWriter.h"

namespace
{
// One entry that reaches the reader's branches: a built-in and a custom keyword, a rebound
// channel, a global and a named constant buffer, and a binding of an unknown kind. Tests index
// into it by position (constantBuffers[1].parameters[1] is _Bones), so reordering it changes what
// they patch.
BlobSubProgramDesc ProgramBlobSampleDesc()
{
    BlobSubProgramDesc desc;
    desc.gpuProgramType = 5;
    desc.keywords = {"FOG_EXP2", "BLOB_TEST_KEYWORD"};
    desc.code = {'v', 'o', 'i', 'd', ' ', 'm'};
    desc.sourceMask = 0x1;
    // Pairs of source and target. Target 5 is bound twice, and 0xFFFFFFFF reads as target -1.
    desc.channels = {{0, 0}, {3, 5}, {4, 5}, {2, 0xFFFFFFFFu}};
    BlobConstantBufferDesc global;
    global.name = "$Globals";
    global.size = 96;
    global.parameters = {{"_Color", 0, 1, 4, 0, 0, 16}, {"_Matrix", 0, 4, 4, 1, 2, 32}};
    BlobConstantBufferDesc perDraw;
    perDraw.name = "PerDraw";
    perDraw.size = 64;
    perDraw.parameters = {{"_Tint", 0, 1, 3, 0, 0, 0}, {"_Bones", 0, 3, 4, 1, 8, 16}};
    desc.constantBuffers = {global, perDraw};
    // The last number of a texture packs two values: 770 is 3 * 256 + 2, so sampler 3 and
    // dimension 2, while 0xFFFFFF02 keeps dimension 2 and gives sampler -1. For the UAV it is the
    // original index, here 9. Kind 17 matches no BlobBindingKind.
    desc.bindings = {{"_MainTex", kBlobBindingTexture, 1, 770},
                     {"_NoSampler", kBlobBindingTexture, 2, 0xFFFFFF02u},
                     {"PerDraw", kBlobBindingConstantBuffer, 3, 0},
                     {"_Data", kBlobBindingBuffer, 4, 0},
                     {"_Output", kBlobBindingUAV, 5, 9},
                     {"_Ignored", 17, 6, 0}};
    return desc;
}

// Callers pass temporaries, so the variant has to own its data by the time this returns. The
// overload used here registers keywords in the engine's registry.
std::unique_ptr<SerializedSubProgram> ProgramBlobRead(const std::vector<uint8_t>& entry)
{
    return ReadBlobSubProgram(entry.data(), entry.data() + entry.size());
}

// Overwrites four bytes in place, lowest byte first: 0x0C044BEA is stored as EA 4B 04 0C. The
// vector must already reach at + 4, since nothing here grows it.
void ProgramBlobPutWord(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// The expected values below are traced from ProgramBlobSampleDesc, so a change there has to be
// followed here.
TEST(ProgramBlob, AnEntryReadsBackWhatTheWriterWrote)
{
    const std::unique_ptr<SerializedSubProgram> program =
        ProgramBlobRead(WriteBlobSubProgramEntry(ProgramBlobSampleDesc()));
    ASSERT_NE(nullptr, program);
    EXPECT_EQ(5, program->m_GpuProgramType);
    // A direct read goes through no table, so the variant knows no blob index.
    EXPECT_EQ(kNoBlobEntry, program->m_BlobIndex);
    EXPECT_EQ(kShaderHardwareTierAny, program->m_ShaderHardwareTier);
    EXPECT_EQ(std::string("void m"), std::string(program->m_Code.begin(), program->m_Code.end()));
    EXPECT_EQ(2, program->m_KeywordSet.Count());
    EXPECT_TRUE(program->m_KeywordSet.IsEnabled(kShaderKeywordFogExp2));
    // Create has to return the index the read already registered for this name, otherwise the bit
    // tested would be another one.
    EXPECT_TRUE(program->m_KeywordSet.IsEnabled(GetShaderKeywordMap().Create("BLOB_TEST_KEYWORD")));

    // One binding per target: the later source wins; a target of -1 only marks its source.
    const std::vector<ShaderBindChannel> channels(program->m_Channels.m_Channels.begin(),
                                                  program->m_Channels.m_Channels.end());
    // {4, 5} took the place of {3, 5}, and the pair with target -1 adds no binding, which leaves
    // two of the four.
    EXPECT_EQ((std::vector<ShaderBindChannel>{{0, 0}, {4, 5}}), channels);
    // 0x1D is bits 0, 2, 3 and 4: source 3 stays marked although its binding was replaced, and
    // source 2 is marked although it has no target.
    EXPECT_EQ(0x1Du, program->m_Channels.m_SourceMap);

    // The first block is global: its parameters are the sub-program's own.
    ASSERT_EQ(1u, program->m_VectorParams.size());
    EXPECT_EQ("_Color", program->m_VectorParams[0].m_Name);
    EXPECT_EQ(16, program->m_VectorParams[0].m_Index);
    EXPECT_EQ(4, program->m_VectorParams[0].m_Dim);
    EXPECT_EQ(kNoNameIndex, program->m_VectorParams[0].m_NameIndex);
    ASSERT_EQ(1u, program->m_MatrixParams.size());
    EXPECT_EQ("_Matrix", program->m_MatrixParams[0].m_Name);
    EXPECT_EQ(2, program->m_MatrixParams[0].m_ArraySize);
    EXPECT_EQ(4, program->m_MatrixParams[0].m_RowCount);
    // One buffer is left of the two written, because $Globals was folded into the sub-program and
    // PerDraw moved to position 0.
    ASSERT_EQ(1u, program->m_ConstantBuffers.size());
    const SerializedConstantBuffer& buffer = program->m_ConstantBuffers[0];
    EXPECT_EQ("PerDraw", buffer.m_Name);
    EXPECT_EQ(64, buffer.m_Size);
    ASSERT_EQ(1u, buffer.m_VectorParams.size());
    EXPECT_EQ(3, buffer.m_VectorParams[0].m_Dim);
    ASSERT_EQ(1u, buffer.m_MatrixParams.size());
    EXPECT_EQ(8, buffer.m_MatrixParams[0].m_ArraySize);

    // With the three counts further down this shows that _Ignored ends up in no list, yet does not
    // make the read fail.
    ASSERT_EQ(2u, program->m_TextureParams.size());
    EXPECT_EQ(2, program->m_TextureParams[0].m_Dim);
    EXPECT_EQ(3, program->m_TextureParams[0].m_SamplerIndex);
    EXPECT_EQ(2, program->m_TextureParams[1].m_Dim);
    // The upper 24 bits are all ones and have to be sign-extended to -1, not read as a large
    // sampler index.
    EXPECT_EQ(-1, program->m_TextureParams[1].m_SamplerIndex);
    ASSERT_EQ(1u, program->m_ConstantBufferBindings.size());
    EXPECT_EQ(3, program->m_ConstantBufferBindings[0].m_Index);
    ASSERT_EQ(1u, program->m_BufferParams.size());
    EXPECT_EQ("_Data", program->m_BufferParams[0].m_Name);
    ASSERT_EQ(1u, program->m_UAVParams.size());
    EXPECT_EQ(9, program->m_UAVParams[0].m_OriginalIndex);
}

TEST(ProgramBlob, ManyChannelBindingsKeepOnePerTargetWithoutRescanningTheList)
{
    // A damaged entry can hold as many bindings as its bytes allow; each must still find its target's
    // binding at once, or reading the entry takes quadratic time.
    constexpr uint32_t kTargets = 150000;
    BlobSubProgramDesc desc;
    desc.channels.reserve(kTargets + 2);
    for (uint32_t target = 0; target < kTargets; ++target)
        desc.channels.push_back({target % 7, target});
    // Target 3 was first bound to source 3 % 7 = 3; this later pair must replace it in place.
    desc.channels.push_back({40, 3});
    desc.channels.push_back({9, 0xFFFFFFFFu});
    const std::unique_ptr<SerializedSubProgram> program = ProgramBlobRead(WriteBlobSubProgramEntry(desc));
    ASSERT_NE(nullptr, program);
    const auto& channels = program->m_Channels.m_Channels;
    // The two extra pairs add no element: one replaces a binding and the other has target -1.
    ASSERT_EQ(kTargets, channels.size());
    EXPECT_EQ((ShaderBindChannel{40, 3}), channels[3]);
    // 149999 is 7 * 21428 + 3, so the last binding is {3, 149999}; the replacement did not disturb
    // the order.
    EXPECT_EQ((ShaderBindChannel{int32_t((kTargets - 1) % 7), int32_t(kTargets - 1)}), channels.back());
    EXPECT_EQ(0x37Fu, program->m_Channels.m_SourceMap); // sources 0..6, 40 mod 32 and 9
}

TEST(ProgramBlob, AnEntryWithEmptyListsReadsAsAnEmptyVariant)
{
    BlobSubProgramDesc desc;
    desc.gpuProgramType = 4;
    const std::vector<uint8_t> entry = WriteBlobSubProgramEntry(desc);
    // Magic, type, four skipped words and six empty counts.
    EXPECT_EQ(48u, entry.size());
    const std::unique_ptr<SerializedSubProgram> program = ProgramBlobRead(entry);
    ASSERT_NE(nullptr, program);
    EXPECT_EQ(4, program->m_GpuProgramType);
    EXPECT_TRUE(program->m_Code.empty());
    EXPECT_TRUE(program->m_KeywordSet.IsEmpty());
    EXPECT_TRUE(program->m_VectorParams.empty());
    EXPECT_TRUE(program->m_ConstantBuffers.empty());
    EXPECT_TRUE(program->m_TextureParams.empty());
    EXPECT_EQ(4, PeekBlobProgramType(entry.data(), entry.data() + entry.size()));
}

// Covers three ways an entry can be wrong: cut short, starting with another magic, or holding a
// length that points beyond its end.
TEST(ProgramBlob, TruncatedOrForeignEntriesGiveNoVariant)
{
    const std::vector<uint8_t> entry = WriteBlobSubProgramEntry(ProgramBlobSampleDesc());
    // Every cut short of the whole entry is refused.
    for (size_t size = 0; size < entry.size(); ++size)
    {
        // A vector of exactly the cut size puts the end of the allocation where the entry ends, so
        // a memory checker can notice an overrun. Size 0 is included, where begin equals end.
        const std::vector<uint8_t> cut(entry.begin(), entry.begin() + static_cast<std::ptrdiff_t>(size));
        EXPECT_EQ(nullptr, ProgramBlobRead(cut)) << size;
    }
    std::vector<uint8_t> foreign = entry;
    // Changes the first magic byte from EA to EB and leaves the rest readable, so the magic alone
    // decides.
    foreign[0] ^= 1;
    EXPECT_EQ(nullptr, ProgramBlobRead(foreign));
    EXPECT_EQ(0, PeekBlobProgramType(foreign.data(), foreign.data() + foreign.size()));
    // The type is the second word, bytes 4 to 7, so 7 bytes are one too few and 8 are just enough.
    EXPECT_EQ(0, PeekBlobProgramType(entry.data(), entry.data() + 7));
    EXPECT_EQ(5, PeekBlobProgramType(entry.data(), entry.data() + 8));

    // A code length past the bytes left.
    BlobSubProgramDesc desc;
    desc.code = {1, 2, 3, 4};
    std::vector<uint8_t> longCode = WriteBlobSubProgramEntry(desc);
    // Six words of magic, type and skipped data, then the keyword count, put the code length at
    // byte 28. This holds only while desc has no keywords, because their names would lie in
    // between.
    const size_t codeLengthAt = 6 * 4 + 4;
    // The whole entry's size is too long as a code length, because the code begins after the 32
    // bytes already read.
    ProgramBlobPutWord(longCode, codeLengthAt, static_cast<uint32_t>(longCode.size()));
    EXPECT_EQ(nullptr, ProgramBlobRead(longCode));
    // The largest length would wrap if it were added to a position in 32 bits, so it must be
    // compared with the bytes left.
    ProgramBlobPutWord(longCode, codeLengthAt, 0xFFFFFFFFu);
    EXPECT_EQ(nullptr, ProgramBlobRead(longCode));
}

// An array size no applied block can count refuses the entry before anything is sized by it.
TEST(ProgramBlob, ParameterArraysBeyondWhatABlockCountsRefuseTheEntry)
{
    // Vectors and matrices go to separate lists, so the limit is tried for both.
    for (const bool matrix : {false, true})
        for (const uint32_t arraySize :
             {uint32_t(kMaxParameterArraySize), uint32_t(kMaxParameterArraySize) + 1, 2000000000u, 0xFFFFFFFFu})
        {
            SCOPED_TRACE(testing::Message() << matrix << " " << arraySize);
            BlobSubProgramDesc desc = ProgramBlobSampleDesc();
            // This is _Bones in PerDraw, the last parameter of its buffer, which is why back()
            // finds it below in either list.
            BlobParameterDesc& parameter = desc.constantBuffers[1].parameters[1];
            parameter.matrixFlag = matrix ? 1 : 0;
            parameter.arraySize = arraySize;
            const std::unique_ptr<SerializedSubProgram> program = ProgramBlobRead(WriteBlobSubProgramEntry(desc));
            // The limit itself is still accepted and one more is refused. 2000000000 is positive
            // as a signed 32-bit value and 0xFFFFFFFF would be -1, so a signed comparison alone
            // would let the latter through.
            if (arraySize > uint32_t(kMaxParameterArraySize))
            {
                EXPECT_EQ(nullptr, program);
                continue;
            }
            ASSERT_NE(nullptr, program);
            const SerializedConstantBuffer& buffer = program->m_ConstantBuffers[0];
            EXPECT_EQ(kMaxParameterArraySize,
                      matrix ? buffer.m_MatrixParams.back().m_ArraySize : buffer.m_VectorParams.back().m_ArraySize);
        }
}

TEST(ProgramBlob, ARefusedEntryRegistersNoKeyword)
{
    BlobSubProgramDesc desc;
    desc.keywords = {"BLOB_REFUSED_ENTRY_KEYWORD"};
    std::vector<uint8_t> entry = WriteBlobSubProgramEntry(desc);
    // The name stays whole and the cut falls in the last table's count, so the reader meets the
    // keyword before it can know that the entry is truncated.
    entry.pop_back();
    // Counts are compared because asking for the name with Create would itself register it.
    const int before = GetShaderKeywordMap().GetKeywordCount();
    EXPECT_EQ(nullptr, ProgramBlobRead(entry));
    EXPECT_EQ(before, GetShaderKeywordMap().GetKeywordCount());

    // Whole again, read into a registry of its own: the engine's still lacks the name.
    ShaderKeywordMap own;
    // The removed byte was the high byte of a binding count of zero, so a zero restores the entry
    // exactly.
    entry.push_back(0);
    const std::unique_ptr<SerializedSubProgram> program =
        ReadBlobSubProgram(entry.data(), entry.data() + entry.size(), own);
    ASSERT_NE(nullptr, program);
    // A fresh registry hands out index 0 to its first keyword.
    EXPECT_TRUE(program->m_KeywordSet.IsEnabled(0));
    EXPECT_EQ("BLOB_REFUSED_ENTRY_KEYWORD", own.GetKeywordName(0));
    EXPECT_EQ(before, GetShaderKeywordMap().GetKeywordCount());
}

TEST(ProgramBlob, TheTableLocatesEachEntry)
{
    BlobSubProgramDesc first;
    first.gpuProgramType = 5;
    first.code = {1, 2, 3}; // leaves the entry unpadded in length only
    BlobSubProgramDesc second;
    second.gpuProgramType = 4;
    const std::vector<uint8_t> blob =
        WriteProgramBlob({WriteBlobSubProgramEntry(first), WriteBlobSubProgramEntry(second)});
    const ProgramBlob view(blob.data(), blob.size());
    ASSERT_EQ(2u, view.GetEntryCount());
    for (uint32_t i = 0; i < 2; ++i)
    {
        const uint8_t* begin = nullptr;
        const uint8_t* end = nullptr;
        ASSERT_TRUE(view.GetEntry(i, begin, end));
        // Three code bytes in the first entry must not push the second one off a 4-byte boundary,
        // counted from the start of the blob.
        EXPECT_EQ(0u, static_cast<size_t>(begin - blob.data()) % 4);
        EXPECT_EQ(i == 0 ? 5 : 4, PeekBlobProgramType(begin, end));
    }
    LogCapture log;
    const std::unique_ptr<SerializedSubProgram> program = LoadBlobSubProgram(view, 1, "Blob/Shader");
    ASSERT_NE(nullptr, program);
    EXPECT_EQ(4, program->m_GpuProgramType);
    // Index 2 equals the stored count, which means no such variant and not damage, so the result
    // is null without a message.
    EXPECT_EQ(nullptr, LoadBlobSubProgram(view, 2, "Blob/Shader"));
    EXPECT_EQ(0u, log.Count());
}

TEST(ProgramBlob, EntryTablesReachingPastTheBlobAreRefused)
{
    // The smallest useful blob: a 4-byte count, one 8-byte row and the 48-byte empty entry, so the
    // entry starts at 12.
    const std::vector<uint8_t> good = WriteProgramBlob({WriteBlobSubProgramEntry(BlobSubProgramDesc())});
    struct Case
    {
        const char* what;
        uint32_t count;
        uint32_t offset;
        uint32_t length;
    };
    const uint32_t size = static_cast<uint32_t>(good.size());
    // With a 60-byte blob the first case stores (60 - 4) / 8 + 1 = 8 rows, which need 68 bytes.
    // The two wrapping cases look harmless in 32 bits: 12 + 0xFFFFFFF8 becomes 4, and 0xFFFFFFF0 +
    // 0x20 becomes 16.
    const Case cases[] = {
        {"count beyond the table the bytes hold", (size - 4) / 8 + 1, 12, size - 12},
        {"count near 2^32", 0xFFFFFFFFu, 12, size - 12},
        {"offset past the end", 1, size + 4, 4},
        {"length past the end", 1, 12, size},
        {"offset + length wraps 32 bits", 1, 12, 0xFFFFFFF8u},
        {"offset and length both huge", 1, 0xFFFFFFF0u, 0x20u},
    };
    for (const Case& c : cases)
    {
        // A copy of exactly the blob's size, so ASan catches a read past it.
        std::vector<uint8_t> blob = good;
        ProgramBlobPutWord(blob, 0, c.count);
        ProgramBlobPutWord(blob, 4, c.offset);
        ProgramBlobPutWord(blob, 8, c.length);
        const ProgramBlob view(blob.data(), blob.size());
        const uint8_t* begin = nullptr;
        const uint8_t* end = nullptr;
        EXPECT_FALSE(view.GetEntry(0, begin, end)) << c.what;
        LogCapture log;
        EXPECT_EQ(nullptr, LoadBlobSubProgram(view, 0, "Damaged/Shader")) << c.what;
        // Index 0 is below the stored count in every case, even where the usable count is 0, so
        // the load has to report damage and not merely return null.
        EXPECT_TRUE(log.Contains("Failed to load GpuProgram from binary shader data in 'Damaged/Shader'.")) << c.what;
    }

    // Below 4 bytes there is no count, and from 4 to 11 the count of 1 is readable but its row is
    // not complete.
    for (size_t size = 0; size < 12; ++size)
    {
        const ProgramBlob view(good.data(), size);
        EXPECT_EQ(0u, view.GetEntryCount()) << size;
    }
}
} // namespace
