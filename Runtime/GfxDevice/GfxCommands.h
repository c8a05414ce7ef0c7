/*
 * Keeps the numbers and names of the stream's commands in a single macro list, from which both the
 * enum here and the name lookup are generated. Writer::Command puts the number into the stream as
 * one 32-bit item, so the writing and the reading side must agree on this list. A new row reaches
 * the enum and the lookup together. Reusing a number does not compile, because the lookup's switch
 * would hold the same case label twice, and reusing a name does not compile because the enum would
 * declare it twice. The two range constants are written by hand and do not follow the list.
 */
#pragma once

#include <cstdint>

// The commands of the recorded device stream: the client writes one per recorded device call and the
// render worker replays it on the real device. A command is named after the device operation the
// worker performs for it, or after its role when it performs none. Numbers missing from the list are
// not assigned; the worker reports them as unknown.

// clang-format off
#define VANTO_GFX_COMMANDS(X) \
    X(10001, InvalidateState) \
    X(10003, SetMaxBufferedFrames) \
    X(10004, Clear) \
    X(10005, SetUserBackfaceMode) \
    X(10006, SetForceCullMode) \
    X(10007, SetInvertProjectionMatrix) \
    X(10008, BlendBarrier) \
    X(10009, CreateBlendState) \
    X(10010, CreateDepthState) \
    X(10011, CreateStencilState) \
    X(10012, CreateRasterState) \
    X(10013, SetBlendState) \
    X(10014, SetDepthState) \
    X(10015, SetStencilState) \
    X(10016, SetRasterState) \
    X(10017, SetSRGBWrite) \
    X(10018, SetWorldMatrix) \
    X(10019, SetViewMatrix) \
    X(10020, SetProjectionMatrix) \
    X(10021, UpdateViewProjectionMatrix) \
    X(10026, SetOddNegativeScale) \
    X(10027, SetViewport) \
    X(10030, SetScissorRect) \
    X(10031, DisableScissor) \
    X(10032, SetTextures) \
    X(10033, SetTextureParams) \
    X(10034, SetShaderPropertiesCopied) \
    X(10035, SetShaderPropertiesShared) \
    X(10036, SetShadersThreadable) \
    X(10037, DestroySubProgram) \
    X(10038, UpdateConstantBuffer) \
    X(10040, EndGeometryJobFrame) \
    X(10041, EndGeometryJob) \
    X(10042, ScheduleGeometryJobs) \
    X(10043, ScheduleDynamicVBOGeometryJobs) \
    X(10045, BeginDynamicBatching) \
    X(10046, DynamicBatchAddMesh) \
    X(10047, EndDynamicBatching) \
    X(10048, RecordSetPassCall) \
    X(10049, ReleaseSharedMeshData) \
    X(10050, ReleaseSharedTextureData) \
    X(10051, ReleaseSharedObject) \
    X(10052, CreateGPUSkinPoseBuffer) \
    X(10053, DeleteGPUSkinPoseBuffer) \
    X(10054, UpdateSkinPoseBuffer) \
    X(10055, SkinOnGPU) \
    X(10056, CreateColorRenderSurfacePlatform) \
    X(10057, CreateDepthRenderSurfacePlatform) \
    X(10058, AliasRenderSurfaceTexture) \
    X(10059, DestroyRenderSurfacePlatform) \
    X(10060, DiscardContents) \
    X(10061, SetRenderTargets) \
    X(10062, ResolveColorSurface) \
    X(10063, ResolveDepthIntoTexture) \
    X(10064, SetBackBufferSurfaces) \
    X(10065, SetRenderTargetHintPlatform) \
    X(10066, GenerateMips) \
    X(10067, RegisterNativeTexture) \
    X(10068, UnregisterNativeTexture) \
    X(10069, UploadTexture2D) \
    X(10070, UploadTextureSubData2D) \
    X(10071, UploadTextureCube) \
    X(10072, UploadTexture3D) \
    X(10073, UploadTexture2DArray) \
    X(10074, UploadTextureCubeArray) \
    X(10075, DeleteTexture) \
    X(10076, CreateSparseTexture) \
    X(10077, UploadSparseTextureTile) \
    X(10078, CopyTexture) \
    X(10079, CopyTextureElement) \
    X(10080, CopyTextureRegion) \
    X(10081, BeginFrame) \
    X(10082, EndFrame) \
    X(10083, PresentFrame) \
    X(10085, Flush) \
    X(10086, Finish) \
    X(10087, InsertCPUFence) \
    X(10088, ImmediateVertex) \
    X(10089, ImmediateNormal) \
    X(10090, ImmediateColor) \
    X(10091, ImmediateTexCoordAll) \
    X(10092, ImmediateTexCoord) \
    X(10093, ImmediateBegin) \
    X(10094, ImmediateEnd) \
    X(10095, CaptureScreenshot) \
    X(10096, ReadbackImage) \
    X(10097, GrabIntoRenderTexture) \
    X(10098, OnDeviceCreated) \
    X(10099, ResetFrameStats) \
    X(10100, BeginFrameStats) \
    X(10101, EndFrameStats) \
    X(10102, SaveStats) \
    X(10103, RestoreStats) \
    X(10104, PublishFrameStats) \
    X(10105, SetGlobalDepthBias) \
    X(10107, SetWireframe) \
    X(10108, Quit) \
    X(10109, CreateIndexBuffer) \
    X(10110, CreateVertexBuffer) \
    X(10111, DeleteBuffer) \
    X(10112, UpdateBuffer) \
    X(10113, EndBufferWrite) \
    X(10115, DrawBuffers) \
    X(10116, DynamicVBOReleaseChunk) \
    X(10117, DynamicVBODrawChunk) \
    X(10118, EndDynamicVBOFrame) \
    X(10119, CallDisplayList) \
    X(10120, EndDisplayList) \
    X(10127, AllocRenderSurface) \
    X(10128, AliasRenderSurface) \
    X(10129, DeallocRenderSurface) \
    X(10130, AcquireThreadOwnership) \
    X(10131, ReleaseThreadOwnership) \
    X(10141, InvokePluginDeviceEvent) \
    X(10142, InvokePluginCallback) \
    X(10143, SetComputeBufferData) \
    X(10144, GetComputeBufferData) \
    X(10145, SetComputeBufferCounterValue) \
    X(10146, CopyComputeBufferCount) \
    X(10147, SetRandomWriteTargetTexture) \
    X(10148, SetRandomWriteTargetBuffer) \
    X(10149, ClearRandomWriteTargets) \
    X(10150, CreateComputeProgram) \
    X(10151, DestroyComputeProgram) \
    X(10152, ResolveComputeProgramResources) \
    X(10153, CreateComputeConstantBuffers) \
    X(10154, DestroyComputeConstantBuffers) \
    X(10155, CreateComputeBuffer) \
    X(10156, DestroyComputeBuffer) \
    X(10157, UpdateComputeConstantBuffers) \
    X(10158, BeginComputeDispatch) \
    X(10159, UpdateComputeResources) \
    X(10160, DispatchComputeProgram) \
    X(10161, DispatchComputeProgramIndirect) \
    X(10162, DrawNullGeometry) \
    X(10163, DrawNullGeometryIndirect) \
    X(10164, DrawIndexedNullGeometry) \
    X(10165, DrawIndexedNullGeometryIndirect) \
    X(10167, DestroyGpuProgram) \
    X(10168, SetStereoTarget) \
    X(10169, SetStereoRenderingMode) \
    X(10170, ForwardVRDeviceEvent) \
    X(10173, CreateGpuProgram) \
    X(10174, SetTextureName) \
    X(10175, SetRenderSurfaceName) \
    X(10176, SetBufferName) \
    X(10177, SetGpuProgramName) \
    X(10178, SetCurrentDisplay) \
    X(10179, AsyncResourceUpload) \
    X(10180, SyncAsyncResourceUpload)
// clang-format on

enum GfxCommand : uint32_t
{
// The row for 10004 becomes kGfxCmd_Clear = 10004. Every enumerator gets its number explicitly, so
// moving or removing a row leaves the other values as they are; changing a row's number changes
// what is written to the stream. The fixed uint32_t base means that any 32-bit word read from a
// stream can be converted to GfxCommand with a defined result, even when no enumerator has that
// value.
#define VANTO_GFX_COMMAND_ENUM(id, Name) kGfxCmd_##Name = id,
    VANTO_GFX_COMMANDS(VANTO_GFX_COMMAND_ENUM)
#undef VANTO_GFX_COMMAND_ENUM
};

// Both bounds are inclusive and are themselves assigned commands. The span has holes: 10002 lies
// inside it but has no row, so a range comparison alone cannot replace IsGfxCommandAssigned. A
// table indexed by id - kGfxCommandFirst needs 180 slots, from 0 for InvalidateState to 179 for
// SyncAsyncResourceUpload, and some of them stay unused.
constexpr uint32_t kGfxCommandFirst = 10001;
// Has to be raised by hand when a row with a higher number is added; nothing in the macro
// expansion checks it against the list.
constexpr uint32_t kGfxCommandLast = 10180;

// Whether the number is an assigned command.
bool IsGfxCommandAssigned(uint32_t id);
// The command's name without its prefix ("SetViewport"), or "" when it is not assigned.
const char* GetGfxCommandName(uint32_t id);
