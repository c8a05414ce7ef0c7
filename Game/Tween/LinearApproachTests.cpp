// The linear approach functions take the same fraction of the remaining difference per second, read
// against the frame's delta time, for floats, vectors and each field of a rectangle.

#include <gtest/gtest.h>

#include "Game/Tween/TweenTestSupport.h"

namespace linearapproachtests
{
using Game::TweenEngine;
using VantoEngine::Rect;
using VantoEngine::Vector2;
using VantoEngine::Vector3;

class LinearApproachTest : public tweentestsupport::TweenEngineTest
{
protected:
    void SetUp() override
    {
        TweenEngineTest::SetUp();
        TweenFrame(0.1); // the frame's delta time is now 0.1 s
        ASSERT_FLOAT_EQ(0.1f, VantoEngine::Time::get_deltaTime());
    }
};

TEST_F(LinearApproachTest, EachFormTakesSpeedTimesDeltaTimeOfTheDifference)
{
    EXPECT_FLOAT_EQ(2.0f, TweenEngine::FloatToward(0.0f, 10.0f, 2.0f));
    EXPECT_FLOAT_EQ(8.0f, TweenEngine::FloatToward(10.0f, 0.0f, 2.0f));
    const Vector2 pair = TweenEngine::Vector2Toward(Vector2{0.0f, 0.0f}, Vector2{10.0f, -10.0f}, 2.0f);
    EXPECT_FLOAT_EQ(2.0f, pair.x);
    EXPECT_FLOAT_EQ(-2.0f, pair.y);
    const Vector3 point = TweenEngine::Vector3Toward(Vector3{1.0f, 1.0f, 1.0f}, Vector3{11.0f, 1.0f, -9.0f}, 2.0f);
    EXPECT_FLOAT_EQ(3.0f, point.x);
    EXPECT_FLOAT_EQ(1.0f, point.y);
    EXPECT_FLOAT_EQ(-1.0f, point.z);
    const Rect area =
        TweenEngine::RectToward(Rect::New(0.0f, 0.0f, 10.0f, 10.0f), Rect::New(10.0f, 5.0f, 0.0f, 20.0f), 2.0f);
    EXPECT_FLOAT_EQ(2.0f, area.get_x());
    EXPECT_FLOAT_EQ(1.0f, area.get_y());
    EXPECT_FLOAT_EQ(8.0f, area.get_width());
    EXPECT_FLOAT_EQ(12.0f, area.get_height());
}

TEST_F(LinearApproachTest, ASpeedAboveTheFrameRateOvershootsAndATimeScaleOfZeroStandsStill)
{
    EXPECT_FLOAT_EQ(20.0f, TweenEngine::FloatToward(0.0f, 10.0f, 20.0f));
    m_Time.SetTimeScale(0.0f);
    TweenFrame(0.1);
    EXPECT_EQ(0.0f, TweenEngine::FloatToward(0.0f, 10.0f, 2.0f));
}
} // namespace linearapproachtests
