/*
 * Calls the time and random natives the way a script would, by resolved name, and compares them
 * with the TimeManager and the generator behind them. The fixture swaps in a hand-driven time
 * source and installs its own manager in the global table, so a test advances time with Frame and
 * then reads it through the natives. The random fixture builds on that setup, seeds the shared
 * generator with a known value and puts the old state back afterwards.
 */
#include <gtest/gtest.h>

#include <set>

#include "Runtime/Core/Math/Random.h"
#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Scripting/NativeBindings.h"
#include "Runtime/Time/TimeManager.h"
#include "Runtime/Time/TimeSinceStartup.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace
{
double s_TimeBindingsNow = 0.0;
double TimeBindingsNow()
{
    return s_TimeBindingsNow;
}

// The cast cannot be checked, so Function has to match the native's real signature.
template <class Function> Function TimeNative(const char* name)
{
    return reinterpret_cast<Function>(scriptrt::ResolveInternalCall(name));
}

float TimeFloat(const char* name)
{
    return TimeNative<float (*)()>(name)();
}

class TimeBindingsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        EnsureAllTypesInitialized();
        scriptrt::Initialize();
        RegisterAllInternalCalls();
        s_TimeBindingsNow = 50.0;
        // The source goes in before ResetTime, which reads it to set the zero and start times.
        // m_Time was already constructed under the previous source, so without the reset its start
        // time would not match the fake 50.0.
        SetTimeSinceStartupSource(&TimeBindingsNow);
        m_Time.ResetTime(true);
        SetManagerByIndex(ManagerContext::kTimeManager, &m_Time);
    }

    void TearDown() override
    {
        // m_Time dies with the fixture, so the table must let go of its pointer first.
        SetManagerByIndex(ManagerContext::kTimeManager, nullptr);
        SetTimeSinceStartupSource(nullptr);
    }

    void Frame(double realSeconds)
    {
        s_TimeBindingsNow += realSeconds;
        m_Time.Update();
    }

    TimeManager m_Time{kMemTest};
};

TEST_F(TimeBindingsTest, TimeNativesReadTheActiveClock)
{
    m_Time.SetFixedDeltaTime(0.01f);
    // The first frame after a reset leaves game time at 0, the second takes the nominal 0.02
    // whatever its real length, and the third adds its real 0.035, for a frame time of 0.055.
    Frame(0.0);
    Frame(0.035);
    Frame(0.035);

    // The frame clock between fixed steps.
    EXPECT_FLOAT_EQ(TimeFloat("VantoEngine.Time::get_time"), static_cast<float>(m_Time.GetFrameTime()));
    EXPECT_FLOAT_EQ(TimeFloat("VantoEngine.Time::get_deltaTime"), m_Time.GetFrameClock().deltaTime);
    EXPECT_EQ(TimeNative<int32_t (*)()>("VantoEngine.Time::get_frameCount")(), 3);
    EXPECT_FLOAT_EQ(TimeFloat("VantoEngine.Time::get_fixedDeltaTime"), 0.01f);
    EXPECT_FLOAT_EQ(TimeFloat("VantoEngine.Time::get_unscaledTime"), static_cast<float>(m_Time.GetUnscaledTime()));
    EXPECT_FLOAT_EQ(TimeFloat("VantoEngine.Time::get_unscaledDeltaTime"), 0.035f);
    EXPECT_FLOAT_EQ(TimeFloat("VantoEngine.Time::get_realtimeSinceStartup"), static_cast<float>(s_TimeBindingsNow));

    // Inside a fixed step the same natives answer the fixed clock.
    ASSERT_TRUE(m_Time.StepFixedTime());
    EXPECT_FLOAT_EQ(TimeFloat("VantoEngine.Time::get_time"), static_cast<float>(m_Time.GetFixedTime()));
    // The first fixed step runs at time 0 while the frame clock stands at 0.055, so the two clocks
    // can be told apart.
    EXPECT_NE(m_Time.GetFixedTime(), m_Time.GetFrameTime());
    EXPECT_FLOAT_EQ(TimeFloat("VantoEngine.Time::get_deltaTime"), 0.01f);
    // The call that answers false is the one that makes the frame clock active again.
    while (m_Time.StepFixedTime())
    {
    }
    EXPECT_FLOAT_EQ(TimeFloat("VantoEngine.Time::get_time"), static_cast<float>(m_Time.GetFrameTime()));
}

TEST_F(TimeBindingsTest, TimeSinceLevelLoadCountsFromTheLoad)
{
    Frame(0.0);
    Frame(0.02);
    Frame(0.02);
    // The load is marked at frame time 0.04, so the time since the load is 0 while get_time still
    // answers 0.04.
    m_Time.NotifyLevelLoaded();
    EXPECT_FLOAT_EQ(TimeFloat("VantoEngine.Time::get_timeSinceLevelLoad"),
                    static_cast<float>(m_Time.GetTimeSinceLevelLoad()));
    EXPECT_LT(TimeFloat("VantoEngine.Time::get_timeSinceLevelLoad"), TimeFloat("VantoEngine.Time::get_time"));
}

class RandomBindingsTest : public TimeBindingsTest
{
protected:
    void SetUp() override
    {
        TimeBindingsTest::SetUp();
        // The generator is shared by the whole process; saving it keeps this fixture's draws from
        // changing what later tests see.
        m_Saved = GetGlobalRandom();
        SeedRandom(GetGlobalRandom(), 1234);
    }
    void TearDown() override
    {
        GetGlobalRandom() = m_Saved;
        TimeBindingsTest::TearDown();
    }
    Rand m_Saved{};
};

TEST_F(RandomBindingsTest, IntegerRangesFollowTheirBounds)
{
    auto rangeInt = TimeNative<int32_t (*)(int32_t, int32_t)>("VantoEngine.Random::RandomRangeInt");

    const Rand before = GetGlobalRandom();
    EXPECT_EQ(rangeInt(5, 5), 5);
    EXPECT_EQ(GetGlobalRandom().w, before.w); // equal bounds do not advance the sequence
    EXPECT_EQ(GetGlobalRandom().x, before.x);

    std::set<int32_t> reversed;
    for (int i = 0; i < 200; ++i)
    {
        // A span of 1 leaves remainder 0, so the upper bound never comes out.
        EXPECT_EQ(rangeInt(0, 1), 0);
        reversed.insert(rangeInt(3, 0));
        // The widest span is 0xFFFFFFFF, whose largest remainder is 0xFFFFFFFE: the result stops
        // at INT32_MAX - 1.
        const int32_t wide = rangeInt(INT32_MIN, INT32_MAX);
        EXPECT_LT(wide, INT32_MAX);
    }
    EXPECT_EQ(reversed, (std::set<int32_t>{1, 2, 3}));

    // Each distinct-bounds draw takes one step of the shared generator.
    Rand reference = GetGlobalRandom();
    // The copy made just before replays the same word, which shows that the native takes the
    // remainder of a single Get.
    const int32_t drawn = rangeInt(10, 20);
    EXPECT_EQ(drawn, 10 + static_cast<int32_t>(reference.Get() % 10u));
}

TEST_F(RandomBindingsTest, FloatRangesBlendTheBounds)
{
    auto range = TimeNative<float (*)(float, float)>("VantoEngine.Random::Range");
    EXPECT_EQ(range(2.0f, 2.0f), 2.0f);
    for (int i = 0; i < 100; ++i)
    {
        const float value = range(-1.0f, 3.0f);
        EXPECT_GE(value, -1.0f);
        EXPECT_LE(value, 3.0f);
        const float unit = TimeFloat("VantoEngine.Random::get_value");
        EXPECT_GE(unit, 0.0f);
        EXPECT_LE(unit, 1.0f);
    }
    // Both ends of [0, 1] are reachable.
    Rand& random = GetGlobalRandom();
    // random is a reference, so the assignment sets the state the native draws from.
    random = {0, 0, 0, 0};
    EXPECT_EQ(TimeFloat("VantoEngine.Random::get_value"), 0.0f);
    random = {0, 0, 0, 0x7FFFF0}; // the next word's low 23 bits are all set
    EXPECT_EQ(TimeFloat("VantoEngine.Random::get_value"), 1.0f);
}
} // namespace
