// Particle billboards drawn by a camera on OpenGL ES through the engine's cull, the particle preparation, the
// geometry jobs and the forward loop with "Particles/Alpha Blended": an opaque particle shows its colour exactly
// (white texture, white tint), over the quad its size gives at its distance.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Camera/CameraRender.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/GfxDeviceTestSupport.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/Mesh/StaticVertexFormat.h"
#include "Runtime/Particles/TestData/ParticleRendererTestSupport.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/TestData/AuthoredShaderTestSupport.h"
#include "Testing/GLES/GLESTestDevice.h"

namespace
{
using particletests::kParticleScreenSize;
using particletests::ParticleRendererTest;

class ParticleRendererPixelTest : public ParticleRendererTest
{
protected:
    void TearDown() override
    {
        ParticleRendererTest::TearDown();
        for (Object* object : m_Kept)
            DestroyAndFreeObject(object);
        if (m_Prepared)
        {
            if (m_OwnsPassContext)
                ShaderPassContext::DestroyGlobal();
            m_Builtins.reset();
            m_Swap.Restore();
        }
        m_Device.reset();
        SetCameraRenderEntry({});
    }

    GLESTestDevice& StartDevice()
    {
        RemoveMemoryDevice();
        m_Device = std::make_unique<GLESTestDevice>(3, kParticleScreenSize, kParticleScreenSize);
        return *m_Device;
    }
    // The device in the slots and a material on the particle shader.
    Material* PrepareDrawing()
    {
        m_Swap.Install(m_Device->Device());
        m_Prepared = true;
        StaticVertexFormat::ResolveAll();
        m_Builtins = std::make_unique<BuiltinTextures>();
        m_Builtins->Create();
        m_OwnsPassContext = gShaderPassContext == nullptr;
        if (m_OwnsPassContext)
            ShaderPassContext::CreateGlobal();
        std::string error;
        Shader* shader = LoadAuthoredShader("Particles-AlphaBlended", error);
        EXPECT_NE(nullptr, shader) << error;
        if (shader == nullptr)
            return nullptr;
        m_Kept.push_back(shader);
        EXPECT_TRUE(shader->IsSupported());
        Material* material = Material::CreateMaterial(shader, 0);
        m_Kept.push_back(material);
        InstallCameraRender();
        return material;
    }
    uint32_t Pixel(int x, int y) { return m_Device->ReadPixel(x, y) & 0xFFFFFFu; }

private:
    std::unique_ptr<GLESTestDevice> m_Device;
    GfxDeviceTestSwap m_Swap;
    std::unique_ptr<BuiltinTextures> m_Builtins;
    bool m_OwnsPassContext = false;
    bool m_Prepared = false;
    std::vector<Object*> m_Kept;
};
} // namespace

TEST_F(ParticleRendererPixelTest, AParticleOfSizeOneAtDistanceFiveShowsItsColourOverTheExpectedQuad)
{
    GLESTestDevice& gles = StartDevice();
    VANTO_REQUIRE_GLES_DEVICE(gles);
    Material* material = PrepareDrawing();
    ASSERT_NE(nullptr, material);
    Camera& camera = MakeCamera(Vector3f(0.0f, 0.0f, -5.0f));
    camera.SetAspect(1.0f);
    ASSERT_EQ(camera.GetFov(), 60.0f);
    camera.SetClearFlags(Camera::kClearSolidColor);
    camera.SetBackgroundColor(ColorRGBAf(10 / 255.0f, 20 / 255.0f, 30 / 255.0f, 1.0f));

    ParticleSystemRenderer& renderer = MakeRenderedSystem(1);
    renderer.SetMaterial(material->GetInstanceID(), 0);
    ParticleSystem& system = *renderer.FindParticleSystem();
    const uint32_t colour = 0xFF1E3CC8u; // (200, 60, 30, 255) as bytes in memory
    system.GetStore().color[0] = colour;
    system.PrepareUpdate(0.0f);
    system.ComputeBounds();
    system.FinishUpdate();
    Renderer::ProcessPendingRenderers(true);
    CameraStandaloneRender(camera, kCameraRenderSetViewport, nullptr, "");

    // A unit quad 5 away under a 60-degree view spans 64 / (10 tan 30°) ≈ 11.09 pixels about the centre.
    const float width = kParticleScreenSize / (10.0f * std::tan(3.14159265f / 6.0f));
    const int first = static_cast<int>(std::ceil(32.0f - width / 2.0f - 0.5f));
    const int last = static_cast<int>(std::floor(32.0f + width / 2.0f - 0.5f));
    const uint32_t background = 0x1E140Au;
    for (const int row : {32, 30, 35})
    {
        int covered = 0;
        int firstCovered = -1;
        for (int x = 0; x < kParticleScreenSize; ++x)
        {
            const uint32_t pixel = Pixel(x, row);
            if (pixel == background)
                continue;
            EXPECT_EQ(pixel, colour & 0xFFFFFFu) << "at " << x << "," << row;
            if (firstCovered < 0)
                firstCovered = x;
            ++covered;
        }
        EXPECT_NEAR(covered, last - first + 1, 1) << "row " << row;
        EXPECT_NEAR(firstCovered, first, 1) << "row " << row;
    }
    // Above and below the quad the background shows.
    EXPECT_EQ(Pixel(32, last + 3), background);
    EXPECT_EQ(Pixel(32, first - 3), background);
    EXPECT_EQ(Pixel(32, 32), colour & 0xFFFFFFu);
}

// A trail drawn by the renderer's second material slot through the same road: a world-space system whose one particle
// is at x = 1 with points back to x = -1, width 1, colour white on the trail, no particle quads.
TEST_F(ParticleRendererPixelTest, ATrailShowsOverTheRibbonItsPointsSpan)
{
    GLESTestDevice& gles = StartDevice();
    VANTO_REQUIRE_GLES_DEVICE(gles);
    Material* material = PrepareDrawing();
    ASSERT_NE(nullptr, material);
    Camera& camera = MakeCamera(Vector3f(0.0f, 0.0f, -5.0f));
    camera.SetAspect(1.0f);
    camera.SetClearFlags(Camera::kClearSolidColor);
    camera.SetBackgroundColor(ColorRGBAf(10 / 255.0f, 20 / 255.0f, 30 / 255.0f, 1.0f));

    ParticleSystemRenderer& renderer = MakeRenderedSystem(1);
    renderer.GetSettings().renderMode = kParticleRenderNone;
    renderer.SetMaterial(material->GetInstanceID(), 1);
    ParticleSystem& system = *renderer.FindParticleSystem();
    system.GetTrailModule().enabled = true;
    system.EnsureArrays();
    ParticleStore& store = system.GetStore();
    store.positionX[0] = 1.0f;
    store.PushTrailPoint(0, Vector3f(-1.0f, 0.0f, 0.0f));
    store.PushTrailPoint(0, Vector3f(0.0f, 0.0f, 0.0f));
    system.PrepareUpdate(0.0f);
    system.ComputeBounds();
    system.FinishUpdate();
    Renderer::ProcessPendingRenderers(true);
    CameraStandaloneRender(camera, kCameraRenderSetViewport, nullptr, "");

    // Two units wide and one high, 5 away: about 22 by 11 pixels about the centre.
    const uint32_t background = 0x1E140Au;
    EXPECT_EQ(Pixel(32, 32), 0xFFFFFFu);
    EXPECT_EQ(Pixel(24, 32), 0xFFFFFFu);
    EXPECT_EQ(Pixel(40, 32), 0xFFFFFFu);
    EXPECT_EQ(Pixel(32, 29), 0xFFFFFFu);
    EXPECT_EQ(Pixel(32, 24), background);
    EXPECT_EQ(Pixel(32, 40), background);
    EXPECT_EQ(Pixel(18, 32), background);
    EXPECT_EQ(Pixel(46, 32), background);
}
