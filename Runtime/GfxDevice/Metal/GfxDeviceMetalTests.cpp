/*
 * Checks the Metal device apart from drawing: creation, reported capabilities, the cycle of frames
 * and presents, the plugin interface, the factory and use behind the threaded client. Most tests
 * build a test shell with a scoped device on it and then read what reached the shell's queue. That
 * queue can hold completions back, so a test can play the GPU and release finished frames when it
 * chooses, from its own thread or another. The frame counter and the last completed frame are
 * global, so expectations are relative to a frame number read at the start.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdarg>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/GfxDevice/GfxDeviceClient.h"
#include "Runtime/GfxDevice/GfxDeviceCreation.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/Metal/MetalPluginInterface.h"
#include "Runtime/GfxDevice/Metal/MetalTestShell.h"

namespace
{
// Shared by all tests in this process, so a MetalPrintScope clears it before it starts capturing.
std::string s_MetalPrinted;
bool MetalPrintCapture(int, const char* format, va_list args)
{
    char text[512];
    std::vsnprintf(text, sizeof(text), format, args);
    s_MetalPrinted += text;
    return false;
}

// Tests declare it before the shell and the device, so it is destroyed after them and their
// teardown output is still captured.
class MetalPrintScope
{
public:
    MetalPrintScope()
    {
        s_MetalPrinted.clear();
        m_Saved = SetConsolePrintOverride(&MetalPrintCapture);
    }
    ~MetalPrintScope() { SetConsolePrintOverride(m_Saved); }

private:
    ConsolePrintOverride m_Saved;
};

// Read before a present, this is the number under which that frame will later be reported
// complete. The present itself moves the counter on by one.
uint32_t CurrentFrame()
{
    return MetalFrameCounter().load();
}

// Runs presents on a device thread of its own while the test thread plays the GPU.
struct PresentThread
{
    // The thread is started in the body, when the presents counter already exists. Starting it
    // from the initializer list would depend on the order of the members.
    explicit PresentThread(GfxDeviceMetal& device, int count) : device(device)
    {
        thread = std::thread(
            [this, count]
            {
                for (int i = 0; i < count; ++i)
                {
                    // The pool in the test lives on another thread and does not serve this one, so
                    // each present gets a pool of its own. The member is named through this
                    // because the constructor's parameter is not captured.
                    InvokeWithAutoreleasePool(&this->device, &GfxDeviceMetal::PresentFrame);
                    // Counted after the present returns, so a present that is blocked is not
                    // included.
                    presents.fetch_add(1);
                }
            });
    }
    // Waits for all presents to return. If completions are held, a test must have released enough
    // of them by now, or the join does not end.
    ~PresentThread()
    {
        if (thread.joinable())
            thread.join();
    }
    // Spins without a time limit, so a present that stays blocked shows up as a hanging test
    // rather than a failed check.
    void WaitFor(int count) const
    {
        while (presents.load() < count)
            std::this_thread::yield();
    }
    GfxDeviceMetal& device;
    std::atomic<int> presents{0};
    std::thread thread;
};
} // namespace

// With its last argument false, the shell offers no framework device. Initialization still runs
// once and prints the screen size before creation gives up with null.
TEST(GfxDeviceMetal, CreationWithoutAFrameworkDeviceYieldsNoDevice)
{
    MetalPrintScope print;
    MetalTestShell shell({}, 48, 20, false);
    EXPECT_EQ(CreateGfxDeviceMetal(), nullptr);
    EXPECT_EQ(shell.initCalls, 1);
    EXPECT_EQ(s_MetalPrinted, "Init: screen size 48x20\n");
}

// Set 1 switches on the texture formats 48 to 59, and set 4 the resolving of depth and stencil.
// The formats are checked in both directions, so one that is reported without set 1 fails as well.
TEST(GfxDeviceMetal, CapsFollowTheFeatureSets)
{
    struct Case
    {
        std::set<int> featureSets;
        bool astc;
        bool depthStencilResolve;
    } cases[] = {
        {{0}, false, false},
        {{0, 1}, true, false},
        {{0, 4}, false, true},
        {{0, 1, 2, 3, 4}, true, true},
    };
    // The global capabilities are copied here and put back at the end, so the tests that follow
    // find them unchanged.
    const GraphicsCaps saved = GetGraphicsCaps();
    for (const Case& c : cases)
    {
        MetalPrintScope print;
        GPUDeviceConfig config;
        config.name = "Family test";
        config.featureSets = c.featureSets;
        GPUDevice device(config);
        GraphicsCaps caps;
        InitMetalGraphicsCaps(device, caps);
        for (int format = 48; format <= 59; ++format)
            EXPECT_EQ(caps.supportsTextureFormat[format], c.astc) << format;
        EXPECT_EQ(caps.hasDepthStencilResolve, c.depthStencilResolve);
        EXPECT_EQ(s_MetalPrinted, "Initializing Metal device caps: Family test\n");
    }
    GetGraphicsCaps() = saved;
}

// Values that do not depend on the feature sets are compared as constants. The texture loop stops
// at format 47, because 48 to 59 vary with the device and have a test of their own.
TEST(GfxDeviceMetal, CapsFixedValuesAndFormatTables)
{
    MetalPrintScope print;
    MetalTestShell shell;
    GraphicsCaps caps;
    InitMetalGraphicsCaps(*shell.device, caps);
    EXPECT_EQ(caps.shaderCaps, 40);
    // 134 is 128 + 4 + 2, so bits 1, 2 and 7 are set.
    EXPECT_EQ(caps.defaultVertexChannelMask, 134);
    EXPECT_EQ(caps.maxTextureSize, 4096);
    EXPECT_EQ(caps.maxTextureArraySlices, 2048);
    EXPECT_EQ(caps.maxMRTs, 4);
    EXPECT_EQ(caps.maxRandomWriteTargets, 8);
    EXPECT_EQ(caps.activeTier, 1);
    // This is why the draw tests expect mirrored depth comparisons and negated depth biases.
    EXPECT_TRUE(caps.usesReversedZBuffer);
    EXPECT_FALSE(caps.supportsComputeShaders);
    EXPECT_EQ(caps.videoMemoryMB, 512.0f);
    EXPECT_EQ(std::string(caps.rendererString.c_str()), "Stand-in GPU");
    EXPECT_EQ(std::string(caps.vendorString.c_str()), "Apple");
    EXPECT_EQ(std::string(caps.versionString.c_str()), "Metal");

    // One character per format, at the position of its number, so a failure shows at once which
    // formats differ.
    std::string textures, renderTextures;
    for (int i = 0; i < 48; ++i)
        textures += caps.supportsTextureFormat[i] ? '1' : '0';
    for (int i = 0; i < GraphicsCaps::kRenderTextureFormatCount; ++i)
        renderTextures += caps.supportsRenderTextureFormat[i] ? '1' : '0';
    // Supported: 1-8, 13-21, 30-33, 41-47 (9 never); render textures 0-6, 8, 11-19 and 22.
    EXPECT_EQ(textures, "0"
                        "11111111"
                        "0"
                        "000"
                        "111111111"
                        "00000000"
                        "1111"
                        "0000000"
                        "1111111");
    // The string has 23 characters, so a new render texture format makes the comparison fail until
    // it is added here. The zeros are at 7, 9, 10, 20 and 21.
    EXPECT_EQ(renderTextures, "11111110100111111111001");
}

// Bit n of a mask stands for n samples, and a single sample is left out: counts {1, 2, 4} give 4 +
// 16 = 20, and {1} gives 0. The last case lists only one sample, yet all three bits are expected,
// because the device has no query to ask.
TEST(GfxDeviceMetal, SampleCountMaskAsTheDeviceAnswers)
{
    struct Case
    {
        bool answersQuery;
        std::set<int> counts;
        uint32_t mask;
    } cases[] = {
        {true, {1, 2, 4}, (1u << 2) | (1u << 4)},
        {true, {1}, 0u},
        {true, {1, 2, 4, 8}, (1u << 2) | (1u << 4) | (1u << 8)},
        {false, {1}, (1u << 2) | (1u << 4) | (1u << 8)}, // no query: every count
    };
    for (const Case& c : cases)
    {
        MetalPrintScope print;
        GPUDeviceConfig config;
        config.answersSampleCountQuery = c.answersQuery;
        config.sampleCounts = c.counts;
        GPUDevice device(config);
        GraphicsCaps caps;
        InitMetalGraphicsCaps(device, caps);
        // All entries are compared, as one answer from the device fills the three tables alike.
        for (uint32_t entry : caps.msaaSampleMask)
            EXPECT_EQ(entry, c.mask);
        for (uint32_t entry : caps.msaaSampleMaskSRGB)
            EXPECT_EQ(entry, c.mask);
        for (uint32_t entry : caps.msaaDepthSampleMask)
            EXPECT_EQ(entry, c.mask);
    }
}

// Each case is a named check, so a failure tells which answer was wrong. They run in order on one
// device, and what a case sets stays set for those after it: the inverted projection, for
// instance, is not turned back.
TEST(GfxDeviceMetal, OverriddenSlotsAnswerAsTheBackEndDoes)
{
    MetalPrintScope print;
    MetalTestShell shell;
    GPUAutoreleasePool pool;
    ScopedMetalDevice scoped(shell);
    GfxDeviceMetal& device = *scoped.device;
    struct Case
    {
        const char* name;
        std::function<bool()> holds;
    } cases[] = {
        {"renderer kind 16", [&] { return device.GetRenderer() == kGfxRendererMetal; }},
        {"four buffered frames", [&] { return device.GetMaxBufferedFrames() == 4; }},
        {"threadable", [&] { return device.IsThreadable(); }},
        {"valid state and device", [&] { return device.IsValidState() && device.IsDeviceValid(); }},
        {"back-end slots answer 0",
         [&] { return !device.InitBackend(1) && device.BackendSlot223() == 0 && device.QueryFeature208() == 0; }},
        {"native device pointer", [&] { return device.GetNativeDevicePointer() == shell.device; }},
        {"no shader active", [&] { return !device.IsShaderActive(kShaderStageVertex); }},
        {"scissor never enabled",
         [&]
         {
             // Setting a rectangle does not switch the scissor on.
             device.SetScissorRect(RectInt{1, 2, 3, 4});
             return !device.IsScissorEnabled();
         }},
        {"sRGB write stored",
         [&]
         {
             // Both values are written and read back, so a getter with a fixed answer would fail.
             device.SetSRGBWrite(true);
             const bool on = device.GetSRGBWrite();
             device.SetSRGBWrite(false);
             return on && !device.GetSRGBWrite();
         }},
        {"inverting the projection marks it changed",
         [&]
         {
             // Passes the opposite of the current value, so the call is a real change whatever the
             // device starts with.
             device.SetInvertProjectionMatrix(!device.GetInvertProjectionMatrix());
             return (device.GetTransformDirtyMask() & kProjectionChanged) != 0;
         }},
        {"surface records of the back-end's size",
         [&] { return device.GetRenderSurfaceStructSize(true) == int(sizeof(RenderSurfaceMetal)); }},
        {"default vertex stream of four ones",
         [&]
         {
             // Four floats of 4 bytes make the 16 bytes that the draw tests see bound for a
             // channel missing from the mesh.
             GPUBuffer* stream = device.GetDefaultVertexStreamBuffer();
             const float* values = static_cast<const float*>(stream->contents());
             return stream->length() == 16 && values[0] == 1.0f && values[3] == 1.0f;
         }},
        {"back buffer is the render target",
         [&]
         {
             // Compares the addresses of the shared records. They are in place right after
             // creation, before a frame has begun.
             return device.GetActiveRenderColorSurface(0) == &GfxDeviceMetal::BackBufferColorRecord() &&
                    device.GetActiveRenderDepthSurface() == &GfxDeviceMetal::BackBufferDepthRecord() &&
                    device.GetActiveRenderTargetCount() == 1;
         }},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(c.holds()) << c.name;
}

TEST(GfxDeviceMetal, FrameWithoutDrawsStillCommitsAndSignals)
{
    MetalPrintScope print;
    MetalTestShell shell;
    GPUAutoreleasePool pool;
    ScopedMetalDevice scoped(shell);
    GfxDeviceMetal& device = *scoped.device;
    device.BeginFrame();
    device.EndFrame();
    // Must be read before the present, which advances the counter.
    const uint32_t frame = CurrentFrame();
    device.PresentFrame();
    EXPECT_EQ(shell.queue->CommittedCount(), 1);
    EXPECT_EQ(MetalLastCompletedFrame().load(), frame);
    // The queue holds nothing back in this test, so the frame is complete when the present
    // returns, and the slot it took is free again.
    EXPECT_EQ(device.GetFrameSemaphore().GetCount(), GfxDeviceMetal::kMaxFramesInFlight);
    EXPECT_EQ(CurrentFrame(), frame + 1); // the next frame began at once
    ASSERT_NE(device.GetCommandBuffer(), nullptr);
    EXPECT_NE(device.GetCommandBuffer(), shell.queue->LastCommitted());
    // The new frame's buffer already has its place in the queue, behind the one just committed,
    // although nothing has been recorded or committed for it.
    EXPECT_EQ(device.GetCommandBuffer()->status(), kGPUCommandBufferEnqueued);
}

// Follows one drawable from its acquisition in BeginFrame, through the back buffer record, to the
// command buffer that presents it. Only the next BeginFrame acquires another.
TEST(GfxDeviceMetal, PresentHandsTheDrawableToTheFramesCommandBuffer)
{
    MetalPrintScope print;
    MetalTestShell shell;
    GPUAutoreleasePool pool;
    ScopedMetalDevice scoped(shell);
    GfxDeviceMetal& device = *scoped.device;
    device.BeginFrame();
    device.BeginFrame(); // the same frame: no second drawable
    EXPECT_EQ(shell.drawablesAcquired, 1);
    EXPECT_EQ(GfxDeviceMetal::BackBufferColorRecord().texture, shell.drawable->texture());
    EXPECT_EQ(GfxDeviceMetal::BackBufferColorRecord().isBackBuffer, 1);
    // The shell lets go of its drawable when the frame ends. This extra reference keeps the object
    // alive, so the pointer can still be compared after the present; it is given back at the end.
    GPUDrawable* drawable = GPURetain(shell.drawable);
    device.EndFrame();
    device.PresentFrame();
    ASSERT_EQ(shell.presented.size(), 1u);
    GPUCommandBuffer* committed = shell.queue->LastCommitted();
    ASSERT_EQ(committed->presentedDrawables().size(), 1u);
    EXPECT_EQ(committed->presentedDrawables()[0], drawable);
    EXPECT_EQ(shell.drawable, nullptr); // released by the end of frame rendering
    device.BeginFrame();
    EXPECT_EQ(shell.drawablesAcquired, 2);
    GPURelease(drawable);
}

// Four frames may be in flight, and each present takes a slot that its completion returns. With
// completions held, presents one to four pass and the fifth waits until one is released.
TEST(GfxDeviceMetal, FifthPresentBlocksUntilTheOldestFrameCompletes)
{
    MetalPrintScope print;
    MetalTestShell shell;
    shell.queue->SetHoldsCompletions(true);
    GPUAutoreleasePool pool;
    ScopedMetalDevice scoped(shell);
    const uint32_t first = CurrentFrame();
    {
        PresentThread presenter(*scoped.device, 5);
        presenter.WaitFor(4);
        EXPECT_EQ(shell.queue->CommittedCount(), 4);
        // The fifth waits for a frame slot; no amount of waiting lets it through while all four are held.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // The pause proves nothing when the present is blocked, but it gives one that wrongly got
        // through time to be noticed.
        EXPECT_EQ(presenter.presents.load(), 4);
        EXPECT_EQ(shell.queue->CommittedCount(), 4);

        // Frees a single slot, that of the oldest frame, so the fifth present can commit while
        // four frames are held again.
        EXPECT_EQ(shell.queue->ReleaseHeldCompletions(1), 1);
        presenter.WaitFor(5);
        EXPECT_EQ(shell.queue->CommittedCount(), 5);
        EXPECT_EQ(MetalLastCompletedFrame().load(), first);
    }
    // Asks for up to 10 and gets the 5 - 1 = 4 that are left. This empties the queue while the
    // device still exists.
    EXPECT_EQ(shell.queue->ReleaseHeldCompletions(10), 4);
}

// Teardown with frames in flight: their completions arrive after the device went and must find the
// frame semaphore alive (a fault only a sanitizer build shows as a crash).
TEST(GfxDeviceMetal, FramesCompletingAfterTheDeviceWentSignalLiveMemory)
{
    MetalPrintScope print;
    MetalTestShell shell;
    shell.queue->SetHoldsCompletions(true);
    GPUAutoreleasePool pool;
    uint32_t last = 0;
    {
        ScopedMetalDevice scoped(shell);
        // Two frames stay below the limit of four, so presenting on the test thread does not block
        // although nothing completes.
        for (int frame = 0; frame < 2; ++frame)
        {
            last = CurrentFrame();
            scoped.device->PresentFrame();
        }
        EXPECT_EQ(shell.queue->HeldCount(), 2);
    }
    // The device is gone since the block above ended, but the shell's queue still holds both
    // completion handlers, and they run now.
    EXPECT_EQ(shell.queue->ReleaseHeldCompletions(10), 2);
    EXPECT_EQ(MetalLastCompletedFrame().load(), last);
}

TEST(GfxDeviceMetal, LastCompletedFrameFollowsReleasedFramesInOrder)
{
    MetalPrintScope print;
    MetalTestShell shell;
    shell.queue->SetHoldsCompletions(true);
    GPUAutoreleasePool pool;
    ScopedMetalDevice scoped(shell);
    std::vector<uint32_t> frames;
    // Three presents fit into the four slots, so the loop ends without a release.
    for (int i = 0; i < 3; ++i)
    {
        frames.push_back(CurrentFrame());
        scoped.device->PresentFrame();
    }
    const uint32_t before = MetalLastCompletedFrame().load();
    EXPECT_FALSE(IsMetalFrameCompleted(frames[0])) << before;
    for (uint32_t frame : frames)
    {
        // Released from another thread, as the GPU's completion thread does.
        std::thread gpu([&] { EXPECT_EQ(shell.queue->ReleaseHeldCompletions(1), 1); });
        // Joining first makes the effects of the release visible to the checks that follow.
        gpu.join();
        EXPECT_EQ(MetalLastCompletedFrame().load(), frame);
        EXPECT_TRUE(IsMetalFrameCompleted(frame));
    }
    // This frame has begun but has not been presented, so it cannot count as completed.
    EXPECT_FALSE(IsMetalFrameCompleted(frames.back() + 1));
}

// Two hundred presents pass through four slots, so the presenting thread repeatedly depends on the
// thread that releases completions. The end result shows that no frame was lost, and the loop that
// the last completed frame did not move backwards.
TEST(GfxDeviceMetal, PresentsUnderLoadWithCompletionsFromAnotherThread)
{
    MetalPrintScope print;
    MetalTestShell shell;
    shell.queue->SetHoldsCompletions(true);
    GPUAutoreleasePool pool;
    ScopedMetalDevice scoped(shell);
    constexpr int kFrames = 200;
    const uint32_t first = CurrentFrame();
    std::atomic<bool> done{false};
    std::thread gpu(
        [&]
        {
            uint32_t seen = 0;
            // Both conditions are needed: the flag alone would leave the last frames held, and an
            // empty queue may only mean that the next present has not happened yet.
            while (!done.load() || shell.queue->HeldCount() != 0)
            {
                shell.queue->ReleaseHeldCompletions(1);
                const uint32_t last = MetalLastCompletedFrame().load(std::memory_order_acquire);
                // The difference is taken as a signed number so that a wrap of the 32-bit counter
                // still counts as progress: from 0xFFFFFFFF to 1 is +2.
                EXPECT_GE(static_cast<int32_t>(last - seen), 0); // never goes back
                seen = last;
                std::this_thread::yield();
            }
        });
    {
        PresentThread presenter(*scoped.device, kFrames);
        presenter.WaitFor(kFrames);
    }
    // Set after the presenter has been joined, so no further commit can follow and the other
    // thread may stop once the queue is empty.
    done = true;
    gpu.join();
    EXPECT_EQ(shell.queue->CommittedCount(), kFrames);
    // Frames are numbered from first, so the last of 200 is first + 199.
    EXPECT_EQ(MetalLastCompletedFrame().load(), first + kFrames - 1);
}

// Looks the table up by identifier, as a plugin would, and compares its answers with the objects
// of the shell and the device.
TEST(GfxDeviceMetal, PluginInterfaceRegisteredUnderItsIdentifierWithNineEntries)
{
    MetalPrintScope print;
    MetalTestShell shell;
    GPUAutoreleasePool pool;
    ScopedMetalDevice scoped(shell);
    const InterfaceGUID id = {0x992c8eaea95811e5ull, 0x9a62c4b5b9876117ull};
    auto* table = static_cast<const MetalPluginInterface*>(GetInterfaceRegistry()->FindInterface(&id));
    // Stops the test if the lookup failed, because the checks below call through the table.
    ASSERT_EQ(table, &GetMetalPluginInterface());
    EXPECT_EQ(table->MetalBundle(), &shell.bundle);
    EXPECT_EQ(table->MetalDevice(), shell.device);
    EXPECT_EQ(table->CurrentCommandBuffer(), scoped.device->GetCommandBuffer());
    EXPECT_EQ(table->CurrentRenderEncoder(), nullptr); // no pass open
    table->EndCurrentCommandEncoder();                 // nothing open: nothing happens
    EXPECT_EQ(table->RealRenderSurface(&shell.depth), &shell.depth);
    EXPECT_EQ(table->TextureFromRenderBuffer(&shell.depth), shell.depth.texture);
    EXPECT_EQ(table->StencilTextureFromRenderBuffer(&shell.depth), shell.depth.stencilTexture);
    // Null is the answer for a texture that a surface does not have: no resolved texture for this
    // depth surface and, below, no stencil for the color surface.
    EXPECT_EQ(table->AAResolvedTextureFromRenderBuffer(&shell.depth), nullptr);
    EXPECT_EQ(table->StencilTextureFromRenderBuffer(&shell.color), nullptr);
}

TEST(GfxDeviceMetal, FactoryMakesTheDeviceForItsKind)
{
    MetalPrintScope print;
    MetalTestShell shell;
    const RealGfxDeviceFactory saved = RegisterGfxDeviceMetal();
    // Setting a factory returns the one it replaces. This line therefore restores the earlier
    // factory and at the same time yields the newly registered one to call directly.
    const RealGfxDeviceFactory ours = SetMetalDeviceFactory(saved);
    GfxDevice* made = ours(kGfxRendererMetal);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetRenderer(), kGfxRendererMetal);
    // The caller owns what the factory returns and deletes it under the same memory label.
    VantoDelete(made, kMemGfxDevice);
}

// Three threads take part: the test records frames, the client's worker presents them, and a third
// completes them. Without the third the worker would block once four frames were in flight, and
// Finish would not return.
TEST(GfxDeviceMetal, ThreadedClientPresentsOnItsWorkerWhileFramesCompleteOnAnotherThread)
{
    MetalPrintScope print;
    MetalTestShell shell;
    shell.queue->SetHoldsCompletions(true);
    GPUAutoreleasePool pool;
    ScopedMetalDevice scoped(shell);
    constexpr int kFrames = 60;
    const uint32_t first = CurrentFrame();
    std::atomic<bool> done{false};
    std::thread gpu(
        [&]
        {
            while (!done.load() || shell.queue->HeldCount() != 0)
            {
                shell.queue->ReleaseHeldCompletions(1);
                std::this_thread::yield();
            }
        });
    {
        // The block ends the client before the scoped device goes, and before the completing
        // thread is told to stop.
        GfxDeviceClient client(true, 0, kGfxClientCommandBufferSize);
        client.AttachRealDevice(scoped.device, false);
        for (int i = 0; i < kFrames; ++i)
        {
            client.BeginFrame();
            client.EndFrame();
            client.PresentToScreen(nullptr);
        }
        // Waits until the worker has carried out the recorded frames, so the counts below are
        // final.
        client.Finish();
    }
    done = true;
    gpu.join();
    EXPECT_EQ(shell.queue->CommittedCount(), kFrames);
    EXPECT_EQ(MetalLastCompletedFrame().load(), first + kFrames - 1);
    // Each frame went through BeginFrame and so had a drawable to present, which gives 60
    // presented drawables for 60 frames.
    EXPECT_EQ(shell.presented.size(), static_cast<size_t>(kFrames));
}
