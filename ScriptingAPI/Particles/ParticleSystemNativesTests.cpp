// The particle system through the API against the engine's natives: the walk over child systems
// plays, stops and asks each, and the particle records come out as the store holds them.

#include <gtest/gtest.h>

#include <string>

#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Scripting/ScriptingExceptionTestSupport.h"
#include "ScriptingAPI/Particles/ParticleSystem.h"
#include "ScriptingAPI/ScriptingApiEngineTestSupport.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace particlenativetests
{
using ApiParticleSystem = VantoEngine::ParticleSystem;

class ParticleSystemNativesTest : public scriptingapitests::ScriptingApiEngineTest
{
protected:
    ParticleSystemNativesTest() : ScriptingApiEngineTest("ParticleSystemNativesTests.dll") {}

    void SetUp() override
    {
        ScriptingApiEngineTest::SetUp();
        ::ParticleSystem::InitializeClass();
        GetMessageHandler().ResolveCallbacks();
    }

    void TearDown() override
    {
        DestroyGameObjects();
        ::ParticleSystem::CleanupClass();
        ScriptingApiEngineTest::TearDown();
    }

    ::ParticleSystem& MakeSystem(const char* name, ::ParticleSystem* parent = nullptr)
    {
        GameObject& gameObject = CreateGameObject(name, {"Transform"});
        if (parent != nullptr)
            EXPECT_TRUE(gameObject.QueryTransform()->SetParent(parent->GetGameObject().QueryTransform()));
        else
            Track(gameObject);
        return *static_cast<::ParticleSystem*>(
            AddComponentInternal(gameObject, TypeOf::ParticleSystem.persistentTypeID));
    }

    static ApiParticleSystem* Wrap(::ParticleSystem& system)
    {
        return static_cast<ApiParticleSystem*>(GetOrCreateScriptingWrapper(&system));
    }
};

TEST_F(ParticleSystemNativesTest, StopPlayAndIsAliveWalkTheChildSystems)
{
    ::ParticleSystem& root = MakeSystem("Root");
    ::ParticleSystem& child = MakeSystem("Child", &root);
    ApiParticleSystem* api = Wrap(root);
    EXPECT_TRUE(api->IsAlive());
    api->Stop(); // stop emitting: without particles both stop at once
    EXPECT_EQ(root.GetPlayState().playState, kParticleStopped);
    EXPECT_EQ(child.GetPlayState().playState, kParticleStopped);
    EXPECT_FALSE(api->IsAlive());

    api->Play(false);
    EXPECT_EQ(root.GetPlayState().playState, kParticlePlaying);
    EXPECT_EQ(child.GetPlayState().playState, kParticleStopped);
    EXPECT_TRUE(api->IsAlive(false));
    api->Play();
    EXPECT_EQ(child.GetPlayState().playState, kParticlePlaying);
    Wrap(root)->Stop(true, VantoEngine::ParticleSystemStopBehavior{0});
    EXPECT_FALSE(Wrap(child)->IsAlive());
}

TEST_F(ParticleSystemNativesTest, SettingsAndParticleRecordsComeFromTheEngine)
{
    ::ParticleSystem& system = MakeSystem("Particles");
    system.GetInitialModule().maxNumParticles = 250;
    size_t request = 2;
    size_t oldCount = 0;
    const size_t first = system.ReserveParticles(request, oldCount);
    ParticleStore& store = system.GetStore();
    for (size_t i = first; i < first + 2; ++i)
    {
        store.positionX[i] = store.positionY[i] = store.positionZ[i] = static_cast<float>(i);
        store.velocityX[i] = store.velocityY[i] = store.velocityZ[i] = 0.0f;
        store.animatedVelocityX[i] = store.animatedVelocityY[i] = store.animatedVelocityZ[i] = 0.0f;
        store.rotationZ[i] = 0.0f;
        store.sizeX[i] = 0.5f;
        store.color[i] = 0xFF00FF00u;
        store.randomSeed[i] = 7u;
        store.age[i] = 50.0f;
        store.lifetimeRate[i] = 0.5f;
    }
    ::ParticleSystem::CompactEmitted(store, first, oldCount, 2);

    ApiParticleSystem* api = Wrap(system);
    EXPECT_EQ(api->get_maxParticles(), 250);
    api->set_scalingMode(VantoEngine::ParticleSystemScalingMode{2});
    EXPECT_EQ(system.GetSettings().scalingMode, kParticleScaleShape);
    EXPECT_EQ(static_cast<int32_t>(api->get_scalingMode()), 2);
    EXPECT_EQ(static_cast<int32_t>(api->get_simulationSpace()), 0);

    auto* particles = scriptrt::NewArray<ApiParticleSystem::Particle>(4);
    ASSERT_EQ(api->GetParticles(particles), 2);
    const ApiParticleSystem::Particle& record = (*particles)[1];
    EXPECT_FLOAT_EQ(record.get_startLifetime(), 2.0f);
    EXPECT_FLOAT_EQ(record.get_remainingLifetime(), 1.0f);
    EXPECT_EQ(record.m_StartSize.z, 0.5f);
    EXPECT_EQ(record.m_AxisOfRotation.y, 1.0f);
    EXPECT_EQ(record.m_RandomSeed, 7u);
    EXPECT_EQ(api->GetParticles(scriptrt::NewArray<ApiParticleSystem::Particle>(1)), 1);

    // The current size and colour go through the size and colour modules; the record's own stay.
    EXPECT_EQ(record.GetCurrentSize(api), 0.5f);
    EXPECT_EQ(record.GetCurrentColor(api).r, 0);
    EXPECT_EQ(record.GetCurrentColor(api).g, 255);
    system.GetSizeModule().enabled = true;
    system.GetSizeModule().curve.SetConstant(3.0f);
    system.GetColorModule().enabled = true;
    system.GetColorModule().gradient.minMaxState = kMinMaxGradientConstantColor;
    system.GetColorModule().gradient.maxColor = ColorRGBA32(255, 128, 255, 255);
    EXPECT_EQ(record.GetCurrentSize(api), 1.5f);
    const VantoEngine::Color32 tinted = record.GetCurrentColor(api);
    EXPECT_EQ(tinted.g, (255 * 129) >> 8);
    EXPECT_EQ(tinted.a, 255);
    EXPECT_EQ(record.m_StartSize.x, 0.5f);
}
// The three setters the game's effects use: the next step emits by the new rate, from the new radius,
// or not at all; each marks the system as changed by a script.
TEST_F(ParticleSystemNativesTest, TheEmissionAndShapeSettersChangeTheNextStep)
{
    ::ParticleSystem& system = MakeSystem("Effect");
    system.GetInitialModule().startLifetime.SetConstant(100.0f);
    system.GetShapeModule().type = ShapeModule::kSphereSurface;
    system.Play();
    ApiParticleSystem* api = Wrap(system);
    ApiParticleSystem::MinMaxCurve rate;
    rate.m_Mode = 0;
    rate.set_constant(60.0f);
    api->get_emission().set_rateOverTime(rate);
    EXPECT_EQ(api->get_emission().get_rateOverTime().get_constant(), 60.0f);
    EXPECT_TRUE(system.GetPlayState().needsFullSimulation);
    system.Step(0, 0.5f);
    // Half a second at 60 a second, give or take the carried fraction.
    EXPECT_NEAR(static_cast<float>(system.GetParticleCount()), 30.0f, 1.0f);

    api->get_shape().set_radius(0.0f);
    EXPECT_EQ(system.GetShapeModule().radius, 0.0f) << "stored unclamped";
    ::ParticleSystem::SyncJobs(true);
    system.GetInitialModule().startSpeed.SetConstant(0.0f);
    system.ClearParticles();
    system.Step(0, 0.5f);
    const size_t count = system.GetParticleCount();
    ASSERT_GE(count, 29u);
    for (size_t i = 0; i < count; ++i)
        EXPECT_EQ(
            Vector3f(system.GetStore().positionX[i], system.GetStore().positionY[i], system.GetStore().positionZ[i]),
            Vector3f::zero);

    api->get_emission().set_enabled(false);
    system.Step(0, 0.5f);
    EXPECT_EQ(system.GetParticleCount(), count);
}

TEST_F(ParticleSystemNativesTest, TwoConstantsRoundTripThroughTheEngineCurve)
{
    ::ParticleSystem& system = MakeSystem("Particles");
    ApiParticleSystem* api = Wrap(system);
    ApiParticleSystem::MinMaxCurve rate;
    rate.m_Mode = 3;
    rate.m_ConstantMin = 2.0f;
    rate.m_ConstantMax = 8.0f;
    api->get_emission().set_rateOverTime(rate);
    const MinMaxCurve& stored = system.GetEmissionModule().rateOverTime;
    EXPECT_EQ(stored.scalar, 8.0f);
    EXPECT_EQ(stored.minCurve.GetKey(0).value, 0.25f);
    EXPECT_EQ(stored.maxCurve.GetKey(0).value, 1.0f);
    const ApiParticleSystem::MinMaxCurve back = api->get_emission().get_rateOverTime();
    EXPECT_EQ(back.m_Mode, 3);
    EXPECT_EQ(back.m_ConstantMin, 2.0f);
    EXPECT_EQ(back.m_ConstantMax, 8.0f);

    rate.m_ConstantMin = rate.m_ConstantMax = 0.0f;
    api->get_emission().set_rateOverTime(rate);
    EXPECT_EQ(stored.scalar, 0.001f);
    EXPECT_EQ(stored.maxCurve.GetKey(0).value, 0.0f);
}

TEST_F(ParticleSystemNativesTest, AnUnknownCurveModeIsRefusedAndTheStoredRateKept)
{
    ::ParticleSystem& system = MakeSystem("Particles");
    ApiParticleSystem* api = Wrap(system);
    ApiParticleSystem::MinMaxCurve rate;
    rate.m_Mode = 0;
    rate.m_ConstantMax = 25.0f;
    api->get_emission().set_rateOverTime(rate);
    for (const int mode : {4, -1, 1000})
    {
        rate.m_Mode = mode;
        rate.m_ConstantMax = 99.0f;
        const std::string raised = scriptingtests::Raised([&] { api->get_emission().set_rateOverTime(rate); });
        EXPECT_NE(raised.find("Unknown MinMaxCurve mode " + std::to_string(mode)), std::string::npos) << raised;
        const MinMaxCurve& stored = system.GetEmissionModule().rateOverTime;
        EXPECT_EQ(stored.minMaxState, kMinMaxCurveConstant);
        EXPECT_EQ(stored.scalar, 25.0f);
    }
}

TEST_F(ParticleSystemNativesTest, SimulateWithRestartLeavesTheSystemPausedAtTheTime)
{
    ::ParticleSystem& system = MakeSystem("Particles");
    system.GetInitialModule().startLifetime.SetConstant(100.0f);
    Wrap(system)->Simulate(1.0f, false, true);
    EXPECT_EQ(system.GetPlayState().playState, kParticlePaused);
    EXPECT_NEAR(system.GetPlayState().timeInCycle, 1.0f, 0.021f);
    EXPECT_NEAR(static_cast<float>(system.GetParticleCount()), 10.0f, 1.0f);
}
TEST_F(ParticleSystemNativesTest, AModuleWithoutItsSystemRaisesTheModuleMessage)
{
    const ApiParticleSystem::EmissionModule loose{};
    const std::string raised = scriptingtests::Raised([&] { loose.set_enabled(true); });
    EXPECT_NE(raised.find("Do not create your own module instances, get them from a ParticleSystem instance"),
              std::string::npos)
        << raised;
}
} // namespace particlenativetests
