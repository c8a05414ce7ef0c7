// The playable natives as the scripting API reaches them by name: handle checks, the null handle, the
// restriction flags, and destruction through a handle.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Runtime/Animation/AnimationClipPlayable.h"
#include "Runtime/Animation/DirectorScheduler.h"
#include "Runtime/Animation/Playable.h"
#include "Runtime/Scripting/NativeBindings.h"
#include "Runtime/Scripting/ScriptingExceptionTestSupport.h"
#include "Testing/LogCapture.h"

namespace
{
using scriptingtests::Raised;

// Carries the wanted name into the enumeration callback and the function found back out; function
// stays null when no name matches.
struct Lookup
{
    const char* name;
    const void* function;
};

// The queued native of a registration name.
template <typename Function> Function* Native(const char* name)
{
    // The callback captures nothing, so the lookup reaches it through the user data pointer.
    Lookup lookup{name, nullptr};
    ForEachQueuedInternalCall(
        [](const char* queued, const void* function, void* userData)
        {
            auto* wanted = static_cast<Lookup*>(userData);
            if (std::strcmp(queued, wanted->name) == 0)
                wanted->function = function;
        },
        &lookup);
    // This expectation does not stop the test, so an unknown name still returns null and the
    // caller would then call through it; the printed name tells which registration is absent. The
    // Function type given by the caller must match the native's real signature exactly.
    EXPECT_NE(nullptr, lookup.function) << name;
    return reinterpret_cast<Function*>(const_cast<void*>(lookup.function));
}

// A macro and not a constant, so that the compiler can join it with the literal that follows into
// one full name.
#define DIRECTOR "VantoEngine.Experimental.Director."

class PlayableBindingsTest : public ::testing::Test
{
protected:
    // Runs the deletes still waiting in the scheduler, so that what one test destroyed is not
    // carried into the next.
    void TearDown() override { GetDirectorScheduler().ProcessPendingDeletes(); }

    PlayableHandle Create()
    {
        PlayableHandle handle;
        Native<void(PlayableHandle*)>(DIRECTOR "GenericMixerPlayable::InternalCreate")(&handle);
        return handle;
    }
    bool IsValid(const PlayableHandle& handle)
    {
        return Native<bool(const PlayableHandle*)>(DIRECTOR "Playable::INTERNAL_CALL_IsValidInternal")(&handle);
    }
    double GetTime(const PlayableHandle& handle)
    {
        return Native<double(const PlayableHandle*)>(DIRECTOR "Playable::INTERNAL_CALL_GetTimeInternal")(&handle);
    }
    bool Connect(const PlayableHandle& source, const PlayableHandle& target)
    {
        // Port -1 on the source means output 0, and -1 on the target appends a new input with
        // weight 1.
        return Native<bool(const PlayableHandle*, const PlayableHandle*, int32_t, int32_t)>(
            DIRECTOR "Playables::INTERNAL_CALL_ConnectInternal")(&source, &target, -1, -1);
    }
    void Destroy(const PlayableHandle& handle)
    {
        Native<void(const PlayableHandle*)>(DIRECTOR "Playables::INTERNAL_CALL_InternalDestroy")(&handle);
    }
};

TEST_F(PlayableBindingsTest, ACreatedMixerConnectsAndAnswersThroughItsHandle)
{
    const PlayableHandle parent = Create();
    const PlayableHandle child = Create();
    ASSERT_TRUE(IsValid(parent));
    EXPECT_EQ(Playable::kKindGeneric, parent.Resolve()->GetKind());
    // The child is appended as input 0 with weight 1, which is what the count of 1 and the weight
    // of 1 below rest on.
    EXPECT_TRUE(Connect(child, parent));
    auto inputCount = Native<int32_t(const PlayableHandle*)>(DIRECTOR "Playable::INTERNAL_CALL_GetInputCountInternal");
    EXPECT_EQ(1, inputCount(&parent));

    auto getInput = Native<void(const PlayableHandle*, int32_t, PlayableHandle*)>(
        DIRECTOR "Playable::INTERNAL_CALL_GetInputInternal");
    PlayableHandle input;
    getInput(&parent, 0, &input);
    // The same node is expected because a playable takes its node on the first GetHandle call and
    // returns it from then on.
    EXPECT_EQ(child.node, input.node);
    EXPECT_TRUE(IsValid(input));
    // The variable still holds the child's handle, so the two checks that follow prove that the
    // native overwrites its output for a bad index.
    getInput(&parent, -1, &input);
    EXPECT_EQ(nullptr, input.node);
    EXPECT_EQ(10, input.version) << "the null handle";
    auto getWeight =
        Native<float(const PlayableHandle*, int32_t)>(DIRECTOR "Playable::INTERNAL_CALL_GetInputWeightInternal");
    EXPECT_EQ(0.0f, getWeight(&parent, -1));
    EXPECT_EQ(1.0f, getWeight(&parent, 0));

    // Only the parent is destroyed by hand; the child has to become invalid through the
    // destruction of the tree.
    Destroy(parent);
    EXPECT_FALSE(IsValid(parent));
    EXPECT_FALSE(IsValid(child)) << "the tree below went too";
}

TEST_F(PlayableBindingsTest, BadHandlesRaiseTheCheckMessages)
{
    const PlayableHandle live = Create();
    // The local copy keeps its node pointer and old version, which makes it the stale handle used
    // throughout this test.
    Destroy(live);
    EXPECT_EQ("System.InvalidOperationException: This playable is invalid. It may have been deleted.",
              Raised([&] { GetTime(live); }));
    EXPECT_EQ("System.InvalidOperationException: This playable is invalid. To create a valid playable, please use "
              "the Create method for your playable type",
              Raised([&] { GetTime(PlayableHandle{}); }));
    EXPECT_EQ("System.NullReferenceException: This playable is null. Call IsValid() on playables to verify that they "
              "are valid before calling methods on them.",
              Raised(
                  [&] {
                      // Version 10 gets past the test for handles never made, so the null node is
                      // what raises.
                      GetTime(PlayableHandle{nullptr, 10});
                  }));
    const PlayableHandle target = Create();
    // The target must be live here: it is checked before the source, and a bad one would raise a
    // different message.
    EXPECT_EQ("System.InvalidOperationException: The playable passed as an argument is invalid. It may have been "
              "deleted.",
              Raised([&] { Connect(live, target); }));
    EXPECT_TRUE(Connect(PlayableHandle{nullptr, 10}, target)) << "a handle without node is no source";
    Destroy(target);

    auto castTo =
        Native<ScriptingObject*(ScriptingObject*, PlayableHandleNode*, int32_t)>(DIRECTOR "Playables::CastToInternal");
    // The null type is never looked at, because the version mismatch returns first.
    EXPECT_EQ(nullptr, castTo(nullptr, live.node, live.version)) << "a stale version answers null";
}

TEST_F(PlayableBindingsTest, RestrictedPlayablesRefuseWithAReport)
{
    // The clip lives on the stack, so the destroy restriction also matters to the test itself:
    // without the refusal, the scheduler would be handed an object that was not allocated with
    // new.
    AnimationClipPlayable clip;
    clip.SetRestrictionFlags(Playable::kRestrictInputs | Playable::kRestrictWeights | Playable::kRestrictDestroy);
    const PlayableHandle handle = clip.GetHandle();
    const PlayableHandle other = Create();
    LogCapture log;
    EXPECT_FALSE(Connect(other, handle));
    EXPECT_TRUE(log.Contains("Cannot change inputs on playables where canChangeInputs is false."));
    // The restriction is tested before the index, so the report appears whether or not the clip
    // has an input 0.
    Native<void(const PlayableHandle*, int32_t, float)>(
        DIRECTOR "Playable::INTERNAL_CALL_SetInputWeightFromIndexInternal")(&handle, 0, 0.5f);
    EXPECT_TRUE(log.Contains("Cannot change weights on playables where canSetWeights is false."));
    Destroy(handle);
    EXPECT_TRUE(log.Contains("Cannot destroy playables where canDestroy is false."));
    EXPECT_TRUE(IsValid(handle));
    // The native refuses before ConnectPlayables runs, so no output half was made that would need
    // undoing.
    EXPECT_EQ(nullptr, other.Resolve()->GetOutput(0)) << "the refused connection left the source free";
    Destroy(other);
}
} // namespace
