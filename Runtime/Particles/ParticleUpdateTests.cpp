#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <vector>

#include "Runtime/Core/Interfaces/IParticleSystem.h"
#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/Particles/ParticlesModule.h"
#include "Runtime/Particles/TestData/ParticleWorldTestSupport.h"

namespace
{
using particletests::AddParticles;
using particletests::kTestGravity;
using particletests::ParticleWorldTest;
using ParticleUpdateTest = ParticleWorldTest;

TEST_F(ParticleUpdateTest, AFrameOfZeroPreparesAndSchedulesNothing)
{
    ParticleSystem& system = MakeSystem();
    AddParticles(system, 4, 10.0f);
    system.GetGameObject().QueryTransform()->SetLocalPosition(Vector3f(3.0f, 0.0f, 0.0f));
    ParticleSystem::BeginUpdate(0.0f);
    EXPECT_FALSE(ParticleSystem::JobsInFlight());
    EXPECT_EQ(system.GetPlayState().localToWorld.GetPosition().x, 0.0f);
    EXPECT_EQ(system.GetStore().age[0], 0.0f);
}

TEST_F(ParticleUpdateTest, AnInactiveSystemLeavesTheRegistryAndTheOneMovedInIsStillPrepared)
{
    ParticleSystem& gone = MakeSystem("Gone");
    ParticleSystem& kept = MakeSystem("Kept");
    AddParticles(gone, 4, 10.0f);
    kept.GetGameObject().QueryTransform()->SetLocalPosition(Vector3f(2.0f, 0.0f, 0.0f));
    // Inactive without its own deactivation: only the frame finds out.
    gone.GetGameObject().SetSelfActiveFlag(false);
    ParticleSystem::BeginUpdate(0.1f);
    ParticleSystem::EndUpdateAll();
    EXPECT_FALSE(gone.IsInRegistry());
    ASSERT_EQ(Registered().size(), 1u);
    EXPECT_EQ(kept.GetPlayState().localToWorld.GetPosition().x, 2.0f);
}

TEST(ParticleStepSize, FramesLongerThanTheMaximumAreSplitIntoEqualSteps)
{
    EXPECT_FLOAT_EQ(ParticleSystem::ChooseStepSize(false, 3.0f), 3.0f); // no time manager: no limit
}

TEST_F(ParticleUpdateTest, AThreeSecondFrameWithAThirdOfASecondMaximumTakesNineEqualSteps)
{
    m_Time->SetMaximumParticleTimestep(1.0f / 3.0f);
    EXPECT_FLOAT_EQ(ParticleSystem::ChooseStepSize(false, 3.0f), 1.0f / 3.0f);
    ParticleSystem& system = MakeSystem();
    system.GetSettings().lengthInSec = 100.0f;
    system.GetInitialModule().gravityModifier.SetConstant(1.0f);
    AddParticles(system, 1, 100.0f);
    RunFrame(3.0f);
    // Gravity goes into the velocity before each step moves the particle: over n steps of d the fall
    // is g d^2 n (n + 1) / 2, which tells the number of steps.
    const float d = 1.0f / 3.0f;
    EXPECT_NEAR(system.GetStore().positionY[0], kTestGravity * d * d * 9.0f * 10.0f / 2.0f, 1e-3f);
    EXPECT_NEAR(system.GetStore().velocityY[0], kTestGravity * 3.0f, 1e-4f);
    EXPECT_NEAR(system.GetPlayState().timeInCycle, 3.0f, 1e-4f);
}

struct ParticleAdaptiveCase
{
    float pending;
    float step;
    float length;
    float expected;
};

TEST(ParticleStepSize, LargeBacklogsAreConsumedInLongerStepsNoLongerThanACycle)
{
    const ParticleAdaptiveCase cases[] = {
        {12.0f, 0.03f, 5.0f, 1.0f}, {10.5f, 0.03f, 5.0f, 1.0f},  {12.0f, 2.0f, 5.0f, 2.0f}, {12.0f, 0.03f, 0.5f, 0.5f},
        {10.0f, 0.03f, 5.0f, 0.2f}, {7.0f, 0.03f, 5.0f, 0.2f},   {7.0f, 0.5f, 5.0f, 0.5f},  {7.0f, 0.03f, 0.1f, 0.1f},
        {5.0f, 0.03f, 5.0f, 0.03f}, {0.05f, 0.03f, 5.0f, 0.03f},
    };
    for (const ParticleAdaptiveCase& adaptive : cases)
        EXPECT_EQ(ParticleSystem::AdaptiveStep(adaptive.pending, adaptive.step, adaptive.length), adaptive.expected)
            << adaptive.pending << " " << adaptive.step << " " << adaptive.length;
}

TEST_F(ParticleUpdateTest, ATwelveSecondBacklogOnALoopingFiveSecondSystemWrapsItsCycle)
{
    ParticleSystem& system = MakeSystem();
    RunFrame(12.0f);
    const ParticleSystemPlayState& state = system.GetPlayState();
    EXPECT_EQ(state.loopCount, 2);
    EXPECT_NEAR(state.timeInCycle, 2.0f, 0.03f);
    EXPECT_LT(state.pendingTime, 0.0301f);
}

TEST_F(ParticleUpdateTest, ANonLoopingSystemStopsAtItsLengthAndRetiresTheFrameItsLastParticleDies)
{
    ParticleSystem& system = MakeSystem();
    system.GetSettings().looping = false;
    system.GetSettings().lengthInSec = 1.0f;
    system.GetEmissionModule().enabled = false;
    AddParticles(system, 3, 1.5f);
    for (int frame = 0; frame < 4; ++frame)
        RunFrame(0.25f);
    EXPECT_TRUE(system.GetPlayState().emissionStopped);
    EXPECT_EQ(system.GetPlayState().playState, kParticlePlaying);
    EXPECT_TRUE(system.IsInRegistry());
    EXPECT_TRUE(system.IsAlive());
    RunFrame(0.25f);
    EXPECT_EQ(system.GetParticleCount(), 3u);
    EXPECT_TRUE(system.IsInRegistry());
    RunFrame(0.26f);
    EXPECT_EQ(system.GetParticleCount(), 0u);
    EXPECT_EQ(system.GetPlayState().playState, kParticleStopped);
    EXPECT_FALSE(system.IsInRegistry());
    EXPECT_FALSE(system.IsAlive());
}

// A frame time that is not finite, or a backlog too large for a step to be taken off it, neither hangs
// the frame nor leaves the system frozen for the frames after.
TEST_F(ParticleUpdateTest, NonFiniteAndHugeFramesNeitherHangNorFreezeTheSystem)
{
    for (const float dt :
         {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN(), 1e8f, 1e30f})
    {
        ParticleSystem& system = MakeSystem();
        AddParticles(system, 4, 10.0f);
        RunFrame(dt);
        EXPECT_EQ(system.GetPlayState().pendingTime, 0.0f) << dt;
        RunFrame(0.1f);
        EXPECT_NEAR(system.GetPlayState().timeInCycle, 0.1f, 1e-5f) << dt;
        EXPECT_NEAR(system.GetStore().age[0], 1.0f, 1e-4f) << dt;
        DestroyGameObjectHierarchy(system.GetGameObject());
    }
}

TEST_F(ParticleUpdateTest, FourParticlesDyingTogetherLeaveInOnePassAndMovedInDeadOnesToo)
{
    ParticleSystem& system = MakeSystem();
    AddParticles(system, 10, 1.0f);
    ParticleStore& store = system.GetStore();
    // Lanes 0-3 die, and so does the last particle, which the first kill moves into the group.
    for (size_t i : {0u, 1u, 2u, 3u, 9u})
        store.age[i] = 101.0f;
    system.KillDeadParticles(0, nullptr, false);
    ASSERT_EQ(store.GetCount(), 5u);
    std::vector<uint32_t> seeds(store.randomSeed.begin(), store.randomSeed.end());
    std::sort(seeds.begin(), seeds.end());
    EXPECT_EQ(seeds, (std::vector<uint32_t>{5, 6, 7, 8, 9}));
}

TEST_F(ParticleUpdateTest, KillsCountDownAGivenRequestCounterButNotBelowZero)
{
    ParticleSystem& system = MakeSystem();
    AddParticles(system, 4, 1.0f);
    for (size_t i = 0; i < 4; ++i)
        system.GetStore().age[i] = 200.0f;
    size_t counter = 3;
    system.KillDeadParticles(0, &counter, false);
    EXPECT_EQ(counter, 0u);
    EXPECT_EQ(system.GetParticleCount(), 0u);
}

TEST_F(ParticleUpdateTest, AgesClampToTheFloatJustAboveOneHundred)
{
    ParticleSystem& system = MakeSystem();
    AddParticles(system, 1, 0.001f);
    system.GetTrailModule().enabled = true;
    system.GetTrailModule().dieWithParticles = false;
    system.EnsureArrays();
    ParticleStore& store = system.GetStore();
    store.trailCount[0] = 2; // its trail keeps the dead particle
    store.velocityX[0] = 5.0f;
    system.AgeAndIntegrate(0, nullptr, 1.0f);
    ASSERT_EQ(store.GetCount(), 1u);
    EXPECT_EQ(std::bit_cast<uint32_t>(store.age[0]), 0x42C80001u);
    EXPECT_EQ(store.velocityX[0], 0.0f);
    EXPECT_EQ(store.positionX[0], 0.0f);
    store.trailCount[0] = 0;
    system.AgeAndIntegrate(0, nullptr, 1.0f);
    EXPECT_EQ(store.GetCount(), 0u);
}

TEST_F(ParticleUpdateTest, TheRaycastBudgetIsSharedEquallyThenByWhatIsLeft)
{
    const size_t counts[] = {100, 10, 1000};
    ParticleSystem* systems[3];
    for (int i = 0; i < 3; ++i)
    {
        ParticleSystem& system = MakeSystem();
        system.GetInitialModule().maxNumParticles = 2000;
        CollisionModule& collision = system.GetCollisionModule();
        collision.enabled = true;
        collision.type = CollisionModule::kWorld;
        collision.quality = CollisionModule::kQualityMedium;
        AddParticles(system, counts[i], 1.0f);
        systems[i] = &system;
    }
    ParticleSystem::DistributeRaycastBudget(systems, 3, 255);
    EXPECT_EQ(systems[0]->GetRaycastBudget(), 100); // 85, then 15 of the 75 left
    EXPECT_EQ(systems[1]->GetRaycastBudget(), 10);
    EXPECT_EQ(systems[2]->GetRaycastBudget(), 145);
    ParticleSystem::DistributeRaycastBudget(systems, 3, 256);
    EXPECT_EQ(systems[0]->GetRaycastBudget(), 100);
    EXPECT_EQ(systems[1]->GetRaycastBudget(), 10);
    EXPECT_EQ(systems[2]->GetRaycastBudget(), 146);
    ParticleSystem::DistributeRaycastBudget(systems, 3, 30);
    EXPECT_EQ(systems[0]->GetRaycastBudget(), 10);
    EXPECT_EQ(systems[1]->GetRaycastBudget(), 10);
    EXPECT_EQ(systems[2]->GetRaycastBudget(), 10);
}

TEST_F(ParticleUpdateTest, HighQualityCastsForEveryParticleAndLowQualitySkipsFrames)
{
    ParticleSystem& high = MakeSystem("High");
    ParticleSystem& low = MakeSystem("Low");
    for (ParticleSystem* system : {&high, &low})
    {
        system->GetCollisionModule().enabled = true;
        system->GetCollisionModule().type = CollisionModule::kWorld;
        AddParticles(*system, 40, 1.0f);
    }
    low.GetCollisionModule().quality = CollisionModule::kQualityLow;
    ParticleSystem* both[] = {&high, &low};
    std::vector<int32_t> lowBudgets;
    for (int frame = 0; frame < 10; ++frame)
    {
        ParticleSystem::DistributeRaycastBudget(both, 2, 8);
        EXPECT_EQ(high.GetRaycastBudget(), 40);
        lowBudgets.push_back(low.GetRaycastBudget());
    }
    EXPECT_EQ(lowBudgets, (std::vector<int32_t>{0, 0, 0, 0, 8, 0, 0, 0, 0, 8}));
}

// The same frames on the main thread and on workers give the same particles; every access of the
// main thread waits for the jobs first.
class ParticleJobsTest : public ParticleWorldTest, public testing::WithParamInterface<int>
{
protected:
    // System i starts with firstCount + i * countStep particles.
    std::vector<float> RunSystems(bool workers, size_t firstCount = 500, size_t countStep = 250)
    {
        if (workers)
            CreateWorkerJobQueue("Particle Jobs", "Particle Worker", GetParam());
        std::vector<ParticleSystem*> systems;
        for (int i = 0; i < 12; ++i)
        {
            ParticleSystem& system = MakeSystem();
            system.GetInitialModule().gravityModifier.SetConstant(0.5f + 0.1f * static_cast<float>(i));
            system.GetInitialModule().maxNumParticles = static_cast<int32_t>(firstCount + 12 * countStep + 2000);
            if (i % 3 == 0)
                system.GetTriggerModule().enabled = true; // the group waited for inside the begin hook
            // Half of them also emit, from a seed of their own so that both runs draw the same values.
            system.GetEmissionModule().enabled = i % 2 == 1;
            system.GetSettings().autoRandomSeed = false;
            system.GetSettings().randomSeed = 100u + static_cast<uint32_t>(i);
            system.Stop(kParticleStopEmittingAndClear);
            system.Play();
            AddParticles(system, firstCount + countStep * static_cast<size_t>(i), 0.4f + 0.1f * static_cast<float>(i));
            systems.push_back(&system);
        }
        for (int frame = 0; frame < 30; ++frame)
        {
            ParticleSystem::BeginUpdate(1.0f / 30.0f);
            // What rendering does before reading the particles.
            GetIParticleSystem()->SyncJobs();
            EXPECT_FALSE(ParticleSystem::JobsInFlight());
            ParticleSystem::EndUpdateAll();
        }
        std::vector<float> result;
        for (ParticleSystem* system : systems)
        {
            result.push_back(static_cast<float>(system->GetParticleCount()));
            for (float y : system->GetStore().positionY)
                result.push_back(y);
            DestroyGameObjectHierarchy(system->GetGameObject());
        }
        if (workers)
            DestroyJobSystem();
        return result;
    }
};

INSTANTIATE_TEST_SUITE_P(Workers, ParticleJobsTest, testing::Values(1, 4));

// The engine shuts down between the begin hook and the first wait: the workers finish the queued group,
// the class cleanup drops the registry, and systems that outlive it hold no index into the next one.
TEST_P(ParticleJobsTest, ShutdownWithAGroupQueuedLeavesNoRegistrationBehind)
{
    CreateWorkerJobQueue("Particle Jobs", "Particle Worker", GetParam());
    std::vector<ParticleSystem*> systems;
    for (int i = 0; i < 6; ++i)
    {
        ParticleSystem& system = MakeSystem();
        system.GetInitialModule().maxNumParticles = 5000;
        AddParticles(system, 2000, 1.0f);
        systems.push_back(&system);
    }
    ParticleSystem::BeginUpdate(1.0f / 30.0f);
    DestroyJobSystem();
    ParticleSystem::CleanupClass();
    for (const ParticleSystem* system : systems)
        EXPECT_FALSE(system->IsInRegistry());
    ParticleSystem::InitializeClass();
    ParticleSystem& fresh = MakeSystem();
    DestroyGameObjectHierarchy(systems.front()->GetGameObject());
    ASSERT_EQ(Registered().size(), 1u);
    EXPECT_EQ(Registered()[0], &fresh);
}

TEST_P(ParticleJobsTest, WorkersGiveWhatTheMainThreadGives)
{
    ParticlesModule::Initialize();
    const std::vector<float> mainThread = RunSystems(false);
    const std::vector<float> onWorkers = RunSystems(true);
    ParticlesModule::Cleanup();
    EXPECT_EQ(mainThread, onWorkers);
    // Some systems lost all their particles on the way, others kept some.
    EXPECT_GT(mainThread.size(), 1000u);
    EXPECT_EQ(mainThread[0], 0.0f);
}
// Systems large enough that the workers get several jobs, each of several systems (about 50,000
// particles in the group without triggers): every system is still updated exactly once a frame.
TEST_P(ParticleJobsTest, SystemsSharingJobsGiveWhatTheMainThreadGives)
{
    ParticlesModule::Initialize();
    const std::vector<float> mainThread = RunSystems(false, 2000, 700);
    const std::vector<float> onWorkers = RunSystems(true, 2000, 700);
    ParticlesModule::Cleanup();
    EXPECT_EQ(mainThread, onWorkers);
    EXPECT_GT(mainThread.size(), 10000u);
}
} // namespace

namespace
{
// A system culled while the frame's queued group may still be updating it (the renderer's visibility
// callbacks come between the begin hook and the wait) leaves the registry, so its destructor no longer
// waits: its object's deactivation must, or the workers update a system that is gone.
TEST_P(ParticleJobsTest, ASystemCulledWhileItsJobRunsIsWaitedForWhenDestroyed)
{
    CreateWorkerJobQueue("Particle Jobs", "Particle Worker", GetParam());
    for (int trial = 0; trial < 5; ++trial)
    {
        ParticleSystem& system = MakeSystem();
        system.GetInitialModule().maxNumParticles = 200000;
        AddParticles(system, 150000, 5.0f);
        ParticleSystem::BeginUpdate(1.0f / 30.0f);
        ASSERT_TRUE(ParticleSystem::JobsInFlight());
        system.Cull();
        EXPECT_FALSE(system.IsInRegistry());
        DestroyGameObjectHierarchy(system.GetGameObject());
        EXPECT_FALSE(ParticleSystem::JobsInFlight()) << "the group that held the destroyed system still runs";
        ParticleSystem::EndUpdateAll();
    }
    DestroyJobSystem();
}
} // namespace
