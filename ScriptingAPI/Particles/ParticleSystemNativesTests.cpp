// The particle system through the API against the engine's natives: the walk over child systems
// plays, stops and asks each, and the particle records come out as the store holds them.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Scripting/ScriptingExceptionTestSupport.h"
#include "ScriptingAPI/Particles/ParticleSystem.h"
#include "ScriptingAPI/ScriptingApiEngineTestSupport.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace particlenativetests
{
using ApiParticleSystem = VantoEngine::ParticleSystem;

// Brings the engine's particle class up and down around each test and builds engine systems with
// their script wrappers. Tests change one side and read the other, so a mismatch between API and
// engine shows directly.
class ParticleSystemNativesTest : public scriptingapitests::ScriptingApiEngineTest
{
protected:
    ParticleSystemNativesTest() : ScriptingApiEngineTest("ParticleSystemNativesTests.dll") {}

    void SetUp() override
    {
        // The base fixture goes up first and comes down last, which keeps the particle class's
        // initialisation and cleanup inside its lifetime.
        ScriptingApiEngineTest::SetUp();
        ::ParticleSystem::InitializeClass();
        // Comes after InitializeClass, so callbacks are resolved with the particle class already
        // initialised.
        GetMessageHandler().ResolveCallbacks();
    }

    void TearDown() override
    {
        // Objects go before the class cleanup, so no tracked particle system outlives the class
        // state it runs on.
        DestroyGameObjects();
        ::ParticleSystem::CleanupClass();
        ScriptingApiEngineTest::TearDown();
    }

    ::ParticleSystem& MakeSystem(const char* name, ::ParticleSystem* parent = nullptr)
    {
        // The object starts with a Transform alone: it is parented first and receives its particle
        // system last.
        GameObject& gameObject = CreateGameObject(name, {"Transform"});
        // Only a parentless object is tracked for destruction; a child hangs below its parent's
        // transform and goes with it.
        if (parent != nullptr)
            EXPECT_TRUE(gameObject.QueryTransform()->SetParent(parent->GetGameObject().QueryTransform()));
        else
            Track(gameObject);
        // The cast is unchecked and holds because the type id passed here is the particle system's
        // own.
        return *static_cast<::ParticleSystem*>(
            AddComponentInternal(gameObject, TypeOf::ParticleSystem.persistentTypeID));
    }

    static ApiParticleSystem* Wrap(::ParticleSystem& system)
    {
        // Gets the existing wrapper or creates one, so a test may call Wrap again on the same
        // system instead of keeping the pointer.
        return static_cast<ApiParticleSystem*>(GetOrCreateScriptingWrapper(&system));
    }
};

// Runs each call with and without its child argument; root and child states are compared after
// each step to show how far the walk went.
TEST_F(ParticleSystemNativesTest, StopPlayAndIsAliveWalkTheChildSystems)
{
    ::ParticleSystem& root = MakeSystem("Root");
    ::ParticleSystem& child = MakeSystem("Child", &root);
    ApiParticleSystem* api = Wrap(root);
    // A system that was never stopped counts as alive, even though it holds no particles yet.
    EXPECT_TRUE(api->IsAlive());
    api->Stop(); // stop emitting: without particles both stop at once
    EXPECT_EQ(root.GetPlayState().playState, kParticleStopped);
    EXPECT_EQ(child.GetPlayState().playState, kParticleStopped);
    EXPECT_FALSE(api->IsAlive());

    // Passing false keeps the call on the root, so the child must stay stopped while the root
    // plays.
    api->Play(false);
    EXPECT_EQ(root.GetPlayState().playState, kParticlePlaying);
    EXPECT_EQ(child.GetPlayState().playState, kParticleStopped);
    EXPECT_TRUE(api->IsAlive(false));
    // Without an argument Play includes the children, and this is what starts the child.
    api->Play();
    EXPECT_EQ(child.GetPlayState().playState, kParticlePlaying);
    // Only the root is stopped here; the child being dead afterwards shows that the stop reached
    // it.
    Wrap(root)->Stop(true, VantoEngine::ParticleSystemStopBehavior{0});
    EXPECT_FALSE(Wrap(child)->IsAlive());
}

// The walks and module handles the fake scene checks, on engine objects: a child without a system ends the walk there,
// Stop defaults to stopping emission only, and two handles of one module write the one engine module.
TEST_F(ParticleSystemNativesTest, TheWalkStopsAtAChildWithoutASystemAndModuleHandlesShareTheirSystem)
{
    ::ParticleSystem& root = MakeSystem("Root");
    ::ParticleSystem& child = MakeSystem("Child", &root);
    // The hierarchy becomes Root with Child and Plain below it, and Below under Plain. Plain has
    // no particle system, so the system on Below can be reached only by walking through Plain.
    GameObject& plain = CreateGameObject("Plain", {"Transform"});
    ASSERT_TRUE(plain.QueryTransform()->SetParent(root.GetGameObject().QueryTransform()));
    GameObject& below = CreateGameObject("Below", {"Transform"});
    ASSERT_TRUE(below.QueryTransform()->SetParent(plain.QueryTransform()));
    auto& hidden =
        *static_cast<::ParticleSystem*>(AddComponentInternal(below, TypeOf::ParticleSystem.persistentTypeID));
    ApiParticleSystem* api = Wrap(root);
    api->Stop(true, VantoEngine::ParticleSystemStopBehavior{0});
    // Stopped directly, since a walk from the root ends at Plain. Its stopped state after Play
    // then proves that Play did not reach it either.
    hidden.Stop(kParticleStopEmittingAndClear);
    api->Play();
    EXPECT_EQ(root.GetPlayState().playState, kParticlePlaying);
    EXPECT_EQ(child.GetPlayState().playState, kParticlePlaying);
    EXPECT_EQ(hidden.GetPlayState().playState, kParticleStopped) << "not reached through a child without a system";

    const ApiParticleSystem::EmissionModule first = api->get_emission();
    const ApiParticleSystem::EmissionModule second = api->get_emission();
    // Opposite values through the two handles: the engine must hold the later one, false. Separate
    // state per handle would leave the two writes unrelated.
    first.set_enabled(true);
    second.set_enabled(false);
    EXPECT_FALSE(root.GetEmissionModule().enabled);
    // The curve is returned by value, so the edits below touch a local copy.
    ApiParticleSystem::MinMaxCurve rate = first.get_rateOverTime();
    rate.m_Mode = 0;
    rate.m_ConstantMax = 20.0f;
    EXPECT_NE(second.get_rateOverTime().m_ConstantMax, 20.0f) << "the copy changes nothing until set back";
    // Written through one handle and read through the other, then checked in the engine module
    // itself.
    second.set_rateOverTime(rate);
    EXPECT_EQ(first.get_rateOverTime().m_ConstantMax, 20.0f);
    EXPECT_EQ(root.GetEmissionModule().rateOverTime.scalar, 20.0f);
}

TEST_F(ParticleSystemNativesTest, SettingsAndParticleRecordsComeFromTheEngine)
{
    ::ParticleSystem& system = MakeSystem("Particles");
    // Set on the engine side only; get_maxParticles has to report this number further down.
    system.GetInitialModule().maxNumParticles = 250;
    size_t request = 2;
    size_t oldCount = 0;
    // Returns the index of the first reserved slot and hands back the earlier count through
    // oldCount; CompactEmitted takes both once the slots are filled.
    const size_t first = system.ReserveParticles(request, oldCount);
    ParticleStore& store = system.GetStore();
    for (size_t i = first; i < first + 2; ++i)
    {
        store.positionX[i] = store.positionY[i] = store.positionZ[i] = static_cast<float>(i);
        store.velocityX[i] = store.velocityY[i] = store.velocityZ[i] = 0.0f;
        store.animatedVelocityX[i] = store.animatedVelocityY[i] = store.animatedVelocityZ[i] = 0.0f;
        store.rotationZ[i] = 0.0f;
        store.sizeX[i] = 0.5f;
        // Opaque green, read back below as red 0 and green 255.
        store.color[i] = 0xFF00FF00u;
        store.randomSeed[i] = 7u;
        // Age is a percentage of the lifetime and lifetimeRate is the reciprocal of the lifetime
        // in seconds. A rate of 0.5 gives a start lifetime of 1 / 0.5 = 2, and age 50 leaves half
        // of it, 1 second.
        store.age[i] = 50.0f;
        store.lifetimeRate[i] = 0.5f;
    }
    ::ParticleSystem::CompactEmitted(store, first, oldCount, 2);

    ApiParticleSystem* api = Wrap(system);
    EXPECT_EQ(api->get_maxParticles(), 250);
    // Goes in as the API's number and must arrive as the engine's enumerator; the getter converts
    // it back.
    api->set_scalingMode(VantoEngine::ParticleSystemScalingMode{2});
    EXPECT_EQ(system.GetSettings().scalingMode, kParticleScaleShape);
    EXPECT_EQ(static_cast<int32_t>(api->get_scalingMode()), 2);
    EXPECT_EQ(static_cast<int32_t>(api->get_simulationSpace()), 0);

    // The array has more room than there are particles, so the result is the number of records
    // written, 2, and not the array length.
    auto* particles = scriptrt::NewArray<ApiParticleSystem::Particle>(4);
    ASSERT_EQ(api->GetParticles(particles), 2);
    // A reference into the managed array, holding values copied by GetParticles; later module
    // changes do not rewrite it.
    const ApiParticleSystem::Particle& record = (*particles)[1];
    EXPECT_FLOAT_EQ(record.get_startLifetime(), 2.0f);
    EXPECT_FLOAT_EQ(record.get_remainingLifetime(), 1.0f);
    // Only sizeX was stored, yet z reads the same: a single size is reported for the other axis
    // too.
    EXPECT_EQ(record.m_StartSize.z, 0.5f);
    EXPECT_EQ(record.m_AxisOfRotation.y, 1.0f);
    EXPECT_EQ(record.m_RandomSeed, 7u);
    // With two particles and room for one, the copy ends at the array's length.
    EXPECT_EQ(api->GetParticles(scriptrt::NewArray<ApiParticleSystem::Particle>(1)), 1);
    // A null array yields a count of 0 and raises no exception.
    EXPECT_EQ(scriptingtests::Raised([&] { EXPECT_EQ(api->GetParticles(nullptr), 0); }), "nothing raised");

    // The current size and colour go through the size and colour modules; the record's own stay.
    EXPECT_EQ(record.GetCurrentSize(api), 0.5f);
    EXPECT_EQ(record.GetCurrentColor(api).r, 0);
    EXPECT_EQ(record.GetCurrentColor(api).g, 255);
    system.GetSizeModule().enabled = true;
    // The module's curve multiplies the start size: 0.5 * 3 = 1.5.
    system.GetSizeModule().curve.SetConstant(3.0f);
    system.GetColorModule().enabled = true;
    system.GetColorModule().gradient.minMaxState = kMinMaxGradientConstantColor;
    system.GetColorModule().gradient.maxColor = ColorRGBA32(255, 128, 255, 255);
    EXPECT_EQ(record.GetCurrentSize(api), 1.5f);
    const VantoEngine::Color32 tinted = record.GetCurrentColor(api);
    // Channels multiply as a * (b + 1) >> 8. Green gives 255 * 129 >> 8 = 128, and a factor of 255
    // keeps a channel unchanged, as alpha shows: 255 * 256 >> 8 = 255.
    EXPECT_EQ(tinted.g, (255 * 129) >> 8);
    EXPECT_EQ(tinted.a, 255);
    EXPECT_EQ(record.m_StartSize.x, 0.5f);
}
// The three setters the game's effects use: the next step emits by the new rate, from the new radius,
// or not at all; each marks the system as changed by a script.
TEST_F(ParticleSystemNativesTest, TheEmissionAndShapeSettersChangeTheNextStep)
{
    ::ParticleSystem& system = MakeSystem("Effect");
    // A lifetime far longer than the simulated time means no particle expires, so the counts below
    // depend on emission alone.
    system.GetInitialModule().startLifetime.SetConstant(100.0f);
    system.GetShapeModule().type = ShapeModule::kSphereSurface;
    system.Play();
    ApiParticleSystem* api = Wrap(system);
    ApiParticleSystem::MinMaxCurve rate;
    rate.m_Mode = 0;
    rate.set_constant(60.0f);
    api->get_emission().set_rateOverTime(rate);
    EXPECT_EQ(api->get_emission().get_rateOverTime().get_constant(), 60.0f);
    // The setter has to raise this flag as well as store the rate.
    EXPECT_TRUE(system.GetPlayState().needsFullSimulation);
    system.Step(0, 0.5f);
    // Half a second at 60 a second, give or take the carried fraction.
    EXPECT_NEAR(static_cast<float>(system.GetParticleCount()), 30.0f, 1.0f);

    api->get_shape().set_radius(0.0f);
    EXPECT_EQ(system.GetShapeModule().radius, 0.0f) << "stored unclamped";
    ::ParticleSystem::SyncJobs(true);
    // Particles without speed stay where they were emitted, so their position after the step is
    // the emission point itself. The module is written directly, hence the job sync before it.
    system.GetInitialModule().startSpeed.SetConstant(0.0f);
    // The particles already there were emitted from the old radius and would fail the position
    // check.
    system.ClearParticles();
    system.Step(0, 0.5f);
    const size_t count = system.GetParticleCount();
    // Keeps the loop from passing on an empty store; 60 * 0.5 = 30, less at most one for the
    // carried fraction.
    ASSERT_GE(count, 29u);
    for (size_t i = 0; i < count; ++i)
        EXPECT_EQ(
            Vector3f(system.GetStore().positionX[i], system.GetStore().positionY[i], system.GetStore().positionZ[i]),
            Vector3f::zero);

    // Nothing expires within the step, so an unchanged count means that nothing was emitted.
    api->get_emission().set_enabled(false);
    system.Step(0, 0.5f);
    EXPECT_EQ(system.GetParticleCount(), count);
}

TEST_F(ParticleSystemNativesTest, TwoConstantsRoundTripThroughTheEngineCurve)
{
    ::ParticleSystem& system = MakeSystem("Particles");
    ApiParticleSystem* api = Wrap(system);
    ApiParticleSystem::MinMaxCurve rate;
    // Mode 3 is the two-constant mode: both limits are kept, unlike mode 0, which keeps only the
    // maximum.
    rate.m_Mode = 3;
    rate.m_ConstantMin = 2.0f;
    rate.m_ConstantMax = 8.0f;
    api->get_emission().set_rateOverTime(rate);
    // A reference to the engine's own curve, so it also shows the second write further down.
    const MinMaxCurve& stored = system.GetEmissionModule().rateOverTime;
    EXPECT_EQ(stored.scalar, 8.0f);
    // The engine stores the larger constant as the scalar and both limits as fractions of it: 2 /
    // 8 = 0.25 and 8 / 8 = 1. Reading back multiplies again, 0.25 * 8 = 2.
    EXPECT_EQ(stored.minCurve.GetKey(0).value, 0.25f);
    EXPECT_EQ(stored.maxCurve.GetKey(0).value, 1.0f);
    const ApiParticleSystem::MinMaxCurve back = api->get_emission().get_rateOverTime();
    EXPECT_EQ(back.m_Mode, 3);
    EXPECT_EQ(back.m_ConstantMin, 2.0f);
    EXPECT_EQ(back.m_ConstantMax, 8.0f);

    // With both limits at zero the scalar cannot be the divisor as it stands; it is stored as
    // 0.001 and the keys become 0 / 0.001 = 0.
    rate.m_ConstantMin = rate.m_ConstantMax = 0.0f;
    api->get_emission().set_rateOverTime(rate);
    EXPECT_EQ(stored.scalar, 0.001f);
    EXPECT_EQ(stored.maxCurve.GetKey(0).value, 0.0f);
}

// A constant reads back as (0, constant); a curve mode without its curve stores the one-key curve of 1 and reads
// back as a new managed curve holding that key.
TEST_F(ParticleSystemNativesTest, AConstantAndAMissingCurveRoundTripThroughTheEngineCurve)
{
    ::ParticleSystem& system = MakeSystem("Particles");
    ApiParticleSystem* api = Wrap(system);
    const MinMaxCurve& stored = system.GetEmissionModule().rateOverTime;
    ApiParticleSystem::MinMaxCurve rate;
    rate.m_Mode = 0;
    // A minimum that constant mode must ignore; it differs from 0 so that a leak would show in the
    // value read back.
    rate.m_ConstantMin = 3.0f;
    rate.m_ConstantMax = 5.0f;
    api->get_emission().set_rateOverTime(rate);
    EXPECT_EQ(stored.scalar, 5.0f);
    ApiParticleSystem::MinMaxCurve back = api->get_emission().get_rateOverTime();
    EXPECT_EQ(back.m_Mode, 0);
    EXPECT_EQ(back.m_ConstantMin, 0.0f);
    EXPECT_EQ(back.m_ConstantMax, 5.0f);

    rate.m_Mode = 1;
    rate.m_CurveMultiplier = 4.0f;
    // No curve is supplied on purpose; the multiplier alone then decides the result, 1 * 4 = 4 at
    // any time.
    rate.m_CurveMax = nullptr;
    api->get_emission().set_rateOverTime(rate);
    ASSERT_EQ(stored.maxCurve.GetKeyCount(), 1);
    EXPECT_EQ(stored.maxCurve.GetKey(0).value, 1.0f);
    EXPECT_EQ(stored.scalar, 4.0f);
    EXPECT_EQ(stored.Evaluate(0.5f, 0.0f), 4.0f);
    back = api->get_emission().get_rateOverTime();
    EXPECT_EQ(back.m_Mode, 1);
    EXPECT_EQ(back.m_CurveMultiplier, 4.0f);
    // Asserted before use, since the checks below dereference the curve.
    ASSERT_NE(back.m_CurveMax, nullptr);
    EXPECT_EQ(back.m_CurveMax->get_length(), 1);
    EXPECT_EQ(back.m_CurveMax->Evaluate(0.3f), 1.0f);
}

// Stores a valid rate first and then tries bad modes, checking after each that the refusal came
// before any part of the stored curve was written.
TEST_F(ParticleSystemNativesTest, AnUnknownCurveModeIsRefusedAndTheStoredRateKept)
{
    ::ParticleSystem& system = MakeSystem("Particles");
    ApiParticleSystem* api = Wrap(system);
    ApiParticleSystem::MinMaxCurve rate;
    rate.m_Mode = 0;
    rate.m_ConstantMax = 25.0f;
    api->get_emission().set_rateOverTime(rate);
    // Covers the value just above mode 3, a negative one and one far out of range.
    for (const int mode : {4, -1, 1000})
    {
        rate.m_Mode = mode;
        // Differs from the stored 25, so a partial write would show up in the scalar.
        rate.m_ConstantMax = 99.0f;
        const std::string raised = scriptingtests::Raised([&] { api->get_emission().set_rateOverTime(rate); });
        EXPECT_NE(raised.find("Unknown MinMaxCurve mode " + std::to_string(mode)), std::string::npos) << raised;
        const MinMaxCurve& stored = system.GetEmissionModule().rateOverTime;
        EXPECT_EQ(stored.minMaxState, kMinMaxCurveConstant);
        EXPECT_EQ(stored.scalar, 25.0f);
    }
}

TEST_F(ParticleSystemNativesTest, SimulateWithRestartLeavesTheSystemPausedAtTheTime)
{
    ::ParticleSystem& system = MakeSystem("Particles");
    // Keeps every particle of the simulated second alive, so the final count equals the number
    // emitted.
    system.GetInitialModule().startLifetime.SetConstant(100.0f);
    // The arguments are the time, whether children take part, and whether to restart first.
    Wrap(system)->Simulate(1.0f, false, true);
    EXPECT_EQ(system.GetPlayState().playState, kParticlePaused);
    EXPECT_NEAR(system.GetPlayState().timeInCycle, 1.0f, 0.021f);
    // The test sets no rate, so about 10 particles in one second rests on the engine's default
    // emission.
    EXPECT_NEAR(static_cast<float>(system.GetParticleCount()), 10.0f, 1.0f);
}
TEST_F(ParticleSystemNativesTest, AModuleWithoutItsSystemRaisesTheModuleMessage)
{
    // A value-initialised handle refers to no system, which is the case the setter must refuse.
    const ApiParticleSystem::EmissionModule loose{};
    const std::string raised = scriptingtests::Raised([&] { loose.set_enabled(true); });
    EXPECT_NE(raised.find("Do not create your own module instances, get them from a ParticleSystem instance"),
              std::string::npos)
        << raised;
}
TEST_F(ParticleSystemNativesTest, TextureSheetGettersReadTheModuleAndAMissingSystemReadsAsZeros)
{
    ::ParticleSystem& system = MakeSystem("Particles");
    // The settings are written straight into the engine module with values that differ from each
    // other, so a getter reading the wrong field is noticed.
    UVModule& sheet = system.GetUVModule();
    sheet.enabled = true;
    sheet.tilesX = 4;
    sheet.tilesY = 3;
    sheet.animationType = UVModule::kSingleRow;
    sheet.cycles = 2.5f;
    sheet.rowIndex = 2;
    const ApiParticleSystem::TextureSheetAnimationModule module = Wrap(system)->get_textureSheetAnimation();
    EXPECT_TRUE(module.get_enabled());
    EXPECT_EQ(module.get_numTilesX(), 4);
    EXPECT_EQ(module.get_numTilesY(), 3);
    EXPECT_EQ(static_cast<int>(module.get_animation()), UVModule::kSingleRow);
    EXPECT_EQ(module.get_cycleCount(), 2.5f);
    EXPECT_EQ(module.get_rowIndex(), 2);

    // Unlike the other module natives, no exception: a loose module and one whose system is gone read zeros.
    const ApiParticleSystem::TextureSheetAnimationModule loose{};
    // Copies the handle while its system lives; the system is destroyed next, which leaves a
    // handle to a dead system, unlike the loose one that never had any.
    const ApiParticleSystem::TextureSheetAnimationModule orphan = module;
    DestroyGameObjects();
    for (const auto* reader : {&loose, &orphan})
    {
        // All six getters run inside one call, so an exception from any of them changes the
        // returned text.
        const std::string raised = scriptingtests::Raised(
            [&]
            {
                EXPECT_FALSE(reader->get_enabled());
                EXPECT_EQ(reader->get_numTilesX(), 0);
                EXPECT_EQ(reader->get_numTilesY(), 0);
                EXPECT_EQ(static_cast<int>(reader->get_animation()), 0);
                EXPECT_EQ(reader->get_cycleCount(), 0.0f);
                EXPECT_EQ(reader->get_rowIndex(), 0);
            });
        EXPECT_EQ(raised, "nothing raised") << (reader == &loose ? "loose" : "orphan");
    }
}
// The natives that touch particle data wait for the frame's update jobs, on one worker or several; the texture-sheet
// getters and the particle-record natives read only settings and leave the jobs running.
class ParticleNativesWithJobsTest : public ParticleSystemNativesTest, public testing::WithParamInterface<int>
{
protected:
    ::ParticleSystem& MakeBusySystem()
    {
        ::ParticleSystem& system = MakeSystem("Busy");
        // Leaves room above the 50000 particles reserved below.
        system.GetInitialModule().maxNumParticles = 60000;
        system.GetInitialModule().gravityModifier.SetConstant(1.0f);
        // With emission off, the reserved particles are the only ones, and the final count can be
        // compared exactly.
        system.GetEmissionModule().enabled = false;
        system.Play();
        size_t request = 50000;
        size_t oldCount = 0;
        const size_t first = system.ReserveParticles(request, oldCount);
        ParticleStore& store = system.GetStore();
        // The bound is the request variable as it stands after the reservation, and CompactEmitted
        // gets the same value.
        for (size_t i = first; i < first + request; ++i)
        {
            store.positionX[i] = store.positionY[i] = store.positionZ[i] = 0.0f;
            // A positive velocity moves each particle off the origin, which later tells a record
            // taken after the step from one taken before.
            store.velocityX[i] = store.velocityY[i] = store.velocityZ[i] = 1.0f;
            store.animatedVelocityX[i] = store.animatedVelocityY[i] = store.animatedVelocityZ[i] = 0.0f;
            store.rotationZ[i] = 0.0f;
            store.sizeX[i] = 1.0f;
            store.color[i] = 0xFFFFFFFFu;
            store.randomSeed[i] = static_cast<uint32_t>(i);
            store.age[i] = 0.0f;
            // A lifetime of 1 / 0.1 = 10 seconds; the six updates of 1/30 second in the longer
            // test add up to 0.2, so none expires.
            store.lifetimeRate[i] = 0.1f;
        }
        ::ParticleSystem::CompactEmitted(store, first, oldCount, request);
        return system;
    }
};

INSTANTIATE_TEST_SUITE_P(Workers, ParticleNativesWithJobsTest, testing::Values(1, 4));

TEST_P(ParticleNativesWithJobsTest, NativesOnParticleDataWaitForTheUpdateJobs)
{
    // The worker count comes from the test parameter; the queue exists before the first update
    // schedules work on it.
    CreateWorkerJobQueue("Particle Native Jobs", "Particle Native Worker", GetParam());
    ::ParticleSystem& system = MakeBusySystem();
    ApiParticleSystem* api = Wrap(system);
    auto* particles = scriptrt::NewArray<ApiParticleSystem::Particle>(10);
    ApiParticleSystem::MinMaxCurve rate;
    rate.m_Mode = 0;
    rate.m_ConstantMax = 0.0f;
    // The order matters for GetParticles: it runs in the first frame, and the position check after
    // the loop relies on that. The lambdas capture locals by reference, so the table must not
    // outlive this test.
    const std::pair<const char*, std::function<void()>> waiting[] = {
        {"GetParticles", [&] { EXPECT_EQ(api->GetParticles(particles), 10); }},
        {"get_maxParticles", [&] { EXPECT_EQ(api->get_maxParticles(), 60000); }},
        {"SetRadius", [&] { api->get_shape().set_radius(2.0f); }},
        {"SetRateOverTime", [&] { api->get_emission().set_rateOverTime(rate); }},
        {"SetEnabled", [&] { api->get_emission().set_enabled(false); }},
    };
    for (const auto& [name, call] : waiting)
    {
        ::ParticleSystem::BeginUpdate(1.0f / 30.0f);
        // Without running jobs the call below would have nothing to wait for, and the check after
        // it would prove nothing.
        ASSERT_TRUE(::ParticleSystem::JobsInFlight()) << name;
        call();
        EXPECT_FALSE(::ParticleSystem::JobsInFlight()) << name;
        ::ParticleSystem::EndUpdateAll();
    }
    // The records came after the first frame's step: every particle has moved by its velocity.
    EXPECT_GT((*particles)[0].m_Position.x, 0.0f);

    ::ParticleSystem::BeginUpdate(1.0f / 30.0f);
    ASSERT_TRUE(::ParticleSystem::JobsInFlight());
    EXPECT_EQ(api->get_textureSheetAnimation().get_numTilesX(), 1);
    // Reads the constant mode that the SetRateOverTime entry stored.
    EXPECT_EQ(api->get_emission().get_rateOverTime().m_Mode, 0);
    EXPECT_GT((*particles)[0].GetCurrentSize(api), 0.0f);
    EXPECT_TRUE(::ParticleSystem::JobsInFlight()) << "the getters and record natives do not wait";
    ::ParticleSystem::EndUpdateAll();
    EXPECT_EQ(system.GetParticleCount(), 50000u);
    // Destroyed here and not left to TearDown, so the system is gone before the job system it
    // used.
    DestroyGameObjects();
    DestroyJobSystem();
}

// A script destroying its system while the frame's jobs simulate it: the destruction waits for them, the end of the
// frame finds nothing left to finish, and the stale wrapper reads as zeros.
TEST_P(ParticleNativesWithJobsTest, DestroyingTheSystemWhileItsJobsRunWaitsForThem)
{
    CreateWorkerJobQueue("Particle Native Jobs", "Particle Native Worker", GetParam());
    ::ParticleSystem& system = MakeBusySystem();
    ApiParticleSystem* api = Wrap(system);
    ::ParticleSystem::BeginUpdate(1.0f / 30.0f);
    ASSERT_TRUE(::ParticleSystem::JobsInFlight());
    // From here on the system reference dangles; only the wrapper may still be used.
    DestroyGameObjects();
    EXPECT_FALSE(::ParticleSystem::JobsInFlight());
    ::ParticleSystem::EndUpdateAll();
    EXPECT_EQ(api->get_textureSheetAnimation().get_numTilesX(), 0);
    DestroyJobSystem();
}
} // namespace particlenativetests
