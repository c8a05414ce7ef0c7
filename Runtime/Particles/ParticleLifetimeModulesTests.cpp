// The over-lifetime and by-speed modules: eight particles with known seeds, run through the system's frame (or the
// kernels where the case needs a state the frame cannot set up), and the render copies the geometry job draws from.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/Core/Math/QuaternionMath.h"
#include "Runtime/Core/Utilities/CRC32.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Particles/Modules/ParticleModuleKernels.h"
#include "Runtime/Particles/ParticleColorMultiply.h"
#include "Runtime/Particles/ParticleGeometryJob.h"
#include "Runtime/Particles/ParticlePropertyBindings.h"
#include "Runtime/Particles/ParticleRandom.h"
#include "Runtime/Particles/TestData/ParticleCurveTestSupport.h"
#include "Runtime/Particles/TestData/ParticleWorldTestSupport.h"

namespace
{
using particletests::AddParticles;
using particletests::kTestFrame;
using particletests::Line;
using particletests::ParticleWorldTest;
using ParticleLifetimeModulesTest = ParticleWorldTest;

constexpr size_t kCount = 8;
constexpr float kQuarterPi = 0.7853982f;

// A playing system that emits nothing, with eight particles of seeds 1 .. 8 and lifetime 10 at rest.
ParticleSystem& Prepare(ParticleSystem& system, float startAge = 0.0f)
{
    system.GetEmissionModule().enabled = false;
    system.GetSettings().lengthInSec = 100.0f;
    AddParticles(system, kCount, 10.0f, startAge);
    system.EnsureArrays();
    return system;
}

const float kOneStep[4] = {1.0f / 30.0f, 1.0f / 30.0f, 1.0f / 30.0f, 1.0f / 30.0f};

void SetVelocity(ParticleStore& store, size_t i, const Vector3f& v)
{
    store.velocityX[i] = v.x;
    store.velocityY[i] = v.y;
    store.velocityZ[i] = v.z;
}

Vector3f TotalVelocity(const ParticleStore& store, size_t i)
{
    return Vector3f(store.velocityX[i] + store.animatedVelocityX[i], store.velocityY[i] + store.animatedVelocityY[i],
                    store.velocityZ[i] + store.animatedVelocityZ[i]);
}

// The render copies of the system's colours and sizes, as the geometry job makes them.
struct RenderCopies
{
    std::vector<uint32_t> colors;
    std::vector<float> sizeX, sizeY, sizeZ;
};

RenderCopies ComputeRenderCopies(ParticleSystem& system)
{
    ParticleSharedData* shared = system.AcquireShared();
    ParticleRenderBuffers buffers;
    buffers.Allocate(shared->store.GetCount(), false, shared->store.hasSize3D, false);
    ParticleSystem::ComputeRenderColorsAndSizes(*shared, buffers);
    const size_t n = shared->store.GetCount();
    RenderCopies copies{
        std::vector<uint32_t>(buffers.colors, buffers.colors + n), std::vector<float>(buffers.sizeX, buffers.sizeX + n),
        std::vector<float>(buffers.sizeY, buffers.sizeY + n), std::vector<float>(buffers.sizeZ, buffers.sizeZ + n)};
    buffers.Free();
    ParticleSystem::ReleaseShared(shared);
    return copies;
}

void SetGradient(Gradient& gradient, const ColorRGBA32& from, const ColorRGBA32& to, int32_t mode = 0)
{
    const GradientColorKey keys[2] = {{from.r / 255.0f, from.g / 255.0f, from.b / 255.0f, 1.0f, 0.0f},
                                      {to.r / 255.0f, to.g / 255.0f, to.b / 255.0f, 1.0f, 1.0f}};
    gradient.SetColorKeys(keys, 2);
    gradient.SetMode(mode);
}

TEST_F(ParticleLifetimeModulesTest, VelocityAddsItsCurvesToTheAnimatedVelocityEveryStep)
{
    ParticleSystem& system = Prepare(MakeSystem());
    VelocityModule& velocity = system.GetVelocityModule();
    velocity.enabled = true;
    RunFrame(0.1f);
    const ParticleStore& store = system.GetStore();
    for (size_t i = 0; i < kCount; ++i)
        EXPECT_EQ(TotalVelocity(store, i), Vector3f::zero) << "a new module adds nothing " << i;

    // A reset keeps a curve state and zeroes the scalar: still nothing.
    velocity.y.minMaxState = kMinMaxCurveCurve;
    velocity.y.maxCurve = Line(1.0f, 5.0f);
    velocity.Reset();
    velocity.enabled = true;
    EXPECT_EQ(velocity.y.minMaxState, kMinMaxCurveCurve);
    RunFrame(0.1f);
    for (size_t i = 0; i < kCount; ++i)
        EXPECT_EQ(store.animatedVelocityY[i], 0.0f) << i;

    velocity.x.SetConstant(2.0f);
    for (int frame = 1; frame <= 3; ++frame)
    {
        RunFrame(0.1f);
        for (size_t i = 0; i < kCount; ++i)
        {
            // Each step's addition is its own: the initial module clears the animated velocity first.
            EXPECT_EQ(store.animatedVelocityX[i], 2.0f) << frame << " " << i;
            EXPECT_EQ(store.velocityX[i], 0.0f) << "the particle's own velocity is left alone";
            EXPECT_NEAR(store.positionX[i], 0.2f * float(frame), 1e-5f);
        }
    }
}

TEST_F(ParticleLifetimeModulesTest, AWorldSpaceVelocityUnderALocalSystemGoesThroughWorldToLocal)
{
    ParticleSystem& system = Prepare(MakeSystem());
    system.GetGameObject().QueryTransform()->SetLocalRotation(
        AxisAngleToQuaternion(Vector3f(0.0f, 0.0f, 1.0f), kQuarterPi * 2.0f));
    VelocityModule& velocity = system.GetVelocityModule();
    velocity.enabled = true;
    velocity.inWorldSpace = true;
    velocity.x.SetConstant(1.0f);
    RunFrame(0.1f);
    for (size_t i = 0; i < kCount; ++i)
    {
        EXPECT_NEAR(system.GetStore().animatedVelocityX[i], 0.0f, 1e-6f);
        EXPECT_NEAR(system.GetStore().animatedVelocityY[i], -1.0f, 1e-6f);
    }
}

struct LimitCase
{
    const char* name;
    float dampen;
    float dt;
    float speed;
    float expected;
};

TEST_F(ParticleLifetimeModulesTest, TheLimitMovesTheExcessTowardTheLimitByTheStepsDamping)
{
    // A limit of 2 on a speed of 6: an excess of 4.
    const LimitCase cases[] = {
        {"dampen 1 clamps", 1.0f, 1.0f / 30.0f, 6.0f, 2.0f},
        {"dampen 0 changes nothing", 0.0f, 1.0f / 30.0f, 6.0f, 6.0f},
        {"0.5 over a thirtieth halves the excess", 0.5f, 1.0f / 30.0f, 6.0f, 4.0f},
        {"0.5 over a fifteenth quarters it", 0.5f, 1.0f / 15.0f, 6.0f, 3.0f},
        {"below the limit nothing changes", 1.0f, 1.0f / 30.0f, 1.5f, 1.5f},
    };
    ParticleSystem& system = Prepare(MakeDetachedSystem());
    ParticleStore& store = system.GetStore();
    ClampVelocityModule& limit = system.GetClampVelocityModule();
    limit.magnitude.SetConstant(2.0f);
    for (const LimitCase& c : cases)
    {
        limit.dampen = c.dampen;
        for (size_t i = 0; i < kCount; ++i)
        {
            // Split between the particle's own velocity and the modules' share of this step.
            SetVelocity(store, i, Vector3f(0.0f, 0.6f * c.speed, 0.0f));
            store.animatedVelocityY[i] = 0.4f * c.speed;
        }
        const float steps[4] = {c.dt, c.dt, c.dt, c.dt};
        limit.Update(system.GetSettings(), system.GetPlayState(), store, 0, kCount, steps);
        for (size_t i = 0; i < kCount; ++i)
        {
            EXPECT_NEAR(TotalVelocity(store, i).y, c.expected, 1e-4f) << c.name;
            EXPECT_EQ(store.animatedVelocityY[i], 0.4f * c.speed) << "the animated share is left alone";
        }
    }
    // A stored dampen above 1 is read as 1, a negative limit as 0.
    limit.dampen = 1.5f;
    limit.magnitude.scalar = -3.0f;
    system.CheckConsistency();
    EXPECT_EQ(limit.dampen, 1.0f);
    EXPECT_EQ(limit.magnitude.scalar, 0.0f);
}

TEST_F(ParticleLifetimeModulesTest, TheLimitStopsAlmostRestingParticlesAndKeepsSignsPerAxis)
{
    ParticleSystem& system = Prepare(MakeDetachedSystem());
    ParticleStore& store = system.GetStore();
    ClampVelocityModule& limit = system.GetClampVelocityModule();
    limit.magnitude.SetConstant(10.0f);
    for (size_t i = 0; i < kCount; ++i)
    {
        SetVelocity(store, i, Vector3f(0.001f, 0.0f, 0.0f));
        store.animatedVelocityX[i] = 0.002f; // total speed squared 9e-6
    }
    limit.Update(system.GetSettings(), system.GetPlayState(), store, 0, kCount, kOneStep);
    for (size_t i = 0; i < kCount; ++i)
    {
        EXPECT_EQ(TotalVelocity(store, i), Vector3f::zero) << i;
        EXPECT_EQ(store.velocityX[i], -0.002f);
    }

    limit.separateAxis = true;
    limit.x.SetConstant(2.0f);
    limit.y.SetConstant(2.0f);
    limit.z.SetConstant(2.0f);
    for (size_t i = 0; i < kCount; ++i)
    {
        SetVelocity(store, i, Vector3f(-5.0f, 1.0f, 3.0f));
        store.animatedVelocityX[i] = 0.0f;
    }
    limit.Update(system.GetSettings(), system.GetPlayState(), store, 0, kCount, kOneStep);
    for (size_t i = 0; i < kCount; ++i)
        EXPECT_EQ(TotalVelocity(store, i), Vector3f(-2.0f, 1.0f, 2.0f)) << i;

    // A limit below zero (a curve's keys, or a bound scalar) takes the component past zero: sign(v) (a + f (L - a)).
    limit.x.SetConstant(-1.0f);
    limit.z.SetConstant(-0.5f);
    for (size_t i = 0; i < kCount; ++i)
        SetVelocity(store, i, Vector3f(3.0f, 1.0f, -4.0f));
    limit.Update(system.GetSettings(), system.GetPlayState(), store, 0, kCount, kOneStep);
    for (size_t i = 0; i < kCount; ++i)
        EXPECT_EQ(TotalVelocity(store, i), Vector3f(-1.0f, 1.0f, 0.5f)) << i;
}

TEST_F(ParticleLifetimeModulesTest, TheLimitRunsAfterTheForceInTheStep)
{
    ParticleSystem& system = Prepare(MakeSystem());
    system.GetForceModule().enabled = true;
    system.GetForceModule().y.SetConstant(-100.0f);
    ClampVelocityModule& limit = system.GetClampVelocityModule();
    limit.enabled = true;
    limit.magnitude.SetConstant(1.0f);
    RunFrame(0.1f);
    for (size_t i = 0; i < kCount; ++i)
        EXPECT_NEAR(TotalVelocity(system.GetStore(), i).y, -1.0f, 1e-5f) << i;
}

TEST_F(ParticleLifetimeModulesTest, InheritVelocityActsOnlyInWorldSpace)
{
    ParticleSystem& system = Prepare(MakeDetachedSystem());
    InheritVelocityModule& inherit = system.GetInheritVelocityModule();
    inherit.enabled = true;
    inherit.mode = InheritVelocityModule::kModeCurrent;
    inherit.curve.SetConstant(0.5f);
    system.GetPlayState().emitterVelocity = Vector3f(4.0f, 0.0f, 0.0f);
    ParticleStore& store = system.GetStore();
    inherit.Update(system.GetSettings(), system.GetPlayState(), store, 0, kCount);
    for (size_t i = 0; i < kCount; ++i)
        EXPECT_EQ(store.animatedVelocityX[i], 0.0f) << "a local-space system is never affected";

    system.GetSettings().moveWithTransform = kParticleWorldSpace;
    inherit.Update(system.GetSettings(), system.GetPlayState(), store, 0, kCount);
    for (size_t i = 0; i < kCount; ++i)
        EXPECT_EQ(store.animatedVelocityX[i], 2.0f) << "half the emitter's current velocity";
}

TEST_F(ParticleLifetimeModulesTest, InitialModeAddsTheBirthVelocityOnceOrFadesItByTheCurve)
{
    ParticleSystem& system = Prepare(MakeDetachedSystem());
    system.GetSettings().moveWithTransform = kParticleWorldSpace;
    InheritVelocityModule& inherit = system.GetInheritVelocityModule();
    inherit.enabled = true;
    inherit.curve.SetConstant(1.0f);
    ParticleStore& store = system.GetStore();
    const Vector3f emitter(2.0f, 0.0f, 0.0f);
    system.ApplyStartSpeed(0, kCount, emitter, 0.0f, true);
    std::vector<float> born(store.velocityX.begin(), store.velocityX.end());
    system.GetPlayState().emitterVelocity = Vector3f(9.0f, 9.0f, 9.0f);
    inherit.Update(system.GetSettings(), system.GetPlayState(), store, 0, kCount);
    for (size_t i = 0; i < kCount; ++i)
    {
        EXPECT_EQ(store.animatedVelocityX[i], 0.0f) << "a constant factor is applied at birth only";
        EXPECT_EQ(store.animatedVelocityY[i], 0.0f);
    }

    // The curve state keeps the birth velocity and fades it over the lifetime.
    inherit.curve.minMaxState = kMinMaxCurveCurve;
    inherit.curve.maxCurve = Line(1.0f, 0.0f);
    inherit.curve.PrepareCurves();
    system.EnsureArrays();
    ASSERT_TRUE(store.hasInheritedVelocity);
    system.ApplyStartSpeed(0, kCount, emitter, 0.0f, true);
    for (size_t i = 0; i < kCount; ++i)
        EXPECT_EQ(store.velocityX[i], born[i] * 5.0f) << "only the start speed: nothing added at birth";
    const float ages[] = {0.0f, 50.0f, 100.0f};
    for (const float age : ages)
    {
        for (size_t i = 0; i < kCount; ++i)
        {
            store.age[i] = age;
            store.animatedVelocityX[i] = 0.0f;
        }
        inherit.Update(system.GetSettings(), system.GetPlayState(), store, 0, kCount);
        for (size_t i = 0; i < kCount; ++i)
            EXPECT_NEAR(store.animatedVelocityX[i], 2.0f * (1.0f - age / 100.0f), 1e-5f) << age;
    }
}

TEST_F(ParticleLifetimeModulesTest, AModeOtherThanTheTwoIsInitialAndReadsNoMissingArray)
{
    ParticleSystem& system = Prepare(MakeDetachedSystem());
    system.GetSettings().moveWithTransform = kParticleWorldSpace;
    InheritVelocityModule& inherit = system.GetInheritVelocityModule();
    inherit.enabled = true;
    inherit.mode = 7;
    inherit.curve.minMaxState = kMinMaxCurveCurve;
    inherit.curve.PrepareCurves();
    system.GetPlayState().emitterVelocity = Vector3f(3.0f, 0.0f, 0.0f);
    ParticleStore& store = system.GetStore();
    ASSERT_FALSE(store.hasInheritedVelocity);
    inherit.Update(system.GetSettings(), system.GetPlayState(), store, 0, kCount);
    for (size_t i = 0; i < kCount; ++i)
        EXPECT_EQ(store.animatedVelocityX[i], 0.0f) << "not the current velocity, and no birth array to read";

    // The system keeps the birth arrays for it as for Initial.
    system.EnsureArrays();
    EXPECT_TRUE(store.hasInheritedVelocity);

    inherit.curve.scalar = 250000.0f;
    system.CheckConsistency();
    EXPECT_EQ(inherit.mode, InheritVelocityModule::kModeInitial);
    EXPECT_EQ(inherit.curve.scalar, 100000.0f);
}

TEST_F(ParticleLifetimeModulesTest, AConstantForceIsIntegratedOverEachStep)
{
    ParticleSystem& system = Prepare(MakeSystem());
    m_Time->SetMaximumParticleTimestep(1.0f);
    ForceModule& force = system.GetForceModule();
    force.enabled = true;
    force.y.SetConstant(-9.81f);
    for (int frame = 1; frame <= 3; ++frame)
    {
        RunFrame(0.5f);
        for (size_t i = 0; i < kCount; ++i)
            EXPECT_NEAR(system.GetStore().velocityY[i], -4.905f * float(frame), 1e-4f) << frame;
    }
}

TEST_F(ParticleLifetimeModulesTest, MixedForceCurvesTakeTheirMaxPolynomials)
{
    ParticleSystem& system = Prepare(MakeDetachedSystem(), 50.0f);
    ForceModule& force = system.GetForceModule();
    force.x.minMaxState = kMinMaxCurveTwoCurves;
    force.x.scalar = 1.0f;
    force.x.maxCurve = Line(2.0f, 4.0f);
    force.x.minCurve = Line(-8.0f, -8.0f);
    force.x.PrepareCurves();
    force.y.minMaxState = kMinMaxCurveCurve;
    force.y.scalar = 1.0f;
    force.y.maxCurve = Line(0.0f, 10.0f);
    force.y.PrepareCurves();
    ASSERT_EQ(ChooseCurveVariant(force.x, force.y, force.z), kParticleCurveMaxPolynomial);
    const float steps[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    force.Update(system.GetSettings(), system.GetPlayState(), system.GetStore(), 0, kCount, steps);
    for (size_t i = 0; i < kCount; ++i)
    {
        EXPECT_NEAR(system.GetStore().velocityX[i], 3.0f, 1e-5f) << "no blend toward the min curve, whatever the seed";
        EXPECT_NEAR(system.GetStore().velocityY[i], 5.0f, 1e-5f);
    }
}

TEST_F(ParticleLifetimeModulesTest, RandomizePerFrameDrawsThreeTimesPerGroupEvenForConstants)
{
    // Before the system seeds it, every lane gives the sequence of seed 0.
    ForceModule fresh;
    Rand seedZero;
    SeedRandom(seedZero, 0);
    for (int draw = 0; draw < 3; ++draw)
    {
        float lanes[4];
        fresh.random.GetFloats(lanes);
        const float expected = seedZero.GetFloat();
        for (const float lane : lanes)
            EXPECT_EQ(lane, expected) << draw;
    }

    ParticleSystem& system = Prepare(MakeDetachedSystem());
    ForceModule& force = system.GetForceModule();
    force.randomizePerFrame = true;
    force.y.SetConstant(-1.0f);
    SeedRandom4(force.random, 1234u);
    Rand4 expected = force.random;
    float sink[4];
    for (size_t draw = 0; draw < 3 * kCount / 4; ++draw)
        expected.GetFloats(sink);
    force.Update(system.GetSettings(), system.GetPlayState(), system.GetStore(), 0, kCount, kOneStep);
    EXPECT_EQ(std::memcmp(&expected, &force.random, sizeof expected), 0);

    // With two constants on every axis the draws give each step new blends: two steps differ.
    for (MinMaxCurve* curve : {&force.x, &force.y, &force.z})
    {
        curve->minMaxState = kMinMaxCurveTwoConstants;
        curve->scalar = 1.0f;
        curve->minCurve = Line(0.0f, 0.0f);
        curve->maxCurve = Line(30.0f, 30.0f);
        curve->PrepareCurves();
    }
    ParticleStore& store = system.GetStore();
    std::fill(store.velocityY.begin(), store.velocityY.end(), 0.0f);
    force.Update(system.GetSettings(), system.GetPlayState(), store, 0, kCount, kOneStep);
    const std::vector<float> first(store.velocityY.begin(), store.velocityY.end());
    std::fill(store.velocityY.begin(), store.velocityY.end(), 0.0f);
    force.Update(system.GetSettings(), system.GetPlayState(), store, 0, kCount, kOneStep);
    EXPECT_NE(first, std::vector<float>(store.velocityY.begin(), store.velocityY.end()));
}

TEST_F(ParticleLifetimeModulesTest, ColourBySpeedMapsItsCheckedRangeOntoTheGradient)
{
    ParticleSystem& system = Prepare(MakeDetachedSystem());
    ColorBySpeedModule& bySpeed = system.GetColorBySpeedModule();
    bySpeed.enabled = true;
    bySpeed.range = Vector2f{2.0f, 2.0f};
    system.CheckConsistency();
    EXPECT_EQ(bySpeed.range.x, 2.0f - 0.001f);
    EXPECT_EQ(bySpeed.range.y, 2.0f);
    SetGradient(bySpeed.gradient.maxGradient, ColorRGBA32(0, 0, 0, 255), ColorRGBA32(255, 255, 255, 255));
    ParticleStore& store = system.GetStore();
    for (size_t i = 0; i < kCount; ++i)
        SetVelocity(store, i, Vector3f(0.0f, i % 2 == 0 ? 2.0f : 1.0f, 0.0f));
    const RenderCopies copies = ComputeRenderCopies(system);
    for (size_t i = 0; i < kCount; ++i)
    {
        const ColorRGBA32 c = ColorRGBA32::FromUInt32(copies.colors[i]);
        // The 8-bit blend at the last key stops one step short of it.
        EXPECT_EQ(c.r, i % 2 == 0 ? 254 : 0) << "speed 2 reads time 1, speed 1 time 0: " << i;
        EXPECT_EQ(store.color[i], 0xFFFFFFFFu) << "storage keeps the start colour";
    }

    // A range of no width written through a binding maps every speed to time 0.
    bySpeed.range = Vector2f{2.0f, 2.0f};
    const RenderCopies empty = ComputeRenderCopies(system);
    for (size_t i = 0; i < kCount; ++i)
        EXPECT_EQ(ColorRGBA32::FromUInt32(empty.colors[i]).r, 0) << i;
}

TEST_F(ParticleLifetimeModulesTest, WhiteKeepsColoursExactlyBlackClearsThemAndAgeTintsOnlyTheRenderCopy)
{
    ParticleSystem& system = Prepare(MakeDetachedSystem(), 50.0f);
    ParticleStore& store = system.GetStore();
    for (size_t i = 0; i < kCount; ++i)
        store.color[i] = ColorRGBA32(uint8_t(31 * i), uint8_t(255 - 17 * i), uint8_t(7 + 30 * i), 200).GetUInt32();
    const std::vector<uint32_t> stored(store.color.begin(), store.color.end());
    ColorModule& lifetime = system.GetColorModule();
    lifetime.enabled = true;
    EXPECT_EQ(ComputeRenderCopies(system).colors, stored) << "the default white gradient";

    SetGradient(lifetime.gradient.maxGradient, ColorRGBA32(0, 0, 0, 255), ColorRGBA32(0, 0, 0, 255));
    for (const uint32_t color : ComputeRenderCopies(system).colors)
    {
        const ColorRGBA32 c = ColorRGBA32::FromUInt32(color);
        EXPECT_EQ(c.r | c.g | c.b, 0);
        EXPECT_EQ(c.a, 200);
    }

    // Half way through life between white and black, in the kernel's rounding and in the one-particle form's.
    SetGradient(lifetime.gradient.maxGradient, ColorRGBA32(255, 255, 255, 255), ColorRGBA32(0, 0, 0, 255));
    // The kernel blends the gradient's colours at its keys by the 8-bit weight of 0.5.
    OptimizedGradient keys;
    lifetime.gradient.maxGradient.BuildOptimized(keys);
    const ColorRGBA32 half = BlendColorByWeight(keys.colors[0], keys.colors[1], 0.5f);
    EXPECT_NEAR(half.r, 128, 1);
    const ColorRGBA32 halfDirect = lifetime.gradient.maxGradient.EvaluateSingle(0.5f);
    const RenderCopies copies = ComputeRenderCopies(system);
    for (size_t i = 0; i < kCount; ++i)
    {
        const ColorRGBA32 c = ColorRGBA32::FromUInt32(stored[i]);
        EXPECT_EQ(copies.colors[i], MultiplyColor(c, half).GetUInt32()) << i;
        EXPECT_EQ(EvaluateParticleColor(lifetime, system.GetColorBySpeedModule(), store.Unpack(i)),
                  ModulateColor(c, halfDirect))
            << i;
    }
    EXPECT_EQ(std::vector<uint32_t>(store.color.begin(), store.color.end()), stored);
}

// Two colours blend by each particle's seed: one grey level per particle for its whole life.
TEST_F(ParticleLifetimeModulesTest, TwoColoursGiveEachParticleOneGreyForItsLife)
{
    ParticleSystem& system = Prepare(MakeDetachedSystem());
    ColorModule& lifetime = system.GetColorModule();
    lifetime.enabled = true;
    lifetime.gradient.minMaxState = kMinMaxGradientTwoColors;
    lifetime.gradient.minColor = ColorRGBA32(0, 0, 0, 255);
    lifetime.gradient.maxColor = ColorRGBA32(255, 255, 255, 255);
    const std::vector<uint32_t> young = ComputeRenderCopies(system).colors;
    for (float& age : system.GetStore().age)
        age = 90.0f;
    EXPECT_EQ(ComputeRenderCopies(system).colors, young);
    for (const uint32_t color : young)
    {
        const ColorRGBA32 c = ColorRGBA32::FromUInt32(color);
        EXPECT_TRUE(c.r == c.g && c.g == c.b);
    }
    EXPECT_NE(young[0], young[1]) << "particles of other seeds take other greys";
}

TEST_F(ParticleLifetimeModulesTest, AFixedGradientIsAlreadyTheNextKeysColourAtItsTime)
{
    ParticleSystem& system = Prepare(MakeDetachedSystem());
    ColorModule& lifetime = system.GetColorModule();
    lifetime.enabled = true;
    const GradientColorKey keys[2] = {{1.0f, 0.0f, 0.0f, 1.0f, 0.5f}, {0.0f, 0.0f, 1.0f, 1.0f, 1.0f}};
    lifetime.gradient.maxGradient.SetColorKeys(keys, 2);
    lifetime.gradient.maxGradient.SetMode(1);
    ParticleStore& store = system.GetStore();
    const float ages[kCount] = {0.0f, 20.0f, 49.0f, 50.0f, 51.0f, 75.0f, 99.0f, 100.0f};
    for (size_t i = 0; i < kCount; ++i)
        store.age[i] = ages[i];
    const RenderCopies copies = ComputeRenderCopies(system);
    for (size_t i = 0; i < kCount; ++i)
    {
        const ColorRGBA32 c = ColorRGBA32::FromUInt32(copies.colors[i]);
        const bool blue = ages[i] >= 50.0f;
        EXPECT_EQ(c, blue ? ColorRGBA32(0, 0, 255, 255) : ColorRGBA32(255, 0, 0, 255)) << ages[i];
    }
}

struct SizeCase
{
    const char* name;
    bool size3D;
    bool separateAxes;
    float expected[3];
};

TEST_F(ParticleLifetimeModulesTest, SizeOverLifetimeScalesTheRenderSizesByTheAxesRules)
{
    const SizeCase cases[] = {
        {"one size, one curve", false, false, {2.0f, 0.0f, 0.0f}},
        {"one size ignores y and z", false, true, {2.0f, 0.0f, 0.0f}},
        {"three sizes share the curve", true, false, {2.0f, 2.0f, 2.0f}},
        {"three sizes, three curves", true, true, {2.0f, 3.0f, 0.0f}},
    };
    for (const SizeCase& c : cases)
    {
        ParticleSystem& system = Prepare(MakeDetachedSystem(), 30.0f);
        SizeModule& size = system.GetSizeModule();
        size.enabled = true;
        const RenderCopies reset = ComputeRenderCopies(system);
        EXPECT_EQ(reset.sizeX, std::vector<float>(kCount, 1.0f)) << "a reset module multiplies by 1: " << c.name;

        if (c.size3D)
        {
            system.GetStore().EnsureSize3D();
            std::fill(system.GetStore().sizeY.begin(), system.GetStore().sizeY.end(), 1.0f);
            std::fill(system.GetStore().sizeZ.begin(), system.GetStore().sizeZ.end(), 1.0f);
        }
        size.separateAxes = c.separateAxes;
        size.curve.SetConstant(2.0f);
        size.y.SetConstant(3.0f);
        size.z.SetConstant(-2.0f); // a factor below 0 gives size 0
        const RenderCopies copies = ComputeRenderCopies(system);
        for (size_t i = 0; i < kCount; ++i)
        {
            EXPECT_EQ(copies.sizeX[i], c.expected[0]) << c.name;
            if (c.size3D)
            {
                EXPECT_EQ(copies.sizeY[i], c.expected[1]) << c.name;
                EXPECT_EQ(copies.sizeZ[i], c.expected[2]) << c.name;
            }
            EXPECT_EQ(system.GetStore().sizeX[i], 1.0f) << "the stored size stays";
        }
    }
}

TEST_F(ParticleLifetimeModulesTest, SizeBySpeedReadsTheCurveAtTheRemappedSpeed)
{
    ParticleSystem& system = Prepare(MakeDetachedSystem());
    SizeBySpeedModule& bySpeed = system.GetSizeBySpeedModule();
    bySpeed.enabled = true;
    bySpeed.range = Vector2f{0.0f, 10.0f};
    bySpeed.curve.maxCurve = Line(1.0f, 3.0f);
    bySpeed.curve.PrepareCurves();
    ParticleStore& store = system.GetStore();
    const float speeds[kCount] = {0.0f, 5.0f, 10.0f, 20.0f, 0.0f, 5.0f, 10.0f, 20.0f};
    for (size_t i = 0; i < kCount; ++i)
        SetVelocity(store, i, Vector3f(0.0f, 0.0f, speeds[i]));
    const RenderCopies copies = ComputeRenderCopies(system);
    for (size_t i = 0; i < kCount; ++i)
    {
        const float expected = 1.0f + 2.0f * std::min(speeds[i] / 10.0f, 1.0f);
        EXPECT_NEAR(copies.sizeX[i], expected, 1e-5f) << speeds[i];
        float one = store.sizeX[i];
        bySpeed.EvaluateSizes(store.Unpack(i), false, &one);
        EXPECT_NEAR(one, expected, 1e-5f) << "the one-particle form " << speeds[i];
    }

    // A stored range of no width reads back with the check's room.
    bySpeed.range = Vector2f{5.0f, 5.0f};
    system.CheckConsistency();
    EXPECT_EQ(bySpeed.range.x, 5.0f - 0.001f);
}

struct SizeBySpeedCase
{
    const char* name;
    MinMaxCurveState state;
    bool prepared;
    float scalar;
};

// Every form of the curve, three sizes from the x curve alone, over a range (2, 4): the factor is the blend of the
// curves at the remapped speed by the particle's own random value, never below 0, the same for particles of equal
// seed and speed, and the same one particle at a time as for the arrays.
TEST_F(ParticleLifetimeModulesTest, SizeBySpeedFactorsFollowEachCurveFormAndNeverGoBelowZero)
{
    const SizeBySpeedCase cases[] = {
        {"two curves", kMinMaxCurveTwoCurves, true, 1.5f},
        {"two curves by key", kMinMaxCurveTwoCurves, false, 1.5f},
        {"one curve", kMinMaxCurveCurve, true, 2.0f},
        {"one curve by key", kMinMaxCurveCurve, false, 2.0f},
        {"a negative constant", kMinMaxCurveConstant, true, -1.0f},
    };
    const float speeds[4] = {1.0f, 3.0f, 10.0f, 2.5f};
    for (const SizeBySpeedCase& c : cases)
    {
        ParticleSystem& system = Prepare(MakeDetachedSystem());
        ParticleStore& store = system.GetStore();
        store.EnsureSize3D();
        for (size_t i = 0; i < kCount; ++i)
        {
            store.sizeY[i] = 2.0f;
            store.sizeZ[i] = 3.0f;
            SetVelocity(store, i, Vector3f(0.0f, speeds[i % 4] * 0.6f, speeds[i % 4] * 0.8f));
            if (i >= 4)
                store.randomSeed[i] = store.randomSeed[i - 4];
        }
        SizeBySpeedModule& bySpeed = system.GetSizeBySpeedModule();
        bySpeed.enabled = true;
        bySpeed.range = Vector2f{2.0f, 4.0f};
        bySpeed.y.SetConstant(7.0f);
        bySpeed.z.SetConstant(7.0f);
        MinMaxCurve& curve = bySpeed.curve;
        curve.minMaxState = c.state;
        curve.scalar = c.scalar;
        curve.maxCurve = Line(-1.0f, 3.0f); // below 0 up to t = 0.25
        curve.minCurve = Line(1.0f, -3.0f);
        curve.PrepareCurves();
        if (!c.prepared)
            curve.isOptimized = false;

        const RenderCopies copies = ComputeRenderCopies(system);
        for (size_t i = 0; i < kCount; ++i)
        {
            const float t = std::clamp((speeds[i % 4] - 2.0f) / 2.0f, 0.0f, 1.0f);
            const float r = ParticleRandom01(store.randomSeed[i], 4085612399u);
            const float high = (-1.0f + 4.0f * t) * c.scalar;
            const float low = (1.0f - 4.0f * t) * c.scalar;
            float factor = c.scalar;
            if (c.state == kMinMaxCurveCurve)
                factor = high;
            else if (c.state == kMinMaxCurveTwoCurves)
                factor = low + r * (high - low);
            factor = std::max(factor, 0.0f);
            EXPECT_NEAR(copies.sizeX[i], factor, 1e-4f) << c.name << " " << i;
            EXPECT_NEAR(copies.sizeY[i], 2.0f * factor, 2e-4f) << c.name << " " << i;
            EXPECT_NEAR(copies.sizeZ[i], 3.0f * factor, 3e-4f) << c.name << " " << i;
            if (i >= 4)
            {
                EXPECT_EQ(copies.sizeX[i], copies.sizeX[i - 4]) << c.name << " equal seed and speed " << i;
            }
            float one[3] = {1.0f, 2.0f, 3.0f};
            bySpeed.EvaluateSizes(store.Unpack(i), true, one);
            EXPECT_NEAR(one[0], copies.sizeX[i], 1e-5f) << c.name << " one at a time " << i;
            EXPECT_NEAR(one[2], copies.sizeZ[i], 1e-5f) << c.name << " one at a time " << i;
        }
    }
}

TEST_F(ParticleLifetimeModulesTest, AnEnabledDefaultRotationTurnsAnEighthOfATurnPerSecond)
{
    m_Time->SetMaximumParticleTimestep(1.0f);
    ParticleSystem& forward = Prepare(MakeSystem("Forward"));
    ParticleSystem& reversed = Prepare(MakeSystem("Reversed"));
    reversed.GetInitialModule().randomizeRotationDirection = 1.0f;
    forward.GetRotationModule().enabled = true;
    reversed.GetRotationModule().enabled = true;
    RunFrame(1.0f);
    for (size_t i = 0; i < kCount; ++i)
    {
        EXPECT_NEAR(forward.GetStore().rotationZ[i], kQuarterPi, 1e-6f) << i;
        EXPECT_NEAR(reversed.GetStore().rotationZ[i], -kQuarterPi, 1e-6f) << "every particle turns the other way " << i;
    }
}

TEST_F(ParticleLifetimeModulesTest, RotationBySpeedUsesItsRangeAndANarrowBoundRangeTurnsNothing)
{
    ParticleSystem& system = Prepare(MakeSystem());
    m_Time->SetMaximumParticleTimestep(1.0f);
    RotationBySpeedModule& bySpeed = system.GetRotationBySpeedModule();
    bySpeed.enabled = true;
    bySpeed.range = Vector2f{2.0f, 2.0f};
    system.CheckConsistency();
    EXPECT_EQ(bySpeed.range.y, 2.0f + 0.001f);

    bySpeed.curve.minMaxState = kMinMaxCurveCurve;
    bySpeed.curve.scalar = 1.0f;
    bySpeed.curve.maxCurve = Line(1.0f, 3.0f);
    bySpeed.curve.PrepareCurves();
    bySpeed.range = Vector2f{1.0f, 3.0f};
    ParticleStore& store = system.GetStore();
    const float speeds[kCount] = {0.0f, 1.0f, 2.0f, 3.0f, 9.0f, 0.5f, 2.5f, 1.5f};
    for (size_t i = 0; i < kCount; ++i)
        SetVelocity(store, i, Vector3f(speeds[i], 0.0f, 0.0f));
    RunFrame(0.5f);
    for (size_t i = 0; i < kCount; ++i)
    {
        const float t = std::clamp((speeds[i] - 1.0f) / 2.0f, 0.0f, 1.0f);
        EXPECT_NEAR(store.angularVelocityZ[i], 1.0f + 2.0f * t, 1e-5f) << speeds[i];
    }

    // Written through the binding, (2, 2) stays and turns nothing.
    const ParticleSystemPropertyBinding binding;
    for (const char* name : {"RotationBySpeedModule.range.x", "RotationBySpeedModule.range.y"})
    {
        const PropertyBindingEntry* entry = binding.Find(CRC32OfText(name));
        ASSERT_NE(entry, nullptr) << name;
        entry->bindings->SetFloatValue(system, entry->index, 2.0f);
    }
    EXPECT_EQ(bySpeed.range.x, 2.0f);
    EXPECT_EQ(bySpeed.range.y, 2.0f);
    RunFrame(0.5f);
    for (size_t i = 0; i < kCount; ++i)
        EXPECT_EQ(store.angularVelocityZ[i], 0.0f) << speeds[i];
}

TEST_F(ParticleLifetimeModulesTest, SeparateRotationAxesEachTakeTheirCurve)
{
    ParticleSystem& system = Prepare(MakeDetachedSystem());
    RotationModule& rotation = system.GetRotationModule();
    rotation.enabled = true;
    rotation.x.SetConstant(1.0f);
    rotation.y.SetConstant(2.0f);
    system.EnsureArrays();
    ParticleStore& store = system.GetStore();
    rotation.Update(store, 0, kCount, 0.0f);
    EXPECT_FALSE(store.hasRotation3D) << "without separate axes only z is kept";
    EXPECT_EQ(store.angularVelocityZ[0], kQuarterPi);

    rotation.separateAxes = true;
    system.EnsureArrays();
    std::fill(store.angularVelocityZ.begin(), store.angularVelocityZ.end(), 0.0f);
    rotation.Update(store, 0, kCount, 0.0f);
    for (size_t i = 0; i < kCount; ++i)
    {
        EXPECT_EQ(store.angularVelocityX[i], 1.0f);
        EXPECT_EQ(store.angularVelocityY[i], 2.0f);
        EXPECT_EQ(store.angularVelocityZ[i], kQuarterPi);
    }
}

struct BoundName
{
    const char* name;
    int32_t valueType;
    float value;
};

TEST_F(ParticleLifetimeModulesTest, EveryModulesBoundValuesReadWhatIsWrittenUnclamped)
{
    const BoundName names[] = {
        {"VelocityModule.x.scalar", kParticleFloatValueType, -3.0f},
        {"VelocityModule.z.scalar", kParticleFloatValueType, 4.0f},
        {"ClampVelocityModule.y.scalar", kParticleFloatValueType, -1.0f},
        {"ClampVelocityModule.magnitude", kParticleFloatValueType, 7.0f},
        {"ClampVelocityModule.dampen", kParticleFloatValueType, 1.5f},
        {"InheritVelocityModule.m_Curve.scalar", kParticleFloatValueType, 250000.0f},
        {"ForceModule.y.scalar", kParticleFloatValueType, -9.81f},
        {"ForceModule.randomizePerFrame", kParticleBoolValueType, 1.0f},
        {"ColorModule.gradient.minColor.g", kParticleFloatValueType, 12.0f},
        {"ColorModule.gradient.maxColor.a", kParticleFloatValueType, 200.0f},
        {"ColorBySpeedModule.gradient.maxColor.r", kParticleFloatValueType, 99.0f},
        {"ColorBySpeedModule.range.x", kParticleFloatValueType, 8.0f},
        {"SizeModule.curve.scalar", kParticleFloatValueType, -2.0f},
        {"SizeBySpeedModule.range.y", kParticleFloatValueType, 0.5f},
        {"RotationModule.curve.scalar", kParticleFloatValueType, 6.0f},
        {"RotationBySpeedModule.y.scalar", kParticleFloatValueType, 0.25f},
    };
    ParticleSystem& system = MakeDetachedSystem();
    const ParticleSystemPropertyBinding binding;
    for (const BoundName& bound : names)
    {
        const PropertyBindingEntry* entry = binding.Find(CRC32OfText(bound.name));
        ASSERT_NE(entry, nullptr) << bound.name;
        EXPECT_EQ(entry->valueType, bound.valueType) << bound.name;
        entry->bindings->SetFloatValue(system, entry->index, bound.value);
        EXPECT_EQ(entry->bindings->GetFloatValue(system, entry->index), bound.value) << bound.name;
    }
    EXPECT_EQ(system.GetClampVelocityModule().dampen, 1.5f);
    EXPECT_EQ(system.GetClampVelocityModule().magnitude.scalar, 7.0f);
    EXPECT_EQ(system.GetColorModule().gradient.maxColor.a, 200);
    // The unknown index of a module reads 0.
    const PropertyBindingEntry* velocity = binding.Find(CRC32OfText("VelocityModule.x.scalar"));
    EXPECT_EQ(velocity->bindings->GetFloatValue(system, 3), 0.0f);
}
} // namespace

namespace
{
// The closed form: the velocity curves' integral over each particle's age moves it, and the rotation module's turns
// it, as many steps would.
TEST_F(ParticleLifetimeModulesTest, TheClosedFormIntegratesVelocityAndRotationOverTheAge)
{
    ParticleSystem& system = Prepare(MakeDetachedSystem());
    ParticleStore& store = system.GetStore();
    const float ages[kCount] = {0.0f, 10.0f, 25.0f, 50.0f, 75.0f, 90.0f, 99.0f, 100.0f};
    for (size_t i = 0; i < kCount; ++i)
    {
        store.age[i] = ages[i];
        store.lifetimeRate[i] = 0.5f; // two seconds
    }
    VelocityModule& velocity = system.GetVelocityModule();
    velocity.enabled = true;
    velocity.x.minMaxState = kMinMaxCurveCurve;
    velocity.x.scalar = 1.0f;
    velocity.x.maxCurve = Line(0.0f, 2.0f); // v = 2t: the integral is t^2
    velocity.x.PrepareCurves();
    velocity.z.SetConstant(3.0f);
    ASSERT_TRUE(velocity.CanIntegrate());
    velocity.UpdateProcedural(system.GetSettings(), system.GetPlayState(), store);
    RotationModule& rotation = system.GetRotationModule();
    rotation.Integrate(store, 0.0f);
    for (size_t i = 0; i < kCount; ++i)
    {
        const float t = ages[i] / 100.0f;
        EXPECT_NEAR(store.positionX[i], t * t * 2.0f, 1e-5f) << ages[i];
        EXPECT_NEAR(store.positionZ[i], 3.0f * t * 2.0f, 1e-5f) << ages[i];
        EXPECT_NEAR(store.animatedVelocityX[i], 2.0f * t, 1e-5f) << "the velocity of the moment " << ages[i];
        EXPECT_NEAR(store.rotationZ[i], kQuarterPi * t * 2.0f, 1e-5f) << ages[i];
    }
    EXPECT_EQ(store.positionX[0], 0.0f) << "a particle of age 0 is not displaced";
}

TEST_F(ParticleLifetimeModulesTest, ProceduralBoundsHoldTheDisplacementsExtremes)
{
    VelocityModule velocity;
    velocity.x.minMaxState = kMinMaxCurveCurve;
    velocity.x.scalar = 1.0f;
    velocity.x.maxCurve = Line(1.0f, -3.0f); // v = 1 - 4t: the integral t - 2t^2 peaks at 0.125 and ends at -1
    velocity.x.PrepareCurves();
    velocity.y.SetConstant(-2.0f);
    Vector3f lower;
    Vector3f upper;
    velocity.CalculateProceduralBounds(lower, upper, Matrix4x4f::identity, 4.0f);
    EXPECT_NEAR(lower.x, -4.0f, 1e-4f);
    EXPECT_NEAR(upper.x, 0.5f, 1e-4f);
    EXPECT_NEAR(lower.y, -8.0f, 1e-5f);
    EXPECT_EQ(upper.y, 0.0f);
    EXPECT_EQ(lower.z, 0.0f);
    EXPECT_EQ(upper.z, 0.0f);

    // In world space the box is carried into the system's space: a quarter turn about z swaps x and y.
    velocity.inWorldSpace = true;
    Matrix4x4f turn;
    turn.SetTR(Vector3f::zero, AxisAngleToQuaternion(Vector3f(0.0f, 0.0f, 1.0f), -kQuarterPi * 2.0f));
    velocity.CalculateProceduralBounds(lower, upper, turn, 4.0f);
    EXPECT_NEAR(lower.x, -8.0f, 1e-4f);
    EXPECT_NEAR(upper.x, 0.0f, 1e-4f);
    EXPECT_NEAR(lower.y, -0.5f, 1e-4f);
    EXPECT_NEAR(upper.y, 4.0f, 1e-4f);
}

// Keys at 0, 0.1, ... 0.1 (count - 1): pieces (count - 1) plus the constant after the last when it is below 1.
AnimationCurve KeysUpTo(int count)
{
    AnimationCurve curve;
    for (int k = 0; k < count; ++k)
        curve.AddKey(Keyframe(0.1f * static_cast<float>(k), static_cast<float>(k % 3)));
    return curve;
}

TEST_F(ParticleLifetimeModulesTest, OnlyIntegrableVelocityForceAndRotationCurvesKeepTheClosedForm)
{
    ParticleSystem& system = MakeDetachedSystem();
    system.GetVelocityModule().enabled = true;
    system.GetForceModule().enabled = true;
    system.GetRotationModule().enabled = true;
    EXPECT_TRUE(system.IsProceduralCapable());
    for (MinMaxCurve* curve :
         {&system.GetVelocityModule().x, &system.GetForceModule().y, &system.GetRotationModule().curve})
    {
        curve->minMaxState = kMinMaxCurveCurve;
        curve->maxCurve = KeysUpTo(5);
        EXPECT_FALSE(curve->PrepareCurves());
        EXPECT_TRUE(system.IsProceduralCapable()) << "five keys fit the longer form";
        curve->maxCurve = KeysUpTo(8);
        EXPECT_TRUE(system.IsProceduralCapable()) << "seven pieces and the constant after them";
        curve->maxCurve = KeysUpTo(9);
        EXPECT_FALSE(system.IsProceduralCapable()) << "nine pieces fit no form";
        curve->SetConstant(1.0f);
        EXPECT_TRUE(system.IsProceduralCapable());
    }
    // A constant velocity axis beside key-evaluated ones is evaluated by its max curve, which must fit as well.
    MinMaxCurve& x = system.GetVelocityModule().x;
    MinMaxCurve& y = system.GetVelocityModule().y;
    x.minMaxState = kMinMaxCurveCurve;
    x.maxCurve = KeysUpTo(5);
    x.PrepareCurves();
    y.maxCurve = KeysUpTo(9);
    y.SetConstant(2.0f);
    EXPECT_FALSE(system.IsProceduralCapable());
}
} // namespace

namespace
{
// A particle made at 10 % of a 2 s life under a constant force F has moved F t^2 / 2 and gained F t, t = 0.2 s; a
// falling force's bound is its lowest displacement.
TEST_F(ParticleLifetimeModulesTest, TheForceIsIntegratedOverTheAgeOfParticlesMadeInClosedForm)
{
    ParticleSystem& system = Prepare(MakeDetachedSystem(), 10.0f);
    ParticleStore& store = system.GetStore();
    std::fill(store.lifetimeRate.begin(), store.lifetimeRate.end(), 0.5f);
    ForceModule& force = system.GetForceModule();
    force.enabled = true;
    force.y.SetConstant(-10.0f);
    force.x.minMaxState = kMinMaxCurveCurve;
    force.x.scalar = 1.0f;
    force.x.maxCurve = Line(0.0f, 10.0f); // a = 10u over the normalised age u: v = 5u^2 T, x = 5u^3 T^2 / 3
    force.x.PrepareCurves();
    ASSERT_TRUE(force.CanIntegrate());
    force.IntegrateOnEmit(system.GetSettings(), system.GetPlayState(), store);
    for (size_t i = 0; i < kCount; ++i)
    {
        EXPECT_NEAR(store.velocityY[i], -2.0f, 1e-5f);
        EXPECT_NEAR(store.positionY[i], -0.2f, 1e-5f);
        EXPECT_NEAR(store.velocityX[i], 5.0f * 0.01f * 2.0f, 1e-5f);
        EXPECT_NEAR(store.positionX[i], 5.0f * 0.001f * 4.0f / 3.0f, 1e-6f);
    }

    Vector3f lower;
    Vector3f upper;
    force.GetBoundsExtent(lower, upper, Matrix4x4f::identity, 2.0f);
    EXPECT_NEAR(lower.y, -20.0f, 1e-4f);
    EXPECT_EQ(upper.y, 0.0f);
    EXPECT_NEAR(upper.x, 5.0f / 3.0f * 4.0f, 1e-4f);
    EXPECT_EQ(lower.x, 0.0f);
    EXPECT_TRUE(system.IsProceduralCapable());
}
} // namespace

namespace
{
// Every step module enabled, with curves on the key path and the polynomial path, in systems large enough to be
// spread over several jobs.
class ParticleModuleJobsTest : public ParticleWorldTest
{
protected:
    std::vector<float> RunModuleSystems(bool workers)
    {
        if (workers)
            CreateWorkerJobQueue("Particle Module Jobs", "Particle Module Worker", 4);
        std::vector<ParticleSystem*> systems;
        for (int s = 0; s < 4; ++s)
        {
            ParticleSystem& system = MakeSystem();
            system.GetEmissionModule().enabled = false;
            system.GetSettings().moveWithTransform = s % 2 == 0 ? kParticleWorldSpace : kParticleLocalSpace;
            system.GetInitialModule().maxNumParticles = 30000;
            system.GetVelocityModule().enabled = true;
            system.GetVelocityModule().x.minMaxState = kMinMaxCurveTwoCurves;
            system.GetVelocityModule().x.maxCurve = Line(0.0f, 3.0f);
            system.GetVelocityModule().x.PrepareCurves();
            system.GetForceModule().enabled = true;
            system.GetForceModule().randomizePerFrame = s == 1;
            system.GetForceModule().y.minMaxState = kMinMaxCurveTwoConstants;
            system.GetForceModule().y.PrepareCurves();
            system.GetInheritVelocityModule().enabled = true;
            system.GetInheritVelocityModule().mode = InheritVelocityModule::kModeCurrent;
            system.GetClampVelocityModule().enabled = true;
            system.GetClampVelocityModule().dampen = 0.3f;
            system.GetClampVelocityModule().separateAxis = s >= 2;
            system.GetRotationModule().enabled = true;
            system.GetRotationModule().separateAxes = true;
            RotationBySpeedModule& bySpeed = system.GetRotationBySpeedModule();
            bySpeed.enabled = true;
            bySpeed.curve.minMaxState = kMinMaxCurveCurve;
            bySpeed.curve.maxCurve = AnimationCurve();
            for (const float time : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f})
                bySpeed.curve.maxCurve.AddKey(Keyframe(time, time * 2.0f)); // too many keys: the key path
            bySpeed.curve.PrepareCurves();
            AddParticles(system, 20000, 2.0f + static_cast<float>(s), 0.0f, 1u + 20000u * static_cast<uint32_t>(s));
            for (size_t i = 0; i < system.GetStore().GetCount(); ++i)
                system.GetStore().velocityX[i] = static_cast<float>(i % 7);
            system.EnsureArrays();
            systems.push_back(&system);
        }
        for (int frame = 0; frame < 10; ++frame)
            RunFrame(1.0f / 30.0f);
        std::vector<float> result;
        for (ParticleSystem* system : systems)
        {
            const ParticleStore& store = system->GetStore();
            for (const dynamic_array<float>* array : {&store.positionX, &store.positionY, &store.velocityY,
                                                      &store.angularVelocityZ, &store.angularVelocityX})
                result.insert(result.end(), array->begin(), array->end());
            DestroyGameObjectHierarchy(system->GetGameObject());
        }
        if (workers)
            DestroyJobSystem();
        return result;
    }
};

TEST_F(ParticleModuleJobsTest, ModulesOnWorkersGiveWhatOneThreadGives)
{
    const std::vector<float> mainThread = RunModuleSystems(false);
    const std::vector<float> onWorkers = RunModuleSystems(true);
    ASSERT_EQ(mainThread.size(), onWorkers.size());
    EXPECT_GT(mainThread.size(), 100000u);
    EXPECT_TRUE(mainThread == onWorkers);
}
} // namespace

namespace
{
struct StoredRange
{
    float x;
    float y;
    float checkedX;
};

// Ranges as damaged files hold them come out of the checks finite and spaced; particles of non-finite speed take a
// defined colour and size.
TEST_F(ParticleLifetimeModulesTest, NonFiniteRangesAndSpeedsGiveFiniteResults)
{
    constexpr float kInf = std::numeric_limits<float>::infinity();
    const float kNaN = std::numeric_limits<float>::quiet_NaN();
    const StoredRange cases[] = {{kNaN, 1.0f, 0.0f}, {kInf, 1.0f, 0.0f}, {0.5f, kNaN, -0.001f}, {kNaN, kNaN, -0.001f}};
    for (const StoredRange& c : cases)
    {
        ColorBySpeedModule color;
        color.range = Vector2f{c.x, c.y};
        color.CheckConsistency();
        EXPECT_FLOAT_EQ(color.range.x, c.checkedX) << c.x << " " << c.y;
        EXPECT_TRUE(std::isfinite(color.range.y));
        SizeBySpeedModule size;
        size.range = Vector2f{c.x, c.y};
        size.CheckConsistency();
        EXPECT_FLOAT_EQ(size.range.x, c.checkedX);
        RotationBySpeedModule rotation;
        rotation.range = Vector2f{c.x, c.y};
        rotation.CheckConsistency();
        EXPECT_TRUE(std::isfinite(rotation.range.x) && rotation.range.y >= rotation.range.x + 0.001f);
    }

    ParticleSystem& system = Prepare(MakeDetachedSystem());
    ColorBySpeedModule& bySpeed = system.GetColorBySpeedModule();
    bySpeed.enabled = true;
    bySpeed.gradient.minMaxState = kMinMaxGradientTwoColors;
    bySpeed.gradient.minColor = ColorRGBA32(0, 0, 0, 255);
    ParticleStore& store = system.GetStore();
    for (size_t i = 0; i < kCount; ++i)
        SetVelocity(store, i, Vector3f(i % 2 == 0 ? kNaN : kInf, 0.0f, 0.0f));
    const RenderCopies copies = ComputeRenderCopies(system);
    for (size_t i = 0; i < kCount; ++i)
        EXPECT_EQ(ColorRGBA32::FromUInt32(copies.colors[i]).a, 255) << i;
    EXPECT_EQ(BlendColorByWeight(ColorRGBA32(10, 20, 30, 40), ColorRGBA32(200, 200, 200, 200), kNaN),
              ColorRGBA32(10, 20, 30, 40));
}
} // namespace

namespace
{
// The same curves on the velocity, force and rotation modules: blending, single, constant and key-evaluated forms.
void SetIntegrableCurves(ParticleSystem& system)
{
    VelocityModule& velocity = system.GetVelocityModule();
    velocity.enabled = true;
    velocity.x.minMaxState = kMinMaxCurveTwoCurves;
    velocity.x.scalar = 1.0f;
    velocity.x.maxCurve = Line(1.0f, -3.0f);
    velocity.x.minCurve = Line(0.0f, 2.0f);
    velocity.y.minMaxState = kMinMaxCurveTwoConstants;
    velocity.y.scalar = 2.0f;
    velocity.z.minMaxState = kMinMaxCurveTwoConstants;
    velocity.z.scalar = -1.0f;
    ForceModule& force = system.GetForceModule();
    force.enabled = true;
    force.x.minMaxState = kMinMaxCurveCurve;
    force.x.scalar = 1.0f;
    // Five keys: the force is evaluated by its keys and integrated in the longer polynomial form.
    force.x.maxCurve = AnimationCurve();
    for (const float time : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f})
        force.x.maxCurve.AddKey(Keyframe(time, 4.0f * time * (1.0f - time), 4.0f - 8.0f * time, 4.0f - 8.0f * time));
    force.y.SetConstant(-3.0f);
    force.z.minMaxState = kMinMaxCurveTwoCurves;
    force.z.scalar = 0.5f;
    force.z.maxCurve = Line(2.0f, 0.0f);
    force.z.minCurve = Line(-1.0f, 1.0f);
    RotationModule& rotation = system.GetRotationModule();
    rotation.enabled = true;
    rotation.curve.minMaxState = kMinMaxCurveTwoCurves;
    rotation.curve.scalar = 1.0f;
    rotation.curve.maxCurve = Line(1.0f, 0.0f);
    rotation.curve.minCurve = Line(0.0f, 2.0f);
    for (MinMaxCurve* curve : {&velocity.x, &velocity.y, &velocity.z, &force.z, &rotation.curve})
        ASSERT_TRUE(curve->PrepareCurves());
    ASSERT_FALSE(force.x.PrepareCurves());
    ASSERT_TRUE(force.CanIntegrate());
    system.GetInitialModule().randomizeRotationDirection = 0.5f;
}

void ExpectSameMotion(const ParticleStore& stepped, const ParticleStore& closed, const char* when)
{
    const auto near = [](float a, float b) { return 0.01f + 0.02f * std::max(std::fabs(a), std::fabs(b)); };
    for (size_t i = 0; i < kCount; ++i)
    {
        const Vector3f p(stepped.positionX[i], stepped.positionY[i], stepped.positionZ[i]);
        const Vector3f q(closed.positionX[i], closed.positionY[i], closed.positionZ[i]);
        const Vector3f v = TotalVelocity(stepped, i);
        const Vector3f w = TotalVelocity(closed, i);
        for (int axis = 0; axis < 3; ++axis)
        {
            EXPECT_NEAR(p[axis], q[axis], near(p[axis], q[axis])) << when << " position " << axis << " of " << i;
            EXPECT_NEAR(v[axis], w[axis], near(v[axis], w[axis])) << when << " velocity " << axis << " of " << i;
        }
        EXPECT_NEAR(stepped.rotationZ[i], closed.rotationZ[i], near(stepped.rotationZ[i], closed.rotationZ[i]))
            << when << " rotation of " << i;
    }
}

// Particles placed in closed form at 40 % of their life stand where small steps from birth bring them, and steps
// taken from there (the system leaving the closed form mid-life) keep them together: neither path jumps.
TEST_F(ParticleLifetimeModulesTest, ClosedFormParticlesStandWhereStepsBringThemAndGoOnFromThere)
{
    m_Time->SetMaximumParticleTimestep(0.01f);
    ParticleSystem& stepped = Prepare(MakeSystem("Stepped"));
    ParticleSystem& closed = Prepare(MakeSystem("Closed"), 40.0f);
    SetIntegrableCurves(stepped);
    SetIntegrableCurves(closed);
    for (int frame = 0; frame < 400; ++frame)
        RunFrame(0.01f);
    ParticleStore& store = closed.GetStore();
    // The closed form of a system that has just made these particles at their age.
    std::fill(store.age.begin(), store.age.end(), 40.0f);
    std::fill(store.positionX.begin(), store.positionX.end(), 0.0f);
    std::fill(store.positionY.begin(), store.positionY.end(), 0.0f);
    std::fill(store.positionZ.begin(), store.positionZ.end(), 0.0f);
    std::fill(store.velocityX.begin(), store.velocityX.end(), 0.0f);
    std::fill(store.velocityY.begin(), store.velocityY.end(), 0.0f);
    std::fill(store.velocityZ.begin(), store.velocityZ.end(), 0.0f);
    std::fill(store.animatedVelocityX.begin(), store.animatedVelocityX.end(), 0.0f);
    std::fill(store.animatedVelocityY.begin(), store.animatedVelocityY.end(), 0.0f);
    std::fill(store.animatedVelocityZ.begin(), store.animatedVelocityZ.end(), 0.0f);
    std::fill(store.rotationZ.begin(), store.rotationZ.end(), 0.0f);
    closed.GetForceModule().IntegrateOnEmit(closed.GetSettings(), closed.GetPlayState(), store);
    closed.GetVelocityModule().UpdateProcedural(closed.GetSettings(), closed.GetPlayState(), store);
    closed.GetRotationModule().Integrate(store, closed.GetInitialModule().randomizeRotationDirection);
    ASSERT_NEAR(stepped.GetStore().age[0], 40.0f, 0.05f);
    ExpectSameMotion(stepped.GetStore(), store, "at 40 %");
    for (int frame = 0; frame < 300; ++frame)
        RunFrame(0.01f);
    ASSERT_NEAR(store.age[0], 70.0f, 0.05f);
    ExpectSameMotion(stepped.GetStore(), store, "at 70 %");
}
} // namespace

namespace
{
// A curve of evenly spaced keys over [0, 1] with random values and slopes that can overshoot its keys between them:
// three keys have the two-segment form, five only the longer one.
AnimationCurve RandomKeys(int count, std::mt19937& random)
{
    std::uniform_real_distribution<float> value(-4.0f, 4.0f);
    AnimationCurve curve;
    for (int k = 0; k < count; ++k)
    {
        const float slope = value(random) * 3.0f;
        curve.AddKey(Keyframe(static_cast<float>(k) / static_cast<float>(count - 1), value(random), slope, slope));
    }
    return curve;
}

// One of the four states with random scalar, keys and slopes.
void SetRandomCurve(MinMaxCurve& curve, std::mt19937& random)
{
    std::uniform_real_distribution<float> value(-4.0f, 4.0f);
    const int count = std::uniform_int_distribution<int>(0, 1)(random) != 0 ? 5 : 3;
    const auto keys = [&] { return RandomKeys(count, random); };
    curve.minMaxState = static_cast<MinMaxCurveState>(std::uniform_int_distribution<int>(0, 3)(random));
    curve.scalar = value(random);
    curve.maxCurve = keys();
    curve.minCurve = keys();
    curve.PrepareCurves();
}

// Systems that keep their conservative bounds under random velocity and force curves, in either space and under a
// turned emitter: every particle lies inside the box they report, frame after frame.
TEST_F(ParticleLifetimeModulesTest, ConservativeBoundsHoldParticlesMovedByRandomVelocityAndForceCurves)
{
    // The box holds the exact displacements; a step leads them by up to its own travel, so the steps are short.
    m_Time->SetMaximumParticleTimestep(kTestFrame / 8.0f);
    std::mt19937 random(20270104u);
    std::uniform_real_distribution<float> angle(-3.0f, 3.0f);
    for (int trial = 0; trial < 12; ++trial)
    {
        ParticleSystem& system = MakeSystem("Random");
        system.GetGameObject().QueryTransform()->SetLocalRotation(
            AxisAngleToQuaternion(Normalize(Vector3f(angle(random), angle(random), angle(random))), angle(random)));
        // At rest at the emitter at birth and almost without size, the box is the modules' displacements alone.
        system.GetInitialModule().startLifetime.SetConstant(1.5f);
        system.GetInitialModule().startSpeed.SetConstant(0.0f);
        system.GetInitialModule().startSize.SetConstant(0.001f);
        system.GetShapeModule().enabled = false;
        system.GetEmissionModule().rateOverTime.SetConstant(100.0f);
        VelocityModule& velocity = system.GetVelocityModule();
        ForceModule& force = system.GetForceModule();
        velocity.enabled = force.enabled = true;
        velocity.inWorldSpace = (trial & 1) != 0;
        force.inWorldSpace = (trial & 2) != 0;
        for (MinMaxCurve* curve : {&velocity.x, &velocity.y, &velocity.z, &force.x, &force.y, &force.z})
            SetRandomCurve(*curve, random);
        system.Stop(kParticleStopEmittingAndClear);
        system.Play();
        ASSERT_TRUE(system.GetPlayState().proceduralCapable) << trial;
        for (int frame = 0; frame < 60; ++frame)
        {
            RunFrame(kTestFrame);
            const ParticleSystemPlayState& state = system.GetPlayState();
            const ParticleStore& store = system.GetStore();
            for (size_t i = 0; i < store.GetCount(); ++i)
            {
                const Vector3f p(store.positionX[i], store.positionY[i], store.positionZ[i]);
                for (int axis = 0; axis < 3; ++axis)
                {
                    const float slack = 1e-3f * (1.0f + std::fabs(p[axis]));
                    ASSERT_GE(p[axis], state.boundsMin[axis] - slack)
                        << trial << " frame " << frame << " " << i << " axis " << axis;
                    ASSERT_LE(p[axis], state.boundsMax[axis] + slack)
                        << trial << " frame " << frame << " " << i << " axis " << axis;
                }
            }
        }
        ASSERT_GT(system.GetStore().GetCount(), 50u) << trial;
    }
}
} // namespace

namespace
{
// A curve switched to Constant keeps its keys. All three constant, the force is the scalars and so is its bound;
// beside a curve axis, a constant velocity axis follows its max curve times its scalar and so does its bound.
TEST_F(ParticleLifetimeModulesTest, ProceduralBoundsFollowTheCurvesTheKernelsEvaluate)
{
    ForceModule force;
    for (MinMaxCurve* curve : {&force.x, &force.y, &force.z})
    {
        curve->maxCurve = Line(0.0f, 6.0f);
        curve->SetConstant(-10.0f);
    }
    Vector3f lower;
    Vector3f upper;
    force.GetBoundsExtent(lower, upper, Matrix4x4f::identity, 2.0f);
    EXPECT_NEAR(lower.y, -20.0f, 1e-4f) << "-10 / 2 over 2 s, not the kept keys";
    EXPECT_EQ(upper.y, 0.0f);

    VelocityModule velocity;
    velocity.x.minMaxState = kMinMaxCurveCurve;
    velocity.x.scalar = 1.0f;
    velocity.x.maxCurve = Line(1.0f, 1.0f);
    velocity.x.PrepareCurves();
    velocity.y.maxCurve = Line(0.0f, 1.0f);
    velocity.y.SetConstant(3.0f);
    velocity.CalculateProceduralBounds(lower, upper, Matrix4x4f::identity, 4.0f);
    EXPECT_NEAR(upper.y, 6.0f, 1e-4f) << "v = 3t integrates to 1.5 over a life of 4 s, not the scalar's 3";
    EXPECT_EQ(lower.y, 0.0f);
}
} // namespace

namespace
{
// Under an emitter turned 45 degrees about z, a world-space limit per axis carries the velocity into world space and
// back (a quarter turn would hide a swapped pair of matrices), and a world-space force arrives turned back by 45.
TEST_F(ParticleLifetimeModulesTest, WorldSpaceLimitsAndForcesGoThroughTheEmittersTurn)
{
    ParticleSystem& system = Prepare(MakeSystem());
    system.GetGameObject().QueryTransform()->SetLocalRotation(
        AxisAngleToQuaternion(Vector3f(0.0f, 0.0f, 1.0f), kQuarterPi));
    ClampVelocityModule& limit = system.GetClampVelocityModule();
    limit.enabled = true;
    limit.separateAxis = true;
    limit.inWorldSpace = true;
    limit.x.SetConstant(1.0f);
    limit.y.SetConstant(100.0f);
    limit.z.SetConstant(100.0f);
    ParticleStore& store = system.GetStore();
    for (size_t i = 0; i < kCount; ++i)
        SetVelocity(store, i, Vector3f(5.0f, 0.0f, 0.0f));
    RunFrame(kTestFrame);
    // In world space (5, 0, 0) is (3.5355, 3.5355, 0); x limited to 1 and turned back.
    const float h = std::sqrt(0.5f);
    const Vector3f limited(h + 5.0f * h * h, -h + 5.0f * h * h, 0.0f);
    for (size_t i = 0; i < kCount; ++i)
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_NEAR(TotalVelocity(store, i)[axis], limited[axis], 1e-5f) << i << " " << axis;

    limit.enabled = false;
    ForceModule& force = system.GetForceModule();
    force.enabled = true;
    force.inWorldSpace = true;
    force.x.SetConstant(30.0f);
    for (size_t i = 0; i < kCount; ++i)
        SetVelocity(store, i, Vector3f::zero);
    RunFrame(kTestFrame);
    for (size_t i = 0; i < kCount; ++i)
    {
        EXPECT_NEAR(store.velocityX[i], h, 1e-5f) << i;
        EXPECT_NEAR(store.velocityY[i], -h, 1e-5f) << i;
    }
}
} // namespace
