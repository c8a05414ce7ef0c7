/*
 * Checks with real pixels that a stereo render gives each eye a view shifted to its own side. The
 * test installs a VR device with two offset eyes and runs the stereo render with DrawEye as the
 * callback. DrawEye draws the same quad for each eye with the matrices it receives and records the
 * column of the quad's left edge in EyeTargets. The test then compares the distance between the
 * two columns with the shift the projection predicts. The fixture keeps the device, the objects
 * and the previous VR device, and its teardown depends on their order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Camera/CameraRender.h"
#include "Runtime/Camera/CameraStereoRender.h"
#include "Runtime/Core/Interfaces/IVRDevice.h"
#include "Runtime/Core/Interfaces/ModuleInterfaceSlots.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/GfxDeviceTestSupport.h"
#include "Runtime/Graphics/CameraTestSupport.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/TestData/AuthoredShaderTestSupport.h"
#include "Testing/GLES/GLESTestDevice.h"

namespace
{
constexpr float kHalfSeparation = 0.5f;
constexpr int kSize = 64;

// Eyes half a unit either side of the camera, each with the camera's own projection.
class OffsetEyesDevice final : public IVRDevice
{
public:
    bool AcceptPlayerPause(int) override { return true; }
    void PlayerPauseChanged(bool) override {}
    bool ClaimRunInBackground(bool) override { return false; }
    bool GetEnabled() const override { return true; }
    Matrix4x4f GetEyeViewMatrix(const Camera&, int eye) const override
    {
        Matrix4x4f view = Matrix4x4f::identity;
        // Moving an eye left moves the world right: eye 0 sits at -0.5, so a point at x = 0 in
        // camera space lands at 0.5. The offset is on the left of the product, so it applies in
        // camera space.
        view.Get(0, 3) = eye == 0 ? kHalfSeparation : -kHalfSeparation;
        view *= cameraView;
        return view;
    }
    // Both eyes share one projection, so a difference between their images comes from the view
    // matrices alone.
    Matrix4x4f GetEyeProjectionMatrix(const Camera&, int) const override { return projection; }
    float GetEyeAspect(const Rectf&, int, int) const override { return 1.0f; }

    Matrix4x4f cameraView;
    Matrix4x4f projection;
};

// The eye renders' targets, in eye order, and their material.
struct EyeTargets
{
    RenderTexture* targets[2] = {};
    Material* material = nullptr;
    GLESTestDevice* device = nullptr;
    int current = 0; // the eye being drawn
    // Stays -1 when no lit pixel is found, which the test tells apart from an edge in column 0.
    int leftEdges[2] = {-1, -1};
};

// Draws a white quad from x = 0 to 3 at z = 10 into the eye's texture with the eye's matrices, and finds its left
// edge along the middle row while the texture is bound.
void DrawEye(Camera&, CullResults&, ShaderPassContext& context, const CameraRenderMatrices& matrices, int, void* data)
{
    auto& eyes = *static_cast<EyeTargets*>(data);
    // The eye is known only from the order of the calls, and the arrays have room for two.
    const int eye = eyes.current++;
    GfxDevice& device = GetGfxDevice();
    RenderTexture::SetActive(eyes.targets[eye]);
    device.SetViewport(RectInt{0, 0, kSize, kSize});
    const ColorRGBAf black(0, 0, 0, 1);
    device.Clear(7, &black, 1.0f, 0);
    device.SetProjectionMatrix(matrices.projection);
    device.SetViewMatrix(matrices.view);
    device.SetWorldMatrix(Matrix4x4f::identity);
    eyes.material->SetPass(0, context);
    device.ImmediateBegin(kPrimitiveQuads, nullptr);
    device.ImmediateColor(1.0f, 1.0f, 1.0f, 1.0f);
    // At this depth the view reaches about 5.77 units to each side, so the quad stays in sight
    // after a half-unit shift. Its height from -2 to 2 covers the middle row.
    device.ImmediateVertex(0.0f, -2.0f, 10.0f);
    device.ImmediateVertex(0.0f, 2.0f, 10.0f);
    device.ImmediateVertex(3.0f, 2.0f, 10.0f);
    device.ImmediateVertex(3.0f, -2.0f, 10.0f);
    device.ImmediateEnd();
    // Stops at the first column whose low byte is above 128; the clear gives 0 there and the white
    // quad 255.
    for (int x = 0; x < kSize && eyes.leftEdges[eye] < 0; ++x)
        if ((eyes.device->ReadPixel(x, kSize / 2) & 0xFF) > 128)
            eyes.leftEdges[eye] = x;
}

class CameraStereoPixelTest : public CameraTestBase
{
protected:
    void SetUp() override
    {
        CameraTestBase::SetUp();
        m_Screen.SetScreenSize(kSize, kSize);
        m_PreviousVR = GetIVRDevice();
    }
    void TearDown() override
    {
        // Done first and in every case: the test's VR device is a local that no longer exists by
        // now.
        SetIVRDevice(m_PreviousVR);
        // False if the test ended before its device was installed, in which case there is nothing
        // below to undo.
        if (m_Started)
        {
            RenderTexture::SetActive(nullptr);
            // Runs front to back: textures and material were inserted at the front and the shader
            // was added first, so the shader goes last, after the material that uses it.
            for (Object* object : m_Objects)
                DestroyAndFreeObject(object);
            if (m_OwnsContext)
                ShaderPassContext::DestroyGlobal();
            RenderTexture::CleanupSurfaceMap();
            // The objects are freed while the test device is still installed, and the device
            // itself is destroyed only after the swap is undone.
            m_Swap.Restore();
        }
        CameraTestBase::TearDown();
        m_Device.reset();
    }
    RenderTexture& MakeRenderTexture()
    {
        auto* texture =
            static_cast<RenderTexture*>(Object::AssignNewInstanceID(VANTO_NEW(RenderTexture, kMemTest)(kMemTest)));
        texture->Reset();
        texture->SetWidth(kSize);
        texture->SetHeight(kSize);
        texture->AwakeFromLoad(0);
        m_Objects.insert(m_Objects.begin(), texture);
        return *texture;
    }

    std::unique_ptr<GLESTestDevice> m_Device;
    GfxDeviceTestSwap m_Swap;
    std::vector<Object*> m_Objects;
    IVRDevice* m_PreviousVR = nullptr;
    bool m_Started = false;
    bool m_OwnsContext = false;
};
} // namespace

// The two eyes see the quad's edge shifted by the separation as it projects at the quad's depth:
// 2 × 0.5 / (10 × tan 30°) of half the target's width.
TEST_F(CameraStereoPixelTest, TheEyesSeeAQuadsEdgeShiftedByTheSeparation)
{
    m_Device = std::make_unique<GLESTestDevice>(3, kSize, kSize);
    VANTO_REQUIRE_GLES_DEVICE(*m_Device);
    m_Swap.Install(m_Device->Device());
    m_Started = true;
    RenderTexture::InitializeSurfaceMap();
    // Remembered so that teardown destroys the global context only if this test created it.
    m_OwnsContext = gShaderPassContext == nullptr;
    if (m_OwnsContext)
        ShaderPassContext::CreateGlobal();
    std::string error;
    Shader* shader = LoadAuthoredShader("Internal-Colored", error);
    ASSERT_NE(nullptr, shader) << error;
    m_Objects.push_back(shader);
    ASSERT_TRUE(shader->IsSupported());
    EyeTargets eyes;
    eyes.device = m_Device.get();
    eyes.material = Material::CreateMaterial(shader, 0);
    eyes.material->SetFloat(FastPropertyName("_Cull"), 0.0f);
    m_Objects.insert(m_Objects.begin(), eyes.material);
    eyes.targets[0] = &MakeRenderTexture();
    eyes.targets[1] = &MakeRenderTexture();

    Camera& camera = MakeCamera("eyes");
    // Set before the projection is read below, so that it matches the square target.
    camera.SetAspect(1.0f);
    OffsetEyesDevice vr;
    vr.cameraView = camera.GetWorldToCameraMatrix();
    vr.projection = camera.GetProjectionMatrix();
    SetIVRDevice(&vr);
    CameraRenderStereo(camera, 4, 0, &DrawEye, &eyes);
    ASSERT_EQ(2, eyes.current);

    const int* edges = eyes.leftEdges;
    ASSERT_GE(edges[0], 0) << "the left eye shows the quad";
    ASSERT_GE(edges[1], 0) << "the right eye shows the quad";
    // Comes to 1 / 5.77 × 32, about 5.54 pixels. The edges fall near 34.77 and 29.23, so the first
    // lit columns should be 35 and 29; their difference of 6 is within the one pixel allowed for
    // whole columns.
    const float shift = 2.0f * kHalfSeparation / (10.0f * std::tan(30.0f * 3.14159265f / 180.0f)) * (kSize / 2.0f);
    EXPECT_NEAR(shift, float(edges[0] - edges[1]), 1.0f) << edges[0] << " " << edges[1];
    // The left eye sits left of the camera: the quad's edge lies right of the centre for it, left for the other.
    EXPECT_GT(edges[0], kSize / 2);
    EXPECT_LT(edges[1], kSize / 2);
}
