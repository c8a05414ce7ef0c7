// Compute on the OpenGL ES device: compute buffers and their counters, constant buffers, random-write targets,
// programs with their reflection, uniforms, resource binding, dispatch and the draws that take their counts from
// the GPU. It exists only where the capabilities report compute: at the levels without it the creating calls make
// nothing and the other calls find nothing.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <string>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Strings/Format.h"
#include "Runtime/GfxDevice/ComputeKernelResources.h"
#include "Runtime/GfxDevice/GLES/DataBufferGLES.h"
#include "Runtime/GfxDevice/GLES/DrawBufferGLES.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/GLES/GlslGpuProgramGLES.h"
#include "Runtime/GfxDevice/GLES/TextureGLES.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/SkinAndComputeArguments.h"

namespace
{
// A buffer created with either bit set gets a four-byte counter buffer beside its data; with
// neither set, `counter` stays null and the counter half of a binding is skipped.
constexpr unsigned kComputeCounterBits = 2 | 4; // append, counter
// A buffer with this flag may feed indirect draws and dispatches, so binding it also marks the
// command barrier, which covers arguments fetched by the GPU.
constexpr unsigned kComputeIndirectArguments = 8;
constexpr int kComputeShaderStage = 5;
// Each counter slot is one 32-bit word, so slot s starts at byte s * 4, and byte offsets at or
// past this total are rejected when a counter is bound.
constexpr int kCounterStagingBytes = DeviceStateGLES::kCounterStagingSlots * 4;
// The top bit of a random-write bind point selects a texture: 0x80000002 means image unit 2, while
// 2 means storage-buffer binding 2. INT_MAX has this bit clear, so the marker for no storage
// binding still takes the buffer path.
constexpr uint32_t kRandomWriteTextureBit = 0x80000000u;

// The handle the interface passes around is a heap cell holding the GL program name.
struct ComputeProgramGLES
{
    GLuint program = 0;
};

// A counter bind point of the resource lists: the atomic-counter binding in the low 16 bits, the counter's byte
// offset in the staging buffer above; negative for none.
int CounterBinding(int32_t packed)
{
    // The sign is tested before masking, since -1 masked would give binding 65535. For example,
    // 0x00080003 gives binding 3 here and byte offset 8 from `CounterOffset`, which is staging
    // slot 2.
    return packed < 0 ? -1 : packed & 0xFFFF;
}

int CounterOffset(int32_t packed)
{
    return packed < 0 ? -1 : packed >> 16;
}

ComputeProgramGLES* AsProgram(ComputeProgramHandle handle)
{
    // The handle is only reinterpreted, so a null handle gives a null pointer, which callers test
    // before reading `program`.
    return reinterpret_cast<ComputeProgramGLES*>(handle);
}

// Answers true when the index is bad, after logging a warning, so callers return on true and leave
// the slot arrays untouched. Valid indices run from 0 to kRandomWriteSlots - 1.
bool ReportedRandomWriteIndex(int index)
{
    if (index >= 0 && index < DeviceStateGLES::kRandomWriteSlots)
        return false;
    ReportLogMessage("Random write target index out of bounds", 0, "", __LINE__, kLogModeWarning, 0, 0, 0);
    return true;
}

// Takes a store from the pool and gives it storage for `size` bytes before anyone uploads to it,
// copies into it or binds it. The caller owns the result and must hand it back with
// `ReleaseBuffer`.
DataBufferGLES* AcquireStore(int size, int usage)
{
    DataBufferGLES* store = BufferManagerGLES::Get().AcquireBuffer(size, usage);
    store->EnsureSize(size);
    return store;
}

// glProgramUniform{1..4}{f,i,ui}v and the float matrices, by the description's type and shape.
void UploadComputeUniform(const GLESEntryPoints& gl, GLuint program, const ComputeUniformDesc& uniform, GLsizei count,
                          const void* data)
{
    // The program is named in each upload call, so it need not be the current one and the device's
    // cached program state stays as it is. `data` must hold `count` elements of the described
    // shape.
    const int cols = uniform.cols;
    const int rows = uniform.rows;
    const GLint location = uniform.location;
    // `cols - 1` and `rows - 2` index the function tables below, so a shape outside 1 to 4 has to
    // leave here before it reads past them.
    if (cols < 1 || cols > 4 || rows < 1 || rows > 4)
        return;
    if (uniform.type == kComputeValueFloat)
    {
        const auto* values = static_cast<const GLfloat*>(data);
        // A single row is a scalar or vector, chosen by its column count: 3 columns pick entry 2,
        // `glProgramUniform3fv`.
        if (rows == 1)
        {
            using Upload = void(GL_APIENTRYP)(GLuint, GLint, GLsizei, const GLfloat*);
            const Upload uploads[4] = {gl.glProgramUniform1fv, gl.glProgramUniform2fv, gl.glProgramUniform3fv,
                                       gl.glProgramUniform4fv};
            uploads[cols - 1](program, location, count, values);
            return;
        }
        using MatrixUpload = void(GL_APIENTRYP)(GLuint, GLint, GLsizei, GLboolean, const GLfloat*);
        // By columns, then rows, from 2.
        const MatrixUpload matrices[3][3] = {
            {gl.glProgramUniformMatrix2fv, gl.glProgramUniformMatrix2x3fv, gl.glProgramUniformMatrix2x4fv},
            {gl.glProgramUniformMatrix3x2fv, gl.glProgramUniformMatrix3fv, gl.glProgramUniformMatrix3x4fv},
            {gl.glProgramUniformMatrix4x2fv, gl.glProgramUniformMatrix4x3fv, gl.glProgramUniformMatrix4fv}};
        // Four columns by three rows give matrices[2][1], `glProgramUniformMatrix4x3fv`. A single
        // column with several rows has no matrix function and uploads nothing. GL_FALSE means the
        // values are already in column order.
        if (cols >= 2)
            matrices[cols - 2][rows - 2](program, location, count, GL_FALSE, values);
        return;
    }
    // Integers have no matrix uploads in GL, so only the column count picks the function here and
    // in the unsigned case below, which takes whatever type is neither float nor int.
    if (uniform.type == kComputeValueInt)
    {
        using Upload = void(GL_APIENTRYP)(GLuint, GLint, GLsizei, const GLint*);
        const Upload uploads[4] = {gl.glProgramUniform1iv, gl.glProgramUniform2iv, gl.glProgramUniform3iv,
                                   gl.glProgramUniform4iv};
        uploads[cols - 1](program, location, count, static_cast<const GLint*>(data));
        return;
    }
    using Upload = void(GL_APIENTRYP)(GLuint, GLint, GLsizei, const GLuint*);
    const Upload uploads[4] = {gl.glProgramUniform1uiv, gl.glProgramUniform2uiv, gl.glProgramUniform3uiv,
                               gl.glProgramUniform4uiv};
    uploads[cols - 1](program, location, count, static_cast<const GLuint*>(data));
}
} // namespace

// The pointer refers to the map's own record, so writes through it persist. It stays good while
// other buffers are added or removed, and dies when this buffer is destroyed. ID 0 finds nothing,
// because creation refuses it.
GfxDeviceGLES::ComputeBufferGLES* GfxDeviceGLES::FindComputeBuffer(ComputeBufferID buffer)
{
    const auto found = m_ComputeBuffers.find(buffer);
    return found != m_ComputeBuffers.end() ? &found->second : nullptr;
}

void GfxDeviceGLES::CreateComputeBuffer(ComputeBufferID buffer, int count, int stride, unsigned flags)
{
    // The product is taken in 64 bits, since the store's size is an int: 65536 elements of 65536
    // bytes make 4294967296, which would wrap to 0 in 32 bits. ID 0 is refused because 0 marks a
    // free slot in `counterSlotOwners`.
    if (!GetGraphicsCaps().supportsComputeShaders || buffer == 0 || count < 0 || stride < 0 ||
        static_cast<int64_t>(count) * stride > INT32_MAX)
        return;
    // Reusing a live ID first gives its old stores and staging slot back. Overwriting the map
    // entry directly would lose the pointers to those stores and leave the slot pointing at stale
    // state.
    DestroyComputeBuffer(buffer);
    ComputeBufferGLES record;
    record.flags = static_cast<int32_t>(flags);
    record.data = AcquireStore(count * stride, kDataCompute);
    if ((flags & kComputeCounterBits) != 0)
    {
        // The counter has its own buffer because its staging slot can be taken by another buffer,
        // and the value then needs somewhere to go. It holds one 32-bit word.
        record.counter = BufferManagerGLES::Get().AcquireBuffer(4, kDataCompute, true);
        record.counter->EnsureSize(4);
    }
    m_ComputeBuffers[buffer] = record;
}

void GfxDeviceGLES::DestroyComputeBuffer(ComputeBufferID buffer)
{
    const auto found = m_ComputeBuffers.find(buffer);
    if (found == m_ComputeBuffers.end())
        return;
    ComputeBufferGLES& record = found->second;
    BufferManagerGLES& pool = BufferManagerGLES::Get();
    pool.ReleaseBuffer(record.data);
    if (record.counter != nullptr)
        pool.ReleaseBuffer(record.counter);
    // The slot is freed only if this buffer still owns it, so a slot that has passed to another
    // buffer is left alone. The value in it is dropped, since the counter buffer it would return
    // to has just been released.
    if (record.stagingSlot >= 0 && m_State.counterSlotOwners[record.stagingSlot] == buffer)
        m_State.counterSlotOwners[record.stagingSlot] = 0;
    m_ComputeBuffers.erase(found);
}

void GfxDeviceGLES::ReleaseComputeBuffers()
{
    // Destroying a buffer erases its map entry, so the loop takes the first entry afresh each time
    // instead of keeping an iterator that the erase would invalidate. It also frees the staging
    // slots these buffers own.
    while (!m_ComputeBuffers.empty())
        DestroyComputeBuffer(m_ComputeBuffers.begin()->first);
    BufferManagerGLES& pool = BufferManagerGLES::Get();
    for (auto& entry : m_ComputeConstantBuffers)
        pool.ReleaseBuffer(entry.second);
    m_ComputeConstantBuffers.clear();
    if (m_State.counterStaging != nullptr)
        pool.ReleaseBuffer(m_State.counterStaging);
    // Null makes the next counter binding acquire a new staging buffer, and keeps the counter
    // calls from touching the one just released.
    m_State.counterStaging = nullptr;
}

// A store the GPU may still read, or one too small, is replaced rather than waited for; one kept is overwritten
// only after the shader writes to it are visible. A replacement never shrinks the buffer: the bytes past a short
// write are copied over on the GPU, as they would survive an overwrite in place.
void GfxDeviceGLES::SetComputeBufferData(ComputeBufferID buffer, const void* data, size_t size)
{
    ComputeBufferGLES* record = FindComputeBuffer(buffer);
    if (record == nullptr || data == nullptr || size == 0)
        return;
    // The size is clamped to INT32_MAX because the stores take int offsets and sizes.
    const int bytes = static_cast<int>(std::min<size_t>(size, static_cast<size_t>(INT32_MAX)));
    // A reference to the record's pointer, so assigning `store` below swaps the buffer's storage
    // in the record itself.
    DataBufferGLES*& store = record->data;
    if (store->IsInFlight() || store->GetSize() < bytes)
    {
        DataBufferGLES* replaced = store;
        const int kept = replaced->GetSize();
        // Writing 64 bytes into a busy 256-byte store acquires 256 bytes again, copies bytes 64 to
        // 255 from the old store and then uploads bytes 0 to 63. Writing 512 bytes acquires 512
        // and copies nothing.
        store = AcquireStore(std::max(bytes, kept), kDataCompute);
        if (kept > bytes)
        {
            // The tail is read from the old store, so shader writes to it must be visible before
            // the copy. When the new data covers the whole buffer, nothing old is read and no
            // barrier is needed.
            EnsureBarrierGLES(m_State, record->writeStamp, kBarrierBufferUpdate);
            store->CopySubData(*replaced, bytes, bytes, kept - bytes);
        }
        // The old store goes back to the pool only after the copy has been issued, as it is the
        // copy's source.
        BufferManagerGLES::Get().ReleaseBuffer(replaced);
    }
    else
    {
        EnsureBarrierGLES(m_State, record->writeStamp, kBarrierBufferUpdate);
    }
    store->Upload(0, bytes, data);
    record->writeStamp = m_State.barrierCounter;
    MarkBarrierPendingGLES(m_State, record->writeStamp, kBarrierBufferUpdate);
}

void GfxDeviceGLES::GetComputeBufferData(ComputeBufferID buffer, void* destination, size_t size)
{
    ComputeBufferGLES* record = FindComputeBuffer(buffer);
    if (record == nullptr || destination == nullptr || size == 0)
        return;
    // Shader writes have to reach the buffer before the CPU maps it, or the read could return
    // older contents.
    EnsureBarrierGLES(m_State, record->writeStamp, kBarrierBufferUpdate);
    // A request longer than the buffer is cut to its size, and the rest of `destination` is left
    // unwritten. Zero bytes stop below, because GL rejects mapping an empty range.
    const int bytes = static_cast<int>(std::min<size_t>(size, static_cast<size_t>(record->data->GetSize())));
    if (bytes == 0)
        return;
    const void* mapped = record->data->Map(0, bytes, GL_MAP_READ_BIT);
    // When mapping fails, `destination` keeps its previous contents and the caller gets no sign of
    // it.
    if (mapped == nullptr)
        return;
    std::memcpy(destination, mapped, static_cast<size_t>(bytes));
    record->data->Unmap();
}

void GfxDeviceGLES::SetComputeBufferCounterValue(ComputeBufferID buffer, unsigned value)
{
    ComputeBufferGLES* record = FindComputeBuffer(buffer);
    if (record == nullptr)
        return;
    const uint32_t word = value;
    // The value goes to both places a counter can live. The buffer's own counter buffer is read
    // when a slot is next filled from it, while the staging word is what a program reads while
    // this buffer owns the slot.
    if (record->counter != nullptr)
        record->counter->Upload(0, 4, &word);
    if (record->stagingSlot >= 0 && m_State.counterStaging != nullptr &&
        m_State.counterSlotOwners[record->stagingSlot] == buffer)
        m_State.counterStaging->Upload(record->stagingSlot * 4, 4, &word);
}

void GfxDeviceGLES::CopyComputeBufferCount(ComputeBufferID source, ComputeBufferID destination,
                                           unsigned destinationOffset)
{
    ComputeBufferGLES* from = FindComputeBuffer(source);
    ComputeBufferGLES* to = FindComputeBuffer(destination);
    if (from == nullptr || to == nullptr || from->counterBinding < 0 || m_State.counterStaging == nullptr)
        return;
    // The count is four bytes and must fit whole: in a 16-byte destination, offset 12 passes and
    // 13 does not. The sum is taken in 64 bits so that an offset near the unsigned maximum cannot
    // wrap to a small one.
    if (static_cast<int64_t>(destinationOffset) + 4 > to->data->GetSize())
        return;
    EnsureBarrierGLES(m_State, from->writeStamp, kBarrierBufferUpdate);
    EnsureBarrierGLES(m_State, from->writeStamp, kBarrierAtomicCounter);
    EnsureBarrierGLES(m_State, to->writeStamp, kBarrierBufferUpdate);
    // While the buffer owns its slot, the current count is in the staging buffer and the counter
    // buffer may hold an older one. Once the slot has been taken away, the count has been copied
    // back and the counter buffer is the one to read.
    const bool ownsSlot = from->stagingSlot >= 0 && m_State.counterSlotOwners[from->stagingSlot] == source;
    if (ownsSlot)
        to->data->CopySubData(*m_State.counterStaging, from->counterOffset, static_cast<int>(destinationOffset), 4);
    else if (from->counter != nullptr)
        to->data->CopySubData(*from->counter, 0, static_cast<int>(destinationOffset), 4);
}

void* GfxDeviceGLES::GetNativeComputeBufferPointer(ComputeBufferID buffer)
{
    const ComputeBufferGLES* record = buffer != 0 ? FindComputeBuffer(buffer) : nullptr;
    if (record == nullptr || record->data == nullptr)
        return nullptr;
    // The pointer carries the GL buffer name, widened to pointer size; it is not an address and
    // must not be dereferenced. The name changes when `SetComputeBufferData` replaces the store,
    // so it should not be kept across writes.
    return reinterpret_cast<void*>(static_cast<uintptr_t>(record->data->GetName()));
}

void GfxDeviceGLES::CreateComputeConstantBuffers(int count, const unsigned* sizes, ComputeConstantBufferID* outIDs)
{
    const bool compute = GetGraphicsCaps().supportsComputeShaders;
    for (int i = 0; i < count; ++i)
    {
        // The output is zeroed first, so an entry that gets no buffer reads as 0, which the
        // destroy call skips.
        outIDs[i] = 0;
        if (!compute || sizes[i] > static_cast<unsigned>(INT32_MAX))
            continue;
        outIDs[i] = CreateComputeBufferID();
        m_ComputeConstantBuffers[outIDs[i]] = AcquireStore(static_cast<int>(sizes[i]), kDataConstant);
    }
}

void GfxDeviceGLES::DestroyComputeConstantBuffers(int count, const ComputeConstantBufferID* ids)
{
    // The slot takes the ids as const; the caller's array is cleared as the caller expects.
    auto* cleared = const_cast<ComputeConstantBufferID*>(ids);
    for (int i = 0; i < count; ++i)
    {
        // Zero and unknown IDs are skipped, so an array that was only partly created, or already
        // destroyed, can be passed here.
        const auto found = ids[i] != 0 ? m_ComputeConstantBuffers.find(ids[i]) : m_ComputeConstantBuffers.end();
        if (found == m_ComputeConstantBuffers.end())
            continue;
        BufferManagerGLES::Get().ReleaseBuffer(found->second);
        m_ComputeConstantBuffers.erase(found);
        cleared[i] = 0;
    }
}

void GfxDeviceGLES::UpdateComputeConstantBuffers(int count, const ComputeConstantBufferID* ids, unsigned dirtyMask,
                                                 size_t dataSize, const uint8_t* data, const unsigned* offsets,
                                                 const unsigned* sizes, const int* bindPoints)
{
    for (int i = 0; i < count; ++i)
    {
        const auto found = m_ComputeConstantBuffers.find(ids[i]);
        if (bindPoints[i] < 0 || found == m_ComputeConstantBuffers.end())
            continue;
        // Replacing the store through this reference updates the map, so later updates and the
        // bind below see the new buffer.
        DataBufferGLES*& store = found->second;
        // The end of the slice is computed in 64 bits, so a large offset plus a size cannot wrap
        // and pass the test. A slice that fails is not uploaded, but the buffer is still bound
        // with its existing contents.
        const bool inRange = data != nullptr && static_cast<uint64_t>(offsets[i]) + sizes[i] <= dataSize &&
                             sizes[i] <= static_cast<unsigned>(INT32_MAX);
        // The mask has 32 bits, and shifting by 32 or more is undefined, so buffers from index 32
        // on are bound but not uploaded here.
        if (i < 32 && (dirtyMask & (1u << i)) != 0 && inRange)
        {
            const int bytes = static_cast<int>(sizes[i]);
            // A store the GPU may still be reading is exchanged, not waited for. Nothing is copied
            // across from the old one, so contents beyond the `bytes` uploaded here do not carry
            // over.
            if (store->IsInFlight() || store->GetSize() < bytes)
            {
                BufferManagerGLES::Get().ReleaseBuffer(store);
                store = AcquireStore(bytes, kDataConstant);
            }
            store->Upload(0, bytes, data + offsets[i]);
        }
        // Binding happens for clean buffers too, since another kernel or a draw may have used the
        // bind point since. It comes after the upload because the upload may have swapped the
        // store and with it the GL name.
        m_Api.BindUniformBuffer(bindPoints[i], store->GetName());
    }
}

void GfxDeviceGLES::SetRandomWriteTargetTexture(int index, TextureID texture)
{
    if (ReportedRandomWriteIndex(index))
        return;
    // The highest index bounds the loop that clears the targets. It only rises until
    // `ClearRandomWriteTargets` resets it, so setting a null texture still leaves
    // `HasRandomWriteTargets` true.
    m_State.randomWriteHighest = std::max(m_State.randomWriteHighest, index);
    m_State.randomWriteTextures[index] = texture;
    // A slot holds a texture or a buffer, not both, so setting one kind clears the other.
    m_State.randomWriteBuffers[index] = 0;
}

void GfxDeviceGLES::SetRandomWriteTargetBuffer(int index, ComputeBufferID buffer)
{
    if (ReportedRandomWriteIndex(index))
        return;
    m_State.randomWriteHighest = std::max(m_State.randomWriteHighest, index);
    m_State.randomWriteBuffers[index] = buffer;
    m_State.randomWriteTextures[index] = TextureID();
}

void GfxDeviceGLES::ClearRandomWriteTargets()
{
    // Slots above the highest one used since the last clear are already empty. With none used the
    // bound is -1 and the loop does not run.
    for (int i = 0; i <= m_State.randomWriteHighest; ++i)
    {
        m_State.randomWriteTextures[i] = TextureID();
        m_State.randomWriteBuffers[i] = 0;
    }
    m_State.randomWriteHighest = -1;
}

bool GfxDeviceGLES::HasRandomWriteTargets() const
{
    return m_State.randomWriteHighest != -1;
}

void GfxDeviceGLES::BindRandomWriteTexture(TextureID texture, int unit)
{
    TextureGLES* record = QueryTextureGLES(texture);
    if (record == nullptr || record->name == 0)
        return;
    // Marking comes before the stamp moves on, because it concerns the earlier write that this new
    // access has to follow.
    MarkBarrierPendingGLES(m_State, record->writeStamp, kBarrierShaderImageAccess);
    // The write happens in the coming draw or dispatch, after the barriers issued for it, so it is
    // stamped one past the current count. A later use can then tell that this write still needs a
    // barrier.
    record->writeStamp = m_State.barrierCounter + 1;
    // A texture nobody gave an image format binds with its storage's own: GL refuses format 0.
    const GLenum format = record->imageFormat != 0 ? record->imageFormat
                                                   : m_Api.translate.GetGLFormat(record->formatIndex).internalFormat;
    // Binds mip level 0 with all its layers, for writing only, so a shader cannot read the texture
    // through this image unit.
    m_Api.gl.glBindImageTexture(static_cast<GLuint>(unit), record->name, 0, GL_TRUE, 0, GL_WRITE_ONLY, format);
}

void GfxDeviceGLES::ReturnCounterSlot(int slot)
{
    const ComputeBufferID owner = m_State.counterSlotOwners[slot];
    // The slot is freed before the lookup, so it ends up free even when its owner no longer
    // exists.
    m_State.counterSlotOwners[slot] = 0;
    ComputeBufferGLES* record = FindComputeBuffer(owner);
    if (record == nullptr)
        return;
    // Shader increments must be visible before the copy, or the counter buffer would keep an older
    // count.
    EnsureBarrierGLES(m_State, record->counterStamp, kBarrierAtomicCounter);
    if (record->counter != nullptr)
        record->counter->CopySubData(*m_State.counterStaging, slot * 4, 0, 4);
    record->stagingSlot = -1;
}

void GfxDeviceGLES::BindRandomWriteBuffer(ComputeBufferID buffer, int binding, int counterBinding, int counterOffset,
                                          bool used, bool written)
{
    ComputeBufferGLES* record = FindComputeBuffer(buffer);
    if (record == nullptr)
        return;
    // A buffer can be bound for its counter alone: INT_MAX skips the storage binding while the
    // counter half below still runs.
    if (binding != INT_MAX)
        m_Api.BindShaderStorageBuffer(binding, record->data->GetName());
    if (used)
        record->data->RecordRender();
    // These marks refer to the buffer's previous shader write, so they precede the new stamp
    // below. Swapped, the stamp of the write still to come would stand in for the one being waited
    // on.
    MarkBarrierPendingGLES(m_State, record->writeStamp, kBarrierShaderStorage);
    if ((record->flags & kComputeIndirectArguments) != 0)
        MarkBarrierPendingGLES(m_State, record->writeStamp, kBarrierCommand);
    if (written)
    {
        record->writeStamp = m_State.barrierCounter + 1;
        record->data->RecordUpdate();
    }
    // A counter lives in the staging slot the program reads while its buffer is bound there, and in the buffer's
    // own counter buffer otherwise, so buffers that take turns at one slot keep their own values.
    if (counterBinding < 0 || counterOffset < 0 || counterOffset >= kCounterStagingBytes || record->counter == nullptr)
        return;
    // The staging buffer is made on the first counter binding and then shared by the buffers with
    // counters, so programs that use none do not cost it.
    if (m_State.counterStaging == nullptr)
    {
        m_State.counterStaging =
            BufferManagerGLES::Get().AcquireBuffer(kCounterStagingBytes, kDataCounterStaging, true);
        m_State.counterStaging->EnsureSize(kCounterStagingBytes);
    }
    const int slot = counterOffset / 4;
    DataBufferGLES& staging = *m_State.counterStaging;
    const ComputeBufferID owner = m_State.counterSlotOwners[slot];
    // The other buffer's count must be saved before this buffer's value is copied over the same
    // four bytes.
    if (owner != 0 && owner != buffer)
        ReturnCounterSlot(slot);
    if (owner != buffer)
    {
        // A count may have been changed by an earlier dispatch, and the copies below read it, so
        // the barrier is ensured now instead of left for the next draw or dispatch.
        EnsureBarrierGLES(m_State, record->counterStamp, kBarrierAtomicCounter);
        const bool ownsOld = record->stagingSlot >= 0 && m_State.counterSlotOwners[record->stagingSlot] == buffer;
        // A buffer moving from slot 1 to slot 3 copies bytes 4 to 7 onto 12 to 15, because its
        // latest count is in the old slot. The slots differ here, since this buffer owns the old
        // one but not the new one, so the ranges do not overlap as GL requires.
        if (ownsOld)
            staging.CopySubData(staging, record->stagingSlot * 4, slot * 4, 4);
        else
            staging.CopySubData(*record->counter, 0, slot * 4, 4);
    }
    else
    {
        // The count is already in place and nothing is copied, so the barrier can wait and be
        // issued together with the others before the draw or dispatch.
        MarkBarrierPendingGLES(m_State, record->counterStamp, kBarrierAtomicCounter);
    }
    // The draw or dispatch this binding is for uses the counter after the barriers it issues.
    record->counterStamp = m_State.barrierCounter + 1;
    // The old slot is released only after its value has been moved. Without this, one buffer would
    // own two slots and a later `ReturnCounterSlot` on the old one could overwrite its counter
    // with a stale count.
    if (record->stagingSlot >= 0 && record->stagingSlot != slot &&
        m_State.counterSlotOwners[record->stagingSlot] == buffer)
        m_State.counterSlotOwners[record->stagingSlot] = 0;
    // The owner table and the record's slot are set together. The other methods rely on them
    // agreeing, and compare the owner to tell whether a remembered slot is still this buffer's.
    m_State.counterSlotOwners[slot] = buffer;
    record->stagingSlot = slot;
    record->counterOffset = counterOffset;
    record->counterBinding = counterBinding;
    m_Api.BindAtomicCounterBuffer(counterBinding, staging.GetName());
}

ComputeProgramHandle GfxDeviceGLES::CreateComputeProgram(const uint8_t* code, size_t size)
{
    if (!GetGraphicsCaps().supportsComputeShaders || code == nullptr || size == 0)
        return nullptr;
    // The code arrives as bytes with a length, so it is copied into a string to gain the
    // terminating zero that `c_str` passes on.
    const std::string source(reinterpret_cast<const char*>(code), size);
    GLuint shader = m_Api.CompileShader(kComputeShaderStage, source.c_str());
    if (!m_Api.CheckShader(shader))
        return nullptr;
    GLuint program = m_Api.CreateComputeProgram(shader);
    // The shader object is not needed once the program has been built from it, so it is released
    // here for both link outcomes.
    m_Api.DeleteShader(shader);
    GLint linked = GL_FALSE;
    m_Api.gl.glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE)
    {
        ReportLogMessage("ERROR: Unable to link compute shader!", 0, "", __LINE__, kLogModeError, 0, 0, 0);
        m_Api.DeleteProgram(program);
        return nullptr;
    }
    // The cell is allocated only after a successful link, so failure paths return null with no
    // cell to free. `DestroyComputeProgram` must free it with the same memory label.
    ComputeProgramGLES* handle = VANTO_NEW(ComputeProgramGLES, kMemGfxDevice)();
    handle->program = program;
    return reinterpret_cast<ComputeProgramHandle>(handle);
}

void GfxDeviceGLES::DestroyComputeProgram(ComputeProgramHandle& program)
{
    ComputeProgramGLES* handle = AsProgram(program);
    if (handle == nullptr)
        return;
    m_Api.DeleteProgram(handle->program);
    VantoDelete(handle, kMemGfxDevice);
    // The caller's handle is cleared through the reference, so destroying it a second time does
    // nothing.
    program = nullptr;
}

// Fills the kernel's resource lists from the linked program's reflection. With `merge` false the
// lists are rebuilt from the program alone; with it true, the existing entries are kept and have
// their bind points corrected by name. Constant buffers are rebuilt in both cases.
void GfxDeviceGLES::ResolveComputeProgramResources(ComputeProgramHandle program, ComputeKernelResources* kernel,
                                                   ComputeConstantBufferList* constantBuffers,
                                                   ComputeUniformList* uniforms, bool merge)
{
    const ComputeProgramGLES* handle = AsProgram(program);
    if (handle == nullptr || kernel == nullptr || constantBuffers == nullptr || uniforms == nullptr)
        return;
    if (!merge)
    {
        kernel->textures.clear();
        kernel->builtinSamplers.clear();
        kernel->inBuffers.clear();
        kernel->outputs.clear();
    }
    // Cleared even when merging, since the loop below adds an entry for each constant buffer of
    // the program and would otherwise append to the old ones.
    kernel->constantBuffers.clear();

    UseProgramGLES(m_State, handle->program, false, 0);
    GpuProgramParameters params;
    FillParamsFromGLProgram(handle->program, params, nullptr);
    GLint groupSize[3] = {};
    m_Api.gl.glGetProgramiv(handle->program, GL_COMPUTE_WORK_GROUP_SIZE, groupSize);
    for (int i = 0; i < 3; ++i)
        kernel->threadGroupSize[i] = static_cast<uint32_t>(groupSize[i]);

    for (const ValueParameter& value : params.GetValueParams())
        uniforms->uniforms.push_back({value.nameId, value.type, value.index, value.arraySize, value.rows, value.cols});

    for (const ConstantBuffer& buffer : params.GetConstantBuffers())
    {
        auto& list = constantBuffers->buffers;
        // The descriptions are shared by name, so a buffer that several kernels use is listed
        // once, while each kernel records its own bind point below.
        auto entry = std::find_if(list.begin(), list.end(),
                                  [&](const ComputeConstantBufferDesc& desc) { return desc.nameId == buffer.nameId; });
        if (entry == list.end())
        {
            list.push_back({buffer.nameId, buffer.size, {}});
            // `push_back` may move the vector's storage, so the iterator is taken again instead of
            // being kept from the search.
            entry = list.end() - 1;
        }
        // Members are filled only when none are known, so a layout already described stays as it
        // is and its members are not listed twice.
        if (entry->members.empty())
            for (const ValueParameter& member : buffer.values)
                entry->members.push_back(
                    {member.nameId, member.type, member.index, member.arraySize, member.rows, member.cols});
        kernel->constantBuffers.push_back({buffer.nameId, -1, buffer.bindIndex, -1, -1});
    }

    for (const BufferParameter& buffer : params.GetBufferParams())
    {
        if (!merge)
        {
            kernel->inBuffers.push_back({buffer.nameId, -1, buffer.index, buffer.value1, buffer.value2});
            continue;
        }
        const bool counter = buffer.value1 >= 0;
        // Input buffers are searched first, and the search stops at the first list that knows the
        // name. A name in neither list is ignored, so merging does not add buffers.
        for (std::vector<ComputeResource>* list : {&kernel->inBuffers, &kernel->outputs})
        {
            auto match = std::find_if(list->begin(), list->end(),
                                      [&](const ComputeResource& r) { return r.nameId == buffer.nameId; });
            if (match == list->end())
                continue;
            match->bindPoint = buffer.index;
            // A negative first value means the program uses no counter for this buffer, so both
            // are set to -1 and a counter binding left from before cannot survive.
            match->value1 = counter ? buffer.value1 : -1;
            match->value2 = counter ? buffer.value2 : -1;
            break;
        }
    }

    const std::vector<TextureParameter>& textures = params.GetTextureParams();
    if (!merge)
    {
        for (const TextureParameter& texture : textures)
        {
            kernel->textures.push_back({texture.nameId, -1, texture.index, -1, -1});
            // One sampler entry is pushed per texture, so both lists share an index; the merge
            // branch relies on that when it erases or updates by position.
            kernel->builtinSamplers.push_back({4, 0});
        }
    }
    else
    {
        // Going from the back keeps the remaining indices valid while entries are erased. `i-- >
        // 0` tests before decrementing, so the unsigned index stops at 0 without wrapping.
        for (size_t i = kernel->textures.size(); i-- > 0;)
        {
            ComputeResource& entry = kernel->textures[i];
            const auto match = std::find_if(textures.begin(), textures.end(),
                                            [&](const TextureParameter& t) { return t.nameId == entry.secondNameId; });
            if (match == textures.end())
            {
                kernel->textures.erase(kernel->textures.begin() + static_cast<std::ptrdiff_t>(i));
                // The sampler at the same position goes too, or each later texture would pair with
                // its neighbour's sampler.
                if (i < kernel->builtinSamplers.size())
                    kernel->builtinSamplers.erase(kernel->builtinSamplers.begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            }
            // Only the low 16 bits hold the texture unit; the upper half is kept. An entry of
            // 0x00020005 matched to unit 3 becomes 0x00020003.
            entry.bindPoint = static_cast<int32_t>((static_cast<uint32_t>(entry.bindPoint) & 0xFFFF0000u) |
                                                   (static_cast<uint32_t>(match->index) & 0xFFFFu));
            if (i < kernel->builtinSamplers.size())
                kernel->builtinSamplers[i].unit = match->index;
        }
    }

    for (const ImageBinding& image : params.GetImageBindings())
    {
        if (!merge)
        {
            kernel->outputs.push_back({image.nameId, -1, image.unit, -1, -1});
            continue;
        }
        for (ComputeResource& output : kernel->outputs)
            if (output.nameId == image.nameId)
            {
                output.bindPoint = image.unit;
                break;
            }
    }
}

void GfxDeviceGLES::SetComputeUniforms(ComputeProgramHandle program, const ComputeUniformDesc* uniform, size_t size,
                                       const void* data)
{
    const ComputeProgramGLES* handle = AsProgram(program);
    if (handle == nullptr || uniform == nullptr || data == nullptr)
        return;
    // An array size of 0 means a plain value, which still counts as one element.
    const int elements = std::max(uniform->arraySize, 1);
    // Counts are in 32-bit components: a 4 by 4 matrix array of 2 expects 32, so `size` must be at
    // least 128 bytes. Too much data warns and uploads just the expected part; too little is an
    // error and uploads nothing, since GL would read past the end of `data`.
    const int64_t expected = static_cast<int64_t>(uniform->rows) * uniform->cols * elements;
    const int64_t given = static_cast<int64_t>(size / 4);
    if (given > expected)
    {
        ReportLogMessage(Format("ComputeShader: Trying to set uniform with %i elements whereas only %i were expected. "
                                "The excess data is being discarded.",
                                static_cast<int>(given), static_cast<int>(expected))
                             .c_str(),
                         0, "", __LINE__, kLogModeWarning, 0, 0, 0);
    }
    else if (given < expected)
    {
        ReportLogMessage(Format("ComputeShader: Trying to set uniform with %i elements whereas %i were expected. Could "
                                "not set uniform.",
                                static_cast<int>(given), static_cast<int>(expected))
                             .c_str(),
                         0, "", __LINE__, kLogModeError, 0, 0, 0);
        return;
    }
    UploadComputeUniform(m_Api.gl, handle->program, *uniform, elements, data);
}

void GfxDeviceGLES::UpdateComputeResources(const ComputeResourceBindings& resources)
{
    constexpr uint32_t kMax = ComputeResourceBindings::kMaxEntries;
    // The counts are capped at the arrays' fixed capacity, so a larger count cannot read past
    // them.
    for (uint32_t i = 0; i < std::min(resources.textureCount, kMax); ++i)
    {
        if (resources.textures[i] == 0)
            continue;
        const TextureGLES* record = QueryTextureGLES(TextureID(static_cast<uint32_t>(resources.textures[i])));
        if (record == nullptr)
            continue;
        // The texture may have been written as an image earlier, so sampling it needs a
        // texture-fetch barrier, which the dispatch issues.
        MarkBarrierPendingGLES(m_State, record->writeStamp, kBarrierTextureFetch);
        // The unit is in the low half of the packed bind point that
        // `ResolveComputeProgramResources` writes, so the upper bits are masked off.
        const int unit = resources.textureBindPoints[i] & 0xFFFF;
        // Textures past the sampler list, and samplers outside the valid range, fall back to
        // `kNoSampler`.
        const int sampler = i < resources.samplerCount ? resources.samplers[i] : DeviceStateGLES::kNoSampler;
        if (unit < DeviceStateGLES::kTextureUnits)
            BindTextureGLES(m_State, record->name, resources.textureDimensions[i], unit,
                            sampler >= 0 && sampler < DeviceStateGLES::kNoSampler ? sampler
                                                                                  : DeviceStateGLES::kNoSampler);
    }
    // Inputs are flagged as used but not written, so their write stamp stays put; the random-write
    // buffers below are flagged as written, which makes later reads wait for a barrier.
    for (uint32_t i = 0; i < std::min(resources.bufferCount, kMax); ++i)
        BindRandomWriteBuffer(static_cast<ComputeBufferID>(resources.buffers[i]), resources.bufferBindPoints[i],
                              CounterBinding(resources.bufferCounterBindPoints[i]),
                              CounterOffset(resources.bufferCounterBindPoints[i]), true, false);
    for (uint32_t i = 0; i < std::min(resources.randomWriteCount, kMax); ++i)
    {
        const auto bindPoint = static_cast<uint32_t>(resources.randomWriteBindPoints[i]);
        if ((bindPoint & kRandomWriteTextureBit) != 0)
            BindRandomWriteTexture(TextureID(static_cast<uint32_t>(resources.randomWriteTextures[i])),
                                   static_cast<int>(bindPoint & ~kRandomWriteTextureBit));
        else
            BindRandomWriteBuffer(static_cast<ComputeBufferID>(resources.randomWriteHandles[i]),
                                  static_cast<int>(bindPoint),
                                  CounterBinding(resources.randomWriteCounterBindPoints[i]),
                                  CounterOffset(resources.randomWriteCounterBindPoints[i]), false, true);
    }
}

void GfxDeviceGLES::DispatchComputeProgram(ComputeProgramHandle program, unsigned groupsX, unsigned groupsY,
                                           unsigned groupsZ)
{
    const ComputeProgramGLES* handle = AsProgram(program);
    if (handle == nullptr)
        return;
    // Resources must already be bound through `UpdateComputeResources`, since binding is what
    // marks the barriers issued here. The required set is chosen before issuing, and the dispatch
    // comes last so that it sees the earlier writes.
    UseProgramGLES(m_State, handle->program, false, 0);
    m_State.requiredBarriers = kDispatchRequiredBarriersGLES;
    IssuePendingBarriersGLES(m_State);
    m_Api.gl.glDispatchCompute(groupsX, groupsY, groupsZ);
}

void GfxDeviceGLES::DispatchComputeProgramIndirect(ComputeProgramHandle program, ComputeBufferID arguments,
                                                   unsigned argumentsOffset)
{
    const ComputeProgramGLES* handle = AsProgram(program);
    const ComputeBufferGLES* record = arguments != 0 ? FindComputeBuffer(arguments) : nullptr;
    if (handle == nullptr || record == nullptr)
        return;
    UseProgramGLES(m_State, handle->program, false, 0);
    m_State.requiredBarriers = kDispatchRequiredBarriersGLES;
    IssuePendingBarriersGLES(m_State);
    // The group counts are read by the GPU from the argument buffer, which an earlier dispatch may
    // have written, so the barriers have to come before this call.
    m_Api.DispatchComputeIndirect(record->data->GetName(), static_cast<GLintptr>(argumentsOffset));
}

void GfxDeviceGLES::DrawNullGeometry(int topology, int vertexCount, int instanceCount)
{
    BeforeDrawCall();
    // No vertex buffer feeds this draw, so attributes left enabled by earlier draws are turned
    // off, or GL would fetch from their old buffers. The vertex shader works from built-in inputs
    // such as the vertex index.
    for (int i = 0; i < ApiGLES::kVertexAttributes; ++i)
        m_Api.DisableVertexAttrib(i);
    m_Api.DrawArrays(topology, 0, vertexCount, instanceCount);
}

void GfxDeviceGLES::DrawNullGeometryIndirect(int topology, ComputeBufferID arguments, unsigned argumentsOffset)
{
    const ComputeBufferGLES* record = FindComputeBuffer(arguments);
    if (record == nullptr)
        return;
    // Set before `BeforeDrawCall`, so that the preparation of this draw can take the argument
    // buffer into account. The lookup above comes first, so an unknown buffer returns without
    // changing this state.
    m_State.requiredBarriers = kIndirectDrawRequiredBarriersGLES;
    BeforeDrawCall();
    for (int i = 0; i < ApiGLES::kVertexAttributes; ++i)
        m_Api.DisableVertexAttrib(i);
    m_Api.DrawArraysIndirect(topology, record->data->GetName(), argumentsOffset);
}

void GfxDeviceGLES::DrawIndexedNullGeometry(int topology, GfxBuffer* indexBuffer, int indexCount, int instanceCount,
                                            int firstIndex)
{
    const DataBufferGLES* indices =
        indexBuffer != nullptr ? static_cast<DrawBufferGLES*>(indexBuffer)->GetData() : nullptr;
    if (indices == nullptr)
        return;
    BeforeDrawCall();
    for (int i = 0; i < ApiGLES::kVertexAttributes; ++i)
        m_Api.DisableVertexAttrib(i);
    m_Api.BindIndexBuffer(indices->GetName());
    // Indices are 16 bits wide, so the start is a byte offset of twice the first index: index 6
    // starts at byte 12. A negative first index is treated as 0, which keeps the unsigned
    // conversion from producing a huge offset.
    m_Api.DrawElements(topology, static_cast<uintptr_t>(std::max(firstIndex, 0)) * 2, indexCount, 0, instanceCount);
}

void GfxDeviceGLES::DrawIndexedNullGeometryIndirect(int topology, GfxBuffer* indexBuffer, ComputeBufferID arguments,
                                                    unsigned argumentsOffset)
{
    const DataBufferGLES* indices =
        indexBuffer != nullptr ? static_cast<DrawBufferGLES*>(indexBuffer)->GetData() : nullptr;
    const ComputeBufferGLES* record = FindComputeBuffer(arguments);
    // Both buffers are checked before any state changes, so a draw missing its indices or its
    // arguments has no effect.
    if (indices == nullptr || record == nullptr)
        return;
    m_State.requiredBarriers = kIndirectDrawRequiredBarriersGLES;
    BeforeDrawCall();
    for (int i = 0; i < ApiGLES::kVertexAttributes; ++i)
        m_Api.DisableVertexAttrib(i);
    m_Api.BindIndexBuffer(indices->GetName());
    m_Api.DrawElementsIndirect(topology, record->data->GetName(), argumentsOffset);
}
