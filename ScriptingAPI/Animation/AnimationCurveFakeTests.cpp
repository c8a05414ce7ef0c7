// Animation curves over a fake native curve: the keys the two shapes hand over and the finaliser.

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <string>
#include <vector>

#include "ScriptingAPI/Animation/AnimationCurve.h"
#include "ScriptingAPI/ScriptingApiFakeEngine.h"

namespace animationcurvefaketests
{
using scriptingapifakes::ScriptingApiFakeTest;
using VantoEngine::AnimationCurve;
using VantoEngine::Keyframe;

// What the fake curve saw. Clean-ups come from the collector, so they are counted apart.
struct AnimationCurveFakes
{
    std::vector<Keyframe> initKeys;
    bool initWithNull = false;
    bool cleanupRaises = false;
};
AnimationCurveFakes s_AnimationCurveFakes;
std::atomic<int> s_AnimationCurveCleanups{0};

void AnimationCurveFakeInit(AnimationCurve* self, scriptrt::TypedArray<Keyframe>* keys)
{
    self->m_Ptr = &s_AnimationCurveFakes;
    s_AnimationCurveFakes.initWithNull = keys == nullptr;
    s_AnimationCurveFakes.initKeys.clear();
    for (size_t i = 0; keys != nullptr && i < keys->Length(); ++i)
        s_AnimationCurveFakes.initKeys.push_back((*keys)[i]);
}

void AnimationCurveFakeCleanup(AnimationCurve* self)
{
    s_AnimationCurveCleanups.fetch_add(1, std::memory_order_relaxed);
    self->m_Ptr = nullptr;
    if (s_AnimationCurveFakes.cleanupRaises)
        scriptrt::RaiseCoreException("InvalidOperationException", "cleanup failed");
}

class AnimationCurveFakeTest : public ScriptingApiFakeTest
{
protected:
    void SetUp() override
    {
        ScriptingApiFakeTest::SetUp();
        scriptrt::AddInternalCall("VantoEngine.AnimationCurve::Init", reinterpret_cast<void*>(&AnimationCurveFakeInit));
        scriptrt::AddInternalCall("VantoEngine.AnimationCurve::Cleanup",
                                  reinterpret_cast<void*>(&AnimationCurveFakeCleanup));
        s_AnimationCurveFakes = AnimationCurveFakes{};
    }
    void TearDown() override
    {
        s_AnimationCurveFakes = AnimationCurveFakes{};
        ScriptingApiFakeTest::TearDown();
    }
};

TEST_F(AnimationCurveFakeTest, LinearWithEqualTimesHandsOverNonFiniteTangentsUnreported)
{
    AnimationCurve::Linear(1.0f, 0.0f, 1.0f, 1.0f);
    ASSERT_EQ(2u, s_AnimationCurveFakes.initKeys.size());
    EXPECT_TRUE(std::isinf(s_AnimationCurveFakes.initKeys[0].m_OutTangent));
    EXPECT_TRUE(std::isinf(s_AnimationCurveFakes.initKeys[1].m_InTangent));
    AnimationCurve::Linear(1.0f, 2.0f, 1.0f, 2.0f); // 0 / 0
    EXPECT_TRUE(std::isnan(s_AnimationCurveFakes.initKeys[0].m_OutTangent));

    AnimationCurve::New();
    EXPECT_TRUE(s_AnimationCurveFakes.initWithNull);
}

TEST_F(AnimationCurveFakeTest, AFailedCleanupIsRaisedAgainAfterTheFinaliserRan)
{
    AnimationCurve* curve = AnimationCurve::New();
    s_AnimationCurveFakes.cleanupRaises = true;
    const int before = s_AnimationCurveCleanups.load();
    EXPECT_NE(std::string::npos,
              scriptingapitests::Raised([&] { curve->Finalize(); }).find("InvalidOperationException"));
    EXPECT_EQ(before + 1, s_AnimationCurveCleanups.load());
    EXPECT_EQ(nullptr, curve->m_Ptr);
}

// Made in a frame of its own, so no reference to them is left on the stack the collector scans.
__attribute__((noinline)) void AnimationCurveFakeMakeGarbage()
{
    for (int i = 0; i < 64; ++i)
        AnimationCurve::Linear(0.0f, 0.0f, 1.0f, static_cast<float>(i));
}

TEST_F(AnimationCurveFakeTest, TheCollectorFreesTheNativeCurvesOfUnreachableHandles)
{
    if (!scriptrt::CollectionEnabled())
        GTEST_SKIP() << "collection is off in this build, so no finaliser runs";
    const int before = s_AnimationCurveCleanups.load();
    AnimationCurveFakeMakeGarbage();
    scriptrt::CollectFull();
    scriptrt::CollectFull();
    // The collector is conservative: a stale word may keep one or two alive, never all.
    EXPECT_GT(s_AnimationCurveCleanups.load() - before, 32);
}
} // namespace animationcurvefaketests
