// The layer mixer over stored poses: the single layer that ignores its weight, override and additive layers,
// value masks and kept layer outputs.

#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Animation/AnimationLayerMixerPlayable.h"
#include "Runtime/Animation/AnimationNodeState.h"
#include "Runtime/Animation/AnimationPosePlayable.h"
#include "Runtime/Animation/Kinetra/HumanPose.h"
#include "Runtime/Animation/Kinetra/ValueArray.h"
#include "Runtime/Animation/Kinetra/ValueArrayConstant.h"
#include "Runtime/Core/Memory/MemoryManager.h"

namespace
{
// Also the longest list Pose may be given.
constexpr uint32_t kLayerValueCount = 3;

// Three float values with defaults (10, 20, 30).
class AnimationLayerMixerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Order matters here: the defaults are shaped by the value constant, and the bindings copy
        // m_Constant only once it is complete. A test that changes m_Constant later must copy it
        // into m_Bindings again before it makes poses.
        m_Constant.values = kinetra::CreateValueArrayConstant(kinetra::kFloatType, kLayerValueCount, m_Allocator);
        m_Defaults = kinetra::CreateValueArray(m_Constant.values, m_Allocator);
        // Three different defaults let an expected value tell which slot it came from.
        for (uint32_t i = 0; i < kLayerValueCount; ++i)
            m_Defaults->m_FloatValues[i] = 10.0f * float(i + 1);
        m_Constant.defaultValues = m_Defaults;
        m_Bindings.constant = m_Constant;
        m_Output = CreateAnimationNodeState(m_Constant, m_Allocator);
        m_Mask = kinetra::CreateValueArrayMask(m_Constant.values, m_Allocator);
    }
    void TearDown() override
    {
        // The playables go first, while the allocator and the constant they were set up with still
        // exist; the value constant, from which the arrays and masks were made, goes last.
        for (Playable* playable : m_Playables)
        {
            playable->OnDestroy();
            VantoDelete(playable, kMemDirector);
        }
        kinetra::DestroyValueArrayMask(m_Mask, m_Allocator);
        DestroyAnimationNodeState(m_Output, m_Allocator);
        kinetra::DestroyValueArray(m_Defaults, m_Allocator);
        kinetra::DestroyValueArrayConstant(const_cast<kinetra::ValueArrayConstant*>(m_Constant.values), m_Allocator);
    }

    // A pose that wrote the values given (NaN: not written).
    AnimationPosePlayable* Pose(std::initializer_list<float> values)
    {
        auto* pose = VANTO_NEW(AnimationPosePlayable, kMemDirector)();
        m_Playables.push_back(pose);
        // The state is dereferenced right below, so the memory has to be allocated first. The
        // bindings of this moment decide what the state holds, for example whether it has a human
        // pose.
        pose->AllocateMemory(m_Bindings);
        AnimationNodeState& state = *pose->GetState();
        uint32_t i = 0;
        for (float value : values)
        {
            // NaN is unequal to itself, so the mask bit becomes false. The NaN is still stored as
            // the value, so a mixer that ignored the mask would spoil the result visibly.
            state.mask->m_FloatValues[i] = value == value;
            state.values->m_FloatValues[i++] = value;
        }
        state.written = true;
        return pose;
    }
    // Builds the mixer by connecting the inputs in list order, the first being the lowest layer.
    // It does not allocate the mixer's memory, which a test of kept outputs has to do itself.
    AnimationLayerMixerPlayable* Layers(const std::vector<std::pair<Playable*, float>>& inputs, bool keep = false)
    {
        auto* mixer = VANTO_NEW(AnimationLayerMixerPlayable, kMemDirector)(keep);
        m_Playables.push_back(mixer);
        for (const auto& [input, weight] : inputs)
        {
            EXPECT_TRUE(ConnectPlayables(input, mixer, 0, -1));
            // The connection was appended, so the newest input is the last one.
            mixer->SetInputWeight(mixer->GetInputCount() - 1, weight);
        }
        return mixer;
    }
    // The reset keeps a second evaluation in the same test from seeing the first one's values or
    // mask.
    void Evaluate(AnimationPlayable* root)
    {
        ResetAnimationOutput(*m_Output);
        root->ProcessAnimation(m_Constant, AnimationEvaluationInput(), *m_Output);
    }
    float Value(int index) const { return m_Output->values->m_FloatValues[index]; }
    bool IsSet(int index) const { return m_Output->mask->m_FloatValues[index]; }

    kinetra::memory::KinetraAllocator m_Allocator{kMemTest};
    AnimationEvaluationConstant m_Constant;
    // Owned by the fixture; m_Constant.defaultValues points to the same array.
    kinetra::ValueArray* m_Defaults = nullptr;
    kinetra::ValueArrayMask* m_Mask = nullptr;
    AnimationBindingSet m_Bindings;
    AnimationNodeState* m_Output = nullptr;
    // Every playable made by Pose or Layers, for TearDown to destroy.
    std::vector<Playable*> m_Playables;
};

const float kNotWritten = __builtin_nanf("");

TEST_F(AnimationLayerMixerTest, OneLayerIsCopiedWhateverItsWeight)
{
    // Weight 0 would skip the layer if there were two; with one input the mixer does not look at
    // the weight at all.
    AnimationLayerMixerPlayable* mixer = Layers({{Pose({1, 2, kNotWritten}), 0.0f}});
    Evaluate(mixer);
    EXPECT_EQ(1.0f, Value(0));
    EXPECT_EQ(2.0f, Value(1));
    EXPECT_TRUE(IsSet(0) && IsSet(1));
    EXPECT_FALSE(IsSet(2));
}

TEST_F(AnimationLayerMixerTest, ASecondOverrideLayerAtHalfWeightEndsHalfwayWhereBothWrite)
{
    // Value 1 goes from 8 halfway to 16, which is 12. Value 0 stays 4 although the second layer
    // has weight, because that layer's mask leaves it out.
    AnimationLayerMixerPlayable* mixer =
        Layers({{Pose({4, 8, kNotWritten}), 1.0f}, {Pose({kNotWritten, 16, kNotWritten}), 0.5f}});
    Evaluate(mixer);
    EXPECT_EQ(4.0f, Value(0)) << "driven by the first layer only";
    EXPECT_FLOAT_EQ(12.0f, Value(1)) << "driven by both";
    EXPECT_TRUE(IsSet(0) && IsSet(1));
    EXPECT_FALSE(IsSet(2)) << "driven by neither";

    // A second layer alone over nothing starts from the default.
    mixer->SetInputWeight(0, 0.0f);
    // The first layer is now skipped, so value 1 starts at its default 20 and goes halfway to 16,
    // giving 18.
    Evaluate(mixer);
    EXPECT_FLOAT_EQ(0.5f * 20.0f + 0.5f * 16.0f, Value(1));
    EXPECT_FALSE(IsSet(0));
}

TEST_F(AnimationLayerMixerTest, AnAdditiveLayerAddsToTheBaseOrTheDefault)
{
    AnimationLayerMixerPlayable* mixer =
        Layers({{Pose({4, kNotWritten, kNotWritten}), 1.0f}, {Pose({1, 2, kNotWritten}), 1.0f}});
    // Set after the connection, as the settings entry exists only once the input does.
    mixer->GetLayerSettings(1)->additive = true;
    Evaluate(mixer);
    // 4 + 1 = 5, while value 1, which the base layer did not write, starts at its default: 20 + 2
    // = 22.
    EXPECT_FLOAT_EQ(5.0f, Value(0)) << "the base layer's value plus the addition";
    EXPECT_FLOAT_EQ(22.0f, Value(1)) << "the default plus the addition";
    mixer->SetInputWeight(1, 0.5f);
    Evaluate(mixer);
    // At half weight only half of the addition arrives: 4 + 0.5 * 1 = 4.5.
    EXPECT_FLOAT_EQ(4.5f, Value(0));
}

TEST_F(AnimationLayerMixerTest, AValueTheLayersMaskLeavesOutNeverChanges)
{
    // The mask lets values 0 and 2 through and blocks value 1, so of the second layer's 5, 9 and 7
    // only the 9 must be missing.
    kinetra::FillValueArrayMask(*m_Mask, true);
    m_Mask->m_FloatValues[1] = false;
    AnimationLayerMixerPlayable* mixer = Layers({{Pose({4, 8, kNotWritten}), 1.0f}, {Pose({5, 9, 7}), 1.0f}});
    mixer->GetLayerSettings(1)->valueMask = m_Mask;
    Evaluate(mixer);
    EXPECT_EQ(5.0f, Value(0));
    EXPECT_EQ(8.0f, Value(1)) << "masked out of the second layer";
    EXPECT_EQ(7.0f, Value(2));

    // The mask holds on a single layer too.
    AnimationLayerMixerPlayable* single = Layers({{Pose({5, 9, 7}), 1.0f}});
    // The single layer takes its own path through the mixer, where the mask is applied to the
    // output's mask directly. The value itself may still be written, so only the set flag is
    // checked.
    single->GetLayerSettings(0)->valueMask = m_Mask;
    Evaluate(single);
    EXPECT_TRUE(IsSet(0));
    EXPECT_FALSE(IsSet(1));
}

TEST_F(AnimationLayerMixerTest, KeptLayerOutputsHoldEachLayersLastResult)
{
    AnimationLayerMixerPlayable* mixer =
        Layers({{Pose({4, 8, kNotWritten}), 1.0f}, {Pose({kNotWritten, 16, 3}), 0.25f}}, true);
    EXPECT_EQ(nullptr, mixer->GetLayerOutput(0)) << "made with the memory";
    AllocateTreeMemory(mixer, m_Bindings);
    ASSERT_NE(nullptr, mixer->GetLayerOutput(1));
    EXPECT_EQ(30.0f, mixer->GetLayerOutput(1)->values->m_FloatValues[2]) << "starts at the defaults";
    Evaluate(mixer);
    // Value 1 is blended to 8 + 0.25 * 8 = 10 in the output, while the kept state below still has
    // the layer's own 16: it is stored before the weight is applied.
    EXPECT_FLOAT_EQ(8.0f + 0.25f * (16.0f - 8.0f), Value(1));
    EXPECT_EQ(16.0f, mixer->GetLayerOutput(1)->values->m_FloatValues[1]);
    EXPECT_EQ(4.0f, mixer->GetLayerOutput(0)->values->m_FloatValues[0]);
    // Two inputs have settings 0 and 1, so index 2 is already past the end.
    EXPECT_EQ(nullptr, mixer->GetLayerSettings(2));
    ReleaseTreeMemory(mixer);
    EXPECT_EQ(nullptr, mixer->GetLayerOutput(0));
}

TEST_F(AnimationLayerMixerTest, AHandTheAvatarLacksKeepsItsFingersOutOfEveryLayer)
{
    // The human flag has to be set before any state is made, since it decides whether a state gets
    // human poses. That is why the output of SetUp is replaced and the bindings are copied again
    // before the calls to Pose.
    m_Constant.human = true;
    m_Bindings.constant = m_Constant;
    DestroyAnimationNodeState(m_Output, m_Allocator);
    m_Output = CreateAnimationNodeState(m_Constant, m_Allocator);
    AnimationPosePlayable* base = Pose({1, kNotWritten, kNotWritten});
    AnimationPosePlayable* top = Pose({2, kNotWritten, kNotWritten});
    base->GetState()->humanPose->m_DoFArray[0] = 0.3f;
    top->GetState()->humanPose->m_DoFArray[0] = 0.8f;
    top->GetState()->humanPose->m_LeftHandPose.m_DoFArray[0] = 0.9f;
    AnimationLayerMixerPlayable* mixer = Layers({{base, 1.0f}, {top, 1.0f}});
    for (bool hasLeftHand : {false, true})
    {
        SCOPED_TRACE(hasLeftHand ? "with a left hand" : "without a left hand");
        // Evaluate hands m_Constant to the mixer directly, so this change takes effect without new
        // states or bindings.
        m_Constant.hasLeftHand = hasLeftHand;
        Evaluate(mixer);
        // The top layer overrides at full weight, so the body value goes from 0.3 to 0.8 in both
        // rounds; only the finger value depends on the hand.
        EXPECT_FLOAT_EQ(0.8f, m_Output->humanPose->m_DoFArray[0]);
        EXPECT_FLOAT_EQ(hasLeftHand ? 0.9f : 0.0f, m_Output->humanPose->m_LeftHandPose.m_DoFArray[0]);
    }
    m_Constant.human = false;
}
} // namespace
