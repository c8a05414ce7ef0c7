/*
 * Writes rendering commands as records at the end of a command buffer's byte stream. Each method
 * fills the struct of its command and hands it to Append, which places the code, the struct and,
 * for array commands, the values behind it. Some commands also leave a mark on the buffer: draws
 * of renderers and meshes add a draw slot, and commands that set global values or get a temporary
 * target raise the global state flag. Nothing is drawn here; objects are recorded by id and values
 * are copied.
 */
#include "Runtime/Graphics/CommandBuffer/CommandBufferRecorder.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Graphics/CommandBuffer/RenderingCommandBuffer.h"

using namespace CommandBufferStream;

namespace
{
// Copies the 16 floats in the order in which the matrix stores them.
void CopyMatrix(float* to, const Matrix4x4f& matrix)
{
    std::memcpy(to, matrix.GetPtr(), sizeof(float) * 16);
}
} // namespace

// A record starts at the next multiple of 4. Its payload follows the 4-byte code directly, or at
// the next multiple of 8 for codes that IsAligned names. With 13 bytes in the stream the code goes
// to 16 and the payload to 20, or to 24 when aligned. Whoever reads the stream must round in the
// same way to find the payload.
void CommandBufferRecorder::Append(int32_t code, const void* payload, size_t bytes, const void* extra,
                                   size_t extraBytes)
{
    dynamic_array<uint8_t>& stream = m_Buffer.GetStream();
    size_t offset = (stream.size() + 3) & ~size_t(3);
    const size_t start = IsAligned(code) ? (offset + 4 + 7) & ~size_t(7) : offset + 4;
    // Grows the stream once for the whole record and fills the padding with zeros. The stream's
    // address is taken only after this, because growing can move it.
    stream.resize_initialized(start + bytes + extraBytes, 0);
    std::memcpy(stream.data() + offset, &code, sizeof(code));
    std::memcpy(stream.data() + start, payload, bytes);
    // With no extra bytes the source pointer may be null, which memcpy must not be given.
    if (extraBytes != 0)
        std::memcpy(stream.data() + start + bytes, extra, extraBytes);
}

void CommandBufferRecorder::DrawRenderer(int32_t rendererID, int32_t materialID, int subMesh, uint32_t pass)
{
    CommandBufferStream::DrawRenderer c{};
    c.rendererID = rendererID;
    c.materialID = materialID;
    // The submesh takes the low 16 bits and the pass the high 16: submesh 2 with pass 1 gives
    // 0x00010002. The mask keeps a negative submesh from spilling into the pass, so -1 becomes
    // 0xFFFF. Pass bits above the low 16 are lost.
    c.subMeshAndPass = (static_cast<uint32_t>(subMesh) & 0xFFFFu) | (pass << 16);
    // Set explicitly, since the zero from the initialiser would be a usable index.
    c.nodeIndex = -1;
    Append(kDrawRenderer, c);
    // One slot for each record that carries a node index; the same holds for DrawMesh and
    // DrawMeshInstanced.
    m_Buffer.AddDrawSlot();
}

void CommandBufferRecorder::DrawMesh(const Matrix4x4f& matrix, int32_t meshID, int32_t materialID, int subMesh,
                                     int pass, int propertyBlock)
{
    CommandBufferStream::DrawMesh c{};
    CopyMatrix(c.matrix, matrix);
    c.meshID = meshID;
    c.materialID = materialID;
    // Submesh and pass are stored in 16 signed bits: -1 survives, values above 32767 do not.
    c.subMesh = static_cast<int16_t>(subMesh);
    c.pass = static_cast<int16_t>(pass);
    c.propertyBlock = propertyBlock;
    c.nodeIndex = -1;
    Append(kDrawMesh, c);
    m_Buffer.AddDrawSlot();
}

// Unlike DrawMesh this records no matrix; the property block index is passed on as given.
void CommandBufferRecorder::DrawMeshInstanced(int32_t meshID, int32_t materialID, int subMesh, int pass,
                                              int propertyBlock)
{
    CommandBufferStream::DrawMeshInstanced c{};
    c.meshID = meshID;
    c.materialID = materialID;
    c.subMesh = static_cast<int16_t>(subMesh);
    c.pass = static_cast<int16_t>(pass);
    c.propertyBlock = propertyBlock;
    c.nodeIndex = -1;
    Append(kDrawMeshInstanced, c);
    m_Buffer.AddDrawSlot();
}

// The record gets no node index and the buffer no draw slot, which also holds for the indirect
// form below.
void CommandBufferRecorder::DrawProcedural(const Matrix4x4f& matrix, int32_t materialID, int pass, int topology,
                                           int vertexCount, int instanceCount, int propertyBlock)
{
    CommandBufferStream::DrawProcedural c{};
    CopyMatrix(c.matrix, matrix);
    c.materialID = materialID;
    c.pass = pass;
    c.topology = topology;
    c.vertexCount = vertexCount;
    c.instanceCount = instanceCount;
    c.propertyBlock = propertyBlock;
    Append(kDrawProcedural, c);
}

// Vertex and instance counts are not recorded; the record names an argument buffer by id and an
// offset into it.
void CommandBufferRecorder::DrawProceduralIndirect(const Matrix4x4f& matrix, int32_t materialID, int pass, int topology,
                                                   int32_t argumentBuffer, int argumentOffset, int propertyBlock)
{
    CommandBufferStream::DrawProceduralIndirect c{};
    CopyMatrix(c.matrix, matrix);
    c.materialID = materialID;
    c.pass = pass;
    c.topology = topology;
    c.argumentBuffer = argumentBuffer;
    c.argumentOffset = argumentOffset;
    c.propertyBlock = propertyBlock;
    Append(kDrawProceduralIndirect, c);
}

void CommandBufferRecorder::SetRenderTarget(const TargetRef& target, int mipLevel, int cubeFace, int depthSlice)
{
    CommandBufferStream::SetRenderTarget c{};
    c.target = target;
    c.mipLevel = mipLevel;
    c.cubeFace = cubeFace;
    c.depthSlice = depthSlice;
    Append(kSetRenderTarget, c);
}

void CommandBufferRecorder::SetMultipleRenderTargets(int count, const TargetRef* colors, const TargetRef& depth,
                                                     int mipLevel, int cubeFace, int depthSlice)
{
    CommandBufferStream::SetMultipleRenderTargets c{};
    // The record has a fixed set of colour slots, so a count of 10 is cut to 8. A negative count
    // becomes 0, and `colors` is then not read.
    c.colorCount = std::clamp(count, 0, 8);
    for (int i = 0; i < c.colorCount; ++i)
    {
        // Each target is split over three parallel arrays, so index i must mean the same target in
        // all of them. Slots past the count stay zero.
        c.colorIDs[i] = colors[i].instanceID;
        c.colorTypes[i] = colors[i].type;
        c.colorNameIDs[i] = colors[i].nameID;
    }
    c.depth = depth;
    c.mipLevel = mipLevel;
    c.cubeFace = cubeFace;
    c.depthSlice = depthSlice;
    Append(kSetMultipleRenderTargets, c);
}

void CommandBufferRecorder::Blit(const TargetRef& source, const TargetRef& destination, int32_t materialID, int pass)
{
    CommandBufferStream::Blit c{};
    c.source = source;
    c.destination = destination;
    c.materialID = materialID;
    c.pass = pass;
    Append(kBlit, c);
}

void CommandBufferRecorder::ClearTarget(uint32_t flags, const ColorRGBAf& color, float depth, int stencil)
{
    // Filled by position, so the values must keep the order of the struct's fields.
    const CommandBufferStream::ClearTarget c{{color.r, color.g, color.b, color.a}, flags, depth, stencil};
    Append(kClearTarget, c);
}

void CommandBufferRecorder::GetTemporaryTarget(int32_t nameID, int width, int height, int format, int depthBits,
                                               int filterMode, int readWrite, int antiAliasing)
{
    // Also filled by position; the last field is a pointer that starts as null.
    const CommandBufferStream::GetTemporaryTarget c{nameID,     width,     height,       format, depthBits,
                                                    filterMode, readWrite, antiAliasing, nullptr};
    Append(kGetTemporaryTarget, c);
    // Getting a temporary target raises the flag, releasing one leaves it as it is.
    m_Buffer.SetGlobalStateFlag(true);
}

void CommandBufferRecorder::ReleaseTemporaryTarget(int32_t nameID)
{
    Append(kReleaseTemporaryTarget, CommandBufferStream::ReleaseTemporaryTarget{nameID});
}

// The recorder only ever raises the flag, so one such command marks the whole buffer, whatever is
// recorded after it.
void CommandBufferRecorder::SetGlobalFloat(int32_t nameID, float value)
{
    Append(kSetGlobalFloat, CommandBufferStream::SetGlobalFloat{nameID, value});
    m_Buffer.SetGlobalStateFlag(true);
}

void CommandBufferRecorder::SetGlobalVector(int32_t nameID, const Vector4f& value)
{
    Append(kSetGlobalVector, CommandBufferStream::SetGlobalVector{nameID, {value.x, value.y, value.z, value.w}});
    m_Buffer.SetGlobalStateFlag(true);
}

void CommandBufferRecorder::SetGlobalMatrix(int32_t nameID, const Matrix4x4f& value)
{
    CommandBufferStream::SetGlobalMatrix c{};
    c.nameID = nameID;
    CopyMatrix(c.value, value);
    Append(kSetGlobalMatrix, c);
    m_Buffer.SetGlobalStateFlag(true);
}

// The target reference is stored by value, followed by a pointer that starts as null.
void CommandBufferRecorder::SetGlobalTexture(int32_t nameID, const TargetRef& texture)
{
    Append(kSetGlobalTexture, CommandBufferStream::SetGlobalTexture{nameID, texture, nullptr});
    m_Buffer.SetGlobalStateFlag(true);
}

void CommandBufferRecorder::SetGlobalBuffer(int32_t nameID, int32_t buffer)
{
    Append(kSetGlobalBuffer, CommandBufferStream::SetGlobalBuffer{nameID, buffer});
    m_Buffer.SetGlobalStateFlag(true);
}

// The values are copied into the stream during the call, so the caller's array is not needed
// afterwards. Three floats add 12 bytes behind the header; a negative count is recorded as an
// empty array, and its values are not read.
void CommandBufferRecorder::SetGlobalFloatArray(int32_t nameID, const float* values, int count)
{
    const SetGlobalArray c{nameID, std::max(count, 0)};
    Append(kSetGlobalFloatArray, &c, sizeof(c), values, sizeof(float) * static_cast<size_t>(c.count));
    m_Buffer.SetGlobalStateFlag(true);
}

void CommandBufferRecorder::SetGlobalVectorArray(int32_t nameID, const Vector4f* values, int count)
{
    const SetGlobalArray c{nameID, std::max(count, 0)};
    // Copied as raw memory, so a Vector4f must be exactly four packed floats; five vectors add 80
    // bytes.
    Append(kSetGlobalVectorArray, &c, sizeof(c), values, sizeof(float) * 4 * static_cast<size_t>(c.count));
    m_Buffer.SetGlobalStateFlag(true);
}

void CommandBufferRecorder::SetGlobalMatrixArray(int32_t nameID, const Matrix4x4f* values, int count)
{
    const SetGlobalArray c{nameID, std::max(count, 0)};
    // Each matrix adds 64 bytes, again copied as it lies in memory.
    Append(kSetGlobalMatrixArray, &c, sizeof(c), values, sizeof(float) * 16 * static_cast<size_t>(c.count));
    m_Buffer.SetGlobalStateFlag(true);
}

// Does not raise the global state flag, unlike the SetGlobal commands.
void CommandBufferRecorder::SetShadowSampling(const TargetRef& shadowMap, int mode)
{
    Append(kSetShadowSampling, CommandBufferStream::SetShadowSampling{shadowMap, mode, nullptr});
}

void CommandBufferRecorder::PluginCallback(PluginCallbackFunction callback, int eventID)
{
    // Registered before the command that carries it is written. The stream keeps the bare function
    // pointer, so a recorded command is good only within this process and while that function
    // stays loaded.
    RegisterCommandBufferPluginCallback(callback);
    Append(kPluginCallback, CommandBufferStream::PluginCallback{callback, eventID});
}
