/*
 * Checks the per-node light lists against an independent serial version of the rules and against
 * small hand-worked scenes. A scene helper turns short light specs into active lights in group
 * order, and another adds box-shaped nodes to a queue. The lists are then built, waited for and
 * decoded back into index and weight pairs. The random-scene test covers the whole path with and
 * without workers, while the others pin down weights, filters, spot cones, deferred paths and
 * empty input one at a time.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "Runtime/Camera/ForwardLightLists.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightCulling.h"
#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/Core/Math/Plane.h"
#include "Runtime/Core/Math/Sphere.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Graphics/BaseRenderer.h"
#include "Runtime/Graphics/CameraProjection.h"
#include "Runtime/Graphics/RendererScene.h"
#include "Runtime/Shaders/SharedMaterialData.h"
#include "Runtime/Shaders/TestData/ShaderSketch.h"
#include "Runtime/Shaders/TestData/ShaderTestDevice.h"

using namespace ShaderSketch;

namespace
{
// The values follow the order in which the lights are stored, and Build uses them both as sort key
// and as index into the group counts, so they must not be reordered.
enum LightGroup
{
    kGroupDirectional,
    kGroupSpot,
    kGroupPoint,
    kGroupOffScreenSpot,
    kGroupOffScreenPoint,
};

// The defaults give an unbaked, unshadowed point light in automatic mode that every layer sees, so
// a test sets only what it is about.
struct ListLightSpec
{
    LightGroup group = kGroupPoint;
    Vector3f position;
    float range = 10.0f;
    float luminance = 1.0f;
    int32_t renderMode = kLightRenderModeAuto;
    int32_t shadows = 0;
    bool baked = false;
    uint32_t cullingMask = 0xFFFFFFFFu;
    Vector3f forward{0.0f, 0.0f, 1.0f};
};

// Active lights in the camera's group order, built directly as a cull would leave them.
class LightListScene
{
public:
    void Add(const ListLightSpec& spec) { m_Specs.push_back(spec); }

    // Appends the lights sorted into their groups (stable within a group).
    void Build()
    {
        // Light indices in the tests' expectations refer to the order after this sort. Being
        // stable, it leaves lights of one group in the order they were added.
        std::stable_sort(m_Specs.begin(), m_Specs.end(),
                         [](const ListLightSpec& a, const ListLightSpec& b) { return a.group < b.group; });
        lights.Clear();
        for (const ListLightSpec& spec : m_Specs)
        {
            SharedLightData* data = VANTO_NEW(SharedLightData, kMemTest)(kMemTest);
            const bool spot = spec.group == kGroupSpot || spec.group == kGroupOffScreenSpot;
            data->m_Type = spec.group == kGroupDirectional ? kLightDirectional : (spot ? kLightSpot : kLightPoint);
            data->m_Range = spec.range;
            data->m_SpotAngle = 60.0f;
            data->m_Shadows.m_Type = spec.shadows;
            data->m_RenderMode = spec.renderMode;
            // A light looking along `forward` from `position`.
            const Vector3f z = Normalize(spec.forward);
            // The helper axis must not be parallel to z, or the cross product would vanish. Once z
            // is within about 26 degrees of vertical, x is used instead of y.
            const Vector3f helper = std::fabs(z.y) < 0.9f ? Vector3f(0, 1, 0) : Vector3f(1, 0, 0);
            const Vector3f x = Normalize(Cross(helper, z));
            const Vector3f y = Cross(z, x);
            Matrix4x4f lightToWorld = Matrix4x4f::identity;
            for (int r = 0; r < 3; ++r)
            {
                lightToWorld.Get(r, 0) = x[r];
                lightToWorld.Get(r, 1) = y[r];
                lightToWorld.Get(r, 2) = z[r];
                lightToWorld.Get(r, 3) = spec.position[r];
            }
            // The inverse of a rotation and translation is written out directly: the axes become
            // rows, and the translation is the negated position measured along each axis. A light
            // at (10, 0, 0) with x as its first axis gets -10 there.
            Matrix4x4f worldToLight = Matrix4x4f::identity;
            for (int r = 0; r < 3; ++r)
            {
                worldToLight.Get(0, r) = x[r];
                worldToLight.Get(1, r) = y[r];
                worldToLight.Get(2, r) = z[r];
            }
            worldToLight.Get(0, 3) = -Dot(x, spec.position);
            worldToLight.Get(1, 3) = -Dot(y, spec.position);
            worldToLight.Get(2, 3) = -Dot(z, spec.position);
            data->SetTransform(lightToWorld, worldToLight);
            // Comes after type, range and angle are set, so that whatever it derives is based on
            // their final values.
            data->Precalc();
            ActiveLight& active = lights.Append(*data);
            // Drops the reference held since creation. The entry's light data is still read when
            // lists are built, so the entry has to keep its own reference.
            data->Release();
            active.type = data->m_Type;
            active.renderMode = spec.renderMode;
            active.bakeType = spec.baked ? 1 : 0;
            active.cullingMask = spec.cullingMask;
            active.luminance = spec.luminance;
            active.position = spec.position;
            active.range = spec.range;
            // Spot lights get the full sphere and box of their range too. The box is thus much
            // larger than the cone, which leaves the cone test to do the real rejecting.
            active.boundingSphere = Vector4f(spec.position, spec.range);
            for (int i = 0; i < 3; ++i)
            {
                active.boundsCenter[i] = spec.position[i];
                active.boundsExtents[i] = spec.range;
            }
        }
        // The counts are taken from the specs, and their sum equals the number of lights appended
        // above.
        lights.directionalCount = lights.onScreenSpotCount = lights.onScreenPointCount = 0;
        lights.offScreenSpotCount = lights.offScreenPointCount = 0;
        for (const ListLightSpec& spec : m_Specs)
        {
            // Same order as LightGroup, since the group value picks the pointer.
            uint64_t* counts[] = {&lights.directionalCount, &lights.onScreenSpotCount, &lights.onScreenPointCount,
                                  &lights.offScreenSpotCount, &lights.offScreenPointCount};
            ++*counts[spec.group];
        }
    }

    ActiveLights lights;

private:
    std::vector<ListLightSpec> m_Specs;
};

// The node is only moved, never rotated or scaled, so its local and world boxes share the same
// extents. The default lightmap index stands for no lightmap. Returns the node's index in the
// queue, which is also its index in the lists.
int AddListNode(RenderNodeQueue& queue, const Vector3f& centre, const Vector3f& extents, int layer,
                uint16_t lightmapIndex = 0xFFFF)
{
    const int index = queue.AddNode();
    RenderNode& node = queue.GetNode(index);
    node.worldMatrix = Matrix4x4f::identity;
    node.worldMatrix.SetPosition(centre);
    node.localAABB = AABB(Vector3f(0, 0, 0), extents);
    node.worldAABB = AABB(centre, extents);
    node.layer = layer;
    node.settings.lightmapIndex = lightmapIndex;
    return index;
}

using LightList = std::vector<std::pair<uint32_t, float>>;

// The rules one light and one node at a time, without blocks or jobs.
std::vector<LightList> BruteForceLists(const RenderNodeQueue& queue, const ActiveLights& lights,
                                       std::vector<bool>& offScreenMarks)
{
    // The last end is the total number of lights, so everything beyond the off-screen spots is
    // taken as an off-screen point light.
    const uint64_t ends[5] = {
        lights.directionalCount,
        lights.directionalCount + lights.onScreenSpotCount,
        lights.directionalCount + lights.onScreenSpotCount + lights.onScreenPointCount,
        lights.directionalCount + lights.onScreenSpotCount + lights.onScreenPointCount + lights.offScreenSpotCount,
        lights.lights.size(),
    };
    std::vector<LightList> lists;
    offScreenMarks.clear();
    for (int n = 0; n < queue.GetNodeCount(); ++n)
    {
        const RenderNode& node = queue.GetNode(n);
        LightList list;
        bool offScreen = false;
        for (uint64_t l = 0; l < lights.lights.size(); ++l)
        {
            const ActiveLight& light = lights.lights[l];
            const SharedLightData& data = *light.lightData;
            // The limit is written out rather than shared with the code under test. The probe rule
            // is left out because BuildLists never sets the probe inputs.
            if (node.settings.lightmapIndex < 0xFFFE && light.bakeType == 1)
                continue;
            if (((light.cullingMask >> node.layer) & 1u) == 0)
                continue;
            // Groups 1 and 3 hold spots, on screen and off; whatever follows the directional group
            // and is not in these is a point light.
            const bool spot = (l >= ends[0] && l < ends[1]) || (l >= ends[2] && l < ends[3]);
            bool reaches = l < ends[0];
            if (spot)
            {
                const AABB lightBox(Vector3f(light.boundsCenter[0], light.boundsCenter[1], light.boundsCenter[2]),
                                    Vector3f(light.boundsExtents[0], light.boundsExtents[1], light.boundsExtents[2]));
                Matrix4x4f m;
                m.SetPerspectiveCotan(data.m_CotanHalfSpotAngle, std::max(data.m_Range * 0.00001f, 0.0001f),
                                      data.m_Range);
                Matrix4x4f flip;
                flip.SetScale(Vector3f(1, 1, -1));
                m *= flip;
                m *= data.m_WorldToLight;
                m *= node.worldMatrix;
                Plane planes[6];
                ExtractProjectionPlanes(m, planes);
                // Both parts count: a node may lie inside the cone's planes only if it also
                // touches the light's box.
                reaches = IntersectAABBAABB(node.worldAABB, lightBox) && IntersectAABBFrustum(node.localAABB, planes);
            }
            else if (l >= ends[0])
            {
                const Sphere sphere(light.boundingSphere.xyz(), light.boundingSphere.w);
                reaches = IntersectAABBSphere(node.worldAABB, sphere) &&
                          IntersectTransformedAABBSphere(node.localAABB, node.worldMatrix, node.transformType, sphere);
            }
            if (!reaches)
                continue;
            // The operations mirror those of the job in the same order, because the random-scene
            // test compares the weights exactly. Area lights are absent as the scene never makes
            // one.
            float weight = light.luminance;
            if (data.m_Type == kLightDirectional)
                weight *= data.m_Shadows.m_Type != 0 ? 16.0f : 1.0f;
            else
            {
                const float d2 = SqrMagnitude(node.worldAABB.m_Center - data.GetWorldPosition());
                weight *= 1.0f / (1.0f + 25.0f * d2 / (data.m_Range * data.m_Range));
            }
            weight += light.renderMode == 1 ? 1000.0f : (light.renderMode == 2 ? -1000.0f : 0.0f);
            list.push_back({static_cast<uint32_t>(l), weight});
            // Only a light that passed all tests sets the mark; an off-screen light that misses
            // the node leaves it clear.
            offScreen |= l >= ends[2];
        }
        lists.push_back(list);
        offScreenMarks.push_back(offScreen);
    }
    return lists;
}

// Equal weights keep no defined order: lists compare in (weight descending, index) order.
LightList Canonical(LightList list)
{
    // Applied to both sides of a comparison, so that two lights of equal weight cannot fail a test
    // by their order alone.
    std::sort(list.begin(), list.end(),
              [](const auto& a, const auto& b)
              { return a.second != b.second ? a.second > b.second : a.first < b.first; });
    return list;
}

// Both ends are masked, since the next node's offset may carry its own off-screen mark. Without
// the mask, that mark would make the end far too large.
LightList ListOf(const PerObjectLightLists& lists, int node)
{
    LightList list;
    const uint32_t begin = lists.offsets[static_cast<size_t>(node)] & PerObjectLightLists::kLightIndexMask;
    const uint32_t end = lists.offsets[static_cast<size_t>(node) + 1] & PerObjectLightLists::kLightIndexMask;
    for (uint32_t i = begin; i < end; ++i)
        list.push_back({lists.lights[i].lightIndex, lists.lights[i].weight});
    return list;
}

// Waits for the fence, so the lists may be read as soon as this returns. The local input can go
// out of scope because the job keeps a copy of it.
void BuildLists(const RenderNodeQueue& queue, const ActiveLights& lights, PerObjectLightLists& out,
                int32_t renderingPath = 1)
{
    ForwardLightListInput input;
    input.renderingPath = renderingPath;
    ScheduleForwardLightLists(input, queue, lights, out);
    out.Sync();
}

// A new fixture is made for each test, so node and light indices start from 0 every time.
class ForwardLightListsTest : public ::testing::Test
{
protected:
    RenderNodeQueue queue;
    LightListScene scene;
    PerObjectLightLists lists{kMemTest};
};

// Arguments that draw from `random` in one call are evaluated in an unspecified order, so one seed
// may give different scenes under different compilers. The comparison still holds, because the
// expected lists are computed from the very scene that was made.
void FillRandomScene(std::mt19937& random, RenderNodeQueue& queue, LightListScene& scene, int nodeCount, int lightCount)
{
    std::uniform_real_distribution<float> coordinate(-30.0f, 30.0f);
    std::uniform_real_distribution<float> size(0.2f, 3.0f);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    // Nodes fall on layers 0 to 3, and about one in five gets lightmap index 3, which makes it
    // skip baked lights.
    for (int i = 0; i < nodeCount; ++i)
        AddListNode(queue, Vector3f(coordinate(random), coordinate(random), coordinate(random)),
                    Vector3f(size(random), size(random), size(random)), static_cast<int>(random() % 4),
                    random() % 5 == 0 ? 3 : 0xFFFF);
    for (int i = 0; i < lightCount; ++i)
    {
        ListLightSpec spec;
        spec.group = static_cast<LightGroup>(random() % 5);
        spec.position = Vector3f(coordinate(random), coordinate(random), coordinate(random));
        // The added 0.01 keeps three draws of exactly 0.5 from giving a zero vector, which could
        // not be normalized.
        spec.forward = Vector3f(unit(random) - 0.5f, unit(random) - 0.5f, unit(random) - 0.5f + 0.01f);
        spec.range = 3.0f + 20.0f * unit(random);
        spec.luminance = 0.1f + unit(random);
        spec.renderMode = static_cast<int32_t>(random() % 3);
        spec.shadows = static_cast<int32_t>(random() % 2);
        spec.baked = random() % 4 == 0;
        // Mask 0x5 holds layers 0 and 2, so about a third of the lights miss the nodes on layers 1
        // and 3.
        spec.cullingMask = random() % 3 == 0 ? 0x5u : 0xFFFFFFFFu;
        scene.Add(spec);
    }
    scene.Build();
}
} // namespace

// Random scenes against the serial rules, with and without workers: the same lists, the same off-screen marks.
TEST_F(ForwardLightListsTest, ListsMatchTheSerialRulesOnRandomScenesWhateverTheWorkerCount)
{
    std::mt19937 random(106);
    FillRandomScene(random, queue, scene, 700, 24);
    std::vector<bool> marks;
    const std::vector<LightList> expected = BruteForceLists(queue, scene.lights, marks);
    size_t nonEmpty = 0;
    for (const LightList& list : expected)
        nonEmpty += list.empty() ? 0 : 1;
    // Without this, a scene where hardly any light reached a node would let the comparison pass on
    // empty lists.
    ASSERT_GT(nonEmpty, 100u) << "the scene must exercise the tests";

    const auto check = [&](const char* label)
    {
        // Rebuilds into the same output each time, which also shows that results of the previous
        // run do not remain.
        BuildLists(queue, scene.lights, lists);
        ASSERT_EQ(static_cast<size_t>(queue.GetNodeCount()) + 1, lists.offsets.size()) << label;
        // The closing offset carries no mark, so it can be compared with the number of lights
        // unmasked.
        EXPECT_EQ(lists.lights.size(), lists.offsets.back()) << label;
        for (int n = 0; n < queue.GetNodeCount(); ++n)
        {
            const LightList actual = ListOf(lists, n);
            // The order is checked on the raw list, before Canonical sorts it and would hide a
            // mistake.
            for (size_t i = 1; i < actual.size(); ++i)
                ASSERT_GE(actual[i - 1].second, actual[i].second) << label << " node " << n << ": heaviest first";
            ASSERT_EQ(Canonical(expected[static_cast<size_t>(n)]), Canonical(actual)) << label << " node " << n;
            ASSERT_EQ(marks[static_cast<size_t>(n)],
                      (lists.offsets[static_cast<size_t>(n)] & PerObjectLightLists::kOffScreenBit) != 0)
                << label << " node " << n;
        }
    };
    if (HasJobQueue())
    {
        // A queue that exists already belongs to the test run, so it is used as it is and not torn
        // down.
        check("shared workers");
        return;
    }
    // With no queue the blocks run inside the scheduling call, so this covers the path without
    // jobs.
    check("no workers");
    for (const int workers : {1, 4})
    {
        CreateWorkerJobQueue("Light List Jobs", "Light List Worker", workers);
        check(workers == 1 ? "one worker" : "four workers");
        // Ends each worker set before the next is created, and leaves no queue behind for later
        // tests.
        DestroyJobSystem();
    }
}

// The weights of the rules, one case each.
TEST_F(ForwardLightListsTest, WeightsFollowShadowsDistanceAndRenderMode)
{
    // The first number of each expected pair is the light's index after Build. All lights of one
    // case share a group, so it equals their place in `lights`.
    struct Case
    {
        const char* name;
        std::vector<ListLightSpec> lights;
        std::vector<std::pair<uint32_t, float>> expected; // heaviest first
    };
    ListLightSpec sun;
    sun.group = kGroupDirectional;
    ListLightSpec shadowedSun = sun;
    shadowedSun.shadows = 1;
    ListLightSpec point;
    // Distance and range are both 10, so the falloff is 1 / (1 + 25 * 100 / 100) = 1/26. The
    // node's box reaches 0.5 towards the light, so the sphere still touches it.
    point.position = Vector3f(10, 0, 0);
    point.range = 10.0f;
    ListLightSpec important = sun;
    important.renderMode = kLightRenderModeImportant;
    // Dim on purpose: 0.01 + 1000 still beats the automatic light at 999, so the mode decides and
    // not the luminance.
    important.luminance = 0.01f;
    ListLightSpec bright = sun;
    bright.luminance = 999.0f;
    ListLightSpec minor = sun;
    minor.renderMode = kLightRenderModeNotImportant;
    const std::vector<Case> cases = {
        {"a shadowed directional light weighs 16 times and comes first", {sun, shadowedSun}, {{1, 16.0f}, {0, 1.0f}}},
        {"a point light at its range weighs 1/26", {point}, {{0, 1.0f / 26.0f}}},
        {"render mode 1 outweighs mode 0 below 1000", {bright, important}, {{1, 1000.01f}, {0, 999.0f}}},
        {"render mode 2 goes below every mode 0 light", {minor, sun}, {{1, 1.0f}, {0, -999.0f}}},
    };
    for (const Case& c : cases)
    {
        RenderNodeQueue nodes;
        AddListNode(nodes, Vector3f(0, 0, 0), Vector3f(0.5f, 0.5f, 0.5f), 0);
        LightListScene lightScene;
        for (const ListLightSpec& spec : c.lights)
            lightScene.Add(spec);
        lightScene.Build();
        BuildLists(nodes, lightScene.lights, lists);
        const LightList actual = ListOf(lists, 0);
        ASSERT_EQ(c.expected.size(), actual.size()) << c.name;
        for (size_t i = 0; i < actual.size(); ++i)
        {
            EXPECT_EQ(c.expected[i].first, actual[i].first) << c.name;
            // Near 1000 neighbouring floats lie about 0.00006 apart, so the tolerance is little
            // more than one step for the heaviest weight.
            EXPECT_NEAR(c.expected[i].second, actual[i].second, 1e-4f) << c.name;
        }
    }
}

// Layers, baked lights and lightmaps decide which lights count at all.
TEST_F(ForwardLightListsTest, LayersAndBakedLightsFilterTheLists)
{
    ListLightSpec sun;
    sun.group = kGroupDirectional;
    // Clears only bit 7, so nodes on layer 7 miss this light and all others see it.
    sun.cullingMask = ~(1u << 7);
    ListLightSpec baked;
    baked.group = kGroupDirectional;
    baked.baked = true;
    baked.cullingMask = ~(1u << 7);
    scene.Add(sun);
    scene.Add(baked);
    scene.Build();
    const int excluded = AddListNode(queue, Vector3f(0, 0, 0), Vector3f(1, 1, 1), 7);
    // Lightmap index 2 is a real lightmap, which rules out the baked light at index 1 but keeps
    // the one at index 0.
    const int lightmapped = AddListNode(queue, Vector3f(0, 0, 0), Vector3f(1, 1, 1), 0, 2);
    const int unlightmapped = AddListNode(queue, Vector3f(0, 0, 0), Vector3f(1, 1, 1), 0);
    BuildLists(queue, scene.lights, lists);
    EXPECT_TRUE(ListOf(lists, excluded).empty()) << "a layer no light's mask holds";
    EXPECT_EQ((LightList{{0, 1.0f}}), ListOf(lists, lightmapped)) << "a lightmapped node skips baked lights";
    EXPECT_EQ(2u, ListOf(lists, unlightmapped).size()) << "without a lightmap every light counts";
}

// A spot light reaches what lies in its cone, not what is only inside its bounds; an off-screen spot marks the list.
TEST_F(ForwardLightListsTest, SpotConesAndOffScreenGroups)
{
    ListLightSpec spot;
    spot.group = kGroupSpot;
    spot.position = Vector3f(0, 0, 0);
    spot.forward = Vector3f(0, 0, 1);
    spot.range = 10.0f;
    // The same light turned round and moved to the off-screen group, so it sorts to index 1 and
    // reaches only what lies behind the first.
    ListLightSpec hidden = spot;
    hidden.group = kGroupOffScreenSpot;
    hidden.forward = Vector3f(0, 0, -1);
    scene.Add(spot);
    scene.Add(hidden);
    scene.Build();
    const int ahead = AddListNode(queue, Vector3f(0, 0, 5), Vector3f(0.5f, 0.5f, 0.5f), 0);
    const int behind = AddListNode(queue, Vector3f(0, 0, -5), Vector3f(0.5f, 0.5f, 0.5f), 0);
    // Spans x from 7.5 to 8.5 and z up to 1.5. The box of range 10 contains it, but a 60 degree
    // cone is only about 0.87 wide to each side at that depth.
    const int beside = AddListNode(queue, Vector3f(8, 0, 1), Vector3f(0.5f, 0.5f, 0.5f), 0);
    BuildLists(queue, scene.lights, lists);
    EXPECT_EQ(1u, ListOf(lists, ahead).size());
    // The off-screen spot faces away from this node, so its presence in the scene alone must not
    // set the mark.
    EXPECT_EQ(0u, lists.offsets[static_cast<size_t>(ahead)] & PerObjectLightLists::kOffScreenBit);
    ASSERT_EQ(1u, ListOf(lists, behind).size());
    EXPECT_EQ(1u, ListOf(lists, behind)[0].first);
    EXPECT_NE(0u, lists.offsets[static_cast<size_t>(behind)] & PerObjectLightLists::kOffScreenBit);
    EXPECT_TRUE(ListOf(lists, beside).empty()) << "inside the light's bounds, outside its cone";
}

// Under the deferred paths only what is drawn forward gets a list: an opaque material whose shader has a deferred
// pass does not, the same material at queue 3000 does, and so does any node under the forward path.
TEST_F(ForwardLightListsTest, DeferredPathsListOnlyNodesDrawnForward)
{
    // Declared before the shaders, so it is destroyed after them.
    ShaderTestDevice device;
    Shaders shaders;
    Shader* deferred =
        shaders.Add(Parsed("ListTest/Deferred", {SketchSubShader({SketchPass("D", {{"LightMode", "Deferred"}}),
                                                                  SketchPass("F", {{"LightMode", "ForwardBase"}})})}));
    SharedMaterialData* material = VANTO_NEW(SharedMaterialData, kMemMaterialData)();
    material->shader = deferred;
    ASSERT_NE(nullptr, deferred->GetIntShader());
    // The test device's capabilities drop deferred passes; the form is the one a capable device keeps.
    deferred->GetIntShader()->pathSubShader[4] = 0;
    ListLightSpec sun;
    sun.group = kGroupDirectional;
    scene.Add(sun);
    scene.Build();
    // -1 leaves the choice to the shader's own queue, while 3000 lies above the limit of 2500 and
    // makes the node forward whatever passes its shader has.
    for (const int32_t customQueue : {-1, 3000})
    {
        const int index = AddListNode(queue, Vector3f(0, 0, 0), Vector3f(1, 1, 1), 0);
        auto* slot = static_cast<RenderNodeMaterial*>(queue.AllocateNodeData(sizeof(RenderNodeMaterial)));
        *slot = {material, customQueue};
        queue.GetNode(index).materials = slot;
        queue.GetNode(index).materialCount = 1;
    }
    AddListNode(queue, Vector3f(0, 0, 0), Vector3f(1, 1, 1), 0); // no materials
    BuildLists(queue, scene.lights, lists, 3);
    EXPECT_TRUE(ListOf(lists, 0).empty()) << "opaque with a deferred pass";
    EXPECT_EQ(1u, ListOf(lists, 1).size()) << "queue 3000 is drawn forward";
    EXPECT_TRUE(ListOf(lists, 2).empty()) << "no materials, nothing drawn";
    // The same queue under path 1, where materials are not looked at, so even the node without
    // materials gets the light.
    BuildLists(queue, scene.lights, lists, 1);
    for (int n = 0; n < 3; ++n)
        EXPECT_EQ(1u, ListOf(lists, n).size()) << "the forward path lists every node";
    // The queue outlives this function's locals, so it is cut off from the material before the
    // material is released.
    for (int n = 0; n < queue.GetNodeCount(); ++n)
        queue.GetNode(n).materialCount = 0;
    material->Release();
}

// No lights or no nodes: nothing is scheduled and the output stays empty, even after an earlier build.
TEST_F(ForwardLightListsTest, NoLightsOrNoNodesLeaveTheOutputEmpty)
{
    ListLightSpec sun;
    sun.group = kGroupDirectional;
    scene.Add(sun);
    scene.Build();
    AddListNode(queue, Vector3f(0, 0, 0), Vector3f(1, 1, 1), 0);
    BuildLists(queue, scene.lights, lists);
    // Makes sure there is something to clear; otherwise the empty output below would prove
    // nothing.
    ASSERT_TRUE(lists.HasLists());
    LightListScene dark;
    // Building with no specs gives an empty light array and zero counts.
    dark.Build();
    ForwardLightListInput input;
    // Called directly rather than through BuildLists, whose wait would complete the fence and hide
    // a job that should not have been started.
    ScheduleForwardLightLists(input, queue, dark.lights, lists);
    EXPECT_TRUE(IsFenceDone(lists.fence)) << "no job";
    EXPECT_TRUE(lists.offsets.empty());
    EXPECT_TRUE(lists.lights.empty());
    RenderNodeQueue empty;
    ScheduleForwardLightLists(input, empty, scene.lights, lists);
    EXPECT_TRUE(lists.offsets.empty());
}
