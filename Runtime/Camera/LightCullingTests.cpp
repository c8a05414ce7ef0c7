/*
 * Checks the light culling by creating lights through the fixture, running CullLights and reading
 * the ActiveLights it fills. The parameterised tests repeat for three worker counts, so their
 * results must not depend on how the work is split into jobs. One test compares random light sets
 * with BruteForceLight, a sequential restatement of the rules, while the others pin down single
 * rules with hand-placed lights. Lights are matched by the address of their settings record, so
 * settings are finished before the cull whose result is compared. The last two tests need no
 * fixture and cover the plane distance and the shadow map cache.
 */
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <vector>

#include "Runtime/Camera/LightCulling.h"
#include "Runtime/Camera/LightTestSupport.h"
#include "Runtime/Camera/ShadowMapCache.h"
#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/Graphics/CameraProjection.h"

namespace
{
// A camera at the origin looking down −z, 60° wide, near 0.3 and far 100.
struct LightCullCamera
{
    // The input keeps a pointer to this array, so a copy of the struct would still point at the
    // planes of the one it was copied from.
    Plane planes[6];
    LightCullingInput input;

    LightCullCamera()
    {
        // With the camera at the origin looking down −z there is no view transform to apply: the
        // projection alone is the world-to-clip matrix, and the planes taken from it are already
        // in world space.
        Matrix4x4f projection;
        projection.SetPerspective(60.0f, 1.0f, 0.3f, 100.0f);
        ExtractProjectionPlanes(projection, planes);
        input.cullingPlanes = planes;
        input.cullingPlaneCount = 6;
        input.worldToClip = projection;
        // Must be set, because the input's default forward axis is +z, the opposite of what this
        // projection looks along.
        input.viewDirection = Vector3f(0.0f, 0.0f, -1.0f);
        input.projectionNear = 0.3f;
        input.nearDistance = 0.3f;
        input.farDistance = 100.0f;
    }
};

// The job system runs with 0 (no queue), 1 or 4 workers.
class LightCullingTest : public LightTestBase, public ::testing::WithParamInterface<int>
{
protected:
    // The workers start after the base is set up and stop before it is torn down, so no worker
    // runs while the base creates or destroys its state.
    void SetUp() override
    {
        LightTestBase::SetUp();
        if (GetParam() > 0)
            CreateWorkerJobQueue("Light Culling Jobs", "Worker Thread", GetParam());
    }
    void TearDown() override
    {
        if (GetParam() > 0)
            DestroyJobSystem();
        LightTestBase::TearDown();
    }
};

// The generator names the instances W0, W1 and W4, so a failure shows its worker count in the test
// name.
INSTANTIATE_TEST_SUITE_P(Workers, LightCullingTest, testing::Values(0, 1, 4),
                         [](const testing::TestParamInfo<int>& info) { return "W" + std::to_string(info.param); });

// What a plain loop over the lights expects of one light: dropped, off screen at a fade, or visible.
struct ExpectedLight
{
    enum Kind
    {
        kDropped,
        kOffScreen,
        kVisible,
    } kind;
    // Weight of the light: 1 when visible, between 0 and 1 when off screen, 0 when dropped.
    float fade;
};

// Restates the culling rules for one light without jobs or grouping. Lights that fail the settings
// test are dropped first, directional lights then pass without a plane test, and spot and point
// lights are classified by how far their position lies outside the planes compared with their
// bounding radius.
ExpectedLight BruteForceLight(const SharedLightData& data, const LightCullingInput& input)
{
    // A baked index of 0 or more marks a baked light, which stays active only with lightmapping
    // mode 1. The thresholds keep values equal to 0.001 and drop smaller ones.
    const bool realtime = data.m_Type != kLightArea && !(data.m_BakedIndex >= 0 && data.m_Lightmapping != 1) &&
                          (data.m_CullingMask & input.cullingMask) != 0 && data.m_Intensity >= 0.001f &&
                          !(data.m_Type == kLightSpot && (data.m_Range < 0.001f || data.m_SpotAngle < 0.001f));
    if (!realtime)
        return {ExpectedLight::kDropped, 0.0f};
    if (data.m_Type == kLightDirectional)
        return {ExpectedLight::kVisible, 1.0f};
    // A spot's radius reaches from its tip to the rim of a cone whose axis is as long as the
    // range: range 10 at 60° gives 10 / cos 30° = 11.55. The constant turns degrees into radians.
    const float radius =
        data.m_Type == kLightSpot ? data.m_Range / std::cos(data.m_SpotAngle * 0.5f * 0.017453292f) : data.m_Range;
    // Zero doubles as "behind no plane so far". Signed distances of 3, −5 and −2 give 0, then 5,
    // then 2, so the closest of the planes the point is behind decides.
    float outside = 0.0f;
    for (int i = 0; i < input.cullingPlaneCount; ++i)
    {
        const float distance = input.cullingPlanes[i].GetDistanceToPoint(data.GetWorldPosition());
        if (distance < 0.0f && (outside == 0.0f || -distance < outside))
            outside = -distance;
    }
    // Both comparisons are strict. With radius 10, a distance of 9 is visible, 15 fades to 1 −
    // 5/10 = 0.5, and 20 is dropped. A point light of range 0 fails both and is dropped without a
    // range test of its own.
    if (outside < radius)
        return {ExpectedLight::kVisible, 1.0f};
    if (outside < 2.0f * radius)
        return {ExpectedLight::kOffScreen, 1.0f - (outside - radius) / radius};
    return {ExpectedLight::kDropped, 0.0f};
}

TEST_P(LightCullingTest, RandomLightSetsMatchABruteForceLoop)
{
    LightCullCamera camera;
    // The fixed seed gives the runs with 0, 1 and 4 workers the same lights.
    std::mt19937 random(1234);
    std::uniform_real_distribution<float> coordinate(-60.0f, 60.0f);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    // Local lights are tested in blocks of at least 16, so 3 lights cannot fill one block while
    // 150 can spread over several.
    for (const int count : {3, 40, 150})
    {
        std::vector<Light*> lights;
        for (int i = 0; i < count; ++i)
        {
            const int32_t type = static_cast<int32_t>(random() % 4);
            Light& light =
                MakeLight("Random", type, Vector3f(coordinate(random), coordinate(random), -unit(random) * 90));
            light.SetRange(1.0f + unit(random) * 20.0f);
            light.SetSpotAngle(10.0f + unit(random) * 120.0f);
            // About one light in ten gets 0.0005, which is below the 0.001 cut, so the sets also
            // contain lights that must be dropped for being dark.
            light.SetIntensity(unit(random) < 0.1f ? 0.0005f : unit(random) * 3.0f);
            light.SetColor(ColorRGBAf(unit(random), unit(random), unit(random), 1.0f));
            // Of the baked lights, about half get mode 1 and stay active; the others get mode 4
            // and must be dropped.
            if (unit(random) < 0.15f)
            {
                light.SetBakedIndex(1);
                light.SetLightmapping(unit(random) < 0.5f ? 1 : 4);
            }
            light.SetRenderMode(static_cast<int32_t>(random() % 3));
            lights.push_back(&light);
        }

        ActiveLights active;
        CullLights(GetLightManager(), camera.input, active);

        // Directional lights: the brute-force main light first, then the others in list order.
        std::vector<const SharedLightData*> directional;
        for (Light* light : lights)
            if (light->GetLightData().m_Type == kLightDirectional &&
                BruteForceLight(light->GetLightData(), camera.input).kind != ExpectedLight::kDropped)
                directional.push_back(&light->GetLightData());
        // Starting at −1 shuts out render mode 2, whose score of −2 can never exceed it, so a set
        // with nothing but such lights has no main light. The strict comparison below keeps the
        // first of equal scores.
        int best = -1;
        float bestScore = -1.0f;
        for (size_t i = 0; i < directional.size(); ++i)
        {
            const SharedLightData& d = *directional[i];
            const float score = d.m_RenderMode == 2
                                    ? -2.0f
                                    : d.m_Intensity * (0.3f * d.m_Color.r + 0.59f * d.m_Color.g + 0.11f * d.m_Color.b);
            if (score > bestScore)
            {
                bestScore = score;
                best = static_cast<int>(i);
            }
        }
        // Asserted rather than expected, because a main light found by the loop is then looked up
        // at index 0 of the active lights.
        ASSERT_EQ(directional.size(), active.directionalCount);
        EXPECT_EQ(best >= 0, active.hasMainLight);
        if (best >= 0)
        {
            EXPECT_EQ(directional[static_cast<size_t>(best)], active.lights[0].lightData);
        }

        // Local lights: each found once, in the group its classification gives.
        std::map<const SharedLightData*, const ActiveLight*> found;
        for (size_t i = active.directionalCount; i < active.lights.size(); ++i)
        {
            // The insertion fails when the record is already in the map, which catches a light
            // that was put in two groups or twice in one.
            EXPECT_TRUE(found.emplace(active.lights[i].lightData, &active.lights[i]).second);
        }
        size_t expectedLocal = 0;
        for (Light* light : lights)
        {
            const SharedLightData& data = light->GetLightData();
            if (data.m_Type != kLightSpot && data.m_Type != kLightPoint)
                continue;
            const ExpectedLight expected = BruteForceLight(data, camera.input);
            const auto it = found.find(&data);
            if (expected.kind == ExpectedLight::kDropped)
            {
                EXPECT_EQ(found.end(), it);
                continue;
            }
            ++expectedLocal;
            ASSERT_NE(found.end(), it);
            const ActiveLight& actual = *it->second;
            // A light expected to be visible may still come back off screen, because the plane
            // test can pass a sphere that gets no screen rectangle. Its weight must then be the
            // full 1, not a faded one.
            if (expected.kind == ExpectedLight::kOffScreen)
            {
                EXPECT_TRUE(actual.offScreen);
                EXPECT_NEAR(expected.fade, actual.fade, 1e-4f);
            }
            else if (actual.offScreen)
            {
                EXPECT_EQ(1.0f, actual.fade) << "a visible light without a rectangle is off screen at full weight";
            }
        }
        // The loop above proves that the expected lights are present; the equal size proves that
        // nothing else, such as an area light, was added.
        EXPECT_EQ(expectedLocal, found.size());
        EXPECT_EQ(active.lights.size(), active.directionalCount + active.onScreenSpotCount + active.onScreenPointCount +
                                            active.offScreenSpotCount + active.offScreenPointCount);
        // Groups in order: on-screen spot, on-screen point, off-screen spot, off-screen point.
        size_t index = active.directionalCount;
        // The index is captured by reference and runs on from one call to the next, so the calls
        // must follow the order of the groups in the array.
        auto expectGroup = [&](uint64_t groupCount, int32_t type, bool offScreen)
        {
            for (uint64_t i = 0; i < groupCount; ++i, ++index)
            {
                EXPECT_EQ(type, active.lights[index].type);
                EXPECT_EQ(offScreen, active.lights[index].offScreen);
            }
        };
        expectGroup(active.onScreenSpotCount, kLightSpot, false);
        expectGroup(active.onScreenPointCount, kLightPoint, false);
        expectGroup(active.offScreenSpotCount, kLightSpot, true);
        expectGroup(active.offScreenPointCount, kLightPoint, true);

        // The next count must start with no lights left in the manager. The active lights still
        // hold their references here, so those records outlive the destroyed lights until the end
        // of the loop body. Clearing both lists leaves the fixture no entries for objects that are
        // gone.
        for (GameObject* gameObject : m_Created)
            DestroyGameObjectHierarchy(*gameObject);
        m_Created.clear();
        m_CreatedIDs.clear();
    }
}

TEST_P(LightCullingTest, EqualScoresTakeTheFirstAndRenderModeTwoIsNeverMain)
{
    LightCullCamera camera;
    Light& unimportant = MakeLight("Unimportant", kLightDirectional);
    unimportant.SetRenderMode(kLightRenderModeNotImportant);
    // Intensity 8 would win on brightness, so the missing main light can only come from the render
    // mode.
    unimportant.SetIntensity(8.0f);
    {
        ActiveLights active;
        CullLights(GetLightManager(), camera.input, active);
        EXPECT_FALSE(active.hasMainLight);
        EXPECT_EQ(1u, active.directionalCount) << "still a directional active light";
    }
    Light& first = MakeLight("First", kLightDirectional);
    Light& second = MakeLight("Second", kLightDirectional);
    (void)second;
    ActiveLights active;
    CullLights(GetLightManager(), camera.input, active);
    ASSERT_TRUE(active.hasMainLight);
    EXPECT_EQ(&first.GetLightData(), active.lights[0].lightData);
    // The main light moves to the front and the others keep their list order, so the unimportant
    // light, created first, comes before the second one.
    EXPECT_EQ(&unimportant.GetLightData(), active.lights[1].lightData);
    EXPECT_EQ(3u, active.directionalCount);
}

TEST_P(LightCullingTest, AnOffScreenLightFadesToHalfAtOneAndAHalfRadiiAndIsDroppedAtTwo)
{
    // One plane: everything with x >= 0 is inside.
    Plane plane(Vector3f(1.0f, 0.0f, 0.0f), 0.0f);
    LightCullingInput input;
    input.cullingPlanes = &plane;
    input.cullingPlaneCount = 1;
    // 1.0352762 is 1 / cos 15°, so this is the bounding radius of a spot with range 10 and an
    // angle of 30°. The lights set no angle, so the test relies on that being what MakeLight gives
    // them.
    const float radius = 10.0f * 1.0352762f;
    Light& half = MakeLight("Half", kLightSpot, Vector3f(-1.5f * radius, 0.0f, 0.0f));
    Light& gone = MakeLight("Gone", kLightSpot, Vector3f(-2.0f * radius, 0.0f, 0.0f));
    half.SetRange(10.0f);
    gone.SetRange(10.0f);
    ActiveLights active;
    CullLights(GetLightManager(), input, active);
    // The radius is 10.35. The first light lies 15.53 outside and fades to 1 − 5.18 / 10.35 = 0.5;
    // the second lies at exactly two radii, which already counts as dropped.
    ASSERT_EQ(1u, active.lights.size());
    EXPECT_EQ(&half.GetLightData(), active.lights[0].lightData);
    EXPECT_EQ(1u, active.offScreenSpotCount);
    EXPECT_NEAR(0.5f, active.lights[0].fade, 1e-4f);
    EXPECT_FALSE(active.lights[0].litOnScreen);
}

TEST_P(LightCullingTest, BakedAreaAndDarkLightsAreNeverActive)
{
    LightCullCamera camera;
    const Vector3f inView(0.0f, 0.0f, -10.0f);
    // The lights share a spot well inside the view, so the planes cannot be what removes them.
    // Index 0 already counts as baked.
    Light& bakedTwo = MakeLight("BakedTwo", kLightPoint, inView);
    bakedTwo.SetBakedIndex(0);
    bakedTwo.SetLightmapping(2);
    Light& bakedFour = MakeLight("BakedFour", kLightPoint, inView);
    bakedFour.SetBakedIndex(0);
    bakedFour.SetLightmapping(4);
    MakeLight("Area", kLightArea, inView);
    Light& dark = MakeLight("Dark", kLightPoint, inView);
    dark.SetIntensity(0.0005f);
    Light& bakedOne = MakeLight("BakedOne", kLightPoint, inView);
    bakedOne.SetBakedIndex(0);
    bakedOne.SetLightmapping(1);
    ActiveLights active;
    CullLights(GetLightManager(), camera.input, active);
    ASSERT_EQ(1u, active.lights.size());
    EXPECT_EQ(&bakedOne.GetLightData(), active.lights[0].lightData);
    EXPECT_EQ(1, active.lights[0].bakeType);
    EXPECT_FALSE(active.lights[0].litOnScreen) << "its direct light is in the lightmaps";
    EXPECT_FALSE(active.lights[0].offScreen);
}

TEST_P(LightCullingTest, ZeroIntensityAndZeroRangeLightsAreNeverActive)
{
    LightCullCamera camera;
    const Vector3f inView(0.0f, 0.0f, -10.0f);
    const Vector3f down(0.0f, 0.0f, -1.0f);
    // Each light breaks the intensity or range rule while standing in view, and the area light
    // would be dropped for its type as well.
    MakeLight("DarkSun", kLightDirectional, inView, down).SetIntensity(0.0f);
    MakeLight("DarkPoint", kLightPoint, inView).SetIntensity(0.0f);
    MakeLight("NoReachPoint", kLightPoint, inView).SetRange(0.0f);
    MakeLight("NoReachSpot", kLightSpot, inView, down).SetRange(0.0f);
    MakeLight("DarkArea", kLightArea, inView).SetIntensity(0.0f);
    ActiveLights active;
    CullLights(GetLightManager(), camera.input, active);
    EXPECT_TRUE(active.lights.empty());
    EXPECT_FALSE(active.hasMainLight);
}

// Covers a cull with no lights to divide among the workers.
TEST_P(LightCullingTest, NoLightsLeaveTheResultEmpty)
{
    LightCullCamera camera;
    ActiveLights active;
    CullLights(GetLightManager(), camera.input, active);
    EXPECT_TRUE(active.lights.empty());
    EXPECT_FALSE(active.hasMainLight);
}

TEST_P(LightCullingTest, AnActiveLightKeepsTheSettingsItWasCulledWith)
{
    LightCullCamera camera;
    Light& light = MakeLight("Kept", kLightPoint, Vector3f(0.0f, 0.0f, -10.0f));
    ActiveLights active;
    CullLights(GetLightManager(), camera.input, active);
    ASSERT_EQ(1u, active.lights.size());
    // The active light still refers to the record it was culled with, so the new colour has to
    // land in a different one and the old record must stay white.
    light.SetColor(ColorRGBAf(0.0f, 1.0f, 0.0f, 1.0f));
    EXPECT_EQ(ColorRGBAf(1, 1, 1, 1), active.lights[0].lightData->m_Color);
    // Index 2 of a rectangle is its width, here for the first eye.
    EXPECT_GT(active.lights[0].screenRects[0][2], 0.0f);
    EXPECT_TRUE(active.lights[0].litOnScreen);
}

// Destroys the point light while the culling calls back for spot lights, before point lights are appended.
struct DestroyDuringCullingProbe
{
    GameObject* victim = nullptr;
    int32_t refCountSeen = 0;

    // Acts on the call for spot lights and ignores the later one for point lights. The reference
    // count is read before the light is destroyed, and the pointer is cleared so that a further
    // call cannot reach the destroyed object.
    static void OnLights(void* userData, const LightCullView&, ActiveLights&, uint64_t&, int32_t type)
    {
        DestroyDuringCullingProbe& probe = *static_cast<DestroyDuringCullingProbe*>(userData);
        if (type != kLightSpot || probe.victim == nullptr)
            return;
        Light& light = *static_cast<Light*>(probe.victim->QueryComponentByType(&TypeOf::Light));
        probe.refCountSeen = light.GetLightData().GetRefCount();
        DestroyGameObjectHierarchy(*probe.victim);
        probe.victim = nullptr;
    }
};

TEST_P(LightCullingTest, ALightDestroyedByACallbackDuringCullingKeepsItsRecordForTheCull)
{
    LightCullCamera camera;
    MakeLight("Spot", kLightSpot, Vector3f(0.0f, 0.0f, -10.0f), Vector3f(0.0f, 0.0f, -1.0f));
    Light& point = MakeLight("Point", kLightPoint, Vector3f(1.0f, 0.0f, -10.0f));
    point.SetRange(4.0f);
    DestroyDuringCullingProbe probe;
    probe.victim = &point.GetGameObject();
    // The callback array is global and the probe lives on this stack, so it is unregistered right
    // after the cull, ahead of the assertions that could leave the test early.
    GetAdditionalLightsCallbacks().Register(nullptr, &DestroyDuringCullingProbe::OnLights, &probe);
    ActiveLights active;
    CullLights(GetLightManager(), camera.input, active);
    GetAdditionalLightsCallbacks().Unregister(&DestroyDuringCullingProbe::OnLights, &probe);
    // One reference belongs to the light itself and one to the cull, which took it before calling
    // back.
    EXPECT_EQ(2, probe.refCountSeen) << "the cull holds every gathered record";
    ASSERT_EQ(1u, active.onScreenPointCount);
    ASSERT_EQ(2u, active.lights.size());
    EXPECT_EQ(4.0f, active.lights[1].lightData->m_Range);
    // The light's reference went with the light and the cull gave its own back on returning, which
    // leaves the one that Append took.
    EXPECT_EQ(1, active.lights[1].lightData->GetRefCount()) << "only the active light holds it now";
    // One light, the spot, must remain. The subtraction is unsigned, so a count of 0 would wrap to
    // a huge number and fail as well.
    EXPECT_EQ(0u, GetLightManager().CountLights() - 1u);
}

TEST(LightCullingMathTest, DistanceOutsidePlanesTakesTheClosestPlaneBehind)
{
    const Plane planes[3] = {Plane(Vector3f(1, 0, 0), 0.0f), Plane(Vector3f(0, 1, 0), 0.0f),
                             Plane(Vector3f(0, 0, 1), 0.0f)};
    EXPECT_EQ(0.0f, DistanceOutsidePlanes(Vector3f(1, 1, 1), planes, 3));
    // The signed distances are −2, −5 and 1: the point is behind two planes and the smaller
    // amount, 2, is the answer. With no planes the answer is 0.
    EXPECT_EQ(2.0f, DistanceOutsidePlanes(Vector3f(-2, -5, 1), planes, 3));
    EXPECT_EQ(0.0f, DistanceOutsidePlanes(Vector3f(-2, -5, 1), planes, 0));
}
} // namespace

namespace
{
TEST(ShadowMapCacheTest, TheFirstEntryOfALightStaysUntilTheRenderEnds)
{
    ShadowMapCache cache;
    CachedShadowMap first;
    first.values[0] = Vector4f(1, 0, 0, 0);
    CachedShadowMap second;
    second.values[0] = Vector4f(2, 0, 0, 0);
    EXPECT_EQ(nullptr, cache.Find(7));
    EXPECT_TRUE(cache.Insert(7, first));
    // A second insert under the same key is refused and leaves the stored entry alone, so the
    // lookup below still reads 1 and not 2.
    EXPECT_FALSE(cache.Insert(7, second));
    ASSERT_NE(nullptr, cache.Find(7));
    EXPECT_EQ(1.0f, cache.Find(7)->values[0].x);
    cache.ReleaseAll();
    EXPECT_EQ(0u, cache.Size());
    EXPECT_EQ(nullptr, cache.Find(7));
}
} // namespace
