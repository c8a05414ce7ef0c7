#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Core/Image/ImageReference.h"
#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/Graphics/DeviceMatrices.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/ShaderPass.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/ShaderVariantCollection.h"
#include "Runtime/Shaders/TestData/AuthoredShaderTestSupport.h"
#include "Testing/GLES/GLESCallCounter.h"
#include "Testing/GLES/GLESTestDevice.h"

namespace
{
// One forward-base pass in two variants: green, and red under "WARMUP_GLES_RED"; depth always passes.
constexpr const char* kWarmUpGLESDescription = R"({
  "name": "Test/WarmUp",
  "subShaders": [ { "passes": [ { "name": "BASE", "tags": { "LightMode": "ForwardBase" },
                                  "variants": [ [], [ "WARMUP_GLES_RED" ] ],
                                  "state": { "zTest": 8, "zWrite": 1, "cull": 0 } } ] } ]
})";
constexpr const char* kWarmUpGLESText = R"(#version 100
#ifdef VERTEX
attribute vec4 in_POSITION0;
uniform highp mat4 glstate_matrix_mvp;
void main() { gl_Position = glstate_matrix_mvp * in_POSITION0; }
#endif
#ifdef FRAGMENT
#ifdef WARMUP_GLES_RED
void main() { gl_FragColor = vec4(1.0, 0.0, 0.0, 1.0); }
#else
void main() { gl_FragColor = vec4(0.0, 1.0, 0.0, 1.0); }
#endif
#endif
)";

constexpr uint32_t kWarmUpGLESCleared = 40u | 80u << 8 | 120u << 16 | 255u << 24;
constexpr uint32_t kWarmUpGLESRed = 0xFF0000FFu;

// The back buffer through the device's readback.
std::vector<uint32_t> ReadWholeBackBuffer(GLESTestDevice& device)
{
    std::vector<uint32_t> pixels(static_cast<size_t>(device.Width() * device.Height()));
    ImageReference image(device.Width(), device.Height(), device.Width() * 4, kTexFormatRGBA32, pixels.data());
    EXPECT_TRUE(device.Device().ReadbackImage(image, 0, 0, device.Width(), device.Height(), 0, 0));
    return pixels;
}

// The pass of the variant's keywords over the whole target, as a material draws it.
void DrawWarmUpGLESQuad(GfxDeviceGLES& gfx, Shader& shader, const char* keywords)
{
    const DeviceMatricesState saved(gfx);
    SetupOrthoProjection(gfx, -1.0f, 100.0f);
    gfx.SetWorldMatrix(Matrix4x4f::identity);
    ShaderPassContext context;
    context.keywords = ShaderKeywordSet::FromString(keywords);
    shader.GetIntShader()->subShaders[0]->GetPass(0)->Apply(0, nullptr, context, shader.GetInstanceID(), nullptr);
    gfx.ImmediateBegin(kPrimitiveQuads, nullptr);
    gfx.ImmediateVertex(0.0f, 0.0f, -1.0f);
    gfx.ImmediateVertex(0.0f, 1.0f, -1.0f);
    gfx.ImmediateVertex(1.0f, 1.0f, -1.0f);
    gfx.ImmediateVertex(1.0f, 0.0f, -1.0f);
    gfx.ImmediateEnd();
}

class ShaderVariantCollectionGLESTest : public testing::TestWithParam<int>
{
};

INSTANTIATE_TEST_SUITE_P(Levels, ShaderVariantCollectionGLESTest, testing::Values(2, 3),
                         [](const testing::TestParamInfo<int>& info) { return "Api" + std::to_string(info.param); });

// Warming up links the variant that was not made at load and draws a triangle that covers no pixel: the back
// buffer reads back as it was cleared. The first draw with the variant afterwards links nothing.
TEST_P(ShaderVariantCollectionGLESTest, WarmUpLinksTheVariantAndLeavesTheBackBufferAsItWas)
{
    GLESTestDevice device(GetParam());
    VANTO_REQUIRE_GLES_DEVICE(device);
    GfxDeviceGLES& gfx = device.Device();
    std::string error;
    Shader* shader = LoadBakedShader(kWarmUpGLESDescription, kWarmUpGLESText, error);
    ASSERT_NE(nullptr, shader) << error;
    ASSERT_TRUE(shader->IsSupported());
    auto* collection = static_cast<ShaderVariantCollection*>(
        Object::Produce(&TypeOf::ShaderVariantCollection, 0, kMemTest, kCreateObjectDefault));
    collection->GetShaders()[shader->GetInstanceID()] = {{"", 4}, {"WARMUP_GLES_RED", 4}};

    // Inside a frame the warm-up works in it.
    gfx.BeginFrame();
    const ColorRGBAf cleared{40.0f / 255.0f, 80.0f / 255.0f, 120.0f / 255.0f, 1.0f};
    gfx.Clear(7, &cleared, 1.0f, 0);
    {
        GLESCallCounter counter(gfx.GetApi());
        collection->WarmUp();
        EXPECT_TRUE(gfx.IsInsideFrame());
        EXPECT_EQ(1, counter.Count("glLinkProgram")) << "the red variant; the green one was linked at load";
        EXPECT_EQ(2, counter.DrawCalls());
        EXPECT_TRUE(counter.Errors().empty()) << counter.Errors()[0];
    }
    const std::vector<uint32_t> pixels = ReadWholeBackBuffer(device);
    for (size_t i = 0; i < pixels.size(); ++i)
        ASSERT_EQ(kWarmUpGLESCleared, pixels[i]) << "pixel " << i % 64 << ", " << i / 64;

    {
        GLESCallCounter counter(gfx.GetApi());
        DrawWarmUpGLESQuad(gfx, *shader, "WARMUP_GLES_RED");
        EXPECT_EQ(0, counter.Count("glLinkProgram"));
    }
    EXPECT_EQ(kWarmUpGLESRed, device.ReadPixel(32, 32)) << "the warmed variant is the one drawn";
    gfx.EndFrame();
    DestroyAndFreeObject(collection);
    DestroyAndFreeObject(shader);
}
} // namespace
