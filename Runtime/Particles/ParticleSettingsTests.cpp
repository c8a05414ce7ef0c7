#include <gtest/gtest.h>

#include <limits>

#include "Runtime/Objects/ObjectStreamTestSupport.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Particles/TestData/ParticleTransferTestSupport.h"
#include "Runtime/Particles/TestData/ParticleWorldTestSupport.h"
#include "Runtime/Serialize/PPtr.h"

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
        {0.01f, -3.0f, 0.1f, 0.0f},
        {0.0f, 250.0f, 0.1f, 100.0f},
        {200000.0f, 1.0f, 100000.0f, 1.0f},
        {1e9f, 100.0f, 100000.0f, 100.0f},
        {5.0f, 0.5f, 5.0f, 0.5f},
        // A NaN passes every comparison: it reads as the default.
        {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::quiet_NaN(), 5.0f, 1.0f},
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

// A NaN delay is never used up and would hold the cycle clock at 0 for good.
TEST_F(ParticleSettingsTest, ANaNStartDelayReadsAsNoDelayAndTheCycleRuns)
{
    ParticleSystem& system = MakeSystem();
    system.GetSettings().startDelay.SetConstant(std::numeric_limits<float>::quiet_NaN());
    system.GetSettings().CheckConsistency();
    EXPECT_EQ(system.GetSettings().startDelay.scalar, 0.0f);
    system.Stop(kParticleStopEmittingAndClear);
    system.Play(true);
    for (int frame = 0; frame < 10; ++frame)
        RunFrame(0.1f);
    EXPECT_NEAR(system.GetPlayState().timeInCycle, 1.0f, 1e-4f);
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
    written.GetInitialModule().startColor.maxColor = ColorRGBA32(1, 2, 3, 4);
    written.GetInitialModule().startColor.minMaxState = kMinMaxGradientTwoColors;
    written.GetEmissionModule().burstCountInUse = 2;
    written.GetEmissionModule().burstTime[1] = 1.5f;
    written.GetCollisionModule().enabled = true;
    written.GetCollisionModule().quality = CollisionModule::kQualityMedium;
    written.GetTrailModule().enabled = true;
    written.GetLightsModule().enabled = true;
    written.GetSizeModule().separateAxes = true;
    ShapeModule& shape = written.GetShapeModule();
    shape.type = ShapeModule::kBoxEdges;
    shape.boxZ = 3.0f;
    shape.arc = 90.0f;
    shape.meshScale = 2.0f;
    shape.useMeshColors = false;
    shape.alignToDirection = true;
    shape.randomDirectionAmount = 0.25f;
    shape.sphericalDirectionAmount = 0.75f;
    const dynamic_array<uint8_t> bytes = WriteObjectBytes(written);

    ParticleSystem& read = MakeDetachedSystem();
    ReadObjectBytes(read, bytes);
    EXPECT_EQ(read.GetSettings().lengthInSec, 7.5f);
    EXPECT_FALSE(read.GetSettings().looping);
    EXPECT_EQ(read.GetSettings().randomSeed, 4242u);
    EXPECT_EQ(read.GetSettings().moveWithTransform, kParticleWorldSpace);
    EXPECT_EQ(read.GetInitialModule().maxNumParticles, 321);
    EXPECT_EQ(read.GetInitialModule().gravityModifier.scalar, 0.5f);
    EXPECT_EQ(read.GetInitialModule().startColor.maxColor, ColorRGBA32(1, 2, 3, 4));
    EXPECT_EQ(read.GetInitialModule().startColor.minMaxState, kMinMaxGradientTwoColors);
    EXPECT_EQ(read.GetEmissionModule().burstCountInUse, 2);
    EXPECT_EQ(read.GetEmissionModule().burstTime[1], 1.5f);
    EXPECT_TRUE(read.GetCollisionModule().enabled);
    EXPECT_EQ(read.GetCollisionModule().quality, CollisionModule::kQualityMedium);
    EXPECT_TRUE(read.GetTrailModule().enabled);
    EXPECT_TRUE(read.GetLightsModule().enabled);
    EXPECT_TRUE(read.GetSizeModule().separateAxes);
    EXPECT_FALSE(read.GetNoiseModule().enabled);
    const ShapeModule& readShape = read.GetShapeModule();
    EXPECT_EQ(readShape.type, ShapeModule::kBoxEdges);
    EXPECT_EQ(readShape.boxZ, 3.0f);
    EXPECT_EQ(readShape.arc, 90.0f);
    EXPECT_EQ(readShape.meshScale, 2.0f);
    EXPECT_FALSE(readShape.useMeshColors);
    EXPECT_TRUE(readShape.alignToDirection);
    EXPECT_EQ(readShape.randomDirectionAmount, 0.25f);
    EXPECT_EQ(readShape.sphericalDirectionAmount, 0.75f);
    EXPECT_TRUE(read.GetPlayState().needsFullSimulation);
}

// Not only reads repair: writing, remapping and building the type tree bring a system whose values a
// script put out of range back into range, settings and modules alike.
TEST_F(ParticleSettingsTest, EveryTransferPassRepairsTheSystemItWalks)
{
    const struct
    {
        const char* pass;
        void (*run)(ParticleSystem&);
    } passes[] = {
        {"write", [](ParticleSystem& system) { (void)WriteObjectBytes(system); }},
        {"remap",
         [](ParticleSystem& system)
         {
             particletests::ParticleRecordingRemap remap;
             RemapObjectReferences(system, remap);
         }},
        {"type tree",
         [](ParticleSystem& system)
         {
             TypeTree tree(kMemTest);
             GenerateTypeTree(system, tree, 0);
         }},
    };
    for (const auto& pass : passes)
    {
        ParticleSystem& system = MakeDetachedSystem();
        system.GetSettings().lengthInSec = 0.0f;
        system.GetSettings().simulationSpeed = 250.0f;
        system.GetInitialModule().maxNumParticles = -5;
        system.GetShapeModule().radius = 0.0f;
        system.GetShapeModule().angle = 120.0f;
        system.GetEmissionModule().burstCountInUse = 9;
        pass.run(system);
        EXPECT_EQ(system.GetSettings().lengthInSec, 0.1f) << pass.pass;
        EXPECT_EQ(system.GetSettings().simulationSpeed, 100.0f) << pass.pass;
        EXPECT_EQ(system.GetInitialModule().maxNumParticles, 0) << pass.pass;
        EXPECT_EQ(system.GetShapeModule().radius, 0.01f) << pass.pass;
        EXPECT_EQ(system.GetShapeModule().angle, 90.0f) << pass.pass;
        EXPECT_EQ(system.GetEmissionModule().burstCountInUse, EmissionModule::kMaxBursts) << pass.pass;
    }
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

namespace
{
// A particle system as older versions stored it: the component part, then the settings in their
// old forms, and no module nodes (a checked read keeps the defaults of what is missing).
struct ParticleOldSettings
{
    int32_t version;
    float startDelay;
    bool moveWithTransform;
    bool hasSeed;
    int32_t randomSeed;
};

class ParticleOldStoredSystem final : public Vanto::Component
{
public:
    explicit ParticleOldStoredSystem(MemLabelIdentifier label) : Vanto::Component(label) {}
    const TypeRecord* GetType() const override { return &TypeOf::ParticleSystem; }
    ParticleOldSettings stored{};
    VANTO_DECLARE_TRANSFERS;
};

template <class TransferFunction> void ParticleOldStoredSystem::Transfer(TransferFunction& transfer)
{
    Vanto::Component::Transfer(transfer);
    transfer.SetVersion(stored.version);
    float length = 3.0f;
    float speed = 1.0f;
    bool flags[4] = {true, false, true, false};
    transfer.Transfer(length, "lengthInSec");
    transfer.Transfer(speed, "simulationSpeed");
    transfer.Transfer(flags[0], "looping");
    transfer.Transfer(flags[1], "prewarm");
    transfer.Transfer(flags[2], "playOnAwake");
    if (stored.version > 3)
        transfer.Transfer(flags[3], "autoRandomSeed");
    transfer.Align();
    if (stored.version <= 1)
        transfer.Transfer(stored.startDelay, "startDelay");
    else
    {
        MinMaxCurve delay;
        delay.SetConstant(stored.startDelay);
        transfer.Transfer(delay, "startDelay");
    }
    if (stored.version <= 4)
        transfer.Transfer(stored.moveWithTransform, "moveWithTransform");
    else
    {
        int32_t space = stored.moveWithTransform ? 0 : 1;
        transfer.Transfer(space, "moveWithTransform");
    }
    transfer.Align();
    PPtr<Transform> custom;
    transfer.Transfer(custom, "moveWithCustomTransform");
    if (stored.version > 1)
    {
        int32_t scaling = 0;
        transfer.Transfer(scaling, "scalingMode");
    }
    if (stored.hasSeed)
        transfer.Transfer(stored.randomSeed, "randomSeed");
}
} // namespace

void ParticleOldStoredSystem::TransferWrite(StreamWriter& transfer)
{
    Transfer(transfer);
}
void ParticleOldStoredSystem::TransferRead(StreamReader& transfer)
{
    Transfer(transfer);
}
void ParticleOldStoredSystem::TransferRemap(ReferenceRemapper& transfer)
{
    Transfer(transfer);
}
void ParticleOldStoredSystem::TransferSwappedRead(SwappedStreamReader& transfer)
{
    Transfer(transfer);
}
void ParticleOldStoredSystem::TransferSafeRead(TypeTreeSafeReader& transfer)
{
    Transfer(transfer);
}
void ParticleOldStoredSystem::TransferTypeTree(TypeTreeGenerator& transfer)
{
    transfer.BeginTransfer("Base", "ParticleSystem", this, 0);
    Transfer(transfer);
    transfer.EndTransfer();
}

namespace
{
TEST_F(ParticleSettingsTest, OlderVersionsConvertTheirStartDelaySpaceScalingAndSeed)
{
    struct Expected
    {
        ParticleOldSettings stored;
        float startDelay;
        int32_t space;
        int32_t scaling;
        uint32_t seed;
        bool autoSeed;
    };
    const Expected cases[] = {
        {{1, 2.5f, true, true, 1234}, 2.5f, kParticleLocalSpace, kParticleScaleShape, 1234u, false},
        {{3, 0.0f, true, true, 0}, 0.0f, kParticleLocalSpace, kParticleScaleHierarchy, 0u, true},
        {{3, 0.0f, false, false, 0}, 0.0f, kParticleWorldSpace, kParticleScaleHierarchy, 0u, true},
        {{4, 1.0f, false, true, 77}, 1.0f, kParticleWorldSpace, kParticleScaleHierarchy, 77u, false},
        {{5, 1.0f, false, true, 77}, 1.0f, kParticleWorldSpace, kParticleScaleHierarchy, 77u, false},
    };
    for (const Expected& expected : cases)
    {
        ParticleOldStoredSystem stored(kMemTest);
        stored.stored = expected.stored;
        ParticleSystem& read = MakeDetachedSystem();
        ASSERT_TRUE(SafeReadObject(stored, read)) << expected.stored.version;
        const ParticleSystemSettings& settings = read.GetSettings();
        EXPECT_EQ(settings.startDelay.minMaxState, kMinMaxCurveConstant) << expected.stored.version;
        EXPECT_EQ(settings.startDelay.scalar, expected.startDelay) << expected.stored.version;
        EXPECT_EQ(settings.moveWithTransform, expected.space) << expected.stored.version;
        EXPECT_EQ(settings.scalingMode, expected.scaling) << expected.stored.version;
        EXPECT_EQ(settings.randomSeed, expected.seed) << expected.stored.version;
        EXPECT_EQ(settings.autoRandomSeed, expected.autoSeed) << expected.stored.version;
        EXPECT_EQ(settings.lengthInSec, 3.0f);
    }
}
} // namespace
