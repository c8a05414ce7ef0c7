/*
 * Tests shader assets from their stored bytes to the loaded object, and the choice and
 * decompression of the program blob for one platform. The blob tests build a table of two
 * compressed entries, change one thing in it and look at the text that comes out. The asset tests
 * build a parsed form, write it, read it into a Shader and compare fields or rewritten bytes.
 * Tests of tags and older layouts use local structs that write what the current types would not,
 * then read the result with the real types.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Files/Archive/Lz4Compression.h"
#include "Runtime/Serialize/StreamReader.h"
#include "Runtime/Shaders/SerializedShader.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPlatformBlob.h"
#include "Runtime/Shaders/TestData/ShaderRecordStreams.h"
#include "Testing/LogCapture.h"
#include "Tools/ShaderBaker/ShaderAssetWriter.h"
#include "Tools/ShaderBaker/ShaderRecordWriter.h"

namespace
{
// Hands a Shader object's stream transfers to the record helpers.
struct ShaderAssetObjectRecord
{
    // Held by reference, so the shader must outlive the record, and a read changes the caller's
    // object.
    Shader& shader;
    // The stream type picks the overload: a StreamReader fills the shader, a StreamWriter stores
    // it. This lets one record type work with both helpers below.
    void Transfer(StreamReader& transfer) { shader.TransferRead(transfer); }
    void Transfer(StreamWriter& transfer) { shader.TransferWrite(transfer); }
};

// Reads a Shader object's stream form into `shader`; false when the bytes were not all used.
bool ReadShaderAssetBytes(const std::vector<uint8_t>& data, Shader& shader)
{
    ShaderAssetObjectRecord record{shader};
    return ReadShaderRecord<StreamReader>(data, record);
}

std::vector<uint8_t> WriteShaderAssetBytes(Shader& shader)
{
    ShaderAssetObjectRecord record{shader};
    return WriteShaderRecord(record);
}

std::vector<uint8_t> ShaderAssetPayload(const char* text)
{
    // The length leaves out the terminating null, so payload sizes equal the visible characters,
    // 42 for the texts used in the table.
    return std::vector<uint8_t>(text, text + std::char_traits<char>::length(text));
}

std::string ShaderAssetBlobText(const dynamic_array<uint8_t>& blob)
{
    return std::string(blob.begin(), blob.end());
}

// Two entries, "entry for platform 5" and "entry for platform 9", each one LZ4 block.
ShaderBlobTableDesc ShaderAssetTwoPlatformTable()
{
    // Each text says its phrase twice, which gives LZ4 a repetition to encode.
    return CompressShaderPlatformEntries({{5, ShaderAssetPayload("entry for platform 5, entry for platform 5")},
                                          {9, ShaderAssetPayload("entry for platform 9, entry for platform 9")}});
}

// Runs the asset read's blob step on a copy of the table whose compressed bytes are exactly their size.
std::string DecompressShaderAssetTable(const ShaderBlobTableDesc& desc, int rendererKind)
{
    ShaderPlatformBlobTable table;
    table.platforms.assign(desc.platforms.data(), desc.platforms.data() + desc.platforms.size());
    table.offsets.assign(desc.offsets.data(), desc.offsets.data() + desc.offsets.size());
    table.compressedLengths.assign(desc.compressedLengths.data(),
                                   desc.compressedLengths.data() + desc.compressedLengths.size());
    table.decompressedLengths.assign(desc.decompressedLengths.data(),
                                     desc.decompressedLengths.data() + desc.decompressedLengths.size());
    // With no spare bytes behind the data, a read past the last entry would leave the buffer
    // instead of landing in unused capacity.
    table.compressedBlob.resize_uninitialized(desc.compressedBlob.size(), true);
    // An empty vector may return a null pointer, and memcpy must not be given one even for zero
    // bytes.
    if (!desc.compressedBlob.empty())
        std::memcpy(table.compressedBlob.data(), desc.compressedBlob.data(), desc.compressedBlob.size());
    // Starts empty, so an empty result text means that no entry was delivered.
    dynamic_array<uint8_t> programBlob(kMemShader);
    DecompressShaderProgramBlob(table, rendererKind, programBlob);
    return ShaderAssetBlobText(programBlob);
}

// Kinds 8, 11 and 16 ask for platforms 5, 9 and 14. The entry used is the one at the index where
// that platform stands in the table, and entry 0 when it is not listed.
TEST(ShaderPlatformBlob, TheRendererKindChoosesItsPlatformsEntry)
{
    const std::string zero = "entry for platform 5, entry for platform 5";
    const std::string one = "entry for platform 9, entry for platform 9";
    struct Case
    {
        const char* what;
        std::vector<uint32_t> platforms;
        int rendererKind;
        std::string expected;
        // The text expected exactly once in the log, or null when nothing may be logged.
        const char* message;
    };
    const Case cases[] = {
        {"ES 2 takes platform 5", {5, 9}, 8, zero, nullptr},
        {"ES 3 takes platform 9", {5, 9}, 11, one, nullptr},
        {"the order of the table does not matter", {9, 5}, 8, one, nullptr},
        {"the null device takes entry 0 without looking", {9, 14}, 4, zero, nullptr},
        {"a missing platform is reported and entry 0 is used",
         {5, 9},
         16,
         zero,
         "Desired shader compiler platform 14 is not available in shader blob"},
        {"no platforms: nothing, silently", {}, 11, "", nullptr},
    };
    for (const Case& c : cases)
    {
        ShaderBlobTableDesc table = ShaderAssetTwoPlatformTable();
        // Only the platform numbers are replaced, while offsets, lengths and blocks stay. The
        // resulting text therefore tells the index that was chosen, not the platform: with {9, 5}
        // and kind 8, platform 5 stands at index 1, and the "platform 9" text comes out.
        table.platforms = c.platforms;
        // Created anew for each case, so that messages of an earlier case do not count.
        LogCapture log;
        EXPECT_EQ(c.expected, DecompressShaderAssetTable(table, c.rendererKind)) << c.what;
        if (c.message != nullptr)
            EXPECT_EQ(1u, log.CountOf(c.message)) << c.what;
        else
            EXPECT_EQ(0u, log.Count()) << c.what;
    }
    EXPECT_EQ(5u, GetShaderCompilerPlatform(8));
    EXPECT_EQ(15u, GetShaderCompilerPlatform(17));
    EXPECT_EQ(19u, GetShaderCompilerPlatform(22));
    // A negative kind cannot index a table, yet it must still give a platform, the same 19 as kind
    // 22.
    EXPECT_EQ(19u, GetShaderCompilerPlatform(-1));
}

// Each case breaks one property of entry 1, and the result must be empty: neither a partly decoded
// text nor entry 0 in its place.
TEST(ShaderPlatformBlob, EntriesThatCannotBeDecodedWhollyLeaveNoProgramBlob)
{
    const ShaderBlobTableDesc good = ShaderAssetTwoPlatformTable();
    const uint32_t blobSize = static_cast<uint32_t>(good.compressedBlob.size());
    struct Case
    {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing; the blob size is
        // passed in for the cases that place an offset at or behind the end.
        void (*damage)(ShaderBlobTableDesc&, uint32_t blobSize);
    };
    // In the wrapping case, 0xFFFFFFF0 added in 32 bits equals subtracting 16, so an offset of 40
    // would give an end of 24 and seem to fit. In the case of the short decode, the block still
    // yields 42 bytes while the table promises 52. The huge length cannot be reached, since a byte
    // of an LZ4 block adds at most 255 bytes of output.
    const Case cases[] = {
        {"lengths shorter than the chosen index",
         [](ShaderBlobTableDesc& t, uint32_t) { t.decompressedLengths.resize(1); }},
        {"compressed length 0", [](ShaderBlobTableDesc& t, uint32_t) { t.compressedLengths[1] = 0; }},
        {"decompressed length 0", [](ShaderBlobTableDesc& t, uint32_t) { t.decompressedLengths[1] = 0; }},
        {"offset at the end", [](ShaderBlobTableDesc& t, uint32_t size) { t.offsets[1] = size; }},
        {"offset past the end", [](ShaderBlobTableDesc& t, uint32_t size) { t.offsets[1] = size + 100; }},
        {"length past the end", [](ShaderBlobTableDesc& t, uint32_t) { t.compressedLengths[1] += 1; }},
        {"offset + length wraps 32 bits",
         [](ShaderBlobTableDesc& t, uint32_t) { t.compressedLengths[1] = 0xFFFFFFF0u; }},
        {"decoded shorter than its length", [](ShaderBlobTableDesc& t, uint32_t) { t.decompressedLengths[1] += 10; }},
        {"a length no block of that size reaches",
         [](ShaderBlobTableDesc& t, uint32_t) { t.decompressedLengths[1] = 0x7FFFFFF0u; }},
        {"bytes that are no LZ4 block",
         [](ShaderBlobTableDesc& t, uint32_t)
         {
             // Read as LZ4, a first byte of 0xF0 announces 15 literals plus an extension, and the
             // next 0xF0 adds 240. That makes 255 literals, far more than this short block holds.
             for (uint32_t i = 0; i < t.compressedLengths[1]; ++i)
                 t.compressedBlob[t.offsets[1] + i] = 0xF0;
         }},
    };
    for (const Case& c : cases)
    {
        // Starts from the intact table again, so the damage of one case does not reach the next.
        ShaderBlobTableDesc table = good;
        c.damage(table, blobSize);
        // Kind 11 selects platform 9, which stands at index 1, the entry that the cases damage.
        EXPECT_EQ("", DecompressShaderAssetTable(table, 11)) << c.what;
    }
}

// A parsed form with a normal pass (state, programs with a named parameter), a use-pass and a grab pass.
SerializedShader ShaderAssetParsedForm()
{
    SerializedShader parsed;
    parsed.m_Name = "Test/Asset";
    parsed.m_FallbackName = "Test/Fallback";
    parsed.m_Dependencies.push_back({"BaseMap", "Test/Base"});
    // The references from emplace_back are used only until the next element is added to the same
    // container, because adding one may move the earlier elements. Keep this order when extending
    // the form.
    SerializedProperty& color = parsed.m_PropInfo.m_Props.emplace_back();
    color.m_Name = "_Color";
    color.m_Attributes.push_back(StringElement{"HDR"});
    color.m_DefValue[0] = 0.5f;
    SerializedProperty& texture = parsed.m_PropInfo.m_Props.emplace_back();
    texture.m_Name = "_MainTex";
    texture.m_Type = kSerializedPropertyTexture;
    texture.m_DefTexture.m_DefaultName = "white";
    texture.m_DefTexture.m_TexDim = kSerializedTexDim2D;

    SerializedSubShader& subShader = parsed.m_SubShaders.emplace_back();
    subShader.m_LOD = 200;
    subShader.m_Tags.tags[GetShaderTagID("Queue")] = GetShaderTagID("Transparent");
    SerializedPass& normal = subShader.m_Passes.emplace_back();
    normal.m_State.m_Name = "FORWARD";
    // Bit 1 goes with m_Programs[1], which receives the one variant below.
    normal.m_Programs.m_ProgramMask = 1u << 1;
    SerializedSubProgram& variant = normal.m_Programs.m_Programs[1].m_SubPrograms.emplace_back();
    variant.m_BlobIndex = 0;
    SerializedVectorParameter& parameter = variant.m_VectorParams.emplace_back();
    // Nothing here fills m_NameIndices. The round trip test expects to find "_Color" there after
    // reading, so the name has to be entered on the way.
    parameter.m_Name = "_Color";
    SerializedPass& use = subShader.m_Passes.emplace_back();
    use.m_Type = kSerializedPassUse;
    // Splits at the last slash into shader "Test/Base" and pass "SHADOWCASTER".
    use.m_UseName = "Test/Base/SHADOWCASTER";
    SerializedPass& grab = subShader.m_Passes.emplace_back();
    grab.m_Type = kSerializedPassGrab;
    grab.m_Name = "GRAB";
    grab.m_TextureName = "_Grabbed";
    grab.m_Tags.tags[GetShaderTagID("LightMode")] = GetShaderTagID("Always");
    return parsed;
}

TEST(ShaderAsset, WriteReadWriteKeepsTheParsedFormAndDropsTheProgramData)
{
    SerializedShader parsed = ShaderAssetParsedForm();
    // The last argument is the baked flag. It is false here, so the flag seen after rewriting must
    // come from Shader's own write.
    const std::vector<uint8_t> stored = WriteShaderAsset("Asset", parsed, ShaderAssetTwoPlatformTable(), false);

    Shader first(kMemShader);
    ASSERT_TRUE(ReadShaderAssetBytes(stored, first));
    EXPECT_STREQ("Asset", first.GetName());
    EXPECT_FALSE(first.IsBaked());
    // No device: the null device's entry 0.
    EXPECT_EQ("entry for platform 5, entry for platform 5", ShaderAssetBlobText(first.GetProgramBlob()));

    // Writing a loaded shader stores its parsed form but no program data, and marks the result as
    // baked.
    const std::vector<uint8_t> rewritten = WriteShaderAssetBytes(first);
    Shader second(kMemShader);
    ASSERT_TRUE(ReadShaderAssetBytes(rewritten, second));
    EXPECT_TRUE(second.IsBaked());
    EXPECT_TRUE(second.GetProgramBlob().empty());
    // From the second write on the bytes no longer change, so nothing is lost or added by further
    // round trips.
    EXPECT_EQ(rewritten, WriteShaderAssetBytes(second));
    // Five empty arrays, then no dependencies and the baked byte: what an empty table writes.
    EXPECT_EQ(WriteShaderAsset("Asset", parsed, {}, true), rewritten);

    // Refers to the form held by `second`, so it may be used only until ReleaseParsedForm below.
    SerializedShader& read = *second.GetParsedForm();
    EXPECT_EQ("Test/Asset", read.m_Name);
    EXPECT_EQ("Test/Fallback", read.m_FallbackName);
    ASSERT_EQ(1u, read.m_Dependencies.size());
    EXPECT_EQ("Test/Base", read.m_Dependencies[0].to);
    ASSERT_EQ(2u, read.m_PropInfo.m_Props.size());
    EXPECT_EQ("HDR", read.m_PropInfo.m_Props[0].m_Attributes[0].text);
    EXPECT_EQ(0.5f, read.m_PropInfo.m_Props[0].m_DefValue[0]);
    EXPECT_EQ(kSerializedTexDim2D, read.m_PropInfo.m_Props[1].m_DefTexture.m_TexDim);
    ASSERT_EQ(1u, read.m_SubShaders.size());
    const SerializedSubShader& subShader = read.m_SubShaders[0];
    EXPECT_EQ(200, subShader.m_LOD);
    EXPECT_EQ(GetShaderTagID("Transparent"), subShader.m_Tags.tags.at(GetShaderTagID("Queue")));
    ASSERT_EQ(3u, subShader.m_Passes.size());
    const SerializedPass& normal = subShader.m_Passes[0];
    EXPECT_EQ("FORWARD", normal.m_State.m_Name);
    // The parameter name is found both in the pass's name table and, below, on the parameter
    // itself.
    EXPECT_EQ(1u, normal.m_Programs.m_NameIndices.count("_Color"));
    EXPECT_EQ("_Color", normal.m_Programs.m_Programs[1].m_SubPrograms[0].m_VectorParams[0].m_Name);
    const SerializedPass& grab = subShader.m_Passes[2];
    EXPECT_EQ(kSerializedPassGrab, grab.m_Type);
    EXPECT_EQ("GRAB", grab.m_Name);
    EXPECT_EQ("_Grabbed", grab.m_TextureName);
    EXPECT_EQ(GetShaderTagID("Always"), grab.m_Tags.tags.at(GetShaderTagID("LightMode")));
    // A grab pass has no programs, so its mask must come back as 0.
    EXPECT_EQ(0u, grab.m_Programs.m_ProgramMask);

    // The type-tree-checked read of the same form gives the same record.
    SerializedShader throughTree;
    ASSERT_TRUE(ReadShaderRecordThroughTypeTree(parsed, throughTree));
    // Comparing the written bytes covers every stored field at once, without an equality operator
    // for the nested types.
    EXPECT_EQ(WriteShaderRecord(parsed), WriteShaderRecord(throughTree));

    second.ReleaseParsedForm();
    EXPECT_EQ(nullptr, second.GetParsedForm());
}

TEST(ShaderAsset, ReadingAgainKeepsNothingOfTheEarlierShader)
{
    SerializedShader parsed = ShaderAssetParsedForm();
    SerializedShader bare;
    // One object serves both reads, since the test is about what the second read does with the
    // contents left by the first.
    Shader shader(kMemShader);
    ASSERT_TRUE(ReadShaderAssetBytes(WriteShaderAsset("A", parsed, ShaderAssetTwoPlatformTable(), false), shader));
    ASSERT_FALSE(shader.GetProgramBlob().empty());
    // The second asset has an empty table and an empty form, so whatever is found afterwards would
    // be left over from "A".
    ASSERT_TRUE(ReadShaderAssetBytes(WriteShaderAsset("B", bare, {}, false), shader));
    EXPECT_TRUE(shader.GetProgramBlob().empty()) << ShaderAssetBlobText(shader.GetProgramBlob());
    EXPECT_TRUE(shader.GetParsedForm()->m_SubShaders.empty());
    EXPECT_EQ("", shader.GetParsedForm()->m_FallbackName);
}

TEST(ShaderAsset, UsePassNamesSplitAtTheirLastSlash)
{
    struct Case
    {
        const char* useName;
        bool splits;
        const char* shader;
        const char* pass;
    };
    // The first name is cut at its second slash, so slashes inside a shader name are kept. A slash
    // at position 0 would leave no shader name and counts as no split, whereas an empty pass name
    // behind the last slash is accepted. Without a split both outputs stay empty.
    const Case cases[] = {
        {"Legacy Shaders/Diffuse/FORWARD", true, "Legacy Shaders/Diffuse", "FORWARD"},
        {"NoSlash", false, "", ""},
        {"/FORWARD", false, "", ""},
        {"Shader/", true, "Shader", ""},
    };
    for (const Case& c : cases)
    {
        SerializedPass pass;
        pass.m_UseName = c.useName;
        EngineString shader;
        EngineString passName;
        EXPECT_EQ(c.splits, pass.SplitUseName(shader, passName)) << c.useName;
        EXPECT_EQ(c.shader, shader) << c.useName;
        EXPECT_EQ(c.pass, passName) << c.useName;
    }
}

// A tag record as stored: pairs of texts in the given order.
struct ShaderAssetStoredTags
{
    // A vector and not a map, so that repeated names and their order reach the stream unchanged.
    std::vector<std::pair<std::string, std::string>> pairs;
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        std::vector<SerializedTagPair> stored;
        for (const auto& [name, value] : pairs)
            stored.push_back(SerializedTagPair{{name.c_str()}, {value.c_str()}});
        // Wraps the pairs so that they are stored in the form of a map, the one SerializedTagMap
        // reads.
        StoredMap<decltype(stored)> map{stored};
        transfer.Transfer(map, "tags");
    }
};

TEST(ShaderAsset, DuplicateTagNamesKeepOneEntryWhateverTheirCase)
{
    struct Case
    {
        std::vector<std::pair<std::string, std::string>> pairs;
        const char* expected;
    };
    // Two rules meet here. For identical texts the first pair wins, so "Geometry" stays. Texts
    // that differ only in case are separate until they become IDs, and then the last one in byte
    // order wins: 'U' sorts before 'u', so "Queue" overwrites "QUEUE" whichever was stored first,
    // and the last two cases agree.
    const Case cases[] = {
        {{{"Queue", "Geometry"}, {"Queue", "Transparent"}}, "Geometry"},
        // "QUEUE" < "Queue" byte-wise: the later name in that order sets the entry last.
        {{{"QUEUE", "Geometry"}, {"Queue", "Transparent"}}, "Transparent"},
        {{{"Queue", "Transparent"}, {"QUEUE", "Geometry"}}, "Transparent"},
    };
    for (const Case& c : cases)
    {
        ShaderAssetStoredTags stored{c.pairs};
        const std::vector<uint8_t> bytes = WriteShaderRecord(stored);
        SerializedTagMap tags;
        ASSERT_TRUE(ReadShaderRecord<StreamReader>(bytes, tags));
        ASSERT_EQ(1u, tags.tags.size()) << c.expected;
        // Looks the tag up by a third spelling, which works because the ID ignores case.
        EXPECT_EQ(GetShaderTagID(c.expected), tags.tags.at(GetShaderTagID("queue"))) << c.expected;
    }
}

// The parsed form in an older layout: without m_DisableNoSubshadersMessage and a property without
// m_DefTexture.
struct ShaderAssetOldProperty
{
    EngineString m_Name = "_Old";
    // Reports the real type's name, as do the two structs below, so the record looks like an older
    // layout of the same types.
    static const char* GetTypeString() { return "SerializedProperty"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        TransferAlignedShaderString(transfer, m_Name, "m_Name");
    }
};
struct ShaderAssetOldProperties
{
    // Holds one element, because the missing field can be checked only on a property that is
    // actually read.
    std::vector<ShaderAssetOldProperty> m_Props{ShaderAssetOldProperty()};
    static const char* GetTypeString() { return "SerializedProperties"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.TransferSTLStyleArray(m_Props, "m_Props");
    }
};
struct ShaderAssetOldParsedForm
{
    ShaderAssetOldProperties m_PropInfo;
    EngineString m_Name = "Old/Shader";
    static const char* GetTypeString() { return "SerializedShader"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        // Keeps these two fields in their relative order and leaves out the rest of the form.
        transfer.Transfer(m_PropInfo, "m_PropInfo");
        TransferAlignedShaderString(transfer, m_Name, "m_Name");
    }
};

TEST(ShaderAsset, AnOlderLayoutKeepsTheDefaultsOfWhatItLacks)
{
    ShaderAssetOldParsedForm old;
    SerializedShader read;
    ASSERT_TRUE(ReadShaderRecordThroughTypeTree(old, read));
    EXPECT_EQ("Old/Shader", read.m_Name);
    EXPECT_FALSE(read.m_DisableNoSubshadersMessage);
    ASSERT_EQ(1u, read.m_PropInfo.m_Props.size());
    EXPECT_EQ("_Old", read.m_PropInfo.m_Props[0].m_Name);
    // The record says nothing about the texture, so the new property keeps its initial dimension.
    // A change to that initial value would change how such older records load.
    EXPECT_EQ(kSerializedTexDimAny, read.m_PropInfo.m_Props[0].m_DefTexture.m_TexDim);
}
} // namespace
