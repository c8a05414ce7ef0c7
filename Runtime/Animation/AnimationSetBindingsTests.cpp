// The common value layout of a controller's clips: which transform channels stay constant, how each clip's
// curves reach the values, the parameter curves and the layers' masks.

#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationSetBindings.h"
#include "Runtime/Animation/ControllerFixtureTestSupport.h"
#include "Runtime/Animation/Kinetra/ControllerConstant.h"
#include "Runtime/Animation/Kinetra/KinetraTestSupport.h"
#include "Runtime/Animation/Kinetra/ValueArray.h"
#include "Tools/Serialize/AnimationClipWriter.h"

namespace
{
constexpr uint32_t kHips = 10;
constexpr uint32_t kSpine = 20;

GenericBindingRecord TransformChannel(uint32_t path, uint32_t attribute, uint8_t customType = 0)
{
    // The path and attribute pick the channel. A custom type is passed only for Euler channels,
    // where it carries the rotation order as 10 plus the order, so 12 means order 2.
    GenericBindingRecord binding;
    binding.path = path;
    binding.attribute = attribute;
    binding.classID = kTransformClassID;
    binding.customType = customType;
    return binding;
}

// Names the curve by the hash of its name, the same hash the parameter test stores as parameter
// identifiers. That shared hash is what lets a curve and a parameter meet. The path keeps its
// default.
GenericBindingRecord AnimatorFloat(const char* parameter)
{
    GenericBindingRecord binding;
    binding.attribute = AnimatorNameHash(parameter);
    binding.classID = kAnimatorClassID;
    return binding;
}

class AnimationSetBindingsTest : public ::testing::Test
{
protected:
    void SetUp() override { EnsureAllTypesInitialized(); }
    void TearDown() override
    {
        // A set refers to its clips without owning them, so the clips stay alive until the test
        // body has released its set and are destroyed here. Clips made in a loop also collect
        // until this point.
        for (AnimationClip* clip : m_Clips)
            DestroyAndFreeObject(clip);
    }

    // A clip whose bindings cover `dense` animated curves (one frame of zeros) then `constants`.
    AnimationClip& Clip(std::vector<GenericBindingRecord> bindings, uint32_t dense, std::vector<float> constants,
                        bool compiled = true)
    {
        // Curve numbers follow the order of the bindings, each taking as many curves as its value
        // has components: 4 for a rotation, 3 for a position or Euler channel, 1 for a float.
        // Numbers below `dense` are animated, and those from `dense` on index `constants`. The
        // order of `bindings` therefore decides which channels are constant.
        AnimationClipRecord record;
        // A size of 0 makes the loaded clip report no muscle clip although its bindings are still
        // stored, which AClipWithoutACompiledClipAddsNothing asserts before relying on it.
        record.muscleClipSize = compiled ? 4096 : 0;
        record.muscleClip.stopTime = 1.0f;
        record.muscleClip.clip.denseFrameCount = dense != 0 ? 1 : 0;
        record.muscleClip.clip.denseCurveCount = dense;
        record.muscleClip.clip.denseSampleRate = 1.0f;
        // One frame holds one sample per curve, so `dense` zeros fill it. Such curves count as
        // animated even though their value never varies, because what matters is where the curve
        // is stored.
        record.muscleClip.clip.denseSamples.assign(dense, 0.0f);
        record.muscleClip.clip.constants = std::move(constants);
        record.genericBindings = std::move(bindings);
        // The record goes through its serialized bytes, so the clip under test gets its bindings
        // and curves by reading, as a loaded asset would.
        dynamic_array<uint8_t> bytes(kMemTest);
        WriteAnimationClip(record, false, bytes);
        auto* clip =
            static_cast<AnimationClip*>(Object::Produce(&TypeOf::AnimationClip, 0, kMemTest, kCreateObjectDefault));
        ReadObjectBytes(*clip, bytes);
        clip->AwakeFromLoad(0);
        m_Clips.push_back(clip);
        return *clip;
    }
    // Spine rotation and the "Speed" curve animated, the hips' position constant at `hips`.
    AnimationClip& Walk(std::vector<float> hips = {1.0f, 2.0f, 3.0f})
    {
        // The rotation takes curves 0 to 3, Speed curve 4 and the position curves 5 to 7. With 5
        // dense curves, exactly the position falls into the constants; reordering the bindings
        // would change the indices that the tests expect.
        return Clip({TransformChannel(kSpine, kBindTransformRotation), AnimatorFloat("Speed"),
                     TransformChannel(kHips, kBindTransformPosition)},
                    5, std::move(hips));
    }
    AnimationClip& StandStill(std::vector<float> hips)
    {
        // No dense curves, so the position starts at curve 0 and reads straight from the
        // constants. Fewer than three values leave the channel short, which one test uses on
        // purpose.
        return Clip({TransformChannel(kHips, kBindTransformPosition)}, 0, std::move(hips));
    }
    AnimationSetBindings* Build(std::vector<AnimationClip*> clips,
                                const kinetra::ValueArrayConstant* parameters = nullptr)
    {
        return BuildAnimationSetBindings(clips.data(), clips.size(), 1, parameters, m_Allocator);
    }

    // Backs the sets only, so zero live blocks after a release shows that the set gave back
    // everything it took.
    RecordingAllocator m_Allocator;
    std::vector<AnimationClip*> m_Clips;
};

TEST_F(AnimationSetBindingsTest, AChannelEveryClipHoldsAtOneValueStaysConstantAfterTheAnimatedOnes)
{
    AnimationClip& walk = Walk();
    // The same hips position as in the walk, which is the condition for keeping it once as a
    // default. The spine is absent here and animated in the walk, so it cannot become one.
    AnimationClip& still = StandStill({1.0f, 2.0f, 3.0f});
    AnimationSetBindings* set = Build({&walk, &still});
    ASSERT_NE(nullptr, set);
    ASSERT_EQ(2u, set->transformBindingCount);
    EXPECT_EQ(kSpine, set->transformBindings[0].path) << "the animated rotation leads";
    EXPECT_EQ(kHips, set->transformBindings[1].path);
    EXPECT_EQ(uint32_t(kBindTransformPosition), set->transformBindings[1].attribute);
    EXPECT_EQ(1u, set->animatedTransformCount);
    ASSERT_EQ(3u, set->defaultValueCount);
    EXPECT_EQ(std::vector<float>({1.0f, 2.0f, 3.0f}),
              std::vector<float>(set->defaultValues, set->defaultValues + set->defaultValueCount));
    ASSERT_EQ(1u, set->floatBindingCount);
    EXPECT_EQ(AnimatorNameHash("Speed"), set->floatBindings[0].attribute);

    // The layout: floats, then the transforms by value type.
    const kinetra::ValueArrayConstant& layout = *set->clipSet->m_ValuesConstant;
    // One float and two transforms. Positions in this array run across all types, while the index
    // tables checked below count within one type: the hips are entry 2 here but position 0 there.
    ASSERT_EQ(3u, layout.m_Count);
    EXPECT_EQ(uint32_t(kinetra::kFloatType), layout.m_ValueArray[0].m_Type);
    EXPECT_EQ(kSpine, layout.m_ValueArray[1].m_ID);
    EXPECT_EQ(uint32_t(kinetra::kQuaternionType), layout.m_ValueArray[1].m_Type);
    EXPECT_EQ(kHips, layout.m_ValueArray[2].m_ID);
    EXPECT_EQ(uint32_t(kinetra::kPositionType), layout.m_ValueArray[2].m_Type);

    // Each clip's curves by value: the walk's rotation at curve 0, its float at 4, its position at 5.
    const kinetra::AnimationClipSetEntry& walking = set->clipSet->m_Clips[0];
    // Each table is indexed by the value's place among values of its type and yields the clip's
    // first curve for it. -1 means that the clip does not animate or hold that value in that form.
    EXPECT_EQ(0, walking.m_Binding.m_QuaternionIndex[0]);
    EXPECT_EQ(-1, walking.m_Binding.m_EulerIndex[0]);
    EXPECT_EQ(4, walking.m_Binding.m_FloatIndex[0]);
    EXPECT_EQ(5, walking.m_Binding.m_PositionIndex[0]);
    EXPECT_EQ(5, walking.m_CurveCount) << "up to the last animated curve";
    const kinetra::AnimationClipSetEntry& standing = set->clipSet->m_Clips[1];
    // The same position value that starts at curve 5 in the walk starts at curve 0 here, because
    // each clip maps the shared layout onto its own curve order.
    EXPECT_EQ(0, standing.m_Binding.m_PositionIndex[0]);
    EXPECT_EQ(-1, standing.m_Binding.m_QuaternionIndex[0]);
    ReleaseAnimationSetBindings(set, m_Allocator);
    EXPECT_EQ(0u, m_Allocator.LiveBlocks());
}

TEST_F(AnimationSetBindingsTest, ADifferentConstantOrAnAnimatedCurveMakesTheChannelAnimated)
{
    // The walk holds the hips at 1, 2, 3 in both rounds. The first round pairs it with a constant
    // that differs only in the last component, the second with three dense curves and no
    // constants. Either is enough to make the channel animated.
    for (const bool animated : {false, true})
    {
        SCOPED_TRACE(animated);
        AnimationClip& walk = Walk();
        AnimationClip& other =
            animated ? Clip({TransformChannel(kHips, kBindTransformPosition)}, 3, {}) : StandStill({1.0f, 2.0f, 4.0f});
        AnimationSetBindings* set = Build({&walk, &other});
        ASSERT_NE(nullptr, set);
        EXPECT_EQ(2u, set->animatedTransformCount);
        EXPECT_EQ(0u, set->defaultValueCount);
        // With both channels animated, the sort by kind alone decides the order. In the previous
        // test the hips came second only because constant channels are moved behind the animated
        // ones.
        EXPECT_EQ(kHips, set->transformBindings[0].path) << "positions sort before rotations";
        ReleaseAnimationSetBindings(set, m_Allocator);
    }
    EXPECT_EQ(0u, m_Allocator.LiveBlocks());
}

TEST_F(AnimationSetBindingsTest, AQuaternionAndAnEulerBindingOfOnePathShareTheirValue)
{
    AnimationClip& quaternion = Clip({TransformChannel(kSpine, kBindTransformRotation)}, 4, {});
    // An Euler channel has three curves where the quaternion has four, so this clip needs its own
    // table entry and rotation order even though it writes the same rotation value.
    AnimationClip& euler = Clip({TransformChannel(kSpine, kBindTransformEuler, 12)}, 3, {});
    AnimationSetBindings* set = Build({&quaternion, &euler});
    ASSERT_NE(nullptr, set);
    ASSERT_EQ(1u, set->transformBindingCount);
    const kinetra::ClipValueBinding& second = set->clipSet->m_Clips[1].m_Binding;
    // Both clips write rotation value 0, but each fills only the table of the form it stores. The
    // -1 here tells that the curves have to be read as Euler angles instead.
    EXPECT_EQ(-1, second.m_QuaternionIndex[0]);
    EXPECT_EQ(0, second.m_EulerIndex[0]);
    EXPECT_EQ(2, second.m_RotationOrder[0]) << "the custom type less 10";
    EXPECT_EQ(0, set->clipSet->m_Clips[0].m_Binding.m_QuaternionIndex[0]);
    EXPECT_EQ(0, set->clipSet->m_Clips[0].m_Binding.m_RotationOrder[0]);
    ReleaseAnimationSetBindings(set, m_Allocator);
}

TEST_F(AnimationSetBindingsTest, AClipWithoutACompiledClipAddsNothing)
{
    AnimationClip& walk = Walk();
    AnimationClip& bare = Clip({TransformChannel(99, kBindTransformScale)}, 3, {}, false);
    ASSERT_EQ(nullptr, bare.GetMuscleClip());
    // The unusable clips stand on both sides of the walk. Entries keep the order and number of the
    // clips passed in, so the walk is entry 1 and the null clip still has entry 2.
    AnimationSetBindings* set = Build({&bare, &walk, nullptr});
    ASSERT_NE(nullptr, set);
    EXPECT_EQ(2u, set->transformBindingCount) << "the bare clip's scale is not in the layout";
    const kinetra::AnimationClipSetEntry& entry = set->clipSet->m_Clips[0];
    EXPECT_EQ(&bare, entry.m_Clip);
    EXPECT_EQ(0, entry.m_CurveCount);
    // An entry that adds nothing has no index tables at all, as opposed to tables filled with -1,
    // so a reader has to test the table pointer before indexing it.
    EXPECT_EQ(nullptr, entry.m_Binding.m_PositionIndex);
    EXPECT_EQ(nullptr, entry.m_Binding.m_ScaleIndex);
    EXPECT_EQ(nullptr, set->clipSet->m_Clips[2].m_Clip);
    EXPECT_EQ(nullptr, set->clipSet->m_Clips[2].m_Binding.m_QuaternionIndex);
    ReleaseAnimationSetBindings(set, m_Allocator);
}

TEST_F(AnimationSetBindingsTest, AnAnimatorFloatCurveNamedAfterAParameterDrivesIt)
{
    RecordingAllocator allocator;
    kinetra::ValueArrayConstant* parameters = kinetra::CreateValueArrayConstant(kinetra::kFloatType, 3, allocator);
    // Speed sits at parameter 1 while its curve is float value 0, so a map that mixed up parameter
    // and value indices would fail below.
    parameters->m_ValueArray[0].m_ID = AnimatorNameHash("Jump");
    parameters->m_ValueArray[1].m_ID = AnimatorNameHash("Speed");
    parameters->m_ValueArray[2].m_ID = AnimatorNameHash("Turn");
    AnimationClip& walk = Walk();
    AnimationSetBindings* set = Build({&walk}, parameters);
    ASSERT_NE(nullptr, set);
    ASSERT_EQ(3u, set->clipSet->m_ParameterCount);
    // The map has one entry per parameter, giving the index of the float value that drives it, or
    // -1 when no clip has a curve of that name.
    EXPECT_EQ(-1, set->clipSet->m_ParameterBindings[0]);
    EXPECT_EQ(0, set->clipSet->m_ParameterBindings[1]);
    EXPECT_EQ(-1, set->clipSet->m_ParameterBindings[2]);
    ReleaseAnimationSetBindings(set, m_Allocator);
    kinetra::DestroyValueArrayConstant(parameters, allocator);
}

TEST_F(AnimationSetBindingsTest, TheGravityWeightCurveIsFoundWithinTheFloats)
{
    GenericBindingRecord gravity;
    gravity.attribute = kinetra::GetValueNameId(kinetra::kGravityWeightValueName);
    gravity.classID = kAnimatorClassID;
    AnimationClip& clip = Clip({AnimatorFloat("Speed"), gravity}, 2, {});
    AnimationSetBindings* set = Build({&clip});
    ASSERT_NE(nullptr, set);
    ASSERT_EQ(2u, set->floatBindingCount);
    // The floats are sorted, so the order in which the clip lists them says nothing about their
    // place. The expected index is read back from the set.
    const int32_t expected = set->floatBindings[0].attribute == gravity.attribute ? 0 : 1;
    EXPECT_EQ(expected, set->clipSet->m_GravityWeightIndex);
    ReleaseAnimationSetBindings(set, m_Allocator);
}

// A stored constant count beyond the stored constants reads as animated, not past the data.
TEST_F(AnimationSetBindingsTest, BindingsClaimingMoreConstantsThanStoredCountAsAnimated)
{
    // A position needs three values and the clip has no dense curves, so curves 1 and 2 would lie
    // past the single stored constant.
    AnimationClip& shortClip = StandStill({1.0f});
    AnimationSetBindings* set = Build({&shortClip});
    ASSERT_NE(nullptr, set);
    EXPECT_EQ(1u, set->animatedTransformCount);
    EXPECT_EQ(0u, set->defaultValueCount);
    ReleaseAnimationSetBindings(set, m_Allocator);
}

TEST_F(AnimationSetBindingsTest, ALayerWithoutASkeletonMaskTakesEveryValueAndAMaskedOneItsPaths)
{
    AnimationClip& walk = Walk();
    AnimatorControllerDescription description = ThreeStateController({{walk.GetInstanceID(), 0}});
    // The controller is given one clip, so every clip slot of the first layer's states is set to
    // 0, the value that the Lean state uses too.
    for (AnimatorStateDescription& state : description.layers[0].states)
        state.clips.assign(state.clips.size(), 0);
    AnimatorLayerDescription masked;
    masked.name = "Upper";
    masked.states = {DescribedAnimatorState("Lean", {0})};
    // Only the second layer has a skeleton mask. It names the two paths that the walk binds, one
    // with full weight and one with none.
    masked.skeletonMask = {{kSpine, 1.0f}, {kHips, 0.0f}};
    description.layers.push_back(masked);
    LoadedController controller(description);
    // The set comes from the controller here, so the test reads it without releasing it.
    const AnimationSetBindings* set = controller->GetAnimationSet();
    ASSERT_NE(nullptr, set);
    ASSERT_EQ(2, set->clipSet->m_LayerCount);
    const kinetra::ValueArrayMask& all = *set->clipSet->m_LayerMasks[0];
    EXPECT_TRUE(all.m_FloatValues[0]);
    // Quaternion value 0 is the spine's rotation and position value 0 the hips' position, since
    // the walk has one channel of each type.
    EXPECT_TRUE(all.m_QuaternionValues[0]);
    EXPECT_TRUE(all.m_PositionValues[0]);
    const kinetra::ValueArrayMask& upper = *set->clipSet->m_LayerMasks[1];
    EXPECT_TRUE(upper.m_FloatValues[0]) << "floats are never masked out";
    EXPECT_TRUE(upper.m_QuaternionValues[0]) << "the spine is weighted";
    EXPECT_FALSE(upper.m_PositionValues[0]) << "the hips' weight is 0";
    EXPECT_EQ(0, set->clipSet->m_ParameterBindings[0]) << "the controller's \"Speed\" is driven by the walk";
}
} // namespace
