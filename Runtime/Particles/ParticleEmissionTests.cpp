// Emission through the frame hooks at a fixed 1/30 s frame: counts by rate with the carried fraction,
// bursts, rate over distance, the start values the new particles get, and their place along a moving
// emitter's path.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <set>
#include <vector>

#include "Runtime/Objects/Transform.h"
#include "Runtime/Particles/TestData/ParticleWorldTestSupport.h"
#include "Testing/LogCapture.h"

namespace particletests
{
namespace
{
// Frame-level fixture. Its tests either let whole frames run and count what was born, or call Emit
// directly with a hand-set emission state. The EmissionModuleCounting tests do without it, because
// the module's counting needs only a ParticleEmissionState and no world.
class ParticleEmissionTest : public ParticleWorldTest
{
protected:
    // A system whose particles outlive the test, restarted from a fixed seed.
    ParticleSystem& MakeEmitter(float rate, uint32_t seed = 7u)
    {
        // With a lifetime of 1000 s and room for 100000 particles, neither death nor the cap
        // removes anything, so GetParticleCount equals the number emitted so far. Tests that
        // shorten the lifetime afterwards give that up.
        ParticleSystem& system = MakeSystem();
        system.GetInitialModule().startLifetime.SetConstant(1000.0f);
        system.GetInitialModule().maxNumParticles = 100000;
        system.GetEmissionModule().rateOverTime.SetConstant(rate);
        system.GetSettings().autoRandomSeed = false;
        system.GetSettings().randomSeed = seed;
        // The clearing stop comes after the seed and rate are set, so Play starts an empty system
        // with them. Particles or clock time left from creation would shift the exact counts the
        // tests expect.
        system.Stop(kParticleStopEmittingAndClear);
        system.Play();
        return system;
    }

    // Thirty calls make about one second. The step is a rounded float, so the clock may end a hair
    // beside the whole second.
    static void RunFrames(int count)
    {
        for (int i = 0; i < count; ++i)
            RunFrame(kTestFrame);
    }
};

TEST(EmissionModuleCounting, TheCarriedFractionEmitsOneParticleEverySecondStep)
{
    // At 2 a second a step of 0.25 s is worth half a particle: the first call returns 0 and
    // carries 0.5, the second reaches 1.0, emits one and carries 0.
    EmissionModule module;
    module.rateOverTime.SetConstant(2.0f);
    ParticleEmissionState state;
    uint32_t spread = 0;
    EXPECT_EQ(module.EmitOverTime(state, spread, 0.0f, 0.25f, 5.0f), 0u);
    EXPECT_FLOAT_EQ(state.accumulator, 0.5f);
    // The spacing is the distance between two births measured in steps: 1 / (2 * 0.25) = 2, so one
    // birth every second step.
    EXPECT_FLOAT_EQ(state.spacing, 2.0f);
    EXPECT_EQ(module.EmitOverTime(state, spread, 0.25f, 0.5f, 5.0f), 1u);
    EXPECT_EQ(spread, 1u);
    EXPECT_FLOAT_EQ(state.accumulator, 0.0f);
}

TEST(EmissionModuleCounting, AWrappedStepCountsBothEndsOfTheCycleAndTheirBursts)
{
    // A window whose end (0.1) lies before its start (4.9) means that the clock passed the cycle's
    // length of 5. The rate then covers 0.1 s on either side, 0.2 s in total, or 20 particles at
    // 100 a second.
    EmissionModule module;
    module.rateOverTime.SetConstant(100.0f);
    module.burstCountInUse = 3;
    const float times[3] = {5.0f, 0.0f, 0.1f};
    // The bursts count 1, 2 and 3. Those at 5.0 and 0 add 1 + 2 = 3 to the total, while spread
    // counts just the particles due to the rate.
    for (int i = 0; i < 3; ++i)
    {
        module.burstTime[i] = times[i];
        module.burstCount[i] = module.burstCountMax[i] = i + 1;
    }
    ParticleEmissionState state;
    uint32_t spread = 0;
    // 0.1 s at each end of the cycle; the bursts at 5.0 and 0 fire, the one at the window's end does not.
    const uint32_t total = module.EmitOverTime(state, spread, 4.9f, 0.1f, 5.0f);
    EXPECT_EQ(total, spread + 3u);
    // Rounding may leave 19 particles and a carry close to 1 instead of 20 and 0, so the sum of
    // both is compared.
    EXPECT_NEAR(static_cast<float>(spread) + state.accumulator, 20.0f, 1e-3f);
}

TEST(EmissionModuleCounting, BurstCountsLieBetweenMinimumAndMaximumAndEqualBoundsStillDraw)
{
    EmissionModule module;
    module.burstCountInUse = 1;
    module.burstCount[0] = 5;
    module.burstCountMax[0] = 8;
    std::set<uint32_t> seen;
    ParticleEmissionState state;
    // One state serves all 200 calls, so its random sequence moves on from call to call. Seeing
    // four distinct counts shows that 5, 6, 7 and 8 all occur, the maximum included.
    for (int i = 0; i < 200; ++i)
    {
        const uint32_t count = module.EmitBursts(state, 0.0f, 1.0f);
        EXPECT_GE(count, 5u);
        EXPECT_LE(count, 8u);
        seen.insert(count);
    }
    EXPECT_EQ(seen.size(), 4u);

    // Equal bounds leave nothing to choose, yet the generator must still advance. Whatever is
    // drawn later from this state then does not depend on whether a burst's bounds happen to be
    // equal.
    module.burstCountMax[0] = 5;
    ParticleEmissionState fixed;
    const Rand before = fixed.random;
    EXPECT_EQ(module.EmitBursts(fixed, 0.0f, 1.0f), 5u);
    EXPECT_NE(fixed.random.w, before.w);
    EXPECT_EQ(module.EmitBursts(fixed, 0.5f, 1.0f), 0u) << "a burst at 0 is outside [0.5, 1)";
}

// Counts written through a binding are not clamped: the four slots are never read past, and a
// negative count adds nothing.
TEST(EmissionModuleCounting, OutOfRangeBurstSettingsReadOnlyTheFourSlots)
{
    EmissionModule module;
    // Each slot holds a burst of exactly one particle inside the window, so the returned count
    // tells how many slots were read: 4 for a claimed 1000, and 0 for a claimed -3.
    for (int i = 0; i < EmissionModule::kMaxBursts; ++i)
        module.burstCount[i] = module.burstCountMax[i] = 1;
    module.burstCountInUse = 1000;
    ParticleEmissionState state;
    EXPECT_EQ(module.EmitBursts(state, 0.0f, 1.0f), 4u);
    module.burstCountInUse = -3;
    EXPECT_EQ(module.EmitBursts(state, 0.0f, 1.0f), 0u);
    module.burstCountInUse = 1;
    // A negative draw has to be dropped before it joins the unsigned total, where -50 would turn
    // into more than four billion particles.
    module.burstCount[0] = -50;
    module.burstCountMax[0] = -40;
    EXPECT_EQ(module.EmitBursts(state, 0.0f, 1.0f), 0u);
    // EmitBursts only limits what it reads, whereas CheckConsistency corrects the stored value
    // itself, here from 9 to 4.
    module.burstCountInUse = 9;
    module.CheckConsistency();
    EXPECT_EQ(module.burstCountInUse, EmissionModule::kMaxBursts);
}

TEST(EmissionModuleCounting, RateOverDistanceCountsTheDistanceMovedAndZeroLeavesTheStateAlone)
{
    // A fresh module has no rate over distance. The call must return before drawing, or systems
    // that don't use the feature would get a different random sequence.
    EmissionModule module;
    ParticleEmissionState state;
    const Rand before = state.random;
    EXPECT_EQ(module.EmitOverDistance(state, Vector3f(3.0f, 0.0f, 4.0f), 0.0f, 1.0f, 5.0f), 0u);
    EXPECT_EQ(state.random.w, before.w);
    module.rateOverDistance.SetConstant(2.0f);
    // 5 units a second for 0.25 s at 2 a unit.
    EXPECT_EQ(module.EmitOverDistance(state, Vector3f(3.0f, 0.0f, 4.0f), 0.0f, 0.25f, 5.0f), 2u);
    // The distance is 5 * 0.25 = 1.25 units, worth 2.5 particles: two are emitted and the half is
    // carried.
    EXPECT_NEAR(state.accumulator, 0.5f, 1e-5f);
}

// A step that moved the emitter endlessly far, or counted from a broken curve, leaves no carried
// fraction behind: the next ordinary step counts as from a fresh state.
TEST(EmissionModuleCounting, AnEndlessOrBrokenCountCarriesNothingIntoTheNextStep)
{
    const float infinity = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The third velocity has finite components, but its length overflows a float. Checking the
    // components alone would therefore let an infinite count through.
    const Vector3f velocities[] = {Vector3f(infinity, 0.0f, 0.0f), Vector3f(nan, 0.0f, 0.0f),
                                   Vector3f(3.0e38f, 3.0e38f, 0.0f)};
    for (const Vector3f& velocity : velocities)
    {
        EmissionModule module;
        module.rateOverDistance.SetConstant(2.0f);
        module.rateOverTime.SetConstant(2.0f);
        ParticleEmissionState state;
        module.EmitOverDistance(state, velocity, 0.0f, 1.0f, 5.0f);
        EXPECT_EQ(state.accumulator, 0.0f) << velocity.x;
        // The following step is worth 2 * 0.25 = 0.5 of a particle. A NaN or infinity left in the
        // accumulator would spoil this sum and each one after it.
        uint32_t spread = 0;
        EXPECT_EQ(module.EmitOverTime(state, spread, 0.0f, 0.25f, 5.0f), 0u) << velocity.x;
        EXPECT_FLOAT_EQ(state.accumulator, 0.5f) << velocity.x;
    }

    EmissionModule broken;
    // Between two constants the value depends on both curves, so a NaN key in the minimum curve is
    // enough to break the rate. PrepareCurves has to follow the key edit for the evaluation to see
    // it.
    broken.rateOverTime.minMaxState = kMinMaxCurveTwoConstants;
    broken.rateOverTime.minCurve.MoveKey(0, Keyframe(0.0f, nan));
    broken.rateOverTime.PrepareCurves();
    ParticleEmissionState state;
    uint32_t spread = 0;
    broken.EmitOverTime(state, spread, 0.0f, 0.25f, 5.0f);
    EXPECT_EQ(state.accumulator, 0.0f);
}

TEST_F(ParticleEmissionTest, TenASecondForOneSecondEmitsTenWithTheCarriedFraction)
{
    // After 29 frames the rate is worth 9.67 particles, which gives 9 whole ones.
    ParticleSystem& system = MakeEmitter(10.0f);
    RunFrames(29);
    EXPECT_EQ(system.GetParticleCount(), 9u);
    // The clock reaches 0.9999997 s after sixty single-precision steps: the tenth particle is due, not short.
    RunFrame(kTestFrame);
    EXPECT_EQ(system.GetParticleCount(), 10u);
    // The accumulator must end near 0. A value near 1 would mean that the tenth particle was still
    // waiting for the next frame.
    EXPECT_LT(system.GetPlayState().emissionState.accumulator, 0.001f);
}

TEST_F(ParticleEmissionTest, AThousandASecondForAHundredSecondsOverLoopingCyclesEmitsExactlyAThousand)
{
    // 3000 frames are 100 s, well under the 1000 s lifetime, so the count is the total emitted. An
    // error of one particle per cycle, from a carry lost or doubled at the wrap, would show up as
    // a difference of 19 or more.
    ParticleSystem& system = MakeEmitter(10.0f);
    RunFrames(3000);
    EXPECT_EQ(system.GetParticleCount(), 1000u);
    EXPECT_GE(system.GetPlayState().loopCount, 19);
}

TEST_F(ParticleEmissionTest, BurstsFireAtTheirTimeWithCountsBetweenMinimumAndMaximum)
{
    // Several seeds are tried because the first burst's size is random. Each round reads the
    // system it has just made.
    for (uint32_t seed = 1; seed <= 6; ++seed)
    {
        ParticleSystem& system = MakeEmitter(0.0f, seed);
        EmissionModule& emission = system.GetEmissionModule();
        emission.burstCountInUse = 2;
        emission.burstTime[0] = 0.5f;
        emission.burstCount[0] = 20;
        emission.burstCountMax[0] = 25;
        emission.burstTime[1] = 1.0f;
        emission.burstCount[1] = emission.burstCountMax[1] = 7;
        // The checks sit on either side of the burst times: 14 frames end at 0.467 s and 16 at
        // 0.533 s, around 0.5. The later ones end near 1.0 s, which the half-open window still
        // leaves out, and at 1.067 s.
        RunFrames(14);
        EXPECT_EQ(system.GetParticleCount(), 0u);
        RunFrames(2);
        const size_t first = system.GetParticleCount();
        EXPECT_GE(first, 20u);
        EXPECT_LE(first, 25u);
        RunFrames(14);
        EXPECT_EQ(system.GetParticleCount(), first);
        RunFrames(2);
        EXPECT_EQ(system.GetParticleCount(), first + 7u);
    }
}

TEST_F(ParticleEmissionTest, DisabledEmissionEmitsNothing)
{
    // Both a rate and a burst slot are set up, so the module's switch has to silence the two
    // sources together.
    ParticleSystem& system = MakeEmitter(100.0f);
    system.GetEmissionModule().enabled = false;
    system.GetEmissionModule().burstCountInUse = 1;
    RunFrames(30);
    EXPECT_EQ(system.GetParticleCount(), 0u);
}

TEST_F(ParticleEmissionTest, RateOverDistanceEmitsByTheDistanceTheEmitterMoved)
{
    // With no rate over time, movement is the sole source of particles. The idle frames show that
    // standing still gives none.
    ParticleSystem& system = MakeEmitter(0.0f);
    system.GetSettings().moveWithTransform = kParticleWorldSpace;
    system.GetEmissionModule().rateOverDistance.SetConstant(4.0f);
    Transform& transform = *system.GetGameObject().QueryTransform();
    RunFrames(5);
    EXPECT_EQ(system.GetParticleCount(), 0u) << "standing still";
    for (int frame = 1; frame <= 10; ++frame)
    {
        transform.SetPosition(Vector3f(0.5f * static_cast<float>(frame), 0.0f, 0.0f));
        RunFrame(kTestFrame);
    }
    // 5 units at 4 a unit.
    EXPECT_NEAR(static_cast<float>(system.GetParticleCount()), 20.0f, 1.0f);
}

TEST_F(ParticleEmissionTest, NewParticlesTakeTheirStartValuesAndFallUnderGravity)
{
    // 300 a second for a thirtieth of a second gives the ten particles checked below.
    ParticleSystem& system = MakeEmitter(300.0f);
    InitialModule& initial = system.GetInitialModule();
    initial.startLifetime.SetConstant(4.0f);
    initial.startSize.SetConstant(3.0f);
    initial.startRotation.SetConstant(1.5f);
    initial.startSpeed.SetConstant(2.0f);
    initial.gravityModifier.SetConstant(1.0f);
    initial.startColor.maxColor = ColorRGBA32(255, 0, 0, 128);
    // With the shape off, the direction is the emitter's own z axis, so the whole start speed of 2
    // shows up in velocityZ.
    system.GetShapeModule().enabled = false;
    RunFrame(kTestFrame);
    const ParticleStore& store = system.GetStore();
    ASSERT_EQ(store.GetCount(), 10u);
    std::set<uint32_t> seeds;
    for (size_t i = 0; i < store.GetCount(); ++i)
    {
        // The store keeps the reciprocal of the lifetime, so 4 s is stored as 0.25.
        EXPECT_FLOAT_EQ(store.lifetimeRate[i], 0.25f);
        EXPECT_FLOAT_EQ(store.sizeX[i], 3.0f);
        EXPECT_FLOAT_EQ(store.rotationZ[i], 1.5f);
        EXPECT_EQ(store.color[i], ColorRGBA32(255, 0, 0, 128).GetUInt32());
        EXPECT_FLOAT_EQ(store.velocityZ[i], 2.0f) << "along the emitter's z axis at the start speed";
        // Gravity may already have acted during the part of the frame after a particle's birth, so
        // the value is bounded here and not compared with 0.
        EXPECT_LE(store.velocityY[i], 0.0f);
        seeds.insert(store.randomSeed[i]);
    }
    // Distinct seeds matter because values that differ per particle would otherwise repeat across
    // particles born in one frame.
    EXPECT_EQ(seeds.size(), store.GetCount());
    const float before = store.velocityY[0];
    RunFrames(30);
    // The oldest particle has fallen for one more second at the stand-in's gravity.
    EXPECT_NEAR(store.velocityY[0] - before, kTestGravity, 0.05f);
}

TEST_F(ParticleEmissionTest, WithoutPhysicsGravityIsTheDefaultAndAModifierOfZeroIsNoneAtAll)
{
    SetIPhysics(nullptr);
    // The particle is added by hand and the modifier changes while it lives, so the test also
    // shows that the modifier is read during the update and not just at birth.
    ParticleSystem& system = MakeEmitter(0.0f);
    system.GetInitialModule().gravityModifier.SetConstant(0.0f);
    AddParticles(system, 1, 100.0f);
    {
        LogCapture log;
        RunFrames(30);
        EXPECT_EQ(log.Count(), 0u);
        EXPECT_EQ(system.GetStore().velocityY[0], 0.0f);
    }
    system.GetInitialModule().gravityModifier.SetConstant(1.0f);
    LogCapture log;
    RunFrames(30);
    RunFrames(30);
    // 60 frames are 2 s of free fall at 9.81, so about -19.62.
    EXPECT_NEAR(system.GetStore().velocityY[0], -9.81f * 2.0f, 1e-3f);
    // Once per process: an earlier test may already have shown it.
    EXPECT_LE(log.CountOf("The ParticleSystem uses a gravityModifier, but the Physics Module is stripped, so using "
                          "a default value  of 9.81m/sec/sec for gravity. Disable stripping in Player Settings to "
                          "fix this."),
              1u);
    EXPECT_LE(log.Count(), 1u);
}

TEST_F(ParticleEmissionTest, TheRotationShareTurnsSignsAndUnkeptAxesTakeNoDraws)
{
    ParticleSystem& system = MakeEmitter(0.0f);
    InitialModule& initial = system.GetInitialModule();
    initial.startRotation.SetConstant(1.0f);
    for (const auto& [share, sign] : {std::pair{1.0f, -1.0f}, {0.0f, 1.0f}})
    {
        // The share is the part of the particles whose start rotation is negated: at 1 all forty
        // turn to -1, at 0 none do.
        initial.randomizeRotationDirection = share;
        system.ClearParticles();
        system.Emit(0, 40, 0.0f, 0.0f, 0.0f);
        for (size_t i = 0; i < system.GetParticleCount(); ++i)
            ASSERT_EQ(system.GetStore().rotationZ[i], sign) << "share " << share;
    }

    // Separate axes asked for while the store keeps one size: the colour draws after the size stay the
    // same as without them.
    initial.startColor.minMaxState = kMinMaxGradientTwoColors;
    initial.startColor.minColor = ColorRGBA32(0, 0, 0, 255);
    std::vector<uint32_t> colours[2];
    for (int pass = 0; pass < 2; ++pass)
    {
        initial.size3D = pass == 1;
        initial.startSizeY.SetConstant(7.0f);
        // Both passes start from the same seed, so the colours match only if the second takes the
        // same number of draws before each colour. An extra draw for the y or z size would shift
        // all that follow.
        initial.ResetSeed(99u);
        system.ClearParticles();
        system.Emit(0, 12, 0.0f, 0.0f, 0.0f);
        ASSERT_FALSE(system.GetStore().hasSize3D);
        colours[pass].assign(system.GetStore().color.begin(), system.GetStore().color.end());
    }
    EXPECT_EQ(colours[0], colours[1]);
    // Without this check the comparison above could pass with every particle in the same colour
    // and prove nothing about the draws.
    EXPECT_NE(colours[0][0], colours[0][1]) << "each particle its own blend";
}

TEST_F(ParticleEmissionTest, SpreadParticlesAreAgedByTheirFractionOfTheStep)
{
    ParticleSystem& system = MakeEmitter(0.0f);
    system.GetInitialModule().startLifetime.SetConstant(1.0f);
    system.GetInitialModule().startSpeed.SetConstant(0.0f);
    // Spacing is a fraction of the step and the accumulator a fraction of the spacing, so particle
    // i is born (0.5 + i) * 0.1 s before the step's end. Ages are stored as percent of the
    // lifetime, which is 1 s here: 5, 15, 25 and so on.
    system.GetPlayState().emissionState.spacing = 0.1f;
    system.GetPlayState().emissionState.accumulator = 0.5f;
    system.Emit(10, 10, 0.0f, 1.0f, 0.0f);
    const ParticleStore& store = system.GetStore();
    ASSERT_EQ(store.GetCount(), 10u);
    for (size_t i = 0; i < 10; ++i)
        EXPECT_NEAR(store.age[i], 5.0f + 10.0f * static_cast<float>(i), 1e-3f) << i;
    // Burst particles (beyond the spread count) are not aged.
    system.Emit(2, 6, 0.0f, 1.0f, 0.0f);
    ASSERT_EQ(store.GetCount(), 16u);
    std::vector<float> ages(store.age.begin() + 10, store.age.end());
    std::sort(ages.begin(), ages.end());
    EXPECT_EQ(ages[3], 0.0f);
    EXPECT_NEAR(ages[4], 5.0f, 1e-3f);
    EXPECT_NEAR(ages[5], 15.0f, 1e-3f);
}

TEST_F(ParticleEmissionTest, ParticlesOlderThanTheirLifetimeAtBirthAreDropped)
{
    ParticleSystem& system = MakeEmitter(0.0f);
    system.GetInitialModule().startLifetime.SetConstant(0.15f);
    // With an accumulator of 0, particle i is i * 0.1 s old. At 0.1 s it has used 67 percent of
    // its lifetime, at 0.2 s already 133 percent.
    system.GetPlayState().emissionState.spacing = 0.1f;
    system.GetPlayState().emissionState.accumulator = 0.0f;
    system.Emit(10, 10, 0.0f, 1.0f, 0.0f);
    // Born 0, 0.1, ... 0.9 of a second ago with 0.15 s to live: the first two remain.
    EXPECT_EQ(system.GetParticleCount(), 2u);
}

TEST_F(ParticleEmissionTest, AFastWorldSpaceEmitterSpreadsItsParticlesAlongItsPath)
{
    ParticleSystem& system = MakeEmitter(600.0f);
    system.GetSettings().moveWithTransform = kParticleWorldSpace;
    system.GetInitialModule().startSpeed.SetConstant(0.0f);
    system.GetShapeModule().enabled = false;
    Transform& transform = *system.GetGameObject().QueryTransform();
    // The first frame gives the emitter a known previous position at the start of the path. Its
    // particles are cleared so that the count below covers the moving frame alone.
    RunFrame(kTestFrame);
    system.ClearParticles();
    transform.SetPosition(Vector3f(10.0f, 0.0f, 0.0f));
    RunFrame(kTestFrame);
    const ParticleStore& store = system.GetStore();
    // 600 a second gives 20 births in the frame, about 0.5 units apart on a path of 10 units. They
    // fill about ten unit cells, and one may be missed at an end.
    ASSERT_EQ(store.GetCount(), 20u);
    const auto [low, high] = std::minmax_element(store.positionX.begin(), store.positionX.end());
    EXPECT_GT(*high, 9.0f);
    EXPECT_LT(*low, 1.0f);
    std::set<int> cells;
    for (float x : store.positionX)
        cells.insert(static_cast<int>(x));
    EXPECT_GE(cells.size(), 9u) << "spread over the path, not clumped at its end";
}
TEST_F(ParticleEmissionTest, InWorldSpaceNewParticlesInheritTheEmittersVelocity)
{
    ParticleSystem& system = MakeEmitter(600.0f);
    system.GetSettings().moveWithTransform = kParticleWorldSpace;
    // Start speed is zero, so the velocity measured below comes entirely from the emitter's
    // movement.
    system.GetInitialModule().startSpeed.SetConstant(0.0f);
    system.GetShapeModule().enabled = false;
    InheritVelocityModule& inherit = system.GetInheritVelocityModule();
    inherit.enabled = true;
    inherit.curve.SetConstant(0.5f);
    RunFrame(kTestFrame);
    system.ClearParticles();
    system.GetGameObject().QueryTransform()->SetPosition(Vector3f(10.0f, 0.0f, 0.0f));
    RunFrame(kTestFrame);
    const ParticleStore& store = system.GetStore();
    ASSERT_EQ(store.GetCount(), 20u);
    // Half of 10 units in a thirtieth of a second.
    for (size_t i = 0; i < store.GetCount(); ++i)
        EXPECT_NEAR(store.velocityX[i], 150.0f, 0.05f) << i;
}
} // namespace
} // namespace particletests
