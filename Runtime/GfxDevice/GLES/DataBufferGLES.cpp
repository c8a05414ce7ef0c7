/*
 * Pools GL buffer objects so that a store the GPU may still be reading is set aside instead of
 * rewritten. AcquireBuffer hands out a free buffer of the same usage and a near size or makes a
 * new one; users fill it with Upload, Map or CopySubData, stamp draws with RecordRender and give
 * it back with Release. AdvanceFrame closes a frame and works out which frames the GPU has
 * finished, and that number decides when a buffer moves from the in-flight list to the free lists,
 * where long-idle ones are deleted. Each buffer points back to its pool, so the pool must outlive
 * it.
 */
#include "Runtime/GfxDevice/GLES/DataBufferGLES.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Strings/Format.h"
#include "Runtime/GfxDevice/GLES/ApiGLES.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

namespace
{
BufferManagerGLES* s_BufferManagerGLES = nullptr;

// Pruning: a free buffer goes once its idle frames plus its size bonus reach this.
constexpr uint32_t kPruneAge = 59;
// The cap leaves even the largest free buffer 59 - 50 = 9 idle frames before it goes; 300000 bytes
// are enough to reach it.
constexpr uint32_t kPruneSizeBonusMax = 50;
// A 120000-byte buffer earns 20 bonus frames and goes after 39 idle ones, while one under 6000
// bytes earns none and stays for the full 59.
constexpr uint32_t kPruneBytesPerBonusFrame = 6000;
constexpr uint32_t kPruneInterval = 10;
} // namespace

GLenum GetDataBufferUsageHintGLES(int usage)
{
    // Indexed by DataBufferUsageGLES, so the entries must keep that enum's order.
    static const GLenum kHints[kDataUsageCount] = {
        GL_STATIC_DRAW, GL_DYNAMIC_DRAW, GL_STREAM_DRAW,  GL_STATIC_COPY,  GL_STATIC_DRAW,  GL_DYNAMIC_DRAW,
        GL_STREAM_DRAW, GL_STATIC_DRAW,  GL_DYNAMIC_DRAW, GL_DYNAMIC_DRAW, GL_DYNAMIC_DRAW,
    };
    if (usage < 0 || usage >= kDataUsageCount)
    {
        ErrorString(Format("ERROR: Invalid DataBufferGLES usage: %d", usage).c_str());
        return GL_DYNAMIC_DRAW;
    }
    return kHints[usage];
}

// Without createNow no GL object is made: the name stays 0 until the first Upload, Map,
// CopySubData or ZeroFill allocates a store of m_Size bytes.
DataBufferGLES::DataBufferGLES(BufferManagerGLES& owner, int size, int usage, bool createNow)
    : m_Owner(&owner), m_Size(size), m_Usage(usage), m_Hint(GetDataBufferUsageHintGLES(usage))
{
    if (!createNow)
        return;
    Recreate(size, nullptr);
    ZeroFill();
}

DataBufferGLES::~DataBufferGLES()
{
    if (m_Name != 0 && gGL != nullptr)
        gGL->DeleteBuffer(m_Name);
}

// Where a buffer is tied to the target of its first use, vertex and index buffers must be updated
// through their own target. kDataGPUVertex lies outside both ranges and takes the general one.
int DataBufferGLES::UpdateTarget() const
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    const int other = caps.glesHasCopyBuffer ? kGLESBufferCopyWrite : kGLESBufferArray;
    if (!caps.glesBufferTargetFixedByUse)
        return other;
    if (m_Usage >= kDataStaticVertex && m_Usage <= kDataStreamVertex)
        return kGLESBufferArray;
    if (m_Usage >= kDataStaticIndex && m_Usage <= kDataStreamIndex)
        return kGLESBufferElementArray;
    return other;
}

void DataBufferGLES::ZeroFill()
{
    if (!m_Allocated)
        Recreate(m_Size, nullptr);
    // A store under 4 bytes holds no whole word to clear. A larger one needs the clear because GL
    // leaves a store allocated with null data undefined.
    if (m_Size >= 4)
        gGL->ClearBuffer(m_Name, UpdateTarget(), 0, m_Size);
}

// Replaces the whole store, so earlier contents are lost. The GL name is kept if there is one, and
// m_Size becomes the new size even when that is smaller.
void DataBufferGLES::Recreate(int size, const void* data)
{
    const int target = UpdateTarget();
    if (m_Name == 0)
        m_Name = gGL->CreateBuffer(target, size, data, m_Hint);
    else
        gGL->BufferData(m_Name, target, size, data, m_Hint);
    m_Size = size;
    m_StoreFrame = m_Owner->GetFrame();
    m_Allocated = true;
}

void DataBufferGLES::EnsureSize(int size)
{
    if (!m_Allocated || m_Size < size)
        Recreate(size, nullptr);
}

void DataBufferGLES::Upload(int offset, int size, const void* data)
{
    if (!m_Allocated)
    {
        // The data covers the entire store, so allocation and fill become one GL call. A partial
        // update has to allocate all m_Size bytes first, as glBufferSubData writes only into an
        // existing store.
        if (offset == 0 && size == m_Size)
        {
            Recreate(size, data);
            RecordUpdate();
            return;
        }
        Recreate(m_Size, nullptr);
    }
    if (data != nullptr)
        gGL->BufferSubData(m_Name, UpdateTarget(), offset, size, data);
    RecordUpdate();
}

void* DataBufferGLES::Map(int offset, int length, GLbitfield access)
{
    if (!m_Allocated)
        Recreate(m_Size, nullptr);
    // Remembered for Unmap, which must not stamp a write for a mapping that could only read.
    m_MappedReadOnly = (access & GL_MAP_READ_BIT) != 0 && (access & GL_MAP_WRITE_BIT) == 0;
    return gGL->MapBufferRange(m_Name, UpdateTarget(), offset, length, access);
}

void DataBufferGLES::FlushMappedRange(int offset, int length)
{
    if (GetGraphicsCaps().glesHasMapBufferRange)
        gGL->FlushMappedBufferRange(m_Name, UpdateTarget(), offset, length);
}

void DataBufferGLES::Unmap()
{
    gGL->UnmapBuffer(m_Name, UpdateTarget());
    if (!m_MappedReadOnly)
        RecordUpdate();
}

// Allocates the destination when needed but uses the source's name as it stands, so the source
// must already have a store.
void DataBufferGLES::CopySubData(DataBufferGLES& source, int sourceOffset, int destinationOffset, int size)
{
    if (!m_Allocated)
        Recreate(m_Size, nullptr);
    gGL->CopyBufferSubData(source.m_Name, m_Name, sourceOffset, destinationOffset, size);
    RecordUpdate();
}

void DataBufferGLES::RecordRender()
{
    m_LastRenderFrame = m_Owner->GetFrame();
}

void DataBufferGLES::RecordUpdate()
{
    m_LastWriteFrame = m_Owner->GetFrame();
}

// The caller must drop its pointer afterwards: the pool may delete the buffer or hand it to
// someone else.
void DataBufferGLES::Release()
{
    m_Owner->ReleaseBuffer(this);
}

// With frame 7 open and frame 4 completed, a buffer last drawn in frames 5 to 7 is in flight. One
// that was never drawn holds 0, which is not above any completed frame, so it counts as idle at
// once.
bool DataBufferGLES::IsInFlight() const
{
    return m_LastRenderFrame <= m_Owner->GetFrame() && m_LastRenderFrame > m_Owner->GetCompletedFrame();
}

BufferManagerGLES& BufferManagerGLES::Get()
{
    if (s_BufferManagerGLES == nullptr)
        s_BufferManagerGLES = VANTO_NEW(BufferManagerGLES, kMemGfxDevice)();
    return *s_BufferManagerGLES;
}

BufferManagerGLES* BufferManagerGLES::GetIfCreated()
{
    return s_BufferManagerGLES;
}

void BufferManagerGLES::Destroy()
{
    VantoDelete(s_BufferManagerGLES, kMemGfxDevice);
    s_BufferManagerGLES = nullptr;
}

// Buffers handed out and not yet released are in neither container and are not deleted here, so
// they have to come back before the pool goes.
BufferManagerGLES::~BufferManagerGLES()
{
    for (DataBufferGLES* buffer : m_InFlight)
        VantoDelete(buffer, kMemGfxDevice);
    for (auto& list : m_Free)
        for (auto& entry : list)
            VantoDelete(entry.second, kMemGfxDevice);
    if (gGL != nullptr && gGL->gl.glDeleteSync != nullptr)
        for (const Fence& fence : m_Fences)
            gGL->gl.glDeleteSync(fence.sync);
}

DataBufferGLES* BufferManagerGLES::AcquireBuffer(int size, int usage, bool zeroFill)
{
    if (usage >= 0 && usage < kDataUsageCount)
    {
        std::multimap<int, DataBufferGLES*>& list = m_Free[usage];
        // lower_bound finds the smallest free buffer that is large enough; the limit below keeps a
        // small request from taking up a much larger store.
        const auto found = list.lower_bound(size);
        // Integer arithmetic: 1000 bytes take a free 1499 but not a 1500.
        if (found != list.end() && found->first < 3 * size / 2)
        {
            DataBufferGLES* buffer = found->second;
            list.erase(found);
            if (zeroFill)
                buffer->ZeroFill();
            return buffer;
        }
    }
    return VANTO_NEW(DataBufferGLES, kMemGfxDevice)(*this, size, usage, zeroFill);
}

void BufferManagerGLES::ReleaseBuffer(DataBufferGLES* buffer)
{
    if (buffer == nullptr)
        return;
    if (buffer->IsInFlight())
        m_InFlight.push_back(buffer);
    else if (buffer->GetUsage() >= 0 && buffer->GetUsage() < kDataUsageCount)
        m_Free[buffer->GetUsage()].emplace(buffer->GetSize(), buffer);
    else
        VantoDelete(buffer, kMemGfxDevice);
}

// Fences signal in the order they were inserted, so polling with a zero timeout stops at the first
// unfinished one. The new fence carries the frame being closed, hence it is pushed before m_Frame
// moves on. Without fences both counters step together and keep their starting distance of 4: a
// buffer drawn in frame 4 becomes free when frame 8 opens.
void BufferManagerGLES::AdvanceFrame()
{
    if (GetGraphicsCaps().glesHasFenceSync && gGL != nullptr)
    {
        const GLESEntryPoints& gl = gGL->gl;
        while (!m_Fences.empty())
        {
            const Fence& oldest = m_Fences.front();
            if (gl.glClientWaitSync(oldest.sync, 0, 0) != GL_ALREADY_SIGNALED)
                break;
            m_CompletedFrame = oldest.frame;
            gl.glDeleteSync(oldest.sync);
            m_Fences.pop_front();
        }
        m_Fences.push_back({gl.glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0), m_Frame});
    }
    else
    {
        ++m_CompletedFrame;
    }
    ++m_Frame;
    PromoteCompletedBuffers();
    if (m_Frame % kPruneInterval == 0)
        PruneFreeBuffers();
}

void BufferManagerGLES::PromoteCompletedBuffers()
{
    for (size_t i = 0; i < m_InFlight.size();)
    {
        DataBufferGLES* buffer = m_InFlight[i];
        if (buffer->IsInFlight())
        {
            ++i;
            continue;
        }
        // The last entry fills the gap, so i stays put and the moved entry is tested next.
        m_InFlight[i] = m_InFlight.back();
        m_InFlight.pop_back();
        m_Free[buffer->GetUsage()].emplace(buffer->GetSize(), buffer);
    }
}

void BufferManagerGLES::PruneFreeBuffers()
{
    for (auto& list : m_Free)
    {
        for (auto it = list.begin(); it != list.end();)
        {
            DataBufferGLES* buffer = it->second;
            // Idle time counts from the last draw, not from the release.
            const uint32_t idle = m_Frame - buffer->GetLastRenderFrame();
            const uint32_t bonus = std::min<uint32_t>(
                static_cast<uint32_t>(buffer->GetSize()) / kPruneBytesPerBonusFrame, kPruneSizeBonusMax);
            if (idle + bonus >= kPruneAge && !buffer->IsInFlight())
            {
                VantoDelete(buffer, kMemGfxDevice);
                it = list.erase(it);
            }
            else
            {
                ++it;
            }
        }
    }
}

void BufferManagerGLES::InvalidateAll()
{
    auto drop = [](DataBufferGLES* buffer)
    {
        // The name must be forgotten before the delete, or the destructor would pass it to
        // glDeleteBuffers in a context where it may mean another buffer.
        buffer->ForgetName();
        VantoDelete(buffer, kMemGfxDevice);
    };
    for (DataBufferGLES* buffer : m_InFlight)
        drop(buffer);
    m_InFlight.clear();
    for (auto& list : m_Free)
    {
        for (auto& entry : list)
            drop(entry.second);
        list.clear();
    }
    // The fences died with the context too.
    m_Fences.clear();
}
