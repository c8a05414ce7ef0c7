// The mixer over stored poses: weighted sums with and without defaults, the exact single input, the empty
// mix, pass-through generic playables, and the pose playable's capture.

#include <gtest/gtest.h>

#include <cmath>
#include <new>
#include <vector>

#include "Runtime/Animation/AnimationClipPlayable.h"
#include "Runtime/Animation/AnimationMixerPlayable.h"
#include "Runtime/Animation/AnimationNodeState.h"
#include "Runtime/Animation/AnimationPosePlayable.h"
#include "Runtime/Animation/DirectorScheduler.h"
#include "Runtime/Animation/Kinetra/HumanPose.h"
#include "Runtime/Animation/Kinetra/RootMotion.h"
#include "Runtime/Animation/Kinetra/ValueArray.h"
#include "Runtime/Animation/Kinetra/ValueArrayConstant.h"
#include "Runtime/Core/Memory/MemoryManager.h"

namespace
{
// With two values, a pose can write one and leave the other out, which is how the tests tell the
// weight of one value from the weight of the whole mix.
constexpr uint32_t kValueCount = 2;

// Two float values with defaults (10, 20); poses and a mixer built over them.
class AnimationMixerTest : public ::testing::Test
{
protected:
    // The layout comes first because the defaults and the output are built from it. m_Bindings
    // holds a copy of m_Constant, so it is filled only once the layout and the default pointer are
    // in place.
    void SetUp() override
    {
        m_Constant.values = kinetra::CreateValueArrayConstant(kinetra::kFloatType, kValueCount, m_Allocator);
        m_Defaults = kinetra::CreateValueArray(m_Constant.values, m_Allocator);
        m_Defaults->m_FloatValues[0] = 10.0f;
        m_Defaults->m_FloatValues[1] = 20.0f;
        m_Constant.defaultValues = m_Defaults;
        m_Bindings.constant = m_Constant;
        m_Output = CreateAnimationNodeState(m_Constant, m_Allocator);
    }
    // The playables go before the output and the layout they were evaluated with. The const_cast
    // is needed because the evaluation constant refers to its layout through a const pointer,
    // while the destroy call takes a mutable one.
    void TearDown() override
    {
        for (Playable* playable : m_Playables)
        {
            playable->OnDestroy();
            VantoDelete(playable, kMemDirector);
        }
        DestroyAnimationNodeState(m_Output, m_Allocator);
        kinetra::DestroyValueArray(m_Defaults, m_Allocator);
        kinetra::DestroyValueArrayConstant(const_cast<kinetra::ValueArrayConstant*>(m_Constant.values), m_Allocator);
    }

    // The output's node state made again for a changed constant.
    void RemakeOutput()
    {
        // The old state is freed before its pointer is overwritten. Call this before making poses:
        // a pose is given m_Bindings as they stand at that moment, so an earlier pose would not
        // follow the changed constant.
        DestroyAnimationNodeState(m_Output, m_Allocator);
        m_Bindings.constant = m_Constant;
        m_Output = CreateAnimationNodeState(m_Constant, m_Allocator);
    }

    // m_Playables owns what this returns. The allocation label has to match the one TearDown
    // passes to VantoDelete.
    template <typename T> T* Make()
    {
        T* playable = VANTO_NEW(T, kMemDirector)();
        m_Playables.push_back(playable);
        return playable;
    }
    // A pose that wrote value 0 with `first` and, when `both`, value 1 with `second`.
    AnimationPosePlayable* Pose(float first, float second, bool both = true)
    {
        auto* pose = Make<AnimationPosePlayable>();
        pose->AllocateMemory(m_Bindings);
        AnimationNodeState& state = *pose->GetState();
        state.values->m_FloatValues[0] = first;
        state.values->m_FloatValues[1] = second;
        state.mask->m_FloatValues[0] = true;
        // `second` is stored even when `both` is false, so the mask alone decides whether value 1
        // takes part in a mix.
        state.mask->m_FloatValues[1] = both;
        state.written = true;
        return pose;
    }
    // Connects each input with target index -1, which appends it, so the newest input is the one
    // at GetInputCount() - 1 and gets the weight. The order of `inputs` is therefore the mixer's
    // input order.
    AnimationMixerPlayable* Mixer(const std::vector<std::pair<Playable*, float>>& inputs)
    {
        auto* mixer = Make<AnimationMixerPlayable>();
        for (const auto& [input, weight] : inputs)
        {
            EXPECT_TRUE(ConnectPlayables(input, mixer, 0, -1));
            mixer->SetInputWeight(mixer->GetInputCount() - 1, weight);
        }
        return mixer;
    }
    // The reset lets one test evaluate several times into the same output. It clears the mask but
    // not the floats, so a value no node wrote still reads as the previous result; check IsSet
    // where that matters.
    void Evaluate(AnimationPlayable* root, bool noDefaults)
    {
        ResetAnimationOutput(*m_Output);
        AnimationEvaluationInput input;
        input.noDefaults = noDefaults;
        root->ProcessAnimation(m_Constant, input, *m_Output);
    }
    float Value(int index) const { return m_Output->values->m_FloatValues[index]; }
    bool IsSet(int index) const { return m_Output->mask->m_FloatValues[index]; }

    kinetra::memory::KinetraAllocator m_Allocator{kMemTest};
    AnimationEvaluationConstant m_Constant;
    kinetra::ValueArray* m_Defaults = nullptr;
    AnimationBindingSet m_Bindings;
    AnimationNodeState* m_Output = nullptr;
    std::vector<Playable*> m_Playables;
};

TEST_F(AnimationMixerTest, QuarterWeightsGiveTheWeightedSumOrTopUpWithDefaults)
{
    // The weights total 0.5. Value 0 sums to 1 + 3 = 4 and value 1 to 2 + 4 = 6; with defaults,
    // the missing 0.5 adds 5 and 10, giving 9 and 16.
    AnimationMixerPlayable* mixer = Mixer({{Pose(4.0f, 8.0f), 0.25f}, {Pose(12.0f, 16.0f), 0.25f}});
    Evaluate(mixer, true);
    ASSERT_TRUE(IsSet(0) && IsSet(1));
    EXPECT_FLOAT_EQ(0.25f * 4.0f + 0.25f * 12.0f, Value(0)) << "no defaults: only the weighted sum";
    EXPECT_FLOAT_EQ(0.25f * 8.0f + 0.25f * 16.0f, Value(1));

    Evaluate(mixer, false);
    EXPECT_FLOAT_EQ(0.25f * 4.0f + 0.25f * 12.0f + 0.5f * 10.0f, Value(0));
    EXPECT_FLOAT_EQ(0.25f * 8.0f + 0.25f * 16.0f + 0.5f * 20.0f, Value(1));
}

TEST_F(AnimationMixerTest, AValueOnlyOneInputWroteWeighsOnlyThatInput)
{
    // Weight is counted for each value separately. Value 0 has both inputs, 2 + 6 = 8 at full
    // weight, so defaults add nothing. Value 1 has only the first, 0.5 * 8 = 4, and reaches 14
    // once half of the default 20 is added.
    AnimationMixerPlayable* mixer = Mixer({{Pose(4.0f, 8.0f), 0.5f}, {Pose(12.0f, 0.0f, false), 0.5f}});
    Evaluate(mixer, true);
    EXPECT_FLOAT_EQ(8.0f, Value(0));
    EXPECT_FLOAT_EQ(0.5f * 8.0f, Value(1));
    Evaluate(mixer, false);
    EXPECT_FLOAT_EQ(0.5f * 8.0f + 0.5f * 20.0f, Value(1)) << "the missing half comes from the default";
}

TEST_F(AnimationMixerTest, ASingleInputOfWeightOneIsExact)
{
    // 0.1 sums inexactly; the direct path must not go through an accumulation.
    AnimationMixerPlayable* mixer = Mixer({{Pose(0.1f, 0.3f), 1.0f}, {Pose(5.0f, 5.0f), 0.0f}});
    Evaluate(mixer, false);
    // EXPECT_EQ is deliberate, since EXPECT_FLOAT_EQ would accept a result a few rounding steps
    // away. The second input, at weight 0, must not disturb the result either.
    EXPECT_EQ(0.1f, Value(0));
    EXPECT_EQ(0.3f, Value(1));
    EXPECT_TRUE(m_Output->written);
}

TEST_F(AnimationMixerTest, AllWeightsZeroLeaveEveryValueUnset)
{
    AnimationMixerPlayable* mixer = Mixer({{Pose(1.0f, 2.0f), 0.0f}, {Pose(3.0f, 4.0f), 0.0f}});
    // The mask is set by hand and Evaluate is bypassed, because its reset would clear the mask
    // first. This way the mixer itself has to unset the values.
    m_Output->mask->m_FloatValues[0] = true;
    m_Output->mask->m_FloatValues[1] = true;
    AnimationEvaluationInput input;
    mixer->ProcessAnimation(m_Constant, input, *m_Output);
    EXPECT_FALSE(IsSet(0));
    EXPECT_FALSE(IsSet(1));
}

TEST_F(AnimationMixerTest, AGenericPlayableInBetweenIsTransparent)
{
    AnimationPosePlayable* pose = Pose(4.0f, 8.0f);
    Playable* generic = VANTO_NEW(Playable, kMemDirector)(Playable::kKindGeneric);
    // Listed by hand because Make only default-constructs, while this playable needs its kind
    // passed in; TearDown then deletes it with the others.
    m_Playables.push_back(generic);
    ASSERT_TRUE(ConnectPlayables(pose, generic, 0, -1));

    AnimationMixerPlayable* direct = Mixer({{Pose(4.0f, 8.0f), 0.5f}, {Pose(12.0f, 16.0f), 0.5f}});
    Evaluate(direct, false);
    // Both mixers write into m_Output, so the first result is copied out before the second
    // evaluation replaces it.
    const float expected[2] = {Value(0), Value(1)};
    AnimationMixerPlayable* through = Mixer({{generic, 0.5f}, {Pose(12.0f, 16.0f), 0.5f}});
    Evaluate(through, false);
    EXPECT_FLOAT_EQ(expected[0], Value(0));
    EXPECT_FLOAT_EQ(expected[1], Value(1));
    // GetAnimationInput follows the generic playable's input 0 and so arrives at the pose, not at
    // the playable that is directly connected.
    EXPECT_EQ(pose, through->GetAnimationInput(0));
}

// Counts what is outstanding, so a tree's teardown can show it returned every node once.
class CountingAllocator final : public kinetra::memory::Allocator
{
public:
    void* Allocate(size_t size, size_t alignment) override
    {
        ++m_Outstanding;
        return m_Heap.Allocate(size, alignment);
    }
    void Deallocate(void* pointer) override
    {
        // A node that is never returned leaves the count above zero, and one returned twice takes
        // it below.
        --m_Outstanding;
        m_Heap.Deallocate(pointer);
    }
    int m_Outstanding = 0;

private:
    kinetra::memory::KinetraAllocator m_Heap{kMemTest};
};

// DestroyTree runs each node's destructor and hands its memory back to the allocator it is given,
// so the nodes must be built in place in memory from that same allocator. They stay out of
// m_Playables, or TearDown would delete them a second time.
template <typename T> T* MakeWith(kinetra::memory::Allocator& allocator)
{
    return new (allocator.Allocate(sizeof(T), alignof(T))) T();
}

TEST_F(AnimationMixerTest, DestroyingATreeReturnsEveryAnimationNodeBelowItOnce)
{
    // The tree is root <- inner <- (pose, generic <- clip). The clip can be reached only through
    // the generic playable, so it tests the walk across a node of another kind.
    CountingAllocator allocator;
    auto* root = MakeWith<AnimationMixerPlayable>(allocator);
    auto* inner = MakeWith<AnimationMixerPlayable>(allocator);
    auto* pose = MakeWith<AnimationPosePlayable>(allocator);
    auto* clip = MakeWith<AnimationClipPlayable>(allocator);
    pose->AllocateMemory(m_Bindings);
    // A script's playable between two animation nodes is walked through, not destroyed with the tree.
    Playable* generic = VANTO_NEW(Playable, kMemDirector)(Playable::kKindGeneric);
    ASSERT_TRUE(ConnectPlayables(pose, inner, 0, -1));
    ASSERT_TRUE(ConnectPlayables(clip, generic, 0, -1));
    ASSERT_TRUE(ConnectPlayables(generic, inner, 0, -1));
    ASSERT_TRUE(ConnectPlayables(inner, root, 0, -1));
    // Root, inner, pose and clip make four. The memory the pose took in AllocateMemory does not
    // count here, nor does the generic playable.
    ASSERT_EQ(4, allocator.m_Outstanding);

    root->DestroyTree(allocator);
    EXPECT_EQ(0, allocator.m_Outstanding);
    // The generic playable came from the director's memory and is not in m_Playables, so the test
    // frees it itself, after the tree that was connected through it.
    VantoDelete(generic, kMemDirector);
}

TEST_F(AnimationMixerTest, APoseCapturesOnlyWhenAsked)
{
    AnimationPosePlayable* pose = Pose(1.0f, 2.0f);
    AnimationNodeState* captured = CreateAnimationNodeState(m_Constant, m_Allocator);
    // Only value 0 is given a number here, so only value 0 is compared below; 7 cannot be confused
    // with the pose's own 1.
    captured->values->m_FloatValues[0] = 7.0f;
    kinetra::FillValueArrayMask(*captured->mask, true);
    pose->StorePose(*m_Output, *captured);
    Evaluate(pose, false);
    EXPECT_FLOAT_EQ(1.0f, Value(0)) << "no capture was pending";
    // The request is good for one StorePose: the first call below takes the state and clears the
    // pending flag.
    pose->RequestCapture();
    pose->StorePose(*m_Output, *captured);
    EXPECT_FALSE(pose->IsCapturePending());
    Evaluate(pose, false);
    EXPECT_FLOAT_EQ(7.0f, Value(0));
    // StorePose does not take ownership of the state it is handed, so the test frees it.
    DestroyAnimationNodeState(captured, m_Allocator);
}
} // namespace

namespace
{
// The same two values with the root's motion carried along.
class AnimationMixerRootMotionTest : public AnimationMixerTest
{
protected:
    // The base set-up builds an output without root motion. The flag is set afterwards and the
    // output remade, which also refreshes m_Bindings; otherwise Moving would write through a null
    // rootMotion.
    void SetUp() override
    {
        AnimationMixerTest::SetUp();
        m_Constant.rootMotion = true;
        RemakeOutput();
    }
    AnimationPosePlayable* Moving(float speed)
    {
        AnimationPosePlayable* pose = Pose(0.0f, 0.0f);
        pose->GetState()->rootMotion->m_Velocity.x = speed;
        pose->GetState()->rootMotion->m_GravityWeight = 1.0f;
        return pose;
    }
};

TEST_F(AnimationMixerRootMotionTest, TheRootsMotionIsTheWeightedMeanOfTheInputs)
{
    AnimationPosePlayable* slow = Moving(1.0f);
    AnimationPosePlayable* fast = Moving(3.0f);
    slow->GetState()->rootMotion->m_MotionX.t = {2.0f, 0.0f, 0.0f};
    fast->GetState()->rootMotion->m_MotionX.t = {6.0f, 0.0f, 0.0f};
    // The velocity is (0.25 * 1 + 0.25 * 3) / 0.5 = 2 and the translation (0.25 * 2 + 0.25 * 6) /
    // 0.5 = 4. Float values differ: without defaults they keep the undivided sum.
    AnimationMixerPlayable* mixer = Mixer({{slow, 0.25f}, {fast, 0.25f}});
    Evaluate(mixer, true);
    ASSERT_NE(nullptr, m_Output->rootMotion);
    EXPECT_FLOAT_EQ(2.0f, m_Output->rootMotion->m_Velocity.x) << "divided by the total weight 0.5, not halved";
    EXPECT_FLOAT_EQ(4.0f, m_Output->rootMotion->m_MotionX.t.x);
    EXPECT_FLOAT_EQ(1.0f, m_Output->rootMotion->m_GravityWeight);
    EXPECT_FLOAT_EQ(1.0f, m_Output->rootMotion->m_MotionX.q.w) << "identity rotations stay the identity";

    // The input's velocity of 5 must not leak into the result when its weight is 0.
    AnimationMixerPlayable* still = Mixer({{Moving(5.0f), 0.0f}});
    Evaluate(still, true);
    EXPECT_EQ(0.0f, m_Output->rootMotion->m_Velocity.x) << "nothing weighed: the motion is reset";
}

// A human rig's node states: every pose a root, one muscle and a second pose.
class AnimationMixerHumanTest : public AnimationMixerTest
{
protected:
    void SetUp() override
    {
        AnimationMixerTest::SetUp();
        m_Constant.human = true;
        RemakeOutput();
    }
    // Both poses get the same content, so one loop in a test can show that the second is blended
    // just like the first. The muscle value doubles as the root's z velocity.
    AnimationPosePlayable* Posed(float muscle, float rootX, const kinetra::float4& rootRotation)
    {
        AnimationPosePlayable* pose = Pose(0.0f, 0.0f);
        AnimationNodeState& state = *pose->GetState();
        for (kinetra::HumanPose* human : {state.humanPose, state.secondHumanPose})
        {
            human->m_DoFArray[3] = muscle;
            human->m_RootX.t.x = rootX;
            human->m_RootX.q = rootRotation;
        }
        state.rootMotion->m_Velocity.z = muscle;
        return pose;
    }
};

TEST_F(AnimationMixerHumanTest, NodeStatesOfAHumanRigCarryMotionAndBothPoses)
{
    ASSERT_NE(nullptr, m_Output->rootMotion) << "a human rig always carries the root's motion";
    ASSERT_NE(nullptr, m_Output->humanPose);
    EXPECT_NE(nullptr, m_Output->secondHumanPose);

    // A copy is changed so that m_Constant still describes m_Output and the poses.
    AnimationEvaluationConstant single = m_Constant;
    single.noSecondHumanPose = true;
    AnimationNodeState* state = CreateAnimationNodeState(single, m_Allocator);
    ASSERT_NE(nullptr, state);
    EXPECT_NE(nullptr, state->humanPose);
    EXPECT_EQ(nullptr, state->secondHumanPose);
    DestroyAnimationNodeState(state, m_Allocator);
}

TEST_F(AnimationMixerHumanTest, BothPosesAreTheWeightedMeanWithTheUnusedWeightOfTheIdentity)
{
    const kinetra::float4 identity{0.0f, 0.0f, 0.0f, 1.0f};
    const kinetra::float4 halfTurnY{0.0f, 1.0f, 0.0f, 0.0f};
    // Muscle 3 gives (0.25 * 1 + 0.25 * 3) / 0.5 = 2 and the root's x gives (0.25 * 2 + 0.25 * 6)
    // / 0.5 = 4. Rotations are not divided in this way; the identity fills their missing weight
    // instead.
    AnimationMixerPlayable* mixer =
        Mixer({{Posed(1.0f, 2.0f, identity), 0.25f}, {Posed(3.0f, 6.0f, halfTurnY), 0.25f}});
    Evaluate(mixer, true);
    for (const kinetra::HumanPose* pose : {m_Output->humanPose, m_Output->secondHumanPose})
    {
        EXPECT_FLOAT_EQ(2.0f, pose->m_DoFArray[3]);
        EXPECT_FLOAT_EQ(4.0f, pose->m_RootX.t.x);
        // 0.25 of each rotation plus the unused 0.5 of the identity: (0, 0.25, 0, 0.75) normalised.
        EXPECT_NEAR(0.25f / std::sqrt(0.625f), pose->m_RootX.q.y, 1e-5f);
        EXPECT_NEAR(0.75f / std::sqrt(0.625f), pose->m_RootX.q.w, 1e-5f);
        EXPECT_FLOAT_EQ(1.0f, pose->m_RootX.s.x) << "scales are not accumulated";
    }
    EXPECT_FLOAT_EQ(2.0f, m_Output->rootMotion->m_Velocity.z);

    AnimationMixerPlayable* silent = Mixer({{Posed(5.0f, 5.0f, halfTurnY), 0.0f}});
    Evaluate(silent, true);
    EXPECT_EQ(0.0f, m_Output->humanPose->m_DoFArray[3]) << "nothing weighed: the poses are reset";
    // A w of 1 is the identity; the input's half turn has a w of 0, so any trace of it would show.
    EXPECT_EQ(1.0f, m_Output->secondHumanPose->m_RootX.q.w);
}

TEST_F(AnimationMixerHumanTest, AStoredPoseHandsOnOnlyTheMaskedParts)
{
    // The stored root is a half turn about y, with w = 0. Reading w = 1 from the output later
    // proves that the root was left at its reset identity.
    AnimationPosePlayable* pose = Posed(7.0f, 2.0f, {0.0f, 1.0f, 0.0f, 0.0f});
    pose->GetState()->humanPose->m_DoFArray[4] = 9.0f;
    AnimationEvaluationInput input;
    input.humanMask = kinetra::HumanPoseMask();
    // One bit selects muscle 3 alone, so muscle 4 and the root fall outside the mask though the
    // pose holds values for both.
    input.humanMask.word0 = 1u << (kinetra::kFirstMuscleMaskBit + 3);
    ResetAnimationOutput(*m_Output);
    pose->ProcessAnimation(m_Constant, input, *m_Output);
    EXPECT_EQ(7.0f, m_Output->humanPose->m_DoFArray[3]);
    EXPECT_EQ(0.0f, m_Output->humanPose->m_DoFArray[4]) << "outside the mask";
    EXPECT_EQ(1.0f, m_Output->humanPose->m_RootX.q.w) << "root outside the mask";
    EXPECT_EQ(7.0f, m_Output->rootMotion->m_Velocity.z) << "the main motion is always handed on";

    // There is no reset in between: the second pass writes over the first one's output, and the
    // full mask now lets muscle 4 and the root through.
    input.humanMask = kinetra::FullHumanPoseMask();
    pose->ProcessAnimation(m_Constant, input, *m_Output);
    EXPECT_EQ(9.0f, m_Output->humanPose->m_DoFArray[4]);
    EXPECT_EQ(1.0f, m_Output->humanPose->m_RootX.q.y);
}
} // namespace
