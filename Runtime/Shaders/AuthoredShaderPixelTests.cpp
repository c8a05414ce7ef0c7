/*
 * Draws small scenes with baked shaders on a GLES test device and compares single pixels read back
 * from its 64 by 64 target. AuthoredPixelShader loads a shader and binds a pass by hand,
 * AuthoredQuad supplies the geometry, and AuthoredPixel gives the expected colour; some tests go
 * through Material::SetPass instead. The usual order is device, identity transforms, shader,
 * clear, apply, draw, read, since a draw uses whatever pass was bound last. The tests run once for
 * API level 2 and once for 3, and colour comparisons allow one step per channel where rounding
 * enters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/DrawBuffersRange.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/VertexDeclarationCache.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/SharedTextureData.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPass.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/TestData/AuthoredShaderTestSupport.h"
#include "Runtime/Shaders/TestData/ShaderSketch.h"
#include "Runtime/TextRendering/Font.h"
#include "Testing/GLES/GLESTestDevice.h"
#include "Tools/ShaderBaker/AuthoredShaders.h"

namespace ShaderLab
{
namespace
{
// Packs red into the lowest byte and alpha into the highest, the layout ReadPixel returns: (255,
// 0, 255) gives 0xFFFF00FF. Arguments must lie in 0 to 255, as a larger one would spill into the
// next channel.
uint32_t AuthoredPixel(int r, int g, int b, int a = 255)
{
    return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16 | uint32_t(a) << 24;
}

// A baked shader read and awoken on the current device, destroyed with the holder.
class AuthoredPixelShader
{
public:
    // EXPECT records a failure and carries on; gtest's fatal ASSERT forms cannot be used in a
    // constructor.
    AuthoredPixelShader(std::string_view description, std::string_view glsl)
    {
        std::string error;
        m_Shader = LoadBakedShader(description, glsl, error);
        EXPECT_NE(nullptr, m_Shader) << error;
    }
    explicit AuthoredPixelShader(const char* fileName)
        : AuthoredPixelShader(Find(fileName).description, Find(fileName).glsl)
    {
    }
    ~AuthoredPixelShader() { DestroyAndFreeObject(m_Shader); }
    // The destructor frees the shader, so a copy would free it twice.
    AuthoredPixelShader(const AuthoredPixelShader&) = delete;
    AuthoredPixelShader& operator=(const AuthoredPixelShader&) = delete;

    bool IsSupported() const { return m_Shader->IsSupported(); }
    Shader* Get() const { return m_Shader; }
    int PassCount() const { return m_Shader->GetIntShader()->subShaders[0]->passCount; }
    // Applies pass `index` of the active sub-shader as a material would, with `sheet` (may be null).
    void Apply(int index, const ShaderPropertySheet* sheet, ShaderPassContext& context)
    {
        const IntShader& form = *m_Shader->GetIntShader();
        Pass& pass = *form.subShaders[form.activeSubShader]->passes[index];
        // The state key depends on the pass state, the sheet and the context's properties, so it
        // is computed from the same inputs that prepare the state objects and must exist before
        // both calls that take it.
        const uint32_t key = ComputeStateKey(pass.GetState().GetStateProperties(), sheet, &context.properties);
        pass.GetState().PrepareStateObjects(key, sheet, &context.properties);
        // Starts out null so that the check below proves pass.Apply picked a vertex program.
        SubProgram* chosen[kProgramKindCount] = {};
        pass.Apply(key, sheet, context, m_Shader->GetInstanceID(), chosen);
        EXPECT_NE(nullptr, chosen[kProgramKindVertex]);
    }

private:
    // Matches the whole file name, case included. The return type is a reference, so an unknown
    // name is recorded as a failure and the first shader is returned to keep the caller running.
    static const AuthoredShader& Find(const char* fileName)
    {
        for (const AuthoredShader& authored : GetAuthoredShaders())
        {
            if (std::strcmp(authored.fileName, fileName) == 0)
                return authored;
        }
        ADD_FAILURE() << "no authored shader " << fileName;
        return GetAuthoredShaders().front();
    }

    Shader* m_Shader;
};

// A rectangle at depth z with one vertex colour, as two triangles of positions and colours.
class AuthoredQuad
{
public:
    AuthoredQuad(GfxDeviceGLES& gfx, float x0, float y0, float x1, float y1, float z, uint32_t colour = 0xFFFFFFFF)
        : m_Gfx(gfx)
    {
        // Texture coordinates run from 0 at (x0, y0) to 1 at (x1, y1); the normal is +z.
        struct Vertex
        {
            // Laid out as 12 bytes of position, 4 of colour, 8 of texture coordinates and 12 of
            // normal, 36 in total; the offsets in layout below repeat these sums and must change
            // with the struct.
            float x, y, z;
            uint32_t colour;
            float u, v;
            float nx, ny, nz;
        };
        // Both triangles run clockwise with +y up, so culling treats the two halves alike.
        const Vertex vertices[] = {{x0, y0, z, colour, 0, 0, 0, 0, 1}, {x1, y1, z, colour, 1, 1, 0, 0, 1},
                                   {x1, y0, z, colour, 1, 0, 0, 0, 1}, {x0, y0, z, colour, 0, 0, 0, 0, 1},
                                   {x0, y1, z, colour, 0, 1, 0, 0, 1}, {x1, y1, z, colour, 1, 1, 0, 0, 1}};
        m_Buffer = gfx.CreateVertexBuffer();
        gfx.UpdateBuffer(m_Buffer, 0, 0, sizeof vertices, vertices, false);
        ChannelInfoArray layout{};
        // The second number is the byte offset in Vertex and the last the component count.
        layout[kVertexChannelPosition] = {0, 0, 0, 3};
        layout[kVertexChannelColor] = {0, 12, 2, 4};
        layout[kVertexChannelTexCoord0] = {0, 16, 0, 2};
        layout[kVertexChannelNormal] = {0, 24, 0, 3};
        // The declaration is fetched from the device and not released by the quad, which deletes
        // only its buffer.
        m_Declaration = gfx.GetVertexDeclaration(layout);
        m_Stream = {m_Buffer, sizeof(Vertex)};
        m_Range.vertexCount = 6;
    }
    ~AuthoredQuad() { m_Gfx.DeleteBuffer(m_Buffer); }
    AuthoredQuad(const AuthoredQuad&) = delete;
    AuthoredQuad& operator=(const AuthoredQuad&) = delete;
    void Draw() { m_Gfx.DrawBuffers(nullptr, &m_Stream, 1, &m_Range, 1, m_Declaration, nullptr); }

private:
    GfxDeviceGLES& m_Gfx;
    GfxBuffer* m_Buffer;
    VertexDeclaration* m_Declaration;
    VertexStreamSource m_Stream;
    DrawBuffersRange m_Range;
};

class AuthoredShaderPixels : public testing::TestWithParam<int>
{
};

// Identity transforms: positions are clip coordinates.
void AuthoredIdentityTransforms(GfxDeviceGLES& gfx)
{
    gfx.SetProjectionMatrix(Matrix4x4f::identity);
    gfx.SetViewMatrix(Matrix4x4f::identity);
    gfx.SetWorldMatrix(Matrix4x4f::identity);
}

// Registers the tests for levels 2 and 3, with names ending in Api2 and Api3.
INSTANTIATE_TEST_SUITE_P(Levels, AuthoredShaderPixels, testing::Values(2, 3),
                         [](const testing::TestParamInfo<int>& info) { return "Api" + std::to_string(info.param); });

TEST_P(AuthoredShaderPixels, TheErrorShaderDrawsExactlyMagenta)
{
    // Declared first and so destroyed last: the shader and the quad still need the device in their
    // destructors.
    GLESTestDevice device(GetParam());
    VANTO_REQUIRE_GLES_DEVICE(device);
    GfxDeviceGLES& gfx = device.Device();
    AuthoredIdentityTransforms(gfx);
    AuthoredPixelShader error("Internal-ErrorShader");
    ASSERT_TRUE(error.IsSupported());
    const ColorRGBAf black{0, 0, 0, 1};
    gfx.Clear(7, &black, 1.0f, 0);
    ShaderPassContext context;
    error.Apply(0, nullptr, context);
    // Spans the middle half of the target, pixels 16 to 47 on both axes, so (32, 32) is covered
    // and (4, 4) keeps the clear colour.
    AuthoredQuad quad(gfx, -0.5f, -0.5f, 0.5f, 0.5f, 0);
    quad.Draw();
    EXPECT_EQ(AuthoredPixel(255, 0, 255), device.ReadPixel(32, 32));
    EXPECT_EQ(AuthoredPixel(0, 0, 0), device.ReadPixel(4, 4));
}

// Unlit draws texture × _Color: with nearest sampling each texel of a 2×2 texture lands exactly.
TEST_P(AuthoredShaderPixels, UnlitDrawsTheTextureTimesTheColourExactly)
{
    GLESTestDevice device(GetParam());
    VANTO_REQUIRE_GLES_DEVICE(device);
    GfxDeviceGLES& gfx = device.Device();
    AuthoredIdentityTransforms(gfx);
    AuthoredPixelShader unlit("Unlit");
    ASSERT_TRUE(unlit.IsSupported());
    // Rows bottom first, as GL stores them.
    const uint8_t texels[16] = {10, 200, 30, 255, 250, 40, 60, 255, 0, 128, 255, 255, 77, 66, 55, 255};
    const TextureID texture = gfx.AllocTextureID();
    gfx.UploadTexture2D(texture, kTexDim2D, texels, sizeof texels, 2, 2, 4, 1, 0, 0, 0);
    gfx.SetTextureParams(texture, kTexDim2D, 0, 1, 0, false, false, 0.0f, 1);
    ShaderPropertySheet sheet(kMemTempAlloc);
    sheet.SetTextureProperty(FastPropertyName("_MainTex"), static_cast<int32_t>(texture), kTexDim2D, 0);
    // Scale 1 and offset 0 leave the quad's texture coordinates as they are.
    sheet.SetVector(FastPropertyName("_MainTex_ST"), {1, 1, 0, 0}, 0);
    // Zero green removes that channel, which shows the multiplication: texel (10, 200, 30) must
    // come out as (10, 0, 30).
    sheet.SetVector(FastPropertyName("_Color"), {1, 0, 1, 1}, 0);
    const ColorRGBAf black{0, 0, 0, 1};
    gfx.Clear(7, &black, 1.0f, 0);
    ShaderPassContext context;
    unlit.Apply(0, &sheet, context);
    AuthoredQuad quad(gfx, -1, -1, 1, 1, 0);
    quad.Draw();
    // The quad fills the target, so a texel covers 32 by 32 pixels and these points lie near the
    // texel centres; the lower y values read the first texel row.
    EXPECT_EQ(AuthoredPixel(10, 0, 30), device.ReadPixel(16, 16));
    EXPECT_EQ(AuthoredPixel(250, 0, 60), device.ReadPixel(48, 16));
    EXPECT_EQ(AuthoredPixel(0, 0, 255), device.ReadPixel(16, 48));
    EXPECT_EQ(AuthoredPixel(77, 0, 55), device.ReadPixel(48, 48));
    gfx.DeleteTexture(texture);
}

// A material of the unlit shader, applied through Material::SetPass: its colour times its texture, and white
// where it sets no texture.
TEST_P(AuthoredShaderPixels, AMaterialDrawsItsColourTimesItsTextureAndWhiteWithoutOne)
{
    GLESTestDevice device(GetParam());
    VANTO_REQUIRE_GLES_DEVICE(device);
    GfxDeviceGLES& gfx = device.Device();
    AuthoredIdentityTransforms(gfx);
    AuthoredPixelShader unlit("Unlit");
    ASSERT_TRUE(unlit.IsSupported());
    // Must exist before the first SetPass, where the material has no texture and takes the default
    // white.
    BuiltinTextures builtins;
    builtins.Create();
    // The global context may already exist; only a test that created it destroys it at the end.
    const bool ownsContext = gShaderPassContext == nullptr;
    if (ownsContext)
        ShaderPassContext::CreateGlobal();

    auto* texture = static_cast<Texture2D*>(Object::AssignNewInstanceID(VANTO_NEW(Texture2D, kMemTest)(kMemTest)));
    ASSERT_TRUE(texture->InitTexture(2, 2, 4));
    const uint8_t texels[16] = {10, 200, 30, 255, 250, 40, 60, 255, 0, 128, 255, 255, 77, 66, 55, 255};
    // Fills the image in memory, 2 × 2 texels of four bytes; Apply below sends it to the device,
    // so it comes after both the copy and the filter mode.
    std::memcpy(texture->GetImage()->GetBytes(), texels, sizeof texels);
    texture->SetFilterMode(0);
    texture->Apply(false, false);

    Material* material = Material::CreateMaterial(unlit.Get(), 0);
    material->SetColor(FastPropertyName("_Color"), {1, 0, 1, 1});
    const ColorRGBAf black{0, 0, 0, 1};
    AuthoredQuad quad(gfx, -1, -1, 1, 1, 0);

    // Without a texture the default white stands in: the colour alone.
    gfx.Clear(7, &black, 1.0f, 0);
    // Binding is repeated after a property change, because a draw uses the values bound by the
    // last SetPass.
    ASSERT_NE(nullptr, material->SetPass(0, *gShaderPassContext));
    quad.Draw();
    EXPECT_EQ(AuthoredPixel(255, 0, 255), device.ReadPixel(16, 16));

    material->SetTexture(FastPropertyName("_MainTex"), texture);
    gfx.Clear(7, &black, 1.0f, 0);
    ASSERT_NE(nullptr, material->SetPass(0, *gShaderPassContext));
    quad.Draw();
    EXPECT_EQ(AuthoredPixel(10, 0, 30), device.ReadPixel(16, 16));
    EXPECT_EQ(AuthoredPixel(250, 0, 60), device.ReadPixel(48, 16));
    EXPECT_EQ(AuthoredPixel(0, 0, 255), device.ReadPixel(16, 48));
    EXPECT_EQ(AuthoredPixel(77, 0, 55), device.ReadPixel(48, 48));

    // A drawing snapshot taken before a colour change still draws the old colour.
    SharedMaterialData* snapshot = material->AcquireSharedData();
    material->SetColor(FastPropertyName("_Color"), {0, 1, 0, 1});
    gfx.Clear(7, &black, 1.0f, 0);
    const IntShader& form = *unlit.Get()->GetIntShader();
    Material::ApplyPassWithSharedData(*snapshot, *gShaderPassContext, unlit.Get(),
                                      *form.subShaders[form.activeSubShader]->GetPass(0), 0, nullptr);
    quad.Draw();
    EXPECT_EQ(AuthoredPixel(10, 0, 30), device.ReadPixel(16, 16));
    snapshot->Release();
    gfx.Clear(7, &black, 1.0f, 0);
    // Back on the live material, the new colour (0, 1, 0) keeps only the green of texel (10, 200,
    // 30).
    material->SetPass(0, *gShaderPassContext);
    quad.Draw();
    EXPECT_EQ(AuthoredPixel(0, 200, 0), device.ReadPixel(16, 16));

    // The material goes before the texture it refers to; the shader follows when unlit leaves
    // scope.
    DestroyAndFreeObject(material);
    DestroyAndFreeObject(texture);
    if (ownsContext)
        ShaderPassContext::DestroyGlobal();
}

// Enabling a material keyword selects the pass's variant of that keyword.
TEST_P(AuthoredShaderPixels, AMaterialKeywordSwitchesTheVariantAndItsColour)
{
    GLESTestDevice device(GetParam());
    VANTO_REQUIRE_GLES_DEVICE(device);
    GfxDeviceGLES& gfx = device.Device();
    AuthoredIdentityTransforms(gfx);
    // The keyword must be spelled alike in the variant list, in the #ifdef of the GLSL text and in
    // the calls on the material. One source holds both stages, split by VERTEX and FRAGMENT.
    AuthoredPixelShader keyed(R"({ "name": "Test/MaterialKeyed",
        "properties": [ { "name": "_Color", "type": "color", "default": [ 1, 1, 1, 1 ] } ],
        "subShaders": [ { "passes": [ { "name": "P", "variants": [ [], [ "MAT_PIXEL_GREEN" ] ],
                                        "state": { "zTest": 8, "zWrite": 0, "cull": 0 } } ] } ] })",
                              R"(#version 100
#ifdef VERTEX
attribute vec4 in_POSITION0;
uniform highp mat4 glstate_matrix_mvp;
void main() { gl_Position = glstate_matrix_mvp * in_POSITION0; }
#endif
#ifdef FRAGMENT
uniform lowp vec4 _Color;
#ifdef MAT_PIXEL_GREEN
void main() { gl_FragColor = vec4(0.0, 1.0, 0.0, 1.0) * _Color; }
#else
void main() { gl_FragColor = vec4(1.0, 0.0, 0.0, 1.0) * _Color; }
#endif
#endif
)");
    ASSERT_TRUE(keyed.IsSupported());
    const bool ownsContext = gShaderPassContext == nullptr;
    if (ownsContext)
        ShaderPassContext::CreateGlobal();
    Material* material = Material::CreateMaterial(keyed.Get(), 0);
    const ColorRGBAf black{0, 0, 0, 1};
    AuthoredQuad quad(gfx, -1, -1, 1, 1, 0);
    // The third round proves that disabling goes back to the plain variant and that the green one
    // does not stick.
    for (const bool green : {false, true, false})
    {
        if (green)
            material->EnableKeyword("MAT_PIXEL_GREEN");
        else
            material->DisableKeyword("MAT_PIXEL_GREEN");
        gfx.Clear(7, &black, 1.0f, 0);
        ASSERT_NE(nullptr, material->SetPass(0, *gShaderPassContext));
        quad.Draw();
        EXPECT_EQ(green ? AuthoredPixel(0, 255, 0) : AuthoredPixel(255, 0, 0), device.ReadPixel(32, 32)) << green;
        // SetPass may add the material's keywords to the context only while it runs; one left
        // behind could affect the next material drawn.
        EXPECT_FALSE(gShaderPassContext->keywords.IsEnabled(GetShaderKeywordMap().Create("MAT_PIXEL_GREEN")))
            << "the material's keywords are merged only for the call";
    }
    DestroyAndFreeObject(material);
    if (ownsContext)
        ShaderPassContext::DestroyGlobal();
}

bool AuthoredPixelNear(uint32_t actual, uint32_t expected)
{
    // Channels are compared one at a time as signed ints, so 127 against 128 passes, 126 against
    // 128 fails, and neither a borrow between bytes nor unsigned wrap-around can distort the
    // difference.
    for (int shift = 0; shift < 32; shift += 8)
    {
        const int a = static_cast<int>((actual >> shift) & 0xFF);
        const int e = static_cast<int>((expected >> shift) & 0xFF);
        if (a - e > 1 || e - a > 1)
            return false;
    }
    return true;
}

// The diffuse forward base pass with a hand-set directional light: albedo × (ambient + colour × N·L) within ±1, the
// ambient being twice the legacy ambient vector.
TEST_P(AuthoredShaderPixels, DiffuseLightsTheAlbedoWithAmbientAndTheLight)
{
    GLESTestDevice device(GetParam());
    VANTO_REQUIRE_GLES_DEVICE(device);
    GfxDeviceGLES& gfx = device.Device();
    AuthoredIdentityTransforms(gfx);
    AuthoredPixelShader diffuse("Diffuse");
    ASSERT_TRUE(diffuse.IsSupported());
    // A single white texel makes the albedo equal to _Color.
    const uint8_t white[4] = {255, 255, 255, 255};
    const TextureID texture = gfx.AllocTextureID();
    gfx.UploadTexture2D(texture, kTexDim2D, white, sizeof white, 1, 1, 4, 1, 0, 0, 0);
    gfx.SetTextureParams(texture, kTexDim2D, 0, 1, 0, false, false, 0.0f, 1);
    ShaderPropertySheet sheet(kMemTempAlloc);
    sheet.SetTextureProperty(FastPropertyName("_MainTex"), static_cast<int32_t>(texture), kTexDim2D, 0);
    sheet.SetVector(FastPropertyName("_MainTex_ST"), {1, 1, 0, 0}, 0);
    sheet.SetVector(FastPropertyName("_Color"), {0.5f, 1, 1, 1}, 0);
    // N = +z, L = (0, 0.6, 0.8): N·L = 0.8.
    const std::pair<const char*, Vector4f> lights[] = {{"_WorldSpaceLightPos0", {0, 0.6f, 0.8f, 0}},
                                                       {"_LightColor0", {1, 0.5f, 0.25f, 1}},
                                                       {"glstate_lightmodel_ambient", {0.1f, 0.2f, 0.3f, 1}}};
    for (const auto& [name, value] : lights)
    {
        int index = -1;
        // Stops on an unknown name, so the index -1 never reaches SetBuiltinVector.
        ASSERT_TRUE(FindBuiltinVectorParam(name, &index)) << name;
        gfx.SetBuiltinVector(index, value);
    }
    const ColorRGBAf black{0, 0, 0, 1};
    gfx.Clear(7, &black, 1.0f, 0);
    ShaderPassContext context;
    diffuse.Apply(0, &sheet, context);
    AuthoredQuad quad(gfx, -1, -1, 1, 1, 0);
    quad.Draw();
    // The ambient is the legacy (halved) ambient doubled: r = 0.5 × (0.2 + 0.8), g = 0.4 + 0.4, b = 0.6 + 0.2.
    const uint32_t expected = AuthoredPixel(128, 204, 204);
    EXPECT_TRUE(AuthoredPixelNear(device.ReadPixel(32, 32), expected)) << std::hex << device.ReadPixel(32, 32);
    gfx.DeleteTexture(texture);
}

// Pass n of the clear shader writes colour for bit 0, depth for bit 1 and stencil for bit 2, and nothing else.
TEST_P(AuthoredShaderPixels, EachClearPassClearsExactlyItsBuffers)
{
    GLESTestDevice device(GetParam());
    VANTO_REQUIRE_GLES_DEVICE(device);
    GfxDeviceGLES& gfx = device.Device();
    AuthoredIdentityTransforms(gfx);
    AuthoredPixelShader clear("Internal-Clear");
    ASSERT_TRUE(clear.IsSupported());
    // Three buffers give 2 × 2 × 2 = 8 combinations, one pass for each.
    ASSERT_EQ(8, clear.PassCount());
    // Copies the vertex colour to the pixel and takes positions as clip coordinates; both probes
    // share it and differ only in their pass state.
    const char* const probeText = "#version 100\n#ifdef VERTEX\nattribute vec4 in_POSITION0;\nattribute lowp vec4 "
                                  "in_COLOR0;\nvarying lowp vec4 c;\nvoid main() { gl_Position = in_POSITION0; c = "
                                  "in_COLOR0; }\n#endif\n#ifdef FRAGMENT\nvarying lowp vec4 c;\nvoid main() { "
                                  "gl_FragColor = c; }\n#endif\n";
    // Draws where the depth is still the cleared 1, or where the stencil is still the cleared 5.
    AuthoredPixelShader depthProbe(
        R"({"name": "Test/DepthProbe", "subShaders": [{"passes": [{"state": {"zTest": 4, "zWrite": 0}}]}]})",
        probeText);
    // Probing the stencil must not alter it, hence the write mask 0.
    AuthoredPixelShader stencilProbe(
        R"({"name": "Test/StencilProbe", "subShaders": [{"passes": [{"state": {"zTest": 8, "zWrite": 0,
            "stencil": {"ref": 5, "comp": 3, "readMask": 255, "writeMask": 0}}}]}]})",
        probeText);
    ASSERT_TRUE(depthProbe.IsSupported());
    ASSERT_TRUE(stencilProbe.IsSupported());

    ShaderPassContext context;
    const uint32_t blue = AuthoredPixel(0, 0, 255);
    const uint32_t red = 0xFF0000FF;
    // Clip depth 0 is window depth 0.5, while the green quad at 0.5 lies at 0.75. Green therefore
    // passes the depth test against the cleared 1 and fails once a pass has written this quad's
    // depth.
    AuthoredQuad clearQuad(gfx, -1, -1, 1, 1, 0, red);
    AuthoredQuad green(gfx, -1, -1, 1, 1, 0.5f, 0xFF00FF00);
    AuthoredQuad white(gfx, -1, -1, 1, 1, 0.5f, 0xFFFFFFFF);
    for (int n = 0; n < 8; ++n)
    {
        const ColorRGBAf background{0, 0, 1, 1};
        // Resets colour, depth and stencil together, so no pass inherits what the previous one
        // wrote.
        gfx.Clear(7, &background, 1.0f, 5);
        clear.Apply(n, nullptr, context);
        clearQuad.Draw();
        const uint32_t afterClear = (n & 1) != 0 ? red : blue;
        EXPECT_EQ(afterClear, device.ReadPixel(32, 32)) << "pass " << n << ": colour";
        depthProbe.Apply(0, nullptr, context);
        green.Draw();
        // The expectations build on each other. For n = 5 the colour is cleared to red, the
        // untouched depth lets green through, and the changed stencil stops white, so the pixel
        // reads red, green, green.
        const uint32_t afterDepth = (n & 2) != 0 ? afterClear : AuthoredPixel(0, 255, 0);
        EXPECT_EQ(afterDepth, device.ReadPixel(32, 32)) << "pass " << n << ": depth";
        stencilProbe.Apply(0, nullptr, context);
        white.Draw();
        EXPECT_EQ((n & 4) != 0 ? afterDepth : AuthoredPixel(255, 255, 255), device.ReadPixel(32, 32))
            << "pass " << n << ": stencil";
    }
}

// A glyph cached by a dynamic font, drawn with the font shader over its uv rectangle: every pixel shows the
// glyph's coverage times the colour (nearest sampling, blended over black).
TEST_P(AuthoredShaderPixels, TheFontShaderDrawsACachedGlyphsCoverageTimesTheColour)
{
    GLESTestDevice device(GetParam());
    VANTO_REQUIRE_GLES_DEVICE(device);
    GfxDeviceGLES& gfx = device.Device();
    AuthoredIdentityTransforms(gfx);
    AuthoredPixelShader fontShader("Font");
    ASSERT_TRUE(fontShader.IsSupported());
    TextRendering::InitializeFontEngine();

    auto* texture = static_cast<Texture2D*>(Object::AssignNewInstanceID(VANTO_NEW(Texture2D, kMemTest)(kMemTest)));
    texture->Reset();
    texture->SetFilterMode(0);
    auto* font = static_cast<TextRendering::Font*>(
        Object::AssignNewInstanceID(VANTO_NEW(TextRendering::Font, kMemTest)(kMemTest)));
    // Size 40 recurs in the calls that cache, render and locate the glyph; they have to agree to
    // speak of the same glyph.
    font->m_FontSize = 40;
    // The font refers to its texture by instance ID, so the texture was given one above; both this
    // and the names are set before AwakeFromLoad.
    font->m_Texture = PPtr<Texture>(texture->GetInstanceID());
    TextRendering::FontImpl& impl = font->GetImpl();
    impl.m_ConvertCase = TextRendering::kDynamicFontConvertCase;
    impl.m_FontNames.assign({"DejaVu Sans"});
    font->AwakeFromLoad(2);
    const std::u16string text = u"R";
    ASSERT_TRUE(impl.CacheFontForText(text.data(), 1, 40, 0, nullptr, 1.0f));

    // The coverage as FreeType gives it, at the place the cache put it (the padding round it is empty).
    TextRendering::RenderedGlyph glyph;
    // Renders the glyph separately from the cached copy, giving a reference to compare the drawn
    // pixels with.
    const uint8_t* bitmap = TextRendering::RenderGlyph(impl, glyph, 'R', 40, 1.0f, 0);
    ASSERT_NE(nullptr, bitmap);
    Rectf vert, uv;
    // Starts as true so that the check below fails if the call leaves it unset.
    bool flipped = true;
    impl.GetCharacterRenderInfo('R', 40, 0, vert, uv, flipped);
    ASSERT_FALSE(flipped);
    // The cache places a whole character set on a font size's first use, so the texture's size is its own.
    const float width = static_cast<float>(texture->GetDataWidth());
    const float height = static_cast<float>(texture->GetDataHeight());
    // The uv rectangle includes one texel of padding, hence the + 1. Its height is negative, so
    // uv.y + uv.height is the smaller v, where the bitmap's first row lies.
    const int glyphX = static_cast<int>(std::lround(uv.x * width)) + 1;
    const int glyphY = static_cast<int>(std::lround((uv.y + uv.height) * height)) + 1;
    auto coverage = [&](int tx, int ty) -> int
    {
        const int column = tx - glyphX, row = ty - glyphY;
        if (column < 0 || row < 0 || column >= glyph.width || row >= glyph.rows)
            return 0;
        // Rows are pitch bytes apart, which can exceed the glyph's width.
        return bitmap[row * glyph.pitch + column];
    };

    ShaderPropertySheet sheet(kMemTempAlloc);
    sheet.SetTextureProperty(FastPropertyName("_MainTex"), static_cast<int32_t>(texture->GetTextureID()), kTexDim2D, 0);
    // Scale and offset map the quad's 0 to 1 onto the glyph's rectangle; the negative height puts
    // the glyph's top at the top of the quad.
    sheet.SetVector(FastPropertyName("_MainTex_ST"), {uv.width, uv.height, uv.x, uv.y}, 0);
    sheet.SetVector(FastPropertyName("_Color"), {1.0f, 0.5f, 0.25f, 1.0f}, 0);
    const ColorRGBAf black{0, 0, 0, 1};
    gfx.Clear(7, &black, 1.0f, 0);
    ShaderPassContext context;
    fontShader.Apply(0, &sheet, context);
    AuthoredQuad quad(gfx, -1, -1, 1, 1, 0);
    quad.Draw();

    int checked = 0, inked = 0;
    for (int py = 1; py < 63; ++py)
        for (int px = 1; px < 63; ++px)
        {
            // Repeats the shader's mapping on the CPU: pixel centre to quad coordinate, then to
            // the uv rectangle, then to texels.
            const float u = (uv.x + (px + 0.5f) / 64.0f * uv.width) * width;
            const float v = (uv.y + (py + 0.5f) / 64.0f * uv.height) * height;
            // Centres close to a texel edge could land on either texel.
            if (std::fabs(u - std::round(u)) < 0.1f || std::fabs(v - std::round(v)) < 0.1f)
                continue;
            const int value = coverage(static_cast<int>(std::floor(u)), static_cast<int>(std::floor(v)));
            const uint32_t pixel = device.ReadPixel(px, py);
            // A coverage of 200, for example, gives 200, 100 and 50 over black.
            const int expected[3] = {value, static_cast<int>(std::lround(value * 0.5f)),
                                     static_cast<int>(std::lround(value * 0.25f))};
            for (int channel = 0; channel < 3; ++channel)
                EXPECT_NEAR(expected[channel], static_cast<int>((pixel >> (8 * channel)) & 0xFF), 1)
                    << px << "," << py << " channel " << channel;
            ++checked;
            inked += value > 128;
        }
    // Without these floors the loop could pass by skipping its pixels or by comparing an empty
    // glyph.
    EXPECT_GT(checked, 1000);
    EXPECT_GT(inked, 100);

    DestroyAndFreeObject(font);
    DestroyAndFreeObject(texture);
}
// The caster pass of each lit and unlit shader is its shadow-caster pass and packs the window depth into colour:
// a quad at clip depth 0.2 lies at window depth 0.6, which the four channels give back within one step of the last.
TEST_P(AuthoredShaderPixels, TheCasterPassesPackTheirDepthIntoColour)
{
    GLESTestDevice device(GetParam());
    VANTO_REQUIRE_GLES_DEVICE(device);
    GfxDeviceGLES& gfx = device.Device();
    AuthoredIdentityTransforms(gfx);
    for (const char* name : {"Diffuse", "Unlit"})
    {
        AuthoredPixelShader shader(name);
        ASSERT_TRUE(shader.IsSupported()) << name;
        const auto [caster, index] = shader.Get()->GetShadowCasterPass(shader.Get()->GetActiveSubShaderIndex());
        ASSERT_NE(nullptr, caster) << name;
        EXPECT_EQ(static_cast<uint32_t>(shader.PassCount() - 1), index) << name;
        // Alpha is 0 too, since it carries the fourth part of the depth; an undrawn pixel would
        // decode to 0 and fail.
        const ColorRGBAf black{0, 0, 0, 0};
        gfx.Clear(7, &black, 1.0f, 0);
        ShaderPassContext context;
        shader.Apply(static_cast<int>(index), nullptr, context);
        AuthoredQuad quad(gfx, -1, -1, 1, 1, 0.2f);
        quad.Draw();
        const uint32_t pixel = device.ReadPixel(32, 32);
        // Red is the coarsest part, and a step in each further channel weighs 255 times less. The
        // value 0.6 may arrive as red 153 with the rest 0, or as red 152 with green 255, which
        // decodes to the same depth. The tolerance below is one green step, about 0.000015.
        const double depth = (pixel & 0xFF) / 255.0 + (pixel >> 8 & 0xFF) / (255.0 * 255.0) +
                             (pixel >> 16 & 0xFF) / (255.0 * 255.0 * 255.0) +
                             (pixel >> 24 & 0xFF) / (255.0 * 255.0 * 255.0 * 255.0);
        EXPECT_NEAR(0.6, depth, 1.0 / (255.0 * 255.0)) << name << std::hex << " pixel " << pixel;
    }
}

} // namespace
} // namespace ShaderLab
