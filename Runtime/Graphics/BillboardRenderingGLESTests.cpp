// The authored billboard shader on OpenGL ES: a billboard drawn through its render-node callback turns towards a
// camera orbiting it, so its projected width is the same from every side.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Camera/BillboardCameraParams.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/GfxDevice/ApplyShaderProperties.h"
#include "Runtime/GfxDevice/DeviceStateDescs.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/GLES/GlslGpuProgramGLES.h"
#include "Runtime/GfxDevice/GpuProgramCreation.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/ShaderPropertyName.h"
#include "Runtime/GfxDevice/ShaderPropertySheet.h"
#include "Runtime/Graphics/BaseRenderer.h"
#include "Runtime/Graphics/BillboardRendering.h"
#include "Runtime/Graphics/Mesh/VertexData.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Testing/GLES/GLESBoundProgram.h"
#include "Testing/GLES/GLESTestDevice.h"
#include "Tools/ShaderBaker/AuthoredShaders.h"

namespace
{
const char* AuthoredBillboardText()
{
    for (const AuthoredShader& shader : GetAuthoredShaders())
        if (std::strcmp(shader.fileName, "Billboard") == 0)
            return shader.glsl;
    return nullptr;
}

class BillboardRenderingGLES : public ::testing::TestWithParam<int>
{
};

// A billboard 2 wide and 3 high at the origin; the camera circles it 10 units away at its mid-height, looking at
// its centre with a 60° view: from every side the cut-out spans 64 · 1 / (10 · tan 30°) ≈ 11 pixels across.
TEST_P(BillboardRenderingGLES, BillboardFacesTheCameraAtAnyYaw)
{
    GLESTestDevice device(GetParam());
    VANTO_REQUIRE_GLES_DEVICE(device);
    GfxDeviceGLES& gfx = device.Device();

    auto* geometry = VANTO_NEW(BillboardRenderData, kMemTest)(kMemTest);
    geometry->width = 2.0f;
    geometry->height = 3.0f;
    for (const Vector2f& corner : {Vector2f(0, 0), Vector2f(1, 0), Vector2f(1, 1), Vector2f(0, 1)})
        geometry->vertices.push_back(corner);
    for (uint16_t index : {0, 1, 2, 0, 2, 3})
        geometry->indices.push_back(index);
    geometry->imageTexCoords.push_back(Vector4f(0, 0, 1, 1));
    // The geometry's per-draw values, _Color white and no cut-off.
    GLESBoundProgram program(gfx, AuthoredBillboardText());
    ASSERT_TRUE(program.Valid()) << "the authored billboard shader does not compile";
    SetBillboardShaderProperties(program.sheet, *geometry);
    program.sheet.SetVector(FastPropertyName("_Color"), {1, 1, 1, 1}, 0);
    program.sheet.SetFloat(FastPropertyName("_Cutoff"), 0, 0.0f);

    // As the shader's pass sets it: both faces drawn.
    RasterStateDesc noCulling;
    noCulling.cullMode = kCullOff;
    gfx.SetRasterState(gfx.CreateRasterState(noCulling));
    BillboardNodeData data{geometry, 1.0f, 1.0f, 0.0f, 0};
    RenderNode node;
    node.customData = &data;
    Matrix4x4f projection;
    projection.SetPerspective(60.0f, 1.0f, 0.5f, 100.0f);
    gfx.SetProjectionMatrix(projection);
    const ColorRGBAf background{0.2f, 0.4f, 0.6f, 1.0f};

    std::vector<int> widths;
    for (float yawDegrees : {0.0f, 37.0f, 90.0f, 143.0f, 200.0f, 290.0f})
    {
        const float yaw = yawDegrees * 3.14159265f / 180.0f;
        const Vector3f back(std::sin(yaw), 0.0f, std::cos(yaw));
        const Vector3f right(std::cos(yaw), 0.0f, -std::sin(yaw));
        const Vector3f eye(10.0f * back.x, 1.5f, 10.0f * back.z);
        const Matrix4x4f view(right.x, right.y, right.z, -(right.x * eye.x + right.z * eye.z), 0, 1, 0, -eye.y, back.x,
                              back.y, back.z, -(back.x * eye.x + back.z * eye.z), 0, 0, 0, 1);
        gfx.SetViewMatrix(view);
        gfx.SetWorldMatrixAndType(Matrix4x4f::identity, 0);
        ShaderKeywordSet keywords;
        SetBillboardCameraParams(keywords, gfx, false, view, eye);
        program.Bind();
        gfx.Clear(7, &background, 1.0f, 0);
        const uint32_t channels[1] = {(1u << kVertexChannelPosition) | (1u << kVertexChannelTexCoord0) |
                                      (1u << kVertexChannelTexCoord1)};
        BillboardRenderNodeDraw(&node, 0, channels, 0);

        const uint32_t cleared = device.ReadPixel(0, 63);
        int width = 0;
        int top = 0;
        for (int x = 0; x < 64; ++x)
            width += device.ReadPixel(x, 32) != cleared ? 1 : 0;
        for (int y = 0; y < 64; ++y)
            top += device.ReadPixel(32, y) != cleared ? 1 : 0;
        widths.push_back(width);
        EXPECT_GE(width, 10) << yawDegrees;
        EXPECT_LE(width, 13) << yawDegrees;
        // 3 units high, seen from half-way up: 32 · 3 / (10 · tan 30°) ≈ 16.6 pixels in all.
        EXPECT_NEAR(17, top, 1) << yawDegrees;
    }
    for (size_t i = 1; i < widths.size(); ++i)
        EXPECT_NEAR(widths[0], widths[i], 1) << i;
    geometry->Release();
}

INSTANTIATE_TEST_SUITE_P(Levels, BillboardRenderingGLES, ::testing::Values(2, 3),
                         [](const ::testing::TestParamInfo<int>& info) { return "ES" + std::to_string(info.param); });
} // namespace
