#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Jobs/JobFence.h"
#include "Runtime/Core/Math/ColorRGBAf.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Core/Math/Vector4f.h"
#include "Runtime/Core/Memory/HandleAllocator.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/DeviceStateDescs.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GeometryJobs.h"
#include "Runtime/GfxDevice/GfxBuffer.h"
#include "Runtime/GfxDevice/GfxDeviceForward.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/GfxDevice/GfxDeviceStats.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/RenderSurface.h"

// Built-in shader values the base keeps, by index of their built-in names (BuiltinShaderParams.h).
constexpr int kBuiltinVectorLightPositionFirst = 8; // eight light positions, x starts at 1
constexpr int kBuiltinVectorLightPositionCount = 8;
constexpr int kBuiltinVectorProjectionParams = 38;
constexpr int kBuiltinVectorScreenParams = 39;
constexpr int kBuiltinVectorStereoEyeIndex = 109;
constexpr int kBuiltinMatrixProjection = 0; // the device projection
constexpr int kBuiltinMatrixView = 1;
constexpr int kBuiltinMatrixInverseView = 2;
constexpr int kBuiltinMatrixViewProjection = 3;

// Program stages; 0 stands for compute where one stage is meant.
constexpr int kShaderStageCount = 6;
constexpr int kShaderStageVertex = 1;
constexpr int kShaderStageFragment = 2;
// The stage kind of a program that holds every stage (a GL program).
constexpr int kGpuProgramStageAll = 6;

// Bits of the transform dirty mask.
enum GfxTransformDirty : uint32_t
{
    kWorldChanged = 1,
    kViewChanged = 2,
    kProjectionChanged = 4,
};

// Bit of a transform type: the world transform mirrors (odd negative scale).
constexpr unsigned kTransformOddNegativeScale = 4;

// What an operation the device does not implement answers: null, false, 0.
template <typename Ret> constexpr Ret DefaultGfxResult()
{
    if constexpr (!std::is_void_v<Ret>)
        return Ret{};
}
template <typename... Args> constexpr void IgnoreGfxArguments(const Args&...) {}

// The one interface through which rendering code talks to the graphics hardware. The base keeps the
// state every device shares (matrices, marks, statistics, back-buffer records, buffer lists) and
// implements the operations no back end changes; see GfxDeviceSlots.h for the operations in order.
class GfxDevice
{
public:
    GfxDevice();
    virtual ~GfxDevice();
    GfxDevice(const GfxDevice&) = delete;
    GfxDevice& operator=(const GfxDevice&) = delete;

#define VANTO_GFX_DECLARE_PURE(Ret, Name, Params, Args, Qual) virtual Ret Name Params Qual = 0;
#define VANTO_GFX_DECLARE_BASE(Ret, Name, Params, Args, Qual) virtual Ret Name Params Qual;
#define VANTO_GFX_DECLARE_NOOP(Ret, Name, Params, Args, Qual)                                                          \
    virtual Ret Name Params Qual                                                                                       \
    {                                                                                                                  \
        IgnoreGfxArguments Args;                                                                                       \
        return DefaultGfxResult<Ret>();                                                                                \
    }
#define VANTO_GFX_DECLARE_SLOT(slot, Name, Ret, Params, Args, Qual, Kind)                                              \
    VANTO_GFX_DECLARE_##Kind(Ret, Name, Params, Args, Qual)
    VANTO_GFX_DEVICE_SLOTS(VANTO_GFX_DECLARE_SLOT)

    // Kind and marks.
    GfxDeviceRenderer GetRenderer() const
    {
        return m_Renderer;
    }
    bool IsInsideFrame() const
    {
        return m_InsideFrame;
    }
    bool IsRecording() const
    {
        return m_IsRecording;
    }
    bool IsThreadable() const
    {
        return m_IsThreadable;
    }
    int GetMaxBufferedFrames() const
    {
        return m_MaxBufferedFrames;
    }

    // The dynamic vertex buffer, made through CreateDynamicVBO on first use (once, also when two
    // threads ask at once); null when the device makes none.
    DynamicVBO* GetDynamicVBO();
    // Deletes the dynamic vertex buffer; the next GetDynamicVBO makes a new one.
    void ReleaseDynamicVBO();
    // Deletes the dynamic vertex buffer if it stamps its chunks by the main thread's frame counter: a worker
    // that drives the device makes its own.
    void ReleaseMainThreadDynamicVBO();

    // After the device re-created its API objects (context loss): the engine's objects of the kinds in
    // `flags` (GfxReloadFlags) are made again on the main thread, at once when this is the current device,
    // else at the main thread's next chance. Shaders cannot be; asking for them is reported.
    void ReloadGraphicsResources(unsigned flags);

    // Stores the setup's mip level, cube face and depth slice, then makes it current.
    void SetRenderTargets(const RenderTargetSetup& setup);
    // Width and height are not above the capabilities' maximum render-texture size.
    bool IsRenderTargetSizeValid(int width, int height, int colorFormat, int depthFormat) const;
    int GetActiveCubeFace() const
    {
        return m_CubeFace;
    }
    int GetActiveMipLevel() const
    {
        return m_MipLevel;
    }
    int GetActiveDepthSlice() const
    {
        return m_DepthSlice;
    }

    // A record of the source's kind holding a copy of it under a new texture identifier.
    RenderSurfaceBase* CloneRenderSurface(TextureID newTexture, const RenderSurfaceBase* source);

    void SetStereoEyeIndex(int eye);
    int GetStereoEyeIndex() const
    {
        return m_StereoEye;
    }

    // A vertex stream standing in for a channel a mesh lacks, of at least `vertexCount` entries of
    // 8 bytes: kind 1 holds normal-like data, kind 0 opaque white. Null when the device makes no
    // vertex buffers.
    struct DefaultVertexStream
    {
        GfxBuffer* buffer = nullptr;
        unsigned stride = 8;
    };
    DefaultVertexStream GetDefaultVertexStream(int kind, unsigned vertexCount);
    // Deletes the default streams through DeleteBuffer; device destructors call it while their
    // DeleteBuffer still works.
    void ReleaseDefaultVertexStreams();

    // The device's lists of live buffers, by kind. LinkBuffer moves a buffer to the front of its
    // kind's list; UnlinkBuffer takes it out of whichever list holds it.
    void LinkBuffer(GfxBuffer* buffer);
    static void UnlinkBuffer(GfxBuffer* buffer);
    GfxBuffer* GetFirstBuffer(GfxBufferKind kind) const
    {
        return m_BufferLists[kind];
    }

    // Waits for this fence in the next SyncPendingJobs or BatchFrameMaintenance.
    void AddPendingJobFence(const JobFence& fence);
    // Waits for every device job still pending (the list of job fences) and clears the list, so that no earlier
    // device work is running when it returns.
    void BatchFrameMaintenance();

    GfxDeviceStats& GetFrameStats()
    {
        return m_Stats;
    }
    const GfxDeviceStats& GetFrameStats() const
    {
        return m_Stats;
    }
    const GfxDeviceStats& GetSavedStats() const
    {
        return m_SavedStats;
    }

    // Built-in shader values and render-state extras, as programs and back ends read them.
    const Vector4f& GetBuiltinVector(int index) const
    {
        return m_BuiltinVectors[index];
    }
    const Matrix4x4f& GetBuiltinMatrix(int index) const
    {
        return m_BuiltinMatrices[index];
    }
    // A built-in texture: its id (0 for none) and dimension.
    TextureID GetBuiltinTextureID(int index) const
    {
        return static_cast<TextureID>(m_BuiltinTextures[index][0]);
    }
    int GetBuiltinTextureDimension(int index) const
    {
        return m_BuiltinTextures[index][1];
    }
    void SetBuiltinTexture(int index, TextureID texture, int dimension)
    {
        m_BuiltinTextures[index][0] = static_cast<int32_t>(texture);
        m_BuiltinTextures[index][1] = dimension;
    }
    // Reaches the programs with the next constant upload.
    void SetBuiltinVector(int index, const Vector4f& value)
    {
        m_BuiltinVectors[index] = value;
    }
    void SetBuiltinMatrix(int index, const Matrix4x4f& value)
    {
        m_BuiltinMatrices[index] = value;
    }
    bool GetInvertProjectionMatrix() const
    {
        return m_InvertProjectionMatrix;
    }
    bool GetUserBackfaceMode() const
    {
        return m_UserBackfaceMode;
    }
    int GetForcedCullMode() const
    {
        return m_ForcedCullMode;
    }
    int GetGlobalStencilRefBits() const
    {
        return m_GlobalStencilRefBits;
    }
    // The stencil reference of a pass applied without its stencil state, kept for the render loop that sets
    // its own stencil state and merges the reference into it.
    void SetStateOption(int stencilRef)
    {
        m_PassStencilRef = stencilRef;
    }
    int GetPassStencilRef() const
    {
        return m_PassStencilRef;
    }
    float GetGlobalDepthBias() const
    {
        return m_GlobalDepthBias;
    }
    float GetGlobalSlopeDepthBias() const
    {
        return m_GlobalSlopeDepthBias;
    }
    uint32_t GetTransformDirtyMask() const
    {
        return m_TransformDirty;
    }
    int GetStereoRenderingMode() const
    {
        return m_StereoRenderingMode;
    }

    // The current immediate-mode vertex: what ImmediateVertex appends.
    struct ImmediateVertexState
    {
        Vector3f position;
        Vector3f normal;
        ColorRGBAf color{1.0f, 1.0f, 1.0f, 1.0f};
        Vector3f texCoords[4];
    };
    const ImmediateVertexState& GetImmediateVertex() const
    {
        return m_ImmediateVertex;
    }

    // Geometry jobs: a handle for one job of ScheduleGeometryJobs, valid until EndGeometryJob or
    // EndGeometryJobFrame.
    uint32_t AllocateGeometryJobHandle();
    bool IsGeometryJobHandleValid(uint32_t handle) const;
    // Waits for the job of a table index and ends its buffer writes or its chunk; the threaded client's worker
    // finishes jobs by index, as the handles belong to the client.
    void FinishGeometryJobEntry(uint32_t index);

    // Immediate-mode vertex layout: every channel as floats, 88 bytes a vertex.
    static constexpr unsigned kImmediateStride = 88;
    static constexpr unsigned kImmediateChunkVertices = 768;
    static constexpr unsigned kImmediateDefaultChannelMask = 0x7F;

    // Whether a mesh may be transformed into a dynamic batch on the CPU: at most 300 vertices and 900
    // vertex attributes for the channels asked, index data present, and the layout's batching flag.
    static bool CanDynamicBatchMesh(const DynamicBatchMeshInfo& mesh, unsigned channelMask, unsigned vertexCount);
    static constexpr unsigned kDynamicBatchMaxVertices = 300;
    static constexpr unsigned kDynamicBatchMaxAttributes = 900;

    // Transforms `vertexCount` packed source vertices (position, normal when flags bit 1, 12 bytes of colour
    // and texture coordinate, tangent when flags bit 7) through `transform` into *vertexOut and copies the
    // indices into *indexOut adding `indexOffset`; both pointers advance past what was written.
    static void AppendTransformedGeometry(uint8_t*& vertexOut, uint16_t*& indexOut, unsigned flags, const void* source,
                                          const Matrix4x4f& transform, unsigned vertexCount, const uint16_t* indices,
                                          unsigned indexCount, unsigned indexOffset);

    // Parameter state per program stage; back ends point a stage at the data of the program they bind.
    struct StageParameters
    {
        int64_t key = -1;
        int32_t count = 0;
        int64_t data = 0;
        bool dirty = false;
    };

protected:
    // Clears what construction sets up: statistics counters, marks, stereo values, depth bias,
    // forced cull mode, stage pointers, the dynamic vertex buffer and default streams.
    void ResetState();

    // Built-in shader values.
    Vector4f m_BuiltinVectors[kBuiltinVectorCount];
    Matrix4x4f m_BuiltinMatrices[kBuiltinMatrixCount];
    int32_t m_BuiltinTextures[kBuiltinTextureCount][5];

    // Transform state.
    Matrix4x4f m_WorldMatrix;
    Matrix4x4f m_ProjectionMatrix; // as last given to SetProjectionMatrix
    Matrix4x4f m_WorldViewMatrix;
    uint32_t m_TransformDirty = 0;

    GfxDeviceStats m_Stats;
    GfxDeviceStats m_SavedStats;

    // Frame and target marks.
    bool m_InsideFrame = false;
    bool m_IsRecording = false;  // the client's display-list recording
    bool m_IsThreadable = false; // set by back ends during initialisation
    int32_t m_CubeFace = 0;
    int32_t m_MipLevel = 0;
    int32_t m_DepthSlice = 0;
    int32_t m_StereoEye = 0;
    int32_t m_StereoRenderingMode = 0;

    GfxBuffer* m_DefaultVertexStreams[2] = {};

    StageParameters* m_StageParameters[kShaderStageCount] = {};
    StageParameters m_StageParameterRecords[kShaderStageCount];

    // Render-state extras.
    float m_GlobalDepthBias = 0.0f;
    float m_GlobalSlopeDepthBias = 0.0f;
    int32_t m_GlobalStencilRefBits = 0;
    int32_t m_PassStencilRef = 0;
    bool m_InvertProjectionMatrix = false;
    bool m_UserBackfaceMode = false;
    int32_t m_ForcedCullMode = kCullUnknown;
    GfxDeviceRenderer m_Renderer = kGfxRendererNull;
    int32_t m_MaxBufferedFrames = 0;
    int32_t m_BackendFrameSetting = 0; // set by the back ends (Metal 2)

    // Back-buffer records; the back ends allocate them.
    RenderSurfaceBase* m_BackBufferColor = nullptr;
    RenderSurfaceBase* m_BackBufferDepth = nullptr;

    ImmediateVertexState m_ImmediateVertex;

    // The open immediate-mode primitive: open while writePointer is set.
    struct ImmediateModeState
    {
        unsigned channelMask = kImmediateDefaultChannelMask;
        uint8_t* writePointer = nullptr;
        DynamicVBOChunkHandle chunk;
        ImmediateVertexState savedStripVertex;
        int topology = 0;
        unsigned vertexCount = 0;
    };
    ImmediateModeState m_Immediate;

    // One geometry job by table index: the mapped buffers of ScheduleGeometryJobs, or the chunk counts of
    // ScheduleDynamicVBOGeometryJobs.
    struct GeometryJobEntry
    {
        GfxBuffer* vertexBuffer = nullptr;
        GfxBuffer* indexBuffer = nullptr;
        uint32_t vertexBytes = 0;
        uint32_t indexBytes = 0;
        JobFence fence;
        uint32_t chunkVertexCount = 0;
        uint32_t chunkIndexCount = 0;
    };
    dynamic_array<GeometryJobEntry> m_GeometryJobs{kMemGfxDevice};
    DynamicVBOChunkHandle m_GeometryJobChunk; // the chunk of the last ScheduleDynamicVBOGeometryJobs
    HandleAllocator m_GeometryJobHandles{kMemDynamicArray};

    // The open dynamic batch.
    struct DynamicBatchState
    {
        bool inBatch = false;
        int64_t startTicks = 0;
        uint32_t channelWord = 0; // the channel set drawn with, copied at the start
        unsigned channelMask = 0;
        unsigned stride = 0;
        VertexDeclaration* declaration = nullptr;
        unsigned maxVertices = 0;
        unsigned indexCapacity = 0;
        int topology = 0;
        DynamicVBOChunkHandle chunk;
        uint8_t* vertexWrite = nullptr;
        uint16_t* indexWrite = nullptr;
        unsigned indexCount = 0;
        unsigned vertexCount = 0;
        unsigned meshCount = 0;
    };
    DynamicBatchState m_DynamicBatch;

private:
    void ReserveGeometryJobTable();
    GeometryJobEntry& GeometryJobEntryAt(uint32_t index);
    bool ImmediateTakeChunk();
    void ImmediateFinishChunk();
    VertexDeclaration* ImmediateDeclaration(unsigned channelMask);

protected:
    dynamic_array<JobFence> m_PendingJobFences{kMemDynamicArray};
    DynamicVBO* m_DynamicVBO = nullptr;
    GfxBuffer* m_BufferLists[2] = {};
};

// A GfxDevice that a render worker thread can drive: the back ends derive from it. Programs are
// bound through SetShadersThreadable, never SetShadersMainThread.
class GfxThreadableDevice : public GfxDevice
{
public:
    // Reports the misuse and does nothing else.
    void SetShadersMainThread(SubProgram* const* stages, const ShaderPropertySheet* localProperties,
                              const ShaderPropertySheet* fallbackProperties) override;

#define VANTO_GFX_DECLARE_THREADABLE_SLOT(slot, Name, Ret, Params, Args, Qual, Kind)                                   \
    VANTO_GFX_DECLARE_##Kind(Ret, Name, Params, Args, Qual)
    VANTO_GFX_THREADABLE_DEVICE_SLOTS(VANTO_GFX_DECLARE_THREADABLE_SLOT)
#undef VANTO_GFX_DECLARE_THREADABLE_SLOT
};

#undef VANTO_GFX_DECLARE_SLOT
#undef VANTO_GFX_DECLARE_PURE
#undef VANTO_GFX_DECLARE_BASE
#undef VANTO_GFX_DECLARE_NOOP

// The current device: the client when there is one, else the real device. Callers of GetGfxDevice
// assume it exists.
GfxDevice& GetGfxDevice();
GfxDevice* GetUncheckedGfxDevice();
bool IsGfxDeviceCreated();
// The back-end device behind a client, else the current device.
GfxDevice& GetRealGfxDevice();
GfxDevice* GetUncheckedRealGfxDevice();
// True without a separate real device; else whether the calling thread owns the real device.
bool IsRealGfxDeviceOwnerThread();
// Stores the real device behind a client and makes the calling thread its owner.
void SetRealGfxDevice(GfxDevice* device);
void SetRealGfxDeviceOwnerThread();
// Makes `device` (not owned; null for none) the current device.
void SetGfxDevice(GfxDevice* device);
// SyncPendingJobs on the current device, when there is one; resource destruction calls it first.
void SyncPendingJobsOnCurrentDevice();

// Whether graphics jobs are on in the player settings; the settings register the query, and
// without one they are off.
using GraphicsJobsQuery = bool (*)();
void SetGraphicsJobsQuery(GraphicsJobsQuery query);
bool GraphicsJobsEnabled();
