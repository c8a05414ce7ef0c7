/*
 * Checks the state the device base class keeps: matrices, default streams, buffer lists,
 * identifiers, target numbers and cull marks. The tests use NullGfxDevice where returned values
 * are enough, and LoggingGfxDevice where the virtual calls made count, which CallTexts returns
 * filtered by slot. Small subclasses add real buffers or a dynamic vertex buffer where the base
 * devices give none. The capability flags and the texture and compute buffer identifiers are
 * shared by the whole process, so tests that touch them restore them, compare relative values or
 * run in a fresh process.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDeviceTestSupport.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"

namespace
{
// Sixteen different consecutive values, so a moved or negated element shows. Storage goes column
// by column: starting at 1, column 0 holds 1, 2, 3, 4, index 5 is row 1 of column 1 and index 13
// is row 1 of column 3.
Matrix4x4f BaseStateMatrix(float first)
{
    Matrix4x4f m;
    for (int i = 0; i < 16; ++i)
        m[i] = first + static_cast<float>(i);
    return m;
}

Matrix4x4f BaseStateTranslation(float x, float y, float z)
{
    Matrix4x4f m;
    m.SetTranslate(Vector3f(x, y, z));
    return m;
}

// Exact comparison without a tolerance. It works because the tests use small whole numbers, which
// floats hold exactly; inputs that round would need a tolerance here.
bool SameMatrix(const Matrix4x4f& a, const Matrix4x4f& b)
{
    for (int i = 0; i < 16; ++i)
    {
        if (a[i] != b[i])
            return false;
    }
    return true;
}

// Keeps the capability flags the projection code reads, and puts them back.
class BaseStateCaps
{
public:
    // The initialiser copies the complete capabilities before the body changes the two flags.
    // Declare this object before the device, so that the device is destroyed while the flags still
    // hold.
    BaseStateCaps(bool openGLDepthRange, bool reversedZ) : m_Saved(GetGraphicsCaps())
    {
        GetGraphicsCaps().usesOpenGLDepthRange = openGLDepthRange;
        GetGraphicsCaps().usesReversedZBuffer = reversedZ;
    }
    // Puts back the whole structure, so other capability changes made during the scope are undone
    // as well.
    ~BaseStateCaps() { GetGraphicsCaps() = m_Saved; }

private:
    GraphicsCaps m_Saved;
};

TEST(GfxDeviceBaseState, ConstructionValues)
{
    NullGfxDevice device;
    for (int i = 0; i < kBuiltinVectorCount; ++i)
    {
        // Only the eight light positions, indices 8 to 15, start with x at 1; w is 0 for all
        // vectors, these included.
        const float x = i >= 8 && i < 16 ? 1.0f : 0.0f;
        EXPECT_EQ(x, device.GetBuiltinVector(i).x) << i;
        EXPECT_EQ(0.0f, device.GetBuiltinVector(i).w) << i;
    }
    EXPECT_EQ(kCullUnknown, device.GetForcedCullMode());
    EXPECT_FALSE(device.IsInsideFrame());
    EXPECT_EQ(0u, device.GetTransformDirtyMask());
    EXPECT_EQ(64 * 64 * 12, device.GetFrameStats().screen.screenBytes);
}

TEST(GfxDeviceBaseState, ViewMatrixResetsTheWorldMatrix)
{
    NullGfxDevice device;
    const Matrix4x4f world = BaseStateTranslation(1, 2, 3);
    const Matrix4x4f view = BaseStateTranslation(0, 0, -10);
    device.SetWorldMatrix(world);
    device.SetViewMatrix(view);

    Matrix4x4f identity;
    identity.SetIdentity();
    EXPECT_TRUE(SameMatrix(identity, device.GetWorldMatrix()));
    // Read before GetWorldViewMatrix on purpose: that call folds the pending changes into its
    // result and clears the mask, here from 1 | 2 = 3 to 0.
    EXPECT_EQ(kWorldChanged | kViewChanged, device.GetTransformDirtyMask());
    EXPECT_TRUE(SameMatrix(view, device.GetWorldViewMatrix()));
    EXPECT_EQ(0u, device.GetTransformDirtyMask());
    EXPECT_TRUE(SameMatrix(BaseStateTranslation(0, 0, 10), device.GetBuiltinMatrix(kBuiltinMatrixInverseView)));

    // A world matrix set after the view is kept and folded in.
    device.SetWorldMatrix(world);
    // The translations add up: z is 3 from the world and -10 from the view, giving -7. Setting the
    // world last is the required order, as SetViewMatrix would reset it to identity.
    EXPECT_TRUE(SameMatrix(BaseStateTranslation(1, 2, -7), device.GetWorldViewMatrix()));
}

TEST(GfxDeviceBaseState, DeviceProjectionConvertsDepthOnce)
{
    struct Case
    {
        bool openGLDepthRange;
        bool reversedZ;
        float z0; // element (2, 0) after conversion of a matrix whose (2, 0) is 4 and (3, 0) is 2
    };
    // With z = 4 and w = 2 in column 0, the OpenGL range keeps z at 4, the zero-to-one range gives
    // (4 + 2) / 2 = 3, and the reversed one gives (2 - 4) / 2 = -1.
    for (const Case c : {Case{true, false, 4.0f}, Case{false, false, 3.0f}, Case{false, true, -1.0f}})
    {
        BaseStateCaps caps(c.openGLDepthRange, c.reversedZ);
        NullGfxDevice device;
        Matrix4x4f projection = BaseStateMatrix(1.0f); // column 0: 1, 2, 3, 4
        projection.Get(2, 0) = 4.0f;
        projection.Get(3, 0) = 2.0f;
        device.SetProjectionMatrix(projection);
        // The getter must return the matrix as it was given. Were the converted one returned, a
        // caller that saves and restores the projection would convert the depth twice.
        EXPECT_TRUE(SameMatrix(projection, device.GetProjectionMatrix()));
        EXPECT_EQ(c.z0, device.GetDeviceProjectionMatrix().Get(2, 0)) << c.openGLDepthRange << c.reversedZ;
        EXPECT_EQ(kProjectionChanged, device.GetTransformDirtyMask() & kProjectionChanged);
    }
}

TEST(GfxDeviceBaseState, InvertProjectionFlipsOnlyOnChange)
{
    // Also on APIs whose conversion ignores the flag.
    for (const bool openGLDepthRange : {true, false})
    {
        BaseStateCaps caps(openGLDepthRange, false);
        NullGfxDevice device;
        // An identity view makes the view-projection matrix equal to the device projection, which
        // lets the check of element 5 below compare the two directly.
        device.SetViewMatrix(BaseStateTranslation(0, 0, 0));
        device.SetProjectionMatrix(BaseStateMatrix(1.0f));
        // Held by value, since the inversion below changes the device projection and the old
        // numbers are needed for comparison.
        const Matrix4x4f upright = device.GetDeviceProjectionMatrix();

        device.SetInvertProjectionMatrix(true);
        // The repeated call must change nothing; a second negation would turn the projection
        // upright again.
        device.SetInvertProjectionMatrix(true);
        const Matrix4x4f& inverted = device.GetDeviceProjectionMatrix();
        EXPECT_EQ(-upright[5], inverted[5]);
        EXPECT_EQ(-upright[13], inverted[13]);
        // Index 1 lies in the same row as 5 and 13 yet keeps its sign, so the flip is not a
        // negation of the entire row.
        EXPECT_EQ(upright[1], inverted[1]);
        EXPECT_EQ(-1.0f, device.GetBuiltinVector(kBuiltinVectorProjectionParams).x);
        EXPECT_EQ(inverted[5], device.GetBuiltinMatrix(kBuiltinMatrixViewProjection)[5]); // recomputed

        device.SetInvertProjectionMatrix(false);
        EXPECT_TRUE(SameMatrix(upright, device.GetDeviceProjectionMatrix()));
        EXPECT_EQ(1.0f, device.GetBuiltinVector(kBuiltinVectorProjectionParams).x);
    }
}

TEST(GfxDeviceBaseState, WindingFollowsTransformTypeBit2)
{
    LoggingGfxDevice device;
    // 4 | 1 contains kTransformOddNegativeScale and 1 | 2 = 3 does not. The second call must
    // report false explicitly, or the mirrored winding would stay on for the next object.
    device.SetWorldMatrixAndType(BaseStateTranslation(1, 0, 0), 4 | 1);
    device.SetWorldMatrixAndType(BaseStateTranslation(2, 0, 0), 1 | 2);
    EXPECT_EQ((std::vector<std::string>{"SetOddNegativeScale(true)", "SetOddNegativeScale(false)"}),
              device.CallTexts({kGfxSlotSetOddNegativeScale}));
    EXPECT_TRUE(SameMatrix(BaseStateTranslation(2, 0, 0), device.GetWorldMatrix()));
}

// A logging device whose vertex buffers exist and keep the size they are given.
class BaseStateBufferDevice final : public LoggingGfxDevice
{
public:
    // The release has to happen in this destructor: once it has finished, virtual calls no longer
    // reach this class's DeleteBuffer, which is what frees the buffers.
    ~BaseStateBufferDevice() override { ReleaseDefaultVertexStreams(); }

    GfxBuffer* CreateVertexBuffer() override
    {
        // Called only to log the call; its result is dropped and a real buffer is returned
        // instead.
        LoggingGfxDevice::CreateVertexBuffer();
        GfxBuffer* buffer = VANTO_NEW(GfxBuffer, kMemGfxDevice)(kGfxBufferVertex);
        LinkBuffer(buffer);
        return buffer;
    }
    void UpdateBuffer(GfxBuffer* buffer, int usage, int mode, size_t size, const void* data, bool keepData) override
    {
        LoggingGfxDevice::UpdateBuffer(buffer, usage, mode, size, data, keepData);
        buffer->usage = usage;
        buffer->mode = mode;
        buffer->size = size;
        const unsigned char* bytes = static_cast<const unsigned char*>(data);
        // Keeps the bytes of the latest upload only, so a test must inspect them before the next
        // one.
        uploaded.assign(bytes, bytes + size);
    }
    void DeleteBuffer(GfxBuffer* buffer) override
    {
        LoggingGfxDevice::DeleteBuffer(buffer);
        // Unlinking comes before deletion, as the list would otherwise keep a pointer to freed
        // memory.
        UnlinkBuffer(buffer);
        VantoDelete(buffer, kMemGfxDevice);
    }

    std::vector<unsigned char> uploaded;
};

// The entry count is rounded up to a power of two at 8 bytes each: 3 gives 4 entries or 32 bytes,
// 4 still fits, and 5 gives 8 entries or 64 bytes. Growth refills the same GfxBuffer, so pointers
// handed out earlier stay valid.
TEST(GfxDeviceBaseState, DefaultVertexStreamsGrowByPowersOfTwo)
{
    BaseStateBufferDevice device;
    const GfxDevice::DefaultVertexStream normals = device.GetDefaultVertexStream(1, 3);
    ASSERT_NE(nullptr, normals.buffer);
    EXPECT_EQ(8u, normals.stride);
    EXPECT_EQ(32u, normals.buffer->size);
    const std::vector<unsigned char> entry = {0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0x00, 0x00};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_TRUE(std::equal(entry.begin(), entry.end(), device.uploaded.begin() + static_cast<long>(i * 8))) << i;

    EXPECT_EQ(normals.buffer, device.GetDefaultVertexStream(1, 3).buffer);
    EXPECT_EQ(normals.buffer, device.GetDefaultVertexStream(1, 4).buffer);
    EXPECT_EQ(1u, device.CallTexts({kGfxSlotUpdateBuffer}).size());
    device.GetDefaultVertexStream(1, 5);
    EXPECT_EQ(64u, normals.buffer->size);
    EXPECT_EQ(2u, device.CallTexts({kGfxSlotUpdateBuffer}).size());
    EXPECT_EQ(0, normals.buffer->usage);
    EXPECT_EQ(1, normals.buffer->mode);

    // A count of zero still yields one entry, 8 bytes, and the other kind gets a buffer of its
    // own.
    const GfxDevice::DefaultVertexStream white = device.GetDefaultVertexStream(0, 0);
    EXPECT_NE(normals.buffer, white.buffer);
    EXPECT_EQ(8u, white.buffer->size);
    EXPECT_EQ((std::vector<unsigned char>{0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}), device.uploaded);
    EXPECT_EQ(2u, device.CallTexts({kGfxSlotCreateVertexBuffer}).size());

    // The device's destructor releases the streams again, so this call must also forget them, or
    // they would be deleted twice.
    device.ReleaseDefaultVertexStreams();
    EXPECT_EQ(2u, device.CallTexts({kGfxSlotDeleteBuffer}).size());
    EXPECT_EQ(nullptr, device.GetFirstBuffer(kGfxBufferVertex));
}

TEST(GfxDeviceBaseState, DefaultVertexStreamWithoutBuffersIsNull)
{
    NullGfxDevice device;
    EXPECT_EQ(nullptr, device.GetDefaultVertexStream(1, 3).buffer);
    // Kind 2 is beyond the two kinds that exist and must also answer null.
    EXPECT_EQ(nullptr, device.GetDefaultVertexStream(2, 3).buffer);
}

TEST(GfxDeviceBaseState, BufferListsKeepLiveBuffersByKind)
{
    NullGfxDevice device;
    GfxBuffer a(kGfxBufferVertex);
    GfxBuffer b(kGfxBufferVertex);
    GfxBuffer c(kGfxBufferIndex);
    device.LinkBuffer(&a);
    device.LinkBuffer(&b);
    device.LinkBuffer(&c);
    EXPECT_EQ(&b, device.GetFirstBuffer(kGfxBufferVertex));
    EXPECT_EQ(&a, b.next);
    EXPECT_EQ(&c, device.GetFirstBuffer(kGfxBufferIndex));

    // Linking a buffer that is already listed must first take it out of its old place. The list
    // goes from b, a to a, b, and b becomes the end with a null next.
    device.LinkBuffer(&a); // moves to the front
    EXPECT_EQ(&a, device.GetFirstBuffer(kGfxBufferVertex));
    EXPECT_EQ(&b, a.next);
    EXPECT_EQ(nullptr, b.next);

    GfxDevice::UnlinkBuffer(&a);
    EXPECT_FALSE(a.IsLinked());
    EXPECT_EQ(&b, device.GetFirstBuffer(kGfxBufferVertex));
    GfxDevice::UnlinkBuffer(&a); // not listed: nothing
    GfxDevice::UnlinkBuffer(&b);
    GfxDevice::UnlinkBuffer(&c);
    EXPECT_EQ(nullptr, device.GetFirstBuffer(kGfxBufferVertex));
    EXPECT_EQ(nullptr, device.GetFirstBuffer(kGfxBufferIndex));
}

class BaseStateDynamicVBO final : public DynamicVBO
{
public:
    void BeginRenderFrame(uint32_t frame) override { lastStamp = frame; }
    unsigned lastStamp = 0;
};

class BaseStateVBODevice final : public NullGfxDevice
{
public:
    DynamicVBO* CreateDynamicVBO() override
    {
        created.fetch_add(1);
        // Gives up the processor in the middle of creation, which widens the window in which
        // another thread could start a second one.
        std::this_thread::yield();
        return VANTO_NEW(BaseStateDynamicVBO, kMemGfxDevice)();
    }
    std::atomic<int> created{0};
};

// Eight threads wait on one flag so that their first calls collide, and twenty rounds raise the
// chance of hitting a race. Each thread writes only its own element of a vector sized beforehand,
// and joining precedes the reads, so the results need no lock.
TEST(GfxDeviceBaseState, DynamicVBOIsMadeOnceAlsoFromManyThreads)
{
    for (int round = 0; round < 20; ++round)
    {
        BaseStateVBODevice device;
        std::atomic<bool> go{false};
        std::vector<DynamicVBO*> seen(8, nullptr);
        std::vector<std::thread> threads;
        for (size_t i = 0; i < seen.size(); ++i)
        {
            threads.emplace_back(
                [&, i]
                {
                    while (!go.load())
                        std::this_thread::yield();
                    seen[i] = device.GetDynamicVBO();
                });
        }
        go.store(true);
        for (std::thread& thread : threads)
            thread.join();
        EXPECT_EQ(1, device.created.load());
        for (DynamicVBO* vbo : seen)
            EXPECT_EQ(seen[0], vbo);

        device.EndDynamicVBOFrame(7);
        EXPECT_EQ(7u, static_cast<BaseStateDynamicVBO*>(seen[0])->lastStamp);
        device.ReleaseDynamicVBO();
        EXPECT_NE(nullptr, device.GetDynamicVBO());
        // The creation count proves that a new object was made; comparing pointers would not,
        // because the allocator may reuse the address.
        EXPECT_EQ(2, device.created.load());
    }
}

TEST(GfxDeviceBaseState, TextureIdentifiersFromManyThreadsAreUnique)
{
    NullGfxDevice device;
    constexpr int kThreads = 8;
    constexpr int kPerThread = 2000;
    std::vector<std::vector<TextureID>> ids(kThreads);
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
    {
        threads.emplace_back(
            [&, t]
            {
                while (!go.load())
                    std::this_thread::yield();
                for (int i = 0; i < kPerThread; ++i)
                    ids[t].push_back(device.AllocTextureID());
            });
    }
    go.store(true);
    for (std::thread& thread : threads)
        thread.join();
    std::vector<TextureID> all;
    for (const std::vector<TextureID>& part : ids)
        all.insert(all.end(), part.begin(), part.end());
    std::sort(all.begin(), all.end());
    EXPECT_EQ(all.end(), std::adjacent_find(all.begin(), all.end()));
    // A lower bound only, since earlier tests in this process may already have taken identifiers.
    EXPECT_GE(all.front(), 11u);
    // 8 * 2000 = 16000 identifiers without duplicates must span exactly 16000 numbers: starting at
    // 11, the last is 16010. This holds only while nothing else in the process allocates
    // identifiers.
    EXPECT_EQ(all.front() + kThreads * kPerThread - 1, all.back()); // none skipped
}

TEST(GfxDeviceBaseState, FirstIdentifiersAre11And1)
{
    // A fresh process: nothing has taken an identifier yet.
    const std::string style = GTEST_FLAG_GET(death_test_style);
    // The threadsafe style starts the test program anew for the child, whereas a plain fork would
    // inherit counters that other tests have advanced.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The calls run left to right, so the textures get 11 and 12, and the compute buffer gets 1
    // from a separate count. Leaving through _Exit skips the exit handlers, so the status carries
    // just this result.
    EXPECT_EXIT(
        {
            NullGfxDevice device;
            const bool first =
                device.AllocTextureID() == 11 && device.AllocTextureID() == 12 && device.CreateComputeBufferID() == 1;
            std::_Exit(first ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    // The flag is global to the test program, so later death tests would otherwise run in the
    // changed style.
    GTEST_FLAG_SET(death_test_style, style);
}

TEST(GfxDeviceBaseState, RenderTargetSetupNumbersAreKept)
{
    LoggingGfxDevice device;
    RenderTargetSetup setup;
    setup.colorCount = 1;
    setup.mipLevel = 2;
    setup.cubeFace = 3;
    setup.depthSlice = 4;
    device.SetRenderTargets(setup);
    EXPECT_EQ(2, device.GetActiveMipLevel());
    EXPECT_EQ(3, device.GetActiveCubeFace());
    EXPECT_EQ(4, device.GetActiveDepthSlice());
    // SetRenderTargets stores the numbers itself and hands the setup to the back end's
    // SetRenderTargetsImpl exactly once.
    EXPECT_EQ(1u, device.CallTexts({kGfxSlotSetRenderTargetsImpl}).size());
}

TEST(GfxDeviceBaseState, CopyMatrixStateTakesAllButTheMipLevel)
{
    NullGfxDevice source;
    source.SetViewMatrix(BaseStateTranslation(0, 0, -5));
    source.SetWorldMatrix(BaseStateTranslation(1, 0, 0));
    source.SetInvertProjectionMatrix(true);
    source.SetForceCullMode(kCullFront);
    source.SetGlobalDepthBias(2.0f, 3.0f);
    source.SetStereoEyeIndex(1);
    source.BeginFrame();
    RenderTargetSetup setup;
    setup.mipLevel = 5;
    setup.cubeFace = 2;
    setup.depthSlice = 1;
    source.SetRenderTargets(setup);

    NullGfxDevice copy;
    copy.CopyMatrixState(source);
    EXPECT_TRUE(SameMatrix(source.GetWorldMatrix(), copy.GetWorldMatrix()));
    EXPECT_TRUE(SameMatrix(source.GetViewMatrix(), copy.GetViewMatrix()));
    // Pending changes are copied too; without the mask the copy would not know that its combined
    // matrix is out of date.
    EXPECT_EQ(source.GetTransformDirtyMask(), copy.GetTransformDirtyMask());
    EXPECT_TRUE(copy.GetInvertProjectionMatrix());
    // The built-in shader values travel along with the flags they mirror, so programs on the copy
    // see the same inversion and eye.
    EXPECT_EQ(-1.0f, copy.GetBuiltinVector(kBuiltinVectorProjectionParams).x);
    EXPECT_EQ(1.0f, copy.GetBuiltinVector(kBuiltinVectorStereoEyeIndex).x);
    EXPECT_EQ(1, copy.GetStereoEyeIndex());
    EXPECT_EQ(kCullFront, copy.GetForcedCullMode());
    EXPECT_EQ(2.0f, copy.GetGlobalDepthBias());
    EXPECT_EQ(3.0f, copy.GetGlobalSlopeDepthBias());
    EXPECT_TRUE(copy.IsInsideFrame());
    EXPECT_EQ(2, copy.GetActiveCubeFace());
    EXPECT_EQ(1, copy.GetActiveDepthSlice());
    // The source has mip level 5, while the copy keeps its initial 0, unlike the cube face and
    // depth slice.
    EXPECT_EQ(0, copy.GetActiveMipLevel());
}

TEST(GfxDeviceBaseState, InvalidateStateForgetsForcedCullAndBackface)
{
    NullGfxDevice device;
    device.SetForceCullMode(kCullBack);
    device.SetUserBackfaceMode(true);
    device.BeforePluginEvent();
    // The mode goes back to unknown, as after construction, so kCullBack is no longer taken to be
    // the current setting.
    EXPECT_EQ(kCullUnknown, device.GetForcedCullMode());
    EXPECT_FALSE(device.GetUserBackfaceMode());
    EXPECT_EQ(1.0f, device.GetImmediateVertex().color.a);
}
} // namespace
