/*
 * Checks the calls a script makes on an animator: name hashes, triggers, state info and PlayState,
 * and what becomes of its playable. The fixture sets up a clip, a controller that refers to it and
 * an animator on a game object, but the animator has no controller until a test calls Play. A
 * controller that is set takes effect at the next call that needs the graph, so tests can compare
 * the answers before and after.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationClipBindingConstant.h"
#include "Runtime/Animation/Animator.h"
#include "Runtime/Animation/AnimatorControllerPlayable.h"
#include "Runtime/Animation/ControllerFixtureTestSupport.h"
#include "Runtime/Animation/Kinetra/EvaluationMemory.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/TransformTestSupport.h"
#include "Testing/LogCapture.h"
#include "Tools/Serialize/AnimationClipWriter.h"

namespace
{
// An animator on a game object playing the three-state controller, whose clip drives the bool "Rest" by a
// curve.
class AnimatorParameterTest : public TransformTestBase
{
protected:
    void SetUp() override
    {
        TransformTestBase::SetUp();
        EnsureAllTypesInitialized();
        // The clip has to exist first, because the controller stores its instance ID in all four
        // clip entries.
        m_Clip = MakeAnimatorParameterClip("Rest");
        const int32_t clip = m_Clip->GetInstanceID();
        m_Controller =
            std::make_unique<LoadedController>(ThreeStateController({{clip, 0}, {clip, 0}, {clip, 0}, {clip, 0}}));
        m_Animator = static_cast<Animator*>(Object::Produce(&TypeOf::Animator, 0, kMemTest, kCreateObjectDefault));
        MakeObject("Animated").AttachComponent(*m_Animator);
    }
    void TearDown() override
    {
        // The base goes first, so the animator on its game object is gone before the controller is
        // freed, and the controller before the clip it refers to.
        TransformTestBase::TearDown();
        m_Controller.reset();
        DestroyAndFreeObject(m_Clip);
    }

    void Play() { m_Animator->SetController(PPtr<RuntimeAnimatorController>((*m_Controller)->GetInstanceID())); }

    AnimationClip* m_Clip = nullptr;
    std::unique_ptr<LoadedController> m_Controller;
    Animator* m_Animator = nullptr;
};
} // namespace

// 0x352441C2 is the standard CRC-32 of "abc". The controller side uses unsigned hashes and callers
// get signed ones; the casts keep the 32 bits, so a hash above 0x7FFFFFFF comes out negative.
TEST(AnimatorNameHash, IsTheStandardChecksumOfTheNameAndMatchesTheControllersParameters)
{
    EXPECT_EQ(0, Animator::StringToHash(""));
    EXPECT_EQ(static_cast<int32_t>(0x352441C2u), Animator::StringToHash("abc"));
    EXPECT_EQ(static_cast<int32_t>(AnimatorNameHash("Base Layer.Idle")), Animator::StringToHash("Base Layer.Idle"));
}

// A single controller is playing, so the OR is simply that playable's own code, and setting and
// resetting give the same one.
TEST_F(AnimatorParameterTest, TriggersAnswerWithTheOrOfTheControllerCodes)
{
    EXPECT_EQ(Animator::kNoGraphBound, m_Animator->SetTrigger(AnimatorNameHash("Go"))) << "no controller";
    EXPECT_EQ(Animator::kNoGraphBound, m_Animator->ResetTrigger(AnimatorNameHash("Go")));

    Play();
    struct Case
    {
        const char* parameter;
        int32_t set;
    };
    const Case cases[] = {
        {"Go", AnimatorControllerPlayable::kParameterDone},
        {"Rest", AnimatorControllerPlayable::kParameterCurveDriven},
        {"Speed", AnimatorControllerPlayable::kParameterWrongType},
        {"Missing", AnimatorControllerPlayable::kParameterNotFound},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.parameter);
        EXPECT_EQ(c.set, m_Animator->SetTrigger(AnimatorNameHash(c.parameter)));
        EXPECT_EQ(c.set, m_Animator->ResetTrigger(AnimatorNameHash(c.parameter)));
    }
    ASSERT_EQ(1u, m_Animator->CollectControllerPlayables().size());
    AnimatorControllerPlayable& playable = *m_Animator->CollectControllerPlayables()[0];
    // The loop ended by resetting "Go", so this call is what turns it on. GetBool reads a trigger
    // as well, and the variable starts false so that a true must have come from the playable.
    EXPECT_EQ(1, m_Animator->SetTrigger(AnimatorNameHash("Go")));
    bool go = false;
    EXPECT_EQ(1, playable.GetBool(AnimatorNameHash("Go"), go));
    EXPECT_TRUE(go) << "the trigger is stored in the controller's memory";
}

// The same call tells which controller is in use: "Rest" is curve-driven in the first and can be
// set in the second, whose clip IDs are all 0. Clearing the controller gives kParameterInvalid and
// not kNoGraphBound, since the graph bound earlier is still there.
TEST_F(AnimatorParameterTest, AnotherControllerIsPlayedAtTheNextUseAndNoneLeavesThePlayableWithoutState)
{
    Play();
    EXPECT_EQ(AnimatorControllerPlayable::kParameterCurveDriven, m_Animator->SetTrigger(AnimatorNameHash("Rest")));
    LoadedController plain(ThreeStateController({{0, 0}, {0, 0}, {0, 0}, {0, 0}}));
    m_Animator->SetController(PPtr<RuntimeAnimatorController>(plain->GetInstanceID()));
    EXPECT_EQ(AnimatorControllerPlayable::kParameterDone, m_Animator->SetTrigger(AnimatorNameHash("Rest")))
        << "no curve drives it in the new controller";
    m_Animator->SetController(PPtr<RuntimeAnimatorController>());
    EXPECT_EQ(AnimatorControllerPlayable::kParameterInvalid, m_Animator->SetTrigger(AnimatorNameHash("Go")))
        << "the playable stays bound without a controller state";
}

TEST_F(AnimatorParameterTest, StateInfoDescribesTheFirstLayersCurrentStateAndIsZeroForABadLayer)
{
    const AnimatorStateInfo none = m_Animator->GetStateInfo(0);
    EXPECT_EQ(0, none.m_FullPath) << "no controller";
    Play();
    const AnimatorStateInfo idle = m_Animator->GetStateInfo(0);
    EXPECT_EQ(static_cast<int32_t>(AnimatorNameHash("Base Layer.Idle")), idle.m_FullPath);
    EXPECT_EQ(static_cast<int32_t>(AnimatorNameHash("Idle")), idle.m_Name);
    EXPECT_EQ(1, idle.m_Loop);

    // Capturing starts after the valid calls, so the 3 messages come from the bad layers alone.
    // Layer 1 is the first index past the controller's only layer.
    LogCapture log;
    for (const int32_t layer : {1, -1, 40})
    {
        SCOPED_TRACE(layer);
        const AnimatorStateInfo bad = m_Animator->GetStateInfo(layer);
        // The record is nine 4-byte fields in 36 bytes, so there is no padding whose content could
        // upset a comparison of raw bytes.
        const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&bad);
        for (size_t i = 0; i < sizeof(bad); ++i)
            ASSERT_EQ(0, bytes[i]) << "byte " << i;
    }
    EXPECT_EQ(3u, log.Count()) << "each bad layer is reported by the controller playable";
}

// The first call has no controller to act on and only has to return. The second is followed by one
// frame prepared by hand, after which the layer reports "Stop" and no longer "Idle", where it
// starts.
TEST_F(AnimatorParameterTest, PlayGoesToTheStateAtOnceAndNeedsAController)
{
    m_Animator->PlayState(AnimatorNameHash("Stop"), 0, 0.0f);
    Play();
    m_Animator->PlayState(AnimatorNameHash("Stop"), 0, 0.0f);
    AnimatorControllerPlayable& playable = *m_Animator->CollectControllerPlayables()[0];
    DirectorFrameData frame;
    frame.time = 0.1;
    frame.frameCounter = 1;
    playable.PrepareFrame(frame);
    EXPECT_EQ(static_cast<int32_t>(AnimatorNameHash("Base Layer.Stop")), m_Animator->GetStateInfo(0).m_FullPath);
}

TEST_F(AnimatorParameterTest, DestroyingThePlayingAnimatorFreesItsPlayable)
{
    Play();
    ASSERT_TRUE(m_Animator->EnsureBound());
    ASSERT_TRUE(m_Animator->GetGraphHandle().IsValid());
    // Copied out because the animator is gone when the check runs; the handle has to tell by
    // itself that its playable was freed.
    const PlayableHandle handle = m_Animator->GetGraphHandle();
    DestroyObjectWithChecks(m_Animator);
    EXPECT_FALSE(handle.IsValid());
}
