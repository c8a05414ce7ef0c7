#pragma once

#include <map>
#include <memory>
#include <unordered_set>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/GfxDevice/ApplyShaderProperties.h"
#include "Runtime/GfxDevice/GLES/ApiGLES.h"
#include "Runtime/GfxDevice/GLES/ConstantBufferCacheGLES.h"
#include "Runtime/GfxDevice/GLES/ContextTableGLES.h"
#include "Runtime/GfxDevice/GLES/DeviceStateGLES.h"
#include "Runtime/GfxDevice/GLES/VertexDeclarationGLES.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceCreation.h"
#include "Runtime/GfxDevice/GpuProgram.h"

// The context level of a device kind and the shell's API number: kind 8 gives 1, kind 11 the API
// number minus one for API 2 to 5 (else 4), kind 17 gives 12, other kinds 0.
int GetGLESContextLevelForKind(int kind, int api);
// " <OpenGL ES 3.0>" and the like; with "force-clamped" " <OpenGL ES 3.0 (no extensions)>".
const char* GetGLESContextLevelName(int level);
// The process-wide context level the GL layer reads.
int GetGLESContextLevel();

struct TextureGLES;

// The OpenGL ES device: render state cached as interned GL state objects, buffers from the pool, one
// framebuffer manager per native context. Runs on the thread that owns the GL context.
class GfxDeviceGLES : public GfxThreadableDevice
{
public:
    GfxDeviceGLES();
    ~GfxDeviceGLES() override;

    void InvalidateState() override;
    void BeforePluginEvent() override;
    void AfterPluginEvent() override;
    int GetBackendLevel() const override { return m_Level; }
    void Clear(unsigned clearFlags, const ColorRGBAf* color, float depth, int stencil) override;
    void SetInvertProjectionMatrix(bool) override {}
    void BlendBarrier() override;

    const DeviceBlendState* CreateBlendState(const BlendStateDesc& desc) override;
    const DeviceDepthState* CreateDepthState(const DepthStateDesc& desc) override;
    const DeviceStencilState* CreateStencilState(const StencilStateDesc& desc) override;
    const DeviceRasterState* CreateRasterState(const RasterStateDesc& desc) override;
    // The blitter's depth state: write flag in the low byte, compare function in the high byte.
    const DeviceDepthState* CreateDepthStateFromBits(uint16_t bits);
    void SetBlendState(const DeviceBlendState* state) override;
    void SetRasterState(const DeviceRasterState* state) override;
    void SetDepthState(const DeviceDepthState* state) override;
    void SetStencilState(const DeviceStencilState* state, int stencilRef) override;
    void SetSRGBWrite(bool enable) override;
    bool GetSRGBWrite() const override;
    void SetUserBackfaceMode(bool enable) override;
    void SetForceCullMode(int cullMode) override;
    // Line smoothing, where the context has polygon modes (the desktop levels).
    void BackendSlot222(bool enable) override;
    void SetWireframe(bool) override {}
    bool GetWireframe() const override { return false; }
    void SetWorldMatrix(const Matrix4x4f& matrix) override;
    void SetViewMatrix(const Matrix4x4f& matrix) override;
    void SetProjectionMatrix(const Matrix4x4f& matrix) override;
    void SetOddNegativeScale(bool mirrored) override;
    void SetViewport(const RectInt& rect) override;
    RectInt GetViewport() const override { return m_State.viewport; }
    void SetScissorRect(const RectInt& rect) override;
    void DisableScissor() override;
    bool IsScissorEnabled() const override { return m_State.scissorEnabled; }
    RectInt GetScissorRect() const override { return m_State.scissor; }

    void SetTextures(int stage, int count, const GfxTextureBinding* bindings) override;
    void SetTextureParams(TextureID texture, int dimension, int filterMode, int wrapMode, int anisoLevel,
                          bool hasMipMaps, bool sRGB, float mipBias, int compareMode) override;
    void SetShaderPropertiesCopied(const ShaderPropertySheet& properties) override;
    GpuProgram* CreateGpuProgram(int programType, const GpuProgramSource* source,
                                 CreateGpuProgramOutput* output) override;
    bool IsShaderActive(int stage) const override;
    void DestroyGpuProgram(GpuProgram* program) override;
    void DestroySubProgram(SubProgram* subProgram) override { delete subProgram; }

    void UpdateConstantBuffer(int bufferId, size_t size, const void* data) override;
    GfxBuffer* CreateIndexBuffer() override;
    GfxBuffer* CreateVertexBuffer() override;
    void UpdateBuffer(GfxBuffer* buffer, int usage, int mode, size_t size, const void* data, bool keepData) override;
    void* BeginBufferWrite(GfxBuffer* buffer, size_t offset, size_t size) override;
    void EndBufferWrite(GfxBuffer* buffer, size_t bytesWritten) override;
    void DeleteBuffer(GfxBuffer* buffer) override;
    VertexDeclaration* GetVertexDeclaration(const ChannelInfoArray& layout) override;
    void DrawBuffers(GfxBuffer* indexBuffer, const VertexStreamSource* streams, int streamCount,
                     const DrawBuffersRange* ranges, int rangeCount, VertexDeclaration* declaration,
                     const DrawBuffersExtra* extra) override;

    void ResolveColorSurface(RenderSurfaceBase* source, RenderSurfaceBase* destination) override;
    void ResolveDepthIntoTexture(RenderSurfaceBase* color, RenderSurfaceBase* depth) override;
    void DiscardContents(RenderSurfaceBase*& surface) override;
    RenderSurfaceBase* GetActiveRenderColorSurface(int index) const override;
    RenderSurfaceBase* GetActiveRenderDepthSurface() const override;
    int GetActiveRenderTargetCount() const override;
    void SetBackBufferSurfaces(RenderSurfaceBase* color, RenderSurfaceBase* depth) override;
    int GetRenderSurfaceStructSize(bool) const override { return sizeof(RenderSurfaceGLES); }
    bool CreateColorRenderSurfacePlatform(RenderSurfaceBase* surface, int colorFormat) override;
    bool CreateDepthRenderSurfacePlatform(RenderSurfaceBase* surface, int depthFormat) override;
    void DestroyRenderSurfacePlatform(RenderSurfaceBase* surface) override;
    void AliasRenderSurfaceTexture(RenderSurfaceBase* clone, TextureID sourceTexture) override;
    void SetRenderTargetHintPlatform(RenderSurfaceBase*, int, int) override {}

    void RegisterNativeTexture(TextureID texture, void* nativeTexture, int nativeTarget) override;
    void UnregisterNativeTexture(TextureID texture) override;
    void UploadTexture2D(TextureID texture, int dimension, const void* data, size_t dataSize, int width, int height,
                         int format, int mipCount, unsigned uploadFlags, int usageMode, int colorSpace) override;
    void UploadTextureSubData2D(TextureID texture, const void* data, size_t dataSize, int mipLevel, int x, int y,
                                int width, int height, int format, unsigned uploadFlags, int usageMode,
                                int colorSpace) override;
    void UploadTextureCube(TextureID texture, const void* data, size_t dataSize, size_t faceDataSize, int size,
                           int format, int mipCount, unsigned uploadFlags, int usageMode, int colorSpace) override;
    void UploadTexture3D(TextureID texture, const void* data, size_t dataSize, int width, int height, int depth,
                         int format, int mipCount, unsigned uploadFlags) override;
    void UploadTexture2DArray(TextureID texture, const void* data, size_t dataSize, size_t elementSize, int width,
                              int height, int depth, int format, int mipCount, unsigned uploadFlags,
                              int colorSpace) override;
    // `depth` counts cubes; each is six elements (faces) of `elementSize` bytes.
    void UploadTextureCubeArray(TextureID texture, const void* data, size_t dataSize, size_t elementSize, int width,
                                int height, int depth, int format, int mipCount, unsigned uploadFlags,
                                int colorSpace) override;
    void DeleteTexture(TextureID texture) override;
    bool CreateSparseTexture(TextureID texture, int width, int height, int format, int mipCount, int colorSpace,
                             int* tileWidth, int* tileHeight) override;
    void UploadSparseTextureTile(TextureID texture, int tileX, int tileY, int mipLevel, const void* data,
                                 size_t dataSize, int dataStride) override;
    void GenerateMips(RenderSurfaceBase* surface) override;
    void CopyTexture(TextureID source, TextureID destination) override;
    void CopyTextureElement(TextureID source, int sourceElement, int sourceMip, TextureID destination,
                            int destinationElement, int destinationMip) override;
    void CopyTextureRegion(TextureID source, int sourceElement, int sourceMip, int sourceX, int sourceY, int width,
                           int height, TextureID destination, int destinationElement, int destinationMip,
                           int destinationX, int destinationY) override;
    void* GetNativeTextureHandle(TextureID texture) override;
    void* GetNativeBufferPointer(GfxBuffer* buffer) override;
    void* GetNativeBufferPointer2(GfxBuffer* buffer) override;
    void SetTextureName(TextureID texture, const char* name) override;
    void SetRenderSurfaceName(RenderSurfaceBase* surface, const char* name) override;
    void SetBufferName(GfxBuffer* buffer, const char* name) override;
    void SetGpuProgramName(GpuProgram* program, const char* name) override;

    bool IsValidState() const override { return true; }
    void BeginFrame() override;
    void EndFrame() override;
    void PresentFrame() override;
    bool IsDeviceValid() const override { return true; }
    bool RestoreDevice() override;
    void Flush() override;
    void Finish() override;
    void AcquireThreadOwnership() override;
    void ReleaseThreadOwnership() override;
    bool CaptureScreenshot(int left, int bottom, int width, int height, uint8_t* rgba) override;
    bool ReadbackImage(ImageReference& image, int left, int bottom, int width, int height, int destinationX,
                       int destinationY) override;
    void GrabIntoRenderTexture(RenderSurfaceBase* color, RenderSurfaceBase* depth, int x, int y, int width,
                               int height) override;
    void BeforeDrawCall() override;
    void OnDeviceCreated(bool callingFromRenderThread) override;
    void ReloadResources() override;
    void AsyncResourceUpload(int timeSliceMs, int bufferSizeMB, unsigned stopTextureID) override;
    void SyncAsyncResourceUpload(unsigned textureID, AsyncUploadCommand* command, int fence, int bufferSizeMB) override;
    int GetDefaultHDRRTFormat() const override;
    void SetStereoTarget(int eye) override;
    int QueryFeature208() const override { return 0; }
    DynamicVBO* CreateDynamicVBO() override;
    void SetRenderTargetsImpl(const RenderTargetSetup& setup) override;

    void ThreadAttached(bool) override {}
    void SetShadersThreadable(GpuProgram* const* programs, const GpuProgramParameters* const* parameters,
                              const uint8_t* const* parameterData) override;
    bool InitBackend(int level) override;

    // Compute: buffers with counters, constant buffers, random-write targets, programs and dispatch, and the draws
    // that take their counts from the GPU. Without compute support (levels 1 and 2) the creating calls make nothing,
    // so every other call finds nothing.
    void CreateComputeBuffer(ComputeBufferID buffer, int count, int stride, unsigned flags) override;
    void DestroyComputeBuffer(ComputeBufferID buffer) override;
    void SetComputeBufferData(ComputeBufferID buffer, const void* data, size_t size) override;
    void GetComputeBufferData(ComputeBufferID buffer, void* destination, size_t size) override;
    void SetComputeBufferCounterValue(ComputeBufferID buffer, unsigned value) override;
    void CopyComputeBufferCount(ComputeBufferID source, ComputeBufferID destination,
                                unsigned destinationOffset) override;
    void* GetNativeComputeBufferPointer(ComputeBufferID buffer) override;
    void CreateComputeConstantBuffers(int count, const unsigned* sizes, ComputeConstantBufferID* outIDs) override;
    void DestroyComputeConstantBuffers(int count, const ComputeConstantBufferID* ids) override;
    void UpdateComputeConstantBuffers(int count, const ComputeConstantBufferID* ids, unsigned dirtyMask,
                                      size_t dataSize, const uint8_t* data, const unsigned* offsets,
                                      const unsigned* sizes, const int* bindPoints) override;
    void SetRandomWriteTargetTexture(int index, TextureID texture) override;
    void SetRandomWriteTargetBuffer(int index, ComputeBufferID buffer) override;
    void ClearRandomWriteTargets() override;
    bool HasRandomWriteTargets() const override;
    ComputeProgramHandle CreateComputeProgram(const uint8_t* code, size_t size) override;
    void DestroyComputeProgram(ComputeProgramHandle& program) override;
    void ResolveComputeProgramResources(ComputeProgramHandle program, ComputeKernelResources* kernel,
                                        ComputeConstantBufferList* constantBuffers, ComputeUniformList* uniforms,
                                        bool merge) override;
    void SetComputeUniforms(ComputeProgramHandle program, const ComputeUniformDesc* uniform, size_t size,
                            const void* data) override;
    void UpdateComputeResources(const ComputeResourceBindings& resources) override;
    void DispatchComputeProgram(ComputeProgramHandle program, unsigned groupsX, unsigned groupsY,
                                unsigned groupsZ) override;
    void DispatchComputeProgramIndirect(ComputeProgramHandle program, ComputeBufferID arguments,
                                        unsigned argumentsOffset) override;
    void DrawNullGeometry(int topology, int vertexCount, int instanceCount) override;
    void DrawNullGeometryIndirect(int topology, ComputeBufferID arguments, unsigned argumentsOffset) override;
    void DrawIndexedNullGeometry(int topology, GfxBuffer* indexBuffer, int indexCount, int instanceCount,
                                 int firstIndex) override;
    void DrawIndexedNullGeometryIndirect(int topology, GfxBuffer* indexBuffer, ComputeBufferID arguments,
                                         unsigned argumentsOffset) override;
    // Random-write bindings of draws and dispatches: a texture as an image at `unit`; a compute buffer as a storage
    // buffer at `binding` (none at INT32_MAX), its counter (a binding and a byte offset into the counter staging
    // buffer, both not negative) at `counterBinding`, `counterOffset`.
    void BindRandomWriteTexture(TextureID texture, int unit);
    void BindRandomWriteBuffer(ComputeBufferID buffer, int binding, int counterBinding, int counterOffset, bool used,
                               bool written);
    void BackendSlot221() override {}

    // The GLES side the framebuffer and surface code reach.
    ApiGLES& GetApi() { return m_Api; }
    DeviceStateGLES& GetState() { return m_State; }
    ContextTableGLES& GetContexts() { return *m_Contexts; }
    FrameBufferGLES& GetFrameBuffer() { return m_Contexts->GetFrameBufferGLES(); }
    ConstantBufferCacheGLES& GetConstantBuffers() { return m_ConstantBuffers; }
    VertexDeclarationCacheGLES& GetVertexDeclarations() { return m_VertexDeclarations; }
    // The clear itself, on the bound target (the load actions of a target switch use it too).
    void ClearBoundTarget(unsigned clearFlags, const ColorRGBAf& color, float depth, int stencil);
    void AddPendingMipmap(RenderSurfaceBase* surface);
    void GeneratePendingMipmaps();
    const dynamic_array<RenderSurfaceBase*>& GetPendingMipmaps() const { return m_PendingMipmaps; }
    // Surface storage (by its shared count) whose renderbuffers the device made or was handed.
    void TrackSurfaceStorage(const int32_t* storage) { m_SurfaceStorage.insert(storage); }
    // The storage goes; whether it outlived a context loss, which took its renderbuffer names with it.
    bool ForgetSurfaceStorage(const int32_t* storage);

private:
    void InitStateCache();
    void ApplyBlendState(const BlendStateGLES* state, int targetCount);
    void ApplyDepthState(const DepthStateGLES* state);
    void ApplyRasterState(const RasterStateGLES* state);
    void ApplyFrontFace();
    void ApplySRGBWrite();
    const BlendStateGLES* BlendStateWithMasks(const BlendStateGLES* state, uint8_t mask, int firstTarget);
    // Uploads the per-draw built-in matrices whose inputs changed and which the current program reads.
    void UploadBuiltinMatrices();
    // The record an upload writes (made with its GL name when missing), after the frame's first-upload
    // finish and the barrier a shader write before it needs.
    TextureGLES* PrepareTextureUpload(TextureID texture, int dimension);
    void UploadTextureLayers(TextureID texture, int dimension, const void* data, size_t dataSize, size_t elementSize,
                             int width, int height, int64_t layers, int format, int mipCount, int colorSpace);
    // Both ends have GL textures of one block size; otherwise the message and false.
    bool CheckCopyTextures(TextureID source, TextureID destination, const TextureGLES*& sourceRecord,
                           const TextureGLES*& destinationRecord) const;

    // One script or engine compute buffer: its storage and, for append and counter buffers, its counter.
    struct ComputeBufferGLES
    {
        DataBufferGLES* data = nullptr;
        int32_t flags = 0;
        uint64_t writeStamp = 0; // barrier counter + 1 at the last shader write
        DataBufferGLES* counter = nullptr;
        int32_t counterBinding = -1; // atomic-counter binding it was last bound with
        int32_t counterOffset = 0;   // of its counter in the staging buffer
        int32_t stagingSlot = -1;    // the staging slot it owns
        uint64_t counterStamp = 0;   // barrier counter + 1 at the last counter use
    };
    ComputeBufferGLES* FindComputeBuffer(ComputeBufferID buffer);
    // Hands the staging slot's value back to its owner's counter buffer and frees the slot.
    void ReturnCounterSlot(int slot);
    void ReleaseComputeBuffers();

    int m_Level = 0;
    std::map<ComputeBufferID, ComputeBufferGLES> m_ComputeBuffers;
    std::map<ComputeConstantBufferID, DataBufferGLES*> m_ComputeConstantBuffers;
    std::unique_ptr<ContextTableGLES> m_Contexts;
    ApiGLES m_Api;
    DeviceStateGLES m_State;
    ConstantBufferCacheGLES m_ConstantBuffers;
    dynamic_array<RenderSurfaceBase*> m_PendingMipmaps{kMemGfxDevice};
    std::unordered_set<const int32_t*> m_SurfaceStorage;
    std::unordered_set<const int32_t*> m_LostSurfaceStorage;
    VertexDeclarationCacheGLES m_VertexDeclarations;
    AppliedParameterBlock m_PropertyScratch{kMemGfxDevice};
    bool m_ReportedGeometryTopology = false;
    bool m_FinishBeforeNextUpload = true; // re-armed at each frame end
};

// The device factory of the OpenGL ES kinds: null when the device cannot start.
GfxDevice* CreateGfxDeviceGLES(GfxDeviceRenderer kind);
// Makes CreateGfxDevice build the OpenGL ES device for kinds 8, 11 and 17; answers the factory it replaced.
RealGfxDeviceFactory RegisterGfxDeviceGLES();
