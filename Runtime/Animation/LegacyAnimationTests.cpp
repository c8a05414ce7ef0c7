/*
 * Checks legacy clip playback from single states up to the frame loop, mostly by reading where a
 * cube's transform ends up. The fixture supplies one Animation component with two clips; its
 * states are built on the first request for one, so tests that add clips or curves do it before
 * that. UpdateAnimation takes an absolute time, advances the states by the difference from the
 * last one and then blends them into the transform, while Sample blends at the times already set.
 * Callbacks, time sources and loop slots are shared by the whole process, so tests that replace
 * them put them back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationModule.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/Animation/AnimationStateNetworkProvider.h"
#include "Runtime/Animation/LegacyAnimationMaterials.h"
#include "Runtime/Animation/LegacyAnimationUpdate.h"
#include "Runtime/Core/Interfaces/IAnimationStateNetworkProvider.h"
#include "Runtime/Core/Interfaces/ModuleInterfaceSlots.h"
#include "Runtime/Core/Math/QuaternionMath.h"
#include "Runtime/Graphics/Renderer.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/TransformTestSupport.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Time/TimeManager.h"
#include "Runtime/Time/TimeSinceStartup.h"
#include "Testing/LogCapture.h"

namespace
{
using Key3 = KeyframeTpl<Vector3f>;

// A cube with two legacy clips over [0, 1]: "Move" drives the position from 0 to (1, 0, 0), "Pulse" the scale
// from 1 to 2, both linear.
class LegacyAnimationTest : public TransformTestBase
{
protected:
    // The lists have to exist before a component plays, and the clips need their curves before
    // AwakeFromLoad, which derives their range. Automatic play is turned off before the component
    // is attached, so each test decides what starts and when.
    void SetUp() override
    {
        // The module's update lists, as at start-up: components join them when they play.
        InitializeAnimationManager();
        TransformTestBase::SetUp();
        cube = &Make("Cube");
        move = &NewClip("Move");
        move->m_PositionCurves.push_back(Vector3Line("", Vector3f(0, 0, 0), Vector3f(1, 0, 0)));
        pulse = &NewClip("Pulse");
        pulse->m_ScaleCurves.push_back(Vector3Line("", Vector3f(1, 1, 1), Vector3f(2, 2, 2)));
        // Loaded: the clips take their ranges from their curves.
        move->AwakeFromLoad(0);
        pulse->AwakeFromLoad(0);
        animation = VANTO_NEW(Animation, kMemBaseObject)(kMemBaseObject);
        Object::AssignNewInstanceID(animation);
        animation->m_Animations = {PPtr<AnimationClip>(move), PPtr<AnimationClip>(pulse)};
        animation->m_Animation = PPtr<AnimationClip>(move);
        animation->m_PlayAutomatically = false;
        cube->GetGameObject().AttachComponent(*animation);
    }
    // The base class tears its world down first, then the clips are destroyed and the update lists
    // come last, the reverse of SetUp. The loop destroys whatever is still in `clips`, so a test
    // that destroys a clip itself must erase it from there first or it would be destroyed twice.
    void TearDown() override
    {
        TransformTestBase::TearDown();
        for (AnimationClip* clip : clips)
            DestroyObjectWithChecks(clip);
        CleanupAnimationManager();
    }

    // The clip is recorded in `clips`, which hands its destruction to TearDown. It has no curves
    // yet: the caller adds them and then calls AwakeFromLoad if the clip's range matters to the
    // test.
    AnimationClip& NewClip(const char* name)
    {
        AnimationClip* clip = VANTO_NEW(AnimationClip, kMemBaseObject)(kMemBaseObject);
        Object::AssignNewInstanceID(clip);
        clip->SetName(name);
        clip->m_Legacy = true;
        clips.push_back(clip);
        return *clip;
    }
    // The keys lie one second apart, so the difference of their values is also the slope per
    // second. With that slope on both sides of both keys the cubic curve becomes a straight line:
    // from 0 to 1 it gives exactly 0.25 at time 0.25, which lets the tests expect plain numbers.
    static Vector3Curve Vector3Line(const char* path, const Vector3f& from, const Vector3f& to)
    {
        Vector3Curve curve;
        curve.path = path;
        const Vector3f slope = to - from;
        const Key3 keys[] = {Key3(0.0f, from, slope, slope), Key3(1.0f, to, slope, slope)};
        curve.curve.Assign(keys, keys + 2);
        return curve;
    }
    // Builds the states if nothing has yet, as GetState does, and dereferences the result
    // unchecked, so the name must belong to an existing state. Use GetState directly where null is
    // a possible answer.
    AnimationState& State(const char* name) { return *animation->GetState(name); }

    Transform* cube = nullptr;
    AnimationClip* move = nullptr;
    AnimationClip* pulse = nullptr;
    Animation* animation = nullptr;
    std::vector<AnimationClip*> clips;
};

// ---- State playback -------------------------------------------------------------------------------------------

TEST(AnimationStateWrapTest, TimesOutsideTheRangeWrapByMode)
{
    struct Case
    {
        int32_t mode;
        float time;
        float wrapped;
    };
    // Over the range [0, 1], modes 1 and 8 clamp, mode 2 repeats (2.25 gives 0.25, and -0.25
    // counts back from the end to 0.75) and mode 4 runs back and forth, so 1.25 is 0.25 into the
    // way back, at 0.75. Mode 0 and the unknown mode 3 leave the time as it is.
    const Case cases[] = {
        {0, 2.5f, 2.5f},    {1, 2.5f, 1.0f},   {1, -0.5f, 0.0f},  {8, 1.25f, 1.0f}, {2, 2.25f, 0.25f},
        {2, -0.25f, 0.75f}, {4, 1.25f, 0.75f}, {4, 2.25f, 0.25f}, {3, 7.0f, 7.0f},  {2, 0.5f, 0.5f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(c.wrapped, WrapLegacyAnimationTime(c.time, c.mode, 0.0f, 1.0f), 1e-6f)
            << "mode " << c.mode << " at " << c.time;
}

TEST_F(LegacyAnimationTest, AStepOverTheEndWrapsFromTheUnwrappedTimeUnderLoopAndPingPong)
{
    // 0.9 plus a step of 0.3 is 1.2. Loop carries on 0.2 into the next round, ping-pong has come
    // back 0.2 from the end to 0.8. The unwrapped 1.2 is kept in both cases; storing the wrapped
    // value instead would lose which way a ping-pong is running.
    for (const auto& [mode, expected] : {std::pair{2, 0.2f}, std::pair{4, 0.8f}})
    {
        AnimationState state;
        state.Init("Move", move, mode, false, 0.0);
        state.SetTime(0.9);
        state.SetEnabled(true, 0.0);
        state.UpdateTime(0.3, *animation);
        EXPECT_NEAR(expected, state.GetWrappedTime(), 1e-5f) << "mode " << mode;
        EXPECT_NEAR(1.2, state.GetTimeExact(), 1e-6);
    }
}

// A state holds two times: the one that was set, which may lie outside the clip, and the wrapped
// one used for sampling. With a range ending at 1, setting 2.5 reads back as 2.5 and samples at 1.
TEST_F(LegacyAnimationTest, SetTimeBeyondTheEndKeepsTheTimeAndClampsTheWrappedTime)
{
    AnimationState state;
    state.Init("Move", move, AnimationState::kWrapOnce, false, 0.0);
    state.SetTime(2.5);
    EXPECT_EQ(2.5f, state.GetTime());
    EXPECT_EQ(1.0f, state.GetWrappedTime());
}

TEST_F(LegacyAnimationTest, ClampForeverKeepsPlayingAtTheEndWhileOnceStopsAndRewinds)
{
    AnimationState forever;
    forever.Init("Move", move, AnimationState::kWrapClampForever, false, 0.0);
    forever.SetWeight(1.0f);
    forever.SetEnabled(true, 0.0);
    // UpdateTime returns true in the step in which the state stops. Clamp-forever passes the end
    // at 1.5 without stopping, so the answer is false and the state stays enabled.
    EXPECT_FALSE(forever.UpdateTime(1.5, *animation));
    EXPECT_TRUE(forever.IsEnabled());
    EXPECT_EQ(1.0f, forever.GetWrappedTime());

    AnimationState once;
    once.Init("Move", move, AnimationState::kWrapOnce, false, 0.0);
    once.SetWeight(1.0f);
    once.SetEnabled(true, 0.0);
    EXPECT_FALSE(once.UpdateTime(0.5, *animation));
    // Played without a fade: the weight drops to 0 in the step that passes the end.
    EXPECT_TRUE(once.UpdateTime(1.1, *animation));
    EXPECT_FALSE(once.IsEnabled());
    EXPECT_EQ(0.0f, once.GetWeight());
    EXPECT_EQ(0.0f, once.GetTime());
    // The rewind has already put the time back to 0, so the end is kept separately as the stop
    // sample time. The component needs it to show the last pose once more after the state has
    // stopped.
    EXPECT_EQ(1.0f, once.GetStopSampleTime());
}

// The stop time depends on direction and wrap mode: a once clip ends at 1 when running forwards
// and at 0 when running backwards. A loop has no end, so backwards its stop time is minus
// infinity, which no step can reach.
TEST_F(LegacyAnimationTest, NegativeSpeedUnderOnceStopsAtTheClipStart)
{
    AnimationState state;
    state.Init("Move", move, AnimationState::kWrapOnce, false, 0.0);
    EXPECT_EQ(1.0f, state.GetStopTime());
    state.SetSpeed(-1.0f);
    EXPECT_EQ(0.0f, state.GetStopTime());
    state.SetWrapMode(AnimationState::kWrapLoop);
    EXPECT_EQ(-std::numeric_limits<float>::infinity(), state.GetStopTime());
}

TEST_F(LegacyAnimationTest, ASlowerSecondFadeTowardsTheSameTargetKeepsTheFasterOne)
{
    AnimationState state;
    state.Init("Move", move, AnimationState::kWrapLoop, false, 0.0);
    // The weight starts at 0, so reaching 1 in 0.2 seconds takes 5 units per second. The second
    // call would need 1 unit per second for the same target and must not slow down the fade under
    // way.
    state.FadeTo(1.0f, 0.2f, false);
    EXPECT_NEAR(5.0f, state.GetFadeSpeed(), 1e-5f);
    state.FadeTo(1.0f, 1.0f, false);
    EXPECT_NEAR(5.0f, state.GetFadeSpeed(), 1e-5f);
    // A new target takes its own speed; with no distance to go the fade ends at the next advance.
    state.FadeTo(0.0f, 1.0f, false);
    // No step has run since Init, so the weight is still 0 and the distance to the new target is
    // nothing. Rather than a speed of 0, which would leave the fade open, the state takes this
    // very large one.
    EXPECT_EQ(100000.0f, state.GetFadeSpeed());
}

TEST_F(LegacyAnimationTest, TheEndFadeOfAOnceClipStartsPastItsFadeWindowAtFiveUnitsPerSecond)
{
    animation->CrossFade("Move", 0.2f, 0);
    AnimationState& state = State("Move");
    state.SetWrapMode(AnimationState::kWrapOnce);
    state.SetWeight(1.0f);
    // Weight and flag are set by hand as if the fade-in were over. From here on the weight can
    // change only through the fade at the clip's end, whose length is the 0.2 given to CrossFade:
    // the window opens at 1 - 0.2 = 0.8.
    state.SetFlag(AnimationState::kFading, false);
    animation->UpdateAnimation(0.7);
    EXPECT_EQ(1.0f, state.GetWeight());
    // Time 0.85: 0.05 past 0.8, then the step's 0.15 at 5 per second.
    animation->UpdateAnimation(0.85);
    // Worked out, this is 1 - 5 * 0.2 = 0, so the weight is already used up at 0.85 although the
    // clip runs until 1. The state itself stops in the next step, which passes that end.
    EXPECT_NEAR(1.0f - 5.0f * (0.05f + 0.15f), state.GetWeight(), 1e-4f);
    animation->UpdateAnimation(1.1);
    EXPECT_FALSE(state.IsEnabled());
    EXPECT_EQ(0.0f, state.GetTime());
}

// ---- The component ---------------------------------------------------------------------------------------------

TEST_F(LegacyAnimationTest, ACrossFadeMovesBothWeightsByItsRateAndStopsTheOldStateRewound)
{
    // A cross fade over 0.3 seconds moves each weight by 1 / 0.3 per second. After 0.1 seconds
    // Pulse stands at about 0.333 and Move at about 0.667. The step to 0.35 passes the end of the
    // fade: Move reaches 0, stops and goes back to time 0 from wherever the loop had taken it.
    animation->Play("Move", 0);
    State("Move").SetWrapMode(AnimationState::kWrapLoop);
    State("Move").SetTime(0.5);
    animation->CrossFade("Pulse", 0.3f, 0);
    animation->UpdateAnimation(0.1);
    EXPECT_NEAR(0.1f / 0.3f, State("Pulse").GetWeight(), 1e-4f);
    EXPECT_NEAR(1.0f - 0.1f / 0.3f, State("Move").GetWeight(), 1e-4f);
    animation->UpdateAnimation(0.35);
    EXPECT_FALSE(State("Move").IsEnabled());
    EXPECT_EQ(0.0f, State("Move").GetTime());
    EXPECT_EQ(1.0f, State("Pulse").GetWeight());
}

// Playing a state that already plays does not rewind it: Move stays at 0.4 after the second call.
// The call still does its other work, setting Move's weight to 1 at once and stopping Pulse, which
// shares the layer.
TEST_F(LegacyAnimationTest, PlayingAPlayingStateKeepsItsTimeAndStopsTheOthersOfItsLayer)
{
    animation->Play("Move", 0);
    State("Pulse").SetEnabled(true, 0.0);
    State("Pulse").SetWeight(0.5f);
    animation->UpdateAnimation(0.4);
    animation->Play("Move", 0);
    EXPECT_NEAR(0.4f, State("Move").GetTime(), 1e-6f);
    EXPECT_EQ(1.0f, State("Move").GetWeight());
    EXPECT_FALSE(State("Pulse").IsEnabled());
    EXPECT_EQ(0.0f, State("Pulse").GetWeight());
}

// The step from 0.5 to 1.25 ends the state and drops its weight to 0. Without one last sample at
// the stop time the cube would be left at x = 0.5, the pose of the previous step, and a clip would
// end short of its last key by an amount that depends on the frame rate.
TEST_F(LegacyAnimationTest, AStateStoppingAtItsFadeOutIsSampledOnceAtItsStopTime)
{
    animation->Play("Move", 0);
    State("Move").SetWrapMode(AnimationState::kWrapOnce);
    animation->UpdateAnimation(0.5);
    EXPECT_NEAR(0.5f, cube->GetLocalPosition().x, 1e-5f);
    animation->UpdateAnimation(1.25);
    EXPECT_FALSE(State("Move").IsEnabled());
    EXPECT_NEAR(1.0f, cube->GetLocalPosition().x, 1e-5f);
    EXPECT_EQ(0.0f, State("Move").GetWeight());
}

TEST_F(LegacyAnimationTest, AQueuedPlayMakesACloneThatStartsWhenItsLayerIsDone)
{
    animation->Play("Move", 0);
    State("Move").SetWrapMode(AnimationState::kWrapOnce);
    EXPECT_TRUE(animation->Play("Pulse", Animation::kPlayQueued));
    // The two clips' own states plus the clone. The clone is a separate entry, so queuing leaves
    // the time and weight of the original Pulse state alone.
    ASSERT_EQ(3, animation->GetStateCount());
    AnimationState* clone = animation->GetState("Pulse - Queued Clone");
    ASSERT_NE(nullptr, clone);
    EXPECT_EQ("Pulse", clone->GetParentName());
    animation->UpdateAnimation(0.5);
    EXPECT_FALSE(clone->IsEnabled());
    animation->UpdateAnimation(1.1);
    EXPECT_TRUE(clone->IsEnabled());
    // The name "Pulse" is answered through the clone's parent name, so callers need not know the
    // clone's own name. The check after it shows that the original state is not the one playing.
    EXPECT_TRUE(animation->IsPlaying("Pulse"));
    EXPECT_FALSE(State("Pulse").IsEnabled());
    // Once the clone has played out it is deleted.
    animation->UpdateAnimation(2.2);
    animation->UpdateAnimation(2.3);
    EXPECT_EQ(nullptr, animation->GetState("Pulse - Queued Clone"));
    EXPECT_EQ(2, animation->GetStateCount());
}

// A queued clone is a state of the list like any other, so it can be queued in turn; the second clone must
// keep its curves when the first one has played out and gone.
TEST_F(LegacyAnimationTest, ACloneOfAQueuedCloneStillPlaysAfterTheFirstCloneIsDeleted)
{
    // Nothing plays on the layer, so the queued clone can start in the first step. By 0.25 it is
    // enabled and can itself serve as the source of a second clone.
    ASSERT_TRUE(animation->Play("Move", Animation::kPlayQueued));
    animation->UpdateAnimation(0.25);
    AnimationState* first = animation->GetState("Move - Queued Clone");
    ASSERT_NE(nullptr, first);
    ASSERT_TRUE(first->IsEnabled());
    ASSERT_TRUE(animation->Play("Move - Queued Clone", Animation::kPlayQueued));
    // The first clone plays out and is deleted in this step; the second starts in its place.
    animation->UpdateAnimation(1.5);
    EXPECT_EQ(nullptr, animation->GetState("Move - Queued Clone"));
    AnimationState* second = animation->GetState("Move - Queued Clone - Queued Clone");
    ASSERT_NE(nullptr, second);
    EXPECT_TRUE(second->IsEnabled());
    // The time is set by hand because the second clone started somewhere inside the last step. At
    // 0.5 Move's curve gives x = 0.5, which can come out only if the second clone still has its
    // curves after the first was deleted.
    second->SetTime(0.5);
    animation->Sample();
    EXPECT_NEAR(0.5f, cube->GetLocalPosition().x, 1e-5f);
}

// A queued play waits for the end of the states on its layer, and a looping state has none. Five
// seconds are five full rounds of Move, and the clone is still waiting.
TEST_F(LegacyAnimationTest, AQueuedPlayNeverStartsWhileALoopingStateOfItsLayerPlays)
{
    animation->Play("Move", 0);
    State("Move").SetWrapMode(AnimationState::kWrapLoop);
    animation->Play("Pulse", Animation::kPlayQueued);
    animation->UpdateAnimation(5.0);
    EXPECT_FALSE(animation->GetState("Pulse - Queued Clone")->IsEnabled());
}

// One call to Play causes both messages. It builds the states first, which reports the clip not
// marked as legacy and leaves it out, and then fails to find "Jump". The count therefore stays at
// the two usable clips although the list holds three.
TEST_F(LegacyAnimationTest, UnknownNamesAndANonLegacyClipAreReported)
{
    AnimationClip& generic = NewClip("Generic");
    generic.m_Legacy = false;
    animation->m_Animations.push_back(PPtr<AnimationClip>(&generic));
    LogCapture log;
    animation->Play("Jump", 0);
    EXPECT_TRUE(log.Contains("The animation state Jump could not be played because it couldn't be found!\nPlease "
                             "attach an animation clip with the name 'Jump' or call this function only for existing "
                             "animations."));
    EXPECT_EQ(2, animation->GetStateCount());
    EXPECT_TRUE(
        log.Contains("The AnimationClip 'Generic' used by the Animation component 'Cube' must be marked as Legacy."));
}

TEST_F(LegacyAnimationTest, WakingInARunningWorldPlaysTheDefaultClipWhenAskedTo)
{
    // The pass without automatic play has to come first: the other one leaves Move playing, and
    // the first expectation could not tell that from a start of its own.
    for (bool automatic : {false, true})
    {
        animation->m_PlayAutomatically = automatic;
        animation->AwakeFromLoad(0x1);
        EXPECT_EQ(automatic, animation->IsPlaying("Move")) << automatic;
        EXPECT_FALSE(animation->IsPlaying("Pulse"));
    }
}

// IsPlayingAny merely answers and does not build the states, so before the first play there is
// nothing to find. PlayDefaultAnimation builds them and starts m_Animation, which is Move. An
// index outside the list gives null.
TEST_F(LegacyAnimationTest, IsPlayingAnyAnswersFalseBeforeTheStatesAreBuilt)
{
    EXPECT_FALSE(animation->IsPlayingAny());
    EXPECT_TRUE(animation->PlayDefaultAnimation(0));
    EXPECT_TRUE(animation->IsPlayingAny());
    EXPECT_TRUE(animation->IsPlaying("Move"));
    EXPECT_EQ(nullptr, animation->GetStateAtIndex(-1));
}

TEST_F(LegacyAnimationTest, ADestroyedClipLeavesItsStateNamedButNeverSampled)
{
    const AnimationClipChangedCallback saved = GetAnimationClipChangedCallback();
    // With this callback in place a clip that is reloaded or destroyed tells the states that use
    // it. It is shared by the whole process, so the saved one is put back at the end.
    SetAnimationClipChangedCallback(&OnLegacyAnimationClipChanged);
    animation->Play("Pulse", 0);
    animation->UpdateAnimation(0.5);
    const Vector3f scale = cube->GetLocalScale();
    clips.erase(std::find(clips.begin(), clips.end(), pulse));
    DestroyObjectWithChecks(pulse);
    // The reference is taken after the clip has gone: the state outlives its clip, keeps its own
    // name and just has a null clip. Code that walks the states has to expect that.
    AnimationState& orphan = State("Pulse");
    EXPECT_EQ(nullptr, orphan.GetClip());
    animation->UpdateAnimation(0.75);
    ExpectNearVector(scale, cube->GetLocalScale());
    // The next sample rebinds without the clip that went.
    animation->Play("Move", 0);
    animation->UpdateAnimation(1.0);
    // What remains is Move's position curve. Pulse's scale curve went with its clip, and a binding
    // left over from it would make this 2.
    EXPECT_EQ(1u, animation->GetBoundCurves().size());
    EXPECT_EQ("Pulse", orphan.GetName());
    SetAnimationClipChangedCallback(saved);
}

// A clip works out its range from its curves on loading, and its states hold a copy that the
// callback refreshes. The reference to the state is taken before the reload, so this also shows
// that the state is updated in place and not replaced.
TEST_F(LegacyAnimationTest, AReloadedClipGivesItsStatesItsNewRange)
{
    const AnimationClipChangedCallback saved = GetAnimationClipChangedCallback();
    SetAnimationClipChangedCallback(&OnLegacyAnimationClipChanged);
    AnimationState& state = State("Move");
    move->m_PositionCurves[0] = Vector3Line("", Vector3f(0, 0, 0), Vector3f(2, 0, 0));
    const Key3 keys[] = {Key3(0.0f, Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(1, 0, 0)),
                         Key3(2.0f, Vector3f(2, 0, 0), Vector3f(1, 0, 0), Vector3f(1, 0, 0))};
    // These keys take the place of the one-second line assigned above: x goes from 0 to 2 over two
    // seconds, still one unit per second. The longest time in the curves becomes 2, and so does
    // the length of the state.
    move->m_PositionCurves[0].curve.Assign(keys, keys + 2);
    move->AwakeFromLoad(0);
    EXPECT_EQ(2.0f, state.GetLength());
    EXPECT_EQ(2.0f, state.GetStopTime());
    SetAnimationClipChangedCallback(saved);
}

// States on a synchronised layer share the weighted mean of their normalised times and speeds.
// Both clips last one second, so normalised and plain times are equal: at weights of 0.5 the times
// 0.2 and 0.6 give 0.4, and the speeds 1 and 3 give 2.
TEST_F(LegacyAnimationTest, ASynchronisedLayerGivesItsStatesOneWeightedNormalisedTimeAndSpeed)
{
    animation->GetSynchronisedLayers().push_back(0);
    for (const auto& [name, time, speed] : {std::tuple{"Move", 0.2, 1.0f}, std::tuple{"Pulse", 0.6, 3.0f}})
    {
        AnimationState& state = State(name);
        state.SetWrapMode(AnimationState::kWrapLoop);
        state.SetEnabled(true, 0.0);
        state.SetWeight(0.5f);
        state.SetTime(time);
        state.SetSpeed(speed);
    }
    // A step of no length advances nothing, so any change in the times comes from the
    // synchronising alone.
    animation->UpdateAnimation(0.0);
    for (const char* name : {"Move", "Pulse"})
    {
        EXPECT_NEAR(0.4f, State(name).GetTime(), 1e-6f) << name;
        EXPECT_NEAR(2.0f, State(name).GetEffectiveSpeed(), 1e-6f) << name;
    }
    // The next step runs both at the shared speed.
    animation->UpdateAnimation(0.1);
    // The shared speed of 2 over 0.1 seconds adds 0.2 to the common 0.4. At their own speeds the
    // states would have drifted apart to 0.5 and 0.7.
    EXPECT_NEAR(0.6f, State("Move").GetTime(), 1e-5f);
    EXPECT_NEAR(0.6f, State("Pulse").GetTime(), 1e-5f);
}

// ---- Blending --------------------------------------------------------------------------------------------------

TEST_F(LegacyAnimationTest, LayersTakeTheirWeightFirstAndOneLayerIsNormalised)
{
    // A constant position gives Pulse something that competes with Move on the same property. It
    // has to be added before the first sample, which binds the curves.
    Vector3Curve other = Vector3Line("", Vector3f(10, 0, 0), Vector3f(10, 0, 0));
    pulse->m_PositionCurves.push_back(other);
    struct Case
    {
        int32_t moveLayer;
        float moveWeight;
        int32_t pulseLayer;
        float pulseWeight;
        float moveShare;
    };
    // Move samples x = 0 at time 0, Pulse x = 10: the position tells Pulse's share.
    const Case cases[] = {{0, 1.0f, 1, 0.6f, 0.4f}, {0, 0.5f, 0, 0.5f, 0.5f}, {0, 0.2f, 0, 0.0f, 1.0f}};
    // In the first case the higher layer takes its 0.6 and leaves 0.4 to Move, so x = 6. In the
    // second both share one layer and x = 5. In the third Move is alone with a weight of 0.2,
    // which is scaled up to the full share, so x = 0.
    for (const Case& c : cases)
    {
        for (auto [name, layer, weight] :
             {std::tuple{"Move", c.moveLayer, c.moveWeight}, std::tuple{"Pulse", c.pulseLayer, c.pulseWeight}})
        {
            State(name).SetLayer(layer);
            State(name).SetEnabled(weight > 0.0f, 0.0);
            State(name).SetWeight(weight);
        }
        animation->Sample();
        EXPECT_NEAR(10.0f * (1.0f - c.moveShare), cube->GetLocalPosition().x, 1e-4f)
            << c.moveWeight << "/" << c.pulseWeight;
    }
}

TEST_F(LegacyAnimationTest, OppositeHemisphereRotationsBlendToTheRotation)
{
    const Quaternionf q = Normalize(Quaternionf(0.0f, 0.3826834f, 0.0f, 0.9238795f));
    for (AnimationClip* clip : {move, pulse})
    {
        // A quaternion and its negative describe the same rotation. Adding the two at equal
        // weights without matching their signs would give 0.5q - 0.5q, a zero quaternion that
        // cannot be normalised.
        const Quaternionf value = clip == move ? q : -q;
        QuaternionCurve curve;
        const KeyframeTpl<Quaternionf> keys[] = {
            KeyframeTpl<Quaternionf>(0.0f, value, Quaternionf(0, 0, 0, 0), Quaternionf(0, 0, 0, 0)),
            KeyframeTpl<Quaternionf>(1.0f, value, Quaternionf(0, 0, 0, 0), Quaternionf(0, 0, 0, 0))};
        curve.curve.Assign(keys, keys + 2);
        clip->m_RotationCurves.push_back(curve);
    }
    for (const char* name : {"Move", "Pulse"})
    {
        State(name).SetEnabled(true, 0.0);
        State(name).SetWeight(0.5f);
    }
    animation->Sample();
    const Quaternionf r = cube->GetLocalRotation();
    // The size of the dot product is compared, not its sign, because the blend may end on either
    // of the two equal forms.
    EXPECT_NEAR(1.0f, std::fabs(Dot(q, r)), 1e-4f);
}

// A path with no matching child leaves just that one curve out. The cube still follows the other
// position curve: 0.25 after a quarter of a second, not pulled towards 5.
TEST_F(LegacyAnimationTest, ACurveOnAMissingChildStaysUnboundAndTheOthersStillDrive)
{
    move->m_PositionCurves.push_back(Vector3Line("Missing", Vector3f(5, 5, 5), Vector3f(5, 5, 5)));
    animation->Play("Move", 0);
    animation->UpdateAnimation(0.25);
    // Move's position and Pulse's scale.
    ASSERT_EQ(2u, animation->GetBoundCurves().size());
    EXPECT_NEAR(0.25f, cube->GetLocalPosition().x, 1e-5f);
}

TEST_F(LegacyAnimationTest, AnAdditiveStateAddsItsMoveFromTheFirstKeyOnTop)
{
    animation->Play("Move", 0);
    State("Pulse").m_MixingTransforms.clear();
    // The curve starts at 3 and not at 0, so that the reference matters. The additive state
    // contributes its sample less the first key, 4.5 - 3 = 1.5; adding the plain sample would put
    // the cube at 4.75 in place of 1.75.
    pulse->m_PositionCurves.push_back(Vector3Line("", Vector3f(3, 0, 0), Vector3f(5, 0, 0)));
    AnimationState& additive = State("Pulse");
    additive.SetBlendMode(AnimationState::kAdditive);
    additive.SetLayer(1);
    additive.SetEnabled(true, 0.0);
    additive.SetWeight(1.0f);
    additive.SetTime(0.5);
    animation->UpdateAnimation(0.25);
    // Move gives 0.25; the additive state adds 4 - 3 at its time 0.5 (it steps to 0.75: 4.5 - 3).
    EXPECT_NEAR(0.25f + 1.5f, cube->GetLocalPosition().x, 1e-4f);
}

TEST_F(LegacyAnimationTest, MoreActiveStatesThanTheCacheHoldsBlendOverAllStates)
{
    // 33 clips that each hold the cube at x = 1, and Move at weight 1 on the same layer.
    for (int i = 0; i < Animation::kMaxActiveStates; ++i)
    {
        AnimationClip& clip = NewClip(Numbered("Hold", i).c_str());
        clip.m_PositionCurves.push_back(Vector3Line("", Vector3f(1, 0, 0), Vector3f(1, 0, 0)));
        // Each clip has to have its range before the count below asks for the states, since
        // building a state takes the range over from the clip.
        clip.AwakeFromLoad(0);
        animation->m_Animations.push_back(PPtr<AnimationClip>(&clip));
    }
    ASSERT_EQ(Animation::kMaxActiveStates + 2, animation->GetStateCount());
    for (AnimationState* state : animation->GetStates())
    {
        state->SetEnabled(state->GetName() != "Pulse", 0.0);
        state->SetWeight(1.0f);
    }
    // Move differs from the others so that a dropped state shows. With 33 states the mean is about
    // 0.98970; without Move it would be 1, and without one of the others about 0.98938, both
    // outside the tolerance.
    State("Move").SetTime(0.66);
    animation->Sample();
    // Move samples 0.66, each of the 32 others 1: all 33 weigh the same.
    EXPECT_NEAR((0.66f + 32.0f) / 33.0f, cube->GetLocalPosition().x, 1e-4f);
}

// Mode 3 is none of the known ones. The step neither clamps nor repeats, so the wrapped time
// equals the raw 1.5, and the message comes once per step, not once per state.
TEST_F(LegacyAnimationTest, AnUnknownWrapModeIsReportedAtEveryStepAndTheTimeRunsOn)
{
    LogCapture log;
    AnimationState state;
    state.Init("Move", move, 3, false, 0.0);
    state.SetEnabled(true, 0.0);
    state.UpdateTime(0.5, *animation);
    state.UpdateTime(1.5, *animation);
    EXPECT_EQ(2u, log.CountOf("Unknown wrapMode"));
    EXPECT_EQ(1.5f, state.GetWrappedTime());
}

TEST_F(LegacyAnimationTest, DeactivationStopsEveryStateAndEmptiesTheQueue)
{
    animation->Play("Move", 0);
    animation->Play("Pulse", Animation::kPlayQueued);
    animation->UpdateAnimation(0.25);
    ASSERT_FALSE(animation->GetBoundCurves().empty());
    // Deactivation stops the states, drops the waiting clone and releases the bindings, because
    // the transforms may change before the object is active again. Automatic play is off in this
    // fixture, so activating it again starts nothing, and anything that plays at 3.0 would have to
    // come from the queue.
    cube->GetGameObject().SetActive(false);
    EXPECT_FALSE(animation->IsPlayingAny());
    EXPECT_TRUE(animation->GetBoundCurves().empty());
    cube->GetGameObject().SetActive(true);
    // Nothing queued is left to start.
    animation->UpdateAnimation(3.0);
    EXPECT_FALSE(animation->IsPlayingAny());
}

// One call of the writer with its binding word taken apart. The shader property identifier is left
// out, so the cases check which material, kind and component were addressed, but not which
// property.
struct MaterialWrite
{
    int32_t materialIndex;
    uint32_t kind;
    int32_t component;
    float value;
    bool operator==(const MaterialWrite&) const = default;
};
// The writer is a plain function pointer, so the lambda installed in its place cannot capture a
// local vector. It reaches this one by name; each case clears it before sampling.
std::vector<MaterialWrite>& MaterialWrites()
{
    static std::vector<MaterialWrite> s_Writes;
    return s_Writes;
}

TEST_F(LegacyAnimationTest, MaterialAttributesNameTheMaterialThePropertyAndItsComponent)
{
    AddComponentByClassName(cube->GetGameObject(), "MeshRenderer", nullptr);
    const LegacyMaterialWriter saved = GetLegacyMaterialWriter();
    SetLegacyMaterialWriter(
        [](Vanto::Component&, int32_t index, uint32_t binding, float value)
        {
            MaterialWrites().push_back(
                MaterialWrite{index, LegacyMaterialBindingKindOf(binding), LegacyMaterialComponentOf(binding), value});
        });
    struct Case
    {
        const char* attribute;
        bool binds;
        MaterialWrite expected;
    };
    // A leading [n] picks the material, 0 if absent. A bare name is a float, a colour letter
    // counts r, g, b, a as 0 to 3, and scale and offset share 0 to 3 with the offset in the upper
    // two, so offset.x is 2. The unknown letter q must not bind at all.
    const Case cases[] = {
        {"_Glow", true, {0, kLegacyMaterialFloat, 0, 0.5f}},
        {"_Color.g", true, {0, kLegacyMaterialVectorComponent, 1, 0.5f}},
        {"[1]._Color.a", true, {1, kLegacyMaterialVectorComponent, 3, 0.5f}},
        {"_MainTex.scale.y", true, {0, kLegacyMaterialScaleOffsetComponent, 1, 0.5f}},
        {"_MainTex.offset.x", true, {0, kLegacyMaterialScaleOffsetComponent, 2, 0.5f}},
        {"_Color.q", false, {}},
    };
    for (const Case& c : cases)
    {
        // The clip is named after the attribute, which is the name that Play looks up further
        // down.
        AnimationClip& clip = NewClip(c.attribute);
        FloatCurve& curve = clip.m_FloatCurves.emplace_back();
        curve.attribute = c.attribute;
        curve.classID = 21;
        const KeyframeTpl<float> keys[] = {KeyframeTpl<float>(0.0f, 0.5f), KeyframeTpl<float>(1.0f, 0.5f)};
        curve.curve.Assign(keys, keys + 2);
        clip.AwakeFromLoad(0);
        // Each case gets its own component with a single clip, destroyed at the end of the round,
        // so no binding of one case can write during the next. The fixture's component is attached
        // as well but is not played here.
        Animation& player = *VANTO_NEW(Animation, kMemBaseObject)(kMemBaseObject);
        Object::AssignNewInstanceID(&player);
        player.m_PlayAutomatically = false;
        player.m_Animations = {PPtr<AnimationClip>(&clip)};
        cube->GetGameObject().AttachComponent(player);
        MaterialWrites().clear();
        player.Play(c.attribute, 0);
        player.Sample();
        EXPECT_EQ(c.binds ? 1u : 0u, player.GetBoundCurves().size()) << c.attribute;
        const std::vector<MaterialWrite> expected =
            c.binds ? std::vector<MaterialWrite>{c.expected} : std::vector<MaterialWrite>{};
        // Comparing the whole list also checks the count: one sample makes one write for a bound
        // curve and none for an unbound one. Both keys hold 0.5, so the sample time does not
        // matter.
        EXPECT_EQ(expected, MaterialWrites()) << c.attribute;
        DestroyObjectWithChecks(&player);
    }
    SetLegacyMaterialWriter(saved);
}

// ---- Update lists --------------------------------------------------------------------------------------------

// Through the frame loop with only the time and the module's slots: a component that animates physics steps in
// the fixed steps, at the fixed time, and the other once a frame, at the frame time.
TEST_F(LegacyAnimationTest, TheModuleStepsEachComponentInItsOwnSlotAtThatSlotsTime)
{
    static double s_Now = 10.0;
    // The clock source is a function pointer too, so the time lives in a static that the lambda
    // can read without a capture. A static is initialised once per process; this assignment resets
    // it when the test is repeated.
    s_Now = 10.0;
    SetTimeSinceStartupSource([] { return s_Now; });
    TimeManager time(kMemTest);
    time.ResetTime(true);
    SetManagerByIndex(ManagerContext::kTimeManager, &time);
    PlayerLoopSlots& slots = GetPlayerLoopSlots();
    const PlayerLoopSlots saved = slots;
    // With the slots emptied, PlayerLoop runs just the three hooks set below. The same hook sits
    // in the fixed and the frame slot and has to work out from the running step which list to
    // advance and at which time.
    slots = PlayerLoopSlots{};
    slots.frame[kUpdateFrameTime] = [] { GetTimeManager().Update(); };
    slots.frame[kAnimatorFixedUpdate] = &AnimationUpdateHook;
    slots.frame[kAnimatorUpdate] = &AnimationUpdateHook;

    Transform& other = Make("Other");
    Animation& physics = *VANTO_NEW(Animation, kMemBaseObject)(kMemBaseObject);
    Object::AssignNewInstanceID(&physics);
    physics.m_Animations = {PPtr<AnimationClip>(move)};
    physics.m_PlayAutomatically = false;
    physics.m_AnimatePhysics = true;
    other.GetGameObject().AttachComponent(physics);
    animation->Play("Move", 0);
    physics.Play("Move", 0);
    ASSERT_TRUE(animation->IsInUpdateList());
    ASSERT_TRUE(physics.IsInUpdateList());
    // Each list has a single member, so the node after the head identifies it. m_AnimatePhysics
    // was set before Play, which is when a component joins the list that fits it.
    EXPECT_EQ(animation, GetAnimationUpdateLists()->frame.next->component);
    EXPECT_EQ(&physics, GetAnimationUpdateLists()->fixedStep.next->component);

    double frameTime = 0.0;
    double fixedTime = 0.0;
    for (int frame = 0; frame < 3; ++frame)
    {
        // A frame of 50 ms is not a multiple of the 20 ms fixed step, so the two clocks end up
        // apart. A component stepped in the wrong slot would show the other clock's time as its
        // position. Three frames stay well short of the clip's end at one second.
        s_Now += 0.05;
        PlayerLoop();
        frameTime = time.GetFrameTime();
        fixedTime = time.GetFixedTime();
    }
    // Restored ahead of the ASSERT lines below, which leave the test when they fail. The time
    // manager is a local, and the manager table must not keep a pointer to it after the test has
    // returned.
    slots = saved;
    SetManagerByIndex(ManagerContext::kTimeManager, nullptr);
    SetTimeSinceStartupSource(nullptr);

    // Both started at time 0 with a clip that moves one unit a second.
    ASSERT_GT(frameTime, fixedTime) << "steps of 20 ms leave the fixed clock behind the frame";
    ASSERT_GT(fixedTime, 0.0);
    EXPECT_NEAR(float(frameTime), cube->GetLocalPosition().x, 1e-4f);
    EXPECT_NEAR(float(fixedTime), other.GetLocalPosition().x, 1e-4f);
    DestroyObjectWithChecks(&physics);
}

// Listing follows visibility: the component joins the update list when a renderer below it becomes
// visible and leaves it when the last one goes out of view. The renderer sits on a child, so the
// search has to go down the hierarchy.
TEST_F(LegacyAnimationTest, CulledByItsRenderersTheComponentStopsUntilOneBecomesVisible)
{
    Animation::SetRendererVisibilityQuery([](const Vanto::Component& renderer)
                                          { return static_cast<const Renderer&>(renderer).IsVisible(); });
    GameObject& body = Make("Body", cube).GetGameObject();
    auto* renderer = static_cast<Renderer*>(AddComponentByClassName(body, "MeshRenderer", nullptr));
    ASSERT_NE(nullptr, renderer);
    animation->m_CullingType = Animation::kCullingBasedOnRenderers;
    animation->Play("Move", 0);
    State("Move").SetWrapMode(AnimationState::kWrapLoop);
    EXPECT_FALSE(animation->IsInUpdateList());
    // Stepping the list directly shows the effect of not being in it: half a second passes for the
    // list, but Move stays at 0 although it was played.
    StepAnimationList(GetAnimationUpdateLists()->frame, 0.5, GetAnimationListStep());
    EXPECT_EQ(0.0f, State("Move").GetTime());

    renderer->BecameVisible();
    EXPECT_TRUE(animation->IsVisible());
    EXPECT_TRUE(animation->IsInUpdateList());
    renderer->BecameInvisible();
    EXPECT_FALSE(animation->IsInUpdateList());
    Animation::SetRendererVisibilityQuery(nullptr);
}

// ---- Network provider ----------------------------------------------------------------------------------------

TEST_F(LegacyAnimationTest, TheNetworkProviderBuildsStatesAndAppliesRecords)
{
    AnimationStateNetworkProvider provider;
    ASSERT_EQ(2, provider.GetStateCount(*animation));
    AnimationStateNetworkRecord records[2];
    records[0] = {1, 0.75f, 2.5f};
    records[1] = {0, 0.25f, 0.5f};
    // Enabled beforehand, so that the record for Pulse has something to turn off. Without this the
    // check for a disabled second state would pass even if the record were ignored.
    State("Pulse").SetEnabled(true, 0.0);
    // A count beyond the states is cut to them.
    provider.SetStates(*animation, records, 5);
    AnimationState& first = *animation->GetStateAtIndex(0);
    EXPECT_TRUE(first.IsEnabled());
    EXPECT_EQ(0.75f, first.GetWeight());
    EXPECT_EQ(2.5f, first.GetTime());
    // The received time goes through the same wrapping as one set locally: under the default mode
    // 2.5 stays as it is, otherwise the clamped 1 is expected.
    EXPECT_EQ(first.GetWrapMode() == AnimationState::kWrapDefault ? 2.5f : 1.0f, first.GetWrappedTime());
    AnimationState& second = *animation->GetStateAtIndex(1);
    EXPECT_FALSE(second.IsEnabled());
    EXPECT_EQ(0.5f, second.GetTime());

    AnimationStateNetworkRecord written[2];
    provider.GetStates(*animation, written, 2);
    EXPECT_EQ(1, written[0].enabled);
    EXPECT_EQ(0.75f, written[0].weight);
    EXPECT_EQ(2.5f, written[0].time);
    EXPECT_EQ(0, written[1].enabled);
}

TEST_F(LegacyAnimationTest, AReceivedTimeBeyondTheEndWrapsUnderLoopAndKeepsTheRawTime)
{
    // The component's wrap mode passes to the states that have none of their own. It is set before
    // GetStateCount, which builds them.
    animation->m_WrapMode = AnimationState::kWrapLoop;
    AnimationStateNetworkProvider provider;
    const AnimationStateNetworkRecord records[] = {{1, 1.0f, 2.25f}, {0, 0.0f, 0.0f}};
    provider.SetStates(*animation, records, provider.GetStateCount(*animation));
    EXPECT_EQ(2.25f, State("Move").GetTime());
    EXPECT_NEAR(0.25f, State("Move").GetWrappedTime(), 1e-6f);
}

// A pose clip has one key, so its range is a single instant: wrapping over it must not divide by its length.
TEST_F(LegacyAnimationTest, APoseClipOfNoLengthHoldsItsPoseUnderEveryWrapMode)
{
    AnimationClip& pose = NewClip("Pose");
    Vector3Curve curve;
    const Key3 key(0.0f, Vector3f(3, 0, 0), Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    curve.curve.Assign(&key, &key + 1);
    pose.m_PositionCurves.push_back(curve);
    pose.AwakeFromLoad(0);
    animation->m_Animations.push_back(PPtr<AnimationClip>(&pose));
    // A synchronised layer works with normalised times, that is, time divided by length. Listing
    // the layer puts the clip of length 0 through that calculation as well as through the
    // wrapping.
    animation->GetSynchronisedLayers().push_back(0);
    for (const int32_t mode : {0, 1, 2, 4, 8})
    {
        EXPECT_TRUE(std::isfinite(WrapLegacyAnimationTime(0.5f, mode, 0.0f, 0.0f))) << "mode " << mode;
        // Moved away before each mode, so that the pose has to be written again and x = 3 cannot
        // be left over from the mode before.
        cube->SetLocalPosition(Vector3f(0, 0, 0));
        AnimationState& state = State("Pose");
        state.SetWrapMode(mode);
        animation->Play("Pose", 0);
        for (const double now : {0.25, 0.5, 0.75})
        {
            animation->UpdateAnimation(now);
            EXPECT_TRUE(std::isfinite(state.GetWrappedTime())) << "mode " << mode << " at " << now;
            EXPECT_NEAR(3.0f, cube->GetLocalPosition().x, 1e-5f) << "mode " << mode << " at " << now;
        }
        state.Stop();
    }
}

// Until the module installs the clip's change callback, and after it takes it away, a destroyed clip must still
// leave its states without it.
TEST_F(LegacyAnimationTest, WithoutTheClipCallbackADestroyedClipIsNeitherSampledNorReachedAgain)
{
    const AnimationClipChangedCallback saved = GetAnimationClipChangedCallback();
    SetAnimationClipChangedCallback(nullptr);
    move->m_Events.resize(1);
    // The event lies between the last step at 0.5 and the next at 0.95. That step would have to
    // fire it, and therefore walk the clip's events, if the state still pointed to the clip.
    move->m_Events[0].time = 0.9f;
    move->m_Events[0].functionName = "OnStep";
    move->AwakeFromLoad(0);
    animation->Play("Move", 0);
    animation->UpdateAnimation(0.5);
    const Vector3f position = cube->GetLocalPosition();
    clips.erase(std::find(clips.begin(), clips.end(), move));
    DestroyObjectWithChecks(move);
    AnimationState& orphan = State("Move");
    EXPECT_EQ(nullptr, orphan.GetClip());
    // Past the event's time: neither the event walk nor the blend may read the clip that went.
    animation->UpdateAnimation(0.95);
    animation->Sample();
    ExpectNearVector(position, cube->GetLocalPosition());
    // The pointer is stale here and serves as a bare address to look for. No state may still match
    // it, or a later clip allocated at the same place could be taken for the old one.
    EXPECT_EQ(nullptr, animation->GetStateByClip(move));
    SetAnimationClipChangedCallback(saved);
}

// A curve that switches off the component's own game object deactivates the component while it samples, which
// releases the bindings being written.
TEST_F(LegacyAnimationTest, ACurveThatDeactivatesItsOwnGameObjectEndsTheSampleSafely)
{
    Make("Child", cube);
    AnimationClip& hide = NewClip("Hide");
    // Two curves, so that the sample has another binding to deal with besides the one that
    // switches the cube off. Deactivation empties the bound curves in the middle of the loop, and
    // the loop must not go on with entries that were released.
    for (const char* path : {"", "Child"})
    {
        FloatCurve& curve = hide.m_FloatCurves.emplace_back();
        curve.path = path;
        curve.attribute = "m_IsActive";
        curve.classID = 1;
        const KeyframeTpl<float> keys[] = {KeyframeTpl<float>(0.0f, 0.0f), KeyframeTpl<float>(1.0f, 0.0f)};
        curve.curve.Assign(keys, keys + 2);
    }
    hide.AwakeFromLoad(0);
    animation->m_Animations.push_back(PPtr<AnimationClip>(&hide));
    animation->Play("Hide", 0);
    animation->UpdateAnimation(0.5);
    EXPECT_FALSE(cube->GetGameObject().IsActive());
    EXPECT_FALSE(State("Hide").IsEnabled()) << "deactivation stops every state";
    // Woken again, the component binds afresh.
    cube->GetGameObject().Activate();
    // The first round released the bindings, so the second can switch the cube off again only if
    // they were made anew.
    animation->Play("Hide", 0);
    animation->UpdateAnimation(0.75);
    EXPECT_FALSE(cube->GetGameObject().IsActive());
}

// The module's start-up and player-loop calls: each may run twice, with no component listed, and after the
// components went (taking their list nodes and their clips' user links with them).
TEST_F(LegacyAnimationTest, TheModuleEntryPointsRunTwiceAndAfterTheirComponentsGo)
{
    IAnimationStateNetworkProvider* const savedProvider = GetAnimationStateNetworkProvider();
    const AnimationClipChangedCallback savedCallback = GetAnimationClipChangedCallback();
    for (int pass = 0; pass < 2; ++pass)
    {
        RegisterAnimationStateNetworkProvider();
        SetAnimationClipChangedCallback(&OnLegacyAnimationClipChanged);
    }
    IAnimationStateNetworkProvider* const provider = GetAnimationStateNetworkProvider();
    ASSERT_NE(nullptr, provider);
    EXPECT_EQ(2, provider->GetStateCount(*animation));
    animation->Play("Move", 0);
    // The flag changes after Play has put the component into a list, so it no longer tells by
    // itself which list holds the node. Both heads are checked below once the component is gone.
    animation->m_AnimatePhysics = true;
    animation->Play("Pulse", Animation::kPlayQueued);
    ASSERT_TRUE(animation->IsInUpdateList());
    DestroyObjectWithChecks(animation);
    animation = nullptr;
    AnimationUpdateLists* const lists = GetAnimationUpdateLists();
    ASSERT_NE(nullptr, lists);
    for (AnimationListNode* head : {&lists->frame, &lists->fixedStep})
        EXPECT_FALSE(head->IsInList());
    EXPECT_TRUE(move->GetLegacyUsers().empty()) << "the states went with their component";
    // Both lists are empty now. Stepping them has to end at the head at once, and doing so twice
    // shows that the first pass left the heads usable.
    for (int pass = 0; pass < 2; ++pass)
    {
        StepAnimationList(lists->fixedStep, 0.5, GetAnimationListStep());
        StepAnimationList(lists->frame, 0.5, GetAnimationListStep());
    }
    // A clip reloaded or destroyed afterwards has no state to tell.
    move->AwakeFromLoad(0);
    clips.erase(std::find(clips.begin(), clips.end(), pulse));
    DestroyObjectWithChecks(pulse);
    SetAnimationClipChangedCallback(savedCallback);
    SetAnimationStateNetworkProvider(savedProvider);
}

// Stored keys need not be finite: a curve whose keys run to infinity takes no part, and the clip's range that it
// stretches must not turn the other curves' sample times into NaN.
TEST_F(LegacyAnimationTest, ACurveKeyedAtInfinityLeavesTheOtherCurvesPlayable)
{
    AnimationClip& odd = NewClip("Odd");
    odd.m_PositionCurves.push_back(Vector3Line("", Vector3f(0, 0, 0), Vector3f(1, 0, 0)));
    Vector3Curve endless;
    const float infinity = std::numeric_limits<float>::infinity();
    const Key3 keys[] = {Key3(0.0f, Vector3f(1, 1, 1), Vector3f(0, 0, 0), Vector3f(0, 0, 0)),
                         Key3(infinity, Vector3f(2, 2, 2), Vector3f(0, 0, 0), Vector3f(0, 0, 0))};
    endless.curve.Assign(keys, keys + 2);
    odd.m_ScaleCurves.push_back(endless);
    // The range is taken over all curves, so the scale curve's last key stretches the clip to
    // infinity, and the position curve has to be sampled within that range.
    odd.AwakeFromLoad(0);
    animation->m_Animations.push_back(PPtr<AnimationClip>(&odd));
    for (const int32_t mode : {0, 1, 2, 4, 8})
    {
        // With an infinite length, dividing the time by it gives 0 and multiplying back gives 0
        // times infinity, which is NaN. Both signs are tried because a negative time takes the
        // path that counts back from the end.
        for (const float time : {-0.5f, 0.5f})
            EXPECT_TRUE(std::isfinite(WrapLegacyAnimationTime(time, mode, 0.0f, infinity)))
                << "mode " << mode << " at " << time;
        AnimationState& state = State("Odd");
        state.SetWrapMode(mode);
        animation->Play("Odd", 0);
        // The last time lies past the position curve's own end at 1 but inside the endless range,
        // so the clip is still playing there. A NaN sample time would show up in the cube's
        // position.
        for (const double now : {0.25, 0.5, 1.75})
        {
            animation->UpdateAnimation(now);
            const Vector3f position = cube->GetLocalPosition();
            EXPECT_TRUE(std::isfinite(position.x) && std::isfinite(state.GetWrappedTime()))
                << "mode " << mode << " at " << now;
        }
        state.Stop();
    }
}
} // namespace
