/*
 * Maps each plain device command to the compile-time facts needed to record and replay it. One row
 * of the list supplies a command's name and policy, and expanding the list turns that row into a
 * GfxPlainCommand specialization, so client and worker code keyed on the same command id read the
 * same record test and flags. The payload layout is not written here: it follows from the type of
 * the GfxDevice member the row names. A command without a row has just the declared primary
 * template, so using its traits fails to compile.
 */
#pragma once

#include "Runtime/GfxDevice/GfxCommandStream.h"

// When the client records a call rather than making it on the real device: S while serializing, T while
// threaded, TS while either.
enum class GfxRecordTest
{
    // Most state setters and draw calls use this test, for example SetViewport and
    // DrawNullGeometry.
    S,
    // Used where the command matters to a threaded client even when it is not serializing, as with
    // EndGeometryJobFrame or DestroyGpuProgram.
    T,
    // Either condition is enough to record. SetTextureParams and the three CopyTexture commands
    // use it.
    TS,
};

// The commands whose payload is the device operation's arguments by value, in parameter order.
// X(Name, record test, worker publishes its read position after it, worker replies, client publishes)
// clang-format off
#define VANTO_GFX_PLAIN_COMMANDS(X) \
    X(SetMaxBufferedFrames, S, false, false, false) \
    X(SetUserBackfaceMode, S, false, false, false) \
    X(SetForceCullMode, S, false, false, false) \
    X(SetInvertProjectionMatrix, S, false, false, false) \
    X(BlendBarrier, S, false, false, false) \
    X(SetSRGBWrite, S, false, false, false) \
    X(SetWireframe, S, false, false, false) \
    X(SetWorldMatrix, S, false, false, false) \
    X(SetViewMatrix, S, false, false, false) \
    X(SetProjectionMatrix, S, false, false, false) \
    X(UpdateViewProjectionMatrix, S, false, false, false) \
    X(SetOddNegativeScale, S, false, false, false) \
    X(SetViewport, S, false, false, false) \
    X(SetScissorRect, S, false, false, false) \
    X(DisableScissor, S, false, false, false) \
    X(SetTextureParams, TS, true, false, true) \
    X(DestroySubProgram, S, false, false, false) \
    X(EndGeometryJobFrame, T, true, false, true) \
    X(RecordSetPassCall, T, false, false, false) \
    X(ReleaseSharedMeshData, T, false, false, false) \
    X(ReleaseSharedTextureData, T, false, false, false) \
    X(ReleaseSharedObject, T, false, false, false) \
    X(RegisterNativeTexture, S, false, false, true) \
    X(UnregisterNativeTexture, S, false, false, true) \
    X(DeleteTexture, S, true, false, false) \
    X(CopyTexture, TS, true, false, false) \
    X(CopyTextureElement, TS, true, false, false) \
    X(CopyTextureRegion, TS, true, false, false) \
    X(EndFrame, S, false, false, false) \
    X(Flush, S, true, false, true) \
    X(Finish, S, false, true, true) \
    X(ImmediateVertex, S, true, false, true) \
    X(ImmediateNormal, S, true, false, false) \
    X(ImmediateColor, S, true, false, false) \
    X(ImmediateTexCoordAll, S, true, false, false) \
    X(ImmediateTexCoord, S, true, false, false) \
    X(ImmediateEnd, S, true, false, true) \
    X(ResetFrameStats, S, false, false, false) \
    X(SaveStats, S, false, false, false) \
    X(RestoreStats, S, false, false, false) \
    X(SetGlobalDepthBias, S, true, false, false) \
    X(InvokePluginDeviceEvent, S, false, false, false) \
    X(InvokePluginCallback, S, false, false, false) \
    X(GetComputeBufferData, S, true, true, true) \
    X(SetComputeBufferCounterValue, S, false, false, false) \
    X(CopyComputeBufferCount, S, false, false, false) \
    X(SetRandomWriteTargetTexture, S, false, false, false) \
    X(SetRandomWriteTargetBuffer, S, false, false, false) \
    X(ClearRandomWriteTargets, S, false, false, false) \
    X(CreateComputeBuffer, S, false, false, false) \
    X(DestroyComputeBuffer, S, false, false, false) \
    X(DrawNullGeometry, S, false, false, false) \
    X(DrawNullGeometryIndirect, S, false, false, false) \
    X(DestroyGpuProgram, T, false, false, false) \
    X(SetStereoTarget, S, false, false, false) \
    X(SetStereoRenderingMode, S, false, false, false) \
    X(ForwardVRDeviceEvent, S, false, false, false) \
    X(SetCurrentDisplay, S, false, false, true) \
    X(AsyncResourceUpload, S, false, false, true) \
    X(SyncAsyncResourceUpload, S, false, false, true) \
    X(EndDynamicVBOFrame, T, true, false, true)
// clang-format on

template <GfxCommand Command> struct GfxPlainCommand;

// A row's name must exist both as a kGfxCmd_ enumerator and as a GfxDevice member that is not
// overloaded, since auto cannot pick among overloads. constexpr makes the type of kSlot const, so
// remove_const_t strips that to give SlotCodec the bare member pointer type. For example, the
// SetTextureParams row yields kTest TS, kRelease true, kReply false and kPublish true.
#define VANTO_GFX_PLAIN_COMMAND_ENTRY(Name, Test, Release, Reply, Publish)                                             \
    template <> struct GfxPlainCommand<kGfxCmd_##Name>                                                                 \
    {                                                                                                                  \
        static constexpr auto kSlot = &GfxDevice::Name;                                                                \
        using Codec = GfxStream::SlotCodec<std::remove_const_t<decltype(kSlot)>>;                                      \
        static constexpr GfxRecordTest kTest = GfxRecordTest::Test;                                                    \
        static constexpr bool kRelease = Release;                                                                      \
        static constexpr bool kReply = Reply;                                                                          \
        static constexpr bool kPublish = Publish;                                                                      \
    };
// Columns are matched by position, and the last three are all bool, so swapping two of them still
// compiles but changes when positions are published or replies sent. Row order has no effect on
// the specializations. The list macro stays defined after this, while the entry macro does not.
VANTO_GFX_PLAIN_COMMANDS(VANTO_GFX_PLAIN_COMMAND_ENTRY)
#undef VANTO_GFX_PLAIN_COMMAND_ENTRY
