#include "Runtime/Graphics/CommandBuffer/RenderingCommandBuffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "Runtime/Core/Log/LogMessageStore.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/GfxDevice/ShaderPropertySheet.h"
#include "Runtime/Graphics/BaseRenderer.h"
#include "Runtime/Graphics/CommandBuffer/CommandBufferEventLists.h"
#include "Runtime/Graphics/CommandBuffer/CommandBufferRecorder.h"
#include "Runtime/Graphics/CommandBuffer/CommandBufferTestSupport.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/RenderTexturePool.h"
#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/TestData/ShaderTestDevice.h"
#include "Testing/LogCapture.h"

namespace
{
using namespace CommandBufferStream;

// A buffer the test owns; released (and so destroyed) with the holder.
struct BufferHolder
{
    explicit BufferHolder(const char* name) : buffer(VANTO_NEW(RenderingCommandBuffer, kMemTest)(kMemTest, name)) {}
    ~BufferHolder() { buffer->Release(); }
    BufferHolder(const BufferHolder&) = delete;
    BufferHolder& operator=(const BufferHolder&) = delete;
    RenderingCommandBuffer* operator->() const { return buffer; }
    RenderingCommandBuffer& operator*() const { return *buffer; }
    RenderingCommandBuffer* buffer;
};

int32_t StreamInt(const RenderingCommandBuffer& buffer, size_t offset)
{
    int32_t value = 0;
    std::memcpy(&value, buffer.GetStream().data() + offset, sizeof(value));
    return value;
}

void AppendInt(RenderingCommandBuffer& buffer, int32_t value)
{
    dynamic_array<uint8_t>& stream = buffer.GetStream();
    const size_t at = stream.size();
    stream.resize_initialized(at + sizeof(value), 0);
    std::memcpy(stream.data() + at, &value, sizeof(value));
}

int s_PluginEvents = 0;
void CountPluginEvent(int eventID)
{
    s_PluginEvents += eventID;
}
void UnregisteredPlugin(int)
{
    s_PluginEvents = -1000;
}

// The owner a plug-in callback destroys, as a camera destroyed by a script its buffer calls.
CommandBufferEventLists* s_DoomedOwner = nullptr;
void DestroyOwnerPlugin(int)
{
    delete std::exchange(s_DoomedOwner, nullptr);
}

// What a plug-in callback sees of the pass context its buffer executes with.
const ShaderPassContext* s_ObservedContext = nullptr;
int s_SeenExecuting = 0;
void ObserveContextPlugin(int)
{
    s_SeenExecuting += s_ObservedContext->executingCommandBuffer ? 1 : 100;
}

class RenderingCommandBufferTest : public testing::Test
{
protected:
    RenderingCommandBufferTest()
    {
        EnsureAllTypesInitialized();
        RenderTexture::InitializeSurfaceMap();
        // Messages are reported once per text: what an earlier test reported must show again here.
        ClearLogMessagesOnce();
    }
    ~RenderingCommandBufferTest() override
    {
        // The whole pool goes, its name counter too: a later test counts its temporaries' names from 1.
        CleanupRenderTexturePool();
        for (RenderTexture* texture : m_Textures)
            DestroyAndFreeObject(texture);
        RenderTexture::CleanupSurfaceMap();
    }

    RenderTexture& MakeTexture(int format = 0)
    {
        auto* texture =
            static_cast<RenderTexture*>(Object::AssignNewInstanceID(VANTO_NEW(RenderTexture, kMemTest)(kMemTest)));
        texture->Reset();
        texture->SetWidth(16);
        texture->SetHeight(16);
        texture->SetColorFormat(format);
        texture->AwakeFromLoad(0);
        m_Textures.push_back(texture);
        return *texture;
    }

    ShaderTestDevice device;
    ShaderPassContext context;
    RenderNodeQueue queue;

private:
    std::vector<RenderTexture*> m_Textures;
};

// The recorder writes codes at 4-byte boundaries, pointer payloads from the next 8-byte boundary with their padding,
// packed payloads right after the code, arrays with their elements; one draw slot per node draw.
TEST_F(RenderingCommandBufferTest, TheRecorderWritesTheStreamLayout)
{
    BufferHolder buffer("Layout");
    CommandBufferRecorder recorder(*buffer);
    recorder.ClearTarget(7, ColorRGBAf(1, 0, 0, 1), 1.0f, 0); // 0: code, 4..32 payload
    recorder.DrawRenderer(11, 12, -1, kAllPasses);            // 32: code, 40..80
    const float values[3] = {1, 2, 3};
    recorder.SetGlobalFloatArray(5, values, 3);                                                   // 80: code, 84..104
    recorder.SetGlobalFloat(6, 0.5f);                                                             // 104: code, 108..116
    recorder.Blit(CommandBufferRecorder::Builtin(1), CommandBufferRecorder::Temporary(9), 0, -1); // 116, 120..192
    EXPECT_EQ(192u, buffer->GetStream().size());
    const struct
    {
        size_t offset;
        int32_t value;
    } expected[] = {{0, kClearTarget},
                    {20, 7},
                    {32, kDrawRenderer},
                    {40, 11},
                    {44, 12},
                    {48, int32_t(0xFFFFFFFF)},
                    {72, -1},
                    {80, kSetGlobalFloatArray},
                    {84, 5},
                    {88, 3},
                    {104, kSetGlobalFloat},
                    {116, kBlit},
                    {120, 0},
                    {124, 1},
                    {128, -1},
                    {136, 0},
                    {140, 9}};
    for (const auto& entry : expected)
        EXPECT_EQ(entry.value, StreamInt(*buffer, entry.offset)) << "at " << entry.offset;
    EXPECT_EQ(1, buffer->GetDrawSlotCount());
    EXPECT_TRUE(buffer->GetGlobalStateFlag());
}

// An empty stream returns at once from every entry point: the device sees nothing.
TEST_F(RenderingCommandBufferTest, AnEmptyBufferTouchesNothing)
{
    BufferHolder buffer("Empty");
    buffer->SetGlobalStateFlag(true);
    device.ClearCalls();
    buffer->Prepare(queue);
    buffer->Execute(context, queue);
    buffer->ReplayGlobalState(context);
    buffer->ReleaseFrameResources();
    EXPECT_TRUE(device.GetCalls().empty());
    EXPECT_EQ(0, queue.GetNodeCount());
}

// Code 25 after three commands is reported once, with the third command's code and the buffer's name, and the
// target set by the first is put back; a command cut off by the end of the stream is reported and never read.
TEST_F(RenderingCommandBufferTest, AnUnknownCodeEndsTheReplayAndRestoresTargets)
{
    LogCapture log;
    RenderTexture& target = MakeTexture();
    BufferHolder buffer("Broken");
    CommandBufferRecorder recorder(*buffer);
    recorder.SetRenderTarget(CommandBufferRecorder::Explicit(target.GetInstanceID()));
    recorder.SetGlobalFloat(FastPropertyName("_Before").index, 2.0f);
    recorder.ClearTarget(7, ColorRGBAf(0, 1, 0, 1), 1.0f, 0);
    AppendInt(*buffer, 25);
    recorder.SetGlobalFloat(FastPropertyName("_After").index, 3.0f);
    RenderTexture* active = RenderTexture::GetActive();
    buffer->Prepare(queue);
    for (int run = 0; run < 2; ++run)
    {
        buffer->Execute(context, queue);
        EXPECT_EQ(active, RenderTexture::GetActive()) << "targets restored";
    }
    EXPECT_EQ(1u, log.CountOf("Unknown RenderingCommandBuffer command: 25 (previous command: 8) in Broken"));
    const int before = context.properties.FindFloat(FastPropertyName("_Before"));
    ASSERT_GE(before, 0);
    float value = 0.0f;
    std::memcpy(&value, context.properties.GetValueData() + before, sizeof(value));
    EXPECT_EQ(2.0f, value);
    EXPECT_FALSE(context.properties.HasProperty(FastPropertyName("_After"))) << "nothing after the bad code runs";

    BufferHolder cut("Cut");
    CommandBufferRecorder(*cut).SetGlobalVector(1, Vector4f(1, 2, 3, 4));
    cut->GetStream().resize_uninitialized(cut->GetStream().size() - 4);
    cut->Prepare(queue);
    cut->Execute(context, queue);
    EXPECT_EQ(1u, log.CountOf("RenderingCommandBuffer command 12 (previous command: 21) runs past the end of the "
                              "stream in Cut"));
}

// Built-in types 3 and 9 are never registered: both warn once per text; type 2 on a camera without a texture is the
// back buffer, not a failure.
TEST_F(RenderingCommandBufferTest, BuiltinTargetsThreeAndNineAlwaysFail)
{
    LogCapture log;
    BufferHolder buffer("Builtins");
    CommandBufferRecorder recorder(*buffer);
    recorder.SetRenderTarget(CommandBufferRecorder::Builtin(3));
    recorder.SetRenderTarget(CommandBufferRecorder::Builtin(9));
    recorder.SetRenderTarget(CommandBufferRecorder::Builtin(2));
    buffer->Prepare(queue);
    buffer->Execute(context, queue);
    buffer->Execute(context, queue);
    EXPECT_EQ(
        1u, log.CountOf(
                "CommandBuffer: built-in render texture type 3 not found while executing Builtins (SetRenderTarget)"));
    EXPECT_EQ(
        1u, log.CountOf(
                "CommandBuffer: built-in render texture type 9 not found while executing Builtins (SetRenderTarget)"));
    EXPECT_EQ(2u, log.Count());
    RenderTexture* texture = nullptr;
    EXPECT_TRUE(buffer->ResolveTarget(2, -1, "test", texture));
    EXPECT_EQ(nullptr, texture);
}

// A blit whose source temporary comes from a later command warns at Prepare; temporaries stay until the camera ends,
// a second request of one name gets a second texture and lookups find the first.
TEST_F(RenderingCommandBufferTest, TemporariesLiveUntilTheFrameIsReleased)
{
    LogCapture log;
    const int32_t later = FastPropertyName("_Later").index;
    const int32_t temp = FastPropertyName("_Temp").index;
    BufferHolder buffer("Temps");
    CommandBufferRecorder recorder(*buffer);
    recorder.Blit(CommandBufferRecorder::Temporary(later), CommandBufferRecorder::Builtin(1), 0, -1);
    recorder.GetTemporaryTarget(later, 16, 16, 0, 0, 0, 0, 1);
    recorder.GetTemporaryTarget(temp, 32, 32, 0, 0, 1, 0, 1);
    recorder.ReleaseTemporaryTarget(temp);
    recorder.GetTemporaryTarget(temp, 32, 32, 0, 0, 1, 0, 1);
    buffer->Prepare(queue);
    EXPECT_EQ(1u, log.CountOf("CommandBuffer: temporary render texture _Later not found while executing Temps (Blit "
                              "source)"));
    RenderTexturePool& pool = GetRenderTexturePool();
    EXPECT_EQ(3u, buffer->GetTemporaryCount());
    EXPECT_EQ(3u, pool.GetInUseCount());
    buffer->Execute(context, queue);
    EXPECT_EQ(3u, pool.GetInUseCount()) << "ReleaseTemporaryTarget frees nothing before the camera ends";
    RenderTexture* found = nullptr;
    ASSERT_TRUE(buffer->ResolveTarget(0, temp, "test", found));
    const int bound = context.properties.FindTexture(FastPropertyName("_Temp"));
    ASSERT_GE(bound, 0);
    EXPECT_EQ(found->GetTextureID(), context.properties.GetTextureValueAt(bound).textureID) << "the first of the name";
    EXPECT_EQ(1, found->GetFilterMode());
    buffer->ReleaseFrameResources();
    EXPECT_EQ(0u, pool.GetInUseCount());
    EXPECT_EQ(0u, buffer->GetTemporaryCount());
}

// Two shadow-map sampling changes: only the last map is put back at the end of the replay.
TEST_F(RenderingCommandBufferTest, OnlyTheLastShadowSamplingChangeIsRestored)
{
    RenderTexture& first = MakeTexture(kRTFormatShadowMap);
    RenderTexture& second = MakeTexture(kRTFormatShadowMap);
    BufferHolder buffer("Shadows");
    CommandBufferRecorder recorder(*buffer);
    recorder.SetShadowSampling(CommandBufferRecorder::Explicit(first.GetInstanceID()), 1);
    recorder.SetShadowSampling(CommandBufferRecorder::Explicit(second.GetInstanceID()), 1);
    buffer->Prepare(queue);
    buffer->Execute(context, queue);
    EXPECT_EQ(1, first.GetShadowSamplingMode()) << "replaced as the remembered map";
    EXPECT_EQ(0, second.GetShadowSamplingMode());
}

// A plug-in callback runs only when it was registered (the recorder registers it): the stream's bytes never choose
// code to run. Without Prepare nothing runs at all.
TEST_F(RenderingCommandBufferTest, OnlyRegisteredPluginCallbacksRun)
{
    s_PluginEvents = 0;
    BufferHolder buffer("Plugins");
    CommandBufferRecorder(*buffer).PluginCallback(&CountPluginEvent, 5);
    buffer->Execute(context, queue);
    EXPECT_EQ(0, s_PluginEvents) << "not prepared";
    buffer->Prepare(queue);
    buffer->Execute(context, queue);
    EXPECT_EQ(5, s_PluginEvents);

    BufferHolder forged("Forged");
    const CommandBufferStream::PluginCallback payload{&UnregisteredPlugin, 1};
    AppendInt(*forged, kPluginCallback);
    AppendInt(*forged, 0);
    const size_t at = forged->GetStream().size();
    forged->GetStream().resize_initialized(at + sizeof(payload), 0);
    std::memcpy(forged->GetStream().data() + at, &payload, sizeof(payload));
    forged->Prepare(queue);
    forged->Execute(context, queue);
    EXPECT_EQ(5, s_PluginEvents);
}

// A buffer whose plug-in callback destroys its owner mid-event finishes its own commands and is destroyed after
// them; the event's later buffers do not run for the dead owner, and a buffer the owner shared with another lives on
// there.
TEST_F(RenderingCommandBufferTest, AnOwnerDestroyedMidEventEndsTheEventSafely)
{
    s_PluginEvents = 0;
    int destroyed = 0;
    CountedCommandBuffer* killer = CountedCommandBuffer::Make("Killer", &destroyed);
    CommandBufferRecorder killing(*killer);
    killing.PluginCallback(&DestroyOwnerPlugin, 0);
    killing.PluginCallback(&CountPluginEvent, 1);
    CountedCommandBuffer* shared = CountedCommandBuffer::Make("Shared", &destroyed);
    CommandBufferRecorder(*shared).PluginCallback(&CountPluginEvent, 10);

    constexpr int kEvent = 10;
    s_DoomedOwner = new CommandBufferEventLists(CommandBufferEventLists::kCameraEventCount);
    CommandBufferEventLists& owner = *s_DoomedOwner;
    CommandBufferEventLists other(CommandBufferEventLists::kCameraEventCount);
    ASSERT_TRUE(owner.Add(kEvent, *killer));
    ASSERT_TRUE(owner.Add(kEvent, *shared));
    ASSERT_TRUE(other.Add(kEvent, *shared));
    killer->Release();
    shared->Release();

    owner.PrepareEvent(kEvent, context, queue);
    owner.ExecuteEvent(kEvent, context, queue);
    EXPECT_EQ(nullptr, s_DoomedOwner);
    EXPECT_EQ(1, s_PluginEvents) << "the killer ran to its end; the shared buffer did not run for the dead owner";
    EXPECT_EQ(1, destroyed) << "the killer went after its run";
    ASSERT_EQ(1, other.GetCount(kEvent));

    other.PrepareEvent(kEvent, context, queue);
    other.ExecuteEvent(kEvent, context, queue);
    EXPECT_EQ(11, s_PluginEvents);
    other.Clear();
    EXPECT_EQ(2, destroyed);
}

// The pass context shows a buffer executing while its commands run, and its earlier value after, also when the walk
// ends at a bad command.
TEST_F(RenderingCommandBufferTest, ThePassContextShowsExecutionOnlyDuringTheReplay)
{
    s_ObservedContext = &context;
    s_SeenExecuting = 0;
    BufferHolder buffer("Observer");
    CommandBufferRecorder(*buffer).PluginCallback(&ObserveContextPlugin, 0);
    AppendInt(*buffer, 25);
    buffer->Prepare(queue);
    for (const bool before : {false, true})
    {
        context.executingCommandBuffer = before;
        buffer->Execute(context, queue);
        EXPECT_EQ(before, context.executingCommandBuffer);
    }
    EXPECT_EQ(2, s_SeenExecuting);
    s_ObservedContext = nullptr;
}

// A node draw takes its slot in the render queue even when its renderer or mesh is gone (or, for an instanced draw,
// its property block index is one the buffer lacks), and the node is left empty.
TEST_F(RenderingCommandBufferTest, ADrawOfADestroyedRendererDrawsNothing)
{
    LogCapture log;
    BufferHolder buffer("Nodes");
    CommandBufferRecorder recorder(*buffer);
    recorder.DrawRenderer(123456, 654321, 7, kAllPasses);
    recorder.DrawMesh(Matrix4x4f::identity, 123457, 654321, 0, -1, -1);
    recorder.DrawMeshInstanced(123458, 654321, 0, -1, 5);
    EXPECT_EQ(3, buffer->GetDrawSlotCount());
    buffer->Prepare(queue);
    ASSERT_EQ(3, queue.GetNodeCount());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(nullptr, queue.GetNode(i).cleanupCallback) << i;
    device.ClearCalls();
    buffer->Execute(context, queue);
    EXPECT_EQ(0u, log.Count());
}

// Every prefix of a recorded stream replays safely: whole commands run, the one cut short is reported and not read.
TEST_F(RenderingCommandBufferTest, EveryPrefixOfAStreamReplaysSafely)
{
    BufferHolder whole("Whole");
    CommandBufferRecorder recorder(*whole);
    const int32_t temp = FastPropertyName("_PrefixTemp").index;
    recorder.GetTemporaryTarget(temp, 8, 8, 0, 0, 0, 0, 1);
    recorder.SetRenderTarget(CommandBufferRecorder::Temporary(temp));
    recorder.ClearTarget(7, ColorRGBAf(0, 0, 1, 1), 1.0f, 0);
    const Vector4f vectors[2] = {{1, 2, 3, 4}, {5, 6, 7, 8}};
    recorder.SetGlobalVectorArray(FastPropertyName("_PrefixArray").index, vectors, 2);
    recorder.SetShadowSampling(CommandBufferRecorder::Temporary(temp), 1);
    for (size_t size = 0; size <= whole->GetStream().size(); ++size)
    {
        LogCapture log;
        BufferHolder prefix("Prefix");
        prefix->GetStream().resize_uninitialized(size);
        if (size > 0)
            std::memcpy(prefix->GetStream().data(), whole->GetStream().data(), size);
        prefix->SetGlobalStateFlag(true);
        prefix->Prepare(queue);
        prefix->Execute(context, queue);
        prefix->ReplayGlobalState(context);
        prefix->ReleaseFrameResources();
        EXPECT_EQ(0u, GetRenderTexturePool().GetInUseCount()) << size;
        // The null device creates no textures; of the buffer's own messages only the cut command's is expected.
        for (const LogCapture::Message& message : log.Messages())
        {
            if (message.text.find("CommandBuffer") != std::string::npos)
            {
                EXPECT_NE(std::string::npos, message.text.find("runs past the end")) << size << ": " << message.text;
            }
        }
    }
}
} // namespace
