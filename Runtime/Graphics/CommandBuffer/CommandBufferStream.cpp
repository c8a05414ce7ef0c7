/*
 * Finds the commands of a recorded byte stream one at a time, keeping no state between calls. A
 * table gives each code its payload size, alignment and array element size; ReadCommand looks the
 * code up there, checks the payload against the stream's size and hands back the offset where the
 * next call starts.
 */
#include "Runtime/Graphics/CommandBuffer/CommandBufferStream.h"

namespace CommandBufferStream
{
namespace
{
struct CodeLayout
{
    size_t payload;
    bool aligned;
    size_t element;
};

// Rows are indexed by Code, so they must stay in the order of the enum, and a new code needs its
// row at the matching position.
constexpr CodeLayout kLayouts[kCodeCount] = {
    {sizeof(DrawRenderer), true, 0},
    {sizeof(DrawMesh), true, 0},
    {sizeof(DrawProcedural), true, 0},
    {sizeof(DrawProceduralIndirect), true, 0},
    {sizeof(DrawMeshInstanced), true, 0},
    {sizeof(SetRenderTarget), true, 0},
    {sizeof(SetMultipleRenderTargets), true, 0},
    {sizeof(Blit), true, 0},
    {sizeof(ClearTarget), false, 0},
    {sizeof(GetTemporaryTarget), true, 0},
    {sizeof(ReleaseTemporaryTarget), false, 0},
    {sizeof(SetGlobalFloat), false, 0},
    {sizeof(SetGlobalVector), false, 0},
    {sizeof(SetGlobalMatrix), false, 0},
    {sizeof(SetGlobalTexture), true, 0},
    {sizeof(SetGlobalBuffer), false, 0},
    {sizeof(SetGlobalArray), false, 4},
    {sizeof(SetGlobalArray), false, 16},
    {sizeof(SetGlobalArray), false, 64},
    {sizeof(SetShadowSampling), true, 0},
    {sizeof(PluginCallback), true, 0},
};

bool IsKnown(int32_t code)
{
    return code >= 0 && code < kCodeCount;
}

size_t AlignUp(size_t offset, size_t alignment)
{
    return (offset + alignment - 1) & ~(alignment - 1);
}
} // namespace

bool IsAligned(int32_t code)
{
    return IsKnown(code) && kLayouts[code].aligned;
}

size_t PayloadSize(int32_t code)
{
    return IsKnown(code) ? kLayouts[code].payload : 0;
}

size_t ArrayElementBytes(int32_t code)
{
    return IsKnown(code) ? kLayouts[code].element : 0;
}

WalkResult ReadCommand(uint8_t* stream, size_t size, size_t offset, Command& command)
{
    offset = AlignUp(offset, 4);
    if (offset >= size)
        return WalkResult::kEnd;
    if (size - offset < sizeof(int32_t))
    {
        command.code = -1;
        return WalkResult::kTruncated;
    }
    int32_t code = 0;
    __builtin_memcpy(&code, stream + offset, sizeof(code));
    command.code = code;
    if (!IsKnown(code))
        return WalkResult::kUnknownCode;
    const CodeLayout& layout = kLayouts[code];
    // An aligned code at offset 4 has its payload at 8; one at offset 8 has it at 16, leaving 4
    // bytes unused.
    const size_t start = layout.aligned ? AlignUp(offset + 4, 8) : offset + 4;
    if (start > size || size - start < layout.payload)
        return WalkResult::kTruncated;
    size_t bytes = layout.payload;
    if (layout.element != 0)
    {
        int32_t count = 0;
        __builtin_memcpy(&count, stream + start + offsetof(SetGlobalArray, count), sizeof(count));
        // Dividing the bytes left keeps a huge count from overflowing a multiplication: with 40
        // bytes left and elements of 16, a count of 2 passes and 3 is refused.
        if (count < 0 || static_cast<size_t>(count) > (size - start - bytes) / layout.element)
            return WalkResult::kTruncated;
        bytes += static_cast<size_t>(count) * layout.element;
    }
    command.payload = stream + start;
    command.end = start + bytes;
    return WalkResult::kCommand;
}
} // namespace CommandBufferStream
