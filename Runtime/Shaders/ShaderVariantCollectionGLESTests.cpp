/*
 * Runs a collection's warm-up on the GLES device at levels 2 and 3 and counts the GL calls it
 * makes. The steps depend on their order: clear, warm up, read the back buffer, and only then draw
 * visibly with the warmed variant, all inside one frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Core/Image/ImageReference.h"
#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Shaders/ShaderVariantCollection.h"
#include "Runtime/Shaders/TestData/AuthoredShaderTestSupport.h"
#include "Runtime/Shaders/TestData/WarmUpShader.h"
#include "Testing/GLES/GLESCallCounter.h"
#include "Testing/GLES/GLESTestDevice.h"

namespace
{
// Red sits in the lowest byte and alpha in the highest, so this equals 0xFF785028. The test clears
// with the same numbers divided by 255, which lets the comparison be exact.
constexpr uint32_t kWarmUpGLESCleared = 40u | 80u << 8 | 120u << 16 | 255u << 24;
constexpr uint32_t kWarmUpGLESRed = 0xFF0000FFu;

// The back buffer through the device's readback.
std::vector<uint32_t> ReadWholeBackBuffer(GLESTestDevice& device)
{
    // One 32-bit value per pixel, which is why the image's row size is the width times 4.
    std::vector<uint32_t> pixels(static_cast<size_t>(device.Width() * device.Height()));
    ImageReference image(device.Width(), device.Height(), device.Width() * 4, kTexFormatRGBA32, pixels.data());
    EXPECT_TRUE(device.Device().ReadbackImage(image, 0, 0, device.Width(), device.Height(), 0, 0));
    return pixels;
}

// The parameter is the API level handed to the test device; it also ends the test's name, as in
// Api2.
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
    Shader* shader = LoadBakedShader(WarmUpShader::Description(1), WarmUpShader::Text(1), error);
    ASSERT_NE(nullptr, shader) << error;
    ASSERT_TRUE(shader->IsSupported());
    const std::string red = WarmUpShader::Keyword(0);
    auto* collection = static_cast<ShaderVariantCollection*>(
        Object::Produce(&TypeOf::ShaderVariantCollection, 0, kMemTest, kCreateObjectDefault));
    // The first entry has no keywords and its program already exists after loading; the second
    // needs a new one. Two draws but a single link are therefore expected.
    collection->GetShaders()[shader->GetInstanceID()] = {{"", 4}, {red.c_str(), 4}};

    // Inside a frame the warm-up works in it.
    gfx.BeginFrame();
    const ColorRGBAf cleared{40.0f / 255.0f, 80.0f / 255.0f, 120.0f / 255.0f, 1.0f};
    gfx.Clear(7, &cleared, 1.0f, 0);
    {
        GLESCallCounter counter(gfx.GetApi());
        collection->WarmUp();
        // The frame was begun by the test, so the warm-up must not end it.
        EXPECT_TRUE(gfx.IsInsideFrame());
        EXPECT_EQ(1, counter.Count("glLinkProgram")) << "the red variant; the green one was linked at load";
        EXPECT_EQ(2, counter.DrawCalls());
        EXPECT_TRUE(counter.Errors().empty()) << counter.Errors()[0];
    }
    // Has to be read before the quad below is drawn, since that changes the pixels.
    const std::vector<uint32_t> pixels = ReadWholeBackBuffer(device);
    // The message takes rows as 64 pixels wide: index 130 is reported as 2, 2.
    for (size_t i = 0; i < pixels.size(); ++i)
        ASSERT_EQ(kWarmUpGLESCleared, pixels[i]) << "pixel " << i % 64 << ", " << i / 64;

    {
        // A fresh counter, so the link made during the warm-up is not counted again.
        GLESCallCounter counter(gfx.GetApi());
        WarmUpShader::DrawQuad(gfx, *shader, red);
        EXPECT_EQ(0, counter.Count("glLinkProgram"));
    }
    EXPECT_EQ(kWarmUpGLESRed, device.ReadPixel(32, 32)) << "the warmed variant is the one drawn";
    gfx.EndFrame();
    DestroyAndFreeObject(collection);
    DestroyAndFreeObject(shader);
}
} // namespace
