// A curve's answers kept by level: bit for bit the curve's own, and read again once the curve is edited,
// replaced, freed and made anew, or asked at a level not read before.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>

#include "Game/GameTestSupport.h"
#include "Game/Model/Base/CurveLevelMemo.h"
#include "ScriptingAPI/Animation/AnimationCurve.h"

namespace curvelevelmemotests
{
using Game::CurveLevelMemo;
using gametestsupport::RaisedBy;
using VantoEngine::AnimationCurve;
using VantoEngine::Keyframe;

constexpr float kStep = 0.05f;

class CurveLevelMemoTest : public gametestsupport::GameEngineTest
{
protected:
    static AnimationCurve* Curve(std::initializer_list<Keyframe> keys)
    {
        auto* array = scriptrt::NewArray<Keyframe>(keys.size());
        size_t i = 0;
        for (const Keyframe& key : keys)
            (*array)[i++] = key;
        return AnimationCurve::New(array);
    }

    // A copy evaluated once: what the curve answers with nothing read before.
    static uint32_t FreshBits(AnimationCurve& curve, int32_t level)
    {
        return std::bit_cast<uint32_t>(
            AnimationCurve::New(curve.get_keys())->Evaluate(static_cast<float>(level) * kStep));
    }
};

TEST_F(CurveLevelMemoTest, EveryLevelAnswersTheCurvesOwnValueBitForBitWhateverWasReadBefore)
{
    const float stepped = std::numeric_limits<float>::infinity();
    AnimationCurve* curves[] = {
        AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 0.7f),
        AnimationCurve::EaseInOut(0.1f, 3.0f, 0.9f, -1.0f),
        Curve({Keyframe::New(0.0f, 1.0f, 0.0f, 2.3f), Keyframe::New(0.35f, 0.2f, -4.0f, stepped),
               Keyframe::New(0.6f, 5.0f), Keyframe::New(1.2f, 2.0f, 0.5f, 0.0f)}),
        Curve({Keyframe::New(0.5f, 4.0f)}),
        AnimationCurve::New(),
    };
    // Levels out of the kept range, below 0 and past the curves' ends, in an order that revisits.
    const int32_t levels[] = {3, 20, 0, 3, -2, 31, 32, 40, 7, 20, 13, 7, -2, 0, 40, 12, 3};
    for (AnimationCurve* curve : curves)
    {
        SCOPED_TRACE(curve->get_length());
        CurveLevelMemo memo(kStep);
        for (int32_t level : levels)
        {
            ASSERT_EQ(FreshBits(*curve, level), std::bit_cast<uint32_t>(memo.Evaluate(*curve, level))) << level;
            // The curve read directly between two reads of the memo.
            static_cast<void>(curve->Evaluate(static_cast<float>(level + 5) * kStep));
        }
    }
}

TEST_F(CurveLevelMemoTest, ACurveEditedReplacedOrMadeAnewIsReadAgain)
{
    // Flat keys: the value at 0.5 is halfway.
    AnimationCurve* curve = AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 10.0f);
    CurveLevelMemo edited(kStep);
    EXPECT_FLOAT_EQ(5.0f, edited.Evaluate(*curve, 10));
    curve->MoveKey(1, Keyframe::New(1.0f, 20.0f));
    EXPECT_FLOAT_EQ(10.0f, edited.Evaluate(*curve, 10)) << "edited";

    CurveLevelMemo replaced(kStep);
    EXPECT_FLOAT_EQ(10.0f, replaced.Evaluate(*curve, 10));
    EXPECT_FLOAT_EQ(3.0f, replaced.Evaluate(*AnimationCurve::Linear(0.0f, 3.0f, 1.0f, 3.0f), 10)) << "another curve";

    // Freed and made again in the same handle: the allocator tends to hand the new native curve the
    // freed one's address.
    CurveLevelMemo remade(kStep);
    EXPECT_FLOAT_EQ(10.0f, remade.Evaluate(*curve, 10));
    scriptrt::TypedArray<Keyframe>* keys = AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, -4.0f)->get_keys();
    curve->Finalize();
    curve->Construct(keys);
    EXPECT_FLOAT_EQ(-2.0f, remade.Evaluate(*curve, 10)) << "made anew";
    EXPECT_EQ(FreshBits(*curve, 4), std::bit_cast<uint32_t>(remade.Evaluate(*curve, 4))) << "a level not read before";
}

TEST_F(CurveLevelMemoTest, ACurveWhoseValueDependsOnTheLastReadIsEvaluatedEveryTime)
{
    // Two keys at the first time: which one level 0 answers depends on where the last read left the curve.
    AnimationCurve* curve = Curve({Keyframe::New(0.0f, 1.0f), Keyframe::New(0.0f, 5.0f), Keyframe::New(1.0f, 2.0f)});
    CurveLevelMemo memo(kStep);
    static_cast<void>(memo.Evaluate(*curve, 0));
    static_cast<void>(curve->Evaluate(10 * kStep));
    const uint32_t now = std::bit_cast<uint32_t>(curve->Evaluate(0.0f));
    EXPECT_EQ(now, std::bit_cast<uint32_t>(memo.Evaluate(*curve, 0)));
}

TEST_F(CurveLevelMemoTest, AHandleWithoutItsNativeCurveRaisesAsItsEvaluationDoes)
{
    AnimationCurve* curve = AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    CurveLevelMemo memo(kStep);
    static_cast<void>(memo.Evaluate(*curve, 6));
    curve->Finalize();
    EXPECT_EQ("NullReferenceException: GetRef", RaisedBy([&] { memo.Evaluate(*curve, 6); }));
}
} // namespace curvelevelmemotests
