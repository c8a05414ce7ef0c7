/*
 * Picks, stitches and draws the patches of a terrain quadtree. SetCamera walks down from the root
 * and marks nodes chosen or split; EnforceNeighbourLevels then splits coarse patches beside much
 * finer ones, so it has to follow SetCamera on the adjoining terrains too. Render compares each
 * node's state with the one it last handled, hands out renderers and recycles buffers. Vertex
 * buffers are filled later, in UpdateNodeBuffers, and move between nodes through a pool, while
 * index buffers are shared by edge mask. Nodes lie level by level in one array with the root last.
 */
#include "Runtime/Terrain/TerrainRenderer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/GfxDevice/GfxBuffer.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Camera.h"
#include "Runtime/Graphics/Mesh/SharedGfxBuffer.h"
#include "Runtime/Graphics/Mesh/VertexData.h"
#include "Runtime/Graphics/Mesh/VertexFormat.h"
#include "Runtime/Graphics/TriStripper.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Terrain/QuadTreeNodeRenderer.h"
#include "Runtime/Terrain/TerrainData.h"

namespace
{
// ---- The 16 patch strips, shared by the process ----

struct PatchIndexEntry
{
    bool built = false;
    dynamic_array<uint16_t> strip{kMemVertexData};
};
struct PatchIndexCache
{
    PatchIndexEntry entries[16];
};
PatchIndexCache* s_PatchIndices = nullptr;

// Turns grid coordinates into vertex numbers, i along x and j along z. The last vertex, (16, 16),
// is 17 * 16 + 16 = 288, so 16-bit strips are enough.
struct PatchTriangles
{
    dynamic_array<uint32_t>& out;
    void Add(int i0, int j0, int i1, int j1, int i2, int j2)
    {
        out.push_back(static_cast<uint32_t>(17 * i0 + j0));
        out.push_back(static_cast<uint32_t>(17 * i1 + j1));
        out.push_back(static_cast<uint32_t>(17 * i2 + j2));
    }
};

// A side is stitched when its bit is clear: its border keeps only the even vertices, joined in fans to the
// inner row, so it meets a neighbour one level coarser without cracks.
void BuildPatchTriangles(int edgeMask, dynamic_array<uint32_t>& out)
{
    PatchTriangles t{out};
    const bool stitched[4] = {(edgeMask & 1) == 0, (edgeMask & 2) == 0, (edgeMask & 4) == 0, (edgeMask & 8) == 0};
    // Six fans cover border vertices 2 to 14 of the i = 0 side; the corner cases further down
    // cover both ends. For a = 2 the triangles use (0, 2) and (0, 4) with the inner (1, 2), (1, 3)
    // and (1, 4), leaving out (0, 3).
    for (int a = 2; a <= 12; a += 2)
    {
        if (stitched[0])
        {
            t.Add(1, a, 0, a, 1, a + 1);
            t.Add(0, a, 0, a + 2, 1, a + 1);
            t.Add(0, a + 2, 1, a + 2, 1, a + 1);
        }
    }
    for (int a = 2; a <= 12; a += 2)
    {
        if (stitched[1])
        {
            t.Add(15, a, 15, a + 1, 16, a);
            t.Add(16, a, 15, a + 1, 16, a + 2);
            t.Add(16, a + 2, 15, a + 1, 15, a + 2);
        }
    }
    for (int a = 2; a <= 12; a += 2)
    {
        if (stitched[2])
        {
            t.Add(a, 16, a + 1, 15, a, 15);
            t.Add(a + 1, 15, a, 16, a + 2, 16);
            t.Add(a + 2, 16, a + 2, 15, a + 1, 15);
        }
    }
    for (int a = 2; a <= 12; a += 2)
    {
        if (stitched[3])
        {
            t.Add(a, 0, a, 1, a + 1, 1);
            t.Add(a + 1, 1, a + 2, 0, a, 0);
            t.Add(a + 2, 0, a + 1, 1, a + 2, 1);
        }
    }

    // Corner 0: i = 0, j = 16 (sides 0 and 2).
    if (stitched[0] && !stitched[2])
    {
        t.Add(1, 15, 1, 14, 0, 14);
        t.Add(0, 16, 1, 15, 0, 14);
        t.Add(1, 15, 0, 16, 1, 16);
    }
    else if (!stitched[0] && stitched[2])
    {
        t.Add(0, 16, 1, 15, 0, 15);
        t.Add(1, 15, 2, 16, 2, 15);
        t.Add(2, 16, 1, 15, 0, 16);
    }
    else if (stitched[0] && stitched[2])
    {
        // With both sides stitched, (0, 15) and (1, 16) are skipped, and four triangles fill the
        // three corner cells that the fans and the inner grid leave open.
        t.Add(0, 14, 1, 15, 1, 14);
        t.Add(1, 15, 2, 16, 2, 15);
        t.Add(0, 16, 1, 15, 0, 14);
        t.Add(2, 16, 1, 15, 0, 16);
    }
    // Corner 1: i = 16, j = 16 (sides 1 and 2).
    if (stitched[1] && !stitched[2])
    {
        t.Add(15, 14, 15, 15, 16, 14);
        t.Add(15, 15, 16, 16, 16, 14);
        t.Add(16, 16, 15, 15, 15, 16);
    }
    else if (!stitched[1] && stitched[2])
    {
        t.Add(15, 15, 16, 16, 16, 15);
        t.Add(14, 16, 15, 15, 14, 15);
        t.Add(15, 15, 14, 16, 16, 16);
    }
    else if (stitched[1] && stitched[2])
    {
        t.Add(15, 15, 16, 14, 15, 14);
        t.Add(14, 16, 15, 15, 14, 15);
        t.Add(15, 15, 16, 16, 16, 14);
        t.Add(15, 15, 14, 16, 16, 16);
    }
    // Corner 2: i = 0, j = 0 (sides 0 and 3).
    if (stitched[0] && !stitched[3])
    {
        t.Add(1, 2, 1, 1, 0, 2);
        t.Add(1, 1, 0, 0, 0, 2);
        t.Add(0, 0, 1, 1, 1, 0);
    }
    else if (!stitched[0] && stitched[3])
    {
        t.Add(1, 1, 0, 0, 0, 1);
        t.Add(2, 0, 1, 1, 2, 1);
        t.Add(1, 1, 2, 0, 0, 0);
    }
    else if (stitched[0] && stitched[3])
    {
        t.Add(1, 1, 0, 2, 1, 2);
        t.Add(2, 0, 1, 1, 2, 1);
        t.Add(1, 1, 0, 0, 0, 2);
        t.Add(1, 1, 2, 0, 0, 0);
    }
    // Corner 3: i = 16, j = 0 (sides 1 and 3).
    if (stitched[1] && !stitched[3])
    {
        t.Add(15, 1, 15, 2, 16, 2);
        t.Add(16, 0, 15, 1, 16, 2);
        t.Add(15, 1, 16, 0, 15, 0);
    }
    else if (!stitched[1] && stitched[3])
    {
        t.Add(16, 0, 15, 1, 16, 1);
        t.Add(15, 1, 14, 0, 14, 1);
        t.Add(14, 0, 15, 1, 16, 0);
    }
    else if (stitched[1] && stitched[3])
    {
        t.Add(16, 2, 15, 1, 15, 2);
        t.Add(15, 1, 14, 0, 14, 1);
        t.Add(16, 0, 15, 1, 16, 2);
        t.Add(14, 0, 15, 1, 16, 0);
    }

    // The regular grid gives up one row or column for each stitched side. For mask 14 only i = 0
    // is stitched: 15 * 16 cells give 480 triangles, the fans 18 and the two corners 6, 504 in all
    // against 512 for mask 15.
    const int jBegin = stitched[3] ? 1 : 0;
    const int jEnd = stitched[2] ? 15 : 16;
    const int iBegin = stitched[0] ? 1 : 0;
    const int iEnd = stitched[1] ? 15 : 16;
    for (int j = jBegin; j < jEnd; ++j)
    {
        for (int i = iBegin; i < iEnd; ++i)
        {
            t.Add(i, j, i, j + 1, i + 1, j + 1);
            t.Add(i, j, i + 1, j + 1, i + 1, j);
        }
    }
}

ChannelInfoArray PatchVertexChannels()
{
    ChannelInfoArray channels{};
    // Eight floats a vertex make 32 bytes: position at byte 0, normal at 12, coordinates at 24.
    // These offsets have to match kVertexStride and the float pointers GetPatchVertexBuffer passes
    // to FillPatchVertices.
    channels[kVertexChannelPosition] = {0, 0, kElementFloat32, 3};
    channels[kVertexChannelNormal] = {0, 12, kElementFloat32, 3};
    channels[kVertexChannelTexCoord0] = {0, 24, kElementFloat32, 2};
    // The lightmap coordinates are the terrain's own: the second set reads the first.
    channels[kVertexChannelTexCoord1] = {0, 24, kElementFloat32, 2};
    return channels;
}
} // namespace

// ---- Construction and the node tree ----

TerrainRenderer::TerrainRenderer(int32_t terrainData, const Vector3f& position)
    : m_TerrainData(terrainData), m_Position(position)
{
    RebuildNodes();
}

TerrainRenderer::~TerrainRenderer()
{
    SetNeighbors(nullptr, nullptr, nullptr, nullptr);
    ReleaseEverything();
}

const Heightmap* TerrainRenderer::ResolveHeightmap() const
{
    const TerrainData* data = PPtr<TerrainData>(m_TerrainData).Resolve();
    return data != nullptr ? &data->GetHeightmap() : nullptr;
}

TerrainRenderer* TerrainRenderer::GetNeighbor(int side) const
{
    return m_Neighbors[side] != nullptr ? m_Neighbors[side]->Get() : nullptr;
}

void TerrainRenderer::SetNeighbors(TerrainRenderer* top, TerrainRenderer* right, TerrainRenderer* bottom,
                                   TerrainRenderer* left)
{
    TerrainRenderer* const given[4] = {top, right, bottom, left};
    const int sides[4] = {kTop, kRight, kBottom, kLeft};
    for (int i = 0; i < 4; ++i)
    {
        // The neighbour's link is stored instead of the neighbour itself. RebuildNodes on a
        // neighbour cuts that link, so the adjacency has to be set again afterwards.
        TerrainRendererLink* link = given[i] != nullptr ? &given[i]->GetFrameLink() : nullptr;
        if (link != nullptr)
            link->Retain();
        // Retaining the new link before letting the old one go keeps it alive when the same
        // neighbour is given again.
        if (m_Neighbors[sides[i]] != nullptr)
            m_Neighbors[sides[i]]->Release();
        m_Neighbors[sides[i]] = link;
    }
}

TerrainRendererLink& TerrainRenderer::GetFrameLink()
{
    if (m_FrameLink == nullptr)
        m_FrameLink = VANTO_NEW(TerrainRendererLink, kMemTerrain)(*this);
    return *m_FrameLink;
}

void TerrainRenderer::CutFrameLink()
{
    if (m_FrameLink != nullptr)
        m_FrameLink->Cut();
    m_FrameLink = nullptr;
}

void TerrainRenderer::RebuildNodes()
{
    // The link goes first: renderers already handed out point at elements of m_Nodes, which are
    // destroyed below.
    CutFrameLink();
    ReleaseChosen();
    // ReleaseChosen goes by the current state, so a patch drawn last pass but since deselected can
    // still hold a vertex buffer. This sweep returns it to the pool before the array is cleared.
    for (TerrainPatchNode& node : m_Nodes)
        ReleaseNode(node);
    m_Nodes.clear();
    m_LevelStart.clear();
    const Heightmap* heightmap = ResolveHeightmap();
    m_Levels = heightmap != nullptr ? heightmap->m_Levels : 0;
    // With no heightmap or a level count out of range the node array stays empty, which SetCamera,
    // EnforceNeighbourLevels and Render test before they touch the root.
    if (heightmap == nullptr || m_Levels < 0 || m_Levels > Heightmap::kMaxLevels)
    {
        m_Levels = heightmap != nullptr ? m_Levels : 0;
        return;
    }
    // Each level has a quarter of the nodes of the one below. With m_Levels = 2 there are 16 + 4 +
    // 1 = 21 nodes, m_LevelStart holds 0, 16 and 20, and the root is node 20, the last, as
    // GetRootIndex expects.
    m_Nodes.resize_initialized(static_cast<size_t>(Heightmap::GetPatchCount(m_Levels)), TerrainPatchNode());
    size_t next = 0;
    for (int level = 0; level <= m_Levels; ++level)
    {
        m_LevelStart.push_back(static_cast<int>(next));
        const int n = 1 << (m_Levels - level);
        for (int z = 0; z < n; ++z)
        {
            for (int x = 0; x < n; ++x)
            {
                TerrainPatchNode& node = m_Nodes[next++];
                node.x = x;
                node.z = z;
                node.level = level;
                node.error = heightmap->GetPatchError(x, z, level);
                node.bounds = heightmap->GetPatchBounds(x, z, level);
                node.bounds.m_Center += m_Position;
            }
        }
    }
}

int TerrainRenderer::GetNodeIndex(int x, int z, int level) const
{
    if (level < 0 || level > m_Levels || m_Nodes.empty())
        return -1;
    const int n = 1 << (m_Levels - level);
    if (x < 0 || z < 0 || x >= n || z >= n)
        return -1;
    return m_LevelStart[static_cast<size_t>(level)] + x + z * n;
}

int TerrainRenderer::ChildIndex(int node, int child) const
{
    const TerrainPatchNode& parent = GetNode(node);
    // Bit 0 of the child number picks the x half and bit 1 the z half: child 3 of (1, 0) is (3, 1)
    // one level down. A level 0 node gives -1, so callers have to stop there before indexing.
    return GetNodeIndex(2 * parent.x + (child & 1), 2 * parent.z + (child >> 1), parent.level - 1);
}

int TerrainRenderer::ParentIndex(int node) const
{
    const TerrainPatchNode& child = GetNode(node);
    return GetNodeIndex(child.x / 2, child.z / 2, child.level + 1);
}

void TerrainRenderer::RefreshErrors()
{
    const Heightmap* heightmap = ResolveHeightmap();
    for (TerrainPatchNode& node : m_Nodes)
    {
        if (heightmap != nullptr)
            node.error = heightmap->GetPatchError(node.x, node.z, node.level);
        node.flags |= TerrainPatchNode::kRebuildVertices;
    }
}

// ---- Selection ----

void TerrainRenderer::SetCamera(const Camera& camera, int maximumLOD, float pixelError, float baseMapDistance)
{
    m_Camera = &camera;
    // A limit of at least 0 makes SelectLevels stop at level 0, which has no children; a limit of
    // m_Levels or more draws the root alone.
    m_MaximumLOD = maximumLOD < 0 ? 0 : std::min(m_Levels, maximumLOD);
    const float nearClip = camera.GetNear();
    const float fov = camera.GetFov() * 0.5f / 360.0f * 2.0f * 3.1415927f;
    const float viewportHeight = camera.GetScreenPixelRect().height;
    // The factor converts a patch's error into the distance inside which SelectLevels splits it:
    // doubling pixelError halves that distance, doubling the viewport height doubles it.
    m_LODFactor = nearClip / std::fabs(nearClip * std::tan(fov / 2.0f)) / ((2.0f * pixelError) / viewportHeight);
    m_CameraPosition = camera.GetPosition();
    m_BaseMapDistance = baseMapDistance;
    m_BaseMapDistanceSqr = baseMapDistance * baseMapDistance;
    // Selection reads the position, factor, limit and base-map distance set above. It starts anew
    // from the root, so splits made by an earlier EnforceNeighbourLevels are lost and have to be
    // made again.
    if (!m_Nodes.empty())
        SelectLevels(GetRootIndex());
}

float TerrainRenderer::SquaredDistanceTo(const TerrainPatchNode& node) const
{
    return SqrDistancePointAABB(m_CameraPosition, node.bounds);
}

void TerrainRenderer::SetDescendantsNotChosen(int node)
{
    if (GetNode(node).level == 0)
        return;
    for (int child = 0; child < 4; ++child)
    {
        const int index = ChildIndex(node, child);
        // Nothing under an unchosen node is chosen or split, so the walk can stop here and visits
        // only the part of the tree that was in use.
        if (GetNode(index).state == TerrainPatchNode::kNotChosen)
            continue;
        GetNode(index).state = TerrainPatchNode::kNotChosen;
        SetDescendantsNotChosen(index);
    }
}

void TerrainRenderer::Choose(int index)
{
    TerrainPatchNode& node = GetNode(index);
    node.state = TerrainPatchNode::kChosen;
    const bool near = SquaredDistanceTo(node) < m_BaseMapDistanceSqr;
    node.flags =
        static_cast<uint8_t>(near ? node.flags | TerrainPatchNode::kNear : node.flags & ~TerrainPatchNode::kNear);
    // Stale states below would make ComputeEdgeMask of a finer neighbour miss that this patch is
    // coarser, and leave their common border unstitched.
    SetDescendantsNotChosen(index);
}

void TerrainRenderer::SelectLevels(int index)
{
    TerrainPatchNode& node = GetNode(index);
    const float d = SquaredDistanceTo(node);
    const float reach = m_LODFactor * node.error;
    // Squared distances are compared. With a factor of 100 and an error of 0.5, reach is 50 and
    // the patch is chosen once d exceeds 2500. An infinite error gives an infinite reach, so such
    // a patch splits down to m_MaximumLOD.
    if (d > reach * reach || node.level <= m_MaximumLOD)
    {
        Choose(index);
        return;
    }
    node.state = TerrainPatchNode::kSplit;
    for (int child = 0; child < 4; ++child)
        SelectLevels(ChildIndex(index, child));
}

// ---- Neighbour levels ----

TerrainRenderer::Found TerrainRenderer::FindSameLevelNode(int x, int z, int level)
{
    TerrainRenderer* renderer = this;
    // Each move crosses one border, so a lookup ends after at most two moves; the bound guards a loop of
    // neighbours that point back and forth.
    for (int moves = 0; moves < 8 && level >= 0; ++moves)
    {
        if (renderer->m_Levels < level || renderer->m_Nodes.empty())
            return {nullptr, -1};
        const int n = 1 << (renderer->m_Levels - level);
        if (x < 0)
        {
            if (x != -1 || renderer->GetNeighbor(kLeft) == nullptr)
                return {nullptr, -1};
            renderer = renderer->GetNeighbor(kLeft);
            x = n - 1;
            continue;
        }
        if (z >= 0 && z < n && x < n)
            return {renderer, renderer->GetNodeIndex(x, z, level)};
        if (x == n && renderer->GetNeighbor(kRight) != nullptr)
        {
            renderer = renderer->GetNeighbor(kRight);
            x = 0;
        }
        else if (z == n && renderer->GetNeighbor(kTop) != nullptr)
        {
            renderer = renderer->GetNeighbor(kTop);
            z = 0;
        }
        else if (z == -1 && renderer->GetNeighbor(kBottom) != nullptr)
        {
            renderer = renderer->GetNeighbor(kBottom);
            z = n - 1;
        }
        else
            return {nullptr, -1};
    }
    return {nullptr, -1};
}

TerrainRenderer::Found TerrainRenderer::FindSameLevelNeighbor(const TerrainPatchNode& node, int direction)
{
    // Directions are numbered like the edge mask's bits, not like Side: direction 0 is x - 1,
    // which is kLeft = 3. Mixing the two would stitch the wrong border.
    static constexpr int kStepX[4] = {-1, 1, 0, 0};
    static constexpr int kStepZ[4] = {0, 0, 1, -1};
    return FindSameLevelNode(node.x + kStepX[direction], node.z + kStepZ[direction], node.level);
}

void TerrainRenderer::EnforceNeighbourLevels()
{
    if (!m_Nodes.empty())
        EnforceNeighbourLevels(GetRootIndex());
}

void TerrainRenderer::EnforceNeighbourLevels(int index)
{
    const TerrainPatchNode& node = GetNode(index);
    if (node.state == TerrainPatchNode::kNotChosen)
        return;
    if (node.state == TerrainPatchNode::kSplit)
    {
        for (int child = 0; child < 4; ++child)
            EnforceNeighbourLevels(ChildIndex(index, child));
        return;
    }
    for (int direction = 0; direction < 4; ++direction)
    {
        const Found neighbor = FindSameLevelNeighbor(GetNode(index), direction);
        // An unchosen same-level neighbour means a larger patch covers that ground. One level
        // larger is allowed, since the edge mask can stitch it; if the parent is unchosen too, the
        // gap is at least two. A chosen level 0 patch beside a chosen level 2 one thus calls
        // MakeChosen on a level 1 node and splits the larger patch in four.
        if (neighbor.renderer == nullptr || neighbor.renderer->GetNode(neighbor.node).state != 0)
            continue;
        if (neighbor.node == neighbor.renderer->GetRootIndex())
            continue;
        const int parent = neighbor.renderer->ParentIndex(neighbor.node);
        if (neighbor.renderer->GetNode(parent).state == TerrainPatchNode::kNotChosen)
            neighbor.renderer->MakeChosen(parent);
    }
}

// Brings the tree down to this node by splitting the chosen patch above it one level at a time.
// From a chosen level 3 patch to a level 1 node, it first chooses four level 2 nodes, then the
// four level 1 nodes under one of them. Siblings are chosen together because only all four cover
// their parent's ground.
void TerrainRenderer::MakeChosen(int index)
{
    if (index == GetRootIndex())
    {
        Choose(index);
        return;
    }
    const int parent = ParentIndex(index);
    if (GetNode(parent).state == TerrainPatchNode::kNotChosen)
        MakeChosen(parent);
    // A split parent already has its children chosen or split, and choosing them again would
    // discard finer patches below.
    if (GetNode(parent).state != TerrainPatchNode::kChosen)
        return;
    for (int child = 0; child < 4; ++child)
        Choose(ChildIndex(parent, child));
    // The parent no longer draws: its children may be looked at by the spreading below.
    GetNode(parent).state = TerrainPatchNode::kSplit;
    // The new patches are finer than the one they replace, so patches beside them may now be two
    // levels coarser. Checking each child carries the split outward, into neighbouring terrains
    // where needed.
    for (int child = 0; child < 4; ++child)
        EnforceNeighbourLevels(ChildIndex(parent, child));
}

int TerrainRenderer::ComputeEdgeMask(int index)
{
    int mask = 0;
    for (int direction = 0; direction < 4; ++direction)
    {
        const Found neighbor = FindSameLevelNeighbor(GetNode(index), direction);
        // A missing neighbour and a finer one both leave the bit set: an outer border has nothing
        // to meet, and a finer patch does the stitching from its own side. With only the x - 1
        // neighbour coarser the mask is 14.
        const bool coarser = neighbor.renderer != nullptr &&
                             neighbor.renderer->GetNode(neighbor.node).state == TerrainPatchNode::kNotChosen;
        if (!coarser)
            mask |= 1 << direction;
    }
    return mask;
}

// ---- Drawing ----

void TerrainRenderer::Render(const DrawParameters& parameters)
{
    if (!m_Nodes.empty())
        RenderNode(GetRootIndex(), parameters);
}

void TerrainRenderer::RenderNode(int index, const DrawParameters& parameters)
{
    TerrainPatchNode& node = GetNode(index);
    // The state at the last Render tells which nodes may own buffers. It is overwritten only at
    // the end of the call, once the transition has been handled.
    const int previous = node.previousState;
    if (node.state == TerrainPatchNode::kChosen)
    {
        const int mask = ComputeEdgeMask(index);
        if (previous == TerrainPatchNode::kChosen)
        {
            // A patch that stays chosen keeps its vertices, except one with infinite error, which
            // is flagged for refilling on each pass.
            if (node.error == std::numeric_limits<float>::infinity())
                node.flags |= TerrainPatchNode::kRebuildVertices;
        }
        else
            node.flags |= TerrainPatchNode::kRebuildVertices;
        if (mask != node.edgeMask)
        {
            node.edgeMask = mask;
            node.flags |= TerrainPatchNode::kRechooseIndices;
        }
        AddPatchRenderers(node, parameters);
        // The children covered this ground last time. Selection has already reset their states, so
        // ReleaseSubtree finds their buffers through previousState.
        if (previous == TerrainPatchNode::kSplit)
            for (int child = 0; child < 4; ++child)
                ReleaseSubtree(ChildIndex(index, child));
    }
    else if (node.state == TerrainPatchNode::kSplit)
    {
        if (previous == TerrainPatchNode::kChosen)
            ReleaseNode(node);
        for (int child = 0; child < 4; ++child)
            RenderNode(ChildIndex(index, child), parameters);
    }
    else
    {
        if (previous == TerrainPatchNode::kChosen)
            ReleaseNode(node);
        else if (previous == TerrainPatchNode::kSplit)
            for (int child = 0; child < 4; ++child)
                ReleaseSubtree(ChildIndex(index, child));
    }
    GetNode(index).previousState = GetNode(index).state;
}

void TerrainRenderer::AddPatchRenderers(TerrainPatchNode& node, const DrawParameters& parameters)
{
    Matrix4x4f matrix;
    matrix.SetTranslate(m_Position);
    const AABB localBounds(node.bounds.m_Center - m_Position, node.bounds.m_Extent);
    const int castShadows = parameters.castShadows ? 2 : 0;
    const int32_t anchor = parameters.probeAnchor != nullptr ? parameters.probeAnchor->GetInstanceID() : 0;
    QuadTreeNodeRenderer::Settings settings{&GetFrameLink(),
                                            &node,
                                            matrix,
                                            localBounds,
                                            0,
                                            static_cast<int>(parameters.layer),
                                            castShadows,
                                            parameters.reflectionProbeUsage,
                                            anchor,
                                            m_LightmapIndices,
                                            m_LightmapST,
                                            m_PropertyBlock,
                                            parameters.camera};
    if ((node.flags & TerrainPatchNode::kNear) != 0)
    {
        for (int i = 0; i < parameters.splatCount; ++i)
        {
            settings.material =
                parameters.splatMaterials[i] != nullptr ? parameters.splatMaterials[i]->GetInstanceID() : 0;
            QuadTreeNodeRenderer::Create(settings);
        }
    }
    else
    {
        settings.material = parameters.baseMapMaterial != nullptr ? parameters.baseMapMaterial->GetInstanceID() : 0;
        QuadTreeNodeRenderer::Create(settings);
    }
}

// ---- Buffers ----

void TerrainRenderer::UpdateNodeBuffers(TerrainPatchNode& node)
{
    const bool rebuild = (node.flags & TerrainPatchNode::kRebuildVertices) != 0;
    if (rebuild && node.vertexBuffer != nullptr)
    {
        // The old buffer goes to the back of the pool, and GetPatchVertexBuffer takes the one at
        // the front, the longest waiting. If the pool was empty, that is this same buffer.
        m_VertexBufferPool.push_back(node.vertexBuffer);
        node.vertexBuffer = nullptr;
    }
    // A null buffer counts as a rebuild too, so a patch that got none for lack of a device asks
    // again next time.
    if (rebuild || node.vertexBuffer == nullptr)
    {
        node.vertexBuffer = GetPatchVertexBuffer(node.x, node.z, node.level);
        node.flags &= ~TerrainPatchNode::kRebuildVertices;
    }
    if ((node.flags & TerrainPatchNode::kRechooseIndices) != 0 || node.indexBuffer == nullptr)
    {
        node.indexBuffer = GetIndexBuffer(node.edgeMask);
        node.flags &= ~TerrainPatchNode::kRechooseIndices;
    }
}

SharedGfxBuffer* TerrainRenderer::GetPatchVertexBuffer(int x, int z, int level)
{
    SharedGfxBuffer* shared = nullptr;
    if (!m_VertexBufferPool.empty())
    {
        shared = m_VertexBufferPool[0];
        m_VertexBufferPool.erase(m_VertexBufferPool.begin());
        // A draw still reading the buffer keeps it; the patch is written into one of its own.
        shared = shared->Unshare();
    }
    else if (IsGfxDeviceCreated())
        shared = SharedGfxBuffer::Create(false);
    const Heightmap* heightmap = ResolveHeightmap();
    if (shared == nullptr || shared->GetBuffer() == nullptr || heightmap == nullptr)
        return shared;
    // 289 vertices of 32 bytes make 9248 bytes. The size is the same at every level, which lets
    // the pool hand a buffer to a patch of another level.
    constexpr size_t kBytes = size_t(kPatchVertexCount) * kVertexStride;
    auto* bytes = static_cast<uint8_t*>(VANTO_MALLOC_ALIGNED(kMemTempAlloc, kBytes, 32));
    auto* floats = reinterpret_cast<float*>(bytes);
    heightmap->FillPatchVertices(floats, kVertexStride, floats + 3, kVertexStride, floats + 6, kVertexStride, x, z,
                                 level, this);
    GetGfxDevice().UpdateBuffer(shared->GetBuffer(), 0, 0, kBytes, bytes, false);
    VANTO_FREE(kMemTempAlloc, bytes);
    return shared;
}

SharedGfxBuffer* TerrainRenderer::GetIndexBuffer(int edgeMask)
{
    // A reference into the array, so the buffer made below is kept for its mask; nodes with equal
    // masks share it until ReleaseBuffers.
    SharedGfxBuffer*& slot = m_IndexBuffers[edgeMask & 15];
    if (slot != nullptr || !IsGfxDeviceCreated())
        return slot;
    int count = 0;
    const uint16_t* strip = GetPatchIndices(edgeMask, count);
    dynamic_array<uint16_t> triangles(kMemTempAlloc);
    // The strip is expanded into separate triangles for the device. With no strip the list stays
    // empty, and the buffer is cached all the same.
    if (strip != nullptr)
        AppendDestripified(strip, count, triangles);
    slot = SharedGfxBuffer::Create(true);
    if (slot != nullptr && slot->GetBuffer() != nullptr)
        GetGfxDevice().UpdateBuffer(slot->GetBuffer(), 0, 0, triangles.size() * sizeof(uint16_t),
                                    triangles.empty() ? nullptr : triangles.data(), false);
    return slot;
}

VertexFormat* TerrainRenderer::GetVertexFormat()
{
    if (m_VertexFormat == nullptr)
        m_VertexFormat = &GetVertexFormatCache().GetOrCreate(PatchVertexChannels());
    return m_VertexFormat;
}

const uint16_t* TerrainRenderer::GetPatchIndices(int edgeMask, int& count)
{
    count = 0;
    if (s_PatchIndices == nullptr)
        return nullptr;
    PatchIndexEntry& entry = s_PatchIndices->entries[edgeMask & 15];
    if (!entry.built)
    {
        // Set before the attempt, so a mask for which Stripify fails is tried once and then keeps
        // answering null.
        entry.built = true;
        dynamic_array<uint32_t> triangles(kMemTempAlloc);
        // The full grid has 16 * 16 * 2 = 512 triangles and each stitched side takes 8 away, so
        // this covers all masks.
        triangles.reserve(512 * 3);
        BuildPatchTriangles(edgeMask & 15, triangles);
        dynamic_array<uint32_t> strip(kMemTempAlloc);
        if (Stripify(triangles.data(), static_cast<int>(triangles.size()), strip))
        {
            entry.strip.resize_uninitialized(strip.size());
            for (size_t k = 0; k < strip.size(); ++k)
                entry.strip[k] = static_cast<uint16_t>(strip[k]);
        }
    }
    count = static_cast<int>(entry.strip.size());
    return count != 0 ? entry.strip.data() : nullptr;
}

void TerrainRenderer::CreatePatchIndexCache()
{
    if (s_PatchIndices == nullptr)
        s_PatchIndices = VANTO_NEW(PatchIndexCache, kMemVertexData)();
}

void TerrainRenderer::DestroyPatchIndexCache()
{
    if (s_PatchIndices == nullptr)
        return;
    VantoDelete(s_PatchIndices, kMemVertexData);
    s_PatchIndices = nullptr;
}

// ---- Release ----

void TerrainRenderer::ReleaseNode(TerrainPatchNode& node)
{
    // The vertex buffer passes to the pool, while the index buffer is only forgotten, since
    // m_IndexBuffers holds it. Clearing the flags loses nothing: null pointers alone make
    // UpdateNodeBuffers fetch both again.
    if (node.vertexBuffer != nullptr)
        m_VertexBufferPool.push_back(node.vertexBuffer);
    node.vertexBuffer = nullptr;
    node.indexBuffer = nullptr;
    node.flags &= ~(TerrainPatchNode::kRebuildVertices | TerrainPatchNode::kRechooseIndices);
}

void TerrainRenderer::ReleaseSubtree(int index)
{
    TerrainPatchNode& node = GetNode(index);
    if (node.previousState == TerrainPatchNode::kChosen)
        ReleaseNode(node);
    else if (node.previousState == TerrainPatchNode::kSplit)
        for (int child = 0; child < 4; ++child)
            ReleaseSubtree(ChildIndex(index, child));
    // The node then counts as newly chosen if it returns, which rebuilds its vertices.
    GetNode(index).previousState = TerrainPatchNode::kNotChosen;
}

void TerrainRenderer::ReleaseChosen()
{
    for (TerrainPatchNode& node : m_Nodes)
    {
        if (node.state == TerrainPatchNode::kChosen)
            ReleaseNode(node);
        node.state = TerrainPatchNode::kNotChosen;
        node.previousState = TerrainPatchNode::kNotChosen;
    }
}

void TerrainRenderer::ReleaseBuffers()
{
    for (TerrainPatchNode& node : m_Nodes)
    {
        // Vertex buffers first go through the pool, so the loop below releases each one once. The
        // nodes' index pointers are cleared here too, before the shared buffers they point at are
        // released.
        ReleaseNode(node);
        // The states stay as they are, so a patch can remain chosen across this call; the flags
        // make its next UpdateNodeBuffers fetch both buffers anew.
        node.flags |= TerrainPatchNode::kRebuildVertices | TerrainPatchNode::kRechooseIndices;
    }
    for (SharedGfxBuffer* buffer : m_VertexBufferPool)
        buffer->Release();
    m_VertexBufferPool.clear();
    for (SharedGfxBuffer*& buffer : m_IndexBuffers)
    {
        if (buffer != nullptr)
            buffer->Release();
        buffer = nullptr;
    }
    m_VertexFormat = nullptr;
}

void TerrainRenderer::ReleaseEverything()
{
    // Cut before the node array is freed, for the same reason as in RebuildNodes.
    CutFrameLink();
    ReleaseBuffers();
    m_Nodes.clear_dealloc();
    m_LevelStart.clear_dealloc();
    m_VertexBufferPool.clear_dealloc();
}
