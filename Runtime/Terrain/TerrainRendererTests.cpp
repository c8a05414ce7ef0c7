/*
 * Checks how a terrain's quadtree of patches is chosen for a camera, balanced and drawn. SetCamera
 * marks the nodes to draw, EnforceNeighbourLevels then splits chosen nodes that are too coarse for
 * their neighbours, and ComputeEdgeMask reads the outcome, so the tests call them in that order.
 * The mask selects one of sixteen index strips, which are checked as plain geometry. The drawing
 * tests go on from the chosen nodes to the renderers queued on a camera and to the render nodes
 * these fill. The last tests take a terrain away between queuing and filling.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/GfxDevice/GeometryMemoryDeviceTestSupport.h"
#include "Runtime/Graphics/BaseRenderer.h"
#include "Runtime/Graphics/Mesh/SharedGfxBuffer.h"
#include "Runtime/Graphics/Mesh/VertexFormat.h"
#include "Runtime/Graphics/TriStripper.h"
#include "Runtime/Terrain/QuadTreeNodeRenderer.h"
#include "Runtime/Terrain/Terrain.h"
#include "Runtime/Terrain/TerrainChangedFlags.h"
#include "Runtime/Terrain/TerrainRenderer.h"
#include "Runtime/Terrain/TerrainTestSupport.h"

namespace
{
// A flat terrain of levels 3 and scale 1 has 8 x 8 finest patches of 16 units: level l patches are 16 * 2^l wide.
constexpr float kFinestPatch = 16.0f;

// Puts a recording geometry device in place of the current one for each test and holds the checks
// on the tree's shape that several tests share. The device is a member, so its address must not
// stay set once the fixture is gone.
class TerrainRendererTest : public TerrainSceneTest
{
protected:
    void SetUp() override
    {
        TerrainSceneTest::SetUp();
        m_SavedDevice = GetUncheckedGfxDevice();
        SetGfxDevice(&device);
    }
    void TearDown() override
    {
        // The scene goes first, while the test device is still current, so that whatever it frees
        // is freed under the device it was used with. The saved device is set again before the
        // fixture's own one dies, and cached vertex declarations are forgotten because they may
        // belong to the latter.
        TerrainSceneTest::TearDown();
        SetGfxDevice(m_SavedDevice);
        GetVertexFormatCache().ForgetDeclarations();
    }

    Camera& CameraAt(const Vector3f& position)
    {
        Camera& camera = MakeCamera("Main");
        // The position has to be set before the camera is handed to SetCamera or Cull, since the
        // choice of patches depends on it.
        TransformOf(camera).SetPosition(position);
        return camera;
    }

    // The finest patch (x, z) of the renderer's tree holds `point` (x and z in local units) at `level`.
    static const TerrainPatchNode& NodeAt(const TerrainRenderer& renderer, float x, float z, int level)
    {
        // The division truncates, so (56, 8) is node (3, 0) at level 0 and node (0, 0) at levels 2
        // and 3. The point must lie inside the terrain: x = 128 would give index 8 at level 0, one
        // past the last.
        const float size = kFinestPatch * static_cast<float>(1 << level);
        return renderer.GetNode(renderer.GetNodeIndex(static_cast<int>(x / size), static_cast<int>(z / size), level));
    }

    // Every chosen node's same-level neighbour inside the terrain is chosen, split, or covered by its chosen
    // parent: never covered by anything coarser.
    static void ExpectNeighboursWithinOneLevel(const TerrainRenderer& renderer)
    {
        for (int i = 0; i < renderer.GetNodeCount(); ++i)
        {
            const TerrainPatchNode& node = renderer.GetNode(i);
            if (node.state != TerrainPatchNode::kChosen)
                continue;
            const int steps[4][2] = {{-1, 0}, {1, 0}, {0, 1}, {0, -1}};
            for (const auto& step : steps)
            {
                // A negative index means the neighbour lies outside this tree; linked terrains are
                // not looked into. A chosen neighbour has the same level and a split one is finer,
                // so only a neighbour that is not chosen needs a look at its parent.
                const int neighbor = renderer.GetNodeIndex(node.x + step[0], node.z + step[1], node.level);
                if (neighbor < 0 || renderer.GetNode(neighbor).state != TerrainPatchNode::kNotChosen)
                    continue;
                const TerrainPatchNode& covered = renderer.GetNode(neighbor);
                // Halving the coordinates gives the parent: node (3, 0) of level 0 lies in node
                // (1, 0) of level 1. The root never gets here, as its four neighbours are all
                // outside the tree.
                const int parent = renderer.GetNodeIndex(covered.x / 2, covered.z / 2, covered.level + 1);
                EXPECT_EQ(TerrainPatchNode::kChosen, renderer.GetNode(parent).state)
                    << "node " << node.x << "," << node.z << " level " << node.level;
            }
        }
    }

    // The chosen nodes tile the terrain once: 4^level finest patches each.
    static int CoveredFinestPatches(const TerrainRenderer& renderer)
    {
        int covered = 0;
        // With 8 x 8 finest patches a full cover adds up to 64: the root alone gives 1 << 6, four
        // level-2 nodes give 16 each. A gap lowers the sum and an overlap raises it.
        for (int i = 0; i < renderer.GetNodeCount(); ++i)
            if (renderer.GetNode(i).state == TerrainPatchNode::kChosen)
                covered += 1 << (2 * renderer.GetNode(i).level);
        return covered;
    }

    GeometryMemoryDevice device;

private:
    GfxDevice* m_SavedDevice = nullptr;
};

TEST_F(TerrainRendererTest, TheNodeHoldingTheCameraSplitsDownToTheMaximumLOD)
{
    TerrainData& data = MakeData(3);
    // The camera stands inside finest patch (3, 0): its box holds it at every level, whatever the error.
    Camera& camera = CameraAt(Vector3f(56.0f, 0.0f, 8.0f));
    struct Case
    {
        int maximumLOD;
        int chosenLevel;
    };
    // The requested level is clamped to the tree's range of 0 to 3: 7 becomes 3, which leaves the
    // root whole, and -1 becomes 0.
    for (const Case& c : {Case{0, 0}, Case{2, 2}, Case{7, 3}, Case{-1, 0}})
    {
        TerrainRenderer renderer(data.GetInstanceID(), Vector3f(0.0f, 0.0f, 0.0f));
        renderer.SetCamera(camera, c.maximumLOD, 5.0f, 1000.0f);
        SCOPED_TRACE(c.maximumLOD);
        EXPECT_EQ(c.chosenLevel, renderer.GetMaximumLOD());
        EXPECT_EQ(TerrainPatchNode::kChosen, NodeAt(renderer, 56.0f, 8.0f, c.chosenLevel).state);
        // The maximum LOD is a floor on the level for the whole tree, not just for the node under
        // the camera.
        for (int i = 0; i < renderer.GetNodeCount(); ++i)
        {
            if (renderer.GetNode(i).state == TerrainPatchNode::kChosen)
            {
                EXPECT_GE(renderer.GetNode(i).level, c.chosenLevel);
            }
        }
        EXPECT_EQ(64, CoveredFinestPatches(renderer));
    }
}

TEST_F(TerrainRendererTest, AFarCameraChoosesTheRootAndANearOneTheSplatMaterials)
{
    TerrainData& data = MakeData(3);
    TerrainRenderer renderer(data.GetInstanceID(), Vector3f(0.0f, 0.0f, 0.0f));
    renderer.SetCamera(CameraAt(Vector3f(56.0f, 0.0f, 8.0f)), 0, 5.0f, 20.0f);
    EXPECT_NE(0, NodeAt(renderer, 56.0f, 8.0f, 0).flags & TerrainPatchNode::kNear);
    // Node (1, 1) of level 2 starts at (64, 64), which is 8 units in x and 56 in z from the
    // camera, about 57 in all. The flag is read whether or not the node is chosen.
    EXPECT_EQ(0, NodeAt(renderer, 120.0f, 120.0f, 2).flags & TerrainPatchNode::kNear) << "beyond 20 units";

    TerrainRenderer far(data.GetInstanceID(), Vector3f(0.0f, 0.0f, 0.0f));
    // Flat patches have no error: from outside every box the root is enough.
    far.SetCamera(CameraAt(Vector3f(-500.0f, 10.0f, 64.0f)), 0, 5.0f, 1000.0f);
    EXPECT_EQ(TerrainPatchNode::kChosen, far.GetNode(far.GetRootIndex()).state);
    EXPECT_EQ(1, CoveredFinestPatches(far) / 64);
}

TEST_F(TerrainRendererTest, APatchNextToOneTwoLevelsCoarserSplitsItAndStitchesTowardTheCoarserSide)
{
    TerrainData& data = MakeData(3);
    TerrainRenderer renderer(data.GetInstanceID(), Vector3f(0.0f, 0.0f, 0.0f));
    // The camera's box splits the root, level-2 patch (0, 0) and level-1 patch (1, 0). Level-2
    // patch (1, 0), from x = 64 on, has no error and stays whole, which puts it right beside a
    // finest patch.
    renderer.SetCamera(CameraAt(Vector3f(56.0f, 0.0f, 8.0f)), 0, 5.0f, 1000.0f);
    // Finest patch (3, 0) touches level-2 patch (1, 0) on its x + 1 side.
    ASSERT_EQ(TerrainPatchNode::kChosen, renderer.GetNode(renderer.GetNodeIndex(1, 0, 2)).state);

    // Has to run before a mask is read, because a mask can tell that a side is coarser but not by
    // how many levels. Bits 0 to 3 stand for x - 1, x + 1, z + 1 and z - 1, and a set bit keeps
    // that side at full resolution. So 13, binary 1101, stitches x + 1 only, and 14, binary 1110,
    // stitches x - 1 only.
    renderer.EnforceNeighbourLevels();
    EXPECT_EQ(TerrainPatchNode::kSplit, renderer.GetNode(renderer.GetNodeIndex(1, 0, 2)).state);
    // The children of node (x, z) are (2x, 2z) to (2x + 1, 2z + 1) one level down, so (1, 0) gives
    // x of 2 and 3 and z of 0 and 1.
    for (const auto& child : {std::array<int, 2>{2, 0}, {3, 0}, {2, 1}, {3, 1}})
        EXPECT_EQ(TerrainPatchNode::kChosen, renderer.GetNode(renderer.GetNodeIndex(child[0], child[1], 1)).state);
    ExpectNeighboursWithinOneLevel(renderer);
    EXPECT_EQ(64, CoveredFinestPatches(renderer));

    // x - 1 and z + 1 are finest patches, z - 1 is the terrain's border, x + 1 one level coarser.
    EXPECT_EQ(13, renderer.ComputeEdgeMask(renderer.GetNodeIndex(3, 0, 0)));
    // Its x - 1 neighbour (1, 0) is covered by the level-1 patch (0, 0).
    EXPECT_EQ(14, renderer.ComputeEdgeMask(renderer.GetNodeIndex(2, 0, 0)));
}

TEST_F(TerrainRendererTest, TheSplitSpreadsIntoTheNeighbouringTerrain)
{
    TerrainData& data = MakeData(3);
    TerrainRenderer left(data.GetInstanceID(), Vector3f(0.0f, 0.0f, 0.0f));
    TerrainRenderer right(data.GetInstanceID(), Vector3f(128.0f, 0.0f, 0.0f));
    // The second argument is the neighbour at x + 1 and the fourth the one at x - 1.
    // Terrain::SetNeighbors, used further down, takes its neighbours in another order. The link is
    // set on both sides.
    left.SetNeighbors(nullptr, &right, nullptr, nullptr);
    right.SetNeighbors(nullptr, nullptr, nullptr, &left);
    // Inside the left terrain's finest patch (7, 0), at its x + 1 border.
    Camera& camera = CameraAt(Vector3f(120.0f, 0.0f, 8.0f));
    left.SetCamera(camera, 0, 5.0f, 1000.0f);
    right.SetCamera(camera, 0, 5.0f, 1000.0f);
    // The camera is 8 units short of the right terrain's box, so nothing splits there until the
    // left terrain's finest patch asks for it.
    ASSERT_EQ(TerrainPatchNode::kChosen, right.GetNode(right.GetRootIndex()).state);

    // Both trees are balanced before either is checked. Finest patch (7, 0) on the left allows at
    // most level 1 across the border, which takes two splits on the right: the root, then level-2
    // patch (0, 0).
    left.EnforceNeighbourLevels();
    right.EnforceNeighbourLevels();
    EXPECT_EQ(TerrainPatchNode::kSplit, right.GetNode(right.GetRootIndex()).state);
    EXPECT_EQ(TerrainPatchNode::kSplit, right.GetNode(right.GetNodeIndex(0, 0, 2)).state);
    EXPECT_EQ(TerrainPatchNode::kChosen, right.GetNode(right.GetNodeIndex(0, 0, 1)).state);
    ExpectNeighboursWithinOneLevel(left);
    ExpectNeighboursWithinOneLevel(right);
    EXPECT_EQ(64, CoveredFinestPatches(right));
    // Bit 1 is clear because the patch across the border, in the other tree, is of level 1.
    EXPECT_EQ(13, left.ComputeEdgeMask(left.GetNodeIndex(7, 0, 0)));

    // Without the link the border is a border: drawn at full resolution, nothing spreads.
    TerrainRenderer alone(data.GetInstanceID(), Vector3f(0.0f, 0.0f, 0.0f));
    alone.SetCamera(camera, 0, 5.0f, 1000.0f);
    alone.EnforceNeighbourLevels();
    EXPECT_EQ(15, alone.ComputeEdgeMask(alone.GetNodeIndex(7, 0, 0)));
}

// ---- Patch strips ----

struct PatchTriangle
{
    // Corner v is the grid vertex (i[v], j[v]), with i along x and j along z, both from 0 to 16.
    int i[3];
    int j[3];
};

// Turns the strip of one edge mask into separate triangles in grid coordinates, so that the tests
// can reason about geometry rather than strip order. A missing strip gives an empty list, which
// the count check of the caller then reports.
std::vector<PatchTriangle> TrianglesOfMask(int edgeMask)
{
    int count = 0;
    const uint16_t* strip = TerrainRenderer::GetPatchIndices(edgeMask, count);
    std::vector<PatchTriangle> triangles;
    if (strip == nullptr)
        return triangles;
    dynamic_array<uint16_t> list(kMemTempAlloc);
    AppendDestripified(strip, count, list);
    // Written as k + 2 < size so that an empty list ends the loop at once; size - 2 would wrap
    // around, being unsigned.
    for (size_t k = 0; k + 2 < list.size(); k += 3)
    {
        PatchTriangle t{};
        for (int v = 0; v < 3; ++v)
        {
            // A patch has 17 x 17 vertices numbered i * 17 + j: index 35 is vertex (2, 1).
            t.i[v] = list[k + v] / 17;
            t.j[v] = list[k + v] % 17;
        }
        triangles.push_back(t);
    }
    return triangles;
}

// y of (p1 - p0) x (p2 - p0) for p = (i, 0, j).
int FacingY(const PatchTriangle& t)
{
    // Positive means facing up. For (0, 0), (0, 1), (1, 0) it is 1 * 1 - 0 * 0 = 1; swapping the
    // last two corners gives -1, and a triangle without area gives 0.
    return (t.j[1] - t.j[0]) * (t.i[2] - t.i[0]) - (t.i[1] - t.i[0]) * (t.j[2] - t.j[0]);
}

// The point is inside when it lies on the same side of all three edges, whichever way the triangle
// winds. The comparisons are strict, so a point on a shared edge would be in neither triangle;
// sample points have to avoid edges.
bool Contains(const PatchTriangle& t, double x, double z)
{
    double sign[3];
    for (int e = 0; e < 3; ++e)
    {
        const int n = (e + 1) % 3;
        sign[e] = (t.i[n] - t.i[e]) * (z - t.j[e]) - (t.j[n] - t.j[e]) * (x - t.i[e]);
    }
    return (sign[0] > 0 && sign[1] > 0 && sign[2] > 0) || (sign[0] < 0 && sign[1] < 0 && sign[2] < 0);
}

TEST_F(TerrainRendererTest, EveryEdgeMaskCoversThePatchOnceFacingUpAndStitchesOnlyToEvenBorderVertices)
{
    // Points off every edge of the grid and of its half-cell diagonals.
    const double offsets[4][2] = {{0.31, 0.17}, {0.77, 0.61}, {0.23, 0.83}, {0.69, 0.29}};
    for (int mask = 0; mask < 16; ++mask)
    {
        SCOPED_TRACE(mask);
        const std::vector<PatchTriangle> triangles = TrianglesOfMask(mask);
        int stitchedSides = 0;
        for (int side = 0; side < 4; ++side)
            stitchedSides += (mask >> side & 1) == 0 ? 1 : 0;
        // A full patch has 16 * 16 * 2 = 512 triangles. A stitched side drops its 8 odd vertices
        // and with each of them one triangle: mask 13 leaves 504 and mask 0 leaves 480.
        ASSERT_EQ(size_t(512 - 8 * stitchedSides), triangles.size());
        for (const PatchTriangle& t : triangles)
        {
            EXPECT_GT(FacingY(t), 0);
            for (int v = 0; v < 3; ++v)
            {
                // One entry per side, in the order of the mask's bits. A coarser neighbour has
                // only every second vertex on the shared border, so using an odd one there would
                // open a crack. Corners are at 0 and 16, both even, and stay in use.
                const bool odd[4] = {t.i[v] == 0 && t.j[v] % 2 == 1, t.i[v] == 16 && t.j[v] % 2 == 1,
                                     t.j[v] == 16 && t.i[v] % 2 == 1, t.j[v] == 0 && t.i[v] % 2 == 1};
                for (int side = 0; side < 4; ++side)
                {
                    if ((mask >> side & 1) == 0)
                    {
                        EXPECT_FALSE(odd[side]) << "side " << side << " uses " << t.i[v] << "," << t.j[v];
                    }
                }
            }
        }
        // Takes 4 points in each of the 256 cells. A count of 0 is a hole and 2 or more is an
        // overlap, which the number of triangles alone would not show.
        for (int ci = 0; ci < 16; ++ci)
            for (int cj = 0; cj < 16; ++cj)
                for (const auto& offset : offsets)
                {
                    int inside = 0;
                    for (const PatchTriangle& t : triangles)
                        inside += Contains(t, ci + offset[0], cj + offset[1]) ? 1 : 0;
                    ASSERT_EQ(1, inside) << "at " << ci + offset[0] << "," << cj + offset[1];
                }
    }
}

// ---- Drawing ----

TEST_F(TerrainRendererTest, ANearPatchDrawsOncePerSplatMaterialAndAFarOneOnceWithTheBaseMap)
{
    TerrainData& data = MakeData(3);
    Camera& camera = CameraAt(Vector3f(56.0f, 0.0f, 8.0f));
    TerrainRenderer renderer(data.GetInstanceID(), Vector3f(0.0f, 0.0f, 0.0f));
    // A maximum LOD of 3 keeps the root whole, so there is one patch and the number of renderers
    // equals the number of passes.
    renderer.SetCamera(camera, 3, 5.0f, 1000.0f);
    ASSERT_EQ(TerrainPatchNode::kChosen, renderer.GetNode(renderer.GetRootIndex()).state);
    // Four null materials are enough here: the test counts the queued renderers and reads their
    // settings but never draws them.
    const Material* splats[4] = {};
    TerrainRenderer::DrawParameters draw;
    draw.camera = &camera;
    draw.layer = 6;
    draw.castShadows = true;
    draw.splatMaterials = splats;
    draw.splatCount = 4;
    renderer.Render(draw);
    ASSERT_EQ(4, camera.GetIntermediateRenderers().GetCount());
    const BaseRenderer& first = camera.GetIntermediateRenderers().GetRenderer(0);
    EXPECT_EQ(6, first.GetLayer());
    EXPECT_EQ(2, first.GetCastShadows());
    EXPECT_TRUE(first.GetReceiveShadows());

    // Render adds to the camera's list, so without emptying it the second count would include the
    // first four renderers.
    camera.GetIntermediateRenderers().Clear(0);
    // With a distance of 0 the patch counts as far although the camera stands inside it.
    renderer.SetCamera(camera, 3, 5.0f, 0.0f);
    renderer.Render(draw);
    EXPECT_EQ(1, camera.GetIntermediateRenderers().GetCount());
}

TEST_F(TerrainRendererTest, ADrawnPatchReadsTheHeightmapThroughItsOwnBuffersAndGivesThemBackToThePool)
{
    TerrainData& data = MakeData(); // the slope with a bump, one level, scale (2, 600, 3)
    const Heightmap& heightmap = data.GetHeightmap();
    // Far away in x and z, and with a distance of 0 below, the patch is drawn in a single pass,
    // which leaves one renderer to follow through the queue.
    Camera& camera = CameraAt(Vector3f(-1.0e6f, 0.0f, -1.0e6f));
    TerrainRenderer renderer(data.GetInstanceID(), Vector3f(5.0f, 0.0f, 0.0f));
    renderer.SetCamera(camera, 0, 5.0f, 0.0f);
    TerrainRenderer::DrawParameters draw;
    draw.camera = &camera;
    renderer.Render(draw);
    ASSERT_EQ(1, camera.GetIntermediateRenderers().GetCount()) << "the root, far";

    IntermediateRenderer& patch = camera.GetIntermediateRenderers().GetRenderer(0);
    RenderNodeQueue queue;
    RenderNodeCullEntry entry;
    entry.renderer = &patch;
    // The slot is reserved first, because FillRenderNode writes into the node that the entry
    // names.
    entry.nodeIndex = static_cast<uint32_t>(queue.AddNode());
    ASSERT_EQ(0, patch.FillRenderNode(queue, entry));
    const TerrainPatchNode& root = renderer.GetNode(renderer.GetRootIndex());
    ASSERT_NE(nullptr, root.vertexBuffer);
    EXPECT_EQ(2, root.vertexBuffer->GetRefCount()) << "the node's and the render node's";

    const uint32_t channels[1] = {(1u << kVertexChannelPosition) | (1u << kVertexChannelNormal)};
    // The callbacks are called by hand with the node array and an index into it. Drawing leaves
    // the buffer reference in place; the cleanup callback further down drops it.
    queue.GetNode(0).drawCallback(queue.GetNodes(), 0, channels, 0);
    ASSERT_EQ(1u, device.draws.size());
    const GeometryMemoryDevice::Draw& drawn = device.draws[0];
    EXPECT_EQ(kPrimitiveTriangles, drawn.topology);
    EXPECT_EQ(32u, drawn.stride);
    // All four sides are borders of the terrain, so the patch is drawn unstitched with 512
    // triangles, or 1536 vertices.
    ASSERT_EQ(size_t(512 * 3), drawn.vertices.size());
    const Vector3f size = heightmap.GetSize();
    for (const std::vector<uint8_t>& vertex : drawn.vertices)
    {
        float p[3];
        // The position is the first three floats of a vertex. It is local to the terrain: the
        // renderer's offset of 5 in x is not part of it, so dividing by the size gives the
        // heightmap's own 0 to 1 coordinates.
        std::memcpy(p, vertex.data(), sizeof p);
        ASSERT_NEAR(heightmap.InterpolateHeight(p[0] / size.x, p[2] / size.z), p[1], 1e-3f);
    }
    queue.GetNode(0).cleanupCallback(queue.GetNodes(), 0);
    EXPECT_EQ(1, root.vertexBuffer->GetRefCount());

    // Leaving the selection puts the buffer into the pool; the next patch drawn takes it from there.
    SharedGfxBuffer* kept = root.vertexBuffer;
    // Only the node's reference is left at this point, so the buffer can be reused without a
    // reader seeing it change.
    renderer.ReleaseChosen();
    EXPECT_EQ(nullptr, root.vertexBuffer);
    EXPECT_EQ(1u, renderer.GetPooledVertexBufferCount());
    EXPECT_EQ(kept, renderer.GetPatchVertexBuffer(0, 0, 0)) << "nobody else read it: written in place";
    // The caller of GetPatchVertexBuffer holds a reference and has to release it. The buffer left
    // the pool when it was handed out and does not return there by this release.
    kept->Release();
    EXPECT_EQ(0u, renderer.GetPooledVertexBufferCount());
}

TEST_F(TerrainRendererTest, APatchRendererWithoutItsNodeOrItsRendererAddsNoRenderNode)
{
    TerrainData& data = MakeData(3);
    Camera& camera = CameraAt(Vector3f(-1000.0f, 0.0f, -1000.0f));
    TerrainRenderer renderer(data.GetInstanceID(), Vector3f(0.0f, 0.0f, 0.0f));
    TerrainPatchNode& root = renderer.GetNode(renderer.GetRootIndex());
    // Each case leaves out one of the two things a patch needs to find its data: first the node,
    // then the link to its renderer.
    const struct
    {
        TerrainRendererLink* link;
        TerrainPatchNode* node;
    } cases[] = {{&renderer.GetFrameLink(), nullptr}, {nullptr, &root}};
    for (const auto& c : cases)
    {
        QuadTreeNodeRenderer::Settings settings{c.link, c.node, Matrix4x4f::identity, AABB::zero, 0,       0,      0,
                                                0,      0,      0xFFFFFFFFu,          nullptr,    nullptr, &camera};
        const Vector4f st[2] = {{1, 1, 0, 0}, {1, 1, 0, 0}};
        settings.lightmapST = st;
        QuadTreeNodeRenderer* patch = QuadTreeNodeRenderer::Create(settings);
        ASSERT_NE(nullptr, patch);
        RenderNodeQueue queue;
        RenderNodeCullEntry entry;
        entry.renderer = patch;
        entry.nodeIndex = static_cast<uint32_t>(queue.AddNode());
        // A negative result means that nothing was written, and the caller takes the reserved slot
        // back.
        EXPECT_EQ(-1, patch->FillRenderNode(queue, entry));
        queue.RemoveLastNode();
    }
}

// Scripts run between a camera's culling and the filling of its render nodes (its pre-render messages) may take
// the terrain's renderers away: its patches handed to the camera then add no render node, and go with the frame.
TEST_F(TerrainRendererTest, PatchesOfATerrainWhoseRenderersWentBeforeTheirNodesAreFilledAddNone)
{
    // The lambdas capture nothing, so they convert to the plain function pointers of the table.
    // Each gets the terrain and a second set of data; only the first leaves the patches able to
    // fill.
    const struct
    {
        const char* script;
        void (*run)(Terrain& terrain, TerrainData& other);
        bool filled;
    } cases[] = {
        {"nothing", [](Terrain&, TerrainData&) {}, true},
        {"disables the terrain", [](Terrain& terrain, TerrainData&) { terrain.SetEnabled(false); }, false},
        {"destroys its game object",
         [](Terrain& terrain, TerrainData&) { DestroyGameObjectHierarchy(terrain.GetGameObject()); }, false},
        {"gives it other data",
         [](Terrain& terrain, TerrainData& other) { terrain.SetTerrainData(other.GetInstanceID()); }, false},
        {"flushes its renderers",
         [](Terrain& terrain, TerrainData&) { terrain.OnTerrainChanged(kTerrainFlushRenderers); }, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.script);
        Camera& camera = CameraAt(Vector3f(20.0f, 10.0f, 20.0f));
        Terrain& terrain = MakeTerrain(&MakeData(3));
        // Kept as an ID because a script may destroy the object, which makes the references to it
        // dangle. The lookup at the end of the loop finds nothing in that case.
        const int32_t terrainObject = terrain.GetGameObject().GetInstanceID();
        TerrainData& other = MakeData(3);
        Cull(camera);
        IntermediateRenderers& patches = camera.GetIntermediateRenderers();
        // Without queued patches the comparison of counts below would hold as 0 == 0 and prove
        // nothing.
        ASSERT_LT(0, patches.GetCount());
        // Runs after culling has queued the patches and before any of them is filled, the only
        // window this test is about.
        c.run(terrain, other);
        RenderNodeQueue queue;
        int filled = 0;
        for (int i = 0; i < patches.GetCount(); ++i)
        {
            RenderNodeCullEntry entry;
            entry.renderer = &patches.GetRenderer(i);
            entry.nodeIndex = static_cast<uint32_t>(queue.AddNode());
            if (patches.GetRenderer(i).FillRenderNode(queue, entry) >= 0)
                ++filled;
            else
                queue.RemoveLastNode();
        }
        EXPECT_EQ(c.filled ? patches.GetCount() : 0, filled);
        queue.Clear();
        patches.Clear(0);
        // The next case's camera sees only its own terrain.
        if (auto* gameObject = static_cast<GameObject*>(FindObjectInRegistry(terrainObject)))
            DestroyGameObjectHierarchy(*gameObject);
    }
}
// A neighbouring terrain destroyed between culling and filling leaves the kept terrain's patches to fill their
// border vertices without it: the link to the gone renderer reads as no neighbour.
TEST_F(TerrainRendererTest, PatchesFillAfterTheirNeighbouringTerrainWentBetweenCullingAndFilling)
{
    // Stands 8 units from the border at x = 128, so that both terrains have patches near the
    // camera.
    Camera& camera = CameraAt(Vector3f(120.0f, 10.0f, 60.0f));
    TerrainData& data = MakeData(3);
    Terrain& kept = MakeTerrain(&data, "Kept");
    Terrain& right = MakeTerrain(&data, "Right");
    right.GetGameObject().QueryTransform()->SetPosition(Vector3f(128.0f, 0.0f, 0.0f));
    // Neighbours are given by instance ID, with 0 for none. Here the third argument is the
    // neighbour at x + 1 and the first the one at x - 1.
    kept.SetNeighbors(0, 0, right.GetInstanceID(), 0);
    right.SetNeighbors(kept.GetInstanceID(), 0, 0, 0);
    Cull(camera);
    ASSERT_EQ(1u, kept.GetCameraRenderers().size());
    const TerrainRenderer& patches = *kept.GetCameraRenderers()[0].patches;
    ASSERT_NE(nullptr, patches.GetNeighbor(TerrainRenderer::kRight));
    DestroyGameObjectHierarchy(right.GetGameObject());
    // The same renderer gave a neighbour before the destruction, so this shows that the link is
    // looked up anew and not held as a bare pointer. From here on the reference to the right
    // terrain must not be used.
    EXPECT_EQ(nullptr, patches.GetNeighbor(TerrainRenderer::kRight));

    IntermediateRenderers& drawn = camera.GetIntermediateRenderers();
    ASSERT_LT(0, drawn.GetCount());
    RenderNodeQueue queue;
    int keptPatches = 0;
    int filled = 0;
    for (int i = 0; i < drawn.GetCount(); ++i)
    {
        auto& patch = static_cast<QuadTreeNodeRenderer&>(drawn.GetRenderer(i));
        const TerrainPatchNode* node = patch.GetNode();
        // A patch counts as the kept terrain's when its node lies between the first and last node
        // of that tree, which relies on the nodes forming one array.
        keptPatches += node >= &patches.GetNode(0) && node <= &patches.GetNode(patches.GetNodeCount() - 1) ? 1 : 0;
        RenderNodeCullEntry entry;
        entry.renderer = &patch;
        entry.nodeIndex = static_cast<uint32_t>(queue.AddNode());
        if (patch.FillRenderNode(queue, entry) >= 0)
            ++filled;
        else
            queue.RemoveLastNode();
    }
    // Guards the next check, which would also hold if no patch of the kept terrain had been
    // queued.
    EXPECT_LT(0, keptPatches);
    EXPECT_EQ(keptPatches, filled) << "the right terrain's patches went with it; the kept ones all fill";
    queue.Clear();
}
} // namespace
