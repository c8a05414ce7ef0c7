#include <gtest/gtest.h>

#include "Runtime/Objects/ObjectStreamTestSupport.h"
#include "Runtime/Particles/TestData/ParticleWorldTestSupport.h"

namespace
{
using particletests::ParticleWorldTest;
using ParticleSettingsTest = ParticleWorldTest;

TEST_F(ParticleSettingsTest, ANewComponentHasTheDefaults)
{
    const ParticleSystem& system = MakeDetachedSystem();
    const ParticleSystemSettings& settings = system.GetSettings();
    EXPECT_TRUE(settings.looping);
    EXPECT_TRUE(settings.playOnAwake);
    EXPECT_TRUE(settings.autoRandomSeed);
    EXPECT_FALSE(settings.prewarm);
    EXPECT_EQ(settings.lengthInSec, 5.0f);
    EXPECT_EQ(settings.simulationSpeed, 1.0f);
    EXPECT_EQ(settings.scalingMode, kParticleScaleLocal);
    EXPECT_EQ(settings.moveWithTransform, kParticleLocalSpace);
    EXPECT_EQ(system.GetPlayState().playState, kParticleStopped);
    EXPECT_TRUE(system.GetPlayState().needsRestart);
    EXPECT_FALSE(system.IsInRegistry());
    EXPECT_EQ(system.GetJobDeltaTime(), 1.0f);
    // Exactly the initial, shape and emission modules start enabled.
    ParticleSystem& mutableSystem = const_cast<ParticleSystem&>(system);
    EXPECT_TRUE(mutableSystem.GetInitialModule().enabled);
    EXPECT_TRUE(mutableSystem.GetShapeModule().enabled);
    EXPECT_TRUE(mutableSystem.GetEmissionModule().enabled);
    EXPECT_FALSE(mutableSystem.GetCollisionModule().enabled);
    EXPECT_FALSE(mutableSystem.GetTrailModule().enabled);
    EXPECT_FALSE(mutableSystem.GetNoiseModule().enabled);
    EXPECT_EQ(mutableSystem.GetInitialModule().maxNumParticles, 1000);
}

struct ParticleSettingsRepair
{
    float length;
    float speed;
    float expectedLength;
    float expectedSpeed;
};

TEST(ParticleSettings, ReadValuesAreBroughtIntoRange)
{
    const ParticleSettingsRepair cases[] = {
        {0.01f, -3.0f, 0.1f, 0.0f},        {0.0f, 250.0f, 0.1f, 100.0f}, {200000.0f, 1.0f, 100000.0f, 1.0f},
        {1e9f, 100.0f, 100000.0f, 100.0f}, {5.0f, 0.5f, 5.0f, 0.5f},
    };
    for (const ParticleSettingsRepair& repair : cases)
    {
        ParticleSystemSettings settings;
        settings.lengthInSec = repair.length;
        settings.simulationSpeed = repair.speed;
        settings.CheckConsistency();
        EXPECT_EQ(settings.lengthInSec, repair.expectedLength) << repair.length;
        EXPECT_EQ(settings.simulationSpeed, repair.expectedSpeed) << repair.speed;
    }
}

TEST(ParticleSettings, PrewarmNeedsLoopingAndThenStartsAtOnce)
{
    ParticleSystemSettings once;
    once.looping = false;
    once.prewarm = true;
    once.startDelay.SetConstant(2.0f);
    once.CheckConsistency();
    EXPECT_FALSE(once.prewarm);
    EXPECT_EQ(once.startDelay.scalar, 2.0f);

    ParticleSystemSettings looping;
    looping.prewarm = true;
    looping.startDelay.minMaxState = kMinMaxCurveTwoConstants;
    looping.startDelay.scalar = 3.0f;
    looping.CheckConsistency();
    EXPECT_TRUE(looping.prewarm);
    EXPECT_EQ(looping.startDelay.minMaxState, kMinMaxCurveConstant);
    EXPECT_EQ(looping.startDelay.Evaluate(0.0f, 0.7f), 0.0f);

    ParticleSystemSettings negative;
    negative.startDelay.SetConstant(-1.0f);
    negative.CheckConsistency();
    EXPECT_EQ(negative.startDelay.scalar, 0.0f);
}

struct ParticleCycleCase
{
    bool looping;
    float start;
    float dt;
    float expectedTime;
    int32_t expectedLoops;
};

TEST(ParticleSettings, TheCycleClockWrapsOnceWhenLoopingAndStopsAtTheLengthOtherwise)
{
    const ParticleCycleCase cases[] = {
        {true, 4.9f, 0.3f, 0.2f, 1},
        {true, 4.9f, 12.0f, 11.9f, 1},
        {false, 4.9f, 0.3f, 5.0f, 0},
        {true, 1.0f, 1.0f, 2.0f, 0},
    };
    for (const ParticleCycleCase& cycle : cases)
    {
        ParticleSystemSettings settings;
        settings.looping = cycle.looping;
        ParticleSystemPlayState state;
        state.timeInCycle = cycle.start;
        state.AdvanceTime(settings, cycle.dt);
        EXPECT_NEAR(state.timeInCycle, cycle.expectedTime, 1e-5f) << cycle.start << " + " << cycle.dt;
        EXPECT_EQ(state.loopCount, cycle.expectedLoops);
    }
}

// Every module node and the settings are written and read back; the read repairs what it brought in
// and asks for a full simulation.
TEST_F(ParticleSettingsTest, AWrittenSystemReadsBackWithEveryModule)
{
    ParticleSystem& written = MakeDetachedSystem();
    written.GetSettings().lengthInSec = 7.5f;
    written.GetSettings().looping = false;
    written.GetSettings().randomSeed = 4242u;
    written.GetSettings().moveWithTransform = kParticleWorldSpace;
    written.GetInitialModule().maxNumParticles = 321;
    written.GetInitialModule().gravityModifier.SetConstant(0.5f);
    written.GetEmissionModule().burstCountInUse = 2;
    written.GetEmissionModule().burstTime[1] = 1.5f;
    written.GetCollisionModule().enabled = true;
    written.GetCollisionModule().quality = CollisionModule::kQualityMedium;
    written.GetTrailModule().enabled = true;
    written.GetLightsModule().enabled = true;
    written.GetSizeModule().separateAxes = true;
    const dynamic_array<uint8_t> bytes = WriteObjectBytes(written);

    ParticleSystem& read = MakeDetachedSystem();
    ReadObjectBytes(read, bytes);
    EXPECT_EQ(read.GetSettings().lengthInSec, 7.5f);
    EXPECT_FALSE(read.GetSettings().looping);
    EXPECT_EQ(read.GetSettings().randomSeed, 4242u);
    EXPECT_EQ(read.GetSettings().moveWithTransform, kParticleWorldSpace);
    EXPECT_EQ(read.GetInitialModule().maxNumParticles, 321);
    EXPECT_EQ(read.GetInitialModule().gravityModifier.scalar, 0.5f);
    EXPECT_EQ(read.GetEmissionModule().burstCountInUse, 2);
    EXPECT_EQ(read.GetEmissionModule().burstTime[1], 1.5f);
    EXPECT_TRUE(read.GetCollisionModule().enabled);
    EXPECT_EQ(read.GetCollisionModule().quality, CollisionModule::kQualityMedium);
    EXPECT_TRUE(read.GetTrailModule().enabled);
    EXPECT_TRUE(read.GetLightsModule().enabled);
    EXPECT_TRUE(read.GetSizeModule().separateAxes);
    EXPECT_FALSE(read.GetNoiseModule().enabled);
    EXPECT_TRUE(read.GetPlayState().needsFullSimulation);
}

TEST_F(ParticleSettingsTest, AReadBurstCountOutsideTheFourSlotsIsClamped)
{
    ParticleSystem& written = MakeDetachedSystem();
    written.GetEmissionModule().burstCountInUse = 9;
    const dynamic_array<uint8_t> bytes = WriteObjectBytes(written);
    ParticleSystem& read = MakeDetachedSystem();
    ReadObjectBytes(read, bytes);
    EXPECT_EQ(read.GetEmissionModule().burstCountInUse, EmissionModule::kMaxBursts);
}
} // namespace
