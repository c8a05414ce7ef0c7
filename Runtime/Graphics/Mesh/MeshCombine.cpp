/*
 * Builds one mesh out of several placed sub-meshes, and separately makes a transformed copy of a
 * single mesh. CombineMeshes first filters its inputs and does every refusal there, while the
 * target is still untouched. CombineVertices then clears the target and fills its vertices, and
 * CombineIndices adds the triangles. Both walk the same filtered list in the same order and add up
 * the same vertex counts, which is what makes an input's indices meet its vertices.
 * CopyTransformedFrom takes its own path and shares only the normalising helper.
 */
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Math/Matrix3x3f.h"
#include "Runtime/Core/Strings/Format.h"
#include "Runtime/Graphics/Mesh/Mesh.h"

namespace
{
constexpr float kMeshCombineScaleTolerance = 1e-5f;
// At or below this length a vector counts as having no direction and becomes zero instead of being
// divided by its length.
constexpr float kMeshCombineMinNormalLength = 1e-5f;

Vector3f NormalizeOrZero(const Vector3f& v)
{
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    if (length <= kMeshCombineMinNormalLength)
        return Vector3f(0.0f, 0.0f, 0.0f);
    return Vector3f(v.x / length, v.y / length, v.z / length);
}

// Expands the upper 3x3 block along its first row, so translation plays no part. Scales of (-1, 1,
// 1) give -1, a mirror, while (-1, -1, 1) gives 1, which is only a rotation.
float UpperDeterminant(const Matrix4x4f& m)
{
    return m.Get(0, 0) * (m.Get(1, 1) * m.Get(2, 2) - m.Get(1, 2) * m.Get(2, 1)) -
           m.Get(0, 1) * (m.Get(1, 0) * m.Get(2, 2) - m.Get(1, 2) * m.Get(2, 0)) +
           m.Get(0, 2) * (m.Get(1, 0) * m.Get(2, 1) - m.Get(1, 1) * m.Get(2, 0));
}

// The mesh an input's channel comes from: the additional-streams mesh when it holds the channel.
const Mesh& CombineChannelSource(const CombineInstance& input, int channel)
{
    if (input.additionalStreams != nullptr && input.additionalStreams->HasChannel(channel))
        return *input.additionalStreams;
    // This mesh may lack the channel too, so callers that need it ask CombineInputHasChannel
    // first.
    return *input.mesh;
}

bool CombineInputHasChannel(const CombineInstance& input, int channel)
{
    return CombineChannelSource(input, channel).HasChannel(channel);
}

// An input's channel as `dimension` floats per vertex, converted from whatever it is stored as.
std::vector<float> ReadCombineChannel(const CombineInstance& input, int channel, int dimension)
{
    const Mesh& source = CombineChannelSource(input, channel);
    // Sized by the source mesh, which may be the additional streams. CombineMeshes lets only equal
    // vertex counts through, so callers can index the result by the input mesh's vertices.
    std::vector<float> values(size_t(source.GetVertexCount()) * dimension);
    source.GetChannel(channel, {kElementFloat32, static_cast<uint8_t>(dimension)}, values.data());
    return values;
}

// The upper 3x3 block normals and tangents are multiplied by, and whether results are normalised.
struct CombineVectorTransform
{
    Matrix3x3f normals = Matrix3x3f::identity;
    Matrix3x3f tangents = Matrix3x3f::identity;
    bool normalize = false;
};

// Picks the cheapest treatment that keeps directions right. Where the scale type is 2, each vector
// is normalised after the multiplication; where it is 1, the scale is divided out of the matrix
// once; otherwise the block is used as it is.
CombineVectorTransform MakeCombineVectorTransform(const Matrix4x4f& matrix)
{
    CombineVectorTransform result;
    result.tangents = Matrix3x3f(matrix);
    result.normals = result.tangents;
    switch (ComputeMatrixScaleType(matrix, kMeshCombineScaleTolerance))
    {
    case 2:
        result.normalize = true;
        // Normals need the inverse transpose to stay perpendicular to a surface stretched
        // unevenly: a scale of (2, 1, 1) multiplies their x by 0.5, not by 2. Tangents lie in the
        // surface and keep the plain block. If the inversion fails the normals end up as zero
        // vectors.
        if (!result.normals.InvertTranspose())
            result.normals.SetZero();
        break;
    case 1:
    {
        const Vector3f axis = matrix.GetAxisX();
        // One axis is enough here because this case treats the scale as equal on all three. With
        // (2, 2, 2) the factor is 0.5, the block becomes the identity and unit vectors stay unit
        // without work per vertex.
        const float scale = 1.0f / std::sqrt(axis.x * axis.x + axis.y * axis.y + axis.z * axis.z);
        for (float& element : result.normals.m_Data)
            element *= scale;
        result.tangents = result.normals;
        break;
    }
    default:
        break;
    }
    return result;
}
} // namespace

// Replaces this mesh's contents with the inputs. Unusable inputs are skipped, most with a warning,
// but an unreadable target, a target among its own inputs or too many vertices stops the whole
// call before anything is changed. When no input survives, the mesh is still emptied.
void Mesh::CombineMeshes(const CombineInstance* inputs, size_t count, bool mergeSubMeshes, bool useMatrices)
{
    if (!m_IsReadable)
    {
        ErrorStringObject(Format("Cannot combine into mesh that does not allow access: %s", GetName()).c_str(),
                          GetInstanceID());
        return;
    }
    // Holds the surviving inputs in their original order. Sub-meshes are numbered by this list, so
    // without merging, a skipped input shifts the numbers of those after it.
    std::vector<CombineInstance> valid;
    // Summed in 64 bits so that large inputs cannot wrap the total back under the limit.
    uint64_t vertexCount = 0;
    for (size_t i = 0; i < count; ++i)
    {
        const CombineInstance& input = inputs[i];
        Mesh* mesh = input.mesh;
        if (mesh == nullptr)
        {
            WarningStringObject(Format("Combine mesh instance %zu is null.", i).c_str(), GetInstanceID());
            continue;
        }
        // This stops the call rather than skipping the input: CombineVertices clears the target
        // before it reads any input, so the target's own data would be gone by then.
        if (mesh == this || input.additionalStreams == this)
        {
            ErrorStringObject(
                Format("Cannot combine into a mesh that is also in the CombineInstances input: %s", GetName()).c_str(),
                GetInstanceID());
            return;
        }
        if (input.subMeshIndex < 0 || static_cast<uint32_t>(input.subMeshIndex) >= mesh->GetSubMeshCount())
        {
            WarningStringObject(
                Format("Submesh index %d is invalid for mesh %s.", input.subMeshIndex, mesh->GetName()).c_str(),
                mesh->GetInstanceID());
            continue;
        }
        if (!mesh->CanAccess())
        {
            WarningStringObject(Format("Cannot combine mesh that does not allow access: %s", mesh->GetName()).c_str(),
                                mesh->GetInstanceID());
            continue;
        }
        // An empty mesh is dropped without a message and gets no sub-mesh of its own.
        if (mesh->GetVertexCount() == 0)
            continue;
        const bool hasCpuVertices = mesh->GetVertexData().GetDataPtr() != nullptr;
        // Additional streams are read with the same vertex numbers as the mesh, so a different
        // count would pair up the wrong vertices or run past the end.
        const bool streamsMatch =
            input.additionalStreams == nullptr || input.additionalStreams->GetVertexCount() == mesh->GetVertexCount();
        if (!hasCpuVertices || !streamsMatch)
        {
            WarningStringObject(Format("Cannot combine mesh: %s", mesh->GetName()).c_str(), mesh->GetInstanceID());
            continue;
        }
        valid.push_back(input);
        vertexCount += mesh->GetVertexCount();
    }
    // Indices are 16-bit: a combined mesh past their reach would draw the wrong vertices.
    if (vertexCount > kMaxVertexCount)
    {
        ErrorStringObject(Format("Cannot combine %llu vertices into mesh %s: a mesh can index at most %u vertices.",
                                 static_cast<unsigned long long>(vertexCount), GetName(), kMaxVertexCount)
                              .c_str(),
                          GetInstanceID());
        return;
    }
    // Vertices come first: CombineVertices clears the mesh, and the index setter checks against
    // the new vertex count.
    CombineVertices(valid, useMatrices);
    CombineIndices(valid, mergeSubMeshes);
    RecalculateBounds();
    ConvertUnsupportedChannelFormats();
}

// Works in two passes. The first gathers the vertex total, the union of channels, the UV widths
// and whether the result is skinned; the second copies each input behind the ones before it. The
// storage is laid out once in between, so the first pass must see everything the second will
// write.
void Mesh::CombineVertices(const std::vector<CombineInstance>& inputs, bool useMatrices)
{
    uint32_t total = 0;
    // Positions are part of the layout even when there are no inputs.
    uint32_t mask = 1u << kVertexChannelPosition;
    VertexChannelFormats formats = GetDefaultVertexFormats();
    std::array<uint8_t, kVertexChannelCount> largestDimension = {};
    bool skinned = false;
    uint32_t bindPoseCount = 0;
    for (const CombineInstance& input : inputs)
    {
        total += input.mesh->GetVertexCount();
        for (int channel = 0; channel < kVertexChannelCount; ++channel)
        {
            if (!CombineInputHasChannel(input, channel))
                continue;
            mask |= 1u << channel;
            const ChannelInfo& info = CombineChannelSource(input, channel).GetVertexData().GetChannel(channel);
            largestDimension[channel] = std::max(largestDimension[channel], info.dimension);
        }
        // One input with both skin and bind poses makes the whole result skinned.
        skinned |= !input.mesh->GetSkin().empty() && !input.mesh->GetBindPoses().empty();
        // Inputs without skin count as well, since the second pass appends the bind poses of every
        // input once the result is skinned.
        bindPoseCount += static_cast<uint32_t>(input.mesh->GetBindPoses().size());
    }
    for (int channel = kVertexChannelTexCoord0; channel <= kVertexChannelTexCoord3; ++channel)
    {
        if (largestDimension[channel] != 0)
            formats[channel].dimension = largestDimension[channel];
        // A missing UV set is filled from a lower one, so no set may be narrower than the one
        // before it. If UV 0 has 3 components and UV 1 has 2, UV 1 is widened to 3.
        if (channel > kVertexChannelTexCoord0)
            formats[channel].dimension = std::max(formats[channel].dimension, formats[channel - 1].dimension);
    }

    Clear(true);
    ResizeVertices(total, mask, mask, formats, kDefaultVertexStreamMasks);
    m_Flags &= ~kColorOrder;
    // The target's old blend shapes would not fit the new vertices, and those of the inputs are
    // not carried over.
    m_Shapes = BlendShapeData();
    SharedMeshData& shared = *m_Shared;
    shared.skin.clear();
    shared.bindPoses.clear();
    m_BoneNameHashes.clear();
    if (skinned)
    {
        // Every vertex starts with a default influence, which is what the vertices of inputs
        // without usable skin keep.
        shared.skin.resize_initialized(total, BoneInfluence());
        shared.bindPoses.reserve(bindPoseCount);
        m_BoneNameHashes.reserve(bindPoseCount);
    }

    // The target vertex at which the current input starts. It has to advance exactly as the offset
    // in CombineIndices does.
    uint32_t offset = 0;
    for (const CombineInstance& input : inputs)
    {
        const uint32_t n = input.mesh->GetVertexCount();
        const CombineVectorTransform vectors = MakeCombineVectorTransform(input.transform);
        if (const auto [at, stride] = GetChannelIterator(kVertexChannelPosition, kElementFloat32, 3); at != nullptr)
        {
            const std::vector<float> positions = ReadCombineChannel(input, kVertexChannelPosition, 3);
            const Vector3f* from = reinterpret_cast<const Vector3f*>(positions.data());
            // The source is tightly packed while the target may interleave other channels, so only
            // the target side steps by the stride.
            Vector3f* to = reinterpret_cast<Vector3f*>(at + size_t(offset) * stride);
            if (useMatrices)
                TransformPoints3x4(input.transform, from, sizeof(Vector3f), to, stride, static_cast<int>(n));
            else
                for (uint32_t v = 0; v < n; ++v)
                    std::memcpy(at + size_t(offset + v) * stride, &from[v], sizeof(Vector3f));
        }
        if (const auto [at, stride] = GetChannelIterator(kVertexChannelNormal, kElementFloat32, 3); at != nullptr)
        {
            const bool has = CombineInputHasChannel(input, kVertexChannelNormal);
            const std::vector<float> normals =
                has ? ReadCombineChannel(input, kVertexChannelNormal, 3) : std::vector<float>();
            for (uint32_t v = 0; v < n; ++v)
            {
                // Vertices without a normal get +Y, and the input's matrix is not applied to it.
                Vector3f normal(0.0f, 1.0f, 0.0f);
                if (has)
                {
                    normal = Vector3f(normals[v * 3], normals[v * 3 + 1], normals[v * 3 + 2]);
                    if (useMatrices)
                    {
                        normal = vectors.normals.MultiplyVector3(normal);
                        if (vectors.normalize)
                            normal = NormalizeOrZero(normal);
                    }
                }
                std::memcpy(at + size_t(offset + v) * stride, &normal, sizeof(Vector3f));
            }
        }
        if (const auto [at, stride] = GetChannelIterator(kVertexChannelTangent, kElementFloat32, 4); at != nullptr)
        {
            const bool has = CombineInputHasChannel(input, kVertexChannelTangent);
            const std::vector<float> tangents =
                has ? ReadCombineChannel(input, kVertexChannelTangent, 4) : std::vector<float>();
            for (uint32_t v = 0; v < n; ++v)
            {
                float tangent[4] = {1.0f, 0.0f, 0.0f, 1.0f};
                if (has)
                {
                    Vector3f xyz(tangents[v * 4], tangents[v * 4 + 1], tangents[v * 4 + 2]);
                    if (useMatrices)
                    {
                        xyz = vectors.tangents.MultiplyVector3(xyz);
                        if (vectors.normalize)
                            xyz = NormalizeOrZero(xyz);
                    }
                    tangent[0] = xyz.x;
                    tangent[1] = xyz.y;
                    tangent[2] = xyz.z;
                    // The fourth component is copied as it is; only the direction goes through the
                    // matrix.
                    tangent[3] = tangents[v * 4 + 3];
                }
                std::memcpy(at + size_t(offset + v) * stride, tangent, sizeof(tangent));
            }
        }
        for (int channel = kVertexChannelTexCoord0; channel <= kVertexChannelTexCoord3; ++channel)
        {
            const int dimension = formats[channel].dimension;
            const auto [at, stride] = GetChannelIterator(channel, kElementFloat32, dimension);
            if (at == nullptr)
                continue;
            // An input without this UV set uses its nearest lower one: when UV 3 and UV 2 are
            // missing, UV 1 is taken. The search ends at UV 0 whether or not that exists.
            int from = channel;
            while (from > kVertexChannelTexCoord0 && !CombineInputHasChannel(input, from))
                --from;
            const Mesh& source = CombineChannelSource(input, from);
            const ChannelInfo& info = source.GetVertexData().GetChannel(from);
            // Only UVs stored as 32-bit floats are copied. With another format, or no UVs at all,
            // the source dimension is 0 and the target stays zero.
            const bool copied = source.HasChannel(from) && info.format == kElementFloat32;
            const int sourceDimension = copied ? std::min<int>(info.dimension, dimension) : 0;
            const std::vector<float> values =
                copied ? ReadCombineChannel(input, from, sourceDimension) : std::vector<float>();
            for (uint32_t v = 0; v < n; ++v)
            {
                float* to = reinterpret_cast<float*>(at + size_t(offset + v) * stride);
                // Zeroed first so that components the source lacks are defined: (1, 1) written to
                // a three-component set becomes (1, 1, 0).
                std::fill(to, to + dimension, 0.0f);
                std::copy_n(values.data() + size_t(v) * sourceDimension, sourceDimension, to);
            }
        }
        if (const auto [at, stride] = GetChannelIterator(kVertexChannelColor, kElementUNorm8, 4); at != nullptr)
        {
            // Starts as opaque white, which remains when the input has no colours.
            std::vector<uint8_t> colors(size_t(n) * 4, 0xFF);
            if (CombineInputHasChannel(input, kVertexChannelColor))
                CombineChannelSource(input, kVertexChannelColor)
                    .GetChannel(kVertexChannelColor, {kElementUNorm8, 4}, colors.data());
            for (uint32_t v = 0; v < n; ++v)
                std::memcpy(at + size_t(offset + v) * stride, &colors[size_t(v) * 4], 4);
        }
        if (skinned)
        {
            // Bones are numbered within each input, so they are raised by the bind poses already
            // appended. After an input with 2 poses, bone 1 of the next becomes bone 3. This has
            // to be read before the input's own poses are added below.
            const uint32_t boneOffset = static_cast<uint32_t>(shared.bindPoses.size());
            const dynamic_array<BoneInfluence>& skin = input.mesh->GetSkin();
            // Skin that does not have one entry per vertex is ignored, though the input's bind
            // poses are still appended.
            if (skin.size() == n)
            {
                for (uint32_t v = 0; v < n; ++v)
                {
                    BoneInfluence influence = skin[v];
                    for (int32_t& bone : influence.boneIndex)
                        bone += static_cast<int32_t>(boneOffset);
                    shared.skin[offset + v] = influence;
                }
            }
            const dynamic_array<Matrix4x4f>& poses = input.mesh->GetBindPoses();
            const dynamic_array<uint32_t>& hashes = input.mesh->m_BoneNameHashes;
            // Hashes are used only when there is one per pose. Otherwise zeros stand in, which
            // keeps the hash list as long as the pose list.
            const bool hasHashes = hashes.size() == poses.size();
            for (size_t b = 0; b < poses.size(); ++b)
            {
                shared.bindPoses.push_back(poses[b]);
                m_BoneNameHashes.push_back(hasHashes ? hashes[b] : 0u);
            }
        }
        offset += n;
    }
    // Only the first surviving input decides the root bone.
    m_RootBoneNameHash = inputs.empty() ? 0 : inputs.front().mesh->m_RootBoneNameHash;
    m_Flags &= ~kColorOrder;
    SetChannelsDirty(mask, false);
}

// Collects each input's triangles, raises them to the input's place among the combined vertices,
// and stores them as one sub-mesh or as one per input. It relies on CombineVertices having run
// with the same list.
void Mesh::CombineIndices(const std::vector<CombineInstance>& inputs, bool mergeSubMeshes)
{
    std::vector<std::vector<uint32_t>> lists(inputs.size());
    uint32_t offset = 0;
    for (size_t i = 0; i < inputs.size(); ++i)
    {
        const CombineInstance& input = inputs[i];
        std::vector<uint32_t>& list = lists[i];
        input.mesh->AppendSubMeshTriangles(static_cast<uint32_t>(input.subMeshIndex), list);
        for (uint32_t& index : list)
            index += offset;
        // A mirroring placement turns the faces inside out unless the winding is flipped with it.
        if (UpperDeterminant(input.transform) < 0.0f)
            std::reverse(list.begin(), list.end());
        // All vertices of the mesh count, not just those its chosen sub-mesh uses, because
        // CombineVertices copies them all.
        offset += input.mesh->GetVertexCount();
    }
    // The lists stay 32-bit until the setter has checked them against the vertex count: an offset index past
    // 65535 would otherwise wrap onto a low vertex and pass.
    if (mergeSubMeshes)
    {
        // Merging gives exactly one sub-mesh, an empty one if there are no inputs.
        SetSubMeshCount(1, true);
        std::vector<uint32_t> indices;
        for (const std::vector<uint32_t>& list : lists)
            indices.insert(indices.end(), list.begin(), list.end());
        SetIndices(indices.data(), static_cast<uint32_t>(indices.size()), 0, kPrimitiveTriangles, true);
        return;
    }
    SetSubMeshCount(static_cast<uint32_t>(inputs.size()), true);
    for (size_t i = 0; i < lists.size(); ++i)
        SetIndices(lists[i].data(), static_cast<uint32_t>(lists[i].size()), static_cast<uint32_t>(i),
                   kPrimitiveTriangles, true);
}

// Makes this mesh a copy of the source with positions, normals and tangents moved by the matrix.
// Channels the source lacks are removed, and the source's vertex formats and streams are taken
// over.
void Mesh::CopyTransformedFrom(const Mesh& source, const Matrix4x4f& matrix)
{
    // Must be read before unsharing, which ends the sharing. Meshes that shared data already have
    // the same indices, sub-meshes and skin, so copying those is skipped below.
    const bool sharesData = m_Shared == source.m_Shared;
    UnshareMeshData();
    ClearSkinCaches();
    const VertexData& from = source.GetVertexData();
    const uint32_t count = from.GetVertexCount();
    const uint32_t channels = from.GetChannelMask();
    // The second mask names the channels to drop, those this mesh has and the source does not:
    // 1011 against 0011 leaves 1000.
    m_Shared->vertexData.ResizeAndRelayout(count, channels, GetChannelMask() & ~channels, from.GetStreamMasks(),
                                           from.GetChannelFormats());
    VertexData& to = m_Shared->vertexData;
    Matrix3x3f normalMatrix(matrix);
    if (!normalMatrix.InvertTranspose())
        normalMatrix.SetZero();
    const Matrix3x3f tangentMatrix(matrix);
    // Positions, normals and tangents go through floats, then back into the source's formats.
    const auto writeTransformed = [&](int channel, int dimension, const auto& transform)
    {
        if (!from.HasChannel(channel) || to.GetDataPtr() == nullptr)
            return;
        std::vector<float> values(size_t(count) * dimension);
        source.GetChannel(channel, {kElementFloat32, static_cast<uint8_t>(dimension)}, values.data());
        for (uint32_t v = 0; v < count; ++v)
            transform(&values[size_t(v) * dimension]);
        // Presents the float buffer as vertex data with a single channel, so that CopyChannels can
        // convert it to the target's format.
        VertexData view;
        view.InitSingleChannel(values.data(), count, channel, {kElementFloat32, static_cast<uint8_t>(dimension)});
        VertexData::CopyChannels(count, 1u << channel, view, to);
    };
    writeTransformed(kVertexChannelPosition, 3,
                     [&](float* p)
                     {
                         const Vector3f moved = matrix.MultiplyPoint3(Vector3f(p[0], p[1], p[2]));
                         std::memcpy(p, &moved, sizeof(moved));
                     });
    writeTransformed(kVertexChannelNormal, 3,
                     [&](float* n)
                     {
                         const Vector3f turned =
                             NormalizeOrZero(normalMatrix.MultiplyVector3(Vector3f(n[0], n[1], n[2])));
                         std::memcpy(n, &turned, sizeof(turned));
                     });
    writeTransformed(kVertexChannelTangent, 4,
                     [&](float* t)
                     {
                         // Only the first three floats are written back, so t[3] keeps the
                         // source's value.
                         const Vector3f turned =
                             NormalizeOrZero(tangentMatrix.MultiplyVector3(Vector3f(t[0], t[1], t[2])));
                         std::memcpy(t, &turned, sizeof(turned));
                     });
    if (!sharesData)
    {
        m_Shared->indexBuffer.assign(source.m_Shared->indexBuffer.begin(), source.m_Shared->indexBuffer.end());
        m_Shared->subMeshes.assign(source.m_Shared->subMeshes.begin(), source.m_Shared->subMeshes.end());
        m_Shared->skin.assign(source.m_Shared->skin.begin(), source.m_Shared->skin.end());
    }
    // Colours and UVs do not depend on the matrix and are copied directly. The mask leaves out the
    // channels transformed above, which would otherwise be overwritten with the source's values.
    const uint32_t copied = channels & ((1u << kVertexChannelColor) | kUVChannelsMask);
    if (copied != 0 && &to != &from && to.GetDataPtr() != nullptr && from.GetDataPtr() != nullptr)
        VertexData::CopyChannels(count, copied, from, to);
    // kColorOrder follows the source together with its colours; the other flags remain this mesh's
    // own.
    m_Flags = (m_Flags & ~kColorOrder) | (source.m_Flags & kColorOrder);
    m_LocalAABB = source.m_LocalAABB;
    SetChannelsDirty(channels, true);
}
