/*
 * Drives the Metal device through complete draws on a test shell and judges the outcome by
 * recorded commands, pipeline descriptors and frame statistics rather than by pixels. The fixture
 * opens a frame and prepares two programs, their parameters, a vertex declaration and two buffers;
 * a test then calls SetShaders, changes some state, draws, and compares lines of the command log.
 * Those lines are matched as text, so the names given to buffers and programs are part of the
 * expected results. The log belongs to the current command buffer, which means a present starts it
 * afresh.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Math/MatrixArrayMath.h"
#include "Runtime/GfxDevice/DeviceStateDescs.h"
#include "Runtime/GfxDevice/DrawBuffersRange.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/Metal/BufferMetal.h"
#include "Runtime/GfxDevice/Metal/MetalTestShell.h"
#include "Runtime/GfxDevice/TextureIdMap.h"

namespace
{
// Lives at file scope because the print override is a plain function and has no object to write
// to. Text from several messages runs together, so tests search it instead of comparing it whole.
std::string s_DrawPrinted;
bool DrawPrintCapture(int, const char* format, va_list args)
{
    char text[512];
    // vsnprintf writes at most 511 characters and a terminating zero, so a longer message is
    // captured only up to there.
    std::vsnprintf(text, sizeof(text), format, args);
    s_DrawPrinted += text;
    return false;
}

const char kDrawSource[] = "vertex float4 vmain() { return float4(0); }\nfragment half4 fmain() { return half4(0); }\n";

// A frame on the shell's back buffer, with a vertex program that reads position and normal from a mesh that has
// positions only, and one constant buffer holding the model-view-projection matrix.
class GfxDeviceMetalDrawTest : public ::testing::Test
{
protected:
    // The clear in the body comes after the members are built, so anything printed while the
    // device was created is dropped and a test searches only later output.
    GfxDeviceMetalDrawTest() : m_SavedPrint(SetConsolePrintOverride(&DrawPrintCapture))
    {
        s_DrawPrinted.clear();
        Device().BeginFrame();
        m_Vertex = NewProgram(1, "vmain");
        m_Fragment = NewProgram(2, "fmain");
        // The name reaches the log: a pipeline built with this program is recorded as
        // setRenderPipelineState(Lit).
        m_Fragment->SetName("Lit");
        // Channels 0 and 1 feed attributes 0 and 1, and -1 marks a channel the program does not
        // read. Two channels read give the mask 0b11, the 3 found later in the pipeline key.
        const int32_t inputs[GpuProgram::kVertexChannelCount] = {0, 1, -1, -1, -1, -1, -1, -1};
        m_Vertex->SetChannelInputs(inputs);
        // The block takes 80 bytes because the matrix starts at byte 16 and is 64 bytes long: 16 +
        // 64 = 80.
        const int globals = m_VertexParams.AddConstantBuffer("VGlobals", 80, 0, kConstantBufferOrdinary, nullptr);
        m_VertexParams.AddMatrixParam("glstate_matrix_mvp", 16, 0, 0, 4, 4, globals, nullptr);
        // EXPECT is used since gtest's ASSERT macros contain a return that does not compile in a
        // constructor.
        EXPECT_TRUE(m_VertexParams.MakeReady());
        EXPECT_TRUE(m_FragmentParams.MakeReady());
        // Entries left zero are channels the mesh does not have. Only the position gets a size,
        // three floats, which makes the stride of 12 bytes that the draws pass along.
        ChannelInfoArray layout{};
        layout[kVertexChannelPosition] = {0, 0, 0, 3};
        m_Declaration = Device().GetVertexDeclaration(layout);

        m_Vertices = Device().CreateVertexBuffer();
        // 12 * 64 = 768 zero bytes, enough for 64 positions. The index buffer takes the first 96
        // of them, which is 48 indices of 16 bits, all zero.
        const std::vector<uint8_t> bytes(12 * 64, 0);
        Device().UpdateBuffer(m_Vertices, 0, 0, bytes.size(), bytes.data(), false);
        Device().SetBufferName(m_Vertices, "Vertices");
        m_Indices = Device().CreateIndexBuffer();
        Device().UpdateBuffer(m_Indices, 0, 0, 96, bytes.data(), false);
        Device().SetBufferName(m_Indices, "Indices");
    }
    // The body runs before the members are destroyed, so the device still exists to take back
    // buffers and programs. A test that destroys a program itself must null the pointer, or it
    // would be destroyed twice here. The old print override returns before the device goes, so
    // output from its teardown is not captured.
    ~GfxDeviceMetalDrawTest() override
    {
        Device().DeleteBuffer(m_Vertices);
        Device().DeleteBuffer(m_Indices);
        if (m_Vertex != nullptr)
            Device().DestroyGpuProgram(m_Vertex);
        if (m_Fragment != nullptr)
            Device().DestroyGpuProgram(m_Fragment);
        SetConsolePrintOverride(m_SavedPrint);
    }

    // The stage number is also the slot the program takes in SetShaders: 1 for vertex, 2 for
    // fragment. The caller gives the program back through DestroyGpuProgram.
    GpuProgramMetal* NewProgram(int stage, const char* entry)
    {
        GpuProgramMetal* program = VANTO_NEW(GpuProgramMetal, kMemGfxDevice)();
        // The length leaves out the string's terminating zero.
        program->LoadProgram(stage, kDrawSource, sizeof(kDrawSource) - 1, entry);
        return program;
    }
    // Hands over the program pointers as they are now, so it has to be called again after a test
    // replaces or nulls one of them. A null vertex program is passed on as it is.
    void SetShaders()
    {
        GpuProgram* programs[kShaderStageCount] = {nullptr, m_Vertex, m_Fragment};
        const GpuProgramParameters* params[kShaderStageCount] = {nullptr, &m_VertexParams, &m_FragmentParams};
        Device().SetShadersThreadable(programs, params, nullptr);
    }
    // Draws one range of topology 0, triangles. The range's firstIndex is a byte offset, so 4
    // means the third 16-bit index; it matters only when an index buffer is passed.
    void Draw(int instances = 1, int baseVertex = 0, bool indexed = false)
    {
        const VertexStreamSource streams[] = {{m_Vertices, 12}};
        DrawBuffersRange range;
        range.topology = 0;
        range.indexCount = 6;
        range.firstIndex = 4;
        range.baseVertex = baseVertex;
        range.vertexCount = 3;
        range.instanceCount = static_cast<uint32_t>(instances);
        Device().DrawBuffers(indexed ? m_Indices : nullptr, streams, 1, &range, 1, m_Declaration, nullptr);
    }
    GfxDeviceMetal& Device() { return *m_Scoped.device; }
    // Looks up the current command buffer on each call. After a present another buffer is current,
    // so a reference or a count taken before it does not describe the new frame.
    const std::vector<std::string>& Log() { return Device().GetCommandBuffer()->log(); }
    size_t Count(const std::string& line) { return static_cast<size_t>(std::count(Log().begin(), Log().end(), line)); }
    // Matches on the beginning of a line, for checks that a command was sent, or was not, whatever
    // its arguments were.
    size_t CountStarting(const std::string& prefix)
    {
        return static_cast<size_t>(std::count_if(Log().begin(), Log().end(),
                                                 [&](const std::string& line) { return line.rfind(prefix, 0) == 0; }));
    }

    // Declaration order matters from here on. This member is initialized first, so printing is
    // captured while the shell and device come up. The device needs the shell and the pool, so it
    // is declared after both and destroyed before them.
    ConsolePrintOverride m_SavedPrint;
    MetalTestShell m_Shell;
    GPUAutoreleasePool m_Pool;
    ScopedMetalDevice m_Scoped{m_Shell};
    GpuProgramMetal* m_Vertex = nullptr;
    GpuProgramMetal* m_Fragment = nullptr;
    GpuProgramParameters m_VertexParams, m_FragmentParams;
    VertexDeclaration* m_Declaration = nullptr;
    GfxBuffer* m_Vertices = nullptr;
    GfxBuffer* m_Indices = nullptr;
};
} // namespace

// The comparisons are on pointers: two descriptors with equal contents share one object even when
// they are separate variables. This lets a state pointer stand for its contents in a key, as the
// depth-stencil test below relies on.
TEST_F(GfxDeviceMetalDrawTest, EqualDescriptorsGiveOneStateObject)
{
    BlendStateDesc opaque, added;
    added.rt[0] = {15, 1, 1, 1, 1, 0, 0, 0};
    EXPECT_EQ(Device().CreateBlendState(opaque), Device().CreateBlendState(BlendStateDesc{}));
    EXPECT_NE(Device().CreateBlendState(opaque), Device().CreateBlendState(added));
    DepthStateDesc depth;
    depth.depthFunc = 4;
    EXPECT_EQ(Device().CreateDepthState(depth), Device().CreateDepthState(depth));
    EXPECT_EQ(Device().CreateDepthState(depth)->sourceState.depthFunc, 4);
    RasterStateDesc raster;
    raster.cullMode = 2;
    EXPECT_EQ(Device().CreateRasterState(raster), Device().CreateRasterState(raster));
    StencilStateDesc stencil;
    EXPECT_EQ(Device().CreateStencilState(stencil), Device().CreateStencilState(stencil));
}

// The lookup that builds a pipeline is not a hit. Three opaque draws are one build and two hits,
// two additive draws one build and one hit, hence {1, 2}. The log still shows the pipeline set
// only twice, once for each change.
TEST_F(GfxDeviceMetalDrawTest, PipelineLookupsAreCountedPerKeyAndSentOnlyWhenTheyChange)
{
    SetShaders();
    BlendStateDesc added;
    added.rt[0] = {15, 1, 1, 1, 1, 0, 0, 0};
    const DeviceBlendState* additive = Device().CreateBlendState(added);
    // The shell's count keeps running, so the test works with the difference from this point.
    const int made = m_Shell.device->PipelinesMade();
    for (int i = 0; i < 3; ++i)
        Draw();
    Device().SetBlendState(additive);
    Draw();
    Draw();
    EXPECT_EQ(m_Shell.device->PipelinesMade() - made, 2);
    std::vector<int> hits = Device().GetPipelineHitCounts();
    // Sorted so that the check does not depend on the order in which the device lists its
    // pipelines.
    std::sort(hits.begin(), hits.end());
    EXPECT_EQ(hits, (std::vector<int>{1, 2}));
    EXPECT_EQ(Count("setRenderPipelineState(Lit)"), 2u);

    // Blending as the descriptor has it; the opaque pipeline has none.
    const MetalPipelineKey key = Device().GetLastDrawKey();
    // Comes after the hit counts were read, so this extra lookup cannot disturb them. The key is
    // that of the last draw, the additive one.
    GPURenderPipelineState* blended = Device().GetPipelineState(key);
    ASSERT_NE(blended, nullptr);
    EXPECT_EQ(blended->built().blendingEnabled[0], 1);
    EXPECT_EQ(blended->built().destinationRGBBlendFactor[0], 1);
    EXPECT_EQ(blended->built().colorPixelFormat[0], kGPUPixelFormatBGRA8Unorm);
    EXPECT_EQ(blended->built().depthPixelFormat, kGPUPixelFormatDepth32Float_Stencil8);
}

// Pipelines are cached under the programs they were built from, so an entry that outlived its
// program could be found again by an unrelated one. After the replacement SetShaders must run
// again, because the device was last given the destroyed program's pointer.
TEST_F(GfxDeviceMetalDrawTest, DestroyingAProgramEvictsItsPipelines)
{
    SetShaders();
    Draw();
    EXPECT_EQ(Device().GetPipelineCount(), 1u);
    Device().DestroyGpuProgram(m_Fragment);
    m_Fragment = nullptr;
    EXPECT_EQ(Device().GetPipelineCount(), 0u);
    // A new program at the freed address builds its own pipeline rather than finding a stale one.
    m_Fragment = NewProgram(2, "fmain");
    SetShaders();
    const int made = m_Shell.device->PipelinesMade();
    Draw();
    EXPECT_EQ(m_Shell.device->PipelinesMade() - made, 1);
}

// The one constant buffer occupies vertex buffer index 0, so mesh stream n is bound at 1 + n.
// Stream 0 lands at index 1 and the constant stream 4 at index 5.
TEST_F(GfxDeviceMetalDrawTest, AChannelTheMeshLacksComesFromTheConstantStream4)
{
    SetShaders();
    Draw();
    const MetalPipelineKey key = Device().GetLastDrawKey();
    EXPECT_EQ(key.needsDefaultStream, 1);
    EXPECT_EQ(key.firstVertexBufferIndex, 1u); // behind the one constant buffer
    EXPECT_EQ(key.channelMask, 3u);
    const GPURenderPipelineState::Built& built = Device().GetPipelineState(key)->built();
    EXPECT_EQ(built.attributeFormat[0], 30); // float3 positions from stream 0
    EXPECT_EQ(built.attributeBuffer[0], 1);
    EXPECT_EQ(built.attributeFormat[1], kGPUVertexFormatFloat4);
    EXPECT_EQ(built.attributeBuffer[1], 1 + 4);
    EXPECT_EQ(built.layoutStride[1], 12);
    EXPECT_EQ(built.layoutStepFunction[1], kGPUVertexStepFunctionPerVertex);
    // 16 bytes are the four floats of one attribute. With a constant step function the same values
    // serve every vertex, and Metal then requires a step rate of 0.
    EXPECT_EQ(built.layoutStride[5], 16);
    EXPECT_EQ(built.layoutStepFunction[5], kGPUVertexStepFunctionConstant);
    EXPECT_EQ(built.layoutStepRate[5], 0);
    EXPECT_EQ(Count("setVertexBuffer(16 bytes, 0, 5)"), 1u);
}

TEST_F(GfxDeviceMetalDrawTest, WhatADrawSendsReadFromTheRecordedCommands)
{
    SetShaders();
    // Opening the pass records commands of its own. Doing it before the log length is taken leaves
    // only the draw's commands in the compared part.
    Device().EnsureRenderPass();
    const size_t start = Log().size();
    const VertexStreamSource streams[] = {{m_Vertices, 12}};
    DrawBuffersRange ranges[3];
    for (DrawBuffersRange& range : ranges)
        range.topology = 0, range.indexCount = 6, range.vertexCount = 4;
    ranges[0].instanceCount = 0; // draws one
    // The offset is in bytes and shows up unchanged in the recorded command; 12 skips six 16-bit
    // indices.
    ranges[1].firstIndex = 12, ranges[1].instanceCount = 3;
    // A base vertex is applied by moving the vertex buffer: 10 vertices * 12 bytes = offset 120.
    // The indexed draw command itself has no argument for it.
    ranges[2].baseVertex = 10, ranges[2].firstIndex = 24;
    Device().DrawBuffers(m_Indices, streams, 1, ranges, 3, m_Declaration, nullptr);
    const std::vector<std::string> sent(Log().begin() + static_cast<std::ptrdiff_t>(start), Log().end());
    // The label of the ring's buffer is asked for, so the expectation does not depend on how it is
    // named.
    const std::string ring = Device().GetConstantRing().GetCurrentBuffer()->label();
    // The order counts, since the two lists are compared element by element. Pipeline,
    // depth-stencil state and reference value go out once for all three ranges, while the constant
    // stream at index 5 is set again before each draw.
    const std::vector<std::string> expected = {
        "setVertexBuffer(" + ring + ", 0, 0)", // the draw's block, before it was closed
        "setRenderPipelineState(Lit)",
        "setDepthStencilState(DepthState_#0)",
        "setStencilReferenceValue(0)",
        "setVertexBuffer(Vertices, 0, 1)",
        "setVertexBuffer(16 bytes, 0, 5)",
        "drawIndexedPrimitives(3, 6, 0, Indices, 0, 1)",
        "setVertexBuffer(16 bytes, 0, 5)", // the same base vertex: the streams stay
        "drawIndexedPrimitives(3, 6, 0, Indices, 12, 3)",
        "setVertexBuffer(Vertices, 120, 1)",
        "setVertexBuffer(16 bytes, 0, 5)",
        "drawIndexedPrimitives(3, 6, 0, Indices, 24, 1)",
    };
    EXPECT_EQ(sent, expected);
    const GfxDeviceStats::DrawCounters& stats = Device().GetFrameStats().draws;
    EXPECT_EQ(stats.calls, 1);
    EXPECT_EQ(stats.ranges, 3);
    // Six indices make 2 triangles, and the instance counts are 1 (from zero), 3 and 1. That gives
    // 2 * 5 = 10 primitives and 4 * 5 = 20 vertices, although it counts as one call.
    EXPECT_EQ(stats.primitives, 2 * (1 + 3 + 1));
    EXPECT_EQ(stats.vertices, 4 * (1 + 3 + 1));
}

TEST_F(GfxDeviceMetalDrawTest, TheModelViewProjectionIsWrittenIntoTheDrawsBlock)
{
    SetShaders();
    Matrix4x4f world;
    world.SetIdentity();
    // A translation makes the world matrix differ from the identity, so a product that left it out
    // would not match.
    world.Get(0, 3) = 5.0f;
    Device().SetWorldMatrix(world);
    Device().EnsureRenderPass();
    ConstantBufferRing& ring = Device().GetConstantRing();
    // The pointer is taken before the draw, because the draw closes this block and the same query
    // then answers with the next one.
    const uint8_t* block = ring.BlockData(1, 0);
    ASSERT_NE(block, nullptr);
    Draw();
    Matrix4x4f written;
    // Byte 16 is the offset at which the fixture declared the matrix inside the block.
    std::memcpy(written.GetPtr(), block + 16, sizeof(written));
    Matrix4x4f expected;
    MultiplyMatrices4x4(Device().GetDeviceProjectionMatrix(), Device().GetWorldViewMatrix(), expected);
    // Compares bits, not values, so the device has to multiply the same two matrices in the same
    // order as the line above.
    EXPECT_EQ(std::memcmp(written.GetPtr(), expected.GetPtr(), sizeof(expected)), 0);
    // The block was carried forward for the next draw.
    EXPECT_EQ(std::memcmp(ring.BlockData(1, 0) + 16, expected.GetPtr(), sizeof(expected)), 0);
}

// The device keeps depth reversed, with nearer points holding larger values, so depth comparisons
// are mirrored. Stencil values have no such direction and keep their comparison.
TEST_F(GfxDeviceMetalDrawTest, DepthLessEqualBecomesGreaterEqualAndTheStencilCompareStays)
{
    SetShaders();
    DepthStateDesc depth;
    depth.depthWrite = 1;
    depth.depthFunc = 4; // less-equal
    StencilStateDesc stencil;
    stencil.stencilEnable = 1;
    stencil.readMask = stencil.writeMask = 0xFF;
    stencil.stencilFuncFront = 4; // less-equal
    stencil.stencilPassOpFront = 2;
    Device().SetDepthState(Device().CreateDepthState(depth));
    Device().SetStencilState(Device().CreateStencilState(stencil), 3);
    Draw();
    EXPECT_EQ(Count("setStencilReferenceValue(3)"), 1u);
    MetalDepthStencilKey key;
    // Zeroes the padding along with the fields, so no byte of the key is left undefined if it is
    // hashed or compared as raw memory.
    std::memset(&key, 0, sizeof(key));
    // Creating from equal descriptors returns the objects the draw used, so this key describes the
    // same depth-stencil state.
    key.depthState = Device().CreateDepthState(depth);
    key.stencilState = Device().CreateStencilState(stencil);
    key.hasDepth = key.hasStencil = 1;
    GPUDepthStencilState* state = Device().GetDepthStencilState(key);
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->depthCompareFunction, 6); // greater-equal
    EXPECT_TRUE(state->depthWriteEnabled);
    ASSERT_TRUE(state->front.present);
    EXPECT_EQ(state->front.compare, 3); // less-equal
    EXPECT_EQ(state->front.pass, 2);
    EXPECT_FALSE(state->back.present); // compare 0: no back face
    EXPECT_TRUE(Device().GetLastDrawKey().depthWrite != 0);

    // Value 4 is missing because it was checked above. Engine value 2, less, becomes 4, greater,
    // for depth but stays 1, less, for stencil. Equal (3) and not-equal (6) read the same in both
    // directions, and 0 gives always, just as 8 does.
    struct Case
    {
        int engine, depth, stencil;
    } cases[] = {{0, 7, 7}, {1, 0, 0}, {2, 4, 1}, {3, 2, 2}, {5, 1, 4}, {6, 5, 5}, {7, 3, 6}, {8, 7, 7}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(MetalDepthCompare(c.engine), c.depth) << c.engine;
        EXPECT_EQ(MetalStencilCompare(c.engine), c.stencil) << c.engine;
    }
}

// The setup names no depth surface, so the pipeline key has depth format 0 and no depth write. The
// reference value is sent on its own, without a state object. Nothing was drawn to the back buffer
// earlier, so the counts cover this target alone.
TEST_F(GfxDeviceMetalDrawTest, ATargetWithoutDepthGetsNoDepthStencilStateButTheReference)
{
    SetShaders();
    RenderSurfaceBase* color = Device().CreateRenderColorSurface(0, 16, 16, 1, 1, 2, 0, 0);
    RenderTargetSetup setup;
    setup.color[0] = color;
    setup.colorCount = 1;
    setup.cubeFace = -1;
    Device().SetRenderTargets(setup);
    Device().SetStencilState(Device().CreateStencilState(StencilStateDesc{}), 5);
    Draw();
    EXPECT_EQ(CountStarting("setDepthStencilState"), 0u);
    EXPECT_EQ(Count("setStencilReferenceValue(5)"), 1u);
    EXPECT_EQ(Device().GetLastDrawKey().depthPixelFormat, 0u);
    EXPECT_EQ(Device().GetLastDrawKey().depthWrite, 0);
    Device().SetRenderTargets(Device().GetCurrentSetup()); // leave the surface before it goes
    Device().DestroyRenderSurface(color);
}

// Counts per topology: 0 gives 6 / 3 = 2, 1 gives 6 - 2 = 4, 2 gives 8 / 2 = 4, 3 gives 6 / 2 = 3,
// 4 gives 6 - 1 = 5 and 5 gives 6. The unknown topology 9 is still drawn as triangles but counts
// no primitives.
TEST_F(GfxDeviceMetalDrawTest, ZeroInstancesDrawOneAndCountsFollowTheTopology)
{
    SetShaders();
    struct Case
    {
        int topology, count, primitive, primitives;
    } cases[] = {{0, 6, 3, 2}, {1, 6, 4, 4}, {2, 8, 3, 4}, {3, 6, 1, 3}, {4, 6, 2, 5}, {5, 6, 0, 6}, {9, 6, 3, 0}};
    for (const Case& c : cases)
    {
        Device().ResetFrameStats();
        Device().DrawNullGeometry(c.topology, c.count, 0);
        EXPECT_EQ(Log().back(),
                  "drawPrimitives(" + std::to_string(c.primitive) + ", 0, " + std::to_string(c.count) + ", 1)")
            << c.topology;
        Device().DrawNullGeometry(c.topology, c.count, 2);
        // The draw with zero instances counts as one and the second has two, hence the factor 3.
        EXPECT_EQ(Device().GetFrameStats().draws.primitives, c.primitives * 3) << c.topology;
        EXPECT_EQ(Device().GetFrameStats().draws.calls, 2) << c.topology;
    }
    Device().DrawIndexedNullGeometry(0, nullptr, 6, 1, 0); // no index buffer: nothing
    // The last line is still the plain draw from the loop, which shows that the call without
    // indices added nothing.
    EXPECT_EQ(Log().back().rfind("drawPrimitives", 0), 0u);
    // Here the start is given in indices, unlike a range's firstIndex: 3 indices * 2 bytes =
    // offset 6.
    Device().DrawIndexedNullGeometry(0, m_Indices, 6, 0, 3);
    EXPECT_EQ(Log().back(), "drawIndexedPrimitives(3, 6, 0, Indices, 6, 1)");
}

// Indirect draws name their argument buffer and offset in the recorded command and count nothing; an identifier
// without a buffer (never made, or destroyed) and an indexed draw without indices send nothing, not even the pipeline.
TEST_F(GfxDeviceMetalDrawTest, IndirectDrawsSendTheArgumentBufferAndCountNothing)
{
    SetShaders();
    const ComputeBufferID arguments = Device().CreateComputeBufferID();
    Device().CreateComputeBuffer(arguments, 5, 4, 0);
    const std::string name = "Compute_" + std::to_string(arguments);
    Device().ResetFrameStats();

    Device().DrawNullGeometryIndirect(3, arguments, 16);
    EXPECT_EQ(Log().back(), "drawPrimitivesIndirect(1, " + name + ", 16)");
    EXPECT_EQ(CountStarting("setRenderPipelineState"), 1u) << "the draw state is applied first";
    Device().DrawIndexedNullGeometryIndirect(0, m_Indices, arguments, 8);
    EXPECT_EQ(Log().back(), "drawIndexedPrimitivesIndirect(3, 0, Indices, 0, " + name + ", 8)");
    EXPECT_EQ(Device().GetFrameStats().draws.calls, 0);
    EXPECT_EQ(Device().GetFrameStats().draws.primitives, 0);

    // Comparing the length of the log catches a stray state command as well as a stray draw.
    const size_t sent = Log().size();
    Device().DrawIndexedNullGeometryIndirect(0, nullptr, arguments, 0);
    Device().DrawNullGeometryIndirect(0, arguments + 1000, 0);
    // Destroys only the buffer. The identifier stays reserved until it is freed at the end, so the
    // next two draws use one that has no buffer behind it.
    Device().DestroyComputeBuffer(arguments);
    Device().DrawNullGeometryIndirect(0, arguments, 0);
    Device().DrawIndexedNullGeometryIndirect(0, m_Indices, arguments, 0);
    EXPECT_EQ(Log().size(), sent);
    Device().FreeComputeBufferID(arguments);
}

TEST_F(GfxDeviceMetalDrawTest, RasterStateSendsCullWindingBiasAndFill)
{
    SetShaders();
    RasterStateDesc raster;
    raster.cullMode = 2;
    raster.depthBias = 1;
    raster.slopeScaledDepthBias = 2.0f;
    Device().SetRasterState(Device().CreateRasterState(raster));
    // The global bias is added to the raster state's and the sum is negated for the reversed
    // depth: -(1 + 0.5) = -1.5 and -(2 + 0.25) = -2.25.
    Device().SetGlobalDepthBias(0.5f, 0.25f);
    Device().SetWireframe(true);
    Draw();
    // Counter-clockwise (1) exactly when the mirroring and the user's back-face flag agree as often as the
    // projection is inverted.
    const int winding = Device().GetInvertProjectionMatrix() ? 1 : 0;
    EXPECT_EQ(Count("setCullMode(2)"), 1u);
    EXPECT_EQ(Count("setFrontFacingWinding(" + std::to_string(winding) + ")"), 1u);
    EXPECT_EQ(Count("setDepthBias(-1.5, -2.25, 0)"), 1u);
    EXPECT_EQ(Count("setTriangleFillMode(1)"), 1u);
    Draw(); // nothing changed: nothing sent again
    EXPECT_EQ(CountStarting("setCullMode"), 1u);
    // Mirroring alone changes, so the winding flips to the other of its two values.
    Device().SetOddNegativeScale(true);
    Draw();
    EXPECT_EQ(Count("setFrontFacingWinding(" + std::to_string(1 - winding) + ")"), 1u);
}

TEST_F(GfxDeviceMetalDrawTest, TexturesSetBeforeAPassBindAtItsFirstDraw)
{
    // The map may already exist in this process, so the test destroys it only if it created it,
    // and only after the texture has been deleted.
    const bool ownsMap = !TextureIdMap::IsCreated();
    if (ownsMap)
        TextureIdMap::Create();
    const std::vector<uint8_t> pixels(4 * 4 * 4, 0);
    constexpr TextureID kTexture = 9501;
    Device().UploadTexture2D(kTexture, 2, pixels.data(), pixels.size(), 4, 4, 4, 1, 0, 0, 0);
    Device().SetTextureName(kTexture, "Grass");
    Device().PresentFrame(); // no pass open now
    Device().BeginFrame();
    // With a pass open the texture could be bound at once, and the test would no longer show that
    // the binding is kept for later.
    ASSERT_FALSE(Device().IsPassOpen());
    const GfxTextureBinding binding[] = {{2, 2, kTexture}};
    Device().SetTextures(2, 1, binding);
    // Without a pass there is no encoder to record into. The draw below opens one and then sends
    // the texture and its sampler, both at slot 2.
    EXPECT_EQ(CountStarting("setFragmentTexture"), 0u);
    SetShaders();
    Draw();
    EXPECT_EQ(Count("setFragmentTexture(Grass, 2)"), 1u);
    EXPECT_EQ(Count("setFragmentSamplerState(Sampler_flt0_wrap0, 2)"), 1u);
    Device().DeleteTexture(kTexture);
    if (ownsMap)
        TextureIdMap::Destroy();
}

TEST_F(GfxDeviceMetalDrawTest, APipelineThatCannotBeBuiltIsReportedOnceAndDrawnWithNil)
{
    Device().DestroyGpuProgram(m_Vertex);
    // Keeps the fixture's destructor from destroying the program again and makes SetShaders pass a
    // null vertex program.
    m_Vertex = nullptr;
    SetShaders();
    Draw();
    Draw();
    const std::string message = "Metal: Error creating pipeline state: Failed to create the render pipeline "
                                "state\nVertex function is not set\n";
    // Equal first and last positions mean at most one occurrence. They are also equal when the
    // message is absent, which the next check rules out.
    EXPECT_EQ(s_DrawPrinted.find(message), s_DrawPrinted.rfind(message));
    EXPECT_NE(s_DrawPrinted.find(message), std::string::npos) << s_DrawPrinted;
    EXPECT_EQ(Count("setRenderPipelineState(nil)"), 1u);
    EXPECT_EQ(CountStarting("drawPrimitives"), 2u);
}

// The parts of the version are compared as numbers; as text, "12.0" and "10" would sort before
// "8.1" and wrongly swap. A missing minor part is accepted, and null or unreadable text means no
// swap.
TEST(MetalStencilFaces, OnlySystemsBefore81SwapThem)
{
    struct Case
    {
        const char* version;
        bool swaps;
    } cases[] = {{"7.1", true},   {"8.0", true}, {"8.1", false},   {"8.4.1", false},
                 {"12.0", false}, {"10", false}, {nullptr, false}, {"unknown", false}};
    for (const Case& c : cases)
        EXPECT_EQ(MetalSystemSwapsStencilFaces(c.version), c.swaps) << (c.version != nullptr ? c.version : "null");
}
