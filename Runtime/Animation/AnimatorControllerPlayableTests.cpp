/*
 * Drives an AnimatorControllerPlayable directly, with no animator around it, and checks its result
 * codes, state changes, internal tree of playables and handling of swapped or copied memory. The
 * fixture binds a three-layer controller built over one clip, and its tests advance time through
 * Step, which prepares frames without evaluating a pose. Results are then read from the state
 * machine memory and from the query methods. The last test goes further: for each frame it
 * prepares, allocates memory if asked, and processes, in that order, to read an animated value.
 * The tests own their controllers, so each playable lets go of its controller first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationClipPlayable.h"
#include "Runtime/Animation/AnimationLayerMixerPlayable.h"
#include "Runtime/Animation/AnimationNodeState.h"
#include "Runtime/Animation/AnimationPosePlayable.h"
#include "Runtime/Animation/AnimationSetBindings.h"
#include "Runtime/Animation/AnimatorControllerPlayable.h"
#include "Runtime/Animation/AnimatorInfo.h"
#include "Runtime/Animation/ControllerFixtureTestSupport.h"
#include "Runtime/Animation/DirectorGraph.h"
#include "Runtime/Animation/Kinetra/AnimationClipSet.h"
#include "Runtime/Animation/Kinetra/ControllerWorkspace.h"
#include "Runtime/Animation/Kinetra/EvaluationMemory.h"
#include "Runtime/Animation/Kinetra/StateMachineConstant.h"
#include "Runtime/Animation/Kinetra/ValueArray.h"
#include "Runtime/Animation/Kinetra/ValueArrayConstant.h"
#include "Runtime/Core/Utilities/CRC32.h"
#include "Testing/LogCapture.h"
#include "Tools/Serialize/AnimationClipWriter.h"

namespace
{
// The three-state layer with an int and a plain float parameter more, and two one-state layers after it
// ("Aside" on layer 1, "Target" on layer 2). Clip 0 animates the "Speed" parameter, so that one is curve-driven.
AnimatorControllerDescription ControllerPlayableFixture(int32_t clip)
{
    // The four clip slots share one instance identifier, so a single clip object serves the whole
    // controller. The second number of each pair is 0 because the clip does not come from a file.
    AnimatorControllerDescription description = ThreeStateController({{clip, 0}, {clip, 0}, {clip, 0}, {clip, 0}});
    description.parameters.push_back({"Count", kinetra::kInt32Type, 0.0f, 3, false});
    description.parameters.push_back({"Weight", kinetra::kFloatType, 0.5f, 0, false});
    // Each name serves both as the layer's name and as the name of its only state, so a hash of
    // "Target" can be found on layer 2 alone. The {0} is an index into the description's clips,
    // not an instance identifier.
    for (const char* state : {"Aside", "Target"})
    {
        AnimatorLayerDescription layer;
        layer.name = state;
        layer.defaultWeight = 1.0f;
        layer.states = {DescribedAnimatorState(state, {0})};
        description.layers.push_back(layer);
    }
    return description;
}

// Stands for a controller asset that failed to compile.
class UncompiledController final : public RuntimeAnimatorController
{
public:
    explicit UncompiledController(MemLabelIdentifier label) : RuntimeAnimatorController(label) {}
    // The null result is what SetController and IsValid are tested against; the other overrides
    // only satisfy the interface.
    const kinetra::ControllerConstant* GetControllerConstant() const override { return nullptr; }
    EngineString GetStringFromHash(uint32_t) const override { return EngineString(); }
    void GetClipInstanceIDs(dynamic_array<int32_t>&) const override {}
};

// A controller whose compiled form the test swaps, as a reload would.
class SwappedController final : public RuntimeAnimatorController
{
public:
    explicit SwappedController(MemLabelIdentifier label) : RuntimeAnimatorController(label) {}
    const kinetra::ControllerConstant* GetControllerConstant() const override { return constant; }
    EngineString GetStringFromHash(uint32_t) const override { return EngineString(); }
    void GetClipInstanceIDs(dynamic_array<int32_t>&) const override {}
    // Not owned. The test points it at the compiled form of another controller, which has to
    // outlive every use made through this one.
    const kinetra::ControllerConstant* constant = nullptr;
};

// Holds one bound playable with its clip, its controller and a running clock. The members depend
// on each other in the order clip, controller, playable, so SetUp builds them that way and
// TearDown undoes them in reverse.
class AnimatorControllerPlayableTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureAllTypesInitialized();
        // The clip comes first because the controller description refers to it by instance
        // identifier. Its curve is named after the "Speed" parameter, which is what makes that
        // parameter curve-driven.
        m_Clip = MakeAnimatorParameterClip("Speed");
        m_Controller = std::make_unique<LoadedController>(ControllerPlayableFixture(m_Clip->GetInstanceID()));
        m_Playable.SetController(&**m_Controller);
        ASSERT_TRUE(m_Playable.IsValid());
    }
    void TearDown() override
    {
        // The playable goes first, while the controller and the clip that its tree was built on
        // still exist.
        m_Playable.OnDestroy();
        m_Controller.reset();
        DestroyAndFreeObject(m_Clip);
    }

    // Moves the clock and prepares one frame. The old time is saved before the new one is added,
    // so the frame spans exactly deltaTime: a first Step(0.1f) runs from 0 to 0.1, the second from
    // 0.1 to 0.2. Nothing is processed here, so tests that use it see state machine results only.
    void Step(float deltaTime)
    {
        m_Frame.previousTime = m_Frame.time;
        m_Frame.time += deltaTime;
        ++m_Frame.frameCounter;
        m_Playable.PrepareFrame(m_Frame);
    }
    // Looks the memory up afresh on each call. Tests should not hold on to the reference across
    // CopyMemoryBack, which may put another memory block in place.
    const kinetra::StateMachineMemory& Layer(int layer) const
    {
        return *m_Playable.GetMemory()->m_StateMachineMemory[layer];
    }

    AnimationClip* m_Clip = nullptr;
    std::unique_ptr<LoadedController> m_Controller;
    AnimatorControllerPlayable m_Playable;
    DirectorFrameData m_Frame;
};

// The codes seen here are 1 for success, 2 for a parameter of another type, 4 for an unknown name,
// 8 for a playable without a controller and 16 for a parameter that a curve drives.
TEST_F(AnimatorControllerPlayableTest, ParameterOperationsAnswerWithTheirCodes)
{
    // A binding of 0 or more means a curve feeds the parameter. The 16 expected from SetFloat on
    // "Speed" rests on this, so the test stops here if the fixture's clip did not bind.
    ASSERT_GE((*m_Controller)->GetAnimationSet()->clipSet->m_ParameterBindings[0], 0);
    // The outputs start with values that no expected result has, so a getter that left its output
    // untouched would be noticed.
    float f = -1.0f;
    int32_t i = -1;
    bool b = true;
    EXPECT_EQ(2, m_Playable.SetFloat(AnimatorNameHash("Count"), 1.0f)) << "an int";
    EXPECT_EQ(4, m_Playable.SetFloat(AnimatorNameHash("Nothing"), 1.0f));
    EXPECT_EQ(16, m_Playable.SetFloat(AnimatorNameHash("Speed"), 1.0f)) << "a clip's curve drives it";
    EXPECT_EQ(1, m_Playable.SetFloat(AnimatorNameHash("Weight"), 0.25f));
    EXPECT_EQ(1, m_Playable.GetFloat(AnimatorNameHash("Weight"), f));
    EXPECT_EQ(0.25f, f);
    EXPECT_EQ(2, m_Playable.GetInteger(AnimatorNameHash("Weight"), i));
    EXPECT_EQ(0, i) << "a failed getter writes 0";
    EXPECT_EQ(1, m_Playable.GetInteger(AnimatorNameHash("Count"), i));
    EXPECT_EQ(3, i) << "the default";
    EXPECT_EQ(1, m_Playable.SetInteger(AnimatorNameHash("Count"), 7));
    EXPECT_EQ(1, m_Playable.SetTrigger(AnimatorNameHash("Go")));
    EXPECT_EQ(1, m_Playable.GetBool(AnimatorNameHash("Go"), b));
    EXPECT_TRUE(b) << "bool accessors take triggers";
    EXPECT_EQ(2, m_Playable.SetBool(AnimatorNameHash("Count"), true));

    AnimatorControllerPlayable unbound;
    EXPECT_FALSE(unbound.IsValid());
    EXPECT_EQ(8, unbound.SetFloat(AnimatorNameHash("Weight"), 1.0f));
    // b is still true from the trigger read above, so the false that follows was written by this
    // failing call.
    EXPECT_EQ(8, unbound.GetBool(AnimatorNameHash("Go"), b));
    EXPECT_FALSE(b);
    EXPECT_EQ(0, unbound.GetLayerCount());
}

TEST_F(AnimatorControllerPlayableTest, ATriggerSetAndResetInOneFrameStaysFalseAndASetOneIsUsedOnce)
{
    const uint32_t go = AnimatorNameHash("Go");
    // Starts true so that the false expected later must come from GetBool itself.
    bool value = true;
    m_Playable.SetTrigger(go);
    m_Playable.ResetTrigger(go);
    Step(0.1f);
    EXPECT_FALSE(Layer(0).m_InTransition);
    EXPECT_EQ(1, m_Playable.GetBool(go, value));
    EXPECT_FALSE(value);

    // The first half showed that a reset trigger starts no transition. The same trigger now stays
    // set through one prepare, which starts the transition and clears it, so a second Step could
    // not fire on it again.
    m_Playable.SetTrigger(go);
    Step(0.1f);
    EXPECT_TRUE(Layer(0).m_InTransition) << "Idle goes to Move";
    EXPECT_EQ(1, m_Playable.GetBool(go, value));
    EXPECT_FALSE(value) << "the transition used the trigger up";
    AnimatorStateInfo next;
    // The second argument picks the state: 0 is the current one, 1 the one being entered. Index 1
    // has an answer here only because the transition is still running.
    ASSERT_TRUE(m_Playable.GetStateInfo(0, 1, next));
    EXPECT_EQ(int32_t(AnimatorNameHash("Move")), next.m_Name);
}

TEST_F(AnimatorControllerPlayableTest, GotoStateSearchesTheLayersOrSaysWhyItCannot)
{
    // A hash present only in layer 2 acts there.
    int32_t layer = -1;
    uint32_t hash = AnimatorNameHash("Target");
    // Both arguments are passed as variables because the call reports back through them: layer
    // goes in as -1, meaning search every layer, and comes out as 2.
    EXPECT_TRUE(m_Playable.ValidateGotoState(layer, hash));
    EXPECT_EQ(2, layer);
    m_Playable.GotoState(-1, hash, false, 0.5f, 0.0f, 0.0f);
    EXPECT_TRUE(Layer(2).m_ActiveGotoState);
    EXPECT_FALSE(Layer(1).m_ActiveGotoState);

    // Capturing starts after the successful request, so the two messages counted below belong to
    // the failed one. The search reports the missing state first; the layer is then still -1,
    // which is reported in turn as an invalid index.
    LogCapture log;
    m_Playable.GotoState(-1, AnimatorNameHash("Nowhere"), false, 0.0f, 0.0f, 0.0f);
    const std::vector<LogCapture::Message> messages = log.Messages();
    ASSERT_EQ(2u, messages.size());
    EXPECT_EQ("Animator.GotoState: State could not be found", messages[0].text);
    EXPECT_EQ("Invalid Layer Index '-1'", messages[1].text);
    EXPECT_EQ((*m_Controller)->GetInstanceID(), messages[1].instanceID);
    EXPECT_FALSE(Layer(0).m_ActiveGotoState) << "nothing was asked of any layer";

    // Cleared so that only the query's own message is left to count. The messages checked above
    // were copied out before this.
    log.Clear();
    AnimatorStateInfo info;
    EXPECT_FALSE(m_Playable.GetStateInfo(5, 0, info));
    EXPECT_EQ(1u, log.CountOf("Invalid Layer Index '5'"));
    EXPECT_EQ(0, info.m_Name) << "a failed query reports all zeros";
}

TEST_F(AnimatorControllerPlayableTest, PlayWithoutATimeOnTheCurrentStateDoesNothing)
{
    // Negative infinity stands for "no time given". With it, playing the state that is already
    // current makes no request, while playing another state still does.
    const float noTime = -std::numeric_limits<float>::infinity();
    m_Playable.Play(0, AnimatorNameHash("Idle"), noTime);
    EXPECT_FALSE(Layer(0).m_ActiveGotoState);
    m_Playable.Play(0, AnimatorNameHash("Stop"), noTime);
    EXPECT_TRUE(Layer(0).m_ActiveGotoState);
    // The request is only recorded by Play; it takes a prepare for the state to change. The state
    // is then already the current one, with no transition in between.
    Step(0.1f);
    AnimatorStateInfo current;
    ASSERT_TRUE(m_Playable.GetStateInfo(0, 0, current));
    EXPECT_EQ(int32_t(AnimatorNameHash("Stop")), current.m_Name) << "a request without a duration lands at once";
}

TEST_F(AnimatorControllerPlayableTest, TheNextStateIsReportedOnlyInATransition)
{
    AnimatorStateInfo info;
    EXPECT_FALSE(m_Playable.GetStateInfo(0, 1, info));
    ASSERT_TRUE(m_Playable.GetStateInfo(0, 0, info));
    EXPECT_EQ(int32_t(AnimatorNameHash("Idle")), info.m_Name);
    EXPECT_EQ(1, info.m_Loop);
}

// The expected shape is controller, layer mixer, one mixer per layer, then current, next and pose
// slots. A slot holds as many clip inputs as the largest state of its layer needs, plus one pose:
// 3 + 1 = 4 on the base layer, where Move has three leaves, and 1 + 1 = 2 on a one-state layer.
TEST_F(AnimatorControllerPlayableTest, TheInternalTreeHasALayerMixerOverThreeSlotsPerLayer)
{
    EXPECT_EQ(3u, m_Playable.GetRestrictionFlags());
    AnimationLayerMixerPlayable* layers = m_Playable.GetLayerMixer();
    ASSERT_NE(nullptr, layers);
    EXPECT_TRUE(layers->KeepsLayerOutputs());
    EXPECT_EQ(7u, layers->GetRestrictionFlags());
    ASSERT_EQ(3, layers->GetInputCount());
    EXPECT_EQ(3, m_Playable.GetLayerCount());
    const Playable& base = *layers->GetInput(0);
    ASSERT_EQ(3, base.GetInputCount()) << "current, next, pose";
    // With no transition running, the current state has the whole weight and the next state none.
    EXPECT_EQ(1.0f, base.GetInputWeight(0));
    EXPECT_EQ(0.0f, base.GetInputWeight(1));
    const Playable& current = *base.GetInput(0);
    ASSERT_EQ(4, current.GetInputCount()) << "three clips for Move's three leaves, then a pose";
    EXPECT_NE(nullptr, dynamic_cast<const AnimationClipPlayable*>(current.GetInput(0)));
    EXPECT_NE(nullptr, dynamic_cast<const AnimationPosePlayable*>(current.GetInput(3)));
    EXPECT_EQ(2, layers->GetInput(1)->GetInput(0)->GetInputCount()) << "one clip and a pose";
    // Idle is current, so the second clip input is at rest with play state 0. Stopping and
    // restarting the controller must not be passed down to it, or an input that no state uses
    // would start to play.
    EXPECT_EQ(0, current.GetInput(1)->GetPlayState());
    m_Playable.SetPlayState(0);
    m_Playable.SetPlayState(Playable::kPlayStatePlaying);
    EXPECT_EQ(0, current.GetInput(1)->GetPlayState()) << "the controller's own state stays its own";

    // Clearing the controller empties the tree.
    m_Playable.SetController(nullptr);
    EXPECT_FALSE(m_Playable.IsValid());
    EXPECT_EQ(nullptr, m_Playable.GetLayerMixer());
}

// The controller object stays the same and SetController is not called again, so the playable has
// to notice the changed constant by itself while it prepares the frame.
TEST_F(AnimatorControllerPlayableTest, AControllerWhoseCompiledFormChangedIsBuiltAgainAtTheNextPrepare)
{
    LoadedController banner(NotificationBannerController({0, 0}, {0, 0}));
    SwappedController swapped(kMemTest);
    swapped.constant = &m_Controller->Constant();
    AnimatorControllerPlayable playable;
    playable.SetController(&swapped);
    ASSERT_EQ(3, playable.GetLayerCount());
    // Used only up to the swap. The rebuild replaces the mixer, so this pointer must not be
    // followed afterwards.
    const AnimationLayerMixerPlayable* before = playable.GetLayerMixer();
    EXPECT_EQ(3, before->GetInputCount());

    swapped.constant = &banner.Constant();
    DirectorFrameData frame;
    frame.time = 0.1;
    playable.PrepareFrame(frame);
    EXPECT_EQ(1, playable.GetLayerCount());
    ASSERT_NE(nullptr, playable.GetLayerMixer());
    EXPECT_EQ(1, playable.GetLayerMixer()->GetInputCount()) << "the banner's one layer";
    bool shown = true;
    EXPECT_EQ(1, playable.GetBool(AnimatorNameHash("Show"), shown)) << "the new parameters";
    // "Speed" existed in the first compiled form only. Code 4, unknown name, shows that the
    // parameter lookup was replaced along with the tree.
    float speed = 0.0f;
    EXPECT_EQ(4, playable.GetFloat(AnimatorNameHash("Speed"), speed)) << "the old ones are gone";
    EXPECT_EQ(1, playable.GetInputCount()) << "the new layer mixer takes the slot the old one left";
    playable.SetController(nullptr);
}

TEST_F(AnimatorControllerPlayableTest, AMemoryCopiedOutAndBackRestoresTheStateAndSkipsTheNextPrepare)
{
    const uint32_t count = AnimatorNameHash("Count");
    kinetra::memory::KinetraAllocator heap(kMemTest);
    // One step first, so that the copy is taken from a controller that has already run.
    Step(0.1f);
    kinetra::ControllerMemory* copy = m_Playable.CopyMemoryOut(heap);
    ASSERT_NE(nullptr, copy);
    // The reference point for the skipped prepares: as long as nothing is evaluated, this time
    // cannot move, although Step still advances the clock.
    const float idleTime = Layer(0).m_CurrentStatePreviousTime;

    // Changes both kinds of state the copy must bring back: the trigger starts a transition, and
    // "Count" goes from its default 3 to 7.
    m_Playable.SetTrigger(AnimatorNameHash("Go"));
    m_Playable.SetInteger(count, 7);
    Step(0.1f);
    ASSERT_TRUE(Layer(0).m_InTransition);

    // Twice: the second goes over the block the first made.
    const kinetra::ControllerMemory* restored = nullptr;
    for (int pass = 0; pass < 2; ++pass)
    {
        SCOPED_TRACE(pass);
        ASSERT_TRUE(m_Playable.CopyMemoryBack(*copy));
        if (pass == 1)
        {
            EXPECT_EQ(restored, m_Playable.GetMemory()) << "a copy that fits is taken in place";
        }
        restored = m_Playable.GetMemory();
        EXPECT_NE(copy, restored) << "the caller keeps its copy";
        int32_t value = 0;
        EXPECT_EQ(1, m_Playable.GetInteger(count, value));
        EXPECT_EQ(3, value);
        EXPECT_FALSE(Layer(0).m_InTransition);
        // Restoring sets the flag and the next prepare consumes it, so the restored state lasts
        // through exactly one frame before evaluation goes on.
        EXPECT_TRUE(m_Playable.IsNextPrepareSkipped());
        Step(0.1f);
        EXPECT_FALSE(m_Playable.IsNextPrepareSkipped());
        EXPECT_EQ(idleTime, Layer(0).m_CurrentStatePreviousTime) << "the skipped prepare evaluated nothing";
    }
    Step(0.1f);
    EXPECT_GT(Layer(0).m_CurrentStatePreviousTime, idleTime) << "the prepare after runs again";

    // A copy of another controller's memory has another shape and is refused.
    LoadedController banner(NotificationBannerController({0, 0}, {0, 0}));
    AnimatorControllerPlayable other;
    other.SetController(&*banner);
    kinetra::ControllerMemory* foreign = other.CopyMemoryOut(heap);
    ASSERT_NE(nullptr, foreign);
    EXPECT_FALSE(m_Playable.CopyMemoryBack(*foreign));
    // A refused copy changes nothing: the same block is in use and no prepare is skipped.
    EXPECT_EQ(restored, m_Playable.GetMemory());
    EXPECT_FALSE(m_Playable.IsNextPrepareSkipped());
    other.SetController(nullptr);

    AnimatorControllerPlayable unbound;
    EXPECT_EQ(nullptr, unbound.CopyMemoryOut(heap));
    EXPECT_FALSE(unbound.CopyMemoryBack(*copy));
    // CopyMemoryOut hands ownership to the caller, so both blobs are released here through the
    // allocator they came from.
    kinetra::DestroyMemoryBlob(foreign, heap);
    kinetra::DestroyMemoryBlob(copy, heap);
}

TEST_F(AnimatorControllerPlayableTest, AControllerWithoutACompiledFormWarnsAndLeavesEveryOperationInvalid)
{
    UncompiledController broken(kMemTest);
    // The name is set before the controller is bound, because the warning quotes it.
    broken.SetName("Broken");
    LogCapture log;
    AnimatorControllerPlayable playable;
    playable.SetController(&broken);
    EXPECT_EQ(1u, log.CountOf("The Animator Controller (Broken) you have used is not valid. Animations will not play"));
    EXPECT_FALSE(playable.IsValid());
    EXPECT_EQ(0, playable.GetInputCount());
    EXPECT_EQ(8, playable.SetTrigger(AnimatorNameHash("Go")));
    playable.SetController(nullptr);
}
// The banner's controller end to end: its clips bound to one layout, the memory allocated as an animator
// binds it, the trigger set, and each frame's evaluation through the layer mixer giving the rect's height.
TEST(AnimatorControllerPlayableBanner, TheShowTriggerBlendsTheHeightFromTheHiddenToTheShownClip)
{
    EnsureAllTypesInitialized();
    const auto heightClip = [](float from, float to)
    {
        // A dense clip with one curve and two samples, one sample per second, over one second. The
        // height therefore runs straight from the first value to the second: heightClip(0, 48)
        // climbs 48 a second, and heightClip(0, 0) stays at 0.
        AnimationClipRecord record;
        record.muscleClipSize = 4096;
        record.muscleClip.stopTime = 1.0f;
        record.muscleClip.clip.denseFrameCount = 2;
        record.muscleClip.clip.denseCurveCount = 1;
        record.muscleClip.clip.denseSampleRate = 1.0f;
        record.muscleClip.clip.denseSamples = {from, to};
        GenericBindingRecord height;
        height.path = CRC32OfText("Banner");
        height.classID = 224;
        height.attribute = CRC32OfText("m_SizeDelta.y");
        record.genericBindings = {height};
        dynamic_array<uint8_t> bytes(kMemTest);
        WriteAnimationClip(record, false, bytes);
        auto* clip =
            static_cast<AnimationClip*>(Object::Produce(&TypeOf::AnimationClip, 0, kMemTest, kCreateObjectDefault));
        ReadObjectBytes(*clip, bytes);
        clip->AwakeFromLoad(0);
        return clip;
    };
    AnimationClip* hidden = heightClip(0.0f, 0.0f);
    AnimationClip* shown = heightClip(0.0f, 48.0f);
    {
        // The inner scope ends the controller's life before the two clips it refers to are
        // destroyed.
        LoadedController controller(
            NotificationBannerController({hidden->GetInstanceID(), 0}, {shown->GetInstanceID(), 0}));
        const kinetra::AnimationClipSet& set = *controller->GetAnimationSet()->clipSet;
        ASSERT_EQ(2u, set.m_ClipCount);

        kinetra::memory::KinetraAllocator heap(kMemTest);
        kinetra::ValueArray* defaults = kinetra::CreateValueArray(set.m_ValuesConstant, heap);
        // Ties each clip of the set to its map into the shared value layout. The set, the defaults
        // and this array are only pointed to by the bindings, so they stay alive until the
        // playable is done.
        AnimationClipBinding clips[2];
        for (uint32_t i = 0; i < 2; ++i)
        {
            clips[i].clip = set.m_Clips[i].m_Clip;
            clips[i].values = set.m_Clips[i].m_Binding;
            clips[i].mappingStride = uint32_t(GetAnimationSetMappingStride());
        }
        AnimationBindingSet bindings;
        bindings.constant.values = set.m_ValuesConstant;
        bindings.constant.defaultValues = defaults;
        bindings.clips = clips;
        bindings.clipCount = 2;
        AnimationNodeState* output = CreateAnimationNodeState(bindings.constant, heap);

        AnimatorControllerPlayable playable;
        playable.SetController(&*controller);
        // The tree needs its evaluation memory before the first ProcessAnimation. The allocation
        // is repeated inside the loop whenever a state change brings in clips that have none yet.
        AllocateTreeMemory(&playable, bindings);
        DirectorFrameData frame;
        std::vector<float> heights;
        for (int f = 0; f < 12; ++f)
        {
            // Frame 0 runs at time 0 and each later one adds 0.1 s. The trigger is set before
            // frame 2 is prepared, so heights[1] is still purely hidden and the rise is checked
            // from heights[3] on.
            if (f == 2)
            {
                ASSERT_EQ(1, playable.SetTrigger(AnimatorNameHash("Show")));
            }
            frame.previousTime = frame.time;
            frame.time += f == 0 ? 0.0 : 0.1;
            ++frame.frameCounter;
            playable.PrepareFrame(frame);
            // Clips the state machines assigned get their memory, as the animator does between its phases.
            if (playable.IsMemoryAllocationNeeded())
            {
                AllocateTreeMemory(&playable, bindings);
                playable.SetMemoryAllocationNeeded(false);
            }
            // Cleared each frame, so a set mask bit below proves that this frame wrote the height
            // and that it is not left over from the last one.
            ResetAnimationOutput(*output);
            playable.ProcessAnimation(bindings.constant, AnimationEvaluationInput(), *output);
            ASSERT_TRUE(output->mask->m_FloatValues[0]) << f;
            heights.push_back(output->values->m_FloatValues[0]);
        }
        EXPECT_EQ(0.0f, heights[1]) << "hidden until the trigger";
        for (size_t f = 3; f < heights.size(); ++f)
            EXPECT_GT(heights[f], heights[f - 1]) << "rising once shown, frame " << f;
        // Nine steps of 0.1 s follow the trigger frame, which is less than the shown clip's one
        // second, so the height is still short of the top.
        EXPECT_LT(heights.back(), 48.0f);
        // The last two frames lie 0.1 s apart, and 48 x 0.1 = 4.8. A hidden clip still blended in
        // would make the step differ.
        EXPECT_NEAR(4.8f, heights.back() - heights[heights.size() - 2], 1e-3f)
            << "once the blend is over the height follows the shown clip alone: 48 a second";
        AnimatorStateInfo current;
        ASSERT_TRUE(playable.GetStateInfo(0, 0, current));
        EXPECT_EQ(int32_t(AnimatorNameHash("Shown")), current.m_Name);

        // The tree is torn down before the output and default values made for the same bindings
        // are freed.
        playable.OnDestroy();
        DestroyAnimationNodeState(output, heap);
        kinetra::DestroyValueArray(defaults, heap);
    }
    DestroyAndFreeObject(hidden);
    DestroyAndFreeObject(shown);
}
} // namespace
