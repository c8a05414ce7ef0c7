/*
 * Exercises how a system's particle store is reserved, filled, compacted, read out and shared,
 * reading the store's arrays directly to see where particles land. Emission runs in a fixed order:
 * ReserveParticles opens slots and reports the first one and the old count, the caller fills them,
 * and CompactEmitted takes both numbers back to close the gap. The random seed serves as a name
 * tag that shows which particle ended up in which slot. Ages are percentages of the lifetime, so a
 * particle at 25 has three quarters left and one past 100 is dead.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Runtime/Particles/TestData/ParticleWorldTestSupport.h"

namespace
{
using particletests::AddParticles;
using particletests::ParticleWorldTest;
using ParticleStoreTest = ParticleWorldTest;

TEST(ParticleStore, ANewStoreIsEmptyWithoutOptionalArrays)
{
    ParticleStore store;
    EXPECT_EQ(store.GetCount(), 0u);
    EXPECT_EQ(store.GetCapacity(), 0u);
    EXPECT_FALSE(store.hasRotationAxis || store.hasAngularVelocity || store.hasRotation3D || store.hasSize3D ||
                 store.hasInheritedVelocity || store.hasLightBits || store.hasTrailData || store.hasAuxiliaryBits);
    EXPECT_EQ(store.emitAccumulatorCount, 0);
    // The creator already holds one reference, so a store that was never shared goes away on the
    // first release.
    EXPECT_EQ(store.GetReferenceCount(), 1);
}

// The limit here is 1000 particles, and the next multiple of 32 is 1024.
TEST_F(ParticleStoreTest, JoiningTheRegistryReservesTheLimitRoundedToThirtyTwo)
{
    ParticleSystem& system = MakeSystem();
    // Joining is what reserves, so the system leaves first and joins again once the new rate is
    // set.
    system.RemoveFromRegistry();
    // An estimate of 70000 (lifetime 5 at 14000 a second) is cut to 50000 and then to the limit.
    system.GetEmissionModule().rateOverTime.SetConstant(14000.0f);
    // The estimate itself is not capped; the cuts apply when the system joins.
    EXPECT_EQ(system.EstimateCapacity(), 70000);
    system.AddToRegistry();
    EXPECT_EQ(system.GetStore().GetCapacity(), 1024u);
}

// With a lifetime of 2, the bursts at 0 and 1 are alive together and give 10 + 20 = 30. By time 4
// both have died, so the last burst's 25 stands alone and the larger sum wins.
TEST_F(ParticleStoreTest, BurstsThatOverlapWithinALifetimeAddUpInTheEstimate)
{
    ParticleSystem& system = MakeSystem();
    EmissionModule& emission = system.GetEmissionModule();
    // Without a steady rate the estimate comes from the bursts alone.
    emission.rateOverTime.SetConstant(0.0f);
    system.GetInitialModule().startLifetime.SetConstant(2.0f);
    emission.burstCountInUse = 3;
    emission.burstTime[0] = 0.0f;
    emission.burstTime[1] = 1.0f;
    emission.burstTime[2] = 4.0f;
    emission.burstCountMax[0] = 10;
    emission.burstCountMax[1] = 20;
    emission.burstCountMax[2] = 25;
    EXPECT_EQ(system.EstimateCapacity(), 30);
}

// A live count before emitting and the slot where the new block must begin: the count rounded up
// to four.
struct ParticleEmitCase
{
    size_t before;
    size_t expectedFirst;
};

// New particles start on a four-lane boundary and are moved into the gap afterwards.
TEST_F(ParticleStoreTest, EmittedParticlesCloseTheAlignmentGap)
{
    const ParticleEmitCase cases[] = {
        {5, 8},
        {6, 8},
        {4, 4},
        {0, 0},
    };
    for (const ParticleEmitCase& emit : cases)
    {
        ParticleSystem& system = MakeSystem();
        AddParticles(system, emit.before, 1.0f);
        // Passed by reference: ReserveParticles may lower it to what the limit allows, and it
        // writes the previous live count to oldCount.
        size_t request = 3;
        size_t oldCount = 0;
        const size_t first = system.ReserveParticles(request, oldCount);
        ParticleStore& store = system.GetStore();
        EXPECT_EQ(first, emit.expectedFirst) << emit.before;
        // Until compaction the count covers whole groups, gap included: from 5 live ones the block
        // starts at 8, and 8 + 3 = 11 rounds up to 12.
        EXPECT_EQ(store.GetCount(), RoundUpToGroup(first + 3));
        // Seeds from 100 up mark the new particles; the ones already there have smaller seeds.
        for (size_t k = 0; k < 3; ++k)
            store.randomSeed[first + k] = 100 + static_cast<uint32_t>(k);
        ParticleSystem::CompactEmitted(store, first, oldCount, 3);
        EXPECT_EQ(store.GetCount(), emit.before + 3);
        std::vector<uint32_t> newSeeds;
        for (size_t i = emit.before; i < store.GetCount(); ++i)
            newSeeds.push_back(store.randomSeed[i]);
        for (size_t i = 0; i < emit.before; ++i)
            EXPECT_LT(store.randomSeed[i], 100u);
        // Sorted because closing a gap smaller than the batch need not keep emission order; only
        // the set of survivors matters here.
        std::sort(newSeeds.begin(), newSeeds.end());
        EXPECT_EQ(newSeeds, (std::vector<uint32_t>{100, 101, 102})) << emit.before;
    }
}

// Here the gap, slots 5 to 7, is exactly as long as the batch in slots 8 to 10, so each new
// particle moves down by three and the order holds.
TEST_F(ParticleStoreTest, AStoreOfFiveTakesThreeNewOnesIntoSlotsFiveToSeven)
{
    ParticleSystem& system = MakeSystem();
    AddParticles(system, 5, 1.0f);
    size_t request = 3;
    size_t oldCount = 0;
    ParticleStore& store = system.GetStore();
    const size_t first = system.ReserveParticles(request, oldCount);
    ASSERT_EQ(first, 8u);
    EXPECT_EQ(store.GetCount(), 12u);
    for (size_t k = 0; k < 3; ++k)
        store.randomSeed[8 + k] = 100 + static_cast<uint32_t>(k);
    ParticleSystem::CompactEmitted(store, first, oldCount, 3);
    ASSERT_EQ(store.GetCount(), 8u);
    EXPECT_EQ(store.randomSeed[5], 100u);
    EXPECT_EQ(store.randomSeed[6], 101u);
    EXPECT_EQ(store.randomSeed[7], 102u);
}

TEST_F(ParticleStoreTest, RequestsBeyondTheLimitAreCut)
{
    ParticleSystem& system = MakeSystem();
    system.GetInitialModule().maxNumParticles = 10;
    AddParticles(system, 8, 1.0f);
    size_t request = 5;
    size_t oldCount = 0;
    system.ReserveParticles(request, oldCount);
    // Eight of ten places are taken, so only two of the five requested fit.
    EXPECT_EQ(request, 2u);
    // Eight is already a multiple of four, so the new block starts right at slot 8 and there is no
    // gap to close.
    ParticleSystem::CompactEmitted(system.GetStore(), 8, oldCount, request);
    EXPECT_EQ(system.GetParticleCount(), 10u);
    request = 1;
    system.ReserveParticles(request, oldCount);
    EXPECT_EQ(request, 0u);
}

TEST_F(ParticleStoreTest, RecordsFillWhatTheStoreLacks)
{
    ParticleSystem& system = MakeSystem();
    // Lifetime 4 at age 25 percent: 4 * (1 - 0.25) = 3 remaining, as checked below.
    AddParticles(system, 2, 4.0f, 25.0f);
    ParticleStore& store = system.GetStore();
    store.sizeX[1] = 2.5f;
    ParticleRecord records[2];
    store.CopyParticlesOut(records, 2, 0);
    // Without separate size axes the record repeats the x size on all three.
    EXPECT_EQ(records[1].size[0], 2.5f);
    EXPECT_EQ(records[1].size[1], 2.5f);
    EXPECT_EQ(records[1].size[2], 2.5f);
    for (int axis = 0; axis < 3; ++axis)
        EXPECT_EQ(records[0].inheritedVelocity[axis], 0.0f);
    // A store without rotation axes reports the y axis, not a zero vector.
    EXPECT_EQ(records[0].rotationAxis[0], 0.0f);
    EXPECT_EQ(records[0].rotationAxis[1], 1.0f);
    EXPECT_EQ(records[0].rotationAxis[2], 0.0f);
    EXPECT_FLOAT_EQ(records[0].remainingLifetime, 3.0f);
    EXPECT_FLOAT_EQ(records[0].startLifetime, 4.0f);
    EXPECT_EQ(records[0].emitAccumulator[0], 0.0f);

    ParticleRecord one[4];
    // The result is the number of live particles, not the room in the buffer. Unlike the const
    // CopyParticlesOut, this call also adds the rotation axes and both emit accumulators to the
    // store.
    EXPECT_EQ(system.GetParticles(one, 4), 2u);
    EXPECT_TRUE(store.hasRotationAxis);
    EXPECT_EQ(store.emitAccumulatorCount, 2);
}

TEST_F(ParticleStoreTest, SeparateSizeAxesStartFromTheSizesOfTheLiveParticles)
{
    ParticleSystem& system = MakeSystem();
    AddParticles(system, 3, 1.0f);
    ParticleStore& store = system.GetStore();
    // A size unlike the others' shows that y and z are filled per particle from x rather than with
    // a constant.
    store.sizeX[2] = 4.0f;
    system.GetSizeModule().enabled = true;
    system.GetSizeModule().separateAxes = true;
    system.EnsureArrays();
    ASSERT_TRUE(store.hasSize3D);
    EXPECT_EQ(store.sizeY[2], 4.0f);
    EXPECT_EQ(store.sizeZ[2], 4.0f);
    // Without a module that needs them the flag drops and the arrays stay.
    system.GetSizeModule().enabled = false;
    system.EnsureArrays();
    EXPECT_FALSE(store.hasSize3D);
}

TEST_F(ParticleStoreTest, KillingTheParticleInTheLastSlotOnlyShrinksTheCount)
{
    ParticleSystem& system = MakeSystem();
    AddParticles(system, 6, 1.0f);
    ParticleStore& store = system.GetStore();
    // Past 100, so dead. It sits in the last slot, so no survivor has to move and the seeds 1 to 5
    // stay in order.
    store.age[5] = 150.0f;
    system.KillDeadParticles(0, nullptr, false);
    ASSERT_EQ(store.GetCount(), 5u);
    for (uint32_t i = 0; i < 5; ++i)
        EXPECT_EQ(store.randomSeed[i], i + 1);
}

TEST_F(ParticleStoreTest, MovedParticlesCarryTheirLightBitsAndTrails)
{
    ParticleSystem& system = MakeSystem();
    system.GetLightsModule().enabled = true;
    system.GetTrailModule().enabled = true;
    AddParticles(system, 2, 1.0f);
    system.EnsureArrays();
    ParticleStore& store = system.GetStore();
    // Added after EnsureArrays, so that these slots are created with the light bits and trail
    // arrays already present.
    AddParticles(system, 3, 1.0f, 0.0f, 10);
    EXPECT_EQ(store.trailHead[4], -1);
    store.lightBits.Set(4, true);
    // Only a marker that differs from -1; no trail point is looked up through it.
    store.trailHead[4] = 7;
    store.MoveParticle(0, 4);
    EXPECT_TRUE(store.lightBits.Get(0));
    EXPECT_EQ(store.trailHead[0], 7);
    EXPECT_EQ(store.randomSeed[0], 10u); // the first new one stayed in slot 4
}

TEST_F(ParticleStoreTest, TheSharedDataOutlivesTheComponentWhileAJobHoldsIt)
{
    ParticleSystem& system = MakeSystem();
    AddParticles(system, 5, 1.0f);
    system.GetColorModule().enabled = true;
    ParticleSharedData* shared = system.AcquireShared();
    // One reference belongs to the system and one to the caller of AcquireShared.
    EXPECT_EQ(shared->store.GetReferenceCount(), 2);
    // The component goes with its game object, so from here on only the shared block may be read,
    // not system.
    DestroyGameObjectHierarchy(system.GetGameObject());
    EXPECT_EQ(shared->store.GetReferenceCount(), 1);
    // Five particles need room for two groups of four, and the arrays keep it after the component
    // is gone.
    EXPECT_GE(shared->store.GetCapacity(), 8u);
    EXPECT_TRUE(shared->colorModule.enabled);
    EXPECT_EQ(shared->initialModule.maxNumParticles, 1000);
    ParticleSystem::ReleaseShared(shared); // the last reference frees it
}
} // namespace
