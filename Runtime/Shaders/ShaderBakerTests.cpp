/*
 * Bakes small JSON shader descriptions and GLSL texts and checks either the stored result or the
 * exact refusal message. A successful bake is followed through the player's own path: the baked
 * record is read into a Shader, its parsed form gives passes, states and variants, and each
 * variant's blob index leads to its text in the program blob. BakeShaderParsedForm skips the
 * record and hands back a parsed form and one blob directly, which is how the ES 3 platform's
 * texts are reached. Keywords go through the process-wide keyword map, so indices are looked up by
 * name. The last test loads the authored shaders on a real GLES device.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/Serialize/StreamReader.h"
#include "Runtime/Shaders/ProgramBlob.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPass.h"
#include "Runtime/Shaders/TestData/ShaderRecordStreams.h"
#include "Runtime/Shaders/TestData/ShaderSketch.h"
#include "Testing/GLES/GLESTestDevice.h"
#include "Testing/LogCapture.h"
#include "Tools/ShaderBaker/AuthoredShaders.h"
#include "Tools/ShaderBaker/ShaderBaker.h"

namespace ShaderLab
{
namespace
{
// The baker needs the `#version` line: defines are inserted directly after it. Only the vertex
// stage has a body here, which is enough for tests that compare texts and never compile them.
const char* const kBakerTestText = "#version 100\n#ifdef VERTEX\nvoid main() {}\n#endif\n";

// State values come in two forms. A number such as "zTest": 8 is stored as it is, while a name
// such as "_ZWrite" binds the state to that property, so the property has to be declared in the
// same description. The second pass has no content of its own and refers to another shader's pass
// by name.
const char* const kBakerTestDescription = R"({
  "name": "Test/Baked",
  "fallback": "Unlit",
  "properties": [
    { "name": "_Color", "type": "color", "default": [ 0.5, 0.25, 1, 1 ] },
    { "name": "_ZWrite", "type": "float", "default": 1 },
    { "name": "_MainTex", "type": "texture", "default": "black", "dimension": 2 }
  ],
  "subShaders": [
    { "tags": { "Queue": "Transparent+1" }, "lod": 150,
      "passes": [ { "name": "MAIN", "tags": { "LightMode": "ForwardBase" }, "defines": [ "PASS_MAIN" ],
                    "variants": [ [], [ "BAKER_KEYWORD" ] ],
                    "state": { "zWrite": "_ZWrite", "zTest": 8, "blend": [ 5, 10 ],
                               "stencil": { "ref": 3, "comp": 8, "pass": 2 } } },
                  { "use": "Unlit/UNLIT" } ] }
  ]
})";

// The Shader object of a baked asset, read as the player reads it.
std::unique_ptr<Shader> ReadBaked(const BakedShader& baked)
{
    auto shader = std::make_unique<Shader>(kMemShader);
    // The record reader calls Transfer on the object it is given. This adapter forwards the call
    // to TransferRead and holds the shader by reference, so the record is read straight into the
    // shader that is returned.
    struct Reading
    {
        Shader& target;
        void Transfer(StreamReader& transfer) { target.TransferRead(transfer); }
    } reading{*shader};
    // EXPECT and not ASSERT, because a fatal gtest assertion returns without a value and cannot be
    // used in a function that returns one. After a failed read the caller still gets a shader,
    // holding whatever was read.
    EXPECT_TRUE(ReadShaderRecord<StreamReader>(baked.object, reading));
    return shader;
}

// Follows one description through the record and back, field by field: names and properties first,
// then the sub-shader and its pass states, and finally the variants and the texts they point to in
// the blob.
TEST(ShaderBaker, ABakedShaderReadsBackAsItsDescription)
{
    BakedShader baked;
    std::string error;
    ASSERT_TRUE(BakeShader(kBakerTestDescription, kBakerTestText, baked, error)) << error;
    EXPECT_EQ("Test/Baked", baked.name);
    const std::unique_ptr<Shader> shader = ReadBaked(baked);
    EXPECT_STREQ("Test/Baked", shader->GetName());
    EXPECT_TRUE(shader->IsBaked());
    const SerializedShader& parsed = *shader->GetParsedForm();
    EXPECT_EQ("Unlit", parsed.m_FallbackName);
    ASSERT_EQ(3u, parsed.m_PropInfo.m_Props.size());
    EXPECT_EQ(kSerializedPropertyColor, parsed.m_PropInfo.m_Props[0].m_Type);
    // The second component of [0.5, 0.25, 1, 1]. The value has an exact binary form, so comparing
    // floats for equality is sound here.
    EXPECT_EQ(0.25f, parsed.m_PropInfo.m_Props[0].m_DefValue[1]);
    EXPECT_EQ(kSerializedPropertyFloat, parsed.m_PropInfo.m_Props[1].m_Type);
    EXPECT_EQ("black", parsed.m_PropInfo.m_Props[2].m_DefTexture.m_DefaultName);
    EXPECT_EQ(kSerializedTexDim2D, parsed.m_PropInfo.m_Props[2].m_DefTexture.m_TexDim);

    ASSERT_EQ(1u, parsed.m_SubShaders.size());
    const SerializedSubShader& subShader = parsed.m_SubShaders[0];
    EXPECT_EQ(150, subShader.m_LOD);
    // The tag value is kept as the ID of the whole text, "+1" included; the queue offset is not
    // split off at this stage.
    EXPECT_EQ(GetShaderTagID("Transparent+1"), subShader.m_Tags.tags.at(kShaderTagQueue));
    ASSERT_EQ(2u, subShader.m_Passes.size());
    const SerializedPass& pass = subShader.m_Passes[0];
    EXPECT_EQ("MAIN", pass.m_State.m_Name);
    EXPECT_EQ(GetShaderTagID("ForwardBase"), pass.m_State.m_Tags.tags.at(kShaderTagLightMode));
    EXPECT_TRUE(pass.m_State.zWrite.IsBound());
    // A bound state is identified by the index of the property name, so both sides have to come
    // from the same name table.
    EXPECT_EQ(FastPropertyName("_ZWrite").index, pass.m_State.zWrite.name.index);
    EXPECT_FALSE(pass.m_State.zTest.IsBound());
    EXPECT_EQ(8.0f, pass.m_State.zTest.val);
    EXPECT_EQ(5.0f, pass.m_State.rtBlend[0].srcBlend.val);
    EXPECT_EQ(10.0f, pass.m_State.rtBlend[0].destBlendAlpha.val) << "one blend pair serves colour and alpha";
    EXPECT_EQ(3.0f, pass.m_State.stencilRef.val);
    EXPECT_EQ(2.0f, pass.m_State.stencilOp.pass.val);
    // The description gives "comp" and "pass" once, without naming a face, and they land in the
    // general stencil operation. The separate back-face operation checked further down keeps its
    // default.
    EXPECT_EQ(8.0f, pass.m_State.stencilOp.comp.val);
    // What the description leaves out keeps the stencil defaults.
    EXPECT_EQ(255.0f, pass.m_State.stencilReadMask.val);
    EXPECT_EQ(255.0f, pass.m_State.stencilWriteMask.val);
    EXPECT_EQ(8.0f, pass.m_State.stencilOpBack.comp.val);
    // A "use" entry is stored as a reference to be resolved by name. The other shader need not
    // exist while this one is baked, and none of its programs are copied.
    EXPECT_EQ(kSerializedPassUse, subShader.m_Passes[1].m_Type);
    EXPECT_EQ("Unlit/UNLIT", subShader.m_Passes[1].m_UseName);

    // Two variants: the text in the vertex sub-program, an empty text in the fragment one.
    const SerializedProgram& vertex = pass.m_Programs.m_Programs[kProgramKindVertex];
    const SerializedProgram& fragment = pass.m_Programs.m_Programs[kProgramKindFragment];
    ASSERT_EQ(2u, vertex.m_SubPrograms.size());
    ASSERT_EQ(2u, fragment.m_SubPrograms.size());
    // Create answers the existing index if reading the shader has already registered the name and
    // registers it otherwise, so the lookup works in either case. The number itself depends on
    // what was registered before and must not be written into the test.
    const int keyword = GetShaderKeywordMap().Create("BAKER_KEYWORD");
    EXPECT_FALSE(vertex.m_SubPrograms[0].m_KeywordSet.IsEnabled(keyword));
    EXPECT_TRUE(vertex.m_SubPrograms[1].m_KeywordSet.IsEnabled(keyword));
    EXPECT_TRUE(fragment.m_SubPrograms[1].m_KeywordSet.IsEnabled(keyword));
    EXPECT_EQ(kShaderHardwareTierAny, vertex.m_SubPrograms[0].m_ShaderHardwareTier);

    // Without a device the first platform's entries are read: four, the second variant's text with its defines.
    const dynamic_array<uint8_t>& blob = shader->GetProgramBlob();
    const ProgramBlob table(blob.data(), blob.size());
    // Two variants times two stages, vertex and fragment, make the four entries. The fragment
    // entries count although their text is empty.
    ASSERT_EQ(4u, table.GetEntryCount());
    const std::unique_ptr<SerializedSubProgram> text =
        LoadBlobSubProgram(table, vertex.m_SubPrograms[1].m_BlobIndex, "Test/Baked");
    ASSERT_NE(nullptr, text);
    // Shows the order of the inserted lines: `#version` stays first, as GLSL demands, then come
    // the pass's own defines, then the variant's keywords, each defined as 1. The rest of the text
    // follows unchanged.
    EXPECT_EQ("#version 100\n#define PASS_MAIN 1\n#define BAKER_KEYWORD 1\n#ifdef VERTEX\nvoid main() {}\n#endif\n",
              std::string(text->m_Code.begin(), text->m_Code.end()));
    const std::unique_ptr<SerializedSubProgram> empty =
        LoadBlobSubProgram(table, fragment.m_SubPrograms[1].m_BlobIndex, "Test/Baked");
    ASSERT_NE(nullptr, empty);
    EXPECT_TRUE(empty->m_Code.empty());
    // An empty fragment entry still carries the same program type as the vertex entry that holds
    // the text.
    EXPECT_EQ(text->m_GpuProgramType, empty->m_GpuProgramType);
}

// A pass that asks for instancing gets an instanced twin of each variant, under its keywords plus the instancing
// keyword, made from the text's second `#version` section; the first section alone serves the plain variants. A
// keyworded material asking for instancing is served the twin with its own keywords.
TEST(ShaderBaker, AnInstancingPassBakesTheSecondSectionAsItsInstancedVariant)
{
    const char* const description =
        R"({"name": "T", "subShaders": [{"passes": [{"instancing": true, "variants": [[], ["BAKER_KEYWORD"]]}]}]})";
    const std::string plain = "#version 100\n#ifdef VERTEX\nvoid main() {}\n#endif\n";
    const std::string instanced = "#version 300 es\n#ifdef VERTEX\nvoid main() { gl_Position = vec4(0.0); }\n#endif\n";
    BakedShader baked;
    std::string error;
    ASSERT_TRUE(BakeShader(description, plain + instanced, baked, error)) << error;
    const std::unique_ptr<Shader> shader = ReadBaked(baked);
    const SerializedPass& pass = shader->GetParsedForm()->m_SubShaders[0].m_Passes[0];
    EXPECT_TRUE(pass.m_HasInstancingVariant);
    const SerializedProgram& vertex = pass.m_Programs.m_Programs[kProgramKindVertex];
    // The two variants double to four: 0 is plain, 1 has BAKER_KEYWORD, 2 has INSTANCING_ON and 3
    // has both. The twins follow all plain variants and keep their order, so the twin of variant v
    // is v + 2; the loops below rely on this.
    ASSERT_EQ(4u, vertex.m_SubPrograms.size());
    const int keyword = GetShaderKeywordMap().Create("INSTANCING_ON");
    const int bakerKeyword = GetShaderKeywordMap().Create("BAKER_KEYWORD");
    const dynamic_array<uint8_t>& blob = shader->GetProgramBlob();
    const ProgramBlob table(blob.data(), blob.size());
    const auto code = [&](size_t variant)
    {
        const std::unique_ptr<SerializedSubProgram> text =
            LoadBlobSubProgram(table, vertex.m_SubPrograms[variant].m_BlobIndex, "T");
        return text != nullptr ? std::string(text->m_Code.begin(), text->m_Code.end()) : std::string();
    };
    for (size_t v = 0; v < 2; ++v)
    {
        EXPECT_FALSE(vertex.m_SubPrograms[v].m_KeywordSet.IsEnabled(keyword));
        EXPECT_EQ(std::string::npos, code(v).find("300 es")) << v;
    }
    for (size_t v = 2; v < 4; ++v)
    {
        EXPECT_TRUE(vertex.m_SubPrograms[v].m_KeywordSet.IsEnabled(keyword)) << v;
        // Only the last twin carries the material's keyword: for v = 2 the expected value is
        // false, for v = 3 it is true.
        EXPECT_EQ(v == 3, vertex.m_SubPrograms[v].m_KeywordSet.IsEnabled(bakerKeyword)) << v;
    }
    EXPECT_EQ(
        "#version 300 es\n#define INSTANCING_ON 1\n#ifdef VERTEX\nvoid main() { gl_Position = vec4(0.0); }\n#endif\n",
        code(2));
    // The variant's own keywords are defined before the instancing keyword, so the expected text
    // fixes that order as well as the set of defines.
    EXPECT_EQ("#version 300 es\n#define BAKER_KEYWORD 1\n#define INSTANCING_ON 1\n#ifdef VERTEX\nvoid main() { "
              "gl_Position = vec4(0.0); }\n#endif\n",
              code(3));

    // Without the section the pass cannot be baked.
    EXPECT_FALSE(BakeShader(description, plain, baked, error));
    // The bake reuses the error string of the successful one above, so the comparison also shows
    // that a refusal writes its reason into it.
    EXPECT_EQ("shader 'T': an instancing pass needs the text's instanced section", error);
}

// With "es3Text" the second section is the ES 3 platform's text of every variant and the first serves ES 2 alone, so
// a shader can sample with what each language level offers.
TEST(ShaderBaker, AnES3TextGoesToPlatform9AndTheFirstSectionToPlatform5)
{
    const char* const description =
        R"({"name": "T", "es3Text": true, "subShaders": [{"passes": [{"variants": [[], ["BAKER_KEYWORD"]]}]}]})";
    const std::string es2 = "#version 100\n#ifdef VERTEX\nvoid main() {}\n#endif\n";
    const std::string es3 = "#version 300 es\n#ifdef VERTEX\nvoid main() { gl_Position = vec4(0.0); }\n#endif\n";
    // Takes a std::vector so that one helper can read both platforms' blobs: BakeShaderParsedForm
    // fills such a vector, while the shader's dynamic_array is copied into one first.
    const auto code = [](const std::vector<uint8_t>& blob, uint32_t index)
    {
        const ProgramBlob table(blob.data(), blob.size());
        const std::unique_ptr<SerializedSubProgram> text = LoadBlobSubProgram(table, index, "T");
        return text != nullptr ? std::string(text->m_Code.begin(), text->m_Code.end()) : std::string();
    };
    BakedShader baked;
    std::string error;
    ASSERT_TRUE(BakeShader(description, es2 + es3, baked, error)) << error;
    // Without a device the player reads platform 5's entries.
    const std::unique_ptr<Shader> shader = ReadBaked(baked);
    const SerializedPass& pass = shader->GetParsedForm()->m_SubShaders[0].m_Passes[0];
    // The same two-section text serves as plain and instanced in an instancing pass. With
    // "es3Text" the second section must not be mistaken for an instanced form, so the pass reports
    // no such variant and the count stays at two.
    EXPECT_FALSE(pass.m_HasInstancingVariant);
    const SerializedProgram& vertex = pass.m_Programs.m_Programs[kProgramKindVertex];
    ASSERT_EQ(2u, vertex.m_SubPrograms.size());
    const dynamic_array<uint8_t>& blob5 = shader->GetProgramBlob();
    const std::vector<uint8_t> platform5(blob5.begin(), blob5.end());
    // The first variant has no keywords and the pass no defines, so nothing is inserted and the
    // stored text equals the first section to the letter. This also shows that the split leaves
    // none of the second section behind.
    EXPECT_EQ(es2, code(platform5, vertex.m_SubPrograms[0].m_BlobIndex));
    EXPECT_EQ("#version 100\n#define BAKER_KEYWORD 1\n#ifdef VERTEX\nvoid main() {}\n#endif\n",
              code(platform5, vertex.m_SubPrograms[1].m_BlobIndex));

    SerializedShader parsed;
    std::vector<uint8_t> platform9;
    ASSERT_TRUE(BakeShaderParsedForm(description, es2 + es3, parsed, platform9, error)) << error;
    // The index comes from the shader read for platform 5 but is used on platform 9's blob. That
    // works because a variant has the same blob index on both platforms and only the text behind
    // the index differs.
    EXPECT_EQ(es3, code(platform9, vertex.m_SubPrograms[0].m_BlobIndex));
    EXPECT_EQ("#version 300 es\n#define BAKER_KEYWORD 1\n#ifdef VERTEX\nvoid main() { gl_Position = vec4(0.0); }\n"
              "#endif\n",
              code(platform9, vertex.m_SubPrograms[1].m_BlobIndex));

    // The second section cannot be both forms, and the flag needs it.
    EXPECT_FALSE(BakeShader(R"({"name": "T", "es3Text": true, "subShaders": [{"passes": [{"instancing": true}]}]})",
                            es2 + es3, baked, error));
    EXPECT_EQ("shader 'T': an instancing pass needs the text's instanced section", error);
    // Here the description is valid and the text is what falls short: it has a single section, so
    // there is nothing to give the ES 3 platform.
    EXPECT_FALSE(BakeShader(description, es2, baked, error));
    EXPECT_EQ("shader 'T': \"es3Text\" needs the text's second section", error);
}

// A pass marked "es3" takes the second section on the ES 3 platform while the shader's other passes keep the first
// there; it cannot be instanced, and it needs the second section.
TEST(ShaderBaker, AnES3PassAloneTakesTheSecondSectionOnPlatform9)
{
    const char* const description =
        R"({"name": "T", "subShaders": [{"passes": [{"name": "PLAIN"}, {"name": "MRT", "es3": true}]}]})";
    const std::string es2 = "#version 100\n#ifdef VERTEX\nvoid main() {}\n#endif\n";
    const std::string es3 = "#version 300 es\n#ifdef VERTEX\nvoid main() { gl_Position = vec4(0.0); }\n#endif\n";
    const auto code = [](const std::vector<uint8_t>& blob, uint32_t index)
    {
        const ProgramBlob table(blob.data(), blob.size());
        const std::unique_ptr<SerializedSubProgram> text = LoadBlobSubProgram(table, index, "T");
        return text != nullptr ? std::string(text->m_Code.begin(), text->m_Code.end()) : std::string();
    };
    SerializedShader parsed;
    std::vector<uint8_t> platform9;
    std::string error;
    ASSERT_TRUE(BakeShaderParsedForm(description, es2 + es3, parsed, platform9, error)) << error;
    // Answers the blob index of a pass's first vertex variant: pass 0 is PLAIN, pass 1 is MRT.
    // Neither pass lists "variants", and each still has one variant, without keywords.
    const auto vertexIndex = [&](int pass)
    {
        return parsed.m_SubShaders[0]
            .m_Passes[pass]
            .m_Programs.m_Programs[kProgramKindVertex]
            .m_SubPrograms[0]
            .m_BlobIndex;
    };
    // Both passes sit in the same platform 9 blob. PLAIN keeps the first section there although
    // the text offers a second, which is what sets a marked pass apart from the shader-wide
    // "es3Text".
    EXPECT_EQ(es2, code(platform9, vertexIndex(0)));
    EXPECT_EQ(es3, code(platform9, vertexIndex(1)));
    BakedShader baked;
    ASSERT_TRUE(BakeShader(description, es2 + es3, baked, error)) << error;
    const std::unique_ptr<Shader> shader = ReadBaked(baked);
    const dynamic_array<uint8_t>& blob5 = shader->GetProgramBlob();
    const std::vector<uint8_t> platform5(blob5.begin(), blob5.end());
    const SerializedPass& mrt = shader->GetParsedForm()->m_SubShaders[0].m_Passes[1];
    // On platform 5 even the marked pass gets the first section, so the mark changes nothing for
    // ES 2.
    EXPECT_EQ(es2, code(platform5, mrt.m_Programs.m_Programs[kProgramKindVertex].m_SubPrograms[0].m_BlobIndex));

    for (const char* refused : {R"({"name": "T", "subShaders": [{"passes": [{"es3": true, "instancing": true}]}]})",
                                R"({"name": "T", "subShaders": [{"passes": [{"es3": true}]}]})"})
    {
        // The text is chosen so that each description fails for one reason. The instancing pass
        // gets both sections, leaving the combination as the only obstacle; the other gets one
        // section, leaving the missing second one. Both cases share a single message.
        EXPECT_FALSE(BakeShader(refused, std::string(refused).find("instancing") != std::string::npos ? es2 + es3 : es2,
                                baked, error));
        EXPECT_EQ("shader 'T': an ES 3 pass needs the text's second section and no instancing", error) << refused;
    }
}

// A pass without a stencil of its own stores the stencil that switches nothing on: compare always for both faces
// and each face alone, operations "keep", masks 255. The stored record's zeros (compare never) would make every
// pass enable the stencil test.
TEST(ShaderBaker, APassWithoutAStencilStoresTheStencilDefaults)
{
    // Covers both ways of having no stencil: a pass without any "state", and a pass whose "state"
    // sets something else. The second text begins with a comma because it is appended after the
    // pass's "name" member.
    for (const char* state : {"", R"(, "state": { "zTest": 4 })"})
    {
        SCOPED_TRACE(state);
        const std::string description = std::string(R"({ "name": "Test/NoStencil", "subShaders": [ { "passes": [ {)") +
                                        R"( "name": "P")" + state + " } ] } ] }";
        SerializedShader parsed;
        std::vector<uint8_t> blob;
        std::string error;
        ASSERT_TRUE(BakeShaderParsedForm(description, kBakerTestText, parsed, blob, error)) << error;
        const SerializedShaderState& stored = parsed.m_SubShaders[0].m_Passes[0].m_State;
        // All three operations have to hold the defaults. If one face alone kept zeros, its
        // comparison would be "never" and the pass would no longer count as having the stencil
        // switched off.
        for (const SerializedStencilOp* op : {&stored.stencilOp, &stored.stencilOpFront, &stored.stencilOpBack})
        {
            EXPECT_EQ(8.0f, op->comp.val);
            EXPECT_EQ(0.0f, op->pass.val);
            EXPECT_EQ(0.0f, op->fail.val);
            EXPECT_EQ(0.0f, op->zFail.val);
            // The default is a plain value, not a binding to a property, so no material can change
            // it.
            EXPECT_FALSE(op->comp.IsBound());
        }
        EXPECT_EQ(255.0f, stored.stencilReadMask.val);
        EXPECT_EQ(255.0f, stored.stencilWriteMask.val);
        EXPECT_EQ(0.0f, stored.stencilRef.val);
    }
}

// Each row pairs a description and a text with the complete message expected for it, so a change
// in wording shows up here. The messages quote the shader's name; when the name is missing or the
// JSON cannot be parsed, the quotes stay empty.
TEST(ShaderBaker, DescriptionsItCannotBakeAreRefusedWithTheReason)
{
    // Values are not converted between JSON types: "lod": "200" is refused as a text and "tier":
    // 1.5 as a fraction. The "blend" row declares _C, but as a colour, and is still refused, since
    // a colour cannot drive a state.
    const struct
    {
        const char* description;
        const char* text;
        const char* error;
    } cases[] = {
        {R"({"name": "T", "subShaders": [{"passes": [{"state": {"zWrite": "_Nowhere"}}]}]})", kBakerTestText,
         "shader 'T': state \"zWrite\" is bound to the undeclared property '_Nowhere'"},
        {R"({"name": "T", "properties": [{"name": "_C", "type": "color"}],
             "subShaders": [{"passes": [{"state": {"blend": ["_C", 0]}}]}]})",
         kBakerTestText, "shader 'T': state \"blend\" is bound to the undeclared property '_C'"},
        {R"({"name": "T", "subShaders": []})", "void main() {}", "shader 'T': the text has no #version line"},
        {R"({"subShaders": []})", kBakerTestText, "shader '': the description needs a \"name\""},
        {R"({"name": "T", "properties": [{"name": "_X", "type": "matrix"}], "subShaders": []})", kBakerTestText,
         "shader 'T': property '_X' has the unknown type 'matrix'"},
        {"{", kBakerTestText, "shader '': invalid description: Missing a name for object member."},
        {R"({"name": "T", "subShaders": [{"lod": "200", "passes": []}]})", kBakerTestText,
         "shader 'T': \"lod\" is not a whole number"},
        {R"({"name": "T", "subShaders": [{"passes": [{"tier": 1.5}]}]})", kBakerTestText,
         "shader 'T': \"tier\" is not a whole number"},
        {R"({"name": "T", "fallback": 7, "subShaders": []})", kBakerTestText, "shader 'T': \"fallback\" is not a text"},
        {R"({"name": "T", "dependencies": {"Add": 1}, "subShaders": []})", kBakerTestText,
         "shader 'T': dependency 'Add' names no shader"},
        {R"({"name": "T", "subShaders": [{"passes": [{"lighting": "on"}]}]})", kBakerTestText,
         "shader 'T': \"lighting\" is neither true nor false"},
        {R"({"name": "T", "properties": [{"name": "_C", "type": "color", "default": [1, 1, "1", 1]}],
             "subShaders": []})",
         kBakerTestText, "shader 'T': property '_C' needs four default values"},
        {R"({"name": "T", "properties": [{"name": "_F", "type": "float", "default": "0.5"}], "subShaders": []})",
         kBakerTestText, "shader 'T': property '_F' has a default that is not a number"},
        {R"({"name": "T", "properties": [{"name": "_T", "type": "texture", "dimension": "cube"}],
             "subShaders": []})",
         kBakerTestText, "shader 'T': \"dimension\" is not a whole number"},
        {R"({"name": "T", "globals": "vanto_Mode", "subShaders": []})", kBakerTestText,
         "shader 'T': \"globals\" is not a list of texts"},
    };
    for (const auto& c : cases)
    {
        // Fresh objects for each row, so a message left by an earlier row cannot satisfy the
        // comparison.
        BakedShader baked;
        std::string error;
        EXPECT_FALSE(BakeShader(c.description, c.text, baked, error)) << c.description;
        EXPECT_EQ(c.error, error) << c.description;
    }
}

// A listed global binds a state without becoming a property, so no material's value hides the global one.
// The phone GPU entries take their parameter tables from the GLSL ES text: a text whose uniforms they cannot
// follow is refused, naming what stopped them, instead of baking programs with missing parameters.
TEST(ShaderBaker, MetalEntriesRefuseUniformsTheirTablesCannotHold)
{
    const char* const description = R"({"name": "T", "subShaders": [{"passes": [{}]}]})";
    // The first three rows have a uniform the tables cannot hold: a float array, an array whose
    // size is not a literal number, and an integer vector. The others have a structure that cannot
    // be followed: an `#if` expression, an #ifdef that is never closed, and a uniform without a
    // name.
    const struct
    {
        const char* text;
        const char* error;
    } cases[] = {
        {"#version 100\n#ifdef VERTEX\nuniform highp float _A[2];\n#endif\n",
         "shader 'T': the uniform '_A[2]' has a type the parameter tables do not hold"},
        {"#version 100\n#ifdef VERTEX\nuniform highp vec4 _A[n];\n#endif\n",
         "shader 'T': the uniform '_A[n]' has a type the parameter tables do not hold"},
        {"#version 100\n#ifdef FRAGMENT\nuniform ivec4 _I;\n#endif\n",
         "shader 'T': the uniform '_I' has a type the parameter tables do not hold"},
        {"#version 100\n#if defined(VERTEX)\nuniform vec4 _A;\n#endif\n",
         "shader 'T': the text's '#if' cannot be followed for the parameter tables"},
        {"#version 100\n#ifdef VERTEX\nuniform highp vec4 _A;\n",
         "shader 'T': the text has an #ifdef without its #endif"},
        {"#version 100\n#ifdef VERTEX\nuniform highp;\n#endif\n",
         "shader 'T': the uniform line 'uniform highp;' has no type and name"},
    };
    for (const auto& c : cases)
    {
        BakedShader baked;
        std::string error;
        // Handing over a phone GPU text as the last argument is what makes the baker read the
        // uniform lines of the GLSL ES text. The refusal comes from those lines and not from the
        // phone GPU text, which is a minimal function.
        EXPECT_FALSE(BakeShader(description, c.text, baked, error, {}, "vertex float4 vprog() { return 0; }"))
            << c.text;
        EXPECT_EQ(c.error, error);
        // Without a phone GPU text the same GLSL ES text bakes: its device reflects the uniforms itself.
        EXPECT_TRUE(BakeShader(description, c.text, baked, error)) << c.text;
    }
}

// Arrays of vec4 (per-view rectangles, say) have a fixed 16-byte element stride in both languages.
TEST(ShaderBaker, MetalEntriesHoldVectorArrays)
{
    const char* const description = R"({"name": "T", "subShaders": [{"passes": [{}]}]})";
    BakedShader baked;
    std::string error;
    // The counterpart of the refused rows above: a vec4 array with a literal size is accepted,
    // also with another uniform behind it. At 16 bytes an element, _A[3] takes 48 bytes.
    EXPECT_TRUE(BakeShader(description,
                           "#version 100\n#ifdef VERTEX\nuniform highp vec4 _A[3];\nuniform vec4 _B;\n#endif\n", baked,
                           error, {}, "vertex float4 vprog() { return 0; }"))
        << error;
}

// The name listed under "globals" is what allows the binding. The description declares no
// property, and an unlisted name would be refused as undeclared.
TEST(ShaderBaker, AStateBoundToAListedGlobalLeavesThePropertiesAlone)
{
    const char* const description = R"({"name": "T", "globals": ["vanto_BakerMode"],
        "subShaders": [{"passes": [{"state": {"zTest": "vanto_BakerMode", "colorMask": 7}}]}]})";
    SerializedShader parsed;
    std::vector<uint8_t> blob;
    std::string error;
    ASSERT_TRUE(BakeShaderParsedForm(description, kBakerTestText, parsed, blob, error)) << error;
    // Listing the global must not add it to the properties, as a property's default would then
    // stand in for the global value.
    EXPECT_TRUE(parsed.m_PropInfo.m_Props.empty());
    const SerializedShaderState& state = parsed.m_SubShaders[0].m_Passes[0].m_State;
    EXPECT_TRUE(state.zTest.IsBound());
    EXPECT_EQ(FastPropertyName("vanto_BakerMode").index, state.zTest.name.index);
    // The plain number 7 beside the bound "zTest" stays a value, so binding one state does not
    // affect its neighbours.
    EXPECT_FALSE(state.rtBlend[0].colMask.IsBound());
}

// The parameter is the GLES level the test device is created with. The fixture needs no state of
// its own.
class AuthoredShaderCompile : public testing::TestWithParam<int>
{
};

// Runs the suite for levels 2 and 3. The generator names the instances Api2 and Api3, so a failure
// shows its level instead of a parameter index.
INSTANTIATE_TEST_SUITE_P(Levels, AuthoredShaderCompile, testing::Values(2, 3),
                         [](const testing::TestParamInfo<int>& info) { return "Api" + std::to_string(info.param); });

// Every authored shader compiles and links every variant on Mesa, and keeps its own runtime form.
TEST_P(AuthoredShaderCompile, EveryAuthoredShaderCompilesAndLinks)
{
    GLESTestDevice device(GetParam());
    VANTO_REQUIRE_GLES_DEVICE(device);
    // With an empty list the loop below would pass without checking anything.
    ASSERT_FALSE(GetAuthoredShaders().empty());
    // Object::Produce below creates the shader by its type, so the types have to be set up before
    // the loop.
    EnsureAllTypesInitialized();
    for (const AuthoredShader& authored : GetAuthoredShaders())
    {
        BakedShader baked;
        std::string error;
        ASSERT_TRUE(BakeShader(authored.description, authored.glsl, baked, error)) << error;
        // Both captures start before the shader exists and last for one iteration, so they hold
        // everything said while this shader is read and woken, and nothing from the shader before
        // it.
        LogCapture log;
        ShaderSketch::ConsoleCapture console;
        Shader* shader = static_cast<Shader*>(Object::Produce(&TypeOf::Shader, 0, kMemShader, kCreateObjectDefault));
        struct Reading
        {
            Shader& target;
            void Transfer(StreamReader& transfer) { target.TransferRead(transfer); }
        } reading{*shader};
        ASSERT_TRUE(ReadShaderRecord<StreamReader>(baked.object, reading)) << baked.name;
        // The load steps run in a fixed order: the record is read first, then AfterDataRead works
        // on what was read, and AwakeFromLoad comes last. The support check below is meaningful
        // only after all three.
        shader->AfterDataRead();
        shader->AwakeFromLoad(0);
        // What the compiler and the shader code said, for the failure messages.
        const auto logs = [&]
        {
            std::string text = console.text;
            for (const LogCapture::Message& message : log.Messages())
                text += message.text + "\n";
            return text;
        };
        EXPECT_TRUE(shader->IsSupported()) << baked.name << ":\n" << logs();
        // The EXPECT above does not end the test, so an unsupported shader is reported once, its
        // passes are skipped, and the remaining shaders are still checked.
        if (shader->IsSupported())
        {
            for (const SubShader* subShader : shader->GetIntShader()->subShaders)
            {
                for (int p = 0; p < subShader->passCount; ++p)
                {
                    const PassState& state = subShader->passes[p]->GetState();
                    for (int kind : {kProgramKindVertex, kProgramKindFragment})
                    {
                        const Program* program = state.GetProgram(kind);
                        // Fatal, since the loop below goes through the program pointer.
                        ASSERT_NE(nullptr, program) << baked.name << " pass " << p << ":\n" << logs();
                        for (size_t v = 0; v < program->GetSubProgramCount(); ++v)
                        {
                            SubProgram& variant = *program->GetSubProgram(v);
                            // Checked for each variant, because a shader can count as supported
                            // while one of its keyword combinations fails to compile or link.
                            EXPECT_TRUE(variant.IsUsable()) << baked.name << " pass " << p << " variant " << v << ":\n"
                                                            << logs();
                        }
                    }
                }
            }
        }
        // Any captured message fails the test, even when all variants are usable, so authored
        // shaders have to load without a word in the log.
        EXPECT_EQ(0u, log.Count()) << baked.name << ":\n" << logs();
        // Freed inside the loop while the device, declared outside it, is still alive.
        DestroyAndFreeObject(shader);
    }
}
} // namespace
} // namespace ShaderLab
