/*
 * Drives particle systems through play, stop, pause, awake, deactivation and reparenting, and
 * checks the play state, seed and registry slot that each step leaves behind. Systems come from
 * the shared fixture's MakeSystem, which hands them over already playing and registered, so tests
 * that need a stopped or unregistered system first undo that by hand. No test steps the simulation
 * itself, so the delays compared are those set by Play or by the test.
 */
#include <gtest/gtest.h>

#include "Runtime/Objects/AwakeFromLoadMode.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TransformChangeDispatch.h"
#include "Runtime/Particles/TestData/ParticleWorldTestSupport.h"

namespace
{
using particletests::AddParticles;
using particletests::ParticleWorldTest;
using ParticlePlaybackTest = ParticleWorldTest;

TEST_F(ParticlePlaybackTest, AnAddedSystemPlaysOnAwakeAndJoinsTheRegistry)
{
    ParticleSystem& system = MakeSystem();
    EXPECT_EQ(system.GetPlayState().playState, kParticlePlaying);
    EXPECT_FALSE(system.GetPlayState().needsRestart);
    EXPECT_TRUE(system.IsInRegistry());
    EXPECT_TRUE(system.IsAlive());
}

// With no particle left to wait for, the gentle stop ends in kParticleStopped at once; the next
// test shows the same call when particles are alive.
TEST_F(ParticlePlaybackTest, StopEmittingWithoutParticlesStopsAndClearsAtOnce)
{
    ParticleSystem& system = MakeSystem();
    system.Stop(kParticleStopEmitting);
    EXPECT_EQ(system.GetPlayState().playState, kParticleStopped);
    EXPECT_FALSE(system.IsAlive());
}

TEST_F(ParticlePlaybackTest, StopEmittingLetsLiveParticlesFinishAndStopClearsThem)
{
    ParticleSystem& emitting = MakeSystem("Emitting");
    AddParticles(emitting, 3, 1.0f);
    emitting.Stop(kParticleStopEmitting);
    // Three live particles keep the state at playing; only emissionStopped tells that nothing new
    // will be emitted.
    EXPECT_EQ(emitting.GetPlayState().playState, kParticlePlaying);
    EXPECT_TRUE(emitting.GetPlayState().emissionStopped);
    EXPECT_EQ(emitting.GetParticleCount(), 3u);
    EXPECT_TRUE(emitting.IsAlive());

    ParticleSystem& cleared = MakeSystem("Cleared");
    AddParticles(cleared, 3, 1.0f);
    cleared.Stop(kParticleStopEmittingAndClear);
    EXPECT_EQ(cleared.GetPlayState().playState, kParticleStopped);
    EXPECT_EQ(cleared.GetParticleCount(), 0u);
    EXPECT_TRUE(cleared.GetPlayState().needsRestart);
}

TEST_F(ParticlePlaybackTest, PlayOnAPausedSystemResumesAndPlayAfterStopStartsAfresh)
{
    ParticleSystem& system = MakeSystem();
    ParticleSystemSettings& settings = system.GetSettings();
    // Two-constant mode with keys 1 and 3 and a scalar of 1 gives a delay between 1 and 3, which
    // is the range the expected value below is built from.
    settings.startDelay.minMaxState = kMinMaxCurveTwoConstants;
    settings.startDelay.scalar = 1.0f;
    settings.startDelay.minCurve = AnimationCurve();
    settings.startDelay.minCurve.AddKey(Keyframe(0.0f, 1.0f));
    settings.startDelay.maxCurve = AnimationCurve();
    settings.startDelay.maxCurve.AddKey(Keyframe(0.0f, 3.0f));

    // Paused part-way: Play resumes with the same seed and what is left of the delay.
    ParticleSystemPlayState& state = system.GetPlayState();
    // The pause is written straight into the state, with a remaining delay of 0.25 that a fresh
    // draw could not give, since the range starts at 1.
    state.playState = kParticlePaused;
    state.startDelayRemaining = 0.25f;
    // Copied by value because settings is a reference and would show the new seed after the
    // restart.
    const uint32_t seed = settings.randomSeed;
    system.Play();
    EXPECT_EQ(state.playState, kParticlePlaying);
    EXPECT_EQ(settings.randomSeed, seed);
    EXPECT_EQ(state.startDelayRemaining, 0.25f);

    system.Stop(kParticleStopEmittingAndClear);
    system.Play();
    EXPECT_NE(settings.randomSeed, seed);
    // Repeats the draw by hand: a generator seeded with the new seed must give the delay with its
    // first float. A draw of 0.25, for example, means 1 + 0.25 * 2 = 1.5. An extra draw ahead of
    // the delay in Play would break this.
    Rand delay;
    SeedRandom(delay, settings.randomSeed);
    EXPECT_FLOAT_EQ(state.startDelayRemaining, 1.0f + delay.GetFloat() * 2.0f);
    EXPECT_EQ(state.timeInCycle, 0.0f);
    EXPECT_EQ(state.loopCount, 0);
}

TEST_F(ParticlePlaybackTest, AFixedSeedRepeatsItsStartDelay)
{
    ParticleSystem& system = MakeSystem();
    ParticleSystemSettings& settings = system.GetSettings();
    settings.autoRandomSeed = false;
    // With autoRandomSeed off, Play has to keep 99, so both restarts draw the same delay. The two
    // runs are compared with each other, not with a computed number.
    settings.randomSeed = 99u;
    settings.startDelay.minMaxState = kMinMaxCurveTwoConstants;
    settings.startDelay.scalar = 2.0f;
    system.Stop(kParticleStopEmittingAndClear);
    system.Play();
    const float first = system.GetPlayState().startDelayRemaining;
    system.Stop(kParticleStopEmittingAndClear);
    system.Play();
    EXPECT_EQ(system.GetPlayState().startDelayRemaining, first);
    EXPECT_EQ(settings.randomSeed, 99u);
}

// For a sub-emitter, Play skips the restart work: needsRestart, left set by Stop, stays set and
// the seed is not redrawn.
TEST_F(ParticlePlaybackTest, ASubEmitterOnlyBecomesPlayingAndRegistered)
{
    ParticleSystem& system = MakeSystem();
    system.Stop(kParticleStopEmittingAndClear);
    system.RemoveFromRegistry();
    system.GetPlayState().isSubEmitter = true;
    const uint32_t seed = system.GetSettings().randomSeed;
    system.Play();
    EXPECT_EQ(system.GetPlayState().playState, kParticlePlaying);
    EXPECT_TRUE(system.GetPlayState().needsRestart);
    EXPECT_TRUE(system.IsInRegistry());
    EXPECT_EQ(system.GetSettings().randomSeed, seed);
}

TEST_F(ParticlePlaybackTest, AwakeModeZeroNeitherPlaysNorRegisters)
{
    ParticleSystem& system = MakeSystem();
    // Stopping and unregistering first means that a playing state or a registry entry seen later
    // can only come from AwakeFromLoad.
    system.Stop(kParticleStopEmittingAndClear);
    system.RemoveFromRegistry();
    system.AwakeFromLoad(kDefaultAwakeFromLoad);
    EXPECT_EQ(system.GetPlayState().playState, kParticleStopped);
    EXPECT_FALSE(system.IsInRegistry());
    system.AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    EXPECT_EQ(system.GetPlayState().playState, kParticlePlaying);
    EXPECT_TRUE(system.IsInRegistry());
}

TEST_F(ParticlePlaybackTest, PlayOnAnInactiveObjectDoesNothingAndDeactivateStopsAndLeaves)
{
    ParticleSystem& system = MakeSystem();
    AddParticles(system, 4, 1.0f);
    system.GetGameObject().SetActive(false);
    EXPECT_EQ(system.GetPlayState().playState, kParticleStopped);
    EXPECT_EQ(system.GetParticleCount(), 0u);
    EXPECT_FALSE(system.IsInRegistry());
    // The object is still inactive here, so Play must leave the stopped state alone.
    system.Play();
    EXPECT_EQ(system.GetPlayState().playState, kParticleStopped);
}

TEST_F(ParticlePlaybackTest, RegistryRemovalMovesTheLastSystemIntoTheFreedSlot)
{
    ParticleSystem& a = MakeSystem("A");
    ParticleSystem& b = MakeSystem("B");
    ParticleSystem& c = MakeSystem("C");
    ASSERT_EQ(Registered().size(), 3u);
    // Removal fills the hole with the last entry: [A, B, C] becomes [C, B], so C takes index 0, B
    // keeps 1 and A gets -1. Registry order is therefore not creation order once something has
    // been removed.
    a.RemoveFromRegistry();
    EXPECT_EQ(Registered().size(), 2u);
    EXPECT_EQ(Registered()[0], &c);
    EXPECT_EQ(c.GetRegistryIndex(), 0);
    EXPECT_EQ(b.GetRegistryIndex(), 1);
    EXPECT_EQ(a.GetRegistryIndex(), -1);
    a.RemoveFromRegistry(); // a second removal changes nothing
    EXPECT_EQ(Registered().size(), 2u);
}

// Builds Root > Child > Plain > BelowPlain from the bottom up. Plain carries no particle system,
// so it cuts the chain and BelowPlain keeps its own setting although Root is an ancestor.
TEST_F(ParticlePlaybackTest, ANewParentGivesTheChainOfChildSystemsTheRootsPlayOnAwake)
{
    ParticleSystem& root = MakeSystem("Root");
    ParticleSystem& child = MakeSystem("Child");
    GameObject& plain = MakeObject("Plain");
    ParticleSystem& belowPlain = MakeSystem("BelowPlain");
    root.GetSettings().playOnAwake = false;
    Transform& childTransform = *child.GetGameObject().QueryTransform();
    ASSERT_TRUE(plain.QueryTransform()->SetParent(&childTransform));
    ASSERT_TRUE(belowPlain.GetGameObject().QueryTransform()->SetParent(plain.QueryTransform()));
    ASSERT_TRUE(childTransform.SetParent(root.GetGameObject().QueryTransform()));
    // Reparenting already told the child; its play-on-awake is the root's.
    EXPECT_FALSE(child.GetSettings().playOnAwake);
    // Set against the root's value again, so that the message sent next has something visible to
    // correct.
    child.GetSettings().playOnAwake = true;
    MessageData flags;
    flags.SetData<int32_t>(0x40, &TypeOf::Int);
    child.GetGameObject().SendMessageAny(kOnTransformChanged, flags);
    EXPECT_FALSE(child.GetSettings().playOnAwake);
    EXPECT_TRUE(belowPlain.GetSettings().playOnAwake);

    root.GetSettings().playOnAwake = true;
    // 0x50 is 0x40 with one more bit set, and with that bit the child does not copy: the root is
    // now true, yet the child stays false.
    flags.SetData<int32_t>(0x50, &TypeOf::Int);
    child.GetGameObject().SendMessageAny(kOnTransformChanged, flags);
    EXPECT_FALSE(child.GetSettings().playOnAwake);
}
} // namespace
