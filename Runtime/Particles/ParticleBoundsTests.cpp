// The emitter's space and scale, the particles' bounds, and catching up after culling.
#include <gtest/gtest.h>

#include "Runtime/Objects/Transform.h"
#include "Runtime/Particles/TestData/ParticleWorldTestSupport.h"

namespace particletests
{
namespace
{
using ParticleBoundsTest = ParticleWorldTest;

// Particles are stored in groups of four, so five of them take eight slots. Slots 5 to 7 must
// repeat particle 4, with position 4, velocity 2 * 4 = 8 and age 10 * 4 = 40; bounds taken over
// whole groups then gain no stray point.
TEST_F(ParticleBoundsTest, FiveParticlesPadTheirGroupWithCopiesOfTheLast)
{
    ParticleSystem& system = MakeSystem();
    system.GetPlayState().needsFullSimulation = true; // exact bounds, from the particles
    AddParticles(system, 5, 10.0f);
    ParticleStore& store = system.GetStore();
    for (size_t i = 0; i < 5; ++i)
    {
        store.positionX[i] = static_cast<float>(i);
        store.velocityY[i] = 2.0f * static_cast<float>(i);
        store.age[i] = 10.0f * static_cast<float>(i);
    }
    system.ComputeBounds();
    for (size_t i = 5; i < 8; ++i)
    {
        EXPECT_EQ(store.positionX.data()[i], 4.0f);
        EXPECT_EQ(store.velocityY.data()[i], 8.0f);
        EXPECT_EQ(store.age.data()[i], 40.0f);
    }
    const float margin = 0.71f;
    EXPECT_FLOAT_EQ(system.GetPlayState().boundsMin.x, -margin);
    EXPECT_FLOAT_EQ(system.GetPlayState().boundsMax.x, 4.0f + margin);
}

// With no particles there are no positions to enclose, so the box shrinks to the emitter's world
// position. The size margin still applies: 1.42 is the start size 2 times the 0.71 that the test
// above adds.
TEST_F(ParticleBoundsTest, AnEmptyWorldSpaceSystemIsAPointAtTheEmitterGrownByTheSizeMargin)
{
    ParticleSystem& system = MakeSystem();
    system.GetSettings().moveWithTransform = kParticleWorldSpace;
    system.GetInitialModule().startSize.SetConstant(2.0f);
    system.GetGameObject().QueryTransform()->SetPosition(Vector3f(3.0f, 4.0f, 5.0f));
    system.GetEmissionModule().enabled = false;
    system.Stop(kParticleStopEmittingAndClear);
    system.Play();
    RunFrame(kTestFrame);
    ASSERT_EQ(system.GetParticleCount(), 0u);
    Vector3f centre;
    Vector3f extents;
    system.GetBoundsCentreExtents(centre, extents);
    EXPECT_EQ(centre, Vector3f(3.0f, 4.0f, 5.0f));
    EXPECT_NEAR(extents.x, 1.42f, 1e-5f);
    EXPECT_NEAR(extents.z, 1.42f, 1e-5f);
}

// A system that may be culled is bounded from its settings: the particles never leave that box.
TEST_F(ParticleBoundsTest, ConservativeBoundsHoldEveryParticleOfACullableSystem)
{
    ParticleSystem& system = MakeSystem();
    system.GetInitialModule().startLifetime.SetConstant(2.0f);
    // Gravity adds speed with age, so the box has to cover the fall over the whole 2 second life
    // as well as the start speed.
    system.GetInitialModule().gravityModifier.SetConstant(0.5f);
    system.GetEmissionModule().rateOverTime.SetConstant(200.0f);
    system.Stop(kParticleStopEmittingAndClear);
    system.Play();
    ASSERT_TRUE(system.GetPlayState().proceduralCapable);
    for (int frame = 0; frame < 90; ++frame)
        RunFrame(kTestFrame);
    const ParticleSystemPlayState& state = system.GetPlayState();
    const ParticleStore& store = system.GetStore();
    // At 200 births a second and a life of 2 seconds the store settles near 400; more than 300
    // alive shows that emission ran for over 1.5 seconds, long enough for old particles to be far
    // out.
    ASSERT_GT(store.GetCount(), 300u);
    for (size_t i = 0; i < store.GetCount(); ++i)
    {
        const Vector3f p(store.positionX[i], store.positionY[i], store.positionZ[i]);
        for (int axis = 0; axis < 3; ++axis)
        {
            ASSERT_GE(p[axis], state.boundsMin[axis]) << i;
            ASSERT_LE(p[axis], state.boundsMax[axis]) << i;
        }
    }
}

// The catch-up drops whole cycles: 12.5 seconds of absence leave 2.5 on the cycle's clock. With a
// life of 1 second only the births of the last second are alive, about ten.
TEST_F(ParticleBoundsTest, ALoopingSystemCulledForTwelveAndAHalfSecondsCatchesUpTwoAndAHalf)
{
    ParticleSystem& system = MakeSystem();
    system.GetInitialModule().startLifetime.SetConstant(1.0f);
    RunFrame(kTestFrame);
    ParticleSystemPlayState& state = system.GetPlayState();
    ASSERT_TRUE(state.proceduralCapable);
    system.OnBecameInvisible();
    ASSERT_TRUE(state.culled);
    EXPECT_FALSE(system.IsInRegistry());
    RunFrame(kTestFrame);
    EXPECT_NEAR(state.timeInCycle, kTestFrame, 1e-4f) << "a culled system is not simulated";
    // Clock and store go back to zero and the cull time is moved into the past, so what is found
    // after OnBecameVisible comes from the catch-up alone, without any waiting.
    state.timeInCycle = 0.0f;
    system.ClearParticles();
    state.cullTime = CurrentParticleTime() - 12.5;
    system.OnBecameVisible();
    EXPECT_FALSE(state.culled);
    EXPECT_NEAR(state.timeInCycle, 2.5f, 1e-3f);
    EXPECT_NEAR(static_cast<float>(system.GetParticleCount()), 10.0f, 1.0f);
    EXPECT_EQ(state.playState, kParticlePlaying);
    EXPECT_TRUE(system.IsInRegistry());
}

TEST_F(ParticleBoundsTest, ASystemStoppedWhileCulledEmitsOnlyUpToItsStop)
{
    ParticleSystem& system = MakeSystem();
    system.GetInitialModule().startLifetime.SetConstant(1.5f);
    RunFrame(kTestFrame);
    system.Cull();
    ParticleSystemPlayState& state = system.GetPlayState();
    system.ClearParticles();
    state.timeInCycle = 0.0f;
    // One reading of the clock serves both times, which keeps the gap between them exact and lets
    // the last check compare the stop time for equality.
    const double now = CurrentParticleTime();
    state.cullTime = now - 3.0;
    // The stop falls 2 seconds into the 3 second absence. A life of 1.5 seconds keeps only what
    // was born after 1.5, so half a second of births remains: at ten a second, 5.
    state.stopTime = now - 1.0;
    state.emissionStopped = true;
    system.OnBecameVisible();
    // Two seconds of emission, then a second without: what was born in the last half second of it lives.
    EXPECT_NEAR(static_cast<float>(system.GetParticleCount()), 5.0f, 1.0f);
    EXPECT_TRUE(state.emissionStopped);
    EXPECT_EQ(state.stopTime, now - 1.0);
}

TEST_F(ParticleBoundsTest, ANonLoopingSystemThatExpiredWhileCulledIsStoppedWithoutSimulating)
{
    ParticleSystem& system = MakeSystem();
    system.GetSettings().looping = false;
    system.GetInitialModule().startLifetime.SetConstant(1.0f);
    RunFrame(kTestFrame);
    system.Cull();
    // Thirty seconds outlast the single cycle and the 1 second life of its last particle, so
    // nothing can be alive and the state goes straight to stopped.
    system.GetPlayState().cullTime = CurrentParticleTime() - 30.0;
    system.OnBecameVisible();
    EXPECT_EQ(system.GetParticleCount(), 0u);
    EXPECT_EQ(system.GetPlayState().playState, kParticleStopped);
}

TEST_F(ParticleBoundsTest, AScriptChangedOrWorldSpaceSystemIsNeverCulled)
{
    ParticleSystem& system = MakeSystem();
    system.GetPlayState().needsFullSimulation = true;
    system.OnBecameInvisible();
    EXPECT_FALSE(system.GetPlayState().culled);
    system.GetSettings().moveWithTransform = kParticleWorldSpace;
    EXPECT_FALSE(system.IsProceduralCapable());
    system.GetSettings().moveWithTransform = kParticleLocalSpace;
    // needsFullSimulation is still set here, so IsProceduralCapable judges the settings and
    // modules and not that flag; OnBecameInvisible is what honours it.
    EXPECT_TRUE(system.IsProceduralCapable());
    system.GetNoiseModule().enabled = true;
    EXPECT_FALSE(system.IsProceduralCapable());
}

// A world-space sphere under an emitter scaled by 2: scaling mode 2 scales the shape only, mode 0 the
// velocities too.
TEST_F(ParticleBoundsTest, ScalingModeTwoScalesTheShapeButNotTheParticles)
{
    struct ScaleCase
    {
        int32_t mode;
        // Distance from the emitter at birth: a sphere surface of radius 1, doubled by the scale
        // in each of the three modes.
        float reach;
        float speed;
        float particleScale;
    };
    for (const ScaleCase& scale :
         {ScaleCase{kParticleScaleShape, 2.0f, 5.0f, 1.0f}, ScaleCase{kParticleScaleHierarchy, 2.0f, 10.0f, 2.0f},
          ScaleCase{kParticleScaleLocal, 2.0f, 10.0f, 2.0f}})
    {
        ParticleSystem& system = MakeSystem();
        system.GetSettings().moveWithTransform = kParticleWorldSpace;
        system.GetSettings().scalingMode = scale.mode;
        system.GetShapeModule().type = ShapeModule::kSphereSurface;
        system.GetInitialModule().maxNumParticles = 2000;
        system.GetEmissionModule().enabled = false;
        Transform& transform = *system.GetGameObject().QueryTransform();
        transform.SetPosition(Vector3f(10.0f, 0.0f, 0.0f));
        transform.SetLocalScale(Vector3f(2.0f, 2.0f, 2.0f));
        // PrepareUpdate runs after the transform is set and before Emit, so that the births use
        // the new position and scale.
        system.PrepareUpdate(kTestFrame);
        system.Emit(0, 1000, 0.0f, 0.0f, 0.0f);
        const ParticleStore& store = system.GetStore();
        ASSERT_EQ(store.GetCount(), 1000u);
        for (size_t i = 0; i < store.GetCount(); ++i)
        {
            // World-space particles carry the emitter's position, so it is taken off before the
            // distance is measured.
            const Vector3f offset =
                Vector3f(store.positionX[i], store.positionY[i], store.positionZ[i]) - Vector3f(10.0f, 0.0f, 0.0f);
            ASSERT_NEAR(Magnitude(offset), scale.reach, 1e-3f) << "mode " << scale.mode;
            ASSERT_NEAR(Magnitude(Vector3f(store.velocityX[i], store.velocityY[i], store.velocityZ[i])), scale.speed,
                        1e-3f)
                << "mode " << scale.mode;
        }
        EXPECT_EQ(system.GetPlayState().particleScale,
                  Vector3f(scale.particleScale, scale.particleScale, scale.particleScale));
    }
}
} // namespace
} // namespace particletests
