/*
 * Renders a six-sided sky with a different flat colour on each side into the environment cube and
 * compares the texels with values worked out by hand. Start builds the scene, the sky material and
 * the render settings; the test then runs each pairing of gamma or default project with full or
 * half intensity through RenderEnvironmentCube. Finish has to release the scene while the device
 * still exists, which a scope object in the test body takes care of.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Runtime/Camera/CameraPixelTestSupport.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/Core/Math/ColorSpaceConversion.h"
#include "Runtime/GI/Enlighten/GIEnvironmentUpdates.h"
#include "Runtime/Graphics/CameraTestSupport.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Shaders/Material.h"
#include "Testing/GLES/GLESTestDevice.h"

namespace
{
// The six-sided sky with one flat colour per side, as the ambient of render settings of its own, on a real device.
class GIEnvironmentCubePixelTest : public CameraTestBase
{
protected:
    void TearDown() override
    {
        Finish();
        CameraTestBase::TearDown();
    }

    // Declared after the device in the test body, it is destroyed before it, so the scene is
    // released on a live device even when an ASSERT returns early. Copying is disabled because a
    // copy would finish the scene a second time.
    class FinishScope
    {
    public:
        explicit FinishScope(GIEnvironmentCubePixelTest& test) : m_Test(test) {}
        ~FinishScope() { m_Test.Finish(); }
        FinishScope(const FinishScope&) = delete;
        FinishScope& operator=(const FinishScope&) = delete;

    private:
        GIEnvironmentCubePixelTest& m_Test;
    };

    bool Start(GLESTestDevice& device)
    {
        if (!m_Scene.Start(device, {"Skybox-6Sided"}))
            return false;
        Material* sky = Material::CreateMaterial(m_Scene.Loaded("Skybox-6Sided"), 0);
        m_Scene.objects.insert(m_Scene.objects.begin(), sky);
        for (const Side& side : kSides)
            sky->SetTexture(FastPropertyName(side.property), &MakeFlatTexture(side.colour));
        m_Render.Reset();
        m_Render.m_AmbientMode = kAmbientSkybox;
        // The settings hold the instance ID and not a pointer; the renderer resolves it when it
        // draws.
        m_Render.m_SkyboxMaterial = sky->GetInstanceID();
        return true;
    }
    void Finish()
    {
        // Both the scope object and TearDown call this, and Start may have failed, so it does
        // nothing for a scene that is not started.
        if (!m_Scene.Started())
            return;
        m_Scene.ReleaseSceneObjects();
        m_Scene.Finish();
    }

    // One texel is enough for a flat side, as every sample of it gives the same colour.
    Texture2D& MakeFlatTexture(const uint8_t (&colour)[3])
    {
        auto* texture = static_cast<Texture2D*>(Object::AssignNewInstanceID(VANTO_NEW(Texture2D, kMemTest)(kMemTest)));
        m_Scene.objects.insert(m_Scene.objects.begin(), texture);
        EXPECT_TRUE(texture->InitTexture(1, 1, kTexFormatRGBA32));
        texture->SetFilterMode(0);
        uint8_t* texel = texture->GetImage()->GetBytes();
        for (int c = 0; c < 3; ++c)
            texel[c] = colour[c];
        texel[3] = 255;
        texture->Apply(false, false);
        return *texture;
    }

    struct Side
    {
        const char* property;
        uint8_t colour[3];
    };
    // In the order of the cube's faces: +X, -X, +Y, -Y, +Z, -Z.
    static constexpr Side kSides[6] = {
        {"_RightTex", {200, 0, 0}},  {"_LeftTex", {0, 200, 0}},    {"_UpTex", {0, 0, 200}},
        {"_DownTex", {200, 200, 0}}, {"_FrontTex", {0, 200, 200}}, {"_BackTex", {200, 0, 200}},
    };

    CameraPixelScene m_Scene;
    RenderSettings m_Render{kMemTest};
};

TEST_F(GIEnvironmentCubePixelTest, EachFaceHoldsItsSideOfTheSkyInLinearSpaceScaledByTheIntensity)
{
    GLESTestDevice device(3, 64, 64);
    VANTO_REQUIRE_GLES_DEVICE(device);
    const FinishScope finish(*this);
    ASSERT_TRUE(Start(device));
    auto* player =
        static_cast<PlayerSettings*>(Object::AssignNewInstanceID(VANTO_NEW(PlayerSettings, kMemTest)(kMemTest)));
    m_Scene.objects.insert(m_Scene.objects.begin(), player);
    constexpr int32_t kResolution = 4;
    // 4 × 4 texels of four floats make 64 floats a face.
    const size_t faceFloats = kResolution * kResolution * 4;
    // Without player settings the project is not in gamma space and the target is not sRGB: the read-back value
    // is taken as linear, scaled in gamma space, then made linear again. A gamma project scales the value as read.
    for (const bool gammaProject : {false, true})
        for (const float intensity : {1.0f, 0.5f})
        {
            SCOPED_TRACE(testing::Message() << "gamma project " << gammaProject << ", intensity " << intensity);
            player->SetActiveColorSpace(0);
            // Puts the player settings in place for this pass only, or none at all, which selects
            // the other branch of the expected value.
            const ManagerScope scope(ManagerContext::kPlayerSettings, gammaProject ? player : nullptr);
            m_Render.m_AmbientIntensity = intensity;
            // Starts at -1, which no expected value can equal, so a texel that was never written
            // fails.
            std::vector<float> texels(6 * faceFloats, -1.0f);
            ASSERT_TRUE(RenderEnvironmentCube(m_Render, kResolution, texels.data()));
            for (int face = 0; face < 6; ++face)
            {
                // The texels away from the face's edges, where the neighbouring sides may show.
                for (int texel : {5, 6, 9, 10})
                {
                    // Texels 5, 6, 9 and 10 are the middle four of the 4 × 4 face. Face 2, texel 5
                    // starts at float 64 * 2 + 5 * 4 = 148.
                    const float* value = texels.data() + faceFloats * static_cast<size_t>(face) + texel * 4;
                    for (int c = 0; c < 3; ++c)
                    {
                        const float read = kSides[face].colour[c] / 255.0f;
                        // At intensity 0.5 a channel of 0.784 gives about 0.13 in a gamma project,
                        // from 0.392 made linear, and about 0.17 otherwise, from 0.449. At
                        // intensity 1 the two conversions of the second form cancel and 0.784
                        // remains.
                        const float expected =
                            GammaToLinearSpace(gammaProject ? intensity * read : intensity * LinearToGammaSpace(read));
                        EXPECT_NEAR(expected, value[c], 0.01f)
                            << "face " << face << " texel " << texel << " channel " << c;
                    }
                    // Alpha is written as a constant and never converted, so it is compared
                    // exactly.
                    EXPECT_EQ(1.0f, value[3]);
                }
            }
        }
    // The device must come back as it was: no render texture active and the backface mode off.
    EXPECT_EQ(nullptr, RenderTexture::GetActive());
    EXPECT_FALSE(GetGfxDevice().GetUserBackfaceMode());
}
} // namespace
