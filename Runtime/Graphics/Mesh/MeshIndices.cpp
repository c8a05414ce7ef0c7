/*
 * Keeps a mesh's 16-bit index buffer and its sub-mesh records in step, and derives triangle lists,
 * bounds, normals, primitive counts and draw ranges from them. SetIndices and SetIndices16 both
 * end in SetTriangles, which checks the input, moves the later indices and refreshes the record.
 * Records hold byte offsets, two bytes per index, and regions are packed in sub-mesh order. Code
 * that changes m_Shared needs UnshareMeshData to have run first, in itself or in its caller.
 * Stored records may point past the buffer, so index readers test HasAllIndices before touching
 * it.
 */
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Strings/Format.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/TriStripper.h"

namespace
{
// This is a range check, so it holds only while the known topologies stay contiguous from
// kPrimitiveTriangles to kPrimitivePoints.
bool IsKnownMeshTopology(int topology)
{
    return topology >= kPrimitiveTriangles && topology <= kPrimitivePoints;
}

uint32_t ReadMeshIndex(const void* indices, uint32_t i, bool sixteenBit)
{
    return sixteenBit ? static_cast<const uint16_t*>(indices)[i] : static_cast<const uint32_t*>(indices)[i];
}

// The positions as three floats: read in place when stored so, otherwise converted once (a position channel
// of halves or of fewer components must not be read as three floats).
class MeshPositions
{
public:
    explicit MeshPositions(const VertexData& data)
    {
        const ChannelInfo& info = data.GetChannel(kVertexChannelPosition);
        m_At = data.GetChannelPointer(kVertexChannelPosition);
        m_Stride = m_At != nullptr ? data.GetChannelStride(kVertexChannelPosition) : 0;
        if (m_At == nullptr || (info.format == kElementFloat32 && info.dimension >= 3))
            return;
        m_Converted.resize(data.GetVertexCount());
        // The view describes m_Converted as a one-channel vertex buffer, so CopyChannels converts
        // straight into it.
        VertexData view;
        view.InitSingleChannel(m_Converted.data(), data.GetVertexCount(), kVertexChannelPosition, {kElementFloat32, 3});
        VertexData::CopyChannels(data.GetVertexCount(), 1u << kVertexChannelPosition, data, view);
        m_At = reinterpret_cast<const uint8_t*>(m_Converted.data());
        m_Stride = sizeof(Vector3f);
    }
    bool Valid() const { return m_At != nullptr; }
    // The vertex is not range-checked; callers compare it with the vertex count first. The memcpy
    // copes with a stride or offset that leaves the floats unaligned.
    Vector3f operator[](uint32_t vertex) const
    {
        Vector3f p;
        std::memcpy(&p, m_At + size_t(vertex) * m_Stride, sizeof p);
        return p;
    }

private:
    // Points into the VertexData or into m_Converted, so an instance must not outlive the data or
    // any change that moves its storage.
    const uint8_t* m_At = nullptr;
    uint32_t m_Stride = 0;
    std::vector<Vector3f> m_Converted;
};
} // namespace

bool Mesh::SetIndices(const uint32_t* indices, uint32_t count, uint32_t subMesh, int topology, bool calculateBounds)
{
    return SetTriangles(indices, count, subMesh, topology,
                        kMarkCollisionStale | (calculateBounds ? 0u : uint32_t(kSkipSubMeshBounds)));
}

bool Mesh::SetIndices16(const uint16_t* indices, uint32_t count, uint32_t subMesh, int topology, bool calculateBounds)
{
    return SetTriangles(indices, count, subMesh, topology,
                        kIndicesAre16Bit | kMarkCollisionStale | (calculateBounds ? 0u : uint32_t(kSkipSubMeshBounds)));
}

// Replaces one sub-mesh's indices, or with kReserveOnly just makes zeroed room for them. All
// checks come before the first write to the buffer or the records, so a false return leaves the
// old indices in place. Only triangles have their count checked, which must divide by 3.
bool Mesh::SetTriangles(const void* indices, uint32_t count, uint32_t subMesh, int topology, uint32_t options)
{
    UnshareMeshData();
    const bool reserveOnly = (options & kReserveOnly) != 0;
    if (indices == nullptr && count != 0 && !reserveOnly)
    {
        ErrorStringObject("failed setting triangles. triangles is NULL", GetInstanceID());
        return false;
    }
    if (subMesh >= GetSubMeshCount())
    {
        ErrorStringObject("Failed setting triangles. Submesh index is out of bounds.", GetInstanceID());
        return false;
    }
    // The draw looks the topology up in a table of the known ones.
    if (!IsKnownMeshTopology(topology))
    {
        ErrorStringObject(Format("Failed setting triangles. Unknown topology %d.", topology).c_str(), GetInstanceID());
        return false;
    }
    if (topology == kPrimitiveTriangles && count % 3 != 0)
    {
        ErrorStringObject("Failed setting triangles. The number of supplied triangle indices must be a multiple of 3.",
                          GetInstanceID());
        return false;
    }
    const bool sixteenBit = (options & kIndicesAre16Bit) != 0;
    if (!reserveOnly)
    {
        for (uint32_t i = 0; i < count; ++i)
        {
            if (ReadMeshIndex(indices, i, sixteenBit) >= GetVertexCount())
            {
                ErrorStringObject(Format("Failed setting triangles. Some indices are referencing out of bounds "
                                         "vertices. IndexCount: %d, VertexCount: %d",
                                         static_cast<int>(count), static_cast<int>(GetVertexCount()))
                                      .c_str(),
                                  GetInstanceID());
                return false;
            }
        }
    }

    // Grow or shrink the sub-mesh's region in place; the later sub-meshes follow it.
    dynamic_array<uint8_t>& buffer = m_Shared->indexBuffer;
    dynamic_array<SubMesh>& subMeshes = m_Shared->subMeshes;
    SubMesh& target = subMeshes[subMesh];
    size_t start = target.firstByte;
    size_t oldEnd = start + size_t(target.indexCount) * 2;
    if (!m_Shared->HasAllIndices(target))
    {
        // Stored data may place a sub-mesh (partly) past the buffer: it holds nothing there, and its new
        // indices go where packing puts them rather than over the sub-mesh before it.
        const SubMesh* previous = subMesh == 0 ? nullptr : &subMeshes[subMesh - 1];
        start = previous == nullptr ? 0 : uint64_t(previous->firstByte) + uint64_t(previous->indexCount) * 2;
        start = std::min(start, buffer.size());
        oldEnd = start;
    }
    const size_t newBytes = size_t(count) * 2;
    // For example, with 6 and 4 indices stored in 20 bytes, giving sub-mesh 0 three indices makes
    // start 0, oldEnd 12, newBytes 6, tail 8 and newSize 14; the 8 tail bytes move from 12 to 6,
    // and sub-mesh 1 then starts at 6.
    const size_t tail = buffer.size() - oldEnd;
    const size_t newSize = start + newBytes + tail;
    // Growing comes before the move, so the tail has room to land; shrinking comes after it, or
    // the tail would be cut off before it was moved.
    if (newSize > buffer.size())
        buffer.resize_initialized(newSize, 0);
    // An empty buffer has no storage at all: nothing to move, and memmove must not see its null pointer.
    if (tail != 0)
        std::memmove(buffer.data() + start + newBytes, buffer.data() + oldEnd, tail);
    if (newSize < buffer.size())
        buffer.resize_uninitialized(newSize);
    target.firstByte = static_cast<uint32_t>(start);
    target.indexCount = count;
    target.topology = topology;
    // Each start depends on the record before it, so this runs upwards, after target has its new
    // start and count.
    for (size_t k = subMesh + 1; k < subMeshes.size(); ++k)
        subMeshes[k].firstByte = subMeshes[k - 1].firstByte + 2 * subMeshes[k - 1].indexCount;
    uint16_t* destination = reinterpret_cast<uint16_t*>(buffer.data() + start);
    // A reserve of zero indices falls to the loop, which then runs no times and does not read the
    // possibly null indices.
    if (reserveOnly && newBytes != 0)
        std::memset(destination, 0, newBytes);
    else
    {
        for (uint32_t i = 0; i < count; ++i)
            destination[i] = static_cast<uint16_t>(ReadMeshIndex(indices, i, sixteenBit));
    }

    // The whole-mesh range and bounds are taken over without looking at the indices. Without this
    // flag a reserved region, being all zeros, gets a range of vertex 0 alone.
    if ((options & kWholeMeshRange) != 0)
    {
        target.firstVertex = 0;
        target.vertexCount = GetVertexCount();
        target.localAABB = m_LocalAABB;
    }
    else
    {
        RecalculateSubMeshVertexRange(target);
        if ((options & kSkipSubMeshBounds) == 0)
            RecalculateSubMeshBoundsAndNotify(subMesh);
    }
    SetChannelsDirty(0, true);
    return true;
}

// The range spans lowest to highest index, including unused vertices between them: indices 4, 7,
// 6, 5 give firstVertex 4 and vertexCount 4, while 2, 9 give 2 and 8.
void Mesh::RecalculateSubMeshVertexRange(SubMesh& subMesh) const
{
    subMesh.firstVertex = 0;
    subMesh.vertexCount = 0;
    // A sub-mesh whose indices do not all lie in the buffer has no range: nothing past the buffer is read.
    const uint16_t* indices = m_Shared->GetSubMeshIndexData(subMesh);
    if (subMesh.indexCount == 0 || indices == nullptr || !m_Shared->HasAllIndices(subMesh))
        return;
    const auto [low, high] = std::minmax_element(indices, indices + subMesh.indexCount);
    subMesh.firstVertex = *low;
    subMesh.vertexCount = uint32_t(*high) - *low + 1;
}

const uint16_t* Mesh::GetSubMeshIndexData(uint32_t subMesh) const
{
    return m_Shared->GetSubMeshIndexData(m_Shared->subMeshes[subMesh]);
}

// Adds to out without clearing it, which lets GetTriangles collect all sub-meshes in one list. The
// caller must have checked subMesh.
void Mesh::AppendSubMeshTriangles(uint32_t subMesh, std::vector<uint32_t>& out) const
{
    const SubMesh& record = m_Shared->subMeshes[subMesh];
    const uint16_t* indices = m_Shared->GetSubMeshIndexData(record);
    if (indices == nullptr || !m_Shared->HasAllIndices(record))
        return;
    switch (record.topology)
    {
    case kPrimitiveTriangles:
        out.insert(out.end(), indices, indices + record.indexCount);
        break;
    case kPrimitiveQuads:
        // Each quad splits along its first and third corner: 4, 7, 6, 5 becomes 4, 7, 6 and 4, 6,
        // 5. Left-over indices that do not fill a quad are ignored.
        for (uint32_t q = 0; q + 4 <= record.indexCount; q += 4)
        {
            const uint16_t* quad = indices + q;
            out.insert(out.end(), {quad[0], quad[1], quad[2], quad[0], quad[2], quad[3]});
        }
        break;
    case kPrimitiveTriangleStrip:
    {
        dynamic_array<uint32_t> triangles(kMemTempAlloc);
        AppendDestripified(indices, static_cast<int>(record.indexCount), triangles);
        out.insert(out.end(), triangles.begin(), triangles.end());
        break;
    }
    default:
        // Nothing is appended here, so GetTriangles still returns the triangles of the other
        // sub-meshes.
        ErrorStringObject("Failed getting triangles. Submesh topology is lines or points.", GetInstanceID());
        break;
    }
}

void Mesh::GetTriangles(std::vector<uint32_t>& out) const
{
    out.clear();
    for (uint32_t s = 0; s < GetSubMeshCount(); ++s)
        AppendSubMeshTriangles(s, out);
}

void Mesh::GetSubMeshTriangles(uint32_t subMesh, std::vector<uint32_t>& out) const
{
    out.clear();
    if (subMesh >= GetSubMeshCount())
    {
        ErrorStringObject("Failed getting triangles. Submesh index is out of bounds.", GetInstanceID());
        return;
    }
    AppendSubMeshTriangles(subMesh, out);
}

// Gives the indices as stored, in the sub-mesh's own topology: a quad stays four indices, where
// GetSubMeshTriangles gives six. A refused call leaves out empty.
void Mesh::GetIndices(uint32_t subMesh, std::vector<uint32_t>& out) const
{
    out.clear();
    if (subMesh >= GetSubMeshCount())
    {
        ErrorStringObject("Failed getting indices. Submesh index is out of bounds.", GetInstanceID());
        return;
    }
    const SubMesh& record = m_Shared->subMeshes[subMesh];
    const uint16_t* indices = m_Shared->GetSubMeshIndexData(record);
    if (indices != nullptr && m_Shared->HasAllIndices(record))
        out.assign(indices, indices + record.indexCount);
}

// Shrinking drops the indices of the removed sub-meshes, growing appends records that start at the
// end of the buffer, and an equal count changes neither. recalculateBounds has an effect only when
// growing.
void Mesh::SetSubMeshCount(uint32_t count, bool recalculateBounds)
{
    UnshareMeshData();
    dynamic_array<SubMesh>& subMeshes = m_Shared->subMeshes;
    const uint32_t current = GetSubMeshCount();
    if (count == 0)
    {
        m_Shared->indexBuffer.clear();
        subMeshes.clear();
    }
    else if (count < current)
    {
        // With packed regions the first removed sub-mesh starts where the kept indices end: going
        // from 2 to 1 with sub-mesh 1 at byte 12 leaves 12 bytes. The offset is read before
        // subMeshes shrinks, and std::min stops a stored offset past the end from growing the
        // buffer.
        m_Shared->indexBuffer.resize_uninitialized(
            std::min<size_t>(subMeshes[count].firstByte, m_Shared->indexBuffer.size()));
        subMeshes.resize_uninitialized(count);
    }
    else if (count > current)
    {
        SubMesh appended;
        appended.firstByte = static_cast<uint32_t>(m_Shared->indexBuffer.size());
        while (subMeshes.size() < count)
            subMeshes.push_back(appended);
        if (recalculateBounds)
            RecalculateBounds();
    }
}

// Replaces only the bounds of the whole mesh; those of the sub-meshes stay as they were.
void Mesh::SetBounds(const AABB& bounds)
{
    m_LocalAABB = bounds;
    NotifyUsers(MeshUserNode::kBoundsModified);
}

void Mesh::RecalculateBounds()
{
    ComputeBounds();
    NotifyUsers(MeshUserNode::kBoundsModified);
}

void Mesh::RecalculateSubMeshBoundsAndNotify(uint32_t subMesh)
{
    RecalculateSubMeshBounds(subMesh);
}

// Sets the bounds without notifying users; RecalculateBounds adds that. The mesh box takes in
// every vertex, while a sub-mesh box takes only those its indices use.
void Mesh::ComputeBounds()
{
    UnshareMeshData();
    const MeshPositions positions(GetVertexData());
    if (GetVertexCount() == 0 || !positions.Valid())
        m_LocalAABB = AABB::zero;
    else
    {
        MinMaxAABB box;
        for (uint32_t v = 0; v < GetVertexCount(); ++v)
            box.Encapsulate(positions[v]);
        m_LocalAABB = box.ToAABB();
    }
    for (uint32_t s = 0; s < GetSubMeshCount(); ++s)
        RecalculateSubMeshBounds(s);
}

// Writes to m_Shared without unsharing it, so the caller must have done that. The bounds are
// zeroed first, and each early return leaves them so.
void Mesh::RecalculateSubMeshBounds(uint32_t subMesh)
{
    SubMesh& record = m_Shared->subMeshes[subMesh];
    record.localAABB = AABB::zero;
    const uint16_t* indices = m_Shared->GetSubMeshIndexData(record);
    // A sub-mesh whose indices lie (partly) beyond the buffer reads nothing and keeps zero bounds.
    if (record.indexCount == 0 || indices == nullptr || !m_Shared->HasAllIndices(record))
        return;
    const MeshPositions positions(GetVertexData());
    if (!positions.Valid())
        return;
    MinMaxAABB box;
    bool any = false;
    for (uint32_t i = 0; i < record.indexCount; ++i)
    {
        // An index past the current vertex count is passed over; if none remains the bounds stay
        // zero, as a box without points has no meaningful extent.
        if (indices[i] >= GetVertexCount())
            continue;
        box.Encapsulate(positions[indices[i]]);
        any = true;
    }
    if (any)
        record.localAABB = box.ToAABB();
}

// Gives each vertex the normalised sum of the normals of the triangles that use it, across all
// sub-meshes.
void Mesh::RecalculateNormals()
{
    UnshareMeshData();
    const uint32_t count = GetVertexCount();
    if (count != 0)
    {
        // Both channels are added before any pointer into the vertex data is taken, as adding one
        // can change the layout.
        AddChannel(kVertexChannelPosition);
        AddChannel(kVertexChannelNormal);
        std::vector<uint32_t> triangles;
        GetTriangles(triangles);
        VertexData& data = m_Shared->vertexData;
        const MeshPositions positions(data);
        uint8_t* normals = data.GetChannelPointer(kVertexChannelNormal);
        if (positions.Valid() && normals != nullptr)
        {
            const uint32_t normalStride = data.GetChannelStride(kVertexChannelNormal);
            std::vector<Vector3f> sums(count, Vector3f(0.0f, 0.0f, 0.0f));
            for (size_t t = 0; t + 3 <= triangles.size(); t += 3)
            {
                const uint32_t i0 = triangles[t], i1 = triangles[t + 1], i2 = triangles[t + 2];
                if (i0 >= count || i1 >= count || i2 >= count)
                    continue;
                const Vector3f p0 = positions[i0];
                // The cross product is not normalised: its length is twice the triangle's area, so
                // large triangles weigh more. Corners (0, 0, 0), (2, 0, 0), (0, 2, 0) give (0, 0,
                // 4) for an area of 2.
                const Vector3f face = Cross(positions[i1] - p0, positions[i2] - p0);
                sums[i0] = sums[i0] + face;
                sums[i1] = sums[i1] + face;
                sums[i2] = sums[i2] + face;
            }
            for (uint32_t v = 0; v < count; ++v)
            {
                const float lengthSquared = SqrMagnitude(sums[v]);
                // A vertex whose sum is zero, for instance because no triangle uses it, keeps a
                // zero normal rather than dividing by zero.
                const Vector3f normal = lengthSquared > 0.0f ? sums[v] * (1.0f / std::sqrt(lengthSquared)) : sums[v];
                std::memcpy(normals + size_t(v) * normalStride, &normal, sizeof normal);
            }
        }
    }
    SetChannelsDirty(1u << kVertexChannelPosition, false);
}

// Quads count as two triangles each, and whole-number division drops incomplete ones, so 7 quad
// indices give (7 / 4) * 2 = 2. The strip cases test n first, because n - 2 on an unsigned 0 or 1
// would wrap to a huge number.
uint32_t Mesh::GetPrimitiveCount() const
{
    uint32_t total = 0;
    for (const SubMesh& subMesh : m_Shared->subMeshes)
    {
        const uint32_t n = subMesh.indexCount;
        switch (subMesh.topology)
        {
        case kPrimitiveTriangles:
            total += n / 3;
            break;
        case kPrimitiveTriangleStrip:
            total += n > 2 ? n - 2 : 0;
            break;
        case kPrimitiveQuads:
            total += (n / 4) * 2;
            break;
        case kPrimitiveLines:
            total += n / 2;
            break;
        case kPrimitiveLineStrip:
            total += n > 1 ? n - 1 : 0;
            break;
        default:
            total += n;
            break;
        }
    }
    return total;
}

// A subMesh past the last one draws the last, and a mesh without sub-meshes gets a default range.
// Call it after the buffers are uploaded, since it measures against the uploaded size.
DrawBuffersRange Mesh::MakeDrawRange(uint32_t subMesh, bool tessellation) const
{
    if (GetSubMeshCount() == 0)
        return DrawBuffersRange();
    // The check below treats firstIndex as a byte offset: at 12 with 6 indices the range ends at
    // 12 + 6 * 2 = 24, which a 20-byte buffer cannot hold. The sum is made in 64 bits so that it
    // cannot wrap.
    DrawBuffersRange range = m_Shared->subMeshes[std::min(subMesh, GetSubMeshCount() - 1)].MakeDrawRange(tessellation);
    // A sub-mesh whose indices lie (partly) beyond the uploaded buffer draws nothing rather than read past it;
    // so does one whose stored topology is none the device knows.
    if ((range.indexCount != 0 &&
         uint64_t(range.firstIndex) + uint64_t(range.indexCount) * 2 > m_Rendering->indexBufferBytes) ||
        !IsKnownMeshTopology(range.topology))
    {
        // The topology is reset too, so that the draw's table lookup still gets a known value.
        range.topology = kPrimitiveTriangles;
        range.indexCount = 0;
        range.firstVertex = 0;
        range.vertexCount = 0;
    }
    return range;
}

// Swaps the two bytes of each stored index, so 0x0102 becomes 0x0201 and a second call undoes the
// first. An odd last byte is left alone.
void Mesh::SwapIndexBytes()
{
    UnshareMeshData();
    uint8_t* bytes = m_Shared->indexBuffer.data();
    for (size_t i = 0; i + 1 < m_Shared->indexBuffer.size(); i += 2)
        std::swap(bytes[i], bytes[i + 1]);
}
