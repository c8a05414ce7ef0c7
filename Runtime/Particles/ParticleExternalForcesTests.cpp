// Wind sources pushing particles: directional winds everywhere, spherical winds toward their centre inside their
// radius, gathered from the terrain module's list before the update.
#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Core/Interfaces/ITerrainManager.h"
#include "Runtime/Core/Math/QuaternionMath.h"
#include "Runtime/Particles/TestData/ParticleWorldTestSupport.h"

namespace
{
constexpr float kWholeSecond[4] = {1.0f, 1.0f, 1.0f, 1.0f};
using particletests::AddParticles;
using particletests::ParticleWorldTest;

// A terrain module whose only service is a list of wind sources.
class WindOnlyTerrain final : public ITerrainManager
{
public:
    void OffsetLoadedTerrainLightmapIndices(const AwakeFromLoadQueue&, int32_t, int32_t) override {}
    void ShiftTerrainLightmapIndices(int32_t, int32_t, int32_t, int32_t) override {}
    void CollectWindSources(dynamic_array<WindSourceState>& sources) override
    {
        for (const WindSourceState& source : winds)
            sources.push_back(source);
    }
    std::vector<WindSourceState> winds;
};

class ParticleExternalForcesTest : public ParticleWorldTest
{
protected:
    void SetUp() override
    {
        ParticleWorldTest::SetUp();
        m_PreviousTerrain = GetITerrainManager();
        SetITerrainManager(&m_Terrain);
    }
    void TearDown() override
    {
        SetITerrainManager(m_PreviousTerrain);
        ParticleWorldTest::TearDown();
    }

    // A world-space system at rest with the module on and particles at the given x positions.
    ParticleSystem& MakeWindySystem(std::initializer_list<float> xs)
    {
        ParticleSystem& system = MakeSystem();
        system.Stop(kParticleStopEmittingAndClear);
        system.GetEmissionModule().enabled = false;
        system.GetSettings().moveWithTransform = kParticleWorldSpace;
        system.GetExternalForcesModule().enabled = true;
        system.Play();
        AddParticles(system, xs.size(), 100.0f);
        size_t i = 0;
        for (float x : xs)
            system.GetStore().positionX[i++] = x;
        return system;
    }

    static Vector3f VelocityOf(const ParticleSystem& system, size_t i)
    {
        const ParticleStore& store = system.GetStore();
        return Vector3f(store.velocityX[i], store.velocityY[i], store.velocityZ[i]);
    }

    WindOnlyTerrain m_Terrain;
    ITerrainManager* m_PreviousTerrain = nullptr;
};

TEST_F(ParticleExternalForcesTest, ADirectionalWindAddsItsScaledZAxisToEveryVelocity)
{
    // Turned so that its z axis points along world x, and stretched 3 times along it: the push is not normalised.
    WindSourceState wind;
    wind.localToWorld.SetTRS(Vector3f(50.0f, 0.0f, 0.0f), AxisAngleToQuaternion(Vector3f(0.0f, 1.0f, 0.0f), 1.5707964f),
                             Vector3f(1, 1, 3));
    wind.main = 2.0f;
    m_Terrain.winds.push_back(wind);
    ParticleSystem& system = MakeWindySystem({0.0f, -40.0f, 300.0f});
    system.GetExternalForcesModule().multiplier = 0.5f;
    system.Step(0, 0.1f);
    for (size_t i = 0; i < 3; ++i)
    {
        const Vector3f v = VelocityOf(system, i);
        EXPECT_NEAR(0.3f, v.x, 1e-5f) << i;
        EXPECT_NEAR(0.0f, v.y, 1e-5f) << i;
        EXPECT_NEAR(0.0f, v.z, 1e-5f) << i;
    }
    EXPECT_TRUE(system.GetPlayState().windForces.empty()) << "the records live for one update";
}

// Particles born spread over the steps of a frame feel a steady wind from their birth: over the part of the step
// they were born in and every later step, so each one's velocity is the wind times the time it has lived.
TEST_F(ParticleExternalForcesTest, NewParticlesFeelTheWindOverThePartOfTheStepTheyWereBornIn)
{
    WindSourceState wind;
    wind.main = 2.0f;
    m_Terrain.winds.push_back(wind);
    m_Time->SetFixedDeltaTime(0.02f);
    ParticleSystem& system = MakeSystem();
    system.Stop(kParticleStopEmittingAndClear);
    system.GetSettings().moveWithTransform = kParticleWorldSpace;
    system.GetShapeModule().enabled = false;
    system.GetInitialModule().startSpeed.scalar = 0.0f;
    system.GetInitialModule().startLifetime.scalar = 5.0f;
    system.GetEmissionModule().rateOverTime.scalar = 70.0f;
    system.GetExternalForcesModule().enabled = true;
    system.Play();
    for (int frame = 0; frame < 3; ++frame)
        system.Step(kParticleUseFixedStep, 0.1f);
    const ParticleStore& store = system.GetStore();
    ASSERT_GE(store.GetCount(), 15u);
    for (size_t i = 0; i < store.GetCount(); ++i)
    {
        const float lived = store.age[i] / 100.0f / store.lifetimeRate[i];
        EXPECT_NEAR(2.0f * lived, store.velocityZ[i], 1e-4f) << i;
    }
}

// A fast particle reaches a spherical wind far from where the frame's first step found it: the bounds that pick the
// spheres follow it from step to step.
TEST_F(ParticleExternalForcesTest, ASphereReachedInALaterStepOfTheFramePushes)
{
    WindSourceState wind;
    wind.mode = 1;
    wind.radius = 3.0f;
    wind.main = 10.0f;
    wind.localToWorld.SetTranslate(Vector3f(30.0f, 0.0f, 0.0f));
    m_Terrain.winds.push_back(wind);
    m_Time->SetFixedDeltaTime(0.02f);
    ParticleSystem& system = MakeWindySystem({0.0f});
    // Nothing but the particle itself widens the bounds.
    system.GetInitialModule().startSpeed.scalar = 0.0f;
    system.GetShapeModule().enabled = false;
    system.GetStore().velocityX[0] = 400.0f;
    // Five steps of 8 units: the fourth ends at 32, inside the sphere, and the fifth is pulled back towards 30.
    system.Step(kParticleUseFixedStep, 0.1f);
    EXPECT_LT(system.GetStore().velocityX[0], 400.0f);
}

TEST_F(ParticleExternalForcesTest, ASphericalWindFallsOffWithTheSquareOfTheDistanceAndSparesItsCentre)
{
    WindSourceState wind;
    wind.mode = 1;
    wind.radius = 4.0f;
    wind.main = 1.0f;
    m_Terrain.winds.push_back(wind);
    // At the centre, just off it, at half the radius, at the radius and beyond it.
    ParticleSystem& system = MakeWindySystem({0.0f, 0.01f, 2.0f, 4.0f, 6.0f});
    ParticleSystemPlayState& state = system.GetPlayState();
    state.boundsMin = Vector3f(-1.0f, -1.0f, -1.0f);
    state.boundsMax = Vector3f(7.0f, 1.0f, 1.0f);
    ExternalForcesModule::GatherWindData(state);
    system.GetExternalForcesModule().Update(system.GetSettings(), state, system.GetStore(), 0, 5, kWholeSecond);
    const float expected[] = {0.0f, -1.0f, -0.75f, 0.0f, 0.0f};
    for (size_t i = 0; i < 5; ++i)
    {
        EXPECT_NEAR(expected[i], VelocityOf(system, i).x, 1e-4f) << i;
        EXPECT_TRUE(std::isfinite(VelocityOf(system, i).y)) << i;
    }
}

TEST_F(ParticleExternalForcesTest, ASphereOutsideTheBoundsChangesNothingEvenForParticlesInsideIt)
{
    WindSourceState wind;
    wind.mode = 1;
    wind.radius = 2.0f;
    wind.main = 5.0f;
    m_Terrain.winds.push_back(wind);
    // The particle sits in the sphere, but the bounds (of the last update) lie far from it.
    ParticleSystem& system = MakeWindySystem({1.0f});
    ParticleSystemPlayState& state = system.GetPlayState();
    state.boundsMin = Vector3f(10.0f, 10.0f, 10.0f);
    state.boundsMax = Vector3f(11.0f, 11.0f, 11.0f);
    ExternalForcesModule::GatherWindData(state);
    system.GetExternalForcesModule().Update(system.GetSettings(), state, system.GetStore(), 0, 1, kWholeSecond);
    EXPECT_EQ(Vector3f::zero, VelocityOf(system, 0));
}

TEST_F(ParticleExternalForcesTest, NoWindSourcesAndNoTerrainModuleLeaveTheVelocitiesAlone)
{
    ParticleSystem& system = MakeWindySystem({0.0f, 1.0f});
    system.Step(0, 0.1f);
    SetITerrainManager(nullptr);
    system.Step(0, 0.1f);
    EXPECT_EQ(Vector3f::zero, VelocityOf(system, 0));
    EXPECT_EQ(Vector3f::zero, VelocityOf(system, 1));
}

TEST(ParticleWindStrength, PulsingFollowsThreeCosinesAndNoMagnitudeKeepsTheMainValue)
{
    for (double time : {0.0, 0.7, 13.25})
        EXPECT_EQ(3.0f, ExternalForcesModule::PulsedStrength(3.0f, 0.0f, 2.0f, time)) << time;
    EXPECT_NEAR(2.0f * (1.0f + 0.5f * 3.0f * 0.333f), ExternalForcesModule::PulsedStrength(2.0f, 0.5f, 1.0f, 0.0),
                1e-6f);
    // a = π at time 1 and frequency 1.
    const float a = 3.14159265f;
    EXPECT_NEAR(1.0f + (std::cos(a) + std::cos(0.375f * a) + std::cos(0.05f * a)) * 0.333f,
                ExternalForcesModule::PulsedStrength(1.0f, 1.0f, 1.0f, 1.0), 1e-5f);
}
} // namespace
