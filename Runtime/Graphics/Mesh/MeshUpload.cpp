/*
 * Moves a mesh's vertex and index data from CPU memory into device buffers and hands those buffers
 * to draws. Dirty flags link the steps: a draw request uploads what changed, the upload clears the
 * flags, and releasing or reloading sets them again. Device-side state sits in a rendering record
 * that draws may share, so the code unshares it before changing it. Quad and strip sub-meshes also
 * get a triangle-list copy, placed after the authored indices in the same index buffer.
 */
#include <cstring>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/VertexFormat.h"

// Leaves `out` empty when no sub-mesh is quads or a strip, which tells UploadToDevice to send the
// CPU buffer directly. Otherwise the authored indices come first, so each sub-mesh's firstByte
// stays valid, and the copies follow. One quad 0,1,2,3 gives 0,1,2,3,0,1,2,0,2,3, with the copy at
// byte 8 and 6 indices long.
void BuildUploadIndices(const dynamic_array<uint8_t>& indexBuffer, dynamic_array<SubMesh>& subMeshes,
                        dynamic_array<uint16_t>& out)
{
    out.clear();
    bool needsCopies = false;
    for (SubMesh& subMesh : subMeshes)
    {
        // A copy of an earlier upload must not outlive it: a sub-mesh that yields none now draws none.
        subMesh.triangleListFirstByte = 0;
        subMesh.triangleListIndexCount = 0;
        // No early exit once this is true: the remaining sub-meshes still need their old ranges
        // cleared.
        needsCopies = needsCopies || subMesh.topology == kPrimitiveQuads || subMesh.topology == kPrimitiveTriangleStrip;
    }
    if (!needsCopies)
        return;
    // Rounds down to whole 16-bit indices, so an odd trailing byte is dropped.
    const size_t authored = indexBuffer.size() / 2;
    out.resize_uninitialized(authored);
    std::memcpy(out.data(), indexBuffer.data(), authored * 2);
    for (SubMesh& subMesh : subMeshes)
    {
        // Only indices wholly inside the buffer are read.
        if (uint64_t(subMesh.firstByte) + uint64_t(subMesh.indexCount) * 2 > authored * 2)
            continue;
        const uint32_t start = static_cast<uint32_t>(out.size());
        if (subMesh.topology == kPrimitiveTriangleStrip && subMesh.indexCount > 2)
        {
            // Read through the offset each time: push_back may move the array.
            const uint32_t first = subMesh.firstByte / 2;
            // Written as i + 2 < indexCount so the unsigned count is never subtracted from.
            for (uint32_t i = 0; i + 2 < subMesh.indexCount; ++i)
            {
                uint16_t a = out[first + i], b = out[first + i + 1];
                const uint16_t c = out[first + i + 2];
                // Skipping still advances i, so winding follows the position in the strip, not the
                // number of triangles emitted. Strip 0,1,2,2,3,4 drops i = 1 and i = 2, and i = 3
                // is odd, giving 3,2,4.
                if (a == b || b == c || a == c)
                    continue;
                if (i % 2 == 1)
                    std::swap(a, b);
                out.push_back(a);
                out.push_back(b);
                out.push_back(c);
            }
        }
        else if (subMesh.topology == kPrimitiveQuads && subMesh.indexCount >= 4)
        {
            // Leftover indices that don't fill a quad are ignored: 6 indices give one quad.
            for (uint32_t q = 0; q + 4 <= subMesh.indexCount; q += 4)
            {
                const uint32_t at = subMesh.firstByte / 2 + q;
                const uint16_t a = out[at], b = out[at + 1], c = out[at + 2], d = out[at + 3];
                for (uint16_t index : {a, b, c, a, c, d})
                    out.push_back(index);
            }
        }
        else
            continue;
        // The offset is in bytes but the count is in indices: a copy starting at index 9 has first
        // byte 18. A strip of nothing but degenerate triangles ends with count 0.
        subMesh.triangleListFirstByte = start * 2;
        subMesh.triangleListIndexCount = static_cast<uint32_t>(out.size()) - start;
    }
}

void Mesh::UploadToDevice()
{
    GfxDevice& device = GetGfxDevice();
    const int usage = (m_Flags & kDynamic) != 0 ? 1 : 0;
    const int hint = (m_Flags & kDeviceHint) != 0 ? 1 : 0;
    // This extra reference keeps the CPU bytes alive for the retained updates below, which the
    // device may read after this method returns.
    SharedMeshData* retained = AcquireSharedMeshData();
    // Must precede the writes to m_Rendering: a draw holding the old record keeps its fields,
    // while the stream buffers themselves are updated in place.
    UnshareRenderingData();
    GfxDeviceStats::FrameCounters& counters = device.GetFrameStats().frame;

    if ((m_Flags & kVerticesDirty) != 0)
    {
        const VertexData& data = m_Shared->vertexData;
        for (int s = 0; s < kMaxVertexStreams; ++s)
        {
            const StreamInfo& stream = data.GetStream(s);
            // A stream without data gives up its buffer, so GetMeshBuffers can't pick up an
            // outdated one.
            if (stream.channelMask == 0 || data.GetVertexCount() < 1 || data.GetDataPtr() == nullptr)
            {
                m_Rendering->ReleaseStreamBuffer(s);
                continue;
            }
            GfxBuffer* buffer = m_Rendering->GetOrCreateStreamBuffer(s, stream.stride);
            if (buffer == nullptr)
                continue;
            const size_t bytes = size_t(stream.stride) * data.GetVertexCount();
            device.UpdateBuffer(buffer, usage, hint, bytes, data.GetDataPtr() + stream.offset, true);
            device.SetBufferName(buffer, GetName());
            ++counters.vertexBufferUploads;
            counters.vertexBufferUploadBytes += static_cast<int32_t>(bytes);
        }
        // A non-null format also marks the mesh as uploaded: GetMeshBuffers and
        // ReloadDeviceBuffers test it.
        m_Rendering->vertexFormat = &GetVertexFormatCache().GetOrCreate(data.GetChannels());
    }

    if ((m_Flags & kIndicesDirty) != 0)
    {
        // Fewer than two bytes hold no whole index, so the buffer is released instead of filled.
        GfxBuffer* buffer = m_Shared->indexBuffer.size() < 2 ? nullptr : m_Rendering->GetOrCreateIndexBuffer();
        if (buffer == nullptr)
            m_Rendering->ReleaseIndexBuffer();
        else
        {
            dynamic_array<uint16_t> withCopies(kMemTempAlloc);
            BuildUploadIndices(m_Shared->indexBuffer, m_Shared->subMeshes, withCopies);
            size_t bytes = 0;
            if (!withCopies.empty())
            {
                // The temporary array dies here: the device copies it now.
                bytes = withCopies.size() * 2;
                device.UpdateBuffer(buffer, usage, hint, bytes, withCopies.data(), false);
            }
            else
            {
                // Clears the lowest bit to send whole indices: 7 bytes become 6.
                bytes = m_Shared->indexBuffer.size() & ~size_t(1);
                device.UpdateBuffer(buffer, usage, hint, bytes, m_Shared->indexBuffer.data(), true);
            }
            device.SetBufferName(buffer, GetName());
            m_Rendering->indexBufferBytes = static_cast<uint32_t>(bytes);
            ++counters.indexBufferUploads;
            counters.indexBufferUploadBytes += static_cast<int32_t>(bytes);
        }
    }

    // The device lets go of the CPU data once it has run the retained updates above.
    device.ReleaseSharedMeshData(retained);
    m_Flags &= ~(kVerticesDirty | kIndicesDirty);
    // Skin buffers are made for the buffers they are drawn with.
    ReleaseSkinBuffers();
}

// Returns false, with `out` reset, when the mesh has no vertex format yet or no vertices. With
// skipIndexAndDeclaration, `out` carries just streams, without defaults for missing channels.
bool Mesh::GetMeshBuffers(MeshDrawBuffers& out, uint32_t requiredChannels, Mesh* additionalStreams,
                          bool skipIndexAndDeclaration)
{
    if ((m_IsReadable || m_KeepVertices) && (m_Flags & (kVerticesDirty | kIndicesDirty)) != 0)
        UploadToDevice();
    out = MeshDrawBuffers();
    // Read after the upload, which may replace the record and sets the format.
    VertexFormat* format = m_Rendering->vertexFormat;
    if (format == nullptr || GetVertexCount() == 0)
        return false;
    if (!skipIndexAndDeclaration)
        out.indexBuffer = m_Rendering->GetIndexBuffer();
    for (int s = 0; s < kMaxVertexStreams && m_Rendering->GetStream(s).buffer != nullptr; ++s)
        out.streams[out.streamCount++] = m_Rendering->GetStream(s);
    uint32_t available = format->GetAvailableChannels();
    const VertexFormat* secondFormat = nullptr;
    if (additionalStreams != nullptr && additionalStreams != this)
    {
        if ((additionalStreams->m_IsReadable || additionalStreams->m_KeepVertices) &&
            (additionalStreams->m_Flags & (kVerticesDirty | kIndicesDirty)) != 0)
            additionalStreams->UploadToDevice();
        const SharedMeshRenderingData& extra = *additionalStreams->m_Rendering;
        // Remembered so that a rejected second mesh can be undone by restoring the count. Running
        // out of slots in the loop also leads there, as the number added then falls short of the
        // format's stream count.
        const int before = out.streamCount;
        for (int s = 0; s < kMaxVertexStreams && extra.GetStream(s).buffer != nullptr; ++s)
        {
            if (out.streamCount >= kMaxVertexStreams)
                break;
            out.streams[out.streamCount++] = extra.GetStream(s);
        }
        // The declaration numbers the second format's streams after this one's: they apply only when all fit,
        // and only with a vertex for each of this mesh's.
        if (out.streamCount != before && extra.vertexFormat != nullptr &&
            out.streamCount - before == extra.vertexFormat->GetStreamCount() &&
            additionalStreams->GetVertexCount() >= GetVertexCount())
        {
            available |= extra.vertexFormat->GetAvailableChannels();
            secondFormat = extra.vertexFormat;
        }
        else
            out.streamCount = before;
    }
    if (!skipIndexAndDeclaration)
    {
        GfxDevice& device = GetGfxDevice();
        // Runs after the second mesh is settled, because channels it supplies are in `available`
        // and need no default stream.
        AddDefaultStreamsForMissingChannels(device, out, GetVertexCount(), requiredChannels, available);
        out.declaration = format->GetVertexDeclaration(device, requiredChannels, secondFormat);
    }
    return out.indexBuffer != nullptr || out.streamCount != 0;
}

void Mesh::ReleaseDeviceBuffers()
{
    // Render nodes may still hold the record: they keep it, with the buffers it references, and the buffers go
    // when the last of them lets go.
    UnshareRenderingData();
    m_Rendering->ReleaseBuffers();
    m_Rendering->vertexFormat = nullptr;
    ReleaseSkinBuffers();
    // The next upload must rebuild both halves, since the new record has neither buffers nor
    // format.
    m_Flags |= kVerticesDirty | kIndicesDirty;
}

// Refills buffers from CPU data for a mesh that was uploaded before; one that never was just loses
// its skin buffers.
void Mesh::ReloadDeviceBuffers()
{
    ReleaseSkinBuffers();
    const bool uploaded = m_Rendering->vertexFormat != nullptr || m_Rendering->GetIndexBuffer() != nullptr;
    if (!uploaded)
        return;
    // Checks that the CPU side can still refill what the device holds. If vertices or indices are
    // gone, the buffers are released rather than partly rebuilt.
    const bool hasVertices = GetVertexCount() == 0 || m_Shared->vertexData.GetDataPtr() != nullptr;
    const bool hasIndices = m_Rendering->GetIndexBuffer() == nullptr || !m_Shared->indexBuffer.empty();
    if (!hasVertices || !hasIndices)
    {
        ReleaseDeviceBuffers();
        return;
    }
    // Both flags are forced because UploadToDevice skips a half that isn't dirty.
    m_Flags |= kVerticesDirty | kIndicesDirty;
    UploadToDevice();
}
