// A ribbon built for the camera and drawn as a strip on OpenGL ES covers exactly the rectangle its width gives.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/GfxDevice/ApplyShaderProperties.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/GLES/GlslGpuProgramGLES.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/GpuProgramCreation.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/ShaderPropertySheet.h"
#include "Runtime/Graphics/LineParameters.h"
#include "Runtime/Graphics/LineRibbon.h"
#include "Runtime/Graphics/Mesh/VertexData.h"
#include "Runtime/Graphics/Mesh/VertexFormat.h"
#include "Testing/GLES/GLESBoundProgram.h"
#include "Testing/GLES/GLESTestDevice.h"

namespace
{
// The parameter is the ES level handed to GLESTestDevice.
class LineRibbonGLES : public ::testing::TestWithParam<int>
{
};

// Head-on: the camera at the origin looking down -z, the line across the view 10 units ahead. The output matrix
// takes camera space to clip space, one unit a pixel of the 64 × 64 target.
TEST_P(LineRibbonGLES, StraightRibbonOfWidthTwoCoversItsRectangleExactly)
{
    GLESTestDevice device(GetParam());
    VANTO_REQUIRE_GLES_DEVICE(device);
    // The ribbon's vertices arrive in clip space already, so the device's own matrices must be
    // identity or they would be moved a second time.
    device.Device().SetProjectionMatrix(Matrix4x4f::identity);
    device.Device().SetViewMatrix(Matrix4x4f::identity);
    device.Device().SetWorldMatrixAndType(Matrix4x4f::identity, 0);
    GLESBoundProgram program(device.Device(), kGLESVertexColourText);
    ASSERT_TRUE(program.Valid());
    program.Bind();
    const ColorRGBAf black{0.0f, 0.0f, 0.0f, 1.0f};
    device.Device().Clear(7, &black, 1.0f, 0);

    LineParameters* parameters = VANTO_NEW(LineParameters, kMemTest)(kMemTest);
    // Half the width is 1, which puts the edges at y 31 and 33 around the line at 32.
    parameters->widthMultiplier = 2.0f;
    // The middle point is off centre and adds a pair inside the rectangle; the covered area must
    // not change because of it.
    const Vector3f points[3] = {Vector3f(16, 32, -10), Vector3f(30, 32, -10), Vector3f(48, 32, -10)};
    Matrix4x4f toClip;
    toClip.SetOrtho(0.0f, 64.0f, 0.0f, 64.0f, 1.0f, 100.0f);
    // Two vertices for each of the 3 points, 6 in all. The zeros must agree with the corner and
    // cap counts in the parameters, which stay at their defaults here.
    const uint32_t count = static_cast<uint32_t>(LineRibbonVertexCount(3, 0, 0));

    constexpr uint32_t kChannels =
        (1u << kVertexChannelPosition) | (1u << kVertexChannelColor) | (1u << kVertexChannelTexCoord0);
    ChannelInfoArray layout;
    // The stride of the vertex layout has to equal the struct, because BuildLineRibbon writes
    // whole structs straight into the chunk.
    ASSERT_EQ(sizeof(LineRibbonVertex), BuildVertexChannels(kChannels, GetDefaultVertexFormats(), layout));
    VertexFormat& format = GetVertexFormatCache().GetOrCreate(layout);
    DynamicVBO* vbo = device.Device().GetDynamicVBO();
    ASSERT_NE(nullptr, vbo);
    DynamicVBOChunkHandle chunk;
    ASSERT_TRUE(vbo->GetChunk(sizeof(LineRibbonVertex), count, 0, kPrimitiveTriangleStrip, chunk));
    LineRibbonVertex* cursor = static_cast<LineRibbonVertex*>(chunk.vertexPointer);
    // The cursor is a local copy that the call moves on; the chunk keeps its own pointer.
    BuildLineRibbon(cursor, *parameters, Matrix4x4f::identity, toClip, points, 3);
    vbo->ReleaseChunk(chunk, count, 0);
    // Texture coordinates are in the vertices but are not among the channels drawn.
    const uint32_t channels[1] = {(1u << kVertexChannelPosition) | (1u << kVertexChannelColor)};
    vbo->DrawChunk(chunk, channels, format.GetAvailableChannels(),
                   format.GetVertexDeclaration(device.Device(), channels[0]), nullptr, 0);
    parameters->Release();

    // x 16..48, y 31..33: pixel centres inside are white, all others keep the clear colour.
    int covered = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
        {
            // Edges lie on whole numbers and pixel centres on halves, so no centre falls on an
            // edge: rows 31 and 32 have centres 31.5 and 32.5, both within 31..33.
            const bool inside = x >= 16 && x < 48 && y >= 31 && y < 33;
            // Only the low 24 bits are compared, white against the black clear.
            const uint32_t pixel = device.ReadPixel(x, y) & 0xFFFFFF;
            EXPECT_EQ(inside ? 0xFFFFFFu : 0u, pixel) << x << "," << y;
            covered += inside ? 1 : 0;
            // Stops at the first wrong pixel instead of reporting up to 4096.
            if (::testing::Test::HasFailure())
                return;
        }
    // 32 columns by 2 rows, counted from the rectangle condition itself.
    EXPECT_EQ(32 * 2, covered);
}

// The instances are named ES2 and ES3.
INSTANTIATE_TEST_SUITE_P(Levels, LineRibbonGLES, ::testing::Values(2, 3),
                         [](const ::testing::TestParamInfo<int>& info) { return "ES" + std::to_string(info.param); });
} // namespace
