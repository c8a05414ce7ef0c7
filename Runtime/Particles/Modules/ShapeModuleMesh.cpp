// The shape module's mesh shapes: the source mesh, its triangle table weighted by area, the colours of its
// sub-meshes' materials, and the sampling of a point, a normal and a colour per new particle.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/VectorFunctions.h"
#include "Runtime/GfxDevice/ShaderPropertyName.h"
#include "Runtime/Graphics/Mesh/SharedMeshData.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Graphics/SkinnedMeshRenderer.h"
#include "Runtime/Graphics/TriStripper.h"
#include "Runtime/Particles/Modules/ShapeDraw.h"
#include "Runtime/Particles/Modules/ShapeModule.h"
#include "Runtime/Particles/ParticleColorMultiply.h"
#include "Runtime/Particles/ParticleStore.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Shaders/Material.h"

namespace
{
constexpr ColorRGBA32 kWhite{255, 255, 255, 255};

// The three corner colours weighted by their bytes and added, each channel held at 255.
ColorRGBA32 BlendCorners(const ColorRGBA32 corners[3], const float weights[3])
{
    // Wide sums, so that three channels added together cannot wrap before they are held at 255.
    uint32_t sum[4] = {};
    for (int c = 0; c < 3; ++c)
    {
        // Truncates, so the byte weights can add up to less than 255: 0.5, 0.25 and 0.25 become
        // 127, 63 and 63. The weights must lie between 0 and 1 to fit the byte.
        const auto weight = static_cast<uint8_t>(255.0f * weights[c]);
        sum[0] += MultiplyColorChannel(corners[c].r, weight);
        sum[1] += MultiplyColorChannel(corners[c].g, weight);
        sum[2] += MultiplyColorChannel(corners[c].b, weight);
        sum[3] += MultiplyColorChannel(corners[c].a, weight);
    }
    return ColorRGBA32(static_cast<uint8_t>(std::min(sum[0], 255u)), static_cast<uint8_t>(std::min(sum[1], 255u)),
                       static_cast<uint8_t>(std::min(sum[2], 255u)), static_cast<uint8_t>(std::min(sum[3], 255u)));
}

// The samplers copy three floats straight from the bytes, so any other format must be refused
// first. A fourth component is allowed and ignored.
bool IsFloatVector3(const VertexData& data, int channel)
{
    if (!data.HasChannel(channel))
        return false;
    const ChannelInfo& info = data.GetChannel(channel);
    return info.format == kElementFloat32 && info.dimension >= 3;
}

// The vertex channels a job samples, read from the mesh data it holds a reference on.
struct MeshChannels
{
    const uint8_t* positions = nullptr;
    uint32_t positionStride = 0;
    const uint8_t* normals = nullptr; // none: zero normals
    uint32_t normalStride = 0;
    const uint8_t* colors = nullptr; // none: the colour slots
    uint32_t colorStride = 0;
    bool floatColors = false;

    Vector3f Position(uint32_t v) const
    {
        Vector3f p;
        // Copied by bytes because an interleaved vertex need not be aligned for a Vector3f. The
        // index is widened first so that the product with the stride is not cut to 32 bits.
        std::memcpy(&p, positions + size_t(v) * positionStride, sizeof(p));
        return p;
    }
    Vector3f Normal(uint32_t v) const
    {
        Vector3f n = Vector3f::zero;
        if (normals != nullptr)
            std::memcpy(&n, normals + size_t(v) * normalStride, sizeof(n));
        return n;
    }
    ColorRGBA32 Color(uint32_t v) const
    {
        // Call only when colors is set; unlike Normal, this has no fallback.
        const uint8_t* at = colors + size_t(v) * colorStride;
        if (!floatColors)
            return ColorRGBA32(at[0], at[1], at[2], at[3]);
        ColorRGBAf c;
        std::memcpy(&c, at, sizeof(float) * 4);
        return ColorRGBA32(c);
    }
};

// One walk of the area-sorted table for the four lanes: each takes the first entry at which the running sum
// reaches its target, and the walk ends once all four have one; a lane whose target rounding leaves above
// the final sum takes the last entry.
void PickByArea(const dynamic_array<ShapeTriangle>& table, const float targets[4], size_t entries[4])
{
    // With areas 6, 3 and 1 and a target of 7 the running sums are 6 and 9, so the lane takes
    // entry 1. Largest first means most of the area is passed early and the walk tends to be
    // short. The table must not be empty, or size() - 1 would wrap.
    bool open[4] = {true, true, true, true};
    int remaining = 4;
    for (int lane = 0; lane < 4; ++lane)
        entries[lane] = table.size() - 1;
    float sum = 0.0f;
    for (size_t i = 0; i < table.size() && remaining > 0; ++i)
    {
        sum += table[i].area;
        for (int lane = 0; lane < 4; ++lane)
            if (open[lane] && sum >= targets[lane])
            {
                entries[lane] = i;
                open[lane] = false;
                --remaining;
            }
    }
}
// Moves four vertices into the pose, one per lane. The arrays keep the four x values first, then
// y, then z, so lane 2's y is at index 6. Blend shapes take all four at once, while the bones are
// applied to one vertex at a time.
void PoseCorners(const SkinningSnapshot& pose, const uint32_t vertices[4], Vector3f positions[4], Vector3f normals[4])
{
    float p[12];
    float n[12];
    for (int lane = 0; lane < 4; ++lane)
        for (int axis = 0; axis < 3; ++axis)
        {
            p[axis * 4 + lane] = positions[lane][axis];
            n[axis * 4 + lane] = normals[lane][axis];
        }
    pose.ApplyBlendShapes(vertices, p, n);
    for (int lane = 0; lane < 4; ++lane)
    {
        positions[lane] = Vector3f(p[lane], p[4 + lane], p[8 + lane]);
        normals[lane] = Vector3f(n[lane], n[4 + lane], n[8 + lane]);
        pose.SkinVertex(vertices[lane], positions[lane], normals[lane]);
    }
}
} // namespace

uint32_t ShapeModule::FirstUsedSubMesh() const
{
    // A negative index is raised to 0 before the cast, which would otherwise turn it into a huge
    // number.
    return useMeshMaterialIndex ? static_cast<uint32_t>(std::max(meshMaterialIndex, 0)) : 0u;
}

uint32_t ShapeModule::UsedSubMeshEnd() const
{
    if (m_SourceMesh == nullptr)
        return 0;
    const uint32_t count = m_SourceMesh->GetSubMeshCount();
    if (!useMeshMaterialIndex)
        return count;
    // A chosen sub-mesh the mesh does not have (an index animated out of range after the mesh was resolved, or
    // a mesh cut down since) uses none: the table stays empty until the next resolution clamps the index.
    const uint32_t first = FirstUsedSubMesh();
    // Equal start and end mean an empty range: index 5 in a mesh of three sub-meshes gives 5 to 5,
    // and index -1 gives 0 to 0.
    return meshMaterialIndex >= 0 && first < count ? first + 1 : first;
}

void ShapeModule::OnMeshEvent(void* owner, int event)
{
    // The update jobs read the table and the mesh pointer: they finish before either changes.
    ParticleSystem::SyncJobs(false);
    auto* module = static_cast<ShapeModule*>(owner);
    // Anything other than deletion is taken as a change to the mesh's contents, for which the
    // table is built anew from the same mesh.
    if (event == MeshUserNode::kDeleted)
        module->OnMeshDestroyed();
    else
        module->BuildTriangleTable();
}

void ShapeModule::DetachFromMesh()
{
    Mesh::RemoveUser(m_MeshUser);
}

// Leaves the module as if no mesh had been found: StartMesh emits nothing, and the next
// PrepareMeshData sees the null source and resolves again.
void ShapeModule::OnMeshDestroyed()
{
    ReleaseMeshData();
    m_SourceMesh = nullptr;
    m_Triangles.clear();
    m_MaterialColors.clear();
    m_TotalArea = 0.0f;
}

// Finds the mesh by shape type, then joins its users and rebuilds the table. With no mesh found it
// still runs to the end, so that nothing of the previous mesh remains.
void ShapeModule::ResolveMesh()
{
    Mesh* found = nullptr;
    m_LocalBounds = AABB();
    if (type == kMeshRendererShape)
    {
        if (MeshRenderer* renderer = meshRenderer.Resolve())
        {
            found = PPtr<Mesh>(renderer->GetSharedMeshID()).Resolve();
            m_LocalBounds = renderer->GetLocalAABB();
        }
    }
    else if (type == kSkinnedMeshRendererShape)
    {
        if (SkinnedMeshRenderer* renderer = skinnedMeshRenderer.Resolve())
        {
            found = renderer->GetMesh();
            m_LocalBounds = renderer->GetLocalAABB();
        }
    }
    else
    {
        found = mesh.Resolve();
        if (found != nullptr && found->GetSubMeshCount() > 0)
            m_LocalBounds = found->GetSubMesh(0).localAABB;
    }
    // Set before the table is built, since BuildTriangleTable and UsedSubMeshEnd read the mesh
    // from here.
    m_SourceMesh = found;
    if (found != nullptr)
    {
        found->AddUser(m_MeshUser);
        const auto last = static_cast<int32_t>(found->GetSubMeshCount()) - 1;
        // A mesh without sub-meshes makes last -1; the inner max keeps the clamp's upper bound
        // from falling below its lower one, which std::clamp does not allow.
        meshMaterialIndex = std::clamp(meshMaterialIndex, 0, std::max(last, 0));
    }
    else
        DetachFromMesh();
    BuildTriangleTable();
}

// Collects the triangles of the used sub-meshes with their areas and sorts them by size. A mesh
// that cannot be sampled is marked by setting m_SourceMesh to null, and the check after the loop
// then empties everything. PrepareMeshData resolves again while the pointer is null, so a mesh
// that becomes usable later is picked up.
void ShapeModule::BuildTriangleTable()
{
    m_Triangles.clear();
    m_MaterialColors.clear();
    m_TotalArea = 0.0f;
    if (m_SourceMesh == nullptr)
        return;
    // A reference taken before the loop, so the mesh stays reachable after m_SourceMesh has been
    // set to null as the mark of failure.
    Mesh& source = *m_SourceMesh;
    const VertexData& vertices = source.GetVertexData();
    const uint32_t vertexCount = vertices.GetVertexCount();
    // Positions in another layout are not sampled: the mesh counts as none.
    const bool readable = IsFloatVector3(vertices, kVertexChannelPosition);
    std::vector<uint32_t> indices;
    std::vector<Vector3f> positions(readable ? vertexCount : 0);
    if (readable)
        source.GetVertices(positions.data());
    // Worked out once, before the loop can clear m_SourceMesh, on which UsedSubMeshEnd depends.
    const uint32_t end = UsedSubMeshEnd();
    for (uint32_t subMesh = FirstUsedSubMesh(); subMesh < end && readable; ++subMesh)
    {
        const SubMesh& range = source.GetSubMesh(subMesh);
        const uint16_t* data = source.GetSubMeshIndexData(subMesh);
        // An empty sub-mesh has no index data to miss (at the buffer's end it has no pointer either): it adds
        // no triangle.
        const bool complete =
            range.indexCount == 0 || (data != nullptr && uint64_t(range.firstByte) + uint64_t(range.indexCount) * 2u <=
                                                             source.GetIndexBuffer().size());
        // One bad sub-mesh, whether cut short or made of lines or points, rejects the whole mesh
        // and not just itself.
        if (!complete || (range.topology != kPrimitiveTriangles && range.topology != kPrimitiveTriangleStrip))
        {
            m_SourceMesh = nullptr;
            break;
        }
        const int count = static_cast<int>(range.indexCount);
        // The index list is reused between sub-meshes, so an empty one has to clear it or the
        // previous triangles would be added twice. For a plain list, leftover indices are dropped:
        // 8 indices give two triangles.
        if (count == 0)
            indices.clear();
        else if (range.topology == kPrimitiveTriangleStrip)
        {
            // A strip is unrolled into separate triangles of three indices, so the loop below
            // handles both topologies alike.
            indices.resize(size_t(CountTrianglesInStrip(data, count)) * 3);
            Destripify(data, count, indices.data(), static_cast<int>(indices.size()));
        }
        else
            indices.assign(data, data + (count / 3) * 3);
        // Slots count from the first used sub-mesh: when only sub-mesh 2 is chosen, its slot is 0.
        // UpdateMaterialColors adds the offset back.
        const auto slot = static_cast<uint16_t>(subMesh - FirstUsedSubMesh());
        float subMeshArea = 0.0f;
        for (size_t i = 0; i + 2 < indices.size(); i += 3)
        {
            if (indices[i] >= vertexCount || indices[i + 1] >= vertexCount || indices[i + 2] >= vertexCount)
            {
                // An index past the vertices would be read in the job: such a mesh emits nothing.
                m_SourceMesh = nullptr;
                // Leaves only the inner loop. Later sub-meshes may still be read, but their
                // triangles are thrown away by the check at the end.
                break;
            }
            ShapeTriangle triangle;
            for (int c = 0; c < 3; ++c)
                triangle.indices[c] = static_cast<uint16_t>(indices[i + c]);
            triangle.area = TriangleArea(positions[indices[i]], positions[indices[i + 1]], positions[indices[i + 2]]);
            // A corner that is not a number (or an area past the float range) would place particles nowhere and
            // break the table's order: such a triangle is left out.
            if (!std::isfinite(triangle.area))
                continue;
            triangle.colorSlot = slot;
            subMeshArea += triangle.area;
            m_Triangles.push_back(triangle);
        }
        // Added up in mesh order, while PickByArea adds in sorted order. The two can differ by
        // rounding, which is why a target may lie just above the final running sum.
        m_TotalArea += subMeshArea;
        // One colour per used sub-mesh, even an empty one, so that colorSlot is a valid index.
        m_MaterialColors.push_back(kWhite);
    }
    if (m_SourceMesh == nullptr || !readable)
    {
        m_SourceMesh = nullptr;
        m_Triangles.clear();
        m_MaterialColors.clear();
        m_TotalArea = 0.0f;
        return;
    }
    // Stable, so triangles of equal area keep the mesh's order and a seed picks the same ones each
    // time the table is rebuilt. Vertex placement picks by table position and depends on this
    // order too.
    std::stable_sort(m_Triangles.begin(), m_Triangles.end(),
                     [](const ShapeTriangle& a, const ShapeTriangle& b) { return a.area > b.area; });
}

// Runs at each PrepareMeshData, because a material can change its colour without the mesh sending
// an event. It resolves objects, so it belongs before the job and not inside it.
void ShapeModule::UpdateMaterialColors()
{
    if (!useMeshColors || m_SourceMesh == nullptr)
        return;
    static const FastPropertyName kColor("_Color");
    static const FastPropertyName kTintColor("_TintColor");
    const Renderer* renderer = nullptr;
    if (type == kMeshRendererShape)
        renderer = meshRenderer.Resolve();
    else if (type == kSkinnedMeshRendererShape)
        renderer = skinnedMeshRenderer.Resolve();
    const uint32_t first = FirstUsedSubMesh();
    for (uint32_t slot = 0; slot < m_MaterialColors.size(); ++slot)
    {
        const auto subMesh = static_cast<int>(first + slot);
        Material* material = nullptr;
        // A plain mesh shape has no renderer, and a renderer may have fewer materials than the
        // mesh has sub-meshes; both cases give white.
        if (renderer != nullptr && subMesh < renderer->GetMaterialCount())
            material = PPtr<Material>(renderer->GetMaterial(subMesh)).Resolve();
        // _Color is preferred over _TintColor. A material with neither leaves the slot's colour as
        // it was.
        if (material == nullptr)
            m_MaterialColors[slot] = kWhite;
        else if (material->HasProperty(kColor))
            m_MaterialColors[slot] = ColorRGBA32(material->GetColor(kColor));
        else if (material->HasProperty(kTintColor))
            m_MaterialColors[slot] = ColorRGBA32(material->GetColor(kTintColor));
    }
}

void ShapeModule::PrepareMeshData(const Matrix4x4f& worldToLocal)
{
    // Data still held means it was prepared already; acquiring again would overwrite the pointer
    // and lose a reference that has to be released.
    if (!IsMeshType() || m_SharedMesh != nullptr)
        return;
    const SkinnedMeshRenderer* skinned = nullptr;
    if (type == kMeshRendererShape)
    {
        // A renderer that went, or now draws another mesh, is looked at again.
        const MeshRenderer* renderer = meshRenderer.Resolve();
        const Mesh* drawn = renderer != nullptr ? PPtr<Mesh>(renderer->GetSharedMeshID()).Resolve() : nullptr;
        // Two missing meshes compare equal, so the null test is needed to keep looking for a mesh
        // that may appear later.
        if (drawn == nullptr || drawn != m_SourceMesh)
            ResolveMesh();
    }
    else if (type == kSkinnedMeshRendererShape)
    {
        skinned = skinnedMeshRenderer.Resolve();
        const Mesh* drawn = skinned != nullptr ? skinned->GetMesh() : nullptr;
        if (drawn == nullptr || drawn != m_SourceMesh)
            ResolveMesh();
    }
    else if (m_SourceMesh == nullptr)
        ResolveMesh();
    if (m_SourceMesh == nullptr)
        return;
    // Taken after any resolve, so the reference belongs to the mesh the table was built from.
    m_SharedMesh = m_SourceMesh->AcquireSharedMeshData();
    // The bones come out in the emitter's space, where the sampled points are placed.
    if (skinned != nullptr)
        m_Skinning = skinned->CreateSkinningSnapshot(worldToLocal);
    // Comes last because a resolve above rebuilds the slots and fills them with white.
    UpdateMaterialColors();
}

// May be called when nothing is held, as the destructor and OnMeshDestroyed do. Clearing the
// pointers makes a second call harmless and lets the next PrepareMeshData acquire again.
void ShapeModule::ReleaseMeshData()
{
    if (m_SharedMesh != nullptr)
        m_SharedMesh->Release();
    m_SharedMesh = nullptr;
    SkinningSnapshot::Free(m_Skinning);
    m_Skinning = nullptr;
}

// For each group of four it picks a triangle and three corner weights per lane, poses the corners,
// and blends position, normal and colour by those weights. Without data held by PrepareMeshData it
// leaves the particles unchanged. The triangle table must not be empty, since the picking divides
// by its size.
void ShapeModule::StartMesh(const ParticleSystemPlayState& state, ParticleStore& store, const Matrix4x4f& emitter,
                            size_t first, bool writeAxis)
{
    if (m_SourceMesh == nullptr || m_SharedMesh == nullptr || m_Triangles.empty())
        return;
    const VertexData& data = m_SharedMesh->vertexData;
    if (!IsFloatVector3(data, kVertexChannelPosition))
        return;
    MeshChannels channels;
    channels.positions = data.GetChannelPointer(kVertexChannelPosition);
    channels.positionStride = data.GetChannelStride(kVertexChannelPosition);
    if (IsFloatVector3(data, kVertexChannelNormal))
    {
        channels.normals = data.GetChannelPointer(kVertexChannelNormal);
        channels.normalStride = data.GetChannelStride(kVertexChannelNormal);
    }
    // Vertex colours, where the mesh has them, take the place of the material colours.
    if (useMeshColors && data.HasChannel(kVertexChannelColor))
    {
        channels.colors = data.GetChannelPointer(kVertexChannelColor);
        channels.colorStride = data.GetChannelStride(kVertexChannelColor);
        channels.floatColors = data.GetChannel(kVertexChannelColor).format == kElementFloat32;
    }
    // The table was built from this data; a mesh edited since has rebuilt it, so its corners lie inside.
    const uint32_t vertexCount = data.GetVertexCount();
    // The limit vertexCount - 1 used below would wrap to a huge number.
    if (vertexCount == 0)
        return;
    const auto count = static_cast<uint32_t>(m_Triangles.size());
    const size_t end = RoundUpToGroup(store.GetCount());
    for (size_t group = first; group < end; group += 4)
    {
        size_t entry[4] = {};
        float weights[4][3] = {};
        // Serves both ways of picking: vertex placement uses the words and the area walk uses the
        // floats.
        const ShapeDraw pick = Draw(random);
        if (placementMode == kMeshPlacementVertex)
        {
            const ShapeDraw corner = Draw(random);
            for (int lane = 0; lane < 4; ++lane)
            {
                // The area plays no part here, so a vertex shared by many triangles is chosen more
                // often than one at a corner of the mesh.
                entry[lane] = pick.w[lane] % count;
                weights[lane][corner.w[lane] % 3u] = 1.0f;
            }
        }
        else
        {
            float targets[4];
            // The target lies between 0 and the total area, so a triangle with twice the area is
            // hit twice as often.
            for (int lane = 0; lane < 4; ++lane)
                targets[lane] = m_TotalArea * (1.0f - pick.u[lane]);
            PickByArea(m_Triangles, targets, entry);
            if (placementMode == kMeshPlacementEdge)
            {
                const ShapeDraw along = Draw(random);
                for (int lane = 0; lane < 4; ++lane)
                {
                    // e runs from 0 to 3, one unit for each edge, so the three edges are equally
                    // likely whatever their lengths. e = 0.25 gives weights 0.75, 0.25, 0; e = 1.5
                    // gives 0, 0.5, 0.5; e = 2.5 gives 0.5, 0, 0.5 on the way back to the first
                    // corner.
                    const float e = 3.0f * (1.0f - along.u[lane]);
                    const auto unit = [](float v) { return std::clamp(v, 0.0f, 1.0f); };
                    weights[lane][0] = unit(e - 2.0f) + unit(1.0f - e);
                    weights[lane][1] = unit(e) - unit(e - 1.0f);
                    weights[lane][2] = unit(e - 1.0f) - unit(e - 2.0f);
                }
            }
            else
            {
                const ShapeDraw first = Draw(random);
                const ShapeDraw second = Draw(random);
                for (int lane = 0; lane < 4; ++lane)
                {
                    float b1 = first.u[lane];
                    float b2 = second.u[lane];
                    // Two uniform numbers fill a square, and half of it lies outside the triangle.
                    // That half is folded back: 0.75 and 0.5 become 0.25 and 0.5, leaving 0.25 for
                    // the third corner, and the spread stays even.
                    if (b1 + b2 > 1.0f)
                    {
                        b1 = 1.0f - b1;
                        b2 = 1.0f - b2;
                    }
                    weights[lane][0] = b1;
                    weights[lane][1] = b2;
                    weights[lane][2] = 1.0f - b1 - b2;
                }
            }
        }
        // Each corner of the four lanes' triangles, posed by the skinned renderer when there is one: blend
        // shapes first, then the bones.
        Vector3f cornerPositions[3][4];
        // Indexed by corner and then by lane, because PoseCorners takes one corner of all four
        // lanes at a time.
        Vector3f cornerNormals[3][4];
        for (int c = 0; c < 3; ++c)
        {
            uint32_t vertices[4];
            for (int lane = 0; lane < 4; ++lane)
            {
                // Keeps the read inside the held data even if the table should name a vertex
                // beyond it.
                vertices[lane] = std::min<uint32_t>(m_Triangles[entry[lane]].indices[c], vertexCount - 1);
                cornerPositions[c][lane] = channels.Position(vertices[lane]);
                cornerNormals[c][lane] = channels.Normal(vertices[lane]);
            }
            if (m_Skinning != nullptr)
                PoseCorners(*m_Skinning, vertices, cornerPositions[c], cornerNormals[c]);
        }
        Vector3f o[4];
        Vector3f d[4];
        ColorRGBA32 colors[4];
        for (int lane = 0; lane < 4; ++lane)
        {
            const ShapeTriangle& triangle = m_Triangles[entry[lane]];
            Vector3f position = Vector3f::zero;
            Vector3f normal = Vector3f::zero;
            ColorRGBA32 corners[3] = {kWhite, kWhite, kWhite};
            for (int c = 0; c < 3; ++c)
            {
                const uint32_t v = std::min<uint32_t>(triangle.indices[c], vertexCount - 1);
                // A corner without weight is skipped rather than multiplied, because zero times an
                // infinite or invalid coordinate is not a number and would spoil the sum.
                if (weights[lane][c] != 0.0f)
                {
                    position += cornerPositions[c][lane] * weights[lane][c];
                    normal += cornerNormals[c][lane] * weights[lane][c];
                }
                if (channels.colors != nullptr)
                    corners[c] = channels.Color(v);
            }
            // The material colour applies to the whole triangle. Vertex placement copies its one
            // corner's colour exactly, while the other placements blend all three.
            if (channels.colors == nullptr)
                colors[lane] = m_MaterialColors[triangle.colorSlot];
            else if (placementMode == kMeshPlacementVertex)
                colors[lane] = corners[weights[lane][0] != 0.0f ? 0 : (weights[lane][1] != 0.0f ? 1 : 2)];
            else
                colors[lane] = BlendCorners(corners, weights[lane]);
            // A normal that is not a number would carry into the offset even at a zero normal offset.
            if (!std::isfinite(normal.x + normal.y + normal.z))
                normal = Vector3f::zero;
            // meshScale stretches the position but not the normal offset: position (1, 0, 0),
            // scale 2, normal (0, 1, 0) and offset 0.5 give (2, 0.5, 0). The blended normal is not
            // normalised, so the offset is shorter where the corner normals spread apart.
            o[lane] = position * meshScale + normal * meshNormalOffset;
            // A zero normal is allowed: FinishEmission then falls back to the x direction.
            d[lane] = normal;
        }
        FinishEmission(store, group, o, d, randomDirectionAmount, state.shapeScale, emitter, writeAxis);
        for (int lane = 0; lane < 4; ++lane)
        {
            const size_t i = group + static_cast<size_t>(lane);
            // Multiplied into the colour the particle already has, so the start colour must be in
            // the store before this runs and acts as a tint on the mesh's colour.
            store.color[i] = MultiplyColor(ColorRGBA32::FromUInt32(store.color[i]), colors[lane]).GetUInt32();
        }
    }
}
