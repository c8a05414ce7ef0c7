#include "Runtime/GfxDevice/GfxDeviceClient.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/GfxDevice/GfxCPUFence.h"
#include "Runtime/GfxDevice/GfxDeviceClientTestSupport.h"
#include "Runtime/GfxDevice/GfxDeviceTestSupport.h"
#include "Runtime/GfxDevice/GfxDeviceWorker.h"
#include "Testing/LogCapture.h"

namespace
{
// A small ring, so that a few commands wrap it and a few kilobytes are "large".
constexpr uint32_t kClientTestRingSize = 16384;

// The logging device, plus the bytes behind the pointer arguments the call log only shows as addresses,
// and where each upload's data lived when the device read it.
class ClientTestLoggingDevice : public ClientComparisonDevice
{
public:
    void Clear(unsigned flags, const ColorRGBAf* color, float depth, int stencil) override
    {
        LoggingGfxDevice::Clear(flags, color, depth, stencil);
        values.push_back("colour " + FormatGfxArgument(color->r) + " " + FormatGfxArgument(color->g) + " " +
                         FormatGfxArgument(color->b) + " " + FormatGfxArgument(color->a));
    }
    void SetTextures(int stage, int count, const GfxTextureBinding* bindings) override
    {
        LoggingGfxDevice::SetTextures(stage, count, bindings);
        for (int i = 0; i < count; ++i)
            values.push_back("binding " + std::to_string(bindings[i].textureUnit) + " " +
                             std::to_string(bindings[i].samplerUnit) + " " + std::to_string(bindings[i].texture));
    }
    void UploadTexture2D(TextureID texture, int dimension, const void* data, size_t dataSize, int width, int height,
                         int format, int mipCount, unsigned uploadFlags, int usageMode, int colorSpace) override
    {
        LoggingGfxDevice::UploadTexture2D(texture, dimension, data, dataSize, width, height, format, mipCount,
                                          uploadFlags, usageMode, colorSpace);
        RecordUpload(data, dataSize);
    }
    void UpdateConstantBuffer(int bufferId, size_t size, const void* data) override
    {
        LoggingGfxDevice::UpdateConstantBuffer(bufferId, size, data);
        RecordUpload(data, size);
    }
    void ImmediateBegin(int topology, const unsigned* channelMask) override
    {
        LoggingGfxDevice::ImmediateBegin(topology, channelMask);
        values.push_back(channelMask != nullptr ? "mask " + std::to_string(*channelMask) : "no mask");
    }
};

// A client in front of a logging device; threaded clients replay on their worker thread.
struct ClientTestRig : ClientComparisonRig<ClientTestLoggingDevice>
{
    explicit ClientTestRig(bool threaded, uint32_t ringSize = kClientTestRingSize)
        : ClientComparisonRig(threaded, ringSize)
    {
    }
};

void ClientTestPluginCallback(int) {}

// One call of every operation the client records by value, and of the commands with their own
// payloads that need no device objects.
void DriveClientTestScene(GfxDevice& device)
{
    Matrix4x4f matrix;
    for (int i = 0; i < 16; ++i)
        matrix[i] = static_cast<float>(i) * 0.5f;
    const ColorRGBAf color(0.25f, 0.5f, 0.75f, 1.0f);
    const GfxTextureBinding bindings[2] = {{0, 1, 7}, {2, 3, 9}};
    const uint8_t pixels[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    const uint8_t constants[20] = {9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    const unsigned mask = 0x1F;
    static uint8_t computeDestination[16];

    device.BeginFrame();
    device.InvalidateState();
    device.SetMaxBufferedFrames(3);
    device.Clear(7, &color, 0.5f, 3);
    device.SetInvertProjectionMatrix(true);
    device.BlendBarrier();
    device.SetSRGBWrite(true);
    device.SetUserBackfaceMode(true);
    device.SetForceCullMode(2);
    device.SetWireframe(true);
    device.SetWorldMatrix(matrix);
    device.SetViewMatrix(matrix);
    device.SetProjectionMatrix(matrix);
    device.UpdateViewProjectionMatrix();
    device.SetOddNegativeScale(true);
    device.SetViewport(RectInt{1, 2, 30, 40});
    device.SetScissorRect(RectInt{3, 4, 5, 6});
    device.DisableScissor();
    device.SetTextures(1, 2, bindings);
    device.SetTextureParams(7, 2, 1, 2, 4, true, false, -0.5f, 3);
    device.SetGlobalDepthBias(1.5f, 2.5f);
    device.SetStereoTarget(1);
    device.SetStereoRenderingMode(2);
    device.ForwardVRDeviceEvent(5, -6);
    device.DestroySubProgram(nullptr);
    device.DestroyGpuProgram(nullptr);
    device.RegisterNativeTexture(11, nullptr, 3);
    device.UnregisterNativeTexture(11);
    device.UploadTexture2D(12, 2, pixels, sizeof(pixels), 1, 3, 4, 1, 0, 0, 1);
    device.UploadTextureSubData2D(12, pixels, 8, 0, 1, 2, 1, 2, 4, 0, 0, 1);
    device.DeleteTexture(12);
    device.CopyTexture(1, 2);
    device.CopyTextureElement(1, 2, 3, 4, 5, 6);
    device.CopyTextureRegion(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12);
    device.SetTextureName(5, "albedo");
    device.SetTextureName(6, nullptr);
    device.SetRenderSurfaceName(nullptr, "shadow map");
    device.SetGpuProgramName(nullptr, "lit");
    device.ResolveDepthIntoTexture(nullptr, nullptr);
    device.SyncAsyncResourceUpload(1, nullptr, 2, 3);
    device.ReleaseSharedMeshData(nullptr);
    device.ReleaseSharedTextureData(nullptr);
    device.ReleaseSharedObject(nullptr);
    device.UpdateConstantBuffer(4, sizeof(constants), constants);
    device.UpdateConstantBuffer(4, 16, nullptr);
    device.ImmediateBegin(2, &mask);
    device.ImmediateBegin(3, nullptr);
    device.ImmediateVertex(1, 2, 3);
    device.ImmediateNormal(4, 5, 6);
    device.ImmediateColor(0.1f, 0.2f, 0.3f, 0.4f);
    device.ImmediateTexCoordAll(7, 8, 9);
    device.ImmediateTexCoord(2, 10, 11, 12);
    device.ImmediateEnd();
    device.InvokePluginDeviceEvent(9);
    device.InvokePluginCallback(&ClientTestPluginCallback, 4);
    device.GetComputeBufferData(3, computeDestination, sizeof(computeDestination));
    device.SetComputeBufferCounterValue(3, 99);
    device.CopyComputeBufferCount(3, 4, 8);
    device.SetRandomWriteTargetTexture(1, 5);
    device.SetRandomWriteTargetBuffer(2, 6);
    device.ClearRandomWriteTargets();
    device.CreateComputeBuffer(7, 100, 16, 2);
    device.DestroyComputeBuffer(7);
    device.DrawNullGeometry(1, 3, 2);
    device.DrawNullGeometryIndirect(1, 4, 16);
    device.SetCurrentDisplay(1);
    device.AsyncResourceUpload(2, 16, 1);
    device.EndGeometryJobFrame();
    device.RecordSetPassCall();
    device.EndDynamicVBOFrame(42);
    device.ResetFrameStats();
    device.SaveStats();
    device.RestoreStats();
    device.EndFrame();
    device.PresentFrame();
    device.Flush();
    device.Finish();
}

// The command at the front of a stream nobody else reads: its identifier and first payload word.
struct ClientTestRecordedPresent
{
    uint32_t id;
    uint64_t word;
};

ClientTestRecordedPresent ReadClientTestPresent(GfxStream::Reader& reader)
{
    const uint32_t id = reader.Item<uint32_t>();
    return {id, reader.Item<uint64_t>()};
}
} // namespace

TEST(GfxDeviceClient, EveryRecordedCommandReachesTheDeviceWithTheSameArguments)
{
    ExpectClientReplaysAsDirect<ClientTestLoggingDevice>(&DriveClientTestScene, 70, kClientTestRingSize);
}

TEST(GfxDeviceClient, CommandsStraddlingTheEndOfTheRingArriveWhole)
{
    ClientTestRig rig(true);
    // 68-byte matrix commands and 4-byte fillers move the wrap point through every offset.
    std::vector<std::string> expected;
    for (int i = 0; i < 1000; ++i)
    {
        Matrix4x4f matrix;
        for (int j = 0; j < 16; ++j)
            matrix[j] = static_cast<float>(i * 16 + j);
        rig.client.SetWorldMatrix(matrix);
        if (i % 3 == 0)
            rig.client.BlendBarrier();
        expected.push_back("SetWorldMatrix(" + FormatGfxArgument(matrix) + ")");
    }
    rig.client.Finish();
    std::vector<std::string> seen = rig.real.CallTexts({kGfxSlotSetWorldMatrix});
    EXPECT_EQ(expected, seen);
}

TEST(GfxDeviceClient, DataBlocksTravelInlineUpToHalfTheRingAndStreamedAbove)
{
    ClientTestRig rig(true);
    const ThreadedStreamBuffer& stream = *rig.client.GetCommandStream();
    const char* ringStart = stream.GetBuffer();
    const char* ringEnd = ringStart + stream.GetBufferSize();
    struct Case
    {
        size_t size;
        unsigned flags;
        const char* form; // "ring", "copy" or "caller"
    };
    const Case cases[] = {
        {kClientTestRingSize / 2, 0, "ring"},
        {kClientTestRingSize / 2 + 1, 0, "copy"},
        {kClientTestRingSize * 16 + 3, 0, "copy"}, // far larger than the ring
        {kClientTestRingSize * 4, kGfxUploadDataByPointer, "caller"},
        {1, 0, "ring"},
    };
    std::vector<std::vector<uint8_t>> sent;
    for (const Case& c : cases)
    {
        std::vector<uint8_t> bytes(c.size);
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<uint8_t>(i * 7 + c.size);
        sent.push_back(bytes);
    }
    for (size_t i = 0; i < std::size(cases); ++i)
        rig.client.UploadTexture2D(1, 2, sent[i].data(), sent[i].size(), 1, 1, 4, 1, cases[i].flags, 0, 0);
    rig.client.Finish();

    ASSERT_EQ(std::size(cases), rig.real.uploads.size());
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        EXPECT_EQ(sent[i], rig.real.uploads[i]) << cases[i].size;
        const char* address = static_cast<const char*>(rig.real.uploadAddresses[i]);
        const bool inRing = address >= ringStart && address < ringEnd;
        const std::string form = inRing                                                     ? "ring"
                                 : address == reinterpret_cast<const char*>(sent[i].data()) ? "caller"
                                                                                            : "copy";
        EXPECT_EQ(cases[i].form, form) << cases[i].size;
    }
}

TEST(GfxDeviceClient, AnUnknownCommandReportsItselfAndThePreviousOneAndTheStreamGoesOn)
{
    ClientTestRig rig(true);
    LogCapture log;
    for (uint32_t id : {10002u, 10022u, 10121u, 10172u, 10000u, 10181u, 0u})
    {
        rig.client.SetViewport(RectInt{0, 0, 8, 8});
        GfxStream::Writer writer(*rig.client.GetCommandStream());
        writer.Command(static_cast<GfxCommand>(id));
        rig.client.SetScissorRect(RectInt{1, 1, 2, 2});
        rig.client.Finish();
        EXPECT_EQ(1u, log.CountOf("Gfx command not handled: " + std::to_string(id) + " (Last command: 10027)")) << id;
        EXPECT_EQ(RectInt({1, 1, 2, 2}), rig.client.GetScissorRect());
    }
    EXPECT_EQ(7u, rig.real.CallTexts({kGfxSlotSetScissorRect}).size());
    EXPECT_FALSE(IsGfxCommandAssigned(10002));
    EXPECT_TRUE(IsGfxCommandAssigned(10180));
    EXPECT_STREQ("SetViewport", GetGfxCommandName(kGfxCmd_SetViewport));
}

TEST(GfxDeviceClient, CommandItemsLieAtTheirAlignedOffsets)
{
    GfxDeviceClient client(true, kGfxCreateNoRealDevice, kClientTestRingSize);
    const ColorRGBAf color(1.0f, 2.0f, 3.0f, 4.0f);
    client.Clear(3, &color, 0.25f, 9);
    client.UpdateConstantBuffer(6, 8, nullptr);
    client.SetOddNegativeScale(true);
    const char* bytes = client.GetCommandStream()->GetBuffer();
    auto word = [&](size_t offset)
    {
        uint32_t value = 0;
        std::memcpy(&value, bytes + offset, 4);
        return value;
    };
    auto real = [&](size_t offset)
    {
        float value = 0;
        std::memcpy(&value, bytes + offset, 4);
        return value;
    };
    // Clear: id, flags, colour, depth, stencil: 32 bytes.
    EXPECT_EQ(uint32_t(kGfxCmd_Clear), word(0));
    EXPECT_EQ(3u, word(4));
    EXPECT_EQ(4.0f, real(20));
    EXPECT_EQ(0.25f, real(24));
    EXPECT_EQ(9u, word(28));
    // UpdateConstantBuffer without data: id, buffer id, the 64-bit size at the next multiple of 8, the flag.
    EXPECT_EQ(uint32_t(kGfxCmd_UpdateConstantBuffer), word(32));
    EXPECT_EQ(6u, word(36));
    EXPECT_EQ(8u, word(40));
    EXPECT_EQ(0u, word(48));
    // SetOddNegativeScale: the flag in the low byte of a word.
    EXPECT_EQ(uint32_t(kGfxCmd_SetOddNegativeScale), word(52));
    EXPECT_EQ(1u, word(56));
    EXPECT_EQ(60u, client.GetCommandStream()->GetWriteOffset());
}

TEST(GfxDeviceClient, EqualStateDescriptorsShareOneProxyAndOneCreation)
{
    ClientTestRig rig(true);
    BlendStateDesc blend;
    blend.rt[0].writeMask = 15;
    const DeviceBlendState* first = rig.client.CreateBlendState(blend);
    const DeviceBlendState* second = rig.client.CreateBlendState(BlendStateDesc(blend));
    EXPECT_EQ(first, second);
    EXPECT_TRUE(first->sourceState == blend);

    StencilStateDesc stencil;
    const DeviceStencilState* plain = rig.client.CreateStencilState(stencil);
    stencil.stencilZFailOpBack = 1;
    const DeviceStencilState* other = rig.client.CreateStencilState(stencil);
    EXPECT_NE(plain, other);
    rig.client.SetStencilState(other, 5);
    rig.client.Finish();
    EXPECT_EQ(1u, rig.real.CallTexts({kGfxSlotCreateBlendState}).size());
    EXPECT_EQ(2u, rig.real.CallTexts({kGfxSlotCreateStencilState}).size());
    EXPECT_EQ(std::vector<std::string>{"SetStencilState(null, 5)"}, rig.real.CallTexts({kGfxSlotSetStencilState}));
}

TEST(GfxDeviceClient, TheWorkerStoresTheRealStateIntoTheProxy)
{
    ClientTestRig rig(true);
    static DeviceRasterState s_ClientTestRaster;
    rig.real.Answer(kGfxSlotCreateRasterState, static_cast<const DeviceRasterState*>(&s_ClientTestRaster));
    const DeviceRasterState* proxy = rig.client.CreateRasterState(RasterStateDesc());
    rig.client.SetRasterState(proxy);
    rig.client.Finish();
    EXPECT_EQ(&s_ClientTestRaster, static_cast<const RasterStateProxy*>(proxy)->real);
    EXPECT_EQ(std::vector<std::string>{"SetRasterState(" + FormatGfxArgument(&s_ClientTestRaster) + ")"},
              rig.real.CallTexts({kGfxSlotSetRasterState}));
}

TEST(GfxDeviceClient, QueriesAreAnsweredFromMirrorsWithoutTheWorker)
{
    // No worker at all: every answer must come from the client.
    GfxDeviceClient client(true, kGfxCreateNoRealDevice, kClientTestRingSize);
    EXPECT_FALSE(client.IsScissorEnabled());
    client.SetScissorRect(RectInt{1, 2, 3, 4});
    EXPECT_TRUE(client.IsScissorEnabled());
    EXPECT_EQ(RectInt({1, 2, 3, 4}), client.GetScissorRect());
    client.DisableScissor();
    EXPECT_FALSE(client.IsScissorEnabled());
    client.SetViewport(RectInt{5, 6, 7, 8});
    EXPECT_EQ(RectInt({5, 6, 7, 8}), client.GetViewport());
    client.SetWireframe(true);
    client.SetSRGBWrite(true);
    EXPECT_TRUE(client.GetWireframe());
    EXPECT_TRUE(client.GetSRGBWrite());
    EXPECT_EQ(48, client.GetRenderSurfaceStructSize(true));

    const uint32_t before = client.GetCommandStream()->GetWriteOffset();
    client.SetStereoRenderingMode(0);
    EXPECT_EQ(before, client.GetCommandStream()->GetWriteOffset()) << "an unchanged stereo mode records nothing";
    client.SetStereoRenderingMode(1);
    EXPECT_NE(before, client.GetCommandStream()->GetWriteOffset());
}

TEST(GfxDeviceClient, RenderTargetMirrorsAndTheDimensionCheck)
{
    RenderSurfaceBase backBuffer{};
    backBuffer.width = 640;
    backBuffer.height = 360;
    ClientTestLoggingDevice real;
    real.Answer(kGfxSlotGetBackBufferColorSurface, &backBuffer);
    GfxDeviceClient client(true, 0, kClientTestRingSize);
    client.AttachRealDevice(&real, false);

    RenderSurfaceBase* color = client.CreateRenderColorSurface(1, 512, 512, 1, 1, 2, 0, 0);
    RenderSurfaceBase* depth = client.CreateRenderDepthSurface(2, 512, 256, 1, 2, 0, 0);
    RenderSurfaceBase* second = client.CreateRenderColorSurface(3, 512, 512, 1, 1, 2, 0, 0);
    {
        LogCapture log;
        RenderTargetSetup setup;
        setup.color[0] = color;
        setup.color[1] = second;
        setup.colorCount = 2;
        setup.depth = depth;
        client.SetRenderTargets(setup);
        EXPECT_EQ(1u, log.CountOf("Dimensions of color surface does not match dimensions of depth surface"));
        EXPECT_EQ(second, client.GetActiveRenderColorSurface(1));
        EXPECT_EQ(depth, client.GetActiveRenderDepthSurface());
        EXPECT_EQ(512, client.GetActiveRenderTargetHeight());

        setup.colorCount = 1;
        setup.color[0] = client.GetBackBufferColorSurface();
        log.Clear();
        client.SetRenderTargets(setup);
        EXPECT_EQ(0u, log.Count());
        EXPECT_EQ(nullptr, client.GetActiveRenderColorSurface(1));
        EXPECT_EQ(1, client.GetActiveRenderTargetCount());
        EXPECT_EQ(640, client.GetActiveRenderTargetWidth());
        EXPECT_EQ(360, client.GetActiveRenderTargetHeight());
    }
    client.Finish();
    // The worker bound the real surfaces: the back buffer's own record for the back-buffer proxy.
    const std::vector<std::string> bound = real.CallTexts({kGfxSlotSetRenderTargetsImpl});
    ASSERT_EQ(2u, bound.size());
    RenderTargetSetup expected;
    expected.color[0] = &backBuffer;
    expected.color[1] = second;
    expected.colorCount = 1;
    expected.depth = client.GetRealRenderSurface(depth);
    EXPECT_EQ("SetRenderTargetsImpl(" + FormatGfxArgument(expected) + ")", bound[1]);
    for (RenderSurfaceBase* surface : {color, depth, second})
        client.DestroyRenderSurface(surface);
    client.Finish();
    EXPECT_EQ(3u, real.CallTexts({kGfxSlotDestroyRenderSurfacePlatform}).size());
}

TEST(GfxDeviceClient, CPUFencesCountFromOneAndSkipZero)
{
    EXPECT_EQ(1u, NextGfxCPUFence(0));
    EXPECT_EQ(2u, NextGfxCPUFence(1));
    EXPECT_EQ(1u, NextGfxCPUFence(0xFFFFFFFFu));
    EXPECT_TRUE(IsGfxCPUFenceAfter(1, 0xFFFFFFFFu)) << "order holds across the wrap";
    EXPECT_FALSE(IsGfxCPUFenceAfter(0xFFFFFFFFu, 1));

    ClientTestRig rig(true);
    const unsigned first = rig.client.InsertCPUFence();
    const unsigned second = rig.client.InsertCPUFence();
    EXPECT_EQ(1u, first);
    EXPECT_EQ(2u, second);
    EXPECT_EQ(3u, rig.client.GetNextCPUFence());
    rig.client.WaitOnCPUFence(second);
    EXPECT_FALSE(IsGfxCPUFenceAfter(second, rig.client.GetWorker()->GetPassedFence()));
    LogCapture log;
    rig.client.WaitOnCPUFence(second + 1);
    EXPECT_EQ(1u, log.CountOf("CPU fence is invalid or very old!"));

    ClientTestRig direct(false);
    EXPECT_EQ(0u, direct.client.InsertCPUFence());
    EXPECT_EQ(0u, direct.client.GetNextCPUFence());
    direct.client.WaitOnCPUFence(5);
}

TEST(GfxDeviceClient, WaitingOnAFenceReturnsOnlyAfterTheWorkerPassedIt)
{
    ClientTestRig rig(true);
    for (int round = 0; round < 200; ++round)
    {
        rig.client.SetViewport(RectInt{round, 0, 1, 1});
        const unsigned fence = rig.client.InsertCPUFence();
        rig.client.WaitOnCPUFence(fence);
        ASSERT_FALSE(IsGfxCPUFenceAfter(fence, rig.client.GetWorker()->GetPassedFence()));
    }
    rig.client.Finish();
    EXPECT_EQ(200u, rig.real.CallTexts({kGfxSlotSetViewport}).size());
}

TEST(GfxDeviceClient, NestedOwnershipHandsTheDeviceOverOnce)
{
    ClientTestRig rig(true);
    rig.client.SetViewport(RectInt{0, 0, 1, 1});
    rig.client.AcquireThreadOwnership();
    rig.client.AcquireThreadOwnership();
    EXPECT_FALSE(rig.client.IsSerializing());
    EXPECT_TRUE(IsRealGfxDeviceOwnerThread());
    // Inside the window the call reaches the device at once, on this thread.
    rig.client.SetViewport(RectInt{0, 0, 2, 2});
    EXPECT_EQ(2u, rig.real.CallTexts({kGfxSlotSetViewport}).size());
    rig.client.ReleaseThreadOwnership();
    EXPECT_FALSE(rig.client.IsSerializing());
    rig.client.ReleaseThreadOwnership();
    EXPECT_TRUE(rig.client.IsSerializing());
    EXPECT_FALSE(IsRealGfxDeviceOwnerThread());
    rig.client.SetViewport(RectInt{0, 0, 3, 3});
    rig.client.Finish();
    // Beside the hand-over at the start (creating thread lets go, worker takes), one pair each way.
    EXPECT_EQ(3u, rig.real.CallTexts({kGfxSlotReleaseThreadOwnership}).size());
    EXPECT_EQ(3u, rig.real.CallTexts({kGfxSlotAcquireThreadOwnership}).size());
    EXPECT_EQ(3u, rig.real.CallTexts({kGfxSlotSetViewport}).size());
}

TEST(GfxDeviceClient, OnlyTheFirstOfTwoPresentsAsksForASignal)
{
    GfxDeviceClient client(true, kGfxCreateNoRealDevice, kClientTestRingSize);
    client.PresentFrame();
    const int argument = 7;
    client.PresentToScreen(&argument);
    client.BeginFrame();
    client.PresentFrame();
    EXPECT_EQ(3, client.GetPresentCount());

    GfxStream::Reader reader(*client.GetCommandStream());
    const ClientTestRecordedPresent first = ReadClientTestPresent(reader);
    EXPECT_EQ(uint32_t(kGfxCmd_PresentFrame), first.id);
    EXPECT_EQ(1u | (uint64_t(1) << 32), first.word);
    const ClientTestRecordedPresent second = ReadClientTestPresent(reader);
    EXPECT_EQ(0x100u | (uint64_t(2) << 32), second.word) << "no signal, an argument";
    EXPECT_EQ(7, reader.Item<int>());
    EXPECT_EQ(uint32_t(kGfxCmd_BeginFrame), reader.Item<uint32_t>());
    EXPECT_EQ(1u | (uint64_t(3) << 32), ReadClientTestPresent(reader).word) << "after the wait, a signal again";
}

TEST(GfxDeviceClient, FramesPacedAgainstPresentsNeverWaitTwice)
{
    ClientTestRig rig(true);
    for (int frame = 0; frame < 50; ++frame)
    {
        rig.client.BeginFrame();
        rig.client.Clear(1, nullptr, 1.0f, 0);
        rig.client.EndFrame();
        rig.client.PresentFrame();
        if (frame % 5 == 0)
            rig.client.PresentFrame();
    }
    rig.client.BeginFrame();
    rig.client.Finish();
    EXPECT_EQ(60u, rig.real.CallTexts({kGfxSlotPresentFrame}).size());
    EXPECT_EQ(51u, rig.real.CallTexts({kGfxSlotBeginFrame}).size());
}

TEST(GfxDeviceClient, GpuProgramsAreMadeByTheWorkerAtOnce)
{
    ClientTestRig rig(true);
    auto* program = reinterpret_cast<GpuProgram*>(uintptr_t{0x1000});
    rig.real.Answer(kGfxSlotCreateGpuProgram, program);
    const char text[] = "void main() {}";
    GpuProgramSource source;
    source.text = text;
    source.length = sizeof(text) - 1;
    // Unpublished commands before the request must not hold it back.
    rig.client.SetViewport(RectInt{0, 0, 4, 4});
    EXPECT_EQ(program, rig.client.CreateGpuProgram(6, &source, nullptr));
    EXPECT_EQ(program, rig.client.CreateGpuProgram(6, &source, nullptr));
    rig.client.Finish();
    EXPECT_EQ(2u, rig.real.CallTexts({kGfxSlotCreateGpuProgram}).size());
}

TEST(GfxDeviceClient, NothingIsReadAfterQuit)
{
    auto real = std::make_unique<ClientTestLoggingDevice>();
    {
        GfxDeviceClient client(true, 0, kClientTestRingSize);
        client.AttachRealDevice(real.get(), false);
        client.SetViewport(RectInt{0, 0, 1, 1});
        GfxStream::Writer writer(*client.GetCommandStream());
        writer.Command(kGfxCmd_Quit);
        client.SetViewport(RectInt{0, 0, 2, 2});
        client.Flush();
    }
    EXPECT_EQ(1u, real->CallTexts({kGfxSlotSetViewport}).size());
    EXPECT_EQ(0u, real->CallTexts({kGfxSlotFlush}).size());
}

TEST(GfxDeviceClient, TeardownFromAnyStateJoinsTheWorker)
{
    struct Case
    {
        const char* name;
        void (*drive)(GfxDeviceClient&);
    };
    const Case cases[] = {
        {"idle", [](GfxDeviceClient&) {}},
        {"mid-frame with unpublished commands",
         [](GfxDeviceClient& client)
         {
             client.BeginFrame();
             client.SetViewport(RectInt{0, 0, 1, 1});
         }},
        {"pending fences and a present",
         [](GfxDeviceClient& client)
         {
             for (int i = 0; i < 20; ++i)
                 client.InsertCPUFence();
             client.PresentFrame();
         }},
        {"a full ring",
         [](GfxDeviceClient& client)
         {
             std::vector<uint8_t> pixels(kClientTestRingSize * 3);
             for (int i = 0; i < 10; ++i)
                 client.UploadTexture2D(1, 2, pixels.data(), pixels.size(), 1, 1, 4, 1, 0, 0, 0);
         }},
        {"holding the device",
         [](GfxDeviceClient& client)
         {
             client.AcquireThreadOwnership();
             client.SetViewport(RectInt{0, 0, 1, 1});
         }},
    };
    for (const Case& c : cases)
    {
        ClientTestLoggingDevice real;
        {
            GfxDeviceClient client(true, 0, kClientTestRingSize);
            client.AttachRealDevice(&real, false);
            c.drive(client);
        }
        EXPECT_EQ(nullptr, GetUncheckedRealGfxDevice() == &real ? &real : nullptr) << c.name;
    }
}

TEST(GfxDeviceClient, AClientWithoutWorkerNeverWaits)
{
    for (unsigned flags : {unsigned(kGfxCreateNoRealDevice), unsigned(kGfxCreateSecondary)})
    {
        GfxDeviceClient client(true, flags, kClientTestRingSize);
        EXPECT_EQ(nullptr, client.GetWorker());
        client.Finish();
        uint8_t pixel[4] = {};
        EXPECT_FALSE(client.CaptureScreenshot(0, 0, 1, 1, pixel));
        client.AcquireThreadOwnership();
        client.ReleaseThreadOwnership();
        const unsigned fence = client.InsertCPUFence();
        client.WaitOnCPUFence(fence);
    }
}

TEST(GfxDeviceClient, TheClientFactoryMakesTheRealDeviceBehindIt)
{
    const RealGfxDeviceFactory savedReal = SetGLESDeviceFactory(
        [](GfxDeviceRenderer) -> GfxDevice* { return VANTO_NEW(LoggingGfxDevice, kMemGfxDevice)(); });
    const GfxDeviceClientFactory savedClient = RegisterGfxDeviceClient();
    GfxDevice* device = CreateGfxDeviceWithFlags(kGfxRendererOpenGLES3x, kGfxCreateThreaded);
    ASSERT_NE(nullptr, device);
    auto* client = dynamic_cast<GfxDeviceClient*>(device);
    ASSERT_NE(nullptr, client);
    EXPECT_TRUE(client->IsThreaded());
    EXPECT_EQ(&GetRealGfxDevice(), client->GetAttachedRealDevice());
    client->SetViewport(RectInt{0, 0, 9, 9});
    client->Finish();
    EXPECT_EQ(1u,
              static_cast<LoggingGfxDevice*>(client->GetAttachedRealDevice())->CallTexts({kGfxSlotSetViewport}).size());
    VantoDelete(device, kMemGfxDevice);
    EXPECT_EQ(nullptr, GetUncheckedRealGfxDevice());
    SetGfxDeviceClientFactory(savedClient);
    SetGLESDeviceFactory(savedReal);
    SetGfxThreadingMode(kGfxThreadingModeDirect);
}

TEST(GfxDeviceClient, NativeHandlesComeFromTheRealDeviceInsideAnOwnershipWindow)
{
    ClientTestRig rig(true);
    static int s_ClientTestNativeDevice;
    rig.real.Answer(kGfxSlotGetNativeDevicePointer, static_cast<void*>(&s_ClientTestNativeDevice));
    EXPECT_EQ(&s_ClientTestNativeDevice, rig.client.GetNativeDevicePointer());
    EXPECT_TRUE(rig.client.IsSerializing());
    // Without a buffer there is nothing to ask, and no hand-over.
    EXPECT_EQ(nullptr, rig.client.GetNativeBufferPointer(nullptr));
    EXPECT_EQ(nullptr, rig.client.GetNativeComputeBufferPointer(0));
    rig.client.Finish();
    // The hand-over at the start, then one window: the worker lets go, this thread lets go.
    EXPECT_EQ(3u, rig.real.CallTexts({kGfxSlotReleaseThreadOwnership}).size());
    EXPECT_EQ(0u, rig.real.CallTexts({kGfxSlotGetNativeBufferPointer}).size());
}

// A ring below twice the usual chunk: the chunks shrink to half the ring rather than the block being refused
// (which once left the device reading a temporary array that nothing had filled).
TEST(GfxDeviceClient, BlocksAboveHalfASmallRingStillStreamWhole)
{
    for (uint32_t ringSize : {4096u, 6000u, 8192u})
    {
        ClientTestRig rig(true, ringSize);
        LogCapture log;
        std::vector<uint8_t> bytes(ringSize / 2 + 900);
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<uint8_t>(i * 13 + 1);
        rig.client.UploadTexture2D(1, 2, bytes.data(), bytes.size(), 1, 1, 4, 1, 0, 0, 0);
        rig.client.Finish();
        ASSERT_EQ(1u, rig.real.uploads.size());
        EXPECT_EQ(bytes, rig.real.uploads[0]) << ringSize;
        EXPECT_EQ(0u, log.Count()) << ringSize;
    }
}

// Fences waited twice, fences and a present pending across an ownership window (the present inside it goes
// straight to the device), and many unwaited fences before the paced frames: no wait hangs or returns early.
TEST(GfxDeviceClient, FencesAndPresentsStayInStepAcrossAnOwnershipWindow)
{
    ClientTestRig rig(true);
    const unsigned first = rig.client.InsertCPUFence();
    rig.client.WaitOnCPUFence(first);
    rig.client.WaitOnCPUFence(first);
    rig.client.PresentFrame();
    const unsigned before = rig.client.InsertCPUFence();
    rig.client.AcquireThreadOwnership();
    rig.client.WaitOnCPUFence(before);
    const unsigned inside = rig.client.InsertCPUFence();
    EXPECT_FALSE(IsGfxCPUFenceAfter(inside, rig.client.GetWorker()->GetPassedFence())); // passed at once
    rig.client.WaitOnCPUFence(inside);
    rig.client.BeginFrame();
    rig.client.PresentFrame();
    rig.client.ReleaseThreadOwnership();
    for (int i = 0; i < 50; ++i)
        rig.client.InsertCPUFence();
    for (int frame = 0; frame < 20; ++frame)
    {
        rig.client.BeginFrame();
        rig.client.PresentFrame();
        const unsigned fence = rig.client.InsertCPUFence();
        rig.client.WaitOnCPUFence(fence);
        rig.client.WaitOnCPUFence(fence);
        ASSERT_FALSE(IsGfxCPUFenceAfter(fence, rig.client.GetWorker()->GetPassedFence()));
    }
    rig.client.BeginFrame();
    rig.client.Finish();
    EXPECT_EQ(22u, rig.real.CallTexts({kGfxSlotPresentFrame}).size());
}

// A device that writes down the thread of every draw and set-pass record it is given.
class ThreadNotingDevice : public ClientTestLoggingDevice
{
public:
    void DrawBuffers(GfxBuffer* indexBuffer, const VertexStreamSource* streams, int streamCount,
                     const DrawBuffersRange* ranges, int rangeCount, VertexDeclaration* declaration,
                     const DrawBuffersExtra* extra) override
    {
        LoggingGfxDevice::DrawBuffers(indexBuffer, streams, streamCount, ranges, rangeCount, declaration, extra);
        threads.push_back(std::this_thread::get_id());
    }
    void RecordSetPassCall() override
    {
        LoggingGfxDevice::RecordSetPassCall();
        threads.push_back(std::this_thread::get_id());
    }
    std::vector<std::thread::id> threads;
};

// Inside an ownership window this thread owns the device: a draw and a set-pass record (both recorded whenever the
// client is threaded outside a window) reach the device at once on this thread, a fence is passed at once, and
// nothing enters the stream, so the worker runs nothing until the release and nothing of the window after it.
TEST(GfxDeviceClient, InsideAnOwnershipWindowDrawsReachTheDeviceOnTheCallingThreadAndTheWorkerRunsNothing)
{
    ClientComparisonRig<ThreadNotingDevice> rig(true, kClientTestRingSize);
    ChannelInfoArray layout{};
    layout[kVertexChannelPosition] = {0, 0, 0, 3};
    VertexDeclaration* declaration = rig.client.GetVertexDeclaration(layout);
    DrawBuffersRange range;
    range.vertexCount = 3;
    const unsigned before = rig.client.InsertCPUFence();
    rig.client.Finish();
    rig.client.AcquireThreadOwnership();
    rig.client.AcquireThreadOwnership();
    const size_t streamAtStart = rig.client.GetCommandStream()->GetWriteOffset();
    rig.client.DrawBuffers(nullptr, nullptr, 0, &range, 1, declaration, nullptr);
    rig.client.RecordSetPassCall();
    const std::vector<std::thread::id> thisThread(2, std::this_thread::get_id());
    EXPECT_EQ(thisThread, rig.real.threads);
    const unsigned inside = rig.client.InsertCPUFence();
    EXPECT_FALSE(IsGfxCPUFenceAfter(inside, rig.client.GetWorker()->GetPassedFence()));
    EXPECT_FALSE(IsGfxCPUFenceAfter(inside, before));
    rig.client.WaitOnCPUFence(inside);
    rig.client.ReleaseThreadOwnership(); // inner: the window stays open
    rig.client.DrawBuffers(nullptr, nullptr, 0, &range, 1, declaration, nullptr);
    EXPECT_EQ(3u, rig.real.threads.size());
    EXPECT_EQ(streamAtStart, rig.client.GetCommandStream()->GetWriteOffset());
    rig.client.ReleaseThreadOwnership();
    rig.client.RecordSetPassCall();
    rig.client.Finish();
    ASSERT_EQ(4u, rig.real.threads.size());
    EXPECT_NE(std::this_thread::get_id(), rig.real.threads[3]); // outside the window the worker replays again
    EXPECT_EQ(2u, rig.real.CallTexts({kGfxSlotDrawBuffers}).size());
}

// A name longer than half the ring cannot travel: both sides refuse it alike, the device is told no name, and
// the commands after it still arrive.
TEST(GfxDeviceClient, ANameLongerThanHalfTheRingIsRefusedOnBothSides)
{
    ClientTestRig rig(true, 4096);
    LogCapture log;
    const std::string name(3000, 'n');
    rig.client.SetTextureName(5, name.c_str());
    rig.client.SetViewport(RectInt{0, 0, 3, 3});
    rig.client.Finish();
    EXPECT_EQ(std::vector<std::string>{"SetTextureName(5, null)"}, rig.real.CallTexts({kGfxSlotSetTextureName}));
    EXPECT_EQ(1u, rig.real.CallTexts({kGfxSlotSetViewport}).size());
    EXPECT_NE(0u, log.Count());
}

// The upload's bytes as they lie in the engine's ring, read before any worker: by pointer only the caller's
// address; up to half the ring inline after the arguments; above it a size word, then 4096-byte pieces each
// closed by the stream's marker.
TEST(GfxDeviceClient, UploadBytesLieInTheRingByPointerInlineOrIn4096BytePieces)
{
    const size_t half = kGfxClientCommandBufferSize / 2;
    constexpr size_t kArguments = 52; // id, texture, dimension, padding, the 64-bit size and seven words
    std::vector<uint8_t> bytes(half + half / 2);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(i * 13 + i / 4096);
    auto word = [](const char* at)
    {
        uint32_t value = 0;
        std::memcpy(&value, at, 4);
        return value;
    };
    {
        GfxDeviceClient client(true, kGfxCreateNoRealDevice, kGfxClientCommandBufferSize);
        client.UploadTexture2D(3, 2, bytes.data(), bytes.size(), 1, 1, 4, 1, kGfxUploadDataByPointer, 0, 0);
        const char* ring = client.GetCommandStream()->GetBuffer();
        EXPECT_EQ(kArguments + 4 + sizeof(void*), client.GetCommandStream()->GetWriteOffset());
        const void* pointer = nullptr;
        std::memcpy(&pointer, ring + kArguments + 4, sizeof(pointer));
        EXPECT_EQ(static_cast<const void*>(bytes.data()), pointer);
    }
    {
        GfxDeviceClient client(true, kGfxCreateNoRealDevice, kGfxClientCommandBufferSize);
        client.UploadTexture2D(3, 2, bytes.data(), half, 1, 1, 4, 1, 0, 0, 0);
        const char* ring = client.GetCommandStream()->GetBuffer();
        EXPECT_EQ(kArguments + half, client.GetCommandStream()->GetWriteOffset());
        EXPECT_EQ(0, std::memcmp(ring + kArguments, bytes.data(), half));
    }
    {
        GfxDeviceClient client(true, kGfxCreateNoRealDevice, kGfxClientCommandBufferSize);
        client.UploadTexture2D(3, 2, bytes.data(), bytes.size(), 1, 1, 4, 1, 0, 0, 0);
        const char* ring = client.GetCommandStream()->GetBuffer();
        EXPECT_EQ(bytes.size(), word(ring + kArguments));
        const size_t pieces = (bytes.size() + 4095) / 4096;
        const char* piece = ring + kArguments + 4;
        for (size_t i = 0; i < pieces; ++i)
        {
            const size_t length = std::min<size_t>(4096, bytes.size() - i * 4096);
            ASSERT_EQ(0, std::memcmp(piece, bytes.data() + i * 4096, length)) << "piece " << i;
            ASSERT_EQ(ThreadedStreamBuffer::kStreamingMarker, word(piece + (length + 3) / 4 * 4)) << "piece " << i;
            piece += (length + 3) / 4 * 4 + 4;
        }
        EXPECT_EQ(static_cast<size_t>(piece - ring), client.GetCommandStream()->GetWriteOffset());
    }
}

namespace
{
// A job that finishes well after it starts, and says when it has.
struct ClientTestPendingJob
{
    std::atomic<bool> done{false};
};

void RunClientTestPendingJob(void* data)
{
    for (int i = 0; i < 20000; ++i)
        std::this_thread::yield();
    static_cast<ClientTestPendingJob*>(data)->done.store(true);
}

// Writes down whether the job had finished when a texture was deleted.
class ClientTestDeletionDevice : public ClientComparisonDevice
{
public:
    void DeleteTexture(TextureID texture) override
    {
        LoggingGfxDevice::DeleteTexture(texture);
        jobDoneAtDeletion = job != nullptr && job->done.load();
    }
    ClientTestPendingJob* job = nullptr;
    bool jobDoneAtDeletion = false;
};
} // namespace

// A job the current device waits for may still read the texture: deleting it waits for the job first, with and
// without a worker.
TEST(GfxDeviceClient, DeletingATextureWaitsForTheCurrentDevicesPendingJobsInBothModes)
{
    const bool hadQueue = HasJobQueue();
    if (!hadQueue)
        CreateWorkerJobQueue("Client Test Jobs", "Client Test Worker", 2);
    for (bool threaded : {false, true})
    {
        ClientComparisonRig<ClientTestDeletionDevice> rig(threaded, kClientTestRingSize);
        GfxDevice* const savedCurrent = GetUncheckedGfxDevice();
        SetGfxDevice(&rig.client);
        ClientTestPendingJob job;
        rig.real.job = &job;
        JobFence fence;
        ScheduleJob(fence, &RunClientTestPendingJob, &job);
        rig.client.AddPendingJobFence(fence);
        rig.client.DeleteTexture(7);
        EXPECT_TRUE(job.done.load()) << "threaded " << threaded;
        rig.client.Finish();
        EXPECT_TRUE(rig.real.jobDoneAtDeletion) << "threaded " << threaded;
        SyncFence(fence);
        SetGfxDevice(savedCurrent);
    }
    if (!hadQueue)
        DestroyJobSystem();
}

// While statistics are on, an immediate-mode draw marks the bound targets as drawn before it is recorded; with
// them off the marks stay.
TEST(GfxDeviceClient, AnImmediateDrawMarksTheBoundTargetsWhileStatisticsAreOn)
{
    for (bool threaded : {false, true})
    {
        ClientTestRig rig(threaded);
        RenderSurfaceBase* color = rig.client.CreateRenderColorSurface(1, 8, 8, 1, 1, 2, 0, 0);
        RenderSurfaceBase* depth = rig.client.CreateRenderDepthSurface(2, 8, 8, 1, 2, 0, 0);
        RenderTargetSetup setup;
        setup.color[0] = color;
        setup.depth = depth;
        setup.colorCount = 1;
        rig.client.SetRenderTargets(setup);
        auto usage = [](RenderSurfaceBase* surface) { return static_cast<RenderSurfaceProxy*>(surface)->usage; };
        const unsigned mask = 1;
        for (bool stats : {false, true})
        {
            static_cast<RenderSurfaceProxy*>(color)->usage = kRenderSurfaceUnused;
            static_cast<RenderSurfaceProxy*>(depth)->usage = kRenderSurfaceUnused;
            if (stats)
                rig.client.BeginFrameStats();
            rig.client.ImmediateBegin(0, &mask);
            rig.client.ImmediateVertex(0, 0, 0);
            rig.client.ImmediateEnd();
            const int expected = stats ? kRenderSurfaceDrawn : kRenderSurfaceUnused;
            EXPECT_EQ(expected, usage(color)) << "threaded " << threaded << " stats " << stats;
            EXPECT_EQ(expected, usage(depth)) << "threaded " << threaded << " stats " << stats;
            if (stats)
                rig.client.EndFrameStats();
        }
        rig.client.DestroyRenderSurface(color);
        rig.client.DestroyRenderSurface(depth);
        rig.client.Finish();
        EXPECT_EQ(2u, rig.real.CallTexts({kGfxSlotImmediateEnd}).size());
    }
}

// Compute buffer id 0 names nothing: destroying it reaches no device, in either mode.
TEST(GfxDeviceClient, DestroyingComputeBufferZeroDoesNothing)
{
    for (bool threaded : {false, true})
    {
        ClientTestRig rig(threaded);
        rig.client.DestroyComputeBuffer(0);
        rig.client.DestroyComputeBuffer(7);
        rig.client.Finish();
        EXPECT_EQ(std::vector<std::string>{"DestroyComputeBuffer(7)"},
                  rig.real.CallTexts({kGfxSlotDestroyComputeBuffer}))
            << "threaded " << threaded;
    }
}
