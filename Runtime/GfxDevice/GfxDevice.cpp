/*
 * Holds the state and default behaviour that concrete graphics devices build on. Transform setters
 * store matrices and mark them dirty, and the world-view product is computed only when it is asked
 * for. Render surfaces are made by allocating a zeroed record, filling its common fields and
 * passing it to a platform hook; destruction runs the other way. The dynamic VBO and the default
 * vertex streams are created on first use and kept until released. Buffers are threaded into one
 * list per kind, which the device can empty without owning them.
 */
#include "Runtime/GfxDevice/GfxDevice.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>

#include "Runtime/Core/Interfaces/IVRDevice.h"
#include "Runtime/Core/Interfaces/ModuleInterfaceSlots.h"
#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Math/MatrixArrayMath.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Core/Threads/ThreadSharedObject.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDeviceAsyncCommand.h"
#include "Runtime/GfxDevice/GfxDeviceCreation.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/NativePluginCallbacks.h"
#include "Runtime/GfxDevice/TextureIdMap.h"

namespace
{
// Identifiers are handed out from any thread and never reused.
constinit std::atomic<TextureID> s_TextureIDCounter{10};
// Starts at 0 so that the first identifier handed out is 1.
constinit std::atomic<ComputeBufferID> s_ComputeBufferIDCounter{0};

// The first GetDynamicVBO of two threads at once makes one buffer.
Mutex& DynamicVBOCreationMutex()
{
    // Constructed on the first call, which the language makes thread-safe. One mutex serves all
    // devices, so creating dynamic VBOs on two devices is serialised as well.
    static Mutex mutex;
    return mutex;
}

Matrix4x4f IdentityMatrix()
{
    Matrix4x4f identity;
    identity.SetIdentity();
    return identity;
}
} // namespace

GfxDevice::GfxDevice()
{
    for (int i = 0; i < kBuiltinVectorLightPositionCount; ++i)
        m_BuiltinVectors[kBuiltinVectorLightPositionFirst + i].x = 1.0f;
    for (auto& texture : m_BuiltinTextures)
    {
        const int32_t initial[5] = {0, 0, 1, 0, -1};
        std::copy(std::begin(initial), std::end(initial), texture);
    }
    m_WorldMatrix = IdentityMatrix();
    m_ProjectionMatrix = IdentityMatrix();
    m_WorldViewMatrix = IdentityMatrix();
    ResetState();
}

GfxDevice::~GfxDevice()
{
    // The derived parts are already gone, so virtual calls made from here run this class's
    // versions. A back end whose own overrides are needed for this cleanup has to do it in its own
    // destructor.
    EndGeometryJobFrame();
    ReleaseDynamicVBO();
    // Buffers still listed belong to the back end that made them; the lists only forget them.
    for (GfxBuffer*& first : m_BufferLists)
    {
        // The first buffer's prevLink is the address of this list head, so each UnlinkBuffer moves
        // the head on to the next buffer and the loop ends. Iterating over copies of the heads
        // would never advance.
        while (first != nullptr)
            UnlinkBuffer(first);
    }
    ForgetDestroyedGfxDevice(*this);
}

void GfxDevice::ResetState()
{
    m_Stats.ResetCounters();
    m_SavedStats.ResetCounters();
    m_InsideFrame = false;
    m_IsRecording = false;
    m_IsThreadable = false;
    m_CubeFace = 0;
    m_MipLevel = 0;
    m_DepthSlice = 0;
    m_StereoEye = 0;
    m_StereoRenderingMode = 0;
    m_GlobalDepthBias = 0.0f;
    m_GlobalSlopeDepthBias = 0.0f;
    m_ForcedCullMode = kCullUnknown;
    for (int stage = 0; stage < kShaderStageCount; ++stage)
        m_StageParameters[stage] = &m_StageParameterRecords[0];
    // These pointers are dropped, not freed. On a device that has already been used,
    // ReleaseDynamicVBO and ReleaseDefaultVertexStreams must come first, or the objects are lost.
    m_DynamicVBO = nullptr;
    m_DefaultVertexStreams[0] = nullptr;
    m_DefaultVertexStreams[1] = nullptr;
    m_ImmediateVertex = ImmediateVertexState();
    m_Immediate = ImmediateModeState();
    m_DynamicBatch = DynamicBatchState();
}

// Runs on both sides of plugin code through BeforePluginEvent and AfterPluginEvent. Matrices,
// render target selection and statistics are kept.
void GfxDevice::InvalidateState()
{
    m_UserBackfaceMode = false;
    m_ForcedCullMode = kCullUnknown;
    m_ImmediateVertex = ImmediateVertexState();
}

void GfxDevice::BeforePluginEvent()
{
    InvalidateState();
}

void GfxDevice::AfterPluginEvent()
{
    InvalidateState();
}

void GfxDevice::SetActiveTier(int tier)
{
    GetGraphicsCaps().activeTier = tier;
}

void GfxDevice::SetMaxBufferedFrames(int count)
{
    m_MaxBufferedFrames = count;
}

void GfxDevice::SetInvertProjectionMatrix(bool invert)
{
    // The sign change below is relative to the stored matrix, so repeating a call with the same
    // value would undo it without this return.
    if (invert == m_InvertProjectionMatrix)
        return;
    m_InvertProjectionMatrix = invert;
    m_BuiltinVectors[kBuiltinVectorProjectionParams].x = invert ? -1.0f : 1.0f;
    // Each change flips the y row, so two changes restore it.
    Matrix4x4f& projection = m_BuiltinMatrices[kBuiltinMatrixProjection];
    projection[5] = -projection[5];
    projection[13] = -projection[13];
    UpdateViewProjectionMatrix();
}

void GfxDevice::SetGlobalStencilRefBits(int bits)
{
    m_GlobalStencilRefBits = bits;
}

void GfxDevice::SetWorldMatrixAndType(const Matrix4x4f& matrix, unsigned transformType)
{
    SetWorldMatrix(matrix);
    SetOddNegativeScale((transformType & kTransformOddNegativeScale) != 0);
}

void GfxDevice::SetWorldMatrix(const Matrix4x4f& matrix)
{
    m_WorldMatrix = matrix;
    // Only marks the product as stale; several world changes between two draws cost one
    // multiplication at most, in GetWorldViewMatrix.
    m_TransformDirty |= kWorldChanged;
}

void GfxDevice::SetViewMatrix(const Matrix4x4f& matrix)
{
    m_TransformDirty |= kWorldChanged | kViewChanged;
    m_BuiltinMatrices[kBuiltinMatrixView] = matrix;
    // A view matrix that cannot be inverted gets an identity inverse, so no stale inverse from an
    // earlier view remains.
    if (!matrix.InvertAffine(m_BuiltinMatrices[kBuiltinMatrixInverseView]))
        m_BuiltinMatrices[kBuiltinMatrixInverseView].SetIdentity();
    // A new view discards the world matrix, so callers must set the view first and the world
    // matrix after it.
    m_WorldMatrix.SetIdentity();
    UpdateViewProjectionMatrix();
}

void GfxDevice::SetProjectionMatrix(const Matrix4x4f& matrix)
{
    Matrix4x4f& deviceProjection = m_BuiltinMatrices[kBuiltinMatrixProjection];
    deviceProjection = matrix;
    // Keeps the matrix as given for GetProjectionMatrix, while the built-in copy is converted in
    // place below for GetDeviceProjectionMatrix. The view-projection product is not refreshed
    // here; that takes a call to UpdateViewProjectionMatrix.
    m_ProjectionMatrix = matrix;
    // The clip space is the executing device's: behind a client, the real device converts.
    const GfxDevice* converter = GetUncheckedRealGfxDevice();
    if (converter == nullptr)
        converter = this;
    converter->CalculateDeviceProjectionMatrix(deviceProjection, GetGraphicsCaps().usesOpenGLDepthRange,
                                               m_InvertProjectionMatrix);
    m_TransformDirty |= kProjectionChanged;
}

void GfxDevice::UpdateViewProjectionMatrix()
{
    MultiplyMatrices4x4(m_BuiltinMatrices[kBuiltinMatrixProjection], m_BuiltinMatrices[kBuiltinMatrixView],
                        m_BuiltinMatrices[kBuiltinMatrixViewProjection]);
}

const Matrix4x4f& GfxDevice::GetWorldViewMatrix()
{
    if ((m_TransformDirty & (kWorldChanged | kViewChanged)) != 0)
    {
        MultiplyMatrices4x4(m_BuiltinMatrices[kBuiltinMatrixView], m_WorldMatrix, m_WorldViewMatrix);
        // Clears just the two bits this product depends on; kProjectionChanged stays set.
        m_TransformDirty &= ~static_cast<uint32_t>(kWorldChanged | kViewChanged);
    }
    return m_WorldViewMatrix;
}

const Matrix4x4f& GfxDevice::GetWorldMatrix() const
{
    return m_WorldMatrix;
}

const Matrix4x4f& GfxDevice::GetViewMatrix() const
{
    return m_BuiltinMatrices[kBuiltinMatrixView];
}

const Matrix4x4f& GfxDevice::GetProjectionMatrix() const
{
    return m_ProjectionMatrix;
}

const Matrix4x4f& GfxDevice::GetDeviceProjectionMatrix() const
{
    return m_BuiltinMatrices[kBuiltinMatrixProjection];
}

void GfxDevice::CalculateDeviceProjectionMatrix(Matrix4x4f& matrix, bool usesOpenGLDepthRange, bool invertY) const
{
    // Such APIs take clip-space z from -w to w as it is.
    if (usesOpenGLDepthRange)
        return;
    // Maps clip-space z from -w..w to 0..w. With 0.5, z = -w gives -0.5w + 0.5w = 0 and z = w
    // gives w; with -0.5 the ends swap, so the near plane lands on w and the far plane on 0.
    const float scale = GetGraphicsCaps().usesReversedZBuffer ? -0.5f : 0.5f;
    for (int column = 0; column < 4; ++column)
    {
        if (invertY)
            matrix.Get(1, column) = -matrix.Get(1, column);
        matrix.Get(2, column) = scale * matrix.Get(2, column) + 0.5f * matrix.Get(3, column);
    }
}

void GfxDevice::SetShaderPropertiesShared(const ShaderPropertySheet* properties)
{
    if (properties != nullptr)
        SetShaderPropertiesCopied(*properties);
}

void GfxDevice::DestroyGpuProgram(GpuProgram* program)
{
    VantoDelete(program, kMemGfxDevice);
}

void GfxDevice::BatchFrameMaintenance()
{
    // Waits for every fence before the list is emptied, so no job added through AddPendingJobFence
    // is forgotten while still running.
    for (JobFence& fence : m_PendingJobFences)
        SyncFence(fence);
    m_PendingJobFences.clear();
}

void GfxDevice::SyncPendingJobs()
{
    BatchFrameMaintenance();
    if (GraphicsJobsEnabled())
        EndOfFrameCleanup();
}

void GfxDevice::AddPendingJobFence(const JobFence& fence)
{
    m_PendingJobFences.push_back(fence);
}

void GfxDevice::RecordSetPassCall()
{
    ++m_Stats.draws.setPassCalls;
}

void GfxDevice::ReleaseSharedMeshData(ThreadSharedObject* data)
{
    if (data != nullptr)
        data->Release();
}

void GfxDevice::ReleaseSharedTextureData(ThreadSharedObject* data)
{
    if (data != nullptr)
        data->Release();
}

void GfxDevice::ReleaseSharedObject(ThreadSharedObject* object)
{
    if (object != nullptr)
        object->Release();
}

RenderSurfaceBase* GfxDevice::CreateRenderColorSurface(TextureID textureID, int width, int height, int samples,
                                                       int depth, int dimension, int colorFormat, unsigned createFlags)
{
    RenderSurfaceBase* surface = AllocRenderSurface(true);
    surface->textureID = textureID;
    surface->width = width;
    surface->height = height;
    surface->samples = samples;
    surface->depth = depth;
    surface->flags = createFlags;
    surface->dimension = dimension;
    surface->isBackBuffer = 0;
    // The hook receives only the record and the format, so the common fields have to be filled
    // before it. Failure does not return null: the caller gets a record flagged
    // kRenderSurfaceCreationFailed, which still has to be destroyed.
    if (!CreateColorRenderSurfacePlatform(surface, colorFormat))
        surface->flags |= kRenderSurfaceCreationFailed;
    return surface;
}

RenderSurfaceBase* GfxDevice::CreateRenderDepthSurface(TextureID textureID, int width, int height, int samples,
                                                       int dimension, int depthFormat, unsigned createFlags)
{
    constexpr int kTextureDimension2DArray = 5;
    RenderSurfaceBase* surface = AllocRenderSurface(false);
    surface->textureID = textureID;
    surface->width = width;
    surface->height = height;
    surface->samples = samples;
    // A 2D array gets depth 2 whatever the caller wants, as there is no depth parameter here; any
    // other dimension gets 1.
    surface->depth = dimension == kTextureDimension2DArray ? 2 : 1;
    surface->flags = createFlags;
    surface->dimension = dimension;
    surface->isBackBuffer = 0;
    if (!CreateDepthRenderSurfacePlatform(surface, depthFormat))
        surface->flags |= kRenderSurfaceCreationFailed;
    return surface;
}

void GfxDevice::DestroyRenderSurface(RenderSurfaceBase*& surface)
{
    // Back-buffer records belong to the device; the caller keeps its pointer to them.
    if (surface == nullptr || surface->isBackBuffer != 0)
        return;
    // The order matters: pending jobs finish first, then the platform part is released while the
    // record is still readable, and only then is the record's memory freed.
    SyncPendingJobsOnCurrentDevice();
    DestroyRenderSurfacePlatform(surface);
    DeallocRenderSurface(surface);
    surface = nullptr;
}

int GfxDevice::GetActiveRenderTargetWidth() const
{
    const RenderSurfaceBase* color = GetActiveRenderColorSurface(0);
    return color != nullptr ? color->width : 0;
}

int GfxDevice::GetActiveRenderTargetHeight() const
{
    const RenderSurfaceBase* color = GetActiveRenderColorSurface(0);
    return color != nullptr ? color->height : 0;
}

RenderSurfaceBase* GfxDevice::GetBackBufferColorSurface() const
{
    return m_BackBufferColor;
}

RenderSurfaceBase* GfxDevice::GetBackBufferDepthSurface() const
{
    return m_BackBufferDepth;
}

void GfxDevice::SetBackBufferSurfaces(RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    if (m_BackBufferColor != nullptr && color != nullptr)
    {
        // Overwrites the contents of the existing record instead of swapping pointers, so pointers
        // handed out by GetBackBufferColorSurface stay valid. The copy also replaces isBackBuffer
        // with the source's value, which is why it is set again afterwards.
        AliasRenderSurface(m_BackBufferColor, color);
        m_BackBufferColor->isBackBuffer = 1;
    }
    if (m_BackBufferDepth != nullptr && depth != nullptr)
    {
        AliasRenderSurface(m_BackBufferDepth, depth);
        m_BackBufferDepth->isBackBuffer = 1;
    }
}

RenderSurfaceBase* GfxDevice::AllocRenderSurface(bool color)
{
    // A record is never smaller than the common head, whatever a device answers.
    const size_t size = std::max<size_t>(static_cast<size_t>(std::max(GetRenderSurfaceStructSize(color), 0)),
                                         sizeof(RenderSurfaceBase));
    void* memory = VANTO_MALLOC_ALIGNED(kMemGfxDevice, size, 16);
    // The record is raw memory and no constructor runs, so this is what gives the
    // platform-specific tail its defined starting value of zero.
    std::memset(memory, 0, size);
    RenderSurfaceBase* surface = static_cast<RenderSurfaceBase*>(memory);
    surface->samples = 1;
    surface->isColor = color ? 1 : 0;
    return surface;
}

void GfxDevice::DeallocRenderSurface(RenderSurfaceBase* surface)
{
    VANTO_FREE(kMemGfxDevice, surface);
}

void GfxDevice::AliasRenderSurface(RenderSurfaceBase* destination, const RenderSurfaceBase* source)
{
    // The size follows the source's kind, so the destination must have been allocated for the same
    // kind, or the copy could run past its end.
    const size_t size = std::max<size_t>(
        static_cast<size_t>(std::max(GetRenderSurfaceStructSize(source->isColor != 0), 0)), sizeof(RenderSurfaceBase));
    std::memmove(static_cast<void*>(destination), source, size);
}

RenderSurfaceBase* GfxDevice::CloneRenderSurface(TextureID newTexture, const RenderSurfaceBase* source)
{
    RenderSurfaceBase* clone = AllocRenderSurface(source->isColor != 0);
    AliasRenderSurface(clone, source);
    // The aliasing above has overwritten the clone's textureID with the source's. It is saved
    // before the new one goes in, because the hook needs both: the new one in the record and the
    // old one as an argument.
    const TextureID sourceTexture = clone->textureID;
    clone->textureID = newTexture;
    AliasRenderSurfaceTexture(clone, sourceTexture);
    return clone;
}

bool GfxDevice::IsValidRenderTargetCount(int colorCount, int otherCount) const
{
    const int maximum = GetGraphicsCaps().maxMRTs;
    return colorCount <= maximum && otherCount <= maximum;
}

TextureID GfxDevice::AllocTextureID()
{
    // fetch_add returns the value before the addition, so the counter's initial 10 makes 11 the
    // first texture identifier, and two threads calling at once still get different numbers.
    return s_TextureIDCounter.fetch_add(1, std::memory_order_seq_cst) + 1;
}

void GfxDevice::RegisterNativeTexture(TextureID texture, void* nativeTexture, int)
{
    if (TextureIdMap::IsCreated())
        TextureIdMap::Set(texture, nativeTexture);
}

void GfxDevice::UnregisterNativeTexture(TextureID texture)
{
    if (TextureIdMap::IsCreated())
        TextureIdMap::Erase(texture);
}

bool GfxDevice::CreateSparseTexture(TextureID, int, int, int, int, int, int*, int*)
{
    return true;
}

void GfxDevice::PresentToScreen(const int*)
{
    PresentFrame();
}

void GfxDevice::EndDynamicVBOFrame(unsigned frameStamp)
{
    // A buffer made later (the worker's, at its first chunk) must still know this frame's handles.
    if (m_DynamicVBO != nullptr)
        m_DynamicVBO->BeginRenderFrame(frameStamp);
    else
        DynamicVBO::AdvanceRenderFrame(frameStamp);
}

bool GfxDevice::RestoreDevice()
{
    return true;
}

void GfxDevice::ResetFrameStats()
{
    m_Stats.ResetCounters();
}

void GfxDevice::BeginFrameStats()
{
    m_Stats.BeginTiming();
}

void GfxDevice::EndFrameStats()
{
    m_Stats.EndTiming();
}

void GfxDevice::SaveStats()
{
    // There is a single slot: a second save replaces the first, and RestoreStats drops whatever
    // was counted since the last save.
    m_SavedStats = m_Stats;
}

void GfxDevice::RestoreStats()
{
    m_Stats = m_SavedStats;
}

void GfxDevice::SetGlobalDepthBias(float bias, float slopeBias)
{
    m_GlobalDepthBias = bias;
    m_GlobalSlopeDepthBias = slopeBias;
}

int GfxDevice::GetDefaultHDRRTFormat() const
{
    constexpr int kRenderTextureFormatARGBHalf = 2;
    return kRenderTextureFormatARGBHalf;
}

RenderSurfaceBase* GfxDevice::GetRealRenderSurface(RenderSurfaceBase* surface)
{
    return surface;
}

void GfxDevice::InvokePluginDeviceEvent(int eventType)
{
    GfxDevice* device = GetUncheckedRealGfxDevice();
    // With no callback registered the device's state is left alone, which avoids two needless
    // invalidations.
    if (device == nullptr || GetPluginDeviceEventCallbacks().GetCount() == 0)
        return;
    device->BeforePluginEvent();
    GetPluginDeviceEventCallbacks().Invoke(eventType);
    device->AfterPluginEvent();
}

void GfxDevice::InvokePluginCallback(GfxPluginRenderCallback callback, int eventId)
{
    if (callback == nullptr)
        return;
    BeforePluginEvent();
    callback(eventId);
    AfterPluginEvent();
}

ComputeBufferID GfxDevice::CreateComputeBufferID()
{
    return s_ComputeBufferIDCounter.fetch_add(1, std::memory_order_seq_cst) + 1;
}

void GfxDevice::ForwardVRDeviceEvent(int eventId, int data)
{
    if (IVRDevice* vr = GetIVRDevice())
        vr->DeviceEvent(eventId, data);
}

bool GfxDevice::SupportsFeature206() const
{
    return true;
}

bool GfxDevice::ShouldEndDynamicVBOFrameAfterRender() const
{
    return true;
}

void GfxDevice::CopyMatrixState(const GfxDevice& other)
{
    m_WorldMatrix = other.m_WorldMatrix;
    m_ProjectionMatrix = other.m_ProjectionMatrix;
    m_WorldViewMatrix = other.m_WorldViewMatrix;
    // The dirty bits travel with the cached world-view matrix. Copied apart, they could mark a
    // stale product as current on this device.
    m_TransformDirty = other.m_TransformDirty;
    std::copy(std::begin(other.m_BuiltinVectors), std::end(other.m_BuiltinVectors), m_BuiltinVectors);
    std::copy(std::begin(other.m_BuiltinMatrices), std::end(other.m_BuiltinMatrices), m_BuiltinMatrices);
    std::memcpy(m_BuiltinTextures, other.m_BuiltinTextures, sizeof(m_BuiltinTextures));
    m_InsideFrame = other.m_InsideFrame;
    // The mip level stays this device's own.
    m_CubeFace = other.m_CubeFace;
    m_DepthSlice = other.m_DepthSlice;
    m_StereoEye = other.m_StereoEye;
    m_StereoRenderingMode = other.m_StereoRenderingMode;
    m_InvertProjectionMatrix = other.m_InvertProjectionMatrix;
    m_UserBackfaceMode = other.m_UserBackfaceMode;
    m_ForcedCullMode = other.m_ForcedCullMode;
    m_GlobalDepthBias = other.m_GlobalDepthBias;
    m_GlobalSlopeDepthBias = other.m_GlobalSlopeDepthBias;
}

void GfxDevice::ExecuteAsync(int count, GfxDeviceAsyncFunc function, GfxDeviceAsyncCommandArg** commands,
                             void* userData, const JobFence* fence)
{
    // The fence belongs to the caller and is const, so it is waited on without being cleared. The
    // wait comes before the first command so that the commands can use what the job produced.
    if (fence != nullptr)
        SyncFenceNoClear(*fence);
    for (int i = 0; i < count; ++i)
    {
        GfxDeviceAsyncCommandArg* command = commands[i];
        // Set before the call because the function receives only the command and the user data.
        // The command is not touched again after OnComplete.
        command->device = this;
        function(command, userData);
        command->OnComplete();
    }
}

DynamicVBO* GfxDevice::GetDynamicVBO()
{
    // Double-checked: the pointer is written once under the lock.
    DynamicVBO* existing = std::atomic_ref<DynamicVBO*>(m_DynamicVBO).load(std::memory_order_acquire);
    if (existing != nullptr)
        return existing;
    Mutex::AutoLock lock(DynamicVBOCreationMutex());
    // Checked again under the lock: a thread that waited here while another created the buffer
    // finds it set and makes no second one.
    if (m_DynamicVBO == nullptr)
        std::atomic_ref<DynamicVBO*>(m_DynamicVBO).store(CreateDynamicVBO(), std::memory_order_release);
    return m_DynamicVBO;
}

void GfxDevice::ReleaseDynamicVBO()
{
    // Takes no lock, so no other thread may be using or fetching the dynamic VBO during this call.
    // The null left behind lets GetDynamicVBO create a new one later.
    VantoDelete(m_DynamicVBO, kMemGfxDevice);
    m_DynamicVBO = nullptr;
}

void GfxDevice::ReleaseMainThreadDynamicVBO()
{
    if (m_DynamicVBO != nullptr && !m_DynamicVBO->IsOffMainThread())
        ReleaseDynamicVBO();
}

void GfxDevice::ReloadGraphicsResources(unsigned flags)
{
    // The shader flag only produces an error message; the call goes on to handle the reload
    // request.
    if ((flags & kGfxReloadShaders) != 0)
        ErrorString("Cannot reload shaders on this platform");
    // Textures and render textures are main-thread objects; behind a client this runs on the worker.
    if (GetUncheckedGfxDevice() == this)
        RunGfxDeviceResourceReload(flags);
    else if (GetUncheckedRealGfxDevice() == this)
        RequestGfxDeviceResourceReload(flags);
}

void GfxDevice::SetRenderTargets(const RenderTargetSetup& setup)
{
    // Stored before SetRenderTargetsImpl runs, so an implementation already sees the new mip
    // level, face and slice in the members.
    m_MipLevel = setup.mipLevel;
    m_CubeFace = setup.cubeFace;
    m_DepthSlice = setup.depthSlice;
    SetRenderTargetsImpl(setup);
}

bool GfxDevice::IsRenderTargetSizeValid(int width, int height, int, int) const
{
    const int maximum = GetGraphicsCaps().maxRenderTextureSize;
    return width <= maximum && height <= maximum;
}

void GfxDevice::SetStereoEyeIndex(int eye)
{
    // The shader value is only 0 or 1, while m_StereoEye keeps the index as given: eye 2 gives 1.0
    // here and 2 there.
    m_BuiltinVectors[kBuiltinVectorStereoEyeIndex].x = eye != 0 ? 1.0f : 0.0f;
    m_StereoEye = eye;
}

GfxDevice::DefaultVertexStream GfxDevice::GetDefaultVertexStream(int kind, unsigned vertexCount)
{
    DefaultVertexStream stream;
    if (kind != 0 && kind != 1)
        return stream;
    GfxBuffer*& buffer = m_DefaultVertexStreams[kind];
    if (buffer == nullptr)
        buffer = CreateVertexBuffer();
    stream.buffer = buffer;
    if (buffer == nullptr)
        return stream;

    constexpr size_t kEntrySize = 8;
    // A request for 0 vertices is treated as 1, so the buffer is never empty. The 64-bit count
    // keeps the rounding and the byte size below from overflowing for large vertex counts.
    uint64_t count = std::max(vertexCount, 1u);
    // Relies on UpdateBuffer recording the buffer's size. A new buffer has size 0 and so is filled
    // on its first use.
    if (buffer->size >= count * kEntrySize)
        return stream;
    // Rounding up to a power of two limits refills: 100 vertices give 128 entries or 1024 bytes,
    // and later requests up to 128 reuse them.
    count = std::bit_ceil(count);
    const uint32_t first = kind == 1 ? 0x00FF0000u : 0xFFFFFFFFu;
    const uint32_t second = kind == 1 ? 0x000000FFu : 0u;
    dynamic_array<uint32_t> data(kMemTempAlloc);
    data.reserve(count * 2);
    for (uint64_t i = 0; i < count; ++i)
    {
        data.push_back(first);
        data.push_back(second);
    }
    constexpr int kUsageStatic = 0;
    constexpr int kModeOneShot = 1;
    UpdateBuffer(buffer, kUsageStatic, kModeOneShot, count * kEntrySize, data.data(), false);
    return stream;
}

void GfxDevice::ReleaseDefaultVertexStreams()
{
    m_ImmediateVertex = ImmediateVertexState();
    for (GfxBuffer*& stream : m_DefaultVertexStreams)
    {
        if (stream != nullptr)
            DeleteBuffer(stream);
        // Cleared so that the next GetDefaultVertexStream creates a new buffer instead of
        // returning the deleted one.
        stream = nullptr;
    }
}

void GfxDevice::LinkBuffer(GfxBuffer* buffer)
{
    // Makes linking an already linked buffer harmless: it leaves its old place and moves to the
    // front.
    UnlinkBuffer(buffer);
    GfxBuffer*& first = m_BufferLists[buffer->kind == kGfxBufferIndex ? 1 : 0];
    buffer->next = first;
    if (first != nullptr)
        first->prevLink = &buffer->next;
    first = buffer;
    // prevLink holds the address of the pointer that leads here, for the first buffer the list
    // head inside the device, so neither the device nor a linked buffer may change its address.
    buffer->prevLink = &first;
}

void GfxDevice::UnlinkBuffer(GfxBuffer* buffer)
{
    // Needs neither the device nor the list. Removing the middle one of three buffers points the
    // first one's next at the third and the third's prevLink at the first one's next. A buffer in
    // no list is left alone, so a second call does nothing.
    if (buffer->prevLink == nullptr)
        return;
    *buffer->prevLink = buffer->next;
    if (buffer->next != nullptr)
        buffer->next->prevLink = buffer->prevLink;
    buffer->next = nullptr;
    buffer->prevLink = nullptr;
}

void GfxThreadableDevice::SetShadersMainThread(SubProgram* const*, const ShaderPropertySheet*,
                                               const ShaderPropertySheet*)
{
    // Sets no shaders; the call only reports the error and returns.
    ErrorString("Don't call SetShadersMainThread on threadable device! Use GraphicsHelper instead");
}
