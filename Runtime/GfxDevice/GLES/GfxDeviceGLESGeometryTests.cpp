/*
 * Draws the same geometry twice through the GLES device, once on a path that merges it into one
 * draw call and once with a DrawBuffers call per shape, then compares the two images pixel for
 * pixel. The helpers supply a vertex-coloured program, a common starting state, a copy of the
 * rendered pixels and a count of the lit ones. Both passes of a test keep the same order: reset,
 * bind the program, zero the frame statistics, draw, copy the draw counters, take the snapshot.
 * Resetting in between matters, because otherwise pixels or counts of the first pass would leak
 * into the second.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/GfxDevice/ApplyShaderProperties.h"
#include "Runtime/GfxDevice/DrawBuffersRange.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/GLES/GlslGpuProgramGLES.h"
#include "Runtime/GfxDevice/GeometryJobs.h"
#include "Runtime/GfxDevice/GpuProgramCreation.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/ShaderPropertySheet.h"
#include "Testing/GLES/GLESTestDevice.h"

namespace
{
// One text holds both stages, and the VERTEX and FRAGMENT defines select the half to compile. The
// literal opens directly on #version because GLSL allows nothing but white space and comments
// before that directive. The fragment half passes the interpolated colour through, so a pixel
// difference points to positions, colours or coverage and not to shading.
const char* const kGeometryPixelProgramText = R"(#version 100
#ifdef VERTEX
attribute vec4 in_POSITION0;
attribute vec4 in_COLOR0;
uniform mat4 glstate_matrix_mvp;
varying vec4 vColor;
void main() {
  gl_Position = glstate_matrix_mvp * in_POSITION0;
  vColor = in_COLOR0;
}
#endif
#ifdef FRAGMENT
varying lowp vec4 vColor;
void main() { gl_FragColor = vColor; }
#endif
)";

// A program reading position and colour, bound with the built-in matrices.
struct GeometryPixelProgram
{
    // Creation can leave the program null or unsupported, so the tests assert on both before they
    // call Bind.
    explicit GeometryPixelProgram(GfxDeviceGLES& device) : gfx(device)
    {
        const GpuProgramSource source{kGeometryPixelProgramText,
                                      std::char_traits<char>::length(kGeometryPixelProgramText)};
        const int type = device.GetBackendLevel() == 1 ? 5 : 4;
        program = static_cast<GlslGpuProgramGLES*>(device.CreateGpuProgram(type, &source, &output));
    }
    // Needs a living device. The tests declare this object after the GLESTestDevice, so it is
    // destroyed first.
    ~GeometryPixelProgram()
    {
        gfx.DestroyGpuProgram(program);
        ReleaseCreateGpuProgramOutput(output);
    }
    // Evaluates the program's parameters into the block, then hands the device the program, its
    // parameter description and the block's bytes. The property sheet is empty, so the values come
    // from the device's built-in state.
    void Bind()
    {
        ShaderPropertySheet sheet(kMemTempAlloc);
        // Bind runs twice per test, so the bytes of the previous call have to go first.
        block.clear();
        ApplyShaderProperties(gfx, output.GetOrCreateParams(), &sheet, &sheet, block, 0, nullptr, nullptr);
        // The three arrays are parallel: slot 1 describes the program in each of them, and the
        // slots without an initializer are null.
        GpuProgram* programs[kShaderStageCount] = {nullptr, program};
        const GpuProgramParameters* params[kShaderStageCount] = {nullptr, &output.GetOrCreateParams()};
        // The pointer is taken after the block has been filled, because growing the block may move
        // its storage.
        const uint8_t* data[kShaderStageCount] = {nullptr, block.data()};
        gfx.SetShadersThreadable(programs, params, data);
    }

    GfxDeviceGLES& gfx;
    CreateGpuProgramOutput output;
    GlslGpuProgramGLES* program = nullptr;
    // A member rather than a local of Bind, so that the bytes handed to the device still exist
    // when the draws follow.
    AppliedParameterBlock block{kMemTempAlloc};
};

// With all three matrices at identity, vertex coordinates act directly as clip-space positions
// from -1 to 1. This also undoes the world matrix that a previous pass may have left behind.
void GeometryPixelReset(GfxDeviceGLES& gfx)
{
    gfx.SetProjectionMatrix(Matrix4x4f::identity);
    gfx.SetViewMatrix(Matrix4x4f::identity);
    gfx.SetWorldMatrix(Matrix4x4f::identity);
    const ColorRGBAf black{0, 0, 0, 1};
    gfx.Clear(7, &black, 1.0f, 0);
}

// Row by row from y = 0, so pixel (x, y) is at index y * width + x. Two snapshots of one device
// can therefore be compared as plain vectors.
std::vector<uint32_t> GeometryPixelSnapshot(GLESTestDevice& device)
{
    std::vector<uint32_t> pixels;
    for (int y = 0; y < device.Height(); ++y)
        for (int x = 0; x < device.Width(); ++x)
            pixels.push_back(device.ReadPixel(x, y));
    return pixels;
}

// The mask drops the top byte, which holds alpha. The opaque black of the clear would otherwise
// count as lit.
size_t GeometryPixelsLit(const std::vector<uint32_t>& pixels)
{
    size_t lit = 0;
    for (uint32_t pixel : pixels)
        lit += (pixel & 0xFFFFFFu) != 0 ? 1 : 0;
    return lit;
}

// Corners of quad k of a row of small quads, wound clockwise (the front faces).
struct GeometryPixelQuad
{
    float x0, y0, x1, y1;
    float r, g, b;
};

// Ten separate quads whose lower edge rises and whose colour shifts from green to red, so a
// misplaced or swapped quad changes the image. Quad 9 spans x from 0.6875 to 0.8125 and y from
// 0.0625 to 0.5. Blue stays at 0.5, which keeps every quad lit.
std::vector<GeometryPixelQuad> GeometryPixelQuads()
{
    std::vector<GeometryPixelQuad> quads;
    for (int k = 0; k < 10; ++k)
    {
        // The step of 0.1875 exceeds the width of 0.125, leaving a gap of 0.0625, so neighbours
        // never overlap and drawing order cannot affect the result.
        const float x = -1.0f + 0.1875f * float(k);
        quads.push_back(
            {x, -0.5f + 0.0625f * float(k), x + 0.125f, 0.5f, 0.1f * float(k), 1.0f - 0.1f * float(k), 0.5f});
    }
    return quads;
}
} // namespace

TEST(GfxDeviceGLESGeometry, ImmediateQuadsEqualTheSameGeometryDrawnOneByOneInOneDrawCall)
{
    GLESTestDevice device(3);
    VANTO_REQUIRE_GLES_DEVICE(device);
    GfxDeviceGLES& gfx = device.Device();
    GeometryPixelProgram program(gfx);
    ASSERT_TRUE(program.program != nullptr && program.program->IsSupported());
    const auto quads = GeometryPixelQuads();

    GeometryPixelReset(gfx);
    program.Bind();
    gfx.ResetFrameStats();
    gfx.ImmediateBegin(kPrimitiveQuads, nullptr);
    for (const GeometryPixelQuad& q : quads)
    {
        // The colour is part of the current vertex state, so setting it once covers the four
        // vertices that follow.
        gfx.ImmediateColor(q.r, q.g, q.b, 1.0f);
        gfx.ImmediateVertex(q.x0, q.y0, 0);
        gfx.ImmediateVertex(q.x0, q.y1, 0);
        gfx.ImmediateVertex(q.x1, q.y1, 0);
        gfx.ImmediateVertex(q.x1, q.y0, 0);
    }
    gfx.ImmediateEnd();
    // Read before the snapshot, so that the figure covers the immediate draw alone.
    const int immediateCalls = gfx.GetFrameStats().draws.calls;
    const auto immediate = GeometryPixelSnapshot(device);

    // The same vertices, one quad per draw from a buffer of their own layout.
    GeometryPixelReset(gfx);
    program.Bind();
    gfx.ResetFrameStats();
    ChannelInfoArray layout{};
    layout[kVertexChannelPosition] = {0, 0, 0, 3};
    // In ImmediateVertexState the colour follows two three-float vectors, position and normal,
    // hence offset 24.
    layout[kVertexChannelColor] = {0, 24, 0, 4};
    VertexDeclaration* declaration = gfx.GetVertexDeclaration(layout);
    std::vector<GfxDevice::ImmediateVertexState> vertices;
    for (const GeometryPixelQuad& q : quads)
        for (const auto& corner :
             {Vector3f(q.x0, q.y0, 0), Vector3f(q.x0, q.y1, 0), Vector3f(q.x1, q.y1, 0), Vector3f(q.x1, q.y0, 0)})
        {
            GfxDevice::ImmediateVertexState vertex;
            vertex.position = corner;
            vertex.color = ColorRGBAf(q.r, q.g, q.b, 1.0f);
            vertices.push_back(vertex);
        }
    GfxBuffer* buffer = gfx.CreateVertexBuffer();
    gfx.UpdateBuffer(buffer, 0, 0, vertices.size() * sizeof(vertices[0]), vertices.data(), false);
    GfxBuffer* indices = gfx.CreateIndexBuffer();
    // The same split along the 0-2 diagonal that ImmediateEnd uses. Another diagonal could shade
    // or cover pixels differently and break the exact comparison.
    const uint16_t quadIndices[6] = {0, 1, 2, 0, 2, 3};
    gfx.UpdateBuffer(indices, 0, 0, sizeof quadIndices, quadIndices, false);
    const VertexStreamSource stream{buffer, sizeof(GfxDevice::ImmediateVertexState)};
    for (size_t k = 0; k < quads.size(); ++k)
    {
        DrawBuffersRange range;
        range.topology = kPrimitiveTriangles;
        range.indexCount = 6;
        // The six indices stay within 0 to 3 and the base vertex moves them to the right quad: for
        // k = 3 they read vertices 12 to 15.
        range.baseVertex = static_cast<int32_t>(4 * k);
        range.vertexCount = 4;
        gfx.DrawBuffers(indices, &stream, 1, &range, 1, declaration, nullptr);
    }
    const int separateCalls = gfx.GetFrameStats().draws.calls;
    const auto separate = GeometryPixelSnapshot(device);
    gfx.DeleteBuffer(buffer);
    gfx.DeleteBuffer(indices);

    // Two black images would also be equal, so the comparison means something only if enough
    // pixels were drawn.
    EXPECT_GT(GeometryPixelsLit(separate), 200u);
    EXPECT_TRUE(immediate == separate);
    EXPECT_EQ(1, immediateCalls);
    EXPECT_EQ(10, separateCalls);
}

namespace
{
struct GeometryBatchVertex
{
    // Twelve bytes of position followed by four colour bytes, 16 in all. The offsets 12 and the
    // size 4 used in the test below depend on this order.
    float x, y, z;
    uint8_t r, g, b, a;
};
} // namespace

// The batch has to apply each mesh's transform itself, since one draw call has one world matrix.
// The reference pass sets the world matrix per mesh instead.
TEST(GfxDeviceGLESGeometry, ADynamicBatchOf100MeshesEqualsThemDrawnOneByOneWithOneDrawCall)
{
    GLESTestDevice device(3);
    VANTO_REQUIRE_GLES_DEVICE(device);
    GfxDeviceGLES& gfx = device.Device();
    GeometryPixelProgram program(gfx);
    ASSERT_TRUE(program.program != nullptr && program.program->IsSupported());

    // 100 small quads in a 10 × 10 grid; each mesh has its own colour and its own translation. Every value
    // is a multiple of 1/16, so the CPU and the GPU transforms agree exactly.
    std::vector<GeometryBatchVertex> meshes;
    std::vector<Matrix4x4f> transforms;
    for (int j = 0; j < 10; ++j)
        for (int i = 0; i < 10; ++i)
        {
            // The largest value is 25 * 9 = 225, which fits a byte. Mesh (0, 0) has no red or
            // green, but the constant blue of 200 keeps it visible.
            const auto r = static_cast<uint8_t>(25 * i), g = static_cast<uint8_t>(25 * j);
            for (const auto& corner : {std::pair{0.0f, 0.0f}, {0.0f, 0.125f}, {0.125f, 0.125f}, {0.125f, 0.0f}})
                meshes.push_back({corner.first, corner.second, 0, r, g, 200, 255});
            Matrix4x4f transform;
            transform.SetTranslate(Vector3f(-1.0f + 0.1875f * float(i), -1.0f + 0.1875f * float(j), 0));
            transforms.push_back(transform);
        }
    const uint16_t quadIndices[6] = {0, 1, 2, 0, 2, 3};
    ChannelInfoArray layout{};
    layout[kVertexChannelPosition] = {0, 0, 0, 3};
    layout[kVertexChannelColor] = {0, 12, 2, 4};
    VertexDeclaration* declaration = gfx.GetVertexDeclaration(layout);

    GeometryPixelReset(gfx);
    program.Bind();
    gfx.ResetFrameStats();
    const ChannelAssignments channels{0x5};
    // Room for the whole batch: 100 meshes of 4 vertices make 400, and 100 times 6 indices make
    // 600.
    gfx.BeginDynamicBatching(&channels, 0x5, sizeof(GeometryBatchVertex), declaration, 400, 600, kPrimitiveTriangles);
    for (size_t m = 0; m < transforms.size(); ++m)
    {
        VertexDataSource source;
        source.vertices = &meshes[4 * m];
        source.stride = sizeof(GeometryBatchVertex);
        // The data after the position, here the four colour bytes at offset 12, is described apart
        // from it because the transform changes positions only.
        source.extraOffset = 12;
        source.extraBytes = 4;
        gfx.DynamicBatchAddMesh(transforms[m], source, 0, 4, quadIndices, 6, 0);
    }
    gfx.EndDynamicBatching(0);
    const GfxDeviceStats::DrawCounters batchedDraws = gfx.GetFrameStats().draws;
    const auto batched = GeometryPixelSnapshot(device);

    GeometryPixelReset(gfx);
    program.Bind();
    gfx.ResetFrameStats();
    GfxBuffer* buffer = gfx.CreateVertexBuffer();
    gfx.UpdateBuffer(buffer, 0, 0, meshes.size() * sizeof(meshes[0]), meshes.data(), false);
    GfxBuffer* indices = gfx.CreateIndexBuffer();
    gfx.UpdateBuffer(indices, 0, 0, sizeof quadIndices, quadIndices, false);
    const VertexStreamSource stream{buffer, sizeof(GeometryBatchVertex)};
    for (size_t m = 0; m < transforms.size(); ++m)
    {
        // Set after Bind, so the draw has to use the current world matrix and not the one that was
        // in force when the program was bound.
        gfx.SetWorldMatrix(transforms[m]);
        DrawBuffersRange range;
        range.topology = kPrimitiveTriangles;
        range.indexCount = 6;
        range.baseVertex = static_cast<int32_t>(4 * m);
        range.vertexCount = 4;
        gfx.DrawBuffers(indices, &stream, 1, &range, 1, declaration, nullptr);
    }
    const int separateCalls = gfx.GetFrameStats().draws.calls;
    const auto separate = GeometryPixelSnapshot(device);
    gfx.DeleteBuffer(buffer);
    gfx.DeleteBuffer(indices);

    EXPECT_GT(GeometryPixelsLit(separate), 1000u);
    EXPECT_TRUE(batched == separate);
    EXPECT_EQ(1, batchedDraws.calls);
    EXPECT_EQ(100, separateCalls);
    EXPECT_EQ(1, batchedDraws.dynamicBatches);
    EXPECT_EQ(100, batchedDraws.dynamicBatchedMeshes);
    // Two triangles for each of the 100 quads.
    EXPECT_EQ(200, batchedDraws.dynamicBatchedPrimitives);
}
