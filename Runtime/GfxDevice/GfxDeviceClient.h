#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "Runtime/Core/Threads/ThreadedStreamBuffer.h"
#include "Runtime/GfxDevice/ApplyShaderProperties.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceClientProxies.h"
#include "Runtime/GfxDevice/GfxDeviceCreation.h"
#include "Runtime/GfxDevice/GfxPlainCommands.h"
#include "Runtime/GfxDevice/ThreadedVertexDeclarationCache.h"

class GfxDeviceWorker;
class GfxDisplayList;
class ThreadedDisplayList;

// The recording state of one depth: 0 the main stream, 1 a display list being recorded.
struct RecordingContext
{
    ThreadedStreamBuffer* stream = nullptr;
    ParameterPatchInfo patches;
    bool notReusable = false; // an operation recorded here cannot be replayed
    bool shadersSet = false;
    bool activeStages[kShaderStageCount] = {};
    int32_t stencilRefBits = 0;
    // Lists called while recording: the recording holds a reference to each, which the list it becomes keeps.
    std::vector<ThreadedDisplayList*> calledLists;
};

// Answers every operation the client does not handle itself from the real device (or with a
// value-initialised result while none is attached); operations the device base implements run on the
// client's own base state.
class GfxDeviceForwarding : public GfxDevice
{
public:
#define VANTO_GFX_FORWARD_PURE(Ret, Name, Args)                                                                        \
    if (m_RealDevice == nullptr)                                                                                       \
        return DefaultGfxResult<Ret>();                                                                                \
    return m_RealDevice->Name Args
#define VANTO_GFX_FORWARD_NOOP(Ret, Name, Args) VANTO_GFX_FORWARD_PURE(Ret, Name, Args)
#define VANTO_GFX_FORWARD_SLOT(slot, Name, Ret, Params, Args, Qual, Kind)                                              \
    VANTO_GFX_FORWARD_DECLARE_##Kind(Ret, Name, Params, Args, Qual)
#define VANTO_GFX_FORWARD_DECLARE_PURE(Ret, Name, Params, Args, Qual)                                                  \
    Ret Name Params Qual override                                                                                      \
    {                                                                                                                  \
        VANTO_GFX_FORWARD_PURE(Ret, Name, Args);                                                                       \
    }
#define VANTO_GFX_FORWARD_DECLARE_NOOP(Ret, Name, Params, Args, Qual)                                                  \
    VANTO_GFX_FORWARD_DECLARE_PURE(Ret, Name, Params, Args, Qual)
#define VANTO_GFX_FORWARD_DECLARE_BASE(Ret, Name, Params, Args, Qual)
    VANTO_GFX_DEVICE_SLOTS(VANTO_GFX_FORWARD_SLOT)
#undef VANTO_GFX_FORWARD_DECLARE_BASE
#undef VANTO_GFX_FORWARD_DECLARE_NOOP
#undef VANTO_GFX_FORWARD_DECLARE_PURE
#undef VANTO_GFX_FORWARD_SLOT
#undef VANTO_GFX_FORWARD_NOOP
#undef VANTO_GFX_FORWARD_PURE

protected:
    GfxThreadableDevice* m_RealDevice = nullptr;
};

// The device the engine talks to when rendering is split between the main thread and a render worker:
// it records device calls into a command stream that the worker replays on the real device, answers
// state queries from mirrors, and hands out proxies for objects the worker makes later. Not threaded,
// it calls the real device directly. One thread (the main thread) calls it.
class GfxDeviceClient : public GfxDeviceForwarding
{
public:
    // `streamSize` is the ring's size in bytes (kGfxClientCommandBufferSize in the engine).
    GfxDeviceClient(bool threaded, unsigned creationFlags, uint32_t streamSize);
    ~GfxDeviceClient() override;

    // Links the real device: takes its identity and back buffer, and, with a worker, hands the device
    // to the worker's new thread. An owned device is destroyed with the client (as the engine's real
    // device); a borrowed one is handed back to the destroying thread.
    void AttachRealDevice(GfxThreadableDevice* device, bool owned);
    GfxThreadableDevice* GetAttachedRealDevice() const { return m_RealDevice; }
    GfxDeviceWorker* GetWorker() const { return m_Worker; }
    bool IsThreaded() const { return m_Threaded; }
    bool IsSerializing() const { return m_Serializing; }
    ThreadedStreamBuffer* GetCommandStream() const { return m_CurrentStream; }
    int GetPresentCount() const { return m_PresentCount; }

    // Display lists: the calls between the two are recorded into a list instead of being made.
    // Recording does not nest. EndRecording plays the list once and hands it out when it may be kept.
    bool BeginRecording();
    bool EndRecording(GfxDisplayList** outList, const ShaderPropertySheet* properties);
    int GetRecordingDepth() const { return m_RecordingDepth; }
    const RecordingContext& GetCurrentRecordingContext() const { return *m_CurrentContext; }
    // After a list was played: the mirrors take the state its commands left on the device.
    void AfterDisplayListCall(const ThreadedDisplayList& list);
    // A list called while recording, with the reference taken for it; the recorded list releases it.
    void HoldCalledList(ThreadedDisplayList* list) { m_CurrentContext->calledLists.push_back(list); }

    // State and mirrors.
    void InvalidateState() override;
    void SetMaxBufferedFrames(int count) override;
    void Clear(unsigned clearFlags, const ColorRGBAf* color, float depth, int stencil) override;
    void SetInvertProjectionMatrix(bool invert) override;
    void BlendBarrier() override;
    const DeviceBlendState* CreateBlendState(const BlendStateDesc& desc) override;
    const DeviceDepthState* CreateDepthState(const DepthStateDesc& desc) override;
    const DeviceStencilState* CreateStencilState(const StencilStateDesc& desc) override;
    const DeviceRasterState* CreateRasterState(const RasterStateDesc& desc) override;
    void SetBlendState(const DeviceBlendState* state) override;
    void SetRasterState(const DeviceRasterState* state) override;
    void SetDepthState(const DeviceDepthState* state) override;
    void SetStencilState(const DeviceStencilState* state, int stencilRef) override;
    void SetGlobalStencilRefBits(int bits) override;
    void SetSRGBWrite(bool enable) override;
    bool GetSRGBWrite() const override { return m_SRGBWrite; }
    void SetUserBackfaceMode(bool enable) override;
    void SetForceCullMode(int cullMode) override;
    void SetWireframe(bool wireframe) override;
    bool GetWireframe() const override { return m_Wireframe; }
    void SetWorldMatrix(const Matrix4x4f& matrix) override;
    void SetViewMatrix(const Matrix4x4f& matrix) override;
    void SetProjectionMatrix(const Matrix4x4f& matrix) override;
    void UpdateViewProjectionMatrix() override;
    void SetOddNegativeScale(bool mirrored) override;
    void SetViewport(const RectInt& rect) override;
    RectInt GetViewport() const override { return m_Viewport; }
    void SetScissorRect(const RectInt& rect) override;
    void DisableScissor() override;
    bool IsScissorEnabled() const override { return m_ScissorState == 1; }
    RectInt GetScissorRect() const override { return m_ScissorRect; }
    void SetTextures(int stage, int count, const GfxTextureBinding* bindings) override;
    void SetTextureParams(TextureID texture, int dimension, int filterMode, int wrapMode, int anisoLevel,
                          bool hasMipMaps, bool sRGB, float mipBias, int compareMode) override;
    void SetGlobalDepthBias(float bias, float slopeBias) override;
    void SetStereoTarget(int eye) override;
    void SetStereoRenderingMode(int mode) override;
    void ForwardVRDeviceEvent(int eventId, int data) override;
    void CopyMatrixState(const GfxDevice& other) override;
    void DestroySubProgram(SubProgram* subProgram) override;
    void DestroyGpuProgram(GpuProgram* program) override;
    GpuProgram* CreateGpuProgram(int programType, const GpuProgramSource* source,
                                 CreateGpuProgramOutput* output) override;
    bool IsShaderActive(int stage) const override;
    // Sets the stages' programs with their values: recorded while serializing, with patch records while a list is
    // recorded; else applied here and handed to the real device.
    void SetShadersMainThread(SubProgram* const* stages, const ShaderPropertySheet* localProperties,
                              const ShaderPropertySheet* fallbackProperties) override;
    void SetShaderPropertiesCopied(const ShaderPropertySheet& properties) override;
    void SetShaderPropertiesShared(const ShaderPropertySheet* properties) override;

    // Render targets and surfaces.
    void SetRenderTargetsImpl(const RenderTargetSetup& setup) override;
    void SetBackBufferSurfaces(RenderSurfaceBase* color, RenderSurfaceBase* depth) override;
    RenderSurfaceBase* GetActiveRenderColorSurface(int index) const override;
    RenderSurfaceBase* GetActiveRenderDepthSurface() const override { return m_ActiveDepthSurface; }
    int GetActiveRenderTargetCount() const override { return m_ActiveColorCount; }
    int GetActiveRenderTargetWidth() const override;
    int GetActiveRenderTargetHeight() const override;
    int GetRenderSurfaceStructSize(bool) const override { return static_cast<int>(sizeof(RenderSurfaceProxy)); }
    RenderSurfaceBase* GetRealRenderSurface(RenderSurfaceBase* surface) override { return GetRealSurface(surface); }
    RenderSurfaceBase* AllocRenderSurface(bool color) override;
    void DeallocRenderSurface(RenderSurfaceBase* surface) override;
    bool CreateColorRenderSurfacePlatform(RenderSurfaceBase* surface, int colorFormat) override;
    bool CreateDepthRenderSurfacePlatform(RenderSurfaceBase* surface, int depthFormat) override;
    void DestroyRenderSurfacePlatform(RenderSurfaceBase* surface) override;
    void AliasRenderSurface(RenderSurfaceBase* destination, const RenderSurfaceBase* source) override;
    void ResolveColorSurface(RenderSurfaceBase* source, RenderSurfaceBase* destination) override;
    void ResolveDepthIntoTexture(RenderSurfaceBase* color, RenderSurfaceBase* depth) override;
    void AliasRenderSurfaceTexture(RenderSurfaceBase* clone, TextureID sourceTexture) override;
    void SetRenderSurfaceName(RenderSurfaceBase* surface, const char* name) override;
    void DiscardContents(RenderSurfaceBase*& surface) override;
    void GenerateMips(RenderSurfaceBase* surface) override;
    void SetRenderTargetHintPlatform(RenderSurfaceBase* surface, int hint, int value) override;
    void GrabIntoRenderTexture(RenderSurfaceBase* color, RenderSurfaceBase* depth, int x, int y, int width,
                               int height) override;
    void RenderTargetHint() override;
    void RenderTargetHint2(RenderSurfaceBase* surface) override;
    void BeforeDrawCall() override;
    void OnDeviceCreated(bool callingFromRenderThread) override;

    // Textures and data.
    void UploadTexture2D(TextureID texture, int dimension, const void* data, size_t dataSize, int width, int height,
                         int format, int mipCount, unsigned uploadFlags, int usageMode, int colorSpace) override;
    void UploadTextureSubData2D(TextureID texture, const void* data, size_t dataSize, int mipLevel, int x, int y,
                                int width, int height, int format, unsigned uploadFlags, int usageMode,
                                int colorSpace) override;
    void DeleteTexture(TextureID texture) override;
    void CopyTexture(TextureID source, TextureID destination) override;
    void CopyTextureElement(TextureID source, int sourceElement, int sourceMip, TextureID destination,
                            int destinationElement, int destinationMip) override;
    void CopyTextureRegion(TextureID source, int sourceElement, int sourceMip, int sourceX, int sourceY, int width,
                           int height, TextureID destination, int destinationElement, int destinationMip,
                           int destinationX, int destinationY) override;
    void RegisterNativeTexture(TextureID texture, void* nativeTexture, int nativeTarget) override;
    void UnregisterNativeTexture(TextureID texture) override;
    void SetTextureName(TextureID texture, const char* name) override;
    void SetGpuProgramName(GpuProgram* program, const char* name) override;
    void UpdateConstantBuffer(int bufferId, size_t size, const void* data) override;
    bool CaptureScreenshot(int left, int bottom, int width, int height, uint8_t* rgba) override;
    bool ReadbackImage(ImageReference& image, int left, int bottom, int width, int height, int destinationX,
                       int destinationY) override;

    // Frames, statistics and synchronisation.
    bool IsValidState() const override;
    void BeginFrame() override;
    void EndFrame() override;
    void PresentFrame() override { PresentToScreen(nullptr); }
    void PresentToScreen(const int* presentArgument) override;
    void Flush() override;
    void Finish() override;
    // Inside an ownership window a fence is passed at once: InsertCPUFence and GetNextCPUFence answer the last fence.
    unsigned InsertCPUFence() override;
    unsigned GetNextCPUFence() const override;
    void WaitOnCPUFence(unsigned fence) override;
    void AcquireThreadOwnership() override;
    void ReleaseThreadOwnership() override;
    bool RestoreDevice() override;
    void ResetFrameStats() override;
    void BeginFrameStats() override;
    void EndFrameStats() override;
    void SaveStats() override;
    void RestoreStats() override;
    void StatsHook() override;
    // Taken from the real device when it is attached: asking it later would reach into the worker's device.
    uint64_t QueryFeature207() const override { return m_PerFrameValue; }
    void SignalRenderThread() override;
    bool ShouldEndDynamicVBOFrameAfterRender() const override { return !GraphicsJobsEnabled(); }

    // Native handles: the real device answers inside a short ownership window.
    void* GetNativeDevicePointer() override;
    void* GetNativeTextureHandle(TextureID texture) override;
    void* GetNativeBufferPointer(GfxBuffer* buffer) override;
    void* GetNativeBufferPointer2(GfxBuffer* buffer) override;
    void* GetNativeComputeBufferPointer(ComputeBufferID buffer) override;
    void BeforePluginEvent() override {}
    void AfterPluginEvent() override {}
    void ReloadResources() override {}
    // The device base's own answers: forwarding them would reach into the worker's device from this thread.
    void FreeTextureID(TextureID texture) override { GfxDevice::FreeTextureID(texture); }
    void AfterDrawCall() override { GfxDevice::AfterDrawCall(); }
    void SetBatchingHint(int kind) override { GfxDevice::SetBatchingHint(kind); }
    void FreeComputeBufferID(ComputeBufferID buffer) override { GfxDevice::FreeComputeBufferID(buffer); }
    void SetComputeUniforms(ComputeProgramHandle program, const ComputeUniformDesc* uniform, size_t size,
                            const void* data) override
    {
        GfxDevice::SetComputeUniforms(program, uniform, size, data);
    }
    int QueryFeature208() const override { return GfxDevice::QueryFeature208(); }
    bool ShouldSyncJobsAfterRender() const override { return GfxDevice::ShouldSyncJobsAfterRender(); }

    // Buffers, skinning and compute objects: proxies whose real objects the worker makes.
    GfxBuffer* CreateIndexBuffer() override;
    GfxBuffer* CreateVertexBuffer() override;
    void UpdateBuffer(GfxBuffer* buffer, int usage, int mode, size_t size, const void* data, bool keepData) override;
    void* BeginBufferWrite(GfxBuffer* buffer, size_t offset, size_t size) override;
    void EndBufferWrite(GfxBuffer* buffer, size_t bytesWritten) override;
    void DeleteBuffer(GfxBuffer* buffer) override;
    void SetBufferName(GfxBuffer* buffer, const char* name) override;
    VertexDeclaration* GetVertexDeclaration(const ChannelInfoArray& layout) override;
    void EndOfFrameCleanup() override;
    void DrawBuffers(GfxBuffer* indexBuffer, const VertexStreamSource* streams, int streamCount,
                     const DrawBuffersRange* ranges, int rangeCount, VertexDeclaration* declaration,
                     const DrawBuffersExtra* extra) override;
    void DrawIndexedNullGeometry(int topology, GfxBuffer* indexBuffer, int indexCount, int instanceCount,
                                 int baseVertex) override;
    void DrawIndexedNullGeometryIndirect(int topology, GfxBuffer* indexBuffer, ComputeBufferID arguments,
                                         unsigned argumentsOffset) override;
    GPUSkinPoseBuffer* CreateGPUSkinPoseBuffer() override;
    void DeleteGPUSkinPoseBuffer(GPUSkinPoseBuffer* poseBuffer) override;
    void UpdateSkinPoseBuffer(GPUSkinPoseBuffer* poseBuffer, const Matrix4x4f* poses, int boneCount) override;
    void SkinOnGPU(const VertexSkinSource& source, GfxBuffer* sourceVertices, GPUSkinPoseBuffer* poseBuffer,
                   GfxBuffer* destination, const SkinMeshInfo& info) override;
    ComputeProgramHandle CreateComputeProgram(const uint8_t* code, size_t size) override;
    void DestroyComputeProgram(ComputeProgramHandle& program) override;
    void ResolveComputeProgramResources(ComputeProgramHandle program, ComputeKernelResources* kernel,
                                        ComputeConstantBufferList* constantBuffers, ComputeUniformList* uniforms,
                                        bool merge) override;
    void CreateComputeConstantBuffers(int count, const unsigned* sizes, ComputeConstantBufferID* outIDs) override;
    void DestroyComputeConstantBuffers(int count, const ComputeConstantBufferID* ids) override;
    void UpdateComputeConstantBuffers(int count, const ComputeConstantBufferID* ids, unsigned bindMask, size_t dataSize,
                                      const uint8_t* data, const unsigned* offsets, const unsigned* sizes,
                                      const int* bindPoints) override;
    void UpdateComputeResources(const ComputeResourceBindings& resources) override;
    void SetComputeBufferData(ComputeBufferID buffer, const void* data, size_t size) override;
    void BeginComputeDispatch(ComputeProgramHandle& program) override;
    void DispatchComputeProgram(ComputeProgramHandle program, unsigned groupsX, unsigned groupsY,
                                unsigned groupsZ) override;
    void DispatchComputeProgramIndirect(ComputeProgramHandle program, ComputeBufferID arguments,
                                        unsigned argumentsOffset) override;
    // The constant-buffer proxy behind an id the client handed out, or null.
    ConstantBufferProxy* GetConstantBufferProxy(ComputeConstantBufferID id) const;

    // Texture uploads of the other shapes.
    void UploadTextureCube(TextureID texture, const void* data, size_t dataSize, size_t faceDataSize, int size,
                           int format, int mipCount, unsigned uploadFlags, int usageMode, int colorSpace) override;
    void UploadTexture3D(TextureID texture, const void* data, size_t dataSize, int width, int height, int depth,
                         int format, int mipCount, unsigned uploadFlags) override;
    void UploadTexture2DArray(TextureID texture, const void* data, size_t dataSize, size_t elementSize, int width,
                              int height, int depth, int format, int mipCount, unsigned uploadFlags,
                              int colorSpace) override;
    void UploadTextureCubeArray(TextureID texture, const void* data, size_t dataSize, size_t elementSize, int width,
                                int height, int depth, int format, int mipCount, unsigned uploadFlags,
                                int colorSpace) override;
    bool CreateSparseTexture(TextureID texture, int width, int height, int format, int mipCount, int colorSpace,
                             int* tileWidth, int* tileHeight) override;
    void UploadSparseTextureTile(TextureID texture, int tileX, int tileY, int mipLevel, const void* data,
                                 size_t dataSize, int dataStride) override;

    // Immediate geometry.
    void ImmediateVertex(float x, float y, float z) override;
    void ImmediateNormal(float x, float y, float z) override;
    void ImmediateColor(float r, float g, float b, float a) override;
    void ImmediateTexCoordAll(float u, float v, float w) override;
    void ImmediateTexCoord(int unit, float u, float v, float w) override;
    void ImmediateBegin(int topology, const unsigned* channelMask) override;
    void ImmediateEnd() override;

    // Plug-ins, compute values and the rest that travel by value.
    void InvokePluginDeviceEvent(int eventType) override;
    void InvokePluginCallback(GfxPluginRenderCallback callback, int eventId) override;
    void GetComputeBufferData(ComputeBufferID buffer, void* destination, size_t size) override;
    void SetComputeBufferCounterValue(ComputeBufferID buffer, unsigned value) override;
    void CopyComputeBufferCount(ComputeBufferID source, ComputeBufferID destination,
                                unsigned destinationOffset) override;
    void SetRandomWriteTargetTexture(int index, TextureID texture) override;
    void SetRandomWriteTargetBuffer(int index, ComputeBufferID buffer) override;
    void ClearRandomWriteTargets() override;
    bool HasRandomWriteTargets() const override;
    void CreateComputeBuffer(ComputeBufferID buffer, int count, int stride, unsigned flags) override;
    void DestroyComputeBuffer(ComputeBufferID buffer) override;
    void DrawNullGeometry(int topology, int vertexCount, int instanceCount) override;
    void DrawNullGeometryIndirect(int topology, ComputeBufferID arguments, unsigned argumentsOffset) override;
    void SetCurrentDisplay(int displayIndex) override;
    void AsyncResourceUpload(int timeSliceMs, int bufferSizeMB, unsigned stopTextureID) override;
    // Geometry jobs and dynamic batching: recorded while threaded, else made on the real device's job state.
    // The handles are the client's own; the worker finishes jobs by table index.
    void ScheduleGeometryJobs(GeometryJobFunc jobFunction, const GeometryJobInstruction* instructions,
                              int count) override;
    void ScheduleDynamicVBOGeometryJobs(DynamicVBOGeometryJobFunc jobFunction, DynamicVBOCombineFunc combineFunction,
                                        void* jobData, int count, int topology, DynamicVBOChunkHandle* chunk) override;
    void EndGeometryJob(unsigned jobHandle) override;
    void EndGeometryJobFrame() override;
    void BeginDynamicBatching(const ChannelAssignments* channels, unsigned channelMask, unsigned stride,
                              VertexDeclaration* declaration, unsigned maxVertices, unsigned maxIndices,
                              int topology) override;
    void DynamicBatchAddMesh(const Matrix4x4f& transform, const VertexDataSource& vertices, unsigned firstVertex,
                             unsigned vertexCount, const uint16_t* indices, unsigned indexCount,
                             int transformFlags) override;
    void EndDynamicBatching(unsigned transformType) override;
    void RecordSetPassCall() override;
    void ReleaseSharedMeshData(ThreadSharedObject* data) override;
    void ReleaseSharedTextureData(ThreadSharedObject* data) override;
    void ReleaseSharedObject(ThreadSharedObject* object) override;
    void SyncAsyncResourceUpload(unsigned textureID, AsyncUploadCommand* command, int fence, int bufferSizeMB) override;
    void EndDynamicVBOFrame(unsigned frameStamp) override;
    // The client's own buffer: chunks are recorded while the client serializes.
    DynamicVBO* CreateDynamicVBO() override;

private:
    bool Records(GfxRecordTest test) const;
    // Whether commands go to the worker: threaded and outside an ownership window. Inside a window this thread owns
    // the real device and every operation goes straight to it, so the worker, parked on the stream, runs nothing.
    bool FeedsWorker() const { return m_Threaded && m_OwnershipNesting == 0; }
    // Records the command of a by-value operation when its test says so, else calls the real device.
    template <GfxCommand Command, typename... Args> void RecordOrCall(Args... arguments);
    GfxStream::Writer Begin(GfxCommand command);
    // Records the creation of a colour or depth surface, or makes it on the real device.
    bool CreateRenderSurfacePlatform(RenderSurfaceBase* surface, int format, bool depth);
    // A call the worker answers by writing into the caller's memory, which lives only while the caller waits: it is
    // never deferred into a display list. Fed to the worker, `write` puts the command in the main stream, which is
    // published, and the caller waits for the reply; else `call` runs on the real device at once. While a list
    // records, the list is marked: a replay would not repeat the call.
    template <typename Write, typename Call> void CallWithReply(GfxCommand command, Write write, Call call);
    template <typename Proxy, typename Desc, typename Map, typename Create>
    const Proxy* FindOrCreateStateProxy(Map& map, const Desc& desc, GfxCommand command, Create create);
    void MarkBoundSurfaces(int usage, bool color, bool depth);
    void ResetBackBufferUsage();
    // A name command: the payload head, then the length (counting the zero) and the text.
    template <typename Head> void RecordName(GfxCommand command, Head head, const char* name);
    // Runs `call` on the real device inside an ownership window.
    template <typename Call> void* WithRealDevice(Call call);

    // A display list holding the operation may be played only once. Operations that make or free an object (a
    // buffer, surface, pose buffer, compute program or constant buffer) mark it too: a replay would make the object
    // again or free it twice.
    void MarkNotReusable() { m_CurrentContext->notReusable = true; }
    // Whether a one-time operation is recorded (marking the list that holds it); false: call the real device.
    bool RecordsOneTimeOperation()
    {
        if (!Records(GfxRecordTest::TS))
            return false;
        MarkNotReusable();
        return true;
    }
    // Commands that belong to the main stream whatever is being recorded.
    GfxStream::Writer BeginMain(GfxCommand command);
    ThreadedBuffer* NewBufferProxy(GfxBufferKind kind, GfxCommand command);
    ComputeConstantBufferID AddConstantBufferProxy(ConstantBufferProxy* proxy);

    GfxDeviceWorker* m_Worker = nullptr;
    ThreadedVertexDeclarationCache* m_VertexDeclarations = nullptr;
    // Constant-buffer proxies by the id handed out (index + 1); null entries are free.
    std::vector<ConstantBufferProxy*> m_ConstantBufferProxies;
    bool m_OwnsRealDevice = false;
    bool m_Threaded = false;
    bool m_Serializing = false;
    ThreadedStreamBuffer m_Stream;
    ThreadedStreamBuffer* m_CurrentStream = nullptr;
    ThreadedStreamBuffer* m_RecordingStream = nullptr;
    RecordingContext m_Contexts[2];
    RecordingContext* m_CurrentContext = &m_Contexts[0];
    int m_RecordingDepth = 0;

    std::map<BlendStateDesc, BlendStateProxy, RenderStateDescLess> m_BlendStates;
    std::map<DepthStateDesc, DepthStateProxy, RenderStateDescLess> m_DepthStates;
    std::map<StencilStateDesc, StencilStateProxy, RenderStateDescLess> m_StencilStates;
    std::map<RasterStateDesc, RasterStateProxy, RenderStateDescLess> m_RasterStates;

    RectInt m_Viewport{};
    RectInt m_ScissorRect{};
    int m_ScissorState = -1; // -1 never set, 1 enabled, 0 disabled
    RenderSurfaceBase* m_ActiveColorSurfaces[kMaxSupportedRenderTargets] = {};
    RenderSurfaceBase* m_ActiveDepthSurface = nullptr;
    int m_ActiveColorCount = 1;
    bool m_RandomWriteTargetsSet = false;
    int m_OwnershipNesting = 0;
    unsigned m_LastCPUFence = 0;
    uint64_t m_PerFrameValue = 0;
    int m_PresentCount = 0;
    bool m_PresentPending = false;
    bool m_Wireframe = false;
    bool m_SRGBWrite = false;
    bool m_UpdatingOwnMatrices = false;
    bool m_StatsEnabled = false; // between BeginFrameStats and EndFrameStats: surfaces keep usage marks
    double m_WriterWaitAtStatsStart = 0.0;
    RenderSurfaceProxy m_BackBufferColorProxy;
    RenderSurfaceProxy m_BackBufferDepthProxy;
};

// Bit of the texture upload flags: only the pointer is recorded, and the device reads the caller's memory when the
// command executes. The caller keeps those bytes alive and unchanged until a CPU fence inserted after the upload has
// passed (WaitOnCPUFence); neither the client nor the worker copies or frees them. UpdateBuffer's keepData passes
// the buffer's data the same way.
constexpr unsigned kGfxUploadDataByPointer = 1;

// Makes the engine's client: the real device of the kind, and a worker thread when threaded. Null when
// the real device cannot be made. Registered with SetGfxDeviceClientFactory by RegisterGfxDeviceClient.
GfxDevice* CreateGfxDeviceClient(GfxDeviceRenderer kind, unsigned flags);
GfxDeviceClientFactory RegisterGfxDeviceClient();
