/*
 * Checks the node filters one at a time with small hand-made nodes, then checks that the scheduled
 * scene cull gives the same answer as those filters chained by hand. Tables of cases feed a
 * single-node test and, mostly, the matching list or range filter, so both forms are held to the
 * same expectations. A stub renderer supplies the matrix, box and shadow settings that the shadow
 * filters read, and a pointer that cannot be read proves that hidden layers are rejected early.
 * The larger tests use generated scenes and also require a minimum number of survivors, so an
 * empty result cannot pass.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <vector>

#include "Runtime/Core/Math/QuaternionMath.h"
#include "Runtime/Graphics/CameraProjection.h"
#include "Runtime/Graphics/CullingTestSupport.h"
#include "Runtime/Graphics/SceneNodeCulling.h"

namespace
{
// A renderer whose world matrix, local box and shadow settings the test sets.
class SceneNodeCullingTestRenderer final : public BaseRenderer
{
public:
    SceneNodeCullingTestRenderer() : BaseRenderer(1) {}
    int GetLayer() const override { return 0; }
    int GetMaterialCount() const override { return 0; }
    int32_t GetMaterial(int) const override { return 0; }
    void UpdateTransformInfo() override {}

    // The world box is the local box placed by the matrix.
    AABB Place(const Matrix4x4f& localToWorld, const AABB& local)
    {
        // The matrix and the local box are what the spot light filter works from, while the
        // returned world box goes into the bounds array. Setting them together keeps the two views
        // of the renderer consistent.
        m_WorldMatrix = localToWorld;
        m_LocalAABB = local;
        TransformAABB(local, localToWorld, m_WorldAABB);
        return m_WorldAABB;
    }
};

RendererSceneEntry MakeSceneNode(BaseRenderer* renderer, int layer, uint8_t flags = 0)
{
    // Fields not set here keep the entry's defaults; tests that need level-of-detail data fill
    // those in afterwards.
    RendererSceneEntry node;
    node.renderer = renderer;
    node.layer = layer;
    node.flags = flags;
    return node;
}

// A renderer pointer that faults when read: a filter that looks at it before the layer test crashes the test.
BaseRenderer* UnreadableRenderer()
{
    // The address is not null, so a null check alone does not stop a filter from reading through
    // it.
    return reinterpret_cast<BaseRenderer*>(static_cast<uintptr_t>(0x10));
}

std::vector<int> ListOf(const int* indices, int count)
{
    // Copies just the valid front part of a buffer, since slots past the count may hold leftovers.
    return std::vector<int>(indices, indices + count);
}
} // namespace

TEST(SceneNodeCullingTest, TheBasicTestRejectsInItsOrder)
{
    SceneNodeCullingTestRenderer renderer;
    // Slot 0 stands for nodes without a group and is not consulted. Group 1 has bits 1 and 2 set,
    // group 2 has bit 0.
    uint8_t lodMasks[3] = {0, 0x6, 0x1};
    LODDataRecord lod;
    lod.activeLODMasks = lodMasks;
    lod.groupCount = 3;
    SceneCullingParameters parameters;
    // Hides layer 5 and shows the other layers.
    parameters.cullingMask = ~(1u << 5);
    parameters.lodData = &lod;
    parameters.lodDataCount = 1;
    struct Case
    {
        RendererSceneEntry node;
        bool visible;
    };
    // Layer 0 is visible under the mask, so the result of such a node depends on its
    // level-of-detail fields alone.
    auto lodNode = [&](uint16_t group, uint32_t mask)
    {
        RendererSceneEntry node = MakeSceneNode(&renderer, 0);
        node.lodGroupIndex = group;
        node.lodMask = mask;
        return node;
    };
    // Layers -1 and 32 lie just outside the 32 bits of the mask and must be rejected without an
    // invalid shift. The unreadable renderer on layer 5 passes only if the mask is tested before
    // the pointer is used. A dirty flag, unlike a pending removal, does not hide a node.
    const Case cases[] = {
        {MakeSceneNode(&renderer, 4), true},
        {MakeSceneNode(&renderer, 5), false},
        {MakeSceneNode(UnreadableRenderer(), 5), false},
        {MakeSceneNode(nullptr, 4), false},
        {MakeSceneNode(&renderer, 4, RendererSceneEntry::kRemovalPending), false},
        {MakeSceneNode(&renderer, 4, RendererSceneEntry::kDirty), true},
        {MakeSceneNode(&renderer, -1), false},
        {MakeSceneNode(&renderer, 32), false},
        {lodNode(0, 0), true},    // no LOD group
        {lodNode(1, 0x1), false}, // group 1 shows levels 1 and 2 only
        {lodNode(1, 0x4), true},
        {lodNode(2, 0x1), true},
    };
    // The same nodes are gathered into one array to run the range filter over them; the expected
    // survivors are indices 0, 5, 8, 10 and 11.
    std::vector<RendererSceneEntry> nodes;
    std::vector<int> expected;
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        EXPECT_EQ(cases[i].visible, IsNodeVisibleBasic(cases[i].node, parameters)) << i;
        nodes.push_back(cases[i].node);
        if (cases[i].visible)
            expected.push_back(static_cast<int>(i));
    }
    std::vector<int> out(nodes.size());
    const int count = CullNodesBasic(parameters, nodes.data(), 0, static_cast<int>(nodes.size()), out.data());
    EXPECT_EQ(expected, ListOf(out.data(), count));
    // A range that starts inside the array gives absolute indices.
    EXPECT_EQ(1, CullNodesBasic(parameters, nodes.data(), 9, 11, out.data()));
    // Of nodes 9 and 10 the second is visible. An index relative to the start of the range would
    // be 1 here.
    EXPECT_EQ(10, out[0]);
}

TEST(SceneNodeCullingTest, LayerDistancesAreSphericalOrPlanar)
{
    SceneCullingParameters parameters;
    parameters.lodPosition = Vector3f(0.0f, 0.0f, 0.0f);
    // With this normal the planar test keeps a box when -z + reach + distance >= 0, so the layer's
    // distance is the largest z that a box may just touch.
    parameters.layerCullNormal = Vector3f(0.0f, 0.0f, -1.0f);
    parameters.layerFarCullDistances[1] = 10.0f;
    parameters.layerFarCullDistances[2] = 0.0f;
    struct Case
    {
        int32_t mode;
        int layer;
        AABB box;
        bool kept;
    };
    const Vector3f small(0.5f, 0.5f, 0.5f);
    // The limits are inclusive. In spherical mode a centre at z = 10 gives 100 <= 100 and stays.
    // In planar mode the box at 10.5 with extent 0.5 gives exactly 0 and stays, while 10.5001
    // gives about -0.0001 and goes. Mode 7 matches none of the named modes and must keep the node,
    // as having no limit does.
    const Case cases[] = {
        {SceneCullingParameters::kLayerCullSpherical, 1, AABB(Vector3f(0, 0, 10), small), true},
        {SceneCullingParameters::kLayerCullSpherical, 1, AABB(Vector3f(0, 0, 10.01f), small), false},
        // The sphere test measures the centre; the extents do not count.
        {SceneCullingParameters::kLayerCullSpherical, 1, AABB(Vector3f(0, 0, 10.5f), Vector3f(5, 5, 5)), false},
        {SceneCullingParameters::kLayerCullSpherical, 2, AABB(Vector3f(0, 0, 1e6f), small), true},
        // Plane -z + 10 = 0: a box reaching z = 10 touches it and survives.
        {SceneCullingParameters::kLayerCullPlanar, 1, AABB(Vector3f(0, 0, 10.5f), small), true},
        {SceneCullingParameters::kLayerCullPlanar, 1, AABB(Vector3f(0, 0, 10.5001f), small), false},
        {SceneCullingParameters::kLayerCullPlanar, 1, AABB(Vector3f(0, 0, 10.0f), Vector3f(0, 0, 0)), true},
        // A value of 0 is the plane distance as it stands: the plane passes through the origin.
        {SceneCullingParameters::kLayerCullPlanar, 2, AABB(Vector3f(0, 0, 0.5f), small), true},
        {SceneCullingParameters::kLayerCullPlanar, 2, AABB(Vector3f(0, 0, 1.0f), small), false},
        {SceneCullingParameters::kLayerCullNone, 1, AABB(Vector3f(0, 0, 1e6f), small), true},
        {7, 1, AABB(Vector3f(0, 0, 1e6f), small), true},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        parameters.layerCullMode = cases[i].mode;
        EXPECT_EQ(cases[i].kept, IsWithinLayerCullDistance(cases[i].box, cases[i].layer, parameters)) << i;
        // A null renderer is enough, because the distance filter reads just the node's layer.
        RendererSceneEntry node = MakeSceneNode(nullptr, cases[i].layer);
        int list[2] = {0, 1};
        int count = 2;
        // Node 0 sits at the origin on layer 0 and survives in each mode, so the count is 2 or 1
        // depending on the case alone, and index 0 must stay in front.
        const AABB bounds[2] = {AABB(Vector3f(0, 0, 0), small), cases[i].box};
        const RendererSceneEntry nodes[2] = {MakeSceneNode(nullptr, 0), node};
        CullNodeListByLayerDistance(parameters, nodes, bounds, list, count);
        EXPECT_EQ(cases[i].kept ? 2 : 1, count) << i;
        EXPECT_EQ(0, list[0]);
    }
}

TEST(SceneNodeCullingTest, PlaneFiltersAgreeBetweenRangeAndList)
{
    CullingTestScene scene(700, 31u);
    // The planes keep x >= -20 and y <= 30, each widened by the box's extents.
    const Plane planes[2] = {Plane(Vector3f(1, 0, 0), 20.0f), Plane(Vector3f(0, -1, 0), 30.0f)};
    PlaneBlock blocks[1];
    // The return value is the plane count after padding. It has to be passed on with the blocks in
    // place of the 2 real planes, and the padding must not reject anything.
    const int padded = BuildPlaneBlocks(planes, 2, blocks);
    std::vector<int> expected;
    // The reference result comes from the plain plane test, not from the block version that both
    // filters use.
    for (int i = 100; i < 600; ++i)
        if (IntersectAABBPlanes(scene.bounds[static_cast<size_t>(i)], planes, 2))
            expected.push_back(i);
    std::vector<int> out(700);
    // Starting at 100 also checks that the range filter writes indices into the whole array.
    const int ranged = CullNodeRangeByPlanes(scene.bounds.data(), blocks, padded, 100, 600, out.data());
    EXPECT_EQ(expected, ListOf(out.data(), ranged));
    std::vector<int> list;
    for (int i = 100; i < 600; ++i)
        list.push_back(i);
    int count = static_cast<int>(list.size());
    CullNodeListByPlanes(scene.bounds.data(), blocks, padded, list.data(), count);
    EXPECT_EQ(expected, ListOf(list.data(), count));
    // Of 500 candidates some must be kept and some rejected; without these bounds a filter that
    // does neither could agree with an equally one-sided expectation.
    ASSERT_GT(count, 50);
    ASSERT_LT(count, 450);

    // Without an occlusion module the occlusion filter keeps what the parameters' planes keep.
    SceneCullingParameters parameters;
    SetCullingPlanes(parameters, parameters, 0xFFFFFFFFu, planes, 2);
    // The list was compacted in place by the call above, so it has to be filled with 100 to 599
    // again. The vector itself still has 500 elements, because the filter changes just the count.
    for (int i = 0; i < 500; ++i)
        list[static_cast<size_t>(i)] = 100 + i;
    count = 500;
    CullNodeListByOcclusion(parameters, scene.bounds.data(), list.data(), count);
    EXPECT_EQ(expected, ListOf(list.data(), count));
}

TEST(SceneNodeCullingTest, ShadowCastersFollowModeLightmapsMaskAndShadowDistances)
{
    SceneNodeCullingTestRenderer casting;
    casting.SetCastShadows(1);
    SceneNodeCullingTestRenderer silent;
    silent.SetCastShadows(0);
    SceneNodeCullingTestRenderer lightmapped;
    // A cast mode other than 0 counts as casting, so the lightmap index decides the results for
    // this renderer.
    lightmapped.SetCastShadows(2);
    lightmapped.SetLightmapIndex(0, 3);
    ShadowLayerCullData distances;
    // Layer 3 is the one layer given a limit here. The case on layer 0 with the far box shows that
    // a distance of 0 lets any box through.
    distances.layerCullDistances[3] = 10.0f;
    distances.layerCullCenter = Vector3f(0.0f, 0.0f, 0.0f);
    distances.layerCullPlaneNormal = Vector3f(0.0f, 0.0f, -1.0f);
    distances.layerCullPlaneOffset = 2.0f;

    const AABB near(Vector3f(0, 0, 5), Vector3f(1, 1, 1));
    // Centred at 11.5 with extent 1, this box separates the two modes. Spherical mode measures the
    // centre and rejects it, since 132.25 > 100. Planar mode gives -11.5 + 1 + 12 = 1.5 and keeps
    // it; the box centred at 13.5 gives -0.5 and goes.
    const AABB far(Vector3f(0, 0, 11.5f), Vector3f(1, 1, 1));
    struct Case
    {
        const char* name;
        BaseRenderer* renderer;
        int layer;
        bool excludeLightmapped;
        bool spherical;
        AABB box;
        bool caster;
    };
    const Case cases[] = {
        {"casting", &casting, 0, false, true, far, true},
        {"shadow mode off", &silent, 0, false, true, near, false},
        {"lightmapped, context keeps them", &lightmapped, 0, false, true, near, true},
        {"lightmapped, context excludes them", &lightmapped, 0, true, true, near, false},
        {"unlightmapped, context excludes lightmapped", &casting, 0, true, true, near, true},
        {"layer the light does not light", &casting, 6, false, true, near, false},
        {"spherical, inside", &casting, 3, false, true, near, true},
        {"spherical, beyond", &casting, 3, false, true, far, false},
        // Plane -z + 10 + 2: a box reaching z = 12 touches it.
        {"planar, touching", &casting, 3, false, false, far, true},
        {"planar, beyond", &casting, 3, false, false, AABB(Vector3f(0, 0, 13.5f), Vector3f(1, 1, 1)), false},
    };
    for (const Case& test : cases)
    {
        ShadowCasterCullContext context;
        context.layerCull = &distances;
        context.excludeLightmapped = test.excludeLightmapped;
        context.lightCullingMask = ~(1u << 6);
        // The context holds a pointer to `distances`, so switching the mode after the pointer was
        // set still takes effect.
        distances.layerCullSpherical = test.spherical;
        const RendererSceneEntry node = MakeSceneNode(test.renderer, test.layer);
        EXPECT_EQ(test.caster, IsShadowCaster(context, node, test.box)) << test.name;
        // The list filter gets the node and box as arrays of one element and must agree with the
        // single test.
        int list[1] = {0};
        int count = 1;
        CullCasterList(context, &node, &test.box, list, count);
        EXPECT_EQ(test.caster ? 1 : 0, count) << test.name;
    }
}

TEST(SceneNodeCullingTest, PointLightCastersMustReachTheLightsSphere)
{
    SceneNodeCullingTestRenderer renderer;
    renderer.SetCastShadows(1);
    ShadowCasterCullContext context;
    context.lightSphere = Sphere(Vector3f(0, 0, 0), 5.0f);
    const RendererSceneEntry nodes[3] = {MakeSceneNode(&renderer, 0), MakeSceneNode(&renderer, 0),
                                         MakeSceneNode(&renderer, 0)};
    // The sphere has radius 5. The first box starts at x = 4.5 and reaches into it although its
    // centre is outside, the second starts at 6 and misses it, and the third contains the sphere's
    // centre.
    const AABB bounds[3] = {AABB(Vector3f(5.5f, 0, 0), Vector3f(1, 1, 1)), AABB(Vector3f(7, 0, 0), Vector3f(1, 1, 1)),
                            AABB(Vector3f(0, 0, 0), Vector3f(1, 1, 1))};
    int list[3] = {0, 1, 2};
    int count = 3;
    CullPointLightCasterList(context, nodes, bounds, list, count);
    // Index 2 has to move forward into the gap that index 1 leaves.
    EXPECT_EQ((std::vector<int>{0, 2}), ListOf(list, count));
}

// A long thin rod slanted along the side of a narrow spot light's frustum, just outside it: its world box
// overlaps the frustum, the rod itself does not.
TEST(SceneNodeCullingTest, ASpotCasterOutsideTheLightSeenFromItsOwnSpaceIsRejected)
{
    Matrix4x4f projection;
    projection.SetPerspective(10.0f, 1.0f, 0.1f, 20.0f);
    // The light at the origin looking down +z; its view space looks down -z.
    const Matrix4x4f worldToLight(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1);
    // Built as projection × worldToLight, because the product applies its right-hand factor first.
    // The frustum planes extracted from it are therefore in world space, like the boxes they are
    // tested against.
    Matrix4x4f worldToClip = projection;
    worldToClip *= worldToLight;
    ShadowCasterCullContext context;
    ExtractProjectionPlanes(worldToClip, context.lightFrustumPlanes);
    // Confirms the setup: a point on the light's axis, ten units away, must lie behind none of the
    // six planes.
    ASSERT_EQ(0.0f, DistanceBehindPlanes(Vector3f(0, 0, 10), context.lightFrustumPlanes, 6));
    // The filter multiplies matrix 1 × matrix 0 × local-to-world, so the view matrix goes into
    // slot 0 and the projection into slot 1.
    context.lightMatrix0 = worldToLight;
    context.lightMatrix1 = projection;

    // The frustum's side is x = tan(5°) z; the rod runs parallel to it, half a unit outside.
    const AABB rod(Vector3f(0, 0, 0), Vector3f(0.1f, 0.1f, 5.0f));
    Matrix4x4f diagonal;
    // At z = 10 the frustum's side is at x = 0.875, which puts the rod's centre at about 1.375.
    // The rotation of 0.0872665 radians is 5 degrees, half the opening angle, which makes the rod
    // parallel to the side. Its world box starts at about x = 0.84 and reaches z = 15, where the
    // side is at 1.31, so the box overlaps the frustum.
    diagonal.SetTRS(Vector3f(std::tan(0.0872665f) * 10.0f + 0.5f, 0, 10),
                    AxisAngleToQuaternion(Vector3f(0, 1, 0), 0.0872665f), Vector3f(1, 1, 1));
    Matrix4x4f across;
    // A quarter turn around y lays this rod along x through the light's axis. It crosses the
    // frustum and must survive, which shows that the local-space test does not reject rotated
    // casters as such.
    across.SetTRS(Vector3f(0, 0, 10), AxisAngleToQuaternion(Vector3f(0, 1, 0), 1.5707963f), Vector3f(1, 1, 1));
    Matrix4x4f beside;
    // At y = 8 this rod is far outside the frustum, whose half height at z = 15 is about 1.3, so
    // the world box test already rejects it.
    beside.SetTRS(Vector3f(0, 8, 10), Quaternionf::identity(), Vector3f(1, 1, 1));
    SceneNodeCullingTestRenderer diagonalRod, acrossRod, besideRod;
    diagonalRod.SetCastShadows(1);
    acrossRod.SetCastShadows(1);
    besideRod.SetCastShadows(1);
    const AABB bounds[3] = {diagonalRod.Place(diagonal, rod), acrossRod.Place(across, rod),
                            besideRod.Place(beside, rod)};
    // Makes sure that the slanted rod passes the world box test; its rejection below can then come
    // only from the test in its own space.
    ASSERT_TRUE(IntersectAABBFrustum(bounds[0], context.lightFrustumPlanes));
    const RendererSceneEntry nodes[3] = {MakeSceneNode(&diagonalRod, 0), MakeSceneNode(&acrossRod, 0),
                                         MakeSceneNode(&besideRod, 0)};
    int list[3] = {0, 1, 2};
    int count = 3;
    CullSpotLightCasterList(context, nodes, bounds, list, count);
    EXPECT_EQ((std::vector<int>{1}), ListOf(list, count));
}

TEST(SceneNodeCullingTest, ShadowCasterRangeRejectsHiddenLayersBeforeReadingRenderers)
{
    SceneNodeCullingTestRenderer casting;
    casting.SetCastShadows(1);
    SceneCullingParameters parameters;
    // Keeps boxes that reach z >= 0. The same plane later fills all six places of the spot light's
    // frustum.
    const Plane plane(Vector3f(0, 0, 1), 0.0f);
    SetCullingPlanes(parameters, parameters, ~(1u << 5), &plane, 1);
    // One node for each way out. Node 0 passes everything. Node 1 passes the plane, so the layer
    // mask has to stop it before its renderer is read. Node 2 ends at z = -2, behind the plane.
    // Node 3, at z = 30, exceeds its layer's limit of 10.
    const RendererSceneEntry nodes[4] = {MakeSceneNode(&casting, 0), MakeSceneNode(UnreadableRenderer(), 5),
                                         MakeSceneNode(&casting, 1), MakeSceneNode(&casting, 2)};
    const AABB bounds[4] = {AABB(Vector3f(0, 0, 3), Vector3f(1, 1, 1)), AABB(Vector3f(0, 0, 3), Vector3f(1, 1, 1)),
                            AABB(Vector3f(0, 0, -3), Vector3f(1, 1, 1)), AABB(Vector3f(0, 0, 30), Vector3f(1, 1, 1))};
    parameters.layerCullMode = SceneCullingParameters::kLayerCullSpherical;
    parameters.layerFarCullDistances[2] = 10.0f;
    ShadowCasterCullContext context;
    // Large enough to reach all four boxes, so the point light's own test rejects none of them.
    context.lightSphere = Sphere(Vector3f(0, 0, 0), 100.0f);
    // 0 takes the spot filter, 2 the point filter and 1 the plain caster filter. The result must
    // be the same, since the shared filters before them do the rejecting.
    for (int lightType : {0, 1, 2})
    {
        int out[4];
        // Spot lights test against a frustum that holds everything in front of the plane.
        for (Plane& p : context.lightFrustumPlanes)
            p = plane;
        const int count = CullShadowCasterRange(context, lightType, parameters, nodes, bounds, 0, 4, out);
        EXPECT_EQ((std::vector<int>{0}), ListOf(out, count)) << lightType;
    }
}

TEST(SceneNodeCullingTest, TheShadowRegionIsAPlaneOrASphereWithAnInnerCore)
{
    ShadowRegion planar;
    // Keeps boxes that reach z <= 20. The box centred at 21 with extent 1 gives -21 + 1 + 20 = 0
    // and counts as inside.
    planar.plane = Plane(Vector3f(0, 0, -1), 20.0f);
    ShadowRegion spherical;
    spherical.spherical = true;
    spherical.sphere = Sphere(Vector3f(0, 0, 0), 10.0f);
    // A squared value, so the core has a radius of 2. A centre at (1, 1, 0) has a squared distance
    // of 2, which is below 4.
    spherical.innerRadiusSquared = 4.0f;
    struct Case
    {
        const ShadowRegion* region;
        AABB box;
        bool inside;
    };
    // For the sphere, the squared distance to the box must be below 100. The box at x = 11 gives
    // 9.5² = 90.25 with extent 1.5 but exactly 100 with extent 1. The box at (8, 8, 0) gives 112.5
    // with extents 0.5 and 49 + 49 = 98 with extents 1, so growing the box brings its corner
    // inside.
    const Case cases[] = {
        {&planar, AABB(Vector3f(0, 0, 19), Vector3f(1, 1, 1)), true},
        {&planar, AABB(Vector3f(0, 0, 21), Vector3f(1, 1, 1)), true}, // touching from behind
        {&planar, AABB(Vector3f(0, 0, 21.01f), Vector3f(1, 1, 1)), false},
        {&spherical, AABB(Vector3f(1, 1, 0), Vector3f(0, 0, 0)), true},           // centre in the core
        {&spherical, AABB(Vector3f(11, 0, 0), Vector3f(1.5f, 1, 1)), true},       // reaches into the sphere
        {&spherical, AABB(Vector3f(11, 0, 0), Vector3f(1.0f, 1, 1)), false},      // touching is not below
        {&spherical, AABB(Vector3f(8, 8, 0), Vector3f(0.5f, 0.5f, 0.5f)), false}, // the corner stays outside
        {&spherical, AABB(Vector3f(8, 8, 0), Vector3f(1, 1, 1)), true},
        {&spherical, AABB(Vector3f(7, 6, 0), Vector3f(1, 1, 1)), true},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(cases[i].inside, IntersectShadowRegion(*cases[i].region, cases[i].box)) << i;
}

// The scene-culling jobs run the filters in order: basic, planes (or occlusion), distance, custom.
TEST(SceneNodeCullingTest, TheSceneCullJobMatchesTheFiltersChainedByHand)
{
    CullingTestWorkers workers(3);
    CullingTestScene scene(5000, 404u);
    SceneCullingParameters parameters;
    const Plane planes[3] = {Plane(Vector3f(1, 0, 0), 30.0f), Plane(Vector3f(0, 1, 0), 50.0f),
                             Plane(Vector3f(0, 0, -1), 60.0f)};
    // Hides layers 0 to 3 and layer 31.
    SetCullingPlanes(parameters, parameters, 0x7FFFFFF0u, planes, 3);
    parameters.layerCullMode = SceneCullingParameters::kLayerCullSpherical;
    // The distances repeat as 0, 60 and 120, so a third of the layers have no limit in spherical
    // mode.
    for (int layer = 0; layer < SceneCullingParameters::kLayerCount; ++layer)
        parameters.layerFarCullDistances[layer] = static_cast<float>(layer % 3) * 60.0f;
    parameters.sources[kRendererSourceDynamicScene] = {scene.entries.data(), scene.bounds.data(), 5000};
    std::vector<int> storage(5000);
    SceneCullOutput output;
    output.lists[kRendererSourceDynamicScene] = {storage.data(), 0, 5000};
    parameters.sceneCullOutput = &output;
    // The occlusion path with no module answers as the planes do.
    for (uint8_t occlusion : {uint8_t(0), uint8_t(1)})
    {
        parameters.useOcclusionCulling = occlusion;
        // The job takes the occlusion path when the flag is set and this pointer is not null. The
        // scene serves just as a non-null address; the occlusion filter does not read it.
        parameters.occlusionData = occlusion != 0 ? &scene : nullptr;
        JobFence fence = ScheduleSceneCullingJobs(parameters, JobFence());
        SyncFence(fence);
        // Made anew in each pass, because it is shrunk to the survivors below. The output storage
        // can be reused, since scheduling resets the list's count.
        std::vector<int> expected(5000);
        // Runs the filters over the whole array as a single block. Equality with the job's list
        // shows that splitting into blocks and joining them changes neither the contents nor the
        // order.
        int count = CullNodesBasic(parameters, scene.entries.data(), 0, 5000, expected.data());
        CullNodeListByPlanes(scene.bounds.data(), parameters.optimizedPlanes, parameters.planeBlockCount,
                             expected.data(), count);
        CullNodeListByLayerDistance(parameters, scene.entries.data(), scene.bounds.data(), expected.data(), count);
        expected.resize(static_cast<size_t>(count));
        const VisibleIndices& list = output.lists[kRendererSourceDynamicScene];
        EXPECT_EQ(expected, ListOf(list.indices, list.count));
        EXPECT_GT(count, 100);
    }
}

namespace
{
// The scene's custom callback: counts what reaches it beyond the layer distances, then keeps even indices.
struct SceneNodeCullingFilterProbe
{
    const SceneCullingParameters* parameters = nullptr;
    // Atomic because blocks running on different workers share this one probe.
    std::atomic<int> beyondDistance{0};
};

void KeepEvenSceneNodes(const RendererSceneEntry* entries, const AABB* bounds, int* visible, int& count, void* userData)
{
    auto& probe = *static_cast<SceneNodeCullingFilterProbe*>(userData);
    int kept = 0;
    for (int i = 0; i < count; ++i)
    {
        const int node = visible[i];
        // Should not find anything: the layer distance filter has already run when the callback is
        // called. Running the callback earlier in the chain would let distant nodes through to
        // this counter.
        if (!IsWithinLayerCullDistance(bounds[node], entries[node].layer, *probe.parameters))
            probe.beyondDistance.fetch_add(1);
        // Writing back into the same array works because `kept` is at most `i`; the index was also
        // copied out first.
        if (node % 2 == 0)
            visible[kept++] = node;
    }
    count = kept;
}
} // namespace

// Whatever the number of workers and the distance mode, the cull keeps what the filters keep in their order
// (basic, planes, layer distance, then the scene's callback), in node order.
TEST(SceneNodeCullingTest, TheSceneCullIsTheSameForAnyNumberOfWorkers)
{
    CullingTestScene scene(6000, 77u);
    for (int workers : {0, 1, 2, 7})
        for (int32_t mode : {SceneCullingParameters::kLayerCullSpherical, SceneCullingParameters::kLayerCullPlanar})
        {
            CullingTestWorkers pool(workers);
            SceneCullingParameters parameters;
            const Plane planes[2] = {Plane(Vector3f(1, 0, 0), 40.0f), Plane(Vector3f(0, 0, 1), 70.0f)};
            // Hides layers 0 and 15.
            SetCullingPlanes(parameters, parameters, 0xFFFF7FFEu, planes, 2);
            parameters.layerCullMode = mode;
            // In planar mode this normal turns a layer's distance into an upper limit on y.
            parameters.layerCullNormal = Vector3f(0, -1, 0);
            // The distances repeat as 0, 25, 50 and 75. The same 0 means no limit in spherical
            // mode and a plane through y = 0 in planar mode, so the two modes give different
            // expectations.
            for (int layer = 0; layer < SceneCullingParameters::kLayerCount; ++layer)
                parameters.layerFarCullDistances[layer] = static_cast<float>(layer % 4) * 25.0f;
            parameters.sources[kRendererSourceDynamicScene] = {scene.entries.data(), scene.bounds.data(), 6000};
            std::vector<int> storage(6000);
            SceneCullOutput output;
            output.lists[kRendererSourceDynamicScene] = {storage.data(), 0, 6000};
            parameters.sceneCullOutput = &output;
            SceneNodeCullingFilterProbe probe;
            probe.parameters = &parameters;
            // The callback and its data have to be set before scheduling, because the job works on
            // a copy of the parameters. The probe is reached through a pointer, and so are the
            // test's own parameters, so both must outlive the wait on the fence.
            parameters.cullFilter = &KeepEvenSceneNodes;
            parameters.cullFilterUserData = &probe;
            JobFence fence = ScheduleSceneCullingJobs(parameters, JobFence());
            SyncFence(fence);

            std::vector<int> expected;
            // The reference visits nodes one at a time in index order, which is also the order
            // that the joined blocks must have.
            for (int i = 0; i < 6000; ++i)
                if (i % 2 == 0 && IsNodeVisibleBasic(scene.entries[i], parameters) &&
                    IntersectAABBPlaneBlocks(scene.bounds[i], parameters.optimizedPlanes, parameters.planeBlockCount) &&
                    IsWithinLayerCullDistance(scene.bounds[i], scene.entries[i].layer, parameters))
                    expected.push_back(i);
            const VisibleIndices& list = output.lists[kRendererSourceDynamicScene];
            EXPECT_EQ(expected, ListOf(list.indices, list.count)) << workers << " workers, mode " << mode;
            // Read after the fence, when no worker can still be adding to it.
            EXPECT_EQ(0, probe.beyondDistance.load()) << workers << " workers, mode " << mode;
            // Guards against both sides being empty or nearly so, which would make the comparison
            // above worth little.
            EXPECT_GT(expected.size(), 200u);
        }
}
