/*
 * Checks the device layer against a table of names, against the compiler's vtable and against a
 * logging device that turns each recorded call into text. The slot tests tie slot number, name and
 * vtable position together, so moving a virtual function shows up at once. The surface tests build
 * real records through the logging device, script its platform answers where a failure is wanted
 * and then read back both the record fields and the calls made. The capability test changes global
 * state, so it puts the old values back before it ends.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/GfxDeviceTestSupport.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Testing/LogCapture.h"

namespace
{
// The operations in slot order from slot 2, as the interface's documentation lists them.
const char* const kGfxDeviceDocumentedSlots[] = {
    "InvalidateState", "BeforePluginEvent", "AfterPluginEvent", "GetBackendLevel", "SetActiveTier",
    "SetMaxBufferedFrames", "Clear", "SetInvertProjectionMatrix", "BlendBarrier", "CreateBlendState",
    "CreateDepthState", "CreateStencilState", "CreateRasterState", "SetBlendState", "SetRasterState", "SetDepthState",
    "SetStencilState", "SetGlobalStencilRefBits", "SetSRGBWrite", "GetSRGBWrite", "SetUserBackfaceMode",
    "SetForceCullMode", "SetWireframe", "GetWireframe", "SetWorldMatrixAndType", "SetWorldMatrix", "SetViewMatrix",
    "SetProjectionMatrix", "UpdateViewProjectionMatrix", "GetWorldViewMatrix", "GetWorldMatrix", "GetViewMatrix",
    "GetProjectionMatrix", "GetDeviceProjectionMatrix", "CalculateDeviceProjectionMatrix", "SetOddNegativeScale",
    "SetViewport", "GetViewport", "SetScissorRect", "DisableScissor", "IsScissorEnabled", "GetScissorRect",
    "SetTextures", "SetTextureParams", "SetShaderPropertiesCopied", "SetShaderPropertiesShared", "CreateGpuProgram",
    "SetShadersMainThread", "IsShaderActive", "DestroySubProgram", "DestroyGpuProgram", "UpdateConstantBuffer",
    "CreateIndexBuffer", "CreateVertexBuffer", "UpdateBuffer", "BeginBufferWrite", "EndBufferWrite", "DeleteBuffer",
    "GetVertexDeclaration", "DrawBuffers", "ScheduleGeometryJobs", "ScheduleDynamicVBOGeometryJobs", "EndGeometryJob",
    "EndGeometryJobFrame", "SyncPendingJobs", "BeginDynamicBatching", "DynamicBatchAddMesh", "EndDynamicBatching",
    "RecordSetPassCall", "ReleaseSharedMeshData", "ReleaseSharedTextureData", "ReleaseSharedObject",
    "CreateGPUSkinPoseBuffer", "DeleteGPUSkinPoseBuffer", "UpdateSkinPoseBuffer", "SkinOnGPU",
    "CreateRenderColorSurface", "CreateRenderDepthSurface", "DestroyRenderSurface", "ResolveColorSurface",
    "ResolveDepthIntoTexture", "DiscardContents", "RenderTargetHint", "RenderTargetHint2",
    "GetActiveRenderColorSurface", "GetActiveRenderDepthSurface", "GetActiveRenderTargetCount",
    "GetActiveRenderTargetWidth", "GetActiveRenderTargetHeight", "GetBackBufferColorSurface",
    "GetBackBufferDepthSurface", "SetBackBufferSurfaces", "GetRenderSurfaceStructSize", "AllocRenderSurface",
    "DeallocRenderSurface", "CreateColorRenderSurfacePlatform", "CreateDepthRenderSurfacePlatform",
    "DestroyRenderSurfacePlatform", "AliasRenderSurface", "AliasRenderSurfaceTexture", "IsValidRenderTargetCount",
    "SetRenderTargetHintPlatform", "AllocTextureID", "FreeTextureID", "RegisterNativeTexture",
    "UnregisterNativeTexture", "UploadTexture2D", "UploadTextureSubData2D", "UploadTextureCube", "UploadTexture3D",
    "DeleteTexture", "UploadTexture2DArray", "UploadTextureCubeArray", "GenerateMips", "CopyTexture",
    "CopyTextureElement", "CopyTextureRegion", "CreateSparseTexture", "UploadSparseTextureTile", "IsValidState",
    "EndOfFrameCleanup", "BeginFrame", "EndFrame", "PresentFrame", "PresentToScreen", "EndDynamicVBOFrame",
    "IsDeviceValid", "RestoreDevice", "SetIsThreadable", "Flush", "Finish", "InsertCPUFence", "GetNextCPUFence",
    "WaitOnCPUFence", "AcquireThreadOwnership", "ReleaseThreadOwnership", "ImmediateShape", "ImmediateVertex",
    "ImmediateNormal", "ImmediateColor", "ImmediateTexCoordAll", "ImmediateTexCoord", "ImmediateBegin", "ImmediateEnd",
    "CaptureScreenshot", "ReadbackImage", "GrabIntoRenderTexture", "BeforeDrawCall", "AfterDrawCall", "OnDeviceCreated",
    "ResetFrameStats", "BeginFrameStats", "EndFrameStats", "SaveStats", "RestoreStats", "StatsHook",
    "SetGlobalDepthBias", "SetTextureName", "SetRenderSurfaceName", "SetBufferName", "SetGpuProgramName",
    "SetBatchingHint", "ReloadResources", "SignalRenderThread", "GetDefaultRTFormat", "GetDefaultHDRRTFormat",
    "GetNativeDevicePointer", "GetNativeTextureHandle", "GetNativeBufferPointer", "GetNativeBufferPointer2",
    "GetNativeComputeBufferPointer", "GetRealRenderSurface", "InvokePluginDeviceEvent", "InvokePluginCallback",
    "CreateComputeBufferID", "FreeComputeBufferID", "SetComputeBufferData", "GetComputeBufferData",
    "SetComputeBufferCounterValue", "CopyComputeBufferCount", "SetRandomWriteTargetTexture",
    "SetRandomWriteTargetBuffer", "ClearRandomWriteTargets", "HasRandomWriteTargets", "CreateComputeProgram",
    "DestroyComputeProgram", "ResolveComputeProgramResources", "CreateComputeConstantBuffers",
    "DestroyComputeConstantBuffers", "CreateComputeBuffer", "DestroyComputeBuffer", "SetComputeUniforms",
    "UpdateComputeConstantBuffers", "UpdateComputeResources", "BeginComputeDispatch", "DispatchComputeProgram",
    "DispatchComputeProgramIndirect", "DrawNullGeometry", "DrawNullGeometryIndirect", "DrawIndexedNullGeometry",
    "DrawIndexedNullGeometryIndirect", "SetStereoTarget", "SetStereoRenderingMode", "ForwardVRDeviceEvent",
    "SupportsFeature206", "QueryFeature207", "QueryFeature208", "SetCurrentDisplay", "AsyncResourceUpload",
    "SyncAsyncResourceUpload", "ShouldSyncJobsAfterRender", "ShouldEndDynamicVBOFrameAfterRender", "CopyMatrixState",
    "ExecuteAsync", "CreateDynamicVBO", "SetRenderTargetsImpl",
    // GfxThreadableDevice
    "ThreadAttached", "SetShadersThreadable", "InitBackend", "BackendSlot221", "BackendSlot222"};

// Walks slots 2 and up against the table above, where slot n sits at index n - 2. Slot 218, for
// example, is compared with element 216, "ThreadAttached". An operation added to the interface
// needs its name inserted at the same place in the table, or every later comparison slips by one.
TEST(GfxDeviceSlots, NamesFollowTheDocumentedOrder)
{
    // Has to be an ASSERT: the loop below indexes the table by slot count, and a table that is too
    // short would be read past its end.
    ASSERT_EQ(std::size(kGfxDeviceDocumentedSlots), size_t{kGfxThreadableDeviceSlotCount - 2});
    for (int slot = 2; slot < kGfxThreadableDeviceSlotCount; ++slot)
        EXPECT_STREQ(kGfxDeviceDocumentedSlots[slot - 2], GetGfxDeviceSlotName(slot)) << "slot " << slot;
    // These two ask for the slots just outside the table: 1 lies below the first entry and the
    // count itself lies one past the last.
    EXPECT_STREQ("", GetGfxDeviceSlotName(1));
    EXPECT_STREQ("", GetGfxDeviceSlotName(kGfxThreadableDeviceSlotCount));
    // Pins the border between the two interfaces: the base device's last operation is 217 and the
    // threadable additions start right behind it.
    EXPECT_EQ(217, kGfxSlotSetRenderTargetsImpl);
    EXPECT_EQ(218, kGfxSlotThreadAttached);
}

// Under the Itanium C++ ABI a pointer to a virtual member holds 1 + its byte offset in the vtable.
template <typename Member> long VtableIndexOf(Member member)
{
    // A pointer to member is two words under this ABI, the function word and an adjustment to the
    // object pointer. Only the first is copied, through memcpy because the language has no cast
    // from a member pointer to an integer.
    uintptr_t word = 0;
    std::memcpy(&word, &member, sizeof(word));
    // With 8-byte pointers the fourth vtable entry has byte offset 24, so the word is 25 and (25 -
    // 1) / 8 gives index 3. A non-virtual function stores its plain address, whose low bit is
    // clear, and gives -1, which matches no slot.
    return (word & 1) != 0 ? static_cast<long>((word - 1) / sizeof(void*)) : -1;
}

// Compares two independent sources: the slot number written in the macro list and the position the
// compiler gave the virtual function. A virtual function declared out of order, or one added
// without a list entry, shifts the entries behind it and fails here by name. Taking the address by
// name alone also means that an overloaded operation would not compile in this table.
TEST(GfxDeviceSlots, EachOperationSitsInItsSlotOfTheVtable)
{
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    struct Entry
    {
        const char* name;
        int slot;
        long vtableIndex;
    };
    const Entry entries[] = {
#define VANTO_GFX_SLOT_VTABLE_ENTRY(slot, Name, Ret, Params, Args, Qual, Kind)                                         \
    {#Name, slot, VtableIndexOf(&GfxThreadableDevice::Name)},
        VANTO_GFX_DEVICE_SLOTS(VANTO_GFX_SLOT_VTABLE_ENTRY)
            VANTO_GFX_THREADABLE_DEVICE_SLOTS(VANTO_GFX_SLOT_VTABLE_ENTRY)
#undef VANTO_GFX_SLOT_VTABLE_ENTRY
    };
    for (const Entry& entry : entries)
        EXPECT_EQ(entry.slot, entry.vtableIndex) << entry.name;
#else
    // Other ABIs encode the word differently; 64-bit ARM, for instance, keeps the virtual flag in
    // the adjustment word, so the low-bit test would prove nothing there.
    GTEST_SKIP() << "reads vtable offsets as the x86-64 Itanium ABI encodes them";
#endif
}

// What the base answers for operations a device does not implement.
TEST(GfxDeviceSlots, BaseDefaults)
{
    NullGfxDevice device;
    // Fetched once so that the GetRealRenderSurface case can check that the same pointer comes
    // back.
    RenderSurfaceBase* surface = device.GetBackBufferColorSurface();
    struct Case
    {
        const char* name;
        // The call is deferred, so it runs in the loop at the end and not while the table is
        // built. The lambdas hold the device and the surface by reference, and both must therefore
        // outlive the table.
        std::function<std::string()> answer;
        std::string expected;
    };
    // Turning each answer into text lets one table hold flags, numbers, enums and pointers
    // together. Enums print as their underlying number and null pointers as "null".
    const auto text = [](const auto& value) { return FormatGfxArgument(value); };
    const Case cases[] = {
        {"GetBackendLevel", [&] { return text(device.GetBackendLevel()); }, "0"},
        {"GetDefaultRTFormat", [&] { return text(device.GetDefaultRTFormat()); }, "0"},
        {"GetDefaultHDRRTFormat", [&] { return text(device.GetDefaultHDRRTFormat()); }, "2"},
        {"SupportsFeature206", [&] { return text(device.SupportsFeature206()); }, "true"},
        {"QueryFeature207", [&] { return text(device.QueryFeature207()); }, "0"},
        {"QueryFeature208", [&] { return text(device.QueryFeature208()); }, "0"},
        {"ShouldSyncJobsAfterRender", [&] { return text(device.ShouldSyncJobsAfterRender()); }, "false"},
        {"ShouldEndDynamicVBOFrameAfterRender", [&] { return text(device.ShouldEndDynamicVBOFrameAfterRender()); },
         "true"},
        {"RestoreDevice", [&] { return text(device.RestoreDevice()); }, "true"},
        {"CreateIndexBuffer", [&] { return text(device.CreateIndexBuffer()); }, "null"},
        {"CreateVertexBuffer", [&] { return text(device.CreateVertexBuffer()); }, "null"},
        {"BeginBufferWrite", [&] { return text(device.BeginBufferWrite(nullptr, 0, 0)); }, "null"},
        {"CreateGPUSkinPoseBuffer", [&] { return text(device.CreateGPUSkinPoseBuffer()); }, "null"},
        {"CreateComputeProgram", [&] { return text(device.CreateComputeProgram(nullptr, 0)); }, "null"},
        {"HasRandomWriteTargets", [&] { return text(device.HasRandomWriteTargets()); }, "false"},
        {"InsertCPUFence", [&] { return text(device.InsertCPUFence()); }, "0"},
        {"GetNextCPUFence", [&] { return text(device.GetNextCPUFence()); }, "0"},
        {"GetNativeDevicePointer", [&] { return text(device.GetNativeDevicePointer()); }, "null"},
        {"GetNativeTextureHandle", [&] { return text(device.GetNativeTextureHandle(11)); }, "null"},
        {"CreateSparseTexture", [&] { return text(device.CreateSparseTexture(11, 4, 4, 0, 1, 0, nullptr, nullptr)); },
         "true"},
        {"GetRealRenderSurface", [&] { return text(device.GetRealRenderSurface(surface) == surface); }, "true"},
        {"GetActiveRenderTargetWidth", [&] { return text(device.GetActiveRenderTargetWidth()); }, "0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, c.answer()) << c.name;
}

TEST(GfxDeviceSlots, ThreadableDeviceRefusesMainThreadShaders)
{
    // The capture has to exist before the call, since it can only count what is logged during its
    // lifetime.
    LogCapture log;
    struct ThreadableDevice final : LoggingGfxDevice
    {
        // The qualified name bypasses virtual dispatch. Called through the object, the logging
        // override would record the call and choose the response itself; here the base body is
        // what has to report the error.
        void CallBase() { GfxThreadableDevice::SetShadersMainThread(nullptr, nullptr, nullptr); }
    } device;
    device.CallBase();
    EXPECT_EQ(1u, log.CountOf("Don't call SetShadersMainThread on threadable device! Use GraphicsHelper instead"));
}

TEST(GfxDeviceLogging, RecordsEveryCallAndAnswersFromItsScript)
{
    LoggingGfxDevice device;
    // Two answers are queued for one slot. The first read takes true and removes it because
    // another is waiting; the second read finds only false left and keeps it, so the third read
    // gets false again.
    device.Answer(kGfxSlotGetSRGBWrite, true);
    device.Answer(kGfxSlotGetSRGBWrite, false);
    EXPECT_TRUE(device.GetSRGBWrite());
    EXPECT_FALSE(device.GetSRGBWrite());
    EXPECT_FALSE(device.GetSRGBWrite()); // the last answer stays
    RectInt viewport{1, 2, 30, 40};
    device.SetViewport(viewport);
    device.SetGlobalDepthBias(1.5f, -2.0f);
    device.SetTextureName(11, "atlas");
    // No answer was queued for this slot, so the true comes from the device's fallback and not
    // from the script.
    EXPECT_TRUE(device.IsDeviceValid());
    device.SetGlobalStencilRefBits(8);
    EXPECT_EQ(8, device.GetGlobalStencilRefBits()); // the base still runs

    // The getter for the stencil bits is absent from this list because it has no slot and so is
    // not recorded. Floats are written with %g, which turns -2.0f into "-2" and keeps 1.5 as it
    // is.
    const std::vector<std::string> expected = {
        "GetSRGBWrite()",
        "GetSRGBWrite()",
        "GetSRGBWrite()",
        "SetViewport({1,2,30,40})",
        "SetGlobalDepthBias(1.5, -2)",
        "SetTextureName(11, \"atlas\")",
        "IsDeviceValid()",
        "SetGlobalStencilRefBits(8)",
    };
    EXPECT_EQ(expected, device.CallTexts());
    // Index 3 is the viewport call, as the three reads of the sRGB flag fill 0 to 2.
    EXPECT_EQ(kGfxSlotSetViewport, device.GetCalls()[3].slot);
}

TEST(GfxDeviceRenderSurfaces, DestroyKeepsBackBufferRecordsAndTheCallersPointer)
{
    LoggingGfxDevice device;
    RenderSurfaceBase* color = device.CreateRenderColorSurface(11, 64, 32, 1, 1, 2, 0, 0);
    ASSERT_NE(nullptr, color);
    EXPECT_EQ(0u, color->flags & kRenderSurfaceCreationFailed);
    RenderSurfaceBase* backBuffer = color;
    backBuffer->isBackBuffer = 1;
    RenderSurfaceBase* none = nullptr;
    // Drops the calls made by the creation, so what is counted from here on belongs to the destroy
    // calls alone.
    device.ClearCalls();

    // Destroying a surface marked as back buffer must leave both the record and the caller's
    // pointer alone, and a null pointer must be accepted. Neither may reach the platform hook,
    // which is why the filtered list is expected to be empty.
    device.DestroyRenderSurface(backBuffer);
    device.DestroyRenderSurface(none);
    EXPECT_EQ(color, backBuffer);
    EXPECT_EQ((std::vector<std::string>{}), device.CallTexts({kGfxSlotDestroyRenderSurfacePlatform}));

    // With the mark cleared the same record becomes an ordinary surface, so this destroy really
    // happens, resets the pointer passed in and calls the platform hook once. The other two
    // pointers keep the old address and must not be used afterwards.
    backBuffer->isBackBuffer = 0;
    RenderSurfaceBase* owned = backBuffer;
    device.DestroyRenderSurface(owned);
    EXPECT_EQ(nullptr, owned);
    EXPECT_EQ(1u, device.CallTexts({kGfxSlotDestroyRenderSurfacePlatform}).size());
}

TEST(GfxDeviceRenderSurfaces, CreationFillsTheRecordAndMarksPlatformFailure)
{
    LoggingGfxDevice device;
    // A single queued answer stays in place, so both depth surfaces of the loop fail in their
    // platform part.
    device.Answer(kGfxSlotCreateDepthRenderSurfacePlatform, false);
    struct Case
    {
        int dimension;
        int depth;
    };
    // The expected depth depends on the dimension: 2 gives 1 and 5 gives 2, with all other
    // arguments unchanged.
    for (const Case c : {Case{2, 1}, Case{5, 2}})
    {
        RenderSurfaceBase* depth = device.CreateRenderDepthSurface(12, 16, 8, 4, c.dimension, 3, 0x5);
        EXPECT_EQ(12u, depth->textureID);
        EXPECT_EQ(16, depth->width);
        EXPECT_EQ(8, depth->height);
        EXPECT_EQ(4, depth->samples);
        EXPECT_EQ(c.depth, depth->depth);
        // The flags passed in were 0x5; the failed platform creation adds the bit 0x40, and 0x5 |
        // 0x40 is 0x45. The record is still returned and still has to be destroyed.
        EXPECT_EQ(0x45u, depth->flags);
        EXPECT_EQ(0, depth->isColor);
        device.DestroyRenderSurface(depth);
    }

    RenderSurfaceBase* color = device.CreateRenderColorSurface(13, 4, 4, 1, 3, 2, 0, 0);
    // The clone takes its depth of 3 and its colour mark from the source but carries its own
    // texture name, 14. The alias call has to name the source's texture, 13.
    RenderSurfaceBase* clone = device.CloneRenderSurface(14, color);
    EXPECT_EQ(14u, clone->textureID);
    EXPECT_EQ(3, clone->depth);
    EXPECT_EQ(1, clone->isColor);
    // The clone appears in the log as its address, so the expected text has to be built at run
    // time.
    EXPECT_EQ((std::vector<std::string>{"AliasRenderSurfaceTexture(" + FormatGfxArgument(clone) + ", 13)"}),
              device.CallTexts({kGfxSlotAliasRenderSurfaceTexture}));
    device.DestroyRenderSurface(clone);
    device.DestroyRenderSurface(color);
}

TEST(GfxDeviceRenderSurfaces, ValidRenderTargetCountsFollowTheCapabilities)
{
    // The capabilities are global and later tests read them too. Only EXPECT checks follow, which
    // carry on after a failure, so the restore at the end is reached.
    const GraphicsCaps saved = GetGraphicsCaps();
    GetGraphicsCaps().maxMRTs = 4;
    NullGfxDevice device;
    // Both arguments are held against the limit of 4 separately: 4 and 0 pass, as do 1 and 4,
    // while a 5 in either place is refused even if the other is small.
    EXPECT_TRUE(device.IsValidRenderTargetCount(4, 0));
    EXPECT_TRUE(device.IsValidRenderTargetCount(1, 4));
    EXPECT_FALSE(device.IsValidRenderTargetCount(5, 1));
    EXPECT_FALSE(device.IsValidRenderTargetCount(1, 5));
    GetGraphicsCaps() = saved;
}
} // namespace
