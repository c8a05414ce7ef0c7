// Turbulence: the curl of fractal gradient noise around each particle, reproducible for a seed, with its octaves,
// damping and remapping, split into jobs that a single worker finishes by itself.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/Particles/TestData/ParticleWorldTestSupport.h"
#include "Testing/LogCapture.h"

namespace
{
using particletests::AddParticles;
using particletests::ParticleWorldTest;

// Tests build their systems with MakeGrid and read the noise with Added, which calls the noise
// module directly. Neither touches the module's enabled flag nor steps the system, so the
// positions stay where the test put them.
class ParticleNoiseTest : public ParticleWorldTest
{
protected:
    // A detached system whose particles sit on a grid with spacing `spacing` (count of them), velocities cleared.
    ParticleSystem& MakeGrid(size_t count, float spacing = 0.37f, uint32_t seed = 5)
    {
        ParticleSystem& system = MakeDetachedSystem();
        system.GetSettings().randomSeed = seed;
        system.GetInitialModule().maxNumParticles = static_cast<int32_t>(count);
        AddParticles(system, count, 10.0f, 30.0f);
        ParticleStore& store = system.GetStore();
        // The index is split into a column, a row and a layer, 13 columns by 11 rows making a
        // layer of 143, so no two particles share a position. With the default spacing, i = 299
        // gives column 0, row 23 % 11 = 1 and layer 2, at (0, -0.63, 1.24). The integer divisions
        // must happen before the casts.
        for (size_t i = 0; i < count; ++i)
        {
            store.positionX[i] = spacing * static_cast<float>(i % 13);
            store.positionY[i] = spacing * static_cast<float>((i / 13) % 11) - 1.0f;
            store.positionZ[i] = spacing * static_cast<float>(i / 143) + 0.5f;
        }
        return system;
    }

    // Returns the animated velocity that one noise update leaves on each particle, in store order.
    // The update also advances the module's scroll, so with a scroll speed two calls on one system
    // differ.
    static std::vector<Vector3f> Added(ParticleSystem& system, float dt = 0.1f, float time = 0.0f)
    {
        ParticleStore& store = system.GetStore();
        const size_t count = store.GetCount();
        // The arrays are cleared first so that the result belongs to this update alone, even when
        // a test measures the same system twice.
        std::fill(store.animatedVelocityX.begin(), store.animatedVelocityX.end(), 0.0f);
        std::fill(store.animatedVelocityY.begin(), store.animatedVelocityY.end(), 0.0f);
        std::fill(store.animatedVelocityZ.begin(), store.animatedVelocityZ.end(), 0.0f);
        system.GetNoiseModule().Update(system.GetSettings(), store, 0, count, dt, time);
        std::vector<Vector3f> added;
        for (size_t i = 0; i < count; ++i)
            added.emplace_back(store.animatedVelocityX[i], store.animatedVelocityY[i], store.animatedVelocityZ[i]);
        return added;
    }

    // The vector must not be empty, as 0.0 / 0.0 would give NaN. The sum is kept in double so that
    // thousands of small terms lose little to rounding.
    static float MeanMagnitude(const std::vector<Vector3f>& vectors)
    {
        double sum = 0.0;
        for (const Vector3f& v : vectors)
            sum += Magnitude(v);
        return static_cast<float>(sum / static_cast<double>(vectors.size()));
    }
};

TEST_F(ParticleNoiseTest, ASeedReproducesItsFieldAndAnotherSeedGivesAnother)
{
    const std::vector<Vector3f> first = Added(MakeGrid(300, 0.37f, 5));
    const std::vector<Vector3f> again = Added(MakeGrid(300, 0.37f, 5));
    const std::vector<Vector3f> other = Added(MakeGrid(300, 0.37f, 6));
    // The equality is exact and covers every component, so for one seed the noise must not depend
    // on which system evaluates it or on what ran before.
    EXPECT_EQ(first, again);
    EXPECT_NE(first, other);
    EXPECT_GT(MeanMagnitude(first), 0.05f) << "the noise moves the particles";
}

// The single sample is the reference. A fractal sum with one octave, or with further octaves
// weighted by zero, has to give the same bits, so any scaling by the total weight must come out as
// exactly 1 in both cases.
TEST_F(ParticleNoiseTest, OneOctaveIsOneSampleAndAZeroMultiplierKeepsOnlyTheFirstOctave)
{
    NoiseModule noise;
    const float c[3] = {1.3f, -0.4f, 7.9f};
    for (int dimensions = 1; dimensions <= 3; ++dimensions)
    {
        // Both elements are compared for one dimension too, so both functions have to write the
        // whole pair whatever the dimension; the arrays are not initialised here.
        float single[2], fractal[2];
        NoiseModule::PerlinNoiseGradient(dimensions, c, 0.8f, single);
        noise.octaves = 1;
        noise.FractalNoiseGradient(dimensions, c, 0.8f, fractal);
        EXPECT_EQ(single[0], fractal[0]) << dimensions;
        EXPECT_EQ(single[1], fractal[1]) << dimensions;
        // With four octaves and a multiplier of 0, octaves two to four must add nothing at all;
        // the comparison leaves no tolerance for a small remainder.
        noise.octaves = 4;
        noise.octaveMultiplier = 0.0f;
        noise.FractalNoiseGradient(dimensions, c, 0.8f, fractal);
        EXPECT_EQ(single[0], fractal[0]) << dimensions;
        EXPECT_EQ(single[1], fractal[1]) << dimensions;
        noise.octaveMultiplier = 0.5f;
        noise.FractalNoiseGradient(dimensions, c, 0.8f, fractal);
        EXPECT_NE(single[0], fractal[0]) << "further octaves count with a multiplier";
    }
}

TEST_F(ParticleNoiseTest, TheThreeDimensionalFieldHasNoDivergence)
{
    // The divergence by central differences of the added velocity at a few points: the partial derivatives the
    // noise reports must be those of the field it samples for it to vanish.
    const float h = 1e-3f;
    // Near 12.25 neighbouring floats are about 1e-6 apart, a thousandth of h, so the offsets of
    // 1e-3 survive being added to the largest coordinate.
    const Vector3f points[] = {{0.3f, 0.2f, 0.1f}, {-4.7f, 1.9f, 3.3f}, {12.25f, -7.5f, 0.8f}};
    for (const Vector3f& p : points)
    {
        ParticleSystem& system = MakeGrid(8);
        ParticleStore& store = system.GetStore();
        // The offsets come in pairs, plus then minus h, for x, y and z in turn. They fill the
        // first six of the eight grid particles; the last two stay on the grid and are ignored.
        const Vector3f offsets[6] = {{h, 0, 0}, {-h, 0, 0}, {0, h, 0}, {0, -h, 0}, {0, 0, h}, {0, 0, -h}};
        for (size_t k = 0; k < 6; ++k)
        {
            store.positionX[k] = p.x + offsets[k].x;
            store.positionY[k] = p.y + offsets[k].y;
            store.positionZ[k] = p.z + offsets[k].z;
        }
        const std::vector<Vector3f> v = Added(system);
        // Each axis contributes the change of its own component over a distance of 2h = 0.002.
        // Dividing by that multiplies rounding errors in the velocities by 500, which is why the
        // check below allows 0.02.
        const float divergence = (v[0].x - v[1].x + v[2].y - v[3].y + v[4].z - v[5].z) / (2.0f * h);
        const float size = Magnitude(v[0]);
        // A field that is zero everywhere has no divergence either, so the velocity must be
        // clearly nonzero for the next check to mean anything.
        EXPECT_GT(size, 0.01f);
        EXPECT_NEAR(0.0f, divergence, 0.02f) << p.x;
    }
}

TEST_F(ParticleNoiseTest, OneDimensionalNoiseReadsOneOtherAxisPerComponent)
{
    ParticleSystem& system = MakeGrid(3);
    // Quality 0 selects the one-dimensional noise, 1 and 2 the two- and three-dimensional ones.
    system.GetNoiseModule().quality = 0;
    ParticleStore& store = system.GetStore();
    // Particle 1 differs from 0 along x and z only, particle 2 along y only.
    store.positionX[0] = 0.2f, store.positionY[0] = 0.6f, store.positionZ[0] = 1.1f;
    store.positionX[1] = 3.7f, store.positionY[1] = 0.6f, store.positionZ[1] = -2.4f;
    store.positionX[2] = 0.2f, store.positionY[2] = 2.9f, store.positionZ[2] = 1.1f;
    const std::vector<Vector3f> v = Added(system);
    // Exact equality is possible because particles 0 and 1 have the same y of 0.6: the sample for
    // x gets identical input. Particle 2 has y = 2.9, so its x has to differ.
    EXPECT_EQ(v[0].x, v[1].x) << "x follows y alone";
    EXPECT_NE(v[0].x, v[2].x);
    EXPECT_EQ(v[0].y, v[2].y) << "y follows z alone";
    EXPECT_EQ(v[0].z, v[2].z) << "z follows x alone";
}

// By the chain rule the gradient of noise sampled at frequency * position grows with the
// frequency, so going from 0.5 to 1 doubles the velocity. Damping has to cancel exactly that
// factor.
TEST_F(ParticleNoiseTest, DampingKeepsTheSizeWhenTheFrequencyDoublesAndWithoutItTheSizeDoubles)
{
    struct Case
    {
        bool damping;
        float expectedRatio;
    };
    for (const Case c : {Case{true, 1.0f}, Case{false, 2.0f}})
    {
        // Both systems have the same positions and seed but sample different stretches of the
        // field, so only averages can be compared. With 2000 particles the ratio is expected
        // within 15 percent: 0.85 to 1.15 with damping, 1.7 to 2.3 without.
        ParticleSystem& coarse = MakeGrid(2000, 0.61f);
        coarse.GetNoiseModule().damping = c.damping;
        coarse.GetNoiseModule().frequency = 0.5f;
        ParticleSystem& fine = MakeGrid(2000, 0.61f);
        fine.GetNoiseModule().damping = c.damping;
        fine.GetNoiseModule().frequency = 1.0f;
        const float ratio = MeanMagnitude(Added(fine)) / MeanMagnitude(Added(coarse));
        EXPECT_NEAR(c.expectedRatio, ratio, 0.15f * c.expectedRatio) << c.damping;
    }
}

TEST_F(ParticleNoiseTest, TheDefaultRemapLeavesSmallValuesAndClampsLargeOnesToTwiceTheFrequency)
{
    // Without damping and with a strength of 1 the added velocity is the curl itself.
    for (int quality = 0; quality <= 2; ++quality)
    {
        ParticleSystem& plain = MakeGrid(600, 0.23f);
        plain.GetNoiseModule().damping = false;
        plain.GetNoiseModule().frequency = 0.5f;
        plain.GetNoiseModule().quality = quality;
        // Both systems go through CheckConsistency after their fields are written, which leaves
        // the remap switch as the one setting that differs between them.
        plain.GetNoiseModule().CheckConsistency();
        ParticleSystem& remapped = MakeGrid(600, 0.23f);
        remapped.GetNoiseModule().damping = false;
        remapped.GetNoiseModule().frequency = 0.5f;
        remapped.GetNoiseModule().quality = quality;
        remapped.GetNoiseModule().remapEnabled = true;
        remapped.GetNoiseModule().CheckConsistency();
        const std::vector<Vector3f> a = Added(plain);
        const std::vector<Vector3f> b = Added(remapped);
        size_t clamped = 0;
        for (size_t i = 0; i < a.size(); ++i)
            for (int axis = 0; axis < 3; ++axis)
            {
                // Twice the frequency of 0.5 is 1, hence the limits. A plain value of 0.4 must
                // come through the remap unchanged, and one of 1.3 must come out as 1.
                const float expected = std::clamp(a[i][axis], -1.0f, 1.0f);
                clamped += expected != a[i][axis];
                // An assertion rather than an expectation: a wrong remap would otherwise report up
                // to 600 * 3 = 1800 components for each quality.
                ASSERT_NEAR(expected, b[i][axis], 2e-4f) << quality << " " << i << " " << axis;
            }
        // This proves that the clamping half of the comparison was exercised at least once. The
        // requirement is made for the one-dimensional field alone; the other qualities may stay
        // within the limits.
        if (quality == 0)
        {
            EXPECT_GT(clamped, 0u) << "the one-dimensional field reaches past twice the frequency";
        }
    }
}

TEST_F(ParticleNoiseTest, AnUnknownQualityIsReportedAndChangesNoParticleButStillScrolls)
{
    ParticleSystem& system = MakeGrid(4);
    NoiseModule& noise = system.GetNoiseModule();
    // CheckConsistency is not called here, so the value 3 reaches the update as it stands.
    noise.quality = 3;
    noise.scrollSpeed.SetConstant(2.0f);
    LogCapture log;
    const std::vector<Vector3f> v = Added(system, 0.25f);
    // One message for four particles: the report is made per update, not per particle.
    EXPECT_EQ(1u, log.CountOf("Unexpected number of dimensions passed to particle noise"));
    for (const Vector3f& added : v)
        EXPECT_EQ(Vector3f::zero, added);
    // The offset advances by speed times time step, 2 * 0.25 = 0.5, although no noise was sampled.
    // A system whose quality is corrected later therefore continues from the scroll position it
    // would have had.
    EXPECT_FLOAT_EQ(0.5f, noise.scrollOffset);
}

TEST_F(ParticleNoiseTest, ScrollingMovesTheFieldAndAResetModuleKeepsTheScrollCurveButStops)
{
    ParticleSystem& system = MakeGrid(40);
    NoiseModule& noise = system.GetNoiseModule();
    const std::vector<Vector3f> still = Added(system);
    EXPECT_EQ(still, Added(system)) << "no scroll speed: a fixed field";
    noise.scrollSpeed.SetConstant(3.0f);
    // A single update has to show the change, so the offset must move by 3 * 0.1 = 0.3 before the
    // field is sampled, not after.
    const std::vector<Vector3f> moved = Added(system);
    EXPECT_NE(still, moved);
    // The curve mode is marked so that it can be told apart from a default: Reset has to keep the
    // mode while it zeroes the scalar and the offset.
    noise.scrollSpeed.minMaxState = kMinMaxCurveCurve;
    noise.Reset();
    EXPECT_EQ(kMinMaxCurveCurve, noise.scrollSpeed.minMaxState);
    EXPECT_EQ(0.0f, noise.scrollSpeed.scalar);
    EXPECT_EQ(0.0f, noise.scrollOffset);
}

TEST_F(ParticleNoiseTest, ANewRangeChangesOnlyItsParticles)
{
    ParticleSystem& system = MakeGrid(20);
    ParticleStore& store = system.GetStore();
    // The two numbers are the first index and the end index, so particles 8 to 19 are updated.
    // Nothing is cleared here: the check on the first eight relies on new particles starting with
    // zero animated velocity.
    system.GetNoiseModule().Update(system.GetSettings(), store, 8, 20, 0.1f, 0.0f);
    for (size_t i = 0; i < 8; ++i)
        EXPECT_EQ(0.0f, store.animatedVelocityX[i]) << i;
    EXPECT_NE(0.0f, store.animatedVelocityX[9]);
}

// Particles emitted in a step are already stirred by the noise when the step ends, as those emitted before it are.
TEST_F(ParticleNoiseTest, ParticlesBornInAStepLeaveItWithTheNoiseVelocity)
{
    ParticleSystem& system = MakeSystem();
    system.Stop(kParticleStopEmittingAndClear);
    system.GetShapeModule().enabled = false;
    system.GetInitialModule().startSpeed.scalar = 0.0f;
    // At 200 per second a step of 0.05 s should emit about 10 particles. The check below asks for
    // 5, so it does not depend on how the emission rounds.
    system.GetEmissionModule().rateOverTime.scalar = 200.0f;
    system.GetNoiseModule().enabled = true;
    system.Play();
    system.Step(0, 0.05f);
    const ParticleStore& store = system.GetStore();
    ASSERT_GE(store.GetCount(), 5u);
    for (size_t i = 0; i < store.GetCount(); ++i)
    {
        // The length of all three components is tested, because a single component of the noise
        // may happen to be zero.
        const Vector3f a(store.animatedVelocityX[i], store.animatedVelocityY[i], store.animatedVelocityZ[i]);
        EXPECT_GT(Magnitude(a), 0.0f) << i;
    }
}

// Update jobs wait inside themselves for their noise jobs; a waiting worker runs ready jobs, which may be its own
// noise jobs, another update job (which then waits for its own) or a noise job another waiting worker scheduled,
// while the main thread waits for the frame. Enough particles for several update jobs of two systems each and
// several noise jobs per system: on one worker and on more workers than update jobs every frame finishes and the
// particles come out as on the main thread alone.
TEST_F(ParticleNoiseTest, UpdateJobsWaitingForTheirNoiseJobsFinishOnOneAndOnManyWorkers)
{
    constexpr int kSystems = 8;
    constexpr size_t kParticles = 9000;
    // Builds the same eight systems from scratch, runs three frames and returns all y positions in
    // system order. With 0 workers no job queue is created, which gives the main thread's result.
    const auto run = [this](int workers)
    {
        if (workers > 0)
            CreateWorkerJobQueue("Particle Jobs", "Particle Worker", workers);
        std::vector<float> result;
        std::vector<ParticleSystem*> systems;
        for (int k = 0; k < kSystems; ++k)
        {
            ParticleSystem& system = MakeSystem();
            // Fixed seeds, 40 to 47, keep the noise the same from run to run; automatic ones would
            // make the runs incomparable.
            system.GetSettings().autoRandomSeed = false;
            system.GetSettings().randomSeed = 40u + static_cast<uint32_t>(k);
            // Without emission the particle counts stay as added, 9000 to 9700, well below the
            // limit of 20000.
            system.GetEmissionModule().enabled = false;
            system.GetInitialModule().maxNumParticles = 20000;
            system.GetNoiseModule().enabled = true;
            system.Stop(kParticleStopEmittingAndClear);
            system.Play();
            AddParticles(system, kParticles + 100 * static_cast<size_t>(k), 50.0f);
            for (size_t i = 0; i < system.GetParticleCount(); ++i)
                system.GetStore().positionX[i] = 0.01f * static_cast<float>(i);
            systems.push_back(&system);
        }
        for (int frame = 0; frame < 3; ++frame)
            RunFrame(1.0f / 30.0f);
        for (ParticleSystem* system : systems)
        {
            for (float y : system->GetStore().positionY)
                result.push_back(y);
            // The objects and then the job system are destroyed before the lambda returns, so the
            // next run starts with an empty scene and its own number of workers. The positions
            // have been copied out by then.
            DestroyGameObjectHierarchy(system->GetGameObject());
        }
        if (workers > 0)
            DestroyJobSystem();
        return result;
    };
    const std::vector<float> mainThread = run(0);
    // The expected total is 8 * 9000 + 100 * 28 = 74800. Checking it first rules out that the
    // comparisons below pass on empty or shortened results.
    ASSERT_EQ(mainThread.size(), kSystems * kParticles + 100u * (kSystems * (kSystems - 1) / 2));
    for (const int workers : {1, 2, 8})
    {
        SCOPED_TRACE(workers);
        // The floats are compared exactly, so neither the split into jobs nor the order in which
        // they run may influence a particle.
        EXPECT_EQ(mainThread, run(workers));
    }
}
} // namespace
