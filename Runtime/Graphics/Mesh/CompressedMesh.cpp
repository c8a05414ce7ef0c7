/*
 * Turns a mesh into bit-packed vectors and back. Compress picks the bit sizes by level and packs
 * positions, UVs, normals and tangents as pairs with sign bits, colours, indices and skin.
 * Decompress first validates what it will read, unpacking the skin weights for that, and touches
 * the mesh only once the checks pass. The skin is a variable-length code whose rules are spelled
 * out three times, in EncodeCompressedMeshSkin, CountCompressedMeshSkin and
 * DecodeCompressedMeshSkin, so a change to one must be made in the others.
 */
#include "Runtime/Graphics/Mesh/CompressedMesh.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Math/ColorRGBA32.h"
#include "Runtime/Graphics/Mesh/Mesh.h"

namespace
{
// Bits kept per stored float; fewer bits mean a smaller and coarser result.
struct CompressedMeshBitSizes
{
    int positions;
    // Also used for tangents.
    int normals;
    int uvs;
    int colors;
};
// By level 1 to 3.
constexpr CompressedMeshBitSizes kCompressedMeshBitSizes[kMaxMeshCompression] = {
    {20, 8, 16, 8}, {16, 8, 10, 6}, {10, 6, 8, 4}};

// A 16-bit mesh draws nothing useful from more indices; it bounds what a zero-bit index vector (a dozen
// stored bytes) can make the decoder allocate.
constexpr uint32_t kMaxCompressedIndexCount = 1u << 26;

// A channel as `dimension` floats per vertex: straight from the vertex data when it is stored so, otherwise
// converted into `scratch`. Returns the first element and the stride.
std::pair<const float*, uint32_t> CompressedMeshFloatChannel(const Mesh& mesh, int channel, uint8_t dimension,
                                                             dynamic_array<float>& scratch)
{
    // The returned pointer leads into the mesh's vertex data or into `scratch`, so it holds until
    // that one changes or the scratch is reused.
    const VertexData& data = mesh.GetVertexData();
    const ChannelInfo& info = data.GetChannel(channel);
    const uint8_t* at = data.GetChannelPointer(channel);
    // More components than asked for are fine, since the stride steps over the extra ones.
    if (at != nullptr && info.format == kElementFloat32 && info.dimension >= dimension)
        return {reinterpret_cast<const float*>(at), data.GetChannelStride(channel)};
    scratch.resize_initialized(size_t(mesh.GetVertexCount()) * dimension, 0.0f);
    mesh.GetChannel(channel, {kElementFloat32, dimension}, scratch.data());
    return {scratch.data(), uint32_t(dimension) * 4};
}

const float* CompressedMeshVertexFloats(const float* first, uint32_t stride, uint32_t vertex)
{
    return reinterpret_cast<const float*>(reinterpret_cast<const uint8_t*>(first) + size_t(vertex) * stride);
}

// UV sets the decoder fills, as a channel mask with their dimensions; also the floats they read.
uint32_t CompressedMeshUVChannels(const CompressedMesh& record, uint32_t vertexCount, uint8_t dimensions[4],
                                  uint64_t& floats)
{
    uint32_t mask = 0;
    floats = 0;
    for (int set = 0; set < 4; ++set)
    {
        dimensions[set] = 0;
        // With the info word at zero, sets are inferred from the item count and have two floats:
        // any items mean set 0, and exactly 4 * vertexCount mean set 1 too.
        if (record.m_UVInfo != 0)
        {
            // Four bits per set: bit 2 marks it present, the low two hold the dimension minus 1.
            // Two floats in set 0 and three in set 1 read 5 and 6, together 0x65.
            const uint32_t group = (record.m_UVInfo >> (4 * set)) & 0xF;
            if ((group & 4) != 0)
                dimensions[set] = static_cast<uint8_t>((group & 3) + 1);
        }
        else if ((set == 0 && record.m_UV.m_NumItems != 0) ||
                 (set == 1 && record.m_UV.m_NumItems == uint64_t(vertexCount) * 4))
            dimensions[set] = 2;
        if (dimensions[set] != 0)
        {
            mask |= 1u << (kVertexChannelTexCoord0 + set);
            // Summed in 64 bits so that a large count cannot wrap and slip past the comparison
            // with the stored item count.
            floats += uint64_t(dimensions[set]) * vertexCount;
        }
    }
    return mask;
}

// Walks the skin coding as the decoder does, without writing: the vertices it reaches and the bone indices
// it takes.
void CountCompressedMeshSkin(const dynamic_array<uint32_t>& weights, uint64_t& vertices, uint64_t& boneIndices)
{
    vertices = 0;
    boneIndices = 0;
    uint64_t vertex = 0;
    uint32_t slot = 0;
    uint64_t sum = 0;
    for (uint32_t q : weights)
    {
        // Counted at a vertex's first weight, not at its end, because the decoder already writes
        // to a vertex whose weights break off early.
        vertices = vertex + 1;
        ++boneIndices;
        sum += q;
        if (sum < 31 && slot < 2)
        {
            ++slot;
            continue;
        }
        // Three weights short of 31 imply a fourth, which has a bone index but no stored weight:
        // 10, 10, 5 leaves 6 and takes four indices.
        if (sum < 31)
            ++boneIndices;
        ++vertex;
        slot = 0;
        sum = 0;
    }
}

// Quantises every vertex's weights to 0..31 adding up to 31; the fourth weight is implied, never stored.
void EncodeCompressedMeshSkin(const dynamic_array<BoneInfluence>& skin, dynamic_array<uint32_t>& weights,
                              dynamic_array<uint32_t>& boneIndices)
{
    for (const BoneInfluence& influence : skin)
    {
        // Index of the last non-zero weight; zeros before it are still stored, as slots are told
        // apart by order alone.
        int last = 0;
        for (int k = 1; k < 4; ++k)
        {
            if (influence.weight[k] != 0.0f)
                last = k;
        }
        uint32_t sum = 0;
        for (int k = 0; k < 3 && k <= last && sum <= 30; ++k)
        {
            // Weights outside 0..1 (or NaN) are held to what the coding can say.
            const float scaled = influence.weight[k] * 31.0f;
            // Truncates, so the quantised weights can add up to less than 31; the rest is handed
            // out below.
            const uint32_t q = scaled > 0.0f ? static_cast<uint32_t>(std::min(scaled, 31.0f)) : 0;
            weights.push_back(q);
            boneIndices.push_back(static_cast<uint32_t>(influence.boneIndex[k]));
            sum += q;
        }
        // The sum alone ends the vertex for the decoder; weights after this point are dropped.
        if (sum > 30)
            continue;
        // The rest up to 31 goes to the fourth weight if there is one, otherwise onto the last one
        // stored: 0.5 and 0.5 quantise to 15 and 15, and the second becomes 16. Reaching 31 tells
        // the decoder that the vertex ends. A vertex whose weights are all zero stores a single 31
        // for its first bone.
        if (last == 3)
            boneIndices.push_back(static_cast<uint32_t>(influence.boneIndex[3]));
        else
            weights.back() += 31 - sum;
    }
}

// Reads without bounds checks: CountCompressedMeshSkin must have shown that `skin` has enough
// vertices and `boneIndices` enough entries for these weights.
void DecodeCompressedMeshSkin(const dynamic_array<uint32_t>& weights, const dynamic_array<uint32_t>& boneIndices,
                              dynamic_array<BoneInfluence>& skin)
{
    uint32_t vertex = 0;
    uint32_t slot = 0;
    uint64_t sum = 0;
    size_t bone = 0;
    for (uint32_t q : weights)
    {
        BoneInfluence& influence = skin[vertex];
        influence.weight[slot] = static_cast<float>(q / 31.0);
        influence.boneIndex[slot] = static_cast<int32_t>(boneIndices[bone++]);
        sum += q;
        // A vertex that reached 31 early owns no further entries, so its other slots are zeroed.
        if (sum >= 31)
        {
            for (uint32_t s = slot + 1; s < 4; ++s)
            {
                influence.weight[s] = 0.0f;
                influence.boneIndex[s] = 0;
            }
        }
        else if (slot == 2)
        {
            // The implied weight: after 7, 7 and 7 it is 10 / 31.
            influence.weight[3] = static_cast<float>((31 - sum) / 31.0);
            influence.boneIndex[3] = static_cast<int32_t>(boneIndices[bone++]);
        }
        else
        {
            ++slot;
            continue;
        }
        ++vertex;
        slot = 0;
        sum = 0;
    }
}

// x, y and the sign of z back to a unit vector; a pair quantised outside the unit circle is normalised.
void RebuildCompressedMeshAxis(float x, float y, bool positive, float* out)
{
    // A unit vector's z follows from x and y up to its sign: 0.6 and 0 give sqrt(0.64) = 0.8.
    const float zz = 1.0f - x * x - y * y;
    float z = 0.0f;
    if (zz >= 0.0f)
        z = std::sqrt(zz);
    else
    {
        // Here x * x + y * y is above 1, so the length is not zero. 0.8 and 0.8 become about 0.707
        // each, with z left at 0.
        const float length = std::sqrt(x * x + y * y);
        x /= length;
        y /= length;
    }
    out[0] = x;
    out[1] = y;
    out[2] = positive ? z : -z;
}
} // namespace

// Holds normals, tangents and colours against the vertex count given by the positions; an empty
// vector means the channel is absent. UVs, skin and indices follow other rules, which Decompress
// checks.
bool CompressedMesh::CountsAreConsistent() const
{
    const auto vertexFloats = static_cast<int32_t>(m_Vertices.m_NumItems);
    if (vertexFloats % 3 != 0)
        return false;
    const auto n = static_cast<uint32_t>(vertexFloats / 3);
    if (m_Normals.m_NumItems != 0 && (m_Normals.m_NumItems != 2 * n || m_NormalSigns.m_NumItems != n))
        return false;
    if (m_Tangents.m_NumItems != 0 && (m_Tangents.m_NumItems != 2 * n || m_TangentSigns.m_NumItems != 2 * n))
        return false;
    return m_FloatColors.m_NumItems == 0 || m_FloatColors.m_NumItems == 4 * n;
}

// Levels outside the table are clamped: 0 packs like 1. Vectors for channels the mesh lacks are
// not written, so this expects a record that starts out empty.
void CompressedMesh::Compress(const Mesh& mesh, int level)
{
    const CompressedMeshBitSizes& bits = kCompressedMeshBitSizes[std::clamp(level, 1, kMaxMeshCompression) - 1];
    const VertexData& data = mesh.GetVertexData();
    const uint32_t n = data.GetVertexCount();
    const int count = static_cast<int>(n);
    dynamic_array<float> scratch(kMemTempAlloc);

    if (mesh.HasChannel(kVertexChannelPosition))
    {
        const auto [positions, stride] = CompressedMeshFloatChannel(mesh, kVertexChannelPosition, 3, scratch);
        m_Vertices.PackFloats(positions, 3, static_cast<int>(stride), count, bits.positions, false);
    }

    const dynamic_array<uint8_t>& indexBuffer = mesh.GetIndexBuffer();
    // Indices are 16 bits wide, while the buffer's size is in bytes.
    m_Triangles.PackInts(reinterpret_cast<const uint16_t*>(indexBuffer.data()),
                         static_cast<int>(indexBuffer.size() / 2));

    m_UVInfo = 0;
    size_t uvFloats = 0;
    for (int set = 0; set < 4; ++set)
    {
        const uint32_t dimension = data.GetChannel(kVertexChannelTexCoord0 + set).dimension;
        if (mesh.HasChannel(kVertexChannelTexCoord0 + set) && dimension != 0)
            uvFloats += size_t(dimension) * n;
    }
    if (uvFloats != 0)
    {
        dynamic_array<float> uvs(kMemTempAlloc);
        uvs.resize_uninitialized(uvFloats, true);
        size_t at = 0;
        for (int set = 0; set < 4; ++set)
        {
            const uint8_t dimension = data.GetChannel(kVertexChannelTexCoord0 + set).dimension;
            if (!mesh.HasChannel(kVertexChannelTexCoord0 + set) || dimension == 0)
                continue;
            m_UVInfo |= ((uint32_t(dimension) - 1) | 4) << (4 * set);
            mesh.GetChannel(kVertexChannelTexCoord0 + set, {kElementFloat32, dimension}, uvs.data() + at);
            // Sets are stored whole, not interleaved; Decompress walks them in the same order and
            // by the same sizes.
            at += size_t(dimension) * n;
        }
        m_UV.PackFloats(uvs.data(), static_cast<int>(uvFloats), 1, 1, bits.uvs, true);
    }

    // Normals and tangents keep x and y; z (and w) become sign bits.
    const auto packAxes = [&](int channel, uint8_t dimension, PackedBitVectorFloat& axes, PackedBitVectorInt& signs)
    {
        if (!mesh.HasChannel(channel))
            return;
        const auto [values, stride] = CompressedMeshFloatChannel(mesh, channel, dimension, scratch);
        dynamic_array<float> pairs(kMemTempAlloc);
        pairs.resize_uninitialized(size_t(n) * 2, true);
        dynamic_array<uint32_t> signBits(kMemTempAlloc);
        // One sign per normal (z), two per tangent (z and w).
        signBits.resize_uninitialized(size_t(n) * (dimension - 2), true);
        for (uint32_t v = 0; v < n; ++v)
        {
            const float* value = CompressedMeshVertexFloats(values, stride, v);
            pairs[2 * v] = value[0];
            pairs[2 * v + 1] = value[1];
            // Zero counts as negative, so w = 0 comes back as -1.
            for (uint32_t s = 2; s < dimension; ++s)
                signBits[size_t(v) * (dimension - 2) + s - 2] = value[s] > 0.0f ? 1 : 0;
        }
        axes.PackFloats(pairs.data(), 2, 8, count, bits.normals, false);
        signs.PackInts(signBits.data(), static_cast<int>(signBits.size()));
    };
    packAxes(kVertexChannelNormal, 3, m_Normals, m_NormalSigns);
    packAxes(kVertexChannelTangent, 4, m_Tangents, m_TangentSigns);

    if (mesh.HasChannel(kVertexChannelColor))
    {
        dynamic_array<float> colors(kMemTempAlloc);
        colors.resize_initialized(size_t(n) * 4, 0.0f);
        mesh.GetChannel(kVertexChannelColor, {kElementFloat32, 4}, colors.data());
        m_FloatColors.PackFloats(colors.data(), 4, 16, count, bits.colors, false);
    }

    // A skin left from another vertex count describes no vertex of these: the decoder would refuse it.
    const dynamic_array<BoneInfluence>& skin = mesh.GetSkin();
    if (!skin.empty() && skin.size() == n)
    {
        dynamic_array<uint32_t> weights(kMemTempAlloc);
        dynamic_array<uint32_t> boneIndices(kMemTempAlloc);
        // A vertex yields at most three weights and four bone indices, the same limits Decompress
        // holds the record to.
        weights.reserve(skin.size() * 3);
        boneIndices.reserve(skin.size() * 4);
        EncodeCompressedMeshSkin(skin, weights, boneIndices);
        m_Weights.PackInts(weights.data(), static_cast<int>(weights.size()));
        m_BoneIndices.PackInts(boneIndices.data(), static_cast<int>(boneIndices.size()));
    }
}

// Returns false, with an error logged and the mesh unchanged, when the record does not add up;
// otherwise replaces the mesh's indices and vertices.
bool CompressedMesh::Decompress(Mesh& mesh) const
{
    const uint32_t n = m_Vertices.m_NumItems / 3;
    uint8_t uvDimensions[4];
    uint64_t uvFloats = 0;
    const uint32_t uvMask = CompressedMeshUVChannels(*this, n, uvDimensions, uvFloats);

    // Everything the decoders read is checked before the mesh is touched: the packers trust their inputs.
    const bool wellFormed = m_Vertices.IsWellFormed() && m_UV.IsWellFormed() && m_Normals.IsWellFormed() &&
                            m_NormalSigns.IsWellFormed() && m_Tangents.IsWellFormed() &&
                            m_TangentSigns.IsWellFormed() && m_FloatColors.IsWellFormed() && m_Weights.IsWellFormed() &&
                            m_BoneIndices.IsWellFormed() && m_Triangles.IsWellFormed();
    // These limits also bound the allocations below; n * 3 and n * 4 are widened to 64 bits so
    // they cannot wrap.
    bool sound = CountsAreConsistent() && wellFormed && n <= Mesh::kMaxVertexCount &&
                 m_Triangles.m_NumItems <= kMaxCompressedIndexCount && uvFloats == m_UV.m_NumItems &&
                 m_Weights.m_NumItems <= uint64_t(n) * 3 && m_BoneIndices.m_NumItems <= uint64_t(n) * 4;
    dynamic_array<uint32_t> weights(kMemTempAlloc);
    dynamic_array<uint32_t> boneIndices(kMemTempAlloc);
    if (sound && m_Weights.m_NumItems != 0)
    {
        // Unpacked before the mesh changes, because how many vertices and bone indices the skin
        // needs depends on the weight values.
        weights.resize_uninitialized(m_Weights.m_NumItems, true);
        m_Weights.UnpackInts(weights.data());
        uint64_t skinnedVertices = 0;
        uint64_t neededBoneIndices = 0;
        CountCompressedMeshSkin(weights, skinnedVertices, neededBoneIndices);
        // Fewer skinned vertices than n pass; the rest keep default influences. Bone indices have
        // to match exactly.
        sound = skinnedVertices <= n && neededBoneIndices == m_BoneIndices.m_NumItems;
        if (sound)
        {
            boneIndices.resize_uninitialized(m_BoneIndices.m_NumItems, true);
            m_BoneIndices.UnpackInts(boneIndices.data());
        }
    }
    if (!sound)
    {
        ErrorStringObject("Corrupt compressed mesh", mesh.GetInstanceID());
        return false;
    }

    // Unshared before the reference is taken, so the writes below go to this mesh's own data.
    mesh.UnshareMeshData();
    SharedMeshData& shared = *mesh.m_Shared;
    shared.indexBuffer.resize_uninitialized(size_t(m_Triangles.m_NumItems) * 2, true);
    m_Triangles.UnpackInts(reinterpret_cast<uint16_t*>(shared.indexBuffer.data()));

    VertexChannelFormats formats = GetDefaultVertexFormats();
    uint32_t mask = uvMask;
    for (int set = 0; set < 4; ++set)
    {
        if (uvDimensions[set] != 0)
            formats[kVertexChannelTexCoord0 + set] = {kElementFloat32, uvDimensions[set]};
    }
    if (m_Vertices.m_NumItems != 0)
        mask |= 1u << kVertexChannelPosition;
    if (m_Normals.m_NumItems != 0)
        mask |= 1u << kVertexChannelNormal;
    if (m_Tangents.m_NumItems != 0)
        mask |= 1u << kVertexChannelTangent;
    bool floatColors = false;
    if (m_FloatColors.m_NumItems != 0)
    {
        mask |= 1u << kVertexChannelColor;
        // Colours are stored as bytes unless the packed range leaves 0..1, which bytes cannot
        // hold: a start of 0 and a range of 2 makes the channel four floats.
        floatColors = m_FloatColors.m_Start < 0.0f || m_FloatColors.m_Start + m_FloatColors.m_Range > 1.0f;
        if (floatColors)
            formats[kVertexChannelColor] = {kElementFloat32, 4};
    }
    // The channels get their storage here, so the lambdas below look their pointers up afterwards.
    mesh.ResizeVertices(n, mask, mask, formats, mesh.GetStreamLayout());
    mesh.m_Flags &= ~Mesh::kColorOrder;
    mesh.m_Flags |= Mesh::kIndicesDirty;

    VertexData& data = shared.vertexData;
    const auto channelFloats = [&](int channel) { return reinterpret_cast<float*>(data.GetChannelPointer(channel)); };
    const auto stride = [&](int channel) { return static_cast<int>(data.GetChannelStride(channel)); };
    // Without vertices there is nothing left to unpack; the indices are already in place.
    if (n == 0)
        return true;

    if (m_Vertices.m_NumItems != 0)
        m_Vertices.UnpackFloats(channelFloats(kVertexChannelPosition), 3, stride(kVertexChannelPosition), 0, -1);
    uint32_t uvStart = 0;
    for (int set = 0; set < 4; ++set)
    {
        const int channel = kVertexChannelTexCoord0 + set;
        if (uvDimensions[set] == 0)
            continue;
        m_UV.UnpackFloats(channelFloats(channel), uvDimensions[set], stride(channel), uvStart, static_cast<int>(n));
        // Counted in floats: 100 vertices with a two-float set move the next set's start to 200.
        uvStart += uvDimensions[set] * n;
    }

    const auto unpackAxes =
        [&](int channel, const PackedBitVectorFloat& axes, const PackedBitVectorInt& signs, uint32_t signsPerVertex)
    {
        dynamic_array<float> pairs(kMemTempAlloc);
        pairs.resize_uninitialized(size_t(n) * 2, true);
        axes.UnpackFloats(pairs.data(), 2, 8, 0, -1);
        dynamic_array<uint32_t> signBits(kMemTempAlloc);
        signBits.resize_uninitialized(size_t(n) * signsPerVertex, true);
        signs.UnpackInts(signBits.data());
        uint8_t* at = data.GetChannelPointer(channel);
        for (uint32_t v = 0; v < n; ++v, at += stride(channel))
        {
            float* out = reinterpret_cast<float*>(at);
            RebuildCompressedMeshAxis(pairs[2 * v], pairs[2 * v + 1], signBits[size_t(v) * signsPerVertex] != 0, out);
            // w comes back as 1 or -1, whatever its size was.
            if (signsPerVertex == 2)
                out[3] = signBits[size_t(v) * 2 + 1] != 0 ? 1.0f : -1.0f;
        }
    };
    if (m_Normals.m_NumItems != 0)
        unpackAxes(kVertexChannelNormal, m_Normals, m_NormalSigns, 1);
    if (m_Tangents.m_NumItems != 0)
        unpackAxes(kVertexChannelTangent, m_Tangents, m_TangentSigns, 2);

    if (m_FloatColors.m_NumItems != 0)
    {
        if (floatColors)
            m_FloatColors.UnpackFloats(channelFloats(kVertexChannelColor), 4, stride(kVertexChannelColor), 0, -1);
        else
        {
            dynamic_array<float> colors(kMemTempAlloc);
            colors.resize_uninitialized(size_t(n) * 4, true);
            m_FloatColors.UnpackFloats(colors.data(), 4, 16, 0, -1);
            uint8_t* at = data.GetChannelPointer(kVertexChannelColor);
            for (uint32_t v = 0; v < n; ++v, at += stride(kVertexChannelColor))
            {
                const ColorRGBA32 color(
                    ColorRGBAf(colors[4 * v], colors[4 * v + 1], colors[4 * v + 2], colors[4 * v + 3]));
                std::memcpy(at, &color, 4);
            }
            // The bytes were written in ColorRGBA32's own order with kColorOrder cleared, so this
            // call comes once all of them are in place.
            mesh.ApplyDeviceColorOrder(false);
        }
    }

    if (m_Weights.m_NumItems != 0)
    {
        shared.skin.clear();
        // Cleared first so that every element is set afresh; vertices the weights do not reach
        // stay at zero weights.
        shared.skin.resize_initialized(n, BoneInfluence());
        DecodeCompressedMeshSkin(weights, boneIndices, shared.skin);
    }
    return true;
}
