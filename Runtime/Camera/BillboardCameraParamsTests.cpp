/*
 * Checks the billboard vectors and the keyword on a test device that holds what is written to it.
 * The first test feeds SetBillboardCameraParams hand-made view matrices and compares tangent,
 * normal and angle with known values. The second follows the keyword and the vectors through a
 * scope that changes them and one that does not.
 */
#include "Runtime/Camera/BillboardCameraParams.h"

#include <gtest/gtest.h>

#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GeometryMemoryDeviceTestSupport.h"
#include "Runtime/Shaders/ShaderKeywords.h"

namespace
{
constexpr float kBillboardPi = 3.14159265358979f;

class BillboardCameraParamsTest : public ::testing::Test
{
protected:
    GeometryMemoryDevice device;
};

Vector4f BuiltinVector(GfxDevice& device, const char* name)
{
    // EXPECT_TRUE lets the test run on after a failure, so the index is checked again before it
    // reaches the device.
    int index = -1;
    EXPECT_TRUE(FindBuiltinVectorParam(name, &index)) << name;
    return index >= 0 ? device.GetBuiltinVector(index) : Vector4f();
}

// A view matrix from the camera's right, up and back axes in world space.
Matrix4x4f ViewFromAxes(const Vector3f& right, const Vector3f& up, const Vector3f& back)
{
    // The axes are stored as rows, which is how SetBillboardCameraParams reads them. The
    // translation stays zero because the camera position is passed separately.
    return Matrix4x4f(right.x, right.y, right.z, 0, up.x, up.y, up.z, 0, back.x, back.y, back.z, 0, 0, 0, 0, 1);
}

struct OrientationCase
{
    const char* name;
    Vector3f right, up, back;
    Vector3f tangent, normal;
    float angle;
};

TEST_F(BillboardCameraParamsTest, CameraOrientationFromTheViewMatrix)
{
    // In the third row the back axis is vertical, so the tangent is the right axis (1, 0, 0). The
    // angle is then atan2(-1, 0) = -π/2, raised to 3π/2. The fourth row takes the same path with
    // right (0, 0, 1) and gives atan2(0, 1) = 0.
    const OrientationCase cases[] = {
        {"level, looking down -z", Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(0, 0, 1), Vector3f(-1, 0, 0),
         Vector3f(0, 0, 1), kBillboardPi / 2},
        {"level, looking down -x", Vector3f(0, 0, -1), Vector3f(0, 1, 0), Vector3f(1, 0, 0), Vector3f(0, 0, 1),
         Vector3f(1, 0, 0), 0.0f},
        // Straight down: no horizontal direction of view, so the camera's right axis decides.
        {"straight down, right +x", Vector3f(1, 0, 0), Vector3f(0, 0, -1), Vector3f(0, 1, 0), Vector3f(1, 0, 0),
         Vector3f(0, 0, -1), 3 * kBillboardPi / 2},
        {"straight down, right +z", Vector3f(0, 0, 1), Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(0, 0, 1),
         Vector3f(1, 0, 0), 0.0f},
    };
    for (const OrientationCase& c : cases)
    {
        ShaderKeywordSet keywords;
        const float angle =
            SetBillboardCameraParams(keywords, device, false, ViewFromAxes(c.right, c.up, c.back), Vector3f(1, 2, 3));
        EXPECT_NEAR(c.angle, angle, 1e-5f) << c.name;
        const Vector4f t = BuiltinVector(device, "vanto_BillboardTangent");
        const Vector4f n = BuiltinVector(device, "vanto_BillboardNormal");
        const Vector4f params = BuiltinVector(device, "vanto_BillboardCameraParams");
        for (int axis = 0; axis < 3; ++axis)
        {
            EXPECT_NEAR(c.tangent[axis], (&t.x)[axis], 1e-5f) << c.name;
            EXPECT_NEAR(c.normal[axis], (&n.x)[axis], 1e-5f) << c.name;
        }
        // Compared exactly, since the fourth component must be the very angle the function
        // returned.
        EXPECT_EQ(Vector4f(1, 2, 3, angle), params) << c.name;
    }
}

TEST_F(BillboardCameraParamsTest, KeywordFollowsTheFlagAndTheScopePutsBackWhatItChanged)
{
    const int keyword = GetShaderKeywordMap().Create("BILLBOARD_FACE_CAMERA_POS");
    // The two cameras give different angles, π/2 for `level` and 0 for `side`, so the last
    // component shows whose values the device holds.
    const Matrix4x4f level = ViewFromAxes(Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(0, 0, 1));
    const Matrix4x4f side = ViewFromAxes(Vector3f(0, 0, -1), Vector3f(0, 1, 0), Vector3f(1, 0, 0));
    ShaderKeywordSet keywords;
    SetBillboardCameraParams(keywords, device, true, level, Vector3f(5, 5, 5));
    EXPECT_TRUE(keywords.IsEnabled(keyword));
    {
        // The inner block ends the scope before the next checks, so they see what its destructor
        // put back.
        BillboardCameraParamsScope scope(keywords, device);
        scope.SetFromCamera(false, side, Vector3f(9, 9, 9));
        EXPECT_FALSE(keywords.IsEnabled(keyword));
        EXPECT_EQ(Vector4f(9, 9, 9, 0), BuiltinVector(device, "vanto_BillboardCameraParams"));
    }
    EXPECT_TRUE(keywords.IsEnabled(keyword));
    EXPECT_EQ(Vector4f(5, 5, 5, kBillboardPi / 2), BuiltinVector(device, "vanto_BillboardCameraParams"));
    EXPECT_NEAR(-1.0f, BuiltinVector(device, "vanto_BillboardTangent").x, 1e-6f);

    // A scope that changed nothing restores nothing, even what was changed behind its back.
    {
        BillboardCameraParamsScope scope(keywords, device);
        // Calling the free function goes past the scope, whose m_Changed stays false. The keyword
        // stays off and the angle stays 0 afterwards.
        SetBillboardCameraParams(keywords, device, false, side, Vector3f(1, 1, 1));
    }
    EXPECT_FALSE(keywords.IsEnabled(keyword));
    EXPECT_EQ(Vector4f(1, 1, 1, 0), BuiltinVector(device, "vanto_BillboardCameraParams"));
}
} // namespace
