// Restarting at a time: the window that can still hold live particles, the emission counted in front
// of it, prewarm and its precision check.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Runtime/Particles/TestData/ParticleWorldTestSupport.h"
#include "Testing/LogCapture.h"

namespace particletests
{
namespace
{
class ParticleRestartTest : public ParticleWorldTest
{
protected:
    ParticleSystem& MakeRestartSystem(bool looping, float lifetime)
    {
        ParticleSystem& system = MakeSystem();
        system.GetSettings().looping = looping;
        system.GetSettings().autoRandomSeed = false;
        system.GetSettings().randomSeed = 11u;
        system.GetInitialModule().startLifetime.SetConstant(lifetime);
        return system;
    }
};

TEST_F(ParticleRestartTest, RestartingALoopingSystemSimulatesTheTimeFromAFreshStart)
{
    ParticleSystem& system = MakeRestartSystem(true, 1.0f);
    system.Simulate(kParticleSimulateRestart | kParticleUseFixedStep, 2.5f);
    const ParticleSystemPlayState& state = system.GetPlayState();
    EXPECT_NEAR(state.timeInCycle, 2.5f, 0.021f);
    EXPECT_EQ(state.playState, kParticlePaused);
    EXPECT_FALSE(system.IsInRegistry());
    // A second's worth of a rate of 10 is alive.
    EXPECT_NEAR(static_cast<float>(system.GetParticleCount()), 10.0f, 1.0f);
    // A paused system stays as it is through frames until it plays again.
    RunFrame(1.0f / 30.0f);
    EXPECT_NEAR(state.timeInCycle, 2.5f, 0.021f);
    system.Play();
    RunFrame(1.0f / 30.0f);
    EXPECT_GT(state.timeInCycle, 2.5f);
}

TEST_F(ParticleRestartTest, RestartingPastTheLastParticleLeavesTheSystemStoppedAndCleared)
{
    ParticleSystem& system = MakeRestartSystem(false, 2.0f);
    RunFrame(0.5f);
    ASSERT_GT(system.GetParticleCount(), 0u);
    LogCapture log;
    system.Simulate(kParticleSimulateRestart | kParticleUseFixedStep, 100.0f);
    EXPECT_EQ(system.GetParticleCount(), 0u);
    EXPECT_EQ(system.GetPlayState().playState, kParticleStopped);
    EXPECT_FALSE(system.IsAlive());
    EXPECT_EQ(log.Count(), 0u);
}

// A restart time a script got wrong leaves a system that plays normally afterwards.
TEST_F(ParticleRestartTest, ARestartAtAnUnusableTimeLeavesASystemThatPlaysOn)
{
    const float times[] = {std::nanf(""), INFINITY, -1.0f, 1.0e30f};
    for (const bool looping : {true, false})
        for (const float t : times)
        {
            ParticleSystem& system = MakeRestartSystem(looping, 100.0f);
            LogCapture log;
            system.Simulate(kParticleSimulateRestart | kParticleUseFixedStep, t);
            system.Stop(kParticleStopEmittingAndClear);
            system.Play();
            for (int i = 0; i < 15; ++i)
                RunFrame(1.0f / 30.0f);
            const ParticleSystemPlayState& state = system.GetPlayState();
            EXPECT_TRUE(std::isfinite(state.timeInCycle)) << looping << " " << t;
            EXPECT_NEAR(static_cast<float>(system.GetParticleCount()), 5.0f, 1.0f) << looping << " " << t;
        }
}

TEST_F(ParticleRestartTest, TheWindowBeforeTheRestartTimeIsReplayedAsACounterOnly)
{
    m_Time->SetFixedDeltaTime(0.02f);
    ParticleSystem& system = MakeRestartSystem(false, 2.0f);
    system.GetEmissionModule().rateOverTime.SetConstant(10.1f);
    system.Stop(kParticleStopEmittingAndClear);
    system.Play(false);
    float simTime = 0.0f;
    ASSERT_TRUE(system.PlanRestart(simTime, 6.0f));
    EXPECT_NEAR(simTime, 2.0f, 0.021f);
    EXPECT_NEAR(system.GetPlayState().timeInCycle, 4.0f, 0.021f);
    EXPECT_EQ(system.GetParticleCount(), 0u) << "counted, not emitted";
    // [4, 8] at 10.1 a second counts 40.4 particles: the phase carries the 0.4.
    EXPECT_NEAR(system.GetPlayState().emissionState.accumulator, 0.4001f, 0.03f);

    system.Simulate(kParticleSimulateRestart | kParticleUseFixedStep, 6.0f);
    // Emission ran from 4 s to the end of the cycle at 5 s, and those particles live until 6 s and after.
    EXPECT_NEAR(static_cast<float>(system.GetParticleCount()), 10.0f, 1.0f);
    EXPECT_EQ(system.GetPlayState().playState, kParticlePaused);
}

TEST_F(ParticleRestartTest, PrewarmFillsTheSteadyStateOnPlay)
{
    ParticleSystem& system = MakeRestartSystem(true, 1.0f);
    system.GetSettings().prewarm = true;
    system.Stop(kParticleStopEmittingAndClear);
    system.Play();
    EXPECT_NEAR(static_cast<float>(system.GetParticleCount()), 10.0f, 1.0f);
    EXPECT_EQ(system.GetPlayState().playState, kParticlePlaying);
    EXPECT_EQ(system.GetPlayState().timeInCycle, 0.0f);
    EXPECT_TRUE(system.IsInRegistry());
}

TEST_F(ParticleRestartTest, AHugeDurationWithPrewarmReportsThePrecisionIssue)
{
    ParticleSystem& system = MakeRestartSystem(true, 5.0f);
    system.GetSettings().prewarm = true;
    system.GetSettings().lengthInSec = 1e7f;
    LogCapture log;
    system.Stop(kParticleStopEmittingAndClear);
    system.Play();
    const char* const message =
        "Precision issue while prewarming particle system - 'Duration' or 'Start Lifetime' is likely a too large "
        "value.";
    ASSERT_EQ(log.CountOf(message), 1u);
    for (const LogCapture::Message& entry : log.Messages())
    {
        if (entry.text == message)
        {
            EXPECT_EQ(entry.instanceID, system.GetInstanceID());
        }
    }
    EXPECT_EQ(system.GetParticleCount(), 0u);
}
// A local-space system restarts in closed form: each particle is where its start speed and gravity
// take it in its age, remaking the batches gives the same particles, and the limit cuts the batches.
TEST_F(ParticleRestartTest, ARestartInClosedFormPlacesEachParticleByItsAge)
{
    ParticleSystem& system = MakeRestartSystem(true, 2.0f);
    system.GetInitialModule().gravityModifier.SetConstant(1.0f);
    system.GetShapeModule().enabled = false;
    system.GetSettings().prewarm = true;
    system.Simulate(kParticleSimulateRestart | kParticleUseFixedStep, 0.0f);
    ASSERT_FALSE(system.GetPlayState().proceduralBatches.empty());
    const ParticleStore& store = system.GetStore();
    EXPECT_NEAR(static_cast<float>(store.GetCount()), 20.0f, 1.0f);
    for (size_t i = 0; i < store.GetCount(); ++i)
    {
        const float t = store.age[i] * 0.01f / store.lifetimeRate[i];
        EXPECT_NEAR(store.positionZ[i], 5.0f * t, 1e-3f) << i;
        EXPECT_NEAR(store.positionY[i], 0.5f * kTestGravity * t * t, 1e-3f) << i;
        EXPECT_NEAR(store.velocityY[i], kTestGravity * t, 1e-3f) << i;
    }
    const std::vector<float> first(store.positionY.begin(), store.positionY.end());
    system.SimulateProcedural();
    EXPECT_EQ(std::vector<float>(store.positionY.begin(), store.positionY.end()), first);

    system.GetInitialModule().maxNumParticles = 7;
    system.Simulate(kParticleSimulateRestart | kParticleUseFixedStep, 0.0f);
    int64_t recorded = 0;
    for (const ParticleEmissionBatch& batch : system.GetPlayState().proceduralBatches)
        recorded += batch.count;
    EXPECT_LE(recorded, 7);
    EXPECT_LE(store.GetCount(), 7u);
}
} // namespace
} // namespace particletests
