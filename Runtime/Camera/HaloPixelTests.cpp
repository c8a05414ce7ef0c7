#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "Runtime/Camera/BuiltinPassShaders.h"
#include "Runtime/Camera/HaloRendering.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/GfxDeviceTestSupport.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/CameraTestSupport.h"
#include "Runtime/Graphics/CullResults.h"
#include "Runtime/Graphics/GraphicsSettings.h"
#include "Runtime/Graphics/Mesh/StaticVertexFormat.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/TestData/AuthoredShaderTestSupport.h"
#include "Testing/GLES/GLESTestDevice.h"

namespace
{
// The built-in falloff texel (i, j) of its 64 × 64: 1 at the centre to 0 at the inscribed circle.
float FalloffTexel(int i, int j)
{
    const int x = std::clamp(i, 0, 63);
    const int y = std::clamp(j, 0, 63);
    const float dx = (float(x - 32) + 0.5f) / 32.0f;
    const float dy = (float(y - 32) + 0.5f) / 32.0f;
    return std::floor((1.0f - std::min(dx * dx + dy * dy, 1.0f)) * 255.0f + 0.5f);
}

// The falloff's alpha (0..255) sampled bilinearly at (u, v), its edges clamped.
float FalloffAt(float u, float v)
{
    const float x = u * 64.0f - 0.5f;
    const float y = v * 64.0f - 0.5f;
    const int i = int(std::floor(x));
    const int j = int(std::floor(y));
    const float fx = x - float(i);
    const float fy = y - float(j);
    const float bottom = FalloffTexel(i, j) * (1 - fx) + FalloffTexel(i + 1, j) * fx;
    const float top = FalloffTexel(i, j + 1) * (1 - fx) + FalloffTexel(i + 1, j + 1) * fx;
    return bottom * (1 - fy) + top * fy;
}

// A 64 × 64 OpenGL ES target, the authored halo shader named by the graphics settings and the built-in falloff
// texture as "_HaloFalloff"; an orthographic camera eight units across, so that a halo's fan lies flat on the
// screen and its texture coordinates follow the pixels linearly.
class HaloPixelTest : public CameraTestBase
{
protected:
    void TearDown() override
    {
        GetRenderManager().SetCurrentCamera(nullptr);
        CameraTestBase::TearDown();
        if (m_HasDevice)
        {
            m_Settings.GetBuiltinShaderSettings(kBuiltinLightHalo) = {};
            if (Material* material = GetBuiltinPassMaterial(kBuiltinLightHalo))
                DestroyAndFreeObject(material);
            SetManagerByIndex(ManagerContext::kGraphicsSettings, m_PreviousSettings);
            if (m_Shader != nullptr)
                DestroyAndFreeObject(m_Shader);
            if (m_OwnsContext)
                ShaderPassContext::DestroyGlobal();
            m_Builtins.reset();
            m_Swap.Restore();
        }
        m_Device.reset();
    }

    bool StartDevice()
    {
        m_Swap.Install(m_Device->Device());
        m_HasDevice = true;
        StaticVertexFormat::ResolveAll();
        m_Builtins = std::make_unique<BuiltinTextures>();
        m_Builtins->Create();
        m_OwnsContext = gShaderPassContext == nullptr;
        if (m_OwnsContext)
            ShaderPassContext::CreateGlobal();
        std::string error;
        m_Shader = LoadAuthoredShader("Internal-Halo", error);
        EXPECT_NE(nullptr, m_Shader) << error;
        if (m_Shader == nullptr || !m_Shader->IsSupported())
            return false;
        m_PreviousSettings = GetManagerByIndex(ManagerContext::kGraphicsSettings);
        SetManagerByIndex(ManagerContext::kGraphicsSettings, &m_Settings);
        m_Settings.GetBuiltinShaderSettings(kBuiltinLightHalo) = {1, PPtr<ShaderReference>(m_Shader->GetInstanceID())};
        gShaderPassContext->properties.SetTexture(FastPropertyName("_HaloFalloff"), m_Builtins->GetHaloTexture());
        return true;
    }

    std::unique_ptr<GLESTestDevice> m_Device;
    std::unique_ptr<BuiltinTextures> m_Builtins;

private:
    GfxDeviceTestSwap m_Swap;
    GraphicsSettings m_Settings{kMemTest};
    Object* m_PreviousSettings = nullptr;
    Shader* m_Shader = nullptr;
    bool m_HasDevice = false;
    bool m_OwnsContext = false;
};

// A halo of size 2 straight ahead over black: its colour × the falloff's alpha at each pixel, the brightest at the
// centre, nothing beyond its square.
TEST_F(HaloPixelTest, AHaloOverBlackIsItsColourTimesTheFalloff)
{
    m_Screen.SetScreenSize(64, 64);
    m_Device = std::make_unique<GLESTestDevice>(3);
    VANTO_REQUIRE_GLES_DEVICE(*m_Device);
    ASSERT_TRUE(StartDevice());
    GfxDeviceGLES& gfx = m_Device->Device();

    Camera& camera = MakeCamera("halo");
    camera.SetOrthographic(true);
    camera.SetOrthographicSize(4.0f);
    camera.SetAspect(1.0f);
    GetRenderManager().SetCurrentCamera(&camera);
    gfx.SetViewport(RectInt{0, 0, 64, 64});
    const ColorRGBAf black(0, 0, 0, 0);
    gfx.Clear(7, &black, 1.0f, 0);
    gfx.SetProjectionMatrix(camera.GetProjectionMatrix());

    HaloManager halos;
    HaloManager::Halo& halo = *halos.FindHalo(halos.AddHalo());
    halo.position = Vector3f(0, 0, 10);
    halo.size = 2.0f;
    halo.color = ColorRGBA32(200, 100, 50, 255);
    CullResults results;
    RenderHalos(halos, results, *gShaderPassContext, camera.GetWorldToCameraMatrix());

    // Eight pixels per unit: pixel x's centre lies (x + 0.5 - 32) / 8 units from the middle, u = 0.5 + that / 4.
    const auto uvAt = [](int pixel) { return 0.5f + (float(pixel) + 0.5f - 32.0f) / 8.0f / 4.0f; };
    for (const int x : {32, 36, 40, 44, 47, 20, 16})
    {
        const int y = 31;
        const float alpha = FalloffAt(uvAt(x), uvAt(y));
        const ColorRGBA32 pixel = ColorRGBA32::FromUInt32(m_Device->ReadPixel(x, y));
        EXPECT_NEAR(200.0f * alpha / 255.0f, float(pixel.r), 2.0f) << x;
        EXPECT_NEAR(100.0f * alpha / 255.0f, float(pixel.g), 2.0f) << x;
        EXPECT_NEAR(50.0f * alpha / 255.0f, float(pixel.b), 2.0f) << x;
    }
    EXPECT_GT(ColorRGBA32::FromUInt32(m_Device->ReadPixel(32, 31)).r, 195);
    for (const int x : {15, 48, 60})
        EXPECT_EQ(0, ColorRGBA32::FromUInt32(m_Device->ReadPixel(x, 31)).r) << "outside the square: " << x;
}
} // namespace
