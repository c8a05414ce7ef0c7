/*
 * Draws a quad with the authored Diffuse shader on a GLES device and compares pixels read back
 * with colours computed in the test. LitDiffuseShader applies one pass, LitQuad supplies the
 * geometry and LitPixelNear allows one 8-bit step of error. The first test takes its light
 * constants from culling and forward assignment; the other two write them into the device through
 * DiffuseBaseInputs. Constants and keywords must be set before the pass is applied, and the pass
 * applied before the draw. Shaders, textures and buffers live in an inner scope that ends before
 * the previous device is restored.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "Runtime/Camera/ForwardLights.h"
#include "Runtime/Camera/LightCulling.h"
#include "Runtime/Camera/LightTestSupport.h"
#include "Runtime/Camera/RenderLoops/RenderNodeShadingInputs.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Core/Math/SphericalHarmonicsL2.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/DrawBuffersRange.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/GfxDeviceTestSupport.h"
#include "Runtime/GfxDevice/VertexDeclarationCache.h"
#include "Runtime/Graphics/LightmapSettings.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/ShaderPass.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/TestData/AuthoredShaderTestSupport.h"
#include "Testing/GLES/GLESTestDevice.h"

namespace
{
// The authored diffuse shader, baked, read and awoken on the current device.
class LitDiffuseShader
{
public:
    LitDiffuseShader()
    {
        std::string error;
        m_Shader = LoadAuthoredShader("Diffuse", error);
        // The ASSERT macros return from the enclosing function and so can't be used in a
        // constructor. A failed load is recorded here without stopping, and the destructor checks
        // for null.
        EXPECT_NE(nullptr, m_Shader) << error;
    }
    ~LitDiffuseShader()
    {
        if (m_Shader != nullptr)
            DestroyAndFreeObject(m_Shader);
    }
    LitDiffuseShader(const LitDiffuseShader&) = delete;
    LitDiffuseShader& operator=(const LitDiffuseShader&) = delete;

    bool IsSupported() const { return m_Shader->IsSupported(); }
    // Applies pass number index of the active subshader: the tests use 0 for the base pass and 1
    // for the add pass. The sheet and the context both feed the state key and the program choice,
    // so finish changing them before this call.
    void Apply(int index, const ShaderPropertySheet& sheet, ShaderPassContext& context)
    {
        const ShaderLab::IntShader& form = *m_Shader->GetIntShader();
        ShaderLab::Pass& pass = *form.subShaders[form.activeSubShader]->passes[index];
        const uint32_t key =
            ShaderLab::ComputeStateKey(pass.GetState().GetStateProperties(), &sheet, &context.properties);
        // The state objects are prepared under the same key that pass.Apply receives below. A key
        // computed from another sheet or context would name a different state.
        pass.GetState().PrepareStateObjects(key, &sheet, &context.properties);
        ShaderLab::SubProgram* chosen[ShaderLab::kProgramKindCount] = {};
        pass.Apply(key, &sheet, context, m_Shader->GetInstanceID(), chosen);
    }

private:
    Shader* m_Shader;
};

// A full-target quad in clip space facing +z.
class LitQuad
{
public:
    // The quad keeps a reference to the device and frees its buffer through it, so the device must
    // outlive the quad.
    explicit LitQuad(GfxDeviceGLES& gfx) : m_Gfx(gfx)
    {
        struct Vertex
        {
            float x, y, z;
            float u, v;
            float nx, ny, nz;
        };
        // Two triangles cover -1 to 1 in x and y. With the identity matrices the tests set, these
        // positions are already clip coordinates. The texture coordinates run from (0, 0) at the
        // lower left to (1, 1) at the upper right, which fixes where each lightmap texel lands.
        const Vertex vertices[] = {{-1, -1, 0, 0, 0, 0, 0, 1}, {1, 1, 0, 1, 1, 0, 0, 1},  {1, -1, 0, 1, 0, 0, 0, 1},
                                   {-1, -1, 0, 0, 0, 0, 0, 1}, {-1, 1, 0, 0, 1, 0, 0, 1}, {1, 1, 0, 1, 1, 0, 0, 1}};
        m_Buffer = gfx.CreateVertexBuffer();
        gfx.UpdateBuffer(m_Buffer, 0, 0, sizeof vertices, vertices, false);
        ChannelInfoArray layout{};
        // The second number in each entry is a byte offset into Vertex: three position floats put
        // the texture coordinates at 12, and two more floats put the normal at 20. Changing Vertex
        // means changing these offsets too; the stride follows through sizeof.
        layout[kVertexChannelPosition] = {0, 0, 0, 3};
        layout[kVertexChannelTexCoord0] = {0, 12, 0, 2};
        layout[kVertexChannelTexCoord1] = {0, 12, 0, 2}; // the lightmap coordinates follow the texture's
        layout[kVertexChannelNormal] = {0, 20, 0, 3};
        m_Declaration = gfx.GetVertexDeclaration(layout);
        m_Stream = {m_Buffer, sizeof(Vertex)};
        m_Range.vertexCount = 6;
    }
    ~LitQuad() { m_Gfx.DeleteBuffer(m_Buffer); }
    LitQuad(const LitQuad&) = delete;
    LitQuad& operator=(const LitQuad&) = delete;
    void Draw() { m_Gfx.DrawBuffers(nullptr, &m_Stream, 1, &m_Range, 1, m_Declaration, nullptr); }

private:
    GfxDeviceGLES& m_Gfx;
    GfxBuffer* m_Buffer;
    VertexDeclaration* m_Declaration;
    VertexStreamSource m_Stream;
    DrawBuffersRange m_Range;
};

// Red is taken from the lowest byte, then green and blue; alpha is ignored. Expected values above
// 1 are clamped as an 8-bit target would do, then rounded: 0.6 becomes floor(153.5) = 153, so 152
// to 154 pass.
bool LitPixelNear(uint32_t actual, const float expected[3])
{
    for (int channel = 0; channel < 3; ++channel)
    {
        const int a = static_cast<int>((actual >> (8 * channel)) & 0xFF);
        const int e = static_cast<int>(std::floor(std::min(expected[channel], 1.0f) * 255.0f + 0.5f));
        if (a - e > 1 || e - a > 1)
            return false;
    }
    return true;
}

class ForwardLightsPixelTest : public LightTestBase, public ::testing::WithParamInterface<int>
{
};

// The parameter goes to the GLESTestDevice constructor, so the tests run once with 2 and once with
// 3, named with the suffix Api2 or Api3.
INSTANTIATE_TEST_SUITE_P(Levels, ForwardLightsPixelTest, testing::Values(2, 3),
                         [](const testing::TestParamInfo<int>& info) { return "Api" + std::to_string(info.param); });

// One directional light at 60° to the quad's normal and a flat ambient, set through the light culling, the
// forward assignment and the render settings: albedo × (ambient + colour × cos 60°) at the centre; a second
// light drawn in the add pass adds albedo × its colour × its cosine.
TEST_P(ForwardLightsPixelTest, TheDiffuseShaderSeesTheLightAndAmbientConstants)
{
    GLESTestDevice device(GetParam());
    VANTO_REQUIRE_GLES_DEVICE(device);
    GfxDeviceGLES& gfx = device.Device();
    GfxDeviceTestSwap swap;
    swap.Install(gfx);
    gfx.SetProjectionMatrix(Matrix4x4f::identity);
    gfx.SetViewMatrix(Matrix4x4f::identity);
    gfx.SetWorldMatrix(Matrix4x4f::identity);
    {
        // The expected values multiply the colours exactly as written, so the colour space set
        // here must not convert them. This inner scope also destroys the shader and the quad while
        // the test device is still installed.
        ScopedLightColorSpace gamma(0);
        LitDiffuseShader diffuse;
        ASSERT_TRUE(diffuse.IsSupported());

        // The light shines along its forward axis; the shader lights with the direction back to it.
        const float angle = 60.0f * 0.017453292f;
        Light& sun =
            MakeLight("Sun", kLightDirectional, Vector3f(0, 0, 0), Vector3f(0.0f, -std::sin(angle), -std::cos(angle)));
        sun.SetColor(ColorRGBAf(0.8f, 0.6f, 0.4f, 1.0f));
        // The direction is already of unit length, since 0.36 + 0.64 = 1. The way back to the
        // light is (0.6, 0, 0.8), which gives a cosine of 0.8 with the +z normal.
        Light& fill = MakeLight("Fill", kLightDirectional, Vector3f(0, 0, 0), Vector3f(-0.6f, 0.0f, -0.8f));
        fill.SetColor(ColorRGBAf(0.1f, 0.2f, 0.3f, 1.0f));
        // Half intensity turns the colour (0.1, 0.2, 0.3) into the (0.05, 0.1, 0.15) used as
        // fillColour below.
        fill.SetIntensity(0.5f);

        RenderSettings settings(kMemTest);
        settings.Reset();
        settings.m_AmbientMode = kAmbientFlat;
        settings.m_AmbientSkyColor = ColorRGBAf(0.2f, 0.3f, 0.4f, 1.0f);
        settings.PushAmbientVectors();

        LightCullingInput input;
        ActiveLights active;
        CullLights(GetLightManager(), input, active);
        ASSERT_TRUE(active.hasMainLight);
        // The candidates below refer to lights by their index in active.lights, so the test has to
        // know that the sun is element 0 before it builds them.
        ASSERT_EQ(&sun.GetLightData(), active.lights[0].lightData);
        const ForwardLightCandidate candidates[] = {{0, 1.0f}, {1, 0.5f}};
        ForwardLightSettings assignment;
        assignment.pixelLightLimit = 4;
        dynamic_array<uint8_t> blocks(kMemTest);
        ForwardLightObject object;
        const size_t offset = AssignForwardLights(blocks, candidates, 2, active, object, false, assignment);
        // The assignment returns an offset, and the block is a reference into the blocks array.
        // That array must therefore stay alive and unchanged until both passes have read the
        // block.
        const ForwardLightBlock& block = GetForwardLightBlock(blocks, offset);
        // Only the fill light counts as a pixel light, although the limit is 4: the sun is the
        // block's main light and belongs to the base pass.
        ASSERT_EQ(1, block.pixelCount);

        ShaderPropertySheet sheet(kMemTempAlloc);
        // A single white texel makes the texture neutral, so the albedo is _Color alone.
        const uint8_t white[4] = {255, 255, 255, 255};
        const TextureID texture = gfx.AllocTextureID();
        gfx.UploadTexture2D(texture, kTexDim2D, white, sizeof white, 1, 1, 4, 1, 0, 0, 0);
        gfx.SetTextureParams(texture, kTexDim2D, 0, 1, 0, false, false, 0.0f, 1);
        sheet.SetTextureProperty(FastPropertyName("_MainTex"), static_cast<int32_t>(texture), kTexDim2D, 0);
        sheet.SetVector(FastPropertyName("_MainTex_ST"), {1, 1, 0, 0}, 0);
        const float albedo[3] = {1.0f, 0.8f, 0.5f};
        sheet.SetVector(FastPropertyName("_Color"), {albedo[0], albedo[1], albedo[2], 1}, 0);

        ShaderPassContext context;
        const ColorRGBAf black{0, 0, 0, 1};
        gfx.Clear(7, &black, 1.0f, 0);
        SetupForwardBaseLights(gfx, block, context, nullptr, nullptr);
        diffuse.Apply(0, sheet, context);
        LitQuad quad(gfx);
        quad.Draw();
        const float sky[3] = {0.2f, 0.3f, 0.4f};
        const float sunColour[3] = {0.8f, 0.6f, 0.4f};
        float expected[3];
        // With cos 60° = 0.5, red is 1.0 × (0.2 + 0.4) = 0.6, green 0.8 × (0.3 + 0.3) = 0.48 and
        // blue 0.5 × (0.4 + 0.2) = 0.3.
        for (int c = 0; c < 3; ++c)
            expected[c] = albedo[c] * (sky[c] + sunColour[c] * 0.5f);
        const uint32_t base = device.ReadPixel(32, 32);
        EXPECT_TRUE(LitPixelNear(base, expected)) << std::hex << base;

        // The target is not cleared between the passes, so this draw must blend onto the base
        // result. The same context is reused, and the setup call replaces the base pass's light
        // constants in it and on the device.
        SetupForwardAddLight(gfx, *block.GetPixelLight(0), context, nullptr, nullptr, 1.0f);
        diffuse.Apply(1, sheet, context);
        quad.Draw();
        const float fillColour[3] = {0.05f, 0.1f, 0.15f};
        // The sum continues from the base values: red 0.6 + 0.04 = 0.64, green 0.48 + 0.064 =
        // 0.544, blue 0.3 + 0.06 = 0.36.
        for (int c = 0; c < 3; ++c)
            expected[c] += albedo[c] * fillColour[c] * 0.8f;
        const uint32_t added = device.ReadPixel(32, 32);
        EXPECT_TRUE(LitPixelNear(added, expected)) << std::hex << added;
        gfx.DeleteTexture(texture);
    }
    // The light objects are destroyed while the test device is still installed, and both lists are
    // then emptied so that they hold no destroyed objects.
    for (GameObject* gameObject : m_Created)
        DestroyGameObjectHierarchy(*gameObject);
    m_Created.clear();
    m_CreatedIDs.clear();
    swap.Restore();
}

// The lit base pass's own inputs for one quad: a white albedo texture tinted by _Color, and a light at 60° to the
// quad's normal whose term the lightmapped variants must leave out.
// Built-in vectors live in the device's slots, not in a material's sheet.
void SetBuiltin(GfxDevice& gfx, const char* name, const Vector4f& value)
{
    // A linear search by exact name finds the slot. An unknown name fails the test below instead
    // of leaving the constant quietly unset.
    for (int slot = 0; slot < kBuiltinVectorCount; ++slot)
    {
        if (std::strcmp(GetBuiltinVectorParamName(slot), name) == 0)
        {
            gfx.SetBuiltinVector(slot, value);
            return;
        }
    }
    ADD_FAILURE() << "no built-in vector " << name;
}

// Stands in for culling and assignment where a test needs only known light constants. It owns the
// albedo texture, so it must outlive the draws that use its sheet and be destroyed before the
// device.
struct DiffuseBaseInputs
{
    explicit DiffuseBaseInputs(GfxDeviceGLES& device) : gfx(device), sheet(kMemTempAlloc)
    {
        const uint8_t white[4] = {255, 255, 255, 255};
        albedoTexture = gfx.AllocTextureID();
        gfx.UploadTexture2D(albedoTexture, kTexDim2D, white, sizeof white, 1, 1, 4, 1, 0, 0, 0);
        gfx.SetTextureParams(albedoTexture, kTexDim2D, 0, 1, 0, false, false, 0.0f, 1);
        sheet.SetTextureProperty(FastPropertyName("_MainTex"), static_cast<int32_t>(albedoTexture), kTexDim2D, 0);
        sheet.SetVector(FastPropertyName("_MainTex_ST"), {1, 1, 0, 0}, 0);
        sheet.SetVector(FastPropertyName("_Color"), {albedo[0], albedo[1], albedo[2], 1}, 0);
        const float angle = 60.0f * 0.017453292f;
        // This is the direction towards the light, not the one it shines along, so nothing is
        // negated here. The w of 0 marks a directional light.
        SetBuiltin(gfx, "_WorldSpaceLightPos0", {0.0f, std::sin(angle), std::cos(angle), 0.0f});
        SetBuiltin(gfx, "_LightColor0", {0.8f, 0.6f, 0.4f, 1.0f});
    }
    ~DiffuseBaseInputs() { gfx.DeleteTexture(albedoTexture); }
    DiffuseBaseInputs(const DiffuseBaseInputs&) = delete;
    DiffuseBaseInputs& operator=(const DiffuseBaseInputs&) = delete;

    GfxDeviceGLES& gfx;
    ShaderPropertySheet sheet;
    TextureID albedoTexture{};
    const float albedo[3] = {1.0f, 0.8f, 0.5f};
    const float lambertLight[3] = {0.4f, 0.3f, 0.2f}; // the light colour × cos 60°
};

// A statically lightmapped quad, its keyword and texture set up as a node with lightmap 0: every pixel is the
// lightmap texel under it × albedo, with the light (baked into the map) and the ambient left out.
TEST_P(ForwardLightsPixelTest, ALightmappedQuadShowsTheTexelTimesTheAlbedo)
{
    GLESTestDevice device(GetParam());
    VANTO_REQUIRE_GLES_DEVICE(device);
    GfxDeviceGLES& gfx = device.Device();
    GfxDeviceTestSwap swap;
    swap.Install(gfx);
    gfx.SetProjectionMatrix(Matrix4x4f::identity);
    gfx.SetViewMatrix(Matrix4x4f::identity);
    gfx.SetWorldMatrix(Matrix4x4f::identity);
    {
        ScopedLightColorSpace gamma(0);
        LitDiffuseShader diffuse;
        ASSERT_TRUE(diffuse.IsSupported());
        DiffuseBaseInputs inputs(gfx);
        // The ambient is deliberately not zero. If the lightmapped variant added it, green would
        // rise by 0.8 × 0.3 = 0.24, about 61 steps of 255, and the comparison would fail.
        SetBuiltin(gfx, "glstate_lightmodel_ambient", {0.3f, 0.3f, 0.3f, 1.0f});

        // A 2 × 2 lightmap read with point filtering; its scale and offset pick the lower left 2 × 2 of a 4 × 4
        // atlas, so each quarter of the quad shows one texel.
        const uint8_t texels[16] = {200, 40, 90, 255, 20, 180, 60, 255, 120, 120, 250, 255, 255, 128, 0, 255};
        const TextureID lightmap = gfx.AllocTextureID();
        gfx.UploadTexture2D(lightmap, kTexDim2D, texels, sizeof texels, 2, 2, 4, 1, 0, 0, 0);
        gfx.SetTextureParams(lightmap, kTexDim2D, 0, 1, 0, false, false, 0.0f, 1);
        SharedLightmapSettingsData lightmaps(kMemTest);
        lightmaps.m_LightmapsMode = kLightmapsModeNonDirectional;
        // This entry becomes index 0, the one passed to SetupLightmapTextures below. Its second
        // texture keeps the default ID, as the mode is non-directional.
        lightmaps.m_Baked.push_back({lightmap, TextureID()});
        // Scale 1 and offset 0 spread the whole 2 × 2 map over the quad.
        SetBuiltin(gfx, "vanto_LightmapST", {1, 1, 0, 0});

        ShaderPassContext context;
        SetupLightmapTextures(lightmaps, 0, kLightmapIndexNone, context);
        // The decode values have to leave the texel as stored, because the expected colour is
        // texel / 255 × albedo with no further factor.
        SetLightmapDecodeValues(Vector4f(1, 1, 0, 0), Vector4f(1, 1, 0, 0), context);
        ASSERT_TRUE(context.keywords.IsEnabled(kShaderKeywordLightmapOn));
        const ColorRGBAf black{0, 0, 0, 1};
        gfx.Clear(7, &black, 1.0f, 0);
        diffuse.Apply(0, inputs.sheet, context);
        LitQuad quad(gfx);
        quad.Draw();

        // Each sample lies in the middle of a quarter, far from texel borders. Texels count along
        // x first, then upwards: texel 1 holds (20, 180, 60) and shows at the lower right as (20,
        // 144, 30) after the albedo.
        const struct
        {
            int x, y, texel;
        } quarters[] = {{16, 16, 0}, {48, 16, 1}, {16, 48, 2}, {48, 48, 3}};
        for (const auto& quarter : quarters)
        {
            float expected[3];
            for (int c = 0; c < 3; ++c)
                expected[c] = inputs.albedo[c] * (texels[4 * quarter.texel + c] / 255.0f);
            const uint32_t pixel = device.ReadPixel(quarter.x, quarter.y);
            EXPECT_TRUE(LitPixelNear(pixel, expected)) << "texel " << quarter.texel << ": " << std::hex << pixel;
        }
        gfx.DeleteTexture(lightmap);
    }
    swap.Restore();
}

// A quad lit by probes a quarter of the way from probe A to probe B: its ambient is the probes' coefficients
// blended 3 : 1 and evaluated at its normal, added to the light's term. Probe B has a linear and a quadratic term
// along the normal, so a wrong packing or evaluation shows.
TEST_P(ForwardLightsPixelTest, AnObjectBetweenTwoProbesShowsTheirBlendedLighting)
{
    GLESTestDevice device(GetParam());
    VANTO_REQUIRE_GLES_DEVICE(device);
    GfxDeviceGLES& gfx = device.Device();
    GfxDeviceTestSwap swap;
    swap.Install(gfx);
    gfx.SetProjectionMatrix(Matrix4x4f::identity);
    gfx.SetViewMatrix(Matrix4x4f::identity);
    gfx.SetWorldMatrix(Matrix4x4f::identity);
    {
        ScopedLightColorSpace gamma(0);
        LitDiffuseShader diffuse;
        ASSERT_TRUE(diffuse.IsSupported());
        DiffuseBaseInputs inputs(gfx);

        // Coefficient order per channel: 1, y, z, x, xy, yz, 3z² − 1, xz, x² − y².
        SphericalHarmonicsL2 a, b;
        // Only some coefficients are assigned below; the rest must be zero for the expected sum to
        // hold.
        a.SetZero();
        b.SetZero();
        const float aConstant[3] = {0.4f, 0.1f, 0.05f};
        const float bConstant[3] = {0.1f, 0.2f, 0.3f};
        for (int c = 0; c < 3; ++c)
        {
            a.GetCoefficient(c, 0) = aConstant[c];
            b.GetCoefficient(c, 0) = bConstant[c];
            b.GetCoefficient(c, 2) = 0.08f; // along z
            b.GetCoefficient(c, 6) = 0.04f; // 3z² − 1: 2 at the normal
            b.GetCoefficient(c, 3) = 0.5f;  // along x: nothing at the normal
        }
        SphericalHarmonicsL2 blended;
        blended.SetZero();
        blended.AddWeighted(a, 0.75f);
        blended.AddWeighted(b, 0.25f);
        static const char* const kSHNames[7] = {"vanto_SHAr", "vanto_SHAg", "vanto_SHAb", "vanto_SHBr",
                                                "vanto_SHBg", "vanto_SHBb", "vanto_SHC"};
        // The 27 floats are stored channel by channel, nine each: red from 0, green from 9, blue
        // from 18.
        const float* s = blended.m_Coefficients;
        for (int c = 0; c < 3; ++c)
        {
            const float* k = s + 9 * c;
            // The term k[6] × (3z² − 1) is split for the shader: −k[6] joins the constant in w,
            // and 3 × k[6] goes with z² in the second vector. For red at the normal this gives
            // 0.315 + 0.02 + 0.03 = 0.365, the same as the probe value computed below.
            SetBuiltin(gfx, kSHNames[c], {k[3], k[1], k[2], k[0] - k[6]});
            SetBuiltin(gfx, kSHNames[3 + c], {k[4], k[5], 3.0f * k[6], k[7]});
        }
        // The last vector holds the x² − y² coefficient of each channel, at index 9 × c + 8.
        SetBuiltin(gfx, kSHNames[6], {s[8], s[17], s[26], 1.0f});

        ShaderPassContext context;
        // No light setup call runs in this test, so the probe keyword must be enabled by hand
        // before Apply picks the shader variant.
        context.keywords.Enable(GetShaderKeywordMap().Create("VANTO_LIGHTPROBES_ON"));
        const ColorRGBAf black{0, 0, 0, 1};
        gfx.Clear(7, &black, 1.0f, 0);
        diffuse.Apply(0, inputs.sheet, context);
        LitQuad quad(gfx);
        quad.Draw();

        float expected[3];
        for (int c = 0; c < 3; ++c)
        {
            // At the normal (0, 0, 1) only the constant, z and 3z² − 1 terms remain. For green the
            // probe gives 0.075 + 0.25 × 0.36 = 0.165; with the light's 0.3 and the albedo's 0.8
            // the pixel is 0.372.
            const float probe = 0.75f * aConstant[c] + 0.25f * (bConstant[c] + 0.08f + 2.0f * 0.04f);
            expected[c] = inputs.albedo[c] * (probe + inputs.lambertLight[c]);
        }
        const uint32_t pixel = device.ReadPixel(32, 32);
        EXPECT_TRUE(LitPixelNear(pixel, expected)) << std::hex << pixel;
    }
    swap.Restore();
}
} // namespace
