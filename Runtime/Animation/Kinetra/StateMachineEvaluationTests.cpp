// State-machine steps over the three-state controller and small variants of it, driving the playables a
// controller builds for a layer.

#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Animation/StateMachineFixtureTestSupport.h"

namespace
{
using namespace kinetra;

// A tenth of a second per step. The expected numbers rest on it: in a one-second clip a step adds
// 0.1 to the normalised time, and a transition of 0.25 seconds is still running two steps after
// its start (0.2) and finished after three (0.3).
constexpr float kStep = 0.1f;

TEST(StateMachineExitTime, AnExitPointIsReachedInTheStepThatCrossesIt)
{
    // The transition has no conditions, so empty parameter and value arrays are enough and the
    // exit time alone decides.
    TransitionConstant transition;
    transition.m_HasExitTime = true;
    ValueArrayConstant noParameters;
    ValueArray noValues;
    struct Case
    {
        float exitTime, previous, current;
        bool taken;
        float offset;
    };
    // The window is open at its start and closed at its end: 0.75 to 0.8 does not take the
    // transition, 0.7 to 0.75 does, with offset 0. An exit time of at most 1 repeats, so 1.7 to
    // 1.8 crosses 1.75 with 0.05 to spare, while 0.8 to 1.7 falls between 0.75 and 1.75. An exit
    // time of 1.5 does not repeat, so 2.4 to 2.6 misses.
    for (const Case& test : {Case{0.75f, 0.7f, 0.8f, true, 0.05f}, Case{0.75f, 0.8f, 0.9f, false, 0.0f},
                             Case{0.75f, 1.7f, 1.8f, true, 0.05f}, Case{0.75f, 0.8f, 1.7f, false, 0.0f},
                             Case{0.75f, 0.9f, 1.8f, true, 0.05f}, Case{0.75f, 0.75f, 0.8f, false, 0.0f},
                             Case{0.75f, 0.7f, 0.75f, true, 0.0f}, Case{1.5f, 1.4f, 1.6f, true, 0.1f},
                             Case{1.5f, 2.4f, 2.6f, false, 0.0f}})
    {
        SCOPED_TRACE(testing::Message() << test.exitTime << ": " << test.previous << " to " << test.current);
        transition.m_ExitTime = test.exitTime;
        const TransitionResult result =
            EvaluateTransition(transition, noParameters, noValues, test.current, test.previous);
        EXPECT_EQ(test.taken, result.taken);
        // The offset has a meaning just for a taken transition, so the zeros in the other cases
        // are not compared.
        if (test.taken)
        {
            EXPECT_NEAR(test.offset, result.offset, 1e-5f);
        }
    }
    // Neither an exit time nor a condition: never.
    transition.m_HasExitTime = false;
    EXPECT_FALSE(EvaluateTransition(transition, noParameters, noValues, 0.8f, 0.7f).taken);
}

TEST(StateMachineStep, ATriggerStartsTheTransitionAndIsClearedAfterTheStep)
{
    StateMachineRig rig(ThreeStateController({}));
    rig.Step(kStep);
    EXPECT_FALSE(rig.Memory().m_InTransition);
    EXPECT_EQ(rig.StateIndex("Idle"), rig.Memory().m_CurrentStateIndex);
    EXPECT_EQ(rig.Clip(0), rig.ClipIn(kCurrentStateSlot, 0)->GetClip()) << "the first step assigns the clips";
    EXPECT_EQ(kStateCodePlaying, rig.Output().m_CurrentCode);
    // The time reached in this step is kept as the start of the next step's exit-time window.
    EXPECT_FLOAT_EQ(kStep, rig.Memory().m_CurrentStatePreviousTime);

    // The trigger is set after a first step, so Idle is already playing with its clip assigned
    // when the transition starts.
    rig.Bool("Go") = true;
    rig.Step(kStep);
    EXPECT_TRUE(rig.Memory().m_InTransition);
    EXPECT_EQ(rig.StateIndex("Move"), rig.Memory().m_NextStateIndex);
    // The source index is signed because -1 stands for the any-state list.
    EXPECT_EQ(int32_t(rig.StateIndex("Idle")), rig.Memory().m_TransitionSourceStateIndex);
    EXPECT_EQ(kStateCodeStarted, rig.Output().m_NextCode);
    EXPECT_FALSE(rig.Bool("Go")) << "the trigger it used is reset after the step";
    // Move has three blend leaves; inputs 0 and 2 of the next slot's mixer receive clips 1 and 3
    // in the same step that starts the transition.
    EXPECT_EQ(rig.Clip(1), rig.ClipIn(kNextStateSlot, 0)->GetClip());
    EXPECT_EQ(rig.Clip(3), rig.ClipIn(kNextStateSlot, 2)->GetClip());
    EXPECT_EQ(kStateCodeStarted, rig.ClipIn(kNextStateSlot, 0)->GetStateFields().stateCode);

    // A fixed quarter second: two more steps leave it running, the third finishes it.
    rig.Step(kStep);
    rig.Step(kStep);
    EXPECT_TRUE(rig.Memory().m_InTransition);
    // The starting step leaves the blend at 0; the two after it bring it to 0.2 of 0.25 seconds, a
    // weight of 0.8.
    EXPECT_NEAR(0.8f, rig.StateMachinePlayable().GetInputWeight(kNextStateSlot), 1e-5f);
    // Taken before the finishing step, so that the swap below can be recognised by the mixer's
    // identity.
    AnimationPlayable* nextMixer = rig.Slot(kNextStateSlot);
    rig.Step(kStep);
    EXPECT_FALSE(rig.Memory().m_InTransition);
    // Finishing changes the state indices in memory at once, but the playables keep their slots
    // until the next step. The clean flag carries that pending work over, and the current code
    // still reports the state that was left.
    EXPECT_EQ(rig.StateIndex("Move"), rig.Memory().m_CurrentStateIndex);
    EXPECT_EQ(rig.StateIndex("Idle"), rig.Memory().m_ExitStateIndex);
    EXPECT_EQ(kStateCodeLeft, rig.Output().m_CurrentCode);
    EXPECT_TRUE(rig.Memory().m_CleanAfterTransition);

    // The next step swaps the slots: the mixer that played the next state plays the current one.
    rig.Step(kStep);
    EXPECT_EQ(nextMixer, rig.Slot(kCurrentStateSlot));
    EXPECT_EQ(nullptr, rig.ClipIn(kNextStateSlot, 0)->GetClip()) << "the left state's clips go";
    EXPECT_FLOAT_EQ(1.0f, rig.StateMachinePlayable().GetInputWeight(kCurrentStateSlot));
    EXPECT_FLOAT_EQ(0.0f, rig.StateMachinePlayable().GetInputWeight(kNextStateSlot));
}

TEST(StateMachineStep, TheBlendOfTheCurrentStateWeightsItsLeavesByTheParameter)
{
    StateMachineRig rig(ThreeStateController({}));
    // Setting the index directly enters Move without a transition, so a single slot carries the
    // whole weight.
    rig.Memory().m_CurrentStateIndex = rig.StateIndex("Move");
    // At 1.5 the blend is shared equally by the second and third leaves. The first leaf gets no
    // weight, and its clip therefore reports the idle code rather than the playing one.
    rig.Float("Speed") = 1.5f;
    rig.Step(kStep);
    AnimationPlayable& mixer = *rig.Slot(kCurrentStateSlot);
    EXPECT_FLOAT_EQ(0.0f, mixer.GetInputWeight(0));
    EXPECT_FLOAT_EQ(0.5f, mixer.GetInputWeight(1));
    EXPECT_FLOAT_EQ(0.5f, mixer.GetInputWeight(2));
    EXPECT_FLOAT_EQ(0.0f, mixer.GetInputWeight(3)) << "a state writing defaults leaves its pose input out";
    EXPECT_EQ(kStateCodePlaying, rig.ClipIn(kCurrentStateSlot, 1)->GetStateFields().stateCode);
    EXPECT_EQ(kStateCodeIdle, rig.ClipIn(kCurrentStateSlot, 0)->GetStateFields().stateCode);
    EXPECT_NEAR(kStep, rig.ClipIn(kCurrentStateSlot, 1)->GetTime(), 1e-6f) << "clip seconds of a one-second clip";
    EXPECT_FLOAT_EQ(1.0f, rig.Memory().m_CurrentStateDuration);
    EXPECT_FLOAT_EQ(1.0f, rig.Memory().m_MotionSetAutoWeightArray[0]);
}

TEST(StateMachineStep, AnExitTimeWithoutConditionsLeavesOncePerLoopAtItsPoint)
{
    // Starting at 0, 1 and 2 shows that the exit point returns in every loop rather than being
    // passed once.
    for (const float start : {0.0f, 1.0f, 2.0f})
    {
        SCOPED_TRACE(start);
        StateMachineRig rig(ThreeStateController({}));
        rig.Memory().m_CurrentStateIndex = rig.StateIndex("Move");
        rig.Memory().m_CurrentStatePreviousTime = start;
        int leftAt = 0;
        // Ten steps cover one full loop. The search stops at the first step that leaves Move, and
        // 0 means it has not left yet.
        for (int step = 1; step <= 10 && leftAt == 0; ++step)
        {
            rig.Step(kStep);
            // The current index can be read straight after the step because the transition has no
            // duration and ends where it starts.
            if (rig.Memory().m_CurrentStateIndex == rig.StateIndex("Stop"))
                leftAt = step;
        }
        EXPECT_EQ(8, leftAt) << "the step from n + 0.7 to n + 0.8";
        // A zero duration finishes in the step that starts it.
        EXPECT_FALSE(rig.Memory().m_InTransition);
        EXPECT_TRUE(rig.Memory().m_CleanAfterTransition);
        EXPECT_EQ(kStateCodeLeft, rig.Output().m_CurrentCode);
        EXPECT_EQ(rig.Clip(0), rig.ClipIn(kNextStateSlot, 0)->GetClip());
        // The step ends at 0.8, which is 0.05 past the exit point at 0.75, and Stop begins with
        // that remainder. The tolerance is wider here because the time is a sum of repeated float
        // additions.
        EXPECT_NEAR(0.05f, rig.Memory().m_CurrentStatePreviousTime, 1e-4f) << "the stop state starts past its start";
        // Stop's clips were assigned through the next slot, so its mixer is found there until the
        // following step moves it to the current slot.
        AnimationPlayable* stopMixer = rig.Slot(kNextStateSlot);
        rig.Step(kStep);
        EXPECT_EQ(stopMixer, rig.Slot(kCurrentStateSlot));
    }
}

AnimatorControllerDescription SelfTransitions(bool canTransitionToSelf)
{
    AnimatorControllerDescription description = ThreeStateController({});
    AnimatorStateDescription& idle = description.layers[0].states[0];
    AnimatorTransitionDescription self;
    self.destination = "Idle";
    self.conditions = {{kConditionModeIf, "Rest", 0.0f}};
    self.canTransitionToSelf = canTransitionToSelf;
    AnimatorTransitionDescription onward = self;
    onward.destination = "Stop";
    // Both transitions test the same condition, so their order decides: the self transition at
    // index 0 wins when it is allowed, otherwise the scan goes on to index 1. The assignment
    // replaces Idle's own list.
    idle.transitions = {self, onward};
    return description;
}

TEST(StateMachineStep, ATransitionToTheStateItselfIsSkippedUnlessAllowed)
{
    for (const bool allowed : {false, true})
    {
        SCOPED_TRACE(allowed);
        StateMachineRig rig(SelfTransitions(allowed));
        rig.Step(kStep);
        rig.Bool("Rest") = true;
        rig.Step(kStep);
        // The indices below describe a running transition, so the test stops here if none started.
        ASSERT_TRUE(rig.Memory().m_InTransition);
        EXPECT_EQ(rig.StateIndex(allowed ? "Idle" : "Stop"), rig.Memory().m_NextStateIndex);
        EXPECT_EQ(allowed ? 0 : 1, rig.Memory().m_TransitionIndex);
    }
}

TEST(StateMachineStep, AnAnyStateTransitionWinsOverTheCurrentStatesInTheSameStep)
{
    AnimatorControllerDescription description = ThreeStateController({});
    AnimatorTransitionDescription anywhere;
    anywhere.destination = "Stop";
    anywhere.conditions = {{kConditionModeIf, "Rest", 0.0f}};
    description.layers[0].anyStateTransitions = {anywhere};
    StateMachineRig rig(description);
    rig.Step(kStep);
    rig.Bool("Go") = true;
    // Both lists now have a transition that could run, so the destination shows which list was
    // tested first.
    rig.Bool("Rest") = true;
    rig.Step(kStep);
    EXPECT_EQ(rig.StateIndex("Stop"), rig.Memory().m_NextStateIndex);
    EXPECT_EQ(-1, rig.Memory().m_TransitionSourceStateIndex);
    EXPECT_TRUE(rig.Bool("Go")) << "the current state's list was not tested, so its trigger stays set";
}

// Idle goes to Move over a long transition that the chosen lists may interrupt; Move leaves for Stop and
// Idle for Stop on "Rest", without exit times.
AnimatorControllerDescription Interruptible(int32_t source)
{
    AnimatorControllerDescription description = ThreeStateController({});
    std::vector<AnimatorStateDescription>& states = description.layers[0].states;
    // A full second keeps the transition running during the later steps, so there is something to
    // interrupt.
    states[0].transitions[0].duration = 1.0f;
    states[0].transitions[0].interruptionSource = source;
    AnimatorTransitionDescription rest;
    rest.destination = "Stop";
    rest.conditions = {{kConditionModeIf, "Rest", 0.0f}};
    // This replaces Move's own list, so its exit-time transition cannot take part.
    states[1].transitions = {rest};
    AnimatorTransitionDescription idleRest = rest;
    idleRest.destination = "Stop";
    // Appended at index 1, behind the running transition at index 0, where an ordered interruption
    // by the source does not reach it.
    states[0].transitions.push_back(idleRest);
    return description;
}

TEST(StateMachineStep, ARunningTransitionIsInterruptedOnlyByTheListsItsSourceNames)
{
    struct Case
    {
        int32_t source;
        bool interrupted;
        int32_t from;
    };
    // "Rest" appears in both states' lists. Idle's entry lies behind the running transition, so
    // naming the source alone changes nothing; Move's entry is reached when the destination is
    // named, which makes state 1 the new source.
    for (const Case& test :
         {Case{kInterruptionNone, false, -1}, Case{kInterruptionSource, false, -1},
          Case{kInterruptionDestination, true, 1}, Case{kInterruptionDestinationThenSource, true, 1}})
    {
        SCOPED_TRACE(test.source);
        StateMachineRig rig(Interruptible(test.source));
        rig.Step(kStep);
        rig.Bool("Go") = true;
        rig.Step(kStep);
        ASSERT_TRUE(rig.Memory().m_InTransition);
        // Both playables are remembered before the interruption, which exchanges slots 0 and 2.
        AnimationPlayable* currentMixer = rig.Slot(kCurrentStateSlot);
        AnimationPlayable* pose = rig.Slot(kInterruptedPoseSlot);
        rig.Bool("Rest") = true;
        rig.Step(kStep);
        EXPECT_EQ(test.interrupted, rig.Output().m_Interrupted);
        EXPECT_EQ(test.interrupted, rig.Memory().m_InInterruptedTransition);
        if (!test.interrupted)
        {
            // Ordered interruption by the source's own list stops before the running transition itself.
            EXPECT_EQ(rig.StateIndex("Move"), rig.Memory().m_NextStateIndex);
            continue;
        }
        EXPECT_EQ(rig.StateIndex("Stop"), rig.Memory().m_NextStateIndex);
        EXPECT_EQ(test.from, rig.Memory().m_TransitionSourceStateIndex);
        EXPECT_EQ(pose, rig.Slot(kCurrentStateSlot)) << "the blend so far is held by the pose";
        EXPECT_EQ(currentMixer, rig.Slot(kInterruptedPoseSlot));
        EXPECT_TRUE(static_cast<AnimationPosePlayable*>(pose)->IsCapturePending());
        EXPECT_EQ(rig.Clip(0), rig.ClipIn(kNextStateSlot, 0)->GetClip()) << "the new destination's clips";
    }
}

TEST(StateMachineStep, AnOrderedInterruptionBySourceTestsOnlyTheTransitionsBeforeTheRunningOne)
{
    // The source's list: Stop on "Rest" before the running transition to Move, so it may interrupt.
    AnimatorControllerDescription description = Interruptible(kInterruptionSource);
    std::vector<AnimatorTransitionDescription>& idle = description.layers[0].states[0].transitions;
    // The swap moves whole transitions, so the running one takes its interruption source and
    // duration with it to index 1 and "Rest" comes to index 0.
    std::swap(idle[0], idle[1]);
    StateMachineRig rig(description);
    rig.Step(kStep);
    rig.Bool("Go") = true;
    rig.Step(kStep);
    // The rest of the test depends on the running transition being second in the list.
    ASSERT_EQ(1, rig.Memory().m_TransitionIndex);
    rig.Bool("Rest") = true;
    rig.Step(kStep);
    EXPECT_TRUE(rig.Output().m_Interrupted);
    EXPECT_EQ(rig.StateIndex("Stop"), rig.Memory().m_NextStateIndex);
    EXPECT_EQ(0, rig.Memory().m_TransitionIndex);
}

TEST(StateMachineStep, WithoutABehaviourSenderNoTransitionIsTested)
{
    StateMachineRig rig(ThreeStateController({}));
    rig.Input().m_BehaviourSender = nullptr;
    rig.Bool("Go") = true;
    rig.Step(kStep);
    EXPECT_FALSE(rig.Memory().m_InTransition);
    EXPECT_TRUE(rig.Bool("Go"));
    EXPECT_FLOAT_EQ(kStep, rig.Memory().m_CurrentStatePreviousTime) << "the current state still advances";
}

TEST(StateMachineStep, ASenderThatBecomesInvalidEndsTheStepAtOnce)
{
    StateMachineRig rig(ThreeStateController({}));
    // The sender exists but is no longer valid, so the step gets as far as choosing a transition,
    // unlike with a null sender.
    rig.sender.valid = false;
    rig.Bool("Go") = true;
    rig.Step(kStep);
    EXPECT_FALSE(rig.Memory().m_InTransition) << "the taken transition is abandoned before it starts";
}

TEST(StateMachineStep, ARequestedStateStartsADynamicTransitionThatNoScanInterrupts)
{
    StateMachineRig rig(ThreeStateController({}));
    rig.Step(kStep);
    PendingStateStart& request = rig.PendingStart();
    // The identifier is the hash of the full path, the first of the three identifiers a state is
    // looked up by.
    request.m_StateID = AnimatorNameHash("Base Layer.Stop");
    request.m_NormalizedTime = 0.5f;
    request.m_TransitionDuration = 0.0f;
    rig.Memory().m_ActiveGotoState = true;
    // "Go" would start Idle's transition in an ordinary step; here it shows that the request takes
    // the place of the scan.
    rig.Bool("Go") = true;
    rig.Step(kStep);
    EXPECT_FALSE(rig.Memory().m_InTransition) << "a zero duration finishes at once";
    EXPECT_EQ(rig.StateIndex("Stop"), rig.Memory().m_CurrentStateIndex);
    // Stop stands at the requested 0.5 after the step, not at 0.6: the step that enters it does
    // not also advance it.
    EXPECT_NEAR(0.5f, rig.Memory().m_CurrentStatePreviousTime, 1e-5f);
    EXPECT_TRUE(rig.Bool("Go")) << "no transition was tested in that step";

    // A request for a state the machine lacks stays pending.
    request.m_StateID = AnimatorNameHash("Nowhere");
    rig.Memory().m_ActiveGotoState = true;
    rig.Step(kStep);
    EXPECT_TRUE(rig.Memory().m_ActiveGotoState);
}

TEST(StateMachineStep, AMachineWithoutStatesOnlyClearsItsAutoWeights)
{
    StateMachineRig rig(ThreeStateController({}));
    StateMachineConstant empty;
    // A value other than zero shows that the step really writes the weight.
    rig.Memory().m_MotionSetAutoWeightArray[0] = 0.5f;
    EvaluateStateMachine(empty, rig.Input(), rig.Output(), rig.Memory(), rig.Workspace());
    EXPECT_FLOAT_EQ(0.0f, rig.Memory().m_MotionSetAutoWeightArray[0]);
    // An ordinary first step would have assigned Idle's clip here, so the null clip shows that the
    // step ended before reaching the playables.
    EXPECT_EQ(nullptr, rig.ClipIn(kCurrentStateSlot, 0)->GetClip());
}
} // namespace
