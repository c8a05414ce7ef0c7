/*
 * Checks GLSL program creation in stages: splitting the text needs no device, while source
 * patching, attribute binding, reflection and failed builds run against a test device.
 * GlslTestProgram sends a text through the factory and keeps both results, so a test reads
 * reflected parameters from the output and GL names from the program. The device is declared
 * before the programs in a test and is therefore destroyed after them. Limits are set by writing
 * to the global graphics caps once the device exists and before the build or patch that reads
 * them.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/GLES/GlslGpuProgramGLES.h"
#include "Runtime/GfxDevice/GpuProgramCreation.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/ShaderPropertyName.h"
#include "Runtime/GfxDevice/ShaderPropertySheet.h"
#include "Testing/GLES/GLESTestDevice.h"
#include "Testing/LogCapture.h"

namespace
{
// A program built through the device's factory; the output and the program go with it.
struct GlslTestProgram
{
    // The source struct holds a pointer into the text and its length, so an empty text reaches the
    // factory as length 0 rather than as a missing source. The caller's string has to live only
    // until the constructor ends.
    explicit GlslTestProgram(const std::string& text)
    {
        const GpuProgramSource source{text.c_str(), text.size()};
        output.programName = "GlslTest";
        program = static_cast<GlslGpuProgramGLES*>(CreateGlslGpuProgramGLES(5, &source, &output));
    }
    // The program is deleted under the memory label kMemGfxDevice, and the output with its
    // parameters is released after it.
    ~GlslTestProgram()
    {
        VantoDelete(program, kMemGfxDevice);
        ReleaseCreateGpuProgramOutput(output);
    }
    GpuProgramParameters& Params() { return output.GetOrCreateParams(); }
    // Compares interned name ids, not strings, and returns null when no loose value has the name.
    // Members of uniform blocks sit in the value lists of their constant buffers and are not
    // searched.
    const ValueParameter* FindValue(const char* name)
    {
        const int32_t id = FastPropertyName(name).index;
        for (const ValueParameter& value : Params().GetValueParams())
            if (value.nameId == id)
                return &value;
        return nullptr;
    }

    CreateGpuProgramOutput output;
    GlslGpuProgramGLES* program = nullptr;
};

// The version line stands outside the blocks, so both stages receive it. The two attributes are
// what the input mask tests count on: position sets bit 0 and the texture coordinate bit 3.
const char* const kGlslFlatColorText = R"(#version 100
#ifdef VERTEX
attribute vec4 in_POSITION0;
attribute vec4 in_TEXCOORD0;
varying vec4 vUV;
void main() { gl_Position = in_POSITION0; vUV = in_TEXCOORD0; }
#endif
#ifdef FRAGMENT
varying vec4 vUV;
void main() { gl_FragColor = vUV; }
#endif
)";
} // namespace

TEST(GlslGpuProgramGLES, StageSectionsSplitAsTheirDirectivesSay)
{
    struct Case
    {
        const char* text;
        const char* vertex;
        const char* remainder;
    };
    // A stage name must match as a whole word, so VERTEXLIT stays in the remainder. The extracted
    // part begins with the newline that ended the directive line, while the remainder loses the
    // block together with the newline after its #endif. A nested #if consumes its own #endif, and
    // a block that is not closed is left in the remainder untouched.
    const Case cases[] = {
        {"common\n", "", "common\n"},
        {"a\n#ifdef VERTEXLIT\nx\n#endif\nb\n", "", "a\n#ifdef VERTEXLIT\nx\n#endif\nb\n"},
        {"a\n#ifdef VERTEX\nv\n#endif\nb\n", "\nv\n", "a\nb\n"},
        {"#ifdef VERTEX\n#if A\nx\n#endif\nv\n#endif\nc", "\n#if A\nx\n#endif\nv\n", "c"},
        {"#ifdef VERTEX\nunterminated\n", "", "#ifdef VERTEX\nunterminated\n"},
    };
    for (const Case& c : cases)
    {
        EngineString remainder;
        EXPECT_EQ(c.vertex, ExtractDefineSection("VERTEX", c.text, remainder)) << c.text;
        EXPECT_EQ(c.remainder, remainder) << c.text;
    }
}

TEST(GlslGpuProgramGLES, TheHeaderIsLeadingSpaceAndVersionOrExtensionLines)
{
    struct Case
    {
        const char* source;
        const char* header;
    };
    // Any other directive ends the header at once, so a #version after a #define is not part of
    // it. Matching goes by prefix, which is why #versionless counts, and a text that ends partway
    // through a directive belongs to the header whole.
    const Case cases[] = {
        {"", ""},
        {"  \n\t", "  \n\t"},
        {"#version 100", "#version 100"},
        {"#version 300 es\r\n#extension GL_X : enable\nvoid f();", "#version 300 es\r\n#extension GL_X : enable\n"},
        {"  #ver", "  #ver"},
        {"#define A 1\n#version 100\n", ""},
        {"\n#versionless\nx", "\n#versionless\n"},
    };
    for (const Case& c : cases)
    {
        EngineString header;
        EngineString rest;
        SplitShaderHeader(c.source, header, rest);
        EXPECT_EQ(c.header, header) << c.source;
        // Header and rest must join up to the source again, with no character lost or doubled at
        // the cut.
        EXPECT_EQ(std::string(c.source).substr(header.size()), rest.c_str()) << c.source;
    }
}

TEST(GlslGpuProgramGLES, APrecisionLineGoesAfterTheHeaderUnlessOneIsThere)
{
    GLESTestDevice device;
    VANTO_REQUIRE_GLES_DEVICE(device);
    // This is a reference to the global caps, so the assignments below affect the very next patch
    // call.
    GraphicsCaps& caps = GetGraphicsCaps();
    caps.glesHasHighpFragmentFloat = true;
    caps.glesIsAdreno = false;
    EXPECT_EQ("#version 100\n#extension GL_OES_x : enable\nprecision highp float;\nvoid main(){}",
              PatchFragmentShaderSource("#version 100\n#extension GL_OES_x : enable\nvoid main(){}"));
    EXPECT_EQ("precision highp float;\nvoid main(){}", PatchFragmentShaderSource("void main(){}"));
    // The precision statement follows a function here, which shows that it counts wherever it
    // stands and not only at the top; the source then comes back unchanged.
    const char* stated = "#version 100\nvoid f(){}\nprecision mediump float;\n";
    EXPECT_EQ(stated, PatchFragmentShaderSource(stated));
    // Both caps flip together, so the next check covers the mediump fallback and the Adreno define
    // in one result.
    caps.glesHasHighpFragmentFloat = false;
    caps.glesIsAdreno = true;
    // The define goes into the patched source, before its precision line.
    EXPECT_EQ("#version 100\n#define VANTO_ADRENO_ES3 1\nprecision mediump float;\nvoid main(){}",
              PatchFragmentShaderSource("#version 100\nvoid main(){}"));
    // Called directly, the define step adds no precision line; that belongs to the fragment patch
    // alone.
    EXPECT_EQ("#version 100\n#define VANTO_ADRENO_ES3 1\nvoid main(){}",
              AddAdrenoDefine("#version 100\nvoid main(){}"));
}

TEST(GlslGpuProgramGLES, AttributesTakeConsecutiveLocationsAndSetTheInputMask)
{
    // A version 100 text is valid on ES 3 contexts as well, so both levels must give the same
    // locations and mask.
    for (int api : {2, 3})
    {
        GLESTestDevice device(api);
        VANTO_REQUIRE_GLES_DEVICE(device);
        GlslTestProgram test(kGlslFlatColorText);
        ASSERT_TRUE(test.program->IsSupported());
        // 0x9 is bit 0 plus bit 3. The mask is numbered by channel while locations are handed out
        // without gaps, so the texture coordinate has bit 3 but location 1.
        EXPECT_EQ(0x9, *test.output.inputMask);
        EXPECT_EQ(0x9u, test.program->GetInputMask());
        const GLESEntryPoints& gl = device.Context().Raw();
        EXPECT_EQ(0, gl.glGetAttribLocation(test.program->GetGLProgram(), "in_POSITION0"));
        EXPECT_EQ(1, gl.glGetAttribLocation(test.program->GetGLProgram(), "in_TEXCOORD0"));
    }
}

TEST(GlslGpuProgramGLES, ATextWithoutStageBlocksCompilesAsBothStages)
{
    GLESTestDevice device(2);
    VANTO_REQUIRE_GLES_DEVICE(device);
    // With no blocks the whole text is the common remainder, and an empty main is valid as a
    // vertex and as a fragment shader.
    GlslTestProgram both("#version 100\nvoid main() {}\n");
    EXPECT_TRUE(both.program->IsSupported());
    EXPECT_NE(0u, both.program->GetShader(kGlslStageVertex));
    EXPECT_NE(0u, both.program->GetShader(kGlslStageFragment));
    EXPECT_TRUE(both.program->HasStage(kGlslStageVertex));
    EXPECT_FALSE(both.program->HasStage(kGlslStageGeometry));
    // An empty text is the one case that is supported with program name 0; applying parameters to
    // it returns before any GL call.
    GlslTestProgram empty("");
    EXPECT_TRUE(empty.program->IsSupported());
    EXPECT_EQ(0u, empty.program->GetGLProgram());
}

TEST(GlslGpuProgramGLES, ReflectionNamesMatricesArraysAndShadowSamplers)
{
    GLESTestDevice device(2);
    VANTO_REQUIRE_GLES_DEVICE(device);
    // The shader reads element 7 of the vector array and element 79 of the float array because a
    // GLSL compiler may drop unused uniforms and shorten an array to its highest element in use.
    GlslTestProgram test(R"(#version 100
#ifdef VERTEX
attribute vec4 in_POSITION0;
uniform vec4 hlslcc_mtx4x4vanto_ObjectToWorld[4];
uniform vec4 hlslcc_mtx4x4vanto_ReflArray[8];
uniform float uReflFloats[80];
uniform mat3 uReflMat3;
void main() {
  gl_Position = hlslcc_mtx4x4vanto_ObjectToWorld[0] * in_POSITION0.x + hlslcc_mtx4x4vanto_ReflArray[7]
              + vec4(uReflFloats[79] + uReflMat3[2][2]);
}
#endif
#ifdef FRAGMENT
uniform sampler2D hlslcc_zcmp_ShadowMapTexture;
uniform samplerCube uReflCube;
void main() { gl_FragColor = texture2D(hlslcc_zcmp_ShadowMapTexture, vec2(0.5)) + textureCube(uReflCube, vec3(1.0)); }
#endif
)");
    ASSERT_TRUE(test.program->IsSupported());
    GpuProgramParameters& params = test.Params();
    const BuiltinMatrixParam& objectToWorld = params.GetBuiltinMatrixParam(kBuiltinInstanceMatrixObjectToWorld);
    // The prefix is cut from the name, and what remains is a built-in matrix, so it fills a
    // built-in slot instead of the value list.
    EXPECT_FALSE(objectToWorld.IsFree());
    EXPECT_TRUE(objectToWorld.asVectorArray);
    EXPECT_EQ(4, objectToWorld.rows);
    const ValueParameter* array = test.FindValue("vanto_ReflArray");
    ASSERT_NE(nullptr, array);
    // Eight vec4 rows at four per matrix make an array of two. The vector-array flag makes the
    // upload use glUniform4fv, since GL knows this uniform as vectors.
    EXPECT_EQ(2, array->arraySize);
    EXPECT_EQ(kValueParameterMatrix | kValueParameterMatrixAsVectorArray, array->flags);
    const ValueParameter* floats = test.FindValue("uReflFloats");
    ASSERT_NE(nullptr, floats);
    EXPECT_EQ(80, floats->arraySize);
    const ValueParameter* mat3 = test.FindValue("uReflMat3");
    ASSERT_NE(nullptr, mat3);
    EXPECT_EQ(kValueParameterMatrix, mat3->flags);
    // Size 0 marks a value that is not an array, as opposed to an array of one.
    EXPECT_EQ(0, mat3->arraySize);
    ASSERT_EQ(2u, params.GetTextureParams().size());
    // Only the hlslcc_zcmp part is removed; the underscore after it belongs to the property name.
    EXPECT_EQ(FastPropertyName("_ShadowMapTexture").index, params.GetTextureParams()[0].nameId);
    EXPECT_EQ(kTexDim2D, params.GetTextureParams()[0].dimension);
    EXPECT_EQ(FastPropertyName("uReflCube").index, params.GetTextureParams()[1].nameId);
    EXPECT_EQ(kTexDimCube, params.GetTextureParams()[1].dimension);
    EXPECT_EQ(1, params.GetTextureParams()[1].index);
}

TEST(GlslGpuProgramGLES, UniformBlocksBecomeConstantBuffersAtLevelTwo)
{
    GLESTestDevice device(3);
    VANTO_REQUIRE_GLES_DEVICE(device);
    GlslTestProgram test(R"(#version 300 es
#ifdef VERTEX
in vec4 in_POSITION0;
layout(std140) uniform ReflBlock { float uReflArr[4]; vec4 uReflColor; };
layout(std140) uniform VantoInstancingReflected { vec4 uReflPerInstance; };
out vec4 vC;
void main() { gl_Position = in_POSITION0; vC = uReflColor + uReflPerInstance + vec4(uReflArr[3]); }
#endif
#ifdef FRAGMENT
precision mediump float;
in vec4 vC;
out vec4 outColor;
void main() { outColor = vC; }
#endif
)");
    ASSERT_TRUE(test.program->IsSupported());
    const auto& buffers = test.Params().GetConstantBuffers();
    // This has to be a fatal check, as the lookup below indexes both entries and takes the second
    // as 1 - block.
    ASSERT_EQ(2u, buffers.size());
    // GL numbers the blocks in its own order; block i is bound at point i either way.
    const size_t block = buffers[0].nameId == FastPropertyName("ReflBlock").index ? 0 : 1;
    const ConstantBuffer& ordinary = buffers[block];
    const ConstantBuffer& instancing = buffers[1 - block];
    EXPECT_EQ(FastPropertyName("ReflBlock").index, ordinary.nameId);
    // Under std140 the float array takes 4 × 16 = 64 bytes and the vec4 another 16, which gives 80
    // and puts the colour at offset 64.
    EXPECT_EQ(80, ordinary.size);
    EXPECT_EQ(static_cast<int>(block), ordinary.bindIndex);
    EXPECT_EQ(kConstantBufferOrdinary, ordinary.usage);
    EXPECT_EQ(kConstantBufferInstancing, instancing.usage);
    ASSERT_EQ(2u, ordinary.values.size());
    EXPECT_EQ(4, ordinary.values[0].arraySize); // floats sort first
    EXPECT_EQ(0, ordinary.values[0].index);
    EXPECT_EQ(64, ordinary.values[1].index);
    // Starts at a value that is no valid binding, so a query that writes nothing fails the
    // comparison.
    GLint binding = -1;
    device.Context().Raw().glGetActiveUniformBlockiv(test.program->GetGLProgram(), static_cast<GLuint>(block),
                                                     GL_UNIFORM_BLOCK_BINDING, &binding);
    EXPECT_EQ(static_cast<GLint>(block), binding);
    // The device's constant-buffer cache holds an entry of each block's identifier and size.
    EXPECT_GE(device.Device().GetConstantBuffers().FindAndBind(ordinary.nameId, -1, 80), 0);
}

TEST(GlslGpuProgramGLES, MoreSamplersThanUnitsBuildsAnUnsupportedProgram)
{
    GLESTestDevice device(2);
    VANTO_REQUIRE_GLES_DEVICE(device);
    // Lowering the cap makes three samplers too many whatever the hardware offers.
    GetGraphicsCaps().maxTextureUnits = 2;
    GlslTestProgram test(R"(#version 100
#ifdef VERTEX
attribute vec4 in_POSITION0;
void main() { gl_Position = in_POSITION0; }
#endif
#ifdef FRAGMENT
uniform sampler2D uS0; uniform sampler2D uS1; uniform sampler2D uS2;
void main() { gl_FragColor = texture2D(uS0, vec2(0.0)) + texture2D(uS1, vec2(0.0)) + texture2D(uS2, vec2(0.0)); }
#endif
)");
    // The sampler limit does not stop the build from getting a program name, so support and the
    // name must be checked separately.
    EXPECT_FALSE(test.program->IsSupported());
    EXPECT_NE(0u, test.program->GetGLProgram());
}

TEST(GlslGpuProgramGLES, TooManyAttributesAreReportedAndAFailedCompileLeavesNoProgram)
{
    GLESTestDevice device(2);
    VANTO_REQUIRE_GLES_DEVICE(device);
    LogCapture log;
    GetGraphicsCaps().glesMaxVertexAttributes = 1;
    GlslTestProgram test(kGlslFlatColorText);
    EXPECT_TRUE(log.Contains("Shader uses too many vertex attributes for this platform (max is 1)"));
    // Only the position fits under the limit of one, so the texture coordinate's bit 3 stays
    // clear.
    EXPECT_EQ(0x1, *test.output.inputMask);
    GlslTestProgram broken("#ifdef VERTEX\nvoid main() { gl_Position = nothing; }\n#endif\n#ifdef FRAGMENT\n"
                           "void main() {}\n#endif\n");
    EXPECT_FALSE(broken.program->IsSupported());
    // The failed stage is marked with the invalid name, while the program stays 0 because the
    // build stops before linking.
    EXPECT_EQ(kGLESInvalidName, broken.program->GetShader(kGlslStageVertex));
    EXPECT_EQ(0u, broken.program->GetGLProgram());
}
