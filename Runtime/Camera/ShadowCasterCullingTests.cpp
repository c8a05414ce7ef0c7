#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightCulling.h"
#include "Runtime/Camera/ShadowCasterCulling.h"
#include "Runtime/Camera/ShadowCasterCullingPlanes.h"
#include "Runtime/Camera/ShadowCullData.h"
#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/Core/Math/Sphere.h"
#include "Runtime/Graphics/BaseRenderer.h"
#include "Runtime/Graphics/CameraProjection.h"
#include "Runtime/Graphics/RendererScene.h"

namespace
{
TEST(ShadowCullingSphereTest, KeepsTheNearPartOfTheShadowRangeByTheFieldOfView)
{
    struct Case
    {
        const char* name;
        int32_t projection;
        bool orthographic;
        float fov;
        bool made;
        float k; // centre k × d along the view, radius (1 − k) × d
    };
    const Case cases[] = {
        {"close fit makes none", 0, false, 60.0f, false, 0.0f},
        {"60 degrees", 1, false, 60.0f, true, 0.4f * (1.0f - 60.0f / 180.0f)},
        {"180 degrees", 1, false, 180.0f, true, 0.0f},
        {"beyond 180 degrees", 1, false, 200.0f, true, 0.0f},
        {"orthographic", 1, true, 60.0f, true, 0.4f},
        {"orthographic, wide", 1, true, 200.0f, true, 0.4f},
    };
    for (const Case& test : cases)
    {
        ShadowSphereView view;
        view.shadowProjection = test.projection;
        view.orthographic = test.orthographic;
        view.fieldOfView = test.fov;
        view.position = Vector3f(1, 2, 3);
        view.viewDirection = Vector3f(0, 0, -1);
        view.shadowDistance = 50.0f;
        Vector3f center(7, 7, 7);
        float radius = -3.0f;
        EXPECT_EQ(test.made, CalculateShadowCullingSphere(view, center, radius)) << test.name;
        if (!test.made)
        {
            EXPECT_EQ(Vector3f(7, 7, 7), center) << test.name;
            EXPECT_EQ(-3.0f, radius) << test.name;
            continue;
        }
        EXPECT_NEAR(3.0f - test.k * 50.0f, center.z, 1e-4f) << test.name;
        EXPECT_NEAR((1.0f - test.k) * 50.0f, radius, 1e-4f) << test.name;
    }
    // Without a sphere the cull keeps its marker values.
    const ShadowCullData data;
    EXPECT_FALSE(data.useSphere);
    EXPECT_EQ(Vector3f::zero, data.sphereCenter);
    EXPECT_EQ(1e15f, data.sphereRadius);
    EXPECT_EQ(1e30f, data.sphereRadiusSquared);
}

// An orthographic camera at the origin looking down −z over the box x, y in [−1, 1], z in [−10, −1].
struct BoxFrustum
{
    Matrix4x4f worldToClip;
    Plane planes[6];
    ShadowCasterPlaneInput input;

    BoxFrustum()
    {
        worldToClip.SetOrtho(-1, 1, -1, 1, 1, 10);
        ExtractProjectionPlanes(worldToClip, planes);
        EXPECT_TRUE(worldToClip.Invert(input.clipToWorld));
        input.orthographic = true;
        input.frustumPlanes = planes;
    }
    std::vector<Plane> Planes(int type, const Vector3f& light)
    {
        input.lightType = type;
        input.lightVector = light;
        Plane out[kMaxShadowCasterCullingPlanes];
        return std::vector<Plane>(out, out + CalculateShadowCasterCullingPlanes(input, out));
    }
};

bool HasPlane(const std::vector<Plane>& planes, const Plane& wanted)
{
    for (const Plane& plane : planes)
        if (Magnitude(plane.m_Normal - wanted.m_Normal) < 1e-4f &&
            std::fabs(plane.m_Distance - wanted.m_Distance) < 1e-4f)
            return true;
    return false;
}

TEST(ShadowCasterCullingPlanesTest, DirectionalLightsKeepThePlanesFacingThemAndTheSilhouette)
{
    BoxFrustum frustum;
    // Straight down the view: only the far plane faces against the light (casters behind the camera still throw
    // shadows into view), and its four edges are the silhouette.
    std::vector<Plane> planes = frustum.Planes(kLightDirectional, Vector3f(0, 0, -1));
    ASSERT_EQ(5u, planes.size());
    EXPECT_TRUE(HasPlane(planes, frustum.planes[5]));
    EXPECT_FALSE(HasPlane(planes, frustum.planes[4]));
    // Each silhouette plane contains the light direction and keeps the whole box in front of it.
    for (size_t i = 1; i < planes.size(); ++i)
    {
        EXPECT_NEAR(0.0f, Dot(planes[i].m_Normal, Vector3f(0, 0, -1)), 1e-5f);
        for (float x : {-1.0f, 1.0f})
            for (float y : {-1.0f, 1.0f})
                for (float z : {-1.0f, -10.0f})
                    EXPECT_GE(planes[i].GetDistanceToPoint(Vector3f(x, y, z)), -1e-4f);
    }
}

// Tilted a little off the box's side edges the light crosses the side planes: left and top face it, and the
// left-bottom and right-top edges are silhouettes. Tilted by less than the 0.001 limit those edges lie along the
// light and give no plane.
TEST(ShadowCasterCullingPlanesTest, AnEdgeAlongTheLightGivesNoSilhouettePlane)
{
    BoxFrustum frustum;
    const std::vector<Plane> tilted = frustum.Planes(kLightDirectional, Normalize(Vector3f(-0.1f, 0.1f, -1.0f)));
    const std::vector<Plane> along = frustum.Planes(kLightDirectional, Normalize(Vector3f(-1e-4f, 1e-4f, -1.0f)));
    EXPECT_EQ(along.size() + 2, tilted.size());
    for (const Plane& plane : along)
        EXPECT_NEAR(1.0f, Magnitude(plane.m_Normal), 1e-4f);
}

TEST(ShadowCasterCullingPlanesTest, APointLightOnAFramePlaneAddsThatPlaneAndNoSilhouetteThroughIt)
{
    BoxFrustum frustum;
    // Below the box (outside the bottom plane), at three distances from the left plane x = −1.
    const std::vector<Plane> inside = frustum.Planes(kLightPoint, Vector3f(-0.5f, -3.0f, -5.0f));
    const std::vector<Plane> onPlane = frustum.Planes(kLightPoint, Vector3f(-1.0f, -3.0f, -5.0f));
    const std::vector<Plane> outside = frustum.Planes(kLightPoint, Vector3f(-1.5f, -3.0f, -5.0f));
    EXPECT_TRUE(HasPlane(inside, frustum.planes[0]));
    EXPECT_TRUE(HasPlane(onPlane, frustum.planes[0]));
    EXPECT_FALSE(HasPlane(outside, frustum.planes[0]));
    // The bottom plane lies behind the light in all three.
    EXPECT_FALSE(HasPlane(onPlane, frustum.planes[2]));
    // Inside the left plane the left-bottom edge is a silhouette; on it that edge is not trusted.
    EXPECT_EQ(onPlane.size() + 1, inside.size());
    // Every plane keeps the light in front of it.
    for (const Plane& plane : onPlane)
        EXPECT_GE(plane.GetDistanceToPoint(Vector3f(-1.0f, -3.0f, -5.0f)), -1e-4f);
}

TEST(ShadowCasterCullingPlanesTest, ExcludedPlanesAreLeftOutWithTheSilhouettesThroughThem)
{
    BoxFrustum frustum;
    frustum.input.excludedPlanes = 1u << 5;
    const std::vector<Plane> planes = frustum.Planes(kLightDirectional, Vector3f(0, 0, -1));
    EXPECT_FALSE(HasPlane(planes, frustum.planes[5]));
    // The far plane is excluded as the first of its pairs: no silhouette through it either; nothing else faces.
    EXPECT_EQ(0u, planes.size());
}

// A renderer at a given world box that casts shadows.
class CasterTestRenderer final : public BaseRenderer
{
public:
    explicit CasterTestRenderer(const AABB& box) : BaseRenderer(1)
    {
        m_WorldAABB = box;
        m_LocalAABB = box;
        SetCastShadows(1);
    }
    int GetLayer() const override { return 0; }
    int GetMaterialCount() const override { return 0; }
    int32_t GetMaterial(int) const override { return 0; }
    void UpdateTransformInfo() override {}
};

// A random scene of casters and non-casters in two renderer lists, a perspective camera looking down −z, and one
// shadowed light of each kind.
class ShadowCasterCullingTest : public ::testing::TestWithParam<int>
{
protected:
    void SetUp() override
    {
        if (GetParam() > 0)
            CreateWorkerJobQueue("Caster Culling Jobs", "Worker Thread", GetParam());
        std::mt19937 random(1234);
        std::uniform_real_distribution<float> place(-60.0f, 60.0f);
        std::uniform_real_distribution<float> size(0.1f, 3.0f);
        std::uniform_int_distribution<int> layer(0, 7);
        for (int list = 0; list < 2; ++list)
        {
            const int count = list == 0 ? 9000 : 300;
            for (int i = 0; i < count; ++i)
            {
                const AABB box(Vector3f(place(random), place(random) * 0.3f, place(random) - 40.0f),
                               Vector3f(size(random), size(random), size(random)));
                m_Renderers.push_back(std::make_unique<CasterTestRenderer>(box));
                if (i % 5 == 0)
                    m_Renderers.back()->SetCastShadows(0);
                RendererSceneEntry entry;
                entry.renderer = m_Renderers.back().get();
                entry.layer = layer(random);
                m_Entries[list].push_back(entry);
                m_Bounds[list].push_back(box);
            }
            m_Parameters.sources[list] = {m_Entries[list].data(), m_Bounds[list].data(), count};
        }
        m_Parameters.cullingMask = ~(1u << 3);
        m_Parameters.isCameraCull = 1;

        Matrix4x4f projection;
        projection.SetPerspective(60.0f, 1.0f, 0.3f, 80.0f);
        m_Data.cameraWorldToClip = m_Data.shadowWorldToClip = m_Data.cullingWorldToClip = projection;
        EXPECT_TRUE(projection.Invert(m_Data.shadowClipToWorld));
        ExtractProjectionPlanes(projection, m_Data.shadowFrustumPlanes);
        m_Data.projectionNear = 0.3f;
        m_Data.projectionFar = 80.0f;
        m_Data.shadowDistance = 40.0f;
        m_Data.shadowDistanceRatio = 0.5f;
        // The far plane at the shadow distance.
        m_Data.shadowFrustumPlanes[5] = Plane(Vector3f(0, 0, 1), 40.0f);
        m_Data.cullingMask = m_Parameters.cullingMask;

        AddLight(kLightDirectional, Vector3f(0, 30, 0), Normalize(Vector3f(0.3f, -1.0f, -0.2f)), 0xFFFFFFFFu);
        AddLight(kLightPoint, Vector3f(5, 0, -20), Vector3f(0, 0, 1), ~(1u << 5));
        AddLight(kLightSpot, Vector3f(-5, 2, -5), Normalize(Vector3f(0.2f, -0.3f, -1.0f)), 0xFFFFFFFFu);
        ASSERT_EQ(3, AssignShadowedLightSlots(m_Lights, 0, m_Lights.lights.size()));
    }
    void TearDown() override
    {
        m_Lights.Clear();
        if (GetParam() > 0)
            DestroyJobSystem();
    }

    void AddLight(int32_t type, const Vector3f& position, const Vector3f& forward, uint32_t mask)
    {
        SharedLightData* data = VANTO_NEW(SharedLightData, kMemTest)(kMemTest);
        data->m_Type = type;
        data->m_Range = 25.0f;
        data->m_SpotAngle = 50.0f;
        data->m_CullingMask = mask;
        data->m_Shadows.m_Type = 1;
        Vector3f up = std::fabs(forward.y) > 0.9f ? Vector3f(1, 0, 0) : Vector3f(0, 1, 0);
        const Vector3f right = Normalize(Cross(up, forward));
        up = Cross(forward, right);
        Matrix4x4f lightToWorld;
        lightToWorld.SetBasisAndPosition(position, right, up, forward);
        Matrix4x4f worldToLight;
        EXPECT_TRUE(lightToWorld.Invert(worldToLight));
        data->SetTransform(lightToWorld, worldToLight);
        ActiveLight& light = m_Lights.Append(*data);
        data->Release();
        light.litOnScreen = true;
        light.shadowsVisible = true;
    }

    // Every node of the list that a plain loop keeps for the light: inside its planes, on a layer both the camera
    // and the light see, casting, and within the light's own reach.
    std::vector<int> BruteForce(const ShadowedLightRecord& record, int list) const
    {
        const SharedLightData& light = *m_Lights.lights[static_cast<size_t>(record.activeLightIndex)].lightData;
        Matrix4x4f spotClip;
        spotClip.SetPerspective(light.m_SpotAngle, 1.0f, 0.0001f, light.m_Range);
        Matrix4x4f mirror;
        mirror.SetScale(Vector3f(1, 1, -1));
        spotClip *= mirror;
        spotClip *= light.m_WorldToLight;
        Plane spotPlanes[6];
        ExtractProjectionPlanes(spotClip, spotPlanes);
        std::vector<int> kept;
        for (size_t i = 0; i < m_Entries[list].size(); ++i)
        {
            const RendererSceneEntry& entry = m_Entries[list][i];
            const AABB& box = m_Bounds[list][i];
            const uint32_t layerBit = 1u << entry.layer;
            if (!IntersectAABBPlanes(box, record.cullingParameters.cullingPlanes,
                                     record.cullingParameters.cullingPlaneCount) ||
                (m_Parameters.cullingMask & light.m_CullingMask & layerBit) == 0 ||
                entry.renderer->GetCastShadows() == 0)
                continue;
            if (light.m_Type == kLightPoint &&
                !IntersectAABBSphere(box, Sphere(light.GetWorldPosition(), light.m_Range)))
                continue;
            if (light.m_Type == kLightSpot && !IntersectAABBFrustum(box, spotPlanes))
                continue;
            kept.push_back(static_cast<int>(i));
        }
        return kept;
    }

    std::vector<std::unique_ptr<CasterTestRenderer>> m_Renderers;
    std::vector<RendererSceneEntry> m_Entries[2];
    std::vector<AABB> m_Bounds[2];
    SceneCullingParameters m_Parameters;
    ShadowCullData m_Data;
    ActiveLights m_Lights;
};

INSTANTIATE_TEST_SUITE_P(Workers, ShadowCasterCullingTest, testing::Values(0, 1, 4),
                         [](const testing::TestParamInfo<int>& info) { return "W" + std::to_string(info.param); });

TEST_P(ShadowCasterCullingTest, EachLightsCastersMatchAPlainLoopInSceneOrder)
{
    CullShadowCasters(m_Data, m_Parameters, m_Lights, JobFence());
    for (ShadowedLightRecord& record : m_Lights.shadowedLights)
    {
        SyncFence(record.cullingFence);
        const int type = m_Lights.lights[static_cast<size_t>(record.activeLightIndex)].lightData->m_Type;
        EXPECT_GT(record.cullingParameters.cullingPlaneCount, 0) << type;
        size_t total = 0;
        for (int list = 0; list < 2; ++list)
        {
            const VisibleIndices& visible = record.visibleCasters[list];
            const std::vector<int> culled(visible.indices, visible.indices + visible.count);
            const std::vector<int> expected = BruteForce(record, list);
            EXPECT_EQ(expected, culled) << "light type " << type << " list " << list;
            total += expected.size();
        }
        // The scene is made so every light has casters and rejects some.
        EXPECT_GT(total, 10u) << type;
        EXPECT_LT(total, 9300u * 4 / 5) << type;
        for (int list = 2; list < kRendererSourceCount; ++list)
            EXPECT_EQ(0, record.visibleCasters[list].count);
    }
}

TEST_P(ShadowCasterCullingTest, ARenderPathOfZeroCullsNothing)
{
    m_Parameters.renderPath = 0;
    CullShadowCasters(m_Data, m_Parameters, m_Lights, JobFence());
    for (const ShadowedLightRecord& record : m_Lights.shadowedLights)
        EXPECT_EQ(nullptr, record.visibleCasters[0].indices);
}

TEST(ShadowedLightSlotTest, OnlyLitLightsWithVisibleShadowsGetARecord)
{
    ActiveLights lights;
    struct Case
    {
        bool lit;
        bool visible;
        int32_t shadowType;
        int32_t slot;
    };
    const Case cases[] = {
        {true, true, 1, 0}, {true, false, 1, -1}, {false, true, 2, -1}, {true, true, 0, -1}, {true, true, 2, 1}};
    for (const Case& test : cases)
    {
        SharedLightData* data = VANTO_NEW(SharedLightData, kMemTest)(kMemTest);
        data->m_Type = kLightDirectional;
        data->m_Shadows.m_Type = test.shadowType;
        ActiveLight& light = lights.Append(*data);
        data->Release();
        light.litOnScreen = test.lit;
        light.shadowsVisible = test.visible;
        light.shadowSlot = 7;
    }
    EXPECT_EQ(2, AssignShadowedLightSlots(lights, 0, lights.lights.size()));
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(cases[i].slot, lights.lights[i].shadowSlot) << i;
    ASSERT_EQ(2u, lights.shadowedLights.size());
    EXPECT_EQ(0, lights.shadowedLights[0].activeLightIndex);
    EXPECT_EQ(4, lights.shadowedLights[1].activeLightIndex);
}
} // namespace
