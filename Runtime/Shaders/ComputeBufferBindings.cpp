// Natives of VantoEngine.ComputeBuffer and the random-write targets of VantoEngine.Graphics: the buffers scripts
// fill and bind reach the device, which refuses compute where it has none.
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Scripting/NativeBindings.h"
#include "Runtime/Scripting/ScriptingArrays.h"
#include "Runtime/Scripting/ScriptingExceptions.h"
#include "Runtime/Shaders/ComputeBuffer.h"

namespace
{
// Null both for a null script object and for a wrapper whose pointer is null, which is the state
// DestroyBuffer leaves, so callers need a single check.
ComputeBuffer* ComputeBufferOf(const ScriptingObject* buffer)
{
    return buffer != nullptr ? static_cast<ComputeBuffer*>(GetScriptingWrapperPointer(buffer)) : nullptr;
}

void ComputeBuffer_InitBuffer(ScriptingObject* buffer, int32_t count, int32_t stride, int32_t type)
{
    if (buffer == nullptr)
        RaiseNullException("(null)");
    // Negative values widen to huge unsigned ones: a count of -1 becomes 2^64 - 1, over the
    // constructor's device limit, so the wrapper gets a ComputeBuffer without an identifier and
    // nothing is raised for it here.
    SetScriptingWrapperPointer(buffer, VANTO_NEW(ComputeBuffer, kMemRenderer)(static_cast<uint64_t>(count),
                                                                              static_cast<uint64_t>(stride), type));
}

// The wrapper's pointer is cleared too: a second Dispose, or a use after it, finds no buffer instead of freed memory.
void ComputeBuffer_DestroyBuffer(ScriptingObject* buffer)
{
    if (ComputeBuffer* native = ComputeBufferOf(buffer))
    {
        VantoDelete(native, kMemRenderer);
        SetScriptingWrapperPointer(buffer, nullptr);
    }
}

void ComputeBuffer_InternalSetData(ScriptingObject* self, ScriptingArray* data, int32_t elementSize)
{
    // Comes before the check of the data, so a disposed buffer raises even when there is nothing
    // to send.
    ComputeBuffer* native = RequireNativeStructure<ComputeBuffer>(self);
    if (data == nullptr || elementSize <= 0)
        return;
    // The size of the whole array, which SetData then cuts to the buffer: 20 elements of 4 bytes
    // make 80, of which a buffer of 4 x 8 takes 32. An empty array stops below, as it has no
    // element 0 to point at.
    const size_t bytes = static_cast<size_t>(elementSize) * GetScriptingArrayLength(data);
    if (bytes != 0)
        native->SetData(GetScriptingArrayElementPtr(data, 0, static_cast<size_t>(elementSize)), bytes);
}

void ComputeBuffer_CopyCount(ScriptingObject* source, ScriptingObject* destination, int32_t byteOffset)
{
    // Done only between buffers that both have device buffers, from one that counts.
    ComputeBuffer::CopyCount(ComputeBufferOf(source), ComputeBufferOf(destination), static_cast<uint32_t>(byteOffset));
}

void Graphics_Internal_SetRandomWriteTargetBuffer(int32_t index, ScriptingObject* buffer, bool preserveCounter)
{
    // The index is judged before the buffer, so a bad index raises its own error even when the
    // buffer is null. With 4 targets, 3 is the last index accepted.
    if (index < 0)
        RaiseIndexOutOfRangeException("index must be positive");
    const int32_t targets = GetGraphicsCaps().maxRandomWriteTargets;
    if (index >= targets)
        RaiseIndexOutOfRangeException("index (%d) must be less than the number of random write targets (%d)", index,
                                      targets);
    ComputeBuffer* native = ComputeBufferOf(buffer);
    // The counter is reset before the buffer is bound, so the binding starts from zero.
    // SetCounterValue ignores buffers whose type has no counter bit.
    if (native != nullptr && !preserveCounter)
        native->SetCounterValue(0);
    if (native == nullptr)
        RaiseNullException("GetRef");
    GetGfxDevice().SetRandomWriteTargetBuffer(index, native->GetBufferID());
}

const InternalCallEntry kComputeBufferCalls[] = {
    {"InitBuffer", reinterpret_cast<const void*>(&ComputeBuffer_InitBuffer)},
    {"DestroyBuffer", reinterpret_cast<const void*>(&ComputeBuffer_DestroyBuffer)},
    {"InternalSetData", reinterpret_cast<const void*>(&ComputeBuffer_InternalSetData)},
    {"CopyCount", reinterpret_cast<const void*>(&ComputeBuffer_CopyCount)},
};
const InternalCallRegistrar s_ComputeBufferCalls("VantoEngine.ComputeBuffer", kComputeBufferCalls);

const InternalCallEntry kRandomWriteCalls[] = {
    {"Internal_SetRandomWriteTargetBuffer",
     reinterpret_cast<const void*>(&Graphics_Internal_SetRandomWriteTargetBuffer)},
};
const InternalCallRegistrar s_RandomWriteCalls("VantoEngine.Graphics", kRandomWriteCalls);
} // namespace
