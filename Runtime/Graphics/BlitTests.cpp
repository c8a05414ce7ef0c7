/*
 * Runs blits against a recording device and checks pass selection, target hints, texture
 * coordinates and the behaviour without copy shaders. The fixture builds a material with two
 * passes, so the number of quads shows how many passes were drawn. Immediate calls are noted and
 * then passed on to ShaderTestDevice; a recorded vertex takes the coordinates set last before it,
 * so a wrong order of calls would show in the numbers. Tests that blit in a loop clear the records
 * they read before each round.
 */
#include "Runtime/Graphics/Blit.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/TestData/ShaderSketch.h"
#include "Runtime/Shaders/TestData/ShaderTestDevice.h"
#include "Testing/LogCapture.h"

namespace
{
using namespace ShaderSketch;

// Writes down the quads a blit draws: per vertex its position and the coordinates of texture units 0 and 1.
class BlitRecordingDevice : public ShaderTestDevice
{
public:
    // u and v are indexed by texture unit; units above 1 are passed on but not recorded.
    struct Vertex
    {
        float x, y;
        float u[2], v[2];
    };

    void ImmediateBegin(int topology, const unsigned* channelMask) override
    {
        ++quads;
        ShaderTestDevice::ImmediateBegin(topology, channelMask);
    }
    void ImmediateTexCoordAll(float u, float v, float w) override
    {
        for (int unit = 0; unit < 2; ++unit)
            m_U[unit] = u, m_V[unit] = v;
        ShaderTestDevice::ImmediateTexCoordAll(u, v, w);
    }
    void ImmediateTexCoord(int unit, float u, float v, float w) override
    {
        if (unit >= 0 && unit < 2)
            m_U[unit] = u, m_V[unit] = v;
        ShaderTestDevice::ImmediateTexCoord(unit, u, v, w);
    }
    void ImmediateVertex(float x, float y, float z) override
    {
        // Takes a snapshot of the current coordinates. They are not reset between vertices or
        // quads, so a vertex without a coordinate call of its own repeats the last ones.
        vertices.push_back({x, y, {m_U[0], m_U[1]}, {m_V[0], m_V[1]}});
        ShaderTestDevice::ImmediateVertex(x, y, z);
    }

    void SetRenderTargetHintPlatform(RenderSurfaceBase* surface, int hint, int value) override
    {
        hints.push_back({surface, hint});
        ShaderTestDevice::SetRenderTargetHintPlatform(surface, hint, value);
    }

    int quads = 0;
    std::vector<Vertex> vertices;
    std::vector<std::pair<RenderSurfaceBase*, int>> hints;

private:
    float m_U[2] = {};
    float m_V[2] = {};
};

class BlitTest : public testing::Test
{
protected:
    BlitTest()
    {
        // The surface map is set up before a test makes its render textures, and the destructor
        // cleans it up only after they are destroyed.
        RenderTexture::InitializeSurfaceMap();
        twoPasses = shaders.Add(Parsed("Blit/Two", {SketchSubShader({SketchPass("A"), SketchPass("B")})}));
        material = Material::CreateMaterial(twoPasses, 0);
        material->SetName("Two");
    }
    ~BlitTest() override
    {
        for (RenderTexture* texture : m_Textures)
            DestroyAndFreeObject(texture);
        DestroyAndFreeObject(material);
        RenderTexture::CleanupSurfaceMap();
    }

    // The fixture keeps the pointer and destroys the texture in its destructor, so a test must not
    // free it itself.
    RenderTexture& MakeTexture(int width, int height)
    {
        auto* texture =
            static_cast<RenderTexture*>(Object::AssignNewInstanceID(VANTO_NEW(RenderTexture, kMemTest)(kMemTest)));
        texture->Reset();
        texture->SetWidth(width);
        texture->SetHeight(height);
        texture->AwakeFromLoad(0);
        m_Textures.push_back(texture);
        return *texture;
    }

    // Flags are 0, so Blit is asked neither to switch the target nor to bind the source as
    // "_MainTex"; the source still decides the flip and the quad's extent. The shared data is held
    // only for the length of the call.
    void BlitPass(Texture* source, int pass)
    {
        SharedMaterialData* data = material->AcquireSharedData();
        Graphics::Blit(context, source, nullptr, *data, material->GetName(), twoPasses, pass, 0, -1, {1, 1}, {0, 0});
        data->Release();
    }

    BlitRecordingDevice device;
    Shaders shaders;
    ShaderPassContext context;
    Shader* twoPasses;
    Material* material;

private:
    std::vector<RenderTexture*> m_Textures;
};

// Pass -1 draws one quad per pass of the first sub-shader; a pass past the last is refused with the pass count and
// draws nothing.
TEST_F(BlitTest, EveryPassDrawsItsQuadAndAPassOutOfRangeIsRefused)
{
    LogCapture log;
    // Quad counts add up over the test: two for -1, a third for pass 1, none after that.
    BlitPass(nullptr, -1);
    EXPECT_EQ(2, device.quads);
    BlitPass(nullptr, 1);
    EXPECT_EQ(3, device.quads);
    BlitPass(nullptr, 2);
    // Only -1 stands for all passes; -2 is out of range just like 2.
    BlitPass(nullptr, -2);
    EXPECT_EQ(3, device.quads) << "nothing drawn for a refused pass";
    EXPECT_EQ(1u, log.CountOf("Invalid pass number (2) for Graphics.Blit (Material \"Two\" with 2 passes)"));
    EXPECT_EQ(1u, log.CountOf("Invalid pass number (-2) for Graphics.Blit (Material \"Two\" with 2 passes)"));
}

// A multi-sampled blit target gets the multi-sample hint on its colour and depth surfaces only when the device has
// both store hints; a single-sampled one never does.
TEST_F(BlitTest, AMultiSampledTargetIsHintedOnlyWithBothStoreHints)
{
    GraphicsCaps& caps = GetGraphicsCaps();
    // The caps are reached by reference and shared, so the copy has to be put back for the tests
    // that follow.
    const GraphicsCaps saved = caps;
    caps.hasMultisampling = true;
    caps.supportsRenderTextures = 1;
    caps.npotRTSupport = 2;
    caps.maxRenderTextureSize = 4096;
    for (bool& format : caps.supportsRenderTextureFormat)
        format = true;
    for (uint32_t& mask : caps.msaaSampleMask)
        mask = ~0u;
    for (uint32_t& mask : caps.msaaDepthSampleMask)
        mask = ~0u;
    RenderTexture& multi = MakeTexture(16, 16);
    multi.SetAntiAliasing(4);
    multi.SetDepthFormat(2);
    RenderTexture& single = MakeTexture(16, 16);
    struct Case
    {
        bool first, second;
        RenderTexture* target;
        size_t hints;
    };
    // The four combinations of the two caps run on the multi-sampled texture; the last row shows
    // that both together still give no hint at one sample.
    for (const Case& c : {Case{false, false, &multi, 0}, Case{true, false, &multi, 0}, Case{false, true, &multi, 0},
                          Case{true, true, &multi, 2}, Case{true, true, &single, 0}})
    {
        caps.hasMultisampleStoreHint = c.first;
        caps.hasMultisampleStoreHint2 = c.second;
        device.hints.clear();
        Graphics::SetBlitTarget(c.target, 0, -1);
        // Stops the test on a wrong count, because the entries are indexed next.
        ASSERT_EQ(c.hints, device.hints.size()) << c.first << c.second << (c.target == &multi);
        if (c.hints == 2)
        {
            EXPECT_EQ(std::make_pair(multi.GetColorSurface(), 4), device.hints[0]);
            EXPECT_EQ(std::make_pair(multi.GetDepthSurface(), 4), device.hints[1]);
        }
    }
    // The texture must no longer be the active target when it is released. The caps come back
    // last, so the release still runs under the ones it was created with.
    RenderTexture::SetActive(nullptr);
    multi.Release();
    caps = saved;
}

// A source stored bottom-up (negative vertical texel size) is read with v reversed; the device's matrices come back.
TEST_F(BlitTest, ANegativeTexelHeightReversesTheVerticalCoordinates)
{
    RenderTexture& source = MakeTexture(64, 32);
    Matrix4x4f view = Matrix4x4f::identity;
    view.SetTranslate(Vector3f(3.0f, 0.0f, 0.0f));
    // Set once before both blits, so the check at the end covers the two of them.
    device.SetViewMatrix(view);
    for (const float sign : {1.0f, -1.0f})
    {
        SCOPED_TRACE(sign);
        source.SetTexelSizeY(sign / 32.0f);
        device.vertices.clear();
        BlitPass(&source, 0);
        ASSERT_EQ(4u, device.vertices.size());
        // With the negative sign the corners at y = 0 get v = 1 and those at y = 1 get v = 0; x, y
        // and u stay the same.
        const float bottom = sign > 0 ? 0.0f : 1.0f;
        const float expected[4][4] = {
            {0, 0, 0, bottom}, {0, 1, 0, 1 - bottom}, {1, 1, 1, 1 - bottom}, {1, 0, 1, bottom}};
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_EQ(expected[i][0], device.vertices[i].x) << i;
            EXPECT_EQ(expected[i][1], device.vertices[i].y) << i;
            EXPECT_EQ(expected[i][2], device.vertices[i].u[0]) << i;
            EXPECT_EQ(expected[i][3], device.vertices[i].v[0]) << i;
        }
    }
    EXPECT_EQ(3.0f, device.GetViewMatrix().GetPosition().x) << "the blit's orthographic view is undone";
}

// Two taps (1, 0) and (0, 1) on a 256 × 128 source are one texel apart in u and in v: 1/256 and 1/128; a flipped
// source mirrors v and the tap's v offset.
TEST_F(BlitTest, MultiTapOffsetsAreWholeTexelsOfTheSource)
{
    RenderTexture& source = MakeTexture(256, 128);
    // Each tap moves along one axis only, so a mix-up of u and v would show.
    const Vector2f taps[2] = {{1.0f, 0.0f}, {0.0f, 1.0f}};
    for (const bool flipped : {false, true})
    {
        SCOPED_TRACE(flipped);
        source.SetTexelSizeY(flipped ? -1.0f / 128.0f : 1.0f / 128.0f);
        device.vertices.clear();
        device.quads = 0;
        Graphics::BlitMultiTap(context, &source, nullptr, *material, 2, taps, -1);
        EXPECT_EQ(2, device.quads) << "one quad per pass";
        // Two passes of four corners each; the loop below compares the first pass's quad.
        ASSERT_EQ(8u, device.vertices.size());
        const float bottom = flipped ? 1.0f : 0.0f;
        const float top = flipped ? 0.0f : 1.0f;
        // The offset changes sign along with v: on a flipped source a corner at y = 1 expects v =
        // 0 - 1/128 in unit 1, while unit 0, whose tap has no y, stays at 0.
        const float dv = flipped ? -1.0f / 128.0f : 1.0f / 128.0f;
        const float base[4][2] = {{0, bottom}, {0, top}, {1, top}, {1, bottom}};
        for (int i = 0; i < 4; ++i)
        {
            const BlitRecordingDevice::Vertex& vertex = device.vertices[i];
            EXPECT_FLOAT_EQ(base[i][0] + 1.0f / 256.0f, vertex.u[0]) << i;
            EXPECT_FLOAT_EQ(base[i][1], vertex.v[0]) << i;
            EXPECT_FLOAT_EQ(base[i][0], vertex.u[1]) << i;
            EXPECT_FLOAT_EQ(base[i][1] + dv, vertex.v[1]) << i;
        }
        // The colour stays on the material after the blit. Red is the first tap's x in texels, so
        // 1 and not 1/256.
        const ColorRGBAf offsets = material->GetColor(FastPropertyName("_BlurOffsets"));
        EXPECT_EQ(1.0f, offsets.r);
        EXPECT_EQ(flipped ? 1.0f : 0.0f, offsets.a) << "the flip travels with the first tap";
    }
}

// Without a copy shader to find, the plain copy reports once per try and draws nothing.
TEST_F(BlitTest, AMissingCopyShaderIsReportedAndTheCopyDoesNothing)
{
    LogCapture log;
    RenderTexture& source = MakeTexture(16, 16);
    // Drops identifiers that an earlier test may have left, so that the shader lookup really runs.
    Graphics::ForgetBlitMaterials();
    Graphics::BlitTexture(context, &source, nullptr);
    EXPECT_EQ(0, device.quads);
    // At least one, not exactly one: an attempt tries both copy shaders, and both failures give
    // the same text.
    EXPECT_LE(1u, log.CountOf("Unable to use Blit. Shader is not yet initialized!"));
    EXPECT_EQ(nullptr, Graphics::GetBlitCopyMaterial());
}
} // namespace
