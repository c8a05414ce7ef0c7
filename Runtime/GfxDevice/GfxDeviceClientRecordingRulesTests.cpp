/*
 * Checks when a client records an operation and when it calls the real device at once. One table
 * pairs each call with its slot, under which the logging device files it, and with the rule it has
 * to follow. The test runs the whole table on two clients, one recording a list without a worker
 * and one owning the device. Around each call it reads the slot's count twice and compares the
 * difference with what the rule demands. The rows run one after another on the same client, so
 * each starts from the state the earlier ones left.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Runtime/Core/Image/ImageReference.h"
#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/GfxDevice/DrawBuffersRange.h"
#include "Runtime/GfxDevice/GfxDeviceClient.h"
#include "Runtime/GfxDevice/GfxDeviceClientTestSupport.h"
#include "Runtime/GfxDevice/SkinAndComputeArguments.h"

namespace
{
// When an operation is recorded rather than made on the real device: while serializing (S), while threaded (T),
// while either (TS); T-owner records while threaded unless the calling thread owns the real device. Reply: the
// worker's answer is written into the caller's memory, so it is recorded only into the worker's live stream (while
// threaded) and never into a display list.
enum class RecordRule
{
    S,
    T,
    TS,
    TOwner,
    Reply,
    Base, // the device base answers; the real device is never asked
};

// Turns a rule into the short name the failure messages print. The switch has no default, so a
// compiler that warns about unhandled enumerators can point at a rule added without a name; the
// last return answers for a value outside the enum.
const char* RuleName(RecordRule rule)
{
    switch (rule)
    {
    case RecordRule::S:
        return "S";
    case RecordRule::T:
        return "T";
    case RecordRule::TS:
        return "TS";
    case RecordRule::TOwner:
        return "T-owner";
    case RecordRule::Reply:
        return "reply";
    case RecordRule::Base:
        return "base";
    }
    return "?";
}

// Gives the InvokePluginCallback row a real function address to pass. The body is empty because
// the test counts the device call and looks at no effect of the callback.
void RecordingRulesPluginCallback(int) {}

// One row of the table. The slot has to be the one under which the device logs the very call the
// function makes; with another slot the count would not move and the row would fail although the
// client did the right thing.
struct RecordingRuleCase
{
    const char* name;
    int slot;
    RecordRule rule;
    // Makes the operation once on the client it is given. The test compares the growth of the
    // slot's count with exactly 1 or 0, so a row must not make the same call twice.
    std::function<void(GfxDeviceClient&)> call;
};

// Every operation of the client that needs no device object made beforehand, with the rule it follows. (Ending a
// geometry job and the statistics hook follow T too but reach the device through its job table and its
// statistics, not a slot call: the geometry and statistics tests cover them.)
std::vector<RecordingRuleCase> RecordingRuleCases()
{
    // The arguments are static because the functions in the table capture nothing and run after
    // this function has returned. Static locals may be named in them without a capture and still
    // exist then.
    static const Matrix4x4f matrix = Matrix4x4f::identity;
    static const ColorRGBAf color(0.25f, 0.5f, 0.75f, 1.0f);
    // Two entries, to match the count of 2 that the SetTextures row passes.
    static const GfxTextureBinding bindings[2] = {{0, 1, 7}, {2, 3, 9}};
    // The source of the data blocks in the table. The rows pass sizes up to the full 64 bytes, for
    // example 48 for the cube array as two elements of 24, so a shorter array would be read past
    // its end.
    static const uint8_t bytes[64] = {1, 2, 3, 4, 5, 6, 7, 8};
    static const unsigned mask = 0x1F;
    // Takes the answers of the reply rows. The readback row views it as two rows of 8 bytes and
    // the compute buffer row passes its full size, so 16 bytes is the least it can hold.
    static uint8_t destination[16];
    // The sparse texture row needs two addresses for its answer. The test never looks at the
    // values, only at whether the call came through.
    static int tileWidth, tileHeight;
    using R = RecordRule;
    using C = GfxDeviceClient&;
    // Many rows pass null for a surface, buffer or program, which works because the device behind
    // the client logs calls and the test only counts them. A new row has to use arguments that are
    // harmless in both of the test's clients, since it runs in each.
    return {
        {"InvalidateState", kGfxSlotInvalidateState, R::S, [](C d) { d.InvalidateState(); }},
        {"SetMaxBufferedFrames", kGfxSlotSetMaxBufferedFrames, R::S, [](C d) { d.SetMaxBufferedFrames(3); }},
        {"Clear", kGfxSlotClear, R::S, [](C d) { d.Clear(7, &color, 0.5f, 3); }},
        {"SetInvertProjectionMatrix", kGfxSlotSetInvertProjectionMatrix, R::S,
         [](C d) { d.SetInvertProjectionMatrix(true); }},
        {"BlendBarrier", kGfxSlotBlendBarrier, R::S, [](C d) { d.BlendBarrier(); }},
        {"CreateBlendState", kGfxSlotCreateBlendState, R::S, [](C d) { d.CreateBlendState(BlendStateDesc{}); }},
        {"CreateDepthState", kGfxSlotCreateDepthState, R::S, [](C d) { d.CreateDepthState(DepthStateDesc{}); }},
        {"CreateStencilState", kGfxSlotCreateStencilState, R::S, [](C d) { d.CreateStencilState(StencilStateDesc{}); }},
        {"CreateRasterState", kGfxSlotCreateRasterState, R::S, [](C d) { d.CreateRasterState(RasterStateDesc{}); }},
        {"SetSRGBWrite", kGfxSlotSetSRGBWrite, R::S, [](C d) { d.SetSRGBWrite(true); }},
        {"SetUserBackfaceMode", kGfxSlotSetUserBackfaceMode, R::S, [](C d) { d.SetUserBackfaceMode(true); }},
        {"SetForceCullMode", kGfxSlotSetForceCullMode, R::S, [](C d) { d.SetForceCullMode(2); }},
        {"SetWireframe", kGfxSlotSetWireframe, R::S, [](C d) { d.SetWireframe(true); }},
        {"SetWorldMatrix", kGfxSlotSetWorldMatrix, R::S, [](C d) { d.SetWorldMatrix(matrix); }},
        {"SetViewMatrix", kGfxSlotSetViewMatrix, R::S, [](C d) { d.SetViewMatrix(matrix); }},
        {"SetProjectionMatrix", kGfxSlotSetProjectionMatrix, R::S, [](C d) { d.SetProjectionMatrix(matrix); }},
        {"UpdateViewProjectionMatrix", kGfxSlotUpdateViewProjectionMatrix, R::S,
         [](C d) { d.UpdateViewProjectionMatrix(); }},
        {"SetOddNegativeScale", kGfxSlotSetOddNegativeScale, R::S, [](C d) { d.SetOddNegativeScale(true); }},
        {"SetViewport", kGfxSlotSetViewport, R::S,
         [](C d) {
             d.SetViewport(RectInt{1, 2, 30, 40});
         }},
        {"SetScissorRect", kGfxSlotSetScissorRect, R::S,
         [](C d) {
             d.SetScissorRect(RectInt{3, 4, 5, 6});
         }},
        {"DisableScissor", kGfxSlotDisableScissor, R::S, [](C d) { d.DisableScissor(); }},
        {"SetTextures", kGfxSlotSetTextures, R::S, [](C d) { d.SetTextures(1, 2, bindings); }},
        {"DestroySubProgram", kGfxSlotDestroySubProgram, R::S, [](C d) { d.DestroySubProgram(nullptr); }},
        {"UpdateConstantBuffer", kGfxSlotUpdateConstantBuffer, R::S, [](C d) { d.UpdateConstantBuffer(4, 20, bytes); }},
        {"ResolveDepthIntoTexture", kGfxSlotResolveDepthIntoTexture, R::S,
         [](C d) { d.ResolveDepthIntoTexture(nullptr, nullptr); }},
        {"GenerateMips", kGfxSlotGenerateMips, R::S, [](C d) { d.GenerateMips(nullptr); }},
        {"RegisterNativeTexture", kGfxSlotRegisterNativeTexture, R::S,
         [](C d) { d.RegisterNativeTexture(11, nullptr, 3); }},
        {"UnregisterNativeTexture", kGfxSlotUnregisterNativeTexture, R::S, [](C d) { d.UnregisterNativeTexture(11); }},
        {"DeleteTexture", kGfxSlotDeleteTexture, R::S, [](C d) { d.DeleteTexture(12); }},
        {"CreateSparseTexture", kGfxSlotCreateSparseTexture, R::Reply,
         [](C d) { d.CreateSparseTexture(13, 64, 64, 4, 1, 0, &tileWidth, &tileHeight); }},
        {"UploadSparseTextureTile", kGfxSlotUploadSparseTextureTile, R::S,
         [](C d) { d.UploadSparseTextureTile(13, 0, 0, 0, bytes, sizeof(bytes), 16); }},
        {"BeginFrame", kGfxSlotBeginFrame, R::S, [](C d) { d.BeginFrame(); }},
        {"EndFrame", kGfxSlotEndFrame, R::S, [](C d) { d.EndFrame(); }},
        {"Flush", kGfxSlotFlush, R::S, [](C d) { d.Flush(); }},
        {"ImmediateBegin", kGfxSlotImmediateBegin, R::S, [](C d) { d.ImmediateBegin(2, &mask); }},
        {"ImmediateVertex", kGfxSlotImmediateVertex, R::S, [](C d) { d.ImmediateVertex(1, 2, 3); }},
        {"ImmediateNormal", kGfxSlotImmediateNormal, R::S, [](C d) { d.ImmediateNormal(4, 5, 6); }},
        {"ImmediateColor", kGfxSlotImmediateColor, R::S, [](C d) { d.ImmediateColor(0.1f, 0.2f, 0.3f, 0.4f); }},
        {"ImmediateTexCoordAll", kGfxSlotImmediateTexCoordAll, R::S, [](C d) { d.ImmediateTexCoordAll(7, 8, 9); }},
        {"ImmediateTexCoord", kGfxSlotImmediateTexCoord, R::S, [](C d) { d.ImmediateTexCoord(2, 10, 11, 12); }},
        {"ImmediateEnd", kGfxSlotImmediateEnd, R::S, [](C d) { d.ImmediateEnd(); }},
        {"CaptureScreenshot", kGfxSlotCaptureScreenshot, R::Reply,
         [](C d) { d.CaptureScreenshot(0, 0, 2, 2, destination); }},
        {"ReadbackImage", kGfxSlotReadbackImage, R::Reply,
         [](C d)
         {
             // A view of destination, 2 by 2 pixels with 8 bytes to a row, so 2 * 8 = 16 bytes
             // fill the array exactly. The view itself dies with this call, which is one reason
             // why the operation cannot wait in a list.
             ImageReference image(2, 2, 8, kTexFormatRGBA32, destination);
             d.ReadbackImage(image, 0, 0, 2, 2, 0, 0);
         }},
        {"OnDeviceCreated", kGfxSlotOnDeviceCreated, R::Reply, [](C d) { d.OnDeviceCreated(false); }},
        {"Finish", kGfxSlotFinish, R::S, [](C d) { d.Finish(); }},
        {"GrabIntoRenderTexture", kGfxSlotGrabIntoRenderTexture, R::S,
         [](C d) { d.GrabIntoRenderTexture(nullptr, nullptr, 0, 0, 4, 4); }},
        {"ResetFrameStats", kGfxSlotResetFrameStats, R::S, [](C d) { d.ResetFrameStats(); }},
        {"SaveStats", kGfxSlotSaveStats, R::S, [](C d) { d.SaveStats(); }},
        {"RestoreStats", kGfxSlotRestoreStats, R::S, [](C d) { d.RestoreStats(); }},
        {"SetGlobalDepthBias", kGfxSlotSetGlobalDepthBias, R::S, [](C d) { d.SetGlobalDepthBias(1.5f, 2.5f); }},
        {"SetTextureName", kGfxSlotSetTextureName, R::S, [](C d) { d.SetTextureName(5, "albedo"); }},
        {"SetRenderSurfaceName", kGfxSlotSetRenderSurfaceName, R::S,
         [](C d) { d.SetRenderSurfaceName(nullptr, "shadow map"); }},
        {"SetGpuProgramName", kGfxSlotSetGpuProgramName, R::S, [](C d) { d.SetGpuProgramName(nullptr, "lit"); }},
        {"InvokePluginDeviceEvent", kGfxSlotInvokePluginDeviceEvent, R::S, [](C d) { d.InvokePluginDeviceEvent(9); }},
        {"InvokePluginCallback", kGfxSlotInvokePluginCallback, R::S,
         [](C d) { d.InvokePluginCallback(&RecordingRulesPluginCallback, 4); }},
        {"SetComputeBufferData", kGfxSlotSetComputeBufferData, R::S,
         [](C d) { d.SetComputeBufferData(3, bytes, sizeof(bytes)); }},
        {"GetComputeBufferData", kGfxSlotGetComputeBufferData, R::Reply,
         [](C d) { d.GetComputeBufferData(3, destination, sizeof(destination)); }},
        {"SetComputeBufferCounterValue", kGfxSlotSetComputeBufferCounterValue, R::S,
         [](C d) { d.SetComputeBufferCounterValue(3, 99); }},
        {"CopyComputeBufferCount", kGfxSlotCopyComputeBufferCount, R::S,
         [](C d) { d.CopyComputeBufferCount(3, 4, 8); }},
        {"SetRandomWriteTargetTexture", kGfxSlotSetRandomWriteTargetTexture, R::S,
         [](C d) { d.SetRandomWriteTargetTexture(1, 5); }},
        {"SetRandomWriteTargetBuffer", kGfxSlotSetRandomWriteTargetBuffer, R::S,
         [](C d) { d.SetRandomWriteTargetBuffer(2, 6); }},
        {"ClearRandomWriteTargets", kGfxSlotClearRandomWriteTargets, R::S, [](C d) { d.ClearRandomWriteTargets(); }},
        {"CreateComputeBuffer", kGfxSlotCreateComputeBuffer, R::S, [](C d) { d.CreateComputeBuffer(7, 100, 16, 2); }},
        {"DestroyComputeBuffer", kGfxSlotDestroyComputeBuffer, R::S, [](C d) { d.DestroyComputeBuffer(7); }},
        {"DrawNullGeometry", kGfxSlotDrawNullGeometry, R::S, [](C d) { d.DrawNullGeometry(1, 3, 2); }},
        {"DrawNullGeometryIndirect", kGfxSlotDrawNullGeometryIndirect, R::S,
         [](C d) { d.DrawNullGeometryIndirect(1, 4, 16); }},
        {"DrawIndexedNullGeometry", kGfxSlotDrawIndexedNullGeometry, R::S,
         [](C d) { d.DrawIndexedNullGeometry(1, nullptr, 6, 1, 0); }},
        {"DrawIndexedNullGeometryIndirect", kGfxSlotDrawIndexedNullGeometryIndirect, R::S,
         [](C d) { d.DrawIndexedNullGeometryIndirect(1, nullptr, 4, 16); }},
        {"SetStereoTarget", kGfxSlotSetStereoTarget, R::S, [](C d) { d.SetStereoTarget(1); }},
        {"SetStereoRenderingMode", kGfxSlotSetStereoRenderingMode, R::S, [](C d) { d.SetStereoRenderingMode(2); }},
        {"ForwardVRDeviceEvent", kGfxSlotForwardVRDeviceEvent, R::S, [](C d) { d.ForwardVRDeviceEvent(5, -6); }},
        {"SetCurrentDisplay", kGfxSlotSetCurrentDisplay, R::S, [](C d) { d.SetCurrentDisplay(1); }},
        {"UpdateComputeResources", kGfxSlotUpdateComputeResources, R::S,
         [](C d)
         {
             // One sampler entry makes one of the four lists non-empty; the others stay as the
             // default leaves them. The sampler's value is of no interest here, as the row only
             // checks where the call goes.
             ComputeResourceBindings resources;
             resources.samplerCount = 1;
             d.UpdateComputeResources(resources);
         }},
        {"AsyncResourceUpload", kGfxSlotAsyncResourceUpload, R::S, [](C d) { d.AsyncResourceUpload(2, 16, 1); }},
        {"SyncAsyncResourceUpload", kGfxSlotSyncAsyncResourceUpload, R::S,
         [](C d) { d.SyncAsyncResourceUpload(1, nullptr, 2, 3); }},

        {"UploadTexture2D", kGfxSlotUploadTexture2D, R::TS,
         [](C d) { d.UploadTexture2D(12, 2, bytes, 16, 2, 2, 4, 1, 0, 0, 0); }},
        {"UploadTextureSubData2D", kGfxSlotUploadTextureSubData2D, R::TS,
         [](C d) { d.UploadTextureSubData2D(12, bytes, 8, 0, 1, 2, 1, 2, 4, 0, 0, 1); }},
        {"UploadTextureCube", kGfxSlotUploadTextureCube, R::TS,
         [](C d) { d.UploadTextureCube(14, bytes, 24, 4, 1, 4, 1, 0, 0, 0); }},
        {"UploadTexture3D", kGfxSlotUploadTexture3D, R::TS,
         [](C d) { d.UploadTexture3D(15, bytes, 32, 2, 2, 2, 4, 1, 0); }},
        {"UploadTexture2DArray", kGfxSlotUploadTexture2DArray, R::TS,
         [](C d) { d.UploadTexture2DArray(16, bytes, 32, 16, 2, 2, 2, 4, 1, 0, 0); }},
        {"UploadTextureCubeArray", kGfxSlotUploadTextureCubeArray, R::TS,
         [](C d) { d.UploadTextureCubeArray(17, bytes, 48, 24, 1, 1, 2, 4, 1, 0, 0); }},
        {"CopyTexture", kGfxSlotCopyTexture, R::TS, [](C d) { d.CopyTexture(1, 2); }},
        {"CopyTextureElement", kGfxSlotCopyTextureElement, R::TS, [](C d) { d.CopyTextureElement(1, 2, 3, 4, 5, 6); }},
        {"CopyTextureRegion", kGfxSlotCopyTextureRegion, R::TS,
         [](C d) { d.CopyTextureRegion(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12); }},
        {"SetTextureParams", kGfxSlotSetTextureParams, R::TS,
         [](C d) { d.SetTextureParams(7, 2, 1, 2, 4, true, false, -0.5f, 3); }},

        {"DrawBuffers", kGfxSlotDrawBuffers, R::T,
         [](C d)
         {
             // The braces zero every channel before position is filled in. The declaration is
             // asked of the same client that draws, because the pointer it hands out is its own
             // object and not the real device's.
             ChannelInfoArray layout{};
             layout[kVertexChannelPosition] = {0, 0, 0, 3};
             DrawBuffersRange range;
             range.vertexCount = 3;
             d.DrawBuffers(nullptr, nullptr, 0, &range, 1, d.GetVertexDeclaration(layout), nullptr);
         }},
        {"EndGeometryJobFrame", kGfxSlotEndGeometryJobFrame, R::T, [](C d) { d.EndGeometryJobFrame(); }},
        {"RecordSetPassCall", kGfxSlotRecordSetPassCall, R::T, [](C d) { d.RecordSetPassCall(); }},
        {"ReleaseSharedMeshData", kGfxSlotReleaseSharedMeshData, R::T, [](C d) { d.ReleaseSharedMeshData(nullptr); }},
        {"ReleaseSharedTextureData", kGfxSlotReleaseSharedTextureData, R::T,
         [](C d) { d.ReleaseSharedTextureData(nullptr); }},
        {"ReleaseSharedObject", kGfxSlotReleaseSharedObject, R::T, [](C d) { d.ReleaseSharedObject(nullptr); }},
        {"EndDynamicVBOFrame", kGfxSlotEndDynamicVBOFrame, R::T, [](C d) { d.EndDynamicVBOFrame(42); }},
        {"SkinOnGPU", kGfxSlotSkinOnGPU, R::T,
         [](C d) {
             d.SkinOnGPU(VertexSkinSource{}, nullptr, nullptr, nullptr, SkinMeshInfo{1, 2, 3, true});
         }},
        {"DestroyGpuProgram", kGfxSlotDestroyGpuProgram, R::TOwner, [](C d) { d.DestroyGpuProgram(nullptr); }},

        {"FreeTextureID", kGfxSlotFreeTextureID, R::Base, [](C d) { d.FreeTextureID(12); }},
        {"AfterDrawCall", kGfxSlotAfterDrawCall, R::Base, [](C d) { d.AfterDrawCall(); }},
        {"SetBatchingHint", kGfxSlotSetBatchingHint, R::Base, [](C d) { d.SetBatchingHint(2); }},
        {"FreeComputeBufferID", kGfxSlotFreeComputeBufferID, R::Base, [](C d) { d.FreeComputeBufferID(3); }},
        {"SetComputeUniforms", kGfxSlotSetComputeUniforms, R::Base,
         [](C d) { d.SetComputeUniforms(nullptr, nullptr, 0, nullptr); }},
        {"QueryFeature208", kGfxSlotQueryFeature208, R::Base, [](C d) { (void)d.QueryFeature208(); }},
        {"ShouldSyncJobsAfterRender", kGfxSlotShouldSyncJobsAfterRender, R::Base,
         [](C d) { (void)d.ShouldSyncJobsAfterRender(); }},
    };
}

// The number of calls logged for one slot so far. The test never clears the log, so a single
// reading says little; it takes one before and one after a call and uses the difference.
size_t CallsOf(const ClientComparisonDevice& device, int slot)
{
    return device.CallTexts({slot}).size();
}
} // namespace

// Each operation under the two conditions that tell the rules apart. A client without a worker recording a
// display list: S and TS operations go into the list and reach the device only when the list is played, T and reply
// operations reach it at once. A threaded client without a worker thread, inside an ownership window: this thread
// owns the device, so every operation reaches it at once and nothing enters the stream. Operations the device base
// answers never reach the device.
TEST(GfxDeviceClientRecordingRules, EveryOperationRecordsUnderItsRule)
{
    // Built once for both clients. Each row's call therefore runs twice in the test, with the same
    // static arguments.
    const std::vector<RecordingRuleCase> cases = RecordingRuleCases();
    {
        // With the threaded flag off, the open recording is the one thing that can make an
        // operation be recorded. That separates the S rows, which follow it, from the T rows,
        // which do not.
        ClientComparisonRig<ClientComparisonDevice> rig(false, kGfxClientCommandBufferSize);
        // Everything below presumes an open recording. Without one the S rows would go straight to
        // the device and fail one after another, so the test stops here.
        ASSERT_TRUE(rig.client.BeginRecording());
        for (const RecordingRuleCase& c : cases)
        {
            const size_t before = CallsOf(rig.real, c.slot);
            c.call(rig.client);
            // The rules for which the device must be called although a list records. Base expects
            // 0 just like S and TS, but for another reason: nothing of it waits in the list. The
            // loop after EndRecording tells the two apart.
            const bool direct = c.rule == RecordRule::T || c.rule == RecordRule::TOwner || c.rule == RecordRule::Reply;
            EXPECT_EQ(direct ? 1u : 0u, CallsOf(rig.real, c.slot) - before)
                << c.name << " (" << RuleName(c.rule) << ") while a list records";
        }
        GfxDisplayList* list = nullptr;
        // Ending the recording plays the list, and this is when the S and TS rows reach the
        // device. The counts of the loop below depend on it.
        rig.client.EndRecording(&list, nullptr);
        EXPECT_EQ(nullptr, list); // it uploads, so it is played once and dropped
        // Compares two truth values: a Base row must still have no call, every other row at least
        // one. A T row already had its call while recording, and an S row goes from 0 to 1 with
        // the play.
        for (const RecordingRuleCase& c : cases)
            EXPECT_EQ(c.rule != RecordRule::Base, CallsOf(rig.real, c.slot) >= 1u)
                << c.name << " after the list was played";
    }
    {
        // Secondary: no worker, so nothing replays the stream and what stays in it never reaches the device.
        ClientComparisonDevice real;
        // Declared after the device, so it is destroyed before it and never outlives the device it
        // is attached to.
        GfxDeviceClient client(true, kGfxCreateSecondary, kGfxClientCommandBufferSize);
        client.AttachRealDevice(&real, false);
        // Opens the window in which this thread may call the device. Outside it a T or TS row of a
        // threaded client would be written into the stream, and with nobody to play it the count
        // would stay at 0.
        client.AcquireThreadOwnership();
        // Read after the window is open, so whatever opening it may have written is not taken for
        // a row's doing.
        const size_t streamAtStart = client.GetCommandStream()->GetWriteOffset();
        for (const RecordingRuleCase& c : cases)
        {
            const size_t before = CallsOf(real, c.slot);
            c.call(client);
            // Inside the window S, T, TS, T-owner and reply all expect 1. Base is the one rule
            // that still expects 0.
            EXPECT_EQ(c.rule != RecordRule::Base ? 1u : 0u, CallsOf(real, c.slot) - before)
                << c.name << " (" << RuleName(c.rule) << ") inside an ownership window";
            // Checked after each row so that the message names the row that wrote. The start value
            // does not move on, so one row that records makes the rows after it fail as well; the
            // first failure is the one that counts.
            EXPECT_EQ(streamAtStart, client.GetCommandStream()->GetWriteOffset())
                << c.name << " (" << RuleName(c.rule) << ") was recorded inside an ownership window";
        }
        // Ends the window before the client is destroyed at the end of the block, so every acquire
        // has its release.
        client.ReleaseThreadOwnership();
    }
}
