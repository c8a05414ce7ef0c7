#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "Runtime/GfxDevice/ApplyShaderProperties.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceCreation.h"
#include "Runtime/GfxDevice/Metal/ComputeBufferMetal.h"
#include "Runtime/GfxDevice/Metal/ConstantBufferRingMetal.h"
#include "Runtime/GfxDevice/Metal/GpuProgramMetal.h"
#include "Runtime/GfxDevice/Metal/MetalFrameSync.h"
#include "Runtime/GfxDevice/Metal/MetalKeyCompare.h"
#include "Runtime/GfxDevice/Metal/MetalPipelineStates.h"
#include "Runtime/GfxDevice/Metal/RenderSurfaceMetal.h"
#include "Runtime/GfxDevice/Metal/TextureMetal.h"
#include "Shims/GPU/GPUObject.h"

class GPUBuffer;
class GPUCommandBuffer;
class GPUCommandQueue;
class GPUComputeCommandEncoder;
class GPUDevice;
class GPUFunction;
class GPUComputePipelineState;
class GPUParallelRenderCommandEncoder;
class GPURenderCommandEncoder;
class GPURenderPassDescriptor;
class GPUDepthStencilState;
class GPURenderPipelineState;
class GPUSamplerState;
struct GraphicsCaps;

// The current command buffer and encoders. Everything here is retained by the state.
struct MetalCommandState
{
    GPUCommandBuffer* commandBuffer = nullptr; // null between frames and right after a commit
    GPUParallelRenderCommandEncoder* parallelEncoder = nullptr;
    GPURenderCommandEncoder* renderEncoder = nullptr; // non-null while a pass is open
    GPUComputeCommandEncoder* computeEncoder = nullptr;
    bool parallel = false;
    GPURenderPassDescriptor* passDescriptor = nullptr; // kept alive until the pass ends

    void NewCommandBuffer(GPUCommandQueue* queue);
    void Commit(bool wait);
    void BeginRenderEncoder(GPURenderPassDescriptor* descriptor, bool parallelForm);
    void EndRenderEncoder();
    void EndComputeEncoder();
    GPUComputeCommandEncoder* GetComputeEncoder() const; // retained and autoreleased
};

// The phone GPU API's device: frames of one command buffer each, at most four in flight.
// What the in-pass clear draws with: its two built-in programs and their parameters, made on the first
// clear inside a pass and released with the device.
struct ClearShaderResources
{
    GpuProgramMetal* vertexProgram = nullptr;
    GpuProgramMetal* fragmentProgram = nullptr;
    GpuProgramParameters* vertexParameters = nullptr; // "Globals": glstate_matrix_mvp at 0
    GpuProgramParameters* fragmentParameters = nullptr;
    unsigned channelMask = 5; // position and colour
};

class GfxDeviceMetal : public GfxThreadableDevice
{
public:
    GfxDeviceMetal();
    ~GfxDeviceMetal() override;

    static constexpr int kMaxFramesInFlight = 4;

    // Frame.
    void BeginMetalFrame(RenderSurfaceBase* color, RenderSurfaceBase* depth);
    void InvalidateState() override;
    void BeginFrame() override;
    void EndFrame() override;
    void PresentFrame() override;
    GPUCommandBuffer* GetCommandBuffer() const { return m_Commands.commandBuffer; }
    MetalCommandState& GetCommandState() { return m_Commands; }
    CappedSemaphore& GetFrameSemaphore() { return *m_FrameSemaphore; }

    // Simple state kept by this back-end.
    void SetInvertProjectionMatrix(bool invert) override;
    void SetSRGBWrite(bool enable) override { m_SRGBWrite = enable; }
    bool GetSRGBWrite() const override { return m_SRGBWrite; }
    void SetUserBackfaceMode(bool enable) override;
    void SetForceCullMode(int cullMode) override;
    void SetWireframe(bool wireframe) override;
    bool GetWireframe() const override { return m_Wireframe; }
    void SetOddNegativeScale(bool mirrored) override;
    void SetGlobalDepthBias(float bias, float slopeBias) override;
    bool IsShaderActive(int stage) const override { return m_StagePrograms[stage] != nullptr; }
    void DestroySubProgram(SubProgram* subProgram) override;
    // Programs.
    GpuProgram* CreateGpuProgram(int programType, const GpuProgramSource* source,
                                 CreateGpuProgramOutput* output) override;
    void DestroyGpuProgram(GpuProgram* program) override;
    void SetGpuProgramName(GpuProgram* program, const char* name) override;
    VertexDeclaration* GetVertexDeclaration(const ChannelInfoArray& layout) override;
    // Installs the stage programs, lays their constant buffers out in a new ring block and writes the values.
    void SetShadersThreadable(GpuProgram* const* programs, const GpuProgramParameters* const* parameters,
                              const uint8_t* const* parameterData) override;
    // Rewrites only the sheet's values in the block the last draw left for the next one.
    void SetShaderPropertiesCopied(const ShaderPropertySheet& properties) override;

    // Vertex and index buffers.
    GfxBuffer* CreateIndexBuffer() override;
    GfxBuffer* CreateVertexBuffer() override;
    void UpdateBuffer(GfxBuffer* buffer, int usage, int mode, size_t size, const void* data, bool keepData) override;
    void* BeginBufferWrite(GfxBuffer* buffer, size_t offset, size_t size) override;
    void EndBufferWrite(GfxBuffer* buffer, size_t bytesWritten) override;
    void DeleteBuffer(GfxBuffer* buffer) override;
    void SetBufferName(GfxBuffer* buffer, const char* name) override;
    void* GetNativeBufferPointer(GfxBuffer* buffer) override;
    void* GetNativeBufferPointer2(GfxBuffer* buffer) override { return GetNativeBufferPointer(buffer); }
    DynamicVBO* CreateDynamicVBO() override;

    // The one place buffer bindings are sent: stage 0 compute, 1 vertex, 2 fragment. Every call sends.
    void BindBuffer(int stage, GPUBuffer* buffer, size_t offset, int index);
    // Binds the ring's current buffer at the stage's constant buffer of the current block.
    void BindRingBuffer(int stage, int bindIndex);
    ConstantBufferRing& GetConstantRing() { return m_ConstantRing; }
    struct BufferBinding
    {
        GPUBuffer* buffer = nullptr; // not retained: what was last sent
        size_t offset = 0;
    };
    const BufferBinding& GetBufferBinding(int stage, int index) const { return m_BufferBindings[stage][index]; }
    GpuProgram* GetStageProgram(int stage) const { return m_StagePrograms[stage]; }
    const GpuProgramParameters* GetStageParameters(int stage) const { return m_StageProgramParameters[stage]; }
    bool IsValidState() const override { return true; }
    bool IsDeviceValid() const override { return true; }
    void Finish() override {}
    void ReloadResources() override {}
    void* GetNativeDevicePointer() override;
    int QueryFeature208() const override { return 0; }
    void SetCurrentDisplay(int) override {}
    bool InitBackend(int) override { return false; }
    void BackendSlot221() override {}
    void BackendSlot222(bool) override {}
    virtual int BackendSlot223() { return 0; }
    RenderSurfaceBase* GetActiveRenderColorSurface(int index) const override { return m_Setup.color[index]; }
    RenderSurfaceBase* GetActiveRenderDepthSurface() const override { return m_Setup.depth; }
    int GetActiveRenderTargetCount() const override { return m_Setup.colorCount; }
    int GetRenderSurfaceStructSize(bool) const override { return static_cast<int>(sizeof(RenderSurfaceMetal)); }

    // Passes: the engine's render-target setup becomes passes, opened lazily when something is encoded
    // and ended by a target change, a blit, a readback or the present.
    void BeginRenderPass(unsigned clearFlags, const ColorRGBAf& color, float depth, int stencil);
    void EnsureRenderPass();
    void EndActiveRenderPass();
    // Ends the open render encoder for the shell's final blit; the next encoding operation opens a new pass.
    void EndRenderEncoderForBlit();
    void SetRenderTargetsFromSetup(const RenderTargetSetup& setup);
    void Clear(unsigned clearFlags, const ColorRGBAf* color, float depth, int stencil) override;
    void SetViewport(const RectInt& rect) override;
    RectInt GetViewport() const override { return m_Viewport; }
    void SetScissorRect(const RectInt& rect) override;
    void DisableScissor() override;
    bool IsScissorEnabled() const override { return false; }
    RectInt GetScissorRect() const override { return m_Scissor; }
    void SetRenderTargetsImpl(const RenderTargetSetup& setup) override;
    void ResolveColorSurface(RenderSurfaceBase* source, RenderSurfaceBase* destination) override;
    void DiscardContents(RenderSurfaceBase*& surface) override;
    bool CaptureScreenshot(int left, int bottom, int width, int height, uint8_t* rgba) override;
    bool ReadbackImage(ImageReference& image, int left, int bottom, int width, int height, int destinationX,
                       int destinationY) override;
    void GrabIntoRenderTexture(RenderSurfaceBase* color, RenderSurfaceBase* depth, int x, int y, int width,
                               int height) override;
    void ResolveDepthIntoTexture(RenderSurfaceBase* color, RenderSurfaceBase* depth) override;
    const RectInt& GetAppliedViewport() const { return m_AppliedViewport; }
    const ClearShaderResources& GetClearResources() const { return m_ClearResources; }
    const RectInt& GetAppliedScissor() const { return m_AppliedScissor; }

    // Render states: one deduplicated copy per descriptor, alive until the device goes.
    const DeviceBlendState* CreateBlendState(const BlendStateDesc& desc) override;
    const DeviceDepthState* CreateDepthState(const DepthStateDesc& desc) override;
    const DeviceStencilState* CreateStencilState(const StencilStateDesc& desc) override;
    const DeviceRasterState* CreateRasterState(const RasterStateDesc& desc) override;
    void SetBlendState(const DeviceBlendState* state) override;
    void SetRasterState(const DeviceRasterState* state) override;
    void SetDepthState(const DeviceDepthState* state) override;
    void SetStencilState(const DeviceStencilState* state, int stencilRef) override;

    // Draws: every changed state is applied right before the draw, from pipeline and depth-stencil caches.
    void DrawBuffers(GfxBuffer* indexBuffer, const VertexStreamSource* streams, int streamCount,
                     const DrawBuffersRange* ranges, int rangeCount, VertexDeclaration* declaration,
                     const DrawBuffersExtra* extra) override;
    void DrawNullGeometry(int topology, int vertexCount, int instanceCount) override;
    void DrawIndexedNullGeometry(int topology, GfxBuffer* indexBuffer, int indexCount, int instanceCount,
                                 int firstIndex) override;
    // Draws whose arguments the GPU reads from a compute buffer; skipped for an identifier without a buffer.
    void DrawNullGeometryIndirect(int topology, ComputeBufferID arguments, unsigned argumentsOffset) override;
    void DrawIndexedNullGeometryIndirect(int topology, GfxBuffer* indexBuffer, ComputeBufferID arguments,
                                         unsigned argumentsOffset) override;
    // Writes the per-draw built-in matrices into the draw's block, binds the stages' constant buffers and
    // closes the block.
    void BeforeDrawCall() override;
    void ApplyDrawState(const VertexDeclarationMetal* declaration, const VertexStreamSource* streams, int streamCount,
                        uint32_t channelMask);
    // A failed build is cached as nil and reported once.
    GPURenderPipelineState* GetPipelineState(const MetalPipelineKey& key);
    GPUDepthStencilState* GetDepthStencilState(const MetalDepthStencilKey& key);
    // A destroyed program's pipelines go with it.
    void EvictPipelinesOf(const GpuProgram* program);
    // Lookups that found their key, per cached pipeline (in key order).
    std::vector<int> GetPipelineHitCounts() const;
    size_t GetPipelineCount() const { return m_Pipelines.size(); }
    const MetalPipelineKey& GetLastDrawKey() const { return m_DrawKey; }

    // Textures by identifier: records in the texture identifier map, uploads, sampler states and bindings.
    void SetTextures(int stage, int count, const GfxTextureBinding* bindings) override;
    void SetTextureParams(TextureID texture, int dimension, int filterMode, int wrapMode, int anisoLevel,
                          bool hasMipMaps, bool sRGB, float mipBias, int compareMode) override;
    void RegisterNativeTexture(TextureID texture, void* nativeTexture, int nativeTarget) override;
    void UnregisterNativeTexture(TextureID texture) override;
    void DeleteTexture(TextureID texture) override;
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
    void UploadTextureCubeArray(TextureID texture, const void* data, size_t dataSize, size_t elementSize, int width,
                                int height, int depth, int format, int mipCount, unsigned uploadFlags,
                                int colorSpace) override;
    void SetTextureName(TextureID texture, const char* name) override;
    void* GetNativeTextureHandle(TextureID texture) override;
    // One state per distinct settings, kept until the device goes.
    GPUSamplerState* GetSamplerState(const MetalSamplerKey& settings);
    // Sends the texture and its sampler to the stage's encoder (when one is open); false without a record.
    bool BindTexture(int stage, int textureSlot, int samplerSlot, TextureID texture);
    static constexpr int kMetalTextureSlots = 32;
    TextureID GetBoundTexture(int stage, int slot) const { return m_BoundTextures[stage][slot]; }
    size_t GetSamplerStateCount() const { return m_Samplers.size(); }

    // Render surfaces: the textures behind them, made once per surface.
    bool CreateColorRenderSurfacePlatform(RenderSurfaceBase* surface, int colorFormat) override;
    bool CreateDepthRenderSurfacePlatform(RenderSurfaceBase* surface, int depthFormat) override;
    void CreateSingleSampleDepthTextures(RenderSurfaceMetal* surface, int depthFormat);
    void DestroyRenderSurfacePlatform(RenderSurfaceBase* surface) override;
    void AliasRenderSurface(RenderSurfaceBase* destination, const RenderSurfaceBase* source) override;
    void SetRenderTargetHintPlatform(RenderSurfaceBase* surface, int bits, int mask) override;
    void SetRenderSurfaceName(RenderSurfaceBase* surface, const char* name) override;
    void GenerateMips(RenderSurfaceBase* surface) override;

    // Compute buffers by identifier: zeroed at creation, with a 4-byte counter before the data for append and
    // counter buffers.
    void CreateComputeBuffer(ComputeBufferID id, int count, int stride, unsigned flags) override;
    void DestroyComputeBuffer(ComputeBufferID id) override;
    MetalComputeBuffer* FindComputeBuffer(ComputeBufferID id) const;
    // Binds a compute buffer as a buffer parameter of the vertex stage (1) or the fragment stage (any other), past
    // its counter.
    void BindComputeBufferForStage(ComputeBufferID id, int bindIndex, int stage);
    // CPU access to compute buffers waits for the command buffers that use them on the GPU.
    void SetComputeBufferData(ComputeBufferID id, const void* data, size_t size) override;
    void GetComputeBufferData(ComputeBufferID id, void* destination, size_t size) override;
    void SetComputeBufferCounterValue(ComputeBufferID id, unsigned value) override;
    void CopyComputeBufferCount(ComputeBufferID source, ComputeBufferID destination,
                                unsigned destinationOffset) override;

    // Compute programs from source text followed by their thread-group size, and their dispatch: one compute encoder
    // per dispatch, opened by BeginComputeDispatch and ended by the dispatch.
    ComputeProgramHandle CreateComputeProgram(const uint8_t* code, size_t size) override;
    void DestroyComputeProgram(ComputeProgramHandle& program) override;
    // Constant data of kernels goes through the constant-buffer ring instead.
    void CreateComputeConstantBuffers(int, const unsigned*, ComputeConstantBufferID*) override {}
    void DestroyComputeConstantBuffers(int, const ComputeConstantBufferID*) override {}
    void UpdateComputeConstantBuffers(int count, const ComputeConstantBufferID* ids, unsigned dirtyMask,
                                      size_t dataSize, const uint8_t* data, const unsigned* offsets,
                                      const unsigned* sizes, const int* bindPoints) override;
    void UpdateComputeResources(const ComputeResourceBindings& resources) override;
    void BeginComputeDispatch(ComputeProgramHandle& program) override;
    void DispatchComputeProgram(ComputeProgramHandle program, unsigned groupsX, unsigned groupsY,
                                unsigned groupsZ) override;
    void DispatchComputeProgramIndirect(ComputeProgramHandle program, ComputeBufferID arguments,
                                        unsigned argumentsOffset) override;
    size_t GetComputePipelineCount() const { return m_ComputePipelines.size(); }

    // For tests and the plug-in interface.
    const RenderTargetSetup& GetCurrentSetup() const { return m_Setup; }
    bool IsPassOpen() const { return m_PassOpen; }
    int32_t GetLastSeenFrame() const { return m_LastSeenFrame; }
    GPUBuffer* GetDefaultVertexStreamBuffer() const { return m_DefaultVertexStream; }
    static RenderSurfaceMetal& BackBufferColorRecord();
    static RenderSurfaceMetal& BackBufferDepthRecord();

private:
    void EndCommandBuffer();
    void ApplyViewportAndScissor();
    void ClearInsidePass(unsigned clearFlags, const ColorRGBAf& color);
    void BuildClearResources();
    void ReleaseClearResources();
    // Pixels of a colour surface after committing and waiting; null when it has no texture.
    void ResetLoadHints();
    bool ReadbackRect(RenderSurfaceBase* surface, int x, int y, int width, int height, std::vector<uint8_t>& bytes,
                      int& format);

    // Writes one stage's applied block: constant-buffer values into the ring, textures through SetTextures.
    void WritePropertyValues(int stage, const GpuProgramParameters& parameters, const uint8_t* data);
    void ReleaseSamplerStates();
    void ReleaseComputeBuffers();
    // Waits until `commandBuffer` (the current one: committed first, and a new one begun) has completed.
    void WaitForGpu(MetalComputeBuffer& buffer, GPUCommandBuffer*& commandBuffer);
    void BindComputeBuffer(ComputeBufferID id, int bindIndex, bool written);
    // Pipelines whose programs were never destroyed.
    void ReleaseComputePipelines();
    void ReleaseDrawStates();

    MetalCommandState m_Commands;
    ConstantBufferRing m_ConstantRing;
    BufferBinding m_BufferBindings[3][ConstantBufferRing::kBindIndexCount];
    std::map<ComputeBufferID, MetalComputeBuffer*> m_ComputeBuffers;
    std::map<GPUFunction*, GPUComputePipelineState*> m_ComputePipelines; // both retained; failed builds kept as nil
    MetalComputeProgram* m_ComputeProgram = nullptr;
    GPUComputePipelineState* m_ComputePipeline = nullptr; // not retained: what was last sent
    AppliedParameterBlock m_PropertyScratch{kMemGfxDevice};
    std::map<MetalSamplerKey, GPUSamplerState*, MetalKeyBytesLess> m_Samplers; // retained
    TextureID m_BoundTextures[kShaderStageCount][kMetalTextureSlots];
    std::map<BlendStateDesc, DeviceBlendState, MetalKeyBytesLess> m_BlendStates;
    std::map<DepthStateDesc, DeviceDepthState, MetalKeyBytesLess> m_DepthStates;
    std::map<StencilStateDesc, DeviceStencilState, MetalKeyBytesLess> m_StencilStates;
    std::map<RasterStateDesc, DeviceRasterState, MetalKeyBytesLess> m_RasterStates;
    const DeviceBlendState* m_BlendState = nullptr;
    const DeviceDepthState* m_DepthState = nullptr;
    const DeviceStencilState* m_StencilState = nullptr;
    const DeviceRasterState* m_RasterState = nullptr;
    struct PipelineEntry
    {
        GPURenderPipelineState* state; // retained; nil when it could not be built
        int hits;
    };
    std::map<MetalPipelineKey, PipelineEntry, MetalKeyBytesLess> m_Pipelines;
    std::map<MetalDepthStencilKey, GPUDepthStencilState*, MetalKeyBytesLess> m_DepthStencils; // retained
    GPURenderPipelineState* m_CurrentPipeline = nullptr;
    bool m_PipelineSent = false;
    MetalPipelineKey m_DrawKey{};
    GpuProgram* m_StagePrograms[kShaderStageCount] = {};
    const GpuProgramParameters* m_StageProgramParameters[kShaderStageCount] = {};
    VertexDeclarationCacheMetal m_VertexDeclarations;
    bool m_RasterStateDirty = true;
    bool m_DepthStencilStateDirty = true;
    bool m_TexturesDirty = true;
    int32_t m_StencilRef = -1;
    RectInt m_Viewport{}; // as the caller gave them
    RectInt m_Scissor{};
    RectInt m_AppliedViewport{}; // flipped on the back buffer, sent to every new encoder
    RectInt m_AppliedScissor{};
    GPUBuffer* m_DefaultVertexStream = nullptr; // four 1.0 floats for channels a mesh lacks
    int32_t m_LastSeenFrame = -1;
    bool m_OddNegativeScale = false;
    bool m_Wireframe = false;
    bool m_SRGBWrite = false;
    // Shared with the completion handlers: a frame completing after the device went still signals live memory.
    std::shared_ptr<CappedSemaphore> m_FrameSemaphore = std::make_shared<CappedSemaphore>(kMaxFramesInFlight);
    RenderTargetSetup m_Setup;
    bool m_PassOpen = false;
    ClearShaderResources m_ClearResources;
};

// Fills the capabilities record from the device's name, feature sets and sample counts.
void InitMetalGraphicsCaps(GPUDevice& device, GraphicsCaps& caps);

// Creates the device when the shell has a framework device, else null.
GfxDevice* CreateGfxDeviceMetal();
// The shell's command queue, fetched at every frame start.
GPUCommandQueue* GetMetalCommandQueueForFrame();
// The device's current command buffer, retained and autoreleased; the shell presents on it.
GPUCommandBuffer* GetCurrentMetalCommandBuffer();
// Runs a member function inside an autorelease pool (the render worker runs device work this way).
template <typename T> void InvokeWithAutoreleasePool(T* object, void (T::*function)());
// Registers the device factory for the phone GPU kind; returns the previous one.
RealGfxDeviceFactory RegisterGfxDeviceMetal();

template <typename T> void InvokeWithAutoreleasePool(T* object, void (T::*function)())
{
    GPUAutoreleasePool pool;
    (object->*function)();
}
