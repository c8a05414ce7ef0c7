/*
 * Draws through render nodes on a real GLES test device and compares the pixels read back. Each
 * test binds one vertex-colour program for its whole length, clears, draws along one path, reads
 * the full image or a single pixel, and checks it against another path or a known colour. With
 * view and projection at identity, vertex positions after the world matrix are screen positions
 * from -1 to 1. The device must be declared before the program, and the program before any queue,
 * since they are torn down in reverse order.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/GfxDevice/ApplyShaderProperties.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/GLES/GlslGpuProgramGLES.h"
#include "Runtime/GfxDevice/GpuProgramCreation.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/ShaderPropertySheet.h"
#include "Runtime/Graphics/ImmediateDraw.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/VertexFormat.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/GameObjectTestSupport.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/Transform.h"
#include "Testing/GLES/GLESTestDevice.h"

namespace
{
// One text carries both stages, split by VERTEX and FRAGMENT. The #version directive has to come
// before any other GLSL statement, so the raw string starts with it at once.
const char* const kRendererDrawColourText = R"(#version 100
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

// The vertex-colour program bound for every draw of a test, as a material's pass would be.
struct RendererDrawProgram
{
    explicit RendererDrawProgram(GfxDeviceGLES& gfx) : gfx(gfx)
    {
        gfx.SetProjectionMatrix(Matrix4x4f::identity);
        gfx.SetViewMatrix(Matrix4x4f::identity);
        // The source below only points into this string, so the string must live until the program
        // has been created.
        const std::string text = kRendererDrawColourText;
        const GpuProgramSource source{text.c_str(), text.size()};
        program = static_cast<GlslGpuProgramGLES*>(gfx.CreateGpuProgram(4, &source, &output));
        // Fills the block with the program's parameter values; it has to run before the block's
        // data is bound below.
        ApplyShaderProperties(gfx, output.GetOrCreateParams(), &sheet, &sheet, block, 0, nullptr, nullptr);
        // The single program sits in slot 1 of all three arrays, which must agree on the index.
        // The slots not listed are null.
        GpuProgram* programs[kShaderStageCount] = {nullptr, program};
        const GpuProgramParameters* params[kShaderStageCount] = {nullptr, &output.GetOrCreateParams()};
        const uint8_t* data[kShaderStageCount] = {nullptr, block.data()};
        gfx.SetShadersThreadable(programs, params, data);
    }
    ~RendererDrawProgram()
    {
        // The program is unbound before it is destroyed, and its creation output, whose parameters
        // were bound with it, is released last.
        gfx.SetShadersThreadable(nullptr, nullptr, nullptr);
        gfx.DestroyGpuProgram(program);
        ReleaseCreateGpuProgramOutput(output);
    }
    // Tests assert this before drawing, since without a working program the images would say
    // nothing about nodes.
    bool Valid() const { return program != nullptr && program->IsSupported(); }

    GfxDeviceGLES& gfx;
    CreateGpuProgramOutput output;
    GlslGpuProgramGLES* program = nullptr;
    ShaderPropertySheet sheet{kMemTempAlloc};
    // The device is given a pointer to this block's data. As a member it is destroyed only after
    // the destructor body has unbound the program.
    AppliedParameterBlock block{kMemTempAlloc};
};

void RendererDrawClear(GfxDeviceGLES& gfx)
{
    // Colour channels are zero and alpha is full, which LitPixels counts as unlit.
    const ColorRGBAf black{0.0f, 0.0f, 0.0f, 1.0f};
    gfx.Clear(7, &black, 1.0f, 0);
}

// Pixels are stored row by row, so pixel (x, y) is at y * width + x and two images of one device
// compare element by element.
std::vector<uint32_t> RendererDrawReadAll(GLESTestDevice& device)
{
    std::vector<uint32_t> pixels;
    for (int y = 0; y < device.Height(); ++y)
        for (int x = 0; x < device.Width(); ++x)
            pixels.push_back(device.ReadPixel(x, y));
    return pixels;
}

// A quad of half the screen around the centre, its corners in the given RGBA colours.
Mesh* MakeRendererDrawQuad(const uint8_t (&colours)[16])
{
    // The mesh needs an instance ID because the mesh filter finds it by ID.
    Mesh* mesh = static_cast<Mesh*>(Object::AssignNewInstanceID(VANTO_NEW(Mesh, kMemTest)(kMemTest)));
    const Vector3f positions[4] = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}};
    mesh->SetVertices(positions, 4);
    mesh->SetColors32(colours, 4);
    // Both triangles run clockwise: lower left, upper right, lower right, then lower left, upper
    // left, upper right. The other winding would be culled and leave the image black.
    const uint32_t quad[6] = {0, 2, 1, 0, 3, 2};
    EXPECT_TRUE(mesh->SetIndices(quad, 6, 0, kPrimitiveTriangles, true));
    return mesh;
}

// A game object whose renderer draws the mesh with one material.
MeshRenderer& MakeRendererDrawObject(GameObject*& gameObject, Mesh& mesh)
{
    gameObject = &CreateGameObject("drawn", {"Transform", "MeshFilter", "MeshRenderer"});
    auto* filter = static_cast<MeshFilter*>(gameObject->QueryComponentByType(&TypeOf::MeshFilter));
    auto* renderer = static_cast<MeshRenderer*>(gameObject->QueryComponentByType(&TypeOf::MeshRenderer));
    filter->SetSharedMeshID(mesh.GetInstanceID());
    // The renderer gets one slot but no material is put in it; the program already bound by the
    // test does the shading.
    renderer->SetMaterialCount(1);
    return *renderer;
}

size_t LitPixels(const std::vector<uint32_t>& pixels)
{
    // The top byte is alpha and is masked off, so the cleared background 0xFF000000 doesn't count.
    size_t lit = 0;
    for (uint32_t pixel : pixels)
        lit += (pixel & 0xFFFFFF) != 0 ? 1 : 0;
    return lit;
}
} // namespace

// A mesh drawn through its renderer's node gives the pixels of the same mesh drawn at once with the same
// program and world matrix.
TEST(RendererDrawGLES, ANodeDrawsTheSamePixelsAsDrawMeshNow)
{
    GLESTestDevice device(3);
    VANTO_REQUIRE_GLES_DEVICE(device);
    GfxDeviceGLES& gfx = device.Device();
    RendererDrawProgram program(gfx);
    ASSERT_TRUE(program.Valid());
    EnsureGameObjectClassesInitialized();

    const uint8_t colours[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 0, 255};
    Mesh* mesh = MakeRendererDrawQuad(colours);
    GameObject* drawn = nullptr;
    MeshRenderer* renderer = &MakeRendererDrawObject(drawn, *mesh);
    GameObject& gameObject = *drawn;
    gameObject.QueryTransform()->SetLocalPosition(Vector3f(0.25f, 0.1f, 0));
    const uint32_t channels[1] = {mesh->GetChannelMask()};

    RendererDrawClear(gfx);
    {
        // The queue lives only in this block, so its node is gone before the mesh is drawn the
        // second way and later freed.
        RenderNodeQueue queue;
        // The queue was empty, so the first node must get index 0.
        ASSERT_EQ(0, renderer->AddAsRenderNode(queue));
        const RenderNode& node = queue.GetNode(0);
        // The node carries its own world matrix, which must be on the device before the callback
        // draws.
        SetWorldMatrixAndTypeOnDevice(node.worldMatrix, node.transformType);
        node.drawCallback(queue.GetNodes(), 0, channels, renderer->GetSubsetIndex(0));
    }
    const std::vector<uint32_t> throughNode = RendererDrawReadAll(device);

    RendererDrawClear(gfx);
    // Replaces the matrix left by the node, so the second image gets its position from the matrix
    // passed to DrawMeshNow and not from leftover state.
    gfx.SetWorldMatrix(Matrix4x4f::identity);
    Graphics::DrawMeshNow(channels, *mesh, gameObject.QueryTransform()->GetLocalToWorldMatrix(), 0);
    const std::vector<uint32_t> drawnNow = RendererDrawReadAll(device);

    EXPECT_EQ(drawnNow, throughNode);
    // Two black images would also be equal. The quad spans half the screen each way, a quarter of
    // the pixels, and stays on screen after its move, so more than an eighth must be lit.
    EXPECT_GT(LitPixels(drawnNow), drawnNow.size() / 8);

    DestroyGameObjectHierarchy(gameObject);
    Renderer::ProcessPendingRenderers(true);
    DestroyAndFreeObject(mesh);
}

// 99 dynamic-geometry nodes drawn together use ranges on the stack, 100 a temporary block; with the
// hundredth drawing the first one's triangle again, both give the same image as drawing them one by one.
TEST(RendererDrawGLES, NinetyNineAndOneHundredBatchedDynamicDrawsGiveTheSameImage)
{
    GLESTestDevice device(3);
    VANTO_REQUIRE_GLES_DEVICE(device);
    GfxDeviceGLES& gfx = device.Device();
    RendererDrawProgram program(gfx);
    ASSERT_TRUE(program.Valid());

    struct DynamicVertex
    {
        float x, y, z;
        uint8_t rgba[4];
        float u, v;
    };
    // Three floats, four bytes and two floats make 12 + 4 + 8 = 24, the stride passed to GetChunk
    // and used in the byte offsets below.
    static_assert(sizeof(DynamicVertex) == 24);
    constexpr int kTriangles = 99;
    std::vector<DynamicVertex> vertices;
    for (int i = 0; i < kTriangles; ++i)
    {
        // Triangles sit on a grid of ten per row with cells 0.2 wide. Triangle 37 is in column 7
        // of row 3, at x = 0.4 and y = -0.4. Its sides of 0.18 stay inside the cell, so no two
        // triangles overlap and draw order can't change the image.
        const float x = -1.0f + 2.0f * float(i % 10) / 10.0f;
        const float y = -1.0f + 2.0f * float(i / 10) / 10.0f;
        // Red runs from 40 to 236 in steps of 2, which fits a byte and gives each triangle its own
        // colour, so a wrong offset changes the image.
        const uint8_t r = static_cast<uint8_t>(40 + 2 * i);
        vertices.push_back({x, y, 0, {r, 200, 0, 255}, 0, 0});
        // Clockwise, as the device's default culling keeps.
        vertices.push_back({x, y + 0.18f, 0, {r, 200, 0, 255}, 0, 0});
        vertices.push_back({x + 0.18f, y, 0, {r, 200, 0, 255}, 0, 0});
    }

    DynamicVBO& vbo = *gfx.GetDynamicVBO();
    DynamicVBOChunkHandle chunk;
    ASSERT_TRUE(vbo.GetChunk(24, uint32_t(vertices.size()), 0, kPrimitiveTriangles, chunk));
    // The vertices must be written before the chunk is released with its final count; the nodes
    // then draw from the same handle.
    std::memcpy(chunk.vertexPointer, vertices.data(), vertices.size() * sizeof(DynamicVertex));
    vbo.ReleaseChunk(chunk, uint32_t(vertices.size()), 0);

    // Sized up front because the nodes keep pointers to these elements, and a later growth would
    // leave them dangling.
    std::vector<DynamicRenderNodeData> data(kTriangles + 1);
    std::vector<RenderNode> nodes(kTriangles + 1);
    std::vector<int> indices;
    for (int i = 0; i <= kTriangles; ++i)
    {
        // The last node, number 99, points back at triangle 0 and so adds no new pixels.
        const int triangle = i < kTriangles ? i : 0;
        // The offset is in bytes: triangle 5 starts at 5 * 3 * 24 = 360.
        data[i] = {&chunk, uint32_t(triangle * 3 * 24), 3};
        nodes[i].customData = &data[i];
        indices.push_back(i);
    }
    const uint32_t channels[1] = {(1u << 0) | (1u << 2)};

    RendererDrawClear(gfx);
    for (int i = 0; i < kTriangles; ++i)
        DrawDynamicRenderNode(nodes.data(), i, channels);
    const std::vector<uint32_t> oneByOne = RendererDrawReadAll(device);

    RendererDrawClear(gfx);
    DrawDynamicRenderNodesBatched(nodes.data(), indices.data(), kTriangles, channels);
    const std::vector<uint32_t> batched99 = RendererDrawReadAll(device);

    RendererDrawClear(gfx);
    DrawDynamicRenderNodesBatched(nodes.data(), indices.data(), kTriangles + 1, channels);
    const std::vector<uint32_t> batched100 = RendererDrawReadAll(device);

    // Rules out three black images that would agree with each other.
    EXPECT_GT(LitPixels(oneByOne), 0u);
    EXPECT_EQ(oneByOne, batched99);
    EXPECT_EQ(batched99, batched100);
    gfx.EndDynamicVBOFrame(DynamicVBO::BeginFrame());
}

// A node holds its mesh's records until it is drawn: the mesh uploading new colours and then being destroyed in
// between leaves the node drawing from the buffers it holds, updated in place, which go only with the node.
TEST(RendererDrawGLES, ANodeDrawsFromTheBuffersItHoldsAfterItsMeshReuploadedAndWasDestroyed)
{
    GLESTestDevice device(3);
    VANTO_REQUIRE_GLES_DEVICE(device);
    GfxDeviceGLES& gfx = device.Device();
    RendererDrawProgram program(gfx);
    ASSERT_TRUE(program.Valid());
    EnsureGameObjectClassesInitialized();

    // All four corners share one colour, so the centre pixel is the same however colours are
    // interpolated.
    const uint8_t red[16] = {255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255};
    const uint8_t green[16] = {0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255};
    Mesh* mesh = MakeRendererDrawQuad(red);
    GameObject* gameObject = nullptr;
    MeshRenderer& renderer = MakeRendererDrawObject(gameObject, *mesh);
    const uint32_t channels[1] = {mesh->GetChannelMask()};

    RenderNodeQueue queue;
    // The node is taken while the mesh is still red; everything that follows happens behind its
    // back.
    ASSERT_EQ(0, renderer.AddAsRenderNode(queue));
    mesh->SetColors32(green, 4);
    mesh->UploadToDevice();
    // The mesh object is gone here while the queue still holds the node.
    DestroyAndFreeObject(mesh);

    RendererDrawClear(gfx);
    const RenderNode& node = queue.GetNode(0);
    SetWorldMatrixAndTypeOnDevice(node.worldMatrix, node.transformType);
    node.drawCallback(queue.GetNodes(), 0, channels, 0);
    // Green at full alpha. Red would mean that the node missed the upload, and black that it drew
    // nothing.
    EXPECT_EQ(0xFF00FF00u, device.ReadPixel(device.Width() / 2, device.Height() / 2));
    // The node lets go of its buffers while the device is still alive.
    queue.Clear();

    DestroyGameObjectHierarchy(*gameObject);
    Renderer::ProcessPendingRenderers(true);
}
