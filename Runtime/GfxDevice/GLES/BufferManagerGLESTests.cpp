/*
 * Exercises the GL buffer pool and the constant, vertex and index buffers that draw from it. The
 * tests move time forward by hand: RecordRender stands in for a draw that reads a buffer, and
 * EndFrame advances the pool's frame, which is when buffers in flight can become free and idle
 * ones are pruned. Contents are checked by reading the GL buffer back through raw entry points, so
 * the result does not rest on the shadows or wrapper under test. Context loss is imitated by
 * deleting GL names behind the device's back and then calling ReloadResources.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/GfxDevice/GLES/ConstantBufferCacheGLES.h"
#include "Runtime/GfxDevice/GLES/DataBufferGLES.h"
#include "Runtime/GfxDevice/GLES/DrawBufferGLES.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Testing/GLES/GLESCallCounter.h"
#include "Testing/GLES/GLESTestDevice.h"
#include "Testing/LogCapture.h"

namespace
{
// The contents of a GL buffer, mapped for reading.
std::vector<uint8_t> ReadBufferManagerGLESBuffer(GLESTestDevice& device, GLuint name, int size)
{
    // Raw calls go around the ApiGLES wrapper. The copy-read target is used because binding it
    // leaves the vertex, index and uniform bindings as the code under test set them.
    const GLESEntryPoints& gl = device.Context().Raw();
    gl.glBindBuffer(GL_COPY_READ_BUFFER, name);
    const void* mapped = gl.glMapBufferRange(GL_COPY_READ_BUFFER, 0, size, GL_MAP_READ_BIT);
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    // The vector starts out zeroed, so a failed map yields zeros rather than a read through null.
    if (mapped != nullptr)
        std::memcpy(bytes.data(), mapped, bytes.size());
    gl.glUnmapBuffer(GL_COPY_READ_BUFFER);
    gl.glBindBuffer(GL_COPY_READ_BUFFER, 0);
    // The wrapper did not see the raw binds above, so its own copy-read binding is reset to match
    // GL before it is used again.
    device.Device().GetApi().UnbindBuffer(kGLESBufferCopyRead);
    return bytes;
}
} // namespace

// A request for 1000 takes a free buffer of at least 1000 bytes and less than 1.5 times the
// request. 1499 is therefore reused and 1500 is not, while 1000 fits exactly and 999 is too small.
TEST(BufferManagerGLES, AFreeBufferServesRequestsUpToTwoThirdsOfItsSize)
{
    GLESTestDevice device;
    VANTO_REQUIRE_GLES_DEVICE(device);
    BufferManagerGLES& pool = BufferManagerGLES::Get();
    struct Case
    {
        int freeSize;
        bool reused;
    };
    for (const Case c : {Case{1499, true}, Case{1500, false}, Case{1000, true}, Case{999, false}})
    {
        DataBufferGLES* free = pool.AcquireBuffer(c.freeSize, kDataStaticVertex);
        free->EnsureSize(c.freeSize);
        // The buffer was never recorded as rendered, so it is free at once and the next
        // AcquireBuffer may return it. Pointer identity then tells reuse from a new buffer.
        free->Release();
        DataBufferGLES* taken = pool.AcquireBuffer(1000, kDataStaticVertex);
        EXPECT_EQ(c.reused, taken == free) << c.freeSize;
        // Another usage never takes it.
        DataBufferGLES* other = pool.AcquireBuffer(1000, kDataStaticIndex);
        EXPECT_NE(free, other);
        other->Release();
        taken->Release();
        if (taken != free)
            pool.AcquireBuffer(c.freeSize, kDataStaticVertex)->Release();
    }
}

// Release alone does not free a buffer the GPU may be reading: it counts as in flight, not free,
// until the fence of its last frame has signalled.
TEST(BufferManagerGLES, BuffersInFlightReturnAfterTheirFence)
{
    GLESTestDevice device;
    VANTO_REQUIRE_GLES_DEVICE(device);
    ASSERT_TRUE(GetGraphicsCaps().glesHasFenceSync);
    GfxDeviceGLES& gfx = device.Device();
    BufferManagerGLES& pool = BufferManagerGLES::Get();
    DataBufferGLES* buffer = pool.AcquireBuffer(256, kDataDynamicVertex);
    buffer->EnsureSize(256);
    buffer->RecordRender();
    EXPECT_TRUE(buffer->IsInFlight());
    buffer->Release();
    EXPECT_EQ(1u, pool.InFlightCount());
    EXPECT_EQ(0u, pool.FreeCount(kDataDynamicVertex));
    // The fence of this frame signals once the GPU is done; llvmpipe finishes with glFinish.
    gfx.EndFrame();
    // Order matters here: the first EndFrame closes the frame that used the buffer, Finish waits
    // for the GPU, and the second EndFrame lets the pool notice that the work is complete.
    gfx.Finish();
    gfx.EndFrame();
    EXPECT_EQ(0u, pool.InFlightCount());
    EXPECT_EQ(1u, pool.FreeCount(kDataDynamicVertex));
}

// With no fences to ask, the pool goes by frame count alone: a buffer used in one frame is taken
// as finished four EndFrame calls later.
TEST(BufferManagerGLES, WithoutFencesABufferFreesFourFramesLater)
{
    GLESTestDevice device;
    VANTO_REQUIRE_GLES_DEVICE(device);
    GetGraphicsCaps().glesHasFenceSync = false;
    GfxDeviceGLES& gfx = device.Device();
    BufferManagerGLES& pool = BufferManagerGLES::Get();
    EXPECT_EQ(BufferManagerGLES::kFirstFrame, pool.GetFrame());
    EXPECT_EQ(0u, pool.GetCompletedFrame());
    DataBufferGLES* buffer = pool.AcquireBuffer(64, kDataStreamVertex);
    buffer->RecordRender();
    buffer->Release();
    for (int frame = 1; frame <= 4; ++frame)
    {
        // Checked before each EndFrame, so the buffer must still be in flight after one, two and
        // three of them, and only the fourth may free it.
        EXPECT_EQ(1u, pool.InFlightCount()) << frame;
        gfx.EndFrame();
    }
    EXPECT_EQ(0u, pool.InFlightCount());
    EXPECT_EQ(1u, pool.FreeCount(kDataStreamVertex));
    // The fallback path must not create any fence objects.
    EXPECT_EQ(0u, pool.FenceCount());
}

// The 300000-byte buffer is gone after 6 frames, while the 64-byte one survives those and is gone
// after 56. Giving them different usages gives each its own free count, which shows which of the
// two was pruned.
TEST(BufferManagerGLES, IdleFreeBuffersArePrunedLargeOnesSooner)
{
    GLESTestDevice device;
    VANTO_REQUIRE_GLES_DEVICE(device);
    GetGraphicsCaps().glesHasFenceSync = false;
    GfxDeviceGLES& gfx = device.Device();
    BufferManagerGLES& pool = BufferManagerGLES::Get();
    pool.AcquireBuffer(64, kDataStaticVertex)->Release();
    pool.AcquireBuffer(300000, kDataStaticIndex)->Release();
    // Frames 5..10: the first prune (frame 10) finds the large one idle for 10 + 50 frames.
    for (int i = 0; i < 6; ++i)
        gfx.EndFrame();
    EXPECT_EQ(0u, pool.FreeCount(kDataStaticIndex));
    EXPECT_EQ(1u, pool.FreeCount(kDataStaticVertex));
    for (int i = 0; i < 50; ++i)
        gfx.EndFrame();
    EXPECT_EQ(0u, pool.FreeCount(kDataStaticVertex));
}

// Needs no device, since the hint is computed from the usage alone. An out-of-range usage such as
// 11 logs an error and still returns a hint GL accepts.
TEST(BufferManagerGLES, AnInvalidUsageFallsBackToDynamicDraw)
{
    LogCapture log;
    EXPECT_EQ(static_cast<GLenum>(GL_DYNAMIC_DRAW), GetDataBufferUsageHintGLES(11));
    EXPECT_TRUE(log.Contains("ERROR: Invalid DataBufferGLES usage: 11"));
    EXPECT_EQ(static_cast<GLenum>(GL_STATIC_COPY), GetDataBufferUsageHintGLES(kDataGPUVertex));
    EXPECT_EQ(static_cast<GLenum>(GL_STREAM_DRAW), GetDataBufferUsageHintGLES(kDataStreamIndex));
}

// Identifier 7 is used with two sizes, which must stay separate entries: the keys are 0x00100007
// for 16 bytes and 0x00200007 for 32.
TEST(BufferManagerGLES, ConstantBufferKeysIncludeTheSize)
{
    GLESTestDevice device;
    VANTO_REQUIRE_GLES_DEVICE(device);
    GfxDeviceGLES& gfx = device.Device();
    ConstantBufferCacheGLES& cache = gfx.GetConstantBuffers();
    const float values[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    gfx.UpdateConstantBuffer(7, 16, values);
    gfx.UpdateConstantBuffer(7, 32, values);
    // Same identifier and size as the first call, so it overwrites that entry's shadow with 5, 6,
    // 7, 8 instead of adding a third entry.
    gfx.UpdateConstantBuffer(7, 16, values + 4);
    ASSERT_EQ(2u, cache.Count());
    const int position = cache.FindAndBind(7, 3, 16);
    ASSERT_EQ(0, position);
    // No 48-byte entry exists, and a lookup does not create one.
    EXPECT_EQ(-1, cache.FindAndBind(7, -1, 48));
    gfx.BeforeDrawCall();
    const std::vector<uint8_t> uploaded = ReadBufferManagerGLESBuffer(device, cache.At(0).buffer->GetName(), 16);
    EXPECT_EQ(0, std::memcmp(uploaded.data(), values + 4, 16));
    // Binding a uniform buffer to an indexed slot in GL also sets the generic uniform binding,
    // which is what this query returns.
    EXPECT_EQ(static_cast<GLint>(cache.At(0).buffer->GetName()), gfx.GetApi().GetInteger(GL_UNIFORM_BUFFER_BINDING));

    // A 4-byte constant set to its value is no change: nothing is uploaded.
    GLESCallCounter counter(gfx.GetApi());
    // The shadow's first float is 5 after the third update, so this write matches it bit for bit
    // and the entry stays clean.
    const float same = 5.0f;
    cache.SetConstant(position, 0, &same, 4);
    EXPECT_FALSE(cache.At(position).dirty);
    gfx.BeforeDrawCall();
    EXPECT_EQ(0, counter.Count("glBufferSubData") + counter.Count("glBufferData"));
    // Offset 4 holds 6, so writing 9 there is a real change and marks the entry for upload.
    const float other = 9.0f;
    cache.SetConstant(position, 4, &other, 4);
    EXPECT_TRUE(cache.At(position).dirty);
}

// Rewriting a buffer the GPU still reads could stall or corrupt the earlier draw, so the flush
// swaps in another buffer and the old one waits in the pool.
TEST(BufferManagerGLES, AConstantBufferInFlightIsRenamedNotRewritten)
{
    GLESTestDevice device;
    VANTO_REQUIRE_GLES_DEVICE(device);
    GfxDeviceGLES& gfx = device.Device();
    ConstantBufferCacheGLES& cache = gfx.GetConstantBuffers();
    const float values[4] = {1, 2, 3, 4};
    gfx.UpdateConstantBuffer(1, 16, values);
    // MarkUsed skips entries without a binding, so the slot must be set for the buffer to count as
    // in flight.
    cache.FindAndBind(1, 0, 16);
    gfx.BeforeDrawCall();
    cache.MarkUsed();
    const DataBufferGLES* used = cache.At(0).buffer;
    const float next[4] = {5, 6, 7, 8};
    gfx.UpdateConstantBuffer(1, 16, next);
    gfx.BeforeDrawCall();
    // The old buffer is still held by the pool as in flight, so the replacement cannot share its
    // address and comparing pointers is meaningful.
    EXPECT_NE(used, cache.At(0).buffer);
    EXPECT_EQ(1u, BufferManagerGLES::Get().InFlightCount());
}

// The shadow and the binding slot both outlive the reload, so the next draw restores contents and
// binding with no new UpdateConstantBuffer or FindAndBind call.
TEST(BufferManagerGLES, ConstantBuffersComeBackWithTheirContentsAfterAContextLoss)
{
    GLESTestDevice device;
    VANTO_REQUIRE_GLES_DEVICE(device);
    GfxDeviceGLES& gfx = device.Device();
    ConstantBufferCacheGLES& cache = gfx.GetConstantBuffers();
    const float values[4] = {1, 2, 3, 4};
    gfx.UpdateConstantBuffer(1, 16, values);
    cache.FindAndBind(1, 0, 16);
    gfx.BeforeDrawCall();
    // The lost context takes its buffer names with it.
    const GLuint lost = cache.At(0).buffer->GetName();
    device.Context().Raw().glDeleteBuffers(1, &lost);
    gfx.ReloadResources();
    gfx.BeforeDrawCall();
    const GLuint name = cache.At(0).buffer->GetName();
    EXPECT_EQ(static_cast<GLint>(name), gfx.GetApi().GetInteger(GL_UNIFORM_BUFFER_BINDING));
    const std::vector<uint8_t> uploaded = ReadBufferManagerGLESBuffer(device, name, 16);
    EXPECT_EQ(0, std::memcmp(uploaded.data(), values, 16));
}

namespace
{
// Gives a buffer contents without the device knowing of it, as foreign code sharing the context
// would.
void FillBufferManagerGLESRaw(GLESTestDevice& device, GLuint name, const std::vector<uint8_t>& bytes)
{
    const GLESEntryPoints& gl = device.Context().Raw();
    gl.glBindBuffer(GL_COPY_READ_BUFFER, name);
    gl.glBufferData(GL_COPY_READ_BUFFER, static_cast<GLsizeiptr>(bytes.size()), bytes.data(), GL_STATIC_DRAW);
    gl.glBindBuffer(GL_COPY_READ_BUFFER, 0);
    device.Device().GetApi().UnbindBuffer(kGLESBufferCopyRead);
}
} // namespace

// The parameter is handed to GLESTestDevice, so the test body runs once for each value listed in
// the instantiation.
class BufferManagerGLESLevelTest : public testing::TestWithParam<int>
{
};

// GL may hand a freed name to someone else, so a buffer that kept its old name across a reload
// would write into or delete a stranger's object. The patterns 0x5A, 0x77 and 0x11 tell old,
// foreign and new contents apart.
TEST_P(BufferManagerGLESLevelTest, LiveBuffersOfALostContextNeverTouchABufferOfTheNewOneUnderTheirOldNames)
{
    GLESTestDevice device(GetParam());
    VANTO_REQUIRE_GLES_DEVICE(device);
    GfxDeviceGLES& gfx = device.Device();
    const GLESEntryPoints& gl = device.Context().Raw();
    GfxBuffer* buffers[2] = {gfx.CreateVertexBuffer(), gfx.CreateIndexBuffer()};
    const std::vector<uint8_t> before(64, 0x5A);
    for (GfxBuffer* buffer : buffers)
    {
        gfx.UpdateBuffer(buffer, 0, 0, before.size(), before.data(), false);
        const GLuint name = static_cast<DrawBufferGLES*>(buffer)->GetData()->GetName();
        gl.glDeleteBuffers(1, &name);
    }
    // The reload comes before glGenBuffers, so the live buffers must own new names by then; a name
    // merely remembered from the old context could be handed out again below.
    gfx.ReloadResources();
    // Buffers of the new context, made under whatever names GL hands out (the old ones are free).
    GLuint others[2] = {};
    gl.glGenBuffers(2, others);
    const std::vector<uint8_t> theirs(64, 0x77);
    for (GLuint other : others)
        FillBufferManagerGLESRaw(device, other, theirs);

    const std::vector<uint8_t> zeros(64, 0);
    const std::vector<uint8_t> after(64, 0x11);
    for (GfxBuffer* buffer : buffers)
    {
        const GLuint name = static_cast<DrawBufferGLES*>(buffer)->GetData()->GetName();
        EXPECT_NE(0u, name);
        EXPECT_NE(others[0], name);
        EXPECT_NE(others[1], name);
        // Until their owners fill them again they read zeros.
        EXPECT_EQ(zeros, ReadBufferManagerGLESBuffer(device, name, 64));
        gfx.UpdateBuffer(buffer, 0, 0, after.size(), after.data(), false);
        // Read through the name fetched before the update: an upload of the same size keeps the
        // data buffer.
        EXPECT_EQ(after, ReadBufferManagerGLESBuffer(device, name, 64));
        gfx.DeleteBuffer(buffer);
    }
    for (GLuint other : others)
    {
        // Checked after the writes and deletes above, so damage done by either would show here.
        EXPECT_EQ(theirs, ReadBufferManagerGLESBuffer(device, other, 64));
    }
    gl.glDeleteBuffers(2, others);
}

INSTANTIATE_TEST_SUITE_P(Api, BufferManagerGLESLevelTest, testing::Values(2, 3));

// The second argument of UpdateBuffer selects the usage: 0 gives static and 2 gives stream, as the
// checks on GetDataUsage show.
TEST(BufferManagerGLES, VertexBuffersUploadAndStreamThroughMappings)
{
    GLESTestDevice device;
    VANTO_REQUIRE_GLES_DEVICE(device);
    GfxDeviceGLES& gfx = device.Device();
    GfxBuffer* vertices = gfx.CreateVertexBuffer();
    EXPECT_EQ(vertices, gfx.GetFirstBuffer(kGfxBufferVertex));
    const uint8_t data[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    gfx.UpdateBuffer(vertices, 0, 0, sizeof(data), data, false);
    DrawBufferGLES* draw = static_cast<DrawBufferGLES*>(vertices);
    EXPECT_EQ(kDataStaticVertex, draw->GetDataUsage());
    // The temporary vector lives until the end of the full expression, so its data pointer is
    // valid throughout the memcmp.
    EXPECT_EQ(0, std::memcmp(ReadBufferManagerGLESBuffer(device, draw->GetData()->GetName(), 12).data(), data, 12));

    // Streamed: a whole-buffer write exchanges a data buffer the GPU may still read.
    gfx.UpdateBuffer(vertices, 2, 0, 64, nullptr, false);
    EXPECT_EQ(kDataStreamVertex, draw->GetDataUsage());
    // Puts the current data buffer in flight, which is what forces BeginBufferWrite to exchange
    // it.
    draw->GetData()->RecordRender();
    const DataBufferGLES* before = draw->GetData();
    uint8_t* mapped = static_cast<uint8_t*>(gfx.BeginBufferWrite(vertices, 0, 0));
    ASSERT_NE(nullptr, mapped);
    EXPECT_NE(before, draw->GetData());
    std::memset(mapped, 0xAB, 64);
    gfx.EndBufferWrite(vertices, 64);
    // Byte 63 is the last one written, so it shows that the whole range arrived.
    EXPECT_EQ(0xAB, ReadBufferManagerGLESBuffer(device, draw->GetData()->GetName(), 64)[63]);

    // Static buffers are not mapped.
    gfx.UpdateBuffer(vertices, 0, 0, sizeof(data), data, false);
    EXPECT_EQ(nullptr, gfx.BeginBufferWrite(vertices, 0, 0));
    gfx.DeleteBuffer(vertices);
    EXPECT_EQ(nullptr, gfx.GetFirstBuffer(kGfxBufferVertex));
}

// Without map support a static buffer can be written after all, through CPU memory that
// EndBufferWrite uploads and then gives up.
TEST(BufferManagerGLES, WithoutMappingAStaticBufferDropsItsShadowAfterTheUpload)
{
    GLESTestDevice device;
    VANTO_REQUIRE_GLES_DEVICE(device);
    GetGraphicsCaps().glesHasMapBufferRange = false;
    GfxDeviceGLES& gfx = device.Device();
    GfxBuffer* indices = gfx.CreateIndexBuffer();
    gfx.UpdateBuffer(indices, 0, 0, 8, nullptr, false);
    uint16_t* written = static_cast<uint16_t*>(gfx.BeginBufferWrite(indices, 0, 0));
    ASSERT_NE(nullptr, written);
    for (uint16_t i = 0; i < 4; ++i)
        written[i] = static_cast<uint16_t>(i * 3);
    gfx.EndBufferWrite(indices, 8);
    DrawBufferGLES* draw = static_cast<DrawBufferGLES*>(indices);
    EXPECT_FALSE(draw->HasShadow());
    // The values are 0, 3, 6, 9 in two bytes each, so index 3 starts at byte 6, and its low byte
    // is 9 on a little-endian machine.
    EXPECT_EQ(9, ReadBufferManagerGLESBuffer(device, draw->GetData()->GetName(), 8)[6]);
    gfx.DeleteBuffer(indices);
}
