/*
 * Draws the same two coloured quads in different ways through the GLES device and compares the
 * images pixel by pixel. The first test sets a Mesh against buffers filled by hand; the second
 * deletes a mesh's GL buffers, reloads the device and checks what can still be drawn. With
 * identity matrices set, the vertex positions are already clip coordinates. Images that are
 * compared come from the same device, so each is read back before the next clear.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/GfxDevice/ApplyShaderProperties.h"
#include "Runtime/GfxDevice/GLES/DataBufferGLES.h"
#include "Runtime/GfxDevice/GLES/DrawBufferGLES.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/GLES/GlslGpuProgramGLES.h"
#include "Runtime/GfxDevice/GpuProgramCreation.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/ShaderPropertySheet.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Testing/GLES/GLESTestDevice.h"

namespace
{
const char* const kMeshDrawVertexColourText = R"(#version 100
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

struct MeshDrawVertex
{
    // Three floats and four bytes make 16 bytes with the colour at offset 12; the hand-written
    // layout in the first test relies on these numbers.
    float x, y, z;
    uint8_t rgba[4];
};

// Two quads side by side, each corner its own colour.
std::vector<MeshDrawVertex> MeshDrawVertices()
{
    // Each quad runs bottom left, bottom right, top right, top left. The quads differ in height
    // and the corners in colour, so a swapped index or vertex shows in the pixels.
    return {
        {-0.9f, -0.8f, 0, {255, 0, 0, 255}},  {-0.1f, -0.8f, 0, {0, 255, 0, 255}},
        {-0.1f, 0.7f, 0, {0, 0, 255, 255}},   {-0.9f, 0.7f, 0, {255, 255, 0, 255}},
        {0.1f, -0.6f, 0, {0, 255, 255, 255}}, {0.9f, -0.6f, 0, {255, 0, 255, 255}},
        {0.9f, 0.9f, 0, {128, 64, 32, 255}},  {0.1f, 0.9f, 0, {32, 64, 128, 255}},
    };
}

void MeshDrawClear(GfxDeviceGLES& gfx)
{
    const ColorRGBAf black{0.0f, 0.0f, 0.0f, 1.0f};
    gfx.Clear(7, &black, 1.0f, 0);
}

std::vector<uint32_t> MeshDrawReadAll(GLESTestDevice& device)
{
    // Rows follow one another with x running fastest, so pixel (x, y) sits at y * Width() + x.
    std::vector<uint32_t> pixels;
    for (int y = 0; y < device.Height(); ++y)
        for (int x = 0; x < device.Width(); ++x)
            pixels.push_back(device.ReadPixel(x, y));
    return pixels;
}
} // namespace

// A two-sub-mesh mesh (triangles, then quads drawn from their uploaded triangle copy) gives the same pixels
// as the same vertices drawn from hand-filled buffers.
TEST(MeshDrawGLES, ASubMeshedMeshDrawsTheSamePixelsAsHandFilledBuffers)
{
    GLESTestDevice device(3);
    VANTO_REQUIRE_GLES_DEVICE(device);
    GfxDeviceGLES& gfx = device.Device();
    gfx.SetProjectionMatrix(Matrix4x4f::identity);
    gfx.SetViewMatrix(Matrix4x4f::identity);
    gfx.SetWorldMatrix(Matrix4x4f::identity);

    const std::string text = kMeshDrawVertexColourText;
    const GpuProgramSource source{text.c_str(), text.size()};
    CreateGpuProgramOutput output;
    auto* program = static_cast<GlslGpuProgramGLES*>(gfx.CreateGpuProgram(4, &source, &output));
    ASSERT_TRUE(program != nullptr && program->IsSupported());
    ShaderPropertySheet sheet(kMemTempAlloc);
    AppliedParameterBlock block(kMemTempAlloc);
    ApplyShaderProperties(gfx, output.GetOrCreateParams(), &sheet, &sheet, block, 0, nullptr, nullptr);
    GpuProgram* programs[kShaderStageCount] = {nullptr, program};
    const GpuProgramParameters* params[kShaderStageCount] = {nullptr, &output.GetOrCreateParams()};
    const uint8_t* data[kShaderStageCount] = {nullptr, block.data()};
    gfx.SetShadersThreadable(programs, params, data);

    const std::vector<MeshDrawVertex> vertices = MeshDrawVertices();
    Mesh* mesh = static_cast<Mesh*>(Object::AssignNewInstanceID(VANTO_NEW(Mesh, kMemTest)(kMemTest)));
    std::vector<Vector3f> positions;
    std::vector<uint8_t> colours;
    for (const MeshDrawVertex& v : vertices)
    {
        positions.emplace_back(v.x, v.y, v.z);
        colours.insert(colours.end(), v.rgba, v.rgba + 4);
    }
    // Vertices go in before indices, because SetIndices rejects an index that is not below the
    // vertex count.
    mesh->SetVertices(positions.data(), 8);
    mesh->SetColors32(colours.data(), 8);
    // SetIndices also rejects a sub-mesh that does not exist yet, so the second one is made first.
    mesh->SetSubMeshCount(2, false);
    const uint32_t left[6] = {0, 2, 1, 0, 3, 2};
    // As a quad this stands for the triangles 4, 7, 6 and 4, 6, 5, the same ones handIndices
    // spells out below.
    const uint32_t right[4] = {4, 7, 6, 5};
    ASSERT_TRUE(mesh->SetIndices(left, 6, 0, kPrimitiveTriangles, true));
    ASSERT_TRUE(mesh->SetIndices(right, 4, 1, kPrimitiveQuads, true));

    MeshDrawClear(gfx);
    MeshDrawBuffers buffers;
    ASSERT_TRUE(mesh->GetMeshBuffers(buffers, mesh->GetChannelMask()));
    for (uint32_t s = 0; s < mesh->GetSubMeshCount(); ++s)
    {
        const DrawBuffersRange range = mesh->MakeDrawRange(s, false);
        gfx.DrawBuffers(buffers.indexBuffer, buffers.streams, buffers.streamCount, &range, 1, buffers.declaration,
                        nullptr);
    }
    const std::vector<uint32_t> fromMesh = MeshDrawReadAll(device);

    // The same vertices and triangles, written by hand.
    MeshDrawClear(gfx);
    GfxBuffer* stream = gfx.CreateVertexBuffer();
    gfx.UpdateBuffer(stream, 0, 0, vertices.size() * sizeof(MeshDrawVertex), vertices.data(), false);
    GfxBuffer* indices = gfx.CreateIndexBuffer();
    const uint16_t handIndices[12] = {0, 2, 1, 0, 3, 2, 4, 7, 6, 4, 6, 5};
    gfx.UpdateBuffer(indices, 0, 0, sizeof handIndices, handIndices, false);
    ChannelInfoArray layout{};
    // Position is three floats at byte 0; colour follows at 3 * 4 = 12 as four normalised bytes.
    layout[kVertexChannelPosition] = {0, 0, kElementFloat32, 3};
    layout[kVertexChannelColor] = {0, 12, kElementUNorm8, 4};
    const VertexStreamSource handStream{stream, sizeof(MeshDrawVertex)};
    DrawBuffersRange handRange;
    handRange.indexCount = 12;
    handRange.vertexCount = 8;
    gfx.DrawBuffers(indices, &handStream, 1, &handRange, 1, gfx.GetVertexDeclaration(layout), nullptr);
    const std::vector<uint32_t> byHand = MeshDrawReadAll(device);

    EXPECT_EQ(byHand, fromMesh);
    // Two blank images would also be equal, so the quads must be seen to cover something. Each is
    // 0.8 by 1.5, together 2.4 of the 4 square units of clip space, or about 60 percent, well
    // above the third asked for.
    size_t lit = 0;
    for (uint32_t pixel : byHand)
        lit += (pixel & 0xFFFFFF) != 0 ? 1 : 0;
    EXPECT_GT(lit, byHand.size() / 3);

    gfx.DeleteBuffer(stream);
    gfx.DeleteBuffer(indices);
    DestroyAndFreeObject(mesh);
    gfx.DestroyGpuProgram(program);
    ReleaseCreateGpuProgramOutput(output);
}

namespace
{
// The two quads as a readable mesh of one triangle sub-mesh.
Mesh* MakeMeshDrawReloadMesh()
{
    // The caller owns the mesh and frees it with DestroyAndFreeObject. Sub-mesh 0 is used without
    // a SetSubMeshCount call, so a new mesh is expected to have it already.
    Mesh* mesh = static_cast<Mesh*>(Object::AssignNewInstanceID(VANTO_NEW(Mesh, kMemTest)(kMemTest)));
    std::vector<Vector3f> positions;
    std::vector<uint8_t> colours;
    for (const MeshDrawVertex& v : MeshDrawVertices())
    {
        positions.emplace_back(v.x, v.y, v.z);
        colours.insert(colours.end(), v.rgba, v.rgba + 4);
    }
    mesh->SetVertices(positions.data(), 8);
    mesh->SetColors32(colours.data(), 8);
    const uint32_t indices[12] = {0, 2, 1, 0, 3, 2, 4, 7, 6, 4, 6, 5};
    mesh->SetIndices(indices, 12, 0, kPrimitiveTriangles, true);
    return mesh;
}

// Returns the image of sub-mesh 0, or the plain cleared image when GetMeshBuffers fails, which is
// how the test sees that a mesh drew nothing. The shader program must already be set on the
// device.
std::vector<uint32_t> MeshDrawReloadPixels(GLESTestDevice& device, Mesh& mesh)
{
    GfxDeviceGLES& gfx = device.Device();
    MeshDrawClear(gfx);
    MeshDrawBuffers buffers;
    if (mesh.GetMeshBuffers(buffers, mesh.GetChannelMask()))
    {
        const DrawBuffersRange range = mesh.MakeDrawRange(0, false);
        gfx.DrawBuffers(buffers.indexBuffer, buffers.streams, buffers.streamCount, &range, 1, buffers.declaration,
                        nullptr);
    }
    return MeshDrawReadAll(device);
}

// What a lost context does to the mesh's buffers: their GL names die with it.
void LoseMeshDrawReloadContext(GLESTestDevice& device, Mesh& mesh)
{
    MeshDrawBuffers buffers;
    ASSERT_TRUE(mesh.GetMeshBuffers(buffers, mesh.GetChannelMask()));
    std::vector<GfxBuffer*> lost{buffers.indexBuffer};
    for (int s = 0; s < buffers.streamCount; ++s)
        lost.push_back(buffers.streams[s].buffer);
    for (GfxBuffer* buffer : lost)
    {
        // The name is deleted straight through GL without telling the buffer object, which still
        // holds the dead name when the reload starts.
        const GLuint name = static_cast<DrawBufferGLES*>(buffer)->GetData()->GetName();
        device.Context().Raw().glDeleteBuffers(1, &name);
    }
    device.Device().ReloadResources();
}
} // namespace

// Two equal meshes are compared, one that keeps its CPU data and one that releases it after
// upload. Both must draw alike before the loss; afterwards only the first can be rebuilt.
TEST(MeshDrawGLES, AfterAContextLossAMeshDrawsFromItsCpuDataAgainOrNotAtAll)
{
    // The reload finds the meshes by their type.
    EnsureAllTypesInitialized();
    GLESTestDevice device(3);
    VANTO_REQUIRE_GLES_DEVICE(device);
    GfxDeviceGLES& gfx = device.Device();
    gfx.SetProjectionMatrix(Matrix4x4f::identity);
    gfx.SetViewMatrix(Matrix4x4f::identity);
    gfx.SetWorldMatrix(Matrix4x4f::identity);
    const std::string text = kMeshDrawVertexColourText;
    const GpuProgramSource source{text.c_str(), text.size()};
    CreateGpuProgramOutput output;
    auto* program = static_cast<GlslGpuProgramGLES*>(gfx.CreateGpuProgram(4, &source, &output));
    ASSERT_TRUE(program != nullptr && program->IsSupported());
    ShaderPropertySheet sheet(kMemTempAlloc);
    AppliedParameterBlock block(kMemTempAlloc);
    ApplyShaderProperties(gfx, output.GetOrCreateParams(), &sheet, &sheet, block, 0, nullptr, nullptr);
    GpuProgram* programs[kShaderStageCount] = {nullptr, program};
    const GpuProgramParameters* params[kShaderStageCount] = {nullptr, &output.GetOrCreateParams()};
    const uint8_t* data[kShaderStageCount] = {nullptr, block.data()};
    // The program has to be set once more after the reload, hence the lambda; it captures by
    // reference, so the three arrays must outlive it.
    const auto applyProgram = [&] { gfx.SetShadersThreadable(programs, params, data); };

    Mesh* readable = MakeMeshDrawReloadMesh();
    Mesh* deviceOnly = MakeMeshDrawReloadMesh();
    deviceOnly->UploadAndReleaseCpuData(true);
    applyProgram();
    const std::vector<uint32_t> before = MeshDrawReloadPixels(device, *readable);
    EXPECT_EQ(before, MeshDrawReloadPixels(device, *deviceOnly));
    // The cleared image is the yardstick for a mesh that draws nothing. The ASSERT_NE below makes
    // sure it differs from the drawn one, or the last comparison would prove nothing.
    const std::vector<uint32_t> black = [&]
    {
        MeshDrawClear(gfx);
        return MeshDrawReadAll(device);
    }();
    ASSERT_NE(black, before);

    // Only the readable mesh's GL names are deleted, but ReloadResources acts on the whole device,
    // so deviceOnly is expected to lose its buffers too.
    LoseMeshDrawReloadContext(device, *readable);
    applyProgram();
    EXPECT_EQ(before, MeshDrawReloadPixels(device, *readable));
    // Its vertices went with the upload: it gives its buffers up and draws nothing.
    MeshDrawBuffers buffers;
    EXPECT_FALSE(deviceOnly->GetMeshBuffers(buffers, deviceOnly->GetChannelMask()));
    EXPECT_EQ(black, MeshDrawReloadPixels(device, *deviceOnly));

    DestroyAndFreeObject(readable);
    DestroyAndFreeObject(deviceOnly);
    gfx.DestroyGpuProgram(program);
    ReleaseCreateGpuProgramOutput(output);
}
