// Particles carrying lights: which new particles get one, the lights built from them each update, and the
// camera's active lights they join during light culling, at most maxLights a pass.
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightCulling.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/Graphics/CameraProjection.h"
#include "Runtime/Particles/ParticleRendererSettings.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"
#include "Runtime/Particles/TestData/ParticleWorldTestSupport.h"

namespace
{
using particletests::AddParticles;
using particletests::ParticleWorldTest;

std::vector<bool> Flags(const ParticleStore& store)
{
    std::vector<bool> flags;
    for (size_t i = 0; i < store.GetCount(); ++i)
        flags.push_back(store.lightBits.Get(i));
    return flags;
}

class ParticleLightsTest : public ParticleWorldTest
{
protected:
    void SetUp() override
    {
        ParticleWorldTest::SetUp();
        Light::InitializeClass();
        GetMessageHandler().ResolveCallbacks();
        CreateLightManager();
    }

    // A detached system keeping light flags, with count particles added to it.
    ParticleSystem& MakeLitSystem(size_t count)
    {
        ParticleSystem& system = MakeDetachedSystem();
        system.GetLightsModule().enabled = true;
        system.GetStore().EnsureLightBits();
        system.GetInitialModule().maxNumParticles = 1000;
        AddParticles(system, count, 10.0f);
        return system;
    }

    // One light update of a detached system: the lights of its flagged particles are built.
    static void BuildLightsOnce(ParticleSystem& system)
    {
        LightsModule& lights = system.GetLightsModule();
        ParticleSystemPlayState& state = system.GetPlayState();
        lights.BeginUpdate(state);
        lights.BuildLights(system.GetSettings(), state, system.GetShared());
        lights.EndUpdate(state);
    }

    // Adds n particles and lets the module choose among them.
    static void Emit(ParticleSystem& system, size_t n)
    {
        const size_t first = system.GetParticleCount();
        AddParticles(system, n, 10.0f);
        system.GetLightsModule().SelectLightParticles(system.GetStore(), first, n);
    }

    // A playing world-space system with a point-light template 30 units down -z and three lit particles between.
    ParticleSystem& MakePlayingLitSystem()
    {
        Light& light = MakeTemplate(kLightPoint);
        light.GetGameObject().QueryTransform()->SetPosition(Vector3f(0.0f, 0.0f, -30.0f));
        ParticleSystem& system = MakeSystem();
        system.Stop(kParticleStopEmittingAndClear);
        system.GetEmissionModule().enabled = false;
        system.GetSettings().moveWithTransform = kParticleWorldSpace;
        LightsModule& lights = system.GetLightsModule();
        lights.enabled = true;
        lights.light = &light;
        system.Play();
        AddParticles(system, 3, 10.0f);
        system.GetStore().EnsureLightBits();
        for (size_t i = 0; i < 3; ++i)
        {
            system.GetStore().lightBits.Set(i, true);
            system.GetStore().positionZ[i] = -10.0f - static_cast<float>(i);
        }
        return system;
    }

    // A camera at the origin looking down -z.
    static LightCullingInput CameraLooking(Plane (&planes)[6])
    {
        LightCullingInput input;
        input.worldToClip.SetPerspective(60.0f, 1.0f, 0.3f, 100.0f);
        ExtractProjectionPlanes(input.worldToClip, planes);
        input.cullingPlanes = planes;
        input.cullingPlaneCount = 6;
        input.viewDirection = Vector3f(0.0f, 0.0f, -1.0f);
        return input;
    }

    Light& MakeTemplate(int32_t type)
    {
        GameObject& gameObject = MakeObject("Template");
        EngineString error;
        auto* light = static_cast<Light*>(AddComponentInternal(gameObject, TypeOf::Light.persistentTypeID, &error));
        EXPECT_NE(nullptr, light) << error.c_str();
        light->SetType(type);
        light->SetRange(2.0f);
        return *light;
    }
};

TEST_F(ParticleLightsTest, ARatioOfOneLightsEveryNewParticleAndZeroNoneWithoutDrawing)
{
    ParticleSystem& all = MakeLitSystem(0);
    all.GetLightsModule().ratio = 1.0f;
    Emit(all, 9);
    EXPECT_EQ(std::vector<bool>(9, true), Flags(all.GetStore()));

    // Zero draws nothing: the values after it are the first a fresh generator gives.
    ParticleSystem& none = MakeLitSystem(0);
    none.GetLightsModule().ResetRandom(3);
    none.GetLightsModule().ratio = 0.0f;
    Emit(none, 6);
    EXPECT_EQ(std::vector<bool>(6, false), Flags(none.GetStore()));
    none.GetLightsModule().ratio = 0.5f;
    Emit(none, 12);
    ParticleSystem& fresh = MakeLitSystem(0);
    fresh.GetLightsModule().ResetRandom(3);
    fresh.GetLightsModule().ratio = 0.5f;
    Emit(fresh, 12);
    std::vector<bool> later = Flags(none.GetStore());
    later.erase(later.begin(), later.begin() + 6);
    EXPECT_EQ(Flags(fresh.GetStore()), later);
}

TEST_F(ParticleLightsTest, AnEvenHalfLightsEverySecondParticleAcrossEmissions)
{
    ParticleSystem& system = MakeLitSystem(0);
    LightsModule& lights = system.GetLightsModule();
    lights.randomDistribution = false;
    lights.ratio = 0.5f;
    Emit(system, 3);
    Emit(system, 3);
    Emit(system, 1);
    EXPECT_EQ((std::vector<bool>{false, true, false, true, false, true, false}), Flags(system.GetStore()));
}

TEST_F(ParticleLightsTest, AHundredLitParticlesBuildAHundredLightsAndTheFirstTwentyVisibleAreSubmitted)
{
    Light& light = MakeTemplate(kLightPoint);
    ParticleSystem& system = MakeLitSystem(100);
    ParticleStore& store = system.GetStore();
    system.GetSettings().moveWithTransform = kParticleWorldSpace;
    for (size_t i = 0; i < 100; ++i)
    {
        store.lightBits.Set(i, true);
        // In a row before the camera, particles 10 .. 14 behind it.
        store.positionX[i] = 0.1f * static_cast<float>(i) - 5.0f;
        store.positionZ[i] = (i >= 10 && i < 15) ? 50.0f : -20.0f;
    }
    LightsModule& lights = system.GetLightsModule();
    lights.light = &light;
    BuildLightsOnce(system);
    ASSERT_EQ(100u, lights.GetActiveLightCount());
    EXPECT_LT(lights.GetActiveLight(0)->m_Owner, 0) << "a fresh identifier of its own";

    // A camera at the origin looking down −z.
    LightCullingInput input;
    input.worldToClip.SetPerspective(60.0f, 1.0f, 0.3f, 100.0f);
    input.viewDirection = Vector3f(0.0f, 0.0f, -1.0f);
    LightCullView view;
    view.forward = input.viewDirection;
    view.farDistance = 100.0f;
    view.input = &input;
    ActiveLights out;
    EXPECT_EQ(20u, lights.SubmitLights(view, out, kLightPoint));
    ASSERT_EQ(20u, out.lights.size());
    const size_t expected[] = {0, 9, 15, 24};
    for (size_t k : {size_t(0), size_t(9), size_t(10), size_t(19)})
    {
        const size_t particle = expected[k == 0 ? 0 : (k == 9 ? 1 : (k == 10 ? 2 : 3))];
        EXPECT_FLOAT_EQ(store.positionX[particle], out.lights[k].position.x) << k;
    }
    EXPECT_EQ(2, lights.GetActiveLight(0)->GetRefCount()) << "the list holds one more";
    EXPECT_EQ(0u, lights.SubmitLights(view, out, kLightSpot)) << "a point template lights only with points";
    ActiveLights all;
    lights.maxLights = 0;
    EXPECT_EQ(95u, lights.SubmitLights(view, all, kLightPoint)) << "no limit: every visible light";
}

TEST_F(ParticleLightsTest, LightsTakeTheParticleColourAndSizeAndASpotLooksAlongItsMotion)
{
    Light& light = MakeTemplate(kLightSpot);
    light.SetIntensity(2.0f);
    ParticleSystem& system = MakeLitSystem(2);
    ParticleStore& store = system.GetStore();
    system.GetSettings().moveWithTransform = kParticleWorldSpace;
    store.lightBits.Set(0, true);
    store.lightBits.Set(1, true);
    store.color[0] = ColorRGBA32(255, 0, 0, 51).GetUInt32();
    store.sizeX[0] = 3.0f;
    store.velocityY[0] = 4.0f; // particle 1 rests: it looks along x
    LightsModule& lights = system.GetLightsModule();
    lights.light = &light;
    BuildLightsOnce(system);
    ASSERT_EQ(2u, lights.GetActiveLightCount());
    const SharedLightData& moving = *lights.GetActiveLight(0);
    EXPECT_FLOAT_EQ(1.0f, moving.m_Color.r);
    EXPECT_FLOAT_EQ(0.0f, moving.m_Color.g);
    EXPECT_NEAR(2.0f * 0.2f, moving.m_Intensity, 1e-5f) << "the alpha scales the intensity";
    EXPECT_FLOAT_EQ(6.0f, moving.m_Range) << "size 3 times the range 2";
    EXPECT_NEAR(1.0f, moving.GetForwardAxis().y, 1e-5f);
    EXPECT_NEAR(1.0f, lights.GetActiveLight(1)->GetForwardAxis().x, 1e-5f);

    // The next update reuses the same lights; another template starts afresh.
    const SharedLightData* first = lights.GetActiveLight(0);
    BuildLightsOnce(system);
    EXPECT_EQ(first, lights.GetActiveLight(1)) << "taken back from the free list";
}

// A light follows the particle as it is drawn: its colour through the colour modules, its size through the size
// modules, the stored values unchanged.
TEST_F(ParticleLightsTest, LightsTakeTheColourAndSizeOverLifetimeOfTheirParticle)
{
    Light& light = MakeTemplate(kLightPoint);
    ParticleSystem& system = MakeLitSystem(1);
    ParticleStore& store = system.GetStore();
    store.lightBits.Set(0, true);
    store.color[0] = ColorRGBA32(255, 255, 255, 255).GetUInt32();
    store.sizeX[0] = 3.0f;
    ColorModule& color = system.GetColorModule();
    color.enabled = true;
    const GradientColorKey green[2] = {{0.0f, 1.0f, 0.0f, 1.0f, 0.0f}, {0.0f, 1.0f, 0.0f, 1.0f, 1.0f}};
    color.gradient.maxGradient.SetColorKeys(green, 2);
    SizeModule& size = system.GetSizeModule();
    size.enabled = true;
    size.curve.SetConstant(0.5f);
    LightsModule& lights = system.GetLightsModule();
    lights.light = &light;
    BuildLightsOnce(system);
    ASSERT_EQ(1u, lights.GetActiveLightCount());
    const SharedLightData& lit = *lights.GetActiveLight(0);
    EXPECT_FLOAT_EQ(0.0f, lit.m_Color.r);
    EXPECT_FLOAT_EQ(1.0f, lit.m_Color.g);
    EXPECT_FLOAT_EQ(3.0f, lit.m_Range) << "size 3 halved, times the range 2";
    EXPECT_EQ(ColorRGBA32(255, 255, 255, 255).GetUInt32(), store.color[0]);
    EXPECT_FLOAT_EQ(3.0f, store.sizeX[0]);
}

// Three sizes (2, 2, 16) make a range factor of the square root of x * y, or the cube root of all three for meshes.
TEST_F(ParticleLightsTest, ThreeSizesScaleTheRangeByTheirAreaOrForMeshesTheirVolume)
{
    Light& light = MakeTemplate(kLightPoint);
    ParticleSystem& system = MakeLitSystem(1);
    ParticleStore& store = system.GetStore();
    store.EnsureSize3D();
    store.lightBits.Set(0, true);
    store.sizeX[0] = 2.0f;
    store.sizeY[0] = 2.0f;
    store.sizeZ[0] = 16.0f;
    LightsModule& lights = system.GetLightsModule();
    lights.light = &light;
    ParticleSystemPlayState& state = system.GetPlayState();
    const struct
    {
        uint16_t mode;
        float range;
    } cases[] = {{kParticleRenderBillboard, 2.0f * 2.0f}, {kParticleRenderMesh, 2.0f * 4.0f}};
    for (const auto& c : cases)
    {
        state.rendererMode = c.mode;
        BuildLightsOnce(system);
        ASSERT_EQ(1u, lights.GetActiveLightCount());
        EXPECT_NEAR(c.range, lights.GetActiveLight(0)->m_Range, 1e-4f) << c.mode;
    }
}

// A camera's cull lights with the particles of the systems it draws only: a system whose renderer is not in its
// visible list adds no lights to it.
TEST_F(ParticleLightsTest, ACamerasCullTakesTheLightsOfTheSystemsItDrawsOnly)
{
    ParticleSystem& system = MakePlayingLitSystem();
    system.Step(0, 0.01f);
    ASSERT_EQ(3u, system.GetLightsModule().GetActiveLightCount());
    Vanto::Component* renderer = system.GetGameObject().QueryComponentByType(&TypeOf::ParticleSystemRenderer);
    if (renderer == nullptr)
    {
        EngineString error;
        renderer =
            AddComponentInternal(system.GetGameObject(), TypeOf::ParticleSystemRenderer.persistentTypeID, &error);
        ASSERT_NE(nullptr, renderer) << error.c_str();
    }
    Plane planes[6];
    LightCullingInput input = CameraLooking(planes);
    CullResults results;
    input.cullResults = &results;
    ActiveLights out;
    CullLights(GetLightManager(), input, out);
    EXPECT_EQ(1u, out.onScreenPointCount) << "the template alone: the camera does not draw the system";
    out.Clear();

    auto** visible = static_cast<BaseRenderer**>(VANTO_MALLOC(kMemTempJobAlloc, sizeof(BaseRenderer*)));
    visible[0] = static_cast<ParticleSystemRenderer*>(renderer);
    results.kindVisibleLists[kRendererKindParticleSystem] = visible;
    results.kindVisibleCounts[kRendererKindParticleSystem] = 1;
    CullLights(GetLightManager(), input, out);
    EXPECT_EQ(4u, out.onScreenPointCount) << "the template and the three particle lights";
    out.Clear();
}

TEST_F(ParticleLightsTest, WithoutATemplateNoLightsAreBuiltOrSubmitted)
{
    ParticleSystem& system = MakeLitSystem(4);
    for (size_t i = 0; i < 4; ++i)
        system.GetStore().lightBits.Set(i, true);
    LightsModule& lights = system.GetLightsModule();
    BuildLightsOnce(system);
    EXPECT_EQ(0u, lights.GetActiveLightCount());
    LightCullView view;
    ActiveLights out;
    EXPECT_EQ(0u, lights.SubmitLights(view, out, kLightPoint));
}
} // namespace

namespace
{
// Culled on the main thread after the frame's update, or while its jobs still run on a worker.
class ParticleLightCullingTest : public ParticleLightsTest, public testing::WithParamInterface<bool>
{
};

// A playing system's lights join a camera's light culling after the scene's point lights, counted with them.
TEST_P(ParticleLightCullingTest, LightCullingAsksThePlayingSystemsForTheirLights)
{
    ParticleSystem& system = MakePlayingLitSystem();
    LightsModule& lights = system.GetLightsModule();
    if (GetParam())
    {
        // The frame's jobs are still running on a worker when the camera culls its lights.
        CreateWorkerJobQueue("Particle Jobs", "Particle Worker", 1);
        ParticleSystem::BeginUpdate(0.01f);
    }
    else
    {
        system.Step(0, 0.01f);
        ASSERT_EQ(3u, lights.GetActiveLightCount());
    }

    Plane planes[6];
    const LightCullingInput input = CameraLooking(planes);
    ActiveLights out;
    CullLights(GetLightManager(), input, out);
    EXPECT_EQ(4u, out.onScreenPointCount) << "the template and the three particle lights";
    ASSERT_EQ(4u, out.lights.size());
    EXPECT_FALSE(ParticleSystem::JobsInFlight());
    ASSERT_EQ(3u, lights.GetActiveLightCount());
    EXPECT_EQ(lights.GetActiveLight(2), out.lights[3].lightData);
    out.Clear();
    if (GetParam())
    {
        ParticleSystem::EndUpdateAll();
        DestroyJobSystem();
    }
}

INSTANTIATE_TEST_SUITE_P(JobsInFlight, ParticleLightCullingTest, testing::Bool());
} // namespace
