/*
 * Drives BufferMetal through the device's calls, from creation and update to writes and deletion,
 * and reads its versions to see which storage a write took. The fixture holds back frame
 * completions, so that a presented frame stays unfinished until a test releases it. The order of
 * CPU writes and GPU completions is thus the test's choice rather than a matter of timing.
 */
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "Runtime/GfxDevice/Metal/BufferMetal.h"
#include "Runtime/GfxDevice/Metal/MetalTestShell.h"

namespace
{
// Members are destroyed in reverse order, so the device goes before the pool and the shell it was
// built from; the shell must stay declared first.
class BufferMetalTest : public ::testing::Test
{
protected:
    void SetUp() override { shell.queue->SetHoldsCompletions(true); }
    // Runs before the members are destroyed, so frames still held can complete while the device
    // exists.
    void TearDown() override { shell.queue->ReleaseHeldCompletions(100); }

    // Usage 1 makes the buffer dynamic, so all four versions start with zeroed storage and version
    // 0 is current. The caller deletes the buffer through the device.
    BufferMetal* NewDynamicVertexBuffer(size_t size)
    {
        auto* buffer = static_cast<BufferMetal*>(device().CreateVertexBuffer());
        const std::vector<uint8_t> bytes(size, 0);
        device().UpdateBuffer(buffer, 1, 0, size, bytes.data(), false);
        return buffer;
    }
    GfxDeviceMetal& device() { return *scoped.device; }

    MetalTestShell shell;
    GPUAutoreleasePool pool;
    ScopedMetalDevice scoped{shell};
};
} // namespace

TEST_F(BufferMetalTest, WritesAtNonZeroOffsetsInOneFrameKeepTheVersionAndOffsetZeroMovesOn)
{
    BufferMetal* buffer = NewDynamicVertexBuffer(64);
    ASSERT_NE(device().BeginBufferWrite(buffer, 16, 8), nullptr);
    device().EndBufferWrite(buffer, 8);
    // Read after the first write, since that write may itself move the version on; the second one
    // must stay.
    const int first = buffer->GetCurrentVersion();
    device().BeginBufferWrite(buffer, 32, 8);
    EXPECT_EQ(buffer->GetCurrentVersion(), first);
    EXPECT_EQ(buffer->GetVersion(first).writeOffset, 32);
    EXPECT_EQ(buffer->GetVersion(first).writeLength, 8);
    device().EndBufferWrite(buffer, 8);
    EXPECT_EQ(buffer->GetVersion(first).writeOffset, -1);

    device().BeginBufferWrite(buffer, 0, 8);
    EXPECT_EQ(buffer->GetCurrentVersion(), (first + 1) % BufferMetal::kVersionCount);
    device().EndBufferWrite(buffer, 8);

    // A new frame moves on at any offset.
    device().PresentFrame();
    const int beforeFrame = buffer->GetCurrentVersion();
    device().BeginBufferWrite(buffer, 48, 8);
    EXPECT_EQ(buffer->GetCurrentVersion(), (beforeFrame + 1) % BufferMetal::kVersionCount);
    device().DeleteBuffer(buffer);
}

TEST_F(BufferMetalTest, FourVersionsRotateAndNoneIsRewrittenBeforeItsFrameCompletes)
{
    BufferMetal* buffer = NewDynamicVertexBuffer(16);
    std::vector<GPUBuffer*> written; // retained: what each frame's command buffer reads
    std::vector<uint32_t> frames;
    // The first write leaves version 0 for version 1, so the four frames take versions 1, 2, 3 and
    // 0, and written[0] is version 1's buffer.
    for (int i = 0; i < 4; ++i)
    {
        auto* bytes = static_cast<uint32_t*>(device().BeginBufferWrite(buffer, 0, 16));
        // Marks the version with the frame that wrote it, which later shows whether it was
        // overwritten.
        bytes[0] = MetalFrameCounter().load();
        device().EndBufferWrite(buffer, 16);
        // The extra reference keeps a buffer readable after BeginWrite replaces it, and keeps its
        // address from being given to the copy.
        written.push_back(GPURetain(buffer->GetCurrentBuffer()));
        frames.push_back(MetalFrameCounter().load());
        device().PresentFrame();
    }
    for (int i = 1; i < 4; ++i)
        EXPECT_NE(written[i], written[0]) << i;

    // The fifth frame comes back to the first version while its frame is still on the GPU: a copy takes the write.
    auto* bytes = static_cast<uint32_t*>(device().BeginBufferWrite(buffer, 0, 16));
    GPUBuffer* fifth = buffer->GetCurrentBuffer();
    EXPECT_NE(fifth, written[0]);
    EXPECT_EQ(bytes[0], frames[0]); // the copy starts from the version's contents
    bytes[0] = MetalFrameCounter().load();
    device().EndBufferWrite(buffer, 16);
    for (size_t i = 0; i < written.size(); ++i)
        EXPECT_EQ(static_cast<uint32_t*>(written[i]->contents())[0], frames[i]) << i;

    // Once the frames complete, the versions are written in place again.
    EXPECT_EQ(shell.queue->ReleaseHeldCompletions(4), 4);
    device().PresentFrame();
    EXPECT_EQ(shell.queue->ReleaseHeldCompletions(1), 1);
    // The sixth write moves from version 1 to version 2, last stamped by the second frame. That
    // frame has completed, so the storage is still written[1] and no copy is made.
    device().BeginBufferWrite(buffer, 0, 16);
    EXPECT_EQ(buffer->GetCurrentBuffer(), written[1]);
    device().EndBufferWrite(buffer, 16);
    for (GPUBuffer*& held : written)
        GPURelease(held);
    device().DeleteBuffer(buffer);
}

TEST_F(BufferMetalTest, UpdatesReuseABufferOnlyForTheSameLengthAndAReusableUsage)
{
    // Length and usage must both match: going from 64 to 128 bytes makes a new buffer, and so does
    // going from usage 1 to 2 at 64 bytes, though each of these usages can reuse storage on its
    // own.
    struct Case
    {
        int firstUsage;
        size_t firstSize;
        int secondUsage;
        size_t secondSize;
        bool reused;
    } cases[] = {
        {0, 64, 0, 64, false}, // usage 0 never reuses
        {1, 64, 1, 64, true},  {2, 64, 2, 64, true},  {1, 64, 1, 128, false},
        {1, 64, 2, 64, false}, {0, 64, 1, 64, false},
    };
    for (const Case& c : cases)
    {
        GfxBuffer* gfx = device().CreateIndexBuffer();
        auto* buffer = static_cast<BufferMetal*>(gfx);
        const std::vector<uint8_t> first(c.firstSize, 1), second(c.secondSize, 2);
        device().UpdateBuffer(gfx, c.firstUsage, 3, c.firstSize, first.data(), false);
        GPUBuffer* before = GPURetain(buffer->GetVersion(0).buffer); // held, so that its address is not reused
        device().UpdateBuffer(gfx, c.secondUsage, 4, c.secondSize, second.data(), false);
        GPUBuffer* after = buffer->GetVersion(0).buffer;
        EXPECT_EQ(after == before, c.reused) << c.firstUsage << " " << c.secondUsage << " " << c.secondSize;
        EXPECT_EQ(static_cast<uint8_t*>(after->contents())[0], 2);
        EXPECT_EQ(gfx->size, c.secondSize);
        EXPECT_EQ(gfx->mode, 4);
        // After a static update only version 0 has storage; a dynamic one fills all four, even
        // when the buffer was static before, as in the last case.
        const int versions = c.secondUsage == 0 ? 1 : BufferMetal::kVersionCount;
        for (int v = 0; v < BufferMetal::kVersionCount; ++v)
            EXPECT_EQ(buffer->GetVersion(v).buffer != nullptr, v < versions) << v;
        GPURelease(before);
        device().DeleteBuffer(gfx);
    }
}

TEST_F(BufferMetalTest, UploadsAreCountedByKind)
{
    device().ResetFrameStats();
    GfxBuffer* vertices = device().CreateVertexBuffer();
    GfxBuffer* indices = device().CreateIndexBuffer();
    const std::vector<uint8_t> bytes(96, 0);
    device().UpdateBuffer(vertices, 1, 0, 96, bytes.data(), false);
    device().UpdateBuffer(indices, 0, 0, 48, bytes.data(), false);
    device().UpdateBuffer(indices, 0, 0, 48, nullptr, false); // no data: no upload
    device().BeginBufferWrite(vertices, 8, 4);                // a write counts the whole buffer
    device().EndBufferWrite(vertices, 4);
    const GfxDeviceStats::FrameCounters& counters = device().GetFrameStats().frame;
    // The update and the write each count the full 96 bytes, which gives 192, although the write
    // covers 4 bytes and the update fills four versions.
    EXPECT_EQ(counters.vertexBufferUploads, 2);
    EXPECT_EQ(counters.vertexBufferUploadBytes, 192);
    EXPECT_EQ(counters.indexBufferUploads, 1);
    EXPECT_EQ(counters.indexBufferUploadBytes, 48);
    device().DeleteBuffer(vertices);
    device().DeleteBuffer(indices);
}

TEST_F(BufferMetalTest, StaticBuffersWriteInPlaceAndWritesPastTheEndAreRefused)
{
    GfxBuffer* gfx = device().CreateVertexBuffer();
    auto* buffer = static_cast<BufferMetal*>(gfx);
    const std::array<uint8_t, 32> bytes{};
    device().UpdateBuffer(gfx, 0, 0, bytes.size(), bytes.data(), false);
    GPUBuffer* storage = buffer->GetCurrentBuffer();
    auto* at = static_cast<uint8_t*>(device().BeginBufferWrite(gfx, 8, 8));
    EXPECT_EQ(at, static_cast<uint8_t*>(storage->contents()) + 8);
    device().EndBufferWrite(gfx, 8);
    EXPECT_EQ(buffer->GetCurrentBuffer(), storage);
    EXPECT_EQ(device().BeginBufferWrite(gfx, 24, 16), nullptr);

    GfxBuffer* empty = device().CreateVertexBuffer(); // never filled
    // Without an update the buffer is still static and its version 0 has no storage, so even
    // offset 0 gives null.
    EXPECT_EQ(device().BeginBufferWrite(empty, 0, 4), nullptr);
    device().DeleteBuffer(empty);
    device().DeleteBuffer(gfx);
}

TEST_F(BufferMetalTest, NameAndNativePointerAreTheCurrentVersions)
{
    BufferMetal* buffer = NewDynamicVertexBuffer(16);
    // This write moves the current version from 0 to 1, so a name or pointer taken from version 0
    // would fail the checks below.
    device().BeginBufferWrite(buffer, 0, 16);
    device().EndBufferWrite(buffer, 16);
    device().SetBufferName(buffer, "Sprites");
    EXPECT_EQ(buffer->GetCurrentBuffer()->label(), "Sprites");
    EXPECT_EQ(device().GetNativeBufferPointer(buffer), buffer->GetCurrentBuffer());
    EXPECT_EQ(device().GetNativeBufferPointer2(buffer), buffer->GetCurrentBuffer());
    EXPECT_EQ(device().GetNativeBufferPointer(nullptr), nullptr);
    device().DeleteBuffer(buffer);
}

TEST_F(BufferMetalTest, BuffersJoinAndLeaveTheDevicesList)
{
    GfxBuffer* vertices = device().CreateVertexBuffer();
    GfxBuffer* indices = device().CreateIndexBuffer();
    EXPECT_EQ(device().GetFirstBuffer(kGfxBufferVertex), vertices);
    EXPECT_EQ(device().GetFirstBuffer(kGfxBufferIndex), indices);
    EXPECT_EQ(indices->kind, kGfxBufferIndex);
    device().DeleteBuffer(indices);
    // Only the address is compared, since the buffer is already deleted; the test does not depend
    // on what heads the list now.
    EXPECT_NE(device().GetFirstBuffer(kGfxBufferIndex), indices);
    device().DeleteBuffer(vertices);
}
