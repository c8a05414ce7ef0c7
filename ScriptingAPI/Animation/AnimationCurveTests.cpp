// Animation curves through the API against the engine's native curve: keys made by the two shapes,
// evaluation and key access.

#include <gtest/gtest.h>

#include <string>

#include "ScriptingAPI/Animation/AnimationCurve.h"
#include "ScriptingAPI/ScriptingApiEngineTestSupport.h"
#include "ScriptingAPI/ScriptingApiTestSupport.h"

namespace animationcurveapitests
{
using scriptingapitests::Raised;
using VantoEngine::AnimationCurve;
using VantoEngine::Keyframe;

class AnimationCurveApiTest : public scriptingapitests::ScriptingApiEngineTest
{
protected:
    AnimationCurveApiTest() : ScriptingApiEngineTest("AnimationCurveApiTests.dll") {}
};

// Compares exactly, without a tolerance: the keys should come back from the native curve as they
// were handed over, and the values used here are exact in a float.
void ExpectKey(const Keyframe& expected, const Keyframe& actual)
{
    EXPECT_EQ(expected.m_Time, actual.m_Time);
    EXPECT_EQ(expected.m_Value, actual.m_Value);
    EXPECT_EQ(expected.m_InTangent, actual.m_InTangent);
    EXPECT_EQ(expected.m_OutTangent, actual.m_OutTangent);
}

TEST_F(AnimationCurveApiTest, LinearAndEaseInOutMakeTheirTwoKeys)
{
    // The slope is (4 - 0) / (2 - 0) = 2, expected as the first key's out tangent and the second's
    // in tangent, so time 1 gives 2.
    AnimationCurve* linear = AnimationCurve::Linear(0.0f, 0.0f, 2.0f, 4.0f);
    scriptrt::TypedArray<Keyframe>* keys = linear->get_keys();
    ASSERT_NE(nullptr, keys);
    ASSERT_EQ(2u, keys->Length());
    ExpectKey(Keyframe::New(0.0f, 0.0f, 0.0f, 2.0f), (*keys)[0]);
    ExpectKey(Keyframe::New(2.0f, 4.0f, 2.0f, 0.0f), (*keys)[1]);
    EXPECT_NEAR(2.0f, linear->Evaluate(1.0f), 1e-5f);

    // A cubic Hermite curve with flat ends gives 1 + 2 * (3 * 0.01 - 2 * 0.001) = 1.056 at time
    // 0.1, where the straight line has 1.2.
    AnimationCurve* ease = AnimationCurve::EaseInOut(0.0f, 1.0f, 1.0f, 3.0f);
    ASSERT_EQ(2, ease->get_length());
    ExpectKey(Keyframe::New(0.0f, 1.0f, 0.0f, 0.0f), ease->get_Item(0));
    ExpectKey(Keyframe::New(1.0f, 3.0f, 0.0f, 0.0f), ease->GetKey_Internal(1));
    EXPECT_NEAR(2.0f, ease->Evaluate(0.5f), 1e-5f); // symmetric: half way at half time
    EXPECT_LT(ease->Evaluate(0.1f), 1.2f);          // flat start: below the straight line
}

// A curve without keys still owns a native curve, and its keys come back as an array of length
// zero, not as null. Both ways of passing no keys are covered.
TEST_F(AnimationCurveApiTest, ACurveWithoutKeysHasAnEmptyKeyArray)
{
    AnimationCurve* empty = AnimationCurve::New();
    EXPECT_NE(nullptr, empty->m_Ptr);
    EXPECT_EQ(0, empty->get_length());
    scriptrt::TypedArray<Keyframe>* keys = empty->get_keys();
    ASSERT_NE(nullptr, keys);
    EXPECT_EQ(0u, keys->Length());
    EXPECT_EQ(0, AnimationCurve::New(nullptr)->get_length());
}

TEST_F(AnimationCurveApiTest, KeysMoveAndIndicesOutsideTheCurveRaise)
{
    scriptrt::TypedArray<Keyframe>* keys = scriptrt::NewArray<Keyframe>(3);
    (*keys)[0] = Keyframe::New(0.0f, 0.0f);
    (*keys)[1] = Keyframe::New(1.0f, 10.0f);
    (*keys)[2] = Keyframe::New(2.0f, 20.0f);
    AnimationCurve* curve = AnimationCurve::New(keys);
    // Moving the key from time 0 to 3 leaves the times 1, 2, 3, so it ends up last, at index 2.
    EXPECT_EQ(2, curve->MoveKey(0, Keyframe::New(3.0f, 30.0f))); // sorted after the move
    EXPECT_EQ(3.0f, curve->get_Item(2).m_Time);
    // The nearest indices outside a curve of three keys, one on each side.
    for (int32_t index : {-1, 3})
    {
        EXPECT_EQ("System.IndexOutOfRangeException: GetKey", Raised([&] { curve->get_Item(index); })) << index;
        EXPECT_EQ("System.IndexOutOfRangeException: MoveKey",
                  Raised([&] { curve->MoveKey(index, Keyframe::New(0.5f, 5.0f)); }))
            << index;
    }
    // The refused moves neither added nor removed a key.
    EXPECT_EQ(3, curve->get_length());
}

TEST_F(AnimationCurveApiTest, TheVersionReadInPlaceFollowsTheNativeCurve)
{
    AnimationCurve* curve = AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    const uint64_t made = curve->get_version();
    EXPECT_NE(0u, made);
    // The version tells curves apart as well as edits, so a reader that caches values cannot
    // mistake one curve for another with equal keys.
    EXPECT_NE(made, AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f)->get_version()) << "another curve, the same keys";
    static_cast<void>(curve->Evaluate(0.5f));
    EXPECT_EQ(made, curve->get_version()) << "an evaluation is no edit";
    curve->MoveKey(1, Keyframe::New(2.0f, 1.0f));
    EXPECT_NE(made, curve->get_version());
    EXPECT_NE(0u, curve->get_version());
    // Freed as the runtime finalises it: no native curve, no version.
    curve->Finalize();
    // The 0 comes from a null m_Ptr, so this also shows that the clean-up cleared the pointer;
    // get_version would otherwise read through it after the curve was freed.
    EXPECT_EQ(0u, curve->get_version());
}

} // namespace animationcurveapitests
