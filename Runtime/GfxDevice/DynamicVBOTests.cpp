/*
 * Exercises GenericDynamicVBO against a device that keeps its buffers in CPU memory and records
 * each draw, so that sizes, offsets and converted indices can be compared exactly. The fixture
 * makes one buffer per test and ends frames the way the device does, main side first and render
 * side second. Tests fill chunks through handles, draw them and inspect the recorded draws or the
 * chunk records. Switches on the device make writes fail, to reach the paths where a chunk has to
 * close empty. The last tests cover filling from several threads and the frame number.
 */
#include "Runtime/GfxDevice/DynamicVBO.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "Runtime/Core/Memory/StackAllocator.h"
#include "Runtime/Core/Memory/TLSAllocator.h"
#include "Runtime/GfxDevice/GfxBuffer.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"

namespace
{
// The bytes stand in for device memory: chunk pointers point into them, and draws read indices
// back from them.
struct VBOTestBuffer : GfxBuffer
{
    explicit VBOTestBuffer(GfxBufferKind kind) : GfxBuffer(kind) {}
    std::vector<uint8_t> bytes;
    int resizes = 0;
};

// Copies what a draw was given, since the range array passed to DrawBuffers lives only as long as
// the call.
struct VBOTestDraw
{
    GfxBuffer* indexBuffer = nullptr;
    GfxBuffer* vertexBuffer = nullptr;
    std::vector<DrawBuffersRange> ranges;
    std::vector<uint16_t> indices; // the first range's indices, read back from the index buffer
};

// Buffers in CPU memory, draws recorded.
class VBOTestDevice final : public NullGfxDevice
{
public:
    ~VBOTestDevice() override
    {
        // The dynamic VBO deletes its buffers through us; it must go before our buffer list does.
        ReleaseDynamicVBO();
    }
    GfxBuffer* CreateVertexBuffer() override { return Make(kGfxBufferVertex); }
    GfxBuffer* CreateIndexBuffer() override { return Make(kGfxBufferIndex); }
    void UpdateBuffer(GfxBuffer* buffer, int usage, int mode, size_t size, const void*, bool) override
    {
        auto* b = static_cast<VBOTestBuffer*>(buffer);
        b->usage = usage;
        b->mode = mode;
        // Allocate reads the size again after this call to decide whether the chunk fits, so it
        // has to be set here.
        b->size = size;
        b->bytes.assign(size, 0);
        ++b->resizes;
    }
    void* BeginBufferWrite(GfxBuffer* buffer, size_t offset, size_t size) override
    {
        auto* b = static_cast<VBOTestBuffer*>(buffer);
        // A write past the end is refused like a failed one, so a wrong offset shows up as a
        // failed chunk and not as memory corruption.
        if (failWrites || (failIndexWrites && b->kind == kGfxBufferIndex) || offset + size > b->bytes.size())
            return nullptr;
        return b->bytes.data() + offset;
    }
    void EndBufferWrite(GfxBuffer*, size_t) override {}
    void DeleteBuffer(GfxBuffer* buffer) override
    {
        // Only the owned buffer is destroyed. Its slot stays in the list as null, which later
        // searches pass over.
        for (auto& owned : m_Buffers)
            if (owned.get() == buffer)
                owned.reset();
    }
    void DrawBuffers(GfxBuffer* indexBuffer, const VertexStreamSource* streams, int streamCount,
                     const DrawBuffersRange* ranges, int rangeCount, VertexDeclaration*,
                     const DrawBuffersExtra*) override
    {
        VBOTestDraw draw;
        draw.indexBuffer = indexBuffer;
        draw.vertexBuffer = streamCount > 0 ? streams[0].buffer : nullptr;
        draw.ranges.assign(ranges, ranges + rangeCount);
        if (indexBuffer != nullptr && rangeCount > 0)
        {
            const auto* b = static_cast<VBOTestBuffer*>(indexBuffer);
            draw.indices.resize(ranges[0].indexCount);
            // By now firstIndex is a byte offset into the whole index buffer, so it is added to
            // the byte pointer without scaling.
            std::memcpy(draw.indices.data(), b->bytes.data() + ranges[0].firstIndex, 2 * ranges[0].indexCount);
        }
        draws.push_back(draw);
    }

    std::vector<VBOTestDraw> draws;
    bool failWrites = false;
    bool failIndexWrites = false;

private:
    GfxBuffer* Make(GfxBufferKind kind)
    {
        m_Buffers.push_back(std::make_unique<VBOTestBuffer>(kind));
        return m_Buffers.back().get();
    }
    std::vector<std::unique_ptr<VBOTestBuffer>> m_Buffers;
};

// Each test starts in a fresh frame so handles and records of other tests do not leak in.
class DynamicVBOTest : public ::testing::Test
{
protected:
    // The capabilities are global to the process, so they are set before each test and put back
    // afterwards.
    void SetUp() override { GetGraphicsCaps().hasNativeQuad = false; }
    void TearDown() override
    {
        // The buffer gives its device buffers back through the device, a member that is still
        // alive here and is destroyed only after TearDown.
        delete vbo;
        GetGraphicsCaps().hasNativeQuad = false;
    }
    GenericDynamicVBO& Make(int usage, uint32_t minVertex, uint32_t minIndex)
    {
        vbo = new GenericDynamicVBO(device, usage, minVertex, minIndex);
        AdvanceFrame();
        return *vbo;
    }
    // BeginFrame returns the number of the finished frame, and BeginRenderFrame needs exactly that
    // number to empty the right record table.
    void AdvanceFrame() { vbo->BeginRenderFrame(DynamicVBO::BeginFrame()); }
    uint32_t OffsetOf(const DynamicVBOChunkHandle& handle) { return vbo->FindChunkRecord(handle)->vertexByteOffset; }

    VBOTestDevice device;
    GenericDynamicVBO* vbo = nullptr;
};

constexpr uint32_t kMiB = 1024 * 1024;
// Channel set with mask 1, passed to every draw here; the available channels are also 1, so
// nothing required is missing.
const uint32_t kChannels[1] = {1};

TEST_F(DynamicVBOTest, AHandleIsValidForTheRestOfItsFrameOnly)
{
    GenericDynamicVBO& buffer = Make(2, kMiB, 65536);
    DynamicVBOChunkHandle handle;
    // Never filled: the chunk id is still -1.
    EXPECT_FALSE(buffer.IsHandleValid(handle));
    ASSERT_TRUE(buffer.GetChunk(12, 3, 0, kPrimitiveTriangles, handle));
    buffer.ReleaseChunk(handle, 3, 0);
    const int32_t id = handle.chunkId;
    EXPECT_TRUE(buffer.IsHandleValid(handle));
    // Filled again in the same frame: same chunk id.
    ASSERT_TRUE(buffer.GetChunk(12, 3, 0, kPrimitiveTriangles, handle));
    buffer.ReleaseChunk(handle, 3, 0);
    EXPECT_EQ(id, handle.chunkId);
    AdvanceFrame();
    EXPECT_FALSE(buffer.IsHandleValid(handle));
    // Drawing a handle from an earlier frame is allowed and simply does nothing.
    buffer.DrawChunk(handle, kChannels, 1, nullptr, nullptr, 0);
    EXPECT_TRUE(device.draws.empty());
}

TEST_F(DynamicVBOTest, PackedBuffersGrowInPowersOfTwoAndMoveOnAtTheEnd)
{
    GenericDynamicVBO& buffer = Make(2, kMiB, 65536);
    DynamicVBOChunkHandle small;
    // 100 bytes are far below the minimum, so the buffer gets the minimum size of 1 MiB.
    ASSERT_TRUE(buffer.GetChunk(1, 100, 0, kPrimitiveTriangles, small));
    buffer.ReleaseChunk(small, 100, 0);
    ASSERT_EQ(1u, buffer.GetVertexBuffers().size());
    EXPECT_EQ(kMiB, buffer.GetVertexBuffers()[0]->size);

    DynamicVBOChunkHandle big;
    // 3 MiB do not fit behind the first 100 bytes, so a second buffer is made, and its size is
    // rounded up to 4 MiB.
    ASSERT_TRUE(buffer.GetChunk(1, 3 * kMiB, 0, kPrimitiveTriangles, big));
    buffer.ReleaseChunk(big, 3 * kMiB, 0);
    ASSERT_EQ(2u, buffer.GetVertexBuffers().size());
    EXPECT_EQ(4u * kMiB, buffer.GetVertexBuffers()[1]->size);
    EXPECT_EQ(0u, OffsetOf(big));

    // Next frame: a chunk that would end exactly on the first buffer's end moves to the next buffer.
    AdvanceFrame();
    DynamicVBOChunkHandle first;
    ASSERT_TRUE(buffer.GetChunk(1, 16, 0, kPrimitiveTriangles, first));
    buffer.ReleaseChunk(first, 16, 0);
    EXPECT_EQ(buffer.GetVertexBuffers()[0], buffer.FindChunkRecord(first)->vertexBuffer);
    DynamicVBOChunkHandle exact;
    // 16 bytes are taken already, so this chunk would end at exactly 1 MiB, which counts as not
    // fitting.
    ASSERT_TRUE(buffer.GetChunk(1, kMiB - 16, 0, kPrimitiveTriangles, exact));
    buffer.ReleaseChunk(exact, kMiB - 16, 0);
    EXPECT_EQ(buffer.GetVertexBuffers()[1], buffer.FindChunkRecord(exact)->vertexBuffer);
    EXPECT_EQ(0u, OffsetOf(exact));
}

TEST_F(DynamicVBOTest, PackedChunksStartOnAMultipleOfTheirStride)
{
    GenericDynamicVBO& buffer = Make(2, kMiB, 65536);
    DynamicVBOChunkHandle a, b, c;
    ASSERT_TRUE(buffer.GetChunk(10, 1, 0, kPrimitiveTriangles, a));
    buffer.ReleaseChunk(a, 1, 0);
    // The first chunk ended at byte 10, so this one starts at the next multiple of 24. Its two
    // vertices take 48 bytes and end at 72, where the third chunk starts.
    ASSERT_TRUE(buffer.GetChunk(24, 2, 0, kPrimitiveTriangles, b));
    buffer.ReleaseChunk(b, 2, 0);
    EXPECT_EQ(24u, OffsetOf(b));
    // An offset already on a multiple stays.
    ASSERT_TRUE(buffer.GetChunk(24, 1, 0, kPrimitiveTriangles, c));
    buffer.ReleaseChunk(c, 1, 0);
    EXPECT_EQ(72u, OffsetOf(c));
}

TEST_F(DynamicVBOTest, PerChunkBuffersAreSizedExactlyAndReusedNextFrame)
{
    // Minimum sizes of 0 let the buffers take the exact size of their chunks.
    GenericDynamicVBO& buffer = Make(1, 0, 0);
    const uint32_t sizes[3] = {40, 400, 4};
    std::vector<DynamicVBOChunkHandle> handles(3);
    for (int i = 0; i < 3; ++i)
    {
        ASSERT_TRUE(buffer.GetChunk(4, sizes[i] / 4, 0, kPrimitiveTriangles, handles[i]));
        buffer.ReleaseChunk(handles[i], sizes[i] / 4, 0);
    }
    ASSERT_EQ(3u, buffer.GetVertexBuffers().size());
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(sizes[i], buffer.GetVertexBuffers()[i]->size);
        EXPECT_EQ(buffer.GetVertexBuffers()[i], buffer.FindChunkRecord(handles[i])->vertexBuffer);
        EXPECT_EQ(1, buffer.GetVertexBuffers()[i]->usage);
    }
    AdvanceFrame();
    DynamicVBOChunkHandle next;
    // The frame's first chunk takes buffer 0 again and resizes it from 40 bytes to 8; no fourth
    // buffer is made.
    ASSERT_TRUE(buffer.GetChunk(4, 2, 0, kPrimitiveTriangles, next));
    buffer.ReleaseChunk(next, 2, 0);
    EXPECT_EQ(buffer.GetVertexBuffers()[0], buffer.FindChunkRecord(next)->vertexBuffer);
    EXPECT_EQ(8u, buffer.GetVertexBuffers()[0]->size);
    EXPECT_EQ(3u, buffer.GetVertexBuffers().size());
}

TEST_F(DynamicVBOTest, QuadsWithoutNativeQuadsAreDrawnAsTriangleIndices)
{
    struct Case
    {
        bool withIndices;
        std::vector<uint16_t> quadIndices;
        std::vector<uint16_t> expected;
    };
    const Case cases[] = {
        {false, {}, {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}},
        {true, {7, 6, 5, 4, 3, 2, 1, 0}, {7, 6, 5, 7, 5, 4, 3, 2, 1, 3, 1, 0}},
    };
    // Both cases run in one frame, so the second one's indices start behind the 24 bytes of the
    // first. Reading them back also checks the offset given to the draw.
    GenericDynamicVBO& buffer = Make(2, kMiB, 65536);
    for (const Case& c : cases)
    {
        device.draws.clear();
        DynamicVBOChunkHandle handle;
        const uint32_t indexCount = static_cast<uint32_t>(c.quadIndices.size());
        ASSERT_TRUE(buffer.GetChunk(12, 8, indexCount, kPrimitiveQuads, handle));
        // Without indices the handle's index pointer is null, so there is nothing to copy to.
        if (c.withIndices)
            std::memcpy(handle.indexPointer, c.quadIndices.data(), 2 * indexCount);
        buffer.ReleaseChunk(handle, 8, indexCount);
        buffer.DrawChunk(handle, kChannels, 1, nullptr, nullptr, 0);
        ASSERT_EQ(1u, device.draws.size());
        ASSERT_EQ(1u, device.draws[0].ranges.size());
        EXPECT_EQ(kPrimitiveTriangles, device.draws[0].ranges[0].topology);
        EXPECT_EQ(c.expected, device.draws[0].indices) << c.withIndices;
    }
}

TEST_F(DynamicVBOTest, QuadsWithNativeQuadsStayQuads)
{
    GetGraphicsCaps().hasNativeQuad = true;
    GenericDynamicVBO& buffer = Make(2, kMiB, 65536);
    DynamicVBOChunkHandle handle;
    ASSERT_TRUE(buffer.GetChunk(12, 4, 0, kPrimitiveQuads, handle));
    buffer.ReleaseChunk(handle, 4, 0);
    buffer.DrawChunk(handle, kChannels, 1, nullptr, nullptr, 0);
    ASSERT_EQ(1u, device.draws.size());
    EXPECT_EQ(kPrimitiveQuads, device.draws[0].ranges[0].topology);
    // No index buffer was bound, so the release left the vertices to be drawn in order.
    EXPECT_EQ(nullptr, device.draws[0].indexBuffer);
}

TEST_F(DynamicVBOTest, QuadsWithoutIndexSpaceCloseEmptyAndDrawNothing)
{
    GenericDynamicVBO& buffer = Make(2, kMiB, 65536);
    DynamicVBOChunkHandle handle;
    ASSERT_TRUE(buffer.GetChunk(12, 8, 0, kPrimitiveQuads, handle));
    // Set only after GetChunk succeeded, so the failure hits the triangle indices that
    // ReleaseChunk asks for.
    device.failWrites = true;
    buffer.ReleaseChunk(handle, 8, 0);
    device.failWrites = false;
    buffer.DrawChunk(handle, kChannels, 1, nullptr, nullptr, 0);
    EXPECT_TRUE(device.draws.empty());
}

TEST_F(DynamicVBOTest, AQuadChunkWhoseFramePassedBeforeItsReleaseGivesBackItsScratch)
{
    StackAllocator* stack = TLSAllocator::GetCurrentThreadAllocator();
    if (stack == nullptr)
        GTEST_SKIP() << "this thread has no temporary stack";
    GenericDynamicVBO& buffer = Make(2, kMiB, 65536);
    // Taken before the chunk is opened, so that it marks the stack without the quad scratch.
    const char* before = stack->GetFreePosition();
    DynamicVBOChunkHandle handle;
    ASSERT_TRUE(buffer.GetChunk(12, 8, 8, kPrimitiveQuads, handle));
    // The 8 quad indices were placed on this thread's temporary stack, which has therefore moved.
    ASSERT_NE(before, stack->GetFreePosition());
    // This empties the record table of the chunk's frame, so ReleaseChunk finds no record and has
    // to recognise the scratch by the handle's index pointer.
    AdvanceFrame();
    buffer.ReleaseChunk(handle, 8, 8);
    // The scratch was the stack's last block: once freed, the stack is where it was.
    EXPECT_EQ(before, stack->GetFreePosition());
    buffer.DrawChunk(handle, kChannels, 1, nullptr, nullptr, 0);
    EXPECT_TRUE(device.draws.empty());
}

TEST_F(DynamicVBOTest, EmptyOrFailedChunksDrawNothing)
{
    GenericDynamicVBO& buffer = Make(2, kMiB, 65536);
    DynamicVBOChunkHandle released;
    ASSERT_TRUE(buffer.GetChunk(12, 3, 3, kPrimitiveTriangles, released));
    // Released with no vertices, although three were asked for.
    buffer.ReleaseChunk(released, 0, 0);
    buffer.DrawChunk(released, kChannels, 1, nullptr, nullptr, 0);
    DynamicVBOChunkHandle noIndices;
    ASSERT_TRUE(buffer.GetChunk(12, 3, 3, kPrimitiveTriangles, noIndices));
    // Released with vertices but no indices. The chunk was opened as indexed, so it must not turn
    // into an unindexed draw of its three vertices.
    buffer.ReleaseChunk(noIndices, 3, 0);
    buffer.DrawChunk(noIndices, kChannels, 1, nullptr, nullptr, 0);
    EXPECT_TRUE(device.draws.empty());

    // Now no write can begin, so GetChunk itself fails and must leave both pointers null.
    device.failWrites = true;
    DynamicVBOChunkHandle failed;
    EXPECT_FALSE(buffer.GetChunk(12, 3, 3, kPrimitiveTriangles, failed));
    EXPECT_FALSE(buffer.GetLastChunkResult());
    EXPECT_EQ(nullptr, failed.vertexPointer);
    EXPECT_EQ(nullptr, failed.indexPointer);
}

// Probe: vertex space was found but index space was not. The handle still names this frame's chunk, so a
// caller that redraws valid handles instead of refilling them must get no draw (no indexed draw without
// an index buffer).
TEST_F(DynamicVBOTest, AChunkThatFailedHalfWayDrawsNothingThroughItsStillValidHandle)
{
    GenericDynamicVBO& buffer = Make(2, kMiB, 65536);
    device.failIndexWrites = true;
    DynamicVBOChunkHandle failed;
    EXPECT_FALSE(buffer.GetChunk(12, 3, 3, kPrimitiveTriangles, failed));
    device.failIndexWrites = false;
    ASSERT_TRUE(buffer.IsHandleValid(failed));
    buffer.DrawChunk(failed, kChannels, 1, nullptr, nullptr, 0);
    EXPECT_TRUE(device.draws.empty());
}

TEST_F(DynamicVBOTest, ManyRangesDrawTheSameAsFew)
{
    GenericDynamicVBO& buffer = Make(2, kMiB, 65536);
    // 62 is the largest count kept on the stack, and 63 is the first to use temporary memory.
    for (int count : {62, 63})
    {
        device.draws.clear();
        DynamicVBOChunkHandle handle;
        ASSERT_TRUE(buffer.GetChunk(8, 3 * count, 0, kPrimitiveTriangles, handle));
        buffer.ReleaseChunk(handle, 3 * count, 0);
        std::vector<DynamicVBOChunkRange> ranges(count);
        // Each range is one triangle: 3 vertices of 8 bytes, so range i starts 24 * i bytes into
        // the chunk.
        for (int i = 0; i < count; ++i)
            ranges[i] = {8, uint32_t(24 * i), 3, 0, 0};
        buffer.DrawChunk(handle, kChannels, 1, nullptr, ranges.data(), count);
        ASSERT_EQ(1u, device.draws.size());
        ASSERT_EQ(size_t(count), device.draws[0].ranges.size());
        // Both chunks share a frame and a buffer, so the second one starts behind 62 * 24 = 1488
        // bytes, at vertex 186.
        const uint32_t base = OffsetOf(handle) / 8;
        for (int i = 0; i < count; ++i)
        {
            EXPECT_EQ(base + 3u * i, device.draws[0].ranges[i].firstVertex);
            EXPECT_EQ(3u, device.draws[0].ranges[i].vertexCount);
        }
    }
}

// Chunk ids come from one counter for every buffer of a kind, so buffers filled on several threads at once add
// records to the same frame's table: each thread keeps drawing its first chunk while the others' chunks add records,
// and every draw reads the record its chunk was given.
TEST_F(DynamicVBOTest, ThreadsFillingChunksAtOnceEachDrawTheirOwnRecords)
{
    constexpr int kThreads = 8;
    // Eight threads make 3001 chunks each, 24008 records in all: enough to add many blocks of 256
    // while other threads are reading, and well below the limit.
    constexpr int kChunks = 3000;
    GenericDynamicVBO& first = Make(2, kMiB, 65536);
    std::vector<std::unique_ptr<VBOTestDevice>> otherDevices;
    // Declared after the devices, so each buffer goes before its device.
    std::vector<std::unique_ptr<GenericDynamicVBO>> others;
    for (int t = 1; t < kThreads; ++t)
    {
        otherDevices.push_back(std::make_unique<VBOTestDevice>());
        // Made on the same thread as the first buffer, so all eight stamp the same kind of handle
        // and share one chunk counter and record table.
        others.push_back(std::make_unique<GenericDynamicVBO>(*otherDevices.back(), 2, kMiB, 65536));
    }
    std::atomic<int> wrong{0};
    const auto fill = [&](GenericDynamicVBO& buffer, VBOTestDevice& target)
    {
        // Its record is made before most of the others and is read again in each round, while the
        // table grows.
        DynamicVBOChunkHandle kept;
        if (!buffer.GetChunk(12, 3, 0, kPrimitiveTriangles, kept))
        {
            wrong.fetch_add(1);
            return;
        }
        buffer.ReleaseChunk(kept, 3, 0);
        for (int i = 0; i < kChunks; ++i)
        {
            DynamicVBOChunkHandle handle;
            // Counts run from 1 to 7, so reading another chunk's record would usually give a
            // different count.
            const uint32_t vertices = 1 + uint32_t(i % 7);
            if (!buffer.GetChunk(12, vertices, 0, kPrimitiveTriangles, handle))
            {
                wrong.fetch_add(1);
                continue;
            }
            buffer.ReleaseChunk(handle, vertices, 0);
            // Starting from an empty list, the two draws below are the only ones this round can
            // see.
            target.draws.clear();
            buffer.DrawChunk(kept, kChannels, 1, nullptr, nullptr, 0);
            buffer.DrawChunk(handle, kChannels, 1, nullptr, nullptr, 0);
            if (target.draws.size() != 2 || target.draws[0].ranges[0].vertexCount != 3 ||
                target.draws[1].ranges[0].vertexCount != vertices)
                wrong.fetch_add(1);
        }
    };
    std::vector<std::thread> threads;
    for (int t = 1; t < kThreads; ++t)
        threads.emplace_back([&, t] { fill(*others[size_t(t - 1)], *otherDevices[size_t(t - 1)]); });
    // The calling thread fills its own buffer at the same time as the seven others.
    fill(first, device);
    for (std::thread& thread : threads)
        thread.join();
    // Read only after all threads have joined, so the count is final.
    EXPECT_EQ(0, wrong.load());
}

TEST(DynamicVBOFrame, BeginFrameReturnsThePreviousFrameNumber)
{
    // The number depends on how many frames earlier tests ended, so the test compares with the
    // current value and not with a constant.
    const uint32_t before = DynamicVBO::GetMainThreadFrame();
    EXPECT_EQ(before, DynamicVBO::BeginFrame());
    EXPECT_EQ(before + 1, DynamicVBO::GetMainThreadFrame());
}
} // namespace
