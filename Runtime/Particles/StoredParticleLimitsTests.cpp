// Particle systems and renderers as a damaged file stores them, written by the tools' writers and read into
// live components: non-finite curves, counts of millions, an empty stream mask and a prewarm of days.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Objects/ObjectStreamTestSupport.h"
#include "Runtime/Particles/TestData/ParticleRendererTestSupport.h"
#include "Tools/Serialize/ParticleSystemRendererWriter.h"
#include "Tools/Serialize/ParticleSystemWriter.h"

namespace
{
using particletests::ParticleRendererTest;

class StoredParticleLimitsTest : public ParticleRendererTest
{
protected:
    // Reads the record into the system on its game object, as a loaded scene's component is read.
    static void ReadStored(ParticleSystem& system, ParticleSystemRecord record)
    {
        // Without a file a reference is stored as the instance identifier.
        record.gameObject = {system.GetGameObject().GetInstanceID(), 0};
        dynamic_array<uint8_t> bytes(kMemTest);
        WriteParticleSystem(record, bytes);
        ReadObjectBytes(system, bytes);
    }
};

TEST_F(StoredParticleLimitsTest, NonFiniteCurveValuesReadAsFiniteOnesAndTheEstimateStaysInRange)
{
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    struct Case
    {
        float lifetime;
        float rate;
        float readLifetime; // the lowest lifetime, 0.05, for a value read as 0
        float readRate;
        int32_t estimate;
    };
    const Case cases[] = {
        {kNaN, 10.0f, 0.05f, 10.0f, 1},          {2.0f, kNaN, 2.0f, 0.0f, 0},    {kNaN, kNaN, 0.05f, 0.0f, 0},
        {-kInfinity, kInfinity, 0.05f, 0.0f, 0}, {2.0f, 10.0f, 2.0f, 10.0f, 20},
    };
    for (const Case& c : cases)
    {
        ParticleSystem& system = MakeSystem();
        ParticleSystemRecord record;
        record.startLifetime = c.lifetime;
        record.rateOverTime = c.rate;
        record.startSpeed = kNaN;
        ReadStored(system, record);
        EXPECT_EQ(system.GetInitialModule().startLifetime.scalar, c.readLifetime) << c.lifetime;
        EXPECT_EQ(system.GetEmissionModule().rateOverTime.scalar, c.readRate) << c.rate;
        EXPECT_EQ(system.GetInitialModule().startSpeed.scalar, 0.0f);
        EXPECT_EQ(system.EstimateCapacity(), c.estimate) << c.lifetime << " " << c.rate;
        RunFrame(0.1f);
        DestroyObjectWithChecks(&system.GetGameObject());
    }
}

TEST_F(StoredParticleLimitsTest, ACurveSetToNaNAfterLoadingEstimatesNoParticles)
{
    ParticleSystem& system = MakeSystem();
    system.GetEmissionModule().rateOverTime.SetConstant(std::nanf(""));
    EXPECT_EQ(system.EstimateCapacity(), 0);
    system.GetEmissionModule().rateOverTime.SetConstant(10.0f);
    system.GetInitialModule().startLifetime.SetConstant(std::nanf(""));
    EXPECT_EQ(system.EstimateCapacity(), 0);
}

TEST_F(StoredParticleLimitsTest, StoredCountsAreBoundAndOneFrameEmitsAtMostTheReservedCapacity)
{
    ParticleSystem& system = MakeSystem();
    ParticleSystemRecord record;
    record.maxParticles = 20000000;
    record.rateOverTime = 0.0f;
    record.bursts = {{0.0f, 20000000}, {0.05f, -3}};
    ReadStored(system, record);
    ASSERT_EQ(system.GetInitialModule().maxNumParticles, InitialModule::kMaxStoredParticles);
    const EmissionModule& emission = system.GetEmissionModule();
    ASSERT_EQ(emission.burstCount[0], InitialModule::kMaxStoredParticles);
    EXPECT_EQ(emission.burstCountMax[0], InitialModule::kMaxStoredParticles);
    EXPECT_EQ(emission.burstCount[1], 0);

    system.Stop(kParticleStopEmittingAndClear);
    system.Play();
    RunFrame(0.02f);
    EXPECT_EQ(system.GetParticleCount(), size_t(ParticleSystem::kMaxReservedParticles));
}

TEST_F(StoredParticleLimitsTest, CustomStreamsWithAnEmptyMaskDrawNothing)
{
    Camera& camera = MakeCamera();
    ParticleSystemRenderer& renderer = MakeRenderedSystem(5);
    ParticleSystemRenderer& drawn = MakeRenderedSystem(3, "Drawn");
    ParticleSystemRendererRecord record;
    record.renderer.gameObject = {renderer.GetGameObject().GetInstanceID(), 0};
    record.useCustomVertexStreams = true;
    record.vertexStreamMask = 0;
    dynamic_array<uint8_t> bytes(kMemTest);
    WriteParticleSystemRenderer(record, false, bytes);
    ReadObjectBytes(renderer, bytes);
    ASSERT_TRUE(renderer.GetSettings().useCustomVertexStreams);

    Prepare({&renderer, &drawn}, camera);
    EXPECT_EQ(renderer.GetFrameCache().stride, 0);
    EXPECT_FALSE(device.GetDynamicVBO()->IsHandleValid(renderer.GetFrameCache().particleChunk));
    // The other renderer of the list is drawn as before.
    ASSERT_EQ(device.lists.size(), 1u);
    EXPECT_EQ(device.lists[0].items.front().vertexCount, 16u);
    EXPECT_TRUE(device.GetDynamicVBO()->IsHandleValid(drawn.GetFrameCache().particleChunk));
}

TEST_F(StoredParticleLimitsTest, APrewarmOfDaysSimulatesABoundedWindow)
{
    ParticleSystem& system = MakeSystem();
    ParticleSystemRecord record;
    // World space: simulated step by step, as in closed form a prewarm's steps cost next to nothing.
    record.worldSpace = true;
    record.looping = true;
    record.prewarm = true;
    record.lengthInSec = 100000.0f;
    record.startLifetime = 100000.0f;
    record.rateOverTime = 1.2e33f;
    ReadStored(system, record);
    ASSERT_TRUE(system.GetSettings().prewarm);

    system.Stop(kParticleStopEmittingAndClear);
    system.Play();
    ASSERT_EQ(system.GetParticleCount(), 1000u);
    // Ages are kept in percent of each particle's lifetime. The window of a restart is at most 1000 s long,
    // however long the particles live.
    const ParticleStore& store = system.GetStore();
    float oldest = 0.0f;
    for (size_t i = 0; i < 1000; ++i)
        oldest = std::max(oldest, store.age[i] / (100.0f * store.lifetimeRate[i]));
    EXPECT_GT(oldest, 900.0f);
    EXPECT_LE(oldest, 1001.0f);
    EXPECT_EQ(system.GetPlayState().playState, kParticlePlaying);
}
} // namespace
