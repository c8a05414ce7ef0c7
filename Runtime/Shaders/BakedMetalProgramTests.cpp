#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/GpuProgramCreation.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/Metal/GfxDeviceMetal.h"
#include "Runtime/GfxDevice/Metal/GpuProgramMetal.h"
#include "Runtime/GfxDevice/Metal/MetalTestShell.h"
#include "Runtime/GfxDevice/ShaderPropertyName.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Serialize/StreamReader.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPass.h"
#include "Runtime/Shaders/TestData/ShaderRecordStreams.h"
#include "Runtime/Shaders/TestData/ShaderSketch.h"
#include "Testing/LogCapture.h"
#include "Tools/ShaderBaker/AuthoredShaders.h"
#include "Tools/ShaderBaker/ShaderBaker.h"

namespace ShaderLab
{
namespace
{
// The built-in shaders baked with their phone GPU texts and read while the phone GPU device is current, as the
// player on that API reads them: its platform's entries are chosen, every variant of both stages becomes a program.
class BakedMetalProgramTest : public ::testing::Test
{
protected:
    BakedMetalProgramTest() : m_SavedFactory(SetMetalGpuProgramFactory(&CreateGpuProgramMetal))
    {
        EnsureAllTypesInitialized();
    }
    ~BakedMetalProgramTest() override { SetMetalGpuProgramFactory(m_SavedFactory); }

    Shader* ReadUnderMetal(const AuthoredShader& authored)
    {
        BakedShader baked;
        std::string error;
        EXPECT_TRUE(BakeShader(authored.description, authored.glsl, baked, error, {}, authored.gpu)) << error;
        Shader* shader = static_cast<Shader*>(Object::Produce(&TypeOf::Shader, 0, kMemShader, kCreateObjectDefault));
        struct Reading
        {
            Shader& target;
            void Transfer(StreamReader& transfer) { target.TransferRead(transfer); }
        } reading{*shader};
        EXPECT_TRUE(ReadShaderRecord<StreamReader>(baked.object, reading)) << baked.name;
        shader->AfterDataRead();
        shader->AwakeFromLoad(0);
        return shader;
    }

    static const AuthoredShader& Authored(const char* fileName)
    {
        const auto shaders = GetAuthoredShaders();
        const auto found =
            std::find_if(shaders.begin(), shaders.end(),
                         [&](const AuthoredShader& shader) { return std::string(shader.fileName) == fileName; });
        EXPECT_NE(found, shaders.end()) << fileName;
        return *found;
    }

    GpuProgramFactory m_SavedFactory;
    MetalTestShell m_Shell;
    GPUAutoreleasePool m_Pool;
    ScopedMetalDevice m_Device{m_Shell};
};

// Every built-in has its phone GPU text, and no variant of it is missing or refused on that device (a shader
// without platform 14 would report the missing platform and fall back to the OpenGL ES texts, which fail there).
TEST_F(BakedMetalProgramTest, EveryBuiltInHasUsableMetalPrograms)
{
    ASSERT_FALSE(GetAuthoredShaders().empty());
    for (const AuthoredShader& authored : GetAuthoredShaders())
    {
        SCOPED_TRACE(authored.fileName);
        ASSERT_NE(std::string(authored.gpu), "");
        LogCapture log;
        ShaderSketch::ConsoleCapture console;
        Shader* shader = ReadUnderMetal(authored);
        EXPECT_TRUE(shader->IsSupported()) << console.text;
        for (const SubShader* subShader : shader->GetIntShader()->subShaders)
        {
            for (int p = 0; p < subShader->passCount; ++p)
            {
                if (subShader->passes[p]->GetType() != kSerializedPassNormal)
                    continue;
                const PassState& state = subShader->passes[p]->GetState();
                for (int kind : {kProgramKindVertex, kProgramKindFragment})
                {
                    const Program* program = state.GetProgram(kind);
                    ASSERT_NE(nullptr, program) << "pass " << p;
                    ASSERT_NE(0u, program->GetSubProgramCount());
                    for (size_t v = 0; v < program->GetSubProgramCount(); ++v)
                    {
                        SubProgram& variant = *program->GetSubProgram(v);
                        EXPECT_EQ(kind == kProgramKindVertex ? 23 : 24, variant.GetGpuProgramType());
                        ASSERT_TRUE(variant.IsUsable()) << "pass " << p << " variant " << v << ":\n" << console.text;
                    }
                }
            }
        }
        for (const LogCapture::Message& message : log.Messages())
            ADD_FAILURE() << message.text;
        DestroyAndFreeObject(shader);
    }
}

const ValueParameter* FindValue(const GpuProgramParameters& parameters, const char* name, int32_t& buffer)
{
    const int32_t nameId = FastPropertyName(name).index;
    for (const ConstantBuffer& constants : parameters.GetConstantBuffers())
    {
        for (const ValueParameter& value : constants.values)
        {
            if (value.nameId == nameId)
            {
                buffer = constants.nameId;
                return &value;
            }
        }
    }
    return nullptr;
}

// One built-in through the device's blob reader: its programs carry the parameters of the GLSL ES text at the
// offsets of the phone GPU text's structs, and its texture at the unit the text binds.
TEST_F(BakedMetalProgramTest, UnlitProgramsCarryTheirParameters)
{
    Shader* shader = ReadUnderMetal(Authored("Unlit"));
    ASSERT_TRUE(shader->IsSupported());
    const PassState& state = shader->GetIntShader()->subShaders[0]->passes[0]->GetState();
    SubProgram& vertex = *state.GetProgram(kProgramKindVertex)->GetSubProgram(0);
    SubProgram& fragment = *state.GetProgram(kProgramKindFragment)->GetSubProgram(0);
    ASSERT_TRUE(vertex.IsUsable());
    ASSERT_TRUE(fragment.IsUsable());
    EXPECT_EQ(1, vertex.GetGpuProgram()->GetStage());
    EXPECT_EQ(2, fragment.GetGpuProgram()->GetStage());

    int32_t buffer = -1;
    const ValueParameter* st = FindValue(vertex.GetParameters(), "_MainTex_ST", buffer);
    ASSERT_NE(nullptr, st);
    EXPECT_EQ(64, st->index) << "after the 64-byte matrix";
    EXPECT_EQ(FastPropertyName("VGlobals").index, buffer);
    const ValueParameter* color = FindValue(fragment.GetParameters(), "_Color", buffer);
    ASSERT_NE(nullptr, color);
    EXPECT_EQ(0, color->index);
    EXPECT_EQ(4, color->cols);
    EXPECT_EQ(FastPropertyName("FGlobals").index, buffer);
    EXPECT_EQ(nullptr, FindValue(fragment.GetParameters(), "_MainTex_ST", buffer)) << "a vertex uniform only";
    const std::vector<TextureParameter>& textures = fragment.GetParameters().GetTextureParams();
    ASSERT_EQ(1u, textures.size());
    EXPECT_EQ(FastPropertyName("_MainTex").index, textures[0].nameId);
    EXPECT_EQ(0, textures[0].index);
    EXPECT_EQ(0, textures[0].samplerIndex);
    EXPECT_EQ(kTexDim2D, textures[0].dimension);
    DestroyAndFreeObject(shader);
}
// The tables follow each pass's defines and the text's own `#define A B` names: Diffuse's added-light pass has the
// light matrix its base pass lacks, and each sky face pass binds its face's texture.
TEST_F(BakedMetalProgramTest, TablesFollowEachPassesDefines)
{
    const struct
    {
        const char* shader;
        int pass;
        const char* texture; // of the fragment program, at unit 0
        const char* value;   // a fragment value parameter, or null
        bool hasValue;
    } cases[] = {
        {"Diffuse", 0, "_MainTex", "vanto_WorldToLight", false},
        {"Diffuse", 1, "_MainTex", "vanto_WorldToLight", true},
        {"Skybox-6Sided", 0, "_FrontTex", "_Tint", true},
        {"Skybox-6Sided", 5, "_DownTex", "_Tint", true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.shader) + " pass " + std::to_string(c.pass));
        Shader* shader = ReadUnderMetal(Authored(c.shader));
        ASSERT_TRUE(shader->IsSupported());
        const SubShader& subShader = *shader->GetIntShader()->subShaders[0];
        ASSERT_LT(c.pass, subShader.passCount);
        SubProgram& fragment = *subShader.passes[c.pass]->GetState().GetProgram(kProgramKindFragment)->GetSubProgram(0);
        ASSERT_TRUE(fragment.IsUsable());
        const std::vector<TextureParameter>& textures = fragment.GetParameters().GetTextureParams();
        ASSERT_FALSE(textures.empty());
        EXPECT_EQ(FastPropertyName(c.texture).index, textures[0].nameId);
        int32_t buffer = -1;
        EXPECT_EQ(c.hasValue, FindValue(fragment.GetParameters(), c.value, buffer) != nullptr);
        DestroyAndFreeObject(shader);
    }
}

// Diffuse's base pass variants in the phone GPU text (each with and without instancing, with and without
// lightmaps or probes): the unshadowed ones bind no map, the depth-shadow ones the map and the shadow matrix, the
// screen-shadow ones the mask without the matrix; the map always at unit 1, before any lightmap.
TEST_F(BakedMetalProgramTest, DiffuseShadowVariantsBindTheirMapAfterTheTexture)
{
    Shader* shader = ReadUnderMetal(Authored("Diffuse"));
    ASSERT_TRUE(shader->IsSupported());
    const SubShader& subShader = *shader->GetIntShader()->subShaders[0];
    const Program& program = *subShader.passes[0]->GetState().GetProgram(kProgramKindFragment);
    int plain = 0, depth = 0, screen = 0;
    for (size_t i = 0; i < program.GetSubProgramCount(); ++i)
    {
        SCOPED_TRACE(i);
        SubProgram& fragment = *program.GetSubProgram(i);
        ASSERT_TRUE(fragment.IsUsable());
        const std::vector<TextureParameter>& textures = fragment.GetParameters().GetTextureParams();
        int32_t buffer = -1;
        const bool matrix = FindValue(fragment.GetParameters(), "vanto_WorldToShadow0", buffer) != nullptr;
        const TextureParameter* map = nullptr;
        for (const TextureParameter& texture : textures)
            if (texture.nameId == FastPropertyName("_ShadowMapTexture").index)
                map = &texture;
        if (map == nullptr)
        {
            EXPECT_FALSE(matrix);
            ++plain;
            continue;
        }
        EXPECT_EQ(1, map->index);
        ++(matrix ? depth : screen);
    }
    EXPECT_GT(plain, 0);
    EXPECT_GT(depth, 0);
    EXPECT_GT(screen, 0);
    DestroyAndFreeObject(shader);
}

} // namespace
} // namespace ShaderLab
