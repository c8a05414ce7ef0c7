// Trail recording: which particles get trails, when a point is added, how long points live on the trail clock, the
// ends of lives that outlast their particles, and the settings a read brings into range.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "Runtime/Core/Utilities/CRC32.h"
#include "Runtime/Particles/ParticlePropertyBindings.h"
#include "Runtime/Particles/TestData/ParticleTransferTestSupport.h"
#include "Runtime/Particles/TestData/ParticleWorldTestSupport.h"

namespace
{
using particletests::AddParticles;
using particletests::ParticleWorldTest;

class ParticleTrailModuleTest : public ParticleWorldTest
{
protected:
    // n still particles of `lifetime` seconds with trails on, seeds from firstSeed.
    ParticleSystem& TrailSystem(size_t n, float lifetime, uint32_t firstSeed = 1)
    {
        ParticleSystem& system = MakeDetachedSystem();
        system.GetInitialModule().maxNumParticles = int32_t(n);
        system.GetTrailModule().enabled = true;
        AddParticles(system, n, lifetime, 0.0f, firstSeed);
        system.EnsureArrays();
        return system;
    }

    static void Step(ParticleSystem& system, float dt)
    {
        const float steps[4] = {dt, dt, dt, dt};
        system.GetTrailModule().Update(system.GetSettings(), system.GetPlayState(), system.GetStore(), 0, steps);
    }
};

TEST_F(ParticleTrailModuleTest, ARatioGivesTheSameShareOfTheParticlesTrailsForASeed)
{
    std::set<size_t> first;
    for (int run = 0; run < 2; ++run)
    {
        ParticleSystem& system = TrailSystem(1000, 5.0f, 77);
        system.GetTrailModule().ratio = 0.5f;
        Step(system, 0.1f);
        std::set<size_t> withTrails;
        for (size_t i = 0; i < system.GetParticleCount(); ++i)
            if (system.GetStore().trailCount[i] > 0)
                withTrails.insert(i);
        EXPECT_GT(withTrails.size(), 430u);
        EXPECT_LT(withTrails.size(), 570u);
        if (run == 0)
            first = withTrails;
        else
            EXPECT_EQ(withTrails, first) << "the seeds choose the particles";
    }
    ParticleSystem& none = TrailSystem(100, 5.0f);
    none.GetTrailModule().ratio = 0.0f;
    Step(none, 0.1f);
    for (size_t i = 0; i < none.GetParticleCount(); ++i)
        EXPECT_EQ(none.GetStore().trailCount[i], 0) << i;
}

TEST_F(ParticleTrailModuleTest, AStillParticleHasOnePointUntilItMovesPastTheMinimumDistance)
{
    ParticleSystem& system = TrailSystem(1, 5.0f);
    ParticleStore& store = system.GetStore();
    for (int k = 0; k < 3; ++k)
        Step(system, 0.1f);
    ASSERT_EQ(store.trailCount[0], 1);
    store.positionX[0] = 0.2f; // exactly the distance: not past it
    Step(system, 0.1f);
    EXPECT_EQ(store.trailCount[0], 1);
    store.positionX[0] = 0.21f;
    Step(system, 0.1f);
    ASSERT_EQ(store.trailCount[0], 2);
    EXPECT_EQ(store.TrailPoint(0, 1).value[0], 0.21f);
    EXPECT_NEAR(store.TrailPoint(0, 1).value[3], 0.5f, 1e-6f) << "stamped with the trail clock";
}

// A trail lifetime of 0.5 on a particle of 4 s keeps each point for 2 s of trail clock; three sizes (1, 3, 2) with
// sizes affecting the lifetime keep it three times as long.
TEST_F(ParticleTrailModuleTest, PointsLiveTheirShareOfTheStartLifetimeOnTheTrailClock)
{
    const struct
    {
        bool sizeAffectsLifetime;
        float keptSeconds;
    } cases[] = {{false, 2.0f}, {true, 6.0f}};
    for (const auto& c : cases)
    {
        ParticleSystem& system = TrailSystem(1, 4.0f);
        TrailModule& trail = system.GetTrailModule();
        trail.lifetime.SetConstant(0.5f);
        trail.sizeAffectsLifetime = c.sizeAffectsLifetime;
        ParticleStore& store = system.GetStore();
        store.EnsureSize3D();
        store.sizeX[0] = 1.0f;
        store.sizeY[0] = 3.0f;
        store.sizeZ[0] = 2.0f;
        // The particle stays young and still: only its first point is ever recorded.
        Step(system, 0.25f);
        ASSERT_EQ(store.trailCount[0], 1);
        const float stamped = store.TrailPoint(0, 0).value[3];
        while (trail.clock + 0.25f <= stamped + c.keptSeconds)
        {
            store.age[0] = 0.0f;
            Step(system, 0.25f);
            ASSERT_EQ(store.trailCount[0], 1) << trail.clock;
        }
        // The next step passes the point's lifetime: it goes, and the still particle records a new one.
        store.positionX[0] = 5.0f;
        Step(system, 0.25f);
        ASSERT_EQ(store.trailCount[0], 1);
        EXPECT_EQ(store.TrailPoint(0, 0).value[0], 5.0f) << c.sizeAffectsLifetime;
    }
}

// Kept past its end by its trail, a particle stands still, records nothing and goes once its trail is empty.
TEST_F(ParticleTrailModuleTest, AParticleOutlivingItsEndWaitsForItsTrailToGo)
{
    ParticleSystem& system = MakeSystem();
    system.GetEmissionModule().enabled = false;
    system.GetInitialModule().startSpeed.SetConstant(0.0f);
    TrailModule& trail = system.GetTrailModule();
    trail.enabled = true;
    trail.dieWithParticles = false;
    trail.minVertexDistance = 0.0f;
    AddParticles(system, 1, 1.0f);
    system.EnsureArrays();
    ParticleStore& store = system.GetStore();
    store.velocityX[0] = 1.0f;
    for (int frame = 0; frame < 25; ++frame)
        RunFrame(1.0f / 30.0f);
    ASSERT_EQ(store.GetCount(), 1u);
    const int32_t most = store.trailCount[0];
    EXPECT_GT(most, 20);
    for (int frame = 0; frame < 10; ++frame)
        RunFrame(1.0f / 30.0f);
    ASSERT_EQ(store.GetCount(), 1u) << "its trail keeps it";
    EXPECT_GT(store.age[0], 100.0f);
    const float stopped = store.positionX[0];
    const int32_t before = store.trailCount[0];
    RunFrame(1.0f / 30.0f);
    ASSERT_EQ(store.GetCount(), 1u);
    EXPECT_EQ(store.positionX[0], stopped) << "it stands still";
    EXPECT_LT(store.trailCount[0], before) << "its trail shortens and gains nothing";
    for (int frame = 0; frame < 60 && store.GetCount() > 0; ++frame)
        RunFrame(1.0f / 30.0f);
    EXPECT_EQ(store.GetCount(), 0u) << "it goes with its last point";
}

// A sub-emitter's new particles catch up on the time since their event, request by request: the child's trail clock
// still runs with the frames, not once more for each catch-up, so its points keep their lifetimes.
TEST_F(ParticleTrailModuleTest, ASubEmittersCatchUpStepsLeaveItsTrailClockWithTheFrames)
{
    ParticleSystem& parent = MakeSystem("Parent");
    parent.GetEmissionModule().enabled = false;
    ParticleSystem& child = MakeSystem("Child");
    child.Stop(kParticleStopEmittingAndClear);
    child.GetEmissionModule().rateOverTime.SetConstant(0.0f);
    child.GetEmissionModule().burstCountInUse = 1;
    child.GetEmissionModule().burstCount[0] = child.GetEmissionModule().burstCountMax[0] = 1;
    child.GetInitialModule().startLifetime.SetConstant(50.0f);
    child.GetTrailModule().enabled = true;
    parent.GetSubModule().enabled = true;
    parent.GetSubModule().subEmitters[0] = SubEmitterData{PPtr<ParticleSystem>(&child), kSubEmitterDeath, 0};
    // They die in the frame's first steps; their requests age over the rest of it.
    AddParticles(parent, 200, 1.0f, 99.99f);
    const float frame = 0.5f;
    RunFrame(frame);
    RunFrame(frame);
    ASSERT_GT(child.GetParticleCount(), 100u);
    EXPECT_LE(child.GetTrailModule().clock, 2.0f * frame + 1e-4f);
}

TEST_F(ParticleTrailModuleTest, ReadSettingsComeIntoRangeButBoundValuesStayAsWritten)
{
    TrailModule module;
    module.ratio = 1.5f;
    module.lifetime.scalar = -0.5f;
    module.minVertexDistance = -1.0f;
    module.widthOverTrail.scalar = -2.0f;
    module.CheckConsistency();
    EXPECT_EQ(module.ratio, 1.0f);
    EXPECT_EQ(module.lifetime.scalar, 0.0f);
    EXPECT_EQ(module.minVertexDistance, 0.0f);
    EXPECT_EQ(module.widthOverTrail.scalar, 0.0f);

    ParticleSystem& system = MakeSystem();
    const ParticleSystemPropertyBinding binding;
    const auto set = [&](const char* name, float value)
    {
        const PropertyBindingEntry* entry = binding.Find(CRC32OfText(name));
        EXPECT_NE(entry, nullptr) << name;
        if (entry == nullptr)
            return -1.0f;
        entry->bindings->SetFloatValue(system, entry->index, value);
        return entry->bindings->GetFloatValue(system, entry->index);
    };
    const TrailModule& trail = system.GetTrailModule();
    EXPECT_EQ(set("TrailModule.colorOverLifetime.maxColor.r", 300.0f), 44.0f);
    EXPECT_EQ(trail.colorOverLifetime.maxColor.r, 44);
    EXPECT_EQ(set("TrailModule.colorOverTrail.minColor.a", 17.9f), 17.0f);
    EXPECT_EQ(trail.colorOverTrail.minColor.a, 17);
    EXPECT_EQ(set("TrailModule.ratio", 1.5f), 1.5f);
    EXPECT_EQ(set("TrailModule.minVertexDistance", -3.0f), -3.0f);
    EXPECT_EQ(set("TrailModule.lifetime.scalar", 2.0f), 2.0f);
    EXPECT_EQ(set("TrailModule.widthOverTrail.scalar", -1.0f), -1.0f);
    EXPECT_EQ(set("TrailModule.dieWithParticles", 0.0f), 0.0f);
    EXPECT_FALSE(trail.dieWithParticles);
    EXPECT_EQ(set("TrailModule.sizeAffectsLifetime", 0.5f), 1.0f);
    EXPECT_TRUE(trail.sizeAffectsLifetime);
}

TEST_F(ParticleTrailModuleTest, EveryKindReadsTheTrailSettingsBack)
{
    TrailModule written;
    written.enabled = true;
    written.ratio = 0.25f;
    written.lifetime.minMaxState = kMinMaxCurveTwoConstants;
    written.minVertexDistance = 0.5f;
    written.textureMode = TrailModule::kTextureTile;
    written.worldSpace = true;
    written.dieWithParticles = false;
    written.sizeAffectsWidth = false;
    written.sizeAffectsLifetime = true;
    written.inheritParticleColor = false;
    written.colorOverLifetime.maxColor = ColorRGBA32(1, 2, 3, 4);
    written.widthOverTrail.scalar = 3.0f;
    written.colorOverTrail.minColor = ColorRGBA32(5, 6, 7, 8);
    particletests::ExpectEveryKindReadsWhatWasWritten(written);
    TrailModule read;
    ASSERT_TRUE(ReadAnimationRecord<StreamReader>(WriteAnimationRecord(written), read));
    EXPECT_EQ(read.ratio, 0.25f);
    EXPECT_EQ(read.textureMode, TrailModule::kTextureTile);
    EXPECT_TRUE(read.sizeAffectsLifetime);
    EXPECT_FALSE(read.inheritParticleColor);
    EXPECT_EQ(read.colorOverTrail.minColor.GetUInt32(), ColorRGBA32(5, 6, 7, 8).GetUInt32());
}
} // namespace
