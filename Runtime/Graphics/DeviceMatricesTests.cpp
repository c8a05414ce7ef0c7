/*
 * Checks the matrix helpers against a null device, reading back the matrices, viewport and builtin
 * vectors it was given. Each test first sets values that differ from the expected outcome, then
 * calls a helper or lets a saved state go out of scope. The fixture installs the device and an
 * 800x600 screen for each test and puts the previous ones back afterwards.
 */
#include "Runtime/Graphics/DeviceMatrices.h"

#include <gtest/gtest.h>

#include <cstring>

#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDeviceTestSupport.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/CameraProjection.h"
#include "Runtime/Platform/ShellScreenManager.h"

namespace
{
// A null device over an 800x600 screen, with OpenGL's clip-space depth as this platform's devices have.
class DeviceMatricesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Swap.Install(m_Device);
        GetGraphicsCaps().usesOpenGLDepthRange = true;
        m_Screen.SetScreenSize(800, 600);
        // The previous screen manager is read before it is replaced, so that TearDown can put it
        // back.
        m_PreviousScreen = GetScreenManagerPtr();
        SetScreenManager(&m_Screen);
    }
    void TearDown() override
    {
        SetScreenManager(m_PreviousScreen);
        m_Swap.Restore();
    }

    // Finds the first plane by its name and adds the index to it, which assumes the same
    // consecutive slots as the code under test. A missing name fails the test and yields a default
    // vector.
    Vector4f ClipPlane(int index) const
    {
        for (int i = 0; i < kBuiltinVectorCount; ++i)
            if (std::strcmp(GetBuiltinVectorParamName(i), "vanto_CameraWorldClipPlanes0") == 0)
                return m_Device.GetBuiltinVector(i + index);
        ADD_FAILURE() << "no clip-plane slots";
        return Vector4f();
    }

    // Compares bit for bit, without tolerance, so even 0 and -0 count as different. That suits
    // matrices that are stored and returned without arithmetic.
    static bool Same(const Matrix4x4f& a, const Matrix4x4f& b) { return std::memcmp(&a, &b, sizeof(a)) == 0; }

    NullGfxDevice m_Device;
    GfxDeviceTestSwap m_Swap;
    ShellScreenManager m_Screen;
    ScreenManager* m_PreviousScreen = nullptr;
};

Matrix4x4f Ortho(float left, float right, float bottom, float top, float nearPlane, float farPlane)
{
    Matrix4x4f matrix;
    matrix.SetOrtho(left, right, bottom, top, nearPlane, farPlane);
    return matrix;
}

TEST_F(DeviceMatricesTest, ASavedStateComesBackWithTheClipPlanesOfWhatItRestores)
{
    Matrix4x4f world = Matrix4x4f::identity;
    world.SetTranslate(Vector3f(1.0f, 2.0f, 3.0f));
    Matrix4x4f view = Matrix4x4f::identity;
    view.SetTranslate(Vector3f(-0.5f, 0.0f, 0.0f));
    m_Device.SetProjectionMatrix(Ortho(0.0f, 1.0f, 0.0f, 1.0f, -1.0f, 100.0f));
    m_Device.SetViewMatrix(view);
    m_Device.SetWorldMatrix(world);
    {
        // The inner scope ends the saved state's life before the checks. All three matrices are
        // changed inside it, so a matrix that was not restored would show.
        DeviceMatricesState saved(m_Device);
        SetupPixelMatrix(Rectf(0.0f, 0.0f, 64.0f, 32.0f), m_Device, true);
        m_Device.SetWorldMatrix(Matrix4x4f::identity);
    }
    EXPECT_TRUE(Same(Ortho(0.0f, 1.0f, 0.0f, 1.0f, -1.0f, 100.0f), m_Device.GetProjectionMatrix()));
    EXPECT_TRUE(Same(view, m_Device.GetViewMatrix()));
    EXPECT_TRUE(Same(world, m_Device.GetWorldMatrix()));

    // The unit box seen through a view moved by -0.5 in x: x from 0.5 to 1.5, depth -100 to 1.
    struct Expected
    {
        const char* plane;
        Vector4f value;
    };
    // A point is inside when normal dot point plus distance is not negative. For the left plane x
    // - 0.5 is zero at x = 0.5, and for the near plane -z + 1 is zero at z = 1. The camera looks
    // down negative z, so near -1 and far 100 become z = 1 and z = -100.
    const Expected planes[6] = {
        {"left", Vector4f(1.0f, 0.0f, 0.0f, -0.5f)},  {"right", Vector4f(-1.0f, 0.0f, 0.0f, 1.5f)},
        {"bottom", Vector4f(0.0f, 1.0f, 0.0f, 0.0f)}, {"top", Vector4f(0.0f, -1.0f, 0.0f, 1.0f)},
        {"near", Vector4f(0.0f, 0.0f, -1.0f, 1.0f)},  {"far", Vector4f(0.0f, 0.0f, 1.0f, 100.0f)},
    };
    for (int i = 0; i < 6; ++i)
    {
        SCOPED_TRACE(planes[i].plane);
        const Vector4f actual = ClipPlane(i);
        EXPECT_NEAR(planes[i].value.x, actual.x, 1e-5f);
        EXPECT_NEAR(planes[i].value.y, actual.y, 1e-5f);
        EXPECT_NEAR(planes[i].value.z, actual.z, 1e-5f);
        // The distance gets a wider tolerance because it reaches 100, where neighbouring floats
        // are already about 7.6e-6 apart.
        EXPECT_NEAR(planes[i].value.w, actual.w, 1e-4f);
    }
}

// The view-projection snapshot gives back view and projection, and the clip planes with them, but not the world
// matrix from before it (setting the view leaves the device's world at the identity).
TEST_F(DeviceMatricesTest, AViewProjectionSnapshotRestoresViewAndProjectionAndKeepsTheWorld)
{
    Matrix4x4f view = Matrix4x4f::identity;
    view.SetTranslate(Vector3f(-0.5f, 0.0f, 0.0f));
    m_Device.SetProjectionMatrix(Ortho(0.0f, 1.0f, 0.0f, 1.0f, -1.0f, 100.0f));
    m_Device.SetViewMatrix(view);
    Matrix4x4f world = Matrix4x4f::identity;
    world.SetTranslate(Vector3f(4.0f, 5.0f, 6.0f));
    m_Device.SetWorldMatrix(world);
    {
        DeviceViewProjectionState saved(m_Device);
        SetupPixelMatrix(Rectf(0.0f, 0.0f, 64.0f, 32.0f), m_Device, true);
        // Shows that the view really changed inside the scope, so that the later equality proves a
        // restore.
        EXPECT_FALSE(Same(view, m_Device.GetViewMatrix()));
    }
    EXPECT_TRUE(Same(Ortho(0.0f, 1.0f, 0.0f, 1.0f, -1.0f, 100.0f), m_Device.GetProjectionMatrix()));
    EXPECT_TRUE(Same(view, m_Device.GetViewMatrix()));
    EXPECT_FALSE(Same(world, m_Device.GetWorldMatrix())) << "the world matrix is not the snapshot's";
    // The left plane lies at x = 0.5 only with the restored view; with an identity view its
    // distance would be 0.
    const Vector4f left = ClipPlane(0);
    EXPECT_NEAR(-0.5f, left.w, 1e-5f) << "the planes of the restored view";
}

TEST_F(DeviceMatricesTest, PixelAndUnitProjectionsSetTheirViewAsAsked)
{
    Matrix4x4f view = Matrix4x4f::identity;
    view.SetTranslate(Vector3f(3.0f, 0.0f, 0.0f));
    m_Device.SetViewMatrix(view);
    SetupPixelMatrix(Rectf(10.0f, 20.0f, 100.0f, 50.0f), m_Device, false);
    // The rectangle is given as position and size, so the right edge is 10 + 100 = 110 and the top
    // edge is 20 + 50 = 70.
    EXPECT_TRUE(Same(Ortho(10.0f, 110.0f, 20.0f, 70.0f, -1.0f, 100.0f), m_Device.GetProjectionMatrix()));
    EXPECT_TRUE(Same(CalculatePixelOrthoMatrix(Rectf(10.0f, 20.0f, 100.0f, 50.0f)), m_Device.GetProjectionMatrix()));
    EXPECT_TRUE(Same(view, m_Device.GetViewMatrix())) << "the view stays unless asked";

    // This helper has no flag for the view: the translation kept by the previous call must now be
    // gone.
    SetupOrthoProjection(m_Device, -2.0f, 7.0f);
    EXPECT_TRUE(Same(Ortho(0.0f, 1.0f, 0.0f, 1.0f, -2.0f, 7.0f), m_Device.GetProjectionMatrix()));
    EXPECT_TRUE(Same(Matrix4x4f::identity, m_Device.GetViewMatrix()));
}

TEST_F(DeviceMatricesTest, ViewportsAreRoundedRectanglesAndTheFullScreenIsTheScreen)
{
    // The halves round up to 1 while 10.4 rounds down to 10. Size is rounded by itself, not
    // derived from rounded edges.
    SetViewportFromRect(m_Device, Rectf(0.5f, 0.5f, 10.4f, 10.4f));
    EXPECT_EQ((RectInt{1, 1, 10, 10}), m_Device.GetViewport());

    // Any view other than the identity will do here; it makes the identity check below meaningful.
    m_Device.SetViewMatrix(Ortho(0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 1.0f));
    SetupFullScreenPixelMatrix(m_Device);
    EXPECT_EQ((RectInt{0, 0, 800, 600}), m_Device.GetViewport());
    EXPECT_TRUE(Same(Ortho(0.0f, 800.0f, 0.0f, 600.0f, -1.0f, 100.0f), m_Device.GetProjectionMatrix()));
    EXPECT_TRUE(Same(Matrix4x4f::identity, m_Device.GetViewMatrix()));
}
} // namespace
